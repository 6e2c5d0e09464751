// The window's data without its widgets: the navigation rows, the save of the node left behind, the
// sheets of a unit work as the loads show them (rows not stored yet, hidden rows, context sums,
// the first initialisation of measures), the expansion queues and the project notes.
#include "app/progress/uProgreSheets.h"
#include "app/shell/uConfig.h"
#include "app/shell/uRichNotes.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {
namespace {

using namespace progress;

// The latest state of each row is queued once, however many rows a level command queues.
TEST(ExpansionQueueTest, EachRowKeepsOnlyItsLatestState) {
  // Serial numbers 1 to 3000 go in first. The second record for 7 drops its old entry and appends
  // the new one, so 7 ends at index 2999. The two keyed rows then make 3002 entries.
  TExpansionQueue items(TExpansionSheet::Items);
  for (int i = 0; i < 3000; ++i) items.Record(false, true, QString::number(i + 1), 1);
  items.Record(true, false, "7", 0);
  // A SID of -1 or 0 means the row has none, and the pair of the last two arguments identifies it
  // instead. g1 and g2 under u1 are therefore two rows, while the later record with 0 and g1
  // replaces the first g1 entry and moves it behind g2.
  items.Record(true, false, "-1", 1, "g1", "u1");
  items.Record(true, false, "-1", 1, "g2", "u1");
  items.Record(true, false, "0", 0, "g1", "u1");  // the same bill row
  ASSERT_EQ(items.Entries().size(), 3002u);
  EXPECT_EQ(items.Entries()[2999].sid, "7");
  EXPECT_EQ(items.Entries()[2999].expanded, 0);
  EXPECT_EQ(items.Entries().back().guidc, "g1");
  EXPECT_EQ(items.Entries().back().expanded, 0);
  // Other sheets know rows by SID only: entries without one never replace each other.
  TExpansionQueue other(TExpansionSheet::OtherItems);
  // Both records with -1 stay and the two for 5 collapse into one, which gives three entries.
  other.Record(true, false, "-1", 1);
  other.Record(true, false, "-1", 0);
  other.Record(true, false, "5", 1);
  other.Record(true, false, "5", 0);
  EXPECT_EQ(other.Entries().size(), 3u);
  // Clear must also forget which rows were seen, or the next record for 5 would be matched against
  // an entry that no longer exists.
  other.Clear();
  other.Record(true, false, "5", 1);
  EXPECT_EQ(other.Entries().size(), 1u);
}

// Fixture with contract c1, its bill and two periods. Tests drive the sheets through Open and
// OpenUnit, which follow the window's order: move the navigation row, save the node left behind,
// then set the period and load.
class SheetsTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期");
    NewPeriod("c1", "第2期");
    host = std::make_unique<THiddenHost<TProgreSheets>>();
    // The source reads the notes member at the moment of the call, so a test changes what will be
    // saved by assigning to notes beforehand.
    host->sheets.NotesSource = [this] { return notes; };
  }
  void TearDown() override {
    // The host goes first, so that its sheets and their queries are gone before the base class
    // takes the project down.
    host.reset();
    ProgreProject::TearDown();
  }
  TProgreSheets& S() { return host->sheets; }
  // The navigation node opened as the window opens it: the node left behind saved first.
  bool Open(const QString& node) {
    // The bar is read once and then kept. Reading it again on each call would pick a start row of
    // its own and hide what a plain move between nodes does.
    if (!S().qryTreeNavBar->Active()) S().InitNavBar();
    // EXPECT is used here because a gtest ASSERT can only return from a void function, and this
    // one reports its result as a bool.
    EXPECT_TRUE(S().qryTreeNavBar->Locate("GUIDA", node));
    const TNavRow nav = S().NavRow();
    // Rows with ProType 1 are told apart by IsType, where 0 is the notes page and anything else
    // the summary or a period. For other rows IsType is itself the kind, so the page with IsType 2
    // gives kind 2.
    const int kind = nav.ProType == 1 ? (nav.IsType == 0 ? kNodeNotes : kNodeSummaryOrPeriod) : nav.IsType;
    // When the save fails, Period keeps the value of the node left behind, although the navigation
    // row has already moved. The rows still waiting to be saved belong to that old period.
    if (!S().SaveShownNode(kind)) return false;
    S().Period = nav.Period;
    return true;
  }
  // A failed ASSERT in here ends this helper and not the calling test, which goes on and will fail
  // at its next lookup.
  void OpenUnit(int period, const QString& unit) {
    ASSERT_TRUE(Open(PageNode("c1", period, 1)));
    S().OpenInContractTree();
    ASSERT_TRUE(S().qryChildTreeHTN->Locate("GUIDC", unit));
    S().OpenTreeNode();
  }
  // Goes through Edit and Post as typing in a grid does, so the data set marks the row in IsDrf.
  // Writing the table directly would leave nothing for a save to find.
  static void SetField(db::DataSet& d, const char* field, const QVariant& value) {
    d.Edit();
    d.FieldByName(field).SetValue(value);
    d.Post();
  }
  // The bill items live in a table belonging to the contract, so its name has to be put into the
  // SQL text. This is the quoted form; the queue's Save takes the plain name from ItemTableName.
  QString Items() { return QuotedItemTable("c1"); }

  std::unique_ptr<THiddenHost<TProgreSheets>> host;
  TProjectNotes notes;
};

TEST_F(SheetsTest, NavigationReadsTheChosenContractsAndReturnsToTheNodeOpenedLast) {
  AddContract("c0", 5);
  // With IsShow 0 the contract c0 is not chosen, and the record count below, taken for c1 alone,
  // proves that none of its rows reach the bar.
  Exec("Update ProgreTree Set IsShow = 0 Where GUIDE = 'c0'");
  EXPECT_EQ(S().InitNavBar(), TProgreSheets::TNavStart::First);
  EXPECT_EQ(S().NavRow().ProType, -1);
  EXPECT_EQ(S().qryTreeNavBar->RecordCount(), Count("Select Count(*) From ProgreTree Where GUIDE = 'c1' And IsDel >= 0"));
  // The add row comes last, after the periods.
  S().qryTreeNavBar->Last();
  EXPECT_EQ(S().NavRow().ProType, 0);

  S().RememberNode(PageNode("c1", 1, 2));
  EXPECT_EQ(S().InitNavBar(), TProgreSheets::TNavStart::Remembered);
  EXPECT_EQ(S().NavRow().GUIDA, PageNode("c1", 1, 2));
  // A remembered node that is gone: the first row, nothing opened.
  Exec("Update ProgreTree Set IsDel = -1 Where GUIDA = :k", {{"k", PageNode("c1", 1, 2)}});
  // IsDel -1 marks a deleted row, so the remembered key still exists in the table but no longer in
  // the bar.
  EXPECT_EQ(S().InitNavBar(), TProgreSheets::TNavStart::First);
  Exec("Update ProgreTree Set IsShow = 0");
  EXPECT_EQ(S().InitNavBar(), TProgreSheets::TNavStart::Empty);
}

TEST_F(SheetsTest, SwitchingNodesSavesExactlyTheNodeLeftBehind) {
  OpenUnit(2, "c1U1");
  ASSERT_TRUE(S().qryHTNFBFX->Locate("GUIDC", "c1U1i1"));
  SetField(*S().qryHTNFBFX, "Remarks", "挖方备注");
  ASSERT_TRUE(S().qryHTNDJCS->Locate("GUIDC", "c1U1j1"));
  SetField(*S().qryHTNDJCS, "Remarks", "脚手架备注");
  const auto stored = [&](const QString& sql) { return Scalar(sql).toString(); };

  // The same kind under another parent: the "合同内" node of period 1.
  ASSERT_TRUE(Open(PageNode("c1", 1, 1)));
  // Both nodes are of the same kind, so comparing kinds alone would miss this switch and lose the
  // edit. The period in the condition matters because the same GUIDC occurs once per period.
  EXPECT_EQ(stored(QString("Select Remarks From %1 Where GUIDC = 'c1U1i1' And Period = 2").arg(Items())), "挖方备注");
  EXPECT_EQ(stored("Select Remarks From ProgreHTNCSXM Where GUIDC = 'c1U1j1' And Period = 2"), "")
      << "the unit-price measures go with the window's save";
  EXPECT_TRUE(host->SaveDataLists());
  EXPECT_EQ(stored("Select Remarks From ProgreHTNCSXM Where GUIDC = 'c1U1j1' And Period = 2"), "脚手架备注");

  // Opening the same node again writes nothing: no switch.
  OpenUnit(2, "c1U1");
  ASSERT_TRUE(S().qryHTNFBFX->Locate("GUIDC", "c1U1i2"));
  SetField(*S().qryHTNFBFX, "Remarks", "回填备注");
  ASSERT_TRUE(Open(PageNode("c1", 2, 1)));
  EXPECT_EQ(stored(QString("Select Remarks From %1 Where GUIDC = 'c1U1i2' And Period = 2").arg(Items())), "");
  // A failing write keeps the window on the node left behind, its rows still marked.
  Exec(QString("Create Trigger fail_items Before Update On %1 Begin Select Raise(Abort, 'locked'); End").arg(Items()));
  // Taken while the window is still on period 2's in-contract node, to compare with what the
  // sheets remember after the refused switch.
  const TNavRow before = S().NavRow();
  EXPECT_FALSE(Open(PageNode("c1", 2, 2)));
  EXPECT_EQ(S().LoadedKind, kNodeInContract);
  EXPECT_EQ(S().NavGUIDB, before.GUIDB);
  // IsDrf 2 is a stored row with an edit waiting. Had it been reset before the write succeeded,
  // the retry below would find nothing to save.
  EXPECT_EQ(S().qryHTNFBFX->FieldByName("IsDrf").AsInteger(), 2);
  EXPECT_FALSE(shown_.isEmpty()) << "the failure is shown";
  Exec("Drop Trigger fail_items");
  EXPECT_TRUE(Open(PageNode("c1", 2, 2)));
  EXPECT_EQ(stored(QString("Select Remarks From %1 Where GUIDC = 'c1U1i2' And Period = 2").arg(Items())), "回填备注");
  // Open itself never sets LoadedKind; SaveShownNode does so, and only once the save has gone
  // through.
  EXPECT_EQ(S().LoadedKind, kNodeOutside);
}

TEST_F(SheetsTest, SheetsShowTheBillWithThePeriodsRows) {
  // Figures of period 2, a hidden item, a hidden unit-price measure and a hidden total-price one.
  Exec(QString("Update %1 Set SBMoney = Case GUIDC When 'c1U1i1' Then 100 When 'c1U1i2' Then 50 "
               "When 'c1U1d' Then 999 Else 7 End, SDHJ = 10 Where Period = 2")
           .arg(Items()));
  // The unit has five item rows in the period. Hiding this one leaves the four that are counted
  // below.
  Exec(QString("Update %1 Set IsHidden = 1 Where GUIDC = 'c1U1m2' And Period = 2").arg(Items()));
  Exec("Update ProgreHTNCSXM Set IsHidden = 1 Where GUIDC In ('c1U1z1', 'c1U1j1') And Period = 2");
  // The labour row of an item that was never stored.
  Exec("Delete From ProgreRGFTC Where GUIDC = 'c1U1i2' And Period = 2");
  OpenUnit(2, "c1U1");

  db::Query& items = *S().qryHTNFBFX;
  EXPECT_EQ(items.RecordCount(), 4) << "division, two items, one material row";
  EXPECT_FALSE(items.Locate("GUIDC", "c1U1m2"));
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1m1"));
  EXPECT_EQ(items.FieldByName("Name").AsString(), "钢筋 HRB400");
  // Only bill items enter the sums.
  const TSelfData& context = S().SelfData.HTNFBFX;
  // Only the items c1U1i1 and c1U1i2 count: 100 + 50 = 150. The division's 999 and the 7 on the
  // material rows would show up at once if they were added. SDMoney is summed from SDHJ, 10 + 10 =
  // 20.
  EXPECT_DOUBLE_EQ(context.SBMoney, 150);
  EXPECT_DOUBLE_EQ(context.SDMoney, 20);
  EXPECT_EQ(context.Period, 2);
  EXPECT_EQ(context.HTGUID, "c1");
  EXPECT_FALSE(context.UpdateA.isEmpty());
  EXPECT_TRUE(S().qryHTNCSXM->Locate("GUIDC", "c1U1z1")) << "total-price measures hide nothing";
  EXPECT_FALSE(S().qryHTNDJCS->Locate("GUIDC", "c1U1j1"));
  EXPECT_EQ(S().ItemTable, ItemTableName("c1"));

  // The labour sheet shows the bill's item; its first edit makes it a row to insert.
  ASSERT_TRUE(Open(PageNode("c1", 2, 3)));
  S().OpenLabourPage();
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1U1"));
  S().LoadLabour();
  db::Query& labour = *S().qryRGFTC;
  ASSERT_TRUE(labour.Locate("GUIDC", "c1U1i2"));
  // IsDrf -1 is a row shown from the bill that the period does not store yet. It must differ from
  // 0, a stored and unchanged row, because an edit turns -1 into 1, an insert, whereas an edited
  // stored row becomes 2, an update.
  EXPECT_EQ(labour.FieldByName("IsDrf").AsInteger(), -1);
  // The row carries its future key before it is stored; the check after the save expects the same
  // key in the table.
  EXPECT_EQ(labour.FieldByName("GUIDA").AsString(), "c1U1i2R2");
  EXPECT_DOUBLE_EQ(labour.FieldByName("JSGCL").AsFloat(), 0);
  ASSERT_TRUE(labour.Locate("GUIDC", "c1U1i1"));
  EXPECT_EQ(labour.FieldByName("IsDrf").AsInteger(), 0);
  // The check on c1U1i1 moved the cursor, so the row has to be found again before it is edited.
  ASSERT_TRUE(labour.Locate("GUIDC", "c1U1i2"));
  SetField(labour, "Remarks", "补录");
  EXPECT_EQ(labour.FieldByName("IsDrf").AsInteger(), 1);
  EXPECT_TRUE(host->SaveDataLists());
  const auto row = Rows("Select GUIDA, GUIDB, Period, Remarks, Name, IsDel From ProgreRGFTC Where GUIDC = 'c1U1i2' "
                        "And Period = 2");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].value(0).toString(), "c1U1i2R2");
  // The new row hangs under the unit's node of period 2, and its name comes from the bill, as the
  // test typed nothing but the remark.
  EXPECT_EQ(row[0].value(1).toString(), UnitNode("c1", 2, "c1U1"));
  EXPECT_EQ(row[0].value(3).toString(), "补录");
  EXPECT_EQ(row[0].value(4).toString(), "回填");
}

TEST_F(SheetsTest, OutsideContractItemsCarryOnFromTheLatestLivePeriodBelow) {
  NewPeriod("c1", "第3期");
  // Adds one live entry whose cumulative money, LJMoney, is done. The same entry key in several
  // periods stands for the same work carried on.
  const auto outside = [&](int period, const char* entry, double done) {
    Insert("ProgreHTW", {{"GUIDB", PageNode("c1", period, 2)}, {"GUIDC", entry}, {"GUIDE", "c1"}, {"Period", period},
                         {"Code", entry}, {"FYMoney", 1000}, {"LJMoney", done}, {"IsDel", 0}});
  };
  outside(1, "q1", 100);
  outside(2, "q1", 300);
  outside(2, "q2", 50);
  // Period 3 takes period 2's entries, once, with period 2's cumulative money as its previous one.
  ASSERT_TRUE(Open(PageNode("c1", 3, 2)));
  S().OpenOutsideContract();
  EXPECT_EQ(S().qryHTW->RecordCount(), 2);
  ASSERT_TRUE(S().qryHTW->Locate("GUIDC", "q1"));
  // 300 is period 2's cumulative figure. 100 would mean that period 1 was taken, and 400 that the
  // periods were added up although LJMoney is already cumulative.
  EXPECT_DOUBLE_EQ(S().qryHTW->FieldByName("UpLJMoney").AsFloat(), 300);
  EXPECT_EQ(S().qryHTW->FieldByName("ProID").AsInteger(), 1);
  // Leaving for another page and coming back runs the load a second time, now with period 3
  // holding rows of its own.
  ASSERT_TRUE(Open(PageNode("c1", 3, 3)));
  ASSERT_TRUE(Open(PageNode("c1", 3, 2)));
  S().OpenOutsideContract();
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW Where Period = 3 And IsDel >= 0"), 2) << "carried once";
  // A closed period takes nothing from later ones.
  Exec("Delete From ProgreHTW Where Period = 1");
  // Period 1 is now empty while periods 2 and 3 have entries, so a search that did not stop at
  // lower periods would copy some of them here.
  ASSERT_TRUE(Open(PageNode("c1", 1, 2)));
  S().OpenOutsideContract();
  EXPECT_EQ(Count("Select Count(*) From ProgreHTW Where Period = 1"), 0);
}

TEST_F(SheetsTest, MeasuresTakeTheirCalculationFromTheBillOnce) {
  OpenUnit(2, "c1U1");
  ASSERT_TRUE(S().qryHTNCSXM->Locate("GUIDC", "c1U1z1"));
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("SB_JSGS").AsString(), "分部分项合计");
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("SD_JSGS").AsString(), "分部分项合计");
  EXPECT_DOUBLE_EQ(S().qryHTNCSXM->FieldByName("SB_FL").AsFloat(), 2.5);
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("SB_JSGSType").AsString(), "手工录入");
  ASSERT_TRUE(S().qryHTNCSXM->Locate("GUIDC", "c1U1zr"));
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("SB_JSGSType").AsString(), "") << "only rows with ProID above 0";
  EXPECT_DOUBLE_EQ(S().SelfData.HTNAQWMSGF.SBMoney, 0);
  EXPECT_TRUE(host->SaveDataLists());
  // Ver 1 is expected on the rows of this unit once they are saved, so the first initialisation
  // leaves a stored trace.
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNCSXM Where Period = 2 And IsType = 0 And Ver = 1 And GUIDB = :u",
                  {{"u", UnitNode("c1", 2, "c1U1")}}),
            2);
  // A later change of the bill leaves the stored calculation alone.
  Exec("Update CJZDWZJCSXM Set QFJSBDS_ZhongWen = '人工费合计', FL = 9 Where GUIDA = 'c1U1z1'");
  // Going through c1U2 leaves the unit and comes back, so the checks below look at a second load
  // after the bill has changed.
  OpenUnit(2, "c1U2");
  OpenUnit(2, "c1U1");
  ASSERT_TRUE(S().qryHTNCSXM->Locate("GUIDC", "c1U1z1"));
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("SB_JSGS").AsString(), "分部分项合计");
  // The bill's own text is read afresh at each load, while SB_JSGS keeps the value stored earlier.
  // IsDrf 0 in the next check shows that the difference does not mark the row as changed.
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("QFJSBDS_ZhongWen").AsString(), "人工费合计");
  EXPECT_EQ(S().qryHTNCSXM->FieldByName("IsDrf").AsInteger(), 0);
}

TEST_F(SheetsTest, BuildAllWritesTheSheetsOrderAndFillsWhatThePeriodLacks) {
  OpenUnit(2, "c1U1");
  // Counted over the whole period and not just the open unit, since BuildAll has to fill every
  // unit that lacks rows.
  const int labour = Count("Select Count(*) From ProgreRGFTC Where Period = 2");
  Exec("Delete From ProgreRGFTC Where Period = 2");
  Exec(QString("Update %1 Set OrderA = 0 Where Period = 2").arg(Items()));
  S().BuildAll();
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where Period = 2 And IsDel = 0"), labour) << "filled again";
  const auto orders = Rows(QString("Select OrderA From %1 Where Period = 2 And GUIDB = :u Order By OrderA").arg(Items()),
                           {{"u", UnitNode("c1", 2, "c1U1")}});
  ASSERT_EQ(orders.size(), 5u);
  // The numbers must run from 1 to 5 without gaps or repeats; a row that was skipped would still
  // have the 0 set above.
  for (size_t i = 0; i < orders.size(); ++i) EXPECT_EQ(orders[i].value(0).toInt(), int(i) + 1);
}

TEST_F(SheetsTest, TheExpansionQueueWritesEachRowsLastStateAndKeepsAFailedQueue) {
  OpenUnit(2, "c1U1");
  db::Query& items = *S().qryHTNFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  const QString sid = items.FieldByName("SID").AsString();
  TExpansionQueue& queue = S().ItemQueue;
  // With both flags false the record is neither the user's action nor a level command, and it is
  // dropped. Otherwise loading a sheet would queue its own rows.
  queue.Record(false, false, sid, 1);  // the window's own expansion while loading
  EXPECT_TRUE(queue.IsEmpty());
  // Three records for one SID leave one entry with state 1, the last. Together with the row by
  // bill key that makes two.
  for (int state : {1, 0, 1}) queue.Record(true, false, sid, state);
  queue.Record(false, true, "-1", 1, "c1U1i2", UnitNode("c1", 2, "c1U1"));  // a level command, a row by bill key
  ASSERT_EQ(queue.Entries().size(), 2u);

  // The trigger fires for updates of IsExpanded alone, so it fails the queue's write and nothing
  // else on the table.
  Exec(QString("Create Trigger fail_expand Before Update Of IsExpanded On %1 Begin Select Raise(Abort, 'busy'); End")
           .arg(Items()));
  EXPECT_FALSE(queue.Save(ItemTableName("c1")));
  EXPECT_EQ(queue.Entries().size(), 2u) << "kept for the next save";
  Exec("Drop Trigger fail_expand");
  EXPECT_TRUE(queue.Save(ItemTableName("c1")));
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(Count(QString("Select IsExpanded From %1 Where SID = %2").arg(Items(), sid)), 1);
  EXPECT_EQ(Count(QString("Select IsExpanded From %1 Where GUIDC = 'c1U1i2' And Period = 2").arg(Items())), 1);
  // c1U1i2 exists in both periods under the same GUIDC. The unit node given with the entry
  // confines the update to period 2.
  EXPECT_EQ(Count(QString("Select IsExpanded From %1 Where GUIDC = 'c1U1i2' And Period = 1").arg(Items())), 0)
      << "the bill key is taken under its own unit work";

  // Other items address rows by SID only: a row without one changes nothing.
  const int before = Count("Select Count(*) From ProgreHTNQTXM Where IsExpanded = 1");
  // An entry without a SID has nothing to address a row by here. Save still reports success, and
  // the unchanged count shows that it did not fall on some other row.
  S().OtherQueue.Record(true, false, "-1", 1);
  EXPECT_TRUE(S().OtherQueue.Save("ProgreHTNQTXM"));
  EXPECT_EQ(Count("Select Count(*) From ProgreHTNQTXM Where IsExpanded = 1"), before);
}

TEST_F(SheetsTest, ProjectNotesAreCreatedOnceAndKeepAnUntouchedNoteByteForByte) {
  const QString notesNode = Scalar("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 And GUIDE = 'c1'").toString();
  ASSERT_TRUE(Open(notesNode));
  S().OpenNotes();
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join("|").toStdString();
  EXPECT_EQ(Count("Select Count(*) From ProgreGCSM Where GUIDB = :n And GUIDE = 'c1'", {{"n", notesNode}}), 1)
      << "the page never opens empty";
  notes.JSUnit = "某市城市建设投资有限公司";
  notes.SGJBR = "李工";
  EXPECT_TRUE(S().SaveProjectNotes());
  notes.JSUnit = "某市城投";
  EXPECT_TRUE(S().SaveProjectNotes());
  // The second save updates the row made when the page was opened; a plain insert would leave
  // several rows for the same contract.
  EXPECT_EQ(Count("Select Count(*) From ProgreGCSM"), 1);
  EXPECT_EQ(Scalar("Select JSUnit From ProgreGCSM").toString(), "某市城投");
  EXPECT_EQ(Scalar("Select SGJBR From ProgreGCSM").toString(), "李工");

  // A note the user did not touch goes back as it was stored.
  const QByteArray stored = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 \\'cb\\'ce\\'cc\\'e5;}}\\f0 \\'d4\\'ad\\'d1\\'f9}";
  Exec("Update ProgreBZSM Set Content = :c", {{"c", stored}});
  // The update above changes nothing when no note row exists yet, so one is inserted. Either way
  // the table now holds exactly the bytes to compare with.
  if (Count("Select Count(*) From ProgreBZSM") == 0)
    Insert("ProgreBZSM", {{"GUIDA", "bz"}, {"GUIDB", notesNode}, {"GUIDE", "c1"}, {"Content", stored}});
  ASSERT_TRUE(Open(PageNode("c1", 1, 2)));
  ASSERT_TRUE(Open(notesNode));
  TProjectNotes shown = S().OpenNotes();
  ASSERT_EQ(shown.Content, stored);
  TRichNotesMemo memo;
  memo.LoadNote(shown.Content);
  EXPECT_EQ(memo.toPlainText(), "原样");
  notes = shown;
  notes.Content = memo.Note();
  // Edited tells the save whether the text was changed. The memo has only loaded the note here, so
  // the stored bytes must survive even though the text went through the editor.
  notes.ContentEdited = memo.Edited();
  EXPECT_TRUE(S().SaveProjectNotes());
  EXPECT_EQ(Scalar("Select Content From ProgreBZSM Where GUIDB = :n", {{"n", notesNode}}).toByteArray(), stored);
  // An edited one reads back with its text.
  memo.setPlainText("本期进度款\n按合同支付");
  notes.Content = memo.Note();
  notes.ContentEdited = memo.Edited();
  EXPECT_TRUE(S().SaveProjectNotes());
  // An edited note is written anew by the editor, so its bytes are not predictable and the text
  // read back from it is compared instead.
  EXPECT_EQ(RichNoteText(Scalar("Select Content From ProgreBZSM Where GUIDB = :n", {{"n", notesNode}}).toByteArray()),
            "本期进度款\n按合同支付");
}

}  // namespace
}  // namespace progress_test
