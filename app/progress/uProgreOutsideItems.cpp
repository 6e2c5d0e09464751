/*
 * Fills and edits the ProgreHTW sheet, whose rows are tied by GUIDC to ledger entries. Rows arrive
 * from the previous period or from the selection dialog; a carried row has ProID 1, which makes
 * the dialog's pass leave a ticked one as it is. A typed cell is rounded, stored, run through the
 * row calculation and posted, and the totals callback follows if an SD figure was recalculated.
 * Deletion is a mark (IsDel -1), so sums and filters have to leave such rows out.
 */
#include "app/progress/uProgreOutsideItems.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRows.h"
#include "app/progress/uProHTW.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uSelQZ.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

namespace progress {

namespace {

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

// Appends the previous period's live rows that the sheet does not hold yet; true when at least one
// was added. A second run adds nothing, because the GUIDC values are then found.
bool CarryOutsideItems(db::DataSet& sheet, const QString& contract, int period, const QString& page) {
  if (period <= 1 || !sheet.Active()) return false;
  const int previous = GetPreviousPeriod(contract, period);
  if (previous <= 0) return false;
  const std::vector<QVariantList> earlier =
      TPreparedStatement(QStringLiteral("Select GUIDC, Code, Name, TaiType, FYMoney, LJBL, LJMoney, SYBL, SYMoney "
                                        "From ProgreHTW Where IsDel >= 0 And GUIDE = :c And Period = :p Order By SID"))
          .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("p"), previous}});
  bool carried = false;
  db::ControlsDisabled off(sheet);
  for (const QVariantList& row : earlier) {
    // Looks at the rows just appended as well, so a GUIDC that occurs twice in the previous period
    // comes over once.
    if (sheet.FindRow(QStringLiteral("GUIDC"), row.value(0)) >= 0) continue;
    sheet.Append();
    const auto set = [&sheet](const char* field, const QVariant& value) {
      sheet.FieldByName(QLatin1String(field)).SetValue(value);
    };
    set("GUIDA", NewGUIDString());
    set("GUIDB", page);
    set("GUIDC", row.value(0));
    set("Code", row.value(1));
    set("Name", row.value(2));
    set("TaiType", row.value(3));
    set("FYMoney", row.value(4));
    set("LJBL", row.value(5));
    set("LJMoney", row.value(6));
    set("SYBL", row.value(7));
    set("SYMoney", row.value(8));
    set("UpLJMoney", row.value(6));
    set("GUIDE", contract);
    set("IsDel", 0);
    set("Period", period);
    set("ProID", 1);
    // UpLJMoney and LJMoney both start from the earlier LJMoney: with 300 of 1000 reached, the new
    // row opens with 300 in both and 700 remaining.
    sheet.Post();
    carried = true;
  }
  sheet.First();
  return carried;
}

// Stores the current row's SDMoney under its key, then passes on the total of the live rows. An
// empty sheet passes on nothing, not even a zero total.
void PushOutsideApprovedTotal(db::DataSet& rows, const TSelfData& context,
                              const std::function<void(TSelfData context)>& periodFeeSummary) {
  if (!rows.Active() || rows.IsEmpty()) return;
  InProjectTransaction([&] {
    TfmProHTW::WriteOutputValue(rows.FieldByName(QStringLiteral("GUIDA")).AsString(),
                                rows.FieldByName(QStringLiteral("SDMoney")).AsFloat());
    double total = 0;
    const int isDel = rows.FieldIndex(QStringLiteral("IsDel"));
    const int approved = rows.FieldIndex(QStringLiteral("SDMoney"));
    // Read by row index, so the current row stays where it is. Rows marked deleted do not count:
    // 100, a deleted 200 and 50 give 150.
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (rows.RowValue(row, isDel).toInt() >= 0) total += rows.RowValue(row, approved).toDouble();
    // A copy, so the caller's context stays unchanged. The total travels in SBMoney although it is
    // summed from SDMoney.
    TSelfData outside = context;
    outside.SBMoney = total;
    if (TGSListValue* vars = GSListValue()) vars->SetProgreHTWHJ(outside);
    if (periodFeeSummary) periodFeeSummary(outside);
  });
}

// Expects the new value already in the row. True means the SD figures were recalculated and the
// caller has to refresh the totals; any field but the four gives false.
bool RecalcOutsideRow(calc::CalcRow& row, const QString& field) {
  row.Edit();
  if (Is(field, "SBBL")) {
    CalcProgreHTWRow(row, QStringLiteral("SBBL"));
    // An SD rate already set is kept; otherwise it follows the SB rate. Typing 30 with SDBL at 0
    // sets SDBL to 30 and returns true; with SDBL at 20 it stays 20 and the result is false.
    if (row.Float(QStringLiteral("SDBL")) > 0) return false;
    row.SetFloat(QStringLiteral("SDBL"), row.Float(QStringLiteral("SBBL")));
    CalcProgreHTWRow(row, QStringLiteral("SDBL"));
    return true;
  }
  if (Is(field, "SBMoney")) {
    CalcProgreHTWRow(row, QStringLiteral("SBMoney"));
    if (row.Float(QStringLiteral("SDMoney")) > 0) return false;
    row.SetFloat(QStringLiteral("SDMoney"), row.Float(QStringLiteral("SBMoney")));
    CalcProgreHTWRow(row, QStringLiteral("SDMoney"));
    return true;
  }
  if (Is(field, "SDBL") || Is(field, "SDMoney")) {
    CalcProgreHTWRow(row, field);
    return true;
  }
  return false;
}

// The hooks capture this object, so it must live as long as the query can open or take typed text.
// The earlier AfterOpen handler is kept and runs first.
TOutsideItems::TOutsideItems(TProgreSheets& sheets) : s_(sheets) {
  auto opened = s_.qryHTW->AfterOpen;
  s_.qryHTW->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    // Set again at each opening; a column the result lacks is passed over.
    for (const char* field : {"SBBL", "SDBL", "SBMoney", "SDMoney"})
      if (db::Field* f = d.FindField(QLatin1String(field)))
        f->OnSetText = [this, name = QString::fromLatin1(field)](db::Field&, const QString& text) {
          RunToldOnce([&] { EditOutsideCell(name, text); });
        };
  };
}

TOutsideItems::~TOutsideItems() = default;

// False when nothing was written: closed period, no row, or a column other than the four. Rates
// are rounded by RoundByFormat4, money by RoundByFormat3.
bool TOutsideItems::EditOutsideCell(const QString& field, const QString& text) {
  db::Query& rows = *s_.qryHTW;
  if (s_.Closed() || !rows.Active() || rows.IsEmpty()) return false;
  double value = 0;
  if (Is(field, "SBBL") || Is(field, "SDBL"))
    value = RoundByFormat4(TypedNumber(text));
  else if (Is(field, "SBMoney") || Is(field, "SDMoney"))
    value = RoundByFormat3(TypedNumber(text));
  else
    return false;
  rows.Edit();
  // Stored before the calculation, which takes the typed figure from the row.
  rows.FieldByName(field).SetAsFloat(value);
  calc::DataSetRow row(rows);
  const bool approved = RecalcOutsideRow(row, field);
  rows.Post();
  // After the post, so the sum meets the finished row.
  if (approved && SumOutsideContractItems) SumOutsideContractItems();
  return true;
}

void TOutsideItems::actSelQZExecute() {
  db::Query& sheet = *s_.qryHTW;
  const TNavRow nav = s_.NavRow();
  if (s_.Closed() || !sheet.Active() || !nav.Valid()) return;
  TakeLedgerEntries(s_.Form(), sheet, nav.GUIDA, s_.ContractGUID, s_.Period, [this] {
    if (SumOutsideContractItems) SumOutsideContractItems();
  });
}

// Shows the ledger dialog and brings the sheet into line with its ticks. The callback runs after
// acceptance, cancelling and a caught failure alike. If updateApply is given, it replaces
// MarkLedgerEntryApplied.
void TakeLedgerEntries(TfmBaseForm& owner, db::Query& sheet, const QString& page, const QString& contract, int period,
                       const std::function<void()>& afterwards, const TLedgerApply& updateApply) {
  // Puts back the filter that hides deleted rows, which the pass below switches off. An error from
  // the callback is logged and shown here and goes no further.
  const auto finish = [&] {
    sheet.SetFilter(QStringLiteral(" IsDel >= 0"));
    sheet.SetFiltered(true);
    try {
      if (afterwards) afterwards();
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmProgressPayment.SumOutsideContractItems"), ErrorText(e));
      ShowMessageBox(ErrorMessage(QStringLiteral("TfmProgressPayment.SumOutsideContractItems"), e), 3);
    }
  };
  TfmSelQZ dialog(&owner);
  dialog.Mode = TfmSelQZ::ModeProgress;
  dialog.ContractGUID = contract;
  dialog.OwnerGUID = page;
  dialog.InitFilter();
  dialog.LoadList();
  dialog.ApplySelection(sheet);
  if (widgets::Dialogs::ShowModal(dialog) != 1) {
    finish();
    return;
  }
  try {
    db::Query& list = *dialog.qrySel;
    // Locate must also see rows marked deleted; otherwise ticking an entry again would append a
    // second row for it.
    sheet.SetFiltered(false);
    const db::ControlsDisabled quiet(sheet);
    // An entry that could not be marked is logged and the pass goes on.
    const auto mark = [&](const QString& entry, int flag) {
      if (updateApply)
        updateApply(entry, flag);
      else if (!MarkLedgerEntryApplied(entry, flag, contract, period))
        WriteLog(QStringLiteral("MarkLedgerEntryApplied"), entry);
    };
    for (list.First(); !list.Eof(); list.Next()) {
      const QString entry = list.FieldByName(QStringLiteral("GUIDA")).AsString();
      const bool ticked = list.FieldByName(QStringLiteral("IsSel")).AsInteger() == 1;
      const bool held = list.FieldByName(QStringLiteral("Ver")).AsInteger() == 1;
      const bool found = sheet.Locate(QStringLiteral("GUIDC"), entry);
      if (!ticked) {
        if (held && found) {
          sheet.Edit();
          // Marked, not removed, so a later tick can bring the same row back.
          sheet.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
          sheet.Post();
          mark(entry, 0);
        }
        continue;
      }
      const double money = list.FieldByName(QStringLiteral("Money")).AsFloat();
      if (found) {
        // Carried rows keep their figures, and their entry is not marked again.
        if (sheet.FieldByName(QStringLiteral("ProID")).AsInteger() == 1) continue;
        sheet.Edit();
        // A row brought back starts without its old amounts. Both are set to 0 in turn and the
        // figures depending on them recalculated; the returned flag is not needed, as the callback
        // runs at the end anyway.
        if (sheet.FieldByName(QStringLiteral("IsDel")).AsInteger() == -1) {
          calc::DataSetRow row(sheet);
          for (const char* field : {"SBMoney", "SDMoney"}) {
            sheet.FieldByName(QLatin1String(field)).SetAsFloat(0);
            RecalcOutsideRow(row, QLatin1String(field));
          }
        }
        sheet.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
        sheet.FieldByName(QStringLiteral("Code")).SetValue(list.FieldByName(QStringLiteral("Code")).Value());
        sheet.FieldByName(QStringLiteral("Name")).SetValue(list.FieldByName(QStringLiteral("Name")).Value());
        sheet.FieldByName(QStringLiteral("FYMoney")).SetAsFloat(money);
        // The rates and the cumulative and remaining figures refer to the new base.
        calc::DataSetRow row(sheet);
        CalcProgreHTWRow(row, QStringLiteral("SBMoney"));
        CalcProgreHTWRow(row, QStringLiteral("SDMoney"));
        sheet.Post();
      } else {
        sheet.Append();
        // ProID is not set here, so a later pass with the entry still ticked updates the row from
        // the ledger.
        const auto set = [&sheet](const char* field, const QVariant& value) {
          sheet.FieldByName(QLatin1String(field)).SetValue(value);
        };
        set("GUIDA", NewGUIDString());
        set("GUIDB", page);
        set("GUIDC", entry);
        set("Code", list.FieldByName(QStringLiteral("Code")).Value());
        set("Name", list.FieldByName(QStringLiteral("Name")).Value());
        set("GUIDE", contract);
        set("TaiType", list.FieldByName(QStringLiteral("AOperType")).AsInteger() == 2
                           ? QVariant(QStringLiteral("签证台账"))
                           : list.FieldByName(QStringLiteral("TaiType")).Value());
        set("FYMoney", money);
        set("IsDel", 0);
        set("Period", period);
        sheet.Post();
      }
      // Comes after the post, so an entry is marked as applied once its row stands.
      mark(entry, 1);
    }
    RegisterDataSetName(sheet);
  } catch (const std::exception& e) {
    // Entries handled before the failure are not undone here, and the filter and totals are still
    // restored below.
    WriteLog(QStringLiteral("TfmProgressPayment.actSelQZExecute"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("TfmProgressPayment.actSelQZExecute"), e), 3);
  }
  finish();
}

}  // namespace progress
