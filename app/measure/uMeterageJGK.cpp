/*
 * Takes a JGK file, itself an SQLite database, into the detail-quantity tables as one batch under
 * a new key. LoadJGK has both source tables in memory before the project transaction begins, so an
 * unreadable file changes nothing in the project. InsertRows then writes the summaries, the
 * details and the stage's batch key, in that order, because details look up the stored summaries.
 * The batch being replaced is dropped last, in the same transaction.
 */
#include "app/measure/uMeterageJGK.h"

#include "app/measure/uMeterageQuantityRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uProjectTransaction.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace measure {

namespace {

// The order is binding, as InsertRows reads the values by position: colval is entry 3, arrives as
// row[3] and is stored in GJGCL.
const char* const kSummaryColumns[] = {"GroupID", "content", "Unit", "colval", "Hsjss", "Expression", "PositionInfo",
                                       "SpecialtyType"};
// SXMC, entry 5, is stored as WorkName and also finds the detail's summary.
const char* const kDetailColumns[] = {"GJBH", "GJMC", "WZXX", "SXVAL", "JSSSM", "SXMC", "LC"};

template <size_t N>
void ReadTable(db::Connection& connection, const char* table, const char* const (&columns)[N],
               std::vector<std::array<QVariant, N>>& rows) {
  const QVariant type = connection.ScalarValue(
      QStringLiteral("SELECT type FROM sqlite_master WHERE name=:n COLLATE NOCASE"), {{QStringLiteral("n"), QLatin1String(table)}});
  if (type.isNull()) throw db::DbError(QStringLiteral("JGK文件中没有数据表 %1").arg(QLatin1String(table)));
  // Only a real table is accepted: selecting from a view would run a query stored in the file.
  if (type.toString() != QLatin1String("table")) throw db::DbError(QStringLiteral("JGK文件中的 %1 不是数据表").arg(QLatin1String(table)));
  QStringList names;
  for (const char* column : columns) names << db::QuoteIdentifier(QLatin1String(column));
  db::Query query(&connection);
  query.SetSQL(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), db::QuoteIdentifier(QLatin1String(table))));
  query.Open();
  rows.reserve(size_t(query.RecordCount()));
  for (int r = 0; r < query.RecordCount(); ++r) {
    std::array<QVariant, N> row;
    for (size_t c = 0; c < N; ++c) row[c] = query.RowValue(r, int(c));
    rows.push_back(std::move(row));
  }
}

// The first line of each statement is an SQL comment, so the line break after it must stay.
void InsertRows(const TJGKFile& file, const QString& node, const QString& stage, const QString& batch) {
  for (const auto& row : file.summaries)
    ExecProjectSQLEx(QStringLiteral("----------添加数据到MeterageMXGCL----------\n"
                                    "INSERT INTO MeterageMXGCL (Code,GJName,GJCode,GJUnit,GJGCL,GJHSXX,Expression,PositionInfo,"
                                    "SpecialtyType,IsType,GUIDC,GUIDA,HTGUID) VALUES (:c0,:c1,'',:c2,:c3,:c4,:c5,:c6,:c7,0,:batch,"
                                    ":batch,:node)"),
                     {{QStringLiteral("c0"), row[0]},
                      {QStringLiteral("c1"), row[1]},
                      {QStringLiteral("c2"), row[2]},
                      {QStringLiteral("c3"), row[3]},
                      {QStringLiteral("c4"), row[4]},
                      {QStringLiteral("c5"), row[5]},
                      {QStringLiteral("c6"), row[6]},
                      {QStringLiteral("c7"), row[7]},
                      {QStringLiteral("batch"), batch},
                      {QStringLiteral("node"), node}});
  // GUIDA starts as the batch key and becomes unique by its SID: key K and SID 41 give K41. This
  // must precede the details, which store it in GUIDB. GUIDC keeps the bare key, by which the
  // batch is found.
  ExecProjectSQLEx(QStringLiteral("----------更新MeterageMXGCL的GUIDA----------\n"
                                  "UPDATE MeterageMXGCL SET GUIDA=GUIDA||SID WHERE GUIDA=:batch"),
                   {{QStringLiteral("batch"), batch}});
  const QString details = NewGUIDString();
  // The LEFT JOIN from a one-row SELECT keeps a detail whose SXMC matches no summary, with GUIDB
  // NULL. If two summaries of the batch share the name, the detail is stored twice, once for each.
  for (const auto& row : file.details)
    ExecProjectSQLEx(
        QStringLiteral("----------添加数据到MeterageMXGCLB----------\n"
                       "INSERT INTO MeterageMXGCLB (GJCode,GUIDB,GJName,WZXX,GCL,JSS,WorkName,HTGUID,LC,GUIDA,GUIDC,AutoID,PID) "
                       "SELECT :c0,B.GUIDA,:c1,:c2,:c3,:c4,:c5,:node,:c6,:details,:batch,1,2 FROM (SELECT 1) A "
                       "LEFT JOIN MeterageMXGCL B ON B.GUIDC=:batch AND B.GJName=:c5 ORDER BY B.SID"),
        {{QStringLiteral("c0"), row[0]},
         {QStringLiteral("c1"), row[1]},
         {QStringLiteral("c2"), row[2]},
         {QStringLiteral("c3"), row[3]},
         {QStringLiteral("c4"), row[4]},
         {QStringLiteral("c5"), row[5]},
         {QStringLiteral("c6"), row[6]},
         {QStringLiteral("batch"), batch},
         {QStringLiteral("node"), node},
         {QStringLiteral("details"), details}});
  ExecProjectSQLEx(QStringLiteral("----------更新MeterageMXGCLB的GUIDA----------\n"
                                  "UPDATE MeterageMXGCLB SET GUIDA=GUIDA||SID WHERE GUIDA=:details"),
                   {{QStringLiteral("details"), details}});
  ExecProjectSQLEx(QStringLiteral("----------更新阶段属性中 JGK对应的附件ID----------\n"
                                  "UPDATE MeterageAttr SET GUIDB=:batch WHERE GUIDA=:stage"),
                   {{QStringLiteral("batch"), batch}, {QStringLiteral("stage"), stage}});
}

}  // namespace

// Exceptions end here as an error text. On failure the file is emptied again, so summaries read
// before the details failed do not reach the caller.
bool ReadJGKFile(const QString& path, TJGKFile& file, QString& error) {
  file = TJGKFile{};
  try {
    db::Connection connection;
    connection.Open(path, db::Connection::OpenMode::ReadOnlyUntrusted);
    ReadTable(connection, "CompDetail_", kSummaryColumns, file.summaries);
    ReadTable(connection, "CompDetailTemp", kDetailColumns, file.details);
    return true;
  } catch (const std::exception& e) {
    error = ErrorText(e);
    file = TJGKFile{};
    return false;
  }
}

bool LoadJGK(const QString& path, const QString& node, const QString& stage, const QString& previousBatch,
             bool deleteLines, QString& batch, QString& error) {
  TJGKFile file;
  if (!ReadJGKFile(path, file, error)) return false;
  const QString key = NewGUIDString();
  const bool loaded = RunInProjectTransaction(
      QStringLiteral("TfmMeterageMXGCL.LoadJGK"),
      [&] {
        InsertRows(file, node, stage, key);
        // By now the stage points to the new batch. An exception here also rolls back the new
        // rows, and the stage keeps its previous batch.
        if (!previousBatch.isEmpty()) DropImportBatches(deleteLines, {previousBatch});
      },
      error);
  // On failure batch keeps the value the caller passed in.
  if (loaded) batch = key;
  return loaded;
}

}  // namespace measure
