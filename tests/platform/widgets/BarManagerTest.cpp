/*
 * Tests BarManager, which keeps named actions, bars and controls in numbered categories, and
 * Ribbon, which lays such bars out as groups under tabs. Bars builds one window with four
 * categories, three bars and their linked items for each test. The tests then switch whole
 * categories on and off, by index or through a bar's tag, and look at the effect on the actions
 * and their buttons. The ribbon test moves the same bars under two tabs and checks who may change
 * the current one.
 */
#include "platform/widgets/BarManager.h"

#include "platform/widgets/Ribbon.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace widgets {
namespace {

// The bars of a settlement window: categories by index, bars tagged with their category.
struct Bars {
  // Declared before bars, because the manager is given this window's address and members are
  // initialised in the order of declaration.
  QWidget window;
  BarManager bars{&window};
  QToolBar* contract;
  QToolBar* bill;
  QToolBar* show;
  QAction* choose;
  QAction* risk;
  QAction* onlyChanged;
  QAction* importQty;
  QComboBox* combo = new QComboBox;

  Bars() {
    // Categories are numbered in the order added, from 默认 as 0 to 显示 as 3. The numbers passed to
    // the calls below rely on this order.
    for (const char* name : {"默认", "预算合同文件", "结算清单", "显示"}) bars.AddCategory(QString::fromUtf8(name));
    contract = bars.AddBar("barHTWJ", "预算合同文件", 1);
    bill = bars.AddBar("barJSQD", "结算清单", 2);
    show = bars.AddBar("barShow", "显示", 3);
    choose = bars.AddItem("dxBarLargeButton1", "选择合同", 1);
    risk = bars.AddItem("actSetFXXS", "风险系数设置", 2, QKeySequence("Ctrl+R"));
    onlyChanged = bars.AddCheckItem("cbShowCLQD", "只显示调整清单", 2);
    importQty = bars.AddSubItem("subImportGCL", "选用工程量数据", 2);
    // The entry is of category 0 although its menu belongs to an item of category 2, so the two
    // can be enabled independently.
    bars.SubMenu("subImportGCL")->addAction(bars.AddItem("btnFromJL", "从计量管理导入", 0));
    combo->addItems({"本期产值*支付比例"});
    bars.AddControlItem("cbFYHZMode", combo, 3);
    bars.LinkItem(contract, choose, true);
    bars.LinkItem(bill, risk);
    bars.LinkItem(bill, importQty, true);
    bars.LinkItem(show, onlyChanged);  // linked in another bar than its category's
    bars.LinkItem(show, bars.Item("cbFYHZMode"));
    // Without a shown window isVisible would be false for every bar and button in it.
    window.show();
  }
};

TEST(BarManager, ItemsAndBarsFoundByNameWithTheirCategories) {
  Bars b;
  EXPECT_EQ(b.bars.Item("dxBarLargeButton1"), b.choose);
  EXPECT_EQ(b.choose->objectName(), "dxBarLargeButton1");
  EXPECT_EQ(b.bars.Item("missing"), nullptr);
  EXPECT_EQ(b.bars.Bar("barJSQD"), b.bill);
  EXPECT_EQ(BarManager::BarTag(b.bill), 2);
  EXPECT_EQ(b.bars.CategoryIndex("结算清单"), 2);
  EXPECT_EQ(b.bars.CategoryName(3), "显示");
  EXPECT_EQ(BarManager::CategoryOf(b.onlyChanged), 2);
  // The items come in the order they were added, whichever bar they are linked in: onlyChanged is
  // listed although it sits in the bar 显示.
  EXPECT_EQ(b.bars.ItemsOfCategory(2), (QList<QAction*>{b.risk, b.onlyChanged, b.importQty}));
  EXPECT_EQ(b.bars.Control("cbFYHZMode"), b.combo);
  EXPECT_EQ(b.risk->shortcut(), QKeySequence("Ctrl+R"));
  EXPECT_TRUE(b.window.actions().contains(b.risk)) << "the shortcut works in the whole window";
  // The name is what clashes here; a second item under a known name is refused and does not
  // replace the first.
  EXPECT_THROW(b.bars.AddItem("actSetFXXS", "重名"), std::invalid_argument);
  EXPECT_THROW(b.bars.AddBar("barShow", "重名", 9), std::invalid_argument);
  EXPECT_TRUE(b.onlyChanged->isCheckable());

  QToolButton* large = b.bars.ButtonOf(b.contract, b.choose);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QToolButton* sub = b.bars.ButtonOf(b.bill, b.importQty);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(b.bars.SubMenu("subImportGCL")->actions().size(), 1);
}

TEST(BarManager, ABarsTagEnablesItsCategoryWhereverItsItemsAreLinked) {
  Bars b;
  QToolButton* check = b.bars.ButtonOf(b.show, b.onlyChanged);
  ASSERT_NE(check, nullptr);
  // The bar's tag 2 is taken as the category to disable, so this reaches items in other bars too.
  b.bars.SetBarEnabled(b.bill, false);
  EXPECT_FALSE(b.risk->isEnabled());
  EXPECT_FALSE(check->isEnabled()) << "linked in 显示 but of category 结算清单";
  EXPECT_TRUE(b.bars.ButtonOf(b.contract, b.choose)->isEnabled());
  EXPECT_TRUE(b.bars.Item("btnFromJL")->isEnabled()) << "the sub-menu's items are of category 0";
  b.bars.SetCategoryEnabled(3, false);
  EXPECT_FALSE(b.combo->isEnabled()) << "controls follow their items";
  // Category 3 is still disabled at this point. The check item comes back all the same, since its
  // own category counts and not that of the bar showing it.
  b.bars.SetBarEnabled(b.bill, true);
  EXPECT_TRUE(check->isEnabled());

  // Bars lay out their buttons on the next pass of the event loop.
  b.bars.SetCategoryVisible(1, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(b.bars.ButtonOf(b.contract, b.choose)->isVisible());
  b.bars.SetCategoryVisible(1, true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(b.bars.ButtonOf(b.contract, b.choose)->isVisible());

  // A disabled item does not run.
  int runs = 0;
  QObject::connect(b.risk, &QAction::triggered, [&] { ++runs; });
  b.bars.SetBarEnabled(b.bill, false);
  // The same click is made once with the category disabled and once enabled, and only the second
  // may count.
  QTest::mouseClick(b.bars.ButtonOf(b.bill, b.risk), Qt::LeftButton);
  b.bars.SetBarEnabled(b.bill, true);
  QTest::mouseClick(b.bars.ButtonOf(b.bill, b.risk), Qt::LeftButton);
  EXPECT_EQ(runs, 1);
}

TEST(Ribbon, TabsOverBarGroupsHiddenOrShownAndSwitched) {
  Bars b;
  Ribbon ribbon;
  const int main = ribbon.AddTab("结算", "tabMain");
  const int other = ribbon.AddTab("其他");
  ribbon.AddGroup(main, b.contract);
  ribbon.AddGroup(main, b.bill);
  ribbon.AddGroup(other, b.show);
  ribbon.show();
  EXPECT_EQ(ribbon.TabCount(), 2);
  EXPECT_EQ(ribbon.TabCaption(other), "其他");
  // No tab has been chosen yet, so the first one added is current and its bars are the ones shown.
  EXPECT_EQ(ribbon.CurrentTab(), main);
  EXPECT_TRUE(b.bill->isVisible());
  EXPECT_FALSE(b.show->isVisible());
  // The group's widget is found by an object name made of the bar's name and a fixed ending.
  EXPECT_NE(ribbon.findChild<QWidget*>("barJSQDqvRibbonGroup"), nullptr);

  QList<int> changes;
  QObject::connect(&ribbon, &Ribbon::TabChanged, [&](int i) { changes << i; });
  ribbon.SetTabsVisible(false);
  EXPECT_FALSE(ribbon.TabsVisible());
  EXPECT_FALSE(ribbon.TabBar()->isVisible());
  // Hiding the tabs takes away the user's way to switch, but code can still change the tab.
  ribbon.SetCurrentTab(other);
  EXPECT_TRUE(b.show->isVisible());

  // The user's change may be refused; code's is not asked.
  ribbon.SetTabsVisible(true);
  bool allow = false;
  ribbon.OnTabChanging = [&](int, int) { return allow; };
  // Setting the index on the tab bar itself takes the path of a user's click. After a refusal the
  // tab bar must jump back too, or the marked tab would not match the bars shown.
  ribbon.TabBar()->setCurrentIndex(main);
  EXPECT_EQ(ribbon.CurrentTab(), other);
  EXPECT_EQ(ribbon.TabBar()->currentIndex(), other);
  allow = true;
  ribbon.TabBar()->setCurrentIndex(main);
  EXPECT_EQ(ribbon.CurrentTab(), main);
  // The refused attempt must not be announced: the list holds the switch made by SetCurrentTab and
  // the one allowed later.
  EXPECT_EQ(changes, (QList<int>{other, main}));

  // Hides one group within the current tab; its neighbour under the same tab has to stay.
  ribbon.SetGroupVisible(b.bill, false);
  EXPECT_FALSE(b.bill->isVisible());
  EXPECT_TRUE(b.contract->isVisible());
}

}  // namespace
}  // namespace widgets
