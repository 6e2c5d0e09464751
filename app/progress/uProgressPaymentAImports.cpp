// 选用工程量 of the data-sheet view: the ordinary window's quantity imports with this window's
// period set-up before them, the rows written as a job of the busy window and the frames read
// again after an import that wrote rows.
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProgreQuantityImport.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uLoadBall.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"

#include <QScopeGuard>

namespace {

// The unit node focused when an import starts is focused again after it.
[[nodiscard]] auto BackToUnit(db::DataSet& tree) {
  const QString unit = tree.Active() && !tree.IsEmpty() ? tree.FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  return qScopeGuard([&tree, unit] {
    if (!unit.isEmpty() && tree.Active()) tree.Locate(QStringLiteral("GUIDA"), unit);
  });
}

}  // namespace

progress::TQuantityImportSetup TfmProgressPaymentA::QuantityImportSetup() {
  progress::TQuantityImportSetup setup;
  setup.parent = this;
  setup.tree = qryChildTreeHTN;
  setup.contract = SelfData.HTGUID;
  setup.period = SelfData.Period;
  setup.moduleName = ModuleName;
  setup.prepare = [this] { InitPeriodData(); };
  setup.begin = [this] { LoadFromGCLBegin(); };
  setup.write = [this](db::DataSet& items, db::DataSet& measures, int target, int keep) {
    return LoadFromCJZorGCFXData(items, measures, target, keep);
  };
  return setup;
}

void TfmProgressPaymentA::actImportFromCJZExecute(int kind) {
  if (!qryTreeNavBar->Active() || SelfData.IsEnd == 1) return;
  const auto back = BackToUnit(*qryChildTreeHTN);
  progress::ImportQuantitiesFromBillFile(QuantityImportSetup(), kind);
}

void TfmProgressPaymentA::actImportFromExcelExecute() {
  if (!qryTreeNavBar->Active() || SelfData.IsEnd == 1) return;
  const auto back = BackToUnit(*qryChildTreeHTN);
  progress::ImportQuantitiesFromWorkbook(QuantityImportSetup(), QStringLiteral("申报量"));
}

void TfmProgressPaymentA::actImportFromJLGLExecute() {
  if (!qryTreeNavBar->Active() || SelfData.IsEnd == 1) return;
  const auto back = BackToUnit(*qryChildTreeHTN);
  progress::ImportQuantitiesFromMeasurement(QuantityImportSetup());
}

// The stamp of the condition is every written row's UpdateA.
void TfmProgressPaymentA::LoadFromGCLBegin() { InitCalcCond(quantityCond_, modGCLEnd); }

bool TfmProgressPaymentA::LoadFromCJZorGCFXData(db::DataSet& items, db::DataSet& measures, int target, int keep) {
  if (target != 0 && target != 1) return true;
  const std::vector<progress::TImportedQuantity> itemRows = progress::ImportedQuantities(items);
  const std::vector<progress::TImportedQuantity> measureRows = progress::ImportedQuantities(measures);
  const QString contract = SelfData.HTGUID;
  const int period = SelfData.Period;
  // What the front frame holds goes in first: the frames are read again afterwards.
  if (!SaveActivePanelFrame()) return true;
  int written = 0;
  QString error;
  // The rows and the recalculation over them commit together or not at all.
  const TWorkStatus status = DoWorkModel(ShowLoadBall(), [&] {
    try {
      written = progress::WriteImportedQuantities(
          contract, period, itemRows, &measureRows, keep == 1,
          target == 0 ? progress::TQuantityTarget::Declared : progress::TQuantityTarget::Approved, quantityCond_);
    } catch (const std::exception& e) {
      error = ErrorText(e);
    }
  });
  if (status == TWorkStatus::Refused) return true;
  if (!error.isEmpty()) {
    WriteLog(QStringLiteral("TfmProgressPaymentA.LoadFromCJZorGCFXData"), error);
    ShowMessageBox(QStringLiteral("导入失败"), 1);
    return true;
  }
  // Quantities equal to those already there: nothing written, nothing to say.
  if (written == 0) return true;
  RefreshPeriodFrames();
  ShowMessageBox(QStringLiteral("导入成功"), 1);
  return true;
}
