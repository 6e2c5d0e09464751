#include "app/tools/uDataSetBookmark.h"

#include "platform/db/DataSetObserver.h"
#include "platform/db/Field.h"

#include <QHash>
#include <mutex>

namespace {

// Datasets are freed without FreeDataSet too (a window's queries go with the window): the entries
// of one go when it is destroyed, so a dataset later built at its address starts with none.
class ForgetOnDestroy : public db::DataSetObserver {
 public:
  void DataSetDestroyed(db::DataSet& dataSet) override;
};

// Never freed: a dataset of static lifetime may be destroyed after everything else.
struct Store {
  std::mutex lock;
  QHash<const db::DataSet*, QHash<QString, db::Bookmark>> marks;
  ForgetOnDestroy forget;
};
Store& TheStore() {
  static Store* const store = new Store;
  return *store;
}

void ForgetOnDestroy::DataSetDestroyed(db::DataSet& dataSet) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  store.marks.remove(&dataSet);
}

// Callers hold the store's lock.
QHash<QString, db::Bookmark>& MarksOf(Store& store, db::DataSet& dataSet) {
  dataSet.AddObserver(&store.forget);  // once per dataset; adding again changes nothing
  return store.marks[&dataSet];
}

QString RowKey(const db::DataSet& dataSet, int row, const QList<int>& columns) {
  QString key;
  for (const int column : columns) key += db::ValueToText(dataSet.RowValue(row, column)) + u';';
  return key;
}

QList<int> Columns(const db::DataSet& dataSet, const QStringList& fieldNames) {
  QList<int> columns;
  for (const QString& name : fieldNames) columns << dataSet.FieldByName(name).Index();
  return columns;
}

}  // namespace

QString MakeBookmarkKey(const QVariantList& values) {
  QString key;
  for (const QVariant& value : values) key += db::ValueToText(value) + u';';
  return key;
}

void SaveCurrentBookmark(db::DataSet& dataSet, const QString& fieldName) {
  SaveCurrentBookmarkByFields(dataSet, {fieldName});
}

void SaveCurrentBookmarkByFields(db::DataSet& dataSet, const QStringList& fieldNames) {
  const QList<int> columns = Columns(dataSet, fieldNames);
  if (dataSet.IsEmpty()) return;
  dataSet.CheckBrowseMode();
  const QString key = RowKey(dataSet, dataSet.RecNo() - 1, columns);
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  MarksOf(store, dataSet).insert(key, dataSet.GetBookmark());
}

void SaveBookmarksByField(db::DataSet& dataSet, const QString& fieldName) { SaveBookmarks(dataSet, {fieldName}); }

void SaveBookmarks(db::DataSet& dataSet, const QStringList& fieldNames) {
  const QList<int> columns = Columns(dataSet, fieldNames);
  dataSet.DisableControls();
  dataSet.CheckBrowseMode();
  QHash<QString, db::Bookmark> marks;
  marks.reserve(dataSet.RecordCount());
  for (int row = 0; row < dataSet.RecordCount(); ++row) marks.insert(RowKey(dataSet, row, columns), dataSet.RowBookmark(row));
  {
    Store& store = TheStore();
    std::lock_guard lock(store.lock);
    MarksOf(store, dataSet) = std::move(marks);
  }
  dataSet.First();
  dataSet.EnableControls();
}

bool GotoSavedBookmark(db::DataSet& dataSet, const QVariantList& values) {
  db::Bookmark bookmark = 0;
  {
    Store& store = TheStore();
    std::lock_guard lock(store.lock);
    const auto marks = store.marks.constFind(&dataSet);
    if (marks == store.marks.constEnd()) return false;
    const auto found = marks->constFind(MakeBookmarkKey(values));
    if (found == marks->constEnd()) return false;
    bookmark = *found;
  }
  return dataSet.Active() && dataSet.BookmarkValid(bookmark) && dataSet.GotoBookmark(bookmark);
}

bool GotoSavedBookmarkByValue(db::DataSet& dataSet, const QVariant& value) {
  return GotoSavedBookmark(dataSet, QVariantList{value});
}

bool HasSavedBookmark(const db::DataSet& dataSet, const QVariantList& values) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  const auto marks = store.marks.constFind(&dataSet);
  return marks != store.marks.constEnd() && marks->contains(MakeBookmarkKey(values));
}

void ClearSavedBookmarks(const db::DataSet* dataSet) {
  Store& store = TheStore();
  std::lock_guard lock(store.lock);
  store.marks.remove(dataSet);
}
