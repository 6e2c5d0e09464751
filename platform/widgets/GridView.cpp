/*
 * Shows a dataset as three tables side by side over one model, with one selection and one vertical
 * position, so that the outer two stay in place while the middle one scrolls sideways. Signals of
 * the model drive the upkeep: filters hide rows in the tables, not in the model, and a filter pass
 * ends by finding the groups among the rows still shown. Grouping orders the dataset by the group
 * field, makes the first row of each group taller and paints a header into the added height. Row
 * numbers are model rows, so hidden rows count in them.
 */
#include "platform/widgets/GridView.h"

#include "platform/widgets/BandedHeader.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/CursorLink.h"
#include "platform/widgets/DataSetModel.h"
#include "platform/widgets/FixedParts.h"
#include "platform/widgets/IndicatorHeader.h"
#include "platform/widgets/Popups.h"
#include "platform/widgets/UpdatesPause.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <algorithm>

namespace widgets {

// A part of the grid; the group headers are painted over its rows.
class GridTableView : public PartView<QTableView> {
 public:
  GridTableView(GridView& grid) : PartView<QTableView>(&grid), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    PartView<QTableView>::paintEvent(event);
    grid_.PaintGroupHeaders(*this);
  }

 private:
  GridView& grid_;
};

GridView::GridView(QWidget* parent) : ColumnView(parent), model_(new DataSetModel(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  left_ = MakeView(true);
  main_ = MakeView(false);
  right_ = MakeView(true);
  layout->addWidget(left_);
  layout->addWidget(main_, 1);
  layout->addWidget(right_);
  // The loop below hands this selection model to both fixed parts, so connecting to it once covers
  // all three tables.
  selection_ = main_->selectionModel();
  for (QTableView* fixed : {left_, right_}) {
    ShareSelection(*main_, *fixed);
    FollowVertically<QTableView>(static_cast<GridTableView&>(*main_), static_cast<GridTableView&>(*fixed));
  }
  // A column resize can make the horizontal bar appear or vanish without any resize of this
  // widget, so the range is watched too.
  connect(main_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &GridView::UpdateMargins);
  link_ = new CursorLink(*main_, *model_);
  connect(selection_, &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            for (QTableView* v : Views()) v->verticalHeader()->viewport()->update();
            emit FocusedRowChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
          });
  connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] {
    for (QTableView* v : Views()) v->verticalHeader()->viewport()->update();
    emit SelectionChanged();
  });
  connect(model_, &DataSetModelBase::EditFailed, this, &GridView::ReportEditError);
  // ApplyLayout sizes the rows listed in groupStarts_, so the filter pass, which ends in
  // UpdateGroups, has to find the groups of the new rows first.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    ApplyFilters();
    ApplyLayout();
  });
  connect(model_, &QAbstractItemModel::rowsInserted, this, &GridView::ApplyFilters);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &GridView::ApplyFilters);
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
    // Changed data can move a row into or out of a filter or a group. ApplyFilters already ends in
    // UpdateGroups, so one of the two calls is enough.
    if (!filters_.isEmpty())
      ApplyFilters();
    else if (groupColumn_ >= 0)
      UpdateGroups();
    for (QTableView* v : Views()) v->verticalHeader()->viewport()->update();
  });
  // Needs the three parts and link_, which it hands the multi-select option, so it cannot run
  // earlier in the constructor.
  ApplyOptions();
  ApplyLayout();
}

GridView::~GridView() {
  // The views call back into this object while they go; they go first.
  disconnect(model_, nullptr, this, nullptr);
  // The link was built on main_ and model_, so it goes while both still exist.
  delete link_;
  for (QTableView* v : Views()) delete v;
  // The model is a child object and outlives this body; it lets go of the dataset here, before the
  // base classes are destroyed.
  model_->SetDataSet(nullptr);
}

// Builds one part with its own column header, row indicator and delegate over the shared model.
// The fixed parts get no scroll bars, since they follow the main part vertically and are made as
// wide as their columns.
QTableView* GridView::MakeView(bool fixed) {
  auto* view = new GridTableView(*this);
  view->setFrameShape(QFrame::NoFrame);
  auto* header = new BandedHeader(*columns_, view);
  view->setHorizontalHeader(header);
  auto* indicator = new IndicatorHeader(*this, view);
  // Asked through a callback, so the indicator sees the dataset's present state: an active dataset
  // in any state but Browse counts as being edited.
  indicator->RowEditing = [this] {
    const db::DataSet* ds = DataSet();
    return ds && ds->Active() && ds->State() != db::DataSetState::Browse;
  };
  view->setVerticalHeader(indicator);
  view->setModel(model_);
  // One delegate per view: an editor's commit must reach only the view that opened it.
  auto* delegate = new CellDelegate(*this);
  // Slot 0 belongs to the left part, 1 to the main part and 2 to the right one. left_ is assigned
  // only after the first call returns, which tells the two fixed parts apart, so the left part
  // must be made before the right one.
  delegates_[fixed ? (left_ ? 2 : 0) : 1] = delegate;
  view->setItemDelegate(delegate);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setWordWrap(false);
  view->setCornerButtonEnabled(false);
  // Scrolling per item makes the vertical bar count rows, not pixels, so a position copied from
  // one part to another means the same row.
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  if (fixed) {
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QHeaderView::sectionResized, this,
          [this](int logical, int, int size) { columns_->TakeSectionWidth(logical, size); });
  connect(header, &QHeaderView::sectionMoved, this, [this, header] { columns_->TakeOrderFromHeader(*header); });
  connect(header, &QHeaderView::sectionClicked, this, &GridView::HeaderClicked);
  connect(header, &QHeaderView::customContextMenuRequested, this,
          [this, view](const QPoint& pos) { ShowFilterMenu(view, pos); });
  connect(view, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit CellClick(index.row(), ColumnOf(index)); });
  connect(view, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit CellDblClick(index.row(), ColumnOf(index)); });
  return view;
}

void GridView::SetDataSet(db::DataSet* dataSet) {
  model_->SetColumnFields(columns_->ColumnFields());
  model_->SetDataSet(dataSet);
  // Groups are runs of equal neighbours, so the new dataset needs the group order: unsorted values
  // A, B, A would give three headers instead of two.
  if (groupColumn_ >= 0) ApplySort();
}

db::DataSet* GridView::DataSet() const { return model_->DataSet(); }
QAbstractItemModel* GridView::ItemModel() const { return model_; }
QAbstractItemView* GridView::FocusView() const { return main_; }

void GridView::FieldsChanged() {
  // Every model column is one column of the view, named by its id.
  model_->SetColumnFields(columns_->ColumnFields());
}

int GridView::RowCount() const { return model_->rowCount(); }

int GridView::FocusedRow() const {
  const QModelIndex current = selection_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void GridView::SetFocusedRow(int row) {
  const QModelIndex current = selection_->currentIndex();
  // Keeps the current column, or takes the first one when nothing is current. A row out of range
  // gives an invalid index and leaves the focus where it was.
  const QModelIndex target = model_->index(row, current.isValid() ? current.column() : 0);
  if (target.isValid()) main_->setCurrentIndex(target);
}

QList<int> GridView::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selection_->selectedRows()) rows << index.row();
  // The selection model lists rows in the order of its ranges, not from top to bottom, hence the
  // sort.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void GridView::SelectRows(const QList<int>& rows) {
  QItemSelection selection;
  for (int row : rows) {
    const QModelIndex index = model_->index(row, 0);
    if (index.isValid()) selection.select(index, index);
  }
  // One index per row is enough, as the Rows flag widens it to the whole row. Rows out of range
  // were skipped above, and an empty list clears the selection.
  selection_->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QModelIndex GridView::CellIndex(int row, const GridColumn* column) const {
  // A column's id is its model column, so the index stays right after the user moves columns
  // about.
  return column ? model_->index(row, column->Id()) : QModelIndex();
}

QVariant GridView::Value(int row, const QString& fieldName) const {
  return model_->FieldValue(model_->index(row, 0), fieldName);
}

QString GridView::DisplayText(int row, const GridColumn* column) const {
  const QModelIndex index = CellIndex(row, column);
  return index.isValid() ? DisplayTextOf(index) : QString();
}

// An editor may be open in any of the three parts; with none open the main part's delegate
// answers.
CellDelegate* GridView::Delegate() const {
  for (CellDelegate* d : delegates_)
    if (d->OpenEditor()) return d;
  return delegates_[1];
}

bool GridView::PostEditor() {
  // Typed text must reach the record before it is posted, and the open editor may belong to any
  // part.
  for (CellDelegate* d : delegates_) d->CommitOpenEditor();
  return model_->Post();
}

void GridView::SortByColumn(const GridColumn* column, Qt::SortOrder order) {
  if (!column) return;
  sortColumn_ = column->Id();
  sortOrder_ = order;
  // A grouped view cannot sort by this column alone, since that would tear the groups apart;
  // ApplySort keeps the group field as the first key and reads the two members set above.
  if (groupColumn_ >= 0)
    ApplySort();
  else
    model_->sort(column->Id(), order);
  // The parts use the same logical indexes, so each gets the same mark, whichever of them shows
  // the column.
  for (QTableView* v : Views()) {
    v->horizontalHeader()->setSortIndicatorShown(true);
    v->horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
  }
}

void GridView::HeaderClicked(int logicalIndex) {
  const GridColumn* column = columns_->ColumnById(logicalIndex);
  if (!options_.sorting || !column || !column->Sorting() || column->FieldName().isEmpty()) {
    // Keep the headers' marks where the data is sorted.
    for (QTableView* v : Views()) v->horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
    return;
  }
  // A first click on a column sorts ascending, a second one descending, a third ascending again; a
  // click on another column starts with ascending.
  const Qt::SortOrder order =
      sortColumn_ == logicalIndex && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  SortByColumn(column, order);
}

// Collects the distinct display texts from the top until limit of them are found; the limit counts
// texts, not rows. Rows hidden by a filter are read too, so their values can still be chosen. The
// result is in text order, with "10" before "9".
QStringList GridView::ColumnValues(const GridColumn* column, int limit) const {
  QSet<QString> seen;
  QStringList values;
  for (int r = 0; r < model_->rowCount() && values.size() < limit; ++r) {
    const QString text = DisplayText(r, column);
    if (!seen.contains(text)) {
      seen.insert(text);
      values << text;
    }
  }
  values.sort();
  return values;
}

void GridView::ShowFilterMenu(QTableView* view, const QPoint& pos) {
  if (!options_.filtering) return;
  const GridColumn* column = columns_->ColumnById(view->horizontalHeader()->logicalIndexAt(pos));
  if (!column) return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("(全部)"), this, [this, column] { SetColumnFilter(column, {}); });
  menu->addSeparator();
  // Each action carries the real text; "(空白)" is only the caption for an empty one.
  for (const QString& value : ColumnValues(column))
    menu->addAction(value.isEmpty() ? QStringLiteral("(空白)") : value, this,
                    [this, column, value] { SetColumnFilter(column, {value}); });
  PopupAt(*menu, view->horizontalHeader()->viewport()->mapToGlobal(pos));
}

void GridView::SetColumnFilter(const GridColumn* column, const QStringList& values) {
  if (!column) return;
  // An empty list removes the column's filter, whereas a list holding one empty text keeps just
  // the blank cells.
  if (values.isEmpty())
    filters_.remove(column->Id());
  else
    filters_.insert(column->Id(), values);
  ApplyFilters();
}

void GridView::ClearFilters() {
  filters_.clear();
  ApplyFilters();
}

// A row must pass the filter of every filtered column, and passes one by matching any of its
// values. With {"A", "B"} on one column and {"X"} on another, a row showing A and Y is hidden.
// Display texts are compared, the same texts the filter menu offers.
bool GridView::RowFilteredOut(int row) const {
  for (auto it = filters_.begin(); it != filters_.end(); ++it)
    if (!it.value().contains(DisplayText(row, columns_->ColumnById(it.key())))) return true;
  return false;
}

void GridView::ApplyFilters() {
  // Without a filter and with no row hidden there is nothing to show again: a list of many rows
  // is not walked for nothing.
  if (!filters_.isEmpty() || rowsHidden_) {
    // After the last filter is removed rowsHidden_ is still true, so one more full pass runs; it
    // shows the rows again and sets the flag to false, and later calls skip the walk.
    bool hidden = false;
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r) {
      const bool hide = !filters_.isEmpty() && RowFilteredOut(r);
      hidden = hidden || hide;
      for (QTableView* v : Views())
        if (v->isRowHidden(r) != hide) v->setRowHidden(r, hide);
    }
    rowsHidden_ = hidden;
  }
  UpdateGroups();
}

// ---- grouping ----

void GridView::SetGroupColumn(const GridColumn* column) {
  const int id = column ? column->Id() : -1;
  if (id == groupColumn_) return;
  groupColumn_ = id;
  // The order comes first, because UpdateGroups only compares each shown row with the one shown
  // before it.
  ApplySort();
  UpdateGroups();
}

GridColumn* GridView::GroupColumn() const { return groupColumn_ >= 0 ? columns_->ColumnById(groupColumn_) : nullptr; }

void GridView::ApplySort() {
  db::DataSet* dataSet = DataSet();
  if (!dataSet || !dataSet->Active()) return;
  const GridColumn* group = GroupColumn();
  const GridColumn* sorted = sortColumn_ >= 0 ? columns_->ColumnById(sortColumn_) : nullptr;
  // Without a group the model sorts by the one column, as SortByColumn does.
  if (!group && sorted) {
    model_->sort(sortColumn_, sortOrder_);
    return;
  }
  // The group field leads and the clicked column orders the rows inside each group: grouping by
  // DEPT with NAME descending gives "DEPT;NAME DESC". With neither, the key list is empty.
  QStringList keys;
  if (group && !group->FieldName().isEmpty()) keys << group->FieldName();
  if (sorted && !sorted->FieldName().isEmpty())
    keys << sorted->FieldName() + (sortOrder_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
  // An order the dataset refuses is reported to the user and does not escape into the signal or
  // setter that led here.
  try {
    dataSet->SetIndexFieldNames(keys.join(u';'));
  } catch (const std::exception& e) {
    ReportEditError(QString::fromUtf8(e.what()));
  }
}

// Finds the runs of equal display text among the shown rows. With row 1 hidden and A, A, B in rows
// 0, 2 and 3, starts becomes {0, 3} and sizes {2, 1}. Both lists run in parallel, and starts is
// ascending, which the binary searches below rely on.
void GridView::UpdateGroups() {
  std::vector<int> starts, sizes;
  if (const GridColumn* column = GroupColumn()) {
    QString previous;
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r) {
      if (main_->isRowHidden(r)) continue;
      const QString text = DisplayText(r, column);
      // The test for an empty list opens the first group even when its text is blank and so equals
      // the initial previous.
      if (starts.empty() || text != previous) {
        starts.push_back(r);
        sizes.push_back(0);
        previous = text;
      }
      ++sizes.back();
    }
  }
  if (starts.empty() && groupStarts_.empty()) return;
  // The old first rows must return to plain height before their list is replaced, or they would
  // stay tall; only then do the new ones get room for a header.
  SizeGroupRows(0);
  groupStarts_ = std::move(starts);
  groupSizes_ = std::move(sizes);
  SizeGroupRows(RowHeight());
  for (QTableView* v : Views()) v->viewport()->update();
}

// An extra of 0 gives the plain row height; RowHeight() doubles it, so a 20 pixel row becomes 40,
// the upper half for the header.
void GridView::SizeGroupRows(int extra) {
  const int rows = model_->rowCount();
  const int height = RowHeight() + extra;
  for (QTableView* v : Views()) {
    QHeaderView* header = v->verticalHeader();
    // A header that shows its changes finds each section's position anew for every resize.
    const UpdatesPause pause(*header);
    // The list may still come from before rows were removed, hence the check against the row
    // count. Rows of the right height are skipped, as each resize costs a layout step.
    for (int r : groupStarts_)
      if (r < rows && header->sectionSize(r) != height) header->resizeSection(r, height);
  }
}

// The height to keep free above a cell's content: one row height in the first row of a group, the
// strip PaintGroupHeaders fills, and 0 elsewhere.
int GridView::GroupHeaderSpace(const QModelIndex& index) const {
  if (groupStarts_.empty() || !index.isValid()) return 0;
  return std::binary_search(groupStarts_.begin(), groupStarts_.end(), index.row()) ? RowHeight() : 0;
}

// Gives a text such as "Dept: Sales (3)" for the first row of a group and an empty one for other
// rows. The number counts shown rows only.
QString GridView::GroupHeaderText(int row) const {
  const auto it = std::lower_bound(groupStarts_.begin(), groupStarts_.end(), row);
  const GridColumn* column = GroupColumn();
  if (!column || it == groupStarts_.end() || *it != row) return {};
  const QString value = DisplayText(row, column);
  const int count = groupSizes_[size_t(it - groupStarts_.begin())];
  return QStringLiteral("%1: %2 (%3)")
      .arg(column->Caption(), value.isEmpty() ? QStringLiteral("(空白)") : value, QString::number(count));
}

void GridView::PaintGroupHeaders(QTableView& view) const {
  if (groupStarts_.empty()) return;
  const int height = RowHeight();
  const int top = view.rowAt(0);
  if (top < 0) return;
  // rowAt gives -1 when the rows end above the lower edge; the loop then runs on to the last
  // group.
  const int bottom = view.rowAt(view.viewport()->height() - 1);
  // The text runs on from the leftmost part into the next ones, as if the parts were one.
  const QTableView* first = left_->isVisible() ? left_ : main_;
  // How far this part's cells begin to the right of the first part's. At 150 pixels the text
  // starts at 6 - 150 = -144, so this part shows the piece that follows on from its neighbour.
  const int shift = view.viewport()->mapTo(this, QPoint()).x() - first->viewport()->mapTo(this, QPoint()).x();
  QPainter painter(view.viewport());
  painter.setFont(font());
  // The search skips the groups above the first row in sight, so painting costs no more with many
  // groups.
  for (auto it = std::lower_bound(groupStarts_.begin(), groupStarts_.end(), top);
       it != groupStarts_.end() && (bottom < 0 || *it <= bottom); ++it) {
    const QRect strip(0, view.rowViewportPosition(*it), view.viewport()->width(), height);
    painter.fillRect(strip, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(strip.adjusted(6 - shift, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, GroupHeaderText(*it));
  }
}

void GridView::ApplyOptions() {
  const QAbstractItemView::EditTriggers triggers =
      options_.editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers;
  for (QTableView* v : Views()) {
    v->setEditTriggers(triggers);
    v->setSelectionMode(options_.multiSelect ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    QHeaderView* header = v->horizontalHeader();
    header->setSectionsMovable(options_.moving);
    header->setSectionResizeMode(options_.sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Clickable whatever the sorting option says, because HeaderClicked checks that option itself.
    header->setSectionsClickable(true);
  }
  link_->SetMultiSelect(options_.multiSelect);
}

void GridView::ApplyLayout() {
  // Skipped during a batch of updates, so the changes made in it do not each cost a layout.
  if (Updating()) return;
  const bool anyLeft = columns_->RegionWidth(ColumnSet::Region::Left) > 0;
  const bool anyRight = columns_->RegionWidth(ColumnSet::Region::Right) > 0;
  // The row indicator belongs at the outer left edge, so only the leftmost shown part displays its
  // vertical header.
  QTableView* indicatorView = anyLeft ? left_ : main_;
  // A fixed part without columns is not shown; off the model it does not follow every reset of the
  // rows. One taken back needs the rows the filters hide.
  const bool attached = AttachPart(left_, anyLeft) | AttachPart(right_, anyRight);
  const int headerHeight = columns_->TotalHeaderHeight();
  const int rowHeight = RowHeight();
  const std::pair<QTableView*, ColumnSet::Region> regions[] = {
      {left_, ColumnSet::Region::Left}, {main_, ColumnSet::Region::Center}, {right_, ColumnSet::Region::Right}};
  for (const auto& [view, region] : regions) {
    columns_->ApplyToHeader(*view->horizontalHeader(), region);
    view->horizontalHeader()->setVisible(headerHeight > 0);
    view->horizontalHeader()->updateGeometry();
    QHeaderView* vertical = view->verticalHeader();
    // Either setting visits every row; new rows take the default anyway.
    if (vertical->minimumSectionSize() != std::min(rowHeight, 8)) vertical->setMinimumSectionSize(std::min(rowHeight, 8));
    if (vertical->defaultSectionSize() != rowHeight) vertical->setDefaultSectionSize(rowHeight);
    vertical->setVisible(indicatorVisible_ && view == indicatorView);
    vertical->updateGeometry();
  }
  left_->setVisible(anyLeft);
  right_->setVisible(anyRight);
  const int indicator = indicatorVisible_ ? IndicatorWidth() : 0;
  // The left part holds the indicator as well as its columns: 120 pixels of columns and an
  // indicator of 30 make it 150 wide.
  if (anyLeft) left_->setFixedWidth(columns_->RegionWidth(ColumnSet::Region::Left) + indicator);
  if (anyRight) right_->setFixedWidth(columns_->RegionWidth(ColumnSet::Region::Right));
  if (attached && rowsHidden_) ApplyFilters();
  // A new default height or a part just given back its model leaves the group rows at plain
  // height, so their extra room is set again.
  SizeGroupRows(RowHeight());
  for (QTableView* v : Views()) static_cast<GridTableView*>(v)->Relayout();
  UpdateMargins();
  for (QTableView* v : Views()) v->horizontalHeader()->viewport()->update();
}

// Gives a part the model or takes it away, and does nothing when that is already so. True means
// the model was given back, the one case where the caller must hide the filtered rows again.
bool GridView::AttachPart(QTableView* part, bool shown) {
  if (shown == (part->model() == model_)) return false;
  if (shown) {
    part->setModel(model_);
    // setModel gives the part a fresh selection model of its own; without the shared one it would
    // select apart from the others.
    ShareSelection(*main_, *part);
  } else {
    part->setModel(nullptr);
  }
  return shown;
}

// The fixed parts have no horizontal bar, so they leave its height free at the bottom; otherwise
// they would have room for more rows than the main part and could scroll out of step with it. The
// margin is 0 while the bar is not shown.
void GridView::UpdateMargins() {
  const int margin = HorizontalBarHeight(*main_);
  static_cast<GridTableView*>(left_)->SetBottomMargin(margin);
  static_cast<GridTableView*>(right_)->SetBottomMargin(margin);
}

void GridView::resizeEvent(QResizeEvent* event) {
  ColumnView::resizeEvent(event);
  UpdateMargins();
}

}  // namespace widgets
