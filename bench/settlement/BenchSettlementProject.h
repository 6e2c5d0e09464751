/*
 * Fills the connected project database with a generated contract whose size is set by the
 * constants. BuildBill adds the contract and its module nodes first, then writes the project tree
 * and each unit's works, measures, resources, fees and other items through prepared inserts in one
 * transaction. Key8 supplies the pieces of the DataID and Parent keys that tie rows into trees.
 * Names, quantities and prices come from loop counters, so each build gives the same figures. The
 * tables must exist and dmData().ConJS must be connected beforehand.
 */
#pragma once
// The benchmark project of the settlement benchmarks: a contract of two unit projects whose bill
// has about 20,000 rows (itemised works with quota and resource sub-rows, measures, other items,
// resources, fee summaries with sub-items of "规费").
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <sqlite3.h>

namespace bench_settlement {

constexpr int kUnits = 2;
// With its seven rows per item a unit has 1070 * 7 = 7490 rows, plus 100 sub-divisions, 20
// divisions and the root: 7611 itemised works.
constexpr int kItemsPerUnit = 1070;  // each with one quota row and five material rows
constexpr int kDivisions = 20, kSubDivisions = 5;  // sub-divisions of each division
// Both counts include the root row of their tree, so 300 means 299 measures under one root.
constexpr int kTotalMeasures = 300, kUnitMeasures = 1200;
constexpr int kOtherItems = 100, kResources = 400, kFees = 25, kFeeLines = 5;
constexpr int kEdited = 2000;

// Pads to eight digits, so 12 gives "00000012". With a fixed width, joined keys sort as text in
// tree order and grow by eight characters per level. Numbers above 99,999,999 would break that.
inline QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// ---- the project ------------------------------------------------------------------------------

inline void BuildBill() {
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                            "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(QStringLiteral("c1"));
  CreateModuleDefaultNodes(QStringLiteral("c1"), 9);
  db.Execute(QStringLiteral("Update FinishWork_Tree Set IsShow = 1"));
  // Nearly 20,000 inserts follow; as single commits they would take far longer.
  db.StartTransaction();
  const auto prepare = [&db](const char* sql) { return db.Prepare(QString::fromUtf8(sql)); };
  sqlite3_stmt* tree = prepare("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                               "Values (?, ?, 'c1', ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* item = prepare(
      "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, GGXH, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
      "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', ?, ?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
  // Both statements take the same twelve parameters in the same order, which lets one loop below
  // fill either table by index.
  sqlite3_stmt* measure[2] = {
      prepare("Insert Into CJZDWZJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, FL, FYLB, "
              "QFJSBDS_ZhongWen, AFLJQ, Parent, DataID, Level, IsDel) Values (?, ?, 'c1', ?, ?, ?, ?, '项', ?, ?, ?, 2.5, "
              "'2002', '分部分项合计', 0, ?, ?, ?, 0)"),
      prepare("Insert Into CJZDWDJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, FYLB, AFLJQ, "
              "Parent, DataID, Level, IsDel) Values (?, ?, 'c1', ?, ?, ?, ?, 'm2', ?, ?, ?, '2003', 0, ?, ?, ?, 0)")};
  sqlite3_stmt* resource = prepare("Insert Into CJZDWGLJHZ (GUIDA, GUIDD, GUIDE, Code, Name, GGXH, DW, SL, DEJ, CLDJ, "
                                   "IsJGCL, IsDel) Values (?, 'c1', ?, ?, ?, '', 't', ?, ?, ?, 0, 0)");
  sqlite3_stmt* fee = prepare("Insert Into CJZDWGCZJHZ (GUIDA, GUIDD, GUIDE, HDH, XMMC, JSGSB, FL, FYLB, Money, IsDel) "
                              "Values (?, 'c1', ?, ?, ?, 'F1', 3, ?, ?, 0)");
  sqlite3_stmt* feeLine = prepare("Insert Into CJZDWGFSJQD (GUIDA, GUIDD, GUIDE, HDH, Name, JSGSB, FL, FYLB, Money, IsDel) "
                                  "Values (?, 'c1', ?, ?, ?, 'F1', 1, '501', 30, 0)");
  sqlite3_stmt* other = prepare("Insert Into CJZDWQTXM_QT (GUIDA, GUIDD, GUIDE, Name, Unit, Money) Values (?, 'c1', ?, ?, "
                                "'项', ?)");
  const auto run = [&db](sqlite3_stmt* s, const QVariantList& values) {
    // The reset allows new values to be bound after the previous step. `buffer` is declared
    // outside the bind call so that it lasts until the step is done. An insert returns no rows, so
    // any result but SQLITE_DONE is raised as an error.
    sqlite3_reset(s);
    QByteArray buffer;
    db::BindValues(s, values, buffer);
    if (sqlite3_step(s) != SQLITE_DONE) db.Raise(QStringLiteral("bench"));
  };
  run(tree, {"cP", "", "项目", 1, "00000000", Key8(1), 1, 1});
  run(tree, {"cS", "cP", "单项", 2, Key8(1), Key8(1) + Key8(1), 2, 2});
  for (int u = 1; u <= kUnits; ++u) {
    const QString unit = QStringLiteral("u%1").arg(u);
    run(tree, {unit, "cS", QStringLiteral("单位工程%1").arg(u), 3, Key8(1) + Key8(1), Key8(1) + Key8(1) + Key8(u), 3, 2 + u});
    const QString root = unit + "r";
    // The root has ProID -1 and the headings below it 0. Both are entered with zero amounts.
    run(item, {root, "", unit, -1, "", "单位工程", "", 0, 0, 0, 0, 0, "0", Key8(1), 0});
    for (int d = 1; d <= kDivisions; ++d) {
      run(item, {unit + QStringLiteral("d%1").arg(d), root, unit, 0, QStringLiteral("01%1").arg(d), QStringLiteral("分部%1").arg(d),
                 "", 0, 0, 0, 0, 0, Key8(1), Key8(1) + Key8(d), 1});
      for (int s = 1; s <= kSubDivisions; ++s)
        run(item, {unit + QStringLiteral("d%1s%2").arg(d).arg(s), unit + QStringLiteral("d%1").arg(d), unit, 0,
                   QStringLiteral("01%1%2").arg(d).arg(s), QStringLiteral("子分部%1-%2").arg(d).arg(s), "", 0, 0, 0, 0, 0,
                   Key8(1) + Key8(d), Key8(1) + Key8(d) + Key8(s), 2});
    }
    for (int i = 0; i < kItemsPerUnit; ++i) {
      // Deals the items out over divisions first, then sub-divisions: item 45 gets d = 45 % 20 + 1
      // = 6 and s = 45 / 20 % 5 + 1 = 3. After 100 items the pattern repeats, so each sub-division
      // holds 10 or 11.
      const int d = i % kDivisions + 1, s = i / kDivisions % kSubDivisions + 1;
      const QString key = unit + QStringLiteral("i%1").arg(i);
      const QString parent = Key8(1) + Key8(d) + Key8(s), id = parent + Key8(i + 1);
      // Item 45 gets q = 10 + 11 = 21 and p = 12.5 + 3 = 15.5, an amount of 325.5. The quantity
      // runs from 10 to 26 and is never 0, so shares of it can be taken.
      const double q = 10 + i % 17, p = 12.5 + i % 7;
      run(item, {key, unit + QStringLiteral("d%1s%2").arg(d).arg(s), unit, 1,
                 QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("清单项%1").arg(i), "", q, p,
                 RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), parent, id, 3});
      // The quota row repeats the item's quantity and price and hangs below it; the five material
      // rows hang below the quota row, not the item.
      run(item, {key + "q", key, unit, 2, "A1-1", "定额", "", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), id,
                 id + Key8(1), 4});
      for (int m = 1; m <= 5; ++m)
        run(item, {key + QStringLiteral("m%1").arg(m), key + "q", unit, 3, "", QStringLiteral("材料%1").arg(m),
                   m % 2 ? "HRB400" : "", q * m * 0.1, 2.5 * m, RoundByFormat3(q * m * 0.25), 0, 0, id + Key8(1),
                   id + Key8(1) + Key8(m), 5});
    }
    const int counts[2] = {kTotalMeasures, kUnitMeasures};
    for (int kind = 0; kind < 2; ++kind) {
      const QString mroot = unit + (kind ? "jr" : "zr");
      run(measure[kind], {mroot, "", unit, -1, "", "措施", 0, 0, 0, "0", Key8(1), 0});
      // Starts at 1 because the root is already one of the counted rows. Measure 5 gets the
      // quantity 5 + 5 % 3 = 7 and the amount 280. The first measure of the first table has a name
      // of its own.
      for (int m = 1; m < counts[kind]; ++m)
        run(measure[kind], {mroot + QString::number(m), mroot, unit, 1, QStringLiteral("0117%1").arg(m),
                            m == 1 && kind == 0 ? QStringLiteral("安全文明施工") : QStringLiteral("措施%1").arg(m), 5 + m % 3,
                            40, RoundByFormat3((5 + m % 3) * 40.0), Key8(1), Key8(1) + Key8(m), 1});
    }
    for (int r = 1; r <= kResources; ++r)
      run(resource, {unit + QStringLiteral("g%1").arg(r), unit, QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0')),
                     QStringLiteral("材料%1").arg(r), 100 + r % 9, 3.0, 3.5 + r % 4});
    // The fifth fee is the one the fee lines belong to: its code is F5 and theirs run from F5.1 to
    // F5.5. The last fee gets its own FYLB, the others 100 + f.
    for (int f = 1; f <= kFees; ++f)
      run(fee, {unit + QStringLiteral("f%1").arg(f), unit, QStringLiteral("F%1").arg(f), f == 5 ? "规费" : QStringLiteral("费用%1").arg(f),
                f == kFees ? "1001" : QStringLiteral("%1").arg(100 + f), 1000.0 * f});
    for (int l = 1; l <= kFeeLines; ++l)
      run(feeLine, {unit + QStringLiteral("l%1").arg(l), unit, QStringLiteral("F5.%1").arg(l), QStringLiteral("规费%1").arg(l)});
    for (int o = 1; o <= kOtherItems; ++o)
      run(other, {unit + QStringLiteral("t%1").arg(o), unit, QStringLiteral("其他%1").arg(o), 100.0 * o});
  }
  // Finalised after the last insert; `measure` holds two statements, so both are listed.
  for (sqlite3_stmt* s : {tree, item, measure[0], measure[1], resource, fee, feeLine, other}) sqlite3_finalize(s);
  db.Commit();
}
}  // namespace bench_settlement
