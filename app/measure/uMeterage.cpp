/*
 * Drives the measurement window by passing a choice down a chain: navigation node, project tree,
 * bill sheets, then the detail lines. gdNavBarClick sets the stage, the node kind and the node key
 * in that order, because SetCurHTGUID and SetCurProject read NavKind, and LoadStageCombo reads
 * CurHTGUID. CurHTGUID, CurGCGUID and CurStageGUID hold the current choice, and the click handlers
 * return early when it has not changed, so code that needs a reload clears the key first. Steps
 * taken by code pass fromUser as false, which keeps the user's remembered selection from being
 * overwritten.
 */
#include "app/measure/uMeterage.h"

#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/contract/uImportYSHT.h"
#include "app/measure/uMeterageAttributeRange.h"
#include "app/measure/uMeterageMXGCL.h"
#include "app/measure/uMeterageNode.h"
#include "app/measure/uMeterageProjects.h"
#include "app/measure/uMeterageSetAttribute.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uConfig.h"
#include "app/shell/uFind.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uAnnexRows.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

namespace {

// Becomes null by itself when the window is destroyed, so the next GetMeterageForm makes a new one
// instead of returning a dead pointer.
QPointer<TfmMeterage> gMeterage;
const QString kModule = QStringLiteral("计量管理");

}  // namespace

TfmMeterage* GetMeterageForm() {
  // The result of new is not needed here: the constructor stores itself in gMeterage.
  if (!gMeterage) new TfmMeterage;
  return gMeterage;
}

TfmMeterage::TfmMeterage(QWidget* parent) : TfmBaseClassC(parent) {
  setObjectName(QStringLiteral("TfmMeterage"));
  setWindowTitle(kModule);
  gMeterage = this;
  FTableName = QStringLiteral("MeterageA");
  ModuleName = kModule;
  ModuleCaption = kModule;
  qryTreeNavBar = CreateQuery(QStringLiteral("qryTreeNavBar"), -1);
  qryChildTree = CreateQuery(QStringLiteral("qryChildTree"), -1);
  qryGCLList = CreateQuery(QStringLiteral("qryGCLList"), -1);
  qryFJ = CreateQuery(QStringLiteral("qryFJ"), -1);
  for (db::Query* q : {qryTreeNavBar, qryChildTree, qryGCLList, qryFJ}) PrepareQuery(q);
  BuildRibbon();
  BuildNavigation();
  BuildClient();

  // Only clicks are connected for this tree. Code that moves its focus has to call gdNavBarClick
  // itself to open the node.
  connect(gdNavBar, &widgets::TreeList::CellClick, this, [this] { gdNavBarClick(true); });
  connect(TreeGC, &widgets::TreeList::CellClick, this, [this] { TreeGCClick(true); });
  // Covers focus moved without a click, such as by keyboard. When a click also moves the focus
  // both handlers run, and the second returns early in TreeGCClick once the sheets hold the key.
  // handlingSelection_ mutes this one while SetCurHTGUID fills the tree.
  connect(TreeGC, &widgets::TreeList::FocusedNodeChanged, this, [this] {
    if (!handlingSelection_) TreeGCClick(true);
  });
  TreeGC->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeGC, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The same condition as extra in SetNavKind, so the menu is offered exactly where the add,
    // edit and delete commands are enabled. Keep the two in step.
    if ((NavKind == 3 || NavKind == 4) && NavLevel() >= 2) {
      UpdateTreeMenu();
      pmTree->popup(TreeGC->mapToGlobal(pos));
    }
  });
  connect(btnAddTree, &QPushButton::clicked, this, [this] {
    UpdateTreeMenu();
    pmTree->popup(btnAddTree->mapToGlobal(QPoint(0, btnAddTree->height())));
  });
  connect(btnEditTree, &QPushButton::clicked, this, [this] { EditTreeNode(); });
  connect(btnDelTree, &QPushButton::clicked, this, [this] { DeleteTreeNode(); });
  connect(actImport, &QAction::triggered, this, [this] { ChooseContracts(); });
  connect(BarBtnImportExcel, &QAction::triggered, this, [this] { BarBtnImportExcelClick(); });
  connect(BarBtnImportCJZ, &QAction::triggered, this, [this] { BarBtnImportCJZClick(1); });
  connect(BarBtnImportGCFX, &QAction::triggered, this, [this] { BarBtnImportCJZClick(2); });
  connect(BarBtnAdd, &QAction::triggered, this, [this] { BarBtnAddClick(); });
  connect(BarBtnEdit, &QAction::triggered, this, [this] { BarBtnEditClick(); });
  connect(BarBtnDel, &QAction::triggered, this, [this] { BarBtnDelClick(); });
  connect(actJLGLSetColor, &QAction::triggered, this, [this] {
    if (FmeMeterage1->ActiveSheet()) FmeMeterage1->ActiveSheet()->ShowSheetSettings();
  });
  connect(actStageMaintenance, &QAction::triggered, this, [this] { ShowStageMaintenance(); });
  connect(BtnMultiArrtibView, &QAction::triggered, this, [this] { BtnMultiArrtibViewClick(); });
  // activated is emitted for the user's choice and not for setCurrentIndex, so LoadStageCombo
  // calls StageComboChanged itself when its caller asks for notification.
  connect(cbStage, qOverload<int>(&QComboBox::activated), this, [this](int index) { StageComboChanged(index); });
  connect(btnAddLine, &QPushButton::clicked, this, [this] { InsertOrAppendGCMX(false); });
  connect(btnInsertLine, &QPushButton::clicked, this, [this] { InsertOrAppendGCMX(true); });
  connect(btnDelLine, &QPushButton::clicked, this, [this] { btnDelMeterageBClick(); });
  connect(btnSelMX, &QPushButton::clicked, this, [this] { ShowDetailQuantities(); });
  connect(TreeListGCLList, &widgets::TreeList::FocusedNodeChanged, this, [this](const widgets::TreeNode& node) {
    // With no focused row, or a ParentSID that is null or zero, the button goes off: toLongLong
    // gives 0 for a value it can't convert.
    btnDelLine->setEnabled(node && node.Value(QStringLiteral("ParentSID")).toLongLong() > 0);
  });
  FmeMeterage1->OnItemChanged = [this](int page, const QString& item) { LoadItemDetails(page, item); };
  connect(FmeMeterage1, &TFmeMeterage::SheetError, this, &TfmMeterage::ShowFormulaError);
  for (int page = 0; page < 3; ++page) FmeMeterage1->Sheet(page)->SaveGridLayout();
  WireQuantityDialog();
  try {
    QDir().mkpath(AnnexSubPath(kModule + QLatin1Char('\\')));
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmMeterage.FormCreate"), ::ErrorText(e));
  }
  InitNavBar();
  // An error while reading or applying the stored mode is logged and construction goes on, so the
  // window still opens.
  try {
    SetInputMode(measure::ReadInputMode(), false);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmMeterage.FormCreate"), ::ErrorText(e));
  }
}

// The trees are detached from their queries first, so it no longer matters whether the queries or
// the trees are destroyed earlier.
TfmMeterage::~TfmMeterage() {
  SilenceViews();
  for (widgets::TreeList* tree : {gdNavBar, TreeGC, TreeListGCLList}) tree->SetDataSet(nullptr, QString(), QString(), QString());
}

// The member ErrorText set here hides the free function of the same name inside this class, which
// is why the handlers write ::ErrorText(e).
void TfmMeterage::Report(const QString& routine, const QString& error, int kind) {
  ErrorText = error;
  WriteLog(routine, error);
  ShowMessageBox(routine + QStringLiteral("\n") + error, kind);
}

// The text is captured by value and the timer is bound to this window, so the message is dropped
// if the window is destroyed within the 100 ms.
void TfmMeterage::ShowFormulaError(const QString& text) {
  // Shown once the edit that failed has ended.
  QTimer::singleShot(100, this, [text] { ShowMessageBox(text, 3); });
}

// Gives an empty string both when no node is focused and when the field is empty; callers can't
// tell the two apart.
QString TfmMeterage::NavValue(const char* field) const {
  const widgets::TreeNode node = gdNavBar->FocusedNode();
  return node ? node.Value(QLatin1String(field)).toString() : QString();
}

// Gives -1 without a focused node, so tests such as NavLevel() >= 2 fail without a separate null
// check.
int TfmMeterage::NavLevel() const {
  const widgets::TreeNode node = gdNavBar->FocusedNode();
  return node ? node.Level() : -1;
}

// ---- navigation ----

void TfmMeterage::InitNavBar() {
  // Reopens the list without opening a node; callers follow with RestoreSelection or gdNavBarClick
  // where one is wanted. An empty list hides the panels and disables the toolbars, while
  // ChooseContracts is the place that enables them again.
  try {
    OpenProjectQuery(qryTreeNavBar, QStringLiteral("Select * From MeterageTree Where IsDel=0 And IsShow=1 Order By ProType"));
    const bool rows = !qryTreeNavBar->IsEmpty();
    plClientB->setVisible(rows);
    plTree->setVisible(rows);
    if (!rows) EnableToolbars(false);
    gdNavBar->FullExpand();
  } catch (const std::exception& e) {
    Report(QStringLiteral("计量管理-InitNavBar"), ::ErrorText(e));
  }
}

void TfmMeterage::EnableToolbars(bool enabled) {
  // The categories of the groups 表格操作 to 自定义 3 (tags 2 to 7): the bill imports keep their state.
  for (int tag = 2; tag <= 7; ++tag) BarManager1->SetCategoryEnabled(tag, enabled);
}

// Picks the remembered node, else the first with ProType 2, else whatever the tree has focused. As
// gdNavBarClick skips the node that is already current, this reloads nothing for that node unless
// CurHTGUID was cleared before. With no rows it clears the selection and reads the list again.
void TfmMeterage::RestoreSelection() {
  if (qryTreeNavBar->Active() && !qryTreeNavBar->IsEmpty()) {
    QString remembered;
    GetConfig()->LoadActive(QStringLiteral("HTGUID"), QString(), remembered);
    widgets::TreeNode node = remembered.isEmpty() ? widgets::TreeNode() : gdNavBar->FindNodeByKey(remembered);
    if (!node)
      for (const widgets::TreeNode& n : gdNavBar->AllNodes())
        if (n.Value(QStringLiteral("ProType")).toInt() == 2) {
          node = n;
          break;
        }
    if (node) gdNavBar->SetFocusedNode(node);
    gdNavBarClick(false);
    return;
  }
  SetNavKind(-1);
  SetCurHTGUID(QString());
  InitNavBar();
  for (int page = 0; page < 3; ++page) FmeMeterage1->Sheet(page)->LoadGridLayout();
}

void TfmMeterage::gdNavBarClick(bool fromUser) {
  const QString routine = QStringLiteral("TfmMeterage.gdNavBarClick");
  try {
    const widgets::TreeNode node = gdNavBar->FocusedNode();
    // Nothing to open: kind, key, stage and shown stages are all cleared, so no later command
    // works on the node that was open before.
    if (!node || qryTreeNavBar->IsEmpty()) {
      SetNavKind(-1);
      SetCurHTGUID(QString());
      SetCurrentStage(QString());
      SetShownStages(QString());
      LoadStageCombo(QString(), false);
      return;
    }
    const QString guid = node.Value(QStringLiteral("GUIDA")).toString();
    // The node is already open. ChooseContracts and message 1125 clear CurHTGUID to get past this
    // test and force a reload.
    if (guid.compare(CurHTGUID, Qt::CaseInsensitive) == 0 && !CurHTGUID.isEmpty()) return;
    bool ok = false;
    const int kind = node.Value(QStringLiteral("ProType")).toString().toInt(&ok);
    // A ProType that is not a number leaves the open node as it was, although the tree's focus has
    // moved.
    if (!ok) return;
    // Such a row acts as a command and is not opened. An empty key from AddExtraProject puts the
    // focus back on the last opened node; otherwise the list is read again and the new node opened
    // by calling this method once more. That call passes false, so the new node is not stored as
    // the remembered one.
    if (kind >= 300) {
      const QString added = measure::AddExtraProject(measure::ReadNavNode(guid));
      if (added.isEmpty()) {
        if (const widgets::TreeNode back = gdNavBar->FindNodeByKey(CurNavNode)) gdNavBar->SetFocusedNode(back);
        return;
      }
      InitNavBar();
      if (const widgets::TreeNode fresh = gdNavBar->FindNodeByKey(added)) gdNavBar->SetFocusedNode(fresh);
      gdNavBarClick(false);
      return;
    }
    // Set after the branch above, so CurNavNode names a node that was really opened and can serve
    // as the place to return to.
    CurNavNode = guid;
    // Runs before SetCurHTGUID fills the tree and the sheets, so quantities written here are in
    // place when they are read.
    if (measure::FillEmptyBudgetQuantities(guid)) ProjectModified = 1;
    // The stage comes first because loading the sheets below can already ask for the current
    // item's detail lines. If DefAttrib names a stage that no longer exists, LoadStageCombo
    // replaces it and the lines are read a second time.
    SetCurrentStage(node.Value(QStringLiteral("DefAttrib")).toString());
    SetNavKind(kind);
    SetCurHTGUID(guid);
    SetShownStages(node.Value(QStringLiteral("ShowAttrib")).toString());
    const QString stage = CurStageGUID;
    LoadStageCombo(CurStageGUID, false);
    // The combo may have made its first stage current: the lines follow it.
    if (CurStageGUID != stage) RefreshDetailList();
    if (fromUser) GetConfig()->SaveActive(QStringLiteral("HTGUID"), QString(), guid);
  } catch (const std::exception& e) {
    Report(routine, ::ErrorText(e));
  }
}

// Reads the level of the focused node, so the focus must be on the node before the call. A kind of
// -1 switches everything here off.
void TfmMeterage::SetNavKind(int kind) {
  NavKind = kind;
  const bool extra = (kind == 3 || kind == 4) && NavLevel() >= 2;
  plOtherTree->setVisible(extra);
  for (QAction* a : {BarBtnAdd, BarBtnEdit, BarBtnDel, BarBtnImportCJZ, BarBtnImportGCFX}) a->setEnabled(extra);
  // Depends on the project row as well as on the node: SetCurProject enables it once a row of Leve
  // 3 is current.
  BarBtnImportExcel->setEnabled(false);
  actStageMaintenance->setEnabled(kind >= 2 && kind <= 4);
}

void TfmMeterage::OpenChildTree() {
  qryChildTree->Close();
  qryChildTree->SetSQL(QStringLiteral("SELECT * FROM MeterageChildTree WHERE IsDEL=0 AND HTGUID=:node ORDER BY DataID"));
  qryChildTree->SetParam(QStringLiteral("node"), CurHTGUID);
  qryChildTree->Open();
  btnEditTree->setEnabled(!qryChildTree->IsEmpty());
  btnDelTree->setEnabled(!qryChildTree->IsEmpty());
}

void TfmMeterage::SetCurHTGUID(const QString& key) {
  // Compares with the old key, so it has to stand before CurHTGUID is assigned; the annexes are
  // filtered again only on a real change.
  if (key != CurHTGUID && qryFJ->Active()) FilterByGUIDDAndNotify(*qryFJ, key, 7);
  GetConfig()->SaveFocused(QStringLiteral("HTGUID"), QString(), key);
  CurHTGUID = key;
  FmeMeterage1->SetSheetsContract(key);
  const QString routine = QStringLiteral("TfmMeterage.SetCurHTGUID");
  QString remembered;
  // Read before the tree opens, since opening it can move the focus. The entry is stored per
  // contract under the tree's object name and holds a GUIDC, while the sheets are addressed by
  // GUIDA.
  GetConfig()->LoadActive(TreeGC->objectName(), key, remembered);
  // Opening the tree focuses a row of its own: that is no choice of the user's.
  handlingSelection_ = true;
  QString error;
  const bool ok = RunInProjectTransaction(routine, [&] {
    OpenChildTree();
    // A contract bill opened for the first time has no project rows: they are copied from the
    // contract and the tree is reopened to show them. Both happen in one transaction, so a failed
    // copy leaves no partial tree behind. Other kinds may stay empty.
    if (NavKind == 2 && qryChildTree->IsEmpty() && !key.isEmpty() && measure::CopyContractBill(key)) {
      ProjectModified = 1;
      OpenChildTree();
    }
  }, error);
  // The tree may show rows that the rollback has taken back, so the tree and the sheets are read
  // again before the error is reported.
  if (!ok) {
    FmeMeterage1->ReloadSheets(false);
    OpenChildTree();
    Report(routine, error, 1);
  }
  TreeGC->FullExpand();
  widgets::TreeNode node;
  if (!remembered.isEmpty())
    for (const widgets::TreeNode& n : TreeGC->AllNodes())
      if (n.Value(QStringLiteral("GUIDC")).toString() == remembered) node = n;
  if (!node && TreeGC->Count() > 0) node = TreeGC->TopNode(0);
  if (node) TreeGC->SetFocusedNode(node);
  handlingSelection_ = false;
  // The focus change above was muted by handlingSelection_, so the project is opened by this
  // explicit call, with false to leave the remembered row alone.
  TreeGCClick(false);
}

void TfmMeterage::TreeGCClick(bool fromUser) {
  const widgets::TreeNode node = TreeGC->FocusedNode();
  if (!node || qryChildTree->IsEmpty()) {
    SetCurProject(QString());
    return;
  }
  const QString key = node.Value(QStringLiteral("GUIDA")).toString();
  // Both the window and the sheets must hold the key; if either differs, the sheets are set again.
  if (key == CurGCGUID && FmeMeterage1->GCGUID == key) return;
  SetCurProject(key);
  if (fromUser) GetConfig()->SaveActive(TreeGC->objectName(), CurHTGUID, node.Value(QStringLiteral("GUIDC")).toString());
}

void TfmMeterage::SetCurProject(const QString& key) {
  const widgets::TreeNode node = TreeGC->FocusedNode();
  // An empty key means no project, and the level becomes 0 even if the tree still has a focused
  // row.
  TreeNodeLeve = node && !key.isEmpty() ? node.Value(QStringLiteral("Leve")).toInt() : 0;
  const bool bill = (NavKind == 3 || NavKind == 4) && TreeNodeLeve == 3;
  BarBtnImportExcel->setEnabled(bill);
  FmeMeterage1->SetSheetsBillImport(bill);
  CurGCGUID = key;
  FmeMeterage1->SetSheetsProject(key);
  // Asked after SetSheetsProject, because the active sheet's rows belong to the project just set.
  const bool rows = FmeMeterage1->ActiveSheet() && !FmeMeterage1->ActiveSheet()->qryList.IsEmpty();
  for (QAction* a : {btnSelGCL, actFromCJZ, actFromGCFX, actFromExcel}) a->setEnabled(rows);
}

void TfmMeterage::ChooseContracts() {
  // Kept before the dialog, as the navigation list can be read again while contracts are chosen
  // and its focus may then be elsewhere.
  const QString focused = CurNavNode;
  if (!ChooseModuleContracts(7)) return;
  ProjectModified = 1;
  if (!qryTreeNavBar->IsEmpty()) {
    plClientB->show();
    plTree->show();
    EnableToolbars(true);
    widgets::TreeNode node = gdNavBar->FindNodeByKey(focused);
    if (!node)
      for (const widgets::TreeNode& n : gdNavBar->AllNodes())
        if (n.Value(QStringLiteral("ProType")).toInt() == 2) {
          node = n;
          break;
        }
    if (node) gdNavBar->SetFocusedNode(node);
    // Without this gdNavBarClick would take the same node for already open and skip it. If node A
    // was open and is focused again, its changed contents are loaded only because the key is
    // empty.
    CurHTGUID.clear();
  }
  gdNavBarClick(false);
  if (qryTreeNavBar->IsEmpty()) {
    plClientB->hide();
    plTree->hide();
    EnableToolbars(false);
  }
}

// ---- stages ----

QString TfmMeterage::StageName(const QString& stage) const {
  // StageGUIDs and the combo's items run in parallel: the same index means the same stage. A stage
  // not in the list gives an empty name.
  const int i = StageGUIDs.indexOf(stage);
  return i < 0 ? QString() : cbStage->itemText(i);
}

// Fills the combo for CurHTGUID, so that key must be set first. With notify false nothing is
// written to MeterageTree, even when the stage changes here.
void TfmMeterage::LoadStageCombo(const QString& stage, bool notify) {
  cbStage->blockSignals(true);
  cbStage->clear();
  StageGUIDs.clear();
  db::Query stages(&dmData().ConJS);
  stages.SetSQL(QStringLiteral("SELECT GUIDA,Name FROM MeterageAttr Where Isdel=0 And HTGUID=:node ORDER BY SID"));
  stages.SetParam(QStringLiteral("node"), CurHTGUID);
  stages.Open();
  for (stages.First(); !stages.Eof(); stages.Next()) {
    cbStage->addItem(stages.FieldByName(QStringLiteral("Name")).AsString());
    StageGUIDs << stages.FieldByName(QStringLiteral("GUIDA")).AsString();
  }
  // An empty or deleted stage falls back to the first by SID: with stages A and B, a stored C
  // becomes A. Without any stage the current one is emptied, the index becomes -1 and the combo is
  // disabled.
  if ((stage.isEmpty() || !StageGUIDs.contains(stage)) && !StageGUIDs.isEmpty()) SetCurrentStage(StageGUIDs.first());
  if (StageGUIDs.isEmpty()) SetCurrentStage(QString());
  cbStage->setCurrentIndex(StageGUIDs.indexOf(CurStageGUID));
  cbStage->blockSignals(false);
  if (notify) StageComboChanged(cbStage->currentIndex());
}

// Change the stage through here rather than by assigning CurStageGUID: the combo's state and the
// copy in the range dialog have to follow it. The combo is usable only in the detail-sum mode and
// with a stage present.
void TfmMeterage::SetCurrentStage(const QString& stage) {
  CurStageGUID = stage;
  cbStage->setEnabled(!stage.isEmpty() && inputMode_ == measure::kDetailSum);
  GetMeterageAttributeRangeForm()->CurrentStage = stage;
}

void TfmMeterage::StageComboChanged(int index) {
  // value gives an empty string for -1 or an index past the end, which leads into the branch that
  // clears the stage.
  const QString stage = StageGUIDs.value(index);
  const db::Params node{{QStringLiteral("n"), CurHTGUID}, {QStringLiteral("s"), stage}};
  try {
    if (stage.isEmpty()) {
      SetCurrentStage(QString());
      SetShownStages(QString());
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageTree SET DefAttrib='',ShowAttrib='' WHERE GUIDA=:n"), node);
      GetMeterageMXGCLForm()->ResetView(true);
    } else if (stage != CurStageGUID) {
      SetCurrentStage(stage);
      SetShownStages(stage);
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageTree SET DefAttrib=:s,ShowAttrib=:s WHERE GUIDA=:n"), node);
      FmeMeterage1->ShowPage(FmeMeterage1->pcSheets->ActivePageIndex());
    }
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterage.cbStageChange"), ::ErrorText(e));
  }
  RefreshDetailList();
}

QStringList TfmMeterage::ShowStageMaintenance() {
  TfmMeterageSetAttribute* dialog = GetMeterageSetAttributeForm();
  bool deleted = false;
  // If the dialog is not accepted, nothing is reloaded; the caller still gets the dialog's stage
  // list.
  if (dialog->Execute(CurHTGUID, CurGCGUID, deleted) != QDialog::Accepted) return dialog->Stages;
  RefreshAnnexes();
  try {
    // The current stage may have been deleted in the dialog, in which case this moves on to the
    // first one left. It comes before the sheets are set again, so they work with a valid stage.
    LoadStageCombo(CurStageGUID, false);
    if (dialog->Stages.isEmpty()) SetShownStages(QString());
    FmeMeterage1->SetSheetsContract(CurHTGUID);
    if (deleted || dialog->Stages.isEmpty()) FmeMeterage1->TJGCL(1);
    FmeMeterage1->SetSheetsProject(CurGCGUID);
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterage.ShowStageMaintenance"), ::ErrorText(e));
  }
  RefreshDetailList();
  return dialog->Stages;
}

void TfmMeterage::BtnMultiArrtibViewClick() {
  TfmMeterageAttributeRange* dialog = GetMeterageAttributeRangeForm();
  if (dialog->Execute(CurHTGUID, CurStageGUID, ShownStages.join(QLatin1Char(','))) != QDialog::Accepted) return;
  QStringList keys;
  // Entries have the form GUIDA=Name. Taking the part before the first "=" stays right when the
  // name itself contains one: "K1=a=b" gives K1.
  for (const QString& line : dialog->SelectedStages) keys << line.section(QLatin1Char('='), 0, 0);
  const QString shown = keys.join(QLatin1Char(','));
  // A plain text comparison with the stored field, so the same stages in another order count as a
  // change.
  if (shown == NavValue("ShowAttrib")) return;
  try {
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageTree SET ShowAttrib=:s WHERE GUIDA=:n"),
                     {{QStringLiteral("s"), shown}, {QStringLiteral("n"), CurHTGUID}});
    DebugOutput(QStringLiteral("显示阶段属性:\n") + shown);
    // Follows the UPDATE, so a failed write leaves the window showing what the project still
    // holds.
    SetShownStages(shown);
    FmeMeterage1->TJGCL(1);
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterage.BtnMultiArrtibViewClick"), ::ErrorText(e));
  }
}

void TfmMeterage::SetShownStages(const QString& text) {
  for (QPushButton* b : {btnAddLine, btnInsertLine, btnDelLine}) b->setEnabled(false);
  // Skipping empty parts turns an empty text into an empty list, not a list with one empty key;
  // "A,,B" gives two stages.
  ShownStages = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// ---- base hooks ----

void TfmMeterage::ModuleOpened() {
  TfmBaseClassC::ModuleOpened();
  try {
    OpenProjectQuery(qryFJ, QStringLiteral("Select * from ContractFjList Where IsDel=0 And Source=7"));
    // RefreshAnnexes can call this method again, so the annex form is embedded and the splitter
    // set only while there is none.
    if (!annexForm_) {
      annexForm_ = EmbedAnnexForm(qryFJ, PnFile, objectName(), CurHTGUID, kModule, QStringLiteral("7"));
      // Docked folded: the splitter opens it.
      if (auto* split = findChild<QSplitter*>(QStringLiteral("spClient"))) {
        const QList<int> sizes = split->sizes();
        int total = 0;
        for (int size : sizes) total += size;
        // The third pane gets no width. A total of 1000 gives 172, 828 and 0; a total of 500 gives
        // 172, 600 and 0, which the splitter scales down to the room it has.
        split->setSizes({172, std::max(total - 172, 600), 0});
      }
    }
    // The query holds the annexes of all contracts for this source; the filter narrows it to the
    // open one.
    if (!CurHTGUID.isEmpty()) FilterByGUIDDAndNotify(*qryFJ, CurHTGUID, 7);
    AnnexMaxAutoID = ContractAnnexCounter();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmMeterage.ModuleOpened"), ::ErrorText(e));
  }
}

void TfmMeterage::RefreshAnnexes() {
  // When the query is not open there is nothing to refresh, and ModuleOpened opens and filters it.
  if (qryFJ->Active())
    qryFJ->Refresh();
  else
    ModuleOpened();
}

void TfmMeterage::CollectDataLists() { AddDataList(qryGCLList, QStringLiteral("MeterageB")); }

void TfmMeterage::showEvent(QShowEvent* event) {
  TfmBaseClassC::showEvent(event);
  // A tab page shows its window again each time it is chosen: the layout and the selection are
  // set up once.
  if (shownBefore_) return;
  // Set before the work, so a show event raised during it returns at once.
  shownBefore_ = true;
  for (int page = 0; page < 3; ++page) FmeMeterage1->Sheet(page)->LoadGridLayout();
  RestoreSelection();
}

void TfmMeterage::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  try {
    switch (event.MsgType) {
      case 1125:
        // Both keys are cleared so that the early returns in gdNavBarClick and TreeGCClick don't
        // keep the old contents when the same node is selected again.
        CurHTGUID.clear();
        CurGCGUID.clear();
        InitNavBar();
        RestoreSelection();
        break;
      case 1132: RestoreSelection(); break;
      case 1133: InitNavBar(); break;
      case 1141:
        FmeMeterage1->ReloadSheets(false);
        RefreshDetailList();
        break;
      case 1147: {
        QString error;
        // The sheets are reloaded only after a successful transaction; after a rollback their data
        // has not changed.
        if (RunInProjectTransaction(QStringLiteral("TfmMeterage.MsgHandleEvent"),
                                    [&] { measure::RefreshClearedQuantities(event.MsgValue); }, error))
          FmeMeterage1->ReloadSheets(false);
        break;
      }
      case 2081:
        if (qryFJ->Active() && !CurHTGUID.isEmpty()) FilterByGUIDDAndNotify(*qryFJ, CurHTGUID, 7);
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmMeterage.MsgHandleEvent"), ::ErrorText(e));
  }
}

sys::LResult TfmMeterage::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // Returning 0 ends a message here; the others go on to the base class.
  switch (message) {
    case WM_CMD_SetJieD: ShowStageMaintenance(); return 0;
    case WM_CONTRACTSCHOSEN_JLGL: InitNavBar(); return 0;
    // Texts reach the window by value (ShowFormulaError), never as a pointer in a message.
    case WM_WORKERFEEDBACK: return 0;
    default: return TfmBaseClassC::WndProc(message, wParam, lParam);
  }
}

void RegisterMeterageForms() {
  // The constructor enters the new window in gMeterage, so GetMeterageForm returns the one made
  // through this registry and doesn't create a second.
  RegisterModuleFormClass(QStringLiteral("TfmMeterage"), [](QWidget* owner) { return new TfmMeterage(owner); });
}
