// The labour adjustment's data-sheet frame: settled quantity and its labour cost in the contract's
// proportion, the price difference from the coefficients, one level of item sums, the sheet total
// over the bill items, a bill item without a row of the period stored on its first edit, and a
// save recomputing the unit work's labour fee sheet.
#include "app/progress/uProRGFTCA.h"
#include "app/progress/uProTCHZ.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QFrame>

namespace progress_test {
namespace {

using namespace progress;

class LabourFrameTest : public AdjustProject {
 protected:
  void SetUp() override {
    AdjustProject::SetUp();
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    ASSERT_NO_FATAL_FAILURE(AdjustLabourOfUnit1());
    OpenLabour(3, "c1U1");
    context = S().SelfData.RGFTC;
  }
  void TearDown() override {
    sheet.reset();
    ReleaseProjectFrames();
    panel.reset();
    AdjustProject::TearDown();
  }
  TfmProRGFTCA& Load() {
    sheet = std::make_unique<TfmProRGFTCA>(panel.get());
    sheet->InitFrame();
    sheet->LoadData(context);
    return *sheet;
  }
  double Value(const QString& key, const char* field) {
    const widgets::TreeNode node = sheet->FindNode("GUIDA", key);
    EXPECT_TRUE(node.Valid()) << key.toStdString();
    return sheet->NodeValue(node, field).toDouble();
  }
  bool Type(const QString& key, const char* field, const QString& text) {
    return sheet->EditCell(sheet->FindNode("GUIDA", key), field, text);
  }

  TSelfData context;
  std::unique_ptr<QFrame> panel;
  std::unique_ptr<TfmProRGFTCA> sheet;
};

TEST_F(LabourFrameTest, EntriesKeepTheContractProportionAndTheDifferenceFollowsTheCoefficients) {
  TfmProRGFTCA& f = Load();
  // Item 2 (contract 50, labour 100), a bill item with no detail rows.
  ASSERT_TRUE(Type("c1U1i2R3", "JSGCL", "50"));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "OriDERGF"), 100) << "settled = contract gives the contract's labour";
  ASSERT_TRUE(Type("c1U1i2R3", "OriDERGF", "100"));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "JSGCL"), 50);
  ASSERT_TRUE(Type("c1U1i2R3", "OriDERGF", "33.3333"));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "OriDERGF"), RoundByFormat3(33.3333));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "JSGCL"), RoundByFormat1(RoundByFormat3(33.3333) / 100 * 50));
  ASSERT_TRUE(Type("c1U1i2R3", "JQRGFXS", "100"));
  ASSERT_TRUE(Type("c1U1i2R3", "TZQRGFXS", "100"));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "JCHJ"), 0) << "equal coefficients";
  ASSERT_TRUE(Type("c1U1i2R3", "TZQRGFXS", "112.5"));
  ASSERT_TRUE(Type("c1U1i2R3", "OriDERGF", "80"));
  EXPECT_DOUBLE_EQ(Value("c1U1i2R3", "JCHJ"), 10);

  // The detail row of item 1 shows no contract figures and its own code; its item sums it.
  const widgets::TreeNode detail = f.FindNode("GUIDA", "c1U1i1R37");
  ASSERT_TRUE(detail.Valid());
  EXPECT_DOUBLE_EQ(f.NodeValue(detail, "HTGCL_Label").toDouble(), 0);
  EXPECT_DOUBLE_EQ(f.NodeValue(detail, "DERGFHJ_Label").toDouble(), 0);
  EXPECT_EQ(f.NodeValue(detail, "Code").toString(), "第1期");
  EXPECT_DOUBLE_EQ(Value("c1U1i1R3", "HTGCL_Label"), 100);
  ASSERT_TRUE(Type("c1U1i1R37", "TZQRGFXS", "120"));
  EXPECT_DOUBLE_EQ(Value("c1U1i1R37", "JCHJ"), 40);
  EXPECT_DOUBLE_EQ(Value("c1U1i1R3", "JCHJ"), 40) << "the item takes its detail rows' sum";
  EXPECT_DOUBLE_EQ(Value("c1U1i1R3", "JSGCL"), 40);
  // The total counts the bill items only: the detail row is in its item.
  EXPECT_DOUBLE_EQ(f.FSelfData.SBMoney, 50);

  // The save writes the rows and recomputes the unit's fee sheet, posted up to the fee summary.
  f.SaveData();
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = 'c1U1i1R37'"), 40);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = 'c1U1i1R3'"), 40);
  EXPECT_DOUBLE_EQ(Number("Select JCHJ From ProgreRGFTC Where GUIDA = 'c1U1i2R3'"), 10);
  const QString unit = UnitNode("c1", 3, "c1U1");
  const double fees = 50 + RoundByFormat3(50 * 0.09);
  EXPECT_DOUBLE_EQ(Number("Select Money From ProgreTCQFB Where GUIDB = :n And Label = '合计'", {{"n", unit}}), fees);
  EXPECT_DOUBLE_EQ(Number("Select BQCZ From ProgreFYHZ Where IsDel >= 0 And IsType = 132 And GUIDB = :n",
                          {{"n", PageNode("c1", 3, 5)}}),
                   fees);
}

TEST_F(LabourFrameTest, ABillItemWithoutARowIsStoredOnItsFirstEditAndAClosedPeriodTakesNoEdit) {
  Insert("CJZDWFBFX", {{"GUIDA", "c1U1i3"}, {"GUIDB", "c1U1d"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                       {"DataID", "000000010000000100000003"}, {"Parent", "0000000100000001"}, {"Level", 2},
                       {"Code", "010101003"}, {"Name", "运土"}, {"Unit", "m3"}, {"GCL", 10}, {"DERGFHJ", 30},
                       {"IsDel", 0}});
  TfmProRGFTCA& f = Load();
  const widgets::TreeNode added = f.FindNode("GUIDC", "c1U1i3");
  ASSERT_TRUE(added.Valid());
  EXPECT_EQ(f.NodeValue(added, "IsDrf").toInt(), -1);
  ASSERT_TRUE(f.EditCell(added, "OriDERGF", "15"));
  ASSERT_TRUE(f.EditCell(added, "TZQRGFXS", "10"));
  EXPECT_DOUBLE_EQ(f.NodeValue(added, "JSGCL").toDouble(), 5);
  // Item 1 brings the range's 20 (coefficients 100 / 110 on 200).
  EXPECT_DOUBLE_EQ(f.FSelfData.SBMoney, 20 + 1.5) << "a new row counts as a bill item";
  f.SaveData();
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where GUIDA = 'c1U1i3R3' And GUIDB = :n And Period = 3 And "
                  "ProID = 1 And IsType = 0 And JSGCL = 5 And OriDERGF = 15 And JCHJ = 1.5",
                  {{"n", UnitNode("c1", 3, "c1U1")}}),
            1);
  Load();
  EXPECT_DOUBLE_EQ(Value("c1U1i3R3", "JCHJ"), 1.5) << "read back";

  context.IsEnd = 1;
  TfmProRGFTCA& closed = Load();
  EXPECT_FALSE(Type("c1U1i3R3", "JSGCL", "8"));
  EXPECT_DOUBLE_EQ(Value("c1U1i3R3", "JSGCL"), 5);
  Q_UNUSED(closed);
}

}  // namespace
}  // namespace progress_test
