/*
 * Expansion changes flow through a pending list into one transaction. Record appends an entry
 * after dropping an older one for the same row, Save runs one update per entry, and WrittenState
 * looks the result up for a sheet that was read earlier. The pending entries and their key set
 * change together, so a row counts as queued exactly while an entry for it is waiting.
 */
#include "app/progress/uProgreExpansion.h"

#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uErrorText.h"

#include <algorithm>

namespace progress {

bool TExpansionQueue::SameRow(const TExpansionEntry& a, const TExpansionEntry& b) const {
  const bool byBill = sheet_ == TExpansionSheet::Items || sheet_ == TExpansionSheet::Measures;
  if (byBill && a.ByBillRow() && b.ByBillRow()) return a.guidc == b.guidc && a.guidb == b.guidb;
  return !a.ByBillRow() && a.sid == b.sid;
}

QString TExpansionQueue::RowKey(const TExpansionEntry& e) const {
  const bool byBill = sheet_ == TExpansionSheet::Items || sheet_ == TExpansionSheet::Measures;
  // A row of a bill sheet not stored yet is its bill row; every other row its SID. An entry by
  // bill row on another sheet never replaces one (its SID is no row's).
  if (e.ByBillRow()) return byBill ? QStringLiteral("b\x1f%1\x1f%2").arg(e.guidc, e.guidb) : QStringLiteral("n\x1f") + e.sid;
  return QStringLiteral("s\x1f") + e.sid;
}

void TExpansionQueue::Record(bool byUser, bool levelCommand, const QString& sid, int expanded, const QString& guidc,
                             const QString& guidb) {
  if (!byUser && !levelCommand) return;
  TExpansionEntry entry{sid.trimmed(), guidc, guidb, expanded ? 1 : 0};
  const QString key = RowKey(entry);
  // The replaced entry is erased and the new one goes to the end, so entries_ stays in the order
  // of the latest changes.
  if (queued_.contains(key)) std::erase_if(entries_, [&](const TExpansionEntry& e) { return SameRow(e, entry); });
  queued_.insert(key);
  entries_.push_back(entry);
}

int TExpansionQueue::WrittenState(const QString& sid, const QString& guidc, const QString& guidb) const {
  const bool byBill = sheet_ == TExpansionSheet::Items || sheet_ == TExpansionSheet::Measures;
  // Searched from the end: if one entry by bill row and another by SID both fit the row, the later
  // one decides.
  for (auto it = lastWritten_.rbegin(); it != lastWritten_.rend(); ++it) {
    const bool same = it->ByBillRow() ? byBill && it->guidc == guidc && it->guidb == guidb : it->sid == sid;
    if (same) return it->expanded;
  }
  return -1;
}

bool TExpansionQueue::Save(const QString& table) {
  // Cleared before anything else, so after an empty or failed save WrittenState answers -1 for
  // every row.
  lastWritten_.clear();
  if (entries_.empty()) return true;
  try {
    InProjectTransaction([&] {
      const bool byBill = sheet_ == TExpansionSheet::Items || sheet_ == TExpansionSheet::Measures;
      const QString quoted = db::QuoteIdentifier(table);
      TPreparedStatement bySid(QStringLiteral("Update %1 Set IsExpanded = ? Where SID = ?").arg(quoted));
      TPreparedStatement byBillRow(
          QStringLiteral("Update %1 Set IsExpanded = ? Where GUIDC = ? And GUIDB = ?").arg(quoted));
      for (const TExpansionEntry& e : entries_) {
        if (byBill && e.ByBillRow())
          byBillRow.Run({e.expanded, e.guidc, e.guidb});
        else
          bySid.Run({e.expanded, e.sid.toLongLong()});
      }
    });
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("SaveExpansion"), ErrorText(e));
    return false;
  }
  // Reached only when the transaction has ended without an exception; until then entries_ and
  // queued_ are untouched and still match.
  lastWritten_ = std::move(entries_);
  entries_.clear();
  queued_.clear();
  return true;
}

}  // namespace progress
