/*
 * Builds a caption and value grid from a tree view, a model and a delegate, all working on one
 * tree of rows owned through root_. Changes to the rows are bracketed by the model's begin and end
 * calls, and then the view state the model does not carry (spanning, hiding, expansion) is set on
 * the view. Stored values pass through the model, and changes are told by the grid's signals. An
 * open editor is committed before rows are deleted or the grid's read-only state is turned on.
 */
#include "platform/widgets/VerticalGrid.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/VerticalGridDelegate.h"
#include "platform/widgets/VerticalGridModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>
#include <stdexcept>

namespace widgets {
namespace {

// The indent left of a row belongs to its caption cell, so it takes the caption's colour.
class VerticalGridView : public QTreeView {
 public:
  VerticalGridView(VerticalGrid& grid) : QTreeView(&grid), grid_(grid) {}

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
    // The background goes in before the base call so that the expand arrows are drawn on top of
    // it, and the grid line comes last so that nothing covers it.
    const VerticalGridRow* row = grid_.Model()->RowOf(index);
    painter->fillRect(rect, row && row->IsCategory() ? VerticalGridDelegate::CategoryBackground(palette())
                                                     : VerticalGridDelegate::CaptionBackground(palette()));
    QTreeView::drawBranches(painter, rect, index);
    painter->setPen(VerticalGridDelegate::GridLineColor(palette()));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  }

 private:
  VerticalGrid& grid_;
};

}  // namespace

// The root is a category without a parent. It is created before the model, which takes a reference
// to it, and it is not a row of the grid: functions that test Parent() use that to refuse it.
VerticalGrid::VerticalGrid(QWidget* parent)
    : QFrame(parent), root_(std::make_unique<VerticalGridRow>(this, nullptr, VerticalRowKind::Category, QString())) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  model_ = new VerticalGridModel(*root_, this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new VerticalGridView(*this);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setModel(model_);
  view_->header()->hide();
  view_->header()->setStretchLastSection(true);
  view_->setColumnWidth(VerticalGridModel::CaptionColumn, 120);
  // Lets the view measure one row for all; this holds because the delegate's sizeHint gives every
  // row the height of RowHeight().
  view_->setUniformRowHeights(true);
  view_->setIndentation(14);
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setExpandsOnDoubleClick(true);
  view_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  delegate_ = new VerticalGridDelegate(*this);
  view_->setItemDelegate(delegate_);
  layout->addWidget(view_);

  // Connected after setModel, because that call gives the view a new selection model.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            VerticalGridRow* row = model_->RowOf(current);
            // The caption of an editor row is not a cell of its own: the value takes the focus.
            if (row && !row->IsCategory() && current.column() == VerticalGridModel::CaptionColumn) {
              // Moving the current cell raises this signal again with the value column, and that
              // nested call does the rest, so this one returns.
              view_->setCurrentIndex(current.siblingAtColumn(VerticalGridModel::ValueColumn));
              return;
            }
            // The previous row comes from the stored index and is compared by row, so a move
            // between cells of one row updates focused_ but emits nothing.
            VerticalGridRow* before = model_->RowOf(focused_);
            focused_ = current.siblingAtColumn(VerticalGridModel::CaptionColumn);
            if (row != before) {
              view_->viewport()->update();
              emit FocusedRowChanged(row, before);
            }
          });
  connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { emit RowClick(model_->RowOf(index)); });
  connect(view_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { emit RowDblClick(model_->RowOf(index)); });
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) { emit CategoryExpanded(model_->RowOf(index)); });
  connect(view_, &QTreeView::collapsed, this,
          [this](const QModelIndex& index) { emit CategoryCollapsed(model_->RowOf(index)); });
  connect(model_, &VerticalGridModel::EditFailed, this, &VerticalGrid::ReportEditError);
}

VerticalGrid::~VerticalGrid() {
  // The view and the model must not outlive the rows they point into.
  disconnect(model_, nullptr, this, nullptr);
  // Deleted by hand because members such as root_ are destroyed before the base class deletes
  // child objects; left to that, both would still exist after the rows were freed. The view goes
  // first since it reads the model.
  delete view_;
  model_->SetDataSet(nullptr);
  delete model_;
}

void VerticalGrid::SetDataSet(db::DataSet* dataSet) { model_->SetDataSet(dataSet); }

db::DataSet* VerticalGrid::DataSet() const { return model_->DataSet(); }

// Empty names are exempt, so any number of rows may go without one.
bool VerticalGrid::NameTaken(const QString& name) const {
  return !name.isEmpty() && RowByName(name) != nullptr;
}

VerticalGridRow* VerticalGrid::InsertRow(VerticalRowKind kind, const QString& name, const QString& caption,
                                         VerticalGridRow* parent, int position) {
  // Checked before anything is changed, so a throw leaves the grid as it was.
  if (NameTaken(name)) throw std::invalid_argument("vertical grid row name in use: " + name.toStdString());
  VerticalGridRow* owner = parent ? parent : root_.get();
  position = std::clamp(position, 0, owner->Count());
  auto row = std::make_unique<VerticalGridRow>(this, owner, kind, name);
  row->caption_ = caption;
  if (kind == VerticalRowKind::Category) row->properties_ = EditorProperties::Of(EditorKind::Label);
  // The model takes nullptr for the top level, so the root is not passed on. The caption and
  // properties are already set, since views may read the row as soon as EndInsert signals.
  model_->BeginInsert(owner == root_.get() ? nullptr : owner, position);
  VerticalGridRow* raw = owner->Insert(position, std::move(row));
  model_->EndInsert();
  // Needs the row's index in the model, so it can only follow EndInsert.
  ApplyRowState(raw);
  if (kind == VerticalRowKind::Category) view_->expand(model_->IndexOf(raw));
  return raw;
}

VerticalGridRow* VerticalGrid::AddCategory(const QString& name, const QString& caption, VerticalGridRow* parent) {
  return InsertRow(VerticalRowKind::Category, name, caption, parent, (parent ? parent : root_.get())->Count());
}

VerticalGridRow* VerticalGrid::AddEditorRow(const QString& name, const QString& caption, const QString& fieldName,
                                            VerticalGridRow* parent) {
  VerticalGridRow* row =
      InsertRow(VerticalRowKind::Editor, name, caption, parent, (parent ? parent : root_.get())->Count());
  row->fieldName_ = fieldName;
  return row;
}

// Returns false for null, for a row of another grid and for the root. The row's own children go
// with it.
bool VerticalGrid::DeleteRow(VerticalGridRow* row) {
  if (!row || row->Grid() != this || !row->Parent()) return false;
  // Stores the text being typed while its row still exists; the editor's callbacks hold a plain
  // pointer to that row.
  delegate_->CommitOpenEditor();
  VerticalGridRow* owner = row->Parent();
  const int position = row->IndexInParent();
  model_->BeginRemove(owner == root_.get() ? nullptr : owner, position);
  // Holding the row here keeps it alive until after EndRemove, so pointers to it stay good while
  // the removal is signalled.
  std::unique_ptr<VerticalGridRow> gone = owner->Take(position);
  model_->EndRemove();
  return true;
}

void VerticalGrid::ClearRows() {
  delegate_->CommitOpenEditor();
  model_->BeginResetRows();
  root_->children_.clear();
  model_->EndResetRows();
}

int VerticalGrid::Count() const { return root_->Count(); }

VerticalGridRow* VerticalGrid::Row(int i) const { return root_->Child(i); }

std::vector<VerticalGridRow*> VerticalGrid::AllRows() const {
  std::vector<VerticalGridRow*> rows;
  std::vector<VerticalGridRow*> stack;
  // Pushed last to first so that they are popped in display order: category A with rows A1 and A2,
  // then B, gives A, A1, A2, B.
  for (int i = root_->Count() - 1; i >= 0; --i) stack.push_back(root_->Child(i));
  while (!stack.empty()) {
    VerticalGridRow* row = stack.back();
    stack.pop_back();
    rows.push_back(row);
    for (int i = row->Count() - 1; i >= 0; --i) stack.push_back(row->Child(i));
  }
  return rows;
}

VerticalGridRow* VerticalGrid::RowByName(const QString& name) const {
  for (VerticalGridRow* row : AllRows())
    if (row->Name() == name) return row;
  return nullptr;
}

// Unlike RowByName, this ignores case. When several rows show the same field, the first in display
// order is returned.
VerticalGridRow* VerticalGrid::RowByFieldName(const QString& fieldName) const {
  for (VerticalGridRow* row : AllRows())
    if (row->Bound() && row->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return row;
  return nullptr;
}

VerticalGridRow* VerticalGrid::FocusedRow() const { return model_->RowOf(view_->currentIndex()); }

void VerticalGrid::SetFocusedRow(VerticalGridRow* row) {
  if (!row || row->Grid() != this || !row->Parent()) return;
  // A category takes the focus on its caption, an editor row on its value, which matches the
  // redirect in the currentChanged handler.
  const QModelIndex index =
      model_->IndexOf(row, row->IsCategory() ? VerticalGridModel::CaptionColumn : VerticalGridModel::ValueColumn);
  view_->setCurrentIndex(index);
  view_->scrollTo(index);
}

void VerticalGrid::FullExpand() { view_->expandAll(); }

void VerticalGrid::FullCollapse() { view_->collapseAll(); }

void VerticalGrid::SetRowHeaderWidth(int width) { view_->setColumnWidth(VerticalGridModel::CaptionColumn, width); }

int VerticalGrid::RowHeaderWidth() const { return view_->columnWidth(VerticalGridModel::CaptionColumn); }

void VerticalGrid::SetRowHeight(int height) {
  rowHeight_ = height;
  view_->doItemsLayout();
}

// Zero or less means automatic: a font 16 pixels high gives rows of 22.
int VerticalGrid::RowHeight() const { return rowHeight_ > 0 ? rowHeight_ : QFontMetrics(font()).height() + 6; }

void VerticalGrid::SetReadOnly(bool readOnly) {
  // Committed before the flag changes, so text typed so far is stored under the old state.
  if (readOnly) delegate_->CommitOpenEditor();
  readOnly_ = readOnly;
  model_->SetReadOnly(readOnly);
  view_->viewport()->update();
}

// Works on a copy, so what the hook changes applies to this one query and not to the row. It runs
// on every paint of a value cell and should stay quick.
EditorProperties VerticalGrid::EditPropertiesOf(VerticalGridRow& row) const {
  EditorProperties properties = row.Properties();
  if (OnGetEditProperties) OnGetEditProperties(row, properties);
  return properties;
}

// The model, the read-only property and the editor kind can each forbid editing. The last two are
// read after the hook, so it can lock a row for the moment.
bool VerticalGrid::RowEditable(VerticalGridRow& row) const {
  if (!model_->RowEditable(row)) return false;
  const EditorProperties properties = EditPropertiesOf(row);
  return !properties.readOnly && properties.kind != EditorKind::Label;
}

QVariant VerticalGrid::Value(const VerticalGridRow* row) const { return row ? model_->RowValue(*row) : QVariant(); }

bool VerticalGrid::SetValue(VerticalGridRow* row, const QVariant& value) {
  if (!row || row->Grid() != this || row->IsCategory()) return false;
  // Compared as text, so storing a value that reads the same returns true without emitting
  // RowValueChanged.
  const QString before = db::ValueToText(Value(row));
  if (!model_->setData(model_->IndexOf(row, VerticalGridModel::ValueColumn), value, Qt::EditRole)) return false;
  if (before != db::ValueToText(Value(row))) emit RowValueChanged(row);
  return true;
}

QString VerticalGrid::DisplayText(const VerticalGridRow* row) const {
  if (!row || row->IsCategory()) return {};
  return model_->data(model_->IndexOf(row, VerticalGridModel::ValueColumn), Qt::DisplayRole).toString();
}

bool VerticalGrid::PostEditor() {
  delegate_->CommitOpenEditor();
  db::DataSet* ds = DataSet();
  // With no active dataset there is nothing to post, which counts as success.
  if (!ds || !ds->Active()) return true;
  try {
    ds->CheckBrowseMode();
    return true;
  } catch (const std::exception& e) {
    ReportEditError(QString::fromUtf8(e.what()));
    return false;
  }
}

void VerticalGrid::RowChanged(VerticalGridRow* row) {
  ApplyRowState(row);
  model_->RowChanged(row);
}

// The view keeps spanning and hiding by itself, not from the model, so both are set again for each
// inserted or changed row. A category spans both columns, because it has a caption and no value.
void VerticalGrid::ApplyRowState(VerticalGridRow* row) {
  if (!row || !row->Parent()) return;
  const QModelIndex parent = model_->IndexOf(row->Parent());
  const int position = row->IndexInParent();
  view_->setFirstColumnSpanned(position, parent, row->IsCategory());
  view_->setRowHidden(position, parent, !row->Visible());
}

void VerticalGrid::ReportEditError(const QString& message) {
  // A handler replaces the message box altogether.
  if (OnEditError) {
    OnEditError(message);
    return;
  }
  Dialogs::ExecMessage(this, QMessageBox::Warning, QApplication::applicationDisplayName(), message, QMessageBox::Ok);
}

}  // namespace widgets
