#pragma once
// Writing the marked rows of a module window's datasets back to the project database. The pass over
// a dataset builds one statement per row from its mark (IsDrf) and the field attributes, with every
// value bound as a parameter. The in-memory marks are cleared as soon as the statements ran, so a
// second save in the same open transaction writes only what changed since; a rollback marks every
// edit again, so nothing is lost.
//
// Field attributes: required: Tag > 0; not stored: Origin "1"; key made on save: Origin "0" on
// GUIDA; changed: change mark "1".
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;

// How the save routines treat a field (kept on the field: Tag, Origin).
struct TFieldAttr {
  bool required = false;   // a blank text or an integer 0 or less keeps the row from being written
  bool notStored = false;  // shown, never written
  bool keyOnSave = false;  // GUIDA only: a blank key is made when the row is saved
};
// Puts the attributes on the fields of an open dataset (fields are new after every open).
void ApplyFieldAttrs(db::DataSet& dataSet, const QHash<QString, TFieldAttr>& attrs);

struct TSqlStatement {
  QString sql;
  db::Params params;
  // An update of one row: changing none means the row is gone and the edit would be lost.
  bool changesRow = false;
  bool IsEmpty() const { return sql.isEmpty(); }
};

// Runs a statement and gives the number of rows it changed.
using TStatementRunner = std::function<int(const TSqlStatement&)>;

// The saving routine whose rules a row pass follows.
// ZCSaveDataEx is the data-sheet frames' writer: it writes the changed fields only, neither the
// positions nor a change stamp, and leaves IsDrf to the program.
enum class TRowSaveRoutine { SaveDataList, ZCSaveData, ZCArrSaveData, ZCArrSaveDataProgress, ZCSaveDataEx };

struct TRowPassOptions {
  TRowSaveRoutine routine = TRowSaveRoutine::SaveDataList;
  // SaveDataList: the first row whose check field is blank (or 0 or less) ends the pass.
  QString checkField;
  // ZCArrSaveData: rows with a blank Name or FYName are skipped.
  bool nameCheck = false;
  // ZCArrSaveData: inserts take every stored field, changed or not.
  bool insertAllStored = false;
  // ZCSaveDataEx: a row to be inserted or updated is left out (keeping its mark) when one of these
  // fields is a blank text or an integer 0 or less.
  QStringList requiredFields;
  // Called after each row that was not skipped (a statement or none).
  std::function<void()> rowDone;
  // Called after each statement run.
  std::function<void()> statementDone;
  // Gives a new row key; NewGUIDString by default.
  std::function<QString()> newKey;
};

// What Apply cleared (row marks, change marks, Tag), to mark again when the statements that wrote
// the rows are rolled back.
class TClearedMarks {
 public:
  bool Empty() const { return sets_.empty(); }
  // Every row, change mark and Tag that Apply cleared is marked again, together with whatever was
  // edited since: a row inserted by the statements is to be inserted again. Datasets that were
  // closed or reopened since are left alone.
  void Restore();

 private:
  friend class TSaveMarks;
  struct Entry {
    db::DataSet* dataSet = nullptr;
    std::vector<std::pair<db::Bookmark, int>> rows;  // IsDrf before
    QStringList changed;
    int tag = 0;
  };
  std::vector<Entry> sets_;
};

// What passes leave to be done once their statements ran: written rows get IsDrf 0, datasets Tag 0
// and no change marks. The progress writer leaves IsDrf and change marks alone and takes its rows'
// cached statuses as written instead, so a second call writes nothing new; a dataset with rows left
// out that still have something to write keeps its Tag, marks and statuses for the next save.
class TSaveMarks {
 public:
  void AddRow(db::DataSet* dataSet, db::Bookmark row);
  // After a pass: change marks cleared, Tag reset and cached updates taken as written, each when
  // asked.
  void AddDataSet(db::DataSet* dataSet, bool clearMarks, bool resetTag, bool commitUpdates = false);
  bool Empty() const { return sets_.empty(); }
  // A row whose statement a pass ran.
  void AddWrittenRow(db::DataSet* dataSet, db::Bookmark row);
  // Whether a pass ran a statement for the row: once the statements commit, the table holds the
  // row as the dataset held it then.
  bool WroteRow(const db::DataSet* dataSet, db::Bookmark row) const;
  void Merge(TSaveMarks&& other);
  // The dataset's position, filter and controls are left as they were.
  void Apply();
  // Applies the marks of every dataset but those whose cached statuses are to be taken as written
  // (the cleared statuses could not be put back), which stay; gives what was cleared.
  TClearedMarks ApplyRestorable();
  void Clear() { sets_.clear(); }

 private:
  struct Entry {
    db::DataSet* dataSet = nullptr;
    std::vector<db::Bookmark> rows;
    std::vector<db::Bookmark> written;
    bool clearMarks = false;
    bool resetTag = false;
    bool commitUpdates = false;
  };
  Entry& EntryOf(db::DataSet* dataSet);
  static void ApplyEntry(Entry& e, TClearedMarks::Entry* cleared);
  std::vector<Entry> sets_;
};

// The marks of statements that just ran in the project transaction are applied at once (`paused`
// runs the work with the owner's marking handlers held back). Should the
// transaction roll back, what they cleared is marked again, on the owner's thread, unless the owner
// is gone by then: every edit is written by the next save. The progress writer's cached statuses
// are taken as written only once the transaction commits.
void ApplyMarksUntilRollback(TSaveMarks&& marks, QObject* owner,
                             std::function<void(const std::function<void()>& work)> paused);

// Tag > 0, open, and its record count readable.
bool IsDirtyDataSet(const db::DataSet& dataSet);
// The value a field contributes to a statement: texts (null as ""), integers and floats (null as
// 0); an invalid QVariant for fields of other types, which are left out.
QVariant FieldSQLValue(const db::Field& field);
// The table the rows go to: the given name, else the table the dataset declares for its updates,
// else the one table its stored fields come from, as the database reports it. Empty when none.
QString SaveTableName(const db::DataSet& dataSet, const QString& table);

// One pass of a writer over a dataset (all rows, the filter switched off). Database errors
// propagate, and so does an update that finds no row (db::DbError); the filter, the position and the
// controls are restored in every case. Rows written are recorded in marks, not cleared.
void RunRowPass(db::DataSet& dataSet, const QString& table, const TRowPassOptions& options,
                const TStatementRunner& run, TSaveMarks& marks);
