/*
 * Shows an animated busy sign while a job runs and tells the main window when the sign appears and
 * when it goes. RunThread and the two DoWorkSyn variants return without waiting for the job, while
 * DoWorkModel waits in a local event loop. All four call Start before the job and finish in End on
 * the window's own thread, which closes the window, reports the error and emits JobEnded.
 * Visibility is the busy flag, so a window left open makes later requests come back Refused.
 * Workers hand their error text over through error_, which a mutex guards.
 */
#include "app/shell/uLoadBall.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"

#include <QDateTime>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <xcb/xcb.h>

namespace {

constexpr int kFrameSize = 120;

// Twelve dots on a ring; the head moves one place per frame and the dots behind it fade.
std::vector<QImage> MakeFrames() {
  std::vector<QImage> frames;
  for (int f = 0; f < TfmLoadBall::FrameCount; ++f) {
    QImage image(kFrameSize, kFrameSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(kFrameSize / 2.0, kFrameSize / 2.0);
    for (int d = 0; d < TfmLoadBall::FrameCount; ++d) {
      // Tells how many frames ago the head stood on dot d: frame 2 and dot 11 give (2 - 11 + 12) %
      // 12 = 3. Without the added FrameCount the remainder could be negative, as % keeps the sign
      // in C++.
      const int behind = (f - d + TfmLoadBall::FrameCount) % TfmLoadBall::FrameCount;
      // The quarter turn taken off puts dot 0 at the top; as y grows downwards, the dots run
      // clockwise.
      const double angle = 2 * M_PI * d / TfmLoadBall::FrameCount - M_PI / 2;
      const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * 40.0;
      QColor colour(30, 110, 200);
      // behind runs from 0 to 11, so alpha falls from 255 to 46 and the radius below from 9 to
      // 4.05. A larger FrameCount has to keep both above zero.
      colour.setAlpha(255 - behind * 19);
      p.setBrush(colour);
      const double radius = 9.0 - behind * 0.45;
      p.drawEllipse(at, radius, radius);
    }
    frames.push_back(std::move(image));
  }
  return frames;
}

// Turns null by itself when the window is destroyed, so ShowLoadBall then makes a new one.
QPointer<TfmLoadBall> gBall;
TScreenComposesHook gScreenComposesHook;

// xcb replies are allocated with malloc and belong to the caller, hence free as the deleter.
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The compositing manager of X screen n owns the selection _NET_WM_CM_Sn. Asked over Qt's own
// connection, for the screen the display name names.
bool X11CompositorRunning() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  // A null name means the DISPLAY variable: ":0.1" gives screen 1 and the selection _NET_WM_CM_S1.
  if (xcb_parse_display(nullptr, &host, &display, &screen))
    std::free(host);
  else
    screen = 0;
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
  // The 1 asks for an existing atom only, so the question does not create the name on the server.
  const XcbReply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;  // nobody ever claimed it
  // An atom outlives the program that made it, so a manager that has quit is noticed only by the
  // missing owner.
  const XcbReply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

void SendMainEnable(int msgType) {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = msgType;
  SendMsgInfo(MainFormHandle(), WM_MAINENABLE, event);
}

}  // namespace

TfmLoadBall::TfmLoadBall(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), frames_(MakeFrames()) {
  setObjectName(QStringLiteral("TfmLoadBall"));
  // Both looks get a window with an alpha channel, so a change of look needs no new native
  // window; the white square paints every pixel opaque.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kFrameSize, kFrameSize);
  ChooseLook();
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  // Twelve frames of 50 ms make one turn in 600 ms.
  Timer3->setInterval(50);
  connect(Timer3, &QTimer::timeout, this, &TfmLoadBall::NextFrame);
}

TfmLoadBall::~TfmLoadBall() = default;

QString TfmLoadBall::LastError() const {
  std::lock_guard lock(errorLock_);
  return error_;
}

// Called from worker threads while the main thread may be reading, hence the lock; LastError
// returns a copy for the same reason.
void TfmLoadBall::SetError(const QString& error) {
  std::lock_guard lock(errorLock_);
  error_ = error;
}

void TfmLoadBall::CentreOnMainForm() {
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

void TfmLoadBall::ChooseLook() {
  translucent_ = ScreenComposes();
  const int side = translucent_ ? kFrameSize : OpaqueSide;
  if (width() == side && height() == side) return;
  // The size changes about the centre: going from 120 to 180 moves the corner 30 pixels up and
  // left. Callers that centre the window before showing it rely on this.
  const QPoint centre = geometry().center();
  setFixedSize(side, side);
  move(centre - rect().center());
}

void TfmLoadBall::setVisible(bool visible) {
  // Decided before the base class shows the window, so that it appears at its final size.
  if (visible && !isVisible()) ChooseLook();
  QWidget::setVisible(visible);
}

sys::WindowHandle TfmLoadBall::Handle() {
  // The handle is made at the first call and kept. The message only shows the window and starts no
  // job, yet while it is up RunThread, DoWorkModel and DoWorkSyn answer Refused.
  if (!handle_)
    handle_ = sys::RegisterWindow(
        this,
        [this](quint32 message, sys::WParam wParam, sys::LParam lParam) -> sys::LResult {
          if (message == WM_SHOWBUSY && (wParam == 1 || lParam == 1)) {
            CentreOnMainForm();
            setWindowModality(Qt::ApplicationModal);
            show();
          }
          return 0;
        },
        QStringLiteral("TfmLoadBall"));
  return handle_;
}

void TfmLoadBall::Start() {
  startTick_ = QDateTime::currentMSecsSinceEpoch();
  SetError(QString());
}

void TfmLoadBall::End(const QString& routine) {
  // Taken before done and the error box, whose time is therefore not counted.
  elapsed_ = QDateTime::currentMSecsSinceEpoch() - startTick_;
  if (done_) {
    // Moved out before the call, so a later End does not find it again. It runs after a failed job
    // too, and its own error is kept only when the job left none.
    TWorkProc done = std::move(done_);
    done_ = nullptr;
    try {
      done();
    } catch (const std::exception& e) {
      if (LastError().isEmpty()) SetError(ErrorText(e));
    }
  }
  // Closing hides the window without deleting it, and hideEvent sends the main window its message
  // before the error box opens. The modality is reset afterwards because Qt applies a change only
  // to a hidden window.
  close();
  setWindowModality(Qt::NonModal);
  const QString error = LastError();
  if (!error.isEmpty()) {
    WriteLog(routine, error);
    ShowMessageBox(error, 3);
  }
  // Comes last: it ends the event loop in which DoWorkModel waits, so that call returns after the
  // window has closed and the error has been reported.
  emit JobEnded();
}

void TfmLoadBall::showEvent(QShowEvent* event) {
  SendMainEnable(1);
  sentDisable_ = true;
  frameIndex_ = 0;
  framesDrawn_ = 1;
  update();
  Timer3->start();
  QWidget::showEvent(event);
}

void TfmLoadBall::hideEvent(QHideEvent* event) {
  Timer3->stop();
  // The flag pairs the 3 with the 1 sent in showEvent, so a hide without an earlier show sends
  // nothing.
  if (sentDisable_) {
    sentDisable_ = false;
    SendMainEnable(3);
  }
  QWidget::hideEvent(event);
}

void TfmLoadBall::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& frame = frames_[size_t(frameIndex_)];
  if (translucent_) {
    // Source mode replaces the pixels together with their alpha instead of blending the frame onto
    // what is there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, frame);
  } else {
    p.fillRect(rect(), Qt::white);
    // On the square of 180 the frame of 120 starts at (30, 30).
    p.drawImage((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
  }
}

void TfmLoadBall::NextFrame() {
  frameIndex_ = (frameIndex_ + 1) % FrameCount;
  ++framesDrawn_;
  update();
}

bool TfmLoadBall::StartWorker(TWorkProc body, const QString& routine, std::function<void()> afterJob) {
  // An exception that left the thread function would end the program, so the worker turns it into
  // text that End reports.
  QThread* thread = QThread::create([this, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      SetError(ErrorText(e));
    } catch (...) {
      SetError(QStringLiteral("未知错误"));
    }
  });
  if (!thread) return false;
  // With the window as context this runs on the window's thread, where End may touch widgets. It
  // is connected before start, so that a very short job cannot finish unnoticed.
  connect(thread, &QThread::finished, this, [this, thread, routine, afterJob] {
    thread->deleteLater();
    if (afterJob) afterJob();
    End(routine);
  });
  thread->start();
  return true;
}

TWorkStatus TfmLoadBall::RunThread(TWorkProc job, const QString&) {
  if (isVisible()) return TWorkStatus::Refused;
  setWindowModality(Qt::NonModal);
  CentreOnMainForm();
  show();
  Start();
  if (!StartWorker(std::move(job), QStringLiteral("TfmLoadBall.RunThread"), nullptr)) {
    SetError(QStringLiteral("无法启动后台任务"));
    End(QStringLiteral("TfmLoadBall.RunThread"));
    return TWorkStatus::Failed;
  }
  return TWorkStatus::Started;
}

TWorkStatus TfmLoadBall::DoWorkSyn(TWorkProc before, TWorkProc done, TWorkProc job) {
  if (isVisible()) return TWorkStatus::Refused;
  setWindowModality(Qt::NonModal);
  CentreOnMainForm();
  show();
  raise();
  Start();
  if (before) {
    try {
      before();
    } catch (const std::exception& e) {
      SetError(ErrorText(e));
    } catch (...) {
      SetError(QStringLiteral("未知错误"));
    }
    // Nothing was handed over: the sign goes and the panels come back, so later jobs can run.
    if (!LastError().isEmpty()) {
      End(QStringLiteral("TfmLoadBallN.DoWorkSyn"));
      return TWorkStatus::Failed;
    }
  }
  // Stored only after before has succeeded, so the End of a failing before finds no done to run.
  done_ = std::move(done);
  if (!StartWorker(std::move(job), QStringLiteral("TfmLoadBallN.DoWorkSyn"), nullptr)) {
    SetError(QStringLiteral("无法启动后台任务"));
    End(QStringLiteral("TfmLoadBallN.DoWorkSyn"));
    return TWorkStatus::Failed;
  }
  return TWorkStatus::Started;
}

bool ScreenComposes() {
  if (gScreenComposesHook) return gScreenComposesHook();
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return X11CompositorRunning();
  return platform.startsWith(QLatin1String("wayland"));
}

TScreenComposesHook SetScreenComposesHook(TScreenComposesHook hook) {
  // The former hook is handed back so that the caller can reinstall it.
  return std::exchange(gScreenComposesHook, std::move(hook));
}

TfmLoadBall* ShowLoadBall() {
  if (!gBall) gBall = new TfmLoadBall(nullptr);
  gBall->CentreOnMainForm();
  return gBall;
}

TfmLoadBall* LoadBallForm() { return ShowLoadBall(); }

TWorkStatus DoWorkModel(TfmLoadBall* ball, TWorkProc job, const QString&) {
  if (!ball) return TWorkStatus::Failed;
  if (ball->isVisible()) return TWorkStatus::Refused;
  ball->Start();
  const int delay = ball->StartDelay();
  QEventLoop loop;
  QObject::connect(ball, &TfmLoadBall::JobEnded, &loop, &QEventLoop::quit);
  ball->setWindowModality(Qt::ApplicationModal);
  ball->show();
  QThread* thread = QThread::create([ball, delay, job = std::move(job)] {
    try {
      // The wait is on the worker, so the main thread keeps turning the sign; the default 1000 ms
      // is about 20 frames.
      if (delay > 0) QThread::msleep(ulong(delay));
      job();
    } catch (const std::exception& e) {
      ball->SetError(ErrorText(e));
    } catch (...) {
      ball->SetError(QStringLiteral("未知错误"));
    }
  });
  QObject::connect(thread, &QThread::finished, ball, [ball, thread] {
    thread->deleteLater();
    ball->End(QStringLiteral("DoWorkModel"));
  });
  thread->start();
  // The finished handler is queued to this thread, so even a job that ends before exec begins is
  // delivered inside the loop and the quit is not missed.
  loop.exec();
  return ball->LastError().isEmpty() ? TWorkStatus::Finished : TWorkStatus::Failed;
}

TWorkStatus DoWorkSyn(TfmLoadBall* ball, TWorkProc job, const QString&) {
  if (!ball) return TWorkStatus::Failed;
  if (ball->isVisible()) return TWorkStatus::Refused;
  ball->setWindowModality(Qt::NonModal);
  ball->show();
  ball->Start();
  ball->raise();
  // The job runs on the main thread when the event loop next comes round.
  QPointer<TfmLoadBall> guard(ball);
  // The job occupies the main thread, so the sign stands still unless the job lets events through.
  // With ball as context the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, ball, [guard, job = std::move(job)] {
    if (!guard) return;
    try {
      job();
    } catch (const std::exception& e) {
      guard->SetError(ErrorText(e));
    } catch (...) {
      guard->SetError(QStringLiteral("未知错误"));
    }
    if (guard) guard->End(QStringLiteral("DoWorkSyn"));
  });
  return TWorkStatus::Started;
}
