// The roll-ups of the in-contract sheets: an edit of a group row spread to the rows below it, the
// branches summed into their group rows, the sheet totals into the sheet contexts and the
// fee-formula variables, and the follow-ups after a sheet was written.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/calc/uProgreRows.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgreZeroRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <array>
#include <exception>
#include <optional>

namespace progress {

namespace {

const QString kSafetyFee = QStringLiteral("安全文明施工");
using progre::kMoneyColumns;
using progre::kMoneyCount;
using progre::TMoneySet;

TGSListValue* Vars() { return GSListValue(); }

// The money figures a sheet sums: all ten, or the five of the other items.
struct TMoneyFields {
  std::array<int, kMoneyCount> index{};
  int count = kMoneyCount;
  TMoneyFields(const db::DataSet& sheet, int count) : count(count) {
    for (int i = 0; i < count; ++i) index[i] = sheet.FieldIndex(QLatin1String(kMoneyColumns[i]));
  }
  TMoneySet At(const db::DataSet& sheet, int row) const {
    TMoneySet money;
    for (int i = 0; i < count; ++i)
      if (index[i] >= 0) money.v[i] = FloatAt(sheet, row, index[i]);
    return money;
  }
  void Write(db::DataSet& sheet, const TMoneySet& money) const {
    for (int i = 0; i < count; ++i)
      if (index[i] >= 0) sheet.Fields(index[i]).SetAsFloat(money.v[i]);
  }
};

void Add(TMoneySet& sum, const TMoneySet& money) {
  for (int i = 0; i < kMoneyCount; ++i) sum.v[i] += money.v[i];
}

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace


// Runs while a roll-up works: its flag set, and cleared again however it ends.
struct TProgreSheetCalc::TRollUp {
  TRollUp(bool& flag) : flag_(flag) { flag_ = true; }
  ~TRollUp() { flag_ = false; }
  bool& flag_;
};

TProgreSheetCalc::TBatch::TBatch(TProgreSheetCalc& calc) : calc_(calc), unwinding_(std::uncaught_exceptions()) {
  ++calc_.batch_;
}

TProgreSheetCalc::TBatch::~TBatch() noexcept(false) {
  if (calc_.batch_ > 1) {
    --calc_.batch_;
    return;
  }
  // A walk that failed leaves its sums to the next one.
  if (std::uncaught_exceptions() > unwinding_) {
    calc_.batch_ = 0;
    for (auto& keys : calc_.pendingAncestors_) keys.clear();
    calc_.pendingItems_ = calc_.pendingUnitPrice_ = calc_.pendingLumpSum_ = false;
    return;
  }
  calc_.SumPendingAncestors();
  calc_.batch_ = 0;
    if (std::exchange(calc_.pendingItems_, false)) calc_.ItemTotals();
    if (std::exchange(calc_.pendingUnitPrice_, false)) calc_.UnitPriceTotals();
  if (std::exchange(calc_.pendingLumpSum_, false)) calc_.LumpSumTotals();
}

// The tree index of a sheet lives until the sheet is read again; the row count and the row the
// caller starts from must still be the ones it was built on.
const TSheetIndex& TProgreSheetCalc::Index(TInContractSheet sheet, db::DataSet& rows, bool byKind, int from) {
  auto& cached = indexes_[int(sheet)];
  const bool stale = !cached || cached->Count() != rows.RecordCount() ||
                     (from >= 0 && cached->DataID(from) != TextAt(rows, from, rows.FieldIndex(QStringLiteral("DataID"))));
  if (stale) cached = std::make_unique<TSheetIndex>(rows, byKind ? QStringLiteral("IsType") : QString());
  return *cached;
}

void TProgreSheetCalc::RollUpSheet(TInContractSheet sheet, const QString& field, bool skip) {
  switch (sheet) {
    case TInContractSheet::Items: RollUpFBFX(field, skip); break;
    case TInContractSheet::LumpSum: RollUpCSXM(field, skip); break;
    case TInContractSheet::UnitPrice: RollUpDJCS(field, skip); break;
    case TInContractSheet::OtherItems: RollUpQTXM(field); break;
    default: break;
  }
}

void TProgreSheetCalc::RollUpBill(const TBillSheet& bill, const QString& field) {
  db::DataSet& rows = *bill.rows;
  TSheetWalk walk(rows);
  const int edited = walk.StartRow();
  if (edited < 0) return;
  const TSheetIndex& index = Index(bill.kind, rows, bill.byKind, edited);
  const int kind = index.Kind(edited);

  // The spread: a group row's entry goes to the rows below it.
  if (bill.moneyCount == kMoneyCount) {
    const auto value = [&rows, edited](const char* f) { return FloatAt(rows, edited, rows.FieldIndex(QLatin1String(f))); };
    const double contract = value("YSHTGCL");
    const double typed = field.isEmpty() ? 0 : value(field.toLatin1().constData());
    const QString calcType = bill.lumpSum ? TextAt(rows, edited, rows.FieldIndex(QStringLiteral("SB_JSGSType"))) : QString();
    const int quantity = rows.FieldIndex(QStringLiteral("YSHTGCL"));
    const auto share = [&](int row, double of) {
      return contract != 0 ? RoundByFormat1(static_cast<double>(static_cast<long double>(FloatAt(rows, row, quantity)) /
                                                                contract * of))
                           : 0.0;
    };
    const QVector<int> below = index.Descendants(edited);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    const int guidc = rows.FieldIndex(QStringLiteral("GUIDC"));
    for (int row : below) {
      struct TSpread {
        const char* field;
        const char* rule;
        double value;
      };
      std::optional<TSpread> spread;
      if (Is(field, "SBL"))
        spread = TSpread{"SBL", "SBL", share(row, value("SBL"))};
      else if (Is(field, "SBBL"))
        spread = TSpread{"SBBL", "SBBL", RoundByFormat4(typed)};
      else if (Is(field, "SBMoney"))
        spread = TSpread{"SBBL", "SBBL", value("SBBL")};
      else if (Is(field, "SDL"))
        spread = TSpread{"SDL", "SDL", share(row, typed)};
      else if (Is(field, "SDBL"))
        spread = TSpread{"SDBL", "SDBL", typed};
      else if (Is(field, "SDHJ"))
        spread = TSpread{"SDBL", "SDBL", value("SDBL")};
      if (!spread && !bill.lumpSum) continue;
      walk.Edit(row);
      if (bill.lumpSum) rows.FieldByName(QStringLiteral("SB_JSGSType")).SetAsString(calcType);
      if (spread) {
        rows.FieldByName(QLatin1String(spread->field)).SetAsFloat(spread->value);
        RunRowRule(bill.kind, rows, QLatin1String(spread->rule));
        // A group's amount reaches the rows below it as their rate: they count as priced by amount.
        if (bill.lumpSum && Is(field, "SBMoney")) rows.FieldByName(QStringLiteral("SBBLTag")).SetAsInteger(2);
        if (bill.lumpSum && Is(field, "SDHJ")) rows.FieldByName(QStringLiteral("SDBLTag")).SetAsInteger(2);
      }
      rows.Post();
    }
    if (bill.mirror && bill.mirror->Active()) {
      db::DataSet& mirror = *bill.mirror;
      TSheetWalk mirrorWalk(mirror);
      const int mirrorKey = mirror.FieldIndex(QStringLiteral("GUIDC"));
      QHash<QString, int> mirrorRows;
      for (int row : below)
        if (IntAt(rows, row, proID) == 3) mirrorRows.insert(TextAt(rows, row, guidc), -1);
      for (int row = 0; row < mirror.RecordCount() && !mirrorRows.isEmpty(); ++row) {
        const auto it = mirrorRows.find(TextAt(mirror, row, mirrorKey));
        if (it != mirrorRows.end() && *it < 0) *it = row;
      }
      for (int row : below) {
        const int at = mirrorRows.value(TextAt(rows, row, guidc), -1);
        if (IntAt(rows, row, proID) != 3 || at < 0) continue;
        mirrorWalk.Edit(at);
        for (const char* f : {"SBL", "SDL", "SBMoney", "SDHJ", "SD_DERGFMoney"})
          if (mirror.FindField(QLatin1String(f)))
            mirror.FieldByName(QLatin1String(f)).SetAsFloat(FloatAt(rows, row, rows.FieldIndex(QLatin1String(f))));
        mirror.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
        mirror.FieldByName(QStringLiteral("Method")).SetAsInteger(1);
        mirror.Post();
      }
    }
  }

  // The ancestors, nearest first; a walk over many rows sums each once at its end.
  QString key = index.Parent(edited);
  for (int level = key.size() / 8; level > 0; --level, key.chop(8)) {
    if (batch_ > 0) {
      pendingAncestors_[int(bill.kind)].insert({key, kind});
      pendingBills_[int(bill.kind)] = bill;
    } else {
      SumAncestor(walk, index, bill, key, kind);
    }
  }
}

// A group row takes the sums of its children.
void TProgreSheetCalc::SumAncestor(TSheetWalk& walk, const TSheetIndex& index, const TBillSheet& bill, const QString& key,
                                   int kind) {
  const int ancestor = index.Row(key, kind);
  if (ancestor < 0) return;
  db::DataSet& rows = walk.Sheet();
  const TMoneyFields money(rows, bill.moneyCount);
  TMoneySet sum;
  for (int child : index.Children(key, kind)) Add(sum, money.At(rows, child));
  walk.Edit(ancestor);
  money.Write(rows, bill.lumpSum ? progre::Rounded(sum) : sum);
  if (bill.lumpSum && TextAt(rows, ancestor, rows.FieldIndex(QStringLiteral("Name"))).contains(kSafetyFee))
    for (const char* f : {"SBL", "SBBL", "SDL", "SDBL", "LJL", "LJBL", "SYL", "SYBL", "SHCELC"})
      rows.FieldByName(QLatin1String(f)).SetAsFloat(0);
  rows.Post();
}

// The group rows a walk left to its end, the deepest first, so that each sums its children's
// final figures as the last roll-up below it would have.
void TProgreSheetCalc::SumPendingAncestors() {
  for (int sheet = 0; sheet < 7; ++sheet) {
    auto& keys = pendingAncestors_[sheet];
    if (keys.isEmpty()) continue;
    const TBillSheet bill = *pendingBills_[sheet];
    QList<QPair<QString, int>> ordered(keys.cbegin(), keys.cend());
    keys.clear();
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
      return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a.first < b.first;
    });
    db::DataSet& rows = *bill.rows;
    TSheetWalk walk(rows);
    const TSheetIndex& index = Index(bill.kind, rows, bill.byKind, -1);
    for (const auto& [key, kind] : ordered) SumAncestor(walk, index, bill, key, kind);
  }
}

void TProgreSheetCalc::RollUpFBFX(const QString& field, bool skipMeasures) {
  db::Query& rows = *s_.qryHTNFBFX;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  {
    const TRollUp running(rolling_[int(TInContractSheet::Items)]);
    TKeptRow resources(*s_.qryHTNGLJHZ);
    RollUpBill({TInContractSheet::Items, &rows, s_.qryJSQDFBFXCL, false, false, kMoneyCount}, field);
    if (batch_ > 0)
      pendingItems_ = true;
    else
      ItemTotals();
  }
  if (!skipMeasures) RecalcMeasureItems();
}

void TProgreSheetCalc::ItemTotals() {
  db::Query& rows = *s_.qryHTNFBFX;
  if (!rows.Active()) return;
  TMoneySet sum;
  {
    TSheetWalk walk(rows);
    const TMoneyFields money(rows, kMoneyCount);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (IntAt(rows, row, proID) == 1) Add(sum, money.At(rows, row));
  }
  TSelfData& context = s_.SelfData.HTNFBFX;
  progre::PutMoney(context, progre::Rounded(sum));
  if (TGSListValue* vars = Vars()) vars->SetProgreFBFXGCF(context);
  s_.SelfData.HTNFYHZ.SaveState = 0;
  RecalcResourceSummary();
}

void TProgreSheetCalc::RollUpCSXM(const QString& field, bool skipTotals) {
  db::Query& rows = *s_.qryHTNCSXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  const TRollUp running(rolling_[int(TInContractSheet::LumpSum)]);
  if (!field.isEmpty()) RollUpBill({TInContractSheet::LumpSum, &rows, s_.qryJSQDDJCSCL, true, true, kMoneyCount}, field);
  if (skipTotals) return;
  if (batch_ > 0)
    pendingLumpSum_ = true;
  else
    LumpSumTotals();
}

void TProgreSheetCalc::LumpSumTotals() {
  db::Query& rows = *s_.qryHTNCSXM;
  if (!rows.Active()) return;
  TMoneySet all, safety;
  {
    TSheetWalk walk(rows);
    const TMoneyFields money(rows, kMoneyCount);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    const int isType = rows.FieldIndex(QStringLiteral("IsType"));
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    // Rounded after every addition.
    for (int row = 0; row < rows.RecordCount(); ++row) {
      if (IntAt(rows, row, proID) != 1 || IntAt(rows, row, isType) != 0) continue;
      const TMoneySet figures = money.At(rows, row);
      progre::AddRounded(all, figures);
      if (TextAt(rows, row, name).contains(kSafetyFee)) progre::AddRounded(safety, figures);
    }
  }
  progre::PutMoney(s_.SelfData.HTNZJCSXM, all);
  progre::PutMoney(s_.SelfData.HTNAQWMSGF, safety);
  if (TGSListValue* vars = Vars()) {
    vars->SetProgreZJCSF(s_.SelfData.HTNZJCSXM);
    vars->SetProgreAQWMSGF(s_.SelfData.HTNAQWMSGF);
  }
  RecalcResourceSummary();
  s_.SelfData.HTNFYHZ.SaveState = 0;
}

void TProgreSheetCalc::RollUpDJCS(const QString& field, bool skipMeasures) {
  db::Query& rows = *s_.qryHTNDJCS;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  {
    const TRollUp running(rolling_[int(TInContractSheet::UnitPrice)]);
    RollUpBill({TInContractSheet::UnitPrice, &rows, nullptr, true, false, kMoneyCount}, field);
    if (batch_ > 0)
      pendingUnitPrice_ = true;
    else
      UnitPriceTotals();
  }
  if (!skipMeasures) RecalcMeasureItems();
}

void TProgreSheetCalc::UnitPriceTotals() {
  db::Query& rows = *s_.qryHTNDJCS;
  if (!rows.Active()) return;
  TMoneySet sum;
  {
    TSheetWalk walk(rows);
    const TMoneyFields money(rows, kMoneyCount);
    const int proID = rows.FieldIndex(QStringLiteral("ProID"));
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (IntAt(rows, row, proID) == 1) Add(sum, money.At(rows, row));
  }
  progre::PutMoney(s_.SelfData.HTNDJCSXM, sum);
  if (TGSListValue* vars = Vars()) vars->SetProgreDJCSF(s_.SelfData.HTNDJCSXM);
  s_.SelfData.HTNFYHZ.SaveState = 0;
  RecalcResourceSummary();
}

void TProgreSheetCalc::RollUpQTXM(const QString& field) {
  db::Query& rows = *s_.qryHTNQTXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  const TRollUp running(rolling_[int(TInContractSheet::OtherItems)]);
  RollUpBill({TInContractSheet::OtherItems, &rows, nullptr, false, false, 5}, field);
  SumQTXMCategories();
}

void TProgreSheetCalc::SumQTXMCategories() {
  db::Query& rows = *s_.qryHTNQTXM;
  if (!rows.Active()) return;
  TSelfData* categories[] = {&s_.SelfData.HTNZLJE,   &s_.SelfData.HTNZYGCZJG, &s_.SelfData.HTNJRG,
                             &s_.SelfData.HTNZCBFWF, &s_.SelfData.HTNQZSP,    &s_.SelfData.HTNQT};
  void (TGSListValue::*setters[])(const TSelfData&) = {&TGSListValue::SetProgreZLJE,  &TGSListValue::SetProgreZYGCZG,
                                                       &TGSListValue::SetProgreJRG,   &TGSListValue::SetProgreZCBFWF,
                                                       &TGSListValue::SetProgreSPF,   &TGSListValue::SetProgreQTXMF};
  const TMoneyFields money(rows, 5);
  TGSListValue* vars = Vars();
  for (int k = 1; k <= 6; ++k) {
    // A category without its header row keeps its earlier figures, which still count.
    const int header = rows.FindRow(QStringLiteral("IsType"), k);
    if (header < 0) continue;
    TSelfData& context = *categories[k - 1];
    const TMoneySet figures = money.At(rows, header);
    context.SBMoney = figures.v[0];
    context.SDMoney = figures.v[1];
    context.LJMoney = figures.v[2];
    context.SYMoney = figures.v[3];
    context.ChaJiaMoney = figures.v[4];
    if (vars) (vars->*setters[k - 1])(context);
  }
  TSelfData& total = s_.SelfData.HTNQTXM;
  total.SBMoney = total.SDMoney = total.LJMoney = total.SYMoney = total.ChaJiaMoney = 0;
  for (const TSelfData* c : categories) {
    total.SBMoney += c->SBMoney;
    total.SDMoney += c->SDMoney;
    total.LJMoney += c->LJMoney;
    total.SYMoney += c->SYMoney;
    total.ChaJiaMoney += c->ChaJiaMoney;
  }
  if (vars) vars->SetProgreQTXMHJ(total);
  s_.SelfData.HTNFYHZ.SaveState = 0;
}

// The lump-sum measures price off the item and unit-price totals: each is priced again as the
// project's recalculation prices it (from the figure its tag marks as entered, formula rows by
// their formula), and rolled up from that entry.
void TProgreSheetCalc::RecalcMeasureItems() {
  db::Query& rows = *s_.qryHTNCSXM;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  const TBatch batch(*this);
  TSheetWalk walk(rows);
  const int name = rows.FieldIndex(QStringLiteral("Name"));
  const int proID = rows.FieldIndex(QStringLiteral("ProID"));
  const int guidd = rows.FieldIndex(QStringLiteral("GUIDD"));
  const auto reprice = [&](int row) {
    for (const char* side : {"SBBLTag", "SDBLTag"}) {
      walk.Edit(row);
      const int tag = int(rows.FieldByName(QLatin1String(side)).AsInteger());
      calc::DataSetRow current(rows);
      CalcProgreCSXMRow(current, QLatin1String(side), s_.SelfData.HTNZJCSXM);
      rows.Post();
      const bool declared = side[1] == 'B';
      const char* entry = tag == 1 ? (declared ? "SBBL" : "SDBL") : tag == 2 ? (declared ? "SBMoney" : "SDHJ")
                                                                             : (declared ? "SBL" : "SDL");
      if (!RollingUp(TInContractSheet::LumpSum)) RollUpCSXM(QLatin1String(entry), true);
    }
  };
  int safety = -1;
  for (int row = 0; row < rows.RecordCount() && safety < 0; ++row)
    if (TextAt(rows, row, name).contains(kSafetyFee)) safety = row;
  if (safety >= 0) {
    walk.Edit(safety);
    for (const char* f : {"SBL", "SBBL", "SDBL", "SDL", "LJL", "SYL"}) rows.FieldByName(QLatin1String(f)).SetAsFloat(0);
    rows.Post();
    const QString group = TextAt(rows, safety, rows.FieldIndex(QStringLiteral("GUIDC")));
    for (int row = safety + 1; row < rows.RecordCount(); ++row)
      if (TextAt(rows, row, guidd) == group) reprice(row);
  }
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (!TextAt(rows, row, name).contains(kSafetyFee) && IntAt(rows, row, proID) == 1) reprice(row);
  RollUpCSXM(QString(), false);
}

void TProgreSheetCalc::SumOwnerSuppliedMaterials() {
  db::Query& rows = *s_.qryHTNGLJHZ;
  TSelfData& context = s_.SelfData.HTNGLJHZ;
  context.SBMoney = context.SDMoney = 0;
  if (rows.Active()) {
    const int supplied = rows.FieldIndex(QStringLiteral("IsJGCL"));
    const int declared = rows.FieldIndex(QStringLiteral("SBMoney"));
    const int approved = rows.FieldIndex(QStringLiteral("SDHJ"));
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (IntAt(rows, row, supplied) == 1) {
        context.SBMoney += FloatAt(rows, row, declared);
        context.SDMoney += FloatAt(rows, row, approved);
      }
  }
  if (TGSListValue* vars = Vars()) vars->SetProgreJGCLF(context);
}

void TProgreSheetCalc::SumOutsideContractItems() {
  db::Query& rows = *s_.qryHTW;
  if (Closed() || !rows.Active() || rows.IsEmpty()) return;
  InProjectTransaction([&] {
    ExecProjectSQLEx(QStringLiteral("Update ProgreFYHZToDWGC Set BQCZ = :m Where GUIDA = :g"),
                     {{QStringLiteral("m"), rows.FieldByName(QStringLiteral("SDMoney")).AsFloat()},
                      {QStringLiteral("g"), rows.FieldByName(QStringLiteral("GUIDA")).AsString()}});
    double total = 0;
    const int isDel = rows.FieldIndex(QStringLiteral("IsDel"));
    const int approved = rows.FieldIndex(QStringLiteral("SDMoney"));
    for (int row = 0; row < rows.RecordCount(); ++row)
      if (IntAt(rows, row, isDel) >= 0) total += FloatAt(rows, row, approved);
    TSelfData outside = s_.SelfData.HTW;
    outside.SBMoney = total;
    if (TGSListValue* vars = Vars()) vars->SetProgreHTWHJ(outside);
    outside.NavBarTreeGUIDB = s_.NavRow().GUIDB;
    fees_->RecalcPeriodFeeSummary(outside);
  });
}

// ---- after a sheet was written -------------------------------------------------------------------------

void TProgreSheetCalc::AfterSaveSheet(const QString& dataSetName) {
  if (dataSetName == QLatin1String("qryHTNFBFX"))
    AfterSaveFBFX();
  else if (dataSetName == QLatin1String("qryHTNCSXM"))
    AfterSaveCSXM();
  else if (dataSetName == QLatin1String("qryHTNDJCS"))
    ShowZeroMeasureRows();
  else if (dataSetName == QLatin1String("qryHTNQTXM"))
    AfterSaveQTXM();
  else if (dataSetName == QLatin1String("qryHTNGLJHZ"))
    AfterSaveGLJHZ();
  else if (dataSetName == QLatin1String("qryHTNFYHZ"))
    RollUpInContractFees(true);
}

namespace {

bool ZeroRowsHidden(const TProgreSheets& s) {
  return IsSysConfigOn(s.NavRow().GUIDA, QStringLiteral("TfmProgressPayment"));
}

QString UnitOf(const db::DataSet& rows) {
  return rows.Active() && !rows.IsEmpty() ? rows.FieldByName(QStringLiteral("GUIDB")).AsString() : QString();
}

}  // namespace

void TProgreSheetCalc::ShowZeroMeasureRows() {
  const QString unit = UnitOf(*s_.qryHTNDJCS);
  if (!unit.isEmpty() && !Closed()) HideZeroMeasureRows(s_.ContractGUID, s_.Period, ZeroRowsHidden(s_), unit);
}

void TProgreSheetCalc::AfterSaveFBFX() {
  const QString unit = UnitOf(*s_.qryHTNFBFX);
  if (!unit.isEmpty() && !Closed() && !s_.ItemTable.isEmpty())
    HideZeroItemRows(s_.ItemTable, s_.ContractGUID, s_.Period, ZeroRowsHidden(s_), unit);
  if (std::exchange(AdjustFeesPending, false) && Hooks.RecalcLabourAdjustFees)
    Hooks.RecalcLabourAdjustFees(s_.SelfData.HTNFBFX);
  RollUpInContractFees(false);
  s_.ItemQueue.Save(s_.ItemTable);
}

void TProgreSheetCalc::AfterSaveCSXM() {
  ShowZeroMeasureRows();
  if (std::exchange(AdjustFeesPending, false) && Hooks.RecalcLabourAdjustFees)
    Hooks.RecalcLabourAdjustFees(s_.SelfData.HTNDJCSXM);
  RollUpInContractFees(false);
  s_.MeasureQueue.Save(QStringLiteral("ProgreHTNCSXM"));
}

void TProgreSheetCalc::AfterSaveQTXM() {
  RollUpInContractFees(false);
  s_.OtherQueue.Save(QStringLiteral("ProgreHTNQTXM"));
}

void TProgreSheetCalc::AfterSaveGLJHZ() {
  if (Hooks.RefreshMaterialAdjust) Hooks.RefreshMaterialAdjust(s_.SelfData.HTNFYHZ);
  TSelfData& fees = s_.SelfData.HTNFYHZ;
  if (fees.SaveState == 0 && !Closed()) {
    ComputeFeeRows();
    fees.SaveState = 1;
  }
}

}  // namespace progress
