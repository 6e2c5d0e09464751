#pragma once
// The progress window of long operations on the main thread: a text and a gauge, the main window
// disabled while it shows, pending events processed after every step so it repaints. Most callers
// use the shared instance (ShowProgressForm); ShowProgressBar, StepProgressBar and
// FinishShowProgress keep a second instance of their own.
#include "platform/widgets/Gauge.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;

class TfmShowProgress : public QDialog {
  Q_OBJECT
 public:
  explicit TfmShowProgress(QWidget* parent = nullptr);
  ~TfmShowProgress() override;

  // Label vLable + "……", gauge 0 of vMaxCount, shown (not modally).
  void InitShow(int vMaxCount, const QString& vLable);
  // Steps the gauge and changes the label, also while the window is closed.
  void Run(const QString& vLable, int AValue);
  // Steps the gauge only while the window is shown.
  void Run(int AValue);

  bool IsShowing() const { return mIsShow; }
  int Position() const;
  int Maximum() const;
  QString Label() const;

  QLabel* lblMainCaption;
  QFrame* dxBevel1;
  QFrame* pnl1;
  widgets::Gauge* jdt;
  QLabel* ani1;
  QLabel* lbllbts;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Step(int amount);
  void EnableMainForm(bool enabled);

  bool mIsShow = false;
};

// The shared instance, created on first use and kept for the program's life.
TfmShowProgress* ShowProgressForm();
// Whether the shared instance exists yet.
bool ShowProgressFormExists();

class BudgetProgressWindow;
// The shared instance as the pricing-file conversion's progress window.
BudgetProgressWindow* BudgetProgressOnShowProgress();

// The second instance: created when missing; label, gauge 0 of maximum, shown when show is set.
int ShowProgressBar(const QString& text, int maximum, bool show);
int StepProgressBar(int n);
// Gauge to its maximum, a short pause so it is seen full; with freeIt the window goes.
int FinishShowProgress(bool freeIt);
// The second instance, or nullptr.
TfmShowProgress* SecondProgressForm();
