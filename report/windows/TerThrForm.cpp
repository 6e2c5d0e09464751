/*
 * Asks before stopping a build and then waits for it to end. Yes requests the soft stop and starts
 * a timer, whose Poll closes the dialog once the control's FPrepareing is cleared; until then
 * Force offers the hard stop. ShowTerminatePrompt judges the outcome after the dialog has closed.
 */
#include "report/windows/TerThrForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"
#include "report/engine/ReportControl.h"

namespace {

constexpr int kStripMax = 22;
constexpr int kStripEnd = 131;
constexpr int kStripStep = 4;

}  // namespace

TStripAnimation::TStripAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("Image2"));
  setFixedSize(kStripEnd + kStripMax + 2, 14);
  strip_ = QImage(kStripMax, 8, QImage::Format_RGB32);
  QPainter painter(&strip_);
  QLinearGradient gradient(0, 0, kStripMax, 0);
  gradient.setColorAt(0, QColor(170, 200, 240));
  gradient.setColorAt(1, QColor(20, 80, 190));
  painter.fillRect(strip_.rect(), gradient);
  timer_->setInterval(25);
  connect(timer_, &QTimer::timeout, this, &TStripAnimation::Tick);
}

void TStripAnimation::Start() { timer_->start(); }
void TStripAnimation::Stop() { timer_->stop(); }

// Past the end, the left edge moves on while the length drops by the same step, so the right edge
// stays at 150: left 128 with length 22 is followed by 132 with 18, then 136 with 14, down to 148
// with 2. The next step would make the length -2, so the strip restarts at 0 with 22.
void TStripAnimation::Tick() {
  left_ += kStripStep;
  if (left_ > kStripEnd) {
    length_ -= kStripStep;
    if (length_ <= 0) {
      left_ = 0;
      length_ = kStripMax;
    }
  }
  update();
}

// The source rectangle starts at kStripMax - length_, so a shrinking strip loses the light left
// end of the gradient and keeps the dark right one.
void TStripAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Rows 3 to 10, as much of the picture as the strip is long.
  painter.drawImage(QRect(left_, 3, length_, 8), strip_, QRect(kStripMax - length_, 0, length_, 8));
}

TTerThrFrm::TTerThrFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TTerThrFrm"));
  setWindowTitle(QStringLiteral("终止报表生成"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Label1 = new QLabel(QStringLiteral("正在生成报表，你确定要结束处理吗？"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("正在终止操作；如果程序长时间没有反应请点击“强制结束”按钮。"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->hide();
  Image2 = new TStripAnimation(this);
  Button1 = new QPushButton(QStringLiteral("是"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("不"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("强制结束"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->hide();
  Timer1 = new QTimer(this);
  Timer1->setInterval(50);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Image2, 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  buttons->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(360);

  connect(Button1, &QPushButton::clicked, this, &TTerThrFrm::Yes);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TTerThrFrm::Force);
  connect(Timer1, &QTimer::timeout, this, &TTerThrFrm::Poll);
}

void TTerThrFrm::Yes() {
  IsTerminate = true;
  Image2->Start();
  Label1->hide();
  Label2->show();
  Button1->hide();
  Button2->hide();
  Button3->show();
  // Lets the changed labels and buttons be laid out and painted before the stop is requested. "是"
  // and "不" are already hidden, so neither can be clicked meanwhile.
  QApplication::processEvents();
  QApplication::processEvents();
  if (RepCtl) RepCtl->TerminateBuild();
  Timer1->start();
}

void TTerThrFrm::Poll() {
  // A missing control counts as finished.
  if (RepCtl && RepCtl->FPrepareing) return;
  Timer1->stop();
  accept();
}

void TTerThrFrm::Force() {
  if (!RepCtl || RepCtl->TerminateBuildThread()) {
    Timer1->stop();
    accept();
    return;
  }
  // The timer keeps running after a failed hard stop, so Poll can still close the dialog when the
  // build ends, and the button can be pressed again.
  report::Inform(this, QStringLiteral("强制结束报表生成没有成功！"));
}

bool ShowTerminatePrompt(TReportControl* control) {
  TTerThrFrm dialog(control ? control->window() : nullptr);
  dialog.RepCtl = control;
  widgets::Dialogs::ShowModal(dialog);
  // IsTerminate stays true if the dialog is dismissed after "是" while the build still runs, hence
  // the second test.
  return dialog.IsTerminate && !(control && control->FPrepareing);
}
