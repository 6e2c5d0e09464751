// The roll-ups of the settlement sheets after an edit, on the open datasets: an edit of a heading
// spread to the rows below it, the headings above summed again, the sheet totals handed to the
// fee-formula variables, and the common re-sum of the bill (the measures' labour base, the
// resource summary, the owner-supplied materials).
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishBillSheets.h"
#include "app/settlement/uFinishQTXMTotals.h"
#include "app/settlement/uFinishResourceTakeOver.h"
#include "app/settlement/uFinishSheetIndex.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uTextTools.h"
#include "platform/db/Query.h"

#include <cmath>
#include <utility>

using namespace settlement;
using namespace settlement::fields;

namespace {


// A busy mark set for the life of the guard, cleared however the scope ends.
class TBusy {
 public:
  // The field rules test these marks before they start a spread, so values set during a roll-up do
  // not start another one.
  explicit TBusy(bool& mark) : mark_(mark) { mark_ = true; }
  // Clears the mark instead of restoring its former value, so two guards on one mark must not be
  // nested.
  ~TBusy() { mark_ = false; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  bool& mark_;
};

// Back to the row the roll-up started on with the sheet unfiltered, however the roll-up ends.
class TSheetPosition {
 public:
  // Takes the bookmark at construction, so the guard has to be created before anything moves the
  // cursor or lifts the filter.
  explicit TSheetPosition(db::DataSet& sheet) : sheet_(sheet), at_(sheet.GetBookmark()) {}
  ~TSheetPosition() {
    // A destructor must not let an exception out: during unwinding it would end the program. A
    // failed return to the row is therefore given up silently.
    try {
      sheet_.CheckBrowseMode();
      // The filter goes first, since it could hide the row to return to.
      if (sheet_.Filtered()) sheet_.SetFiltered(false);
      if (at_ && sheet_.BookmarkValid(at_)) sheet_.GotoBookmark(at_);
    } catch (...) {
    }
  }
  TSheetPosition(const TSheetPosition&) = delete;
  TSheetPosition& operator=(const TSheetPosition&) = delete;

 private:
  db::DataSet& sheet_;
  db::Bookmark at_;
};

// May leave the cursor on another row; use it where a TSheetPosition brings the cursor back or the
// row does not matter.
void Unfilter(db::DataSet& sheet) {
  if (sheet.Filtered()) sheet.SetFiltered(false);
}

// Unfiltered, on the row it was on.
void UnfilterOnRow(db::DataSet& sheet) {
  if (!sheet.Filtered()) return;
  const db::Bookmark at = sheet.GetBookmark();
  sheet.SetFiltered(false);
  if (at && sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}

// The entry of a main material in its sheet's main-material list (indexed by GUIDC).
void UpdateMainMaterialEntry(db::DataSet& list, const TSheetIndex& entries, const QString& guidc,
                             const char* quantityColumn, double quantity, const char* moneyColumn, double money) {
  // A material without an entry in the list is no error; RowOf gives a negative row and nothing is
  // written.
  const int row = entries.RowOf(guidc);
  if (row < 0) return;
  GoTo(list, row);
  list.Edit();
  const std::pair<const char*, double> values[] = {{quantityColumn, quantity}, {moneyColumn, money}, {"Ver", 1}, {"Method", 1}};
  // Columns the list does not have are skipped, so lists with different columns can share this
  // routine.
  for (const auto& [column, value] : values)
    if (db::Field* f = list.FindField(QLatin1String(column))) f->SetAsFloat(value);
  list.Post();
}


}  // namespace

// Indexes are kept per sheet, kind field and key field: no kind field and the key GUIDC give
// "<sheet name>||GUIDC". An index that no longer describes the sheet is built anew. A later call
// can therefore replace the object behind the returned reference, so fetch it for each use instead
// of storing it.
TSheetIndex& TfmFinishWorkMain::IndexOf(db::DataSet& sheet, const QString& kindField, const QString& keyField) {
  std::shared_ptr<TSheetIndex>& index = indexes_[sheet.Name() + QLatin1Char('|') + kindField + QLatin1Char('|') + keyField];
  if (!index || !index->Describes(sheet)) index = std::make_shared<TSheetIndex>(sheet, kindField, keyField);
  return *index;
}

// Counts instead of setting a flag, so bulk passes can be nested; the work put off is done when
// the outermost one ends.
TfmFinishWorkMain::TDeferredResum::TDeferredResum(TfmFinishWorkMain& window) : window_(window) {
  ++window_.deferResum_;
}

TfmFinishWorkMain::TDeferredResum::~TDeferredResum() {
  if (--window_.deferResum_ > 0) return;
  // The notes are taken and reset before any work, so an exception below leaves nothing behind for
  // the next pass. The counter is already 0 here, which is why ResumSettlementBill now really sums
  // instead of noting the request again.
  const QList<TLabourFigures> labour = std::exchange(window_.deferredLabour_, {});
  const bool totals = std::exchange(window_.deferredFBFXTotals_, false);
  const int kind = std::exchange(window_.deferredKind_, -1);
  try {
    // Breakdowns and labour rows come before the totals, and the common re-sum comes last.
    window_.SaveDeferredBreakdowns();
    window_.SyncRGFTCRows(labour);
    if (totals) window_.PushJSFBFXTotals();
    if (kind >= 0) window_.ResumSettlementBill(kind);
  } catch (...) {
  }
}

// ---- itemised works ------------------------------------------------------------------------------

void TfmFinishWorkMain::SpreadJSFBFXEdit(const QString& field) {
  // Recalculates and sums within the sheet first, hands on the totals, and re-sums the bill after
  // the inner block. By then the guards have put the cursor back and cleared the busy mark.
  db::Query& sheet = *qryJSFBFX;
  if (!HasRows(sheet)) return;
  {
    TBusy busy(FBFXBusy);
    db::ControlsDisabled quiet(sheet);
    TSheetPosition back(sheet);
    sheet.CheckBrowseMode();
    // The spread has to reach rows that a filter hides, yet must start from the edited row, so the
    // position is kept.
    UnfilterOnRow(sheet);
    const auto materialEntry = [this](db::DataSet& rows) {
      if (HasRows(*qryJSQDFBFXCL))
        UpdateMainMaterialEntry(*qryJSQDFBFXCL, IndexOf(*qryJSQDFBFXCL, QString(), QStringLiteral("GUIDC")),
                                T(rows, "GUIDC"), "YSGCL", F(rows, "JSGCL"), "YSHJ", F(rows, "JSHJ"));
    };
    SpreadFinishFBFXEdit(
        sheet, IndexOf(sheet), field, [this](db::DataSet& rows, const QString& f) { RecalcFBFXRow(rows, f, 0); },
        materialEntry, Unshown(unshownJSFBFX_));
    // A bulk pass hands the totals on once, at its end.
    if (deferResum_ > 0)
      deferredFBFXTotals_ = true;
    else
      PushJSFBFXTotals();
  }
  ResumSettlementBill(1);
}

void TfmFinishWorkMain::PushJSFBFXTotals() {
  if (!HasRows(*qryJSFBFX)) return;
  // The second set of rows is passed along so that the totals cover it together with the sheet;
  // the pointer may be null.
  PostFinishFBFXTotals(*qryJSFBFX, SelfData.JSQDFBFX, unshownJSFBFX_.rows.get());
  // SaveState 0 marks the fee summary as out of date, in the sense the labour and material fee
  // pages give to that value.
  SelfData.JSQDFYHZ.SaveState = 0;
}

// ---- measures ------------------------------------------------------------------------------------

void TfmFinishWorkMain::SpreadMeasureEdit(const QString& field, bool unitPrice) {
  // One routine for both kinds of measures; unitPrice picks the sheet, the busy mark and the row
  // routine.
  db::Query& sheet = unitPrice ? *qryJSDJCS : *qryJSCSXM;
  if (!HasRows(sheet)) return;
  int kind = 0;
  {
    TBusy busy(unitPrice ? DJCSBusy : CSXMBusy);
    db::ControlsDisabled quiet(sheet);
    TSheetPosition back(sheet);
    sheet.CheckBrowseMode();
    // Read while the cursor is still on the edited row; it steers the spread and, after the block,
    // the re-sum.
    kind = I(sheet, "IsType");
    UnfilterOnRow(sheet);
    const auto materialEntry = [this](db::DataSet& rows) {
      if (HasRows(*qryJSQDDJCSCL))
        UpdateMainMaterialEntry(*qryJSQDDJCSCL, IndexOf(*qryJSQDDJCSCL, QString(), QStringLiteral("GUIDC")),
                                T(rows, "GUIDC"), "HTGCL", Q(F(rows, "JSGCL")), "YSHTHJ", M(F(rows, "JSMoney")));
    };
    // RecalcCSXMRow takes no dataset and works on the current row of qryJSCSXM, which is the very
    // sheet being spread in that case.
    const auto recalc = [this, unitPrice](db::DataSet& rows, const QString& f) {
      if (unitPrice)
        RecalcDJCSRow(rows, f, 0);
      else
        RecalcCSXMRow(f);
    };
    SpreadFinishMeasureEdit(sheet, IndexOf(sheet, QStringLiteral("IsType")), field, kind, recalc,
                            unitPrice ? TResourceRowHook() : TResourceRowHook(materialEntry),
                            unitPrice ? Unshown(unshownJSDJCS_) : TUnshownRows());
    // The total-price measures hand on no totals here: ResumSettlementBill posts them after a
    // changed labour base may have altered their amounts.
    if (unitPrice) PostFinishDJCSTotals(sheet, SelfData.JSQDDJCSXM, unshownJSDJCS_.rows.get());
    SelfData.JSQDFYHZ.SaveState = 0;
  }
  ResumSettlementBill(kind);
}

void TfmFinishWorkMain::SpreadJSCSXMEdit(const QString& field) { SpreadMeasureEdit(field, false); }
void TfmFinishWorkMain::SpreadJSDJCSEdit(const QString& field) { SpreadMeasureEdit(field, true); }

void TfmFinishWorkMain::SumJSCSXMTree(const QString& parentKey) {
  // Sums the headings from parentKey upwards and nothing more: no busy mark, no totals handed on
  // and no re-sum of the bill, which remain the caller's part.
  db::Query& sheet = *qryJSCSXM;
  if (!HasRows(sheet)) return;
  TSheetPosition back(sheet);
  sheet.CheckBrowseMode();
  Unfilter(sheet);
  SumAncestors(sheet, IndexOf(sheet, QStringLiteral("IsType")), parentKey, {QStringLiteral("JSMoney")}, false, 0);
}

// ---- other items ---------------------------------------------------------------------------------

void TfmFinishWorkMain::SumJSQTXMTree(const QString& /*field*/) {
  db::Query& sheet = *qryJSQTXM;
  if (!HasRows(sheet)) return;
  {
    TBusy busy(QTXMBusy);
    db::ControlsDisabled quiet(sheet);
    TSheetPosition back(sheet);
    sheet.CheckBrowseMode();
    // Read before the filter is lifted, because that may move the cursor to another row.
    const QString parent = T(sheet, "Parent");
    Unfilter(sheet);
    SumAncestors(sheet, IndexOf(sheet), parent, {QStringLiteral("JSMoney")}, false);
  }
  PushJSQTXMTotals();
}

void TfmFinishWorkMain::PushJSQTXMTotals() {
  if (!HasRows(*qryJSQTXM)) return;
  PostFinishQTXMTotals(*qryJSQTXM, SelfData);
  SelfData.JSQDFYHZ.SaveState = 0;
}

// ---- the common re-sum ---------------------------------------------------------------------------

void TfmFinishWorkMain::ResumSettlementBill(int kind) {
  // During a bulk pass the request is only noted, with the highest kind asked for: -1 at the
  // start, then 0 and 1, leaves 1, so the labour base is still renewed once at the end.
  if (deferResum_ > 0) {
    deferredKind_ = qMax(deferredKind_, kind);
    return;
  }
  // Guards are held by pointer because they cannot be copied and their number depends on which
  // sheets have rows. The positions are declared last and so destroyed first: the cursors return
  // while the controls are still switched off.
  std::vector<std::unique_ptr<db::ControlsDisabled>> quiet;
  std::vector<std::unique_ptr<TSheetPosition>> back;
  for (db::Query* sheet : {qryJSFBFX, qryJSCSXM, qryJSGLJHZ, qryJSDJCS})
    if (HasRows(*sheet)) {
      quiet.push_back(std::make_unique<db::ControlsDisabled>(*sheet));
      back.push_back(std::make_unique<TSheetPosition>(*sheet));
      sheet->CheckBrowseMode();
    }
  SumJSGLJHZ();
  // The labour base of the total-price measures: the itemised works' and the unit-price measures'.
  db::Query& measures = *qryJSCSXM;
  if (HasRows(measures)) {
    Unfilter(measures);
    // Kind 1 alone changes the labour base, for example after an edit of the itemised works. The
    // totals below are posted for the other kinds too.
    if (kind == 1)
      ApplyMeasureLabourBase(measures, IndexOf(measures, QStringLiteral("IsType")),
                             MeasureLabourBase(qryJSFBFX, qryJSDJCS) +
                                 MeasureLabourBase(unshownJSFBFX_.rows.get(), unshownJSDJCS_.rows.get()),
                             [this](db::DataSet&, const QString& f) { RecalcCSXMRow(f); });
    PostFinishZJCSTotals(measures, SelfData.JSQDZJCSXM, SelfData.JSQDZJCSXM_AQWMSG);
  }
  // SumJSGLJHZ returns early when there are no resource rows, so the owner-supplied total is
  // posted here as well.
  SumOwnerSuppliedMaterials();
  SelfData.JSQDFYHZ.SaveState = 0;
  LabourFeesPending = true;
  for (db::Query* list : {qryJSQDFBFXCL, qryJSQDDJCSCL})
    if (list->Active()) Unfilter(*list);
}

void TfmFinishWorkMain::SumJSGLJHZ() {
  db::Query& resources = *qryJSGLJHZ;
  if (!HasRows(resources)) return;
  db::ControlsDisabled quiet(resources);
  TSheetPosition back(resources);
  resources.CheckBrowseMode();
  Unfilter(resources);
  // Both parts are taken over before SumResourceParts adds them up. The sources may include null
  // pointers, since the second set of rows is not always there.
  TakeOverResources(resources, {qryJSFBFX, unshownJSFBFX_.rows.get()}, TResourcePart::Items);
  TakeOverResources(resources, {qryJSCSXM, qryJSDJCS, unshownJSDJCS_.rows.get()}, TResourcePart::Measures);
  SumResourceParts(resources);
  SumOwnerSuppliedMaterials();
}

void TfmFinishWorkMain::SumOwnerSuppliedMaterials() { PostOwnerSuppliedMaterials(*qryJSGLJHZ, SelfData.JSQDGLJHZ); }
