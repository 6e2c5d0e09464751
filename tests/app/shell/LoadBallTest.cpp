// The busy window: jobs on a worker thread behind a modal sign while the event loop goes on, the
// main window's panels disabled and enabled again, one job at a time (a second request refused),
// job errors reported, the animation, and the sign's two looks.
#include "app/shell/uLoadBall.h"
#include "app/tools/uShowMessage.h"

#include "ShellTestUtil.h"

#include <QPainter>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Drives the program's one busy window, which outlives each test, so what a test changes on it has
// to be put back. main_ takes the main window's place and records the enable messages sent to it,
// and shown_ collects the errors that would open a message box.
class LoadBallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ball_ = ShowLoadBall();
    // Shortens the wait before a job starts; TearDown sets it back to 1000.
    ball_->SetStartDelay(20);
    previousHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
  }
  void TearDown() override {
    // A job may still be ending when a test returns early. Its error would go through the hook,
    // which points into this fixture, so the sign must be down before the hook is replaced.
    WaitFor([this] { return !ball_->isVisible(); });
    ball_->SetStartDelay(1000);
    SetMessageBoxHook(previousHook_);
  }

  RecordingWindow main_{"TfmNewMain"};
  // Makes main_ the main window for the length of a test. Declared after main_, it is undone
  // before main_ is destroyed.
  MainFormScope scope_{&main_, main_.handle};
  TfmLoadBall* ball_ = nullptr;
  TMessageBoxHook previousHook_;
  std::vector<std::pair<QString, int>> shown_;
};

TEST_F(LoadBallTest, DoWorkModelRunsTheJobOnAWorkerWhileEventsFlow) {
  // Starts as true so that the check below can pass only if the job really ran and cleared it. It
  // is atomic because the worker writes it and the main thread reads it.
  std::atomic<bool> ranOnMain{true};
  int ticks = 0;
  QTimer ticker;
  // Counts ticks while the sign is up and the main window has been told to disable its panels.
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    // The list being exactly {1} means the panels have been disabled and not yet enabled again;
    // the closing message adds a 3.
    if (ball_->isVisible() && ball_->isModal() && main_.MsgTypesOf(WM_MAINENABLE) == std::vector<int>{1}) ++ticks;
  });
  ticker.start(10);

  // Returns when the job has ended, yet keeps handling events until then; that is why locals may
  // be captured by reference here.
  const TWorkStatus status = DoWorkModel(ball_, [&] {
    ranOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
    QThread::msleep(250);
  });
  EXPECT_EQ(status, TWorkStatus::Finished);
  EXPECT_FALSE(ranOnMain);
  // A 10 ms timer could fire about 25 times during the 250 ms job; asking for 5 leaves room for a
  // slow machine.
  EXPECT_GE(ticks, 5);  // the main thread kept handling its timer while the job ran
  EXPECT_FALSE(ball_->isVisible());
  // The elapsed time covers the start delay as well as the job.
  EXPECT_GE(ball_->Elapsed(), 250 + 20);
  EXPECT_EQ(main_.MsgTypesOf(WM_MAINENABLE), (std::vector<int>{1, 3}));
  EXPECT_TRUE(ball_->LastError().isEmpty());
  EXPECT_TRUE(shown_.empty());
}

// The sign stays up for the whole delay even if the job itself takes no time.
TEST_F(LoadBallTest, AnEmptyJobStillWaitsForTheStartDelay) {
  ball_->SetStartDelay(150);
  EXPECT_EQ(DoWorkModel(ball_, [] {}), TWorkStatus::Finished);
  EXPECT_GE(ball_->Elapsed(), 150);
}

TEST_F(LoadBallTest, AFailingJobIsReportedAndLeavesTheMainWindowEnabled) {
  // The exception is thrown on the worker thread and must not escape there. Its text ends up in
  // LastError and in one message of kind 3, and the panels are enabled as after a success.
  const TWorkStatus status = DoWorkModel(ball_, [] { throw std::runtime_error("导入失败：文件已损坏"); });
  EXPECT_EQ(status, TWorkStatus::Failed);
  EXPECT_EQ(ball_->LastError(), "导入失败：文件已损坏");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, "导入失败：文件已损坏");
  EXPECT_EQ(shown_[0].second, 3);
  EXPECT_FALSE(ball_->isVisible());
  EXPECT_EQ(main_.MsgTypesOf(WM_MAINENABLE), (std::vector<int>{1, 3}));

  // The next job starts clean.
  EXPECT_EQ(DoWorkModel(ball_, [] {}), TWorkStatus::Finished);
  EXPECT_TRUE(ball_->LastError().isEmpty());
}

TEST_F(LoadBallTest, ARequestWhileBusyIsRefusedAndNotRun) {
  bool firstRan = false;
  bool secondRan = false;
  bool ranOnMain = false;
  // The free DoWorkSyn runs its job on the main thread, but only from the event loop, so it
  // returns Started with the job still to come. The sign is up already, and that is the state in
  // which the next three requests arrive.
  EXPECT_EQ(DoWorkSyn(ball_, [&] {
              firstRan = true;
              ranOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            }),
            TWorkStatus::Started);
  EXPECT_FALSE(firstRan);  // runs when the event loop comes round
  EXPECT_TRUE(ball_->isVisible());
  // All three ways of starting a job share the same busy check. A refused job is dropped and not
  // queued, as secondRan still shows after the sign has closed.
  EXPECT_EQ(DoWorkModel(ball_, [&] { secondRan = true; }), TWorkStatus::Refused);
  EXPECT_EQ(DoWorkSyn(ball_, [&] { secondRan = true; }), TWorkStatus::Refused);
  EXPECT_EQ(ball_->RunThread([&] { secondRan = true; }), TWorkStatus::Refused);
  ASSERT_TRUE(WaitFor([&] { return !ball_->isVisible(); }));
  EXPECT_TRUE(firstRan);
  EXPECT_TRUE(ranOnMain);
  EXPECT_FALSE(secondRan);
  // One pair of messages: the refused requests neither disabled nor enabled the panels.
  EXPECT_EQ(main_.MsgTypesOf(WM_MAINENABLE), (std::vector<int>{1, 3}));
}

TEST_F(LoadBallTest, RunThreadReturnsAtOnceAndEndsOnItsOwn) {
  // Holds the job back until the sign has been seen, so a quick job cannot close it before the
  // check.
  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  EXPECT_EQ(ball_->RunThread([&] {
              while (!release) QThread::msleep(1);
              done = true;
            }),
            TWorkStatus::Started);
  EXPECT_TRUE(ball_->isVisible());
  release = true;
  ASSERT_TRUE(WaitFor([&] { return !ball_->isVisible(); }));
  EXPECT_TRUE(done);
}

// The member DoWorkSyn takes three steps in the order before, done, job, but runs them as before,
// job, done. Unlike the free function of the same name, it puts the job on a worker thread.
TEST_F(LoadBallTest, BeforeJobAndDoneOfTheSecondDescription) {
  QStringList order;
  std::atomic<bool> jobOnWorker{false};
  TfmLoadBallN* n = LoadBallForm();
  ASSERT_EQ(n, ball_);
  const TWorkStatus status = n->DoWorkSyn(
      [&] { order << "before"; },
      [&] {
        // Runs after the job but before the sign closes, hence "visible=1" in the expected list.
        order << QString("done visible=%1").arg(n->isVisible());
      },
      [&] {
        jobOnWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
        QThread::msleep(30);
      });
  EXPECT_EQ(status, TWorkStatus::Started);
  // The before step has finished by the time the call returns; done has to wait for the event
  // loop.
  EXPECT_EQ(order, QStringList{"before"});
  ASSERT_TRUE(WaitFor([&] { return !n->isVisible(); }));
  EXPECT_EQ(order, QStringList({"before", "done visible=1"}));
  EXPECT_TRUE(jobOnWorker);

  // A failing job still runs done, closes the window and is reported.
  bool doneRan = false;
  // The before step may be left out by passing nullptr.
  n->DoWorkSyn(nullptr, [&] { doneRan = true; }, [] { throw std::runtime_error("读取失败"); });
  ASSERT_TRUE(WaitFor([&] { return !n->isVisible(); }));
  EXPECT_TRUE(doneRan);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, "读取失败");
}

TEST_F(LoadBallTest, AFailingBeforeStepClosesTheSignAndIsReported) {
  bool jobRan = false;
  bool doneRan = false;
  // The before step runs inside the call, so its failure is the call's own result. The sign
  // closes, the panels are enabled, and neither the job nor done is run.
  const TWorkStatus status = ball_->DoWorkSyn([] { throw std::runtime_error("准备失败"); },
                                              [&] { doneRan = true; }, [&] { jobRan = true; });
  EXPECT_EQ(status, TWorkStatus::Failed);
  EXPECT_FALSE(ball_->isVisible());
  EXPECT_EQ(main_.MsgTypesOf(WM_MAINENABLE), (std::vector<int>{1, 3}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], std::make_pair(QString("准备失败"), 3));
  // If a job had been posted in spite of the failure, it would run here and show up in the two
  // flags.
  QCoreApplication::processEvents();
  EXPECT_FALSE(jobRan);
  EXPECT_FALSE(doneRan);

  // The next job is not refused.
  EXPECT_EQ(ball_->DoWorkSyn(nullptr, nullptr, [&] { jobRan = true; }), TWorkStatus::Started);
  ASSERT_TRUE(WaitFor([&] { return !ball_->isVisible(); }));
  EXPECT_TRUE(jobRan);
}

TEST_F(LoadBallTest, ShowBusyMessageShowsTheSignModally) {
  const sys::WindowHandle h = ball_->Handle();
  EXPECT_EQ(sys::WindowClassName(h), "TfmLoadBall");
  // Only the value 1 asks for it (WParam in one description, LParam in the other).
  sys::SendMessage(h, WM_SHOWBUSY, 0, 0);
  sys::SendMessage(h, WM_SHOWBUSY, 0, 2);
  EXPECT_FALSE(ball_->isVisible());
  EXPECT_TRUE(main_.MsgTypesOf(WM_MAINENABLE).empty());
  // The 1 is accepted in either parameter: first as LParam, then as WParam.
  for (const auto& [wParam, lParam] : {std::pair<sys::WParam, sys::LParam>{0, 1}, {1, 0}}) {
    sys::SendMessage(h, WM_SHOWBUSY, wParam, lParam);
    EXPECT_TRUE(ball_->isVisible());
    EXPECT_TRUE(ball_->isModal());
    ball_->close();
    EXPECT_FALSE(ball_->isVisible());
  }
  // One disable and one enable for each of the two rounds; closing the window is what sends the 3.
  EXPECT_EQ(main_.MsgTypesOf(WM_MAINENABLE), (std::vector<int>{1, 3, 1, 3}));
  // The message made the shared window modal, and it would stay so for the tests that follow.
  ball_->setWindowModality(Qt::NonModal);
}

// What the window shows: the current frame alone, or on white in the middle of the square.
QImage ExpectedLook(TfmLoadBall& ball) {
  // Rebuilds the look from the frame now current, so it has to be called while the animation
  // stands at the frame that was grabbed. Both branches return the format the grabbed image is
  // converted to, because QImage comparison needs matching formats.
  const QImage& frame = ball.Frame(ball.FrameIndex());
  if (ball.Translucent()) return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage look(ball.size(), QImage::Format_ARGB32_Premultiplied);
  look.fill(Qt::white);
  QPainter p(&look);
  p.drawImage((look.width() - frame.width()) / 2, (look.height() - frame.height()) / 2, frame);
  return look;
}

TEST_F(LoadBallTest, WithoutACompositingScreenTheSignTurnsOnAWhiteSquare) {
  EXPECT_FALSE(ScreenComposes()) << "an offscreen screen shows nothing through a window";
  // An empty hook means the screen is asked itself. The former hook is kept and put back at the
  // end, since it is global.
  const TScreenComposesHook screensOwn = SetScreenComposesHook({});
  struct Case {
    const char* name;
    TScreenComposesHook composes;
    bool translucent;
    int side;
    QRgb corner;
  };
  const Case cases[] = {
      {"the screen's own answer", {}, false, TfmLoadBall::OpaqueSide, qRgba(255, 255, 255, 255)},
      {"a compositing screen", [] { return true; }, true, 120, qRgba(0, 0, 0, 0)},
      {"none again", [] { return false; }, false, TfmLoadBall::OpaqueSide, qRgba(255, 255, 255, 255)},
  };
  QPoint centre;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set while the sign is hidden, because the look and the size are chosen when it is shown.
    SetScreenComposesHook(c.composes);
    ball_->show();
    EXPECT_EQ(ball_->Translucent(), c.translucent);
    EXPECT_EQ(ball_->size(), QSize(c.side, c.side));
    // The first round has no earlier position to compare with. After that the side changes between
    // OpaqueSide and 120, and the window must grow or shrink around its middle.
    if (!centre.isNull()) {
      EXPECT_EQ(ball_->geometry().center(), centre) << "a new look keeps the centre";
    }
    centre = ball_->geometry().center();
    const QImage shown = ball_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect square(0, 0, c.side, c.side);
    // The corners lie outside the turning sign, so they tell the looks apart: opaque white on the
    // square, fully clear when translucent. A corner beyond the grabbed image gets a value that
    // equals neither.
    for (const QPoint corner : {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
      EXPECT_EQ(shown.valid(corner) ? shown.pixel(corner) : 0xdeadbeef, c.corner) << corner.x() << "," << corner.y();
    EXPECT_EQ(shown, ExpectedLook(*ball_)) << "the turning sign in the middle";
    ball_->close();
  }
  SetScreenComposesHook(screensOwn);
}

TEST_F(LoadBallTest, TwelveFramesShownInOrderAndAgainFromTheFirst) {
  std::set<QRgb> firstPixels;
  for (int i = 0; i < TfmLoadBall::FrameCount; ++i) {
    const QImage& f = ball_->Frame(i);
    EXPECT_TRUE(f.hasAlphaChannel());
    EXPECT_EQ(qAlpha(f.pixel(0, 0)), 0);  // clear around the sign
  }
  // Neighbouring frames must differ, or the sign would seem to stand still for a step.
  for (int i = 1; i < TfmLoadBall::FrameCount; ++i) EXPECT_NE(ball_->Frame(i), ball_->Frame(i - 1));

  std::vector<int> indexes;
  QTimer sampler;
  // Sample after each animation tick: the index follows the frames drawn.
  bool consistent = true;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (!ball_->isVisible()) return;
    // FramesDrawn counts on without wrapping while the index goes round: the first frame drawn has
    // index 0, and the thirteenth is (13 - 1) % 12 = 0 again.
    consistent = consistent && ball_->FrameIndex() == (ball_->FramesDrawn() - 1) % TfmLoadBall::FrameCount;
    indexes.push_back(ball_->FrameIndex());
  });
  // Sampled often enough to see each index at least once, so a repeated index is expected and a
  // skipped one is not.
  sampler.start(7);
  int drawn = 0;
  DoWorkModel(ball_, [] { QThread::msleep(800); });
  drawn = ball_->FramesDrawn();
  EXPECT_TRUE(consistent);
  EXPECT_GT(drawn, TfmLoadBall::FrameCount);  // wrapped round at least once
  // Every index step is +1 modulo 12 (sampling may miss none or repeat one).
  for (size_t i = 1; i < indexes.size(); ++i) {
    // Adding FrameCount keeps the difference from going negative at the wrap: from 11 to 0 it is
    // (0 - 11 + 12) % 12 = 1. A repeated sample gives 0, and a skipped frame would give 2 or more.
    const int step = (indexes[i] - indexes[i - 1] + TfmLoadBall::FrameCount) % TfmLoadBall::FrameCount;
    EXPECT_LE(step, 1) << i;
  }
}

}  // namespace
