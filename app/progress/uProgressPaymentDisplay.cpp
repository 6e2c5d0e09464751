// What the user shapes of the sheets without changing a figure: tree levels, row colours, grid
// settings, zero rows hidden, the display bar, the sheets' context menus and the expansion store.
#include "app/progress/uProgreZeroRows.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uSetgdField.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProgressReports.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>

namespace {

// This text is part of the key for the stored zero-row flag and is passed on with the grid
// settings. With a different text, the flag would be written under another key.
const QString kFormName = QStringLiteral("TfmProgressPayment");

// The node keys of the rows of a bound tree, in the dataset's order; the walk leaves the dataset
// on its first row with its display frozen meanwhile.
QStringList RowKeys(widgets::TreeList& tree, const std::function<bool(db::DataSet&)>& take = {}) {
  // The keys are gathered in full before the caller touches a node, so expanding nodes cannot
  // disturb the walk. A tree with no dataset, or a closed one, gives an empty list.
  QStringList keys;
  db::DataSet* rows = tree.DataSet();
  if (!rows || !rows->Active()) return keys;
  const QString keyField = tree.BoundModel() ? tree.BoundModel()->KeyField() : QString();
  db::ControlsDisabled frozen(*rows);
  // An empty `take` accepts every row; otherwise only the rows it approves are listed.
  for (rows->First(); !rows->Eof(); rows->Next())
    if (!take || take(*rows)) keys << rows->FieldByName(keyField).AsString();
  rows->First();
  return keys;
}

}  // namespace

// ---- levels ----------------------------------------------------------------------------------------

widgets::TreeList* TfmProgressPayment::ShownInContractSheet() const {
  // Null means that no sheet with levels is showing. The level commands and the row colours both
  // ask here, so a tree added to the switch becomes subject to both.
  if (PageControlMain->ActivePage() != tsTwo || PageControlChild->ActivePage() != tsHTN) return nullptr;
  switch (pcHTN->ActivePageIndex()) {
    case 0: return gdHTNFBFX;
    case 1: return gdHTNCSXM;
    case 2: return gdViewHTNQTXM;
    case 6: return gdHTNDJCS;
    default: return nullptr;
  }
}

// For most trees `value` is the level wanted. `mode` matters only for the contract trees other
// than gdViewHTNQTXM, where 1 selects by the row's ProID and other modes go by tree level.
void TfmProgressPayment::ShowSheetLevel(int mode, int value) {
  if (PageControlMain->ActivePage() != tsTwo) return;
  // The flag is raised for the whole command, and the rollback object restores its earlier value
  // on every way out, including the early return when no tree is found.
  const QScopedValueRollback<bool> level(sheets_->LevelCommand, true);
  widgets::TreeList* tree = ShownInContractSheet();
  // The labour tree is considered only when no contract sheet is showing, and only on its first
  // page.
  const bool labour = !tree && PageControlChild->ActivePage() == tsTC && pcTC->ActivePage() == tsRGFTC &&
                      pcRGFTC->ActivePageIndex() == 0;
  if (labour) tree = gdRGFTCList;
  if (!tree) return;
  tree->BeginUpdate();
  if (tree == gdViewHTNQTXM) {
    // Collapsing first gives a known start, so what ends up open depends on the level asked for
    // and not on what was open before.
    tree->FullCollapse();
    for (const QString& key : RowKeys(*tree)) ExpandDBTreeNodeBelowLevel(*tree, key, value);
  } else if (labour) {
    // For the labour tree 3 opens everything, 0 or less leaves it collapsed, and other values
    // expand the rows by level.
    if (value == 3) {
      tree->FullExpand();
    } else {
      tree->FullCollapse();
      if (value > 0)
        for (const QString& key : RowKeys(*tree)) ExpandDBTreeNodeBelowLevel(*tree, key, value);
    }
  } else if (mode == 1) {
    // Value 3 opens everything. With 2, the tree is collapsed, the rows whose ProID is 2 are
    // listed, and each of them is revealed. Values other than 1, 2 and 3 leave the tree collapsed.
    if (value == 3) {
      tree->FullExpand();
    } else {
      tree->FullCollapse();
      if (value == 1 || value == 2)
        for (const QString& key :
             RowKeys(*tree, [value](db::DataSet& row) { return row.FieldByName(QStringLiteral("ProID")).AsInteger() == value; }))
          RevealDBTreeNode(*tree, key);
    }
  } else {
    // Nothing is collapsed beforehand in this branch; each row is handed to the helper with the
    // level.
    for (const QString& key : RowKeys(*tree)) ShowDBTreeNodeToLevel(*tree, key, value);
  }
  tree->EndUpdate();
}

// ---- row colours and grid settings -----------------------------------------------------------------

void TfmProgressPayment::SetRowColor(const QColor& color) {
  widgets::TreeList* tree = ShownInContractSheet();
  // The colour goes to the current row of the shown contract sheet. Without such a sheet, or
  // without a row, nothing is written.
  db::DataSet* rows = tree ? tree->DataSet() : nullptr;
  if (!rows || !rows->Active() || rows->IsEmpty()) return;
  rows->Edit();
  // An invalid colour is stored as empty text. ClearRowColor relies on this by passing a default
  // QColor, which is invalid.
  rows->FieldByName(QStringLiteral("gdBkColor"))
      .SetAsString(color.isValid() ? rtl::ColorToString(rtl::FromQColor(color)) : QString());
  rows->Post();
}

void TfmProgressPayment::ClearRowColor() { SetRowColor(QColor()); }

void TfmProgressPayment::actJDZFSetGridExecute() {
  TFindData* current = FFind->Current();
  if (!current || !current->Control()) return;
  // This page is left out of the grid settings, even when its control is the current one.
  if (PageControlMain->ActivePage() == tsTwo && PageControlChild->ActivePage() == tsBQFYHZ) return;
  // The cast lets through column views only; for any other kind of control the command does
  // nothing.
  if (auto* grid = qobject_cast<widgets::ColumnView*>(current->Control())) ShowGridSettings(*grid, kFormName, QString());
}

// ---- zero rows ---------------------------------------------------------------------------------------

void TfmProgressPayment::cbHideQDChange() {
  progress::TProgreSheets& s = *sheets_;
  const bool hide = cbHideQD->isChecked();
  // The box stays off during the save and reload, and is switched on again after success and
  // failure alike.
  cbHideQD->setEnabled(false);
  // Begin receives this flag by name and End gets it back on both paths, with 0 after success and
  // -1 after an exception.
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    // Pending edits are stored first, because the hiding step below is given a table name and
    // keys, not the open datasets. A refused save is turned into an exception so that it ends in
    // the same handler as a database error.
    if (!ZCSaveData(s.qryHTNFBFX, s.ItemTable) || !ZCSaveData(s.qryHTNDJCS, QStringLiteral("ProgreHTNCSXM")))
      throw std::runtime_error("保存清单失败");
    progress::SetZeroRowsHidden(progress::ItemTableName(s.ContractGUID), s.ContractGUID, s.Period, hide);
    // The choice is recorded only after the hiding went through, so a failure there skips it.
    SetSysConfigFlag(s.NavRow().GUIDA, kFormName, hide);
    // The reload comes before the transaction is ended, so an error while reading also leads to
    // the -1 ending.
    s.ReloadBillSheets();
    EndProjectTransaction(owner, 0);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmProgressPayment.cbHideQDChange"), ErrorText(e));
    EndProjectTransaction(owner, -1);
  }
  cbHideQD->setEnabled(true);
}

// ---- the bars ------------------------------------------------------------------------------------------

void TfmProgressPayment::EnableBarCategory(QToolBar* bar, bool enabled) { BarManager1->SetBarEnabled(bar, enabled); }

void TfmProgressPayment::SetDisplayBar(progress::TShownSheet sheet, bool flag) {
  // Which buttons a sheet allows is decided by DisplayBarState; this method only carries the
  // answer to the widgets.
  const progress::TDisplayBarState state = progress::DisplayBarState(sheet, flag);
  btnSetGrid->setEnabled(state.gridSettings);
  btnSetColor->setEnabled(state.fillColour);
  QAction* levels[] = {actNodeXiang, actNodeMu, actNodeDing, actNodeAll};
  for (int i = 0; i < 4; ++i) {
    levels[i]->setEnabled(state.levelButtons);
    // The four captions follow the order of the actions above. An empty list keeps the captions
    // already shown.
    if (!state.levelCaptions.isEmpty()) levels[i]->setText(state.levelCaptions.value(i));
  }
  // This value is optional, and absent is not the same as false: absent leaves the data level
  // buttons as the previous sheet set them, while false disables them. The level label below
  // follows the same rule.
  if (state.dataLevels) {
    btnShowDataLevel->setEnabled(*state.dataLevels);
    for (QAction* a : {actNodeShow1, actNodeShow2, actNodeShow3, actNodeShow4}) a->setEnabled(*state.dataLevels);
  }
  if (state.levelLabel) lblShowLevel->setEnabled(*state.levelLabel);
}

// ---- context menus ---------------------------------------------------------------------------------------

void TfmProgressPayment::BuildSheetMenus() {
  // A menu of the tree whose items are enabled while `enabled` says so when the menu opens.
  const auto menu = [this](widgets::TreeList* tree, const char* name,
                           std::initializer_list<std::pair<const char*, std::function<void()>>> items,
                           std::function<bool()> enabled) {
    auto* popup = new QMenu(tree);
    popup->setObjectName(QLatin1String(name));
    for (const auto& [caption, run] : items) {
      // A null caption stands for a separator, and the function paired with it is not connected.
      if (!caption) {
        popup->addSeparator();
        continue;
      }
      // The connection keeps its own copy of `run`, which is needed because the item list is gone
      // once the call has ended.
      connect(popup->addAction(QString::fromUtf8(caption)), &QAction::triggered, this, run);
    }
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup, enabled](const QPoint& at) {
      // The condition is asked once per opening and applied to all entries of the menu.
      const bool on = enabled();
      for (QAction* a : popup->actions()) a->setEnabled(on);
      popup->popup(tree->mapToGlobal(at));
    });
    return popup;
  };
  const auto open = [this] { return PeriodEditable(); };
  // The helper gives each entry of the list below the same pair type.
  const auto locks = [this](widgets::TreeList* tree, const char* name) {
    return std::make_pair(tree, name);
  };
  // The first argument of LockShownSheet picks the side, 1 for declared and 2 for approved; the
  // second is 1 to lock and 0 to unlock. The calls name no tree and work on the shown sheet, so
  // one set of items serves all four trees.
  for (const auto& [tree, name] : {locks(gdHTNFBFX, "pmHTNFBFX"), locks(gdHTNCSXM, "pmHTNCSXM"),
                                   locks(gdHTNDJCS, "pmHTNDJCS"), locks(gdViewHTNQTXM, "pmHTNQTXM")})
    menu(tree, name,
         {{"锁定申报", [this] { LockShownSheet(1, 1); }},
          {"解锁申报", [this] { LockShownSheet(1, 0); }},
          {nullptr, {}},
          {"锁定审定", [this] { LockShownSheet(2, 1); }},
          {"解锁审定", [this] { LockShownSheet(2, 0); }}},
         open);
  menu(gdHTNGLJHZ, "pmHTNGLJHZ", {{"重新计算汇总", [this] { calc_->RecalcResourceSummary(); }}}, open);
  menu(gdHTNFYHZ, "pmHTNFYHZ",
       {{"插入费用项目", [this] { calc_->InsertInContractFeeRow(); }},
        {"删除费用项目", [this] { calc_->DeleteInContractFeeRow(); }},
        {"重新计算汇总", [this] { calc_->ReSumInContractFees(); }}},
       open);
  // "编辑明细项" exists only where the customer's own progress reports are installed.
  auto* outside = new QMenu(gdHTW);
  outside->setObjectName(QStringLiteral("pmHTW"));
  QAction* detail = outside->addAction(QStringLiteral("编辑明细项"));
  detail->setObjectName(QStringLiteral("actEditDetail"));
  connect(detail, &QAction::triggered, this, [this] { actHTWBGDetailExecute(); });
  gdHTW->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdHTW, &QWidget::customContextMenuRequested, this, [this, outside, detail](const QPoint& at) {
    // This is checked at each opening. The menu has a single item, so it is not opened at all when
    // that item is hidden. The period does not disable it, because the detail dialog is told
    // separately whether editing is allowed.
    detail->setVisible(HasCustomProgressReports());
    if (detail->isVisible()) outside->popup(gdHTW->mapToGlobal(at));
  });
}

// ---- the expansion store ---------------------------------------------------------------------------------

void TfmProgressPayment::RecordExpansion(widgets::TreeList& tree, const widgets::TreeNode& node, bool expanded) {
  // While this flag is set, changes of expansion are not recorded.
  if (openingNode_) return;
  // A change counts as the user's when the tree is visible and the mouse pointer is over it.
  // Expansion that happens with the pointer elsewhere is passed on as not made by the user.
  const bool byUser = tree.isVisible() && tree.rect().contains(tree.mapFromGlobal(QCursor::pos()));
  QString sid = node.Value(QStringLiteral("SID")).toString();
  // A node without an SID is recorded under "-1". Expanding a node with SID 15 passes "15" and
  // state 1, and collapsing it passes state 0.
  if (sid.isEmpty()) sid = QStringLiteral("-1");
  const int state = expanded ? 1 : 0;
  const auto text = [&node](const char* field) { return node.Value(QLatin1String(field)).toString(); };
  progress::TProgreSheets& s = *sheets_;
  // Items and measures also pass GUIDC and GUIDB, while the other two kinds pass the SID alone.
  // The two measure trees share one recorder, and any tree not named here is recorded as the
  // labour tree.
  if (&tree == gdHTNFBFX)
    s.RecordItemExpansion(byUser, sid, state, text("GUIDC"), text("GUIDB"));
  else if (&tree == gdHTNCSXM || &tree == gdHTNDJCS)
    s.RecordMeasureExpansion(byUser, sid, state, text("GUIDC"), text("GUIDB"));
  else if (&tree == gdViewHTNQTXM)
    s.RecordOtherItemExpansion(byUser, sid, state);
  else
    s.RecordLabourExpansion(byUser, sid, state);
}
