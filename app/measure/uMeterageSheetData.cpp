/*
 * Feeds a bill sheet and writes its cells back. SheetItemsSQL supplies the item rows with blank
 * stage columns, and LoadStageValues the contents for them in two hashes, so no query per cell is
 * needed. A changed formula enters through SetStageFormula, which evaluates it, or through
 * StoreStageFormula, which is given the value; both end in Write, where quantity, formula and item
 * sum change together. The remaining Store functions are direct updates that open no transaction
 * of their own.
 */
#include "app/measure/uMeterageSheetData.h"

#include "app/measure/uMeterageFormula.h"
#include "app/measure/uMeterageSums.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "platform/rtl/Numbers.h"

#include <cmath>

namespace measure {

namespace {

bool ReadNumber(const QString& text, double& value) {
  bool ok = false;
  value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value);
}

TCellWrite Write(const QString& item, const QString& stage, const QString& formula, double value, int inputMode,
                 QString& message) {
  const bool written = RunInProjectTransaction(
      QStringLiteral("TFmeMeterageQD.OnStageCellSetText"),
      [&] {
        // IFNULL makes a row whose IsDel is NULL count as live; Level=0 keeps the update to the
        // stage row itself.
        ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JIEG=:jieg,JSS=:jss WHERE Level=0 AND IFNULL(IsDel,0)=0 "
                                        "AND XMGUID=:item AND AttribGUID=:stage"),
                         {{QStringLiteral("jieg"), QuantityText(value)},
                          {QStringLiteral("jss"), formula},
                          {QStringLiteral("item"), item},
                          {QStringLiteral("stage"), stage}});
        // Being in the same transaction, a failed re-summing also takes back the quantity and
        // formula just stored.
        TJGCL(2, item, inputMode);
      },
      message);
  return written ? TCellWrite::Written : TCellWrite::Failed;
}

}  // namespace

QString StageFieldName(int position) { return QStringLiteral("S%1").arg(position + 1); }

QString SheetItemsSQL(int stages) {
  QString columns;
  // With stages = 2 this appends ,'' AS "S1",'' AS "S2"; with 0 the statement selects the item
  // columns alone.
  for (int i = 0; i < stages; ++i) columns += QStringLiteral(",'' AS \"%1\"").arg(StageFieldName(i));
  return QStringLiteral("SELECT A.*%1 FROM MeterageA A WHERE ISDEL=0 AND QDTYPE=:qdtype AND GUIDB=:project ORDER BY OrderIndex")
      .arg(columns);
}

TStageValues LoadStageValues(int qdType, const QString& project) {
  TStageValues result;
  db::Query rows(&dmData().ConJS);
  // The aliases run across the table names: A is MeterageB with the stage rows, B is MeterageA
  // with the items. JieG>'' leaves out both NULL and empty quantities.
  rows.SetSQL(QStringLiteral("SELECT B.SID,A.AttribGUID,A.JieG,A.JSS FROM MeterageB A\n"
                             "JOIN MeterageA B ON B.GUIDA=A.XMGUID AND B.QDTYPE=:qdtype\n"
                             "WHERE A.IsDel=0 AND A.Level=0 AND B.IsDel=0\nAND A.GCGUID=:project\nAND A.JieG>''"));
  rows.SetParam(QStringLiteral("qdtype"), qdType);
  rows.SetParam(QStringLiteral("project"), project);
  rows.Open();
  const int sid = rows.FieldIndex(QStringLiteral("SID")), stage = rows.FieldIndex(QStringLiteral("AttribGUID"));
  const int value = rows.FieldIndex(QStringLiteral("JieG")), formula = rows.FieldIndex(QStringLiteral("JSS"));
  for (int r = 0; r < rows.RecordCount(); ++r) {
    // Item 12 in stage G is filed under "12_G"; should two rows share a key, the later one
    // replaces the earlier.
    const QString key = TStageValues::Key(rows.RowValue(r, sid).toLongLong(), db::ValueToText(rows.RowValue(r, stage)));
    result.values.insert(key, db::ValueToText(rows.RowValue(r, value)));
    result.formulas.insert(key, db::ValueToText(rows.RowValue(r, formula)));
  }
  return result;
}

QString QuantityDisplay(const QString& text) {
  double value = 0;
  if (!ReadNumber(text, value) || value == 0) return QString();
  // "12.000" is shown as 12, while "12.50" keeps its stored text. Below 1e15 a double holds whole
  // numbers exactly and the cast to qint64 cannot overflow.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
  return text;
}

// The budget is tested first, so 1 wins when both limits are exceeded: a total of 12 gives 1
// against a budget of 10, and 2 against a budget of 15 with a cleared quantity of 11. The
// comparisons are strict, so a total equal to its limit raises nothing.
int SumWarning(const QVariant& sumGCL, const QVariant& ysgcl, const QVariant& qbgcl) {
  double sum = 0;
  if (!ReadNumber(sumGCL.toString(), sum)) return 0;
  sum = RoundByFormat1(sum);
  double budget = 0;
  if (!ReadNumber(ysgcl.toString(), budget)) budget = 0;
  if (sum > budget) return 1;
  double cleared = 0;
  if (ReadNumber(qbgcl.toString(), cleared) && cleared != 0 && sum > cleared) return 2;
  return 0;
}

QString SumWarningHint(int warning) {
  switch (warning) {
    case 1: return QStringLiteral("当前合计工程量超过预算工程量");
    case 2: return QStringLiteral("当前合计工程量超过清标工程量");
    default: return QString();
  }
}

TCellWrite SetStageFormula(const QString& item, const QString& stage, const QString& typed, const QString& present,
                           const QVariant& ysgcl, const QVariant& qbgcl, int inputMode, QString& message) {
  message.clear();
  const QString text = CellFormula(typed);
  // Compared before evaluating, so leaving a cell as it was costs neither an evaluation nor a
  // write.
  if (text.compare(present, Qt::CaseInsensitive) == 0) return TCellWrite::Unchanged;
  double value = 0;
  if (!EvaluateItemFormula(text, ysgcl, qbgcl, value, message)) {
    message.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return TCellWrite::Refused;
  }
  return Write(item, stage, text, value, inputMode, message);
}

TCellWrite StoreStageFormula(const QString& item, const QString& stage, const QString& accepted, double value,
                             const QString& present, int inputMode, QString& message) {
  message.clear();
  // Blanks are removed from the stored formula only, so a present "2 * 3" and an accepted "2*3"
  // count as equal.
  QString bare = present;
  bare.remove(QLatin1Char(' '));
  if (bare.compare(accepted, Qt::CaseInsensitive) == 0) return TCellWrite::Unchanged;
  return Write(item, stage, accepted, value, inputMode, message);
}

void StoreRemarks(qint64 itemSID, const QString& text) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET Remarks=:t WHERE SID=:s"),
                   {{QStringLiteral("t"), text}, {QStringLiteral("s"), itemSID}});
}

void StoreRowColour(qint64 itemSID, const QString& colour) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET gdBkColor=:c WHERE SID=:s"),
                   {{QStringLiteral("c"), colour}, {QStringLiteral("s"), itemSID}});
}

void StoreExpanded(qint64 itemSID, bool expanded) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET IsExpanded=:e WHERE SID=:p"),
                   {{QStringLiteral("e"), expanded ? 1 : 0}, {QStringLiteral("p"), itemSID}});
}

void StoreExpandedToLevel(const QString& project, int level) {
  // For level 1 the border is 2: levels 0 and 1 are expanded, 2 and deeper collapsed.
  const db::Params p{{QStringLiteral("p1"), project}, {QStringLiteral("p2"), level + 1}};
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET IsExpanded=1 WHERE ISDEL=0 AND GCGUID=:p1 AND Level<:p2"), p);
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET IsExpanded=0 WHERE ISDEL=0 AND GCGUID=:p1 AND Level>=:p2"), p);
}

}  // namespace measure
