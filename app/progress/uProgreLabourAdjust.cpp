#include "app/progress/uProgreLabourAdjust.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreAdjustFees.h"
#include "app/progress/uProgreAdjustShared.h"
#include "app/progress/uProgreAdjustSummary.h"
#include "app/progress/uProgreAdjustTotals.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uRGFTCRange.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/shell/uGSCom.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QScopedValueRollback>

namespace progress {

namespace {

const QString kFeeTotal = QStringLiteral("合计");
const QString kLabourFormula = QStringLiteral("定额人工费合价*(调整期系数-基期系数)");

QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

int Int(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : 0;
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// The period's fee summary from the recalculation's payment sheet; the window's sheets of it are
// read again when next shown.
void PaySheetOfPeriod(TProgreSheets& s, TSelfData context) {
  CalcProgreFYHZ(context);
  for (db::Query* sheet : {s.qryFYHZ, s.qryFYHZB, s.qryFYHZC}) RegisterDataSetName(*sheet);
}

}  // namespace

// ---- applying the range ----------------------------------------------------------------------------

void WriteLabourRangeRows(const TLabourRange& range, const TProgreProgress& progress) {
  const auto step = [&progress] {
    if (progress) progress(1);
  };
  // Fee items for the unit projects that have none of the contract's.
  const std::vector<QVariantList> units =
      TPreparedStatement(QStringLiteral("Select GUIDA From ProgreChildTree Where CJZLeve = 3 And IsDel = 0 And Period = "
                                        ":p And IsType = 0 And GUIDB = :k And GUIDA Not In (Select GUIDB From "
                                        "ProgreTCQFB Where GUIDF = :c And GUIDB Is Not Null) Order By SID"))
          .Rows({{QStringLiteral("p"), range.Period}, {QStringLiteral("k"), range.PeriodRow},
                 {QStringLiteral("c"), range.Contract}});
  for (const QVariantList& unit : units)
    CreateAdjustFeeItems(kLabourFeeItems, unit.value(0).toString(), false, range.Page, range.Contract);
  step();

  // One row per bill item and range row of its unit project; a row met again keeps what is its own.
  const QString items = QuotedItemTable(range.Contract);
  const QString columns = QStringLiteral(
      "GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Period, ZHDJ, DERGF, HTGCL, DERGFHJ, Parent, DataID, Code, Name, PID, MID, "
      "JSGCL, OriDERGF, JQRGFXS, TZQRGFXS, GS, IsType, ColorID, JCHJ, IsDel");
  QStringList updates;
  for (const QString& column : columns.split(QStringLiteral(", ")))
    updates << QStringLiteral("%1 = excluded.%1").arg(column);
  dmData().ConJS.Execute(
      QStringLiteral(
          "Insert Into ProgreRGFTC (GUIDA, %1) Select r.GUIDA || x.SID, r.GUIDB, r.GUIDC, r.GUIDD, r.GUIDE, r.GUIDF, "
          "r.Period, r.ZHDJ, r.DERGF, r.HTGCL, r.DERGFHJ, r.DataID, r.DataID || substr('00000000' || x.SID, -8), "
          "t.Name, '', t.SID, t.Period, b.SDL, b.SD_DERGFMoney, x.JQXS, x.TZQXS, :gs, 1, 3, 0, x.IsDel "
          "From ProgreRGFTC r Join ProgreChildTree c On c.GUIDA = r.GUIDB And c.Period = r.Period And c.GUIDE = r.GUIDE "
          "Join ProgreXSFW x On x.GUIDE = c.GUIDB And x.GUIDB = c.GUIDC "
          "Join ProgreTree t On t.GUIDA = x.GUIDC And t.GUIDE = r.GUIDE "
          "Left Join %2 b On b.GUIDC = r.GUIDC And b.Period = t.Period And b.IsDel = 0 And b.ProID = 1 "
          "And b.GUIDE = r.GUIDE "
          "Where r.IsType = 0 And r.IsDel = 0 And r.Period = :p And r.GUIDE = :c And c.GUIDB = :k "
          "On Conflict(GUIDA) Do Update Set %3")
          .arg(columns, items, updates.join(QStringLiteral(", "))),
      {{QStringLiteral("gs"), kLabourFormula},
       {QStringLiteral("p"), range.Period},
       {QStringLiteral("c"), range.Contract},
       {QStringLiteral("k"), range.PeriodRow}});
  step();
}

bool ChooseLabourRange(QWidget* parent, const QString& contract, const QString& periodRow, int period, bool closed) {
  TfmRGFTCRange dialog(parent);
  dialog.ContractGUID = contract;
  dialog.PeriodGUID = periodRow;
  dialog.Period = period;
  dialog.ReadOnlyFlag = closed ? 1 : 0;
  dialog.LoadPeriods();
  return widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted && !closed && dialog.Saved();
}

void ApplyLabourRange(const TLabourRange& range, const TProgreProgress& progress) {
  WriteLabourRangeRows(range, progress);
  TCalcCond cond;
  InitCalcCond(cond, modJDRGTC);
  cond.SumCount = 50;
  CountCalcSteps(cond);
  RecalcProgrePeriods(3, cond, 0, range.Contract, progress);
}

// ---- the adjustment's window part -------------------------------------------------------------------

TLabourAdjust::TLabourAdjust(TProgreSheets& sheets) : s_(sheets) {
  qryRGFTCSumMoney = s_.Form().CreateQuery(QStringLiteral("qryRGFTCSumMoney"), -1);
  RecalcPeriodFeeSummary = [this](TSelfData context) { PaySheetOfPeriod(s_, context); };
  s_.Hooks.RollUpLabourAdjustFees = [this] { RollUpLabourAdjustFees(); };
  BindEdits();
}

TLabourAdjust::~TLabourAdjust() { s_.Hooks.RollUpLabourAdjustFees = nullptr; }

bool TLabourAdjust::Closed() const { return s_.Closed(); }

void TLabourAdjust::Guarded(const QString& routine, const std::function<void()>& work) {
  GuardedAdjustWork(routine, work);
}

void TLabourAdjust::BindEdits() {
  RouteTypedTexts(*s_.qryRGFTC, {QStringLiteral("JSGCL"), QStringLiteral("OriDERGF"), QStringLiteral("DERGF"), QStringLiteral("JQRGFXS"), QStringLiteral("TZQRGFXS")},
                  [this](const QString& field, const QString& text) { EditLabourCell(field, text); });
  RouteTypedTexts(*s_.qryRGFTCQF, {QStringLiteral("JSJC"), QStringLiteral("Tax")},
                  [this](const QString& field, const QString& text) { EditLabourFee(field, text); });
}

// ---- rows ---------------------------------------------------------------------------------------------

void TLabourAdjust::RecalcLabourAdjustRow(db::DataSet& rows, const QString& field) {
  // The edit marks the row for saving; the formula is the recalculation's.
  CalcProgreRGFTCRow(rows, field);
}

void TLabourAdjust::SumLabourAdjustParent(db::DataSet& rows, TSelfData& context) {
  if (!HasRows(rows)) return;
  rows.CheckBrowseMode();
  const QString parent = rows.FieldByName(QStringLiteral("Parent")).AsString();
  {
    const db::ControlsDisabled quiet(rows);
    const db::Bookmark at = rows.GetBookmark();
    rows.SetFilter(QStringLiteral(" IsDel >= 0"));
    rows.SetFiltered(true);
    TDataSetRows sheet(rows);
    progress::SumLabourAdjustParent(sheet, parent, context);
    if (at) rows.GotoBookmark(at);
  }
  s_.SelfData.RGFTCQF.SaveState = 0;
}

bool TLabourAdjust::EditLabourCell(const QString& field, const QString& text) {
  db::Query& rows = *s_.qryRGFTC;
  if (Closed() || !HasRows(rows)) return false;
  double value = 0;
  if (field == QLatin1String("JSGCL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (field == QLatin1String("OriDERGF") || field == QLatin1String("DERGF"))
    value = RoundByFormat3(TypedNumber(text));
  else if (field == QLatin1String("JQRGFXS") || field == QLatin1String("TZQRGFXS"))
    value = RoundByFormat4(TypedNumber(text));
  else
    return false;
  rows.Edit();
  rows.FieldByName(field).SetAsFloat(value);
  RecalcLabourAdjustRow(rows, field);
  rows.Post();
  SumLabourAdjustParent(rows, s_.SelfData.RGFTC);
  return true;
}

// ---- fee items ------------------------------------------------------------------------------------------

bool TLabourAdjust::EditLabourFee(const QString& field, const QString& text) {
  db::Query& fees = *s_.qryRGFTCQF;
  if (editingFee_ || Closed() || !HasRows(fees)) return false;
  const QScopedValueRollback<bool> guard(editingFee_, true);
  return TypeAdjustFeeItem(fees, s_.SelfData.RGFTC, field, text);
}

void TLabourAdjust::EditLabourFeeFormula() {
  db::Query& fees = *s_.qryRGFTCQF;
  if (Closed() || !HasRows(fees)) return;
  QString formula;
  EditFeeFormula(fees.FieldByName(QStringLiteral("JSJC")).AsString(), fees, QStringLiteral("RGTCQF"), formula);
  EditLabourFee(QStringLiteral("JSJC"), formula);
}

void TLabourAdjust::RecalcLabourFees() { CalcAdjustFeeItems(s_.SelfData.RGFTC, *s_.qryRGFTCQF); }

void TLabourAdjust::RollUpFees(db::DataSet& fees, TSelfData context) {
  PostAdjustFeeTotal(kLabourFeeItems, fees, context, RecalcPeriodFeeSummary);
}

void TLabourAdjust::RollUpLabourAdjustFees() {
  db::Query& fees = *s_.qryRGFTCQF;
  if (Closed() || !HasRows(fees)) return;
  TSelfData& context = s_.SelfData.RGFTCQF;
  const int total = fees.FindRow(QStringLiteral("Label"), kFeeTotal);
  if (total < 0) return;
  context.SBMoney = fees.RowValue(total, fees.FieldIndex(QStringLiteral("Money"))).toDouble();
  context.UpdateA = NowStamp();
  RollUpFees(fees, context);
}

void TLabourAdjust::LabourFeesShown() {
  if (s_.SelfData.RGFTCQF.SaveState != 0) return;
  Guarded(QStringLiteral("TfmProgressPayment.tsRGFQFShow"), [this] {
    RecalcLabourFees();
    RollUpLabourAdjustFees();
  });
  s_.SelfData.RGFTCQF.SaveState = 1;
}

void TLabourAdjust::ReloadLabourFees() {
  if (Closed() || !HasRows(*s_.qryChildTreeTC)) return;
  Guarded(QStringLiteral("TfmProgressPayment.actReRGFQFExecute"), [this] {
    CreateAdjustFeeItems(kLabourFeeItems, Text(*s_.qryChildTreeTC, "GUIDA"), true, s_.NavRow().GUIDA, s_.ContractGUID);
    s_.Form().RefreshQuery(s_.qryRGFTCQF);
    RecalcLabourFees();
    RollUpLabourAdjustFees();
  });
}

void TLabourAdjust::ReSumLabour() {
  if (Closed()) return;
  Guarded(QStringLiteral("TfmProgressPayment.actRGFTCReSumExecute"), [this] {
    SumLabourAdjustParent(*s_.qryRGFTC, s_.SelfData.RGFTC);
    RecalcLabourFees();
    RollUpLabourAdjustFees();
  });
}

// ---- the tree --------------------------------------------------------------------------------------------

int TLabourAdjust::OpenLabourNode() {
  db::Query& tree = *s_.qryChildTreeTC;
  if (!HasRows(tree)) return 0;
  const TNavRow nav = s_.NavRow();
  s_.Form().GetConfig()->SaveFocused(QStringLiteral("qryChildTreeTC"), nav.GUIDA, Text(tree, "GUIDA"));
  const int level = Int(tree, "CJZLeve");
  if (level == 1 || level == 2) {
    // The fee items still loaded belong to the unit project shown before: their totals are made
    // current with that unit's own context.
    Guarded(QStringLiteral("TfmProgressPayment.tvRGFTCClick"), [this] {
      CalcAdjustFeeItems(s_.SelfData.RGFTCQF, *s_.qryRGFTCQF);
      RollUpLabourAdjustFees();
    });
    TSelfData& context = s_.SelfData.RGFTC;
    context = TSelfData{};
    InitSelfData(context);
    context.NavBarTreeGUIDA = nav.GUIDA;
    context.NavBarTreeGUIDB = nav.GUIDB;
    context.Period = s_.Period;
    context.HTGUID = s_.ContractGUID;
    LoadLabourSummary();
  } else if (level == 3) {
    s_.LoadLabour();
    OpenLabourFeeItems(s_);
  }
  return level;
}

void TLabourAdjust::LoadLabourSummary() {
  const db::DataSet& tree = *s_.qryChildTreeTC;
  if (!HasRows(tree)) return;
  const TNavRow nav = s_.NavRow();
  const TAdjustSummaryStatement sql = AdjustSummaryStatement(
      2, {nav.GUIDA, nav.GUIDB, QString(), Text(tree, "DataID"), s_.Period, Int(tree, "CJZLeve") == 1});
  s_.Form().OpenSQLData(qryRGFTCSumMoney, sql.Sql, sql.Params, true, QString());
  db::Query& sum = *qryRGFTCSumMoney;
  if (!HasRows(sum)) return;
  const db::ControlsDisabled quiet(sum);
  sum.First();
  IndentSummaryNames(sum, Int(sum, "Level"));
  sum.First();
}

// ---- range -------------------------------------------------------------------------------------------

void TLabourAdjust::ApplyLabourAdjustRange(bool summaryShown) {
  TNavRow nav = s_.NavRow();
  if (!nav.Valid() || nav.ProType != 2) return;
  // The command may come while another page of the period shows: its labour page takes the fees.
  if (nav.IsType != kNodeLabour)
    nav.GUIDA = dmData()
                    .ConJS
                    .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And IsType = 3 And GUIDB = "
                                                ":k Order By SID Limit 1"),
                                 {{QStringLiteral("k"), nav.GUIDB}})
                    .toString();
  if (!ChooseLabourRange(&s_.Form(), nav.GUIDE, nav.GUIDB, nav.Period, Closed())) return;
  // The rows typed so far go in first, since the sheets are read again afterwards; a failed write
  // has been shown and keeps them.
  if (!s_.Form().ZCArrSaveData({s_.qryRGFTC, s_.qryRGFTCQF}, {QStringLiteral("ProgreRGFTC"), QStringLiteral("ProgreTCQFB")},
                               false))
    return;
  {
    TProgressShown progress(10, QStringLiteral("设置数据中"));
    progress.Step();
    Guarded(QStringLiteral("TfmProgressPayment.actRGTCSetFWExecute"), [&] {
      InProjectTransaction(
          [&] { ApplyLabourRange({nav.GUIDE, nav.GUIDB, nav.GUIDA, nav.Period}, [&progress](int) { progress.Step(); }); });
    });
    for (db::Query* sheet : {s_.qryFYHZ, s_.qryFYHZB, s_.qryFYHZC}) RegisterDataSetName(*sheet);
    if (summaryShown) {
      RegisterDataSetName(*s_.qryRGFTC);
      RegisterDataSetName(*s_.qryRGFTCQF);
    } else {
      s_.Form().RefreshQuery(s_.qryRGFTC);
      s_.Form().RefreshQuery(s_.qryRGFTCQF);
    }
    progress.Step();
  }
  if (summaryShown) OpenLabourNode();
}

// ---- hand-overs ------------------------------------------------------------------------------------------

TSelfData TLabourAdjust::NodeContext(const TSelfData& context) const {
  TSelfData node;
  InitSelfData(node);
  node.HTGUID = context.HTGUID;
  const std::vector<QVariantList> page =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, Period, GUIDE From ProgreTree Where IsDel >= 0 And IsType = 3 "
                                        "And GUIDB = :k Order By SID Limit 1"))
          .Rows({{QStringLiteral("k"), context.NavBarTreeGUIDB}});
  if (page.empty()) return node;
  node.NavBarTreeGUIDA = page.front().value(0).toString();
  node.NavBarTreeGUIDB = page.front().value(1).toString();
  node.Period = page.front().value(2).toInt();
  if (node.HTGUID.isEmpty()) node.HTGUID = page.front().value(3).toString();
  const std::vector<QVariantList> unit =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, GUIDC From ProgreChildTree Where IsDel >= 0 And GUIDB = :k "
                                        "And GUIDC = :u Order By SID Limit 1"))
          .Rows({{QStringLiteral("k"), node.NavBarTreeGUIDB}, {QStringLiteral("u"), context.TreeGUIDC}});
  if (unit.empty()) return node;
  node.TreeGUIDA = unit.front().value(0).toString();
  node.TreeGUIDB = unit.front().value(1).toString();
  node.TreeGUIDC = unit.front().value(2).toString();
  return node;
}

bool TLabourAdjust::SyncLabourAdjustFromBillRow(const calc::CalcRow& bill, const TSelfData& context) {
  if (IsPeriodClosed(context)) return false;
  const double approved = bill.Float(QStringLiteral("SDL"));
  const double labour = bill.Float(QStringLiteral("SD_DERGFMoney"));
  const QString item = bill.Text(QStringLiteral("GUIDC"));
  TSelfData node = NodeContext(context);
  if (node.TreeGUIDA.isEmpty()) return false;
  auto rows = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreRGFTC Where IsDel >= 0 And GUIDB = :n Order By Period, SID"),
      {{QStringLiteral("n"), node.TreeGUIDA}});
  rows->SetName(QStringLiteral("ProgreRGFTC"));
  TrackFieldChanges(*rows);
  if (!rows->Locate(QStringLiteral("GUIDC;IsType;MID"), QVariantList{item, 1, node.Period})) return false;
  rows->Edit();
  rows->FieldByName(QStringLiteral("JSGCL")).SetAsFloat(approved);
  rows->FieldByName(QStringLiteral("OriDERGF")).SetAsFloat(labour);
  RecalcLabourAdjustRow(*rows, QStringLiteral("JSGCL"));
  rows->Post();
  SumLabourAdjustParent(*rows, node);
  calc::SaveRows(*rows);
  if (s_.qryRGFTC->Active()) s_.Form().RefreshQuery(s_.qryRGFTC);
  return true;
}

void TLabourAdjust::RecalcLabourAdjustFeesOfNode(const TSelfData& context) {
  TSelfData node = NodeContext(context);
  if (node.TreeGUIDA.isEmpty() || IsPeriodClosed(node)) return;
  auto fees = calc::OpenProjectRows(QStringLiteral("Select * From ProgreTCQFB Where IsDel >= 0 And GUIDB = :n Order By SID"),
                                    {{QStringLiteral("n"), node.TreeGUIDA}});
  fees->SetName(QStringLiteral("ProgreTCQFB"));
  TrackFieldChanges(*fees);
  if (TGSListValue* vars = GSListValue()) vars->CalcFeeRows(node, *fees);
  const int total = fees->FindRow(QStringLiteral("Label"), kFeeTotal);
  if (total < 0) return;
  node.SBMoney = fees->RowValue(total, fees->FieldIndex(QStringLiteral("Money"))).toDouble();
  calc::SaveRows(*fees);
  RollUpFees(*fees, node);
  RegisterDataSetName(*s_.qryRGFTCQF);
  RegisterDataSetName(*qryRGFTCSumMoney);
}

}  // namespace progress
