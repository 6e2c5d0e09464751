#include "interface/PackageXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qvjsjk {

namespace {

bool XmlChar(char32_t c) {
  if (c == 0x9 || c == 0xA || c == 0xD) return true;
  if (c < 0x20) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

QString XmlSafeText(const QString& text) {
  QString safe;
  safe.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      safe += c;
      safe += text.at(++i);
    } else if (XmlChar(c.unicode())) {
      safe += c;
    }
  }
  return safe;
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
  // the declaration is a node of the document, written as it stands
  return doc_.save_file(QFile::encodeName(path).constData(), "  ", pugi::format_default | pugi::format_no_declaration,
                        pugi::encoding_utf8);
}

pugi::xml_node AddChild(pugi::xml_node parent, const QString& name) {
  return parent.append_child(name.toUtf8().constData());
}

void SetAttribute(pugi::xml_node node, const QString& name, const QString& value) {
  const QByteArray key = name.toUtf8();
  pugi::xml_attribute attribute = node.attribute(key.constData());
  if (!attribute) attribute = node.append_attribute(key.constData());
  attribute.set_value(XmlSafeText(value).toUtf8().constData());
}

}  // namespace qvjsjk
