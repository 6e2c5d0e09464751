#include "app/contract/uContractForms.h"

#include "app/contract/uDataMgMain.h"

void RegisterContractForms() { RegisterDataMgMainForm(); }
