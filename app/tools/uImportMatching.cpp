#include "app/tools/uImportMatching.h"

#include "app/tools/uTextTools.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace {

struct ScoreRecord {
  QString name;
  int column = -1;
  double score = 0;
};

struct RowScores {
  std::vector<ScoreRecord> records;
  int matched = 0;
  double total = 0;
};

RowScores ScoreRow(const db::DataSet& sheet, const QStringList& targetNames) {
  RowScores row;
  row.records.reserve(static_cast<size_t>(targetNames.size()));
  for (const QString& name : targetNames) row.records.push_back({name.left(200), -1, 0});
  for (int c = 0; c < sheet.FieldCount(); ++c) {
    const QString cell = sheet.Fields(c).AsString();
    for (ScoreRecord& record : row.records) {
      const double score = CharSetSimilarity(record.name, cell, true);
      if (score > record.score) {
        record.score = score;
        record.column = c + 1;
      }
    }
  }
  for (const ScoreRecord& record : row.records) {
    if (record.score > 0) ++row.matched;
    row.total += record.score;
  }
  return row;
}

// Walks up the Parent chain of a tree through a Key index, adding n to every ancestor found. A
// chain that loops stops when it comes back to a row it has passed.
void AddToAncestors(db::DataSet& tree, const QHash<QString, int>& rowOfKey, int startRow, const QString& countField,
                    int n) {
  const int parentField = tree.FieldIndex(QStringLiteral("Parent"));
  db::Field& count = tree.FieldByName(countField);
  QSet<int> passed{startRow};
  QString parent = tree.RowValue(startRow, parentField).toString();
  for (auto it = rowOfKey.find(parent); it != rowOfKey.end(); it = rowOfKey.find(parent)) {
    const int row = it.value();
    if (passed.contains(row)) break;
    passed.insert(row);
    tree.SetRecNo(row + 1);
    tree.Edit();
    count.SetAsInteger(count.AsInteger() + n);
    tree.Post();
    parent = tree.RowValue(row, parentField).toString();
  }
}

QHash<QString, int> IndexKeys(const db::DataSet& tree) {
  QHash<QString, int> rowOfKey;
  const int keyField = tree.FieldIndex(QStringLiteral("Key"));
  for (int r = 0; r < tree.RecordCount(); ++r) {
    const QString key = tree.RowValue(r, keyField).toString();
    if (!rowOfKey.contains(key)) rowOfKey.insert(key, r);
  }
  return rowOfKey;
}

// The common walk of both roll-ups; returns (rows that got a count, sum of those counts).
std::pair<int, int> RollCountsUp(db::DataSet& tree, db::DataSet& source, const QString& countField, int proID) {
  db::ControlsDisabled treeStopped(tree);
  db::ControlsDisabled sourceStopped(source);
  const db::Bookmark treeMark = tree.GetBookmark();
  const db::Bookmark sourceMark = source.GetBookmark();

  QHash<QString, int> perKey;
  const int sourceKey = source.FieldIndex(QStringLiteral("Foreignkey"));
  const int sourceProID = source.FieldIndex(QStringLiteral("ProID"));
  for (int r = 0; r < source.RecordCount(); ++r)
    if (source.RowValue(r, sourceProID).toInt() == proID) ++perKey[source.RowValue(r, sourceKey).toString()];

  db::Field& count = tree.FieldByName(countField);
  for (tree.First(); !tree.Eof(); tree.Next()) {
    tree.Edit();
    count.SetAsInteger(0);
    tree.Post();
  }

  const QHash<QString, int> rowOfKey = IndexKeys(tree);
  const int treeKey = tree.FieldIndex(QStringLiteral("Foreignkey"));
  int rows = 0;
  int sum = 0;
  for (int r = 0; r < tree.RecordCount(); ++r) {
    const int n = perKey.value(tree.RowValue(r, treeKey).toString(), 0);
    if (n == 0) continue;
    tree.SetRecNo(r + 1);
    tree.Edit();
    // Added, not set: a child listed before this row has already given it its share.
    count.SetAsInteger(count.AsInteger() + n);
    tree.Post();
    ++rows;
    sum += n;
    AddToAncestors(tree, rowOfKey, r, countField, n);
  }
  if (tree.BookmarkValid(treeMark)) tree.GotoBookmark(treeMark);
  if (source.BookmarkValid(sourceMark)) source.GotoBookmark(sourceMark);
  return {rows, sum};
}

}  // namespace

QStringList GuessColumnMatches(db::DataSet& sheet, const QStringList& targetNames, int rowsToScan) {
  std::vector<RowScores> rows;
  sheet.First();
  for (int r = 0; r < rowsToScan && !sheet.Eof(); ++r, sheet.Next()) rows.push_back(ScoreRow(sheet, targetNames));

  const RowScores* chosen = nullptr;
  for (const RowScores& row : rows) {
    if (row.matched == 0) continue;
    if (!chosen || row.matched > chosen->matched || (row.matched == chosen->matched && row.total > chosen->total))
      chosen = &row;
  }
  QStringList result;
  if (!chosen) return result;
  for (const ScoreRecord& record : chosen->records) result << record.name + "=" + QString::number(record.column);
  return result;
}

int CountMatchedRowsToTree(db::DataSet& tree, db::DataSet& source, const QString& countField) {
  return RollCountsUp(tree, source, countField, 2).first;
}

int CountBillRowsToTree(db::DataSet& tree, db::DataSet& source, const QString& countField) {
  return RollCountsUp(tree, source, countField, 1).second;
}

void AddCountToTreePath(db::DataSet& tree, const QString& countField, int delta) {
  if (delta == 0 || tree.IsEmpty()) return;
  db::ControlsDisabled stopped(tree);
  const db::Bookmark mark = tree.GetBookmark();
  const int row = tree.RecNo() - 1;
  db::Field& count = tree.FieldByName(countField);
  tree.Edit();
  count.SetAsInteger(count.AsInteger() + delta);
  tree.Post();
  AddToAncestors(tree, IndexKeys(tree), row, countField, delta);
  tree.GotoBookmark(mark);
}
