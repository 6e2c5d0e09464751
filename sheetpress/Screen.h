#pragma once

namespace sheetpress {

// The screen's pixels per inch, in which the callers measure fonts, rows and columns: the
// primary screen's logical resolution when a GUI application runs, else 96.
int ScreenPixelsPerInch();

}  // namespace sheetpress
