#pragma once
// The progress window of long operations on the main thread: a text and a gauge, the main window
// disabled while it shows, pending events processed after every step so it repaints. It shows above
// the window that started the work (the active modal window, else the main window), as a transient
// window of it. Most callers use the shared instance (ShowProgressForm); ShowProgressBar,
// StepProgressBar and FinishShowProgress keep a second instance of their own.
#include "platform/widgets/Gauge.h"

#include <QDialog>
#include <QPointer>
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
  // The window it was last shown above (see the top of this file), or nullptr.
  QWidget* Owner() const { return owner_; }
  void setVisible(bool visible) override;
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
  void FollowOwner();

  bool mIsShow = false;
  QPointer<QWidget> owner_;
};

// The shared instance, created on first use and kept for the program's life.
TfmShowProgress* ShowProgressForm();
// The shared instance shown with a text and a gauge of `steps` while the scope lasts, closed when it
// ends however it ends.
class TProgressShown {
 public:
  TProgressShown(int steps, const QString& text);
  ~TProgressShown();
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;
  void Step(int amount = 1);
};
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
