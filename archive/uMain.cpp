/*
 * Shows the engine's work and carries its questions to the user; the window owns the engine and is
 * handed to it as its view. A compact run goes from RunCompact through the modal show, showEvent
 * and the timer to the work, whose callbacks come back here until OperationEnded closes the
 * window. SetCompactMode must come before RunCompact, because showEvent starts the timer for the
 * compact layout only. The work runs inside the timer's slot, so the engine's reports leave it to
 * Service to let pending events through.
 */
#include "archive/uMain.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "archive/uDlg.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Gauge.h"

namespace archive {

namespace {

constexpr rtl::TColor kGaugeColor = 11010048;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  return label;
}

widgets::Gauge* MakeGauge(QWidget* parent, const char* name, const QRect& place) {
  auto* gauge = new widgets::Gauge(parent);
  gauge->setObjectName(QLatin1String(name));
  gauge->setGeometry(place);
  gauge->setRange(0, 100);
  gauge->setValue(0);
  QPalette palette = gauge->palette();
  palette.setColor(QPalette::Highlight, rtl::ToQColor(kGaugeColor));
  gauge->setPalette(palette);
  return gauge;
}

}  // namespace

// The engine receives this view before the child widgets exist, so its constructor must not call
// back into the window.
Tmain::Tmain(QWidget* owner) : QDialog(owner), engine_(this) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QStringLiteral("压缩文件"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setFont(widgets::SystemFont());
  resize(339, 127);

  Label1 = MakeLabel(this, "Label1", QStringLiteral("正在准备………"), QRect(8, 28, 323, 30), false);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Gauge1 = MakeGauge(this, "Gauge1", QRect(80, 66, 251, 17));
  Gauge2 = MakeGauge(this, "Gauge2", QRect(80, 96, 251, 17));
  Label2 = MakeLabel(this, "Label2", QStringLiteral("正在解压文件......"), QRect(8, 8, 323, 16), true);
  QPalette navy = Label2->palette();
  navy.setColor(QPalette::WindowText, rtl::ToQColor(rtl::RGB(0, 0, 128)));
  Label2->setPalette(navy);
  Label3 = MakeLabel(this, "Label3", QStringLiteral("文件进度："), QRect(8, 67, 70, 16), true);
  Label4 = MakeLabel(this, "Label4", QStringLiteral("总 进 度："), QRect(8, 97, 70, 16), true);
  Label5 = MakeLabel(this, "Label5", QString(), QRect(8, 8, 353, 16), false);
  Label5->hide();

  // The busy indicator of the compact layout.
  Animate1 = new QProgressBar(this);
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Animate1->setRange(0, 0);
  Animate1->setTextVisible(false);
  Animate1->setGeometry(369, 27, 24, 16);
  Animate1->hide();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A single shot with interval 0 fires when the event loop next runs, so the show event is
  // finished before the work begins.
  Timer1->setSingleShot(true);
  Timer1->setInterval(0);
  connect(Timer1, &QTimer::timeout, this, &Tmain::Timer1Timer);
}

Tmain::~Tmain() = default;

void Tmain::SetCompactMode(const QString& caption, CompactMode mode) {
  compact_ = true;
  mode_ = mode;
  // These are hidden, not deleted: ShowFile and ShowProgress go on writing to them in a compact
  // run.
  for (QWidget* hidden : std::initializer_list<QWidget*>{Gauge1, Label1, Label2, Label3, Label4}) hidden->hide();
  Label5->move(8, 8);
  Label5->setText(caption);
  Label5->setToolTip(caption);
  Label5->show();
  Gauge2->setGeometry(8, 26, 353, 17);
  Animate1->setGeometry(369, 27, 24, 16);
  Animate1->show();
  FitCompactFrame();
}

void Tmain::FitCompactFrame() {
  // 403 × 96 is the outer size; the frame the window system adds comes off the client area, and
  // it is known only once the window shows.
  const QSize frame = frameGeometry().size() - geometry().size();
  // Before the first show both sizes are equal and the client area gets the full 403 × 96. With a
  // frame adding 10 × 35 it becomes 393 × 61. The size is worked out from the constants, so a
  // repeated call does not shrink the window further.
  resize(QSize(403, 96) - frame);
}

void Tmain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (compact_) FitCompactFrame();
  // Centred after the resize, because rect() must already have its final size.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  // Only a compact run has work for the timer; every operation stops it when it starts.
  if (compact_ && work_ && !workDone_) Timer1->start();
}

int Tmain::RunCompact(std::function<int(Engine&)> work) {
  work_ = std::move(work);
  workDone_ = false;
  // Failure is the starting value, so a work function that leaves the code untouched reports 1.
  engine_.ResultCode = 1;
  widgets::Dialogs::ShowModal(*this);
  // A timeout still pending must not start the work once the caller has its result.
  Timer1->stop();
  return workDone_ ? engine_.ResultCode : 1;
}

void Tmain::Timer1Timer() {
  if (!work_ || workDone_) return;
  // Set before the work runs: Service handles events in the middle of it, and another show event
  // would otherwise start the timer and the same work again.
  workDone_ = true;
  // The returned int is dropped; RunCompact reads the engine's ResultCode instead.
  work_(engine_);
}

void Tmain::Service() {
  // User input is handled here too, so the window can be closed while the engine is still inside
  // its call.
  if (ServiceMessages) QCoreApplication::processEvents();
}

void Tmain::ShowFile(const QString& path) {
  Timer1->stop();
  Label1->setText(path);
  // The hint shows a long path whole.
  Label1->setToolTip(path);
  Service();
}

void Tmain::ShowProgress(double filePercent, double totalPercent) {
  Gauge1->setValue(qRound(filePercent));
  Gauge2->setValue(qRound(totalPercent));
  Service();
}

void Tmain::ShowPlainMessage(const QString& text) {
  widgets::Dialogs::ExecMessage(this, QMessageBox::NoIcon, QStringLiteral("提示"), text, QMessageBox::Ok);
}

bool Tmain::Confirm(const QString& text) {
  return widgets::Dialogs::ExecMessage(this, QMessageBox::Question, QStringLiteral("提示"), text,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

OverwriteAnswer Tmain::AskOverwrite(const QString& path) {
  TDlg prompt(this);
  prompt.SetFile(path);
  const int result = widgets::Dialogs::ShowModal(prompt);
  OverwriteAnswer answer;
  // Whatever is neither Yes nor No counts as Cancel, including the 0 of a prompt that was closed
  // without a button.
  answer.Answer = result == TDlg::Yes ? zip::ExistingFile::Replace
                  : result == TDlg::No ? zip::ExistingFile::Skip
                                       : zip::ExistingFile::Cancel;
  answer.StopAsking = result != TDlg::Cancel && prompt.StopAsking();
  return answer;
}

// On success the gauges are filled even if the last progress report was lower. The visibility test
// skips done() when the user has already closed the window. Accepted or Rejected only ends the
// modal loop; the result of the run stays in ResultCode.
void Tmain::OperationEnded(bool success, bool closeOnFailure) {
  Timer1->stop();
  if (success) {
    Gauge1->setValue(100);
    Gauge2->setValue(100);
  }
  // A failed compact run stays open until the user closes it.
  if (compact_ && isVisible() && (success || closeOnFailure)) done(success ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace archive
