/*
 * Writes the detail lines of table MeterageB and keeps their link to the quantity rows they were
 * made from. A line holds the GUID of its quantity row in GUIDD, and UnlinkLine clears it and
 * releases that row. Lines come from InsertDetailLine, which makes an empty one, or from
 * AddDetailFromQuantity, which copies a quantity. None of the functions opens a transaction, so a
 * caller that combines several steps has to wrap them itself.
 */
#include "app/measure/uMeterageDetails.h"

#include "app/measure/uMeterageFormula.h"
#include "app/measure/uMeterageQuantityRows.h"
#include "app/measure/uMeterageStages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace measure {

namespace {

db::Connection& Db() { return dmData().ConJS; }

db::Params Line(qint64 line) { return {{QStringLiteral("sid"), line}}; }

}  // namespace

// The result holds the lines of one item in one stage together with their stage row, as ParentSID
// is not filtered. IFNULL counts a row with no deletion mark as present.
QString DetailListSQL() {
  return QStringLiteral("SELECT * FROM MeterageB \nWhere IFNULL(ISDel,0)=0\nAnd XMGUID=:item\nAND AttribGUID=:stage\n"
                        "Order By OrderIndex");
}

// Returns the order number of the new line, by which the caller can find it again.
int InsertDetailLine(const TDetailPlace& place, bool insert, int before) {
  int order = 0;
  if (insert) {
    // The shift covers the whole table, not just this item. With before at 5, rows at 5, 6 and 7
    // move to 6, 7 and 8, which leaves 5 free for the new line.
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET OrderIndex=OrderIndex+1 WHERE OrderIndex>=:p"),
                     {{QStringLiteral("p"), before}});
    order = before;
  } else {
    // The counter is reset right before use, so the number does not continue from an earlier
    // batch.
    ResetOrderIndex();
    order = NextOrderIndex();
  }
  // Level 1 and the stage row's SID in ParentSID make this a line; name, formula and result are
  // left to later edits.
  ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageB (LEVEL,IsType,OrderIndex,HTGUID,GCGUID,XMGUID,ParentSID,AttribGUID,"
                                  "IsDel,Period) VALUES (1,0,:order,:node,:project,:item,:parent,:stage,0,0)"),
                   {{QStringLiteral("order"), order},
                    {QStringLiteral("node"), place.node},
                    {QStringLiteral("project"), place.project},
                    {QStringLiteral("item"), place.item},
                    {QStringLiteral("parent"), place.stageRow},
                    {QStringLiteral("stage"), place.stage}});
  return order;
}

void DeleteDetailLine(qint64 line) {
  // Gives the quantity row back; the line itself stays in the table with IsDel -1.
  UnlinkLine(line);
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET IsDel=-1 WHERE SID=:sid"), Line(line));
}

// Stores the formula and its result together, or neither. On false, message holds the error and
// the line is unchanged.
bool SetLineFormula(qint64 line, const QString& typed, QString& message) {
  const QString text = typed.trimmed();
  db::Query item(&Db());
  // The item's YSGCL and QBGCL are handed to the evaluator along with the text. If no item is
  // found both are invalid variants and the evaluation still runs.
  item.SetSQL(QStringLiteral("SELECT A.YSGCL,A.QBGCL FROM MeterageB B JOIN MeterageA A ON A.GUIDA=B.XMGUID WHERE B.SID=:sid"));
  item.SetParam(QStringLiteral("sid"), line);
  item.Open();
  const QVariant ysgcl = item.IsEmpty() ? QVariant() : item.FieldByName(QStringLiteral("YSGCL")).Value();
  const QVariant qbgcl = item.IsEmpty() ? QVariant() : item.FieldByName(QStringLiteral("QBGCL")).Value();
  double value = 0;
  if (!EvaluateItemFormula(text, ysgcl, qbgcl, value, message)) {
    // Errors joined by semicolons are shown one to a line.
    message.replace(QLatin1Char(';'), QLatin1Char('\n'));
    return false;
  }
  // JSS keeps the text without outer blanks, and JIEG the result as formatted by QuantityText.
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JSS=:jss,JIEG=:jieg WHERE SID=:sid"),
                   {{QStringLiteral("jss"), text}, {QStringLiteral("jieg"), QuantityText(value)}, {QStringLiteral("sid"), line}});
  return true;
}

void SetLineText(qint64 line, const QString& field, const QString& text) {
  static const QStringList fields{QStringLiteral("Name"), QStringLiteral("Units"), QStringLiteral("JieG")};
  // A column name cannot be a bound parameter, so it is put into the statement as text and has to
  // come from this fixed list. Case is ignored: "jieg" finds "JieG". Other names raise an error
  // before anything is written.
  const auto column = std::find_if(fields.begin(), fields.end(),
                                   [&](const QString& f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
  if (column == fields.end()) throw db::DbError(QStringLiteral("不能编辑的字段：") + field);
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET %1=:text WHERE SID=:sid").arg(*column),
                   {{QStringLiteral("text"), text}, {QStringLiteral("sid"), line}});
}

bool UnlinkLine(qint64 line) {
  const QString source =
      Db().ScalarValue(QStringLiteral("SELECT IFNULL(GUIDD,'') FROM MeterageB WHERE SID=:sid"), Line(line)).toString();
  // An unlinked line and an unknown SID both end here. False tells the caller that no quantity row
  // was released and its lists need no refresh.
  if (source.isEmpty()) return false;
  // The link is cleared before the release, with the GUID kept in source.
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET GUIDD='' WHERE SID=:sid"), Line(line));
  ReleaseQuantityRow(source);
  return true;
}

// Brings the different column sets into one TQuantityRow: kinds 0 and 1 share the GJ columns, kind
// 2 has its own. A missing column reads as empty text. For another kind the result is false,
// although kind and guid are already filled.
bool ReadQuantityRow(const db::DataSet& rows, int kind, TQuantityRow& row) {
  const auto text = [&](const char* field) {
    const db::Field* f = rows.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
  };
  row.kind = kind;
  row.guid = text("GUIDA");
  if (kind == 0 || kind == 1) {
    row.name = text("GJName");
    row.quantity = text("GJGCL");
    row.unit = text("GJUnit");
    row.address = text("GJLC");
    return true;
  }
  if (kind == 2) {
    row.name = text("Name");
    row.quantity = text("GCL");
    row.unit = text("Unit");
    row.address = text("Address");
    return true;
  }
  return false;
}

bool AddDetailFromQuantity(const TQuantityRow& row, const QString& fileKey, const TDetailPlace& place) {
  if (row.kind < 0 || row.kind > 2) return false;
  // A quantity may appear once per item and stage. Deleted lines do not count, and the same
  // quantity under another item or stage does not block the add.
  const bool present = !Db().ScalarValue(QStringLiteral("SELECT 1 FROM MeterageB WHERE IFNULL(ISDEL,0)=0 AND GUIDD=:g "
                                                        "AND XMGUID=:item AND AttribGUID=:stage LIMIT 1"),
                                         {{QStringLiteral("g"), row.guid},
                                          {QStringLiteral("item"), place.item},
                                          {QStringLiteral("stage"), place.stage}})
                              .isNull();
  if (present) return false;
  // NextOrderIndex is used without a reset, so lines of one batch follow each other. JSS takes the
  // quantity text as it is and JieG its rounded form; IsType is 2 for kind 2 and otherwise 0.
  ExecProjectSQLEx(
      QStringLiteral("INSERT INTO MeterageB (GUIDD,GUIDE,AttribGUID,ParentSID,IsDel,Level,Period,OrderIndex,HTGUID,GCGUID,"
                     "XMGUID,Name,JSS,Units,JieG,Adderss,IsType) VALUES (:guidd,:guide,:stage,:parent,0,1,0,:order,:node,"
                     ":project,:item,:name,:jss,:units,:jieg,:address,:type)"),
      {{QStringLiteral("guidd"), row.guid},
       {QStringLiteral("guide"), fileKey},
       {QStringLiteral("stage"), place.stage},
       {QStringLiteral("parent"), place.stageRow},
       {QStringLiteral("order"), NextOrderIndex()},
       {QStringLiteral("node"), place.node},
       {QStringLiteral("project"), place.project},
       {QStringLiteral("item"), place.item},
       {QStringLiteral("name"), row.name},
       {QStringLiteral("jss"), row.quantity},
       {QStringLiteral("units"), row.unit},
       {QStringLiteral("jieg"), QuantityText(StrRoundByFormat1(row.quantity))},
       {QStringLiteral("address"), row.address},
       {QStringLiteral("type"), row.kind == 2 ? 2 : 0}});
  return true;
}

// Marks the lines made from this quantity under every item and stage, not just the current ones.
// Unlike DeleteDetailLine it leaves GUIDD in place and does not call ReleaseQuantityRow.
void RemoveDetailOfQuantity(const QString& quantityRow) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET ISDEL=-1 WHERE IFNULL(ISDEL,0)=0 AND Level=1 AND GUIDD=:g"),
                   {{QStringLiteral("g"), quantityRow}});
}

}  // namespace measure
