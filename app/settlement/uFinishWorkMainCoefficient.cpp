// One risk coefficient for a whole bill sheet: the ribbon command "风险系数设置" on the itemised
// works or the unit-price measures, and the module command of the main window on the itemised works.
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uRadix.h"
#include "app/tools/uCommon.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/PageControl.h"

#include <optional>

using namespace settlement::fields;

namespace {

// -1000 stands for a cancel or a text that is not a number.
constexpr double kNoCoefficient = -1000;

double AskCoefficient(bool showUnit, QString* typed = nullptr) {
  QString text;
  if (!ShowInputBox(QStringLiteral("统一设置风险系数"), QStringLiteral("风险系数"), QString(), showUnit, true, text))
    return kNoCoefficient;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (typed) *typed = text.trimmed();
  return ok ? value : kNoCoefficient;
}

bool IsBillItem(const db::DataSet& rows) { return VarToIntDef(rows.FieldByName(QStringLiteral("ProID")).Value()) == 1; }

}  // namespace

void TfmFinishWorkMain::actSetFXXSExecute() {
  const int sheetIndex = pcJSQD->ActivePageIndex();
  if (sheetIndex != 0 && sheetIndex != 6) return;
  const bool items = sheetIndex == 0;
  db::Query& sheet = items ? *qryJSFBFX : *qryJSDJCS;
  db::Query* breakdown = items ? qryJSFBFXFXW : qryJSDJCSFXW;
  if (!sheet.Active()) return;
  const double asked = AskCoefficient(true);
  if (asked == kNoCoefficient) return;
  const double coefficient = StrRoundByFormat4(rtl::FloatToStr(asked));
  const auto recalc = [&](int mode) {
    if (items)
      RecalcFBFXRow(sheet, QStringLiteral("FXXS"), mode);
    else
      RecalcDJCSRow(sheet, QStringLiteral("FXXS"), mode);
  };
  const auto confirm = [&](int& decision) {
    return items ? ConfirmClearFBFXBreakdownBatch(sheet, decision) : ConfirmClearDJCSBreakdownBatch(sheet, decision);
  };
  const auto setCoefficient = [&](double value) {
    sheet.Edit();
    sheet.FieldByName(QStringLiteral("FXXS")).SetAsFloat(value);
  };

  std::optional<TProgressShown> progress;
  progress.emplace(sheet.RecordCount(), QStringLiteral("设置数据中"));
  const db::Bookmark at = sheet.GetBookmark();
  int decision = 0;
  {
    const db::ControlsDisabled off(sheet);
    const db::ControlsDisabled offBreakdown(*breakdown);
    // The probe: the first composed item asks once, and its answer stands for the pass.
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      if (!IsBillItem(sheet) || I(sheet, "FXWPriceTag") != 2) continue;
      const double old = N(sheet, "FXXS");
      setCoefficient(coefficient);
      recalc(1);
      const bool accepted = confirm(decision);
      setCoefficient(old);
      recalc(1);
      sheet.Post();
      if (!accepted) {
        sheet.GotoBookmark(at);
        progress.reset();
        if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
        return;
      }
      break;
    }
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      if (IsBillItem(sheet)) {
        const QString old = T(sheet, "FXXS");
        setCoefficient(coefficient);
        recalc(0);
        sheet.Post();
        if (!confirm(decision)) {
          // Refused as a typed edit is: the row as it was, and the pass ends here, so that the
          // sums above the rows already passed stay those of the rows.
          sheet.Edit();
          sheet.FieldByName(QStringLiteral("FXXS")).SetAsString(old);
          recalc(0);
          sheet.Post();
          break;
        }
        const bool busy = items ? FBFXBusy : DJCSBusy;
        if (!busy) {
          if (items)
            SpreadJSFBFXEdit(QStringLiteral("FXXS"));
          else
            SpreadJSDJCSEdit(QStringLiteral("FXXS"));
        }
      }
      progress->Step();
    }
    if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
  }
  progress.reset();
  if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
}

void TfmFinishWorkMain::SetUnifiedCoefficient() {
  db::Query& sheet = *qryJSFBFX;
  if (!sheet.Active()) return;
  QString typed;
  const double coefficient = AskCoefficient(false, &typed);
  if (coefficient == kNoCoefficient || typed.isEmpty()) return;
  const db::Bookmark at = sheet.GetBookmark();
  {
    const db::ControlsDisabled off(sheet);
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      sheet.Edit();
      if (IsBillItem(sheet)) {
        // The number as entered, not rounded.
        sheet.FieldByName(QStringLiteral("FXXS")).SetAsFloat(coefficient);
        RecalcFBFXRow(sheet, QStringLiteral("FXXS"), 0);
        sheet.Post();
        if (!FBFXBusy) SpreadJSFBFXEdit(QStringLiteral("FXXS"));
      } else {
        sheet.FieldByName(QStringLiteral("IsTZ")).SetAsInteger(-1);
        sheet.Post();
      }
    }
    if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
  }
}
