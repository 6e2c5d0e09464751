// A project as large as real ones, offscreen: contract c1 with its bill (itemised works with quota
// lines, measures, resources, fee rows), 12 progress periods set up by the program and its
// settlement made by the settlement window's first opening, copied into 50 contracts of which the
// first 10 keep the settlement. Bills of 3,000 items would make about 2 GB: 400 items keep the
// database near 400 MB. Then each step of a cost engineer's path against a yardstick of bare
// SQLite statements over the same tables in the same run:
// - opening the project through the main window until its last page is ready, against reading
//   every row of every table of the project file to its last column;
// - setting up period 13 for every contract (AddProgressPeriod, one command each), against the
//   progress benchmarks' bare INSERT ... SELECT and UPDATE statements for the same rows, all
//   contracts in one transaction; the row counts and sums of both databases must agree;
// - the project-wide recalculation (RecalcAllContracts), against reading the rows of each
//   contract's open period and of the settled works, the recalculation's row formulas on them in
//   memory, their sums and an UPDATE of every row;
// - the payment certificate of period 12 of every contract, built by the report centre to one PDF
//   file each, against the same pages' text (read back with pdftotext) written glyph by glyph on
//   cairo, each line closed by its border lines, one file per contract;
// - the settlement reports of the settled contracts exported by the report centre to workbooks
//   (one run and one workbook per contract, as the settlement page makes them), against the cells
//   read back from ours (values and merged areas) written by libxlsxwriter, one .xlsx per
//   contract; the yardstick's workbooks read back must hold the same cells.
// Prints the database size, "ratio: <what> <ours / yardstick>" and the peak resident set of each side
// of each step (VmHWM after clear_refs, and its rise over VmRSS at the start). The project lives in
// temporary folders removed at the end.
#include "app/calc/uProjectDrivers.h"
#include "app/calc/uRepair.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uShowMessage.h"
#include "bench/common/BenchChecks.h"
#include "bench/common/PairTimes.h"
#include "bench/journey/JourneyCertificates.h"
#include "bench/journey/JourneyProject.h"
#include "bench/journey/JourneyRecalcYardstick.h"
#include "bench/journey/JourneySettlementBooks.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace journey;

constexpr int kContracts = 50, kPeriods = 12, kSettled = 10;
const QString kName = QStringLiteral("大工程");

// The bill of each contract: 400 items of two unit works, each with its quota line.
benchprogre::TBillSizes BillSizes() {
  benchprogre::TBillSizes z;
  z.units = 2;
  z.itemsPerUnit = 200;
  z.materialLines = 0;
  z.divisions = 20;
  z.totalMeasures = 40;
  z.unitMeasures = 80;
  z.resources = 60;
  z.fees = 25;
  z.feeLines = 5;
  z.otherRows = 20;
  return z;
}

QString gProjectFolder;

// The new/open dialog's opening, through the project routines in its order.
bool OpenByRoutines(const TNewOpenProjectRequest& request) {
  if (request.kind != TNewOpenProjectRequest::Open) return false;
  if (OpenProjectFile(kName, gProjectFolder) != kOpenedProjectFile) return false;
  FinalizationEvent();
  ProjectName = OpenProjectName = kName;
  ProjectFileDir = OpenProjectFileDir = gProjectFolder;
  ProjectAnnexDir = gProjectFolder + kName + QStringLiteral("_附件");
  ProjectWorkDir = ProjectCacheDir;
  if (LoadProjectFromFile(kName) != 0) return false;
  ProjectOpened = 1;
  IsNewProject = 0;
  return true;
}

// Every row of every table read to its last column with bare prepared statements.
qint64 RawWalk(const QString& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> tables;
  sqlite3_stmt* names = nullptr;
  sqlite3_prepare_v2(db, "Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite_%'", -1, &names, nullptr);
  while (sqlite3_step(names) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
  sqlite3_finalize(names);
  qint64 sink = 0;
  for (const std::string& table : tables) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, ("Select * From \"" + table + "\"").c_str(), -1, &rows, nullptr);
    const int columns = sqlite3_column_count(rows);
    while (sqlite3_step(rows) == SQLITE_ROW)
      for (int c = 0; c < columns; ++c) {
        sqlite3_column_text(rows, c);
        sink += sqlite3_column_bytes(rows, c);
      }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return sink;
}

struct TMemory {
  double peak = 0, growth = 0;  // MB: the peak resident set, and its rise over the resident set at the start
};

struct TStep {
  std::vector<double> ours, yardstick;
  TMemory oursMb, yardstickMb;
};

// The side's time in seconds; its memory kept in `mb` (the highest of its runs).
template <class Work>
double Measured(TMemory& mb, Work&& work) {
  ResetPeakMemory();
  const double start = StatusMb("VmRSS");
  const double seconds = Seconds(work);
  const double peak = StatusMb("VmHWM");
  mb.peak = std::max(mb.peak, peak);
  mb.growth = std::max(mb.growth, peak - start);
  return seconds;
}

void Print(const char* what, const TStep& step) {
  std::printf("%s: ours %.0f ms (peak RSS %.0f MB, +%.0f MB), yardstick %.0f ms (peak RSS %.0f MB, +%.0f MB)\n", what,
              Median(step.ours) * 1000, step.oursMb.peak, step.oursMb.growth, Median(step.yardstick) * 1000,
              step.yardstickMb.peak, step.yardstickMb.growth);
  std::printf("ratio: %s %.3f\n", what, Median(step.ours) / Median(step.yardstick));
  std::fflush(stdout);
}

QString AddRowKey(const QString& contract) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = :c"),
                   {{QStringLiteral("c"), contract}})
      .toString();
}

bool SameFigures(const std::vector<double>& a, const std::vector<double>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_journey: period 13 differs (%zu): %.6f vs %.6f\n", i, a[i], b[i]);
      return false;
    }
  return a.size() == b.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    return 2;  // never save: ours and the yardstick work on their own files
  });
  QTemporaryDir work, appDir, cache, projects;
  if (!StartProgreBench(work, "bench_journey")) return 1;

  // The project.
  const double built = Seconds([] {
    BuildBill(BillSizes());
    KeysEndInLetter();
    for (int p = 1; p <= kPeriods; ++p) benchprogre::PeriodWithFigures(p);
    // As a project opened once before: the repairs of its opening are done.
    calc::StartRepair(DataVersionText);
    SettleFirstContract();
    for (int n = 2; n <= kContracts; ++n) CopyContract(n, n <= kSettled);
  });
  QStringList itemTables;
  for (int n = 1; n <= kContracts; ++n) itemTables << progress::QuotedItemTable(Contract(n));
  const int rows = dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From CJZDWFBFX")).toInt();
  const int settled = dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From FinishWork_JSFBFX")).toInt();
  DisconnectProjectDB();
  gProjectFolder = NormalizeFolder(projects.path());
  const QString projectFile = gProjectFolder + kName + QStringLiteral(".JSF");
  QFile::rename(ProjectDBFileName(), projectFile);
  QDir().mkpath(gProjectFolder + kName + QStringLiteral("_附件"));
  std::printf("project: %d contracts, %d periods each, %d settled, %d bill rows, %d settlement rows, %.0f MB, built in %.0f s\n",
              kContracts, kPeriods, kSettled, rows, settled, QFileInfo(projectFile).size() / 1048576.0, built);
  std::printf("note: bills of %d items, not 3,000, keep the database within 300-500 MB (3,000 make about 2 GB)\n",
              BillSizes().units * BillSizes().itemsPerUnit);
  std::fflush(stdout);

  // Opening.
  QDir().mkpath(appDir.filePath(QStringLiteral("Data/Moban")));
  if (!InstallCertificate(appDir.path()) || !InstallSettlementReports(appDir.path())) return 1;
  QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), appDir.filePath(QStringLiteral("Data/Moban/Contact.db")));
  SetProjectOpeningSteps(ModuleOpeningSteps());
  TMainWindowServices services;
  services.NewOpenProjectDialog = &OpenByRoutines;
  SetMainWindowServices(services);
  InitializeEvent({appDir.path(), cache.filePath(QStringLiteral("QVMKTR")), {}});
  TfmNewMain main;
  main.Arguments = {QStringLiteral("-")};
  main.EndProgram = [](int) {};
  main.show();
  QCoreApplication::processEvents();
  TStep open;
  for (int run = 0; run < 3; ++run) {
    if (run > 0) main.actCloseProjectExecute();
    open.ours.push_back(Measured(open.oursMb, [&] { main.actOpenGCExecute(); }));
    if (!main.ProjectShown() || !main.PagesReady()) {
      std::fprintf(stderr, "bench_journey: the project did not open\n");
      return 1;
    }
    qint64 sink = 0;
    open.yardstick.push_back(Measured(open.yardstickMb, [&] { sink = RawWalk(projectFile); }));
    if (sink == 0) return 1;
  }
  Print("journey_open_vs_raw_walk", open);

  // Period 13 of every contract: ours in the open project, the yardstick in the project file.
  TStep period;
  period.ours.push_back(Measured(period.oursMb, [] {
    for (int n = 1; n <= kContracts; ++n)
      progress::AddProgressPeriod(AddRowKey(Contract(n)),
                                  {QStringLiteral("第13期"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-31")});
  }));
  period.yardstick.push_back(Measured(period.yardstickMb, [&] {
    benchprogre::Raw raw(projectFile, kPeriods + 1);
    raw.Exec(QStringLiteral("Begin"));
    for (int n = 1; n <= kContracts; ++n) {
      raw.contract = Contract(n);
      benchprogre::YardstickAddPeriodOn(raw, itemTables[n - 1], false);
    }
    raw.Exec(QStringLiteral("Commit"));
  }));
  for (const int n : {1, kContracts})
    if (!SameFigures(benchprogre::PeriodFigures(ProjectDBFileName(), itemTables[n - 1], kPeriods + 1),
                     benchprogre::PeriodFigures(projectFile, itemTables[n - 1], kPeriods + 1)))
      return 1;
  Print("journey_period_setup_vs_raw_insert", period);

  // The project-wide recalculation.
  TStep recalc;
  const QByteArray settledSum = "Select total(JSHJ), 0, 0, 0 From FinishWork_JSFBFX Where IsDel >= 0 And ProID = 1";
  const double before = OpenPeriodTotal(ProjectDBFileName(), itemTables, kPeriods + 1);
  const double settledBefore = benchraw::Sums(ProjectDBFileName(), settledSum)[0];
  QString error;
  bool done = false;
  recalc.ours.push_back(Measured(recalc.oursMb, [&] { done = calc::RecalcAllContracts({}, &error); }));
  if (!done) {
    std::fprintf(stderr, "bench_journey: recalculation failed: %s\n", error.toUtf8().constData());
    return 1;
  }
  const double after = OpenPeriodTotal(ProjectDBFileName(), itemTables, kPeriods + 1);
  const double settledAfter = benchraw::Sums(ProjectDBFileName(), settledSum)[0];
  long long changed = 0;
  recalc.yardstick.push_back(
      Measured(recalc.yardstickMb, [&] { changed = RawRecalc(projectFile, itemTables, kPeriods + 1, kSettled); }));
  std::printf("recalculation: LJMoney of the open periods %.2f before, %.2f after; settled JSHJ %.2f before, %.2f after; "
              "the yardstick wrote %lld rows\n",
              before, after, settledBefore, settledAfter, changed);
  Print("journey_recalc_all_vs_raw_sums", recalc);

  // The payment certificates of period 12 of every contract to PDF.
  TStep certificates;
  QStringList pdfs;
  const QString pdfFolder = work.filePath(QStringLiteral("pdf"));
  QDir().mkpath(pdfFolder);
  certificates.ours.push_back(Measured(certificates.oursMb, [&] {
    pdfs = CertificatesToPdf(pdfFolder, QStringLiteral("第12期"), kContracts);
  }));
  if (pdfs.size() != kContracts) {
    CheckFailed("bench_journey: %lld certificates of %d written", static_cast<long long>(pdfs.size()), kContracts);
  } else {
    // The yardstick writes a file for each contract, as ours does.
    QList<QList<QStringList>> pages;
    qint64 bytes = 0, pageCount = 0;
    for (const QString& pdf : pdfs) {
      pages << PdfPages(pdf);
      pageCount += pages.last().size();
      bytes += QFileInfo(pdf).size();
    }
    qint64 cairoBytes = 0;
    certificates.yardstick.push_back(Measured(certificates.yardstickMb, [&] {
      for (qsizetype i = 0; i < pages.size(); ++i) PagesOnCairo(pdfFolder + QStringLiteral("/cairo%1.pdf").arg(i + 1), pages[i]);
    }));
    for (qsizetype i = 0; i < pages.size(); ++i) cairoBytes += QFileInfo(pdfFolder + QStringLiteral("/cairo%1.pdf").arg(i + 1)).size();
    std::printf("certificates: %d files, %lld pages, %.2f MB; cairo %.2f MB\n", kContracts, pageCount, bytes / 1048576.0,
                cairoBytes / 1048576.0);
    Print("journey_certificates_pdf_vs_cairo", certificates);
  }

  // The settlement reports of the settled contracts to workbooks: ours through the settlement
  // page's export, one workbook per contract; the yardstick writes the cells read back from ours.
  TStep books;
  QStringList xlsFiles;
  const QString bookFolder = work.filePath(QStringLiteral("xls"));
  QDir().mkpath(bookFolder);
  books.ours.push_back(Measured(books.oursMb, [&] { xlsFiles = SettlementBooks(bookFolder, kSettled); }));
  if (xlsFiles.size() != kSettled) {
    std::fprintf(stderr, "bench_journey: %lld settlement workbooks of %d written\n", static_cast<long long>(xlsFiles.size()),
                 kSettled);
    return 1;
  }
  std::vector<TBook> read;
  for (const QString& file : xlsFiles) read.push_back(ReadBook(file));
  bool written = true;
  books.yardstick.push_back(Measured(books.yardstickMb, [&] {
    for (size_t i = 0; i < read.size(); ++i)
      written = WriteWithXlsxwriter(bookFolder + QStringLiteral("/yardstick%1.xlsx").arg(i + 1), read[i]) && written;
  }));
  long long cells = 0, sheets = 0;
  TFigures figures;
  for (size_t i = 0; i < read.size(); ++i) {
    QString why;
    if (!written || !SameCells(read[i], ReadBook(bookFolder + QStringLiteral("/yardstick%1.xlsx").arg(i + 1)), why)) {
      std::fprintf(stderr, "bench_journey: settlement workbook %zu differs: %s\n", i + 1, why.toUtf8().constData());
      return 1;
    }
    cells += CellCount(read[i]);
    sheets += static_cast<long long>(read[i].size());
    const TFigures own = Figures(read[i]);
    figures.count += own.count;
    figures.sum += own.sum;
  }
  std::printf("settlement workbooks: %d files, %lld sheets, %lld cells, %lld figures summing to %.2f, the same in both\n",
              kSettled, sheets, cells, figures.count, figures.sum);
  Print("journey_settlement_workbook_vs_libxlsxwriter", books);

  main.actCloseProjectExecute();
  FinalizationEvent();
  return BenchExitCode();
}
