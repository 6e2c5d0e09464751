#pragma once
// The expanded state of the sheets' tree rows, kept in their IsExpanded column: expanding or
// collapsing a node queues the new state of its row, and the queue is written when the sheet is
// saved or loaded again. Each row's latest state is all that is written.
#include <QSet>
#include <QString>
#include <vector>

namespace progress {

// Items and Measures find a row not stored yet by its bill row; the others only by SID.
enum class TExpansionSheet { Items, Measures, OtherItems, Labour, Materials };

// A queued state: the row by its SID, or (items and measures, a row not stored yet) by the bill
// row it copies (GUIDC) under its unit-work node (GUIDB).
struct TExpansionEntry {
  QString sid;
  QString guidc;
  QString guidb;
  int expanded = 0;
  bool ByBillRow() const { return sid.isEmpty() || sid == QLatin1String("-1") || sid == QLatin1String("0"); }
};

class TExpansionQueue {
 public:
  explicit TExpansionQueue(TExpansionSheet sheet) : sheet_(sheet) {}

  // Queues the state unless the window made the change itself (neither by the user nor by a level
  // command); a pending state of the same row is replaced.
  void Record(bool byUser, bool levelCommand, const QString& sid, int expanded, const QString& guidc = QString(),
              const QString& guidb = QString());
  // Writes the queue into the table inside the project transaction and empties it; on failure
  // the queue stays for the next save and false is the answer (no message).
  bool Save(const QString& table);
  const std::vector<TExpansionEntry>& Entries() const { return entries_; }
  // What the last successful Save wrote: a sheet read before it still shows the states before.
  const std::vector<TExpansionEntry>& LastWritten() const { return lastWritten_; }
  // The state the last Save wrote for a row (by SID, or by bill row and node), -1 when none.
  int WrittenState(const QString& sid, const QString& guidc, const QString& guidb) const;
  bool IsEmpty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    queued_.clear();
  }
  TExpansionSheet Sheet() const { return sheet_; }

 private:
  bool SameRow(const TExpansionEntry& a, const TExpansionEntry& b) const;
  // The row an entry replaces, as SameRow tells rows apart.
  QString RowKey(const TExpansionEntry& e) const;
  TExpansionSheet sheet_;
  std::vector<TExpansionEntry> entries_;
  // The row keys of entries_: a level command queues thousands of rows, each new one only
  // searched for when its row is queued already.
  QSet<QString> queued_;
  std::vector<TExpansionEntry> lastWritten_;
};

}  // namespace progress
