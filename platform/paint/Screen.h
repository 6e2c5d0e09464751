#pragma once

namespace paint {

// The screen's pixels per inch, in which reports and exports measure fonts, rows and columns:
// the primary screen's logical resolution when a GUI application runs, else 96. Tests fix it.
int ScreenPixelsPerInch();

// Overrides the screen's value until reset with 0.
void SetScreenPixelsPerInch(int dpi);

}  // namespace paint
