#pragma once
// Walking a sheet's dataset row by row: the user's place kept and the grid quiet while the walk
// runs, whatever way it ends, and the rows indexed by their tree keys once per walk, so that one
// edit finds its descendants and ancestors without a scan of the sheet per ancestor.
#include "platform/db/DataSet.h"

#include <QHash>
#include <functional>
#include <QString>
#include <QVector>
#include <stdexcept>

class TfmBaseForm;

namespace progress {

// A sheet could not be written; the window's save routine has already told the user why.
class TWriteFailed : public std::runtime_error {
 public:
  TWriteFailed() : std::runtime_error("sheet not written") {}
};
// Writes the dataset's marked rows through the window's save routine; throws TWriteFailed.
void WriteSheet(TfmBaseForm& form, db::DataSet& sheet, const QString& table);
// Runs work (a typed entry, a follow-up of a save) in which a failed write has been told by the
// save routine already: the failure goes no further, so that no caller says it again in words of
// its own. The failed write has marked the project transaction for rollback.
void RunToldOnce(const std::function<void()>& work);

// The dataset's row, filter and controls are back when the walk ends; meanwhile every row is
// visible and observers hear nothing. A walk of a closed dataset does nothing.
class TSheetWalk {
 public:
  explicit TSheetWalk(db::DataSet& sheet);
  ~TSheetWalk();
  TSheetWalk(const TSheetWalk&) = delete;
  TSheetWalk& operator=(const TSheetWalk&) = delete;

  db::DataSet& Sheet() const { return sheet_; }
  // The row that was current when the walk began (its index among all rows), -1 for none.
  int StartRow() const { return startRow_; }
  // Makes a row current in edit state.
  void Edit(int row);

 private:
  db::DataSet& sheet_;
  bool active_;
  db::Bookmark bookmark_ = 0;
  QString filter_;
  bool filtered_ = false;
  int startRow_ = -1;
};

// The current row and quiet controls kept over a walk that leaves the filter alone.
class TKeptRow {
 public:
  explicit TKeptRow(db::DataSet& sheet);
  ~TKeptRow();
  TKeptRow(const TKeptRow&) = delete;
  TKeptRow& operator=(const TKeptRow&) = delete;

 private:
  db::DataSet& sheet_;
  bool active_;
  db::Bookmark bookmark_ = 0;
};

// The rows of a sheet by DataID and by Parent, optionally split by a kind field (IsType), over the
// dataset's rows as they stand; the walk keeps them in place.
class TSheetRows;

class TSheetIndex {
 public:
  TSheetIndex(const db::DataSet& sheet, const QString& kindField = QString());
  TSheetIndex(const TSheetRows& rows, const QString& kindField = QString());
  // The row of the key (and kind), -1 when none.
  int Row(const QString& dataID, int kind = 0) const;
  const QVector<int>& Children(const QString& parent, int kind = 0) const;
  // Every row below the row, depth first.
  QVector<int> Descendants(int row) const;
  int Kind(int row) const;
  int Count() const { return dataIDs_.size(); }
  const QString& DataID(int row) const { return dataIDs_[row]; }
  const QString& Parent(int row) const { return parents_[row]; }

 private:
  QString Key(const QString& value, int kind) const;

  bool byKind_;
  QVector<QString> dataIDs_, parents_;
  QVector<int> kinds_;
  QHash<QString, int> rows_;
  QHash<QString, QVector<int>> children_;
};

// The value of a field on a row of the dataset's view, without moving the cursor.
double FloatAt(const db::DataSet& sheet, int row, int field);
qint64 IntAt(const db::DataSet& sheet, int row, int field);
QString TextAt(const db::DataSet& sheet, int row, int field);

}  // namespace progress
