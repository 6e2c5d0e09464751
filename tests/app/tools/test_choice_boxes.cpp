/*
 * Checks the help opener and the two question boxes, both with a window answering and with none.
 * Hooks set by the tests stand in for the windows: they note what was asked and give a fixed
 * answer, and the previous hook is put back at the end because hooks outlive a test. Where nobody
 * can be asked, the tests expect a fixed result and a line in the log, which LogInto redirects to
 * a temporary folder and reads back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <vector>

#include "app/tools/uCommon.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/sys/Process.h"
#include "tests/support/TestLogFolder.h"

namespace {

QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Log lines of the test go to a folder of their own.
class LogInto {
 public:
  LogInto() {
    CloseLog();
    SetLogFolder(dir_.path());
  }
  // This body runs before dir_ is destroyed, so the log has left the temporary folder by the time
  // that folder is deleted.
  ~LogInto() {
    CloseLog();
    SetLogFolder(testsupport::TestLogFolder::Path());
  }
  QString Text() {
    CloseLog();
    return ReadText(dir_.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log"));
  }

 private:
  QTemporaryDir dir_;
};

struct MessageRecorder {
  struct Shown {
    QString text;
    int kind;
  };
  MessageRecorder() {
    // The hook keeps a pointer to this object, so the recorder must stay where it is until its
    // destructor puts the saved hook back.
    saved = SetMessageBoxHook([this](const QString& text, int kind) {
      shown.push_back({text, kind});
      return 1;
    });
  }
  ~MessageRecorder() { SetMessageBoxHook(saved); }
  std::vector<Shown> shown;
  TMessageBoxHook saved;
};

TEST(ShowHelpTopic, OpensTheManualWithTheDesktopsProgram) {
  QTemporaryDir dir;
  const QString opened = dir.filePath("opened.txt");
  const QString opener = dir.filePath("opener.sh");
  {
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes to a .part file and then renames it, so the waiting loop below cannot find
    // opened.txt half written.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(opened)
                     .toUtf8());
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QString manual = dir.filePath("使用手册 1.pdf");
  {
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
  }
  const QString savedOpener = sys::DesktopOpener();
  sys::SetDesktopOpener(opener);
  MessageRecorder messages;
  LogInto log;

  EXPECT_TRUE(ShowHelpTopic(manual, "::/A.%20界面介绍/A.1%20主界面介绍.html"));
  // The opener runs as a process of its own; the loop waits at most 500 times 20 ms, about 10
  // seconds.
  for (int i = 0; i < 500 && !QFile::exists(opened); ++i) QThread::msleep(20);
  const QString argument = ReadText(opened).trimmed();
  EXPECT_EQ(QUrl(argument).toLocalFile(), manual) << argument.toStdString();
  EXPECT_TRUE(messages.shown.empty());

  // A missing manual is reported and nothing is started.
  QFile::remove(opened);
  EXPECT_FALSE(ShowHelpTopic(dir.filePath("没有.pdf"), "::/A.html"));
  EXPECT_FALSE(ShowHelpTopic(QString(), QString()));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "帮助文件不存在");
  EXPECT_EQ(messages.shown[0].kind, 4);

  // No opener: false and a log line instead of silence.
  sys::SetDesktopOpener(dir.filePath("no-opener"));
  EXPECT_FALSE(ShowHelpTopic(manual, QString()));
  sys::SetDesktopOpener(savedOpener);
  EXPECT_TRUE(log.Text().contains("(ShowHelpTopic): " + manual)) << "logged";
  // The file was removed before the three failing calls, so its absence shows that none of them
  // ran the script.
  EXPECT_FALSE(QFile::exists(opened));
}

TEST(AskCopyOrReplace, TheWindowsAnswerOrStopWithoutAWindow) {
  std::vector<std::pair<QString, int>> asked;
  const TCopyOrReplaceHook saved = SetCopyOrReplaceHook([&](const QString& text, int page) {
    asked.push_back({text, page});
    return asked.size() == 1 ? 1 : 0;
  });
  EXPECT_EQ(AskCopyOrReplace("台账中存在不相同的费用", 1), 1);
  EXPECT_EQ(AskCopyOrReplace("图纸.dwg", 0), 0);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], (std::pair<QString, int>{"台账中存在不相同的费用", 1}));
  EXPECT_EQ(asked[1].second, 0);

  SetCopyOrReplaceHook({});
  {
    LogInto log;
    // Without a hook the result is 3, a value apart from the 1 and 0 that the hook gave.
    EXPECT_EQ(AskCopyOrReplace("台账中存在不相同的费用", 1), 3);
    EXPECT_TRUE(log.Text().contains("(AskCopyOrReplace): 台账中存在不相同的费用"));
  }
  SetCopyOrReplaceHook(saved);
}

TEST(AskDeleteOrKeep, ThreeButtonsAndEveryOtherCloseCancels) {
  struct Shown {
    QString caption, text;
    QStringList buttons;
  };
  std::vector<Shown> shown;
  int answer = 0;
  const TChoiceBoxHook saved = SetChoiceBoxHook([&](const QString& caption, const QString& text, const QStringList& buttons) {
    shown.push_back({caption, text, buttons});
    return answer;
  });
  // Buttons 0 to 2 are passed through as the result; -1 and 7 name no button and become 2, the
  // same as 取消.
  const struct {
    int button;
    int result;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 2}, {7, 2}};
  for (const auto& c : cases) {
    answer = c.button;
    EXPECT_EQ(AskDeleteOrKeep("是否删除已引用的工程量数据?"), c.result) << "button " << c.button;
  }
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].text, "是否删除已引用的工程量数据?");
  EXPECT_EQ(shown[0].buttons, (QStringList{"删除", "保留", "取消"}));

  answer = 1;
  EXPECT_EQ(AskDeleteOrKeep("合同【%s】下有%d条计量数据，是否删除?", {"土建一标", 12}), 1);
  EXPECT_EQ(shown.back().text, "合同【土建一标】下有12条计量数据，是否删除?");

  SetChoiceBoxHook({});
  {
    LogInto log;
    EXPECT_EQ(AskDeleteOrKeep("是否删除?"), 2);
    EXPECT_TRUE(log.Text().contains("(AskDeleteOrKeep): 是否删除?"));
  }
  SetChoiceBoxHook(saved);
}

}  // namespace
