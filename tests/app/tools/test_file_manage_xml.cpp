/*
 * Checks the helpers that create, load and search XML documents with pugixml and count the entries
 * of a package of linked files. The fixture gives each test a temporary folder; Write puts a file
 * there and returns its path, so that the call can stand inside a load. The test owns the pugi
 * document and keeps it alive while it uses root, which is only a handle into that document.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <sstream>

#include "app/tools/uFileManageXml.h"
#include "app/tools/uShowMessage.h"
#include "tests/app/tools/AnnexTestUtil.h"

namespace {

using annextest::WriteFileBytes;

class FileManageXml : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& text) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(WriteFileBytes(path, text));
    return path;
  }
  static QString Name(const pugi::xml_node& node) { return QString::fromUtf8(node.name()); }
  QTemporaryDir dir_;
};

TEST_F(FileManageXml, NewDocumentHasAnEmptyFileManageRoot) {
  pugi::xml_document document;
  pugi::xml_node root;
  ASSERT_TRUE(NewFileManageXml(document, root));
  EXPECT_EQ(Name(root), "FileManage");
  EXPECT_FALSE(root.first_child());
  root.append_attribute("ver") = "0.0.0.001";
  std::ostringstream out;
  document.save(out);
  // The declaration pugixml writes by default names no encoding, so finding the word shows that
  // the new document carries a declaration of its own.
  EXPECT_NE(out.str().find("encoding"), std::string::npos);
  EXPECT_NE(out.str().find("<FileManage ver=\"0.0.0.001\""), std::string::npos) << out.str();
}

TEST_F(FileManageXml, LoadsARootOrReportsNone) {
  pugi::xml_document document;
  pugi::xml_node root;
  ASSERT_TRUE(LoadFileManageXml(document, root, Write("项目.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<工程 数据类型=\"4\"><a/></工程>")));
  EXPECT_EQ(Name(root), "工程");
  EXPECT_EQ(GetXMLNodeValue(root, "数据类型"), "4");
  EXPECT_FALSE(LoadFileManageXml(document, root, Write("broken.xml", "<工程><a></工程>")));
  // root still pointed to the element of the load before. A failed load must clear it, so that the
  // caller is not left with a handle into the old tree.
  EXPECT_FALSE(root);
  EXPECT_FALSE(LoadFileManageXml(document, root, dir_.filePath("missing.xml")));
  EXPECT_FALSE(LoadFileManageXml(document, root, Write("empty.xml", "")));
}

TEST_F(FileManageXml, ExternalEntitiesAndDoctypesAreNeverRead) {
  Write("secret.txt", "SECRET");
  const QByteArray text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE 工程 [<!ENTITY x SYSTEM \"file://" + QFile::encodeName(dir_.filePath("secret.txt")) +
      "\"><!ENTITY y SYSTEM \"secret.txt\">]>\n<工程 名称=\"&x;\">&y;<b>&amp;</b></工程>";
  pugi::xml_document document;
  pugi::xml_node root;
  ASSERT_TRUE(LoadFileManageXml(document, root, Write("entity.xml", text)));
  std::ostringstream out;
  document.save(out);
  // The content is in capitals and the file name in small letters, so a path kept in a saved
  // DOCTYPE does not trip this check. pugixml leaves entities it does not know as plain text,
  // while &amp; is still decoded below.
  EXPECT_EQ(out.str().find("SECRET"), std::string::npos) << out.str();
  EXPECT_FALSE(GetXMLNodeValue(root, "名称").contains("SECRET"));
  EXPECT_EQ(QString::fromUtf8(root.child("b").text().get()), "&");
}

TEST_F(FileManageXml, FindsChildrenAndDescendantsInDocumentOrder) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<r><a><x id=\"1\"><x id=\"2\"/></x></a><x id=\"3\"/><b/></r>"));
  const pugi::xml_node root = document.document_element();
  // The x with id 1 lies deeper but comes earlier in the text, so the descendant search meets it
  // first. The child search looks only at root's own children and gets 3.
  EXPECT_EQ(GetXMLNodeValue(FindXmlDescendant(root, "x"), "id"), "1");
  EXPECT_EQ(GetXMLNodeValue(FindXmlChild(root, "x"), "id"), "3");
  EXPECT_EQ(GetXMLNodeValue(FindXmlChildByName(root.child("a").child("x"), "x"), "id"), "2");
  EXPECT_FALSE(FindXmlChild(root, "missing"));
  EXPECT_FALSE(FindXmlDescendant(root, "r"));  // the node itself is not below itself
  EXPECT_FALSE(FindXmlDescendant(pugi::xml_node(), "x"));
  EXPECT_EQ(GetXMLNodeValue(pugi::xml_node(), "id"), "");
  EXPECT_EQ(GetXMLNodeValue(root, "id"), "");
}

TEST_F(FileManageXml, CountsCatalogueEntriesAndUnitProjectSteps) {
  QDir(dir_.path()).mkpath("pkg");
  Write("pkg/单项1.xml", "<单项><a/><b/><c/></单项>");
  Write("pkg/单位1.xml", "<单位><a/></单位>");
  Write("pkg/坏.xml", "<单位><a>");
  // Seven children make a wrongly followed path plain: reading this file once would lift the total
  // from 11 to 18. It is referred to once with a slash and once with a backslash.
  Write("outside.xml", "<单位><a/><b/><c/><d/><e/><f/><g/></单位>");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      "<工程数据结构>"
      "<单项工程 名称=\"一\" 文件名称=\"单项1.xml\">"
      "  <单位工程 名称=\"甲\" 文件名称=\"单位1.xml\"/>"
      "  <单位工程 名称=\"乙\" 文件名称=\"不存在.xml\"/>"
      "  <单位工程 名称=\"丙\" 文件名称=\"坏.xml\"/>"
      "</单项工程>"
      "<单项工程 名称=\"二\" 文件名称=\"../outside.xml\">"
      "  <单位工程 名称=\"丁\" 文件名称=\"..\\outside.xml\"/>"
      "  <单位工程 文件名称=\"单位1.xml\"/>"
      "</单项工程>"
      "</工程数据结构>"));
  const pugi::xml_node root = document.document_element();
  const QString folder = dir_.filePath("pkg");
  // Root: 2 children + 3 of 单项1.xml; first 单项: 3 children + 1 of 单位1.xml (坏.xml counts
  // nothing); second 单项: 2 children, its catalogues lie outside the folder.
  EXPECT_EQ(CountCatalogueEntries(root, folder), 2 + 3 + 3 + 1 + 2);
  // The last 单位工程 points to 单位1.xml, which exists, but without a 名称 it adds neither that file's
  // entry nor any steps.
  EXPECT_EQ(CountPackageNodes(root, folder), CountCatalogueEntries(root, folder));
  // 甲 (exists) and 丙 (exists, though broken); 乙 is missing, 丁 lies outside, the last has no name.
  EXPECT_EQ(CountUnitProjectSteps(root, folder), 6);
  EXPECT_EQ(CountUnitProjectSteps(pugi::xml_node(), folder), 0);
  EXPECT_EQ(CountCatalogueEntries(pugi::xml_node(), folder), 0);
}

TEST_F(FileManageXml, DeepDocumentsAreWalkedWithoutRecursion) {
  std::string text;
  // Deep enough that a walk calling itself once per level would probably run out of stack.
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) text += "<d>";
  text += "<单位工程/>";
  for (int i = 0; i < depth; ++i) text += "</d>";
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  EXPECT_TRUE(FindXmlDescendant(document.document_element(), "单位工程"));
  // Below the outermost d lie 199999 more and the one 单位工程, which makes 200000, the same number as
  // depth.
  EXPECT_EQ(CountCatalogueEntries(document.document_element(), dir_.path()), depth);
}

}  // namespace
