/*
 * Applies the statements of a script file that are newer than the stamp stored for its OrderA,
 * then stores the new stamp. Both public routines share RunScript and differ in the statement
 * runner they pass in and in what becomes of an error: the schema routine logs and rethrows, the
 * data routine logs and returns false. Statements and stamp go through one project transaction, so
 * they are kept or undone together.
 */
#include "app/tools/uUpgradeScript.h"

#include "app/tools/uPartTable.h"

#include <QDateTime>
#include <exception>
#include <functional>

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "platform/db/Connection.h"
#include "platform/db/UpgradeScript.h"

namespace {

db::Connection& ProjectDb() { return dmData().ConJS; }

const QDate kBlankStamp(kProjectBlankStampYear, 1, 1);

// The partition tables of the progress bill get every column the bill gets.
void AddColumnToPartitions(const FTableField& change) {
  // Runs as the callback of RunSchemaStatement. The table name is compared without case, and a
  // database without PartTableList has no partitions to extend.
  if (change.TableName.compare(QLatin1String("ProgreHTNFBFX"), Qt::CaseInsensitive) != 0 ||
      !ProjectDb().TableExists(QStringLiteral("PartTableList")))
    return;
  for (const QString& part : ReadPartTableNames(change.TableName)) {
    // Partitions that already have the column are passed over, since adding it twice would fail
    // and roll back the whole script.
    if (!db::TableColumn(ProjectDb(), part, change.FieldName).isEmpty()) continue;
    ProjectDb().Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(db::QuoteIdentifier(part), db::QuoteIdentifier(change.FieldName), change.AlterFieldStr));
  }
}

void RunScript(const QString& path, int orderA, const std::function<bool(const QString&, int)>& runStatement) {
  const QString text = db::ReadScriptText(path);
  // Leaves before the transaction is begun, so an empty script needs no matching end.
  if (text.trimmed().isEmpty()) return;
  const QStringList pieces = db::SplitScript(text);

  // BeginProjectTransaction sets the flag and EndProjectTransaction needs the same value back, on
  // both the failing and the normal path.
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    // The newest row by SID counts. A script that has no row yet yields an empty text, which reads
    // as the blank stamp.
    const QString storedVer =
        ProjectDb()
            .ScalarValue(QStringLiteral("Select DBVer From UpgradeList Where OrderA = :n Order By SID Desc Limit 1"),
                         {{QStringLiteral("n"), orderA}})
            .toString();
    const db::ScriptOutcome outcome =
        db::RunScriptStatements(pieces, db::ParseScriptDate(storedVer, kBlankStamp), kBlankStamp, runStatement);
    // When no statement ran, no row is added and the stored stamp stays the one to compare with
    // next time.
    if (outcome.Ran > 0)
      ProjectDb().Execute(QStringLiteral("Insert Into UpgradeList(DBVer,DBUpDate,OrderA) Values(:v,:d,:n)"),
                          {{QStringLiteral("v"), outcome.LastMark},
                           {QStringLiteral("d"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))},
                           {QStringLiteral("n"), orderA}});
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, 0);
}

void LogScriptError(const QString& routine, const QString& path, const std::exception& error) {
  WriteLog(routine, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
}

}  // namespace

void RunUpgradeScript(const QString& scriptPath, int orderA) {
  try {
    RunScript(scriptPath, orderA, [](const QString& statement, int index) {
      return db::RunSchemaStatement(ProjectDb(), statement, index, &AddColumnToPartitions);
    });
  } catch (const std::exception& error) {
    LogScriptError(QStringLiteral("RunUpgradeScript"), scriptPath, error);
    throw;
  }
}

bool RunInsertUpgradeScript(const QString& scriptPath, int orderA) {
  try {
    RunScript(scriptPath, orderA, [](const QString& statement, int) { return db::RunDataStatement(ProjectDb(), statement); });
    return true;
  } catch (const std::exception& error) {
    LogScriptError(QStringLiteral("RunInsertUpgradeScript"), scriptPath, error);
    return false;
  }
}
