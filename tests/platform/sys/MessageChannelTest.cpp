/*
 * These tests send window messages by class name to a receiver, which is either a second process
 * run through systest::Peer or a listener in the test itself. The peer prints a line for what
 * reaches it, and the tests read those lines in order, so an unexpected message shows up as a
 * wrong line. Tests wait for the peer's "ready" before sending, since a class has no receiver
 * until then. They cover posting, sending with an answer, showing a window, and what a sender
 * learns when nobody listens.
 */
#include "platform/sys/MessageChannel.h"

#include "SysTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace {

class MessageChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { systest::App(); }
  // A window class of this run alone.
  const QString className_ = systest::UniqueName("TfmNewMain");
};

TEST_F(MessageChannelTest, PostReachesTheOtherProgramWithItsPayload) {
  systest::Peer peer({"listen", className_, "澄衡一号"});
  ASSERT_EQ(peer.ReadLine(), "ready");

  sys::RemoteMessage notice;
  notice.message = 3025;
  EXPECT_TRUE(sys::PostMessageToClass(className_, notice).Ok());
  // The peer prints the message number, wParam and lParam. The last two were never set, so both
  // are 0.
  EXPECT_EQ(peer.ReadLine(), "message 3025 0 0");

  sys::RemoteMessage open;
  open.message = sys::WM_COPYDATA;
  open.wParam = 77;
  const QString path = QStringLiteral("/home/u/NREP/进度支付/a b.rpt");
  // The block holds the UTF-16 text with its closing null, hence the + 1, at two bytes a unit. The
  // path has 25 units, so the block is (25 + 1) * 2 = 52 bytes. A receiver that reads up to the
  // null depends on it.
  const QByteArray bytes(reinterpret_cast<const char*>(path.utf16()), (path.size() + 1) * 2);
  open.copyData = sys::CopyData{5, bytes};
  EXPECT_TRUE(sys::PostMessageToClass(className_, open).Ok());
  // The block is compared as hex because it contains zero bytes, which would not survive as a line
  // of text.
  EXPECT_EQ(peer.ReadLine(), QStringLiteral("copydata 77 5 ") + QString::fromLatin1(bytes.toHex()));

  sys::RemoteMessage close;
  close.message = sys::WM_CLOSE;
  EXPECT_TRUE(sys::PostMessageToClass(className_, close).Ok());
  EXPECT_TRUE(peer.WaitForExit());
  EXPECT_FALSE(QFile::exists(sys::MessageSocketPath(className_))) << "a receiver that ends removes its socket";
}

TEST_F(MessageChannelTest, SendGetsTheReceiversResult) {
  systest::Peer peer({"listen", className_, "澄衡一号在线升级"});
  ASSERT_EQ(peer.ReadLine(), "ready");

  sys::RemoteMessage sum;
  sum.message = sys::WM_USER + 1;
  sum.wParam = 40;
  sum.lParam = 2;
  const sys::Result<sys::LResult> answer = sys::SendMessageToClass(className_, sum);
  ASSERT_TRUE(answer.Ok()) << answer.Error().toStdString();
  // The peer answers this message with wParam + lParam, 40 + 2 = 42, so the value shows that both
  // numbers arrived and that the handler's result came back.
  EXPECT_EQ(answer.Value(), 42);
  EXPECT_EQ(peer.ReadLine(), "message 1025 40 2");

  sys::RemoteMessage data;
  data.message = sys::WM_COPYDATA;
  data.copyData = sys::CopyData{1, QByteArray(1000, 'x')};
  const sys::Result<sys::LResult> size = sys::SendMessageToClass(className_, data);
  ASSERT_TRUE(size.Ok());
  // For a data block the peer's answer is the block's size.
  EXPECT_EQ(size.Value(), 1000);

  // A copy-data message without its block never reaches the handler, which would read the
  // sender's number as the block's address.
  sys::RemoteMessage blockless;
  blockless.message = sys::WM_COPYDATA;
  blockless.lParam = 0x1234;
  const sys::Result<sys::LResult> dropped = sys::SendMessageToClass(className_, blockless);
  // The sender still gets an answer, with the value 0, and isn't left waiting or given an error.
  ASSERT_TRUE(dropped.Ok());
  EXPECT_EQ(dropped.Value(), 0);
  EXPECT_EQ(sys::SendMessageToClass(className_, sum).Value(), 42) << "the receiver lives on";
  // The peer's output is read only now. The line for the 1000-byte block is followed directly by
  // the one for the second sum, so the message without a block printed nothing.
  EXPECT_TRUE(peer.ReadLine().startsWith("copydata 0 1 "));
  EXPECT_EQ(peer.ReadLine(), "message 1025 40 2") << "nothing came between";

  EXPECT_TRUE(sys::WindowClassExists(className_));
  // The class matches without regard to case, but a given title must match in full: the shorter
  // title on the next line is just the beginning of the real one and is refused.
  EXPECT_TRUE(sys::WindowClassExists(className_.toUpper(), "澄衡一号在线升级"));
  EXPECT_FALSE(sys::WindowClassExists(className_, "澄衡一号"));

  sys::RemoteMessage close;
  close.message = sys::WM_CLOSE;
  EXPECT_TRUE(sys::PostMessageToClass(className_, close).Ok());
  ASSERT_TRUE(peer.WaitForExit());
  EXPECT_EQ(peer.ExitCode(), 0);
  EXPECT_FALSE(sys::WindowClassExists(className_));
  EXPECT_FALSE(sys::SendMessageToClass(className_, sum).Ok());
}

TEST_F(MessageChannelTest, WithoutAReceiverTheSenderIsToldSo) {
  sys::RemoteMessage notice;
  notice.message = 3027;
  const sys::Status posted = sys::PostMessageToClass(className_, notice);
  EXPECT_FALSE(posted.Ok());
  EXPECT_FALSE(posted.Error().isEmpty());
  EXPECT_FALSE(sys::SendMessageToClass(className_, notice, 500).Ok());
  EXPECT_FALSE(sys::WindowClassExists(className_));
}

TEST_F(MessageChannelTest, AKilledReceiverLeavesNoReceiverAndItsSocketIsTakenOver) {
  {
    systest::Peer peer({"listen", className_, ""});
    ASSERT_EQ(peer.ReadLine(), "ready");
    peer.Kill();
  }
  EXPECT_TRUE(QFile::exists(sys::MessageSocketPath(className_))) << "a killed receiver leaves its socket";
  sys::RemoteMessage notice;
  notice.message = 3025;
  // The socket file is still there but nobody accepts on it, so the file alone must not count as a
  // receiver.
  EXPECT_FALSE(sys::PostMessageToClass(className_, notice).Ok());

  QObject window;
  int seen = 0;
  // The handler writes to seen by reference. The listener is declared after seen and window and is
  // therefore destroyed before them, an order to keep.
  const sys::WindowHandle h = sys::RegisterWindow(&window, [&](quint32 m, sys::WParam, sys::LParam) -> sys::LResult {
    seen = static_cast<int>(m);
    return 1;
  });
  sys::MessageListener listener;
  // Listening succeeds although the killed process left its socket at the same path.
  ASSERT_TRUE(listener.Listen(className_, h).Ok());
  systest::Peer second({"listen", className_, ""});
  EXPECT_TRUE(second.ReadLine().startsWith("failed")) << "one receiver per class";
  // A sender in the same program reaches its own window without a round trip.
  EXPECT_TRUE(sys::PostMessageToClass(className_, notice).Ok());
  // A post doesn't return the handler's result, so the test waits for its effect. The send below
  // does return it: 1 can only be the handler's answer, because a failure would give -1.
  ASSERT_TRUE(systest::WaitFor([&] { return seen == 3025; }));
  EXPECT_EQ(sys::SendMessageToClass(className_, notice).ValueOr(-1), 1);
}

TEST_F(MessageChannelTest, ShowingMaximizedReachesTheWindowNotItsHandler) {
  systest::Peer peer({"listen", className_, "澄衡一号"});
  ASSERT_EQ(peer.ReadLine(), "ready");
  const sys::Status shown = sys::ShowClassWindowMaximized(className_.toUpper());
  ASSERT_TRUE(shown.Ok()) << shown.Error().toStdString();
  // The window is maximized first and raised second, and the peer reports the two steps in that
  // order.
  EXPECT_EQ(peer.ReadLine(), "shown maximized");
  EXPECT_EQ(peer.ReadLine(), "raised");

  // The handler heard nothing of it: the next thing it prints is the close.
  sys::RemoteMessage close;
  close.message = sys::WM_CLOSE;
  EXPECT_TRUE(sys::PostMessageToClass(className_, close).Ok());
  EXPECT_EQ(peer.ReadLine(), QStringLiteral("message %1 0 0").arg(sys::WM_CLOSE));
  ASSERT_TRUE(peer.WaitForExit());
  EXPECT_FALSE(sys::ShowClassWindowMaximized(className_, 500).Ok()) << "no receiver any more";
}

// A top-level window as far as showing goes.
class ShowableWindow : public QObject {
  Q_OBJECT
 public:
  int maximized = 0;
  int raised = 0;
 public slots:
  // This class is no QWidget, so the code under test can reach the two slots only by name through
  // Qt's meta-object. Renaming one would break the test below without a compile error.
  void showMaximized() { ++maximized; }
  void raise() { ++raised; }
};

TEST_F(MessageChannelTest, ShowingMaximizedInTheSameProgram) {
  const auto ignore = [](quint32, sys::WParam, sys::LParam) -> sys::LResult { return 0; };
  struct Case {
    bool widget;
    bool shown;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.widget ? "window object with show slots" : "plain object");
    ShowableWindow showable;
    QObject plain;
    QObject* owner = c.widget ? static_cast<QObject*>(&showable) : &plain;
    // The listener ends with each pass of the loop. The next pass listens on the same class, which
    // allows one receiver at a time.
    sys::MessageListener listener;
    ASSERT_TRUE(listener.Listen(className_, sys::RegisterWindow(owner, ignore, className_)).Ok());
    // An owner without the slots makes the call fail, so the sender isn't told that a window was
    // shown when none was.
    EXPECT_EQ(sys::ShowClassWindowMaximized(className_).Ok(), c.shown);
    EXPECT_EQ(showable.maximized, c.widget ? 1 : 0);
    EXPECT_EQ(showable.raised, c.widget ? 1 : 0);
  }
}

TEST_F(MessageChannelTest, SocketLivesInThePerUserFolder) {
  const QString path = sys::MessageSocketPath("TfmNewMain");
  EXPECT_EQ(sys::MessageSocketPath("TFMNEWMAIN"), path);
  EXPECT_NE(sys::MessageSocketPath("QvRepDesign"), path);
  const QFileInfo folder(QFileInfo(path).absolutePath());
  // Masking with the rights of group and others must leave nothing: another user who could enter
  // the folder could reach the sockets in it.
  EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
  // On Linux a socket address holds 108 bytes of path including the closing null, so the path must
  // stay below that. A class name of 300 characters therefore has to be shortened.
  EXPECT_LT(QFile::encodeName(sys::MessageSocketPath(QString(300, 'x'))).size(), 108);
}

}  // namespace

#include "MessageChannelTest.moc"
