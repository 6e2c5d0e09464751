#include "app/calc/uProgreAdjust.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

using calc::CalcRow;
using calc::ProjectScalar;

namespace {

bool Is(const QString& field, const char* name) {
  return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

TGSListValue& Variables() {
  TGSListValue* values = GSListValue();
  if (!values) throw std::runtime_error("adjustment roll-up: no project open");
  return *values;
}

void LabourQuantityAndMoney(CalcRow& row, const QString& field) {
  const double contractQty = row.Float(QStringLiteral("HTGCL"));
  const double contractLabour = row.Float(QStringLiteral("DERGFHJ"));
  if (Is(field, "JSGCL")) {
    row.SetFloat(QStringLiteral("OriDERGF"),
                 contractQty == 0 ? 0.0
                                  : RoundByFormat3(row.Float(QStringLiteral("JSGCL")) / contractQty * contractLabour));
  } else if (Is(field, "OriDERGF")) {
    row.SetFloat(QStringLiteral("JSGCL"),
                 contractLabour == 0
                     ? 0.0
                     : RoundByFormat1(row.Float(QStringLiteral("OriDERGF")) / contractLabour * contractQty));
  }
  row.SetFloat(QStringLiteral("JCHJ"),
               RoundByFormat3((row.Float(QStringLiteral("TZQRGFXS")) - row.Float(QStringLiteral("JQRGFXS"))) *
                              row.Float(QStringLiteral("OriDERGF")) / 100));
}

// The settlement price by the risk band: outside the band the excess over the nearer bound is
// added to the contract price.
void MaterialBand(CalcRow& row) {
  const double contract = row.Float(QStringLiteral("HTDJ"));
  const double base = row.Float(QStringLiteral("JPrice"));
  const double current = row.Float(QStringLiteral("CGPrice"));
  const double upper = std::max(base, contract) * (1 + row.Float(QStringLiteral("UpFXXS")) / 100);
  const double lower = std::min(base, contract) * (1 + row.Float(QStringLiteral("DownFXXS")) / 100);
  if (current > upper) {
    row.SetFloat(QStringLiteral("JSDJ"), RoundByFormat2(contract + (current - upper)));
  } else if (current < lower) {
    row.SetFloat(QStringLiteral("JSDJ"), RoundByFormat2(contract + (current - lower)));
  } else {
    row.SetFloat(QStringLiteral("JSDJ"), RoundByFormat2(contract));
    row.SetFloat(QStringLiteral("PCXS"), 0);
  }
}

// FYHZ rows of one kind under one navigation key: each ancestor of the node's row gets the sum of
// its live children's approved money, the nearest first.
void RollUpFeeSummary(int kind, const QString& keyColumn, const QString& key, const QString& node) {
  const QString sql = QStringLiteral("Select Parent From FYHZ Where IsType = :kind And %1 = :key And GUIDA = :node")
                          .arg(keyColumn);
  QString parent = ProjectScalar(sql, {{QStringLiteral("kind"), kind}, {QStringLiteral("key"), key},
                                       {QStringLiteral("node"), node}})
                       .toString();
  const QString update =
      QStringLiteral("Update FYHZ Set SDMoney = (Select coalesce(Sum(SDMoney), 0) From FYHZ Where IsDel >= 0 And "
                     "IsType = :kind And Parent = :parent And %1 = :key) Where IsType = :kind And DataID = :parent "
                     "And %1 = :key")
          .arg(keyColumn);
  while (parent.size() >= 8) {
    ExecProjectSQLEx(update, {{QStringLiteral("kind"), kind}, {QStringLiteral("parent"), parent},
                              {QStringLiteral("key"), key}});
    parent.chop(8);
  }
}

double LiveTopTotal(int kind, const QString& parent, const QString& navBar) {
  return ProjectScalar(QStringLiteral("Select coalesce(Sum(SDMoney), 0) From FYHZ Where IsDel >= 0 And IsType = "
                                      ":kind And Parent = :parent And GUIDB = :nav"),
                       {{QStringLiteral("kind"), kind}, {QStringLiteral("parent"), parent},
                        {QStringLiteral("nav"), navBar}})
      .toDouble();
}

// The node's fee table evaluated for the context's SBMoney; the "合计" row's money, or nothing.
bool PriceFeeTable(TSelfData& context, double& total) {
  TGSListValue& values = Variables();
  values.SetProgreTCHJ(context);
  const auto fees = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreTCQFB Where IsDel >= 0 And GUIDB = :node Order By SID"),
      {{QStringLiteral("node"), context.TreeGUIDA}});
  fees->SetName(QStringLiteral("ProgreTCQFB"));
  values.CalcFeeRows(context, *fees);
  calc::SaveRows(*fees);
  const int row = fees->FindRow(QStringLiteral("Label"), QStringLiteral("合计"));
  if (row < 0) return false;
  total = fees->RowValue(row, fees->FieldIndex(QStringLiteral("Money"))).toDouble();
  return true;
}

QString ResourceKey(const QString& name, const QString& spec, const QString& unit) {
  return name + QChar(0x1f) + spec + QChar(0x1f) + unit;
}

// The adjustment node of the context's period sheet starts every material node record.
TSelfData AdjustmentRecord(const TSelfData& context, QString* coveredPeriods) {
  TSelfData record;
  record.HTGUID = context.HTGUID;
  record.Period = context.Period;
  const auto adjustment = calc::OpenProjectRows(
      QStringLiteral("Select GUIDA, GUIDB, Period, GUIDG From ProgreTree Where IsDel >= 0 And IsType = 4 And GUIDB = "
                     ":b Order By SID"),
      {{QStringLiteral("b"), context.NavBarTreeGUIDB}});
  if (!adjustment->IsEmpty()) {
    record.NavBarTreeGUIDA = adjustment->FieldByName(QStringLiteral("GUIDA")).AsString();
    record.NavBarTreeGUIDB = adjustment->FieldByName(QStringLiteral("GUIDB")).AsString();
    record.Period = static_cast<int>(adjustment->FieldByName(QStringLiteral("Period")).AsInteger());
    if (coveredPeriods) *coveredPeriods = adjustment->FieldByName(QStringLiteral("GUIDG")).AsString();
  }
  return record;
}

std::unique_ptr<db::Query> MaterialNodes(const TSelfData& context) {
  return calc::OpenProjectRows(
      QStringLiteral("Select GUIDA, GUIDB, GUIDC From ProgreChildTree Where IsDel >= 0 And IsType = 5 And Period = "
                     ":period And GUIDE = :ht Order By SID"),
      {{QStringLiteral("period"), context.Period}, {QStringLiteral("ht"), context.HTGUID}});
}

}  // namespace

void CalcProgreRGFTCRow(CalcRow& row, const QString& field) {
  row.Edit();
  LabourQuantityAndMoney(row, field);
  if (row.Int(QStringLiteral("IsType")) == 0) {
    row.SetFloat(QStringLiteral("LJTCMoney"), row.Float(QStringLiteral("UpTCMoney")) + row.Float(QStringLiteral("JCHJ")));
    row.SetFloat(QStringLiteral("LJTCL"), row.Float(QStringLiteral("UpTCL")) + row.Float(QStringLiteral("JSGCL")));
  }
}

void SumProgreRGFTCItem(CalcRow& item, double quantity, double money) {
  item.Edit();
  item.SetFloat(QStringLiteral("JSGCL"), RoundByFormat1(quantity));
  item.SetFloat(QStringLiteral("JCHJ"), RoundByFormat3(money));
  item.SetFloat(QStringLiteral("LJTCMoney"), item.Float(QStringLiteral("UpTCMoney")) + item.Float(QStringLiteral("JCHJ")));
  item.SetFloat(QStringLiteral("LJTCL"), item.Float(QStringLiteral("UpTCL")) + item.Float(QStringLiteral("JSGCL")));
}

void CalcProgreRGFTCFrameRow(CalcRow& row, const QString& field) {
  row.Edit();
  // A row the next save inserts stays one.
  row.SetInt(QStringLiteral("IsDrf"), EditedRowMark(int(row.Int(QStringLiteral("IsDrf")))));
  LabourQuantityAndMoney(row, field);
}

void CalcProgreCLTCRow(CalcRow& row, const QString& field) {
  row.Edit();
  if (row.Text(QStringLiteral("GS")) == QStringLiteral("按风险系数计算") &&
      (Is(field, "JPrice") || Is(field, "TZFW") || Is(field, "CGPrice")))
    MaterialBand(row);
  const double difference = row.Float(QStringLiteral("JSDJ")) - row.Float(QStringLiteral("HTDJ"));
  row.SetFloat(QStringLiteral("JC"), difference);
  row.SetFloat(QStringLiteral("JCHJ"), RoundByFormat3(row.Float(QStringLiteral("JSSL")) * difference));
  row.SetFloat(QStringLiteral("LJTCMoney"), row.Float(QStringLiteral("UpTCMoney")) + row.Float(QStringLiteral("JCHJ")));
  row.SetFloat(QStringLiteral("LJTCL"), row.Float(QStringLiteral("UpTCL")) + row.Float(QStringLiteral("JSSL")));
}

void CalcProgreRGFTCRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreRGFTCRow(row, field);
}

void CalcProgreRGFTCFrameRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreRGFTCFrameRow(row, field);
}

void CalcProgreCLTCRow(db::DataSet& dataSet, const QString& field) {
  calc::DataSetRow row(dataSet);
  CalcProgreCLTCRow(row, field);
}

void RollUpProgreRGFTC(db::DataSet& labour, TSelfData& context) {
  if (IsPeriodClosed(context)) return;
  struct Sums {
    double money = 0;
    double quantity = 0;
  };
  QHash<QString, Sums> byItem;
  double total = 0;
  {
    const db::ControlsDisabled quiet(labour);
    const db::Bookmark bookmark = labour.GetBookmark();
    labour.CheckBrowseMode();
    labour.SetFilter(QStringLiteral(" IsDel >=0 and IsType=1"));
    labour.SetFiltered(true);
    const int parent = labour.FieldIndex(QStringLiteral("Parent"));
    const int money = labour.FieldIndex(QStringLiteral("JCHJ"));
    const int quantity = labour.FieldIndex(QStringLiteral("JSGCL"));
    for (int row = 0; row < labour.RecordCount(); ++row) {
      Sums& sums = byItem[labour.RowValue(row, parent).toString()];
      sums.money += labour.RowValue(row, money).toDouble();
      sums.quantity += labour.RowValue(row, quantity).toDouble();
    }
    labour.SetFilter(QStringLiteral(" IsDel >=0 and IsType=0"));
    for (labour.First(); !labour.Eof(); labour.Next()) {
      const auto it = byItem.constFind(labour.FieldByName(QStringLiteral("DataID")).AsString());
      if (it == byItem.constEnd()) continue;
      labour.Edit();
      db::Field& mark = labour.FieldByName(QStringLiteral("IsDrf"));
      mark.SetAsInteger(EditedRowMark(int(mark.AsInteger())));
      // Summed as the labour sheet and the recalculation sum an item: rounded, its cumulative along.
      calc::DataSetRow item(labour);
      SumProgreRGFTCItem(item, it->quantity, it->money);
      labour.Post();
    }
    labour.SetFilter(QStringLiteral(" IsDel >=0"));
    if (bookmark != 0) labour.GotoBookmark(bookmark);
  }
  for (const Sums& sums : std::as_const(byItem)) total += sums.money;

  context.SBMoney = total;
  context.UpdateA = NowStamp();
  double feeTotal = 0;
  if (!PriceFeeTable(context, feeTotal)) return;
  context.SBMoney = feeTotal;
  StampUpdateA(context);
  TGSListValue& values = Variables();
  values.SetFYHZApproved(context, context.Period, 2);
  RollUpFeeSummary(2, QStringLiteral("GUIDB"), context.NavBarTreeGUIDA, context.TreeGUIDA);
  TSelfData contractTotal = context;
  contractTotal.SBMoney = LiveTopTotal(2, QStringLiteral("0"), context.NavBarTreeGUIDA);
  values.SyncDWGCPayment2(contractTotal);
  TSelfData payment = context;
  CalcProgreFYHZ(payment);
}

void JDZFSynCLFTCList(TSelfData& context) {
  if (IsPeriodClosed(context)) return;
  const auto materials = calc::OpenProjectRows(
      QStringLiteral("Select * From ProgreCLTC Where IsDel >= 0 And GUIDE = :ht And Period = :period Order By SID"),
      {{QStringLiteral("ht"), context.HTGUID}, {QStringLiteral("period"), context.Period}});
  materials->SetName(QStringLiteral("ProgreCLTC"));
  if (materials->IsEmpty()) return;

  const auto nodes = MaterialNodes(context);
  QHash<QString, int> nodeRow;
  for (int row = 0; row < nodes->RecordCount(); ++row) nodeRow.insert(nodes->RowValue(row, 0).toString(), row);
  // Every row's node is checked before anything is written.
  const int nodeField = materials->FieldIndex(QStringLiteral("GUIDB"));
  for (int row = 0; row < materials->RecordCount(); ++row) {
    if (!nodeRow.contains(materials->RowValue(row, nodeField).toString())) {
      ShowMessageBox(QStringLiteral("联系开发[JDZFSynCLFTCList]"), 1);
      return;
    }
  }

  QString coveredPeriods;
  const TSelfData start = AdjustmentRecord(context, &coveredPeriods);
  db::Params params{{QStringLiteral("ht"), context.HTGUID}};
  const QString periodList =
      calc::BindKeyList(calc::ParseKeyList(coveredPeriods, QStringLiteral("JDZFSynCLFTCList")), QStringLiteral("p"), params);
  const auto approved = calc::OpenProjectRows(
      QStringLiteral("Select coalesce(Name, '') As Name, coalesce(GGXH, '') As GGXH, coalesce(Unit, '') As Unit, "
                     "Sum(coalesce(SDL, 0)) As SDL From ProgreHTNGLJHZ Where IsDel >= 0 And GUIDE = :ht And Period In "
                     "(%1) Group By 1, 2, 3")
          .arg(periodList),
      params);
  QHash<QString, double> approvedQty;
  for (int row = 0; row < approved->RecordCount(); ++row)
    approvedQty.insert(ResourceKey(approved->RowValue(row, 0).toString(), approved->RowValue(row, 1).toString(),
                                   approved->RowValue(row, 2).toString()),
                       approved->RowValue(row, 3).toDouble());

  QMap<QString, TSelfData> records;
  for (materials->First(); !materials->Eof(); materials->Next()) {
    const QString node = materials->FieldByName(QStringLiteral("GUIDB")).AsString();
    const auto sum = approvedQty.constFind(ResourceKey(materials->FieldByName(QStringLiteral("Name")).AsString(),
                                                       materials->FieldByName(QStringLiteral("GGXH")).AsString(),
                                                       materials->FieldByName(QStringLiteral("Unit")).AsString()));
    if (sum != approvedQty.constEnd() && materials->FieldByName(QStringLiteral("JSSL")).AsFloat() != *sum) {
      materials->Edit();
      materials->FieldByName(QStringLiteral("JSSL")).SetAsFloat(*sum);
      materials->FieldByName(QStringLiteral("JCHJ"))
          .SetAsFloat(RoundByFormat3(*sum * materials->FieldByName(QStringLiteral("JC")).AsFloat()));
      materials->Post();
    }
    auto record = records.find(node);
    if (record == records.end()) {
      TSelfData fresh = start;
      const int row = nodeRow.value(node);
      fresh.TreeGUIDA = nodes->RowValue(row, 0).toString();
      fresh.TreeGUIDB = nodes->RowValue(row, 1).toString();
      fresh.TreeGUIDC = nodes->RowValue(row, 2).toString();
      record = records.insert(node, fresh);
    }
    record->ChaJiaMoney += materials->FieldByName(QStringLiteral("JCHJ")).AsFloat();
  }
  calc::SaveRows(*materials);
  RollUpProgreCLTC(context, &records);
}

void RollUpProgreCLTC(TSelfData& context, const QMap<QString, TSelfData>* nodes) {
  if (IsPeriodClosed(context)) return;
  QList<TSelfData> records;
  if (nodes && !nodes->isEmpty()) {
    records = nodes->values();
  } else {
    // Each node's total is what its live rows of the period add up to.
    const TSelfData start = AdjustmentRecord(context, nullptr);
    const auto materialNodes = MaterialNodes(context);
    for (int row = 0; row < materialNodes->RecordCount(); ++row) {
      TSelfData record = start;
      record.HTGUID = context.HTGUID;
      record.Period = context.Period;
      record.TreeGUIDA = materialNodes->RowValue(row, 0).toString();
      record.TreeGUIDB = materialNodes->RowValue(row, 1).toString();
      record.TreeGUIDC = materialNodes->RowValue(row, 2).toString();
      record.ChaJiaMoney =
          ProjectScalar(QStringLiteral("Select coalesce(Sum(JCHJ), 0) From ProgreCLTC Where IsDel >= 0 And GUIDB = "
                                       ":node And Period = :period And GUIDE = :ht"),
                        {{QStringLiteral("node"), record.TreeGUIDA}, {QStringLiteral("period"), context.Period},
                         {QStringLiteral("ht"), context.HTGUID}})
              .toDouble();
      records << record;
    }
  }
  TSelfData last = context;
  for (const TSelfData& record : std::as_const(records)) {
    TSelfData working = record;
    working.SBMoney = record.ChaJiaMoney;
    last = working;
    double feeTotal = 0;
    if (!PriceFeeTable(working, feeTotal)) continue;
    working.SBMoney = feeTotal;
    StampUpdateA(working);
    TGSListValue& values = Variables();
    values.SetFYHZApproved(working, working.Period, 5);
    RollUpFeeSummary(5, QStringLiteral("GUIDC"), working.NavBarTreeGUIDA, working.TreeGUIDA);
    TSelfData contractTotal = working;
    contractTotal.SBMoney = LiveTopTotal(5, QStringLiteral("00000000"), working.NavBarTreeGUIDA);
    values.SyncDWGCPayment3(contractTotal);
    last = working;
  }
  CalcProgreFYHZ(last);
}
