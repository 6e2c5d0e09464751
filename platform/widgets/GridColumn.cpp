/*
 * Keeps one column's attributes and leaves position and band questions to the owning column set,
 * which is told of layout changes; two text helpers serve as display hooks.
 */
#include "platform/widgets/GridColumn.h"

#include "platform/widgets/ColumnSet.h"

#include <algorithm>

namespace widgets {

int GridColumn::Index() const { return owner_->IndexOf(this); }

void GridColumn::Changed(bool fields) { owner_->Changed(fields); }

void GridColumn::SetCaption(const QString& caption) {
  caption_ = caption;
  Changed();
}

void GridColumn::SetFieldName(const QString& fieldName) {
  fieldName_ = fieldName;
  // True says that the field binding changed, not just the look.
  Changed(true);
}

void GridColumn::SetWidth(int width) {
  width_ = std::max(width, minWidth_);
  Changed();
}

void GridColumn::SetMinWidth(int minWidth) {
  minWidth_ = std::max(0, minWidth);
  // Keeps width_ at or above minWidth_: a width of 64 grows to 80 when the minimum becomes 80.
  if (width_ < minWidth_) width_ = minWidth_;
  Changed();
}

void GridColumn::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

void GridColumn::SetBandIndex(int bandIndex) {
  bandIndex_ = bandIndex;
  owner_->MoveColumn(this, owner_->ColumnCount());  // last in its new band
}

// Counts the columns of the same effective band that come earlier in display order; -1 when the
// column is not in that order.
int GridColumn::ColIndex() const {
  const int band = owner_->EffectiveBand(*this);
  int position = 0;
  for (GridColumn* c : owner_->DisplayOrder()) {
    if (c == this) return position;
    if (owner_->EffectiveBand(*c) == band) ++position;
  }
  return -1;
}

void GridColumn::SetColIndex(int colIndex) { owner_->SetColIndex(this, colIndex); }

void GridColumn::SetIndex(int index) { owner_->MoveColumn(this, index); }

void GridColumn::SetHeaderAlignment(Qt::Alignment alignment) {
  headerAlignment_ = alignment;
  Changed();
}

void GridColumn::SetProperties(const EditorProperties& properties) { properties_ = properties; }

namespace {

bool NumberOf(const QString& text, double& value) {
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace

// "0.00" becomes empty, while a text that is no number stays as it is.
void BlankZeroText(QString& text) {
  double value = 0;
  if (text.trimmed().isEmpty() || (NumberOf(text, value) && value == 0)) text.clear();
}

// " 5 " becomes "5%"; "0" and "abc" both become empty.
void RateText(QString& text) {
  double value = 0;
  if (NumberOf(text, value) && value != 0)
    text = text.trimmed() + QStringLiteral("%");
  else
    text.clear();
}

}  // namespace widgets
