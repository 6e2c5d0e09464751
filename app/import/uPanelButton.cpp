#include "app/import/uPanelButton.h"

#include <QMouseEvent>

TPanelButton::TPanelButton(const QString& caption, QWidget* parent)
    : QLabel(caption, parent), normal_(kPanelGrey), hover_(kPanelBlue), chosenColor_(kPanelBlue), text_(Qt::black),
      chosenText_(Qt::white) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  Repaint();
}

void TPanelButton::SetColors(const QColor& normal, const QColor& hover, const QColor& chosen) {
  normal_ = normal;
  hover_ = hover;
  chosenColor_ = chosen.isValid() ? chosen : hover;
  Repaint();
}

void TPanelButton::SetTextColors(const QColor& normal, const QColor& chosen) {
  text_ = normal;
  chosenText_ = chosen;
  Repaint();
}

void TPanelButton::SetChosen(bool chosen) {
  chosen_ = chosen;
  Repaint();
}

void TPanelButton::enterEvent(QEnterEvent* event) {
  under_ = true;
  Repaint();
  QLabel::enterEvent(event);
}

void TPanelButton::leaveEvent(QEvent* event) {
  under_ = false;
  Repaint();
  QLabel::leaveEvent(event);
}

void TPanelButton::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint())) emit clicked();
}

void TPanelButton::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) Repaint();
}

void TPanelButton::Repaint() {
  QPalette p = palette();
  const bool lit = chosen_ || (under_ && isEnabled());
  p.setColor(QPalette::Window, chosen_ ? chosenColor_ : lit ? hover_ : normal_);
  QColor text = lit ? chosenText_ : text_;
  if (!isEnabled()) text = QColor(160, 160, 160);
  p.setColor(QPalette::WindowText, text);
  setPalette(p);
}
