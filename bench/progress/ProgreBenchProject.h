/*
 * Fills the connected project database with a made-up contract whose keys and figures follow from
 * loop counters, so two runs with the same sizes write the same rows. BuildBill comes first;
 * PeriodWithFigures then adds periods through the application and fills in figures for the next
 * period to carry forward. YardstickAddPeriodOn writes period {P} through a Raw handle, reading
 * the bill tables and the rows of period {Q}, so the earlier period must already be there.
 * PeriodFigures reduces a period to a list of numbers in a fixed order, which lets two databases
 * be compared index by index.
 */
#pragma once
// The progress benchmarks' contract and their yardstick of the period set-up: a bill of a size the
// benchmark chooses, earlier periods with figures, and the rows of a new period written by bare
// SQLite statements (one INSERT ... SELECT per table with the joins of the fills, then one prepared
// UPDATE loop for the follow-up figures) on a copy of the database, with the figures by which both
// databases are compared.
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace benchprogre {

// How large the bill of the benchmark contract is, per unit work.
struct TBillSizes {
  int units = 2;
  // With the defaults a unit gets 1 root, 20 division rows and 1000 * (1 + 1 + 6) item, quota and
  // material rows, 8021 in all, so two units make 16042 rows in CJZDWFBFX.
  int itemsPerUnit = 1000;  // each with one quota line and `materialLines` material lines
  int materialLines = 6;
  // Must be at least 1, since items are dealt out by a remainder of this number.
  int divisions = 20;
  // Must be at least 1: items hang below the innermost group, and with 0 their parent key would
  // name a row that is not written.
  int groupLevels = 1;      // division groups nested this deep above the items
  // Both counts include the root row of their sheet, so 300 means one root and 299 measures.
  int totalMeasures = 300, unitMeasures = 1200;
  int resources = 400, fees = 25, feeLines = 5;
  // The fee lines belong to the fifth fee, so they reach a new period only when `fees` is 5 or
  // more.
  int otherRows = 100;      // of the category "其他"
  int otherBlockRows = 0;   // rows of each of the other five categories
};

inline const QString kContract = QStringLiteral("c1");

// Pads to eight digits, so 12 gives "00000012". A DataID is the parent's DataID with one such
// block added, so a parent's ID is a prefix of its children's and text order is tree order while
// numbers stay within eight digits.
inline QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// ---- the project ------------------------------------------------------------------------------

inline void BuildBill(const TBillSizes& z) {
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                            "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(kContract);
  CreateModuleDefaultNodes(kContract, 8);
  db.Execute(QStringLiteral("Update ProgreTree Set IsShow = 1"));
  // One transaction spans all the bill's inserts; otherwise SQLite would commit each row by itself
  // and building a large bill would take far longer.
  db.StartTransaction();
  const auto prepare = [&db](const char* sql) { return db.Prepare(QString::fromUtf8(sql)); };
  sqlite3_stmt* tree = prepare("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                               "Values (?, ?, 'c1', ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* item = prepare(
      "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, GGXH, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
      "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', ?, ?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
  // Index 0 is the total measures and index 1 the unit measures, the order of `counts` below and
  // of IsType in the yardstick. Both statements take the same twelve values in the same order, so
  // one call can serve either table.
  sqlite3_stmt* measure[2] = {
      prepare("Insert Into CJZDWZJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, FL, "
              "QFJSBDS_ZhongWen, AFLJQ, Parent, DataID, Level, IsDel) Values (?, ?, 'c1', ?, ?, ?, ?, '项', ?, ?, ?, 2.5, "
              "'分部分项合计', 0, ?, ?, ?, 0)"),
      prepare("Insert Into CJZDWDJCSXM (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, AFLJQ, "
              "Parent, DataID, Level, IsDel) Values (?, ?, 'c1', ?, ?, ?, ?, 'm2', ?, ?, ?, 0, ?, ?, ?, 0)")};
  sqlite3_stmt* resource = prepare("Insert Into CJZDWGLJHZ (GUIDA, GUIDD, GUIDE, Code, Name, GGXH, DW, SL, CLDJ, IsJGCL, "
                                   "IsDel) Values (?, 'c1', ?, ?, ?, '', 't', ?, ?, 0, 0)");
  sqlite3_stmt* fee = prepare("Insert Into CJZDWGCZJHZ (GUIDA, GUIDD, GUIDE, HDH, XMMC, JSGSB, FL, FYLB, Money, IsDel) "
                              "Values (?, 'c1', ?, ?, ?, 'F1', 3, ?, ?, 0)");
  sqlite3_stmt* feeLine = prepare("Insert Into CJZDWGFSJQD (GUIDA, GUIDD, GUIDE, HDH, Name, JSGSB, FL, FYLB, Money, IsDel) "
                                  "Values (?, 'c1', ?, ?, ?, 'F1', 1, '501', 30, 0)");
  sqlite3_stmt* other = prepare("Insert Into CJZDWQTXM_QT (GUIDA, GUIDD, GUIDE, Name, Unit, Money) Values (?, 'c1', ?, ?, "
                                "'项', ?)");
  // The order matters, as the rows below pick their statement by index. The first four take four
  // values; the last takes five, because its price and its sum are both bound.
  sqlite3_stmt* blocks[5] = {
      prepare("Insert Into CJZDWQTXM_ZLJE (GUIDA, GUIDD, GUIDE, Name, Unit, Money) Values (?, 'c1', ?, ?, '项', ?)"),
      prepare("Insert Into CJZDWQTXM_GCZGJ (GUIDA, GUIDD, GUIDE, Name, ZGMoney) Values (?, 'c1', ?, ?, ?)"),
      prepare("Insert Into CJZDWQTXM_JRG (GUIDA, GUIDD, GUIDE, Name, Unit, ZDSL, ZHDJ, ZDHJ) Values (?, 'c1', ?, ?, '工日', "
              "2, 50, ?)"),
      prepare("Insert Into CJZDWQTXM_ZCBFWF (GUIDA, GUIDD, GUIDE, Name, Money) Values (?, 'c1', ?, ?, ?)"),
      prepare("Insert Into CJZDWQTXM_QZSP (GUIDA, GUIDD, GUIDE, Name, SL, Price, HJ) Values (?, 'c1', ?, ?, 1, ?, ?)")};
  // Values must come in the order of the statement's question marks. The reset comes first because
  // SQLite refuses to bind to a statement that has been stepped and not reset. `buffer` outlives
  // the step, and a result other than SQLITE_DONE is raised rather than leaving a smaller bill
  // unnoticed.
  const auto run = [&db](sqlite3_stmt* s, const QVariantList& values) {
    sqlite3_reset(s);
    QByteArray buffer;
    db::BindValues(s, values, buffer);
    if (sqlite3_step(s) != SQLITE_DONE) db.Raise(QStringLiteral("bench"));
  };
  run(tree, {"cP", "", "项目", 1, "00000000", Key8(1), 1, 1});
  run(tree, {"cS", "cP", "单项", 2, Key8(1), Key8(1) + Key8(1), 2, 2});
  // Holds one key fewer than there are levels, because the outermost group is keyed by its
  // division number. With groupLevels = 3 it is "0000000100000001".
  QString groups;  // the keys of the nested groups below a division
  for (int l = 1; l < z.groupLevels; ++l) groups += Key8(1);
  for (int u = 1; u <= z.units; ++u) {
    const QString unit = QStringLiteral("u%1").arg(u);
    // Units sit at Leve 3, the level on which the yardstick joins its tree nodes. AutoID goes on
    // from the two rows above, so unit 1 gets 3.
    run(tree, {unit, "cS", QStringLiteral("单位工程%1").arg(u), 3, Key8(1) + Key8(1), Key8(1) + Key8(1) + Key8(u), 3, 2 + u});
    const QString root = unit + "r";
    // The root has ProID -1. The yardstick copies bill rows from ProID 0 upwards, so this row
    // stays out of a period, while the measure roots with the same ProID are copied.
    run(item, {root, "", unit, -1, "", "单位工程", "", 0, 0, 0, 0, 0, "0", Key8(1), 0});
    for (int d = 1; d <= z.divisions; ++d) {
      QString parentKey = root, parentID = Key8(1);
      for (int l = 0; l < z.groupLevels; ++l) {
        const QString key = unit + QStringLiteral("d%1_%2").arg(d).arg(l);
        // Only the outermost level carries the division number; the deeper ones are the sole child
        // of their parent and take block 1. The items build the same path from `groups`, so the
        // two must change together.
        const QString id = parentID + (l == 0 ? Key8(d) : Key8(1));
        run(item, {key, parentKey, unit, 0, QStringLiteral("01%1").arg(d), QStringLiteral("分部%1").arg(d), "", 0, 0, 0, 0, 0,
                   parentID, id, l + 1});
        parentKey = key;
        parentID = id;
      }
    }
    for (int i = 0; i < z.itemsPerUnit; ++i) {
      // Deals the items out in turn: with 20 divisions, items 0, 20 and 40 go to division 1.
      const int d = i % z.divisions + 1;
      const QString key = unit + QStringLiteral("i%1").arg(i);
      const QString group = Key8(1) + Key8(d) + groups;
      // The last block counts over the whole unit, not within the division, so division 1 holds 1,
      // 21, 41 and so on: the IDs have gaps but stay distinct and ascending.
      const QString id = group + Key8(i + 1);
      // Quantities run from 10 to 26 and prices from 12.5 to 18.5. Item 20 gets 10 + 3 = 13 and
      // 12.5 + 6 = 18.5, hence an amount of 240.5.
      const double q = 10 + i % 17, p = 12.5 + i % 7;
      const int level = z.groupLevels + 1;
      run(item, {key, unit + QStringLiteral("d%1_%2").arg(d).arg(z.groupLevels - 1), unit, 1,
                 QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("清单项%1").arg(i), "", q, p,
                 RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), group, id, level});
      // Each item has one quota line (ProID 2) with the item's own quantity and price. It is the
      // parent of the material lines, which lie one level deeper.
      run(item, {key + "q", key, unit, 2, "A1-1", "定额", "", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), id,
                 id + Key8(1), level + 1});
      // Odd lines get a GGXH text and even ones an empty one, so both outcomes of the yardstick's
      // name expression for ProID 3 occur.
      for (int m = 1; m <= z.materialLines; ++m)
        run(item, {key + QStringLiteral("m%1").arg(m), key + "q", unit, 3, "", QStringLiteral("材料%1").arg(m),
                   m % 2 ? "HRB400" : "", q * m * 0.1, 2.5 * m, RoundByFormat3(q * m * 0.25), 0, 0, id + Key8(1),
                   id + Key8(1) + Key8(m), level + 2});
    }
    const int counts[2] = {z.totalMeasures, z.unitMeasures};
    for (int kind = 0; kind < 2; ++kind) {
      const QString mroot = unit + (kind ? "jr" : "zr");
      run(measure[kind], {mroot, "", unit, -1, "", "措施", 0, 0, 0, "0", Key8(1), 0});
      // Starts at 1 because the root already counts as one row; a count of 0 or 1 therefore leaves
      // the root alone.
      for (int m = 1; m < counts[kind]; ++m)
        run(measure[kind], {mroot + QString::number(m), mroot, unit, 1, QStringLiteral("0117%1").arg(m), QStringLiteral("措施%1").arg(m),
                            5 + m % 3, 40, RoundByFormat3((5 + m % 3) * 40.0), Key8(1), Key8(1) + Key8(m), 1});
    }
    for (int r = 1; r <= z.resources; ++r)
      run(resource, {unit + QStringLiteral("g%1").arg(r), unit, QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r),
                     100 + r % 9, 3.5 + r % 4});
    // The fee coded F5 bears the name 规费, by which the yardstick finds the parent of the fee
    // lines. The last fee gets label 1001 instead of 100 + f.
    for (int f = 1; f <= z.fees; ++f)
      run(fee, {unit + QStringLiteral("f%1").arg(f), unit, QStringLiteral("F%1").arg(f), f == 5 ? "规费" : QStringLiteral("费用%1").arg(f),
                f == z.fees ? "1001" : QStringLiteral("%1").arg(100 + f), 1000.0 * f});
    // The codes F5.1, F5.2 and so on begin with the code of the fifth fee; the yardstick attaches
    // them by that prefix, so renaming either side would drop them from the period.
    for (int l = 1; l <= z.feeLines; ++l)
      run(feeLine, {unit + QStringLiteral("l%1").arg(l), unit, QStringLiteral("F5.%1").arg(l), QStringLiteral("规费%1").arg(l)});
    for (int o = 1; o <= z.otherRows; ++o)
      run(other, {unit + QStringLiteral("t%1").arg(o), unit, QStringLiteral("其他%1").arg(o), 100.0 * o});
    // The digit added to `key` tells the five rows of one round apart.
    for (int o = 1; o <= z.otherBlockRows; ++o) {
      const QString key = unit + QStringLiteral("b%1_").arg(o);
      run(blocks[0], {key + "1", unit, QStringLiteral("暂列%1").arg(o), 500.0 * o});
      run(blocks[1], {key + "2", unit, QStringLiteral("暂估%1").arg(o), 300.0 * o});
      // Rows 1, 6, 11 and so on share the name 人工, so this sheet holds repeated names as well as
      // distinct ones.
      run(blocks[2], {key + "3", unit, o % 5 == 1 ? QStringLiteral("人工") : QStringLiteral("计日工%1").arg(o), 100.0 * o});
      run(blocks[3], {key + "4", unit, QStringLiteral("总包服务%1").arg(o), 80.0 * o});
      run(blocks[4], {key + "5", unit, QStringLiteral("签证%1").arg(o), 60.0 * o, 60.0 * o});
    }
  }
  // These statements belong to this function; SQLite will not close a connection with
  // sqlite3_close while statements on it are still open.
  for (sqlite3_stmt* s : {tree, item, measure[0], measure[1], resource, fee, feeLine, other}) sqlite3_finalize(s);
  for (sqlite3_stmt* s : blocks) sqlite3_finalize(s);
  db.Commit();
}

// Looks up the row with ProType 0, below which a new period is requested. It is read afresh on
// each call, as the yardstick, for one, deletes that row and writes another under a new key.
inline QString AddRowKey() {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'"))
      .toString();
}

// A period added with approved figures, as a user leaves it.
inline void PeriodWithFigures(int period) {
  // `period` names the period and selects the rows updated below, so it has to be the number the
  // application gives the new period; with another number the updates would miss it.
  progress::AddProgressPeriod(AddRowKey(), {QStringLiteral("第%1期").arg(period), QStringLiteral("2024-01-01"),
                                            QStringLiteral("2024-01-31")});
  const QString items = progress::QuotedItemTable(kContract);
  // Begins with a space because it is appended to statements that end in "And" or "Where".
  const QString mine = QStringLiteral(" Period = %1").arg(period);
  // Books 30 percent of the contract as both this period's and the cumulative figure: a contract
  // quantity of 10 gives SDL 3 and LJL 3. Only ProID 1 rows change; groups, quota and material
  // lines keep what they had.
  dmData().ConJS.Execute(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.3, 2), LJL = Round(YSHTGCL * 0.3, 2), "
                                        "SDHJ = Round(YSHTHJ * 0.3, 2), LJMoney = Round(YSHTHJ * 0.3, 2) Where ProID = 1 And")
                             .arg(items) + mine);
  // The columns set here are those the next period reads: the measures and RGFTC carry on the
  // cumulative figures, whereas resources and fees sum SDL, SDHJ and SDMoney over the periods.
  for (const QString& sql : {QStringLiteral("Update ProgreHTNCSXM Set LJL = 1, LJMoney = 40 Where ProID = 1 And"),
                             QStringLiteral("Update ProgreHTNGLJHZ Set SDL = 10, SDHJ = 35 Where"),
                             QStringLiteral("Update ProgreHTNFYHZ Set SDMoney = 100 Where"),
                             QStringLiteral("Update ProgreRGFTC Set LJTCL = 2, LJTCMoney = 9 Where")})
    dmData().ConJS.Execute(sql + mine);
}

// ---- the yardstick of the period set-up ---------------------------------------------------------

// The bare handle. Statements name the period set up as {P}, the one before it as {Q} and the
// contract as 'c1', which `contract` replaces.
struct Raw {
  // Opened by the constructor and closed by the destructor, so hand a Raw on by reference; a copy
  // would close the same handle a second time.
  sqlite3* db = nullptr;
  int period = 2;
  QString contract = kContract;
  explicit Raw(const QString& path, int periodSetUp = 2) : period(periodSetUp) {
    // The path should name an existing copy of the database, since sqlite3_open creates an empty
    // one where there is no file.
    sqlite3_open(path.toUtf8().constData(), &db);
  }
  ~Raw() { sqlite3_close(db); }
  // For period 3, {P} becomes 3 and {Q} becomes 2. The contract is replaced together with its
  // quotes, so only the whole literal 'c1' is touched and not a longer text that contains c1.
  QString Periods(QString sql) const {
    if (contract != kContract) sql.replace(QStringLiteral("'c1'"), QLatin1Char('\'') + contract + QLatin1Char('\''));
    return sql.replace(QStringLiteral("{P}"), QString::number(period)).replace(QStringLiteral("{Q}"), QString::number(period - 1));
  }
  // The text may hold several statements; SQLite stops at the first that fails. The error is
  // printed with the SQL after replacement, and the caller carries on.
  void Exec(const QString& text) {
    const QString sql = Periods(text);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "yardstick: %s\n%s\n", error, sql.toUtf8().constData());
      sqlite3_free(error);
    }
  }
  // The caller finalizes the statement. It stays null when the SQL does not compile.
  sqlite3_stmt* Prepare(const QString& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, Periods(sql).toUtf8().constData(), -1, &s, nullptr);
    return s;
  }
  QString Text(const QString& sql) {
    sqlite3_stmt* s = Prepare(sql);
    QString value;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
      value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // Must follow the conversion above: the text belongs to the statement and is gone once it is
    // finalized.
    sqlite3_finalize(s);
    return value;
  }
};

// The follow-up figures of the inserted rows: one prepared UPDATE per row, as the rows are read.
inline void RemainingLoop(Raw& raw, const QString& table, const QString& where, bool labourToo) {
  // Runs after the insert, which has put the carried LJL and LJMoney into the rows. The loop
  // updates by SID and changes no column its callers filter on, so the set of rows being read
  // stays the same.
  sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select SID, YSHTGCL, YSHTHJ, LJL, LJMoney, DERGFHJ From %1 Where %2")
                                       .arg(table, where));
  sqlite3_stmt* write = raw.Prepare(
      QStringLiteral("Update %1 Set SYL = ?, SYMoney = ?, SYBL = ?, SY_DERGFMoney = ? Where SID = ?").arg(table));
  while (sqlite3_step(read) == SQLITE_ROW) {
    const double q = sqlite3_column_double(read, 1), a = sqlite3_column_double(read, 2);
    // With quantity 100, amount 1000, LJL 30, LJMoney 300 and DERGFHJ 200 the row gets SYL 70,
    // SYMoney 700, SYBL 70 and a labour share of 140.
    const double syl = RoundByFormat1(q - sqlite3_column_double(read, 3));
    const double syMoney = RoundByFormat3(a - sqlite3_column_double(read, 4));
    // Taken from the amount already rounded, and the labour share below from this rounded
    // percentage, so changing the order of rounding can change the last digits. An amount of 0
    // gives 0 rather than a division by zero.
    const double sybl = a != 0 ? RoundByFormat4(syMoney / a * 100) : 0.0;
    const double labour = labourToo ? RoundByFormat3(sybl / 100 * sqlite3_column_double(read, 5)) : 0.0;
    sqlite3_reset(write);
    sqlite3_bind_double(write, 1, syl);
    sqlite3_bind_double(write, 2, syMoney);
    sqlite3_bind_double(write, 3, sybl);
    sqlite3_bind_double(write, 4, labour);
    sqlite3_bind_int64(write, 5, sqlite3_column_int64(read, 0));
    sqlite3_step(write);
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
}

// Period {P} set up with the same rows written by bare statements, in one transaction when `own`
// (else in the caller's, on its handle).
inline void YardstickAddPeriodOn(Raw& raw, const QString& items, bool own = true) {
  if (own) raw.Exec(QStringLiteral("Begin"));
  const QString root = raw.Text(QStringLiteral("Select GUIDA From ProgreTree Where ProType = -1 And GUIDE = 'c1'"));
  const QString add = raw.Text(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 0 And GUIDE = 'c1'"));
  // Closes the pages before their periods: the first update finds the pages through periods that
  // are still open, and would find none if the second ran first. The old add row goes last, its
  // key having been read above.
  raw.Exec(QStringLiteral("Update ProgreTree Set IsEnd = 1 Where GUIDB In (Select GUIDA From ProgreTree Where GUIDB = '%1' "
                          "And ProType <> 0 And IsEnd = 0); Update ProgreTree Set IsEnd = 1 Where GUIDB = '%1' And "
                          "ProType <> 0 And IsEnd = 0; Delete From ProgreTree Where GUIDA = '%2'")
               .arg(root, add));
  // The highest number left plus one; the period takes it, the six pages the next six and the new
  // add row the one after. A maximum of 40 gives 41, 42 to 47, and 48.
  const int autoID = raw.Text(QStringLiteral("Select IfNull(Max(AutoID), 0) From ProgreTree")).toInt() + 1;
  // Still holds its placeholder when it is put into the statements; Exec turns it into p2key for
  // period 2.
  const QString period = QStringLiteral("p{P}key");
  raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, StartDate, StopDate, Period, IsEnd, "
                          "ProType, IsType, OrderA, OrderIndex, IsShow, IsDel) Values (%1, '%2', '%3', 'c1', '第{P}期', "
                          "'2024-02-01', '2024-02-29', {P}, 0, 2, -1, 2, 0, 1, 0)")
               .arg(autoID)
               .arg(period, root));
  const char* pages[] = {"形象进度编辑", "合同内", "合同外", "人工费调差", "材料费调差", "本期费用汇总"};
  // `k` serves as both IsType and the end of the page's key, and OrderIndex is k + 1, so the order
  // of the names above decides both.
  for (int k = 0; k < 6; ++k)
    raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, Period, IsEnd, ProType, IsType, "
                            "OrderA, OrderIndex, IsShow, IsDel) Values (%1, 'pg{P}_%2', '%3', 'c1', '%4', {P}, 0, 2, %2, 2, %5, 1, 0)")
                 .arg(autoID + 1 + k)
                 .arg(k)
                 .arg(period, QString::fromUtf8(pages[k]))
                 .arg(k + 1));
  // Takes the place of the deleted add row, so that a further period set up on this database finds
  // one again.
  raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, Period, IsEnd, ProType, IsType, OrderA, "
                          "OrderIndex, IsShow, IsDel) Values (%1, 'add{P}', '%2', 'c1', '增加一期进度', {P}, 0, 0, 0, 3, 0, 1, 0)")
               .arg(autoID + 7)
               .arg(root));
  // Has to come before the sheets, whose rows look up their unit's node here. GUIDC keeps the key
  // of the source node, which is what they join on.
  raw.Exec(QStringLiteral("Insert Into ProgreChildTree (AutoID, Name, MID, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, "
                          "DataID, Level, SonCount, SonAll, Period, IsType, IsDel) Select AutoID, Name, {P}, Leve, 't{P}' || GUIDA, "
                          "'%1', GUIDA, GUIDB, 'c1', Parent, DataID, Level, SonCount, SonAll, {P}, 0, 0 From CJZTree "
                          "Where GUIDD = 'c1' Order By SID")
               .arg(period));
  // Carries the earlier period's row over; where period {Q} has none, none is written.
  raw.Exec(QStringLiteral("Insert Into ProgreJDFYHZ (GUIDA, GUIDB, GUIDC, GUIDE, Period, QS, Money, LJChanZMoney, YingFMoney, "
                          "HTYKMoney, IsDel) Select 'jd{P}', GUIDB, '%1', 'c1', {P}, '第{P}期', Money, LJChanZMoney, YingFMoney, "
                          "HTYKMoney, 0 From ProgreJDFYHZ Where GUIDE = 'c1' And Period = {Q} And IsDel >= 0")
               .arg(period));
  // Finds the unit's node in this period; %1 is the source column with the unit's key. The plus
  // sign before t.GUIDE keeps SQLite from using an index on that column, leaving the choice to the
  // more selective terms. As a left join it keeps rows without a node, whose GUIDB becomes ''.
  const QString node = QStringLiteral(" Left Join ProgreChildTree t On t.GUIDC = %1 And t.IsType = 0 And t.CJZLeve = 3 And "
                                      "t.IsDel >= 0 And +t.GUIDE = 'c1' And t.Period = {P} ");
  // For ProID 3 the GGXH text follows the name, as in "材料1 HRB400"; Trim removes the space that is
  // left when it is empty.
  const QString name = QStringLiteral("Trim(Case When b.ProID = 3 Then IfNull(b.Name,'') || ' ' || IfNull(b.GGXH,'') Else "
                                      "IfNull(b.Name,'') End)");
  // LJL and UpLJL both start from the earlier period's LJL, since nothing has been booked in the
  // new one yet. A line the earlier period lacks starts at 0. The carried SY figures are only a
  // start and are replaced by the loop that follows.
  raw.Exec(QStringLiteral(
               "Insert Into %1 (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, SonCount, SonAll, "
               "TouchID, DERGF, DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, ColorID, IsEnd, Ver, SBL, "
               "IsDrf, UpLJL, LJL, LJBL, LJMoney, SYL, SYBL, SYMoney, SY_DERGFMoney, UpLJMoney, IsExpanded) "
               "Select b.GUIDA || '{P}', IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Unit, b.Parent, b.DataID, "
               "b.Level, b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %2, b.GCL, b.ZHDJ, b.ZHHJ, {P}, b.ProID, b.ProID, "
               "b.ProID, 0, 0, 0, 0, IfNull(pr.LJL,0), IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), "
               "IfNull(pr.SYL,0), IfNull(pr.SYBL,0), IfNull(pr.SYMoney,0), IfNull(pr.SY_DERGFMoney,0), IfNull(pr.LJMoney,0), "
               "Case When b.ProID In (-1, 0) Then 1 Else 0 End From CJZDWFBFX b Left Join %1 pr On pr.GUIDC = b.GUIDA And "
               "pr.IsDel = 0 And pr.Period = {Q} And +pr.GUIDE = 'c1' %3 Where b.ProID >= 0 And b.GUIDD = 'c1'")
               .arg(items, name, node.arg(QStringLiteral("b.GUIDE"))));
  RemainingLoop(raw, items, QStringLiteral("GUIDE = 'c1' And Period = {P} And IsDel >= 0"), true);
  // Both kinds go into one table, so `kind` is written as IsType and also required of the earlier
  // row. Union All keeps all rows without the cost of looking for duplicates.
  QStringList measureParts;
  for (int kind = 0; kind < 2; ++kind)
    measureParts << QStringLiteral(
                        "Select b.GUIDA || '{P}', IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Unit, b.Parent, b.DataID, "
                        "b.Level, b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %1, b.GCL, b.ZHDJ, b.ZHHJ, {P}, %2, "
                        "b.ProID, Case When b.ProID In (-1, 0) Then 0 Else Null End, 0, 0, 0, IfNull(pr.LJL,0), "
                        "IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), IfNull(pr.SYL,0), IfNull(pr.SYBL,0), "
                        "IfNull(pr.SYMoney,0), IfNull(pr.LJMoney,0), Case When b.ProID In (-1, 0) Then 1 Else 0 End, b.AFLJQ "
                        "From %3 b Left Join ProgreHTNCSXM pr On pr.GUIDC = b.GUIDA And pr.IsDel = 0 And pr.IsType = %2 And "
                        "pr.Period = {Q} And +pr.GUIDE = 'c1' %4 Where b.ProID >= -1 And b.GUIDD = 'c1'")
                        .arg(name)
                        .arg(kind)
                        .arg(kind ? QStringLiteral("CJZDWDJCSXM") : QStringLiteral("CJZDWZJCSXM"), node.arg(QStringLiteral("b.GUIDE")));
  // The column list must match the order of the expressions in both selects, because SQLite pairs
  // them by position.
  raw.Exec(QStringLiteral("Insert Into ProgreHTNCSXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, "
                          "SonCount, SonAll, TouchID, DERGF, DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, "
                          "ColorID, IsEnd, SBL, IsDrf, UpLJL, LJL, LJBL, LJMoney, SYL, SYBL, SYMoney, UpLJMoney, IsExpanded, "
                          "AFLJQ) ") +
           measureParts.join(QStringLiteral(" Union All ")));
  RemainingLoop(raw, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("GUIDE = 'c1' And Period = {P} And IsDel >= 0"), true);
  // Unlike the items, the cumulative figures are summed over the contract's earlier periods: two
  // periods with SDL 10 and SDHJ 35 give 20 and 70. YSHTHJ is written as 0 and computed in the
  // loop below.
  raw.Exec(QStringLiteral(
               "Insert Into ProgreHTNGLJHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, GGXH, TouchID, IsJGCL, Unit, "
               "YSHTGCL, YSHTDJ, Price, YSHTHJ, Period, IsEnd, Ver, SBL, LJBL, SYL, SYBL, SYMoney, ColorID, IsDrf, UpLJL, LJL, "
               "UpLJMoney, LJMoney) Select m.GUIDA || '{P}', IfNull(t.GUIDA,''), m.GUIDA, m.GUIDB, 'c1', m.Code, m.Name, m.GGXH, "
               "m.TouchID, m.IsJGCL, m.DW, m.SL, m.CLDJ, m.CLDJ, 0, {P}, 0, 0, 0, 0, 0, 0, 0, 0, 0, IfNull(s.SumLJL,0), "
               "IfNull(s.SumLJL,0), IfNull(s.SumMoney,0), IfNull(s.SumMoney,0) From CJZDWGLJHZ m Left Join (Select GUIDC, "
               "Sum(SDL) As SumLJL, Sum(SDHJ) As SumMoney From ProgreHTNGLJHZ Where IsDel = 0 And GUIDE = 'c1' Group By GUIDC) "
               "s On s.GUIDC = m.GUIDA %1 Where m.IsDel = 0 And m.GUIDD = 'c1'")
               .arg(node.arg(QStringLiteral("m.GUIDE"))));
  {
    // Not done by RemainingLoop because here the shares come from quantities and the money from
    // the price. Quantity 100, price 4.5 and LJL 10 give LJBL 10, SYL 90, SYBL 90, SYMoney 405 and
    // YSHTHJ 450.
    sqlite3_stmt* read = raw.Prepare(QStringLiteral(
        "Select SID, YSHTGCL, YSHTDJ, LJL From ProgreHTNGLJHZ Where GUIDE = 'c1' And Period = {P} And IsDel >= 0"));
    sqlite3_stmt* write =
        raw.Prepare(QStringLiteral("Update ProgreHTNGLJHZ Set LJBL = ?, SYL = ?, SYBL = ?, SYMoney = ?, YSHTHJ = ? Where SID = ?"));
    while (sqlite3_step(read) == SQLITE_ROW) {
      const double q = sqlite3_column_double(read, 1), p = sqlite3_column_double(read, 2), lj = sqlite3_column_double(read, 3);
      const double syl = RoundByFormat1(q - lj);
      sqlite3_reset(write);
      sqlite3_bind_double(write, 1, q != 0 ? RoundByFormat4(lj / q * 100) : 0.0);
      sqlite3_bind_double(write, 2, syl);
      sqlite3_bind_double(write, 3, q != 0 ? RoundByFormat4(syl / q * 100) : 0.0);
      sqlite3_bind_double(write, 4, RoundByFormat3(p * syl));
      sqlite3_bind_double(write, 5, RoundByFormat3(p * q));
      sqlite3_bind_int64(write, 6, sqlite3_column_int64(read, 0));
      sqlite3_step(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
  }
  // Shared by the fees and the fee lines: %1 is the parent node, %2 the source's name column, %3
  // the sort key and %4 everything from From onwards, where the source must be called f.
  const QString feeInsert = QStringLiteral(
      "Insert Into ProgreHTNFYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, JSGS, FL, YSFL, Label, YSMoney, Period, "
      "SBMoney, SDMoney, SYMoney, UpLJL, ColorID, IsDrf, LJMoney, UpLJMoney, GUIDF, OrderA, TouchID) Select f.GUIDA || '{P}', "
      "%1, f.GUIDA, '', 'c1', f.HDH, f.%2, f.JSGSB, f.FL, f.FL, f.FYLB, f.Money, {P}, 0, 0, 0, 0, 0, 0, IfNull(s.SumMoney,0), "
      "IfNull(s.SumMoney,0), f.GUIDE, %3, f.TouchID %4");
  const QString sums = QStringLiteral(" Left Join (Select GUIDC, Sum(SDMoney) As SumMoney From ProgreHTNFYHZ Where IsDel = 0 "
                                      "And GUIDE = 'c1' Group By GUIDC) s On s.GUIDC = f.GUIDA ");
  raw.Exec(feeInsert.arg(QStringLiteral("IfNull(t.GUIDA,'')"), QStringLiteral("XMMC"), QStringLiteral("f.SID"),
                         QStringLiteral(" From CJZDWGCZJHZ f") + sums + node.arg(QStringLiteral("f.GUIDE")) +
                             QStringLiteral(" Where f.IsDel = 0 And f.GUIDD = 'c1'")));
  // Stands between the two inserts on purpose. The fees are to sort by their new SID, and the fee
  // lines added next take their fee's SID as OrderA and so stay beside it; run afterwards, this
  // would overwrite theirs.
  raw.Exec(QStringLiteral("Update ProgreHTNFYHZ Set OrderA = SID Where GUIDE = 'c1' And Period = {P} And IsDel >= 0"));
  // Reads the fees just inserted, so it cannot come earlier. For the fee F5 it takes the lines of
  // the same unit whose code begins with F5, such as F5.1, and leaves out a line coded exactly F5.
  raw.Exec(feeInsert.arg(QStringLiteral("r.GUIDB"), QStringLiteral("Name"), QStringLiteral("r.SID"),
                         QStringLiteral(" From CJZDWGFSJQD f Join ProgreHTNFYHZ r On r.GUIDE = 'c1' And r.Period = {P} And "
                                        "r.IsDel >= 0 And r.Name = '规费' And f.GUIDE = r.GUIDF And f.HDH <> r.Code And "
                                        "substr(f.HDH, 1, length(r.Code)) = r.Code") +
                             sums + QStringLiteral(" Where f.IsDel = 0 And f.GUIDD = 'c1'")));
  // Takes only the items themselves (ProID 1). The carried figures are not wrapped in IfNull, so a
  // line without an earlier row keeps NULL, not 0.
  raw.Exec(QStringLiteral(
               "Insert Into ProgreRGFTC (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, Parent, DataID, Level, SonCount, "
               "SonAll, ProID, DERGF, DERGFHJ, IsType, YSHTGCL, HTGCL, HTGCL_Label, YSHTDJ, YSHTHJ, DERGFHJ_Label, JSGCL, "
               "ColorID, Period, IsDrf, IsExpanded, UpTCL, LJTCL, UpTCMoney, LJTCMoney) Select b.GUIDA || 'R{P}', "
               "IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Name, b.Unit, b.Parent, b.DataID, b.Level, b.SonCount, "
               "b.SonAll, b.ProID, b.DERGF, b.DERGFHJ, 0, b.GCL, b.GCL, b.GCL, b.ZHDJ, b.ZHHJ, b.DERGFHJ, 0, 1, {P}, 0, 1, "
               "pr.LJTCL, pr.LJTCL, pr.LJTCMoney, pr.LJTCMoney From CJZDWFBFX b Left Join ProgreRGFTC pr On pr.GUIDC = "
               "b.GUIDA And pr.IsDel = 0 And pr.IsType = 0 And +pr.GUIDE = 'c1' And pr.Period = {Q} %1 Where b.ProID = 1 And "
               "b.GUIDD = 'c1'")
               .arg(node.arg(QStringLiteral("b.GUIDE"))));
  if (own) raw.Exec(QStringLiteral("Commit"));
}

// The handle closes on return, after the commit, so a reader that opens the file next sees the
// whole period.
inline void YardstickAddPeriod(const QString& path, const QString& items, int period = 2) {
  Raw raw(path, period);
  YardstickAddPeriodOn(raw, items);
}

// Row counts of period {P} and the sums of UpLJMoney and SYMoney over its sheets.
inline std::vector<double> PeriodFigures(const QString& path, const QString& items, int period = 2) {
  Raw raw(path, period);
  std::vector<double> figures;
  for (const QString& table : {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNGLJHZ"),
                               QStringLiteral("ProgreHTNFYHZ"), QStringLiteral("ProgreRGFTC"), QStringLiteral("ProgreChildTree")}) {
    // Leaves out rows marked deleted by a negative IsDel; the sums below do not filter on it.
    figures.push_back(raw.Text(QStringLiteral("Select Count(*) From %1 Where Period = {P} And IsDel >= 0").arg(table)).toDouble());
    // These tables add only their count here; the carried money of ProgreRGFTC follows after the
    // loop from its own column.
    if (table.endsWith(QLatin1String("Tree")) || table == QLatin1String("ProgreRGFTC")) continue;
    // total() returns 0.0 where sum() would return NULL, so an empty sheet still yields a number.
    figures.push_back(raw.Text(QStringLiteral("Select total(UpLJMoney) From %1 Where Period = {P}").arg(table)).toDouble());
    figures.push_back(raw.Text(QStringLiteral("Select total(SYMoney) From %1 Where Period = {P}").arg(table)).toDouble());
  }
  figures.push_back(raw.Text(QStringLiteral("Select total(UpTCMoney) From ProgreRGFTC Where Period = {P}")).toDouble());
  // Counts the whole tree and not just this period, so an add row left behind or a missing page
  // shows up.
  figures.push_back(raw.Text(QStringLiteral("Select Count(*) From ProgreTree Where IsDel >= 0")).toDouble());
  // Adding the count makes a missing row visible even when its money is 0: one such row gives 1,
  // none gives 0.
  figures.push_back(raw.Text(QStringLiteral("Select total(LJChanZMoney) + Count(*) From ProgreJDFYHZ Where Period = {P}")).toDouble());
  return figures;
}

}  // namespace benchprogre
