#pragma once
// The busy window: an animated sign without border that floats over the main window while a long
// job runs; the main window's panels are disabled meanwhile (WM_MAINENABLE). One job at a time: a
// request while the window shows is refused and the caller is told so. An error that escapes a
// job is logged and shown once the window has closed. Where the screen cannot show see-through
// windows, the sign turns on a white square instead.
#include "platform/sys/WindowMessages.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <mutex>
#include <vector>

class QTimer;

using TWorkProc = std::function<void()>;

enum class TWorkStatus {
  Finished,  // the job ran to its end (DoWorkModel)
  Started,   // the job was handed over and runs on
  Refused,   // the busy window was already up: the job was not run
  Failed,    // the job raised an error (DoWorkModel), or could not be started
};

class TfmLoadBall : public QWidget {
  Q_OBJECT
 public:
  explicit TfmLoadBall(QWidget* parent = nullptr);
  ~TfmLoadBall() override;

  // Shows the window and runs the job on a worker thread at once; returns at once.
  TWorkStatus RunThread(TWorkProc job, const QString& text = QString());
  // Shows the window (not modally), runs before on this thread and the job on a worker thread;
  // when the job ends, done runs on this thread while the window still shows, then it closes.
  // An error of before closes the window and is shown; neither the job nor done runs (Failed).
  TWorkStatus DoWorkSyn(TWorkProc before, TWorkProc done, TWorkProc job);

  static constexpr int FrameCount = 12;
  const QImage& Frame(int index) const { return frames_[size_t(index)]; }
  int FrameIndex() const { return frameIndex_; }
  // Frames drawn since the window was last shown.
  int FramesDrawn() const { return framesDrawn_; }
  bool Busy() const { return isVisible(); }
  // Milliseconds of the last job, from its start to the closing of the window.
  qint64 Elapsed() const { return elapsed_; }
  // The error of the last job, empty when it ended normally.
  QString LastError() const;
  // How long DoWorkModel's worker waits before it runs the job (1000 ms), so the sign is seen.
  int StartDelay() const { return startDelay_; }
  void SetStartDelay(int ms) { startDelay_ = ms; }

  // Places the window in the middle of the main window.
  void CentreOnMainForm();

  // The sign alone, see-through around it (a screen that composes), or on a white square of
  // OpaqueSide (one that does not: there the see-through parts would show black). Chosen each
  // time the window is shown; a change keeps the window's centre.
  bool Translucent() const { return translucent_; }
  static constexpr int OpaqueSide = 180;
  void setVisible(bool visible) override;

  // The window's message handle; WM_SHOWBUSY with 1 (in WParam or LParam) shows it modally, until
  // the job it covers closes it.
  sys::WindowHandle Handle();

  // For DoWorkModel and DoWorkSyn: the common start and end of a job.
  void Start();
  void End(const QString& routine);
  void SetError(const QString& error);

 signals:
  void JobEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ChooseLook();
  void NextFrame();
  bool StartWorker(TWorkProc body, const QString& routine, std::function<void()> afterJob);

  std::vector<QImage> frames_;
  bool translucent_ = true;
  QTimer* Timer3;
  int frameIndex_ = 0;
  int framesDrawn_ = 0;
  qint64 startTick_ = 0;
  qint64 elapsed_ = 0;
  int startDelay_ = 1000;
  TWorkProc done_;
  mutable std::mutex errorLock_;
  QString error_;
  bool sentDisable_ = false;
  sys::WindowHandle handle_ = 0;
};

// Whether the screen shows what lies behind a see-through window: on X11 when a compositing manager
// runs, always on Wayland, never on the offscreen, minimal and frame-buffer platforms.
bool ScreenComposes();
// Puts another answer in place of the screen's (tests); an empty function gives the screen's back.
// Returns the one installed before.
using TScreenComposesHook = std::function<bool()>;
TScreenComposesHook SetScreenComposesHook(TScreenComposesHook hook);

// The second busy window of the design is this one.
using TfmLoadBallN = TfmLoadBall;

// The busy window, created on first use and kept; centred on the main window at each call.
TfmLoadBall* ShowLoadBall();
TfmLoadBall* LoadBallForm();

// Runs the job on a worker thread (after the start delay) and shows the busy window modally until
// it has ended; events keep flowing meanwhile. Finished, Failed (the error is shown and in
// LastError) or Refused.
TWorkStatus DoWorkModel(TfmLoadBall* ball, TWorkProc job, const QString& text = QString());
// Shows the busy window on top and runs the job on the main thread when the event loop next comes
// round; returns at once: Started or Refused.
TWorkStatus DoWorkSyn(TfmLoadBall* ball, TWorkProc job, const QString& text = QString());
