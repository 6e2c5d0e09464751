// The new-contract dialog: its checks, its rows in the card table and the ledger tree, its number.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uModuleContracts.h"
#include "app/contract/uNewLedger.h"
#include "app/tools/uContractModules.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// Drives the new-contract dialog against a project database and reads back through SQL what it
// stored. SetUp puts one visa and one section into the ledger tree, so code clashes across kinds
// and the next tree number can be tested. Each dialog test goes through Run, which types the
// values, clicks OK and reports whether the dialog closed. One saved contract shows in three
// places that have to agree: the card row in ContractHTA, the ledger row in ContractHT under the
// same GUIDA, and the counter NowNo.
class NewLedger : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    // These two rows take the tree numbers ...0001 and ...0002 below the root 00000000, so the
    // first contract a test adds has to become ...0003. The section is given no code, which leaves
    // its Code empty.
    AddLedgerRow("V", "00000000", "0000000000000001", 2, "签证一", "QZ-2026-0001");
    AddLedgerRow("S", "00000000", "0000000000000002", 4, "一标段");
  }
  // The counter stands at 0 until a contract has been saved, and a missing value reads as 0 too.
  int NowNo() { return Scalar("Select NowNo From SetFormat Where Type = 1").toInt(); }

  // Runs the dialog; `fill` types into it before OK. The dialog's result.
  int Run(TfmNewLedger& dialog, const std::function<void(TfmNewLedger&)>& fill, bool* stayedOpen = nullptr) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& ledger = static_cast<TfmNewLedger&>(d);
      fill(ledger);
      ledger.btnOK->click();
      // The click runs the checks and the save at once, so the result already tells whether they
      // went through. Anything but Accepted means that the dialog refused to close.
      if (stayedOpen) *stayedOpen = ledger.result() != QDialog::Accepted;
      // A dialog that stayed open has to be ended somehow, so it is reported as Rejected. Callers
      // tell it from an accepted one by this value or by stayedOpen.
      return ledger.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
    }));
    return widgets::Dialogs::ShowModal(dialog);
  }
};

// Several checks can fail for the same input and the first one in order decides the answer. The
// cases call CheckNewLedger directly, without a dialog.
TEST_F(NewLedger, ChecksComeInTheirOrder) {
  AddLedgerRow("C", "00000000", "0000000000000003", 1, "主合同", "HT-2026-0001");
  struct Case {
    const char* code;
    const char* name;
    // GUIDA of the record being edited, which is left out of the search for duplicates; empty for
    // a new contract.
    const char* self;
    TNewLedgerCheck check;
  };
  // Outer spaces and letter case do not count: " ht-2026-0001" collides with HT-2026-0001, and a
  // name of one space is empty. Codes are compared with other ledger kinds as well, names with
  // contracts alone.
  const Case cases[] = {
      {"qz-2026-0001", "", "", TNewLedgerCheck::CodeTaken},   // a visa's code, another case, before the empty name
      {" ht-2026-0001", "新合同", "", TNewLedgerCheck::CodeTaken},
      {"HT-9", " 主合同 ", "", TNewLedgerCheck::NameTaken},
      {"HT-2026-0001", "主合同", "C", TNewLedgerCheck::Ok},   // unchanged on edit
      {"", "新合同", "", TNewLedgerCheck::CodeEmpty},          // sections have no code: empty is not "taken"
      {"HT-9", " ", "", TNewLedgerCheck::NameEmpty},
      {"HT-9", "一标段", "", TNewLedgerCheck::Ok},            // only contract names count
  };
  for (const Case& c : cases) {
    TNewLedgerFields f;
    f.Code = c.code;
    f.Name = c.name;
    EXPECT_EQ(CheckNewLedger(f, c.self), c.check) << c.code << "/" << c.name;
  }
}

TEST_F(NewLedger, ANewContractJoinsTheLedgerTreeTheChooserAndTheModules) {
  TfmNewLedger dialog;
  ASSERT_EQ(Run(dialog, [](TfmNewLedger& d) {
              // The stored code is trimmed and in capitals: " ht-x1 " becomes HT-X1.
              d.EdtNum->setText(" ht-x1 ");
              d.EdtName->setText("道路合同");
              d.EdtRemarks->setText("备注一");
            }),
            int(QDialog::Accepted));
  // The same key finds the card row, the ledger row and later the module root, so nothing below
  // can be checked without it.
  const QString guid = dialog.FResultGUID;
  ASSERT_FALSE(guid.isEmpty());
  EXPECT_EQ(NowNo(), 1);
  EXPECT_EQ(Scalar("Select Code || '|' || Name || '|' || LeiB From ContractHTA Where GUIDA = :g", {{"g", guid}}).toString(),
            "HT-X1|道路合同|新建合同");
  // In SQL a null operand makes the whole || chain null, so a column left null fails this
  // comparison as surely as a wrong value does. DataID ends in 3 because the visa and the section
  // hold 1 and 2.
  EXPECT_EQ(Scalar("Select Code || '|' || Name || '|' || Remark || '|' || TaiType || '|' || ProLabel || '|' || TaiTypeLabel "
                   "|| '|' || Parent || '|' || DataID From ContractHT Where GUIDA = :g",
                   {{"g", guid}})
                .toString(),
            "HT-X1|道路合同|备注一|1|合同台账|合同|00000000|0000000000000003");
  // The row keeps the key of its ledger type, not the name. The join returns nothing if that key
  // leads nowhere, and the comparison then fails.
  EXPECT_EQ(Scalar("Select b.Name From ContractHT a Join ContractFYTaiCustom b On b.GUIDA = a.FYTaiTypeGUID "
                   "Where a.GUIDA = :g",
                   {{"g", guid}})
                .toString(),
            "合同台账");

  db::MemTable list;
  CreateModuleContractList(list);
  LoadModuleContracts(list, 8);
  EXPECT_TRUE(list.IsEmpty());  // no bill yet
  // A filled IsHTQD is what lets the contract into the module list: the same load is empty before
  // this update and holds the contract after it.
  Exec("Update ContractHT Set IsHTQD = 'a.cjz' Where TaiType = 1");
  LoadModuleContracts(list, 8);
  EXPECT_EQ(list.FieldByName("GUIDA").AsString(), guid);
  ASSERT_TRUE(EnsureContractModuleRoots(guid));
  // The root row has ProType -1, carries the contract's own key in GUIDE and takes its name.
  EXPECT_EQ(Scalar("Select Name From ProgreTree Where GUIDE = :g And ProType = -1", {{"g", guid}}).toString(), "道路合同");

  // Editing renames the ledger entry too, and passes its own code and name.
  const int sid = Scalar("Select SID From ContractHTA Where GUIDA = :g", {{"g", guid}}).toInt();
  // One dialog object is run three times in a row, and each run starts from what the one before
  // stored.
  TfmNewLedger edit;
  edit.FEditMode = 2;
  edit.FEditSID = sid;
  edit.FOwnerGUID = guid;
  // LeiB follows the old number: with one the contract is 原始合同, and clearing it again turns it
  // back to 新建合同.
  ASSERT_EQ(Run(edit, [](TfmNewLedger& d) { d.EdtOldNum->setText("YS-1"); }), int(QDialog::Accepted));
  EXPECT_EQ(Scalar("Select LeiB From ContractHTA Where SID = :s", {{"s", sid}}).toString(), "原始合同");
  ASSERT_EQ(Run(edit, [](TfmNewLedger& d) { d.EdtOldNum->clear(); }), int(QDialog::Accepted));
  EXPECT_EQ(Scalar("Select LeiB From ContractHTA Where SID = :s", {{"s", sid}}).toString(), "新建合同");
  ASSERT_EQ(Run(edit, [](TfmNewLedger& d) { d.EdtName->setText("道路合同二"); }), int(QDialog::Accepted));
  EXPECT_EQ(Scalar("Select Name From ContractHT Where GUIDA = :g", {{"g", guid}}).toString(), "道路合同二");
  // Three saved edits later the counter is still 1, since an edit takes no new number.
  EXPECT_EQ(NowNo(), 1);
}

// A contract with every column the dialog writes, its lists holding texts that are not among their
// items: OK without a change writes back what was there; a typed text that is no date is refused.
TEST_F(NewLedger, AnUnchangedEditWritesBackEveryStoredValue) {
  AddLedgerRow("C", "00000000", "0000000000000003", 1, "主合同", "HT-2026-0001");
  // The dates are kept in the form the date boxes show, so that the text of a box can be compared
  // with d2 further down.
  const QString d1 = DateText("2024-03-05"), d2 = DateText("2024-04-01"), d3 = DateText("2025-01-31");
  Exec("Update ContractHT Set Remark = '备注一' Where GUIDA = 'C'");
  // LeiB and OldBillSN have to fit each other here. A save derives the kind from the old number,
  // so a mismatched pair would change even though nobody touched it.
  Exec(QString("Update ContractHTA Set JJFS = '议价合同', ZYLB = '水利工程', ZJLB = '', ZhaiYao = '摘要', LeiB = '原始合同', "
               "CBDW = '承包方', FBDW = '发包方', LinkMan = '电话', MakeMan = '张三', MakeDate = '%1', OldBillSN = 'Y-1', "
               "Memo = '备注一', KGDate = '%2', JGDate = '%3', GongQi = '300', JZMJ = '1500.5', ZDY1 = '自定义' "
               "Where GUIDA = 'C'")
           .arg(d1, d2, d3));
  // Both rows are taken as text before the dialog opens and compared again after OK, so a column
  // that changes its value on the way through a box shows up.
  const QStringList ledgerBefore = RowText("ContractHT", "C");
  const QStringList cardBefore = RowText("ContractHTA", "C");
  TfmNewLedger edit;
  edit.FEditMode = 2;
  edit.FEditSID = Scalar("Select SID From ContractHTA Where GUIDA = 'C'").toInt();
  ASSERT_EQ(Run(edit, [&](TfmNewLedger& d) {
              d.EdtDateB->selectAll();
              // 30 February has the right shape but is no date, so a check of the format alone
              // would let it pass. The selection made before lets the keys replace the old text.
              QTest::keyClicks(d.EdtDateB, "2024-02-30");
              emit d.EdtDateB->editingFinished();  // as when the box loses the focus
              EXPECT_EQ(Texts(), QStringList{"日期格式不正确"});
              // The refused text gives way to the stored date, and this is why the OK that follows
              // can still write the row back unchanged.
              EXPECT_EQ(d.EdtDateB->text(), d2);
            }),
            int(QDialog::Accepted));
  EXPECT_EQ(RowText("ContractHT", "C"), ledgerBefore);
  EXPECT_EQ(RowText("ContractHTA", "C"), cardBefore);
}

TEST_F(NewLedger, ARefusedOrFailedSaveKeepsTheDialogOpenAndTheNumber) {
  TfmNewLedger dialog;
  bool stayedOpen = false;
  // The code belongs to the visa of SetUp, so the refusal comes from the checks, before anything
  // is written.
  EXPECT_EQ(Run(dialog, [](TfmNewLedger& d) { d.EdtNum->setText("QZ-2026-0001"); }, &stayedOpen), int(QDialog::Rejected));
  EXPECT_TRUE(stayedOpen);
  // value(0) gives an empty text if no message was shown, so the test fails here instead of
  // reading past the end of the list.
  EXPECT_EQ(Texts().value(0), "当前台账编码已存在，请重新填写！");

  // The trigger makes the insert into the ledger tree fail. The card row belongs to the same save,
  // so it must not be left behind.
  Exec("Create Trigger NoTree Before Insert On ContractHT Begin Select Raise(Abort, 'tree locked'); End");
  TfmNewLedger failing;
  EXPECT_EQ(Run(failing, [](TfmNewLedger& d) { d.EdtName->setText("新合同"); }, &stayedOpen), int(QDialog::Rejected));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(Texts().last().contains("tree locked"));
  EXPECT_EQ(NowNo(), 0);
  // The visa and the section have no card rows, so a count of 0 means that the failed contract
  // left none.
  EXPECT_EQ(Scalar("Select Count(*) From ContractHTA").toInt(), 0);
}

}  // namespace

namespace {

// A save failing at its last write (the number), or an edit failing on the ledger row after the card
// row was written, leaves every row and the number as they were.
TEST_F(NewLedger, AFailureAtTheLastWriteOfANewOrEditedContractLeavesEverything) {
  TfmNewLedger add;
  ASSERT_EQ(Run(add, [](TfmNewLedger& d) { d.EdtName->setText("道路合同"); }), int(QDialog::Accepted));
  const QString guid = Scalar("Select GUIDA From ContractHTA Where Name = '道路合同'").toString();
  const int sid = Scalar("Select SID From ContractHTA Where GUIDA = :g", {{"g", guid}}).toInt();
  // Cards, ledger rows and the counter in one text, so a single comparison covers all three.
  // IfNull is needed for the section, which has no code: a null entry would be skipped by
  // Group_Concat and a change to that row would go unseen.
  const auto state = [&] {
    return Scalar("Select (Select Group_Concat(Code || '/' || Name, ',') From ContractHTA) || '|' || "
                  "(Select Group_Concat(IfNull(Code, '') || '/' || Name, ',') From ContractHT) || '|' || "
                  "(Select NowNo From SetFormat Where Type = 1)")
        .toString();
  };
  const QString before = state();
  struct Case {
    const char* what;
    // The part of the trigger between its name and its body, which picks the write that is
    // refused.
    const char* trigger;
    bool edit;
  };
  const Case cases[] = {
      {"number of a new contract", "Before Update Of NowNo On SetFormat", false},
      {"ledger row of an edit", "Before Update Of Name On ContractHT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the message of the case before, which also contains "refused", could satisfy
    // the check on the last message.
    shown_.clear();
    Exec(QString("Create Trigger Refuse %1 Begin Select Raise(Abort, 'refused'); End").arg(c.trigger));
    TfmNewLedger dialog;
    if (c.edit) {
      dialog.FEditMode = 2;
      dialog.FEditSID = sid;
      dialog.FOwnerGUID = guid;
    }
    bool stayedOpen = false;
    EXPECT_EQ(Run(dialog, [](TfmNewLedger& d) { d.EdtName->setText("改名合同"); }, &stayedOpen), int(QDialog::Rejected));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_TRUE(Texts().last().contains("refused"));
    EXPECT_EQ(state(), before);
    // The next case creates a trigger of the same name, and this one would go on blocking its
    // write.
    Exec("Drop Trigger Refuse");
  }
}

}  // namespace
