/*
 * Shows progress windows that disable the main window while work runs on the same thread. Two
 * separate instances are kept: the shared one, reached through ShowProgressForm, TProgressShown
 * and the conversion's adapter, and a second one for the ShowProgressBar functions. Each is
 * created on first use and reused until deleted. As the work blocks the event loop, most updates
 * pump events themselves so that the window gets painted.
 */
#include "app/shell/uShowProgress.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uBudgetProgress.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QWindow>

namespace {

// A QPointer turns null when its window is deleted, so the next request creates a new one instead
// of using a dangling pointer.
QPointer<TfmShowProgress> gShared;
QPointer<TfmShowProgress> gSecond;

void ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace

TfmShowProgress::TfmShowProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("TfmShowProgress"));
  setWindowTitle(QStringLiteral("进度"));
  setFont(widgets::SystemFont(QStringLiteral("Tahoma")));
  setFixedSize(371, 59);

  lblMainCaption = new QLabel(QStringLiteral("进度"), this);
  lblMainCaption->setObjectName(QStringLiteral("lblMainCaption"));
  lblMainCaption->hide();  // the title bar carries the caption here

  dxBevel1 = new QFrame(this);
  dxBevel1->setObjectName(QStringLiteral("dxBevel1"));
  dxBevel1->setFrameShape(QFrame::HLine);
  dxBevel1->setGeometry(0, 0, 371, 2);

  pnl1 = new QFrame(this);
  pnl1->setObjectName(QStringLiteral("pnl1"));
  pnl1->setGeometry(0, 2, 371, 57);

  lbllbts = new QLabel(pnl1);
  lbllbts->setObjectName(QStringLiteral("lbllbts"));
  lbllbts->setTextFormat(Qt::PlainText);
  lbllbts->setGeometry(10, 4, 351, 18);

  jdt = new widgets::Gauge(pnl1);
  jdt->setObjectName(QStringLiteral("jdt"));
  jdt->setGeometry(10, 26, 351, 20);
  jdt->setTextVisible(false);
  jdt->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: navy; }"));
  jdt->setRange(0, 100);
  jdt->setValue(0);

  ani1 = new QLabel(pnl1);
  ani1->setObjectName(QStringLiteral("ani1"));
  ani1->hide();
}

TfmShowProgress::~TfmShowProgress() {
  jdt->setValue(jdt->maximum());
  // Needed here too: when the base destructor hides a visible window, this class's hideEvent is no
  // longer reached and the main window would stay disabled.
  EnableMainForm(true);
}

int TfmShowProgress::Position() const { return jdt->value(); }
int TfmShowProgress::Maximum() const { return jdt->maximum(); }
QString TfmShowProgress::Label() const { return lbllbts->text(); }

void TfmShowProgress::Step(int amount) {
  // The gauge limits the position to its range.
  const qint64 next = qint64(jdt->value()) + amount;
  jdt->setValue(int(qBound<qint64>(qint64(jdt->minimum()), next, qint64(jdt->maximum()))));
}

// A negative count is taken as 0. Setting mIsShow is what lets the Run overload without a text
// take effect.
void TfmShowProgress::InitShow(int vMaxCount, const QString& vLable) {
  lbllbts->setText(vLable + QStringLiteral("……"));
  jdt->setRange(0, qMax(0, vMaxCount));
  jdt->setValue(0);
  mIsShow = true;
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
  show();
  ProcessMessages();
}

// Unlike the overload without a text, this one moves the gauge even when mIsShow is not set.
void TfmShowProgress::Run(const QString& vLable, int AValue) {
  Step(AValue);
  lbllbts->setText(vLable + QStringLiteral("……"));
  ProcessMessages();
}

void TfmShowProgress::Run(int AValue) {
  if (!mIsShow) return;
  Step(AValue);
  ProcessMessages();
}

void TfmShowProgress::EnableMainForm(bool enabled) {
  QWidget* main = MainForm();
  if (!main || main == this) return;
  main->setEnabled(enabled);
  // Back to the window that started the work: raising the main window would cover a modal one.
  if (enabled) (owner_ ? owner_.data() : main)->raise();
}

void TfmShowProgress::setVisible(bool visible) {
  // The owner is looked up before the window shows, since afterwards this window could itself be
  // the active one. A repeated show keeps the owner.
  if (visible && !isVisible()) FollowOwner();
  QDialog::setVisible(visible);
}

// Prefers the active modal window, then the active window, then the main window, and never takes
// this window as its own owner.
void TfmShowProgress::FollowOwner() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner || owner == this) owner = QApplication::activeWindow();
  if (!owner || owner == this) owner = MainForm();
  if (owner) owner = owner->window();
  if (owner == this) owner = nullptr;
  owner_ = owner;
  // A transient window, not a child: the owner may go while this window is kept for the next work.
  create();
  // The native window must exist by now, as windowHandle() is null without it.
  if (QWindow* window = windowHandle()) window->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

void TfmShowProgress::showEvent(QShowEvent* event) {
  // Pumped events would otherwise let the user start something else in the main window while the
  // work is still running.
  EnableMainForm(false);
  QDialog::showEvent(event);
}

void TfmShowProgress::hideEvent(QHideEvent* event) {
  EnableMainForm(true);
  QDialog::hideEvent(event);
}

void TfmShowProgress::closeEvent(QCloseEvent* event) {
  EnableMainForm(true);
  jdt->setValue(jdt->maximum());
  QThread::msleep(10);
  // Cleared before events are pumped, so a Run without a text arriving during or after the close
  // is ignored.
  mIsShow = false;
  ProcessMessages();
  QDialog::closeEvent(event);
}

// Keys are swallowed because QDialog would close on Escape while the work goes on.
void TfmShowProgress::keyPressEvent(QKeyEvent* event) { event->accept(); }
void TfmShowProgress::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

TfmShowProgress* ShowProgressForm() {
  if (!gShared) gShared = new TfmShowProgress(nullptr);
  return gShared;
}

bool ShowProgressFormExists() { return !gShared.isNull(); }

// The window opens with this object and closes with its destructor, so an early return or an
// exception in the work closes it too.
TProgressShown::TProgressShown(int steps, const QString& text) { ShowProgressForm()->InitShow(steps, text); }

TProgressShown::~TProgressShown() { ShowProgressForm()->close(); }

void TProgressShown::Step(int amount) { ShowProgressForm()->Run(amount); }

namespace {

// The conversion drives the gauge itself: steps go straight to it, shown or not.
class TBudgetProgressOnShared : public BudgetProgressWindow {
 public:
  bool Exists() const override { return ShowProgressFormExists(); }
  void Create() override {
    TfmShowProgress* form = ShowProgressForm();
    form->setWindowTitle(QStringLiteral("进度"));
    form->jdt->setValue(0);
  }
  void SetLabel(const QString& text) override { ShowProgressForm()->lbllbts->setText(text); }
  void Restart(int maximum) override {
    widgets::Gauge* gauge = ShowProgressForm()->jdt;
    gauge->setRange(0, qMax(0, maximum));
    gauge->setValue(0);
  }
  void Step() override {
    widgets::Gauge* gauge = ShowProgressForm()->jdt;
    gauge->setValue(qMin(gauge->value() + 1, gauge->maximum()));
  }
  void Show() override { ShowProgressForm()->show(); }
  void Repaint() override { ShowProgressForm()->repaint(); }
  // Hiding skips closeEvent, but hideEvent still enables the main window again.
  void Close() override { ShowProgressForm()->hide(); }
};

}  // namespace

// The object is static and stays owned here; the caller must not delete it.
BudgetProgressWindow* BudgetProgressOnShowProgress() {
  static TBudgetProgressOnShared window;
  return &window;
}

// Null until ShowProgressBar has created the window, and again after FinishShowProgress has freed
// it.
TfmShowProgress* SecondProgressForm() { return gSecond; }

int ShowProgressBar(const QString& text, int maximum, bool show) {
  if (!gSecond) gSecond = new TfmShowProgress(nullptr);
  gSecond->lbllbts->setText(text);
  gSecond->jdt->setRange(0, qMax(0, maximum));
  gSecond->jdt->setValue(0);
  if (show) {
    if (QWidget* main = MainForm()) gSecond->move(main->geometry().center() - gSecond->rect().center());
    gSecond->show();
  }
  ProcessMessages();
  return 0;
}

int StepProgressBar(int n) {
  if (!gSecond) return 0;
  // Same limits as TfmShowProgress::Step: at 8 of 10, n = 5 gives 13 and is set to 10.
  const qint64 next = qint64(gSecond->jdt->value()) + n;
  gSecond->jdt->setValue(int(qBound<qint64>(0, next, qint64(gSecond->jdt->maximum()))));
  ProcessMessages();
  return 0;
}

int FinishShowProgress(bool freeIt) {
  if (!gSecond) return 0;
  gSecond->jdt->setValue(gSecond->jdt->maximum());
  ProcessMessages();
  // Leaves the full bar visible for a moment before the window may go.
  QThread::msleep(100);
  // Deleting empties gSecond, so the next ShowProgressBar starts with a new window; without freeIt
  // the window stays as it is.
  if (freeIt) delete gSecond.data();
  return 0;
}
