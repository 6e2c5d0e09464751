// The first-time fills: what each copies from the bill, carries from the previous period and works
// out for the rows it inserts, that each runs once, and that a closed period is never filled.
#include "app/progress/uProgreFills.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {
namespace {

using namespace progress;

// Sets up a contract with its bill; the tests add the periods. NewPeriod already runs the fills
// for items, measures, labour, materials and fees, while the other items and the tree money are
// filled by direct calls.
class FillsTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
  }
  static QString Items() { return QuotedItemTable("c1"); }
};

TEST_F(FillsTest, ItemsMeasuresAndLabourCopyTheBillUnderTheUnitNodes) {
  const TAddedPeriod p = NewPeriod("c1", "第1期");
  const QString u1 = UnitNode("c1", 1, "c1U1");
  ASSERT_FALSE(u1.isEmpty());
  // Items start at the divisions; materials carry their model in the name, trimmed.
  const auto items = Rows(QString("Select GUIDA, GUIDB, GUIDD, Name, ProID, IsType, ColorID, IsExpanded, YSHTGCL, "
                                  "YSHTHJ, SYL, SYMoney, SYBL, IsStatus From %1 Where GUIDE = 'c1' And GUIDC Like 'c1U1%' "
                                  "Order By SID")
                              .arg(Items()));
  // In SID order the division comes first, then the two items, then the materials. The index
  // checks below depend on that order.
  ASSERT_EQ(items.size(), 5u) << "division, two items, two materials";
  EXPECT_EQ(items[0].value(0).toString(), "c1U1d1");
  EXPECT_EQ(items[0].value(1).toString(), u1);
  EXPECT_EQ(items[0].value(7).toInt(), 1) << "divisions expanded";
  EXPECT_EQ(items[1].value(7).toInt(), 0);
  EXPECT_EQ(items[3].value(3).toString(), "钢筋 HRB400");
  EXPECT_EQ(items[4].value(3).toString(), "水泥");
  // A material names its item by the bill key, without the period number.
  EXPECT_EQ(items[3].value(2).toString(), "c1U1i1");
  // ProID, IsType and ColorID are all 3 on a material row.
  for (int column : {4, 5, 6}) EXPECT_EQ(items[3].value(column).toInt(), 3);
  // Nothing is paid before the first period, so the whole contract remains: quantity 100, amount
  // 2000, ratio 100 percent.
  EXPECT_DOUBLE_EQ(items[1].value(10).toDouble(), 100) << "remaining = contract quantity in the first period";
  EXPECT_DOUBLE_EQ(items[1].value(11).toDouble(), 2000);
  EXPECT_DOUBLE_EQ(items[1].value(12).toDouble(), 100);
  // Rows of the regular fill have status 0. Rows of a unit work filled later get 1, as the
  // late-fill test checks.
  EXPECT_EQ(items[1].value(13).toInt(), 0);

  // Measures of both kinds, the root rows included; total-price rows keep their rate flag.
  const auto measures = Rows("Select GUIDC, IsType, ProID, ColorID, AFLJQ, SYMoney From ProgreHTNCSXM "
                             "Where GUIDE = 'c1' And GUIDB = :u Order By SID",
                             {{"u", u1}});
  // Four rows in SID order, starting with the root row of the first kind.
  ASSERT_EQ(measures.size(), 4u);
  EXPECT_EQ(measures[0].value(0).toString(), "c1U1zr");
  EXPECT_EQ(measures[0].value(3).toInt(), 0);
  EXPECT_TRUE(measures[1].value(3).isNull()) << "item rows take their colour when shown";
  EXPECT_EQ(measures[1].value(4).toInt(), 1);
  EXPECT_DOUBLE_EQ(measures[1].value(5).toDouble(), 800);
  EXPECT_EQ(measures[3].value(1).toInt(), 1);

  // Labour rows: one per bill item, keyed with "R".
  const auto labour = Rows("Select GUIDA, IsType, ColorID, IsExpanded, HTGCL, HTGCL_Label, DERGFHJ_Label, JSGCL "
                           "From ProgreRGFTC Where GUIDB = :u Order By SID",
                           {{"u", u1}});
  ASSERT_EQ(labour.size(), 2u);
  // The bill item c1U1i1, then "R", then period 1.
  EXPECT_EQ(labour[0].value(0).toString(), "c1U1i1R1");
  EXPECT_DOUBLE_EQ(labour[0].value(5).toDouble(), 100);
  EXPECT_DOUBLE_EQ(labour[0].value(6).toDouble(), 500);
  Q_UNUSED(p);
}

TEST_F(FillsTest, MaterialsSumEveryEarlierPeriodAndWorkOutTheirRemainder) {
  NewPeriod("c1", "第1期");
  // The approved figures have to be in place before the second period is made, because the fill
  // sums them at that moment.
  Exec("Update ProgreHTNGLJHZ Set SDL = 1.5, SDHJ = 6000 Where GUIDC = 'c1U1g1'");
  Exec("Update ProgreHTNGLJHZ Set SDL = 2, SDHJ = 160 Where GUIDC = 'c1U1g2'");
  NewPeriod("c1", "第2期");
  const auto rows = Rows("Select GUIDC, UpLJL, LJL, UpLJMoney, LJBL, SYL, SYBL, SYMoney, YSHTHJ, YSHTDJ, Price, Unit, "
                         "IsJGCL From ProgreHTNGLJHZ Where Period = 2 And GUIDC Like 'c1U1%' Order By GUIDC");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0].value(1).toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(rows[0].value(3).toDouble(), 6000);
  // The contract quantity is 4, so 1.5 is 37.5 percent, and 2.5 or 62.5 percent remains.
  EXPECT_DOUBLE_EQ(rows[0].value(4).toDouble(), 37.5);
  EXPECT_DOUBLE_EQ(rows[0].value(5).toDouble(), 2.5);
  EXPECT_DOUBLE_EQ(rows[0].value(6).toDouble(), 62.5);
  // The remaining amount is the remaining quantity at the contract price, 2.5 * 4000.5 = 10001.25.
  // It is not the contract amount less the paid amount, which would be 16002 - 6000 = 10002.
  EXPECT_DOUBLE_EQ(rows[0].value(7).toDouble(), 10001.25);
  EXPECT_DOUBLE_EQ(rows[0].value(8).toDouble(), 16002);
  EXPECT_EQ(rows[0].value(11).toString(), "t");
  EXPECT_EQ(rows[0].value(12).toInt(), 1);
  // No contract quantity: no ratios, the remainder below zero.
  EXPECT_DOUBLE_EQ(rows[1].value(4).toDouble(), 0);
  // 0 - 2 = -2: the remainder is not cut off at zero. The ratios stay 0, as there is no quantity
  // to divide by.
  EXPECT_DOUBLE_EQ(rows[1].value(5).toDouble(), -2);
  EXPECT_DOUBLE_EQ(rows[1].value(6).toDouble(), 0);
}

TEST_F(FillsTest, FeeLinesOfTheStatutoryFeesByTheirCodeTakenLiterally) {
  NewPeriod("c1", "第1期");
  const QString u1 = UnitNode("c1", 1, "c1U1");
  const auto fees = Rows("Select Code, Name, OrderA, SID, GUIDF, Label, YSMoney From ProgreHTNFYHZ Where GUIDB = :u "
                         "Order By OrderA, Code",
                         {{"u", u1}});
  QStringList codes;
  for (const auto& f : fees) codes << f.value(0).toString();
  // F5.1 goes under "规费" F5; F5 itself is no line of it, and "F_" matches no "FA1".
  EXPECT_EQ(codes, QStringList({"F1", "F5", "F5.1", "F_", "F9"}));
  // A fee row has its own SID in OrderA, and the line below it repeats that number. Ordering by
  // OrderA and then Code thus puts F5.1 right after F5.
  const int feeRowSID = fees[1].value(3).toInt();
  EXPECT_EQ(fees[1].value(2).toInt(), feeRowSID);
  EXPECT_EQ(fees[2].value(2).toInt(), feeRowSID) << "the line sorts next to its fee row";
  EXPECT_EQ(fees[2].value(1).toString(), "社会保险费");
  EXPECT_EQ(fees[0].value(4).toString(), "c1U1");
  EXPECT_EQ(fees[4].value(5).toString(), "1001");
}

TEST_F(FillsTest, FillsRunOnceAndALateUnitWorkIsFilledAlone) {
  // A third unit work whose bill rows arrive after the period was filled.
  Insert("CJZTree", {{"GUIDA", "c1U3"}, {"GUIDB", "c1S"}, {"GUIDD", "c1"}, {"Name", "单位工程3"}, {"Leve", 3},
                     {"DataID", "000000000000000100000003"}, {"Parent", "000000000000000100000001"}});
  // The third unit work is in the tree by now but has no bill rows, so this fill makes nothing for
  // it.
  const TAddedPeriod p = NewPeriod("c1", "第1期");
  // Marks the existing rows: a fill that rewrote one would lower the number of rows with 5.
  Exec(QString("Update %1 Set SDL = 5, LJL = 5 Where Period = 1").arg(Items()));
  const int items = Count(QString("Select Count(*) From %1").arg(Items()));
  const int measures = Count("Select Count(*) From ProgreHTNCSXM");
  // Both modes are run again over a filled period, and neither may add a row.
  for (int mode : {kFillPeriod, kFillNode}) {
    FillPeriodSheets("c1", 1);
    FillItemSheet("c1", UnitNode("c1", 1, "c1U1"), "c1U1", 1, mode);
    FillMeasureSheet("c1", UnitNode("c1", 1, "c1U1"), "c1U1", 1, mode);
  }
  EXPECT_EQ(Count(QString("Select Count(*) From %1").arg(Items())), items);
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNCSXM"), measures);
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where SDL = 5").arg(Items())), items) << "nothing overwritten";

  // The bill rows of the third unit work arrive here, after the period has been filled.
  AddUnitWork("c1", "c1U3", 3);
  const QString u3 = UnitNode("c1", 1, "c1U3");
  // The period already has items from the other unit works, so in this mode it counts as filled.
  FillItemSheet("c1", u3, "c1U3", 1, kFillPeriod);
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDB = :u").arg(Items()), {{"u", u3}}), 0)
      << "mode 1 fills whole periods only";
  // This mode looks at the one node, which is still empty, and fills it.
  FillItemSheet("c1", u3, "c1U3", 1, kFillNode);
  FillMeasureSheet("c1", u3, "c1U3", 1, kFillNode);
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDB = :u And IsStatus = 1").arg(Items()), {{"u", u3}}), 5);
  // Status 1 is found on the late unit work's rows and not on those filled with the period.
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDB <> :u And IsStatus = 1").arg(Items()), {{"u", u3}}), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNCSXM Where GUIDB = :u And IsStatus = 1", {{"u", u3}}), 4);
  EXPECT_EQ(Count("Select ColorID From ProgreHTNCSXM Where GUIDB = :u And ProID = -1 Limit 1", {{"u", u3}}), 0);
  EXPECT_DOUBLE_EQ(Number(QString("Select SYL From %1 Where GUIDC = 'c1U3i1'").arg(Items())), 100);
  Q_UNUSED(p);
}

TEST_F(FillsTest, ADerivedKeyAlreadyTakenFailsTheFillAndOverwritesNothing) {
  Insert("CJZTree", {{"GUIDA", "c1U3"}, {"GUIDB", "c1S"}, {"GUIDD", "c1"}, {"Name", "单位工程3"}, {"Leve", 3},
                     {"DataID", "000000000000000100000003"}, {"Parent", "000000000000000100000001"}});
  NewPeriod("c1", "第1期");
  // Added after the period, so its items are still to be filled when the key is taken.
  AddUnitWork("c1", "c1U3", 3);
  // Bill key + period without separator: another row already holds the key the first new item takes.
  Exec(QString("Insert Into %1 (GUIDA, GUIDB, GUIDC, GUIDE, Period, Name, IsDel) "
               "Values ('c1U3i11', 'other', 'other', 'c1', 1, '别的行', 0)")
           .arg(Items()));
  // Taken after the foreign row is in, so the count covers it. The item c1U3i1 in period 1 also
  // gives the key c1U3i11.
  const int before = Count(QString("Select Count(*) From %1").arg(Items()));
  const QString u3 = UnitNode("c1", 1, "c1U3");
  EXPECT_ANY_THROW(FillItemSheet("c1", u3, "c1U3", 1, kFillNode));
  EXPECT_EQ(Count(QString("Select Count(*) From %1").arg(Items())), before) << "the fill rolled back whole";
  // Name and bill key are read as one text, so a change to either would show.
  EXPECT_EQ(Scalar(QString("Select Name || GUIDC From %1 Where GUIDA = 'c1U3i11'").arg(Items())).toString(), "别的行other");
  // The failed fill must not leave its transaction open, or later writes would fall into it.
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(FillsTest, AClosedPeriodIsNeverFilled) {
  NewPeriod("c1", "第1期");
  NewPeriod("c1", "第2期");
  const QString u1 = UnitNode("c1", 1, "c1U1");
  // The rows are deleted first because a fill also skips a sheet that has rows; now the closed
  // period is the reason left for skipping.
  Exec(QString("Delete From %1 Where Period = 1").arg(Items()));
  Exec("Delete From ProgreHTNQTXM");
  FillItemSheet("c1", u1, "c1U1", 1, kFillNode);
  FillPeriodSheets("c1", 1);
  // Called with arguments that do fill an open period, as the other-item test shows.
  FillOtherItemSheet(PeriodNode("c1", 1), u1, 1, "c1U1");
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where Period = 1").arg(Items())), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNQTXM"), 0);
}

TEST_F(FillsTest, OtherItemsMakeHeadersOnlyForCategoriesWithRows) {
  NewPeriod("c1", "第1期");
  const QString u1 = UnitNode("c1", 1, "c1U1");
  FillOtherItemSheet(PeriodNode("c1", 1), u1, 1, "c1U1");
  FillOtherItemSheet(PeriodNode("c1", 1), u1, 1, "c1U1");  // once only
  const auto rows = Rows("Select GUIDA, GUIDC, GUIDD, Name, IsType, ProID, ColorID, DataID, Parent, SonCount, YSHTDJ, "
                         "YSHTHJ, SYL, SYMoney From ProgreHTNQTXM Where GUIDB = :u Order By SID",
                         {{"u", u1}});
  QStringList names;
  for (const auto& r : rows) names << r.value(3).toString();
  // Three headers, 暂列金额, 计日工 and 其他, are each followed by their rows. The first header has the
  // same name as the row under it.
  EXPECT_EQ(names, QStringList({"暂列金额", "暂列金额", "计日工", "普工", "人工", "技工", "其他", "其他费用", "其他费用子项"}));
  // Looks first for a row whose ProID is not 0, which passes over headers and groups, and then
  // takes any row of that name. An unknown name gives an empty list, whose value() is an invalid
  // QVariant, so the checks fail without a crash.
  const auto at = [&](const QString& name) {
    for (const auto& r : rows)
      if (r.value(3).toString() == name && r.value(5).toInt() != 0) return r;
    for (const auto& r : rows)
      if (r.value(3).toString() == name) return r;
    return QVariantList();
  };
  // The day-work header is taken by its position, third in the order checked above.
  const QVariantList dayWork = rows[2], labour = at("人工"), skilled = at("技工"), plain = at("普工");
  EXPECT_EQ(dayWork.value(4).toInt(), 3);
  EXPECT_EQ(dayWork.value(0).toString(), dayWork.value(1).toString()) << "a header is its own bill key";
  // Parent holds the DataID of the row above in the tree. 普工 comes before 人工 and so hangs directly
  // on the header, while 技工 comes after it and goes one level deeper.
  EXPECT_EQ(plain.value(8).toString(), dayWork.value(7).toString());
  EXPECT_EQ(labour.value(5).toInt(), 0) << "人工 groups the rows after it";
  EXPECT_EQ(labour.value(8).toString(), dayWork.value(7).toString());
  EXPECT_EQ(skilled.value(8).toString(), labour.value(7).toString());
  // Rows under the day-work header have type 31, the header itself has 3.
  EXPECT_EQ(skilled.value(4).toInt(), 31);
  EXPECT_DOUBLE_EQ(skilled.value(10).toDouble(), 300) << "the amount stands in for a missing price";
  EXPECT_DOUBLE_EQ(skilled.value(12).toDouble(), 2);
  EXPECT_EQ(plain.value(2).toString(), dayWork.value(0).toString()) << "no bill parent: the header";
  // "其他": the child of a row of this node goes under it, which becomes a group.
  const QVariantList other = at("其他费用"), child = at("其他费用子项");
  EXPECT_EQ(other.value(5).toInt(), 0);
  // The child raises the count of the row that became its group.
  EXPECT_EQ(other.value(9).toInt(), 1);
  EXPECT_EQ(child.value(8).toString(), other.value(7).toString());
  EXPECT_EQ(child.value(2).toString(), "c1U1t1");
  // Headers and groups start as the sums of their rows, as the recalculation and an edit below them
  // sum them (a row made a group sums its children in place of its own amount).
  EXPECT_DOUBLE_EQ(rows[0].value(13).toDouble(), 500);
  // The header sums its direct children: 人工 with 300 from 技工 below it, and 普工 with the other 100.
  EXPECT_DOUBLE_EQ(dayWork.value(13).toDouble(), 400);
  EXPECT_DOUBLE_EQ(labour.value(13).toDouble(), 300);
  EXPECT_DOUBLE_EQ(rows[6].value(13).toDouble(), 50);
  EXPECT_DOUBLE_EQ(other.value(13).toDouble(), 50);
  // Every key is unique, and the counter row holds the last top-level number.
  QSet<QString> keys;
  for (const auto& r : rows) keys.insert(r.value(7).toString());
  EXPECT_EQ(keys.size(), int(rows.size()));
  // Three top-level headers were numbered, and the second run of the fill did not move the counter
  // on.
  EXPECT_EQ(Count("Select SonCount From ProgreHTNQTXM Where IsDel = -7"), 3);
}

TEST_F(FillsTest, TreeMoneyComesFromTheBillThenFromThePreviousPeriod) {
  NewPeriod("c1", "第1期");
  db::Query tree(&dmData().ConJS);
  tree.SetSQL("Select * From ProgreChildTree Where GUIDB = :p And IsDel >= 0 Order By SID");
  tree.SetParam("p", PeriodNode("c1", 1));
  tree.Open();
  // The cursor is put on the last row, so a fill that walks the tree without returning to its
  // place would show.
  tree.Last();
  const TPageNode page{PageNode("c1", 1, 1), 2, 1};
  FillTreeSummary(tree, 1, page, "c1", 1);
  EXPECT_EQ(tree.RecNo(), 4) << "the tree keeps its row";
  const auto money = Rows("Select GUIDC, HTMoney, SYMoney, LJMoney From FYHZ Where GUIDB = :g Order By SID",
                          {{"g", page.GUIDA}});
  ASSERT_EQ(money.size(), 4u);
  // The rows come in tree order: the project with 5000, the single project with 4000, then the
  // unit works with 3801 and 3802.
  EXPECT_DOUBLE_EQ(money[0].value(1).toDouble(), 5000);
  EXPECT_DOUBLE_EQ(money[1].value(1).toDouble(), 4000);
  // In the first period the whole contract amount of the unit work remains.
  EXPECT_DOUBLE_EQ(money[2].value(2).toDouble(), 3801);
  EXPECT_DOUBLE_EQ(money[3].value(1).toDouble(), 3802);
  FillTreeSummary(tree, 1, page, "c1", 1);
  EXPECT_EQ(Count("Select Count(*) From FYHZ"), 4) << "once per page node";
  // Kind 1 only for the in-contract node.
  FillTreeSummary(tree, 1, {PageNode("c1", 1, 3), 1, 3}, "c1", 1);
  // The page node here is the labour page, so kind 1 adds nothing to the four rows.
  EXPECT_EQ(Count("Select Count(*) From FYHZ"), 4);

  // Set before the second period is made. The figures add up to the contract amount, 100 + 3701 =
  // 3801.
  Exec("Update FYHZ Set LJMoney = 100, SYMoney = 3701 Where GUIDC = 'c1U1'");
  NewPeriod("c1", "第2期");
  // The new period node takes effect when the query is closed and opened again.
  tree.SetParam("p", PeriodNode("c1", 2));
  tree.Close();
  tree.Open();
  FillTreeSummary(tree, 1, {PageNode("c1", 2, 1), 2, 1}, "c1", 2);
  // Both figures are those of period 1, so the second period carries them on and does not start
  // from the bill again.
  EXPECT_DOUBLE_EQ(Number("Select LJMoney From FYHZ Where Period = 2 And GUIDC = 'c1U1'"), 100);
  EXPECT_DOUBLE_EQ(Number("Select SYMoney From FYHZ Where Period = 2 And GUIDC = 'c1U1'"), 3701);
  // Period 1 is closed now: its labour tree gets no money rows.
  tree.SetParam("p", PeriodNode("c1", 1));
  tree.Close();
  tree.Open();
  FillTreeSummary(tree, 2, {PageNode("c1", 1, 3), 2, 3}, "c1", 1);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 2"), 0);
}

}  // namespace
}  // namespace progress_test
