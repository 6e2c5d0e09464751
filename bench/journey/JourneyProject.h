#pragma once
// The large project of the journey benchmark: contract c1 built with the progress benchmarks' bill
// and its periods set up by the program, then copied row by row into contracts c2 ... cN (every
// key of a copied row gets the contract's suffix, so each copy is a contract of its own), and the
// memory figures of the steps.
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProjectTransaction.h"
#include "bench/progress/ProgreBenchProject.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace journey {

inline QString Contract(int n) { return QStringLiteral("c%1").arg(n); }

// The contract's copy of a value of a key column: the contract itself renamed, other keys suffixed.
inline QString CopiedKey(const QString& column, int n) {
  return QStringLiteral("Case When %1 = 'c1' Then '%2' When %1 Is Null Or %1 = '' Then %1 Else %1 || '~%3' End")
      .arg(column, Contract(n))
      .arg(n);
}

struct TColumns {
  QStringList names, keys;
};

inline TColumns ColumnsOf(db::Connection& db, const QString& table) {
  TColumns columns;
  db::Query info(&db);
  info.SetSQL(QStringLiteral("Select name From pragma_table_info('%1')").arg(table));
  info.Open();
  for (info.First(); !info.Eof(); info.Next()) {
    const QString name = info.Fields(0).AsString();
    columns.names << name;
    if (name.startsWith(QLatin1String("GUID"), Qt::CaseInsensitive)) columns.keys << name;
  }
  return columns;
}

// The rows of `from` that name c1 in a key column (all of them when `all`) inserted into `into`
// as contract n's; the two contract tables keep their SID, moved by n * 1000, for the ledger.
inline void CopyRows(db::Connection& db, const QString& from, const QString& into, int n, bool all) {
  const TColumns columns = ColumnsOf(db, from);
  if (columns.keys.isEmpty()) return;
  const bool keepSID = from == QLatin1String("ContractHT") || from == QLatin1String("ContractHTA");
  QStringList names, values, where;
  for (const QString& name : columns.names) {
    if (name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0 && !keepSID) continue;
    names << db::QuoteIdentifier(name);
    if (name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0)
      values << QStringLiteral("SID + %1").arg(n * 1000);
    else
      values << (columns.keys.contains(name) ? CopiedKey(db::QuoteIdentifier(name), n) : db::QuoteIdentifier(name));
  }
  for (const QString& key : columns.keys) where << db::QuoteIdentifier(key) + QStringLiteral(" = 'c1'");
  db.Execute(QStringLiteral("Insert Into %1 (%2) Select %3 From %4%5")
                 .arg(db::QuoteIdentifier(into), names.join(','), values.join(','), db::QuoteIdentifier(from),
                      all ? QString() : QStringLiteral(" Where ") + where.join(QStringLiteral(" Or "))));
}

// Contract n as a copy of c1: its rows of every table (of the settlement's only when `settled`)
// and its own progress bill table.
inline bool CopyContract(int n, bool settled) {
  return RunInProjectTransaction(QStringLiteral("bench_journey"), [n, settled] {
    db::Connection& db = dmData().ConJS;
    const QString c1Items = progress::ItemTableName(benchprogre::kContract);
    db::Query tables(&db);
    tables.SetSQL(QStringLiteral("Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite_%' And "
                                 "name <> 'PartTableList' Order By name"));
    tables.Open();
    QStringList names;
    for (tables.First(); !tables.Eof(); tables.Next())
      if (!IsPartTableName(tables.Fields(0).AsString()) &&
          (settled || !tables.Fields(0).AsString().startsWith(QLatin1String("FinishWork"))))
        names << tables.Fields(0).AsString();
    for (const QString& table : names) CopyRows(db, table, table, n, false);
    CopyRows(db, c1Items, progress::ItemTableName(Contract(n)), n, true);
  });
}

// A period's row is keyed by its bill row's key followed by the period number, so the keys of the
// progress benchmarks' bill ("u1i1", "u1i11") would meet from period 10 on: a letter ends each.
inline void KeysEndInLetter() {
  db::Connection& db = dmData().ConJS;
  for (const char* table : {"CJZDWFBFX", "CJZDWZJCSXM", "CJZDWDJCSXM", "CJZDWGLJHZ", "CJZDWGCZJHZ", "CJZDWGFSJQD",
                            "CJZDWQTXM_QT", "CJZDWQTXM_ZLJE", "CJZDWQTXM_GCZGJ", "CJZDWQTXM_JRG", "CJZDWQTXM_ZCBFWF",
                            "CJZDWQTXM_QZSP"}) {
    const QString name = QString::fromLatin1(table);
    const bool parents = ColumnsOf(db, name).names.contains(QLatin1String("GUIDB"));
    db.Execute(QStringLiteral("Update %1 Set GUIDA = GUIDA || 'k'%2")
                   .arg(name, parents ? QStringLiteral(", GUIDB = Case When IfNull(GUIDB, '') = '' Then GUIDB Else GUIDB || 'k' End")
                                      : QString()));
  }
}

// The settlement of c1 made as its window's first opening makes it: the bill copied.
inline void SettleFirstContract() {
  CreateModuleDefaultNodes(benchprogre::kContract, 9);
  dmData().ConJS.Execute(QStringLiteral("Update FinishWork_Tree Set IsShow = 1"));
  CreateGSListValue();
  {
    TfmFinishWorkMain window;
    window.show();
    window.qryTreeNavBar->Locate(QStringLiteral("GUIDA"),
                                 dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From FinishWork_Tree Where IsType = 3")));
    window.OpenNavNode(settlement::nkBill);
    window.close();
  }
  FreeGSListValue();
}

// ---- memory -------------------------------------------------------------------------------------

// The peak resident set of the process starts again from the current one (Linux: clear_refs 5).
inline void ResetPeakMemory() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  if (file.open(QIODevice::WriteOnly)) file.write("5");
}

// A figure of /proc/self/status ("VmHWM", "VmRSS") in MB.
inline double StatusMb(const QByteArray& figure) {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith(figure + ':')) return line.mid(figure.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

}  // namespace journey
