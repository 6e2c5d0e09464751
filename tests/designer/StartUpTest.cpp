// The designer's start: its process-wide hooks, the command line, the first showing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>

#include "designer/DesignerStart.h"
#include "platform/paint/Printers.h"
#include "platform/widgets/Translation.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using C = TDesignerCommand;

// Only its address matters: it marks a route set by someone else, which the start must remove.
int OwnModal(QDialog&) { return 0; }

TEST(DesignerStart, EveryHookIsSetAfterStartUp) {
  widgets::DialogRoutes foreign;
  foreign.showModal = &OwnModal;
  // The foreign route and the fake printers are in place before the hooks are installed, so the
  // checks below prove a replacement and not just an untouched default.
  widgets::Dialogs::Route(foreign);
  auto fake = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope scope(fake);

  InstallDesignerHooks();

  EXPECT_NE(widgets::QtTranslation(), nullptr) << "Qt's own texts in Chinese";
  EXPECT_FALSE(QFont::substitutes(QStringLiteral("宋体")).isEmpty()) << "the system's face names";
  EXPECT_EQ(dynamic_cast<testsupport::FakePrinters*>(&paint::Printers()), nullptr) << "the system's printers";
  // Route returns the routes it replaces, which is how the current ones are read here. The call
  // itself sets empty ones.
  const widgets::DialogRoutes routes = widgets::Dialogs::Route({});
  EXPECT_EQ(routes.showModal, nullptr) << "the designer's own dialog routines";
  EXPECT_EQ(routes.execMessageBox, nullptr);
}

// The arguments are joined with one blank each, so a path the shell split at its blank is whole
// again. No arguments give an empty path.
TEST(DesignerStart, TheArgumentsAreOnePath) {
  EXPECT_EQ(JoinArguments({QStringLiteral("/home/u/My"), QStringLiteral("Reports/a.rpt")}),
            QStringLiteral("/home/u/My Reports/a.rpt"));
  EXPECT_EQ(JoinArguments({QStringLiteral("a.rpt")}), QStringLiteral("a.rpt"));
  EXPECT_EQ(JoinArguments({}), QString());
}

// The window is shown without a start path, so no template is open.
TEST_F(DesignerTest, WithoutArgumentsOnlyTheFileCommandsAreUsable) {
  window->show();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器"));
  EXPECT_FALSE(window->HasTemplate());
  for (C command : AllDesignerCommands()) {
    const bool usable = command == C::New || command == C::Open || command == C::Exit || command == C::About;
    // A command may lack a main action or a popup item; a null one is skipped, and each that
    // exists must agree with `usable`.
    if (QAction* action = window->Action(command)) {
      EXPECT_EQ(action->isEnabled(), usable) << action->text().toStdString();
    }
    if (QAction* item = window->PopupAction(command)) {
      EXPECT_EQ(item->isEnabled(), usable) << item->text().toStdString();
    }
  }
  EXPECT_TRUE(window->OpenDocAction->isEnabled());
  EXPECT_FALSE(window->ZoomBox->isEnabled());
  EXPECT_EQ(window->ZoomBox->currentText(), QStringLiteral("100%"));
  EXPECT_FALSE(window->FontNameBox->isEnabled());
  EXPECT_FALSE(window->FontSizeBox->isEnabled());
  EXPECT_GT(window->FontNameBox->count(), 0) << "the font list is filled at the first showing";
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DesignerTest, TwoArgumentsNameAPathWithABlank) {
  // The folder has to exist before the template is written into it.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("My Reports")));
  const QString path = designertest::WriteTemplate(Path(QStringLiteral("My Reports/进度表.rpt")));
  // The first part is absolute and the second is the rest after the blank; joined they must equal
  // `path`.
  ShowWith(JoinArguments({Path(QStringLiteral("My")), QStringLiteral("Reports/进度表.rpt")}));
  EXPECT_EQ(window->szFileName, path);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 进度表.rpt(报表版本[8])"));
  EXPECT_TRUE(window->Action(C::Close)->isEnabled());
  EXPECT_FALSE(window->Action(C::InsertLine)->isEnabled()) << "no cell is selected";
}

TEST_F(DesignerTest, AnOldTemplateIsReadByTheOldReader) {
  const QString path = designertest::WriteOldTemplate(Path(QStringLiteral("旧表.rpt")), 5);
  ShowWith(path);
  // The title names the version that was read, 5, although the file on disk is already version 8
  // by then. Opening an old template therefore changes the file.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器 - 旧表.rpt(报表版本[5])"));
  EXPECT_EQ(window->RepCtl->FLineList.size(), 3);
  EXPECT_EQ(report::ReadTemplateVersion(path), 8) << "the old reader writes the current format";
}

TEST_F(DesignerTest, AnUnreadableFileLeavesNoTemplateAndTheRecentListIsLoaded) {
  // The recent list is plain UTF-8 text with one path per line.
  const QByteArray list = (Path(QStringLiteral("a.rpt")) + QLatin1Char('\n') + Path(QStringLiteral("b.rpt")) + '\n').toUtf8();
  QFile rof(Path(QStringLiteral("ROpen.Rof")));
  ASSERT_TRUE(rof.open(QIODevice::WriteOnly));
  rof.write(list);
  rof.close();
  // The start path is opened while the window is first shown, so the answer to the box must be
  // queued before show().
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  window->StartPath = Path(QStringLiteral("不在.rpt"));
  window->show();
  EXPECT_EQ(Messages(), QStringList{Path(QStringLiteral("不在.rpt")) + QStringLiteral(" 不存在。\r操作终止！")});
  EXPECT_FALSE(window->HasTemplate());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器"));
  EXPECT_FALSE(window->Action(C::Close)->isEnabled());
  // Entries are numbered from 0 in the order of the file, with "&" making the digit the menu
  // shortcut. The path that failed to open is not added.
  EXPECT_EQ(RecentCaptions(), (QStringList{QStringLiteral("&0 ") + Path(QStringLiteral("a.rpt")),
                                           QStringLiteral("&1 ") + Path(QStringLiteral("b.rpt"))}));
}

}  // namespace
