#pragma once
// The animation of the library's progress windows: a moving picture "Excel.gif" or "Excel.png"
// (animated) from the host program's folder when one is there, else a bar that runs without end.
// Nothing depends on it.
#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;

class TExportAnimation : public QWidget {
  Q_OBJECT

 public:
  explicit TExportAnimation(QWidget* parent = nullptr);
  bool PlaysPicture() const { return movie_ != nullptr; }

 private:
  QMovie* movie_ = nullptr;
};
