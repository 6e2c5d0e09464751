/*
 * Keeps one process-wide table of windows and message numbers, guarded by a single mutex. Sending
 * and posting go through Lookup, which copies the owner and a shared reference to the handler out
 * of the table, so that handlers run without the lock and may themselves register, find or message
 * windows. The owner's thread decides where a handler runs. An entry leaves the table through
 * UnregisterWindow, called directly or by the owner's destroyed signal.
 */
#include "platform/sys/WindowMessages.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <map>
#include <memory>
#include <mutex>

namespace sys {

namespace {

struct Window {
  QPointer<QObject> owner;
  // Shared, so that a handler already fetched by a sender outlives the removal of its entry.
  std::shared_ptr<MessageHandler> handler;
  QString className;
  QString caption;
};

struct Registry {
  std::mutex mutex;
  std::map<WindowHandle, Window> windows;  // ordered by handle: the first registered comes first
  WindowHandle nextHandle = 0x100;
  std::map<quint32, QString> messageNames;  // registered number -> name in lower case
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// An entry whose owner is already destroyed counts as unknown, even if it has not been erased yet.
bool Lookup(WindowHandle window, QPointer<QObject>& owner, std::shared_ptr<MessageHandler>& handler) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.windows.find(window);
  if (it == r.windows.end() || !it->second.owner) return false;
  owner = it->second.owner;
  handler = it->second.handler;
  return true;
}

// 32-bit FNV-1a, with the multiplication wrapping modulo 2^32. Programs must arrive at the same
// number independently, so a hash seeded per process, such as qHash, would not do. The cast to
// unsigned char keeps bytes above 127 from depending on the signedness of char.
quint32 Fnv1a(const QByteArray& bytes) {
  quint32 hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

WindowHandle RegisterWindow(QObject* owner, MessageHandler handler, const QString& className, const QString& caption) {
  if (!owner || !handler) return 0;
  Registry& r = TheRegistry();
  WindowHandle window = 0;
  {
    std::lock_guard lock(r.mutex);
    window = r.nextHandle++;
    r.windows[window] = Window{owner, std::make_shared<MessageHandler>(std::move(handler)), className, caption};
  }
  // Captures only the handle. If the window was unregistered by hand before, the second removal
  // finds nothing and does no harm.
  QObject::connect(owner, &QObject::destroyed, [window] { UnregisterWindow(window); });
  return window;
}

void UnregisterWindow(WindowHandle window) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.windows.erase(window);
}

bool IsWindow(WindowHandle window) {
  QPointer<QObject> owner;
  std::shared_ptr<MessageHandler> handler;
  return Lookup(window, owner, handler);
}

void SetWindowCaption(WindowHandle window, const QString& caption) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (const auto it = r.windows.find(window); it != r.windows.end()) it->second.caption = caption;
}

QString WindowCaption(WindowHandle window) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.windows.find(window);
  return it == r.windows.end() ? QString() : it->second.caption;
}

QString WindowClassName(WindowHandle window) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.windows.find(window);
  return it == r.windows.end() ? QString() : it->second.className;
}

QObject* WindowObject(WindowHandle window) {
  QPointer<QObject> owner;
  std::shared_ptr<MessageHandler> handler;
  return Lookup(window, owner, handler) ? owner.data() : nullptr;
}

// Class names compare without regard to case, captions exactly. Among several matches the lowest
// handle wins, which is the window registered earliest.
WindowHandle FindWindow(const QString& className, const QString& caption) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (const auto& [handle, window] : r.windows) {
    if (!window.owner) continue;
    if (!className.isEmpty() && window.className.compare(className, Qt::CaseInsensitive) != 0) continue;
    if (!caption.isEmpty() && window.caption != caption) continue;
    return handle;
  }
  return 0;
}

LResult SendMessage(WindowHandle window, quint32 message, WParam wParam, LParam lParam) {
  QPointer<QObject> owner;
  std::shared_ptr<MessageHandler> handler;
  if (!Lookup(window, owner, handler)) return 0;
  // The direct call is required on the window's own thread: a blocking queued call to the current
  // thread would deadlock.
  if (owner->thread() == QThread::currentThread()) return (*handler)(message, wParam, lParam);
  // Stays 0 if the queued call is dropped. The lambda may refer to this local because the caller
  // waits until the call has run or been released.
  LResult result = 0;
  QObject* target = owner.data();
  if (!target) return 0;
  // Should the window go away before its thread gets to the call, Qt drops the call and releases us.
  QMetaObject::invokeMethod(
      target, [&] { result = (*handler)(message, wParam, lParam); }, Qt::BlockingQueuedConnection);
  return result;
}

bool PostMessage(WindowHandle window, quint32 message, WParam wParam, LParam lParam) {
  QPointer<QObject> owner;
  std::shared_ptr<MessageHandler> handler;
  if (!Lookup(window, owner, handler)) return false;
  // Queued even when posted from the window's own thread, so the handler does not run inside this
  // call. The lambda carries the handle and not the handler, so that the table is asked again on
  // delivery.
  return QMetaObject::invokeMethod(
      owner.data(),
      [window, message, wParam, lParam] {
        QPointer<QObject> current;
        std::shared_ptr<MessageHandler> currentHandler;
        // The window may have been unregistered while the message waited.
        if (Lookup(window, current, currentHandler)) (*currentHandler)(message, wParam, lParam);
      },
      Qt::QueuedConnection);
}

quint32 RegisterWindowMessage(const QString& name) {
  if (name.isEmpty()) return 0;
  constexpr quint32 kFirst = 0xC000;
  constexpr quint32 kCount = 0x4000;
  const QString key = name.toLower();
  quint32 slot = Fnv1a(key.toUtf8()) % kCount;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Probes linearly and wraps round: if slot 0x3FFF (number 0xFFFF) belongs to another name, slot
  // 0 (number 0xC000) is next. A name seen before is found on the same path, because entries are
  // not removed. With all 16384 numbers taken by other names the result is 0.
  for (quint32 tried = 0; tried < kCount; ++tried, slot = (slot + 1) % kCount) {
    const auto it = r.messageNames.find(kFirst + slot);
    if (it == r.messageNames.end()) {
      r.messageNames.emplace(kFirst + slot, key);
      return kFirst + slot;
    }
    if (it->second == key) return kFirst + slot;
  }
  return 0;
}

}  // namespace sys
