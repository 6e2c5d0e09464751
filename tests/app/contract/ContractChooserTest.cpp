// The contract ledger chooser of the visa pricing: linked bills only, one tick at most.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContractSelHTQD.h"
#include "platform/widgets/Dialogs.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// Three contracts cover the chooser's cases: A and B have a linked bill, N has none. A fourth
// ContractHTA row with an empty key must not turn up in the list.
class ContractChooser : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("A", "00000000", "0000000000000001", 1, "土建合同", "HT-1");
    AddLedgerRow("B", "00000000", "0000000000000002", 1, "安装合同", "HT-2");
    AddLedgerRow("N", "00000000", "0000000000000003", 1, "无清单合同", "HT-3");
    Exec("Update ContractHTA Set FjName = 'bill.cjz', IsHTQD = 'bill' Where GUIDA In ('A', 'B')");
    Exec("Insert Into ContractHTA (GUIDA, Name, IsDel) Values ('', '无键合同', 0)");
  }
  // Reads the ticks row by row as key=mark in list order, without moving the current record.
  static QStringList Ticks(const TfmContractSelHTQD& c) {
    QStringList ticks;
    for (int r = 0; r < c.kmtSelHT.RecordCount(); ++r)
      ticks << c.kmtSelHT.RowValue(r, c.kmtSelHT.FieldIndex("GUIDA")).toString() + "=" +
                   c.kmtSelHT.RowValue(r, c.kmtSelHT.FieldIndex("IsSel")).toString();
    return ticks;
  }
};

TEST_F(ContractChooser, APreselectedContractIsTickedOnlyWithALinkedBill) {
  TfmContractSelHTQD chooser;
  struct Case {
    const char* key;
    QStringList ticks;
  };
  // Preselecting N ticks nothing because it has no bill, so the result is the same as for an empty
  // key.
  for (const Case& c : {Case{"B", {"A=0", "B=1", "N=0"}}, Case{"N", {"A=0", "B=0", "N=0"}}, Case{"", {"A=0", "B=0", "N=0"}}}) {
    chooser.LoadContracts(c.key);
    EXPECT_EQ(Ticks(chooser), c.ticks) << c.key;  // the row without a key is not listed
  }
  // The reload also leaves the list standing on the preselected contract, which the current-record
  // reads below rely on.
  chooser.LoadContracts("B");
  EXPECT_EQ(chooser.kmtSelHT.FieldByName("GUIDA").AsString(), "B");
  EXPECT_EQ(chooser.kmtSelHT.FieldByName("State").AsString(), "已关联");
  EXPECT_EQ(chooser.kmtSelHT.RowValue(2, chooser.kmtSelHT.FieldIndex("AutoID")).toInt(), 3);
}

TEST_F(ContractChooser, OneTickAtMostAndOnlyForALinkedBill) {
  TfmContractSelHTQD chooser;
  chooser.LoadContracts("A");
  // Ticking B takes the tick off A. The attempt on N afterwards is refused with a message and
  // leaves B ticked, and unticking B is allowed although nothing is ticked then.
  chooser.SetTicked(1, true);
  EXPECT_EQ(Ticks(chooser), (QStringList{"A=0", "B=1", "N=0"}));
  chooser.SetTicked(2, true);
  EXPECT_EQ(Ticks(chooser), (QStringList{"A=0", "B=1", "N=0"}));
  EXPECT_EQ(Texts(), QStringList{"当前台账未关联合同清单文件，请选择其它台账！"});
  chooser.SetTicked(1, false);
  EXPECT_EQ(Ticks(chooser), (QStringList{"A=0", "B=0", "N=0"}));
}

TEST_F(ContractChooser, OkWithNothingTickedStaysOpen) {
  TfmContractSelHTQD chooser;
  chooser.LoadContracts("");
  widgets::DialogHook hook;
  bool stayedOpen = false;
  // Both OK presses happen in one modal run: the first is refused with a message, the second
  // closes the chooser once row 0, contract A, is ticked.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& c = static_cast<TfmContractSelHTQD&>(d);
    c.btnOK->click();
    stayedOpen = c.isVisible();
    c.SetTicked(0, true);
    c.btnOK->click();
    return c.result();
  }));
  EXPECT_EQ(widgets::Dialogs::ShowModal(chooser), int(QDialog::Accepted));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Texts(), QStringList{"请选择一条合同！"});
  EXPECT_EQ(chooser.SelectedGuid(), "A");
}

}  // namespace
