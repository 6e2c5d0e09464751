// The display group per sheet, the fill colour of rows and the two show-only switches.
#include "app/settlement/uFinishWorkTools.h"
#include "app/tools/uSysConfig.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QCheckBox>

namespace settle_test {
namespace {

using namespace settlement;

// Covers the display tools of the settlement sheets, first as a plain table from sheet kind to
// tools, then in the window. The later tests open a unit project, switch pages or tick a box, and
// compare three places that must agree: the controls, the rows read again and the stored columns
// gdBkColor and IsHidden. Ticking cbShowCLQD or cbCLCL updates IsHidden for the contract's rows,
// records the switch in the system settings and reloads the sheet. The last test looks at the
// statements behind those switches.
TEST(SheetToolsTable, EachSheetOffersItsTools) {
  const QStringList bill{" 顶", "目", "定", "全 "}, numbered{" 1 ", " 2 ", " 3 ", " 4 "};
  const struct {
    TToolSheet sheet;
    bool grid, colour, levels;
    QStringList captions;
  } cases[] = {
      {TToolSheet::Description, false, false, false, {}},  {TToolSheet::FeeDetails, true, false, false, {}},
      {TToolSheet::Items, true, true, true, bill},          {TToolSheet::Measures, true, true, true, bill},
      {TToolSheet::OtherItems, true, true, true, numbered}, {TToolSheet::Resources, true, false, false, {}},
      {TToolSheet::FeeSummary, true, false, false, {}},     {TToolSheet::Labour, true, false, true, numbered},
      {TToolSheet::LabourFees, false, false, false, {}},    {TToolSheet::Material, true, false, true, numbered},
      {TToolSheet::MaterialFees, false, false, false, {}},  {TToolSheet::SheetSummaries, false, false, false, {}},
      {TToolSheet::PageOrSummary, true, false, false, {}},
  };
  for (const auto& c : cases) {
    const TSheetTools tools = SheetTools(c.sheet);
    SCOPED_TRACE(int(c.sheet));
    EXPECT_EQ(tools.gridSettings, c.grid);
    EXPECT_EQ(tools.fillColour, c.colour);
    EXPECT_EQ(tools.levels, c.levels);
    EXPECT_EQ(tools.captions, c.captions);
  }
}

// Gives the window tests one contract with a bill, a shortcut to a unit project's sheets and
// readers for the stored colour and the hidden mark.
class ToolsTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // The bill node must be opened before its unit row can be chosen. The sheets of that unit are
  // then loaded in the window returned.
  TfmFinishWorkMain& OpenUnit(const QString& unit) {
    Open(Node("c1", nkBill));
    ChooseBillRow(unit);
    return *window;
  }
  // This reads the stored value, so a colour set in the window shows here only after
  // SaveDataLists.
  static QString Colour(const QString& guidc) {
    return Scalar("Select gdBkColor From FinishWork_JSFBFX Where GUIDC = :g", {{"g", guidc}}).toString();
  }
  // A table name cannot be bound as a parameter and is put into the text; the key is bound.
  static int Hidden(const char* table, const QString& guida) {
    return Scalar(QStringLiteral("Select IsHidden From %1 Where GUIDA = :g").arg(QLatin1String(table)), {{"g", guida}})
        .toInt();
  }
};

TEST_F(ToolsTest, TheSheetShownSetsTheDisplayGroup) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  w.pcJSQD->SetActivePageIndex(0);
  EXPECT_TRUE(w.btnSetColor->isEnabled());
  EXPECT_TRUE(w.btnMu->isEnabled());
  // The captions are spread over fixed buttons: btnDing shows the first, btnMu the second and
  // btnQuan the fourth.
  EXPECT_EQ(w.btnQuan->text(), "全 ");
  w.pcJSQD->SetActivePageIndex(3);
  EXPECT_FALSE(w.btnSetColor->isEnabled()) << "the resource summary";
  EXPECT_FALSE(w.btnDing->isEnabled());
  // The resource summary loses colour and levels but keeps the grid settings, so the buttons have
  // to be switched one by one and not as a group.
  EXPECT_TRUE(w.btnSetGrid->isEnabled());
  w.pcJSQD->SetActivePageIndex(2);
  // The other items use the numbered captions, and the same button that showed the bill caption
  // now shows the first number.
  EXPECT_EQ(w.btnDing->text(), " 1 ");
  // The labour sheet: levels yes, colour no.
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  w.pcRGFTC->SetActivePageIndex(0);
  EXPECT_FALSE(w.btnSetColor->isEnabled());
  // The menu item has to follow the button, or the colour could still be reached through the menu.
  EXPECT_FALSE(w.BarManager1->Item("barSetColorItem")->isEnabled());
  EXPECT_TRUE(w.btnMu->isEnabled());
  EXPECT_TRUE(w.lblShowLevel->isEnabled());
  EXPECT_EQ(w.btnMu->text(), " 2 ");
  w.pcRGFTC->SetActivePageIndex(1);
  EXPECT_FALSE(w.btnSetGrid->isEnabled()) << "the labour fee table";
  Open(Node("c1", nkDescription));
  EXPECT_FALSE(w.btnSetGrid->isEnabled());
}

TEST_F(ToolsTest, RowsTakeColoursByNameOrNumberOnTheBillSheetsOnly) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  w.pcJSQD->SetActivePageIndex(0);
  // The colour goes to the current row of the sheet shown, so the cursor is placed first.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  w.SetRowColour(rtl::clRed);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Colour("c1U1i1"), "clRed");
  w.SetRowColour(rtl::RGB(1, 2, 3));
  ASSERT_TRUE(w.SaveDataLists());
  // Red is the lowest byte and blue the highest of the three: 1, 2, 3 become 03 02 01 behind a
  // leading 00.
  EXPECT_EQ(Colour("c1U1i1"), "$00030201") << "a colour without a name as its number";
  w.ClearRowColour();
  ASSERT_TRUE(w.SaveDataLists());
  // Clearing stores an empty text and not the number of some default colour.
  EXPECT_EQ(Colour("c1U1i1"), "");
  // The resource summary takes none.
  w.pcJSQD->SetActivePageIndex(3);
  EXPECT_EQ(w.ColourTargetDataSet(), nullptr);
  // Tag goes up with unsaved changes. Finding it the same afterwards shows that the call did not
  // touch the query.
  const int before = w.qryJSGLJHZ->Tag();
  w.SetRowColour(rtl::clRed);
  EXPECT_EQ(w.qryJSGLJHZ->Tag(), before);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSGLJHZ Where IfNull(gdBkColor, '') <> ''"), 0);
  // Page 6 takes colours although page 3 does not, so the target depends on the page and not on
  // the bill node alone.
  w.pcJSQD->SetActivePageIndex(6);
  EXPECT_EQ(w.ColourTargetDataSet(), w.qryJSDJCS);
  // The empty item of the colour menu never shows.
  w.btnSetColorPaintBar();
  EXPECT_FALSE(w.barBtnNull->isVisible());
}

TEST_F(ToolsTest, AdjustedOnlyHidesTheContractsRowsNotAdjustedAndShowsThemAgain) {
  TfmFinishWorkMain& w = OpenUnit("c1U2");
  // Both unit projects are visited, as the marks and checks below concern rows of both.
  ChooseBillRow("c1U1");
  // Adjusted, not adjusted, no mark at all.
  Exec("Update FinishWork_JSFBFX Set IsTZ = 1 Where GUIDC = 'c1U1i1'");
  // Zero, Null and empty text are tried separately because SQL compares them differently; all
  // three must count as not adjusted.
  Exec("Update FinishWork_JSFBFX Set IsTZ = 0 Where GUIDC = 'c1U1i2'");
  Exec("Update FinishWork_JSFBFX Set IsTZ = Null Where GUIDC = 'c1U2i1'");
  Exec("Update FinishWork_JSFBFX Set IsTZ = '' Where GUIDC = 'c1U2i2'");
  // Changing the box from code sends the same signal as a click, so this line runs the whole
  // switch.
  w.cbShowCLQD->setChecked(true);
  const auto hidden = [](const QString& guidc) {
    return Scalar("Select IsHidden From FinishWork_JSFBFX Where GUIDC = :g", {{"g", guidc}}).toInt();
  };
  EXPECT_EQ(hidden("c1U1i1"), 0);
  EXPECT_EQ(hidden("c1U1i2"), 1);
  EXPECT_EQ(hidden("c1U2i1"), 1) << "every unit project of the contract; an empty mark counts as 0";
  EXPECT_EQ(hidden("c1U2i2"), 1);
  EXPECT_EQ(hidden("c1U1d"), 0) << "headings stay";
  // No measure was marked as adjusted, so the numbered measure rows must all be hidden. Rows with
  // a ProID below 1 are left out of the check.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSCSXM Where IsType = 1 And ProID >= 1 And IsHidden = 0"), 0);
  // The switch is remembered under the contract's bill node, where it can be found again when the
  // node is opened.
  EXPECT_TRUE(IsSysConfigOn(Node("c1", nkBill), kFormName));
  EXPECT_FALSE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2")) << "the sheet read again";
  EXPECT_TRUE(w.cbShowCLQD->isEnabled());
  w.cbShowCLQD->setChecked(false);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where GUIDE = 'c1' And IsHidden = 1"), 0);
  EXPECT_FALSE(IsSysConfigOn(Node("c1", nkBill), kFormName));
  EXPECT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));

  // After a save of one unit project the rule applies to that unit only.
  {
    // Signals are blocked so that the box is ticked without running the switch for the contract.
    // What follows is then the work of ApplyAdjustedOnlyFBFX alone.
    const QSignalBlocker quiet(w.cbShowCLQD);
    w.cbShowCLQD->setChecked(true);
  }
  w.ApplyAdjustedOnlyFBFX(TreeRow("c1", "c1U1", 3));
  EXPECT_EQ(hidden("c1U1i2"), 1);
  // This row has no mark and would be hidden by the switch for the whole contract, but it belongs
  // to the other unit.
  EXPECT_EQ(hidden("c1U2i1"), 0);
}

// A row hidden by "只显示调整清单" is still settled: the headings above it, the sheet's totals and
// the labour base of the measures count it, as the recalculation does.
TEST_F(ToolsTest, RowsHiddenByAdjustedOnlyStillCountInTheSumsOfTheSheet) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  db::Query& items = *w.qryJSFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  // A quantity of 50 leaves this row unadjusted, so it disappears later. The 130 typed next makes
  // its neighbour an adjusted row that stays.
  Type(items, "JSGCL", "50");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  Type(items, "JSGCL", "130");
  ASSERT_TRUE(w.SaveDataLists());
  w.cbShowCLQD->setChecked(true);
  ASSERT_FALSE(items.Locate("GUIDC", "c1U1i2")) << "within its band: hidden";
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  // This edit comes after the neighbour was hidden, so a sum over the visible rows alone would now
  // lose its 1000.
  Type(items, "JSGCL", "140");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2800);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  // The heading takes 2800 from the row shown and 1000 from the hidden one, 3800 together. The
  // labour part is 700 + 100.
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2800 + 1000);
  EXPECT_DOUBLE_EQ(F(items, "JSDERGFHJ"), 700 + 100);
  // The sheet's totals in SelfData must agree with the heading before anything is saved.
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDFBFX.JSMoney, 3800);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDFBFX.DE_JSMoney, 800);
  ASSERT_TRUE(w.qryJSCSXM->Locate("GUIDC", "c1U1z1"));
  // The measures sheet takes its base from the items at once: 800, not the 700 of the visible row.
  EXPECT_DOUBLE_EQ(F(*w.qryJSCSXM, "QFJSAMoney"), 800) << "the labour base of the rate-settled measures";
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1d'"), 3800);
  // The recalculation works from the stored rows. Equal figures before and after show that the
  // window and the recalculation count hidden rows alike.
  RecalculateSettlement("c1");
  EXPECT_DOUBLE_EQ(Number("Select JSHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1d'"), 3800);
  EXPECT_DOUBLE_EQ(Number("Select QFJSAMoney From FinishWork_JSCSXM Where GUIDC = 'c1U1z1'"), 800);
}

TEST_F(ToolsTest, AFailingSwitchLeavesRowsAndBoxAndIsShown) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));
  w.qryJSFBFX->Edit();
  // An unsaved edit is left in the sheet on purpose, to see what the failing switch does to it.
  w.qryJSFBFX->FieldByName("Remarks").SetAsString("未保存");
  w.qryJSFBFX->Post();
  // The trigger sits on the measures, not on the items. The items' update can succeed first, which
  // makes the rollback visible.
  Exec("Create Trigger no_hide Before Update Of IsHidden On FinishWork_JSCSXM Begin Select Raise(Abort, 'refused'); End");
  w.cbShowCLQD->setChecked(true);
  EXPECT_FALSE(w.cbShowCLQD->isChecked()) << "the box is put back";
  EXPECT_TRUE(w.cbShowCLQD->isEnabled());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where IsHidden = 1"), 0) << "the first update rolled back";
  // The pending edit was not stored on the way either; it must not reach the database when the
  // switch as a whole fails.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX Where Remarks = '未保存'"), 0);
  EXPECT_FALSE(IsSysConfigOn(Node("c1", nkBill), kFormName));
  ASSERT_FALSE(shown_.isEmpty());
  // The failing statement reaches the user (through the save that ran it, or the switch).
  EXPECT_TRUE(shown_.join("|").contains("refused")) << shown_.join("|").toStdString();
  EXPECT_TRUE(shown_.last().startsWith("cbShowCLQDCurChange")) << shown_.last().toStdString();
  // The rolled-back edit still counts as unsaved in the window. If Tag had been reset, a later
  // save would pass over it and the text would be lost.
  EXPECT_GT(w.qryJSFBFX->Tag(), 0) << "the edit stays pending";
}

TEST_F(ToolsTest, OverQuantityOnlyKeepsTheRowsWhoseStagesExceedTheSettledQuantity) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  const QString unit = TreeRow("c1", "c1U1", 4);
  // Labour: i1 over-allocated, i2 not; each with one stage.
  Exec("Update FinishWork_RGFTC Set JSGCL = 10, ZBSL = 12 Where GUIDC = 'c1U1i1' And IsType = 0");
  // A stage quantity equal to the settled one, 10 against 10, is not over. Only 12 against 10
  // keeps its row.
  Exec("Update FinishWork_RGFTC Set JSGCL = 10, ZBSL = 10 Where GUIDC = 'c1U1i2' And IsType = 0");
  // A labour stage shares the GUIDC of its item and has a GUIDA of its own, here the item's name
  // with an s added.
  for (const char* item : {"c1U1i1", "c1U1i2"})
    Insert("FinishWork_RGFTC", {{"GUIDA", QString(item) + "s"}, {"GUIDB", unit}, {"GUIDC", item}, {"GUIDE", "c1"},
                                {"IsType", 1}, {"IsDel", 0}, {"IsHidden", 0}});
  // Materials: m1 over-allocated, m2 not.
  const QString cls = "cls";
  // m1 has 6 in stages against 5 settled and stays; m2 with 6 against 6 goes. Material stages
  // refer to their item by GUIDD instead of a shared GUIDC.
  for (const auto& [key, settled, stages] : {std::tuple{"m1", 5.0, 6.0}, std::tuple{"m2", 6.0, 6.0}}) {
    Insert("FinishWork_CLTC", {{"GUIDA", key}, {"GUIDB", cls}, {"GUIDE", "c1"}, {"IsType", 0}, {"IsDel", 0},
                               {"JSSL", settled}, {"ZBSL", stages}, {"IsHidden", 0}});
    Insert("FinishWork_CLTC", {{"GUIDA", QString(key) + "s"}, {"GUIDB", cls}, {"GUIDD", key}, {"GUIDE", "c1"},
                               {"IsType", 1}, {"IsDel", 0}, {"IsHidden", 0}});
  }
  w.cbCLCL->setChecked(true);
  // The item's GUIDA is looked up with IsType = 0, because the stage row has the same GUIDC and
  // could be returned instead.
  const QString i1 = Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0").toString();
  const QString i2 = Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDC = 'c1U1i2' And IsType = 0").toString();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  EXPECT_EQ(Hidden("FinishWork_RGFTC", i1), 0);
  EXPECT_EQ(Hidden("FinishWork_RGFTC", "c1U1i1s"), 0) << "with its stage";
  EXPECT_EQ(Hidden("FinishWork_RGFTC", i2), 1);
  EXPECT_EQ(Hidden("FinishWork_RGFTC", "c1U1i2s"), 1);
  EXPECT_EQ(Hidden("FinishWork_CLTC", "m1"), 0);
  EXPECT_EQ(Hidden("FinishWork_CLTC", "m1s"), 0);
  EXPECT_EQ(Hidden("FinishWork_CLTC", "m2"), 1);
  EXPECT_EQ(Hidden("FinishWork_CLTC", "m2s"), 1);
  // One entry for the contract covers both labour and materials, unlike the adjusted-only switch,
  // which is kept under the bill node.
  EXPECT_TRUE(IsSysConfigOn("c1_JGJSCLCL", kFormName));
  EXPECT_FALSE(w.qryRGFTC->Locate("GUIDC", "c1U1i2")) << "the labour sheet read again";
  w.cbCLCL->setChecked(false);
  // Unticking shows items and stages again in both tables, though the labour sheet is the one on
  // screen.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where IsHidden = 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_CLTC Where IsHidden = 1"), 0);
}

TEST(ShowOnlyStatementsTable, KeysAreBoundAndStagesComeFirst) {
  // The quote makes the keys easy to recognise in a statement, and each would break the text if it
  // were pasted in.
  const QString key = "c'1";
  for (const TShowOnlySheet sheet : {TShowOnlySheet::Items, TShowOnlySheet::UnitMeasures, TShowOnlySheet::Labour,
                                     TShowOnlySheet::Materials})
    for (const bool ticked : {true, false})
      for (const TBoundStatement& s : ShowOnlyStatements(sheet, ticked, key, "u'1")) {
        // The key may appear among the bound values but not in the text, for ticking and unticking
        // alike.
        EXPECT_FALSE(s.sql.contains(key)) << s.sql.toStdString();
        EXPECT_FALSE(s.sql.contains("u'1"));
      }
  const auto labour = ShowOnlyStatements(TShowOnlySheet::Labour, true, "c", "u");
  ASSERT_EQ(labour.size(), 2u);
  // The order is tested by position: the statement that finds its rows through GUIDC has to be the
  // first of the two.
  EXPECT_TRUE(labour[0].sql.contains("GUIDC In")) << "the items' rows with their stages first";
  // Materials are asked for without a unit key, as their statements go by the contract.
  const auto materials = ShowOnlyStatements(TShowOnlySheet::Materials, false, "c");
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_TRUE(materials[0].sql.contains("IsType = 1")) << "the stages first";
}

}  // namespace
}  // namespace settle_test
