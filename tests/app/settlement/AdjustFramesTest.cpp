// The two adjustment sheets of the settlement's data-sheet view offscreen: labour stages by
// template (written at once, surviving a reload, the same template changing nothing), typed stage
// figures and their sums; material stages priced by the risk band, typed shares, the price method
// of a material reaching its stages; and the material commands of the view.
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinCLFTCA.h"
#include "app/settlement/uFinRGFA.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QCoreApplication>

namespace settle_test {
namespace {

using namespace settlement;

class FinAdjustFramesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  void TearDown() override {
    view.reset();
    SettleProject::TearDown();
  }
  TfmFinishWorkMainA& View() {
    if (!view) {
      view = std::make_unique<TfmFinishWorkMainA>();
      view->resize(1024, 728);
      view->show();
    }
    return *view;
  }
  void OpenNav(const QString& row) {
    TfmFinishWorkMainA& w = View();
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", row)) << row.toStdString();
    w.NavigateToNavRow();
  }
  // A labour template of stages (name, base and adjustment coefficient).
  static void AddLabourTemplate(const QString& key, const QString& name,
                                const std::vector<std::tuple<QString, double, double>>& stages) {
    Insert("FinishWork_RGFTCMB", {{"GUIDA", key}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0}, {"Name", name}});
    for (const auto& [stage, base, adjust] : stages)
      Insert("FinishWork_RGFTCMB", {{"GUIDA", key + stage}, {"GUIDB", key}, {"IsType", 3}, {"UseType", 1},
                                    {"IsDel", 0}, {"Name", stage}, {"JQXS", base}, {"TZQXS", adjust}});
  }
  // The labour sheet of unit 1, its first item settled at 200 with a quota labour of 10000.
  TfmFinRGFA& LabourSheet() {
    OpenNav(Node("c1", nkBill));  // the itemised works are made
    Exec("Update FinishWork_JSFBFX Set JSGCL = 200, JSDERGFHJ = 10000 Where GUIDC = 'c1U1i1'");
    TfmFinishWorkMainA& w = View();
    OpenNav(Node("c1", nkLabour));
    EXPECT_TRUE(w.qryChildTreeB->Locate("GUIDC", "c1U1"));
    w.ChildTreeViewBClick();
    auto* sheet = qobject_cast<TfmFinRGFA*>(ActivePlainPanelFrame());
    EXPECT_NE(sheet, nullptr);
    return *sheet;
  }
  static void Focus(TfmProSheetFrame& sheet, const QString& field, const QString& value) {
    const widgets::TreeNode node = sheet.FindNode(field, value);
    ASSERT_TRUE(node.Valid()) << value.toStdString();
    sheet.GotoNode(node);
  }
  static double Figure(TfmProSheetFrame& sheet, const QString& key, const char* field, const char* keyField = "GUIDA") {
    return sheet.NodeValue(sheet.FindNode(QLatin1String(keyField), key), QLatin1String(field)).toDouble();
  }
  static QString LabourRow(const QString& item) {
    return Scalar("Select GUIDA From FinishWork_RGFTC Where GUIDC = :i And IsType = 0", {{"i", item}}).toString();
  }
  static QString StageKey(const QString& item, const QString& templateKey, const QString& stage) {
    return LabourRow(item) +
           Scalar("Select SID From FinishWork_RGFTCMB Where GUIDA = :s", {{"s", templateKey + stage}}).toString();
  }
  std::unique_ptr<TfmFinishWorkMainA> view;
};

TEST_F(FinAdjustFramesTest, ATemplateWritesItsStagesAtOnceAndTypedStagesSumIntoTheItemAndSurviveAReload) {
  AddLabourTemplate("T1", "两期", {{"一期", 100, 112}, {"二期", 100, 100}});
  AddLabourTemplate("T2", "一期", {{"全期", 100, 105}});
  TfmFinRGFA& sheet = LabourSheet();
  EXPECT_EQ(sheet.TemplateNames, (QStringList{"两期", "一期"}));
  const QString item = LabourRow("c1U1i1");
  ASSERT_FALSE(item.isEmpty()) << "the unit's labour rows are made on opening";
  Focus(sheet, "GUIDA", item);
  EXPECT_TRUE(sheet.CellOpen(sheet.FindNode("GUIDA", item), "Mould"));
  EXPECT_FALSE(sheet.CellOpen(sheet.FindNode("GUIDA", item), "ZBSL")) << "an item takes no stage figures";

  ASSERT_TRUE(sheet.ApplyTemplate("两期"));
  const QString first = StageKey("c1U1i1", "T1", "一期"), second = StageKey("c1U1i1", "T1", "二期");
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
  const TCase cases[] = {
      {first, "ZBXS", "25", 50, 25, 2500, 300},        // 25 % of 200 and of 10000; 12 % more
      {second, "ZBSL", "200", 200, 100, 10000, 0},     // the whole quantity; equal coefficients
  };
  for (const TCase& c : cases) {
    const widgets::TreeNode node = sheet.FindNode("GUIDA", c.stage);
    ASSERT_TRUE(sheet.EditCell(node, c.field, c.typed)) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "ZBSL"), c.quantity) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "ZBXS"), c.share) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "TZDERGFHJ"), c.labour) << c.field;
    EXPECT_DOUBLE_EQ(Figure(sheet, c.stage, "JCHJ"), c.difference) << c.field;
  }
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "ZBSL"), 250) << "the item sums its stages";
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "ZBXS"), 125);
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 300);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 300) << "the sheet's total";

  // A stage of an item not settled takes nothing.
  Focus(sheet, "GUIDA", LabourRow("c1U1i2"));
  ASSERT_TRUE(sheet.ApplyTemplate("一期"));
  const QString unsettled = StageKey("c1U1i2", "T2", "全期");
  EXPECT_FALSE(sheet.CellOpen(sheet.FindNode("GUIDA", unsettled), "ZBSL"));
  EXPECT_FALSE(sheet.EditCell(sheet.FindNode("GUIDA", unsettled), "ZBXS", "50"));

  // Saved and read again: the stages and their figures are there; the fee sheet followed.
  ActivePlainPanelFrame()->SaveData();
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_RGFTC Where GUIDA = :k", {{"k", item}}), 300);
  EXPECT_NE(FindFrame(PlainFrameKey("TfmFinRGFHZ", sheet.FSelfData, 0)), nullptr);
  sheet.RefreshData();
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "JCHJ"), 300);
  EXPECT_DOUBLE_EQ(Figure(sheet, second, "ZBSL"), 200);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 300);

  // The same template again rebuilds nothing; another one replaces the stages.
  Focus(sheet, "GUIDA", item);
  EXPECT_EQ(Scalar("Select MoBanGUID || '/' || Mould From FinishWork_RGFTC Where GUIDA = :k", {{"k", item}}).toString(), "T1/两期");
  EXPECT_FALSE(sheet.ApplyTemplate("两期"));
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBXS"), 25);
  Focus(sheet, "GUIDA", item);
  ASSERT_TRUE(sheet.ApplyTemplate("一期"));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTC Where GUIDA In (:a, :b) And IsDel = -1",
                  {{"a", first}, {"b", second}}),
            2);
  EXPECT_FALSE(sheet.FindNode("GUIDA", first).Valid());
  EXPECT_TRUE(sheet.FindNode("GUIDA", StageKey("c1U1i1", "T2", "全期")).Valid());
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 0) << "a new template starts without shares";
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 0);
  Focus(sheet, "GUIDA", item);
  EXPECT_FALSE(sheet.ApplyTemplate("无此模板")) << "an unknown name changes nothing";
  EXPECT_TRUE(sheet.FindNode("GUIDA", StageKey("c1U1i1", "T2", "全期")).Valid());
}

TEST_F(FinAdjustFramesTest, TheTemplateChosenInTheGridIsAppliedAndRatiosRecalculateEveryStage) {
  AddLabourTemplate("T1", "两期", {{"一期", 100, 110}, {"二期", 100, 120}});
  TfmFinRGFA& sheet = LabourSheet();
  const QString item = LabourRow("c1U1i1");
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", item), "Mould", "两期"));
  QCoreApplication::processEvents();
  const QString first = StageKey("c1U1i1", "T1", "一期"), second = StageKey("c1U1i1", "T1", "二期");
  ASSERT_TRUE(sheet.FindNode("GUIDA", first).Valid());
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", first), "ZBXS", "40"));
  ASSERT_TRUE(sheet.EditCell(sheet.FindNode("GUIDA", second), "ZBXS", "60"));
  // The settled quantity moves: by share the quantities follow, by quantity the shares.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 100, JSDERGFHJ = 5000 Where GUIDC = 'c1U1i1'");
  ActivePlainPanelFrame()->SaveData();
  sheet.RefreshData();
  sheet.ApplyRatio(true);
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBSL"), 40);
  EXPECT_DOUBLE_EQ(Figure(sheet, second, "JCHJ"), 600);  // 60 % of 5000, 20 % more
  EXPECT_DOUBLE_EQ(Figure(sheet, item, "JCHJ"), 800);
  EXPECT_DOUBLE_EQ(sheet.FSelfData.JSMoney, 800);
  sheet.ApplyRatio(false);
  EXPECT_DOUBLE_EQ(Figure(sheet, first, "ZBXS"), 40);
}

// ---- material ------------------------------------------------------------------------------------

class FinMaterialFrameTest : public FinAdjustFramesTest {
 protected:
  // A leaf class below the root class with a material ("m") of settled quantity 10 and two stages.
  void SetUp() override {
    FinAdjustFramesTest::SetUp();
    TfmFinishWorkMainA& w = View();
    material = Node("c1", nkMaterial);
    OpenNav(material);
    root = Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDC = :n And IsType = 6", {{"n", material}}).toString();
    const QString rootData = Scalar("Select DataID From FinishWork_ChildTree Where GUIDA = :k", {{"k", root}}).toString();
    Insert("FinishWork_ChildTree", {{"GUIDA", "leaf"}, {"GUIDB", root}, {"GUIDC", material}, {"GUIDE", "c1"},
                                    {"Name", "钢材"}, {"IsType", 6}, {"IsDel", 0}, {"Parent", rootData},
                                    {"DataID", rootData + "00000001"}, {"Level", 2}});
    Insert("FYHZ", {{"GUIDA", "leaf"}, {"GUIDC", material}, {"GUIDE", "c1"}, {"IsType", 6}, {"Parent", rootData},
                    {"DataID", rootData + "00000001"}, {"Period", 0}, {"IsDel", 0}});
    const auto row = [](const QString& key, int kind, const QString& parent, const QString& dataID, TColumns more) {
      TColumns r{{"GUIDA", key}, {"GUIDB", "leaf"}, {"GUIDE", "c1"}, {"IsType", kind}, {"IsDel", 0},
                 {"DataID", dataID}, {"Parent", parent}, {"JSSL", 10}, {"JSGS", "按风险系数计算"}};
      r.insert(r.end(), more.begin(), more.end());
      Insert("FinishWork_CLTC", r);
    };
    row("m", 0, "", "00000001", {{"Code", "C001"}, {"Name", "钢筋"}, {"GGXH", "HRB400"}, {"Unit", "t"}});
    for (const QString& s : {QString("s1"), QString("s2")})
      row(s, 1, "00000001", s == "s1" ? "0000000100000001" : "0000000100000002",
          {{"GUIDD", "m"}, {"Name", s}, {"TBDJ", 100}, {"JPrice", 100}, {"CGPrice", 100}, {"JSDJ", 100},
           {"UpFXXS", 5}, {"DownFXXS", -5}, {"ZBSL", 5}, {"ZBXS", 50}});
    OpenNav(material);
    ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "leaf"));
    w.tvCLClassClick();
    sheet = qobject_cast<TfmFinCLFTCA*>(ActivePlainPanelFrame());
    ASSERT_NE(sheet, nullptr);
  }
  QString material, root;
  TfmFinCLFTCA* sheet = nullptr;
};

TEST_F(FinMaterialFrameTest, TheRiskBandSetsTheSettlementPriceAndTheStagesSumIntoTheMaterial) {
  TfmFinCLFTCA& s = *sheet;
  // Bid and base price 100, band 5 % each way (the fall typed as -5): 95 to 105.
  struct TCase {
    const char* purchase;
    double price;
  };
  const TCase cases[] = {{"120", 115}, {"105", 100}, {"95", 100}, {"100", 100}, {"90", 95}};
  for (const TCase& c : cases) {
    ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "CGPrice", c.purchase)) << c.purchase;
    EXPECT_DOUBLE_EQ(Figure(s, "s1", "JSDJ"), c.price) << c.purchase;
    EXPECT_DOUBLE_EQ(Figure(s, "s1", "JCHJ"), 5 * (c.price - 100)) << c.purchase;
  }
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "CGPrice", "120"));
  // A share typed on a settled quantity of 10.
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s2"), "ZBXS", "50"));
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBSL"), 5);
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBXS"), 50);
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s2"), "ZBSL", "7"));
  EXPECT_DOUBLE_EQ(Figure(s, "s2", "ZBXS"), 70);
  EXPECT_DOUBLE_EQ(Figure(s, "m", "ZBSL"), 12) << "the material sums its stages";
  EXPECT_DOUBLE_EQ(Figure(s, "m", "JCHJ"), 75);
  EXPECT_DOUBLE_EQ(Figure(s, "m", "JPrice"), 0) << "and has no prices of its own";
  EXPECT_DOUBLE_EQ(s.FSelfData.JSMoney, 75);
  EXPECT_FALSE(s.CellOpen(s.FindNode("GUIDA", "m"), "ZBSL"));
  EXPECT_FALSE(s.CellOpen(s.FindNode("GUIDA", "s1"), "JSDJ")) << "the band gives the price";

  // The material's price method reaches its stages; typed prices stand until the band is back.
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "m"), "JSGS", "直接录入"));
  EXPECT_EQ(s.NodeValue(s.FindNode("GUIDA", "s2"), "JSGS").toString(), "直接录入");
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "s1"), "JSDJ", "130"));
  EXPECT_DOUBLE_EQ(Figure(s, "s1", "JCHJ"), 150);
  ASSERT_TRUE(s.EditCell(s.FindNode("GUIDA", "m"), "JSGS", "按风险系数计算"));
  EXPECT_DOUBLE_EQ(Figure(s, "s1", "JSDJ"), 115);
  EXPECT_DOUBLE_EQ(s.FSelfData.JSMoney, 75);

  // Saved: the rows are written and the class's fee sheet follows.
  s.SaveData();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From FinishWork_CLTC Where GUIDA = 'm'"), 75);
  EXPECT_DOUBLE_EQ(Number("Select ZBSL From FinishWork_CLTC Where GUIDA = 's2'"), 7);
  EXPECT_NE(FindFrame(PlainFrameKey("TfmFinCLFTCHZ", s.FSelfData, 0)), nullptr);
}

}  // namespace
}  // namespace settle_test
