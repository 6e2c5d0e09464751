// One side of a visa fee priced by quantities: the row arithmetic of the quantity list and its
// three detail trees as the pricing window runs it, and the engine agreeing with the window.
#include "ContractTestUtil.h"
#include "app/calc/uVisaPricing.h"
#include "app/contract/uContractQZ_Method_SWL.h"
#include "app/contract/uQuantityPricing.h"
#include "platform/db/MemTable.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Prices visa fee rows by quantity and checks the amounts in the list and its three trees. Four
// queries hold the rows of fee F1, and the pricing object works on those same queries, so a test
// edits through it and reads the result from the datasets. AddRow makes a row current and builds
// its trees; the edit methods then act on the current row of the list or of a tree, so a test goes
// to that row first. A row's price times its quantity is the amount, and safety fee, statutory
// fees and tax on top give the total.
class QuantityPricing : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    Open(list, "QZZJ_SWL_List", "GUIDB");
    Open(composition, "QZZJ_SWL_FYMX", "GUIDD");
    Open(safety, "QZZJ_SWL_AQWMSGF", "GUIDD");
    Open(fees, "QZZJ_SWL_GFSJ", "GUIDD");
    pricing.FeeKey = "F1";
    pricing.Side = 1;
  }
  // The list finds the fee in GUIDB, the trees in GUIDD. Changes stay in the query until
  // ApplyUpdates writes them to the table named in SetUpdateTable, so other queries do not see
  // them before that.
  void Open(db::Query& q, const char* table, const char* key) {
    q.SetConnection(&dmData().ConJS);
    q.SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And Method = 1 And %2 = 'F1'").arg(table, key));
    q.SetUpdateTable(QLatin1String(table));
    q.Open();
  }
  // A quantity row of the fee with its template trees, current in the list.
  void AddRow(const std::vector<std::pair<QString, QVariant>>& values) {
    // The counter runs through the whole test, so the rows are R1, R2 and so on in the order they
    // were added.
    const QString key = QStringLiteral("R%1").arg(++rows_);
    list.Append();
    list.FieldByName("GUIDA").SetValue(key);
    list.FieldByName("GUIDB").SetValue("F1");
    list.FieldByName("Method").SetValue(1);
    list.FieldByName("IsDel").SetValue(0);
    // The given values come after the fixed ones, so a test can override any of them.
    for (const auto& [field, value] : values) list.FieldByName(field).SetValue(value);
    list.Post();
    // The trees are filled from the list row, so the row has to be posted with its values first.
    // Nothing is priced here: amounts appear with RecalcRow or an edit.
    pricing.EnsureDetailRows(pricing.CurrentRowKey());
  }
  double Num(db::DataSet& d, const char* field) { return d.FieldByName(field).AsFloat(); }
  // Moves the tree to the row with that code. Callers assert it, because a failed search would let
  // the next edit or check work on another row.
  bool Go(db::DataSet& tree, const char* code) { return tree.Locate("Code", QString::fromUtf8(code)); }

  int rows_ = 0;
  db::Query list, composition, safety, fees;
  // Declared after the four queries because members are built in order of declaration, and it is
  // given all of them.
  TQuantityPricing pricing{list, composition, safety, fees};
};

TEST_F(QuantityPricing, ARowsPriceAmountAndTotal) {
  struct Case {
    const char* name;
    double rgf, clf, jxf, zhf, gcl;
    int imported;
    double importedPrice, safetyFee, fees, tax;
    double price, amount, total;
  };
  // The first case: 100 + 50.5 + 0 + 9.5 = 160, times 3 is 480. The second adds typed fees of 10 +
  // 5 + 20 and reaches 515. An imported price replaces the sum of the parts and is rounded to two
  // decimals, 200.004 to 200. Without a quantity the amount is 0, but the safety fee of 1 still
  // counts in the total.
  const Case cases[] = {
      {"from the parts", 100, 50.5, 0, 9.5, 3, 0, 0, 0, 0, 0, 160, 480, 480},
      {"with typed fees", 100, 50.5, 0, 9.5, 3, 0, 0, 10, 5, 20, 160, 480, 515},
      {"an imported price stands", 100, 50.5, 0, 9.5, 3, 1, 200.004, 0, 0, 0, 200, 600, 600},
      {"no quantity", 100, 0, 0, 0, 0, 0, 0, 1, 0, 0, 100, 0, 1},
  };
  for (const Case& c : cases) {
    AddRow({{"RGF", c.rgf}, {"CLF", c.clf}, {"JXF", c.jxf}, {"ZHF", c.zhf}, {"GCL", c.gcl}, {"IsImptPrice", c.imported},
            {"Price", c.importedPrice}, {"AQWMSGF", c.safetyFee}, {"GF", c.fees}, {"SJ", c.tax}});
    pricing.RecalcRow();
    EXPECT_DOUBLE_EQ(Num(list, "Price"), c.price) << c.name;
    EXPECT_DOUBLE_EQ(Num(list, "HJ"), c.amount) << c.name;
    EXPECT_DOUBLE_EQ(Num(list, "FYHJ"), c.total) << c.name;
  }
  // The rows of the loop stay in the list, so the sum runs over all four of them, 1596, and not
  // over the current one alone.
  EXPECT_DOUBLE_EQ(pricing.SumTotal(), 480 + 515 + 600 + 1);
}

TEST_F(QuantityPricing, TheTemplateTreesOfARow) {
  AddRow({{"RGF", 100}, {"DERGF", 40}, {"CLF", 50.5}});
  QStringList codes;
  for (composition.First(); !composition.Eof(); composition.Next())
    codes << composition.FieldByName("Code").AsString() + "=" + composition.FieldByName("Money").AsString();
  // A.1 is the quota labour, a part of A and not an addition to it. Parts the list row has no
  // value for appear as 0, so the tree has its five rows whatever was typed.
  EXPECT_EQ(codes, (QStringList{"A=100", "A.1=40", "B=50.5", "C=0", "D=0"}));
  EXPECT_EQ(safety.RecordCount(), 5);
  EXPECT_EQ(fees.RecordCount(), 10);
  ASSERT_TRUE(Go(fees, "1.1.3"));
  EXPECT_EQ(fees.FieldByName("GS").AsString(), "定额人工费合价*费率");
  EXPECT_EQ(fees.FieldByName("DataID").AsString().size(), 32);  // numbered as a tree, three levels down
  // A second call adds nothing.
  pricing.EnsureDetailRows("R1");
  EXPECT_EQ(fees.RecordCount(), 10);
}

TEST_F(QuantityPricing, SafetyFeeByRateOnTheQuotaLabour) {
  // The labour is 50 and the quota labour 40, so the two possible bases give different fees: 40 x
  // 10 x 2.5 % is 10, while the full labour would give 12.5.
  AddRow({{"RGF", 50}, {"DERGF", 40}, {"GCL", 10}, {"AQWMSGMethod", 1}});
  ASSERT_TRUE(Go(safety, "1"));
  // In this mode the row shows its formula in the quantity column and its rate in the unit column,
  // with a placeholder until a rate is typed.
  pricing.SetSafetyMode(1);
  EXPECT_EQ(safety.FieldByName("GCL").AsString(), "定额人工费合价*费率");
  EXPECT_EQ(safety.FieldByName("Unit").AsString(), "<费率>");
  pricing.EditSafetyRate("2.5%");
  EXPECT_DOUBLE_EQ(Num(safety, "ZHHJ"), 10);
  EXPECT_EQ(safety.FieldByName("Unit").AsString(), "2.5%");
  // This row was not switched to a rate, so it is still priced as quantity times price, 2 x 1.5 =
  // 3.
  ASSERT_TRUE(Go(safety, "2"));
  pricing.EditSafetyQuantity("2");
  pricing.EditSafetyPrice("1.5");
  EXPECT_DOUBLE_EQ(Num(safety, "ZHHJ"), 3);
  // The top row sums its children, 10 + 3 = 13, and this sum becomes the safety fee of the list
  // row.
  ASSERT_TRUE(Go(safety, "041109001001"));
  EXPECT_DOUBLE_EQ(Num(safety, "ZHHJ"), 13);
  EXPECT_DOUBLE_EQ(Num(list, "AQWMSGF"), 13);
  EXPECT_DOUBLE_EQ(Num(list, "FYHJ"), 500 + 13);
  // A rate that is no number is refused and cleared.
  ASSERT_TRUE(Go(safety, "1"));
  pricing.EditSafetyRate("abc");
  EXPECT_EQ(Texts().last(), "费率表达式错误！");
  EXPECT_EQ(safety.FieldByName("Unit").AsString(), "");
  // The top row keeps its mode.
  ASSERT_TRUE(Go(safety, "041109001001"));
  pricing.SetSafetyMode(1);
  EXPECT_EQ(safety.FieldByName("AQWMSGF_Reckon").AsInteger(), 0);
}

TEST_F(QuantityPricing, StatutoryFeesAndTaxByDetail) {
  AddRow({{"RGF", 100}, {"DERGF", 40}, {"CLF", 50.5}, {"ZHF", 9.5}, {"GCL", 3}, {"AQWMSGF", 10}, {"GFSJMethod", 1}});
  // The housing fund as a plain number: 500 / 100 = 5.
  ASSERT_TRUE(Go(fees, "1.2"));
  // This goes straight into the dataset, past the pricing object. The calls on row 2 that follow
  // bring its amount into the fees.
  fees.Edit();
  fees.FieldByName("GS").SetValue("500");
  fees.Post();
  ASSERT_TRUE(Go(fees, "2"));
  pricing.EditFeeRate("9");
  pricing.ApplyFeeMode(2);
  // The tax is taken on amount, safety fee and statutory fees together: (480 + 10 + 5) x 9 % =
  // 44.55. The safety fee is the typed 10, as the row does not take it from its tree.
  EXPECT_DOUBLE_EQ(Num(list, "GF"), 5);
  EXPECT_DOUBLE_EQ(Num(list, "SJ"), 44.55);
  EXPECT_DOUBLE_EQ(Num(list, "FYHJ"), 480 + 10 + 5 + 44.55);
  // A rate on the labour base: 40 x 3 = 120, 3 % gives 3.6; the parents carry their children's sums.
  ASSERT_TRUE(Go(fees, "1.1.1"));
  pricing.EditFeeRate("3");
  EXPECT_DOUBLE_EQ(Num(fees, "Money"), 3.6);
  ASSERT_TRUE(Go(fees, "1.1"));
  EXPECT_DOUBLE_EQ(Num(fees, "Money"), 3.6);
  ASSERT_TRUE(Go(fees, "1"));
  // The sums climb level by level: 1.1 takes the 3.6 of its child, and 1 adds the 5 of row 1.2 to
  // that, 8.6 in all.
  EXPECT_DOUBLE_EQ(Num(fees, "Money"), 8.6);
  ASSERT_TRUE(Go(fees, "1.3"));
  EXPECT_DOUBLE_EQ(Num(fees, "Money"), 0);
  EXPECT_DOUBLE_EQ(Num(list, "GF"), 8.6);
  // 498.6 x 9 % is 44.874, which is rounded to two decimals.
  EXPECT_DOUBLE_EQ(Num(list, "SJ"), 44.87);  // 9 % of 480 + 10 + 8.6
  // The labour base follows a quantity change at once, and so do the amount and the total.
  pricing.EditQuantity("10");
  ASSERT_TRUE(Go(fees, "1.1.1"));
  EXPECT_DOUBLE_EQ(Num(fees, "Money"), 12);
  EXPECT_DOUBLE_EQ(Num(list, "HJ"), 1600);
  EXPECT_DOUBLE_EQ(Num(list, "SJ"), 146.43);
  EXPECT_DOUBLE_EQ(Num(list, "FYHJ"), 1600 + 10 + 17 + 146.43);
}

TEST_F(QuantityPricing, TypedFeesFollowTheQuantityAtOnce) {
  AddRow({{"RGF", 100}, {"CLF", 50.5}, {"ZHF", 9.5}, {"GCL", 3}, {"AQWMSGF", 10}, {"GF", 5}, {"SJ", 20}});
  // AddRow stores the values without pricing them, so the row is brought to its first amounts
  // here.
  pricing.RecalcRow();
  pricing.EditQuantity("4");
  EXPECT_DOUBLE_EQ(Num(list, "HJ"), 640);
  // Typed fees stay as they are when the quantity changes: 640 + 10 + 5 + 20 = 675.
  EXPECT_DOUBLE_EQ(Num(list, "FYHJ"), 675);
  // A typed amount is rounded to two decimals, so 5.004 is kept as 5.
  pricing.EditFeeAmount("GF", "5.004");
  EXPECT_EQ(list.FieldByName("GF").AsString(), "5");
}

TEST_F(QuantityPricing, QuotaLabourAboveLabourOrPriceIsRefused) {
  struct Case {
    int imported;
    const char* message;
  };
  // 40 lies above both the labour of 30 and the price of 35, so it is the message that tells which
  // limit was applied: the labour for a computed price, the price for an imported one.
  for (const Case& c : {Case{0, "定额人工费不能大于人工费！"}, Case{1, "定额人工费不能大于单价！"}}) {
    AddRow({{"RGF", 30}, {"Price", 35}, {"IsImptPrice", c.imported}, {"DERGF", 10}, {"GCL", 1}});
    pricing.EditListComponent("DERGF", "40");
    EXPECT_EQ(Texts().last(), QString::fromUtf8(c.message));
    // A refusal sets the quota labour to 0; the 10 it held before does not come back. The tree row
    // A.1 has to follow.
    EXPECT_DOUBLE_EQ(Num(list, "DERGF"), 0);
    ASSERT_TRUE(Go(composition, "A.1"));
    EXPECT_DOUBLE_EQ(Num(composition, "Money"), 0);
  }
  // Within the labour it is taken, also when typed in the composition tree.
  AddRow({{"RGF", 30}, {"GCL", 1}});
  ASSERT_TRUE(Go(composition, "A.1"));
  pricing.EditCompositionMoney("20");
  EXPECT_DOUBLE_EQ(Num(list, "DERGF"), 20);
  // The price stays at the labour of 30, because quota labour is a share of it and not added.
  EXPECT_DOUBLE_EQ(Num(list, "Price"), 30);
  // Lowering the labour below it asks; cancel keeps the labour, OK clears the quota labour.
  answers_ = {0};
  pricing.EditListComponent("RGF", "10");
  EXPECT_DOUBLE_EQ(Num(list, "RGF"), 30);
  EXPECT_DOUBLE_EQ(Num(list, "DERGF"), 20);
  answers_ = {1};
  pricing.EditListComponent("RGF", "10");
  EXPECT_DOUBLE_EQ(Num(list, "RGF"), 10);
  EXPECT_DOUBLE_EQ(Num(list, "DERGF"), 0);
  EXPECT_DOUBLE_EQ(Num(list, "Price"), 10);
}

// Here the imported 200 differs from the sum of the parts, 100, so an unwanted recalculation would
// show at once.
TEST_F(QuantityPricing, AnImportedPriceStandsUntilAComponentChangeIsConfirmed) {
  AddRow({{"RGF", 100}, {"Price", 200}, {"IsImptPrice", 1}, {"GCL", 2}});
  pricing.RecalcRow();
  answers_ = {0};
  pricing.EditListComponent("CLF", "10");
  EXPECT_EQ(Texts().last(), "修改【人、材、机、综合费】将重新计算单价，是否接续？");
  EXPECT_DOUBLE_EQ(Num(list, "CLF"), 0);
  EXPECT_DOUBLE_EQ(Num(list, "Price"), 200);
  // Once confirmed, the row is no longer imported and its price is the sum of the parts again: 100
  // + 10 = 110, times 2 is 220. The composition tree takes the new material cost too.
  answers_ = {1};
  pricing.EditListComponent("CLF", "10");
  EXPECT_EQ(list.FieldByName("IsImptPrice").AsInteger(), 0);
  EXPECT_DOUBLE_EQ(Num(list, "Price"), 110);
  EXPECT_DOUBLE_EQ(Num(list, "HJ"), 220);
  ASSERT_TRUE(Go(composition, "B"));
  EXPECT_DOUBLE_EQ(Num(composition, "Money"), 10);
}

TEST_F(QuantityPricing, AWorkbookReplacesTheRowsHeld) {
  AddRow({{"Code", "OLD"}, {"RGF", 1}, {"GCL", 1}});
  db::MemTable imported;
  // Every column is text, as in a workbook, so a missing price arrives as an empty text and not as
  // zero.
  for (const char* field : {"Code", "Name", "GCL", "Price", "HJ"}) imported.AddFieldDef(field, db::FieldType::Text, 100);
  imported.CreateDataSet();
  auto add = [&](const char* code, const char* gcl, const char* price) {
    imported.Append();
    imported.FieldByName("Code").SetValue(code);
    imported.FieldByName("Name").SetValue(QString("项") + code);
    imported.FieldByName("GCL").SetValue(gcl);
    imported.FieldByName("Price").SetValue(price);
    // An amount that fits neither row, so that one taken over from the workbook would be noticed.
    imported.FieldByName("HJ").SetValue("999");
    imported.Post();
  };
  // A row with a price counts as imported, one without is left to be priced from its parts.
  add("1", "2", "12.5");
  add("2", "3", "");
  int steps = 0;
  pricing.AppendImportedRows(imported, [&steps] { ++steps; });
  // The callback runs once for each workbook row, which is enough to drive a progress display.
  EXPECT_EQ(steps, 2);
  // Two rows and not three: the OLD row has gone.
  ASSERT_EQ(list.RecordCount(), 2);
  EXPECT_EQ(list.FieldByName("Code").AsString(), "1");  // the first row is current, with its trees
  EXPECT_EQ(list.FieldByName("IsImptPrice").AsInteger(), 1);
  EXPECT_DOUBLE_EQ(Num(list, "HJ"), 25);  // the workbook's amount is not taken
  EXPECT_EQ(composition.RecordCount(), 5);
  list.Last();
  EXPECT_EQ(list.FieldByName("IsImptPrice").AsInteger(), 0);
  EXPECT_DOUBLE_EQ(Num(list, "Price"), 0);
  // Nothing of the old row is left among the detail rows.
  for (db::DataSet* d : {(db::DataSet*)&composition, (db::DataSet*)&safety, (db::DataSet*)&fees}) {
    // The trees are filtered to the current list row, so leftovers of R1 would stay hidden unless
    // the filter is lifted before the search.
    d->SetFiltered(false);
    EXPECT_EQ(d->FindRow("GUIDC", "R1"), -1);
  }
}

TEST_F(QuantityPricing, TheEngineOnTheSavedRowsGivesTheWindowsTotal) {
  // The safety fee comes to 40 x 3 x 2.5 % = 3 and the labour-based fee to 40 x 3 x 3 % = 3.6,
  // with the tax on top, so both detail trees count in the total that is compared.
  AddRow({{"RGF", 100}, {"DERGF", 40}, {"CLF", 50.5}, {"ZHF", 9.5}, {"GCL", 3}, {"AQWMSGMethod", 1}, {"GFSJMethod", 1}});
  ASSERT_TRUE(Go(safety, "1"));
  pricing.SetSafetyMode(1);
  pricing.EditSafetyRate("2.5");
  ASSERT_TRUE(Go(fees, "1.1.1"));
  pricing.EditFeeRate("3");
  ASSERT_TRUE(Go(fees, "2"));
  pricing.EditFeeRate("9");
  // The second row takes the other path, an imported price and a typed fee: 12.34 x 7 = 86.38,
  // plus 3 is 89.38.
  AddRow({{"Price", 12.34}, {"IsImptPrice", 1}, {"GCL", 7}, {"GF", 3}});
  pricing.RecalcRow();
  const double total = pricing.SumTotal();
  // Equality alone would also hold if both sides had lost the fees or come to nothing; this makes
  // sure there is something above the bare amount of the first row.
  EXPECT_GT(total, 480);
  // The engine reads through fresh queries, so the rows have to be in the database before those
  // are opened.
  for (db::Query* q : {&list, &composition, &safety, &fees}) q->ApplyUpdates();

  db::Query l, c, s, f;
  Open(l, "QZZJ_SWL_List", "GUIDB");
  Open(c, "QZZJ_SWL_FYMX", "GUIDD");
  Open(s, "QZZJ_SWL_AQWMSGF", "GUIDD");
  Open(f, "QZZJ_SWL_GFSJ", "GUIDD");
  // The order is list, composition, fees, safety, unlike the pricing object, which takes safety
  // before fees. All four have the same type, so the compiler would not notice a swap.
  calc::VisaQuantityTables tables{l, c, f, s};
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByQuantities(tables, "SS", "F1"), total);
}

TEST_F(QuantityPricing, TheWindowsSelectModeTicksEveryRowAndWritesOnlyTheMarks) {
  AddRow({{"Code", "1"}, {"GCL", 1}, {"PID", 0}});
  AddRow({{"Code", "2"}, {"GCL", 2}, {"PID", 0}});
  // The window loads the fee through its own queries and would not find rows that are still held
  // back here.
  for (db::Query* q : {&list, &composition, &safety, &fees}) q->ApplyUpdates();
  const int details = Scalar("Select Count(*) From QZZJ_SWL_FYMX").toInt();
  TfmContractQZ_Method_SWL window;
  window.FSide = 1;
  window.LoadData("F1", 0);
  window.SetReadOnlyMode(2);
  window.show();
  // Both rows were stored unticked, so the marks come from the window's select mode.
  for (window.qryList->First(); !window.qryList->Eof(); window.qryList->Next())
    EXPECT_EQ(window.qryList->FieldByName("PID").AsInteger(), 1);
  ASSERT_TRUE(window.qryList->Locate("Code", "2"));
  window.qryList->Edit();
  window.qryList->FieldByName("PID").SetValue(0);
  window.qryList->FieldByName("GCL").SetValue(99);  // no cell of this mode takes it; it is not written anyway
  window.qryList->Post();
  window.done(QDialog::Accepted);
  EXPECT_EQ(Scalar("Select PID From QZZJ_SWL_List Where Code = '1'").toInt(), 1);
  EXPECT_EQ(Scalar("Select PID From QZZJ_SWL_List Where Code = '2'").toInt(), 0);
  // Accepting in select mode leaves the detail rows alone and hands back no total either.
  EXPECT_EQ(Scalar("Select Count(*) From QZZJ_SWL_FYMX").toInt(), details);
  EXPECT_DOUBLE_EQ(window.FSSTotal, 0);
  // View mode writes nothing.
  TfmContractQZ_Method_SWL view;
  view.LoadData("F1", 0);
  view.SetReadOnlyMode(1);
  view.show();
  ASSERT_TRUE(view.qryList->Locate("Code", "1"));
  view.qryList->Edit();
  // The window's dataset takes the change, but closing in view mode must not store it, so the
  // database still holds 1.
  view.qryList->FieldByName("PID").SetValue(5);
  view.qryList->Post();
  view.done(QDialog::Accepted);
  EXPECT_EQ(Scalar("Select PID From QZZJ_SWL_List Where Code = '1'").toInt(), 1);
}

// "选择工程量" has no action: it is never offered for a click, in any mode.
TEST_F(QuantityPricing, TheQuantityChoiceWithoutAnActionIsNeverOfferedForAClick) {
  // The three modes are 0 for editing, 1 for viewing and 2 for selecting.
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    TfmContractQZ_Method_SWL window;
    window.LoadData("F1", 0);
    window.SetReadOnlyMode(mode);
    window.show();
    // Hidden or disabled is enough: the button fails the test if it is both visible and enabled.
    // Import is the counterpart, offered while editing and in no other mode.
    EXPECT_FALSE(window.btnSelGCL->isVisible() && window.btnSelGCL->isEnabled());
    EXPECT_EQ(window.btnImport->isVisible() && window.btnImport->isEnabled(), mode == 0);
  }
}

TEST_F(QuantityPricing, TheSelectModeTicksEveryRow) {
  // This row has no mark at all and the next one an explicit 0; both have to end up as 1.
  AddRow({{"GCL", 1}});
  AddRow({{"GCL", 2}, {"PID", 0}});
  pricing.SelectAllRows();
  for (list.First(); !list.Eof(); list.Next()) EXPECT_EQ(list.FieldByName("PID").AsInteger(), 1);
}

}  // namespace
