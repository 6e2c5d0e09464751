#include "app/tools/uProgressPeriod.h"

#include "app/tools/uDataModule.h"

bool IsProgressPeriodEnded(int period, const QString& contractKey) {
  db::Query query(&dmData().ConJS);
  query.SetSQL(QStringLiteral("SELECT SID,IsEnd from ProgreTree WHERE IsDel>=0 and ProType=2 and IsType=-1 "
                              "and GUIDE = :k and Period = :p"));
  query.SetParam(QStringLiteral("k"), contractKey);
  query.SetParam(QStringLiteral("p"), period);
  query.Open();
  return !query.IsEmpty() && query.FieldByName(QStringLiteral("IsEnd")).AsInteger() == 1;
}
