// Whole progress-payment recalculation of one contract (RecalcProgreTree in one project
// transaction) against a yardstick: the same arithmetic in a straight loop over the same rows read
// by raw prepared SELECTs into plain rows, the same row formulas on in-memory rows, sums in plain
// maps and the write-back as a raw prepared UPDATE loop in one transaction. The yardstick covers
// the bulk sheets (sub-item bill, measures, other items, resource summary, labour and material
// adjustments); the fee rows and the payment sheet are ours alone. Both start from copies of one
// database; the sums of the bill's SBMoney, SDHJ, LJMoney and of the material JCHJ must agree.
// Prints "ratio: progress_recalc_contract_vs_raw_sqlite <ours / yardstick>".
#include "app/calc/uCalcRow.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include "RawSqlite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using calc::MemRow;

// This is per unit, and kUnits has two, so the bill gets 2000 items. With one quota and six
// resource lines below each item, an item accounts for eight rows in the part table.
constexpr int kItemsPerUnit = 1000;  // each with a quota line and six resource lines
constexpr int kMeasuresPerUnit = 150;
const QStringList kUnits{QStringLiteral("u1"), QStringLiteral("u2")};

QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

void Exec(const QString& sql, const db::Params& params = {}) { dmData().ConJS.Execute(sql, params); }

// Builds the column list and the placeholder list from the same pairs, so the two can't get out of
// step. Names are spliced into the SQL text and must be plain identifiers given once each; values
// are bound as parameters.
void InsertRow(const QString& table, const std::vector<std::pair<const char*, QVariant>>& columns) {
  QStringList names, marks;
  db::Params params;
  for (const auto& [name, value] : columns) {
    names << QLatin1String(name);
    marks << QStringLiteral(":") + QLatin1String(name);
    params.push_back({QLatin1String(name), value});
  }
  // One arg() call with three strings replaces all the markers in a single pass, so a percent sign
  // inside a column list would not be taken for another marker.
  Exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(','), marks.join(',')), params);
}

// ---- the project ---------------------------------------------------------------------------

QString BuildProject() {
  Exec("Insert Into ContractHTA (SID, GUIDA, Name, IsDel) Values (5, 'c1', 'c1', 0)");
  // The bill's table name is chosen by GetPartTableName. It is returned to main because the
  // yardstick and the final sums must address the same table.
  QString part;
  GetPartTableName(0, QStringLiteral("c1"), 0, part);
  // One transaction spans all the inserts below. Without it SQLite would commit after each
  // statement, and building many thousands of rows would take far longer.
  dmData().ConJS.StartTransaction();
  Exec("Insert Into ProgreTree (GUIDA, GUIDE, ProType, IsType, IsDel) Values ('nc1', 'c1', -1, 0, 0), "
       "('root', 'c1', 1, 1, 0), ('p1', 'c1', 2, -1, 0)");
  Exec("Update ProgreTree Set Period = 1, IsEnd = 0 Where GUIDA = 'p1'");
  // Makes the nodes s1 to s5 below the period node p1, with IsType equal to the number in the id.
  // The FYHZ rows further down refer to s1 and s4 by these ids.
  for (int kind = 1; kind <= 5; ++kind)
    InsertRow("ProgreTree", {{"GUIDA", QStringLiteral("s%1").arg(kind)}, {"GUIDB", "p1"}, {"GUIDE", "c1"},
                             {"ProType", 2}, {"IsType", kind}, {"Period", 1}, {"IsEnd", 0},
                             {"GUIDG", kind == 4 ? "1" : ""}, {"IsDel", 0}});
  InsertRow("ProgreJDFYHZ", {{"GUIDB", "root"}, {"GUIDE", "c1"}, {"Period", 1}, {"Money", 1e8}, {"IsDel", 0}});
  // The id 'safe' is what the constituent lines of the safety fee carry in GUIDC. The yardstick
  // tests for that same literal, so the two must change together.
  Exec("Insert Into CJZDWZJCSXM (GUIDA, FYLB, IsDel) Values ('safe', '200201', 0)");
  int unitNo = 0;
  for (const QString& unit : kUnits) {
    ++unitNo;
    InsertRow("ProgreChildTree", {{"GUIDA", unit}, {"GUIDB", "p1"}, {"GUIDC", "cjz"}, {"GUIDE", "c1"},
                                  {"CJZLeve", 3}, {"IsType", 0}, {"Period", 1}, {"IsDel", 0}});
    // Takes the columns by value because it appends to them. The four added columns tie a row to
    // the current unit and make it pass the yardstick's filter on IsDel, Period and GUIDE; a sheet
    // row inserted without them would be missing from the yardstick's side.
    auto bill = [&](const QString& table, std::vector<std::pair<const char*, QVariant>> columns) {
      columns.push_back({"GUIDB", unit});
      columns.push_back({"GUIDE", "c1"});
      columns.push_back({"Period", 1});
      columns.push_back({"IsDel", 0});
      InsertRow(table, columns);
    };
    // Sub-item bill: 10 chapters of 5 sections, items under the sections.
    for (int c = 1; c <= 10; ++c) {
      bill(part, {{"ProID", 0}, {"Level", 1}, {"DataID", Key8(c)}, {"Parent", "0"}});
      for (int s = 1; s <= 5; ++s) bill(part, {{"ProID", 0}, {"Level", 2}, {"DataID", Key8(c) + Key8(s)}, {"Parent", Key8(c)}});
    }
    for (int i = 0; i < kItemsPerUnit; ++i) {
      // Derives the place in the tree from the counter: i = 7 goes to chapter 8, section 3, and
      // its own segment is 00000008. The segment uses i + 1 over the whole unit, so item ids stay
      // distinct.
      const QString section = Key8(i % 10 + 1) + Key8(i % 5 + 1);
      const QString item = section + Key8(i + 1);
      // Quantity runs from 10 to 16 and price from 12.34 to 16.34. For i = 7 that is 10 and 14.34,
      // giving a YSHTHJ of 143.4.
      const double q = 10 + i % 7, p = 12.34 + i % 5;
      // SBBLTag alternates between 0 and 1 while both SBBL and SBL are filled, so the row formula
      // meets both tag values. GUIDC (b0, b1 and so on) is the link by which the labour lines find
      // their item.
      bill(part, {{"ProID", 1}, {"DataID", item}, {"Parent", section}, {"GUIDC", QStringLiteral("b%1").arg(i)},
                  {"YSHTGCL", q}, {"YSHTDJ", p}, {"YSHTHJ", RoundByFormat3(q * p)}, {"DERGF", 3.21},
                  {"DERGFHJ", RoundByFormat3(q * 3.21)}, {"SBBLTag", i % 2}, {"SBBL", 30}, {"SBL", 1 + i % 3},
                  {"SDL", i % 4}, {"UpLJL", 1}, {"UpLJMoney", p}});
      const QString quota = item + Key8(1);
      bill(part, {{"ProID", 2}, {"DataID", quota}, {"Parent", item}, {"YSHTGCL", q}, {"YSHTDJ", p * 0.9},
                  {"YSHTHJ", RoundByFormat3(q * p * 0.9)}, {"DERGF", 3.21}});
      // Names repeat every 20 items, giving 120 different ones: i = 21 with r = 2 yields number 8.
      // The resource summary thus has to add many lines under one name instead of copying single
      // values.
      for (int r = 1; r <= 6; ++r)
        bill(part, {{"ProID", 3}, {"DataID", quota + Key8(r)}, {"Parent", quota},
                    {"Name", QStringLiteral("材料%1").arg(r + (i % 20) * 6)}, {"Unit", "t"}, {"YSHTGCL", q * r * 0.1},
                    {"YSHTDJ", 2.5 * r}, {"YSHTHJ", RoundByFormat3(q * r * 0.25)}});
    }
    // Measures: a section of unit-price measures with their rows below, total-price measures
    // and the safety fee with its constituents.
    bill("ProgreHTNCSXM", {{"ProID", 0}, {"IsType", 1}, {"Level", 1}, {"DataID", Key8(1)}, {"Parent", "0"}});
    bill("ProgreHTNCSXM", {{"ProID", 0}, {"IsType", 0}, {"Level", 1}, {"DataID", Key8(2)}, {"Parent", "0"}});
    for (int m = 1; m <= kMeasuresPerUnit; ++m) {
      const QString measure = Key8(1) + Key8(m);
      bill("ProgreHTNCSXM", {{"ProID", 1}, {"IsType", 1}, {"DataID", measure}, {"Parent", Key8(1)}, {"YSHTGCL", 5},
                             {"YSHTDJ", 40 + m % 9}, {"YSHTHJ", 5 * (40 + m % 9)}, {"SBL", 2}, {"SDL", 1 + m % 2},
                             {"SBBLTag", m % 2}, {"SBBL", 20}});
      bill("ProgreHTNCSXM", {{"ProID", 2}, {"IsType", 1}, {"DataID", measure + Key8(1)}, {"Parent", measure},
                             {"YSHTGCL", 5}, {"YSHTDJ", 30}, {"YSHTHJ", 150}});
      for (int r = 1; r <= 6; ++r)
        bill("ProgreHTNCSXM", {{"ProID", 3}, {"IsType", 1}, {"DataID", measure + Key8(1) + Key8(r)},
                               {"Parent", measure + Key8(1)}, {"Name", QStringLiteral("材料%1").arg(r)}, {"Unit", "t"},
                               {"YSHTGCL", 0.5 * r}, {"YSHTDJ", 2.5 * r}, {"YSHTHJ", 1.25 * r * r}});
    }
    for (int m = 1; m <= 40; ++m)
      bill("ProgreHTNCSXM", {{"ProID", 1}, {"IsType", 0}, {"DataID", Key8(2) + Key8(m)}, {"Parent", Key8(2)},
                             {"Name", QStringLiteral("总价措施%1").arg(m)}, {"YSHTHJ", 1000 + m}, {"DERGFHJ", 100},
                             {"SBBLTag", 1}, {"SBBL", 25}, {"SDBLTag", 1}, {"SDBL", 20}});
    // Segment 99 lies beyond the 40 measures above, so the ids can't collide.
    const QString safety = Key8(2) + Key8(99);
    // The yardstick recognises this row by a part of its name, not by an id, so renaming it would
    // turn it into an ordinary total-price measure there.
    bill("ProgreHTNCSXM", {{"ProID", 1}, {"IsType", 0}, {"DataID", safety}, {"Parent", Key8(2)},
                           {"Name", "安全文明施工费"}, {"YSHTHJ", 5000}});
    // The four constituents have their own percentages, 10 to 40. The yardstick keeps these and
    // does not overwrite them with the values of the measure above.
    for (int r = 1; r <= 4; ++r)
      bill("ProgreHTNCSXM", {{"ProID", 2}, {"IsType", 0}, {"DataID", safety + Key8(r)}, {"Parent", safety},
                             {"GUIDC", "safe"}, {"YSHTHJ", 1000}, {"SBBLTag", 1}, {"SBBL", 10 * r}});
    // Other items, resource summary, labour adjustment, fee summary.
    for (int k = 1; k <= 6; ++k) {
      // Six sections with 15 items directly below them. The yardstick depends on this flat shape:
      // it sums items into their section in one step and has no further roll-up for this sheet.
      bill("ProgreHTNQTXM", {{"ProID", 0}, {"IsType", k}, {"DataID", Key8(k)}, {"Parent", "0"}});
      for (int i = 1; i <= 15; ++i)
        bill("ProgreHTNQTXM", {{"ProID", 1}, {"DataID", Key8(k) + Key8(i)}, {"Parent", Key8(k)}, {"YSHTHJ", 100 * i},
                               {"SBBLTag", 1}, {"SBBL", 10}, {"SDBLTag", 1}, {"SDBL", 5}});
    }
    for (int r = 1; r <= 400; ++r)
      bill("ProgreHTNGLJHZ", {{"Name", QStringLiteral("材料%1").arg(r)}, {"GGXH", ""}, {"Unit", "t"},
                              {"Code", QStringLiteral("M%1").arg(r)}, {"YSHTGCL", 100}, {"YSHTHJ", 1000},
                              {"IsJGCL", r % 10 == 0 ? 1 : 0}});
    // Each header r1 to r10 gets four detail lines. Their GUIDC is b followed by s * 4 + d, so
    // header 1 points at items b4 to b7 and header 10 at b40 to b43, with no item used twice.
    for (int s = 1; s <= 10; ++s) {
      bill("ProgreRGFTC", {{"IsType", 0}, {"DataID", QStringLiteral("r%1").arg(s)}, {"UpTCMoney", 10}});
      for (int d = 0; d < 4; ++d)
        bill("ProgreRGFTC", {{"IsType", 1}, {"Parent", QStringLiteral("r%1").arg(s)},
                             {"GUIDC", QStringLiteral("b%1").arg(s * 4 + d)}, {"MID", 1}, {"HTGCL", 10},
                             {"DERGFHJ", 500}, {"JQRGFXS", 100}, {"TZQRGFXS", 110}});
    }
    // The first fee row takes its base from a named total, and the others compute from its code
    // F1, so they depend on that row's result.
    for (int f = 1; f <= 20; ++f)
      bill("ProgreHTNFYHZ", {{"Label", f == 1 ? "1001" : QStringLiteral("F%1").arg(f)},
                             {"Code", QStringLiteral("F%1").arg(f)}, {"JSGS", f == 1 ? "分部分项清单合计" : "F1*费率"},
                             {"FL", f == 1 ? 0 : 1.5}, {"OrderA", f}, {"YSMoney", 1e6}});
    // unitNo makes the last segment differ between units, so u1 and u2 become siblings below the
    // row with DataID 00000001, which is inserted after this loop.
    InsertRow("FYHZ", {{"GUIDA", unit}, {"GUIDB", "s1"}, {"GUIDE", "c1"}, {"Period", 1}, {"IsType", 1},
                       {"DataID", Key8(1) + Key8(unitNo)}, {"Parent", Key8(1)}, {"IsDel", 0}});
    Exec("Insert Into ProgreTCQFB (GUIDB, GUIDF, Code, Label, JSJC, Tax, IsDel) Values (:u, 'c1', 'A', '合计', "
         "'调差合价', 0, 0)",
         {{"u", unit}});
  }
  InsertRow("FYHZ", {{"GUIDA", "top1"}, {"GUIDB", "s1"}, {"GUIDE", "c1"}, {"Period", 1}, {"IsType", 1},
                     {"DataID", Key8(1)}, {"Parent", "0"}, {"IsDel", 0}});
  InsertRow("FYHZ", {{"GUIDA", "top5"}, {"GUIDB", "s4"}, {"GUIDC", "s4"}, {"GUIDE", "c1"}, {"Period", 1},
                     {"IsType", 5}, {"DataID", Key8(1)}, {"Parent", "00000000"}, {"IsDel", 0}});
  // Ten groups of 20 materials number the codes without gaps from M1 to M200: g = 3 with r = 5
  // gives M45. Each code has a counterpart in the resource summary, from which its quantity is
  // taken.
  for (int g = 1; g <= 10; ++g) {
    const QString group = QStringLiteral("g%1").arg(g);
    InsertRow("ProgreChildTree", {{"GUIDA", group}, {"GUIDC", "s4"}, {"GUIDE", "c1"}, {"IsType", 5}, {"Period", 1},
                                  {"IsDel", 0}});
    InsertRow("FYHZ", {{"GUIDA", group}, {"GUIDB", "s4"}, {"GUIDC", "s4"}, {"GUIDE", "c1"}, {"Period", 1},
                       {"IsType", 5}, {"DataID", Key8(1) + Key8(g)}, {"Parent", Key8(1)}, {"IsDel", 0}});
    Exec("Insert Into ProgreTCQFB (GUIDB, GUIDF, Code, Label, JSJC, Tax, IsDel) Values (:g, 'c1', 'A', '合计', "
         "'调差合价', 0, 0)",
         {{"g", group}});
    // CGPrice starts below JPrice (97 against 101 at r = 1), equals it at r = 5 and ends above it
    // (135 against 120 at r = 20), so the adjustment formula gets price differences of either
    // sign.
    for (int r = 1; r <= 20; ++r)
      InsertRow("ProgreCLTC", {{"GUIDB", group}, {"GUIDE", "c1"}, {"Period", 1}, {"IsDel", 0},
                               {"Code", QStringLiteral("M%1").arg((g - 1) * 20 + r)},
                               {"Name", QStringLiteral("材料%1").arg((g - 1) * 20 + r)}, {"GGXH", ""}, {"Unit", "t"},
                               {"GS", "按风险系数计算"}, {"HTDJ", 100}, {"JPrice", 100 + r}, {"CGPrice", 95 + 2 * r},
                               {"UpFXXS", 5}, {"DownFXXS", -5}});
  }
  dmData().ConJS.Commit();
  return part;
}

// ---- the yardstick ---------------------------------------------------------------------------

using benchraw::Raw;

// Holds one sheet in memory. Lookup tables in the yardstick keep pointers into rows, so a sheet
// that has been indexed must not be sorted or grown afterwards.
struct Rows {
  QStringList columns;
  std::vector<MemRow> rows;
};

Rows Read(Raw& raw, const QString& table, const QStringList& columns, const QString& where) {
  return Rows{columns, benchraw::ReadRows(raw, table, columns, where, false)};
}

// The column list passed here decides what goes back. It is usually shorter than the list the
// sheet was read with, since many columns are inputs to the formulas.
void Write(Raw& raw, const QString& table, const Rows& rows, const QStringList& columns) {
  benchraw::WriteRows(raw, table, rows.rows, columns);
}

// The order is part of the contract: Money is indexed by position in this list. The first five
// names are the ones the other items and the resource summary have, and the first four are the
// ones the safety fee takes from its constituents. Insert or reorder names only together with
// those uses.
const QStringList kMoney{"SBMoney",       "SDHJ",          "LJMoney",       "SYMoney",       "SHCEHJC",
                         "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney", "SY_DERGFMoney", "DERGF_SHCEHJC"};
// Uses kMoney in its initialiser. Within one source file such constants are initialised in order
// of definition, so kMoney has to stay above this one.
const QStringList kBillColumns = QStringList{"SID", "GUIDB", "GUIDC", "Parent", "DataID", "ProID", "IsType", "Level", "Name",
                                             "Unit", "SBBLTag", "SDBLTag", "SBBL", "SBL", "YSHTGCL", "SDL", "SDBL",
                                             "LJL", "LJBL", "YSHTHJ", "SYL", "SYBL", "YSHTDJ", "DERGFHJ", "DERGF",
                                             "UpLJL", "UpLJMoney", "SHCELC", "SBLock", "SDLock", "UpdateA"} +
                                 kMoney;
const QStringList kBillWritten = QStringList{"SBBLTag", "SDBLTag", "SBBL", "SBL", "SDL", "SDBL", "LJL", "LJBL",
                                             "SYL",     "SYBL",    "SHCELC"} +
                                 kMoney;

// Read in addition for measures and the lines below them, but not for measure sections. Only the
// DERGFHJ and FL pairs are written back, and only on the measures themselves.
const QStringList kMeasureExtra{"AFLJQ", "SB_JSGSType", "SB_JSGS", "SD_JSGS", "SB_FL", "SD_FL", "SB_DERGFHJ", "SD_DERGFHJ"};
const QStringList kOtherColumns = QStringList{"SID", "GUIDB", "Parent", "DataID", "ProID", "IsType", "SBBLTag",
                                              "SDBLTag", "SBBL", "SBL", "YSHTGCL", "SDL", "SDBL", "LJL", "LJBL",
                                              "YSHTHJ", "SYL", "SYBL", "YSHTDJ", "UpLJL", "UpLJMoney", "SHCELC"} +
                                  kMoney.mid(0, 5);
const QStringList kOtherWritten = QStringList{"SBBLTag", "SDBLTag", "SBBL", "SBL", "SDL", "SDBL", "LJL", "LJBL",
                                              "SYL", "SYBL", "SHCELC"} +
                                  kMoney.mid(0, 5);

using Money = std::array<double, 10>;
// Columns the sheet was not read with count as 0, so rows of the other items, which lack the five
// DERGF amounts, can go through the same accumulators.
Money MoneyOf(const MemRow& row) {
  Money m{};
  for (int i = 0; i < 10; ++i) m[size_t(i)] = row.HasField(kMoney[i]) ? row.Float(kMoney[i]) : 0.0;
  return m;
}
// Rounds after each addition, not once at the end. The result is a running sum of rounded amounts,
// which can differ from a rounded exact sum, so moving the rounding could shift the totals that
// are compared.
void Add(QHash<QString, Money>& acc, const QString& key, const Money& m) {
  auto it = acc.find(key);
  if (it == acc.end()) {
    Money r{};
    for (int i = 0; i < 10; ++i) r[size_t(i)] = RoundByFormat3(m[size_t(i)]);
    acc.insert(key, r);
  } else {
    for (int i = 0; i < 10; ++i) (*it)[size_t(i)] = RoundByFormat3((*it)[size_t(i)] + m[size_t(i)]);
  }
}
// Finds the key of the item above a line of any depth. A quota (ProID 2) has the item as its
// parent, so nothing is cut. A resource line (ProID 3) has a 32-character quota id as parent, and
// dropping eight characters leaves the item's 24. The unit id goes in front because both units use
// the same DataIDs.
QString ItemOf(const MemRow& row) {
  const QString parent = row.Text(QStringLiteral("Parent"));
  const int up = std::max<int>(0, int(row.Int(QStringLiteral("ProID"))) - 2);
  return row.Text(QStringLiteral("GUIDB")) + parent.left(parent.size() - 8 * up);
}
// Makes a line below an item follow it: tags and percentages are copied, quantities are scaled by
// the line's share of the item's quantity. With an item quantity of 10, a line quantity of 3 and
// an item SBL of 2, the line gets 0.3 * 2 = 0.6. The item must have been calculated already, since
// its current values are used.
void FollowItem(MemRow& row, const MemRow& item) {
  for (const char* f : {"SBBLTag", "SDBLTag"}) row.Put(QLatin1String(f), item.Int(QLatin1String(f)));
  row.Put(QStringLiteral("SBBL"), RoundByFormat4(item.Float(QStringLiteral("SBBL"))));
  row.Put(QStringLiteral("SDBL"), RoundByFormat4(item.Float(QStringLiteral("SDBL"))));
  const double q = item.Float(QStringLiteral("YSHTGCL"));
  // An item without quantity would mean a division by zero; its lines get SBL and SDL of 0
  // instead.
  const double share = q == 0 ? 0 : row.Float(QStringLiteral("YSHTGCL")) / q;
  row.Put(QStringLiteral("SBL"), q == 0 ? 0 : RoundByFormat1(share * RoundByFormat1(item.Float(QStringLiteral("SBL")))));
  row.Put(QStringLiteral("SDL"), q == 0 ? 0 : RoundByFormat1(share * RoundByFormat1(item.Float(QStringLiteral("SDL")))));
}
// Sections deepest first: own accumulator, then into the parent section.
void Sections(Rows& sections, QHash<QString, Money>& acc, bool typed) {
  auto key = [&](const MemRow& r, const QString& id) {
    return r.Text(QStringLiteral("GUIDB")) + id + (typed ? QString::number(r.Int(QStringLiteral("IsType"))) : QString());
  };
  // A section passes its money on only once, when its turn comes. Higher Level values must
  // therefore go first: the Level 2 sections have all been added to their chapter before the Level
  // 1 chapter is read.
  std::stable_sort(sections.rows.begin(), sections.rows.end(), [](const MemRow& a, const MemRow& b) {
    return a.Int(QStringLiteral("Level")) > b.Int(QStringLiteral("Level"));
  });
  QSet<QString> keys;
  for (const MemRow& r : sections.rows) keys.insert(key(r, r.Text(QStringLiteral("DataID"))));
  for (MemRow& r : sections.rows) {
    const auto own = acc.find(key(r, r.Text(QStringLiteral("DataID"))));
    // A section without an accumulator keeps the money it was read with, and that amount still
    // goes to its parent below.
    if (own != acc.end()) {
      for (int i = 0; i < 10; ++i) r.Put(kMoney[i], RoundByFormat3((*own)[size_t(i)]));
      acc.erase(own);
    }
    const QString parent = key(r, r.Text(QStringLiteral("Parent")));
    // Top sections have the parent "0", for which there is no row, so the climb ends here and no
    // stray accumulator is created.
    if (keys.contains(parent)) Add(acc, parent, MoneyOf(r));
  }
}

// Runs the sheets in order of dependency: items, the lines below them, sections, measures, other
// items, then the resource summary fed by the lines, and last the labour and material adjustments
// fed by the items and the summary. Results pass between steps in memory, and the database is
// written at the very end.
void Yardstick(const QString& path, const QString& part) {
  Raw raw(path);
  raw.Exec("Begin");
  TCalcCond cond;
  const QString p1 = QStringLiteral("IsDel >= 0 and Period = 1 and GUIDE = 'c1'");
  // Sub-item bill.
  Rows items = Read(raw, part, kBillColumns, p1 + QStringLiteral(" and ProID = 1"));
  // Points into items.rows, which stays unsorted and at its size for the rest of the function.
  QHash<QString, const MemRow*> itemOf;
  QHash<QString, Money> acc;
  for (MemRow& row : items.rows) {
    CalcProgreFBFXField(cond, row, QStringLiteral("SBBLTag"));
    CalcProgreFBFXField(cond, row, QStringLiteral("SDBLTag"));
    itemOf.insert(row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("DataID")), &row);
    // Comes after both formula calls, because the section accumulator needs the item's final
    // money.
    Add(acc, row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("Parent")), MoneyOf(row));
  }
  Rows below = Read(raw, part, kBillColumns, p1 + QStringLiteral(" and ProID > 1"));
  for (MemRow& row : below.rows) {
    const auto item = itemOf.constFind(ItemOf(row));
    // A line without an item keeps its values as read. It still takes part in the resource summary
    // and in the write-back.
    if (item == itemOf.cend()) continue;
    FollowItem(row, **item);
    CalcProgreFBFXField(cond, row, QStringLiteral("SBBLTag"));
    CalcProgreFBFXField(cond, row, QStringLiteral("SDBLTag"));
  }
  Rows sections = Read(raw, part, kBillColumns, p1 + QStringLiteral(" and ProID < 1"));
  Sections(sections, acc, false);
  // Measures.
  const QStringList measureColumns = kBillColumns + kMeasureExtra;
  Rows measures = Read(raw, "ProgreHTNCSXM", measureColumns, p1 + QStringLiteral(" and ProID = 1"));
  QHash<QString, const MemRow*> measureOf;
  QHash<QString, Money> macc;
  TSelfData rate;
  for (MemRow& row : measures.rows) {
    const int type = int(row.Int(QStringLiteral("IsType")));
    // The safety fee has no formula of its own here. Its row is indexed now, so the constituents
    // can find it, and gets its money in a later pass.
    const bool safety = row.Text(QStringLiteral("Name")).contains(QStringLiteral("安全文明施工"));
    if (type == 1) {
      CalcProgreCSXMField(row, QStringLiteral("SBBLTag"));
      CalcProgreCSXMField(row, QStringLiteral("SDBLTag"));
    } else {
      row.Put(QStringLiteral("SB_DERGFMoney"), 0.0);
      row.Put(QStringLiteral("SD_DERGFMoney"), 0.0);
      for (const char* f : {"SB_DERGFHJ", "SD_DERGFHJ"})
        row.Put(QLatin1String(f), RoundByFormat3(row.Float(QLatin1String(f))));
      for (const char* f : {"SB_FL", "SD_FL"}) row.Put(QLatin1String(f), StrRoundByFormat4(row.Text(QLatin1String(f))));
      if (!safety) {
        CalcProgreCSXMRow(row, QStringLiteral("SBBLTag"), rate);
        CalcProgreCSXMRow(row, QStringLiteral("SDBLTag"), rate);
      }
    }
    measureOf.insert(row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("DataID")) + QString::number(type), &row);
    // The safety fee is held back because its money is not known yet; adding it now would put the
    // amounts from the database into the section.
    if (!safety) Add(macc, row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("Parent")) + QString::number(type), MoneyOf(row));
  }
  Rows measureBelow = Read(raw, "ProgreHTNCSXM", measureColumns, p1 + QStringLiteral(" and ProID > 1"));
  QHash<QString, Money> safetySums;
  for (MemRow& row : measureBelow.rows) {
    const int type = int(row.Int(QStringLiteral("IsType")));
    const auto item = measureOf.constFind(ItemOf(row) + QString::number(type));
    if (item == measureOf.cend()) continue;
    const bool constituent = row.Text(QStringLiteral("GUIDC")) == QStringLiteral("safe");
    const MemRow& m = **item;
    // Constituents keep their own tags and percentages and take only the quantities from the
    // measure. Calling FollowItem for them would replace the percentages 10 to 40 with those of
    // the measure.
    if (constituent) {
      const double q = m.Float(QStringLiteral("YSHTGCL"));
      row.Put(QStringLiteral("SBL"), q == 0 ? 0.0 : RoundByFormat1(row.Float(QStringLiteral("YSHTGCL")) / q * m.Float(QStringLiteral("SBL"))));
      row.Put(QStringLiteral("SDL"), q == 0 ? 0.0 : RoundByFormat1(row.Float(QStringLiteral("YSHTGCL")) / q * m.Float(QStringLiteral("SDL"))));
    } else {
      FollowItem(row, m);
    }
    if (type != 0) {
      CalcProgreCSXMField(row, QStringLiteral("SBBLTag"));
      CalcProgreCSXMField(row, QStringLiteral("SDBLTag"));
    } else {
      CalcProgreCSXMRow(row, QStringLiteral("SBBLTag"), rate);
      CalcProgreCSXMRow(row, QStringLiteral("SDBLTag"), rate);
    }
    // The key is the unit alone, so this relies on one safety fee per unit, as the test project
    // has. Two in a unit would each receive the full sum.
    if (constituent) Add(safetySums, row.Text(QStringLiteral("GUIDB")), MoneyOf(row));
  }
  for (MemRow& row : measures.rows) {
    if (!row.Text(QStringLiteral("Name")).contains(QStringLiteral("安全文明施工"))) continue;
    const Money& s = safetySums[row.Text(QStringLiteral("GUIDB"))];
    // Only the first four amounts of kMoney come from the constituents; the rest stay as they are
    // in the row. A unit without constituents gets zeros, since the lookup creates an empty entry.
    for (int i = 0; i < 4; ++i) row.Put(kMoney[i], s[size_t(i)]);
    // The ending "0" is the IsType of the total-price section, matching the typed keys used by
    // Sections.
    Add(macc, row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("Parent")) + QStringLiteral("0"), MoneyOf(row));
  }
  Rows measureSections = Read(raw, "ProgreHTNCSXM", kBillColumns, p1 + QStringLiteral(" and ProID < 1"));
  Sections(measureSections, macc, true);
  // Other items.
  Rows others = Read(raw, "ProgreHTNQTXM", kOtherColumns, p1);
  QHash<QString, Money> oacc;
  for (MemRow& row : others.rows) {
    if (row.Int(QStringLiteral("ProID")) != 1) continue;
    CalcProgreQTXMRow(row, QStringLiteral("SBBLTag"));
    CalcProgreQTXMRow(row, QStringLiteral("SDBLTag"));
    Add(oacc, row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("Parent")), MoneyOf(row));
  }
  for (MemRow& row : others.rows)
    if (row.Int(QStringLiteral("ProID")) < 1) {
      const auto own = oacc.constFind(row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("DataID")));
      if (own != oacc.cend())
        for (int i = 0; i < 5; ++i) row.Put(kMoney[i], (*own)[size_t(i)]);
    }
  // Resource summary from the resource lines in memory.
  struct Sum { double sbl = 0, sbm = 0, sdl = 0, sdm = 0; };
  // Bill and measure sums stay apart because the summary shows them in separate columns ending in
  // _FB and _CS.
  QHash<QString, Sum> fb, cs;
  // Adds the resource lines at full precision by unit, name and unit of measure; rounding follows
  // when the sums are put into the summary row. The lines must have been calculated before.
  auto gather = [](QHash<QString, Sum>& sums, const Rows& rows) {
    for (const MemRow& r : rows.rows) {
      if (r.Int(QStringLiteral("ProID")) != 3) continue;
      Sum& s = sums[r.Text(QStringLiteral("GUIDB")) + r.Text(QStringLiteral("Name")) + r.Text(QStringLiteral("Unit"))];
      s.sbl += r.Float(QStringLiteral("SBL"));
      s.sbm += r.Float(QStringLiteral("SBMoney"));
      s.sdl += r.Float(QStringLiteral("SDL"));
      s.sdm += r.Float(QStringLiteral("SDHJ"));
    }
  };
  gather(fb, below);
  gather(cs, measureBelow);
  // The order matters: the write-back skips the first seven names, SID to YSHTHJ, and writes from
  // YSHTDJ on. A new input column that must not be written belongs among those seven, with the
  // offset raised.
  const QStringList resourceColumns = QStringList{"SID", "GUIDB", "Name", "GGXH", "Unit", "YSHTGCL", "YSHTHJ",
                                                  "YSHTDJ", "SBL", "SBBL", "SDL", "SDBL", "UpLJL", "UpLJMoney", "LJL",
                                                  "LJBL", "SYL", "SYBL", "SHCELC", "SBMoney_FB", "SBL_FB", "SDL_FB",
                                                  "SDMoney_FB", "SBMoney_CS", "SBL_CS", "SDL_CS", "SDMoney_CS", "Code"} +
                                      kMoney.mid(0, 5);
  Rows resources = Read(raw, "ProgreHTNGLJHZ", resourceColumns, p1);
  // Keyed by code and name without the unit, so the approved quantity of a material is added up
  // over both units. The material adjustment needs it that way, as its groups are not tied to a
  // unit.
  QHash<QString, double> approvedByCode;
  for (MemRow& row : resources.rows) {
    const QString key = row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("Name")) + row.Text(QStringLiteral("Unit"));
    const Sum f = fb.value(key), c = cs.value(key);
    row.Put(QStringLiteral("SBL_FB"), RoundByFormat1(f.sbl));
    row.Put(QStringLiteral("SBMoney_FB"), RoundByFormat3(f.sbm));
    row.Put(QStringLiteral("SDL_FB"), RoundByFormat1(f.sdl));
    row.Put(QStringLiteral("SDMoney_FB"), RoundByFormat3(f.sdm));
    row.Put(QStringLiteral("SBL_CS"), RoundByFormat1(c.sbl));
    row.Put(QStringLiteral("SBMoney_CS"), RoundByFormat3(c.sbm));
    row.Put(QStringLiteral("SDL_CS"), RoundByFormat1(c.sdl));
    row.Put(QStringLiteral("SDMoney_CS"), RoundByFormat3(c.sdm));
    // The total is built from the rounded parts, so it equals the sum of the _FB and _CS values
    // stored in the same row. Quantity and money must both be in place before the formula is
    // called for them.
    row.Put(QStringLiteral("SBL"), RoundByFormat1(RoundByFormat1(f.sbl) + RoundByFormat1(c.sbl)));
    row.Put(QStringLiteral("SBMoney"), RoundByFormat3(RoundByFormat3(f.sbm) + RoundByFormat3(c.sbm)));
    CalcProgreGLJHZRow(row, QStringLiteral("SBL"));
    row.Put(QStringLiteral("SDL"), RoundByFormat1(RoundByFormat1(f.sdl) + RoundByFormat1(c.sdl)));
    row.Put(QStringLiteral("SDHJ"), RoundByFormat3(RoundByFormat3(f.sdm) + RoundByFormat3(c.sdm)));
    CalcProgreGLJHZRow(row, QStringLiteral("SDL"));
    approvedByCode[row.Text(QStringLiteral("Code")) + row.Text(QStringLiteral("Name"))] += row.Float(QStringLiteral("SDL"));
  }
  // Labour adjustment.
  const QStringList labourColumns{"SID", "GUIDB", "GUIDC", "MID", "Parent", "DataID", "IsType", "JSGCL", "OriDERGF",
                                  "HTGCL", "DERGFHJ", "JQRGFXS", "TZQRGFXS", "JCHJ", "UpTCL", "UpTCMoney", "LJTCL",
                                  "LJTCMoney", "IsDrf"};
  Rows labour = Read(raw, "ProgreRGFTC", labourColumns, p1);
  QHash<QString, const MemRow*> itemByGUIDC;
  // The items already carry their calculated SDL and SD_DERGFMoney at this point, which the labour
  // lines take over.
  for (const MemRow& row : items.rows) itemByGUIDC.insert(row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("GUIDC")), &row);
  QHash<QString, std::pair<double, double>> labourSums;
  for (MemRow& row : labour.rows) {
    if (row.Int(QStringLiteral("IsType")) != 1) continue;
    const auto item = itemByGUIDC.constFind(row.Text(QStringLiteral("GUIDB")) + row.Text(QStringLiteral("GUIDC")));
    // A detail line whose item isn't found goes on with the quantity and amount stored in it.
    if (item != itemByGUIDC.cend()) {
      row.Put(QStringLiteral("JSGCL"), (*item)->Float(QStringLiteral("SDL")));
      row.Put(QStringLiteral("OriDERGF"), (*item)->Float(QStringLiteral("SD_DERGFMoney")));
    }
    row.Put(QStringLiteral("JSGCL"), RoundByFormat1(row.Float(QStringLiteral("JSGCL"))));
    row.Put(QStringLiteral("OriDERGF"), RoundByFormat3(row.Float(QStringLiteral("OriDERGF"))));
    CalcProgreRGFTCRow(row, QStringLiteral("JSGCL"));
    auto& s = labourSums[row.Text(QStringLiteral("Parent")) + row.Text(QStringLiteral("GUIDB"))];
    s.first += row.Float(QStringLiteral("JSGCL"));
    s.second += row.Float(QStringLiteral("JCHJ"));
  }
  // Headers need a second pass, because the rows come in no particular order and the sums are
  // complete only after all detail lines. A header without details gets sums of 0, so its running
  // totals equal the earlier ones.
  for (MemRow& row : labour.rows) {
    if (row.Int(QStringLiteral("IsType")) != 0) continue;
    const auto s = labourSums.value(row.Text(QStringLiteral("DataID")) + row.Text(QStringLiteral("GUIDB")));
    row.Put(QStringLiteral("JSGCL"), RoundByFormat1(s.first));
    row.Put(QStringLiteral("JCHJ"), RoundByFormat3(s.second));
    row.Put(QStringLiteral("LJTCMoney"), row.Float(QStringLiteral("UpTCMoney")) + row.Float(QStringLiteral("JCHJ")));
    row.Put(QStringLiteral("LJTCL"), row.Float(QStringLiteral("UpTCL")) + row.Float(QStringLiteral("JSGCL")));
  }
  // Material adjustment.
  const QStringList materialColumns{"SID",      "Code",     "Name", "GGXH", "Unit", "HTDJ", "JSSL", "JSDJ", "JC",
                                    "JCHJ",     "TZFW",     "GS",   "JPrice", "CGPrice", "UpFXXS", "DownFXXS",
                                    "FXXSLabel", "PCXS",    "UpTCL", "UpTCMoney", "LJTCL", "LJTCMoney", "IsDrf"};
  // Filters by IsDel alone, which is enough because the database holds a single contract with a
  // single period.
  Rows material = Read(raw, "ProgreCLTC", materialColumns, QStringLiteral("IsDel >= 0"));
  for (MemRow& row : material.rows) {
    const auto q = approvedByCode.constFind(row.Text(QStringLiteral("Code")) + row.Text(QStringLiteral("Name")));
    // A material missing from the summary keeps its stored JSSL. The inputs are then rounded
    // before the formula sees them, so the result rests on the same figures that are written back.
    if (q != approvedByCode.cend()) row.Put(QStringLiteral("JSSL"), *q);
    row.Put(QStringLiteral("JSSL"), RoundByFormat1(row.Float(QStringLiteral("JSSL"))));
    row.Put(QStringLiteral("JPrice"), RoundByFormat2(row.Float(QStringLiteral("JPrice"))));
    row.Put(QStringLiteral("CGPrice"), RoundByFormat2(row.Float(QStringLiteral("CGPrice"))));
    row.Put(QStringLiteral("UpFXXS"), RoundByFormat4(row.Float(QStringLiteral("UpFXXS"))));
    row.Put(QStringLiteral("DownFXXS"), RoundByFormat4(row.Float(QStringLiteral("DownFXXS"))));
    CalcProgreCLTCRow(row, QStringLiteral("JPrice"));
  }
  // Write-back.
  for (Rows* rows : {&items, &below, &sections}) Write(raw, part, *rows, kBillWritten);
  Write(raw, "ProgreHTNCSXM", measures, kBillWritten + QStringList{"SB_DERGFHJ", "SD_DERGFHJ", "SB_FL", "SD_FL"});
  for (Rows* rows : {&measureBelow, &measureSections}) Write(raw, "ProgreHTNCSXM", *rows, kBillWritten);
  Write(raw, "ProgreHTNQTXM", others, kOtherWritten);
  Write(raw, "ProgreHTNGLJHZ", resources, resourceColumns.mid(7));
  Write(raw, "ProgreRGFTC", labour, labourColumns.mid(7));
  Write(raw, "ProgreCLTC", material, materialColumns.mid(6));
  raw.Exec("Commit");
}

// ---- comparison and timing -------------------------------------------------------------------

std::array<double, 4> Sums(const QString& path, const QString& part) {
  // SQLite's total() gives 0.0 for no rows, where sum() would give NULL. The bill sums run over
  // all levels, so a difference in sections, items or lines can show up in them.
  return benchraw::Sums(path, QStringLiteral("Select total(SBMoney), total(SDHJ), total(LJMoney), "
                                             "(Select total(JCHJ) From ProgreCLTC) From %1").arg(part).toUtf8());
}

}  // namespace

int main(int, char**) {
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  // Set before the project file name is first asked for. The folder is temporary and disappears
  // with dir, along with the databases copied into it.
  ProjectWorkDir = dir.path();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  // The connection is tried only if the template could be copied.
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_progre: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  // Must come before BuildProject, which already rounds. Both sides then calculate with the same
  // default number formats; otherwise their sums would not be comparable.
  RadixFormat = TRadixFormat{};
  const QString part = BuildProject();
  // The database is closed before it is copied, so that base.db is a finished file. Both sides
  // start each run from it.
  DisconnectProjectDB();
  QFile::copy(ProjectDBFileName(), base);

  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
  std::vector<double> ours, yardstick;
  for (int run = 0; run < 3; ++run) {
    // QFile::copy refuses to replace an existing file, so the result of the previous run has to be
    // removed first; otherwise the next run would start from recalculated data.
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    // Connecting and filling the list happen before the timer starts, so they don't count. The
    // yardstick's time, in contrast, includes opening its own connection.
    CreateGSListValue();
    QElapsedTimer timer;
    timer.start();
    TCalcCond cond;
    const bool done = RunInProjectTransaction(QStringLiteral("bench"), [&] { RecalcProgreTree(cond, QStringLiteral("c1"), 0); });
    ours.push_back(timer.nsecsElapsed() / 1e6);
    FreeGSListValue();
    DisconnectProjectDB();
    if (!done) {
      std::fprintf(stderr, "bench_progre: the recalculation failed\n");
      return 1;
    }
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    timer.restart();
    Yardstick(rawPath, part);
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  // Compares the files left by the last run. The project database is disconnected by then, so its
  // changes are on disk.
  const auto a = Sums(ProjectDBFileName(), part), b = Sums(rawPath, part);
  // The tolerance is relative, with a floor for small sums: a sum of 2,000,000 may differ by 2, a
  // sum of 0.5 by 0.000001. A larger gap means the two sides did different work, and no ratio is
  // printed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_progre: sums differ (%zu): %.6f vs %.6f\n", i, a[i], b[i]);
      return 1;
    }
  // The fastest of three runs is the one least disturbed by the rest of the system, so it gives a
  // steadier ratio than the mean.
  const double o = *std::min_element(ours.begin(), ours.end());
  const double y = *std::min_element(yardstick.begin(), yardstick.end());
  std::printf("recalculate one contract (%d bill rows, SBMoney %.2f, SDHJ %.2f, LJMoney %.2f, material JCHJ %.2f): "
              "ours %.1f ms, raw SQLite loop %.1f ms\n",
              int(2 * kItemsPerUnit * 8 + 110), a[0], a[1], a[2], a[3], o, y);
  // Below 1 the project's recalculation is faster than the raw loop; 2.000 means it takes twice as
  // long. The ratio doesn't affect the exit code.
  std::printf("ratio: progress_recalc_contract_vs_raw_sqlite %.3f\n", o / y);
  return 0;
}
