#include "app/shell/uLoadBall.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"

#include <QDateTime>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>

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
      const int behind = (f - d + TfmLoadBall::FrameCount) % TfmLoadBall::FrameCount;
      const double angle = 2 * M_PI * d / TfmLoadBall::FrameCount - M_PI / 2;
      const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * 40.0;
      QColor colour(30, 110, 200);
      colour.setAlpha(255 - behind * 19);
      p.setBrush(colour);
      const double radius = 9.0 - behind * 0.45;
      p.drawEllipse(at, radius, radius);
    }
    frames.push_back(std::move(image));
  }
  return frames;
}

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

QPointer<TfmLoadBall> gBall;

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
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kFrameSize, kFrameSize);
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  Timer3->setInterval(50);
  connect(Timer3, &QTimer::timeout, this, &TfmLoadBall::NextFrame);
}

TfmLoadBall::~TfmLoadBall() = default;

QString TfmLoadBall::LastError() const {
  std::lock_guard lock(errorLock_);
  return error_;
}

void TfmLoadBall::SetError(const QString& error) {
  std::lock_guard lock(errorLock_);
  error_ = error;
}

void TfmLoadBall::CentreOnMainForm() {
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

sys::WindowHandle TfmLoadBall::Handle() {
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
  elapsed_ = QDateTime::currentMSecsSinceEpoch() - startTick_;
  if (done_) {
    TWorkProc done = std::move(done_);
    done_ = nullptr;
    try {
      done();
    } catch (const std::exception& e) {
      if (LastError().isEmpty()) SetError(ErrorText(e));
    }
  }
  close();
  setWindowModality(Qt::NonModal);
  const QString error = LastError();
  if (!error.isEmpty()) {
    WriteLog(routine, error);
    ShowMessageBox(error, 3);
  }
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
  if (sentDisable_) {
    sentDisable_ = false;
    SendMainEnable(3);
  }
  QWidget::hideEvent(event);
}

void TfmLoadBall::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, frames_[size_t(frameIndex_)]);
}

void TfmLoadBall::NextFrame() {
  frameIndex_ = (frameIndex_ + 1) % FrameCount;
  ++framesDrawn_;
  update();
}

bool TfmLoadBall::StartWorker(TWorkProc body, const QString& routine, std::function<void()> afterJob) {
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
  if (before) before();
  Start();
  done_ = std::move(done);
  if (!StartWorker(std::move(job), QStringLiteral("TfmLoadBallN.DoWorkSyn"), nullptr)) {
    SetError(QStringLiteral("无法启动后台任务"));
    End(QStringLiteral("TfmLoadBallN.DoWorkSyn"));
    return TWorkStatus::Failed;
  }
  return TWorkStatus::Started;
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
