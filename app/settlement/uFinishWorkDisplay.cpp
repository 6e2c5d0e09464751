/*
 * Decides by list and field how a settlement cell is written, whether it can be edited and which
 * colour marks its row. For the text, DisplayText asks DisplayTextKind for a kind and lets
 * FormatRateText apply it. For editing, RuledColumns names the fields that depend on the row, and
 * CellEditor answers for one cell from the facts in TRowFacts. The functions keep no state and
 * touch no dataset; the colours come from the shared DataColor.
 */
#include "app/settlement/uFinishWorkDisplay.h"

#include "app/tools/uCommon.h"
#include "app/tools/uDefine.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"

namespace settlement {

namespace {

using widgets::EditorKind;
using widgets::EditorProperties;

// Matches exactly and by case, so a misspelt field raises no error and simply falls through to the
// caller's default.
bool In(const QString& field, std::initializer_list<const char*> fields) {
  for (const char* f : fields)
    if (field == QLatin1String(f)) return true;
  return false;
}

int Int(const QVariant& v) { return VarToIntDef(v); }

EditorProperties Label() { return EditorProperties::Of(EditorKind::Label); }
EditorProperties Number() { return EditorProperties::Of(EditorKind::Number); }
// Closed means a Label editor, not a missing one: an empty answer from CellEditor would hand the
// cell back to the column's own editor.
EditorProperties NumberWhen(bool open) { return open ? Number() : Label(); }

// Null is tested first, so a row without ProID is refused whatever number VarToIntDef makes of
// null. IsStage does the same for IsType.
bool IsBillItem(const TRowFacts& row) { return !row.ProID.isNull() && Int(row.ProID) == 1; }
bool IsStage(const TRowFacts& row) { return !row.IsType.isNull() && Int(row.IsType) == 1; }

// MeasureMethods offers these three texts and CellEditor compares the row's method with them
// character by character, so rows holding an older wording would stop matching.
const QString kJSFSByMeasure = QStringLiteral("按实结算");
const QString kJSFSAdjustable = QStringLiteral("可调措施");
const QString kJSFSLumpSum = QStringLiteral("总价包干");
const QString kByRiskCoefficient = QStringLiteral("按风险系数计算");

}  // namespace

// The same field can differ by list: JSGCL gives 0 under Items but -1 under Fees, where it is not
// named.
int DisplayTextKind(TSheetList list, const QString& f) {
  switch (list) {
    case TSheetList::Items:
      if (In(f, {"YSHTDJ", "YSGCL", "QBGCLB", "JSGCL", "FXNZHDJ", "FXNGCL", "FXNHJ", "FXNDERGFHJ", "FXWZHDJ", "FXWGCL",
                 "FXWHJ", "FXWDERGFHJ", "YSHJ", "JSHJ", "ZJHJ"}))
        return 0;
      if (In(f, {"FXXS", "PCL"})) return 4;
      return -1;
    case TSheetList::UnitMeasures:
      if (In(f, {"FXNHJ", "FXNGCL", "FXNZHDJ", "FXWHJ", "FXWGCL", "FXWZHDJ", "YSHJ", "JSMoney", "ZJHJ", "FXNDERGFHJ",
                 "FXWDERGFHJ", "YSHTDJ", "HTGCL", "QBGCL", "JSGCL"}))
        return 0;
      if (In(f, {"PCL", "FXXS"})) return 4;
      return -1;
    case TSheetList::BeyondRisk: return In(f, {"FXWZHDJ", "FXWGCL", "FXWHJ", "FXWDERGFHJ"}) ? 0 : -1;
    case TSheetList::Measures:
      if (In(f, {"HTGCL", "QBGCL", "JSGCL", "LC", "YSHTDJ", "JSPrice", "JSMoney"})) return 0;
      return In(f, {"FL", "LCBL"}) ? 4 : -1;
    case TSheetList::OtherItems:
      if (In(f, {"YSHTGCL", "JSGCL", "LC", "YSHTDJ", "JSMoney"})) return 0;
      return f == QLatin1String("LCBL") ? 4 : -1;
    case TSheetList::Resources: return In(f, {"SL", "JJ", "TJ_HT", "TJ_JS", "DJC_JS", "FJC_JS", "JSMoney"}) ? 0 : -1;
    case TSheetList::Fees:
      if (In(f, {"Money", "JSMoney", "JC"})) return 0;
      return f == QLatin1String("FL") ? 4 : -1;
    case TSheetList::Labour:
      if (In(f, {"JSDERGFHJ_Label", "JSGCL_Label", "ZHDJ", "ZBSL", "TZDERGFHJ", "JCHJ"})) return 0;
      return In(f, {"ZBXS", "RGFXS_JQ", "RGFXS_TZQ"}) ? 4 : -1;
    case TSheetList::AdjustFees:
      if (f == QLatin1String("Money")) return 0;
      return f == QLatin1String("Tax") ? 4 : -1;
    case TSheetList::Material:
      if (In(f, {"JSSL_Label", "JPrice", "TBDJ", "JSDJ", "JC", "JCHJ", "CGPrice", "ZBSL"})) return 0;
      return f == QLatin1String("ZBXS") ? 4 : -1;
    case TSheetList::FeeDetails: return In(f, {"JSMoney", "HTNMoney"}) ? 0 : -1;
    case TSheetList::Summaries: return In(f, {"HTMoney", "SDMoney"}) ? 0 : -1;
  }
  return -1;
}

QString DisplayText(TSheetList list, const QString& field, const QString& text, int proID) {
  QString shown = text;
  if (field == QLatin1String("IsTZ") && (list == TSheetList::Items || list == TSheetList::UnitMeasures))
    return proID == 1 ? shown : QString();
  const int kind = DisplayTextKind(list, field);
  // FormatRateText changes its argument in place, hence the copy; the caller's text stays as it
  // was.
  if (kind >= 0) FormatRateText(shown, kind);
  return shown;
}

// 按实结算 is offered to kind 0 alone. As CellEditor opens FL under that method only, a measure of
// another kind cannot open its rate by a choice from this list.
QStringList MeasureMethods(int isType) {
  if (isType == 0) return {kJSFSByMeasure, kJSFSLumpSum, kJSFSAdjustable};
  return {kJSFSAdjustable, kJSFSLumpSum};
}

// Keep in step with CellEditor: the lists that end in the empty default here are those for which
// it has no rule either. For Remark it returns nothing, which leaves the column's own editor.
QStringList RuledColumns(TSheetList list) {
  switch (list) {
    case TSheetList::Items:
    case TSheetList::UnitMeasures: return {"JSGCL", "FXXS", "FXWZHDJ", "IsTZ"};
    case TSheetList::Measures: return {"JSFS", "FL", "JSGCL"};
    case TSheetList::OtherItems: return {"JSGCL", "JSMoney"};
    case TSheetList::Labour: return {"ZBSL", "ZBXS", "Mould"};
    case TSheetList::Material: return {"JPrice", "CGPrice", "ZBSL", "ZBXS", "JSDJ"};
    case TSheetList::FeeDetails: return {"JSMoney", "Remark"};  // Remark: always open
    default: return {};
  }
}

std::optional<EditorProperties> CellEditor(TSheetList list, const QString& f, const TRowFacts& row,
                                           const QStringList& labourTemplates) {
  switch (list) {
    case TSheetList::Items:
    case TSheetList::UnitMeasures:
      if (In(f, {"JSGCL", "FXXS"})) return NumberWhen(IsBillItem(row));
      // With FXWPriceTag 2 this price stays closed even on a bill item whose JSGCL and FXXS are
      // open.
      if (f == QLatin1String("FXWZHDJ")) return NumberWhen(IsBillItem(row) && row.FXWPriceTag != 2);
      if (f == QLatin1String("IsTZ")) return IsBillItem(row) ? EditorProperties::Of(EditorKind::CheckBox) : Label();
      return std::nullopt;
    case TSheetList::Measures:
      if (f == QLatin1String("JSFS"))
        return IsBillItem(row) ? EditorProperties::List(MeasureMethods(Int(row.IsType))) : Label();
      // The method picks the figure to type: 按实结算 opens FL, 可调措施 opens JSGCL, 总价包干 neither. A
      // change of JSFS therefore changes the editors of both cells.
      if (f == QLatin1String("FL")) return NumberWhen(row.JSFS == kJSFSByMeasure);
      if (f == QLatin1String("JSGCL")) return NumberWhen(row.JSFS == kJSFSAdjustable);
      return std::nullopt;
    case TSheetList::OtherItems:
      // Narrower than the amount below: a bill item of kind 31 opens both cells, one of kind 40
      // just JSMoney.
      if (f == QLatin1String("JSGCL")) return NumberWhen(IsBillItem(row) && (Int(row.IsType) == 31 || Int(row.IsType) == 51));
      if (f == QLatin1String("JSMoney")) return NumberWhen(IsBillItem(row));
      return std::nullopt;
    case TSheetList::Labour:
      // A stage with JSGCL 12.5 opens, one with 0 stays a label.
      if (In(f, {"ZBSL", "ZBXS"})) return NumberWhen(IsStage(row) && row.JSGCL > 0);
      if (f == QLatin1String("Mould")) {
        // The reverse of the two fields above: kind 0 opens and stages do not. The null test keeps
        // a row without a kind from passing as kind 0.
        if (row.IsType.isNull() || Int(row.IsType) != 0) return Label();
        return EditorProperties::List(labourTemplates);
      }
      return std::nullopt;
    case TSheetList::Material:
      if (In(f, {"JPrice", "CGPrice", "ZBSL", "ZBXS"})) return NumberWhen(IsStage(row) && row.JSSL > 0);
      if (f == QLatin1String("JSDJ")) {
        if (!IsStage(row)) return Label();
        EditorProperties button = EditorProperties::Of(EditorKind::Button);
        // The text stays the method's own under the risk-coefficient method; the button still
        // shows the hint.
        button.buttonTextEditable = row.JSGS != kByRiskCoefficient;
        return button;
      }
      return std::nullopt;
    case TSheetList::FeeDetails:
      // Only the other costs take a settled amount by hand.
      if (f == QLatin1String("JSMoney")) return NumberWhen(row.Name.trimmed() == QStringLiteral("其他费用"));
      return std::nullopt;
    default: return std::nullopt;
  }
}

QColor IndentColour(const QVariant& colorId) {
  const TDataColor& colors = DataColor;
  int background = colors.CLColor.Background;
  bool number = false;
  const int kind = colorId.toString().trimmed().toInt(&number);
  // toInt yields 0 for text that is no number, which would pick the section colour; the flag turns
  // that case into -1. So "2" gives the quota colour, while "abc" or an empty text keeps the
  // CLColor set at the start.
  switch (number ? kind : -1) {
    case 0: background = colors.DLColor.Background; break;
    case 1: background = colors.QDColor.Background; break;
    case 2: background = colors.DEColor.Background; break;
    case 3: background = colors.CLColor.Background; break;
    case 4: background = colors.FXColor.Background; break;
    default: break;
  }
  return rtl::ToQColor(rtl::TColor(background));
}

bool StagesExceedSettled(const QVariant& isType, const QString& settled, const QString& stageQuantity) {
  if (isType.isNull() || VarToIntDef(isType) != 0) return false;
  // Both sides are rounded before the comparison, so a difference that vanishes in rounding does
  // not show red; equal quantities do not count as exceeding.
  return StrRoundByFormat1(settled) < StrRoundByFormat1(stageQuantity);
}

}  // namespace settlement
