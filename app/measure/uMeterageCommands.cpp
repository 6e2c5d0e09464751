// The commands of the measurement window: extra projects and their trees, the bill and quantity
// imports, colours and levels.
#include "app/measure/uMeterage.h"

#include "app/contract/uCJZBillFile.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportXLS.h"
#include "app/measure/uImportGCLForCJZ.h"
#include "app/measure/uMeterageImports.h"
#include "app/measure/uMeterageProjects.h"
#include "app/measure/uMeterageStages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uAnnexRows.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QFileInfo>
#include <QMenu>

// ---- extra projects and trees ----

void TfmMeterage::BarBtnAddClick() {
  // An empty key means that nothing was added, and the navigation is left as it is.
  const QString added = measure::AddExtraProject(measure::ReadNavNode(CurNavNode));
  if (added.isEmpty()) return;
  InitNavBar();
  // The rebuilt bar is searched by the new key, and the click handler is then called directly to
  // bring the rest of the window to that node.
  if (const widgets::TreeNode node = gdNavBar->FindNodeByKey(added)) gdNavBar->SetFocusedNode(node);
  gdNavBarClick(false);
}

void TfmMeterage::BarBtnEditClick() {
  if (measure::RenameExtraProject(measure::ReadNavNode(CurNavNode))) {
    // The key is copied before the rebuild, so finding the node again does not depend on what
    // InitNavBar does to CurNavNode.
    const QString keep = CurNavNode;
    InitNavBar();
    if (const widgets::TreeNode node = gdNavBar->FindNodeByKey(keep)) gdNavBar->SetFocusedNode(node);
  }
}

void TfmMeterage::BarBtnDelClick() {
  // Only nodes of kind 3 and 4 can be deleted; for other kinds the command does nothing.
  if (NavKind != 3 && NavKind != 4) return;
  measure::DeleteExtraProject(measure::ReadNavNode(CurNavNode));
  InitNavBar();
  // The old focus may be gone, so the first child of the first top node is taken, provided both
  // exist.
  if (gdNavBar->Count() > 0 && gdNavBar->TopNode(0).Count() > 0) gdNavBar->SetFocusedNode(gdNavBar->TopNode(0).Child(0));
  // Emptied before the click handler runs, so that it does not start from the key of the project
  // just deleted.
  CurHTGUID.clear();
  gdNavBarClick(false);
}

// Which entries show is decided by TreeMenuFor from the focused row alone; with no focus it is
// given a default TTreeRow.
void TfmMeterage::UpdateTreeMenu() {
  const widgets::TreeNode node = TreeGC->FocusedNode();
  const measure::TTreeMenu menu =
      measure::TreeMenuFor(node ? measure::ReadTreeRow(node.Value(QStringLiteral("GUIDA")).toString()) : measure::TTreeRow{});
  mniSiblingSingle->setVisible(menu.siblingSingle);
  mniSiblingUnit->setVisible(menu.siblingUnit);
  mniChildSingle->setVisible(menu.childSingle);
  mniChildUnit->setVisible(menu.childUnit);
  mniEditTree->setVisible(menu.edit);
  mniDelTree->setVisible(menu.remove);
}

// Without a focused node AddTree gets an empty row as its reference. The tree is read again even
// if nothing was added, but focus moves only when a key came back.
void TfmMeterage::AddTreeNode(bool child, int kind) {
  if (CurNavNode.isEmpty()) return;
  const widgets::TreeNode node = TreeGC->FocusedNode();
  const QString added = measure::AddTree(
      CurHTGUID, node ? measure::ReadTreeRow(node.Value(QStringLiteral("GUIDA")).toString()) : measure::TTreeRow{}, child, kind);
  OpenChildTree();
  TreeGC->FullExpand();
  if (added.isEmpty()) return;
  // The key returned by AddTree is compared with GUIDC, whereas ReadTreeRow looks rows up by
  // GUIDA; the two must not be mixed up.
  for (const widgets::TreeNode& n : TreeGC->AllNodes())
    if (n.Value(QStringLiteral("GUIDC")).toString() == added) TreeGC->SetFocusedNode(n);
  TreeGCClick(false);
}

void TfmMeterage::EditTreeNode() {
  const widgets::TreeNode node = TreeGC->FocusedNode();
  if (!node) return;
  if (measure::RenameTreeNode(measure::ReadTreeRow(node.Value(QStringLiteral("GUIDA")).toString()))) OpenChildTree();
}

void TfmMeterage::DeleteTreeNode() {
  const widgets::TreeNode node = TreeGC->FocusedNode();
  if (!node) return;
  measure::DeleteTreeNode(measure::ReadTreeRow(node.Value(QStringLiteral("GUIDA")).toString()));
  OpenChildTree();
  TreeGC->FullExpand();
  const bool rows = !qryChildTree->IsEmpty();
  // The present state is part of the condition, so this can disable the two actions when the tree
  // is empty but never enables one that was already off.
  for (QAction* a : {BarBtnEdit, BarBtnDel}) a->setEnabled(rows && a->isEnabled());
  RefreshAnnexes();
  // The deleted node may have been the current project, so its key is dropped before the click
  // handler runs for the newly focused node.
  CurGCGUID.clear();
  TreeGCClick(false);
}

// ---- imports ----

void TfmMeterage::AfterImport() {
  // The sheets come first, because the detail list is loaded for the active item of the active
  // sheet.
  FmeMeterage1->ReloadSheets(false);
  RefreshDetailList();
}

void TfmMeterage::BarBtnImportExcelClick() {
  TFmeMeterageQD* sheet = FmeMeterage1->ActiveSheet();
  if (!sheet || !sheet->qryList.Active()) return;
  // The dialog offers the sheet's fields under the captions of its columns; the total is not offered.
  for (int i = 0; i < sheet->gdTreeList->ColumnCount(); ++i) {
    widgets::GridColumn* c = sheet->gdTreeList->Column(i);
    // A hidden column has no caption the user would know, so its field goes under its own name.
    if (db::Field* f = sheet->qryList.FindField(c->FieldName())) f->SetDisplayLabel(c->Visible() ? c->Caption() : f->FieldName());
  }
  // Tag -1 marks the stage columns, and SumGCL below, as fields that are not import targets. The
  // tags have to be set before SetTargetFields hands the query to the dialog.
  for (int s = 0; s < sheet->Stages.size(); ++s)
    if (db::Field* f = sheet->qryList.FindField(sheet->StageColumn(s)->FieldName())) f->SetTag(-1);
  sheet->qryList.FieldByName(QStringLiteral("SumGCL")).SetTag(-1);
  TfmImportXLS dialog(this);
  dialog.ImportMode = 2;
  dialog.TrimCells = false;
  dialog.SetTargetFields(sheet->qryList, QStringLiteral("CODE;NAME"));
  try {
    // False ends the command silently, while an unreadable workbook arrives as an exception and is
    // shown.
    if (!dialog.OpenWorkbook(QString())) return;
  } catch (const std::exception& e) {
    ShowMessageBox(::ErrorText(e), 3);
    return;
  }
  // An accepted dialog is not enough: SaveFailed also stops the import before the sheet's rows are
  // replaced.
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || dialog.SaveFailed) return;
  if (measure::ReplaceSheetItems(dialog.kmtXls, sheet->QDType, CurHTGUID, CurGCGUID)) {
    if (!qryFJ->Active()) OpenProjectQuery(qryFJ, QStringLiteral("Select * from ContractFjList Where IsDel=0 And Source=7"));
    // The annex key joins project and sheet, so for a sheet with QDType 3 it is the project key
    // followed by "_QD_3". The workbook is attached only after its rows were taken over.
    QString guid = CurGCGUID + QStringLiteral("_QD_") + QString::number(sheet->QDType);
    AttachAnnexFile(QStringLiteral("MTA"), *qryFJ, guid, 0, AnnexMaxAutoID, dialog.FileName, QString(), CurHTGUID, QString(), 7, -1);
  }
  // Runs whether or not the rows were replaced, so the sheet shows what the database holds.
  sheet->SetContract(CurHTGUID);
  sheet->LoadItems(CurGCGUID);
  RefreshAnnexes();
  TreeGCClick(false);
}

void TfmMeterage::BarBtnImportCJZClick(int kind) {
  TCJZBillFiles files;
  files.ModuleName = ModuleName;
  files.AnnexForm = this;
  if (!qryFJ->Active()) OpenProjectQuery(qryFJ, QStringLiteral("Select * from ContractFjList Where IsDel=0 And Source=7"));
  bool cancelled = false;
  const bool imported = measure::ImportProjectBill(files, kind, CurHTGUID, qryFJ, cancelled);
  // A cancelled run still goes on to the refresh below; only a run that neither imported nor was
  // cancelled leaves the window untouched.
  if (!imported && !cancelled) return;
  AnnexMaxAutoID = ContractAnnexCounter();
  // Kept before both current keys are emptied, since the node has to be found and focused again
  // once the annexes are read.
  const QString node = CurHTGUID;
  CurHTGUID.clear();
  CurGCGUID.clear();
  RefreshAnnexes();
  if (const widgets::TreeNode n = gdNavBar->FindNodeByKey(node)) gdNavBar->SetFocusedNode(n);
  gdNavBarClick(false);
}

bool TfmMeterage::EnsureStages() {
  if (!StageGUIDs.isEmpty()) return true;
  if (ShowMessageBox(QStringLiteral("无阶段属性!是否现在添加？"), 6) != 1) return false;
  ShowStageMaintenance();
  // Tested again because the user can close the stage maintenance without adding a stage.
  return !StageGUIDs.isEmpty();
}

void TfmMeterage::ImportQuantitiesFromFile(int kind) {
  if (!EnsureStages()) return;
  db::Query tree(&dmData().ConJS), bill(&dmData().ConJS);
  // The condition 1=2 returns no rows but gives both queries the columns of their tables, so
  // SelectBillFile has empty sets of the right shape to fill.
  tree.SetSQL(QStringLiteral("SELECT * FROM MeterageChildTree WHERE 1=2"));
  bill.SetSQL(QStringLiteral("SELECT * FROM MeterageA Where 1=2"));
  tree.Open();
  bill.Open();
  TCJZBillFiles files;
  files.ModuleName = ModuleName;
  QString fileName;
  if (!files.SelectBillFile(tree, bill, fileName, kind, QString(), nullptr)) return;
  std::unique_ptr<db::MemTable> items, measures;
  // The file's rows are split by QDTYPE into two memory tables. PROID=1 keeps the items and leaves
  // the headings out, as the queries on the project's own rows do below.
  bill.SetFilter(QStringLiteral("QDTYPE=1 AND PROID=1"));
  bill.SetFiltered(true);
  CopyKbmTable(items, bill);
  bill.SetFilter(QStringLiteral("QDTYPE=3 AND PROID=1"));
  CopyKbmTable(measures, bill);
  bill.SetFiltered(false);
  db::Query ownItems(&dmData().ConJS), ownMeasures(&dmData().ConJS);
  try {
    for (auto [query, type] : {std::pair{&ownItems, 1}, std::pair{&ownMeasures, 3}}) {
      query->SetSQL(QStringLiteral("SELECT * FROM MeterageA WHERE IsDel=0 And PROID=1 And QDTYPE=%1 And HTGUID=:n").arg(type));
      query->SetParam(QStringLiteral("n"), CurHTGUID);
      query->Open();
    }
  } catch (const std::exception& e) {
    ShowMessageBox(::ErrorText(e), 1);
    return;
  }
  QStringList stages;
  // Each entry has the form key=name, with the stage GUID before the equals sign.
  for (int i = 0; i < StageGUIDs.size(); ++i) stages << StageGUIDs[i] + QLatin1Char('=') + StageName(StageGUIDs[i]);
  TfmImportGCLForCJZ wizard(this);
  wizard.setWindowTitle(QStringLiteral("批量导入工程量"));
  wizard.SetTitleText(QFileInfo(fileName).fileName());
  wizard.SetSourceKind(kind - 1);
  // The wizard is given pointers to the stage list and to the data sets below. They are declared
  // before it and so outlive it.
  wizard.SetStages(&stages, CurStageGUID);
  wizard.Option->SourceGCS.DataSet = qryChildTree;
  wizard.Option->SourceFBFX.DataSet = &ownItems;
  wizard.Option->SourceCSXM.DataSet = &ownMeasures;
  wizard.Option->ImportGCS.DataSet = &tree;
  wizard.Option->ImportFBFX.DataSet = items.get();
  wizard.Option->ImportCSXM.DataSet = measures.get();
  // Copied by value into the callback, so the quantities go to the node that was current when the
  // wizard was set up.
  const QString node = CurHTGUID;
  wizard.Option->OnComplete = [node](db::DataSet& matches, const QString& stage, int skip) {
    return measure::LoadCJZorGCFXData(matches, stage, skip, node);
  };
  wizard.Option->SetActive(true);
  // If the option could not be activated the wizard is not shown and nothing is changed.
  if (!wizard.Option->Active()) return;
  if (widgets::Dialogs::ShowModal(wizard) == QDialog::Accepted) {
    // The totals are recomputed before AfterImport, so the sheets it reloads show the new sums.
    FmeMeterage1->TJGCL(1);
    AfterImport();
  }
}

void TfmMeterage::ImportQuantitiesFromExcel() {
  if (!EnsureStages()) return;
  QStringList stages;
  for (const QString& stage : StageGUIDs) stages << stage + QLatin1Char('=') + StageName(stage);
  db::Query items(&dmData().ConJS), measures(&dmData().ConJS);
  for (auto [query, type] : {std::pair{&items, 1}, std::pair{&measures, 3}}) {
    query->SetSQL(
        QStringLiteral("SELECT * FROM METERAGEA WHERE IFNULL(ISDEL,0)=0 AND PROID=1 AND HTGUID=:n AND QDTYPE=%1").arg(type));
    query->SetParam(QStringLiteral("n"), CurHTGUID);
    query->Open();
  }
  // Each pair is role=column. The items' Foreignkey is GUIDB and that of the tree below is GUIDA,
  // which is how an item is matched to its project node.
  const QString map = QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=YSGCL;Child=GUIDA");
  const QString node = CurHTGUID;
  bool owner = false;
  // The transaction stays open while the modal wizard runs, so everything its callback writes
  // belongs to it. The wizard lives inside the try block and is gone before the transaction ends.
  BeginProjectTransaction(owner);
  int code = 0;
  try {
    TfmImportJDGCLByXLS wizard(this);
    wizard.SetStages(stages);
    wizard.SetFieldMap(*qryChildTree, QStringLiteral("Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDA"));
    wizard.LoadFBFXBills(items, map);
    wizard.LoadCSXMBills(measures, map);
    wizard.OnCompletes = [node](db::DataSet& fbfx, db::DataSet& csxm, const QString& target, int, int skip) {
      // The second load is skipped when the first one returns false.
      return measure::LoadCJZorGCFXData(fbfx, target, skip, node) && measure::LoadCJZorGCFXData(csxm, target, skip, node);
    };
    widgets::Dialogs::ShowModal(wizard);
    FmeMeterage1->TJGCL(1);
  } catch (const std::exception& e) {
    // Passed to EndProjectTransaction, which is reached after success and after an exception
    // alike.
    code = -1;
    Report(QStringLiteral("TfmMeterage.ImportQuantitiesFromExcel"), ::ErrorText(e));
  }
  EndProjectTransaction(owner, code);
  AfterImport();
}

// ---- display ----

void TfmMeterage::SetRowColour(const QColor& colour) {
  // An invalid colour is passed on as an empty string instead of a colour text.
  if (TFmeMeterageQD* sheet = FmeMeterage1->ActiveSheet())
    sheet->SetRowColour(colour.isValid() ? rtl::ColorToString(rtl::FromQColor(colour)) : QString());
}

void TfmMeterage::ExpandActiveSheet(int level) {
  TFmeMeterageQD* sheet = FmeMeterage1->ActiveSheet();
  if (!sheet) return;
  QString error;
  RunInProjectTransaction(QStringLiteral("TfmMeterage.ExpandActiveSheet"), [&] { sheet->ExpandToLevel(level); }, error);
}
