/*
 * Loads, edits and recomputes the three sheets of a period's fee summary through the callbacks of
 * a TFeeSummaryHost, so the same routines serve whichever holder supplies them. A load remembers
 * the node it opened; a recalculation finds the period's node, loads it unless it is still open,
 * fills sheet A, sums the groups, writes the sheets and then runs RecalcProgreJDFYHZ. Cell edits
 * come in through handlers put on the fields at each opening of a sheet, and a changed rate or
 * amount leads on to that recalculation. The host is asked for its period at each command, and
 * IsEnd 1 turns edits and recalculations away.
 */
#include "app/progress/uProgreFeeSummary.h"

#include "app/calc/uFeeSummaryRows.h"
#include "app/calc/uFormula.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"

#include <QScopedValueRollback>
#include <QSet>

namespace progress {

namespace {

const QString kTable = QStringLiteral("ProgreFYHZ");
constexpr int kOutputKinds[] = {11, 12, 132, 131};

// These are the rows whose rate label ApplyPayableMode rewrites when the mode changes.
bool IsOutputRow(int kind) { return kind == 11 || kind == 12 || kind == 132 || kind == 131; }

int IntOf(const db::DataSet& d, const char* field) { return int(d.FieldByName(QLatin1String(field)).AsInteger()); }
double FloatOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsFloat(); }
QString TextOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

// Where a deduction row of the shown period goes.
TFeeRowContext DeductionRow(const TFeePeriod& shown) {
  TFeeRowContext row;
  row.NavBarGUIDA = shown.NavGUIDA;
  row.HTGUID = shown.Contract;
  row.Period = shown.Period;
  row.ProID = 2;
  row.TableName = kTable;
  return row;
}

}  // namespace

bool EarlierPeriodHasFeeSummary(const QString& contract, int period) {
  // The query selects a constant, so a null scalar can only mean that no row matched. Period < :p
  // leaves the given period itself out.
  return !dmData()
              .ConJS
              .ScalarValue(QStringLiteral("Select 1 From ProgreTree Where IsDel >= 0 And IsType = 5 And ProType = 2 "
                                          "And GUIDE = :c And Period < :p Limit 1"),
                           {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})
              .isNull();
}

namespace {

// The window's sheets, written through its save routine.
TFeeSummaryHost WindowHost(TProgreSheets& s) {
  // The callbacks keep references to the form and the sheets, so both must outlive the host and
  // the summary built on it.
  TFeeSummaryHost host;
  host.Items = s.qryFYHZ;
  host.Deductions = s.qryFYHZB;
  host.Lines = s.qryFYHZC;
  TfmBaseForm& form = s.Form();
  host.Open = [&form](db::Query& sheet, const QString& sql, const db::Params& params) {
    // A failed opening is reported by the return value; the throw keeps the steps that follow from
    // working on a sheet that was not read.
    if (!form.OpenSQLData(&sheet, sql, params, true, kTable)) throw TWriteFailed();
  };
  host.Write = [&form](db::Query& sheet) { WriteSheet(form, sheet, kTable); };
  host.Reopen = [&form](db::Query& sheet) { form.RefreshQuery(&sheet); };
  // Evaluated at each call, so a summary that lives on follows the window to another period or
  // navigation row.
  host.Period = [&s] {
    const TNavRow nav = s.NavRow();
    return TFeePeriod{s.ContractGUID, s.Period, s.IsEnd, nav.GUIDA, nav.GUIDB};
  };
  return host;
}

}  // namespace

// host_ is declared before groups_ and is therefore initialised first; the groups are built from
// the pointers already moved into it. All three sheets must be set, since they are dereferenced
// here.
TPeriodFeeSummary::TPeriodFeeSummary(TFeeSummaryHost host)
    : host_(std::move(host)), groups_(std::make_unique<TPaySheetGroups>(*host_.Items, *host_.Deductions, *host_.Lines)) {
  InitSelfData(Context);
  groups_->Open = host_.Open;
  groups_->Save = host_.Write;
  // The handlers are installed by AfterOpen, so a sheet that is already open gets them only at its
  // next opening.
  BindEdits();
}

TPeriodFeeSummary::TPeriodFeeSummary(TProgreSheets& sheets) : TPeriodFeeSummary(WindowHost(sheets)) {}

void TPeriodFeeSummary::BindEdits() {
  const auto bind = [](db::Query* sheet, std::vector<std::pair<QString, std::function<void(const QString&)>>> edits) {
    // A handler set earlier by the holder is kept and run first instead of being replaced.
    auto opened = sheet->AfterOpen;
    sheet->AfterOpen = [opened, edits](db::DataSet& d) {
      if (opened) opened(d);
      for (const auto& entry : edits) {
        const std::function<void(const QString&)>& edit = entry.second;
        // A query without the column is passed over. The field handler stores nothing itself: the
        // edit routine it calls writes the rounded value. It holds this, so the summary must
        // outlive edits of the sheet.
        if (db::Field* f = d.FindField(entry.first))
          f->OnSetText = [edit](db::Field&, const QString& text) { RunToldOnce([&] { edit(text); }); };
      }
    };
  };
  bind(host_.Items, {{QStringLiteral("TaxLabel"), [this](const QString& text) { EditRate(text); }}});
  bind(host_.Deductions, {{QStringLiteral("Money"), [this](const QString& text) { EditDeduction(text); }},
                     {QStringLiteral("Code"), [this](const QString& text) { EditDeductionCode(text); }}});
}

// A transaction callback may still be pending; it shares this flag and sees from it that the
// object is gone.
TPeriodFeeSummary::~TPeriodFeeSummary() { *alive_ = false; }

void TPeriodFeeSummary::ForgetIfRolledBack() {
  if (!ProjectTransactionActive()) return;
  AfterProjectTransaction([this, alive = alive_](bool committed) {
    // The flag is tested before any member is touched, because the callback can run after
    // destruction.
    if (committed || !*alive) return;
    // With the node forgotten OpenOn fails, so the next recalculation loads the sheets instead of
    // using the closed ones.
    loadedNode_.clear();
    for (db::Query* sheet : {host_.Items, host_.Deductions, host_.Lines}) sheet->Close();
  });
}

bool TPeriodFeeSummary::Closed() const { return host_.Period().IsEnd == 1; }

QString TPeriodFeeSummary::RateLabel(double rate) { return rtl::FloatToStr(rate); }

bool TPeriodFeeSummary::OpenOn(const QString& node) const {
  // The node alone is not enough: the datasets belong to the holder, so the SQL is compared as
  // well to see that sheet A still holds its own query.
  const db::Query& items = *host_.Items;
  return !node.isEmpty() && node == loadedNode_ && items.Active() && items.SQL() == PayGroupSql(1, false);
}

void TPeriodFeeSummary::LoadPeriodFeeSummary(const QString& node) {
  const std::vector<QVariantList> rows =
      TPreparedStatement(QStringLiteral("Select Period, GUIDB From ProgreTree Where IsDel >= 0 And GUIDA = :n"))
          .Rows({{QStringLiteral("n"), node}});
  const int period = rows.empty() ? 0 : rows.front().value(0).toInt();
  // A node that is deleted, unknown or without a positive period leaves the context and the sheets
  // as they were.
  if (period <= 0) return;
  Context = TSelfData{};
  InitSelfData(Context);
  Context.NavBarTreeGUIDA = node;
  Context.NavBarTreeGUIDB = rows.front().value(1).toString();
  Context.Period = period;
  const TFeePeriod shown = host_.Period();
  Context.HTGUID = shown.Contract;
  Context.SaveState = 1;
  Context.NowPeriod = -1;
  // The window's closed period neither gets rows nor carries figures over.
  TSelfData load = Context;
  load.IsEnd = shown.IsEnd;
  ForgetIfRolledBack();
  EnsureProgreFYHZRows(load, *groups_);
  // Set after the rows are made, so that a load which throws does not mark this node as open.
  loadedNode_ = node;
  const int mode = Mode();
  if (ShowMode) ShowMode(mode);
  // With true only the display changes. Rewriting the rows here would start ReSum, and so a
  // recalculation, inside a load that a recalculation may itself have begun.
  ApplyPayableMode(mode, true);
}

int TPeriodFeeSummary::Mode() const {
  const db::Query& items = *host_.Items;
  if (!items.Active() || items.RecordCount() == 0) return 0;
  // The first row can speak for the sheet because ApplyPayableMode writes one mode into every row.
  // Reading by row number leaves the current row alone.
  return int(items.RowValue(0, items.FieldIndex(QStringLiteral("ModeType"))).toLongLong());
}

// The context is taken by value because the field edits pass the member Context, which a load
// resets halfway through. The node found for the host's contract and period replaces its four
// keys; the other settings go through unchanged.
void TPeriodFeeSummary::RecalcPeriodFeeSummary(TSelfData context) {
  const TFeePeriod shown = host_.Period();
  if (shown.IsEnd == 1) return;
  const std::vector<QVariantList> node =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, GUIDE, Period From ProgreTree Where IsDel >= 0 "
                                        "And IsType = 5 And Period = :p And GUIDE = :c Order By SID Limit 1"))
          .Rows({{QStringLiteral("p"), shown.Period}, {QStringLiteral("c"), shown.Contract}});
  if (node.empty()) return;
  context.NavBarTreeGUIDA = node.front().value(0).toString();
  context.NavBarTreeGUIDB = node.front().value(1).toString();
  context.HTGUID = node.front().value(2).toString();
  context.Period = node.front().value(3).toInt();
  if (!OpenOn(context.NavBarTreeGUIDA)) LoadPeriodFeeSummary(context.NavBarTreeGUIDA);
  if (host_.Items->Active()) {
    const TKeptRow kept(*host_.Items);
    FillPayItems(context, *host_.Items);
  }
  // The totals build on the rows filled just above, and the sheets are written before
  // RecalcProgreJDFYHZ runs.
  SumPeriodFeeSummary();
  SaveSheets();
  RecalcProgreJDFYHZ(context, 1);
}

void TPeriodFeeSummary::SaveSheets() {
  for (db::Query* sheet : {host_.Items, host_.Deductions, host_.Lines})
    if (sheet->Active()) host_.Write(*sheet);
}

void TPeriodFeeSummary::CalcPayableRow() {
  if (Closed() || !host_.Items->Active() || host_.Items->IsEmpty()) return;
  CalcPayItemRow(*host_.Items);
  host_.Items->Post();
}

void TPeriodFeeSummary::SumPeriodFeeSummary() {
  if (Closed()) return;
  SumPayItemTotals(*groups_);
}

void TPeriodFeeSummary::ApplyPayableMode(int mode, bool fromLoading) {
  if (ShowMode) ShowMode(mode);
  db::Query& items = *host_.Items;
  if (!fromLoading && items.Active() && !Closed()) {
    {
      // The inner block ends the walk before First and ReSum use the same sheet.
      TSheetWalk walk(items);
      for (int row = 0; row < items.RecordCount(); ++row) {
        walk.Edit(row);
        items.FieldByName(QStringLiteral("ModeType")).SetAsInteger(mode);
        const int kind = IntOf(items, "IsType");
        const bool split = IntOf(items, "ZFType") != 0;
        // For a Tax of 80.5 the label is "80.5" in mode 1, and in mode 0 while ZFType is 0; a
        // split row in mode 0 shows kClassRateLabel instead.
        if (IsOutputRow(kind))
          items.FieldByName(QStringLiteral("TaxLabel"))
              .SetAsString(mode == 0 && split ? kClassRateLabel : RateLabel(FloatOf(items, "Tax")));
        // Rows above 999 show only in mode 0 and with a non-zero ZFType; mode 1 hides them
        // whatever ZFType says.
        if (kind > 999) items.FieldByName(QStringLiteral("IsHidden")).SetAsInteger(mode == 1 ? 1 : (split ? 0 : 1));
        items.Post();
      }
    }
    items.First();
    ReSum();
  }
  if (FitGrids) FitGrids();
}

// ---- commands ------------------------------------------------------------------------------------

void TPeriodFeeSummary::AddDeductionRow() {
  const TFeePeriod shown = host_.Period();
  if (shown.IsEnd == 1 || !host_.Deductions->Active()) return;
  AddFeeSummaryRow(*host_.Deductions, DeductionRow(shown));
  if (FitGrids) FitGrids();
}

void TPeriodFeeSummary::AddDeductionChildRow() {
  const TFeePeriod shown = host_.Period();
  db::Query& deductions = *host_.Deductions;
  if (shown.IsEnd == 1 || !deductions.Active() || deductions.IsEmpty()) return;
  const QString added = AddFeeSummaryChildRow(deductions, DeductionRow(shown));
  // Reopening reads the sheet from the database, so the new row must be written first; its key
  // then finds it again.
  host_.Write(deductions);
  host_.Reopen(deductions);
  deductions.Locate(QStringLiteral("GUIDA"), added);
  if (FitGrids) FitGrids();
}

void TPeriodFeeSummary::DeleteDeductionRow() {
  if (Closed() || !host_.Deductions->Active() || host_.Deductions->IsEmpty()) return;
  if (DeleteFeeSummaryRow(*host_.Deductions)) ReSum();
  if (FitGrids) FitGrids();
}

void TPeriodFeeSummary::ReSum() {
  // The keys come from the host and not from Context, so this works before anything has been
  // loaded.
  const TFeePeriod shown = host_.Period();
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = shown.NavGUIDA;
  context.NavBarTreeGUIDB = shown.NavGUIDB;
  context.HTGUID = shown.Contract;
  context.Period = shown.Period;
  context.SaveState = 1;
  context.NowPeriod = -1;
  RecalcPeriodFeeSummary(context);
}

// ---- field edits -----------------------------------------------------------------------------------

void TPeriodFeeSummary::EditRate(const QString& text) {
  if (editing_ || Closed()) return;
  // The recalculation below can set fields again; a nested edit returns at once. The guard is
  // undone even when a write throws.
  const QScopedValueRollback<bool> guard(editing_, true);
  db::Query& items = *host_.Items;
  const double typed = TypedNumber(text);
  QString rate;
  // Label and number are both rounded from the same typed value, so the text shown and the Tax
  // used in calculation agree.
  RoundTextByFormat4(rate, typed);
  items.Edit();
  items.FieldByName(QStringLiteral("TaxLabel")).SetAsString(rate);
  items.FieldByName(QStringLiteral("Tax")).SetAsFloat(RoundByFormat4(typed));
  items.Post();
  RecalcPeriodFeeSummary(Context);
}

void TPeriodFeeSummary::EditDeduction(const QString& text) {
  if (editing_ || Closed()) return;
  const QScopedValueRollback<bool> guard(editing_, true);
  db::Query& deductions = *host_.Deductions;
  QString money;
  RoundTextByFormat3(money, TypedNumber(text));
  deductions.Edit();
  deductions.FieldByName(QStringLiteral("Money")).SetAsString(money);
  deductions.Post();
  RecalcPeriodFeeSummary(Context);
}

// Changes a code together with the codes and JSJC formulas that refer to it. All new codes are
// checked before anything is written, so a refusal leaves the sheet untouched.
bool TPeriodFeeSummary::EditDeductionCode(const QString& text) {
  if (Closed()) return false;
  db::Query& sheet = *host_.Deductions;
  if (!ValidateLetterCode(text)) return false;
  const QString code = text.trimmed().toUpper();
  const QString key = TextOf(sheet, "GUIDA");
  const QString old = TextOf(sheet, "Code");
  const int codeField = sheet.FieldIndex(QStringLiteral("Code"));
  const int keyField = sheet.FieldIndex(QStringLiteral("GUIDA"));
  const TFormula formula;
  // The row's children follow it (B.1.1 with B.1): none of them may land on a code of another row.
  QSet<QString> others, renamed{code};
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    if (TextAt(sheet, row, keyField) == key) continue;
    const QString other = TextAt(sheet, row, codeField);
    others.insert(other);
    QString child;
    formula.ReplaceOperand(other, old, child, code);
    if (child != other) renamed.insert(child);
  }
  // With B.1 becoming B.2 and a child B.1.1, renamed holds B.2 and B.2.1; either one found on
  // another row refuses the change. Retyping the row's own code passes, since that row is not in
  // others.
  for (const QString& taken : renamed)
    if (others.contains(taken)) {
      ShowMessageBox(QStringLiteral("已存在相同的费用编码，请重新录入。"), 1);
      return false;
    }
  sheet.Edit();
  sheet.FieldByName(QStringLiteral("Code")).SetAsString(code);
  sheet.Post();
  {
    TSheetWalk walk(sheet);
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      // The edited row already has its new code, which may itself start with the old one and must
      // not be replaced a second time.
      if (TextAt(sheet, row, keyField) == key) continue;
      walk.Edit(row);
      for (const char* field : {"Code", "JSJC"}) {
        QString rewritten;
        formula.ReplaceOperand(TextOf(sheet, field), old, rewritten, code);
        if (rewritten != TextOf(sheet, field)) sheet.FieldByName(QLatin1String(field)).SetAsString(rewritten);
      }
      sheet.Post();
    }
  }
  host_.Write(sheet);
  host_.Reopen(sheet);
  sheet.Locate(QStringLiteral("GUIDA"), key);
  return true;
}

}  // namespace progress
