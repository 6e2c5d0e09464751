// The description page and the four ledger summaries.
#include "app/progress/uSelQZ.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uWinMessages.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QLineEdit>
#include <QPushButton>

namespace settle_test {
namespace {

using namespace settlement;

// Tests the description page and the ledger summaries of a contract. AddEntry writes approved
// entries to ContractQZA, and Choose replaces the window's chooser step with one that ticks given
// keys and hands the list to the window's apply callback. Summary rows change in the window's
// queries first and reach FinishWork_QTHZ with SaveDataLists, while IsApply in the ledger can be
// read before that save. One test uses the real chooser dialog through a hook, and the first two
// cover the description rows and the note.
class SummaryTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // Ledger entries of the contract, approved.
  void AddEntry(const QString& key, const QString& code, double money) {
    // IsApply starts at 0; taking the entry into a summary sets it to 1 and giving it up sets it
    // back.
    Insert("ContractQZA", {{"GUIDA", key}, {"GLHTID", "c1"}, {"BSJZ", "已通过"}, {"IsDel", 0}, {"Code", code},
                           {"Name", "台账" + code}, {"Money", money}, {"IsApply", 0}});
  }
  // A chooser that offers the entries, ticked as asked, the summary's own marked held.
  void Choose(TfmFinishWorkMain& w, const QStringList& ticked) {
    // The step is stored in the window and runs after Choose has returned, so ticked is captured
    // by value. The fixture outlives the call and is captured by pointer.
    w.Steps.ChooseLedgerEntries = [this, ticked](const QString& contract, const QString&, db::DataSet& summary,
                                                 const std::function<void(db::DataSet&)>& apply) {
      chosenContract = contract;
      db::MemTable list;
      for (const char* f : {"GUIDA", "Code", "Name"}) list.AddFieldDef(f, db::FieldType::Text, 100);
      list.AddFieldDef("Money", db::FieldType::Float);
      for (const char* f : {"IsSel", "Ver"}) list.AddFieldDef(f, db::FieldType::Integer);
      list.CreateDataSet();
      // The ledger is read again at each call, so figures changed between two selections reach the
      // window.
      for (const QVariantList& e : Rows("Select GUIDA, Code, Name, Money From ContractQZA Order By SID")) {
        // A soft-deleted row can still be in the summary's data. With IsDel = -1 it counts as not
        // held, which leads to its revival instead of a second row. Locate also moves the
        // summary's cursor.
        const bool held = summary.Locate("GUIDC", e[0]) && summary.FieldByName("IsDel").AsInteger() >= 0;
        list.Append();
        // The four selected columns match the first four field definitions in order: GUIDA, Code,
        // Name, Money.
        for (int i = 0; i < 4; ++i) list.Fields(i).SetValue(e[i]);
        list.FieldByName("Ver").SetAsInteger(held ? 1 : 0);
        list.FieldByName("IsSel").SetAsInteger(ticked.contains(e[0].toString()) ? 1 : 0);
        list.Post();
      }
      // The list lives only inside this call, so apply must be done with it before the step
      // returns.
      apply(list);
      return true;
    };
  }
  static int Applied(const QString& key) {
    return Scalar("Select IsApply From ContractQZA Where GUIDA = :g", {{"g", key}}).toInt();
  }
  QString chosenContract;
};

TEST_F(SummaryTest, TheDescriptionRowsAreMadeWhenFirstNeededAndTheNoteKeepsItsBytes) {
  // The window opens on the contract's root, which shows its description.
  TfmFinishWorkMain& w = Window();
  ASSERT_EQ(w.PageControlMain->ActivePage(), w.tsBZSM);
  const QString node = Node("c1", nkDescription);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_BZSM Where GUIDB = :n", {{"n", node}}), 1) << "at the first opening";
  // Opening the page makes the note's row but not the description's, which waits for the first
  // save.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_GCSM Where GUIDB = :n", {{"n", node}}), 0);
  ProjectModified = 0;
  w.edtJSDW->setText("建设方");
  // QLineEdit emits textEdited for user input only, not for setText, so the typing is imitated by
  // emitting it.
  emit w.edtJSDW->textEdited("建设方");
  EXPECT_EQ(ProjectModified, 1);
  // A note written by another program, not touched here.
  const QByteArray note = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 \\'d4\\'ad\\'ce\\'c4\\par}";
  // The note is stored behind the window's back. Its bytes would not survive being loaded into the
  // editor and written out again, so finding them equal later shows that an unedited note is not
  // rewritten.
  Exec("Update FinishWork_BZSM Set Content = :b Where GUIDB = :n", {{"b", note}, {"n", node}});
  // Leaving the page saves the typed unit name, and returning loads the note just stored.
  Open(Node("c1", nkFeeDetails));
  Open(Node("c1", nkDescription));
  EXPECT_EQ(Count("Select Count(*) From FinishWork_GCSM Where GUIDB = :n And JSUnit = '建设方' And GUIDE = 'c1'",
                  {{"n", node}}),
            1)
      << "the first save makes the description row";
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_GCSM Where GUIDB = :n", {{"n", node}}), 1) << "and only one";
  EXPECT_EQ(Scalar("Select Content From FinishWork_BZSM Where GUIDB = :n", {{"n", node}}).toByteArray(), note);
  EXPECT_EQ(w.edtBZSMContent->toPlainText().trimmed(), "原文");
  // An edited note is written and reads back with its text.
  ProjectModified = 0;
  // Changing the editor's text marks the project as modified without a further signal from the
  // test.
  w.edtBZSMContent->setPlainText("结算说明：按实结算");
  EXPECT_EQ(ProjectModified, 1);
  ASSERT_TRUE(w.SaveDataLists());
  // The text is compared, not the bytes, because the editor produces its own formatting around it.
  EXPECT_EQ(RichNoteText(Scalar("Select Content From FinishWork_BZSM Where GUIDB = :n", {{"n", node}}).toByteArray()),
            "结算说明：按实结算");
}

TEST_F(SummaryTest, ADescriptionRowWhoseFirstSaveFailedIsInsertedByTheNext) {
  TfmFinishWorkMain& w = Window();
  w.edtSGDW->setText("施工方");
  // The trigger refuses inserts only. If the failed save left the row looking stored, the next one
  // would try an update, which finds no row to change.
  Exec("Create Trigger no_gcsm Before Insert On FinishWork_GCSM Begin Select Raise(Abort, 'locked'); End");
  EXPECT_FALSE(w.SaveDataLists());
  Exec("Drop Trigger no_gcsm");
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_GCSM Where SGUnit = '施工方'"), 1);
}

TEST_F(SummaryTest, TakingLedgerEntriesIntoTheOtherSummary) {
  AddEntry("e1", "A1", 100);
  AddEntry("e2", "A2", 200);
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkOthers));
  std::vector<std::tuple<int, QString>> synced;
  // Replacing this step records how the total is passed on. The lambda holds a reference to
  // synced, which has to live as long as the step can be called.
  w.Steps.SyncFeeDetailTotal = [&](int kind, db::DataSet&, const QString& root) { synced.emplace_back(kind, root); };
  Choose(w, {"e1", "e2"});
  SendMsg(w.Handle(), WM_CMD_JGJSSelQZ);
  EXPECT_EQ(chosenContract, "c1");
  db::Query& rows = *w.qryQTHZ;
  EXPECT_EQ(rows.RecordCount(), 2);
  ASSERT_TRUE(rows.Locate("GUIDC", "e1"));
  EXPECT_EQ(rows.FieldByName("Code").AsString(), "A1");
  // The summaries are told apart by IsType: 3 here, 4 for claims and 1 for visas in the tests
  // below.
  EXPECT_EQ(rows.FieldByName("IsType").AsInteger(), 3);
  EXPECT_EQ(rows.FieldByName("IsStatus").AsInteger(), 0);
  EXPECT_EQ(rows.FieldByName("GUIDB").AsString(), Node("c1", nkOthers));
  EXPECT_EQ(Applied("e1"), 1);
  // Two entries were taken, yet the total is passed on once, after the whole list.
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_EQ(std::get<0>(synced[0]), 9);
  EXPECT_EQ(std::get<1>(synced[0]), Root("c1"));
  ASSERT_TRUE(w.SaveDataLists());

  // Unticked: the row goes (soft) and the entry is no longer applied.
  Choose(w, {"e2"});
  ASSERT_TRUE(w.SelectOtherEntries());
  EXPECT_EQ(rows.RecordCount(), 1) << "the live rows shown";
  EXPECT_EQ(Applied("e1"), 0);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Scalar("Select IsDel From FinishWork_QTHZ Where GUIDC = 'e1'").toInt(), -1);
  // Ticked again with new figures while the row is still here: the same row, revived and refreshed.
  Exec("Update ContractQZA Set Money = 150, Name = '改名' Where GUIDA = 'e1'");
  // e1 is ticked again after its row was saved as deleted, so this is a revival and not a new
  // entry.
  Choose(w, {"e1", "e2"});
  ASSERT_TRUE(w.SelectOtherEntries());
  ASSERT_TRUE(w.SaveDataLists());
  // Counted without a condition on IsDel, so a second row beside the deleted one would show up as
  // 2.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where GUIDC = 'e1'"), 1);
  EXPECT_EQ(Number("Select Money From FinishWork_QTHZ Where GUIDC = 'e1' And IsDel = 0"), 150);
  EXPECT_EQ(Applied("e1"), 1);
  // A live row of the other summaries takes the entry's current figures.
  Exec("Update ContractQZA Set Money = 250 Where GUIDA = 'e2'");
  Choose(w, {"e1", "e2"});
  ASSERT_TRUE(w.SelectOtherEntries());
  ASSERT_TRUE(rows.Locate("GUIDC", "e2"));
  // e2 stayed ticked throughout. Its row had 200 and now follows the ledger to 250.
  EXPECT_EQ(rows.FieldByName("Money").AsFloat(), 250);
}

// "选择台账" on a summary page: the ledger chooser of the settlement offers the contract's approved
// entries; those ticked there are taken, and the summary's total reaches its fee-detail line.
TEST_F(SummaryTest, TheLedgerChooserTakesTheTickedEntriesIntoTheSummaryAndItsTotalIntoTheFeeDetails) {
  AddEntry("e1", "SP1", 100);
  AddEntry("e2", "SP2", 40);
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkFeeDetails));
  Open(Node("c1", nkClaims));
  QStringList offered;
  widgets::DialogHook hook;
  // The callback runs while the chooser is open and must end it itself, here through btnOK. Its
  // return value is the result the dialog was closed with.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
    // The cast to a reference throws if some other dialog was opened, so the callback cannot go on
    // with a wrong one.
    auto& chooser = dynamic_cast<TfmSelQZ&>(d);
    EXPECT_EQ(chooser.Mode, TfmSelQZ::ModeSettlement);
    EXPECT_EQ(chooser.ContractGUID, "c1");
    db::Query& list = *chooser.qrySel;
    for (list.First(); !list.Eof(); list.Next()) offered << list.FieldByName("GUIDA").AsString();
    EXPECT_TRUE(list.Locate("GUIDA", "e1"));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    // The tick is posted before the click, so that the confirmed list contains it.
    list.Post();
    chooser.btnOK->click();
    return d.result();
  }));
  SendMsg(w.Handle(), WM_CMD_JGJSSelQZ);
  // No answer left over means the chooser really opened. Otherwise the checks inside the callback
  // would never have run.
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(offered, (QStringList{"e1", "e2"}));
  db::Query& rows = *w.qrySPHZ;
  ASSERT_TRUE(rows.Locate("GUIDC", "e1"));
  EXPECT_EQ(rows.FieldByName("Code").AsString(), "SP1");
  EXPECT_EQ(rows.FieldByName("IsType").AsInteger(), 4);
  EXPECT_FALSE(rows.Locate("GUIDC", "e2"));
  EXPECT_EQ(Applied("e1"), 1);
  // e1 counts with its 100 and the unticked e2 with its 40 does not. The line is already in the
  // database before SaveDataLists.
  EXPECT_DOUBLE_EQ(Number("Select JSMoney From FinishWork_FYMX Where GUIDB = :n And Code = 'C.3'",
                          {{"n", Node("c1", nkFeeDetails)}}),
                   100);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where GUIDC = 'e1' And IsType = 4 And IsDel = 0"), 1);
}

TEST_F(SummaryTest, ALiveVisaRowKeepsItsFiguresAndCancelOrAnotherPageChangesNothing) {
  AddEntry("v1", "Q1", 100);
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkVisas));
  Choose(w, {"v1"});
  ASSERT_TRUE(w.SelectVisaEntries());
  Exec("Update ContractQZA Set Money = 999 Where GUIDA = 'v1'");
  // v1 is selected a second time with 999 in the ledger. The visa row keeps 100, unlike the other
  // summary, where a live row is refreshed.
  ASSERT_TRUE(w.SelectVisaEntries());
  ASSERT_TRUE(w.qryQZHZ->Locate("GUIDC", "v1"));
  EXPECT_EQ(w.qryQZHZ->FieldByName("Money").AsFloat(), 100) << "a live visa row is left as it is";
  EXPECT_EQ(w.qryQZHZ->FieldByName("IsType").AsInteger(), 1);
  // Cancelled: nothing.
  w.Steps.ChooseLedgerEntries = [](const QString&, const QString&, db::DataSet&, const std::function<void(db::DataSet&)>&) {
    return false;
  };
  EXPECT_FALSE(w.SelectVisaEntries());
  // 2057 on a page that is no summary.
  int asked = 0;
  w.Steps.ChooseLedgerEntries = [&](const QString&, const QString&, db::DataSet&, const std::function<void(db::DataSet&)>&) {
    ++asked;
    return false;
  };
  // The bill page has no summary, so the command must end before the chooser step is reached.
  Open(Node("c1", nkBill));
  SendMsg(w.Handle(), WM_CMD_JGJSSelQZ);
  EXPECT_EQ(asked, 0);
  // Without the chooser the command is not there yet.
  w.Steps.ChooseLedgerEntries = nullptr;
  Open(Node("c1", nkClaims));
  shown_.clear();
  // With the step empty, the command shows a message on the claims page instead of calling it.
  SendMsg(w.Handle(), WM_CMD_JGJSSelQZ);
  EXPECT_EQ(shown_, QStringList{kUnderDevelopment});
}

TEST_F(SummaryTest, AnOtherSummaryCodeIsRefusedWhenAnyRowHasIt) {
  // Both rows are stored under the same node before the window opens, so they are shown together
  // and their codes can clash.
  Insert("FinishWork_QTHZ", {{"GUIDA", "o1"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"Code", "F1"}, {"Name", "一"}, {"IsDel", 0}});
  Insert("FinishWork_QTHZ", {{"GUIDA", "o2"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"Code", "F2"}, {"Name", "二"}, {"IsDel", 0}});
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkOthers));
  db::Query& rows = *w.qryQTHZ;
  ASSERT_TRUE(rows.Locate("GUIDA", "o2"));
  shown_.clear();
  // SetText follows the way of typed input, and the refusal comes at once, without a Post.
  rows.FieldByName("Code").SetText("F1");
  EXPECT_EQ(shown_, QStringList{"存在相同编号费用"});
  EXPECT_EQ(rows.FieldByName("Code").AsString(), "F2");
  // Looking for the duplicate goes through other rows, so the cursor must be brought back or the
  // next edit would hit the wrong one.
  EXPECT_EQ(rows.FieldByName("GUIDA").AsString(), "o2") << "the edited row stays current";
  rows.FieldByName("Code").SetText("F2");
  // shown_ was not cleared, so 2 means one more message: entering F2 again on the row that already
  // has it is refused too.
  EXPECT_EQ(shown_.size(), 2) << "its own code counts too";
  rows.FieldByName("Code").SetText("F3");
  EXPECT_EQ(rows.FieldByName("Code").AsString(), "F3");
  // The count is still 2, so the unused code F3 was taken without a message.
  EXPECT_EQ(shown_.size(), 2);
}

}  // namespace
}  // namespace settle_test
