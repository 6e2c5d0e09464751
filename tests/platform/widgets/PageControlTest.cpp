/*
 * Checks a page control, whose pages are switched by code or by the user, and a status bar made of
 * text panels and a progress gauge. Page switches are followed through the shown and hidden
 * signals and through a handler that can refuse the user's choice. The status bar is measured on
 * real widgets, by width and by painted pixels, so those tests show the bar or its window before
 * they measure the result.
 */
#include "platform/widgets/PageControl.h"

#include "platform/widgets/StatusBar.h"
#include "tests/support/GaugeLook.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(PageControl, PagesSwitchedByCodeWithTabsHidden) {
  PageControl pages;
  QWidget* notes = pages.AddPage("tsBZSM", "结算编制说明");
  QWidget* bill = pages.AddPage("tsJSQD", "结算清单");
  QWidget* empty = pages.AddPage("TbstDefault", "默认页面");
  pages.SetTabsVisible(false);
  pages.show();
  EXPECT_FALSE(pages.TabsVisible());
  EXPECT_FALSE(pages.tabBar()->isVisible());
  EXPECT_EQ(pages.ActivePage(), notes);

  QStringList events;
  QObject::connect(&pages, &PageControl::PageShown, [&](QWidget* p) { events << "show " + p->objectName(); });
  QObject::connect(&pages, &PageControl::PageHidden, [&](QWidget* p) { events << "hide " + p->objectName(); });
  pages.OnPageChanging = [](int, int) { return false; };  // code is not asked
  EXPECT_TRUE(pages.SetActivePageByName("TbstDefault"));
  EXPECT_EQ(pages.ActivePageIndex(), 2);
  pages.SetActivePage(bill);
  EXPECT_TRUE(bill->isVisible());
  EXPECT_FALSE(empty->isVisible());
  // An unknown name is reported and an index out of range ignored; both leave the page as it was
  // and send no signal.
  EXPECT_FALSE(pages.SetActivePageByName("tsNone"));
  pages.SetActivePageIndex(7);
  EXPECT_EQ(pages.ActivePage(), bill);
  EXPECT_EQ(pages.PageByName("tsBZSM"), notes);
  // The old page is reported hidden before the new one is reported shown.
  EXPECT_EQ(events, (QStringList{"hide tsBZSM", "show TbstDefault", "hide TbstDefault", "show tsJSQD"}));
}

TEST(PageControl, TheUsersChangeMayBeRefused) {
  PageControl pages;
  pages.AddPage("tsA", "甲");
  pages.AddPage("tsB", "乙");
  pages.show();
  QList<int> asked;
  bool allow = false;
  pages.OnPageChanging = [&](int from, int to) {
    asked << from << to;
    return allow;
  };
  // Goes to the tab bar directly, past the page control's own calls, so the handler is asked.
  pages.tabBar()->setCurrentIndex(1);  // as a click does
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  allow = true;
  pages.tabBar()->setCurrentIndex(1);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  // Two questions of (0, 1). Going back to page 0 after the refusal asks nothing more.
  EXPECT_EQ(asked, (QList<int>{0, 1, 0, 1}));
}

TEST(StatusBar, PanelsWithTextsWidthsAndOneStretched) {
  QWidget window;
  window.resize(800, 40);
  StatusBar bar(&window);
  bar.resize(800, 24);
  for (int w : {100, 100, 50, 180, 50}) bar.AddPanel(w);
  bar.SetPanelText(1, "/home/user/工程/某某大厦.JSF");
  // There are five panels, so index 9 is ignored when written and reads back as empty text.
  bar.SetPanelText(9, "nothing");
  EXPECT_EQ(bar.PanelText(1), "/home/user/工程/某某大厦.JSF");
  EXPECT_EQ(bar.PanelText(9), "");
  EXPECT_EQ(bar.PanelWidth(3), 180);
  bar.SetPanelWidth(4, 70);
  EXPECT_EQ(bar.Panel(4)->width(), 70);
  bar.SetPanelVisible(0, false);
  bar.SetStretchPanel(3);
  window.show();
  EXPECT_FALSE(bar.PanelVisible(0));
  EXPECT_TRUE(bar.PanelVisible(3));
  // The other visible panels need 100 + 50 + 70 = 220 of the 800 pixels, which leaves this one far
  // more than its own 180.
  EXPECT_GT(bar.Panel(3)->width(), 180) << "the stretched panel takes the width left over";
  EXPECT_EQ(bar.Panel(4)->width(), 70);
}

// A panel's text starts at its frame and margin, no further in: the panel's width is the room its
// text has ("版本：8" in the 50 pixels of the preview's version panel).
TEST(StatusBar, APanelsTextStartsAtItsMargin) {
  StatusBar bar;
  bar.resize(200, 24);
  QLabel& panel = *bar.Panel(bar.AddPanel(50, QStringLiteral("版本：8")));
  bar.show();
  const QImage picture = panel.grab().toImage();
  int ink = -1;
  // Scans column by column from the left for the first dark pixel. It starts inside the frame,
  // whose own lines would otherwise pass for text.
  for (int x = panel.frameWidth(); x < picture.width() && ink < 0; ++x)
    for (int y = panel.frameWidth(); y < picture.height() - panel.frameWidth() && ink < 0; ++y)
      if (qGray(picture.pixel(x, y)) < 128) ink = x;
  // Has to stop the test: an ink of -1 would pass the next check without any text drawn.
  ASSERT_GE(ink, 0) << "the text is drawn";
  EXPECT_LE(ink - panel.contentsRect().left(), 1) << "a glyph's own side bearing at most";
}

TEST(StatusBar, TheGaugeIsResetSteppedAndHidden) {
  StatusBar bar;
  bar.show();
  EXPECT_FALSE(bar.GaugeVisible());
  bar.StartGauge(3);
  EXPECT_TRUE(bar.GaugeVisible());
  EXPECT_EQ(bar.GaugePosition(), 0);
  EXPECT_EQ(bar.GaugeMaximum(), 3);
  bar.StepGauge();
  // 1 + 4 = 5, held at the maximum of 3.
  bar.StepGauge(4);
  EXPECT_EQ(bar.GaugePosition(), 3) << "a step beyond the maximum stops at it";
  bar.SetGaugePosition(-2);
  EXPECT_EQ(bar.GaugePosition(), 0);
  bar.HideGauge();
  EXPECT_FALSE(bar.GaugeVisible());
  // A QProgressBar with the range 0 to 0 draws a moving busy indicator, so the numbers alone do
  // not settle this case and the painted look is checked too.
  bar.StartGauge(0);
  EXPECT_EQ(bar.GaugePosition(), 0);
  EXPECT_EQ(bar.GaugeMaximum(), 0);
  EXPECT_TRUE(testsupport::LooksEmpty(*bar.Gauge())) << "no busy indicator for an empty write";
}

}  // namespace
}  // namespace widgets
