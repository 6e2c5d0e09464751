#pragma once
// A band: a caption over a run of adjacent columns in the second header row. Its width is always the
// sum of its visible columns' widths. Fixed bands stay at the left or right edge while the rest
// scrolls (grid views and tree lists).
#include <QList>
#include <QString>
#include <Qt>

namespace widgets {

class ColumnSet;
class GridColumn;

// Stored as 0, 1, 2 in the column templates.
enum class BandFixed { None = 0, Left = 1, Right = 2 };

class GridBand {
 public:
  int Index() const { return index_; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  BandFixed Fixed() const { return fixed_; }
  void SetFixed(BandFixed fixed);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  // Sum of the widths of the band's visible columns.
  int Width() const;
  // The band's columns in display order.
  QList<GridColumn*> Columns() const;

 private:
  friend class ColumnSet;
  GridBand(ColumnSet* owner, int index, const QString& caption, BandFixed fixed)
      : owner_(owner), index_(index), caption_(caption), fixed_(fixed) {}

  ColumnSet* owner_;
  int index_;
  QString caption_;
  bool visible_ = true;
  BandFixed fixed_;
  Qt::Alignment alignment_ = Qt::AlignCenter;
};

}  // namespace widgets
