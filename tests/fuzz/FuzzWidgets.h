#pragma once
// The widgets application of the targets that show windows or measure text.

namespace fuzz {

// Makes the application once (offscreen unless a platform is set); none when one exists already.
// It lives to the end of the process, reachable, so that the leak check at exit finds what Qt keeps
// for it: destroyed among the statics at exit it would find the window system's thread data gone,
// and the font caches it keeps per thread would be lost.
void EnsureWidgetsApplication();

}  // namespace fuzz
