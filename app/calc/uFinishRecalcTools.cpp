/*
 * Gathers amounts per key in a hash and carries them up a tree of division rows. The amounts
 * travel as a plain array, so column list, row values and running sums must share one order.
 * AddAmounts fills the hash, and RollUpDivisions then uses it up, writing each sum to its division
 * and adding the row's amounts to the parent's key.
 */
#include "app/calc/uFinishRecalcTools.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"

#include <QSet>

namespace finish {

TGSListValue& Vars() {
  TGSListValue* vars = GSListValue();
  if (!vars) throw db::DbError(QStringLiteral("结算重新计算: 取费变量未打开"));
  return *vars;
}

// The position is the meaning: index 3 is the settled amount in the names and in TAmounts::v
// alike, so reorder only with every user of the index.
std::array<QString, kAmountCount> AmountColumns(const QString& settledColumn) {
  return {QStringLiteral("FXNHJ"),     QStringLiteral("FXWHJ"),      QStringLiteral("YSHJ"),
          settledColumn,               QStringLiteral("ZJHJ"),       QStringLiteral("JSDERGFHJ"),
          QStringLiteral("FXNDERGFHJ"), QStringLiteral("FXWDERGFHJ")};
}

TAmounts ReadAmounts(const db::DataSet& row, const std::array<QString, kAmountCount>& columns) {
  TAmounts amounts;
  for (int i = 0; i < kAmountCount; ++i) amounts.v[i] = row.FieldByName(columns[i]).AsFloat();
  return amounts;
}

void AddAmounts(QHash<QString, TAmounts>& sums, const QString& key, const TAmounts& add) {
  TAmounts& sum = sums[key];
  for (int i = 0; i < kAmountCount; ++i) sum.v[i] = RoundByFormat3(sum.v[i] + add.v[i]);
}

QString StampLimit(bool limited, const TCalcCond& cond, db::Params& params) {
  if (!limited) return {};
  // Bound only together with the text that names it, so an unlimited query gets no stray
  // parameter.
  params.push_back({QStringLiteral("u"), cond.UpdateA});
  return QStringLiteral(" and UpdateA >= :u");
}

void RollUpDivisions(db::Query& divisions, QHash<QString, TAmounts>& sums,
                     const std::array<QString, kAmountCount>& columns, const QString& keySuffixColumn) {
  if (divisions.IsEmpty()) return;
  auto suffix = [&] {
    return keySuffixColumn.isEmpty() ? QString() : divisions.FieldByName(keySuffixColumn).AsString();
  };
  // Keys are collected in a pass of their own because a parent comes after its children and must
  // be recognised before it is reached.
  QSet<QString> divisionKeys;
  for (divisions.First(); !divisions.Eof(); divisions.Next())
    divisionKeys.insert(divisions.FieldByName(QStringLiteral("GUIDB")).AsString() +
                        divisions.FieldByName(QStringLiteral("DataID")).AsString() + suffix());
  for (divisions.First(); !divisions.Eof(); divisions.Next()) {
    const QString unit = divisions.FieldByName(QStringLiteral("GUIDB")).AsString();
    const auto own = sums.find(unit + divisions.FieldByName(QStringLiteral("DataID")).AsString() + suffix());
    if (own != sums.end()) {
      divisions.Edit();
      for (int i = 0; i < kAmountCount; ++i) divisions.FieldByName(columns[i]).SetAsFloat(RoundByFormat3(own->v[i]));
      divisions.Post();
      // A used sum leaves the hash, so what remains after the roll-up belongs to no division row.
      sums.erase(own);
    }
    const QString parentKey = unit + divisions.FieldByName(QStringLiteral("Parent")).AsString() + suffix();
    // Read back from the row after the write, so the parent adds the rounded amounts. A division
    // without a sum passes on the amounts it already held.
    if (divisionKeys.contains(parentKey)) AddAmounts(sums, parentKey, ReadAmounts(divisions, columns));
  }
  calc::SaveRows(divisions);
}

QString AmountSumColumns(const std::array<QString, kAmountCount>& columns) {
  QStringList list;
  // The alias repeats the column name, so ReadAmounts can read the result with the same list; a
  // sum over no rows gives 0.00 instead of null.
  for (const QString& column : columns) list << QStringLiteral("ifNull(Sum(%1),0.00) as %1").arg(column);
  return list.join(QLatin1Char(','));
}

}  // namespace finish
