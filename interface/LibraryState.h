#pragma once
// What one loaded copy of the library keeps between and during export calls. The exports are
// not reentrant: one call at a time per loaded library.
#include <QString>

#include <cstdint>

namespace qvjsjk {

using StepProcFn = void (*)(const char16_t* text, bool noStep);
using MaxProcFn = void (*)(int32_t count);

struct LibraryState {
  QString TypeCode;
  QString TargetPath;  // empty for the cost-total export
  QString FilePath;
  QString SqlitePath;
  StepProcFn StepProc = nullptr;
  MaxProcFn MaxProc = nullptr;
  // Set by the readers when they fail, shown by the opener; cleared by each kind detection.
  QString LastErrorText;
  // Each opened project takes it as its fixed index; never reset while the library is loaded.
  int ProjectCounter = 0;
};

LibraryState& State();

// The callbacks of the running call; absent ones are skipped.
void Step(const QString& text, bool noStep);
void SetMaximum(int count);

}  // namespace qvjsjk
