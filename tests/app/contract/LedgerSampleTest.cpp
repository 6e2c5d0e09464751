// The sample ledger the sample windows and the screens are built on: entries added to it through
// the contract card take keys of their own, and the navigation tree lists its section with the
// contracts that have child items.
#include "ContractTestUtil.h"
#include "LedgerSampleRows.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class LedgerSample : public contracttest::ContractProject {};

// Works on one window from start to end, so each added entry has to find a free key among the
// sample rows and the entries added before it.
TEST_F(LedgerSample, NewEntriesTakeFreshKeysAndTheNavigationListsContractsWithChildItems) {
  ledger_sample::AddSampleLedgers();
  TfmContract form;
  form.resize(1200, 640);
  form.show();
  QStringList navigation;
  for (int row = 0; row < form.qryTree->RecordCount(); ++row)
    navigation << form.qryTree->RowValue(row, form.qryTree->FieldIndex("GUIDA")).toString();
  // The child contract, the visa and the letter are left out: none of them is a section or carries
  // the IsSon flag.
  EXPECT_EQ(navigation, (QStringList{"S1", "A"}));
  struct Case {
    const char* anchor;
    bool asChild;
    const char* type;
    const char* name;
  };
  // S1 already has children ending in 00000001 and 00000002, and A has two of its own, so a child
  // key counted from the start would collide. The third case adds a section beside S1 at the top
  // level.
  for (const Case& c : {Case{"S1", true, "合同台账", "室外配套合同"}, Case{"A", true, "签证", "基坑降水签证"},
                        Case{"S1", false, "段落", "二标段"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form.qryTaiList->Locate("GUIDA", QString::fromUtf8(c.anchor)));
    // The tree's nodes are keyed by DataID, so the row is located by GUIDA first and its DataID
    // then finds the node to focus.
    form.gdTaiList->SetFocusedNode(form.gdTaiList->FindNodeByKey(form.qryTaiList->FieldByName("DataID").AsString()));
    form.ShowCurrentLedger();
    widgets::DialogHook hook;
    // The callback is queued before AddLedgerNode because the card runs inside that call; it fills
    // the card in and hands back its result.
    hook.Push(widgets::DialogAnswer::Drive([&c](QDialog& d) {
      auto& card = static_cast<TfmContractEdit&>(d);
      EXPECT_TRUE(card.SelectType(QString::fromUtf8(c.type)));
      card.NextStep();
      card.NameBox()->setText(QString::fromUtf8(c.name));
      card.btnOK->click();
      return card.result();
    }));
    form.AddLedgerNode(c.asChild);
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(Scalar("Select Count(*) From ContractHT Where IsDel >= 0 And Name = :n", {{"n", QString::fromUtf8(c.name)}})
                  .toInt(),
              1);
    // Groups the live rows by DataID and counts the groups with more than one row; the root key
    // 00000000 is left out. On failure the message lists every live name with its key.
    EXPECT_EQ(Scalar("Select Count(*) From (Select DataID From ContractHT Where IsDel >= 0 And DataID <> '00000000' "
                     "Group By DataID Having Count(*) > 1)")
                  .toInt(),
              0)
        << Scalar("Select Group_Concat(Name || '=' || DataID, ' ; ') From ContractHT Where IsDel >= 0").toString().toStdString();
  }
}

}  // namespace
