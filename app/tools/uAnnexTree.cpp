#include "app/tools/uAnnexTree.h"

#include <QSet>
#include <functional>

#include "app/tools/uDataSetView.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

namespace {

QString TextAt(const db::DataSet& dataSet, int row, int field) {
  return field < 0 || row < 0 ? QString() : db::ValueToText(dataSet.RowValue(row, field));
}

// The first of the named fields the dataset has, -1 when none.
int FirstField(const db::DataSet& dataSet, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (const db::Field* field = dataSet.FindField(QLatin1String(name))) return field->Index();
  return -1;
}

// Names from the row of `key` up its parent links while `counts` accepts a row's level; the
// rows are looked up among all rows of the dataset, whose view is put back afterwards.
QStringList NamesUpward(db::DataSet& dataSet, const QString& keyField, QVariant key, const QString& parentField,
                        int levelField, const std::function<bool(const QString& level)>& counts) {
  KeepView keep(dataSet);
  dataSet.SetFiltered(false);
  const int name = dataSet.FieldByName(QStringLiteral("Name")).Index();
  const int parent = dataSet.FieldByName(parentField).Index();
  QStringList names;
  QSet<int> seen;
  for (;;) {
    if (db::ValueToText(key).isEmpty()) break;  // a top row's blank parent names no row
    const int row = dataSet.FindRow(keyField, key);
    if (row < 0 || seen.contains(row) || !counts(TextAt(dataSet, row, levelField))) break;
    seen.insert(row);
    names.prepend(TextAt(dataSet, row, name));
    key = dataSet.RowValue(row, parent);
  }
  return names;
}

}  // namespace

QString BuildNodePath(db::DataSet& dataSet, qint64 autoID) {
  if (!dataSet.Active()) return QString();
  const int level = FirstField(dataSet, {"Leve", "CJZLeve", "CJZLevel"});
  return NamesUpward(dataSet, QStringLiteral("AutoID"), autoID, QStringLiteral("PID"), level,
                     [](const QString& text) { return rtl::StrToIntDef(text.trimmed(), 0) > 1; })
      .join(QString());
}

QString BuildTreePathByGUID(db::DataSet& dataSet, const QString& guid) {
  if (!dataSet.Active()) return QString();
  const int level = FirstField(dataSet, {"Leve", "CJZLevel"});
  return NamesUpward(dataSet, QStringLiteral("GUIDA"), guid, QStringLiteral("GUIDB"), level,
                     [](const QString& text) { return text != QLatin1String("1") && !text.isEmpty(); })
      .join(QLatin1Char('\\'));
}

QString GetNodeFolder(db::DataSet& dataSet, const QString& guid) {
  if (!dataSet.Active()) return QString();
  const int row = dataSet.FindRow(QStringLiteral("GUIDA"), guid);
  if (row < 0) return QString();
  if (const db::Field* path = dataSet.FindField(QStringLiteral("JDPath"))) return TextAt(dataSet, row, path->Index());
  const QString name = TextAt(dataSet, row, dataSet.FieldByName(QStringLiteral("Name")).Index());
  const QString parent = TextAt(dataSet, row, dataSet.FieldByName(QStringLiteral("GUIDB")).Index());
  const QString parentPath = BuildTreePathByGUID(dataSet, parent);
  return parentPath.isEmpty() ? name : parentPath + QLatin1Char('\\') + name;
}

QStringList SelectedNodeNames(const widgets::TreeList* tree) {
  QStringList names;
  if (!tree) return names;
  const int column = tree->TreeColumnId();
  for (widgets::TreeNode node = tree->FocusedNode(); node; node = node.Parent()) names.prepend(node.Text(column));
  return names;
}

QString SelectedNodeText(const widgets::TreeList* tree) { return SelectedNodeNames(tree).join(QLatin1Char('\\')); }
