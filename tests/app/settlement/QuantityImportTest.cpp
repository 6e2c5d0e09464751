// Settled quantities brought in: the write-back into the settlement rows, and the progress-payment
// wizard over the periods of a test project.
#include "app/import/uBillMatchTree.h"
#include "app/import/uManualRelationQD.h"
#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uSheetTexts.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/settlement/uSettledQuantities.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QRadioButton>
#include <stdexcept>

namespace settle_test {
namespace {

using namespace settlement;
using widgets::DialogAnswer;

// Tests bringing settled quantities in at two levels. The first fixture hands in-memory result
// rows to the write-back, with callbacks that price, confirm and recalculate in a predictable way
// and log their calls. The second walks the wizard from the period page through the unit ticks to
// the preview, and records what it hands over at the end instead of writing it. Both seed contract
// c1, open its bill node once and drop the window before working on the tables.
class SettledQuantitiesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Open(Node("c1", nkBill));
    window.reset();
    // Known starting figures: item 1 has 100, item 2 has 0 and the measure 10. The stamps are
    // blanked so that a stamp found later must come from the run under test.
    Exec("Update FinishWork_JSFBFX Set JSGCL = 100, FXWPriceTag = 0, FXWZHDJ = 0, UpdateA = '' Where GUIDA = 'c1U1i1'");
    Exec("Update FinishWork_JSFBFX Set JSGCL = 0, UpdateA = '' Where GUIDA = 'c1U1i2'");
    Exec("Update FinishWork_JSCSXM Set JSGCL = 10, UpdateA = '' Where GUIDA = 'c1U1j1'");
    InitCalcCond(cond, modJGGCLEnd);
    // A fixed stamp lets the stored rows be compared as whole texts.
    cond.UpdateA = "20250101120000000";
    // Prices are made up so that their source shows in the result: the beyond-risk price is 7 and
    // the within-risk one twice the quantity. Items get tag 0 and measures tag 1, so both ways of
    // storing the price are covered.
    rules.Recalc = [this](db::DataSet& rows, bool measures) {
      recalculated << rows.FieldByName("GUIDA").AsString();
      rows.FieldByName("FXWPriceTag").SetAsInteger(measures ? 1 : 0);
      rows.FieldByName("FXWZHDJ").SetAsFloat(7);
      rows.FieldByName("FXNZHDJ").SetAsFloat(rows.FieldByName("JSGCL").AsFloat() * 2);
    };
    // Turns down only the row whose key is in refuse, which lets a test pick the point where the
    // run stops.
    rules.Confirm = [this](db::DataSet& rows, bool, int&) { return rows.FieldByName("GUIDA").AsString() != refuse; };
    // Logs the mode, whether the JGJS module is set, the half count and the contract as one text,
    // so a single comparison covers the whole call.
    rules.Recalculate = [this](TCalcCond& c, const QString& contract) {
      recalcs << QStringLiteral("%1 %2 %3 %4")
                     .arg(int(c.IsType))
                     .arg(c.ProMod.contains(proModJGJS) ? "JGJS" : "-")
                     .arg(c.SumCount)
                     .arg(contract);
      // Counted inside the callback, which shows that the rows were already written and stamped
      // when the recalculation began.
      stamped = Count("Select Count(*) From FinishWork_JSFBFX Where UpdateA = :u", {{"u", c.UpdateA}}) +
                Count("Select Count(*) From FinishWork_JSCSXM Where UpdateA = :u", {{"u", c.UpdateA}});
      // Thrown after the count, when the rows have been written, so there is something to roll
      // back.
      if (failRecalc) throw std::runtime_error("recalc failed");
    };
  }
  // Joins the four written columns with spaces. A blank stamp therefore leaves a trailing space,
  // as in "100 0 0 ". A missing row makes at(0) throw instead of returning an empty text.
  static QString Stored(const char* table, const QString& key) {
    const auto rows = Rows(
        QStringLiteral("Select JSGCL, FXWPriceTag, FXWZHDJ, UpdateA From %1 Where GUIDA = :g").arg(QLatin1String(table)),
        {{"g", key}});
    QStringList texts;
    for (const QVariant& v : rows.at(0)) texts << db::ValueToText(v);
    return texts.join(QLatin1Char(' '));
  }

  TCalcCond cond;
  TWriteBackRules rules;
  QStringList recalculated, recalcs;
  QString refuse;
  // Stays -1 until the recalculation callback runs, which tells "not called" from "no stamped
  // rows".
  int stamped = -1;
  bool failRecalc = false;
};

TEST_F(SettledQuantitiesTest, EqualQuantitiesAreNeitherRecalculatedNorWritten) {
  db::MemTable items, measures;
  // The 100 equals the stored quantity, and "nowhere" is the key of no settlement row; neither may
  // count as written.
  MakeResults(items, {{"c1U1i1", 100}, {"nowhere", 5}});
  MakeResults(measures, {{"c1U1j1", 10}});
  const TWriteBackResult r = WriteBackSettledQuantities(items, &measures, 0, "c1", cond, rules);
  EXPECT_EQ(r.outcome, TWriteBackOutcome::Unchanged);
  EXPECT_EQ(r.written, 0);
  EXPECT_TRUE(recalculated.isEmpty());
  EXPECT_TRUE(recalcs.isEmpty()) << "no recalculation without a written row";
}

TEST_F(SettledQuantitiesTest, WritesOnlyTheFourColumnsStampedAndRecalculatesFromTheStamp) {
  db::MemTable items, measures;
  MakeResults(items, {{"c1U1i1", 120}, {"c1U1i2", 30}});
  MakeResults(measures, {{"c1U1j1", 12}});
  Exec("Update FinishWork_JSFBFX Set FXNGCL = 77 Where GUIDA = 'c1U1i1'");
  // Read back after the update and compared again after the run, to show that a column outside the
  // four keeps its value.
  const double before = Number("Select FXNGCL From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'");
  const TWriteBackResult r = WriteBackSettledQuantities(items, &measures, 0, "c1", cond, rules);
  EXPECT_EQ(r.outcome, TWriteBackOutcome::Written);
  // Two items and one measure differ from their stored quantities: 100 to 120, 0 to 30 and 10 to
  // 12.
  EXPECT_EQ(r.written, 3);
  // Tag 0 stores the within-risk price as the beyond-risk one; another tag its own.
  EXPECT_EQ(Stored("FinishWork_JSFBFX", "c1U1i1"), "120 0 240 20250101120000000");
  // Quantity 30 with tag 0 stores 30 * 2 = 60, while the measure below has tag 1 and stores the 7
  // itself.
  EXPECT_EQ(Stored("FinishWork_JSFBFX", "c1U1i2"), "30 0 60 20250101120000000");
  EXPECT_EQ(Stored("FinishWork_JSCSXM", "c1U1j1"), "12 1 7 20250101120000000");
  EXPECT_DOUBLE_EQ(Number("Select FXNGCL From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'"), before)
      << "the other figures are left to the recalculation";
  // (3 + 0) / 2 rounded: the half count; the mode stays the start callback's.
  EXPECT_EQ(recalcs, QStringList{QStringLiteral("%1 JGJS 2 c1").arg(int(modJGGCLEnd))});
  EXPECT_EQ(stamped, 3);
}

TEST_F(SettledQuantitiesTest, TheWizardsResultRowsKeepTheirCursorAndTheirViews) {
  // The results are shown in the wizard's preview while they are written back.
  db::MemTable items;
  MakeResults(items, {{"c1U1i1", 120}, {"c1U1i2", 30}, {"nowhere", 5}});
  widgets::TreeList view;
  // The tree is bound to the same table that the write-back walks, so a cursor left elsewhere
  // would also move the focused node.
  view.SetDataSet(&items, QStringLiteral("GUIDA"), QString(), QString());
  view.resize(400, 200);
  view.show();
  items.SetRecNo(2);
  const TWriteBackResult r = WriteBackSettledQuantities(items, nullptr, 0, "c1", cond, rules);
  EXPECT_EQ(r.outcome, TWriteBackOutcome::Written);
  // Three result rows but two written: "nowhere" has no settlement row. Passing null for the
  // measures leaves that part out.
  EXPECT_EQ(r.written, 2);
  EXPECT_EQ(items.RecNo(), 2);
  EXPECT_EQ(view.FocusedNode().Value("GUIDA").toString(), "c1U1i2");
}

TEST_F(SettledQuantitiesTest, KeepExistingKeepsAPositiveQuantityAndFillsAZeroOne) {
  db::MemTable items;
  MakeResults(items, {{"c1U1i1", 120}, {"c1U1i2", 30}});
  // The 1 is the keep-existing choice; the other tests pass 0, which overwrites.
  const TWriteBackResult r = WriteBackSettledQuantities(items, nullptr, 1, "c1", cond, rules);
  EXPECT_EQ(r.outcome, TWriteBackOutcome::Written);
  EXPECT_EQ(recalculated, (QStringList{"c1U1i1", "c1U1i2"})) << "both are recalculated in memory";
  // The stored 100 is positive, so the 120 is dropped and even the stamp stays blank. Item 2 had 0
  // and takes the 30.
  EXPECT_EQ(Stored("FinishWork_JSFBFX", "c1U1i1"), "100 0 0 ");
  EXPECT_EQ(Stored("FinishWork_JSFBFX", "c1U1i2"), "30 0 60 20250101120000000");
}

TEST_F(SettledQuantitiesTest, ARefusalOrAFailureRollsBackTheRowsAlreadyWritten) {
  // Taken before either pass, so both ways of stopping are compared with the same untouched rows.
  const QString i1 = Stored("FinishWork_JSFBFX", "c1U1i1"), j1 = Stored("FinishWork_JSCSXM", "c1U1j1");
  for (const bool byFailure : {false, true}) {
    SCOPED_TRACE(byFailure);
    db::MemTable items, measures;
    MakeResults(items, {{"c1U1i1", 120}});
    MakeResults(measures, {{"c1U1j1", 12}});
    // The measure is refused while the item is accepted, so the item's change from 100 to 120 has
    // to be undone. In the failing pass no row is refused and the recalculation throws instead.
    refuse = byFailure ? QString() : QStringLiteral("c1U1j1");
    failRecalc = byFailure;
    const TWriteBackResult r = WriteBackSettledQuantities(items, &measures, 0, "c1", cond, rules);
    EXPECT_EQ(r.outcome, byFailure ? TWriteBackOutcome::Failed : TWriteBackOutcome::Refused);
    EXPECT_EQ(Stored("FinishWork_JSFBFX", "c1U1i1"), i1);
    EXPECT_EQ(Stored("FinishWork_JSCSXM", "c1U1j1"), j1);
  }
}

TEST_F(SettledQuantitiesTest, PeriodsAndStagesOfTheContract) {
  QString chosen, node;
  EXPECT_TRUE(ProgressPeriods("c1", chosen).isEmpty());
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_TRUE(MeasurementStages("c1", node, chosen).isEmpty());
  Insert("ProgreTree", {{"SID", 901}, {"GUIDA", "p1"}, {"GUIDE", "c1"}, {"Name", "第1期"}, {"IsType", -1}, {"ProType", 2}, {"IsDel", 0}});
  Insert("ProgreTree", {{"SID", 902}, {"GUIDA", "p2"}, {"GUIDE", "c1"}, {"Name", "第2期"}, {"IsType", -1}, {"ProType", 2}, {"IsDel", 0}});
  // A deleted period with the highest SID: it must neither be listed nor become the chosen one.
  Insert("ProgreTree", {{"SID", 903}, {"GUIDA", "p3"}, {"GUIDE", "c1"}, {"Name", "删除"}, {"IsType", -1}, {"ProType", 2}, {"IsDel", -1}});
  // Entries have the form key=name, the same form the wizard takes for its periods.
  EXPECT_EQ(ProgressPeriods("c1", chosen), (QStringList{"p1=第1期", "p2=第2期"}));
  EXPECT_EQ(chosen, "p2") << "the last period";
  Insert("MeterageTree", {{"SID", 9001}, {"GUIDA", "m"}, {"GUIDE", "c1"}, {"ProType", 2}, {"IsDel", 0}});
  EXPECT_TRUE(MeasurementStages("c1", node, chosen).isEmpty()) << "a node without stages";
  // The node's key is returned even when it has no stages, so an empty list does not mean that the
  // node is missing.
  EXPECT_EQ(node, "m");
  Insert("MeterageAttr", {{"SID", 9001}, {"GUIDA", "s1"}, {"HTGUID", "m"}, {"Name", "一期"}, {"IsDel", 0}});
  Insert("MeterageAttr", {{"SID", 9002}, {"GUIDA", "s2"}, {"HTGUID", "m"}, {"Name", "二期"}, {"IsDel", 0}});
  EXPECT_EQ(MeasurementStages("c1", node, chosen), (QStringList{"s1=一期", "s2=二期"}));
  EXPECT_EQ(chosen, "s1") << "no default stage: the first";
  // A default stage stored on the node takes precedence over the first in the list.
  Exec("Update MeterageTree Set DefAttrib = 's2'");
  MeasurementStages("c1", node, chosen);
  EXPECT_EQ(chosen, "s2");
}

// ---- the progress-payment wizard ----------------------------------------------------------------

class ImportGCLByJDTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    // Messages are kept as "kind:text" and answered with 1, so the wizard never waits for a user
    // and a test can check both parts.
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown << QString::number(kind) + ":" + text;
      return 1;
    });
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    Open(Node("c1", nkBill));
    window.reset();
    // The progress items are in a table whose name has to be looked up for the contract. The rows
    // below go into that table, and its name is later given to the wizard.
    ASSERT_TRUE(GetPartTableName(0, "c1", 0, table));
    // Two periods; each unit work's tree node and its two items in both.
    for (int p = 1; p <= 2; ++p) {
      const QString period = QStringLiteral("p%1").arg(p);
      periods << period + "=第" + QString::number(p) + "期";
      for (const QString& unit : {"c1U1", "c1U2"}) {
        const QString node = period + unit;
        Insert("ProgreChildTree", {{"GUIDA", node}, {"GUIDB", period}, {"GUIDC", unit}, {"GUIDE", "c1"}, {"IsDel", 0}});
        // Quantities are p * 10 + n, so every sum can be traced: item 1 has 11 and 21, together
        // 32; item 2 has 12 and 22, together 34. The measure has 1 and 2, together 3. A row's key
        // is period, unit and item, as in p1c1U1i1, while GUIDC names the contract's own row.
        int n = 0;
        for (const char* item : {"i1", "i2"})
          Insert(table, {{"GUIDA", node + item}, {"GUIDB", node}, {"GUIDC", unit + item}, {"Name", item == QString("i1") ? "挖土方" : "回填"},
                         {"Code", "01"}, {"Unit", "m3"}, {"ProID", 1}, {"IsDel", 0}, {"SDL", p * 10 + ++n}, {"SID", ++sid}});
        Insert("ProgreHTNCSXM", {{"GUIDA", node + "j1"}, {"GUIDB", node}, {"GUIDC", unit + "j1"}, {"Name", "脚手架"},
                                 {"ProID", 1}, {"IsType", 1}, {"IsDel", 0}, {"SDL", p}, {"SID", ++sid}});
      }
    }
    for (db::Query* q : {&tree, &source}) PrepareQuery(q);
    tree.SetSQL("Select * From FinishWork_ChildTree Where IsType = 3 And GUIDE = 'c1' Order By SID");
    tree.Open();
    OpenImportTargets(items, measures, "c1");
    source.SetSQL("Select * From CJZTree Where GUIDD = 'c1' Order By AutoID");
    source.Open();
  }
  void TearDown() override {
    // The hook captures this fixture, so it has to be taken out before the fixture is destroyed.
    SetMessageBoxHook(saved_);
    SettleProject::TearDown();
  }
  // A wizard bound as the settlement window binds it.
  std::unique_ptr<TfmImportGCLByJD> Wizard(const QString& itemTable) {
    auto w = std::make_unique<TfmImportGCLByJD>();
    // The first period is preselected; a test that wants both clicks the second one as well.
    w->ImportStages(&periods, "p1");
    w->ContractKey = "c1";
    w->Option->ProgressItemTable = itemTable;
    BindUnitRelation(w->Option->UnitRelation, tree);
    BindTargetRelation(w->Option->ItemRelation, items, true);
    BindTargetRelation(w->Option->MeasureRelation, measures, false);
    BindContractTree(w->Option->SourceTreeRelation, source);
    // Takes the place of the write-back: it walks the items, then the measures, and records each
    // as key=quantity, with the keep-existing choice last. Returning true reports success.
    w->Option->OnCompletes = [this](db::DataSet& fbfx, db::DataSet& csxm, const QString&, int, int keep) {
      for (db::DataSet* set : {&fbfx, &csxm})
        for (set->First(); !set->Eof(); set->Next())
          handed << set->FieldByName("GUIDA").AsString() + "=" + set->FieldByName("GCL").AsString();
      handed << QStringLiteral("keep %1").arg(keep);
      return true;
    };
    // Comes after the table name, the four relations and the callback have been set, as it builds
    // from what the options hold by then.
    w->Option->BuildRelations(true);
    w->show();
    return w;
  }
  // A failed ASSERT leaves only this helper, not the calling test, so a missing key shows up as a
  // failure here before any later ones.
  static void Tick(widgets::TreeList& t, const QString& key) {
    widgets::TreeNode node = t.FindNodeByKey(key);
    ASSERT_TRUE(node.Valid()) << key.toStdString();
    node.SetCheckState(Qt::Checked);
  }

  TMessageBoxHook saved_;
  QStringList shown, periods, handed;
  QString table;
  int sid = 0;
  // Members rather than locals of the helper, because the wizard's relations are bound to these
  // queries and go on using them after the helper returns.
  db::Query tree, items, measures, source;
};

TEST_F(ImportGCLByJDTest, TwoPeriodsSumTheirApprovedQuantitiesAndAnUntickedUnitStaysUnknown) {
  auto w = Wizard(table);
  EXPECT_EQ(w->windowTitle(), "从 进度支付 导入工程量");
  ASSERT_EQ(w->StageTiles.size(), 2);
  EXPECT_TRUE(w->StageTiles[0]->Chosen());
  EXPECT_EQ(w->StageTiles[1]->geometry(), QRect(220, 5, 170, 40));
  // Adds the second period to the preselected one, so both are summed.
  w->ClickStage("p2");
  w->plNextClick();
  ASSERT_EQ(w->CurrentPageKind(), TWizardPage::Ticks) << shown.join("|").toStdString();
  // The rows of the first period, the quantities of both.
  db::MemTable& imported = w->Engine.TBImportQD[kItemBill];
  QStringList rows;
  for (int r = 0; r < imported.RecordCount(); ++r)
    rows << db::ValueToText(imported.RowValue(r, imported.FieldIndex("Key"))) + "=" +
                db::ValueToText(imported.RowValue(r, imported.FieldIndex("GCL")));
  // Each row carries the first period's key with the sum of both periods, 11 + 21 = 32 and 12 + 22
  // = 34. Both units are there because none has been ticked yet.
  EXPECT_EQ(rows, (QStringList{"p1c1U1i1=32", "p1c1U1i2=34", "p1c1U2i1=32", "p1c1U2i2=34"}));
  Tick(*w->DBTreeSel, "c1U1");
  w->plNextClick();
  ASSERT_EQ(w->CurrentPageKind(), TWizardPage::Preview) << shown.join("|").toStdString();
  TBillMatchTree& bills = *w->BillTrees[kItemBill];
  EXPECT_EQ(bills.FindNodeByKey("000000010000000100000001").Text(bills.ColumnByFieldName("GCL")->Id()), "32");

  // c1U2 was not ticked: never matched.
  QStringList quantities;
  db::MemTable& targets = w->Engine.TBSourceQD[kItemBill];
  // The filter is lifted so that the rows of every unit can be read, including those of the
  // unticked one.
  targets.SetFiltered(false);
  for (int r = 0; r < targets.RecordCount(); ++r)
    if (db::ValueToText(targets.RowValue(r, targets.FieldIndex("ProID"))) == "1")
      quantities << db::ValueToText(targets.RowValue(r, targets.FieldIndex("GUIDA"))) + "=" +
                        db::ValueToText(targets.RowValue(r, targets.FieldIndex("GCL")));
  EXPECT_EQ(quantities, (QStringList{"c1U1i1=32", "c1U1i2=34", "c1U2i1=-1", "c1U2i2=-1"}));

  // The overwrite prompt: "忽略导入" hands the match rows over with keep-existing 1.
  widgets::DialogHook hook;
  // The answer is queued before the click, since the prompt opens and has to be answered within
  // it.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    static_cast<TfmPromptDialog&>(d).MLRadioSkip->setChecked(true);
    return QDialog::Accepted;
  }));
  w->plNextClick();
  // Only the ticked unit's rows arrive, items before measures. The measure's 3 is 1 + 2 over the
  // two periods.
  EXPECT_EQ(handed, (QStringList{"c1U1i1=32", "c1U1i2=34", "c1U1j1=3", "keep 1"}));
}

TEST_F(ImportGCLByJDTest, AManualLinkFreesThePreviousRowAndGoingBackDiscardsLinks) {
  auto w = Wizard(table);
  // Only the preselected first period takes part here, so the items bring 11 and 12 and not the
  // sums.
  w->plNextClick();
  Tick(*w->DBTreeSel, "c1U1");
  w->plNextClick();
  ASSERT_EQ(w->CurrentPageKind(), TWizardPage::Preview);
  TBillMatchTree& bills = *w->BillTrees[kItemBill];
  db::MemTable& imported = w->Engine.TBImportQD[kItemBill];
  // A non-empty Relation means that the imported row is linked. The filter is lifted first so that
  // a hidden row can be found too.
  const auto relationOf = [&](const char* key) {
    imported.SetFiltered(false);
    return db::ValueToText(imported.RowValue(imported.FindRow("Key", QLatin1String(key)), imported.FieldIndex("Relation")));
  };
  EXPECT_FALSE(relationOf("p1c1U1i1").isEmpty());
  // "取消关联" frees the row; "修改" on the second item offers only the free rows of its unit
  // project, and its previous row is freed.
  bills.SetFocusedNode(bills.FindNodeByKey("000000010000000100000001"));
  w->UnlinkCurrent();
  EXPECT_TRUE(relationOf("p1c1U1i1").isEmpty());
  // An unlinked item shows "?" and not 0, which keeps an unknown quantity apart from a real zero.
  EXPECT_EQ(bills.FindNodeByKey("000000010000000100000001").Text(bills.ColumnByFieldName("GCL")->Id()), "?");
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& m = static_cast<TfmManualRelationQD&>(d);
    QStringList offered;
    m.TreeQD->ForEachNode([&](const widgets::TreeNode& n) { return offered << n.Value("Key").toString(), true; });
    // Only the row freed just before is offered: the second item's row is still linked at this
    // moment, and those of the other unit project stay out.
    EXPECT_EQ(offered, QStringList{"p1c1U1i1"});
    m.TreeQD->SetFocusedNode(m.TreeQD->FindNodeByKey("p1c1U1i1"));
    // The link is made through this call; the Rejected returned afterwards does not undo it, as
    // the checks below show.
    m.Confirm();
    return QDialog::Rejected;
  }));
  bills.SetFocusedNode(bills.FindNodeByKey("000000010000000100000002"));
  w->LinkCurrent(true);
  EXPECT_FALSE(relationOf("p1c1U1i1").isEmpty());
  EXPECT_TRUE(relationOf("p1c1U1i2").isEmpty()) << "the item's previous row is freed";
  // The second item now shows 11, the quantity of the row it was given, in place of its own 12.
  EXPECT_EQ(bills.FindNodeByKey("000000010000000100000002").Text(bills.ColumnByFieldName("GCL")->Id()), "11");
  // Back and forward again: the links are rebuilt from scratch.
  w->plPriorClick();
  // Matching runs afresh, so the manual link is gone and the items show 11 and 12 again.
  w->plNextClick();
  EXPECT_FALSE(relationOf("p1c1U1i2").isEmpty());
  EXPECT_EQ(bills.FindNodeByKey("000000010000000100000001").Text(bills.ColumnByFieldName("GCL")->Id()), "11");
  EXPECT_EQ(bills.FindNodeByKey("000000010000000100000002").Text(bills.ColumnByFieldName("GCL")->Id()), "12");
}

TEST_F(ImportGCLByJDTest, AForeignTableNameIsRefusedAndTheWizardStays) {
  // The table really exists, so its name cannot be refused merely because nothing is found under
  // it.
  Exec("Create Table Stolen (GUIDA Text)");
  // Three kinds of name: an existing table of another purpose, a name with the usual prefix that
  // is not the contract's table, and the right name with a second statement appended.
  for (const QString& name : {QStringLiteral("Stolen"), QStringLiteral("ProgreHTNFBFX999"), table + "; Drop Table Stolen"}) {
    SCOPED_TRACE(name.toStdString());
    auto w = Wizard(name);
    // Cleared so that exactly one message, the one from this click, is counted.
    shown.clear();
    w->plNextClick();
    EXPECT_EQ(w->CurrentPage(), 0);
    ASSERT_EQ(shown.size(), 1);
    // Only the kind and the leading method name are compared; the text after the line break is
    // left open.
    EXPECT_TRUE(shown[0].startsWith("1:TfmImportGCLByJD.plNextClick\n")) << shown[0].toStdString();
  }
  // Still there after the third name, so the appended Drop was not carried out.
  EXPECT_EQ(Count("Select Count(*) From sqlite_master Where name = 'Stolen'"), 1);
}

TEST_F(ImportGCLByJDTest, EmptyPeriodListsAndMissingForms) {
  TfmImportGCLByJD w;
  const QStringList none;
  // Caught by hand because the message matters: a null list and an empty one are told apart by
  // their texts. ADD_FAILURE reports the case where nothing is thrown.
  try {
    w.ImportStages(nullptr, "");
    ADD_FAILURE();
  } catch (const TImportError& e) {
    EXPECT_EQ(e.Message(), "AJDCollection Is Null");
  }
  try {
    w.ImportStages(&none, "");
    ADD_FAILURE();
  } catch (const TImportError& e) {
    EXPECT_EQ(e.Message(), "AJDCollection.Count=0");
  }
  EXPECT_THROW(TfmImportGCLByJD::TOption(nullptr), TImportError);
  // No unit ticked: the wizard stays on the unit page.
  auto bound = Wizard(table);
  // The first click leaves the period page for the unit page. Messages are then cleared, so the
  // one checked belongs to the second click, made with nothing ticked.
  bound->plNextClick();
  shown.clear();
  bound->plNextClick();
  EXPECT_EQ(shown, QStringList{"3:请选择需要导入工程量的单位"});
  EXPECT_EQ(bound->CurrentPageKind(), TWizardPage::Ticks);
}

}  // namespace
}  // namespace settle_test
