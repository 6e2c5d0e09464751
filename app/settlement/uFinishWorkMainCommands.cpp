// Commands on a whole sheet: which nodes show (" 顶", "目", "定", "全 " and the four levels), the
// clearing of a sheet filter and the grid settings of the list the find bar serves.
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uSetgdField.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace settlement;

namespace {

// Expanding or collapsing every node at once tells no node; the queues are told as the user's
// own expands would tell them.
void ExpandAllTold(widgets::TreeList& tree, bool expand) {
  // Collected before the change, because afterwards no node would differ from the requested state.
  // Nodes without children are left out.
  std::vector<widgets::TreeNode> changed;
  tree.ForEachNode([&](const widgets::TreeNode& node) {
    if (node.HasChildren() && node.Expanded() != expand) changed.push_back(node);
    return true;
  });
  {
    // The views tell some of it themselves, some not: only the list below speaks.
    const QSignalBlocker quiet(&tree);
    if (expand) tree.FullExpand();
    else tree.FullCollapse();
  }
  // Must stay outside the block above: while the blocker lives, these signals would be muted as
  // well.
  for (const widgets::TreeNode& node : changed) {
    if (expand) emit tree.NodeExpanded(node);
    else emit tree.NodeCollapsed(node);
  }
}

}  // namespace

// Maps the active page to its tree, query and command style. The case numbers are page positions
// in pcJSQD, so moving a page means changing them here and in actUnFilterExecute. Any other page
// yields an empty result, which callers must test.
TNodeSheet TfmFinishWorkMain::NodeSheet() const {
  QWidget* main = PageControlMain->ActivePage();
  if (main == tsJSQD) {
    switch (pcJSQD->ActivePageIndex()) {
      case 0: return {TreeList_JSFBFX, qryJSFBFX, TNodeSheet::Bill};
      case 1: return {TreeList_JSCSXM, qryJSCSXM, TNodeSheet::Bill};
      case 6: return {gdListJSDJCS, qryJSDJCS, TNodeSheet::Bill};
      case 2: return {TreeList_JSQTSM, qryJSQTXM, TNodeSheet::Other};
      default: return {};
    }
  }
  if (main == tsRGFTC) return {TreeList_RGFTC, qryRGFTC, TNodeSheet::Adjustment};
  if (main == tsCLFTC) return {TreeList_CLTZ, qryCLTC, TNodeSheet::Adjustment};
  return {};
}

// mode 1 shows by kind and mode 2 by level, with value from 0 to 3 as wired in WireNodeCommands.
// For example btnMu sends (1, 1), which on a bill sheet opens the ancestors of every row whose
// ProID is 1.
void TfmFinishWorkMain::ShowNodes(int mode, int value) {
  const TNodeSheet sheet = NodeSheet();
  if (!sheet.tree || !sheet.rows || !sheet.rows->Active()) return;
  widgets::TreeList& tree = *sheet.tree;
  // Holds the flag true for the whole pass and puts the former value back on return.
  const QScopedValueRollback<bool> record(RecordAllExpands, true);
  tree.setUpdatesEnabled(false);
  {
    db::ControlsDisabled off(*sheet.rows);
    const auto expandBelow = [&tree](int depth) {
      tree.ForEachNode([depth](const widgets::TreeNode& node) {
        ExpandTreeNodeBelowLevel(node, depth);
        return true;
      });
    };
    switch (sheet.style) {
      case TNodeSheet::Bill:
        // Values 0 and 3 mean collapse all and expand all here, and are taken before the ProID
        // comparison, which therefore only sees 1 and 2.
        if (mode == 1 && value == 0) {
          ExpandAllTold(tree, false);
        } else if (mode == 1 && value == 3) {
          ExpandAllTold(tree, true);
        } else if (mode == 1) {
          // Every row of the kind shows: its collapsed ancestors open.
          std::vector<widgets::TreeNode> kind;
          tree.ForEachNode([&](const widgets::TreeNode& node) {
            if (node.Value(QStringLiteral("ProID")).toInt() == value) kind.push_back(node);
            return true;
          });
          // Revealing starts only once the walk is over, so no node changes its expansion while
          // the tree is being traversed.
          for (const widgets::TreeNode& node : kind) RevealTreeNode(node);
        } else {
          for (const widgets::TreeNode& node : tree.AllNodes()) ShowTreeNodeToLevel(node, value);
        }
        break;
      case TNodeSheet::Other: expandBelow(value); break;
      case TNodeSheet::Adjustment:
        // On this style the mode makes no difference: 0 collapses everything, 3 expands
        // everything, and 1 or 2 is used as a depth.
        if ((mode == 1 && value == 0) || (mode == 2 && value == 0)) ExpandAllTold(tree, false);
        else if (value == 3) ExpandAllTold(tree, true);
        else expandBelow(value);
        break;
    }
    sheet.rows->First();
  }
  tree.setUpdatesEnabled(true);
}

void TfmFinishWorkMain::actUnFilterExecute() {
  // Only the first four pages of the bill sheets can have their filter cleared here; on any other
  // page the command does nothing.
  if (PageControlMain->ActivePage() != tsJSQD) return;
  db::Query* rows = nullptr;
  switch (pcJSQD->ActivePageIndex()) {
    case 0: rows = qryJSFBFX; break;
    case 1: rows = qryJSCSXM; break;
    case 2: rows = qryJSQTXM; break;
    case 3: rows = qryJSGLJHZ; break;
    default: return;
  }
  if (rows->Active()) EndDataSetFilter(*rows);
}

void TfmFinishWorkMain::actJGJSSetGrid() {
  if (widgets::ColumnView* grid = FoundGrid()) ShowGridSettings(*grid, kFormName, QString());
}

void TfmFinishWorkMain::WireNodeCommands() {
  const std::pair<QAction*, int> kinds[] = {{btnDing, 0}, {btnMu, 1}, {btnD, 2}, {btnQuan, 3}};
  // The init capture copies the number into the lambda, which runs long after the loop variables
  // are gone.
  for (const auto& [action, kind] : kinds) connect(action, &QAction::triggered, this, [this, k = kind] { ShowNodes(1, k); });
  const std::pair<QAction*, int> levels[] = {{actNodeShow1, 0}, {actNodeShow2, 1}, {actNodeShow3, 2}, {actNodeShow4, 3}};
  for (const auto& [action, level] : levels) connect(action, &QAction::triggered, this, [this, l = level] { ShowNodes(2, l); });
  connect(btnSetGrid, &QAction::triggered, this, [this] { actJGJSSetGrid(); });
  if (QAction* unFilter = Action(QStringLiteral("actUnFilter"))) {
    unFilter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    unFilter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut with this context works only through a widget the action belongs to, so without
    // this call Ctrl+Shift+F would not fire in the window.
    addAction(unFilter);
    connect(unFilter, &QAction::triggered, this, [this] { actUnFilterExecute(); });
  }
}
