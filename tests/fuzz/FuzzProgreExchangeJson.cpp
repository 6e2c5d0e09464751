// The JSON text of declared and approved data files, written into a file as the files are (GBK,
// Base64) and taken through the whole import of a period of a scratch project: read, parsed, named
// against the period, applied and the contract recalculated in the import's own transaction. The
// import refuses what it cannot take; a refused import leaves every table as it was, and no import
// leaves a transaction open. An import that went in is undone before the next input.
#include <QCryptographicHash>
#include <sqlite3.h>

#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "platform/db/DbError.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProgreExchangeProject.h"

namespace fuzz {
namespace {

using namespace progress;

const QString kFolder = QStringLiteral("progre-exchange-json");

// Every row of every table.
QByteArray TablesDigest() {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  const auto tables = TPreparedStatement(QStringLiteral("Select name From sqlite_master Where type = 'table' "
                                                        "And name Not Like 'sqlite%' Order By name"))
                          .Rows({});
  for (const QVariantList& table : tables) {
    hash.addData(table[0].toString().toUtf8());
    for (const QVariantList& row :
         TPreparedStatement(QStringLiteral("Select * From %1").arg(db::QuoteIdentifier(table[0].toString()))).Rows({}))
      for (const QVariant& value : row) {
        hash.addData(QByteArray::number(value.typeId()));
        hash.addData(value.toString().toUtf8());
        hash.addData("\x1f", 1);
      }
  }
  return hash.result();
}

void CopyDatabase(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  Require(backup != nullptr, "the project database can be copied");
  sqlite3_backup_step(backup, -1);
  Require(sqlite3_backup_finish(backup) == SQLITE_OK, "the project database is copied whole");
}

// The project as it was made, kept in memory to go back to.
sqlite3* PristineProject() {
  static sqlite3* pristine = [] {
    sqlite3* copy = nullptr;
    Require(sqlite3_open(":memory:", &copy) == SQLITE_OK, "a database in memory opens");
    const auto lock = dmData().ConJS.Lock();
    CopyDatabase(dmData().ConJS.Handle(), copy);
    return copy;
  }();
  return pristine;
}

void BackToPristine() {
  db::Connection& connection = dmData().ConJS;
  const auto lock = connection.Lock();
  CopyDatabase(PristineProject(), connection.Handle());
}

}  // namespace

int FuzzProgreExchangeJson(const uint8_t* data, size_t size) {
  OpenExchangeProject(kFolder);
  PristineProject();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = WriteScratchFile(QStringLiteral("period.JSZFS"), EncodeExchangeFile(text));
  TExchangeValue document;
  try {
    document = ParseExchangeJson(ReadExchangeFile(path));
  } catch (const TExchangeFileError&) {
    return 0;
  }
  const TExchangePeriod period = ExchangeFuzzPeriod();
  // The window asks before it goes on with another period's file; here it always goes on.
  ExchangeDocumentNamesOther(document, period);
  bool changed = false;
  for (const TExchangeSide side : {TExchangeSide::Declared, TExchangeSide::Approved}) {
    const QByteArray before = TablesDigest();
    TCalcCond cond;
    InitExchangeImportCond(cond, side);
    bool refused = false;
    try {
      const TExchangeImportResult result = ImportExchangeDocument(document, side, period, cond);
      refused = result.outcome == TExchangeImportOutcome::TreeMismatch;
      Require(result.rowsChanged <= result.rowsMatched, "only matched rows are written");
    } catch (const TExchangeFileError&) {
      refused = true;
    } catch (const db::DbError&) {
      refused = true;
    }
    Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
    if (refused)
      Require(TablesDigest() == before, "a refused import leaves the tables as they were");
    else
      changed = true;
  }
  if (changed) BackToPristine();
  TrimLog();
  return 0;
}

void SeedProgreExchangeJson(const QString& folder) {
  OpenExchangeProject(kFolder);
  WriteSeed(folder, QStringLiteral("declared.json"), ExchangeFuzzJson(TExchangeSide::Declared).toUtf8());
  WriteSeed(folder, QStringLiteral("approved.json"), ExchangeFuzzJson(TExchangeSide::Approved).toUtf8());
  WriteSeed(folder, QStringLiteral("other-writer.json"), OtherWriterExchangeJson().toUtf8());
}

}  // namespace fuzz
