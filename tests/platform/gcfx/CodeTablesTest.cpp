#include <gtest/gtest.h>

#include "platform/gcfx/CodeTables.h"

namespace gcfx {
namespace {

TEST(GcfxCodes, GridKindsAndMembers) {
  const struct {
    int kind;
    const char* member;
  } cases[] = {{0, "1001"}, {13, "1014"}, {14, "1016"}, {15, "2001"}, {19, "2005"}, {20, "3001"},
               {22, "3003"}, {33, "3014"}, {34, ""}, {127, ""}, {128, "1001"}, {128 + 14, "1016"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GridMemberName(c.kind), QString::fromLatin1(c.member));
  }
  for (int kind = 0; kind <= 33; ++kind) EXPECT_EQ(GridKindOfMember(GridMemberName(kind)), kind);
  for (const char* none : {"1015", "3015", "0", "03003", "abc", ""}) EXPECT_EQ(GridKindOfMember(QString::fromLatin1(none)), -1);
  EXPECT_EQ(GridKindOrdinal(18), 18);
  EXPECT_EQ(GridKindOrdinal(19), -1);
  EXPECT_EQ(GridKindOrdinal(128 + 3), 3);

  const struct {
    int member;
    int category;
  } categories[] = {{1001, 1}, {1014, 1}, {1015, 0}, {1016, 1}, {2005, 1}, {3001, 1}, {3002, 1}, {3003, 0},
                    {3004, 3}, {3006, 3}, {3007, 1}, {3009, 1}, {3010, 2}, {3013, 2}, {3014, 1}, {3015, 0}};
  for (const auto& c : categories) EXPECT_EQ(GridMemberCategory(c.member), c.category) << c.member;
}

TEST(GcfxCodes, ParagraphTypesGiveRowKinds) {
  const struct {
    int type;
    int kind;
  } cases[] = {{0, 3}, {1, -1}, {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 0}, {7, -2}, {8, 0}, {9, -1},
               {12, -1}, {13, -2}, {18, -1}, {19, -1}, {255, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(RowKindOfParagraph(c.type), c.kind) << c.type;
}

TEST(GcfxCodes, FieldDictionary) {
  const auto dictionary = FieldDictionary();
  EXPECT_EQ(dictionary.front().Number, -1);
  EXPECT_EQ(QString::fromUtf16(dictionary.front().Name), QStringLiteral("固定列"));
  EXPECT_EQ(dictionary[47].Number, 48);
  EXPECT_EQ(dictionary[48].Number, 2001);
  EXPECT_EQ(dictionary.back().Number, 2014);
  const struct {
    int number;
    FieldStyle style;
    const char* name;
  } cases[] = {{2, FieldStyle::Text, "序号"},          {3, FieldStyle::Text, "编号"},
               {6, FieldStyle::Number, "定额单价"},    {9, FieldStyle::Text, "费用计算模板"},
               {19, FieldStyle::Number, "定额基本用量"}, {18, FieldStyle::Text, "未计价换算标志"},
               {32, FieldStyle::Text, "未计价换算标志"}, {42, FieldStyle::Text, "备份9"},
               {47, FieldStyle::Number, "基价综合费"},  {48, FieldStyle::Text, "取费专业"},
               {2001, FieldStyle::Gcl, "工程量"},      {2012, FieldStyle::Number, "机械合价"},
               {2013, FieldStyle::Text, "实际工程量"}, {2014, FieldStyle::Text, "状态"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const FieldEntry* entry = FindField(c.number);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Style, c.style);
    EXPECT_EQ(QString::fromUtf16(entry->Name), QString::fromUtf8(c.name));
  }
  EXPECT_EQ(FindField(1), nullptr);
  EXPECT_EQ(FindField(2015), nullptr);
}

TEST(GcfxCodes, FeeNamesAndCodeTables) {
  EXPECT_EQ(FeeName(1), QStringLiteral("分部分项定额直接费"));
  EXPECT_EQ(FeeName(81), QStringLiteral("合价"));
  EXPECT_EQ(FeeName(140), QStringLiteral("不计税设备金额"));
  EXPECT_TRUE(FeeName(0).isEmpty());
  EXPECT_TRUE(FeeName(141).isEmpty());

  const struct {
    const char* name;
    const char* variable;
    const char* standard;
  } cases[] = {{"工程造价", "GCF", "1001"},
               {"其", "QTXMF", ""},
               {"单价措施人工费调整", "DJCS_RGZT", ""},
               {"附加税", "FJS", "101004"},
               {"分部分项及措施项目费用合计", "", "1002"},
               {"不计税设备", "BJSSB", "10040401"},
               {"工程造价 ", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodeOfName(VariableCodes(), QString::fromUtf8(c.name)), QString::fromLatin1(c.variable));
    EXPECT_EQ(CodeOfName(StandardCodes(), QString::fromUtf8(c.name)), QString::fromLatin1(c.standard));
  }
  EXPECT_EQ(QString::fromUtf16(VariableCodes().back().Name), QStringLiteral("附加税"));
  EXPECT_EQ(QString::fromUtf16(StandardCodes().back().Code), QStringLiteral("1002"));
}

TEST(GcfxCodes, LibrariesAndProfessions) {
  EXPECT_EQ(BillLibraryNames().value(1), QStringLiteral("2008规范工程量清单项目"));
  EXPECT_EQ(QuotaLibraryNames().value(5), QStringLiteral("四川省抗震加固定额"));
  EXPECT_EQ(BillLibraryName(QStringLiteral("xm_n3qd")), QStringLiteral("GB50500-2013"));
  EXPECT_EQ(BillLibraryName(QStringLiteral("XM_N8QD")), QStringLiteral("GB50500-2008"));
  EXPECT_EQ(BillLibraryName(QStringLiteral("XM")), QStringLiteral("ZBQD"));
  const struct {
    const char* code;
    const char* profession;
    const char* name;
  } quotas[] = {{"DE_SC15", "tj", "JZZS2015"}, {"de_sc15", "JG", "FXJG2015"}, {"DE_SC15", "GZ", "GZW2015"},
                {"DE_SC15", "AZ", "AZ2015"},   {"DE_KZJG", "TJ", "TJ2009"},   {"DE_SC09", "TJ", "TJ2009"},
                {"DE_SC04", "SZ", "SZ2004"},   {"DE_SC20", "TJ", "TJ2000"},   {"DE_X", "TJ", "ZBDE"}};
  for (const auto& c : quotas)
    EXPECT_EQ(QuotaLibraryName(QString::fromLatin1(c.code), QString::fromLatin1(c.profession)), QString::fromLatin1(c.name))
        << c.code << " " << c.profession;

  const struct {
    const char* name;
    const char* code;
    const char* standard;
  } professions[] = {{"建筑与装饰工程", "01", "房屋建筑与装饰工程"}, {"安装工程", "03", "通用安装工程"},
                     {"市政工程", "04", "市政公用工程"},           {"轨道交通工程", "07", "城市轨道交通工程"},
                     {"爆破工程", "09", "爆破工程"},               {"通用安装工程", "99", ""}};
  for (const auto& c : professions) {
    SCOPED_TRACE(c.name);
    const QString code = ProfessionCode(QString::fromUtf8(c.name));
    EXPECT_EQ(code, QString::fromLatin1(c.code));
    EXPECT_EQ(StandardProfessionName(code.toInt()), QString::fromUtf8(c.standard));
  }
}

}  // namespace
}  // namespace gcfx
