// The risk split of an itemised work and of a unit-price measure on rows as the settlement builds
// them (no beyond-risk price yet, no price tag): a figure typed into the data-sheet view's grid gives
// the row, and saves the rows (a composed price's composition too), that the same figure typed into
// the settlement window gives; the view's coefficient for the whole sheet prices the rows as a typed
// coefficient does.
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinHTNCSXMA.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/shell/uInputBox.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SheetViewProject.h"

#include <QLineEdit>
#include <QToolButton>

namespace settle_test {
namespace {

using namespace settlement;

// The figures of a row that the split writes.
const QStringList kSplitFigures = {"JSGCL",  "FXXS",       "PC",         "PCL",        "IsTZ",      "FXNGCL", "FXNZHDJ",
                                   "FXNHJ",  "FXWGCL",     "FXWZHDJ",    "FXWHJ",      "FXWDERGFDJ", "FXNDERGFHJ",
                                   "FXWDERGFHJ", "JSDERGFHJ", "YSHJ",     "JSHJ",       "ZJHJ"};

class FinSheetViewSplitTest : public SheetViewProject {
 protected:
  void SetUp() override {
    SheetViewProject::SetUp();
    // The item of the issue: 13 at 12.5 (the other item, 100 at 20, has resource rows below it).
    Exec("Update CJZDWFBFX Set GCL = 13, ZHDJ = 12.5, ZHHJ = 162.5 Where GUIDA = 'c1U1i2'");
  }
  QString Unit() const { return TreeRow("c1", "c1U1", 3); }
  // A sheet of the unit in the view (its button on the bill page), read again from the table.
  template <class TFrame>
  TFrame& ViewSheet(QToolButton* TfmFinishWorkMainA::*button) {
    TfmFinishWorkMainA& w = View();
    OpenNav(Node("c1", nkBill));
    ChooseBill("c1U1");
    (w.*button)->click();
    auto* sheet = qobject_cast<TFrame*>(ActivePlainPanelFrame());
    EXPECT_NE(sheet, nullptr);
    sheet->RefreshData();
    return *sheet;
  }
  TfmFinHTNFBFXA& ViewItems() { return ViewSheet<TfmFinHTNFBFXA>(&TfmFinishWorkMainA::btnJSFBFX); }
  TfmFinHTNCSXMA& ViewMeasures() { return ViewSheet<TfmFinHTNCSXMA>(&TfmFinishWorkMainA::btnJSCSXM); }
  // The unit in the settlement window, its sheets read again from the tables.
  TfmFinishWorkMain& WindowUnit() {
    TfmFinishWorkMain& w = Window();
    if (!w.qryChildTreeA->Active() || w.NavText("GUIDA") != Node("c1", nkBill)) Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return w;
  }
  // Text typed into a cell of a view's grid, as its editor hands it over.
  static void TypeInGrid(TfmFinHTNFBFXA& sheet, const char* item, const char* field, const QString& text) {
    db::Query& rows = *sheet.qryJSFBFX;
    ASSERT_TRUE(rows.Locate("GUIDC", item)) << item;
    TypeInGrid(*sheet.gdList, T(rows, "DataID"), field, text);
  }
  static void TypeInGrid(widgets::TreeList& grid, const QString& key, const char* field, const QString& text) {
    const widgets::TreeNode node = grid.FindNodeByKey(key);
    ASSERT_TRUE(node) << key.toStdString();
    // The row clicked first: the sheet's rules read the focused row.
    grid.SetFocusedNode(node);
    const QModelIndex cell = node.Index(grid.ColumnByFieldName(field)->Id());
    ASSERT_TRUE(grid.CellEditable(cell)) << field;
    ASSERT_TRUE(grid.ItemModel()->setData(cell, text, Qt::EditRole)) << field;
    ASSERT_TRUE(grid.PostEditor()) << field;
  }
  QStringList Stored(const QStringList& only = {}) const {
    return StoredFigures("FinishWork_JSFBFX", Unit(), kSplitFigures, only);
  }
  // The unit's rows as the builder made them, before any edit.
  static void RestoreBuilt() {
    Exec("Delete From FinishWork_JSFBFX");
    Exec("Insert Into FinishWork_JSFBFX Select * From built");
  }
};

widgets::DialogAnswer Typed(const QString& text) {
  return widgets::DialogAnswer::Drive([text](QDialog& d) {
    static_cast<TfmInputBox&>(d).edtInput->setText(text);
    return int(QDialog::Accepted);
  });
}

TEST_F(FinSheetViewSplitTest, AFigureTypedInTheViewGivesAndSavesTheRowsTheSettlementWindowGives) {
  ViewItems();
  Exec("Create Temp Table built As Select * From FinishWork_JSFBFX");
  for (const char* item : {"c1U1i1", "c1U1i2"}) {
    ASSERT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = :k", {{"k", item}}), 0);
    ASSERT_TRUE(Scalar("Select FXWPriceTag From FinishWork_JSFBFX Where GUIDC = :k", {{"k", item}}).isNull());
    ASSERT_DOUBLE_EQ(Number("Select YSHJ From FinishWork_JSFBFX Where GUIDC = :k", {{"k", item}}), 0);
  }

  struct TCase {
    const char* item;
    const char* band;
    const char* settled;
    int isTZ;
    double inside, beyond, settledMoney, difference;
  } const cases[] = {
      // 13 at 12.5, band 10 %: below, on the lower bound, within, on the upper bound, above.
      {"c1U1i2", "10", "10", 1, 0, 10, 125, -37.5},
      {"c1U1i2", "10", "11.7", 0, 11.7, 0, 146.25, -16.25},
      {"c1U1i2", "10", "12", 0, 12, 0, 150, -12.5},
      {"c1U1i2", "10", "14.3", 0, 14.3, 0, 178.75, 16.25},
      {"c1U1i2", "10", "15", 1, 14.3, 0.7, 187.5, 25},
      // 100 at 20 with resource rows below it, band 15 %.
      {"c1U1i1", "15", "80", 1, 0, 80, 1600, -400},
      {"c1U1i1", "15", "130", 1, 115, 15, 2600, 600},
  };
  // How the figures come in: both typed, or the quantity imported (in the table, never priced) and
  // the coefficient typed.
  for (const bool imported : {false, true}) {
    for (const TCase& c : cases) {
      const std::string trace =
          std::string(c.item) + " " + c.settled + " at " + c.band + (imported ? " (quantity imported)" : "");
      const auto built = [&] {
        RestoreBuilt();
        if (imported)
          Exec("Update FinishWork_JSFBFX Set JSGCL = :q Where GUIDC = :i", {{"q", QString(c.settled)}, {"i", c.item}});
      };
      built();
      TfmFinHTNFBFXA& sheet = ViewItems();
      TypeInGrid(sheet, c.item, "FXXS", c.band);
      if (!imported) TypeInGrid(sheet, c.item, "JSGCL", c.settled);
      db::Query& view = *sheet.qryJSFBFX;
      ASSERT_TRUE(view.Locate("GUIDC", c.item));
      EXPECT_EQ(I(view, "IsTZ"), c.isTZ) << trace;
      EXPECT_DOUBLE_EQ(F(view, "FXNGCL"), c.inside) << trace;
      EXPECT_DOUBLE_EQ(F(view, "FXWGCL"), c.beyond) << trace;
      EXPECT_DOUBLE_EQ(F(view, "FXWZHDJ"), F(view, "YSHTDJ")) << trace << ": the default price is the contract's";
      EXPECT_DOUBLE_EQ(F(view, "JSHJ"), c.settledMoney) << trace;
      EXPECT_DOUBLE_EQ(F(view, "YSHJ"), F(view, "YSHTHJ")) << trace;
      EXPECT_DOUBLE_EQ(F(view, "ZJHJ"), c.difference) << trace;
      const QStringList viewShown = SheetFigures(view, kSplitFigures);
      sheet.SaveData();
      const QStringList viewStored = Stored();

      built();
      db::Query& window = *WindowUnit().qryJSFBFX;
      ASSERT_TRUE(window.Locate("GUIDC", c.item));
      Type(window, "FXXS", c.band);
      if (!imported) Type(window, "JSGCL", c.settled);
      EXPECT_EQ(viewShown, SheetFigures(window, kSplitFigures)) << trace;
      ASSERT_TRUE(Window().SaveDataLists()) << trace;
      EXPECT_EQ(viewStored, Stored()) << trace;
    }
  }
}

// The view's "风险系数设置" over the unit's items whose settled quantities were imported and never
// priced: each item as a coefficient typed into it gives.
TEST_F(FinSheetViewSplitTest, TheViewsCoefficientForTheSheetPricesTheItemsAsATypedCoefficient) {
  ViewItems();
  Exec("Update FinishWork_JSFBFX Set JSGCL = 10 Where GUIDC = 'c1U1i2'");
  Exec("Update FinishWork_JSFBFX Set JSGCL = 130 Where GUIDC = 'c1U1i1'");
  Exec("Create Temp Table built As Select * From FinishWork_JSFBFX");
  const struct {
    const char* item;
    double inside, beyond, price, settledMoney, difference;
  } expected[] = {{"c1U1i2", 0, 10, 12.5, 125, -37.5}, {"c1U1i1", 110, 20, 20, 2600, 600}};

  TfmFinHTNFBFXA& sheet = ViewItems();
  for (const auto& e : expected) TypeInGrid(sheet, e.item, "FXXS", "10");
  sheet.SaveData();
  // The items and the division that sums them.
  const QStringList priced = {"c1U1d", "c1U1i1", "c1U1i2"};
  const QStringList typed = Stored(priced);

  RestoreBuilt();
  ViewItems();
  widgets::DialogHook hook;
  hook.Push(Typed("10"));
  View().actSetFXXS->trigger();
  ASSERT_EQ(hook.PendingAnswers(), 0);
  TfmFinHTNFBFXA& again = *qobject_cast<TfmFinHTNFBFXA*>(ActivePlainPanelFrame());
  db::Query& rows = *again.qryJSFBFX;
  for (const auto& e : expected) {
    ASSERT_TRUE(rows.Locate("GUIDC", e.item));
    EXPECT_EQ(I(rows, "IsTZ"), 1) << e.item;
    EXPECT_DOUBLE_EQ(F(rows, "FXNGCL"), e.inside) << e.item;
    EXPECT_DOUBLE_EQ(F(rows, "FXWGCL"), e.beyond) << e.item;
    EXPECT_DOUBLE_EQ(F(rows, "FXWZHDJ"), e.price) << e.item;
    EXPECT_DOUBLE_EQ(F(rows, "JSHJ"), e.settledMoney) << e.item;
    EXPECT_DOUBLE_EQ(F(rows, "ZJHJ"), e.difference) << e.item;
  }
  EXPECT_EQ(Stored(priced), typed);
}

// 脚手架: 10 at 30, quota labour 4 a unit, no risk band (every difference lies beyond it); once
// with the default price, once composed from two rows (2 beyond the band at 40 of 13 settled).
TEST_F(FinSheetViewSplitTest, AUnitPriceMeasureTypedInTheViewGivesTheWindowsRowsAndScalesItsComposition) {
  ViewMeasures();
  const QString unit = Unit();
  const QStringList figures = {"JSGCL",  "PC",     "PCL",   "IsTZ",       "FXNGCL",     "FXNZHDJ",   "FXNHJ", "FXWGCL",
                               "FXWZHDJ", "FXWHJ", "FXWDERGFDJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ", "YSHJ",
                               "JSMoney", "ZJHJ"};
  const QStringList composition = {"FXWGCL", "FXWZHDJ", "FXWHJ", "FXWDERGFHJ"};
  Exec("Create Temp Table builtMeasures As Select * From FinishWork_JSCSXM");
  const auto built = [&](bool composed) {
    Exec("Delete From FinishWork_JSCSXM");
    Exec("Insert Into FinishWork_JSCSXM Select * From builtMeasures");
    Exec("Delete From FinishWork_JSFBFX_FXW");
    if (!composed) return;
    Exec("Update FinishWork_JSCSXM Set JSGCL = 13, FXNGCL = 11, FXWGCL = 2, FXWZHDJ = 40, FXWPriceTag = 2, IsTZ = 1, "
         "FXXS = '10' Where GUIDC = 'c1U1j1'");
    for (const auto& [key, quantity, labour] : {std::tuple{"x1", 1.5, 3.0}, std::tuple{"x2", 0.5, 1.0}})
      Insert("FinishWork_JSFBFX_FXW", {{"GUIDA", key}, {"GUIDB", unit}, {"GUIDC", "c1U1j1"}, {"GUIDD", "c1U1j1"},
                                       {"GUIDE", "c1"}, {"IsType", 1}, {"FXWGCL", quantity}, {"FXWZHDJ", 40},
                                       {"FXWDERGFHJ", labour}, {"FXWHJ", quantity * 40}, {"IsDel", 0}});
  };
  // The stored composition rows, "GUIDA: figures".
  const auto details = [&] {
    QStringList out;
    for (const QVariantList& r : Rows("Select GUIDA, " + composition.join(", ") + " From FinishWork_JSFBFX_FXW Order By GUIDA")) {
      QStringList values;
      for (int i = 1; i < r.size(); ++i) values << r.at(i).toString();
      out << r.at(0).toString() + ": " + values.join('/');
    }
    return out;
  };
  const struct {
    bool composed;
    const char* settled;
    double beyond, money, difference;
    QStringList details;  // the composition after the edit
  } cases[] = {
      {false, "8", 8, 240, -60, {}},
      {false, "12", 2, 360, 60, {}},
      {true, "14", 3, 330 + 120, 150, {"x1: 2.25/40/90/4.5", "x2: 0.75/40/30/1.5"}},
  };
  for (const auto& c : cases) {
    const std::string trace = std::string(c.composed ? "composed " : "") + c.settled;
    built(c.composed);
    TfmFinHTNCSXMA& sheet = ViewMeasures();
    TypeInGrid(*sheet.gdListCSXM, "c1U1j1", "JSGCL", c.settled);
    db::Query& view = *sheet.qryJSCSXM;
    ASSERT_TRUE(view.Locate("GUIDC", "c1U1j1"));
    EXPECT_DOUBLE_EQ(F(view, "FXWGCL"), c.beyond) << trace;
    EXPECT_DOUBLE_EQ(F(view, "JSMoney"), c.money) << trace;
    EXPECT_DOUBLE_EQ(F(view, "ZJHJ"), c.difference) << trace;
    const QStringList viewShown = SheetFigures(view, figures, {"c1U1j1"});
    sheet.SaveData();
    const QStringList viewStored = StoredFigures("FinishWork_JSCSXM", unit, figures, {"c1U1j1"});
    EXPECT_EQ(details(), c.details) << trace;

    built(c.composed);
    TfmFinishWorkMain& w = WindowUnit();
    db::Query& window = *w.qryJSDJCS;
    ASSERT_TRUE(window.Locate("GUIDC", "c1U1j1"));
    w.OpenSQLData(w.qryJSDJCSFXW, "Select * From FinishWork_JSFBFX_FXW Where GUIDD = 'c1U1j1' And IsDel >= 0 Order By SID",
                  {}, true, "FinishWork_JSFBFX_FXW");
    Type(window, "JSGCL", c.settled);
    EXPECT_EQ(SheetFigures(window, figures, {"c1U1j1"}), viewShown) << trace;
    ASSERT_TRUE(w.SaveDataLists()) << trace;
    EXPECT_EQ(StoredFigures("FinishWork_JSCSXM", unit, figures, {"c1U1j1"}), viewStored) << trace;
    EXPECT_EQ(details(), c.details) << trace;
  }
}

}  // namespace
}  // namespace settle_test
