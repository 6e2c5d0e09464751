/*
 * Matches are read out of a wizard's dataset into key and quantity pairs, then compared with the
 * period's stored rows and written by SID where they differ. The items table is written first and
 * the measures second, by one routine whose flags carry the differences between the two.
 * WriteQuantityRows leaves the transaction to its caller, while WriteImportedQuantities begins or
 * joins one, recalculates the contract after a change and rolls back otherwise.
 */
#include "app/progress/uProgreQuantityImport.h"

#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <QHash>
#include <cmath>

namespace progress {

// An inactive dataset gives an empty list, which leads to no write. The walk moves the dataset's
// own cursor and leaves it at the end.
std::vector<TImportedQuantity> ImportedQuantities(db::DataSet& matches) {
  std::vector<TImportedQuantity> rows;
  if (!matches.Active()) return rows;
  const db::Field& key = matches.FieldByName(QStringLiteral("GUIDA"));
  const db::Field& quantity = matches.FieldByName(QStringLiteral("GCL"));
  for (matches.First(); !matches.Eof(); matches.Next()) rows.push_back({key.AsString(), quantity.AsFloat()});
  return rows;
}

namespace {

// A period row as the writer sees it.
struct TTargetRow {
  qint64 SID = 0;
  double SBL = 0, SDL = 0;
};

// Writes the matches into one table; the number of rows written.
int WriteSheet(const QString& table, const QString& rowFilter, const QString& contract, int period,
               const std::vector<TImportedQuantity>& matches, bool keepFilled, TQuantityTarget target, bool measures,
               const QString& stamp, const std::function<void()>& step) {
  // The rows are read once and kept by GUIDA, so a match costs a lookup and no query. If two rows
  // share a GUIDA, the one with the higher SID replaces the other.
  QHash<QString, TTargetRow> rows;
  for (const QVariantList& row :
       TPreparedStatement(QStringLiteral("Select GUIDA, SID, SBL, SDL From %1 Where IsDel >= 0%2 And Period = :n "
                                         "And GUIDE = :c Order By SID")
                              .arg(table, rowFilter))
           .Rows({{QStringLiteral("n"), period}, {QStringLiteral("c"), contract}}))
    rows.insert(row[0].toString(), {row[1].toLongLong(), row[2].toDouble(), row[3].toDouble()});
  const bool declared = target == TQuantityTarget::Declared;
  // A measure whose approved quantity follows the declared one also drops its approved tag.
  TPreparedStatement declaredWrite(QStringLiteral("Update %1 Set SBL = ?, SDL = ?, SBBLTag = 0, SBLock = 0, UpdateA = ? "
                                                  "Where SID = ?").arg(table));
  TPreparedStatement declaredBothWrite(QStringLiteral("Update %1 Set SBL = ?, SDL = ?, SBBLTag = 0, SBLock = 0, "
                                                      "SDBLTag = 0, UpdateA = ? Where SID = ?").arg(table));
  TPreparedStatement approvedWrite(
      QStringLiteral("Update %1 Set SDL = ?, SDBLTag = 0, SDLock = 0, UpdateA = ? Where SID = ?").arg(table));
  int written = 0;
  for (const TImportedQuantity& match : matches) {
    // Counted before the lookup, so matches that are passed over also move the progress.
    if (step) step();
    const auto found = rows.find(match.GUIDA);
    if (found == rows.end()) continue;
    TTargetRow& row = *found;
    const double current = declared ? row.SBL : row.SDL;
    // With keepFilled a stored 8 stays, while a stored 0 takes the imported 12.5. Without it the 8
    // becomes 12.5, and a second import of 12.5 writes nothing.
    if (match.GCL == current || (keepFilled && current > 0)) continue;
    if (declared) {
      // A declared 12.5 over SDL 0 stores 12.5 on both sides; over SDL 10 it stores SBL 12.5 and
      // writes the 10 back.
      const bool fillsApproved = row.SDL == 0;
      const double approved = fillsApproved ? match.GCL : row.SDL;
      (fillsApproved && measures ? declaredBothWrite : declaredWrite).Run({match.GCL, approved, stamp, row.SID});
      // The kept row follows the write, so a key matched twice is compared with the new figure.
      // With keepFilled the first positive quantity then wins, otherwise the last.
      row.SBL = match.GCL;
      row.SDL = approved;
    } else {
      approvedWrite.Run({match.GCL, stamp, row.SID});
      row.SDL = match.GCL;
    }
    ++written;
  }
  return written;
}

}  // namespace

int WriteQuantityRows(const QString& contract, int period, const std::vector<TImportedQuantity>& items,
                      const std::vector<TImportedQuantity>* measures, bool keepFilled, TQuantityTarget target,
                      const QString& stamp, const std::function<void()>& step) {
  int written = WriteSheet(QuotedItemTable(contract), QStringLiteral(" And ProID = 1"), contract, period, items,
                           keepFilled, target, false, stamp, step);
  // A null list leaves the measures table unread.
  if (measures)
    written += WriteSheet(QStringLiteral("ProgreHTNCSXM"), QStringLiteral(" And IsType = 1 And ProID = 1"), contract,
                          period, *measures, keepFilled, target, true, stamp, step);
  return written;
}

int WriteImportedQuantities(const QString& contract, int period, const std::vector<TImportedQuantity>& items,
                            const std::vector<TImportedQuantity>* measures, bool keepFilled, TQuantityTarget target,
                            TCalcCond& cond, const std::function<void(int step)>& progress) {
  const int handed = int(items.size() + (measures ? measures->size() : 0));
  const auto step = [&progress] {
    if (progress) progress(1);
  };
  bool owner = false;
  BeginProjectTransaction(owner);
  int written = 0;
  try {
    written = WriteQuantityRows(contract, period, items, measures, keepFilled, target, cond.UpdateA, step);
    if (written > 0) {
      // The share is taken from the matches handed in, not from the rows written: 25 matches give
      // trunc(7.5) = 7. The condition is the caller's own object and keeps both settings after the
      // call.
      cond.SumCount = int(std::trunc(0.3 * handed));
      cond.ProMod = {proModJDZF};
      // The in-contract sheets and what follows from them.
      RecalcProgrePeriods(1, cond, 4, contract, progress);
    }
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, written > 0 ? 0 : -1);
  return written;
}

}  // namespace progress
