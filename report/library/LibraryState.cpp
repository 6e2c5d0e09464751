/*
 * Keeps the first failure a call meets, later ones leaving its text unchanged, until BeginCall
 * clears it with the stop flags.
 */
#include "report/library/LibraryState.h"

void TLibraryState::Fail(const QString& text) {
  failed_ = true;
  if (lastError_.isEmpty()) lastError_ = text;
  text_ = lastError_.toStdU16String();
}

void TLibraryState::BeginCall() {
  PrintStopped = CountStopped = ExcelStopped = PdfStopped = false;
  failed_ = false;
  lastError_.clear();
  text_.clear();
}

TLibraryState& Library() {
  static TLibraryState state;
  return state;
}
