/*
 * Sets or clears IsHidden on a period's rows in the items table and in ProgreHTNCSXM through one
 * shared Update, built by SetHidden. The direction decides which rows match: hiding selects by
 * zero SBL and SDL, clearing selects by the flag already set. The two single-table functions open
 * no transaction of their own; SetZeroRowsHidden does.
 */
#include "app/progress/uProgreZeroRows.h"

#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"

namespace progress {

namespace {

void SetHidden(const QString& table, const QString& kindCondition, const QString& contract, int period, bool hide,
               const QString& unitNode) {
  // A text that is no number counts as 0, as an empty one does.
  const QString rows = hide ? QStringLiteral("Cast(IfNull(SBL, 0) As Real) = 0 And Cast(IfNull(SDL, 0) As Real) = 0")
                            : QStringLiteral("IsHidden = 1");
  // When hiding, SBL empty with SDL NULL matches, while SBL 0 with SDL 2.5 does not, as both must
  // come to 0.
  QString sql = QStringLiteral("Update %1 Set IsHidden = :h Where Period = :p And GUIDE = :c And ProID >= 1 %2 And %3")
                    .arg(db::QuoteIdentifier(table), kindCondition, rows);
  db::Params params{{QStringLiteral("h"), hide ? 1 : 0}, {QStringLiteral("p"), period}, {QStringLiteral("c"), contract}};
  if (!unitNode.isEmpty()) {
    sql += QStringLiteral(" And GUIDB = :n");
    params.push_back({QStringLiteral("n"), unitNode});
  }
  dmData().ConJS.Execute(sql, params);
}

}  // namespace

void HideZeroItemRows(const QString& itemTable, const QString& contract, int period, bool hide, const QString& unitNode) {
  SetHidden(itemTable, QString(), contract, period, hide, unitNode);
}

void HideZeroMeasureRows(const QString& contract, int period, bool hide, const QString& unitNode) {
  SetHidden(QStringLiteral("ProgreHTNCSXM"), QStringLiteral("And IsType = 1"), contract, period, hide, unitNode);
}

void SetZeroRowsHidden(const QString& itemTable, const QString& contract, int period, bool hide,
                       const QString& unitNode) {
  // One transaction keeps the two sheets in step: if the measures update throws, the items update
  // is undone too.
  InProjectTransaction([&] {
    HideZeroItemRows(itemTable, contract, period, hide, unitNode);
    HideZeroMeasureRows(contract, period, hide, unitNode);
  });
}

}  // namespace progress
