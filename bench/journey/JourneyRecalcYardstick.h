#pragma once
// The yardstick of the project-wide recalculation: for each contract, the rows of its open period
// (sub-item bill, measures, other items, resource summary) read by bare prepared SELECTs, the
// recalculation's own row formulas run on them in memory, the money summed per unit work and every
// row written back by a bare prepared UPDATE, all in one transaction. The section roll-ups, fee
// rows and payment record are ours alone.
#include "app/calc/uFinishRows.h"
#include "app/calc/uProgreRows.h"
#include "bench/calc/RawSqlite.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace journey {

inline const QStringList kMoney{"SBMoney", "SDHJ", "LJMoney", "SYMoney", "SHCEHJC"};
inline const QStringList kRowColumns = QStringList{"SID", "GUIDB", "ProID", "IsType", "SBBLTag", "SDBLTag", "SBBL", "SBL",
                                                   "YSHTGCL", "SDL", "SDBL", "LJL", "LJBL", "YSHTHJ", "SYL", "SYBL",
                                                   "YSHTDJ", "UpLJL", "UpLJMoney", "SHCELC", "SBLock", "SDLock"} +
                                       kMoney;
inline const QStringList kRowWritten =
    QStringList{"SBBLTag", "SDBLTag", "SBBL", "SBL", "SDL", "SDBL", "LJL", "LJBL", "SYL", "SYBL", "SHCELC"} + kMoney;
// The labour share of the bill and of the measures.
inline const QStringList kLabour{"SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney", "SY_DERGFMoney", "DERGF_SHCEHJC"};

// The settled itemised works of a contract: every column read, the row formula from the settled
// quantity, the money and quantity columns written.
inline long long RawSettlementRows(benchraw::Raw& raw, const QString& contract, double& total) {
  QStringList columns;
  sqlite3_stmt* info = nullptr;
  sqlite3_prepare_v2(raw.db, "Select name From pragma_table_info('FinishWork_JSFBFX')", -1, &info, nullptr);
  while (sqlite3_step(info) == SQLITE_ROW) columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
  sqlite3_finalize(info);
  std::vector<calc::MemRow> rows = benchraw::ReadRows(
      raw, QStringLiteral("FinishWork_JSFBFX"), columns,
      QStringLiteral("IsDel >= 0 And ProID >= 1 And GUIDE = '%1'").arg(contract), true);
  for (calc::MemRow& row : rows) {
    CalcFinishFBFXRow(row, nullptr, QStringLiteral("JSGCL"));
    total = RoundByFormat3(total + row.Float(QStringLiteral("JSHJ")));
  }
  benchraw::WriteRows(raw, QStringLiteral("FinishWork_JSFBFX"), rows,
                      {"FXNGCL", "FXNHJ", "FXWGCL", "FXWHJ", "JSHJ", "ZJHJ", "JSDERGFHJ", "FXNDERGFHJ", "FXWDERGFHJ", "PCL"});
  return static_cast<long long>(rows.size());
}

// Rows written; `itemTables` are the quoted bill tables of contracts c1 ... cN, the first
// `settled` of them with a settlement.
inline long long RawRecalc(const QString& path, const QStringList& itemTables, int period, int settled) {
  benchraw::Raw raw(path);
  raw.Exec("Begin");
  long long written = 0;
  TCalcCond cond;
  QHash<QString, std::array<double, 5>> sums;
  for (int n = 1; n <= itemTables.size(); ++n) {
    const QString open = QStringLiteral("IsDel >= 0 And Period = %1 And GUIDE = 'c%2' And ProID >= 1").arg(period).arg(n);
    const struct {
      QString table;
      int kind;  // 0 bill, 1 measures, 2 other items, 3 resources
    } sheets[] = {{itemTables[n - 1], 0}, {QStringLiteral("ProgreHTNCSXM"), 1}, {QStringLiteral("ProgreHTNQTXM"), 2},
                  {QStringLiteral("ProgreHTNGLJHZ"), 3}};
    for (const auto& sheet : sheets) {
      const bool labour = sheet.kind < 2;
      const QStringList read = labour ? kRowColumns + kLabour + QStringList{"DERGF", "DERGFHJ"} : kRowColumns;
      std::vector<calc::MemRow> rows = benchraw::ReadRows(raw, sheet.table, read, open, true);
      for (calc::MemRow& row : rows) {
        for (const char* field : {"SBBLTag", "SDBLTag"}) {
          const QString f = QLatin1String(field);
          if (sheet.kind == 0) CalcProgreFBFXField(cond, row, f);
          if (sheet.kind == 1) CalcProgreCSXMField(row, f);
          if (sheet.kind == 2) CalcProgreQTXMRow(row, f);
        }
        if (sheet.kind == 3) {
          CalcProgreGLJHZRow(row, QStringLiteral("SBL"));
          CalcProgreGLJHZRow(row, QStringLiteral("SDL"));
        }
        auto& sum = sums[row.Text(QStringLiteral("GUIDB")) + QString::number(sheet.kind)];
        for (int i = 0; i < 5; ++i) sum[size_t(i)] = RoundByFormat3(sum[size_t(i)] + row.Float(kMoney[i]));
      }
      benchraw::WriteRows(raw, sheet.table, rows, labour ? kRowWritten + kLabour : kRowWritten);
      written += static_cast<long long>(rows.size());
    }
  }
  double settledTotal = 0;
  for (int n = 1; n <= settled; ++n) written += RawSettlementRows(raw, QStringLiteral("c%1").arg(n), settledTotal);
  raw.Exec("Commit");
  return written;
}

// The sum of LJMoney over the open period of every contract's bill.
inline double OpenPeriodTotal(const QString& path, const QStringList& itemTables, int period) {
  double total = 0;
  for (const QString& table : itemTables)
    total += benchraw::Sums(path, QStringLiteral("Select total(LJMoney), 0, 0, 0 From %1 Where IsDel >= 0 And Period = %2 "
                                                 "And ProID = 1")
                                      .arg(table)
                                      .arg(period)
                                      .toUtf8())[0];
  return total;
}

}  // namespace journey
