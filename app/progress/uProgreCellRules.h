#pragma once
// How the progress window's sheet grids show and guard their cells, as functions of the row's
// values: which cells of the focused row open for editing, how number texts read, which figures
// stand out, and the colours of the sheets' styles. The window's grid hooks call them; tests call
// them with rows of their own.
#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>

namespace progress {

enum class TSheetGrid {
  Items,          // gdHTNFBFX
  UnitPrice,      // gdHTNDJCS
  LumpSum,        // gdHTNCSXM
  OtherItems,     // gdViewHTNQTXM
  Resources,      // gdHTNGLJHZ
  Summary,        // cxDBTreeList1
  Outside,        // gdHTW
  PaymentRecords, // gdViewJDFYHZ
  Labour,         // gdRGFTCList
  LabourFees,     // TreeList_RGFTCQF
  LabourMoney,    // gdRGFTCMoney
  LabourView,     // gdRGFTCView
};

// A value of the row by field name (a null value when the row has no such field).
using TRowValue = std::function<QVariant(const QString& field)>;

// Whether the column's cell opens for editing on the row; the items' cells stay shut while their
// roll-up runs.
bool CellEditable(TSheetGrid grid, const QString& field, const TRowValue& row, bool itemsRollingUp = false);
// The text a cell shows for the field's text.
QString CellDisplayText(TSheetGrid grid, const QString& field, const QString& text, const TRowValue& row);

// A figure that stands out: bold, or in a colour of its own (invalid: the row's).
struct TCellEmphasis {
  bool bold = false;
  QColor font;
};
TCellEmphasis CellEmphasis(TSheetGrid grid, const QString& field, const TRowValue& row);

// The styles' colours, from the integers of the layouts (blue, green, red bytes).
QColor ColorOfBGR(int value);
inline QColor ContentBackground() { return ColorOfBGR(16777191); }  // StyleContentA, StyleContentB
inline QColor ContentText() { return ColorOfBGR(9127188); }
inline QColor BackBackground() { return ColorOfBGR(16115934); }     // StyleBack
inline QColor FocusedRowBackground() { return ColorOfBGR(14474460); }

}  // namespace progress
