#include "app/measure/uMeterageNode.h"

#include "app/calc/uContractMoney.h"
#include "app/measure/uMeterageSums.h"
#include "app/tools/uDataModule.h"

namespace measure {

namespace {

const char* const kSheetTables[3] = {"CJZDWFBFX", "CJZDWZJCSXM", "CJZDWDJCSXM"};

db::Params Node(const QString& node) { return {{QStringLiteral("node"), node}}; }

}  // namespace

QString NodeContract(const QString& node) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("SELECT P.GUIDB FROM MeterageTree N JOIN MeterageTree P ON P.GUIDA=N.GUIDB WHERE N.GUIDA=:node"),
                   Node(node))
      .toString();
}

bool FillEmptyBudgetQuantities(const QString& node) {
  auto& db = dmData().ConJS;
  if (db.ScalarValue(QStringLiteral("SELECT 1 FROM MeterageA WHERE IFNULL(YSGCL,'')='' AND HTGUID=:node LIMIT 1"), Node(node)).isNull())
    return false;
  db.Execute(QStringLiteral("UPDATE MeterageA SET YSGCL=0 WHERE IFNULL(YSGCL,'')='' AND HTGUID=:node"), Node(node));
  return true;
}

bool CopyContractBill(const QString& node) {
  auto& db = dmData().ConJS;
  if (!db.ScalarValue(QStringLiteral("SELECT 1 FROM MeterageChildTree WHERE IsDel=0 AND HTGUID=:node LIMIT 1"), Node(node)).isNull())
    return false;
  const db::Params p{{QStringLiteral("node"), node}, {QStringLiteral("contract"), NodeContract(node)}};
  // Only the contract's live tree: a bill replaced in the ledger leaves its old rows deleted.
  ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageChildTree (GUIDA,GUIDB,GUIDC,GUIDD,GUIDE,Name,Leve,Parent,DataID,HTGUID,IsDel) "
                                  "SELECT GUIDA,:node,GUIDA,GUIDB,GUIDD,Name,Leve,Parent,DataID,:node,0 FROM CJZTree "
                                  "WHERE GUIDD=:contract AND IFNULL(IsDel,0)=0 ORDER BY SID"),
                   p);
  for (int sheet = 0; sheet < 3; ++sheet)
    ExecProjectSQLEx(
        QStringLiteral("INSERT INTO MeterageA (GUIDA,GUIDB,HTGUID,GCGUID,GUIDC,GUIDD,GUIDE,GUIDF,Code,Name,XMTZ,Unit,YSGCL,GCL,ColorID,"
                       "ProID,Parent,DataID,Level,SonCount,SonAll,IsExpanded,QBGCL,QDTYPE,OrderIndex,IsDel) "
                       "SELECT A.GUIDA,T.GUIDA,:node,T.GUIDA,A.GUIDA,A.GUIDB,A.GUIDE,:node,A.Code,A.Name,A.XMTZ,A.Unit,"
                       "IFNULL(NULLIF(A.GCL,''),0),NULL,A.ProID,A.ProID,A.Parent,A.DataID,A.Level,A.SonCount,A.SonAll,1,A.QBGCL,%1,0,0 "
                       "FROM %2 A JOIN MeterageChildTree T ON T.GUIDC=A.GUIDE AND T.HTGUID=:node AND T.IsDel=0 "
                       "WHERE IFNULL(A.IsDel,0)=0 AND A.ProID IN (0,1) AND A.GUIDD=:contract ORDER BY A.SID")
            .arg(sheet + 1)
            .arg(QLatin1String(kSheetTables[sheet])),
        p);
  ExecProjectSQL(QStringLiteral("UPDATE MeterageA SET OrderIndex=SID WHERE OrderIndex=0"));
  return true;
}

void RefreshClearedQuantities(const QString& contract) {
  for (int sheet = 0; sheet < 3; ++sheet) {
    const QString bill = QLatin1String(kSheetTables[sheet]);
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA SET QBGCL=(SELECT C.QBGCL FROM %1 C WHERE C.GUIDA=MeterageA.GUIDA "
                                    "AND C.GUIDD=:c AND IFNULL(C.IsDel,0)=0 LIMIT 1) "
                                    "WHERE IsDel=0 AND PROID=1 AND QDType=%2 "
                                    "AND HTGUID IN (SELECT GUIDA FROM MeterageTree WHERE ProType=2 AND GUIDE=:c AND IsDel=0) "
                                    "AND EXISTS (SELECT 1 FROM %1 C WHERE C.GUIDA=MeterageA.GUIDA AND C.GUIDD=:c AND IFNULL(C.IsDel,0)=0)")
                         .arg(bill)
                         .arg(sheet + 1),
                     {{QStringLiteral("c"), contract}});
  }
  if (ReadInputMode() == kManual) calc::DecimalFormatToJLGL(TCalcCond{});
}

}  // namespace measure
