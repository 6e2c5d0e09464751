/*
 * Exercises the log writer at three levels: a TLog object on a named file, the choice of the day's
 * file name, and the program-wide writer behind WriteLog and LogApplicationException. Entries are
 * buffered, so a test reads the file's bytes back only after a flush, a shutdown, the writer's
 * destruction or a wait for its thread. The program-wide writer is shared state: tests that
 * redirect it within this process call CloseLog before SetLogFolder, and afterwards close it again
 * and point the folder back to TestLogFolder::Path().
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <functional>
#include <memory>

#include "GuiTestUtil.h"
#include "app/tools/uLog.h"
#include "platform/sys/DailyLog.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/TreeList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestLogFolder.h"

namespace {

using testsupport::FileBytes;

// Path of today's log in the folder, eight date digits plus ".log"; the date is read again at each
// call.
QString DayFile(const QTemporaryDir& dir) {
  return dir.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log");
}

// The whole line is matched, with an empty offset after the arrow. Callers split the file at '\n'
// and chop the '\r' left at the end, because $ does not match in front of a '\r'.
const QRegularExpression kLine(
    R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \d{3} TApplication >>> ErrorA\(GetTreeInfo 3\): ParentID 错误 Offset->$)");

TEST(TLog, EntryFormatAndOrderWrittenAtDestruction) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.log");
  {
    TLog log(file);
    log.WriteLog("TApplication", "ErrorA", "", "GetTreeInfo 3", "ParentID 错误");
    log.WriteLog("TfmContract", "gdHT", "0001F2A0", "fmContract->plTop", "second");
    // The length excludes the terminating zero: "raw bytes" has 9 characters, and a tenth would
    // put a zero byte into the file.
    const char raw[] = "raw bytes";
    log.WriteLog(raw, 9);
  }  // well within the two-second interval: only the destructor can have written them
  const QByteArray bytes = FileBytes(file);
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  // Removing the final "\r\n" first keeps split from returning a fourth, empty element. It also
  // takes the '\r' from the third line, so the loop below checks only the first two lines for one.
  const QList<QByteArray> lines = bytes.chopped(2).split('\n');
  ASSERT_EQ(lines.size(), 3);
  for (const QByteArray& line : lines.mid(0, 2)) EXPECT_TRUE(line.endsWith('\r'));
  EXPECT_TRUE(kLine.match(QString::fromUtf8(lines[0].chopped(1))).hasMatch()) << lines[0].constData();
  // The arguments are not written in the order they are passed: the third one, the offset, ends
  // the line, while the fourth, the parents, stands in the parentheses before the message.
  EXPECT_TRUE(lines[1].endsWith(
      "TfmContract >>> gdHT(fmContract->plTop): second Offset->0001F2A0\r"));
  EXPECT_TRUE(lines[2].endsWith(" raw bytes"));
  // The file holds non-ASCII text, yet must not start with a UTF-8 byte order mark.
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST(TLog, AppendsToAnExistingFileOwnerOnly) {
  QTemporaryDir dir;
  const QString file = dir.filePath("b.log");
  {
    TLog log(file);
    log.WriteLog("A", "B", "", "", "one");
  }
  {
    // Opening the same file a second time must append; truncating it would lose "one" and fail the
    // order check below.
    TLog log(file);
    log.WriteLog("A", "B", "", "", "two");
    log.Shutdown();
    EXPECT_TRUE(FileBytes(file).contains("two"));  // the shutdown flushed
    log.WriteLog("A", "B", "", "", "three");     // after shutdown: written by the destructor
  }
  const QByteArray bytes = FileBytes(file);
  EXPECT_LT(bytes.indexOf("one"), bytes.indexOf("two"));
  EXPECT_LT(bytes.indexOf("two"), bytes.indexOf("three"));
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The constructor throws both for a name of blanks and for a file in a folder that does not exist,
// so a TLog that was constructed has a usable file.
TEST(TLog, BlankNameIsRefused) {
  EXPECT_THROW(TLog("  "), std::runtime_error);
  EXPECT_THROW(TLog("/nonexistent-folder/x/y.log"), std::runtime_error);
}

// SetFileName only notes the new name. The next Flush still writes what is buffered to the old
// file and then switches, so "before" lands in first.log and only later entries reach second.log.
TEST(TLog, NewFileNameTakesEffectAtTheNextFlush) {
  QTemporaryDir dir;
  TLog log(dir.filePath("first.log"));
  log.WriteLog("A", "B", "", "", "before");
  log.SetFileName(dir.filePath("second.log"));
  EXPECT_EQ(log.CurFileName(), dir.filePath("first.log"));
  ASSERT_TRUE(log.Flush());
  EXPECT_EQ(log.CurFileName(), dir.filePath("second.log"));
  log.WriteLog("A", "B", "", "", "after");
  ASSERT_TRUE(log.Flush());
  EXPECT_TRUE(FileBytes(dir.filePath("first.log")).contains("before"));
  EXPECT_TRUE(FileBytes(dir.filePath("second.log")).contains("after"));
  EXPECT_FALSE(FileBytes(dir.filePath("second.log")).contains("before"));
}

// Four threads write 500 entries each. A line counts only if it has both the head and the tail of
// an entry, so two entries mixed into each other would bring the count below 4 * 500 = 2000.
TEST(TLog, EntriesFromManyThreadsStayWhole) {
  QTemporaryDir dir;
  const QString file = dir.filePath("c.log");
  {
    TLog log(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&log, t] {
        for (int i = 0; i < 500; ++i)
          log.WriteLog("T", "C", "", QString::number(t), QString("entry-%1-%2").arg(t).arg(i));
      });
    // The threads hold a reference to log, so they must be joined before the block ends and
    // destroys it.
    for (auto& th : threads) th.join();
  }
  const QList<QByteArray> lines = FileBytes(file).split('\n');
  int whole = 0;
  for (const QByteArray& line : lines)
    if (line.contains("T >>> C(") && line.endsWith(" Offset->\r")) ++whole;
  EXPECT_EQ(whole, 2000);
}

TEST(TLog, WriterThreadFlushesWithinTheInterval) {
  QTemporaryDir dir;
  const QString file = dir.filePath("d.log");
  TLog log(file);
  log.WriteLog("A", "B", "", "", "periodic");
  // Waits at most 40 * 100 ms = 4 seconds, twice the flush interval, and stops as soon as the text
  // appears. The log is still alive and Flush is not called, so only the writer thread can have
  // written it.
  for (int i = 0; i < 40 && !FileBytes(file).contains("periodic"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(FileBytes(file).contains("periodic"));
}

TEST(MakeLogFileName, DayFileUnlessHeldByAnotherProcess) {
  QTemporaryDir dir;
  const QString day = DayFile(dir);
  EXPECT_EQ(MakeLogFileName(dir.path()), day);
  // The temporary QFile creates the file and closes it at the end of the statement, so the file
  // exists without anyone holding it.
  QFile(day).open(QIODevice::WriteOnly);
  EXPECT_EQ(MakeLogFileName(dir.path()), day);  // exists but free

  // flock locks belong to the open file description, not to the process. A descriptor opened
  // separately therefore conflicts with the probe in MakeLogFileName just as one in another
  // process would.
  const int fd = ::open(QFile::encodeName(day).constData(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The name must be asked for before the close, which releases the lock and would make the day
  // file free again.
  const QString other = MakeLogFileName(dir.path());
  ::close(fd);
  // Seventeen digits instead of the day file's eight, with today's date among them.
  EXPECT_TRUE(QRegularExpression(R"(/\d{17}\.log$)").match(other).hasMatch()) << other.toStdString();
  EXPECT_TRUE(other.contains(QDate::currentDate().toString("yyyyMMdd")));
}

// While first is alive it holds the day file, so a second request for the same folder has to
// answer with another name.
TEST(MakeLogFileName, SecondWriterInTheSameFolderGetsItsOwnFile) {
  QTemporaryDir dir;
  TLog first(MakeLogFileName(dir.path()));
  EXPECT_EQ(first.CurFileName(), DayFile(dir));
  EXPECT_NE(MakeLogFileName(dir.path()), DayFile(dir));
}

TEST(WriteLog, ProgramWideWriterWritesTheDayFile) {
  QTemporaryDir dir;
  CloseLog();
  SetLogFolder(dir.path());
  WriteLog("GetTreeInfo 3", "ParentID 错误");
  // The type's own name is part of what is checked: the entry ends with the class of the
  // exception. Only the end is compared below, because what precedes the name of a local type
  // depends on the compiler.
  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  EXPECT_EQ(LogApplicationException(nullptr, Failure("磁盘已满")), 0);
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  const QList<QByteArray> lines = FileBytes(DayFile(dir)).split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(kLine.match(QString::fromUtf8(lines[0].chopped(1))).hasMatch());
  // An exception without a sender: empty class, component and parents; the message on a
  // second line.
  EXPECT_TRUE(lines[1].contains(" >>> (): ")) << lines[1].constData();
  EXPECT_TRUE(lines[1].endsWith("Failure\r")) << lines[1].constData();
  EXPECT_TRUE(lines[2].startsWith("ErrorInfo： 磁盘已满 Offset->"));
}

// Makes sure that the tests' entries do not land beside the executable. The folders are compared
// as absolute paths, so a relative spelling cannot hide a match.
TEST(WriteLog, ThisTestBinaryLogsIntoATemporaryFolderOfItsOwn) {
  const QFileInfo file = testsupport::TestLogFolder::ProbeFile();
  EXPECT_EQ(file.absolutePath(), QFileInfo(testsupport::TestLogFolder::Path()).absoluteFilePath());
  EXPECT_NE(file.absolutePath(), QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
  EXPECT_TRUE(FileBytes(file.filePath()).contains("(TestLogFolder): probe"));
}

// Libraries write through the log channel of the platform layer; their entries land in the
// program-wide writer's day file like the program's own.
TEST(WriteLog, EntriesOfTheLibrariesReachTheProgramWideWriter) {
  QTemporaryDir dir;
  CloseLog();
  SetLogFolder(dir.path());
  // RouteDailyLog returns the writer that was set before, which must be put back so that later
  // tests find the channel as it was.
  const sys::DailyLogWriter before = sys::RouteDailyLog(&WriteLog);
  WriteLog("GetTreeInfo 3", "ParentID 错误");
  sys::DailyLog("Sheetpress.CreateXlsFile", "/报表/a.xls: not an Excel 97-2003 workbook");
  qWarning("not for the daily log");
  sys::RouteDailyLog(before);
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  const QList<QByteArray> lines = FileBytes(DayFile(dir)).split('\n');
  // Two entries and the empty rest after the last "\r\n" make three elements. A fourth would mean
  // that the qWarning text had reached the daily log.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(kLine.match(QString::fromUtf8(lines[0].chopped(1))).hasMatch());
  EXPECT_TRUE(lines[1].endsWith(" TApplication >>> ErrorA(Sheetpress.CreateXlsFile): "
                                "/报表/a.xls: not an Excel 97-2003 workbook Offset->\r"))
      << lines[1].constData();
  EXPECT_TRUE(lines[2].isEmpty());
}

TEST(WriteLog, EntriesReachTheFileWhenTheProcessExits) {
  QTemporaryDir dir;
  CloseLog();  // no writer thread may exist across the fork
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetLogFolder(dir.path());
    WriteLog("FinalizationEvent", "last words");
    // std::exit runs the exit handlers and static destructors but does not unwind the stack. The
    // buffered entry is thus written by the program-wide writer's own cleanup, while the child's
    // copy of dir is not destroyed and the folder stays for the parent to read.
    std::exit(0);
  }
  int status = 0;
  // The file may be read only once the child has ended, because the entry is written during its
  // exit.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(FileBytes(DayFile(dir)).contains("(FinalizationEvent): last words Offset->"));
}

TEST(LogApplicationException, ParentChainsAndTextsForDevelopers) {
  REQUIRE_GUI();
  QTemporaryDir dir;
  CloseLog();
  SetLogFolder(dir.path());
  QStringList passed;
  // The hook refers to the local list passed, so the saved hook has to be set again before this
  // test returns.
  const TTestErrorHook saved = SetTestErrorHook([&](const QString& text) { passed << text; });

  QWidget form;
  form.setObjectName("fmContract");
  QFrame panel(&form);
  panel.setObjectName("plTop");
  db::MemTable rows;
  rows.AddFieldDef("DataID", db::FieldType::Text);
  rows.AddFieldDef("Parent", db::FieldType::Text);
  rows.CreateDataSet();

  struct Case {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
    QString entry;    // what follows the time stamp
    QString passed;   // the developer's text; empty when none
  };
  const auto tree = [&](const char* name, bool bound) {
    // name and bound are captured by value because the outer call has returned by the time make
    // runs; panel and rows outlive the calls and are captured by reference.
    return [&, name, bound] {
      auto list = std::make_unique<widgets::TreeList>(&panel);
      list->setObjectName(name);
      if (bound) list->SetDataSet(&rows, "DataID", "Parent", "00000000");
      return std::unique_ptr<QObject>(std::move(list));
    };
  };
  // The parents appear only for the bound tree lists and the plain frame; the unbound list, the
  // popup and the button log empty parentheses. The developer's text carries the sender's name for
  // the bound TreeList_QTXM, is the bare message for the unbound list and the button, and is not
  // passed at all for the others.
  const Case cases[] = {
      {"bound tree list", tree("TreeList_QTXM", true), "widgets::TreeList >>> TreeList_QTXM(fmContract->plTop): ",
       "TreeList_QTXM: 索引越界"},
      {"known tree list", tree("gdNavBar", true), "widgets::TreeList >>> gdNavBar(fmContract->plTop): ", ""},
      {"unbound tree list", tree("tlPlain", false), "widgets::TreeList >>> tlPlain(): ", "索引越界"},
      {"panel",
       [&] {
         auto frame = std::make_unique<QFrame>(&panel);
         frame->setObjectName("plInner");
         return std::unique_ptr<QObject>(std::move(frame));
       },
       "QFrame >>> plInner(fmContract->plTop): ", ""},
      {"popup list",
       [] {
         auto popup = std::make_unique<QListView>();
         popup->setWindowFlags(Qt::Popup);
         popup->setObjectName("lstDrop");
         return std::unique_ptr<QObject>(std::move(popup));
       },
       "QListView >>> lstDrop(): ", ""},
      {"button",
       [&] {
         auto button = std::make_unique<QPushButton>(&panel);
         button->setObjectName("btnSave");
         return std::unique_ptr<QObject>(std::move(button));
       },
       "QPushButton >>> btnSave(): ", "索引越界"},
  };
  for (const Case& c : cases) {
    passed.clear();
    // The sender is destroyed at the end of each round, which also takes it out of panel, so panel
    // never deletes it a second time.
    const std::unique_ptr<QObject> sender = c.make();
    EXPECT_EQ(LogApplicationException(sender.get(), std::out_of_range("索引越界")), 0);
    // An empty c.passed expects that the hook was not called, which is different from a call with
    // an empty text.
    EXPECT_EQ(passed, c.passed.isEmpty() ? QStringList() : QStringList{c.passed}) << c.name;
  }
  passed.clear();
  LogApplicationException(nullptr, std::out_of_range("无发送者"));
  EXPECT_TRUE(passed.isEmpty());
  SetTestErrorHook(saved);
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());

  const QString text = QString::fromUtf8(FileBytes(DayFile(dir)));
  // Entry and exception type are joined to one text, such as "QPushButton >>> btnSave():
  // std::out_of_range" and the line end, so nothing may stand between them.
  for (const Case& c : cases) EXPECT_TRUE(text.contains(c.entry + "std::out_of_range\r\n")) << c.name;
}

}  // namespace
