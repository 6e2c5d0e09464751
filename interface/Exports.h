#pragma once
// The work behind the exports, callable from tests without the library boundary.
#include <QString>

#include "interface/LibraryState.h"
#include "interface/MainForm.h"

namespace qvjsjk {

struct CallArguments {
  QString TypeCode;
  QString Target;
  QString File;
  QString SqliteLibrary;
  StepProcFn StepProc = nullptr;
  MaxProcFn MaxProc = nullptr;
  intptr_t Window = 0;
};

// Every failed test shows its own box; false when any failed. The target is checked only for an
// export that writes one.
bool CheckArguments(bool writesTarget);
bool RunConvert(const CallArguments& arguments);
bool RunCostTotals(const CallArguments& arguments, CostTotals& totals);

}  // namespace qvjsjk
