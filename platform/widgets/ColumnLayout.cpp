/*
 * Compares column layouts and turns them into JSON and back. ToJson and FromJson must use the same
 * keys, since a key that only one of them knows is lost on the way. Reading doesn't fail: whatever
 * is absent or of the wrong type takes a default.
 */
#include "platform/widgets/ColumnLayout.h"

#include <QJsonArray>

namespace widgets {

bool operator==(const ColumnState& a, const ColumnState& b) {
  return a.name == b.name && a.fieldName == b.fieldName && a.caption == b.caption && a.visible == b.visible &&
         a.width == b.width && a.index == b.index && a.bandIndex == b.bandIndex && a.colIndex == b.colIndex &&
         a.tag == b.tag;
}

// The saved width counts here although restoring ignores it, so two layouts that differ only in a
// band's width are unequal.
bool operator==(const BandState& a, const BandState& b) {
  return a.caption == b.caption && a.visible == b.visible && a.fixed == b.fixed && a.index == b.index &&
         a.width == b.width;
}

// Bands and columns are compared in list order: the same entries in another order make a different
// layout, even if their index members agree.
bool ColumnLayout::operator==(const ColumnLayout& o) const {
  return headerHeight == o.headerHeight && bandHeight == o.bandHeight && rowHeight == o.rowHeight &&
         bands == o.bands && columns == o.columns;
}

QJsonObject ColumnLayout::ToJson() const {
  QJsonArray bandArray;
  // FixedKind is stored as the enum's number, and FromJson reads 1 as left, 2 as right and
  // anything else as not fixed. Renumbering the enum would change the meaning of stored layouts.
  for (const BandState& b : bands)
    bandArray.append(QJsonObject{{"Caption", b.caption},
                                 {"Visible", b.visible},
                                 {"FixedKind", static_cast<int>(b.fixed)},
                                 {"Index", b.index},
                                 {"Width", b.width}});
  QJsonArray columnArray;
  for (const ColumnState& c : columns)
    columnArray.append(QJsonObject{{"Name", c.name},
                                   {"FieldName", c.fieldName},
                                   {"Caption", c.caption},
                                   {"Visible", c.visible},
                                   {"Width", c.width},
                                   {"Index", c.index},
                                   {"BandIndex", c.bandIndex},
                                   {"ColIndex", c.colIndex},
                                   {"Tag", c.tag}});
  return QJsonObject{{"HeaderHeight", headerHeight},
                     {"BandHeight", bandHeight},
                     {"RowHeight", rowHeight},
                     {"Bands", bandArray},
                     {"Columns", columnArray}};
}

ColumnLayout ColumnLayout::FromJson(const QJsonObject& json) {
  ColumnLayout layout;
  // An absent height reads as 0, which ColumnSet::RestoreLayout takes as "keep the present
  // height".
  layout.headerHeight = json.value("HeaderHeight").toInt();
  layout.bandHeight = json.value("BandHeight").toInt();
  layout.rowHeight = json.value("RowHeight").toInt();
  for (const QJsonValue& v : json.value("Bands").toArray()) {
    const QJsonObject o = v.toObject();
    BandState b;
    b.caption = o.value("Caption").toString();
    // An absent Visible must read as true, or older or hand-written data would hide its bands.
    b.visible = o.value("Visible").toBool(true);
    const int fixed = o.value("FixedKind").toInt();
    b.fixed = fixed == 1 ? BandFixed::Left : fixed == 2 ? BandFixed::Right : BandFixed::None;
    b.index = o.value("Index").toInt();
    b.width = o.value("Width").toInt();
    layout.bands.push_back(b);
  }
  for (const QJsonValue& v : json.value("Columns").toArray()) {
    const QJsonObject o = v.toObject();
    ColumnState c;
    c.name = o.value("Name").toString();
    c.fieldName = o.value("FieldName").toString();
    c.caption = o.value("Caption").toString();
    c.visible = o.value("Visible").toBool(true);
    c.width = o.value("Width").toInt();
    c.index = o.value("Index").toInt();
    // The default is -1 because 0 is a real band, the first one.
    c.bandIndex = o.value("BandIndex").toInt(-1);
    c.colIndex = o.value("ColIndex").toInt();
    c.tag = o.value("Tag").toInt();
    layout.columns.push_back(c);
  }
  return layout;
}

}  // namespace widgets
