/*
 * Holds the columns and bands of a view and the order in which columns are shown. columns_ owns
 * the columns in creation order, where a column's place is its id and its header section; order_
 * points to the same columns in display order. Changes to the order run through Normalize, which
 * keeps each band together, and then through Changed, which signals at once or, between
 * BeginUpdate and EndUpdate, later. ApplyToHeader pushes this state into a header, while
 * TakeSectionWidth and TakeOrderFromHeader bring the user's changes back.
 */
#include "platform/widgets/ColumnSet.h"

#include <QHeaderView>
#include <algorithm>

namespace widgets {

ColumnSet::ColumnSet(QObject* parent) : QObject(parent) {}
ColumnSet::~ColumnSet() = default;

GridColumn* ColumnSet::CreateColumn(const QString& name, const QString& caption, const QString& fieldName, int width,
                                    int bandIndex) {
  // The id is the slot the column is about to take in columns_. ColumnById and the header sections
  // rely on that match, so columns may only be appended.
  auto column = std::unique_ptr<GridColumn>(new GridColumn(this, static_cast<int>(columns_.size()), name));
  // An empty caption falls back to the field name, and then to the column's name.
  column->caption_ = caption.isEmpty() ? (fieldName.isEmpty() ? name : fieldName) : caption;
  column->fieldName_ = fieldName;
  column->width_ = width;
  column->bandIndex_ = bandIndex;
  GridColumn* raw = column.get();
  columns_.push_back(std::move(column));
  order_.push_back(raw);
  Normalize();
  Changed(true);
  return raw;
}

// Takes a display position, which changes when columns move; ColumnById takes the fixed id.
GridColumn* ColumnSet::Column(int index) const {
  return index >= 0 && index < ColumnCount() ? order_[static_cast<size_t>(index)] : nullptr;
}

GridColumn* ColumnSet::ColumnById(int id) const {
  return id >= 0 && id < static_cast<int>(columns_.size()) ? columns_[static_cast<size_t>(id)].get() : nullptr;
}

GridColumn* ColumnSet::ColumnByName(const QString& name) const {
  for (GridColumn* c : order_)
    if (c->Name() == name) return c;
  return nullptr;
}

// Columns without a field are skipped, so an empty name finds nothing.
GridColumn* ColumnSet::ColumnByFieldName(const QString& fieldName) const {
  for (GridColumn* c : order_)
    if (!c->FieldName().isEmpty() && c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

// Listed by id, not in display order, so entry n belongs to header section n.
QStringList ColumnSet::ColumnFields() const {
  QStringList fields;
  for (const auto& c : columns_) fields << c->FieldName();
  return fields;
}

int ColumnSet::IndexOf(const GridColumn* column) const {
  auto it = std::find(order_.begin(), order_.end(), column);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

GridBand* ColumnSet::CreateBand(const QString& caption, BandFixed fixed) {
  bands_.push_back(std::unique_ptr<GridBand>(new GridBand(this, static_cast<int>(bands_.size()), caption, fixed)));
  // A new band can claim existing columns: one created with band index 2 while only two bands
  // exist counts as band 0, and moves to its own band once the third is made.
  Normalize();
  Changed(false);
  return bands_.back().get();
}

GridBand* ColumnSet::Band(int index) const {
  return index >= 0 && index < BandCount() ? bands_[static_cast<size_t>(index)].get() : nullptr;
}

// Gives -1 when bands aren't in use. Otherwise an index out of range counts as band 0, so callers
// may use a result of 0 or more on bands_ directly.
int ColumnSet::EffectiveBand(const GridColumn& column) const {
  if (!Banded()) return -1;
  return column.BandIndex() >= 0 && column.BandIndex() < BandCount() ? column.BandIndex() : 0;
}

QList<GridColumn*> ColumnSet::ColumnsOfBand(int band) const {
  QList<GridColumn*> list;
  for (GridColumn* c : order_)
    if (EffectiveBand(*c) == band) list << c;
  return list;
}

void ColumnSet::SetBandsVisible(bool visible) {
  bandsVisible_ = visible;
  Changed(false);
}

void ColumnSet::SetHeaderVisible(bool visible) {
  headerVisible_ = visible;
  Changed(false);
}

void ColumnSet::SetHeaderHeight(int height) {
  headerHeight_ = std::max(0, height);
  Changed(false);
}

void ColumnSet::SetBandHeight(int height) {
  bandHeight_ = std::max(0, height);
  Changed(false);
}

void ColumnSet::SetRowHeight(int height) {
  rowHeight_ = std::max(0, height);
  Changed(false);
}

// When only bands are shown, their row takes the larger height: a band height of 20 and a header
// height of 24 give 24. TotalHeaderHeight then adds no header row, while in the usual case it
// gives 20 + 24 = 44.
int ColumnSet::PaintedBandHeight() const {
  if (!Banded() || !bandsVisible_) return 0;
  return BandsOnly() ? std::max(bandHeight_, headerHeight_) : bandHeight_;
}

int ColumnSet::TotalHeaderHeight() const {
  if (BandsOnly()) return PaintedBandHeight();
  return PaintedBandHeight() + (headerVisible_ ? headerHeight_ : 0);
}

bool ColumnSet::Shown(const GridColumn& column) const {
  if (!column.Visible()) return false;
  const int band = EffectiveBand(column);
  return band < 0 || bands_[static_cast<size_t>(band)]->Visible();
}

ColumnSet::Region ColumnSet::RegionOf(const GridColumn& column) const {
  const int band = EffectiveBand(column);
  if (band < 0) return Region::Center;
  switch (bands_[static_cast<size_t>(band)]->Fixed()) {
    case BandFixed::Left: return Region::Left;
    case BandFixed::Right: return Region::Right;
    default: return Region::Center;
  }
}

int ColumnSet::RegionWidth(Region region) const {
  int width = 0;
  for (GridColumn* c : order_)
    if (Shown(*c) && (region == Region::All || RegionOf(*c) == region)) width += c->Width();
  return width;
}

void ColumnSet::BeginUpdate() { ++updating_; }

void ColumnSet::EndUpdate() {
  // Only the outermost call signals, and a call without a matching BeginUpdate does nothing. The
  // flags are copied and cleared before the signals, so changes made by a handler aren't wiped
  // afterwards.
  if (updating_ == 0 || --updating_ > 0) return;
  const bool fields = pendingFields_;
  const bool any = pending_;
  pending_ = pendingFields_ = false;
  if (fields) emit FieldsChanged();
  if (any) emit LayoutChanged();
}

// A change of fields also counts as a change of layout, so FieldsChanged is followed by
// LayoutChanged, both here and in EndUpdate.
void ColumnSet::Changed(bool fields) {
  if (updating_ > 0) {
    pending_ = true;
    pendingFields_ = pendingFields_ || fields;
    return;
  }
  if (fields) emit FieldsChanged();
  emit LayoutChanged();
}

void ColumnSet::Normalize() {
  if (!Banded()) return;
  auto rank = [this](const GridColumn* c) {
    const int band = EffectiveBand(*c);
    const BandFixed fixed = bands_[static_cast<size_t>(band)]->Fixed();
    const int group = fixed == BandFixed::Left ? 0 : fixed == BandFixed::None ? 1 : 2;
    // The fixed kind outweighs the band number as long as there are fewer than 100000 bands: left
    // band 3 gives 3, unfixed band 0 gives 100000 and right band 1 gives 200001. The sort must be
    // stable, because the order inside a band is kept only by that.
    return group * 100000 + band;
  };
  std::stable_sort(order_.begin(), order_.end(),
                   [&](const GridColumn* a, const GridColumn* b) { return rank(a) < rank(b); });
}

// The position counts with the column already taken out: moving A to 1 in A B C gives B A C.
// Normalize may then pull the column back into its band.
void ColumnSet::MoveColumn(GridColumn* column, int position) {
  auto it = std::find(order_.begin(), order_.end(), column);
  if (it == order_.end()) return;
  order_.erase(it);
  position = std::clamp(position, 0, static_cast<int>(order_.size()));
  order_.insert(order_.begin() + position, column);
  Normalize();
  Changed(false);
}

// Counts positions only among the band's other columns. With x in band 0 and p q r in band 1,
// moving p to 1 leaves x q r, finds r as the band's second column and gives x q p r. An index past
// the end, such as 9, or a negative one puts the column after the band's last. The column must not
// be null, as its band is read first.
void ColumnSet::SetColIndex(GridColumn* column, int colIndex) {
  const int band = EffectiveBand(*column);
  auto it = std::find(order_.begin(), order_.end(), column);
  if (it == order_.end()) return;
  order_.erase(it);
  int seen = 0;
  size_t position = order_.size();
  size_t afterLast = order_.size();
  bool found = false;
  for (size_t i = 0; i < order_.size(); ++i) {
    if (EffectiveBand(*order_[i]) != band) continue;
    if (seen == colIndex && !found) {
      position = i;
      found = true;
    }
    afterLast = i + 1;
    ++seen;
  }
  if (!found) position = seen > 0 ? afterLast : order_.size();
  order_.insert(order_.begin() + static_cast<long>(position), column);
  Normalize();
  Changed(false);
}

ColumnLayout ColumnSet::SaveLayout() const {
  ColumnLayout layout;
  layout.headerHeight = headerHeight_;
  layout.bandHeight = bandHeight_;
  layout.rowHeight = rowHeight_;
  for (const auto& b : bands_) layout.bands.push_back({b->Caption(), b->Visible(), b->Fixed(), b->Index(), b->Width()});
  for (size_t i = 0; i < order_.size(); ++i) {
    const GridColumn* c = order_[i];
    layout.columns.push_back({c->Name(), c->FieldName(), c->Caption(), c->Visible(), c->Width(), static_cast<int>(i),
                              c->BandIndex(), c->ColIndex(), c->Tag()});
  }
  return layout;
}

// Columns are matched by name, and bands by index. A column is passed over when both field names
// are given and differ, so a saved state isn't applied to a column that now shows another field.
// Columns and bands the layout doesn't mention keep their settings.
void ColumnSet::RestoreLayout(const ColumnLayout& layout) {
  BeginUpdate();
  if (layout.headerHeight > 0) SetHeaderHeight(layout.headerHeight);
  if (layout.bandHeight > 0) SetBandHeight(layout.bandHeight);
  if (layout.rowHeight > 0) SetRowHeight(layout.rowHeight);
  for (const BandState& state : layout.bands) {
    GridBand* band = Band(state.index);
    if (!band) continue;
    band->caption_ = state.caption;
    band->visible_ = state.visible;
    band->fixed_ = state.fixed;
  }
  std::vector<std::pair<long, GridColumn*>> keyed;
  // Columns not in the layout keep their relative order behind the saved ones. With A B C D and
  // saved positions C 0 and A 1, the keys are 1, 1000001, 0 and 1000003, which gives C A B D.
  for (size_t i = 0; i < order_.size(); ++i) keyed.emplace_back(1000000L + static_cast<long>(i), order_[i]);
  for (const ColumnState& state : layout.columns) {
    GridColumn* c = ColumnByName(state.name);
    if (!c) continue;
    if (!state.fieldName.isEmpty() && !c->FieldName().isEmpty() &&
        state.fieldName.compare(c->FieldName(), Qt::CaseInsensitive) != 0)
      continue;
    c->caption_ = state.caption;
    c->visible_ = state.visible;
    c->width_ = std::max(state.width, c->minWidth_);
    c->bandIndex_ = state.bandIndex;
    c->tag_ = state.tag;
    for (auto& k : keyed)
      if (k.second == c) k.first = state.index;
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) order_[i] = keyed[i].second;
  Normalize();
  // Bands and columns were written directly, without Changed, so the flag is set by hand to make
  // EndUpdate emit LayoutChanged. Inside an outer update the signal waits for that one to end.
  pending_ = true;
  EndUpdate();
}

void ColumnSet::ApplyToHeader(QHeaderView& header, Region region) const {
  // Moving and resizing sections makes the header signal back; while this count is above zero, the
  // two Take methods ignore it instead of treating it as the user's doing.
  ++applying_;
  const int count = header.count();
  int visual = 0;
  for (GridColumn* c : order_) {
    // A header may have fewer sections than there are columns; those without one are skipped.
    if (c->Id() >= count) continue;
    const int from = header.visualIndex(c->Id());
    // Sections left of visual are already settled, so each move only shifts those still to be
    // placed. Hidden columns are placed too, which keeps the count right.
    if (from != visual) header.moveSection(from, visual);
    ++visual;
  }
  for (GridColumn* c : order_) {
    if (c->Id() >= count) continue;
    const bool shown = Shown(*c) && (region == Region::All || RegionOf(*c) == region);
    // Shown before it is measured, since a hidden section reports a size of 0.
    if (header.isSectionHidden(c->Id()) == shown) header.setSectionHidden(c->Id(), !shown);
    if (shown && header.sectionSize(c->Id()) != c->Width()) header.resizeSection(c->Id(), c->Width());
  }
  --applying_;
}

void ColumnSet::TakeSectionWidth(int id, int width) {
  GridColumn* c = ColumnById(id);
  // A width of 0 is what a header reports when a section is hidden; storing it would lose the
  // column's width.
  if (!c || applying_ || width <= 0 || c->width_ == width) return;
  // Dragging below the minimum stores the minimum and still signals, so that listeners can set the
  // header back to it.
  c->width_ = std::max(width, c->minWidth_);
  Changed(false);
}

void ColumnSet::TakeOrderFromHeader(const QHeaderView& header) {
  if (applying_) return;
  // With a and b in band 0 and c in band 1, dragging a behind c reads as b c a, and Normalize
  // makes it b a c. The signal is needed even if the order ends up as before, since the header
  // still shows the dragged one.
  std::stable_sort(order_.begin(), order_.end(), [&](const GridColumn* a, const GridColumn* b) {
    return header.visualIndex(a->Id()) < header.visualIndex(b->Id());
  });
  // A column dragged out of its band goes back to the band's edge.
  Normalize();
  Changed(false);
}

}  // namespace widgets
