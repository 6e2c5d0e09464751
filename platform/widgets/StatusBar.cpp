#include "platform/widgets/StatusBar.h"

#include "platform/widgets/Gauge.h"

#include <QLabel>

namespace widgets {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  gauge_ = new widgets::Gauge(this);  // qualified: Gauge() is also our accessor
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  gauge_->setTextVisible(false);
  gauge_->setFixedWidth(160);
  gauge_->setMaximumHeight(14);
  addPermanentWidget(gauge_);
  gauge_->hide();
}

int StatusBar::AddPanel(int width, const QString& text) {
  auto* panel = new QLabel(text, this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setContentsMargins(3, 0, 3, 0);
  // The margins alone keep the text off the bevel: a framed label's own indent would take half an
  // "x" more and cut the text of a narrow panel ("版本：8" in 50 pixels).
  panel->setIndent(0);
  panel->setFixedWidth(width);
  addWidget(panel);
  panels_.push_back(panel);
  widths_.push_back(width);
  return PanelCount() - 1;
}

QLabel* StatusBar::Panel(int i) const { return i >= 0 && i < PanelCount() ? panels_[static_cast<size_t>(i)] : nullptr; }

QString StatusBar::PanelText(int i) const { return Panel(i) ? Panel(i)->text() : QString(); }

void StatusBar::SetPanelText(int i, const QString& text) {
  if (QLabel* panel = Panel(i)) panel->setText(text);
}

int StatusBar::PanelWidth(int i) const { return Panel(i) ? widths_[static_cast<size_t>(i)] : 0; }

void StatusBar::SetPanelWidth(int i, int width) {
  QLabel* panel = Panel(i);
  if (!panel) return;
  widths_[static_cast<size_t>(i)] = width;
  if (i != stretch_) panel->setFixedWidth(width);
}

bool StatusBar::PanelVisible(int i) const { return Panel(i) && !Panel(i)->isHidden(); }

void StatusBar::SetPanelVisible(int i, bool visible) {
  if (QLabel* panel = Panel(i)) panel->setVisible(visible);
}

void StatusBar::SetStretchPanel(int i) {
  // Panels are placed once; the stretched one grows in place instead of being added again.
  if (QLabel* old = Panel(stretch_)) old->setFixedWidth(widths_[static_cast<size_t>(stretch_)]);
  stretch_ = Panel(i) ? i : -1;
  if (QLabel* panel = Panel(stretch_)) {
    panel->setMinimumWidth(widths_[static_cast<size_t>(stretch_)]);
    panel->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const bool hidden = panel->isHidden();
    removeWidget(panel);
    insertWidget(stretch_, panel, 1);
    panel->setVisible(!hidden);
  }
}

void StatusBar::StartGauge(int maximum) {
  gauge_->setRange(0, std::max(0, maximum));
  gauge_->setValue(0);
  gauge_->show();
}

void StatusBar::StepGauge(int by) { SetGaugePosition(GaugePosition() + by); }

void StatusBar::SetGaugePosition(int position) {
  // QProgressBar ignores a value out of range; the system's gauges stop at their ends.
  gauge_->setValue(std::clamp(position, gauge_->minimum(), gauge_->maximum()));
}

void StatusBar::HideGauge() { gauge_->hide(); }

int StatusBar::GaugePosition() const { return gauge_->value(); }

int StatusBar::GaugeMaximum() const { return gauge_->maximum(); }

bool StatusBar::GaugeVisible() const { return !gauge_->isHidden(); }

}  // namespace widgets
