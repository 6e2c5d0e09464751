// A visa fee priced from a contract bill: the bill copied into the visa's datasets with its ticks,
// and the recalculation chain from a typed quantity to the fee summary, against the engine.
#include "ContractTestUtil.h"
#include "VisaBillTestUtil.h"
#include "app/calc/uVisaPricing.h"
#include "app/contract/uContractQZ_SelCJZInfo.h"
#include "app/contract/uVisaBillPick.h"
#include "app/contract/uVisaBillPricing.h"

#include "platform/widgets/TreeList.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace visabilltest;

class VisaBillPricing : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    contractSid = AddContractBill("HT1");
    pick.FeeKey = "F1";
    pick.Source = 1;
    pricing.Unit = "HT1-U1";
  }
  // The unit project's rows of a list, as the pick window shows them.
  void ShowUnit(db::DataSet& list, const QString& unit, bool measures) {
    list.SetFilter("GUIDE = '" + unit + "'" + (measures ? " And CsType = 2" : ""));
    list.SetFiltered(true);
  }
  void Toggle(bool measures, const QString& guida) {
    db::DataSet& list = measures ? (db::DataSet&)sets.measures : (db::DataSet&)sets.items;
    ShowUnit(list, "HT1-U1", measures);
    ASSERT_TRUE(list.Locate("GUIDA", guida)) << guida.toStdString();
    pick.ToggleSelection(measures);
  }
  int Sel(db::DataSet& d, const QString& key, const QString& field = "GUIDA") { return int(NumberOf(d, field, key, "IsSel")); }
  QStringList Column(db::DataSet& d, const QString& filter, const QString& field) {
    d.SetFilter(filter);
    d.SetFiltered(true);
    QStringList values;
    for (d.First(); !d.Eof(); d.Next()) values << d.FieldByName(field).AsString();
    return values;
  }
  // A typed quantity of the unit's current item or measure, with its chain.
  void Type(bool measures, const QString& guida, const QString& text) {
    db::DataSet& list = measures ? (db::DataSet&)sets.measures : (db::DataSet&)sets.items;
    list.SetFilter(measures ? pricing.UnitMeasuresView() : pricing.ItemsView());
    list.SetFiltered(true);
    ASSERT_TRUE(list.Locate("GUIDA", guida)) << guida.toStdString();
    pricing.QuantityEdited(measures, 1, text);
  }
  void SetFee(const QString& code, const QString& formula) {
    sets.fees.SetFiltered(false);
    ASSERT_TRUE(sets.fees.Locate("Code", code));
    sets.fees.Edit();
    sets.fees.FieldByName("JSGS").SetValue(formula);
    sets.fees.Post();
  }
  double Fee(const QString& code) { return NumberOf(sets.fees, "Code", code, "SSMoney"); }

  int contractSid = 0;
  VisaBillSets sets;
  TVisaBillPick pick{sets.Sheets()};
  TVisaBillPricing pricing{sets.Sheets()};
};

TEST_F(VisaBillPricing, TheContractBillIsCopiedWithHeadersGroupsAndExpandedFees) {
  pick.LoadContractBill("HT1", contractSid, 0);
  EXPECT_EQ(sets.tree.RecordCount(), 4);
  EXPECT_EQ(NumberOf(sets.tree, "GUIDA", "HT1-U2", "CJZLevel"), 3);
  EXPECT_EQ(NumberOf(sets.tree, "GUIDA", "HT1-U2", "HTID"), contractSid);
  EXPECT_EQ(Column(sets.tree, "", "HTCode"), QStringList(4, "HT1"));
  // A header row per unit project and kind, each with its own items.
  EXPECT_EQ(Column(sets.items, "ProID = -1", "Name"), QStringList(2, "分部分项清单表"));
  EXPECT_EQ(Column(sets.items, "GUIDE = 'HT1-U1' And ProID = 1", "Name"), (QStringList{"挖土方", "回填"}));
  EXPECT_EQ(Column(sets.measures, "ProID = -1", "Name"), QStringList(2, "单价措施清单表"));
  EXPECT_EQ(Column(sets.measures, "CsType = 2 And ProID = 1", "Code"), (QStringList{"011701001001", "031301017001"}));
  // Total-price measures are always chosen.
  EXPECT_EQ(Column(sets.measures, "CsType = 1", "IsSel"), QStringList(4, "1"));
  EXPECT_EQ(NumberOf(sets.items, "GUIDA", "HT1-I1", "YSGCL"), 2);
  EXPECT_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "RGDJ"), 10);
  EXPECT_EQ(Column(sets.measureLines, "", "CsType"), QStringList{"2"});
  // 计日工 has an item; each group gets a row for the unit met so far, also without items.
  EXPECT_EQ(Column(sets.others, "GUIDB = ''", "Name"), (QStringList{"计日工", "总承包服务费", "其他"}));
  EXPECT_EQ(NumberOf(sets.others, "GUIDA", "HT1-Q1", "HJ"), 30);
  // "1010" is refilled from its own fees-and-taxes row and followed by the one of "101001", both
  // coded with the summary row's letter.
  EXPECT_EQ(Column(sets.fees, "GUIDE = 'HT1-U1'", "Code"), (QStringList{"A", "B", "E", "E.E", "ZJ"}));
  EXPECT_EQ(Column(sets.fees, "GUIDE = 'HT1-U1'", "AutoID"), (QStringList{"1", "2", "3", "6", "4"}));
  EXPECT_EQ(Column(sets.fees, "GUIDE = 'HT1-U1'", "FL"), (QStringList{"0", "0", "5", "3", "0"}));
  EXPECT_EQ(Column(sets.fees, "GUIDE = 'HT1-U1'", "JSGS"),
            (QStringList{"FBFXGCF", "DJCSF+ZJCSF", "DERGF*费率", "DERGF*费率", "A+B+E"}));
  EXPECT_EQ(Column(sets.resources, "GUIDE = 'HT1-U1'", "JJ"), (QStringList{"100", "50"}));
}

TEST_F(VisaBillPricing, TicksSpreadToHeadersResourcesAndTheUnitNode) {
  pick.LoadContractBill("HT1", contractSid, 0);
  Toggle(false, "HT1-I1");
  Toggle(false, "HT1-I2");
  EXPECT_EQ(Sel(sets.resources, "HT1-G1"), 1);
  EXPECT_EQ(Sel(sets.resources, "HT1-G2"), 1);
  EXPECT_EQ(Sel(sets.resources, "HT1-G3"), 0);  // the other unit's
  EXPECT_EQ(Sel(sets.tree, "HT1-U1"), 1);
  // Unticking one of two items that share a resource keeps it.
  Toggle(false, "HT1-I1");
  EXPECT_EQ(Sel(sets.resources, "HT1-G1"), 1);
  EXPECT_EQ(Sel(sets.resources, "HT1-G2"), 0);
  EXPECT_EQ(Column(sets.items, "GUIDE = 'HT1-U1' And ProID = -1", "IsSel"), QStringList{"1"});
  // The last one unticks the header, and the unit node while no unit-price measure is ticked.
  Toggle(true, "HT1-D1");
  Toggle(false, "HT1-I2");
  EXPECT_EQ(Column(sets.items, "GUIDE = 'HT1-U1' And ProID = -1", "IsSel"), QStringList{"0"});
  EXPECT_EQ(Sel(sets.tree, "HT1-U1"), 1);
  EXPECT_EQ(Sel(sets.resources, "HT1-G1"), 1);  // the measure's line uses it
  Toggle(true, "HT1-D1");
  EXPECT_EQ(Sel(sets.tree, "HT1-U1"), 0);
  EXPECT_EQ(Sel(sets.resources, "HT1-G1"), 0);
  // A header ticks every row of its unit project.
  ShowUnit(sets.items, "HT1-U1", false);
  ASSERT_TRUE(sets.items.Locate("ProID", -1));
  pick.ToggleSelection(false);
  EXPECT_EQ(Column(sets.items, "GUIDE = 'HT1-U1'", "IsSel"), QStringList(3, "1"));
  EXPECT_EQ(Column(sets.items, "GUIDE = 'HT1-U2'", "IsSel"), QStringList(2, "0"));
}

TEST_F(VisaBillPricing, AQuantityRunsDownToTheLinesMeasuresResourcesAndFees) {
  pick.LoadContractBill("HT1", contractSid, 1);
  Type(false, "HT1-I1", "4");
  EXPECT_DOUBLE_EQ(NumberOf(sets.items, "GUIDA", "HT1-I1", "SSMoney"), 200);
  // Contract quantity 3 of a line under an item of 2, visa quantity 4: R1(4 x 3 / 2) = 6.
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "SSGCL"), 6);
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "SSZHHJ"), 60);
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "SSRGHJ"), 60);
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L2", "SSGCL"), 2);
  // Resources: 人工 6 (only the item with a quantity), 砂 2; differences and amounts.
  EXPECT_DOUBLE_EQ(NumberOf(sets.resources, "GUIDA", "HT1-G1", "SSSL"), 6);
  EXPECT_DOUBLE_EQ(NumberOf(sets.resources, "GUIDA", "HT1-G1", "SSDJC"), 20);
  EXPECT_DOUBLE_EQ(NumberOf(sets.resources, "GUIDA", "HT1-G1", "SSFJC"), 120);
  EXPECT_DOUBLE_EQ(NumberOf(sets.resources, "GUIDA", "HT1-G2", "SSHJ"), 120);
  // Total-price measures by the labour share: 40 of (20 + 20 + 8) = 5/6; the safety group sums
  // its item.
  EXPECT_DOUBLE_EQ(NumberOf(sets.measures, "GUIDA", "HT1-S1", "SSMoney"), 250);
  EXPECT_DOUBLE_EQ(NumberOf(sets.measures, "GUIDA", "HT1-S0", "SSMoney"), 250);
  EXPECT_DOUBLE_EQ(NumberOf(sets.measures, "GUIDA", "HT1-S9", "SSMoney"), 83.33);
  // Fees: A 200, B = 250 + 83.33, E = DERGF 40 x 5 %, E.E = 40 x 3 %; the total row follows.
  EXPECT_DOUBLE_EQ(Fee("A"), 200);
  EXPECT_DOUBLE_EQ(Fee("B"), 333.33);
  EXPECT_DOUBLE_EQ(Fee("E"), 2);
  EXPECT_DOUBLE_EQ(Fee("ZJ"), 535.33);

  // A cleared quantity clears the row and its lines.
  Type(false, "HT1-I1", " ");
  EXPECT_DOUBLE_EQ(NumberOf(sets.items, "GUIDA", "HT1-I1", "SSMoney"), 0);
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "SSGCL"), 0);
  // No chosen quantity: every total-price measure 0, and the total row follows again.
  EXPECT_DOUBLE_EQ(NumberOf(sets.measures, "GUIDA", "HT1-S0", "SSMoney"), 0);
  EXPECT_DOUBLE_EQ(Fee("ZJ"), 0);
  // A line under an item without a contract quantity gets no share and no error.
  sets.items.SetFiltered(false);
  ASSERT_TRUE(sets.items.Locate("GUIDA", "HT1-I2"));
  sets.items.Edit();
  sets.items.FieldByName("YSGCL").SetValue(0);
  sets.items.Post();
  Type(false, "HT1-I2", "3");
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L3", "SSGCL"), 0);
  EXPECT_TRUE(Texts().isEmpty()) << Texts().join('|').toStdString();
}

TEST_F(VisaBillPricing, FeeRowsSeeTheCodesBeforeThemAndATotalRowThatIsACodeKeepsItsFormula) {
  pick.LoadContractBill("HT1", contractSid, 1);
  SetFee("A", "E+FBFXGCF");  // E comes later: 0
  Type(false, "HT1-I1", "4");
  EXPECT_DOUBLE_EQ(Fee("A"), 200);
  // A total row coded "ZF" is one of the codes: it keeps its formula's value.
  sets.fees.SetFiltered(false);
  ASSERT_TRUE(sets.fees.Locate("Code", "ZJ"));
  sets.fees.Edit();
  sets.fees.FieldByName("Code").SetValue("ZF");
  sets.fees.FieldByName("JSGS").SetValue("100");
  sets.fees.Post();
  pricing.ReckonFYHZ(1);
  EXPECT_DOUBLE_EQ(Fee("ZF"), 100);
}

TEST_F(VisaBillPricing, OwnerSuppliedMaterialAndTheEngineOnTheSavedRows) {
  pick.LoadContractBill("HT1", contractSid, 1);
  // Both resources owner-supplied; the fee E takes them.
  for (const char* key : {"HT1-G1", "HT1-G2"}) {
    sets.resources.SetFiltered(false);
    ASSERT_TRUE(sets.resources.Locate("GUIDA", key));
    sets.resources.Edit();
    sets.resources.FieldByName("IsJGCL").SetValue(1);
    sets.resources.Post();
  }
  SetFee("E", "JGCLF");
  Type(false, "HT1-I1", "4");
  Type(true, "HT1-D1", "2");
  // 人工 6 + 2 at 100 and 砂 2 at 50.
  EXPECT_DOUBLE_EQ(Fee("E"), 900);
  pricing.Unit = "HT1-U2";
  Type(false, "HT1-I3", "5");
  const double window = pricing.SumVisaTotal("SS");
  EXPECT_GT(window, 0);
  sets.ApplyAll();

  VisaBillSets saved;
  calc::VisaBillTables tables{saved.fees, saved.resources, saved.others, saved.measureLines, saved.measures,
                              saved.itemLines, saved.items, saved.tree};
  EXPECT_DOUBLE_EQ(calc::PriceVisaFeeByContractBill("F1", "SS", 1, tables), window);
  EXPECT_DOUBLE_EQ(NumberOf(saved.fees, "Code", "E", "SSMoney"), 900);
}

TEST_F(VisaBillPricing, TheSubmittedFiguresCopiedToTheApprovedSide) {
  pick.LoadContractBill("HT1", contractSid, 1);
  Type(false, "HT1-I1", "4");
  pricing.CopySSToSD();
  EXPECT_DOUBLE_EQ(NumberOf(sets.items, "GUIDA", "HT1-I1", "SDGCL"), 4);
  EXPECT_DOUBLE_EQ(NumberOf(sets.itemLines, "GUIDA", "HT1-L1", "SDZHHJ"), 60);
  EXPECT_DOUBLE_EQ(NumberOf(sets.resources, "GUIDA", "HT1-G1", "SDSL"), 6);
  EXPECT_DOUBLE_EQ(NumberOf(sets.fees, "Code", "ZJ", "SDMoney"), Fee("ZJ"));
}

TEST_F(VisaBillPricing, TheProgressPaymentSeesTheChosenRowsWithTheirApprovedFigures) {
  pick.LoadContractBill("HT1", contractSid, 0);
  Toggle(false, "HT1-I1");
  Toggle(true, "HT1-D1");
  sets.items.SetFiltered(false);
  ASSERT_TRUE(sets.items.Locate("GUIDA", "HT1-I1"));
  sets.items.Edit();
  sets.items.FieldByName("SDGCL").SetValue(3);
  sets.items.FieldByName("SDMoney").SetValue(150);
  sets.items.Post();
  sets.ApplyAll();
  // Another fee row's rows and rows of the other Method stay out.
  Exec("Insert Into QZZJ_EditHTQD_FBFX (GUIDA, GUIDC, Method, IsSel, ProID, IsDel) Values ('X1', 'F2', 1, 1, 1, 0), "
       "('X2', 'F1', 2, 1, 1, 0)");
  TfmContractQZ_SelCJZInfo window;
  window.FCallerKind = 1;
  window.FLoadMode = 1;
  window.LoadSelected("F1");
  window.qryFBFX->SetFiltered(false);
  QStringList items;
  for (window.qryFBFX->First(); !window.qryFBFX->Eof(); window.qryFBFX->Next())
    items << window.qryFBFX->FieldByName("GUIDA").AsString();
  EXPECT_FALSE(items.contains("X1"));
  EXPECT_FALSE(items.contains("X2"));
  EXPECT_FALSE(items.contains("HT1-I2"));
  EXPECT_DOUBLE_EQ(NumberOf(*window.qryFBFX, "GUIDA", "HT1-I1", "YSGCL"), 3);
  EXPECT_DOUBLE_EQ(NumberOf(*window.qryFBFX, "GUIDA", "HT1-I1", "Money"), 150);
  EXPECT_EQ(NumberOf(*window.qryCSXM, "GUIDA", "HT1-D1", "IsSel"), 1);
  EXPECT_EQ(NumberOf(*window.qryCSXM, "GUIDA", "HT1-S0", "IsSel"), -999);  // total-price measures are not offered
  EXPECT_FALSE(window.qryFBFX->UpdatesPending());
  // Only the item and measure sheets, without detail panes, the quantity named "工程量".
  window.show();
  EXPECT_FALSE(window.btnQTXM->isVisible());
  EXPECT_FALSE(window.btnFYHZ->isVisible());
  EXPECT_FALSE(window.tlFBFXMX->isVisible());
  EXPECT_TRUE(window.btnCSXM->isVisible());
}

TEST_F(VisaBillPricing, TheTreeShowsTheChosenUnitsAndTheirAncestors) {
  pick.LoadContractBill("HT1", contractSid, 0);
  Toggle(false, "HT1-I1");
  MarkTreeSelection(sets.tree);
  QStringList shown;
  for (sets.tree.First(); !sets.tree.Eof(); sets.tree.Next()) shown << sets.tree.FieldByName("Name").AsString();
  EXPECT_EQ(shown, (QStringList{"项目", "单项", "土建"}));
}

}  // namespace
