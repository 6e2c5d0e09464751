#pragma once
// What the parts of the package reader share: element and attribute access by the package's own
// (UTF-8) names, values into columns, and the state of one unit project's document.
#include "app/contract/uCJZReader.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>

class TClassModCount;

namespace cjzread {

// A read that cannot go on; OpenFileCJZ shows it as failure 4.
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Foreign documents may nest without end; deeper than this the read stops.
constexpr int kMaxDepth = 256;
inline void CheckDepth(int depth) {
  if (depth > kMaxDepth) throw ReadError(QStringLiteral("文档层级超过%1层").arg(kMaxDepth));
}

inline bool Is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }
inline bool Has(const pugi::xml_node& node, const char* attribute) { return bool(node.attribute(attribute)); }
inline QString Attr(const pugi::xml_node& node, const char* attribute) {
  return QString::fromUtf8(node.attribute(attribute).value());
}
inline QString Name(const pugi::xml_node& node) { return QString::fromUtf8(node.name()); }
inline bool IsElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }
int ChildCount(const pugi::xml_node& node);
bool HasChildElements(const pugi::xml_node& node);
// The first child element of that name.
inline pugi::xml_node Child(const pugi::xml_node& node, const char* name) { return node.child(name); }

// A project document of a bill package: data type 4 or 6.
inline bool IsBillPackage(const pugi::xml_node& root) {
  const QString dataType = Attr(root, "数据类型");
  return dataType == QLatin1String("4") || dataType == QLatin1String("6");
}

// Every element at any depth with the attribute, in document order.
template <class Row>
void ForEachRowElement(const pugi::xml_node& node, const char* attribute, int depth, Row row) {
  CheckDepth(depth);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Has(child, attribute)) row(child);
    if (HasChildElements(child)) ForEachRowElement(child, attribute, depth + 1, row);
  }
}

// Every element at any depth that `isRow` takes, numbered from `firstNo`: the rows below an element
// go on from the number after it, and the next element of its level goes on from its level's own count.
template <class IsRow, class Row>
void ForEachNumberedElement(const pugi::xml_node& node, IsRow isRow, int firstNo, int depth, Row row) {
  CheckDepth(depth);
  int no = firstNo;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (isRow(child)) row(child, no++);
    if (HasChildElements(child)) ForEachNumberedElement(child, isRow, no, depth + 1, row);
  }
}

// The same for the elements with the attribute.
template <class Row>
void ForEachNumberedRowElement(const pugi::xml_node& node, const char* attribute, int firstNo, int depth, Row row) {
  ForEachNumberedElement(node, [attribute](const pugi::xml_node& e) { return Has(e, attribute); }, firstNo, depth, row);
}

// Columns found once per dataset and name while a read runs (the read's datasets keep their fields
// from their opening to its end); outside a read every lookup goes to the dataset.
class TFieldCache {
 public:
  db::Field* Find(db::DataSet& d, const char* column);
  void Clear() { fields_.clear(); }

 private:
  QHash<QPair<const void*, const void*>, db::Field*> fields_;
};
// The cache of the read running on this thread, or none.
extern thread_local TFieldCache* ActiveFieldCache;

// A text into a column, converted by the column's type: an empty text gives null, a text a number
// column cannot take raises (the read then ends). A column the dataset lacks is passed over.
void SetText(db::DataSet& d, const char* column, const QString& text);
void SetValue(db::DataSet& d, const char* column, const QVariant& value);
inline void SetAttr(db::DataSet& d, const char* column, const pugi::xml_node& node, const char* attribute) {
  SetText(d, column, Attr(node, attribute));
}
// A fee row's formula: its codes (JSGSA), the same in the names of the fee code list `listKind`
// (JSGSB) and its description (JSGSC).
void SetFeeFormula(db::DataSet& d, const pugi::xml_node& node, int listKind);
// "TRUE" 1, "FALSE" 0 (any case), another text -1, no attribute 0.
int FlagOf(const pugi::xml_node& node, const char* attribute);
// The column's value as a number, 0 when empty.
double NumberOf(db::DataSet& d, const char* column);
// Trailing blanks removed; both ends.
QString TrimRight(const QString& text);
// The n-th name of a code table for a whole number n from 1 with such a name, else the text.
QString CodeName(const QStringList& names, const QString& text);
// 8 digits.
inline QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
inline int LevelOf(const QString& dataID) { return int(dataID.size() / 8) - 1; }

}  // namespace cjzread

// The state of one unit project's document while its sections are read.
struct TCJZReader::TUnitContext {
  QString nodeKey;    // its CJZTree row: GUIDE of its rows
  QString numberKey;  // its 8-digit number in the package
  // The first "工料机明细" of each "代码" in document order, depth first from the root.
  QHash<QString, pugi::xml_node> resourceDetails;
};

// One priced section (bill items, total-price or unit-price measures) while it is read.
struct TCJZReader::TSection {
  enum Kind { Items, TotalPrice, UnitPrice };
  Kind kind = Items;
  db::DataSet* d = nullptr;
  const TUnitContext* unit = nullptr;
  int* counter = nullptr;       // AutoID counter of the table over the read
  QStringList* keys = nullptr;  // key of the row with AutoID n
  int* itemNo = nullptr;        // QDID of the rows
  TClassModCount* mod = nullptr;
  const char* sectionName = "";
  int currentRow = 0;  // AutoID of the row appended last
  double quotaQuantity = 0;
  int CSType() const { return kind == Items ? 0 : kind == TotalPrice ? 1 : 2; }
};
