/*
 * Offers fixed zoom percentages in a combo box and centres a control on its panel. The entry text
 * is the key throughout: the delegate reads the number out of it to pick a picture, and FollowZoom
 * builds the same text from a scale to find the entry.
 */
#include "report/windows/ZoomList.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include "report/engine/Units.h"
#include "report/windows/PreviewIcons.h"

namespace report {

namespace {

class ZoomDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data().toString();
    const int zoom = ZoomOf(text);
    const PreviewIcon icon = zoom == 100 ? PreviewIcon::Zoom100 : zoom > 100 ? PreviewIcon::ZoomIn : PreviewIcon::ZoomOut;
    painter->save();
    painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? option.palette.highlight() : QBrush(Qt::white));
    const QPixmap picture = PreviewPixmap(icon);
    painter->drawPixmap(option.rect.left() + 1, option.rect.top() + (option.rect.height() - picture.height()) / 2, picture);
    painter->setPen(Qt::black);
    painter->drawText(option.rect.adjusted(picture.width() + 18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
  }
};

}  // namespace

const QStringList& ZoomItems() {
  static const QStringList items = {QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                                    QStringLiteral("70%"),  QStringLiteral("50%"),  QStringLiteral("25%")};
  return items;
}

// The last character is dropped unseen, so "100" without its sign would give 10; a remainder that
// is no number gives 0.
int ZoomOf(const QString& text) { return text.left(text.size() - 1).toInt(); }

void SetUpZoomList(QComboBox* list) {
  list->addItems(ZoomItems());
  // The view does not own its delegate; the list as parent frees it.
  list->setItemDelegate(new ZoomDelegate(list));
  list->setCurrentText(QStringLiteral("100%"));
  list->setMinimumWidth(80);
}

void FollowZoom(QComboBox* list, int scale) {
  const QSignalBlocker block(list);
  // A scale of 70 finds index 3; 85 finds nothing, and the resulting -1 clears the selection.
  list->setCurrentIndex(int(ZoomItems().indexOf(QString::number(scale) + QLatin1Char('%'))));
}

void CentreOnPanel(const QScrollArea& scrollBox, QWidget& panel, QWidget& control) {
  const QSize client = scrollBox.viewport()->size();
  // The extra 20 keeps a margin of 10 on each side: a control 600 wide in a client 500 wide gets a
  // panel of 620 and sits at 10. In a client 801 wide the offset is 100.5, rounded to 100.
  const int width = std::max(client.width(), control.width() + 20);
  const int height = std::max(client.height(), control.height() + 20);
  panel.resize(width, height);
  control.move(Round((width - control.width()) / 2.0), Round((height - control.height()) / 2.0));
}

}  // namespace report
