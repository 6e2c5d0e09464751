// The contract list window on a template project: placeholders, notifications, deletion, fee rows.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "tests/app/shell/ClosingProbe.h"
#include "tests/app/shell/ProgressSpy.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uContractListBillCommands.h"
#include "app/contract/uContractTai.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uContractModules.h"
#include "platform/db/Field.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// Opening is a separate step because the window loads its lists when it is made: a test first
// writes its rows and then calls Open. Rows added later appear only after a notice or another
// reload.
class ContractListWindow : public contracttest::ContractProject {
 protected:
  void Open() {
    form_ = std::make_unique<TfmContractTai>();
    form_->resize(1200, 640);
    form_->show();
  }
  void TearDown() override {
    // The window goes before the project is torn down, as its queries work on that project's data.
    form_.reset();
    ContractProject::TearDown();
  }
  std::unique_ptr<TfmContractTai> form_;
};

// The blank rows only fill the grid. They are numbered from 1 like real ones, but the edit and fee
// buttons stay off, and SaveLists succeeds without writing any of them.
TEST_F(ContractListWindow, AnEmptyListShowsTenBlankRowsThatAreNeverWritten) {
  Open();
  ASSERT_EQ(form_->qryList->RecordCount(), 10);
  EXPECT_EQ(form_->qryList->FieldByName("AutoID").AsInteger(), 1);
  EXPECT_FALSE(form_->btnEditTai->isEnabled());
  EXPECT_FALSE(form_->btnFYAdd->isEnabled());
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Scalar("Select Count(*) From ContractHTA").toInt(), 0);
  EXPECT_EQ(Scalar("Select Count(*) From ContractHTB").toInt(), 0);
  form_->DeleteInfo();  // a blank row: nothing asked
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(ContractListWindow, AmountMessagesRoundAndAnUnreadableAmountIsZero) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  // Both amounts start at 5, so a stored 0 shows that the unreadable text was really written as
  // zero and not merely ignored.
  Exec("Update ContractHTA Set YingFuMoney = 5, ShiFuMoney = 5");
  Open();
  struct Case {
    quint32 message;
    const char* text;
    const char* column;
    double stored;
  };
  // The message decides the column. 12.345 is rounded to two decimals and stored as 12.35, and abc
  // becomes 0.
  for (const Case& c : {Case{WM_CONTRACTAMOUNT1, "abc", "YingFuMoney", 0}, Case{WM_CONTRACTAMOUNT0, "12.345", "ShiFuMoney", 12.35},
                        Case{WM_CONTRACTAMOUNT2, "7", "JSMoney", 7}}) {
    TMsgInfoEvent event;
    event.MsgValue = "C";
    event.MsgValueA = c.text;
    // The event travels as an address inside the message parameter. It is a local variable, so
    // this works because WndProc handles it before returning.
    form_->WndProc(c.message, 0, reinterpret_cast<sys::LParam>(&event));
    EXPECT_EQ(Scalar(QString("Select %1 From ContractHTA Where GUIDA = 'C'").arg(c.column)).toDouble(), c.stored) << c.text;
  }
}

TEST_F(ContractListWindow, AnAppliedContractAsksTwiceAndDeletionReachesItsLedgerEntryAndFees) {
  AddLedgerRow("A", "00000000", "0000000000000001", 1, "已应用合同", "HT-1");
  AddLedgerRow("B", "00000000", "0000000000000002", 1, "普通合同", "HT-2");
  AddFeeRow("A", "甲", 10);
  Exec("Update ContractHTA Set IsApply = 1 Where GUIDA = 'A'");
  Open();
  ASSERT_EQ(form_->qryList->FieldByName("GUIDA").AsString(), "A");

  // The answers are used up in the order the questions appear: 1 is yes and 3 is cancel.
  // Cancelling the second question must leave the contract undeleted even though the first was
  // agreed to.
  answers_ = {1, 3};  // forced: yes; then cancel
  form_->DeleteInfo();
  EXPECT_EQ(Texts().size(), 2) << Texts().join("|").toStdString();
  EXPECT_EQ(Scalar("Select IsDel From ContractHTA Where GUIDA = 'A'").toInt(), 0);

  shown_.clear();
  answers_ = {1, 1};
  ProgressSpy progress;
  form_->DeleteInfo();
  EXPECT_EQ(progress.shown, QStringList{"正在删除数据，请稍后...……"});
  ASSERT_EQ(Texts().size(), 2) << Texts().join("|").toStdString();
  EXPECT_EQ(Texts()[1], "确实删除当前<已应用合同>合同台账？");
  // Deletion keeps the rows and sets IsDel to -1, in the ledger, in the contract table and in the
  // fee rows that name the contract in GUIDB.
  for (const char* table : {"ContractHT", "ContractHTA"})
    EXPECT_EQ(Scalar(QString("Select IsDel From %1 Where GUIDA = 'A'").arg(table)).toInt(), -1) << table;
  EXPECT_EQ(Scalar("Select IsDel From ContractHTB Where GUIDB = 'A'").toInt(), -1);
  EXPECT_EQ(form_->qryList->FieldByName("GUIDA").AsString(), "B");

  shown_.clear();
  // One answer is enough for B. It is not applied, so only the ordinary question is asked.
  answers_ = {1};
  form_->DeleteInfo();
  EXPECT_EQ(Texts(), QStringList{"确实删除当前<普通合同>合同台账？"});
  EXPECT_EQ(Scalar("Select IsDel From ContractHTA Where GUIDA = 'B'").toInt(), -1);
}

TEST_F(ContractListWindow, AFailedDeletionRollsBackTheContractItsFeesAndModulesAndIsShown) {
  AddLedgerRow("A", "00000000", "0000000000000001", 1, "道路合同", "HT-1");
  AddLedgerRow("B", "00000000", "0000000000000002", 1, "桥梁合同", "HT-2");
  AddFeeRow("A", "甲", 10);
  // Creates the contract's root rows in the progress and metering trees, so that the state
  // compared below includes module data that the failed deletion has to bring back.
  ASSERT_TRUE(EnsureContractModuleRoots("A"));
  // The fee rows go last: the contract's own rows and its module data were already gone when it fails.
  Exec("Create Trigger NoFeeDelete Before Update Of IsDel On ContractHTB Begin Select Raise(Abort, 'fees locked'); End");
  // Joins the marks of both contract tables with the counts of undeleted fee and module rows. The
  // one fee row counts as 1, so any part of the deletion that was not rolled back changes the
  // string.
  const auto state = [&] {
    return Scalar("Select (Select Group_Concat(GUIDA || '=' || IsDel) From ContractHT) || '|' || "
                  "(Select Group_Concat(GUIDA || '=' || IsDel) From ContractHTA) || '|' || "
                  "(Select Count(*) From ContractHTB Where IsDel >= 0) || '|' || "
                  "(Select Count(*) From ProgreTree Where IsDel >= 0 And GUIDE = 'A') || '|' || "
                  "(Select Count(*) From MeterageTree Where IsDel >= 0 And GUIDE = 'A')")
        .toString();
  };
  const QString before = state();
  Open();
  ASSERT_EQ(form_->qryList->FieldByName("GUIDA").AsString(), "A");
  answers_ = {1};
  form_->DeleteInfo();
  // The first text is the question, the second the failure with the database's own words. The
  // window must agree with the tables afterwards, so the list still holds both contracts and
  // stands on A.
  ASSERT_EQ(Texts().size(), 2) << Texts().join("|").toStdString();
  EXPECT_TRUE(Texts()[1].startsWith("删除合同台账失败！"));
  EXPECT_TRUE(Texts()[1].contains("fees locked"));
  EXPECT_EQ(state(), before);
  EXPECT_EQ(form_->qryList->FieldByName("GUIDA").AsString(), "A");
  EXPECT_EQ(form_->qryList->RecordCount(), 2);
}

// Closed on a contract showing its fee rows: the grids let go of the list and the fees without a word
// to the window, whose slots would run on a half-destroyed object.
TEST_F(ContractListWindow, ClosingTellsTheWindowNothingOnceItsDestructorHasBegun) {
  AddLedgerRow("A", "00000000", "0000000000000001", 1, "道路合同", "HT-1");
  AddLedgerRow("B", "00000000", "0000000000000002", 1, "桥梁合同", "HT-2");
  AddFeeRow("B", "人工费", 10);
  AddFeeRow("B", "材料费", 20);
  // Declared before the window because it has to outlive it: the signals of interest arrive while
  // the window is being destroyed.
  LateSignals late;
  auto* form = new ClosingProbe<TfmContractTai>(late);
  form->resize(1200, 640);
  form->show();
  // Moving the grid's focus moves the list query to B, whose two fee rows then fill the second
  // grid. Both grids thus have a current row to let go of on closing.
  form->gdListView->SetFocusedRow(1);
  ASSERT_EQ(form->qryList->FieldByName("GUIDA").AsString(), "B");
  ASSERT_EQ(form->gdListHT->RowCount(), 2);
  form->gdListHT->SetFocusedRow(1);
  late.Watch(*form);
  // With nothing watched, the empty result at the end would prove nothing.
  ASSERT_GT(late.Watched(), 0);
  delete form;
  EXPECT_EQ(late.Late(), QStringList());
}

TEST_F(ContractListWindow, FeeNamesFollowTheRulesAndTheSignedAmountFollowsTheFees) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  AddFeeRow("C", "人工费", 10);
  AddFeeRow("C", "材料费", 20);
  Open();
  db::Query& fees = *form_->qryHT;
  ASSERT_EQ(fees.RecordCount(), 2);
  fees.Locate("Name", "材料费");
  // An edit of a fee name is judged when it is posted. A name another row already has is put back
  // to the old one with a message.
  fees.Edit();
  fees.FieldByName("Name").SetText("人工费");
  fees.Post();
  EXPECT_EQ(fees.FieldByName("Name").AsString(), "材料费");
  EXPECT_EQ(Texts().value(0), "当前费用已存在！");
  fees.Edit();
  // This name is reserved for the fee row of the budget bill, so an ordinary row cannot be renamed
  // to it.
  fees.FieldByName("Name").SetText("预算合同清单关联费用");
  fees.Post();
  EXPECT_EQ(fees.FieldByName("Name").AsString(), "材料费");
  fees.Edit();
  fees.FieldByName("Money").SetAsFloat(25.5);
  fees.Post();
  // The contract's amount is the sum of its fee rows: 10 plus the changed 25.5 makes 35.5. It is
  // set in the list first and reaches ContractHTA with SaveLists.
  form_->SumFeeRows();
  EXPECT_EQ(form_->qryList->FieldByName("Money").AsFloat(), 35.5);
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Scalar("Select Money From ContractHTA Where GUIDA = 'C'").toDouble(), 35.5);
}

TEST_F(ContractListWindow, AnEmptiedFeeNameDeletesTheRowAndADuplicateInAnotherCaseIsRestored) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  AddFeeRow("C", "Labour", 10);
  AddFeeRow("C", "材料费", 20);
  Open();
  db::Query& fees = *form_->qryHT;
  ASSERT_EQ(fees.RecordCount(), 2);
  ASSERT_TRUE(fees.Locate("Name", "材料费"));
  fees.Edit();
  // Names that differ only in letter case count as the same, so LABOUR clashes with Labour.
  fees.FieldByName("Name").SetText("LABOUR");
  fees.Post();
  EXPECT_EQ(fees.FieldByName("Name").AsString(), "材料费");
  EXPECT_EQ(Texts(), QStringList{"当前费用已存在！"});

  // The list deletes an emptied row as its delete button does, without a question.
  shown_.clear();
  ASSERT_TRUE(fees.Locate("Name", "材料费"));
  fees.Edit();
  fees.FieldByName("Name").SetText("");
  fees.Post();
  QCoreApplication::processEvents();  // the deletion comes once the edit is done
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join("|").toStdString();
  EXPECT_FALSE(fees.Locate("Name", "材料费"));
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Scalar("Select IsDel From ContractHTB Where GUIDB = 'C' And Name = '材料费'").toInt(), -1);
  // Only Labour's 10 is left, so the deletion also brought the contract's amount up to date.
  EXPECT_EQ(Scalar("Select Money From ContractHTA Where GUIDA = 'C'").toDouble(), 10);
}

TEST_F(ContractListWindow, SeveralSelectedFeeRowsKeepTheBudgetBillRowAndAnEmptiedNameTakesItsRowOnly) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  // The last argument marks this row as the budget bill's own, which is what protects it from
  // deletion below.
  AddFeeRow("C", "预算合同清单关联费用", 100, 1);
  AddFeeRow("C", "人工费", 20);
  AddFeeRow("C", "材料费", 30);
  Open();
  db::Query& fees = *form_->qryHT;
  const auto names = [&] {
    QStringList list;
    for (int r = 0; r < fees.RecordCount(); ++r) list << fees.RowValue(r, fees.FieldIndex("Name")).toString();
    return list;
  };
  ASSERT_EQ(names(), QStringList({"预算合同清单关联费用", "人工费", "材料费"}));
  ASSERT_TRUE(fees.Locate("Name", "人工费"));
  // The selection includes the protected row, and then none of the selected rows is deleted, not
  // even the two ordinary ones.
  form_->gdListHT->SelectRows({0, 1, 2});
  form_->DeleteFeeRows();
  EXPECT_EQ(Texts(), QStringList({"无法删除台账对应的预算合同清单关联费用！"}));
  EXPECT_EQ(names(), QStringList({"预算合同清单关联费用", "人工费", "材料费"}));

  shown_.clear();
  ASSERT_TRUE(fees.Locate("Name", "人工费"));
  // Two rows are selected, but only the one whose name is emptied may go. A deletion that followed
  // the selection would take 材料费 as well and leave one row instead of two.
  form_->gdListHT->SelectRows({1, 2});
  fees.Edit();
  fees.FieldByName("Name").SetText("");
  fees.Post();
  // The deletion is queued until the edit has finished, so the event loop must run before the
  // names are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(names(), QStringList({"预算合同清单关联费用", "材料费"}));
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Scalar("Select Count(*) From ContractHTB Where GUIDB = 'C' And IsDel >= 0").toInt(), 2);
}

TEST_F(ContractListWindow, TheBudgetBillsFeeRowTakesNoEdits) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  AddFeeRow("C", "预算合同清单关联费用", 100, 1);
  AddFeeRow("C", "人工费", 20);
  Open();
  db::Query& fees = *form_->qryHT;
  // The same three columns are tried on both rows, so the difference comes from the row and not
  // from the column. RecNo counts from 1 and grid rows from 0, hence the subtraction.
  for (const auto& [fee, editable] : {std::pair{"预算合同清单关联费用", false}, std::pair{"人工费", true}}) {
    ASSERT_TRUE(fees.Locate("Name", QString(fee)));
    for (const char* field : {"Name", "Money", "Remark"})
      EXPECT_EQ(form_->gdListHT->CellEditable(
                    form_->gdListHT->CellIndex(fees.RecNo() - 1, form_->gdListHT->ColumnByFieldName(field))),
                editable)
          << fee << " " << field;
  }
}

// An applied contract's fee rows take no new rows or files and its bill stays; an unnamed one's fee
// rows offer nothing.
TEST_F(ContractListWindow, TheFeeCommandsFollowTheNameAndTheAppliedMark) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  AddLedgerRow("D", "00000000", "0000000000000002", 1, "已用合同", "HT-2");
  AddLedgerRow("E", "00000000", "0000000000000003", 1, "  ", "HT-3");
  Exec("Update ContractHTA Set IsApply = 1 Where GUIDA = 'D'");
  Open();
  // The bill commands are a child object of the window with their own buttons and menu, so they
  // are found by type.
  auto* bills = form_->findChild<TContractListBillCommands*>();
  ASSERT_TRUE(bills);
  QStringList enabled;
  for (const char* contract : {"C", "D", "E"}) {
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", QString(contract)));
    // Locate moves the list, and the explicit call then brings the detail and the state of the
    // commands in line with the contract before they are read.
    form_->ShowContractDetail();
    QStringList on;
    for (QPushButton* b : {form_->btnFYAdd, form_->btnFYInsert, form_->btnFYDelete, bills->btnImport, bills->btnQueryFyCJZ})
      if (b->isEnabled()) on << b->text();
    for (QAction* a : bills->popMenuHT->actions())
      if (a->isEnabled()) on << a->text();
    enabled << QString(contract) + ": " + on.join(' ');
  }
  // Each entry lists the captions that are enabled, buttons first and then menu actions. The
  // applied D can only have its bill viewed. The name of E consists of two blanks and counts as no
  // name, which switches off its fee buttons.
  EXPECT_EQ(enabled, QStringList({"C: 添加 插入 删除 导入费用构成文件 查看组价明细 导入预算合同清单 查看预算合同清单 删除预算合同清单",
                                  "D: 查看预算合同清单",
                                  // an unnamed contract's bill commands refuse it themselves
                                  "E: 导入预算合同清单 查看预算合同清单 删除预算合同清单"}));
}

TEST_F(ContractListWindow, TheListFilterMatchesPartsOfTheChosenKey) {
  AddLedgerRow("A", "00000000", "0000000000000001", 1, "中山路", "HT-01");
  AddLedgerRow("B", "00000000", "0000000000000002", 1, "滨江'道", "HT-02");
  Open();
  struct Case {
    int key;
    const char* text;
    QStringList shown;
  };
  // Key 0 searches the code and key 1 the name. The single quote must be found as an ordinary
  // character and not end the query's text, and an empty value shows every contract again.
  for (const Case& c : {Case{1, "山", {"A"}}, Case{0, "02", {"B"}}, Case{1, "'", {"B"}}, Case{0, "", {"A", "B"}}}) {
    form_->cbbFilterKey->setCurrentIndex(c.key);
    form_->edtFilterValue->setText(c.text);
    form_->FilterList();
    QStringList shown;
    for (int r = 0; r < form_->qryList->RecordCount(); ++r) shown << form_->qryList->RowValue(r, form_->qryList->FieldIndex("GUIDA")).toString();
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

QStringList BarItems(const TfmContractTai& form) {
  QStringList items;
  for (int i = 0; i < form.grpTZGL->ItemCount(); ++i) items << form.grpTZGL->Item(i)->Caption();
  return items;
}

TEST_F(ContractListWindow, TheLedgerBarHoldsTheCustomLedgersAndKeepsTheChosenItem) {
  // The rows are given out of order on purpose: Position puts L2 before L1, both after the two
  // built-in items, and L3 stays out because its IsDel is -1.
  Exec("Insert Into ContractTZGNBtn (GUIDA, Name, Type, Position, ImgIndex, AutoID, IsDel) Values "
       "('L1', '工程变更', 1, 3, 1, 1, 0), ('L2', '往来函件', 2, 2, 1, 2, 0), ('L3', '已删除', 1, 4, 1, 3, -1)");
  // This index is shared state that outlives the window, so the test sets a known start value and
  // puts the old one back at the end.
  const int remembered = LedgerMenuItemIndex;
  LedgerMenuItemIndex = 0;
  Open();
  EXPECT_EQ(BarItems(*form_), (QStringList{"合同台账", "签证台账", "往来函件", "工程变更"}));
  EXPECT_EQ(form_->MenuTZGL->SelectedItem(), form_->item_HTGL);

  // A new custom ledger is written once, shown once and chosen.
  TMainWindowServices services;
  // Takes the place of the dialog: it returns a name and the visa kind, and that kind is what ends
  // up as Type 1 in the table.
  services.CustomLedgerDialog = [](int mode, const QString&, int, db::Query*, QString& name, bool& visaKind) {
    EXPECT_EQ(mode, 1);
    name = "现场签证";
    visaKind = true;
    return true;
  };
  const TMainWindowServices previous = SetMainWindowServices(services);
  form_->AddCustomLedger();
  // The earlier services are put back as soon as the ledger is added, so the replacement dialog
  // does not reach later steps or tests.
  SetMainWindowServices(previous);
  EXPECT_EQ(Scalar("Select Count(*) From ContractTZGNBtn Where Name = '现场签证' And Type = 1 And IsDel = 0").toInt(), 1);
  EXPECT_EQ(BarItems(*form_).count("现场签证"), 1);
  ASSERT_NE(form_->MenuTZGL->SelectedItem(), nullptr);
  EXPECT_EQ(form_->MenuTZGL->SelectedItem()->Caption(), "现场签证");

  // The chosen item is stored with the window's state and chosen again by the next window.
  TMsgInfoEvent store;
  store.MsgType = MSG_STOREVIEWSTATE;
  form_->DoMsgInfo(store);
  const QString stored = Scalar("Select Value From FormConfig Where Form = 'TfmContractTai' And Control = 'MenuTZGL' "
                                "And Key = 'CurItem'").toString();
  // The choice is kept as a position in the bar, not as a name or key.
  EXPECT_EQ(stored, QString::number(BarItems(*form_).indexOf("现场签证")));
  form_.reset();
  // The shared index is cleared so that the next window can find the chosen item only through the
  // stored value.
  LedgerMenuItemIndex = 0;
  Open();
  ASSERT_NE(form_->MenuTZGL->SelectedItem(), nullptr);
  EXPECT_EQ(form_->MenuTZGL->SelectedItem()->Caption(), "现场签证");
  LedgerMenuItemIndex = remembered;
}

TEST_F(ContractListWindow, TheAnnexWindowFollowsTheContractAndDeletedFeeRowsTakeTheirAnnexes) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  AddLedgerRow("D", "00000000", "0000000000000002", 1, "次合同", "HT-2");
  AddFeeRow("C", "人工费", 10);
  AddFeeRow("C", "材料费", 20);
  AddFeeRow("D", "机械费", 30);
  // F1 belongs to the fee row 材料费 of C through GUIDC, while F2 has an empty GUIDC and hangs on
  // contract D itself. Deleting that fee row must therefore take F1 and leave F2.
  Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FjName, FJType, AutoID, Source, IsDel) Values "
       "('F1', 'C-材料费', 'C', '材料单.pdf', 1, 5, 3, 0), ('F2', '', 'D', '次合同.pdf', 1, 6, 3, 0)");
  Open();
  // The annex window is expected only after this call; opening the list alone is not enough for
  // the checks below.
  form_->ModuleOpened();
  ASSERT_NE(form_->FAnnexForm, nullptr);
  struct Case {
    const char* contract;
    const char* annex;
  };
  // D comes first and C last, so the window ends on C, whose fee row is deleted next.
  for (const Case& c : {Case{"D", "F2"}, Case{"C", "F1"}}) {
    ASSERT_TRUE(form_->qryList->Locate("GUIDA", c.contract));
    form_->ShowContractDetail();
    EXPECT_EQ(form_->FAnnexForm->Owner(), c.contract);
    EXPECT_EQ(form_->qryFjList->RecordCount(), 1) << c.contract;
    EXPECT_EQ(form_->qryFjList->FieldByName("GUIDA").AsString(), c.annex);
  }
  // The fee grid stays on the contract and the contract's amount on its own fee rows.
  ASSERT_TRUE(form_->qryHT->Locate("Name", "材料费"));
  form_->gdListHT->SelectRows({form_->qryHT->RecNo() - 1});
  form_->DeleteFeeRows();
  QStringList names;
  for (int r = 0; r < form_->qryHT->RecordCount(); ++r) names << form_->qryHT->RowValue(r, form_->qryHT->FieldIndex("Name")).toString();
  EXPECT_EQ(names, QStringList{"人工费"});
  // The material fee of 20 is gone, which leaves the 10 of 人工费. The 30 of contract D must not slip
  // into the sum.
  EXPECT_EQ(form_->qryList->FieldByName("Money").AsFloat(), 10);
  ASSERT_TRUE(form_->SaveLists());
  EXPECT_EQ(Scalar("Select IsDel From ContractFjList Where GUIDA = 'F1'").toInt(), -1);
  EXPECT_EQ(Scalar("Select IsDel From ContractFjList Where GUIDA = 'F2'").toInt(), 0);
  EXPECT_EQ(Scalar("Select Money From ContractHTA Where GUIDA = 'C'").toDouble(), 10);
}

TEST_F(ContractListWindow, NoticesReloadTheListAndTheBarAndChooseTheKeptItemAgain) {
  AddLedgerRow("C", "00000000", "0000000000000001", 1, "主合同", "HT-1");
  const int remembered = LedgerMenuItemIndex;
  LedgerMenuItemIndex = 0;
  // The stored position 1 means the second item of the bar, the visa ledger, and it must be chosen
  // again after each reload.
  Exec("Insert Into FormConfig (GUIDA, Form, Control, Key, Value) Values ('K1', 'TfmContractTai', 'MenuTZGL', 'CurItem', '1')");
  Open();
  // Both this ledger and contract D are written behind the open window. The first notice has to
  // bring them in, and the following ones show that a repeated reload neither doubles the items
  // nor loses the choice.
  Exec("Insert Into ContractTZGNBtn (GUIDA, Name, Type, Position, ImgIndex, AutoID, IsDel) Values "
       "('L1', '工程变更', 2, 2, 1, 1, 0)");
  AddLedgerRow("D", "00000000", "0000000000000002", 1, "次合同", "HT-2");
  for (int notice : {MSG_REROUNDED, MSG_DATESREWRITTEN, MSG_PROJECTCHANGED}) {
    TMsgInfoEvent event;
    event.MsgType = notice;
    form_->DoMsgInfo(event);
    EXPECT_EQ(form_->qryList->RecordCount(), 2) << notice;
    EXPECT_EQ(BarItems(*form_), (QStringList{"合同台账", "签证台账", "工程变更"})) << notice;
    ASSERT_NE(form_->MenuTZGL->SelectedItem(), nullptr);
    EXPECT_EQ(form_->MenuTZGL->SelectedItem()->Caption(), "签证台账") << notice;
  }
  // Shown again: the detail follows the contract the list is on.
  ASSERT_TRUE(form_->qryList->Locate("GUIDA", "D"));
  TMsgInfoEvent again;
  again.MsgType = MSG_SHOWNAGAIN;
  form_->DoMsgInfo(again);
  // Locate alone moved only the list. The notice makes the detail follow, so it now belongs to D,
  // which has no fee rows of its own.
  EXPECT_EQ(form_->FShownOwnerGUID, "D");
  EXPECT_EQ(form_->qryHT->RecordCount(), 3);  // its three blank fee rows
  LedgerMenuItemIndex = remembered;
}

}  // namespace
