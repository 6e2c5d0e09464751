// The itemised-works frame of the data-sheet view on a unit work of 3,000 bill items with a quota
// line and two material lines each (12,000 rows in three group levels), period 3 set up after two
// periods with figures. Each step against a yardstick run in the same process:
// - loading the frame (statement, grid fill, expanded rows, roll-up to the sheet totals) against
//   the same statement stepped through the bare SQLite handle into a vector, the parent links made
//   through a hash map and the ten sums per parent added in a straight loop;
// - one approved rate on every item (row rule, spread to the rows below, one roll-up of all group
//   rows) and the save with its follow-ups (labour rows, resource summary, fee summary, fee tree),
//   against the same figures computed in a plain loop and written with one prepared UPDATE per
//   row in one transaction.
// Prints "ratio: frame_sheet_load_vs_raw <ours / yardstick>" and
// "ratio: frame_sheet_edit_save_vs_raw <ours / yardstick>".
#include "app/calc/uGSListValue.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "bench/progress/ProgreBenchProject.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/widgets/GridColumn.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

using namespace benchprogre;

const TBillSizes kSizes{2, 3000, 2, 20, 3, 200, 200, 300, 55, 5, 20, 20};
// Has to agree with main, which gives periods 1 and 2 figures and then adds a third, and with the
// literal Period = 3 in main's check sum.
constexpr int kPeriod = 3;
// Order counts: LoadRaw keeps its column positions and sums under the same index, and hands back
// index 1, SDHJ, as the sheet total. Its arrays are sized for exactly these ten names.
const char* const kMoney[] = {"SBMoney",       "SDHJ",          "LJMoney",       "SYMoney",       "SHCEHJC",
                              "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney", "SY_DERGFMoney", "DERGF_SHCEHJC"};

// First column of the first row as text. No row and a NULL value both come back as an empty
// string, so a caller cannot tell them apart.
QString One(const QString& sql, const db::Params& params = {}) {
  const std::vector<QVariantList> rows = progress::TPreparedStatement(sql).Rows(params);
  return rows.empty() ? QString() : rows.front().value(0).toString();
}

// The frame context of the first unit work of the period, as the window hands it over.
TSelfData UnitContext() {
  // The identifiers are read from the database, so period 3 must already be set up and the project
  // connection open. The result stays valid for the later runs, because the base copy they start
  // from is taken from this same database.
  TSelfData context;
  context.HTGUID = kContract;
  context.Period = kPeriod;
  context.NavBarTreeGUIDA = One(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And "
                                               "IsType = 1 And GUIDE = :c And Period = :p"),
                                {{QStringLiteral("c"), kContract}, {QStringLiteral("p"), kPeriod}});
  // Looks up the second key through the GUIDA just found, so both keys come from the same
  // navigation row.
  context.NavBarTreeGUIDB = One(QStringLiteral("Select GUIDB From ProgreTree Where GUIDA = :a"),
                                {{QStringLiteral("a"), context.NavBarTreeGUIDA}});
  // Order By SID with Limit 1 makes the choice repeatable: the unit work with the lowest SID. At
  // least one must exist, since its row is read straight away.
  const std::vector<QVariantList> unit = progress::TPreparedStatement(
      QStringLiteral("Select GUIDA, GUIDB, GUIDC From ProgreChildTree Where Period = :p And CJZLeve = 3 And IsDel >= 0 "
                     "Order By SID Limit 1")).Rows({{QStringLiteral("p"), kPeriod}});
  context.TreeGUIDA = unit.front().value(0).toString();
  context.TreeGUIDB = unit.front().value(1).toString();
  context.TreeGUIDC = unit.front().value(2).toString();
  return context;
}

db::Params SheetParams(const TSelfData& c) {
  // One set serves the sheet statement, the edit's read and the check sum; Bind passes over names
  // a statement does not use. The period goes in twice, as the number under "p" and as text under
  // "pt".
  return {{QStringLiteral("c"), c.HTGUID},
          {QStringLiteral("p"), c.Period},
          {QStringLiteral("pt"), QString::number(c.Period)},
          {QStringLiteral("n"), c.TreeGUIDA},
          {QStringLiteral("u"), c.TreeGUIDC}};
}

void Bind(sqlite3_stmt* s, const db::Params& params) {
  for (const auto& [name, value] : params) {
    // The names are stored without the colon that SQLite counts as part of a parameter's name, so
    // it is put in front here. Index 0 means the statement has no such parameter.
    const int at = sqlite3_bind_parameter_index(s, (QLatin1Char(':') + name).toUtf8().constData());
    if (at <= 0) continue;
    // Only int values are bound as integers; every other type goes in as text. SQLITE_TRANSIENT
    // makes SQLite take its own copy, needed because the UTF-8 buffer is a temporary that is gone
    // after this statement.
    if (value.typeId() == QMetaType::Int)
      sqlite3_bind_int(s, at, value.toInt());
    else
      sqlite3_bind_text(s, at, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
  }
}

// ---- loading ----------------------------------------------------------------------------------------

struct TRawRow {
  // One entry per result column, in statement order. A NULL column stays an invalid QVariant,
  // which later reads as 0 or as an empty string.
  std::vector<QVariant> values;
};

// Preparing, reading, linking and summing all fall inside the measured time. Only the sum of SDHJ
// leaves the function, through total, for main to compare with the frame's own figure.
double LoadRaw(sqlite3* db, const QString& sql, const db::Params& params, double& total) {
  QElapsedTimer timer;
  timer.start();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
  Bind(s, params);
  const int columns = sqlite3_column_count(s);
  // The statement has to deliver these three columns and all ten money columns, because their
  // positions are used as plain indices below.
  int dataID = -1, parent = -1, proID = -1;
  std::array<int, 10> money{};
  money.fill(-1);
  // Names are resolved once per statement, so the row loop works with positions and compares no
  // strings.
  for (int c = 0; c < columns; ++c) {
    const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
    if (name == QLatin1String("DataID")) dataID = c;
    if (name == QLatin1String("Parent")) parent = c;
    if (name == QLatin1String("ProID")) proID = c;
    for (int m = 0; m < 10; ++m)
      if (name == QLatin1String(kMoney[m])) money[size_t(m)] = c;
  }
  std::vector<TRawRow> rows;
  while (sqlite3_step(s) == SQLITE_ROW) {
    TRawRow row;
    row.values.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: row.values[size_t(c)] = qint64(sqlite3_column_int64(s, c)); break;
        case SQLITE_FLOAT: row.values[size_t(c)] = sqlite3_column_double(s, c); break;
        case SQLITE_NULL: break;
        default:
          row.values[size_t(c)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  QHash<QString, int> byKey;
  std::vector<int> parents(rows.size(), -1);
  for (size_t r = 0; r < rows.size(); ++r) {
    // The parent is looked up before the row's own key goes in, so a link is made only to a row
    // read earlier. A top row, or one whose parent comes later, keeps -1.
    parents[r] = byKey.value(rows[r].values[size_t(parent)].toString(), -1);
    byKey.insert(rows[r].values[size_t(dataID)].toString(), int(r));
  }
  std::vector<std::array<double, 10>> sums(rows.size());
  std::array<double, 10> sheet{};
  for (size_t r = 0; r < rows.size(); ++r) {
    // Only rows with ProID 1 carry money into the sums, and each adds to its direct parent alone,
    // not to the levels above. Three such rows of 100, 200 and 300 under one parent give 600 both
    // there and in the sheet total.
    if (rows[r].values[size_t(proID)].toInt() != 1) continue;
    for (int m = 0; m < 10; ++m) {
      const double v = rows[r].values[size_t(money[size_t(m)])].toDouble();
      sheet[size_t(m)] += v;
      if (parents[r] >= 0) sums[size_t(parents[r])][size_t(m)] += v;
    }
  }
  total = sheet[1];
  return timer.nsecsElapsed() / 1e6;
}

// ---- editing and saving ----------------------------------------------------------------------------

double EditSaveOurs(TfmProFBFXA& frame) {
  QElapsedTimer timer;
  timer.start();
  TFrameTreeList& grid = *frame.gdListFBFX;
  // Both columns are looked up once before the loop, as the field names stay the same for every
  // row.
  const widgets::GridColumn* sdbl = grid.FieldColumn(QStringLiteral("SDBL"));
  const widgets::GridColumn* proID = grid.FieldColumn(QStringLiteral("ProID"));
  // The window's uniform rate: the grid's updates suspended, one roll-up at the end.
  grid.BeginUpdate();
  frame.Busy = true;
  for (int row = 0; row < grid.NodeCount(); ++row) {
    const widgets::TreeNode node = grid.Nodes()[size_t(row)];
    if (node.Value(proID->Id()).toInt() != 1) continue;
    // RecalcField and SpreadToDescendants are given a field name but no node, so the cursor has to
    // stand on the row first.
    grid.SetRowCursor(row);
    MarkTreeListRowEdited(grid);
    // The rate must be in the cell before RecalcField runs. It is a percentage: 50 here matches
    // the g * 50 / 100 in EditSaveRaw, and the two have to change together.
    node.SetValue(sdbl->Id(), 50.0);
    frame.RecalcField(QStringLiteral("SDBL"));
    frame.SpreadToDescendants(QStringLiteral("SDBL"));
  }
  frame.Busy = false;
  // Comes after the loop and before SaveData, so the group rows are totalled once from the
  // finished item rows and not once per edited item.
  frame.RollUpGroupTotals();
  grid.EndUpdate();
  frame.SaveData();

  return timer.nsecsElapsed() / 1e6;
}

// The same rate in a plain loop over the rows read once, one prepared UPDATE per row.
double EditSaveRaw(const QString& path, const QString& table, const TSelfData& c) {
  // Opening and closing the connection lie outside the measured time. The table name is pasted
  // into the SQL and therefore has to arrive already quoted.
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  QElapsedTimer timer;
  timer.start();
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db,
                     QStringLiteral("Select SID, ProID, YSHTGCL, YSHTDJ, YSHTHJ, DERGF, DERGFHJ, UpLJL, UpLJMoney, SBL, "
                                    "SBMoney From %1 Where IsDel = 0 And Period = :p And GUIDB = :n")
                         .arg(table)
                         .toUtf8()
                         .constData(),
                     -1, &read, nullptr);
  Bind(read, SheetParams(c));
  // One transaction around the loop; in autocommit mode every UPDATE would be a transaction of its
  // own and the commits would dominate the time.
  sqlite3_exec(db, "Begin", nullptr, nullptr, nullptr);
  sqlite3_stmt* write = nullptr;
  // The UPDATE sets none of the columns that the open SELECT reads or filters on, so writing while
  // that SELECT is still being stepped does not alter its input.
  sqlite3_prepare_v2(db,
                     QStringLiteral("Update %1 Set SDBL = ?, SDL = ?, SDHJ = ?, SD_DERGFMoney = ?, LJL = ?, LJMoney = ?, "
                                    "LJBL = ?, SYL = ?, SYMoney = ?, SYBL = ?, SHCELC = ?, SHCEHJC = ?, SDBLTag = 1, "
                                    "IsDrf = 2 Where SID = ?")
                         .arg(table)
                         .toUtf8()
                         .constData(),
                     -1, &write, nullptr);
  while (sqlite3_step(read) == SQLITE_ROW) {
    const auto d = [read](int i) { return sqlite3_column_double(read, i); };
    // Rows with ProID 0 or below, and those where it is NULL, are left alone. Rows above 1 get the
    // rate too, as the spread to the rows below does in EditSaveOurs.
    if (sqlite3_column_int(read, 1) < 1) continue;
    const double g = d(2), p = d(3), h = d(4), de = d(5), upL = d(7), upM = d(8), sbl = d(9), sbm = d(10);
    // Each figure builds on the one already rounded, so the order matters. With g = 120, p = 10.5,
    // h = 1260, upL = 30 and upM = 315: sdl is 60, sdhj 630, ljl 90 and ljm 945. That leaves
    // shares of 75 and 25 percent and a remainder of 30 in quantity and 315 in money.
    const double sdl = RoundByFormat1(g * 50 / 100), sdhj = RoundByFormat3(sdl * p);
    const double ljl = RoundByFormat1(upL + sdl), ljm = RoundByFormat3(upM + sdhj);
    // Same order as the first twelve placeholders of the UPDATE. A contract amount of 0 would
    // divide by zero, so both shares are then written as 0.
    const double values[] = {50.0,
                             sdl,
                             sdhj,
                             RoundByFormat3(sdl * de),
                             ljl,
                             ljm,
                             h != 0 ? RoundByFormat4(ljm / h * 100) : 0.0,
                             RoundByFormat1(g - ljl),
                             RoundByFormat3(h - ljm),
                             h != 0 ? RoundByFormat4((h - ljm) / h * 100) : 0.0,
                             RoundByFormat1(sdl - sbl),
                             RoundByFormat3(sdhj - sbm)};
    for (int i = 0; i < 12; ++i) sqlite3_bind_double(write, i + 1, values[i]);
    // SID fills the thirteenth placeholder and is read as 64 bits, so large row ids are not cut.
    sqlite3_bind_int64(write, 13, sqlite3_column_int64(read, 0));
    sqlite3_step(write);
    // A stepped statement must be reset before it can be bound again. The old bindings survive the
    // reset, but the next row overwrites all thirteen.
    sqlite3_reset(write);
  }
  // Both statements are finalized before Commit, so none is still open when the transaction ends.
  // The clock stops after Commit and so includes the writing to the file.
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  sqlite3_exec(db, "Commit", nullptr, nullptr, nullptr);
  const double ms = timer.nsecsElapsed() / 1e6;
  sqlite3_close(db);
  return ms;
}

// The approved money of the unit work's items in a database file, as text.
QString ApprovedItems(const QString& path, const QString& sql, const TSelfData& c) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
  Bind(s, SheetParams(c));
  QString text;
  // An aggregate without Group By returns one row even when nothing matches, so a unit work
  // without items gives "0.000". The text stays empty only if the statement yields no row.
  if (sqlite3_step(s) == SQLITE_ROW) text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is built, which picks its platform plugin then. A value
  // already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_sheet_frames")) return 1;
  CreateGSListValue();
  BuildBill(kSizes);
  PeriodWithFigures(1);
  PeriodWithFigures(2);
  progress::AddProgressPeriod(AddRowKey(), {QStringLiteral("第3期"), QStringLiteral("2024-03-01"),
                                            QStringLiteral("2024-03-31")});
  const TSelfData context = UnitContext();
  const QString table = db::QuoteIdentifier(progress::ItemTableName(kContract));
  const QString sheetSQL = progress::ItemSheetSelectAll(progress::ItemTableName(kContract));

  QWidget panel;
  // Drops Qt's own messages from here on; results and differences go out through printf and
  // fprintf and are not affected.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  std::vector<double> ours, yardstick;
  int rows = 0;
  double oursTotal = 0, rawTotal = 0;
  for (int run = 0; run < 3; ++run) {
    ReleaseProjectFrames();
    auto* frame = new TfmProFBFXA(&panel);
    // Building and initialising the frame happens before the clock starts, so only LoadData is
    // measured.
    frame->InitFrame();
    QElapsedTimer timer;
    timer.start();
    frame->LoadData(context);
    ours.push_back(timer.nsecsElapsed() / 1e6);
    rows = frame->gdListFBFX->NodeCount();
    // Row count and total are taken before the frame is deleted. After the loop they hold the last
    // run's values.
    oursTotal = frame->FSelfData.SDMoney;
    delete frame;
    yardstick.push_back(LoadRaw(dmData().ConJS.Handle(), sheetSQL, SheetParams(context), rawTotal));
  }
  // The raw sum is rounded first, to match the frame's rounded total. The tolerance is relative
  // for large totals and absolute below 1: a total of 2,000,000 may differ by 2, one of 0.5 by
  // 0.000001.
  if (std::fabs(RoundByFormat3(rawTotal) - oursTotal) > 1e-6 * std::max(1.0, std::fabs(oursTotal))) {
    std::fprintf(stderr, "bench_sheet_frames: sheet totals differ: %.6f vs %.6f\n", oursTotal, rawTotal);
    return 1;
  }
  std::printf("load the itemised works (%d rows): ours %.1f ms, raw SQLite %.1f ms\n", rows, Least(ours), Least(yardstick));
  std::printf("ratio: frame_sheet_load_vs_raw %.3f\n", Least(ours) / Least(yardstick));

  // Editing and saving change the database: each run on a copy of the same state.
  ReleaseProjectFrames();
  FreeGSListValue();
  // The connection is closed before the file is copied, so the copy is not taken from a database
  // still in use.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
  QFile::copy(ProjectDBFileName(), base);
  ours.clear();
  yardstick.clear();
  QString oursSum, rawSum;
  // total() gives 0.0 where sum() would give NULL, and the fixed three decimals let the two
  // databases be compared as plain text.
  const QString sumSQL = QStringLiteral("Select Printf('%.3f', total(SDHJ)) From %1 Where Period = 3 And GUIDB = :n And "
                                        "ProID = 1")
                             .arg(table);
  for (int run = 0; run < 3; ++run) {
    ProjectFromBase(base);
    CreateGSListValue();
    ReleaseProjectFrames();
    {
      auto* frame = new TfmProFBFXA(&panel);
      frame->InitFrame();
      frame->LoadData(context);
      ours.push_back(EditSaveOurs(*frame));
      delete frame;
    }
    ReleaseProjectFrames();
    FreeGSListValue();
    // ApprovedItems opens the file through a connection of its own, so the project's connection is
    // closed first.
    DisconnectProjectDB();
    oursSum = ApprovedItems(ProjectDBFileName(), sumSQL, context);
    // QFile::copy does not overwrite an existing file; without the removal the second run would
    // work on rows the first had already updated.
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    yardstick.push_back(EditSaveRaw(rawPath, table, context));
  }
  // Read once, after the loop: every run starts from the same base, and oursSum likewise holds the
  // last run's figure.
  rawSum = ApprovedItems(rawPath, sumSQL, context);
  if (oursSum != rawSum) {
    // The temporary directory disappears when main returns, so the last 3,000 bytes of each log or
    // text file in it are printed while they still exist.
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("*.log"), QStringLiteral("*.txt")}, QDir::Files)) {
      QFile f(dir.filePath(name));
      f.open(QIODevice::ReadOnly);
      std::fprintf(stderr, "%s\n", f.readAll().right(3000).constData());
    }
    std::fprintf(stderr, "bench_sheet_frames: approved items differ: %s vs %s\n", oursSum.toUtf8().constData(),
                 rawSum.toUtf8().constData());
    return 1;
  }
  std::printf("one approved rate on every item and the save: ours %.1f ms, raw SQLite %.1f ms\n", Least(ours),
              Least(yardstick));
  std::printf("ratio: frame_sheet_edit_save_vs_raw %.3f\n", Least(ours) / Least(yardstick));
  return 0;
}
