#include "platform/widgets/TreeList.h"

#include "platform/widgets/BandedHeader.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeChecks.h"
#include "platform/widgets/TreeListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>
#include <QHBoxLayout>

namespace widgets {
namespace {

constexpr int kImageSize = 16;

// The tree view with the indent hook.
class TreeListView : public QTreeView {
 public:
  explicit TreeListView(TreeList& owner) : QTreeView(&owner), owner_(owner) {}

 protected:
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
    if (event->type() == QEvent::Paint && isVisible()) update();
    return QWidget::eventFilter(watched, event);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int top = view_.viewport()->geometry().top();
    const int bottom = view_.viewport()->geometry().bottom();
    IndicatorDrawInfo corner;
    corner.painter = &painter;
    corner.rect = QRect(0, 0, width(), top);
    corner.font = font();
    corner.background = palette().color(QPalette::Button);
    corner.textColor = palette().color(QPalette::ButtonText);
    if (top > 0) owner_.PaintIndicator(corner);
    const QModelIndex current = view_.currentIndex().siblingAtColumn(0);
    const db::DataSet* ds = owner_.DataSet();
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
  view_ = new TreeListView(*this);
  indicator_ = new TreeIndicator(*this, *view_);
  layout->addWidget(indicator_);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setHeader(new BandedHeader(*columns_, view_));
  view_->setUniformRowHeights(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setAllColumnsShowFocus(true);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view_->setExpandsOnDoubleClick(false);
  delegate_ = new CellDelegate(*this);
  view_->setItemDelegate(delegate_);
  layout->addWidget(view_);
  QHeaderView* header = view_->header();
  header->setStretchLastSection(false);
  connect(header, &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) { columns_->TakeSectionWidth(logical, size); });
  connect(header, &QHeaderView::sectionMoved, this, [this, header] { columns_->TakeOrderFromHeader(*header); });
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) { emit NodeExpanded(NodeOf(index)); });
  connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) { emit NodeCollapsed(NodeOf(index)); });
  connect(view_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit CellClick(NodeOf(index), ColumnOf(index)); });
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit CellDblClick(NodeOf(index), ColumnOf(index)); });
  connect(boundModel_, &DataSetModelBase::EditFailed, this, &TreeList::ReportEditError);
  UseModel(unboundModel_);
  ApplyOptions();
  ApplyLayout();
}

TreeList::~TreeList() {
  // The view calls back into this object while it goes; it goes first.
  disconnect(boundModel_, nullptr, this, nullptr);
  delete link_;
  delete indicator_;
  delete view_;
  boundModel_->SetDataSet(nullptr);
}

void TreeList::UseModel(QAbstractItemModel* model) {
  if (view_->model() == model) return;
  delete link_;
  link_ = nullptr;
  QItemSelectionModel* old = view_->selectionModel();
  view_->setModel(model);
  delete old;
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            indicator_->update();
            if (current.siblingAtColumn(0) != previous.siblingAtColumn(0))
              emit FocusedNodeChanged(NodeOf(current), NodeOf(previous));
          });
  if (model == boundModel_) {
    link_ = new CursorLink(*view_, *boundModel_);
    link_->SetMultiSelect(options_.multiSelect);
  }
  ApplyLayout();
}

void TreeList::SetDataSet(db::DataSet* dataSet, const QString& keyField, const QString& parentField,
                          const QString& rootValue) {
  boundModel_->SetColumnFields(columns_->ColumnFields());
  boundModel_->SetTreeFields(keyField, parentField, rootValue);
  boundModel_->SetDataSet(dataSet);
  UseModel(dataSet ? static_cast<QAbstractItemModel*>(boundModel_) : unboundModel_);
}

db::DataSet* TreeList::DataSet() const { return Bound() ? boundModel_->DataSet() : nullptr; }
bool TreeList::Bound() const { return view_->model() == boundModel_; }
QAbstractItemModel* TreeList::ItemModel() const { return view_->model(); }
QAbstractItemView* TreeList::FocusView() const { return view_; }

void TreeList::FieldsChanged() {
  boundModel_->SetColumnFields(columns_->ColumnFields());
  unboundModel_->SetColumnCount(columns_->ColumnCount());
  ApplyLayout();
}

TreeNode TreeList::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? TreeNode(const_cast<TreeList*>(this), index.siblingAtColumn(0)) : TreeNode();
}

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

void TreeList::SetKeyColumn(const GridColumn* column) {
  if (column) unboundModel_->SetKeyColumn(column->Id());
}

int TreeList::Count() const { return ItemModel()->rowCount(); }

TreeNode TreeList::TopNode(int i) const { return NodeOf(ItemModel()->index(i, 0)); }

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
  const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
  view_->setCurrentIndex(node.Index(column));
  view_->scrollTo(node.Index(column));
}

TreeNode TreeList::FindNodeByKey(const QString& key) const {
  return NodeOf(Bound() ? boundModel_->FindKey(key) : unboundModel_->FindKey(key));
}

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

void TreeList::FullExpand() { view_->expandAll(); }

void TreeList::FullCollapse() { view_->collapseAll(); }

void TreeList::ExpandToLevel(int level) {
  const bool enabled = view_->updatesEnabled();
  view_->setUpdatesEnabled(false);
  ForEachNode([&](const TreeNode& node) {
    if (node.HasChildren()) view_->setExpanded(node.Index(), node.Level() < level);
    return true;
  });
  view_->setUpdatesEnabled(enabled);
}

void TreeList::ExpandBelowKey(const QString& key) {
  const TreeNode node = FindNodeByKey(key);
  if (node.Valid()) view_->expandRecursively(node.Index());
}

void TreeList::SetCheckBoxes(bool on) {
  checkBoxes_ = on;
  boundModel_->SetCheckable(on);
  unboundModel_->SetCheckable(on);
  view_->viewport()->update();
}

void TreeList::SetImages(const QList<QIcon>& images) {
  images_ = images;
  view_->viewport()->update();
}

void TreeList::SetImageIndexByValue(const QString& fieldOrColumnName, const QHash<QString, int>& images) {
  imageField_ = fieldOrColumnName;
  imageByValue_ = images;
  view_->viewport()->update();
}

int TreeList::NodeImageIndex(const TreeNode& node) const {
  if (OnGetNodeImageIndex) return OnGetNodeImageIndex(node);
  if (imageField_.isEmpty()) return -1;
  return imageByValue_.value(node.Value(imageField_).toString(), -1);
}

int TreeList::TreeColumnId() const {
  for (GridColumn* c : columns_->DisplayOrder())
    if (columns_->Shown(*c)) return c->Id();
  return 0;
}

QRect TreeList::CheckRectIn(const QRect& cell) const {
  return CellDelegate::CheckRect(cell, Qt::AlignLeft, view_);
}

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
    used = box.right() - rect.left() + 3;
  }
  const int image = NodeImageIndex(NodeOf(index));
  if (image >= 0 && image < images_.size()) {
    const QRect target(rect.left() + used + 1, rect.top() + (rect.height() - kImageSize) / 2, kImageSize, kImageSize);
    images_[image].paint(painter, target);
    used += kImageSize + 3;
  }
  return used;
}

bool TreeList::DecorationClicked(const QPoint& pos, const QRect& rect, const QModelIndex& index) {
  if (!checkBoxes_ || index.column() != TreeColumnId() || !CheckRectIn(rect).contains(pos)) return false;
  const TreeNode node = NodeOf(index);
  node.SetCheckState(node.CheckState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  emit NodeCheckChanged(node);
  return true;
}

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

bool TreeList::PostEditor() {
  delegate_->CommitOpenEditor();
  return !Bound() || boundModel_->Post();
}

void TreeList::ApplyOptions() {
  view_->setEditTriggers(options_.editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(options_.multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  view_->header()->setSectionsMovable(options_.moving);
  view_->header()->setSectionResizeMode(options_.sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  view_->setSortingEnabled(false);
  if (link_) link_->SetMultiSelect(options_.multiSelect);
}

void TreeList::ApplyLayout() {
  if (Updating()) return;
  columns_->ApplyToHeader(*view_->header(), ColumnSet::Region::All);
  view_->header()->setVisible(columns_->TotalHeaderHeight() > 0);
  view_->header()->updateGeometry();
  view_->setTreePosition(TreeColumnId());
  indicator_->setVisible(indicatorVisible_);
  indicator_->setFixedWidth(IndicatorWidth());
  view_->doItemsLayout();
  view_->header()->viewport()->update();
}

}  // namespace widgets
