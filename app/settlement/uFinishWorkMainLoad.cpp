// Loading the settlement sheets of the unit project (or material class) chosen: each sheet into its
// dataset, its calculation context prepared, its expanded rows and its remembered row restored.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishSheetIndex.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/shell/uConfig.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeList.h"

#include <QLineEdit>
#include <optional>

using namespace settlement;

namespace {

// Reads the sheets that belong to the row focused in one of three trees: qryChildTreeA for the
// unit sheets, qryChildTreeB for labour, qryChildTreeC for material classes. A loader returns at
// once when its tree has no rows; otherwise it opens its sheet on the tree row's keys, resets the
// calculation context in SelfData and puts the cursor back. Focus and expanded states must be
// taken before a sheet is reopened, because opening replaces its rows. LoadUnitSheets runs the
// unit loaders one after another and logs a failure without stopping the rest.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  // A missing field, a closed dataset and an empty one all give an empty string, so callers can
  // read a key without testing first.
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// Parent and DataID of the unit project's root heading of a bill table (ProID -1); empty when the
// bill has none.
std::pair<QString, QString> BillRoot(const char* table, const QString& contract, const QString& unit) {
  // Both columns come back as one scalar joined by a bar: Parent '01' and DataID '0102' arrive as
  // '01|0102'. IfNull is needed because joining a null makes the whole text null, which would look
  // like a missing root row.
  const QVariant parent = dmData().ConJS.ScalarValue(
      QStringLiteral("Select IfNull(Parent, '') || '|' || IfNull(DataID, '') From %1 Where GUIDE = :u And GUIDD = :c "
                     "And ProID = -1 Order By SID Limit 1")
          .arg(QLatin1String(table)),
      {{QStringLiteral("u"), unit}, {QStringLiteral("c"), contract}});
  // Null here means that no row matched, since a found row yields at least the bar; the caller
  // then gets two empty strings.
  if (parent.isNull()) return {};
  const QStringList parts = parent.toString().split(QLatin1Char('|'));
  return {parts.value(0), parts.value(1)};
}

// Work on one sheet that must not keep the others from loading.
void Guarded(const char* routine, const std::function<void()>& work) {
  try {
    // Only exceptions derived from std::exception stop here; they are logged under the routine's
    // name and the caller carries on with its next step.
    work();
  } catch (const std::exception& e) {
    WriteLog(QLatin1String(routine), ErrorText(e));
  }
}

}  // namespace

// ---- shared steps --------------------------------------------------------------------------------

db::Params TfmFinishWorkMain::UnitParams(const db::DataSet& tree) const {
  // The names c, n and u are what the sheet statements refer to: the contract, the tree row's own
  // key and the unit project's key. An empty tree gives empty n and u, so callers test the tree
  // for rows first.
  return {{QStringLiteral("c"), ContractKey}, {QStringLiteral("n"), Text(tree, "GUIDA")}, {QStringLiteral("u"), Text(tree, "GUIDC")}};
}

// Fills a context for the tree row just loaded. Parent and DataID have to be set after this call,
// never before, since the reset below wipes them.
void TfmFinishWorkMain::PrepareContext(TSelfData& context, const QString& treeRow, const QString& treeGUIDC) const {
  // Assigning a fresh value clears whatever the previous unit project or class left behind,
  // including fields that are not listed below.
  context = TSelfData{};
  context.NavBarTreeGUIDA = NavText("GUIDA");
  context.NavBarTreeGUIDB = NavText("GUIDB");
  context.TreeGUIDA = treeRow;
  context.TreeGUIDC = treeGUIDC;
  context.HTGUID = ContractKey;
  context.SaveState = 1;
  context.Period = 0;
  context.NowPeriod = -1;
  context.IsEnd = 0;
  context.State = 0;
}

// The sheets opened here pass true as the fourth argument of OpenSQLData; LoadDescription calls
// that function directly for the one dataset that needs false.
bool TfmFinishWorkMain::OpenSheet(db::Query* sheet, const QString& sql, const db::Params& params, const QString& table) {
  return OpenSQLData(sheet, sql, params, true, table);
}

// Works in two passes: the rows are scanned for expanded keys and bookmarks, then the tree nodes
// are opened and the cursor is placed. keyField must name the field whose value was saved as
// storedKey, or the lookup finds nothing and the first row is taken.
void TfmFinishWorkMain::RestoreSheetView(db::Query* sheet, widgets::TreeList* tree, const QString& keyField,
                                         const QString& storedKey) {
  if (!HasRows(*sheet)) return;
  // A count instead of a flag: if one restoration starts inside another, the value stays above
  // zero until the outer one has ended.
  ++restoringView_;
  // Without a tree or a bound model the key name stays empty, no expanded row is collected, and
  // only the cursor is restored.
  const QString treeKey = tree && tree->BoundModel() ? tree->BoundModel()->KeyField() : QString();
  QStringList expanded;
  {
    // The scan moves through the whole sheet, so linked controls are held off until this block
    // ends; the nodes are expanded after it.
    db::ControlsDisabled off(*sheet);
    const db::Field* state = sheet->FindField(QStringLiteral("IsExpanded"));
    const db::Field* key = treeKey.isEmpty() ? nullptr : sheet->FindField(treeKey);
    for (sheet->First(); !sheet->Eof(); sheet->Next())
      if (state && key && state->AsInteger() == 1) expanded << key->AsString();
    // Must run before GotoSavedBookmarkByValue below, which looks for storedKey among the
    // bookmarks saved here.
    SaveBookmarksByField(*sheet, keyField);
  }
  if (tree)
    for (const QString& k : expanded)
      if (const widgets::TreeNode node = tree->FindNodeByKey(k)) node.Expand(false);
  // An empty key, or one whose row has gone since it was saved, falls back to the first row.
  if (storedKey.isEmpty() || !GotoSavedBookmarkByValue(*sheet, storedKey)) sheet->First();
  --restoringView_;
}

// Hooks the reading of hidden rows onto the opening and closing of four sheets. Call it once: each
// further call would wrap the handlers again, and the hidden rows would then be read several times
// at every opening.
void TfmFinishWorkMain::WireUnshownRows() {
  // Each reading of a sheet reads with it what the show-only switches hid of its unit project or
  // class; a closed sheet has none.
  const auto follow = [](db::Query* sheet, const std::function<void()>& read, const std::function<void()>& forget) {
    // The handler already set is kept and runs first, so what was attached to the sheet before
    // this call goes on working.
    auto opened = sheet->AfterOpen;
    sheet->AfterOpen = [opened, read, forget](db::DataSet& d) {
      if (opened) opened(d);
      // The old values are dropped before the new reading. If that reading throws, Guarded logs it
      // and the sheet is left with no hidden rows instead of those of the previous unit.
      forget();
      Guarded("ReadUnshownRows", read);
    };
    auto closed = sheet->AfterClose;
    sheet->AfterClose = [closed, forget](db::DataSet& d) {
      if (closed) closed(d);
      forget();
    };
  };
  const auto rowsOf = [](TUnshownSheet& unshown, db::Query* sheet, const QString& sql, const QString& kindField) {
    return [&unshown, sheet, sql, kindField] {
      // The statement runs with the parameters the sheet itself was opened with, so it may use
      // only names that the sheet's loader binds.
      unshown.rows = calc::OpenProjectRows(sql, sheet->GetParams());
      // The index is built over the rows read just above, so both are replaced together and never
      // describe different readings.
      unshown.index = std::make_shared<TSheetIndex>(*unshown.rows, kindField);
    };
  };
  const auto sumOf = [](double& sum, db::Query* sheet, const QString& sql) {
    // The sum goes straight into the window's member held by reference, and is read again at each
    // opening of the sheet.
    return [&sum, sheet, sql] { sum = dmData().ConJS.ScalarValue(sql, sheet->GetParams()).toDouble(); };
  };
  follow(qryJSFBFX, rowsOf(unshownJSFBFX_, qryJSFBFX, JSFBFXUnshownSelect(), QString()),
         [this] { unshownJSFBFX_ = {}; });
  follow(qryJSDJCS, rowsOf(unshownJSDJCS_, qryJSDJCS, JSDJCSUnshownSelect(), QStringLiteral("IsType")),
         [this] { unshownJSDJCS_ = {}; });
  // The sheet totals: the labour rows' differences, the material stages' differences.
  follow(qryRGFTC,
         sumOf(unshownLabourDifference_, qryRGFTC,
               QStringLiteral("Select IfNull(Sum(JCHJ), 0) From FinishWork_RGFTC Where GUIDB = :n And GUIDE = :c "
                              "And IsType = 0 And ProID = 1 And IsDel >= 0 And IfNull(IsHidden, 0) <> 0")),
         [this] { unshownLabourDifference_ = 0; });
  // LoadCLTC opens this sheet with n alone, so unlike the labour sum above, this statement cannot
  // refer to the contract as c.
  follow(qryCLTC,
         sumOf(unshownMaterialDifference_, qryCLTC,
               QStringLiteral("Select IfNull(Sum(JCHJ), 0) From FinishWork_CLTC Where GUIDB = :n And IsType = 1 "
                              "And IsDel >= 0 And IfNull(IsHidden, 0) <> 0")),
         [this] { unshownMaterialDifference_ = 0; });
}

// Lends plain pointers without handing over ownership. They are null until a reading has
// succeeded, and the next opening or closing of the sheet drops the owners, so do not keep the
// result across either.
TUnshownRows TfmFinishWorkMain::Unshown(const TUnshownSheet& unshown) {
  return {unshown.rows.get(), unshown.index.get()};
}

// ---- the bill sheets -----------------------------------------------------------------------------

void TfmFinishWorkMain::LoadJSFBFX() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  const db::Params p = UnitParams(tree);
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  // Has to precede OpenSheet, because the row to remember is the one focused in the rows about to
  // be replaced.
  RememberSheetFocus(QStringLiteral("qryJSFBFX"));
  // The states of the rows expanded before go in first, so the sheet read now shows them.
  FlushExpandJSFBFX();
  OpenSheet(qryJSFBFX, JSFBFXSelect(), p, QStringLiteral("FinishWork_JSFBFX"));
  // A second dataset over the same table and parameters, using the other form of the select.
  // Reopen both together, or one would still hold the previous unit project's rows.
  OpenSheet(qryJSQDFBFXCL, JSFBFXSelect(true), p, QStringLiteral("FinishWork_JSFBFX"));
  PrepareContext(SelfData.JSQDFBFX, row, unit);
  // Set after PrepareContext, which clears both fields. A bill without a root heading leaves them
  // empty.
  std::tie(SelfData.JSQDFBFX.Parent, SelfData.JSQDFBFX.DataID) = BillRoot("CJZDWFBFX", ContractKey, unit);
  QString stored;
  // Focus is kept per tree row and contract, so going back to another unit project finds that
  // unit's own row again.
  GetConfig()->LoadFocused(QStringLiteral("qryJSFBFX"), row + ContractKey, stored);
  RestoreSheetView(qryJSFBFX, TreeList_JSFBFX, QStringLiteral("GUIDC"), stored);
}

// Opens the measure sheet and its material rows, prepares three contexts, and on the way converts
// sheets whose first row still has Ver 0. SafeConstructionAmount is also worked out here, from the
// rows just read.
void TfmFinishWorkMain::LoadJSCSXM() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  const db::Params p = UnitParams(tree);
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  RememberSheetFocus(QStringLiteral("qryJSCSXM"));
  FlushExpandJSCSXM();
  OpenSheet(qryJSCSXM, JSCSXMSelect(), p, QStringLiteral("FinishWork_JSCSXM"));
  OpenSheet(qryJSQDDJCSCL, JSCSXMMaterialSelect(), p, QStringLiteral("FinishWork_JSCSXM"));
  const QString totalRoot = BillRoot("CJZDWZJCSXM", ContractKey, unit).second;
  // The two total-price contexts share one root heading, so it is looked up once before the loop
  // and set after each reset.
  for (TSelfData* context : {&SelfData.JSQDZJCSXM, &SelfData.JSQDZJCSXM_AQWMSG}) {
    PrepareContext(*context, row, unit);
    context->DataID = totalRoot;
  }
  PrepareContext(SelfData.JSQDDJCSXM, row, unit);
  SelfData.JSQDDJCSXM.DataID = BillRoot("CJZDWDJCSXM", ContractKey, unit).second;
  // Cleared before the test for rows, so a unit project with an empty sheet does not keep the
  // amount of the one shown before.
  SafeConstructionAmount = 0;
  if (HasRows(*qryJSCSXM)) {
    if (TGSListValue* vars = GSListValue()) vars->LoadVarNames();
    db::Query& d = *qryJSCSXM;
    db::ControlsDisabled off(d);
    // Ver is read from the first row alone and stands for the whole sheet; the values of later
    // rows are not looked at.
    d.First();
    // Sheets of older settlements get their settlement methods at their first load.
    if (d.FieldByName(QStringLiteral("Ver")).AsInteger() == 0) {
      // Marking the first row keeps the conversion from running again, which would overwrite
      // settlement methods and prices changed since.
      d.Edit();
      d.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
      d.Post();
      // Starts over from the first row, so the row that carries the mark gets its method as well.
      for (d.First(); !d.Eof(); d.Next()) {
        const TMeasureMethod m = MeasureMethod({int(d.FieldByName(QStringLiteral("IsType")).AsInteger()),
                                                int(d.FieldByName(QStringLiteral("ProID")).AsInteger()),
                                                int(d.FieldByName(QStringLiteral("AFLJQ")).AsInteger()),
                                                d.FieldByName(QStringLiteral("Name")).AsString(),
                                                d.FieldByName(QStringLiteral("FYLB")).AsString()});
        d.Edit();
        d.FieldByName(QStringLiteral("ColorID")).SetAsInteger(m.ColorID);
        d.FieldByName(QStringLiteral("JSFS")).SetAsString(m.JSFS);
        // The contract's unit price replaces JSPrice only where the chosen method asks for it; in
        // other rows the price stays as it was.
        if (m.PriceFromContract)
          d.FieldByName(QStringLiteral("JSPrice")).SetAsFloat(d.FieldByName(QStringLiteral("YSHTDJ")).AsFloat());
        // Rows of IsType 0 also take their calculation basis from the text in QFJSBDS_ZhongWen;
        // rows of other types keep the JSJC they have.
        if (d.FieldByName(QStringLiteral("IsType")).AsInteger() == 0)
          d.FieldByName(QStringLiteral("JSJC")).SetAsString(d.FieldByName(QStringLiteral("QFJSBDS_ZhongWen")).AsString());
        d.Post();
      }
    }
    double named = 0, namedFee = 0;
    // The two spellings of the heading are collected separately, and names are compared whole
    // after trimming. Should a name occur twice, the later row counts.
    for (d.First(); !d.Eof(); d.Next()) {
      const QString name = d.FieldByName(QStringLiteral("Name")).AsString().trimmed();
      if (name == QStringLiteral("安全文明施工")) named = d.FieldByName(QStringLiteral("YSHTHJ")).AsFloat();
      if (name == QStringLiteral("安全文明施工费")) namedFee = d.FieldByName(QStringLiteral("YSHTHJ")).AsFloat();
    }
    // The name without the fee suffix wins unless its amount is zero: 5000 and 1200 give 5000,
    // while 0 and 1200 give 1200.
    SafeConstructionAmount = named != 0 ? named : namedFee;
  }
  QString stored;
  GetConfig()->LoadFocused(QStringLiteral("qryJSCSXM"), row + ContractKey, stored);
  RestoreSheetView(qryJSCSXM, TreeList_JSCSXM, QStringLiteral("GUIDC"), stored);
}

// Opens the unit-price measures as a sheet of their own, with the same one-time conversion as
// LoadJSCSXM. There is no RememberSheetFocus call, since this sheet's row is stored under a
// different key.
void TfmFinishWorkMain::LoadJSDJCS() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  FlushExpandJSDJCS();
  // Rows shown here are written back to FinishWork_JSCSXM, the same table that the sheet of
  // LoadJSCSXM belongs to.
  OpenSheet(qryJSDJCS, JSDJCSSelect(), UnitParams(tree), QStringLiteral("FinishWork_JSCSXM"));
  PrepareContext(SelfData.JSQDDJCSXM, row, unit);
  SelfData.JSQDDJCSXM.DataID = BillRoot("CJZDWDJCSXM", ContractKey, unit).second;
  if (HasRows(*qryJSDJCS)) {
    if (TGSListValue* vars = GSListValue()) vars->LoadVarNames();
    db::Query& d = *qryJSDJCS;
    db::ControlsDisabled off(d);
    d.First();
    if (d.FieldByName(QStringLiteral("Ver")).AsInteger() == 0) {
      d.Edit();
      d.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
      d.Post();
      for (d.First(); !d.Eof(); d.Next()) {
        // Type is fixed at 1 and the name, fee class and AFLJQ are left blank, so in this sheet
        // the method depends on ProID alone.
        const TMeasureMethod m = MeasureMethod({1, int(d.FieldByName(QStringLiteral("ProID")).AsInteger()), 0,
                                                QString(), QString()});
        d.Edit();
        d.FieldByName(QStringLiteral("ColorID")).SetAsInteger(m.ColorID);
        d.FieldByName(QStringLiteral("JSFS")).SetAsString(m.JSFS);
        if (m.PriceFromContract)
          d.FieldByName(QStringLiteral("JSPrice")).SetAsFloat(d.FieldByName(QStringLiteral("YSHTDJ")).AsFloat());
        d.Post();
      }
    }
  }
  // The row clicked last, by its DataID.
  const QString stored = GetConfig()->ReadValue(QStringLiteral("qryJSDJCS"), unit + QStringLiteral("Focused"));
  // DataID is the key field here because that is what was stored; the neighbouring sheets go by
  // GUIDC or GUIDA.
  RestoreSheetView(qryJSDJCS, gdListJSDJCS, QStringLiteral("DataID"), stored);
}

void TfmFinishWorkMain::LoadJSQTXM() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  // This sheet is bound to the tree row only, so its statement cannot refer to the contract or the
  // unit project.
  const db::Params p{{QStringLiteral("n"), row}};
  RememberSheetFocus(QStringLiteral("qryJSQTXM"));
  FlushExpandJSQTXM();
  OpenSheet(qryJSQTXM, JSQTXMSelect(), p, QStringLiteral("FinishWork_JSQTXM"));
  // Seven contexts share the same keys, as the parts of this sheet are calculated separately; each
  // must be reset for the new unit project.
  for (TSelfData* context : {&SelfData.JSQDQTXM, &SelfData.JSQDZLJE, &SelfData.JSQDZYGCZJG, &SelfData.JSQDJRG,
                             &SelfData.JSQDZCBFWF, &SelfData.JSQDQZSP, &SelfData.JSQDQT})
    PrepareContext(*context, row, unit);
  // A sheet that opened but has no rows is filled once from the contract and read again. The test
  // for Active keeps a failed opening from passing for an empty sheet, and without a successful
  // extraction nothing is reopened.
  if (qryJSQTXM->Active() && qryJSQTXM->IsEmpty() && ExtractJSQTXM(ContractRootKey, row, unit))
    OpenSheet(qryJSQTXM, JSQTXMSelect(), p, QStringLiteral("FinishWork_JSQTXM"));
  QString stored;
  GetConfig()->LoadFocused(QStringLiteral("qryJSQTXM"), row + ContractKey, stored);
  RestoreSheetView(qryJSQTXM, TreeList_JSQTSM, QStringLiteral("GUIDA"), stored);
}

void TfmFinishWorkMain::LoadJSGLJHZ() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  // Taken from the live dataset before it is reopened; the summary keeps its focus this way and
  // stores nothing in the settings.
  const QString focused = Text(*qryJSGLJHZ, "GUIDC");
  OpenSheet(qryJSGLJHZ, JSGLJHZSelect(), UnitParams(tree), QStringLiteral("FinishWork_JSGLJHZ"));
  PrepareContext(SelfData.JSQDGLJHZ, row, unit);
  db::Query& d = *qryJSGLJHZ;
  if (!HasRows(d)) return;
  // The sheet can show rows although the table holds none for this unit project, so the table
  // itself is asked.
  const bool stored = !dmData()
                           .ConJS
                           .ScalarValue(QStringLiteral("Select 1 From FinishWork_JSGLJHZ Where GUIDB = :n Limit 1"),
                                        {{QStringLiteral("n"), row}})
                           .isNull();
  if (!stored) {
    // A unit project without its summary rows: the next save inserts them all.
    db::ControlsDisabled off(d);
    for (d.First(); !d.Eof(); d.Next()) {
      d.Edit();
      // Touching each row turns it into a pending change, and that is what makes the next save
      // write rows the user never edited.
      d.FieldByName(QStringLiteral("IsDrf")).SetAsInteger(1);
      d.Post();
    }
  }
  // Needed even when nothing was focused, because the loop above leaves the cursor behind the last
  // row.
  if (focused.isEmpty() || !d.Locate(QStringLiteral("GUIDC"), focused)) d.First();
}

void TfmFinishWorkMain::LoadJSFYHZ() {
  const db::DataSet& tree = *qryChildTreeA;
  if (!HasRows(tree)) return;
  // Read before OpenSheet replaces the rows; afterwards the old focus could no longer be found
  // out.
  const QString focused = Text(*qryJSFYHZ, "GUIDA");
  OpenSheet(qryJSFYHZ, JSFYHZSelect(), {{QStringLiteral("n"), Text(tree, "GUIDA")}, {QStringLiteral("c"), ContractKey}},
            QStringLiteral("FinishWork_JSHYHZ"));
  PrepareContext(SelfData.JSQDFYHZ, Text(tree, "GUIDA"), Text(tree, "GUIDC"));
  // Locate does the positioning itself when the earlier row is still there; First is only the
  // fallback.
  if (HasRows(*qryJSFYHZ) && (focused.isEmpty() || !qryJSFYHZ->Locate(QStringLiteral("GUIDA"), focused)))
    qryJSFYHZ->First();
}

void TfmFinishWorkMain::LoadUnitSheets() {
  std::optional<TProgressShown> progress;
  // Five steps for six loaders, because the two measure sheets share one. The progress display is
  // created only while the window is shown; otherwise step does nothing.
  if (shown_) progress.emplace(5, QStringLiteral("数据准备中"));
  const auto step = [&progress] {
    if (progress) progress->Step();
  };
  Guarded("LoadJSFBFX", [this] { LoadJSFBFX(); });
  step();
  // Each loader has its own guard, so an error in this sheet is logged and the unit-price measures
  // below are still loaded.
  Guarded("LoadJSCSXM", [this] { LoadJSCSXM(); });
  Guarded("LoadJSDJCS", [this] { LoadJSDJCS(); });
  step();
  Guarded("LoadJSQTXM", [this] { LoadJSQTXM(); });
  step();
  Guarded("LoadJSGLJHZ", [this] { LoadJSGLJHZ(); });
  step();
  Guarded("LoadJSFYHZ", [this] { LoadJSFYHZ(); });
  step();
}

// ---- the adjustments -----------------------------------------------------------------------------

void TfmFinishWorkMain::FillRGFTCTemplateList() {
  // Emptied before the query, so a failed reading leaves no names instead of outdated ones.
  RGFTCTemplateNames.clear();
  progress::TPreparedStatement names(QStringLiteral(
      "Select Name From FinishWork_RGFTCMB Where IsDel >= 0 And IsType = 1 And UseType = 1 Order By SID"));
  for (const QVariantList& r : names.Rows({})) RGFTCTemplateNames << r.value(0).toString();
}

void TfmFinishWorkMain::LoadRGFTC() {
  const db::DataSet& tree = *qryChildTreeB;
  if (!HasRows(tree)) return;
  const QString row = Text(tree, "GUIDA"), unit = Text(tree, "GUIDC");
  // The template names are a side matter: when they cannot be read, the labour sheet still loads.
  Guarded("FillRGFTCTemplateList", [this] { FillRGFTCTemplateList(); });
  // Runs before the sheet is opened, so that rows it puts into the table are included in the
  // reading below.
  ExtractRGFTC(ContractKey, false, unit, row);
  RememberSheetFocus(QStringLiteral("qryRGFTC"));
  FlushExpandRGFTC();
  // Painting stays off until the last line, which hides the jumps of the cursor while the sheet is
  // filled and searched.
  TreeList_RGFTC->setUpdatesEnabled(false);
  OpenSheet(qryRGFTC, RGFTCSelect(), UnitParams(tree), QStringLiteral("FinishWork_RGFTC"));
  PrepareContext(SelfData.RGFTC, row, unit);
  // The row remembered is stored as its GUIDC followed by its GUIDA.
  const QString stored = GetConfig()->ReadValue(QStringLiteral("qryRGFTC"), row + ContractKey);
  // Called with no stored key on purpose: the remembered value spans two fields, which a bookmark
  // by one field cannot match. Rows are expanded here and the cursor is placed below.
  RestoreSheetView(qryRGFTC, TreeList_RGFTC, QStringLiteral("GUIDA"), QString());
  if (!stored.isEmpty() && HasRows(*qryRGFTC)) {
    db::Query& d = *qryRGFTC;
    // Zero stands for not found, as record numbers start at 1.
    int at = 0;
    {
      db::ControlsDisabled off(d);
      // Both fields are joined for the comparison: GUIDC 'A1' and GUIDA 'B2' match a stored
      // 'A1B2'.
      for (d.First(); !d.Eof(); d.Next())
        if (Text(d, "GUIDC") + Text(d, "GUIDA") == stored) {
          at = d.RecNo();
          break;
        }
    }
    // The move is made after the block, with controls enabled again, so the tree follows the
    // cursor to this row.
    if (at > 0) d.SetRecNo(at);
    else d.First();
  }
  TreeList_RGFTC->setUpdatesEnabled(true);
}

// Labour and material fees live in one table and go through one routine; the kind passed here and
// in LoadCLTCQF keeps their rows apart.
void TfmFinishWorkMain::LoadRGFTCQF() { LoadAdjustFees(*qryChildTreeB, qryRGFTCQF, kLabourTree, SelfData.RGFTCQF); }

void TfmFinishWorkMain::LoadCLTCQF() { LoadAdjustFees(*qryChildTreeC, qryCLTCQF, kMaterialClasses, SelfData.CLFTCQF); }

// The fee rows of the adjustment row focused in tree (made on first look), the focused fee row kept.
void TfmFinishWorkMain::LoadAdjustFees(const db::DataSet& tree, db::Query* fees, int kind, TSelfData& context) {
  if (!HasRows(tree)) return;
  const QString row = Text(tree, "GUIDA");
  const db::Params p{{QStringLiteral("n"), row}, {QStringLiteral("k"), kind}};
  const QString focused = Text(*fees, "GUIDA");
  OpenSheet(fees, TCQFBSelect(), p, QStringLiteral("FinishWork_TCQFB"));
  PrepareContext(context, row, Text(tree, "GUIDC"));
  // Fee rows are created the first time an adjustment row is looked at. Only a sheet that really
  // opened counts as empty, and it is read a second time only if rows were made.
  if (fees->Active() && fees->IsEmpty()) {
    if (CreateTCQFBRows(kind, row, false, NavText("GUIDA")))
      OpenSheet(fees, TCQFBSelect(), p, QStringLiteral("FinishWork_TCQFB"));
  } else if (HasRows(*fees) && (focused.isEmpty() || !fees->Locate(QStringLiteral("GUIDA"), focused))) {
    // Reached when nothing was focused before or that fee row no longer exists; otherwise Locate
    // has already set the cursor.
    fees->First();
  }
}

void TfmFinishWorkMain::LoadCLTC() {
  const db::DataSet& classes = *qryChildTreeC;
  if (!HasRows(classes)) return;
  const QString row = Text(classes, "GUIDA");
  RememberSheetFocus(QStringLiteral("qryCLTC"));
  FlushExpandCLTC();
  // Class rows are found by the class key alone, without contract or unit project.
  OpenSheet(qryCLTC, CLTCSelect(), {{QStringLiteral("n"), row}}, QStringLiteral("FinishWork_CLTC"));
  PrepareContext(SelfData.CLFTC, row, Text(classes, "GUIDC"));
  // Remembered under the class and the rows' GUIDF.
  const QString stored = GetConfig()->ReadValue(QStringLiteral("qryCLTC"), row + Text(*qryCLTC, "GUIDF"));
  // The stored key could be read only after opening, because part of its name is the GUIDF of the
  // row just loaded. With an empty sheet this call returns at once.
  RestoreSheetView(qryCLTC, TreeList_CLTZ, QStringLiteral("GUIDA"), stored);
}

// ---- the description page ------------------------------------------------------------------------

void TfmFinishWorkMain::LoadDescription() {
  // Comes first because everything after it replaces the node key, the datasets and the text
  // boxes, and typed text not yet saved would be lost.
  SaveDescriptionPage();
  // Picks the first live description node under the contract's root. When there is none the key is
  // empty, and no explanation row is created below.
  DescriptionNodeKey = dmData()
                           .ConJS
                           .ScalarValue(QStringLiteral("Select GUIDA From FinishWork_Tree Where GUIDB = :r And IsType = 1 "
                                                       "And IsDel >= 0 Order By SID Limit 1"),
                                        {{QStringLiteral("r"), ContractRootKey}})
                           .toString();
  const db::Params p{{QStringLiteral("n"), DescriptionNodeKey}};
  OpenSQLData(qryGCSM, QStringLiteral("Select * From FinishWork_GCSM Where GUIDB = :n And IsDel >= 0 Order By SID"), p,
              false, QStringLiteral("FinishWork_GCSM"));
  // Without a stored row each box gets an empty text, so nothing of the previously shown contract
  // stays on the page.
  for (const auto& [box, field] : DescriptionBoxes()) box->setText(Text(*qryGCSM, field));
  OpenSheet(qryBZSM, QStringLiteral("Select * From FinishWork_BZSM Where GUIDB = :n And IsDel >= 0 Order By SID"), p,
            QStringLiteral("FinishWork_BZSM"));
  if (qryBZSM->Active() && qryBZSM->IsEmpty() && !DescriptionNodeKey.isEmpty()) {
    qryBZSM->Append();
    qryBZSM->FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    qryBZSM->FieldByName(QStringLiteral("GUIDB")).SetAsString(DescriptionNodeKey);
    qryBZSM->FieldByName(QStringLiteral("GUIDE")).SetAsString(ContractKey);
    qryBZSM->Post();
    // The explanation row exists from the first opening on.
    QString error;
    // The new row is written at once in its own transaction. On failure the user gets the message
    // and the page still opens.
    if (!RunInProjectTransaction(QStringLiteral("LoadDescription"), [this] { qryBZSM->ApplyUpdates(); }, error))
      ShowMessageBox(QStringLiteral("FinishWork_BZSM\r\n") + error, 3);
  }
  // Content is handed over as raw bytes and not as text; without a row the note receives an empty
  // array.
  edtBZSMContent->LoadNote(HasRows(*qryBZSM) ? qryBZSM->FieldByName(QStringLiteral("Content")).Value().toByteArray()
                                             : QByteArray());
}
