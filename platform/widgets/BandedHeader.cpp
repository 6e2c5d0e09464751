/*
 * Draws a two-storey header from the state of a shared ColumnSet, which supplies heights, captions
 * and visibility. QHeaderView's own painting calls paintSection for the column captions, which
 * leaves the upper strip free; paintEvent then draws the bands there from the rectangles BandRect
 * computes. Mouse events in that strip are held back from the base class. The column ids serve as
 * logical section indexes throughout, so the two must stay in step.
 */
#include "platform/widgets/BandedHeader.h"

#include "platform/widgets/ColumnSet.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace widgets {

// The column set is held by reference and must outlive the header.
BandedHeader::BandedHeader(ColumnSet& columns, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), columns_(columns) {
  setDefaultAlignment(Qt::AlignCenter);
  setHighlightSections(false);
  // Band captions span sections, so a resize repaints the whole row.
  connect(this, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
  // A band's rectangle follows the positions of its columns, so a move can change bands beyond the
  // moved section.
  connect(this, &QHeaderView::sectionMoved, viewport(), qOverload<>(&QWidget::update));
}

QSize BandedHeader::sizeHint() const {
  // The views ask only for the height, which the columns set; the base would measure every
  // caption after each reset of the rows.
  return QSize(defaultSectionSize(), columns_.TotalHeaderHeight());
}

// Takes the span from the leftmost to the rightmost shown column. Sections at x 100 with width 80
// and at x 180 with width 50 give left 100, right 230 and a width of 130. Positions are relative
// to the viewport, so a scrolled header can yield a negative left edge.
QRect BandedHeader::BandRect(int band) const {
  int left = INT_MAX, right = INT_MIN;
  for (GridColumn* c : columns_.ColumnsOfBand(band)) {
    // Ids beyond this header's sections have no position here and are passed over, like hidden
    // ones.
    if (c->Id() >= count() || isSectionHidden(c->Id())) continue;
    const int x = sectionViewportPosition(c->Id());
    left = std::min(left, x);
    right = std::max(right, x + sectionSize(c->Id()));
  }
  // With no column shown, left is still INT_MAX and right INT_MIN, which must not reach the
  // subtraction below.
  if (left >= right) return {};
  return QRect(left, 0, right - left, columns_.PaintedBandHeight());
}

void BandedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // In bands-only mode the bands carry the captions, so the sections draw nothing.
  if (columns_.BandsOnly() || !columns_.HeaderVisible()) return;
  const GridColumn* column = columns_.ColumnById(logicalIndex);
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  // Only the top edge moves down; the band strip above is painted later by paintEvent.
  opt.rect = rect.adjusted(0, columns_.PaintedBandHeight(), 0, 0);
  opt.section = logicalIndex;
  opt.text = column ? column->Caption() : QString();
  opt.textAlignment = column ? column->HeaderAlignment() : Qt::AlignCenter;
  opt.state |= QStyle::State_Enabled | QStyle::State_Raised;
  opt.orientation = Qt::Horizontal;
  // Qt's naming: ascending order is shown with the SortDown indicator.
  if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
    opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                   : QStyleOptionHeader::SortUp;
  const int visual = visualIndex(logicalIndex);
  opt.position = visual == 0 ? QStyleOptionHeader::Beginning : QStyleOptionHeader::Middle;
  painter->save();
  painter->setFont(font());
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

void BandedHeader::paintEvent(QPaintEvent* event) {
  // The base paints first because bands go over several sections and would otherwise be covered by
  // them.
  QHeaderView::paintEvent(event);
  if (columns_.PaintedBandHeight() == 0) return;
  // QHeaderView is a scroll area, so painting has to target the viewport and not the widget
  // itself.
  QPainter painter(viewport());
  painter.setFont(font());
  for (int b = 0; b < columns_.BandCount(); ++b) {
    const GridBand* band = columns_.Band(b);
    if (!band->Visible()) continue;
    const QRect rect = BandRect(b);
    if (rect.isEmpty()) continue;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.text = band->Caption();
    opt.textAlignment = band->Alignment();
    opt.state |= QStyle::State_Enabled | QStyle::State_Raised;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::Middle;
    // paintSection is silent in this mode, so the sort mark would be lost unless a band shows it.
    if (columns_.BandsOnly()) {
      // The band stands for its column: show the sort mark of its first column.
      const QList<GridColumn*> cols = band->Columns();
      if (isSortIndicatorShown() && !cols.isEmpty() && sortIndicatorSection() == cols.first()->Id())
        opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                       : QStyleOptionHeader::SortUp;
    }
    style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
  }
}

// With a band height of 20, y 19 is in the strip and y 20 already in the captions. Bands-only mode
// answers false, so clicks on a band there reach QHeaderView and act on the section below.
bool BandedHeader::InBandRow(const QPoint& pos) const {
  return columns_.PaintedBandHeight() > 0 && !columns_.BandsOnly() && pos.y() < columns_.PaintedBandHeight();
}

// Clicks on a band caption neither sort nor move nor resize columns.
void BandedHeader::mousePressEvent(QMouseEvent* event) {
  if (InBandRow(event->position().toPoint())) return;
  QHeaderView::mousePressEvent(event);
}

void BandedHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (InBandRow(event->position().toPoint()) && state() == QHeaderView::NoState) return;
  QHeaderView::mouseReleaseEvent(event);
}

void BandedHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  if (InBandRow(event->position().toPoint())) return;
  QHeaderView::mouseDoubleClickEvent(event);
}

}  // namespace widgets
