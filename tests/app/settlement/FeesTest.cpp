// The smaller sheets of unit project 1 and the fee rows of the settlement: other items, the fee
// summary's rules and its own rows (add, recode, delete), the fee details of the contract, the
// rows of the page "其他汇总", and the roll-ups of the three fee tables into the fee-summary tree.
#include "app/calc/uFinishFees.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QLabel>
#include "tests/app/settlement/SettleTestProject.h"

namespace settle_test {
namespace {

using namespace settlement;

// Each test starts from contract c1 with its bill. The Open helpers bring up one sheet, Type
// enters a figure in the bound query as a user would, and the expectations read either that query
// or, through Number, Scalar and Count, the tables themselves. SQL written by a test goes past the
// window, so a sheet has to be opened after it to show the change.
class FeesTest : public SettleProject {
 protected:
  // The contract is added before the bill, which names it by its key c1.
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    UseImportedTreeRoots();
  }
  // The returned window's queries stand on the sheets of c1U1. Tests call this again after
  // changing rows by SQL, to load them afresh.
  TfmFinishWorkMain& OpenUnit() {
    Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return Window();
  }
  // The fee summary of unit project 1 with formulas that resolve: itemised works, 3% on them, the
  // total.
  TfmFinishWorkMain& OpenFees() {
    Open(Node("c1", nkBill));
    // The formulas are written on the first call alone. Tests that recode the fee rows call this
    // helper a second time to reload, and a second run of the update would find none of its codes
    // on the renamed rows and set their formulas to '0'.
    if (!formulasSet_)
      Exec("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'F1' Then '分部分项清单合计' When 'F5' Then 'F1*费率' "
         "When 'F9' Then 'F1+F5' Else '0' End, FL = Case Code When 'F5' Then 3 Else 0 End");
    formulasSet_ = true;
    ChooseBillRow("c1U1");
    return Window();
  }
  // Returns void because ASSERT_TRUE leaves the function it stands in with a plain return. The
  // message carries the key, so a failure names the row that was not found.
  static void At(db::DataSet& sheet, const char* field, const QString& key) {
    ASSERT_TRUE(sheet.Locate(field, key)) << key.toStdString();
  }
  bool formulasSet_ = false;
  // The code alone picks the line, without a contract key; that is enough while c1 is the one
  // contract a test sets up. It reads the table, so it shows what has been written and not what a
  // query merely holds.
  static double Line(const char* code) {
    return Number("Select JSMoney From FinishWork_FYMX Where Code = :c", {{"c", QString::fromLatin1(code)}});
  }
  // The page "其他汇总" of the contract, as its load shows it.
  TfmFinishWorkMain& OpenOtherSummary() {
    Open(Node("c1", nkOthers));
    TfmFinishWorkMain& w = Window();
    // Rows deleted with a negative IsDel stay out of the list. Rows a test inserts by SQL must be
    // in the table before this call to appear in it.
    w.OpenSQLData(w.qryQTHZ, "Select * From FinishWork_QTHZ Where GUIDB = :n And IsType = 3 And IsDel >= 0 Order By SID",
                  {{"n", Node("c1", nkOthers)}}, true, "FinishWork_QTHZ");
    return w;
  }
};

// ---- other items ---------------------------------------------------------------------------------

TEST_F(FeesTest, OtherItemsTakeTheirAmountsAndTheCategoriesSumThem) {
  OpenUnit();
  // The update needs the item rows to exist, hence the opening before it; the opening after it
  // brings the price 50 and ProID 1 into the query.
  Exec("Update FinishWork_JSQTXM Set YSHTDJ = 50, ProID = 1 Where Name = '技工'");
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSQTXM;
  // A day-work item: the amount gives the quantity at its price.
  At(items, "Name", "技工");
  ASSERT_EQ(I(items, "ProID"), 1);
  // The amount is rounded to 1000 first, then 1000 / 50 gives the quantity 20, and 20 less the
  // contract quantity 2 gives the difference 18.
  Type(items, "JSMoney", "1000.004");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000);
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 20);
  EXPECT_DOUBLE_EQ(F(items, "LC"), 18) << "against the contract quantity 2";
  At(items, "Name", "人工");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 1000) << "the heading above it";
  // Another kind keeps its quantity when its amount is typed.
  At(items, "IsType", "11");
  Type(items, "JSMoney", "300");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 300);
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 0);
  // The category rows sum their items and reach the contexts.
  const double dayWork = 1000;
  // The heading 人工 shows 1000 as well as the item below it, yet the category must come to 1000 and
  // not 2000: headings are not added in again.
  At(items, "IsType", "3");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), dayWork);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDJRG.JSMoney, dayWork);
  At(items, "IsType", "1");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 300);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDZLJE.JSMoney, 300);
  // The total is compared with the sum of the six category contexts and not with a fixed number,
  // so the check does not depend on what the untouched categories hold.
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDQTXM.JSMoney,
                   w.SelfData.JSQDZLJE.JSMoney + w.SelfData.JSQDZYGCZJG.JSMoney + w.SelfData.JSQDJRG.JSMoney +
                       w.SelfData.JSQDZCBFWF.JSMoney + w.SelfData.JSQDQZSP.JSMoney + w.SelfData.JSQDQT.JSMoney);
  // A category row takes no typed figure.
  Type(items, "JSMoney", "1");
  EXPECT_DOUBLE_EQ(F(items, "JSMoney"), 300);
}

TEST_F(FeesTest, AResourceRowWithoutSettledQuantityGetsNoSettledPrice) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& resources = *w.qryJSGLJHZ;
  At(resources, "Code", "C002");
  resources.Edit();
  // With a quantity of 0 the amount 500 cannot be divided into a unit price, so TJ_JS must be 0.
  // The price difference is then 0 - 3.5 = -3.5, and the amount difference stays 0 because there
  // is no quantity to apply it to.
  resources.FieldByName("SL").SetAsFloat(0);
  resources.FieldByName("TJ_HT").SetAsFloat(3.5);
  resources.FieldByName("JSMoney").SetAsFloat(500);
  w.RecalcGLJHZRow("JSMoney");
  EXPECT_DOUBLE_EQ(F(resources, "TJ_JS"), 0);
  EXPECT_DOUBLE_EQ(F(resources, "DJC_JS"), -3.5);
  EXPECT_DOUBLE_EQ(F(resources, "FJC_JS"), 0);
  EXPECT_EQ(resources.Tag(), 1) << "marked changed";
}

// ---- the fee summary -----------------------------------------------------------------------------

TEST_F(FeesTest, ARateOrFormulaTypedComputesTheFeeSummaryAgain) {
  TfmFinishWorkMain& w = OpenFees();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  Type(*w.qryJSFBFX, "JSGCL", "110");  // itemised works 2200
  db::Query& fees = *w.qryJSFYHZ;
  At(fees, "Code", "F5");
  // The rate is rounded to 4, so F5 becomes 4% of 2200 = 88 and F9, as F1+F5, becomes 2288. F9 is
  // not touched by the typing, which shows that the whole summary is computed again.
  Type(fees, "FL", "4.004");
  EXPECT_DOUBLE_EQ(F(fees, "FL"), 4);
  EXPECT_EQ(T(fees, "Code"), "F5") << "the row stays current";
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 88);
  At(fees, "Code", "F9");
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 2288);
  Type(fees, "JSGS", "F1");
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 2200);
  // While the summary is computed, a typed formula is dropped.
  w.FYHZBusy = true;
  Type(fees, "JSGS", "F1+F5");
  EXPECT_EQ(T(fees, "JSGS"), "F1");
  w.FYHZBusy = false;
  // A formula that never resolves is told once.
  shown_.clear();
  // The current row is F9 itself, so this formula refers to its own result. The messages were
  // cleared just before, so the count covers this one entry.
  Type(fees, "JSGS", "F9");
  ASSERT_EQ(shown_.size(), 1);
}

TEST_F(FeesTest, FeeRowsAreAddedOnlyWhileEveryRowHasItsCode) {
  TfmFinishWorkMain& w = OpenFees();
  db::Query& fees = *w.qryJSFYHZ;
  const int rows = fees.RecordCount();
  At(fees, "Code", "F5");
  w.AddFeeRow();
  ASSERT_EQ(fees.RecordCount(), rows + 1);
  EXPECT_EQ(T(fees, "Code"), "");
  EXPECT_EQ(I(fees, "IsType"), 1);
  EXPECT_EQ(T(fees, "GUIDA"), T(fees, "GUIDC"));
  EXPECT_EQ(T(fees, "GUIDB"), TreeRow("c1", "c1U1", 3));
  const QString added = T(fees, "GUIDA");
  // This also moves the cursor off the new row, so the last check of the test proves that the
  // refused second add moves it back to the row lacking a code.
  fees.Next();
  EXPECT_EQ(T(fees, "Code"), "F5") << "before the row that was current";
  shown_.clear();
  w.AddFeeRow();
  EXPECT_EQ(shown_, QStringList{"请填写费用编号"});
  EXPECT_EQ(fees.RecordCount(), rows + 1);
  EXPECT_EQ(T(fees, "GUIDA"), added) << "the row without a code is current";
}

TEST_F(FeesTest, ACodeIsCheckedAndFollowsIntoTheFormulasAsAWholeOperand) {
  OpenFees();
  // The codes are chosen to tell operands from prefixes: A is the code to be renamed, A.1 is its
  // child, and A1 merely begins with the same letter.
  Exec("Update FinishWork_JSHYHZ Set Code = Case Code When 'F1' Then 'A' When 'F5' Then 'C' When 'F_' Then 'A1' "
       "When 'F9' Then 'A.1' Else Code End Where GUIDF = 'c1U1'");
  // A separate statement, because within one update the Case would still see the codes from before
  // the renaming.
  Exec("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'C' Then 'A+C' When 'A1' Then 'A1+C' When 'A.1' Then "
       "'(A.1+A)*2' Else JSGS End Where GUIDF = 'c1U1'");
  TfmFinishWorkMain& w = OpenFees();
  db::Query& fees = *w.qryJSFYHZ;
  // The entry 甲1 breaks two rules, containing Chinese and not starting with an English letter; the
  // expected message fixes that the check for Chinese comes first. The lower-case c collides with
  // C, so codes are compared without regard to case.
  struct TRefusal {
    const char* typed;
    const char* message;
  } refusals[] = {{"甲1", "费用编号不能包含中文，请重新输入！"},
                  {"1A", "费用编号首位必须是英文字母，请重新输入！"},
                  {"c", "存在相同的费用项目编码。"},
                  {"a", "存在相同的费用项目编码。"}};  // its own code
  for (const TRefusal& r : refusals) {
    At(fees, "Code", "A");
    shown_.clear();
    Type(fees, "Code", r.typed);
    EXPECT_EQ(shown_, QStringList{QString::fromUtf8(r.message)}) << r.typed;
    EXPECT_EQ(Count("Select Count(*) From FinishWork_JSHYHZ Where Code = 'A' And GUIDF = 'c1U1'"), 1) << r.typed;
  }
  At(fees, "Code", "A");
  // The spaces are trimmed too. Renaming A to B must turn A+C into B+C and (A.1+A)*2 into
  // (B.1+B)*2, while A1+C stays as it is.
  Type(fees, "Code", " b ");
  EXPECT_EQ(T(fees, "Code"), "B") << "upper-cased, the row found again";
  const auto formula = [](const char* code) {
    return Scalar("Select JSGS From FinishWork_JSHYHZ Where Code = :c And IsDel = 0 And GUIDF = 'c1U1'", {{"c", code}})
        .toString();
  };
  EXPECT_EQ(formula("C"), "B+C");
  EXPECT_EQ(formula("A1"), "A1+C");
  EXPECT_EQ(formula("B.1"), "(B.1+B)*2") << "the child code follows";
  // Deleted rows are counted here as well, so the child row must have been recoded in place and
  // not replaced by a copy.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSHYHZ Where Code = 'A.1' And GUIDF = 'c1U1'"), 0);
}

TEST_F(FeesTest, ADeletedCodeLeavesTheFormulasAsWholeOperands) {
  OpenFees();
  Exec("Update FinishWork_JSHYHZ Set Code = Case Code When 'F1' Then 'B' When 'F5' Then 'C' When 'F_' Then 'B1' "
       "When 'F9' Then 'E' Else Code End Where GUIDF = 'c1U1'");
  // Each formula puts B in a different position: between two operands, at the end, alone in
  // brackets, and in front of a factor. The operator next to it, and brackets left empty, must go
  // with it, while B1 must survive. The row B keeps its own formula.
  Exec("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'C' Then 'A+B+C' When 'B1' Then 'B1+B' When 'E' Then "
       "'(B)+A' Else 'B*2' End Where Code <> 'B' And GUIDF = 'c1U1'");
  TfmFinishWorkMain& w = OpenFees();
  db::Query& fees = *w.qryJSFYHZ;
  const int rows = fees.RecordCount();
  At(fees, "Code", "B");
  w.DeleteFeeRow();
  EXPECT_EQ(fees.RecordCount(), rows - 1);
  EXPECT_EQ(fees.RecNo(), 1);
  // The deletion is checked in the table after the save, where the row remains with IsDel -1.
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSHYHZ Where Code = 'B' And IsDel = -1 And GUIDF = 'c1U1'"), 1);
  const auto formula = [](const char* code) {
    return Scalar("Select JSGS From FinishWork_JSHYHZ Where Code = :c And IsDel = 0 And GUIDF = 'c1U1'", {{"c", code}})
        .toString();
  };
  EXPECT_EQ(formula("C"), "A+C");
  EXPECT_EQ(formula("B1"), "B1");
  EXPECT_EQ(formula("E"), "A");
  // F5.1 was not recoded, so it took the Else formula B*2; without B and its operator the factor 2
  // is left.
  EXPECT_EQ(Scalar("Select JSGS From FinishWork_JSHYHZ Where Code = 'F5.1' And GUIDF = 'c1U1'").toString(), "2");
}

// ---- fee details and the other costs -------------------------------------------------------------

TEST_F(FeesTest, FeeDetailsAddUpAsTheyAreTyped) {
  Open(Node("c1", nkFeeDetails));
  TfmFinishWorkMain& w = Window();
  db::Query& lines = *w.qryFYMXCK;
  ASSERT_EQ(lines.RecordCount(), 11);
  At(lines, "Code", "A");
  EXPECT_DOUBLE_EQ(F(lines, "HTNMoney"), 5000.004);
  At(lines, "Code", "D");
  // D is rounded to 5000 and goes straight into E. The 100 typed on C.1 later reaches E through
  // its parent C, giving 5100. The row is located anew before each check because the sums land on
  // other rows than the typed one.
  Type(lines, "JSMoney", "5000.004");
  At(lines, "Code", "E");
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 5000);
  At(lines, "Code", "C.1");
  Type(lines, "JSMoney", "100");
  At(lines, "Code", "C");
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 100);
  At(lines, "Code", "E");
  EXPECT_DOUBLE_EQ(F(lines, "JSMoney"), 5100);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_DOUBLE_EQ(Line("E"), 5100);
  EXPECT_DOUBLE_EQ(Number("Select IfNull(JSMoney, 0) From ContractHTA Where GUIDA = 'c1'"), 0)
      << "the window's totals leave the ledger to the recalculation";
}

TEST_F(FeesTest, OtherCostRowsAddedOnThePageCountWhileLive) {
  // IsStatus 0 marks a row taken from a ledger; rows added on the page get 1. That flag decides
  // whether the amount can be typed.
  Insert("FinishWork_QTHZ", {{"GUIDA", "ledger"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"IsStatus", 0}, {"Name", "台账费用"}, {"Money", 70}, {"IsDel", 0}});
  TfmFinishWorkMain& w = OpenOtherSummary();
  db::Query& rows = *w.qryQTHZ;
  // A row chosen from a ledger takes no typed amount.
  At(rows, "GUIDA", "ledger");
  Type(rows, "Money", "999");
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 70);
  w.actTZ_QT_AddExecute();
  EXPECT_EQ(I(rows, "IsStatus"), 1);
  EXPECT_EQ(I(rows, "IsType"), 3);
  EXPECT_EQ(T(rows, "GUIDB"), Node("c1", nkOthers));
  // No amount before the row has a name.
  Type(rows, "Money", "5");
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 0);
  Type(rows, "Name", "其他费用一");
  Type(rows, "Money", "30.004");
  EXPECT_DOUBLE_EQ(F(rows, "Money"), 30);
  // The ledger row's 70 and the typed 30 make 100. Nothing has been saved yet, so typing alone
  // carries the sum into the fee details.
  EXPECT_DOUBLE_EQ(Line("C.4"), 100);
  EXPECT_DOUBLE_EQ(Line("E"), 100);
  At(rows, "GUIDA", "ledger");
  w.actTZ_QT_DelExecute();
  EXPECT_EQ(rows.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Line("C.4"), 30) << "a deleted row does not count";
}

// A row of other costs without a name is not written, so it does not count either: clearing the name
// of a row with an amount takes the amount out of the fee detail, naming it again brings it back.
TEST_F(FeesTest, AnOtherCostWithoutANameIsNeitherWrittenNorCounted) {
  TfmFinishWorkMain& w = OpenOtherSummary();
  db::Query& rows = *w.qryQTHZ;
  w.actTZ_QT_AddExecute();
  Type(rows, "Name", "场地费");
  Type(rows, "Money", "50");
  EXPECT_DOUBLE_EQ(Line("C.4"), 50);
  // A name of blanks counts as no name. The amount 50 stays in the row, which is why naming it
  // again below restores the line without typing the amount anew.
  Type(rows, "Name", "  ");
  EXPECT_DOUBLE_EQ(Line("C.4"), 0);
  EXPECT_DOUBLE_EQ(Line("E"), 0);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 3"), 0) << "not written";
  // The row is still in the query after a save that skipped it, so it can be named and written by
  // the next save.
  Type(rows, "Name", "场地费");
  EXPECT_DOUBLE_EQ(Line("C.4"), 50);
  ASSERT_TRUE(w.SaveDataLists());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_QTHZ Where IsType = 3 And Name = '场地费' And Money = 50"), 1);
}

// The list of "其他汇总" opens code and name on the rows added on the page, the amount on those of
// them that have a name, and says that a row without a name is not saved.
TEST_F(FeesTest, TheOtherSummaryOpensOnlyTheCellsItsRowsTake) {
  Insert("FinishWork_QTHZ", {{"GUIDA", "ledger"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"IsStatus", 0}, {"Code", "TZ1"}, {"Name", "台账费用"}, {"Money", 70}, {"IsDel", 0}});
  Insert("FinishWork_QTHZ", {{"GUIDA", "named"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"IsStatus", 1}, {"Name", "场地费"}, {"Money", 0}, {"IsDel", 0}});
  Insert("FinishWork_QTHZ", {{"GUIDA", "unnamed"}, {"GUIDB", Node("c1", nkOthers)}, {"GUIDE", "c1"}, {"IsType", 3},
                             {"IsStatus", 1}, {"Name", ""}, {"Money", 0}, {"IsDel", 0}});
  TfmFinishWorkMain& w = OpenOtherSummary();
  widgets::TreeList& list = *w.gdQTHZ;
  // A row that is not found also gives false. Each case below expects its Remark cell to open, so
  // a missing row cannot pass unnoticed.
  const auto opens = [&list](const char* row, const char* field) {
    const widgets::TreeNode node = list.FindNodeByKey(QString::fromLatin1(row));
    return node && list.CellEditable(node.Index(list.ColumnByFieldName(QLatin1String(field))->Id()));
  };
  struct TCase {
    const char* row;
    bool code, name, money, remark;
  } const cases[] = {{"ledger", false, false, false, true},
                     {"named", true, true, true, true},
                     {"unnamed", true, true, false, true}};
  for (const TCase& c : cases) {
    EXPECT_EQ(opens(c.row, "Code"), c.code) << c.row;
    EXPECT_EQ(opens(c.row, "Name"), c.name) << c.row;
    EXPECT_EQ(opens(c.row, "Money"), c.money) << c.row;
    EXPECT_EQ(opens(c.row, "Remark"), c.remark) << c.row;
  }
  const widgets::TreeNode named = list.FindNodeByKey("named");
  EXPECT_EQ(list.DisplayTextOf(named.Index(list.ColumnByFieldName("Money")->Id())), "") << "a zero amount is blank";
  auto* hint = w.findChild<QLabel*>("lblQTHZHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "提示：费用名称为空将不能被保存。");
  // Lying inside the page, the hint shows and hides together with it.
  EXPECT_TRUE(w.tsQTHZ->isAncestorOf(hint));
}

// ---- the fee tables into the fee-summary tree ----------------------------------------------------

TEST_F(FeesTest, TheSettlementFeesAreComputedOnceAndCarriedUpTheTreeWhenASheetChanged) {
  TfmFinishWorkMain& w = OpenFees();
  db::Query& fees = *w.qryJSFYHZ;
  const QString unit = TreeRow("c1", "c1U1", 3);
  const auto settled = [](const QString& row) {
    return Number("Select IfNull(SDMoney, 0) From FYHZ Where IsType = 3 And GUIDA = :a", {{"a", row}});
  };
  // Nothing edited: no roll-up.
  w.SummariseSettlementFees(false);
  EXPECT_DOUBLE_EQ(settled(unit), 0);
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  // 110 at 20 gives 2200, 3% on it 66, together 2266. SaveState stays 0 after the edit and turns 1
  // once the roll-up has computed the summary; while it is 1, later roll-ups take the figures as
  // they stand.
  Type(*w.qryJSFBFX, "JSGCL", "110");
  EXPECT_EQ(w.SelfData.JSQDFYHZ.SaveState, 0);
  w.SummariseSettlementFees(false);
  EXPECT_EQ(w.SelfData.JSQDFYHZ.SaveState, 1);
  At(fees, "Code", "F9");
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 2266);
  EXPECT_DOUBLE_EQ(settled(unit), 2266);
  // Up the tree: the single project and the project above it, the total into line A.
  const QString single = TreeRow("c1", "c1S", 3), project = TreeRow("c1", "c1P", 3);
  EXPECT_DOUBLE_EQ(settled(single), 2266);
  EXPECT_DOUBLE_EQ(settled(project), 2266);
  EXPECT_DOUBLE_EQ(Line("A"), 2266);
  // Computed once: a later change of a variable waits for the next roll-up.
  fees.Edit();
  // The 1 is a marker written over the total of F9: it survives a roll-up that does not compute,
  // and the explicit re-sum replaces it with 2266.
  fees.FieldByName("JSMoney").SetAsFloat(1);
  fees.Post();
  w.SummariseSettlementFees(false);
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 1) << "not computed again";
  w.actJSQDFYHZ_ReSumExecute();
  At(fees, "Code", "F9");
  EXPECT_DOUBLE_EQ(F(fees, "JSMoney"), 2266);
  // A unit at the top of its tree updates only the total.
  Exec("Update FYHZ Set Parent = '0' Where GUIDA = :a", {{"a", unit}});
  // The upper rows are cleared so that a roll-up still climbing past the unit would show as 2266
  // instead of 0.
  Exec("Update FYHZ Set SDMoney = 0 Where GUIDA In (:s, :p)", {{"s", single}, {"p", project}});
  w.SummariseSettlementFees(true);
  EXPECT_DOUBLE_EQ(settled(single), 0);
  EXPECT_DOUBLE_EQ(Line("A"), 2266);
}

TEST_F(FeesTest, TheAdjustmentFeeTablesGoIntoTheirFeeSummaryRowsAndLinesB) {
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  TfmFinishWorkMain& w = Window();
  const QString unit = TreeRow("c1", "c1U1", 4);
  db::Query& fees = *w.qryRGFTCQF;
  ASSERT_TRUE(fees.Locate("Label", "调差合价"));
  // The fee table adds 9% tax, so 100 becomes 109. The figure reaches the fee-summary tree and
  // lines B.1 and B without a save.
  Type(fees, "JSJC", "100");
  ASSERT_TRUE(fees.Locate("Label", "合计"));
  EXPECT_DOUBLE_EQ(F(fees, "Money"), 109);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where IsType = 4 And GUIDA = :a", {{"a", unit}}), 109);
  EXPECT_DOUBLE_EQ(Line("B.1"), 109);
  EXPECT_DOUBLE_EQ(Line("B"), 109);

  // Material classes: a deleted class's row is not counted up the tree.
  Open(Node("c1", nkMaterial));
  const QString root =
      Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = 'c1' And IsType = 6 And IsDel = 7").toString();
  const QString rootID = Scalar("Select DataID From FYHZ Where GUIDA = :a", {{"a", root}}).toString();
  // Both classes get a DataID extending the root's, so both lie below it in the tree. The live k1
  // starts at 0 and the deleted k2 holds 500; if k2 were counted, the root would come to 718
  // instead of 218.
  for (const auto& [key, isDel, money] : {std::tuple{"k1", 0, 0.0}, std::tuple{"k2", -1, 500.0}}) {
    Insert("FinishWork_ChildTree", {{"GUIDA", key}, {"GUIDB", root}, {"GUIDC", Node("c1", nkMaterial)}, {"GUIDE", "c1"},
                                    {"IsType", 6}, {"Name", key}, {"IsDel", isDel}});
    Insert("FYHZ", {{"GUIDA", key}, {"GUIDC", Node("c1", nkMaterial)}, {"GUIDE", "c1"}, {"IsType", 6}, {"Period", 0},
                    {"Parent", rootID}, {"DataID", rootID + (isDel == 0 ? "00000001" : "00000002")},
                    {"SDMoney", money}, {"IsDel", isDel}});
  }
  // The classes were inserted by SQL, so the query must be refreshed before k1 can be located, and
  // k1 must be current before its sheets are loaded.
  w.qryChildTreeC->Refresh();
  ASSERT_TRUE(w.qryChildTreeC->Locate("GUIDA", "k1"));
  w.LoadCLTC();
  w.LoadCLTCQF();
  db::Query& materialFees = *w.qryCLTCQF;
  ASSERT_TRUE(materialFees.Locate("Label", "调差合价"));
  Type(materialFees, "JSJC", "200");
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = 'k1'"), 218);
  EXPECT_DOUBLE_EQ(Number("Select SDMoney From FYHZ Where GUIDA = :a", {{"a", root}}), 218);
  EXPECT_DOUBLE_EQ(Line("B.2"), 218);
  // Line B joins both adjustments: 109 of labour from the first half of the test and 218 of
  // material.
  EXPECT_DOUBLE_EQ(Line("B"), 327);
}

}  // namespace
}  // namespace settle_test
