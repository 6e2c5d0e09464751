// The ledger window on a template project: placeholders, node deletion, fee rows and amounts.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "tests/app/shell/ClosingProbe.h"
#include "tests/app/shell/ProgressSpy.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "app/contract/uContractEdit.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uContractTai.h"
#include "app/shell/uSetgdField.h"
#include "platform/widgets/Dialogs.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uLedgerCards.h"
#include "app/shell/uFind.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDefine.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uUpgradeScript.h"
#include "platform/db/Field.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace {

using namespace ledgertest;

// DataIDs of the two top-level sections. A child's DataID is its parent's with eight more digits,
// so kS1 + "00000001" is the first entry under section 1.
const QString kS1 = "0000000000000001";
const QString kS2 = "0000000000000002";

// Tests call Fill first and Open after it, because the window reads the ledger from the project
// when it is opened. Message boxes are answered from answers_, where 1 is OK and 3 is cancel, and
// Texts() gives the messages shown so far.
class LedgerWindow : public contracttest::ContractProject {
 protected:
  void Open() {
    form_ = std::make_unique<TfmContract>();
    form_->resize(1200, 640);
    form_->show();
  }
  void TearDown() override {
    // The window goes before the project is torn down, since its datasets work on the project's
    // connection.
    form_.reset();
    ContractProject::TearDown();
  }
  // Section 1 with two contracts (the first has a child), section 2, a visa under section 2.
  void Fill() {
    AddLedgerRow("S1", "00000000", kS1, 4, "一标段");
    AddLedgerRow("A", kS1, kS1 + "00000001", 1, "土建合同", "HT-1");
    AddLedgerRow("K", kS1 + "00000001", kS1 + "0000000100000001", 1, "分包合同", "HT-2");
    AddLedgerRow("B", kS1, kS1 + "00000002", 1, "安装合同", "HT-3");
    AddLedgerRow("S2", "00000000", kS2, 4, "二标段");
    AddLedgerRow("V", kS2, kS2 + "00000001", 2, "签证一", "QZ-1");
    AddFeeRow("A", "预算合同清单关联费用", 100, 1);
    AddVisaFeeRow("V", "人工", 105.5, 100);
    // Gives each contract its root rows in the module tables. The deletion tests count them in
    // ProgreTree, so without this step those counts would be zero from the start.
    for (const char* c : {"A", "K", "B"}) ASSERT_TRUE(EnsureContractModuleRoots(c));
  }
  // Moves the dataset and the tree's focus to the same entry and then has the window show it. The
  // tree finds nodes by DataID, hence the detour through the dataset. False means that no row has
  // this GUIDA.
  bool Select(const QString& guid) {
    if (!form_->qryTaiList->Locate("GUIDA", guid)) return false;
    form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey(form_->qryTaiList->FieldByName("DataID").AsString()));
    form_->ShowCurrentLedger();
    return true;
  }
  // Returns any integer the statement yields, so it serves for a single IsDel as well as for
  // counts.
  int Live(const QString& sql) { return Scalar(sql).toInt(); }
  // The two fee tables name the column differently, FYName for visas and Name for contracts. Rows
  // are read by index, without stepping the dataset through them.
  QStringList FeeNames(bool visa) {
    db::Query& fees = visa ? *form_->qryQZ : *form_->qryHT;
    const int name = fees.FieldIndex(visa ? "FYName" : "Name");
    QStringList names;
    for (int r = 0; r < fees.RecordCount(); ++r) names << fees.RowValue(r, name).toString();
    return names;
  }
  // A fee row inserted before the owner's last one, named, saved: the window opened again shows the
  // owner's fee rows as they were shown before.
  void InsertFeeRowAndReopen(const QString& owner, bool visa) {
    Open();
    ASSERT_TRUE(Select(owner));
    db::Query& fees = visa ? *form_->qryQZ : *form_->qryHT;
    const QString name = visa ? "FYName" : "Name";
    // The insert button puts its row before the current one, so the last row is made current
    // first: rows X, Y become X, new, Y.
    fees.Last();
    (visa ? form_->btnQZFYInsert : form_->btnFYInsert)->click();
    fees.SetRecNo(fees.RecordCount() - 1);  // the new row, before the last
    fees.Edit();
    fees.FieldByName(name).SetText("人工费");
    fees.Post();
    const QStringList session = FeeNames(visa);
    // The owner must come in with exactly two fee rows; the new one then stands at index 1.
    ASSERT_EQ(session.size(), 3);
    EXPECT_EQ(session[1], "人工费");
    ASSERT_TRUE(form_->SaveLedgerData());
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
    // Destroying the window drops its datasets, so the second reading can come only from what was
    // saved.
    form_.reset();
    Open();
    ASSERT_TRUE(Select(owner));
    EXPECT_EQ(FeeNames(visa), session);
  }
  std::unique_ptr<TfmContract> form_;
};

// The rows exist in the window's dataset only. Neither saving nor the delete command may treat
// them as entries: the table stays empty and no question is asked.
TEST_F(LedgerWindow, AnEmptyLedgerShowsTenBlankRowsThatAreNeverWritten) {
  Open();
  EXPECT_EQ(form_->qryTaiList->RecordCount(), 10);
  EXPECT_EQ(form_->pcDetail->currentIndex(), 0);
  EXPECT_FALSE(form_->btnTaiInfo->isVisible());
  EXPECT_FALSE(form_->btnTaiAmounts->isVisible());
  EXPECT_FALSE(form_->btnEditTai->isEnabled());
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Live("Select Count(*) From ContractHT"), 0);
  form_->DeleteInfo();
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(LedgerWindow, DeletingASectionRemovesItsRowsWithTheirModuleDataAndSelectsTheNextSibling) {
  Fill();
  Open();
  ASSERT_TRUE(Select("S1"));
  // One answer is enough: deleting the section with everything below it asks a single question.
  answers_ = {1};
  // The spy has to exist before the deletion starts, because the progress text is shown and gone
  // again within the call.
  ProgressSpy progress;
  form_->DeleteInfo();
  EXPECT_TRUE(progress.shown.contains("正在删除数据，请稍后...……")) << progress.shown.join('|').toStdString();
  ASSERT_EQ(Texts().size(), 1);
  EXPECT_TRUE(Texts()[0].startsWith("确定删除当前[一标段]段落？"));
  EXPECT_EQ(Live("Select Count(*) From ContractHT Where IsDel = -1"), 4);  // the section, two contracts, the child
  // Sections have no companion row, so this covers the three contracts. The next two counts check
  // that their module rows and fee rows went with them.
  EXPECT_EQ(Live("Select Count(*) From ContractHTA Where IsDel >= 0"), 0);
  EXPECT_EQ(Live("Select Count(*) From ProgreTree Where IsDel >= 0 And GUIDE In ('A','K','B')"), 0);
  EXPECT_EQ(Live("Select Count(*) From ContractHTB Where IsDel >= 0 And GUIDB = 'A'"), 0);
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "S2");
  // The visa sits under section 2, and its DataID does not begin with the key of section 1, so it
  // must stay live.
  EXPECT_EQ(Live("Select IsDel From ContractHT Where GUIDA = 'V'"), 0);
}

TEST_F(LedgerWindow, AFailedDeletionRollsEverythingBackAndIsShown) {
  Fill();
  // The trigger refuses one contract's companion row and lets the other updates through, so the
  // deletion fails in the middle of its work and has something to roll back.
  Exec("Create Trigger NoDelete Before Update Of IsDel On ContractHTA When NEW.GUIDA = 'B' "
       "Begin Select Raise(Abort, 'contract locked'); End");
  Open();
  ASSERT_TRUE(Select("S1"));
  answers_ = {1};
  form_->DeleteInfo();
  // The first text is the confirmation, the second the error with the database's own message in
  // it.
  ASSERT_EQ(Texts().size(), 2);
  EXPECT_TRUE(Texts()[1].startsWith("删除合同台账失败！"));
  EXPECT_TRUE(Texts()[1].contains("contract locked"));
  // Entries and module rows must both be live again, and the section is still the current row, so
  // the user can try once more.
  EXPECT_EQ(Live("Select Count(*) From ContractHT Where IsDel = -1"), 0);
  EXPECT_EQ(Live("Select Count(*) From ProgreTree Where IsDel >= 0 And GUIDE = 'A'"), 1);
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "S1");
}

TEST_F(LedgerWindow, DeletingAnOnlyChildSelectsItsParentAndTheLastSiblingTheOneBefore) {
  Fill();
  Open();
  struct Case {
    const char* row;
    const char* selected;
  };
  // The cases share one window. K is the only child of A, so its parent is selected. B is the last
  // entry under section 1, and the one before it is A.
  for (const Case& c : {Case{"K", "A"}, Case{"B", "A"}}) {
    ASSERT_TRUE(Select(c.row));
    // The second answer is a reserve in case a deletion asks a further question.
    answers_ = {1, 1};
    form_->DeleteInfo();
    EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), c.selected) << c.row;
  }
}

// "新增" puts the new entry beside the selected row: at the top beside a top-level row, under the
// same parent beside a child contract.
TEST_F(LedgerWindow, ANewEntryGoesBesideTheSelectedRow) {
  Fill();
  Open();
  struct Case {
    const char* selected;
    const char* name;
    QString parent;
  };
  // Parent holds a DataID, not a GUIDA. S2 is at the top, so the new contract gets 00000000; K
  // lies under A, so the new one gets the DataID of A.
  for (const Case& c : {Case{"S2", "总包合同", "00000000"}, Case{"K", "分包合同二", kS1 + "00000001"}}) {
    SCOPED_TRACE(c.selected);
    ASSERT_TRUE(Select(c.selected));
    widgets::DialogHook hook;
    // c is captured by reference, which holds because AddLedgerNode runs the card and returns
    // within the same pass of the loop.
    hook.Push(widgets::DialogAnswer::Drive([&c](QDialog& d) {
      auto& card = static_cast<TfmContractEdit&>(d);
      EXPECT_TRUE(card.SelectType("合同台账"));
      card.NextStep();
      card.NameBox()->setText(QString::fromUtf8(c.name));
      card.btnOK->click();
      return card.result();
    }));
    form_->AddLedgerNode(false);
    // An answer left over would mean that the card was never opened.
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(Scalar("Select Parent From ContractHT Where IsDel = 0 And Name = :n", {{"n", QString::fromUtf8(c.name)}})
                  .toString(),
              c.parent);
    // The new entry must also be the current row after the card closes.
    EXPECT_EQ(form_->qryTaiList->FieldByName("Name").AsString(), QString::fromUtf8(c.name));
  }
}

// A right click on a ledger row selects it and opens the tree's menu with the bill commands of a
// contract and the row's own commands.
TEST_F(LedgerWindow, TheTreeMenuSelectsTheRowAndOffersItsCommands) {
  Fill();
  Open();
  QMenu* menu = form_->findChild<QMenu*>("pmTai");
  ASSERT_TRUE(menu);
  QStringList captions;
  for (QAction* a : menu->actions()) captions << (a->isSeparator() ? QString("|") : a->text());
  EXPECT_EQ(captions, QStringList({"导入预算合同清单", "查看预算合同清单", "删除预算合同清单", "|", "新增子项", "编辑", "删除"}));
  // Sends the view's context menu signal for the middle of the row's cell, as a right click would,
  // and collects the captions that are enabled while the menu is up. The menu is closed before
  // returning, so the next call starts afresh.
  const auto rightClick = [this, menu](const QString& dataID) {
    QTreeView* view = form_->gdTaiList->View();
    const QRect cell = view->visualRect(form_->gdTaiList->FindNodeByKey(dataID).Index());
    // A node that is scrolled away or folded in has an empty rectangle, and the click would then
    // hit no row.
    EXPECT_FALSE(cell.isEmpty());
    emit view->customContextMenuRequested(cell.center());
    QStringList enabled;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isEnabled()) enabled << a->text();
    menu->close();
    return enabled.join(' ');
  };
  struct Case {
    const char* row;
    QString dataID;
    const char* enabled;
  };
  // The bill commands go with contracts alone, and a visa takes no child item. Edit and delete are
  // offered for all three rows.
  for (const Case& c : {Case{"A", kS1 + "00000001", "导入预算合同清单 查看预算合同清单 删除预算合同清单 新增子项 编辑 删除"},
                        Case{"S1", kS1, "新增子项 编辑 删除"}, Case{"V", kS2 + "00000001", "编辑 删除"}}) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(Select(c.row == QString("A") ? "V" : "A"));  // another row first: the click selects
    EXPECT_EQ(rightClick(c.dataID), c.enabled);
    EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), c.row);
  }
  // The items run their commands: the contract has no bill to view yet.
  rightClick(kS1 + "00000001");
  // Answer 3 declines the import offered when there is no bill, so the test stops at the question.
  answers_ = {3};
  // Index 1 is the command for viewing the bill, as the caption list above shows.
  menu->actions()[1]->trigger();
  EXPECT_EQ(Texts(), QStringList{"当前预算合同清单不存在，是否导入？"});
}

TEST_F(LedgerWindow, DetailPagesFollowTheKindAndAmountsAreSavedWithTheLedger) {
  Fill();
  Open();
  struct Case {
    const char* row;
    int page;
  };
  // Page 0 is the empty page of a section, 1 the contract's fee rows and 2 the visa's.
  for (const Case& c : {Case{"S1", 0}, Case{"A", 1}, Case{"V", 2}}) {
    ASSERT_TRUE(Select(c.row));
    EXPECT_EQ(form_->pcDetail->currentIndex(), c.page) << c.row;
  }
  ASSERT_TRUE(Select("B"));
  EXPECT_EQ(form_->qryHT->RecordCount(), 3);  // blank fee rows of a contract without any
  // Amounts show in the amount format, zero ones blank.
  EXPECT_EQ(form_->gdListHT->DisplayText(0, form_->gdListHT->ColumnByFieldName("Money")), "");
  ASSERT_TRUE(Select("A"));
  EXPECT_EQ(form_->gdListHT->DisplayText(0, form_->gdListHT->ColumnByFieldName("Money")), "100");
  ASSERT_TRUE(Select("V"));
  EXPECT_EQ(form_->gdListQZ->DisplayText(0, form_->gdListQZ->ColumnByFieldName("SSMoney")), "105.5");
  ASSERT_TRUE(Select("A"));
  // The fee rows were written by SQL without totals, so the amounts are worked out here and then
  // saved.
  RecalcAllLedgerAmounts(form_->Sets());
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Scalar("Select TaiMoney From ContractHT Where GUIDA = 'S2'").toDouble(), 100);  // the visa's approved amount
  // Approved less submitted: 100 - 105.5 = -5.5. The helper left this column unset, so the value
  // comes from the recalculation.
  EXPECT_EQ(Scalar("Select CEMoney From ContractQZB Where GUIDB = 'V'").toDouble(), -5.5);
}

// Closed on a contract showing its fee rows, or on a visa showing its own: the views let go of the
// ledger and the details without a word to the window, whose slots would run on a half-destroyed
// object.
TEST_F(LedgerWindow, ClosingTellsTheWindowNothingOnceItsDestructorHasBegun) {
  Fill();
  for (const char* row : {"A", "V"}) {
    SCOPED_TRACE(row);
    // Declared before the window and thus still alive when delete runs, since the probe reports to
    // it during destruction.
    LateSignals late;
    // Held by a plain pointer so that the test itself picks the moment of destruction and can look
    // at the record right after it.
    auto* form = new ClosingProbe<TfmContract>(late);
    form->resize(1200, 640);
    form->show();
    ASSERT_TRUE(form->qryTaiList->Locate("GUIDA", QString(row)));
    form->gdTaiList->SetFocusedNode(form->gdTaiList->FindNodeByKey(form->qryTaiList->FieldByName("DataID").AsString()));
    form->ShowCurrentLedger();
    widgets::GridView* detail = row == QString("A") ? form->gdListHT : form->gdListQZ;
    ASSERT_GT(detail->RowCount(), 0);
    // A focused detail row gives the grid something to let go of when the window closes.
    detail->SetFocusedRow(0);
    late.Watch(*form);
    // Without this check an empty list at the end would prove nothing, as it would also come from
    // watching no signal at all.
    ASSERT_GT(late.Watched(), 0);
    delete form;
    EXPECT_EQ(late.Late(), QStringList());
  }
}

TEST_F(LedgerWindow, AnEmptiedFeeNameIsRestoredOnCancelAndDeletedOnOk) {
  Fill();
  AddFeeRow("A", "人工费", 20);
  Open();
  ASSERT_TRUE(Select("A"));
  db::Query& fees = *form_->qryHT;
  struct Case {
    const char* what;
    int answer;
    bool deleted;
  };
  // Cancel comes first because it leaves the row in place for the second case.
  for (const Case& c : {Case{"cancel", 3, false}, Case{"ok", 1, true}}) {
    SCOPED_TRACE(c.what);
    shown_.clear();
    answers_ = {c.answer, 1};  // the question, then the deletion's own confirmation if it asks
    ASSERT_TRUE(fees.Locate("Name", "人工费"));
    fees.Edit();
    fees.FieldByName("Name").SetText("");
    fees.Post();
    // Runs the waiting events, so that a question put off until after the Post is shown before the
    // texts are read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts()[0], "当前费用名称为空！是否删除此条费用？");
    // On cancel the old name is back and the row can be found by it; after OK it is gone from the
    // dataset.
    EXPECT_EQ(fees.Locate("Name", "人工费"), !c.deleted);
    ASSERT_TRUE(form_->SaveLedgerData());
    // The deleted row stays in the table with IsDel = -1 and its old name, so one query by name
    // serves both cases.
    EXPECT_EQ(Scalar("Select IsDel From ContractHTB Where GUIDB = 'A' And Name = '人工费'").toInt(), c.deleted ? -1 : 0);
  }
}

// Several selected fee rows: the budget-bill fee row among them refuses the deletion wherever the
// focus is, and an emptied name deletes its own row only.
TEST_F(LedgerWindow, SeveralSelectedFeeRowsKeepTheBudgetBillRowAndAnEmptiedNameTakesItsRowOnly) {
  Fill();
  AddFeeRow("A", "人工费", 20);
  AddFeeRow("A", "材料费", 30);
  Open();
  ASSERT_TRUE(Select("A"));
  db::Query& fees = *form_->qryHT;
  ASSERT_EQ(FeeNames(false), QStringList({"预算合同清单关联费用", "人工费", "材料费"}));
  // The focus is on an ordinary fee row while the budget-bill row is merely part of the selection,
  // so a check of the focused row alone would let the deletion through.
  ASSERT_TRUE(fees.Locate("Name", "人工费"));
  form_->gdListHT->SelectRows({0, 1, 2});
  form_->DeleteFeeRows(false);
  EXPECT_EQ(Texts(), QStringList({"无法删除台账对应的预算合同清单关联费用！"}));
  EXPECT_EQ(FeeNames(false), QStringList({"预算合同清单关联费用", "人工费", "材料费"}));

  shown_.clear();
  answers_ = {1};
  ASSERT_TRUE(fees.Locate("Name", "人工费"));
  // Both ordinary rows are selected, but the question concerns the emptied one. The other must
  // survive although it is part of the selection.
  form_->gdListHT->SelectRows({1, 2});
  fees.Edit();
  fees.FieldByName("Name").SetText("");
  fees.Post();
  QCoreApplication::processEvents();
  EXPECT_EQ(Texts(), QStringList({"当前费用名称为空！是否删除此条费用？"}));
  EXPECT_EQ(FeeNames(false), QStringList({"预算合同清单关联费用", "材料费"}));
  ASSERT_TRUE(form_->SaveLedgerData());
  // Two are left of three: the budget-bill row and the untouched one.
  EXPECT_EQ(Live("Select Count(*) From ContractHTB Where GUIDB = 'A' And IsDel >= 0"), 2);
}

TEST_F(LedgerWindow, InsertedFeeRowsKeepTheirPlaceAfterReopening) {
  Fill();
  // Together with the rows from Fill, each owner now has the two fee rows that
  // InsertFeeRowAndReopen expects.
  AddFeeRow("A", "材料费", 10);
  AddVisaFeeRow("V", "机械", 10, 10);
  for (const bool visa : {false, true}) {
    SCOPED_TRACE(visa);
    InsertFeeRowAndReopen(visa ? "V" : "A", visa);
  }
}

// A project made before the fee tables kept their order gets the column from the schema upgrade
// that opening a project runs, and then keeps its fee rows' places.
TEST_F(LedgerWindow, AProjectWithoutTheFeeOrderColumnsGetsThem) {
  Fill();
  AddFeeRow("A", "材料费", 10);
  // The columns are dropped after the fee rows are written, so the upgrade has to deal with tables
  // that already hold data.
  for (const char* table : {"ContractHTB", "ContractQZB"}) Exec(QString("Alter Table %1 Drop Column OrderA").arg(table));
  // This OrderA belongs to UpgradeList and has nothing to do with the fee tables' column of the
  // same name. With the entry still there, the upgrade step would count as done.
  Exec("Delete From UpgradeList Where OrderA = 1");  // stamped before the column came
  RunUpgradeScript(QStringLiteral(QV_STAGE_DIR "/Data/CreateTableUpgrade.sql"), 1);
  for (const char* table : {"ContractHTB", "ContractQZB"})
    EXPECT_TRUE(dmData().ConJS.ColumnNames(table).contains("OrderA")) << table;
  InsertFeeRowAndReopen("A", false);
}

// The colour chosen from "填充颜色" is what the row's cells are painted with, also once the window
// is opened again.
TEST_F(LedgerWindow, AFillColourIsPaintedAndStaysAfterReopening) {
  Fill();
  Open();
  ASSERT_TRUE(Select("A"));
  // The menu's entries are found by caption; a missing one fails the ASSERT below before the null
  // pointer is used.
  QAction* green = nullptr;
  for (QAction* a : form_->btnFillColor->menu()->actions())
    if (a->text() == "绿色") green = a;
  ASSERT_TRUE(green);
  green->trigger();
  ASSERT_TRUE(form_->SaveLedgerData());
  // Takes one pixel from the row's code cell as it appears on screen. Events are run first so that
  // a pending repaint or layout is done, and the node is looked up on every call because reopening
  // makes a new tree.
  const auto painted = [this](const QString& dataID) {
    QCoreApplication::processEvents();
    const widgets::TreeNode node = form_->gdTaiList->FindNodeByKey(dataID);
    QTreeView* view = form_->gdTaiList->View();
    const QRect cell = view->visualRect(node.Index(form_->gdTaiList->ColumnByFieldName("Code")->Id()));
    EXPECT_FALSE(cell.isEmpty());
    // Right of the text, inside the cell's border.
    return view->viewport()->grab().toImage().pixelColor(cell.right() - 8, cell.center().y());
  };
  ASSERT_TRUE(Select("B"));  // a selected row is painted in the selection colour
  // QColor reads the number as 0xRRGGBB, so this is red 92, green D0, blue 50. The stored number
  // has red and blue the other way round.
  EXPECT_EQ(painted(kS1 + "00000001"), QColor(0x92D050));
  form_.reset();
  Open();
  ASSERT_TRUE(Select("B"));
  EXPECT_EQ(painted(kS1 + "00000001"), QColor(0x92D050));
  EXPECT_NE(painted(kS1 + "0000000100000001"), QColor(0x92D050));  // a row without a colour
}

TEST_F(LedgerWindow, FillColoursAreStoredAsTheirNumberAndTheAppliedMarkFollowsTheModules) {
  Fill();
  Open();
  ASSERT_TRUE(Select("A"));
  struct Case {
    QColor color;
    const char* stored;
  };
  // The stored number has red in the lowest byte: pure red is 255 and pure blue 255 * 65536 =
  // 16711680. An invalid colour clears the cell, and IfNull makes NULL and an empty text compare
  // alike.
  for (const Case& c : {Case{Qt::red, "255"}, Case{Qt::blue, "16711680"}, Case{QColor(), ""}}) {
    form_->SetLedgerRowColor(c.color);
    ASSERT_TRUE(form_->SaveLedgerData());
    EXPECT_EQ(Scalar("Select IfNull(gdBkColor, '') From ContractHT Where GUIDA = 'A'").toString(), c.stored);
  }

  // A contract with measurement rows beyond its root is applied; the others are not.
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, Name, ProType, IsDel) Values ('M1', 'A', '第一期', 2, 0)");
  // B is marked as applied without any measurement row beyond its root, so the refresh must also
  // take a mark away and not just set one.
  Exec("Update ContractHT Set IsApply = 1 Where GUIDA = 'B'");
  // The two statements above went past the window's dataset, so it is reloaded before the refresh.
  form_->ReloadLedgers("A");
  form_->RefreshLedgerIsApply();
  // The inner query fixes the order by SID, so the joined text comes out as A, K, B.
  EXPECT_EQ(Scalar("Select Group_Concat(GUIDA || '=' || IsApply, ',') From (Select GUIDA, IsApply From ContractHT "
                   "Where TaiType = 1 Order By SID)").toString(),
            "A=1,K=0,B=0");
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "A");
}

TEST_F(LedgerWindow, OnlyAVisaNotYetAppliedTakesAnAuditStateWhichItsCardKeepsToo) {
  Fill();
  Open();
  widgets::GridColumn* state = form_->gdTaiList->ColumnByFieldName("SPStateLabel");
  // The bill cell's button belongs to contracts only.
  widgets::GridColumn* bill = form_->gdTaiList->ColumnByFieldName("IsHTQD");
  struct Case {
    const char* row;
    bool applied;
    bool editable;
    bool billEditable;
  };
  // The visa comes last and not applied, which leaves it current and editable for the edit after
  // the loop.
  for (const Case& c : {Case{"A", false, false, true}, Case{"S1", false, false, false}, Case{"V", true, false, false},
                        Case{"V", false, true, false}}) {
    Exec(QString("Update ContractHT Set IsApply = %1 Where GUIDA = '%2'").arg(c.applied ? 1 : 0).arg(c.row));
    form_->ReloadLedgers(c.row);
    ASSERT_TRUE(Select(c.row));
    // Looked up again after each reload, since the reload may replace the nodes.
    const widgets::TreeNode node = form_->gdTaiList->FindNodeByKey(form_->qryTaiList->FieldByName("DataID").AsString());
    EXPECT_EQ(form_->gdTaiList->CellEditable(node.Index(form_->gdTaiList->Columns().IndexOf(state))), c.editable)
        << c.row << c.applied;
    EXPECT_EQ(form_->gdTaiList->CellEditable(node.Index(form_->gdTaiList->Columns().IndexOf(bill))), c.billEditable)
        << c.row << c.applied;
  }
  form_->qryTaiList->Edit();
  form_->qryTaiList->FieldByName("SPStateLabel").SetText("已通过");
  form_->qryTaiList->Post();
  ASSERT_TRUE(form_->SaveLedgerData());
  // Only the label is typed. The state number 2 and the visa card's BSJZ must follow from it, so
  // that tree and card agree.
  EXPECT_EQ(Scalar("Select SPState || '|' || SPStateLabel From ContractHT Where GUIDA = 'V'").toString(), "2|已通过");
  EXPECT_EQ(Scalar("Select BSJZ From ContractQZA Where GUIDA = 'V'").toString(), "已通过");
}

// What the fee grids and their commands let the user change follows the entry's applied mark and,
// for a visa, its audit state; the budget bill's fee row keeps its name, and a visa amount is typed
// only on a side entered by hand.
TEST_F(LedgerWindow, AppliedEntriesAndApprovedVisasKeepTheirFeeRowsAndAmounts) {
  Fill();
  AddFeeRow("A", "人工费", 20);
  // One side is entered by hand and the other comes from a file, so SSMoney may be typed and
  // SDMoney may not, although both are in the same row.
  Exec("Update ContractQZB Set SSZJFS = '手动录入', SDZJFS = '从CJZ文件导入' Where GUIDB = 'V'");
  Open();
  // RecNo counts from 1 and grid rows from 0, hence the - 1.
  const auto cell = [](widgets::GridView* grid, db::Query& rows, const char* field) {
    return grid->CellEditable(grid->CellIndex(rows.RecNo() - 1, grid->ColumnByFieldName(field)));
  };
  struct ContractCase {
    int applied;
    QString fee;
    bool nameEditable, buttons;
  };
  // The second case differs from the first in the fee row alone: the budget-bill fee keeps its
  // name, while the buttons stay enabled because they depend on the entry. In the third the
  // applied mark locks both.
  for (const ContractCase& c : {ContractCase{0, "人工费", true, true}, ContractCase{0, kBudgetBillFeeName, false, true},
                                ContractCase{1, "人工费", false, false}}) {
    SCOPED_TRACE(c.fee.toStdString() + (c.applied ? " applied" : ""));
    Exec(QString("Update ContractHT Set IsApply = %1 Where GUIDA = 'A'").arg(c.applied));
    form_->ReloadLedgers("A");
    ASSERT_TRUE(Select("A"));
    ASSERT_TRUE(form_->qryHT->Locate("Name", c.fee));
    EXPECT_EQ(cell(form_->gdListHT, *form_->qryHT, "Name"), c.nameEditable);
    for (QPushButton* b : {form_->btnFYAdd, form_->btnFYInsert, form_->btnFYDelete, form_->FBillCommands->btnImport})
      EXPECT_EQ(b->isEnabled(), c.buttons) << b->text().toStdString();
    // The button that deletes the whole entry does not follow the applied mark, unlike the fee
    // buttons above.
    EXPECT_TRUE(form_->btnDelTai->isEnabled());
  }
  // Gathers whatever is open for change into one text: editable fields, then enabled buttons by
  // object name, then menu items. An empty text therefore means that the visa is closed
  // altogether.
  const auto visaOpen = [&] {
    QStringList open;
    for (const char* field : {"FYName", "SSMoney", "SDMoney", "CEMoney", "Remark"})
      if (cell(form_->gdListQZ, *form_->qryQZ, field)) open << field;
    for (QPushButton* b : {form_->btnQZFYAdd, form_->btnQZFYInsert, form_->btnQZFYDelete})
      if (b->isEnabled()) open << b->objectName();
    // The items the entry menus show (nothing entered yet) that can be chosen.
    TVisaFeeEntry* entry = form_->FBillCommands->VisaEntry();
    for (QMenu* menu : {entry->pmQZSS, entry->pmQZSD})
      for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled()) open << a->text();
    return open.join(' ');
  };
  const QString entries = "手动录入 从合同清单导入 从计价文件导入 从CJZ文件导入 从实物量文件导入";
  struct VisaCase {
    int applied, state;
    QString open;
  };
  // State 1 leaves the visa open. State 2 closes it, and so does the applied mark with state 0, so
  // either is enough. The entry captions come twice because both menus offer them; CEMoney is
  // missing because it is calculated.
  for (const VisaCase& c : {VisaCase{0, 1, "FYName SSMoney Remark btnQZFYAdd btnQZFYInsert btnQZFYDelete " + entries + " " + entries},
                            VisaCase{0, 2, ""},
                            VisaCase{1, 0, ""}}) {
    SCOPED_TRACE(QString("applied %1 state %2").arg(c.applied).arg(c.state).toStdString());
    Exec(QString("Update ContractHT Set IsApply = %1, SPState = %2 Where GUIDA = 'V'").arg(c.applied).arg(c.state));
    form_->ReloadLedgers("V");
    ASSERT_TRUE(Select("V"));
    EXPECT_EQ(visaOpen(), c.open);
  }
  // Approving the visa in the tree closes it at once.
  Exec("Update ContractHT Set IsApply = 0, SPState = 0 Where GUIDA = 'V'");
  form_->ReloadLedgers("V");
  ASSERT_TRUE(Select("V"));
  // Goes through the window's own dataset with no reload after it, so the fee grid has to react to
  // the Post itself.
  form_->qryTaiList->Edit();
  form_->qryTaiList->FieldByName("SPStateLabel").SetText("已通过");
  form_->qryTaiList->Post();
  EXPECT_EQ(visaOpen(), "");
}

// The navigation tree holds the sections and the contracts with child items.
class LedgerNavigation : public LedgerWindow {
 protected:
  void FillTree() {
    Fill();
    // AddLedgerRow writes no child flag, so it is set here; without it A would be missing from the
    // navigation tree.
    Exec("Update ContractHT Set IsSon = 1, SonCount = 1 Where GUIDA = 'A'");
    // A top-level contract without children: it is not in the navigation tree itself and has no
    // entry above it that is.
    AddLedgerRow("T", "00000000", "0000000000000003", 1, "总包合同", "HT-9");
  }
  QString TreeRow() { return form_->qryTree->FieldByName("GUIDA").AsString(); }
  QString LedgerRow() { return form_->qryTaiList->FieldByName("GUIDA").AsString(); }
  // Clicks the middle of the row with a real mouse event. The tree is moved to S2 beforehand, so
  // S2 itself cannot be tested this way: the click would change nothing.
  void ClickTree(const QString& guid) {
    ASSERT_TRUE(form_->qryTree->Locate("GUIDA", guid));
    const widgets::TreeNode node = form_->gdTree->FindNodeByKey(form_->qryTree->FieldByName("DataID").AsString());
    ASSERT_TRUE(node.Valid());
    ASSERT_TRUE(form_->qryTree->Locate("GUIDA", "S2"));  // away first, so the click moves the tree
    QTreeView* view = form_->gdTree->View();
    const QRect cell = view->visualRect(node.Index());
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
};

TEST_F(LedgerNavigation, TheTreeFollowsTheSelectedRow) {
  FillTree();
  Open();
  EXPECT_EQ(form_->qryTree->RecordCount(), 3);  // S1, A (it has a child), S2
  struct Case {
    const char* row;
    const char* treeRow;
  };
  // A section or a parent contract stands for itself, any other entry for the row above it, a
  // top-level entry for the first row.
  for (const Case& c : {Case{"S2", "S2"}, Case{"A", "A"}, Case{"K", "A"}, Case{"B", "S1"}, Case{"V", "S2"}, Case{"T", "S1"}}) {
    ASSERT_TRUE(Select(c.row));
    EXPECT_EQ(TreeRow(), c.treeRow) << c.row;
    // The tree's move must not come back and carry the ledger to the tree's row: with K selected,
    // the tree is on A but the ledger stays on K.
    EXPECT_EQ(LedgerRow(), c.row);
  }
}

TEST_F(LedgerNavigation, AClickSelectsTheRowAndTheWindowOpensOnItAgain) {
  FillTree();
  Open();
  ASSERT_TRUE(Select("V"));
  ClickTree("A");
  EXPECT_EQ(LedgerRow(), "A");
  // The click has to bring the detail page along with the row, not just move the ledger's dataset.
  EXPECT_EQ(form_->pcDetail->currentIndex(), 1);  // the contract's fee rows
  EXPECT_EQ(form_->qryHT->FieldByName("Name").AsString(), "预算合同清单关联费用");
  // A row chosen by code is not kept; the clicked one is.
  ASSERT_TRUE(form_->qryTree->Locate("GUIDA", "S2"));
  EXPECT_EQ(LedgerRow(), "S2");
  form_.reset();
  Open();
  // A was clicked and S2 was reached by code afterwards, so opening on A shows which of the two
  // was kept.
  EXPECT_EQ(LedgerRow(), "A");
  EXPECT_EQ(TreeRow(), "A");
  // A kept row that is gone leaves the first row selected.
  form_.reset();
  // Without the flag A is no longer in the navigation tree, although the contract itself is still
  // live.
  Exec("Update ContractHT Set IsSon = 0 Where GUIDA = 'A'");
  Open();
  EXPECT_EQ(LedgerRow(), "S1");
}

TEST_F(LedgerNavigation, CardsShowTheCompanionRowsWithDatesInTheProgramsFormat) {
  FillTree();
  // The format is a global setting, so it is saved here and put back at the end for the tests that
  // follow.
  const QString format = SysInfo.Formate.ShortDateFormat;
  SysInfo.Formate.ShortDateFormat = "yyyy-mm-dd";
  // The dates are stored in different ways on purpose. 2024/3/5 must be shown as 2024-03-05, and a
  // text that is no date must come out blank.
  Exec("Update ContractHTA Set MakeDate = '2024/3/5', KGDate = '不详', JGDate = '', CBDW = '承包甲', GKRY = '李四', "
       "JJFS = '固定总价' Where GUIDA = 'A'");
  Exec("Insert Into ContractFYTaiCustom (GUIDA, Name, TaiType, IsDel) Values ('TY', '现场签证', 2, 0)");
  // The visa names its type by GUIDA, and the card has to look up the name 现场签证 through it.
  Exec("Update ContractHT Set FYTaiTypeGUID = 'TY' Where GUIDA = 'V'");
  Exec("Update ContractQZA Set ZY = '基坑加深', JYNR = '第一行\n第二行', BZDate = '2024.12.1' Where GUIDA = 'V'");
  AddLedgerRow("L", kS2, kS2 + "00000002", 3, "函件一", "HJ-1");
  // AddLedgerRow makes no companion row for a letter, so the one its card reads is inserted here.
  Exec("Insert Into ContractHJA (GUIDA, Code, Name, FWUnit, SDDate, IsDel) Values ('L', 'HJ-1', '函件一', '监理部', "
       "'2025-1-2', 0)");
  Open();
  ASSERT_TRUE(Select("A"));
  form_->btnTaiInfo->click();
  EXPECT_EQ(form_->pcDetail->currentWidget(), form_->ContractCard);
  struct Case {
    TLedgerCard* card;
    const char* field;
    QString shown;
  };
  const std::vector<Case> contract = {{form_->ContractCard, "Code", "HT-1"},       {form_->ContractCard, "MakeDate", "2024-03-05"},
                                      {form_->ContractCard, "KGDate", ""},        {form_->ContractCard, "CBDW", "承包甲"},
                                      {form_->ContractCard, "GKRY", "李四"},       {form_->ContractCard, "JJFS", "固定总价"}};
  for (const Case& c : contract) EXPECT_EQ(c.card->Text(c.field), c.shown) << c.field;
  // The card stays chosen from row to row; a visa shows its own card.
  ASSERT_TRUE(Select("V"));
  EXPECT_EQ(form_->pcDetail->currentWidget(), form_->VisaCard);
  const std::vector<Case> visa = {{form_->VisaCard, "ProjectName", ProjectName}, {form_->VisaCard, "ZY", "基坑加深"},
                                  {form_->VisaCard, "JYNR", "第一行\n第二行"},   {form_->VisaCard, "BZDate", "2024-12-01"},
                                  {form_->VisaCard, "TaiTypeName", "现场签证"}};
  for (const Case& c : visa) EXPECT_EQ(c.card->Text(c.field), c.shown) << c.field;
  form_->btnTaiAmounts->click();
  EXPECT_EQ(form_->pcDetail->currentIndex(), 2);
  // Correspondence has only its card; a section neither.
  ASSERT_TRUE(Select("L"));
  // The letter has no amounts page, so its card is shown although the amounts were chosen on the
  // visa just before.
  EXPECT_EQ(form_->pcDetail->currentWidget(), form_->LetterCard);
  EXPECT_FALSE(form_->btnTaiAmounts->isVisible());
  // No type was set for this letter, so its type name stays empty.
  const std::vector<Case> letter = {{form_->LetterCard, "FWUnit", "监理部"}, {form_->LetterCard, "SDDate", "2025-01-02"},
                                    {form_->LetterCard, "TaiTypeName", ""}};
  for (const Case& c : letter) EXPECT_EQ(c.card->Text(c.field), c.shown) << c.field;
  ASSERT_TRUE(Select("S1"));
  EXPECT_EQ(form_->pcDetail->currentIndex(), 0);
  EXPECT_FALSE(form_->btnTaiInfo->isVisible());
  SysInfo.Formate.ShortDateFormat = format;
}

TEST_F(LedgerNavigation, FindingWalksTheNamesAndIsOfferedOnlyWithANamedRow) {
  // Opened on an empty ledger first: the window then holds blank placeholder rows, and neither
  // finding nor colouring makes sense on them.
  Open();
  EXPECT_FALSE(form_->actFindRun->isEnabled());
  EXPECT_FALSE(form_->btnFillColor->isEnabled());
  form_.reset();
  FillTree();
  Open();
  ASSERT_TRUE(form_->actFindRun->isEnabled());
  ASSERT_TRUE(Select("S1"));
  form_->cbFindField->setCurrentIndex(form_->cbFindField->findText("台账名称"));
  form_->edtFind->setText("合同");
  form_->actFindRun->trigger();
  // The four hits are 土建合同, 分包合同, 安装合同 and 总包合同; the sections and the visa do not contain the
  // word.
  EXPECT_EQ(form_->FFind->Current()->HitCount(), 4);
  form_->actFindNext->trigger();
  // The search started from S1, so the first step lands on A. The navigation tree must follow, as
  // it does for a selection by hand.
  EXPECT_EQ(LedgerRow(), "A");
  EXPECT_EQ(TreeRow(), "A");
  form_->actFindNext->trigger();
  EXPECT_EQ(LedgerRow(), "K");
  form_->cbFindField->setCurrentIndex(form_->cbFindField->findText("台账编码"));
  // Lower case on purpose: the code is HT-3, so the search must ignore case.
  form_->edtFind->setText("ht-3");
  form_->actFindRun->trigger();
  EXPECT_EQ(form_->FFind->Current()->HitCount(), 1);
}

TEST_F(LedgerNavigation, NoticesReloadAndKeepTheLedgerBarItem) {
  FillTree();
  Open();
  ASSERT_TRUE(Select("B"));
  // Written past the window's dataset, so the new name can appear only if the notice really
  // reloads the ledger.
  Exec("Update ContractHT Set Name = '安装合同（改）' Where GUIDA = 'B'");
  for (int notice : {MSG_REROUNDED, MSG_DATESREWRITTEN, MSG_PROJECTCHANGED}) {
    // Set anew before each notice, as it names the row the reload has to come back to.
    form_->FReselectGUID = "B";
    TMsgInfoEvent event;
    event.MsgType = notice;
    form_->DoMsgInfo(event);
    EXPECT_EQ(LedgerRow(), "B") << notice;
    EXPECT_EQ(form_->qryTaiList->FieldByName("Name").AsString(), "安装合同（改）") << notice;
    EXPECT_TRUE(form_->gdTaiList->FindNodeByKey(kS1).Expanded()) << notice;
  }
  // The bar item is a global value, so it is saved and restored around the check. The notice must
  // write it to FormConfig as the text 1.
  const int item = LedgerMenuItemIndex;
  LedgerMenuItemIndex = 1;
  TMsgInfoEvent store;
  store.MsgType = MSG_STOREVIEWSTATE;
  form_->DoMsgInfo(store);
  EXPECT_EQ(Scalar("Select Value From FormConfig Where Form = 'TfmContract' And Control = 'MenuTZGL' And Key = 'CurItem'")
                .toString(),
            "1");
  LedgerMenuItemIndex = item;
}

TEST_F(LedgerWindow, DeletedFeeRowsTakeTheirAnnexesAndTheGridKeepsTheEntrysRows) {
  Fill();
  AddFeeRow("A", "人工费", 20);
  AddFeeRow("A", "材料费", 30);
  AddFeeRow("B", "机械费", 40);
  AddVisaFeeRow("V", "机械", 8, 7);
  // An annex names its fee row in GUIDC and its entry in GUIDD. The keys A-材料费 and V-人工 are those
  // built by the fee row helpers.
  Exec("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FjName, FJType, AutoID, Source, IsDel) Values "
       "('F1', 'A-材料费', 'A', '材料单.pdf', 1, 5, 3, 0), ('F2', 'V-人工', 'V', '签证单.pdf', 1, 6, 4, 0)");
  Open();
  // Needed for the annex window, which the ASSERT below and the loop rely on; showing the ledger
  // window is not counted on for that.
  form_->ModuleOpened();
  ASSERT_NE(form_->FAnnexForm, nullptr);
  struct Case {
    const char* entry;
    db::Query* fees;
    widgets::GridView* grid;
    const char* nameField;
    const char* deleted;
    QStringList left;
    const char* annex;
  };
  for (const Case& c : {Case{"A", form_->qryHT, form_->gdListHT, "Name", "材料费", {"预算合同清单关联费用", "人工费"}, "F1"},
                        Case{"V", form_->qryQZ, form_->gdListQZ, "FYName", "人工", {"机械"}, "F2"}}) {
    ASSERT_TRUE(Select(c.entry));
    EXPECT_EQ(form_->FAnnexForm->Owner(), c.entry);
    ASSERT_TRUE(c.fees->Locate(c.nameField, c.deleted));
    c.grid->SelectRows({c.fees->RecNo() - 1});
    form_->DeleteFeeRows(c.fees == form_->qryQZ);
    QStringList left;
    for (int r = 0; r < c.fees->RecordCount(); ++r) left << c.fees->RowValue(r, c.fees->FieldIndex(c.nameField)).toString();
    EXPECT_EQ(left, c.left) << c.entry;
    // The annex is checked after saving, when its deletion must have reached the table.
    ASSERT_TRUE(form_->SaveLedgerData());
    EXPECT_EQ(Scalar("Select IsDel From ContractFjList Where GUIDA = :g", {{"g", c.annex}}).toInt(), -1) << c.entry;
  }
  // The contract's amount counts its own rows only.
  EXPECT_EQ(Scalar("Select Money From ContractHTA Where GUIDA = 'A'").toDouble(), 120);
  // The deleted fee took its approved 100 with it, which leaves the 7 of the other row.
  EXPECT_EQ(Scalar("Select TaiMoney From ContractHT Where GUIDA = 'V'").toDouble(), 7);
}

// The pricing rows of a visa fee row, both sides, by the column that names the fee row.
const std::pair<const char*, const char*> kPricing[] = {
    {"QZZJ_SWL_List", "GUIDB"},        {"QZZJ_SWL_FYMX", "GUIDD"},       {"QZZJ_SWL_AQWMSGF", "GUIDD"},
    {"QZZJ_SWL_GFSJ", "GUIDD"},        {"QZZJ_EditHTQD_Tree", "GUIDC"},  {"QZZJ_EditHTQD_FBFX", "GUIDC"},
    {"QZZJ_EditHTQD_FBFXMX", "GUIDC"}, {"QZZJ_EditHTQD_CSXM", "GUIDC"},  {"QZZJ_EditHTQD_CSXMMX", "GUIDC"},
    {"QZZJ_EditHTQD_FYHZ", "GUIDC"},   {"QZZJ_EditHTQD_GLJ", "GUIDC"},   {"QZZJ_EditHTQD_QTXM", "GUIDC"}};

// Puts two rows, with Method 1 and 2, into each table of kPricing and a single bill row into
// CJZDWFBFX. The keys contain fee, table and method, so several fee rows can be priced side by
// side.
void AddPricing(const QString& fee) {
  for (const auto& [table, key] : kPricing)
    for (int method : {1, 2})
      dmData().ConJS.Execute(QString("Insert Into %1 (GUIDA, %2, Method, IsDel) Values (:a, :f, :m, 0)").arg(table, key),
                             {{"a", fee + "-" + table + QString::number(method)}, {"f", fee}, {"m", method}});
  dmData().ConJS.Execute("Insert Into CJZDWFBFX (GUIDA, GUIDC, IsDel) Values (:a, :f, 0)",
                         {{"a", fee + "-bill"}, {"f", fee}});
}

// Live pricing rows of the fee row in each table, then its live bill rows.
QList<int> LivePricing(const QString& fee) {
  const auto count = [&](const QString& sql) { return dmData().ConJS.ScalarValue(sql, {{"f", fee}}).toInt(); };
  QList<int> live;
  for (const auto& [table, key] : kPricing)
    live << count(QString("Select Count(*) From %1 Where %2 = :f And IsDel >= 0").arg(table, key));
  live << count("Select Count(*) From CJZDWFBFX Where GUIDC = :f And IsDel >= 0");
  return live;
}

TEST_F(LedgerWindow, DeletedVisaFeeRowsTakeTheirPricingRowsInTheTransactionOfTheirBillRows) {
  Fill();
  AddVisaFeeRow("V", "机械", 8, 7);
  AddVisaFeeRow("V", "材料", 3, 2);
  for (const char* fee : {"V-人工", "V-机械", "V-材料"}) AddPricing(fee);
  // A fully priced fee row reads as a 2 for each pricing table and then 1 for the bill row; a
  // deleted one as zeros of the same length.
  const QList<int> priced = QList<int>(std::size(kPricing), 2) << 1;
  const QList<int> none = QList<int>(std::size(kPricing) + 1, 0);
  Open();
  ASSERT_TRUE(Select("V"));
  // Selects one fee row by name and deletes it as the window would. An ASSERT that fails here
  // leaves the lambda, not the test.
  const auto remove = [&](const char* name) {
    ASSERT_TRUE(form_->qryQZ->Locate("FYName", name));
    form_->gdListQZ->SelectRows({form_->qryQZ->RecNo() - 1});
    form_->DeleteFeeRows(true);
  };
  remove("人工");
  EXPECT_EQ(LivePricing("V-人工"), none);
  // The neighbour's rows must be untouched, so the deletion has to go by the fee row's key and not
  // by the visa's.
  EXPECT_EQ(LivePricing("V-机械"), priced);

  // A pricing row that cannot be deleted keeps the bill rows and the other pricing rows too.
  Exec("Create Trigger Refuse Before Update On QZZJ_EditHTQD_QTXM When NEW.GUIDC = 'V-机械' "
       "Begin Select Raise(Abort, 'refused'); End");
  remove("机械");
  // One refused table must undo the others: the list is as full as before, the bill row at its end
  // included.
  EXPECT_EQ(LivePricing("V-机械"), priced);
  // Lifted again, so that deleting the whole visa below is not refused as well.
  Exec("Drop Trigger Refuse");

  // Deleting the visa takes the pricing and bill rows of the fee rows it still has.
  answers_ = {1};
  form_->DeleteInfo();
  // This fee row was never deleted by itself, so its rows can have gone only with the visa.
  EXPECT_EQ(LivePricing("V-材料"), none);
  EXPECT_EQ(Scalar("Select IsDel From ContractHT Where GUIDA = 'V'").toInt(), -1);
}

TEST_F(LedgerWindow, TheAnnexOfTheContractOrOfTheFocusedFeeRowIsSelected) {
  Fill();
  AddFeeRow("A", "人工费", 20);
  AddFeeRow("A", "材料费", 30);
  // The SID of the contract's companion row. The annex FB gets this number plus one as its AutoID,
  // which ties it to the budget bill; F0 and FL carry other numbers.
  const int sid = Scalar("Select SID From ContractHTA Where GUIDA = 'A'").toInt();
  Exec(QString("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, FjName, FJType, AutoID, Source, IsDel) Values "
               "('F0', '', 'A', '说明.pdf', 1, 99, 3, 0), ('FB', '', 'A', '预算清单.xls', 1, %1, 3, 0), "
               "('FL', 'A-人工费', 'A', '人工单.pdf', 1, 7, 3, 0)").arg(sid + 1));
  Open();
  ASSERT_TRUE(Select("A"));
  EXPECT_EQ(form_->qryFjList->FieldByName("GUIDA").AsString(), "FB");
  struct Case {
    const char* fee;
    const char* annex;
  };
  // 人工费 has an annex of its own through GUIDC. 材料费 has none, so F0 of the contract is selected,
  // and the budget-bill fee leads back to FB.
  for (const Case& c : {Case{"人工费", "FL"}, Case{"材料费", "F0"}, Case{"预算合同清单关联费用", "FB"}}) {
    ASSERT_TRUE(form_->qryHT->Locate("Name", c.fee));
    EXPECT_EQ(form_->qryFjList->FieldByName("GUIDA").AsString(), c.annex) << c.fee;
  }
}

// "表格设置" of both windows keeps each grid's layout under the one form key of the contract list.
TEST_F(LedgerWindow, ColumnSettingsOfBothWindowsAreKeptUnderTheContractListsKey) {
  // AppDir is a global path. It points to a temporary folder during the test, so files looked up
  // or written under it do not touch the real program folder, and it is put back at the end.
  QTemporaryDir program;
  const QString savedAppDir = AppDir;
  AppDir = program.path() + "/";
  ASSERT_TRUE(QDir().mkpath(AppDir + "Data/Moban"));
  Fill();
  Open();
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& settings = static_cast<TfmSetgdField&>(d);
    // The settings dialog has one row per column, found by its field name; changing UseCaption
    // there changes the heading.
    EXPECT_TRUE(settings.qryField->Locate("DBFieldName", QStringLiteral("Remark")));
    settings.qryField->Edit();
    settings.qryField->FieldByName("UseCaption").SetValue(QStringLiteral("说明"));
    settings.qryField->Post();
    settings.btnSave->click();
    return settings.result();
  }));
  form_->btnSetGrid->click();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(form_->gdTaiList->ColumnByFieldName("Remark")->Caption(), "说明");
  // The form name stored is that of the contract list although the ledger window saved it; gdName
  // tells the two windows' grids apart.
  EXPECT_EQ(Scalar("Select UseCaption From SetgdField Where fmName = 'TfmContractTai' And gdName = 'gdTaiList' "
                   "And DBFieldName = 'Remark'").toString(),
            "说明");
  form_.reset();
  Open();
  EXPECT_EQ(form_->gdTaiList->ColumnByFieldName("Remark")->Caption(), "说明");

  // The contract list's grid, under the same key, is its own.
  TfmContractTai list;
  list.resize(1000, 600);
  list.show();
  QStringList offered;
  // Notes the columns the list's dialog offers and closes it without saving, so the settings stay
  // as they are.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& settings = static_cast<TfmSetgdField&>(d);
    for (int r = 0; r < settings.qryField->RecordCount(); ++r)
      offered << settings.qryField->RowValue(r, settings.qryField->FieldIndex("DBFieldName")).toString();
    settings.btnClose->click();
    return settings.result();
  }));
  list.btnSetGrid->click();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // ShiFuMoney belongs to the contract list and TaiMoney to the ledger tree. Finding the second
  // here would mean that the shared form key had mixed the two layouts.
  EXPECT_TRUE(offered.contains("ShiFuMoney")) << offered.join(",").toStdString();
  EXPECT_FALSE(offered.contains("TaiMoney"));
  // The caption changed in the ledger window must not reach the list's own remark column.
  EXPECT_EQ(list.gdListView->ColumnByFieldName("Memo")->Caption(), "备注");
  AppDir = savedAppDir;
}

}  // namespace
