#pragma once
// Columns of the visa windows' grids and trees, made from tables of field, caption, width and band.
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace widgets {
class ColumnView;
class GridColumn;
}

struct TVisaCol {
  const char* field;
  const char* caption;
  int width = 90;
  const char* band = "";  // empty: the view's first band (or no band when the view has none)
  bool editable = false;
  // The number shown: 0 as it is, 1 blank for zero, 2 a rate with "%" (blank for zero).
  int display = 0;
};

// Adds the columns (named name + field) with the bands they name, in their order; the bands show
// when any column names one.
void AddVisaColumns(widgets::ColumnView& view, const QString& name, std::initializer_list<TVisaCol> columns);
