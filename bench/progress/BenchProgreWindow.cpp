// The progress-payment window's two heavy steps on a contract of two unit works with a bill of about
// 20,000 rows (8,000 item rows with quota and material lines, 1,500 measures, 100 other items, 400
// resource rows and 30 fee rows per unit work), each against a yardstick run in the same process:
// - setting up period 2 after period 1 has figures (navigation rows, tree copy, payment record and
//   the five fills), against the same rows written by bare SQLite statements (one INSERT ... SELECT
//   per table with the same joins, then one prepared UPDATE loop for the follow-up figures) in one
//   transaction on a copy of the database; the row counts and the sums of UpLJMoney and SYMoney of
//   both databases must agree;
// - opening a unit work (the six loads with their material-row sheets, the context sums and the
//   restore of expanded and focused rows), against reading the same SELECTs with bare prepared
//   statements into plain rows.
// Prints "ratio: progress_add_period_vs_raw_sqlite <ours / yardstick>" and
// "ratio: progress_open_unit_vs_raw_select <ours / yardstick>".
#include "app/calc/uGSListValue.h"
#include "bench/progress/ProgreBenchProject.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace benchprogre;

// ---- opening a unit work -----------------------------------------------------------------------

class TWindowData : public TfmBaseForm {
 public:
  TWindowData() : sheets(*this) { InitFormComponents(); }
  void CollectDataLists() override { sheets.CollectDataLists(); }
  progress::TProgreSheets sheets;
};

double OpenUnitOurs(TWindowData& window, const QString& unitNode) {
  progress::TProgreSheets& s = window.sheets;
  // A unit work opened anew: its sheets are read again.
  for (db::Query* q : {s.qryHTNFBFX, s.qryJSQDFBFXCL, s.qryHTNCSXM, s.qryJSQDDJCSCL, s.qryHTNDJCS, s.qryHTNQTXM,
                       s.qryHTNGLJHZ, s.qryHTNFYHZ})
    q->Close();
  s.qryChildTreeHTN->Locate(QStringLiteral("GUIDA"), unitNode);
  QElapsedTimer timer;
  timer.start();
  s.OpenTreeNode();
  return timer.nsecsElapsed() / 1e6;
}

// The same statements read with bare prepared statements into rows of plain values.
struct TPlainRow {
  std::vector<double> numbers;
  std::vector<QString> texts;
};

double OpenUnitRaw(const QString& path, const QString& items, const QString& unitNode, const QString& unit, size_t& rows) {
  Raw raw(path);
  QElapsedTimer timer;
  timer.start();
  const QStringList statements{
      progress::ItemSheetSelect(items),
      progress::ItemMaterialSelect(items),
      progress::MeasureSheetSelect(),
      progress::MeasureMaterialSelect(),
      progress::UnitMeasureSheetSelect(),
      QStringLiteral("Select * From ProgreHTNQTXM Where GUIDB = :n Order By SID"),
      QStringLiteral("Select * From ProgreHTNGLJHZ Where IsDel = 0 And Period = :p And GUIDB = :n And GUIDE = :c "
                     "Order By OrderA, SID"),
      QStringLiteral("Select * From ProgreHTNFYHZ Where GUIDB = :n And IsDel = 0 Order By Code")};
  std::vector<TPlainRow> read;
  for (const QString& sql : statements) {
    sqlite3_stmt* s = raw.Prepare(sql);
    const auto bind = [s](const char* name, const QVariant& value) {
      const int index = sqlite3_bind_parameter_index(s, name);
      if (index == 0) return;
      if (value.typeId() == QMetaType::Int) sqlite3_bind_int(s, index, value.toInt());
      else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      }
    };
    bind(":c", kContract);
    bind(":p", 2);
    bind(":pt", QStringLiteral("2"));
    bind(":n", unitNode);
    bind(":u", unit);
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      TPlainRow row;
      for (int i = 0; i < columns; ++i) {
        if (sqlite3_column_type(s, i) == SQLITE_TEXT)
          row.texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
        else
          row.numbers.push_back(sqlite3_column_double(s, i));
      }
      read.push_back(std::move(row));
    }
    sqlite3_finalize(s);
  }
  const double elapsed = timer.nsecsElapsed() / 1e6;
  rows = read.size();
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_progre_window")) return 1;
  BuildBill(TBillSizes{});
  PeriodWithFigures(1);
  const QString items = progress::ItemTableName(kContract);
  const int billRows = dmData().ConJS.ScalarValue(QStringLiteral(
      "Select (Select Count(*) From CJZDWFBFX) + (Select Count(*) From CJZDWZJCSXM) + (Select Count(*) From CJZDWDJCSXM) + "
      "(Select Count(*) From CJZDWQTXM_QT) + (Select Count(*) From CJZDWGLJHZ)")).toInt();
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));

  // Period set-up.
  std::vector<double> ours, yardstick;
  for (int run = 0; run < 3; ++run) {
    ProjectFromBase(base);
    QElapsedTimer timer;
    timer.start();
    progress::AddProgressPeriod(AddRowKey(), {QStringLiteral("第2期"), QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")});
    ours.push_back(timer.nsecsElapsed() / 1e6);
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    timer.restart();
    YardstickAddPeriod(rawPath, db::QuoteIdentifier(items));
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  const std::vector<double> a = PeriodFigures(ProjectDBFileName(), db::QuoteIdentifier(items));
  const std::vector<double> b = PeriodFigures(rawPath, db::QuoteIdentifier(items));
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_progre_window: period 2 differs (%zu): %.6f vs %.6f\n", i, a[i], b[i]);
      return 1;
    }
  std::printf("set up period 2 (%d bill rows, %d item rows, items UpLJMoney %.2f, SYMoney %.2f): ours %.1f ms, raw SQLite "
              "%.1f ms\n",
              billRows, int(a[0]), a[1], a[2], Least(ours), Least(yardstick));
  std::printf("ratio: progress_add_period_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));

  // Opening a unit work of period 2 (the database of our own run).
  ConnectProjectDB();
  CreateGSListValue();
  std::vector<double> open, select;
  size_t rows = 0;
  {
    TWindowData window;
    progress::TProgreSheets& s = window.sheets;
    s.InitNavBar();
    s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"),
                            dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where Period = 2 And "
                                                                      "ProType = 2 And IsType = 1 And IsDel >= 0")));
    s.SaveShownNode(progress::kNodeInContract);
    s.OpenInContractTree();
    const QString unitNode = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where Period = 2 "
                                                                       "And GUIDC = 'u1'")).toString();
    // Expanded rows and a focused row to restore, as a user leaves them.
    dmData().ConJS.Execute(QStringLiteral("Update %1 Set IsExpanded = 1 Where Period = 2 And ProID In (0, 1)")
                               .arg(db::QuoteIdentifier(items)));
    OpenUnitOurs(window, unitNode);  // the first opening initialises the measures once
    window.SaveDataLists();
    for (int run = 0; run < 5; ++run) {
      open.push_back(OpenUnitOurs(window, unitNode));
      select.push_back(OpenUnitRaw(ProjectDBFileName(), items, unitNode, QStringLiteral("u1"), rows));
    }
    std::printf("open a unit work (%d item rows, %zu rows read): ours %.1f ms, raw prepared SELECTs %.1f ms\n",
                s.qryHTNFBFX->RecordCount(), rows, Least(open), Least(select));
  }
  FreeGSListValue();
  DisconnectProjectDB();
  std::printf("ratio: progress_open_unit_vs_raw_select %.3f\n", Least(open) / Least(select));
  return 0;
}
