#pragma once
// The settlement reports of the settled contracts exported by the report centre to workbooks,
// one run and one workbook per contract as the settlement page makes them, and the yardstick:
// the same cells (values, merged areas, one bordered format) written by libxlsxwriter.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace journey {

// The settlement page's standard reports under the program folder's NREP.
bool InstallSettlementReports(const QString& programFolder);
// One workbook per contract (the first `contracts` of the settlement page's contract list) in
// `folder`: every installed report ticked with the unit tree's top node (and a material class where
// the contract has one); the files written.
QStringList SettlementBooks(const QString& folder, int contracts);

struct TBookCell {
  int row = 0, col = 0;
  bool number = false;
  double value = 0;
  QString text;
};
struct TBookSheet {
  QString name;
  std::vector<TBookCell> cells;
  std::vector<std::array<int, 4>> merged;  // first row, first column, last row, last column
};
using TBook = std::vector<TBookSheet>;

// A workbook read back with the program's reader.
TBook ReadBook(const QString& file);
// The book's sheets written by libxlsxwriter to an .xlsx; false when it failed.
bool WriteWithXlsxwriter(const QString& file, const TBook& book);
// Equal sheet names and cells (numbers to 1e-9 relative, texts exactly); `why` names the first
// difference.
bool SameCells(const TBook& a, const TBook& b, QString& why);
// The cells of all sheets; the figures among them (numbers, and texts that read as numbers: the
// export's body data writes figures as texts unless asked to keep them numbers) and their sum.
long long CellCount(const TBook& book);
struct TFigures {
  long long count = 0;
  double sum = 0;
};
TFigures Figures(const TBook& book);

}  // namespace journey
