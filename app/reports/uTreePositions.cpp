/*
 * Moves a project tree by replacing its filter with a key or level condition, landing on the first
 * match, and reading names from the row reached. Descend walks down by Parent and NamePath climbs
 * up by DataID. Keys and names are read before the next filter, since each filter moves the
 * focused row. The position routines leave their last filter behind, while the name routines hold
 * a TKeptView. The two routines that set system fields depend on that, because their successive
 * lookups must all start from the same node.
 */
#include "app/reports/uTreePositions.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/DataSet.h"

#include <QSet>

namespace {

QString Text(const db::DataSet& tree, const char* field) {
  // A missing field and a tree without a focused row both read as empty text, so the walks can
  // take an empty result as their end.
  const db::Field* f = tree.FindField(QString::fromLatin1(field));
  return f && tree.RecNo() >= 1 ? f->AsString() : QString();
}

void Filter(db::DataSet& tree, const QString& filter) {
  tree.SetFilter(filter);
  tree.SetFiltered(true);
  tree.First();
}

// Down through first children while stop() does not hold; a loop in the keys ends it.
template <class Stop>
void Descend(db::DataSet& tree, Stop stop) {
  // Holds the DataIDs already opened. With keys that run 1, 2, 1, the second visit to 1 ends the
  // walk on that row instead of going round forever.
  QSet<QString> seen;
  while (tree.RecNo() >= 1 && !stop()) {
    const QString id = Text(tree, "DataID");
    if (seen.contains(id)) return;
    seen.insert(id);
    Filter(tree, QStringLiteral(" Parent=") + FilterLiteral(id));
    // Without children the tree stays on the empty filter and does not return to the parent, so
    // Text then gives an empty result.
    if (tree.IsEmpty()) return;
  }
}

QString NamePath(db::DataSet& tree, const QString& dataId, const QString& filter, QSet<QString>& seen) {
  if (seen.contains(dataId)) return {};
  seen.insert(dataId);
  Filter(tree, filter + FilterLiteral(dataId));
  if (tree.IsEmpty()) return {};
  const QString level = Text(tree, "Level");
  if (level.isEmpty()) return {};
  // Read before the recursion, whose filters move the tree off this row.
  const QString name = Text(tree, "Name");
  const QString parent = Text(tree, "Parent");
  if (level == u"1" || parent.isEmpty()) return name;
  const QString up = NamePath(tree, parent, filter, seen);
  // Names are joined on the way back up: C below B below A gives A\B\C. A parent that is not
  // found, or was already visited, gives an empty path and so no leading separator.
  return up.isEmpty() ? name : up + u'\\' + name;
}

// From a project to its first unit project, from a single project down to one; a unit project
// stays. False when no unit project is reached.
bool ToUnitProject(db::DataSet& tree) {
  const QString level = Text(tree, "Level");
  if (level.isEmpty()) return false;
  if (level == u"1") Filter(tree, QStringLiteral(" Level=3"));
  else if (level == u"2") FirstLevel3BelowText(tree);
  // Also rejects a descent that ended without a row, and a start on a deeper level, which passes
  // both branches unmoved.
  return tree.RecNo() >= 1 && Text(tree, "Level") == u"3";
}

}  // namespace

void FirstLevel3Below(db::DataSet& tree) {
  Descend(tree, [&tree] { return tree.FieldByName(QStringLiteral("Level")).AsInteger() == 3; });
}

void FirstLevel3BelowText(db::DataSet& tree) {
  Descend(tree, [&tree] {
    const QString level = Text(tree, "Level");
    return level.isEmpty() || level == u"3";
  });
}

void DescendToFirstLeaf(db::DataSet& tree) {
  Descend(tree, [&tree] { return tree.FieldByName(QStringLiteral("SonCount")).AsInteger() == 0; });
}

QString NamePathByDataID(db::DataSet& tree, const QString& dataId) {
  QSet<QString> seen;
  return NamePath(tree, dataId, QStringLiteral(" DataID="), seen);
}

QString NamePathByDataIDText(db::DataSet& tree, const QString& dataId) {
  QSet<QString> seen;
  return NamePath(tree, dataId, QStringLiteral(" DataID = "), seen);
}

void PositionAtLevel(db::DataSet& tree, int kind) {
  // Pairs without a branch, such as kind 2 from level 2, leave filter and row as they are.
  const QString level = Text(tree, "Level");
  if (kind == 1) {
    Filter(tree, QStringLiteral("Level = 1"));
  } else if (kind == 2) {
    if (level == u"1") Filter(tree, QStringLiteral(" Level = 2"));
    else if (level == u"3") Filter(tree, QStringLiteral(" DataID=") + FilterLiteral(Text(tree, "Parent")));
  } else if (kind == 3) {
    if (level == u"1") Filter(tree, QStringLiteral(" Level = 3"));
    else if (level == u"2") FirstLevel3Below(tree);
  }
}

QString FirstLeafName(db::DataSet& tree) {
  TKeptView keep(tree);
  DescendToFirstLeaf(tree);
  return Text(tree, "Name");
}

QString FirstLeafNamePath(db::DataSet& tree) {
  TKeptView keep(tree);
  DescendToFirstLeaf(tree);
  const QString name = Text(tree, "Name");
  const QString parent = Text(tree, "Parent");
  const QString up = parent.isEmpty() ? QString() : NamePathByDataID(tree, parent);
  return up.isEmpty() ? name : up + u'\\' + name;
}

QString TreeNodeNamePath(db::DataSet& tree) {
  TKeptView keep(tree);
  // The project the current row belongs to: a tree may hold more than one.
  QSet<QString> seen;
  while (tree.RecNo() >= 1 && Text(tree, "Level") != u"1") {
    const QString parent = Text(tree, "Parent");
    if (parent.isEmpty() || seen.contains(parent)) break;
    seen.insert(parent);
    Filter(tree, QStringLiteral(" DataID = ") + FilterLiteral(parent));
  }
  // Needed when the climb ended on an empty or repeated parent, or on a parent key without a row.
  if (tree.RecNo() < 1 || Text(tree, "Level") != u"1") Filter(tree, QStringLiteral(" Level=1"));
  return Text(tree, "Name");
}

QString SingleProjectName(db::DataSet& tree) {
  TKeptView keep(tree);
  if (!ToUnitProject(tree)) return {};
  Filter(tree, QStringLiteral(" DataID = ") + FilterLiteral(Text(tree, "Parent")));
  return Text(tree, "Name");
}

QString UnitProjectName(db::DataSet& tree) {
  TKeptView keep(tree);
  if (!ToUnitProject(tree)) return {};
  return Text(tree, "Name");
}

QString UnitProjectPath(db::DataSet& tree, int mode) {
  TKeptView keep(tree);
  if (!ToUnitProject(tree)) return {};
  const QString name = Text(tree, "Name");
  // The path is looked up for the parent, so mode 0 can return it as it is. The unit project's own
  // name had to be read first.
  const QString path = NamePathByDataIDText(tree, Text(tree, "Parent"));
  return mode == 1 ? path + u'\\' + name : path;
}

void SetUnitNodeSysFields(db::DataSet& tree, int level) {
  // The levels build on each other: level 1 sets one field, level 2 three and level 3 all five.
  SetReportSysField(QStringLiteral("工程项目"), TreeNodeNamePath(tree));
  if (level < 2) return;
  // A single project is named by itself, also without unit projects below it.
  const bool single = level == 2 && Text(tree, "Level") == u"2";
  SetReportSysField(QStringLiteral("单项工程"), single ? Text(tree, "Name") : SingleProjectName(tree));
  SetReportSysField(QStringLiteral("单项工程全路径"), UnitProjectPath(tree, 0));
  if (level < 3) return;
  SetReportSysField(QStringLiteral("单位工程"), UnitProjectName(tree));
  SetReportSysField(QStringLiteral("单位工程全路径"), UnitProjectPath(tree, 1));
}

void SetMaterialSysFields(db::DataSet& tree) {
  SetReportSysField(QStringLiteral("材料分类"), FirstLeafName(tree));
  SetReportSysField(QStringLiteral("材料分类全路径"), FirstLeafNamePath(tree));
}
