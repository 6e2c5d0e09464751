#include "app/calc/uProjectDrivers.h"

#include "app/calc/uContractDelete.h"
#include "app/calc/uContractMoney.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uModuleDates.h"
#include "app/calc/uProgreRecalc.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProjectTransaction.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <memory>

namespace calc {

namespace {

const QString kProgressLabel = QStringLiteral("数据处理中");

// Steps the services' progress window; the recalculations take it as their progress callback.
TCalcProgress Stepper(const TDriverServices& services) {
  return [&services](int step) {
    if (services.StepProgress) services.StepProgress(step);
  };
}

// The driver's own progress window, closed however the driver ends.
class OwnedProgress {
 public:
  OwnedProgress(const TDriverServices& services, int maximum) : services_(services) {
    if (services_.ShowProgress) services_.ShowProgress(maximum, kProgressLabel);
  }
  ~OwnedProgress() {
    if (services_.CloseProgress) services_.CloseProgress();
  }
  void Step() const {
    if (services_.StepProgress) services_.StepProgress(1);
  }

 private:
  const TDriverServices& services_;
};

bool RunDriver(const QString& routine, const std::function<void()>& work, QString* error) {
  QString reason;
  const bool done = RunInProjectTransaction(routine, work, reason);
  if (error) *error = reason;
  return done;
}

void Broadcast(const TDriverServices& services, int msgType) {
  if (services.Broadcast) services.Broadcast(msgType);
}

TCalcCond DriverCond(GModType kind, TGProMods mods) {
  TCalcCond cond;
  InitCalcCond(cond, kind);
  cond.ProMod = std::move(mods);
  cond.SumCount = 100;
  CountCalcSteps(cond);
  return cond;
}

std::unique_ptr<db::Query> Open(const QString& sql, const db::Params& params = {}) {
  auto query = std::make_unique<db::Query>();
  if (!PrepareQuery(query.get())) throw db::DbError(QStringLiteral("联系开发！"), sql);
  query->SetSQL(sql);
  for (const auto& [name, value] : params) query->SetParam(name, value);
  query->Open();
  return query;
}

QString Text(db::DataSet& ds, const char* field) { return ds.FieldByName(QString::fromUtf8(field)).AsString(); }

// One row per template row for the node; the node's old rows go first.
void InsertAdjustFeeRows(const QString& table, db::DataSet& templateRows, int kind, const QString& contract,
                         const QString& periodNode, const QString& billNode) {
  TGSListValue* variables = GSListValue();
  if (!variables) throw db::DbError(QStringLiteral("费用变量未打开"));
  ExecProjectSQLEx(QStringLiteral("DELETE FROM %1 WHERE GUIDB=:b AND GUIDE=:e").arg(table),
                   {{QStringLiteral("b"), billNode}, {QStringLiteral("e"), periodNode}});
  const QString insert = QStringLiteral(
                             "INSERT INTO %1 (GUIDA,GUIDB,GUIDC,GUIDD,GUIDE,GUIDF,Code,Name,JSJC,Tax,Money,Label,IsType,IsDel) "
                             "VALUES (:a,:b,:c,'',:e,:f,:code,:name,:jsjc,:tax,0,:label,:kind,0)")
                             .arg(table);
  for (templateRows.First(); !templateRows.Eof(); templateRows.Next()) {
    ExecProjectSQLEx(insert, {{QStringLiteral("a"), NewGUIDString()},
                              {QStringLiteral("b"), billNode},
                              {QStringLiteral("c"), Text(templateRows, "GUIDA")},
                              {QStringLiteral("e"), periodNode},
                              {QStringLiteral("f"), contract},
                              {QStringLiteral("code"), Text(templateRows, "Code")},
                              {QStringLiteral("name"), Text(templateRows, "Name")},
                              {QStringLiteral("jsjc"), variables->TranslateFormula(Text(templateRows, "JiShu"))},
                              {QStringLiteral("tax"), templateRows.FieldByName(QStringLiteral("Tax")).Value()},
                              {QStringLiteral("label"), Text(templateRows, "MoneyType")},
                              {QStringLiteral("kind"), kind}});
  }
}

// The first row of the node set with that IsType, or an empty key.
QString FirstOfKind(db::DataSet& nodes, int kind, const char* field) {
  const int row = nodes.FindRow(QStringLiteral("IsType"), kind);
  return row < 0 ? QString() : nodes.RowValue(row, nodes.FieldIndex(QString::fromUtf8(field))).toString();
}

// Each statement steps the caller's window.
void ExecStatementStep(const TDriverServices& services, const QString& sql, const db::Params& params) {
  ExecProjectSQLEx(sql, params);
  if (services.StepProgress) services.StepProgress(1);
}

struct TCarryOver {
  QString target;
  const char* source;
  const char* sourceCondition;  // on the source rows
  QString targetCondition;      // on the target rows
};

// The target rows of the contract whose source row was changed at or after the stamp take the
// source's figures and the stamp.
void CarryOver(const TDriverServices& services, const TCarryOver& c, const QStringList& columns, const db::Params& params) {
  const QString source = QStringLiteral("SELECT %1 FROM %2 S WHERE S.UpdateA>=:t AND S.GUIDD=:c%3")
                             .arg(QStringLiteral("%1"), QString::fromUtf8(c.source), QString::fromUtf8(c.sourceCondition));
  QStringList sets;
  for (const QString& column : columns)
    sets << QStringLiteral("%1=(%2 AND S.GUIDA=%3.GUIDC)").arg(column, source.arg(QStringLiteral("S.") + column), c.target);
  sets << QStringLiteral("UpdateA=:t");
  ExecStatementStep(services,
                    QStringLiteral("UPDATE %1 SET %2 WHERE GUIDE=:c%3 AND GUIDC IN (%4)")
                        .arg(c.target, sets.join(u','), c.targetCondition, source.arg(QStringLiteral("S.GUIDA"))),
                    params);
}

// The highest open period of the contract, or -1.
qint64 LatestOpenPeriod(const QString& contract) {
  const QVariant period = dmData().ConJS.ScalarValue(
      QStringLiteral("SELECT MAX(Period) FROM ProgreTree WHERE GUIDE=:c AND IsType=-1 AND ProType=2 AND IsEnd=0 AND IsDel>=0"),
      {{QStringLiteral("c"), contract}});
  return period.isNull() ? -1 : period.toLongLong();
}

void PropagateQuotaLabour(const QString& contract, const TCalcCond& cond, const TDriverServices& services) {
  const QStringList columns = {QStringLiteral("DERGF"), QStringLiteral("DERGFHJ")};
  const qint64 period = LatestOpenPeriod(contract);
  const db::Params params{{QStringLiteral("t"), cond.UpdateA}, {QStringLiteral("c"), contract}, {QStringLiteral("p"), period}};
  if (period >= 0) {
    QString partition = QStringLiteral("ProgreHTNFBFX");
    if (GetPartTableName(0, contract, 0, partition) && IsPartTableName(partition))
      CarryOver(services, {partition, "CJZDWFBFX", "", QStringLiteral(" AND Period=:p")}, columns, params);
    CarryOver(services, {QStringLiteral("ProgreHTNCSXM"), "CJZDWZJCSXM", "", QStringLiteral(" AND IsType=0 AND Period=:p")},
              columns, params);
    CarryOver(services, {QStringLiteral("ProgreHTNCSXM"), "CJZDWDJCSXM", "", QStringLiteral(" AND IsType=1 AND Period=:p")},
              columns, params);
    CarryOver(services, {QStringLiteral("ProgreRGFTC"), "CJZDWFBFX", " AND S.ProID=1", QStringLiteral(" AND MID=:p")}, columns,
              params);
  }
  CarryOver(services, {QStringLiteral("FinishWork_JSFBFX"), "CJZDWFBFX", "", QString()}, columns, params);
  CarryOver(services, {QStringLiteral("FinishWork_JSCSXM"), "CJZDWZJCSXM", "", QStringLiteral(" AND IsType=0")}, columns, params);
  CarryOver(services, {QStringLiteral("FinishWork_JSCSXM"), "CJZDWDJCSXM", "", QStringLiteral(" AND IsType=1")}, columns, params);
  CarryOver(services, {QStringLiteral("FinishWork_RGFTC"), "CJZDWFBFX", " AND S.ProID=1", QString()}, columns, params);
}

void PropagateSuppliedMaterialFlag(const QString& contract, const TCalcCond& cond, const TDriverServices& services) {
  const QStringList columns = {QStringLiteral("IsJGCL")};
  const qint64 period = LatestOpenPeriod(contract);
  const db::Params params{{QStringLiteral("t"), cond.UpdateA}, {QStringLiteral("c"), contract}, {QStringLiteral("p"), period}};
  if (period >= 0)
    CarryOver(services, {QStringLiteral("ProgreHTNGLJHZ"), "CJZDWGLJHZ", "", QStringLiteral(" AND Period=:p")}, columns, params);
  CarryOver(services, {QStringLiteral("FinishWork_JSGLJHZ"), "CJZDWGLJHZ", "", QString()}, columns, params);
}

}  // namespace

void RebuildProgreAdjustFees() {
  auto templateRows = Open(QStringLiteral("SELECT * FROM SetMoney"));
  auto contracts = Open(QStringLiteral("SELECT GUIDE FROM ProgreTree WHERE ProType=-1 AND IsDel>=0"));
  if (templateRows->IsEmpty() || contracts->IsEmpty()) return;
  if (TGSListValue* variables = GSListValue()) variables->LoadVarNames();
  for (contracts->First(); !contracts->Eof(); contracts->Next()) {
    const QString contract = Text(*contracts, "GUIDE");
    auto sheets = Open(QStringLiteral("SELECT * FROM ProgreTree WHERE GUIDE=:c AND ProType=2 AND IsEnd=0 AND IsDel>=0"),
                       {{QStringLiteral("c"), contract}});
    const QString labourPeriod = FirstOfKind(*sheets, 3, "GUIDB");
    if (!labourPeriod.isEmpty()) {
      auto units = Open(QStringLiteral("SELECT GUIDA FROM ProgreChildTree WHERE CJZLeve=3 AND GUIDB=:b AND IsDel>=0"),
                        {{QStringLiteral("b"), labourPeriod}});
      for (units->First(); !units->Eof(); units->Next())
        InsertAdjustFeeRows(QStringLiteral("ProgreTCQFB"), *templateRows, 3, contract, labourPeriod, Text(*units, "GUIDA"));
    }
    const QString materialSheet = FirstOfKind(*sheets, 4, "GUIDA");
    if (!materialSheet.isEmpty()) {
      auto groups = Open(QStringLiteral("SELECT GUIDA FROM ProgreChildTree WHERE IsType=5 AND GUIDC=:s AND IsDel>=0"),
                         {{QStringLiteral("s"), materialSheet}});
      for (groups->First(); !groups->Eof(); groups->Next())
        InsertAdjustFeeRows(QStringLiteral("ProgreTCQFB"), *templateRows, 5, contract, FirstOfKind(*sheets, 4, "GUIDB"),
                            Text(*groups, "GUIDA"));
    }
  }
}

void RebuildFinishAdjustFees() {
  auto templateRows = Open(QStringLiteral("SELECT * FROM SetMoney"));
  auto settlements = Open(QStringLiteral("SELECT GUIDA,GUIDE FROM FinishWork_Tree WHERE IsType=0 AND IsDel>=0"));
  if (templateRows->IsEmpty() || settlements->IsEmpty()) return;
  if (TGSListValue* variables = GSListValue()) variables->LoadVarNames();
  for (settlements->First(); !settlements->Eof(); settlements->Next()) {
    const QString contract = Text(*settlements, "GUIDE");
    const QString settlement = Text(*settlements, "GUIDA");
    auto children = Open(QStringLiteral("SELECT * FROM FinishWork_Tree WHERE GUIDB=:b AND IsDel>=0"),
                         {{QStringLiteral("b"), Text(*settlements, "GUIDA")}});
    const QString labourNode = FirstOfKind(*children, 4, "GUIDA");
    if (!labourNode.isEmpty()) {
      auto units = Open(QStringLiteral("SELECT GUIDA FROM FinishWork_ChildTree WHERE IsType=4 AND Level=2 AND GUIDB=:b AND IsDel>=0"),
                        {{QStringLiteral("b"), labourNode}});
      for (units->First(); !units->Eof(); units->Next())
        InsertAdjustFeeRows(QStringLiteral("FinishWork_TCQFB"), *templateRows, 4, contract, settlement, Text(*units, "GUIDA"));
    }
    const QString materialNode = FirstOfKind(*children, 5, "GUIDA");
    if (!materialNode.isEmpty()) {
      auto groups = Open(QStringLiteral("SELECT GUIDA FROM FinishWork_ChildTree WHERE IsType=6 AND GUIDC=:c AND IsDel>=0"),
                         {{QStringLiteral("c"), materialNode}});
      for (groups->First(); !groups->Eof(); groups->Next())
        InsertAdjustFeeRows(QStringLiteral("FinishWork_TCQFB"), *templateRows, 6, contract, settlement, Text(*groups, "GUIDA"));
    }
  }
}

bool RecalcAllContracts(const TDriverServices& services, QString* error) {
  OwnedProgress progress(services, 110);
  progress.Step();
  const TCalcCond cond = DriverCond(modAll, {proModAll});
  const bool done = RunDriver(
      QStringLiteral("RecalcAllContracts"),
      [&] {
        RecalcContractMoney(cond, Stepper(services));
        progress.Step();
        DecimalFormatToJLGL(cond, Stepper(services));
        progress.Step();
        CalcContractMoneyA(cond, Stepper(services));
        progress.Step();
        CalcContractMoneyB(cond, Stepper(services));
        progress.Step();
        Broadcast(services, kMsgReRounded);
        progress.Step();
      },
      error);
  progress.Step();
  return done;
}

bool RefreshAllModuleDates(const TDriverServices& services, QString* error) {
  OwnedProgress progress(services, 7);
  progress.Step();
  const bool done = RunDriver(
      QStringLiteral("RefreshAllModuleDates"),
      [&] {
        for (auto* standardize : {&StandardizeContractDates, &StandardizeMeterageDates, &StandardizeProgreDates, &StandardizeFinishDates}) {
          (*standardize)();
          progress.Step();
        }
        Broadcast(services, kMsgDatesRewritten);
        progress.Step();
      },
      error);
  progress.Step();
  return done;
}

bool ApplyAdjustFeeTemplate(const TDriverServices& services, QString* error) {
  OwnedProgress progress(services, 110);
  progress.Step();
  const TCalcCond cond = DriverCond(modSetQF, {proModJDZF, proModJGJS});
  const bool done = RunDriver(
      QStringLiteral("ApplyAdjustFeeTemplate"),
      [&] {
        RebuildProgreAdjustFees();
        progress.Step();
        RebuildFinishAdjustFees();
        progress.Step();
        RecalcProgrePeriods(9, cond, 0, QString(), Stepper(services));
        progress.Step();
        RecalcFinishTree(cond, QString(), Stepper(services));
        progress.Step();
        Broadcast(services, kMsgAdjustFeeRebuilt);
      },
      error);
  progress.Step();
  return done;
}

bool PropagateBillChangesToModules(const QString& contract, int kind, const TCalcCond& cond,
                                   const TDriverServices& services, QString* error) {
  const bool done = RunDriver(
      QStringLiteral("PropagateBillChangesToModules"),
      [&] {
        if (kind == 1 || kind == 3) PropagateQuotaLabour(contract, cond, services);
        if (kind == 2 || kind == 3) PropagateSuppliedMaterialFlag(contract, cond, services);
        RecalcProgrePeriods(1, cond, 0, contract, Stepper(services));
        if (services.StepProgress) services.StepProgress(1);
        TCalcCond settlement = cond;
        settlement.IsType = modAll;
        RecalcFinishTree(settlement, contract, Stepper(services));
        if (services.StepProgress) services.StepProgress(1);
      },
      error);
  // The windows reload after a rollback as well: they may show figures of the failed run.
  if (services.SendToModule) {
    for (TModuleWindow window : {TModuleWindow::Progress, TModuleWindow::Settlement}) {
      services.SendToModule(window, kMsgModulesRecalculated, contract);
      if (services.StepProgress) services.StepProgress(1);
    }
    services.SendToModule(TModuleWindow::Measurement, kMsgMeasureRecalculated, contract);
    if (services.StepProgress) services.StepProgress(1);
  }
  return done;
}

bool DeleteContractData(const QString& contract, int mode, const TDriverServices& services, QString* error) {
  const TDeleteProgress step = Stepper(services);
  return RunDriver(
      QStringLiteral("DeleteContractData"),
      [&] {
        DeleteContractBill(contract, mode, step);
        DeleteContractQZ(contract, mode, step);
        DeleteContractHJ(contract, mode, step);
        DeleteTaskList(contract, step);
        ForceDelHTTaiToJLGL(contract, step);
        ForceDelProgre(contract, step);
        ForceDelFinishWork(contract, step);
        Broadcast(services, kMsgContractDeleted);
        step(1);
        if (services.NotifyTaskListChanged) services.NotifyTaskListChanged();
        step(1);
      },
      error);
}

}  // namespace calc
