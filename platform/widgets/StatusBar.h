#pragma once
// A status bar of panels (text and width each; one panel may take the width the others leave) and a
// gauge at its right that long writes reset, step and hide.
#include <QStatusBar>
#include <vector>

class QLabel;
class QProgressBar;

namespace widgets {

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  int AddPanel(int width, const QString& text = QString());
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int i) const;
  void SetPanelText(int i, const QString& text);
  int PanelWidth(int i) const;
  void SetPanelWidth(int i, int width);
  bool PanelVisible(int i) const;
  void SetPanelVisible(int i, bool visible);
  // The panel stretched over what the other panels leave (-1: none).
  void SetStretchPanel(int i);
  QLabel* Panel(int i) const;

  // The gauge: emptied with a new maximum and shown; stepped (never beyond its maximum); hidden.
  void StartGauge(int maximum);
  void StepGauge(int by = 1);
  void SetGaugePosition(int position);
  void HideGauge();
  int GaugePosition() const;
  int GaugeMaximum() const;
  bool GaugeVisible() const;
  QProgressBar* Gauge() const { return gauge_; }

 private:
  std::vector<QLabel*> panels_;
  std::vector<int> widths_;
  int stretch_ = -1;
  QProgressBar* gauge_;
};

}  // namespace widgets
