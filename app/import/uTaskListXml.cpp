/*
 * Builds, loads, searches and saves the task-list document with pugixml. A load passes through the
 * size check, the parser and the refusal of a document type, and a failure at one of these steps
 * is logged and answered with an empty node. The nodes handed out point into the caller's
 * document, so that document must outlive them, and a create or load on it invalidates the earlier
 * ones. Changes stay in memory until SaveTaskListXML serialises the whole document.
 */
#include "app/import/uTaskListXml.h"

#include <QFile>
#include <QFileInfo>

#include "app/tools/uLog.h"
#include "platform/sys/SafeFile.h"

QString TaskListVersionText;

namespace {

// The document type is parsed only to be refused: the budget program never writes one, and a
// document that declares entities is no task list of ours.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

// Looks at the top level only, where pugixml puts the node. It exists only because kParseOptions
// includes parse_doctype; with the default options the parser would drop it and this check would
// find nothing.
bool HasDocumentType(const pugi::xml_document& document) {
  for (pugi::xml_node child : document.children())
    if (child.type() == pugi::node_doctype) return true;
  return false;
}

// pugixml delivers its output in pieces; they are gathered here so that the file can be written in
// a single call.
struct StringWriter : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

}  // namespace

pugi::xml_node CreateTaskListXML(pugi::xml_document& document) {
  document.reset();
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("TaskNode");
  SetAttributeText(root, "Ver", TaskListVersionText);
  root.append_attribute("AutoID") = "0";
  return root;
}

pugi::xml_node LoadTaskListXML(pugi::xml_document& document, const QString& fileName) {
  document.reset();
  // Resets the document too, so a caller that ignores the empty node does not go on with a
  // half-parsed tree.
  const auto fail = [&](const QString& error) {
    WriteLog(QStringLiteral("LoadTaskListXML"), QStringLiteral("读取任务列表错误CreateTaskListXML") + error);
    document.reset();
    return pugi::xml_node();
  };
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return fail(fileName + QStringLiteral(": ") + file.errorString());
  if (file.size() > kTaskListMaxBytes) return fail(fileName + QStringLiteral(": file too large"));
  // Asks for one byte above the limit: a file that grew after the size check then shows up as too
  // long instead of being cut off silently.
  const QByteArray bytes = file.read(kTaskListMaxBytes + 1);
  if (bytes.size() > kTaskListMaxBytes) return fail(fileName + QStringLiteral(": file too large"));
  const pugi::xml_parse_result result = document.load_buffer(bytes.constData(), size_t(bytes.size()), kParseOptions);
  if (!result)
    return fail(QStringLiteral("%1: %2 (%3)").arg(fileName, QString::fromUtf8(result.description())).arg(result.offset));
  if (HasDocumentType(document)) return fail(fileName + QStringLiteral(": document type refused"));
  pugi::xml_node root = document.document_element();
  if (!root) return fail(fileName + QStringLiteral(": no root element"));
  return root;
}

pugi::xml_node LoadOrCreateTaskListXML(pugi::xml_document& document, const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return CreateTaskListXML(document);
  return LoadTaskListXML(document, fileName);
}

bool SaveTaskListXML(const pugi::xml_document& document, const QString& fileName) {
  StringWriter writer;
  document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  const sys::Status status = sys::WriteFileSafely(fileName, writer.bytes, 0600);
  if (!status) WriteLog(QStringLiteral("SaveTaskListXML"), fileName + QStringLiteral(": ") + status.Error());
  return bool(status);
}

// A null node has no children and gives an empty result.
pugi::xml_node FindChildByAttribute(pugi::xml_node node, const char* attribute, const QString& value) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute a = child.attribute(attribute);
    // The test for the attribute itself matters: a missing one reads as empty text and would
    // otherwise match an empty value.
    if (a && QString::fromUtf8(a.value()).compare(value, Qt::CaseInsensitive) == 0) return child;
  }
  return {};
}

// Unlike FindChildByAttribute it searches all depths and compares case-sensitively.
pugi::xml_node FindTaskNodeByKey(pugi::xml_node root, const QString& key) {
  if (!root) return {};
  // Depth first in document order without recursion: a deeply nested file must not exhaust the stack.
  pugi::xml_node node = root.first_child();
  while (node && node != root) {
    if (node.type() == pugi::node_element) {
      const pugi::xml_attribute a = node.attribute("TaskGUID");
      if (a && QString::fromUtf8(a.value()) == key) return node;
    }
    // Children come first; from a node without any, the walk climbs until an ancestor has a next
    // sibling, and reaching the root ends it.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return {};
}

// A missing attribute or a null node gives an empty text, so the two cases cannot be told apart by
// the result.
QString AttributeText(pugi::xml_node node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

void SetAttributeText(pugi::xml_node node, const char* name, const QString& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  a.set_value(value.toUtf8().constData());
}
