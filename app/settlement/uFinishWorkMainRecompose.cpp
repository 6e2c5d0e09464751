// The unit-price recomposition of the settlement window: the over-quantity items sent to the
// budget program, and the recomposed prices of its returned file read back.
#include "app/calc/uFinishRecalc.h"
#include "app/settlement/uBeyondRiskReadBack.h"
#include "app/settlement/uCLCZNoPair.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uRecomposeRequest.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uGCFXProject.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QDialog>

using namespace settlement;
using namespace settlement::fields;

// Stores the open sheets, reads the returned file, lets WriteBeyondRiskData write it back and
// reloads what the window shows. The result is a TReadBackResult as int; on the failures found
// here, error holds the text for the user.
int TfmFinishWorkMain::ProcessBeyondRiskFile(const QString& contract, const QString& file, QString& error) {
  TProgressShown progress(150, QStringLiteral("风险外数据处理中"));
  // Edits still in memory are stored before the data is rewritten and the sheets reloaded. One
  // failed save ends the run before the file is read.
  for (const auto& [sheet, table] : {std::pair{qryJSFBFX, "FinishWork_JSFBFX"}, std::pair{qryJSCSXM, "FinishWork_JSCSXM"},
                                     std::pair{qryJSDJCS, "FinishWork_JSCSXM"}, std::pair{qryJSFYHZ, "FinishWork_JSHYHZ"}})
    if (sheet->Active() && !ZCSaveData(sheet, QLatin1String(table))) {
      error = QStringLiteral("数据保存失败！");
      return int(TReadBackResult::Failed);
    }
  TCalcCond cond;
  InitCalcCond(cond, modJGCLCZ);
  TReturnedFile rows;
  if (!ReadReturnedFile(file, rows, error)) return int(TReadBackResult::Failed);
  TReadBackRun run;
  run.contract = contract;
  // The run is stamped from the same condition that its recalculation uses, so both carry one
  // UpdateA.
  run.stamp = cond.UpdateA;
  run.step = [&progress] { progress.Step(); };
  // Asks the user about items without a partner; accepting the dialog tells the run to go on with
  // the matched ones.
  run.keepMatched = [this](const QList<TUnpairedItem>& unpaired) {
    TfmCLCZNoPair dialog(this);
    for (const TUnpairedItem& item : unpaired) dialog.ShowUnpaired(item.texts, item.flags);
    return widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  };
  // Captures locals by reference, which holds because the run is used up before this method
  // returns.
  run.recalculate = [&cond, &contract] { RecalcFinishTree(cond, contract); };
  const TReadBackResult result = WriteBeyondRiskData(run, rows, error);
  // Data of another contract is written without touching the window. For the contract shown,
  // sheets that are not open stay closed, and each fee table is reloaded after its own sheet.
  if (result == TReadBackResult::Done && contract == ContractKey) {
    if (HasRows(*qryChildTreeA)) LoadUnitSheets();
    if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
    if (qryRGFTC->Active()) {
      LoadRGFTC();
      LoadRGFTCQF();
    }
    if (qryCLTC->Active()) {
      LoadCLTC();
      LoadCLTCQF();
    }
  }
  return int(result);
}

void TfmFinishWorkMain::actSelCLCZFileExecute() {
  if (ContractKey.isEmpty()) return;
  const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("选择综合单价重组工程文件"));
  if (file.isEmpty()) return;
  QString error;
  // A failure alone is reported; the other results end quietly.
  if (ProcessBeyondRiskFile(ContractKey, file, error) == int(TReadBackResult::Failed)) ShowMessageBox(error, 3);
}

void TfmFinishWorkMain::actCLZJExecute() {
  if (ContractKey.isEmpty() || !CheckBudgetProgramVersion()) return;
  for (const auto& [sheet, table] : {std::pair{qryJSFBFX, "FinishWork_JSFBFX"}, std::pair{qryJSCSXM, "FinishWork_JSCSXM"},
                                     std::pair{qryJSDJCS, "FinishWork_JSCSXM"}})
    if (sheet->Active() && !ZCSaveData(sheet, QLatin1String(table))) return;
  // The current item's GUIDB goes along as the starting point, or an empty text when the itemised
  // works have no rows.
  RequestRecomposition(this, ContractKey, NavText("GUIDA"), HasRows(*qryJSFBFX) ? T(*qryJSFBFX, "GUIDB") : QString());
}
