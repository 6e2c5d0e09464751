#pragma once
// The rows of a settlement sheet by tree key, for the roll-ups: the row of a DataID, the children
// of a Parent, the descendants of a row. Rows are the dataset's visible rows (0-based, as RecNo - 1),
// so the index holds while the sheet's rows, filter and order stay as they were; edits of other
// fields keep it valid. Sheets that mix two kinds of rows in one tree (the measures' IsType) are
// indexed per kind.
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace settlement {

class TSheetIndex {
 public:
  // kindField: the column that separates the trees of the sheet; empty for one tree. keyField: the
  // column RowOf looks rows up by.
  explicit TSheetIndex(const db::DataSet& rows, const QString& kindField = QString(),
                       const QString& keyField = QStringLiteral("DataID"));

  // The first row with that key (DataID unless told otherwise), -1 when none.
  int RowOf(const QString& dataID, int kind = 0) const;
  // Rows whose Parent is the key, in sheet order.
  QList<int> Children(const QString& parent, int kind = 0) const;
  // Rows whose Parent begins with the key (the descendants of the row of that DataID), in sheet
  // order.
  QList<int> Descendants(const QString& dataID, int kind = 0) const;

  // True while the index still describes the dataset (same rows shown, same filter).
  bool Describes(const db::DataSet& rows) const;

 private:
  static QString Key(int kind, const QString& text) { return QString::number(kind) + QLatin1Char('|') + text; }

  QHash<QString, int> rowOf_;
  QMap<QString, QList<int>> children_;  // ordered, so that a key's descendants lie together
  int count_ = 0;
  QString filter_;
  bool filtered_ = false;
  const db::DataSet* rows_ = nullptr;
  quint64 firstBookmark_ = 0, lastBookmark_ = 0;
};

// Rows of the sheet's unit project that the sheet does not show (a show-only switch hid them): they
// stay settled, and the sums over the sheet count them as stored.
struct TUnshownRows {
  const db::DataSet* rows = nullptr;
  const TSheetIndex* index = nullptr;  // over `rows`, with the sheet's kind column
};

// Sums of the columns over the key's children written into the row of the key, then one level up,
// as many eight-character levels as the key has. The unshown rows' children count too.
void SumAncestors(db::DataSet& sheet, const TSheetIndex& index, QString key, const QStringList& columns, bool rounded,
                  int kind = 0, const TUnshownRows& unshown = {});

}  // namespace settlement
