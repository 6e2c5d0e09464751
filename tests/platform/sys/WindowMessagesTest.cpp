/*
 * Checks the window message functions: a handler registered for a QObject is reached directly by
 * SendMessage, later through the event loop by PostMessage, and found by class name or caption.
 * The fixture registers one window whose handler records each message and computes its result from
 * the parameters, so a test can tell a handled message from an ignored one. The last test compares
 * message numbers with a second process.
 */
#include "platform/sys/WindowMessages.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Received {
  quint32 message;
  sys::WParam wParam;
  sys::LParam lParam;
};

class WindowMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object has to exist first, since posted messages and sends from other
    // threads are delivered by its event loop.
    systest::App();
    handle_ = sys::RegisterWindow(
        &owner_,
        [this](quint32 message, sys::WParam w, sys::LParam l) -> sys::LResult {
          received_.push_back({message, w, l});
          handlerThread_ = QThread::currentThread();
          // Gives a result that depends on both parameters: 4 and 2 return 42, 7 and 3 return 73.
          // The 0 for an unknown window is thus easy to tell apart.
          return static_cast<sys::LResult>(w) * 10 + l;
        },
        "TfmNewMain", "澄衡一号");
    ASSERT_NE(handle_, 0u);
  }
  QObject owner_;
  sys::WindowHandle handle_ = 0;
  std::vector<Received> received_;
  QThread* handlerThread_ = nullptr;
};

TEST_F(WindowMessagesTest, SendRunsTheHandlerAtOnceAndReturnsItsResult) {
  EXPECT_EQ(sys::SendMessage(handle_, 1126, 4, 2), 42);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].message, 1126u);
  EXPECT_EQ(received_[0].wParam, 4u);
  EXPECT_EQ(received_[0].lParam, 2);
  EXPECT_EQ(sys::SendMessage(handle_ + 999, 1126, 4, 2), 0) << "unknown window";
  EXPECT_EQ(received_.size(), 1u);
}

TEST_F(WindowMessagesTest, PostIsDeliveredOnlyWhenTheEventLoopRuns) {
  EXPECT_TRUE(sys::PostMessage(handle_, 3025, 0, 0));
  EXPECT_TRUE(sys::PostMessage(handle_, 3026, 1, 2));
  EXPECT_TRUE(received_.empty());
  ASSERT_TRUE(systest::WaitFor([&] { return received_.size() == 2; }));
  EXPECT_EQ(received_[0].message, 3025u);
  EXPECT_EQ(received_[1].message, 3026u) << "in the order posted";
  EXPECT_FALSE(sys::PostMessage(handle_ + 999, 3025, 0, 0));
}

TEST_F(WindowMessagesTest, APostedMessageForAWindowThatWentAwayIsDropped) {
  // This window has an owner of its own, so it can be destroyed between posting the message and
  // running the event loop.
  auto other = std::make_unique<QObject>();
  int calls = 0;
  const sys::WindowHandle h = sys::RegisterWindow(other.get(), [&](quint32, sys::WParam, sys::LParam) -> sys::LResult {
    ++calls;
    return 0;
  });
  EXPECT_TRUE(sys::PostMessage(h, 2025, 0, 0));
  other.reset();
  EXPECT_FALSE(sys::IsWindow(h));
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sys::SendMessage(h, 2025, 0, 0), 0);
}

TEST_F(WindowMessagesTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
  std::atomic<sys::LResult> result{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    result = sys::SendMessage(handle_, 1131, 7, 3);
    done = true;
  });
  // The loop must run before the join: the worker's send waits for the handler on this thread, so
  // joining first would leave each waiting for the other.
  ASSERT_TRUE(systest::WaitFor([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(result.load(), 73);
  EXPECT_EQ(handlerThread_, QThread::currentThread());
}

TEST_F(WindowMessagesTest, FindWindowByClassAndCaption) {
  EXPECT_EQ(sys::FindWindow("TfmNewMain"), handle_);
  EXPECT_EQ(sys::FindWindow("tfmnewmain"), handle_) << "class names match without regard to case";
  EXPECT_EQ(sys::FindWindow("TfmNewMain", "澄衡一号"), handle_);
  EXPECT_EQ(sys::FindWindow("TfmNewMain", "其他"), 0u);
  EXPECT_EQ(sys::FindWindow("Tf_UP"), 0u);
  sys::SetWindowCaption(handle_, "澄衡一号 - 工程");
  // An empty class name leaves the caption alone to decide, and the new caption must already be in
  // effect.
  EXPECT_EQ(sys::FindWindow({}, "澄衡一号 - 工程"), handle_);
  EXPECT_EQ(sys::WindowClassName(handle_), "TfmNewMain");
  EXPECT_EQ(sys::WindowObject(handle_), &owner_);
  sys::UnregisterWindow(handle_);
  EXPECT_EQ(sys::FindWindow("TfmNewMain"), 0u);
  EXPECT_EQ(sys::WindowObject(handle_), nullptr);
}

TEST(RegisterWindowMessageTest, SameNumberForTheSameNameEverywhere) {
  const quint32 n = sys::RegisterWindowMessage("QVBUDGETEXCHANGE");
  // 0xC000 to 0xFFFF is the range Windows keeps for registered message names; 0, returned for an
  // empty name below, lies outside it.
  EXPECT_GE(n, 0xC000u);
  EXPECT_LE(n, 0xFFFFu);
  EXPECT_EQ(sys::RegisterWindowMessage("QVBUDGETEXCHANGE"), n);
  EXPECT_EQ(sys::RegisterWindowMessage("QvBudgetExchange"), n);
  EXPECT_NE(sys::RegisterWindowMessage("QVBUDGETEXCHANGE2"), n);
  EXPECT_EQ(sys::RegisterWindowMessage(""), 0u);

  // The peer gets the name in lower case, so this also shows that case is ignored across
  // processes.
  systest::Peer peer({"register-message", "qvbudgetexchange"});
  EXPECT_EQ(peer.ReadLine(), QString::number(n)) << "another program agrees";
}

}  // namespace
