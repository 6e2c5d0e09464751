/*
 * Draws a small borderless window with a step text and a gauge and changes it through window
 * messages. The constructor registers OnMessage as the handler, so a sender needs only the handle.
 * One message shows the window, the other resets, steps or fills the gauge. Nothing here hides the
 * window, so that is left to its user.
 */
#include "app/shell/uLoadProgress.h"

#include "app/shell/uWinMessages.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Gauge.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

constexpr int kSteps = 10;

QPointer<TfmLoadProgress> gForm;

}  // namespace

TfmLoadProgress::TfmLoadProgress(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
  setObjectName(QStringLiteral("TfmLoadProgress"));
  setWindowTitle(QStringLiteral("工程加载中....."));
  setFont(widgets::SystemFont(QStringLiteral("宋体")));
  setFixedSize(419, 43);

  lblCaption = new QLabel(QStringLiteral("工程加载："), this);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  lblCaption->setGeometry(8, 4, 70, 16);

  lblStep = new QLabel(QStringLiteral("工程加载中....."), this);
  lblStep->setObjectName(QStringLiteral("lblStep"));
  // Keeps a step text that holds markup characters from being read as rich text.
  lblStep->setTextFormat(Qt::PlainText);
  lblStep->setGeometry(78, 4, 333, 16);

  pbLoad = new widgets::Gauge(this);
  pbLoad->setObjectName(QStringLiteral("pbLoad"));
  pbLoad->setTextVisible(false);
  pbLoad->setGeometry(8, 23, 403, 14);
  pbLoad->setRange(0, kSteps);
  pbLoad->setValue(0);

  handle_ = sys::RegisterWindow(
      this, [this](quint32 message, sys::WParam wParam, sys::LParam lParam) { return OnMessage(message, wParam, lParam); },
      QStringLiteral("TfmLoadProgress"));

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

int TfmLoadProgress::Position() const { return pbLoad->value(); }
int TfmLoadProgress::Maximum() const { return pbLoad->maximum(); }
QString TfmLoadProgress::StepText() const { return lblStep->text(); }

void TfmLoadProgress::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.setPen(palette().color(QPalette::Mid));
  // A one-pixel pen draws one pixel past the rectangle's width and height, so 419 by 43 is given
  // as 418 by 42 to keep the right and bottom edges visible.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

sys::LResult TfmLoadProgress::OnMessage(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (message == WM_SHOWLOADPROGRESS && wParam == 1) {
    setWindowModality(Qt::ApplicationModal);
    show();
    return 0;
  }
  if (message != WM_LOADPROGRESS) return 0;
  const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
  switch (event.MsgType) {
    case 1:
      pbLoad->setRange(0, kSteps);
      pbLoad->setValue(0);
      break;
    case 2:
      // An eleventh step leaves the gauge at 10.
      pbLoad->setValue(qMin(pbLoad->value() + 1, pbLoad->maximum()));
      if (!event.MsgValue.isEmpty()) lblStep->setText(event.MsgValue);
      // The pages open on this thread right after: the step is drawn now, not when they are done.
      if (isVisible()) repaint();
      // Waiting events run here after a new text, so other handlers can be entered before this
      // message returns.
      if (!event.MsgValue.isEmpty()) QCoreApplication::processEvents();
      break;
    case 3:
      pbLoad->setValue(pbLoad->maximum());
      if (isVisible()) repaint();
      break;
    default:
      break;
  }
  return 0;
}

TfmLoadProgress* LoadProgressForm() {
  // The pointer clears itself if the window is destroyed, and the next call makes a new one.
  if (!gForm) gForm = new TfmLoadProgress;
  return gForm.data();
}
