/*
 * Shows bill items with their matched rows as a tree and paints its own buttons into the operation
 * column. No button widgets exist: DrawCell and ClickOperation both take their areas from
 * OperationRects and their state from HasMatchRow, so what is drawn and what reacts to a click
 * agree. A click focuses its item and then calls OnLink or OnUnlink, leaving the change of data to
 * the caller. The ProID of a node, 1 for an item and 2 for a match, drives the colours, the
 * buttons and the hiding.
 */
#include "app/import/uBillMatchTree.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTreeView>

#include "platform/db/DataSet.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"

namespace {

const QString kProID = QStringLiteral("ProID");

// An empty text fails the conversion and counts as unknown, as does "-1.0"; "0" is a known
// quantity.
bool Unknown(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return !ok || value == -1;
}

}  // namespace

// The fixed columns can lie in views of their own, so a row must be hidden in each or the parts
// would no longer line up. Views that do not exist are skipped, and a row already in the wanted
// state is not touched.
void SetTreeNodeHidden(widgets::TreeList& tree, const widgets::TreeNode& node, bool hidden) {
  const QModelIndex index = node.Index();
  for (QTreeView* view : {tree.View(), tree.LeftView(), tree.RightView()})
    if (view && view->isRowHidden(index.row(), index.parent()) != hidden) view->setRowHidden(index.row(), index.parent(), hidden);
}

// QTreeView::isRowHidden answers for the row alone, hence the walk up through the parents. The
// main view is enough, as SetTreeNodeHidden keeps the others equal to it.
bool TreeNodeHidden(const widgets::TreeList& tree, const widgets::TreeNode& node) {
  for (widgets::TreeNode n = node; n; n = n.Parent())
    if (tree.View()->isRowHidden(n.Index().row(), n.Index().parent())) return true;
  return false;
}

TBillMatchTree::TBillMatchTree(QWidget* parent) : widgets::TreeList(parent) {
  BeginUpdate();
  const struct {
    const char* band;
    const char* field;
    int width;
  } fixed[] = {{"编码", "Code", 120}, {"名称", "Name", 150}, {"单位", "Unit", 60}};
  for (const auto& c : fixed) {
    // The caption shows under its band once the column headers are on (several targets).
    const QString band = QString::fromUtf8(c.band);
    CreateBand(band);
    widgets::GridColumn* column =
        CreateColumn(objectName() + QLatin1String(c.field), band, QLatin1String(c.field), c.width, BandCount() - 1);
    column->SetEditing(false);
  }
  CreateBand(QStringLiteral("工程量"));
  // Kept because the quantity columns are added later, when this is no longer the last band.
  quantityBand_ = BandCount() - 1;
  CreateBand(QStringLiteral("操作"), widgets::BandFixed::Right);
  // Wide enough for "修改" and "取消关联" side by side.
  colOperate =
      CreateColumn(QStringLiteral("colOperate"), QStringLiteral("操作"), QStringLiteral("ProID"), 124, BandCount() - 1);
  colOperate->SetEditing(false);
  // The column is bound to ProID, whose number would otherwise show as its text.
  colOperate->OnGetDisplayText = [](const QModelIndex&, QString& text) { text.clear(); };
  EndUpdate();
  SetHeaderVisible(false);
  SetRowHeight(25);
  SetIndicatorVisible(true);
  SetIndicatorWidth(40);
  widgets::ViewOptions options = Options();
  options.editing = false;
  SetOptions(options);
  OnCustomDrawCell = [this](widgets::CellDrawInfo& info) { DrawCell(info); };
  // Mouse events of an item view arrive at its viewport, and the operation band, fixed at the
  // right, may be in either of these views.
  for (QTreeView* view : {View(), RightView()})
    if (view) view->viewport()->installEventFilter(this);
}

void TBillMatchTree::SetBills(db::DataSet* bills) {
  SetDataSet(bills, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
}

void TBillMatchTree::SetQuantityColumns(const QList<std::pair<QString, QString>>& columns, bool ownBands,
                                        int minWidth) {
  BeginUpdate();
  // Columns of an earlier call are hidden, not deleted, and come back below when their field is
  // asked for again.
  for (widgets::GridColumn* old : Columns().ColumnsOfBand(quantityBand_)) old->SetVisible(false);
  const QFontMetrics metrics(font());
  for (const auto& [field, caption] : columns) {
    // The object name is part of the column name, so it must stay the same between calls for a
    // column to be found again.
    widgets::GridColumn* column = ColumnByName(objectName() + field);
    if (!column) column = CreateColumn(objectName() + field, caption, field, 60, quantityBand_);
    column->SetCaption(caption);
    column->SetEditing(false);
    column->SetSorting(false);
    column->SetHeaderAlignment(Qt::AlignCenter);
    // With a minimum of 60, a caption 40 pixels wide gives 60 and one of 70 gives 74.
    column->SetWidth(qMax(minWidth, metrics.horizontalAdvance(caption) + 4));
    column->SetVisible(true);
    // The flag is read each time a text is asked for, so SetUnknownQuantityShown needs no new
    // columns.
    column->OnGetDisplayText = [this](const QModelIndex&, QString& text) {
      if (unknownShown_ && Unknown(text)) text = QStringLiteral("?");
    };
  }
  EndUpdate();
  SetHeaderVisible(columns.size() != 1 || ownBands);
}

// Works on the nodes present at the time of the call; the flag by itself hides nothing.
void TBillMatchTree::ShowMatchRows(bool show) {
  matchRowsShown_ = show;
  ForEachNode([&](const widgets::TreeNode& node) {
    if (node.Value(kProID).toInt() == 2) SetTreeNodeHidden(*this, node, !show);
    return true;
  });
  if (show) FullExpand();
}

// Looks at direct children, not at deeper levels; an empty node gives false.
bool TBillMatchTree::HasMatchRow(const widgets::TreeNode& node) const {
  if (!node || node.Value(kProID).toInt() != 1) return false;
  for (int i = 0; i < node.Count(); ++i)
    if (node.Child(i).Value(kProID).toInt() == 2) return true;
  return false;
}

// A cell 124 wide with its left edge at 0 gives one button from 2 with width 120, or two of width
// 59 at 2 and 63, which leaves gaps of 2 pixels.
QList<QRect> TBillMatchTree::OperationRects(const QRect& cell, bool matched) {
  const int top = cell.top() + 2, height = cell.height() - 4;
  if (!matched) return {QRect(cell.left() + 2, top, cell.width() - 4, height)};
  const int half = (cell.width() - 6) / 2;
  return {QRect(cell.left() + 2, top, half, height), QRect(cell.left() + 4 + half, top, half, height)};
}

void TBillMatchTree::DrawCell(widgets::CellDrawInfo& info) {
  const widgets::TreeNode node = NodeOf(info.index);
  const bool item = node.Value(kProID).toInt() == 1;
  const bool matched = HasMatchRow(node);
  if (info.column != colOperate) {
    // Other columns just change their text colour and leave done unset, so the usual drawing
    // follows; a selected cell keeps its own colour.
    if (matched && !info.selected) info.textColor = kMatchedGreen;
    return;
  }
  info.painter->fillRect(info.rect, info.background);
  if (item) {
    const QList<QRect> rects = OperationRects(info.rect, matched);
    const QStringList captions = matched ? QStringList{QStringLiteral("修改"), QStringLiteral("取消关联")} : QStringList{QStringLiteral("关联")};
    QWidget* view = View();
    QFont small = info.font;
    // A font sized in pixels reports a point size of -1, so the lower limit of 6 also covers that
    // case.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() - 2));
    info.painter->setFont(small);
    for (int i = 0; i < rects.size(); ++i) {
      QStyleOptionButton button;
      button.initFrom(view);
      button.rect = rects[i];
      button.text = captions[i];
      // Replaces the state taken from the view, so the buttons look the same whether or not the
      // view has the focus.
      button.state = QStyle::State_Enabled | QStyle::State_Raised;
      view->style()->drawControl(QStyle::CE_PushButton, &button, info.painter, view);
    }
  }
  // Set for rows without buttons too, which leaves their cell blank.
  info.done = true;
}

void TBillMatchTree::ClickOperation(const widgets::TreeNode& node, const QPoint& at) {
  if (!node || node.Value(kProID).toInt() != 1) return;
  // The callbacks receive no node, so the clicked item must be focused before they run.
  SetFocusedNode(node);
  const QModelIndex index = node.Index(colOperate->Id());
  // The point and the cell rectangle must be in the coordinates of the same viewport, so the right
  // view is used when it is visible.
  QTreeView* view = RightView() && RightView()->isVisible() ? RightView() : View();
  const bool matched = HasMatchRow(node);
  const QList<QRect> rects = OperationRects(view->visualRect(index), matched);
  if (rects[0].contains(at)) {
    if (OnLink) OnLink(matched);
  } else if (matched && rects[1].contains(at)) {
    if (OnUnlink) OnUnlink();
  }
}

bool TBillMatchTree::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (QTreeView* view : {View(), RightView()}) {
      if (!view || watched != view->viewport()) continue;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view->indexAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && index.isValid() && ColumnOf(index) == colOperate)
        ClickOperation(NodeOf(index), mouse->position().toPoint());
    }
  }
  // The event is passed on even after a button was hit, so the tree's own mouse handling still
  // takes place.
  return widgets::TreeList::eventFilter(watched, event);
}
