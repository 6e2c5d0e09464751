/*
 * Holds one node of the grid's row tree and passes value, text and expansion requests on to the
 * grid when there is one. Setters store first and then report through Changed, which stays silent
 * for a row without a parent. A parent owns its children through unique_ptr, and Insert and Take
 * keep the back pointer in step with that ownership.
 */
#include "platform/widgets/VerticalGridRow.h"

#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridModel.h"

#include <QTreeView>
#include <algorithm>

namespace widgets {

VerticalGridRow::VerticalGridRow(VerticalGrid* grid, VerticalGridRow* parent, VerticalRowKind kind,
                                 const QString& name)
    : grid_(grid), parent_(parent), kind_(kind), name_(name) {}

VerticalGridRow::~VerticalGridRow() = default;

void VerticalGridRow::SetCaption(const QString& caption) {
  caption_ = caption;
  Changed();
}

void VerticalGridRow::SetFieldName(const QString& fieldName) {
  fieldName_ = fieldName;
  Changed();
}

void VerticalGridRow::Changed() {
  if (grid_ && parent_) grid_->RowChanged(this);
}

void VerticalGridRow::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

bool VerticalGridRow::Expanded() const {
  // Expansion is kept by the view alone, so a row outside the tree counts as collapsed.
  return grid_ && parent_ && grid_->View()->isExpanded(grid_->Model()->IndexOf(this));
}

void VerticalGridRow::SetExpanded(bool expanded) {
  if (grid_ && parent_) grid_->View()->setExpanded(grid_->Model()->IndexOf(this), expanded);
}

QVariant VerticalGridRow::Value() const { return grid_ ? grid_->Value(this) : ownValue_; }

bool VerticalGridRow::SetValue(const QVariant& value) {
  if (grid_) return grid_->SetValue(this, value);
  ownValue_ = value;
  return true;
}

QString VerticalGridRow::DisplayText() const { return grid_ ? grid_->DisplayText(this) : QString(); }

VerticalGridRow* VerticalGridRow::Child(int i) const {
  return i >= 0 && i < Count() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

// Searches the siblings, so the cost grows with their number; a row without a parent gives -1.
int VerticalGridRow::IndexInParent() const {
  if (!parent_) return -1;
  for (int i = 0; i < parent_->Count(); ++i)
    if (parent_->Child(i) == this) return i;
  return -1;
}

int VerticalGridRow::Level() const {
  int level = -1;  // the grid's invisible root is the parent of the top rows
  // A top row counts one step, to the root, and gets level 0; its child gets 1.
  for (const VerticalGridRow* p = parent_; p; p = p->parent_) ++level;
  return level;
}

VerticalGridRow* VerticalGridRow::Insert(int position, std::unique_ptr<VerticalGridRow> row) {
  // An out-of-range position becomes the nearest end, so -1 inserts first.
  position = std::clamp(position, 0, Count());
  row->parent_ = this;
  VerticalGridRow* raw = row.get();
  children_.insert(children_.begin() + position, std::move(row));
  return raw;
}

std::unique_ptr<VerticalGridRow> VerticalGridRow::Take(int position) {
  // The position is not clamped here: it must lie between 0 and Count() - 1.
  std::unique_ptr<VerticalGridRow> row = std::move(children_[static_cast<size_t>(position)]);
  children_.erase(children_.begin() + position);
  row->parent_ = nullptr;
  return row;
}

}  // namespace widgets
