// Adding periods: the navigation rows, the closing of earlier periods, the tree copy, the payment
// record carried from the latest live period, the dialog's proposals and checks, and the whole
// addition rolled back when one of its writes fails.
#include "app/progress/uProgreFills.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QDate>

namespace progress_test {
namespace {

using namespace progress;

// Fixture with two contracts, each with its own bill, so that every rule about a contract's
// periods can be checked against a neighbour that must stay untouched. No period exists yet; the
// tests add them through NewPeriod.
class AddPeriodTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    AddContract("c2", 12, 500000);
    AddBill("c2");
  }
  // The name of the contract's own items table, ready for use in SQL. It is put in with arg()
  // because a table name cannot be bound as a parameter.
  static QString Items(const QString& c) { return QuotedItemTable(c); }
};

TEST_F(AddPeriodTest, PeriodsAreNumberedAndOnlyTheLatestIsOpen) {
  QString start, stop;
  ProposePeriodDates(Root("c1"), start, stop);
  EXPECT_EQ(start, QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(stop, QDate::currentDate().addMonths(1).toString("yyyy-MM-dd"));

  // Taken before the addition, as the base for the numbers below. The period gets +1, its six
  // pages +2 to +7 and the new add row +8.
  const int maxAutoID = Count("Select IfNull(Max(AutoID),0) From ProgreTree");
  const TAddedPeriod first = NewPeriod("c1", "第1期", "2024-01-01", "2024-01-31");
  EXPECT_EQ(first.Period, 1);
  EXPECT_EQ(first.GUIDA, PeriodNode("c1", 1));
  // The period, its six pages in order and the new add row, numbered on.
  const auto pages = Rows("Select Name, IsType, OrderIndex, OrderA, Period, IsEnd, IsShow, AutoID From ProgreTree "
                          "Where GUIDB = :p Order By SID",
                          {{"p", first.GUIDA}});
  const QStringList names{"形象进度编辑", "合同内", "合同外", "人工费调差", "材料费调差", "本期费用汇总"};
  // An ASSERT, since the loop below indexes six rows.
  ASSERT_EQ(pages.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pages[i].value(0).toString(), names[i]);
    EXPECT_EQ(pages[i].value(1).toInt(), i);
    EXPECT_EQ(pages[i].value(2).toInt(), i + 1);
    EXPECT_EQ(pages[i].value(3).toInt(), 2);
    EXPECT_EQ(pages[i].value(4).toInt(), 1);
    EXPECT_EQ(pages[i].value(5).toInt(), 0);
    EXPECT_EQ(pages[i].value(6).toInt(), 1);
    EXPECT_EQ(pages[i].value(7).toInt(), maxAutoID + 2 + i);
  }
  EXPECT_EQ(Count("Select AutoID From ProgreTree Where GUIDA = :p", {{"p", first.GUIDA}}), maxAutoID + 1);
  EXPECT_EQ(Count("Select AutoID From ProgreTree Where GUIDA = :a", {{"a", AddRow("c1")}}), maxAutoID + 8);
  // The new add row carries the number of the period just added.
  EXPECT_EQ(Count("Select Period From ProgreTree Where GUIDA = :a", {{"a", AddRow("c1")}}), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where ProType = 0 And GUIDE = 'c1'"), 1) << "the old add row is gone";
  // The bill's project tree as the period's own.
  const auto tree = Rows("Select GUIDC, GUIDD, CJZLeve, MID, Period, IsType, Name, DataID From ProgreChildTree "
                         "Where GUIDB = :p Order By SID",
                         {{"p", first.GUIDA}});
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(tree[0].value(0).toString(), "c1P");
  EXPECT_EQ(tree[1].value(1).toString(), "c1P");
  EXPECT_EQ(tree[2].value(2).toInt(), 3);
  EXPECT_EQ(tree[3].value(3).toInt(), 1);
  EXPECT_EQ(tree[3].value(7).toString(), "00000000000000010000000100000002");
  // The payment record starts from the contract amount.
  const auto record = Rows("Select QS, Money, LJChanZMoney, YingFMoney, HTYKMoney, GUIDB, GUIDC From ProgreJDFYHZ "
                           "Where GUIDE = 'c1' And Period = 1");
  // No change has been booked yet, so LJChanZMoney is 0 and YingFMoney equals the full contract
  // amount of 1000000. GUIDC names the period, while GUIDB names a row of ProType 1 of the
  // contract, not one of the period's pages, which have ProType 2.
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].value(0).toString(), "第1期");
  EXPECT_DOUBLE_EQ(record[0].value(1).toDouble(), 1000000);
  EXPECT_DOUBLE_EQ(record[0].value(2).toDouble(), 0);
  EXPECT_DOUBLE_EQ(record[0].value(3).toDouble(), 1000000);
  EXPECT_DOUBLE_EQ(record[0].value(4).toDouble(), 0);
  EXPECT_EQ(record[0].value(5).toString(),
            Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 1 And GUIDE = 'c1'").toString());
  EXPECT_EQ(record[0].value(6).toString(), first.GUIDA);

  // Figures of period 1, as its sheets would have them.
  const QString i1 = Items("c1");
  Exec(QString("Update %1 Set SDL = 10, LJL = 10, LJMoney = 200 Where GUIDC = 'c1U1i1' And Period = 1").arg(i1));
  // Consistent with each other: 1000000 - 300 = 999700. No period is named because c1 has only one
  // so far.
  Exec("Update ProgreJDFYHZ Set LJChanZMoney = 300, YingFMoney = 999700, HTYKMoney = 20 Where GUIDE = 'c1'");

  // The start is the day after the last period's end, 2024-01-31, and the stop is one month after
  // that start. It is therefore 2024-03-01 and not the last day of February.
  ProposePeriodDates(Root("c1"), start, stop);
  EXPECT_EQ(start, "2024-02-01");
  EXPECT_EQ(stop, "2024-03-01");
  // The other contract goes by its own periods.
  QString otherStart, otherStop;
  ProposePeriodDates(Root("c2"), otherStart, otherStop);
  EXPECT_EQ(otherStart, QDate::currentDate().toString("yyyy-MM-dd"));

  const TAddedPeriod second = NewPeriod("c1", "第2期", start, stop);
  EXPECT_EQ(second.Period, 2);
  // Seven rows make up a period: its own node and six pages. Adding period 2 closes the seven of
  // period 1 and leaves its own seven open.
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE = 'c1' And ProType = 2 And IsEnd = 1"), 7);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where GUIDE = 'c1' And ProType = 2 And IsEnd = 0"), 7);
  EXPECT_EQ(Count("Select IsEnd From ProgreTree Where GUIDA = :k", {{"k", second.GUIDA}}), 0);
  // Period 2 goes on from period 1's cumulative figures; its remaining figures follow.
  const auto row = Rows(QString("Select UpLJL, LJL, UpLJMoney, LJMoney, SYL, SYMoney, SYBL, SY_DERGFMoney, GUIDA "
                                "From %1 Where GUIDC = 'c1U1i1' And Period = 2")
                            .arg(i1));
  ASSERT_EQ(row.size(), 1u);
  // Nothing is done in period 2 yet, so the cumulative figures equal those brought forward: 10 and
  // 200. The rest follows from them: 90 remain of 100, worth 90 * 20 = 1800, or 90 percent, and
  // the last figure is 90 * 5 = 450.
  EXPECT_DOUBLE_EQ(row[0].value(0).toDouble(), 10);
  EXPECT_DOUBLE_EQ(row[0].value(1).toDouble(), 10);
  EXPECT_DOUBLE_EQ(row[0].value(2).toDouble(), 200);
  EXPECT_DOUBLE_EQ(row[0].value(3).toDouble(), 200);
  EXPECT_DOUBLE_EQ(row[0].value(4).toDouble(), 90);
  EXPECT_DOUBLE_EQ(row[0].value(5).toDouble(), 1800);
  EXPECT_DOUBLE_EQ(row[0].value(6).toDouble(), 90);
  EXPECT_DOUBLE_EQ(row[0].value(7).toDouble(), 450);
  EXPECT_EQ(row[0].value(8).toString(), "c1U1i12") << "the bill key followed by the period";
  const auto carried = Rows("Select Money, LJChanZMoney, YingFMoney, HTYKMoney From ProgreJDFYHZ "
                            "Where GUIDE = 'c1' And Period = 2");
  ASSERT_EQ(carried.size(), 1u);
  // Period 2 takes these from period 1's record as they were set above, not from the contract
  // amount again.
  EXPECT_DOUBLE_EQ(carried[0].value(1).toDouble(), 300);
  EXPECT_DOUBLE_EQ(carried[0].value(2).toDouble(), 999700);
  EXPECT_DOUBLE_EQ(carried[0].value(3).toDouble(), 20);

  // The second contract's first period is its number 1, in its own items table.
  EXPECT_EQ(NewPeriod("c2", "第1期").Period, 1);
  // Item rows are kept in one table per contract, so c2's table must hold no row of c1.
  EXPECT_NE(Items("c2"), Items("c1"));
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDE = 'c1'").arg(Items("c2"))), 0);
}

TEST_F(AddPeriodTest, DialogChecksInTheirOrder) {
  NewPeriod("c1", "第1期");
  struct Case {
    const char* name;
    const char* start;
    const char* stop;
    const char* message;
  };
  // The first failing check decides the message: the second case lacks both dates and is told only
  // of the start. A blank name or start counts as empty. 合同内 is refused because it is the name of
  // a page under period 1, so page names count as taken too. An empty message means the input is
  // accepted.
  for (const Case& c : {Case{" ", "2024-01-01", "2024-01-31", "进度名称不能为空，请修改"},
                        Case{"x", " ", "", "进度开始日期不能为空，请修改"},
                        Case{"x", "2024-01-01", "", "进度结束日期不能为空，请修改"},
                        Case{"第1期", "2024-01-01", "2024-01-31", "存在相同的期数名称，请修改"},
                        Case{"合同内", "2024-01-01", "2024-01-31", "存在相同的期数名称，请修改"},
                        Case{"第1期 ", "2024-01-01", "2024-01-31", ""},  // compared as typed
                        Case{"第2期", "2024-03-01", "2024-01-01", ""}})  // dates are not compared
    EXPECT_EQ(CheckPeriodInput("c1", c.name, c.start, c.stop), QString::fromUtf8(c.message)) << c.name;
  // Another contract's names do not count; the edited period's own name does not either.
  EXPECT_EQ(CheckPeriodInput("c2", "第1期", "2024-01-01", "2024-01-31"), "");
  // The last argument is the key of the period being edited, which is left out of the search for
  // equal names. Without it a period could not be saved under its own name.
  EXPECT_EQ(CheckPeriodInput("c1", "第1期", "2024-01-01", "2024-01-31", PeriodNode("c1", 1)), "");
}

TEST_F(AddPeriodTest, AFailedAdditionLeavesNothingBehind) {
  // A row holding the key the period's first item would get.
  Exec(QString("Insert Into %1 (GUIDA, GUIDE, Period, IsDel) Values ('c1U1i11', 'other', 1, -1)").arg(Items("c1")));
  // The planted key is the bill key c1U1i1 followed by period 1, just what the addition will try
  // to insert. The counts are taken after planting, so whatever differs later comes from the
  // failed addition.
  const int treeRows = Count("Select Count(*) From ProgreTree");
  const QString addRow = AddRow("c1");
  EXPECT_ANY_THROW(NewPeriod("c1", "第1期"));
  EXPECT_EQ(Count("Select Count(*) From ProgreTree"), treeRows);
  // A successful addition replaces the add row by a new one, so the same key shows that the old
  // row is back in place.
  EXPECT_EQ(AddRow("c1"), addRow);
  for (const char* table : {"ProgreChildTree", "ProgreJDFYHZ", "ProgreHTNCSXM", "ProgreRGFTC"})
    EXPECT_EQ(Count(QString("Select Count(*) From %1").arg(table)), 0) << table;
  // The one row left is the planted one.
  EXPECT_EQ(Count(QString("Select Count(*) From %1").arg(Items("c1"))), 1);
  // A transaction left open would take in the writes that follow, so the failure has to end it as
  // well as undo its rows.
  EXPECT_FALSE(ProjectTransactionActive());
}

// Dates and number go by different rules. The proposed start skips the deleted period 2 and
// follows the end of period 1, but the number 2 is not given out again, so the new period is
// number 3.
TEST_F(AddPeriodTest, AfterTheLatestWasDeletedTheNextGoesOnFromTheLiveOne) {
  NewPeriod("c1", "第1期", "2024-01-01", "2024-01-31");
  Exec("Update ProgreJDFYHZ Set LJChanZMoney = 300 Where GUIDE = 'c1' And Period = 1");
  NewPeriod("c1", "第2期", "2024-02-01", "2024-02-29");
  DeleteProgressPeriod(ReadPeriodRow(PeriodNode("c1", 2)));
  QString start, stop;
  ProposePeriodDates(Root("c1"), start, stop);
  EXPECT_EQ(start, "2024-02-01") << "the day after the live period";
  const TAddedPeriod third = NewPeriod("c1", "第3期", start, stop);
  EXPECT_EQ(third.Period, 3);
  // The 300 booked in period 1 must reach the new record; the IsDel condition keeps the query to
  // live records.
  EXPECT_DOUBLE_EQ(Number("Select LJChanZMoney From ProgreJDFYHZ Where IsDel >= 0 And GUIDE = 'c1' And Period = 3"), 300);
}

}  // namespace
}  // namespace progress_test
