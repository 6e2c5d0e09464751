// The settlement window's two heavy steps on a contract of two unit projects whose bill has about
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
// Prints "ratio: settlement_first_open_20000_vs_raw_sqlite <ours / yardstick>" and
// "ratio: settlement_unit_switch_vs_raw_sqlite <ours / yardstick>"; the editing of the itemised
// works follows (BenchSettlementEdit.h).
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "bench/settlement/BenchSettlementEdit.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kUnits = 2;
constexpr int kItemsPerUnit = 1070;  // each with one quota row and five material rows
constexpr int kDivisions = 20, kSubDivisions = 5;  // sub-divisions of each division
constexpr int kTotalMeasures = 300, kUnitMeasures = 1200;
constexpr int kOtherItems = 100, kResources = 400, kFees = 25, kFeeLines = 5;
constexpr int kEdited = 2000;

QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// ---- the project ------------------------------------------------------------------------------

void BuildBill() {
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                            "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(QStringLiteral("c1"));
  CreateModuleDefaultNodes(QStringLiteral("c1"), 9);
  db.Execute(QStringLiteral("Update FinishWork_Tree Set IsShow = 1"));
  db.StartTransaction();
  const auto prepare = [&db](const char* sql) { return db.Prepare(QString::fromUtf8(sql)); };
  sqlite3_stmt* tree = prepare("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                               "Values (?, ?, 'c1', ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* item = prepare(
      "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, GGXH, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
      "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', ?, ?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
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
      const int d = i % kDivisions + 1, s = i / kDivisions % kSubDivisions + 1;
      const QString key = unit + QStringLiteral("i%1").arg(i);
      const QString parent = Key8(1) + Key8(d) + Key8(s), id = parent + Key8(i + 1);
      const double q = 10 + i % 17, p = 12.5 + i % 7;
      run(item, {key, unit + QStringLiteral("d%1s%2").arg(d).arg(s), unit, 1,
                 QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("清单项%1").arg(i), "", q, p,
                 RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), parent, id, 3});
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
      for (int m = 1; m < counts[kind]; ++m)
        run(measure[kind], {mroot + QString::number(m), mroot, unit, 1, QStringLiteral("0117%1").arg(m),
                            m == 1 && kind == 0 ? QStringLiteral("安全文明施工") : QStringLiteral("措施%1").arg(m), 5 + m % 3,
                            40, RoundByFormat3((5 + m % 3) * 40.0), Key8(1), Key8(1) + Key8(m), 1});
    }
    for (int r = 1; r <= kResources; ++r)
      run(resource, {unit + QStringLiteral("g%1").arg(r), unit, QStringLiteral("C%1").arg(r, 4, 10, QLatin1Char('0')),
                     QStringLiteral("材料%1").arg(r), 100 + r % 9, 3.0, 3.5 + r % 4});
    for (int f = 1; f <= kFees; ++f)
      run(fee, {unit + QStringLiteral("f%1").arg(f), unit, QStringLiteral("F%1").arg(f), f == 5 ? "规费" : QStringLiteral("费用%1").arg(f),
                f == kFees ? "1001" : QStringLiteral("%1").arg(100 + f), 1000.0 * f});
    for (int l = 1; l <= kFeeLines; ++l)
      run(feeLine, {unit + QStringLiteral("l%1").arg(l), unit, QStringLiteral("F5.%1").arg(l), QStringLiteral("规费%1").arg(l)});
    for (int o = 1; o <= kOtherItems; ++o)
      run(other, {unit + QStringLiteral("t%1").arg(o), unit, QStringLiteral("其他%1").arg(o), 100.0 * o});
  }
  for (sqlite3_stmt* s : {tree, item, measure[0], measure[1], resource, fee, feeLine, other}) sqlite3_finalize(s);
  db.Commit();
}

QString TreeKey(const char* sql) { return dmData().ConJS.ScalarValue(QString::fromUtf8(sql)).toString(); }

// ---- bare SQLite -------------------------------------------------------------------------------

struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const QString& path) { sqlite3_open(path.toUtf8().constData(), &db); }
  ~Raw() { sqlite3_close(db); }
  void Exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "yardstick: %s\n%s\n", error, sql.toUtf8().constData());
      sqlite3_free(error);
    }
  }
  sqlite3_stmt* Prepare(const QString& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "yardstick: %s\n%s\n", sqlite3_errmsg(db), sql.toUtf8().constData());
    return s;
  }
  double Number(const QString& sql) {
    sqlite3_stmt* s = Prepare(sql);
    const double value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : 0;
    sqlite3_finalize(s);
    return value;
  }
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
  if (index == 0) return;
  const QByteArray text = value.toUtf8();
  sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Every row of the select inserted by the prepared insert, column by column (the extra values
// after the select's columns come last).
void CopyRows(Raw& raw, const QString& select, const QString& insert, const QString& contract,
              const std::function<QVariantList()>& extra = {}) {
  sqlite3_stmt* read = raw.Prepare(select);
  sqlite3_stmt* write = raw.Prepare(insert);
  BindText(read, ":c", contract);
  const int columns = sqlite3_column_count(read);
  while (sqlite3_step(read) == SQLITE_ROW) {
    sqlite3_reset(write);
    for (int i = 0; i < columns; ++i) sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
    if (extra) {
      int at = columns + 1;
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

const char* kUnitJoin = " Join FinishWork_ChildTree t On t.GUIDC = b.GUIDE And t.GUIDE = :c And t.IsType = 3 And "
                        "t.CJZLeve = 3 And t.IsDel >= 0 ";
const char* kName = " Trim(Case When b.ProID = 3 Then IfNull(b.Name, '') || ' ' || IfNull(b.GGXH, '') Else "
                    "IfNull(b.Name, '') End) ";

// The rows the first opening writes, by bare statements.
void YardstickBuild(Raw& raw, const QString& node, const QString& unitOne) {
  raw.Exec(QStringLiteral("Begin"));
  int key = 0;
  CopyRows(raw,
           QStringLiteral("Select :c, GUIDA, GUIDB, Name, Parent, DataID, Level, SonCount, SonAll, Leve From CJZTree "
                          "Where GUIDD = :c Order By SID"),
           QStringLiteral("Insert Into FinishWork_ChildTree (GUIDE, GUIDC, GUIDD, Name, Parent, DataID, Level, SonCount, "
                          "SonAll, CJZLeve, GUIDA, GUIDB, IsType, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3, 0)"),
           QStringLiteral("c1"), [&] { return QVariantList{QStringLiteral("k%1").arg(++key), node}; });
  CopyRows(raw,
           QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDD, t.GUIDD, t.GUIDE, t.Parent, t.DataID, t.Level, t.SonCount, "
                          "t.SonAll, t.Name, t.CJZLeve, a.Money, a.Money From FinishWork_ChildTree t Left Join (Select "
                          "m.GUIDE, m.Money From CJZDWGCZJHZ m Where IfNull(m.GUIDD, '') <> '' And m.FYLB = '1001') a On "
                          "a.GUIDE = t.GUIDC Where t.GUIDE = :c And t.IsType = 3"),
           QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, "
                          "Name, CJZLeve, HTMoney, SYMoney, IsType, Period, LJMoney, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, 3, 0, 0, 0)"),
           QStringLiteral("c1"));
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
    sqlite3_stmt* write = raw.Prepare(QStringLiteral("Update FinishWork_JSCSXM Set ColorID = ?, JSFS = ?, JSPrice = Case "
                                                     "When ? = 1 Then YSHTDJ Else JSPrice End, MID = 0 Where SID = ?"));
    bool first = true;
    while (sqlite3_step(read) == SQLITE_ROW) {
      const int isType = sqlite3_column_int(read, 1), proID = sqlite3_column_int(read, 2);
      const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 4)));
      QString method;
      bool price = false;
      if (proID == 1 && isType == 1) method = QStringLiteral("可调措施"), price = true;
      else if (proID == 1 && (sqlite3_column_int(read, 3) == 1 || name.contains(QStringLiteral("安全文明施工"))))
        method = QStringLiteral("按实结算");
      else if (proID == 1) method = QStringLiteral("可调措施"), price = true;
      sqlite3_reset(write);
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
  CopyRows(raw,
           QStringLiteral("Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                          "b.SonAll, b.Code, b.Name, b.GGXH, IfNull(b.IsJGCL, 0), b.DW, b.DEJ, b.CLDJ, b.SL From CJZDWGLJHZ "
                          "b %1 Where b.GUIDD = :c Order By b.SID")
               .arg(QLatin1String(kUnitJoin)),
           QStringLiteral("Insert Into FinishWork_JSGLJHZ (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, Parent, DataID, Level, SonCount, "
                          "SonAll, Code, Name, GGXH, IsJGCL, Unit, JJ, TJ_HT, YSSL, ColorID, IsExpanded, IsDrf) Values (?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
           QStringLiteral("c1"));
  CopyRows(raw,
           QStringLiteral("Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDE, b.HDH, b.XMMC, b.JSGSB, b.FL, b.FL, b.FYLB, b.Money, "
                          "b.TouchID From CJZDWGCZJHZ b Left %1 Where b.IsDel = 0 And b.GUIDD = :c Order By b.SID")
               .arg(QLatin1String(kUnitJoin)),
           QStringLiteral("Insert Into FinishWork_JSHYHZ (GUIDA, GUIDC, GUIDB, GUIDF, Code, Name, JSGS, FL, YSFL, Label, "
                          "Money, TouchID, GUIDD, GUIDE, IsDrf) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 'c1', 0)"),
           QStringLiteral("c1"));
  raw.Exec(QStringLiteral("Update FinishWork_JSHYHZ Set OrderA = SID Where GUIDE = 'c1'"));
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
  raw.Exec(QStringLiteral("Insert Into FinishWork_JSQTXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, YSHTGCL, "
                          "YSHTDJ, YSHTHJ, Ver, IsType, ProID, ColorID, Parent, DataID, Level, SonCount, SonAll, IsDel, IsDrf) "
                          "Values ('cat', '%1', 'cat', '', 'c1', '', '其他', '', 0, 0, 0, 0, 6, 0, 1, '', '00000001', 0, 0, 0, "
                          "0, 0)")
               .arg(unitRow));
  int item = 0;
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
  const QString unitRow = raw.Text(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = '%1' And IsType = 3")
                                       .arg(unit));
  QElapsedTimer timer;
  timer.start();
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
    int amount = -1;
    for (int i = 0; i < columns; ++i)
      if (qstrcmp(sqlite3_column_name(s, i), "YSHTHJ") == 0) amount = i;
    while (sqlite3_step(s) == SQLITE_ROW) {
      TPlainRow row;
      for (int i = 0; i < columns; ++i) {
        if (sqlite3_column_type(s, i) == SQLITE_TEXT)
          row.texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
        else
          row.numbers.push_back(sqlite3_column_double(s, i));
      }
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

bool Same(const std::vector<double>& a, const std::vector<double>& b, const char* what) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i]))) {
      std::fprintf(stderr, "bench_settlement: %s differs (%zu): %.6f vs %.6f\n", what, i, a[i], b[i]);
      return false;
    }
  return true;
}

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void Choose(TfmFinishWorkMain& w, const QString& unit) {
  w.qryChildTreeA->Locate(QStringLiteral("GUIDC"), unit);
  w.ChildTreeViewAClick();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  AppDir = dir.path() + QStringLiteral("/");
  SetMessageBoxHook([](const QString& text, int) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    return 1;
  });
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_settlement: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  RadixFormat = TRadixFormat{};
  BuildBill();
  const int billRows = dmData().ConJS.ScalarValue(QStringLiteral(
      "Select (Select Count(*) From CJZDWFBFX) + (Select Count(*) From CJZDWZJCSXM) + (Select Count(*) From CJZDWDJCSXM) + "
      "(Select Count(*) From CJZDWQTXM_QT) + (Select Count(*) From CJZDWGLJHZ) + (Select Count(*) From CJZDWGCZJHZ) + "
      "(Select Count(*) From CJZDWGFSJQD)")).toInt();
  const QString node = TreeKey("Select GUIDA From FinishWork_Tree Where IsType = 3");
  const QString labourNode = TreeKey("Select GUIDA From FinishWork_Tree Where IsType = 4");
  // The sheets' statements as the window reads them (their column lists come from the tables).
  const QStringList sheets{settlement::JSFBFXSelect(),  settlement::JSFBFXSelect(true), settlement::JSCSXMSelect(),
                           settlement::JSCSXMMaterialSelect(), settlement::JSDJCSSelect(), settlement::JSQTXMSelect(),
                           settlement::JSGLJHZSelect(), settlement::JSFYHZSelect()};
  DisconnectProjectDB();
  const QString base = dir.filePath(QStringLiteral("base.db"));
  QFile::copy(ProjectDBFileName(), base);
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
      timer.start();
      window->OpenNavNode(settlement::nkBill);
      Choose(*window, QStringLiteral("u1"));
      ours.push_back(timer.nsecsElapsed() / 1e6);
      ourRows = window->qryJSFBFX->RecordCount();
      ourTotal = 0;
      for (window->qryJSFBFX->First(); !window->qryJSFBFX->Eof(); window->qryJSFBFX->Next())
        ourTotal += window->qryJSFBFX->FieldByName(QStringLiteral("YSHTHJ")).AsFloat();
      window->close();
    }
    FreeGSListValue();
    DisconnectProjectDB();
    QFile::remove(rawPath);
    QFile::copy(base, rawPath);
    QElapsedTimer timer;
    timer.start();
    {
      Raw raw(rawPath);
      YardstickBuild(raw, node, QStringLiteral("u1"));
      ReadSheets(raw, sheets, QStringLiteral("u1"), rawRows, rawTotal);
    }
    yardstick.push_back(timer.nsecsElapsed() / 1e6);
  }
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
      db::Query& items = *window->qryJSFBFX;
      int edited = 0;
      for (items.First(); !items.Eof() && edited < kEdited; items.Next()) {
        if (items.FieldByName(QStringLiteral("ProID")).AsInteger() == 0) continue;
        items.Edit();
        items.FieldByName(QStringLiteral("JSGCL")).SetAsFloat(RoundByFormat1(items.FieldByName(QStringLiteral("YSGCL")).AsFloat() * 1.1));
        items.Post();
        ++edited;
      }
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
      sqlite3_stmt* read = raw.Prepare(QStringLiteral(
          "Select SID, YSGCL From FinishWork_JSFBFX Where GUIDB = (Select GUIDA From FinishWork_ChildTree Where GUIDC = "
          "'u1' And IsType = 3) And IsDel = 0 And ProID <> 0 Order By SID Limit %1")
                                           .arg(kEdited));
      while (sqlite3_step(read) == SQLITE_ROW)
        edits.push_back({sqlite3_column_int64(read, 0), RoundByFormat1(sqlite3_column_double(read, 1) * 1.1)});
      sqlite3_finalize(read);
      QElapsedTimer timer;
      timer.start();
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
      ReadSheets(raw, sheets, QStringLiteral("u2"), switchRawRows, switchRawTotal);
      switchRaw.push_back(timer.nsecsElapsed() / 1e6);
    }
  }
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

  return bench_settlement::RunSheetEditBenchmarks(built, dir.path(), node, labourNode);
}
