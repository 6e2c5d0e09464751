// Templates that another program hands the running designer.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include "report/engine/ReportControl.h"
#include "tests/designer/DesignerFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using C = TDesignerCommand;

// The second program's one message; its answer line.
QString RunPeer(const QStringList& arguments) {
  // Returns what the peer printed, trimmed, or a fixed text if it could not be started, so a
  // failure shows up in the comparison.
  QProcess peer;
  peer.start(QStringLiteral(QV_DESIGNER_PEER), arguments);
  if (!peer.waitForStarted(5000)) return QStringLiteral("not started");
  // The window serves the message from this event loop.
  QDeadlineTimer deadline(15000);
  // Waiting with waitForFinished would block the thread that has to answer the peer. After 15
  // seconds the loop gives up, and the QProcess destructor ends a peer that is still running.
  while (peer.state() != QProcess::NotRunning && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

// Lets work that was put off until after the answer run. The answer alone does not mean that the
// template is open, as the modal dialog test shows.
void Settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The text's UTF-16 units as raw bytes, two for each and without a terminator; callers append two
// zero bytes where they want one.
QByteArray Units(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }

TEST(CopyDataPath, OnlyABoundedTerminatedPathIsTaken) {
  // The longest path that is taken. With its terminator it fills 32768 units, or 65536 bytes; one
  // letter more is refused.
  const QString longPath(32767, QLatin1Char('a'));
  struct Case {
    QByteArray bytes;
    std::optional<QString> path;
  };
  // Text after the first terminator is ignored. An empty path, a missing terminator and a block
  // shorter than one unit give no path.
  const Case cases[] = {
      {Units(QStringLiteral("/报表/a.rpt")) + QByteArray(2, '\0'), QStringLiteral("/报表/a.rpt")},
      {Units(QStringLiteral("/a.rpt")) + QByteArray(2, '\0') + Units(QStringLiteral("rest")), QStringLiteral("/a.rpt")},
      {QByteArray(2, '\0'), std::nullopt},
      {Units(QStringLiteral("/a.rpt")), std::nullopt},
      {QByteArray(1, 'a'), std::nullopt},
      {Units(longPath) + QByteArray(2, '\0'), longPath},
      {Units(longPath + QLatin1Char('b')) + QByteArray(2, '\0'), std::nullopt},
  };
  for (const Case& c : cases) {
    sys::CopyDataStruct block;
    block.cbData = quint32(c.bytes.size());
    // Points into the case's own bytes, which outlive the call.
    block.lpData = c.bytes.constData();
    EXPECT_EQ(CopyDataPath(block), c.path) << c.bytes.left(40).toHex().toStdString();
  }
  // A block without data has to be refused before anything is read from it.
  EXPECT_EQ(CopyDataPath(sys::CopyDataStruct{}), std::nullopt);
}

class OpenRequest : public DesignerTest {
 protected:
  QString first, second;
  void SetUp() override {
    DesignerTest::SetUp();
    first = designertest::WriteTemplate(Path(QStringLiteral("一.rpt")));
    second = designertest::WriteTemplate(Path(QStringLiteral("二.rpt")));
    ShowWith(first);
    // Listening starts with the first template already open, so a request always meets a template
    // here.
    ASSERT_TRUE(window->ListenForRequests());
  }
  // Leaves an edit in the detail line's first cell, so that a reload or a lost edit can be
  // noticed.
  void Modify() {
    Select({{3, 0}});
    window->RepCtl->SetCellValue(QStringLiteral("改过"));
    ASSERT_TRUE(window->RepCtl->FModified);
  }
};

TEST_F(OpenRequest, TheOpenTemplatesOwnPathChangesNothing) {
  Modify();
  // The request is accepted, but no dialog answer is queued: loading the file again would bring up
  // the question or clear the modified flag.
  EXPECT_EQ(RunPeer({QStringLiteral("path"), first}), QStringLiteral("answer 1"));
  Settle();
  EXPECT_TRUE(Messages().isEmpty()) << "no question";
  EXPECT_EQ(window->szFileName, first);
  EXPECT_TRUE(window->RepCtl->FModified);
}

TEST_F(OpenRequest, AModifiedTemplateIsAskedAboutFirst) {
  Modify();
  // Queued before the peer starts, because the question comes up while RunPeer or Settle is
  // processing events.
  hook.Push(DialogAnswer::Result(QMessageBox::No));
  EXPECT_EQ(RunPeer({QStringLiteral("path"), second}), QStringLiteral("answer 1"));
  Settle();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("是否保存对文档的修改？")});
  EXPECT_EQ(hook.Requests().back().title, QStringLiteral("报表设计"));
  EXPECT_EQ(window->szFileName, second);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 二.rpt(报表版本[8])"));
  EXPECT_FALSE(window->RepCtl->FModified);
}

TEST_F(OpenRequest, ASaveThatFailsKeepsTheEdits) {
  Modify();
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));  // save first
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));   // the engine's write error
  {
    // Holds for the request and the settling, where the save takes place. At 64 bytes the template
    // cannot be written in full.
    testsupport::FileSizeLimit full(64);
    EXPECT_EQ(RunPeer({QStringLiteral("path"), second}), QStringLiteral("answer 1"));
    Settle();
  }
  const QStringList messages = Messages();
  // The question and then the write error. The second template is not opened, and the edit is
  // still in memory for another try.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith(QStringLiteral("错误信息:")));
  EXPECT_EQ(window->szFileName, first) << "the request is dropped";
  EXPECT_TRUE(window->RepCtl->FModified);
  EXPECT_EQ(window->RepCtl->FLineList[3]->FCells[0]->FCellValue, QStringLiteral("改过"));
}

TEST_F(OpenRequest, MalformedRequestsAreDropped) {
  // A real path that lacks just its terminator, so nothing else can be the reason for the refusal.
  // The empty one is a terminator alone.
  const QString unterminated = QString::fromLatin1(Units(second).toHex());
  const QString empty = QStringLiteral("0000");
  EXPECT_EQ(RunPeer({QStringLiteral("bytes"), unterminated}), QStringLiteral("answer 0"));
  EXPECT_EQ(RunPeer({QStringLiteral("bytes"), empty}), QStringLiteral("answer 0"));
  EXPECT_EQ(RunPeer({QStringLiteral("blockless")}), QStringLiteral("answer 0"));
  // The path is good this time, but the message is of another kind, so it is refused too.
  EXPECT_EQ(RunPeer({QStringLiteral("other"), second}), QStringLiteral("answer 0"));
  Settle();
  EXPECT_EQ(window->szFileName, first);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(OpenRequest, ARequestDuringAModalDialogOpensAfterIt) {
  // Starts as true so that the test fails if the dialog never opens and the function below does
  // not run.
  bool openedMeanwhile = true;
  hook.Push(DialogAnswer::Drive([&](QDialog&) {
    // The peer gets its answer while the dialog is still up, so the other program does not have to
    // wait for the user.
    EXPECT_EQ(RunPeer({QStringLiteral("path"), second}), QStringLiteral("answer 1"));
    Settle();
    openedMeanwhile = window->szFileName == second;
    return int(QDialog::Accepted);
  }));
  window->Action(C::About)->trigger();
  EXPECT_FALSE(openedMeanwhile);
  // The dialog has closed by now, and the request that was kept back is carried out from the event
  // loop.
  Settle();
  EXPECT_EQ(window->szFileName, second);
}

TEST_F(OpenRequest, ASecondDesignerRunsWithoutListening) {
  TMainFrm other(dir.path());
  // The first window already holds the listening place. The second gets false and is otherwise
  // left running.
  EXPECT_FALSE(other.ListenForRequests());
  EXPECT_EQ(RunPeer({QStringLiteral("path"), second}), QStringLiteral("answer 1"));
  Settle();
  EXPECT_EQ(window->szFileName, second) << "the first designer still takes the requests";
}

}  // namespace
