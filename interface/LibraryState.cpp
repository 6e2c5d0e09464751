/*
 * Keeps the library's one state object and passes progress texts and counts to the callbacks that
 * are set.
 */
#include "interface/LibraryState.h"

namespace qvjsjk {

LibraryState& State() {
  static LibraryState state;
  return state;
}

void Step(const QString& text, bool noStep) {
  if (State().StepProc) State().StepProc(reinterpret_cast<const char16_t*>(text.utf16()), noStep);
}

void SetMaximum(int count) {
  if (State().MaxProc) State().MaxProc(count);
}

}  // namespace qvjsjk
