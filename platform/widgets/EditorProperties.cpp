/*
 * Converts between the values a cell stores and check box states, and gives the state that follows
 * a click.
 */
#include "platform/widgets/EditorProperties.h"

namespace widgets {
namespace {

// Numbers are compared before text, so 1, 1.0 and "1" are the same value; an invalid value equals
// only another invalid one.
bool Same(const QVariant& a, const QVariant& b) {
  if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
  bool okA = false, okB = false;
  const double da = a.toDouble(&okA), db = b.toDouble(&okB);
  if (okA && okB) return da == db;
  return a.toString() == b.toString();
}

}  // namespace

Qt::CheckState CheckStateOf(const QVariant& value, const EditorProperties& p) {
  // A real boolean bypasses the configured values, so true is checked even when checkedValue is
  // "Y".
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? Qt::Checked : Qt::Unchecked;
  if (Same(value, p.checkedValue)) return Qt::Checked;
  if (Same(value, p.grayedValue)) return Qt::PartiallyChecked;
  return Qt::Unchecked;
}

QVariant ValueOfCheckState(Qt::CheckState state, const EditorProperties& p) {
  switch (state) {
    case Qt::Checked: return p.checkedValue;
    case Qt::PartiallyChecked: return p.grayedValue;
    default: return p.uncheckedValue;
  }
}

Qt::CheckState NextCheckState(Qt::CheckState state, bool allowGrayed) {
  if (!allowGrayed) return state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  switch (state) {
    case Qt::Unchecked: return Qt::Checked;
    case Qt::Checked: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

}  // namespace widgets
