// Whole cost-data packages written by the built library from pricing projects made with the
// import tests' builder, read back with libzip and pugixml: members, elements, attribute order
// and values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <sqlite3.h>

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "AttributeTexts.h"
#include "PackageFixture.h"
#include "interface/QvjsJK.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/zip/LibZip.h"
#include "tests/interface/StagedLibrary.h"
#include "tests/interface/StagedLibraryTest.h"

namespace {

using qvjsjktest::AttributeTexts;
using qvjsjktest::NoMax;
using qvjsjktest::NoStep;
using qvjsjktest::PackageProject;
using qvjsjktest::PricingProjectBuilder;
using qvjsjktest::SqliteLibrary;
using qvjsjktest::StagedLibrary;
using qvjsjktest::Wide;

// The document is held by a shared pointer because pugixml documents cannot be copied, while a
// vector of members must be able to copy or move them. Nodes are only handles into the document,
// so they are valid as long as some Member still holds it.
struct Member {
  QString Name;
  std::shared_ptr<pugi::xml_document> Document;
  // The declaration is kept as the document's first child, so the root element has to be asked for
  // by document_element().
  pugi::xml_node Root() const { return Document->document_element(); }
};

// Reads the members in archive order and parses each as XML. An archive that cannot be opened
// gives an empty list, which the callers notice by their name or size checks.
std::vector<Member> ReadPackage(const QString& path) {
  std::vector<Member> members;
  int error = 0;
  lz::zip_t* archive = lz::zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!archive) return members;
  const lz::zip_int64_t count = lz::zip_get_num_entries(archive, 0);
  for (lz::zip_int64_t i = 0; i < count; ++i) {
    lz::zip_stat_t stat;
    // The size is that of the unpacked member, so one read into a buffer of that length takes in
    // the whole document.
    lz::zip_stat_index(archive, lz::zip_uint64_t(i), 0, &stat);
    lz::zip_file_t* file = lz::zip_fopen_index(archive, lz::zip_uint64_t(i), 0);
    // When the member cannot be opened the buffer stays filled with zeros, which hold no XML
    // element, so the parse check below reports it by name.
    QByteArray bytes(qsizetype(stat.size), '\0');
    if (file) {
      lz::zip_fread(file, bytes.data(), stat.size);
      lz::zip_fclose(file);
    }
    auto document = std::make_shared<pugi::xml_document>();
    // pugixml leaves out the declaration by default. Without parse_declaration the first child
    // would be the root element and the two checks on the encoding would fail.
    const pugi::xml_parse_result parsed =
        document->load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration);
    EXPECT_TRUE(parsed) << stat.name;
    const pugi::xml_node declaration = document->first_child();
    EXPECT_EQ(declaration.type(), pugi::node_declaration);
    EXPECT_STREQ(declaration.attribute("encoding").value(), "utf-8");
    // The name in stat belongs to the archive, so it is copied into a QString before the archive
    // is closed.
    members.push_back({QString::fromUtf8(stat.name), document});
  }
  lz::zip_close(archive);
  return members;
}

QStringList Names(const std::vector<Member>& members) {
  QStringList names;
  for (const Member& m : members) names << m.Name;
  return names;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged; it is
// null when no member has the name.
const Member* Find(const std::vector<Member>& members, const QString& name) {
  for (const Member& m : members)
    if (m.Name == name) return &m;
  return nullptr;
}

QStringList ChildNames(pugi::xml_node node) {
  QStringList list;
  for (pugi::xml_node child : node.children()) list << QString::fromUtf8(child.name());
  return list;
}

// Lists compared as one text, so that a failure shows the texts.
std::string Joined(const QStringList& list) { return list.join(QStringLiteral(" ; ")).toStdString(); }
// The expected list is written as ({"a", "b"}). The round brackets keep its commas from splitting
// the macro's arguments, and with QStringList in front they become a constructor call.
#define EXPECT_TEXTS(actual, expected) EXPECT_EQ(Joined(actual), Joined(QStringList expected))

// A missing attribute also gives an empty text, so this cannot tell missing from empty. Tests that
// need the difference ask attribute(name).empty().
QString Attr(pugi::xml_node node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

// The node at a "/"-separated path of element names below the node (first of each name).
pugi::xml_node At(pugi::xml_node node, const char* path) {
  // A step that is not found gives pugixml's empty node, whose children are empty nodes again, so
  // a wrong path ends in an empty node and not in a crash.
  for (const QString& step : QString::fromUtf8(path).split(QLatin1Char('/')))
    node = node.child(step.toUtf8().constData());
  return node;
}

class Package : public qvjsjktest::StagedLibraryTest {
 protected:
  void SetUp() override {
    StagedLibraryTest::SetUp();
    // A fatal failure in the base class only leaves the base's own SetUp, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    // the library's private work folders are made here, so the test sees them go
    savedTemp_ = qgetenv("TMPDIR");
    work_ = dir_.filePath(QStringLiteral("tmp"));
    QDir().mkpath(work_);
    // The variable counts for the whole process, so the library, which runs in this process, sees
    // it too. The test's own files lie in dir_ beside this folder and are not taken for leftovers
    // of the library.
    qputenv("TMPDIR", work_.toUtf8());
  }
  void TearDown() override {
    qputenv("TMPDIR", savedTemp_);
    StagedLibraryTest::TearDown();
  }

  // Converts the project; the package's members, empty when the conversion failed.
  bool Convert(const PricingProjectBuilder& builder, std::vector<Member>& members) {
    // The counter goes up once per call and the other names below use the same number, so a test
    // that converts twice writes p1 and out1, then p2 and out2, and never meets an older package.
    const QString file = dir_.filePath(QStringLiteral("p%1.GCFX").arg(++count_));
    EXPECT_TRUE(builder.WritePacked(dir_.filePath(QStringLiteral("src%1").arg(count_)), file));
    const QString target = dir_.filePath(QStringLiteral("out%1.CJZ").arg(count_));
    // The exported function reports success by a result other than zero.
    const bool ok = convert_(Wide(QStringLiteral("QD")), Wide(target), Wide(file), Wide(SqliteLibrary()), &NoStep,
                             &NoMax, 0) != 0;
    // Checked after success and failure alike: the library must have removed its work folders,
    // hidden entries included.
    EXPECT_TRUE(QDir(work_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // The members are replaced only on success, so after a failure the caller's vector is as it
    // was passed in. A failed conversion must not leave a target file behind.
    if (ok) members = ReadPackage(target);
    else EXPECT_FALSE(QFileInfo::exists(target));
    return ok;
  }

  QTemporaryDir dir_;
  QString work_;
  QByteArray savedTemp_;
  int count_ = 0;
};

TEST_F(Package, HoldsOneDocumentPerLiveNodeInNodeOrder) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  EXPECT_TEXTS(Names(members), ({"Project", "@_Zxgc7", "@_Zxgc6", "@_Zxgc9", "@_Zxgc8", "@_Zxgc4"}));
  // The members are reached by index below, so a wrong count has to stop the test here.
  ASSERT_EQ(members.size(), 6u);
  EXPECT_STREQ(members[0].Root().name(), "建设项目");
  EXPECT_STREQ(members[1].Root().name(), "单项工程");
  EXPECT_STREQ(members[3].Root().name(), "单位工程");

  // The members of the archive are a flat list; the tree of single projects and units is found
  // only in this element, whose 文件名称 values name the members.
  const pugi::xml_node structure = At(members[0].Root(), "工程数据结构");
  EXPECT_TEXTS(ChildNames(structure), ({"单项工程", "单项工程"}));
  const pugi::xml_node first = structure.first_child();
  EXPECT_TEXTS(AttributeTexts(first), ({"名称=一号楼", "文件名称=@_Zxgc7"}));
  EXPECT_TEXTS(ChildNames(first), ({"单位工程", "单位工程"}));
  EXPECT_TEXTS(AttributeTexts(first.first_child()), ({"名称=建筑", "文件名称=@_Zxgc9"}));
  EXPECT_TEXTS(AttributeTexts(first.next_sibling().first_child()), ({"名称=装饰", "文件名称=@_Zxgc4"}));
}

TEST_F(Package, TwoSingleProjectsOneHoldingAUnit) {
  PricingProjectBuilder builder = PackageProject();
  // Units 8 and 4 are taken out, which leaves unit 9 below project 7 and nothing below project 6.
  builder.Nodes.erase(std::remove_if(builder.Nodes.begin(), builder.Nodes.end(),
                                     [](const import_test::NodeSpec& node) { return node.Id == 8 || node.Id == 4; }),
                      builder.Nodes.end());
  std::vector<Member> members;
  ASSERT_TRUE(Convert(builder, members));
  EXPECT_TEXTS(Names(members), ({"Project", "@_Zxgc7", "@_Zxgc6", "@_Zxgc9"}));
  const pugi::xml_node structure = At(members.at(0).Root(), "工程数据结构");
  EXPECT_TEXTS(ChildNames(structure), ({"单项工程", "单项工程"}));
  EXPECT_TEXTS(ChildNames(structure.first_child()), ({"单位工程"}));
  // A single project without units keeps its element in the structure, with no children.
  EXPECT_TRUE(structure.last_child().first_child().empty());
}

TEST_F(Package, ProjectDocumentCarriesHeaderSummariesProgramsAndReviewMaterials) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  const pugi::xml_node root = members.at(0).Root();
  const QStringList header = AttributeTexts(root);
  // Only the first ten attributes are compared, in their order. The project has no rows for place,
  // scale or section, and their attributes are still expected, with empty values.
  EXPECT_TEXTS(header.mid(0, 10), ({"项目编号=P-01", "项目名称=综合楼", "标段名称=", "建设单位=某公司", "工程地点=", "工程规模=",
                         "标准名称=四川省建设工程造价电子数据标准", "版本号=1.0", "计价方式=清单计价", "数据类型=6"}));
  EXPECT_TEXTS(ChildNames(root), ({"工程总信息", "系统信息", "编制说明", "定额综合单价计算程序", "工程造价汇总",
                                           "需评审的材料及设备汇总", "工程数据结构"}));
  EXPECT_EQ(Attr(At(root, "工程总信息"), "编制日期"), QStringLiteral("2019-01-05"));
  EXPECT_TEXTS(ChildNames(At(root, "工程总信息")), ({"招标信息", "投标信息"}));
  // The amount comes from the second row of the bid summary grid; the first row is blank and must
  // be passed over.
  EXPECT_EQ(Attr(At(root, "工程总信息/投标信息"), "投标报价"), QStringLiteral("1500.5"));
  EXPECT_EQ(Attr(At(root, "工程总信息/招标信息"), "招标控制价"), QStringLiteral("0"));
  const QString notes = Attr(At(root, "编制说明"), "内容");
  // The first note is rich text: its \par must come out as a line break, and its markup must be
  // gone. The second note is plain and has no title.
  EXPECT_TRUE(notes.startsWith(QStringLiteral("1.工程概况\r\n本工程\r\n共三层"))) << notes.toStdString();
  EXPECT_TRUE(notes.endsWith(QStringLiteral("纯文本\r\n"))) << notes.toStdString();

  const pugi::xml_node program = At(root, "定额综合单价计算程序/综合单价计算程序文件");
  EXPECT_TEXTS(AttributeTexts(program), ({"ID=1", "名称=综合单价程序", "备注="}));
  // Two rows remain out of three in the snapshot, because the blank one is left out.
  EXPECT_TEXTS(ChildNames(program), ({"计算程序表", "计算程序表"}));
  // In the formula the cost names are replaced by their variables, while the explanation keeps the
  // text as it was typed. The rate 3.5% loses its sign and becomes 3.5.
  EXPECT_TEXTS(AttributeTexts(program.first_child()), ({"序号=1", "行变量=A", "项目名称=定额人工费", "计算公式=DERGF*费率",
                         "计算公式说明=分部分项定额人工费*费率", "费用类别=100301", "费率=3.5", "备注="}));
  // The numbers run on without a gap over the row that was left out.
  EXPECT_EQ(Attr(program.last_child(), "序号"), QStringLiteral("2"));
  EXPECT_EQ(Attr(program.last_child(), "计算公式"), QStringLiteral("(DERGF+DEJXF)*费率"));

  const pugi::xml_node summary = At(root, "工程造价汇总");
  EXPECT_EQ(Attr(summary, "工程费合计"), QStringLiteral("1000"));
  // The total of 1000 less the safety costs 30, the statutory fees 20 and the provisional sum 50.
  EXPECT_EQ(Attr(summary, "评标价"), QStringLiteral("900"));
  // general taxation: the output tax is the tax total, the plain tax another cost
  EXPECT_FALSE(summary.find_child_by_attribute("其他费用", "费用名称", "税金").empty());
  EXPECT_TRUE(summary.find_child_by_attribute("其他费用", "费用名称", "销项增值税额").empty());
  // every variable of the name table, from its first to its last, in table order
  EXPECT_EQ(Attr(summary.first_child(), "费用名称"), QStringLiteral("分部分项定额直接费"));
  EXPECT_EQ(Attr(summary.last_child(), "费用名称"), QStringLiteral("不计税设备金额"));
  // Variables appear either as attributes of the summary or as child elements, so only the sum of
  // both is fixed. A variable added to the name table changes this number.
  EXPECT_EQ(ChildNames(summary).size() + AttributeTexts(summary).size(), 140);

  const pugi::xml_node review = At(root, "需评审的材料及设备汇总/需评审的材料及设备明细");
  // The material code 000002 is the one the unit documents use for the same steel. The name keeps
  // its specification here and loses the space at its end, whereas the unit lists split it into 钢筋
  // and HRB400.
  EXPECT_TEXTS(AttributeTexts(review), ({"序号=1", "招标编码=zb001", "关联材料代码=000002", "材料名称=钢筋 HRB400",
                                             "规格型号=", "单位=t", "材料单价=4000", "品种=", "厂家=某厂", "产地=成都",
                                             "质量档次=优", "备注=说明"}));
}

TEST_F(Package, SingleProjectDocumentsNameTheirProject) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  // Project 7 has no name row in its own information, so the caption of the whole project stands
  // in. Project 6 has such a row and uses it.
  EXPECT_TEXTS(AttributeTexts(Find(members, "@_Zxgc7")->Root()).mid(0, 3), ({"工程名称=综合楼工程", "工程类别=", "工程规模=2000"}));
  EXPECT_EQ(Attr(Find(members, "@_Zxgc6")->Root(), "工程名称"), QStringLiteral("二号楼住宅"));
  EXPECT_TEXTS(ChildNames(Find(members, "@_Zxgc6")->Root()), ({"单项工程造价汇总"}));
}

TEST_F(Package, UnitDocumentOfABillPricedProject) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  const pugi::xml_node unit = Find(members, "@_Zxgc9")->Root();
  EXPECT_TEXTS(AttributeTexts(unit), ({"工程名称=建筑", "工程专业=99", "工程规模=1000"}));
  EXPECT_TEXTS(ChildNames(unit), ({"单位工程信息", "单位工程造价汇总", "分部分项清单", "措施项目清单", "其他项目清单",
                                           "工料机汇总", "规费和税金清单", "发包人提供材料及设备", "承包人采购主要材料和设备",
                                           "需评审材料及设备的清单消耗量"}));
  QStringList info;
  for (pugi::xml_node item : At(unit, "单位工程信息").children()) info << Attr(item, "名称") + "=" + Attr(item, "内容");
  // Name and scale have become attributes of the root and are not repeated here. The tax method is
  // not in the grid; it follows from the project type, which names 一般计税.
  EXPECT_TEXTS(info, ({"结构类型=框架", "计税方法=一般计税法"}));

  QStringList costRows;
  for (pugi::xml_node row : At(unit, "单位工程造价汇总").children())
    costRows << Attr(row, "序号") + "|" + Attr(row, "排序号") + "|" + Attr(row, "项目名称") + "|" + Attr(row, "费用类别");
  // The number typed before a name, as in 2 规费, is split off into 排序号. Only the top rows of the
  // fee grid are listed, not the two fees below 规费.
  EXPECT_TEXTS(costRows, ({"1|1|分部分项工程费|", "2|2|规费|1008", "3|3|销项增值税额|101001", "4|4|工程造价|1001"}));

  // bill items: the division, its item with a quota and resources, a priced row read as a quota
  const pugi::xml_node bills = At(unit, "分部分项清单");
  // Both totals are taken from the closing row of the bill grid, fields 2004 and 36.
  EXPECT_TEXTS(AttributeTexts(bills), ({"合计=1300", "材料及设备暂估价合计=200"}));
  EXPECT_TEXTS(ChildNames(bills), ({"清单分部", "清单分部"}));
  const pugi::xml_node division = bills.first_child();
  EXPECT_TEXTS(AttributeTexts(At(division, "分部费用")).mid(0, 2), ({"综合合价=800", "人工费合价=120"}));
  const pugi::xml_node item = At(division, "清单项目");
  // The star at the end of the typed code 010101001* is gone, and the rate 12% from the labour
  // snapshot is written as 12.
  EXPECT_TEXTS(AttributeTexts(item), ({"项目编码=010101001", "项目名称=挖土方", "计量单位=m3", "工程量=10",
                                           "工程量计算式=", "综合单价=50", "综合合价=500", "人工费调整费率=12",
                                           "清单类别=GB50500-2013", "备注=", "费用类别=1011"}));
  EXPECT_TEXTS(ChildNames(item), ({"项目特征", "工作内容", "组价内容", "费用组成"}));
  EXPECT_EQ(Attr(At(item, "项目特征/特征明细"), "内容"), QStringLiteral("土质：一类"));
  // The provisional amount 150 of the item divided by its quantity 10.
  EXPECT_EQ(Attr(At(item, "费用组成"), "材料暂估单价"), QStringLiteral("15"));
  EXPECT_EQ(Attr(At(item, "费用组成"), "人工费调整单价"), QStringLiteral("2.5"));
  // The snapshot's unit price 2.5 times the quantity 10.
  EXPECT_EQ(Attr(At(item, "费用组成"), "人工费调整合价"), QStringLiteral("25"));
  const pugi::xml_node quotas = At(item, "组价内容");
  EXPECT_TEXTS(ChildNames(quotas), ({"定额子目", "定额子目"}));
  EXPECT_TEXTS(AttributeTexts(quotas.first_child()).mid(0, 6), ({"定额编号=AA0001", "项目名称=人工挖土", "计量单位=m3", "换算描述=", "定额专业类别=JZZS2015", "工程量=10"}));
  // Bill row 6 has neither code nor unit. It is written as a quota with a made-up code, which ends
  // in the same 6 as its row number, and with the unit 项.
  EXPECT_TEXTS(AttributeTexts(quotas.last_child()).mid(0, 3), ({"定额编号=自编6", "项目名称=计算项", "计量单位=项"}));
  EXPECT_EQ(Attr(quotas.last_child(), "工程量"), QStringLiteral("2"));
  const pugi::xml_node parts = At(quotas.first_child(), "工料机组成");
  EXPECT_TEXTS(ChildNames(parts), ({"工料机含量", "工料机含量"}));
  // The consumption 0.05 for one unit times the quota's quantity 10 gives 0.5, the figure typed in
  // brackets in the bill grid.
  EXPECT_TEXTS(AttributeTexts(parts.first_child()), ({"关联材料代码=000002", "消耗量=0.05", "数量=0.5", "数量计算方式=2", "不计价=true"}));

  // resources: one per distinct resource, in name order, by the project-wide codes
  QStringList resources;
  for (pugi::xml_node r : At(unit, "工料机汇总").children())
    resources << Attr(r, "代码") + "|" + Attr(r, "材料名称") + "|" + Attr(r, "规格型号") + "|" + Attr(r, "计算类别") + "|" +
                     Attr(r, "数量") + "|" + Attr(r, "材料暂估标志");
  // Codes follow the name order, not the order in the bill, where the steel comes first. The 3 for
  // labour is 0.3 times 10.
  EXPECT_TEXTS(resources, ({"000001|综合工日||1|3|false", "000002|钢筋|HRB400|2|0.5|true"}));
  EXPECT_TEXTS(AttributeTexts(At(unit, "发包人提供材料及设备/发包人提供材料及设备明细")),
               ({"序号=1", "关联材料代码=000002", "材料名称=钢筋", "规格型号=HRB400", "单位=t", "数量=0.5", "单价=4200",
                 "交货方式=", "送达地点=", "备注=备注一"}));
  const pugi::xml_node adjustment = At(unit, "承包人采购主要材料和设备/造价信息差额法/造价信息差额法明细");
  // The base price 4100 and the risk 5%, written as 0.05, come from the material grid.
  EXPECT_TEXTS(AttributeTexts(adjustment), ({"序号=1", "关联材料代码=000002", "材料名称=钢筋", "规格型号=HRB400", "单位=t",
                                                 "数量=0.5", "基准单价=4100", "投标单价=4200", "风险系数=0.05", "备注=备注一"}));
  const pugi::xml_node consumption = At(unit, "需评审材料及设备的清单消耗量/清单明细");
  EXPECT_TEXTS(AttributeTexts(consumption), ({"项目编码=010101001", "项目名称=挖土方", "计量单位=m3", "工程量=10"}));
  // The tender code comes from the project's review grid and the consumption from the unit's bill,
  // so this row shows that the steel of both was recognised as the same material.
  EXPECT_TEXTS(AttributeTexts(consumption.first_child()).mid(0, 3), ({"关联材料代码=000002", "消耗量=0.05", "招标编码=zb001"}));
}

TEST_F(Package, MeasuresOtherItemsAndFeesOfTheUnit) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  const pugi::xml_node unit = Find(members, "@_Zxgc9")->Root();
  const pugi::xml_node measures = At(unit, "措施项目清单");
  EXPECT_TEXTS(ChildNames(measures), ({"总价措施清单表", "单价措施清单表"}));
  const pugi::xml_node total = measures.first_child();
  EXPECT_EQ(Attr(total, "安全文明施工费"), QStringLiteral("100"));
  // the safety item becomes a section; the group's last row is an item, not a subtotal, and stays
  EXPECT_TEXTS(ChildNames(total), ({"措施分部", "措施清单项目"}));
  const pugi::xml_node rated = At(total.first_child(), "措施清单项目");
  // The measure grid has 3.5% in the place of the unit, so the rate is taken from there, the unit
  // becomes 项 and the quantity 1. The formula is written with its variable, and the explanation is
  // the text at the end of field 42.
  EXPECT_TEXTS(AttributeTexts(rated), ({"项目编码=", "项目名称=环境保护", "计量单位=项", "工程量=1", "取费基础表达式=FBFXGCF",
                         "取费基础说明=说明文字", "费率=3.5", "取费基础金额=100", "综合单价=0", "综合合价=35",
                         "清单类别=ZBQD", "备注=", "按费率计取=true", "其他信息=QvJs", "费用类别=20020101"}));
  EXPECT_EQ(Attr(total.last_child(), "项目名称"), QStringLiteral("夜间施工增加费"));
  // The grid says 5‰; rates are given in percent, so this has to be 0.5.
  EXPECT_EQ(Attr(total.last_child(), "费率"), QStringLiteral("0.5"));
  const pugi::xml_node unitPrice = measures.last_child();
  EXPECT_EQ(Attr(unitPrice, "合计"), QStringLiteral("900"));
  // The subtotal row of the grid is not written as an item.
  EXPECT_TEXTS(ChildNames(unitPrice), ({"措施清单项目"}));
  EXPECT_EQ(Attr(unitPrice.first_child(), "按费率计取"), QStringLiteral("false"));

  const pugi::xml_node others = At(unit, "其他项目清单");
  EXPECT_EQ(Attr(others, "合计"), QStringLiteral("17060"));
  // The first six sections are expected for an empty unit too. 其他 is added here because one row
  // stands outside the known headings.
  EXPECT_TEXTS(ChildNames(others), ({"暂列金额", "材料及设备暂估价", "专业工程暂估价", "计日工", "总承包服务费",
                                             "索赔与现场签证", "其他"}));
  EXPECT_TEXTS(AttributeTexts(At(others, "暂列金额/暂列金额明细")), ({"序号=1", "项目名称=不可预见费", "计量单位=元", "金额=5000", "备注="}));
  // Only the machine heading has rows in the grid, so there are no elements for day-work labour or
  // materials.
  EXPECT_TEXTS(ChildNames(At(others, "计日工")), ({"施工机械", "综合费"}));
  // The two names in the formula, labour and materials of the day work, become their numbers 1 and
  // 2.
  EXPECT_TEXTS(AttributeTexts(At(others, "计日工/综合费")), ({"取费基数=1+2", "费率=10", "暂定合价=160"}));
  // This agrees with the row's fee and rate: 200 at 2% is 10000.
  EXPECT_EQ(Attr(At(others, "总承包服务费/总承包服务费项目"), "项目价值"), QStringLiteral("10000"));
  EXPECT_TEXTS(AttributeTexts(At(others, "其他/其他项明细")), ({"序号=1", "排序号=1", "项目名称=检验费", "计量单位=项", "金额=100", "费用类别=1009", "备注="}));
  const pugi::xml_node provisional = At(others, "材料及设备暂估价/材料及设备暂估价明细");
  // The provisional total is the quantity 0.5 times the price 4200. The tender code is in small
  // letters, although the provisional grid has it in capitals.
  EXPECT_TEXTS(AttributeTexts(provisional).mid(0, 9), ({"序号=1", "招标编码=zb001", "关联材料代码=000002", "材料名称=钢筋", "规格型号=HRB400", "单位=t",
                         "暂估数量=0.5", "暂估单价=4200", "暂估合价=2100"}));
  EXPECT_EQ(Attr(At(others, "索赔与现场签证/索赔计价表"), "合计"), QStringLiteral("500"));
  EXPECT_EQ(Attr(At(others, "索赔与现场签证/现场签证计价表"), "合计"), QStringLiteral("300"));
  // The grid row has no unit and no quantity, so 项 and 1 are filled in.
  EXPECT_TEXTS(AttributeTexts(At(others, "索赔与现场签证/现场签证计价表/索赔签证计价费用项")).mid(0, 4), ({"序号=2", "项目名称=签证一", "单位=项", "数量=1"}));

  const pugi::xml_node fees = At(unit, "规费和税金清单");
  EXPECT_TEXTS(AttributeTexts(fees), ({"规费合计=120", "税金合计=128"}));
  QStringList rows;
  for (pugi::xml_node row : fees.children())
    rows << Attr(row, "序号") + "|" + Attr(row, "排序号") + "|" + Attr(row, "名称") + "|" + Attr(row, "费率") + "|" +
                Attr(row, "计算公式");
  // Only fees and tax are listed, not the bill cost or the grand total of the fee grid. The two
  // fees below 规费 are numbered 1.1 and 1.2 after it, and their formula 人工费 becomes RGF, while A+B
  // stays as typed.
  EXPECT_TEXTS(rows, ({"1|1|规费|0|", "1|1.1|社会保险费|10|RGF", "2|1.2|住房公积金|2|RGF", "2|2|销项增值税额|9|A+B"}));
}

TEST_F(Package, UnitsWithoutMeasuresOrOtherItemsGetEmptySections) {
  std::vector<Member> members;
  ASSERT_TRUE(Convert(PackageProject(), members));
  const pugi::xml_node unit = Find(members, "@_Zxgc8")->Root();
  // This holds for a section without children and would hold for a missing one too, because At
  // gives an empty node for a path that is not found.
  EXPECT_TRUE(At(unit, "措施项目清单").first_child().empty());
  EXPECT_TEXTS(ChildNames(At(unit, "其他项目清单")), ({"暂列金额", "材料及设备暂估价", "专业工程暂估价", "计日工",
                                                              "总承包服务费", "索赔与现场签证"}));
  // With no resources in the unit the list is left out altogether, unlike the sections above.
  EXPECT_TRUE(At(unit, "工料机汇总").empty());
}

TEST_F(Package, QuotaPricedProjectWritesBudgetSectionsOnly) {
  std::vector<Member> members;
  // The grids are the same as in the other tests; the project type alone brings about the other
  // layout.
  ASSERT_TRUE(Convert(PackageProject(QStringLiteral("定额计价")), members));
  const pugi::xml_node unit = Find(members, "@_Zxgc9")->Root();
  EXPECT_TEXTS(ChildNames(unit), ({"单位工程信息", "单位工程造价汇总", "预算表", "工料机汇总"}));
  const pugi::xml_node budget = At(unit, "预算表");
  EXPECT_TEXTS(ChildNames(budget), ({"定额分部", "定额分部"}));
  // The rows below the division in the grid are bill items, and none of them is written here; only
  // the costs of the division remain.
  EXPECT_TEXTS(ChildNames(budget.first_child()), ({"分部费用"}));
  const pugi::xml_node root = members.at(0).Root();
  EXPECT_TRUE(root.attribute("清单计价规则").empty());
  // The element itself stays but has neither tender nor bid information below it.
  EXPECT_TRUE(At(root, "工程总信息").first_child().empty());
  EXPECT_TRUE(At(root, "需评审的材料及设备汇总").empty());
  const pugi::xml_node summary = At(root, "工程造价汇总");
  EXPECT_TRUE(summary.attribute("评标价").empty());
  EXPECT_FALSE(summary.find_child_by_attribute("其他费用", "费用名称", "工程_计日工").empty());
  EXPECT_FALSE(At(Find(members, "@_Zxgc7")->Root(), "单项工程造价汇总").attribute("其中计日工合计").empty());
}

TEST_F(Package, TheImportTestsGridsConvertToo) {
  // grids as the import tests write them: rows of a block out of their order, measure lines, a
  // nameless row, assessment measures, a user heading among the other items
  PricingProjectBuilder builder = PackageProject();
  import_test::NodeSpec& unit = builder.Node(9);
  // Only three grids of unit 9 are exchanged. Fees, materials and the project's own grids stay as
  // they were, so the new rows have to work together with those.
  unit.Grids[qvjsjktest::kBill] = import_test::SmallBillGrid();
  unit.Grids[qvjsjktest::kMeasures] = import_test::SmallMeasureGrid();
  unit.Grids[qvjsjktest::kOthers] = import_test::SmallOtherItemsGrid();
  std::vector<Member> members;
  ASSERT_TRUE(Convert(builder, members));
  const pugi::xml_node document = Find(members, "@_Zxgc9")->Root();
  // The two spaces at the end of the code belong to the expected value: they are kept, unlike the
  // star in the other bill grid.
  EXPECT_STREQ(At(document, "分部分项清单/清单分部/清单项目").attribute("项目编码").value(), "010101001  ");
  EXPECT_TEXTS(ChildNames(At(document, "措施项目清单")), ({"总价措施清单表", "单价措施清单表"}));
  EXPECT_EQ(Attr(At(document, "其他项目清单/暂列金额"), "合计"), QStringLiteral("0"));
}

TEST_F(Package, ACalculationProgramWithRowsButNoColumnFailsTheConversionAndWritesNoPackage) {
  // its snapshot: no definitions, two rows of which one is fixed, no column
  const auto sized = [](const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; };
  // Written out by hand because SnapshotText writes two columns whatever its arguments are.
  const QString program = sized(QStringLiteral("程序")) + QStringLiteral("0|0|-1|-1|0|2|0|1|22|22|0|0|-1|");
  PricingProjectBuilder builder = PackageProject();
  builder.Node(5).Grids[qvjsjktest::kPrograms] =
      qvjsjktest::PlainGrid({qvjsjktest::PlainRow(1, {"1", "综合单价程序", "", program})});
  std::vector<Member> members;
  EXPECT_FALSE(Convert(builder, members));
  // The vector was empty before the call and Convert fills it only on success.
  EXPECT_TRUE(members.empty());
}

TEST_F(Package, AnyUnitThatCannotBeReadFailsTheExportAndAProjectWithoutUnitsSucceeds) {
  PricingProjectBuilder damaged = PackageProject();
  // A grid that is missing is not the same as one without rows: unit 8 converts well with an empty
  // claims grid. Unit 4 comes after it and is intact, so a good last unit must not hide the
  // failure.
  damaged.Node(8).Grids.remove(qvjsjktest::kClaims);  // an earlier unit, not the last
  std::vector<Member> members;
  EXPECT_FALSE(Convert(damaged, members));

  PricingProjectBuilder noUnits = PackageProject();
  // Nodes with Types 2 are the units; the project and its two single projects stay.
  noUnits.Nodes.erase(std::remove_if(noUnits.Nodes.begin(), noUnits.Nodes.end(),
                                     [](const import_test::NodeSpec& node) { return node.Types == 2; }),
                      noUnits.Nodes.end());
  ASSERT_TRUE(Convert(noUnits, members));
  // Without units the package still holds a document for the project and for each single project.
  EXPECT_TEXTS(Names(members), ({"Project", "@_Zxgc7", "@_Zxgc6"}));
}

}  // namespace
