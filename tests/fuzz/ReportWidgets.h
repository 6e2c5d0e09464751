#pragma once
// The application of the report targets, with the screen and the text measure fixed so that a
// layout does not depend on the machine.

namespace fuzz {

// Made once; a run of one target alone has no application yet, and in a run of every target
// another may have made it.
void EnsureReportWidgets();

}  // namespace fuzz
