#include "app/reports/uTreePositions.h"

#include "app/tools/uDataSetFilter.h"
#include "platform/db/DataSet.h"

#include <QSet>

namespace {

QString Text(const db::DataSet& tree, const char* field) {
  const db::Field* f = tree.FindField(QString::fromLatin1(field));
  return f && tree.RecNo() >= 1 ? f->AsString() : QString();
}

void Filter(db::DataSet& tree, const QString& filter) {
  tree.SetFilter(filter);
  tree.SetFiltered(true);
  tree.First();
}

// Filter, switch and focus put back however the routine ends.
class Restored {
 public:
  explicit Restored(db::DataSet& tree)
      : tree_(tree), filter_(tree.Filter()), filtered_(tree.Filtered()), bookmark_(tree.GetBookmark()) {
    tree_.DisableControls();
  }
  ~Restored() {
    try {
      tree_.SetFilter(filter_);
      tree_.SetFiltered(filtered_);
      tree_.GotoBookmark(bookmark_);
    } catch (...) {
    }
    tree_.EnableControls();
  }
  Restored(const Restored&) = delete;
  Restored& operator=(const Restored&) = delete;

 private:
  db::DataSet& tree_;
  QString filter_;
  bool filtered_;
  db::Bookmark bookmark_;
};

// Down through first children while stop() does not hold; a loop in the keys ends it.
template <class Stop>
void Descend(db::DataSet& tree, Stop stop) {
  QSet<QString> seen;
  while (tree.RecNo() >= 1 && !stop()) {
    const QString id = Text(tree, "DataID");
    if (seen.contains(id)) return;
    seen.insert(id);
    Filter(tree, QStringLiteral(" Parent=") + FilterLiteral(id));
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
  const QString name = Text(tree, "Name");
  const QString parent = Text(tree, "Parent");
  if (level == u"1" || parent.isEmpty()) return name;
  const QString up = NamePath(tree, parent, filter, seen);
  return up.isEmpty() ? name : up + u'\\' + name;
}

// From a project to its first unit project, from a single project down to one; a unit project
// stays. False when no unit project is reached.
bool ToUnitProject(db::DataSet& tree) {
  const QString level = Text(tree, "Level");
  if (level.isEmpty()) return false;
  if (level == u"1") Filter(tree, QStringLiteral(" Level=3"));
  else if (level == u"2") FirstLevel3BelowText(tree);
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
  Restored keep(tree);
  DescendToFirstLeaf(tree);
  return Text(tree, "Name");
}

QString FirstLeafNamePath(db::DataSet& tree) {
  Restored keep(tree);
  DescendToFirstLeaf(tree);
  const QString name = Text(tree, "Name");
  const QString parent = Text(tree, "Parent");
  const QString up = parent.isEmpty() ? QString() : NamePathByDataID(tree, parent);
  return up.isEmpty() ? name : up + u'\\' + name;
}

QString TreeNodeNamePath(db::DataSet& tree) {
  Restored keep(tree);
  Filter(tree, QStringLiteral(" Level=1"));
  return Text(tree, "Name");
}

QString SingleProjectName(db::DataSet& tree) {
  Restored keep(tree);
  if (!ToUnitProject(tree)) return {};
  Filter(tree, QStringLiteral(" DataID = ") + FilterLiteral(Text(tree, "Parent")));
  return Text(tree, "Name");
}

QString UnitProjectName(db::DataSet& tree) {
  Restored keep(tree);
  if (!ToUnitProject(tree)) return {};
  return Text(tree, "Name");
}

QString UnitProjectPath(db::DataSet& tree, int mode) {
  Restored keep(tree);
  if (!ToUnitProject(tree)) return {};
  const QString name = Text(tree, "Name");
  const QString path = NamePathByDataIDText(tree, Text(tree, "Parent"));
  return mode == 1 ? path + u'\\' + name : path;
}
