#pragma once
// The find bar of a module window set as a user sets it to find something in the control searched
// now: the first searchable column that shows a text in the control's first row is chosen, and that
// text typed.
#include "app/shell/uFind.h"
#include "app/shell/uFindBar.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace testsupport {

// False when nothing searched now shows a text to find.
inline bool TypeTextToFind(const TFind& find, const TFindBar& bar) {
  const TFindData* data = find.Current();
  auto* view = data ? qobject_cast<widgets::ColumnView*>(data->Control()) : nullptr;
  QAbstractItemView* rows = view ? view->FocusView() : nullptr;
  if (!rows || !rows->model() || rows->model()->rowCount() == 0) return false;
  for (int i = 0; i < data->FieldList().size(); ++i) {
    const QString& field = data->FieldList()[i].fieldName;
    const widgets::GridColumn* column = view->ColumnByFieldName(field);
    if (!column) column = view->ColumnByName(field);
    if (!column) continue;
    const QString text = rows->model()->index(0, column->Id()).data(Qt::DisplayRole).toString().trimmed();
    if (text.isEmpty()) continue;
    bar.combo->setCurrentIndex(i);
    bar.edit->setText(text);
    return true;
  }
  return false;
}

}  // namespace testsupport
