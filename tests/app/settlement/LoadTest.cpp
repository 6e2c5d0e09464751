// Loading the sheets of a unit project: the joins with the bill, the rows without settlement rows,
// the contexts, the first-load initialisation, the rows remembered per unit and the expanded rows.
#include "app/settlement/uFinishWorkBuild.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

// Fixture for contract c1 with its bill, shared by the tests below. They mostly change the tables
// by SQL, open a unit project through OpenUnit and then read the window's queries, so a check on a
// query shows what was loaded and a check through Scalar, Count or Rows shows what is stored.
class LoadTest : public SettleProject {
 protected:
  // The base project has to exist before the contract is added, and the bill names the contract it
  // belongs to, so the three calls keep this order.
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // Opens the bill node when needed and moves to the unit's row. A test that calls Open(Node("c1",
  // nkBill)) itself, alters tables and then calls OpenUnit stays on that node, so choosing the row
  // is what brings in the altered data.
  TfmFinishWorkMain& OpenUnit(const QString& unit) {
    TfmFinishWorkMain& w = Window();
    // The node is opened again when the bill's tree is not active or the navigation stands
    // elsewhere, for instance on the labour node. Otherwise going from c1U1 to c1U2 is a change of
    // row alone, which is what the tests of remembered rows depend on.
    if (!w.qryChildTreeA->Active() || w.NavText("GUIDA") != Node("c1", nkBill)) Open(Node("c1", nkBill));
    ChooseBillRow(unit);
    return w;
  }
  // A hit also moves the cursor, and the FieldByName calls after it read that row. Hence the
  // ASSERT_TRUE around most calls: after a miss the following checks would read some other row.
  static bool Locate(db::DataSet& d, const char* field, const QString& value) { return d.Locate(field, value); }
};

TEST_F(LoadTest, ItemisedWorksShowTheBillsCharacteristicsAndTheContextIsReset) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  db::Query& items = *w.qryJSFBFX;
  ASSERT_TRUE(items.Active());
  EXPECT_EQ(items.RecordCount(), 5);
  ASSERT_TRUE(Locate(items, "GUIDC", "c1U1i1"));
  EXPECT_EQ(items.FieldByName("XMTZ").AsString(), "三类土");
  EXPECT_EQ(w.qryJSQDFBFXCL->RecordCount(), 2) << "the main materials";
  // A reference, so the checks read the window's own context as the load left it. TreeRow is given
  // 3 for rows of the bill's tree and 4 for those of the labour tree.
  const TSelfData& context = w.SelfData.JSQDFBFX;
  EXPECT_EQ(context.NavBarTreeGUIDA, Node("c1", nkBill));
  EXPECT_EQ(context.NavBarTreeGUIDB, Root("c1"));
  EXPECT_EQ(context.TreeGUIDA, TreeRow("c1", "c1U1", 3));
  EXPECT_EQ(context.TreeGUIDC, "c1U1");
  EXPECT_EQ(context.HTGUID, "c1");
  EXPECT_EQ(context.SaveState, 1);
  EXPECT_EQ(context.NowPeriod, -1);
  EXPECT_EQ(context.DataID, "00000001") << "the unit project's root heading";
  EXPECT_EQ(w.SelfData.JSQDZJCSXM.DataID, "00000001");
  // A hidden row is not loaded.
  Exec("Update FinishWork_JSFBFX Set IsHidden = 1 Where GUIDC = 'c1U1i2'");
  // The mark was set by SQL behind the open query, so the sheet has to be loaded again before the
  // count falls from 5 to 4.
  w.LoadJSFBFX();
  EXPECT_EQ(items.RecordCount(), 4);
}

// Total-price measures start from the bill and take settlement values where there are some.
// Unit-price measures need a settlement row. One row of each kind loses its settlement row here to
// show the difference.
TEST_F(LoadTest, MeasuresComeFromTheBillAndRowsWithoutSettlementRowsAreNotWritten) {
  Open(Node("c1", nkBill));
  Exec("Delete From FinishWork_JSCSXM Where GUIDC In ('c1U1z3', 'c1U1j1')");
  // FL and ZHHJ are treated differently at loading: the empty rate is filled from the bill with
  // 2.5, while the stored 77 is kept and also appears as ZHDJ, though the statement sets ZHHJ
  // alone.
  Exec("Update FinishWork_JSCSXM Set FL = Null, ZHHJ = 77 Where GUIDC = 'c1U1z1'");
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  db::Query& measures = *w.qryJSCSXM;
  EXPECT_EQ(measures.RecordCount(), 5) << "every total-price row of the bill";
  ASSERT_TRUE(Locate(measures, "GUIDC", "c1U1z3"));
  // IsDrf -1 marks a row that comes from the bill alone; its GUIDA is filled with the bill row's
  // key. Saving passes such a row by, unlike the rows with IsDrf 1 in the resource summary test,
  // which are inserted.
  EXPECT_EQ(measures.FieldByName("IsDrf").AsInteger(), -1);
  EXPECT_EQ(measures.FieldByName("GUIDA").AsString(), "c1U1z3");
  EXPECT_EQ(measures.FieldByName("YSHTDJ").AsFloat(), 120);
  ASSERT_TRUE(Locate(measures, "GUIDC", "c1U1z1"));
  EXPECT_EQ(measures.FieldByName("FL").AsFloat(), 2.5) << "the bill's rate when the settlement has none";
  EXPECT_EQ(measures.FieldByName("ZHDJ").AsFloat(), 77);
  EXPECT_EQ(measures.FieldByName("ZHHJ").AsFloat(), 77);
  EXPECT_EQ(measures.FieldByName("QFJSBDS_ZhongWen").AsString(), "分部分项合计");
  EXPECT_EQ(w.SafeConstructionAmount, 600) << "安全文明施工 before 安全文明施工费";
  // A unit-price measure without a settlement row is not shown at all.
  EXPECT_EQ(w.qryJSDJCS->RecordCount(), 1);
  EXPECT_FALSE(Locate(*w.qryJSDJCS, "GUIDC", "c1U1j1"));

  // Edits of another row are written; the bill row without a settlement row is passed by.
  ASSERT_TRUE(Locate(measures, "GUIDC", "c1U1z1"));
  measures.Edit();
  measures.FieldByName("Remarks").SetAsString("改");
  measures.Post();
  // The save has both kinds of row before it: z1, edited and posted, must reach the table, and z3
  // must still have no row there afterwards.
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Scalar("Select Remarks From FinishWork_JSCSXM Where GUIDC = 'c1U1z1'").toString(), "改");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSCSXM Where GUIDC = 'c1U1z3'"), 0);
}

// Ver 0 with empty methods stands for rows not yet initialised. The load raises Ver to 1 and fills
// JSFS, JSJC and JSPrice, in the total-price and the unit-price sheet alike.
TEST_F(LoadTest, OlderMeasuresGetTheirSettlementMethodsAtTheirFirstLoad) {
  Open(Node("c1", nkBill));
  Exec("Update FinishWork_JSCSXM Set Ver = 0, JSFS = '', JSJC = '', JSPrice = 0");
  Exec("Update CJZDWZJCSXM Set AFLJQ = 1 Where GUIDA = 'c1U1z3'");  // the bill's by-rate mark counts now
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  db::Query& measures = *w.qryJSCSXM;
  measures.First();
  EXPECT_EQ(measures.FieldByName("Ver").AsInteger(), 1);
  ASSERT_TRUE(Locate(measures, "GUIDC", "c1U1z3"));
  EXPECT_EQ(measures.FieldByName("JSFS").AsString(), "按实结算");
  ASSERT_TRUE(Locate(measures, "GUIDC", "c1U1z1"));
  EXPECT_EQ(measures.FieldByName("JSJC").AsString(), "分部分项合计");
  ASSERT_TRUE(Locate(*w.qryJSDJCS, "GUIDC", "c1U1j1"));
  EXPECT_EQ(w.qryJSDJCS->FieldByName("JSFS").AsString(), "可调措施");
  // The statement above set the price to 0, so 30 can only come from the initialisation.
  EXPECT_EQ(w.qryJSDJCS->FieldByName("JSPrice").AsFloat(), 30);
  ASSERT_TRUE(w.SaveDataLists());
  // Read from the table after SaveDataLists, so the method is shown to be stored and not merely
  // held in the loaded query.
  EXPECT_EQ(Scalar("Select JSFS From FinishWork_JSCSXM Where GUIDC = 'c1U1z3'").toString(), "按实结算");
}

TEST_F(LoadTest, ANewUnitsResourceSummaryIsWrittenAtTheFirstSave) {
  Open(Node("c1", nkBill));
  // Without stored rows for c1U2 the load has to make up the summary itself. The two rows it shows
  // carry IsDrf 1 until the save inserts them.
  Exec("Delete From FinishWork_JSGLJHZ Where GUIDC Like 'c1U2%'");
  TfmFinishWorkMain& w = OpenUnit("c1U2");
  db::Query& resources = *w.qryJSGLJHZ;
  ASSERT_EQ(resources.RecordCount(), 2);
  resources.First();
  EXPECT_EQ(resources.FieldByName("IsDrf").AsInteger(), 1);
  EXPECT_EQ(resources.FieldByName("Code").AsString(), "C001") << "by code";
  ASSERT_TRUE(w.SaveDataLists());
  // The inserted row uses the resource's key as its GUIDA and the unit's tree row as its GUIDB, so
  // the expected list checks the links as well as the unit and the quantity.
  EXPECT_EQ(Rows("Select GUIDA, GUIDB, Unit, YSSL From FinishWork_JSGLJHZ Where GUIDC = 'c1U2g1'"),
            (std::vector<QVariantList>{{"c1U2g1", TreeRow("c1", "c1U2", 3), "t", 4.0}}));
}

// The table is emptied for both units, and each gets nine rows when it is first opened. Going back
// to c1U2 must find its rows and add none: 9 + 9 = 18, where another build would give 27.
TEST_F(LoadTest, OtherItemsAreBuiltAtTheFirstLoadOfTheirUnit) {
  Open(Node("c1", nkBill));
  Exec("Delete From FinishWork_JSQTXM");
  TfmFinishWorkMain& w = OpenUnit("c1U2");
  EXPECT_EQ(w.qryJSQTXM->RecordCount(), 9);
  EXPECT_EQ(w.SelfData.JSQDJRG.TreeGUIDA, TreeRow("c1", "c1U2", 3));
  OpenUnit("c1U1");
  OpenUnit("c1U2");
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM"), 18) << "each unit built once";
}

TEST_F(LoadTest, OtherItemsMarkedDeletedAreNeitherShownNorSummed) {
  TfmFinishWorkMain& w = OpenUnit("c1U2");
  ASSERT_EQ(w.qryJSQTXM->RecordCount(), 9);
  // A second provisional sum under the first group, deleted.
  const QString unitRow = TreeRow("c1", "c1U2", 3);
  // Parent is the group's DataID, and the row's own DataID is that text plus eight more digits, so
  // this is a real child of the first group. IsDel -1 is all that keeps its 999 out.
  Insert("FinishWork_JSQTXM", {{"GUIDA", "gone"}, {"GUIDB", unitRow}, {"GUIDC", "gone"}, {"GUIDE", "c1"},
                               {"Name", "已删暂列金额"}, {"IsType", 11}, {"ProID", 1}, {"Parent", "00000001"},
                               {"DataID", "0000000100000002"}, {"Level", 2}, {"JSMoney", 999}, {"IsDel", -1}});
  // Leaving the unit and coming back loads its sheets anew, now with the deleted row in the table.
  OpenUnit("c1U1");
  OpenUnit("c1U2");
  db::Query& rows = *w.qryJSQTXM;
  EXPECT_EQ(rows.RecordCount(), 9);
  EXPECT_FALSE(Locate(rows, "GUIDA", "gone"));
  // Nine live rows and the deleted one make 10 in the table, while the sheet shows 9.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where GUIDB = :u", {{"u", unitRow}}), 10) << "not built again";
  // The group sums its live item only.
  ASSERT_TRUE(Locate(rows, "DataID", "0000000100000001"));
  // Typing 600 into the live item makes the group sum again. With the deleted row counted in, the
  // heading would read 1599.
  Type(rows, "JSMoney", "600");
  ASSERT_TRUE(Locate(rows, "DataID", "00000001"));
  EXPECT_DOUBLE_EQ(F(rows, "JSMoney"), 600);
}

TEST_F(LoadTest, TheLabourSheetLeavesOutHiddenItemsWithTheirStages) {
  Open(Node("c1", nkLabour));
  TfmFinishWorkMain& w = Window();
  ChooseLabourRow("c1U1");
  const QString labour = TreeRow("c1", "c1U1", 4);
  EXPECT_EQ(w.qryRGFTC->RecordCount(), 2);
  EXPECT_EQ(w.qryRGFTCQF->RecordCount(), 4) << "the fee table made at its first load";
  // The stage has the item's GUIDC but its own GUIDA, and its Parent is the item's DataID. It
  // comes without IsHidden, so hiding the item later tests the item's mark alone.
  Insert("FinishWork_RGFTC", {{"GUIDA", "c1U1i1#1"}, {"GUIDB", labour}, {"GUIDC", "c1U1i1"}, {"GUIDE", "c1"},
                              {"IsType", 1}, {"Code", "1"}, {"Name", "第一阶段"}, {"Parent", "000000010000000100000001"},
                              {"DataID", "00000001000000010000000100000001"}, {"IsDel", 0}});
  w.LoadRGFTC();
  ASSERT_EQ(w.qryRGFTC->RecordCount(), 3);
  ASSERT_TRUE(Locate(*w.qryRGFTC, "GUIDA", "c1U1i1#1"));
  EXPECT_EQ(w.qryRGFTC->FieldByName("Name").AsString(), "第一阶段") << "a stage row keeps its own name";
  ASSERT_TRUE(Locate(*w.qryRGFTC, "GUIDA", "c1U1i1"));
  EXPECT_EQ(w.qryRGFTC->FieldByName("Name").AsString(), "挖土方");
  // Just the item is marked, by GUIDA, yet its stage must go with it: 3 rows less these 2 leaves
  // 1. The search by GUIDC below would find either of them.
  Exec("Update FinishWork_RGFTC Set IsHidden = 1 Where GUIDA = 'c1U1i1'");
  w.LoadRGFTC();
  EXPECT_EQ(w.qryRGFTC->RecordCount(), 1);
  EXPECT_FALSE(Locate(*w.qryRGFTC, "GUIDC", "c1U1i1"));
}

TEST_F(LoadTest, TheLabourTreeReturnsToTheUnitProjectChosenLast) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U2");
  // The visit to the bill takes the window off the labour node, so the second opening has to find
  // c1U2 from what was remembered. Tree, sheet and context are then checked to agree on it.
  Open(Node("c1", nkBill));
  Open(Node("c1", nkLabour));
  EXPECT_EQ(w.qryChildTreeB->FieldByName("GUIDC").AsString(), "c1U2");
  EXPECT_EQ(w.qryRGFTC->FieldByName("GUIDB").AsString(), TreeRow("c1", "c1U2", 4));
  EXPECT_EQ(w.SelfData.RGFTC.TreeGUIDC, "c1U2");
}

// The class is inserted by SQL, so it has no fee table yet. Loading its fee sheet must create four
// rows tied to the class, the node and the contract.
TEST_F(LoadTest, AMaterialClassGetsItsFeeTableAndShowsItsVisibleRows) {
  TfmFinishWorkMain& w = Window();
  const QString node = Node("c1", nkMaterial);
  Open(node);
  const QString root = w.qryChildTreeC->FieldByName("GUIDA").AsString();
  Insert("FinishWork_ChildTree", {{"GUIDA", "steel"}, {"GUIDB", root}, {"GUIDC", node}, {"GUIDE", "c1"}, {"IsType", 6},
                                  {"Name", "钢材"}, {"Parent", "0000000000000001"}, {"DataID", "000000000000000100000001"},
                                  {"IsDel", 0}});
  for (const auto& [key, hidden] : {std::pair{"m1", 0}, std::pair{"m2", 1}, std::pair{"m3", 0}})
    Insert("FinishWork_CLTC", {{"GUIDA", key}, {"GUIDB", "steel"}, {"GUIDE", "c1"}, {"GUIDF", "c1"}, {"IsType", 0},
                               {"Name", "钢筋"}, {"IsHidden", hidden}, {"IsDel", 0}});
  // The tree is loaded first so that the new class can be found, and the two loads below work for
  // the class the cursor stands on.
  w.LoadCLTCClassTree();
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "steel"));
  w.LoadCLTCQF();
  w.LoadCLTC();
  EXPECT_EQ(w.qryCLTC->RecordCount(), 2);
  EXPECT_EQ(w.qryCLTCQF->RecordCount(), 4);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_TCQFB Where GUIDB = 'steel' And IsType = 6 And GUIDE = :n And "
                  "GUIDF = 'c1'",
                  {{"n", node}}),
            4);
  EXPECT_EQ(w.SelfData.CLFTC.TreeGUIDA, "steel");
  // The row clicked last is found again.
  ASSERT_TRUE(w.qryCLTC->Locate("GUIDA", "m3"));
  w.LoadCLTC();
  EXPECT_EQ(w.qryCLTC->FieldByName("GUIDA").AsString(), "m3");
}

// Rows are remembered per sheet and per unit. The two units are visited in turn, so that a
// position kept for the whole sheet would be overwritten by the other unit and show up here.
TEST_F(LoadTest, EachSheetReturnsToTheRowRememberedForItsUnit) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  ASSERT_TRUE(Locate(*w.qryJSFBFX, "GUIDC", "c1U1i2"));
  ASSERT_TRUE(Locate(*w.qryJSCSXM, "GUIDC", "c1U1z3"));
  ASSERT_TRUE(Locate(*w.qryJSQTXM, "Name", "技工"));
  const QString otherItem = w.qryJSQTXM->FieldByName("GUIDA").AsString();
  OpenUnit("c1U2");
  // At its first visit c1U2 has nothing remembered and starts at the first row, not at a position
  // carried over from c1U1.
  EXPECT_EQ(w.qryJSFBFX->RecNo(), 1);
  ASSERT_TRUE(Locate(*w.qryJSFBFX, "GUIDC", "c1U2m1"));
  OpenUnit("c1U1");
  EXPECT_EQ(w.qryJSFBFX->FieldByName("GUIDC").AsString(), "c1U1i2");
  EXPECT_EQ(w.qryJSCSXM->FieldByName("GUIDC").AsString(), "c1U1z3");
  EXPECT_EQ(w.qryJSQTXM->FieldByName("GUIDA").AsString(), otherItem);
  OpenUnit("c1U2");
  EXPECT_EQ(w.qryJSFBFX->FieldByName("GUIDC").AsString(), "c1U2m1");
}

TEST_F(LoadTest, StoredExpandedRowsAreExpandedWithoutBeingQueued) {
  Open(Node("c1", nkBill));
  // One item is stored as expanded and all other rows as collapsed, its parent heading included,
  // so the two nodes checked below must differ.
  Exec("Update FinishWork_JSFBFX Set IsExpanded = Case When GUIDC = 'c1U1i1' Then 1 Else 0 End");
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  const widgets::TreeNode item = w.TreeList_JSFBFX->FindNodeByKey("000000010000000100000001");
  ASSERT_TRUE(item);
  EXPECT_TRUE(item.Expanded());
  EXPECT_FALSE(w.TreeList_JSFBFX->FindNodeByKey("0000000100000001").Expanded());
  // Expanding nodes from stored values while loading must not be noted as a change, so the list of
  // pending expansions stays empty.
  EXPECT_TRUE(w.JSFBFXExpands.IsEmpty());
}

TEST_F(LoadTest, ASheetWhoseStatementFailsStaysClosedAndTheOthersLoad) {
  Open(Node("c1", nkBill));
  // Renaming the table makes the statement of qryJSFYHZ fail. That sheet stays closed with a
  // single message, and the five sheets listed below must still be active.
  Exec("Alter Table FinishWork_JSHYHZ Rename To FinishWork_JSHYHZ_Gone");
  shown_.clear();
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  EXPECT_FALSE(w.qryJSFYHZ->Active());
  EXPECT_EQ(shown_.filter("OpenSQLData").size(), 1);
  for (db::Query* sheet : {w.qryJSFBFX, w.qryJSCSXM, w.qryJSDJCS, w.qryJSQTXM, w.qryJSGLJHZ})
    EXPECT_TRUE(sheet->Active()) << sheet->Name().toStdString();
  // The table gets its name back for whatever uses the database next. The checks since the first
  // rename are EXPECTs, so a failed one does not return before this line.
  Exec("Alter Table FinishWork_JSHYHZ_Gone Rename To FinishWork_JSHYHZ");
}

}  // namespace
}  // namespace settle_test
