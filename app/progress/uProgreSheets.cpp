/*
 * Opens, saves and reloads the datasets behind the progress window as the user moves through the
 * navigation tree. The queries are made once on the form, and the current navigation row supplies
 * the contract, node and period they are read for. On a move, SaveShownNode stores the sheets of
 * the node being left and only then takes over the new node's values, so a failed save leaves the
 * old ones standing. After a dataset is saved, AfterDataSetSaved starts the calculations that
 * depend on it, partly through hooks that may be unset.
 */
#include "app/progress/uProgreSheets.h"

#include "app/calc/uGSListValue.h"
#include "app/progress/uProgrePageRows.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "platform/db/Query.h"

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// A missing field and a closed or empty dataset all give an empty text, so callers can read
// without checking first.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}
int Int(const db::DataSet& d, const char* field, int empty = 0) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : empty;
}

const QString kFormName = QStringLiteral("TfmProgressPayment");

}  // namespace

// The names given here are also keys: BillOnlyColumns, SaveFocusedRows and FollowUpSavedDataSet
// compare them as text, so a renamed query has to be renamed there too.
TProgreSheets::TProgreSheets(TfmBaseForm& form) : form_(form) {
  // The navigation rows are written by statements, never by the window's save.
  qryTreeNavBar = form.CreateQuery(QStringLiteral("qryTreeNavBar"), -1);
  qryChildTreeHTN = form.CreateQuery(QStringLiteral("qryChildTreeHTN"));
  qryChildTreeTC = form.CreateQuery(QStringLiteral("qryChildTreeTC"));
  qryCLTCTree = form.CreateQuery(QStringLiteral("qryCLTCTree"));
  // Its names are indented for showing: nothing of it is ever written.
  qryHTNParMoney = form.CreateQuery(QStringLiteral("qryHTNParMoney"), -1);
  qryHTNFBFX = form.CreateQuery(QStringLiteral("qryHTNFBFX"));
  qryJSQDFBFXCL = form.CreateQuery(QStringLiteral("qryJSQDFBFXCL"));
  qryHTNCSXM = form.CreateQuery(QStringLiteral("qryHTNCSXM"));
  qryJSQDDJCSCL = form.CreateQuery(QStringLiteral("qryJSQDDJCSCL"));
  qryHTNDJCS = form.CreateQuery(QStringLiteral("qryHTNDJCS"));
  qryHTNQTXM = form.CreateQuery(QStringLiteral("qryHTNQTXM"));
  qryHTNGLJHZ = form.CreateQuery(QStringLiteral("qryHTNGLJHZ"));
  qryHTNFYHZ = form.CreateQuery(QStringLiteral("qryHTNFYHZ"));
  qryHTW = form.CreateQuery(QStringLiteral("qryHTW"));
  qryRGFTC = form.CreateQuery(QStringLiteral("qryRGFTC"));
  qryRGFTCQF = form.CreateQuery(QStringLiteral("qryRGFTCQF"));
  qryCLTC = form.CreateQuery(QStringLiteral("qryCLTC"));
  qryCLTCQF = form.CreateQuery(QStringLiteral("qryCLTCQF"));
  qryFYHZ = form.CreateQuery(QStringLiteral("qryFYHZ"));
  qryFYHZB = form.CreateQuery(QStringLiteral("qryFYHZB"));
  qryFYHZC = form.CreateQuery(QStringLiteral("qryFYHZC"));
  qryJDFYHZ = form.CreateQuery(QStringLiteral("qryJDFYHZ"));
  qryGCSM = form.CreateQuery(QStringLiteral("qryGCSM"));
  qryBZSM = form.CreateQuery(QStringLiteral("qryBZSM"));
  qryXXJDBJ = form.CreateQuery(QStringLiteral("qryXXJDBJ"));
  // BillOnlyColumns goes by query name, so this has to follow the creation of the queries.
  for (db::Query* sheet : {qryHTNFBFX, qryJSQDFBFXCL, qryHTNCSXM, qryJSQDDJCSCL, qryHTNDJCS})
    for (const QString& column : BillOnlyColumns(sheet->Name())) form.SetFieldAttr(*sheet, column, {false, true, false});
  for (TPageRec* page : {&PageRec.HTN, &PageRec.RGFTC, &PageRec.CLFTC}) {
    page->PageName.clear();
    page->PageIndex = page->ParPageIndex = page->SonPageIndex = -1;
  }
}

TProgreSheets::~TProgreSheets() = default;

// Call it once per change of table. A second call with the same name makes OldItemTable equal to
// ItemTable, and the former name is gone.
void TProgreSheets::RememberItemTableName(const QString& name) {
  OldItemTable = ItemTable;
  ItemTable = name;
}

int TProgreSheets::GetPreviousPeriod(int period) const { return progress::GetPreviousPeriod(ContractGUID, period); }

// Closes the sheets without saving them, so changes worth keeping must be stored before. With both
// kinds back at kNoNode, the next SaveShownNode for a real kind counts as a change but finds no
// sheets to save.
void TProgreSheets::ForgetLoadedSheets() {
  for (db::Query* q : form_.Queries())
    if (q != qryTreeNavBar && q != qryGCSM && q != qryBZSM && q != qryJDFYHZ && q->Active()) q->Close();
  for (TExpansionQueue* queue : {&ItemQueue, &MeasureQueue, &OtherQueue, &LabourQueue}) queue->Clear();
  LoadedKind = RequestedKind = kNoNode;
}

// Of names with equal length the lowest SID wins: among lengths 4, 9 and 9 it is the earlier of
// the two nines.
QString TProgreSheets::LongestTreeName() const {
  return Db()
      .ScalarValue(QStringLiteral("Select Name From ProgreChildTree Where IsDel >= 0 And GUIDB = :k "
                                  "Order By Length(Name) Desc, SID Limit 1"),
                   {{QStringLiteral("k"), NavRow().GUIDB}})
      .toString();
}

// ---- navigation ----------------------------------------------------------------------------------

TNavRow TProgreSheets::NavRow() const {
  TNavRow row;
  const db::DataSet& d = *qryTreeNavBar;
  // Without a current row a default-built TNavRow goes back, and the -7 defaults below are not
  // applied.
  if (!d.Active() || d.IsEmpty()) return row;
  row.GUIDA = Text(d, "GUIDA");
  row.GUIDB = Text(d, "GUIDB");
  row.GUIDE = Text(d, "GUIDE");
  row.Name = Text(d, "Name");
  row.StartDate = Text(d, "StartDate");
  row.StopDate = Text(d, "StopDate");
  row.HTQDJson = Text(d, "HTQDJson");
  // For ProType and IsType, -7 marks a null, so that it can be told from a stored 0. Period and
  // IsEnd make no such difference and read null as 0.
  row.ProType = Int(d, "ProType", -7);
  row.IsType = Int(d, "IsType", -7);
  row.Period = Int(d, "Period");
  row.IsEnd = Int(d, "IsEnd");
  return row;
}

// The inner join leaves out nodes whose contract has no ContractHT row. Contracts follow each
// other by SID, each with its nodes in their own order. The counter goes up before the query runs,
// so it counts attempts.
void TProgreSheets::OpenSQLNavigation() {
  ++navigationReads_;
  form_.OpenSQLData(qryTreeNavBar,
                    QStringLiteral("Select t.* From ProgreTree t Join ContractHT h On h.GUIDA = t.GUIDE "
                                   "Where t.IsShow = 1 And t.IsDel >= 0 Order By h.SID, t.OrderA, t.OrderList, t.SID"),
                    db::Params{}, true, QString());
}

// The remembered node may have been hidden or deleted since. Locate then fails and the first row
// becomes current; the result tells the caller which case it was.
TProgreSheets::TNavStart TProgreSheets::InitNavBar() {
  OpenSQLNavigation();
  if (!qryTreeNavBar->Active() || qryTreeNavBar->IsEmpty()) return TNavStart::Empty;
  const QString remembered = form_.GetConfig()->ReadValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"));
  if (!remembered.isEmpty() && qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) return TNavStart::Remembered;
  qryTreeNavBar->First();
  return TNavStart::First;
}

// This is the entry InitNavBar reads back. SaveShownNode writes a separate one under gdNavBar.
void TProgreSheets::RememberNode(const QString& key) {
  LastNode = key;
  form_.GetConfig()->WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), key);
}

// LoadedKind says which sheets may hold unsaved changes, RequestedKind which kind was asked for
// last. Going from labour to notes saves qryRGFTC and qryRGFTCQF, and then both fields become
// kNodeNotes. With the same kind, contract and GUIDB nothing is saved, but Period and IsEnd are
// still taken over. On false the caller has to stay on the old node, since none of these fields
// has changed.
bool TProgreSheets::SaveShownNode(int kind) {
  const TNavRow nav = NavRow();
  const bool changed = kind != RequestedKind || nav.GUIDE != ContractGUID || nav.GUIDB != NavGUIDB;
  if (changed) {
    bool saved = true;
    switch (LoadedKind) {
      case kNodeImage:
        if (qryXXJDBJ->Active()) saved = ApplyUpdatesInTransaction(*qryXXJDBJ);
        break;
      case kNodeInContract:
        // Runs before the save, so that what it changes in these sheets is stored along with them.
        if (Hooks.RollUpInContractFees) Hooks.RollUpInContractFees(0);
        // Datasets and tables are paired by position, so both lists must keep the same order and
        // length. ItemTable must still name the table that qryHTNFBFX was read from.
        saved = form_.ZCArrSaveData({qryHTNFBFX, qryHTNCSXM, qryHTNQTXM, qryHTNGLJHZ, qryHTNFYHZ},
                                    {ItemTable, QStringLiteral("ProgreHTNCSXM"), QStringLiteral("ProgreHTNQTXM"),
                                     QStringLiteral("ProgreHTNGLJHZ"), QStringLiteral("ProgreHTNFYHZ")},
                                    false);
        break;
      case kNodeOutside: saved = form_.ZCSaveData(qryHTW, QStringLiteral("ProgreHTW")); break;
      case kNodeLabour:
        saved = form_.ZCArrSaveData({qryRGFTC, qryRGFTCQF}, {QStringLiteral("ProgreRGFTC"), QStringLiteral("ProgreTCQFB")},
                                    false);
        break;
      case kNodeMaterial:
        saved = form_.ZCArrSaveData({qryCLTC, qryCLTCQF}, {QStringLiteral("ProgreCLTC"), QStringLiteral("ProgreTCQFB")},
                                    false);
        break;
      case kNodePeriodFees:
        saved = form_.ZCArrSaveData({qryFYHZ, qryFYHZB, qryFYHZC},
                                    {QStringLiteral("ProgreFYHZ"), QStringLiteral("ProgreFYHZ"), QStringLiteral("ProgreFYHZ")},
                                    false);
        break;
      case kNodeNotes: saved = SaveProjectNotes(); break;
      default: break;
    }
    if (!saved) return false;
    LoadedKind = kind;
  }
  // These fields change only after the save, because SaveProjectNotes above still works with the
  // ContractGUID of the node being left.
  RequestedKind = kind;
  Period = nav.Period;
  IsEnd = nav.IsEnd;
  ContractGUID = nav.GUIDE;
  NavGUIDB = nav.GUIDB;
  form_.GetConfig()->WriteValue(QStringLiteral("gdNavBar"), QStringLiteral("CurFocused"), nav.GUIDA);
  return true;
}

// ---- the contract's pages ----------------------------------------------------------------------

TProjectNotes TProgreSheets::OpenNotes() {
  // Has to come before NotesNode changes, or the text on show would be written under the new
  // node's key.
  SaveProjectNotes();
  NotesNode = ProjectNotesNode(ContractGUID);
  const db::Params byNode{{QStringLiteral("n"), NotesNode}};
  const QString parties = QStringLiteral("Select * From ProgreGCSM Where GUIDB = :n");
  form_.OpenSQLData(qryGCSM, parties, byNode, true, QStringLiteral("ProgreGCSM"));
  // On the first visit to a node its row is made, saved and read again, so the dataset holds the
  // row as stored. An empty NotesNode gets no row, as there is nothing to file it under.
  if (qryGCSM->Active() && qryGCSM->IsEmpty() && !NotesNode.isEmpty()) {
    qryGCSM->Append();
    qryGCSM->FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    qryGCSM->FieldByName(QStringLiteral("GUIDB")).SetAsString(NotesNode);
    qryGCSM->FieldByName(QStringLiteral("GUIDE")).SetAsString(ContractGUID);
    qryGCSM->Post();
    form_.ZCSaveData(qryGCSM, QStringLiteral("ProgreGCSM"));
    form_.OpenSQLData(qryGCSM, parties, byNode, true, QStringLiteral("ProgreGCSM"));
  }
  TProjectNotes notes;
  const db::DataSet& g = *qryGCSM;
  notes.JSUnit = Text(g, "JSUnit");
  notes.SGUnit = Text(g, "SGUnit");
  notes.ZXUnit = Text(g, "ZXUnit");
  notes.JLUnit = Text(g, "JLUnit");
  notes.JSSHR = Text(g, "JSSHR");
  notes.SGJBR = Text(g, "SGJBR");
  notes.ZXSHR = Text(g, "ZXSHR");
  notes.JLSHR = Text(g, "JLSHR");
  OpenProjectNoteRow(*qryBZSM, NotesNode, ContractGUID, [this](db::Query& q, const QString& sql, const db::Params& params) {
    return form_.OpenSQLData(&q, sql, params, true, QString());
  });
  // Content is fetched as bytes and does not pass through a text conversion.
  if (qryBZSM->Active() && !qryBZSM->IsEmpty())
    notes.Content = qryBZSM->FieldByName(QStringLiteral("Content")).Value().toByteArray();
  return notes;
}

bool TProgreSheets::SaveProjectNotes() {
  // Having no source means there is nothing to store. That counts as success, so SaveShownNode
  // does not hold up the move. The source is called at the time of saving and so gives the content
  // as it is then.
  if (!NotesSource) return true;
  return WriteProjectNotes(*qryGCSM, *qryBZSM, NotesNode, ContractGUID, NotesSource(),
                           [this](db::DataSet& parties) { return form_.ZCSaveData(&parties, QStringLiteral("ProgreGCSM")); });
}

// Payment records refer in GUIDB to the navigation row's GUIDA, whereas LongestTreeName looks up
// by the row's GUIDB. The two keys are not interchangeable.
void TProgreSheets::OpenPaymentRecords() {
  form_.OpenSQLData(qryJDFYHZ,
                    QStringLiteral("Select * From ProgreJDFYHZ Where IsDel >= 0 And GUIDB = :n Order By Period, SID"),
                    {{QStringLiteral("n"), NavRow().GUIDA}}, true, QStringLiteral("ProgreJDFYHZ"));
}

// ---- saving ---------------------------------------------------------------------------------------

void TProgreSheets::SaveFocusedRows(const QString& dataSetName) {
  struct TFocus {
    db::Query* sheet;
    const char* key2;
    const char* value;
  };
  // The place is filed under GUIDB joined with key2: "N1" and "C1" give "N1C1". The first three
  // sheets remember GUIDC, the bill row's key, which does not contain the period as a made-up
  // GUIDA does, so the same bill row can be found in another period.
  const TFocus focuses[] = {{qryHTNFBFX, "GUIDE", "GUIDC"}, {qryHTNCSXM, "GUIDE", "GUIDC"},
                            {qryRGFTC, "GUIDE", "GUIDC"},   {qryHTNQTXM, "GUIDE", "GUIDA"},
                            {qryCLTC, "GUIDF", "GUIDA"}};
  for (const TFocus& f : focuses) {
    // An empty name means all the sheets in the table above.
    if (!dataSetName.isEmpty() && f.sheet->Name() != dataSetName) continue;
    if (!f.sheet->Active() || f.sheet->IsEmpty()) continue;
    form_.GetConfig()->SaveFocused(f.sheet->Name(), Text(*f.sheet, "GUIDB") + Text(*f.sheet, f.key2),
                                   Text(*f.sheet, f.value));
  }
}

// Notes and qryXXJDBJ have write routines of their own and are stored at once; the others are
// handed to the form together with their table. Several datasets can share a table: qryHTNCSXM and
// qryHTNDJCS both go to ProgreHTNCSXM, where IsType tells their rows apart.
void TProgreSheets::CollectDataLists() {
  SaveProjectNotes();
  SaveFocusedRows();
  form_.AddDataList(qryHTNFBFX, ItemTable);
  form_.AddDataList(qryHTNCSXM, QStringLiteral("ProgreHTNCSXM"));
  form_.AddDataList(qryHTNDJCS, QStringLiteral("ProgreHTNCSXM"));
  form_.AddDataList(qryHTNQTXM, QStringLiteral("ProgreHTNQTXM"));
  form_.AddDataList(qryHTNGLJHZ, QStringLiteral("ProgreHTNGLJHZ"));
  form_.AddDataList(qryHTW, QStringLiteral("ProgreHTW"));
  form_.AddDataList(qryHTNFYHZ, QStringLiteral("ProgreHTNFYHZ"));
  for (db::Query* fees : {qryFYHZ, qryFYHZB, qryFYHZC}) form_.AddDataList(fees, QStringLiteral("ProgreFYHZ"));
  form_.AddDataList(qryCLTCTree, QStringLiteral("ProgreChildTree"));
  if (qryXXJDBJ->Active()) ApplyUpdatesInTransaction(*qryXXJDBJ);
  form_.AddDataList(qryRGFTC, QStringLiteral("ProgreRGFTC"));
  form_.AddDataList(qryRGFTCQF, QStringLiteral("ProgreTCQFB"));
  form_.AddDataList(qryCLTC, QStringLiteral("ProgreCLTC"));
  form_.AddDataList(qryCLTCQF, QStringLiteral("ProgreTCQFB"));
  form_.AddDataList(qryJDFYHZ, QStringLiteral("ProgreJDFYHZ"));
}

void TProgreSheets::AfterDataSetSaved(db::DataSet& dataSet) {
  RunToldOnce([&] { FollowUpSavedDataSet(dataSet); });
}

// Contract sheets are matched by name and share one hook that receives it; the adjustment sheets
// are matched by identity. For those, saving the sheet recalculates its fee rows, and saving the
// fee rows calls the roll-up hook. Any other dataset needs no follow-up.
void TProgreSheets::FollowUpSavedDataSet(db::DataSet& dataSet) {
  const QString name = dataSet.Name();
  static const QStringList inContract{QStringLiteral("qryHTNFBFX"), QStringLiteral("qryHTNCSXM"),
                                      QStringLiteral("qryHTNDJCS"), QStringLiteral("qryHTNQTXM"),
                                      QStringLiteral("qryHTNGLJHZ"), QStringLiteral("qryHTNFYHZ")};
  if (inContract.contains(name)) {
    if (Hooks.AfterSaveSheet) Hooks.AfterSaveSheet(name);
  } else if (&dataSet == qryRGFTC) {
    // The fee rows are calculated only when the value list exists and the fee sheet is open, while
    // SaveLabourExpansion runs either way.
    if (TGSListValue* vars = GSListValue(); vars && qryRGFTCQF->Active()) vars->CalcFeeRows(SelfData.RGFTC, *qryRGFTCQF);
    SaveLabourExpansion();
  } else if (&dataSet == qryRGFTCQF) {
    if (Hooks.RollUpLabourAdjustFees) Hooks.RollUpLabourAdjustFees();
  } else if (&dataSet == qryCLTC) {
    if (TGSListValue* vars = GSListValue(); vars && qryCLTCQF->Active()) vars->CalcFeeRows(SelfData.CLFTC, *qryCLTCQF);
  } else if (&dataSet == qryCLTCQF) {
    if (Hooks.RollUpMaterialAdjustFees) Hooks.RollUpMaterialAdjustFees();
  }
}

// ---- notifications ----------------------------------------------------------------------------------

void TProgreSheets::ReloadOpenQueries() {
  for (db::Query* q : form_.Queries()) {
    // Leaving out the navigation query keeps the current node in place. A query without SQL text
    // has nothing to run again.
    if (q == qryTreeNavBar || !q->Active() || q->SQL().trimmed().isEmpty()) continue;
    const db::Field* sid = q->FindField(QStringLiteral("SID"));
    // Read before the refresh, because afterwards the cursor no longer tells which row the user
    // was on.
    const QVariant at = sid && !q->IsEmpty() ? sid->Value() : QVariant();
    form_.RefreshQuery(q);
    // A row that had no SID, or is gone after the refresh, sends the cursor to the first row.
    if (at.isNull() || !q->Locate(QStringLiteral("SID"), at)) q->First();
  }
}

// Unlike ReloadOpenQueries, this does not ask whether a sheet is open and does not look for the
// former row afterwards.
void TProgreSheets::ReopenFeeSheets() {
  for (db::Query* q : {qryRGFTCQF, qryCLTCQF, qryFYHZ, qryFYHZB, qryFYHZC}) form_.RefreshQuery(q);
}

}  // namespace progress
