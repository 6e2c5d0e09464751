#pragma once
// What the settlement sheet steps share: the eight amounts that roll up, their running sums, the
// division roll-up deepest first, the stamp limit of the partial modes and the variables' access.
#include "app/calc/uFinishRecalc.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>
#include <array>

class TGSListValue;

namespace finish {

TGSListValue& Vars();

constexpr int kAmountCount = 8;
// The amounts of a sheet; the settled amount is JSHJ (itemised works) or JSMoney (measures).
std::array<QString, kAmountCount> AmountColumns(const QString& settledColumn);

struct TAmounts {
  std::array<double, kAmountCount> v{};
};
TAmounts ReadAmounts(const db::DataSet& row, const std::array<QString, kAmountCount>& columns);
// Adds to the sum of the key (each running sum rounded as an amount).
void AddAmounts(QHash<QString, TAmounts>& sums, const QString& key, const TAmounts& add);

// " and UpdateA >= :u" with the stamp bound, or nothing.
QString StampLimit(bool limited, const TCalcCond& cond, db::Params& params);

// Division rows (read deepest first) take the sums held under their key (GUIDB + DataID + the
// suffix column's text), then pass their amounts to their parent's key when the parent is a
// division row of the sheet. The rows are saved.
void RollUpDivisions(db::Query& divisions, QHash<QString, TAmounts>& sums,
                     const std::array<QString, kAmountCount>& columns, const QString& keySuffixColumn);

// The list of amount sums ("ifNull(Sum(X),0.00) as X, ...").
QString AmountSumColumns(const std::array<QString, kAmountCount>& columns);

}  // namespace finish
