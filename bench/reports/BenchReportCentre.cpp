// The report centre, offscreen, in a project made from the template database:
// - the organisation of the installed contract ledger (12 columns) over 20,000 ContractHT rows into
//   the report sheet, against a straight SQLite loop that reads the same rows and formats their
//   texts and figures the same way;
// - the report benchmarks' template with "000" expressions built to its end (30,000 rows, 1,000
//   pages) from the report sheet through the report centre's callbacks, against the same build
//   with callbacks that only copy the sheet's texts.
// Each time is the median of a few runs. Prints "ratio:" and "ms:" lines.
#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportRun.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "bench/common/Median.h"
#include "bench/report/BenchTemplate.h"
#include "bench/sheetpress/CairoTable.h"
#include "report/engine/ReportControl.h"
#include "report/formula/CellExpression.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>

namespace {

// Four timings are compared in two pairs, all on one temporary project. main fills the ledger
// table, then alternates OrganiseMs with SqliteMs, which reads the same rows from the project's
// database file. It then refills the centre's sheet with five-column rows and alternates two
// BuildMs runs over one template file, one per BeforePrint callback. The sheet is shared, so the
// organisation runs must end before the build rows go in. The callbacks are plain functions that
// keep their row position outside themselves, and BuildMs sets it back before each build.
constexpr int kLedgerRows = 20000;
constexpr int kPages = 1000;
// How many measured runs each loop in main makes. The discarded first run before each loop is not
// counted here.
const int kRuns = qEnvironmentVariableIsSet("BENCH_REPORT_RUNS") ? qEnvironmentVariableIntValue("BENCH_REPORT_RUNS") : 3;

// Writes the rows that both OrganiseMs and SqliteMs read, so it must run before either. One
// transaction holds all 20,000 inserts; otherwise SQLite would commit each one by itself.
void AddLedgers(db::Connection& db) {
  db.StartTransaction();
  // DataID is padded to eight digits so that text order is number order: i = 9 gives 00000010,
  // which sorts after 00000009. HTWMoney is 0 for i = 0, 7, 14 and so on, and 12.5 otherwise, so
  // the figure column holds both blank and filled cells.
  for (int i = 0; i < kLedgerRows; ++i) {
    const benchtable::RowText row = benchtable::RowAt(i);
    db.Execute(QStringLiteral("Insert Into ContractHT (GUIDA, DataID, Parent, Level, OrderA, Code, Name, TaiType, "
                              "TaiTypeLabel, HTMoney, HTNMoney, HTWMoney, TaiMoney, SPStateLabel, BSStateLabel, IsHTQD, "
                              "Remark, IsDel) Values (:g, :d, '00000000', 1, :o, :c, :n, 1, '合同类', :m, :mn, :mw, 0, "
                              "'已通过', '已报送', '是', :r, 0)"),
               {{QStringLiteral("g"), QStringLiteral("g%1").arg(i)},
                {QStringLiteral("d"), QStringLiteral("%1").arg(i + 1, 8, 10, QChar(u'0'))},
                {QStringLiteral("o"), i + 1},
                {QStringLiteral("c"), QStringLiteral("HT-%1").arg(i + 1, 5, 10, QChar(u'0'))},
                {QStringLiteral("n"), row.cells[1]},
                {QStringLiteral("m"), row.cells[4].toDouble()},
                {QStringLiteral("mn"), row.cells[3].toDouble()},
                {QStringLiteral("mw"), i % 7 == 0 ? 0.0 : 12.5},
                {QStringLiteral("r"), row.cells[2]}});
  }
  db.Commit();
}

// Organises the ledger into the centre's sheet and returns the milliseconds. The entry and its
// pooled statement are set up before the timer starts, so only Organize and the row check are
// timed. The expected count is 20,001: the ledger rows and one header row. A mismatch prints a
// warning but still returns a time, so a figure printed after a warning must not be used.
double OrganiseMs(TReportCentre& centre) {
  TReportInfo entry;
  entry.ReportName = QStringLiteral("合同台账");
  entry.ReportIniKeyNode = QStringLiteral("综合_合同台账");
  entry.ReportTable = QStringLiteral("ContractHT");
  entry.Level = 14;
  PoolStatement(entry, 3, false);
  QElapsedTimer timer;
  timer.start();
  if (!entry.Organize(false) || centre.Sheet.RowCount() != kLedgerRows + 1) std::printf("warning: organisation failed\n");
  return double(timer.nsecsElapsed()) / 1e6;
}

// The same rows and texts straight from SQLite: figures rounded to eight places, zeros blank.
double SqliteMs(const QString& path, std::vector<QString>& sink) {
  // The timer starts before the database is opened, so opening, preparing and closing are part of
  // the time.
  QElapsedTimer timer;
  timer.start();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "Select OrderA, Code, Name, TaiTypeLabel, HTMoney, HTNMoney, HTWMoney, TaiMoney, SPStateLabel, "
                     "BSStateLabel, IsHTQD, Remark From ContractHT Where IsDel>=0 Order By DataID,Parent",
                     -1, &stmt, nullptr);
  // Clearing a vector keeps its capacity, so the reserve allocates only on the first run that uses
  // this sink.
  sink.clear();
  sink.reserve(size_t(kLedgerRows) * 12);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < 12; ++c) {
      // The type is asked for before any value is read, because SQLite leaves it undefined once a
      // read has converted the column.
      const int type = sqlite3_column_type(stmt, c);
      // Integers take the same path as floats: OrderA 1 becomes "1", and a TaiMoney of 0 becomes
      // an empty text. A NULL would go to the other branch, where the null pointer gives an empty
      // string.
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        QString text;
        RoundTextTo8Places(text, sqlite3_column_double(stmt, c));
        sink.push_back(text == u"0" ? QString() : text);
      } else {
        sink.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))).trimmed());
      }
    }
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalised statement.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return double(timer.nsecsElapsed()) / 1e6;
}

// The bench template with each detail cell a "000" reference to its sheet column.
QString ExpressionTemplate(const QString& path) {
  // MakeTemplate writes the common template to the path; the steps below load it, change the
  // detail cells and save over the same file.
  benchreport::MakeTemplate(path);
  TReportControl control;
  control.LoadFromFileXE(path, 1, 0);
  for (TReportLine* line : control.FLineList) {
    // Only the detail line gets references; the page head, column head and foot keep their own
    // contents.
    if (line->FLineStyle != lsDetail) continue;
    // The reference's number is 000001 followed by the column in three digits, so the cell at c =
    // 2 refers to 000001002.
    for (int c = 0; c < line->FCells.size(); ++c)
      line->FCells[c]->FCellValue = QStringLiteral("列") + report::kShownTextEnd + report::kKindReference +
                                    report::kKindEnd +
                                    report::MakeVariableReference(QStringLiteral("列"), QStringLiteral("000001%1").arg(c, 3, 10, QChar(u'0')));
  }
  control.SaveToFile(path, false);
  return path;
}

// What the plain build's callbacks do: the sheet's texts of the row, nothing else.
int plainRow = 0;
// Appends one sheet row per detail call, in line and cell order, without evaluating the cells'
// expressions. Other line styles return early and must not move plainRow, or sheet rows would be
// skipped. The first call also sets ppTotal and ppEmptyLine. The last row sets ppFinish: with
// 30,001 rows in the sheet that is plainRow 30,000.
void PlainBeforePrint(TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>& lines,
                      QList<TCombineRequest>&, QList<TCellFormat>&) {
  if (style != lsDetail) return;
  const TReportSheet& sheet = ReportCentre()->Sheet;
  for (const TReportLine* line : lines)
    for (int c = 0; c < line->FCells.size(); ++c) values.append(sheet.Cell(c, plainRow));
  if (plainRow == 0) parameter |= ppTotal | ppEmptyLine;
  if (plainRow >= sheet.RowCount() - 1) parameter |= ppFinish;
  ++plainRow;
}

// Builds the whole report once and returns the milliseconds. Both variants use the same template,
// expression callback and Prepare arguments and differ only in the BeforePrint callback, so their
// ratio shows what that callback costs.
double BuildMs(TReportCentre& centre, const QString& path, bool plain) {
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.SetExpressValue(&ReportGetExpressValue);
  control.SetBeforePrint(plain ? &PlainBeforePrint : &ReportBeforePrint);
  // Both row positions outlive a build. Without the reset the next build would start where the
  // last one ended.
  centre.DetailRowCounter = 0;
  plainRow = 0;
  bool finished = false;
  QElapsedTimer timer;
  double ms = 0;
  // The handler writes to locals of this function by reference, so the function must not return
  // before the build ends; RunUntil below sees to that. Taking the time here leaves out whatever
  // the event loop does after the finish.
  control.OnBuildFinish = [&](TReportControl*, bool) {
    ms = double(timer.nsecsElapsed()) / 1e6;
    finished = true;
  };
  timer.start();
  control.Prepare(path, benchreport::kTitle, false,
                  QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":1,\"ParamName\":\"尾页空行\",\"ParamValue\":\"禁止\"}"), 1,
                  1, false, false, 0);
  benchreport::RunUntil([&] { return finished; });
  // This is a lower bound, so extra pages pass without a warning.
  if (control.GetPageCount() < kPages) std::printf("warning: %d pages\n", control.GetPageCount());
  return ms;
}

}  // namespace

// Sets up the project, runs both comparisons and prints medians. The platform variable must be set
// before QApplication is constructed, because Qt picks its platform plugin there.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AppDir = dir.path() + u'/';
  QDir().mkpath(dir.filePath(QStringLiteral("NREP")));
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/printdatasource.ini"), dir.filePath(QStringLiteral("NREP/printdatasource.ini")));
  QDir().mkpath(dir.filePath(QStringLiteral("project")));
  if (!OpenSampleProject(dir.filePath(QStringLiteral("project")))) return 1;
  AddLedgers(dmData().ConJS);
  TReportCentre centre;
  centre.ModuleOpened();

  std::vector<double> organise, sqlite;
  std::vector<QString> sink;
  // The first call warms the caches and its time is dropped.
  OrganiseMs(centre);
  // The two sides take turns, so a slow spell of the machine tends to touch both and not just one.
  for (int run = 0; run < kRuns; ++run) {
    organise.push_back(OrganiseMs(centre));
    sqlite.push_back(SqliteMs(ProjectDBFileName(), sink));
  }
  std::printf("ms: report_centre_organise_20000_rows %.1f\n", Median(organise));
  std::printf("ms: sqlite_20000_rows %.1f\n", Median(sqlite));
  std::printf("ratio: report_centre_organise_20000_rows_vs_sqlite %.3f\n", Median(organise) / Median(sqlite));

  // A sheet of 30,000 rows (and the header row) for the builds.
  centre.Sheet.Clear();
  const int rows = kPages * benchreport::kRowsPerPage;
  // Sheet rows start at 1 because row 0 is the header row, while RowAt counts from 0: sheet row 1
  // takes text row 0.
  for (int r = 1; r <= rows; ++r) {
    const benchtable::RowText text = benchtable::RowAt(r - 1);
    for (int c = 0; c < 5; ++c) centre.Sheet.SetCell(c, r, text.cells[c]);
  }
  const QString path = ExpressionTemplate(dir.filePath(QStringLiteral("bench.rpt")));
  std::vector<double> ours, plain;
  // Another discarded warm-up, this time for the build.
  BuildMs(centre, path, true);
  for (int run = 0; run < kRuns; ++run) {
    ours.push_back(BuildMs(centre, path, false));
    plain.push_back(BuildMs(centre, path, true));
  }
  std::printf("ms: report_centre_build_1000_pages %.1f\n", Median(ours));
  std::printf("ms: plain_callbacks_build_1000_pages %.1f\n", Median(plain));
  std::printf("ratio: report_centre_build_1000_pages_vs_plain_callbacks %.3f\n", Median(ours) / Median(plain));
  centre.RptFieldIni.reset();
  DisconnectProjectDB();
  return 0;
}
