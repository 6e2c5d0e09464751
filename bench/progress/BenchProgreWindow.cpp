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

constexpr int kUnits = 2;
constexpr int kItemsPerUnit = 1000;  // each with one quota line and six material lines
constexpr int kDivisions = 20;
constexpr int kTotalMeasures = 300, kUnitMeasures = 1200;
constexpr int kResources = 400, kFees = 25, kFeeLines = 5;
const QString kContract = QStringLiteral("c1");

QString Key8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// ---- the project ------------------------------------------------------------------------------

void BuildBill() {
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHT (SID, GUIDA, Name, IsDel) Values (7, 'c1', '基准合同', 0);"
                            "Insert Into ContractHTA (SID, GUIDA, Name, Money, IsDel) Values (7, 'c1', '基准合同', 5e7, 0)"));
  EnsureContractModuleRoots(kContract);
  CreateModuleDefaultNodes(kContract, 8);
  db.Execute(QStringLiteral("Update ProgreTree Set IsShow = 1"));
  db.StartTransaction();
  const auto prepare = [&db](const char* sql) { return db.Prepare(QString::fromUtf8(sql)); };
  sqlite3_stmt* tree = prepare("Insert Into CJZTree (GUIDA, GUIDB, GUIDD, Name, Leve, Parent, DataID, Level, AutoID) "
                               "Values (?, ?, 'c1', ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* item = prepare(
      "Insert Into CJZDWFBFX (GUIDA, GUIDB, GUIDD, GUIDE, ProID, Code, Name, GGXH, Unit, GCL, ZHDJ, ZHHJ, DERGF, DERGFHJ, "
      "Parent, DataID, Level, IsDel, TouchID) Values (?, ?, 'c1', ?, ?, ?, ?, ?, 'm3', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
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
    for (int d = 1; d <= kDivisions; ++d)
      run(item, {unit + QStringLiteral("d%1").arg(d), root, unit, 0, QStringLiteral("01%1").arg(d), QStringLiteral("分部%1").arg(d),
                  "", 0, 0, 0, 0, 0, Key8(1), Key8(1) + Key8(d), 1});
    for (int i = 0; i < kItemsPerUnit; ++i) {
      const int d = i % kDivisions + 1;
      const QString key = unit + QStringLiteral("i%1").arg(i);
      const QString id = Key8(1) + Key8(d) + Key8(i + 1);
      const double q = 10 + i % 17, p = 12.5 + i % 7;
      run(item, {key, unit + QStringLiteral("d%1").arg(d), unit, 1, QStringLiteral("0101%1").arg(i, 6, 10, QLatin1Char('0')),
                 QStringLiteral("清单项%1").arg(i), "", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2),
                 Key8(1) + Key8(d), id, 2});
      run(item, {key + "q", key, unit, 2, "A1-1", "定额", "", q, p, RoundByFormat3(q * p), 3.2, RoundByFormat3(q * 3.2), id,
                 id + Key8(1), 3});
      for (int m = 1; m <= 6; ++m)
        run(item, {key + QStringLiteral("m%1").arg(m), key + "q", unit, 3, "", QStringLiteral("材料%1").arg(m),
                   m % 2 ? "HRB400" : "", q * m * 0.1, 2.5 * m, RoundByFormat3(q * m * 0.25), 0, 0, id + Key8(1),
                   id + Key8(1) + Key8(m), 4});
    }
    const int counts[2] = {kTotalMeasures, kUnitMeasures};
    for (int kind = 0; kind < 2; ++kind) {
      const QString mroot = unit + (kind ? "jr" : "zr");
      run(measure[kind], {mroot, "", unit, -1, "", "措施", 0, 0, 0, "0", Key8(1), 0});
      for (int m = 1; m < counts[kind]; ++m)
        run(measure[kind], {mroot + QString::number(m), mroot, unit, 1, QStringLiteral("0117%1").arg(m), QStringLiteral("措施%1").arg(m),
                            5 + m % 3, 40, RoundByFormat3((5 + m % 3) * 40.0), Key8(1), Key8(1) + Key8(m), 1});
    }
    for (int r = 1; r <= kResources; ++r)
      run(resource, {unit + QStringLiteral("g%1").arg(r), unit, QStringLiteral("C%1").arg(r), QStringLiteral("材料%1").arg(r),
                     100 + r % 9, 3.5 + r % 4});
    for (int f = 1; f <= kFees; ++f)
      run(fee, {unit + QStringLiteral("f%1").arg(f), unit, QStringLiteral("F%1").arg(f), f == 5 ? "规费" : QStringLiteral("费用%1").arg(f),
                f == kFees ? "1001" : QStringLiteral("%1").arg(100 + f), 1000.0 * f});
    for (int l = 1; l <= kFeeLines; ++l)
      run(feeLine, {unit + QStringLiteral("l%1").arg(l), unit, QStringLiteral("F5.%1").arg(l), QStringLiteral("规费%1").arg(l)});
    for (int o = 1; o <= 100; ++o) run(other, {unit + QStringLiteral("t%1").arg(o), unit, QStringLiteral("其他%1").arg(o), 100.0 * o});
  }
  for (sqlite3_stmt* s : {tree, item, measure[0], measure[1], resource, fee, feeLine, other}) sqlite3_finalize(s);
  db.Commit();
}

QString AddRowKey() {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'"))
      .toString();
}

// Period 1 with approved figures, as a user leaves it.
void FirstPeriodWithFigures() {
  progress::AddProgressPeriod(AddRowKey(), {QStringLiteral("第1期"), QStringLiteral("2024-01-01"), QStringLiteral("2024-01-31")});
  const QString items = progress::QuotedItemTable(kContract);
  dmData().ConJS.Execute(QStringLiteral("Update %1 Set SDL = Round(YSHTGCL * 0.3, 2), LJL = Round(YSHTGCL * 0.3, 2), "
                                        "SDHJ = Round(YSHTHJ * 0.3, 2), LJMoney = Round(YSHTHJ * 0.3, 2) Where ProID = 1")
                             .arg(items));
  dmData().ConJS.Execute(QStringLiteral("Update ProgreHTNCSXM Set LJL = 1, LJMoney = 40 Where ProID = 1;"
                                        "Update ProgreHTNGLJHZ Set SDL = 10, SDHJ = 35;"
                                        "Update ProgreHTNFYHZ Set SDMoney = 100;"
                                        "Update ProgreRGFTC Set LJTCL = 2, LJTCMoney = 9"));
}

// ---- the yardstick of the period set-up ---------------------------------------------------------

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
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    return s;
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

// The follow-up figures of the inserted rows: one prepared UPDATE per row, as the rows are read.
void RemainingLoop(Raw& raw, const QString& table, const QString& where, bool labourToo) {
  sqlite3_stmt* read = raw.Prepare(QStringLiteral("Select SID, YSHTGCL, YSHTHJ, LJL, LJMoney, DERGFHJ From %1 Where %2")
                                       .arg(table, where));
  sqlite3_stmt* write = raw.Prepare(
      QStringLiteral("Update %1 Set SYL = ?, SYMoney = ?, SYBL = ?, SY_DERGFMoney = ? Where SID = ?").arg(table));
  while (sqlite3_step(read) == SQLITE_ROW) {
    const double q = sqlite3_column_double(read, 1), a = sqlite3_column_double(read, 2);
    const double syl = RoundByFormat1(q - sqlite3_column_double(read, 3));
    const double syMoney = RoundByFormat3(a - sqlite3_column_double(read, 4));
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

void YardstickAddPeriod(const QString& path, const QString& items) {
  Raw raw(path);
  raw.Exec(QStringLiteral("Begin"));
  const QString root = raw.Text(QStringLiteral("Select GUIDA From ProgreTree Where ProType = -1 And GUIDE = 'c1'"));
  const QString add = raw.Text(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 0 And GUIDE = 'c1'"));
  raw.Exec(QStringLiteral("Update ProgreTree Set IsEnd = 1 Where GUIDB In (Select GUIDA From ProgreTree Where GUIDB = '%1' "
                          "And ProType <> 0 And IsEnd = 0); Update ProgreTree Set IsEnd = 1 Where GUIDB = '%1' And "
                          "ProType <> 0 And IsEnd = 0; Delete From ProgreTree Where GUIDA = '%2'")
               .arg(root, add));
  const int autoID = raw.Text(QStringLiteral("Select IfNull(Max(AutoID), 0) From ProgreTree")).toInt() + 1;
  const QString period = QStringLiteral("p2key");
  raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, StartDate, StopDate, Period, IsEnd, "
                          "ProType, IsType, OrderA, OrderIndex, IsShow, IsDel) Values (%1, '%2', '%3', 'c1', '第2期', "
                          "'2024-02-01', '2024-02-29', 2, 0, 2, -1, 2, 0, 1, 0)")
               .arg(autoID)
               .arg(period, root));
  const char* pages[] = {"形象进度编辑", "合同内", "合同外", "人工费调差", "材料费调差", "本期费用汇总"};
  for (int k = 0; k < 6; ++k)
    raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, Period, IsEnd, ProType, IsType, "
                            "OrderA, OrderIndex, IsShow, IsDel) Values (%1, 'pg%2', '%3', 'c1', '%4', 2, 0, 2, %2, 2, %5, 1, 0)")
                 .arg(autoID + 1 + k)
                 .arg(k)
                 .arg(period, QString::fromUtf8(pages[k]))
                 .arg(k + 1));
  raw.Exec(QStringLiteral("Insert Into ProgreTree (AutoID, GUIDA, GUIDB, GUIDE, Name, Period, IsEnd, ProType, IsType, OrderA, "
                          "OrderIndex, IsShow, IsDel) Values (%1, 'add2', '%2', 'c1', '增加一期进度', 2, 0, 0, 0, 3, 0, 1, 0)")
               .arg(autoID + 7)
               .arg(root));
  raw.Exec(QStringLiteral("Insert Into ProgreChildTree (AutoID, Name, MID, CJZLeve, GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, "
                          "DataID, Level, SonCount, SonAll, Period, IsType, IsDel) Select AutoID, Name, 2, Leve, 't2' || GUIDA, "
                          "'%1', GUIDA, GUIDB, 'c1', Parent, DataID, Level, SonCount, SonAll, 2, 0, 0 From CJZTree "
                          "Where GUIDD = 'c1' Order By SID")
               .arg(period));
  raw.Exec(QStringLiteral("Insert Into ProgreJDFYHZ (GUIDA, GUIDB, GUIDC, GUIDE, Period, QS, Money, LJChanZMoney, YingFMoney, "
                          "HTYKMoney, IsDel) Select 'jd2', GUIDB, '%1', 'c1', 2, '第2期', Money, LJChanZMoney, YingFMoney, "
                          "HTYKMoney, 0 From ProgreJDFYHZ Where GUIDE = 'c1' And Period = 1 And IsDel >= 0")
               .arg(period));
  const QString node = QStringLiteral(" Left Join ProgreChildTree t On t.GUIDC = %1 And t.IsType = 0 And t.CJZLeve = 3 And "
                                      "t.IsDel >= 0 And +t.GUIDE = 'c1' And t.Period = 2 ");
  const QString name = QStringLiteral("Trim(Case When b.ProID = 3 Then IfNull(b.Name,'') || ' ' || IfNull(b.GGXH,'') Else "
                                      "IfNull(b.Name,'') End)");
  raw.Exec(QStringLiteral(
               "Insert Into %1 (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, SonCount, SonAll, "
               "TouchID, DERGF, DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, ColorID, IsEnd, Ver, SBL, "
               "IsDrf, UpLJL, LJL, LJBL, LJMoney, SYL, SYBL, SYMoney, SY_DERGFMoney, UpLJMoney, IsExpanded) "
               "Select b.GUIDA || '2', IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Unit, b.Parent, b.DataID, "
               "b.Level, b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %2, b.GCL, b.ZHDJ, b.ZHHJ, 2, b.ProID, b.ProID, "
               "b.ProID, 0, 0, 0, 0, IfNull(pr.LJL,0), IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), "
               "IfNull(pr.SYL,0), IfNull(pr.SYBL,0), IfNull(pr.SYMoney,0), IfNull(pr.SY_DERGFMoney,0), IfNull(pr.LJMoney,0), "
               "Case When b.ProID In (-1, 0) Then 1 Else 0 End From CJZDWFBFX b Left Join %1 pr On pr.GUIDC = b.GUIDA And "
               "pr.IsDel = 0 And pr.Period = 1 And +pr.GUIDE = 'c1' %3 Where b.ProID >= 0 And b.GUIDD = 'c1'")
               .arg(items, name, node.arg(QStringLiteral("b.GUIDE"))));
  RemainingLoop(raw, items, QStringLiteral("GUIDE = 'c1' And Period = 2 And IsDel >= 0"), true);
  QStringList measureParts;
  for (int kind = 0; kind < 2; ++kind)
    measureParts << QStringLiteral(
                        "Select b.GUIDA || '2', IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Unit, b.Parent, b.DataID, "
                        "b.Level, b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %1, b.GCL, b.ZHDJ, b.ZHHJ, 2, %2, "
                        "b.ProID, Case When b.ProID In (-1, 0) Then 0 Else Null End, 0, 0, 0, IfNull(pr.LJL,0), "
                        "IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), IfNull(pr.SYL,0), IfNull(pr.SYBL,0), "
                        "IfNull(pr.SYMoney,0), IfNull(pr.LJMoney,0), Case When b.ProID In (-1, 0) Then 1 Else 0 End, b.AFLJQ "
                        "From %3 b Left Join ProgreHTNCSXM pr On pr.GUIDC = b.GUIDA And pr.IsDel = 0 And pr.IsType = %2 And "
                        "pr.Period = 1 And +pr.GUIDE = 'c1' %4 Where b.ProID >= -1 And b.GUIDD = 'c1'")
                        .arg(name)
                        .arg(kind)
                        .arg(kind ? QStringLiteral("CJZDWDJCSXM") : QStringLiteral("CJZDWZJCSXM"), node.arg(QStringLiteral("b.GUIDE")));
  raw.Exec(QStringLiteral("Insert Into ProgreHTNCSXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, "
                          "SonCount, SonAll, TouchID, DERGF, DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, "
                          "ColorID, IsEnd, SBL, IsDrf, UpLJL, LJL, LJBL, LJMoney, SYL, SYBL, SYMoney, UpLJMoney, IsExpanded, "
                          "AFLJQ) ") +
           measureParts.join(QStringLiteral(" Union All ")));
  RemainingLoop(raw, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("GUIDE = 'c1' And Period = 2 And IsDel >= 0"), true);
  raw.Exec(QStringLiteral(
               "Insert Into ProgreHTNGLJHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, GGXH, TouchID, IsJGCL, Unit, "
               "YSHTGCL, YSHTDJ, Price, YSHTHJ, Period, IsEnd, Ver, SBL, LJBL, SYL, SYBL, SYMoney, ColorID, IsDrf, UpLJL, LJL, "
               "UpLJMoney, LJMoney) Select m.GUIDA || '2', IfNull(t.GUIDA,''), m.GUIDA, m.GUIDB, 'c1', m.Code, m.Name, m.GGXH, "
               "m.TouchID, m.IsJGCL, m.DW, m.SL, m.CLDJ, m.CLDJ, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, IfNull(s.SumLJL,0), "
               "IfNull(s.SumLJL,0), IfNull(s.SumMoney,0), IfNull(s.SumMoney,0) From CJZDWGLJHZ m Left Join (Select GUIDC, "
               "Sum(SDL) As SumLJL, Sum(SDHJ) As SumMoney From ProgreHTNGLJHZ Where IsDel = 0 And GUIDE = 'c1' Group By GUIDC) "
               "s On s.GUIDC = m.GUIDA %1 Where m.IsDel = 0 And m.GUIDD = 'c1'")
               .arg(node.arg(QStringLiteral("m.GUIDE"))));
  {
    sqlite3_stmt* read = raw.Prepare(QStringLiteral(
        "Select SID, YSHTGCL, YSHTDJ, LJL From ProgreHTNGLJHZ Where GUIDE = 'c1' And Period = 2 And IsDel >= 0"));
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
  const QString feeInsert = QStringLiteral(
      "Insert Into ProgreHTNFYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, JSGS, FL, YSFL, Label, YSMoney, Period, "
      "SBMoney, SDMoney, SYMoney, UpLJL, ColorID, IsDrf, LJMoney, UpLJMoney, GUIDF, OrderA, TouchID) Select f.GUIDA || '2', "
      "%1, f.GUIDA, '', 'c1', f.HDH, f.%2, f.JSGSB, f.FL, f.FL, f.FYLB, f.Money, 2, 0, 0, 0, 0, 0, 0, IfNull(s.SumMoney,0), "
      "IfNull(s.SumMoney,0), f.GUIDE, %3, f.TouchID %4");
  const QString sums = QStringLiteral(" Left Join (Select GUIDC, Sum(SDMoney) As SumMoney From ProgreHTNFYHZ Where IsDel = 0 "
                                      "And GUIDE = 'c1' Group By GUIDC) s On s.GUIDC = f.GUIDA ");
  raw.Exec(feeInsert.arg(QStringLiteral("IfNull(t.GUIDA,'')"), QStringLiteral("XMMC"), QStringLiteral("f.SID"),
                         QStringLiteral(" From CJZDWGCZJHZ f") + sums + node.arg(QStringLiteral("f.GUIDE")) +
                             QStringLiteral(" Where f.IsDel = 0 And f.GUIDD = 'c1'")));
  raw.Exec(QStringLiteral("Update ProgreHTNFYHZ Set OrderA = SID Where GUIDE = 'c1' And Period = 2 And IsDel >= 0"));
  raw.Exec(feeInsert.arg(QStringLiteral("r.GUIDB"), QStringLiteral("Name"), QStringLiteral("r.SID"),
                         QStringLiteral(" From CJZDWGFSJQD f Join ProgreHTNFYHZ r On r.GUIDE = 'c1' And r.Period = 2 And "
                                        "r.IsDel >= 0 And r.Name = '规费' And f.GUIDE = r.GUIDF And f.HDH <> r.Code And "
                                        "substr(f.HDH, 1, length(r.Code)) = r.Code") +
                             sums + QStringLiteral(" Where f.IsDel = 0 And f.GUIDD = 'c1'")));
  raw.Exec(QStringLiteral(
               "Insert Into ProgreRGFTC (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, Parent, DataID, Level, SonCount, "
               "SonAll, ProID, DERGF, DERGFHJ, IsType, YSHTGCL, HTGCL, HTGCL_Label, YSHTDJ, YSHTHJ, DERGFHJ_Label, JSGCL, "
               "ColorID, Period, IsDrf, IsExpanded, UpTCL, LJTCL, UpTCMoney, LJTCMoney) Select b.GUIDA || 'R2', "
               "IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, 'c1', b.Code, b.Name, b.Unit, b.Parent, b.DataID, b.Level, b.SonCount, "
               "b.SonAll, b.ProID, b.DERGF, b.DERGFHJ, 0, b.GCL, b.GCL, b.GCL, b.ZHDJ, b.ZHHJ, b.DERGFHJ, 0, 1, 2, 0, 1, "
               "pr.LJTCL, pr.LJTCL, pr.LJTCMoney, pr.LJTCMoney From CJZDWFBFX b Left Join ProgreRGFTC pr On pr.GUIDC = "
               "b.GUIDA And pr.IsDel = 0 And pr.IsType = 0 And +pr.GUIDE = 'c1' And pr.Period = 1 %1 Where b.ProID = 1 And "
               "b.GUIDD = 'c1'")
               .arg(node.arg(QStringLiteral("b.GUIDE"))));
  raw.Exec(QStringLiteral("Commit"));
}

// Row counts of period 2 and the sums of UpLJMoney and SYMoney over its sheets.
std::vector<double> PeriodFigures(const QString& path, const QString& items) {
  Raw raw(path);
  std::vector<double> figures;
  for (const QString& table : {items, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNGLJHZ"),
                               QStringLiteral("ProgreHTNFYHZ"), QStringLiteral("ProgreRGFTC"), QStringLiteral("ProgreChildTree")}) {
    figures.push_back(raw.Text(QStringLiteral("Select Count(*) From %1 Where Period = 2 And IsDel >= 0").arg(table)).toDouble());
    if (table.endsWith(QLatin1String("Tree")) || table == QLatin1String("ProgreRGFTC")) continue;
    figures.push_back(raw.Text(QStringLiteral("Select total(UpLJMoney) From %1 Where Period = 2").arg(table)).toDouble());
    figures.push_back(raw.Text(QStringLiteral("Select total(SYMoney) From %1 Where Period = 2").arg(table)).toDouble());
  }
  figures.push_back(raw.Text(QStringLiteral("Select total(UpTCMoney) From ProgreRGFTC Where Period = 2")).toDouble());
  figures.push_back(raw.Text(QStringLiteral("Select Count(*) From ProgreTree Where IsDel >= 0")).toDouble());
  figures.push_back(raw.Text(QStringLiteral("Select total(LJChanZMoney) + Count(*) From ProgreJDFYHZ Where Period = 2")).toDouble());
  return figures;
}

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

double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  SetLogFolder(dir.path());
  ProjectWorkDir = dir.path();
  if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
    std::fprintf(stderr, "bench_progre_window: no template database in %s\n", QV_STAGE_DIR);
    return 1;
  }
  RadixFormat = TRadixFormat{};
  BuildBill();
  FirstPeriodWithFigures();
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
    QFile::remove(ProjectDBFileName());
    QFile::copy(base, ProjectDBFileName());
    ConnectProjectDB();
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
