// Package documents: declaration, attribute order and replacement, characters XML cannot carry,
// and the construction project's sections taken from the model and its key/value member.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AttributeTexts.h"
#include "BillRows.h"
#include "KeyValueBuilder.h"
#include "interface/PackageXml.h"
#include "interface/ProjectDocument.h"

namespace qvjsjk {
namespace {

using qvjsjktest::AttributeTexts;

QStringList ChildrenOf(pugi::xml_node node) {
  QStringList list;
  for (pugi::xml_node child : node.children()) {
    QString text = QString::fromUtf8(child.name()) + QLatin1Char(':') + QString::fromUtf8(child.attribute("名称").value());
    const QStringList below = ChildrenOf(child);
    if (!below.isEmpty()) text += QStringLiteral("[") + below.join(QLatin1Char(',')) + QStringLiteral("]");
    list << text;
  }
  return list;
}

TEST(PackageXml, SavedDocumentKeepsAttributeOrderAndLeavesOutControls) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Project"));
  ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));  // an older file of that name is replaced
  PackageDocument document(QStringLiteral("建设项目"));
  SetAttribute(document.Root(), QStringLiteral("项目编号"), QStringLiteral("A"));
  SetAttribute(document.Root(), QStringLiteral("项目名称"), QStringLiteral("x") + QChar(1) + QStringLiteral("y\tz"));
  SetAttribute(document.Root(), QStringLiteral("标段名称"), QString());
  SetAttribute(document.Root(), QStringLiteral("项目编号"), QStringLiteral("B"));
  AddChild(document.Root(), QStringLiteral("工程总信息"));
  ASSERT_TRUE(document.Save(path));

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_declaration));
  const pugi::xml_node declaration = parsed.first_child();
  EXPECT_EQ(declaration.type(), pugi::node_declaration);
  EXPECT_STREQ(declaration.attribute("version").value(), "1.0");
  EXPECT_STREQ(declaration.attribute("encoding").value(), "utf-8");
  const pugi::xml_node root = parsed.document_element();
  EXPECT_STREQ(root.name(), "建设项目");
  EXPECT_EQ(AttributeTexts(root), (QStringList{QStringLiteral("项目编号=B"), QStringLiteral("项目名称=xy\tz"),
                                             QStringLiteral("标段名称=")}));
  EXPECT_STREQ(root.first_child().name(), "工程总信息");
  EXPECT_EQ(XmlSafeText(QStringLiteral("a") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b\r\n😀")),
            QStringLiteral("ab\r\n😀"));
}

TEST(CompilationNotes, RowsJoinedOrTheFormOfTheFirstRow) {
  const QString form = QStringLiteral("\u3000 \u3000 \u3000");
  const struct {
    const char* name;
    std::vector<QStringList> rows;  // fields 1 to 3 from grid row 0 on
    const char* text;               // null: no 编制说明
  } cases[] = {
      {"heading and text per row", {{"1", "概况", "甲"}, {"2", "", "乙"}, {"3", " ", ""}}, "1.概况\r\n甲\r\n乙\r\n"},
      {"a first row marked as a form", {{form, "不用", "正文"}, {"2", "概况", "乙"}}, "正文"},
      {"the mark needs its exact blanks", {{form + QLatin1Char(' '), "", "正文"}}, "正文\r\n"},
      {"nothing to say", {{"1", "", ""}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGrid notes;
    qvjsjktest::FillPlainGrid(notes, c.rows, 3);
    // the notes grid has no fixed row: its first row is data
    DeleteGridRows(notes, 0, 1);
    notes.FixedRows = 0;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("建设项目");
    ASSERT_TRUE(WriteCompilationNotes(root, notes));
    const pugi::xml_node written = root.child("编制说明");
    if (!c.text) {
      EXPECT_TRUE(written.empty());
      continue;
    }
    EXPECT_EQ(QString::fromUtf8(written.attribute("内容").value()), QString::fromUtf8(c.text));
  }
}

class ProjectSections : public ::testing::Test {
 protected:
  void AddNode(int id, int parent, int types, const QString& caption, int deleteState = 0) {
    auto node = std::make_unique<TZxgcNode>(&project_);
    node->FId = id;
    node->FParentId = parent;
    node->FTypes = types;
    node->FCaption = caption;
    node->FDeleteState = deleteState;
    project_.FZxgcNodes.push_back(std::move(node));
  }
  void WriteBidParameters(const QList<QPair<QString, QString>>& pairs) {
    project_.FWorkName = dir_.path() + QLatin1Char('/');
    project_.FSjgcId = 0;
    QDir().mkpath(dir_.filePath(QStringLiteral("0")));
    QFile file(dir_.filePath(QStringLiteral("0/BidParameters")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qvjsjktest::KeyValueMember(QStringLiteral("SCJYZX468"), pairs));
  }
  QTemporaryDir dir_;
  TProjectRec project_{QString(), false};
  PackageDocument document_{QStringLiteral("建设项目")};
};

TEST_F(ProjectSections, StructureListsLiveSingleAndUnitProjectsInNodeOrder) {
  AddNode(0, -1, 0, QStringLiteral("工程"));
  AddNode(1, 0, 1, QStringLiteral("单项一"));
  AddNode(2, 1, 2, QStringLiteral("单位一"));
  AddNode(3, 0, 1, QStringLiteral("单项二"));
  AddNode(4, 0, 1, QStringLiteral("已删"), 1);
  AddNode(5, 4, 2, QStringLiteral("已删之下"));
  ASSERT_TRUE(WriteProjectStructure(document_.Root(), project_));
  const pugi::xml_node structure = document_.Root().child("工程数据结构");
  EXPECT_EQ(ChildrenOf(structure),
            (QStringList{QStringLiteral("单项工程:单项一[单位工程:单位一]"), QStringLiteral("单项工程:单项二")}));
  EXPECT_STREQ(structure.first_child().first_child().attribute("文件名称").value(), "@_Zxgc2");

  AddNode(6, 99, 2, QStringLiteral("无父"));
  PackageDocument other(QStringLiteral("建设项目"));
  EXPECT_FALSE(WriteProjectStructure(other.Root(), project_));
}

TEST_F(ProjectSections, TenderParametersMapTheirTexts) {
  const struct {
    const char* feeBasis;
    const char* code;
    bool rates;
  } cases[] = {{"按招标人指定规费费率计取", "2", true},
               {"按招标人指定规费金额计取", "3", false},
               {"按投标人取费证计取", "1", false},
               {"", "1", false}};
  for (const auto& c : cases) {
    WriteBidParameters({{QStringLiteral("规费计取方式"), QString::fromUtf8(c.feeBasis)},
                        {QStringLiteral("评标办法"), QStringLiteral("综合评估法")},
                        {QStringLiteral("单价遗漏项总价最高百分比"), QStringLiteral("12.5")},
                        {QStringLiteral("A类分部分项为不平衡报价百分比"), QStringLiteral("多")},
                        {QStringLiteral("养老保险费"), QStringLiteral("3.5")}});
    PackageDocument document(QStringLiteral("建设项目"));
    ASSERT_TRUE(WriteTenderParameters(document.Root(), project_));
    const pugi::xml_node element = document.Root().child("招标参数");
    EXPECT_EQ(AttributeTexts(element),
              (QStringList{QStringLiteral("评标办法=2"), QStringLiteral("单价遗漏项总价最高百分比=12.5"),
                           QStringLiteral("A类分部分项为不平衡报价百分比=0"), QStringLiteral("B类分部分项为不平衡报价百分比=0"),
                           QStringLiteral("措施项目为不平衡报价百分比=0"), QStringLiteral("不平衡报价总价最高百分比=0"),
                           QStringLiteral("总承包服务费计取方式=1"),
                           QStringLiteral("规费计取方式=") + QString::fromLatin1(c.code)}))
        << c.feeBasis;
    const pugi::xml_node rates = element.child("规费费率");
    EXPECT_EQ(bool(rates), c.rates) << c.feeBasis;
    if (c.rates) {
      EXPECT_EQ(AttributeTexts(rates),
                (QStringList{QStringLiteral("养老保险费=3.5"), QStringLiteral("失业保险费=0"), QStringLiteral("医疗保险费=0"),
                             QStringLiteral("工伤保险费=0"), QStringLiteral("生育保险费=0"), QStringLiteral("住房公积金=0")}));
    }
  }
}

TEST_F(ProjectSections, SystemInfoNeedsTheProjectStateOfTheCurrentAudit) {
  project_.FSjgcId = 1;
  auto state = std::make_unique<TZxgcState>(&project_, 0);
  state->FAuditVersion = 0;
  project_.FZxgcStates.push_back(std::move(state));
  EXPECT_FALSE(WriteSystemInfo(document_.Root(), project_));
  EXPECT_FALSE(document_.Root().child("系统信息"));
  project_.FZxgcStates.back()->FAuditVersion = 1;
  ASSERT_TRUE(WriteSystemInfo(document_.Root(), project_));
  const pugi::xml_node software = document_.Root().child("系统信息").child("软件信息");
  EXPECT_STREQ(software.attribute("软件名称").value(), "澄衡三号");
  EXPECT_EQ(QString::fromUtf8(software.attribute("创建时间").value()).size(), 10);
  EXPECT_TRUE(document_.Root().child("系统信息").child("硬件信息").attribute("机器码"));
}

}  // namespace
}  // namespace qvjsjk
