/*
 * Holds one band's attributes and reports changes to the owning column set, which also supplies
 * the band's columns.
 */
#include "platform/widgets/GridBand.h"

#include "platform/widgets/ColumnSet.h"

namespace widgets {

void GridBand::SetCaption(const QString& caption) {
  caption_ = caption;
  owner_->Changed(false);
}

void GridBand::SetVisible(bool visible) {
  visible_ = visible;
  owner_->Changed(false);
}

void GridBand::SetFixed(BandFixed fixed) {
  fixed_ = fixed;
  owner_->Normalize();
  owner_->Changed(false);
}

void GridBand::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  owner_->Changed(false);
}

// Added up anew at each call: visible columns of 64 and 80 beside a hidden one of 50 give 144.
int GridBand::Width() const {
  int width = 0;
  for (GridColumn* c : owner_->ColumnsOfBand(index_))
    if (c->Visible()) width += c->Width();
  return width;
}

QList<GridColumn*> GridBand::Columns() const { return owner_->ColumnsOfBand(index_); }

}  // namespace widgets
