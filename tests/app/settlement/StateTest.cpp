// What the settlement window remembers: the last state and the rows of its sheets in the per-window
// settings, the expanded rows through its expand queues, and the designed layouts of its grids.
#include "app/shell/uConfig.h"
#include "app/tools/uFieldHeaderFile.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;

// Checks what the settlement window stores about itself and finds again. The tests move through
// the window's pages and rows, trigger a save or a flush, and read the FormConfig or sheet tables
// directly; restoring is then tried from a different position. Expand changes go a longer way:
// Queue methods collect them, Flush methods write IsExpanded, and a queue is emptied only when its
// write succeeds. SetUp supplies one contract with its bill.
class StateTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // An entry that was never written reads as empty text, which the tests use to show that nothing
  // was stored.
  static QString Setting(const QString& control, const QString& key) {
    return Scalar("Select Value From FormConfig Where Form = 'TfmFinishWorkMain' And Control = :c And Key = :k",
                  {{"c", control}, {"k", key}})
        .toString();
  }
};

TEST_F(StateTest, TheLastStateIsWrittenAndReadBack) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U2");
  // The button turns pcRGFTC to its page 1, the index expected below.
  w.btnRGFTCQFB->click();
  w.SaveLastStatu();
  EXPECT_EQ(Setting("qryTreeNavBar", "Focused"), Node("c1", nkLabour));
  EXPECT_EQ(Setting("PageControlMain", "Index"), "3");
  EXPECT_EQ(Setting("qryChildTreeB", "Focused"), "c1U2");
  EXPECT_EQ(Setting("pcRGFTC", "Index"), "1");
  EXPECT_EQ(Setting("pcJSQD", "Index"), "") << "only the page shown";
  // Rows remembered on the way, with "-Focused" on the controls that go through SaveFocused.
  EXPECT_EQ(Setting("qryTreeNavBar-Focused", "NavBar"), Node("c1", nkLabour));
  // The entries form a chain: the bar remembers its node, the node its tree row, and the tree row
  // the page shown for it.
  EXPECT_EQ(Setting("qryTreeNavBar-Focused", Node("c1", nkLabour)), TreeRow("c1", "c1U2", 4));
  EXPECT_EQ(Setting("pcRGFTC-Focused", TreeRow("c1", "c1U2", 4)), "1");

  // Both page controls are moved to page 0 first, so 3 and 1 can come only from the stored state.
  w.PageControlMain->SetActivePageIndex(0);
  w.pcRGFTC->SetActivePageIndex(0);
  w.RestoreLastStatu();
  EXPECT_EQ(w.PageControlMain->ActivePageIndex(), 3);
  EXPECT_EQ(w.pcRGFTC->ActivePageIndex(), 1);
  EXPECT_EQ(w.gdRGFTree->FocusedNode().Value("GUIDC").toString(), "c1U2");
  // A page index that is no number reads as 0.
  w.GetConfig()->WriteValue("PageControlMain", "Index", "页");
  w.RestoreLastStatu();
  EXPECT_EQ(w.PageControlMain->ActivePageIndex(), 0);
}

TEST_F(StateTest, TheSheetsRowsAreRememberedUnderTheirUnitAndContract) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  // The last argument differs by sheet: 3 for the unit's row on the bill page, 4 on the labour
  // page. The same unit therefore has two keys.
  const QString unit = TreeRow("c1", "c1U1", 3);
  // The cursors are placed first, because RememberSheetFocus stores the rows that are current when
  // it is called.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i2"));
  ASSERT_TRUE(w.qryJSQTXM->Locate("Name", "人工"));
  const QString otherItem = w.qryJSQTXM->FieldByName("GUIDA").AsString();
  w.RememberSheetFocus();
  // The key is the unit's row key followed directly by the contract's, here unit + c1.
  EXPECT_EQ(Setting("qryJSFBFX-Focused", unit + "c1"), "c1U1i2");
  EXPECT_EQ(Setting("qryJSCSXM-Focused", unit + "c1"), "c1U1zr");
  EXPECT_EQ(Setting("qryJSQTXM-Focused", unit + "c1"), otherItem);
  EXPECT_EQ(Setting("qryChildTreeA-Focused", Node("c1", nkBill)), unit);
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  ASSERT_TRUE(w.qryRGFTC->Locate("GUIDA", "c1U1i2"));
  // With a name given, one sheet is remembered under that plain name, without the -Focused ending
  // of the call above.
  w.RememberSheetFocus("qryRGFTC");
  // Both keys are the same in this data, hence the doubled text.
  EXPECT_EQ(Setting("qryRGFTC", TreeRow("c1", "c1U1", 4) + "c1"), "c1U1i2c1U1i2") << "its GUIDC, then its GUIDA";
  // The labour sheet finds it again after another unit.
  ChooseLabourRow("c1U2");
  EXPECT_EQ(w.qryRGFTC->FieldByName("GUIDA").AsString(), "c1U2i1");
  ChooseLabourRow("c1U1");
  EXPECT_EQ(w.qryRGFTC->FieldByName("GUIDA").AsString(), "c1U1i2");
}

TEST_F(StateTest, AnExpandAndItsOppositeLeaveOneStatement) {
  TfmFinishWorkMain& w = Window();
  // The first argument says whether the user did it. With false, and RecordAllExpands off, nothing
  // is queued.
  w.QueueExpandJSFBFX(false, "5", 1, "g");
  EXPECT_TRUE(w.JSFBFXExpands.IsEmpty()) << "neither the user nor a display command";
  // A collapse and then an expand of row 5: the later one replaces the earlier, so a single entry
  // with the value 1 is left.
  w.QueueExpandJSFBFX(true, "5", 0, "g");
  w.QueueExpandJSFBFX(true, "5", 1, "g");
  ASSERT_EQ(w.JSFBFXExpands.Entries().size(), 1u);
  EXPECT_EQ(w.JSFBFXExpands.Entries()[0].expanded, 1);
  // With this switch on, a change that is not the user's is queued too.
  w.RecordAllExpands = true;
  w.QueueExpandCLTC(false, "9", 1);
  EXPECT_EQ(w.CLTCExpands.Entries().size(), 1u);
}

TEST_F(StateTest, AFailedFlushKeepsTheQueueForTheNext) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  // SID identifies the stored row, and the flush writes to the row that has it.
  const int sid = Scalar("Select SID From FinishWork_JSFBFX Where GUIDC = 'c1U1d'").toInt();
  w.QueueExpandJSFBFX(true, QString::number(sid), 0, "c1U1d");
  // The trigger makes a write of IsExpanded fail, so the flush has to return false and keep its
  // entry for the second try.
  Exec("Create Trigger no_expand Before Update Of IsExpanded On FinishWork_JSFBFX Begin Select Raise(Abort, 'x'); End");
  EXPECT_FALSE(w.FlushExpandJSFBFX());
  EXPECT_EQ(w.JSFBFXExpands.Entries().size(), 1u);
  Exec("Drop Trigger no_expand");
  EXPECT_TRUE(w.FlushExpandJSFBFX());
  EXPECT_TRUE(w.JSFBFXExpands.IsEmpty());
  // The collapse queued before the failure is the value written in the end.
  EXPECT_EQ(Scalar("Select IsExpanded From FinishWork_JSFBFX Where SID = :s", {{"s", sid}}).toInt(), 0);
}

TEST_F(StateTest, ARowNotStoredIsFoundByItsBillRowOnTheBillSheetsOnly) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  const QString unit = TreeRow("c1", "c1U1", 3);
  // Both rows start collapsed and have a quote in their keys, which would break a statement that
  // pasted the key in.
  Insert("FinishWork_JSFBFX", {{"GUIDA", "q'1"}, {"GUIDB", unit}, {"GUIDC", "q'1"}, {"GUIDE", "c1"}, {"IsExpanded", 0}});
  Insert("FinishWork_JSQTXM", {{"GUIDA", "o'1"}, {"GUIDB", unit}, {"GUIDC", "o'1"}, {"GUIDE", "c1"}, {"IsExpanded", 0}});
  // With -1 as SID no stored row matches, and the fourth argument is used to find it by GUIDC.
  w.QueueExpandJSFBFX(true, "-1", 1, "q'1");
  // This queue takes no bill row key. Its flush succeeds but changes no row.
  w.QueueExpandJSQTXM(true, "-1", 1);
  EXPECT_TRUE(w.FlushExpandJSFBFX());
  EXPECT_TRUE(w.FlushExpandJSQTXM());
  EXPECT_EQ(Scalar("Select IsExpanded From FinishWork_JSFBFX Where GUIDC = 'q''1'").toInt(), 1) << "a quote in the key";
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSQTXM Where IsExpanded = 1"), 0);
  // The user's expansions reach the queue and are written before the sheet is read again.
  const int sid = Scalar("Select SID From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").toInt();
  w.QueueExpandJSFBFX(true, QString::number(sid), 1, "c1U1i1");
  // Loading must flush first; otherwise the sheet would be read with the old state and the user's
  // expansion lost from view.
  w.LoadJSFBFX();
  EXPECT_EQ(Scalar("Select IsExpanded From FinishWork_JSFBFX Where SID = :s", {{"s", sid}}).toInt(), 1);
  EXPECT_TRUE(w.TreeList_JSFBFX->FindNodeByKey("000000010000000100000001").Expanded());
}

TEST_F(StateTest, TheDesignedLayoutsOfTheEighteenGridsAreStored) {
  Window();
  for (const char* grid : {"gdFYMXCK", "TreeList_JSFBFX", "TreeList_JSCSXM", "gdListJSDJCS", "TreeList_JSQTSM",
                           "TreeList_JSGLJHZ", "TreeList_JSFYHZ", "gdJSSumMoneyView", "TreeList_RGFTC", "TreeList_RGFTCQF",
                           "gdRGFTCMoneyView", "TreeList_CLTZ", "TreeList_CLTZQF", "gdCLFTCMoneyView", "gdQZHZ", "gdBGHZ",
                           "gdQTHZ", "cxDBTreeList1"}) {
    // Found alone is not enough: an entry without items fails as well. The grid's name is printed
    // to tell which one failed.
    const TFieldHeaderEntry entry = LoadFieldMoudleJson("TfmFinishWorkMain", grid);
    EXPECT_EQ(entry.state, TFieldHeaderEntry::Found) << grid;
    EXPECT_FALSE(entry.items.empty()) << grid;
  }
}

}  // namespace
}  // namespace settle_test
