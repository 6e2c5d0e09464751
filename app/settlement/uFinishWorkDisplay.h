#pragma once
// How the settlement sheets show their rows: which figures show blank when zero or with "%", which
// cells open for editing on which rows and with which editor, the indent colours and the red stage
// quantities of the adjustments. Rules only; the window applies them to its lists.
#include "platform/widgets/EditorProperties.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace settlement {

// The lists whose cells these rules govern.
enum class TSheetList {
  Items,         // TreeList_JSFBFX
  BeyondRisk,    // TreeListJSFBFXFXW, gdListDJCSFXW
  Measures,      // TreeList_JSCSXM
  UnitMeasures,  // gdListJSDJCS
  OtherItems,    // TreeList_JSQTSM
  Resources,     // TreeList_JSGLJHZ
  Fees,          // TreeList_JSFYHZ
  Labour,        // TreeList_RGFTC
  AdjustFees,    // TreeList_RGFTCQF, TreeList_CLTZQF
  Material,      // TreeList_CLTZ
  FeeDetails,    // gdFYMXCK
  Summaries,     // gdJSSumMoneyView, gdRGFTCMoneyView, gdCLFTCMoneyView
};

// The text kind of a column (FormatRateText: 0 a zero shows blank, 4 a non-zero figure gets "%");
// -1 when the column shows its text as it is.
int DisplayTextKind(TSheetList list, const QString& field);
// The text a cell shows: blanked or marked by its kind; the adjusted mark shows only on bill items.
QString DisplayText(TSheetList list, const QString& field, const QString& text, int proID);

// What the cell rules look at in a row.
struct TRowFacts {
  QVariant ProID, IsType;  // null: the row has no kind
  int FXWPriceTag = 0;
  QString JSFS;             // settlement method of a measure
  QString JSGS;             // adjustment method of a material stage
  double JSGCL = 0;         // settled quantity (labour rows)
  double JSSL = 0;          // settled quantity (material rows)
  QString Name;
};

// The editor of a cell when its list decides it per row; none: the column's own. A cell that must
// not be edited gets a read-only label.
std::optional<widgets::EditorProperties> CellEditor(TSheetList list, const QString& field, const TRowFacts& row,
                                                    const QStringList& labourTemplates = {});
// The columns whose editors CellEditor decides, per list.
QStringList RuledColumns(TSheetList list);

// The settlement methods a measure bill item may take.
QStringList MeasureMethods(int isType);

// The indent of a tree row: 0 sections, 1-4 their kinds, anything else (-1 and no number too)
// the material colour.
QColor IndentColour(const QVariant& colorId);
// The stage quantities of a labour item or material exceed its settled quantity: the quantity
// column shows red. Both texts are read as numbers and rounded as quantities; stages never.
bool StagesExceedSettled(const QVariant& isType, const QString& settled, const QString& stageQuantity);

}  // namespace settlement
