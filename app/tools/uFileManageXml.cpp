/*
 * Loads XML documents with pugixml, looks up elements and attributes, and counts elements ahead of
 * the work for progress windows. Nodes handed out are handles into the caller's document, so it
 * has to outlive them, and loading it again makes earlier ones invalid. Names are compared as
 * UTF-8, and a failed lookup gives an empty value, not an error.
 */
#include "app/tools/uFileManageXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"

namespace {

const QString kInitXml = QStringLiteral("CJZ初始化InitXML");

// In the form Utf8(x).constData() the bytes live only to the end of the full expression, so the
// pointer may go straight into a call but must not be kept.
QByteArray Utf8(const QString& text) { return text.toUtf8(); }

// Without parse_doctype a DOCTYPE is skipped as a whole; pugixml expands no entities it does not
// know and reads no other file.
constexpr unsigned kParseOptions = pugi::parse_default;

bool LoadDocument(pugi::xml_document& document, const QString& fileName, QString& error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions);
  if (!result) {
    error = QStringLiteral("%1: %2 (%3)").arg(fileName, QString::fromUtf8(result.description()), QString::number(result.offset));
    return false;
  }
  return true;
}

// The catalogue file an element names, when it has both attributes and the file exists.
QString CatalogueFile(const pugi::xml_node& node, const QString& folder) {
  if (!node.attribute(Utf8(QStringLiteral("名称")).constData())) return QString();
  const pugi::xml_attribute file = node.attribute(Utf8(QStringLiteral("文件名称")).constData());
  if (!file) return QString();
  const QString name = QString::fromUtf8(file.value());
  // The name comes from the document, so it is checked before it is joined to the folder. An
  // invalid name is logged; a file that does not exist is passed over silently.
  if (!IsSingleAnnexName(name)) {
    WriteLog(kInitXml, QStringLiteral("目录文件名无效：%1").arg(name));
    return QString();
  }
  const QString path = QDir(folder).filePath(name);
  return QFileInfo(path).isFile() ? path : QString();
}

int ElementChildCount(const pugi::xml_node& node) {
  int count = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) ++count;
  return count;
}

// Every node below the node, depth first in document order; pugixml walks without recursion, so
// deeply nested foreign documents cannot exhaust the stack.
template <class Visit>
void ForEachDescendant(const pugi::xml_node& node, Visit visit) {
  node.find_node([&](const pugi::xml_node& n) {
    visit(n);
    return false;
  });
}

}  // namespace

bool LoadFileManageXml(pugi::xml_document& document, pugi::xml_node& root, const QString& fileName) {
  // Cleared first, so after a failure the caller does not hold a node of the document's former
  // content.
  root = pugi::xml_node();
  QString error;
  if (!LoadDocument(document, fileName, error)) {
    WriteLog(kInitXml, error);
    return false;
  }
  root = document.document_element();
  if (!root) WriteLog(kInitXml, QStringLiteral("%1: 没有根节点").arg(fileName));
  return bool(root);
}

bool NewFileManageXml(pugi::xml_document& document, pugi::xml_node& root) {
  static const char kText[] = "<?xml version=\"1.0\" encoding =\"utf-8\" ?>\r\n<FileManage>\r\n</FileManage>";
  root = pugi::xml_node();
  // parse_declaration keeps the XML declaration as a node of the document; the default options
  // would drop it. The root is therefore fetched with document_element, as the first child is the
  // declaration.
  const pugi::xml_parse_result result = document.load_string(kText, kParseOptions | pugi::parse_declaration);
  if (!result) {
    const QString error = QString::fromUtf8(result.description());
    WriteLog(kInitXml, error);
    ShowMessageBox(rtl::MessageWithDetail(kInitXml, error), 3);
    return false;
  }
  root = document.document_element();
  return true;
}

pugi::xml_node FindXmlDescendant(const pugi::xml_node& node, const QString& name) {
  if (!node) return {};
  const QByteArray wanted = Utf8(name);
  // Depth first in document order, without recursion: foreign documents may nest deeply.
  return node.find_node([&](const pugi::xml_node& n) {
    // The type is tested too, because processing instructions also have names.
    return n.type() == pugi::node_element && wanted == n.name();
  });
}

pugi::xml_node FindXmlChild(const pugi::xml_node& node, const QString& name) {
  if (!node) return {};
  return node.child(Utf8(name).constData());
}

QString GetXMLNodeValue(const pugi::xml_node& node, const QString& attributeName) {
  if (!node) return QString();
  const pugi::xml_attribute attribute = node.attribute(Utf8(attributeName).constData());
  return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

int CountCatalogueEntries(const pugi::xml_node& node, const QString& folder) {
  if (!node) return 0;
  // Take a node with children A and B, where A names a catalogue of 5 entries and B has 2 plain
  // children: the node's own children give 2 + 5, B then adds 2, in all 9. A catalogue counts by
  // its root's direct elements; catalogues named inside it are not followed.
  int count = 0;
  const auto countChildren = [&](const pugi::xml_node& parent) {
    count += ElementChildCount(parent);
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const QString file = CatalogueFile(child, folder);
      if (file.isEmpty()) continue;
      pugi::xml_document catalogue;
      QString error;
      if (LoadDocument(catalogue, file, error))
        count += ElementChildCount(catalogue.document_element());
      else
        WriteLog(kInitXml, error);
    }
  };
  // The walk below does not visit the node itself, so its children are counted here.
  countChildren(node);
  ForEachDescendant(node, [&](const pugi::xml_node& n) {
    // Elements without children are skipped: a catalogue they name was already counted with their
    // parent.
    if (n.type() == pugi::node_element && n.first_child()) countChildren(n);
  });
  return count;
}

int CountUnitProjectSteps(const pugi::xml_node& node, const QString& folder) {
  if (!node) return 0;
  const QByteArray unit = Utf8(QStringLiteral("单位工程"));
  int steps = 0;
  ForEachDescendant(node, [&](const pugi::xml_node& n) {
    // The catalogue only has to exist and is not opened: two such elements with a file and one
    // without give 6.
    if (n.type() == pugi::node_element && unit == n.name() && !CatalogueFile(n, folder).isEmpty()) steps += 3;
  });
  return steps;
}
