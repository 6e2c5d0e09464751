/*
 * Shows palette entries as colour swatches, in the open list and in the closed field alike. The
 * items hold no colour: the row number is the palette index, so the order of insertion carries the
 * meaning. The delegate and paintEvent both pass that row to DrawItem, which keeps the two views
 * the same.
 */
#include "report/windows/PaletteList.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "platform/rtl/Colors.h"
#include "report/windows/DialogUnits.h"

namespace {

class PaletteDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TPaletteComboBox::DrawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {60, TPaletteComboBox::kItemHeight};
  }
};

}  // namespace

TPaletteComboBox::TPaletteComboBox(bool withNone, QWidget* parent) : QComboBox(parent) {
  // Rows 0 to 15 come first, so the extra entry lands on row 16, the index DrawItem tests for.
  for (int i = 0; i < 16; ++i) addItem(QString());
  if (withNone) addItem(QStringLiteral("无"));
  setItemDelegate(new PaletteDelegate(this));
  setMinimumWidth(70);
}

void TPaletteComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool selected) {
  painter.save();
  painter.fillRect(rect, Qt::white);
  // At the item height of 18 the side is 14, which leaves two pixels above and below.
  const int side = rect.height() - 4;
  const QRect swatch(rect.left() + 4, rect.top() + 2, side, side);
  painter.setPen(QPen(Qt::black, 1));
  if (index == 16) {
    painter.setBrush(Qt::NoBrush);
  } else {
    painter.setBrush(rtl::ToQColor(rtl::TColor(report::IntToColor(index))));
  }
  // A one-pixel outline reaches one pixel past the rectangle's size, hence the -1.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  if (index == 16) {
    painter.setPen(Qt::black);
    painter.drawText(QRect(swatch.right() + 6, rect.top(), rect.width() - side - 10, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("无"));
  }
  if (selected) {
    painter.setPen(QPen(QColor(0, 0, 128), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

void TPaletteComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // With no choice (-1) the field stays empty.
  if (currentIndex() >= 0) DrawItem(painter, field, currentIndex(), false);
}
