// The progress window: the shared instance stepped from a loop, the main window disabled while it
// shows, steps after closing, swallowed keys, and the second instance of the free routines.
#include "app/shell/uShowProgress.h"
#include "app/tools/uBudgetProgress.h"
#include "tests/support/GaugeLook.h"

#include "ShellTestUtil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ShowProgressTest, SharedInstanceAdvancedFromALoop) {
  RecordingWindow main;
  main.show();
  MainFormScope scope(&main, main.handle);

  TfmShowProgress* p = ShowProgressForm();
  ASSERT_EQ(p, ShowProgressForm());
  p->InitShow(10, "正在分析数据，请稍后...");
  EXPECT_EQ(p->Label(), "正在分析数据，请稍后...……");
  EXPECT_EQ(p->Position(), 0);
  EXPECT_EQ(p->Maximum(), 10);
  EXPECT_TRUE(p->isVisible());
  EXPECT_TRUE(p->IsShowing());
  EXPECT_FALSE(main.isEnabled());

  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    if (i == 5)
      p->Run("正在写入数据", 1);
    else
      p->Run(1);
    seen.push_back(p->Position());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));  // limited by the gauge
  EXPECT_EQ(p->Label(), "正在写入数据……");

  // Keys do nothing, Escape included.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(p, &esc);
  EXPECT_TRUE(p->isVisible());

  p->close();
  EXPECT_FALSE(p->isVisible());
  EXPECT_FALSE(p->IsShowing());
  EXPECT_TRUE(main.isEnabled());

  // Reused for the next operation; after closing, a bare step neither moves nor shows it.
  p->InitShow(4, "第二次");
  EXPECT_EQ(p->Position(), 0);
  p->Run(1);
  p->close();
  const int atClose = p->Position();
  EXPECT_EQ(atClose, 4);  // closing fills the gauge
  p->jdt->setValue(1);
  p->Run(1);
  EXPECT_EQ(p->Position(), 1);
  EXPECT_FALSE(p->isVisible());
  p->Run("带文字", 2);  // a step with a text still moves the hidden gauge
  EXPECT_EQ(p->Position(), 3);
  EXPECT_FALSE(p->isVisible());
}

// Shown above the window that started the work, as a transient window of it: the main window, or the
// modal window up at the time; the shared window outlives a modal window it was shown above.
TEST(ShowProgressTest, StaysAboveTheWindowThatStartedTheWork) {
  RecordingWindow main;
  main.show();
  MainFormScope scope(&main, main.handle);
  const auto above = [](TfmShowProgress& p) {
    return p.windowHandle() ? p.windowHandle()->transientParent() : nullptr;
  };
  struct Case {
    const char* name;
    std::function<TfmShowProgress*()> start;
  };
  const Case cases[] = {
      {"shared instance",
       [] {
         ShowProgressForm()->InitShow(3, "正在保存数据，请稍后...");
         return ShowProgressForm();
       }},
      {"second instance",
       [] {
         ShowProgressBar("正在导出", 3, true);
         return SecondProgressForm();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfmShowProgress* p = c.start();
    EXPECT_EQ(above(*p), main.windowHandle());
    EXPECT_EQ(p->Owner(), &main);
    p->close();
    {
      auto* bill = new QDialog(&main);
      bill->setWindowModality(Qt::ApplicationModal);
      bill->show();
      ASSERT_EQ(QApplication::activeModalWidget(), bill);
      p = c.start();
      EXPECT_TRUE(p->isVisible());
      EXPECT_EQ(above(*p), bill->windowHandle());
      EXPECT_EQ(p->Owner(), bill);
      p->close();
      delete bill;
    }
    p = c.start();
    EXPECT_EQ(above(*p), main.windowHandle());
    p->close();
  }
  FinishShowProgress(true);
}

TEST(ShowProgressTest, SecondInstanceOfTheFreeRoutines) {
  EXPECT_EQ(FinishShowProgress(true), 0);  // nothing to finish
  EXPECT_EQ(SecondProgressForm(), nullptr);
  EXPECT_EQ(StepProgressBar(1), 0);
  EXPECT_EQ(SecondProgressForm(), nullptr);

  EXPECT_EQ(ShowProgressBar("正在导出", 3, true), 0);
  TfmShowProgress* second = SecondProgressForm();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, ShowProgressForm());
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->Label(), "正在导出");
  StepProgressBar(1);
  StepProgressBar(1);
  EXPECT_EQ(second->Position(), 2);
  FinishShowProgress(false);
  EXPECT_EQ(SecondProgressForm(), second);
  EXPECT_EQ(second->Position(), 3);
  ShowProgressBar("再次", 5, false);  // the same window again, from 0
  EXPECT_EQ(SecondProgressForm(), second);
  EXPECT_EQ(second->Position(), 0);
  FinishShowProgress(true);
  EXPECT_EQ(SecondProgressForm(), nullptr);
}

TEST(ShowProgressTest, AMaximumOfZeroShowsAnEmptyGauge) {
  RecordingWindow main;
  main.show();
  MainFormScope scope(&main, main.handle);
  struct Case {
    const char* name;
    std::function<TfmShowProgress*(int maximum)> start;
  };
  const Case cases[] = {
      {"shared instance",
       [](int maximum) {
         ShowProgressForm()->InitShow(maximum, "正在分析数据，请稍后...");
         return ShowProgressForm();
       }},
      {"second instance",
       [](int maximum) {
         ShowProgressBar("正在导出", maximum, true);
         return SecondProgressForm();
       }},
      {"pricing-file conversion",
       [](int maximum) {
         BudgetProgressWindow* window = BudgetProgressOnShowProgress();
         window->Create();
         window->Restart(maximum);
         window->Show();
         return ShowProgressForm();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfmShowProgress* p = c.start(3);
    p->jdt->setValue(2);
    EXPECT_FALSE(testsupport::LooksEmpty(*p->jdt));
    p = c.start(0);
    EXPECT_EQ(p->Maximum(), 0);
    EXPECT_EQ(p->Position(), 0);
    EXPECT_TRUE(testsupport::LooksEmpty(*p->jdt)) << "no busy animation";
    p->Run(1);
    EXPECT_TRUE(testsupport::LooksEmpty(*p->jdt));
    p->close();
    EXPECT_TRUE(testsupport::LooksEmpty(*p->jdt)) << "filled to its maximum of 0";
  }
  FinishShowProgress(true);
}

}  // namespace
