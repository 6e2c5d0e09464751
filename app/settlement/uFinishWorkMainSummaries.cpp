// The pages without a bill: the settlement description of a contract (its parties and the formatted
// explanation), and the four summaries of ledger entries settled outside the bill (visas, changes,
// claims, others), taken over from the contract's ledgers.
#include "app/progress/uSelQZ.h"
#include "app/settlement/uFinishLedgerImport.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uConfig.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uMainState.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uUndo.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QLineEdit>
#include <QScopeGuard>

using namespace settlement;

namespace {

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// A negative IsDel marks a deleted row; 0 and above are live.
const QString kLiveRows = QStringLiteral(" IsDel >= 0");

}  // namespace

// ---- the description page -------------------------------------------------------------------------

QList<std::pair<QLineEdit*, const char*>> TfmFinishWorkMain::DescriptionBoxes() const {
  // Saving and wiring both walk this list, so a box added here is stored in its column and also
  // marks the project as modified.
  return {{edtJSDW, "JSUnit"}, {edtJSSHR, "JSSHR"}, {edtSGDW, "SGUnit"}, {edtSGJBR, "SGJBR"},
          {edtZXDW, "ZXUnit"}, {edtZXSHR, "ZXSHR"}, {edtJLDW, "JLUnit"}, {edtJLSHR, "JLSHR"}};
}

// Makes two separate writes: the party row through ZCSaveData, and the formatted note in a
// transaction of its own. Either can take place without the other.
void TfmFinishWorkMain::SaveDescriptionPage() {
  if (qryGCSM->Active()) {
    db::Query& d = *qryGCSM;
    // A contract without a description row gets one on its first save, with a fresh key and the
    // links to its node and contract. Later saves edit that row.
    if (d.IsEmpty()) {
      d.Append();
      d.FieldByName(QStringLiteral("IsDrf")).SetAsInteger(1);
      d.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
      d.FieldByName(QStringLiteral("GUIDB")).SetAsString(DescriptionNodeKey);
      d.FieldByName(QStringLiteral("GUIDE")).SetAsString(ContractKey);
    } else {
      d.Edit();
      // A row whose insert was rolled back is still new.
      db::Field& mark = d.FieldByName(QStringLiteral("IsDrf"));
      mark.SetAsInteger(EditedRowMark(int(mark.AsInteger())));
    }
    // All boxes are written on each save, so a box the user has emptied clears its column.
    for (const auto& [box, field] : DescriptionBoxes()) d.FieldByName(QLatin1String(field)).SetAsString(box->text());
    d.Post();
    ZCSaveData(qryGCSM, QStringLiteral("FinishWork_GCSM"));
  }
  // A note nobody touched keeps its stored bytes: its row is not written at all.
  if (HasRows(*qryBZSM) && edtBZSMContent->Edited()) {
    db::Query& d = *qryBZSM;
    d.Edit();
    d.FieldByName(QStringLiteral("Content")).SetValue(edtBZSMContent->Note());
    d.Post();
    QString error;
    // Post leaves the note in the dataset; ApplyUpdates carries it to the database, inside the
    // transaction. If that fails, the message starts with the table's name.
    if (!RunInProjectTransaction(QStringLiteral("SaveDescriptionPage"), [&] { d.ApplyUpdates(); }, error))
      ShowMessageBox(QStringLiteral("FinishWork_BZSM\r\n") + error, 3);
  }
}

void TfmFinishWorkMain::WireDescriptionPage() {
  // Edits of the page make the project unsaved.
  connect(edtBZSMContent, &TRichNotesMemo::NoteEdited, this, [] { ProjectModified = 1; });
  for (const auto& [box, field] : DescriptionBoxes()) {
    Q_UNUSED(field);
    // textEdited fires when the user types, not on setText, so filling the boxes from the database
    // does not mark the project as modified.
    connect(box, &QLineEdit::textEdited, this, [] { ProjectModified = 1; });
  }
  Steps.SaveDescriptionPage = [this] { SaveDescriptionPage(); };
}

// ---- the summary pages -----------------------------------------------------------------------------

TLedgerSummary TfmFinishWorkMain::LedgerSummaryOf(int kind) {
  // The type numbers do not follow the order of the pages: claims have 4 and others 3. They select
  // stored rows, so they must not be renumbered.
  switch (kind) {
    case nkVisas: return {qryQZHZ, &SelfData.QZHZ, 1, 6};
    case nkChanges: return {qryBGHZ, &SelfData.BGHZ, 2, 7};
    case nkClaims: return {qrySPHZ, &SelfData.SPHZ, 4, 8};
    case nkOthers: return {qryQTHZ, &SelfData.QTHZ, 3, 9};
    // An unknown kind gives a summary without a dataset, which LoadLedgerSummary and
    // SelectLedgerEntries test for before going on.
    default: return {};
  }
}

// The four summaries share the table FinishWork_QTHZ and are told apart by IsType and the
// navigation node.
void TfmFinishWorkMain::LoadLedgerSummary(int kind) {
  const TLedgerSummary summary = LedgerSummaryOf(kind);
  if (!summary.rows) return;
  db::Query& rows = *summary.rows;
  const QString node = NavText("GUIDA");
  OpenSQLData(&rows,
              QStringLiteral("Select * From FinishWork_QTHZ Where IsDel >= 0 And IsType = :t And GUIDB = :n Order By SID"),
              {{QStringLiteral("t"), summary.isType}, {QStringLiteral("n"), node}}, false,
              QStringLiteral("FinishWork_QTHZ"));
  TSelfData& context = *summary.context;
  // The whole context is reset first, so nothing stays from the node shown before. It is filled
  // ahead of the test for rows, so an empty summary has a valid context too.
  context = TSelfData{};
  context.SaveState = 1;
  context.Period = 0;
  context.IsEnd = 0;
  context.NowPeriod = -1;
  context.State = 0;
  context.NavBarTreeGUIDA = node;
  context.NavBarTreeGUIDB = NavText("GUIDB");
  context.HTGUID = NavText("GUIDE");
  if (!HasRows(rows)) return;
  // The query already leaves deleted rows out; this filter hides those whose IsDel turns negative
  // while the page is open.
  if (kind == nkOthers) BeginDataSetFilter(rows, kLiveRows, 0);
  const QString stored = GetConfig()->ReadValue(rows.Name(), node + QStringLiteral("Focused"));
  // Falls back to the first row when nothing is remembered or the remembered row no longer exists.
  if (stored.isEmpty() || !rows.Locate(QStringLiteral("GUIDA"), stored)) rows.First();
}

void TfmFinishWorkMain::LoadVisaSummary() { LoadLedgerSummary(nkVisas); }
void TfmFinishWorkMain::LoadChangeSummary() { LoadLedgerSummary(nkChanges); }
void TfmFinishWorkMain::LoadClaimSummary() { LoadLedgerSummary(nkClaims); }
void TfmFinishWorkMain::LoadOtherSummary() { LoadLedgerSummary(nkOthers); }

// Looks up the contract from the navigation node's GUIDB by way of its root, then opens the
// chooser. Returns true only if the chooser called back with entries; closing it without a choice
// gives false.
bool TfmFinishWorkMain::SelectLedgerEntries(int kind) {
  const TLedgerSummary summary = LedgerSummaryOf(kind);
  if (!summary.rows || !summary.rows->Active()) return false;
  if (!Steps.ChooseLedgerEntries) {
    UnderDevelopment();
    return false;
  }
  // The contract of the node: its root's.
  const QString contract = dmData()
                               .ConJS
                               .ScalarValue(QStringLiteral("Select t.GUIDD From FinishWork_Tree t Where t.GUIDA = "
                                                           "(Select r.GUIDB From FinishWork_Tree r Where r.GUIDA = :b)"),
                                            {{QStringLiteral("b"), NavText("GUIDB")}})
                               .toString();
  bool applied = false;
  // The callback holds references to locals of this method, so the chooser must call it before
  // returning and must not keep it.
  Steps.ChooseLedgerEntries(contract, NavText("GUIDA"), *summary.rows, [&](db::DataSet& entries) {
    ApplyLedgerChoice(kind, entries);
    applied = true;
  });
  return applied;
}

bool TfmFinishWorkMain::SelectVisaEntries() { return SelectLedgerEntries(nkVisas); }
bool TfmFinishWorkMain::SelectChangeEntries() { return SelectLedgerEntries(nkChanges); }
bool TfmFinishWorkMain::SelectClaimEntries() { return SelectLedgerEntries(nkClaims); }
bool TfmFinishWorkMain::SelectOtherEntries() { return SelectLedgerEntries(nkOthers); }

// The kind must be one of the four known ones, since the dataset is used without a test.
// SelectLedgerEntries makes that test before it gets here.
void TfmFinishWorkMain::ApplyLedgerChoice(int kind, db::DataSet& entries) {
  const TLedgerSummary summary = LedgerSummaryOf(kind);
  db::Query& rows = *summary.rows;
  // Whatever happens, the summary shows its live rows again and is read anew next time.
  const auto end = qScopeGuard([&] {
    rows.SetFilter(kLiveRows);
    rows.SetFiltered(true);
    RegisterDataSetName(rows);
  });
  // With the filter off, rows deleted since the load are visible to the matching as well.
  rows.SetFiltered(false);
  // A live visa row is left as it is; the other summaries take the entry's figures again.
  ApplyLedgerEntries(rows, entries, summary.isType, NavText("GUIDA"), ContractKey, kind != nkVisas);
  // Comes after the entries are in, so the fee detail takes the new total.
  if (Steps.SyncFeeDetailTotal) Steps.SyncFeeDetailTotal(summary.feeKind, rows, NavText("GUIDB"));
}

// ---- the code of an other-summary row ----------------------------------------------------------------

void TfmFinishWorkMain::StringField143SetText(db::Field& field, const QString& text) {
  // Lets a code through only if no row of the summary has it. With the codes "A1" and "A2"
  // present, entering "A2" shows the message and leaves the field as it was.
  TUndo undo(this);
  undo.BeginChange();
  db::Query& rows = *qryQTHZ;
  bool taken = false;
  {
    // Every row counts, the edited one and the filtered-out ones too.
    db::ControlsDisabled off(rows);
    // The scan moves the cursor and lifts the filter, so all three settings are kept. The filter
    // is put back before the bookmark, so the cursor returns within the view the user had.
    const db::Bookmark at = rows.GetBookmark();
    const QString filter = rows.Filter();
    const bool filtered = rows.Filtered();
    rows.SetFiltered(false);
    // Stops at the first match. The comparison is exact, so "a1" and "A1" count as different
    // codes.
    for (rows.First(); !rows.Eof() && !taken; rows.Next())
      taken = rows.FieldByName(QStringLiteral("Code")).AsString() == text;
    rows.SetFilter(filter);
    rows.SetFiltered(filtered);
    rows.GotoBookmark(at);
  }
  if (taken) {
    ShowMessageBox(QStringLiteral("存在相同编号费用"), 1);
    return;
  }
  // OnSetText takes the place of the field's usual assignment, so the text is stored only by the
  // call below.
  rows.Edit();
  field.SetAsString(text);
  undo.EndChange();
}

void TfmFinishWorkMain::WireLedgerSummaries() {
  Steps.LoadLedgerSummary = [this](int kind) { LoadLedgerSummary(kind); };
  // Wraps the chooser so that an exception is logged, shown and turned into false.
  // SelectLedgerEntries goes by its own flag, so entries applied before a failure still count as
  // applied.
  Steps.ChooseLedgerEntries = [this](const QString& contract, const QString& node, db::DataSet& summary,
                                     const std::function<void(db::DataSet&)>& apply) {
    try {
      return settlement::ChooseLedgerEntries(this, contract, node, summary, apply);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmFinishWorkMain.SelectLedgerEntries"), ErrorText(e));
      ShowMessageBox(ErrorText(e), 3);
      return false;
    }
  };
  Steps.SyncFeeDetailTotal = [this](int feeKind, db::DataSet& summary, const QString& contractRoot) {
    SyncFeeDetailTotal(feeKind, summary, contractRoot);
  };
  connect(actJGJSSelQZ, &QAction::triggered, this, [this] { SelectShownLedgerEntries(); });
  // A handler already set on the dataset is kept and runs first. The code check is attached again
  // at each open, so it holds for the fields of the newly opened dataset.
  auto before = qryQTHZ->AfterOpen;
  qryQTHZ->AfterOpen = [this, before](db::DataSet& d) {
    if (before) before(d);
    if (db::Field* code = d.FindField(QStringLiteral("Code")))
      code->OnSetText = [this](db::Field& f, const QString& text) { StringField143SetText(f, text); };
  };
}
