#include "app/tools/uFieldChanges.h"

#include "platform/db/Field.h"

#include <QSet>
#include <mutex>
#include <utility>

namespace {

bool IsSID(const db::Field& field) { return field.FieldName().compare(QStringLiteral("SID"), Qt::CaseInsensitive) == 0; }

std::mutex gReloadLock;
QSet<QString> gReloadList;

QString ReloadEntry(const db::DataSet& dataSet) { return dataSet.Name() + QStringLiteral("=0"); }

}  // namespace

void TrackFieldChanges(db::DataSet& dataSet) {
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    db::Field& field = dataSet.Fields(i);
    if (IsSID(field)) continue;
    field.OnChange = [before = std::move(field.OnChange)](db::Field& changed) {
      changed.SetChangeMark(QStringLiteral("1"));
      if (before) before(changed);
    };
  }
}

void MarkAllFieldsChanged(db::DataSet& dataSet) {
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    db::Field& field = dataSet.Fields(i);
    if (!IsSID(field)) field.SetChangeMark(QStringLiteral("1"));
  }
}

void ClearFieldChangeMarks(db::DataSet& dataSet) {
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    db::Field& field = dataSet.Fields(i);
    if (!IsSID(field)) field.SetChangeMark(QString());
  }
}

void RegisterDataSetName(const db::DataSet& dataSet) {
  std::lock_guard lock(gReloadLock);
  gReloadList.insert(ReloadEntry(dataSet));
}

bool UnregisterDataSetName(const db::DataSet& dataSet) {
  std::lock_guard lock(gReloadLock);
  return gReloadList.remove(ReloadEntry(dataSet));
}

void ClearDataSetNames() {
  std::lock_guard lock(gReloadLock);
  gReloadList.clear();
}
