// Commands over a whole sheet: one risk coefficient, the columns filled from workbooks with their
// recalculation, and the settled-quantity imports of the window with their messages.
#include "app/import/uXLSImport.h"
#include "app/settlement/uImportGCLByJD.h"
#include "app/tools/uPartTable.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace settle_test {
namespace {

using namespace settlement;
using namespace settlement::fields;
using widgets::DialogAnswer;

// Builds the queued answer to the input box: it writes the text into the edit field and accepts.
// The text is captured by value because the lambda runs later, when the dialog opens. The cast is
// unchecked, so queue this answer only where the next dialog is a TfmInputBox.
DialogAnswer Typed(const QString& text) {
  return DialogAnswer::Drive([text](QDialog& d) {
    static_cast<TfmInputBox&>(d).edtInput->setText(text);
    return QDialog::Accepted;
  });
}

// Fixture for commands over the sheet of unit c1U1: items c1U1i1 and c1U1i2 under the heading
// c1U1d. Tests change rows either through the window or straight in the database, and in the
// second case the sheet must be read again before it shows them.
class SheetCommandsTest : public SettleProject {
 protected:
  // The base project has to stand first, since the contract and its settlement bill are added to
  // it.
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  // Opens the bill node only if its tree is closed or another node is shown, then chooses the
  // unit's row in either case. It can therefore be called again after the tree was closed or the
  // window was reset.
  TfmFinishWorkMain& OpenUnit() {
    TfmFinishWorkMain& w = Window();
    if (!w.qryChildTreeA->Active() || w.NavText("GUIDA") != Node("c1", nkBill)) Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return w;
  }
  // The coefficients of the sheet's rows as "GUIDC=FXXS/IsTZ".
  static QStringList Coefficients(db::DataSet& sheet) {
    // One string a row in sheet order, so two calls compare every row's coefficient and adjustment
    // mark at once. The loop moves the sheet's cursor, so callers locate a row again before they
    // read fields.
    QStringList out;
    const db::ControlsDisabled off(sheet);
    for (sheet.First(); !sheet.Eof(); sheet.Next())
      out << T(sheet, "GUIDC") + "=" + T(sheet, "FXXS") + "/" + T(sheet, "IsTZ");
    return out;
  }
};

// Three ways to get no usable coefficient: the dialog cancelled, text that is no number, and
// "-1000", which does read as a number and must be turned down too.
TEST_F(SheetCommandsTest, ACancelledOrUnreadableCoefficientChangesNothing) {
  TfmFinishWorkMain& w = OpenUnit();
  const QStringList before = Coefficients(*w.qryJSFBFX);
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Reject()).Push(Typed("abc")).Push(Typed("-1000"));
  for (int i = 0; i < 3; ++i) w.actSetFXXSExecute();
  // One request for each run: a bad entry ends the command and does not ask again.
  EXPECT_EQ(hook.Requests().size(), 3u);
  EXPECT_EQ(Coefficients(*w.qryJSFBFX), before);
  EXPECT_EQ(w.qryJSFBFX->Tag(), 0) << "nothing is pending";
  // On another sheet nothing is asked.
  w.pcJSQD->SetActivePageIndex(1);
  // No answer is queued for this run, so the request count staying at 3 shows that the sheet is
  // checked before the dialog opens.
  w.actSetFXXSExecute();
  EXPECT_EQ(hook.Requests().size(), 3u);
}

// The two routes to the same command differ in rounding. The ribbon action turns 12.345 into
// 12.35, while the window message stores what was typed.
TEST_F(SheetCommandsTest, TheCommandRoundsByTheRatioFormatAndTheMessageTakesTheNumberAsTyped) {
  TfmFinishWorkMain& w = OpenUnit();
  widgets::DialogHook hook;
  hook.Push(Typed("12.345"));
  w.actSetFXXSExecute();
  db::Query& items = *w.qryJSFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(N(items, "FXXS"), 12.35);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  EXPECT_DOUBLE_EQ(N(items, "FXXS"), 12.35);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  // Kept only for the failure text of the last check, which then shows whether the heading's mark
  // changed.
  const QString headingBefore = T(items, "IsTZ");

  // Three decimals on purpose: rounded to two places like the first route, 7.125 could not come
  // back unchanged.
  hook.Push(Typed("7.125"));
  SendMsg(w.Handle(), WM_CMD_SetFXXS);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(N(items, "FXXS"), 7.125);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  // The message also reaches the heading row: its IsTZ ends at -1, a value that is neither of an
  // item's 0 and 1.
  EXPECT_EQ(I(items, "IsTZ"), -1) << "was " << headingBefore.toStdString();
}

// Items of a freshly built settlement, settled but never recalculated: the ribbon command, the main
// window's command and a coefficient typed into each item give the same figures.
TEST_F(SheetCommandsTest, OneCoefficientForTheSheetGivesTheFiguresOfATypedCoefficient) {
  // A way to bring the coefficient 10 into both items; the name goes into the failure messages, as
  // the checks are shared by all routes.
  struct TRoute {
    const char* name;
    std::function<void(TfmFinishWorkMain&)> run;
  };
  // Each dialog route makes its own hook with a single answer, so the routes do not share a queue.
  const TRoute routes[] = {
      {"ribbon", [](TfmFinishWorkMain& w) {
         widgets::DialogHook hook;
         hook.Push(Typed("10"));
         w.actSetFXXSExecute();
       }},
      {"message", [](TfmFinishWorkMain& w) {
         widgets::DialogHook hook;
         hook.Push(Typed("10"));
         SendMsg(w.Handle(), WM_CMD_SetFXXS);
       }},
      {"typed", [](TfmFinishWorkMain& w) {
         // Only the two items are typed into. The heading's figures must then come from the
         // recalculation that follows an edit.
         for (const char* item : {"c1U1i1", "c1U1i2"}) {
           // Inside a lambda this ASSERT leaves only the lambda, not the test; the figure checks
           // after the route then report the consequence.
           ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", item));
           Type(*w.qryJSFBFX, "FXXS", "10");
         }
       }},
  };
  // Item 1: contract 100 at 20, settled 110 (within); item 2: 50 at 20, settled 80 (beyond).
  struct TFigures {
    // Worked with coefficient 10: item 1 may reach 110, so 110 * 20 = 2200 against 2000,
    // difference 200. Item 2 goes from 50 to 80, and both parts are priced at 20, so 1600 against
    // 1000, difference 600. The heading adds both: 3800 - 3000 = 800.
    const char* row;
    double settled, contract, difference;
  } const expected[] = {{"c1U1i1", 2200, 2000, 200}, {"c1U1i2", 1600, 1000, 600}, {"c1U1d", 3800, 3000, 800}};
  TfmFinishWorkMain& w = OpenUnit();
  // Quantities go in by SQL and not through the sheet, because an edit there would recalculate the
  // row and the routes would start from finished figures.
  Exec("Update FinishWork_JSFBFX Set JSGCL = 110 Where GUIDC = 'c1U1i1'");
  Exec("Update FinishWork_JSFBFX Set JSGCL = 80 Where GUIDC = 'c1U1i2'");
  // A copy of the rows before any route has run; each round restores it, so no route profits from
  // the figures of the one before.
  Exec("Create Temp Table built As Select * From FinishWork_JSFBFX");
  db::Query& items = *w.qryJSFBFX;
  for (const TRoute& route : routes) {
    // The sheet read again from the rows as they were built.
    Exec("Delete From FinishWork_JSFBFX");
    // Select * matches column for column because the copy was created from this same table.
    Exec("Insert Into FinishWork_JSFBFX Select * From built");
    // Choosing the unit's row again loads the restored rows into the sheet.
    ChooseBillRow("c1U1");
    ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
    // The starting state is checked for each route: the quantity has arrived and the difference is
    // still 0, so the figures found afterwards are the route's own work.
    ASSERT_DOUBLE_EQ(F(items, "JSGCL"), 110) << route.name;
    ASSERT_DOUBLE_EQ(F(items, "ZJHJ"), 0) << route.name;
    route.run(w);
    for (const TFigures& e : expected) {
      ASSERT_TRUE(items.Locate("GUIDC", e.row));
      EXPECT_DOUBLE_EQ(F(items, "JSHJ"), e.settled) << route.name << " " << e.row;
      EXPECT_DOUBLE_EQ(F(items, "YSHJ"), e.contract) << route.name << " " << e.row;
      EXPECT_DOUBLE_EQ(F(items, "ZJHJ"), e.difference) << route.name << " " << e.row;
    }
    // The totals kept beside the sheet must agree with the heading row's difference.
    EXPECT_DOUBLE_EQ(w.SelfData.JSQDFBFX.ZJMoney, 800) << route.name;
    // The checks so far read the sheet in memory. After the save the same differences must be
    // found in the table.
    ASSERT_TRUE(w.SaveDataLists()) << route.name;
    EXPECT_DOUBLE_EQ(Number("Select ZJHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'"), 200) << route.name;
    EXPECT_DOUBLE_EQ(Number("Select ZJHJ From FinishWork_JSFBFX Where GUIDC = 'c1U1d'"), 800) << route.name;
  }
}

// "取消过滤" (Ctrl+Shift+F) ends the filter of the bill sheet shown and puts back the one it replaced.
TEST_F(SheetCommandsTest, ClearingASheetFilterPutsBackTheFilterBefore) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  // The unfiltered count is taken first, because it is what the sheet must return to.
  const int all = items.RecordCount();
  w.PageControlMain->SetActivePage(w.tsJSQD);
  w.pcJSQD->SetActivePageIndex(0);
  ASSERT_TRUE(BeginDataSetFilter(items, " ProID = 1", 0));
  // Makes sure the filter really hides rows; otherwise the equal count after the key press would
  // prove nothing.
  ASSERT_LT(items.RecordCount(), all);
  // Qt delivers a shortcut by the active window and the focused widget, so both are set before the
  // key is sent.
  QApplication::setActiveWindow(&w);
  w.TreeList_JSFBFX->setFocus();
  QTest::keyClick(w.TreeList_JSFBFX, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(items.RecordCount(), all);
  EXPECT_FALSE(items.Filtered());
  // On another sheet the command leaves the filters alone.
  ASSERT_TRUE(BeginDataSetFilter(items, " ProID = 1", 0));
  w.pcJSQD->SetActivePageIndex(4);
  // The filter was set on the first sheet, and the key is pressed with another one shown. The
  // count must stay below the full one.
  QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_LT(items.RecordCount(), all);
}

// The check for composed items comes before any row is written. If the user refuses there, the
// whole sheet keeps its coefficients, including items the question did not concern.
TEST_F(SheetCommandsTest, ARefusedProbeLeavesEveryRow) {
  OpenUnit();
  // Item 1 composed: a coefficient of 50 leaves it no beyond-risk quantity.
  Exec("Update FinishWork_JSFBFX Set FXXS = '15', JSGCL = 135, FXNGCL = 115, FXWGCL = 20, FXWZHDJ = 30, "
       "FXWPriceTag = 2, IsTZ = 1 Where GUIDC = 'c1U1i1'");
  // The composition row that belongs to item 1. At 15 the limit is 115, so 20 of 135 lie beyond
  // it; at 50 the limit is 150 and nothing would remain for this composition.
  Insert("FinishWork_JSFBFX_FXW", {{"GUIDA", "x1"}, {"GUIDD", "c1U1i1"}, {"GUIDE", "c1"}, {"IsType", 0}, {"FXWGCL", 4},
                                   {"IsDel", 0}});
  // The rows were changed behind the open window. A new window is made so that the sheet reads
  // them from the table.
  window.reset();
  TfmFinishWorkMain& w = OpenUnit();
  const QStringList before = Coefficients(*w.qryJSFBFX);
  answer_ = 3;
  // Messages from opening the window are dropped, so the count below covers the command alone.
  shown_.clear();
  widgets::DialogHook hook;
  hook.Push(Typed("50"));
  w.actSetFXXSExecute();
  // A single question, and no second one for another item after the refusal.
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].startsWith("当前清单存在风险外组价信息"));
  EXPECT_EQ(Coefficients(*w.qryJSFBFX), before);
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(*w.qryJSFBFX, "FXWGCL"), 20);
  // The composition row survives as well, not just the figures on the item.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 1);
}

// A composed item refused in the apply pass (not the probe's item) keeps its coefficient and
// figures, the pass ends there, and the sums above the rows are those of the rows as they stand.
TEST_F(SheetCommandsTest, ARefusalInTheApplyPassEndsItWithTheSumsOfTheRows) {
  // Opened once before its rows are changed by SQL, then opened anew further down to read them.
  OpenUnit();
  // Item 1 composed and still beyond the range at 20; item 2 composed and within it at 20.
  Exec("Update FinishWork_JSFBFX Set FXXS = '15', JSGCL = 135, FXNGCL = 115, FXWGCL = 20, FXWZHDJ = 30, "
       "FXNHJ = 2300, FXWHJ = 600, JSHJ = 2900, FXWPriceTag = 2, IsTZ = 1 Where GUIDC = 'c1U1i1'");
  // Item 2 at 5: limit 52.5, so 52.5 * 20 = 1050 within and 2.5 * 30 = 75 beyond, 1125 in all. At
  // 20 the limit is 60 and the 55 fit, which would empty its composition. Item 1 at 20 has the
  // limit 120 and keeps 15 of its 135 beyond.
  Exec("Update FinishWork_JSFBFX Set FXXS = '5', JSGCL = 55, FXNGCL = 52.5, FXWGCL = 2.5, FXWZHDJ = 30, "
       "FXNHJ = 1050, FXWHJ = 75, JSHJ = 1125, FXWPriceTag = 2, IsTZ = 1 Where GUIDC = 'c1U1i2'");
  // Both items need a composition row, or the command would have nothing to ask about.
  for (const char* item : {"c1U1i1", "c1U1i2"})
    Insert("FinishWork_JSFBFX_FXW", {{"GUIDD", item}, {"GUIDE", "c1"}, {"IsType", 0}, {"FXWGCL", 4}, {"IsDel", 0}});
  window.reset();
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  // The beyond-risk panel open, as beside the sheet.
  w.OpenSQLData(w.qryJSFBFXFXW, "Select * From FinishWork_JSFBFX_FXW Where GUIDD = :d And IsDel >= 0 Order By SID",
                {{"d", "c1U1i1"}}, true, "FinishWork_JSFBFX_FXW");
  answer_ = 3;
  shown_.clear();
  widgets::DialogHook hook;
  hook.Push(Typed("20"));
  w.actSetFXXSExecute();
  // Item 1 passes without a question because it still has a beyond-risk quantity; the one message
  // belongs to item 2.
  ASSERT_EQ(shown_.size(), 1) << shown_.join("|").toStdString();
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  EXPECT_DOUBLE_EQ(N(items, "FXXS"), 5) << "the refused item keeps its coefficient";
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 2.5);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 1125);
  EXPECT_EQ(I(items, "FXWPriceTag"), 2);
  // Copied now, since locating the next row moves the cursor and the field would then give that
  // row's amount.
  const double item2 = F(items, "JSHJ");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  // Item 1 was handled before the refusal and keeps its new coefficient: the pass stops but does
  // not roll back.
  EXPECT_DOUBLE_EQ(N(items, "FXXS"), 20);
  const double item1 = F(items, "JSHJ");
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  // The expected sum is built from the amounts the rows now hold, one new and one old. Sums left
  // from before the command, or made as if item 2 had changed, would fail here.
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), item1 + item2);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDFBFX.JSMoney, item1 + item2);
}

TEST_F(SheetCommandsTest, APriceImportMarksEveryItemWithoutRecompositionAndOnlyOnItsSheets) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  // Item 2 gets the mark 2 of a recomposed price, which takes it out of the price import.
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  items.Edit();
  items.FieldByName("FXWPriceTag").SetAsInteger(2);
  items.Post();
  EXPECT_FALSE(IsPriceImportable(items));
  // On the measures page the command binds nothing.
  TfmXLSImport* form = PriceImportForm();
  // The target is cleared so that a command which binds nothing can be told from one that binds
  // the sheet. The command works on this same form, so the pointer shows what it did.
  form->Option->Target = nullptr;
  w.pcJSQD->SetActivePageIndex(1);
  w.actImportJieSPriceExecute();
  EXPECT_EQ(form->Option->Target, nullptr);
  w.pcJSQD->SetActivePageIndex(0);
  w.actImportJieSPriceExecute();
  // The form is bound to the sheet's own dataset, so what it imports lands in the rows the window
  // shows.
  EXPECT_EQ(form->Option->Target, &items);
  // The form is still up after the command returns, so the test puts it away itself.
  form->hide();
  // The completion: item 1 was not in the workbook and is marked all the same; item 2 keeps its
  // recomposition.
  w.RecalcImportedBillColumn(false, "FXWZHDJ");
  // No workbook is read: the recalculation after an import is called directly, and item 1 gets the
  // mark 1 without any new price.
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  EXPECT_EQ(I(items, "FXWPriceTag"), 1);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i2"));
  EXPECT_EQ(I(items, "FXWPriceTag"), 2);
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  EXPECT_NE(I(items, "FXWPriceTag"), 1) << "a heading is no bill item";
}

// A group of the labour tree has children, so choosing one must leave the import form unbound.
TEST_F(SheetCommandsTest, TheLabourStageImportNeedsAUnitWithoutChildren) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));
  TfmXLSImport* form = TemplateImportForm();
  form->Option->Target = nullptr;
  const widgets::TreeNode group = w.gdRGFTree->FindNodeByKey("c1S");
  // Without this check a wrong key would leave the focus elsewhere, and the null target would pass
  // for the wrong reason.
  ASSERT_TRUE(group.Valid());
  w.gdRGFTree->SetFocusedNode(group);
  w.actSelGCLExecute();
  EXPECT_EQ(form->Option->Target, nullptr);
}

// ---- the settled-quantity imports of the window ---------------------------------------------------

TEST_F(SheetCommandsTest, ImportsNeedTheTreePeriodsAndStages) {
  TfmFinishWorkMain& w = Window();
  // With the tree closed both imports must return silently, before they look for periods or
  // stages.
  w.qryChildTreeA->Close();
  w.actImportFromJDZFExecute(nullptr);
  w.actImportFromJLGLExecute(nullptr);
  EXPECT_TRUE(shown_.isEmpty()) << "nothing while the bill tree is closed";
  // The tree is inactive now, so this opens the node again. The contract has neither payment
  // periods nor stages yet, and each import names what it lacks.
  OpenUnit();
  shown_.clear();
  w.actImportFromJDZFExecute(nullptr);
  w.actImportFromJLGLExecute(nullptr);
  EXPECT_EQ(shown_, (QStringList{"进度支付中对应未创建期数", "计量管理中对应阶段未创建"}));
}

// Feeds the last step of an import directly with a small table of keys and quantities, without
// going through a dialog.
TEST_F(SheetCommandsTest, TheWriteBackRecalculatesRowsAndReportsItsOutcome) {
  TfmFinishWorkMain& w = OpenUnit();
  const QString unit = TreeRow("c1", "c1U1", 3);
  // The shape the write-back reads: GUIDA is the key of the settlement row itself, and GCL the
  // quantity to store in its JSGCL.
  db::MemTable items;
  items.AddFieldDef("GUIDA", db::FieldType::Text, 100);
  items.AddFieldDef("GCL", db::FieldType::Float);
  items.CreateDataSet();
  items.Append();
  items.FieldByName("GUIDA").SetAsString("c1U1i1");
  items.FieldByName("GCL").SetAsFloat(150);
  items.Post();
  // Must come before each write-back, as it sets up the conditions of the run, among them the
  // UpdateA stamp that marks the rows written.
  w.ImportStart();
  EXPECT_EQ(w.ImportCond.IsType, modJGGCLEnd);
  shown_.clear();
  EXPECT_TRUE(w.ImportSettledQuantities(items, nullptr, 0));
  EXPECT_EQ(shown_, QStringList{"导入成功！"});
  EXPECT_TRUE(w.ImportWritten);
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'"), 150);
  // The stamp on the row equals that of this run, which is how the recalculation finds the rows it
  // has to work on.
  EXPECT_EQ(Scalar("Select UpdateA From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'").toString(), w.ImportCond.UpdateA);
  // The settlement's figures follow the quantity (recalculated from the stamp), and the sheet was read again.
  EXPECT_GT(Number("Select JSHJ From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'"), 2000);
  // The checks above read the table; this one reads the sheet, which must show 150 without being
  // opened again by the test.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(*w.qryJSFBFX, "JSGCL"), 150);
  Q_UNUSED(unit);
  // The same quantity again: nothing written, and still a success.
  w.ImportStart();
  // ImportWritten is true from the first run, so finding it false at the end also shows that it
  // does not carry over.
  shown_.clear();
  EXPECT_TRUE(w.ImportSettledQuantities(items, nullptr, 0));
  EXPECT_EQ(shown_, QStringList{"导入成功！"});
  EXPECT_FALSE(w.ImportWritten);
}

// Two periods with different quantities for two units. The import must take the last period and
// only the ticked unit, and each expected number tells which source row it came from.
TEST_F(SheetCommandsTest, TheProgressPaymentImportWritesTheLastPeriodsQuantitiesOfTheTickedUnit) {
  QString table;
  // The table that holds the periods' items is asked for, not spelled out, so the test writes
  // where the import reads.
  ASSERT_TRUE(GetPartTableName(0, "c1", 0, table));
  // Runs on through periods and units, so each item row gets an SID of its own.
  int sid = 0;
  for (int p = 1; p <= 2; ++p) {
    const QString period = QStringLiteral("p%1").arg(p);
    Insert("ProgreTree", {{"SID", 900 + p}, {"GUIDA", period}, {"GUIDE", "c1"}, {"Name", period}, {"IsType", -1},
                          {"ProType", 2}, {"IsDel", 0}});
    for (const QString& unit : {"c1U1", "c1U2"}) {
      // The keys chain together: period p2 and unit c1U1 give "p2c1U1", and its items hang on that
      // key. GUIDC keeps the unit's or item's key from the settlement, which links the two sides.
      Insert("ProgreChildTree", {{"GUIDA", period + unit}, {"GUIDB", period}, {"GUIDC", unit}, {"GUIDE", "c1"}, {"IsDel", 0}});
      for (const char* item : {"i1", "i2"})
        Insert(table, {{"GUIDA", period + unit + item}, {"GUIDB", period + unit}, {"GUIDC", unit + item},
                       {"Name", QString(item) == "i1" ? "挖土方" : "回填"}, {"ProID", 1}, {"IsDel", 0},
                       {"SDL", p * 10 + (QString(item) == "i1" ? 1 : 2)}, {"SID", ++sid}});
    }
  }
  TfmFinishWorkMain& w = OpenUnit();
  // Read after the unit is opened and before the import, as the figure the unticked unit must
  // keep.
  const double untouched = Number("Select JSGCL From FinishWork_JSFBFX Where GUIDA = 'c1U2i1'");
  widgets::DialogHook hook;
  // Steps through the wizard in page order. The unit's node is ticked only after the first step,
  // once the period is settled.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& wizard = static_cast<TfmImportGCLByJD&>(d);
    wizard.plNextClick();  // the last period, chosen beforehand
    wizard.DBTreeSel->FindNodeByKey("c1U1").SetCheckState(Qt::Checked);
    wizard.plNextClick();
    wizard.plNextClick();  // the overwrite prompt, then the hand-over
    return QDialog::Accepted;
  }));
  // Answers the overwrite prompt, which opens while the wizard is still being driven. The queue is
  // in order of opening, so this answer must stand after the wizard's.
  hook.Push(DialogAnswer::Accept());
  shown_.clear();
  w.actImportFromJDZFExecute(w.actImportFromJDZF);
  // Nothing left over proves that the prompt really appeared.
  EXPECT_EQ(hook.PendingAnswers(), 0);
  EXPECT_EQ(shown_, QStringList{"导入成功！"});
  // Period 2, item 1: 2 * 10 + 1 = 21. The first period would give 11, and both added up 32.
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where GUIDA = 'c1U1i1'"), 21);
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where GUIDA = 'c1U1i2'"), 22);
  EXPECT_DOUBLE_EQ(Number("Select JSGCL From FinishWork_JSFBFX Where GUIDA = 'c1U2i1'"), untouched) << "not ticked";
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_DOUBLE_EQ(F(*w.qryJSFBFX, "JSGCL"), 21) << "the sheet read again";
}

}  // namespace
}  // namespace settle_test
