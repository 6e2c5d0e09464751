// Navigation of the settlement's data-sheet view: the navigation tree, opening a row (its window
// context and page), the three page trees with their first filling by the settlement builders, the
// tree clicks that choose a page code, the contract choice and the two seeds of the adjustments.
#include "app/contract/uImportYSHT.h"
#include "app/progress/frames/uFrameWindowParts.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uChildTreeNameWidth.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFormRedraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QScopeGuard>

using namespace settlement;

namespace {

// Part of the key under which the state of cbShowCLQD is looked up, so another spelling would no
// longer find the saved settings.
const QString kWindowName = QStringLiteral("TfmFinishWorkMainA");

// A missing field, a closed query and an empty one all give an empty string, so callers need no
// test of their own.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// The fallback also stands in for a null value. NavigateToNavRow passes -1, which keeps a row
// without IsType apart from one that stores 0.
int Int(const db::DataSet& d, const char* field, int empty = 0) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : empty;
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// A first filling that fails is rolled back and said nowhere but the log: the tree stays empty.
void BuildSilently(const char* routine, const std::function<void()>& work) {
  // The caller gets no sign of a failure, so the tree loaders reread their query and test it for
  // rows afterwards.
  try {
    work();
  } catch (const std::exception& e) {
    WriteLog(QLatin1String(routine), ErrorText(e));
  }
}

}  // namespace

// Reads the current navigation row: GUIDA is its own key, GUIDB the key handed on to find the root
// row, and GUIDE the contract. The result changes whenever the cursor moves, so take a copy before
// anything that may move it.
QString TfmFinishWorkMainA::NavText(const char* field) const { return Text(*qryTreeNavBar, field); }

// ---- the navigation tree -------------------------------------------------------------------------

void TfmFinishWorkMainA::InitNavBar() {
  try {
    OpenSQLData(qryTreeNavBar, QStringLiteral("Select * From FinishWork_Tree Where IsDel>=0 And IsShow=1"), db::Params{},
                true, QString());
    if (!HasRows(*qryTreeNavBar)) return;
    gdNavBar->FullExpand();
    FitNavigationWidth(*gdNavBar, *plBaseLeft);
    QString remembered;
    GetConfig()->LoadFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), remembered);
    // Nothing remembered, or a row that is no longer shown, leads to the first row. Locate moves
    // the query's cursor; the node is focused separately below.
    if (remembered.isEmpty() || !qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) qryTreeNavBar->First();
    if (const widgets::TreeNode node = gdNavBar->FindNodeByKey(NavText("GUIDA"))) gdNavBar->SetFocusedNode(node);
    // The page is opened by a direct call here, so the start does not depend on the focus change
    // raising a click.
    NavigateToNavRow();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("竣工结算-初始NAVBAR"), ErrorText(e));
    ShowMessageBox(QStringLiteral("竣工结算-初始NAVBAR\r\n") + ErrorText(e), 3);
  }
}

void TfmFinishWorkMainA::NavigateToNavRow() {
  if (!HasRows(*qryTreeNavBar)) return;
  // The key is taken before the page opens, so what is saved is the row that was opened, wherever
  // the cursor stands afterwards.
  const QString row = NavText("GUIDA");
  OpenNavPage(Int(*qryTreeNavBar, "IsType", -1));
  // Saved last: if opening the page throws, the row is not remembered and the next start does not
  // go straight back to it.
  GetConfig()->SaveFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), row);
}

void TfmFinishWorkMainA::SetNavContext(int kind) {
  SetFinNavContext(SelfData, NavText("GUIDB"), kind, [](const QString& rootKey) {
    // Three columns are fetched as one scalar joined by '|'. IfNull is needed because joining a
    // null in SQL makes the whole text null. A row with no GUIDB gives "a||c", which splits into
    // "a", "" and "c". The keys themselves must not contain '|'.
    const QStringList keys = dmData()
                                 .ConJS
                                 .ScalarValue(QStringLiteral("Select IfNull(GUIDA, '') || '|' || IfNull(GUIDB, '') || '|' || "
                                                             "IfNull(GUIDE, '') From FinishWork_Tree Where GUIDA = :k"),
                                              {{QStringLiteral("k"), rootKey}})
                                 .toString()
                                 .split(QLatin1Char('|'));
    // value() gives an empty string for an index that isn't there, so a root row that is not found
    // ends as three empty keys, not as an out-of-range access.
    return TFinRootRow{keys.value(0), keys.value(1), keys.value(2)};
  });
}

void TfmFinishWorkMainA::OpenNavPage(int kind) {
  // Must come first: the pages below are shown with SelfData, the summaries copy it, and the first
  // filling of the material classes takes its contract from it.
  SetNavContext(kind);
  // The five bars start disabled and a page turns on its own, so none stays on from the page
  // before. The material case enables none here, since tvCLClassClick decides that by class.
  for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW}) SetBarEnabled(bar, false);
  switch (kind) {
    case nkRoot:
    case nkDescription:
    case nkFeeDetails: ShowTab(NavPageCode(kind), SelfData); break;
    case nkBill:
      SetBarEnabled(barJSQD, true);
      SetBarEnabled(BarImportGCL, true);
      LoadBillTree();
      gdJSQDTree->FullExpand();
      // ChildTreeViewAClick saves under the row's GUIDB, so the remembered row is found only as
      // long as that equals the navigation row's GUIDA used here.
      FocusRemembered(gdJSQDTree, qryChildTreeA, QStringLiteral("qryChildTreeA"), NavText("GUIDA"), "GUIDC");
      cbShowCLQD->setChecked(IsSysConfigOn(NavText("GUIDA"), kWindowName));
      // LoadBillTree opens no page itself, while the labour and material loaders end with their
      // own click. Hence the call here and none in the next two cases.
      if (HasRows(*qryChildTreeA)) ChildTreeViewAClick();
      break;
    case nkLabour:
      SetBarEnabled(barRGTC, true);
      LoadLabourTree();
      gdRGFTree->FullExpand();
      break;
    case nkMaterial:
      LoadMaterialClassTree();
      gdCLFTree->FullExpand();
      break;
    case nkVisas:
    case nkChanges:
    case nkClaims:
    case nkOthers: {
      TSelfData& context = kind == nkVisas     ? JGJSSelfData.QZHZ
                           : kind == nkChanges ? JGJSSelfData.BGHZ
                           : kind == nkClaims  ? JGJSSelfData.SPHZ
                                               : JGJSSelfData.QTHZ;
      // The whole context is overwritten first, so the two fields set below must come after this
      // copy or they would be lost.
      context = SelfData;
      // The summary's rows hang under its own navigation row, as the settlement window, the
      // recalculation and the reports keep them; the fee-detail lines stay the root's.
      context.NavBarTreeGUIDA = NavText("GUIDA");
      // For nkOthers IsType stays as copied from SelfData.
      if (kind != nkOthers) context.IsType = LedgerKindOfNav(kind);
      ShowTab(NavPageCode(kind), context);
      SetBarEnabled(barHTW, true);
      break;
    }
    default: break;
  }
}

void TfmFinishWorkMainA::FocusRemembered(widgets::TreeList* tree, db::Query* query, const QString& control,
                                         const QString& key, const char* nodeKeyField) {
  if (!HasRows(*query)) return;
  QString remembered;
  GetConfig()->LoadFocused(control, key, remembered);
  if (remembered.isEmpty() || !query->Locate(QStringLiteral("GUIDA"), remembered)) query->First();
  // The node is found by a different column than the row: the bill and labour trees are keyed by
  // GUIDC, the material tree by GUIDA. A wrong nodeKeyField finds no node and leaves the tree's
  // focus where it was.
  const QString nodeKey = Text(*query, nodeKeyField);
  if (const widgets::TreeNode node = tree->FindNodeByKey(nodeKey)) tree->SetFocusedNode(node);
}

// ---- page trees ------------------------------------------------------------------------------------

void TfmFinishWorkMainA::LoadBillTree() {
  const QString node = NavText("GUIDA");
  const db::Params params{{QStringLiteral("n"), node}};
  OpenSQLData(qryChildTreeA, ChildTreeSelect(kBillTree), params, true, QString());
  // An empty page tree is taken as never filled, so it is built once and read again. If the build
  // fails the query stays empty, and the next opening tries again.
  if (!HasRows(*qryChildTreeA)) {
    BuildSilently("TfmFinishWorkMainA.LoadBillTree", [&] { BuildChildTree(node, kBillTree); });
    RefreshQuery(qryChildTreeA);
  }
  BillNameWidth = FitChildTreeNameColumn(*gdJSQDTree);
  if (!HasRows(*qryChildTreeA)) return;
  // The contract-wide sheets of the units, made once by the settlement builders.
  const QString contract = NavText("GUIDE");
  BuildSilently("TfmFinishWorkMainA.LoadBillTree", [&] {
    // The four sheets share one transaction, so a failure in the third also takes back the first
    // two. The catch lies outside it, so the transaction sees the exception before it is logged.
    progress::InProjectTransaction([&] {
      ExtractJSFBFX(contract);
      ExtractJSCSXM(contract);
      ExtractJSGLJHZ(contract);
      ExtractJSHYHZ(contract);
    });
  });
}

void TfmFinishWorkMainA::LoadLabourTree() {
  LockFormRedraw(this);
  // Unlocks on every way out, including the early return for an empty tree and an exception from
  // the query. A lock left behind would keep the window from repainting.
  const auto resume = qScopeGuard([this] { UnlockFormRedraw(this); });
  const QString node = NavText("GUIDA");
  OpenSQLData(qryChildTreeB, ChildTreeSelect(kLabourTree), {{QStringLiteral("n"), node}}, true, QString());
  if (!HasRows(*qryChildTreeB)) {
    BuildSilently("TfmFinishWorkMainA.LoadLabourTree", [&] { BuildChildTree(node, kLabourTree); });
    RefreshQuery(qryChildTreeB);
  }
  LabourNameWidth = FitChildTreeNameColumn(*gdRGFTree);
  if (!HasRows(*qryChildTreeB)) return;
  // Remembered under "qryTreeNavBar" keyed by the page row, beside the key "NavBar".
  FocusRemembered(gdRGFTree, qryChildTreeB, QStringLiteral("qryTreeNavBar"), Text(*qryChildTreeB, "GUIDB"), "GUIDC");
  ChildTreeViewBClick();
}

void TfmFinishWorkMainA::LoadMaterialClassTree() {
  const QString node = NavText("GUIDA");
  OpenSQLData(qryChildTreeC, MaterialClassSelect(), {{QStringLiteral("n"), node}}, true, QString());
  if (!HasRows(*qryChildTreeC)) {
    // The contract comes from SelfData, so SetNavContext must have run for this navigation row
    // before the loader.
    BuildSilently("TfmFinishWorkMainA.LoadMaterialClassTree", [&] { BuildMaterialClassRoot(node, SelfData.HTGUID); });
    RefreshQuery(qryChildTreeC);
  }
  ClassNameWidth = FitChildTreeNameColumn(*gdCLFTree);
  if (!HasRows(*qryChildTreeC)) return;
  // The key is the GUIDC of the first row read, and tvCLClassClick saves under the clicked row's
  // GUIDC. The two meet because the classes of a page share that value.
  FocusRemembered(gdCLFTree, qryChildTreeC, QStringLiteral("qryChildTreeC"), Text(*qryChildTreeC, "GUIDC"), "GUIDA");
  tvCLClassClick();
}

// ---- tree clicks -----------------------------------------------------------------------------------

void TfmFinishWorkMainA::ChildTreeViewAClick() {
  if (!HasRows(*qryChildTreeA)) return;
  const QString row = Text(*qryChildTreeA, "GUIDA");
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeA"), Text(*qryChildTreeA, "GUIDB"), row);
  // c is a reference into the shared JGJSSelfData, so these lines change the window's stored bill
  // context and not a copy. The builder and ShowTab below read it, so it is filled first.
  TSelfData& c = JGJSSelfData.JSQDFBFX;
  c.NavBarTreeGUIDA = NavText("GUIDA");
  c.NavBarTreeGUIDB = NavText("GUIDB");
  c.TreeGUIDA = row;
  c.TreeGUIDC = Text(*qryChildTreeA, "GUIDC");
  c.HTGUID = NavText("GUIDE");
  c.DataID = Text(*qryChildTreeA, "DataID");
  const int level = Int(*qryChildTreeA, "CJZLeve");
  // A unit's other items are made on its first visit, by the settlement builder.
  if (level == tlUnitProject)
    BuildSilently("TfmFinishWorkMainA.ChildTreeViewAClick",
                  [&] { ExtractJSQTXM(c.HTGUID, c.TreeGUIDA, c.TreeGUIDC); });
  QString sub;
  // The sub-page is remembered per tree row, so two units can reopen on different ones.
  // BillPageCode then picks the page from the level and this value.
  GetConfig()->LoadFocused(QStringLiteral("JGJS_JSQD"), c.TreeGUIDA, sub);
  ShowTab(BillPageCode(level, sub), c);
}

void TfmFinishWorkMainA::ChildTreeViewBClick() {
  if (!HasRows(*qryChildTreeB)) return;
  const QString row = Text(*qryChildTreeB, "GUIDA");
  // The control name and key must stay the same as in LoadLabourTree's call of FocusRemembered, or
  // the labour tree would forget its row.
  GetConfig()->SaveFocused(QStringLiteral("qryTreeNavBar"), Text(*qryChildTreeB, "GUIDB"), row);
  TSelfData& c = JGJSSelfData.RGFTC;
  c.NavBarTreeGUIDA = NavText("GUIDA");
  c.NavBarTreeGUIDB = NavText("GUIDB");
  c.TreeGUIDA = row;
  c.TreeGUIDC = Text(*qryChildTreeB, "GUIDC");
  c.HTGUID = NavText("GUIDE");
  c.DataID = Text(*qryChildTreeB, "DataID");
  QString sub;
  GetConfig()->LoadFocused(QStringLiteral("JGJS_RGFTC"), c.TreeGUIDA, sub);
  ShowTab(LabourPageCode(Int(*qryChildTreeB, "CJZLeve"), sub), c);
}

void TfmFinishWorkMainA::tvCLClassClick() {
  if (!HasRows(*qryChildTreeC)) return;
  // A class is a summary if it is the root or has a live child. A class with DataID 5 becomes one
  // as soon as a row with Parent 5 and IsDel 0 or more exists. The root is settled without asking
  // the database, so it stays a summary even with no children.
  bool summary = Int(*qryChildTreeC, "IsDel") == kMaterialRootIsDel;
  if (!summary)
    summary = dmData()
                  .ConJS
                  .ScalarValue(QStringLiteral("Select SID From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 "
                                              "And Parent = :d Limit 1"),
                               {{QStringLiteral("d"), Text(*qryChildTreeC, "DataID")}})
                  .isValid();
  TSelfData& c = JGJSSelfData.CLFTC;
  c.NavBarTreeGUIDA = NavText("GUIDA");
  c.NavBarTreeGUIDB = NavText("GUIDB");
  c.HTGUID = NavText("GUIDE");
  c.TreeGUIDA = Text(*qryChildTreeC, "GUIDA");
  c.TreeGUIDC = Text(*qryChildTreeC, "GUIDC");
  c.Level = Int(*qryChildTreeC, "Level");
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeC"), c.TreeGUIDC, c.TreeGUIDA);
  if (summary) c.DataID = Text(*qryChildTreeC, "DataID");
  // The material commands act on the sheet of a leaf, so the bar is off on a summary.
  SetBarEnabled(barCLTC, !summary);
  QString sub;
  if (!summary) GetConfig()->LoadFocused(QStringLiteral("JGJS_CLFTC"), c.TreeGUIDA, sub);
  ShowTab(MaterialPageCode(summary, sub), c);
}

// ---- contract choice -------------------------------------------------------------------------------

void TfmFinishWorkMainA::dxBarLargeButton1Click() {
  // Kept before the chooser runs, because the reread of the tree moves the cursor.
  const QString remembered = NavText("GUIDA");
  gdNavBar->BeginUpdate();
  bool reached = false;
  {
    // The block ends before EndUpdate, so the query's controls are live again by the time the tree
    // repaints.
    const db::ControlsDisabled frozen(*qryTreeNavBar);
    // On OK the chooser has the window read its tree again (2085).
    if (ChooseModuleContracts(9)) {
      reached = true;
      ProjectModified = 1;
    }
  }
  gdNavBar->EndUpdate();
  if (!reached) return;
  // If the remembered row is still there, the cursor returns to it and the open page stays. If it
  // is gone, the first row is opened instead. With no rows left, every bar is disabled, search and
  // show included, as there is nothing for them to act on.
  if (remembered.isEmpty() || !qryTreeNavBar->Active() || !qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) {
    if (!HasRows(*qryTreeNavBar)) {
      for (QToolBar* bar : {barJSQD, BarImportGCL, barRGTC, barCLTC, barHTW, barSearch, barShow})
        SetBarEnabled(bar, false);
    } else {
      qryTreeNavBar->First();
      NavigateToNavRow();
    }
  }
  gdNavBar->FullExpand();
}

// ---- seeds of the adjustments ------------------------------------------------------------------------

void TfmFinishWorkMainA::SeedLabourAdjustRows(const QString& contract) {
  // The shared builder writes a contract's labour rows only when it has none.
  BuildSilently("TfmFinishWorkMainA.SeedLabourAdjustRows", [&] { ExtractRGFTC(contract, true, QString(), QString()); });
}

// The contract is taken from SelfData, so a navigation row must have been opened before. The other
// arguments go on unchanged, and a failure reaches the log but not the caller.
void TfmFinishWorkMainA::SeedAdjustFeeRows(int kind, const QString& unit, bool deleteFirst, const QString& page) {
  BuildSilently("TfmFinishWorkMainA.SeedAdjustFeeRows",
                [&] { CreateTCQFBRows(kind, unit, deleteFirst, page, SelfData.HTGUID); });
}
