#include "app/settlement/uFinishOtherCosts.h"

#include "app/tools/uGuid.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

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

namespace {

// Hand rows (IsStatus 1) take a code and a name; named hand rows an amount.
bool OtherCostTakes(const QVariant& isStatus, const QVariant& name, bool amount) {
  return isStatus.toLongLong() == 1 && (!amount || !name.toString().trimmed().isEmpty());
}

bool CurrentRowTakes(const db::DataSet& rows, bool amount) {
  return HasRows(rows) && OtherCostTakes(rows.FieldByName(QStringLiteral("IsStatus")).Value(),
                                         rows.FieldByName(QStringLiteral("Name")).Value(), amount);
}

}  // namespace

bool OtherCostTakesText(const db::DataSet& rows) { return CurrentRowTakes(rows, false); }

bool OtherCostTakesAmount(const db::DataSet& rows) { return CurrentRowTakes(rows, true); }

QStringList OtherCostRequiredFields() { return {QStringLiteral("Name")}; }

void BindOtherCostGrid(widgets::TreeList& grid) {
  const auto opens = [&grid](const char* field, bool amount) {
    widgets::GridColumn* column = grid.ColumnByFieldName(QLatin1String(field));
    if (!column) return;
    column->SetEditing(true);
    column->OnGetEditProperties = [&grid, amount](const QModelIndex& index, widgets::EditorProperties& p) {
      const widgets::TreeNode row = grid.NodeOf(index);
      p.readOnly = !OtherCostTakes(row.Value(QStringLiteral("IsStatus")), row.Value(QStringLiteral("Name")), amount);
    };
  };
  opens("Code", false);
  opens("Name", false);
  opens("Money", true);
  if (widgets::GridColumn* money = grid.ColumnByFieldName(QStringLiteral("Money")))
    money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
}

}  // namespace settlement
