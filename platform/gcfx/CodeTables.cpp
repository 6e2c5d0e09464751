/*
 * Fixed lookup tables for construction cost data, with the small functions that translate between
 * numbers, codes and Chinese names. The tables are constant and private to this file. Callers
 * reach them through spans, copied string lists or lookups, so no call changes state and no order
 * of calls matters. Several mappings rest on a row's position, while others search for a number or
 * an exact name. Unknown input never throws here: it yields an empty text, a null pointer, -1, 0
 * or a catch-all code, depending on the function.
 */
#include "platform/gcfx/CodeTables.h"

namespace gcfx {

namespace {
// A name's number is its position plus one, as FeeName reads it, so inserting, removing or
// reordering a row renumbers everything after it. The order within the groups is not uniform:
// number 2 is the quota material fee of the first group, but number 12 is the quota labour fee of
// the second. A number therefore can't be worked out from a group and an offset.
const char16_t* const kFeeNames[kFeeNameCount] = {
    u"分部分项定额直接费",
    u"分部分项定额材料费",
    u"分部分项定额人工费",
    u"分部分项定额机械费",
    u"分部分项直接费",
    u"分部分项人工费",
    u"分部分项材料费",
    u"分部分项机械费",
    u"分部分项综合费",
    u"分部分项合价",
    u"措施项目定额直接费",
    u"措施项目定额人工费",
    u"措施项目定额材料费",
    u"措施项目定额机械费",
    u"措施项目直接费",
    u"措施项目人工费",
    u"措施项目材料费",
    u"措施项目机械费",
    u"措施项目综合费",
    u"措施项目合价",
    u"其他项目定额直接费",
    u"其他项目定额人工费",
    u"其他项目定额材料费",
    u"其他项目定额机械费",
    u"其他项目直接费",
    u"其他项目人工费",
    u"其他项目材料费",
    u"其他项目机械费",
    u"其他项目综合费",
    u"其他项目合价",
    u"签证索赔项目定额直接费",
    u"签证索赔项目定额人工费",
    u"签证索赔项目定额材料费",
    u"签证索赔项目定额机械费",
    u"签证索赔项目直接费",
    u"签证索赔项目人工费",
    u"签证索赔项目材料费",
    u"签证索赔项目机械费",
    u"签证索赔项目综合费",
    u"签证索赔项目合价",
    u"安全文明措施费",
    u"安全施工费",
    u"文明施工费",
    u"临时设施费",
    u"环境保护费",
    u"夜间施工费",
    u"二次搬运费",
    u"冬雨季施工费",
    u"大型机械进出场",
    u"暂估价材料费",
    u"未计价材料费",
    u"单调材料价差",
    u"材料价差",
    u"人工调整价差",
    u"设备费",
    u"主材费",
    u"甲供材料费",
    u"钢材费",
    u"锯材费",
    u"水泥费",
    u"原木费",
    u"单调机械价差",
    u"材料重量合计",
    u"调增材料费",
    u"水泥调增费",
    u"中砂调增费",
    u"碎石调增费",
    u"定额直接费",
    u"定额人工费",
    u"定额材料费",
    u"定额机械费",
    u"派生直接费",
    u"派生人工费",
    u"派生材料费",
    u"派生机械费",
    u"直接费",
    u"人工费",
    u"材料费",
    u"机械费",
    u"综合费",
    u"合价",
    u"规费",
    u"税金",
    u"工程定额测定费",
    u"费用合计",
    u"工程_预留金",
    u"工程_暂列金额",
    u"工程_暂估价",
    u"工程_材料购置费",
    u"工程_零星工作项目费",
    u"工程_计日工",
    u"工程_总承包服务费",
    u"工程_专业工程暂估价",
    u"招_预留金",
    u"招_暂列金额",
    u"招_暂估价",
    u"招_专业工程暂估价",
    u"招_材料购置费",
    u"招_零星工作项目费",
    u"招_总承包服务费",
    u"招_材料购置费清单合计",
    u"招_计日工",
    u"招_零星工作项目合计",
    u"工程定额测定费费率",
    u"税金规定费率",
    u"单方造价",
    u"评标价",
    u"可竞争措施费",
    u"钢材耗量",
    u"圆木耗量",
    u"锯材耗量",
    u"水泥耗量",
    u"工程规模",
    u"工程规模单位",
    u"总价措施项目定额直接费",
    u"总价措施项目定额人工费",
    u"总价措施项目定额材料费",
    u"总价措施项目定额机械费",
    u"总价措施项目直接费",
    u"总价措施项目人工费",
    u"总价措施项目材料费",
    u"总价措施项目机械费",
    u"总价措施项目综合费",
    u"总价措施项目合价",
    u"单价措施项目定额直接费",
    u"单价措施项目定额人工费",
    u"单价措施项目定额材料费",
    u"单价措施项目定额机械费",
    u"单价措施项目直接费",
    u"单价措施项目人工费",
    u"单价措施项目材料费",
    u"单价措施项目机械费",
    u"单价措施项目综合费",
    u"单价措施项目合价",
    u"其它变量集",
    u"优质工程奖励",
    u"税前工程造价",
    u"销项增值税额",
    u"进项税额",
    u"不计税设备金额",
};
// Pairs of name and letter code, searched by name through CodeOfName. Rows for 总价措施 and 单价措施 fees
// mostly repeat a general fee under the prefixes ZJCS_ and DJCS_, and tax amounts end in _TAX. The
// names are keys, so rewording one makes lookups with the old wording come back empty.
const CodePair kVariableCodes[] = {
    {u"工程造价", u"GCF"},
    {u"分部分项清单合计", u"FBFXGCF"},
    {u"人工费", u"RGF"},
    {u"定额人工费", u"DERGF"},
    {u"人工费调整", u"RGFZT"},
    {u"人工价差", u"RGJC"},
    {u"材料费", u"CLF"},
    {u"定额材料费", u"DECLF"},
    {u"材料价差", u"CLJC"},
    {u"主材费", u"ZCF"},
    {u"设备费", u"SBF"},
    {u"不计税设备", u"BJSSB"},
    {u"暂估材料费", u"ZGCLF"},
    {u"材料费综调", u"CLFZT"},
    {u"施工机具使用费", u"JXF"},
    {u"定额施工机具使用费", u"DEJXF"},
    {u"施工机具使用费价差", u"JXJC"},
    {u"施工机具使用费综调", u"JXFZT"},
    {u"综合费", u"ZHF"},
    {u"管理费", u"GLF"},
    {u"利润", u"LR"},
    {u"甲供材料费", u"JGCLF"},
    {u"甲供主材费", u"JGZCF"},
    {u"甲供设备费", u"JGSBF"},
    {u"包干费", u"BGGCF"},
    {u"清单包干费合计", u"BGQDHJ"},
    {u"措施包干费合计", u"BGCSHJ"},
    {u"总价措施费合计", u"ZJCSF"},
    {u"安全文明施工费", u"AQWMSGF"},
    {u"环境保护费", u"HJBHF"},
    {u"文明施工费", u"WMSGF"},
    {u"临时设施费", u"LSSS"},
    {u"夜间施工", u"YEJSG"},
    {u"二次搬运", u"ECBY"},
    {u"冬雨季施工", u"DYJSG"},
    {u"已完工程及设备保护费", u"YWSBBH"},
    {u"工程定位复测", u"GCDWFC"},
    {u"总价措施人工费", u"ZJCS_RGF"},
    {u"总价措施定额人工费", u"ZJCS_DERGF"},
    {u"总价措施人工费调整", u"ZJCS_RGFZT"},
    {u"总价措施人工价差", u"ZJCS_RGJC"},
    {u"总价措施材料费", u"ZJCS_CLF"},
    {u"总价措施定额材料费", u"ZJCS_DECLF"},
    {u"总价措施材料价差", u"ZJCS_CLJC"},
    {u"总价措施主材费", u"ZJCS_ZCF"},
    {u"总价措施设备费", u"ZJCS_SBF"},
    {u"总价措施不计税设备", u"ZJCS_BJSSB"},
    {u"总价措施暂估材料费", u"ZJCS_ZGCLF"},
    {u"总价措施施工机具使用费", u"ZJCS_JXF"},
    {u"总价措施定额施工机具使用费", u"ZJCS_DEJXF"},
    {u"总价措施施工机具使用费价差", u"ZJCS_JXJC"},
    {u"总价措施综合费", u"ZJCS_ZHF"},
    {u"总价措施管理费", u"ZJCS_GLF"},
    {u"总价措施利润", u"ZJCS_LR"},
    {u"单价措施费合计", u"DJCSF"},
    {u"单价措施人工费", u"DJCS_RGF"},
    {u"单价措施定额人工费", u"DJCS_DERGF"},
    {u"单价措施人工费调整", u"DJCS_RGZT"},
    {u"单价措施人工价差", u"DJCS_RGJC"},
    {u"单价措施材料费", u"DJCS_CLF"},
    {u"单价措施定额材料费", u"DJCS_DECLF"},
    {u"单价措施材料价差", u"DJCS_CLJC"},
    {u"单价措施主材费", u"DJCS_ZCF"},
    {u"单价措施设备费", u"DJCS_SBF"},
    {u"单价措施不计税设备", u"DJCS_BJSSB"},
    {u"单价措施暂估材料费", u"DJCS_ZGCLF"},
    {u"单价措施施工机具使用费", u"DJCS_JXF"},
    {u"单价措施定额施工机具使用费", u"DJCS_DEJXF"},
    {u"单价措施施工机具使用费价差", u"DJCS_JXJC"},
    {u"单价措施综合费", u"DJCS_ZHF"},
    {u"单价措施管理费", u"DJCS_GLF"},
    {u"单价措施利润", u"DJCS_LR"},
    {u"其他项目合计", u"QTXMHJ"},
    {u"暂列金额", u"ZLJE"},
    {u"暂估价", u"ZGJ"},
    {u"专业工程暂估价", u"ZYGCZG"},
    {u"专业工程结算价", u"ZYGCJS"},
    {u"计日工合计", u"JRG"},
    {u"计日工人工费", u"JRGRGF"},
    {u"计日工材料费", u"JRGCLF"},
    {u"计日工机械费", u"JRGJXF"},
    {u"计日工综合费", u"JRGZHF"},
    {u"总承包服务费", u"ZCBFWF"},
    {u"索赔与现场签证", u"SPQZHJ"},
    {u"现场签证费", u"XCQZ"},
    {u"索赔费", u"SPF"},
    {u"其", u"QTXMF"},
    {u"规费", u"GF"},
    {u"税金", u"SJ"},
    {u"销项增值税", u"XXZZS"},
    {u"进项税", u"JXS"},
    {u"材料进项税", u"CLJXS"},
    {u"机械进项税", u"JXJXS"},
    {u"其他材料费", u"QTCLF"},
    {u"其他材料费税额", u"QTCLF_TAX"},
    {u"摊销材料费", u"TXCLF"},
    {u"摊销材料费税额", u"TXCLF_TAX"},
    {u"其他施工机具使用费", u"QTJXF"},
    {u"其他施工机具使用费税额", u"QTJXF_TAX"},
    {u"总价措施其他材料费", u"ZJCS_QTCLF"},
    {u"总价措施其他材料费税额", u"ZJCS_QTCLF_TAX"},
    {u"总价措施摊销材料费", u"ZJCS_TXCLF"},
    {u"总价措施摊销材料费税额", u"ZJCS_TXCLF_TAX"},
    {u"总价措施其他机具使用费", u"ZJCS_QTJXF"},
    {u"总价措施其他机具使用费税额", u"ZJCS_QTJXF_TAX"},
    {u"单价措施其他材料费", u"DJCS_QTCLF"},
    {u"单价措施其他材料费税额", u"DJCS_QTCLF_TAX"},
    {u"单价措施摊销材料费", u"DJCS_TXCLF"},
    {u"单价措施摊销材料费税额", u"DJCS_TXCLF_TAX"},
    {u"单价措施机具其他施工机具使用费", u"DJCS_QTJXF"},
    {u"单价措施其他施工机具使用费税额", u"DJCS_QTJXF_TAX"},
    {u"增值税", u"ZZS"},
    {u"附加税", u"FJS"},
};
// The same kind of pairs with digit codes, where a longer code extends that of its parent: 1004
// 材料费, 100404 设备费, 10040401 不计税设备. Rows need not be sorted, since the search is by name; 1002
// stands last although its children come early. A parent may have no row, as with 2002 above
// 200201. Names can differ from the letter table: 销项增值税 is found only there, 销项增值税额 only here.
const CodePair kStandardCodes[] = {
    {u"工程造价", u"1001"},
    {u"分部分项及单价措施清单费合计", u"100204"},
    {u"分部分项清单合计", u"100201"},
    {u"单价措施费合计", u"100202"},
    {u"人工费", u"1003"},
    {u"定额人工费", u"100301"},
    {u"人工费综调", u"100302"},
    {u"人工价差", u"100303"},
    {u"材料费", u"1004"},
    {u"定额材料费", u"100401"},
    {u"材料价差", u"100402"},
    {u"主材费", u"100403"},
    {u"设备费", u"100404"},
    {u"不计税设备", u"10040401"},
    {u"暂估材料费", u"100405"},
    {u"施工机具使用费", u"1005"},
    {u"定额施工机具使用费", u"100501"},
    {u"施工机具使用费价差", u"100502"},
    {u"综合费", u"1006"},
    {u"管理费", u"100601"},
    {u"利润", u"100602"},
    {u"甲供费用", u"1007"},
    {u"甲供材料费", u"100701"},
    {u"甲供主材费", u"100702"},
    {u"甲供设备费", u"100703"},
    {u"规费", u"1008"},
    {u"社会保障费", u"100801"},
    {u"养老保险费", u"10080101"},
    {u"失业保险费", u"10080102"},
    {u"医疗保险费", u"10080103"},
    {u"工伤保险费", u"10080104"},
    {u"生育保险费", u"10080105"},
    {u"住房公积金", u"100802"},
    {u"工程排污费", u"100803"},
    {u"总价措施费合计", u"2001"},
    {u"安全文明施工费", u"200201"},
    {u"环境保护费", u"20020101"},
    {u"文明施工费", u"20020102"},
    {u"安全施工费", u"20020103"},
    {u"临时设施费", u"20020104"},
    {u"夜间施工", u"200202"},
    {u"二次搬运", u"200203"},
    {u"冬雨季施工", u"200204"},
    {u"已完工程及设备保护费", u"200205"},
    {u"工程定位复测", u"200206"},
    {u"其他项目合计", u"3001"},
    {u"暂列金额", u"3002"},
    {u"暂估价", u"3003"},
    {u"专业工程暂估价", u"300301"},
    {u"专业工程结算价", u"300302"},
    {u"计日工合计", u"3004"},
    {u"计日工人工费", u"300401"},
    {u"计日工材料费", u"300402"},
    {u"计日工机械费", u"300403"},
    {u"计日工综合费", u"300404"},
    {u"总承包服务费", u"3005"},
    {u"索赔与现场签证", u"3006"},
    {u"现场签证费", u"300601"},
    {u"索赔费", u"300602"},
    {u"创优质工程奖补偿奖励费", u"100104"},
    {u"税金", u"1010"},
    {u"税前工程造价", u"100105"},
    {u"销项增值税额", u"101001"},
    {u"进项税额", u"101002"},
    {u"增值税", u"101003"},
    {u"附加税", u"101004"},
    {u"分部分项及措施项目费用合计", u"1002"},
};
// The number in a row is its key and is not its index: number 2 sits at index 1 and number 2001 at
// index 48, because the numbers jump from 48 to 2001. Names are no key, since 18 and 32 carry the
// same one. The style is set row by row and does not follow from the name: 工程量 (2001) has a style
// of its own, while 实际工程量 (2013) is text.
const FieldEntry kFieldDictionary[kFieldDictionarySize] = {
    {-1, FieldStyle::Text, u"固定列"},
    {2, FieldStyle::Text, u"序号"},
    {3, FieldStyle::Text, u"编号"},
    {4, FieldStyle::Text, u"项目名称"},
    {5, FieldStyle::Text, u"单位"},
    {6, FieldStyle::Number, u"定额单价"},
    {7, FieldStyle::Number, u"直接费单价"},
    {8, FieldStyle::Number, u"综合单价"},
    {9, FieldStyle::Text, u"费用计算模板"},
    {10, FieldStyle::Number, u"综合费单价"},
    {11, FieldStyle::Number, u"定额人工单价"},
    {12, FieldStyle::Number, u"人工单价"},
    {13, FieldStyle::Number, u"定额材料单价"},
    {14, FieldStyle::Number, u"材料单价"},
    {15, FieldStyle::Number, u"定额机械单价"},
    {16, FieldStyle::Number, u"机械单价"},
    {17, FieldStyle::Text, u"备注"},
    {18, FieldStyle::Text, u"未计价换算标志"},
    {19, FieldStyle::Number, u"定额基本用量"},
    {20, FieldStyle::Text, u"综合费模板明细"},
    {21, FieldStyle::Text, u"输入顺序"},
    {22, FieldStyle::Text, u"定额单位"},
    {23, FieldStyle::Text, u"综合费公式"},
    {24, FieldStyle::Text, u"基价换算公式"},
    {25, FieldStyle::Text, u"人工换算公式"},
    {26, FieldStyle::Text, u"材料换算公式"},
    {27, FieldStyle::Text, u"机械换算公式"},
    {28, FieldStyle::Text, u"工作内容"},
    {29, FieldStyle::Text, u"计算规则"},
    {30, FieldStyle::Text, u"项目特征"},
    {31, FieldStyle::Text, u"附注"},
    {32, FieldStyle::Text, u"未计价换算标志"},
    {33, FieldStyle::Text, u"换算说明"},
    {34, FieldStyle::Text, u"备份1"},
    {35, FieldStyle::Text, u"备份2"},
    {36, FieldStyle::Text, u"备份3"},
    {37, FieldStyle::Text, u"备份4"},
    {38, FieldStyle::Text, u"备份5"},
    {39, FieldStyle::Text, u"备份8"},
    {40, FieldStyle::Text, u"备份6"},
    {41, FieldStyle::Text, u"备份7"},
    {42, FieldStyle::Text, u"备份9"},
    {43, FieldStyle::Number, u"基价直接费"},
    {44, FieldStyle::Number, u"基价人工费"},
    {45, FieldStyle::Number, u"基价材料费"},
    {46, FieldStyle::Number, u"基价机械费"},
    {47, FieldStyle::Number, u"基价综合费"},
    {48, FieldStyle::Text, u"取费专业"},
    {2001, FieldStyle::Gcl, u"工程量"},
    {2002, FieldStyle::Number, u"定额合价"},
    {2003, FieldStyle::Number, u"直接费合价"},
    {2004, FieldStyle::Number, u"综合合价"},
    {2005, FieldStyle::Number, u"综合费率"},
    {2006, FieldStyle::Number, u"综合费合价"},
    {2007, FieldStyle::Number, u"定额人工合价"},
    {2008, FieldStyle::Number, u"人工合价"},
    {2009, FieldStyle::Number, u"定额材料合价"},
    {2010, FieldStyle::Number, u"材料合价"},
    {2011, FieldStyle::Number, u"定额机械合价"},
    {2012, FieldStyle::Number, u"机械合价"},
    {2013, FieldStyle::Text, u"实际工程量"},
    {2014, FieldStyle::Text, u"状态"},
};

// The order here is the order of the list that BillLibraryNames returns.
const char16_t* const kBillLibraries[] = {u"2013规范工程量清单项目", u"2008规范工程量清单项目", u"全国工程量清单项目"};
// Returned in this order by QuotaLibraryNames. QuotaLibraryName works from library codes and does
// not read these names.
const char16_t* const kQuotaLibraries[] = {u"四川省2015清单定额", u"四川省2009清单定额", u"四川省2004清单定额",
                                           u"四川省2000定额",     u"四川省95定额",       u"四川省抗震加固定额"};
// Position plus one is the profession code, so this order must stay in step with
// kStandardProfessions: the third row, 安装工程, has code 03 and stands opposite 通用安装工程 there.
const char16_t* const kProfessions[] = {u"建筑与装饰工程", u"仿古建筑工程", u"安装工程",
                                        u"市政工程",       u"园林绿化工程", u"构筑物工程",
                                        u"轨道交通工程",   u"房屋建筑维修与加固工程", u"爆破工程"};
// The standard wording for the same codes, row for row with kProfessions. A profession added to
// one table needs its counterpart at the same position in the other.
const char16_t* const kStandardProfessions[] = {u"房屋建筑与装饰工程", u"仿古建筑工程", u"通用安装工程",
                                                u"市政公用工程",       u"园林绿化工程", u"构筑物工程",
                                                u"城市轨道交通工程",   u"房屋建筑维修与加固工程", u"爆破工程"};

// Row kinds of the paragraph types 0..18.
const int kRowKinds[kParagraphHigh + 1] = {3, -1, 1, 2, 1, 0, 0, -2, 0, -1, -1, -1, -1, -2, -1, -1, -1, -1, -1};

// Copies the names into Qt strings in table order. Each name must end in a zero character, as the
// literals do, because fromUtf16 is given no length.
QStringList ListOf(std::span<const char16_t* const> names) {
  QStringList list;
  for (const char16_t* name : names) list << QString::fromUtf16(name);
  return list;
}

}  // namespace

// Turns a grid kind into its member number as text: 0 to 13 become 1001 to 1014, 14 becomes 1016,
// 15 to 19 become 2001 to 2005, and 20 to 33 become 3001 to 3014. Higher kinds give an empty text.
// GridKindOfMember holds the reverse mapping, so the two must be changed together.
QString GridMemberName(int gridKind) {
  // Only the low seven bits count, so 0x83 is treated as kind 3 and gives 1004. The mask also
  // makes the value non-negative, which is why the tests below need no lower bound; -1 becomes 127
  // and ends in the empty result.
  const int kind = gridKind & 0x7F;
  if (kind <= 13) return QString::number(1001 + kind);
  // Kind 14 stands apart because its number skips 1015, which belongs to no kind.
  if (kind == 14) return QStringLiteral("1016");
  if (kind <= 19) return QString::number(2001 + kind - 15);
  if (kind <= 33) return QString::number(3001 + kind - 20);
  return QString();
}

// Reverse of GridMemberName, with -1 for any text that function can't produce. The result is the
// bare kind without the bits masked off there: kind 0x83 is named 1004, and 1004 comes back as 3.
int GridKindOfMember(const QString& member) {
  bool ok = false;
  const int number = member.toInt(&ok);
  // Converting the number back and comparing accepts only the plain spelling. "01001" parses as
  // 1001 but is refused, so two different texts never lead to the same kind.
  if (!ok || member != QString::number(number)) return -1;
  if (number >= 1001 && number <= 1014) return number - 1001;
  if (number == 1016) return 14;
  if (number >= 2001 && number <= 2005) return 15 + number - 2001;
  if (number >= 3001 && number <= 3014) return 20 + number - 3001;
  return -1;
}

// The ordinal equals the masked kind, but only up to 18. Kind 19 and above get -1 even though
// GridMemberName has numbers for 19 to 33, so a valid member name does not imply an ordinal.
int GridKindOrdinal(int gridKind) {
  const int kind = gridKind & 0x7F;
  return kind <= 18 ? kind : -1;
}

// Takes the member number, such as 3010, and not the grid kind. The ranges of category 1 are
// broken up by 3003, which falls through to 0, and by the blocks of categories 2 and 3. Numbers
// without a member, such as 1015, also give 0, so 0 does not prove that a member exists.
int GridMemberCategory(int member) {
  if ((member >= 1001 && member <= 1014) || member == 1016 || (member >= 2001 && member <= 2005) || member == 3001 ||
      member == 3002 || (member >= 3007 && member <= 3009) || member == 3014)
    return 1;
  if (member >= 3010 && member <= 3013) return 2;
  if (member >= 3004 && member <= 3006) return 3;
  return 0;
}

// Checks the range before indexing the table. Types outside 0 to kParagraphHigh give -1, which is
// also the entry of types inside it such as 1 and 9, so -1 does not tell an unknown type from a
// known one. The distinct value -2 belongs to types 7 and 13.
int RowKindOfParagraph(int paragraphType) {
  return paragraphType >= 0 && paragraphType <= kParagraphHigh ? kRowKinds[paragraphType] : -1;
}

// The span looks straight into the static table, so it stays valid for the whole run and costs no
// copy.
std::span<const FieldEntry> FieldDictionary() { return kFieldDictionary; }

// Searches row by row because the numbers have gaps and can't serve as an index. The pointer leads
// into the static table, so the caller must not free it. Numbers without a row, such as 0 or 1,
// give null, which the caller has to check.
const FieldEntry* FindField(int number) {
  for (const FieldEntry& entry : kFieldDictionary)
    if (entry.Number == number) return &entry;
  return nullptr;
}

// Numbers start at 1: FeeName(1) reads element 0, and kFeeNameCount is the last one accepted.
// Zero, negative and larger numbers give an empty text.
QString FeeName(int index) {
  return index >= 1 && index <= kFeeNameCount ? QString::fromUtf16(kFeeNames[index - 1]) : QString();
}

// This table or the next is meant as the first argument of CodeOfName, and the choice decides the
// kind of code: 人工费 gives RGF here and 1003 in the standard table.
std::span<const CodePair> VariableCodes() { return kVariableCodes; }
std::span<const CodePair> StandardCodes() { return kStandardCodes; }

// The whole name must match exactly, with no trimming, and the first matching row wins. An unknown
// name gives an empty text. Each call walks the table and builds a string per row compared, which
// adds up when called in a tight loop.
QString CodeOfName(std::span<const CodePair> table, const QString& name) {
  for (const CodePair& pair : table)
    if (name == QString::fromUtf16(pair.Name)) return QString::fromUtf16(pair.Code);
  return QString();
}

QStringList BillLibraryNames() { return ListOf(kBillLibraries); }
QStringList QuotaLibraryNames() { return ListOf(kQuotaLibraries); }

// Maps a bill library code, in either letter case, to the name of its standard. Every other code,
// the empty one included, falls back to ZBQD, so the result is never empty and does not show that
// the code was recognised.
QString BillLibraryName(const QString& libraryCode) {
  if (libraryCode.compare(QLatin1String("XM_N3QD"), Qt::CaseInsensitive) == 0) return QStringLiteral("GB50500-2013");
  if (libraryCode.compare(QLatin1String("XM_N8QD"), Qt::CaseInsensitive) == 0) return QStringLiteral("GB50500-2008");
  return QStringLiteral("ZBQD");
}

// Builds the name from the profession and the year of the quota library, for example DE_SC09 with
// AZ gives AZ2009. Comparison ignores case, but the profession is appended as passed, so az gives
// az2009. An unrecognised library gives ZBDE whatever the profession.
QString QuotaLibraryName(const QString& libraryCode, const QString& profession) {
  const auto is = [](const QString& text, const char* word) {
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  };
  // Only the 2015 library renames professions, so these three must be tested before the general
  // rule: TJ becomes JZZS2015 here but stays TJ2009 under DE_SC09.
  if (is(libraryCode, "DE_SC15")) {
    if (is(profession, "TJ")) return QStringLiteral("JZZS2015");
    if (is(profession, "JG")) return QStringLiteral("FXJG2015");
    if (is(profession, "GZ")) return QStringLiteral("GZW2015");
    return profession + QStringLiteral("2015");
  }
  // DE_KZJG has no year in its code and shares the 2009 names.
  if (is(libraryCode, "DE_SC09") || is(libraryCode, "DE_KZJG")) return profession + QStringLiteral("2009");
  if (is(libraryCode, "DE_SC04")) return profession + QStringLiteral("2004");
  // The digits of this code are not the year's last two: DE_SC20 stands for 2000.
  if (is(libraryCode, "DE_SC20")) return profession + QStringLiteral("2000");
  return QStringLiteral("ZBDE");
}

// Finds the name's position in kProfessions and writes it as two digits, so the first row gives
// 01. The match is exact and uses that table's wording only: 安装工程 gives 03, but the standard
// wording 通用安装工程 gives 99, the code for anything unknown.
QString ProfessionCode(const QString& professionName) {
  for (int i = 0; i < int(std::size(kProfessions)); ++i)
    if (professionName == QString::fromUtf16(kProfessions[i])) return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
  return QStringLiteral("99");
}

// Takes the code as a number, so text from ProfessionCode must be converted first: 03 becomes 3
// and yields 通用安装工程. The catch-all 99 lies beyond the table and gives an empty text, as do zero
// and negative codes.
QString StandardProfessionName(int professionCode) {
  if (professionCode < 1 || professionCode > int(std::size(kStandardProfessions))) return QString();
  return QString::fromUtf16(kStandardProfessions[professionCode - 1]);
}

}  // namespace gcfx
