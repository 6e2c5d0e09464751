/*
 * Walks a view's columns and copies each usable caption to the dataset field of the same name.
 */
#include "platform/widgets/FieldLabels.h"

#include "platform/db/DataSet.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"

namespace widgets {

void LabelFieldsByColumns(const ColumnView& view, db::DataSet& data) {
  for (int i = 0; i < view.ColumnCount(); ++i) {
    const GridColumn* column = view.Column(i);
    if (!column->Visible() || column->Caption().isEmpty()) continue;
    // When two visible columns show one field, the later column's caption stays.
    if (db::Field* field = data.FindField(column->FieldName())) field->SetDisplayLabel(column->Caption());
  }
}

}  // namespace widgets
