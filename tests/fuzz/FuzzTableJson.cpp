// Settings-table template files (JSON) imported into a project table and its rows read back. The
// import promises to give false for anything it cannot take, to roll back what it did then, and to
// leave no transaction open.
#include <QFile>
#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "app/tools/uTableJson.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

const QString kTable = QStringLiteral("ProInfo");

void OpenImportProject() {
  UseProjectFolder(QStringLiteral("import"));
  db::Connection& connection = dmData().ConJS;
  if (connection.Connected() && connection.Path() == ProjectDBFileName()) return;
  if (!QFile::exists(ProjectDBFileName())) return CreateProjectFromTemplate();
  Require(ConnectProjectDB(), "the import project opens again");
  // Every import commits; the scratch database needs no flush to the disk.
  connection.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
}

// Every row of the table as text, to tell whether an import changed it.
QString TableText() {
  db::Query query(&dmData().ConJS);
  query.SetSQL(QStringLiteral("Select * From %1 Order By SID").arg(kTable));
  query.Open();
  QString text;
  for (query.First(); !query.Eof(); query.Next())
    for (int i = 0; i < query.FieldCount(); ++i)
      text += query.Fields(i).IsNull() ? QStringLiteral("null,") : query.Fields(i).AsString() + QLatin1Char(',');
  return text;
}

QByteArray Export(const QString& sql, const QString& path) {
  db::Query query;
  if (!OpenProjectQuery(&query, sql) || !ExportDataSetToJson(query, path))
    throw std::runtime_error("cannot export " + sql.toStdString());
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return file.readAll();
}

}  // namespace

int FuzzTableJson(const uint8_t* data, size_t size) {
  OpenImportProject();
  const QString before = TableText();
  const bool imported = ImportTableFromJson(kTable, WriteScratchFile(QStringLiteral("import.XXMB"), data, size), true);
  // The rows are read back as the settings windows read them after an import.
  Require(imported || TableText() == before, "a refused import leaves the table as it was");
  if (imported) TableText();
  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
  TrimLog();
  return 0;
}

void SeedTableJson(const QString& folder) {
  UseProjectFolder(QStringLiteral("import-seeds"));
  CreateProjectFromTemplate();
  ExecProjectScript(QStringLiteral(
      "Insert Into ProInfo (AutoID, GUIDA, Code, Name, DataName, Ver, OrderA, IsSql) "
      "Values (1, '{A}-C', '01', '工程名称', 'It''s \"quoted\"; --', 3, 7, 1);"
      "Insert Into ProInfo (AutoID, GUIDA, Code, Name, DataName, Ver, OrderA) "
      "Values (2, '{B}-C', '02', '建设单位', '', -5, 9223372036854775807);"
      "Insert Into ProInfo (AutoID, Name, UpdateA, OrderIndex) Values (3, 'a\\b\tc', '2.5', NULL);"
      "Insert Into SetSysConfig (GUIDA, FormName, Mod, SetValue) Values ('IsShowAll', 'TfmContract', '', '1');"));
  const QString scratch = ScratchFolder();
  WriteSeed(folder, QStringLiteral("ProInfo.XXMB"), Export(QStringLiteral("Select * from ProInfo"), scratch + QStringLiteral("/a.XXMB")));
  // Another table's file: members that are no columns of the table are left out.
  WriteSeed(folder, QStringLiteral("SetSysConfig.XXMB"),
            Export(QStringLiteral("Select * from SetSysConfig"), scratch + QStringLiteral("/b.XXMB")));
  WriteSeed(folder, QStringLiteral("empty.XXMB"), Export(QStringLiteral("Select * from ProInfo Where 0"), scratch + QStringLiteral("/c.XXMB")));
  DisconnectProjectDB();
  // Values of every JSON kind, as files written elsewhere hold them.
  WriteSeed(folder, QStringLiteral("kinds.json"),
            R"({"Ver":"0.0.0.001","RowList":[{"AutoID":1.5e3,"IsDel":true,"Name":null,"Code":{"a":[1]},)"
            R"("Ver":-9223372036854775808,"OrderA":18446744073709551615,"GUIDA":"\u5de5\ud83d\ude00","isdel":2},{},)"
            R"({"DataName":[],"PrintName":1e308,"OrderIndex":0.1}]})");
}

}  // namespace fuzz
