#pragma once
// Short forms of the field access of the settlement window's editing: figures, kinds and texts of
// the current row (nulls as 0 or empty), values set by name, the four roundings, and the values of
// other rows without moving the cursor.
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

namespace settlement::fields {

inline bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

inline double F(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsFloat(); }
inline int I(const db::DataSet& d, const char* field) {
  return static_cast<int>(d.FieldByName(QLatin1String(field)).AsInteger());
}
inline QString T(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }
// A text column read as a number: 0 when it is none.
inline double N(const db::DataSet& d, const char* field) { return rtl::StrToFloatDef(T(d, field).trimmed(), 0); }

// Setting needs the edit state; Edit keeps a row already being edited so.
inline void SetF(db::DataSet& d, const char* field, double value) {
  d.Edit();
  d.FieldByName(QLatin1String(field)).SetAsFloat(value);
}
inline void SetI(db::DataSet& d, const char* field, qint64 value) {
  d.Edit();
  d.FieldByName(QLatin1String(field)).SetAsInteger(value);
}
inline void SetT(db::DataSet& d, const char* field, const QString& value) {
  d.Edit();
  d.FieldByName(QLatin1String(field)).SetAsString(value);
}

// A figure into a field: a text column gets the number's shortest text.
inline void SetNumber(db::Field& field, double value) {
  if (field.DataType() == db::FieldType::Text)
    field.SetAsString(rtl::FloatToStr(value));
  else
    field.SetAsFloat(value);
}

inline double Q(double v) { return RoundByFormat1(v); }
inline double P(double v) { return RoundByFormat2(v); }
inline double M(double v) { return RoundByFormat3(v); }
inline double R(double v) { return RoundByFormat4(v); }

// A value of another visible row (0-based), as a figure, a kind or a text.
inline double RowF(const db::DataSet& d, int row, int field) { return d.RowValue(row, field).toDouble(); }
inline int RowI(const db::DataSet& d, int row, int field) { return d.RowValue(row, field).toInt(); }
inline QString RowT(const db::DataSet& d, int row, int field) { return d.RowValue(row, field).toString(); }

// A figure summed over the visible rows (0-based) whose index passes the test.
template <class TTest>
double SumWhere(const db::DataSet& sheet, const char* column, TTest test) {
  if (!HasRows(sheet)) return 0;
  const int field = sheet.FieldIndex(QLatin1String(column));
  double sum = 0;
  for (int row = 0; row < sheet.RecordCount(); ++row)
    if (test(row)) sum += RowF(sheet, row, field);
  return sum;
}

// Moves to a visible row (0-based).
inline void GoTo(db::DataSet& d, int row) { d.SetRecNo(row + 1); }

}  // namespace settlement::fields
