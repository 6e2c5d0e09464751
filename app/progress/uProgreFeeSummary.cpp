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
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"

#include <QScopedValueRollback>

namespace progress {

namespace {

const QString kTable = QStringLiteral("ProgreFYHZ");
constexpr int kOutputKinds[] = {11, 12, 132, 131};

bool IsOutputRow(int kind) { return kind == 11 || kind == 12 || kind == 132 || kind == 131; }

int IntOf(const db::DataSet& d, const char* field) { return int(d.FieldByName(QLatin1String(field)).AsInteger()); }
double FloatOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsFloat(); }
QString TextOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

}  // namespace

bool EarlierPeriodHasFeeSummary(const QString& contract, int period) {
  return !dmData()
              .ConJS
              .ScalarValue(QStringLiteral("Select 1 From ProgreTree Where IsDel >= 0 And IsType = 5 And ProType = 2 "
                                          "And GUIDE = :c And Period < :p Limit 1"),
                           {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}})
              .isNull();
}

TPeriodFeeSummary::TPeriodFeeSummary(TProgreSheets& sheets)
    : s_(sheets), groups_(std::make_unique<TPaySheetGroups>(*sheets.qryFYHZ, *sheets.qryFYHZB, *sheets.qryFYHZC)) {
  InitSelfData(Context);
  TfmBaseForm& form = s_.Form();
  groups_->Open = [&form](db::Query& group, const QString& sql, const db::Params& params) {
    if (!form.OpenSQLData(&group, sql, params, true, kTable)) throw TWriteFailed();
  };
  groups_->Save = [&form](db::Query& group) { WriteSheet(form, group, kTable); };
  BindEdits();
}

void TPeriodFeeSummary::BindEdits() {
  const auto bind = [](db::Query* sheet, std::vector<std::pair<QString, std::function<void(const QString&)>>> edits) {
    auto opened = sheet->AfterOpen;
    sheet->AfterOpen = [opened, edits](db::DataSet& d) {
      if (opened) opened(d);
      for (const auto& entry : edits) {
        const std::function<void(const QString&)>& edit = entry.second;
        if (db::Field* f = d.FindField(entry.first)) f->OnSetText = [edit](db::Field&, const QString& text) { edit(text); };
      }
    };
  };
  bind(s_.qryFYHZ, {{QStringLiteral("TaxLabel"), [this](const QString& text) { EditRate(text); }}});
  bind(s_.qryFYHZB, {{QStringLiteral("Money"), [this](const QString& text) { EditDeduction(text); }},
                     {QStringLiteral("Code"), [this](const QString& text) { EditDeductionCode(text); }}});
}

TPeriodFeeSummary::~TPeriodFeeSummary() = default;

bool TPeriodFeeSummary::Closed() const { return s_.Closed(); }

QString TPeriodFeeSummary::RateLabel(double rate) { return rtl::FloatToStr(rate); }

bool TPeriodFeeSummary::OpenOn(const QString& node) const {
  const db::Query& items = *s_.qryFYHZ;
  return !node.isEmpty() && node == loadedNode_ && items.Active() && items.SQL() == PayGroupSql(1, false);
}

void TPeriodFeeSummary::LoadPeriodFeeSummary(const QString& node) {
  const std::vector<QVariantList> rows =
      TPreparedStatement(QStringLiteral("Select Period, GUIDB From ProgreTree Where IsDel >= 0 And GUIDA = :n"))
          .Rows({{QStringLiteral("n"), node}});
  const int period = rows.empty() ? 0 : rows.front().value(0).toInt();
  if (period <= 0) return;
  Context = TSelfData{};
  InitSelfData(Context);
  Context.NavBarTreeGUIDA = node;
  Context.NavBarTreeGUIDB = rows.front().value(1).toString();
  Context.Period = period;
  Context.HTGUID = s_.ContractGUID;
  Context.SaveState = 1;
  Context.NowPeriod = -1;
  // The window's closed period neither gets rows nor carries figures over.
  TSelfData load = Context;
  load.IsEnd = s_.IsEnd;
  EnsureProgreFYHZRows(load, *groups_);
  loadedNode_ = node;
  const int mode = Mode();
  if (ShowMode) ShowMode(mode);
  ApplyPayableMode(mode, true);
}

int TPeriodFeeSummary::Mode() const {
  const db::Query& items = *s_.qryFYHZ;
  if (!items.Active() || items.RecordCount() == 0) return 0;
  return int(items.RowValue(0, items.FieldIndex(QStringLiteral("ModeType"))).toLongLong());
}

void TPeriodFeeSummary::RecalcPeriodFeeSummary(TSelfData context) {
  if (Closed()) return;
  const std::vector<QVariantList> node =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, GUIDE, Period From ProgreTree Where IsDel >= 0 "
                                        "And IsType = 5 And Period = :p And GUIDE = :c Order By SID Limit 1"))
          .Rows({{QStringLiteral("p"), s_.Period}, {QStringLiteral("c"), s_.ContractGUID}});
  if (node.empty()) return;
  context.NavBarTreeGUIDA = node.front().value(0).toString();
  context.NavBarTreeGUIDB = node.front().value(1).toString();
  context.HTGUID = node.front().value(2).toString();
  context.Period = node.front().value(3).toInt();
  if (!OpenOn(context.NavBarTreeGUIDA)) LoadPeriodFeeSummary(context.NavBarTreeGUIDA);
  if (s_.qryFYHZ->Active()) {
    const TKeptRow kept(*s_.qryFYHZ);
    FillPayItems(context, *s_.qryFYHZ);
  }
  SumPeriodFeeSummary();
  SaveSheets();
  RecalcProgreJDFYHZ(context, 1);
}

void TPeriodFeeSummary::SaveSheets() {
  for (db::Query* sheet : {s_.qryFYHZ, s_.qryFYHZB, s_.qryFYHZC})
    if (sheet->Active()) WriteSheet(s_.Form(), *sheet, kTable);
}

void TPeriodFeeSummary::CalcPayableRow() {
  if (Closed() || !s_.qryFYHZ->Active() || s_.qryFYHZ->IsEmpty()) return;
  CalcPayItemRow(*s_.qryFYHZ);
  s_.qryFYHZ->Post();
}

void TPeriodFeeSummary::SumPeriodFeeSummary() {
  if (Closed()) return;
  SumPayItemTotals(*groups_);
}

void TPeriodFeeSummary::ApplyPayableMode(int mode, bool fromLoading) {
  if (ShowMode) ShowMode(mode);
  db::Query& items = *s_.qryFYHZ;
  if (!fromLoading && items.Active() && !Closed()) {
    {
      TSheetWalk walk(items);
      for (int row = 0; row < items.RecordCount(); ++row) {
        walk.Edit(row);
        items.FieldByName(QStringLiteral("ModeType")).SetAsInteger(mode);
        const int kind = IntOf(items, "IsType");
        const bool split = IntOf(items, "ZFType") != 0;
        if (IsOutputRow(kind))
          items.FieldByName(QStringLiteral("TaxLabel"))
              .SetAsString(mode == 0 && split ? kClassRateLabel : RateLabel(FloatOf(items, "Tax")));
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
  if (Closed() || !s_.qryFYHZB->Active()) return;
  TFeeRowContext row;
  row.NavBarGUIDA = s_.NavRow().GUIDA;
  row.HTGUID = s_.ContractGUID;
  row.Period = s_.Period;
  row.ProID = 2;
  row.TableName = kTable;
  AddFeeSummaryRow(*s_.qryFYHZB, row);
  if (FitGrids) FitGrids();
}

void TPeriodFeeSummary::DeleteDeductionRow() {
  if (Closed() || !s_.qryFYHZB->Active() || s_.qryFYHZB->IsEmpty()) return;
  if (DeleteFeeSummaryRow(*s_.qryFYHZB)) ReSum();
  if (FitGrids) FitGrids();
}

void TPeriodFeeSummary::ReSum() {
  const TNavRow nav = s_.NavRow();
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = nav.GUIDA;
  context.NavBarTreeGUIDB = nav.GUIDB;
  context.HTGUID = nav.GUIDE;
  context.Period = nav.Period;
  context.SaveState = 1;
  context.NowPeriod = -1;
  RecalcPeriodFeeSummary(context);
}

// ---- field edits -----------------------------------------------------------------------------------

void TPeriodFeeSummary::EditRate(const QString& text) {
  if (editing_ || Closed()) return;
  const QScopedValueRollback<bool> guard(editing_, true);
  db::Query& items = *s_.qryFYHZ;
  QString rate;
  StrRoundTextByFormat4(text, rate);
  items.Edit();
  items.FieldByName(QStringLiteral("TaxLabel")).SetAsString(rate);
  items.FieldByName(QStringLiteral("Tax")).SetAsFloat(StrRoundByFormat4(text));
  items.Post();
  RecalcPeriodFeeSummary(Context);
}

void TPeriodFeeSummary::EditDeduction(const QString& text) {
  if (editing_ || Closed()) return;
  const QScopedValueRollback<bool> guard(editing_, true);
  db::Query& deductions = *s_.qryFYHZB;
  QString money;
  StrRoundTextByFormat3(text, money);
  deductions.Edit();
  deductions.FieldByName(QStringLiteral("Money")).SetAsString(money);
  deductions.Post();
  RecalcPeriodFeeSummary(Context);
}

bool TPeriodFeeSummary::EditDeductionCode(const QString& text) {
  if (Closed()) return false;
  db::Query& sheet = *s_.qryFYHZB;
  if (!ValidateLetterCode(text)) return false;
  const QString code = text.trimmed().toUpper();
  const QString key = TextOf(sheet, "GUIDA");
  const QString old = TextOf(sheet, "Code");
  const int codeField = sheet.FieldIndex(QStringLiteral("Code"));
  const int keyField = sheet.FieldIndex(QStringLiteral("GUIDA"));
  for (int row = 0; row < sheet.RecordCount(); ++row)
    if (TextAt(sheet, row, codeField) == code && TextAt(sheet, row, keyField) != key) {
      ShowMessageBox(QStringLiteral("已存在相同的费用编码，请重新录入。"), 1);
      return false;
    }
  sheet.Edit();
  sheet.FieldByName(QStringLiteral("Code")).SetAsString(code);
  sheet.Post();
  {
    const TFormula formula;
    TSheetWalk walk(sheet);
    for (int row = 0; row < sheet.RecordCount(); ++row) {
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
  WriteSheet(s_.Form(), sheet, kTable);
  s_.Form().RefreshQuery(&sheet);
  sheet.Locate(QStringLiteral("GUIDA"), key);
  return true;
}

}  // namespace progress
