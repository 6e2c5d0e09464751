/*
 * Checks which report templates the report centre lists, and where, using small template folders
 * written to disk before each test. A test may first change the files or the configuration, then
 * makes the centre, then loads a group per module, which fills that module's list with category
 * rows and report rows. Rows are found by name; Locate moves the list's current record, and
 * toggling a check acts on that record, so the order of these two calls matters. The last test
 * needs no files and checks the style numbers and the data source text directly.
 */
#include "app/reports/uReportList.h"
#include "tests/app/reports/ReportsFixture.h"


namespace {

using reportstest::ReportCentreTest;

class ReportLists : public ReportCentreTest {
 protected:
  // Writes the template tree but does not make the centre, so that each test can still alter the
  // folders or the configuration first.
  void SetUp() override {
    ReportCentreTest::SetUp();
    // Writes module/group/name.rpt. The source has the form key€number, and style decides the
    // module and category under which the report is listed, whatever folder it lies in.
    const auto tpl = [this](const char* module, const char* group, const char* name, const char* source, int style,
                            int program = 0) {
      reportstest::WriteHeaderTemplate(Module(QString::fromUtf8(module)) + u'/' + QString::fromUtf8(group) + u'/' +
                                           QString::fromUtf8(name) + QStringLiteral(".rpt"),
                                       QString::fromUtf8(source), style, program);
    };
    tpl("进度支付", "标准报表", "材料费调差表", "进度支付_材料费调差€3", 105);
    tpl("进度支付", "标准报表", "合同外清单", "进度支付_合同外€2", 3);
    // Style 107 belongs to the settlement module, yet the file lies in a progress group, so it
    // must not be listed there.
    tpl("进度支付", "标准报表", "编制说明", "竣工结算_编制说明€1", 107);
    // Not a readable template: loading its group must report it once and go on with the other
    // files.
    reportstest::WriteBytes(Module(QStringLiteral("进度支付")) + QStringLiteral("/标准报表/损坏.rpt"), QByteArray(200, 'x'));
    tpl("进度支付", "定制", "定制报表", "进度支付_合同内€1", 2);
    QDir().mkpath(Module(QStringLiteral("进度支付")) + QStringLiteral("/.hidden"));
    tpl("竣工结算", "标准报表", "结算编制说明", "竣工结算_编制说明€1", 107);
    // Styles 15 and -1 belong to no module, so neither this report nor the next one may be listed.
    tpl("竣工结算", "标准报表", "无模块", "x€1", 15);
    tpl("竣工结算", "标准报表", "负数", "x€1", -1);
    // Program indexes 0, 1, 12 and 13 lie on both sides of the range 1 to 12: the outer two go
    // into the ordinary list, the inner two into the variant list.
    tpl("计量管理", "标准报表", "计量汇总", "计量管理_阶段€1", 213, 0);
    tpl("计量管理", "标准报表", "一个阶段", "计量管理_阶段€1", 13, 1);
    tpl("计量管理", "标准报表", "十二个阶段", "计量管理_阶段€1", 13, 12);
    tpl("计量管理", "标准报表", "十三", "计量管理_阶段€1", 13, 13);
    tpl("综合", "标准报表", "合同台账", "综合_合同台账€1", 114);
    // A source without € is taken as a bare number: the key stays empty and the number is 7.
    tpl("综合", "标准报表", "无欧元", "7", 14);
  }
};

TEST_F(ReportLists, RowsByModuleCategoryAndVariant) {
  MakeCentre();
  for (int module = 1; module <= 4; ++module) centre->LoadReportGroup(module, QString());
  // Groups: folders not beginning with ".", without regard to case.
  EXPECT_EQ(centre->Groups(1), (QStringList{QStringLiteral("定制"), QStringLiteral("标准报表")}));
  // The first load took group 0, 定制, which holds no damaged file. Index 1 is 标准报表, so the single
  // message box comes from this call.
  centre->SelectGroup(1, 1);
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("3:AddReportNameToList\r\n"))) << boxes.Last().toStdString();
  db::MemTable& progress = centre->ReportList(1);
  const QStringList categories = ReportModule(1).categories;
  // The category rows stand ahead of the reports. The damaged file and the settlement template are
  // missing from the list.
  const QStringList expected = categories + QStringList{QStringLiteral("合同外清单"), QStringLiteral("材料费调差表")};
  EXPECT_EQ(Names(progress), expected);

  struct Expected {
    int module;
    const char* name;
    int level;
    int category;
    const char* key;
    int number;
    const char* table;
  };
  const Expected rows[] = {
      {1, "材料费调差表", 5, 5, "进度支付_材料费调差", 3, "ProgreCLTC"},
      {1, "合同外清单", 3, 3, "进度支付_合同外", 2, ""},
      {2, "结算编制说明", 7, 0, "竣工结算_编制说明", 1, "FinishWork_GCSM"},
      {3, "计量汇总", 13, 0, "计量管理_阶段", 1, ""},
      {3, "十三", 13, 0, "计量管理_阶段", 1, ""},
      {4, "合同台账", 14, 0, "综合_合同台账", 1, "ContractHT"},
      {4, "无欧元", 14, 0, "", 7, ""},
  };
  for (const Expected& e : rows) {
    db::MemTable& list = centre->ReportList(e.module);
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(Locate(list, QString::fromUtf8(e.name)));
    EXPECT_EQ(list.FieldByName(QStringLiteral("Level")).AsInteger(), e.level);
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportType")).AsInteger(), e.level);
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportClass")).AsInteger(), e.module);
    EXPECT_EQ(list.FieldByName(QStringLiteral("RptGroupLevel")).AsInteger(), e.category);
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportIniKeyNode")).AsString(), QString::fromUtf8(e.key));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportDatasource")).AsInteger(), e.number);
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportTable")).AsString(), QString::fromUtf8(e.table));
    // A report row points to its category row: its GUIDB equals the GUIDA of the category. The
    // value is read before the Locate, which moves the list to another record.
    const QString category = list.FieldByName(QStringLiteral("GUIDB")).AsString();
    ASSERT_TRUE(list.Locate(QStringLiteral("GUIDA"), category));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ReportName")).AsString(), ReportModule(e.module).categories[e.category]);
  }
  // Styles of no module are listed nowhere; the settlement template in a progress group is skipped.
  const QStringList settlement = ReportModule(2).categories + QStringList{QStringLiteral("结算编制说明")};
  EXPECT_EQ(Names(centre->ReportList(2)), settlement);
  // Program indexes 1-12 of the measurement page are the stage variants.
  EXPECT_EQ(Names(centre->VariantList), (QStringList{QStringLiteral("一个阶段"), QStringLiteral("十二个阶段")}));
  EXPECT_FALSE(Locate(centre->ReportList(3), QStringLiteral("一个阶段")));
}

TEST_F(ReportLists, DefaultGroupsAndAModuleWithoutGroups) {
  // Removes the folder of module 4 and names a group for module 2 that does not exist; both have
  // to be in place before the centre is made.
  QDir(Module(QStringLiteral("综合"))).removeRecursively();
  reportstest::WriteBytes(dir.filePath(QStringLiteral("config.ini")),
                          QStringLiteral("[Report]\r\n进度支付=标准报表\r\n竣工结算=不存在\r\n").toUtf8());
  MakeCentre();
  for (int module = 1; module <= 4; ++module) centre->LoadReportGroup(module, TReportCentre::DefaultGroup(module));
  EXPECT_EQ(centre->GroupText(1), QStringLiteral("标准报表"));
  EXPECT_EQ(centre->GroupText(2), QStringLiteral("标准报表")) << "a missing default falls back to the first group";
  EXPECT_EQ(centre->GroupText(3), QStringLiteral("标准报表")) << "no default: the first";
  EXPECT_TRUE(centre->Groups(4).isEmpty());
  EXPECT_EQ(centre->ReportList(4).RecordCount(), 0) << "not even category rows";
}

TEST_F(ReportLists, ChecksSpreadAndSurviveARefreshByName) {
  MakeCentre();
  for (int module = 1; module <= 4; ++module) centre->LoadReportGroup(module, QStringLiteral("标准报表"));
  db::MemTable& rows = centre->ReportList(1);
  ASSERT_TRUE(Locate(rows, QStringLiteral("合同外")));  // the category
  // Acts on the category row located just before; the check spreads down to 合同外清单.
  centre->ToggleReportCheck(1);
  EXPECT_EQ(Checked(rows, QStringLiteral("合同外清单")), 1) << "a category checks its reports";
  ASSERT_TRUE(Locate(rows, QStringLiteral("材料费调差表")));
  centre->ToggleReportCheck(1);
  EXPECT_EQ(Checked(rows, QStringLiteral("材料费调差")), 1) << "a report checks its category";
  // Checks spread within one category only, so a category without a checked report stays clear.
  EXPECT_EQ(Checked(rows, QStringLiteral("工程项目")), 0);

  // A report renamed on disk meanwhile loses its check; the others keep theirs and the focus.
  QFile::rename(Module(QStringLiteral("进度支付")) + QStringLiteral("/标准报表/合同外清单.rpt"),
                Module(QStringLiteral("进度支付")) + QStringLiteral("/标准报表/合同外清单2.rpt"));
  boxes.shown.clear();
  // Reads the folders again and restores checks and focus by report name. The renamed file counts
  // as a new report without a check, and the focus returns to 材料费调差表, the row located last before
  // the refresh.
  centre->RefreshReportLists();
  EXPECT_EQ(centre->GroupText(1), QStringLiteral("标准报表"));
  EXPECT_EQ(Checked(rows, QStringLiteral("材料费调差表")), 1);
  EXPECT_EQ(Checked(rows, QStringLiteral("合同外清单2")), 0);
  EXPECT_EQ(Checked(rows, QStringLiteral("合同外")), 1) << "a checked category keeps its check by name";
  EXPECT_EQ(rows.FieldByName(QStringLiteral("ReportName")).AsString(), QStringLiteral("材料费调差表"));
  EXPECT_FALSE(rows.Filtered());

  centre->SetAllChecks(1, 0);
  EXPECT_EQ(Checked(rows, QStringLiteral("材料费调差表")), 0);
  EXPECT_EQ(Checked(rows, QStringLiteral("合同外")), 0);
}

// Of the two states, current needs the focus on a report rather than on a category, and checked
// needs a ticked report anywhere in the list. The ticked row is never the focused one, which keeps
// the two conditions apart.
TEST_F(ReportLists, PopupEnablingFollowsTheFocusAndTheTicks) {
  MakeCentre();
  centre->LoadReportGroup(1, QStringLiteral("标准报表"));
  db::MemTable& rows = centre->ReportList(1);
  struct Case {
    const char* focus;
    bool tick;
    bool current;
    bool checked;
  };
  for (const Case& c : {Case{"工程项目", false, false, false}, Case{"合同外清单", false, true, false},
                        Case{"工程项目", true, false, true}, Case{"合同外清单", true, true, true}}) {
    centre->SetAllChecks(1, 0);
    if (c.tick) {
      Locate(rows, QStringLiteral("材料费调差表"));
      centre->ToggleReportCheck(1);
    }
    // A filter set by the list's user. PopupEnabling has to bring back both this filter and the
    // focused row, so the row is located after the filter is on.
    rows.SetFilter(QStringLiteral("Level<9"));
    rows.SetFiltered(true);
    Locate(rows, QString::fromUtf8(c.focus));
    const auto state = centre->PopupEnabling(1);
    EXPECT_EQ(state.current, c.current) << c.focus << c.tick;
    EXPECT_EQ(state.checked, c.checked) << c.focus << c.tick;
    EXPECT_EQ(rows.Filter(), QStringLiteral("Level<9")) << "the list's own filter comes back";
    EXPECT_EQ(rows.FieldByName(QStringLiteral("ReportName")).AsString(), QString::fromUtf8(c.focus));
    rows.SetFiltered(false);
  }
}

TEST(ReportStyles, ReductionAndModules) {
  struct Case {
    int style;
    int module;
    int category;
  };
  // The hundreds drop out first: 105 becomes 5 and 213 becomes 13. Module 2 begins at 7, so style
  // 12 is its category 12 - 7 = 5. Module 0 here means not listed, as for 115, which becomes 15.
  for (const Case& c : {Case{105, 1, 5}, Case{107, 2, 0}, Case{213, 3, 0}, Case{114, 4, 0}, Case{0, 1, 0},
                        Case{12, 2, 5}, Case{15, 0, 0}, Case{-1, 0, 0}, Case{115, 0, 0}}) {
    int module = 0, category = 0;
    const bool listed = ReportModuleOfStyle(ReduceReportStyle(c.style), module, category);
    EXPECT_EQ(listed, c.module != 0) << c.style;
    // Module and category are compared just for a listed style; for the others the return value is
    // what counts.
    if (listed) {
      EXPECT_EQ(module, c.module) << c.style;
      EXPECT_EQ(category, c.category) << c.style;
    }
  }
  QString key;
  int number = 0;
  // The text is split at the first €, which leaves "b€3" as the number. An empty source has no
  // number either and throws as well.
  EXPECT_THROW(SplitDataSource(QStringLiteral("a€b€3"), key, number), std::exception) << "the rest is no integer";
  SplitDataSource(QStringLiteral("a€12"), key, number);
  EXPECT_EQ(number, 12);
  EXPECT_THROW(SplitDataSource(QString(), key, number), std::exception);
}

}  // namespace
