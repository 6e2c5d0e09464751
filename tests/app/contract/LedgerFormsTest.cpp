#include "app/contract/uContractForms.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"

#include <gtest/gtest.h>

// The ledger page finds its windows by name, and the main window its custom-ledger dialog.
TEST(LedgerForms, TheLedgerWindowsAndDialogsAreHandedOver) {
  const TMainWindowServices before = MainWindowServices();
  TMainWindowServices none = before;
  none.CustomLedgerDialog = nullptr;
  SetMainWindowServices(none);
  RegisterContractForms();
  EXPECT_TRUE(IsModuleFormClassRegistered(QStringLiteral("TfmContract")));
  EXPECT_TRUE(IsModuleFormClassRegistered(QStringLiteral("TfmContractTai")));
  EXPECT_TRUE(bool(MainWindowServices().CustomLedgerDialog));
  SetMainWindowServices(before);
}
