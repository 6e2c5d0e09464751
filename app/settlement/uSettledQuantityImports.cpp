/*
 * Runs the quantity imports of a settlement window, one function for each kind of source. They
 * share a path: check that the bill tree is open, remember its row, let the window save its edits,
 * open the target rows and the source, bind both into a wizard and show it. The wizard's matches
 * go back through the host's onValues, so nothing here writes quantities itself. TImportEnd
 * restores the tree and calls afterwards on every way out once it has been created.
 */
#include "app/settlement/uSettledQuantityImports.h"

#include "app/contract/uCJZBillFile.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"

#include <optional>

namespace settlement {

namespace {

void OpenOn(db::Query& query, const QString& sql, const db::Params& params) {
  PrepareQuery(&query);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
}

// A template because the wizards declare differing callback types and name the start callback
// differently. The lambda holds its own copy of onValues, drops the two arguments the host does
// not take, and answers false when the host gave no handler.
template <class TStart, class TCompletes>
void BindCallbacks(const TQuantityImportHost& host, TStart& onStart, TCompletes& onCompletes) {
  onStart = host.onStart;
  const auto values = host.onValues;
  onCompletes = [values](db::DataSet& items, db::DataSet& measures, const QString&, int, int keepExisting) {
    return values ? values(items, &measures, keepExisting) : false;
  };
}

// The tree back on its row and the window's own end, however the import ended.
class TImportEnd {
 public:
  explicit TImportEnd(const TQuantityImportHost& host) : host_(host) {}
  ~TImportEnd() {
    // No bookmark is set if the import fails early, and a set one may have become invalid if the
    // tree was reloaded meanwhile; then the tree is left where it stands.
    if (bookmark && host_.unitTree->BookmarkValid(*bookmark)) host_.unitTree->GotoBookmark(*bookmark);
    if (host_.afterwards) host_.afterwards();
  }
  std::optional<db::Bookmark> bookmark;

 private:
  const TQuantityImportHost& host_;
};

void SaveSheets(const TQuantityImportHost& host, TProgressShown& progress) {
  if (host.saveSheets) host.saveSheets(progress);
}

}  // namespace

void ImportQuantitiesFromBillFile(const TQuantityImportHost& host, int tag) {
  if (!host.unitTree || !host.unitTree->Active()) return;
  TImportEnd end(host);
  try {
    // Optional so that the window can be closed before something modal appears and opened again
    // for the next stretch of work.
    std::optional<TProgressShown> progress;
    progress.emplace(8, QStringLiteral("数据处理中"));
    SaveSheets(host, *progress);
    db::Query tree, list;
    // The condition 1 = 2 is never true: both sets open empty but with the columns of their
    // tables, ready for ImportBillFile to fill.
    OpenOn(tree, QStringLiteral("Select * From MeterageChildTree Where 1 = 2"), {});
    OpenOn(list, QStringLiteral("Select * From MeterageA Where 1 = 2"), {});
    end.bookmark = host.unitTree->GetBookmark();
    {
      const db::ControlsDisabled off(*host.unitTree);
      progress.reset();
      TCJZBillFiles files;
      files.ModuleName = QStringLiteral("竣工结算");
      // Tag 2 passes 2, any other tag 1. A false result leaves without a message, and the
      // destructor of end still runs.
      if (!files.ImportBillFile(tree, list, tag == 2 ? 2 : 1, host.contract, nullptr)) return;
    }
    progress.emplace(12, QStringLiteral("数据处理中"));
    // Filtered before the wizard is bound to the list, so it sees no rows with ProID above 1.
    list.SetFilter(QStringLiteral("ProID <= 1"));
    list.SetFiltered(true);
    db::Query items, measures;
    OpenImportTargets(items, measures, host.contract);
    // Declared after the four queries and so destroyed before them; its relations hold pointers to
    // these sets. The same order is needed in the other imports.
    TfmImportJDGCLForCJZ wizard(host.owner);
    // Counted from 0 here, unlike the file kind above: tag 2 gives 1, otherwise 0.
    wizard.SetSourceKind(tag == 2 ? 1 : 0);
    BindUnitRelation(wizard.Option->SourceGCS, *host.unitTree);
    BindTargetRelation(wizard.Option->SourceFBFXQD, items, true);
    BindTargetRelation(wizard.Option->SourceCSXMQD, measures, false);
    wizard.Option->ImportGCS.DataSet = &tree;
    wizard.Option->ImportQD.DataSet = &list;
    wizard.Option->ImportQD.ForeignkeyField = QStringLiteral("GUIDA");
    BindCallbacks(host, wizard.Option->OnBeforeComplete, wizard.Option->OnCompletes);
    // Activated last, once relations and callbacks are in place. If it does not become active, no
    // wizard is shown and the import ends.
    wizard.Option->SetActive(true);
    progress.reset();
    if (wizard.Option->Active()) widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    ShowMessageBox(ErrorText(e), 1);
  }
}

void ImportQuantitiesFromWorkbook(const TQuantityImportHost& host) {
  if (!host.unitTree || !host.unitTree->Active()) return;
  TImportEnd end(host);
  end.bookmark = host.unitTree->GetBookmark();
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromExcelExecute");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(12, QStringLiteral("数据处理中"));
    SaveSheets(host, *progress);
    db::Query items, measures;
    OpenImportTargets(items, measures, host.contract);
    TfmImportJDGCLByXLS wizard(host.owner);
    // One fixed stage in the key=name form of the period lists, with the quantity column JSGCL as
    // its key.
    wizard.SetStages({QStringLiteral("JSGCL=结算工程量")});
    // This wizard takes its columns as text. They must agree with BindUnitRelation and, in the two
    // lines after it, with BindTargetRelation.
    wizard.SetFieldMap(*host.unitTree, QStringLiteral("Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA"));
    wizard.LoadFBFXBills(items, QStringLiteral("Key=DataID;Parent=Parent;Foreignkey=GUIDB;GCL=JSGCL"));
    wizard.LoadCSXMBills(measures, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=JSGCL"));
    BindCallbacks(host, wizard.OnBeforeComplete, wizard.OnCompletes);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
}

void ImportQuantitiesFromPeriods(const TQuantityImportHost& host) {
  if (!host.unitTree || !host.unitTree->Active()) return;
  // These checks come before TImportEnd exists, so leaving here does not call afterwards; nothing
  // has been saved or moved yet.
  if (host.contract.isEmpty()) {
    ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
    return;
  }
  QString chosen;
  const QStringList periods = ProgressPeriods(host.contract, chosen);
  if (periods.isEmpty()) {
    ShowMessageBox(QStringLiteral("进度支付中对应未创建期数"), 3);
    return;
  }
  TImportEnd end(host);
  end.bookmark = host.unitTree->GetBookmark();
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromJLGLExecute.DoWorkModel.ShowModal");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(11, QStringLiteral("数据处理中"));
    SaveSheets(host, *progress);
    db::Query items, measures, tree;
    OpenImportTargets(items, measures, host.contract);
    OpenOn(tree, QStringLiteral("Select * From CJZTree Where GUIDD = :c Order By AutoID"),
           {{QStringLiteral("c"), host.contract}});
    TfmImportGCLByJD wizard(host.owner);
    // Passed by pointer: periods lives at function level and so outlasts the wizard.
    wizard.ImportStages(&periods, chosen);
    wizard.ContractKey = host.contract;
    // The item table is looked up for this contract and must be known before BuildRelations.
    GetPartTableName(0, host.contract, 0, wizard.Option->ProgressItemTable);
    BindUnitRelation(wizard.Option->UnitRelation, *host.unitTree);
    BindTargetRelation(wizard.Option->ItemRelation, items, true);
    BindTargetRelation(wizard.Option->MeasureRelation, measures, false);
    BindContractTree(wizard.Option->SourceTreeRelation, tree);
    BindCallbacks(host, wizard.Option->OnStart, wizard.Option->OnCompletes);
    // Comes after all the bindings, since the relations are built from them.
    wizard.Option->BuildRelations(true);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
}

void ImportQuantitiesFromMeasurement(const TQuantityImportHost& host) {
  if (!host.unitTree || !host.unitTree->Active()) return;
  // Taken from the navigation row, not from host.contract; the target rows below are opened by
  // this same key.
  const QString& contract = host.navContract;
  if (contract.isEmpty()) {
    ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
    return;
  }
  QString node, chosen;
  // Also fills node, the key by which both the measured tree and the measured rows are selected.
  const QStringList stages = MeasurementStages(contract, node, chosen);
  if (stages.isEmpty()) {
    ShowMessageBox(QStringLiteral("计量管理中对应阶段未创建"), 3);
    return;
  }
  TImportEnd end(host);
  end.bookmark = host.unitTree->GetBookmark();
  const QString routine = QStringLiteral("TfmFinishWorkMain.actImportFromJLGLExecute.DoWorkModel.ShowModal");
  try {
    std::optional<TProgressShown> progress;
    progress.emplace(12, QStringLiteral("数据处理中"));
    SaveSheets(host, *progress);
    db::Query items, measures, tree, measuredItems, measuredMeasures;
    OpenImportTargets(items, measures, contract);
    const db::Params n{{QStringLiteral("n"), node}};
    OpenOn(tree, QStringLiteral("Select * From MeterageChildTree Where IfNull(IsDel, 0) = 0 And HTGUID = :n Order By SID"), n);
    // One query text for both sources: QDType 1 fills the items, 3 the measures.
    for (auto [query, type] : {std::pair{&measuredItems, 1}, std::pair{&measuredMeasures, 3}})
      OpenOn(*query,
             QStringLiteral("Select * From MeterageA Where IfNull(IsDel, 0) = 0 And "
                            "HTGUID = :n And ProID = 1 And QDType = %1 Order By SID")
                 .arg(type),
             n);
    TfmImportJDGCLForJL wizard(host.owner);
    wizard.SetStages(&stages, chosen);
    BindUnitRelation(wizard.Option->SourceGCS, *host.unitTree);
    BindTargetRelation(wizard.Option->SourceFBFXQD, items, true);
    BindTargetRelation(wizard.Option->SourceCSXMQD, measures, true);
    wizard.Option->ImportGCS.DataSet = &tree;
    for (auto [relation, set] : {std::pair{&wizard.Option->ImportFBFXQD, &measuredItems},
                                 std::pair{&wizard.Option->ImportCSXMQD, &measuredMeasures}}) {
      relation->DataSet = set;
      // The measured quantity is read from SumGCL, while the settlement side keeps JSGCL from
      // BindTargetRelation.
      relation->GCLField = QStringLiteral("SumGCL");
    }
    BindCallbacks(host, wizard.Option->OnBeforeComplete, wizard.Option->OnCompletes);
    wizard.Option->SetActive(true);
    progress.reset();
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QLatin1Char('\n') + ErrorText(e), 3);
  }
}

}  // namespace settlement
