#pragma once
// The undo recorder of the list windows and of the editable grids of the progress and settlement
// sheets. The grids call the hooks around every value they set, but recording is switched off: the
// hooks keep nothing, so there is never a step to take back and Undo leaves everything as it is.
#include <QString>
#include <QVariant>

class QWidget;

class TUndo {
 public:
  explicit TUndo(QWidget* window) : window_(window) {}

  // Before and after a cell value is set; the sheets that pass the field and its value use the second
  // form. Nothing is recorded.
  void BeginChange() {}
  void EndChange() {}
  void BeginChange(const QString& fieldName, const QVariant& value) {
    Q_UNUSED(fieldName);
    Q_UNUSED(value);
  }
  void EndChange(const QString& fieldName, const QVariant& value) {
    Q_UNUSED(fieldName);
    Q_UNUSED(value);
  }

  // Takes back the last recorded step; with nothing recorded there is nothing to take back.
  void Undo() {}

  // Number of the last recorded step.
  int StepIndex() const { return stepIndex_; }
  QWidget* Window() const { return window_; }

 private:
  QWidget* window_;
  int stepIndex_ = 0;
};
