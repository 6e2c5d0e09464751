#include "app/settlement/uFinishOtherCosts.h"

#include "app/tools/uGuid.h"
#include "platform/db/DataSet.h"

namespace settlement {

namespace {

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

}  // namespace

int FeeDetailLineOfQTHZ(int kind) {
  switch (kind) {
    case kQTHZVisa: return 6;
    case kQTHZChange: return 7;
    case kQTHZClaim: return 8;
    case kQTHZOther: return 9;
    default: return 0;
  }
}

void AppendOtherCostRow(db::DataSet& rows, const QString& root, const QString& contract) {
  if (!rows.Active()) return;
  rows.Append();
  rows.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
  rows.FieldByName(QStringLiteral("GUIDB")).SetAsString(root);
  rows.FieldByName(QStringLiteral("GUIDC")).SetAsString(QString());
  rows.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
  rows.FieldByName(QStringLiteral("Code")).SetAsString(QString());
  rows.FieldByName(QStringLiteral("Name")).SetAsString(QString());
  rows.FieldByName(QStringLiteral("Money")).SetAsFloat(0);
  rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  rows.FieldByName(QStringLiteral("IsType")).SetAsInteger(kQTHZOther);
  rows.FieldByName(QStringLiteral("IsStatus")).SetAsInteger(1);
  rows.Post();
}

bool SoftDeleteQTHZRow(db::DataSet& rows) {
  if (!HasRows(rows)) return false;
  rows.Edit();
  rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
  rows.Post();
  rows.SetFilter(QStringLiteral(" IsDel >= 0"));
  rows.SetFiltered(true);
  return true;
}

bool QTHZCodeTaken(db::DataSet& rows, const QString& code) {
  if (!HasRows(rows)) return false;
  const db::Bookmark at = rows.GetBookmark();
  const bool found = rows.Locate(QStringLiteral("Code"), code);
  if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
  return found;
}

bool OtherCostTakesText(const db::DataSet& rows) {
  return HasRows(rows) && rows.FieldByName(QStringLiteral("IsStatus")).AsInteger() == 1;
}

bool OtherCostTakesAmount(const db::DataSet& rows) {
  return OtherCostTakesText(rows) && !rows.FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty();
}

}  // namespace settlement
