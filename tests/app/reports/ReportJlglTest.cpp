#include "app/reports/uReportJlgl.h"
#include "tests/app/reports/ReportDataFixture.h"

namespace {

using reportstest::ReportDataTest;

const QChar kMark = QChar(0x0001);

class Jlgl : public ReportDataTest {
 protected:
  void SetUp() override {
    ReportDataTest::SetUp();
    SeedProgress();
    SeedMeasurement();
    const QString m = QStringLiteral("计量管理");
    Template(m, QStringLiteral("分部分项计量"), QStringLiteral("计量管理_分部分项"), 13);
    Template(m, QStringLiteral("分部分项计量_2"), QStringLiteral("计量管理_分部分项"), 13, 2);
    Template(m, QStringLiteral("综合计量"), QStringLiteral("计量管理_综合报表"), 13);
    Template(m, QStringLiteral("综合计量_1"), QStringLiteral("计量管理_综合报表"), 13, 1);
    MakeCentre();
    InitSelectionPanels();
    centre->LoadReportGroup(3, QString());
    centre->CurrentModule = 3;
    ChooseContract(3, 0);
    ChooseMeasurementClass(0);
  }
  db::Query& Units() { return centre->UnitTree[2]; }
  db::Query& Stages() { return centre->StageList; }
  void TickStages(std::initializer_list<const char*> guids) {
    for (const char* g : guids) {
      ASSERT_TRUE(Stages().Locate(QStringLiteral("GUIDA"), QString::fromLatin1(g)));
      ToggleStageCheck(Stages());
    }
  }
  QStringList Labels() const {
    QStringList labels;
    for (const auto& e : centre->RunList) labels << e->ReportName + u':' + e->DataInfo->Label;
    return labels;
  }
  // The item names of the organised sheet, from row 3.
  QStringList SheetNames() const {
    QStringList names;
    for (int r = 3; r < centre->Sheet.RowCount(); ++r) names << centre->Sheet.Cell(2, r).trimmed();
    return names;
  }
};

TEST_F(Jlgl, TheListsOfAContractAndItsClassifications) {
  EXPECT_EQ(centre->ClassCombo.Items, (QStringList{"清单计量", "分段计量"}));
  EXPECT_EQ(centre->ClassCombo.At(0)->HTGUID, QStringLiteral("htA"));
  EXPECT_EQ(centre->ClassCombo.At(1)->ProType, 3);
  // A classification of its own: its tree without the deleted unit, its stages, nothing ticked.
  EXPECT_EQ(Rows(Units(), {"GUIDA", "IsSel"}),
            (QStringList{"m-prj|0", "m-sg1|0", "u-a|0", "u-b|0", "m-sg2|0", "u-c|0"}));
  EXPECT_EQ(Rows(Stages(), {"Name", "IsSel"}),
            (QStringList{"第1阶段|0", "第2阶段|0", "第3阶段|0", "第4阶段|0", "第5阶段|0"}));
  // One with details: the tree and stages go until a detail is chosen.
  ChooseMeasurementClass(1);
  EXPECT_FALSE(Units().Active());
  EXPECT_FALSE(Stages().Active());
  EXPECT_EQ(centre->DetailClassCombo.Items, QStringList{QStringLiteral("一标段")});
  EXPECT_EQ(centre->DetailClassCombo.At(0)->HTGUID, QStringLiteral("mc3"));
  ChooseMeasurementDetailClass(0);
  EXPECT_EQ(Rows(Units(), {"GUIDA"}), (QStringList{"d-prj", "d-sg", "u-d"}));
  EXPECT_EQ(ReportSysFieldValue(QStringLiteral("工程量管理明细分类全路径")), QStringLiteral("分段计量\\一标段"));
  // Another contract: its lists start afresh.
  ChooseContract(3, 0);
  EXPECT_TRUE(centre->DetailClassCombo.Items.isEmpty());
  EXPECT_FALSE(Units().Active());
}

TEST_F(Jlgl, TheVariantOfTheTickedStages) {
  ASSERT_TRUE(Locate(centre->ReportList(3), QStringLiteral("分部分项计量")));
  const QString key = QStringLiteral("计量管理_分部分项");
  // No stage ticked: the family's own row.
  EXPECT_EQ(AtJDFindReportBasicInfo(key, false), &centre->ReportList(3));
  TickStages({"s1", "s3"});
  ASSERT_TRUE(Stages().Locate(QStringLiteral("GUIDA"), QStringLiteral("s4")));
  db::DataSet* variant = AtJDFindReportBasicInfo(key, true);
  ASSERT_EQ(variant, &centre->VariantList);
  EXPECT_EQ(centre->VariantList.FieldByName(QStringLiteral("ReportName")).AsString(), QStringLiteral("分部分项计量_2"));
  EXPECT_EQ(centre->CurrentReport->ReportName, QStringLiteral("分部分项计量_2"));
  // The stage list as it was: unfiltered, on its focused stage.
  EXPECT_FALSE(Stages().Filtered());
  EXPECT_EQ(Focused(Stages()), QStringLiteral("s4"));
  // No variant of two stages: a warning, nothing selected.
  boxes.shown.clear();
  EXPECT_EQ(AtJDFindReportBasicInfo(QStringLiteral("计量管理_综合报表"), true), nullptr);
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("4:预览报表失败，当前报表不存在！")});
  EXPECT_EQ(centre->CurrentReport->ReportName, QStringLiteral("分部分项计量_2"));
}

TEST_F(Jlgl, TheStatementAndStageDetailsOfAUnitProject) {
  TReportInfo entry;
  entry.ReportIniKeyNode = QStringLiteral("计量管理_分部分项");
  QString statement;
  PrepareJLGLUnitData(entry, QStringLiteral("mc2"), statement, QStringLiteral("u-a"));
  EXPECT_EQ(statement, QStringLiteral("SELECT * FROM MeterageA Where IsDel>=0 And GUIDB='u-a' And QDType=1"));
  EXPECT_EQ(entry.Statement, statement);
  EXPECT_EQ(entry.CacheKey, DicJLGL);
  EXPECT_EQ(entry.CacheFilter, QStringLiteral(" GUIDB='u-a' And QDType=1"));
  ASSERT_TRUE(entry.DataInfo && entry.DataInfo->StageData);
  EXPECT_TRUE(entry.DataInfo->StageNames.isEmpty());
  EXPECT_EQ(entry.DataInfo->StageLocateFields, QStringLiteral("xmguid;Adderss"));
  // No stage ticked: the top detail lines of every stage, without the deleted one.
  EXPECT_EQ(Rows(*entry.DataInfo->StageData, {"Adderss", "JieG"}),
            (QStringList{"第1阶段|1", "第2阶段|2", "第3阶段|3", "第4阶段|4", "第5阶段|5"}));

  // Stages 1 and 3: their names in list order and only their details; the other row kinds.
  TickStages({"s3", "s1"});
  TReportInfo summary;
  summary.ReportIniKeyNode = QStringLiteral("计量管理_综合报表");
  PrepareJLGLUnitData(summary, QStringLiteral("mc2"), statement, QStringLiteral("u'a"));
  EXPECT_EQ(statement, QStringLiteral("SELECT * FROM MeterageA Where IsDel>=0 And GUIDB='u''a' And (QDType=1 or QDType=3)"));
  EXPECT_EQ(summary.CacheFilter, QStringLiteral(" GUIDB='u''a' And (QDType=1 or QDType=3)"));
  PrepareJLGLUnitData(summary, QStringLiteral("mc2"), statement, QStringLiteral("u-a"));
  EXPECT_EQ(summary.DataInfo->StageNames, (QStringList{"第1阶段", "第3阶段"}));
  EXPECT_EQ(Rows(*summary.DataInfo->StageData, {"Adderss"}), (QStringList{"第1阶段", "第3阶段"}));
  EXPECT_FALSE(Stages().Filtered());
  EXPECT_EQ(JlglCacheStatement(QStringLiteral("m'2")),
            QStringLiteral("---------计量管理---------\nSELECT * FROM MeterageA Where IsDel>=0 And HTGUID='m''2'\n"
                           "-----------------------------------------"));
}

TEST_F(Jlgl, AFullRunTakesEachReportForEachTickedUnit) {
  Tick(3, QStringLiteral("综合计量"));
  Tick(3, QStringLiteral("分部分项计量"));
  TickNode(Units(), QStringLiteral("m-prj"));
  ASSERT_TRUE(CheckJLGLBatch(host));
  EXPECT_EQ(centre->ScopeKey, QStringLiteral("mc2"));
  BuildReportQueryCache(centre->ScopeKey);
  ASSERT_TRUE(PrepareJLGLBatch(host));
  EXPECT_EQ(Labels(), (QStringList{"分部分项计量:一号楼\\主楼\\土建", "分部分项计量:一号楼\\主楼\\安装",
                                   "分部分项计量:一号楼\\附楼\\装饰", "综合计量:一号楼\\主楼\\土建",
                                   "综合计量:一号楼\\主楼\\安装", "综合计量:一号楼\\附楼\\装饰"}));
  const TReportInfo& first = *centre->RunList[0];
  EXPECT_EQ(SysField(first, QStringLiteral("单项工程全路径")), QStringLiteral("一号楼\\主楼"));
  EXPECT_EQ(SysField(first, QStringLiteral("单位工程")), QStringLiteral("土建"));
  // The bill-item report read from the cache shows no measures; the summary shows the unit-price one.
  ASSERT_TRUE(centre->RunList[0]->Organize(false));
  EXPECT_EQ(SheetNames(), (QStringList{"土方工程", "挖土方"}));
  EXPECT_EQ(centre->Sheet.Cell(4, 3), QStringLiteral("10") + kMark);
  ASSERT_TRUE(centre->RunList[3]->Organize(false));
  EXPECT_EQ(SheetNames(), (QStringList{"土方工程", "挖土方", "脚手架"}));
  EXPECT_FALSE(Units().Filtered());

  // One stage ticked: each family runs its variant of one stage, the one without it is left out.
  TickStages({"s2"});
  boxes.shown.clear();
  ASSERT_TRUE(PrepareJLGLBatch(host));
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("4:预览报表失败，当前报表不存在！")});
  QStringList names;
  for (const auto& e : centre->RunList) names << e->ReportName;
  EXPECT_EQ(names, (QStringList{"综合计量_1", "综合计量_1", "综合计量_1"}));
  ASSERT_TRUE(centre->RunList[0]->Organize(false));
  EXPECT_EQ(centre->Sheet.Cell(7, 1), QStringLiteral("计量阶段"));
  EXPECT_EQ(centre->Sheet.Cell(7, 2), QStringLiteral("第2阶段"));
  EXPECT_EQ(centre->Sheet.Cell(7, 3), QStringLiteral("2") + kMark);
}

TEST_F(Jlgl, ASingleRunResolvesItsUnitAndRefusesWhatItLacks) {
  Focus(3, QStringLiteral("分部分项计量"));
  SelectCurrentReport(centre->ReportList(3));
  FocusNode(Units(), QStringLiteral("m-sg2"));
  ASSERT_TRUE(PrepareJLGLCurrent(host));
  EXPECT_EQ(centre->CurrentReport->Statement,
            QStringLiteral("SELECT * FROM MeterageA Where IsDel>=0 And GUIDB='u-c' And QDType=1"));
  EXPECT_EQ(Focused(Units()), QStringLiteral("u-c"));
  EXPECT_EQ(ReportSysFieldValue(QStringLiteral("单位工程全路径")), QStringLiteral("一号楼\\附楼\\装饰"));
  ASSERT_TRUE(centre->CurrentReport->Organize(false));
  EXPECT_EQ(SheetNames(), QStringList{QStringLiteral("抹灰")});
  // The stages ticked now choose the variant, also after the report got the focus.
  TickStages({"s1", "s2"});
  ASSERT_TRUE(PrepareJLGLCurrent(host));
  EXPECT_EQ(centre->CurrentReport->ReportName, QStringLiteral("分部分项计量_2"));
  // A classification with details but none chosen: refused, the box gets the focus.
  ChooseMeasurementClass(1);
  boxes.shown.clear();
  EXPECT_FALSE(PrepareJLGLCurrent(host));
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:请选择工程量管理详细分类！"));
  EXPECT_EQ(host.focused.last(), QStringLiteral("CbbGCLGL_MX_JLGL"));
}

}  // namespace
