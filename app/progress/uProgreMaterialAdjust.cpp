/*
 * Keeps the material price adjustment of a period: typed or imported prices, quantities and fee
 * items. A changed row goes through CalcProgreCLTCRow and is posted, the rows are summed with the
 * context SelfData.CLFTC, the fee items are computed with that context, and their "合计" row is
 * rolled up into the period fee summary. While CLFTC.SaveState is 0, showing the fee page computes
 * the items. Changes arriving from the in-contract sheets take a second path, which works on
 * stored rows in a transaction and collects the touched classes in ChangedClasses for the fee
 * pass.
 */
#include "app/progress/uProgreMaterialAdjust.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/import/uImportXLS.h"
#include "app/import/uXLSImport.h"
#include "app/progress/uProgreAdjustFees.h"
#include "app/progress/uProgreAdjustShared.h"
#include "app/progress/uProgreAdjustSummary.h"
#include "app/progress/uProgreAdjustTotals.h"
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/shell/uGSCom.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QHash>

#include <QScopedValueRollback>

namespace progress {

namespace {

const QString kFeeTotal = QStringLiteral("合计");

// A missing field, a closed dataset and one without rows all read as empty text, so the callers
// need no checks of their own.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

int Int(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : 0;
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// Every shown row visited, the dataset's place and controls kept.
void EachShownRow(db::DataSet& rows, const std::function<void()>& visit) {
  if (!HasRows(rows)) return;
  const db::ControlsDisabled quiet(rows);
  // Visits may edit and post, so the place is kept as a bookmark and not as a row number. Rows
  // hidden by the filter are not visited.
  const db::Bookmark at = rows.GetBookmark();
  for (rows.First(); !rows.Eof(); rows.Next()) visit();
  if (at) rows.GotoBookmark(at);
}

}  // namespace

// The ticked fields are alternatives: with Code and Name ticked and the text "pipe", a row named
// "Steel Pipe" matches whatever its code. With nothing ticked the text is ignored and every row
// matches.
bool TMaterialSearch::Matches(const std::function<QString(const QString& field)>& value) const {
  const std::pair<bool, const char*> fields[] = {{code, "Code"}, {name, "Name"}, {unit, "Unit"}, {spec, "GGXH"}};
  bool any = false;
  for (const auto& [ticked, field] : fields) {
    if (!ticked) continue;
    any = true;
    if (value(QLatin1String(field)).contains(text, Qt::CaseInsensitive)) return true;
  }
  return !any;
}

// The class part gets the same summary query and calls back into OpenMaterialClass, so both work
// on one dataset. The hooks and callbacks hold this object's address, so it must stay in place
// while they are set.
TMaterialAdjust::TMaterialAdjust(TProgreSheets& sheets) : s_(sheets), classes_(sheets) {
  qryCLFTCSumMoney = s_.Form().CreateQuery(QStringLiteral("qryCLFTCSumMoney"), -1);
  classes_.qryCLFTCSumMoney = qryCLFTCSumMoney;
  classes_.ShowClass = [this] { OpenMaterialClass(); };
  RecalcPeriodFeeSummary = [this](TSelfData context) {
    CalcProgreFYHZ(context);
    for (db::Query* sheet : {s_.qryFYHZ, s_.qryFYHZB, s_.qryFYHZC}) RegisterDataSetName(*sheet);
  };
  s_.Hooks.RollUpMaterialAdjustFees = [this] { RollUpMaterialAdjustFees(); };
  // Items first, total second: the roll-up reads the "合计" row of the items that have just been
  // computed.
  s_.Hooks.RecalcMaterialFees = [this] {
    RecalcMaterialFees();
    RollUpMaterialAdjustFees();
  };
  BindEdits();
}

// The sheets are held by reference and may outlive this object; a hook left set would call into it
// after its end.
TMaterialAdjust::~TMaterialAdjust() {
  s_.Hooks.RollUpMaterialAdjustFees = nullptr;
  s_.Hooks.RecalcMaterialFees = nullptr;
}

bool TMaterialAdjust::Closed() const { return s_.Closed(); }

void TMaterialAdjust::Guarded(const QString& routine, const std::function<void()>& work) {
  GuardedAdjustWork(routine, work);
}

void TMaterialAdjust::BindEdits() {
  // Each column routed to EditMaterialCell needs a branch there; without one the edit is cancelled
  // and the typed text is lost.
  RouteTypedTexts(*s_.qryCLTC, {QStringLiteral("GS"), QStringLiteral("JPrice"), QStringLiteral("CGPrice"), QStringLiteral("JSDJ"), QStringLiteral("TZFW")},
                  [this](const QString& field, const QString& text) { EditMaterialCell(field, text); });
  RouteTypedTexts(*s_.qryCLTCQF, {QStringLiteral("JSJC"), QStringLiteral("Tax")},
                  [this](const QString& field, const QString& text) { EditMaterialFee(field, text); });
}

// ---- rows -------------------------------------------------------------------------------------------

void TMaterialAdjust::RecalcMaterialAdjustRow(const QString& field) {
  db::Query& rows = *s_.qryCLTC;
  if (!HasRows(rows)) return;
  // The field tells the row formula which input changed. The Post belongs here: callers put the
  // row in edit, set their values and leave the posting to this call.
  CalcProgreCLTCRow(rows, field);
  rows.Post();
}

void TMaterialAdjust::SumMaterialAdjust() { SumMaterialAdjustRows(*s_.qryCLTC, s_.SelfData.CLFTC); }

void TMaterialAdjust::RecalcMaterialAdjustRows(const QString& field) {
  EachShownRow(*s_.qryCLTC, [&] { RecalcMaterialAdjustRow(field); });
  SumMaterialAdjust();
}

bool TMaterialAdjust::EditMaterialCell(const QString& field, const QString& text) {
  db::Query& rows = *s_.qryCLTC;
  if (Closed() || !HasRows(rows)) return false;
  QString rule = field;
  rows.Edit();
  if (field == QLatin1String("GS")) {
    rows.FieldByName(field).SetAsString(text);
    // The pricing mode is no figure of its own, so the row is priced as though CGPrice had been
    // typed.
    rule = QStringLiteral("CGPrice");
  } else if (field == QLatin1String("JPrice") || field == QLatin1String("CGPrice") || field == QLatin1String("JSDJ")) {
    rows.FieldByName(field).SetAsFloat(RoundByFormat2(TypedNumber(text)));
  } else if (field == QLatin1String("TZFW")) {
    rows.FieldByName(field).SetAsFloat(RoundByFormat4(TypedNumber(text)));
  } else {
    // The row is already in edit; an unknown column puts it back and reports that nothing was
    // taken.
    rows.Cancel();
    return false;
  }
  RecalcMaterialAdjustRow(rule);
  SumMaterialAdjust();
  return true;
}

void SetMaterialPriceMode(db::DataSet& rows, const QString& mode, const std::function<void(const QString&)>& priceRow) {
  EachShownRow(rows, [&] {
    if (rows.FieldByName(QStringLiteral("GS")).AsString() == mode) return;
    rows.Edit();
    rows.FieldByName(QStringLiteral("GS")).SetAsString(mode);
    // Priced by CGPrice, as for a mode typed into a single cell. The row is still in edit, so the
    // callback also has to post it.
    priceRow(QStringLiteral("CGPrice"));
  });
}

void SetMaterialRiskCoefficients(db::DataSet& rows, double rise, double fall,
                                 const std::function<void(const QString&)>& priceRow) {
  // The fall is stored with the sign it is given: a rise of 5 and a fall of -5 put 5 into UpFXXS
  // and -5 into DownFXXS, and the label names the fall first. Passing 5 for both would store a
  // positive DownFXXS.
  QString riseText, fallText;
  RoundTextByFormat4(riseText, rise);
  RoundTextByFormat4(fallText, fall);
  EachShownRow(rows, [&] {
    rows.Edit();
    rows.FieldByName(QStringLiteral("UpFXXS")).SetAsFloat(RoundByFormat4(rise));
    rows.FieldByName(QStringLiteral("DownFXXS")).SetAsFloat(RoundByFormat4(fall));
    rows.FieldByName(QStringLiteral("FXXSLabel")).SetAsString(fallText + QStringLiteral("% ; ") + riseText + QStringLiteral("%"));
    priceRow(QStringLiteral("JPrice"));
  });
}

void ImportMaterialPrices(db::DataSet& rows, const QString& field, const std::function<void()>& priced) {
  TfmXLSImport* form = PriceImportForm();
  form->Option->Run(&rows, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")},
                    {field}, [priced](db::DataSet&) { priced(); });
}

void TMaterialAdjust::SetPriceMode(const QString& mode) {
  if (Closed()) return;
  // The lambda prices the current row of qryCLTC whatever dataset is being walked, so the two have
  // to be the same dataset.
  SetMaterialPriceMode(*s_.qryCLTC, mode, [this](const QString& field) { RecalcMaterialAdjustRow(field); });
  SumMaterialAdjust();
}

void TMaterialAdjust::SetRiskCoefficients(double rise, double fall) {
  db::Query& rows = *s_.qryCLTC;
  if (Closed() || !rows.Active()) return;
  SetMaterialRiskCoefficients(rows, rise, fall, [this](const QString& field) { RecalcMaterialAdjustRow(field); });
  SumMaterialAdjust();
}

void TMaterialAdjust::SetStageRatio(double ratio) {
  db::Query& rows = *s_.qryCLTC;
  if (Closed() || !rows.Active()) return;
  EachShownRow(rows, [&] {
    rows.Edit();
    rows.FieldByName(QStringLiteral("TZFW")).SetAsFloat(RoundByFormat4(ratio));
    RecalcMaterialAdjustRow(QStringLiteral("TZFW"));
  });
  SumMaterialAdjust();
}

void TMaterialAdjust::ImportPricesFromWorkbook(const QString& field) {
  db::Query& rows = *s_.qryCLTC;
  if (Closed() || !rows.Active()) return;
  ImportMaterialPrices(rows, field, [this, field] { RecalcMaterialAdjustRows(field); });
}

void TMaterialAdjust::ImportPricesByCodeAndName(const QString& field) {
  db::Query& rows = *s_.qryCLTC;
  if (Closed() || !rows.Active()) return;
  // On a false result the rows are neither priced nor summed.
  if (!ImportExcelEdit(rows)) return;
  RecalcMaterialAdjustRows(field);
}

// ---- fee items -----------------------------------------------------------------------------------------

bool TMaterialAdjust::EditMaterialFee(const QString& field, const QString& text) {
  db::Query& fees = *s_.qryCLTCQF;
  // editingFee_ stops a second entry: storing the item writes to the dataset whose typed texts are
  // routed here. The rollback object resets the flag on an exception too; otherwise no fee cell
  // could be edited again.
  if (editingFee_ || Closed() || !HasRows(fees)) return false;
  const QScopedValueRollback<bool> guard(editingFee_, true);
  return TypeAdjustFeeItem(fees, s_.SelfData.CLFTC, field, text);
}

void TMaterialAdjust::EditMaterialFeeFormula() {
  db::Query& fees = *s_.qryCLTCQF;
  if (Closed() || !HasRows(fees)) return;
  QString formula;
  EditFeeFormula(fees.FieldByName(QStringLiteral("JSJC")).AsString(), fees, QStringLiteral("CLTCQF"), formula);
  EditMaterialFee(QStringLiteral("JSJC"), formula);
}

// Works on the fee rows held now and on the context of the class they belong to; once another
// class is loaded, the earlier one can no longer be computed here.
void TMaterialAdjust::RecalcMaterialFees() { CalcAdjustFeeItems(s_.SelfData.CLFTC, *s_.qryCLTCQF); }

// Shared by the shown class and by the stored classes of RecalcMaterialAdjustFeesOfClasses. The
// context, not the window, says whose total is posted, so rows and context must belong to the same
// class.
void TMaterialAdjust::RollUpFees(db::DataSet& fees, TSelfData context) {
  PostAdjustFeeTotal(kMaterialFeeItems, fees, context, RecalcPeriodFeeSummary);
  RegisterDataSetName(*qryCLFTCSumMoney);
}

void TMaterialAdjust::RollUpMaterialAdjustFees() {
  db::Query& fees = *s_.qryCLTCQF;
  if (Closed() || !HasRows(fees)) return;
  // Without a "合计" row there is no total to post, and the figures above the class stay as they
  // are.
  const int total = fees.FindRow(QStringLiteral("Label"), kFeeTotal);
  if (total < 0) return;
  TSelfData& context = s_.SelfData.CLFTCQF;
  context.SBMoney = fees.RowValue(total, fees.FieldIndex(QStringLiteral("Money"))).toDouble();
  context.UpdateA = NowStamp();
  RollUpFees(fees, context);
}

void TMaterialAdjust::MaterialFeesShown() {
  // 0 means the fee items are due. Any other state returns at once, so paging back and forth does
  // not compute them again; OpenMaterialClass sets 1 for items it has just read.
  if (s_.SelfData.CLFTC.SaveState != 0) return;
  Guarded(QStringLiteral("TfmProgressPayment.tsCLQFShow"), [this] {
    RecalcMaterialFees();
    RollUpMaterialAdjustFees();
  });
  s_.SelfData.CLFTC.SaveState = 1;
}

void TMaterialAdjust::ReSumMaterial() {
  if (Closed()) return;
  Guarded(QStringLiteral("TfmProgressPayment.actCLFTCReSumExecute"), [this] {
    // The order follows the dependencies: row figures and their sum, then the items based on the
    // sum, then the total based on the items.
    RecalcMaterialAdjustRows(QStringLiteral("CGPrice"));
    RecalcMaterialFees();
    RollUpMaterialAdjustFees();
  });
}

void TMaterialAdjust::ReloadMaterialFees() {
  if (Closed() || !HasRows(*s_.qryCLTCTree)) return;
  Guarded(QStringLiteral("TfmProgressPayment.actCLFTCReLoadExecute"), [this] {
    // The items are created for the chosen class outside the held dataset, so that has to be read
    // again before it is computed; without the refresh the old items would be calculated and
    // rolled up.
    CreateAdjustFeeItems(kMaterialFeeItems, Text(*s_.qryCLTCTree, "GUIDA"), true, s_.NavRow().GUIDA, s_.ContractGUID);
    s_.Form().RefreshQuery(s_.qryCLTCQF);
    RecalcMaterialFees();
    RollUpMaterialAdjustFees();
  });
}

// ---- refreshes from the in-contract sheets -------------------------------------------------------------

TSelfData TMaterialAdjust::ClassContext(const TSelfData& context, const QString& cls) const {
  return MaterialClassContext(context, cls);
}

// Starts from a freshly initialised context and takes over only the contract; period and page come
// from the period's IsType 4 node, the tree keys from the class row. If the class is not found,
// TreeGUIDA is left as InitSelfData set it, and RecalcMaterialAdjustFeesOfClasses skips a class
// whose key is empty.
TSelfData MaterialClassContext(const TSelfData& context, const QString& cls) {
  TSelfData fresh;
  InitSelfData(fresh);
  fresh.HTGUID = context.HTGUID;
  const std::vector<QVariantList> node =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, Period From ProgreTree Where IsDel >= 0 And IsType = 4 And "
                                        "GUIDB = :k Order By SID Limit 1"))
          .Rows({{QStringLiteral("k"), context.NavBarTreeGUIDB}});
  if (!node.empty()) {
    fresh.NavBarTreeGUIDA = node.front().value(0).toString();
    fresh.NavBarTreeGUIDB = node.front().value(1).toString();
    fresh.Period = node.front().value(2).toInt();
  }
  const std::vector<QVariantList> row =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, GUIDC From ProgreChildTree Where GUIDA = :g"))
          .Rows({{QStringLiteral("g"), cls}});
  if (!row.empty()) {
    fresh.TreeGUIDA = row.front().value(0).toString();
    fresh.TreeGUIDB = row.front().value(1).toString();
    fresh.TreeGUIDC = row.front().value(2).toString();
  }
  return fresh;
}

void TMaterialAdjust::SyncMaterialAdjustQuantities(db::DataSet& resources, const TSelfData& context) {
  if (IsPeriodClosed(context) || !HasRows(resources)) return;
  // GUIDG holds the base range as a comma-separated list of periods. The commas put around both
  // sides in the test below make whole numbers match: with "1,12" period 12 is found, but period 2
  // is not. An empty range matches no period, so the quantities stay.
  const QString range = dmData()
                            .ConJS
                            .ScalarValue(QStringLiteral("Select GUIDG From ProgreTree Where IsDel >= 0 And IsType = 4 And "
                                                        "GUIDB = :k Order By SID Limit 1"),
                                         {{QStringLiteral("k"), context.NavBarTreeGUIDB}})
                            .toString();
  // The quantities follow the base range only while the period lies in it.
  if (!(QStringLiteral(",") + range + QStringLiteral(",")).contains(QStringLiteral(",%1,").arg(context.Period))) return;
  // One key for each distinct material among the resource rows; a repeated one collapses in the
  // set. Field order and separator must be the same as in UpdateQuantities, which looks its rows
  // up here.
  QSet<QString> keys;
  for (int row = 0; row < resources.RecordCount(); ++row) {
    QStringList key;
    for (const char* field : {"Code", "Name", "GGXH", "Unit"})
      key << resources.RowValue(row, resources.FieldIndex(QLatin1String(field))).toString();
    keys.insert(key.join(QLatin1Char(';')));
  }
  InProjectTransaction([&] { UpdateQuantities(keys, range, context); });
}

// Sets JSSL to the approved quantity over all periods of the range, not just the current one: 10
// in period 1 and 15 in period 2 give 25 for the range 1,2. A listed material without any approved
// row gets 0. The caller opens the transaction.
void TMaterialAdjust::UpdateQuantities(const QSet<QString>& keys, const QString& range, const TSelfData& context) {
  db::Params params{{QStringLiteral("c"), context.HTGUID}};
  const QString periods =
      calc::BindKeyList(calc::ParseKeyList(range, QStringLiteral("SyncMaterialAdjustQuantities")), QStringLiteral("r"), params);
  auto materials = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreCLTC Where IsDel >= 0 And Period = :p And GUIDE = :c Order By SID"),
      {{QStringLiteral("p"), context.Period}, {QStringLiteral("c"), context.HTGUID}});
  materials->SetName(QStringLiteral("ProgreCLTC"));
  TrackFieldChanges(*materials);
  // Null and empty text count as the same on both sides: the columns are wrapped in IfNull and
  // Text gives an empty string for null, so a material without a specification still finds its
  // quantity.
  const QString approved =
      QStringLiteral("Select IfNull(Sum(IfNull(SDL, 0)), 0) From ProgreHTNGLJHZ Where IsDel >= 0 And GUIDE = :c And "
                     "Period In (%1) And IfNull(Code, '') = :code And IfNull(Name, '') = :name And "
                     "IfNull(GGXH, '') = :spec And IfNull(Unit, '') = :unit")
          .arg(periods);
  for (materials->First(); !materials->Eof(); materials->Next()) {
    QStringList key;
    for (const char* field : {"Code", "Name", "GGXH", "Unit"}) key << Text(*materials, field);
    if (!keys.contains(key.join(QLatin1Char(';')))) continue;
    // A copy for each material; appending to params itself would pile up the four values from row
    // to row.
    db::Params sum = params;
    sum.push_back({QStringLiteral("code"), key[0]});
    sum.push_back({QStringLiteral("name"), key[1]});
    sum.push_back({QStringLiteral("spec"), key[2]});
    sum.push_back({QStringLiteral("unit"), key[3]});
    materials->Edit();
    materials->FieldByName(QStringLiteral("JSSL")).SetAsFloat(RoundByFormat1(dmData().ConJS.ScalarValue(approved, sum).toDouble()));
    // Every matching row, with its difference and cumulative figures.
    CalcProgreCLTCRow(*materials, QStringLiteral("JSSL"));
    materials->Post();
    const QString cls = Text(*materials, "GUIDB");
    // Each class is kept once, however many of its rows changed. The list is a member and is not
    // cleared here, so classes from earlier calls are totalled again below; RefreshMaterialAdjust
    // clears it after the fees.
    if (!ChangedClasses.contains(cls)) ChangedClasses << cls;
  }
  // Saved before the totals, because the sums below are read from the table and not from the
  // dataset.
  calc::SaveRows(*materials);
  for (const QString& cls : std::as_const(ChangedClasses)) {
    TSelfData classContext = ClassContext(context, cls);
    classContext.SBMoney = RoundByFormat3(
        dmData()
            .ConJS
            .ScalarValue(QStringLiteral("Select IfNull(Sum(JCHJ), 0) From ProgreCLTC Where IsDel >= 0 And GUIDB = :g"),
                         {{QStringLiteral("g"), cls}})
            .toDouble());
    if (TGSListValue* vars = GSListValue()) vars->SetProgreTCHJ(classContext);
  }
}

// Works on the stored fee items of each class, whether shown or not. An unknown class or one in a
// closed period is passed over and the rest go on; all classes share one transaction.
void TMaterialAdjust::RecalcMaterialAdjustFeesOfClasses(const TSelfData& context, const QStringList& classes) {
  if (classes.isEmpty()) return;
  InProjectTransaction([&] {
    for (const QString& cls : classes) {
      TSelfData classContext = ClassContext(context, cls);
      if (classContext.TreeGUIDA.isEmpty() || IsPeriodClosed(classContext)) continue;
      auto fees = calc::OpenProjectRows(
          QStringLiteral("Select * From ProgreTCQFB Where IsDel >= 0 And GUIDB = :g Order By SID"), {{QStringLiteral("g"), cls}});
      fees->SetName(QStringLiteral("ProgreTCQFB"));
      TrackFieldChanges(*fees);
      if (TGSListValue* vars = GSListValue()) vars->CalcFeeRows(classContext, *fees);
      calc::SaveRows(*fees);
      RollUpFees(*fees, classContext);
    }
  });
  RegisterDataSetName(*s_.qryCLTCQF);
  RegisterDataSetName(*qryCLFTCSumMoney);
}

void TMaterialAdjust::RefreshMaterialAdjust(const TSelfData& context) {
  // Quantities first, as that call fills ChangedClasses for the fees. The list is cleared only
  // after both; if one throws, the classes stay listed for the next refresh.
  SyncMaterialAdjustQuantities(*s_.qryHTNGLJHZ, context);
  RecalcMaterialAdjustFeesOfClasses(context, ChangedClasses);
  ChangedClasses.clear();
}

// ---- choosing materials -------------------------------------------------------------------------------

void TMaterialAdjust::ChooseMaterials() {
  db::Query& sheet = *s_.qryCLTC;
  const db::DataSet& tree = *s_.qryCLTCTree;
  if (Closed() || !sheet.Active() || !HasRows(tree)) return;
  const TNavRow nav = s_.NavRow();
  // Read from the table before the dialog starts; TakeChosenMaterials compares it with the
  // dialog's range to see whether the quantities of the whole period have to be renewed.
  const QString storedRange =
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select IfNull(GUIDG, '') From ProgreTree Where GUIDA = :g"), {{QStringLiteral("g"), nav.GUIDA}})
          .toString();
  TfmProgreCLTC dialog(&s_.Form());
  dialog.Mode = 1;
  dialog.ContractGUID = nav.GUIDE;
  dialog.Period = nav.Period;
  dialog.PreviousPeriod = s_.GetPreviousPeriod(nav.Period);
  dialog.ClassGUID = Text(tree, "GUIDA");
  dialog.ClassName = Text(tree, "Name");
  dialog.BaseRange = storedRange;
  dialog.ReadOnlyFlag = Closed() ? 1 : 0;
  dialog.InitFilter();
  dialog.LoadPeriods();
  dialog.GetSelected(0, sheet);
  dialog.MarkSelected();
  // The period's state is asked again after the dialog; what was chosen is dropped if the period
  // is closed by then.
  const bool confirmed = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted && !Closed();
  if (confirmed) {
    Guarded(QStringLiteral("TfmProgressPayment.actTCListExecute"), [&] { TakeChosenMaterials(dialog, storedRange); });
  }
  // Taking the rows switches the filter off to reach deleted ones. It goes back on here whether or
  // not the dialog was confirmed, and before the sum, so rows marked -1 are out of sight.
  sheet.SetFilter(QStringLiteral(" IsDel >= 0"));
  sheet.SetFiltered(true);
  SumMaterialAdjust();
  RegisterDataSetName(sheet);
  s_.Form().RefreshQuery(s_.qryCLTCQF);
}

void StoreMaterialRange(db::DataSet& navigation, const QString& page, const QString& range, const QString& names) {
  // The range of the period, shared by all its classes.
  dmData().ConJS.Execute(QStringLiteral("Update ProgreTree Set GUIDG = :g, HTQDJson = :j Where GUIDA = :k"),
                         {{QStringLiteral("g"), range}, {QStringLiteral("j"), names}, {QStringLiteral("k"), page}});
  // The navigation row gets the same two values as the table, so readers of the dataset see the
  // new range without a reload. It has to stand on the period's row already, since the page key is
  // not looked up here.
  navigation.Edit();
  navigation.FieldByName(QStringLiteral("GUIDG")).SetAsString(range);
  navigation.FieldByName(QStringLiteral("HTQDJson")).SetAsString(names);
  navigation.Post();
  navigation.CommitUpdates();
}

// Brings the candidates' quantities to rows held by other classes, by statement and not through a
// dataset, then hands each touched class its new total. The filter is off meanwhile, so hidden
// candidates count too.
void RewriteOtherClassQuantities(db::DataSet& candidates, const QString& cls, const TSelfData& context) {
  const bool filtered = candidates.Filtered();
  candidates.SetFiltered(false);
  QStringList classes;
  for (int row = 0; row < candidates.RecordCount(); ++row) {
    const auto value = [&](const char* field) { return candidates.RowValue(row, candidates.FieldIndex(QLatin1String(field))); };
    const QString owner = value("TreeGUID").toString();
    // Held in another class: the current class's rows took their quantities from the dialog.
    if (owner.isEmpty() || owner == cls) continue;
    const db::Params keys{{QStringLiteral("g"), owner},
                          {QStringLiteral("p"), context.Period},
                          {QStringLiteral("c"), context.HTGUID},
                          {QStringLiteral("code"), value("Code")},
                          {QStringLiteral("name"), value("Name")},
                          {QStringLiteral("spec"), value("GGXH").toString()},
                          {QStringLiteral("unit"), value("Unit").toString()}};
    // The first matching row by SID is the only one written; null and empty specification or unit
    // are treated alike. JC is fetched with it because JCHJ is worked out here: quantity 20 at a
    // JC of 1.5 gives 30.
    const std::vector<QVariantList> held = TPreparedStatement(
        QStringLiteral("Select GUIDA, IfNull(JC, 0) From ProgreCLTC Where IsDel >= 0 And GUIDB = :g And Period = :p And "
                       "GUIDE = :c And Code = :code And Name = :name And IfNull(GGXH, '') = :spec And "
                       "IfNull(Unit, '') = :unit Order By SID Limit 1")).Rows(keys);
    if (held.empty()) continue;
    const double quantity = value("SDL").toDouble();
    dmData().ConJS.Execute(QStringLiteral("Update ProgreCLTC Set JSSL = :q, JCHJ = :m Where GUIDA = :k"),
                           {{QStringLiteral("q"), RoundByFormat1(quantity)},
                            {QStringLiteral("m"), RoundByFormat3(quantity * held.front().value(1).toDouble())},
                            {QStringLiteral("k"), held.front().value(0)}});
    if (!classes.contains(owner)) classes << owner;
  }
  for (const QString& owner : std::as_const(classes)) {
    TSelfData classContext = MaterialClassContext(context, owner);
    classContext.SBMoney = RoundByFormat3(
        dmData()
            .ConJS
            .ScalarValue(QStringLiteral("Select IfNull(Sum(JCHJ), 0) From ProgreCLTC Where IsDel >= 0 And GUIDB = :g And "
                                        "Period = :p And GUIDE = :c"),
                         {{QStringLiteral("g"), owner}, {QStringLiteral("p"), context.Period}, {QStringLiteral("c"), context.HTGUID}})
            .toDouble());
    if (TGSListValue* vars = GSListValue()) vars->SetProgreTCHJ(classContext);
  }
  candidates.SetFiltered(filtered);
}

// Merges the candidates into the sheet one by one: a ticked one renews its row or appends a new
// one, an unticked one may mark its row as deleted. priceRow has to price and post the sheet's
// current row, and step is called once for each candidate. The sheet's filter is left off for the
// caller to restore.
void TakeChosenMaterialRows(db::DataSet& sheet, db::DataSet& candidates, const QString& cls, const QString& contract,
                            int period, const std::function<void(const QString&)>& priceRow,
                            const std::function<void()>& step) {
  sheet.SetFiltered(false);
  QHash<QString, db::Bookmark> rows;
  // Built with the filter off, so rows marked deleted are in it too. Ticking such a material again
  // revives its old row instead of adding a second one.
  for (int row = 0; row < sheet.RecordCount(); ++row) rows.insert(TfmProgreCLTC::KeyOf(sheet, row), sheet.RowBookmark(row));
  struct TMain {
    double price = 0, risk = 0;
  };
  QHash<QString, TMain> mains;
  for (const QVariantList& m : TPreparedStatement(QStringLiteral("Select GLCLCode, GGXH, Unit, JZPrice, FXXS From CJZDWZZXXCE "
                                                                 "Where GUIDD = :c Order By SID"))
                                   .Rows({{QStringLiteral("c"), contract}})) {
    const QString key = m.value(0).toString() + QLatin1Char(';') + m.value(1).toString() + QLatin1Char(';') +
                        m.value(2).toString();
    // The first entry in SID order wins for a repeated key; later ones are ignored.
    if (!mains.contains(key)) mains.insert(key, {m.value(3).toDouble(), m.value(4).toDouble()});
  }
  struct TCarry {
    double quantity = 0, money = 0;
  };
  // Here the last entry wins: rows come in period order and insert replaces, so with entries in
  // periods 2 and 4 a new row of period 5 starts from the figures of period 4. The code is not
  // part of this key.
  QHash<QString, TCarry> carried;
  for (const QVariantList& c : TPreparedStatement(
           QStringLiteral("Select Name, GGXH, Unit, LJTCL, LJTCMoney From ProgreCLTC Where IsDel >= 0 And GUIDE = :c And "
                          "Period < :p Order By Period, SID"))
                                   .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}}))
    carried.insert(c.value(0).toString() + QLatin1Char(';') + c.value(1).toString() + QLatin1Char(';') +
                       c.value(2).toString(),
                   {c.value(3).toDouble(), c.value(4).toDouble()});

  const auto number = [&candidates](const char* field) { return candidates.FieldByName(QLatin1String(field)).AsFloat(); };
  const auto text = [&candidates](const char* field) { return candidates.FieldByName(QLatin1String(field)).AsString(); };
  {
    const db::ControlsDisabled quiet(sheet);
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
      step();
      // RecNo counts from 1, the row index of KeyOf from 0.
      const QString key = TfmProgreCLTC::KeyOf(candidates, candidates.RecNo() - 1);
      const bool ticked = candidates.FieldByName(QStringLiteral("IsSel")).AsInteger() == 1;
      const auto found = rows.constFind(key);
      if (!ticked) {
        // Being unticked is not enough: the candidate also needs Ver 1 and a row in the sheet. The
        // row is marked with IsDel -1 and not removed, so it can be revived later.
        if (candidates.FieldByName(QStringLiteral("Ver")).AsInteger() == 1 && found != rows.cend() &&
            sheet.GotoBookmark(*found)) {
          sheet.Edit();
          sheet.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
          sheet.Post();
        }
        continue;
      }
      if (found != rows.cend() && sheet.GotoBookmark(*found)) {
        sheet.Edit();
        sheet.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
        sheet.FieldByName(QStringLiteral("JSSL")).SetAsFloat(RoundByFormat1(number("GCL")));
      } else {
        sheet.Append();
        const auto set = [&sheet](const char* field, const QVariant& value) {
          sheet.FieldByName(QLatin1String(field)).SetValue(value);
        };
        set("GUIDA", NewGUIDString());
        set("GUIDB", cls);
        set("GUIDC", text("GUIDA"));
        set("GUIDD", text("GUIDB"));
        set("GUIDE", contract);
        for (const char* field : {"Code", "Name", "Unit", "GGXH"}) set(field, text(field));
        set("HTDJ", RoundByFormat2(number("CLDJ")));
        set("JSSL", RoundByFormat1(number("GCL")));
        const QString item = text("Name") + QLatin1Char(';') + text("GGXH") + QLatin1Char(';') + text("Unit");
        if (const auto earlier = carried.constFind(item); earlier != carried.cend()) {
          set("UpTCL", RoundByFormat1(earlier->quantity));
          set("UpTCMoney", RoundByFormat3(earlier->money));
        }
        // A material missing from the main list gets a default TMain, so its price is 0 and the
        // risk block below is skipped.
        const TMain main = mains.value(text("Code") + QLatin1Char(';') + text("GGXH") + QLatin1Char(';') + text("Unit"));
        set("JPrice", RoundByFormat2(main.price));
        const double risk = RoundByFormat4(main.risk);
        // One risk figure gives a symmetrical band: 5 stores 5 in UpFXXS and -5 in DownFXXS, with
        // the falling side first in the label as in SetMaterialRiskCoefficients. At 0 neither the
        // coefficients nor the label are set.
        if (risk != 0) {
          QString rise, fall;
          RoundTextByFormat4(rise, risk);
          RoundTextByFormat4(fall, -risk);
          set("UpFXXS", risk);
          set("DownFXXS", -risk);
          set("FXXSLabel", fall + QStringLiteral("% ; ") + rise + QStringLiteral("%"));
        }
        set("JSDJ", 0);
        set("IsDel", 0);
        set("Period", period);
        set("GS", kByRiskBand);
      }
      // Reached by renewed and new rows alike, both still in edit; rows marked deleted were posted
      // above and do not come here.
      priceRow(QStringLiteral("JPrice"));
    }
  }
}

void TMaterialAdjust::TakeChosenMaterials(TfmProgreCLTC& dialog, const QString& storedRange) {
  db::Query& sheet = *s_.qryCLTC;
  db::Query& candidates = *dialog.qrySel;
  const TNavRow nav = s_.NavRow();
  TProgressShown progress(candidates.RecordCount() + 3, QStringLiteral("匹配数据中……"));
  const bool rangeChanged = dialog.BaseRange != storedRange;
  StoreMaterialRange(*s_.qryTreeNavBar, nav.GUIDA, dialog.BaseRange, dialog.RangeNames);
  progress.Step();

  TakeChosenMaterialRows(sheet, candidates, Text(*s_.qryCLTCTree, "GUIDA"), nav.GUIDE, s_.Period,
                         [this](const QString& field) { RecalcMaterialAdjustRow(field); }, [&progress] { progress.Step(); });
  progress.Step();
  SumMaterialAdjust();
  if (rangeChanged) {
    // The rows are written first: the quantities of the new range go to every row of the period.
    if (!s_.Form().ZCSaveData(&sheet, QStringLiteral("ProgreCLTC"))) return;
    QSet<QString> keys;
    // All candidates count here, ticked or not, so rows of this period in other classes get the
    // quantities of the new range too.
    candidates.SetFiltered(false);
    for (int row = 0; row < candidates.RecordCount(); ++row) keys.insert(TfmProgreCLTC::KeyOf(candidates, row));
    TSelfData context = s_.SelfData.CLFTC;
    context.Period = nav.Period;
    context.HTGUID = nav.GUIDE;
    context.NavBarTreeGUIDB = nav.GUIDB;
    // UpdateQuantities adds to ChangedClasses. Putting the old list back keeps the classes that
    // still wait for RefreshMaterialAdjust and drops the ones added here, whose fees have just
    // been done.
    const QStringList before = ChangedClasses;
    InProjectTransaction([&] { UpdateQuantities(keys, dialog.BaseRange, context); });
    RecalcMaterialAdjustFeesOfClasses(s_.SelfData.CLFTCQF, ChangedClasses);
    ChangedClasses = before;
  }
  progress.Step();
}

// ---- the class tree --------------------------------------------------------------------------------------

bool TMaterialAdjust::OpenMaterialClass() {
  db::Query& tree = *s_.qryCLTCTree;
  if (!HasRows(tree)) return false;
  s_.Form().GetConfig()->SaveFocused(QStringLiteral("qryCLTCTree"), s_.NavRow().GUIDA, Text(tree, "GUIDA"));
  // A class counts as inner when its IsDel is 7 or when it has at least one live IsType 5 child;
  // it then shows the summary, and the result is true. False means that a leaf was loaded or the
  // tree has no rows.
  const bool inner = Int(tree, "IsDel") == 7 ||
                     !dmData()
                          .ConJS
                          .ScalarValue(QStringLiteral("Select 1 From ProgreChildTree Where IsDel >= 0 And IsType = 5 And "
                                                      "GUIDB = :g Limit 1"),
                                       {{QStringLiteral("g"), Text(tree, "GUIDA")}})
                          .isNull();
  if (inner) {
    // The fee items still held are those of the leaf class shown before: made current first.
    Guarded(QStringLiteral("TfmProgressPayment.tvCLTCClick"), [this] {
      RecalcMaterialFees();
      RollUpMaterialAdjustFees();
    });
    LoadMaterialSummary();
    return true;
  }
  s_.LoadMaterialAdjust();
  OpenMaterialFeeItems(s_);
  // The items just read count as current, so showing the fee page does not compute them until the
  // state goes back to 0.
  s_.SelfData.CLFTC.SaveState = 1;
  return false;
}

void TMaterialAdjust::LoadMaterialSummary() {
  const db::DataSet& tree = *s_.qryCLTCTree;
  if (!HasRows(tree)) return;
  const TNavRow nav = s_.NavRow();
  const TAdjustSummaryStatement sql =
      AdjustSummaryStatement(5, {nav.GUIDA, QString(), s_.ContractGUID, Text(tree, "DataID"), s_.Period, false});
  s_.Form().OpenSQLData(qryCLFTCSumMoney, sql.Sql, sql.Params, true, QString());
  db::Query& sum = *qryCLFTCSumMoney;
  if (!HasRows(sum)) return;
  {
    const db::ControlsDisabled quiet(sum);
    IndentSummaryNames(sum, Int(tree, "Level"));
  }
  sum.First();
}

void TMaterialAdjust::ShowOverQuantityOnly(bool on) {
  Guarded(QStringLiteral("TfmProgressPayment.cbCLCLPropertiesChange"), [&] {
    // Pending rows of both sheets are saved first, because the refresh reads them from the
    // database again. If saving fails, the switch is not stored and neither sheet is read.
    if (!s_.Form().ZCArrSaveData({s_.qryRGFTC, s_.qryCLTC}, {QStringLiteral("ProgreRGFTC"), QStringLiteral("ProgreCLTC")},
                                 false))
      return;
    // The contract key is part of the name, so each contract has its own switch.
    SetSysConfigFlag(s_.ContractGUID + QStringLiteral("_JDZFCLCL"), QStringLiteral("TfmProgressPayment"), on);
    s_.Form().RefreshQuery(s_.qryRGFTC);
    s_.Form().RefreshQuery(s_.qryCLTC);
  });
}

}  // namespace progress
