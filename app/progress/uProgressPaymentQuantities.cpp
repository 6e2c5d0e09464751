// "选用工程量" of the in-contract bar: quantities from the measurement module, a cost-data package
// or pricing file, or a workbook, matched by the import wizards and written into the period's
// items and unit-price measures; and the measured-quantity picker of one item.
#include "app/progress/uProgreQuantityImport.h"
#include "app/progress/uProgreQuantityWizards.h"
#include "app/progress/uProgreSelSBL.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/PageControl.h"

#include <QScopeGuard>
#include <cmath>

void TfmProgressPayment::WireQuantityImports() {
  calc_->Hooks.PickMeasurement = PickMeasuredQuantity;
  connect(actImportFromJLGL, &QAction::triggered, this, [this] { actImportFromJLGLExecute(); });
  // Both bill-file commands share one handler and differ in the kind, 1 or 2, that is passed on to
  // ImportQuantitiesFromBillFile.
  connect(actImportFromCJZ, &QAction::triggered, this, [this] { actImportFromCJZExecute(1); });
  connect(actImportFromGCFX, &QAction::triggered, this, [this] { actImportFromCJZExecute(2); });
  connect(actImportFromExcel, &QAction::triggered, this, [this] { actImportFromExcelExecute(); });
  connect(actSelGCL, &QAction::triggered, this, [this] {
    if (PeriodEditable()) calc_->PickDeclaredQuantity();
  });
}

// Reached through the begin callback of the setup. It clears the flag that a successful write
// sets, and fills the Cond that the write later passes on, so it has to run before the write.
void TfmProgressPayment::BeginQuantityImport() {
  quantitiesImported_ = false;
  InitCalcCond(sheets_->Cond, modGCLEnd);
}

// Target 0 writes declared quantities and 1 approved ones; any other value ends the call with
// nothing written. The result is true on every path, also after an exception, and the user learns
// the outcome from the message boxes. A null measures means that there are no measure rows to
// write.
bool TfmProgressPayment::WriteImportedQuantities(db::DataSet& items, db::DataSet* measures, int keepFilled, int target,
                                                 const QString&) {
  if (target != 0 && target != 1) return true;
  // Every open sheet is read again after the write: what they hold goes in first.
  if (!SaveDataLists()) return true;
  const std::vector<progress::TImportedQuantity> itemRows = progress::ImportedQuantities(items);
  std::vector<progress::TImportedQuantity> measureRows;
  if (measures) measureRows = progress::ImportedQuantities(*measures);
  const int handed = int(itemRows.size() + measureRows.size());
  const progress::TNavRow nav = sheets_->NavRow();
  int written = 0;
  try {
    // The total is the row count plus three tenths of it, cut to a whole number: 25 rows give 25 +
    // 7 = 32 steps.
    TProgressShown shown(handed + int(std::trunc(0.3 * handed)), QStringLiteral("设置数据中"));
    written = progress::WriteImportedQuantities(
        sheets_->ContractGUID, nav.Period, itemRows, measures ? &measureRows : nullptr, keepFilled == 1,
        target == 0 ? progress::TQuantityTarget::Declared : progress::TQuantityTarget::Approved, sheets_->Cond,
        [&shown](int step) { shown.Step(step); });
    // With no row written the open sheets need no new reading, and the flag stays false.
    if (written > 0) {
      quantitiesImported_ = true;
      sheets_->ReloadOpenQueries();
      sheets_->ReloadBillSheets();
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProgressPayment.WriteImportedQuantities"), ErrorText(e));
    ShowMessageBox(QStringLiteral("导入失败"), 4);
    return true;
  }
  ShowMessageBox(QStringLiteral("导入成功"), 1);
  return true;
}

// ---- the three bulk imports ----------------------------------------------------------------------

namespace {

// The unit focused when an import starts is focused again after it, also after a failure; the
// in-contract summary is read again when it is the page shown.
[[nodiscard]] auto BackToUnitAfterImport(TfmProgressPayment& form, db::DataSet& tree) {
  // The key is taken before the import can move the tree. It is empty for a closed or empty tree,
  // and the guard then leaves the focus alone.
  const QString unit = tree.Active() && !tree.IsEmpty() ? tree.FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  // The guard acts when it is destroyed, so the caller must keep it in a named variable; a
  // discarded result would act before the import. It holds references, so the window and the tree
  // have to outlive it.
  return qScopeGuard([&form, &tree, unit] {
    if (!unit.isEmpty()) LocateFieldText(tree, QStringLiteral("GUIDA"), unit);
    if (form.PageControlChild->ActivePage() == form.tsHTN && form.pcHTN->ActivePage() == form.tsHTNParMoney)
      form.LoadInContractSummary();
  });
}

}  // namespace

// The callbacks capture this window, so the setup must not be used after the window is gone.
progress::TQuantityImportSetup TfmProgressPayment::QuantityImportSetup() {
  progress::TQuantityImportSetup setup;
  setup.parent = this;
  setup.tree = sheets_->qryChildTreeHTN;
  setup.contract = sheets_->ContractGUID;
  setup.period = sheets_->NavRow().Period;
  setup.moduleName = ModuleName;
  setup.prepare = [this] { sheets_->BuildAll(); };
  setup.begin = [this] { BeginQuantityImport(); };
  // The callback receives target before keep, while WriteImportedQuantities takes keep first. Both
  // are int, so the compiler would not notice a swap.
  setup.write = [this](db::DataSet& items, db::DataSet& measures, int target, int keep) {
    return WriteImportedQuantities(items, &measures, keep, target, QString());
  };
  return setup;
}

void TfmProgressPayment::actImportFromCJZExecute(int kind) {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  const auto back = BackToUnitAfterImport(*this, *sheets_->qryChildTreeHTN);
  progress::ImportQuantitiesFromBillFile(QuantityImportSetup(), kind);
}

void TfmProgressPayment::actImportFromExcelExecute() {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  const auto back = BackToUnitAfterImport(*this, *sheets_->qryChildTreeHTN);
  progress::ImportQuantitiesFromWorkbook(QuantityImportSetup(), QStringLiteral("工程量"));
}

void TfmProgressPayment::actImportFromJLGLExecute() {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  // Made after the checks, so a refused command neither moves the tree nor reads the summary
  // again.
  const auto back = BackToUnitAfterImport(*this, *sheets_->qryChildTreeHTN);
  progress::ImportQuantitiesFromMeasurement(QuantityImportSetup());
}
