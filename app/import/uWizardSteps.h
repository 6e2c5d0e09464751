#pragma once
// The step bar of the quantity import wizards: a numbered circle, a caption of two lines and a
// connector line per step. Steps already done and the current one are blue, the ones still to
// come grey; the current circle is drawn full size, the others inset.
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

inline const QColor kStepBlue(25, 158, 216);    // 14196249
inline const QColor kStepGrey(215, 215, 215);   // 14145495

// Step labels after the current one grey, the others in the window-text colour; the current one
// bold. count limits the labels coloured (-1: all).
void HighlightWizardSteps(int current, const QList<QLabel*>& labels, int count = -1);
// Connector lines after the current step grey, the others blue.
void HighlightWizardStepLines(int current, const QList<QWidget*>& lines, int count = -1);

class TWizardStepBar : public QWidget {
  Q_OBJECT
 public:
  // One caption per step (its lines joined by "\n"); numberPoints is the size of the numbers.
  TWizardStepBar(const QStringList& captions, int numberPoints, QWidget* parent = nullptr);

  int Current() const { return current_; }
  // Colours the labels and lines and repaints the circles.
  void SetCurrent(int step);
  // The rectangle of a step's circle (full size).
  QRect CircleRect(int step) const;

  QList<QLabel*> Labels;
  QList<QWidget*> Lines;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Big enough for its number.
  int CircleSize() const { return qMax(44, numberPoints_ * 2 + 14); }
  void Place();

  int current_ = 0;
  int numberPoints_;
};
