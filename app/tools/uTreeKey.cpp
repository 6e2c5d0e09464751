#include "app/tools/uTreeKey.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableName.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"

int DataIDLevel(const QString& dataID) { return static_cast<int>(dataID.size() / 8) - 1; }

QString DataIDNumber(int number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

void MakeChildDataID(const QString& parentID, int index, TTreeClass& tree) {
  tree.Init();
  const QString parent = parentID.trimmed().isEmpty() ? kRootDataID : parentID;
  tree.Parent = parent;
  tree.DataID = parent + DataIDNumber(index + 1);
  tree.Level = DataIDLevel(tree.DataID);
  tree.SonCount = 0;
  tree.SonAll = 0;
  tree.AddType = 1;
  tree.ParSonCount = index + 1;
  tree.ParSonAll = 1;
}

void MakeSiblingDataID(const QString& parentID, int number, TTreeClass& tree) {
  tree.Init();
  const QString parent = parentID.trimmed().isEmpty() ? kRootDataID : parentID;
  tree.Parent = parent;
  tree.DataID = parent + DataIDNumber(number);
  tree.Level = DataIDLevel(tree.DataID);
  tree.SonCount = 0;
  tree.SonAll = 0;
  tree.AddType = 0;
  tree.ParSonCount = number;
}

namespace {

QString TextAt(const db::DataSet& dataSet, int row, int field) {
  return field < 0 ? QString() : db::ValueToText(dataSet.RowValue(row, field));
}

// Writes field values into the row of a bookmark; fields the dataset lacks are left out.
void WriteRow(db::DataSet& dataSet, db::Bookmark bookmark, const QList<QPair<QString, QVariant>>& values) {
  if (!dataSet.GotoBookmark(bookmark)) return;
  dataSet.Edit();
  for (const auto& [name, value] : values)
    if (db::Field* field = dataSet.FindField(name)) field->SetValue(value);
  dataSet.Post();
}

}  // namespace

namespace {

db::Connection& ProjectDb() { return dmData().ConJS; }

// The highest running number in use directly below a key: the larger of what is recorded for it
// (SonCount of the parent or of the counter row) and the number of any existing key below it.
int HighestNumberBelow(const QString& table, const QString& parentKey, int recorded) {
  const QVariant highest = ProjectDb().ScalarValue(
      QStringLiteral("Select Max(Cast(substr(DataID, :start, 8) As Integer)) From %1 "
                     "Where length(DataID) = :len And substr(DataID, 1, :plen) = :parent")
          .arg(table),
      {{QStringLiteral("start"), parentKey.size() + 1},
       {QStringLiteral("len"), parentKey.size() + 8},
       {QStringLiteral("plen"), parentKey.size()},
       {QStringLiteral("parent"), parentKey}});
  return std::max(recorded, highest.isNull() ? 0 : highest.toInt());
}

// SonCount of the counter row of the top level; -1 when the table has none.
int CounterRowSonCount(const QString& table) {
  const QVariant value = ProjectDb().ScalarValue(
      QStringLiteral("Select ifNull(Max(ifNull(SonCount, 0)), -1) From %1 Where IsDel = -7").arg(table));
  return value.isNull() ? -1 : value.toInt();
}

int HighestTopLevelNumber(const QString& table) {
  return HighestNumberBelow(table, kRootDataID, std::max(0, CounterRowSonCount(table)));
}

struct KeyRow {
  bool found = false;
  QString parent;
  QString dataID;
  int sonCount = 0;
};

KeyRow ReadKeyRow(const QString& table, const QString& where, const db::Params& params) {
  db::Query query(&ProjectDb());
  query.SetSQL(QStringLiteral("Select Parent, DataID, SonCount From %1 Where %2 Limit 1").arg(table, where));
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
  KeyRow row;
  if (!query.IsEmpty()) {
    row.found = true;
    row.parent = query.FieldByName(QStringLiteral("Parent")).AsString();
    row.dataID = query.FieldByName(QStringLiteral("DataID")).AsString();
    row.sonCount = static_cast<int>(query.FieldByName(QStringLiteral("SonCount")).AsInteger());
  }
  return row;
}

}  // namespace

void MakeTreeKeyForParent(int parentSID, const QString& tableName, TTreeClass& tree) {
  tree.Init();
  const QString table = CheckedTableName(ProjectDb(), tableName);
  QString parentKey = kRootDataID;
  int number = 0;
  if (parentSID > 0) {
    const db::Params sid{{QStringLiteral("sid"), parentSID}};
    const KeyRow row = ReadKeyRow(table, QStringLiteral("SID = :sid"), sid);
    if (!row.found) {
      tree.Parent.clear();
      return;
    }
    if (!row.dataID.isEmpty()) {
      parentKey = row.dataID;
      number = HighestNumberBelow(table, parentKey, row.sonCount) + 1;
      ExecProjectSQLEx(QStringLiteral("Update %1 Set SonCount = :n Where SID = :sid").arg(table),
                       {{QStringLiteral("n"), number}, {QStringLiteral("sid"), parentSID}});
    } else {
      // A row that never got a key becomes a top-level row first.
      parentKey = kRootDataID + DataIDNumber(HighestTopLevelNumber(table) + 1);
      number = HighestNumberBelow(table, parentKey, 0) + 1;
      ExecProjectSQLEx(QStringLiteral("Update %1 Set Level = 1, SonCount = :n, DataID = :id, Parent = :root "
                                      "Where SID = :sid")
                           .arg(table),
                       {{QStringLiteral("n"), number},
                        {QStringLiteral("id"), parentKey},
                        {QStringLiteral("root"), kRootDataID},
                        {QStringLiteral("sid"), parentSID}});
    }
  } else {
    // -1, and 0 from callers without a current row: the next top-level number, from the same
    // source as every other top-level key.
    number = HighestTopLevelNumber(table) + 1;
  }
  tree.Parent = parentKey;
  tree.DataID = parentKey + DataIDNumber(number);
  tree.Level = DataIDLevel(tree.DataID);
  tree.SonCount = 0;
  tree.SonAll = 0;
  tree.AddType = 0;
  tree.ParSonCount = number + 1;
}

bool GetTreeInfo(TTreeClass& tree, const QString& tableName) {
  QString parentKey = tree.Parent;
  bool parentFound = true;
  if (tree.IsNew) {
    const QString table = CheckedTableName(ProjectDb(), tableName);
    if (!tree.Parent.trimmed().isEmpty()) {
      const KeyRow row = ReadKeyRow(table, QStringLiteral("DataID = :id"), {{QStringLiteral("id"), tree.Parent}});
      if (row.found) {
        parentKey = row.dataID;
        tree.SonCount = tree.ParSonCount = HighestNumberBelow(table, parentKey, row.sonCount);
      } else {
        WriteLog(QStringLiteral("GetTreeInfo 3"), QStringLiteral("ParentID 错误"));
        parentKey.clear();
        parentFound = false;
      }
    } else {
      int recorded = CounterRowSonCount(table);
      if (recorded < 0) {
        ExecProjectSQLEx(QStringLiteral("Insert Into %1 (Parent, DataID, SonCount, IsDel) Values ('0', :root, 0, -7)")
                             .arg(table),
                         {{QStringLiteral("root"), kRootDataID}});
        recorded = 0;
      }
      parentKey = kRootDataID;
      tree.SonCount = tree.ParSonCount = HighestNumberBelow(table, parentKey, recorded);
    }
    tree.TableName = tableName.trimmed();
    tree.IsNew = false;
  }
  tree.ParSonCount += 1;
  tree.Parent = parentKey;
  tree.DataID = parentKey + DataIDNumber(tree.ParSonCount);
  tree.Level = DataIDLevel(tree.DataID);
  tree.SonCount = 0;
  tree.SonAll = 0;
  tree.ParSonAll += 1;
  return parentFound;
}

void UpdateSonCount(const TTreeClass& tree) {
  // An empty parent key would name the rows that never got a key.
  if (tree.TableName.trimmed().isEmpty() || tree.Parent.isEmpty()) return;
  const QString table = CheckedTableName(ProjectDb(), tree.TableName);
  ExecProjectSQLEx(QStringLiteral("Update %1 Set SonCount = :n Where DataID = :id").arg(table),
                   {{QStringLiteral("n"), tree.ParSonCount}, {QStringLiteral("id"), tree.Parent}});
}

bool RecGetInfo(db::DataSet& query) {
  if (!query.Active()) return false;
  try {
    KeepView keep(query);
    keep.ToFirstRowAtEnd();
    query.CheckBrowseMode();

    struct Node {
      db::Bookmark bookmark;
      QString guidA;
      QString guidB;
      int proID;
      int sid;
      std::vector<int> children;
    };
    const int fGuidA = query.FieldIndex(QStringLiteral("GUIDA"));
    const int fGuidB = query.FieldIndex(QStringLiteral("GUIDB"));
    if (fGuidA < 0 || fGuidB < 0) throw db::DbError(QStringLiteral("GUIDA and GUIDB fields are needed"));
    const int fProID = query.FieldIndex(QStringLiteral("ProID"));
    const int fSID = query.FieldIndex(QStringLiteral("SID"));

    // The rows of the current view, in view order.
    std::vector<Node> nodes;
    nodes.reserve(static_cast<size_t>(query.RecordCount()));
    QHash<QString, int> byGuid;
    for (int row = 0; row < query.RecordCount(); ++row) {
      Node node{query.RowBookmark(row), TextAt(query, row, fGuidA), TextAt(query, row, fGuidB),
                fProID < 0 ? 0 : TextAt(query, row, fProID).toInt(),
                fSID < 0 ? 0 : TextAt(query, row, fSID).toInt(), {}};
      if (!byGuid.contains(node.guidA)) byGuid.insert(node.guidA, static_cast<int>(nodes.size()));
      nodes.push_back(std::move(node));
    }
    std::vector<int> roots;
    QSet<int> sidKeys;  // top-level numbers taken by ProID -1 rows
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
      const auto parent = byGuid.constFind(nodes[i].guidB);
      if (nodes[i].guidB.isEmpty() || parent == byGuid.constEnd() || *parent == i)
        roots.push_back(i);
      else
        nodes[static_cast<size_t>(*parent)].children.push_back(i);
      if (nodes[i].proID == -1) sidKeys.insert(nodes[i].sid);
    }

    // Pre-order, parents before children; a row is numbered once even when links run in a circle.
    std::vector<int> order;
    std::vector<bool> seen(nodes.size(), false);
    std::vector<int> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (seen[static_cast<size_t>(i)]) continue;
      seen[static_cast<size_t>(i)] = true;
      order.push_back(i);
      const auto& children = nodes[static_cast<size_t>(i)].children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }

    struct Keys {
      QString parent;
      QString dataID;
      int level = 0;
      int sonCount = 0;
      int sonAll = 0;
    };
    std::vector<Keys> keys(nodes.size());
    int counter = 0;
    for (int i : order) {
      const Node& node = nodes[static_cast<size_t>(i)];
      TTreeClass tree;
      const auto parent = byGuid.constFind(node.guidB);
      const bool hasParent = !node.guidB.isEmpty() && parent != byGuid.constEnd() && *parent != i &&
                             seen[static_cast<size_t>(*parent)] && !keys[static_cast<size_t>(*parent)].dataID.isEmpty();
      if (node.proID == -1) {
        MakeSiblingDataID(QString(), node.sid, tree);
      } else if (hasParent) {
        Keys& up = keys[static_cast<size_t>(*parent)];
        MakeChildDataID(up.dataID, up.sonCount, tree);
        up.sonCount = tree.ParSonCount;
        up.sonAll = tree.ParSonAll;
      } else {
        // Skip numbers that rows keyed by their SID hold already.
        while (sidKeys.contains(counter + 1)) ++counter;
        MakeChildDataID(QString(), counter, tree);
        ++counter;
      }
      keys[static_cast<size_t>(i)] = {tree.Parent, tree.DataID, tree.Level, 0, 0};
    }

    // Written with the filter off, so that rows leaving the filter are still found.
    query.SetFiltered(false);
    for (int i : order) {
      const Keys& k = keys[static_cast<size_t>(i)];
      WriteRow(query, nodes[static_cast<size_t>(i)].bookmark,
               {{QStringLiteral("Parent"), k.parent},
                {QStringLiteral("DataID"), k.dataID},
                {QStringLiteral("Level"), k.level},
                {QStringLiteral("SonCount"), k.sonCount},
                {QStringLiteral("SonAll"), k.sonAll}});
    }
    return true;
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("RecGetInfo"), text);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("RecGetInfo"), text), 3);
    return false;
  }
}

void MarkSubtreeDeleted(db::DataSet& dataSet, const QString& keyValue, const QString& keyField,
                        const QString& parentField) {
  if (!dataSet.Active()) return;
  KeepView keep(dataSet);
  dataSet.CheckBrowseMode();
  dataSet.SetFiltered(false);
  const int fKey = dataSet.FieldIndex(keyField);
  const int fParent = dataSet.FieldIndex(parentField);
  if (fKey < 0 || fParent < 0) throw db::DbError(QStringLiteral("Field not found: %1").arg(fKey < 0 ? keyField : parentField));

  QHash<QString, std::vector<db::Bookmark>> childrenOf;
  QHash<db::Bookmark, QString> keyOf;
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    childrenOf[TextAt(dataSet, row, fParent)].push_back(dataSet.RowBookmark(row));
    keyOf.insert(dataSet.RowBookmark(row), TextAt(dataSet, row, fKey));
  }
  // Each key is expanded once, so links that run in a circle end.
  QSet<QString> expanded{keyValue};
  std::vector<QString> pending{keyValue};
  while (!pending.empty()) {
    const QString key = pending.back();
    pending.pop_back();
    for (db::Bookmark bookmark : childrenOf.value(key)) {
      WriteRow(dataSet, bookmark, {{QStringLiteral("IsDel"), -1}});
      const QString childKey = keyOf.value(bookmark);
      if (!expanded.contains(childKey)) {
        expanded.insert(childKey);
        pending.push_back(childKey);
      }
    }
  }
}

int DescendToLevelThree(const db::DataSet& tree, int row) {
  const int fLevel = tree.FieldIndex(QStringLiteral("Level"));
  const int fDataID = tree.FieldIndex(QStringLiteral("DataID"));
  const int fParent = tree.FieldIndex(QStringLiteral("Parent"));
  if (fLevel < 0 || fDataID < 0 || fParent < 0) return row;
  QSet<QString> visited;
  while (row >= 0 && row < tree.RecordCount()) {
    const QString level = TextAt(tree, row, fLevel);
    if (level.isEmpty() || level == QLatin1String("3")) break;
    const QString id = TextAt(tree, row, fDataID);
    if (visited.contains(id)) break;
    visited.insert(id);
    int child = -1;
    for (int r = 0; r < tree.RecordCount() && child < 0; ++r)
      if (TextAt(tree, r, fParent) == id) child = r;
    if (child < 0) break;
    row = child;
  }
  return row;
}

void GetTreeNodePath(db::DataSet& query, int mode, const QString& separator, const QString& kindField,
                     bool includeTop, QString& path) {
  path.clear();
  if (!query.Active() || query.IsEmpty()) return;
  const int fKind = query.FieldIndex(kindField);
  const int fDataID = query.FieldIndex(QStringLiteral("DataID"));
  const int fParent = query.FieldIndex(QStringLiteral("Parent"));
  const int fName = query.FieldIndex(QStringLiteral("Name"));
  const int fLevel = query.FieldIndex(QStringLiteral("Level"));
  if (fKind < 0 || fDataID < 0 || fParent < 0 || fName < 0)
    throw db::DbError(QStringLiteral("GetTreeNodePath: the tree fields are missing"));
  if (query.RecNo() < 1) return;
  const int current = query.RecNo() - 1;
  const QString startKind = TextAt(query, current, fKind);
  if (startKind.isEmpty()) return;
  const QString currentID = TextAt(query, current, fDataID);

  KeepView keep(query);
  // The whole tree, whatever the filter shows.
  query.SetFiltered(false);
  QHash<QString, int> byDataID;
  for (int row = query.RecordCount() - 1; row >= 0; --row) byDataID.insert(TextAt(query, row, fDataID), row);

  int start = byDataID.value(currentID, -1);
  if (startKind == QLatin1String("1")) {
    start = -1;
    for (int row = 0; row < query.RecordCount() && start < 0; ++row)
      if (TextAt(query, row, fKind) == QLatin1String("3")) start = row;
  } else if (startKind == QLatin1String("2")) {
    start = DescendToLevelThree(query, start);
  }
  if (start < 0) return;

  QSet<QString> visited;
  std::function<QString(const QString&)> pathOf = [&](const QString& key) -> QString {
    const int row = byDataID.value(key, -1);
    if (row < 0 || visited.contains(key)) return QString();
    visited.insert(key);
    const QString kind = TextAt(query, row, fKind);
    const QString name = TextAt(query, row, fName);
    QString result = includeTop ? name : QString();
    if (!kind.isEmpty() && kind != QLatin1String("1")) {
      const QString up = pathOf(TextAt(query, row, fParent));
      result = up.isEmpty() ? name : up + separator + name;
    }
    return result;
  };

  const QString ownName = TextAt(query, start, fName);
  if (mode == 0) {
    path = pathOf(TextAt(query, start, fParent));
  } else if (mode == 1) {
    const QString up = pathOf(TextAt(query, start, fParent));
    path = up.isEmpty() ? ownName : up + separator + ownName;
  } else {
    path = ownName;
  }
}
