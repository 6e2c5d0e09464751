// The price adjustments of a period on a contract of two unit works with 2,000 bill items and three
// periods with approved figures, each against a yardstick run in the same process:
// - applying a labour range of both unit works over periods 1-3 (fee items, 6,000 adjustment rows,
//   the labour recalculation), against the same rows computed in a loop from bare prepared SELECTs
//   and written by one prepared upsert loop in one transaction on a copy of the database, then the
//   same item sums; the sums of JCHJ and LJTCMoney of both databases must agree;
// - "重新计算汇总" of a material class of 400 rows (the row rule with CGPrice, the fee items, the
//   roll-up into the period fee summary), against the same row rule on in-memory rows and the sum in
//   a loop.
// Prints "ratio: progress_labour_range_vs_raw_sqlite <ours / yardstick>" and
// "ratio: progress_material_resum_vs_loop <ours / yardstick>".
#include "app/calc/uCalcRow.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "bench/progress/ProgreBenchRun.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Two unit works with 1,000 items each and three periods give 2 * 1,000 * 3 = 6,000 adjustment
// rows. Both sides of the labour comparison take their rows from the same base database, so
// changing these counts scales both.
constexpr int kUnits = 2;
constexpr int kItemsPerUnit = 1000;
constexpr int kClasses = 10;
constexpr int kClassRows = 400;   // in the class that is summed again
// With kClasses at 10, the nine other classes add 9 * 40 = 360 rows, so the class being summed
// again shares its table with rows that must not enter its total.
constexpr int kOtherRows = 40;    // in each other class
const QString kContract = QStringLiteral("c1");

// Pads to eight digits: 12 becomes 00000012. A DataID is built by joining one such key per tree
// level, so a child's DataID starts with its parent's and text order follows tree order.
QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
db::Connection& Db() { return dmData().ConJS; }

void BuildBill() {
  Db().Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                              "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(kContract);
  CreateModuleDefaultNodes(kContract, 8);
  Db().Execute(QStringLiteral("Update ProgreTree Set IsShow = 1"));
  // All bill rows go in under one transaction, which spares SQLite a commit for each of the 2,000
  // items.
  progress::InProjectTransaction([] {
    progress::TPreparedStatement tree(QStringLiteral(
        "Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, SonCount, AutoID, IsDel) Values (?, ?, "
        "'c1', ?, ?, ?, ?, ?, ?, ?, 0)"));
    progress::TPreparedStatement item(QStringLiteral(
        "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
        "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', ?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
    progress::TPreparedStatement resource(QStringLiteral(
        "Insert Into CJZDWGLJHZ (GUIDA, GUIDD, GUIDE, Code, Name, GGXH, DW, SL, CLDJ, IsJGCL, IsDel) Values (?, 'c1', ?, ?, "
        "?, '', 't', 10, ?, 0, 0)"));
    tree.Run({"cP", "", "项目", 1, "0", Key8(1), 0, 1, 1});
    tree.Run({"cS", "cP", "单项", 2, Key8(1), Key8(1) + Key8(1), 1, kUnits, 2});
    for (int u = 1; u <= kUnits; ++u) {
      const QString unit = QStringLiteral("u%1").arg(u);
      // A unit work's DataID has three keys, 24 characters, and its parent is the 16-character key
      // of the row above. AutoID goes on from the 1 and 2 of the two rows before it, so the unit
      // works get 3 and 4.
      tree.Run({unit, "cS", QStringLiteral("单位工程%1").arg(u), 3, Key8(1) + Key8(1), Key8(1) + Key8(1) + Key8(u), 2, 0,
                2 + u});
      // The root row of the unit work's bill, marked by ProID -1 and Parent "0". The items below
      // refer to it by GUIDB and by its DataID, Key8(1).
      item.Run({unit + "r", "", unit, -1, "", "单位工程", 0, 0, 0, 0, 0, "0", Key8(1), 0});
      for (int i = 0; i < kItemsPerUnit; ++i) {
        // The remainders vary the figures without random numbers, so each run has the same data.
        // Item 20 gets q = 10 + 3 = 13 and p = 12.5 + 6 = 18.5, hence a total of 240.5 and a
        // labour total of 13 * 3.2 = 41.6.
        const double q = 10 + i % 17, p = 12.5 + i % 7;
        item.Run({unit + QStringLiteral("i%1").arg(i), unit + "r", unit, 1, QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("清单项%1").arg(i), q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), Key8(1),
                  Key8(1) + Key8(i + 1), 1});
      }
      for (int r = 1; r <= 40; ++r)
        resource.Run({unit + QStringLiteral("g%1").arg(r), unit, QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r),
                      100 + r});
    }
  });
}

QString AddRowKey() {
  return Db().ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 0 And GUIDE = 'c1'")).toString();
}
// Finds the tree row of a period by its IsType. The callers use -1 for the period's own row, 3 for
// the page the labour range writes to and 4 for the material page.
QString Node(int period, int kind) {
  return Db()
      .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = :k And Period = :p"),
                   {{QStringLiteral("k"), kind}, {QStringLiteral("p"), period}})
      .toString();
}

// Three periods, each with approved quantities; the range of period 3 over all three.
void Periods() {
  // Each period gets its approved figures before the next one is added. With YSHTGCL 13 in period
  // 2, SDL becomes 13 * 0.3 + 2 = 5.9 and SD_DERGFMoney 5.9 * 3.2 = 18.88.
  for (int p = 1; p <= 3; ++p) {
    progress::AddProgressPeriod(AddRowKey(), {QStringLiteral("第%1期").arg(p), QStringLiteral("2024-0%1-01").arg(p),
                                              QStringLiteral("2024-0%1-28").arg(p)});
    Db().Execute(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.3 + :p, 2), SD_DERGFMoney = Round((YSHTGCL * 0.3 + :p) "
                                "* 3.2, 2) Where Period = :p And ProID = 1")
                     .arg(progress::QuotedItemTable(kContract)),
                 {{QStringLiteral("p"), p}});
  }
  // A second loop, because each range row names the row of period 3 in GUIDE, which exists only
  // after all periods have been added. GUIDC names the period the row covers. TZQXS is 106, 107
  // and 108 against a JQXS of 100, so the periods adjust by 6, 7 and 8 percent.
  for (int u = 1; u <= kUnits; ++u)
    for (int p = 1; p <= 3; ++p)
      Db().Execute(QStringLiteral("Insert Into ProgreXSFW (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, JQXS, TZQXS, IsDel) Values (:a, "
                                  ":u, :c, 'c1', :e, 100, :t, 0)"),
                   {{QStringLiteral("a"), QStringLiteral("x%1%2").arg(u).arg(p)},
                    {QStringLiteral("u"), QStringLiteral("u%1").arg(u)},
                    {QStringLiteral("c"), Node(p, -1)},
                    {QStringLiteral("e"), Node(3, -1)},
                    {QStringLiteral("t"), 105 + p}});
}

// A window base that is never shown, with the adjustments wired as the window wires them.
class TWindowData : public TfmBaseForm {
 public:
  TWindowData() : sheets(*this), labour(sheets), material(sheets) { InitFormComponents(); }
  void CollectDataLists() override { sheets.CollectDataLists(); }
  void AfterSaveDataSet(db::DataSet& d) override { sheets.AfterDataSetSaved(d); }
  // Members are initialised in the order of declaration, so sheets has to stay ahead of labour and
  // material, which are constructed from it.
  progress::TProgreSheets sheets;
  progress::TLabourAdjust labour;
  progress::TMaterialAdjust material;
};

// Makes a node the shown one: the bar is filled first, then the cursor moves to the node, and the
// kind and period are read from the row it stands on. The material page is opened only after this.
void OpenNode(progress::TProgreSheets& s, const QString& node) {
  s.InitNavBar();
  s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
  const progress::TNavRow nav = s.NavRow();
  s.SaveShownNode(nav.IsType);
  s.Period = nav.Period;
}

// ---- the labour range ---------------------------------------------------------------------------

struct Raw {
  // A connection of its own, outside the program's database layer, so that the yardstick pays for
  // SQLite alone. It is closed with the object, and by then its statements must be finalized,
  // since sqlite3_close refuses while one is open.
  explicit Raw(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Raw() { sqlite3_close(db); }
  // The caller owns the statement and finalizes it. If the SQL does not compile, the result is
  // null.
  sqlite3_stmt* Prepare(const QString& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    return s;
  }
  // Takes the first column of the first row, or 0 when the query yields no row.
  double Number(const QString& sql) {
    sqlite3_stmt* s = Prepare(sql);
    const double value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
    sqlite3_finalize(s);
    return value;
  }
  void Exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3* db = nullptr;
};

void BindText(sqlite3_stmt* s, int index, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the text at once; bytes is gone when this function returns,
  // long before the statement is stepped.
  sqlite3_bind_text(s, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}
QString ColumnText(sqlite3_stmt* s, int i) {
  // The copy is needed because SQLite's pointer lasts only until the next step or conversion. A
  // NULL column gives an empty string.
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
}

// Works in three steps inside one transaction: the fee items, one detail row per item and range
// row, then the sums on the items. Period 3 and contract c1 are written into the SQL, so a
// different range in main needs the same change here.
void YardstickRange(const QString& path, const QString& items, const QString& periodRow, const QString& page) {
  Raw raw(path);
  raw.Exec("Begin");
  // Fee items of the unit works from the template.
  sqlite3_stmt* fees = raw.Prepare(QStringLiteral(
      "Insert Into ProgreTCQFB (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Code, Name, Label, JSJC, Tax, Money, IsType, "
      "IsExpanded, IsDel) Select c.GUIDA || m.SID, c.GUIDA, m.GUIDA, '', ?1, 'c1', m.Code, m.Name, m.MoneyType, m.JiShu, "
      "m.Tax, 0, 3, 1, 0 From ProgreChildTree c, SetMoney m Where c.CJZLeve = 3 And c.GUIDB = ?2"));
  BindText(fees, 1, page);
  BindText(fees, 2, periodRow);
  // An Insert from a Select returns no rows, so this single step runs the whole statement.
  sqlite3_step(fees);
  sqlite3_finalize(fees);
  // The detail rows computed from the range and the approved figures, one upsert each.
  sqlite3_stmt* read = raw.Prepare(QStringLiteral(
      "Select r.GUIDA || x.SID, r.GUIDB, r.GUIDC, r.DataID, r.DataID || substr('00000000' || x.SID, -8), t.Name, t.SID, "
      "t.Period, b.SDL, b.SD_DERGFMoney, x.JQXS, x.TZQXS, r.HTGCL, r.DERGFHJ From ProgreRGFTC r Join ProgreChildTree c On "
      "c.GUIDA = r.GUIDB Join ProgreXSFW x On x.GUIDE = c.GUIDB And x.GUIDB = c.GUIDC Join ProgreTree t On t.GUIDA = x.GUIDC "
      "Left Join %1 b On b.GUIDC = r.GUIDC And b.Period = t.Period And b.IsDel = 0 And b.ProID = 1 Where r.IsType = 0 And "
      "r.IsDel = 0 And r.Period = 3 And c.GUIDB = ?1")
                                       .arg(items));
  // Each item meets the three range rows of its unit work. The new key is the item's GUIDA
  // followed by the range row's SID, and the DataID extends the item's by that SID in eight
  // digits. Through the Left Join an item without approved figures still yields a row, whose NULL
  // quantity reads as 0.
  BindText(read, 1, periodRow);
  sqlite3_stmt* upsert = raw.Prepare(QStringLiteral(
      "Insert Into ProgreRGFTC (GUIDA, GUIDB, GUIDC, Parent, DataID, Code, Name, PID, MID, JSGCL, OriDERGF, JQRGFXS, "
      "TZQRGFXS, HTGCL, DERGFHJ, JCHJ, IsType, ColorID, Period, GUIDE, IsDel) Values (?1, ?2, ?3, ?4, ?5, ?6, '', ?7, ?8, "
      "?9, ?10, ?11, ?12, ?13, ?14, ?15, 1, 3, 3, 'c1', 0) On Conflict(GUIDA) Do Update Set JSGCL = excluded.JSGCL, "
      "OriDERGF = excluded.OriDERGF, JCHJ = excluded.JCHJ"));
  // Keyed by DataID followed by GUIDB, so that items with the same DataID in two unit works keep
  // separate sums. The loop over the items below must build the same key.
  QHash<QString, std::pair<double, double>> sums;
  // The upsert writes into the table this Select is reading. That does not feed the loop, because
  // the Select takes rows with IsType 0 and the inserted ones have IsType 1.
  while (sqlite3_step(read) == SQLITE_ROW) {
    const double quantity = RoundByFormat1(sqlite3_column_double(read, 8));
    const double contract = sqlite3_column_double(read, 12), labour = sqlite3_column_double(read, 13);
    // The labour share of the approved quantity; a contract quantity of 0 gives 0 instead of a
    // division by zero. Quantity 5.9 of 13 with a labour total of 41.6 gives 18.88, and the step
    // from 100 to 107 percent then makes 7 * 18.88 / 100 = 1.3216 before rounding.
    const double amount = contract == 0 ? 0 : RoundByFormat3(quantity / contract * labour);
    const double money =
        RoundByFormat3((sqlite3_column_double(read, 11) - sqlite3_column_double(read, 10)) * amount / 100);
    // SQLite rejects new bindings on a statement that has been stepped and not reset.
    sqlite3_reset(upsert);
    // Result columns count from 0 and parameters from 1, hence i + 1. Column 5, the period's name,
    // lands in Code.
    for (int i : {0, 1, 2, 3, 4, 5}) BindText(upsert, i + 1, ColumnText(read, i));
    sqlite3_bind_int(upsert, 7, sqlite3_column_int(read, 6));
    sqlite3_bind_int(upsert, 8, sqlite3_column_int(read, 7));
    sqlite3_bind_double(upsert, 9, quantity);
    sqlite3_bind_double(upsert, 10, amount);
    sqlite3_bind_double(upsert, 11, sqlite3_column_double(read, 10));
    sqlite3_bind_double(upsert, 12, sqlite3_column_double(read, 11));
    sqlite3_bind_double(upsert, 13, contract);
    sqlite3_bind_double(upsert, 14, labour);
    sqlite3_bind_double(upsert, 15, money);
    sqlite3_step(upsert);
    // A key seen for the first time starts at zero for both sums. The rounded figures are added,
    // so an item equals the sum of its rows as stored.
    auto& sum = sums[ColumnText(read, 3) + ColumnText(read, 1)];
    sum.first += quantity;
    sum.second += money;
  }
  sqlite3_finalize(read);
  sqlite3_finalize(upsert);
  // The items take the sums of their rows.
  sqlite3_stmt* items0 = raw.Prepare(QStringLiteral(
      "Select SID, DataID, GUIDB, IfNull(UpTCL, 0), IfNull(UpTCMoney, 0) From ProgreRGFTC Where IsType = 0 And Period = 3"));
  sqlite3_stmt* update = raw.Prepare(QStringLiteral(
      "Update ProgreRGFTC Set JSGCL = ?1, JCHJ = ?2, LJTCL = ?3, LJTCMoney = ?4 Where SID = ?5"));
  while (sqlite3_step(items0) == SQLITE_ROW) {
    // An item without detail rows finds no entry and gets zeros, which also clears any older
    // figures.
    const auto sum = sums.value(ColumnText(items0, 1) + ColumnText(items0, 2));
    const double quantity = RoundByFormat1(sum.first), money = RoundByFormat3(sum.second);
    sqlite3_reset(update);
    sqlite3_bind_double(update, 1, quantity);
    sqlite3_bind_double(update, 2, money);
    // The running totals are the amounts carried in from earlier periods plus this period's, so
    // they depend on UpTCL and UpTCMoney, which are left unchanged.
    sqlite3_bind_double(update, 3, sqlite3_column_double(items0, 3) + quantity);
    sqlite3_bind_double(update, 4, sqlite3_column_double(items0, 4) + money);
    sqlite3_bind_int64(update, 5, sqlite3_column_int64(items0, 0));
    sqlite3_step(update);
  }
  sqlite3_finalize(items0);
  sqlite3_finalize(update);
  raw.Exec("Commit");
}

// There is no filter on IsType, so JCHJ counts the items and their detail rows together. The
// result serves to compare two databases and is not an amount of the contract. total() gives 0
// rather than NULL when nothing matches.
std::pair<double, double> LabourSums(const QString& path) {
  Raw raw(path);
  return {raw.Number(QStringLiteral("Select total(JCHJ) From ProgreRGFTC Where Period = 3 And IsDel = 0")),
          raw.Number(QStringLiteral("Select total(LJTCMoney) From ProgreRGFTC Where Period = 3 And IsDel = 0"))};
}

// ---- the material class ---------------------------------------------------------------------------

void MaterialRows(const QString& root) {
  const QString node = Node(3, 4);
  progress::InProjectTransaction([&] {
    progress::TPreparedStatement row(QStringLiteral(
        "Insert Into ProgreCLTC (GUIDA, GUIDB, GUIDE, Period, Code, Name, GGXH, Unit, HTDJ, JPrice, CGPrice, UpFXXS, "
        "DownFXXS, GS, JSSL, UpTCL, UpTCMoney, IsDel) Values (?, ?, 'c1', 3, ?, ?, '', 't', ?, ?, ?, 5, -5, ?, ?, 0, 0, 0)"));
    for (int c = 0; c < kClasses; ++c) {
      const QString cls = progress::InsertMaterialClass(
          {QStringLiteral("分类%1").arg(c), root, node, root, kContract, 3, 0, 3,
           Db().ScalarValue(QStringLiteral("Select SID From ProgreChildTree Where GUIDA = :g"), {{QStringLiteral("g"), root}})
               .toInt()});
      for (int r = 0; r < (c == 0 ? kClassRows : kOtherRows); ++r) {
        // Base prices lie 10 percent above or below the contract price and CGPrice runs from 80 to
        // 120 percent of it. Row 10 gets 110, 121 and 93.5; as a multiple of five it has the
        // method 直接录入, and its quantity is 15.
        const double contract = 100 + r % 23, base = contract * (r % 3 ? 1.1 : 0.9);
        row.Run({QStringLiteral("m%1_%2").arg(c).arg(r), cls, QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r),
                 contract, base, contract * (0.8 + (r % 9) * 0.05), r % 5 ? QStringLiteral("按风险系数计算") : QStringLiteral("直接录入"),
                 5 + r % 13});
      }
    }
  });
}

// Copies the rows by index into plain memory, so the yardstick can run the row rule without the
// data set's cost and without changing the rows on the page.
std::vector<calc::MemRow> MemoryRows(db::DataSet& rows) {
  std::vector<calc::MemRow> copies;
  const QStringList fields = rows.FieldNames();
  for (int r = 0; r < rows.RecordCount(); ++r) {
    calc::MemRow row(fields);
    for (int f = 0; f < fields.size(); ++f) row.Put(fields[f], rows.RowValue(r, f));
    copies.push_back(std::move(row));
  }
  return copies;
}

}  // namespace

int main(int argc, char** argv) {
  // Lets the benchmark run without a display unless a platform was chosen. It must precede
  // QApplication, which loads the platform plugin.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_progre_adjust")) return 1;
  BuildBill();
  Periods();
  // The table name and the keys of the range are read while the project is still open. They stay
  // valid for the runs, since each database is a copy of this one.
  const QString items = progress::QuotedItemTable(kContract);
  const progress::TLabourRange range{kContract, Node(3, -1), Node(3, 3), 3};
  // The project is closed before its file is copied, so that the copy does not catch a database in
  // use.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));

  std::vector<double> ours, yardstick;
  for (int run = 0; run < 3; ++run) {
    // Starting from the base each time means that every run inserts its rows; on a database
    // already adjusted they would be found in place.
    ProjectFromBase(base);
    CreateGSListValue();
    QElapsedTimer timer;
    timer.start();
    progress::InProjectTransaction([&] { progress::ApplyLabourRange(range); });
    ours.push_back(timer.nsecsElapsed() / 1e6);
    FreeGSListValue();
    DisconnectProjectDB();
    // QFile::copy does not overwrite, so the file of the previous run has to go first.
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    timer.restart();
    // The time includes opening and closing the yardstick's connection, which happen inside the
    // call.
    YardstickRange(rawPath, items, range.PeriodRow, range.Page);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  const auto a = LabourSums(ProjectDBFileName());
  const auto b = LabourSums(rawPath);
  Raw check(ProjectDBFileName());
  const double details = check.Number(QStringLiteral("Select Count(*) From ProgreRGFTC Where IsType = 1 And Period = 3"));
  // The tolerance is relative above 1 and absolute below: sums near 50,000 may differ by 0.05,
  // sums near 0 by 0.000001.
  if (std::fabs(a.first - b.first) > 1e-6 * std::max(1.0, std::fabs(a.first)) ||
      std::fabs(a.second - b.second) > 1e-6 * std::max(1.0, std::fabs(a.second))) {
    std::fprintf(stderr, "bench_progre_adjust: labour sums differ: JCHJ %.4f vs %.4f, LJTCMoney %.4f vs %.4f\n", a.first,
                 b.first, a.second, b.second);
    return 1;
  }
  std::printf("labour range (%.0f adjustment rows, JCHJ %.2f, LJTCMoney %.2f): ours %.1f ms, raw SQLite %.1f ms\n", details,
              a.first, a.second, Least(ours), Least(yardstick));
  std::printf("ratio: progress_labour_range_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));

  // The material class of period 3, summed again as the fee list's command does.
  ConnectProjectDB();
  CreateGSListValue();
  std::vector<double> resum, loop;
  {
    // The window lives in a block of its own so that it is destroyed before the formula variables
    // are freed and the project is closed.
    TWindowData window;
    progress::TProgreSheets& s = window.sheets;
    OpenNode(s, Node(3, 4));
    s.OpenMaterialPage();
    // The page is opened once to learn the key of the root row, under which the classes are
    // inserted, and again afterwards to load them.
    MaterialRows(s.qryCLTCTree->FieldByName(QStringLiteral("GUIDA")).AsString());
    s.OpenMaterialPage();
    s.qryCLTCTree->Locate(QStringLiteral("Name"), QStringLiteral("分类0"));
    window.material.OpenMaterialClass();
    const int rows = s.qryCLTC->RecordCount();
    double total = 0;
    for (int run = 0; run < 5; ++run) {
      QElapsedTimer timer;
      timer.start();
      window.material.ReSumMaterial();
      resum.push_back(timer.nsecsElapsed() / 1e6);
      // The copies are made between the two timings, so neither side is charged for them.
      std::vector<calc::MemRow> copies = MemoryRows(*s.qryCLTC);
      timer.restart();
      total = 0;
      for (calc::MemRow& row : copies) {
        CalcProgreCLTCRow(row, QStringLiteral("CGPrice"));
        total += row.Float(QStringLiteral("JCHJ"));
      }
      loop.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Compares the last loop's total with the class total the program left in SelfData; without
    // this check a faster but wrong re-sum would still print a ratio.
    if (std::fabs(total - s.SelfData.CLFTC.SBMoney) > 1e-6 * std::max(1.0, std::fabs(total))) {
      std::fprintf(stderr, "bench_progre_adjust: class totals differ: %.4f vs %.4f\n", s.SelfData.CLFTC.SBMoney, total);
      return 1;
    }
    std::printf("material class re-sum (%d rows, total %.2f): ours %.2f ms, row rule loop %.3f ms\n", rows, total,
                Least(resum), Least(loop));
  }
  FreeGSListValue();
  DisconnectProjectDB();
  std::printf("ratio: progress_material_resum_vs_loop %.3f\n", Least(resum) / Least(loop));
  return 0;
}
