// Measured quantities of the measurement module: rounded, evaluated and summed up to the items.
#include "app/calc/uMeterageQuantities.h"

#include "app/calc/uContractMoney.h"
#include "app/calc/uDataSetFields.h"
#include "app/calc/uExpression.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace calc {

namespace {

using namespace fields;

// A value stored as an integer when it is whole.
QString WholeAsInteger(const QString& value) {
  return QStringLiteral("CASE WHEN %1=CAST(%1 AS INTEGER) THEN CAST(%1 AS INTEGER) ELSE %1 END").arg(value);
}

const QString kPlainNumber = QStringLiteral("(CAST(JSS AS NUMERIC)+0)=JSS");

// The condition that narrows a statement on the table's own rows to the scope, and its parameter.
QString ScopeCondition(const TMeterageScope& scope, const char* itemColumn) {
  switch (scope.kind) {
    case 1: return QStringLiteral(" AND HTGUID=:scope");
    case 2: return QStringLiteral(" AND %1=:scope").arg(QLatin1String(itemColumn));
    default: return QString();
  }
}

db::Params ScopeParams(const TMeterageScope& scope) {
  if (scope.kind != 1 && scope.kind != 2) return {};
  return {{QStringLiteral("scope"), scope.key}};
}

// Plain numbers rounded to the quantity decimals, formulas of ProID 1 items evaluated.
void RoundAndEvaluate(int level) {
  const db::Params params{{QStringLiteral("q"), RadixFormat.GCL}, {QStringLiteral("level"), level}};
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JIEG=ROUND(JSS,:q) WHERE IsDel>=0 AND Level=:level AND ") + kPlainNumber,
                   params);
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JIEG=CAST(JIEG AS INTEGER) WHERE IsDel>=0 AND Level=:level AND ") +
                       kPlainNumber + QStringLiteral(" AND JIEG=CAST(JIEG AS INTEGER)"),
                   {{QStringLiteral("level"), level}});

  db::Query rows;
  rows.SetUpdateTable(QStringLiteral("MeterageB"));
  const QString sql = QStringLiteral(
      "Select B.SID,B.JSS,B.JieG,A.YSGCL As ItemYSGCL,A.QBGCL As ItemQBGCL From MeterageB B "
      "Join MeterageA A On A.GUIDA=B.XMGUID And A.IsDel>=0 And A.ProID=1 "
      "Where B.IsDel>=0 And B.Level=%1 And Not (CAST(B.JSS AS NUMERIC)+0)=B.JSS")
                          .arg(level);
  if (!OpenProjectQuery(&rows, sql)) throw db::DbError(QStringLiteral("联系开发！"), sql);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // The editor stores a formula as typed; the names are read in capitals. A line without a
    // formula (one taken from a quantity source) keeps its result.
    const QString formula = NormalFormula(Text(rows, QStringLiteral("JSS")));
    double value = 0;
    QString message;
    if (formula.isEmpty() ||
        !EvaluateItemFormula(formula, rows.FieldByName(QStringLiteral("ItemYSGCL")).Value(),
                             rows.FieldByName(QStringLiteral("ItemQBGCL")).Value(), value, message))
      continue;
    rows.Edit();
    SetText(rows, QStringLiteral("JieG"), QuantityText(value));
    rows.Post();
  }
  rows.ApplyUpdates();
}

void DetailQuantitiesFromSources() {
  const struct {
    const char* table;
    const char* column;
  } sources[] = {{"MeterageMXGCL", "GJGCL"}, {"MeterageMXGCLE", "GCL"}};
  for (const auto& source : sources) {
    const QString value = QStringLiteral("ROUND((SELECT S.%1 FROM %2 S WHERE S.GUIDA=MeterageB.GUIDD AND S.IsDel>=0 LIMIT 1),:q)")
                              .arg(QString::fromUtf8(source.column), QString::fromUtf8(source.table));
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JIEG=%1 WHERE IsDel>=0 AND Level=1 AND IFNULL(GUIDD,'')<>'' "
                                    "AND EXISTS (SELECT 1 FROM %2 S WHERE S.GUIDA=MeterageB.GUIDD AND S.IsDel>=0)")
                         .arg(WholeAsInteger(value), QString::fromUtf8(source.table)),
                     {{QStringLiteral("q"), RadixFormat.GCL}});
  }
}

}  // namespace

void SumDetailRows(const TMeterageScope& scope) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JIEG=(SELECT IFNULL(SUM(D.JIEG),0.0) FROM MeterageB D "
                                  "WHERE D.ParentSID=MeterageB.SID AND D.IsDel>=0 AND D.Level>0) "
                                  "WHERE IsDel>=0 AND Level=0") +
                       ScopeCondition(scope, "XMGUID"),
                   ScopeParams(scope));
}

void SumItemQuantities(const TMeterageScope& scope) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET SUMGCL=(SELECT IFNULL(SUM(JIEG),0.0) FROM MeterageB "
                                  "WHERE MeterageB.XMGUID=MeterageA.GUIDA AND MeterageB.IsDel>=0 AND MeterageB.Level=0) "
                                  "WHERE IsDel>=0 AND ProID=1") +
                       ScopeCondition(scope, "GUIDA"),
                   ScopeParams(scope));
}

int StoredMeterageInputMode() {
  const QVariant mode = dmData().ConJS.ScalarValue(
      QStringLiteral("Select Value From KeyValue Where GroupName='Meterage' And KeyName='SelQDInputMode'"));
  return mode.isNull() ? 1 : rtl::StrToIntDef(mode.toString().trimmed(), 0);
}

QString NormalFormula(const QString& text) {
  QString formula = text.trimmed();
  formula.remove(QLatin1Char('\r'));
  formula.remove(QLatin1Char('\n'));
  return formula.toUpper();
}

bool EvaluateItemFormula(const QString& text, const QVariant& ysgcl, const QVariant& qbgcl, double& value,
                         QString& message) {
  message.clear();
  if (text.trimmed().isEmpty()) {
    value = 0;
    return true;
  }
  InitExpressionConstants();
  RegisterNamedValues({QStringLiteral("YSGCL"), QStringLiteral("QBGCL")}, {VarToFloatSafe(ysgcl), VarToFloatSafe(qbgcl)});
  return EvaluateExpression(text, value, message);
}

void DecimalFormatToJLGL(const TCalcCond& cond, const TCalcProgress& progress) {
  if (StoredMeterageInputMode() != 0) {
    RoundAndEvaluate(0);
  } else {
    DetailQuantitiesFromSources();
    RoundAndEvaluate(1);
    SumDetailRows({});
  }
  SumItemQuantities({});
  if (progress) progress(cond.RunCount);
}

}  // namespace calc
