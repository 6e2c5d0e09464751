/*
 * Decides, for one cell at a time, whether it opens for editing, what text it shows and how it
 * stands out. Row values come through a callback, so the code holds no row or grid state, only
 * constant field tables. The public functions wrap the callback in a small reader and branch on
 * the grid; editing goes on to one rule function for each kind of priced sheet, and display looks
 * the field up in a table. Field names are matched without regard to case throughout. Nothing is
 * written, so calls may come in any order.
 */
#include "app/progress/uProgreCellRules.h"

#include "app/progress/uProgreRowRules.h"
#include "app/tools/uRadix.h"

#include <QSet>

namespace progress {

namespace {

// Both markers are searched for inside the row's text, not compared with it whole, so a longer
// name or a list of classes that contains the marker counts too.
const QString kSafetyFee = QStringLiteral("安全文明施工");
const QString kSafetyClass = QStringLiteral("200201");

// The row's values as the rules read them.
struct TRow {
  // Only a reference to the caller's callback is kept. Each public function builds its reader on
  // the stack for the length of the call; a reader stored any longer could outlive the callback.
  const TRowValue& value;
  QString Text(const char* field) const { return value(QLatin1String(field)).toString(); }
  int Int(const char* field) const { return value(QLatin1String(field)).toInt(); }
  // Numbers read through the quantity format, as the grids compare them.
  double Number(const char* field) const { return StrRoundByFormat1(Text(field)); }
  // Only the text "1" locks. A null, empty or "0" lock leaves the row open.
  bool Unlocked(const char* lock) const { return Text(lock) != QLatin1String("1"); }
  bool Priced() const { return Int("ProID") == 1; }
};

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
bool In(const QString& field, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (Is(field, name)) return true;
  return false;
}

// Contract quantity plays no part here: on a priced row with an open lock, quantity and rate open
// together.
bool ItemEditable(const QString& f, const TRow& r) {
  if (In(f, {"SBL", "SBBL"})) return r.Priced() && r.Unlocked("SBLock");
  if (In(f, {"SDL", "SDBL"})) return r.Priced() && r.Unlocked("SDLock");
  return false;
}

bool UnitPriceEditable(const QString& f, const TRow& r) {
  // A quantity cell needs something to measure against. With IsType 0 and a contract quantity of
  // 0, SBL and SDL stay shut while the rates SBBL and SDBL still open; any other IsType opens the
  // quantities as well.
  const bool hasQuantity = r.Int("IsType") != 0 || r.Number("YSHTGCL") > 0;
  if (Is(f, "SBL")) return r.Priced() && r.Unlocked("SBLock") && hasQuantity;
  if (Is(f, "SBBL")) return r.Priced() && r.Unlocked("SBLock");
  if (Is(f, "SDL")) return r.Priced() && r.Unlocked("SDLock") && hasQuantity;
  if (Is(f, "SDBL")) return r.Priced() && r.Unlocked("SDLock");
  return false;
}

// Splits the rows in two. Special rows, found by fee class or by name, are entered on the unpriced
// row and only under manual calculation; ordinary rows are entered on the priced row. For an
// ordinary row with AFLJQ 0, SBL and SBBL open and SBMoney stays shut. With AFLJQ 1 and manual
// calculation, SBL shuts while SBBL and SBMoney open. With AFLJQ 1 and formula calculation all
// three are shut.
bool LumpSumEditable(const QString& f, const TRow& r) {
  const bool safetyClass = r.Text("FYLB").contains(kSafetyClass);
  const bool special = safetyClass || r.Text("Name").contains(kSafetyFee);
  const bool byRate = r.Int("AFLJQ") == 1;
  const QString kind = r.Text("SB_JSGSType");
  const auto rate = [&](const char* lock) {
    return r.Unlocked(lock) && (special ? !r.Priced() && kind == kManualCalc : r.Priced() && (!byRate || kind != kFormulaCalc));
  };
  // Differs from the rate rule only for ordinary rows, where money also requires AFLJQ to be 1.
  const auto money = [&](const char* lock) {
    return r.Unlocked(lock) && (special ? !r.Priced() && kind == kManualCalc : r.Priced() && byRate && kind != kFormulaCalc);
  };
  if (Is(f, "SBL")) return !special && r.Priced() && r.Unlocked("SBLock") && !byRate;
  if (Is(f, "SDL")) return !special && r.Priced() && r.Unlocked("SDLock") && !byRate;
  if (Is(f, "SBBL")) return rate("SBLock");
  if (Is(f, "SDBL")) return rate("SDLock");
  if (Is(f, "SBMoney")) return money("SBLock");
  if (Is(f, "SDHJ")) return money("SDLock");
  // The fee rate and the calculation kind need both locks open, so locking either the declared or
  // the approved side freezes them.
  const bool unlocked = r.Unlocked("SBLock") && r.Unlocked("SDLock");
  // A row that is special by its name alone gets no exception here: it must be priced for its fee
  // rate to open, whereas the fee class opens it on an unpriced row too.
  if (Is(f, "SB_FL")) return unlocked && kind != kManualCalc && (safetyClass || r.Priced());
  if (Is(f, "SB_JSGSType"))
    return unlocked && (safetyClass || r.Text("Name").contains(kSafetyFee) || (r.Priced() && byRate));
  return false;
}

bool OtherItemEditable(const QString& f, const TRow& r) {
  if (Is(f, "Remarks")) return true;
  // The sign of the contract quantity chooses between quantity and money. At 10 the quantity cell
  // opens and money is shut; at 0 it is the other way round; below 0 neither opens. The rate cell
  // does not depend on it.
  const double quantity = r.Number("YSHTGCL");
  if (Is(f, "SBL")) return r.Priced() && r.Unlocked("SBLock") && quantity > 0;
  if (Is(f, "SBBL")) return r.Priced() && r.Unlocked("SBLock");
  if (Is(f, "SBMoney")) return r.Priced() && r.Unlocked("SBLock") && quantity == 0;
  if (Is(f, "SDL")) return r.Priced() && r.Unlocked("SDLock") && quantity > 0;
  if (Is(f, "SDBL")) return r.Priced() && r.Unlocked("SDLock");
  if (Is(f, "SDHJ")) return r.Priced() && r.Unlocked("SDLock") && quantity == 0;
  return false;
}

// The display kinds of each grid's number columns.
struct TDisplay {
  QSet<QString> blankZero, percent;
};

// Names are stored in lower case because a set lookup is exact. Whoever searches the set must
// lower the field name first, as CellDisplayText does.
QSet<QString> Fields(std::initializer_list<const char*> names) {
  QSet<QString> set;
  for (const char* name : names) set.insert(QString::fromLatin1(name).toLower());
  return set;
}

// The tables are function statics, built on the first call and shared afterwards, so the returned
// reference stays valid after the call.
const TDisplay& DisplayOf(TSheetGrid grid) {
  static const QSet<QString> rates = Fields({"SBBL", "SDBL", "LJBL", "SYBL"});
  static const TDisplay items{Fields({"YSHTGCL", "YSHTDJ", "YSHTHJ", "QBGCL", "SBL", "SBMoney", "SDL", "SDHJ", "LJL",
                                      "LJMoney", "SYL", "SYMoney", "SHCELC", "SHCEHJC"}),
                              rates};
  static const TDisplay lumpSum{Fields({"YSHTGCL", "YSHTDJ", "YSHTHJ", "QBGCL", "SBMoney", "SDHJ", "LJL", "LJMoney",
                                        "SYL", "SYMoney", "SHCELC", "SHCEHJC"}),
                                Fields({"SBBL", "SDBL", "LJBL", "SYBL", "SB_FL"})};
  static const TDisplay others{Fields({"YSHTGCL", "YSHTDJ", "YSHTHJ", "SBL", "SBMoney", "SDL", "SDHJ", "LJL", "LJMoney",
                                       "SYL", "SYMoney", "SHCELC", "SHCEHJC"}),
                               rates};
  static const TDisplay summary{Fields({"HTMoney", "SBMoney", "SDMoney", "LJMoney", "SYMoney"}), {}};
  static const TDisplay outside{Fields({"SBMoney", "SDMoney", "LJMoney", "SYMoney", "SHCEHJC"}),
                                Fields({"SBBL", "SDBL", "LJBL", "SYBL"})};
  static const TDisplay records{Fields({"Money", "BSMoney", "SDMoney", "SumMoney", "SYMoney", "ZFMoney", "NowChanZMoney",
                                        "NowChanZYingFMoney", "NowYingFMoney", "LJChanZMoney", "LJChanZYingFMoney",
                                        "LJYingFMoney", "YingFMoney", "HTYKMoney"}),
                                {}};
  static const TDisplay labour{Fields({"JSGCL", "OriDERGF", "JCHJ", "HTGCL_Label", "DERGFHJ_Label"}),
                               Fields({"JQRGFXS", "TZQRGFXS"})};
  static const TDisplay labourFees{Fields({"Money"}), Fields({"Tax"})};
  static const TDisplay labourMoney{Fields({"SDMoney"}), {}};
  static const TDisplay labourView{Fields({"JSGCL", "DERGFHJ", "JCHJ"}), Fields({"JQRGFXS", "TZQRGFXS"})};
  switch (grid) {
    case TSheetGrid::Items:
    case TSheetGrid::UnitPrice: return items;
    case TSheetGrid::LumpSum: return lumpSum;
    case TSheetGrid::OtherItems:
    case TSheetGrid::Resources: return others;
    case TSheetGrid::Summary: return summary;
    case TSheetGrid::Outside: return outside;
    case TSheetGrid::PaymentRecords: return records;
    case TSheetGrid::Labour: return labour;
    case TSheetGrid::LabourFees: return labourFees;
    case TSheetGrid::LabourMoney: return labourMoney;
    case TSheetGrid::LabourView: return labourView;
  }
  return items;
}

// Which grids show which emphasis: the three measure and other-item grids all of it, the items
// the quantity and rate marks, the resources only the over-run.
bool AllMarks(TSheetGrid grid) {
  return grid == TSheetGrid::UnitPrice || grid == TSheetGrid::LumpSum || grid == TSheetGrid::OtherItems;
}

}  // namespace

// Grids that are not listed are read-only. A new editable grid needs its own case here, or all its
// cells stay shut.
bool CellEditable(TSheetGrid grid, const QString& field, const TRowValue& row, bool itemsRollingUp) {
  const TRow r{row};
  switch (grid) {
    case TSheetGrid::Items: return !itemsRollingUp && ItemEditable(field, r);
    case TSheetGrid::UnitPrice: return UnitPriceEditable(field, r);
    case TSheetGrid::LumpSum: return LumpSumEditable(field, r);
    case TSheetGrid::OtherItems: return OtherItemEditable(field, r);
    case TSheetGrid::Resources: return Is(field, "Remarks");
    case TSheetGrid::Labour: return Is(field, "Remarks") || (In(field, {"JQRGFXS", "TZQRGFXS"}) && r.Int("IsType") == 1);
    case TSheetGrid::LabourFees: return In(field, {"JSJC", "Tax", "Remark"});
    default: return false;
  }
}

QString CellDisplayText(TSheetGrid grid, const QString& field, const QString& text, const TRowValue& row) {
  const TRow r{row};
  QString shown = text;
  if (grid == TSheetGrid::LumpSum) {
    if (In(field, {"SBL", "SDL"})) {
      // An empty string is returned at once, so a quantity never shows on rows of the fee class or
      // with a positive AFLJQ, even when one is stored.
      if (r.Text("FYLB").contains(kSafetyClass) || r.value(QStringLiteral("AFLJQ")).toDouble() > 0) return QString();
      FormatRateText(shown, 0);
      return shown;
    }
    if (Is(field, "SB_JSGSType")) return r.Int("ProID") <= 0 ? QString() : text;
  }
  // The blank-zero set is asked first, so a field listed in both sets would not read as a rate. A
  // field in neither set keeps its text unchanged.
  const TDisplay& display = DisplayOf(grid);
  const QString key = field.toLower();
  if (display.blankZero.contains(key))
    FormatRateText(shown, 0);
  else if (display.percent.contains(key))
    FormatRateText(shown, 4);
  return shown;
}

// Starts from no emphasis and adds to it. An invalid font colour means the row's own colour, so
// the caller must test it before use.
TCellEmphasis CellEmphasis(TSheetGrid grid, const QString& field, const TRowValue& row) {
  const TRow r{row};
  TCellEmphasis emphasis;
  const bool all = AllMarks(grid);
  const bool items = grid == TSheetGrid::Items;
  const bool resources = grid == TSheetGrid::Resources;
  if (!all && !items && !resources) return emphasis;
  const QString declaredTag = r.Text("SBBLTag"), approvedTag = r.Text("SDBLTag");
  if (all || items) {
    if (Is(field, "SBL")) {
      if (r.Text("SBLock") == QLatin1String("1")) emphasis.font = QColor(192, 192, 192);
      // The tag names the one figure to embolden: "0" the quantity, "1" the rate and "2" the
      // money, the last only on the grids with all marks. An empty tag emboldens none.
      emphasis.bold = declaredTag == QLatin1String("0");
    } else if (Is(field, "SBBL")) {
      emphasis.bold = declaredTag == QLatin1String("1");
    } else if (Is(field, "SDL")) {
      if (r.Text("SDLock") == QLatin1String("1")) emphasis.font = QColor(192, 192, 192);
      emphasis.bold = approvedTag == QLatin1String("0");
    } else if (Is(field, "SDBL")) {
      emphasis.bold = approvedTag == QLatin1String("1");
    }
  }
  if (all && Is(field, "SBMoney")) emphasis.bold = declaredTag == QLatin1String("2");
  if (all && Is(field, "SDHJ")) emphasis.bold = approvedTag == QLatin1String("2");
  const double done = r.Number("LJL");
  // Runs after the lock colour, on another field, so the two never compete. A cumulative 12
  // against a contract 10 turns red. A cumulative 0 against a contract of -5 turns red on the
  // items and resources only, because the other grids also ask for a positive figure.
  if (Is(field, "LJL") && done > r.Number("YSHTGCL") && (done > 0 || items || resources)) emphasis.font = Qt::red;
  // Money is judged only where no positive quantity has been accumulated, so a row whose quantity
  // is already the measure of the over-run is not marked a second time.
  if (all && Is(field, "LJMoney") && r.Number("LJMoney") > r.Number("YSHTHJ") && done <= 0 && r.Int("ProID") >= 1)
    emphasis.font = Qt::red;
  return emphasis;
}

// Red sits in the lowest byte, the reverse of the usual RRGGBB order. For example 16777191 is hex
// FFFFE7, which gives red 231, green 255 and blue 255.
QColor ColorOfBGR(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace progress
