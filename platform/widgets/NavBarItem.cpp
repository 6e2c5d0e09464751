#include "platform/widgets/NavBarItem.h"

#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"

#include <QMouseEvent>
#include <QPainter>

namespace widgets {
namespace {

constexpr int kImageSize = 16;

}  // namespace

NavBarItem::NavBarItem(NavBar& bar, NavBarGroup& group, const QString& caption, const QString& hint, int imageIndex)
    : QWidget(nullptr), bar_(bar), group_(group), caption_(caption), hint_(hint), imageIndex_(imageIndex) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_Hover);
}

int NavBarItem::IndexInGroup() const { return group_.IndexOfItem(this); }

void NavBarItem::SetCaption(const QString& caption) {
  caption_ = caption;
  updateGeometry();
  update();
}

void NavBarItem::SetImageIndex(int index) {
  imageIndex_ = index;
  update();
}

void NavBarItem::SetItalic(bool italic) {
  QFont f = font();
  f.setItalic(italic);
  setFont(f);
  update();
}

void NavBarItem::SetTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

bool NavBarItem::Selected() const { return bar_.SelectedItem() == this; }

QSize NavBarItem::sizeHint() const {
  const QFontMetrics fm(font());
  return {fm.horizontalAdvance(caption_) + kImageSize + 36, std::max(fm.height(), kImageSize) + 8};
}

void NavBarItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& pal = palette();
  const bool selected = Selected();
  if (selected) painter.fillRect(rect().adjusted(2, 1, -2, -1), pal.color(QPalette::Highlight).lighter(170));
  int x = 8 + 10 * group_.Level();
  const QIcon image = bar_.Image(imageIndex_);
  if (!image.isNull()) {
    image.paint(&painter, QRect(x, (height() - kImageSize) / 2, kImageSize, kImageSize));
    x += kImageSize + 4;
  }
  QFont f = font();
  f.setUnderline(hover_ && isEnabled());
  painter.setFont(f);
  QColor color = textColor_.isValid() ? textColor_ : pal.color(QPalette::WindowText);
  if (!isEnabled()) color = pal.color(QPalette::Disabled, QPalette::WindowText);
  painter.setPen(color);
  const QRect text(x, 0, width() - x - 4, height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(caption_, Qt::ElideRight, text.width()));
}

void NavBarItem::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) bar_.ItemClicked(this);
}

void NavBarItem::enterEvent(QEnterEvent*) {
  hover_ = true;
  update();
}

void NavBarItem::leaveEvent(QEvent*) {
  hover_ = false;
  update();
}

}  // namespace widgets
