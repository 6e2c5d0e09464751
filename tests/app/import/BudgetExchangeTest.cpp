// The main program's calls of QvjsJK.so: the library taken from the program folder, its four
// warnings, the progress window closed and the arguments trimmed.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/import/uBudgetExchange.h"
#include "app/tools/uBudgetProgress.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "tests/interface/ProjectBuilder.h"

namespace {

// Stands in for the progress window and logs the calls in order. Exists is false until Create has
// run, as with a window not yet made. Show and Repaint are left out of the log, so the exact list
// compared in the last test doesn't depend on them.
class RecordingWindow : public BudgetProgressWindow {
 public:
  bool Exists() const override { return created; }
  void Create() override { created = true, calls << QStringLiteral("create"); }
  void SetLabel(const QString& text) override { calls << text; }
  void Restart(int maximum) override { calls << QStringLiteral("max %1").arg(maximum); }
  void Step() override { calls << QStringLiteral("step"); }
  void Show() override {}
  void Repaint() override {}
  void Close() override { calls << QStringLiteral("close"); }
  bool created = false;
  QStringList calls;
};

class BudgetExchange : public ::testing::Test {
 protected:
  // AppDir, the progress window and the message hook are global, so their old values are kept here
  // and put back in TearDown; otherwise later tests would reach into a destroyed fixture.
  void SetUp() override {
    savedAppDir_ = AppDir;
    AppDir = dir_.path() + QChar('/');
    before_ = SetBudgetProgressWindow(&window_);
    hook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      // A box is logged as kind and text, so a warning of kind 4 reads "4:" followed by its
      // message.
      messages_ << QStringLiteral("%1:%2").arg(kind).arg(text);
      return 0;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(hook_);
    SetBudgetProgressWindow(before_);
    AppDir = savedAppDir_;
  }
  // QFile::copy doesn't replace an existing file, so an old library has to be removed before
  // another is staged under the same name.
  void Stage(const QString& from, const QString& as) {
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/") + from, dir_.filePath(as));
  }
  QTemporaryDir dir_;
  RecordingWindow window_;
  QStringList messages_;

 private:
  QString savedAppDir_;
  BudgetProgressWindow* before_ = nullptr;
  TMessageBoxHook hook_;
};

TEST_F(BudgetExchange, EachFailureHasItsWarningAndClosesTheProgressWindow) {
  // The cases go one step further each time: no library, a file that is no library, a real library
  // of another kind under the expected name, and the right library given a project file that
  // doesn't exist.
  const struct {
    QString stagedAs;  // what lies in the program folder as QvjsJK.so
    QString message;
  } cases[] = {
      {QString(), QStringLiteral("4:系统缺少组件【QvjsJK.so】，请修复安装后再使用。")},
      {QStringLiteral("junk"), QStringLiteral("4:载入组件【QvjsJK.so】失败，请修复安装后再使用。")},
      {QStringLiteral("qvnewupdate.so"), QStringLiteral("4:载入组件【QvjsJK.so】失败，可能是版本不匹配，请修复安装后再使用。")},
      {QStringLiteral("QvjsJK.so"), QStringLiteral("4:数据解析失败！")},
  };
  for (const auto& c : cases) {
    QFile::remove(dir_.filePath(QStringLiteral("QvjsJK.so")));
    if (c.stagedAs == QStringLiteral("junk"))
      qvjsjktest::WriteBytes(dir_.filePath(QStringLiteral("QvjsJK.so")), "not a library");
    else if (!c.stagedAs.isEmpty())
      Stage(c.stagedAs, QStringLiteral("QvjsJK.so"));
    messages_.clear();
    window_.calls.clear();
    QStringList summary;
    EXPECT_FALSE(ReadBudgetCostSummary(dir_.filePath(QStringLiteral("missing.GCFX")), summary));
    EXPECT_EQ(messages_, QStringList{c.message}) << c.stagedAs.toStdString();
    // Must be an assertion that stops the test, because first and last on an empty list are not
    // allowed.
    ASSERT_FALSE(window_.calls.isEmpty());
    EXPECT_EQ(window_.calls.first(), QStringLiteral("create"));
    EXPECT_EQ(window_.calls.last(), QStringLiteral("close"));
  }
}

TEST_F(BudgetExchange, TheSummaryIsReadWithTrimmedPathsAndTheCallbacksDriveTheWindow) {
  Stage(QStringLiteral("QvjsJK.so"), QStringLiteral("QvjsJK.so"));
  Stage(QStringLiteral("qvnewupdate.so"), QStringLiteral("qvnewupdate.so"));
  const QString file = qvjsjktest::WriteProject(dir_.filePath(QStringLiteral("p q.GCFX")), qvjsjktest::TwoSingleItems());
  QStringList summary;
  // Blanks and the tab around the path must go, but the blank inside "p q.GCFX" must stay or the
  // file won't be found.
  EXPECT_TRUE(ReadBudgetCostSummary(QStringLiteral("  ") + file + QStringLiteral(" \t"), summary));
  EXPECT_EQ(summary, QStringList{QStringLiteral("1234.5")});
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
  // The list is compared as a whole: one label arrives between create and close, and neither a
  // maximum nor a step is set.
  EXPECT_EQ(window_.calls, (QStringList{QStringLiteral("create"), kBudgetParsingLabel, QStringLiteral("close")}));
}

}  // namespace
