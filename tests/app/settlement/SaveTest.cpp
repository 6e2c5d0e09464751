// The general save of the settlement window: its fifteen datasets in order in one transaction, a
// failure that keeps every edit marked, the save inside the main window's project save (1924), the
// save at closing and before a re-read.
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

class SaveTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  static void Remark(db::Query& sheet, const char* field, const QString& text) {
    sheet.Edit();
    sheet.FieldByName(field).SetAsString(text);
    sheet.Post();
  }
  // The bill and labour sheets of unit 1, the fee details and the claim summary with one row.
  TfmFinishWorkMain& OpenEverything() {
    TfmFinishWorkMain& w = Window();
    Open(Node("c1", nkFeeDetails));
    Open(Node("c1", nkLabour));
    ChooseLabourRow("c1U1");
    Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    Insert("FinishWork_QTHZ", {{"GUIDA", "q1"}, {"GUIDB", Node("c1", nkClaims)}, {"GUIDE", "c1"}, {"IsType", 4},
                               {"Code", "SP-1"}, {"Name", "索赔一"}, {"Money", 10}, {"IsDel", 0}});
    w.OpenSQLData(w.qrySPHZ, "Select * From FinishWork_QTHZ Where GUIDB = :n", {{"n", Node("c1", nkClaims)}}, true,
                  "FinishWork_QTHZ");
    return w;
  }
};

// A contract resource added after the unit's settlement rows were made is listed without one; its
// first edit writes it whole, so that it is found again.
TEST_F(SaveTest, AResourceAddedToTheBillLaterIsWrittenWholeWithItsKeys) {
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  window.reset();
  Insert("CJZDWGLJHZ", {{"GUIDA", "c1U1g3"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C003"}, {"Name", "水泥"},
                        {"DW", "t"}, {"SL", 2}, {"CLDJ", 350}, {"IsDel", 0}});
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  db::Query& rows = *w.qryJSGLJHZ;
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1g3"));
  EXPECT_EQ(I(rows, "IsDrf"), -1);
  Remark(rows, "Remarks", "后加");
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where GUIDC = 'c1U1g3' And GUIDA = 'c1U1g3' And "
                  "GUIDB = :n And GUIDE = 'c1' And Remarks = '后加'",
                  {{"n", TreeRow("c1", "c1U1", 3)}}),
            1);
  window.reset();
  TfmFinishWorkMain& again = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  ASSERT_TRUE(again.qryJSGLJHZ->Locate("GUIDC", "c1U1g3"));
  EXPECT_EQ(I(*again.qryJSGLJHZ, "IsDrf"), 0);
  EXPECT_EQ(T(*again.qryJSGLJHZ, "Remarks"), "后加");
}

// The data-sheet view reads the settlement from the database: the bill page the window shows is
// stored before the view opens, its unit-price measures too, and what the view stores meanwhile is
// not written over when the window reads its sheets again.
TEST_F(SaveTest, TheDataSheetViewFindsTheUnitPriceMeasuresTypedInTheWindow) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  db::Query& measures = *w.qryJSDJCS;
  ASSERT_TRUE(measures.Locate("GUIDC", "c1U1j1"));
  Type(measures, "JSGCL", "12");
  const char* stored = "Select JSGCL From FinishWork_JSCSXM Where GUIDC = 'c1U1j1' And IsType = 1";
  double storedWhenShown = -1;
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog&) {
    storedWhenShown = Number(stored);
    Exec("Update FinishWork_JSCSXM Set JSGCL = 14 Where GUIDC = 'c1U1j1' And IsType = 1");
    return int(QDialog::Rejected);
  }));
  ASSERT_NE(w.actSheetView, nullptr);
  w.actSheetView->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_DOUBLE_EQ(storedWhenShown, 12);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Number(stored), 14) << "what the view stored stays";
  ASSERT_TRUE(measures.Locate("GUIDC", "c1U1j1"));
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 14);
}

TEST_F(SaveTest, TheFifteenDatasetsAreListedInOrderWithTheirTables) {
  TfmFinishWorkMain& w = OpenEverything();
  for (db::Query* q : {w.qryCLTC, w.qryCLTCQF, w.qryQZHZ, w.qryBGHZ, w.qryQTHZ})
    w.OpenSQLData(q, "Select * From FinishWork_QTHZ Where SID = -1", db::Params{}, true, "FinishWork_QTHZ");
  w.DataLists.clear();
  w.CollectDataLists();
  QStringList listed;
  for (const TDataList& list : w.DataLists) listed << list.Query->Name() + "=" + list.TableName;
  EXPECT_EQ(listed, (QStringList{"qryJSFBFX=FinishWork_JSFBFX", "qryJSCSXM=FinishWork_JSCSXM", "qryJSDJCS=FinishWork_JSCSXM",
                                 "qryJSQTXM=FinishWork_JSQTXM", "qryJSGLJHZ=FinishWork_JSGLJHZ", "qryJSFYHZ=FinishWork_JSHYHZ",
                                 "qryRGFTC=FinishWork_RGFTC", "qryRGFTCQF=FinishWork_TCQFB", "qryCLTC=FinishWork_CLTC",
                                 "qryCLTCQF=FinishWork_TCQFB", "qryQZHZ=FinishWork_QTHZ", "qryBGHZ=FinishWork_QTHZ",
                                 "qryQTHZ=FinishWork_QTHZ", "qrySPHZ=FinishWork_QTHZ", "qryFYMXCK=FinishWork_FYMX"}));
  // A closed dataset is left out.
  w.qryCLTC->Close();
  w.DataLists.clear();
  w.CollectDataLists();
  EXPECT_EQ(w.DataLists.size(), 14u);
}

TEST_F(SaveTest, OneTransactionAFailureKeepsEveryEditMarked) {
  TfmFinishWorkMain& w = OpenEverything();
  QStringList saved;
  w.Steps.AfterSaveSheet = [&](const QString& name) { saved << name; };
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Remark(*w.qryJSFBFX, "Remarks", "分部分项");
  Remark(*w.qryRGFTC, "Remarks", "人工");
  Remark(*w.qrySPHZ, "Remark", "索赔");
  Remark(*w.qryFYMXCK, "Remark", "明细");
  Exec("Create Trigger no_lines Before Update On FinishWork_FYMX Begin Select Raise(Abort, 'locked'); End");
  EXPECT_FALSE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where Remarks = '分部分项'"), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where Remark = '索赔'"), 0);
  EXPECT_EQ(w.qryJSFBFX->FieldByName("IsDrf").AsInteger(), 2);
  EXPECT_GT(w.qryJSFBFX->Tag(), 0);
  EXPECT_GT(w.qrySPHZ->Tag(), 0);
  Exec("Drop Trigger no_lines");
  saved.clear();
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where Remarks = '分部分项'"), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where Remarks = '人工'"), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where Remark = '索赔'"), 1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_FYMX Where Remark = '明细'"), 1);
  EXPECT_EQ(w.qryJSFBFX->Tag(), 0);
  // The sheets' own after-save steps run by name; the summaries have none. The unit-price
  // measures got their settlement methods at their first load.
  EXPECT_EQ(saved, (QStringList{"qryJSFBFX", "qryJSDJCS", "qryRGFTC"}));
}

TEST_F(SaveTest, TheMainWindowsSaveTakesThePendingRowsIntoItsTransaction) {
  TfmFinishWorkMain& w = OpenEverything();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));
  Remark(*w.qryJSFBFX, "Remarks", "随工程保存");
  // The project save rolled back: the rows stay marked for the next one.
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  SendMsg(w.Handle(), WM_SAVEPENDING);
  EXPECT_TRUE(dmData().ConJS.InTransaction()) << "the window joins, the main window ends it";
  EndProjectTransaction(owner, -1);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where Remarks = '随工程保存'"), 0);
  EXPECT_GT(w.qryJSFBFX->Tag(), 0);
  BeginProjectTransaction(owner);
  SendMsg(w.Handle(), WM_SAVEPENDING);
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where Remarks = '随工程保存'"), 1);
  EXPECT_EQ(w.qryJSFBFX->Tag(), 0);
}

TEST_F(SaveTest, ClosingSavesTheClaimSummaryAndTheLastState) {
  TfmFinishWorkMain& w = OpenEverything();
  Remark(*w.qrySPHZ, "Remark", "关闭时保存");
  w.ChangedClasses << "x";
  w.close();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where Remark = '关闭时保存'"), 1);
  EXPECT_TRUE(w.ChangedClasses.isEmpty());
  EXPECT_EQ(Scalar("Select Value From FormConfig Where Form = 'TfmFinishWorkMain' And Control = 'PageControlMain' "
                   "And Key = 'Index'")
                .toString(),
            "2");
}

TEST_F(SaveTest, AReReadForAnotherUnitKeepsTheFirstUnitsEdits) {
  TfmFinishWorkMain& w = OpenEverything();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Remark(*w.qryJSFBFX, "Remarks", "一号单位");
  ASSERT_TRUE(w.qryJSQTXM->Locate("Name", "暂列金额"));
  Remark(*w.qryJSQTXM, "Remarks", "其他一");
  ChooseBillRow("c1U2");
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").toString(), "一号单位");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where Remarks = '其他一'"), 1);
  EXPECT_EQ(w.qryJSFBFX->FieldByName("GUIDB").AsString(), TreeRow("c1", "c1U2", 3));
}

}  // namespace
}  // namespace settle_test
