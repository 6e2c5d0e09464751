// The settled-quantity imports of the settlement window: its sheets saved first, the wizard's
// matches written back and the sheets re-read (the imports themselves: uSettledQuantityImports.h).
#include "app/calc/uFinishRecalc.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/settlement/uSettledQuantityImports.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/PageControl.h"

#include <optional>

using namespace settlement;

namespace {

// The sheets saved before a wizard opens, in this order.
const struct {
  // A pointer to a member, not to a query: the table is fixed for the program and is applied to
  // the window that saves. Total-price and unit-price measures are two queries that save to the
  // same database table.
  db::Query* TfmFinishWorkMain::*dataSet;
  const char* table;
} kImportSavedSheets[] = {
    {&TfmFinishWorkMain::qryJSFBFX, "FinishWork_JSFBFX"},  {&TfmFinishWorkMain::qryJSCSXM, "FinishWork_JSCSXM"},
    {&TfmFinishWorkMain::qryJSDJCS, "FinishWork_JSCSXM"},  {&TfmFinishWorkMain::qryJSQTXM, "FinishWork_JSQTXM"},
    {&TfmFinishWorkMain::qryJSGLJHZ, "FinishWork_JSGLJHZ"}, {&TfmFinishWorkMain::qryJSFYHZ, "FinishWork_JSHYHZ"},
};

}  // namespace

// ---- the common part -----------------------------------------------------------------------------

void TfmFinishWorkMain::SaveSheetsForImport(TProgressShown& progress) {
  // One progress step for each sheet, so the caller's bar must allow for as many steps as the
  // table has entries.
  for (const auto& sheet : kImportSavedSheets) {
    ZCSaveData(this->*sheet.dataSet, QLatin1String(sheet.table));
    progress.Step();
  }
}

// Bundles what an import needs from this window. The callbacks hold a plain pointer to the window,
// so the host must not be used after the window is gone.
TQuantityImportHost TfmFinishWorkMain::ImportHost() {
  TQuantityImportHost host;
  host.owner = this;
  host.unitTree = qryChildTreeA;
  host.contract = ContractKey;
  host.navContract = NavText("GUIDE");
  host.saveSheets = [this](TProgressShown& progress) { SaveSheetsForImport(progress); };
  host.onStart = [this] { ImportStart(); };
  host.onValues = [this](db::DataSet& items, db::DataSet* measures, int keepExisting) {
    return ImportSettledQuantities(items, measures, keepExisting);
  };
  host.afterwards = [this] {
    // ImportSettledQuantities skips its re-read while the summary page is shown; that page is
    // refreshed here instead, once the import is over.
    if (pcJSQD->ActivePage() == tsJSSumMoney) ChildTreeViewAClick();
  };
  return host;
}

// Resets the state of one run: nothing written yet, and a fresh calculation condition that
// ImportSettledQuantities later hands to the write-back.
void TfmFinishWorkMain::ImportStart() {
  ImportWritten = false;
  InitCalcCond(ImportCond, modJGGCLEnd);
}

// ---- the write-back ------------------------------------------------------------------------------

// The row as a settled-quantity edit leaves it (the breakdown and the labour rows untouched), and
// the breakdown confirmation with its answer kept over the run.
TWriteBackRules TfmFinishWorkMain::ImportRowRules() {
  // The measures flag picks the unit-price measures or the bill items, for the recalculation as
  // for the confirmation. The decision goes by reference, so an answer given for one row can serve
  // the following ones.
  TWriteBackRules rules;
  rules.Recalc = [this](db::DataSet& rows, bool measures) {
    if (measures)
      RecalcDJCSRow(rows, QStringLiteral("JSGCL"), 1);
    else
      RecalcFBFXRow(rows, QStringLiteral("JSGCL"), 1);
  };
  rules.Confirm = [this](db::DataSet& rows, bool measures, int& decision) {
    return measures ? ConfirmClearDJCSBreakdownBatch(rows, decision) : ConfirmClearFBFXBreakdownBatch(rows, decision);
  };
  return rules;
}

bool TfmFinishWorkMain::ImportSettledQuantities(db::DataSet& items, db::DataSet* measures, int keepExisting) {
  // Kept in an optional so that the progress display can be closed before the message box appears,
  // not only at the end of the method.
  std::optional<TProgressShown> progress;
  // The measures may be null, when only bill items were matched; they then add no rows to the step
  // count.
  progress.emplace(WriteBackSteps(items.RecordCount(), measures ? measures->RecordCount() : 0),
                   QStringLiteral("设置数据中"));
  TWriteBackRules rules = ImportRowRules();
  // Refers to the local progress object, so these rules are good only inside this call.
  rules.Step = [&progress] { progress->Step(); };
  rules.Recalculate = [](TCalcCond& cond, const QString& contract) { RecalcFinishTree(cond, contract); };
  const TWriteBackResult result = WriteBackSettledQuantities(items, measures, keepExisting, ContractKey, ImportCond, rules);
  if (result.outcome == TWriteBackOutcome::Written) ImportWritten = true;
  // The sheets are read again only when something was written. On the summary page this is left to
  // the host's afterwards callback.
  if (result.outcome == TWriteBackOutcome::Written && pcJSQD->ActivePage() != tsJSSumMoney) ReReadAfterImport(*progress);
  progress.reset();
  switch (result.outcome) {
    case TWriteBackOutcome::Written:
    // An import that found nothing to change is reported as a success too, but ImportWritten stays
    // false.
    case TWriteBackOutcome::Unchanged:
      ShowMessageBox(QStringLiteral("导入成功！"), 1);
      return true;
    case TWriteBackOutcome::Refused:
    case TWriteBackOutcome::Failed:
      break;
  }
  ShowMessageBox(QStringLiteral("导入失败！"), 4);
  return false;
}

// Reloads the sheets an import can affect and steps the bar after each load: nine steps in all.
// The beyond-risk display is an optional hook without a step of its own.
void TfmFinishWorkMain::ReReadAfterImport(TProgressShown& progress) {
  const auto read = [&progress](const std::function<void()>& load) {
    load();
    progress.Step();
  };
  read([this] { LoadJSFBFX(); });
  read([this] { LoadJSCSXM(); });
  read([this] { LoadJSDJCS(); });
  read([this] { LoadJSGLJHZ(); });
  read([this] { LoadJSFYHZ(); });
  if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
  read([this] { LoadRGFTC(); });
  read([this] { LoadRGFTCQF(); });
  read([this] { LoadCLTC(); });
  read([this] { LoadCLTCQF(); });
}

// ---- the five commands ---------------------------------------------------------------------------

void TfmFinishWorkMain::actImportFromCJZExecute(QObject* sender) {
  // The tag tells which kind of bill file to read: BuildRibbon sets 1 on actImportFromCJZ and 2 on
  // actImportFromGCFX. A call without a sender counts as 1.
  ImportQuantitiesFromBillFile(ImportHost(), sender ? sender->property("Tag").toInt() : 1);
}

// These commands differ only in where the quantities come from. Each builds a fresh host, and the
// matches come back through the same onValues callback.
void TfmFinishWorkMain::actImportFromEXCELExecute(QObject*) { ImportQuantitiesFromWorkbook(ImportHost()); }
void TfmFinishWorkMain::actImportFromJDZFExecute(QObject*) { ImportQuantitiesFromPeriods(ImportHost()); }
void TfmFinishWorkMain::actImportFromJLGLExecute(QObject*) { ImportQuantitiesFromMeasurement(ImportHost()); }
