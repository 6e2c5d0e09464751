// The in-contract fee summary of a unit work (its rows computed from the sheet totals, its total
// carried into the period's fee tree and the period fee summary), its commands and edits, and the
// re-sum of the resource summary from the resource rows under the items and measures.
#include "app/calc/uFormula.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreFeeTotals.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QSet>

namespace progress {

namespace {

const QString kFeeTable = QStringLiteral("ProgreHTNFYHZ");

QString TextOf(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }

}  // namespace

void CalcInContractFeeRows(const TSelfData& context, db::DataSet& fees) {
  TGSListValue* vars = GSListValue();
  if (!fees.Active() || !vars) return;
  const TKeptRow kept(fees);
  vars->GetJDZFHTNValue(context.NavBarTreeGUIDA, context.TreeGUIDA, fees);
}

bool PostInContractFeeTotal(TSelfData& context, const db::DataSet& fees,
                            const std::function<void(TSelfData& context)>& periodFees) {
  if (!fees.Active()) return false;
  const int total = fees.FindRow(QStringLiteral("Label"), QStringLiteral("1001"));
  if (total < 0) return false;
  const auto figure = [&](const char* field) { return FloatAt(fees, total, fees.FieldIndex(QLatin1String(field))); };
  context.SBMoney = figure("SBMoney");
  context.SDMoney = figure("SDMoney");
  context.LJMoney = figure("LJMoney");
  context.SYMoney = figure("SYMoney");
  context.HTMoney = figure("YSMoney");
  InProjectTransaction([&] {
    TGSListValue& vars = progre::Vars();
    vars.SetProgreFYHZ(context);
    progre::RollUpFYHZ(1, QStringLiteral("GUIDB"), context.NavBarTreeGUIDA, context.TreeGUIDA);
    TSelfData period = context;
    period.SBMoney = dmData()
                         .ConJS
                         .ScalarValue(QStringLiteral("Select coalesce(Sum(SDMoney), 0) From FYHZ Where IsDel >= 0 "
                                                     "And IsType = 1 And Parent = '0' And GUIDB = :n"),
                                      {{QStringLiteral("n"), context.NavBarTreeGUIDA}})
                         .toDouble();
    vars.SyncDWGCPayment0(period);
    if (periodFees) periodFees(context);
  });
  return true;
}

void TProgreSheetCalc::ComputeFeeRows() { CalcInContractFeeRows(s_.SelfData.HTNFYHZ, *s_.qryHTNFYHZ); }

void TProgreSheetCalc::ReSumInContractFees() {
  if (Closed()) return;
  db::Query& items = *s_.qryHTNFBFX;
  if (items.Active()) {
    const TKeptRow kept(items);
    if (items.Locate(QStringLiteral("ProID"), 1)) RollUpFBFX(QStringLiteral("SDL"), false);
  }
  db::Query& unitPrice = *s_.qryHTNDJCS;
  if (unitPrice.Active()) {
    const TKeptRow kept(unitPrice);
    if (unitPrice.Locate(QStringLiteral("ProID;IsType"), QVariantList{1, 1})) RollUpDJCS(QStringLiteral("SDL"), false);
  }
  SumQTXMCategories();
  ComputeFeeRows();
  RollUpInContractFees(true);
}

void TProgreSheetCalc::RollUpInContractFees(bool force) {
  TSelfData& context = s_.SelfData.HTNFYHZ;
  if (force) context.SaveState = 0;
  if (context.SaveState != 0 || context.TreeGUIDA.isEmpty() || Closed()) return;
  ComputeFeeRows();
  context.SaveState = 1;
  PostInContractFeeTotal(context, *s_.qryHTNFYHZ, [this](TSelfData& c) { fees_->RecalcPeriodFeeSummary(c); });
}

bool TProgreSheetCalc::InsertInContractFeeRow() {
  db::Query& fees = *s_.qryHTNFYHZ;
  if (Closed() || !fees.Active()) return false;
  const int code = fees.FieldIndex(QStringLiteral("Code"));
  for (int row = 0; row < fees.RecordCount(); ++row)
    if (TextAt(fees, row, code).trimmed().isEmpty()) {
      ShowMessageBox(QStringLiteral("请填写费用编号"), 4);
      return false;
    }
  QString unit = s_.SelfData.HTNFYHZ.TreeGUIDA, contract = s_.ContractGUID, billUnit;
  int period = s_.Period;
  if (!fees.IsEmpty()) {
    unit = TextOf(fees, "GUIDB");
    contract = TextOf(fees, "GUIDE");
    billUnit = TextOf(fees, "GUIDF");
    period = int(fees.FieldByName(QStringLiteral("Period")).AsInteger());
  } else {
    billUnit = TextOf(*s_.qryChildTreeHTN, "GUIDC");
  }
  const QString key = NewGUIDString();
  fees.Insert();
  fees.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  fees.FieldByName(QStringLiteral("GUIDA")).SetAsString(key);
  fees.FieldByName(QStringLiteral("GUIDC")).SetAsString(key);
  fees.FieldByName(QStringLiteral("GUIDB")).SetAsString(unit);
  fees.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
  fees.FieldByName(QStringLiteral("GUIDF")).SetAsString(billUnit);
  fees.FieldByName(QStringLiteral("Period")).SetAsInteger(period);
  fees.FieldByName(QStringLiteral("ProType")).SetAsInteger(1);
  fees.Post();
  return true;
}

bool TProgreSheetCalc::RenameInContractFeeCode(const QString& code) {
  db::Query& fees = *s_.qryHTNFYHZ;
  if (Closed() || !fees.Active() || fees.IsEmpty()) return false;
  int han = 0;
  if (FindFirstHanChar(code, han)) {
    ShowMessageBox(QStringLiteral("费用编号不能包含中文，请重新输入！"), 1);
    return false;
  }
  if (code.isEmpty() || !IsLatinLettersOnly(code.left(1))) {
    ShowMessageBox(QStringLiteral("费用编号首位必须是英文字母，请重新输入！"), 1);
    return false;
  }
  const int codeField = fees.FieldIndex(QStringLiteral("Code"));
  for (int row = 0; row < fees.RecordCount(); ++row)
    if (TextAt(fees, row, codeField) == code) {
      ShowMessageBox(QStringLiteral("存在相同的费用项目编码。"), 1);
      return false;
    }
  const QString key = TextOf(fees, "GUIDA");
  const QString old = TextOf(fees, "Code");
  fees.Edit();
  fees.FieldByName(QStringLiteral("Code")).SetAsString(code);
  fees.Post();
  {
    const TFormula formula;
    TSheetWalk walk(fees);
    const int keyField = fees.FieldIndex(QStringLiteral("GUIDA"));
    for (int row = 0; row < fees.RecordCount(); ++row) {
      if (TextAt(fees, row, keyField) == key) continue;
      for (const char* field : {"Code", "JSGS"}) {
        const QString text = TextAt(fees, row, fees.FieldIndex(QLatin1String(field)));
        QString rewritten;
        // Whole operands only: A.1 is a fee of its own, and B.1 may already be another.
        formula.ReplaceWholeOperand(text, old, rewritten, code);
        if (rewritten == text) continue;
        walk.Edit(row);
        fees.FieldByName(QLatin1String(field)).SetAsString(rewritten);
        fees.Post();
      }
    }
  }
  WriteSheet(s_.Form(), fees, kFeeTable);
  s_.LoadFees();
  fees.Locate(QStringLiteral("GUIDA"), key);
  return true;
}

void TProgreSheetCalc::DeleteInContractFeeRow() {
  db::Query& fees = *s_.qryHTNFYHZ;
  if (Closed() || !fees.Active() || fees.IsEmpty()) return;
  const QString code = TextOf(fees, "Code");
  fees.Edit();
  fees.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  fees.Post();
  if (!code.isEmpty()) {
    const TFormula formula;
    TSheetWalk walk(fees);
    const int jsgs = fees.FieldIndex(QStringLiteral("JSGS"));
    for (int row = 0; row < fees.RecordCount(); ++row) {
      const QString text = TextAt(fees, row, jsgs);
      QString rewritten;
      formula.RemoveOperand(text, code, rewritten);
      if (rewritten == text) continue;
      walk.Edit(row);
      fees.FieldByName(QStringLiteral("JSGS")).SetAsString(rewritten);
      fees.Post();
    }
  }
  fees.SetFilter(QStringLiteral(" IsDel=0"));
  fees.SetFiltered(true);
  fees.First();
}

void TProgreSheetCalc::EditInContractFee(const QString& field, const QString& text) {
  db::Query& fees = *s_.qryHTNFYHZ;
  if (Closed() || !fees.Active() || fees.IsEmpty()) return;
  fees.Edit();
  if (field == QLatin1String("FL"))
    fees.FieldByName(field).SetAsFloat(RoundByFormat4(TypedNumber(text)));
  else
    fees.FieldByName(field).SetAsString(text);
  fees.Post();
  ComputeFeeRows();
  RollUpInContractFees(true);
}

// ---- the resource summary ------------------------------------------------------------------------------

void TProgreSheetCalc::RecalcResourceSummary() {
  db::Query& resources = *s_.qryHTNGLJHZ;
  if (Closed() || !resources.Active() || resources.IsEmpty()) return;
  // The resource rows under the items, then under both kinds of measures, by name and unit.
  TResourceSumsByKey items, measures;
  if (s_.qryHTNFBFX->Active()) SumResourceRows(TDataSetRows(*s_.qryHTNFBFX), items);
  for (db::Query* sheet : {s_.qryHTNCSXM, s_.qryHTNDJCS})
    if (sheet->Active()) SumResourceRows(TDataSetRows(*sheet), measures);
  {
    TSheetWalk walk(resources);
    QSet<QString> usedItems, usedMeasures;
    const auto take = [](const TResourceSumsByKey& from, QSet<QString>& used, const QString& key) {
      const auto it = from.constFind(key);
      if (it == from.cend() || used.contains(key)) return progre::TResourceSums{};
      used.insert(key);
      return *it;
    };
    const int name = resources.FieldIndex(QStringLiteral("Name"));
    const int spec = resources.FieldIndex(QStringLiteral("GGXH"));
    const int unit = resources.FieldIndex(QStringLiteral("Unit"));
    const auto same = [](const progre::TResourceSums& a, const progre::TResourceSums& b) {
      return a.SBL == b.SBL && a.SBMoney == b.SBMoney && a.SDL == b.SDL && a.SDMoney == b.SDMoney;
    };
    for (int row = 0; row < resources.RecordCount(); ++row) {
      const QString key =
          ResourceSumKey(TextAt(resources, row, name), TextAt(resources, row, spec), TextAt(resources, row, unit));
      const std::pair<progre::TResourceSums, progre::TResourceSums> sums{take(items, usedItems, key),
                                                                       take(measures, usedMeasures, key)};
      const db::Bookmark mark = resources.RowBookmark(row);
      const auto before = resourceInputs_.constFind(mark);
      if (before != resourceInputs_.cend() && same(before->first, sums.first) && same(before->second, sums.second)) continue;
      walk.Edit(row);
      progre::PutResourceSums(resources, sums.first, sums.second);
      resources.Post();
      resourceInputs_.insert(mark, sums);
    }
  }
  SumOwnerSuppliedMaterials();
  AdjustFeesPending = true;
}

}  // namespace progress
