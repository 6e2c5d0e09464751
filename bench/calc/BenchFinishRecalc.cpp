// Whole settlement recalculation of one contract (RecalcFinishTree in modAll, in one project
// transaction) against a yardstick: the same arithmetic in a straight loop over the same rows read
// by raw prepared SELECTs into plain rows, the same row formulas on in-memory rows, sums in plain
// maps, the fee rows' fixed formulas written out, and the write-back as a raw prepared UPDATE loop
// in one transaction. Both start from copies of one database; the sums of the itemised works'
// JSHJ, the measures' JSMoney and the material JCHJ, and every fee-detail line, must agree, or the
// benchmark exits non-zero without a ratio.
// Prints "ratio: settlement_recalc_contract_vs_raw_sqlite <ours / yardstick>".
#include "app/calc/uCalcRow.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include "RawSqlite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using calc::MemRow;

// Per-unit counts. BuildProject runs with two units, so the contract holds 2500 itemised works,
// each with five rows under it.
constexpr int kItemsPerUnit = 1250;        // each with a quota and four resource lines
constexpr int kDetailedItemsPerUnit = 50;  // composed beyond-range prices, five detail rows each
constexpr int kUnitMeasuresPerUnit = 150;  // each with a quota and six resource lines
constexpr int kMaterialNodes = 5;
constexpr int kMaterialsPerNode = 20;  // each with one stage
// The two lists are paired by index. BuildProject passes u + 1 as the unit number to BuildItems
// and BuildLabour alike, which is what makes the GUIDC values of labour rows and bills meet.
const QStringList kUnits{QStringLiteral("u1"), QStringLiteral("u2")};
const QStringList kLabourUnits{QStringLiteral("lu1"), QStringLiteral("lu2")};

// One level of a tree path, zero-padded to eight digits: 12 gives "00000012". A child's DataID is
// its parent's DataID plus one more such key, so chopping eight characters from a path gives the
// path one level up. A number above 99999999 would break that.
QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
// The GUIDA of the contract's summary node of a kind, as "k3" for kind 3. BuildProject creates k1
// to k9 and the other builders hang their rows on them.
QString Node(int kind) { return QStringLiteral("k%1").arg(kind); }

// Short names for the four rounding formats as used below: Q mainly for quantities, P for prices,
// M for money, R for rates and shares. The agreement of both calculations rests on rounding at the
// same steps with the same format, so swapping one or merging two roundings can make the benchmark
// fail.
double Q(double v) { return RoundByFormat1(v); }
double P(double v) { return RoundByFormat2(v); }
double M(double v) { return RoundByFormat3(v); }
double R(double v) { return RoundByFormat4(v); }

// Runs on the project connection, so ConnectProjectDB must have succeeded first.
void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }

using TColumns = std::vector<std::pair<const char*, QVariant>>;

// Builds column list and markers from one list, so they stay in step: {GUIDA, IsDel} gives
// "(GUIDA,IsDel) Values (:GUIDA,:IsDel)". Values are bound, while table and column names go into
// the SQL text as they are.
void InsertRow(const QString& table, const TColumns& columns) {
  QStringList names, marks;
  db::Params params;
  for (const auto& [name, value] : columns) {
    names << QLatin1String(name);
    marks << QStringLiteral(":") + QLatin1String(name);
    params.push_back({QLatin1String(name), value});
  }
  Exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(','), marks.join(',')), params);
}

// A live row of the contract.
void Row(const QString& table, TColumns columns) {
  // Callers must leave out GUIDE and IsDel, or the column would stand twice in the insert. Tables
  // that need other owner columns go through InsertRow instead.
  columns.push_back({"GUIDE", "c1"});
  columns.push_back({"IsDel", 0});
  InsertRow(table, columns);
}

// ---- the project ---------------------------------------------------------------------------

void BuildItems(const QString& unit, int unitNo) {
  // Five top divisions per unit. The items are spread over them by i % 5, 250 to each.
  for (int d = 1; d <= 5; ++d)
    Row("FinishWork_JSFBFX", {{"GUIDB", unit}, {"ProID", 0}, {"Level", 1}, {"DataID", Key8(d)}, {"Parent", "0"}});
  for (int i = 0; i < kItemsPerUnit; ++i) {
    // The division's key followed by the item's own: i = 7 gives "0000000300000008".
    const QString item = Key8(i % 5 + 1) + Key8(i + 1);
    const double q = 10 + i % 7, p = 12.34 + i % 5;
    // i % 25 == 4 implies i % 5 == 4, the group whose settled quantity is 1.2 times the contract
    // quantity. It holds for 50 of the 1250 items.
    const bool detailed = i % 25 == 4;  // settled 120%: beyond the range
    // Detail rows refer to their bill through this value in GUIDD, so it has to be unique across
    // units, hence the unit prefix.
    const QString key = QStringLiteral("%1i%2").arg(unit).arg(i);
    // The settled quantity cycles through 80, 90, 100, 110 and 120% of the contract quantity, so
    // with FXXS at 10 there are items well below, near and above it. GUIDC ("g1-7" for item 7 of
    // the first unit) is the link the labour rows use.
    Row("FinishWork_JSFBFX", {{"GUIDA", key}, {"GUIDB", unit}, {"GUIDC", QStringLiteral("g%1-%2").arg(unitNo).arg(i)},
                              {"ProID", 1}, {"Level", 2}, {"DataID", item}, {"Parent", Key8(i % 5 + 1)},
                              {"YSGCL", q}, {"JSGCL", q * (0.8 + (i % 5) * 0.1)}, {"FXXS", "10"}, {"YSHTDJ", p},
                              {"YSHTHJ", M(q * p)}, {"YSHJ", M(q * p)}, {"DERGF", 3.21},
                              {"FXWPriceTag", detailed ? 2 : 0}, {"FXWGCL", detailed ? 1 : 0},
                              {"FXWZHDJ", detailed ? p * 1.1 : 0}, {"FXWDERGFDJ", 3.21}});
    // Five details of 0.2 add up to the bill's stored FXWGCL of 1, so scaling them all by one
    // ratio keeps them in step with the bill.
    if (detailed)
      for (int r = 1; r <= 5; ++r)
        Row("FinishWork_JSFBFX_FXW", {{"GUIDB", unit}, {"GUIDD", key}, {"IsType", 0}, {"FXWGCL", 0.2},
                                      {"FXWZHDJ", 2.5 * r}, {"FXWDERGFHJ", 0.5}});
    // Each item has a single quota, so its path is the item's plus "00000001", 24 digits in all.
    const QString quota = item + Key8(1);
    Row("FinishWork_JSFBFX", {{"GUIDB", unit}, {"ProID", 2}, {"Level", 3}, {"DataID", quota}, {"Parent", item},
                              {"YSGCL", q}, {"YSHTDJ", p * 0.9}, {"DERGF", 3.21}, {"YSHTHJ", M(q * p * 0.9)}});
    for (int r = 1; r <= 4; ++r) {
      // Items share 80 materials, four per step of i % 20: i = 21, r = 3 gives 3 + 1 * 4 = 7,
      // hence M7. The resource summary therefore has to add up many rows per material.
      const int material = r + (i % 20) * 4;
      Row("FinishWork_JSFBFX", {{"GUIDB", unit}, {"ProID", 3}, {"Level", 4}, {"DataID", quota + Key8(r)},
                                {"Parent", quota}, {"Code", QStringLiteral("M%1").arg(material)},
                                {"Name", QStringLiteral("材料%1").arg(material)}, {"Unit", "t"}, {"YSGCL", q * r * 0.1},
                                {"YSHTDJ", 2.5 * r}, {"YSHTHJ", M(q * r * 0.25)}});
    }
  }
}

// Two trees in one table: unit-price measures (IsType 1) under division 1 and total-price measures
// (IsType 0) under division 2. IsType belongs to the key wherever these rows are matched to a
// parent.
void BuildMeasures(const QString& unit) {
  auto measure = [&](TColumns columns) {
    columns.push_back({"GUIDB", unit});
    Row("FinishWork_JSCSXM", columns);
  };
  measure({{"ProID", 0}, {"IsType", 1}, {"Level", 1}, {"DataID", Key8(1)}, {"Parent", "0"}});
  measure({{"ProID", 0}, {"IsType", 0}, {"Level", 1}, {"DataID", Key8(2)}, {"Parent", "0"}});
  // Settled quantities run from 4 to 7 against a contract quantity of 5, so 80, 100, 120 and 140%
  // all occur.
  for (int m = 1; m <= kUnitMeasuresPerUnit; ++m) {
    const QString bill = Key8(1) + Key8(m);
    const double price = 40 + m % 9;
    measure({{"ProID", 1}, {"IsType", 1}, {"Level", 2}, {"DataID", bill}, {"Parent", Key8(1)}, {"HTGCL", 5},
             {"JSGCL", 4 + m % 4}, {"FXXS", "15"}, {"YSHTDJ", price}, {"YSHTHJ", 5 * price}, {"DERGF", 6}, {"FYLB", ""}});
    measure({{"ProID", 2}, {"IsType", 1}, {"Level", 3}, {"DataID", bill + Key8(1)}, {"Parent", bill}, {"HTGCL", 5},
             {"YSHTDJ", 30}, {"DERGF", 6}, {"FYLB", ""}});
    // Names and units are those of M1 to M6 among the itemised works' resources, so the summary
    // rows of these six materials receive a share from both tables.
    for (int r = 1; r <= 6; ++r)
      measure({{"ProID", 3}, {"IsType", 1}, {"Level", 4}, {"DataID", bill + Key8(1) + Key8(r)}, {"Parent", bill + Key8(1)},
               {"Code", QStringLiteral("M%1").arg(r)}, {"Name", QStringLiteral("材料%1").arg(r)}, {"Unit", "t"},
               {"HTGCL", 0.5 * r}, {"YSHTDJ", 2.5 * r}, {"FYLB", ""}});
  }
  // Total-price measures have their rows one level below the bill with ProID 2. There is no quota
  // between them, so their Parent is the bill's path as it stands.
  for (int m = 1; m <= 40; ++m) {
    const QString bill = Key8(2) + Key8(m);
    measure({{"ProID", 1}, {"IsType", 0}, {"Level", 2}, {"DataID", bill}, {"Parent", Key8(2)},
             {"Name", QStringLiteral("总价措施%1").arg(m)}, {"JSFS", "按实结算"}, {"FL", 1 + m % 3}, {"HTGCL", 1},
             {"YSHTDJ", 1000 + m}, {"YSHTHJ", 1000 + m}, {"FYLB", ""}});
    for (int r = 1; r <= 5; ++r)
      measure({{"ProID", 2}, {"IsType", 0}, {"Level", 3}, {"DataID", bill + Key8(r)}, {"Parent", bill}, {"HTGCL", 2},
               {"YSHTDJ", 10 * r}, {"JSPrice", 10 * r}, {"FYLB", ""}});
  }
  // Key 99 keeps the safety measure clear of the forty bills above. The yardstick finds it by the
  // text in its Name, not by this key.
  const QString safety = Key8(2) + Key8(99);
  measure({{"ProID", 1}, {"IsType", 0}, {"Level", 2}, {"DataID", safety}, {"Parent", Key8(2)}, {"Name", "安全文明施工费"},
           {"JSFS", "按实结算"}, {"FL", 0}, {"HTGCL", 1}, {"YSHTDJ", 5000}, {"FYLB", ""}});
  // FYLB runs from 20020101 to 20020107. The eight characters starting with 200201 are what marks
  // these rows as parts of the safety measure, whose amount is the sum of theirs.
  for (int r = 1; r <= 7; ++r)
    measure({{"ProID", 2}, {"IsType", 0}, {"Level", 3}, {"DataID", safety + Key8(r)}, {"Parent", safety},
             {"FYLB", QStringLiteral("2002010%1").arg(r)}, {"JSFS", "按实结算"}, {"FL", 0.5 * r}});
}

void BuildOthersAndResources(const QString& unit) {
  // Headings carry kinds 1 to 6 and their items kind 11. The yardstick adds up headings for the
  // unit total, so the items are not counted a second time.
  for (int k = 1; k <= 6; ++k) {
    Row("FinishWork_JSQTXM", {{"GUIDB", unit}, {"ProID", 0}, {"IsType", k}, {"DataID", Key8(k)}, {"Parent", "0"}});
    for (int i = 1; i <= 16; ++i)
      Row("FinishWork_JSQTXM", {{"GUIDB", unit}, {"ProID", 1}, {"IsType", 11}, {"DataID", Key8(k) + Key8(i)},
                                {"Parent", Key8(k)}, {"YSHTGCL", 2}, {"YSHTDJ", 50 + i}, {"JSGCL", 1 + i % 3}});
  }
  // The itemised works and measures use M1 to M80, so the summary rows from M81 on have no
  // resource rows to match. Name and Unit must be spelt as in the resource rows, since the match
  // goes by them.
  for (int r = 1; r <= 400; ++r)
    Row("FinishWork_JSGLJHZ", {{"GUIDB", unit}, {"Code", QStringLiteral("M%1").arg(r)},
                               {"Name", QStringLiteral("材料%1").arg(r)}, {"GGXH", ""}, {"Unit", "t"}, {"TJ_HT", 2 + r % 7},
                               {"IsJGCL", r % 10 == 0 ? 1 : 0}});
  // The fee summary: the unit's total and nineteen shares of it.
  for (int f = 1; f <= 20; ++f)
    Row("FinishWork_JSHYHZ", {{"GUIDB", unit}, {"Code", QStringLiteral("F%1").arg(f)},
                              {"Label", f == 1 ? "1001" : QStringLiteral("L%1").arg(f)},
                              {"JSGS", f == 1 ? "分部分项清单合计+单价措施费合计+总价措施费合计+其他项目合计" : "F1*费率"},
                              {"FL", f == 1 ? 0 : 1.5}, {"OrderA", f}});
  InsertRow("FYHZ", {{"GUIDA", unit}, {"GUIDB", Node(3)}, {"GUIDE", "c1"}, {"IsType", 3}, {"Parent", "0"},
                     {"DataID", Key8(kUnits.indexOf(unit) + 1)}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
}

void BuildLabour(const QString& labourUnit, int unitNo) {
  // Refers to items 7, 14 to 70 of the unit with the same number. As these are multiples of 7,
  // their contract quantity is 10 in each case.
  for (int l = 1; l <= 10; ++l) {
    const QString item = QStringLiteral("g%1-%2").arg(unitNo).arg(l * 7);
    Row("FinishWork_RGFTC", {{"GUIDB", labourUnit}, {"GUIDC", item}, {"IsType", 0}, {"DataID", Key8(l)}, {"Parent", "0"}});
    // Stages of 2, 3, 4 and 5 units, 14 together, with the index rising from 100 to 103, 106, 109
    // and 112. With 10 settled units the shares add up to 140%; nothing in the yardstick caps them
    // at 100.
    for (int s = 1; s <= 4; ++s)
      Row("FinishWork_RGFTC", {{"GUIDB", labourUnit}, {"GUIDC", item}, {"IsType", 1}, {"Parent", Key8(l)},
                               {"ZBSL", 1 + s}, {"RGFXS_JQ", 100}, {"RGFXS_TZQ", 100 + 3 * s}});
  }
  // The node's single total line takes the whole adjustment at 100%. The yardstick writes this out
  // as "* 100 / 100", so another Tax here needs the same change there.
  InsertRow("FinishWork_TCQFB", {{"GUIDB", labourUnit}, {"GUIDF", "c1"}, {"IsType", 4}, {"Code", "1"}, {"Label", "合计"},
                                 {"JSJC", "调差合价"}, {"Tax", 100}, {"IsDel", 0}});
  InsertRow("FYHZ", {{"GUIDA", labourUnit}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4}, {"Parent", "0"},
                     {"DataID", Key8(unitNo)}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
}

void BuildMaterials() {
  // Node n holds twenty consecutive materials, M1 to M20 in the first and M81 to M100 in the last.
  // That last node has no settled quantity and so runs the branches for a zero divisor.
  for (int n = 1; n <= kMaterialNodes; ++n) {
    const QString node = QStringLiteral("m%1").arg(n);
    InsertRow("FinishWork_ChildTree", {{"GUIDA", node}, {"GUIDB", Node(5)}, {"GUIDC", Node(5)}, {"GUIDE", "c1"},
                                       {"IsType", 6}, {"IsDel", 0}});
    for (int m = 1; m <= kMaterialsPerNode; ++m) {
      const int material = (n - 1) * kMaterialsPerNode + m;
      // Code, Name, GGXH and Unit together are the key by which the settled quantity is found in
      // the resource summary. All four must equal the values of the summary rows.
      const TColumns same{{"GUIDB", node}, {"Code", QStringLiteral("M%1").arg(material)},
                          {"Name", QStringLiteral("材料%1").arg(material)}, {"GGXH", ""}, {"Unit", "t"},
                          {"TBDJ", 100}, {"JPrice", 100}, {"CGPrice", 95 + m}};
      // Both rows start from the shared columns. The stage's Parent is the material row's DataID,
      // and its price has an extra 0.333, so price rounding has something to act on.
      TColumns row = same, stage = same;
      row.insert(row.end(), {{"IsType", 0}, {"DataID", Key8(m)}, {"Parent", "0"}, {"JSDJ", 100 + m % 6}});
      stage.insert(stage.end(), {{"IsType", 1}, {"DataID", Key8(m) + Key8(1)}, {"Parent", Key8(m)}, {"ZBSL", 3 + m % 4},
                                 {"JSDJ", 100 + m % 6 + 0.333}});
      Row("FinishWork_CLTC", row);
      Row("FinishWork_CLTC", stage);
    }
    InsertRow("FinishWork_TCQFB", {{"GUIDB", node}, {"GUIDF", "c1"}, {"IsType", 6}, {"Code", "1"}, {"Label", "合计"},
                                   {"JSJC", "调差合价"}, {"Tax", 100}, {"IsDel", 0}});
    InsertRow("FYHZ", {{"GUIDA", node}, {"GUIDB", Node(5)}, {"GUIDC", Node(5)}, {"GUIDE", "c1"}, {"IsType", 6},
                       {"Parent", "00000000"}, {"DataID", Key8(1) + Key8(n)}, {"Period", 0}, {"SDMoney", 0}, {"IsDel", 0}});
  }
}

// One line of the fee detail: its code, its kind (stored in IsType) and its place in the tree.
struct TLine {
  const char* code;
  int kind;
  const char* dataID;
  const char* parent;
};
// The insertion order matters, as both results are read back by SID and compared position by
// position. The yardstick writes no amount to D, which therefore keeps its initial 0 there, and
// the recalculation has to arrive at 0 as well.
const TLine kLines[] = {{"A", 1, "0000000000000001", "00000000"},
                        {"B", 2, "0000000000000002", "00000000"},
                        {"B.1", 3, "000000000000000200000001", "0000000000000002"},
                        {"B.2", 4, "000000000000000200000002", "0000000000000002"},
                        {"C", 5, "0000000000000003", "00000000"},
                        {"C.1", 6, "000000000000000300000001", "0000000000000003"},
                        {"C.2", 7, "000000000000000300000002", "0000000000000003"},
                        {"C.3", 8, "000000000000000300000003", "0000000000000003"},
                        {"C.4", 9, "000000000000000300000004", "0000000000000003"},
                        {"D", 10, "0000000000000004", "00000000"},
                        {"E", 11, "0000000000000005", "00000000"}};

void BuildProject() {
  Exec("Insert Into ContractHTA (SID, GUIDA, Name, IsDel) Values (5, 'c1', 'c1', 0)");
  // One transaction around the bulk of the inserts, as a commit per row would make the set-up very
  // slow.
  dmData().ConJS.StartTransaction();
  InsertRow("FinishWork_Tree", {{"GUIDA", "r1"}, {"GUIDE", "c1"}, {"IsType", 0}, {"IsDel", 0}});
  // Nine summary nodes, k1 to k9, under the root. Units hang on k3, labour units on k4, materials
  // on k5, the fee-detail lines on k2 and the extra-contract rows on k6 to k9.
  for (int kind = 1; kind <= 9; ++kind)
    InsertRow("FinishWork_Tree", {{"GUIDA", Node(kind)}, {"GUIDB", "r1"}, {"GUIDE", "c1"}, {"IsType", kind}, {"IsDel", 0}});
  for (int u = 0; u < kUnits.size(); ++u) {
    InsertRow("FinishWork_ChildTree", {{"GUIDA", kUnits[u]}, {"GUIDB", Node(3)}, {"GUIDE", "c1"}, {"IsType", 3},
                                       {"CJZLeve", 3}, {"IsDel", 0}});
    InsertRow("FinishWork_ChildTree", {{"GUIDA", kLabourUnits[u]}, {"GUIDB", Node(4)}, {"GUIDE", "c1"}, {"IsType", 4},
                                       {"Level", 2}, {"CJZLeve", 3}, {"IsDel", 0}});
    BuildItems(kUnits[u], u + 1);
    BuildMeasures(kUnits[u]);
    BuildOthersAndResources(kUnits[u]);
    BuildLabour(kLabourUnits[u], u + 1);
  }
  BuildMaterials();
  // Visas, changes, claims and other items under the summary nodes of kinds 6, 7, 8 and 9.
  const std::pair<int, int> summaries[] = {{6, 1}, {7, 2}, {8, 4}, {9, 3}};
  // Node and kind do not run in parallel: k8 holds kind 4 and k9 kind 3. The amounts have
  // thousandths, so rounding each row before adding can differ from rounding the sum. Unrounded
  // they come to 100.004 * 15 * 10 = 15000.60.
  for (const auto& [node, kind] : summaries)
    for (int i = 1; i <= 5; ++i)
      InsertRow("FinishWork_QTHZ", {{"GUIDB", Node(node)}, {"IsType", kind}, {"Money", 100.004 * i * kind}, {"IsDel", 0}});
  for (const TLine& line : kLines)
    InsertRow("FinishWork_FYMX", {{"GUIDB", Node(2)}, {"Code", line.code}, {"IsType", line.kind}, {"DataID", line.dataID},
                                  {"Parent", line.parent}, {"JSMoney", 0}, {"IsDel", 0}});
  dmData().ConJS.Commit();
}

// ---- the yardstick ---------------------------------------------------------------------------

using benchraw::Raw;
using benchraw::WriteRows;

using Rows = std::vector<MemRow>;

Rows Read(Raw& raw, const QString& table, const QStringList& columns, const QString& where) {
  return benchraw::ReadRows(raw, table, columns, where, true);  // the loop writes every row it reads
}

double F(const MemRow& row, const char* field) { return row.Float(QLatin1String(field)); }
QString T(const MemRow& row, const char* field) { return row.Text(QLatin1String(field)); }
// Stores the value as given; callers round before storing where the figure needs it.
void Set(MemRow& row, const char* field, double value) { row.Put(QLatin1String(field), value); }

// Slot 3 is empty because the settled amount has a different column in each table: JSHJ for
// itemised works, JSMoney for measures. The functions below put in the name they are given at that
// index, so the position must not move.
const QStringList kAmountNames{"FXNHJ", "FXWHJ", "YSHJ", "", "ZJHJ", "JSDERGFHJ", "FXNDERGFHJ", "FXWDERGFHJ"};
using Amounts = std::array<double, 8>;

// Takes the eight amounts in the order of kAmountNames, with the settled column's name filled in
// for slot 3.
Amounts AmountsOf(const MemRow& row, const QString& settled) {
  Amounts a{};
  for (int i = 0; i < 8; ++i) a[size_t(i)] = row.Float(i == 3 ? settled : kAmountNames[i]);
  return a;
}
void AddTo(QHash<QString, Amounts>& sums, const QString& key, const Amounts& add) {
  // A key seen for the first time starts with eight zeros. Each addition is rounded at once, so
  // the stored sums are those of a running rounded total.
  Amounts& s = sums[key];
  for (size_t i = 0; i < s.size(); ++i) s[i] = M(s[i] + add[i]);
}
// Divisions read deepest first take their sums and pass them on to their parent division.
void RollUp(Rows& divisions, QHash<QString, Amounts>& sums, const QString& settled, bool byKind) {
  // A division must hold its complete sum before it passes that on. Sorting by Level, deepest
  // first, makes sure of this, and the stable sort keeps rows of one level in reading order.
  std::stable_sort(divisions.begin(), divisions.end(),
                   [](const MemRow& a, const MemRow& b) { return F(a, "Level") > F(b, "Level"); });
  // Must produce the same key as the caller used when filling the sums: unit and path for itemised
  // works, with IsType added for measures.
  auto suffix = [&](const MemRow& r) { return byKind ? T(r, "IsType") : QString(); };
  // The set of existing divisions. A top division has Parent "0", which is not among them, and
  // there the chain ends.
  QSet<QString> keys;
  for (const MemRow& r : divisions) keys.insert(T(r, "GUIDB") + T(r, "DataID") + suffix(r));
  for (MemRow& r : divisions) {
    const auto own = sums.find(T(r, "GUIDB") + T(r, "DataID") + suffix(r));
    // A division without a sum keeps the amounts it was read with, and these still go up to its
    // parent. The entry is erased once taken, so a second row with the same key would not take it
    // again.
    if (own != sums.end()) {
      for (int i = 0; i < 8; ++i) r.Put(i == 3 ? settled : kAmountNames[i], M((*own)[size_t(i)]));
      sums.erase(own);
    }
    const QString parent = T(r, "GUIDB") + T(r, "Parent") + suffix(r);
    if (keys.contains(parent)) AddTo(sums, parent, AmountsOf(r, settled));
  }
}

// The amount names without the empty slot. Each table's settled column is added where its column
// list is put together.
const QStringList kAmountColumns{"FXNHJ", "FXWHJ", "YSHJ", "ZJHJ", "JSDERGFHJ", "FXNDERGFHJ", "FXWDERGFHJ"};
// Columns the row formulas and the roll-up need from both the itemised works and the measures.
// Each table's list adds its own extras, and a field read later has to be in one of them.
const QStringList kSplitColumns = QStringList{"SID", "GUIDA", "GUIDB", "GUIDC", "ProID", "IsType", "Level", "DataID",
                                              "Parent", "Name", "Code", "Unit", "FXXS", "JSGCL", "PC", "PCL", "IsTZ",
                                              "FXNZHDJ", "FXNGCL", "FXWZHDJ", "FXWGCL", "FXWDERGFDJ", "FXWPriceTag",
                                              "YSHTDJ", "YSHTHJ", "DERGF"} +
                                  kAmountColumns;
const QStringList kMeasureOnly{"LC", "LCBL", "FL", "QFJSAMoney", "JSFS", "FYLB", "JSPrice", "HTGCL", "JSMoney"};

// Totals per unit, gathered while the rows are worked through. The two labour sums form the base
// of the total-price measures. The items, unitPrice, totalPrice and others sums make up the fee
// summary's total.
struct TUnitSums {
  double items = 0, itemLabour = 0, unitPrice = 0, unitPriceLabour = 0, totalPrice = 0, safety = 0, others = 0;
};

// Running totals per material, left unrounded until the resource summary takes them.
struct TResource {
  double quantity = 0, money = 0;
};

// The steps depend on each other: bills before the rows below them, all unit-price work before the
// total-price measures, resources before the material adjustment, and everything before the
// fee-detail lines. Rows stay in memory until the write-back at the end, so a later step must read
// the changed vectors and not the database.
void Yardstick(const QString& path) {
  Raw raw(path);
  raw.Exec("Begin");
  const QString live = QStringLiteral("IsDel >= 0 and GUIDE = 'c1'");
  QHash<QString, TUnitSums> units;

  // Itemised works: bill rows, their detail rows, the rows below and the divisions.
  const QStringList itemColumns = kSplitColumns + QStringList{"YSGCL", "JSHJ"};
  Rows bills = Read(raw, "FinishWork_JSFBFX", itemColumns, live + QStringLiteral(" and ProID = 1"));
  Rows details = Read(raw, "FinishWork_JSFBFX_FXW", {"SID", "GUIDD", "FXWGCL", "FXWZHDJ", "FXWDERGFHJ", "FXWHJ"}, live);
  // Holds pointers into the details vector, which must not grow, shrink or be sorted while they
  // are in use. Changes through them reach the rows that are written back.
  QHash<QString, std::vector<MemRow*>> detailsOf;
  for (MemRow& d : details) detailsOf[T(d, "GUIDD")].push_back(&d);
  // What a bill hands down to the rows below it: contract and settled quantity, beyond-range and
  // contract price, and the price tag.
  struct TSnapshot {
    double contract = 0, settled = 0, beyondPrice = 0, price = 0;
    int tag = 0;
  };
  QHash<QString, TSnapshot> snapshots;
  QHash<QString, Amounts> sums;
  for (MemRow& row : bills) {
    // FXXS is kept as text, so it is rounded from text and put back as text.
    row.Put(QStringLiteral("FXXS"), rtl::FloatToStr(StrRoundByFormat4(T(row, "FXXS"))));
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    // Read before the row formula runs, as the ratio below needs the quantity the detail rows were
    // stored for, not a recalculated one.
    const double oldBeyond = F(row, "FXWGCL");
    CalcFinishFBFXRow(row, nullptr, QStringLiteral("JSGCL"));
    // Concerns bills with a composed beyond-range price (tag 2) that are flagged as adjusted and
    // settled above the contract quantity. For other bills the detail rows stay as read.
    if (F(row, "FXWPriceTag") == 2 && F(row, "IsTZ") == 1 && F(row, "JSGCL") > F(row, "YSGCL")) {
      // Details follow the bill's beyond-range quantity. Stored 1, settled 16.8 and FXNGCL 15.4,
      // say, give a ratio of 1.4, and a detail of 0.2 becomes 0.28. A stored quantity of 0 gives
      // no ratio, so 1 leaves the details unscaled.
      const double ratio = oldBeyond == 0 ? 1 : (F(row, "JSGCL") - F(row, "FXNGCL")) / oldBeyond;
      Set(row, "FXWGCL", Q(F(row, "JSGCL") - F(row, "FXNGCL")));
      for (MemRow* d : detailsOf.value(T(row, "GUIDA"))) {
        Set(*d, "FXWGCL", Q(F(*d, "FXWGCL") * ratio));
        Set(*d, "FXWDERGFHJ", M(F(*d, "FXWDERGFHJ") * ratio));
        // Calculated from the quantity just rounded and not by scaling the old amount, so this
        // line must follow the one that sets FXWGCL.
        Set(*d, "FXWHJ", M(F(*d, "FXWGCL") * F(*d, "FXWZHDJ")));
      }
    }
    Set(row, "FXWZHDJ", P(F(row, "FXWZHDJ")));
    // The second pass works with the rounded price and with the FXWGCL that may have been replaced
    // above. The snapshot and sums below must come after it.
    CalcFinishFBFXRow(row, nullptr, QStringLiteral("FXWZHDJ"));
    const QString unit = T(row, "GUIDB");
    // Keyed by unit and path, since both units use the same DataIDs. The formats are part of the
    // result: Q for the beyond-range price and R for the contract price feed the prices derived
    // below.
    snapshots.insert(unit + T(row, "DataID"), {F(row, "YSGCL"), Q(F(row, "JSGCL")), Q(F(row, "FXWZHDJ")),
                                               R(F(row, "YSHTDJ")), int(F(row, "FXWPriceTag"))});
    AddTo(sums, unit + T(row, "Parent"), AmountsOf(row, "JSHJ"));
    // Unit totals add up unrounded and are rounded when used, unlike the division sums above,
    // which are rounded at each step.
    units[unit].items += F(row, "JSHJ");
    units[unit].itemLabour += F(row, "JSDERGFHJ");
  }
  Rows below = Read(raw, "FinishWork_JSFBFX", itemColumns, live + QStringLiteral(" and ProID > 1"));
  QHash<QString, TResource> itemResources;
  for (MemRow& row : below) {
    QString parent = T(row, "Parent");
    // A resource's Parent is its quota, 24 digits long. Without the last eight it is the bill's
    // path. A quota's Parent is the bill already.
    if (row.Int(QStringLiteral("ProID")) == 3) parent.chop(8);
    const auto bill = snapshots.constFind(T(row, "GUIDB") + parent);
    // A row without a bill keeps its stored values and is still written back.
    if (bill == snapshots.cend()) continue;
    Set(row, "FXWPriceTag", bill->tag);
    // The row's quantity follows its bill. With 14 contracted and 16.8 settled, a resource of 2.8
    // becomes 2.8 / 14 * 16.8 = 3.36. A contract quantity of 0 gives 0 instead of a division by
    // zero.
    Set(row, "JSGCL", bill->contract == 0 ? 0 : Q(F(row, "YSGCL") / bill->contract * bill->settled));
    CalcFinishFBFXRow(row, nullptr, QStringLiteral("JSGCL"));
    // The product is zero if either price is, so one test covers both the divisor and a bill
    // without a beyond-range price. A row at 5 under a bill priced 16, and 17.6 beyond the range,
    // gets 5 / 16 * 17.6 = 5.5.
    Set(row, "FXWZHDJ", bill->price * bill->beyondPrice == 0 ? 0 : M(F(row, "YSHTDJ") / bill->price * bill->beyondPrice));
    CalcFinishFBFXRow(row, nullptr, QStringLiteral("FXWZHDJ"));
    if (row.Int(QStringLiteral("ProID")) == 3) {
      // The separator keeps neighbouring fields from running together, as "ab" + "c" and "a" +
      // "bc" would. Code is not part of this key, and the summary below must build it in the same
      // way.
      TResource& r = itemResources[T(row, "GUIDB") + QChar(1) + T(row, "Name") + QChar(1) + T(row, "Unit")];
      r.quantity += F(row, "JSGCL");
      r.money += F(row, "JSHJ");
    }
  }
  Rows divisions = Read(raw, "FinishWork_JSFBFX", itemColumns, live + QStringLiteral(" and ProID < 1"));
  // No kind in the key, matching the sums filled above with unit and Parent alone.
  RollUp(divisions, sums, QStringLiteral("JSHJ"), false);

  // Measures: unit-price bills, the quota labour base, total-price bills with the safety measure,
  // the rows below and the divisions.
  const QStringList measureColumns = kSplitColumns + kMeasureOnly;
  // Read once and walked twice: first the unit-price bills, then the total-price ones, whose base
  // needs the labour of all the former.
  Rows measures = Read(raw, "FinishWork_JSCSXM", measureColumns, live + QStringLiteral(" and ProID = 1"));
  struct TMeasureSnapshot {
    double contract = 0, settled = 0, price = 0, contractPrice = 0;
    int kind = 0;
  };
  QHash<QString, TMeasureSnapshot> measureSnapshots;
  QHash<QString, Amounts> measureSums;
  // Unit, path and kind. RollUp with byKind set builds its keys in the same order, so the two have
  // to change together.
  auto keyOf = [](const MemRow& r, const QString& parent) { return T(r, "GUIDB") + parent + T(r, "IsType"); };
  auto snapshot = [&](const MemRow& r) {
    const QString key = keyOf(r, T(r, "DataID"));
    // The first row with a key wins; insert alone would replace it with a later duplicate.
    if (!measureSnapshots.contains(key))
      measureSnapshots.insert(key, {Q(F(r, "HTGCL")), Q(F(r, "JSGCL")), P(F(r, "JSPrice")), P(F(r, "YSHTDJ")),
                                    int(r.Int(QStringLiteral("IsType")))});
  };
  for (MemRow& row : measures) {
    if (row.Int(QStringLiteral("IsType")) != 1) continue;
    Set(row, "FL", R(F(row, "FL")));
    Set(row, "LC", Q(F(row, "LC")));
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    // Each formula call follows the rounding of the field it names. Keep these pairs in order,
    // since a later call works on the row as the earlier one left it.
    CalcFinishDJCSRow(row, nullptr, QStringLiteral("JSGCL"));
    Set(row, "QFJSAMoney", M(F(row, "QFJSAMoney")));
    CalcFinishDJCSRow(row, nullptr, QStringLiteral("QFJSAMoney"));
    CalcFinishDJCSRow(row, nullptr, QStringLiteral("LC"));
    snapshot(row);
    AddTo(measureSums, keyOf(row, T(row, "Parent")), AmountsOf(row, "JSMoney"));
    units[T(row, "GUIDB")].unitPrice += F(row, "JSMoney");
    units[T(row, "GUIDB")].unitPriceLabour += F(row, "JSDERGFHJ");
  }
  // Read before the total-price bills are worked out, because the safety measure's parts are among
  // these rows. Pointers to them are kept, so this vector must not be resized or sorted.
  Rows measureBelow = Read(raw, "FinishWork_JSCSXM", measureColumns, live + QStringLiteral(" and ProID > 1"));
  QHash<QString, std::vector<MemRow*>> safetyItems;
  for (MemRow& row : measureBelow)
    if (row.Int(QStringLiteral("IsType")) == 0 && T(row, "FYLB").startsWith(QLatin1String("200201")) && T(row, "FYLB").size() == 8)
      safetyItems[T(row, "GUIDB")].push_back(&row);
  for (MemRow& row : measures) {
    if (row.Int(QStringLiteral("IsType")) != 0) continue;
    TUnitSums& unit = units[T(row, "GUIDB")];
    // The unit's quota labour from itemised works and unit-price measures. It is complete because
    // both loops have ended; moving this into the first pass would leave out the measures not yet
    // visited.
    const double base = M(unit.itemLabour + unit.unitPriceLabour);
    Set(row, "FL", R(F(row, "FL")));
    Set(row, "LC", Q(F(row, "LC")));
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    CalcFinishZJCSRow(row, QStringLiteral("JSGCL"));
    // Replaces whatever base was stored. It is already rounded, so no further rounding is needed
    // here.
    Set(row, "QFJSAMoney", base);
    CalcFinishZJCSRow(row, QStringLiteral("QFJSAMoney"));
    CalcFinishZJCSRow(row, QStringLiteral("LC"));
    // The safety measure's own formula result is overwritten with the sum of its parts, each
    // worked out on the same base. This has to happen before its amounts go to the unit total and
    // the division sums.
    if (T(row, "Name").contains(QStringLiteral("安全文明施工"))) {
      double money = 0, labour = 0;
      for (MemRow* item : safetyItems.value(T(row, "GUIDB"))) {
        Set(*item, "QFJSAMoney", base);
        CalcFinishZJCSRow(*item, QStringLiteral("QFJSAMoney"));
        money = M(money + F(*item, "JSMoney"));
        labour = M(labour + F(*item, "JSDERGFHJ"));
      }
      Set(row, "JSMoney", money);
      Set(row, "JSDERGFHJ", labour);
      unit.safety = money;
    }
    snapshot(row);
    // Rounded at each addition, in contrast to the unit-price sum, which stays unrounded until the
    // fee summary.
    unit.totalPrice = M(unit.totalPrice + F(row, "JSMoney"));
    AddTo(measureSums, keyOf(row, T(row, "Parent")), AmountsOf(row, "JSMoney"));
  }
  QHash<QString, TResource> measureResources;
  for (MemRow& row : measureBelow) {
    // The safety parts already have their final amounts from the loop above; scaling them by a
    // bill here would spoil those.
    if (T(row, "FYLB").startsWith(QLatin1String("200201"))) continue;
    QString parent = T(row, "Parent");
    if (row.Int(QStringLiteral("ProID")) == 3) parent.chop(8);
    const auto bill = measureSnapshots.constFind(keyOf(row, parent));
    if (bill == measureSnapshots.cend()) continue;
    // With 5 contracted and 7 settled, a resource of 1 becomes 1 / 5 * 7 = 1.4. A contract
    // quantity of 0 gives 0.
    Set(row, "JSGCL", bill->contract == 0 ? 0 : Q(F(row, "HTGCL") / bill->contract * bill->settled));
    // The bill's kind picks the formula, and since the key contains IsType, the row is of the same
    // kind.
    if (bill->kind == 1)
      CalcFinishDJCSRow(row, nullptr, QStringLiteral("JSGCL"));
    else
      CalcFinishZJCSRow(row, QStringLiteral("JSGCL"));
    // Scales the row's contract price by the bill's settled price over its contract price. It is
    // stored for both kinds, but a new calculation follows it for total-price rows alone.
    Set(row, "JSPrice", bill->contractPrice == 0 ? 0 : P(F(row, "YSHTDJ") / bill->contractPrice * bill->price));
    if (bill->kind == 0) {
      CalcFinishZJCSRow(row, QStringLiteral("JSPrice"));
      CalcFinishZJCSRow(row, QStringLiteral("LC"));
    }
    if (row.Int(QStringLiteral("ProID")) == 3) {
      TResource& r = measureResources[T(row, "GUIDB") + QChar(1) + T(row, "Name") + QChar(1) + T(row, "Unit")];
      r.quantity += F(row, "JSGCL");
      r.money += F(row, "JSMoney");
    }
  }
  Rows measureDivisions = Read(raw, "FinishWork_JSCSXM", measureColumns, live + QStringLiteral(" and ProID < 1"));
  // With the kind in the key, so amounts of unit-price and total-price divisions cannot mix.
  RollUp(measureDivisions, measureSums, QStringLiteral("JSMoney"), true);

  // Other items and their headings.
  const QStringList otherColumns{"SID", "GUIDB", "ProID", "IsType", "DataID", "Parent", "YSHTGCL",
                                 "YSHTDJ", "JSGCL", "LC", "LCBL", "JSMoney"};
  Rows others = Read(raw, "FinishWork_JSQTXM", otherColumns, live + QStringLiteral(" and ProID = 1"));
  QHash<QString, double> headingSums;
  for (MemRow& row : others) {
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    CalcFinishQTXMRow(row, QStringLiteral("JSGCL"));
    Set(row, "JSMoney", M(F(row, "JSMoney")));
    CalcFinishQTXMRow(row, QStringLiteral("JSMoney"));
    // The reference creates the sum at 0 for a heading's first item. Rounding follows each
    // addition.
    double& sum = headingSums[T(row, "GUIDB") + T(row, "Parent")];
    sum = M(sum + F(row, "JSMoney"));
  }
  Rows headings = Read(raw, "FinishWork_JSQTXM", otherColumns, live + QStringLiteral(" and ProID < 1"));
  for (MemRow& row : headings) {
    const auto own = headingSums.constFind(T(row, "GUIDB") + T(row, "DataID"));
    // A heading without items keeps its stored amount and does not enter the unit total.
    if (own == headingSums.cend()) continue;
    Set(row, "JSMoney", M(*own));
    const int kind = int(row.Int(QStringLiteral("IsType")));
    // The six kinds are those of the headings from BuildOthersAndResources; any other kind still
    // gets its sum but stays out of the total.
    if (kind >= 1 && kind <= 6) units[T(row, "GUIDB")].others += F(row, "JSMoney");
  }

  // The resource summary.
  const QStringList resourceColumns{"SID", "GUIDB", "Code", "Name", "GGXH", "Unit", "TJ_HT", "IsJGCL", "SL_FB",
                                    "JSMoney_FB", "SL_CS", "JSMoney_CS", "SL", "JSMoney", "TJ_JS", "DJC_JS", "FJC_JS"};
  Rows resources = Read(raw, "FinishWork_JSGLJHZ", resourceColumns, live);
  QHash<QString, double> settledByMaterial;
  for (MemRow& row : resources) {
    const QString key = T(row, "GUIDB") + QChar(1) + T(row, "Name") + QChar(1) + T(row, "Unit");
    // Without matching resource rows the stored quantity and amount remain and still enter the
    // total below. The same holds for the measures' part.
    if (const auto s = itemResources.constFind(key); s != itemResources.cend()) {
      Set(row, "SL_FB", Q(s->quantity));
      Set(row, "JSMoney_FB", M(s->money));
    }
    if (const auto s = measureResources.constFind(key); s != measureResources.cend()) {
      Set(row, "SL_CS", Q(s->quantity));
      Set(row, "JSMoney_CS", M(s->money));
    }
    Set(row, "SL", Q(F(row, "SL_FB") + F(row, "SL_CS")));
    // Calculated from the summary's own price and the joint quantity, not by adding the two
    // partial amounts. With TJ_HT 4 and a quantity of 10.5 it is 42.
    Set(row, "JSMoney", M(F(row, "TJ_HT") * F(row, "SL")));
    CalcFinishGLJHZRow(row, QStringLiteral("JSMoney"));
    // This key leaves out the unit, so the quantities of both units add up to one figure for the
    // contract, which the material adjustment needs.
    settledByMaterial[T(row, "Code") + QChar(1) + T(row, "Name") + QChar(1) + T(row, "GGXH") + QChar(1) + T(row, "Unit")] +=
        F(row, "SL");
  }

  // The fee summaries of the units: the total and its shares.
  Rows fees = Read(raw, "FinishWork_JSHYHZ", {"SID", "GUIDB", "Label", "FL", "JSMoney", "Money", "JC"},
                   QStringLiteral("IsDel = 0 and GUIDE = 'c1' Order By OrderA"));
  double billLine = 0;
  for (MemRow& row : fees) {
    const TUnitSums& unit = units[T(row, "GUIDB")];
    // Each part is rounded before adding and the sum once more. The total comes from the unit sums
    // and not from row 1001, so the shares do not depend on reading that row first.
    const double total = M(M(unit.items) + M(unit.unitPrice) + M(unit.totalPrice) + M(unit.others));
    // Rows other than 1001 take their percentage: a total of 200000 at FL 1.5 gives 3000.
    const double money = T(row, "Label") == QLatin1String("1001") ? total : M(total * R(F(row, "FL")) / 100);
    Set(row, "FL", R(F(row, "FL")));
    Set(row, "JSMoney", money);
    Set(row, "JC", M(money - F(row, "Money")));
    // The shares are parts of the same total, so the contract line takes row 1001 of each unit and
    // nothing else.
    if (T(row, "Label") == QLatin1String("1001")) billLine += money;
  }

  // Labour adjustment.
  QHash<QString, std::pair<double, double>> itemByKey;  // GUIDC -> settled quantity, quota labour
  // Uses the bills as settled above, so it must come after their loop. If several bills have the
  // same GUIDC, the first one counts.
  for (const MemRow& row : bills)
    if (!itemByKey.contains(T(row, "GUIDC"))) itemByKey.insert(T(row, "GUIDC"), {F(row, "JSGCL"), F(row, "JSDERGFHJ")});
  const QStringList labourColumns{"SID", "GUIDB", "GUIDC", "GUIDE", "IsType", "DataID", "Parent", "JSGCL", "ZBSL",
                                  "JSDERGFHJ", "RGFXS_JQ", "RGFXS_TZQ", "ZBXS", "TZDERGFHJ", "JCHJ", "JSGCL_Label",
                                  "JSDERGFHJ_Label"};
  Rows labour = Read(raw, "FinishWork_RGFTC", labourColumns, live);
  struct TStageSum {
    double quantity = 0, share = 0, difference = 0;
  };
  QHash<QString, TStageSum> stageSums;
  for (MemRow& row : labour) {
    // Head and stage rows both receive the item's figures; a row whose item is not found keeps its
    // own.
    if (const auto item = itemByKey.constFind(T(row, "GUIDC")); item != itemByKey.cend()) {
      Set(row, "JSGCL", item->first);
      Set(row, "JSDERGFHJ", item->second);
    }
    if (row.Int(QStringLiteral("IsType")) != 1) continue;
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    Set(row, "ZBSL", Q(F(row, "ZBSL")));
    Set(row, "JSDERGFHJ", M(F(row, "JSDERGFHJ")));
    Set(row, "RGFXS_JQ", R(F(row, "RGFXS_JQ")));
    Set(row, "RGFXS_TZQ", R(F(row, "RGFXS_TZQ")));
    const double settled = F(row, "JSGCL");
    // Stage quantity as a percentage of the settled quantity: 2 of 10 gives 20. With an item
    // labour of 32.10 the adjusted labour is 6.42, and an index going from 100 to 103 gives 3 *
    // 6.42 / 100 = 0.1926 before rounding. A settled quantity of 0 yields a share and a difference
    // of 0.
    const double share = settled == 0 ? 0 : R(F(row, "ZBSL") / settled * 100);
    const double adjusted = settled == 0 ? 0 : M(F(row, "JSDERGFHJ") * share / 100);
    const double difference = M((F(row, "RGFXS_TZQ") - F(row, "RGFXS_JQ")) * adjusted / 100);
    Set(row, "ZBXS", share);
    Set(row, "TZDERGFHJ", adjusted);
    Set(row, "JCHJ", difference);
    // Stages are tied to their head by contract and item, not by DataID. The sums stay unrounded
    // until the head takes them.
    TStageSum& sum = stageSums[T(row, "GUIDE") + T(row, "GUIDC")];
    sum.quantity += F(row, "ZBSL");
    sum.share += share;
    sum.difference += difference;
  }
  QHash<QString, double> labourTotals;
  // A second pass, because a head needs the sums of all its stages whatever the reading order.
  for (MemRow& row : labour) {
    if (row.Int(QStringLiteral("IsType")) != 0) continue;
    Set(row, "JSGCL", Q(F(row, "JSGCL")));
    Set(row, "JSDERGFHJ", M(F(row, "JSDERGFHJ")));
    Set(row, "JSGCL_Label", F(row, "JSGCL"));
    Set(row, "JSDERGFHJ_Label", F(row, "JSDERGFHJ"));
    if (const auto sum = stageSums.constFind(T(row, "GUIDE") + T(row, "GUIDC")); sum != stageSums.cend()) {
      Set(row, "ZBSL", Q(sum->quantity));
      Set(row, "ZBXS", R(sum->share));
      Set(row, "JCHJ", M(sum->difference));
    }
    // Adds up the heads alone, as the stages' differences are already contained in them.
    labourTotals[T(row, "GUIDB")] += F(row, "JCHJ");
  }
  double labourLine = 0;
  // Each labour unit is rounded before it joins the line. The 100 is the Tax of its total row.
  for (double total : labourTotals) labourLine += M(M(total) * 100 / 100);

  // Material adjustment: each material's stages, the node totals.
  const QStringList materialColumns{"SID", "GUIDB", "IsType", "DataID", "Parent", "Code", "Name", "GGXH", "Unit",
                                    "JSSL", "JSSL_Label", "UpFXXS", "DownFXXS", "JPrice", "CGPrice", "JSDJ", "JC",
                                    "TBDJ", "ZBSL", "ZBXS", "JCHJ", "JSGS"};
  // The SID order fixes the order in which stages and node totals are added, which matters where
  // sums are rounded step by step.
  Rows materials = Read(raw, "FinishWork_CLTC", materialColumns, QStringLiteral("IsDel >= 0 Order By SID"));
  QHash<QString, std::vector<MemRow*>> stagesOf;
  // Pointers into the materials vector, keyed by node and the parent's path. The vector must keep
  // its size and order until the loop below is done.
  for (MemRow& row : materials)
    if (row.Int(QStringLiteral("IsType")) == 1) stagesOf[T(row, "GUIDB") + T(row, "Parent")].push_back(&row);
  QHash<QString, double> nodeTotals;
  for (MemRow& row : materials) {
    if (row.Int(QStringLiteral("IsType")) != 0) continue;
    const QString key = T(row, "Code") + QChar(1) + T(row, "Name") + QChar(1) + T(row, "GGXH") + QChar(1) + T(row, "Unit");
    // Replaces the stored quantity with the contract-wide one. Materials M81 to M100 have summary
    // rows but no resources, so they get 0 here.
    if (const auto s = settledByMaterial.constFind(key); s != settledByMaterial.cend()) Set(row, "JSSL", *s);
    for (const char* c : {"UpFXXS", "DownFXXS"}) Set(row, c, R(F(row, c)));
    for (const char* c : {"JPrice", "CGPrice", "JSDJ", "JC"}) Set(row, c, P(F(row, c)));
    Set(row, "JSSL", Q(F(row, "JSSL")));
    Set(row, "JSSL_Label", F(row, "JSSL"));
    const double settled = F(row, "JSSL");
    double quantity = 0, share = 0, difference = 0;
    for (MemRow* stage : stagesOf.value(T(row, "GUIDB") + T(row, "DataID"))) {
      Set(*stage, "ZBSL", Q(F(*stage, "ZBSL")));
      // The divisor is the material's settled quantity for the contract: 4 of 80 is a share of 5%.
      // A zero quantity gives a zero share.
      const double stageShare = settled == 0 ? 0 : R(F(*stage, "ZBSL") / settled * 100);
      quantity += F(*stage, "ZBSL");
      share += stageShare;
      for (const char* c : {"JPrice", "CGPrice", "JSDJ"}) Set(*stage, c, P(F(*stage, c)));
      // The stage needs the settled quantity, its share and the rounded prices before the row
      // formula runs. The difference is read from the row afterwards, so these lines must keep
      // their order.
      Set(*stage, "JSSL", settled);
      Set(*stage, "ZBXS", stageShare);
      CalcFinishCLTCRow(*stage, QStringLiteral("ZBSL"));
      difference += F(*stage, "JCHJ");
    }
    // The material row takes its stages' totals, and zeros if it has none.
    Set(row, "ZBSL", Q(quantity));
    Set(row, "ZBXS", R(share));
    Set(row, "JCHJ", M(difference));
    double& total = nodeTotals[T(row, "GUIDB")];
    total = M(total + F(row, "JCHJ"));
  }
  double materialLine = 0;
  for (double total : nodeTotals) materialLine += M(total * 100 / 100);

  // Extra-contract summaries and the fee-detail lines.
  Rows extras = Read(raw, "FinishWork_QTHZ", {"SID", "IsType", "Money"}, QStringLiteral("IsDel >= 0"));
  double extraLine = 0;
  QHash<int, double> extraByKind;  // visas 1, changes 2, other costs 3, claims 4
  // Each amount is rounded first and then added, both to the common line and to its kind.
  for (MemRow& row : extras) {
    Set(row, "Money", M(F(row, "Money")));
    extraLine += F(row, "Money");
    extraByKind[int(row.Int(QStringLiteral("IsType")))] += F(row, "Money");
  }
  // The parents B and C and the total E are built from rounded amounts, so the printed lines add
  // up. D has no part in the total.
  const double adjustLine = M(labourLine) + M(materialLine);
  const double totalLine = M(M(billLine) + adjustLine + M(extraLine));

  // Write-back.
  const QStringList splitWritten = QStringList{"FXXS", "JSGCL", "PC", "PCL", "IsTZ", "FXNZHDJ", "FXNGCL", "FXWZHDJ",
                                               "FXWGCL", "FXWDERGFDJ", "FXWPriceTag"} +
                                   kAmountColumns;
  // Writes back all rows that were read, including those a loop passed over. The cost of the loop
  // therefore covers the full tables.
  for (Rows* rows : {&bills, &below, &divisions}) WriteRows(raw, "FinishWork_JSFBFX", *rows, splitWritten + QStringList{"JSHJ"});
  WriteRows(raw, "FinishWork_JSFBFX_FXW", details, {"FXWGCL", "FXWDERGFHJ", "FXWHJ"});
  for (Rows* rows : {&measures, &measureBelow, &measureDivisions})
    WriteRows(raw, "FinishWork_JSCSXM", *rows, splitWritten + kMeasureOnly);
  // mid(8) starts at JSGCL and leaves out the key and contract columns before it. The same slicing
  // is used for the resource, labour and material lists, so a column inserted near the front of
  // one shifts what is written.
  for (Rows* rows : {&others, &headings}) WriteRows(raw, "FinishWork_JSQTXM", *rows, otherColumns.mid(8));
  WriteRows(raw, "FinishWork_JSGLJHZ", resources, resourceColumns.mid(8));
  WriteRows(raw, "FinishWork_JSHYHZ", fees, {"FL", "JSMoney", "JC"});
  WriteRows(raw, "FinishWork_RGFTC", labour, labourColumns.mid(7));
  WriteRows(raw, "FinishWork_CLTC", materials, materialColumns.mid(9));
  WriteRows(raw, "FinishWork_QTHZ", extras, {"Money"});
  sqlite3_stmt* stmt = nullptr;
  // Selects by code alone, which is enough because the database holds a single contract.
  sqlite3_prepare_v2(raw.db, "Update FinishWork_FYMX Set JSMoney = ? Where Code = ?", -1, &stmt, nullptr);
  // C.3 takes kind 4 (claims) and C.4 kind 3 (other costs); codes and kinds are not in the same
  // order. A kind without rows yields 0.
  const std::pair<const char*, double> lines[] = {
      {"A", M(billLine)},          {"B.1", M(labourLine)},      {"B.2", M(materialLine)},    {"B", adjustLine},
      {"C.1", extraByKind.value(1)}, {"C.2", extraByKind.value(2)}, {"C.3", extraByKind.value(4)},
      {"C.4", extraByKind.value(3)}, {"C", M(extraLine)},         {"E", totalLine}};
  for (const auto& [code, value] : lines) {
    // A statement has to be reset after stepping before new values can be bound. On the first turn
    // this has no effect.
    sqlite3_reset(stmt);
    sqlite3_bind_double(stmt, 1, value);
    // SQLITE_STATIC makes SQLite use the text without copying it, which is fine for string
    // literals, as they outlive the statement.
    sqlite3_bind_text(stmt, 2, code, -1, SQLITE_STATIC);
    sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  // The contract row itself carries the same total as line E.
  sqlite3_prepare_v2(raw.db, "Update ContractHTA Set JSMoney = ? Where GUIDA = 'c1'", -1, &stmt, nullptr);
  sqlite3_bind_double(stmt, 1, totalLine);
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  raw.Exec("Commit");
}

// ---- comparison and timing -------------------------------------------------------------------

std::array<double, 4> Sums(const QString& path) {
  // The first three sums run over whole tables, so an error at any level of a tree shows up in
  // them. SQLite's total() gives 0.0 for an empty table where sum() would give null. The order
  // must match the names array in main.
  return benchraw::Sums(
      path, "Select (Select total(JSHJ) From FinishWork_JSFBFX), (Select total(JSMoney) From FinishWork_JSCSXM), "
            "(Select total(JCHJ) From FinishWork_CLTC), (Select total(JSMoney) From FinishWork_FYMX Where Code = 'E')");
}

// The fee-detail lines in their order, as "code amount".
std::vector<std::pair<QString, double>> FeeLines(const QString& path) {
  Raw raw(path);
  std::vector<std::pair<QString, double>> lines;
  sqlite3_stmt* stmt = nullptr;
  // Sorted by SID so that both copies list the lines in the same order for the pairwise
  // comparison.
  sqlite3_prepare_v2(raw.db, "Select Code, JSMoney From FinishWork_FYMX Order By SID", -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    lines.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
                       sqlite3_column_double(stmt, 1));
  sqlite3_finalize(stmt);
  return lines;
}

// Relative above 1 and absolute below: 2000000 may differ by 2, while 0.5 may differ by 0.000001.
// This absorbs differences from the order of adding. A NaN on either side compares as not near.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); }

// Goes to stderr, so stdout carries nothing but the result lines.
void PrintFeeLines(const std::vector<std::pair<QString, double>>& lines) {
  for (const auto& [code, amount] : lines) std::fprintf(stderr, "  %s %.2f", qPrintable(code), amount);
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int, char**) {
  QTemporaryDir dir;
  // Log and project folder are moved to the temporary directory before the first use of
  // ProjectDBFileName, so the benchmark leaves real project data alone.
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  // The copy has to succeed before connecting; the short-circuit skips the connection if it fails.
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_finish: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  // Starts from the default number formats, set before any row is built because the builders round
  // as well.
  RadixFormat = TRadixFormat{};
  BuildProject();
  // Closed before copying, so that base.db is taken from a file without an open connection.
  DisconnectProjectDB();
  QFile::copy(ProjectDBFileName(), base);

  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
  std::vector<double> ours, yardstick;
  // Each run starts from a new copy. A second run on the same file would begin with settled
  // figures, such as beyond-range quantities already scaled, and would not measure the same work.
  for (int run = 0; run < 3; ++run) {
    // QFile::copy does not overwrite an existing file, so the old one has to go first.
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    // Created for each run and freed after it, outside the timed part.
    CreateGSListValue();
    QElapsedTimer timer;
    timer.start();
    TCalcCond cond;
    cond.IsType = modAll;
    // The timed part takes in the whole transaction. A false result is remembered and checked
    // after the clean-up below.
    const bool done = RunInProjectTransaction(QStringLiteral("bench"), [&] { RecalcFinishTree(cond, QStringLiteral("c1")); });
    ours.push_back(timer.nsecsElapsed() / 1e6);
    FreeGSListValue();
    DisconnectProjectDB();
    if (!done) {
      std::fprintf(stderr, "bench_finish: the recalculation failed\n");
      return 1;
    }
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    // Restarted after the copy, so neither side pays for copying. Opening the raw connection,
    // reading, writing and the commit do count.
    timer.restart();
    Yardstick(rawPath);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  // Compares the files of the last run; the earlier ones have been replaced.
  const auto a = Sums(ProjectDBFileName()), b = Sums(rawPath);
  const auto ourLines = FeeLines(ProjectDBFileName()), rawLines = FeeLines(rawPath);
  const char* names[] = {"JSHJ", "JSMoney", "JCHJ", "line E"};
  bool same = ourLines.size() == rawLines.size();
  for (size_t i = 0; i < a.size(); ++i)
    if (!Near(a[i], b[i])) {
      std::fprintf(stderr, "bench_finish: sums of %s differ: %.6f vs %.6f\n", names[i], a[i], b[i]);
      same = false;
    }
  // The check of same in the condition also guards the indexing: with lists of different length
  // the loop does not start.
  for (size_t i = 0; same && i < ourLines.size(); ++i)
    if (ourLines[i].first != rawLines[i].first || !Near(ourLines[i].second, rawLines[i].second)) {
      std::fprintf(stderr, "bench_finish: fee-detail line %s differs\n", qPrintable(ourLines[i].first));
      same = false;
    }
  if (!same) {
    PrintFeeLines(ourLines);
    PrintFeeLines(rawLines);
    return 1;
  }
  // The fastest of the three runs is the one least disturbed by other load and cold caches.
  const double o = *std::min_element(ours.begin(), ours.end());
  const double y = *std::min_element(yardstick.begin(), yardstick.end());
  std::printf("recalculate one settlement (JSHJ %.2f, JSMoney %.2f, material JCHJ %.2f, line E %.2f): ours %.1f ms, "
              "raw SQLite loop %.1f ms\n",
              a[0], a[1], a[2], a[3], o, y);
  // Above 1 the recalculation is slower than the raw loop: 300 ms against 200 ms prints 1.500.
  std::printf("ratio: settlement_recalc_contract_vs_raw_sqlite %.3f\n", o / y);
  return 0;
}
