// The two adjustment sheets of the settlement's data-sheet view offscreen: labour stages by
// template (written at once, surviving a reload, the same template changing nothing), typed stage
// figures and their sums; material stages priced by the risk band, typed shares, the price method
// of a material reaching its stages; and the material commands of the view.
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/Dialogs.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinCLFTCA.h"
#include "app/settlement/uFinRGFA.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace settle_test {
namespace {

using namespace settlement;

// Adds labour templates and the way to an opened labour sheet to the sheet-view project. Figure
// reads the cells of the open sheet, including those not saved yet, while Scalar, Number and Count
// ask the database; the tests use the difference to tell what has been written.
class FinAdjustFramesTest : public SheetViewProject {
 protected:
  // A labour template of stages (name, base and adjustment coefficient).
  static void AddLabourTemplate(const QString& key, const QString& name,
                                const std::vector<std::tuple<QString, double, double>>& stages) {
    // The template itself is a row of IsType 1; its stages are rows of IsType 3 that point to it
    // through GUIDB. UseType 1 marks labour here, the material templates further down use 2. A
    // stage's key is the template's key followed by the stage name, which StageKey relies on.
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0}, {"Name", name}});
    for (const auto& [stage, base, adjust] : stages)
      Insert("FinishWork_RGFTCMB", {{"GUIDA", key + stage}, {"GUIDB", key}, {"IsType", 3}, {"UseType", 1},
                                    {"IsDel", 0}, {"Name", stage}, {"JQXS", base}, {"TZQXS", adjust}});
  }
  // The labour sheet of unit 1, its first item settled at 200 with a quota labour of 10000.
  TfmFinRGFA& LabourSheet() {
    // The order matters: opening the bill creates the rows that the update below fills in, and an
    // update that matches no row would pass unnoticed. Only then is the labour node opened, so
    // that its sheet sees the settled figures.
    OpenNav(Node("c1", nkBill));  // the itemised works are made
    Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
    TfmFinishWorkMainA& w = View();
    OpenNav(Node("c1", nkLabour));
    EXPECT_TRUE(w.qryChildTreeB->Locate("GUIDC", "c1U1"));
    // Locating only moves the cursor of the query; the click handler is what brings up the unit's
    // sheet.
    w.ChildTreeViewBClick();
    auto* sheet = qobject_cast<TfmFinRGFA*>(ActivePlainPanelFrame());
    EXPECT_NE(sheet, nullptr);
    return *sheet;
  }
  // Makes a row the current one, which ApplyTemplate works on as it is given no node. A failed
  // assertion leaves this helper only, not the test that called it.
  static void Focus(TfmProSheetFrame& sheet, const QString& field, const QString& value) {
    const widgets::TreeNode node = sheet.FindNode(field, value);
    ASSERT_TRUE(node.Valid()) << value.toStdString();
    sheet.GotoNode(node);
  }
  // Finds the row by its key on each call, so no node is kept across edits that may rebuild the
  // tree.
  static double Figure(TfmProSheetFrame& sheet, const QString& key, const char* field, const char* keyField = "GUIDA") {
    return sheet.NodeValue(sheet.FindNode(QLatin1String(keyField), key), QLatin1String(field)).toDouble();
  }
  // The row of IsType 0 belonging to a bill item, or an empty string when the sheet has not made
  // one.
  static QString LabourRow(const QString& item) {
    return Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDC = :i And IsType = 0", {{"i", item}}).toString();
  }
  // A stage row's key is the item's row key followed by the SID of the template stage. It can
  // therefore be worked out whether or not the row exists, and the same template on the same item
  // leads to the same keys.
  static QString StageKey(const QString& item, const QString& templateKey, const QString& stage) {
    return LabourRow(item) +
           Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = :s", {{"s", templateKey + stage}}).toString();
  }
};

TEST_F(FinAdjustFramesTest, ATemplateWritesItsStagesAtOnceAndTypedStagesSumIntoTheItemAndSurviveAReload) {
  AddLabourTemplate("T1", "两期", {{"一期", 100, 112}, {"二期", 100, 100}});
  AddLabourTemplate("T2", "一期", {{"全期", 100, 105}});
  TfmFinRGFA& sheet = LabourSheet();
  // The names are offered in the order the templates were added, not sorted.
  EXPECT_EQ(sheet.TemplateNames, (QStringList{"两期", "一期"}));
  const QString item = LabourRow("c1U1i1");
  ASSERT_FALSE(item.isEmpty()) << "the unit's labour rows are made on opening";
  Focus(sheet, "GUIDA", item);
  EXPECT_TRUE(sheet.CellOpen(sheet.FindNode("GUIDA", item), "Mould"));
  EXPECT_FALSE(sheet.CellOpen(sheet.FindNode("GUIDA", item), "ZBSL")) << "an item takes no stage figures";

  // Returns true only when stages were really written; the later calls with the same or an unknown
  // name return false.
  ASSERT_TRUE(sheet.ApplyTemplate("两期"));
  const QString first = StageKey("c1U1i1", "T1", "一期"), second = StageKey("c1U1i1", "T1", "二期");
  // Asked of the database before any SaveData, so applying a template must write its rows by
  // itself.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDA In (:a, :b) And IsDel = 0 And IsType = 1",
                  {{"a", first}, {"b", second}}),
            2)
      << "written with their keys at once";
  EXPECT_EQ(Scalar("Select Mould From FinishWork_RGFTC Where GUIDA = :k", {{"k", item}}).toString(), "两期");
  ASSERT_TRUE(sheet.FindNode("GUIDA", first).Valid());

  // Stage shares: typed share or quantity, the figures that follow.
  struct TCase {
    QString stage;
    const char* field;
    const char* typed;
    double quantity, share, labour, difference;
  };
  // First case: 25 % of quantity 200 is 50, 25 % of labour 10000 is 2500, and going from 100 to
  // 112 adds 12 % of that, 300. Second case: typing the quantity gives the share, 200 of 200 being
  // 100 %.
  const TCase cases[] = {
      {first, "ZBXS", "25", 50, 25, 2500, 300},        // 25 % of 200 and of 10000; 12 % more
      {second, "ZBSL", "200", 200, 100, 10000, 0},     // the whole quantity; equal coefficients
  };
  // Both cases leave their figures in the sheet, and the sums checked after the loop are built
  // from them.
  for (const TCase& c : cases) {
    const widgets::TreeNode node = sheet.FindNode("GUIDA", c.stage);
    ASSERT_TRUE(sheet.EditCell(node, c.field, c.typed)) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "ZBSL"), c.quantity) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "ZBXS"), c.share) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "TZDERGFHJ"), c.labour) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "JCHJ"), c.difference) << c.field;
  }
  // 50 + 200 = 250 and 25 + 100 = 125: the shares of the stages are not held to 100 % together.
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "ZBSL"), 250) << "the item sums its stages";
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "ZBXS"), 125);
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 300);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 300) << "the sheet's total";

  // A stage of an item not settled takes nothing.
  Focus(sheet, "GUIDA", LabourRow("c1U1i2"));
  // LabourSheet gives a settled quantity to c1U1i1 only, so the stage is created here but has
  // nothing to share out.
  ASSERT_TRUE(sheet.ApplyTemplate("一期"));
  const QString unsettled = StageKey("c1U1i2", "T2", "全期");
  EXPECT_FALSE(sheet.CellOpen(sheet.FindNode("GUIDA", unsettled), "ZBSL"));
  // The refusal must hold for the edit itself too, not just for the question whether the cell is
  // open.
  EXPECT_FALSE(sheet.EditCell(sheet.FindNode("GUIDA", unsettled), "ZBXS", "50"));

  // Saved and read again: the stages and their figures are there; the fee sheet followed.
  ActivePlainPanelFrame()->SaveData();
  // The item's sum is stored in its own row, not only worked out for display.
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = :k", {{"k", item}}), 300);
  // Saving has also created the frame of the fee sheet for the same node.
  EXPECT_NE(FindFrame(PlainFrameKey("TfmFinRGFHZ", sheet.FSelfData, 0)), nullptr);
  // Reads the rows from the database again, so the checks below prove what was stored rather than
  // what was still in memory.
  sheet.RefreshData();
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "JCHJ"), 300);
  EXPECT_DOUBLE_EQ(Figure(sheet, second, "ZBSL"), 200);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 300);

  // The same template again rebuilds nothing; another one replaces the stages.
  Focus(sheet, "GUIDA", item);
  // The row keeps both the key and the name of its template.
  EXPECT_EQ(Scalar("Select MoBanGUID || '/' || Mould From FinishWork_RGFTC Where GUIDA = :k", {{"k", item}}).toString(), "T1/两期");
  EXPECT_FALSE(sheet.ApplyTemplate("两期"));
  // The typed share would be lost if the stages had been built again.
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBXS"), 25);
  Focus(sheet, "GUIDA", item);
  ASSERT_TRUE(sheet.ApplyTemplate("一期"));
  // Replaced stages stay in the table marked with IsDel = -1; they only disappear from the tree.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDA In (:a, :b) And IsDel = -1",
                  {{"a", first}, {"b", second}}),
            2);
  EXPECT_FALSE(sheet.FindNode("GUIDA", first).Valid());
  EXPECT_TRUE(sheet.FindNode("GUIDA", StageKey("c1U1i1", "T2", "全期")).Valid());
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 0) << "a new template starts without shares";
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 0);
  Focus(sheet, "GUIDA", item);
  EXPECT_FALSE(sheet.ApplyTemplate("无此模板")) << "an unknown name changes nothing";
  // The stages of the template in force must survive a name that is not found.
  EXPECT_TRUE(sheet.FindNode("GUIDA", StageKey("c1U1i1", "T2", "全期")).Valid());
}

TEST_F(FinAdjustFramesTest, TheFindBarSearchesTheLabourSheetByCodeAndName) {
  // Called for opening the sheet; the find bar belongs to the view and offers the fields of the
  // sheet shown.
  LabourSheet();
  const QComboBox& fields = *View().FindBar.combo;
  ASSERT_EQ(fields.count(), 2);
  EXPECT_EQ(fields.itemText(0), "项目编码");
  EXPECT_EQ(fields.itemText(1), "项目名称");
}

TEST_F(FinAdjustFramesTest, TheTemplateChosenInTheGridIsAppliedAndRatiosRecalculateEveryStage) {
  AddLabourTemplate("T1", "两期", {{"一期", 100, 110}, {"二期", 100, 120}});
  TfmFinRGFA& sheet = LabourSheet();
  const QString item = LabourRow("c1U1i1");
  // The same effect as ApplyTemplate, but started by typing the name into the grid cell.
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", item), "Mould", "两期"));
  // The stages are looked for only after the pending events have run, as the edit may not rebuild
  // the tree from within itself.
  QCoreApplication::processEvents();
  const QString first = StageKey("c1U1i1", "T1", "一期"), second = StageKey("c1U1i1", "T1", "二期");
  ASSERT_TRUE(sheet.FindNode("GUIDA", first).Valid());
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", first), "ZBXS", "40"));
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", second), "ZBXS", "60"));
  // The settled quantity moves: by share the quantities follow, by quantity the shares.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 100, JSDERGFHJ = 5000 Where GUIDC = 'c1U1i1'");
  // Saving comes first: the refresh reads the database, and the shares of 40 and 60 typed above
  // exist only in the sheet until then.
  ActivePlainPanelFrame()->SaveData();
  sheet.RefreshData();
  // true keeps the shares and recalculates the quantities: 40 % of the new 100 gives 40.
  sheet.ApplyRatio(true);
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBSL"), 40);
  EXPECT_DOUBLE_EQ(Figure(sheet, second, "JCHJ"), 600);  // 60 % of 5000, 20 % more
  // The first stage adds 40 % of 5000 at 10 % more, 200, to the 600 of the second.
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 800);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 800);
  // false goes the other way and keeps the quantities: 40 of 100 is again 40 %, so the figures
  // must not drift.
  sheet.ApplyRatio(false);
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBXS"), 40);
}

// ---- material ------------------------------------------------------------------------------------

class FinMaterialFrameTest : public FinAdjustFramesTest {
 protected:
  // A leaf class below the root class with a material ("m") of settled quantity 10 and two stages.
  void SetUp() override {
    // The project and its view must exist before anything below can be opened or inserted.
    FinAdjustFramesTest::SetUp();
    TfmFinishWorkMainA& w = View();
    material = Node("c1", nkMaterial);
    // This first visit makes the root class that is looked up next; the second one further down
    // shows the rows inserted in between.
    OpenNav(material);
    root = Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDC = :n And IsType = 6", {{"n", material}}).toString();
    // DataID spells the path through the tree: a child's is its parent's plus eight digits, and
    // Parent repeats the parent's. The leaf below the root thus gets rootData + "00000001".
    const QString rootData = Scalar("Select DataID From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}).toString();
    Insert("FinishWork_ChildTree", {{"GUIDA", "leaf"}, {"GUIDB", root}, {"GUIDC", material}, {"GUIDE", "c1"},
                                    {"Name", "钢材"}, {"IsType", 6}, {"IsDel", 0}, {"Parent", rootData},
                                    {"DataID", rootData + "00000001"}, {"Level", 2}});
    // The fee row of the class carries the same GUIDA as the class itself.
    Insert("FYHZ", {{"GUIDA", "leaf"}, {"GUIDC", material}, {"GUIDE", "c1"}, {"IsType", 6}, {"Parent", rootData},
                    {"DataID", rootData + "00000001"}, {"Period", 0}, {"IsDel", 0}});
    // Columns shared by a material and its stages; what differs comes in through the last
    // parameter.
    const auto row = [](const QString& key, int kind, const QString& parent, const QString& dataID, TColumns more) {
      TColumns r{{"GUIDA", key}, {"GUIDB", "leaf"}, {"GUIDE", "c1"}, {"IsType", kind}, {"IsDel", 0},
                 {"DataID", dataID}, {"Parent", parent}, {"JSSL", 10}, {"JSGS", "按风险系数计算"}};
      r.insert(r.end(), more.begin(), more.end());
      Insert("FinishWork_CLTC", r);
    };
    row("m", 0, "", "00000001", {{"Code", "C001"}, {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"}});
    // Each stage starts with half of the settled 10, and with bid, base, purchase and settlement
    // price all 100, so no difference exists before a test types one.
    for (const QString& s : {QString("s1"), QString("s2")})
      row(s, 1, "00000001", s == "s1" ? "0000000100000001" : "0000000100000002",
          {{"GUIDD", "m"}, {"Name", s}, {"TBDJ", 100}, {"JPrice", 100}, {"CGPrice", 100}, {"JSDJ", 100},
           {"UpFXXS", 5}, {"DownFXXS", -5}, {"ZBSL", 5}, {"ZBXS", 50}});
    OpenNav(material);
    ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "leaf"));
    w.tvCLClassClick();
    sheet = qobject_cast<TfmFinCLFTCA*>(ActivePlainPanelFrame());
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the pointer
    // without checking it.
    ASSERT_NE(sheet, nullptr);
  }
  QString material, root;
  // Points to the view's active frame and is not deleted here.
  TfmFinCLFTCA* sheet = nullptr;
};

TEST_F(FinMaterialFrameTest, TheRiskBandSetsTheSettlementPriceAndTheStagesSumIntoTheMaterial) {
  TfmFinCLFTCA& s = *sheet;
  // Bid and base price 100, band 5 % each way (the fall typed as -5): 95 to 105.
  struct TCase {
    const char* purchase;
    double price;
  };
  // Beyond the band only the excess moves the price: 120 is 15 over 105 and gives 115, 90 is 5
  // under 95 and gives 95. The limits 105 and 95 themselves still count as inside.
  const TCase cases[] = {{"120", 115}, {"105", 100}, {"95", 100}, {"100", 100}, {"90", 95}};
  for (const TCase& c : cases) {
    ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "CGPrice", c.purchase)) << c.purchase;
    EXPECT_DOUBLE_EQ(Figure(s, "s1", "JSDJ"), c.price) << c.purchase;
    // The stage's quantity of 5 times the change in price: 75 for a purchase at 120, -25 for one
    // at 90.
    EXPECT_DOUBLE_EQ(Figure(s, "s1", "JCHJ"), 5 * (c.price - 100)) << c.purchase;
  }
  // The last case left 90 behind; the sums below need the difference of 75 that goes with 120.
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "CGPrice", "120"));
  // A share typed on a settled quantity of 10.
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s2"), "ZBXS", "50"));
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBSL"), 5);
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBXS"), 50);
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s2"), "ZBSL", "7"));
  // 7 of the settled 10.
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBXS"), 70);
  // 5 from the first stage and 7 from the second.
  EXPECT_DOUBLE_EQ(Figure(s, "m", "ZBSL"), 12) << "the material sums its stages";
  // All of it comes from the first stage: the second was bought at 100, so its price does not
  // change.
  EXPECT_DOUBLE_EQ(Figure(s, "m", "JCHJ"), 75);
  EXPECT_DOUBLE_EQ(Figure(s, "m", "JPrice"), 0) << "and has no prices of its own";
  EXPECT_DOUBLE_EQ(s.FSelfData.JSMoney, 75);
  EXPECT_FALSE(s.CellOpen(s.FindNode("GUIDA", "m"), "ZBSL"));
  EXPECT_FALSE(s.CellOpen(s.FindNode("GUIDA", "s1"), "JSDJ")) << "the band gives the price";

  // The material's price method reaches its stages; typed prices stand until the band is back.
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "m"), "JSGS", "直接录入"));
  // Looked up on a stage although the edit was made on the material.
  EXPECT_EQ(s.NodeValue(s.FindNode("GUIDA", "s2"), "JSGS").toString(), "直接录入");
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "JSDJ", "130"));
  // 5 * (130 - 100).
  EXPECT_DOUBLE_EQ(Figure(s, "s1", "JCHJ"), 150);
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "m"), "JSGS", "按风险系数计算"));
  // Going back to the band calculates the price from the purchase price again and overwrites the
  // typed 130.
  EXPECT_DOUBLE_EQ(Figure(s, "s1", "JSDJ"), 115);
  EXPECT_DOUBLE_EQ(s.FSelfData.JSMoney, 75);

  // Saved: the rows are written and the class's fee sheet follows.
  s.SaveData();
  // The messages shown to the user are collected here; none may have appeared while saving.
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_CLTC Where GUIDA = 'm'"), 75);
  EXPECT_DOUBLE_EQ(Number("Select ZBSL From FinishWork_CLTC Where GUIDA = 's2'"), 7);
  // The frame of the class's fee sheet is there although the test never opened it.
  EXPECT_NE(FindFrame(PlainFrameKey("TfmFinCLFTCHZ", s.FSelfData, 0)), nullptr);
}


// ---- the material commands -----------------------------------------------------------------------

class FinMaterialCommandsTest : public FinMaterialFrameTest {
 protected:
  // Replaces the rows the base class inserted by hand with none at all, so that materials can only
  // come from the commands under test.
  void SetUp() override {
    FinMaterialFrameTest::SetUp();
    // The class's template of two stages, and the evaluated price of 钢筋.
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "M1"}, {"IsType", 1}, {"UseType", 2}, {"IsDel", 0}, {"Name", "钢材"}});
    // The shares are percentages of the material's settled quantity and add up to 100.
    for (const auto& [key, name, share] : {std::tuple{"MS1", "一期", 40.0}, std::tuple{"MS2", "二期", 60.0}})
      Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"GUIDB", "M1"}, {"IsType", 3}, {"UseType", 2}, {"IsDel", 0},
                                    {"Name", name}, {"GCLZB", share}, {"Method", 1}});
    // Code, GGXH and unit are those of the material the tests tick. The price and the band have
    // more decimals than the rows should get, so rounding shows: 3900.456 becomes 3900.46 and
    // 5.123456 becomes 5.
    Insert("CJZDWZZXXCE", {{"GUIDA", "e1"}, {"GUIDD", "c1"}, {"GLCLCode", "C001"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                           {"JZPrice", 3900.456}, {"FXXS", 5.123456}});
    // Ties the class to the template; its stages decide which rows a chosen material gets.
    Exec("Update FinishWork_ChildTree Set MouldGUID = 'M1' Where GUIDA = 'leaf'");
    Exec("Delete From FinishWork_CLTC");
    // The sheet opened by the base class still holds the deleted rows, so the leaf is shown again.
    ShowLeaf();
  }
  // Opens the leaf class again and takes the frame anew, as a pointer from before the visit need
  // not be the active one.
  void ShowLeaf() {
    TfmFinishWorkMainA& w = View();
    OpenNav(material);
    ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "leaf"));
    w.tvCLClassClick();
    sheet = qobject_cast<TfmFinCLFTCA*>(ActivePlainPanelFrame());
    ASSERT_NE(sheet, nullptr);
  }
  // 选择材料 with the codes ticked.
  void Select(const QStringList& codes) {
    // Modal dialogs would block the test; the hook answers them from a queue instead.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([codes](QDialog& d) {
      db::Query& list = *dynamic_cast<TfmFinishWork_SelCLTC&>(d).qryUnSel;
      for (list.First(); !list.Eof(); list.Next()) {
        list.Edit();
        // Every row is written, not just the wanted ones, so a code left out is unticked and an
        // empty list unticks everything.
        list.FieldByName("IsSel").SetValue(codes.contains(list.FieldByName("Code").AsString()) ? 1 : 0);
        list.Post();
      }
      return int(QDialog::Accepted);
    }));
    View().WndProc(WM_CMD_SelCLTC, 0, 0);
    // An answer left in the queue would mean that the command never opened its dialog.
    EXPECT_EQ(hook.PendingAnswers(), 0);
  }
  // Counts deleted rows as well unless the condition says otherwise.
  static int Rows(const QString& where) {
    return Count("Select Count(*) From FinishWork_CLTC Where GUIDB = 'leaf' And " + where);
  }
};

TEST_F(FinMaterialCommandsTest, ChosenMaterialsGetAStageRowPerTemplateStageAndComeBackWhenTickedAgain) {
  Select({"C001"});
  EXPECT_EQ(Rows("IsType = 0 And IsDel = 0 And Code = 'C001' And FXXS = 5 And ColorID = 1 And ProID = 3 And "
                 "JSGS = '按风险系数计算' And SonCount = 2"),
            1)
      << "written at once";
  const QString materialKey = Scalar("Select GUIDA From FinishWork_CLTC Where IsType = 0").toString();
  // Read back rather than written down, since the quantity comes from the project's own data.
  const double settled = Number("Select JSSL From FinishWork_CLTC Where IsType = 0");
  // Both stage rows must carry the rounded price, not the 3900.456 of the evaluated material.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_CLTC Where IsType = 1 And IsDel = 0 And GUIDD = :m And JPrice = :p",
                  {{"m", materialKey}, {"p", RoundByFormat2(3900.456)}}),
            2)
      << "the base price of the evaluated material";
  // 40 % of the settled quantity, the share of the first template stage.
  EXPECT_DOUBLE_EQ(Number("Select ZBSL From FinishWork_CLTC Where MoBanGUID = 'MS1'"), 40 * settled / 100);
  ASSERT_TRUE(sheet->FindNode("GUIDA", materialKey).Valid());

  Select({});
  // One material and two stages, all marked as deleted instead of being removed.
  EXPECT_EQ(Rows("IsDel = -1"), 3) << "unticked: the material and its stages go";
  EXPECT_FALSE(sheet->FindNode("GUIDA", materialKey).Valid());
  // Drops what the sheet has in memory, so the old rows can only be found again through the
  // database.
  ShowLeaf();
  Select({"C001"});
  EXPECT_EQ(Rows("IsDel = 0"), 3) << "ticked again, also after a reload: the same rows come back";
  // No condition on IsDel: a second material row beside a deleted one would be counted too.
  EXPECT_EQ(Rows("IsType = 0"), 1);
  EXPECT_TRUE(sheet->FindNode("GUIDA", materialKey).Valid());

  // The risk band (fall first in its label), the price method over every row.
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    // Casting to a reference throws when another dialog has opened, so a wrong one cannot pass
    // unnoticed.
    auto& band = dynamic_cast<TfmProgrePLSZXS&>(d);
    band.edtUpXS->setText("6");
    band.edtDownXS->setText("-4");
    return int(QDialog::Accepted);
  }));
  View().WndProc(WM_CMD_JGJS_CLTC_FXXS, 0, 0);
  const QString stage = Scalar("Select GUIDA From FinishWork_CLTC Where MoBanGUID = 'MS1'").toString();
  // The limits are typed rise first, while the label puts the fall first.
  EXPECT_EQ(sheet->NodeValue(sheet->FindNode("GUIDA", stage), "FXXSLabel").toString(), "-4% ; 6%");
  View().actCLFTCPriceType2->trigger();
  EXPECT_EQ(sheet->NodeValue(sheet->FindNode("GUIDA", stage), "JSGS").toString(), "直接录入");
  // Back to the band, because with typed prices the import below would not set the settlement
  // price.
  View().actCLFTCPriceType1->trigger();

  // An imported purchase price is priced by the band at once: bid 4000.5 (the resource's), base
  // 3900.46, up 6 % from the higher.
  db::Query* rows = sheet->ImportRows();
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(rows->Locate("GUIDA", stage));
  rows->Edit();
  rows->FieldByName("CGPrice").SetAsFloat(5000);
  // Only posts the row into the sheet's data; AfterImport then recalculates the prices and stores
  // them, as the next query shows without a save.
  rows->Post();
  sheet->AfterImport("CGPrice");
  // The bid is above the base, so the limit is 1.06 * 4000.5 = 4240.53. The purchase price exceeds
  // it by 759.47, which added to the bid gives 4759.97.
  const double price = RoundByFormat2(5000 - 1.06 * 4000.5 + 4000.5);
  EXPECT_DOUBLE_EQ(Number("Select JSDJ From FinishWork_CLTC Where GUIDA = :s", {{"s", stage}}), price);
  EXPECT_DOUBLE_EQ(Figure(*sheet, stage, "JC"), price - 4000.5);
}

TEST_F(FinMaterialCommandsTest, TheStageCommandKeepsRowsOfKeptStagesAddsNewOnesAndDropsTheRest) {
  Select({"C001"});
  // Remembered before the template changes, to tell a kept row from one made again.
  const QString kept = Scalar("Select GUIDA From FinishWork_CLTC Where MoBanGUID = 'MS1' And IsDel = 0").toString();
  // One stage goes, one stays and a third comes, changed directly in the template table.
  Exec("Update FinishWork_RGFTCMB Set IsDel = -1 Where GUIDA = 'MS2'");
  Insert("FinishWork_RGFTCMB", {{"GUIDA", "MS3"}, {"GUIDB", "M1"}, {"IsType", 3}, {"UseType", 2}, {"IsDel", 0},
                                {"Name", "三期"}, {"GCLZB", 10}, {"Method", 2}});
  widgets::DialogHook hook;
  // Accepted untouched: the command has to find the changes in the template by itself.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog&) { return int(QDialog::Accepted); }));
  View().WndProc(WM_CMD_SetTCJieD, 0, 0);
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(Scalar("Select GUIDA From FinishWork_CLTC Where MoBanGUID = 'MS1' And IsDel = 0").toString(), kept)
      << "saved at once, the kept stage's row kept";
  // The row of the dropped stage may remain as a deleted one.
  EXPECT_EQ(Rows("MoBanGUID = 'MS2' And IsDel >= 0"), 0);
  EXPECT_EQ(Rows("MoBanGUID = 'MS3' And IsDel = 0 And Method = 2"), 1);
  EXPECT_TRUE(sheet->FindNode("GUIDA", kept).Valid());
}

TEST_F(FinMaterialCommandsTest, ClassesAreRefusedWhereTheyWouldLoseDataAndASharedTemplateOutlivesItsClass) {
  TfmFinishWorkMainA& w = View();
  Select({"C001"});
  // The comparison below is with the whole list, so earlier messages must be gone.
  shown_.clear();
  w.actCLTCClassAdd->trigger();
  // The leaf has materials by now, and a class holding them may not be divided further.
  EXPECT_EQ(shown_, QStringList{"分类[钢材]已经导入材料数据，不允许分类！"});
  w.actCLTCClassDel->trigger();
  EXPECT_EQ(shown_.last(), "材料分类存在调差材料明细，不能删除。");
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", root));
  w.actCLTCClassDel->trigger();
  // The root was made by the program and can be neither deleted nor edited.
  EXPECT_EQ(shown_.last(), "系统数据，不能删除。");
  w.actCLTCClassEdit->trigger();
  EXPECT_EQ(shown_.last(), "系统数据，不能编辑。");

  // Two classes added below the root through the dialog, one of them on the leaf's template.
  widgets::DialogHook hook;
  // Two answers in the order of the two commands below; each opened dialog takes one.
  for (const char* name : {"型钢", "水泥"})
    hook.Push(widgets::DialogAnswer::Drive([name](QDialog& d) {
      auto& edit = dynamic_cast<TfmCLClassEdit&>(d);
      edit.edtName->setText(QString::fromUtf8(name));
      // Runs the dialog's own OK handler, so the result passed on is the one it decided, not a
      // fixed acceptance.
      edit.btnOKClick();
      return d.result();
    }));
  for (int i = 0; i < 2; ++i) {
    // Located before each command, so the root is current again and the second class cannot end up
    // below the first.
    ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", root));
    w.actCLTCClassAdd->trigger();
  }
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where GUIDB = :r And Name In ('型钢', '水泥') And IsDel = 0",
                  {{"r", root}}),
            2);
  // Each new class also gets its row among the fees.
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 6 And Name In ('型钢', '水泥')"), 2);
  // Two classes now share M1, while the next one is alone on its template M2. That is the
  // difference the deletions below depend on.
  Exec("Update FinishWork_ChildTree Set MouldGUID = 'M1' Where Name = '型钢'");
  Exec("Insert Into FinishWork_RGFTCMB (GUIDA, IsType, UseType, IsDel, Name) Values ('M2', 1, 2, 0, '水泥')");
  Exec("Update FinishWork_ChildTree Set MouldGUID = 'M2' Where Name = '水泥'");
  // The tree is read again because the template keys were changed directly in the database.
  w.LoadMaterialClassTree();
  ASSERT_TRUE(w.qryChildTreeC->Locate("Name", "型钢"));
  w.actCLTCClassDel->trigger();
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '型钢' And IsDel = -1"), 1);
  // Both stages of M1 are still in force.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where GUIDB = 'M1' And IsDel = 0"), 2)
      << "钢材 still uses the template";
  ASSERT_TRUE(w.qryChildTreeC->Locate("Name", "水泥"));
  w.actCLTCClassDel->trigger();
  // With its only class gone, the template is marked as deleted too.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where GUIDA = 'M2' And IsDel = -1"), 1);
}

// Classes picked from the catalogue go below the root, whatever class is current; a name the
// contract has already is skipped.
TEST_F(FinMaterialCommandsTest, PickedClassesGoBelowTheRootWhateverClassIsCurrent) {
  TfmFinishWorkMainA& w = View();
  // One name new to the contract and one that the leaf class already has.
  Exec("Insert Into CLClass (GUIDA, Name, Parent, DataID, IsDel) Values ('k1', '型钢', '00000000', '00000001', 0), "
       "('k2', '钢材', '00000000', '00000002', 0)");
  ASSERT_TRUE(w.qryChildTreeC->Locate("Name", "钢材"));
  // Makes sure that a class other than the root is current; otherwise the test would prove nothing
  // about where the new one goes.
  ASSERT_NE(T(*w.qryChildTreeC, "GUIDA"), root);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    // Ticks both catalogue entries, the known name included.
    dynamic_cast<TfmCLClass&>(d).SetAllTicks(1);
    return int(QDialog::Accepted);
  }));
  w.actCLTCTreeAddClass->trigger();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '型钢' And IsDel >= 0 And GUIDB = :r",
                  {{"r", root}}),
            1);
  // Still only the leaf set up earlier, with no second class of that name.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_ChildTree Where Name = '钢材' And IsDel >= 0"), 1);
}

}  // namespace
}  // namespace settle_test
