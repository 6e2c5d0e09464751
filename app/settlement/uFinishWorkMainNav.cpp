// Navigation of the settlement window: the tree of the chosen contracts, opening a node (the save of
// the page left behind, then the node's page and its building and loading), the project trees of
// the bill and labour pages with their summary and sheet modes, the sub-page buttons, and the
// general save.
#include "app/calc/uFinishFees.h"
#include "app/calc/uGSListValue.h"
#include "app/contract/uImportYSHT.h"
#include "app/import/uExchangeTasks.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/shell/uConfig.h"
#include "app/shell/uFind.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace settlement;

namespace {

// Gives an empty string instead of failing when the field is missing or there is no current row.
// NavText and the configuration keys built in this file rely on that.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// The fallback also covers a null value. NavKind passes kNoKind for it, while the tree levels use
// the default 0.
int Int(const db::DataSet& d, const char* field, int empty = 0) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : empty;
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// Text that is not a number gives the first page: "3" and " 3 " give 3, an empty string gives 0. A
// negative number passes through unchanged.
int IndexOfText(const QString& text) {
  bool ok = false;
  const int index = text.trimmed().toInt(&ok);
  return ok ? index : 0;
}

// The datasets the general save writes, in its order, with their tables.
struct TSavedSheet {
  // A pointer to member lets one static table serve any window; CollectDataLists binds it to its
  // own instance.
  db::Query* TfmFinishWorkMain::*dataSet;
  const char* table;
};
// Several datasets share a table: qryJSCSXM and qryJSDJCS, the two fee sheets in FinishWork_TCQFB,
// and the four ledger summaries in FinishWork_QTHZ. SaveLeftPage repeats some of these names, so a
// renamed table must be changed in both places.
const TSavedSheet kSavedSheets[] = {
    {&TfmFinishWorkMain::qryJSFBFX, "FinishWork_JSFBFX"},   {&TfmFinishWorkMain::qryJSCSXM, "FinishWork_JSCSXM"},
    {&TfmFinishWorkMain::qryJSDJCS, "FinishWork_JSCSXM"},   {&TfmFinishWorkMain::qryJSQTXM, "FinishWork_JSQTXM"},
    {&TfmFinishWorkMain::qryJSGLJHZ, "FinishWork_JSGLJHZ"}, {&TfmFinishWorkMain::qryJSFYHZ, "FinishWork_JSHYHZ"},
    {&TfmFinishWorkMain::qryRGFTC, "FinishWork_RGFTC"},     {&TfmFinishWorkMain::qryRGFTCQF, "FinishWork_TCQFB"},
    {&TfmFinishWorkMain::qryCLTC, "FinishWork_CLTC"},       {&TfmFinishWorkMain::qryCLTCQF, "FinishWork_TCQFB"},
    {&TfmFinishWorkMain::qryQZHZ, "FinishWork_QTHZ"},       {&TfmFinishWorkMain::qryBGHZ, "FinishWork_QTHZ"},
    {&TfmFinishWorkMain::qryQTHZ, "FinishWork_QTHZ"},       {&TfmFinishWorkMain::qrySPHZ, "FinishWork_QTHZ"},
    {&TfmFinishWorkMain::qryFYMXCK, "FinishWork_FYMX"}};

}  // namespace

QString TfmFinishWorkMain::NavText(const char* field) const { return Text(*qryTreeNavBar, field); }

int TfmFinishWorkMain::NavKind() const { return Int(*qryTreeNavBar, "IsType", kNoKind); }

// ---- the navigation tree -------------------------------------------------------------------------

void TfmFinishWorkMain::LoadNavTree() {
  // The try block also covers opening the node, so an error while a page loads is logged and shown
  // here as a navigation error.
  try {
    OpenSQLData(qryTreeNavBar, QStringLiteral("Select * From FinishWork_Tree Where IsDel>=0 And IsShow=1"), db::Params{},
                true, QString());
    // Without nodes there is no page to show, so the default page appears and the search and view
    // bars are disabled along with those of the pages.
    if (!HasRows(*qryTreeNavBar)) {
      PageControlMain->SetActivePage(TbstDefault);
      for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW, barSearch, barShow})
        EnableBarCategory(bar, false);
      return;
    }
    gdNavBar->FullExpand();
    QString remembered;
    GetConfig()->LoadFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), remembered);
    if (remembered.isEmpty()) {
      // A project opened the first time: its first node.
      qryTreeNavBar->First();
      // Opening it also stores its key, so the next load finds a remembered node.
      ShowCurrentNavNode();
      return;
    }
    // A remembered node that is gone shows nothing and leaves the tree unfocused.
    const widgets::TreeNode node = gdNavBar->FindNodeByKey(remembered);
    // The key must be found both in the tree control and in the dataset, because the focus is set
    // in one and the page is opened from the other.
    if (!node || !qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) {
      gdNavBar->View()->setCurrentIndex(QModelIndex());
      return;
    }
    gdNavBar->SetFocusedNode(node);
    ShowCurrentNavNode();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("竣工结算-初始NAVBAR"), ErrorText(e));
    ShowMessageBox(QStringLiteral("竣工结算-初始NAVBAR\r\n") + ErrorText(e), 3);
  }
}

// The key is stored after the page has opened, so a node whose opening throws is not remembered
// for the next start.
void TfmFinishWorkMain::ShowCurrentNavNode() {
  if (!HasRows(*qryTreeNavBar)) return;
  OpenNavNode(NavKind());
  GetConfig()->SaveFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), NavText("GUIDA"));
}

// A click beside the nodes must not open the current node again, which could save and reload its
// page.
void TfmFinishWorkMain::gdNavBarClick() {
  if (IsMouseOverTreeNode(*gdNavBar)) ShowCurrentNavNode();
}

// Opens the node by its key without storing it, so the node remembered for the next start stays as
// it was.
void TfmFinishWorkMain::MainBarJGJSLinkClick(const QString& guida) {
  if (qryTreeNavBar->Active() && qryTreeNavBar->Locate(QStringLiteral("GUIDA"), guida)) OpenNavNode(NavKind());
}

// The tree cursor is already on the new node here, while LeftKind and the contract keys still
// describe the old one. Returns true when the contract root or the kind of page changes; opening
// the same node again returns false and saves nothing.
bool TfmFinishWorkMain::LeaveNavNode(int kind) {
  // The root node has no page kind of its own and counts as no kind, so moving between the two is
  // not a change of kind.
  const int shownKind = kind == nkRoot ? kNoKind : kind;
  bool left = NavText("GUIDB") != ContractRootKey;
  if (shownKind != CurrentKind) {
    left = true;
    CurrentKind = shownKind;
  }
  if (left) {
    // LeftKind is passed because CurrentKind may already hold the new kind. The keys below are
    // replaced only after this save, so during it they still name the contract being left.
    SaveLeftPage(LeftKind);
    ContractRootKey = NavText("GUIDB");
    RootParentKey.clear();
    ContractKey.clear();
    try {
      // Both keys come from one scalar, joined by a bar. IfNull is needed because a null operand
      // would make the whole joined text null and lose the other key as well.
      const QVariant root = dmData().ConJS.ScalarValue(
          QStringLiteral("Select IfNull(GUIDB, '') || '|' || IfNull(GUIDE, '') From FinishWork_Tree Where GUIDA = :k"),
          {{QStringLiteral("k"), ContractRootKey}});
      // For example, "P1|C7" gives RootParentKey P1 and ContractKey C7. No matching row gives an
      // empty text, and both keys are then empty, as they also are after a failed query.
      const QStringList keys = root.toString().split(QLatin1Char('|'));
      RootParentKey = keys.value(0);
      ContractKey = keys.value(1);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("LeaveNavNode"), ErrorText(e));
    }
  }
  LeftKind = CurrentKind;
  return left;
}

// Where a page has totals, they are calculated before its sheets are written, so the saved rows
// include them. No kind and the root fall through to the default and save nothing.
void TfmFinishWorkMain::SaveLeftPage(int kind) {
  // A Tag above zero on an open dataset is taken as the mark of changed rows.
  const auto dirty = [](const db::Query* d) { return d->Active() && d->Tag() > 0; };
  switch (kind) {
    case nkDescription:
      if (Steps.SaveDescriptionPage) Steps.SaveDescriptionPage();
      break;
    case nkFeeDetails: ZCSaveData(qryFYMXCK, QStringLiteral("FinishWork_FYMX")); break;
    case nkBill:
      if (Steps.SummariseSettlementFees) Steps.SummariseSettlementFees(false);
      ZCArrSaveData({qryJSFBFX, qryJSCSXM, qryJSQTXM, qryJSGLJHZ, qryJSFYHZ},
                    {QStringLiteral("FinishWork_JSFBFX"), QStringLiteral("FinishWork_JSCSXM"),
                     QStringLiteral("FinishWork_JSQTXM"), QStringLiteral("FinishWork_JSGLJHZ"),
                     QStringLiteral("FinishWork_JSHYHZ")},
                    false);
      break;
    case nkLabour:
      // The totals are renewed only if one of the two sheets was changed. The fee rows are
      // calculated first, then the summary step runs.
      if (dirty(qryRGFTC) || dirty(qryRGFTCQF)) {
        if (TGSListValue* vars = GSListValue(); vars && HasRows(*qryRGFTCQF)) vars->CalcFeeRows(SelfData.RGFTC, *qryRGFTCQF);
        if (Steps.SummariseLabourFees) Steps.SummariseLabourFees();
      }
      ZCArrSaveData({qryRGFTC, qryRGFTCQF}, {QStringLiteral("FinishWork_RGFTC"), QStringLiteral("FinishWork_TCQFB")},
                    false);
      break;
    case nkMaterial:
      // One changed sheet is enough to renew the totals of both; the save itself is called in
      // either case.
      if ((dirty(qryCLTC) || dirty(qryCLTCQF)) && Steps.SummariseMaterialFees) Steps.SummariseMaterialFees();
      ZCArrSaveData({qryCLTC, qryCLTCQF}, {QStringLiteral("FinishWork_CLTC"), QStringLiteral("FinishWork_TCQFB")},
                    false);
      break;
    case nkVisas: ZCSaveData(qryQZHZ, QStringLiteral("FinishWork_QTHZ")); break;
    case nkChanges: ZCSaveData(qryBGHZ, QStringLiteral("FinishWork_QTHZ")); break;
    case nkClaims: ZCSaveData(qrySPHZ, QStringLiteral("FinishWork_QTHZ")); break;
    case nkOthers: ZCSaveData(qryQTHZ, QStringLiteral("FinishWork_QTHZ")); break;
    default: break;
  }
}

void TfmFinishWorkMain::OpenNavNode(int kind) {
  // Must come before the page is switched and the sheets are loaded, since it saves what the old
  // page still holds.
  LeaveNavNode(kind);
  // The page bars are disabled first and each case enables its own, so no bar of the previous page
  // stays active.
  for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW}) EnableBarCategory(bar, false);
  cbCLCL->setEnabled(false);
  const QString node = NavText("GUIDA");
  switch (kind) {
    case nkFeeDetails:
      PageControlMain->SetActivePage(tsFYMXCK);
      EnsureFeeDetailRows(node);
      FFind->Register(gdFYMXCK, {QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("GUIDA"));
      break;
    case nkBill: {
      PageControlMain->SetActivePage(tsJSQD);
      EnableBarCategory(barJSQD, true);
      EnableBarCategory(BarImportGCL, true);
      BuildJSQDChildTree();
      gdJSQDTree->FullExpand();
      QString remembered;
      GetConfig()->LoadFocused(QStringLiteral("qryChildTreeA"), node, remembered);
      // Locate is tried only for a remembered key; without one, or when its row is gone, the first
      // row is taken.
      if (HasRows(*qryChildTreeA) && (remembered.isEmpty() || !qryChildTreeA->Locate(QStringLiteral("GUIDA"), remembered)))
        qryChildTreeA->First();
      {
        // Setting the box from the stored option must not run its change handler as if the user
        // had clicked it.
        const QSignalBlocker quiet(cbShowCLQD);
        cbShowCLQD->setChecked(IsSysConfigOn(node, kFormName));
      }
      // The rows are extracted for the contract before the click below shows them. ContractKey was
      // set by LeaveNavNode at the start.
      ExtractBillSheets(ContractKey);
      ChildTreeViewAClick();
      break;
    }
    case nkLabour:
      PageControlMain->SetActivePage(tsRGFTC);
      EnableBarCategory(barRGTC, true);
      cbCLCL->setEnabled(true);
      BuildRGFTCChildTree();
      gdRGFTree->FullExpand();
      // The second argument is false on opening the page; ChildTreeViewBClick passes true when a
      // summary row is chosen.
      ExtractRGFTC(ContractKey, false, QString(), QString());
      ChildTreeViewBClick();
      break;
    case nkMaterial:
      PageControlMain->SetActivePage(tsCLFTC);
      LoadCLTCClassTree();
      cbCLCL->setEnabled(true);
      gdCLFTree->FullExpand();
      // The class click runs only while MaterialPage.page is still -1; with another value the page
      // keeps what it shows.
      if (MaterialPage.page == -1 && Steps.MaterialClassClick) Steps.MaterialClassClick();
      break;
    case nkVisas:
    case nkChanges:
    case nkClaims:
    case nkOthers:
      PageControlMain->SetActivePage(kind == nkVisas     ? tsQZHZ
                                     : kind == nkChanges ? tsBGHZ
                                     : kind == nkClaims  ? tsSPHZ
                                                         : tsQTHZ);
      if (Steps.LoadLedgerSummary) Steps.LoadLedgerSummary(kind);
      EnableBarCategory(barHTW, true);
      break;
    default:
      // The root, no kind and any unlisted kind open the description page.
      PageControlMain->SetActivePage(tsBZSM);
      LoadDescription();
      break;
  }
}

// ---- the project trees ---------------------------------------------------------------------------

void TfmFinishWorkMain::LoadSumMoney(db::Query* sum, db::DataSet& tree, int fyhzKind, widgets::GridView* view) {
  Q_UNUSED(view);
  const int level = Int(tree, "CJZLeve");
  // The empty table name keeps the summary out of saving, and it is not in kSavedSheets either.
  // That matters because the loop below edits its names for display.
  OpenSheet(sum, SumMoneySelect(fyhzKind),
            {{QStringLiteral("nav"), NavText("GUIDA")}, {QStringLiteral("d"), Text(tree, "DataID")}}, QString());
  if (!HasRows(*sum)) return;
  {
    db::ControlsDisabled off(*sum);
    sum->First();
    const int first = Int(*sum, "Level");
    for (; !sum->Eof(); sum->Next()) {
      QString indent;
      // A project indents by the level itself, a single project relative to its first row. With
      // levels 2, 3, 3 the indents are 2, 3, 3 for a project and 0, 1, 1 for a single project.
      MakeIndent(level == tlProject ? Int(*sum, "Level") : Int(*sum, "Level") - first, indent);
      sum->Edit();
      // The name is trimmed before the indent is added, so spaces already in front do not add to
      // it.
      sum->FieldByName(QStringLiteral("Name")).SetAsString(indent + Text(*sum, "Name").trimmed());
      sum->Post();
    }
  }
  // The row is stored per tree entry, under its GUIDC. The search runs after the controls are
  // enabled again and falls back to the first row.
  const QString stored = GetConfig()->ReadValue(sum->Name(), Text(tree, "GUIDC") + QStringLiteral("Focused"));
  if (stored.isEmpty() || !sum->Locate(QStringLiteral("GUIDA"), stored)) sum->First();
}

void TfmFinishWorkMain::ChildTreeViewAClick() {
  db::Query& tree = *qryChildTreeA;
  if (HasRows(tree)) {
    GetConfig()->SaveFocused(QStringLiteral("qryChildTreeA"), NavText("GUIDA"), Text(tree, "GUIDA"));
    switch (Int(tree, "CJZLeve")) {
      case tlProject:
      case tlSingleProject:
        // The fees are totalled before the summary is read, otherwise it would show the amounts
        // from before the last edits.
        if (Steps.SummariseSettlementFees) Steps.SummariseSettlementFees(false);
        SetBillSummaryMode(false);
        LoadSumMoney(qryJSSumMoney, tree, kBillTree, gdJSSumMoneyView);
        break;
      case tlUnitProject: {
        pcJSQD->SetTabsVisible(false);
        // The mode may pick a sheet from BillPage, but the page remembered for this unit project
        // is applied after loading and wins. With nothing remembered, IndexOfText gives the first
        // sheet.
        SetBillSummaryMode(true);
        LoadUnitSheets();
        QString page;
        GetConfig()->LoadFocused(QStringLiteral("pcJSQD"), Text(tree, "GUIDA"), page);
        pcJSQD->SetActivePageIndex(IndexOfText(page));
        if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(false);
        break;
      }
      default: break;
    }
  }
  // Runs even when the tree is empty, so the buttons match the page that is showing.
  SyncSubPageButtons(pcJSQD);
}

void TfmFinishWorkMain::ChildTreeViewBClick() {
  db::Query& tree = *qryChildTreeB;
  if (HasRows(tree)) {
    GetConfig()->SaveFocused(QStringLiteral("qryTreeNavBar"), NavText("GUIDA"), Text(tree, "GUIDA"));
    switch (Int(tree, "CJZLeve")) {
      case tlProject:
      case tlSingleProject:
        // The fee rows still loaded from the previous unit project are calculated first, because
        // the summary step and the summary read after it build on them.
        if (TGSListValue* vars = GSListValue(); vars && HasRows(*qryRGFTCQF)) vars->CalcFeeRows(SelfData.RGFTC, *qryRGFTCQF);
        if (Steps.SummariseLabourFees) Steps.SummariseLabourFees();
        SetLabourSummaryMode(false);
        LoadSumMoney(qryRGFTCSumMoney, tree, kLabourTree, gdRGFTCMoneyView);
        ExtractRGFTC(ContractKey, true, QString(), QString());
        break;
      case tlUnitProject: {
        // Switching to sheets comes first and both sheets are loaded next; the page remembered for
        // this unit project is then activated last.
        SetLabourSummaryMode(true);
        LoadRGFTC();
        LoadRGFTCQF();
        QString page;
        GetConfig()->LoadFocused(QStringLiteral("pcRGFTC"), Text(tree, "GUIDA"), page);
        pcRGFTC->SetActivePageIndex(IndexOfText(page));
        break;
      }
      default: break;
    }
  }
  SyncSubPageButtons(pcRGFTC);
}

// ---- sub-pages and summary modes -----------------------------------------------------------------

QList<QToolButton*> TfmFinishWorkMain::SubPageButtons(widgets::PageControl* pages) const {
  if (pages == pcJSQD) return {btnJSFBFX, btnJSCSXM, btnJSQTXM, btnJSGLJHZ, btnJSFYHZ, btnJSQDHZ, btnJSDJCS};
  if (pages == pcRGFTC) return {btnRGFTCB, btnRGFTCQFB, btnRGFHZ};
  if (pages == pcCLFTC) return {btnCLTCB, btnCLTCQFB, btnCLFHZ};
  // An unknown page control gives an empty list, so the loops over it do nothing.
  return {};
}

void TfmFinishWorkMain::SetButtonPicture(QToolButton* button, bool current) {
  button->setProperty("Picture", current ? 2 : 0);
  button->setChecked(current);
}

void TfmFinishWorkMain::SyncSubPageButtons(widgets::PageControl* pages) {
  const int page = pages->ActivePageIndex();
  // The summary button stands for the summary page, whose index differs from its Tag.
  const int summary = pages == pcJSQD ? 5 : 2;
  for (QToolButton* b : SubPageButtons(pages)) {
    const int tag = b->property("Tag").toInt();
    // On the labour and material pages the summary is page 2 while its button carries Tag 5. With
    // page 2 active, the second half of the test marks that button, which the plain comparison
    // would miss.
    SetButtonPicture(b, tag == page || (tag == 5 && page == summary));
  }
}

void TfmFinishWorkMain::SubPageButtonClick(QToolButton* button) {
  // The owner is found by looking the button up in the lists; one that is in neither of the first
  // two is taken as a material button.
  widgets::PageControl* pages = SubPageButtons(pcJSQD).contains(button)    ? pcJSQD
                                : SubPageButtons(pcRGFTC).contains(button) ? pcRGFTC
                                                                           : pcCLFTC;
  const int page = button->property("Tag").toInt();
  pages->SetActivePageIndex(page);
  for (QToolButton* b : SubPageButtons(pages)) SetButtonPicture(b, b == button);
  // Remembered for the unit project (or class) of the sheet's current row.
  db::Query* rows = pages == pcJSQD ? qryJSFBFX : pages == pcRGFTC ? qryRGFTC : qryCLTC;
  const QString unit = Text(*rows, "GUIDB");
  // The object name is part of the key, and the tree clicks read it back with the literals pcJSQD
  // and pcRGFTC. Renaming a control would lose its remembered page. Without a current row there is
  // no unit to store it for.
  if (!unit.isEmpty()) GetConfig()->SaveFocused(pages->objectName(), unit, QString::number(page));
}

namespace {

// The sheet buttons shown and the summary button hidden, or the other way round.
void ShowSheetButtons(const QList<QToolButton*>& sheets, QToolButton* summary, bool showSheets) {
  for (QToolButton* b : sheets) b->setVisible(showSheets);
  summary->setVisible(!showSheets);
}

}  // namespace

void TfmFinishWorkMain::SetBillSummaryMode(bool showSheets) {
  ShowSheetButtons({btnJSFBFX, btnJSCSXM, btnJSQTXM, btnJSGLJHZ, btnJSFYHZ, btnJSDJCS}, btnJSQDHZ, showSheets);
  if (showSheets) {
    // The page moves only when coming from the summary (5) or when none was shown yet (-1). From
    // the summary with sheet 3 noted it returns to 3, with none noted it goes to 0; if sheet 2 is
    // showing, it stays.
    if (BillPage.page == -1 || BillPage.page == 5) pcJSQD->SetActivePageIndex(BillPage.sheet == -1 ? 0 : BillPage.sheet);
  } else {
    SetButtonPicture(btnJSQDHZ, true);
    pcJSQD->SetActivePageIndex(5);
  }
}

void TfmFinishWorkMain::SetLabourSummaryMode(bool showSheets) {
  ShowSheetButtons({btnRGFTCB, btnRGFTCQFB}, btnRGFHZ, showSheets);
  if (showSheets) {
    // The same rule as for the bill, but the labour summary is page 2, so 2 is the value that
    // means coming from the summary.
    if (LabourPage.page == -1 || LabourPage.page == 2)
      pcRGFTC->SetActivePageIndex(LabourPage.sheet == -1 ? 0 : LabourPage.sheet);
  } else {
    SetButtonPicture(btnRGFHZ, true);
    pcRGFTC->SetActivePageIndex(2);
  }
}

void TfmFinishWorkMain::SetMaterialSummaryMode(bool showSheets) {
  ShowSheetButtons({btnCLTCB, btnCLTCQFB}, btnCLFHZ, showSheets);
  if (showSheets) {
    // Leaving the summary brings back the material sheet last noted, or the first one; a sheet
    // already showing is not changed.
    if (MaterialPage.page == -1 || MaterialPage.page == 2)
      pcCLFTC->SetActivePageIndex(MaterialPage.sheet == -1 ? 0 : MaterialPage.sheet);
  } else {
    SetButtonPicture(btnCLFHZ, true);
    pcCLFTC->SetActivePageIndex(2);
  }
}

void TfmFinishWorkMain::EnableBarCategory(QToolBar* bar, bool enabled) {
  BarManager1->SetCategoryEnabled(widgets::BarManager::BarTag(bar), enabled);
  // The commands of the pages share one row: only the group of the page shown takes room.
  if (bar == barJSQD || bar == barHTW || bar == barRGTC || bar == barCLTC) RibbonTool->SetGroupVisible(bar, enabled);
}

// ---- commands ------------------------------------------------------------------------------------

void TfmFinishWorkMain::dxBarLargeButton1Click() {
  // The key is noted before the chooser opens, because the tree may be read again meanwhile and
  // its cursor moved.
  const QString remembered = NavText("GUIDA");
  gdNavBar->setUpdatesEnabled(false);
  bool chosen = false;
  {
    // Limited to this block so that the tree's controls are live again before a node is located or
    // opened.
    db::ControlsDisabled frozen(*qryTreeNavBar);
    // On OK the chooser has the window read its tree again (2085).
    chosen = ChooseModuleContracts(9);
  }
  if (chosen) {
    ProjectModified = 1;
    // If the earlier node still exists, the cursor returns to it and its page is not opened again.
    // Otherwise the first node is opened, or the default page is shown when no contract is left.
    if (remembered.isEmpty() || !qryTreeNavBar->Active() || !qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) {
      if (!HasRows(*qryTreeNavBar)) {
        PageControlMain->SetActivePage(TbstDefault);
        for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW, barSearch, barShow})
          EnableBarCategory(bar, false);
      } else {
        qryTreeNavBar->First();
        ShowCurrentNavNode();
      }
    }
  }
  gdNavBar->setUpdatesEnabled(true);
  gdNavBar->FullExpand();
}

void TfmFinishWorkMain::dxBarButton28Click() { ShowExchangeTaskList(); }


void TfmFinishWorkMain::Button3Click() {
  db::Query& d = *qryJSFBFX;
  // Prints the time before filtering, after the filtered set is positioned, and after the whole
  // pass, so the two parts can be compared.
  DebugOutput(NowText());
  if (!d.Active()) return;
  d.SetFilter(QStringLiteral(" ProID=1"));
  d.SetFiltered(true);
  d.First();
  DebugOutput(NowText());
  for (; !d.Eof(); d.Next())
    for (int i = 0; i < d.FieldCount(); ++i) d.Fields(i).AsString();
  d.SetFiltered(false);
  d.SetFilter(QString());
  DebugOutput(NowText());
}

// ---- the general save ----------------------------------------------------------------------------

void TfmFinishWorkMain::CollectDataLists() {
  // The description page is saved and the sheet focus noted before the datasets are handed over
  // for saving.
  if (Steps.SaveDescriptionPage) Steps.SaveDescriptionPage();
  RememberSheetFocus();
  // The datasets are added in the order of kSavedSheets, so changing that array changes the order
  // of the save.
  for (const TSavedSheet& sheet : kSavedSheets) AddDataList(this->*sheet.dataSet, QLatin1String(sheet.table));
}

void TfmFinishWorkMain::AfterSaveDataSet(db::DataSet& dataSet) {
  // Matching is by component name, so a renamed query would silently lose its step. The ledger
  // summaries and the fee details are not listed and have none.
  static const QStringList withStep{"qryJSFBFX", "qryJSCSXM", "qryJSDJCS",  "qryJSQTXM", "qryJSGLJHZ",
                                    "qryJSFYHZ", "qryRGFTC",  "qryRGFTCQF", "qryCLTC",   "qryCLTCQF"};
  if (Steps.AfterSaveSheet && withStep.contains(dataSet.Name())) Steps.AfterSaveSheet(dataSet.Name());
}
