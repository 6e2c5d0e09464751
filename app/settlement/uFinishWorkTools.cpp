/*
 * Decides which display tools a settlement sheet offers and builds the updates that hide or show
 * rows for the show-only switches. Both functions choose by an enum value and touch no database.
 * SheetTools answers with flags and captions, while ShowOnlyStatements hands back SQL with its
 * bound values for the caller to run in the order given.
 */
#include "app/settlement/uFinishWorkTools.h"

#include "app/progress/uProgreDisplay.h"

namespace settlement {

// The braces fill gridSettings, fillColour, levels and captions in that order, and a swapped flag
// still compiles. {true, false, true, ...} for Labour means grid settings and node buttons but no
// fill colour.
TSheetTools SheetTools(TToolSheet sheet) {
  using progress::kBillLevelCaptions;
  using progress::kNumberedLevelCaptions;
  switch (sheet) {
    case TToolSheet::Description: return {};
    case TToolSheet::FeeDetails: return {true, false, false, {}};
    case TToolSheet::Items:
    case TToolSheet::Measures: return {true, true, true, kBillLevelCaptions};
    case TToolSheet::OtherItems: return {true, true, true, kNumberedLevelCaptions};
    case TToolSheet::Resources:
    case TToolSheet::FeeSummary: return {true, false, false, {}};
    case TToolSheet::Labour:
    case TToolSheet::Material: return {true, false, true, kNumberedLevelCaptions};
    case TToolSheet::LabourFees:
    case TToolSheet::MaterialFees:
    case TToolSheet::SheetSummaries: return {};
    case TToolSheet::PageOrSummary: return {true, false, false, {}};
  }
  // Each enumerator returns inside the switch, so this serves only a value cast from outside the
  // enum.
  return {};
}

namespace {

// The rows of the contract, or of one unit project.
QString Scope(const QString& alias, const QString& unit) {
  // With alias i and a unit the result is "i.GUIDE = :c And i.GUIDB = :u"; with neither it is
  // "GUIDE = :c".
  const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return prefix + QStringLiteral("GUIDE = :c") + (unit.isEmpty() ? QString() : QStringLiteral(" And ") + prefix + QStringLiteral("GUIDB = :u"));
}

}  // namespace

std::vector<TBoundStatement> ShowOnlyStatements(TShowOnlySheet sheet, bool ticked, const QString& contract,
                                                const QString& unit) {
  db::Params params{{QStringLiteral("c"), contract}};
  // u is bound under the same test by which Scope writes :u, so the two must change together.
  if (!unit.isEmpty()) params.push_back({QStringLiteral("u"), unit});
  const QString hidden = ticked ? QStringLiteral("1") : QStringLiteral("0");
  switch (sheet) {
    case TShowOnlySheet::Items:
    case TShowOnlySheet::UnitMeasures: {
      const bool items = sheet == TShowOnlySheet::Items;
      const QString table = items ? QStringLiteral("FinishWork_JSFBFX") : QStringLiteral("FinishWork_JSCSXM");
      const QString kind = items ? QString() : QStringLiteral(" And IsType = 1");
      // Ticked: every row not marked adjusted (an empty mark is 0); not ticked: the rows hidden.
      const QString rows = ticked ? QStringLiteral(" And Cast(IfNull(IsTZ, 0) As Integer) <> 1")
                                  : QStringLiteral(" And IsHidden = 1");
      // Switching off picks rows by IsHidden alone, so a row marked adjusted after it was hidden
      // comes back as well.
      return {{QStringLiteral("Update %1 Set IsHidden = %2 Where %3%4 And ProID >= 1%5")
                   .arg(table, hidden, Scope(QString(), unit), kind, rows),
               params}};
    }
    case TShowOnlySheet::Labour: {
      // The items whose settled quantity is at least their stage quantities, with their stages.
      const QString items = QStringLiteral(
                                "Select i.GUIDC From FinishWork_RGFTC i Where %1 And i.IsType = 0 And "
                                "IfNull(i.JSGCL, 0) >= IfNull(i.ZBSL, 0)")
                                .arg(Scope(QStringLiteral("i"), unit));
      // The stages are reached through the GUIDC they share with their item. Empty quantities
      // count as 0, so an item with both empty qualifies, as does 10 settled against 8 in stages;
      // 8 against 10 does not.
      return {{QStringLiteral("Update FinishWork_RGFTC Set IsHidden = %1 Where %2 And GUIDC In (%3)")
                   .arg(hidden, Scope(QString(), unit), items),
               params},
              {QStringLiteral("Update FinishWork_RGFTC Set IsHidden = %1 Where %2 And IsType = 0 And "
                              "IfNull(JSGCL, 0) >= IfNull(ZBSL, 0)")
                   .arg(hidden, Scope(QString(), unit)),
               params}};
    }
    case TShowOnlySheet::Materials: {
      const QString materials = QStringLiteral(
          "Select m.GUIDA From FinishWork_CLTC m Where m.GUIDE = :c And m.IsType = 0 And "
          "IfNull(m.JSSL, 0) >= IfNull(m.ZBSL, 0)");
      // Materials are marked for the whole contract whatever unit says, so only c is bound.
      db::Params contractOnly{{QStringLiteral("c"), contract}};
      return {{QStringLiteral("Update FinishWork_CLTC Set IsHidden = %1 Where GUIDE = :c And IsType = 1 And GUIDD In (%2)")
                   .arg(hidden, materials),
               contractOnly},
              {QStringLiteral("Update FinishWork_CLTC Set IsHidden = %1 Where GUIDE = :c And IsType = 0 And "
                              "IfNull(JSSL, 0) >= IfNull(ZBSL, 0)")
                   .arg(hidden),
               contractOnly}};
    }
  }
  return {};
}

}  // namespace settlement
