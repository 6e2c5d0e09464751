// The progress window's sheet calculations on one unit work of a project made from the template
// database: an items sheet of 8,041 rows (2,000 bill items, each with a quota row and two material
// rows, under 40 divisions), 1,500 measures (500 lump-sum ones, 100 of them priced by a formula
// naming 分部分项清单合计, and 1,000 unit-price ones), 200 other items and 800 resource rows.
// - A uniform declared rate of 60 on the items sheet (every bill row's rule and roll-up, the measure
//   refresh and the resource re-sums), against a yardstick run in the same process: the same item
//   rows in plain in-memory rows, the same row rule on them, the spread and the ancestor sums
//   through hash maps by DataID and the totals in one loop. The sums of SBMoney, SDHJ and LJMoney
//   of the bill rows must agree. Prints "ratio: progress_uniform_rate_8000_vs_loop <ours / loop>".
// - One cell edit: the approved quantity of a bill item deep in the tree through its handler with
//   the roll-up. Prints "ms: progress_cell_edit_8000_rows <least of the runs>".
#include "app/calc/uCalcRow.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetCalc.h"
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

// The counts for the two measure tables include their root row: the loops insert 499 lump-sum and
// 999 unit-price rows below one root. The formula rows are the first 100 of the lump-sum rows, not
// extra ones. 2,000 items over 40 divisions give 50 items per division.
constexpr int kDivisions = 40, kItems = 2000, kLumpSum = 500, kFormulaRows = 100, kUnitPrice = 1000;
constexpr int kOtherItems = 200, kResources = 800;

// One segment of a DataID: the number padded with zeros to eight digits, so 12 becomes 00000012. A
// row's DataID is its parent's DataID plus one such segment, which is why cutting eight characters
// off a key gives the parent's key. A number above 99,999,999 would break that fixed width.
QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// Fills the contract tables with a deterministic bill, so that runs are comparable. Values come
// from the loop index by modulo, not from random numbers. It writes through dmData().ConJS, so
// StartProgreBench has to succeed first.
void BuildBill() {
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                            "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(QStringLiteral("c1"));
  CreateModuleDefaultNodes(QStringLiteral("c1"), 8);
  db.Execute(QStringLiteral("Update ProgreTree Set IsShow = 1"));
  // One transaction around the thousands of inserts; without it SQLite would commit after each
  // statement and setup would take far longer.
  db.StartTransaction();
  const auto prepare = [&db](const char* sql) { return db.Prepare(QString::fromUtf8(sql)); };
  // Runs a prepared insert again with new values. The reset has to come before the binding,
  // because SQLite refuses to bind to a statement that has been stepped and not reset. The buffer
  // is declared here so that it outlives the step.
  const auto run = [&db](sqlite3_stmt* s, const QVariantList& values) {
    sqlite3_reset(s);
    QByteArray buffer;
    db::BindValues(s, values, buffer);
    if (sqlite3_step(s) != SQLITE_DONE) db.Raise(QStringLiteral("bench"));
  };
  sqlite3_stmt* tree = prepare("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                               "Values (?, ?, 'c1', ?, ?, ?, ?, ?, ?)");
  // A chain of project, section and unit, with keys of 8, 16 and 24 characters. The unit u1 is the
  // GUIDE of the rows inserted below and the node OpenUnit looks for.
  run(tree, {"cP", "", "项目", 1, "0", Key8(1), 1, 1});
  run(tree, {"cS", "cP", "单项", 2, Key8(1), Key8(1) + Key8(1), 2, 2});
  run(tree, {"u1", "cS", "单位工程", 3, Key8(1) + Key8(1), Key8(1) + Key8(1) + Key8(1), 3, 3});
  sqlite3_stmt* item = prepare(
      "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, GGXH, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
      "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', 'u1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
  // ProID gives the kind of row in this sheet: -1 for the root, 0 for a division, 1 for a bill
  // item, 2 for a quota row and 3 for a material row. The loops below depend on 1 marking the bill
  // items.
  run(item, {"r", "", -1, "", "单位工程", "", "", 0, 0, 0, 0, 0, "0", Key8(1), 0});
  for (int d = 1; d <= kDivisions; ++d)
    run(item, {QStringLiteral("d%1").arg(d), "r", 0, QStringLiteral("01%1").arg(d), QStringLiteral("分部%1").arg(d), "", "", 0, 0,
               0, 0, 0, Key8(1), Key8(1) + Key8(d), 1});
  for (int i = 0; i < kItems; ++i) {
    // Items are dealt out to the divisions in turn, so neighbours in insertion order belong to
    // different divisions. Item 85 goes to division 85 % 40 + 1 = 6 as number 85 / 40 + 1 = 3,
    // with the key segments 1, 6, 3.
    const int d = i % kDivisions + 1;
    const QString key = QStringLiteral("i%1").arg(i);
    const QString id = Key8(1) + Key8(d) + Key8(i / kDivisions + 1);
    // Quantities run from 10 to 26 and prices from 12.5 to 18.5. Item 85 gets 10 and 13.5, hence a
    // total of 135.
    const double q = 10 + i % 17, p = 12.5 + i % 7;
    run(item, {key, QStringLiteral("d%1").arg(d), 1, QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')),
               QStringLiteral("清单项%1").arg(i), "", "m3", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2),
               Key8(1) + Key8(d), id, 2});
    run(item, {key + "q", key, 2, "A1-1", "定额", "", "m3", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), id,
               id + Key8(1), 3});
    for (int m = 1; m <= 2; ++m)
      run(item, {key + QStringLiteral("m%1").arg(m), key + "q", 3, "", QStringLiteral("材料%1").arg((i * 2 + m) % kResources + 1),
                 "", "t", q * m * 0.1, 2.5 * m, RoundByFormat3(q * m * 0.25), 0, 0, id + Key8(1), id + Key8(1) + Key8(m), 4});
  }
  sqlite3_stmt* lumpSum = prepare(
      "Insert Into CJZDWZJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, FL, QFJSBDS_ZhongWen, "
      "AFLJQ, Parent, DataID, Level, IsDel) Values (?, ?, 'c1', 'u1', ?, ?, ?, '项', ?, ?, ?, 2.5, ?, 0, ?, ?, ?, 0)");
  run(lumpSum, {"zr", "", -1, "", "总价措施", 0, 0, 0, "", "0", Key8(1), 0});
  // Starts at 1 because the root row is already counted in kLumpSum. The first 100 rows carry the
  // formula text and quantity 0; the others have quantity 1 and an empty formula.
  for (int m = 1; m < kLumpSum; ++m)
    run(lumpSum, {QStringLiteral("z%1").arg(m), "zr", 1, QStringLiteral("0117%1").arg(m), QStringLiteral("总价措施%1").arg(m),
                  m <= kFormulaRows ? 0 : 1, 40, 4000, m <= kFormulaRows ? "分部分项清单合计" : "", Key8(1), Key8(1) + Key8(m), 1});
  sqlite3_stmt* unitPrice = prepare(
      "Insert Into CJZDWDJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, AFLJQ, Parent, DataID, "
      "Level, IsDel) Values (?, ?, 'c1', 'u1', ?, ?, ?, 'm2', ?, ?, ?, 0, ?, ?, ?, 0)");
  run(unitPrice, {"jr", "", -1, "", "单价措施", 0, 0, 0, "0", Key8(1), 0});
  for (int m = 1; m < kUnitPrice; ++m)
    run(unitPrice, {QStringLiteral("j%1").arg(m), "jr", 1, QStringLiteral("0118%1").arg(m), QStringLiteral("单价措施%1").arg(m),
                    5 + m % 3, 40, RoundByFormat3((5 + m % 3) * 40.0), Key8(1), Key8(1) + Key8(m), 1});
  sqlite3_stmt* other = prepare("Insert Into CJZDWQTXM_QT (GUIDA, GUIDD, GUIDE, Name, Unit, Money) Values (?, 'c1', 'u1', ?, "
                                "'项', ?)");
  for (int o = 1; o <= kOtherItems; ++o) run(other, {QStringLiteral("t%1").arg(o), QStringLiteral("其他%1").arg(o), 100.0 * o});
  sqlite3_stmt* resource = prepare("Insert Into CJZDWGLJHZ (GUIDA, GUIDD, GUIDE, Code, Name, GGXH, DW, SL, CLDJ, IsJGCL, "
                                   "IsDel) Values (?, 'c1', 'u1', ?, ?, '', 't', ?, ?, ?, 0)");
  // Names run from 1 to 800, the same range the material rows draw from with (i * 2 + m) %
  // kResources + 1. Every tenth resource has IsJGCL set, 80 in all.
  for (int r = 1; r <= kResources; ++r)
    run(resource, {QStringLiteral("g%1").arg(r), QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r), 100 + r % 9,
                   3.5 + r % 4, r % 10 == 0 ? 1 : 0});
  for (sqlite3_stmt* s : {tree, item, lumpSum, unitPrice, other, resource}) sqlite3_finalize(s);
  db.Commit();
}

// A minimal form around the sheets: it passes the base form's two hooks on to them, so saving
// works without the real window.
class THost : public TfmBaseForm {
 public:
  // The sheets must exist before calc, which takes them in its constructor; the declaration order
  // of the members below guarantees this. InitFormComponents runs in the body, when both members
  // are built.
  THost() : sheets(*this), calc(sheets) { InitFormComponents(); }
  void CollectDataLists() override { sheets.CollectDataLists(); }
  void AfterSaveDataSet(db::DataSet& dataSet) override { sheets.AfterDataSetSaved(dataSet); }
  progress::TProgreSheets sheets;
  progress::TProgreSheetCalc calc;
};

// Brings the sheets to the unit filled by BuildBill. The steps build on each other: the period's
// node is located before it is saved as the shown one, and the unit is located in the child tree
// before OpenTreeNode opens it.
void OpenUnit(THost& host) {
  progress::TProgreSheets& s = host.sheets;
  s.InitNavBar();
  s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"),
                          dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where Period = 1 And "
                                                                    "ProType = 2 And IsType = 1 And IsDel >= 0")));
  s.SaveShownNode(progress::kNodeInContract);
  s.Period = 1;
  s.OpenInContractTree();
  s.FillShownTreeSummary(1);
  s.qryChildTreeHTN->Locate(QStringLiteral("GUIDC"), QStringLiteral("u1"));
  s.OpenTreeNode();
}

// ---- the yardstick ----------------------------------------------------------------------------------

const QStringList kRuleFields = {"ProID",   "IsType",  "YSHTGCL", "YSHTDJ",  "YSHTHJ",  "DERGF",   "DERGFHJ",
                                 "SBL",     "SBBL",    "SBMoney", "SDL",     "SDBL",    "SDHJ",    "UpLJL",
                                 "UpLJMoney", "LJL",   "LJBL",    "LJMoney", "SYL",     "SYBL",    "SYMoney",
                                 "SHCELC",  "SHCEHJC", "SBBLTag", "SDBLTag", "SB_DERGFMoney", "SD_DERGFMoney",
                                 "LJ_DERGFMoney", "SY_DERGFMoney", "DERGF_SHCEHJC", "DataID", "Parent"};

// Copies the sheet into plain rows that hold just the columns in kRuleFields, so a column that the
// rule or the loop uses has to be listed there. Field indexes are looked up once, not once per
// row.
std::vector<calc::MemRow> PlainRows(const db::DataSet& sheet) {
  std::vector<calc::MemRow> rows;
  rows.reserve(size_t(sheet.RecordCount()));
  std::vector<int> fields;
  for (const QString& f : kRuleFields) fields.push_back(sheet.FieldIndex(f));
  for (int r = 0; r < sheet.RecordCount(); ++r) {
    calc::MemRow row(kRuleFields);
    for (int i = 0; i < kRuleFields.size(); ++i) row.Put(kRuleFields[i], sheet.RowValue(r, fields[size_t(i)]));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The rate through the same rule on every bill row, the rows below by a hash map, the ancestors by
// another, the totals in one loop.
progre::TMoneySet UniformRateLoop(std::vector<calc::MemRow>& rows, double rate) {
  QHash<QString, int> byKey;
  QHash<QString, std::vector<int>> children;
  for (int i = 0; i < int(rows.size()); ++i) {
    byKey.insert(rows[size_t(i)].Text("DataID"), i);
    children[rows[size_t(i)].Text("Parent")].push_back(i);
  }
  static const std::vector<int> none;
  // Returns a reference to avoid copying, with a shared empty list for rows that have no children.
  // The map is not changed after it is filled, so the references stay valid.
  const auto childrenOf = [&](const QString& key) -> const std::vector<int>& {
    const auto it = children.constFind(key);
    return it == children.cend() ? none : *it;
  };
  // Collects all descendants of a row, without the row itself, using an explicit stack instead of
  // recursion. For a bill item of this project that is three rows: the quota row and its two
  // materials.
  const auto below = [&](int row) {
    std::vector<int> found, pending{row};
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      for (int child : childrenOf(rows[size_t(at)].Text("DataID"))) {
        found.push_back(child);
        pending.push_back(child);
      }
    }
    return found;
  };
  const double value = RoundByFormat4(rate);
  for (int i = 0; i < int(rows.size()); ++i) {
    calc::MemRow& row = rows[size_t(i)];
    // Starts from bill items alone; the quota and material rows get their rate through below(),
    // and the groups get sums instead of a rate.
    if (row.Int("ProID") != 1) continue;
    row.Edit();
    row.SetFloat("SBBL", value);
    progress::RecalcFBFXRow(row, "SBBL");
    for (int r : below(i)) {
      calc::MemRow& sub = rows[size_t(r)];
      sub.Edit();
      sub.SetFloat("SBBL", value);
      progress::RecalcFBFXRow(sub, "SBBL");
    }
    QString key = row.Text("Parent");
    // Walks from the division up to the root, by cutting one segment per step. A 16-character
    // parent key gives two passes. The order matters, since the root adds up divisions that must
    // already be current. The sums are redone after each item, about 50 children for the division
    // and 40 for the root, rather than once at the end.
    for (int level = key.size() / 8; level > 0; --level, key.chop(8)) {
      progre::TMoneySet sum;
      for (int child : childrenOf(key))
        for (int m = 0; m < progre::kMoneyCount; ++m) sum.v[m] += rows[size_t(child)].Float(progre::kMoneyColumns[m]);
      const auto ancestor = byKey.constFind(key);
      if (ancestor == byKey.cend()) continue;
      calc::MemRow& group = rows[size_t(*ancestor)];
      group.Edit();
      for (int m = 0; m < progre::kMoneyCount; ++m) group.SetFloat(progre::kMoneyColumns[m], sum.v[m]);
    }
  }
  // Adds bill items alone, because divisions, quota rows and the root carry the same money again.
  // Rounding comes last, as in BillSums, so the two results can be compared.
  progre::TMoneySet totals;
  for (const calc::MemRow& row : rows)
    if (row.Int("ProID") == 1)
      for (int m = 0; m < progre::kMoneyCount; ++m) totals.v[m] += row.Float(progre::kMoneyColumns[m]);
  return progre::Rounded(totals);
}

// The same totals as at the end of UniformRateLoop, read from the sheet instead of the plain rows.
progre::TMoneySet BillSums(const db::DataSet& sheet) {
  progre::TMoneySet sum;
  const int proID = sheet.FieldIndex(QStringLiteral("ProID"));
  for (int r = 0; r < sheet.RecordCount(); ++r)
    if (sheet.RowValue(r, proID).toInt() == 1)
      for (int m = 0; m < progre::kMoneyCount; ++m)
        sum.v[m] += sheet.RowValue(r, sheet.FieldIndex(QLatin1String(progre::kMoneyColumns[m]))).toDouble();
  return progre::Rounded(sum);
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which is when Qt picks its platform plugin. A
  // value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Declared before the host, so the directory is removed only after the host has been destroyed.
  QTemporaryDir dir;
  if (!StartProgreBench(dir, "bench_progre_sheets")) return 1;
  BuildBill();
  progress::AddProgressPeriod(
      dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 0 And GUIDE = 'c1'")).toString(),
      {QStringLiteral("第1期"), QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")});
  CreateGSListValue();
  THost host;
  progress::TProgreSheets& s = host.sheets;
  OpenUnit(host);
  // The formula rows, priced by their formula, as a user chose it.
  host.SaveDataLists();
  dmData().ConJS.Execute(QStringLiteral("Update ProgreHTNCSXM Set SB_JSGSType = '公式计算' Where IsType = 0 And "
                                        "SB_JSGS = '分部分项清单合计'"));
  // The update above went straight to the table, so the open queries still hold the old type until
  // they are read again.
  s.ReloadOpenQueries();

  std::vector<double> ours, loop;
  progre::TMoneySet window, plain;
  // The rate changes from 60 to 61 to 62, so no run merely writes the value already there.
  for (int run = 0; run < 3; ++run) {
    // The snapshot is taken before the sheet is recalculated and outside the timed span, so both
    // sides start from the same values and the copying is not charged to the yardstick.
    std::vector<calc::MemRow> rows = PlainRows(*s.qryHTNFBFX);
    QElapsedTimer timer;
    timer.start();
    host.calc.SetUniformRate(int(progress::TInContractSheet::Items), 1, 60 + run);
    ours.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    plain = UniformRateLoop(rows, 60 + run);
    loop.push_back(timer.nsecsElapsed() / 1e6);
    // Overwritten in each run, like plain, so the check below compares the last run, at rate 62.
    window = BillSums(*s.qryHTNFBFX);
  }
  // Indexes 0, 1 and 2 are SBMoney, SDHJ and LJMoney. Both sides are already rounded, so the
  // tolerance allows for no more than floating-point noise. A difference ends the program before a
  // ratio is printed.
  for (int m : {0, 1, 2})
    if (std::fabs(window.v[m] - plain.v[m]) > 1e-6) {
      std::fprintf(stderr, "bench_progre_sheets: %s differs: %.2f vs %.2f\n", progre::kMoneyColumns[m], window.v[m], plain.v[m]);
      return 1;
    }
  std::printf("uniform declared rate (%d item rows, %d measures): ours %.1f ms, plain loop %.1f ms; SBMoney %.2f, SDHJ %.2f, "
              "LJMoney %.2f\n",
              s.qryHTNFBFX->RecordCount(), s.qryHTNCSXM->RecordCount() + s.qryHTNDJCS->RecordCount(), Least(ours),
              Least(loop), window.v[0], window.v[1], window.v[2]);
  // Compares the fastest run of each side, which dampens noise from the machine. With 30 ms
  // against 20 ms it would print 1.500; lower is better.
  std::printf("ratio: progress_uniform_rate_8000_vs_loop %.3f\n", Least(ours) / Least(loop));

  // One approved quantity typed into the last bill item.
  db::Query& items = *s.qryHTNFBFX;
  std::vector<double> edits;
  for (int run = 0; run < 5; ++run) {
    // Item 1999 is number 50 of division 40, the last one of the last division. It is located
    // again in each run, before the timer starts, so the search is not measured.
    items.Locate(QStringLiteral("GUIDC"), QStringLiteral("i%1").arg(kItems - 1));
    QElapsedTimer timer;
    timer.start();
    items.Edit();
    // Types 3, 4, 5, 6 and 7 in turn, so each run is a real change of the value.
    items.FieldByName(QStringLiteral("SDL")).SetText(QString::number(3 + run));
    // Ends the edit while the timer is still running, so the work done on leaving edit mode counts
    // as part of the cell edit.
    items.CheckBrowseMode();
    edits.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("one cell edit with its roll-up (%d item rows): %.1f ms\n", items.RecordCount(), Least(edits));
  std::printf("ms: progress_cell_edit_8000_rows %.1f\n", Least(edits));
  return 0;
}
