/*
 * Works out how far a row of a tree-shaped data set is indented. GetTreeBaseLevel is called first
 * and its result goes into MakeLevelIndent for each row; both must take the same branch, Level or
 * DataID, for the numbers to fit together. Errors from the data set count as level or depth 0.
 */
#include "app/import/uTreeLevels.h"

#include "platform/db/DataSet.h"

namespace {

bool HasFields(const db::DataSet& dataSet, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (dataSet.FindField(QString::fromLatin1(name)) == nullptr) return false;
  return true;
}

// Eight characters of DataID make one level: 24 characters give 3.
int DataIDLevels(const db::DataSet& dataSet) {
  return int(dataSet.FieldByName(QStringLiteral("DataID")).AsString().size() / 8);
}

// Puts the filter back however the search ended.
class FilterKeeper {
 public:
  // Made before the first filter change, so it remembers the caller's filter.
  explicit FilterKeeper(db::DataSet& dataSet) : dataSet_(dataSet), filter_(dataSet.Filter()) {}
  ~FilterKeeper() {
    try {
      // Filtering a large dataset again costs: only a filter the search changed is put back.
      if (dataSet_.Filter() != filter_ || dataSet_.Filtered() != !filter_.isEmpty()) {
        dataSet_.SetFilter(filter_);
        dataSet_.SetFiltered(!filter_.isEmpty());
      }
      dataSet_.First();
    } catch (...) {
    }
  }

 private:
  db::DataSet& dataSet_;
  const QString filter_;
};

}  // namespace

int GetTreeBaseLevel(db::DataSet& dataSet) {
  FilterKeeper keeper(dataSet);
  try {
    if (HasFields(dataSet, {"Level", "CJZLeve"})) {
      dataSet.SetFilter(QStringLiteral("CJZLeve=1"));
      dataSet.SetFiltered(true);
      if (!dataSet.Eof()) return 0;
      dataSet.SetFilter(QStringLiteral("CJZLeve=2"));
      if (dataSet.Eof()) return 0;
      return int(dataSet.FieldByName(QStringLiteral("Level")).AsInteger());
    }
    // Two less than the row's own level, which MakeLevelIndent takes off again: 24 characters give
    // base 1, and the same row then has depth 3 - 1 - 2 = 0.
    if (HasFields(dataSet, {"DataID", "Parent"})) return DataIDLevels(dataSet) == 0 ? 0 : DataIDLevels(dataSet) - 2;
  } catch (...) {
    return 0;
  }
  return 0;
}

QString MakeLevelIndent(db::DataSet& dataSet, int baseLevel) {
  int depth = 0;
  try {
    if (HasFields(dataSet, {"Level", "CJZLeve"}))
      depth = int(dataSet.FieldByName(QStringLiteral("Level")).AsInteger()) - baseLevel;
    else if (HasFields(dataSet, {"DataID"}))
      depth = DataIDLevels(dataSet) - baseLevel - 2;
  } catch (...) {
    depth = 0;
  }
  // Rows above the base would give a negative depth and get no indent.
  return QString(qMax(depth, 0) * 2, QLatin1Char(' '));
}
