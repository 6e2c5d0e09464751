// The in-contract fee summary of a unit work: its rows computed from the sheet totals and carried
// into the period's fee tree, the contract-level output and the period fee summary; its code
// rename, insert and delete; and the resource summary re-summed from the resource rows.
#include "app/progress/uProgreFeeSummary.h"
#include "app/tools/uTypedNumber.h"
#include "tests/app/progress/ProgreUnitSheets.h"

namespace progress_test {
namespace {

class InContractFeesTest : public UnitSheetsTest {
 protected:
  void SetUp() override {
    UnitSheetsTest::SetUp();
    // A fee of the items' total and the total fee of the unit work.
    Change({"Update ProgreHTNFYHZ Set JSGS = '分部分项清单合计', FL = 100 Where Code = 'F1'",
            "Update ProgreHTNFYHZ Set JSGS = 'F1+F5', FL = 100 Where Code = 'F9'",
            "Update ProgreHTNFYHZ Set JSGS = 'F1*费率', FL = 10 Where Code = 'F5'",
            "Update ProgreHTNFYHZ Set JSGS = '', FL = 0 Where Code = 'F_'"});
  }
  db::Query& Fees() { return *S().qryHTNFYHZ; }
  double Fee(const char* code, const char* field) {
    const int row = Fees().FindRow("Code", code);
    EXPECT_GE(row, 0) << code;
    return row < 0 ? 0 : Fees().RowValue(row, Fees().FieldIndex(field)).toDouble();
  }
  QString Formula(const char* code) {
    return Fees().RowValue(Fees().FindRow("Code", code), Fees().FieldIndex("JSGS")).toString();
  }
};

TEST_F(InContractFeesTest, TheFeeTotalReachesTheFeeTreeTheContractOutputAndThePeriodSummary) {
  Type(*S().qryHTNFBFX, "c1U1i1", "SBL", "50");
  C().ReSumInContractFees();
  EXPECT_DOUBLE_EQ(Fee("F1", "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(Fee("F9", "SBMoney"), 1100);
  EXPECT_EQ(S().SelfData.HTNFYHZ.SaveState, 1);
  const QString page = PageNode("c1", 2, 1);
  const QString unit = UnitNode("c1", 2, "c1U1");
  const auto fyhz = [&](const QString& node) {
    return Number("Select SBMoney From FYHZ Where IsType = 1 And GUIDB = :g And GUIDA = :a", {{"g", page}, {"a", node}});
  };
  EXPECT_DOUBLE_EQ(fyhz(unit), 1100);
  // Its ancestors, nearest first, are the sums of their children; the project row is a root.
  const QString single = Scalar("Select GUIDA From ProgreChildTree Where GUIDC = 'c1S' And Period = 2").toString();
  const QString project = Scalar("Select GUIDA From ProgreChildTree Where GUIDC = 'c1P' And Period = 2").toString();
  EXPECT_DOUBLE_EQ(fyhz(single), 1100);
  EXPECT_DOUBLE_EQ(fyhz(project), 1100);
  TSelfData period;
  InitSelfData(period);
  period.NavBarTreeGUIDA = PageNode("c1", 2, 5);
  period.NavBarTreeGUIDB = PeriodNode("c1", 2);
  period.HTGUID = "c1";
  EXPECT_DOUBLE_EQ(GSListValue()->GetVarValue("合同内合价", period, "SBMoney"), 1100);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where IsType = 11 And ProID = 1 And Period = 2"), 1100)
      << "A.1 of the period fee summary took every root's approved money";
  // A second root of the period's tree counts too.
  Insert("FYHZ", {{"GUIDA", "root2"}, {"GUIDB", page}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 2}, {"Parent", "0"},
                  {"DataID", "0000000000000009"}, {"SDMoney", 50}, {"IsDel", 0}});
  C().FeeSummary().ReSum();
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where IsType = 11 And ProID = 1 And Period = 2"), 1150);
  Exec("Delete From FYHZ Where GUIDA = 'root2'");

  // A rate typed into a fee row forces the roll-up again.
  ASSERT_TRUE(Fees().Locate("Code", "F5"));
  C().EditInContractFee("FL", "20.004");
  EXPECT_DOUBLE_EQ(Fee("F5", "FL"), 20);
  EXPECT_DOUBLE_EQ(fyhz(unit), 1200);
  // A rate that is no number is 0, and the user is told.
  shown_.clear();
  C().EditInContractFee("FL", "二十");
  EXPECT_DOUBLE_EQ(Fee("F5", "FL"), 0);
  EXPECT_EQ(shown_, QStringList{kTypedNotNumberText});
  C().EditInContractFee("FL", "20");
  EXPECT_DOUBLE_EQ(fyhz(unit), 1200);

  // A closed period is left alone.
  S().IsEnd = 1;
  C().RollUpInContractFees(true);
  EXPECT_EQ(S().SelfData.HTNFYHZ.SaveState, 0);
  EXPECT_DOUBLE_EQ(fyhz(unit), 1200);
}

TEST_F(InContractFeesTest, TheAncestorWalkFollowsEveryGroupOfEightCharacters) {
  const QString page = PageNode("c1", 2, 1);
  const QString unit = UnitNode("c1", 2, "c1U1");
  C().ReSumInContractFees();
  // The unit's row three levels down, with a sibling under its parent.
  Exec("Update FYHZ Set Parent = 'AAAAAAAABBBBBBBBCCCCCCCC' Where GUIDA = :a And GUIDB = :g", {{"a", unit}, {"g", page}});
  for (const auto& [key, parent, money] :
       {std::tuple{"AAAAAAAABBBBBBBBCCCCCCCC", "AAAAAAAABBBBBBBB", 0.0}, std::tuple{"AAAAAAAABBBBBBBBDDDDDDDD", "AAAAAAAABBBBBBBB", 5.0},
        std::tuple{"AAAAAAAABBBBBBBB", "AAAAAAAA", 0.0}, std::tuple{"AAAAAAAA", "0", 0.0}})
    Insert("FYHZ", {{"GUIDA", QString(key)}, {"GUIDB", page}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 2},
                    {"DataID", QString(key)}, {"Parent", QString(parent)}, {"SDMoney", money}, {"IsDel", 0}});
  Type(*S().qryHTNFBFX, "c1U1i1", "SDL", "10");
  C().ReSumInContractFees();
  const auto approved = [&](const char* key) {
    return Number("Select SDMoney From FYHZ Where DataID = :d And GUIDB = :g", {{"d", key}, {"g", page}});
  };
  EXPECT_DOUBLE_EQ(approved("AAAAAAAABBBBBBBBCCCCCCCC"), 220);
  EXPECT_DOUBLE_EQ(approved("AAAAAAAABBBBBBBB"), 225);
  EXPECT_DOUBLE_EQ(approved("AAAAAAAA"), 225);
}

TEST_F(InContractFeesTest, CodesAreRenamedInsertedAndDeletedAsWholeOperands) {
  db::Query& fees = Fees();
  ASSERT_TRUE(fees.Locate("Code", "F5"));
  const struct {
    const char* code;
    const char* message;
  } refused[] = {{"F中", "费用编号不能包含中文，请重新输入！"}, {"1F", "费用编号首位必须是英文字母，请重新输入！"},
                 {"F5", "存在相同的费用项目编码。"}};
  for (const auto& r : refused) {
    EXPECT_FALSE(C().RenameInContractFeeCode(r.code)) << r.code;
    EXPECT_EQ(shown_.value(shown_.size() - 1), r.message);
  }
  // F1 renamed to G1: whole operands only, so F12 stays.
  Change({"Update ProgreHTNFYHZ Set JSGS = 'F1+F12*(F1-F5)' Where Code = 'F_'"});
  ASSERT_TRUE(fees.Locate("Code", "F1"));
  ASSERT_TRUE(C().RenameInContractFeeCode("G1"));
  EXPECT_EQ(fees.FieldByName("Code").AsString(), "G1") << "the renamed row is current again";
  EXPECT_EQ(Formula("F_"), "G1+F12*(G1-F5)");
  EXPECT_EQ(Formula("F9"), "G1+F5");
  EXPECT_EQ(Scalar("Select JSGS From ProgreHTNFYHZ Where Code = 'F5' And Period = 2 And GUIDE = 'c1' And IsDel = 0 "
                   "And GUIDB = :n",
                   {{"n", UnitNode("c1", 2, "c1U1")}})
                .toString(),
            "G1*费率");

  // A fee deleted from the middle of a formula takes its operator with it.
  Change({"Update ProgreHTNFYHZ Set JSGS = 'G1+F5+F_' Where Code = 'F9'"});
  ASSERT_TRUE(fees.Locate("Code", "F5"));
  C().DeleteInContractFeeRow();
  EXPECT_EQ(Formula("F9"), "G1+F_");
  EXPECT_EQ(fees.Filter().trimmed(), "IsDel=0");
  EXPECT_FALSE(fees.Locate("Code", "F5"));

  // A new fee row needs every other row coded.
  const int rows = fees.RecordCount();
  ASSERT_TRUE(C().InsertInContractFeeRow());
  EXPECT_EQ(fees.RecordCount(), rows + 1);
  EXPECT_EQ(fees.FieldByName("GUIDA").AsString(), fees.FieldByName("GUIDC").AsString());
  EXPECT_EQ(fees.FieldByName("ProType").AsInteger(), 1);
  EXPECT_FALSE(C().InsertInContractFeeRow());
  EXPECT_EQ(shown_.value(shown_.size() - 1), "请填写费用编号");
  EXPECT_EQ(fees.RecordCount(), rows + 1);
}

TEST_F(InContractFeesTest, TheResourceSummarySplitsItemsAndMeasuresAndMatchesNamesWithABlank) {
  db::Query& items = *S().qryHTNFBFX;
  db::Query& measures = *S().qryHTNCSXM;
  Type(items, "c1U1i1", "SBL", "2");  // 钢筋 HRB400 under it: 2 × 30 / 100
  ASSERT_TRUE(measures.Locate("GUIDC", "c1U1zm"));
  measures.Edit();
  measures.FieldByName("SBL").SetAsFloat(3);
  measures.Post();
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1m1"));
  items.Edit();
  items.FieldByName("SBL").SetAsFloat(2);
  items.Post();
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1m4"));
  items.Edit();
  items.FieldByName("SBL").SetAsFloat(4);
  items.FieldByName("SBMoney").SetAsFloat(40);
  items.Post();
  C().RecalcResourceSummary();
  db::Query& resources = *S().qryHTNGLJHZ;
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBL_FB"), 2);
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBL_CS"), 3);
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBL"), 5);
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBBL"), 125) << "5 of 4";
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g3", "SBL"), 4) << "彩色 瓷砖 without a model";
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g3", "SBMoney"), 40);
  EXPECT_DOUBLE_EQ(S().SelfData.HTNGLJHZ.SBMoney, F(resources, "c1U1g1", "SBMoney")) << "owner-supplied: 钢筋 only";
  EXPECT_TRUE(C().AdjustFeesPending);
  // A quantity typed on the resource sheet changes its rate; the next re-sum takes the sums again.
  Type(resources, "c1U1g1", "SBL", "8");
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBBL"), 200);
  C().RecalcResourceSummary();
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBL"), 5);
  EXPECT_DOUBLE_EQ(F(resources, "c1U1g1", "SBBL"), 125);
}

}  // namespace
}  // namespace progress_test
