/*
 * Each import has the period's sheets filled, opens its source and the period's item and measure
 * rows, ties both sides to a wizard by field names and shows it modally. The target queries are
 * built the same way for all three, and the matches go back through the setup's callbacks, so no
 * quantity is written here. The function that runs a wizard owns the queries and keeps them open
 * until the dialog has returned. Preparation must come before the target rows are read, because it
 * may fill them.
 */
#include "app/progress/uProgreQuantityWizards.h"

#include "app/contract/uCJZBillFile.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportJDGCLForCJZ.h"
#include "app/import/uImportJDGCLForJL.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

namespace progress {

namespace {

// The period rows a wizard may match: all of the period and contract, whatever their IsDel.
std::unique_ptr<db::Query> TargetRows(const QString& table, const QString& filter, const QString& contract, int period) {
  auto rows = std::make_unique<db::Query>(&dmData().ConJS);
  // A table name and a condition cannot be bound as parameters, so these two are put into the
  // text. The period and contract are values and are bound.
  rows->SetSQL(QStringLiteral("Select * From %1 Where %2 And Period = :n And GUIDE = :c Order By SID").arg(table, filter));
  rows->SetParam(QStringLiteral("n"), period);
  rows->SetParam(QStringLiteral("c"), contract);
  rows->Open();
  return rows;
}

// The item table's name depends on the contract, so it has to be asked for on each import.
std::unique_ptr<db::Query> ItemTargets(const TQuantityImportSetup& s) {
  return TargetRows(QuotedItemTable(s.contract), QStringLiteral("ProID = 1"), s.contract, s.period);
}
// The measures table has a fixed name and is narrowed by GUIDE and Period, with IsType and ProID
// as WriteQuantityRows has them. That routine also asks for IsDel >= 0, so it passes over a match
// on a deleted row found here.
std::unique_ptr<db::Query> MeasureTargets(const TQuantityImportSetup& s) {
  return TargetRows(QStringLiteral("ProgreHTNCSXM"), QStringLiteral("IsType = 1 And ProID = 1"), s.contract, s.period);
}

// The wizards' bindings of the period's unit-work tree and target rows.
template <class TOption>
void BindPeriodRows(TOption& option, db::DataSet& tree, db::DataSet& items, db::DataSet& measures, bool itemsByDataID,
                    bool measuresByDataID) {
  option.SourceGCS.DataSet = &tree;
  option.SourceGCS.KeyField = QStringLiteral("GUIDC");
  option.SourceGCS.ParentField = QStringLiteral("GUIDD");
  option.SourceGCS.NameField = QStringLiteral("Name");
  option.SourceGCS.LeveField = QStringLiteral("CJZLeve");
  // The tree gives its GUIDA and the bill rows give their GUIDB as the foreign key; this pair ties
  // a bill row to its unit work.
  option.SourceGCS.ForeignkeyField = QStringLiteral("GUIDA");
  const auto bills = [](TQDRelation& relation, db::DataSet& rows, bool byDataID) {
    relation.DataSet = &rows;
    // Key and parent switch together: DataID goes with Parent, GUIDC with GUIDD. A mix of the two
    // pairs would leave rows without a findable parent.
    relation.KeyField = byDataID ? QStringLiteral("DataID") : QStringLiteral("GUIDC");
    relation.ParentField = byDataID ? QStringLiteral("Parent") : QStringLiteral("GUIDD");
    relation.ForeignkeyField = QStringLiteral("GUIDB");
    relation.ProIDField = QStringLiteral("ProID");
    // The quantity bound is the declared one for both sheets. Which side is written is settled
    // later, by the target the wizard hands back.
    relation.GCLField = QStringLiteral("SBL");
  };
  bills(option.SourceFBFXQD, items, itemsByDataID);
  bills(option.SourceCSXMQD, measures, measuresByDataID);
}

template <class TWizardOption>
void BindCallbacks(TWizardOption& option, const TQuantityImportSetup& s) {
  option.OnBeforeComplete = s.begin;
  // The callback is copied into the lambda, so the wizard does not depend on the setup for it. It
  // must be set, since calling an empty std::function throws. The wizard's text argument is
  // dropped and the callback's result goes back to the wizard.
  option.OnCompletes = [write = s.write](db::DataSet& fbfx, db::DataSet& csxm, const QString&, int target, int keep) {
    return write(fbfx, csxm, target, keep);
  };
}

}  // namespace

void ImportQuantitiesFromBillFile(const TQuantityImportSetup& s, int kind) {
  // Declared before the wizard that is bound to them, so they are destroyed after it.
  db::Query fileTree(&dmData().ConJS), fileRows(&dmData().ConJS);
  {
    TProgressShown shown(3, QStringLiteral("数据获取中……"));
    s.prepare();
    shown.Step();
    // A condition that is never true opens the query with its columns and no rows. The bill file
    // import receives both queries in this state, and they become the wizard's source afterwards.
    fileTree.SetSQL(QStringLiteral("Select * From MeterageChildTree Where 1 = 2"));
    fileTree.Open();
    shown.Step();
    fileRows.SetSQL(QStringLiteral("Select * From MeterageA Where 1 = 2"));
    fileRows.Open();
    shown.Step();
  }
  TCJZBillFiles files;
  files.ModuleName = s.moduleName;
  if (!files.ImportBillFile(fileTree, fileRows, kind, s.contract, nullptr)) return;
  // Set before the binding, so the wizard works on the filtered rows from the start.
  fileRows.SetFilter(QStringLiteral("ProID <= 1"));
  fileRows.SetFiltered(true);

  TfmImportJDGCLForCJZ wizard(s.parent);
  wizard.setWindowTitle(QStringLiteral("批量导入工程量"));
  // Kind 2 becomes source kind 1, and any other kind becomes 0.
  wizard.SetSourceKind(kind == 2 ? 1 : 0);
  wizard.Prepare();
  std::unique_ptr<db::Query> items, measures;
  {
    TProgressShown shown(50, QStringLiteral("数据处理中"));
    items = ItemTargets(s);
    measures = MeasureTargets(s);
    shown.Step(10);
    TfmImportJDGCLForCJZ::TOption& option = *wizard.Option;
    // Items are linked by DataID and Parent here, measures by GUIDC and GUIDD. The measurement
    // import links both by DataID.
    BindPeriodRows(option, *s.tree, *items, *measures, true, false);
    option.ImportGCS.DataSet = &fileTree;
    option.ImportQD.DataSet = &fileRows;
    option.ImportQD.ChildField = QStringLiteral("GUIDA");
    shown.Step(10);
    BindCallbacks(option, s);
    shown.Step(10);
    // Activation comes last, when both sides, their fields and the callbacks are bound.
    option.SetActive(true);
    shown.Step(20);
  }
  // An option that did not become active has nothing to offer, so the dialog is not shown.
  if (!wizard.Option->Active()) return;
  widgets::Dialogs::ShowModal(wizard);
}

void ImportQuantitiesFromWorkbook(const TQuantityImportSetup& s, const QString& stageName) {
  TfmImportJDGCLByXLS wizard(s.parent);
  std::unique_ptr<db::Query> items, measures;
  // Only the preparation is caught here. An exception out of the modal dialog reaches the caller.
  try {
    TProgressShown shown(7, QStringLiteral("数据处理中"));
    s.prepare();
    shown.Step();
    items = ItemTargets(s);
    measures = MeasureTargets(s);
    shown.Step();
    // A stage is written as key=name, so a stage name of A gives SBL=A.
    wizard.SetStages({QStringLiteral("SBL=") + stageName});
    wizard.ShowSelectGCL();
    shown.Step();
    wizard.SetFieldMap(*s.tree, QStringLiteral("Key=GUIDC;Parent=GUIDD;Leve=CJZLeve;Foreignkey=GUIDA"));
    shown.Step();
    // The text maps name the same pairs that the bill file import binds: DataID and Parent for
    // items, GUIDC and GUIDD for measures.
    wizard.LoadItemTarget(*items, QStringLiteral("Key=DataID;Parent=Parent;Foreignkey=GUIDB;GCL=SBL"));
    shown.Step();
    wizard.LoadMeasureTarget(*measures, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=SBL"));
    shown.Step();
    // This wizard carries the two callbacks itself instead of an option object, which the template
    // allows.
    BindCallbacks(wizard, s);
    shown.Step();
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("TfmProgressPayment.actImportFromExcelExecute");
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(routine + QStringLiteral("\r\n") + ErrorText(e), 3);
    return;
  }
  widgets::Dialogs::ShowModal(wizard);
}

void ImportQuantitiesFromMeasurement(const TQuantityImportSetup& s) {
  const QString routine = QStringLiteral("TfmProgressPayment.actImportFromJLGLExecute");
  TfmImportJDGCLForJL wizard(s.parent);
  wizard.setWindowTitle(QStringLiteral("批量导入工程量"));
  std::unique_ptr<db::Query> items, measures, sourceTree, sourceItems, sourceMeasures;
  try {
    // Held by pointer so that the progress display can be closed before a message box opens. The
    // steps below add up to its 12: 1, 1, 2, 3, 2 and 3.
    auto shown = std::make_unique<TProgressShown>(12, QStringLiteral("数据处理中"));
    s.prepare();
    shown->Step();
    // Tested after the preparation, so the sheets have been filled even when the import ends here.
    if (s.contract.isEmpty()) {
      shown.reset();
      ShowMessageBox(QStringLiteral("获取关键值失败"), 3);
      return;
    }
    db::Connection& db = dmData().ConJS;
    db::Query nodeRow(&db);
    // The live row with the lowest SID stands for the contract when there are several. A null
    // IsDel counts as live.
    nodeRow.SetSQL(QStringLiteral("Select GUIDA, DefAttrib From MeterageTree Where IfNull(IsDel, 0) = 0 And ProType = 2 "
                                  "And GUIDE = :c Order By SID Limit 1"));
    nodeRow.SetParam(QStringLiteral("c"), s.contract);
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
        // The first stage by SID is remembered as the fallback for a node without a default.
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
    // Stages are gathered only under a node that was found, so the node has its values once the
    // list is known to be filled.
    const QString measurementNode = node[0].toString();
    // With stages K1 and K2, an empty DefAttrib selects K1, and a DefAttrib of K2 selects K2.
    const QString defaultStage = node.value(1).toString().isEmpty() ? firstStage : node.value(1).toString();
    items = ItemTargets(s);
    measures = MeasureTargets(s);
    shown->Step(2);
    // Each statement passed in must contain :n, which is bound to the measurement node's key.
    const auto open = [&db, &measurementNode](const QString& sql) {
      auto rows = std::make_unique<db::Query>(&db);
      rows->SetSQL(sql);
      rows->SetParam(QStringLiteral("n"), measurementNode);
      rows->Open();
      return rows;
    };
    sourceTree = open(QStringLiteral("Select * From MeterageChildTree Where IfNull(IsDel, 0) = 0 And HTGUID = :n Order By SID"));
    // The node's bill rows lie in one table and are split by QDTYPE: 1 feeds the item side of the
    // wizard, 3 the measure side.
    sourceItems = open(QStringLiteral("Select * From MeterageA Where HTGUID = :n And QDTYPE = 1 And ProID = 1 "
                                      "And IfNull(IsDel, 0) = 0 Order By SID"));
    sourceMeasures = open(QStringLiteral("Select * From MeterageA Where HTGUID = :n And QDTYPE = 3 And ProID = 1 "
                                         "And IfNull(IsDel, 0) = 0 Order By SID"));
    shown->Step(3);
    wizard.Prepare();
    wizard.SetStages(&stages, defaultStage);
    TfmImportJDGCLForJL::TOption& option = *wizard.Option;
    BindPeriodRows(option, *s.tree, *items, *measures, true, true);
    option.ImportGCS.DataSet = sourceTree.get();
    // Both source sheets use the same fields, so one loop binds them. Their quantity is GCL, while
    // the target side uses SBL.
    for (auto [relation, rows] : {std::pair{&option.ImportFBFXQD, sourceItems.get()}, std::pair{&option.ImportCSXMQD, sourceMeasures.get()}}) {
      relation->DataSet = rows;
      relation->KeyField = QStringLiteral("GUIDC");
      relation->ParentField = QStringLiteral("GUIDD");
      relation->ForeignkeyField = QStringLiteral("GUIDB");
      relation->GCLField = QStringLiteral("GCL");
      relation->ChildField = QStringLiteral("GUIDA");
    }
    BindCallbacks(option, s);
    shown->Step(2);
    option.SetActive(true);
    shown->Step(3);
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    return;
  }
  if (!wizard.Option->Active()) return;
  try {
    // Caught apart from the preparation, so that the log and the message name the dialog as the
    // place of the failure.
    widgets::Dialogs::ShowModal(wizard);
  } catch (const std::exception& e) {
    WriteLog(routine + QStringLiteral(".ShowModal"), ErrorText(e));
    ShowMessageBox(routine + QStringLiteral(".ShowModal\r\n") + ErrorText(e), 3);
  }
}

}  // namespace progress
