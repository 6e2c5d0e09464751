#pragma once
// Short forms of the field access the dataset walks of the engine repeat on every row: texts read
// as numbers (0 when empty or no number), values set by name, filters switched on with their text.
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

#include <QStringList>

namespace calc::fields {

inline QString Text(const db::DataSet& ds, const QString& field) { return ds.FieldByName(field).AsString(); }
inline double Number(const db::DataSet& ds, const QString& field) {
  return rtl::StrToFloatDef(Text(ds, field).trimmed(), 0.0);
}
inline qint64 Integer(const db::DataSet& ds, const QString& field) { return ds.FieldByName(field).AsInteger(); }
inline void SetNumber(db::DataSet& ds, const QString& field, double value) { ds.FieldByName(field).SetAsFloat(value); }
inline void SetText(db::DataSet& ds, const QString& field, const QString& value) {
  ds.FieldByName(field).SetAsString(value);
}

inline void ApplyFilter(db::DataSet& ds, const QString& filter) {
  ds.SetFilter(filter);
  ds.SetFiltered(true);
}

// GUIDA of every row the dataset shows, in table order: walks that change rows and filters go by
// key rather than by position.
inline QStringList VisibleKeys(db::DataSet& ds) {
  QStringList keys;
  for (ds.First(); !ds.Eof(); ds.Next()) keys << Text(ds, QStringLiteral("GUIDA"));
  return keys;
}

// Figures as texts in the project's formats.
inline QString QuantityText(double value) {
  QString text;
  RoundTextByFormat1(text, value);
  return text;
}
inline QString AmountText(double value) {
  QString text;
  RoundTextByFormat3(text, value);
  return text;
}
inline QString RatioText(double value) {
  QString text;
  RoundTextByFormat4(text, value);
  return text;
}

}  // namespace calc::fields
