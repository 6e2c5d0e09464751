#pragma once
// An element's attributes as "name=value" texts in document order, for comparing a written element
// with what it should hold.
#include <QStringList>

#include <pugixml.hpp>

namespace qvjsjktest {

inline QStringList AttributeTexts(pugi::xml_node node) {
  QStringList list;
  for (pugi::xml_attribute a : node.attributes())
    list << QString::fromUtf8(a.name()) + QLatin1Char('=') + QString::fromUtf8(a.value());
  return list;
}

}  // namespace qvjsjktest
