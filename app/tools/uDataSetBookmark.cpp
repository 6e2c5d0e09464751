#include "app/tools/uDataSetBookmark.h"

#include "platform/db/Field.h"

#include <QHash>
#include <mutex>

namespace {

std::mutex gLock;
QHash<const db::DataSet*, QHash<QString, db::Bookmark>> gBookmarks;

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
  std::lock_guard lock(gLock);
  gBookmarks[&dataSet].insert(key, dataSet.GetBookmark());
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
    std::lock_guard lock(gLock);
    gBookmarks[&dataSet] = std::move(marks);
  }
  dataSet.First();
  dataSet.EnableControls();
}

bool GotoSavedBookmark(db::DataSet& dataSet, const QVariantList& values) {
  db::Bookmark bookmark = 0;
  {
    std::lock_guard lock(gLock);
    const auto marks = gBookmarks.constFind(&dataSet);
    if (marks == gBookmarks.constEnd()) return false;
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
  std::lock_guard lock(gLock);
  const auto marks = gBookmarks.constFind(&dataSet);
  return marks != gBookmarks.constEnd() && marks->contains(MakeBookmarkKey(values));
}

void ClearSavedBookmarks(const db::DataSet* dataSet) {
  std::lock_guard lock(gLock);
  gBookmarks.remove(dataSet);
}
