// A damaged project database (a file copied from elsewhere, cut short, or written over) opened
// through the project connection, running what opening a project runs: the connection, the
// transaction checks, the data-version row, the system switches and the upgrade scripts with the
// reads they make of the schema. Each step refuses what it cannot take with an exception, and no
// step may leave a transaction open.
#include <QFile>
#include <functional>
#include <stdexcept>

#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uUpgradeScript.h"
#include "platform/db/Query.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

// Scripts of the kinds an installation brings: a column added (to the partitions of the progress
// bill as well), a type changed by rebuilding the table, a column dropped, and data rows.
const QByteArray kSchemaScript =
    "--2019-03-01 10:00:00.000;\n"
    "ALTER TABLE ProInfo ADD COLUMN Remark VARCHAR(200);\n"
    "ALTER TABLE ProgreHTNFBFX ADD COLUMN QtyMark INTEGER DEFAULT 0;\n"
    "--2019-06-01;\n"
    "ALTER TABLE ProInfo ALTER COLUMN Name VARCHAR(400);\n"
    "--2020-01-01 08:00;\n"
    "ALTER TABLE ProInfo DROP COLUMN PrintName;\n";
const QByteArray kDataScript =
    "--2019-03-01;\n"
    "IF NOT EXISTS(Select 1 From SetSysConfig Where GUIDA = 'IsShowAll') BEGIN "
    "Insert Into SetSysConfig(GUIDA, FormName, Mod, SetValue) Values('IsShowAll', 'TfmContract', '', '1') END "
    "ELSE BEGIN Update SetSysConfig Set SetValue = '0' Where GUIDA = 'IsShowAll' END;\n";

void Attempt(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// What opening a project runs once the file is in the project folder.
void OpenProject(const QString& schemaScript, const QString& dataScript) {
  if (CheckTransactionMarkerFile() || !ConnectProjectDB()) return;
  // The scratch database needs no flush to the disk.
  Attempt([] { ExecProjectScript(QStringLiteral("PRAGMA synchronous = OFF")); });
  if (CheckActiveTransaction()) return;
  Attempt([] { ReadDBVersionRow(); });
  Attempt([] {
    if (OpenSystemConfigQuery()) IsSysConfigOn(QStringLiteral("IsShowAll"), QStringLiteral("TfmContract"));
  });
  Attempt([&] { RunUpgradeScript(schemaScript, 1); });
  Attempt([&] { RunInsertUpgradeScript(dataScript, 2); });
}

}  // namespace

int FuzzProjectDb(const uint8_t* data, size_t size) {
  static const QString schemaScript = WriteScratchFile(QStringLiteral("schema.sql"), kSchemaScript);
  static const QString dataScript = WriteScratchFile(QStringLiteral("data.sql"), kDataScript);
  const QString folder = UseProjectFolder(QStringLiteral("damaged"));
  DisconnectProjectDB();
  QFile::remove(folder + QStringLiteral("/Contact.db-journal"));
  WriteScratchFile(QStringLiteral("damaged/Contact.db"), data, size);
  OpenProject(schemaScript, dataScript);
  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "opening a project leaves no transaction open");
  DisconnectProjectDB();
  TrimLog();
  return 0;
}

void SeedProjectDb(const QString& folder) {
  // The template's own tables that opening a project reads, in small pages, so that the
  // fuzzer's changes fall on what is read.
  const QStringList kept = {QStringLiteral("DataVer"),      QStringLiteral("SetSysConfig"), QStringLiteral("UpgradeList"),
                            QStringLiteral("ProInfo"),      QStringLiteral("PartTableList"), QStringLiteral("ProgreHTNFBFX"),
                            QStringLiteral("sqlite_sequence")};
  auto make = [&](const QString& name, const std::function<void()>& fill) {
    UseProjectFolder(QStringLiteral("seed-") + name);
    CreateProjectFromTemplate();
    db::Connection& db = dmData().ConJS;
    QStringList drops;
    db::Query objects(&db);
    objects.SetSQL(QStringLiteral("Select type, name, tbl_name From sqlite_master Where name Not Like 'sqlite_%'"));
    objects.Open();
    for (objects.First(); !objects.Eof(); objects.Next()) {
      const QString type = objects.Fields(0).AsString();
      if (kept.contains(objects.Fields(2).AsString(), Qt::CaseInsensitive)) continue;
      if (type == QLatin1String("table") || type == QLatin1String("view"))
        drops << QStringLiteral("DROP %1 IF EXISTS %2;").arg(type.toUpper(), db::QuoteIdentifier(objects.Fields(1).AsString()));
    }
    objects.Close();
    ExecProjectScript(drops.join(QLatin1Char('\n')));
    fill();
    ExecProjectScript(QStringLiteral("PRAGMA page_size = 512; VACUUM;"));
    DisconnectProjectDB();
    QFile file(ProjectDBFileName());
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the seed project " + name.toStdString());
    WriteSeed(folder, name + QStringLiteral(".db"), file.readAll());
  };
  const QString schemaScript = ScratchFolder() + QStringLiteral("/seed-schema.sql");
  const QString dataScript = ScratchFolder() + QStringLiteral("/seed-data.sql");
  WriteSeed(ScratchFolder(), QStringLiteral("seed-schema.sql"), kSchemaScript);
  WriteSeed(ScratchFolder(), QStringLiteral("seed-data.sql"), kDataScript);
  auto rows = [] {
    InsertDBVersionRow();
    if (!OpenSystemConfigQuery() || WriteSysConfig(QStringLiteral("IsShowAll"), QStringLiteral("TfmContract"), QStringLiteral("1")) != 0)
      throw std::runtime_error("cannot write a switch");
    ExecProjectScript(QStringLiteral(
        "Insert Into ProInfo (AutoID, GUIDA, Code, Name, PrintName) Values (1, '{A}', '01', '工程名称', 'x');"
        "Create Table ProgreHTNFBFX7 As Select * From ProgreHTNFBFX Where 0;"
        "Insert Into PartTableList (Code, Name) Values ('ProgreHTNFBFX', 'ProgreHTNFBFX7');"
        "Insert Into UpgradeList (DBVer, DBUpDate, OrderA) Values ('2019-01-01', '2019-01-01 00:00:00.000', 1);"));
  };
  make(QStringLiteral("new"), [] {});
  make(QStringLiteral("rows"), rows);
  make(QStringLiteral("upgraded"), [&] {
    rows();
    RunUpgradeScript(schemaScript, 1);
    RunInsertUpgradeScript(dataScript, 2);
  });
}

}  // namespace fuzz
