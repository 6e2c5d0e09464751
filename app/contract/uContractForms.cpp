#include "app/contract/uContractForms.h"

#include "app/contract/uContract.h"
#include "app/contract/uContractCustom.h"
#include "app/contract/uContractQZ.h"
#include "app/contract/uContractTai.h"
#include "app/contract/uContractWLHJ.h"
#include "app/contract/uDataMgMain.h"
#include "app/contract/uGridFieldSettings.h"
#include "app/shell/uBaseClassC.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"

void RegisterContractForms() {
  RegisterDataMgMainForm();
  RegisterContractForm();
  RegisterModuleFormClass(QStringLiteral("TfmContractTai"), [](QWidget* owner) { return new TfmContractTai(owner); });
  RegisterContractQZForm();
  RegisterContractWLHJForm();
  SetGridSettingsDialog([](widgets::GridView& view, int operType) { CreatefmFiledHeader(view, operType); });
  // A host that put its own dialog in place keeps it.
  TMainWindowServices services = MainWindowServices();
  if (!services.CustomLedgerDialog) {
    services.CustomLedgerDialog = [](int mode, const QString& text, int kind, db::Query* query, QString& name,
                                     bool& visaKind) { return RunCustomLedgerDialog(mode, text, kind, query, name, visaKind); };
    SetMainWindowServices(std::move(services));
  }
}
