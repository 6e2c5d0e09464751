#pragma once
// The engine's window "压缩文件": the file being processed, its progress and the overall
// progress; or, in the compact layout, a caption, the overall gauge and a busy indicator, run
// modally with the work started by a timer once the window shows.
#include <QDialog>

#include <functional>
#include <memory>

#include "archive/Engine.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace widgets {
class Gauge;
}

namespace archive {

class TDlg;

class Tmain : public QDialog, public EngineView {
  Q_OBJECT
 public:
  explicit Tmain(QWidget* owner = nullptr);
  ~Tmain() override;

  Engine& Work() { return engine_; }
  // Message servicing: let the caller's windows repaint while the work runs.
  bool ServiceMessages = true;

  enum class CompactMode { Unzip = 0, Zip = 1 };
  void SetCompactMode(const QString& caption, CompactMode mode);
  bool IsCompact() const { return compact_; }
  // The compact run: the window is shown modally, the work starts once it shows; the result is the
  // engine's result code (1 also when the user closes the window before the work is done).
  int RunCompact(std::function<int(Engine&)> work);

  QLabel* Label1;
  widgets::Gauge* Gauge1;
  widgets::Gauge* Gauge2;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QProgressBar* Animate1;
  QTimer* Timer1;

  // EngineView
  void ShowFile(const QString& path) override;
  void ShowProgress(double filePercent, double totalPercent) override;
  void ShowPlainMessage(const QString& text) override;
  bool Confirm(const QString& text) override;
  OverwriteAnswer AskOverwrite(const QString& path) override;
  void OperationEnded(bool success, bool closeOnFailure) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Timer1Timer();
  void FitCompactFrame();
  void Service();

  Engine engine_;
  bool compact_ = false;
  CompactMode mode_ = CompactMode::Unzip;
  std::function<int(Engine&)> work_;
  bool workDone_ = false;
};

}  // namespace archive
