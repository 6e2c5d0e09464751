/*
 * Builds a view's bands and columns from a table inside one BeginUpdate/EndUpdate pair, bands
 * first because columns refer to them by number.
 */
#include "app/contract/uVisaGrids.h"

#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"

void AddVisaColumns(widgets::ColumnView& view, const QString& name, std::initializer_list<TVisaCol> columns) {
  view.BeginUpdate();
  QStringList bands;
  for (const TVisaCol& c : columns)
    if (*c.band && !bands.contains(QString::fromUtf8(c.band))) bands << QString::fromUtf8(c.band);
  for (const QString& band : bands) view.CreateBand(band);
  for (const TVisaCol& c : columns) {
    // The position in the list serves as band number, which suits a view that starts without
    // bands. For columns naming "", "A", "B", "A" the numbers are 0, 0, 1, 0; with no bands at all
    // it is -1.
    const int band = *c.band ? int(bands.indexOf(QString::fromUtf8(c.band))) : (bands.isEmpty() ? -1 : 0);
    widgets::GridColumn* column =
        view.CreateColumn(name + QLatin1String(c.field), QString::fromUtf8(c.caption), QLatin1String(c.field), c.width, band);
    column->SetEditing(c.editable);
    if (c.display == 1) column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    if (c.display == 2) column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
  }
  view.SetBandsVisible(!bands.isEmpty());
  view.EndUpdate();
}
