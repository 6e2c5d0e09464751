// Looking at the main window at its smallest size, empty and with a project on every tab, at the
// file popup and at the load-progress window: every text whole, every command inside the window.
// Pictures go to QV_SHOT_DIR when it is set.
#include "app/shell/uLoadProgress.h"
#include "app/shell/ufmPopupOption.h"
#include "platform/widgets/PageControl.h"

#include "LayoutCheck.h"
#include "MainWindowFixture.h"
#include "tests/screens/CutTexts.h"

#include <QAbstractButton>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

using mainwindow::MainWindowTest;

// Commands and texts that reach past the window's edge or overlap the caption.
QStringList OutsideOrCovered(TfmNewMain& main) {
  QStringList wrong;
  const QRect inside = main.rect();
  for (QAbstractButton* button : main.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&main)) continue;
    const QRect at(button->mapTo(&main, QPoint(0, 0)), button->size());
    if (!inside.contains(at)) wrong << "outside: " + button->objectName();
    if (main.lblMainCaption->isVisible() && button->parentWidget() != main.pcMenu->currentWidget() &&
        QRect(main.lblMainCaption->mapTo(&main, QPoint(0, 0)), main.lblMainCaption->size()).intersects(at))
      wrong << "under the caption: " + button->objectName();
  }
  const QTabBar* tabs = main.pcMenu->tabBar();
  // A tab needs its text and the padding on both sides (8 pixels each); the bar does not scroll.
  if (tabs->isVisible())
    for (int i = 0; i < tabs->count(); ++i) {
      const QRect tab = tabs->tabRect(i);
      if (QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)) + 16 > tab.width() || tab.width() < 70 ||
          tab.right() > tabs->width())
        wrong << "tab cut: " + tabs->tabText(i);
    }
  return wrong;
}

// The least size 1024 x 728 is the window's with its frame: a screen of that size holds the framed
// window whole, its status bar too.
TEST(MainWindowLeastSize, TheFrameComesOffTheClientArea) {
  struct Case {
    QMargins frame;
    QSize client;
  };
  for (const Case& c : {Case{{}, {1024, 728}}, Case{{0, 19, 0, 0}, {1024, 709}}, Case{{1, 19, 1, 6}, {1022, 703}}})
    EXPECT_EQ(MainMinimumClientSize(c.frame), c.client) << c.frame.top();
}

TEST_F(MainWindowTest, EverythingIsWholeEmptyAndOnEveryTab) {
  TfmNewMain& main = Main({"-"});
  main.resize(main.minimumSize());
  QCoreApplication::processEvents();
  EXPECT_EQ(main.frameGeometry().size(), QSize(1024, 728));
  EXPECT_TRUE(layoutcheck::CutTexts(main).isEmpty()) << layoutcheck::CutTexts(main).join('\n').toStdString();
  EXPECT_TRUE(OutsideOrCovered(main).isEmpty()) << OutsideOrCovered(main).join('\n').toStdString();
  layoutcheck::SaveShot(main, "main-empty");

  dialog.openPath = MakeProjectFile("一个名字相当长的建设工程项目");
  main.actOpenGCExecute();
  ASSERT_TRUE(main.ProjectShown());
  for (int tab = 0; tab < main.pcMenu->count(); ++tab) {
    main.pcMenu->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    SCOPED_TRACE(main.pcMenu->tabText(tab).toStdString());
    EXPECT_TRUE(layoutcheck::CutTexts(main).isEmpty()) << layoutcheck::CutTexts(main).join('\n').toStdString();
    EXPECT_TRUE(OutsideOrCovered(main).isEmpty()) << OutsideOrCovered(main).join('\n').toStdString();
    for (const screens::CutText& cut : screens::FindCutTexts(main)) ADD_FAILURE() << cut.Describe().toStdString();
    layoutcheck::SaveShot(main, "main-tab-" + main.pcMenu->currentWidget()->objectName());
  }

  main.TogglePopupPanel();
  TfmPopup* popup = GetPopupForm();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_TRUE(layoutcheck::CutTexts(*popup).isEmpty()) << layoutcheck::CutTexts(*popup).join('\n').toStdString();
  layoutcheck::SaveShot(*popup, "main-popup");
  main.TogglePopupPanel();

  TfmLoadProgress* load = LoadProgressForm();
  load->show();
  EXPECT_TRUE(layoutcheck::CutTexts(*load).isEmpty()) << layoutcheck::CutTexts(*load).join('\n').toStdString();
  layoutcheck::SaveShot(*load, "load-progress");
  load->hide();
}

}  // namespace
