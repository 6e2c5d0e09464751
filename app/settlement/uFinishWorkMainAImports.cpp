// The settled-quantity imports of the settlement's data-sheet view: the frame at the front written
// first, the wizard's matches written back by the settlement window's write-back (one transaction,
// with the recalculation of the contract), and then every cached sheet frame of the contract reads
// its rows again, so that none writes the figures it held before.
#include "app/calc/uFinishRecalc.h"
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/settlement/uSettledQuantityImports.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uShowMessage.h"

#include <optional>

using namespace settlement;

namespace {

// The frame flag of the settlement's sheet frames (all pages of a contract but the ledgers).
constexpr int kSettlementSheets = 32768;

}  // namespace

TfmFinishWorkMain* TfmFinishWorkMainA::SettlementWindow() const {
  return qobject_cast<TfmFinishWorkMain*>(parentWidget());
}

void TfmFinishWorkMainA::RefreshSheetFrames(const QString& contract) {
  TSelfData stale;
  stale.HTGUID = contract;
  TfmBaseFarme::MarkFramesStale(stale, kSettlementSheets, 0);
  // The others read again when they come to the front; this one is there already.
  TfmBaseFarme* front = ActivePlainPanelFrame();
  if (front && front->FSelfData.HTGUID == contract) front->LoadData(front->FSelfData);
}

TQuantityImportHost TfmFinishWorkMainA::QuantityImportHost() {
  TQuantityImportHost host;
  host.owner = this;
  host.unitTree = qryChildTreeA;
  host.contract = SelfData.HTGUID;
  host.navContract = NavText("GUIDE");
  host.saveSheets = [](TProgressShown& progress) {
    SaveActivePlainPanelFrame();
    progress.Step();
  };
  host.onStart = [this] { LoadFromGCLBegin(); };
  host.onValues = [this](db::DataSet& items, db::DataSet* measures, int keepExisting) {
    const bool applied = LoadFromCJZorGCFXData(items, measures, keepExisting);
    LoadFromGCLEnd();
    return applied;
  };
  return host;
}

void TfmFinishWorkMainA::actImportFromCJZExecute(int tag) {
  if (SettlementWindow()) ImportQuantitiesFromBillFile(QuantityImportHost(), tag);
}
void TfmFinishWorkMainA::actImportFromEXCELExecute() {
  if (SettlementWindow()) ImportQuantitiesFromWorkbook(QuantityImportHost());
}
void TfmFinishWorkMainA::actImportFromJDZFExecute() {
  if (SettlementWindow()) ImportQuantitiesFromPeriods(QuantityImportHost());
}
void TfmFinishWorkMainA::actImportFromJLGLExecute() {
  if (SettlementWindow()) ImportQuantitiesFromMeasurement(QuantityImportHost());
}

// ---- the wizard's callbacks ----------------------------------------------------------------------

void TfmFinishWorkMainA::LoadFromGCLBegin() {
  ImportWritten = false;
  InitCalcCond(ImportCond, modJGGCLEnd);
}

bool TfmFinishWorkMainA::LoadFromCJZorGCFXData(db::DataSet& items, db::DataSet* measures, int keepExisting) {
  TfmFinishWorkMain* settlement = SettlementWindow();
  if (!settlement) return false;
  TWriteBackResult result;
  {
    TProgressShown progress(WriteBackSteps(items.RecordCount(), measures ? measures->RecordCount() : 0),
                            QStringLiteral("设置数据中"));
    TWriteBackRules rules = settlement->ImportRowRules();
    rules.Step = [&progress] { progress.Step(); };
    rules.Recalculate = [](TCalcCond& cond, const QString& contract) { RecalcFinishTree(cond, contract); };
    result = WriteBackSettledQuantities(items, measures, keepExisting, SelfData.HTGUID, ImportCond, rules);
  }
  switch (result.outcome) {
    case TWriteBackOutcome::Written: ImportWritten = true; return true;
    case TWriteBackOutcome::Unchanged: return true;
    case TWriteBackOutcome::Refused:
    case TWriteBackOutcome::Failed: break;
  }
  // Nothing of the call stays: all its rows and the recalculation were rolled back.
  ShowMessageBox(QStringLiteral("导入失败"), 1);
  return false;
}

void TfmFinishWorkMainA::LoadFromGCLEnd() {
  // Nothing written (every quantity as it was, or rolled back): nothing is said.
  if (!ImportWritten) return;
  ImportWritten = false;
  RefreshSheetFrames(SelfData.HTGUID);
  ShowMessageBox(QStringLiteral("导入成功"), 1);
}
