// The sheet calculations' set-up, the row rules on the current rows and the cell edits.
#include "app/progress/uProgreSheetCalc.h"

#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/shell/uMainState.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

namespace progress {

namespace {

// The group is recognised in two ways: its own row by this text in Name, and the rows of its fee
// class by the code below in FYLB. Both are substring tests.
const QString kSafetyFee = QStringLiteral("安全文明施工");
const QString kSafetyClass = QStringLiteral("200201");

QString TextOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }
qint64 IntOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsInteger(); }

// How a typed number is rounded before it is stored.
enum class TRounding { Quantity, Amount, Ratio, Text };

// Whether the current row may take an entry in the field.
using TGuard = bool (*)(const db::DataSet& row);
// EditCell has already turned away empty sheets, so a current row exists whenever a guard runs.
bool AnyRow(const db::DataSet&) { return true; }
bool BillItem(const db::DataSet& row) { return IntOf(row, "IsType") == 1; }
bool PricedRow(const db::DataSet& row) { return IntOf(row, "ProID") == 1; }
bool PositiveKind(const db::DataSet& row) { return IntOf(row, "ProID") > 0; }
// The fee items of the 安全文明施工 group are not bill rows; every other measure entry is one.
bool MeasureGuard(const db::DataSet& row) {
  return TextOf(row, "FYLB").contains(kSafetyClass) ? IntOf(row, "ProID") != 1 : IntOf(row, "ProID") == 1;
}
// Wider than MeasureGuard: a row of the fee class may change its calculation type whatever its
// ProID.
bool CalcTypeGuard(const db::DataSet& row) {
  return IntOf(row, "ProID") == 1 || TextOf(row, "FYLB").contains(kSafetyClass);
}

// One editable cell kind. A field takes typed input on a sheet only if the pair is listed in
// kHandlers: the table decides both which setters are bound and what EditCell accepts.
struct THandler {
  TInContractSheet sheet;
  const char* field;
  TGuard guard;
  TRounding rounding;
  // The row rule and roll-up run for this field (empty: the field itself).
  const char* rule = nullptr;
};

// Each sheet and field pair appears once, so the order of the lines does not matter. A field
// listed for several sheets may have a different guard on each, as SBL and SBBL do on the
// measures.
const THandler kHandlers[] = {
    {TInContractSheet::Items, "SBL", BillItem, TRounding::Quantity},
    {TInContractSheet::Items, "SBBL", BillItem, TRounding::Ratio},
    {TInContractSheet::Items, "SBMoney", BillItem, TRounding::Amount},
    {TInContractSheet::Items, "SDL", BillItem, TRounding::Quantity},
    {TInContractSheet::Items, "SDBL", BillItem, TRounding::Ratio},
    {TInContractSheet::Items, "SDHJ", BillItem, TRounding::Amount},
    {TInContractSheet::Items, "LJL", BillItem, TRounding::Quantity},
    {TInContractSheet::Items, "LJBL", BillItem, TRounding::Ratio},
    {TInContractSheet::Items, "LJMoney", BillItem, TRounding::Amount},
    // The remaining figures share one handler, which rounds all three as quantities.
    {TInContractSheet::Items, "SYL", BillItem, TRounding::Quantity},
    {TInContractSheet::Items, "SYBL", BillItem, TRounding::Quantity},
    {TInContractSheet::Items, "SYMoney", BillItem, TRounding::Quantity},
    {TInContractSheet::LumpSum, "SBL", AnyRow, TRounding::Quantity},
    {TInContractSheet::LumpSum, "SBBL", MeasureGuard, TRounding::Ratio},
    {TInContractSheet::LumpSum, "SBMoney", MeasureGuard, TRounding::Amount},
    {TInContractSheet::LumpSum, "SDL", MeasureGuard, TRounding::Quantity},
    {TInContractSheet::LumpSum, "SDBL", MeasureGuard, TRounding::Ratio},
    {TInContractSheet::LumpSum, "SDHJ", MeasureGuard, TRounding::Amount},
    {TInContractSheet::LumpSum, "SB_FL", PositiveKind, TRounding::Ratio},
    {TInContractSheet::LumpSum, "SB_JSGSType", CalcTypeGuard, TRounding::Text},
    {TInContractSheet::UnitPrice, "SBL", AnyRow, TRounding::Quantity},
    {TInContractSheet::UnitPrice, "SBBL", PricedRow, TRounding::Ratio},
    {TInContractSheet::UnitPrice, "SBMoney", PricedRow, TRounding::Amount},
    {TInContractSheet::UnitPrice, "SDL", PricedRow, TRounding::Quantity},
    {TInContractSheet::UnitPrice, "SDBL", PricedRow, TRounding::Ratio},
    {TInContractSheet::UnitPrice, "SDHJ", PricedRow, TRounding::Amount},
    {TInContractSheet::OtherItems, "SBL", AnyRow, TRounding::Quantity},
    {TInContractSheet::OtherItems, "SDL", AnyRow, TRounding::Quantity},
    {TInContractSheet::OtherItems, "LJL", AnyRow, TRounding::Quantity},
    {TInContractSheet::OtherItems, "SBBL", AnyRow, TRounding::Ratio},
    {TInContractSheet::OtherItems, "SDBL", AnyRow, TRounding::Ratio},
    {TInContractSheet::OtherItems, "SBMoney", AnyRow, TRounding::Amount},
    {TInContractSheet::OtherItems, "SDHJ", AnyRow, TRounding::Amount},
    {TInContractSheet::Resources, "SBL", AnyRow, TRounding::Quantity},
};

// Text has no numeric form and gives 0, so a new text field needs its own branch in EditCell; the
// general branch would store that 0.
double Rounded(TRounding rounding, double value) {
  switch (rounding) {
    case TRounding::Quantity: return RoundByFormat1(value);
    case TRounding::Amount: return RoundByFormat3(value);
    case TRounding::Ratio: return RoundByFormat4(value);
    case TRounding::Text: break;
  }
  return 0;
}

}  // namespace

TProgreSheetCalc::TProgreSheetCalc(TProgreSheets& sheets)
    : s_(sheets), fees_(std::make_unique<TPeriodFeeSummary>(sheets)) {
  // The hooks capture this object, and the destructor clears them again. The sheets must therefore
  // outlive it, since the destructor still writes to them.
  TProgreSheetHooks& hooks = s_.Hooks;
  hooks.RollUpInContractFees = [this](int force) { RollUpInContractFees(force != 0); };
  hooks.AfterSaveSheet = [this](const QString& name) { AfterSaveSheet(name); };
  hooks.SumOtherItemCategories = [this] { SumQTXMCategories(); };
  // The navigation row is read when the hook is called, not now, so the summary follows the row
  // current at that time.
  hooks.LoadPeriodFeeSummary = [this] { fees_->LoadPeriodFeeSummary(s_.NavRow().GUIDA); };
  BindCellEdits();
}

TProgreSheetCalc::~TProgreSheetCalc() {
  s_.Hooks.RollUpInContractFees = nullptr;
  s_.Hooks.AfterSaveSheet = nullptr;
  s_.Hooks.SumOtherItemCategories = nullptr;
  s_.Hooks.LoadPeriodFeeSummary = nullptr;
}

bool TProgreSheetCalc::Closed() const { return s_.Closed(); }

// While a sheet's flag is set, EditCell and SetCalcType still price the row but start no further
// roll-up.
bool TProgreSheetCalc::RollingUp(TInContractSheet sheet) const { return rolling_[int(sheet)]; }

// Used both to turn a page into its query and, in reverse, to test whether a query belongs to a
// handler's sheet. Pages without a calculated sheet give null.
db::Query* TProgreSheetCalc::SheetOfPage(int pageIndex) const {
  switch (TInContractSheet(pageIndex)) {
    case TInContractSheet::Items: return s_.qryHTNFBFX;
    case TInContractSheet::LumpSum: return s_.qryHTNCSXM;
    case TInContractSheet::OtherItems: return s_.qryHTNQTXM;
    case TInContractSheet::Resources: return s_.qryHTNGLJHZ;
    case TInContractSheet::UnitPrice: return s_.qryHTNDJCS;
    default: return nullptr;
  }
}

// ---- row rules -------------------------------------------------------------------------------------

void TProgreSheetCalc::RunRowRule(TInContractSheet sheet, db::DataSet& rows, const QString& field) {
  // The adapter works on the data set's current row, so the caller positions the cursor first. The
  // rule puts the row into edit mode; posting is left to the caller.
  calc::DataSetRow row(rows);
  RunRowRule(sheet, row, field);
}

void TProgreSheetCalc::RunRowRule(TInContractSheet sheet, calc::CalcRow& row, const QString& field) {
  switch (sheet) {
    // An empty hook means no hand-over. Otherwise it runs inside the rule, before the caller
    // posts, and a declared entry can reach it too: with SDL at 0, an SBL of 12 also sets SDL to
    // 12 and hands the row over.
    case TInContractSheet::Items: progress::RecalcFBFXRow(row, field, Hooks.LabourHandOver); break;
    case TInContractSheet::LumpSum: progress::RecalcCSXMRow(row, field, s_.SelfData.HTNZJCSXM); break;
    case TInContractSheet::UnitPrice: progress::RecalcDJCSRow(row, field); break;
    case TInContractSheet::OtherItems: progress::RecalcQTXMRow(row, field); break;
    case TInContractSheet::Resources: progress::RecalcGLJHZRow(row, field); break;
    default: break;
  }
}

// These shortcuts check no guard and neither post nor roll up; each caller does that around them.
void TProgreSheetCalc::RecalcFBFXRow(const QString& field) { RunRowRule(TInContractSheet::Items, *s_.qryHTNFBFX, field); }
void TProgreSheetCalc::RecalcCSXMRow(const QString& field) { RunRowRule(TInContractSheet::LumpSum, *s_.qryHTNCSXM, field); }
void TProgreSheetCalc::RecalcDJCSRow(const QString& field) { RunRowRule(TInContractSheet::UnitPrice, *s_.qryHTNDJCS, field); }
void TProgreSheetCalc::RecalcQTXMRow(const QString& field) { RunRowRule(TInContractSheet::OtherItems, *s_.qryHTNQTXM, field); }
void TProgreSheetCalc::RecalcGLJHZRow(const QString& field) {
  RunRowRule(TInContractSheet::Resources, *s_.qryHTNGLJHZ, field);
}

// ---- cell edits ------------------------------------------------------------------------------------

void TProgreSheetCalc::BindCellEdits() {
  for (db::Query* sheet : {s_.qryHTNFBFX, s_.qryHTNCSXM, s_.qryHTNDJCS, s_.qryHTNQTXM, s_.qryHTNGLJHZ}) {
    // Read again: the indexes and the remembered sums of its rows are gone.
    const auto forget = [this, sheet] {
      // Several handlers share a sheet, so an index may be reset more than once, which changes
      // nothing.
      for (const THandler& handler : kHandlers)
        if (SheetOfPage(int(handler.sheet)) == sheet) indexes_[int(handler.sheet)].reset();
      if (sheet == s_.qryHTNGLJHZ) resourceInputs_.clear();
    };
    auto refreshed = sheet->AfterRefresh;
    // The handler already on the sheet is kept and runs first; replacing it outright would drop
    // what others attached.
    sheet->AfterRefresh = [refreshed, forget](db::DataSet& d) {
      if (refreshed) refreshed(d);
      forget();
    };
    auto opened = sheet->AfterOpen;
    sheet->AfterOpen = [this, opened, sheet, forget](db::DataSet& d) {
      if (opened) opened(d);
      forget();
      for (const THandler& handler : kHandlers) {
        if (SheetOfPage(int(handler.sheet)) != sheet) continue;
        // A listed field that the opened query does not return is skipped.
        if (db::Field* f = d.FindField(QLatin1String(handler.field)))
          f->OnSetText = [this, sheet, field = QString::fromLatin1(handler.field)](db::Field&, const QString& text) {
            RunToldOnce([&] { EditCell(*sheet, field, text); });
          };
      }
    };
  }
}

// Takes one typed value from check to roll-up: find the handler, test the row, store the rounded
// value, run the row rule, post, then roll up. False means that nothing was written, because every
// refusal comes before the undo change is opened.
bool TProgreSheetCalc::EditCell(db::DataSet& rows, const QString& field, const QString& text) {
  if (Closed() || !rows.Active() || rows.IsEmpty()) return false;
  const THandler* handler = nullptr;
  for (const THandler& h : kHandlers)
    if (SheetOfPage(int(h.sheet)) == &rows && field.compare(QLatin1String(h.field), Qt::CaseInsensitive) == 0) handler = &h;
  if (!handler || !handler->guard(rows)) return false;
  const TInContractSheet sheet = handler->sheet;
  const double typed = handler->rounding == TRounding::Text ? 0 : TypedNumber(text);
  // Everything up to EndChange, including the roll-ups started here, falls into one undo change.
  undo_.BeginChange();
  rows.Edit();
  if (field == QLatin1String("SB_JSGSType")) {
    rows.FieldByName(field).SetAsString(text);
    rows.Post();
    // The row is posted before this call because SetCalcType opens its own edits and, for the
    // group row, moves through the sheet.
    SetCalcType(text);
  } else if (field == QLatin1String("SB_FL")) {
    // One rate for both sides; a formula row is priced again at it.
    QString rate;
    RoundTextByFormat4(rate, typed);
    rows.FieldByName(QStringLiteral("SB_FL")).SetAsString(rate);
    rows.FieldByName(QStringLiteral("SD_FL")).SetAsString(rate);
    // Running the rule as a money entry lets the row's type decide. A formula row copies SB_JSGS
    // to SD_JSGS and is priced by money on the declared side, a manual row is priced from its
    // stored SBMoney, and any other row only has its cumulative money entry and the closing SHCELC
    // run.
    RecalcCSXMRow(QStringLiteral("SBMoney"));
    rows.Post();
    if (!RollingUp(sheet)) RollUpCSXM(QStringLiteral("SBMoney"), false);
  } else {
    // The rounded value has to be in the row before the rule runs, since the rule reads the entry
    // from there. On the items sheet, typing 12 into SBL with SDL at 0 makes SDL 12 as well, while
    // an SDL of -1 stays.
    rows.FieldByName(field).SetAsFloat(Rounded(handler->rounding, typed));
    // The typed figure replaces the sum remembered for this row, so that entry is dropped, by
    // bookmark, before the row is priced.
    if (sheet == TInContractSheet::Resources) resourceInputs_.remove(rows.GetBookmark());
    RunRowRule(sheet, rows, field);
    rows.Post();
    // Resource rows have no roll-up here. For the other sheets it follows Post, so it starts from
    // the stored row.
    if (sheet != TInContractSheet::Resources && !RollingUp(sheet)) RollUpSheet(sheet, field, false);
  }
  undo_.EndChange();
  return true;
}

// The calculation type chosen on a measure: the row, or on the 安全文明施工 row every fee item of it,
// priced again on both sides.
void TProgreSheetCalc::SetCalcType(const QString& kind) {
  db::Query& rows = *s_.qryHTNCSXM;
  // An ordinary measure is a single row, and one pass as a declared money entry is enough. The
  // type is written here as well, so the method does not rely on EditCell having stored it.
  if (!TextOf(rows, "Name").contains(kSafetyFee)) {
    rows.Edit();
    rows.FieldByName(QStringLiteral("SB_JSGSType")).SetAsString(kind);
    RecalcCSXMRow(QStringLiteral("SBMoney"));
    rows.Post();
    if (!RollingUp(TInContractSheet::LumpSum)) RollUpCSXM(QStringLiteral("SBMoney"), false);
    return;
  }
  TKeptRow kept(rows);
  rows.Edit();
  // On the group row the quantities and ratios are zeroed, while SBMoney and SDHJ are not touched
  // by this loop.
  for (const char* field : {"SBL", "SBBL", "SDBL", "SDL", "LJL", "SYL"}) rows.FieldByName(QLatin1String(field)).SetAsFloat(0);
  rows.Post();
  const QString group = TextOf(rows, "GUIDC");
  // RecNo counts from 1 and the loop from 0: on record 5 the scan starts at index 4, and
  // SetRecNo(row + 1) leads back to record 5. Rows above the group row are not visited, so its fee
  // items have to stand below it.
  const int first = rows.RecNo() - 1;
  const int guidd = rows.FieldIndex(QStringLiteral("GUIDD"));
  for (int row = first; row < rows.RecordCount(); ++row) {
    // A fee item belongs to the group when its GUIDD equals the group row's GUIDC. Other rows are
    // passed over without moving the cursor to them.
    if (TextAt(rows, row, guidd) != group) continue;
    // Both sides need their own pass, because for a formula row the declared entry does not fill
    // in SDHJ. The second pass tags and prices the approved side.
    for (const char* field : {"SBMoney", "SDHJ"}) {
      // The record is selected again for each field, so the second pass does not depend on where
      // the roll-up left the cursor.
      rows.SetRecNo(row + 1);
      rows.Edit();
      rows.FieldByName(QStringLiteral("SB_JSGSType")).SetAsString(kind);
      RecalcCSXMRow(QLatin1String(field));
      rows.Post();
      if (!RollingUp(TInContractSheet::LumpSum)) RollUpCSXM(QLatin1String(field), false);
    }
  }
}

// Overwrites the approved quantity even when one is already set: with SBL 12 and SDL 5, SDL
// becomes 12, whereas typing 12 into SBL would leave the 5. Running the rule for SDL marks the
// approved side as entered by quantity and hands the row to the labour adjustment.
void TProgreSheetCalc::CopyDeclaredQuantity() {
  db::Query& rows = *s_.qryHTNFBFX;
  if (Closed() || !rows.Active() || rows.IsEmpty() || !BillItem(rows)) return;
  rows.Edit();
  rows.FieldByName(QStringLiteral("SDL")).SetAsFloat(rows.FieldByName(QStringLiteral("SBL")).AsFloat());
  RecalcFBFXRow(QStringLiteral("SDL"));
  rows.Post();
  RollUpFBFX(QStringLiteral("SDL"), false);
}

// Takes the declared quantity from a measured line and records which measurement it came from. The
// row is priced as if SBL had been typed, so an approved quantity of 0 is filled in too.
void TProgreSheetCalc::PickDeclaredQuantity() {
  db::Query& rows = *s_.qryHTNFBFX;
  if (Closed() || !rows.Active() || rows.IsEmpty() || !BillItem(rows)) return;
  if (!Hooks.PickMeasurement) {
    ShowMessageBox(kUnderDevelopment, 1);
    return;
  }
  QString quantity, record;
  // The picker runs before Edit, so cancelling leaves the row untouched and out of edit mode.
  if (!Hooks.PickMeasurement(TextOf(rows, "GUIDC"), quantity, record)) return;
  rows.Edit();
  rows.FieldByName(QStringLiteral("SBL")).SetAsFloat(0);
  rows.FieldByName(QStringLiteral("SBL")).SetAsFloat(StrRoundByFormat1(quantity));
  // GUIDF keeps the key of the measurement item and is posted together with the quantity taken
  // from it.
  rows.FieldByName(QStringLiteral("GUIDF")).SetAsString(record);
  RecalcFBFXRow(QStringLiteral("SBL"));
  rows.Post();
  RollUpFBFX(QStringLiteral("SBL"), false);
}

}  // namespace progress
