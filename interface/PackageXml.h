#pragma once
// The documents of a cost-data package: XML 1.0 in UTF-8, all data in attributes written in the
// order they are set (an attribute set again keeps its place), empty values written too.
#include <QString>

#include <pugixml.hpp>

namespace qvjsjk {

class PackageDocument {
 public:
  explicit PackageDocument(const QString& rootName);
  pugi::xml_node Root() const { return doc_.document_element(); }
  bool Save(const QString& path) const;
  const pugi::xml_document& Document() const { return doc_; }

 private:
  pugi::xml_document doc_;
};

pugi::xml_node AddChild(pugi::xml_node parent, const QString& name);
// Characters XML 1.0 cannot carry (C0 controls other than tab, CR and LF, lone surrogates,
// U+FFFE and U+FFFF) are left out of the value.
void SetAttribute(pugi::xml_node node, const QString& name, const QString& value);
void SetAttribute(pugi::xml_node node, const char* name, const QString& value);  // name in UTF-8
QString XmlSafeText(const QString& text);

}  // namespace qvjsjk
