#pragma once
// libzip, declared in namespace lz: its `struct zip` at global scope would clash with our
// namespace of that name. Its functions are the same C functions in any namespace, and its
// macros stay global. The C headers it includes are included first, so that they keep theirs.
#include <inttypes.h>
#include <stdio.h>
#include <sys/types.h>
#include <time.h>

namespace lz {
#include <zip.h>
}  // namespace lz
