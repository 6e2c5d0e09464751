/*
 * These tests start a helper program through sys::StartProcess and sys::OpenWithDefaultProgram and
 * judge what it was given by the files it writes and by its exit code. Where the call waits, the
 * output can be read at once; where it doesn't, the test polls with WaitFor. The opener tests
 * replace the desktop opener with the same helper, so they change state of the whole process (the
 * opener and environment variables) and put it back when they end.
 */
#include "platform/sys/Process.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>

namespace {

// The helper writes one argument to a line, as hex, so spaces, quotes and line breaks inside an
// argument can't be confused with the separators.
QStringList ReadArguments(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList result;
  for (const QByteArray& line : f.readAll().split('\n')) {
    // An empty line is an empty argument, except before the first non-empty one. So an empty file
    // gives an empty list, while "78\n" splits into "78" and "" and becomes x and an empty text,
    // the last of which is removed below.
    if (!line.isEmpty() || !result.isEmpty()) result << QString::fromUtf8(QByteArray::fromHex(line));
  }
  if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();  // after the final newline
  return result;
}

class ProcessTest : public ::testing::Test {
 protected:
  QString P(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(ProcessTest, ArgumentsArriveLiterallyWithoutAShell) {
  const QStringList arguments = {"a b", "\"quoted\"", "it's",          "$(touch pwned)", "`touch pwned2`", "; rm -rf x",
                                 "*",   "",           "工程 文件.JSF", "back\\slash",    "$HOME"};
  sys::ProcessOptions options;
  options.wait = true;
  // Had a shell expanded the two touch commands, their files would appear in this folder, where
  // the last two checks look for them.
  options.workingDirectory = dir_.path();
  const auto run = sys::StartProcess(QV_SYS_PEER, QStringList{"args", P("out.txt")} + arguments, options);
  ASSERT_TRUE(run.Ok()) << run.Error().toStdString();
  EXPECT_TRUE(run.Value().finished);
  EXPECT_EQ(run.Value().exitCode, 0);
  QStringList got = ReadArguments(P("out.txt"));
  // Equality of the lists also shows that the empty argument kept its place, and that the star and
  // $HOME were not expanded.
  EXPECT_EQ(got, arguments);
  EXPECT_FALSE(QFile::exists(P("pwned")));
  EXPECT_FALSE(QFile::exists(P("pwned2")));
}

TEST_F(ProcessTest, WaitReportsTheExitCode) {
  sys::ProcessOptions options;
  options.wait = true;
  const auto run = sys::StartProcess(QV_SYS_PEER, {"exit", "7"}, options);
  ASSERT_TRUE(run.Ok());
  EXPECT_TRUE(run.Value().finished);
  EXPECT_FALSE(run.Value().crashed);
  EXPECT_EQ(run.Value().exitCode, 7);
  EXPECT_GT(run.Value().pid, 0);
}

TEST_F(ProcessTest, IdlePriorityRunsAtNice19) {
  sys::ProcessOptions options;
  options.wait = true;
  options.idlePriority = true;
  options.hidden = true;
  ASSERT_TRUE(sys::StartProcess(QV_SYS_PEER, {"nice", P("nice.txt")}, options).Ok());
  QFile f(P("nice.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // 19 is the highest nice value on Linux, which means the lowest priority.
  EXPECT_EQ(f.readAll(), "19");
}

TEST_F(ProcessTest, WithoutWaitingTheProgramRunsOn) {
  const auto run = sys::StartProcess(QV_SYS_PEER, {"args", P("detached.txt"), "x"});
  ASSERT_TRUE(run.Ok());
  EXPECT_FALSE(run.Value().finished);
  // The call returned without waiting, so the output file may not exist yet or may be incomplete.
  // ReadArguments gives an empty list until then, and the wait goes on.
  EXPECT_TRUE(systest::WaitFor([&] { return ReadArguments(P("detached.txt")) == QStringList{"x"}; }));
}

TEST_F(ProcessTest, AMissingProgramIsAnError) {
  // A program given by path is tried first, then a bare name, which has to be looked up.
  const auto run = sys::StartProcess(P("NovaTor"), {});
  EXPECT_FALSE(run.Ok());
  EXPECT_FALSE(run.Error().isEmpty());
  EXPECT_FALSE(sys::StartProcess("qv-no-such-program-anywhere", {}).Ok());
}

TEST_F(ProcessTest, WaitTimeOutLeavesTheProgramRunning) {
  sys::ProcessOptions options;
  options.wait = true;
  options.waitTimeoutMs = 50;
  const auto run = sys::StartProcess("sleep", {"2"}, options);
  // Running out of time is no error: the program sleeps 2 seconds against a limit of 50 ms, and
  // the result is Ok with finished false. The pid stays usable, and the test ends the program with
  // it.
  ASSERT_TRUE(run.Ok());
  EXPECT_FALSE(run.Value().finished);
  ::kill(static_cast<pid_t>(run.Value().pid), SIGTERM);
}

TEST_F(ProcessTest, OpenWithDefaultProgramPassesOneSafeArgument) {
  systest::App();
  const QString previous = sys::DesktopOpener();
  sys::SetDesktopOpener(QV_SYS_PEER);
  qputenv("QV_PEER_OUT", QFile::encodeName(P("opened.txt")));
  // A destructor does the restoring because a failed ASSERT returns from the middle of the test.
  // Without it, later tests would go on using the helper as their opener.
  struct Restore {
    QString opener;
    ~Restore() {
      sys::SetDesktopOpener(opener);
      qunsetenv("QV_PEER_OUT");
    }
  } restore{previous};

  const QString odd = P("-rf 工程.JSF");
  ASSERT_TRUE(sys::OpenWithDefaultProgram(odd).Ok());
  ASSERT_TRUE(systest::WaitFor([&] { return ReadArguments(P("opened.txt")).size() == 1; }));
  const QString argument = ReadArguments(P("opened.txt")).value(0);
  // The file goes to the opener as a URL. A file name that begins with a dash therefore can't be
  // taken for an option, and the space and the Chinese characters survive the round trip through
  // toLocalFile.
  EXPECT_TRUE(argument.startsWith("file:///")) << argument.toStdString();
  EXPECT_EQ(QUrl(argument).toLocalFile(), odd);

  // The old output has to go first, or the next wait would be satisfied at once by the previous
  // result.
  QFile::remove(P("opened.txt"));
  ASSERT_TRUE(sys::OpenWithDefaultProgram("https://example.com/down/yihao/?a=1&b=2").Ok());
  ASSERT_TRUE(systest::WaitFor([&] { return ReadArguments(P("opened.txt")).size() == 1; }));
  // A web address is handed over unchanged, as one argument, with its ampersand intact.
  EXPECT_EQ(ReadArguments(P("opened.txt")), QStringList{"https://example.com/down/yihao/?a=1&b=2"});

  EXPECT_FALSE(sys::OpenWithDefaultProgram("  ").Ok());
  sys::SetDesktopOpener(P("no-opener"));
  EXPECT_FALSE(sys::OpenWithDefaultProgram("https://example.com").Ok());
}

TEST_F(ProcessTest, OpenWithDefaultProgramInAFolder) {
  systest::App();
  const QString previous = sys::DesktopOpener();
  sys::SetDesktopOpener(QV_SYS_PEER);
  qputenv("QV_PEER_OUT", QFile::encodeName(P("opened.txt")));
  qputenv("QV_PEER_CWD", QFile::encodeName(P("cwd.txt")));
  struct Restore {
    QString opener;
    ~Restore() {
      sys::SetDesktopOpener(opener);
      qunsetenv("QV_PEER_OUT");
      qunsetenv("QV_PEER_CWD");
    }
  } restore{previous};

  const QString folder = P("台账管理/附件 1");
  ASSERT_TRUE(QDir().mkpath(folder));
  // Gives an empty text until the helper has written the file, which lets the wait below use it as
  // a condition.
  const auto cwd = [&] {
    QFile f(P("cwd.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  // A bare name is the file of that folder, not of the caller's working folder.
  ASSERT_TRUE(sys::OpenWithDefaultProgram("-签证 单.pdf", folder).Ok());
  // The helper writes two files, so the test waits for both before it compares either.
  ASSERT_TRUE(systest::WaitFor([&] { return ReadArguments(P("opened.txt")).size() == 1 && !cwd().isEmpty(); }));
  EXPECT_EQ(QUrl(ReadArguments(P("opened.txt")).value(0)).toLocalFile(), folder + "/-签证 单.pdf");
  // Both sides are made canonical because the temporary folder may be reached through a symbolic
  // link, and then the two spellings of one folder would differ.
  EXPECT_EQ(QDir(cwd()).canonicalPath(), QDir(folder).canonicalPath());

  EXPECT_FALSE(sys::OpenWithDefaultProgram("a.pdf", P("no such folder")).Ok());
}

}  // namespace
