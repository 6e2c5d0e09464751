#pragma once
// Work that may take long (reading and digesting a large file, unpacking, running scripts) runs on a
// thread of its own while the caller's event loop goes on, so its windows keep painting. Input to
// the windows waits meanwhile, so no command starts a second piece of work.
#include <functional>

namespace update {

// Runs the work on a new thread and returns when it has ended. Exceptions of the work reach the
// caller.
void RunOffThread(const std::function<void()>& work);

}  // namespace update
