#include "app/contract/uContractForms.h"
#include "app/shell/uModuleForms.h"

#include <gtest/gtest.h>

// The pages of the contract ledger find their windows once the entry has registered them.
TEST(ContractForms, TheContractPagesWindowsAreKnownByName) {
  RegisterContractForms();
  EXPECT_TRUE(IsModuleFormClassRegistered(QStringLiteral("TfmDataMgMain")));
}
