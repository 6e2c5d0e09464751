#pragma once
// Project-wide operations started after a change that touches stored amounts in several modules:
// re-rounding every amount, rewriting every date, rebuilding the adjustment-fee rows, carrying a
// contract bill's changes into the modules and deleting a contract's data. Each runs in one
// project transaction (nested in the caller's when there is one) and steps a progress window. A
// failure rolls the whole operation back, is logged under the driver's name and comes back as
// false with its text, for the one message the command shows; the drivers show nothing.
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

namespace calc {

// The module windows the bill-change driver tells by name.
enum class TModuleWindow { Progress, Settlement, Measurement };

// What the drivers need of the windows above them; an empty member is skipped.
struct TDriverServices {
  // The progress window the driver owns: shown with a maximum and a label, stepped, closed.
  std::function<void(int maximum, const QString& label)> ShowProgress;
  std::function<void(int step)> StepProgress;
  std::function<void()> CloseProgress;
  // Message 1126 with the MsgType to every registered module window.
  std::function<void(int msgType)> Broadcast;
  // Message 1126 with MsgType and MsgValue to one module window.
  std::function<void(TModuleWindow window, int msgType, const QString& value)> SendToModule;
  // The main window's notice that the budget program's task list changed.
  std::function<void()> NotifyTaskListChanged;
};

// True when the work went in (for a nested call: when it raised nothing); otherwise error holds
// the reason.
bool RecalcAllContracts(const TDriverServices& services, QString* error = nullptr);
bool RefreshAllModuleDates(const TDriverServices& services, QString* error = nullptr);
bool ApplyAdjustFeeTemplate(const TDriverServices& services, QString* error = nullptr);
// kind 1: the quota labour of bill rows changed at or after cond.UpdateA, 2: the supplied-material
// flag, 3: both; then the contract's open progress period and its settlement are recalculated.
// The module windows are told also when the work was rolled back. The progress window is the
// caller's: it is stepped, neither shown nor closed.
bool PropagateBillChangesToModules(const QString& contract, int kind, const TCalcCond& cond,
                                   const TDriverServices& services, QString* error = nullptr);
// Mode 0 keeps the contract and clears its bill marks, 1 deletes the contract too; its tasks,
// measurement, progress payment and settlement go in both modes. Steps the caller's progress
// window nine times.
bool DeleteContractData(const QString& contract, int mode, const TDriverServices& services, QString* error = nullptr);

// The adjustment-fee rows of the open progress periods and of the settlements, made afresh from
// the template SetMoney: one row per template row and node, the old rows of the node deleted first.
void RebuildProgreAdjustFees();
void RebuildFinishAdjustFees();

// Message types of the notices.
inline constexpr int kMsgReRounded = 1141;
inline constexpr int kMsgDatesRewritten = 1142;
inline constexpr int kMsgContractDeleted = 1143;
inline constexpr int kMsgAdjustFeeRebuilt = 1145;
inline constexpr int kMsgMeasureRecalculated = 1147;
inline constexpr int kMsgModulesRecalculated = 1149;

}  // namespace calc
