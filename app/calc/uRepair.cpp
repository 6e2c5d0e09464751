#include "app/calc/uRepair.h"

#include "app/calc/uFinishRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QHash>
#include <vector>
#include <memory>

namespace calc {

namespace {

db::Params TypeParam(int type) { return {{QStringLiteral("t"), type}}; }

std::unique_ptr<db::Query> Open(const QString& sql, const db::Params& params = {}) {
  auto query = std::make_unique<db::Query>();
  if (!PrepareQuery(query.get())) return nullptr;
  query->SetSQL(sql);
  for (const auto& [name, value] : params) query->SetParam(name, value);
  query->Open();
  return query;
}

// A stage's error is logged under its own heading and ends the run.
template <class Stage>
void RunLogged(const char* heading, Stage stage) {
  try {
    stage();
  } catch (const std::exception& error) {
    WriteLog(QString::fromUtf8(heading), QStringLiteral("错误原因：") + ErrorText(error));
    throw;
  }
}

// Contracts of the ledger take their amount from their bill's fee row.
void RepairContractAmounts() {
  ExecProjectSQL(QStringLiteral(
      "UPDATE ContractHT SET HTMoney=(SELECT B.Money FROM ContractHTB B WHERE B.IsDel>=0 AND B.IsHTQDFY=1 "
      "AND B.GUIDB=ContractHT.GUIDA ORDER BY B.SID LIMIT 1) WHERE IsDel>=0 AND TaiType=1 AND EXISTS "
      "(SELECT 1 FROM ContractHTB B WHERE B.IsDel>=0 AND B.IsHTQDFY=1 AND B.GUIDB=ContractHT.GUIDA)"));
}

void InsertMeasureItems(const QString& billTable, int qdType, const QString& node, const QString& contract) {
  ExecProjectSQLEx(
      QStringLiteral(
          "INSERT INTO MeterageA (GUIDA,GUIDB,HTGUID,GCGUID,GUIDC,GUIDD,GUIDE,GUIDF,Code,Name,XMTZ,Unit,YSGCL,GCL,ColorID,"
          "ProID,Parent,DataID,Level,SonCount,SonAll,IsExpanded,QBGCL,QDTYPE) "
          "SELECT B.GUIDA,A.GUIDA,A.HTGUID,A.GUIDA,B.GUIDA,B.GUIDB,B.GUIDE,A.HTGUID,B.Code,B.Name,B.XMTZ,B.Unit,B.GCL,'',"
          "B.ProID,B.ProID,B.Parent,B.DataID,B.Level,B.SonCount,B.SonAll,1,B.QBGCL,%1 "
          "FROM MeterageChildTree A INNER JOIN %2 B ON B.GUIDE=A.GUIDC "
          "WHERE A.IsDel=0 AND A.HTGUID=:p1 AND B.IsDel=0 AND B.ProID>=0 AND B.ProID<2 AND B.GUIDD=:p2 ORDER BY B.SID")
          .arg(qdType)
          .arg(billTable),
      {{QStringLiteral("p1"), node}, {QStringLiteral("p2"), contract}});
}

// Measure items of the contract bill become measurement items, with a measured row per period
// attribute.
void RepairMeasurementRows() {
  auto nodes = Open(QStringLiteral("SELECT GUIDA,GUIDB,ProType FROM MeterageTree\nWHERE ISDEL=0 AND (ProType=1 OR ProType=2)\nORDER BY ProType"));
  if (!nodes) return;
  QHash<QString, QString> parents;
  for (nodes->First(); !nodes->Eof(); nodes->Next()) {
    const QString key = nodes->FieldByName(QStringLiteral("GUIDA")).AsString();
    const QString parent = nodes->FieldByName(QStringLiteral("GUIDB")).AsString();
    if (nodes->FieldByName(QStringLiteral("ProType")).AsInteger() == 1) {
      parents.insert(key, parent);
      continue;
    }
    const QString contract = parents.value(parent);
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET QDTYPE=1 WHERE ISDEL=0 AND QDTYPE=0 AND HTGUID=:p"),
                     {{QStringLiteral("p"), key}});
    InsertMeasureItems(QStringLiteral("CJZDWZJCSXM"), 2, key, contract);
    InsertMeasureItems(QStringLiteral("CJZDWDJCSXM"), 3, key, contract);
    ExecProjectSQLEx(QStringLiteral(
                         "INSERT INTO MeterageB (IsDef,Parent,JieG,DataID,Level,SonCount,SonAll,IsType,Adderss,DateB,DateE,Period,"
                         "IsEnd,OrderIndex,HTGUID,GCGUID,XMGUID,AttribGUID,ParentSID) "
                         "SELECT 0,'','',0,0,0,0,1,B.Name,B.DateB,B.DateE,1,0,6,A.HTGUID,A.GCGUID,A.GUIDA,B.GUIDA,0 "
                         "FROM MeterageA A INNER JOIN MeterageAttr B ON B.HTGUID=A.HTGUID "
                         "WHERE A.IsDel=0 AND A.ProID=1 AND (A.QDTYPE=2 OR A.QDTYPE=3) AND A.HTGUID=:p AND B.IsDel=0"),
                     {{QStringLiteral("p"), key}});
  }
}

void RepairSettlementMeasures() {
  auto rows = Open(QStringLiteral("SELECT * from FinishWork_JSCSXM where IsDel = 0 and IsType = 1 and ProID > 0"));
  if (!rows) return;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    rows->Edit();
    RepairFinishDJCSRow(*rows, false, QStringLiteral("JSGCL"));
    rows->Post();
  }
  rows->ApplyUpdates();
}

void RepairStage2() {
  ExecProjectScript(QStringLiteral(
      "UPDATE FinishWork_JSCSXM Set AFLJQ = (Select AFLJQ From CJZDWZJCSXM Where GUIDA=FinishWork_JSCSXM.GUIDA);\n"
      "UPDATE ProgreHTNCSXM Set AFLJQ = (Select AFLJQ From CJZDWZJCSXM Where GUIDA=ProgreHTNCSXM.GUIDC);\n"
      "UPDATE MeterageA Set AFLJQ = (Select AFLJQ From CJZDWZJCSXM Where GUIDA=MeterageA.GUIDA);"));
  for (const char* table : {"CJZDWFBFX", "CJZDWZJCSXM", "CJZDWDJCSXM"})
    ExecProjectSQL(QStringLiteral("Update %1 Set ProID=2 Where GUIDA IN (\nSelect GUIDA from %1 Where ProID = 1 And GUIDB In (\n"
                                  "Select GUIDA from %1 Where ProID = 1))")
                       .arg(QString::fromUtf8(table)));
  RepairMeasurementRows();
  ExecProjectScript(QStringLiteral(
      "UPDATE CJZDWZJCSXM SET QFJSBDS_ZhongWen='定额人工费+单价措施定额人工费' WHERE CsType=1 AND "
      "QFJSBDS_ZhongWen='(定额人工费+单价措施定额人工费)*费率';\n"
      "UPDATE CJZDWZJCSXM SET QFJSBDS='DERGF+DJCS_DERGF' WHERE CsType=1 AND QFJSBDS='(DERGF+DJCS_DERGF)*费率';\n"
      "UPDATE FinishWork_JSCSXM SET JSJC='定额人工费+单价措施定额人工费' WHERE IsType=0 AND "
      "JSJC='(定额人工费+单价措施定额人工费)*费率';"));
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    ExecProjectScript(QStringLiteral(
        "Update ProgreHTNCSXM Set SB_JSGS='定额人工费+单价措施定额人工费',SB_FL=0,SB_JSGSType='手工录入',SB_DERGFHJ=0, "
        "SD_JSGS='定额人工费+单价措施定额人工费',SD_FL=0,SD_JSGSType='手工录入',SD_DERGFHJ=0 Where IsDel = 0 and IsType=0;\n"
        "Update ProgreHTNCSXM Set SBBLTag=2  Where IsDel = 0 and IsType=0 and AFLJQ=1 and SBBLTag = 0;\n"
        "Update ProgreHTNCSXM Set SDBLTag=2  Where IsDel = 0 and IsType=0 and AFLJQ=1 and SDBLTag = 0;\n"
        "Update GSComList Set GroupCode = 'HTN|' where GUIDA in ('2','4','22','28','29','55','57','73','74','76','78','83');"));
    RepairSettlementMeasures();
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, 0);
}

// Cumulative figures of one adjustment row in one period.
struct TUpData {
  double upQuantity = 0;
  double quantity = 0;
  double upAmount = 0;
  double amount = 0;
};

// Each adjustment row continues the cumulative figures of the contract's previous period; a
// material row may continue from any earlier period it was in.
void RepairAdjustTotals(db::DataSet& periods, const QString& table, const char* quantityField, bool searchBack) {
  auto rows = Open(QStringLiteral("SELECT SID,GUIDC,GUIDE,Period,UpTCL,LJTCL,UpTCMoney,LJTCMoney,JCHJ,%1 from %2 where IsDel = 0%3 "
                                  "order by GUIDE,Period")
                       .arg(QString::fromUtf8(quantityField), table,
                            table == QLatin1String("ProgreRGFTC") ? QStringLiteral(" and IsType = 0") : QString()));
  if (!rows) return;
  rows->SetUpdateTable(table);
  QHash<QString, TUpData> totals;
  auto keyOf = [](const QString& contract, const QString& item, qint64 period) {
    return contract + item + QString::number(period);
  };
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const QString contract = rows->FieldByName(QStringLiteral("GUIDE")).AsString();
    const QString item = rows->FieldByName(QStringLiteral("GUIDC")).AsString();
    const qint64 period = rows->FieldByName(QStringLiteral("Period")).AsInteger();
    qint64 previous = period;
    const int at = periods.FindRow(QStringLiteral("GUIDE;Period"), QVariantList{contract, period});
    const int guide = periods.FieldIndex(QStringLiteral("GUIDE"));
    if (at > 0 && periods.RowValue(at - 1, guide).toString() == contract)
      previous = periods.RowValue(at - 1, periods.FieldIndex(QStringLiteral("Period"))).toLongLong();
    auto found = totals.constFind(keyOf(contract, item, previous));
    for (qint64 back = previous - 1; searchBack && found == totals.constEnd() && back >= 1; --back)
      found = totals.constFind(keyOf(contract, item, back));
    const double quantity = rows->FieldByName(QString::fromUtf8(quantityField)).AsFloat();
    const double amount = rows->FieldByName(QStringLiteral("JCHJ")).AsFloat();
    TUpData data;
    if (found != totals.constEnd()) {
      data.upQuantity = found->quantity;
      data.upAmount = found->amount;
    }
    data.quantity = data.upQuantity + quantity;
    data.amount = data.upAmount + amount;
    rows->Edit();
    rows->FieldByName(QStringLiteral("UpTCL")).SetAsFloat(data.upQuantity);
    rows->FieldByName(QStringLiteral("LJTCL")).SetAsFloat(data.quantity);
    rows->FieldByName(QStringLiteral("UpTCMoney")).SetAsFloat(data.upAmount);
    rows->FieldByName(QStringLiteral("LJTCMoney")).SetAsFloat(data.amount);
    rows->Post();
    totals.insert(keyOf(contract, item, period), data);
  }
  rows->ApplyUpdates();
}

void RepairStage3() {
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    auto periods = Open(QStringLiteral(
        "SELECT SID,Name,Period,GUIDE,IsEnd from ProgreTree where IsType=-1 and ProType=2 and IsDel >=0 ORDER BY GUIDE,Period"));
    if (periods) {
      RepairAdjustTotals(*periods, QStringLiteral("ProgreRGFTC"), "JSGCL", false);
      RepairAdjustTotals(*periods, QStringLiteral("ProgreCLTC"), "JSSL", true);
    }
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, 0);
}

}  // namespace

void EnsureRepairRow(int type, const QString& dbVersion, const QString& exeVersion) {
  if (!dmData().ConJS.ScalarValue(QStringLiteral("Select SID From RepairWay Where RepairType=:t"), TypeParam(type)).isNull()) return;
  ExecProjectSQLEx(QStringLiteral("INSERT INTO RepairWay (DBVer,DBUpdate,ExeVer,ExeUpdate,Repair,UpdateA,RepairType) "
                                  "VALUES (:DBVer,:DBUpdate,:ExeVer,:ExeUpdate,:Repair,:UpdateA,:RepairType)"),
                   {{QStringLiteral("DBVer"), dbVersion},
                    {QStringLiteral("DBUpdate"), QString()},
                    {QStringLiteral("ExeVer"), exeVersion},
                    {QStringLiteral("ExeUpdate"), QString()},
                    {QStringLiteral("Repair"), 0},
                    {QStringLiteral("UpdateA"), NowStamp()},
                    {QStringLiteral("RepairType"), type}});
}

void MarkRepairDone(int type) {
  ExecProjectSQLEx(QStringLiteral("Update RepairWay Set Repair = 1,UpdateA=:stamp Where RepairType=:t"),
                   {{QStringLiteral("stamp"), NowStamp()}, {QStringLiteral("t"), type}});
}

int GetRepairState(int type) {
  return dmData().ConJS.ScalarValue(QStringLiteral("Select Repair From RepairWay Where RepairType=:t"), TypeParam(type)).toInt();
}

bool RunRepairStageOf(int type) {
  switch (type) {
    case 1:
      RunLogged("第一阶段修复失败：StartRepair", [] {
        bool owner = false;
        BeginProjectTransaction(owner);
        try {
          RepairContractAmounts();
        } catch (...) {
          EndProjectTransaction(owner, -1);
          throw;
        }
        EndProjectTransaction(owner, 0);
      });
      return true;
    case 2:
      RunLogged("第二阶段修复失败：StartRepair", [] { RepairStage2(); });
      return true;
    case 4:
      RunLogged("第三阶段修复失败：StartRepair", [] { RepairStage3(); });
      return true;
    default:
      return false;  // type 3 has no stage and stays pending
  }
}

void StartRepair(const QString& exeVersion) {
  db::Query probe;
  if (!PrepareQuery(&probe)) return;
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    TVersionInfo version;
    ReadDBVersionRow(version);
    auto run = [&](int type) {
      EnsureRepairRow(type, version.DBFileVersion, exeVersion);
      if (RunRepairStageOf(type)) MarkRepairDone(type);
    };
    auto pending = Open(QStringLiteral("Select RepairType from RepairWay Where Repair=0 Order By RepairType"));
    std::vector<int> types;
    for (pending->First(); !pending->Eof(); pending->Next()) {
      bool ok = false;
      const int type = pending->FieldByName(QStringLiteral("RepairType")).AsString().toInt(&ok);
      types.push_back(ok ? type : -1);
    }
    for (int type : types) run(type);
    int last = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(RepairType) AS A from RepairWay")).toInt();
    while (last < 4) {
      ++last;
      if (GetRepairState(last) == 0) run(last);
    }
  } catch (const std::exception& error) {
    // The stage has logged its reason; the whole run goes and is tried again next time.
    EndProjectTransaction(owner, -1);
    WriteLog(QStringLiteral("StartRepair"), ErrorText(error));
    return;
  }
  EndProjectTransaction(owner, 0);
}

}  // namespace calc
