#pragma once
// One export call's engine: with the window when the host runs a Qt widgets application (owned by
// the caller's window and shown when asked), without it otherwise, when nothing is shown and every
// question is answered No.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "archive/Engine.h"

namespace archive {

class Tmain;

class EngineHost {
 public:
  // `owner`: the native window id of the caller's window, 0 for none.
  EngineHost(intptr_t owner, bool visible);
  ~EngineHost();
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  Engine& Get();
  Tmain* Window() const { return window_.get(); }
  // Message servicing while the work runs (off for the pricing-project exports).
  void SetServiceMessages(bool on);
  // The compact layout run modally; without a window the work simply runs.
  int RunCompact(const QString& caption, bool zipMode, std::function<int(Engine&)> work);

 private:
  std::unique_ptr<Tmain> window_;
  std::unique_ptr<Engine> headless_;
};

// Whether windows can be shown: the host runs a Qt widgets application.
bool WidgetsAvailable();

}  // namespace archive
