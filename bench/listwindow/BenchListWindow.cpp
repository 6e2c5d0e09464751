// A list window on the list window base over 100,000 rows, offscreen: from opening the window to
// its first painted grid, against opening the same query and walking every row through the
// dataset layer alone; and filtering the list and dropping the filter with the grid following,
// against the same filter set and cleared on a bare dataset. Also timed: the same through the
// windows' filter stack with the grid painted after each step, and one repaint of the grid.
// Prints "ratio: <what> <ours / yardstick>" lines at the end.
#include "bench/common/RatioReporter.h"
#include "app/shell/uBaseClassC.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uProjectFolders.h"
#include "platform/db/Connection.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/GridView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 100000;
const QString kTable = QStringLiteral("ContractHT");
const QString kFilter = QStringLiteral("LeiB = '分包合同'");

void CreateTable(db::Connection& c) {
  c.Execute(QStringLiteral(R"(
CREATE TABLE SetgdField ("SID" INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "GUIDA" VARCHAR(100), "fmName" TEXT,
  "fmGUID" TEXT, "gdName" VARCHAR(100), "gdType" INTEGER, "Name" VARCHAR(100), "DBFieldName" VARCHAR(100),
  "Origin" TEXT, "SysCaption" VARCHAR(100), "UseCaption" VARCHAR(100), "IsShow" INTEGER DEFAULT 0,
  "IsMoving" INTEGER DEFAULT 0, "IsSorting" INTEGER DEFAULT 0, "FieldWidth" REAL, "FieldHeight" REAL,
  "FieldColIndex" INTEGER, "FieldBandIndex" INTEGER, "BandCaption" VARCHAR(100), "BandIndex" INTEGER,
  "BandColIndex" INTEGER, "BandHeight" INTEGER, "BandFixedKind" INTEGER, "IsShowMoudle" INTEGER DEFAULT 0,
  "OrderA" INTEGER);
)"));
  c.Execute(QStringLiteral(
      "CREATE TABLE ContractHT (SID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, AutoID INTEGER, GUIDA TEXT, "
      "GUIDB TEXT, Code TEXT, Name TEXT, LeiB TEXT, JJFS TEXT, Money REAL, ShiFuMoney REAL, YingFuMoney REAL, "
      "JSMoney REAL, CBDW TEXT, MakeDate TEXT, IsApply INTEGER, OrderA INTEGER, IsDrf INTEGER DEFAULT 0, "
      "IsDel INTEGER DEFAULT 0, UpdateA TEXT)"));
  c.StartTransaction();
  sqlite3_stmt* stmt = c.Prepare(QStringLiteral(
      "INSERT INTO ContractHT (AutoID, GUIDA, Code, Name, LeiB, JJFS, Money, ShiFuMoney, YingFuMoney, JSMoney, "
      "CBDW, MakeDate, IsApply, OrderA, IsDel) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
  const char* kinds[] = {"施工合同", "分包合同", "采购合同", "服务合同"};
  char text[128];
  for (int i = 0; i < kRows; ++i) {
    sqlite3_bind_int(stmt, 1, i + 1);
    std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012d}-C", i, i);
    sqlite3_bind_text(stmt, 2, text, -1, SQLITE_TRANSIENT);
    std::snprintf(text, sizeof text, "HT-%06d", i);
    sqlite3_bind_text(stmt, 3, text, -1, SQLITE_TRANSIENT);
    std::snprintf(text, sizeof text, "第%d号土建施工总承包合同", i);
    sqlite3_bind_text(stmt, 4, text, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 5, kinds[i % 4], -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 6, "固定单价", -1, SQLITE_STATIC);
    for (int c2 = 7; c2 <= 10; ++c2) sqlite3_bind_double(stmt, c2, i * 12.5 + c2);
    sqlite3_bind_text(stmt, 11, "华建第一工程局有限公司", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 12, "2024-03-05", -1, SQLITE_STATIC);
    sqlite3_bind_int(stmt, 13, i % 2);
    sqlite3_bind_int(stmt, 14, kRows - i);  // stored against its order
    sqlite3_bind_int(stmt, 15, 0);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  c.Commit();
}

struct Project {
  QTemporaryDir dir;
  Project() {
    ProjectWorkDir = dir.path();
    // The window writes its column template into the program folder: the temporary one here.
    AppDir = dir.path() + QStringLiteral("/");
    QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
    db::Connection c;
    c.Open(ProjectDBFileName(), db::Connection::OpenMode::CreateIfMissing);
    CreateTable(c);
    c.Close();
    if (!ConnectProjectDB()) CheckFailed("project database not connected");
  }
};

class TfmBenchLedger : public TfmBaseClassC {
 public:
  TfmBenchLedger() {
    FTableName = kTable;
    resize(1200, 700);
    widgets::GridView& v = *gdListView;
    v.BeginUpdate();
    v.CreateColumn(QStringLiteral("colCode"), QStringLiteral("合同编号"), QStringLiteral("Code"), 100, 0);
    v.CreateColumn(QStringLiteral("colName"), QStringLiteral("合同名称"), QStringLiteral("Name"), 200, 0);
    v.CreateBand(QStringLiteral("移动列"));
    const char* const columns[][3] = {{"colLeiB", "合同类别", "LeiB"},       {"colJJFS", "计价方式", "JJFS"},
                                      {"colMoney", "合同金额", "Money"},       {"colShiFu", "应付金额", "ShiFuMoney"},
                                      {"colYingFu", "产值应付", "YingFuMoney"}, {"colJS", "结算金额", "JSMoney"},
                                      {"colCBDW", "承包单位", "CBDW"},         {"colDate", "编制日期", "MakeDate"}};
    for (const auto& c : columns)
      v.CreateColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), QString::fromLatin1(c[2]), 100, 1);
    v.SetBandsVisible(true);
    v.EndUpdate();
  }
};

// Counts the paints of the grid's scrolling part.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* target) { target->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void WaitForPaint(const PaintWatch& watch, int before) {
  QElapsedTimer timer;
  timer.start();
  while (watch.paints == before && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// ---- open ------------------------------------------------------------------------------------

void DatasetOpen(benchmark::State& state) {
  for (auto _ : state) {
    db::Query q;
    PrepareQuery(&q);
    q.SetSQL(QStringLiteral("Select * From ") + kTable + QStringLiteral(" Where IsDel >= 0 ORDER BY OrderA"));
    q.Open();
    qint64 sum = 0;
    const int columns = q.FieldCount();
    for (q.First(); !q.Eof(); q.Next())
      for (int c = 0; c < columns; ++c) sum += q.Fields(c).Value().typeId();
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    q.Close();
    state.ResumeTiming();
  }
}

void ListWindowOpen(benchmark::State& state) {
  for (auto _ : state) {
    auto form = std::make_unique<TfmBenchLedger>();
    PaintWatch watch(form->gdListView->MainView()->viewport());
    form->show();
    WaitForPaint(watch, 0);
    state.PauseTiming();
    if (form->qryList->RecordCount() != kRows || watch.paints == 0) state.SkipWithError("list not shown");
    form.reset();
    state.ResumeTiming();
  }
}

// ---- filter ----------------------------------------------------------------------------------

void DatasetFilter(benchmark::State& state) {
  db::Query q;
  PrepareQuery(&q);
  q.SetSQL(QStringLiteral("Select * From ") + kTable + QStringLiteral(" Where IsDel >= 0 ORDER BY OrderA"));
  q.Open();
  for (auto _ : state) {
    q.SetFilter(kFilter);
    q.SetFiltered(true);
    benchmark::DoNotOptimize(q.RecordCount());
    q.SetFiltered(false);
    q.SetFilter(QString());
    benchmark::DoNotOptimize(q.RecordCount());
  }
}

// The grid follows each change (model reset, layout, the cursor's row) with the event loop run
// to its end; the window does not paint here, a repaint is timed on its own below.
void ListWindowFilter(benchmark::State& state) {
  TfmBenchLedger form;
  PaintWatch watch(form.gdListView->MainView()->viewport());
  form.show();
  WaitForPaint(watch, 0);
  db::Query& list = *form.qryList;
  list.SetRecNo(kRows / 2);
  form.setUpdatesEnabled(false);
  for (auto _ : state) {
    list.SetFilter(kFilter);
    list.SetFiltered(true);
    QCoreApplication::processEvents();
    if (form.gdListView->RowCount() != kRows / 4) state.SkipWithError("filter not shown");
    list.SetFiltered(false);
    list.SetFilter(QString());
    QCoreApplication::processEvents();
    if (form.gdListView->RowCount() != kRows) state.SkipWithError("filter not dropped");
  }
  form.setUpdatesEnabled(true);
}

// The same with the window's filter stack (BeginFilter / EndFilter, which go back to the row that
// was current) and the grid painted after each step.
void ListWindowFilterPainted(benchmark::State& state) {
  TfmBenchLedger form;
  PaintWatch watch(form.gdListView->MainView()->viewport());
  form.show();
  WaitForPaint(watch, 0);
  db::Query& list = *form.qryList;
  list.SetRecNo(kRows / 2);
  for (auto _ : state) {
    int before = watch.paints;
    BeginFilter(list, kFilter, 0);
    WaitForPaint(watch, before);
    if (list.RecordCount() != kRows / 4) state.SkipWithError("filter not applied");
    before = watch.paints;
    EndFilter(list);
    WaitForPaint(watch, before);
    if (list.RecordCount() != kRows) state.SkipWithError("filter not dropped");
  }
}

// One repaint of the grid's scrolling part: what a change costs on the screen, whatever the
// number of rows.
void ListWindowRepaint(benchmark::State& state) {
  TfmBenchLedger form;
  PaintWatch watch(form.gdListView->MainView()->viewport());
  form.show();
  WaitForPaint(watch, 0);
  for (auto _ : state) form.gdListView->MainView()->viewport()->repaint();
}

}  // namespace

BENCHMARK(DatasetOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ListWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DatasetFilter)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ListWindowFilter)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ListWindowFilterPainted)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ListWindowRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  benchmark::Initialize(&argc, argv);
  Project project;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  reporter.PrintRatio("list_window_open_100k_vs_dataset_open", "ListWindowOpen/iterations:5", "DatasetOpen/iterations:5");
  reporter.PrintRatio("list_window_filter_100k_vs_dataset_filter", "ListWindowFilter/iterations:20",
                      "DatasetFilter/iterations:20");
  reporter.PrintRatio("list_window_filter_stack_painted_100k_vs_dataset_filter", "ListWindowFilterPainted/iterations:20",
                      "DatasetFilter/iterations:20");
  if (t.count("ListWindowRepaint/iterations:50"))
    std::printf("ms: list_window_repaint %.3f\n", t["ListWindowRepaint/iterations:50"]);
  benchmark::Shutdown();
  DisconnectProjectDB();
  return BenchExitCode();
}
