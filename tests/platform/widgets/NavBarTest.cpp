/*
 * Drives a navigation bar of nested, collapsible groups and clickable links, both through its own
 * calls and through simulated mouse clicks. Each test starts from a fresh Bar, whose pointers lead
 * straight to the widgets under test. Where signals matter, a lambda collects them in a list that
 * is compared as a whole, so their order and number count as much as their content. Lookups by
 * hint or caption go through the bar itself and so also work after its content has been replaced.
 */
#include "platform/widgets/NavBar.h"

#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace widgets {
namespace {

// A contract with its periods, one period holding pages and a group with a check list.
struct Bar {
  // Hands out the groups and links kept in the pointers below. After Clear those pointers must not
  // be followed any more.
  NavBar bar;
  NavBarGroup* contract;
  NavBarGroup* period;
  NavBarGroup* choose;
  NavBarItem* notes;
  NavBarItem* page;
  NavBarItem* add;

  Bar() {
    bar.resize(220, 400);
    contract = bar.AddGroup("某某大厦施工合同", "{HT1}", 1);
    notes = bar.AddItem(contract, "编制说明", "{SM}", 0);
    period = bar.AddGroup("第1期", "{P1}", 2, contract);
    page = bar.AddItem(period, "合同内", "{P1-1}", 3);
    bar.AddItem(period, "合同外", "{P1-2}", 3);
    add = bar.AddItem(contract, "增加一期进度", "{ADD}", -1);
    choose = bar.AddGroup("专业", "{ZY}");
    bar.show();
  }
};

TEST(NavBar, GroupsNestAndAreFoundByHintAndCaption) {
  Bar b;
  EXPECT_EQ(b.bar.GroupCount(), 2) << "nested groups are not top groups";
  EXPECT_EQ(b.contract->GroupCount(), 1);
  EXPECT_EQ(b.period->ParentGroup(), b.contract);
  EXPECT_EQ(b.period->Level(), 1);
  QStringList groups;
  for (NavBarGroup* g : b.bar.AllGroups()) groups << g->Caption();
  // A nested group comes right after its parent, before the next top group.
  EXPECT_EQ(groups.join(','), "某某大厦施工合同,第1期,专业");
  QStringList items;
  for (NavBarItem* i : b.bar.AllItems()) items << i->Caption();
  // Links come group by group: both direct links of the contract precede those of the period,
  // although 增加一期进度 was added last.
  EXPECT_EQ(items.join(','), "编制说明,增加一期进度,合同内,合同外");
  EXPECT_EQ(b.bar.GroupByHint("{P1}"), b.period);
  EXPECT_EQ(b.bar.ItemByHint("{P1-1}"), b.page);
  EXPECT_EQ(b.bar.ItemByCaption("增加一期进度"), b.add);
  EXPECT_EQ(b.bar.ItemByHint("{none}"), nullptr);
  // Only links count here: 编制说明 is 0 and this one 1, though a nested group was added between them.
  EXPECT_EQ(b.add->IndexInGroup(), 1);
  EXPECT_EQ(&b.page->Group(), b.period);
  EXPECT_EQ(b.bar.AddItem(nullptr, "无组"), nullptr);
  EXPECT_EQ(b.page->ImageIndex(), 3);

  b.bar.Clear();
  EXPECT_EQ(b.bar.GroupCount(), 0);
  EXPECT_EQ(b.bar.ItemByHint("{P1-1}"), nullptr);
  EXPECT_EQ(b.bar.ActiveGroup(), nullptr);
}

TEST(NavBar, ClicksSelectLinksAndToggleGroups) {
  Bar b;
  QStringList events;
  QObject::connect(&b.bar, &NavBar::LinkClick, [&](NavBarItem* item) { events << "link " + item->Hint(); });
  QObject::connect(&b.bar, &NavBar::GroupClick, [&](NavBarGroup* group) { events << "group " + group->Hint(); });

  QTest::mouseClick(b.page, Qt::LeftButton, {}, b.page->rect().center());
  EXPECT_EQ(b.bar.SelectedItem(), b.page);
  EXPECT_TRUE(b.page->Selected());

  // A click on the caption bar closes the group and hides what it holds.
  QWidget* header = b.period->childAt(5, 5);
  // The caption bar is found by position only, so stop here if nothing lies at that point.
  ASSERT_NE(header, nullptr);
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(b.period->Expanded());
  EXPECT_FALSE(b.page->isVisible());
  EXPECT_EQ(b.bar.ActiveGroup(), b.period);
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(b.page->isVisible());

  // Selecting by code tells no click.
  b.bar.SelectItem(b.notes);
  EXPECT_FALSE(b.page->Selected());
  // One link click and two header clicks; SelectItem added nothing.
  EXPECT_EQ(events, (QStringList{"link {P1-1}", "group {P1}", "group {P1}"}));
}

TEST(NavBar, RefillingFromALinkClickIsSafe) {
  Bar b;
  // A QPointer turns null when its object is deleted, which a plain pointer could not show.
  QPointer<NavBarItem> clicked = b.page;
  QObject::connect(&b.bar, &NavBar::LinkClick, [&](NavBarItem*) {
    // Runs while the clicked link is still delivering its signal, so the link has to outlive this
    // call.
    b.bar.Clear();
    b.bar.AddItem(b.bar.AddGroup("新合同", "{HT2}"), "新页", "{NEW}");
  });
  QTest::mouseClick(b.page, Qt::LeftButton, {}, b.page->rect().center());
  EXPECT_EQ(b.bar.SelectedItem(), nullptr);
  ASSERT_NE(b.bar.ItemByHint("{NEW}"), nullptr);
  // No event loop runs here, so deferred deletions have to be delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(clicked.isNull()) << "the old links are gone once the click is over";
}

TEST(NavBar, ItemLooksAndImages) {
  Bar b;
  QPixmap red(16, 16);
  red.fill(Qt::red);
  b.bar.SetImages({QIcon(red)});
  EXPECT_FALSE(b.bar.Image(0).isNull());
  EXPECT_TRUE(b.bar.Image(1).isNull());
  EXPECT_TRUE(b.bar.Image(-1).isNull());
  b.add->SetItalic(true);
  b.add->SetTextColor(QColor(0x64, 0x64, 0x64));
  EXPECT_TRUE(b.add->font().italic());
  // The image is painted at the left of the link.
  b.notes->SetImageIndex(0);
  const QImage shot = b.notes->grab().toImage();
  const int y = shot.height() / 2;
  bool found = false;
  // x counts widget pixels, while the picture may have more of them: at a ratio of 2, x = 10 reads
  // picture column 20. Only the leftmost 40 are searched.
  for (int x = 0; x < 40 && !found; ++x) found = QColor(shot.pixel(x * shot.width() / b.notes->width(), y)) == Qt::red;
  EXPECT_TRUE(found);
}

TEST(NavBar, GroupCheckListHoldsNamedChecks) {
  Bar b;
  // Has to be asked first, because CheckList() makes the list.
  EXPECT_FALSE(b.choose->HasCheckList());
  CheckListBox* list = b.choose->CheckList();
  EXPECT_EQ(b.choose->CheckList(), list) << "made once";
  QList<int> changes;
  QObject::connect(list, &CheckListBox::ItemCheckChanged, [&](int i) { changes << i; });
  list->AddItem("土建", "{TJ}");
  list->AddItem("安装", "{AZ}", true);
  list->AddItem("市政", "{SZ}");
  b.choose->SetControlHeight(18 * list->count());
  EXPECT_EQ(list->height(), 54);
  EXPECT_TRUE(changes.isEmpty()) << "adding items is no check change";
  list->SetChecked(2, true);
  list->SetChecked(2, true);
  EXPECT_EQ(list->CheckedNames(), (QStringList{"{AZ}", "{SZ}"}));
  EXPECT_EQ(list->IndexOfName("{TJ}"), 0);
  EXPECT_EQ(list->ItemName(5), "");
  // A click on the check box of an item.
  const QRect first = list->visualItemRect(list->item(0));
  // Item views take the mouse on their viewport; 8 pixels in from the left lands on the check box.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.left() + 8, first.center().y()));
  EXPECT_TRUE(list->Checked(0));
  list->SetAllChecked(false);
  EXPECT_TRUE(list->CheckedNames().isEmpty());
  // 2 from the first SetChecked (the repeat changes nothing), 0 from the click, then 0, 1, 2 as
  // SetAllChecked clears three checked items.
  EXPECT_EQ(changes, (QList<int>{2, 0, 0, 1, 2}));
}

}  // namespace
}  // namespace widgets
