// The settlement window's heavy steps on a contract of two unit projects whose bill has about
// 20,000 rows (15,200 itemised-works rows in four levels with quota and resource sub-rows, 3,000 measures, 200
// other items, 800 resource rows, fee summaries with sub-items of "规费"), each against a yardstick
// run in the same process on a copy of the database:
// - the first opening of the settlement bill (the node opened: its tree built, the four
//   contract-wide sheets extracted, then the first unit project's six loads), against bare
//   prepared SELECTs of the bill rows and prepared INSERTs of the same settlement rows in one
//   transaction, then bare SELECTs of the loaded rows into plain rows;
// - switching unit projects after 2,000 edited rows (their save and the six loads of the other unit
//   project), against bare prepared UPDATEs of the edited rows and bare SELECTs of the six sheets.
// Both compare row counts and the sums of YSHTHJ of the two sides and fail on a difference.
// - the settled-quantity write-back of one result row per bill item and unit-price measure of both
//   units, half of them changed, without the recalculation that follows, against bare prepared
//   SELECTs of the rows, the same row formula on plain rows and a bare prepared UPDATE loop of the
//   four written columns in one transaction; the written sums of JSGCL must agree;
// - "全 " on the 7,500-row itemised works of one unit with its queued statements flushed, against a
//   bare prepared UPDATE loop of IsExpanded over the same rows.
// Prints "ratio: settlement_first_open_20000_vs_raw_sqlite <ours / yardstick>",
// "ratio: settlement_unit_switch_vs_raw_sqlite ...", "ratio: settlement_import_writeback_vs_raw_sqlite ..."
// and "ratio: settlement_expand_all_7500_vs_raw_update ..."; the editing of the itemised works
// follows (BenchSettlementEdit.h).
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "bench/settlement/BenchSettlementEdit.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "bench/settlement/BenchSettlementProject.h"
#include "platform/db/MemTable.h"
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
#include <memory>
#include <vector>

namespace {

using namespace bench_settlement;

// Returns one value of the open project database as text, so it must be called while the project
// is connected.
QString TreeKey(const char* sql) { return dmData().ConJS.ScalarValue(QString::fromUtf8(sql)).toString(); }

// ---- bare SQLite -------------------------------------------------------------------------------

struct Raw {
  // A connection of its own straight to the file, without the program's database layer. Statements
  // made with Prepare belong to the caller and must be finalized before the object goes, because
  // sqlite3_close refuses to close while one is still open.
  sqlite3* db = nullptr;
  explicit Raw(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Raw() { sqlite3_close(db); }
  // Errors are printed and the run goes on; the comparison of figures afterwards is what makes the
  // benchmark fail.
  void Exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "yardstick: %s\n%s\n", error, sql.toUtf8().constData());
      sqlite3_free(error);
    }
  }
  // Returns null when the SQL does not compile, after printing the reason.
  sqlite3_stmt* Prepare(const QString& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "yardstick: %s\n%s\n", sqlite3_errmsg(db), sql.toUtf8().constData());
    return s;
  }
  // Gives 0 both when there is no row and when the value is NULL.
  double Number(const QString& sql) {
    sqlite3_stmt* s = Prepare(sql);
    const double value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
    sqlite3_finalize(s);
    return value;
  }
  // Gives an empty string both when there is no row and when the value is NULL.
  QString Text(const QString& sql) {
    sqlite3_stmt* s = Prepare(sql);
    QString value;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
      value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return value;
  }
};

void BindText(sqlite3_stmt* s, const char* name, const QString& value) {
  const int index = sqlite3_bind_parameter_index(s, name);
  // A name the statement does not use is ignored, which lets ReadSheets offer the same three
  // parameters to every sheet.
  if (index == 0) return;
  const QByteArray text = value.toUtf8();
  // SQLite must take its own copy, since the byte array is gone when this function returns.
  sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Every row of the select inserted by the prepared insert, column by column (the extra values
// after the select's columns come last).
void CopyRows(Raw& raw, const QString& select, const QString& insert, const QString& contract,
              const std::function<QVariantList()>& extra = {}) {
  // The two statements are matched by position alone: column i of the select goes to parameter i +
  // 1 of the insert. The column lists in the callers therefore have to keep the same order.
  sqlite3_stmt* read = raw.Prepare(select);
  sqlite3_stmt* write = raw.Prepare(insert);
  // A named parameter has one index however often it occurs, so a single bind fills every :c in
  // the select.
  BindText(read, ":c", contract);
  const int columns = sqlite3_column_count(read);
  while (sqlite3_step(read) == SQLITE_ROW) {
    sqlite3_reset(write);
    // Passes the value on with its SQLite type, so numbers stay numbers and NULL stays NULL
    // without a conversion.
    for (int i = 0; i < columns; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
    if (extra) {
      int at = columns + 1;
      // The callback runs once for each row, so callers can count rows in it and hand out a new
      // key each time. Its values are bound as text.
      for (const QVariant& v : extra()) {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(write, at++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      }
    }
    if (sqlite3_step(write) != SQLITE_DONE) std::fprintf(stderr, "yardstick: %s\n", sqlite3_errmsg(raw.db));
  }
  sqlite3_finalize(read);
  sqlite3_finalize(write);
}

// Ties a bill row to the tree row of its unit project, whose GUIDA becomes GUIDB of the settlement
// row. The text begins with Join, so a caller can write Left in front of it to keep rows that
// match no unit.
const char* kUnitJoin = " Join FinishWork_ChildTree t On t.GUIDC = b.GUIDE And t.GUIDE = :c And t.IsType = 3 And "
                        "t.CJZLeve = 3 And t.IsDel >= 0 ";
// Rows with ProID 3 get GGXH appended to the name. A name "A" with GGXH "B" gives "A B"; with an
// empty GGXH the blank left at the end is trimmed away.
const char* kName = " Trim(Case When b.ProID = 3 Then IfNull(b.Name, '') || ' ' || IfNull(b.GGXH, '') Else "
                    "IfNull(b.Name, '') End) ";

// The rows the first opening writes, by bare statements.
void YardstickBuild(Raw& raw, const QString& node, const QString& unitOne) {
  // The copies build on each other: the unit tree comes first because the later selects join it,
  // and the fee sub-items come after the summary rows they belong to. One transaction covers it
  // all, so there is a single commit.
  raw.Exec(QStringLiteral("Begin"));
  int key = 0;
  // The ten selected columns fill the first ten parameters. The callback adds the last two, the
  // keys k1, k2 and so on for GUIDA and the navigation node for GUIDB.
  CopyRows(raw,
           QStringLiteral("Select :c, GUIDA, GUIDB, Name, Parent, DataID, Level, SonCount, SonAll, Leve From CJZTree "
                          "Where GUIDD = :c Order By SID"),
           QStringLiteral("Insert Into FinishWork_ChildTree (GUIDE, GUIDC, GUIDD, Name, Parent, DataID, Level, SonCount, "
                          "SonAll, CJZLeve, GUIDA, GUIDB, IsType, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 0)"),
           QStringLiteral("c1"), [&] { return QVariantList{QStringLiteral("k%1").arg(++key), node}; });
  // Makes one fee row for each tree row. The left join keeps tree rows that have no amount, and
  // the same amount goes into both HTMoney and SYMoney.
  CopyRows(raw,
           QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDD, t.GUIDD, t.GUIDE, t.Parent, t.DataID, t.Level, t.SonCount, "
                          "t.SonAll, t.Name, t.CJZLeve, a.Money, a.Money From FinishWork_ChildTree t Left Join (Select "
                          "m.GUIDE, m.Money From CJZDWGCZJHZ m Where IfNull(m.GUIDD, '') <> '' And m.FYLB = '1001') a On "
                          "a.GUIDE = t.GUIDC Where t.GUIDE = :c And t.IsType = 3"),
           QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, "
                          "Name, CJZLeve, HTMoney, SYMoney, IsType, Period, LJMoney, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, 3, 0, 0, 0)"),
           QStringLiteral("c1"));
  // The bill row's key serves as both GUIDA and GUIDC, and its ProID fills ColorID, ProID and
  // IsType. Sorting by SID makes the new rows keep the order of the bill. Headings with ProID 0
  // start expanded.
  CopyRows(raw,
           QStringLiteral("Select b.GUIDA, t.GUIDA, b.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                          "b.SonAll, b.Code, b.Unit, b.QBGCL, b.DERGF, b.DERGFHJ, %1, b.GCL, b.ZHDJ, b.ZHHJ, b.ProID, "
                          "b.ProID, b.ProID, Case When b.ProID In (-1, 0) Then 1 Else 0 End, b.TouchID From CJZDWFBFX b %2 "
                          "Where b.GUIDD = :c And b.ProID >= 0 Order By b.SID")
               .arg(QLatin1String(kName), QLatin1String(kUnitJoin)),
           QStringLiteral("Insert Into FinishWork_JSFBFX (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, "
                          "SonAll, Code, Unit, QBGCL, DERGF, DERGFHJ, Name, YSGCL, YSHTDJ, YSHTHJ, ColorID, ProID, IsType, "
                          "IsExpanded, TouchID, ProTag, IsDrf) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, 0, 0)"),
           QStringLiteral("c1"));
  // Two source tables go into one sheet, told apart by IsType: pass 0 reads CJZDWZJCSXM, pass 1
  // CJZDWDJCSXM. The second pass puts 0 or an empty text for the columns it does not read. MID
  // briefly holds a copy of AFLJQ, which the next step needs.
  for (int kind = 0; kind < 2; ++kind)
    CopyRows(raw,
             QStringLiteral("Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                            "b.SonAll, b.Code, b.Unit, b.DERGF, b.DERGFHJ, b.QDLB, %3, IfNull(b.FYLB, ''), b.QBGCL, %1, "
                            "b.GCL, %4, b.ZHDJ, b.ZHHJ, b.ProID, b.ProID, %5, Case When b.ProID In (-1, 0) Then 1 Else 0 "
                            "End, %6, b.AFLJQ, b.AFLJQ From %7 b %2 Where b.GUIDD = :c And b.ProID >= -1 Order By b.SID")
                 .arg(QLatin1String(kName), QLatin1String(kUnitJoin), kind ? "0" : "b.QFJSMoney", kind ? "0" : "b.FL",
                      QString::number(kind), kind ? "''" : "b.QFJSBDS_ZhongWen", kind ? "CJZDWDJCSXM" : "CJZDWZJCSXM"),
             QStringLiteral("Insert Into FinishWork_JSCSXM (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, Parent, DataID, Level, "
                            "SonCount, SonAll, Code, Unit, DERGF, DERGFHJ, QDLB, QFJSMoney, FYLB, QBGCL, Name, HTGCL, FL, "
                            "YSHTDJ, YSHTHJ, ColorID, ProID, IsType, IsExpanded, JSJC, MID, AFLJQ, IsDrf) Values (?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
             QStringLiteral("c1"));
  {
    // The settlement methods, row by row.
    sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select SID, IsType, ProID, MID, Name, FYLB From FinishWork_JSCSXM "
                                                    "Where GUIDE = 'c1' And IsDel = 0 Order By SID"));
    // Setting MID back to 0 does not disturb the choice below, since the loop reads a row's MID
    // before it updates that row. The scan is by SID, which the update leaves alone.
    sqlite3_stmt* write = raw.Prepare(QStringLiteral("Update FinishWork_JSCSXM Set ColorID = ?, JSFS = ?, JSPrice = Case "
                                                     "When ? = 1 Then YSHTDJ Else JSPrice End, MID = 0 Where SID = ?"));
    // Marks the first row of the sheet: it alone gets Ver = 1.
    bool first = true;
    while (sqlite3_step(read) == SQLITE_ROW) {
      // Decides by row: with ProID 1, an IsType 1 row is "可调措施" and takes YSHTDJ as its price. An
      // IsType 0 row is "按实结算" without a price if MID is 1 or its name contains "安全文明施工", and
      // otherwise "可调措施" with the price. Rows with another ProID get an empty method.
      const int isType = sqlite3_column_int(read, 1), proID = sqlite3_column_int(read, 2);
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 4)));
      QString method;
      bool price = false;
      if (proID == 1 && isType == 1) method = QStringLiteral("可调措施"), price = true;
      else if (proID == 1 && (sqlite3_column_int(read, 3) == 1 || name.contains(QStringLiteral("安全文明施工"))))
        method = QStringLiteral("按实结算");
      else if (proID == 1) method = QStringLiteral("可调措施"), price = true;
      sqlite3_reset(write);
      // A ProID of -1 is stored as colour 0; other values are taken over as they are.
      sqlite3_bind_int(write, 1, proID == -1 ? 0 : proID);
      const QByteArray text = method.toUtf8();
      sqlite3_bind_text(write, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(write, 3, price ? 1 : 0);
      sqlite3_bind_int64(write, 4, sqlite3_column_int64(read, 0));
      sqlite3_step(write);
      if (first) raw.Exec(QStringLiteral("Update FinishWork_JSCSXM Set Ver = 1 Where SID = %1").arg(sqlite3_column_int64(read, 0)));
      first = false;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
  }
  // The inner join drops resource rows that belong to no unit project of the contract.
  CopyRows(raw,
           QStringLiteral("Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                          "b.SonAll, b.Code, b.Name, b.GGXH, IfNull(b.IsJGCL, 0), b.DW, b.DEJ, b.CLDJ, b.SL From CJZDWGLJHZ "
                          "b %1 Where b.GUIDD = :c Order By b.SID")
               .arg(QLatin1String(kUnitJoin)),
           QStringLiteral("Insert Into FinishWork_JSGLJHZ (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, Parent, DataID, Level, SonCount, "
                          "SonAll, Code, Name, GGXH, IsJGCL, Unit, JJ, TJ_HT, YSSL, ColorID, IsExpanded, IsDrf) Values (?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
           QStringLiteral("c1"));
  // Uses the shared join as a left join, so summary rows without a matching unit are kept, with
  // GUIDB left NULL. FL is written twice, as FL and as YSFL.
  CopyRows(raw,
           QStringLiteral("Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDE, b.HDH, b.XMMC, b.JSGSB, b.FL, b.FL, b.FYLB, b.Money, "
                          "b.TouchID From CJZDWGCZJHZ b Left %1 Where b.IsDel = 0 And b.GUIDD = :c Order By b.SID")
               .arg(QLatin1String(kUnitJoin)),
           QStringLiteral("Insert Into FinishWork_JSHYHZ (GUIDA, GUIDC, GUIDB, GUIDF, Code, Name, JSGS, FL, YSFL, Label, "
                          "Money, TouchID, GUIDD, GUIDE, IsDrf) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 'c1', 0)"),
           QStringLiteral("c1"));
  // The sub-items inserted next take the SID of their "规费" row as OrderA, so sorting by OrderA
  // brings them together with it.
  raw.Exec(QStringLiteral("Update FinishWork_JSHYHZ Set OrderA = SID Where GUIDE = 'c1'"));
  // A sub-item is found by its code: it must start with the code of the "规费" row in the same unit
  // without being equal to it. With code "4", "4.1" is taken and "4" itself is not.
  CopyRows(raw,
           QStringLiteral("Select q.GUIDA, q.GUIDA, g.GUIDB, q.GUIDE, q.HDH, q.Name, q.JSGSB, q.FL, q.FL, q.FYLB, q.Money, "
                          "q.TouchID, g.SID From CJZDWGFSJQD q Join FinishWork_JSHYHZ g On g.GUIDE = :c And g.Name = '规费' "
                          "And g.GUIDF = q.GUIDE Where q.IsDel = 0 And q.GUIDD = :c And q.HDH <> g.Code And "
                          "Substr(q.HDH, 1, Length(g.Code)) = g.Code"),
           QStringLiteral("Insert Into FinishWork_JSHYHZ (GUIDA, GUIDC, GUIDB, GUIDF, Code, Name, JSGS, FL, YSFL, Label, "
                          "Money, TouchID, OrderA, GUIDD, GUIDE, IsDrf) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', "
                          "'c1', 0)"),
           QStringLiteral("c1"));
  // The other items of the first unit: a category and its items.
  const QString unitRow = raw.Text(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = '%1' And IsType = 3")
                                       .arg(unitOne));
  // The category row gets the DataID 00000001, which the items below name as their Parent. Its
  // unit key had to be looked up, since the tree keys were generated in this run.
  raw.Exec(QStringLiteral("Insert Into FinishWork_JSQTXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, YSHTGCL, "
                          "YSHTDJ, YSHTHJ, Ver, IsType, ProID, ColorID, Parent, DataID, Level, SonCount, SonAll, IsDel, IsDrf) "
                          "Values ('cat', '%1', 'cat', '', 'c1', '', '其他', '', 0, 0, 0, 0, 6, 0, 1, '', '00000001', 0, 0, 0, "
                          "0, 0)")
               .arg(unitRow));
  int item = 0;
  // Covers only the unit passed in, because the window builds a unit's other items when that unit
  // is first visited. The callback supplies a new key o1, o2 and so on, the unit row, and a DataID
  // of Key8(1) followed by the item's number.
  CopyRows(raw,
           QStringLiteral("Select GUIDA, Name, IfNull(Money, 0), IfNull(Money, 0), TouchID From CJZDWQTXM_QT Where GUIDE = "
                          "'%1' And GUIDD = :c Order By SID")
               .arg(unitOne),
           QStringLiteral("Insert Into FinishWork_JSQTXM (GUIDC, Name, YSHTDJ, YSHTHJ, TouchID, GUIDA, GUIDB, DataID, GUIDD, "
                          "GUIDE, Code, Unit, YSHTGCL, Ver, IsType, ProID, ColorID, Parent, Level, SonCount, SonAll, IsDel, "
                          "IsDrf) Values (?, ?, ?, ?, ?, ?, ?, ?, 'cat', 'c1', '', '', 0, 0, 61, 1, 3, '00000001', 1, 0, 0, "
                          "0, 0)"),
           QStringLiteral("c1"), [&] {
             ++item;
             return QVariantList{QStringLiteral("o%1").arg(item), unitRow, Key8(1) + Key8(item)};
           });
  raw.Exec(QStringLiteral("Commit"));
}

// The six sheets of a unit read with bare prepared statements into plain rows; the sum of YSHTHJ
// of the itemised works goes to `total`.
double ReadSheets(Raw& raw, const QStringList& statements, const QString& unit, size_t& rows, double& total) {
  // The sheets refer to a unit by its row in the settlement tree, so the bill's unit key is
  // translated first.
  const QString unitRow = raw.Text(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = '%1' And IsType = 3")
                                       .arg(unit));
  QElapsedTimer timer;
  timer.start();
  // Keeps the values of a row by type and without names, the least a reader has to do to hold the
  // data.
  struct TPlainRow {
    std::vector<double> numbers;
    std::vector<QString> texts;
  };
  std::vector<TPlainRow> read;
  total = 0;
  for (int n = 0; n < statements.size(); ++n) {
    sqlite3_stmt* s = raw.Prepare(statements[n]);
    BindText(s, ":c", QStringLiteral("c1"));
    BindText(s, ":n", unitRow);
    BindText(s, ":u", unit);
    const int columns = sqlite3_column_count(s);
    // Stays -1 when the statement has no YSHTHJ column, and the sum is then skipped.
    int amount = -1;
    for (int i = 0; i < columns; ++i)
      if (qstrcmp(sqlite3_column_name(s, i), "YSHTHJ") == 0) amount = i;
    while (sqlite3_step(s) == SQLITE_ROW) {
      TPlainRow row;
      for (int i = 0; i < columns; ++i) {
        // Whatever is not text is read as a number, so NULL becomes 0.
        if (sqlite3_column_type(s, i) == SQLITE_TEXT)
          row.texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
        else
          row.numbers.push_back(sqlite3_column_double(s, i));
      }
      // Only the first statement is summed, so the list handed in must begin with the itemised
      // works.
      if (n == 0 && amount >= 0) total += sqlite3_column_double(s, amount);
      read.push_back(std::move(row));
    }
    sqlite3_finalize(s);
  }
  const double elapsed = timer.nsecsElapsed() / 1e6;
  rows = read.size();
  return elapsed;
}

// Row counts and YSHTHJ sums of the settlement tables.
std::vector<double> Figures(const QString& path) {
  // Opens the file by itself, so callers use it after the project has been disconnected. The order
  // is fixed: four row counts, the HTMoney sum, count and YSHTHJ sum of three sheets, then JSPrice
  // and JSGCL. The number printed by Same is the place in this list, so 5 is the row count of
  // FinishWork_JSFBFX.
  Raw raw(path);
  std::vector<double> figures;
  for (const char* table : {"FinishWork_ChildTree", "FYHZ", "FinishWork_JSGLJHZ", "FinishWork_JSHYHZ"})
    figures.push_back(raw.Number(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table))));
  figures.push_back(raw.Number(QStringLiteral("Select total(HTMoney) From FYHZ Where CJZLeve = 3")));
  for (const char* table : {"FinishWork_JSFBFX", "FinishWork_JSCSXM", "FinishWork_JSQTXM"}) {
    figures.push_back(raw.Number(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table))));
    figures.push_back(raw.Number(QStringLiteral("Select total(YSHTHJ) From %1").arg(QLatin1String(table))));
  }
  figures.push_back(raw.Number(QStringLiteral("Select total(JSPrice) From FinishWork_JSCSXM")));
  figures.push_back(raw.Number(QStringLiteral("Select total(JSGCL) From FinishWork_JSFBFX")));
  return figures;
}

// The tolerance is a millionth of the first value, but at least 0.000001. For a count of 20,000
// that is 0.02, so one missing row is noticed, while a sum of 2,000,000 may be off by 2. Both
// lists must have the same length.
bool Same(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_settlement: %s differs (%zu): %.6f vs %.6f\n", what, i, a[i], b[i]);
      return false;
    }
  return true;
}

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Moves to the unit by its bill key and then runs the tree's click handler, the step by which the
// benchmarks change units.
void Choose(TfmFinishWorkMain& w, const QString& unit) {
  w.qryChildTreeA->Locate(QStringLiteral("GUIDC"), unit);
  w.ChildTreeViewAClick();
}

// ---- the settled-quantity write-back --------------------------------------------------------------

struct TResult {
  // The key is the GUIDA of a settlement row and the quantity its new JSGCL.
  QString key;
  double quantity;
};

// One result per bill item of a sheet: every other one a tenth more than stored.
std::vector<TResult> WriteBackResults(Raw& raw, const char* table, const char* kind) {
  std::vector<TResult> results;
  // The argument kind is an extra SQL condition appended to the filter. RawWriteBack uses the same
  // filter and order, so each result finds its row there.
  sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select GUIDA, IfNull(JSGCL, 0) From %1 Where IsDel >= 0 And ProID = 1%2 "
                                                  "And GUIDE = 'c1' Order By SID")
                                       .arg(QLatin1String(table), QLatin1String(kind)));
  while (sqlite3_step(read) == SQLITE_ROW) {
    const double stored = sqlite3_column_double(read, 1);
    // Looks at the size before the row is added, so rows 0, 2, 4 and so on change. A stored 10
    // becomes 10 * 1.1 + 1 = 12; the added 1 makes a stored 0 change as well.
    const bool changed = results.size() % 2 == 0;
    results.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0))),
                       changed ? RoundByFormat1(stored * 1.1 + 1) : stored});
  }
  sqlite3_finalize(read);
  return results;
}

// Puts the results into the table form that WriteBackSettledQuantities takes. The fields have to
// be defined before CreateDataSet.
void FillResults(db::MemTable& table, const std::vector<TResult>& results) {
  table.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 100);
  table.AddFieldDef(QStringLiteral("GCL"), db::FieldType::Float);
  table.CreateDataSet();
  for (const TResult& r : results) {
    table.Append();
    table.FieldByName(QStringLiteral("GUIDA")).SetAsString(r.key);
    table.FieldByName(QStringLiteral("GCL")).SetAsFloat(r.quantity);
    table.Post();
  }
}

// Keeps integers, floating-point numbers and NULL apart, so the row formulas see values of the
// stored type; anything else is read as text.
QVariant ColumnValue(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, column));
    case SQLITE_NULL: return QVariant();
    default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
  }
}

// The yardstick of one sheet: its rows read into plain rows, the changed ones recomputed by the
// row formula and their four columns written.
int RawWriteBack(Raw& raw, const char* table, const char* kind, const std::vector<TResult>& results, bool measures) {
  sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select * From %1 Where IsDel >= 0 And ProID = 1%2 And GUIDE = 'c1' "
                                                  "Order By SID")
                                       .arg(QLatin1String(table), QLatin1String(kind)));
  // The names come from the statement itself in column order, so a position in this list is also
  // the position in each plain row.
  QStringList fields;
  for (int c = 0; c < sqlite3_column_count(read); ++c) fields << QString::fromUtf8(sqlite3_column_name(read, c));
  // Plain rows; a row becomes a formula row only when its quantity changes.
  std::vector<QVariantList> rows;
  QHash<QString, size_t> byKey;
  const int key = int(fields.indexOf(QStringLiteral("GUIDA")));
  const int stored = int(fields.indexOf(QStringLiteral("JSGCL")));
  while (sqlite3_step(read) == SQLITE_ROW) {
    QVariantList row;
    row.reserve(fields.size());
    for (int c = 0; c < fields.size(); ++c) row << ColumnValue(read, c);
    // Entered before the row is added, when the size of the list is still the index the row will
    // get.
    byKey.insert(row[key].toString(), rows.size());
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(read);
  sqlite3_stmt* write = raw.Prepare(
      QStringLiteral("Update %1 Set JSGCL = ?, FXWPriceTag = ?, FXWZHDJ = ?, UpdateA = ? Where SID = ?").arg(QLatin1String(table)));
  // Every written row gets the same fixed text in UpdateA. It can be bound without a copy because
  // it outlives the statement.
  const QByteArray stamp = QByteArrayLiteral("20250101000000000");
  int written = 0;
  for (const TResult& r : results) {
    const auto at = byKey.constFind(r.key);
    if (at == byKey.constEnd()) continue;
    const QVariantList& plain = rows[*at];
    // An exact comparison is enough, since an unchanged result carries the stored number itself. A
    // NULL reads as 0 here and was also turned into 0 by WriteBackResults, so it counts as
    // unchanged.
    if (plain[stored].toDouble() == r.quantity) continue;
    calc::MemRow row(fields);
    for (int c = 0; c < fields.size(); ++c) row.Put(fields[c], plain[c]);
    row.Edit();
    row.SetFloat(QStringLiteral("JSGCL"), r.quantity);
    // Measures and bill items have different row formulas. Both are told that JSGCL is the field
    // that changed.
    if (measures)
      RepairFinishDJCSRow(row, true, QStringLiteral("JSGCL"));
    else
      RepairFinishFBFXRow(row, true, QStringLiteral("JSGCL"));
    row.Post();
    const qint64 tag = row.Int(QStringLiteral("FXWPriceTag"));
    sqlite3_reset(write);
    sqlite3_bind_double(write, 1, r.quantity);
    sqlite3_bind_int64(write, 2, tag);
    // The price written depends on the tag the formula has just set: FXWZHDJ if the tag is not 0,
    // otherwise FXNZHDJ.
    sqlite3_bind_double(write, 3, row.Float(tag != 0 ? QStringLiteral("FXWZHDJ") : QStringLiteral("FXNZHDJ")));
    sqlite3_bind_text(write, 4, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, 5, row.Int(QStringLiteral("SID")));
    sqlite3_step(write);
    ++written;
  }
  sqlite3_finalize(write);
  // The number of rows written is later compared with the count our own write-back reports.
  return written;
}

// Adds the settled quantities of exactly the rows that WriteBackResults selects from the two
// sheets. Total() returns 0 for an empty sheet, so the addition cannot turn into NULL.
const char* kWrittenSum =
    "Select (Select Total(JSGCL) From FinishWork_JSFBFX Where IsDel >= 0 And ProID = 1) + (Select Total(JSGCL) From "
    "FinishWork_JSCSXM Where IsDel >= 0 And ProID = 1 And IsType = 1)";

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // Logs, project and program folder all point into the temporary folder, which is deleted at the
  // end. AppDir needs its closing slash because file names are simply appended to it.
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  AppDir = dir.path() + QStringLiteral("/");
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    return 1;
  });
  // The connection is tried only after the copy succeeded; either failure ends the run before
  // anything is measured.
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_settlement: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  RadixFormat = TRadixFormat{};
  BuildBill();
  // Counts the rows of seven bill tables for the printed line; the figure plays no part in a
  // comparison.
  const int billRows = dmData().ConJS.ScalarValue(QStringLiteral(
      "Select (Select Count(*) From CJZDWFBFX) + (Select Count(*) From CJZDWZJCSXM) + (Select Count(*) From CJZDWDJCSXM) + "
      "(Select Count(*) From CJZDWQTXM_QT) + (Select Count(*) From CJZDWGLJHZ) + (Select Count(*) From CJZDWGCZJHZ) + "
      "(Select Count(*) From CJZDWGFSJQD)")).toInt();
  // The node keys are read while the project is open. They stay valid in all later copies, since
  // each of those descends from this database.
  const QString node = TreeKey("Select GUIDA From FinishWork_Tree Where IsType = 3");
  const QString labourNode = TreeKey("Select GUIDA From FinishWork_Tree Where IsType = 4");
  // The sheets' statements as the window reads them (their column lists come from the tables).
  const QStringList sheets{settlement::JSFBFXSelect(),  settlement::JSFBFXSelect(true), settlement::JSCSXMSelect(),
                           settlement::JSCSXMMaterialSelect(), settlement::JSDJCSSelect(), settlement::JSQTXMSelect(),
                           settlement::JSGLJHZSelect(), settlement::JSFYHZSelect()};
  // Comes after the sheet statements are built, because their column lists are taken from the open
  // tables.
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);
  // The yardstick has a file of its own, so the results of both sides still exist after the loop
  // and can be compared.
  const QString rawPath = dir.filePath(QStringLiteral("raw.db"));

  // The first opening of the settlement bill.
  std::vector<double> ours, yardstick;
  size_t rawRows = 0;
  double rawTotal = 0, ourTotal = 0;
  int ourRows = 0;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      window->show();
      window->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
      QElapsedTimer timer;
      // Placing the cursor on the node is not timed; building the settlement and loading the first
      // unit are.
      timer.start();
      window->OpenNavNode(settlement::nkBill);
      Choose(*window, QStringLiteral("u1"));
      ours.push_back(timer.nsecsElapsed() / 1e6);
      ourRows = window->qryJSFBFX->RecordCount();
      ourTotal = 0;
      // Counting and summing the loaded rows happens after the time has been taken, while the
      // window still holds them.
      for (window->qryJSFBFX->First(); !window->qryJSFBFX->Eof(); window->qryJSFBFX->Next())
        ourTotal += window->qryJSFBFX->FieldByName(QStringLiteral("YSHTHJ")).AsFloat();
      window->close();
    }
    // The list of values and the connection are taken down in the reverse order of their creation,
    // once the window has been destroyed.
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    QElapsedTimer timer;
    timer.start();
    {
      // The block ends before the time is read, so opening and closing the database file count
      // towards the yardstick.
      Raw raw(rawPath);
      YardstickBuild(raw, node, QStringLiteral("u1"));
      ReadSheets(raw, sheets, QStringLiteral("u1"), rawRows, rawTotal);
    }
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
  // Compares the files left by the last of the three runs, then the rows in memory: the number
  // loaded by the window against a count in the raw file, and the two sums of YSHTHJ.
  if (!Same(Figures(ProjectDBFileName()), Figures(rawPath), "the built settlement") ||
      !Same({double(ourRows), ourTotal}, {double(Raw(rawPath).Number("Select Count(*) From FinishWork_JSFBFX Where GUIDB = "
                                                                     "(Select GUIDA From FinishWork_ChildTree Where GUIDC = "
                                                                     "'u1' And IsType = 3)")),
                                          rawTotal},
            "the loaded itemised works"))
    return 1;
  std::printf("first opening of the settlement bill (%d bill rows, %d itemised rows loaded, YSHTHJ %.2f): ours %.1f ms, "
              "raw SQLite %.1f ms\n",
              billRows, ourRows, ourTotal, Least(ours), Least(yardstick));
  std::printf("ratio: settlement_first_open_20000_vs_raw_sqlite %.3f\n", Least(ours) / Least(yardstick));

  // The data-sheet view's first opening of the settlement bill: its trees with their FYHZ rows and
  // the builders of the sheets, the first unit chosen (its other items), against the same inserts.
  std::vector<double> viewOurs, viewRaw;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto view = std::make_unique<TfmFinishWorkMainA>();
      view->show();
      view->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
      QElapsedTimer timer;
      timer.start();
      // The timed steps are opening the node under the cursor and then choosing unit u1, in that
      // order, because the unit tree is filled by the first.
      view->NavigateToNavRow();
      view->qryChildTreeA->Locate(QStringLiteral("GUIDC"), QStringLiteral("u1"));
      view->ChildTreeViewAClick();
      viewOurs.push_back(timer.nsecsElapsed() / 1e6);
    }
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    QElapsedTimer timer;
    timer.start();
    {
      Raw raw(rawPath);
      // The sheets are not read back here, unlike in the first yardstick; the comparison covers
      // the building alone.
      YardstickBuild(raw, node, QStringLiteral("u1"));
    }
    viewRaw.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (!Same(Figures(ProjectDBFileName()), Figures(rawPath), "the settlement the data-sheet view built")) return 1;
  std::printf("data-sheet view, first opening of the settlement bill: ours %.1f ms, raw SQLite %.1f ms\n",
              Least(viewOurs), Least(viewRaw));
  std::printf("ratio: frame_settlement_setup_vs_raw_sqlite %.3f\n", Least(viewOurs) / Least(viewRaw));

  // Switching unit projects after 2,000 edited rows, on the database of our own first opening once
  // both unit projects were visited (the first visit of a unit builds its other items).
  ConnectProjectDB();
  CreateGSListValue();
  {
    auto window = std::make_unique<TfmFinishWorkMain>();
    window->show();
    window->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
    window->OpenNavNode(settlement::nkBill);
    Choose(*window, QStringLiteral("u2"));
    window->close();
  }
  FreeGSListValue();
  DisconnectProjectDB();
  // The starting point of the remaining benchmarks, including those called at the end. It has both
  // units built, so no later run is charged for building them.
  const QString built = dir.filePath(QStringLiteral("built.db"));
  QFile::remove(built);
  QFile::copy(ProjectDBFileName(), built);
  std::vector<double> switchOurs, switchRaw;
  double switchTotal = 0, switchRawTotal = 0;
  int switchRows = 0;
  size_t switchRawRows = 0;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(built, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      window->show();
      window->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
      window->OpenNavNode(settlement::nkBill);
      Choose(*window, QStringLiteral("u1"));
      // The same dataset object holds unit u1 now and unit u2 after the switch, which is why the
      // sum further down can go through it again.
      db::Query& items = *window->qryJSFBFX;
      int edited = 0;
      // Headings, with ProID 0, are passed over and do not count towards kEdited.
      for (items.First(); !items.Eof() && edited < kEdited; items.Next()) {
        if (items.FieldByName(QStringLiteral("ProID")).AsInteger() == 0) continue;
        items.Edit();
        // The new quantity is a tenth above YSGCL, so 100 becomes 110. The yardstick applies the
        // same rounding function to the same product.
        items.FieldByName(QStringLiteral("JSGCL")).SetAsFloat(RoundByFormat1(items.FieldByName(QStringLiteral("YSGCL")).AsFloat() * 1.1));
        items.Post();
        ++edited;
      }
      // Typing the edits is not timed. The switch has to save them before it loads the other unit,
      // and both parts are measured.
      QElapsedTimer timer;
      timer.start();
      Choose(*window, QStringLiteral("u2"));
      switchOurs.push_back(timer.nsecsElapsed() / 1e6);
      switchRows = window->qryJSFBFX->RecordCount();
      switchTotal = 0;
      for (items.First(); !items.Eof(); items.Next()) switchTotal += items.FieldByName(QStringLiteral("YSHTHJ")).AsFloat();
      window->close();
    }
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(built, rawPath);
    {
      Raw raw(rawPath);
      // The same edits: the first 2,000 rows of unit 1 that are no headings.
      std::vector<std::pair<qint64, double>> edits;
      // Collected before the timer starts, just as the edits on our side are made outside the
      // measured time. Leaving out ProID 0 and stopping at kEdited mirrors the window's loop.
      sqlite3_stmt* read = raw.Prepare(QStringLiteral(
          "Select SID, YSGCL From FinishWork_JSFBFX Where GUIDB = (Select GUIDA From FinishWork_ChildTree Where GUIDC = "
          "'u1' And IsType = 3) And IsDel = 0 And ProID <> 0 Order By SID Limit %1")
                                           .arg(kEdited));
      while (sqlite3_step(read) == SQLITE_ROW)
        edits.push_back({sqlite3_column_int64(read, 0), RoundByFormat1(sqlite3_column_double(read, 1) * 1.1)});
      sqlite3_finalize(read);
      QElapsedTimer timer;
      timer.start();
      // One transaction for all the updates, so the yardstick pays for one commit and not for one
      // per row.
      raw.Exec(QStringLiteral("Begin"));
      sqlite3_stmt* write = raw.Prepare(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = ?, IsDrf = 0 Where SID = ?"));
      for (const auto& [sid, quantity] : edits) {
        sqlite3_reset(write);
        sqlite3_bind_double(write, 1, quantity);
        sqlite3_bind_int64(write, 2, sid);
        sqlite3_step(write);
      }
      sqlite3_finalize(write);
      raw.Exec(QStringLiteral("Commit"));
      // Takes the place of the window's loads of the second unit and is part of the measured time.
      ReadSheets(raw, sheets, QStringLiteral("u2"), switchRawRows, switchRawTotal);
      switchRaw.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  // Figures contains the JSGCL sum, so an edit that was not saved shows up here as a difference.
  if (!Same(Figures(ProjectDBFileName()), Figures(rawPath), "the saved edits") ||
      !Same({double(switchRows), switchTotal},
            {double(Raw(rawPath).Number("Select Count(*) From FinishWork_JSFBFX Where GUIDB = (Select GUIDA From "
                                        "FinishWork_ChildTree Where GUIDC = 'u2' And IsType = 3)")),
             switchRawTotal},
            "the loaded itemised works of unit 2"))
    return 1;
  std::printf("switching unit projects after %d edited rows (%zu rows read): ours %.1f ms, raw SQLite %.1f ms\n", kEdited,
              switchRawRows, Least(switchOurs), Least(switchRaw));
  std::printf("ratio: settlement_unit_switch_vs_raw_sqlite %.3f\n", Least(switchOurs) / Least(switchRaw));

  // The settled-quantity write-back.
  std::vector<TResult> itemResults, measureResults;
  {
    // The results are worked out once from the built database, so every run and both sides write
    // back the same quantities.
    Raw raw(built);
    itemResults = WriteBackResults(raw, "FinishWork_JSFBFX", "");
    measureResults = WriteBackResults(raw, "FinishWork_JSCSXM", " And IsType = 1");
  }
  std::vector<double> backOurs, backRaw;
  double backSum = 0, backRawSum = 0;
  int backWritten = 0, backRawWritten = 0;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(built, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      // Filling the two tables happens before the timer starts; the yardstick likewise gets its
      // results ready-made.
      db::MemTable items, measures;
      FillResults(items, itemResults);
      FillResults(measures, measureResults);
      settlement::TWriteBackRules rules;
      // Hooks in the same two row formulas that RawWriteBack calls, chosen here by whether the row
      // is a unit-price measure. The two must stay in step, or the comparison would measure
      // different work.
      rules.Recalc = [](db::DataSet& rows, bool unitPrice) {
        if (unitPrice)
          RepairFinishDJCSRow(rows, true, QStringLiteral("JSGCL"));
        else
          RepairFinishFBFXRow(rows, true, QStringLiteral("JSGCL"));
      };
      TCalcCond cond;
      InitCalcCond(cond, modJGGCLEnd);
      QElapsedTimer timer;
      timer.start();
      const settlement::TWriteBackResult result =
          settlement::WriteBackSettledQuantities(items, &measures, 0, QStringLiteral("c1"), cond, rules);
      backOurs.push_back(timer.nsecsElapsed() / 1e6);
      backWritten = result.written;
      // Read through the open project connection after the time has been taken.
      backSum = dmData().ConJS.ScalarValue(QString::fromUtf8(kWrittenSum)).toDouble();
    }
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(built, rawPath);
    {
      Raw raw(rawPath);
      QElapsedTimer timer;
      timer.start();
      raw.Exec(QStringLiteral("Begin"));
      // C++ leaves open which of the two calls runs first. That does not matter, because each
      // works on its own table and both lie within the same transaction.
      backRawWritten = RawWriteBack(raw, "FinishWork_JSFBFX", "", itemResults, false) +
                       RawWriteBack(raw, "FinishWork_JSCSXM", " And IsType = 1", measureResults, true);
      raw.Exec(QStringLiteral("Commit"));
      backRaw.push_back(timer.nsecsElapsed() / 1e6);
      backRawSum = raw.Number(QString::fromUtf8(kWrittenSum));
    }
  }
  // Checks the number of rows written as well as the sum, so unchanged rows that were written
  // needlessly are noticed even though they leave the sum alone.
  if (!Same({double(backWritten), backSum}, {double(backRawWritten), backRawSum}, "the written quantities")) return 1;
  std::printf("settled-quantity write-back (%zu results, %d written, JSGCL %.2f): ours %.1f ms, raw SQLite %.1f ms\n",
              itemResults.size() + measureResults.size(), backWritten, backSum, Least(backOurs), Least(backRaw));
  std::printf("ratio: settlement_import_writeback_vs_raw_sqlite %.3f\n", Least(backOurs) / Least(backRaw));

  // "全 " on the itemised works of unit 1, from every node collapsed.
  std::vector<double> expandOurs, expandRaw;
  int expanded = 0, expandedRaw = 0, sheetRows = 0;
  // A subselect put in brackets so that it can be placed directly behind GUIDB = in the statements
  // below.
  const QString unitRow = QStringLiteral("(Select GUIDA From FinishWork_ChildTree Where GUIDC = 'u1' And IsType = 3)");
  const QString countExpanded =
      QStringLiteral("Select Count(*) From FinishWork_JSFBFX Where IsExpanded = 1 And GUIDB = ") + unitRow;
  for (int run = 0; run < 3; ++run) {
    QFile::remove(ProjectDBFileName());
    QFile::copy(built, ProjectDBFileName());
    ConnectProjectDB();
    CreateGSListValue();
    {
      auto window = std::make_unique<TfmFinishWorkMain>();
      window->show();
      window->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node);
      window->OpenNavNode(settlement::nkBill);
      Choose(*window, QStringLiteral("u1"));
      // Collapsing and flushing come before the timer, so statements still queued from this step
      // are not charged to the expansion.
      window->ShowNodes(1, 0);
      window->FlushExpandJSFBFX();
      QElapsedTimer timer;
      timer.start();
      window->ShowNodes(1, 3);
      // The expansion queues its statements, so without this flush inside the measured span the
      // database writes would be left out of the time.
      window->FlushExpandJSFBFX();
      expandOurs.push_back(timer.nsecsElapsed() / 1e6);
      sheetRows = window->qryJSFBFX->RecordCount();
      window->close();
    }
    expanded = dmData().ConJS.ScalarValue(countExpanded).toInt();
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(built, rawPath);
    {
      Raw raw(rawPath);
      // Brings the yardstick's copy to the same collapsed state.
      raw.Exec(QStringLiteral("Update FinishWork_JSFBFX Set IsExpanded = 0 Where GUIDB = ") + unitRow);
      std::vector<qint64> nodes;
      // Picks the rows that have at least one child not marked as deleted. Rows without children
      // have nothing to expand and would make the two counts differ.
      sqlite3_stmt* read = raw.Prepare(
          QStringLiteral("Select SID From FinishWork_JSFBFX p Where GUIDB = %1 And IsDel >= 0 And Exists (Select 1 From "
                         "FinishWork_JSFBFX c Where c.GUIDB = p.GUIDB And c.Parent = p.DataID And c.IsDel >= 0) Order By SID")
              .arg(unitRow));
      while (sqlite3_step(read) == SQLITE_ROW) nodes.push_back(sqlite3_column_int64(read, 0));
      sqlite3_finalize(read);
      QElapsedTimer timer;
      timer.start();
      // The list of rows is already in memory, so the time covers the update loop and its commit.
      raw.Exec(QStringLiteral("Begin"));
      sqlite3_stmt* write = raw.Prepare(QStringLiteral("Update FinishWork_JSFBFX Set IsExpanded = 1 Where SID = ?"));
      for (const qint64 sid : nodes) {
        sqlite3_reset(write);
        sqlite3_bind_int64(write, 1, sid);
        sqlite3_step(write);
      }
      sqlite3_finalize(write);
      raw.Exec(QStringLiteral("Commit"));
      expandRaw.push_back(timer.nsecsElapsed() / 1e6);
      expandedRaw = int(raw.Number(countExpanded));
    }
  }
  // Both sides are judged by the same count of rows with IsExpanded = 1, taken from their own
  // database.
  if (!Same({double(expanded)}, {double(expandedRaw)}, "the expanded rows")) return 1;
  std::printf("expanding all %d rows of the itemised works (%d nodes): ours %.1f ms, raw SQLite %.1f ms\n", sheetRows,
              expanded, Least(expandOurs), Least(expandRaw));
  std::printf("ratio: settlement_expand_all_7500_vs_raw_update %.3f\n", Least(expandOurs) / Least(expandRaw));
  // The editing benchmarks start from the same built copy, and their result becomes the exit code
  // of the program.
  return bench_settlement::RunSheetEditBenchmarks(built, dir.path(), node, labourNode);
}
