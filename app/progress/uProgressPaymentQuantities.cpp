// "选用工程量" of the in-contract bar: quantities from the measurement module, a cost-data package
// or pricing file, or a workbook, matched by the import wizards and written into the period's
// items and unit-price measures; and the measured-quantity picker of one item.
#include "app/contract/uCJZBillFile.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/progress/uProgreQuantityImport.h"
#include "app/progress/uProgreSelSBL.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"

#include <QScopeGuard>
#include <cmath>

namespace {

// The period rows a wizard may match: all of the period and contract, whatever their IsDel.
std::unique_ptr<db::Query> TargetRows(const QString& table, const QString& filter, const QString& contract, int period) {
  auto rows = std::make_unique<db::Query>(&dmData().ConJS);
  rows->SetSQL(QStringLiteral("Select * From %1 Where %2 And Period = :n And GUIDE = :c Order By SID").arg(table, filter));
  rows->SetParam(QStringLiteral("n"), period);
  rows->SetParam(QStringLiteral("c"), contract);
  rows->Open();
  return rows;
}

}  // namespace

void TfmProgressPayment::WireQuantityImports() {
  calc_->Hooks.PickMeasurement = PickMeasuredQuantity;
  connect(actImportFromJLGL, &QAction::triggered, this, [this] { actImportFromJLGLExecute(); });
  connect(actImportFromCJZ, &QAction::triggered, this, [this] { actImportFromCJZExecute(1); });
  connect(actImportFromGCFX, &QAction::triggered, this, [this] { actImportFromCJZExecute(2); });
  connect(actImportFromExcel, &QAction::triggered, this, [this] { actImportFromExcelExecute(); });
  connect(actSelGCL, &QAction::triggered, this, [this] {
    if (PeriodEditable()) calc_->PickDeclaredQuantity();
  });
}

void TfmProgressPayment::BeginQuantityImport() {
  quantitiesImported_ = false;
  InitCalcCond(sheets_->Cond, modGCLEnd);
}

bool TfmProgressPayment::WriteImportedQuantities(db::DataSet& items, db::DataSet* measures, int keepFilled, int target,
                                                 const QString&) {
  if (target != 0 && target != 1) return true;
  const std::vector<progress::TImportedQuantity> itemRows = progress::ImportedQuantities(items);
  std::vector<progress::TImportedQuantity> measureRows;
  if (measures) measureRows = progress::ImportedQuantities(*measures);
  const int handed = int(itemRows.size() + measureRows.size());
  const progress::TNavRow nav = sheets_->NavRow();
  int written = 0;
  try {
    TProgressShown shown(handed + int(std::trunc(0.3 * handed)), QStringLiteral("设置数据中"));
    written = progress::WriteImportedQuantities(
        sheets_->ContractGUID, nav.Period, itemRows, measures ? &measureRows : nullptr, keepFilled == 1,
        target == 0 ? progress::TQuantityTarget::Declared : progress::TQuantityTarget::Approved, sheets_->Cond,
        [&shown](int step) { shown.Step(step); });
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

// The wizards' bindings of the period's unit-work tree and target rows.
template <class TOption>
void BindPeriodRows(TOption& option, db::DataSet& tree, db::DataSet& items, db::DataSet& measures, bool itemsByDataID,
                    bool measuresByDataID) {
  option.SourceGCS.DataSet = &tree;
  option.SourceGCS.KeyField = QStringLiteral("GUIDC");
  option.SourceGCS.ParentField = QStringLiteral("GUIDD");
  option.SourceGCS.NameField = QStringLiteral("Name");
  option.SourceGCS.LeveField = QStringLiteral("CJZLeve");
  option.SourceGCS.ForeignkeyField = QStringLiteral("GUIDA");
  const auto bills = [](TQDRelation& relation, db::DataSet& rows, bool byDataID) {
    relation.DataSet = &rows;
    relation.KeyField = byDataID ? QStringLiteral("DataID") : QStringLiteral("GUIDC");
    relation.ParentField = byDataID ? QStringLiteral("Parent") : QStringLiteral("GUIDD");
    relation.ForeignkeyField = QStringLiteral("GUIDB");
    relation.ProIDField = QStringLiteral("ProID");
    relation.GCLField = QStringLiteral("SBL");
  };
  bills(option.SourceFBFXQD, items, itemsByDataID);
  bills(option.SourceCSXMQD, measures, measuresByDataID);
}

// The unit focused when an import starts is focused again after it, also after a failure; the
// in-contract summary is read again when it is the page shown.
[[nodiscard]] auto BackToUnitAfterImport(TfmProgressPayment& form, db::DataSet& tree) {
  const QString unit = tree.Active() && !tree.IsEmpty() ? tree.FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  return qScopeGuard([&form, &tree, unit] {
    if (!unit.isEmpty()) LocateFieldText(tree, QStringLiteral("GUIDA"), unit);
    if (form.PageControlChild->ActivePage() == form.tsHTN && form.pcHTN->ActivePage() == form.tsHTNParMoney)
      form.LoadInContractSummary();
  });
}

}  // namespace

void TfmProgressPayment::actImportFromCJZExecute(int kind) {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  const progress::TNavRow nav = sheets_->NavRow();
  db::DataSet& tree = *sheets_->qryChildTreeHTN;
  const auto back = BackToUnitAfterImport(*this, tree);
  db::Query fileTree(&dmData().ConJS), fileRows(&dmData().ConJS);
  {
    TProgressShown shown(3, QStringLiteral("数据获取中……"));
    sheets_->BuildAll();
    shown.Step();
    fileTree.SetSQL(QStringLiteral("Select * From MeterageChildTree Where 1 = 2"));
    fileTree.Open();
    shown.Step();
    fileRows.SetSQL(QStringLiteral("Select * From MeterageA Where 1 = 2"));
    fileRows.Open();
    shown.Step();
  }
  TCJZBillFiles files;
  files.ModuleName = ModuleName;
  if (!files.ImportBillFile(fileTree, fileRows, kind, sheets_->ContractGUID, nullptr)) return;
  fileRows.SetFilter(QStringLiteral("ProID <= 1"));
  fileRows.SetFiltered(true);

  TfmImportJDGCLForCJZ wizard(this);
  wizard.setWindowTitle(QStringLiteral("批量导入工程量"));
  wizard.SetSourceKind(kind == 2 ? 1 : 0);
  wizard.Prepare();
  std::unique_ptr<db::Query> items, measures;
  {
    TProgressShown shown(50, QStringLiteral("数据处理中"));
    items = TargetRows(sheets_->ItemTable, QStringLiteral("ProID = 1"), sheets_->ContractGUID, nav.Period);
    measures = TargetRows(QStringLiteral("ProgreHTNCSXM"), QStringLiteral("IsType = 1 And ProID = 1"),
                          sheets_->ContractGUID, nav.Period);
    shown.Step(10);
    TfmImportJDGCLForCJZ::TOption& option = *wizard.Option;
    BindPeriodRows(option, tree, *items, *measures, true, false);
    option.ImportGCS.DataSet = &fileTree;
    option.ImportQD.DataSet = &fileRows;
    option.ImportQD.ChildField = QStringLiteral("GUIDA");
    shown.Step(10);
    option.OnBeforeComplete = [this] { BeginQuantityImport(); };
    option.OnCompletes = [this](db::DataSet& fbfx, db::DataSet& csxm, const QString& text, int target, int keep) {
      return WriteImportedQuantities(fbfx, &csxm, keep, target, text);
    };
    shown.Step(10);
    option.SetActive(true);
    shown.Step(20);
  }
  if (!wizard.Option->Active()) return;
  widgets::Dialogs::ShowModal(wizard);
}

void TfmProgressPayment::actImportFromExcelExecute() {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  const progress::TNavRow nav = sheets_->NavRow();
  db::DataSet& tree = *sheets_->qryChildTreeHTN;
  const auto back = BackToUnitAfterImport(*this, tree);
  TfmImportJDGCLByXLS wizard(this);
  std::unique_ptr<db::Query> items, measures;
  try {
    TProgressShown shown(7, QStringLiteral("数据处理中"));
    sheets_->BuildAll();
    shown.Step();
    items = TargetRows(sheets_->ItemTable, QStringLiteral("ProID = 1"), sheets_->ContractGUID, nav.Period);
    measures = TargetRows(QStringLiteral("ProgreHTNCSXM"), QStringLiteral("IsType = 1 And ProID = 1"),
                          sheets_->ContractGUID, nav.Period);
    shown.Step();
    wizard.SetStages({QStringLiteral("SBL=工程量")});
    wizard.ShowSelectGCL();
    shown.Step();
    wizard.SetFieldMap(tree, QStringLiteral("Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA"));
    shown.Step();
    wizard.LoadItemTarget(*items, QStringLiteral("Key=DataID;Parent=Parent;Foreignkey=GUIDB;GCL=SBL"));
    shown.Step();
    wizard.LoadMeasureTarget(*measures, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=SBL"));
    shown.Step();
    wizard.OnBeforeComplete = [this] { BeginQuantityImport(); };
    wizard.OnCompletes = [this](db::DataSet& fbfx, db::DataSet& csxm, const QString& text, int target, int keep) {
      return WriteImportedQuantities(fbfx, &csxm, keep, target, text);
    };
    shown.Step();
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("TfmProgressPayment.actImportFromExcelExecute");
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QStringLiteral("\r\n") + ErrorText(e), 3);
    return;
  }
  widgets::Dialogs::ShowModal(wizard);
}

void TfmProgressPayment::actImportFromJLGLExecute() {
  if (!sheets_->qryTreeNavBar->Active() || !PeriodEditable()) return;
  const progress::TNavRow nav = sheets_->NavRow();
  db::DataSet& tree = *sheets_->qryChildTreeHTN;
  const auto back = BackToUnitAfterImport(*this, tree);
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromJLGLExecute");
  TfmImportJDGCLForJL wizard(this);
  wizard.setWindowTitle(QStringLiteral("批量导入工程量"));
  std::unique_ptr<db::Query> items, measures, sourceTree, sourceItems, sourceMeasures;
  try {
    auto shown = std::make_unique<TProgressShown>(12, QStringLiteral("数据处理中"));
    sheets_->BuildAll();
    shown->Step();
    if (nav.GUIDE.isEmpty()) {
      shown.reset();
      ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
      return;
    }
    db::Connection& db = dmData().ConJS;
    db::Query nodeRow(&db);
    nodeRow.SetSQL(QStringLiteral("Select GUIDA, DefAttrib From MeterageTree Where IfNull(IsDel, 0) = 0 And ProType = 2 "
                                  "And GUIDE = :c Order By SID Limit 1"));
    nodeRow.SetParam(QStringLiteral("c"), nav.GUIDE);
    nodeRow.Open();
    QVariantList node;
    if (!nodeRow.IsEmpty())
      node = {nodeRow.FieldByName(QStringLiteral("GUIDA")).AsString(), nodeRow.FieldByName(QStringLiteral("DefAttrib")).AsString()};
    QStringList stages;
    QString firstStage;
    if (!node.isEmpty()) {
      db::Query attributes(&db);
      attributes.SetSQL(QStringLiteral("Select GUIDA, Name From MeterageAttr Where IfNull(IsDel, 0) = 0 And HTGUID = :n "
                                       "Order By SID"));
      attributes.SetParam(QStringLiteral("n"), node[0]);
      attributes.Open();
      for (attributes.First(); !attributes.Eof(); attributes.Next()) {
        const QString key = attributes.FieldByName(QStringLiteral("GUIDA")).AsString();
        if (firstStage.isEmpty()) firstStage = key;
        stages << key + u'=' + attributes.FieldByName(QStringLiteral("Name")).AsString();
      }
    }
    shown->Step();
    if (stages.isEmpty()) {
      shown.reset();
      ShowMessageBox(QStringLiteral("计量管理中对应阶段未创建"), 3);
      return;
    }
    const QString measurementNode = node[0].toString();
    const QString defaultStage = node.value(1).toString().isEmpty() ? firstStage : node.value(1).toString();
    items = TargetRows(sheets_->ItemTable, QStringLiteral("ProID = 1"), sheets_->ContractGUID, nav.Period);
    measures = TargetRows(QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProID = 1 And IsType = 1"),
                          sheets_->ContractGUID, nav.Period);
    shown->Step(2);
    const auto open = [&db, &measurementNode](const QString& sql) {
      auto rows = std::make_unique<db::Query>(&db);
      rows->SetSQL(sql);
      rows->SetParam(QStringLiteral("n"), measurementNode);
      rows->Open();
      return rows;
    };
    sourceTree = open(QStringLiteral("Select * From MeterageChildTree Where IfNull(IsDel, 0) = 0 And HTGUID = :n Order By SID"));
    sourceItems = open(QStringLiteral("Select * From MeterageA Where HTGUID = :n And QDTYPE = 1 And ProID = 1 "
                                      "And IfNull(IsDel, 0) = 0 Order By SID"));
    sourceMeasures = open(QStringLiteral("Select * From MeterageA Where HTGUID = :n And QDTYPE = 3 And ProID = 1 "
                                         "And IfNull(IsDel, 0) = 0 Order By SID"));
    shown->Step(3);
    wizard.Prepare();
    wizard.SetStages(&stages, defaultStage);
    TfmImportJDGCLForJL::TOption& option = *wizard.Option;
    BindPeriodRows(option, tree, *items, *measures, true, true);
    option.ImportGCS.DataSet = sourceTree.get();
    for (auto [relation, rows] : {std::pair{&option.ImportFBFXQD, sourceItems.get()}, std::pair{&option.ImportCSXMQD, sourceMeasures.get()}}) {
      relation->DataSet = rows;
      relation->KeyField = QStringLiteral("GUIDC");
      relation->ParentField = QStringLiteral("GUIDD");
      relation->ForeignkeyField = QStringLiteral("GUIDB");
      relation->GCLField = QStringLiteral("GCL");
      relation->ChildField = QStringLiteral("GUIDA");
    }
    option.OnBeforeComplete = [this] { BeginQuantityImport(); };
    option.OnCompletes = [this](db::DataSet& fbfx, db::DataSet& csxm, const QString& text, int target, int keep) {
      return WriteImportedQuantities(fbfx, &csxm, keep, target, text);
    };
    shown->Step(2);
    option.SetActive(true);
    shown->Step(3);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    return;
  }
  if (!wizard.Option->Active()) return;
  try {
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine + QStringLiteral(".ShowModal"), ErrorText(e));
    ShowMessageBox(routine + QStringLiteral(".ShowModal\r\n") + ErrorText(e), 3);
  }
}
