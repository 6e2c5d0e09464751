#include "platform/widgets/Gauge.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace widgets {

Gauge::Gauge(QWidget* parent) : QProgressBar(parent) {}

void Gauge::paintEvent(QPaintEvent* event) {
  if (minimum() != maximum()) {
    QProgressBar::paintEvent(event);
    return;
  }
  // Styles draw an empty range as the busy animation: draw it as the start of a range instead.
  QStylePainter painter(this);
  QStyleOptionProgressBar option;
  initStyleOption(&option);
  option.maximum = option.minimum + 1;
  option.progress = option.minimum;
  painter.drawControl(QStyle::CE_ProgressBar, option);
}

}  // namespace widgets
