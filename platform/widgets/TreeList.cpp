/*
 * Shows one tree in three tree views side by side that share a model, a selection and their
 * expansion, with a painted indicator strip before them. The center view holds the current index
 * and the scroll position, and the other two follow it. Two models live as long as the widget, one
 * fed by a dataset and one by code; switching between them replaces the selection model, so the
 * cursor link and the focus connection are made anew. ApplyLayout spreads the columns over the
 * views and picks the one that draws the tree.
 */
#include "platform/widgets/TreeList.h"

#include "platform/widgets/BandedHeader.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/FixedParts.h"
#include "platform/widgets/TreeChecks.h"
#include "platform/widgets/TreeListModel.h"
#include "platform/widgets/UpdatesPause.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QHBoxLayout>

namespace widgets {
namespace {

constexpr int kImageSize = 16;

// A part of the tree list, with the indent hook.
class TreeListView : public PartView<QTreeView> {
 public:
  explicit TreeListView(TreeList& owner) : PartView<QTreeView>(&owner), owner_(owner) {}

 protected:
  // The owner fills the background or lets its hook paint, and reports through done. Unless the
  // hook took over, the base class then draws the arrows on top of that fill.
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
    bool done = false;
    owner_.PaintIndent(painter, rect, index, done);
    if (!done) QTreeView::drawBranches(painter, rect, index);
  }

 private:
  TreeList& owner_;
};

// The indicator column: a strip left of the tree view, painted row by row against the view's rows
// and repainted whenever the view's rows are.
class TreeIndicator : public QWidget {
 public:
  TreeIndicator(TreeList& owner, QTreeView& view) : QWidget(&owner), owner_(owner), view_(view) {
    view.viewport()->installEventFilter(this);
    hide();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // update() only queues a paint of the whole strip, and the event still goes on to the view.
    // Scrolling, expanding and selecting all repaint the view, so the strip needs no signals of
    // its own for them.
    if (event->type() == QEvent::Paint && isVisible()) update();
    return QWidget::eventFilter(watched, event);
  }

  // Starts at the view's first visible row and goes down with indexBelow until a row begins under
  // the viewport, so the cost follows the rows on screen and not the size of the tree.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The strip's y starts at the top of the view, header included, while visualRect counts from
    // the viewport. With a header 24 high, a row at 20 in the viewport is painted at 44.
    const int top = view_.viewport()->geometry().top();
    const int bottom = view_.viewport()->geometry().bottom();
    IndicatorDrawInfo corner;
    corner.painter = &painter;
    corner.rect = QRect(0, 0, width(), top);
    corner.font = font();
    corner.background = palette().color(QPalette::Button);
    corner.textColor = palette().color(QPalette::ButtonText);
    // The corner beside the header goes through the same painter with no index or row set; without
    // a header top is 0 and there is no corner.
    if (top > 0) owner_.PaintIndicator(corner);
    const QModelIndex current = view_.currentIndex().siblingAtColumn(0);
    const db::DataSet* ds = owner_.DataSet();
    // Unbound, DataSet() is null and no row shows as edited.
    const bool editing = ds && ds->Active() && ds->State() != db::DataSetState::Browse;
    QModelIndex index = view_.indexAt(QPoint(0, 0));
    // Scrolling goes by whole rows, so the scroll position is the number of rows above the top.
    int row = view_.verticalScrollBar()->value();
    while (index.isValid()) {
      const QRect cell = view_.visualRect(index);
      if (top + cell.top() > bottom) break;
      IndicatorDrawInfo info;
      info.painter = &painter;
      info.rect = QRect(0, top + cell.top(), width(), cell.height());
      info.index = index.siblingAtColumn(0);
      info.row = row;
      // Numbers shown start at 1: with the scroll bar at 5 the first painted row has row 5 and
      // text 6. Rows under collapsed nodes are not counted.
      info.text = QString::number(row + 1);
      info.font = font();
      info.current = current.isValid() && current == info.index;
      info.selected = view_.selectionModel() && view_.selectionModel()->isRowSelected(index.row(), index.parent());
      info.editing = info.current && editing;
      info.background = palette().color(QPalette::Button);
      info.textColor = palette().color(QPalette::ButtonText);
      owner_.PaintIndicator(info);
      index = view_.indexBelow(index);
      ++row;
    }
  }

 private:
  TreeList& owner_;
  QTreeView& view_;
};


}  // namespace

TreeList::TreeList(QWidget* parent)
    : ColumnView(parent), boundModel_(new DataSetTreeModel(this)), unboundModel_(new TreeListModel(0, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  left_ = MakeView();
  view_ = MakeView();
  right_ = MakeView();
  for (QTreeView* fixed : {left_, right_}) {
    // The fixed parts never show bars; their rows stay level with the center part by following its
    // vertical scrolling.
    fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FollowVertically<QTreeView>(static_cast<TreeListView&>(*view_), static_cast<TreeListView&>(*fixed));
    fixed->hide();
  }
  indicator_ = new TreeIndicator(*this, *view_);
  layout->addWidget(indicator_);
  layout->addWidget(left_);
  layout->addWidget(view_, 1);
  layout->addWidget(right_);
  // The horizontal bar comes and goes with its range, and its height sets the bottom margin of the
  // fixed parts.
  connect(view_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TreeList::UpdateMargins);
  connect(boundModel_, &DataSetModelBase::EditFailed, this, &TreeList::ReportEditError);
  for (QAbstractItemModel* model : {static_cast<QAbstractItemModel*>(boundModel_),
                                    static_cast<QAbstractItemModel*>(unboundModel_)}) {
    // AbsoluteIndex keeps the positions it has worked out. A change of rows in either model only
    // marks them stale; they are rebuilt when next asked for.
    const auto structureChanged = [this] { absoluteIndexesValid_ = false; };
    connect(model, &QAbstractItemModel::modelReset, this, structureChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, structureChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, structureChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, structureChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, structureChanged);
  }
  // Needs all three views and the indicator in place, since UseModel sets the views' models and
  // ends in a layout that touches the indicator too.
  UseModel(unboundModel_);
  ApplyOptions();
  ApplyLayout();
}

TreeList::~TreeList() {
  // The views call back into this object while they go; they go first.
  disconnect(boundModel_, nullptr, this, nullptr);
  // The link and the indicator were given references to the center view, so they are deleted
  // before it. The bound model lets go of its dataset last, when no view listens any more.
  delete link_;
  delete indicator_;
  for (QTreeView* v : Views()) delete v;
  boundModel_->SetDataSet(nullptr);
}

QTreeView* TreeList::MakeView() {
  auto* view = new TreeListView(*this);
  view->setFrameShape(QFrame::NoFrame);
  view->setHeader(new BandedHeader(*columns_, view));
  view->setUniformRowHeights(true);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setAllColumnsShowFocus(true);
  // One scroll step is one row. The indicator takes the bar's value as a row number and would
  // count wrongly with scrolling by pixel.
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // A double click is left to CellDblClick and, with editing on, to opening an editor.
  view->setExpandsOnDoubleClick(false);
  // One delegate per part: an editor's commit must reach only the part that opened it.
  auto* delegate = new CellDelegate(*this);
  delegates_ << delegate;
  view->setItemDelegate(delegate);
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  connect(header, &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) { columns_->TakeSectionWidth(logical, size); });
  connect(header, &QHeaderView::sectionMoved, this, [this, header] { columns_->TakeOrderFromHeader(*header); });
  connect(view, &QTreeView::expanded, this,
          [this, view](const QModelIndex& index) { FollowExpansion(view, index, true); });
  connect(view, &QTreeView::collapsed, this,
          [this, view](const QModelIndex& index) { FollowExpansion(view, index, false); });
  connect(view, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit CellClick(NodeOf(index), ColumnOf(index)); });
  connect(view, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit CellDblClick(NodeOf(index), ColumnOf(index)); });
  return view;
}

// Setting the other parts makes them emit their own expanded or collapsed signals, which lead back
// here. The flag turns those calls away, so one click gives one event and not three.
void TreeList::FollowExpansion(QTreeView* from, const QModelIndex& index, bool expanded) {
  if (followingExpansion_) return;
  followingExpansion_ = true;
  for (QTreeView* v : Views())
    if (v != from) v->setExpanded(index, expanded);
  // Cleared before the event, so that nodes a listener expands in turn are followed as well.
  followingExpansion_ = false;
  if (expanded)
    emit NodeExpanded(NodeOf(index));
  else
    emit NodeCollapsed(NodeOf(index));
}

// Switches all parts to the model. The same model again changes nothing, so going from one dataset
// to another keeps the selection model, the link and the connection below.
void TreeList::UseModel(QAbstractItemModel* model) {
  if (view_->model() == model) return;
  delete link_;
  link_ = nullptr;
  // setModel gives a view a new selection model and does not delete the one before. The old one is
  // kept until every part has moved on, then deleted; on the first call it is null.
  QItemSelectionModel* old = view_->selectionModel();
  for (QTreeView* v : Views()) v->setModel(model);
  ShareSelection(*view_, *left_);
  ShareSelection(*view_, *right_);
  delete old;
  absoluteIndexesValid_ = false;
  // The link moves the dataset first: listeners told of a new node read its row from the dataset.
  if (model == boundModel_) {
    link_ = new CursorLink(*view_, *boundModel_);
    link_->SetMultiSelect(options_.multiSelect);
  }
  // This connection dies with its selection model, so every switch needs it again. Moving between
  // columns of one row repaints the indicator but reports no new node.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            indicator_->update();
            if (current.siblingAtColumn(0) != previous.siblingAtColumn(0))
              emit FocusedNodeChanged(NodeOf(current), NodeOf(previous));
          });
  ApplyLayout();
}

void TreeList::SetDataSet(db::DataSet* dataSet, const QString& keyField, const QString& parentField,
                          const QString& rootValue) {
  // Column and tree fields go in before the dataset, so the model knows what to read once it
  // arrives.
  boundModel_->SetColumnFields(columns_->ColumnFields());
  boundModel_->SetTreeFields(keyField, parentField, rootValue);
  boundModel_->SetDataSet(dataSet);
  // With null the parts return to the unbound model, whose nodes were kept while the dataset was
  // shown.
  UseModel(dataSet ? static_cast<QAbstractItemModel*>(boundModel_) : unboundModel_);
}

db::DataSet* TreeList::DataSet() const { return Bound() ? boundModel_->DataSet() : nullptr; }
bool TreeList::Bound() const { return view_->model() == boundModel_; }
QAbstractItemModel* TreeList::ItemModel() const { return view_->model(); }
QAbstractItemView* TreeList::FocusView() const { return view_; }

QTreeView* TreeList::TreeView() const {
  const GridColumn* column = columns_->ColumnById(TreeColumnId());
  switch (column ? columns_->RegionOf(*column) : ColumnSet::Region::Center) {
    case ColumnSet::Region::Left: return left_;
    case ColumnSet::Region::Right: return right_;
    default: return view_;
  }
}

// Both models take the new columns, whichever is on show, so a later switch finds them in step.
void TreeList::FieldsChanged() {
  boundModel_->SetColumnFields(columns_->ColumnFields());
  unboundModel_->SetColumnCount(columns_->ColumnCount());
  ApplyLayout();
}

// Nodes are built on column 0, so any cell of a row gives the same node, and an invalid index
// gives an empty one. The cast lets const methods hand out nodes that can still change the tree.
TreeNode TreeList::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? TreeNode(const_cast<TreeList*>(this), index.siblingAtColumn(0)) : TreeNode();
}

// While bound, the nodes come from the dataset: adding changes nothing and returns an empty node.
TreeNode TreeList::AddNode(const TreeNode& parent, const QVariantList& values) {
  if (Bound()) return {};
  return NodeOf(unboundModel_->AddNode(parent.Index(), values));
}

TreeNode TreeList::InsertNode(const TreeNode& parent, int position, const QVariantList& values) {
  if (Bound()) return {};
  return NodeOf(unboundModel_->InsertNode(parent.Index(), position, values));
}

bool TreeList::DeleteNode(const TreeNode& node) { return !Bound() && unboundModel_->RemoveNode(node.Index()); }

void TreeList::Clear() {
  if (!Bound()) unboundModel_->Clear();
}

void TreeList::UpdatesSuspended(bool suspended) { unboundModel_->HoldValueSignals(suspended); }

// Hiding is kept by the views and not by the model, so each part must be told; otherwise their
// rows would no longer line up.
void TreeList::SetNodeHidden(const TreeNode& node, bool hidden) {
  if (!node.Valid()) return;
  const QModelIndex index = node.Index();
  for (QTreeView* v : Views()) v->setRowHidden(index.row(), index.parent(), hidden);
}

bool TreeList::NodeHidden(const TreeNode& node) const {
  return node.Valid() && view_->isRowHidden(node.Index().row(), node.Index().parent());
}

void TreeList::SetKeyColumn(const GridColumn* column) {
  if (column) unboundModel_->SetKeyColumn(column->Id());
}

int TreeList::Count() const { return ItemModel()->rowCount(); }

TreeNode TreeList::TopNode(int i) const { return NodeOf(ItemModel()->index(i, 0)); }

// Uses a stack of its own instead of recursion. Children are pushed last first so that row 0 is
// popped first: top nodes A and B, with A1 and A2 under A, are visited as A, A1, A2, B. The
// visitor must not add or remove nodes, because the stack holds plain indexes that such a change
// makes stale.
void TreeList::ForEachNode(const std::function<bool(const TreeNode&)>& visit) const {
  const QAbstractItemModel* model = ItemModel();
  std::vector<QModelIndex> stack;
  for (int r = model->rowCount() - 1; r >= 0; --r) stack.push_back(model->index(r, 0));
  while (!stack.empty()) {
    const QModelIndex index = stack.back();
    stack.pop_back();
    if (!visit(NodeOf(index))) return;
    for (int r = model->rowCount(index) - 1; r >= 0; --r) stack.push_back(model->index(r, 0, index));
  }
}

std::vector<TreeNode> TreeList::AllNodes() const {
  std::vector<TreeNode> nodes;
  ForEachNode([&](const TreeNode& node) {
    nodes.push_back(node);
    return true;
  });
  return nodes;
}

// The first call after a change of structure walks the tree once and numbers the nodes from 0;
// later calls are hash lookups. The key is the internal pointer, so the model must give each node
// a pointer of its own. An empty node or one of another list gives -1.
int TreeList::AbsoluteIndex(const TreeNode& node) const {
  if (!node.Valid() || node.List() != this) return -1;
  if (!absoluteIndexesValid_) {
    absoluteIndexes_.clear();
    int position = 0;
    ForEachNode([&](const TreeNode& each) {
      absoluteIndexes_.insert(each.Index().internalPointer(), position++);
      return true;
    });
    absoluteIndexesValid_ = true;
  }
  return absoluteIndexes_.value(node.Index().internalPointer(), -1);
}

// Walks the whole tree on every call; nothing is kept here.
int TreeList::AbsoluteCount() const {
  int count = 0;
  ForEachNode([&](const TreeNode&) {
    ++count;
    return true;
  });
  return count;
}

TreeNode TreeList::FocusedNode() const { return NodeOf(view_->currentIndex()); }

void TreeList::SetFocusedNode(const TreeNode& node) {
  if (!node.Valid()) return;
  // Keeps the focused column, so that a change of node from code does not move the focus sideways.
  const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
  view_->setCurrentIndex(node.Index(column));
  view_->scrollTo(node.Index(column));
}

TreeNode TreeList::FindNodeByKey(const QString& key) const {
  return NodeOf(Bound() ? boundModel_->FindKey(key) : unboundModel_->FindKey(key));
}

// Compares the whole displayed text and returns the first match in display order, collapsed nodes
// included. No match or a null column gives an empty node.
TreeNode TreeList::FindNodeByText(const GridColumn* column, const QString& text, Qt::CaseSensitivity cs) const {
  TreeNode found;
  if (!column) return found;
  ForEachNode([&](const TreeNode& node) {
    if (DisplayTextOf(node.Index(column->Id())).compare(text, cs) == 0) {
      found = node;
      return false;
    }
    return true;
  });
  return found;
}

// These two tell no node; every part does it itself.
void TreeList::FullExpand() {
  for (QTreeView* v : Views()) v->expandAll();
}

void TreeList::FullCollapse() {
  for (QTreeView* v : Views()) v->collapseAll();
}

// Only the center part is set; FollowExpansion carries each change to the others and reports it.
// With level 2, a node whose Level() is 1 is expanded and one at 2 is collapsed but still in view.
void TreeList::ExpandToLevel(int level) {
  const UpdatesPause pause(*this);
  ForEachNode([&](const TreeNode& node) {
    if (node.HasChildren()) view_->setExpanded(node.Index(), node.Level() < level);
    return true;
  });
}

void TreeList::ExpandBelowKey(const QString& key) {
  const TreeNode node = FindNodeByKey(key);
  if (node.Valid()) view_->expandRecursively(node.Index());
}

void TreeList::SetCheckBoxes(bool on) {
  checkBoxes_ = on;
  // Both models are told, so the boxes stay as set when the parts switch between them.
  boundModel_->SetCheckable(on);
  unboundModel_->SetCheckable(on);
  for (QTreeView* v : Views()) v->viewport()->update();
}

void TreeList::SetImages(const QList<QIcon>& images) {
  images_ = images;
  for (QTreeView* v : Views()) v->viewport()->update();
}

void TreeList::SetImageIndexByValue(const QString& fieldOrColumnName, const QHash<QString, int>& images) {
  imageField_ = fieldOrColumnName;
  imageByValue_ = images;
  for (QTreeView* v : Views()) v->viewport()->update();
}

// A hook decides alone, even when it returns -1. Otherwise the field's value is looked up as text,
// and a value missing from the map gives -1, which paints no image.
int TreeList::NodeImageIndex(const TreeNode& node) const {
  if (OnGetNodeImageIndex) return OnGetNodeImageIndex(node);
  if (imageField_.isEmpty()) return -1;
  return imageByValue_.value(node.Value(imageField_).toString(), -1);
}

// The first shown column in display order carries the tree, so moving or hiding columns can move
// the tree to another part. With none shown the answer is 0.
int TreeList::TreeColumnId() const {
  for (GridColumn* c : columns_->DisplayOrder())
    if (columns_->Shown(*c)) return c->Id();
  return 0;
}

QRect TreeList::CheckRectIn(const QRect& cell) const {
  return CellDelegate::CheckRect(cell, Qt::AlignLeft, view_);
}

// Returns how many pixels the box and the image take from the left of the cell; columns other than
// the tree's give 0.
int TreeList::PaintDecorations(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (index.column() != TreeColumnId()) return 0;
  int used = 0;
  if (checkBoxes_) {
    const QRect box = CheckRectIn(rect);
    QStyleOptionButton opt;
    opt.rect = box;
    opt.state = QStyle::State_Enabled;
    switch (CheckStateOfNode(*ItemModel(), index)) {
      case Qt::Checked: opt.state |= QStyle::State_On; break;
      case Qt::PartiallyChecked: opt.state |= QStyle::State_NoChange; break;
      default: opt.state |= QStyle::State_Off; break;
    }
    view_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, view_);
    // right() is the last pixel inside the box: a box 13 wide that starts 2 pixels in ends at 14,
    // so used is 17 and two pixels stay free after it.
    used = box.right() - rect.left() + 3;
  }
  const int image = NodeImageIndex(NodeOf(index));
  // An index outside the list paints nothing and takes no room. After a used of 17 the image
  // starts at 18 and used becomes 36; in a row 20 high it sits 2 pixels down.
  if (image >= 0 && image < images_.size()) {
    const QRect target(rect.left() + used + 1, rect.top() + (rect.height() - kImageSize) / 2, kImageSize, kImageSize);
    images_[image].paint(painter, target);
    used += kImageSize + 3;
  }
  return used;
}

// True means the click was spent on the box. The rect must be the one the cell was painted with,
// since the box is found again by the same calculation.
bool TreeList::DecorationClicked(const QPoint& pos, const QRect& rect, const QModelIndex& index) {
  if (!checkBoxes_ || index.column() != TreeColumnId() || !CheckRectIn(rect).contains(pos)) return false;
  const TreeNode node = NodeOf(index);
  // A partial node becomes checked, as only a checked one is unchecked. The signal then names just
  // the clicked node.
  node.SetCheckState(node.CheckState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  emit NodeCheckChanged(node);
  return true;
}

// The hook may paint everything itself and set done, or only change the background, which is then
// filled here. The center part's selection serves for all parts because they share it.
void TreeList::PaintIndent(QPainter* painter, const QRect& rect, const QModelIndex& index, bool& done) const {
  const bool selected = view_->selectionModel() && view_->selectionModel()->isRowSelected(index.row(), index.parent());
  IndentDrawInfo info;
  info.painter = painter;
  info.rect = rect;
  info.index = index.siblingAtColumn(0);
  info.selected = selected;
  info.background = palette().color(QPalette::Base);
  if (OnCustomDrawIndentCell) OnCustomDrawIndentCell(info);
  done = info.done;
  if (!done) painter->fillRect(rect, info.background);
}

// An editor may be open in any part, so all delegates commit before the row is posted; posting
// first would leave the typed text out. Unbound, there is nothing to post and the result is true.
bool TreeList::PostEditor() {
  for (CellDelegate* d : delegates_) d->CommitOpenEditor();
  return !Bound() || boundModel_->Post();
}

void TreeList::ApplyOptions() {
  for (QTreeView* v : Views()) {
    v->setEditTriggers(options_.editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                        : QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(options_.multiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    v->header()->setSectionsMovable(options_.moving);
    v->header()->setSectionResizeMode(options_.sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    v->setSortingEnabled(false);
  }
  // There is a link only while bound; UseModel gives a new one the same option.
  if (link_) link_->SetMultiSelect(options_.multiSelect);
}

// Does nothing while Updating() holds. A fixed part whose columns add up to no width is hidden.
void TreeList::ApplyLayout() {
  if (Updating()) return;
  const bool anyLeft = columns_->RegionWidth(ColumnSet::Region::Left) > 0;
  const bool anyRight = columns_->RegionWidth(ColumnSet::Region::Right) > 0;
  const QTreeView* tree = TreeView();
  const std::pair<QTreeView*, ColumnSet::Region> regions[] = {
      {left_, ColumnSet::Region::Left}, {view_, ColumnSet::Region::Center}, {right_, ColumnSet::Region::Right}};
  for (const auto& [v, region] : regions) {
    columns_->ApplyToHeader(*v->header(), region);
    v->header()->setVisible(columns_->TotalHeaderHeight() > 0);
    v->header()->updateGeometry();
    v->setTreePosition(TreeColumnId());
    // Only the part with the tree column shows arrows and indent; the others keep their rows flush.
    v->setRootIsDecorated(v == tree);
    // The tree column may have come from another part, where this one's indent was set to 0, so
    // the style's own indent is restored here.
    if (v == tree)
      v->resetIndentation();
    else
      v->setIndentation(0);
  }
  left_->setVisible(anyLeft);
  right_->setVisible(anyRight);
  // A fixed part is exactly as wide as its columns and so needs no horizontal scrolling; the
  // center part takes the remaining width through its stretch factor.
  if (anyLeft) left_->setFixedWidth(columns_->RegionWidth(ColumnSet::Region::Left));
  if (anyRight) right_->setFixedWidth(columns_->RegionWidth(ColumnSet::Region::Right));
  indicator_->setVisible(indicatorVisible_);
  indicator_->setFixedWidth(IndicatorWidth());
  for (QTreeView* v : Views()) {
    static_cast<TreeListView*>(v)->Relayout();
    v->doItemsLayout();
  }
  UpdateMargins();
  for (QTreeView* v : Views()) v->header()->viewport()->update();
}

// The center part's horizontal bar takes height from its rows. The fixed parts get the same height
// as an empty margin, so all parts show equally many rows and reach the same scroll end.
void TreeList::UpdateMargins() {
  const int margin = HorizontalBarHeight(*view_);
  static_cast<TreeListView*>(left_)->SetBottomMargin(margin);
  static_cast<TreeListView*>(right_)->SetBottomMargin(margin);
}

void TreeList::resizeEvent(QResizeEvent* event) {
  ColumnView::resizeEvent(event);
  UpdateMargins();
}

}  // namespace widgets
