#pragma once
// The columns and bands of a grid view or tree list and the view's header geometry (header, band and
// row heights). Views hold one, apply it to their header views and report the user's resizing and
// moving back. Display order keeps every band's columns together: left-fixed bands first, then the
// free bands, then the right-fixed ones, each group in band order.
#include "platform/widgets/ColumnLayout.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QHeaderView;

namespace widgets {

class ColumnSet : public QObject {
  Q_OBJECT
 public:
  enum class Region { All, Left, Center, Right };

  explicit ColumnSet(QObject* parent = nullptr);
  ~ColumnSet() override;

  GridColumn* CreateColumn(const QString& name, const QString& caption = QString(),
                           const QString& fieldName = QString(), int width = 64, int bandIndex = -1);
  int ColumnCount() const { return static_cast<int>(order_.size()); }
  GridColumn* Column(int index) const;  // in display order
  GridColumn* ColumnById(int id) const;
  GridColumn* ColumnByName(const QString& name) const;
  // The first column in display order bound to the field (letter case ignored).
  GridColumn* ColumnByFieldName(const QString& fieldName) const;
  // Field of each model column, by column id.
  QStringList ColumnFields() const;
  const std::vector<GridColumn*>& DisplayOrder() const { return order_; }
  int IndexOf(const GridColumn* column) const;

  GridBand* CreateBand(const QString& caption, BandFixed fixed = BandFixed::None);
  int BandCount() const { return static_cast<int>(bands_.size()); }
  GridBand* Band(int index) const;
  bool Banded() const { return !bands_.empty(); }
  // The band a column is shown under (-1 in a view without bands).
  int EffectiveBand(const GridColumn& column) const;
  QList<GridColumn*> ColumnsOfBand(int band) const;

  bool BandsVisible() const { return bandsVisible_; }
  void SetBandsVisible(bool visible);
  bool HeaderVisible() const { return headerVisible_; }
  void SetHeaderVisible(bool visible);
  // Bands carry the captions and there is no column header row.
  bool BandsOnly() const { return Banded() && bandsVisible_ && !headerVisible_; }
  int HeaderHeight() const { return headerHeight_; }
  void SetHeaderHeight(int height);
  int BandHeight() const { return bandHeight_; }
  void SetBandHeight(int height);
  // Height of the band row as painted (0 when not shown).
  int PaintedBandHeight() const;
  int TotalHeaderHeight() const;
  int RowHeight() const { return rowHeight_; }  // 0: the style's own
  void SetRowHeight(int height);

  // Visible and, in a banded view, under a visible band.
  bool Shown(const GridColumn& column) const;
  Region RegionOf(const GridColumn& column) const;
  // Sum of the shown columns' widths in a region.
  int RegionWidth(Region region) const;

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updating_ > 0; }

  ColumnLayout SaveLayout() const;
  // Columns are matched by name (and by field when both name one); bands by position. Unmatched
  // columns keep their attributes and come after the matched ones.
  void RestoreLayout(const ColumnLayout& layout);

  // Order, visibility (of the region's columns) and widths onto a header whose sections are the
  // column ids.
  void ApplyToHeader(QHeaderView& header, Region region = Region::All) const;
  bool Applying() const { return applying_ > 0; }
  // The user resized or moved sections.
  void TakeSectionWidth(int id, int width);
  void TakeOrderFromHeader(const QHeaderView& header);

 signals:
  void LayoutChanged();
  // Column fields changed: models rebind their columns.
  void FieldsChanged();

 private:
  friend class GridColumn;
  friend class GridBand;
  void Changed(bool fields);
  void Normalize();
  void MoveColumn(GridColumn* column, int position);
  void SetColIndex(GridColumn* column, int colIndex);

  std::vector<std::unique_ptr<GridColumn>> columns_;  // by id
  std::vector<GridColumn*> order_;
  std::vector<std::unique_ptr<GridBand>> bands_;
  bool bandsVisible_ = true;
  bool headerVisible_ = true;
  int headerHeight_ = 22;
  int bandHeight_ = 22;
  int rowHeight_ = 0;
  int updating_ = 0;
  bool pending_ = false;
  bool pendingFields_ = false;
  mutable int applying_ = 0;
};

}  // namespace widgets
