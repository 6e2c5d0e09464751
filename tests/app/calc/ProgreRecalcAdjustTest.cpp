// The labour and material price adjustments of a progress period with their fee rows.
#include "app/tools/uRadix.h"
#include "tests/app/calc/ProgreProject.h"

namespace {

using calc_test::ProgreProject;

// Runs the labour and material price adjustments on a small project in the database, then checks
// the rows they write, the fee totals built on them and the variables that other sheets read. A
// test inserts its input rows, calls the recalculation with the context of a sheet (kind 3 for
// labour, kind 4 for material) and compares the stored figures. Adjustment amounts must exist
// before the fee rows whose formulas name them, and fee totals then move on to the fee tree, the
// unit outputs and the payment sheet, kind 5.
class ProgreAdjust : public ProgreProject {
 protected:
  // The base SetUp comes first because the contract and its periods are inserted into the project
  // it prepares. Two periods are needed so that a labour detail of period 2 can name a bill of
  // period 1.
  void SetUp() override {
    ProgreProject::SetUp();
    table_ = AddContract();
    AddPeriod("c1", 1);
    AddPeriod("c1", 2);
  }
  QString table_;
};

// Labour details take the approved quantity and labour money of their bill item in the period
// they name; a detail without one keeps its own (rounded). Summaries sum their details.
TEST_F(ProgreAdjust, LabourDetailsFollowTheApprovedBillOfTheirPeriod) {
  // Item b1 exists in both periods with different figures, so the result tells which one was read:
  // quantity 4 means period 1, 9 would mean period 2.
  PeriodRow(table_, {{"GUIDB", "u1"}, {"GUIDC", "b1"}, {"ProID", 1}, {"SDL", 4}, {"SD_DERGFMoney", 80}}, 1);
  PeriodRow(table_, {{"GUIDB", "u1"}, {"GUIDC", "b1"}, {"ProID", 1}, {"SDL", 9}, {"SD_DERGFMoney", 180}}, 2);
  // The detail lies in period 2, but its MID of 1 names period 1, and that is where its quantity
  // must come from.
  PeriodRow("ProgreRGFTC", {{"GUIDB", "u1"}, {"GUIDC", "b1"}, {"MID", 1}, {"IsType", 1}, {"Parent", "s1"},
                            {"Code", "d1"}, {"HTGCL", 100}, {"DERGFHJ", 5000}, {"JQRGFXS", 100}, {"TZQRGFXS", 112}},
            2);
  // No bill row has GUIDC b9, so this detail falls back on its own quantity.
  PeriodRow("ProgreRGFTC", {{"GUIDB", "u1"}, {"GUIDC", "b9"}, {"MID", 1}, {"IsType", 1}, {"Parent", "s1"},
                            {"Code", "d2"}, {"JSGCL", 1.23456}, {"OriDERGF", 10.005}},
            2);
  PeriodRow("ProgreRGFTC", {{"GUIDB", "u1"}, {"IsType", 0}, {"DataID", "s1"}, {"Code", "s1"}, {"UpTCL", 1},
                            {"UpTCMoney", 7}},
            2);

  RecalcProgreRGFTC(Context("c1", 2, 3), Cond());

  auto at = [&](const char* code, const char* column) {
    return Number(QStringLiteral("Select %1 From ProgreRGFTC Where Code = :c").arg(column), {{"c", QString(code)}});
  };
  EXPECT_DOUBLE_EQ(at("d1", "JSGCL"), 4);
  // The contract figures give 5000 / 100 = 50 per unit, and 4 units make 200; the 80 stored on the
  // bill row does not survive.
  EXPECT_DOUBLE_EQ(at("d1", "OriDERGF"), 200);  // the labour rule prices the quantity taken over
  // The coefficient goes from 100 to 112, and 12 percent of 200 is 24.
  EXPECT_DOUBLE_EQ(at("d1", "JCHJ"), 24);
  EXPECT_DOUBLE_EQ(at("d2", "JSGCL"), 1.235);
  const double detailMoney = at("d1", "JCHJ") + at("d2", "JCHJ");
  // 4 + 1.235 from the two details; the cumulative quantity below adds the earlier 1 in UpTCL.
  EXPECT_DOUBLE_EQ(at("s1", "JSGCL"), 5.235);
  EXPECT_DOUBLE_EQ(at("s1", "JCHJ"), RoundByFormat3(detailMoney));
  EXPECT_DOUBLE_EQ(at("s1", "LJTCL"), 6.235);
  EXPECT_DOUBLE_EQ(at("s1", "LJTCMoney"), 7 + RoundByFormat3(detailMoney));
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("调差合价", UnitContext("u1", 3, "c1", 2), "SBMoney"), RoundByFormat3(detailMoney));
}

// The material group's fee total goes into its fee-tree row and up to the top row under
// "00000000", over live rows; that top row is what the payment sheet's material item gets.
TEST_F(ProgreAdjust, MaterialFeeTotalsReachTheTopOfTheMaterialFeeTree) {
  const QString sheet = Sheet("c1", 1, 4);
  Insert("ProgreChildTree", {{"GUIDA", "g1"}, {"GUIDC", sheet}, {"GUIDE", "c1"}, {"IsType", 5}, {"Period", 1},
                             {"IsDel", 0}});
  PeriodRow("ProgreHTNGLJHZ", {{"GUIDB", "u1"}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                               {"SDL", 10}});
  // The row carries no quantity: 10 comes from the summary row with the same code, name, GGXH and
  // unit. The rise is measured from 110, the higher of the two base prices: 110 plus 5 percent is
  // 115.5, and (120 - 115.5) * 10 = 45.
  PeriodRow("ProgreCLTC", {{"GUIDB", "g1"}, {"Code", "M1"}, {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                           {"GS", "按风险系数计算"}, {"HTDJ", 100}, {"JPrice", 110}, {"CGPrice", 120}, {"UpFXXS", 5},
                           {"DownFXXS", -5}});
  Insert("ProgreTCQFB", {{"GUIDB", "g1"}, {"GUIDF", "c1"}, {"Code", "A"}, {"Label", "合计"}, {"JSJC", "调差合价"},
                         {"Tax", 0}, {"IsDel", 0}});
  struct Node {
    const char* key;
    const char* dataID;
    const char* parent;
    int isDel;
    double money;
  } tree[] = {{"top", "00000001", "00000000", 0, 0},
              {"g1", "0000000100000001", "00000001", 0, 0},
              {"gone", "0000000100000002", "00000001", -1, 500}};
  // IsDel is passed for each node because PeriodRow adds its default of 0 only when the column is
  // absent.
  for (const Node& n : tree)
    PeriodRow("FYHZ", {{"GUIDA", n.key}, {"GUIDB", sheet}, {"GUIDC", sheet}, {"DataID", n.dataID},
                       {"Parent", n.parent}, {"IsType", 5}, {"IsDel", n.isDel}, {"SDMoney", n.money}});

  TSelfData context = Context("c1", 1, 4);
  context.Old_NavBarTreeGUIDA = "1";
  context.TreeGUIDA = "g1";
  // This call must precede the fee call, whose only row has the formula 调差合价 and so needs the
  // adjustment total.
  RecalcProgreCLTC(context, Cond());
  RecalcProgreCLTCFees(context, Cond());

  EXPECT_DOUBLE_EQ(Number("Select JSSL From ProgreCLTC"), 10);
  const double adjustment = Number("Select JCHJ From ProgreCLTC");
  EXPECT_DOUBLE_EQ(adjustment, 45);
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreTCQFB"), 45);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'g1'"), 45);
  // Counting the deleted sibling would give 545 here.
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'top'"), 45);
  TSelfData payment = Context("c1", 1, 5);
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("材料费调差合价", payment, "SBMoney"), 45);
}

// Each unit's labour fee total becomes its output of the period; the sheet's total the variable.
TEST_F(ProgreAdjust, LabourFeeTotalsReachEveryUnitsOutput) {
  const QString sheet = Sheet("c1", 1, 3);
  struct Unit {
    const char* key;
    const char* formula;
  } units[] = {{"u1", "100"}, {"u2", "40"}};
  // The sheet context names no unit; the units to process arrive in this dictionary, keyed by unit
  // and holding a context for each.
  TProgreUnits dictionary;
  for (const Unit& u : units) {
    Insert("ProgreTCQFB", {{"GUIDB", u.key}, {"GUIDF", "c1"}, {"Code", "A"}, {"Label", "合计"}, {"JSJC", u.formula},
                           {"Tax", 0}, {"IsDel", 0}});
    PeriodRow("FYHZ", {{"GUIDA", u.key}, {"GUIDB", sheet}, {"DataID", u.key}, {"Parent", "0"}, {"IsType", 2}});
    Insert("ProgreFYHZToDWGC", {{"GUIDA", u.key}, {"IsType", 2}, {"BQCZ", 0}});
    dictionary.insert(u.key, UnitContext(u.key, 3));
  }
  RecalcProgreRGFTCFees(Context("c1", 1, 3), dictionary, Cond());
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'u1'"), 100);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'u2'"), 40);
  // 100 + 40 over both units, read in the context of the payment sheet.
  EXPECT_DOUBLE_EQ(vars_->GetVarValue("人工费调差合价", Context("c1", 1, 5), "SBMoney"), 140);
}

}  // namespace
