#pragma once
// What the window tests of the areas share around a command sweep: the program's message hook
// reporting to the sweep (each message closed without going ahead), the check that no command was
// idle, and a command clicked again when the run offered it.
#include "app/tools/uShowMessage.h"
#include "tests/support/CommandSweep.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

inline std::unique_ptr<CommandSweep> SweepWithMessages(QWidget& window, sqlite3* project) {
  auto sweep = std::make_unique<CommandSweep>(window, project);
  CommandSweep* reported = sweep.get();
  SetMessageBoxHook([reported](const QString& text, int kind) {
    reported->Shown(QStringLiteral("message ") + text);
    return CommandSweep::CancelMessage(kind);
  });
  return sweep;
}

inline void ExpectNoIdle(const CommandSweep& sweep, const std::vector<SweptCommand>& outcomes) {
  EXPECT_EQ(CommandSweep::Idle(outcomes), QString())
      << CommandSweep::Describe(outcomes).toStdString() << "\nnot offered:\n" << sweep.Unreached().join('\n').toStdString();
}

// The command clicked again once `prepare` has made it something to do, when the run offered it.
inline void AgainIfOffered(CommandSweep& sweep, std::vector<SweptCommand>& outcomes, const char* command,
                           const std::function<void()>& prepare) {
  for (const SweptCommand& outcome : outcomes)
    if (outcome.name == QLatin1String(command) || outcome.caption == QString::fromUtf8(command))
      return sweep.Again(outcomes, QString::fromUtf8(command), prepare);
}

}  // namespace testsupport
