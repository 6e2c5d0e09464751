// The settled-quantity imports of the settlement window: the sheets saved, the settlement side
// bound into a quantity wizard, and the wizard's matches written back and the sheets re-read.
#include "app/calc/uFinishRecalc.h"
#include "app/contract/uCJZBillFile.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"

#include <optional>

using namespace settlement;

namespace {

// The sheets saved before a wizard opens, in this order.
const struct {
  db::Query* TfmFinishWorkMain::*dataSet;
  const char* table;
} kImportSavedSheets[] = {
    {&TfmFinishWorkMain::qryJSFBFX, "FinishWork_JSFBFX"},  {&TfmFinishWorkMain::qryJSCSXM, "FinishWork_JSCSXM"},
    {&TfmFinishWorkMain::qryJSDJCS, "FinishWork_JSCSXM"},  {&TfmFinishWorkMain::qryJSQTXM, "FinishWork_JSQTXM"},
    {&TfmFinishWorkMain::qryJSGLJHZ, "FinishWork_JSGLJHZ"}, {&TfmFinishWorkMain::qryJSFYHZ, "FinishWork_JSHYHZ"},
};

void OpenOn(db::Query& query, const QString& sql, const db::Params& params) {
  PrepareQuery(&query);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
}

}  // namespace

// ---- the common part -----------------------------------------------------------------------------

void TfmFinishWorkMain::SaveSheetsForImport(TProgressShown& progress) {
  for (const auto& sheet : kImportSavedSheets) {
    ZCSaveData(this->*sheet.dataSet, QLatin1String(sheet.table));
    progress.Step();
  }
}

void TfmFinishWorkMain::FinishImport(std::optional<db::Bookmark> bookmark) {
  if (bookmark && qryChildTreeA->BookmarkValid(*bookmark)) qryChildTreeA->GotoBookmark(*bookmark);
  if (pcJSQD->ActivePage() == tsJSSumMoney) ChildTreeViewAClick();
}

void TfmFinishWorkMain::BindImportCallbacks(
    std::function<void()>& onStart, std::function<bool(db::DataSet&, db::DataSet&, const QString&, int, int)>& onCompletes) {
  onStart = [this] { ImportStart(); };
  onCompletes = [this](db::DataSet& items, db::DataSet& measures, const QString&, int, int keepExisting) {
    return ImportSettledQuantities(items, &measures, keepExisting);
  };
}

void TfmFinishWorkMain::ImportStart() {
  ImportWritten = false;
  InitCalcCond(ImportCond, modJGGCLEnd);
}

// ---- the write-back ------------------------------------------------------------------------------

// The row as a settled-quantity edit leaves it (the breakdown and the labour rows untouched), and
// the breakdown confirmation with its answer kept over the run.
TWriteBackRules TfmFinishWorkMain::ImportRowRules() {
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
  std::optional<TProgressShown> progress;
  progress.emplace(WriteBackSteps(items.RecordCount(), measures ? measures->RecordCount() : 0),
                   QStringLiteral("设置数据中"));
  TWriteBackRules rules = ImportRowRules();
  rules.Step = [&progress] { progress->Step(); };
  rules.Recalculate = [](TCalcCond& cond, const QString& contract) { RecalcFinishTree(cond, contract); };
  const TWriteBackResult result = WriteBackSettledQuantities(items, measures, keepExisting, ContractKey, ImportCond, rules);
  if (result.outcome == TWriteBackOutcome::Written) ImportWritten = true;
  if (result.outcome == TWriteBackOutcome::Written && pcJSQD->ActivePage() != tsJSSumMoney) ReReadAfterImport(*progress);
  progress.reset();
  switch (result.outcome) {
    case TWriteBackOutcome::Written:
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
  if (!qryChildTreeA->Active()) return;
  const int tag = sender ? sender->property("Tag").toInt() : 1;
  std::optional<db::Bookmark> bookmark;
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(8, QStringLiteral("数据处理中"));
    SaveSheetsForImport(*progress);
    db::Query tree, list;
    OpenOn(tree, QStringLiteral("Select * From MeterageChildTree Where 1 = 2"), {});
    OpenOn(list, QStringLiteral("Select * From MeterageA Where 1 = 2"), {});
    bookmark = qryChildTreeA->GetBookmark();
    {
      const db::ControlsDisabled off(*qryChildTreeA);
      progress.reset();
      TCJZBillFiles files;
      files.ModuleName = QStringLiteral("竣工结算");
      if (!files.ImportBillFile(tree, list, tag == 2 ? 2 : 1, ContractKey, nullptr)) {
        FinishImport(bookmark);
        return;
      }
    }
    progress.emplace(12, QStringLiteral("数据处理中"));
    list.SetFilter(QStringLiteral("ProID <= 1"));
    list.SetFiltered(true);
    db::Query items, measures;
    OpenImportTargets(items, measures, ContractKey);
    TfmImportJDGCLForCJZ wizard(this);
    wizard.SetSourceKind(tag == 2 ? 1 : 0);
    BindUnitRelation(wizard.Option->SourceGCS, *qryChildTreeA);
    BindTargetRelation(wizard.Option->SourceFBFXQD, items, true);
    BindTargetRelation(wizard.Option->SourceCSXMQD, measures, false);
    wizard.Option->ImportGCS.DataSet = &tree;
    wizard.Option->ImportQD.DataSet = &list;
    wizard.Option->ImportQD.ForeignkeyField = QStringLiteral("GUIDA");
    BindImportCallbacks(wizard.Option->OnBeforeComplete, wizard.Option->OnCompletes);
    wizard.Option->SetActive(true);
    progress.reset();
    if (wizard.Option->Active()) widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorText(e), 1);
  }
  FinishImport(bookmark);
}

void TfmFinishWorkMain::actImportFromEXCELExecute(QObject*) {
  if (!qryChildTreeA->Active()) return;
  const std::optional<db::Bookmark> bookmark = qryChildTreeA->GetBookmark();
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromExcelExecute");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(12, QStringLiteral("数据处理中"));
    SaveSheetsForImport(*progress);
    db::Query items, measures;
    OpenImportTargets(items, measures, ContractKey);
    TfmImportJDGCLByXLS wizard(this);
    wizard.SetStages({QStringLiteral("JSGCL=结算工程量")});
    wizard.SetFieldMap(*qryChildTreeA, QStringLiteral("Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA"));
    wizard.LoadFBFXBills(items, QStringLiteral("Key=DataID;Parent=Parent;Foreignkey=GUIDB;GCL=JSGCL"));
    wizard.LoadCSXMBills(measures, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=JSGCL"));
    BindImportCallbacks(wizard.OnBeforeComplete, wizard.OnCompletes);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
  FinishImport(bookmark);
}

void TfmFinishWorkMain::actImportFromJDZFExecute(QObject*) {
  if (!qryChildTreeA->Active()) return;
  if (ContractKey.isEmpty()) {
    ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
    return;
  }
  QString chosen;
  const QStringList periods = ProgressPeriods(ContractKey, chosen);
  if (periods.isEmpty()) {
    ShowMessageBox(QStringLiteral("进度支付中对应未创建期数"), 3);
    return;
  }
  const std::optional<db::Bookmark> bookmark = qryChildTreeA->GetBookmark();
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromJLGLExecute.DoWorkModel.ShowModal");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(11, QStringLiteral("数据处理中"));
    SaveSheetsForImport(*progress);
    db::Query items, measures, tree;
    OpenImportTargets(items, measures, ContractKey);
    OpenOn(tree, QStringLiteral("Select * From CJZTree Where GUIDD = :c Order By AutoID"), {{QStringLiteral("c"), ContractKey}});
    TfmImportGCLByJD wizard(this);
    wizard.ImportStages(&periods, chosen);
    wizard.ContractKey = ContractKey;
    GetPartTableName(0, ContractKey, 0, wizard.Option->ProgressItemTable);
    BindUnitRelation(wizard.Option->UnitRelation, *qryChildTreeA);
    BindTargetRelation(wizard.Option->ItemRelation, items, true);
    BindTargetRelation(wizard.Option->MeasureRelation, measures, false);
    BindContractTree(wizard.Option->SourceTreeRelation, tree);
    BindImportCallbacks(wizard.Option->OnStart, wizard.Option->OnCompletes);
    wizard.Option->BuildRelations(true);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
  FinishImport(bookmark);
}

void TfmFinishWorkMain::actImportFromJLGLExecute(QObject*) {
  if (!qryChildTreeA->Active()) return;
  const QString contract = NavText("GUIDE");
  if (contract.isEmpty()) {
    ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
    return;
  }
  QString node, chosen;
  const QStringList stages = MeasurementStages(contract, node, chosen);
  if (stages.isEmpty()) {
    ShowMessageBox(QStringLiteral("计量管理中对应阶段未创建"), 3);
    return;
  }
  const std::optional<db::Bookmark> bookmark = qryChildTreeA->GetBookmark();
  const QString routine = QStringLiteral("TfmFinishWorkMain.actImportFromJLGLExecute.DoWorkModel.ShowModal");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(12, QStringLiteral("数据处理中"));
    SaveSheetsForImport(*progress);
    db::Query items, measures, tree, measuredItems, measuredMeasures;
    OpenImportTargets(items, measures, contract);
    const db::Params n{{QStringLiteral("n"), node}};
    OpenOn(tree, QStringLiteral("Select * From MeterageChildTree Where IfNull(IsDel, 0) = 0 And HTGUID = :n Order By SID"), n);
    for (auto [query, type] : {std::pair{&measuredItems, 1}, std::pair{&measuredMeasures, 3}})
      OpenOn(*query,
             QStringLiteral("Select * From MeterageA Where IfNull(IsDel, 0) = 0 And "
                            "HTGUID = :n And ProID = 1 And QDType = %1 Order By SID")
                 .arg(type),
             n);
    TfmImportJDGCLForJL wizard(this);
    wizard.SetStages(&stages, chosen);
    BindUnitRelation(wizard.Option->SourceGCS, *qryChildTreeA);
    BindTargetRelation(wizard.Option->SourceFBFXQD, items, true);
    BindTargetRelation(wizard.Option->SourceCSXMQD, measures, true);
    wizard.Option->ImportGCS.DataSet = &tree;
    for (auto [relation, set] : {std::pair{&wizard.Option->ImportFBFXQD, &measuredItems},
                                 std::pair{&wizard.Option->ImportCSXMQD, &measuredMeasures}}) {
      relation->DataSet = set;
      relation->GCLField = QStringLiteral("SumGCL");
    }
    BindImportCallbacks(wizard.Option->OnBeforeComplete, wizard.Option->OnCompletes);
    wizard.Option->SetActive(true);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
  FinishImport(bookmark);
}
