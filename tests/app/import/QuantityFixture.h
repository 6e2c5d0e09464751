/*
 * Builds in-memory tables for both sides of a quantity import and reads the engine's results back
 * as short strings. The builders define the fields first, create the data set and then append the
 * rows. Data fills the two trees itself, while each test fills the bill tables it needs before
 * Bind hands their addresses to an engine. The readers at the end turn filters off, except for
 * Count, so that the result covers more than the unit project shown last.
 */
#pragma once
// Small hand-made datasets for the quantity import wizards, shaped like the measurement tables
// (MeterageChildTree for trees, MeterageA for bill rows): the caller's side and the file's side.
#include <QHash>
#include <QStringList>
#include <vector>

#include "app/import/uQuantityImport.h"
#include "platform/db/MemTable.h"

namespace quantity_test {

inline QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

// Each row must hold five texts in the order listed, as they are indexed without a check. DataID
// is defined but left unfilled.
inline void MakeTree(db::MemTable& t, const std::vector<std::vector<QString>>& rows) {  // GUIDC, GUIDD, GUIDA, NAME, LEVE
  for (const char* f : {"GUIDC", "GUIDD", "GUIDA", "NAME", "DataID"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
  t.AddFieldDef("LEVE", db::FieldType::Integer);
  t.CreateDataSet();
  for (const auto& r : rows) {
    t.Append();
    t.FieldByName("GUIDC").SetAsString(r[0]);
    t.FieldByName("GUIDD").SetAsString(r[1]);
    t.FieldByName("GUIDA").SetAsString(r[2]);
    t.FieldByName("NAME").SetAsString(r[3]);
    t.FieldByName("LEVE").SetAsInteger(r[4].toInt());
    t.Post();
  }
}

// The member order matters because tests fill it by position. A proID of 0 makes a heading row and
// 1 an item.
struct Bill {
  QString key, unit, code, name, unitOfMeasure;
  int proID = 1;
  double gcl = 0;
  int qdType = 1;
  QString guida;
};

inline void MakeBills(db::MemTable& t, const std::vector<Bill>& rows) {
  for (const char* f : {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "CODE", "NAME", "UNIT"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
  t.AddFieldDef("PROID", db::FieldType::Integer);
  t.AddFieldDef("QDType", db::FieldType::Integer);
  t.AddFieldDef("YSGCL", db::FieldType::Float);
  t.CreateDataSet();
  for (const Bill& b : rows) {
    t.Append();
    // An empty guida falls back to the key, so "s1" gets "A-s1"; callback tests look for that
    // text.
    t.FieldByName("GUIDA").SetAsString(b.guida.isEmpty() ? "A-" + b.key : b.guida);
    t.FieldByName("GUIDB").SetAsString(b.unit);
    t.FieldByName("GUIDC").SetAsString(b.key);
    t.FieldByName("CODE").SetAsString(b.code);
    t.FieldByName("NAME").SetAsString(b.name);
    t.FieldByName("UNIT").SetAsString(b.unitOfMeasure);
    t.FieldByName("PROID").SetAsInteger(b.proID);
    t.FieldByName("QDType").SetAsInteger(b.qdType);
    t.FieldByName("YSGCL").SetAsFloat(b.gcl);
    t.Post();
  }
}

// The caller's side and the file's side of a wizard.
struct Data {
  db::MemTable sourceTree, sourceItems, sourceMeasures, importTree, importItems, importMeasures;

  Data() {
    MakeTree(sourceTree, {{"p", "", "P", "项目", "1"}, {"u1", "p", "U1", "土建", "3"}, {"u2", "p", "U2", "安装", "3"}});
    MakeTree(importTree, {{"q", "", "Q", "项目", "1"}, {"v1", "q", "V1", "土建", "3"}, {"v2", "q", "V2", "安装", "3"}});
  }
  // Stores plain addresses, so this object must live as long as the engine uses its data sets.
  void Bind(TQuantityImport& e) {
    e.SourceGCS.DataSet = &sourceTree;
    e.SourceQD[kItemBill].DataSet = &sourceItems;
    e.SourceQD[kMeasures].DataSet = &sourceMeasures;
    e.ImportGCS.DataSet = &importTree;
    e.ImportQD[kItemBill].DataSet = &importItems;
    e.ImportQD[kMeasures].DataSet = &importMeasures;
  }
};

inline QHash<QString, bool> Ticks(std::initializer_list<const char*> keys) {
  QHash<QString, bool> ticks;
  for (const char* k : keys) ticks.insert(QLatin1String(k), true);
  return ticks;
}

// (source item key, GCL text) of every item, and the match rows as "item<-imported".
inline QStringList Quantities(db::MemTable& t) {
  t.SetFiltered(false);
  QStringList out;
  for (int r = 0; r < t.RecordCount(); ++r)
    if (Text(t, r, "ProID") == "1") out << Text(t, r, "Key") + "=" + (t.RowValue(r, t.FieldIndex("GCL")).isNull() ? "null" : Text(t, r, "GCL"));
  return out;
}
// Match rows live in the same table as the items, told apart by ProID 2; Parent is the source item
// and Key the imported one.
inline QStringList MatchRows(db::MemTable& t) {
  t.SetFiltered(false);
  QStringList out;
  for (int r = 0; r < t.RecordCount(); ++r)
    if (Text(t, r, "ProID") == "2") out << Text(t, r, "Parent") + "<-" + Text(t, r, "Key");
  return out;
}
inline int Count(db::MemTable& tree, const char* key, const char* field) {
  const int row = tree.FindRow("Key", QLatin1String(key));
  // -99 keeps a missing row distinct from a count of zero or an unmatched -1.
  return row < 0 ? -99 : Text(tree, row, field).toInt();
}


}  // namespace quantity_test
