#pragma once
// The horizontal header of grid views and tree lists: column captions, and above them the band row,
// each band caption spanning its shown columns in this header. In bands-only mode the bands fill
// the whole header and carry the captions.
#include <QHeaderView>

namespace widgets {

class ColumnSet;

class BandedHeader : public QHeaderView {
  Q_OBJECT
 public:
  BandedHeader(ColumnSet& columns, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // The area a band covers in this header's viewport (empty when none of its columns is shown here).
  QRect BandRect(int band) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool InBandRow(const QPoint& pos) const;
  ColumnSet& columns_;
};

}  // namespace widgets
