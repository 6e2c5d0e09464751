#include <gtest/gtest.h>

#include <QMap>
#include <QObject>
#include <QSet>

#include "app/tools/uDefine.h"

namespace {

struct StepCase {
  TGProMods mods;
  int sumCount;
  int inCount;
  int runCount;
};

class CountCalcStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(CountCalcStepsTest, CountsStepsOfChosenModules) {
  const StepCase& c = GetParam();
  TCalcCond cond;
  InitCalcCond(cond, modAll);
  cond.ProMod = c.mods;
  cond.SumCount = c.sumCount;
  CountCalcSteps(cond);
  EXPECT_EQ(cond.InCount, c.inCount);
  EXPECT_EQ(cond.RunCount, c.runCount);
}

INSTANTIATE_TEST_SUITE_P(Modules, CountCalcStepsTest,
                         ::testing::Values(StepCase{{proModAll}, 100, 28, 3},
                                           StepCase{{}, 100, 0, 0},
                                           StepCase{{proModJDZF, proModJGJS}, 100, 19, 5},
                                           StepCase{{proModHT}, 100, 4, 25},
                                           StepCase{{proModJLGL}, 7, 5, 1},
                                           StepCase{{proModAll, proModHT}, 100, 28, 3}));

TEST(CountCalcSteps, AddsToTheCountAndHonoursIsProCalc) {
  TCalcCond cond;
  InitCalcCond(cond, modSetQF);
  cond.ProMod = {proModJDZF, proModJGJS};
  cond.SumCount = 100;
  CountCalcSteps(cond);
  CountCalcSteps(cond);
  EXPECT_EQ(cond.InCount, 38);
  EXPECT_EQ(cond.RunCount, 2);

  cond.IsProCalc = true;
  cond.SumCount = 1000;
  CountCalcSteps(cond);
  EXPECT_EQ(cond.InCount, 38);
  EXPECT_EQ(cond.RunCount, 2);
}

TEST(InitCalcCond, ResetsCountsStampsAndKeepsModules) {
  TCalcCond cond;
  cond.ProMod = {proModHT};
  cond.InCount = 9;
  cond.RunCount = 9;
  cond.SumCount = 9;
  cond.IsProCalc = true;
  InitCalcCond(cond, modJGCLCZ);
  EXPECT_EQ(cond.IsType, modJGCLCZ);
  EXPECT_EQ(cond.InCount + cond.RunCount + cond.SumCount, 0);
  EXPECT_FALSE(cond.IsProCalc);
  EXPECT_EQ(cond.ProMod, TGProMods{proModHT});
  EXPECT_EQ(cond.UpdateA.size(), 17);
  bool digits = false;
  cond.UpdateA.toLongLong(&digits);
  EXPECT_TRUE(digits);
}

TEST(TreeClass, ResetAndInitDifferInAddTypeIsNewAndKeptFields) {
  TTreeClass tree;
  tree.SID = 5;
  tree.ParID = 6;
  tree.TableName = "ContractHT";
  tree.Parent = "00000000";
  tree.DataID = "0000000000000001";
  tree.Level = 1;
  tree.ParSonCount = 3;
  tree.AddType = 2;

  TTreeClass init = tree;
  init.Init();
  EXPECT_EQ(init.AddType, 0);
  EXPECT_TRUE(init.IsNew);
  EXPECT_EQ(init.SID, 5);
  EXPECT_EQ(init.ParID, 6);
  EXPECT_EQ(init.TableName, "ContractHT");
  EXPECT_TRUE(init.Parent.isEmpty());
  EXPECT_TRUE(init.DataID.isEmpty());
  EXPECT_EQ(init.ParSonCount, 0);

  TTreeClass reset = tree;
  ResetTreeClass(reset);
  EXPECT_EQ(reset.AddType, -1);
  EXPECT_FALSE(reset.IsNew);
  EXPECT_EQ(reset.SID, 0);
  EXPECT_EQ(reset.ParID, 0);
  EXPECT_TRUE(reset.TableName.isEmpty());
  EXPECT_EQ(reset.Level, 0);
}

TEST(MsgInfoEvent, ClearKeepsTheSecondaryArguments) {
  QObject object;
  TMsgInfoEvent msg;
  msg.MsgType = 1141;
  msg.MsgValue = "a";
  msg.MsgValueA = "b";
  msg.MsgValueC = "c";
  msg.MsgObject = &object;
  msg.MsgDateTime = 43000.5;
  msg.MsgState = 3;
  msg.MsgHandleD = 7;
  msg.MsgFormType = 2;
  msg.GridView = &object;
  msg.RowCount = 12;
  ClearMsgInfoEvent(msg);
  EXPECT_EQ(msg.MsgType, 0);
  EXPECT_TRUE(msg.MsgValue.isEmpty());
  EXPECT_EQ(msg.MsgState, 0);
  EXPECT_EQ(msg.MsgHandleD, 0u);
  EXPECT_EQ(msg.MsgFormType, 0);
  EXPECT_EQ(msg.GridView, nullptr);
  EXPECT_EQ(msg.MsgValueA, "b");
  EXPECT_EQ(msg.MsgValueC, "c");
  EXPECT_EQ(msg.MsgObject, &object);
  EXPECT_DOUBLE_EQ(msg.MsgDateTime, 43000.5);
  EXPECT_EQ(msg.RowCount, 12);
}

TEST(SelfData, CopyInDictionaryIsIndependent) {
  TSelfData source;
  source.HTGUID = "{A}-C";
  source.SDMoney = 10;
  QMap<QString, TSelfData> sheets;
  sheets.insert("FBFX", source);
  sheets["FBFX"].HTGUID = "{B}-C";
  sheets["FBFX"].SDMoney = 99;
  EXPECT_EQ(source.HTGUID, "{A}-C");
  EXPECT_EQ(source.SDMoney, 10);
}

TEST(SelfData, FreshAndInitialisedContexts) {
  TSelfData fresh;
  EXPECT_EQ(fresh.SaveState, 1);
  EXPECT_EQ(fresh.NowPeriod, -1);
  EXPECT_EQ(fresh.Period, 0);

  TSelfData context;
  context.HTGUID = "{H}-C";
  context.NavBarTreeGUIDA = "{N}-C";
  context.UpdateA = "20190101000000000";
  context.Level = 3;
  context.SaveState = 5;
  context.NowPeriod = 4;
  context.IsEnd = 1;
  context.SBBLTag = 2;
  context.SBMoney = 1;
  context.DE_ZJMoney = 2;
  context.DE_RGTConey = 3;
  context.UpLJL = 4;
  InitSelfData(context);
  EXPECT_EQ(context.HTGUID, "{H}-C");
  EXPECT_EQ(context.NavBarTreeGUIDA, "{N}-C");
  EXPECT_EQ(context.UpdateA, "20190101000000000");
  EXPECT_EQ(context.Level, 3);
  EXPECT_EQ(context.SaveState, 1);
  EXPECT_EQ(context.NowPeriod, -1);
  EXPECT_EQ(context.IsEnd, 0);
  EXPECT_EQ(context.SBBLTag, 0);
  EXPECT_EQ(context.SBMoney, 0);
  EXPECT_EQ(context.DE_ZJMoney, 0);
  EXPECT_EQ(context.DE_RGTConey, 0);
  EXPECT_EQ(context.UpLJL, 0);
}

TEST(ConstantLists, SizesAndDuplicatesAsCallersExpect) {
  EXPECT_EQ(CJZBillTables.size(), 30);
  EXPECT_EQ(QSet<QString>(CJZBillTables.begin(), CJZBillTables.end()).size(), 30);
  EXPECT_EQ(VisaBillEditTables.size(), 9);
  EXPECT_EQ(VisaBillEditTables.count("QZZJ_EditHTQD_CSXM"), 2);
  EXPECT_EQ(ContractLedgerFieldCaptions.size(), 26);
  EXPECT_EQ(VisaLedgerFieldCaptions.size(), 22);
  EXPECT_EQ(ProfessionNames.size(), 10);
  EXPECT_EQ(BillDocumentKindNames.size(), 8);
  EXPECT_EQ(ReviewStateNames.at(2), "已通过");
}

}  // namespace
