/*
 * Writes the hand-made rows of table MeterageA and reads them back for editing. AddBillRow and
 * DeleteBillRow touch several rows or tables, so both go through Run, which puts the work in one
 * project transaction and turns a failure into an exception. The read, store and rename functions
 * are single statements keyed by SID. A row hangs in the tree through its GUIDD, which holds the
 * GUIDC of its parent, while OrderIndex gives its place in the list.
 */
#include "app/measure/uMeterageBillRows.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uProjectTransaction.h"
#include "platform/db/DbError.h"

namespace measure {

namespace {

// RunInProjectTransaction reports failure by returning false and filling error; this turns that
// into a DbError, so callers need no result to check.
void Run(const QString& routine, const std::function<void()>& work) {
  QString error;
  if (!RunInProjectTransaction(routine, work, error)) throw db::DbError(error);
}

}  // namespace

// Without a current row the flags sameLevel and insert lose their effect, exactly as in
// AddBillRow, so the words match what will be written. With item, insert and a current row but not
// sameLevel the result is "插入子级清单".
QString AddRowWords(bool item, bool sameLevel, bool insert, bool hasCurrent) {
  const bool same = sameLevel || !hasCurrent;
  const bool inserting = insert && hasCurrent;
  return (inserting ? QStringLiteral("插入") : QStringLiteral("添加")) + (same ? QStringLiteral("同级") : QStringLiteral("子级")) +
         (item ? QStringLiteral("清单") : QStringLiteral("段落"));
}

QString AddBillRow(const TBillRowPlace& place, bool item, bool sameLevel, bool insert, const TBillRowValues& values) {
  const bool hasCurrent = !place.guid.isEmpty();
  const bool same = sameLevel || !hasCurrent;
  const bool inserting = insert && hasCurrent;
  // A sibling shares the current row's parent key (guidd); a child takes the current row's own key
  // (guidc) as its parent. Beside a row of level 2 the new one gets level 2, below it level 3, and
  // with no current row an empty parent and level 0.
  const QString parent = !hasCurrent ? QString() : (same ? place.guidd : place.guidc);
  const int level = !hasCurrent ? 0 : (same ? place.level : place.level + 1);
  const QString guida = NewGUIDString();
  Run(QStringLiteral("TFmeMeterageQD.AddRow"), [&] {
    int order = 0;
    // The shift has to run before the INSERT, or the new row would be moved too. With the current
    // row at 5, rows at 5 and 6 go to 6 and 7 and the new row takes 5.
    if (inserting) {
      order = place.orderIndex;
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET OrderIndex=OrderIndex+1 WHERE ISDEL=0 AND QDTYPE=:t AND GUIDB=:p "
                                      "AND OrderIndex>=:o"),
                       {{QStringLiteral("t"), place.qdType}, {QStringLiteral("p"), place.project}, {QStringLiteral("o"), order}});
    } else {
      // The maximum runs over the whole table, deleted rows and other sheets included, so the
      // numbers within one sheet can have gaps. A maximum of 7 gives 8; an empty table gives 0.
      order = dmData().ConJS.ScalarValue(QStringLiteral("SELECT IFNULL(MAX(OrderIndex)+1,0) FROM MeterageA")).toInt();
    }
    const int proID = item ? 1 : 0;
    // ColorID starts with the same value as ProID. For a heading the item columns are bound as
    // NULL, whatever values holds in them.
    ExecProjectSQLEx(
        QStringLiteral("INSERT INTO MeterageA (GUIDA,GUIDC,GUIDD,Name,ProID,ColorID,Level,GUIDB,GCGUID,GUIDF,HTGUID,ISDEL,QDType,"
                       "OrderIndex,Code,Unit,YSGCL,QBGCL,XMTZ,Remarks,IsExpanded) VALUES (:a,:c,:d,:name,:pro,:pro,:level,:p,:p,:n,"
                       ":n,0,:t,:o,:code,:unit,:ys,:qb,:xmtz,:remarks,1)"),
        {{QStringLiteral("a"), guida},
         {QStringLiteral("c"), NewGUIDString()},
         {QStringLiteral("d"), parent},
         {QStringLiteral("name"), values.name},
         {QStringLiteral("pro"), proID},
         {QStringLiteral("level"), level},
         {QStringLiteral("p"), place.project},
         {QStringLiteral("n"), place.node},
         {QStringLiteral("t"), place.qdType},
         {QStringLiteral("o"), order},
         {QStringLiteral("code"), item ? QVariant(values.code) : QVariant()},
         {QStringLiteral("unit"), item ? QVariant(values.unit) : QVariant()},
         {QStringLiteral("ys"), item ? values.ysgcl : QVariant()},
         {QStringLiteral("qb"), item ? values.qbgcl : QVariant()},
         {QStringLiteral("xmtz"), item ? QVariant(values.xmtz) : QVariant()},
         {QStringLiteral("remarks"), item ? QVariant(values.remarks) : QVariant()}});
    // One stage row per undeleted MeterageAttr row of the node, with ParentSID 0 and Level 0;
    // XMGUID ties it to the new item. A node without stages yields no rows, and that is no error.
    if (item)
      ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageB (ParentSID,ISTYPE,JIEG,DATEB,DATEE,PERIOD,HTGUID,GCGUID,XMGUID,"
                                      "AttribGUID,Level,Adderss)\nSELECT 0,1,0,DATEB,DATEE,1,HTGUID,:GCGUID,:XMGUID,GUIDA,0,Name "
                                      "FROM MeterageAttr WHERE IFNULL(ISDEL,0)=0 AND HTGUID=:HTGUID"),
                       {{QStringLiteral("GCGUID"), place.project},
                        {QStringLiteral("XMGUID"), guida},
                        {QStringLiteral("HTGUID"), place.node}});
  });
  return guida;
}

TBillRowValues ReadBillRow(qint64 sid) {
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("SELECT Code,Name,Unit,XMTZ,Remarks,YSGCL,QBGCL,SumGCL FROM MeterageA WHERE SID=:s"));
  q.SetParam(QStringLiteral("s"), sid);
  q.Open();
  TBillRowValues v;
  // An unknown SID is no error: the caller gets empty texts and invalid variants.
  if (q.IsEmpty()) return v;
  const auto text = [&](const char* f) { return q.FieldByName(QLatin1String(f)).AsString(); };
  v.code = text("Code");
  v.name = text("Name");
  v.unit = text("Unit");
  v.xmtz = text("XMTZ");
  v.remarks = text("Remarks");
  v.ysgcl = q.FieldByName(QStringLiteral("YSGCL")).Value();
  v.qbgcl = q.FieldByName(QStringLiteral("QBGCL")).Value();
  v.sumgcl = q.FieldByName(QStringLiteral("SumGCL")).Value();
  return v;
}

// SumGCL is read by ReadBillRow but not written back here, so a change to sumgcl in values is
// dropped.
void StoreBillRow(qint64 sid, const TBillRowValues& values) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET Code=:code,Name=:name,Unit=:unit,XMTZ=:xmtz,Remarks=:remarks,YSGCL=:ys,"
                                  "QBGCL=:qb WHERE SID=:s"),
                   {{QStringLiteral("code"), values.code},
                    {QStringLiteral("name"), values.name},
                    {QStringLiteral("unit"), values.unit},
                    {QStringLiteral("xmtz"), values.xmtz},
                    {QStringLiteral("remarks"), values.remarks},
                    {QStringLiteral("ys"), values.ysgcl},
                    {QStringLiteral("qb"), values.qbgcl},
                    {QStringLiteral("s"), sid}});
}

void RenameBillRow(qint64 sid, const QString& name) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET Name=:n WHERE SID=:s"), {{QStringLiteral("n"), name}, {QStringLiteral("s"), sid}});
}

void DeleteBillRow(qint64 sid) {
  Run(QStringLiteral("TFmeMeterageQD.N21Click"), [&] {
    // The row stays in the table and is only marked. RelationDEL follows in the same transaction,
    // so the mark and the cascade succeed or fail together.
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET ISDEL=-1 WHERE SID=:s"), {{QStringLiteral("s"), sid}});
    RelationDEL();
  });
}

}  // namespace measure
