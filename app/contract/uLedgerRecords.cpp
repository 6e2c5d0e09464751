/*
 * Checks and writes visa and correspondence records with SQL built as text: table and column names
 * go into the statement, values are bound. FindRecordClash counts live rows through Taken, and
 * both writers turn the caller's column map into a statement. Neither writer opens a transaction,
 * so their statements stand or fall with the caller's.
 */
#include "app/contract/uLedgerRecords.h"

#include "app/tools/uDataModule.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace {

db::Connection& Db() { return dmData().ConJS; }

// Only the two record tables are ever named in a statement.
QString CheckedTable(const QString& table) {
  if (table != kVisaRecordTable && table != kLetterRecordTable) throw db::DbError(QStringLiteral("no record table: ") + table);
  return table;
}

// IfNull lets an empty ledgerKey match records whose GUIDB is NULL, and the own-key test is added
// only when there is a key to leave out.
bool Taken(const QString& table, const QString& column, const QString& ledgerKey, const QString& ownKey,
           const QString& value) {
  QString sql = QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And IfNull(GUIDB, '') = :L And UPPER(%2) = UPPER(:V)")
                    .arg(CheckedTable(table), column);
  db::Params params{{QStringLiteral("L"), ledgerKey}, {QStringLiteral("V"), value}};
  if (!ownKey.isEmpty()) {
    sql += QStringLiteral(" And IfNull(GUIDA, '') <> :G");
    params.push_back({QStringLiteral("G"), ownKey});
  }
  return Db().ScalarValue(sql, params).toInt() > 0;
}

}  // namespace

TRecordClash FindRecordClash(const QString& table, const QString& ledgerKey, const QString& ownKey,
                             const QString& code, const QString& name) {
  if (!code.isEmpty() && Taken(table, QStringLiteral("Code"), ledgerKey, ownKey, code)) return TRecordClash::Code;
  if (!name.isEmpty() && Taken(table, QStringLiteral("Name"), ledgerKey, ownKey, name)) return TRecordClash::Name;
  return TRecordClash::None;
}

void InsertLedgerRecord(const QString& table, const QVariantMap& columns, int numberingKind, int runningNumber) {
  QStringList names, values;
  db::Params params;
  // Names, placeholders and parameters grow in one pass and so stay in step; an empty map would
  // give a statement without columns, which SQLite rejects.
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    names << it.key();
    values << QStringLiteral(":") + it.key();
    params.push_back({it.key(), it.value()});
  }
  Db().Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(CheckedTable(table), names.join(u','), values.join(u',')),
               params);
  Db().Execute(QStringLiteral("Update SetFormat Set NowNo = :N Where Type = :T"),
               {{QStringLiteral("N"), runningNumber}, {QStringLiteral("T"), numberingKind}});
}

void UpdateLedgerRecord(const QString& table, const QVariantMap& columns, int sid) {
  QStringList sets;
  db::Params params;
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    sets << QStringLiteral("%1 = :%1").arg(it.key());
    params.push_back({it.key(), it.value()});
  }
  // The name SID_ keeps this parameter apart from a column called SID in the map.
  params.push_back({QStringLiteral("SID_"), sid});
  Db().Execute(QStringLiteral("Update %1 Set %2 Where SID = :SID_").arg(CheckedTable(table), sets.join(u',')), params);
  // SQLite counts matched rows even when no value changes, so 0 means the SID is gone, not that
  // the record was saved unchanged.
  if (Db().Changes() != 1) throw db::DbError(QStringLiteral("%1: no record with SID %2").arg(table).arg(sid));
}
