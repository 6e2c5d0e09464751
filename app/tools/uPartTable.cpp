/*
 * Finds, or creates on demand, the table that holds one contract's progress bill. GetPartTableName
 * reads the registrations first; when none is usable it calls CreatePartTable and reads again, so
 * a name it returns has passed the checks in ReadPartTableNames. CreatePartTable copies the base
 * table's CREATE text under the new name, then adds indexes and a registration, all in one project
 * transaction.
 */
#include "app/tools/uPartTable.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace {

const QString kProgressBillBase = QStringLiteral("ProgreHTNFBFX");

db::Connection& ProjectDb() { return dmData().ConJS; }

// For SID 12 the name is ProgreHTNFBFX12, a shape IsPartTableName accepts.
QString PartNameOfContract(const QString& base, qint64 sid) { return base + QString::number(sid); }

// The CREATE statement of the base table with its table name, and nothing else, replaced.
QString PartCreateStatement(const QString& baseSql, const QString& base, const QString& partName) {
  // The four groups take the name in double quotes, square brackets, backticks or bare; just one
  // of them takes part in a match.
  static const QRegularExpression head(
      QStringLiteral(R"re(^\s*CREATE\s+TABLE\s+(?:"([^"]+)"|\[([^\]]+)\]|`([^`]+)`|([A-Za-z_][A-Za-z0-9_]*)))re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = head.match(baseSql);
  if (!match.hasMatch()) throw db::DbError(QStringLiteral("CreatePartTable: unreadable table text of ") + base);
  // A group that took no part has a start of -1, so the loop stops at the one that holds the name.
  int group = 1;
  while (group < 4 && match.capturedStart(group) < 0) ++group;
  // Checked before anything is replaced, so text that names another table is never executed.
  if (match.captured(group).compare(base, Qt::CaseInsensitive) != 0)
    throw db::DbError(QStringLiteral("CreatePartTable: unexpected table text of ") + base);
  QString sql = baseSql;
  // A quoted name is replaced with its delimiters, since QuoteIdentifier supplies new ones. In
  // CREATE TABLE "ProgreHTNFBFX" the name starts at 14 and has 13 characters, so 15 characters
  // from 13 on are replaced; for a bare name just its own 13 are.
  sql.replace(match.capturedStart(group) - (group == 4 ? 0 : 1), match.capturedLength(group) + (group == 4 ? 0 : 2),
              db::QuoteIdentifier(partName));
  return sql;
}

// SQLite index names are unique across a database, so each carries the partition name, as in
// ProgreHTNFBFX12_GUIDA. IF NOT EXISTS lets this run again on a table that already has them.
void CreatePartIndexes(const QString& partName) {
  const QString table = db::QuoteIdentifier(partName);
  const std::pair<const char*, const char*> indexes[] = {
      {"_GUIDE", R"q("GUIDE","Period","GUIDB")q"}, {"_GUIDC", R"q("GUIDC")q"}, {"_GUIDA", R"q("GUIDA")q"}};
  for (const auto& [suffix, columns] : indexes)
    ProjectDb().Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(db::QuoteIdentifier(partName + QLatin1String(suffix)), table, QLatin1String(columns)));
}

// The ProID is part of the test, so one partition table can be registered once for each ProID of
// its contract.
bool HasLiveRegistration(const QString& contractKey, int proID, const QString& partName) {
  return !ProjectDb()
              .ScalarValue(QStringLiteral("Select 1 From PartTableList Where IsDel = 0 And GUIDB = :k And ProID = :p And Name = :n"),
                           {{QStringLiteral("k"), contractKey}, {QStringLiteral("p"), proID}, {QStringLiteral("n"), partName}})
              .isNull();
}

}  // namespace

void PartBaseTableName(int kind, QString& name) {
  if (kind == 0) name = kProgressBillBase;
}

// The match is case-sensitive and needs at least one digit, so the base table's own name is
// refused.
bool IsPartTableName(const QString& name) {
  static const QRegularExpression shape(QStringLiteral("^ProgreHTNFBFX[0-9]+$"));
  return shape.match(name).hasMatch();
}

QStringList ReadPartTableNames(const QString& baseTable, const QString& contractKey, int proID) {
  db::Query query(&ProjectDb());
  // Without a contract key proID is ignored as well.
  if (contractKey.isEmpty()) {
    query.SetSQL(QStringLiteral("Select Name From PartTableList Where Code = :t Order By SID"));
  } else {
    query.SetSQL(QStringLiteral("Select Name From PartTableList Where Code = :t And IsDel = 0 And GUIDB = :k "
                                "And ProID = :p Order By SID"));
    query.SetParam(QStringLiteral("k"), contractKey);
    query.SetParam(QStringLiteral("p"), proID);
  }
  query.SetParam(QStringLiteral("t"), baseTable);
  query.Open();
  QStringList names;
  for (query.First(); !query.Eof(); query.Next()) {
    const QString name = query.Fields(0).AsString();
    // When a live registration names a missing table, the name is dropped here. GetPartTableName
    // may then find no name and call CreatePartTable, which can make the table again without
    // registering it twice.
    if (!IsPartTableName(name) || !ProjectDb().TableExists(name)) {
      WriteLog(QStringLiteral("ReadPartTableNames"), QStringLiteral("registered partition ignored: ") + name);
      continue;
    }
    names << name;
  }
  return names;
}

void CreatePartTable(int kind, const QString& contractKey, int proID) {
  QString base;
  PartBaseTableName(kind, base);
  if (base.isEmpty() || contractKey.isEmpty()) return;
  // Contract rows with an IsDel of 0 or more count; one marked -1 is treated as absent.
  const QVariant sid = ProjectDb().ScalarValue(
      QStringLiteral("Select SID From ContractHTA Where IsDel >= 0 And GUIDA = :k"), {{QStringLiteral("k"), contractKey}});
  if (sid.isNull()) return;
  const QString partName = PartNameOfContract(base, sid.toLongLong());

  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    // Table, indexes and registration are each tested on their own, so a partition that has only
    // some of them is completed.
    if (!ProjectDb().TableExists(partName)) {
      // SQLite keeps a table's CREATE text in sqlite_master. Separately created indexes have their
      // own rows there, so the copied text does not bring them along.
      const QString baseSql =
          ProjectDb()
              .ScalarValue(QStringLiteral("Select sql From sqlite_master Where type = 'table' And name = :n"),
                           {{QStringLiteral("n"), base}})
              .toString();
      if (baseSql.trimmed().isEmpty()) {
        // Without base table text there is nothing to copy. No change has been made yet, but the
        // transaction still has to be ended before returning.
        EndProjectTransaction(owner, 0);
        return;
      }
      ProjectDb().Execute(PartCreateStatement(baseSql, base, partName));
    }
    CreatePartIndexes(partName);
    if (!HasLiveRegistration(contractKey, proID, partName))
      ProjectDb().Execute(QStringLiteral("Insert Into PartTableList (GUIDA, GUIDB, Code, Name, ProID, IsDel) "
                                         "Values (:a, :k, :c, :n, :p, 0)"),
                          {{QStringLiteral("a"), NewGUIDString()},
                           {QStringLiteral("k"), contractKey},
                           {QStringLiteral("c"), base},
                           {QStringLiteral("n"), partName},
                           {QStringLiteral("p"), proID}});
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  // Placed after the try block so that an error in this final call does not lead to a second end
  // call with -1.
  EndProjectTransaction(owner, 0);
}

bool GetPartTableName(int kind, const QString& contractKey, int proID, QString& name) {
  QString base;
  PartBaseTableName(kind, base);
  if (base.isEmpty()) return false;
  QStringList names = ReadPartTableNames(base, contractKey, proID);
  if (names.isEmpty()) {
    CreatePartTable(kind, contractKey, proID);
    // Read again instead of building the name here, so a new table passes the same checks as an
    // old one. The result is still empty when CreatePartTable returned without making anything.
    names = ReadPartTableNames(base, contractKey, proID);
  }
  if (names.isEmpty()) return false;
  // The names come in SID order, so the earliest usable registration wins when there are several.
  name = names.first();
  return true;
}
