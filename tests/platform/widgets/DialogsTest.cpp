/*
 * Checks that Dialogs calls take their answers from the DialogHook in force, and that without a
 * hook a modal window really runs. Queued answers are used up in the order of the calls, and the
 * requests are recorded in that order too, so the tests match both by position. A handler on the
 * hook can compute the answer from the request instead. With neither a queued answer nor a
 * handler, the call throws UnexpectedDialog. Routes hand single kinds of dialog to other functions
 * before the hook sees them.
 */
#include "platform/widgets/Dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace widgets {
namespace {

// Copies its text in accept(), so a test can tell a window that closed through its own accept()
// from one that merely returned a code.
class NameDialog : public QDialog {
 public:
  NameDialog() {
    setObjectName("TfmName");
    setWindowTitle("名称");
    edit = new QLineEdit(this);
  }
  void accept() override {
    accepted = edit->text();
    QDialog::accept();
  }
  QLineEdit* edit;
  QString accepted;
};

TEST(Dialogs, AnswersComeFromTheQueueAndRequestsAreRecorded) {
  DialogHook hook;
  // The answers stand in the order of the six calls below; moving a call means moving its answer.
  hook.Push(DialogAnswer::Result(QMessageBox::No))
      .Push(DialogAnswer::Text("第1期"))
      .Push(DialogAnswer::Cancel())
      .Push(DialogAnswer::Files({"/tmp/a.xls", "/tmp/b.xls"}))
      .Push(DialogAnswer::Files({"/tmp/out.pdf"}))
      .Push(DialogAnswer::Files({"/tmp"}));

  EXPECT_EQ(Dialogs::ExecMessage(nullptr, QMessageBox::Question, "提示", "是否保存？",
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
            QMessageBox::No);
  QString period = "1";
  // The last argument goes both ways: "1" is offered as the starting value and the entered text
  // replaces it.
  EXPECT_TRUE(Dialogs::InputText(nullptr, "新增", "期数：", period));
  EXPECT_EQ(period, "第1期");
  QString untouched = "x";
  EXPECT_FALSE(Dialogs::InputText(nullptr, "新增", "期数：", untouched));
  EXPECT_EQ(untouched, "x");
  EXPECT_EQ(Dialogs::GetOpenFileNames(nullptr, "打开", "/tmp", "*.xls"), (QStringList{"/tmp/a.xls", "/tmp/b.xls"}));
  EXPECT_EQ(Dialogs::GetSaveFileName(nullptr, "保存", {}, "*.pdf"), "/tmp/out.pdf");
  EXPECT_EQ(Dialogs::GetExistingDirectory(nullptr, "目录"), "/tmp");
  EXPECT_EQ(hook.PendingAnswers(), 0);

  // An assertion that stops the test, because the indexing below would run past a shorter list.
  ASSERT_EQ(hook.Requests().size(), 6u);
  const DialogRequest& box = hook.Requests()[0];
  EXPECT_EQ(box.kind, DialogKind::Message);
  EXPECT_EQ(box.text, "是否保存？");
  EXPECT_EQ(box.icon, QMessageBox::Question);
  EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.defaultButton, QMessageBox::Yes);
  // Recorded at the time of the call: still "1", although period holds "第1期" by now.
  EXPECT_EQ(hook.Requests()[1].value, "1");
  EXPECT_EQ(hook.Requests()[3].filter, "*.xls");
  EXPECT_EQ(hook.Requests()[4].kind, DialogKind::SaveFile);
}

TEST(Dialogs, ASaveDialogWhoseCallerAsksItselfIsItsOwnKind) {
  DialogHook hook;
  hook.Push(DialogAnswer::Files({"/tmp/a.rpt"}));
  // The final false is what changes the kind; the same call without it is recorded as SaveFile in
  // the test above.
  EXPECT_EQ(Dialogs::GetSaveFileName(nullptr, "保存", "/tmp/缺省.rpt", "报表文件 (*.rpt)", false), "/tmp/a.rpt");
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].kind, DialogKind::SaveFileOwnQuestion);
  EXPECT_EQ(hook.Requests()[0].value, "/tmp/缺省.rpt");
}

TEST(Dialogs, ModalWindowsAreClosedOrDrivenWithAResult) {
  DialogHook hook;
  NameDialog accepted;
  accepted.edit->setText("合同A");
  hook.Push(DialogAnswer::Accept());
  EXPECT_EQ(Dialogs::ShowModal(accepted), QDialog::Accepted);
  EXPECT_EQ(accepted.accepted, "合同A") << "accept() of the window ran";

  NameDialog driven;
  // The callback runs while the window is shown, and gets the very dialog passed to ShowModal,
  // which makes the downcast to NameDialog valid.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    EXPECT_TRUE(d.isVisible());
    auto& dialog = static_cast<NameDialog&>(d);
    dialog.edit->setText("合同B");
    dialog.accept();
    return QDialog::Rejected;  // ignored: the window closed itself
  }));
  EXPECT_EQ(Dialogs::ShowModal(driven), QDialog::Accepted);
  EXPECT_EQ(driven.accepted, "合同B");
  EXPECT_FALSE(driven.isVisible());

  NameDialog other;
  // A plain number ends the window with that code, here 5, which is neither Accepted nor Rejected.
  hook.Push(DialogAnswer::Result(5));
  EXPECT_EQ(Dialogs::ShowModal(other), 5);
  EXPECT_EQ(hook.Requests()[0].objectName, "TfmName");
  EXPECT_EQ(hook.Requests()[0].title, "名称");

  // A message box driven by clicking one of its own buttons.
  QMessageBox box(QMessageBox::Warning, "提示", "删除？", QMessageBox::Ok | QMessageBox::Cancel);
  // The click closes the box, so the result is the Cancel button and not the 0 returned here.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    static_cast<QMessageBox&>(d).button(QMessageBox::Cancel)->click();
    return 0;
  }));
  EXPECT_EQ(Dialogs::ExecMessageBox(box), QMessageBox::Cancel);
}

TEST(Dialogs, HandlerAnswersAndUnansweredRequestsThrow) {
  DialogHook hook;
  // Nothing is queued, so the text decides: "继续？" contains "继续" and gives Yes, "退出？" gives No.
  hook.handler = [](const DialogRequest& r) {
    return DialogAnswer::Result(r.text.contains("继续") ? QMessageBox::Yes : QMessageBox::No);
  };
  EXPECT_EQ(Dialogs::ExecMessage(nullptr, QMessageBox::Question, "", "继续？", QMessageBox::Yes | QMessageBox::No),
            QMessageBox::Yes);
  EXPECT_EQ(Dialogs::ExecMessage(nullptr, QMessageBox::Question, "", "退出？", QMessageBox::Yes | QMessageBox::No),
            QMessageBox::No);
  {
    // The inner hook has no answer of its own, and the call throws rather than falling back to the
    // outer hook's handler.
    DialogHook inner;  // hooks nest
    EXPECT_THROW(Dialogs::GetOpenFileName(nullptr, "打开"), UnexpectedDialog);
    EXPECT_EQ(DialogHook::Current(), &inner);
  }
  EXPECT_EQ(DialogHook::Current(), &hook);
  // Still the two messages: the request made under the inner hook was not added here.
  EXPECT_EQ(hook.Requests().size(), 2u);
}

TEST(Dialogs, FontDialogTakesTheChosenFontOnlyWhenConfirmed) {
  DialogHook hook;
  QFont chosen(QStringLiteral("黑体"), 14);
  chosen.setBold(true);
  // A font answer travels as the text of QFont::toString().
  hook.Push(DialogAnswer::Text(chosen.toString())).Push(DialogAnswer::Cancel());
  QFont font(QStringLiteral("宋体"), 10);
  EXPECT_TRUE(Dialogs::ChooseFont(nullptr, font, QStringLiteral("字体")));
  EXPECT_EQ(font.family(), QStringLiteral("黑体"));
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(Dialogs::ChooseFont(nullptr, font));
  EXPECT_EQ(font.family(), QStringLiteral("黑体")) << "a cancelled dialog keeps the font";
  ASSERT_EQ(hook.Requests().size(), 2u);
  EXPECT_EQ(hook.Requests()[0].kind, DialogKind::Font);
  // The request holds the font as it was on entry, 宋体 at 10 points, not the one chosen since.
  EXPECT_EQ(hook.Requests()[0].value, QFont(QStringLiteral("宋体"), 10).toString());
}

// Run for real (no hook): a modal window as large as a bill window is given no more than its screen
// holds, and a smaller one keeps its size.
TEST(Dialogs, AModalWindowLargerThanItsScreenIsShownWithinIt) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect room = screen->availableGeometry();
  // The first size exceeds the free area both ways, the second is half of it and must come through
  // unchanged.
  for (const QSize size : {room.size() + QSize(376, 120), QSize(room.width() / 2, room.height() / 2)}) {
    QDialog dialog;
    dialog.resize(size);
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    ok->move(size.width() - 90, size.height() - 30);
    QRect shown;
    // A zero timer fires once ShowModal runs its event loop, so the geometry is read with the
    // window open; done(7) then ends that loop.
    QTimer::singleShot(0, &dialog, [&] {
      shown = dialog.geometry();
      dialog.done(7);
    });
    EXPECT_EQ(Dialogs::ShowModal(dialog), 7);
    if (size.width() < room.width()) {
      EXPECT_EQ(shown.size(), size) << "a window that fits keeps its size";
    } else {
      // With a free area of 1920 x 1040 the window may be at most 1904 x 1000. geometry() leaves
      // out the window frame.
      EXPECT_LE(shown.width(), room.width() - 16);
      EXPECT_LE(shown.height(), room.height() - 40);
      EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
  }
}

// Stands in for the routines of another module: counts what reached it.
int routedModals = 0;
// Returns the running count, so a result of 1 also shows that this was the first modal window
// routed here.
int RoutedModal(QDialog&) { return ++routedModals; }
// Puts the number of the kind after the caption. The "保存5" expected below therefore depends on
// SaveFile having the value 5, and a kind inserted before it would change that.
QStringList RoutedFiles(DialogKind kind, QWidget*, const QString& caption, const QString&, const QString&) {
  return {caption + QString::number(int(kind))};
}

TEST(Dialogs, RoutedKindsGoToTheOtherModuleAndTheRestStayHere) {
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Yes));
  DialogRoutes routes;
  routes.showModal = &RoutedModal;
  routes.askFiles = &RoutedFiles;
  // Route returns the routes it replaces; they are kept so that the end of the test can restore
  // them.
  const DialogRoutes previous = Dialogs::Route(routes);
  NameDialog dialog;
  EXPECT_EQ(Dialogs::ShowModal(dialog), 1);
  EXPECT_EQ(Dialogs::GetSaveFileName(nullptr, QStringLiteral("保存")), QStringLiteral("保存5"));
  EXPECT_EQ(Dialogs::ExecMessage(nullptr, QMessageBox::Question, "", "继续？", QMessageBox::Yes | QMessageBox::No),
            QMessageBox::Yes)
      << "a kind without a route is answered by this module's hook";
  Dialogs::Route(previous);
  // Just the message box: the modal window and the file question went to the routed functions and
  // left no request.
  EXPECT_EQ(hook.Requests().size(), 1u);

  // A module's own routines, handed to another, reach its hook.
  const DialogRoutes own = Dialogs::OwnRoutes();
  hook.Push(DialogAnswer::Files({"/tmp/x.pdf"}));
  EXPECT_EQ(own.askFiles(DialogKind::SaveFile, nullptr, "保存", {}, {}), QStringList{"/tmp/x.pdf"});
  EXPECT_EQ(routedModals, 1);
}

}  // namespace
}  // namespace widgets
