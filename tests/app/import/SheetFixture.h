#pragma once
// Workbooks written for the spreadsheet import tests: each sheet from a grid of cells (a QString
// a text, a double a number, an invalid QVariant no cell), placed at a first row and column.
#include "platform/xls/Workbook.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace import_test {

struct SheetSpec {
  QString name;
  std::vector<std::vector<QVariant>> rows;
  int firstRow = 0;
  int firstCol = 0;
};

inline QString WriteBook(const QString& path, const std::vector<SheetSpec>& sheets) {
  xls::Workbook book(path);
  for (size_t i = 0; i < sheets.size(); ++i) {
    const SheetSpec& spec = sheets[i];
    // A new book holds one default sheet: the first spec takes it.
    xls::Sheet& sheet = i == 0 ? book.SheetAt(0) : book.AddSheet(spec.name);
    if (i == 0) sheet.Rename(spec.name);
    for (size_t r = 0; r < spec.rows.size(); ++r)
      for (size_t c = 0; c < spec.rows[r].size(); ++c) {
        const QVariant& cell = spec.rows[r][c];
        const int row = spec.firstRow + int(r);
        const int col = spec.firstCol + int(c);
        if (cell.typeId() == QMetaType::Double) sheet.SetNumber(row, col, cell.toDouble());
        else if (cell.isValid()) sheet.SetText(row, col, cell.toString());
      }
  }
  book.Save();
  return path;
}

inline QVariant T(const char* text) { return QString::fromUtf8(text); }
inline QVariant N(double number) { return number; }

}  // namespace import_test
