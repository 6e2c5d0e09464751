// The visa ledger exchange files over a ledger of 200 visas of 5 fee rows each: the first fee row of
// every visa priced from a contract bill of 2 unit projects (300 items with 3 detail lines, 40
// measures, 50 resources, 30 fee rows), the second of 100 visas also by quantities (20 rows with
// their detail trees), one annex file per fee row.
// - ExportLedgers of all visas (submitted file) against raw SQLite reads of the same rows written as
//   the same elements with pugixml and packed with libzip: "ratio: visa_export_vs_raw".
// - ImportLedgers of that file into a copy of the project (auto-match, every record paired) against
//   raw prepared statements doing the same writes in one transaction: "ratio: visa_import_vs_raw".
#include "../common/RatioReporter.h"
#include "app/contract/uExchangeStatements.h"
#include "app/contract/uTempWorkFolder.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uVisaLedgerExport.h"
#include "app/contract/uVisaLedgerImport.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/zip/Pack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <sstream>

using namespace visaexchange;

namespace {

constexpr int kVisas = 200;
constexpr int kFees = 5;
constexpr int kQuantityVisas = 100;

db::Connection& Db() { return dmData().ConJS; }

// A prepared insert of one table, fed positional values.
class Inserter {
 public:
  Inserter(const QString& table, const QStringList& columns) : columns_(columns), inserter_(Db(), table) {}
  void operator()(const QVariantList& values) { inserter_.Insert(columns_, values); }

 private:
  QStringList columns_;
  TRowInserter inserter_;
};

// The project of the benchmark: its folder, database and annex folder.
struct Project {
  QTemporaryDir dir;
  QString annexRoot;
  Project() {
    AppDir = dir.path() + QStringLiteral("/app/");
    QDir().mkpath(AppDir);
    QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so"));
    ProjectWorkDir = dir.path() + QStringLiteral("/work");
    QDir().mkpath(ProjectWorkDir);
    annexRoot = dir.path() + QStringLiteral("/annex");
    ProjectAnnexDir = annexRoot + QLatin1Char('/');
    if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
      std::fprintf(stderr, "bench_visa: no template database in %s\n", QV_STAGE_DIR);
      std::exit(1);
    }
    Fill();
    DisconnectProjectDB();
  }

  void Fill() {
    Db().StartTransaction();
    const QString category =
        Db().ScalarValue(QStringLiteral("Select GUIDA From ContractFYTaiCustom Where Name = '签证' Limit 1")).toString();
    Inserter ledger(QStringLiteral("ContractHT"), {"GUIDA", "Parent", "DataID", "Level", "TaiType", "Code", "Name", "FYTaiTypeGUID",
                                                   "ProLabel", "TaiTypeLabel", "IsDel"});
    Inserter visas(QStringLiteral("ContractQZA"), {"GUIDA", "Code", "Name", "JYNR", "GCName", "ZY", "Remarks", "IsDel"});
    Inserter fees(QStringLiteral("ContractQZB"),
                  {"GUIDA", "GUIDB", "AutoID", "FYName", "SSMoney", "SDMoney", "SSZJMethod", "SSZJFS", "Remark", "IsDel"});
    Inserter annexes(QStringLiteral("ContractFjList"), {"GUIDA", "GUIDC", "GUIDD", "FYID", "Method", "FjName", "FjNewName",
                                                        "Address", "Source", "FJType", "FJSize", "FjDate", "IsDel"});
    const QString s = QStringLiteral("0000000000000001"), ht = s + QStringLiteral("00000001");
    ledger({"S", "00000000", s, 1, 4, "", "一标段", "", "", "", 0});
    ledger({"HT", s, ht, 2, 1, "HT-1", "合同一", "", "", "", 0});
    const QString annexFolder = annexRoot + QStringLiteral("/台账管理/系统文件夹");
    QDir().mkpath(annexFolder);
    const QByteArray annexBytes(1024, 'a');
    int feeId = 0;
    for (int v = 0; v < kVisas; ++v) {
      const QString visa = QStringLiteral("V%1").arg(v);
      ledger({visa, ht, ht + QStringLiteral("%1").arg(v + 1, 8, 10, QLatin1Char('0')), 3, 2, QStringLiteral("QZ-%1").arg(v),
              QStringLiteral("签证%1").arg(v), category, "费用类别台账", "费用类", 0});
      visas({visa, QStringLiteral("QZ-%1").arg(v), QStringLiteral("签证%1").arg(v), "现场签证详细内容", "工程", "摘要", "备注", 0});
      for (int f = 0; f < kFees; ++f) {
        const QString fee = visa + QStringLiteral("-F%1").arg(f);
        const int method = f == 0 ? 2 : (f == 1 && v < kQuantityVisas ? 4 : 1);
        fees({fee, visa, ++feeId, QStringLiteral("费用%1").arg(f), 1000.5 + f, 950.25 + f, method, "方式", "备", 0});
        const QString stored = fee + QStringLiteral(".xls");
        annexes({fee + "-A", fee, visa, feeId, 1, stored, stored, "台账管理\\系统文件夹\\", 4, 1, "1K", "2026-01-01 00:00:00", 0});
        QFile file(annexFolder + QLatin1Char('/') + stored);
        file.open(QIODevice::WriteOnly);
        file.write(annexBytes);
      }
      BillPricing(visa + QStringLiteral("-F0"));
      if (v < kQuantityVisas) QuantityPricing(visa + QStringLiteral("-F1"));
    }
    Db().Commit();
  }

  // One pricing from a contract bill: 2 unit projects.
  static void BillPricing(const QString& fee) {
    static const QStringList common{"GUIDA", "GUIDB", "GUIDC", "GUIDE", "Method", "AutoID", "IsDel"};
    Inserter tree(QStringLiteral("QZZJ_EditHTQD_Tree"), QStringList(common) << "PID" << "CJZLevel" << "Name" << "HTCode" << "IsSel");
    Inserter items(QStringLiteral("QZZJ_EditHTQD_FBFX"), QStringList(common) << "PID" << "ProID" << "QDID" << "Code" << "Name"
                                                                            << "Unit" << "YSGCL" << "Price" << "Money" << "DERGF"
                                                                            << "IsSel" << "SSGCL" << "SSMoney");
    Inserter lines(QStringLiteral("QZZJ_EditHTQD_FBFXMX"), QStringList(common) << "PID" << "ProID" << "QDID" << "Code" << "Name"
                                                                               << "Unit" << "GCL" << "ZHDJ" << "ZHHJ" << "RGDJ"
                                                                               << "SSGCL" << "SSZHHJ" << "SSRGHJ");
    Inserter measures(QStringLiteral("QZZJ_EditHTQD_CSXM"), QStringList(common) << "PID" << "ProID" << "CSType" << "QDID"
                                                                                << "Code" << "Name" << "Price" << "FYLB"
                                                                                << "IsSel" << "SSMoney");
    Inserter resources(QStringLiteral("QZZJ_EditHTQD_GLJ"), QStringList(common) << "Code" << "Name" << "Unit" << "HTSL" << "JJ"
                                                                                << "TJ" << "IsSel" << "SSSL" << "SSHJ");
    Inserter feeRows(QStringLiteral("QZZJ_EditHTQD_FYHZ"), QStringList(common) << "Code" << "Name" << "JSGS" << "FL" << "FYLB"
                                                                               << "Money" << "SSMoney");
    tree({fee + "-T0", "", fee, "", 1, 1, 0, 0, 1, "项目", "HT", 1});
    for (int u = 1; u <= 2; ++u) {
      const QString unit = fee + QStringLiteral("-U%1").arg(u);
      tree({unit, fee + "-T0", fee, "", 1, 1 + u, 0, 1, 3, QStringLiteral("单位%1").arg(u), "HT", 1});
      int autoId = 0;
      for (int i = 0; i < 150; ++i) {
        const QString item = unit + QStringLiteral("-I%1").arg(i);
        items({item, "", fee, unit, 1, ++autoId, 0, 1, i, QStringLiteral("0101%1").arg(i), "清单项目", "m3", 12.5, 50.25,
               628.13, 10.5, 1, 4, 201});
        for (int l = 0; l < 3; ++l)
          lines({item + QStringLiteral("-L%1").arg(l), "", fee, unit, 1, ++autoId, autoId, 3, i, QStringLiteral("R%1").arg(l),
                 "人工", "工日", 3.5, 10, 35, 10, 6, 60, 60});
      }
      for (int m = 0; m < 20; ++m)
        measures({unit + QStringLiteral("-M%1").arg(m), "", fee, unit, 1, ++autoId, 0, 1, m < 10 ? 1 : 2, m, QStringLiteral("0117%1").arg(m),
                  "措施", 100, m == 0 ? "200201" : "2002", 1, 83.33});
      for (int r = 0; r < 25; ++r)
        resources({unit + QStringLiteral("-G%1").arg(r), "", fee, unit, 1, r, 0, QStringLiteral("R%1").arg(r), "材料", "t", 8, 100,
                   120, 1, 6, 720});
      for (int c = 0; c < 15; ++c)
        feeRows({unit + QStringLiteral("-Y%1").arg(c), "", fee, unit, 1, c, 0, QStringLiteral("C%1").arg(c), "费用", "A+B", 5,
                 c == 14 ? "1001" : "1002", 200, 210});
    }
  }

  // One pricing by quantities: 20 rows, each with its composition, safety-fee and fee trees.
  static void QuantityPricing(const QString& fee) {
    Inserter list(QStringLiteral("QZZJ_SWL_List"), {"GUIDA", "GUIDB", "Method", "AutoID", "Code", "Name", "GCL", "Unit", "Price",
                                                   "RGF", "CLF", "HJ", "FYHJ", "IsDel"});
    Inserter composition(QStringLiteral("QZZJ_SWL_FYMX"), {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "Method", "Code", "Name", "Money",
                                                           "Field", "IsDel"});
    Inserter safety(QStringLiteral("QZZJ_SWL_AQWMSGF"), {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "Method", "Code", "Name", "GCL", "ZHHJ",
                                                         "AQWMSGF_Reckon", "IsDel"});
    Inserter fees(QStringLiteral("QZZJ_SWL_GFSJ"), {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "Method", "Code", "Name", "GS", "FL",
                                                    "Money", "IsDel"});
    for (int r = 0; r < 20; ++r) {
      const QString row = fee + QStringLiteral("-Q%1").arg(r);
      list({row, fee, 1, r, QString::number(r), "砌墙", 3, "m3", 160, 100, 60, 480, 515, 0});
      for (int c = 0; c < 5; ++c)
        composition({row + QStringLiteral("-C%1").arg(c), "", row, fee, 1, QString::number(c), "人工费", 100, "人工费", 0});
      for (int c = 0; c < 5; ++c) safety({row + QStringLiteral("-S%1").arg(c), "", row, fee, 1, QString::number(c), "安全", "", 2, 0, 0});
      for (int c = 0; c < 10; ++c)
        fees({row + QStringLiteral("-G%1").arg(c), "", row, fee, 1, QString::number(c), "规费", "定额人工费合价*费率", 3, 1.2, 0});
    }
  }
};

Project& Source() {
  static Project project;
  return project;
}

QString Folder() { return Source().dir.path(); }

void Connect(const QString& database) {
  DisconnectProjectDB();
  ProjectWorkDir = QFileInfo(database).absolutePath();
  if (!ConnectProjectDB()) {
    std::fprintf(stderr, "bench_visa: cannot open %s\n", qPrintable(database));
    std::exit(1);
  }
}

QString SourceDatabase() { return Folder() + QStringLiteral("/work/Contact.db"); }

QList<TExportRecord> AllRecords() {
  QList<TExportRecord> records;
  for (int v = 0; v < kVisas; ++v) records.append({QStringLiteral("V%1").arg(v), QString()});
  return records;
}

// The yardstick of the export: the same rows read raw, the same elements, the same archive.
void RawExport(const QString& target) {
  sqlite3* handle = Db().Handle();
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(kRoot);
  root.append_attribute("DataType") = "JSTZS";
  auto write = [&](const QString& sql, const QStringList& keys, pugi::xml_node parent, const char* element, bool noOtherSide) {
    TRowReader rows(Db(), sql, keys);
    std::vector<int> kept;
    std::vector<QByteArray> names;
    bool first = true;
    QStringList written;
    while (rows.Next()) {
      if (first) {
        for (int c = 0; c < rows.Columns(); ++c)
          if (!IsExcludedColumn(rows.Name(c)) && (!noOtherSide || !IsOtherSidePricingColumn(rows.Name(c), 1))) {
            kept.push_back(c);
            names.push_back(rows.Name(c).toUtf8());
          }
        first = false;
      }
      pugi::xml_node node = parent.append_child(element);
      for (size_t i = 0; i < kept.size(); ++i)
        node.append_attribute(names[i].constData()).set_value(rows.Text(kept[i]).toUtf8().constData());
    }
  };
  (void)handle;
  QStringList visas, fees;
  for (int v = 0; v < kVisas; ++v) {
    visas << QStringLiteral("V%1").arg(v);
    for (int f = 0; f < kFees; ++f) fees << QStringLiteral("V%1-F%2").arg(v).arg(f);
  }
  write(QStringLiteral("Select * From ContractQZA Where GUIDA In (%KEYS%)"), visas, root, kRecord, false);
  write(QStringLiteral("Select * From ContractQZB Where GUIDB In (%KEYS%)"), visas, root, kFee, false);
  pugi::xml_node pricing = root.append_child(kPricing);
  pugi::xml_node bill = pricing.append_child(kBillGroup);
  pugi::xml_node quantities = pricing.append_child(kQuantityGroup);
  for (const TPricingTable& t : kPricingTables)
    write(QStringLiteral("Select * From %1 Where IsDel >= 0 And %2 In (%KEYS%)").arg(QLatin1String(t.table), QLatin1String(t.feeKey)),
          fees, (t.bill ? bill : quantities).append_child(t.element), kRow, t.bill);
  pugi::xml_node annexes = root.append_child(kAnnexes);
  write(QStringLiteral("Select * From ContractFjList Where GUIDC In (%KEYS%)"), fees, annexes, kRow, false);
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  QList<zip::PackEntry> entries{zip::PackEntry{"Project", zip::EntryKind::File, {}, QByteArray::fromStdString(text.str())}};
  const QString folder = Source().annexRoot + QStringLiteral("/台账管理/系统文件夹/");
  for (const QString& fee : fees) {
    const QString stored = fee + QStringLiteral(".xls");
    entries.append(zip::PackEntry{stored, zip::EntryKind::File, folder + stored, {}});
  }
  zip::Pack(target, entries);
}

void BM_ExportLedgers(benchmark::State& state) {
  Connect(SourceDatabase());
  const QString target = Folder() + QStringLiteral("/out/ours.JSTZS");
  QDir().mkpath(Folder() + QStringLiteral("/out"));
  TExportHeader header{"一标段", "S", true, "合同一", "HT", true};
  for (auto _ : state)
    if (!ExportLedgers(target, 1, header, AllRecords())) state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportLedgers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportRaw(benchmark::State& state) {
  Connect(SourceDatabase());
  const QString target = Folder() + QStringLiteral("/out/raw.JSTZS");
  QDir().mkpath(Folder() + QStringLiteral("/out"));
  for (auto _ : state) RawExport(target);
}
BENCHMARK(BM_ExportRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file to import, loaded once, and a fresh copy of the project for every run.
struct ImportFixture {
  TTempWorkFolder folder{QStringLiteral("bench")};
  pugi::xml_document document;
  ImportFixture() {
    const QString file = Folder() + QStringLiteral("/out/import.JSTZS");
    QDir().mkpath(Folder() + QStringLiteral("/out"));
    Connect(SourceDatabase());
    TExportHeader header;
    ExportLedgers(file, 1, header, AllRecords());
    if (LoadFile(file, 1, folder, document) != TLoadResult::Loaded) {
      std::fprintf(stderr, "bench_visa: the exported file does not load\n");
      std::exit(1);
    }
  }
  void FreshCopy() {
    DisconnectProjectDB();
    const QString copy = Folder() + QStringLiteral("/copy/Contact.db");
    QDir().mkpath(Folder() + QStringLiteral("/copy"));
    QFile::remove(copy);
    QFile::copy(SourceDatabase(), copy);
    Connect(copy);
  }
  TImportInput Input() {
    TImportInput input;
    input.root = document.document_element();
    input.kind = 1;
    input.unpackFolder = folder.Path();
    input.annexSubFolder = QStringLiteral("台账管理");
    for (int v = 0; v < kVisas; ++v) {
      TContractInfo local;
      local.GUIDA = QStringLiteral("V%1").arg(v);
      local.Code = QStringLiteral("QZ-%1").arg(v);
      local.Name = QStringLiteral("签证%1").arg(v);
      input.candidates << local;
    }
    for (const TFileRecord& record : FileRecords(input.root)) input.rows << TImportRow{record, {}, {}};
    AutoMatchLedgers(input.rows, input.candidates);
    return input;
  }
};

ImportFixture& Import() {
  static ImportFixture fixture;
  return fixture;
}

void BM_ImportLedgers(benchmark::State& state) {
  ImportFixture& fixture = Import();
  const TImportInput input = fixture.Input();
  for (auto _ : state) {
    state.PauseTiming();
    fixture.FreshCopy();
    TImportTarget target;
    target.DataID = QStringLiteral("0000000000000001");
    TImportResult result;
    state.ResumeTiming();
    if (!ImportLedgers(input, target, result)) state.SkipWithError("the import failed");
  }
}
BENCHMARK(BM_ImportLedgers)->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardstick of the import: the same writes as plain prepared statements in one transaction.
void RawImport(const pugi::xml_node& root, const QString& unpacked) {
  db::Connection& db = Db();
  db.StartTransaction();
  QHash<QString, QString> feeOfFile;  // file fee -> local fee
  for (const pugi::xml_node& fee : root.children(kFee)) {
    const QString record = AttributeText(fee, "GUIDB");
    const QString local = db.ScalarValue(QStringLiteral("Select GUIDA From ContractQZB Where IsDel = 0 And GUIDB = :r And FYName = :n"),
                                         {{"r", record}, {"n", AttributeText(fee, "FYName")}})
                              .toString();
    db.Execute(QStringLiteral("Update ContractQZB Set SSMoney = :m, IsImportSS = :i, SSZJFS = :f, SSZJMethod = :z, FjID = :j, "
                              "Remark = :r Where GUIDA = :g"),
               {{"m", AttributeText(fee, "SSMoney")}, {"i", AttributeText(fee, "IsImportSS")}, {"f", AttributeText(fee, "SSZJFS")},
                {"z", AttributeText(fee, "SSZJMethod")}, {"j", AttributeText(fee, "FjID")}, {"r", AttributeText(fee, "Remark")},
                {"g", local}});
    feeOfFile.insert(AttributeText(fee, "GUIDA"), local);
  }
  const QStringList locals = feeOfFile.values();
  const pugi::xml_node pricing = root.child(kPricing);
  for (const TPricingTable& t : kPricingTables) {
    for (int from = 0; from < locals.size(); from += 900) {
      QStringList marks;
      db::Params params;
      for (int i = from; i < qMin(from + 900, int(locals.size())); ++i) {
        marks << QStringLiteral(":k%1").arg(i);
        params.push_back({QStringLiteral("k%1").arg(i), locals[i]});
      }
      db.Execute(QStringLiteral("Delete From %1 Where Method = 1 And %2 In (%3)").arg(QLatin1String(t.table), QLatin1String(t.feeKey),
                                                                                       marks.join(u',')),
                 params);
    }
    const pugi::xml_node table = pricing.child(t.bill ? kBillGroup : kQuantityGroup).child(t.element);
    TRowInserter insert(db, QLatin1String(t.table));
    for (const pugi::xml_node& row : table.children(kRow)) {
      if (AttributeText(row, "Method") != QLatin1String("1")) continue;
      QStringList columns;
      QVariantList values;
      for (const pugi::xml_attribute& a : row.attributes()) {
        columns << QString::fromUtf8(a.name());
        values << QString::fromUtf8(a.value());
      }
      const int key = columns.indexOf(QLatin1String(t.feeKey));
      if (key >= 0) values[key] = feeOfFile.value(values[key].toString());
      insert.Insert(columns, values);
    }
  }
  TRowInserter annexes(db, QStringLiteral("ContractFjList"));
  const QString folder = Source().annexRoot + QStringLiteral("/台账管理/系统文件夹/");
  for (const pugi::xml_node& annex : root.child(kAnnexes).children(kRow)) {
    const QString local = feeOfFile.value(AttributeText(annex, "GUIDC"));
    db.Execute(QStringLiteral("Update ContractFjList Set IsDel = -1 Where GUIDC = :f And Method = 1"), {{"f", local}});
    const QString stored = AttributeText(annex, "FjNewName");
    QFile::copy(folder + stored, folder + QStringLiteral("(backup)") + stored);
    annexes.Insert({"GUIDA", "GUIDC", "GUIDD", "FjName", "FjNewName", "Address", "Source", "Method", "IsDel"},
                   {stored, local, AttributeText(annex, "GUIDD"), stored, QStringLiteral("(2)") + stored, "台账管理\\系统文件夹\\", 4, 1,
                    0});
    QFile::copy(unpacked + stored, folder + QStringLiteral("(2)") + stored);
  }
  db.Commit();
}

void BM_ImportRaw(benchmark::State& state) {
  ImportFixture& fixture = Import();
  for (auto _ : state) {
    state.PauseTiming();
    fixture.FreshCopy();
    const QString folder = Source().annexRoot + QStringLiteral("/台账管理/系统文件夹/");
    for (const QString& name : QDir(folder).entryList({QStringLiteral("(2)*"), QStringLiteral("(backup)*")}, QDir::Files))
      QFile::remove(folder + name);
    state.ResumeTiming();
    RawImport(fixture.document.document_element(), fixture.folder.Path());
  }
}
BENCHMARK(BM_ImportRaw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetMessageBoxHook([](const QString&, int) { return 1; });
  SetCopyOrReplaceHook([](const QString&, int) { return 0; });
  Source();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("visa_export_vs_raw", "BM_ExportLedgers/iterations:1", "BM_ExportRaw/iterations:1");
  reporter.PrintRatio("visa_import_vs_raw", "BM_ImportLedgers/iterations:1", "BM_ImportRaw/iterations:1");
  DisconnectProjectDB();
  return BenchExitCode();
}
