#include <gtest/gtest.h>

#include "app/import/uFeeCodes.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

TEST(FeeFormulas, NamesBecomeVariableCodes) {
  const struct {
    const char* formula;
    const char* parsed;
    const char* withoutRate;
  } cases[] = {
      {"分部分项合计+单价措施项目合计", "FBFXGCF+DJCSF", "FBFXGCF+DJCSF"},
      {"人工费*费率", "RGF*费率", "RGF"},
      {"(人工费+材料费)*费率", "(RGF+CLF)*费率", "RGF+CLF"},
      {"人工费+人工费", "RGF+RGF", "RGF+RGF"},
      {"某某+机械费", "某某+JXF", "某某+JXF"},
      {"1 分部分项工程人工费*0.5", "RGF*0.5", "RGF*0.5"},
      {"其中：安全文明措施费", "AQWMSGF", "AQWMSGF"},
      {"单价措施项目定额人工费-夜间施工费", "DJCS_DERGF-YEJSG", "DJCS_DERGF-YEJSG"},
      {"管理费和利润", "ZHF", "ZHF"},
      {"暂列金额", "ZLJE", "ZLJE"},
      {"规费(2)", "GF(2)", "GF(2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(ParseFeeFormula(QString::fromUtf8(c.formula)), QString::fromUtf8(c.parsed));
    EXPECT_EQ(ParseFeeFormulaRate(QString::fromUtf8(c.formula)), QString::fromUtf8(c.withoutRate));
  }
}

TEST(FeeFormulas, StandardCodesOfFeeRows) {
  const struct {
    const char* name;
    const char* alternative;
    int gridKind;
    const char* parent;
    const char* number;
    const char* code;
  } cases[] = {
      {"工程造价", "", 29, "", "1", "1001"},
      {"合计", "", 29, "", "10000", "1001"},
      {"分部分项和单价措施项目", "", 29, "", "1", "100204"},
      {"分部分项工程定额人工费", "", 29, "", "2", "100301"},
      {"社会保险费", "", 29, "", "3", "100801"},
      {"其中：工伤保险费", "", 29, "", "3.1", "10080104"},
      {"某项", "其他项目合价(含税)", 29, "", "4", "3001"},
      {"某项", "", 29, "规费", "4", "100804"},
      {"某项", "", 24, "", "4", "3007"},
      {"某项", "", 29, "", "4", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeeItemToStandardCode(1, QString::fromUtf8(c.name), QString::fromUtf8(c.alternative), c.gridKind,
                                    QString::fromUtf8(c.parent), QString::fromUtf8(c.number)),
              QString::fromUtf8(c.code));
  }
  EXPECT_EQ(FeeItemToStandardCode(2, QStringLiteral("工程造价"), QString(), 29, QString(), QString()), QString());
  EXPECT_EQ(FeeItemToStandardCode2(QStringLiteral("夜间施工费"), QString(), 23), QString());
  EXPECT_EQ(FeeItemToStandardCode2(QString(), QString(), 23), QStringLiteral("200207"));
  EXPECT_EQ(FeeItemToStandardCode2(QStringLiteral("材料费"), QString(), 22), QStringLiteral("1004"));
}

TEST(FeeFormulas, RateTextsGiveFactors) {
  const struct {
    const char* formula;
    const char* rate;
    const char* factor;
  } cases[] = {{"", "3.5%", "0.035"},          {"", "5‰", "0.005"},  {"", "百分之%", "0.01"},
               {"", "3.5", "0"},               {"人工费", "", "1"}, {"人工费*费率", "", "0"},
               {"", "", "0"},                  {"人工费", "<费率>", "1"}, {"", "12.345678%", "0.1235"}};
  for (const auto& c : cases)
    EXPECT_EQ(RateTextToFactor(QString::fromUtf8(c.formula), QString::fromUtf8(c.rate)), QString::fromUtf8(c.factor))
        << c.formula << " " << c.rate;
}

class FeeCodeList : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProject({QStringLiteral("GSCOMLIST")});
    ExecProjectSQL(QStringLiteral(
        "INSERT INTO GSCOMLIST (GUIDA, IsType, Code, Name, GroupB) VALUES "
        "('a', 0, 'RGF', '人工费', '7.7.1'), ('b', 0, 'CLF', '材料费', '7.7.1'), ('c', 1, 'RGF', '人工(表一)', '7.7.2'),"
        "('d', 0, 'X''Y', '引号', '7.7.1')"));
  }
  void TearDown() override {
    CloseFeeCodeList();
    ProjectDb::TearDown();
  }
};

TEST_F(FeeCodeList, CodesAndNamesByListKind) {
  EXPECT_EQ(ConvertFeeFormula(QStringLiteral("RGF+CLF"), 2, 1), QString()) << "no list open";
  ASSERT_TRUE(OpenFeeCodeList());
  EXPECT_EQ(FeeCodeToName(QStringLiteral(" RGF "), 2), QStringLiteral("人工费"));
  EXPECT_EQ(FeeCodeToName(QStringLiteral("RGF"), 1), QStringLiteral("人工(表一)"));
  EXPECT_EQ(FeeCodeToName(QStringLiteral("RGF"), 3), QStringLiteral("RGF"));
  EXPECT_EQ(FeeCodeToName(QStringLiteral("ZZZ"), 2), QStringLiteral("ZZZ"));
  EXPECT_EQ(FeeCodeToName(QStringLiteral("  "), 2), QString());
  EXPECT_EQ(FeeCodeToName(QStringLiteral("X'Y"), 2), QStringLiteral("引号"));
  EXPECT_EQ(FeeNameToCode(QStringLiteral("材料费"), 2), QStringLiteral("CLF"));
  EXPECT_EQ(ConvertFeeFormula(QStringLiteral("(RGF+CLF)*费率"), 2, 1), QStringLiteral("(人工费+材料费)*费率"));
  EXPECT_EQ(ConvertFeeFormula(QStringLiteral("人工费+材料费*0.5"), 2, 2), QStringLiteral("RGF+CLF*0.5"));
  EXPECT_EQ(ConvertFeeFormula(QStringLiteral("RGF"), 2, 7), QStringLiteral("RGF"));
  EXPECT_EQ(ConvertFeeFormula(QStringLiteral(" "), 2, 1), QString());
  CloseFeeCodeList();
  EXPECT_EQ(FeeCodeToName(QStringLiteral("RGF"), 2), QString());
}

TEST_F(FeeCodeList, ConversionsThatBringNewOperandsEnd) {
  // Each name turns into a sum of two other names: the rewriting would go on for ever unbounded.
  ExecProjectSQL(QStringLiteral("INSERT INTO GSCOMLIST (GUIDA, IsType, Code, Name, GroupB) VALUES "
                                "('e', 0, 'A', 'A+A', '7.7.1')"));
  ASSERT_TRUE(OpenFeeCodeList());
  const QString result = ConvertFeeFormula(QStringLiteral("A"), 2, 1);
  EXPECT_TRUE(result.startsWith(QStringLiteral("A+A"))) << result.toStdString();
}

}  // namespace
