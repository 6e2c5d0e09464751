// The record dialogs of the visa and correspondence ledgers: code and name unique within the
// ledger in any letter case, the numbering advanced only by a committed new record, and the
// linked-contract chooser they open.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContractHJEdit.h"
#include "app/contract/uContractQZEdit.h"
#include "app/contract/uContractQZ_SelTai.h"
#include "platform/widgets/Dialogs.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <functional>

namespace {

using namespace ledgertest;

// Opens the record dialogs for visas and letters on the same prepared rows and checks what they
// refuse, store and hand back. Both tables get a live record R1 in ledger L1, a live one in L2 and
// a deleted one in L1, so uniqueness can be tested inside, across and after deletion. A contract
// row gives the dialogs something to link to. The dialogs are shown without a modal loop and
// confirmed by a direct call, so a refused one stays open and can be examined. The refusals are
// read from the recorded messages.
class RecordDialogs : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    // R3 has IsDel -1, which marks it as deleted. R1 names its contract by text alone; tests that
    // need the link set GLHTID themselves.
    for (const char* table : {"ContractQZA", "ContractHJA"})
      Exec(QStringLiteral("Insert Into %1 (GUIDA, GUIDB, Code, Name, GLHT, IsDel) Values ('R1', 'L1', 'Ab-1', '已有', '合同一', 0), "
                          "('R2', 'L2', 'Other-1', '别处', '', 0), ('R3', 'L1', 'Gone-1', '删掉的', '', -1)")
               .arg(QLatin1String(table)));
    AddLedgerRow("HT", "00000000", "0000000000000001", 1, "合同一", "HT-1");
  }
  // Visas are counted under type 4 and letters under type 8. A null counter reads as 0.
  int NowNo(int kind) { return Scalar("Select IfNull(NowNo, 0) From SetFormat Where Type = :t", {{"t", kind}}).toInt(); }
  // A new (sid 0) or edited record of ledger L1 with that code and name, confirmed.
  template <class Dialog>
  bool Confirm(int sid, const QString& code, const QString& name) {
    Dialog dialog;
    dialog.FEditMode = sid > 0 ? 2 : 1;
    dialog.FEditSID = sid;
    dialog.FLedgerGUID = "L1";
    // Opening fills the boxes, for a new record with a proposed code, so the test's own texts have
    // to be set after it.
    dialog.show();
    dialog.edtCode->setText(code);
    dialog.edtName->setText(name);
    dialog.Confirm();
    // Accepted means the record was stored. A refused dialog is simply destroyed on return.
    return dialog.result() == QDialog::Accepted;
  }
};

TEST_F(RecordDialogs, CodesAndNamesAreUniqueInTheLedgerInAnyLetterCase) {
  struct Case {
    const char* what;
    int sid;  // 0 new, else the record R1's SID
    const char* code;
    const char* name;
    const char* refusal;  // the name's own refusal differs per dialog; "name" stands for it
  };
  // Accepted cases leave their record behind and the later ones run against it, which is why the
  // new names differ. The refused cases come first and store nothing.
  const Case cases[] = {
      {"the same code in another case", 0, "AB-1", "新的", "当前编码已存在，请重新填写！"},
      {"the same name", 0, "New-1", "已有", "name"},
      {"a code only another ledger has", 0, "OTHER-1", "新的一", ""},
      {"a code only a deleted record has", 0, "GONE-1", "新的二", ""},
      {"its own code and name, unchanged", 1, "Ab-1", "已有", ""},
  };
  struct Kind {
    const char* table;
    // Confirm is a template, so each dialog type is wrapped in a lambda to let one loop run both.
    std::function<bool(int, const QString&, const QString&)> confirm;
    const char* nameTaken;
  };
  const Kind kinds[] = {
      {"ContractQZA", [this](int sid, const QString& c, const QString& n) { return Confirm<TfmContractQZEdit>(sid, c, n); },
       "当前签证名称已存在，请重新命名！"},
      {"ContractHJA", [this](int sid, const QString& c, const QString& n) { return Confirm<TfmContractHJEdit>(sid, c, n); },
       "当前文档已存在，请重新命名！"},
  };
  for (const Kind& kind : kinds) {
    // The table numbers its records itself, so the SID of R1 is looked up and not assumed.
    const int sid = Scalar(QStringLiteral("Select SID From %1 Where GUIDA = 'R1'").arg(QLatin1String(kind.table))).toInt();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind.table) + ": " + c.what);
      shown_.clear();
      const QString refusal = QByteArray(c.refusal) == "name" ? QString::fromUtf8(kind.nameTaken) : QString::fromUtf8(c.refusal);
      // The 1 in a case is just a flag and is exchanged here for the real SID. The dialog must
      // accept exactly when no refusal is expected.
      EXPECT_EQ(kind.confirm(c.sid ? sid : 0, QString::fromUtf8(c.code), QString::fromUtf8(c.name)), refusal.isEmpty());
      // The whole list is compared, so a second message, or one shown with an accepted record,
      // fails as well.
      EXPECT_EQ(Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    }
  }
}

TEST_F(RecordDialogs, OnlyACommittedNewRecordAdvancesTheNumbering) {
  // Both counters start from the same value above zero, so a reset would show as clearly as an
  // advance.
  Exec("Update SetFormat Set NowNo = 7 Where Type In (4, 8)");
  for (int kind : {4, 8}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<TfmRecordDialog> dialog;
    if (kind == 4)
      dialog = std::make_unique<TfmContractQZEdit>();
    else
      dialog = std::make_unique<TfmContractHJEdit>();
    dialog->FLedgerGUID = "L1";
    dialog->show();
    // A code is proposed as soon as the dialog opens, but cancelling must not use up the number
    // behind it.
    EXPECT_FALSE(dialog->edtCode->text().isEmpty());
    dialog->done(QDialog::Rejected);
    EXPECT_EQ(NowNo(kind), 7);
    // A write that fails keeps the dialog open and the number.
    const char* table = kind == 4 ? "ContractQZA" : "ContractHJA";
    Exec(QStringLiteral("Create Trigger NoRecord Before Insert On %1 Begin Select Raise(Abort, 'disk full'); End")
             .arg(QLatin1String(table)));
    dialog->show();
    dialog->edtName->setText("新记录");
    // A visa is refused without a contract, and then the write that is meant to fail would not be
    // reached.
    dialog->edtContract->setText("合同一");
    dialog->Confirm();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(NowNo(kind), 7);
    Exec("Drop Trigger NoRecord");
    // The same dialog is confirmed again once the obstacle is gone: the failed try must not have
    // spoilt its state, and the counter moves a single step, from 7 to 8.
    dialog->Confirm();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(NowNo(kind), 8);
    EXPECT_EQ(Scalar(QStringLiteral("Select GUIDB From %1 Where Name = '新记录'").arg(QLatin1String(table))).toString(), "L1");
    // The caller gets the key of the stored record, by which it can find the new row.
    EXPECT_EQ(dialog->FResultGUID, Scalar(QStringLiteral("Select GUIDA From %1 Where Name = '新记录'").arg(QLatin1String(table))).toString());
  }
}

// A record opened for editing and confirmed untouched keeps what it held, also a specialty that is
// none of the list's and dates it never had.
TEST_F(RecordDialogs, ARecordConfirmedUntouchedKeepsWhatItHeld) {
  // The link is set to the existing contract whose name R1 already carries, so key and name agree
  // before the dialog opens. The dates are empty, and an opened dialog must not fill them with a
  // default.
  Exec("Update ContractQZA Set GLHTID = 'HT', ZYLB = '', BZDate = '' Where GUIDA = 'R1'");
  Exec("Update ContractHJA Set GLHTID = 'HT', BZDate = '', SDDate = '' Where GUIDA = 'R1'");
  // R1 of the table opened in the dialog and confirmed: its columns before and after.
  auto confirmUntouched = [this](TfmRecordDialog& dialog, const char* table, const QStringList& columns) {
    auto stored = [&] {
      QStringList values;
      for (const QString& c : columns)
        values << Scalar(QStringLiteral("Select IfNull(%1, '') From %2 Where GUIDA = 'R1'").arg(c, QLatin1String(table))).toString();
      return values;
    };
    const QStringList before = stored();
    dialog.FEditMode = 2;
    dialog.FEditSID = Scalar(QStringLiteral("Select SID From %1 Where GUIDA = 'R1'").arg(QLatin1String(table))).toInt();
    dialog.FLedgerGUID = "L1";
    dialog.show();
    dialog.Confirm();
    // An assertion ends just this lambda, not the test, so the comparison is skipped while the
    // remaining specialties still run.
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(), before);
  };
  for (const char* specialty : {"", "其他专业", "安装工程"}) {
    SCOPED_TRACE(specialty);
    // Each specialty is stored first and read by a new dialog, so no box keeps the choice of the
    // round before.
    Exec(QStringLiteral("Update ContractQZA Set ZYLB = '%1' Where GUIDA = 'R1'").arg(QString::fromUtf8(specialty)));
    TfmContractQZEdit visa;
    confirmUntouched(visa, "ContractQZA", {"Code", "Name", "GLHT", "GLHTID", "ZYLB", "BZDate"});
  }
  TfmContractHJEdit letter;
  // The letter has a second date, SDDate, and no specialty among its columns.
  confirmUntouched(letter, "ContractHJA", {"Code", "Name", "GLHT", "GLHTID", "BZDate", "SDDate"});
}

TEST_F(RecordDialogs, ANewVisaProposesTheFirstContractAndRefusesNone) {
  TfmContractQZEdit visa;
  visa.FLedgerGUID = "L1";
  visa.show();
  EXPECT_EQ(visa.edtContract->text(), "合同一");
  EXPECT_EQ(visa.FLinkedContractGUID, "HT");
  // Deleting the contract cards takes away every contract that a new visa could propose.
  Exec("Update ContractHTA Set IsDel = -1");
  TfmContractQZEdit none;
  none.show();
  // The name is filled in so that the missing contract is the one thing left to refuse.
  none.edtName->setText("无合同");
  none.Confirm();
  EXPECT_EQ(Texts(), QStringList{"合同名称不能为空!"});
  EXPECT_TRUE(none.isVisible());
  // A letter needs none.
  TfmContractHJEdit letter;
  letter.show();
  letter.edtName->setText("无合同的函");
  letter.Confirm();
  EXPECT_FALSE(letter.isVisible());
}

TEST_F(RecordDialogs, TheContractChooserOpensOnTheLinkedContractAndHandsBackItsNameAndKey) {
  AddLedgerRow("HT2", "00000000", "0000000000000002", 1, "合同二", "HT-2");
  struct Case {
    const char* current;
    const char* chosen;
  };
  // A known key opens the chooser on its own row. An empty key and one that no longer exists both
  // fall back to the first contract, so the chooser does not open without a choice.
  for (const Case& c : {Case{"HT2", "HT2"}, Case{"", "HT"}, Case{"gone", "HT"}}) {
    TfmContractQZ_SelTai chooser;
    chooser.FCurContractGUID = c.current;
    chooser.show();
    EXPECT_EQ(chooser.ChosenGuid(), c.chosen) << c.current;
    EXPECT_EQ(chooser.size(), QSize(544, 242));
    // A window without a set shape has an empty mask, so this shows that the chooser was given an
    // outline of its own.
    EXPECT_FALSE(chooser.mask().isEmpty());
  }
  // The visa dialog takes what was chosen.
  TfmContractQZEdit visa;
  visa.show();
  widgets::DialogHook dialogs;
  // The answer has to be waiting before PickContract opens the chooser. The visa starts on the
  // first contract, so moving to HT2 makes the change visible.
  dialogs.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& chooser = static_cast<TfmContractQZ_SelTai&>(dialog);
    // What is handed back is the row the list stands on at OK, so moving the cursor is the whole
    // choice.
    EXPECT_TRUE(chooser.qryHT->Locate("GUIDA", "HT2"));
    return int(QDialog::Accepted);
  }));
  visa.PickContract();
  EXPECT_EQ(visa.edtContract->text(), "合同二");
  EXPECT_EQ(visa.FLinkedContractGUID, "HT2");
  // With no contracts at all OK hands back nothing.
  Exec("Update ContractHTA Set IsDel = -1");
  TfmContractQZ_SelTai empty;
  empty.show();
  EXPECT_EQ(empty.ChosenName(), "");
  EXPECT_EQ(empty.ChosenGuid(), "");
}

}  // namespace
