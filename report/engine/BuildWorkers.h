#pragma once
// The threads that run page builds. They stay after a build and take the next one: a thread of
// its own would cost every build its start and a fresh heap, milliseconds on a loaded machine,
// before page 1 could appear.
#include <functional>

namespace report {

// Runs job on an idle build thread, or on a new one when all are busy.
void RunOnBuildWorker(std::function<void()> job);

}  // namespace report
