// The progress window's sheets edited through their grids offscreen: the cells the focused row
// opens, a typed figure and the "同" button, locks and uniform rates from the window's commands with
// their boxes answered, the measured-quantity picker of a later build, and the period fee summary's
// mode and rate button.
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/GridFitCheck.h"
#include "tests/app/progress/GridTyping.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace progress_test {
namespace {

using namespace progress;

// Fixture that shows a real progress window of fixed size over a project with a monthly contract
// in period 1. Tests move through the window's navigation tree, type into its grids' item models,
// and read results from its datasets or from the database. The contract is added before the window
// is built, so the window finds it when loading.
class EditsWindowTest : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    AddMonthlyContract(1);
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 600);
    window->show();
  }
  void TearDown() override {
    // The window goes first, since its sheets work on the project that the base class tears down.
    window.reset();
    ProgreAppProject::TearDown();
  }
  TfmProgressPayment& W() { return *window; }
  // An ASSERT in a helper leaves only the helper; the calling test goes on, so a failed Click
  // shows up as later failures too.
  void Click(const QString& node) {
    ASSERT_TRUE(W().Sheets().qryTreeNavBar->Locate("GUIDA", node));
    W().OpenNavNode();
  }
  void OpenUnit(const char* unit = "c1U1") {
    Click(PageNode("c1", 1, 1));
    ASSERT_TRUE(W().Sheets().qryChildTreeHTN->Locate("GUIDC", unit));
    W().ChildTreeViewAClick();
  }
  // Takes the grid's own node key, not GUIDC; the column is found by field name, so moving columns
  // does not break the tests.
  QModelIndex Cell(widgets::TreeList& tree, const char* key, const char* field) {
    const widgets::TreeNode node = tree.FindNodeByKey(QString::fromLatin1(key));
    EXPECT_TRUE(node) << key;
    return node.Index(tree.ColumnByFieldName(QString::fromLatin1(field))->Id());
  }
  // Reads a row found by GUIDC instead of the current record. An empty figure comes back as 0, so
  // a 0 here does not tell null from zero.
  double F(db::DataSet& sheet, const char* row, const char* field) {
    return sheet.RowValue(sheet.FindRow("GUIDC", row), sheet.FieldIndex(field)).toDouble();
  }
  // The in-contract fee sheet of the unit shown with the key of its row of that code.
  QString OpenFeeRow(const char* code) {
    OpenUnit();
    W().pcHTN->SetActivePageIndex(int(TInContractSheet::Fees));
    db::Query& fees = *W().Sheets().qryHTNFYHZ;
    return fees.RowValue(fees.FindRow("Code", QString::fromLatin1(code)), fees.FieldIndex("GUIDA")).toString();
  }
  // The grids' own messages come as dialogs: they join the shown texts.
  void TellGridMessages(widgets::DialogHook& hook) {
    // Records each message and answers OK, so a test can count the messages. The handler holds the
    // fixture, hence the hook must not outlive it.
    hook.handler = [this](const widgets::DialogRequest& request) {
      shown_ << request.text;
      return widgets::DialogAnswer::Result(QMessageBox::Ok);
    };
  }
  // The input box answered with a text.
  static widgets::DialogAnswer Answer(const QString& text) {
    // Fills in the text and reports acceptance without clicking the box's button; what the caller
    // makes of the text is what gets tested.
    return widgets::DialogAnswer::Drive([text](QDialog& box) {
      static_cast<TfmInputBox&>(box).edtInput->setText(text);
      return int(QDialog::Accepted);
    });
  }

  std::unique_ptr<TfmProgressPayment> window;
};

TEST_F(EditsWindowTest, TheItemGridOpensTheRowsCellsByItsRulesAndTakesATypedFigure) {
  OpenUnit();
  widgets::TreeList& items = *W().gdHTNFBFX;
  db::Query& rows = *W().Sheets().qryHTNFBFX;
  // The items' tree is keyed by DataID.
  const char* item = "000000010000000100000001";
  // The section's key is the first 16 digits of the item's 24, eight for each level, so the item
  // lies below it.
  const char* section = "0000000100000001";
  // Of the declared figures the quantity of an item can be typed; its amount is calculated, and a
  // section takes no quantity.
  EXPECT_TRUE(items.CellEditable(Cell(items, item, "SBL")));
  EXPECT_FALSE(items.CellEditable(Cell(items, item, "SBMoney")));
  EXPECT_FALSE(items.CellEditable(Cell(items, section, "SBL")));
  EXPECT_EQ(items.EditPropertiesOf(Cell(items, item, "SDL")).buttonCaption, "同");

  // Setting the cell and posting the editor are two steps, and the figures are checked only after
  // the post. The 50 gives 1000, a price of 20, and shows as 50%, half of a contract quantity of
  // 100.
  ASSERT_TRUE(items.ItemModel()->setData(Cell(items, item, "SBL"), QStringLiteral("50"), Qt::EditRole));
  ASSERT_TRUE(items.PostEditor());
  EXPECT_DOUBLE_EQ(F(rows, "c1U1i1", "SBMoney"), 1000);
  EXPECT_DOUBLE_EQ(F(rows, "c1U1d", "SBMoney"), 1000) << "rolled up";
  EXPECT_EQ(items.DisplayTextOf(Cell(items, item, "SBBL")), "50%");
  EXPECT_EQ(items.DisplayTextOf(Cell(items, section, "SBL")), "");

  // "同" copies the declared quantity over an approved one.
  ASSERT_TRUE(items.ItemModel()->setData(Cell(items, item, "SDL"), QStringLiteral("7"), Qt::EditRole));
  ASSERT_TRUE(items.PostEditor());
  // The click is emitted without a mouse, so the row is made current by hand before it.
  ASSERT_TRUE(rows.Locate("GUIDC", "c1U1i1"));
  items.EmitButtonClick(Cell(items, item, "SDL"));
  EXPECT_DOUBLE_EQ(F(rows, "c1U1i1", "SDL"), 50);

  // The picker of measured quantities, cancelled: the row keeps its quantity.
  shown_.clear();
  {
    // The hook lives only in this block, so the checks after it run with no answers waiting.
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Reject());
    SendMsg(W().Handle(), WM_CMD_SelGCL);
    // No answer left over proves that the picker did open; a command nobody handled would
    // otherwise pass as a cancelled one.
    EXPECT_EQ(dialogs.PendingAnswers(), 0);
  }
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_DOUBLE_EQ(F(rows, "c1U1i1", "SDL"), 50);
}

// A text that is no number, typed into a figure cell of the item grid, enters 0 as the sheet's rule
// has it; the user is told so.
TEST_F(EditsWindowTest, ATextThatIsNoNumberTypedIntoAFigureCellEntersZeroAndSaysSo) {
  OpenUnit();
  widgets::TreeList& items = *W().gdHTNFBFX;
  db::Query& rows = *W().Sheets().qryHTNFBFX;
  // The two lambdas tie the shared check to this grid: one gives the item's cell for a field, the
  // other reads a figure by row.
  ExpectTextsThatAreNoNumberEnterZero(
      items, [&](const char* field) { return Cell(items, "000000010000000100000001", field); },
      [&](const char* row, const char* field) { return F(rows, row, field); }, shown_);
}

TEST_F(EditsWindowTest, AFeeCodeTypedIntoTheFeeGridRenamesThatCodeOnly) {
  // Fees A and A.1 of their own and B.1 beside them, all three in the total.
  Exec("Update ProgreHTNFYHZ Set Code = 'B.1', JSGS = '分部分项清单合计*费率', FL = 1 Where Code = 'F1'");
  Exec("Update ProgreHTNFYHZ Set Code = 'A', JSGS = '分部分项清单合计*费率', FL = 10 Where Code = 'F5'");
  Exec("Update ProgreHTNFYHZ Set Code = 'A.1', JSGS = '分部分项清单合计*费率', FL = 5 Where Code = 'F_'");
  // The total names the three codes side by side, so a rename that works on parts of the text
  // would damage it.
  Exec("Update ProgreHTNFYHZ Set JSGS = 'A+A.1+B.1', FL = 100 Where Code = 'F9'");
  // The unit is opened only after the updates, so the sheet loads the changed codes and formulas.
  OpenUnit();
  widgets::TreeList& items = *W().gdHTNFBFX;
  // Declaring 50 makes the item total 1000. The fees follow from it: A at 10% is 100, A.1 at 5% is
  // 50, B.1 at 1% is 10, together 160.
  ASSERT_TRUE(items.ItemModel()->setData(Cell(items, "000000010000000100000001", "SBL"), QStringLiteral("50"), Qt::EditRole));
  ASSERT_TRUE(items.PostEditor());
  W().pcHTN->SetActivePageIndex(int(TInContractSheet::Fees));
  widgets::TreeList& grid = *W().gdHTNFYHZ;
  db::Query& fees = *W().Sheets().qryHTNFYHZ;
  // Looked up anew at each use, because the codes change during the test.
  const auto row = [&](const char* code) { return fees.FindRow("Code", QString::fromLatin1(code)); };
  // A code that no row has reads as an empty text, which the checks on GUIDA below use to tell
  // whether the fee exists.
  const auto text = [&](const char* code, const char* field) {
    return row(code) < 0 ? QString() : fees.RowValue(row(code), fees.FieldIndex(field)).toString();
  };
  // Goes through the grid's own menu. The action is found by its caption, so a changed caption
  // would leave the sums as they were without an error here.
  const auto reSum = [&] {
    auto* menu = grid.findChild<QMenu*>("pmHTNFYHZ");
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text() == "重新计算汇总") action->trigger();
  };
  const auto typeCode = [&](const char* code, const QString& typed) {
    const QString key = text(code, "GUIDA");
    ASSERT_FALSE(key.isEmpty()) << code;
    const widgets::TreeNode node = grid.FindNodeByKey(key);
    ASSERT_TRUE(node) << code;
    grid.ItemModel()->setData(node.Index(grid.ColumnByFieldName("Code")->Id()), typed, Qt::EditRole);
    grid.PostEditor();
  };
  reSum();
  const double total = text("F9", "SBMoney").toDouble();
  EXPECT_DOUBLE_EQ(total, 100 + 50 + 10);

  // The typed b is stored as B. Only the whole code A may change in the formula: replacing the
  // letter everywhere would turn A.1 into B.1, a code already in use.
  typeCode("A", "b");
  EXPECT_FALSE(text("A.1", "GUIDA").isEmpty()) << "A.1 is no part of A";
  EXPECT_EQ(text("F9", "JSGS"), "B+A.1+B.1");
  for (const char* code : {"B", "A.1", "B.1"}) EXPECT_GE(row(code), 0) << code;
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNFYHZ Where Code = 'B.1' And IsDel = 0 And GUIDF = 'c1U1'"), 1);
  // An unchanged total after summing again shows that the renamed formula still reaches the same
  // three fees.
  reSum();
  EXPECT_DOUBLE_EQ(text("F9", "SBMoney").toDouble(), total);

  // A code another fee has is refused, the fee keeps its own.
  shown_.clear();
  // B.1 belongs to another fee, so the entry must leave both the row's code and the total's
  // formula alone.
  typeCode("B", "B.1");
  EXPECT_EQ(shown_, QStringList{"存在相同的费用项目编码。"});
  EXPECT_GE(row("B"), 0);
  EXPECT_EQ(text("F9", "JSGS"), "B+A.1+B.1");
}

TEST_F(EditsWindowTest, AFeeCodeOrRateThatCannotBeWrittenSaysItsFirstErrorOnce) {
  // The code's own write fails; the rate's fails when the period fee summary is written after it.
  struct TCase {
    const char* field;
    const char* typed;
    const char* trigger;
  } cases[] = {
      {"Code", "G", "Create Trigger fail_write Before Update Of Code On ProgreHTNFYHZ Begin Select Raise(Abort, 'disk full'); End"},
      {"FL", "5", "Create Trigger fail_write Before Update On ProgreFYHZ Begin Select Raise(Abort, 'disk full'); End"},
  };
  widgets::TreeList& grid = *W().gdHTNFYHZ;
  // The row is held by its key, since one of the cases tries to change its code.
  const QString key = OpenFeeRow("F5");
  widgets::DialogHook boxes;
  TellGridMessages(boxes);
  for (const TCase& c : cases) {
    // The trigger makes the database itself refuse the write, so the error travels the same way as
    // a real failure to write.
    Exec(c.trigger);
    shown_.clear();
    const widgets::TreeNode node = grid.FindNodeByKey(key);
    ASSERT_TRUE(node) << c.field;
    grid.ItemModel()->setData(node.Index(grid.ColumnByFieldName(c.field)->Id()), QString::fromLatin1(c.typed),
                              Qt::EditRole);
    grid.PostEditor();
    // Exactly one message is wanted: none would hide the failure, and two would mean that an outer
    // step reported it again.
    ASSERT_EQ(shown_.size(), 1) << c.field << ": " << shown_.join(" | ").toStdString();
    EXPECT_TRUE(shown_.front().contains("disk full")) << shown_.front().toStdString();
    EXPECT_EQ(Scalar("Select Code From ProgreHTNFYHZ Where GUIDA = :k", {{"k", key}}).toString(), "F5")
        << c.field << ": nothing of the entry was written";
    // Dropped in each round, because the next case creates a trigger of the same name.
    Exec("Drop Trigger fail_write");
  }

  // The payment rate of the period fee summary, written with the summary.
  Click(PageNode("c1", 1, 5));
  widgets::GridView& a = *W().gdFYHZ;
  db::Query& items = *W().Sheets().qryFYHZ;
  ASSERT_TRUE(items.Locate("Code", "A.1"));
  Exec("Create Trigger fail_write Before Update On ProgreFYHZ Begin Select Raise(Abort, 'disk full'); End");
  shown_.clear();
  // RecNo counts from 1 and grid rows from 0, hence the minus one; this needs the grid to show the
  // rows in the dataset's order.
  a.ItemModel()->setData(a.CellIndex(items.RecNo() - 1, a.ColumnByFieldName("TaxLabel")), QStringLiteral("80"),
                         Qt::EditRole);
  a.PostEditor();
  ASSERT_EQ(shown_.size(), 1) << "TaxLabel: " << shown_.join(" | ").toStdString();
  EXPECT_TRUE(shown_.front().contains("disk full")) << shown_.front().toStdString();
  // The rate is typed into TaxLabel but stored in Tax, which must still be the old 100.
  EXPECT_DOUBLE_EQ(Number("Select Tax From ProgreFYHZ Where Code = 'A.1' And Period = 1"), 100);
}

TEST_F(EditsWindowTest, AFailedFirstFeeSummaryLeavesNoRowsBehindThatLaterSavesCannotWrite) {
  // The period fee summary is made by the in-contract fee entry whose transaction then fails.
  widgets::TreeList& grid = *W().gdHTNFYHZ;
  const QString key = OpenFeeRow("F5");
  widgets::DialogHook boxes;
  TellGridMessages(boxes);
  // The test needs a period without a summary, as only then does the fee entry have to create its
  // rows.
  ASSERT_EQ(Count("Select Count(*) From ProgreFYHZ"), 0);
  // Only updates are refused, so newly inserted summary rows can get in before the failure; the
  // rollback has to take them out again.
  Exec("Create Trigger fail_write Before Update On ProgreFYHZ Begin Select Raise(Abort, 'disk full'); End");
  const widgets::TreeNode node = grid.FindNodeByKey(key);
  ASSERT_TRUE(node);
  grid.ItemModel()->setData(node.Index(grid.ColumnByFieldName("FL")->Id()), QStringLiteral("5"), Qt::EditRole);
  grid.PostEditor();
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ"), 0) << "rolled back";

  // Saving now writes what the window holds, once, and the one failure of a save is said once.
  shown_.clear();
  // The trigger still stands, so this save must fail too, and with a single message.
  EXPECT_FALSE(W().SaveDataLists()) << "the summary still cannot be written";
  EXPECT_EQ(shown_.size(), 1) << shown_.join(" | ").toStdString();
  Exec("Drop Trigger fail_write");
  shown_.clear();
  EXPECT_TRUE(W().SaveDataLists()) << shown_.join(" | ").toStdString();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join(" | ").toStdString();
  // The rate typed before the rollback was kept in the window and is written by the first save
  // that succeeds.
  EXPECT_DOUBLE_EQ(Number("Select FL From ProgreHTNFYHZ Where GUIDA = :k", {{"k", key}}), 5);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where Period = 1 And IsDel >= 0"), 12) << "the summary is made";
}

TEST_F(EditsWindowTest, LocksAndUniformRatesActOnTheSheetShown) {
  OpenUnit();
  db::Query& items = *W().Sheets().qryHTNFBFX;
  db::Query& unitPrice = *W().Sheets().qryHTNDJCS;
  W().pcHTN->SetActivePageIndex(int(TInContractSheet::UnitPrice));
  // In both calls the first argument picks the declared lock; the second sets it or lifts it.
  W().LockShownSheet(1, 1);
  EXPECT_EQ(unitPrice.FieldByName("SBLock").AsInteger(), 1);
  EXPECT_EQ(F(items, "c1U1i1", "SBLock"), 0) << "the items are not shown";
  // The shown sheet's current row is locked: the declared rate is refused with its message.
  shown_.clear();
  // No input box is answered here, since the locked row is refused before one would open.
  W().actSetAllSBBLExecute();
  EXPECT_EQ(shown_, QStringList{TProgreSheetCalc::LockedText(1)});
  W().LockShownSheet(1, 0);

  W().pcHTN->SetActivePageIndex(int(TInContractSheet::Items));
  widgets::DialogHook hook;
  // One text is no number and the other is far below zero; both go through the accepted box and
  // must leave the rate at 0.
  for (const QString& answer : {QString("abc"), QString("-1000")}) {
    hook.Push(Answer(answer));
    W().actSetAllSBBLExecute();
    EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBBL"), 0) << answer.toStdString() << " changes nothing";
  }
  hook.Push(widgets::DialogAnswer::Reject());
  W().actSetAllSBBLExecute();
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBBL"), 0) << "cancelled";
  hook.Push(Answer("60"));
  W().actSetAllSBBLExecute();
  EXPECT_EQ(hook.Requests().back().title, "统一设置申报比例");
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SBBL"), 60);
  // The rate typed once reaches the second item as well, and the approved rate follows the
  // declared one.
  EXPECT_DOUBLE_EQ(F(items, "c1U1i2", "SBBL"), 60);
  EXPECT_DOUBLE_EQ(F(items, "c1U1i1", "SDBL"), 60);
  // Each queued answer was used, so the box did open for the bad, the cancelled and the good
  // entry.
  EXPECT_EQ(hook.PendingAnswers(), 0);
}

TEST_F(EditsWindowTest, ThePeriodFeeSummaryShowsItsModeAndItsRateButtonOpensTheRateDialog) {
  Click(PageNode("c1", 1, 5));
  EXPECT_EQ(W().cbFYHZMode->count(), 2);
  EXPECT_EQ(W().cbFYHZMode->itemText(0), "本期产值*支付比例");
  EXPECT_EQ(W().cbFYHZMode->itemText(1), "累计产值*支付比例-累计已付");
  EXPECT_TRUE(W().cbFYHZMode->isEnabled()) << "the contract's first period with a summary";
  EXPECT_FALSE(W().gdFYHZ->ColumnByFieldName("LJCZ")->Visible()) << "mode 0";
  W().cbFYHZMode->setCurrentIndex(1);
  // Changing the index in code does not raise activated, which Qt sends only for a user's choice,
  // so it is emitted by hand.
  emit W().cbFYHZMode->activated(1);
  EXPECT_TRUE(W().gdFYHZ->ColumnByFieldName("LJCZ")->Visible());
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where ModeType = 1 And ProID = 1"), 5);
  // Back to mode 0, so the rate cells below are checked in the mode the page started with.
  W().cbFYHZMode->setCurrentIndex(0);
  emit W().cbFYHZMode->activated(0);

  widgets::GridView& a = *W().gdFYHZ;
  db::Query& rows = *W().Sheets().qryFYHZ;
  ASSERT_TRUE(rows.Locate("Code", "A.1"));
  const QModelIndex rate = a.CellIndex(rows.RecNo() - 1, a.ColumnByFieldName("TaxLabel"));
  EXPECT_EQ(a.EditPropertiesOf(rate).kind, widgets::EditorKind::Button);
  EXPECT_EQ(a.DisplayTextOf(rate), "100%");
  ASSERT_TRUE(rows.Locate("Code", "A.5"));
  // A.5 shows its rate as a plain label and so offers no way into the rate dialog.
  EXPECT_EQ(a.EditPropertiesOf(a.CellIndex(rows.RecNo() - 1, a.ColumnByFieldName("TaxLabel"))).kind,
            widgets::EditorKind::Label);
  // The look at A.5 moved the current record, and the cell to click is computed from RecNo, so A.1
  // must be located again.
  ASSERT_TRUE(rows.Locate("Code", "A.1"));
  widgets::DialogHook hook;
  QString title;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    auto& dialog = static_cast<TfmFYDivide&>(d);
    title = dialog.windowTitle();
    EXPECT_EQ(dialog.FeeKind, 0);
    dialog.btnOK->click();
    return dialog.result();
  }));
  a.EmitButtonClick(a.CellIndex(rows.RecNo() - 1, a.ColumnByFieldName("TaxLabel")));
  // The title is captured inside the dialog; had none opened, it would still be empty.
  EXPECT_EQ(title, "支付比例设置方式(合同内)");
  EXPECT_EQ(hook.PendingAnswers(), 0);
}

TEST_F(EditsWindowTest, ThePeriodFeeSummaryKeepsEveryColumnOnThePageInEitherMode) {
  Click(PageNode("c1", 1, 5));
  // The page starts in mode 0, so beginning with 1 makes both rounds a real switch, the first
  // showing the extra LJCZ column and the second hiding it.
  for (int mode : {1, 0}) {
    W().cbFYHZMode->setCurrentIndex(mode);
    emit W().cbFYHZMode->activated(mode);
    // Pending layout and resize events are handled first, otherwise widths from before the switch
    // could be measured.
    QApplication::processEvents();
    for (widgets::GridView* grid : {W().gdFYHZ, W().gdFYHZB, W().gdFYHZC})
      ExpectColumnsFit(*grid, " in mode " + std::to_string(mode));
  }
}

}  // namespace
}  // namespace progress_test

