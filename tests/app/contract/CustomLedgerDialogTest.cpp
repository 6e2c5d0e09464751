// The custom-ledger dialog: the names it refuses and the characters it swallows.
#include "ContractTestUtil.h"
#include "app/contract/uContractCustom.h"
#include "app/contract/uContractEdit.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks which names a custom ledger may take, first through the check function alone and then
// through the dialog that uses it. The fixture fills an in-memory table with two ledger names,
// which both paths compare against. The dialog test queues a script that runs while the dialog is
// open, and reads the warnings back in order from the base fixture's message hook. The last test
// only shows two dialogs and compares their sizes, without using the table.
class CustomLedgerDialog : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    ledgers_.AddFieldDef("Name", db::FieldType::Text, 100);
    ledgers_.CreateDataSet();
    for (const char* name : {"设计变更", "Memo"}) {
      ledgers_.Append();
      ledgers_.FieldByName("Name").SetAsString(name);
      ledgers_.Post();
    }
  }
  db::MemTable ledgers_;
};

TEST_F(CustomLedgerDialog, NamesAreCheckedBeforeTheDialogCloses) {
  struct Case {
    const char* name;
    const char* current;
    QString problem;
  };
  // An empty second value means a new ledger, so "memo" collides with the stored "Memo" regardless
  // of case, while "MEMO" passes when "Memo" is the ledger being renamed. The trailing space of
  // "设计变更 " is gone before the comparison, as the name in its message shows.
  const Case cases[] = {
      {"  ", "", "台账类别名称不能为空！"},
      {"签证台账", "", "不能创建系统定义台账相同类别名称！"},
      {"自定义台账", "", "不能创建系统定义台账相同类别名称！"},
      {"memo", "", "[memo]台账类别名称已存在！"},
      {"MEMO", "Memo", ""},  // its own name in another case
      {"设计变更 ", "Memo", "[设计变更]台账类别名称已存在！"},
      {"往来函件二", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckCustomLedgerName(c.name, c.current, &ledgers_), c.problem) << c.name;
}

TEST_F(CustomLedgerDialog, ForbiddenCharactersAreSwallowedAndOkStaysOpenOnARefusedName) {
  widgets::DialogHook hook;
  bool stayedOpen = false;
  QString typed;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& custom = static_cast<TfmContractCustom&>(dialog);
    EXPECT_FALSE(custom.RadioBtnQZ->isEnabled());  // rename: the kind stays
    EXPECT_TRUE(custom.RadioBtnWLHJ->isChecked());
    custom.EdtName->clear();
    // Typed key by key, because the two forbidden characters, ":" and U+00BA, are dropped as they
    // arrive: five keys leave "abc" and two warnings.
    QTest::keyClicks(custom.EdtName, QString("a:b") + QChar(0x00BA) + "c");
    typed = custom.EdtName->text();
    custom.EdtName->setText("合同台账");
    custom.btnOK->click();
    stayedOpen = custom.isVisible() && custom.result() != QDialog::Accepted;
    custom.EdtName->setText("函件");
    custom.btnOK->click();
    return custom.result();
  }));
  QString name;
  bool visaKind = true;
  EXPECT_TRUE(RunCustomLedgerDialog(2, "Memo", 2, &ledgers_, name, visaKind));
  EXPECT_EQ(typed, "abc");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(name, "函件");
  EXPECT_FALSE(visaKind);
  EXPECT_EQ(Texts(), (QStringList{kLedgerNameCharsWarning, kLedgerNameCharsWarning, "不能创建系统定义台账相同类别名称！"}));
}

// The two small type dialogs open as large as their controls need, not at the base window's size.
TEST_F(CustomLedgerDialog, TheTypeDialogsAreSizedToTheirContent) {
  TfmContractCustom custom;
  TfmContractAddCT addType;
  // The list type is spelled out because the two pointers have different classes and would not
  // deduce to one.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&custom, &addType}) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->size(), dialog->sizeHint());
    EXPECT_LT(dialog->width(), 500);
    EXPECT_LT(dialog->height(), 200);
    dialog->hide();
  }
}

}  // namespace
