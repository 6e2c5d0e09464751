// How the settlement sheets show their rows: texts, editors per row, colours, the red stage
// quantities and the beyond-risk panels.
#include "app/settlement/uFinishWorkDisplay.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGridDraw.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace settle_test {
namespace {

using namespace settlement;
using widgets::EditorKind;

QColor Colour(const TProColor& c) { return rtl::ToQColor(rtl::TColor(c.Background)); }

TEST(DisplayRules, TextsBlankZerosMarkRatesAndShowTheAdjustedMarkOnBillItemsOnly) {
  const struct {
    TSheetList list;
    const char* field;
    const char* text;
    int proID;
    const char* shown;
  } cases[] = {
      {TSheetList::Items, "JSGCL", "0", 1, ""},           {TSheetList::Items, "JSGCL", "0.000", 1, ""},
      {TSheetList::Items, "JSGCL", "12.5", 1, "12.5"},    {TSheetList::Items, "FXXS", "0", 1, ""},
      {TSheetList::Items, "FXXS", "5", 1, "5%"},          {TSheetList::Items, "PCL", "-3.2", 1, "-3.2%"},
      {TSheetList::Items, "IsTZ", "1", 0, ""},            {TSheetList::Items, "IsTZ", "1", 1, "1"},
      {TSheetList::Items, "Name", "0", 1, "0"},           {TSheetList::UnitMeasures, "IsTZ", "0", 2, ""},
      {TSheetList::UnitMeasures, "HTGCL", "0", 1, ""},    {TSheetList::Measures, "FL", "2.5", 1, "2.5%"},
      {TSheetList::Measures, "JSPrice", "0", 1, ""},      {TSheetList::OtherItems, "LCBL", "0", 1, ""},
      {TSheetList::Resources, "TJ_JS", "0", 0, ""},       {TSheetList::Fees, "FL", "3", 0, "3%"},
      {TSheetList::Labour, "ZBXS", "40", 0, "40%"},       {TSheetList::Labour, "JSGCL_Label", "0", 0, ""},
      {TSheetList::AdjustFees, "Tax", "0", 0, ""},        {TSheetList::Material, "JSDJ", "0", 0, ""},
      {TSheetList::BeyondRisk, "FXWHJ", "0", 0, ""},      {TSheetList::FeeDetails, "HTNMoney", "0", 0, ""},
      {TSheetList::Summaries, "SDMoney", "0", 0, ""},     {TSheetList::Summaries, "Name", "0", 0, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayText(c.list, c.field, c.text, c.proID), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
}

TEST(DisplayRules, CellsOpenByTheRowsKindAndMethod) {
  const auto kind = [](TSheetList list, const char* field, const TRowFacts& row) {
    const auto editor = CellEditor(list, field, row, {"模板一", "模板二"});
    return editor ? editor->kind : EditorKind::Text;
  };
  TRowFacts item;
  item.ProID = 1;
  TRowFacts heading;
  heading.ProID = 0;
  EXPECT_EQ(kind(TSheetList::Items, "JSGCL", item), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::Items, "JSGCL", heading), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Items, "FXXS", heading), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Items, "IsTZ", item), EditorKind::CheckBox);
  EXPECT_EQ(kind(TSheetList::Items, "IsTZ", heading), EditorKind::Label);
  TRowFacts composed = item;
  composed.FXWPriceTag = 2;
  EXPECT_EQ(kind(TSheetList::Items, "FXWZHDJ", item), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::UnitMeasures, "FXWZHDJ", composed), EditorKind::Label);
  EXPECT_FALSE(CellEditor(TSheetList::Items, "Remarks", item).has_value()) << "the column's own";
  // The grey state of the adjusted mark is -1.
  EXPECT_EQ(CellEditor(TSheetList::Items, "IsTZ", item)->grayedValue.toInt(), -1);

  // Measures by their settlement method.
  TRowFacts byMeasure = item;
  byMeasure.IsType = 0;
  byMeasure.JSFS = "按实结算";
  TRowFacts adjustable = byMeasure;
  adjustable.JSFS = "可调措施";
  EXPECT_EQ(kind(TSheetList::Measures, "FL", byMeasure), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::Measures, "JSGCL", byMeasure), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Measures, "FL", adjustable), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Measures, "JSGCL", adjustable), EditorKind::Number);
  EXPECT_EQ(CellEditor(TSheetList::Measures, "JSFS", byMeasure)->items,
            QStringList({"按实结算", "总价包干", "可调措施"}));
  TRowFacts unitPrice = item;
  unitPrice.IsType = 1;
  EXPECT_EQ(CellEditor(TSheetList::Measures, "JSFS", unitPrice)->items, QStringList({"可调措施", "总价包干"}));
  EXPECT_EQ(kind(TSheetList::Measures, "JSFS", heading), EditorKind::Label);

  // Other items: quantities only on the kinds 31 and 51.
  TRowFacts dayWork = item;
  dayWork.IsType = 31;
  TRowFacts provisional = item;
  provisional.IsType = 2;
  EXPECT_EQ(kind(TSheetList::OtherItems, "JSGCL", dayWork), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::OtherItems, "JSGCL", provisional), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::OtherItems, "JSMoney", provisional), EditorKind::Number);

  // Labour: stages with a settled quantity; the template on the items.
  TRowFacts stage;
  stage.IsType = 1;
  stage.JSGCL = 10;
  TRowFacts emptyStage = stage;
  emptyStage.JSGCL = 0;
  TRowFacts labourItem;
  labourItem.IsType = 0;
  EXPECT_EQ(kind(TSheetList::Labour, "ZBSL", stage), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::Labour, "ZBXS", emptyStage), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Labour, "ZBSL", labourItem), EditorKind::Label);
  EXPECT_EQ(CellEditor(TSheetList::Labour, "Mould", labourItem, {"模板一", "模板二"})->items,
            QStringList({"模板一", "模板二"}));
  EXPECT_EQ(kind(TSheetList::Labour, "Mould", stage), EditorKind::Label);
  EXPECT_EQ(kind(TSheetList::Labour, "Mould", TRowFacts{}), EditorKind::Label) << "a row without a kind";

  // Material: stages with a settled quantity; the settled price's button.
  TRowFacts materialStage;
  materialStage.IsType = 1;
  materialStage.JSSL = 4;
  materialStage.JSGS = "按风险系数计算";
  EXPECT_EQ(kind(TSheetList::Material, "CGPrice", materialStage), EditorKind::Number);
  const auto price = CellEditor(TSheetList::Material, "JSDJ", materialStage);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->kind, EditorKind::Button);
  EXPECT_FALSE(price->buttonTextEditable) << "the method fixes the price; the button still shows the hint";
  materialStage.JSGS = "按实际价格";
  EXPECT_TRUE(CellEditor(TSheetList::Material, "JSDJ", materialStage)->buttonTextEditable);
  TRowFacts material;
  material.IsType = 0;
  EXPECT_EQ(kind(TSheetList::Material, "JSDJ", material), EditorKind::Label);

  // Fee details: only the other costs take an amount.
  TRowFacts other;
  other.Name = "  其他费用";
  TRowFacts total;
  total.Name = "合计";
  EXPECT_EQ(kind(TSheetList::FeeDetails, "JSMoney", other), EditorKind::Number);
  EXPECT_EQ(kind(TSheetList::FeeDetails, "JSMoney", total), EditorKind::Label);
}

TEST(DisplayRules, IndentColoursAndRedStageQuantities) {
  const TDataColor saved = DataColor;
  DataColor.DLColor.Background = rtl::clYellow;
  DataColor.QDColor.Background = rtl::clAqua;
  DataColor.CLColor.Background = rtl::clSilver;
  DataColor.FXColor.Background = rtl::clLime;
  EXPECT_EQ(IndentColour(0), rtl::ToQColor(rtl::clYellow));
  EXPECT_EQ(IndentColour(1), rtl::ToQColor(rtl::clAqua));
  EXPECT_EQ(IndentColour(4), rtl::ToQColor(rtl::clLime));
  EXPECT_EQ(IndentColour(-1), rtl::ToQColor(rtl::clSilver)) << "the data cells take the section colour";
  EXPECT_EQ(IndentColour(7), rtl::ToQColor(rtl::clSilver));
  EXPECT_EQ(IndentColour(QStringLiteral("x")), rtl::ToQColor(rtl::clSilver));
  EXPECT_EQ(RowKindColor(-1), rtl::ToQColor(rtl::clYellow));
  EXPECT_EQ(RowKindColor(7), rtl::ToQColor(rtl::clSilver));
  DataColor = saved;

  EXPECT_TRUE(StagesExceedSettled(0, "10", "12"));
  EXPECT_FALSE(StagesExceedSettled(0, "12", "12"));
  EXPECT_FALSE(StagesExceedSettled(1, "10", "12")) << "a stage row never";
  EXPECT_FALSE(StagesExceedSettled(QVariant(), "10", "12"));
  // Read as quantities: a rounding difference is no excess.
  const TRadixFormat radix = RadixFormat;
  RadixFormat.GCL = 2;
  RadixFormat.GCLRadix = "0.##";
  EXPECT_FALSE(StagesExceedSettled(0, "10.001", "10.004"));
  RadixFormat = radix;
}

// ---- on the window ----------------------------------------------------------------------------------

class DisplayTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    savedColors_ = DataColor;
    DataColor.DLColor.Background = rtl::clYellow;
    DataColor.QDColor.Background = rtl::clAqua;
    DataColor.DEColor.Background = rtl::clFuchsia;
    DataColor.CLColor.Background = rtl::clSilver;
    DataColor.FXColor.Background = rtl::clLime;
  }
  void TearDown() override {
    DataColor = savedColors_;
    SettleProject::TearDown();
  }
  TfmFinishWorkMain& OpenUnit(const QString& unit) {
    Open(Node("c1", nkBill));
    ChooseBillRow(unit);
    return *window;
  }
  // What the list's hooks make of a cell.
  static widgets::CellDrawInfo DrawCell(widgets::TreeList& tree, const QString& key, const char* field) {
    const widgets::TreeNode node = tree.FindNodeByKey(key);
    EXPECT_TRUE(node.Valid()) << key.toStdString();
    widgets::GridColumn* column = tree.ColumnByFieldName(QLatin1String(field));
    EXPECT_TRUE(column) << field;
    QPixmap canvas(200, 30);
    QPainter painter(&canvas);
    widgets::CellDrawInfo info;
    info.painter = &painter;
    info.index = node.Index(column->Id());
    info.column = column;
    info.background = Qt::white;
    info.textColor = Qt::black;
    tree.OnCustomDrawCell(info);
    return info;
  }
  static QColor DrawIndent(widgets::TreeList& tree, const QString& key) {
    widgets::IndentDrawInfo info;
    info.index = tree.FindNodeByKey(key).Index();
    info.background = Qt::white;
    tree.OnCustomDrawIndentCell(info);
    return info.background;
  }
  static QModelIndex Cell(widgets::TreeList& tree, const QString& key, const char* field) {
    return tree.FindNodeByKey(key).Index(tree.ColumnByFieldName(QLatin1String(field))->Id());
  }

 private:
  TDataColor savedColors_;
};

TEST_F(DisplayTest, RowsArePaintedByKindAndByTheirOwnStoredColours) {
  Open(Node("c1", nkBill));
  // Kinds outside the range, and colours stored by an older project.
  Exec("Update FinishWork_JSFBFX Set ColorID = 7 Where GUIDC = 'c1U1i1'");
  Exec("Update FinishWork_JSFBFX Set ColorID = -1 Where GUIDC = 'c1U1d'");
  Exec("Update FinishWork_JSFBFX Set gdBkColor = 'clRed' Where GUIDC = 'c1U1i2'");
  Exec("Update FinishWork_JSFBFX Set gdBkColor = '$0000FF00' Where GUIDC = 'c1U1d'");
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  widgets::TreeList& tree = *w.TreeList_JSFBFX;
  const QString item = "000000010000000100000001", heading = "0000000100000001";
  // Away from the rows looked at: the focused row of a list without focus is grey.
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1m1"));
  EXPECT_EQ(DrawCell(tree, item, "Name").background, rtl::ToQColor(rtl::clSilver)) << "ColorID 7: the material colour";
  EXPECT_EQ(DrawCell(tree, item, "Name").textColor, QColor(20, 69, 139));
  EXPECT_EQ(DrawIndent(tree, heading), rtl::ToQColor(rtl::clSilver)) << "-1 in the indent";
  EXPECT_EQ(DrawCell(tree, heading, "Code").background, QColor(0, 255, 0)) << "its own colour over its kind's";
  EXPECT_EQ(DrawCell(tree, "000000010000000100000002", "Code").background, QColor(255, 0, 0));
  Exec("Update FinishWork_JSFBFX Set gdBkColor = '' Where GUIDC = 'c1U1d'");
  w.LoadJSFBFX();
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1m1"));
  EXPECT_EQ(DrawCell(tree, heading, "Name").background, rtl::ToQColor(rtl::clYellow)) << "-1 in the data cells";
}

TEST_F(DisplayTest, ZeroFiguresShowBlankAndCellsOpenByMethod) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  widgets::TreeList& items = *w.TreeList_JSFBFX;
  const QString item = "000000010000000100000001";
  ASSERT_TRUE(w.qryJSFBFX->Locate("GUIDC", "c1U1i1"));
  EXPECT_EQ(w.qryJSFBFX->FieldByName("JSGCL").AsFloat(), 0);
  EXPECT_EQ(items.DisplayTextOf(Cell(items, item, "JSGCL")), "");
  EXPECT_TRUE(items.CellEditable(Cell(items, item, "JSGCL")));
  EXPECT_FALSE(items.CellEditable(Cell(items, "0000000100000001", "JSGCL"))) << "a heading";
  EXPECT_FALSE(items.CellEditable(Cell(items, item, "Name")));

  // A total-price measure: the rate by measure, the quantity when adjustable.
  widgets::TreeList& measures = *w.TreeList_JSCSXM;
  ASSERT_TRUE(w.qryJSCSXM->Locate("GUIDC", "c1U1z3"));
  w.qryJSCSXM->Edit();
  w.qryJSCSXM->FieldByName("JSFS").SetAsString("按实结算");
  w.qryJSCSXM->Post();
  EXPECT_TRUE(measures.CellEditable(Cell(measures, "c1U1z3", "FL")));
  EXPECT_FALSE(measures.CellEditable(Cell(measures, "c1U1z3", "JSGCL")));
  w.qryJSCSXM->Edit();
  w.qryJSCSXM->FieldByName("JSFS").SetAsString("可调措施");
  w.qryJSCSXM->Post();
  EXPECT_FALSE(measures.CellEditable(Cell(measures, "c1U1z3", "FL")));
  EXPECT_TRUE(measures.CellEditable(Cell(measures, "c1U1z3", "JSGCL")));
}

TEST_F(DisplayTest, AStageQuantityBeyondTheSettledOneIsRedOnTheItemOnly) {
  Open(Node("c1", nkLabour));
  ChooseLabourRow("c1U1");
  TfmFinishWorkMain& w = *window;
  ASSERT_TRUE(w.qryRGFTC->Active());
  const QString item = Scalar("Select SID From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsType = 0").toString();
  ASSERT_FALSE(item.isEmpty());
  Exec("Update FinishWork_RGFTC Set JSGCL_Label = 10, ZBSL = 12 Where SID = :s", {{"s", item}});
  // A stage of the item, over its own quantity as well.
  const QString data = Scalar("Select DataID From FinishWork_RGFTC Where SID = :s", {{"s", item}}).toString();
  Insert("FinishWork_RGFTC", {{"GUIDA", "st1"}, {"GUIDB", TreeRow("c1", "c1U1", 4)}, {"GUIDC", "c1U1i1"}, {"GUIDE", "c1"},
                              {"IsType", 1}, {"IsDel", 0}, {"Parent", data}, {"DataID", data + "00000001"},
                              {"JSGCL_Label", 1}, {"ZBSL", 12}, {"Name", "阶段1"}});
  w.LoadRGFTC();
  widgets::TreeList& tree = *w.TreeList_RGFTC;
  const QString itemKey = Scalar("Select DataID From FinishWork_RGFTC Where SID = :s", {{"s", item}}).toString();
  EXPECT_EQ(DrawCell(tree, itemKey, "ZBSL").textColor, QColor(Qt::red));
  EXPECT_NE(DrawCell(tree, itemKey, "Name").textColor, QColor(Qt::red)) << "only the quantity column";
  EXPECT_NE(DrawCell(tree, data + "00000001", "ZBSL").textColor, QColor(Qt::red)) << "a stage never";
  Exec("Update FinishWork_RGFTC Set JSGCL_Label = 12 Where SID = :s", {{"s", item}});
  w.LoadRGFTC();
  EXPECT_NE(DrawCell(tree, itemKey, "ZBSL").textColor, QColor(Qt::red));
}

TEST_F(DisplayTest, TheBeyondRiskPanelIsNotReadAgainForTheSameRowUnlessForced) {
  TfmFinishWorkMain& w = OpenUnit("c1U1");
  db::Query& items = *w.qryJSFBFX;
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1i1"));
  const QString key = items.FieldByName("GUIDA").AsString();
  items.Edit();
  items.FieldByName("FXWPriceTag").SetAsInteger(2);
  items.Post();
  Insert("FinishWork_JSFBFX_FXW", {{"GUIDA", "x1"}, {"GUIDD", key}, {"Parent", "00000000"}, {"DataID", "0000000000000001"},
                                   {"Name", "组价一"}, {"FXWZHDJ", 30}});
  w.ShowBeyondRiskPanel(true, false);
  EXPECT_EQ(w.qryJSFBFXFXW->RecordCount(), 1);
  EXPECT_FALSE(w.plFXWZJXX->isVisible()) << "a composed price shows its breakdown";
  EXPECT_TRUE(w.TreeListJSFBFXFXW->isVisibleTo(w.TreeListJSFBFXFXW->parentWidget()));
  Insert("FinishWork_JSFBFX_FXW", {{"GUIDA", "x2"}, {"GUIDD", key}, {"Parent", "00000000"}, {"DataID", "0000000000000002"},
                                   {"Name", "组价二"}, {"FXWZHDJ", 40}});
  w.ShowBeyondRiskPanel(true, false);
  EXPECT_EQ(w.qryJSFBFXFXW->RecordCount(), 1) << "the same row";
  w.ShowBeyondRiskPanel(true, true);
  EXPECT_EQ(w.qryJSFBFXFXW->RecordCount(), 2) << "forced";

  // A price set by hand says so; a heading shows neither.
  items.Edit();
  items.FieldByName("FXWPriceTag").SetAsInteger(1);
  items.Post();
  w.ShowBeyondRiskPanel(true, false);
  EXPECT_EQ(w.lblFXWZJXXHint->text(), "手动设置风险外单价");
  EXPECT_TRUE(w.plFXWZJXX->isVisibleTo(w.plFXWZJXX->parentWidget()));
  ASSERT_TRUE(items.Locate("GUIDC", "c1U1d"));
  w.ShowBeyondRiskPanel(true, false);
  EXPECT_FALSE(w.plFXWZJXX->isVisibleTo(w.plFXWZJXX->parentWidget()));
  EXPECT_FALSE(w.TreeListJSFBFXFXW->isVisibleTo(w.TreeListJSFBFXFXW->parentWidget()));
}

}  // namespace
}  // namespace settle_test
