/*
 * Checks the two callbacks of the budget import by letting them drive a recording window instead
 * of a real one. The fixture installs the fake before a test and afterwards puts back the window
 * that was there, since the installed window is shared by the whole process. The calls go into one
 * list, which the tests compare as a whole, so a wrong order fails just as a missing call does.
 * The last test does without the fixture and runs the callbacks with no window installed.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

#include "app/tools/uBudgetProgress.h"
#include "app/tools/uLog.h"
#include "tests/support/TestLogFolder.h"

namespace {

// Records what the callbacks do to the window.
class FakeProgress : public BudgetProgressWindow {
 public:
  bool Exists() const override { return exists; }
  void Create() override {
    exists = true;
    calls << "create";
  }
  void SetLabel(const QString& text) override { calls << "label " + text; }
  void Restart(int maximum) override { calls << QString("restart %1").arg(maximum); }
  void Step() override {
    // Throws before the step is recorded, so after a failed step the list of calls is still empty.
    if (failStep) throw std::runtime_error("gauge gone");
    calls << "step";
  }
  void Show() override { calls << "show"; }
  void Repaint() override { calls << "repaint"; }

  bool exists = false;
  bool failStep = false;
  QStringList calls;
};

class BudgetProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = SetBudgetProgressWindow(&window_); }
  void TearDown() override { SetBudgetProgressWindow(saved_); }
  FakeProgress window_;
  BudgetProgressWindow* saved_ = nullptr;
};

TEST_F(BudgetProgressTest, MaximumCreatesWhenMissingAndRestartsTheGauge) {
  const TBudgetMaxProc maxProc = &BudgetImportMaxProc;
  maxProc(40);
  EXPECT_EQ(window_.calls, (QStringList{"create", "restart 40", "show", "repaint"}));
  // Only the list is cleared: Create has set exists, so the second call finds a window and must
  // not create one.
  window_.calls.clear();
  maxProc(7);
  EXPECT_EQ(window_.calls, (QStringList{"restart 7", "show", "repaint"}));
}

TEST_F(BudgetProgressTest, StepsUnlessToldNotToAndCreatesWithTheParsingLabel) {
  const TBudgetStepProc stepProc = &BudgetImportStepProc;
  const struct {
    bool exists;
    bool noStep;
    QStringList calls;
  } cases[] = {
      {false, false, {"create", "label 正在解析数据，请稍后...", "show", "step", "repaint"}},
      {false, true, {"create", "label 正在解析数据，请稍后...", "show", "repaint"}},
      {true, false, {"step", "repaint"}},
      {true, true, {"repaint"}},  // the flag set: only repaints
  };
  for (const auto& c : cases) {
    window_.exists = c.exists;
    window_.calls.clear();
    stepProc(u"清单 010101001", c.noStep);
    EXPECT_EQ(window_.calls, c.calls) << c.exists << c.noStep;
  }
  // The library's text is not shown.
  EXPECT_FALSE(window_.calls.join(' ').contains("010101001"));
}

TEST_F(BudgetProgressTest, ErrorsStayOnThisSideOfTheLibraryAndAreLogged) {
  QTemporaryDir dir;
  CloseLog();
  SetLogFolder(dir.path());
  window_.exists = true;
  window_.failStep = true;
  EXPECT_NO_THROW(BudgetImportStepProc(u"x", false));
  EXPECT_TRUE(window_.calls.isEmpty());
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  QFile log(dir.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("(BudgetImportStepProc): gauge gone"));
}

TEST(BudgetProgressWithoutWindow, CallbacksRunWithNothingInstalled) {
  BudgetProgressWindow* saved = SetBudgetProgressWindow(nullptr);
  EXPECT_NO_THROW(BudgetImportMaxProc(3));
  EXPECT_NO_THROW(BudgetImportStepProc(nullptr, false));
  // The setter hands back the window installed until now, so this one call both restores the old
  // window and shows that the callbacks left the place empty.
  EXPECT_EQ(SetBudgetProgressWindow(saved), nullptr) << "nothing was installed behind the caller's back";
}

}  // namespace
