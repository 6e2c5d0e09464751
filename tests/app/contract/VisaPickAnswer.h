#pragma once
// The pick window of the visa contract-bill pricing answered as the user would.
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"

#include <QString>
#include <gtest/gtest.h>

namespace visabilltest {

// Ticks (or unticks) one bill item of a unit project and confirms.
inline widgets::DialogAnswer ToggleInPick(const QString& unit, const QString& item) {
  return widgets::DialogAnswer::Drive([unit, item](QDialog& dialog) {
    auto& pick = static_cast<TfmContractQZ_SelCJZInfo&>(dialog);
    pick.qryFBFX->SetFilter("GUIDE = '" + unit + "'");
    pick.qryFBFX->SetFiltered(true);
    EXPECT_TRUE(pick.qryFBFX->Locate("GUIDA", item)) << item.toStdString();
    pick.ToggleSelection(false);
    return int(QDialog::Accepted);
  });
}

}  // namespace visabilltest
