#include "app/tools/uShowMessage.h"

#include "app/tools/uLog.h"

#include <mutex>
#include <utility>

namespace {

std::mutex gHookLock;
TMessageBoxHook gHook;

// Nobody can answer: treated like a box closed without a choice, so no caller goes ahead with
// something it asked to be confirmed.
constexpr int kClosedResult = 3;

}  // namespace

int ShowMessageBox(const QString& text, int kind) {
  TMessageBoxHook hook;
  {
    std::lock_guard lock(gHookLock);
    hook = gHook;
  }
  if (hook) return hook(text, kind);
  WriteLog(QStringLiteral("ShowMessageBox"), text);
  return kClosedResult;
}

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  std::lock_guard lock(gHookLock);
  return std::exchange(gHook, std::move(hook));
}
