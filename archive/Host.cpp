/*
 * Decides where an export's engine lives: inside a window when the process has a QApplication, on
 * its own otherwise. The constructor fills exactly one of the two pointers, and the other methods
 * choose their path by testing window_.
 */
#include "archive/Host.h"

#include <QApplication>
#include <QWidget>

#include "archive/uMain.h"

namespace archive {

bool WidgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

EngineHost::EngineHost(intptr_t owner, bool visible) {
  if (!WidgetsAvailable()) {
    headless_ = std::make_unique<Engine>();
    return;
  }
  // QWidget::find gives null for a handle that belongs to no widget of this process; the window
  // then simply has no parent.
  QWidget* parent = owner ? QWidget::find(WId(owner)) : nullptr;
  window_ = std::make_unique<Tmain>(parent);
  if (visible) {
    window_->show();
    QCoreApplication::processEvents();
  }
}

// Must stay in this file, where Tmain is a complete type; the header only declares it, and
// unique_ptr cannot delete it there.
EngineHost::~EngineHost() = default;

Engine& EngineHost::Get() { return window_ ? window_->Work() : *headless_; }

void EngineHost::SetServiceMessages(bool on) {
  if (window_) window_->ServiceMessages = on;
}

int EngineHost::RunCompact(const QString& caption, bool zipMode, std::function<int(Engine&)> work) {
  if (!window_) {
    // The work's return value is dropped: without a window the caller gets the engine's
    // ResultCode.
    work(*headless_);
    return headless_->ResultCode;
  }
  window_->SetCompactMode(caption, zipMode ? Tmain::CompactMode::Zip : Tmain::CompactMode::Unzip);
  return window_->RunCompact(std::move(work));
}

}  // namespace archive
