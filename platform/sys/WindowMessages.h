#pragma once
// Window messages inside one program. A window registers a handle and its handler; SendMessage runs the
// handler at once (on the window's own thread, waiting for it) and returns its result; PostMessage queues the
// call on the window's event loop. Messages between programs go through MessageChannel.h.
#include <QObject>
#include <QString>

#include <functional>

namespace sys {

using WindowHandle = quintptr;
using WParam = quintptr;
using LParam = qintptr;
using LResult = qintptr;
using MessageHandler = std::function<LResult(quint32 message, WParam wParam, LParam lParam)>;

inline constexpr quint32 WM_CLOSE = 0x0010;
inline constexpr quint32 WM_COPYDATA = 0x004A;
inline constexpr quint32 WM_USER = 0x0400;

// The block a WM_COPYDATA handler finds behind lParam; valid only while the handler runs.
struct CopyDataStruct {
  quintptr dwData = 0;
  quint32 cbData = 0;
  const void* lpData = nullptr;
};

// Registers a window. Its handler runs on the thread of `owner`, and the registration ends when `owner` is
// destroyed. Handles are never 0 and never handed out twice in one process. The class name is matched
// without regard to case by FindWindow.
WindowHandle RegisterWindow(QObject* owner, MessageHandler handler, const QString& className = {},
                            const QString& caption = {});
void UnregisterWindow(WindowHandle window);
bool IsWindow(WindowHandle window);
void SetWindowCaption(WindowHandle window, const QString& caption);
QString WindowCaption(WindowHandle window);
QString WindowClassName(WindowHandle window);
// The object the window was registered with; null for an unknown window.
QObject* WindowObject(WindowHandle window);

// The first registered window of the class whose caption is `caption`; an empty class or caption matches
// any. 0 when there is none.
WindowHandle FindWindow(const QString& className, const QString& caption = {});

// Runs the window's handler and returns its result; 0 for an unknown window. From another thread the call
// runs on the window's thread while the caller waits.
LResult SendMessage(WindowHandle window, quint32 message, WParam wParam, LParam lParam);

// Queues the message for the window's event loop; false for an unknown window. A window that is gone by
// the time the message comes up drops it.
bool PostMessage(WindowHandle window, quint32 message, WParam wParam, LParam lParam);

// The same number for the same name (compared without regard to case) in every program: the name is hashed
// into 0xC000..0xFFFF. Should two names of one program meet at one number, the later one moves to the next
// free number. 0 for an empty name.
quint32 RegisterWindowMessage(const QString& name);

}  // namespace sys
