// The contract card: type page, entry pages, checks, the written rows and the ledger types.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContractEdit.h"
#include "platform/widgets/Dialogs.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// A DataID holds the path in the tree: an entry's own code is its parent's with eight more digits.
// The section's 16 digits plus "00000001" give the contract's 24, and the parent code of an entry
// is the same string without the last eight.
const QString kSection = "0000000000000001";
const QString kContract = kSection + "00000001";

// Every test starts from the same small tree: section S, and below it contract C and visa V. A
// test sets the card's public fields, hands the card to Run with a lambda that works it, and then
// reads the tables through Scalar. Comparing the tables and the collected message texts afterwards
// is how both success and refusal are judged.
class ContractCard : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("S", "00000000", kSection, 4, "一标段");
    AddLedgerRow("C", kSection, kContract, 1, "主合同", "HT-2026-0001");
    AddLedgerRow("V", kSection, kSection + "00000002", 2, "签证一", "qz-7");
    // SonCount is set by hand to match the two rows below S. Later tests count from it: an
    // accepted child makes it 3, and a refused or cancelled one must leave it at 2.
    Exec("Update ContractHT Set SonCount = 2 Where GUIDA = 'S'");
  }
  int Sid(const QString& guid) { return Scalar("Select SID From ContractHT Where GUIDA = :g", {{"g", guid}}).toInt(); }
  int NowNo(int type) { return Scalar("Select NowNo From SetFormat Where Type = :t", {{"t", type}}).toInt(); }
  // Takes a snapshot of the row a card is opened on. It is read from the table at the moment of
  // the call, so a test that opens several cards asks for it again each time instead of reusing a
  // node with an old SonCount.
  TTreeClass Anchor(const QString& guid) {
    TTreeClass a;
    a.SID = Sid(guid);
    a.DataID = Scalar("Select DataID From ContractHT Where GUIDA = :g", {{"g", guid}}).toString();
    a.SonCount = Scalar("Select SonCount From ContractHT Where GUIDA = :g", {{"g", guid}}).toInt();
    return a;
  }
  // Shows the card; `drive` works it and returns the result to close with.
  int Run(TfmContractEdit& card, std::function<int(TfmContractEdit&)> drive) {
    // The answer has to be queued before ShowModal, because the lambda runs while the card is
    // open. The cast holds because the one dialog expected is the card passed in; a message box
    // reaching this answer would break it.
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) { return drive(static_cast<TfmContractEdit&>(d)); }));
    return widgets::Dialogs::ShowModal(card);
  }
  // Presses OK and reports whether the card accepted. When a check refuses, the card's result is
  // not Accepted, so Rejected comes back and the lambda can go on working the card that is still
  // open. Being static, it can also be passed to Run as the whole drive.
  static int Ok(TfmContractEdit& card) {
    card.btnOK->click();
    return card.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
  }
};

// Follows one new contract from the type page to the rows it writes. Going back and forth between
// the pages must not use up a number, and saving must touch the ledger row, its companion in
// ContractHTA, the parent and SetFormat together.
TEST_F(ContractCard, ANewChildContractIsWrittenWithItsParentsMarksAndTheNumber) {
  TfmContractEdit card;
  card.FAddAsChild = true;
  card.FAnchor = Anchor("S");
  QString proposed, again;
  ASSERT_EQ(Run(card, [&](TfmContractEdit& c) {
              EXPECT_FALSE(c.btnOK->isEnabled());
              EXPECT_TRUE(c.SelectType("合同台账"));
              c.NextStep();
              proposed = c.CodeBox()->text();
              c.NextStep();  // back to the types
              c.NextStep();  // and on again: the same number
              again = c.CodeBox()->text();
              c.NameBox()->setText("分包合同");
              c.boxes["1.Memo"]->setText("说明");
              return Ok(c);
            }),
            int(QDialog::Accepted));
  EXPECT_EQ(proposed, again);
  EXPECT_FALSE(proposed.isEmpty());
  const QString guid = card.FResultGUID;
  // One string compares six columns. S already has two children, so the new row is the third and
  // its DataID ends in 00000003. The remark was typed into the memo box, which shows that this box
  // also feeds the ledger row.
  EXPECT_EQ(Scalar("Select Parent || '|' || DataID || '|' || Level || '|' || TaiType || '|' || ProLabel || '|' || Remark "
                   "From ContractHT Where GUIDA = :g",
                   {{"g", guid}})
                .toString(),
            kSection + "|" + kSection + "00000003|2|1|合同台账|说明");
  // Before the save this read 0|2: the new child sets the parent's mark and raises its count by
  // one.
  EXPECT_EQ(Scalar("Select IsSon || '|' || SonCount From ContractHT Where GUIDA = 'S'").toString(), "1|3");
  EXPECT_EQ(Scalar("Select Name || '|' || LeiB From ContractHTA Where GUIDA = :g", {{"g", guid}}).toString(), "分包合同|新建合同");
  // The proposal passed over the code the fixture's contract holds; the number used is consumed.
  EXPECT_EQ(NowNo(1), proposed.right(4).toInt());
  // Guards the comparison above: a code whose last four characters are no number would convert to
  // 0 and equal a counter that never moved.
  EXPECT_GT(NowNo(1), 0);
}

// Each case opens a new card below S, fills in a code and a name and expects exactly one message.
// Codes are compared across contracts and visas alike, so a visa cannot take HT-2026-0001 either.
// The wording depends on the kind being added, not on the kind that already holds the code.
TEST_F(ContractCard, ChecksRefuseCodesOfAnyKindAndNamesOfSiblings) {
  struct Case {
    const char* type;
    const char* code;
    const char* name;
    QString message;
  };
  const Case cases[] = {
      {"合同台账", "QZ-7", "新合同", "当前台账编码已存在，请重新填写！"},  // a visa's code in another case
      {"合同台账", "HT-X", "主合同", "当前层级的台账名称已存在，请重新命名！"},
      {"合同台账", "", "新合同", "台账编号不能为空!"},
      {"签证", "HT-2026-0001", "签证二", "当前编码已存在，请重新填写！"},
      {"签证", "QZ-8", "签证一", "当前层级的签证名称已存在，请重新命名！"},
      {"段落", "", "一标段", "当前阶段名已存在，请重新命名！"},
      {"段落", "", "主合同", "当前阶段名已存在，请重新命名！"},  // sections: any row of the tree
  };
  for (const Case& c : cases) {
    shown_.clear();
    TfmContractEdit card;
    card.FAddAsChild = true;
    card.FAnchor = Anchor("S");
    EXPECT_EQ(Run(card, [&](TfmContractEdit& e) {
                e.SelectType(c.type);
                e.NextStep();
                // The code box may be absent, so it is tested before use. The section cases carry
                // an empty code and depend on the name alone.
                if (e.CodeBox()) e.CodeBox()->setText(c.code);
                e.NameBox()->setText(c.name);
                return Ok(e);
              }),
              int(QDialog::Rejected))
        << c.type << c.name;
    EXPECT_EQ(Texts(), QStringList{c.message}) << c.type << c.name;
  }
  // Every case had its entry page open, yet the counter is still at its start: a number is only
  // taken by a save that succeeds.
  EXPECT_EQ(NowNo(1), 0);
  EXPECT_EQ(Scalar("Select SonCount From ContractHT Where GUIDA = 'S'").toInt(), 2);
}

// The first half edits C and leaves its code alone, which must not be reported as a duplicate of
// itself. The second half makes the database refuse a new contract's companion row and checks that
// nothing of the save is left behind.
TEST_F(ContractCard, EditingKeepsItsOwnCodeAndAFailedSaveLeavesEverything) {
  TfmContractEdit edit;
  // Mode 2 opens the row named by FEditSID straight on its entry page. The kind is already fixed
  // by FTaiType, so there is no type page to step to and the Next button is hidden.
  edit.FEditMode = 2;
  edit.FEditSID = Sid("C");
  edit.FTaiType = 1;
  ASSERT_EQ(Run(edit, [](TfmContractEdit& c) {
              EXPECT_TRUE(c.btnNext->isHidden());
              EXPECT_EQ(c.CodeBox()->text(), "HT-2026-0001");
              c.boxes["1.JLDW"]->setText("监理公司");
              return Ok(c);
            }),
            int(QDialog::Accepted));
  EXPECT_EQ(Scalar("Select JLDW From ContractHTA Where GUIDA = 'C'").toString(), "监理公司");

  // The trigger aborts the insert into the companion table with its own text. Finding that text in
  // the last message proves that the database's error reaches the user.
  Exec("Create Trigger NoCard Before Insert On ContractHTA Begin Select Raise(Abort, 'card locked'); End");
  TfmContractEdit card;
  card.FAddAsChild = true;
  card.FAnchor = Anchor("S");
  bool stayedOpen = false;
  EXPECT_EQ(Run(card, [&](TfmContractEdit& c) {
              c.SelectType("合同台账");
              c.NextStep();
              c.NameBox()->setText("新合同");
              const int result = Ok(c);
              // Visibility must be read inside the lambda. When it returns, the modal run ends and
              // the card is closed whatever the save did.
              stayedOpen = c.isVisible();
              return result;
            }),
            int(QDialog::Rejected));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(Texts().last().contains("card locked"));
  EXPECT_EQ(NowNo(1), 0);
  EXPECT_EQ(Scalar("Select IsSon || '|' || SonCount From ContractHT Where GUIDA = 'S'").toString(), "0|2");
  EXPECT_EQ(Scalar("Select Count(*) From ContractHT Where Name = '新合同'").toInt(), 0);
}

// A failure at any write of a new child entry, also the last ones (the parent's mark, the number),
// leaves the parent, the number and the rows as they were; so does a cancel after numbers were proposed.
TEST_F(ContractCard, CancelOrAFailureAtAnyWriteLeavesNumberParentAndRows) {
  struct Case {
    const char* what;
    const char* trigger;  // empty: the card is cancelled
  };
  // The cases go through the tables one save writes to. Each trigger text completes a "Create
  // Trigger Refuse" statement, so each case breaks the save at a different write and all earlier
  // writes have to be undone.
  const Case cases[] = {
      {"ledger row", "Before Insert On ContractHT"},
      {"companion row", "Before Insert On ContractHTA"},
      {"parent's count", "Before Update Of SonCount On ContractHT"},
      {"parent's mark", "Before Update Of IsSon On ContractHT"},
      {"number", "Before Update Of NowNo On SetFormat"},
      {"cancel", ""},
  };
  // Folds everything a save could change into one string, so a single comparison covers it; the
  // part for S reads 0/2. IfNull keeps a type without a number in the list, since joining text to
  // null gives null and Group_Concat leaves nulls out.
  const auto state = [&] {
    return Scalar("Select (Select Count(*) From ContractHT) || '|' || (Select Count(*) From ContractHTA) || '|' || "
                  "(Select IsSon || '/' || SonCount From ContractHT Where GUIDA = 'S') || '|' || "
                  "(Select Group_Concat(Type || '=' || IfNull(NowNo, ''), ',') From SetFormat)")
        .toString();
  };
  // Taken once, before the first case. Anything one case leaves behind therefore fails that case
  // and also the following ones.
  const QString before = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown_.clear();
    const bool cancel = QString(c.trigger).isEmpty();
    if (!cancel) Exec(QString("Create Trigger Refuse %1 Begin Select Raise(Abort, 'refused'); End").arg(c.trigger));
    TfmContractEdit card;
    card.FAddAsChild = true;
    card.FAnchor = Anchor("S");
    bool stayedOpen = false;
    EXPECT_EQ(Run(card, [&](TfmContractEdit& e) {
                EXPECT_TRUE(e.SelectType("合同台账"));
                e.NextStep();
                EXPECT_FALSE(e.CodeBox()->text().isEmpty());  // a number was proposed
                e.NameBox()->setText("新合同");
                if (cancel) {
                  e.btnCancel->click();
                  return int(QDialog::Rejected);
                }
                const int result = Ok(e);
                stayedOpen = e.isVisible();
                return result;
              }),
              int(QDialog::Rejected));
    EXPECT_EQ(state(), before);
    if (cancel) {
      EXPECT_TRUE(Texts().isEmpty());
    } else {
      EXPECT_TRUE(stayedOpen);
      ASSERT_FALSE(Texts().isEmpty());
      EXPECT_TRUE(Texts().last().contains("refused"));
      // The next case creates a trigger of the same name, and this one would also go on refusing
      // writes that the next case expects to pass.
      Exec("Drop Trigger Refuse");
    }
  }
}

// Each kind of entry with every column the card writes filled, lists holding texts that are not
// among their items: OK without a change writes back what was there.
TEST_F(ContractCard, AnUnchangedEditWritesBackEveryStoredValue) {
  // The dates go through DateText, so the columns start in the project's stored form and a rewrite
  // by the card can be compared as plain text.
  const QString d1 = DateText("2024-03-05"), d2 = DateText("2024-04-01"), d3 = DateText("2025-01-31");
  // This remark equals the Memo set in ContractHTA below. The memo box is written to the ledger
  // row's Remark as well, so two different texts could not both survive an unchanged save. The
  // visa and the letter get matching remarks in their two tables too.
  Exec(QString("Update ContractHT Set Remark = '备注一' Where GUIDA = 'C'"));
  Exec(QString("Update ContractHTA Set JJFS = '议价合同', ZYLB = '水利工程', ZJLB = '', ZhaiYao = '摘要', LeiB = '原始合同', "
               "CBDW = '承包方', FBDW = '发包方', LinkMan = '电话', MakeMan = '张三', MakeDate = '%1', OldBillSN = 'Y-1', "
               "Memo = '备注一', KGDate = '%2', JGDate = '%3', GongQi = '300', JZMJ = '1500.5', ZDY1 = '自定义', "
               "JLDW = '监理', JLRY = '李四', GKDW = '过控', GKRY = '王五' Where GUIDA = 'C'")
           .arg(d1, d2, d3));
  const QString visaType = Scalar("Select GUIDA From ContractFYTaiCustom Where Name = '变更'").toString();
  // The visa's code is set to the same QZ-7 here and in ContractQZA, replacing the fixture's
  // lower-case one, so that both rows agree before the card is opened.
  Exec(QString("Update ContractHT Set Code = 'QZ-7', Remark = '签证备注', FYTaiNexus = 1, FYTaiTypeGUID = '%1' "
               "Where GUIDA = 'V'").arg(visaType));
  Exec(QString("Update ContractQZA Set Code = 'QZ-7', GCName = '某工程', GLHT = '主合同', GLHTID = 'C', ZY = '摘要', "
               "TH = '图-3', SGBW = '二层', Remarks = '签证备注', BZDate = '%1', ZYLB = '水利工程', JYNR = '内容' "
               "Where GUIDA = 'V'").arg(d1));
  AddLedgerRow("L", kSection, kSection + "00000003", 3, "来函一", "WJ-1");
  Exec("Update ContractHT Set Remark = '函件备注', FYTaiTypeGUID = (Select GUIDA From ContractFYTaiCustom "
       "Where Name = '往来函件') Where GUIDA = 'L'");
  // The letter's companion row is inserted in full here, while those of C and V exist already and
  // are only updated.
  Exec(QString("Insert Into ContractHJA (GUIDA, Code, Name, ZJLB, BZDate, BZR, GLHT, GLHTID, ZLLB, SDDate, YSDJBH, "
               "FWUnit, ZYNR, Remarks, IsDel) Values ('L', 'WJ-1', '来函一', '综合单价', '%1', '赵六', '主合同', 'C', "
               "'通知', '%2', 'YS-9', '监理部', '简要', '函件备注', 0)").arg(d1, d2));
  Exec("Update ContractHT Set Code = '', Remark = '' Where GUIDA = 'S'");

  struct Case {
    const char* guid;
    int kind;
    const char* companion;  // empty: none
  };
  for (const Case& c : {Case{"C", 1, "ContractHTA"}, Case{"V", 2, "ContractQZA"}, Case{"L", 3, "ContractHJA"},
                        Case{"S", 4, ""}}) {
    SCOPED_TRACE(c.guid);
    const QString companion = QString::fromLatin1(c.companion);
    // Both rows are copied as text before the card opens. Comparing whole rows also catches a
    // column the card was not meant to touch.
    const QStringList ledgerBefore = RowText("ContractHT", c.guid);
    const QStringList companionBefore = companion.isEmpty() ? QStringList() : RowText(companion, c.guid);
    TfmContractEdit card;
    card.FEditMode = 2;
    card.FEditSID = Sid(c.guid);
    card.FTaiType = c.kind;
    card.FTypeGUID = Scalar("Select FYTaiTypeGUID From ContractHT Where GUIDA = :g", {{"g", c.guid}}).toString();
    ASSERT_EQ(Run(card, Ok), int(QDialog::Accepted)) << Texts().join('|').toStdString();
    EXPECT_EQ(RowText("ContractHT", c.guid), ledgerBefore);
    if (!companion.isEmpty()) EXPECT_EQ(RowText(companion, c.guid), companionBefore);
  }
  // The messages are not cleared between the four kinds, so this one check covers all of them.
  EXPECT_TRUE(Texts().isEmpty());
}

// A typed text that is no date is refused and the box holds its date again; a date or nothing stands.
TEST_F(ContractCard, ATypedTextThatIsNoDateIsRefusedAndTheOldDateStays) {
  const QString stored = DateText("2024-03-05");
  Exec(QString("Update ContractHTA Set MakeDate = '%1', KGDate = '%1' Where GUIDA = 'C'").arg(stored));
  TfmContractEdit card;
  card.FEditMode = 2;
  card.FEditSID = Sid("C");
  card.FTaiType = 1;
  struct Case {
    const char* box;
    const char* typed;
    bool refused;
  };
  // The first two texts look like dates but have a month 13 and a 30 February. An emptied box is
  // allowed and clears the date, and 2025-02-01 fills a date that was not set.
  const Case cases[] = {{"1.MakeDate", "2024-13-45", true}, {"1.MakeDate", "2024-02-30", true},
                        {"1.KGDate", "", false},           {"1.JGDate", "2025-02-01", false}};
  ASSERT_EQ(Run(card, [&](TfmContractEdit& e) {
              for (const Case& c : cases) {
                shown_.clear();
                QLineEdit* box = e.boxes.value(c.box);
                const QString before = box->text();
                // The text is replaced with key events, because setText does not emit textEdited
                // as typing does. For the empty case the Delete key alone does the work and no
                // characters follow.
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, QString::fromUtf8(c.typed));
                emit box->editingFinished();  // as when the box loses the focus
                EXPECT_EQ(Texts(), c.refused ? QStringList{"日期格式不正确"} : QStringList()) << c.typed;
                EXPECT_EQ(box->text(), c.refused ? before : QString::fromUtf8(c.typed)) << c.typed;
              }
              // A refused text still in the box when OK is pressed keeps the card open.
              shown_.clear();
              // No editingFinished follows this key, so the spoilt date is still unchecked when OK
              // is pressed, and the check has to happen there.
              QTest::keyClicks(e.boxes.value("1.MakeDate"), "x");
              EXPECT_EQ(Ok(e), int(QDialog::Rejected));
              EXPECT_EQ(Texts(), QStringList{"日期格式不正确"});
              // The same button now succeeds because the refusal put the old date back into the
              // box.
              return Ok(e);
            }),
            int(QDialog::Accepted));
  // MakeDate survived every refused text. The two bars side by side show that KGDate was written
  // as an empty string: a null would have made the whole joined value null.
  EXPECT_EQ(Scalar("Select MakeDate || '|' || KGDate || '|' || JGDate From ContractHTA Where GUIDA = 'C'").toString(),
            stored + "||" + DateText("2025-02-01"));
}

// A new fee-category ledger below a contract names that contract; at the top or below a section
// it names none.
TEST_F(ContractCard, ANewVisaBelowAContractIsLinkedToItAndOneElsewhereToNone) {
  struct Case {
    const char* anchor;  // empty: a new top-level entry
    const char* name;
    const char* linked;
  };
  for (const Case& c : {Case{"C", "签证甲", "主合同|C"}, Case{"S", "签证乙", "|"}, Case{"", "签证丙", "|"}}) {
    SCOPED_TRACE(c.name);
    TfmContractEdit card;
    // Without an anchor the card adds a top-level entry, and FAnchor keeps its default value.
    card.FAddAsChild = *c.anchor != 0;
    if (card.FAddAsChild) card.FAnchor = Anchor(c.anchor);
    ASSERT_EQ(Run(card, [&c](TfmContractEdit& e) {
                EXPECT_TRUE(e.SelectType("签证"));
                e.NextStep();
                e.NameBox()->setText(QString::fromUtf8(c.name));
                return Ok(e);
              }),
              int(QDialog::Accepted));
    // A link consists of the contract's name and its GUIDA, as in 主合同|C. IfNull lets an empty and
    // a null column both read as no link, which gives a lone bar.
    EXPECT_EQ(Scalar("Select IfNull(GLHT, '') || '|' || IfNull(GLHTID, '') From ContractQZA Where GUIDA = :g",
                     {{"g", card.FResultGUID}})
                  .toString(),
              QString::fromUtf8(c.linked));
  }
}

// The type dialog takes an empty name; a name that differs from a type's only in letter case is
// refused and the dialog stays.
TEST_F(ContractCard, TheTypeDialogTakesAnEmptyNameButNotAnotherTypesNameInAnotherCase) {
  AddLedgerType("Memo", 3);
  struct Case {
    const char* name;
    bool accepted;
  };
  // MEMO clashes with the stored Memo, while Memo2 passes: the whole name is compared, not its
  // beginning.
  for (const Case& c : {Case{"", true}, Case{"MEMO", false}, Case{"Memo2", true}}) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    TfmContractAddCT dialog;
    dialog.cxTextEdit1->setText(QString::fromUtf8(c.name));
    // The dialog is never shown. Its check runs in done, which on a clash does not set the
    // accepted result, so the result still differs from Accepted.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(Texts(), c.accepted ? QStringList() : QStringList{"当前台账名称已存在，请重新填写！"});
  }
}

// Types can be deleted or renamed from the card's type page. Built-in types refuse both, a custom
// type refuses deletion while a ledger row names it, and an unused one goes at once.
TEST_F(ContractCard, SystemTypesAndUsedTypesStay) {
  const QString used = AddLedgerType("现场确认", 2);
  AddLedgerType("备忘", 3);
  // This reference from the visa is what makes the type count as used.
  Exec(QString("Update ContractHT Set FYTaiTypeGUID = '%1' Where GUIDA = 'V'").arg(used));
  TfmContractEdit card;
  Run(card, [&](TfmContractEdit& c) {
    struct Case {
      const char* name;
      QString refusal;
    };
    for (const Case& k : {Case{"签证", "不能删除系统定义的类型名称！"}, Case{"往来函件", "不能删除系统定义的类型名称！"},
                          Case{"现场确认", "【现场确认】自定义台账已被引用，无法删除！"}}) {
      shown_.clear();
      EXPECT_TRUE(c.SelectType(k.name));
      c.DeleteSelectedType();
      EXPECT_EQ(Texts(), QStringList{k.refusal}) << k.name;
    }
    shown_.clear();
    c.SelectType("签证");
    c.RenameSelectedType();
    EXPECT_EQ(Texts(), QStringList{"不能修改系统定义的类型名称！"});
    c.SelectType("备忘");
    c.DeleteSelectedType();
    EXPECT_FALSE(c.TypeNames().contains("备忘"));
    EXPECT_TRUE(c.FTypesChanged);
    return int(QDialog::Rejected);
  });
  // The card was closed as rejected, yet the deletion stands: changes to the types do not wait for
  // OK. The row is kept and marked with -1.
  EXPECT_EQ(Scalar("Select IsDel From ContractFYTaiCustom Where Name = '备忘'").toInt(), -1);
  EXPECT_FALSE(LedgerTypeNameTaken("备忘", ""));
  // A deleted type's name is free again, as the check above shows. Here the trailing space does
  // not hide the clash with the existing name.
  EXPECT_TRUE(LedgerTypeNameTaken("现场确认 ", ""));
}

}  // namespace
