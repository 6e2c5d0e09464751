/*
 * Colours wizard steps and lays out and paints the step bar. The two free functions work on lists
 * of labels and lines from any owner; TWizardStepBar uses them for its own. The bar's captions and
 * connector lines are child widgets, while the circles are painted, so SetCurrent both recolours
 * the children and asks for a repaint. CircleRect is the common base of Place and paintEvent,
 * which keeps the children aligned with the circles.
 */
#include "app/import/uWizardSteps.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kInset = 8;
constexpr int kTop = 12;
constexpr int kLabelWidth = 112;
const QColor kBarBackground(252, 252, 252);

// A negative count means the whole list; a larger one is cut to it, so 5 with 3 labels gives 3.
int Limit(int count, int size) { return count < 0 ? size : qMin(count, size); }

}  // namespace

void HighlightWizardSteps(int current, const QList<QLabel*>& labels, int count) {
  for (int i = 0; i < Limit(count, int(labels.size())); ++i) {
    QLabel* label = labels[i];
    QPalette p = label->palette();
    // The colour comes from a default palette and not from the label's own, which may still hold
    // the grey of an earlier call.
    p.setColor(QPalette::WindowText, i > current ? kStepGrey : QPalette().color(QPalette::WindowText));
    label->setPalette(p);
    QFont font = label->font();
    font.setBold(i == current);
    label->setFont(font);
  }
}

void HighlightWizardStepLines(int current, const QList<QWidget*>& lines, int count) {
  for (int i = 0; i < Limit(count, int(lines.size())); ++i) {
    QWidget* line = lines[i];
    QPalette p = line->palette();
    p.setColor(QPalette::Window, i > current ? kStepGrey : kStepBlue);
    line->setPalette(p);
    // A plain child widget does not paint its Window colour unless this is set.
    line->setAutoFillBackground(true);
    line->update();
  }
}

TWizardStepBar::TWizardStepBar(const QStringList& captions, int numberPoints, QWidget* parent)
    : QWidget(parent), numberPoints_(numberPoints) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kBarBackground);
  setPalette(p);
  setMinimumHeight(CircleSize() + 2 * kTop);
  for (int i = 0; i < captions.size(); ++i) {
    auto* label = new QLabel(captions[i], this);
    label->setObjectName(QStringLiteral("lblStep%1").arg(i + 1));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Labels << label;
    // The last step has no line after it, so there is one line fewer than captions.
    if (i + 1 < captions.size()) {
      auto* line = new QWidget(this);
      line->setObjectName(QStringLiteral("lineStep%1").arg(i + 1));
      Lines << line;
    }
  }
  SetCurrent(0);
}

void TWizardStepBar::SetCurrent(int step) {
  current_ = step;
  HighlightWizardSteps(step, Labels);
  HighlightWizardStepLines(step, Lines);
  update();
}

// With a width of 900 and three steps a segment is 300, and the circle of step 1 starts at x =
// 316.
QRect TWizardStepBar::CircleRect(int step) const {
  const int segment = Labels.isEmpty() ? width() : width() / int(Labels.size());
  return QRect(segment * step + 16, kTop, CircleSize(), CircleSize());
}

void TWizardStepBar::Place() {
  for (int i = 0; i < Labels.size(); ++i) {
    const QRect circle = CircleRect(i);
    Labels[i]->setGeometry(circle.right() + 8, circle.top() - 4, kLabelWidth, circle.height() + 8);
    if (i < Lines.size()) {
      const int from = Labels[i]->geometry().right() + 4;
      // Lines is one shorter than Labels, so step i + 1 exists here. In a narrow bar the end may
      // lie left of the start; the width is then held at 0.
      const int to = CircleRect(i + 1).left() - 6;
      Lines[i]->setGeometry(from, circle.center().y() - 1, qMax(0, to - from), 2);
    }
  }
}

void TWizardStepBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

void TWizardStepBar::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = this->font();
  font.setBold(true);
  font.setPointSize(numberPoints_);
  painter.setFont(font);
  for (int i = 0; i < Labels.size(); ++i) {
    QRect circle = CircleRect(i);
    // Takes 8 from each side: a circle of 44 is painted with 28, around the same centre.
    if (i != current_) circle.adjust(kInset, kInset, -kInset, -kInset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(i > current_ ? kStepGrey : kStepBlue);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, QString::number(i + 1));
  }
}
