// Accepting a reviewed import: a package's rows replace the owner's bill, a pricing project's
// staged rows go live, and a failure anywhere leaves the previous bill.
#include "tests/app/contract/CJZTestUtil.h"

#include "app/contract/uCJZBillSave.h"
#include "app/shell/uBaseForm.h"

using namespace cjztest;

namespace {

// Fixture on top of CJZReaderTest, whose reader_ and data_ supply the rows to save. The tables
// start with bills of three different owners, so a test can tell a replaced bill from one that had
// to be left alone.
class CJZBillSaveTest : public CJZReaderTest {
 protected:
  void SetUp() override {
    CJZReaderTest::SetUp();
    Exec("INSERT INTO ContractHT (GUIDA, Name, TaiType) VALUES ('{HT-1}', '土建合同', 1)");
    // The bill of the contract before, another contract's and a fee row's.
    for (const QString& table : {QStringLiteral("CJZTree"), QStringLiteral("CJZDWFBFX"), QStringLiteral("CJZDWQTXM_QZSP"),
                                 QStringLiteral("CJZBJZB")}) {
      // The keys old-1, old-2 and old-3 sort in this order, and Names relies on it: the full list
      // is contract, other contract, fee row, and a missing name tells whose row went.
      Exec(QStringLiteral("INSERT INTO %1 (GUIDA, GUIDD, GUIDC, Name, IsDel) VALUES "
                          "('old-1', '{HT-1}', '', '旧清单', 0), ('old-2', '{HT-2}', '', '别的合同', 0), "
                          "('old-3', '', '{FY-1}', '费用清单', 0)")
               .arg(table));
    }
    // The count of 99 is a marker: a successful package save must remove it, a failed save must
    // keep it.
    Exec("INSERT INTO modCount (GUIDA, GUIDE, ModType, ModCount, TableName) VALUES ('m', '{HT-1}', 0, 99, 'CJZDWFBFX')");
  }
  int Count(const QString& table, const QString& where) {
    return Scalar(QStringLiteral("Select Count(*) From %1 Where %2").arg(table, where)).toInt();
  }
  QStringList Names(const QString& table) {
    QStringList names;
    db::Query q(&dmData().ConJS);
    // The % after old- is followed by a quote and not by a digit, so arg leaves it for Like and
    // fills just %1.
    q.SetSQL(QStringLiteral("Select Name From %1 Where GUIDA Like 'old-%' Order By GUIDA").arg(table));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) names << q.Fields(0).AsString();
    return names;
  }
  // The owner carries both keys whatever its kind, so ownerKind alone decides whether the contract
  // (1) or the fee row (2) is replaced. The sourceKind is 1 for a package that was read and 2 for
  // staged rows.
  bool Save(int sourceKind, int ownerKind = 1) {
    return SaveImportedBill(form_, data_, TCJZOwner{ownerKind, QStringLiteral("{HT-1}"), QStringLiteral("{FY-1}")}, sourceKind,
                            reader_.ModCount());
  }

  TfmBaseForm form_;
};

}  // namespace

TEST_F(CJZBillSaveTest, APackageReplacesOnlyTheContractsOwnBill) {
  WriteSamplePackage(Pkg(), 2, 3, 2, 5);
  ASSERT_TRUE(Read());
  const int treeRows = data_.qryTree.RecordCount();
  const int billRows = Rows(data_.qryDWFBFX, "GUIDA").size();
  ASSERT_TRUE(Save(1));

  EXPECT_EQ(Count("CJZTree", "GUIDD='{HT-1}' And IsDel=0 And GUIDC=''"), treeRows);
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD='{HT-1}' And IsDel=0"), billRows);
  // Each unit gives one row of its own and six per item: the item, its quota and four resource
  // lines. Two units of three items make 2 * 19 = 38.
  EXPECT_EQ(billRows, 2 * (1 + 3 * 6));
  // Visas and claims of both datasets land in their one table, each with its kind.
  EXPECT_EQ(Count("CJZDWQTXM_QZSP", "GUIDD='{HT-1}' And ProID=1"), 2);
  // The sample has one claim and one visa in each unit document, so two units give two rows of
  // either kind.
  EXPECT_EQ(Count("CJZDWQTXM_QZSP", "GUIDD='{HT-1}' And ProID=2"), 2);
  // The contract's former rows are gone from every table, its bid summary too, which the package
  // does not write; the other bills stay.
  for (const QString& table : {QStringLiteral("CJZTree"), QStringLiteral("CJZDWFBFX"), QStringLiteral("CJZDWQTXM_QZSP"),
                               QStringLiteral("CJZBJZB")})
    EXPECT_EQ(Names(table), QStringList({"别的合同", "费用清单"})) << table.toStdString();
  // Names looks at the old- keys alone; this count also rules out a new row for the contract under
  // another key.
  EXPECT_EQ(Count("CJZBJZB", "GUIDD='{HT-1}'"), 0);
  // Counters of the read replace the contract's; module roots are made.
  EXPECT_EQ(Count("modCount", "GUIDE='{HT-1}' And ModCount=99"), 0);
  EXPECT_EQ(Scalar("Select Sum(ModCount) From modCount Where GUIDE='{HT-1}' And ModType=0 And TableName='CJZDWFBFX'").toInt(),
            billRows);
  // The counter with an empty table name covers bill and measures together: 38 bill rows, plus two
  // units times two kinds of measures times three rows (one and the two measures), 38 + 12 = 50.
  EXPECT_EQ(Scalar("Select ModCount From modCount Where GUIDE='{HT-1}' And ModType=0 And TableName=''").toInt(),
            billRows + 2 * 2 * (1 + 2));
  EXPECT_EQ(Count("MeterageTree", "GUIDE='{HT-1}' And ProType=1"), 1);
  EXPECT_EQ(Count("ProgreTree", "GUIDE='{HT-1}' And ProType=-1"), 1);
  EXPECT_EQ(Count("FinishWork_Tree", "GUIDE='{HT-1}' And IsType=0"), 1);
  // Read values arrive as they were read.
  EXPECT_EQ(Scalar("Select ZHHJ From CJZDWFBFX Where GUIDD='{HT-1}' And Code='010100001'").toDouble(), 137.5);
  // Saved rows must have distinct keys, also across the two units, whose items carry the same
  // codes.
  EXPECT_EQ(Scalar("Select Count(Distinct GUIDA) From CJZDWFBFX Where GUIDD='{HT-1}'").toInt(), billRows);
}

TEST_F(CJZBillSaveTest, SavingTheSameReadAgainKeepsTheBill) {
  WriteSamplePackage(Pkg(), 1, 2, 1, 3);
  ASSERT_TRUE(Read());
  ASSERT_TRUE(Save(1));
  const int rows = Count("CJZDWFBFX", "GUIDD='{HT-1}'");
  // Nothing is read in between, so the second save has to replace the rows that the first one
  // wrote from the same datasets.
  ASSERT_TRUE(Save(1));
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD='{HT-1}'"), rows);
  // One project, one single project and one unit make three tree rows.
  EXPECT_EQ(Count("CJZTree", "GUIDD='{HT-1}'"), 3);
  EXPECT_EQ(Count("MeterageTree", "GUIDE='{HT-1}'"), 1);
}

TEST_F(CJZBillSaveTest, AFailureHalfwayLeavesThePreviousBill) {
  // The sample writes the refused row among the other fees of each unit. In SQLite, RAISE(ABORT)
  // undoes the failing statement but leaves the transaction open, so the earlier deletes and
  // inserts come back only if the save rolls back itself.
  Exec("CREATE TRIGGER RefuseOtherFee BEFORE INSERT ON CJZDWQTXM_QT WHEN NEW.Name = '其他费一' "
       "BEGIN SELECT RAISE(ABORT, '拒绝'); END");
  WriteSamplePackage(Pkg(), 2, 3, 2, 5);
  ASSERT_TRUE(Read());
  EXPECT_FALSE(Save(1));
  for (const QString& table : {QStringLiteral("CJZTree"), QStringLiteral("CJZDWFBFX"), QStringLiteral("CJZDWQTXM_QZSP"),
                               QStringLiteral("CJZBJZB")})
    EXPECT_EQ(Names(table), QStringList({"旧清单", "别的合同", "费用清单"})) << table.toStdString();
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD='{HT-1}'"), 1);
  EXPECT_EQ(Count("CJZDWQTXM_QT", "1=1"), 0);
  EXPECT_EQ(Count("modCount", "GUIDE='{HT-1}'"), 1);
  EXPECT_EQ(Count("MeterageTree", "GUIDE='{HT-1}'"), 0);
  // A transaction left open here would swallow the writes that follow.
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(CJZBillSaveTest, AFeeRowBillReplacesOnlyTheRowsOfItsFeeRow) {
  WriteSamplePackage(Pkg(), 1, 2, 1, 3);
  ASSERT_TRUE(Read(2));
  ASSERT_TRUE(Save(1, 2));
  // The contract's old-1 stays although the owner passed to the save also holds the contract's
  // key.
  EXPECT_EQ(Names(QStringLiteral("CJZDWFBFX")), QStringList({"旧清单", "别的合同"}));
  // One unit of two items gives 1 + 2 * 6 = 13 rows, stored with an empty contract key.
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDC='{FY-1}' And GUIDD=''"), 1 + 2 * 6);
  // A fee row has no module roots.
  EXPECT_EQ(Count("MeterageTree", "GUIDE='{HT-1}'"), 0);
}

TEST_F(CJZBillSaveTest, StagedRowsOfAPricingProjectGoLiveAndOthersStagedGo) {
  // IsDel 2 marks a staged row, 0 a live one. The second row is staged for another contract.
  Exec("INSERT INTO CJZDWFBFX (GUIDA, GUIDD, Name, IsDel) VALUES ('new-1', '{HT-1}', '新清单', 2), "
       "('new-2', '{HT-2}', '他人暂存', 2)");
  ASSERT_TRUE(LoadCJZTables(data_, true, TCJZBillFilter{TCJZOwner{1, QStringLiteral("{HT-1}"), QString()}, 2}));
  EXPECT_EQ(Rows(data_.qryDWFBFX, "Name"), QStringList({"新清单"}));
  ASSERT_TRUE(Save(2));
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDD='{HT-1}' And IsDel=0"), 1);
  // The staged row keeps its key when it goes live; it is not copied under a new one.
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDA='new-1' And IsDel=0"), 1);
  // Staged rows of other contracts are dropped by this save, while their live rows, such as old-2,
  // stay.
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDA='new-2'"), 0);
  EXPECT_EQ(Count("CJZDWFBFX", "GUIDA='old-2' And IsDel=0"), 1);
  EXPECT_EQ(Count("ProgreTree", "GUIDE='{HT-1}'"), 1);
}

TEST_F(CJZBillSaveTest, ASavedBillOpensForItsOwnerWithTheNotesApart) {
  WriteSamplePackage(Pkg(), 1, 2, 1, 3);
  ASSERT_TRUE(Read());
  ASSERT_TRUE(Save(1));
  TCJZBillData view;
  ASSERT_TRUE(LoadCJZTables(view, true, TCJZBillFilter{TCJZOwner{1, QStringLiteral("{HT-1}"), QString()}, 0}));
  EXPECT_EQ(view.qryTree.RecordCount(), 3);
  EXPECT_EQ(view.Notes, QStringLiteral("按施工图编制"));
  // Both kinds share one table once saved, so loading has to split them into two datasets again.
  EXPECT_EQ(Rows(view.qryDWQTXM_QZ, "Name"), QStringList({"签证"}));
  EXPECT_EQ(Rows(view.qryDWQTXM_SP, "Name"), QStringList({"索赔"}));
  // A view by the owner key, bound: a key with a quote finds nothing and breaks nothing.
  TCJZBillData other;
  // Pasted into the SQL text, this key would end the string early and make the condition true for
  // the bill just saved, so the tree would not come back empty.
  ASSERT_TRUE(LoadCJZTables(other, true, TCJZBillFilter{TCJZOwner{1, QStringLiteral("x' Or '1'='1"), QString()}, 0}));
  EXPECT_EQ(other.qryTree.RecordCount(), 0);
}
