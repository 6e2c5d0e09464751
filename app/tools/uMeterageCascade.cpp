#include "app/tools/uMeterageCascade.h"

#include "app/tools/uDataModule.h"

namespace {

db::Connection& Db() { return dmData().ConJS; }

// One statement; the number of rows it changed.
int Run(const QString& sql) {
  const auto lock = Db().Lock();  // the count must be this statement's
  Db().Execute(sql);
  return Db().Changes();
}

// Live rows of `table` below deleted rows of the same table, level by level. A row without a parent
// key is a top-level row and never anybody's child.
void DeleteSubtrees(const char* comment, const char* test, const QString& table) {
  const QString mark = QStringLiteral(
                           "%1\nUPDATE %2 SET IsDel=-1 WHERE IsDel=0 AND IFNULL(GUIDD,'')<>'' "
                           "AND GUIDD IN (SELECT GUIDC FROM %2 WHERE IsDel=-1)")
                           .arg(QString::fromUtf8(comment), table);
  const QString orphan = QStringLiteral(
                             "%1\nSELECT 1 FROM %2 WHERE IsDel=0 AND IFNULL(GUIDD,'')<>'' "
                             "AND GUIDD IN (SELECT GUIDC FROM %2 WHERE IsDel=-1) LIMIT 1")
                             .arg(QString::fromUtf8(test), table);
  // A pass that marks nothing ends it even when an orphan stays (a row the database keeps live).
  while (Run(mark) > 0 && !Db().ScalarValue(orphan).isNull()) {
  }
}

void DeleteBelow(const char* comment, const QString& table, const QString& link, const QString& owners) {
  Run(QStringLiteral("%1\nUPDATE %2 SET IsDel=-1 WHERE IsDel=0 AND %3 IN (%4)")
          .arg(QString::fromUtf8(comment), table, link, owners));
}

// Detail-quantity rows in use by deleted stage rows or lines become free for other lines.
void ReleaseQuantityRows(const QString& table) {
  Run(QStringLiteral("----------释放工程量明细----------\n"
                     "UPDATE %1 SET IsSel=0,GCGUID='',XMGUID='',GUIDD='' WHERE IFNULL(GUIDD,'')<>'' "
                     "AND EXISTS (SELECT 1 FROM MeterageB B WHERE B.SID=%1.GUIDD AND B.IsDel=-1)")
          .arg(table));
}

}  // namespace

void RelationDEL() {
  const QString deletedNodes = QStringLiteral("SELECT GUIDA FROM MeterageTree WHERE IsDel=-1");
  const QString deletedTreeNodes = QStringLiteral("SELECT GUIDA FROM MeterageChildTree WHERE IsDel=-1");
  DeleteBelow("----------软删工程树附件----------", QStringLiteral("MeterageChildTree"), QStringLiteral("HTGUID"), deletedNodes);
  DeleteBelow("----------软删阶段属性----------", QStringLiteral("MeterageAttr"), QStringLiteral("HTGUID"), deletedNodes);
  DeleteSubtrees("----------软删工程树子节点----------", "----------查询工程树子节点----------",
                 QStringLiteral("MeterageChildTree"));
  DeleteBelow("----------软删清单数据----------", QStringLiteral("MeterageA"), QStringLiteral("GCGUID"), deletedTreeNodes);
  DeleteSubtrees("----------软删清单子节点----------", "----------查询清单子节点----------", QStringLiteral("MeterageA"));
  DeleteBelow("----------软删清单数据----------", QStringLiteral("MeterageB"), QStringLiteral("XMGUID"),
              QStringLiteral("SELECT GUIDA FROM MeterageA WHERE IsDel=-1"));
  DeleteBelow("----------删除工程中对应的附件----------", QStringLiteral("ContractFjList"), QStringLiteral("GUIDC"),
              deletedTreeNodes);
  DeleteBelow("----------删除工程中对应的附件----------", QStringLiteral("ContractFjList"), QStringLiteral("GUIDD"),
              deletedNodes);
  ReleaseQuantityRows(QStringLiteral("MeterageMXGCL"));
  ReleaseQuantityRows(QStringLiteral("MeterageMXGCLE"));
}
