/*
 * Builds the progress payment window, ties its grids to the datasets held by TProgreSheets, and
 * routes notifications and module commands to the parts that do the work. The constructor creates
 * the data objects first, then the ribbon, navigation and pages, and connects them last. The first
 * LoadData fills the navigation tree and applies the stored grid settings; later calls stop after
 * the base class. Messages reach the window by two paths: DoMsgInfo rereads what another part
 * changed, and WndProc hands commands to ModuleCommand, which turns figure changes away when the
 * period is closed.
 */
#include "app/progress/uProgreFeeSummaryView.h"
#include "app/progress/uProgressPayment.h"

#include "app/progress/uProgreGridColumns.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/shell/uFieldMemo.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractItemView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>

namespace {

const QString kFormName = QStringLiteral("TfmProgressPayment");

}  // namespace

TfmProgressPayment::TfmProgressPayment(QWidget* parent) : TfmBaseClassB(parent) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("进度支付"));
  ModuleName = FolderText;
  // calc_ is built on *sheets_, so the sheets must exist first. The member order in the class also
  // destroys calc_ before sheets_.
  sheets_ = std::make_unique<progress::TProgreSheets>(*this);
  calc_ = std::make_unique<progress::TProgreSheetCalc>(*sheets_);
  BuildRibbon();
  BuildSheetViewCommand();
  BuildNavigation(plBaseLeft);
  plBaseLeft->show();
  BuildPages(plBaseClient);
  splitterBase->setSizes({200, 900});
  // Wiring comes after the Build calls because it connects to the trees, memos and actions, which
  // are plain pointers with no value until they are created.
  WireSheets();
  WireAdjustPages();
  SaveColumnTemplates();
  GreyDisabledToolButtons(*this);
}

// Members such as sheets_ are destroyed right after this body, but child widgets only later, in
// the QWidget destructor. Without the detaching below, trees, grids and memos would for a while
// point at datasets that are gone.
TfmProgressPayment::~TfmProgressPayment() {
  calcProgress_.reset();
  SilenceViews();
  // The views go before the datasets they show.
  for (widgets::TreeList* tree : findChildren<widgets::TreeList*>()) tree->SetDataSet(nullptr, {}, {}, {});
  for (widgets::GridView* grid : findChildren<widgets::GridView*>()) grid->SetDataSet(nullptr);
  for (TFieldMemo* memo : findChildren<TFieldMemo*>()) memo->SetField(nullptr, {});
}

void TfmProgressPayment::WireSheets() {
  progress::TProgreSheets& s = *sheets_;
  s.NotesSource = [this] { return ReadProjectNotes(); };
  s.ExpandRows = [this](db::Query& sheet, const QString&, const QStringList& keys, bool all) {
    widgets::TreeList* tree = nullptr;
    // The tree is found by the dataset it shows, so the caller needs to know only its query. A
    // query shown by none of these five trees leaves every tree as it is.
    for (widgets::TreeList* t : {gdHTNFBFX, gdHTNCSXM, gdHTNDJCS, gdViewHTNQTXM, gdRGFTCList})
      if (t->DataSet() == &sheet) tree = t;
    if (!tree) return;
    // The flag is up while the code itself opens and closes nodes, which can fire the NodeExpanded
    // and NodeCollapsed handlers connected below. The rollback restores the former value on every
    // way out, the early return included.
    const QScopedValueRollback<bool> restoring(openingNode_, true);
    if (all) {
      tree->FullExpand();
      return;
    }
    // Collapsing first makes the key list decide what is open: rows opened earlier and not in the
    // list do not stay open. A key whose row no longer exists is skipped.
    tree->FullCollapse();
    for (const QString& key : keys)
      if (const widgets::TreeNode node = tree->FindNodeByKey(key)) node.Expand(false);
  };
  // The note of "形象进度编辑" goes into its row as it is typed.
  connect(edtXXJDContent, &TRichNotesMemo::NoteEdited, this, [this] {
    ProjectModified = 1;
    db::Query& row = *sheets_->qryXXJDBJ;
    // With the dataset closed or empty there is no row to take the note, so the text stays in the
    // editor alone.
    if (!row.Active() || row.IsEmpty()) return;
    row.Edit();
    row.FieldByName(QStringLiteral("Content")).SetValue(edtXXJDContent->Note());
    row.Post();
  });
  for (widgets::TreeList* tree : {gdHTNFBFX, gdHTNCSXM, gdHTNDJCS, gdViewHTNQTXM, gdRGFTCList}) {
    connect(tree, &widgets::TreeList::NodeExpanded, this,
            [this, tree](const widgets::TreeNode& node) { RecordExpansion(*tree, node, true); });
    connect(tree, &widgets::TreeList::NodeCollapsed, this,
            [this, tree](const widgets::TreeNode& node) { RecordExpansion(*tree, node, false); });
  }
  WireCommands();
  WireCalculations();
}

// ---- showing and closing -------------------------------------------------------------------------

void TfmProgressPayment::LoadData() {
  TfmBaseClassB::LoadData();
  // The set-up below runs once. shown_ is set as the last step, so Shown() still answers false
  // while InitNavBar works, and a set-up that throws is tried again on the next call.
  if (shown_) return;
  try {
    const QString folder = AnnexSubPath(FolderText + QStringLiteral("\\"));
    if (!folder.isEmpty()) QDir().mkpath(folder);
  } catch (const std::exception& e) {
    // A folder that cannot be made is only logged; the window opens all the same.
    WriteLog(QStringLiteral("TfmProgressPayment.FormShow"), ErrorText(e));
  }
  for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ, barSearch, barShow}) EnableBarCategory(bar, false);
  InitNavBar();
  LoadGridSettings();
  pcDJCSBottom->SetActivePageIndex(0);
  shown_ = true;
}

// The grids whose designed layouts are written as the window's column templates, and how each is
// drawn from them.
void TfmProgressPayment::SaveColumnTemplates() {
  for (widgets::TreeList* tree : {gdHTNFBFX, gdHTNCSXM, gdHTNDJCS, gdViewHTNQTXM, gdHTNGLJHZ, gdHTNFYHZ, cxDBTreeList1,
                                  gdHTW, TreeList_CLTZQF, gdRGFTCList, TreeList_RGFTCQF})
    SaveFieldMoudleJsonTreeList(*tree, kFormName);
  for (widgets::GridView* grid : {gdJDFYHZ, gdCLTCView, gdRGFTCMoney}) SaveFieldMoudleJsonTableView(*grid, kFormName);
}

// Takes in three more grids than SaveColumnTemplates: gdFYHZ, gdFYHZB and gdFYHZC have settings
// loaded here but no template written there. It runs at the first showing and again whenever the
// project changes.
void TfmProgressPayment::LoadGridSettings() {
  for (widgets::TreeList* tree : {gdHTNFBFX, gdHTNCSXM, gdHTNDJCS, gdViewHTNQTXM, gdHTNGLJHZ, gdHTNFYHZ, cxDBTreeList1,
                                  gdHTW, TreeList_CLTZQF, gdRGFTCList, TreeList_RGFTCQF})
    LoadFieldHeaderTreeList(*tree, kFormName, QString(), false);
  for (widgets::GridView* grid : {gdJDFYHZ, gdCLTCView, gdRGFTCMoney, gdFYHZ, gdFYHZB, gdFYHZC})
    LoadFieldHeaderTableView(*grid, kFormName, QString());
}

// ---- saving --------------------------------------------------------------------------------------

void TfmProgressPayment::CollectDataLists() { sheets_->CollectDataLists(); }

void TfmProgressPayment::AfterSaveDataSet(db::DataSet& dataSet) { sheets_->AfterDataSetSaved(dataSet); }

// Reads the editors as they stand, so unsaved typing is included. ContentEdited goes along so that
// the receiver can tell a typed note from a loaded one. TProgreSheets gets this through
// NotesSource and needs no access to the widgets.
progress::TProjectNotes TfmProgressPayment::ReadProjectNotes() const {
  progress::TProjectNotes notes;
  notes.JSUnit = edtJSDW->text();
  notes.JSSHR = edtJSSHR->text();
  notes.SGUnit = edtSGDW->text();
  notes.SGJBR = edtSGJBR->text();
  notes.ZXUnit = edtZXDW->text();
  notes.ZXSHR = edtZXSHR->text();
  notes.JLUnit = edtJLDW->text();
  notes.JLSHR = edtJLSHR->text();
  notes.Content = moGCSMBZ->Note();
  notes.ContentEdited = moGCSMBZ->Edited();
  return notes;
}

// The counterpart of ReadProjectNotes: a field added to one belongs in the other too.
// ContentEdited is not carried back, since the note is loaded here and not typed.
void TfmProgressPayment::ShowProjectNotes(const progress::TProjectNotes& notes) {
  edtJSDW->setText(notes.JSUnit);
  edtJSSHR->setText(notes.JSSHR);
  edtSGDW->setText(notes.SGUnit);
  edtSGJBR->setText(notes.SGJBR);
  edtZXDW->setText(notes.ZXUnit);
  edtZXSHR->setText(notes.ZXSHR);
  edtJLDW->setText(notes.JLUnit);
  edtJLSHR->setText(notes.JLSHR);
  moGCSMBZ->LoadNote(notes.Content);
}

// ---- notifications and module commands -----------------------------------------------------------

void TfmProgressPayment::DoMsgInfo(const TMsgInfoEvent& event) {
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
      InitNavBar();
      LoadGridSettings();
      break;
    case MSG_CONTRACTSCHANGED: InitNavBar(); break;
    // These three messages mean that stored figures were recomputed elsewhere, so the open sheets
    // are read again while the navigation tree stays as it is.
    case MSG_REROUNDED:
    case MSG_MEASURERECALCULATED:
    case MSG_MODULESRECALCULATED: sheets_->ReloadOpenQueries(); break;
    case MSG_ADJUSTFEEREBUILT: sheets_->ReopenFeeSheets(); break;
    default: break;
  }
}

sys::LResult TfmProgressPayment::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  switch (message) {
    case WM_CMD_ExportSS:
    case WM_CMD_ExportSD:
    case WM_CMD_ImportSD:
    case WM_CMD_ImportSS:
    case WM_CMD_SelQZ:
    case WM_CMD_TCList:
    case WM_CMD_RGTCSetFW:
    case WM_CMD_CLTCJZDJ:
    case WM_CMD_CLTCCGDJ:
    case WM_CMD_CLTCSetXS: ModuleCommand(message); return 0;
    case WM_CMD_RGTCSetXS: return 0;
    case WM_CMD_SelGCL:
      // This command does not pass through ModuleCommand and therefore makes the closed-period
      // test itself.
      if (PeriodEditable()) calc_->PickDeclaredQuantity();
      return 0;
    case WM_CONTRACTSCHOSEN_JDZF: InitNavBar(); return 0;
    default: return TfmBaseClassB::WndProc(message, wParam, lParam);
  }
}

void TfmProgressPayment::ModuleCommand(quint32 message) {
  switch (message) {
    // The first argument is 1 to write a file and 0 to read one, the second 1 for approved and 0
    // for declared figures: WM_CMD_ExportSD gives 1, 1 and WM_CMD_ImportSS gives 0, 0. These four
    // return before the period test below is reached.
    case WM_CMD_ExportSS: ExchangeDataFile(1, 0); return;
    case WM_CMD_ExportSD: ExchangeDataFile(1, 1); return;
    case WM_CMD_ImportSD: ExchangeDataFile(0, 1); return;
    case WM_CMD_ImportSS: ExchangeDataFile(0, 0); return;
    default: break;
  }
  // Every other command changes figures and leaves a closed period alone.
  if (!PeriodEditable()) return;
  // False means the adjustment pages do not know the command; only then does the notice appear.
  if (RunAdjustCommand(message)) return;
  ShowMessageBox(kUnderDevelopment, 1);
}

void TfmProgressPayment::SizeFeeSummaryGrids() { progress::FitFeeSummaryView(FeeSummaryView()); }

void TfmProgressPayment::ShowPeriodLoadError(const QString& routine, const std::exception& e) {
  WriteLog(routine, ErrorText(e));
  ShowMessageBox(ErrorMessage(routine, e), 3);
}
