#include "app/settlement/uFinishLedgerImport.h"

#include "app/progress/uSelQZ.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/shell/uContractSync.h"
#include "app/tools/uGuid.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

namespace settlement {

namespace {

QString Text(const db::DataSet& d, const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); }
int Int(const db::DataSet& d, const char* field) {
  const db::Field& f = d.FieldByName(QLatin1String(field));
  return f.IsNull() ? 0 : int(f.AsInteger());
}

void TakeFigures(db::DataSet& rows, const db::DataSet& entries) {
  for (const char* field : {"Code", "Name"})
    rows.FieldByName(QLatin1String(field)).SetAsString(Text(entries, field));
  rows.FieldByName(QStringLiteral("Money")).SetValue(entries.FieldByName(QStringLiteral("Money")).Value());
}

}  // namespace

void ApplyLedgerEntries(db::DataSet& rows, db::DataSet& entries, int kind, const QString& root,
                        const QString& contract, bool refreshLive) {
  const db::ControlsDisabled off(entries);
  for (entries.First(); !entries.Eof(); entries.Next()) {
    const QString entry = Text(entries, "GUIDA");
    const bool ticked = Int(entries, "IsSel") == 1;
    const bool held = Int(entries, "Ver") == 1;
    const bool found = rows.Locate(QStringLiteral("GUIDC"), entry);
    if (held && !ticked) {
      if (found) {
        rows.Edit();
        rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
        rows.Post();
        SetLedgerApplied(entry, 1, 0);
      }
      continue;
    }
    if (!ticked) continue;
    if (found) {
      if (refreshLive || Int(rows, "IsDel") == -1) {
        rows.Edit();
        rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
        TakeFigures(rows, entries);
        rows.Post();
      }
    } else {
      rows.Append();
      rows.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
      rows.FieldByName(QStringLiteral("GUIDB")).SetAsString(root);
      rows.FieldByName(QStringLiteral("GUIDC")).SetAsString(entry);
      rows.FieldByName(QStringLiteral("GUIDE")).SetAsString(contract);
      TakeFigures(rows, entries);
      rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
      rows.FieldByName(QStringLiteral("IsType")).SetAsInteger(kind);
      if (kind == kQTHZOther) rows.FieldByName(QStringLiteral("IsStatus")).SetAsInteger(0);
      rows.Post();
    }
    SetLedgerApplied(entry, 1, 1);
  }
}

bool ChooseLedgerEntries(QWidget* parent, const QString& contract, const QString& owner, db::DataSet& held,
                         const std::function<void(db::DataSet& entries)>& apply) {
  TfmSelQZ chooser(parent);
  chooser.Mode = TfmSelQZ::ModeSettlement;
  chooser.ContractGUID = contract;
  chooser.OwnerGUID = owner;
  chooser.InitFilter();
  chooser.LoadList();
  chooser.MarkHeldEntries(held);
  if (widgets::Dialogs::ShowModal(chooser) != QDialog::Accepted) return false;
  apply(*chooser.qrySel);
  return true;
}

}  // namespace settlement
