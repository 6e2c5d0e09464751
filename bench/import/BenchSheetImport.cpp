// The spreadsheet row import of a 50,000-row bill workbook (.xls: three title rows, a header row
// "序号, 项目编码, 项目名称, 项目特征, 计量单位, 工程量, 综合单价, 合价"; 12-digit codes as text,
// Chinese texts of 10 to 60 characters, decimals) into MeterageA of a project from the template.
// Ours, as ImportExcel and the measurement bill import drive it without a window: the workbook
// read, the sheet staged and its key columns matched, the OK check and the fill of the result
// table, every result row appended with new keys to a dataset over MeterageA and applied in one
// project transaction. Yardstick in the same run: the workbook read, every cell's text read, and
// raw prepared INSERTs of the same rows in one transaction.
// Prints "ratio: sheet_import_50k_vs_read_and_insert <ours / yardstick>" and
// "ms: sheet_match_50k <ms>", the workbook model matching 50,000 staged rows against 50,000 bill
// items by code, name and unit.
#include "app/import/uExcelBook.h"
#include "app/import/uImportXLSModel.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "bench/common/FreshProject.h"
#include "bench/common/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/xls/Reader.h"
#include "platform/xls/Workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kRows = 50000;
constexpr int kTitleRows = 3;
QString gBook;

QString ChineseText(int seed, int length) {
  static const QString pool = QStringLiteral("土方开挖基础混凝土钢筋模板砌筑回填防水保温抹灰涂料门窗管道电缆桥架照明给排水通风空调消防");
  QString text;
  text.reserve(length);
  for (int i = 0; i < length; ++i) text += pool[(seed * 7 + i * 13) % pool.size()];
  return text;
}

QString Code(int row) { return QStringLiteral("0101%1").arg(row, 8, 10, QLatin1Char('0')); }
QString Name(int row) { return ChineseText(row, 10 + row % 51); }
QString Unit(int row) { return row % 3 == 0 ? QStringLiteral("m3") : row % 3 == 1 ? QStringLiteral("m2") : QStringLiteral("t"); }

void WriteWorkbook(const QString& path) {
  xls::Workbook book(path);
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Rename(QStringLiteral("分部分项工程量清单"));
  sheet.SetText(0, 0, QStringLiteral("分部分项工程和单价措施项目清单与计价表"));
  sheet.SetText(1, 0, QStringLiteral("工程名称：某住宅楼土建工程"));
  sheet.SetText(2, 0, QStringLiteral("标段：一标段"));
  const QStringList header = {"序号", "项目编码", "项目名称", "项目特征", "计量单位", "工程量", "综合单价", "合价"};
  for (int c = 0; c < header.size(); ++c) sheet.SetText(kTitleRows, c, header[c]);
  for (int r = 0; r < kRows; ++r) {
    const int row = kTitleRows + 1 + r;
    const double quantity = 10 + (r % 997) * 0.37;
    const double price = 50 + (r % 311) * 1.25;
    sheet.SetNumber(row, 0, r + 1);
    sheet.SetText(row, 1, Code(r));
    sheet.SetText(row, 2, Name(r));
    sheet.SetText(row, 3, ChineseText(r + 5, 10 + (r * 3) % 51));
    sheet.SetText(row, 4, Unit(r));
    sheet.SetNumber(row, 5, quantity);
    sheet.SetNumber(row, 6, price);
    sheet.SetNumber(row, 7, quantity * price);
  }
  book.Save();
}

void EmptyMeterageA() { dmData().ConJS.Execute(QStringLiteral("DELETE FROM MeterageA")); }

// The dataset the measurement window imports into, labelled as its grid shows the fields.
void OpenTarget(db::Query& target) {
  PrepareQuery(&target);
  target.SetSQL(QStringLiteral("SELECT * FROM MeterageA WHERE 1=2"));
  target.Open();
  const std::pair<const char*, const char*> labels[] = {{"Code", "项目编码"}, {"Name", "项目名称"}, {"XMTZ", "项目特征"},
                                                        {"Unit", "计量单位"}, {"GCL", "工程量"},   {"ZHDJ", "综合单价"},
                                                        {"ZHHJ", "合价"}};
  for (const auto& [field, label] : labels) target.FieldByName(QLatin1String(field)).SetDisplayLabel(QString::fromUtf8(label));
}

void SheetImport(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    EmptyMeterageA();
    state.ResumeTiming();
    db::Query target;
    OpenTarget(target);
    TImportXLSModel model;
    model.SetTargetFields(target, QStringLiteral("CODE;NAME;GCL"));
    model.FileName = gBook;
    model.LoadSheetNames(gBook);
    model.LoadSheet(0);
    for (const auto& [field, column] : {std::pair{"Unit", 5}, std::pair{"XMTZ", 4}, std::pair{"ZHDJ", 7}, std::pair{"ZHHJ", 8}}) {
      model.kmtField.Locate(QStringLiteral("Name"), QLatin1String(field));
      model.SetFieldColumn(QStringLiteral("第%1列").arg(column));
    }
    // The title and header rows are deleted as the user marks them.
    model.MarkRows({0, 1, 2, 3}, true);
    model.DeleteMarkedRows();
    QString error;
    if (!model.TextXlsGoal() || !model.SaveXlsToKmt(error)) state.SkipWithError("the check or the fill failed");
    model.ReplaceTargetRows(target, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("HT"));
    if (!RunInProjectTransaction(QStringLiteral("SheetImport"), [&] { target.ApplyUpdates(); }))
      state.SkipWithError("not written");
    benchmark::DoNotOptimize(target.RecordCount());
  }
}

void ReadAndInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    EmptyMeterageA();
    state.ResumeTiming();
    const xls::BookData book = xls::ReadWorkbook(gBook);
    const xls::SheetData& sheet = book.SheetAt(0);
    db::Connection& c = dmData().ConJS;
    c.StartTransaction();
    sqlite3_stmt* stmt = c.Prepare(QStringLiteral(
        "INSERT INTO MeterageA (GUIDA, GUIDB, GUIDC, HTGUID, Code, Name, XMTZ, Unit, GCL, ZHDJ, ZHHJ, IsDel) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,0)"));
    for (int r = kTitleRows + 1; r <= sheet.LastRow(); ++r) {
      QString cells[8];
      for (int col = 0; col < 8; ++col) cells[col] = sheet.Text(r, col);
      const QByteArray texts[] = {NewGUIDString().toUtf8(), "B", "C", "HT", cells[1].toUtf8(), cells[2].toUtf8(),
                                  cells[3].toUtf8(), cells[4].toUtf8()};
      for (int i = 0; i < 8; ++i) sqlite3_bind_text(stmt, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
      for (int i = 0; i < 3; ++i) sqlite3_bind_double(stmt, 9 + i, cells[5 + i].toDouble());
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    c.Commit();
  }
}

// 50,000 staged rows against 50,000 bill items, every item finding its row.
void SheetMatch(benchmark::State& state) {
  QStringList& stages = ImportStageList();
  stages = {QStringLiteral("SBL=工程量")};
  TUnitProject side(QStringLiteral("U1"), QStringLiteral("土建"), QStringLiteral("FBFX"));
  QString error;
  TExcel* excel = side.AddExcel(gBook, error);
  if (!excel) {
    state.SkipWithError("the workbook was not read");
    return;
  }
  TExcelBook& book = *side.CurBook();
  book.MatchRule = kRuleCodeNameUnit;
  book.TBMatch.First();
  for (const int column : {2, 3, 5}) {
    TExcelBook::ChooseColumn(book.TBMatch, column);
    book.TBMatch.Next();
  }
  book.TBImportJD.First();
  TExcelBook::ChooseColumn(book.TBImportJD, 6);
  for (auto _ : state) {
    state.PauseTiming();
    db::MemTable bills;
    for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Relation", "Child", "GUIDA"})
      bills.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    bills.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
    bills.AddFieldDef(QStringLiteral("JD_工程量"), db::FieldType::Text, 50);
    bills.CreateDataSet();
    // The items in the opposite order of the sheet, so no row is found where the last one was.
    for (int r = kRows - 1; r >= 0; --r) {
      bills.Append();
      bills.FieldByName(QStringLiteral("Key")).SetAsString(QString::number(r));
      bills.FieldByName(QStringLiteral("Foreignkey")).SetAsString(QStringLiteral("U1"));
      bills.FieldByName(QStringLiteral("Code")).SetAsString(Code(r));
      bills.FieldByName(QStringLiteral("Name")).SetAsString(Name(r));
      bills.FieldByName(QStringLiteral("Unit")).SetAsString(Unit(r));
      bills.FieldByName(QStringLiteral("ProID")).SetAsInteger(1);
      bills.Post();
    }
    state.ResumeTiming();
    book.MatchBills(bills);
    if (book.MatchCount != kRows) state.SkipWithError("not every item matched");
  }
  stages.clear();
}

BENCHMARK(SheetImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAndInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SheetMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.filePath(QStringLiteral("work"));
  QDir().mkpath(ProjectWorkDir);
  SetMessageBoxHook([](const QString&, int) { return 1; });
  gBook = dir.filePath(QStringLiteral("清单.xls"));
  WriteWorkbook(gBook);
  if (!FreshProject()) {
    std::fprintf(stderr, "bench_sheetimport: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("sheet_import_50k_vs_read_and_insert", "SheetImport/iterations:3", "ReadAndInsert/iterations:3");
  const auto match = reporter.times.find("SheetMatch/iterations:3");
  if (match != reporter.times.end()) std::printf("ms: sheet_match_50k %.1f\n", match->second);
  return BenchExitCode();
}
