#include "interface/PackageXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace qvjsjk {

namespace {

bool XmlChar(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

// The value in UTF-8 with what XML cannot carry left out, written straight into the buffer.
void AppendSafeUtf8(const QString& text, std::string& out) {
  out.clear();
  if (text.size() > 5) out.reserve(size_t(text.size()) * 3);
  const QChar* chars = text.constData();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    char32_t c = chars[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate())
      c = QChar::surrogateToUcs4(char16_t(c), chars[++i].unicode());
    else if (!XmlChar(c))
      continue;
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

QString XmlSafeText(const QString& text) {
  std::string safe;
  AppendSafeUtf8(text, safe);
  return QString::fromStdString(safe);
}

PackageDocument::PackageDocument(const QString& rootName) {
  pugi::xml_node declaration = doc_.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  doc_.append_child(rootName.toUtf8().constData());
}

bool PackageDocument::Save(const QString& path) const {
  const QFileInfo info(path);
  if (info.isSymLink() || info.isFile()) {
    if (!QFile::remove(path)) return false;
  } else if (info.isDir()) {
    return false;
  }
  // the declaration is a node of the document, written as it stands; no indentation between elements
  return doc_.save_file(QFile::encodeName(path).constData(), "", pugi::format_raw | pugi::format_no_declaration,
                        pugi::encoding_utf8);
}

pugi::xml_node AddChild(pugi::xml_node parent, const QString& name) {
  return parent.append_child(name.toUtf8().constData());
}

void SetAttribute(pugi::xml_node node, const char* name, const QString& value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  std::string buffer;  // most values are short enough to stay in the string itself
  AppendSafeUtf8(value, buffer);
  attribute.set_value(buffer.c_str());
}

void SetAttribute(pugi::xml_node node, const QString& name, const QString& value) {
  SetAttribute(node, name.toUtf8().constData(), value);
}

}  // namespace qvjsjk
