// The data-sheet frames of a unit work: the itemised works computed through the progress window's
// rules and roll-ups, and a save carried through the labour adjustment, the resource summary, the
// fee summary, the period's fee tree and the payment items.
#include "app/progress/uProCSXMA.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProFYHZ.h"
#include "app/progress/uProGLJHZ.h"
#include "app/progress/uProQTXM.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uFrameDictionaries.h"
#include "platform/widgets/GridColumn.h"
#include "tests/app/progress/GridTyping.h"
#include "tests/app/progress/ProgreUnitSheets.h"

#include <QFrame>
#include <QPlainTextEdit>

namespace progress_test {
namespace {

// Drives one itemised-works frame on a bare panel, without the window. Figures go in through the
// frame's own cell edit; results are read from the frame's nodes straight after an edit, and from
// the database once SaveData has run. The formulas set here make F1 the items' total, F5 a tenth
// of it and F9 their sum, so items of 800 give a fee of 880.
class SheetFramesTest : public UnitSheetsTest {
 protected:
  void SetUp() override {
    UnitSheetsTest::SetUp();
    // The items' total, its tenth and their sum: the total fee of the unit work.
    Change({"Update ProgreHTNFYHZ Set JSGS = '分部分项清单合计', FL = 100 Where Code = 'F1'",
            "Update ProgreHTNFYHZ Set JSGS = 'F1+F5', FL = 100 Where Code = 'F9'",
            "Update ProgreHTNFYHZ Set JSGS = 'F1*费率', FL = 10 Where Code = 'F5'",
            "Update ProgreHTNFYHZ Set JSGS = '', FL = 0 Where Code = 'F_'"});
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    // A copy of the shared context, so a test can set IsEnd on it and load again without changing
    // the original.
    context = S().SelfData.HTNFBFX;
    Load();
  }
  void TearDown() override {
    ReleaseProjectFrames();
    // The frame is a child of the panel and goes with it, which is why nothing deletes it here.
    // Both go before the base fixture is torn down.
    panel.reset();
    UnitSheetsTest::TearDown();
  }
  // A fresh frame of the unit work, as the cache makes one.
  void Load() {
    // Deleting a null pointer does nothing, so the first call needs no check. A deleted Qt child
    // also leaves its parent's list, so the panel does not destroy it a second time. Nodes taken
    // from the old frame must not be used after this.
    delete frame;
    frame = new TfmProFBFXA(panel.get());
    frame->InitFrame();
    frame->LoadData(context);
  }
  // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. A
  // missing row is reported with its key and the invalid node is still handed back.
  widgets::TreeNode Node(const QString& guidc) const {
    const widgets::TreeNode node = frame->FindNode("GUIDC", guidc);
    EXPECT_TRUE(node.Valid()) << guidc.toStdString();
    return node;
  }
  // An empty cell reads as 0 here, so a 0 does not tell a null from a stored zero.
  double Of(const QString& guidc, const char* field) const { return frame->NodeValue(Node(guidc), field).toDouble(); }
  // Returns what the frame's edit reports. The tests take false to mean that the cell refused the
  // text.
  bool Type(const QString& guidc, const char* field, const QString& text) {
    return frame->EditCell(Node(guidc), field, text);
  }
  // Field and table names cannot be bound as SQL parameters, so they are put into the text, while
  // the row key is bound. Reads only live rows of period 2 of contract c1.
  static double Stored(const QString& guidc, const char* field) {
    return Number(QStringLiteral("Select %1 From %2 Where GUIDC = :g And Period = 2 And IsDel = 0")
                      .arg(QLatin1String(field), progress::QuotedItemTable("c1")),
                  {{"g", guidc}});
  }
  // The amount of unit work c1U1 in the fee tree of period 2. The row is found by two keys, the
  // page it belongs to and the unit work's node in that period.
  double Fyhz(const char* field) const {
    return Number(QStringLiteral("Select %1 From FYHZ Where IsType = 1 And GUIDB = :g And GUIDA = :a").arg(field),
                  {{"g", PageNode("c1", 2, 1)}, {"a", UnitNode("c1", 2, "c1U1")}});
  }

  std::unique_ptr<QFrame> panel;
  TfmProFBFXA* frame = nullptr;
  TSelfData context;
};

// Follows one figure through two stages. The edit alone must bring the row, its materials, the
// division and the sheet total up to date in the frame; the save must then carry them into the
// tables of the other sheets.
TEST_F(SheetFramesTest, AnApprovedQuantityReachesTheRowsBelowTheGroupsAndEverySheetAfterTheSave) {
  ASSERT_TRUE(Type("c1U1i1", "SDL", "40"));
  // The row: 40 of 100 at 20 with a labour cost of 5 each.
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SDL"), 40);
  // The rate is the quantity over the contract quantity in percent: 40 of 100 is 40, so here it
  // happens to equal the quantity.
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SDBL"), 40);
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SDHJ"), 800);
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SD_DERGFMoney"), 200);
  // Its materials by their share of its contract quantity (30 and 70 of 100, at 10).
  EXPECT_DOUBLE_EQ(Of("c1U1m1", "SDL"), 12);
  EXPECT_DOUBLE_EQ(Of("c1U1m2", "SDL"), 28);
  EXPECT_DOUBLE_EQ(Of("c1U1m1", "SDHJ"), 120);
  // The division and the sheet total.
  EXPECT_DOUBLE_EQ(Of("c1U1d", "SDHJ"), 800);
  // The total is the item's 800 alone. The materials' amounts, such as the 120 above, are parts of
  // that price and are not added on top of it.
  EXPECT_DOUBLE_EQ(frame->FSelfData.SDMoney, 800);
  // The same total under the name that F1's formula in SetUp uses. The fee summary gets its 800
  // through this name.
  EXPECT_DOUBLE_EQ(Var("分部分项清单合计", frame->FSelfData, "SDMoney"), 800);

  frame->SaveData();
  EXPECT_DOUBLE_EQ(Stored("c1U1i1", "SDL"), 40);
  EXPECT_DOUBLE_EQ(Stored("c1U1m2", "SDL"), 28);
  // The item's labour row of the period.
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From ProgreRGFTC Where GUIDC = 'c1U1i1' And Period = 2 And IsType = 0"), 40);
  EXPECT_DOUBLE_EQ(Number("Select OriDERGF From ProgreRGFTC Where GUIDC = 'c1U1i1' And Period = 2 And IsType = 0"),
                   200);
  // The items' part of the resource summary; the measures' part stays.
  const auto resource = [&](const char* field) {
    return Number(QStringLiteral("Select %1 From ProgreHTNGLJHZ Where Name = '钢筋' And GGXH = 'HRB400' And Period = 2 "
                                 "And GUIDE = 'c1' And GUIDB = :n And IsDel = 0")
                      .arg(field),
                  {{"n", context.TreeGUIDA}});
  };
  EXPECT_DOUBLE_EQ(resource("SDL_FB"), 12);
  EXPECT_DOUBLE_EQ(resource("SDMoney_FB"), 120);
  // The row's quantity is the items' part plus the measures' part. The latter is read back instead
  // of being written as a number, as this save does not set it.
  EXPECT_DOUBLE_EQ(resource("SDL"), 12 + resource("SDL_CS"));
  // The fee summary: F1 800, F5 80, the total 880, up the period's fee tree and into A.1.
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From ProgreHTNFYHZ Where Code = 'F9' And Period = 2 And GUIDE = 'c1' "
                          "And GUIDB = :n And IsDel = 0",
                          {{"n", context.TreeGUIDA}}),
                   880);
  EXPECT_DOUBLE_EQ(Fyhz("SDMoney"), 880);
  // The fee tree is keyed by the node of one period, so the project's node of period 2 is looked
  // up first from its bill key.
  const QString project = Scalar("Select GUIDA From ProgreChildTree Where GUIDC = 'c1P' And Period = 2").toString();
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 1 And GUIDB = :g And GUIDA = :a",
                          {{"g", PageNode("c1", 2, 1)}, {"a", project}}),
                   880);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where IsType = 11 And ProID = 1 And Period = 2"), 880);
}

// A text that is no number, typed into a figure cell of the frame's grid, enters 0 as the frame's
// rule has it; the user is told so.
TEST_F(SheetFramesTest, ATextThatIsNoNumberTypedIntoAFigureCellEntersZeroAndSaysSo) {
  // The typing goes through the grid's own cells here, not through the frame's EditCell as Type
  // does, so the panel is shown first.
  panel->show();
  TFrameTreeList& grid = *frame->SheetGrid();
  // Both lambdas look the row up anew on each call, so no index or value from before an edit is
  // used again. The helper also gets the list of messages shown, to check that the user was told.
  ExpectTextsThatAreNoNumberEnterZero(
      grid, [&](const char* field) { return Node("c1U1i1").Index(grid.FieldColumn(field)->Id()); },
      [&](const char* row, const char* field) { return Of(row, field); }, shown_);
}

// The second save must replace the fee of the first, not add to it: 50 at 20 is 1000, plus a tenth
// is 1100, whereas adding would give 1980.
TEST_F(SheetFramesTest, TheFeeSummaryBehindFollowsEverySaveOfTheItems) {
  const auto total = [&] {
    return Number("Select SDMoney From ProgreHTNFYHZ Where Code = 'F9' And Period = 2 And GUIDE = 'c1' "
                  "And GUIDB = :n And IsDel = 0",
                  {{"n", context.TreeGUIDA}});
  };
  ASSERT_TRUE(Type("c1U1i1", "SDL", "40"));
  frame->SaveData();
  ASSERT_DOUBLE_EQ(total(), 880);
  // The same fee summary, a second time: F1 1000 and F5 its tenth.
  ASSERT_TRUE(Type("c1U1i1", "SDL", "50"));
  frame->SaveData();
  EXPECT_DOUBLE_EQ(total(), 1100);
}

// Hiding a row affects only the display. A hidden item must stay in the division, in the sheet
// total and in the fees posted by the save.
TEST_F(SheetFramesTest, RowsKeptOutOfSightStillCount) {
  Exec(QStringLiteral("Update %1 Set SDL = 10, SDHJ = 200, IsHidden = 1 Where GUIDC = 'c1U1i2' And Period = 2")
           .arg(progress::QuotedItemTable("c1")));
  // The row was changed in the table behind the frame, so a new frame has to read it.
  Load();
  EXPECT_TRUE(frame->SheetGrid()->NodeHidden(Node("c1U1i2")));
  // The total is right straight after loading, before any edit: the hidden row's 200 is the only
  // amount.
  EXPECT_DOUBLE_EQ(frame->FSelfData.SDMoney, 200);
  ASSERT_TRUE(Type("c1U1i1", "SDL", "40"));
  // 40 at 20 is 800, plus the hidden row's 200.
  EXPECT_DOUBLE_EQ(Of("c1U1d", "SDHJ"), 1000);
  EXPECT_DOUBLE_EQ(frame->FSelfData.SDMoney, 1000);
  frame->SaveData();
  // The items' 1000 plus the tenth that F5 adds.
  EXPECT_DOUBLE_EQ(Fyhz("SDMoney"), 1100);
}

// Starts from the rate instead of the quantity: 25 percent of 100 is 25, and the materials take
// the same rate on their own contract quantities, 30 and 70, giving 7.5 and 17.5.
TEST_F(SheetFramesTest, RatesAndAmountsSpreadThroughTheItemsRate) {
  ASSERT_TRUE(Type("c1U1i1", "SDBL", "25"));
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SDL"), 25);
  EXPECT_DOUBLE_EQ(Of("c1U1m1", "SDBL"), 25);
  EXPECT_DOUBLE_EQ(Of("c1U1m1", "SDL"), 7.5);
  EXPECT_DOUBLE_EQ(Of("c1U1m2", "SDL"), 17.5);
  // A declared quantity fills the approved side only while it is unset.
  ASSERT_TRUE(Type("c1U1i2", "SBL", "10"));
  EXPECT_DOUBLE_EQ(Of("c1U1i2", "SDL"), 10);
  ASSERT_TRUE(Type("c1U1i1", "SBL", "10"));
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SDL"), 25);
  // Approved less declared, 25 - 10. It turns negative when more was declared than approved.
  EXPECT_DOUBLE_EQ(Of("c1U1i1", "SHCELC"), 15);
  // 25 at 20 and 10 at 20. The declared side below has 10 at 20 for both items.
  EXPECT_DOUBLE_EQ(Of("c1U1d", "SDHJ"), 500 + 200);
  EXPECT_DOUBLE_EQ(Of("c1U1d", "SBMoney"), 200 + 200);
}

// Checks three kinds of refusal: by the row's place in the tree or the column, by the row's lock,
// and by the period being closed. A refused edit must leave both the frame and the table as they
// were.
TEST_F(SheetFramesTest, GroupRowsClosedPeriodsAndLocksRefuseTheEdit) {
  EXPECT_FALSE(Type("c1U1d", "SDL", "5")) << "a group row";
  EXPECT_FALSE(Type("c1U1m1", "SDL", "5")) << "a row below an item";
  EXPECT_FALSE(Type("c1U1i1", "SDHJ", "5")) << "an amount";
  Exec(QStringLiteral("Update %1 Set SBLock = 1 Where GUIDC = 'c1U1i1' And Period = 2")
           .arg(progress::QuotedItemTable("c1")));
  Load();
  EXPECT_FALSE(Type("c1U1i1", "SBL", "5"));
  EXPECT_FALSE(Type("c1U1i1", "SBBL", "5"));
  // SBLock shuts the declared quantity and rate only; the approved side of the same row still
  // takes a figure.
  EXPECT_TRUE(Type("c1U1i1", "SDL", "5"));

  // The frame takes the closed state from the context it is loaded with, so the change needs a new
  // Load.
  context.IsEnd = 1;
  Load();
  EXPECT_FALSE(Type("c1U1i2", "SDL", "7"));
  EXPECT_DOUBLE_EQ(Of("c1U1i2", "SDL"), 0);
  // Even an explicit save writes no figure for the refused edit.
  frame->SaveData();
  EXPECT_DOUBLE_EQ(Stored("c1U1i2", "SDL"), 0);
}

TEST_F(SheetFramesTest, ABillLineWithoutASheetRowTakesAFigureAndReadsItBack) {
  // The line is added to the bill only, with no row for it in the period's sheet table. The frame
  // must show it all the same and create the sheet row when a figure is saved.
  Insert("CJZDWFBFX", {{"GUIDA", "c1U1i3"}, {"GUIDB", "c1U1d"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                       {"DataID", "000000010000000100000003"}, {"Parent", "0000000100000001"}, {"Level", 2},
                       {"Name", "新增"}, {"Unit", "m3"}, {"GCL", 10}, {"ZHDJ", 5}, {"ZHHJ", 50}, {"IsDel", 0}});
  Load();
  // IsDrf tells the save what to do with a row: -1 is a bill line with no sheet row yet, 1 one
  // that has taken a figure and is to be inserted, and 0 a row read back with nothing to write.
  EXPECT_EQ(frame->NodeValue(Node("c1U1i3"), "IsDrf").toInt(), -1);
  ASSERT_TRUE(Type("c1U1i3", "SDL", "4"));
  EXPECT_EQ(frame->NodeValue(Node("c1U1i3"), "IsDrf").toInt(), 1);
  frame->SaveData();
  // The new row's key is the bill key followed by the period, c1U1i3 and 2. In SQL a null operand
  // makes the whole joined text null, so one missing key is enough to fail the comparison.
  EXPECT_EQ(Scalar(QStringLiteral("Select GUIDA || '|' || GUIDB || '|' || GUIDE || '|' || Period || '|' || ProID "
                                  "From %1 Where GUIDC = 'c1U1i3'")
                       .arg(progress::QuotedItemTable("c1")))
                .toString(),
            QStringLiteral("c1U1i32|%1|c1|2|1").arg(context.TreeGUIDA));
  Load();
  EXPECT_DOUBLE_EQ(Of("c1U1i3", "SDL"), 4);
  // 4 at the bill's unit price of 5.
  EXPECT_DOUBLE_EQ(Of("c1U1i3", "SDHJ"), 20);
  EXPECT_EQ(frame->NodeValue(Node("c1U1i3"), "IsDrf").toInt(), 0);
}

TEST_F(SheetFramesTest, ARowReadBackIsWrittenAgainOnlyWhenItIsChanged) {
  ASSERT_TRUE(Type("c1U1i1", "SBL", "4"));
  frame->SaveData();
  ASSERT_EQ(Stored("c1U1i1", "IsDrf"), 2) << "the writer leaves an update's mark in the table";
  Load();
  // The 2 stored by the last save must not be taken over as an edit. If it were, the save below
  // would write this frame's 4 over the 7 stored meanwhile.
  EXPECT_EQ(frame->NodeValue(Node("c1U1i1"), "IsDrf").toInt(), 0) << "read back, it holds no edit";
  // Another window writes the row meanwhile; an edit of another row leaves it as that window stored it.
  Exec(QStringLiteral("Update %1 Set SBL = 7, SBMoney = 140 Where GUIDC = 'c1U1i1' And Period = 2")
           .arg(progress::QuotedItemTable("c1")));
  ASSERT_TRUE(Type("c1U1i2", "SBL", "5"));
  frame->SaveData();
  EXPECT_DOUBLE_EQ(Stored("c1U1i1", "SBL"), 7);
  EXPECT_DOUBLE_EQ(Stored("c1U1i1", "SBMoney"), 140);
  // 5 at 20: the edited row itself is written as usual.
  EXPECT_DOUBLE_EQ(Stored("c1U1i2", "SBMoney"), 100);
}

TEST_F(SheetFramesTest, TheRowsLeftExpandedAreExpandedAgainEachAlone) {
  const auto leave = [](const char* row, int expanded) {
    Exec(QStringLiteral("Update %1 Set IsExpanded = :x Where GUIDC = :g And Period = 2").arg(progress::QuotedItemTable("c1")),
         {{"x", expanded}, {"g", row}});
  };
  // The item is stored as collapsed in both rounds, so opening the division must not open the item
  // below it as well.
  for (const int division : {1, 0}) {
    leave("c1U1d", division);
    leave("c1U1i1", 0);
    Load();
    EXPECT_EQ(Node("c1U1d").Expanded(), division == 1) << division;
    EXPECT_FALSE(Node("c1U1i1").Expanded()) << "a row below keeps its own state";
  }
}

TEST_F(SheetFramesTest, TheBottomMemosFollowTheFocusedRow) {
  frame->GotoNode(Node("c1U1i1"));
  EXPECT_EQ(frame->mmXMTZ->toPlainText(), QStringLiteral("三类土"));
  frame->GotoNode(Node("c1U1i2"));
  // The text is set while c1U1i2 has the focus, so the save must put it on that row and leave
  // c1U1i1 without one.
  frame->mmGCLJSSB->setPlainText(QStringLiteral("5*2"));
  frame->SaveData();
  EXPECT_EQ(Scalar(QStringLiteral("Select GCLJSSB From %1 Where GUIDC = 'c1U1i2' And Period = 2")
                       .arg(progress::QuotedItemTable("c1")))
                .toString(),
            QStringLiteral("5*2"));
  EXPECT_TRUE(Scalar(QStringLiteral("Select IfNull(GCLJSSB, '') From %1 Where GUIDC = 'c1U1i1' And Period = 2")
                         .arg(progress::QuotedItemTable("c1")))
                  .toString()
                  .isEmpty());
}

}  // namespace
}  // namespace progress_test

namespace progress_test {
namespace {

// Same arrangement as for the itemised works, but this frame holds several kinds of measures in
// one tree and keeps separate totals for the lump-sum, unit-price and safety measures.
class MeasuresFrameTest : public UnitSheetsTest {
 protected:
  void SetUp() override {
    UnitSheetsTest::SetUp();
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    context = S().SelfData.HTNZJCSXM;
    // Gives the rate-priced row a labour amount, so that its labour share can be checked: 25
    // percent of 400 is 100.
    Exec("Update ProgreHTNCSXM Set DERGFHJ = 400 Where GUIDC = 'c1U1zg1' And Period = 2");
    Load();
  }
  void TearDown() override {
    ReleaseProjectFrames();
    panel.reset();
    UnitSheetsTest::TearDown();
  }
  void Load() {
    delete frame;
    frame = new TfmProCSXMA(panel.get());
    frame->InitFrame();
    frame->LoadData(context);
  }
  widgets::TreeNode Node(const QString& guidc) const {
    const widgets::TreeNode node = frame->FindNode("GUIDC", guidc);
    EXPECT_TRUE(node.Valid()) << guidc.toStdString();
    return node;
  }
  double Of(const QString& guidc, const char* field) const { return frame->NodeValue(Node(guidc), field).toDouble(); }
  bool Type(const QString& guidc, const char* field, const QString& text) {
    return frame->EditCell(Node(guidc), field, text);
  }

  std::unique_ptr<QFrame> panel;
  TfmProCSXMA* frame = nullptr;
  TSelfData context;
};

TEST_F(MeasuresFrameTest, ARatePricedRowTakesItsRateOnTheContractAmountAndKeepsItsQuantityCellsShut) {
  // The row has no quantity to price, so the rate is its only way in, and amounts cannot be typed
  // directly.
  for (const char* field : {"SBL", "SDL", "SBMoney", "SDHJ"}) EXPECT_FALSE(Type("c1U1zg1", field, "5")) << field;
  ASSERT_TRUE(Type("c1U1zg1", "SBBL", "25"));
  EXPECT_DOUBLE_EQ(Of("c1U1zg1", "SBL"), 0);
  // 25 percent of a contract amount of 1000. The quantity stays 0, and the approved side, still
  // unset, takes the same rate and amount.
  EXPECT_DOUBLE_EQ(Of("c1U1zg1", "SBMoney"), 250);
  EXPECT_DOUBLE_EQ(Of("c1U1zg1", "SB_DERGFMoney"), 100);
  EXPECT_DOUBLE_EQ(Of("c1U1zg1", "SDBL"), 25);
  EXPECT_DOUBLE_EQ(Of("c1U1zg1", "SDHJ"), 250);
  EXPECT_DOUBLE_EQ(Of("c1U1zg", "SBMoney"), 250);
  // The other two lump-sum amounts are read from the frame, so the check rests only on the 250
  // entered here.
  EXPECT_DOUBLE_EQ(frame->LumpSumContext().SBMoney, 250 + Of("c1U1z1", "SBMoney") + Of("c1U1zf", "SBMoney"));
}

TEST_F(MeasuresFrameTest, TheKindsNeverTouchEachOtherAndOnlyLumpSumSafetyMeasuresCountTwice) {
  // Taken before the edit, because the lump-sum root already sums rows that this test does not
  // set.
  const double lumpSumRoot = Of("c1U1zr", "SDHJ");
  ASSERT_TRUE(Type("c1U1j1", "SDL", "5"));
  EXPECT_DOUBLE_EQ(Of("c1U1j1", "SDHJ"), 150);
  EXPECT_DOUBLE_EQ(Of("c1U1jr", "SDHJ"), 150);
  EXPECT_DOUBLE_EQ(Of("c1U1zr", "SDHJ"), lumpSumRoot);
  EXPECT_DOUBLE_EQ(frame->UnitPriceContext().SDMoney, 150);
  // The safety total is the amount of c1U1z1, which the lump-sum total checked at the end contains
  // as well. That is the only overlap between the totals.
  EXPECT_DOUBLE_EQ(frame->SafetyContext().SDMoney, Of("c1U1z1", "SDHJ"));
  EXPECT_DOUBLE_EQ(Var("单价措施费合计", frame->UnitPriceContext(), "SDMoney"), 150);

  // Now the other way round: 10 percent of 1000 adds 100 to the lump sum and must leave the
  // unit-price 150 alone.
  ASSERT_TRUE(Type("c1U1zg1", "SDBL", "10"));
  EXPECT_DOUBLE_EQ(Of("c1U1jr", "SDHJ"), 150);
  EXPECT_DOUBLE_EQ(frame->UnitPriceContext().SDMoney, 150);
  EXPECT_DOUBLE_EQ(frame->SafetyContext().SDMoney, Of("c1U1z1", "SDHJ"));
  EXPECT_DOUBLE_EQ(frame->LumpSumContext().SDMoney, 100 + Of("c1U1z1", "SDHJ") + Of("c1U1zf", "SDHJ"));
}

// With the lock set, the declared amount is still open and works back to the rate: 60 of a
// contract amount of 300 is 20 percent.
TEST_F(MeasuresFrameTest, ALockedRowWithAContractQuantityKeepsItsAmountsOpen) {
  Exec("Update ProgreHTNCSXM Set SBLock = 1 Where GUIDC = 'c1U1j1' And Period = 2");
  Load();
  EXPECT_FALSE(frame->CellOpen(Node("c1U1j1"), "SBL"));
  EXPECT_FALSE(frame->CellOpen(Node("c1U1j1"), "SBBL"));
  EXPECT_TRUE(frame->CellOpen(Node("c1U1j1"), "SBMoney"));
  EXPECT_TRUE(frame->CellOpen(Node("c1U1j1"), "SDL"));
  ASSERT_TRUE(Type("c1U1j1", "SBMoney", "60"));
  EXPECT_DOUBLE_EQ(Of("c1U1j1", "SBBL"), 20);
  frame->SaveData();
  EXPECT_DOUBLE_EQ(Number("Select SBMoney From ProgreHTNCSXM Where GUIDC = 'c1U1j1' And Period = 2 And IsDel = 0"), 60);
}

}  // namespace
}  // namespace progress_test

namespace progress_test {
namespace {

// This sheet is a flat query, not a tree, so edits and reads go through the dataset's records.
// SetUp does not load the frame: each test changes the tables first and then calls Load itself.
class OtherItemsFrameTest : public UnitSheetsTest {
 protected:
  void SetUp() override {
    UnitSheetsTest::SetUp();
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    context = S().SelfData.HTNQTXM;
  }
  void TearDown() override {
    ReleaseProjectFrames();
    panel.reset();
    UnitSheetsTest::TearDown();
  }
  void Load() {
    delete frame;
    frame = new TfmProQTXM(panel.get());
    frame->InitFrame();
    frame->LoadData(context);
  }
  bool Type(const QString& guidc, const char* field, const QString& text) {
    db::Query& rows = *frame->qryHTNQTXM;
    // The row must be current before the next line, since FieldEditable is asked about a field
    // only and not about a row.
    EXPECT_TRUE(rows.Locate("GUIDC", guidc)) << guidc.toStdString();
    if (!frame->FieldEditable(field)) return false;
    rows.Edit();
    rows.FieldByName(field).SetText(text);
    rows.CheckBrowseMode();
    return true;
  }
  double Of(const QString& guidc, const char* field) { return F(*frame->qryHTNQTXM, guidc, field); }

  std::unique_ptr<QFrame> panel;
  TfmProQTXM* frame = nullptr;
  TSelfData context;
};

TEST_F(OtherItemsFrameTest, ARateOnAnAmountRowFillsTheApprovedSideAndTheBlockTotals) {
  // The amounts are chosen for the checks below: 50 percent of 2000 is 1000, and with 300 from
  // earlier periods the running total is 1300.
  Exec("Update ProgreHTNQTXM Set YSHTHJ = 2000, UpLJMoney = 300 Where GUIDC = 'c1U1q1' And Period = 2");
  Load();
  EXPECT_FALSE(frame->FieldEditable("SBL")) << "no contract quantity";
  ASSERT_TRUE(Type("c1U1q1", "SBBL", "50"));
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "SBL"), 0);
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "SDBL"), 50);
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "SDL"), 0);
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "SDHJ"), 1000);
  EXPECT_DOUBLE_EQ(Of("c1U1q1", "LJMoney"), 1300);
  // The block root and the block's variable.
  const int root = frame->qryHTNQTXM->FindRow("IsType", 1);
  // FindRow gives a negative index when nothing matches, which must not reach RowValue.
  ASSERT_GE(root, 0);
  EXPECT_DOUBLE_EQ(frame->qryHTNQTXM->RowValue(root, frame->qryHTNQTXM->FieldIndex("SDHJ")).toDouble(), 1000);
  EXPECT_DOUBLE_EQ(frame->FJDZFSelfData.HTNZLJE.SDMoney, 1000);
  EXPECT_DOUBLE_EQ(Var("暂列金额", frame->FJDZFSelfData.HTNZLJE, "SDMoney"), 1000);
  // At least, not exactly, 1000: the total over all blocks may hold amounts of rows this test does
  // not set.
  EXPECT_GE(frame->FJDZFSelfData.HTNQTXM.SDMoney, 1000);
  frame->SaveData();
  EXPECT_DOUBLE_EQ(Number("Select SDHJ From ProgreHTNQTXM Where GUIDC = 'c1U1q1' And Period = 2"), 1000);
}

TEST_F(OtherItemsFrameTest, ADeclaredQuantityLeavesASetApprovedQuantityAndDeletedRowsStayOut) {
  Exec("Update ProgreHTNQTXM Set SDL = 2, SDHJ = 200 Where GUIDC = 'c1U1w1' And Period = 2");
  // Deleted rows stay in the table with a negative IsDel, so the load has to leave them out.
  Exec("Update ProgreHTNQTXM Set IsDel = -1 Where GUIDC = 'c1U1t2' And Period = 2");
  Load();
  EXPECT_LT(frame->qryHTNQTXM->FindRow("GUIDC", "c1U1t2"), 0);
  ASSERT_TRUE(Type("c1U1w1", "SBL", "3"));
  EXPECT_DOUBLE_EQ(Of("c1U1w1", "SDL"), 2);
  EXPECT_DOUBLE_EQ(Of("c1U1w1", "SDHJ"), 200);
  // 2 approved less 3 declared.
  EXPECT_DOUBLE_EQ(Of("c1U1w1", "SHCELC"), -1);
  // The visa-and-claim block carries this node's keys, whatever was loaded before.
  EXPECT_EQ(frame->FJDZFSelfData.HTNQZSP.TreeGUIDA, context.TreeGUIDA);
  EXPECT_EQ(frame->FJDZFSelfData.HTNQZSP.NavBarTreeGUIDA, context.NavBarTreeGUIDA);

  context.IsEnd = 1;
  Load();
  EXPECT_FALSE(Type("c1U1w1", "SBL", "4"));
  // Neither figure is there: the 3 typed before was never saved and went with the old frame, and
  // the 4 was refused.
  EXPECT_DOUBLE_EQ(Of("c1U1w1", "SBL"), 0);
}

}  // namespace
}  // namespace progress_test
