// Deleting the open period with all its sheets, and renaming a period: what goes, what opens again,
// the applied marks of ledger entries, the contract's ledger amounts, and that a failing write
// leaves everything as it was.
#include "app/progress/uProgreFills.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {
namespace {

using namespace progress;

// Fixture with one contract and three periods, so a test can delete or rename the latest period
// and still see what happens to its neighbours. Each NewPeriod call leaves only the newest period
// open.
class PeriodEditTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    for (int p = 1; p <= 3; ++p) NewPeriod("c1", QString("第%1期").arg(p));
    u3 = UnitNode("c1", 3, "c1U1");
    // Only period 3 gets rows in the other-item sheet, which is why the check for surviving period
    // 2 rows has to pass over ProgreHTNQTXM.
    FillOtherItemSheet(PeriodNode("c1", 3), u3, 3, "c1U1");
  }
  static QString Items() { return QuotedItemTable("c1"); }
  // Money of a C row of the period fee summary of a period.
  void PaySheetLine(int period, int isType, double money) {
    // The row hangs on page 5 of its period. ProID 3 makes it a C row, and IsType tells the C rows
    // apart.
    Insert("ProgreFYHZ", {{"GUIDB", PageNode("c1", period, 5)}, {"GUIDE", "c1"}, {"Period", period}, {"ProID", 3},
                          {"IsType", isType}, {"Money", money}, {"IsDel", 0}});
  }
  // The entry starts out as applied, so a mark of 0 later can only come from the deletion.
  void Entry(const QString& key) { Insert("ContractQZA", {{"GUIDA", key}, {"IsApply", 1}, {"IsDel", 0}}); }
  // GUIDC carries the ledger entry's key. This link is what counts as a use of the entry by the
  // period.
  void OutsideRow(int period, const QString& entry) {
    Insert("ProgreHTW", {{"GUIDB", PageNode("c1", period, 2)}, {"GUIDC", entry}, {"GUIDE", "c1"}, {"Period", period},
                         {"IsDel", 0}});
  }
  QString u3;
};

TEST_F(PeriodEditTest, DeletingTheLatestPeriodTakesAllItsSheetsAndOpensThePeriodBefore) {
  // Money rows of the period's trees: in-contract, labour and a material class.
  const QString materialNode = PageNode("c1", 3, 4);
  // The class row is stored without a Period, so the deletion can reach it only through its key or
  // its page node in GUIDC.
  Insert("ProgreChildTree", {{"GUIDA", "class"}, {"GUIDC", materialNode}, {"GUIDE", "c1"}, {"IsType", 5}, {"IsDel", 0}});
  Insert("ProgreCLTC", {{"GUIDB", "class"}, {"GUIDE", "c1"}, {"Period", 3}, {"IsDel", 0}});
  // These rows carry no period either, only the key of the tree node they belong to: one for the
  // class, one for the unit work of period 3.
  Insert("ProgreTCQFB", {{"GUIDB", "class"}, {"GUIDF", "c1"}, {"IsDel", 0}});
  Insert("ProgreTCQFB", {{"GUIDB", u3}, {"GUIDF", "c1"}, {"IsDel", 0}});
  Insert("FYHZ", {{"GUIDA", u3}, {"GUIDB", PageNode("c1", 3, 1)}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 3}, {"IsDel", 0}});
  Insert("FYHZ", {{"GUIDA", u3}, {"GUIDB", PageNode("c1", 3, 3)}, {"GUIDE", "c1"}, {"IsType", 2}, {"Period", 3}, {"IsDel", 0}});
  // Kind 5 refers to its page through GUIDC, whereas kinds 1 and 2 use GUIDB, so a deletion
  // matching on one column alone would leave rows behind.
  Insert("FYHZ", {{"GUIDA", "class"}, {"GUIDC", materialNode}, {"GUIDE", "c1"}, {"IsType", 5}, {"Period", 3}, {"IsDel", 0}});
  // A row of period 2 as the counterexample: it must outlive the deletion.
  Insert("FYHZ", {{"GUIDA", "earlier"}, {"GUIDB", PageNode("c1", 2, 1)}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 2},
                  {"IsDel", 0}});
  // Ledger entries: q1 used by period 2 too, q2 by period 3 alone, q3 by a settlement row too.
  for (const char* key : {"q1", "q2", "q3"}) Entry(key);
  OutsideRow(2, "q1");
  // q2 is used twice within period 3, so its mark must drop although two rows referred to it.
  for (const char* key : {"q1", "q2", "q3", "q2"}) OutsideRow(3, key);
  Insert("FinishWork_QTHZ", {{"GUIDC", "q3"}, {"IsDel", 0}});
  // The payable amount comes from C.2, the paid amount from C.4, of the periods that remain; other
  // rows of the sheet do not count.
  PaySheetLine(1, 23, 100);
  PaySheetLine(2, 23, 250);
  PaySheetLine(3, 23, 999);
  PaySheetLine(1, 21, 80);
  PaySheetLine(2, 21, 200);
  // These amounts are large on purpose: if either type slipped into a ledger sum, the result would
  // be off by thousands.
  PaySheetLine(2, 12, 7000);
  PaySheetLine(2, 13, 9000);

  int steps = 0;
  // The row of a page is enough to name the period, it need not be the period node itself. The
  // result is the key of the period that was opened again.
  const QString reopened = DeleteProgressPeriod(ReadPeriodRow(PageNode("c1", 3, 1)), [&] { ++steps; });
  EXPECT_EQ(reopened, PeriodNode("c1", 2));
  EXPECT_GT(steps, 10);
  EXPECT_FALSE(ProjectTransactionActive());

  for (const QString& table : {Items(), QString("ProgreHTNCSXM"), QString("ProgreHTNQTXM"), QString("ProgreHTNGLJHZ"),
                               QString("ProgreHTNFYHZ"), QString("ProgreRGFTC")}) {
    // Deletion keeps the rows and sets IsDel below zero. Counting them without the IsDel filter
    // first proves that the sheet had rows, so the zero that follows is not met by an empty table.
    EXPECT_GT(Count(QString("Select Count(*) From %1 Where Period = 3").arg(table)), 0) << table.toStdString();
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 3 And IsDel >= 0").arg(table)), 0)
        << table.toStdString();
    if (table != "ProgreHTNQTXM")
      EXPECT_GT(Count(QString("Select Count(*) From %1 Where Period = 2 And IsDel = 0").arg(table)), 0)
          << table.toStdString();
  }
  for (const char* table : {"ProgreCLTC", "ProgreHTW", "ProgreFYHZ", "ProgreJDFYHZ"})
    EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 3 And IsDel >= 0").arg(table)), 0) << table;
  // The whole table is counted because its rows name no period, and both rows inserted above
  // belong to period 3.
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB Where IsDel >= 0"), 0);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where Period = 3 And IsDel >= 0"), 0) << "kinds 1, 2 and 5";
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where Period = 2 And IsDel = 0"), 1);
  // IsType = 5 is needed beside the period, since the class row inserted above has no Period to
  // match.
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where (Period = 3 Or IsType = 5) And IsDel >= 0"), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where Period = 3 And ProType = 2 And IsDel >= 0"), 0);
  // Period 2 is open again with its pages; period 1 stays closed.
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where Period = 2 And ProType = 2 And IsEnd = 0 And IsDel = 0"), 7);
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where Period = 1 And ProType = 2 And IsEnd = 1"), 7);

  // q1 keeps its mark through the live row of period 2, and q3 through the settlement row. Only q2
  // has no use left and falls back to 0.
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'q1'"), 1);
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'q2'"), 0);
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'q3'"), 1);
  // 100 + 250 from periods 1 and 2; the 999 of period 3 went with its sheet.
  EXPECT_DOUBLE_EQ(Number("Select YingFuMoney From ContractHTA Where GUIDA = 'c1'"), 350);
  // 80 + 200, likewise without the rows of types 12 and 13.
  EXPECT_DOUBLE_EQ(Number("Select ShiFuMoney From ContractHTA Where GUIDA = 'c1'"), 280);

  // The next period is number 4 and goes on from period 2's payment record.
  Exec("Update ProgreJDFYHZ Set LJChanZMoney = 777, YingFMoney = 5, HTYKMoney = 6 Where Period = 2");
  const TAddedPeriod fourth = NewPeriod("c1", "第4期");
  // The number 3 is not given out again, although the period that had it is deleted.
  EXPECT_EQ(fourth.Period, 4);
  const auto record = Rows("Select LJChanZMoney, YingFMoney, HTYKMoney From ProgreJDFYHZ Where Period = 4");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_DOUBLE_EQ(record[0].value(0).toDouble(), 777);
  EXPECT_DOUBLE_EQ(record[0].value(1).toDouble(), 5);
  EXPECT_DOUBLE_EQ(record[0].value(2).toDouble(), 6);
}

TEST_F(PeriodEditTest, DeletingTheOnlyPeriodOpensNone) {
  // The periods go from the latest back to the first, so each deletion but the last has an earlier
  // period to open again.
  DeleteProgressPeriod(ReadPeriodRow(PeriodNode("c1", 3)));
  DeleteProgressPeriod(ReadPeriodRow(PeriodNode("c1", 2)));
  // With no period before it, the returned key is empty.
  EXPECT_EQ(DeleteProgressPeriod(ReadPeriodRow(PeriodNode("c1", 1))), "");
  EXPECT_EQ(Count("Select Count(*) From ProgreTree Where ProType = 2 And IsDel >= 0"), 0);
  // Even with no live period left, the count goes on after the highest number ever used instead of
  // starting at 1.
  EXPECT_EQ(NewPeriod("c1", "新一期").Period, 4);
}

TEST_F(PeriodEditTest, AFailureHalfWayDeletesNothing) {
  // Five counts read as one row: live tree nodes, open period nodes, live items, live measure rows
  // and live payment records. The second one would reveal a period 2 that stayed open after the
  // failure.
  const auto snapshot = [] {
    return Rows(QString("Select (Select Count(*) From ProgreTree Where IsDel >= 0), "
                        "(Select Count(*) From ProgreTree Where IsEnd = 0 And ProType = 2), "
                        "(Select Count(*) From %1 Where IsDel >= 0), (Select Count(*) From ProgreHTNCSXM Where IsDel >= 0), "
                        "(Select Count(*) From ProgreJDFYHZ Where IsDel >= 0)")
                    .arg(Items()));
  };
  const auto before = snapshot();
  // Deleting is an update of IsDel, so this trigger stops it at the material sheet. Abort undoes
  // just the failing statement in SQLite; earlier statements come back only if the whole
  // transaction is rolled back, which is what the comparison checks.
  Exec("Create Trigger fail_materials Before Update Of IsDel On ProgreHTNGLJHZ Begin Select Raise(Abort, 'disk full'); End");
  EXPECT_ANY_THROW(DeleteProgressPeriod(ReadPeriodRow(PeriodNode("c1", 3))));
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(PeriodEditTest, RenamingWritesThePeriodItsRecordsAndItsLabourRowsTogether) {
  const TPeriodRow period = ReadPeriodRow(PeriodNode("c1", 3));
  // A labour row belongs to a period when its PID equals the period's SID; the rename has to find
  // it that way.
  Insert("ProgreRGFTC", {{"GUIDE", "c1"}, {"IsType", 1}, {"PID", period.SID}, {"Code", "第3期"}, {"IsDel", 0}});
  // Same contract and type but a different PID, so this row must keep its text.
  Insert("ProgreRGFTC", {{"GUIDE", "c1"}, {"IsType", 1}, {"PID", period.SID + 100}, {"Code", "别的期"}, {"IsDel", 0}});

  RenameProgressPeriod(period, {"三月进度", "2024-03-01", "2024-03-31"});
  const auto row = Rows("Select Name, StartDate, StopDate From ProgreTree Where GUIDA = :k", {{"k", period.GUIDA}});
  EXPECT_EQ(row[0].value(0).toString(), "三月进度");
  EXPECT_EQ(row[0].value(2).toString(), "2024-03-31");
  EXPECT_EQ(Scalar("Select QS From ProgreJDFYHZ Where Period = 3").toString(), "三月进度");
  EXPECT_EQ(Scalar("Select QS From ProgreJDFYHZ Where Period = 2").toString(), "第2期");
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And Code = '三月进度'"), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1 And Code = '别的期'"), 1);
  // The period's own name stays acceptable, another period's does not.
  EXPECT_EQ(CheckPeriodInput("c1", "三月进度", "2024-03-01", "2024-03-31", period.GUIDA), "");
  EXPECT_EQ(CheckPeriodInput("c1", "第2期", "2024-03-01", "2024-03-31", period.GUIDA), "存在相同的期数名称，请修改");

  // One failing write renames nothing.
  Exec("Create Trigger fail_labour Before Update Of Code On ProgreRGFTC Begin Select Raise(Abort, 'locked'); End");
  // The row is read again because the one held in period still has the name from before the first
  // rename. The labour row renamed above is what makes the trigger fire.
  EXPECT_ANY_THROW(RenameProgressPeriod(ReadPeriodRow(period.GUIDA), {"四月", "2024-04-01", "2024-04-30"}));
  EXPECT_EQ(Scalar("Select Name From ProgreTree Where GUIDA = :k", {{"k", period.GUIDA}}).toString(), "三月进度");
  EXPECT_EQ(Scalar("Select QS From ProgreJDFYHZ Where Period = 3").toString(), "三月进度");
  EXPECT_FALSE(ProjectTransactionActive());
}

}  // namespace
}  // namespace progress_test
