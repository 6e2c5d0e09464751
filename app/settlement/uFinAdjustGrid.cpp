/*
 * Helpers that set how the columns of a settlement sheet frame display and store their values, and
 * that compare a dataset's fields with a table. The display helpers hang a text handler on the
 * column and leave the stored value as it is; fields without a column are passed over.
 */
#include "app/settlement/uFinAdjustGrid.h"

#include "app/progress/uProSheetFrame.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/GridColumn.h"

#include <QSet>

namespace settlement {

void ShowFigureTexts(TfmProSheetFrame& frame, const QStringList& fields, int kind) {
  for (const QString& field : fields)
    if (widgets::GridColumn* column = frame.SheetGrid()->FieldColumn(field))
      column->OnGetDisplayText = [kind](const QModelIndex&, QString& text) { FormatRateText(text, kind); };
}

void ShowFigureOf(TfmProSheetFrame& frame, const char* field, const char* shown) {
  widgets::GridColumn* column = frame.SheetGrid()->FieldColumn(QLatin1String(field));
  if (!column) return;
  const QString source = QLatin1String(shown);
  TFrameTreeList* grid = frame.SheetGrid();
  // The handler keeps a reference to the frame and a pointer to its grid, so it must not be called
  // once the frame is gone.
  column->OnGetDisplayText = [&frame, grid, source](const QModelIndex& index, QString& text) {
    const widgets::TreeNode node = grid->NodeOf(index);
    // A stage row shows its own figures only.
    if (frame.NodeValue(node, QStringLiteral("IsType")).toInt() == 1) {
      text.clear();
      return;
    }
    text = rtl::FloatToStr(frame.NodeValue(node, source).toDouble());
    FormatRateText(text, 0);
  };
}

void TextColumns(TfmProSheetFrame& frame, const QStringList& fields) {
  TFrameTreeList* grid = frame.SheetGrid();
  for (const QString& field : fields)
    if (widgets::GridColumn* column = grid->FieldColumn(field)) {
      grid->ColumnProps(*column).ValueType = TColumnValueType::String;
      column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Text));
      // A text handler set earlier is removed; a rate format would otherwise still be applied to
      // the text.
      column->OnGetDisplayText = nullptr;
    }
}

QStringList ColumnsNotIn(const db::DataSet& sheet, const QString& table) {
  QSet<QString> stored;
  // Names are compared in upper case, so a field Code matches a column CODE; the result keeps the
  // dataset's own spelling and order.
  for (const db::ColumnInfo& c : dmData().ConJS.TableInfo(table)) stored.insert(c.name.toUpper());
  QStringList missing;
  for (const db::FieldDef& def : sheet.FieldDefs())
    if (!stored.contains(def.name.toUpper())) missing << def.name;
  return missing;
}

}  // namespace settlement
