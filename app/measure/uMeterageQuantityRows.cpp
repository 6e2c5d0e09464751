/*
 * Frees single quantity rows or retires whole import batches, with updates keyed by GUIDA or by
 * the batch GUID. Component rows and detail lines are only flagged with ISDEL=-1 and stay in their
 * tables, while MeterageMXGCLE rows of a batch are physically deleted.
 */
#include "app/measure/uMeterageQuantityRows.h"

#include "app/tools/uDataModule.h"

namespace measure {

void ReleaseQuantityRow(const QString& guid) {
  for (const char* table : {"MeterageMXGCL", "MeterageMXGCLE"})
    ExecProjectSQLEx(QStringLiteral("UPDATE %1 SET ISSEL=0,HTGUID='',GCGUID='',XMGUID='' WHERE GUIDA=:g")
                         .arg(QLatin1String(table)),
                     {{QStringLiteral("g"), guid}});
}

void DropImportBatches(bool deleteLines, const QStringList& batches) {
  for (const QString& batch : batches) {
    // Left in, a blank batch would match every row whose GUIDC or GUIDE is the same blank text.
    if (batch.trimmed().isEmpty()) continue;
    const db::Params p{{QStringLiteral("p"), batch}};
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageMXGCLB SET ISDEL=-1 WHERE GUIDC=:p"), p);
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageMXGCL SET ISDEL=-1 WHERE GUIDC=:p"), p);
    if (deleteLines)
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET ISDEL=-1 WHERE GUIDE=:p"), p);
    else
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET GUIDE=:GUIDE WHERE GUIDE=:p"),
                       {{QStringLiteral("GUIDE"), QStringLiteral("'")}, {QStringLiteral("p"), batch}});
    ExecProjectSQLEx(QStringLiteral("DELETE FROM MeterageMXGCLE WHERE GUIDC=:p"), p);
  }
}

}  // namespace measure
