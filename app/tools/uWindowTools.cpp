/*
 * Helpers for module windows that place popups, restyle tool buttons, reprice a measure-fee row
 * and spread ticks through a tree held in a dataset. The tick functions all end in PropagateIsSel,
 * which lifts the filter, lets an IsSelTree walk the rows by number and puts the view back. The
 * walks move the dataset's current row as they post, so they rely on that surrounding save and
 * restore.
 */
#include "app/tools/uWindowTools.h"

#include "app/tools/uCommon.h"
#include "platform/db/DataSet.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Popups.h"
#include "platform/widgets/SkinToolButton.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMenu>
#include <QRect>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>
#include <deque>
#include <malloc.h>

namespace {

const QString kDisabledSuffix = QStringLiteral("不可用");
const QColor kDisabledCaption(170, 183, 198);
const QString kFeeFormula = QStringLiteral("定额人工费合价*费率");
const QString kRateUnit = QStringLiteral("<费率>");

// Lets one routine serve datasets with different columns: a missing field is skipped instead of
// stopping the rest of the update.
void SetIfPresent(db::DataSet& dataSet, const QString& fieldName, const QVariant& value) {
  if (db::Field* field = dataSet.FindField(fieldName)) field->SetValue(value);
}

// The walks of PropagateIsSel over the rows of an unfiltered dataset.
class IsSelTree {
 public:
  // The column positions are looked up once here because the walks read cells by row and column
  // number for every row.
  IsSelTree(db::DataSet& dataSet, const QString& keyField, const QString& parentField)
      : dataSet_(dataSet),
        key_(dataSet.FieldByName(keyField).Index()),
        parent_(dataSet.FieldByName(parentField).Index()),
        isSel_(dataSet.FieldByName(QStringLiteral("IsSel")).Index()) {}

  // Breadth-first: each key taken from the queue costs one scan of all rows for its children. With
  // B below A and C below B, TickDown("A", 1) sets B, queues it, then sets C; A itself keeps its
  // tick.
  void TickDown(const QString& key, int value) {
    // The start key counts as done from the outset, so a loop leading back to it neither changes
    // its row nor queues it again.
    QSet<QString> done{key};
    std::deque<QString> keys{key};
    while (!keys.empty()) {
      const QString parentKey = keys.front();
      keys.pop_front();
      for (int row = 0; row < dataSet_.RecordCount(); ++row) {
        if (Text(row, parent_) != parentKey) continue;
        const QString childKey = Text(row, key_);
        if (done.contains(childKey)) continue;  // a row below itself
        done.insert(childKey);
        SetIsSel(row, value);
        keys.push_back(childKey);
      }
    }
  }

  // Starts with the row of the key itself and judges it by its children alone. A row without
  // children therefore gets 0, so the key to pass is that of a parent whose children have changed.
  void RecountUp(const QString& key) {
    QSet<QString> done;
    for (QString current = key; !done.contains(current);) {
      done.insert(current);
      const int row = RowOfKey(current);
      // The normal end: the parent key of a top row matches no row.
      if (row < 0) return;
      bool anyTicked = false;
      for (int child = 0; child < dataSet_.RecordCount() && !anyTicked; ++child)
        anyTicked = Text(child, parent_) == current && VarToIntDef(dataSet_.RowValue(child, isSel_)) == 1;
      // Must be posted before moving up, because the parent's count reads this row's new value.
      SetIsSel(row, anyTicked ? 1 : 0);
      current = Text(row, parent_);
    }
  }

 private:
  QString Text(int row, int field) const { return VarToStrSafe(dataSet_.RowValue(row, field)); }
  int RowOfKey(const QString& key) const {
    for (int row = 0; row < dataSet_.RecordCount(); ++row)
      if (Text(row, key_) == key) return row;
    return -1;
  }
  // Rows are counted from 0 here but record numbers from 1, hence the + 1. This leaves the changed
  // row as the current one.
  void SetIsSel(int row, int value) {
    dataSet_.SetRecNo(row + 1);
    dataSet_.Edit();
    dataSet_.Fields(isSel_).SetValue(value);
    dataSet_.Post();
  }

  db::DataSet& dataSet_;
  int key_;
  int parent_;
  int isSel_;
};

}  // namespace

QPoint PointBesideEdit(const QRect& globalRect) {
  // Left plus width is used because QRect::right() is one less. A rectangle at left 100, top 20,
  // 80 wide and 25 high gives the point (175, 32).
  return QPoint(globalRect.left() + globalRect.width() - 5, globalRect.top() + globalRect.height() / 2);
}

void PopupMenuBesideEdit(QWidget& edit, QMenu& menu) {
  widgets::PopupAt(menu, PointBesideEdit(QRect(edit.mapToGlobal(QPoint(0, 0)), edit.size())));
}

void PopupMenuBesideEdit(const QAbstractItemView& view, const QModelIndex& index, QMenu& menu) {
  const QRect cell = view.visualRect(index);
  // visualRect is relative to the viewport, not to the view with its headers and frame, so the
  // viewport has to do the mapping.
  widgets::PopupAt(menu, PointBesideEdit(QRect(view.viewport()->mapToGlobal(cell.topLeft()), cell.size())));
}

void SetSkinToolButtonDisabled(widgets::SkinToolButton& button, bool disabled) {
  QString name = button.ImageName();
  // Cutting the suffix first makes repeated calls harmless: a name that already carries it is
  // disabled again without gaining a second one.
  if (name.endsWith(kDisabledSuffix)) name.chop(kDisabledSuffix.size());
  button.SetImageName(disabled ? name + kDisabledSuffix : name);
  button.SetFontColor(disabled ? kDisabledCaption : QColor(Qt::black));
  button.setEnabled(!disabled);
}

void GreyDisabledToolButtons(QObject& component) {
  for (widgets::SkinToolButton* button : component.findChildren<widgets::SkinToolButton*>())
    if (!button->isEnabled()) SetSkinToolButtonDisabled(*button, true);
}

void SetMeasureFeeCalcMode(db::DataSet& dataSet, int side, int mode, bool keepFormula) {
  // Any side other than 1 and 2 gets the empty prefix and so works on the row's own fields.
  const QString prefix = side == 1 ? QStringLiteral("SS") : side == 2 ? QStringLiteral("SD") : QString();
  const bool byFormula = mode == 0;
  // A row already being edited or inserted stays in that state, and the Post at the end then also
  // stores what the caller had entered in it.
  if (dataSet.State() == db::DataSetState::Browse) dataSet.Edit();
  if (!prefix.isEmpty()) SetIfPresent(dataSet, prefix + QStringLiteral("Reckon"), byFormula ? 1 : 0);
  SetIfPresent(dataSet, QStringLiteral("AQWMSGF_Reckon"), byFormula ? 1 : 0);
  // keepFormula affects only this field: mode 1 with keepFormula leaves the formula in GCL while
  // the unit is still emptied and the flags become 0.
  SetIfPresent(dataSet, prefix + QStringLiteral("GCL"), byFormula || keepFormula ? kFeeFormula : QString());
  SetIfPresent(dataSet, prefix + QStringLiteral("Unit"), byFormula ? kRateUnit : QString());
  QStringList emptied{QStringLiteral("ZHDJ"), QStringLiteral("ZHHJ")};
  if (!prefix.isEmpty()) emptied << QStringLiteral("Price") << QStringLiteral("HJ");
  // The figures get a null value, not 0. For side 2 these are SDZHDJ, SDZHHJ, SDPrice and SDHJ.
  for (const QString& field : emptied) SetIfPresent(dataSet, prefix + field, QVariant());
  dataSet.Post();
}

void PropagateIsSel(db::DataSet& dataSet, const QString& key, const QString& keyField, const QString& parentField,
                    int value, int mode) {
  if (mode != 1 && mode != 2) return;
  const QString filter = dataSet.Filter();
  const bool filtered = dataSet.Filtered();
  const db::Bookmark current = dataSet.GetBookmark();
  dataSet.DisableControls();
  // Runs on every way out, an exception included. The filter comes back before the bookmark so
  // that the row is sought among the rows finally shown, and the controls are enabled last so that
  // they don't follow the walk.
  const auto restore = qScopeGuard([&] {
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(filtered);
    if (current) dataSet.GotoBookmark(current);
    dataSet.EnableControls();
  });
  // Rows hidden by the filter belong to the tree too, and the row numbers used by the walks must
  // count them.
  dataSet.SetFiltered(false);
  IsSelTree tree(dataSet, keyField, parentField);
  if (mode == 1)
    tree.TickDown(key, value);
  else
    tree.RecountUp(key);
}

void PropagateIsSelInMemTable(db::MemTable& table, const QString& key, const QString& keyField,
                              const QString& parentField, int value, int mode) {
  PropagateIsSel(table, key, keyField, parentField, value, mode);
}

void PropagateIsSelInQuery(db::Query& query, const QString& key, const QString& keyField, const QString& parentField,
                           int value, int mode) {
  PropagateIsSel(query, key, keyField, parentField, value, mode);
}

// Chosen over the overload above by the type of the fourth argument. Mode and value are both int
// and stand in opposite order in the two overloads, so the compiler doesn't notice when they are
// swapped.
void PropagateIsSelInMemTable(db::MemTable& table, const QString& key, const QString& keyField, int mode, int value,
                              const QString& parentField) {
  PropagateIsSel(table, key, keyField, parentField, value, mode);
}

void PropagateIsSelInQuery(db::Query& query, const QString& key, const QString& keyField, int mode, int value,
                           const QString& parentField) {
  PropagateIsSel(query, key, keyField, parentField, value, mode);
}

// malloc_trim is a glibc call. processEvents can run slots and handle user input before it
// returns, so callers must be in a state that allows re-entry.
void TrimProcessMemory() {
  malloc_trim(0);
  QCoreApplication::processEvents();
}
