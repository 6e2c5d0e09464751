#include "update/common/TemplateScripts.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/UpgradeScript.h"

#include <QDateTime>
#include <QFileInfo>

#include <exception>
#include <functional>

namespace update {

namespace {

const QDate kBlankStamp(2017, 1, 1);

QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// The script's pieces, or nothing when there is nothing to run.
QStringList ScriptPieces(const QString& databaseFile, const QString& scriptFile) {
  if (!QFileInfo(scriptFile).isFile() || !QFileInfo(databaseFile).isFile()) return {};
  const QString text = db::ReadScriptText(scriptFile);
  if (text.trimmed().isEmpty() || !text.contains(QLatin1Char(';'))) return {};
  return db::SplitScript(text);
}

sys::Status RunInTransaction(const QString& databaseFile, const QString& scriptFile,
                             const std::function<void(db::Connection&)>& body) {
  db::Connection connection;
  if (!OpenTemplateConnection(connection, databaseFile, false))
    return sys::Status::Failure(QStringLiteral("%1: the template database cannot be opened").arg(databaseFile));
  try {
    connection.StartTransaction();
    body(connection);
    connection.Commit();
    return {};
  } catch (const std::exception& error) {
    if (connection.InTransaction()) connection.Rollback();
    return sys::Status::Failure(QStringLiteral("%1: %2").arg(QFileInfo(scriptFile).fileName(), QString::fromUtf8(error.what())));
  }
}

QString LastStamp(db::Connection& connection, const QString& sql) {
  const auto query = CreateTemplateQuery(connection);
  query->SetSQL(sql);
  query->Open();
  const QString stamp = query->IsEmpty() ? QString() : query->FieldByName(QStringLiteral("DBVer")).AsString();
  query->Close();
  return stamp;
}

}  // namespace

bool OpenTemplateConnection(db::Connection& connection, const QString& databaseFile, bool closeFirst) {
  if (databaseFile.trimmed().isEmpty() || !QFileInfo(databaseFile).isFile()) return false;
  if (closeFirst) connection.Close();
  if (connection.Connected()) return false;
  try {
    connection.Open(databaseFile, db::Connection::OpenMode::ExistingOnly);
  } catch (const std::exception&) {
    return false;
  }
  return connection.Connected();
}

std::unique_ptr<db::Query> CreateTemplateQuery(db::Connection& connection) {
  return std::make_unique<db::Query>(&connection);
}

sys::Status RunUpgradeScript(const QString& databaseFile, const QString& scriptFile) {
  const QStringList pieces = ScriptPieces(databaseFile, scriptFile);
  if (pieces.isEmpty()) return {};
  return RunInTransaction(databaseFile, scriptFile, [&](db::Connection& connection) {
    const QString stored = LastStamp(connection, QStringLiteral("Select * from UpgradeList ORDER BY SID DESC LIMIT 1"));
    const db::ScriptOutcome outcome = db::RunScriptStatements(
        pieces, db::ParseScriptDate(stored, kBlankStamp), kBlankStamp,
        [&](const QString& statement, int index) { return db::RunSchemaStatement(connection, statement, index); });
    if (outcome.Ran > 0)
      connection.Execute(QStringLiteral("Insert Into UpgradeList(DBVer,DBUpDate) Values(:v,:d)"),
                         {{QStringLiteral("v"), outcome.LastMark}, {QStringLiteral("d"), NowText()}});
  });
}

sys::Status RunOrderedUpgradeScript(const QString& databaseFile, const QString& scriptFile, int orderNumber) {
  const QStringList pieces = ScriptPieces(databaseFile, scriptFile);
  if (pieces.isEmpty()) return {};
  return RunInTransaction(databaseFile, scriptFile, [&](db::Connection& connection) {
    const QString stored = LastStamp(
        connection, QStringLiteral("Select * from UpgradeList Where OrderA = %1 ORDER BY SID DESC LIMIT 1").arg(orderNumber));
    const db::ScriptOutcome outcome = db::RunScriptStatements(
        pieces, db::ParseScriptDate(stored, kBlankStamp), kBlankStamp,
        [&](const QString& statement, int) { return db::RunDataStatement(connection, statement); });
    if (outcome.Ran > 0)
      connection.Execute(QStringLiteral("Insert Into UpgradeList(DBVer,DBUpDate,OrderA) Values(:v,:d,:n)"),
                         {{QStringLiteral("v"), outcome.LastMark}, {QStringLiteral("d"), NowText()}, {QStringLiteral("n"), orderNumber}});
  });
}

}  // namespace update
