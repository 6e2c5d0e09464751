#pragma once
// XML documents of exchange packages and catalogue files: loading, a new FileManage document,
// looking up elements and attributes, and step counts for progress windows. Documents are read
// by pugixml, which never loads external entities or DTDs; a catalogue file named in an attribute
// must be a single name inside the catalogue's folder.
#include <QString>
#include <pugixml.hpp>

// Loads the file into the document and gives its root element. False, with the log entry
// "CJZ初始化InitXML", when it cannot be read or parsed or has no root element.
bool LoadFileManageXml(pugi::xml_document& document, pugi::xml_node& root, const QString& fileName);
// Makes the document an empty "FileManage" document (UTF-8) and gives its root. False, logged as
// "CJZ初始化InitXML" and shown, on an error.
bool NewFileManageXml(pugi::xml_document& document, pugi::xml_node& root);

// The first element below the node of that name, depth first in document order; empty when none.
pugi::xml_node FindXmlDescendant(const pugi::xml_node& node, const QString& name);
inline pugi::xml_node FindXmlChildByName(const pugi::xml_node& node, const QString& name) {
  return FindXmlDescendant(node, name);
}
// The first child element of that name; empty when none.
pugi::xml_node FindXmlChild(const pugi::xml_node& node, const QString& name);
inline pugi::xml_node FindXmlChildElement(const pugi::xml_node& node, const QString& name) {
  return FindXmlChild(node, name);
}

// The attribute's text; empty when the node or the attribute is missing.
QString GetXMLNodeValue(const pugi::xml_node& node, const QString& attributeName);

// The number of the node's child elements, plus for every child with the attributes "名称" and
// "文件名称" whose catalogue file (in `folder`) exists, the number of that catalogue's root's child
// elements, plus the same count of every child that has children (all levels).
int CountCatalogueEntries(const pugi::xml_node& node, const QString& folder);
inline int CountPackageNodes(const pugi::xml_node& node, const QString& folder) {
  return CountCatalogueEntries(node, folder);
}
// 3 for every element "单位工程" below the node, at any depth, with both attributes and an
// existing file.
int CountUnitProjectSteps(const pugi::xml_node& node, const QString& folder);
