// Settled figures typed into the itemised works and the measures of unit project 1: the risk-range
// split, the beyond-risk price and its composed breakdown, the settlement methods of the
// total-price measures, the roundings of typed figures, and the figures staying as they are when
// the project-wide recalculation runs after the save.
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QLabel>
#include <QScopeGuard>
#include <gmock/gmock.h>
#include <map>

namespace settle_test {
namespace {

using namespace settlement;

const QStringList kSplitColumns = {"JSGCL", "FXXS",       "PC",         "PCL",       "IsTZ",  "FXNGCL",
                                   "FXNZHDJ", "FXNHJ",    "FXWGCL",     "FXWZHDJ",   "FXWHJ", "FXWPriceTag",
                                   "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ", "JSHJ",   "YSHJ",  "ZJHJ"};

class RowsTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    // A sub-heading with a contract quantity and an item below it; two sub-items of the
    // safe-construction measure; a quantity on the night-work measure.
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1d2"}, {"GUIDB", "c1U1d"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 0},
                         {"DataID", "000000010000000100000003"}, {"Parent", "0000000100000001"}, {"Level", 2},
                         {"Name", "子目"}, {"GCL", 10}, {"IsDel", 0}});
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1i3"}, {"GUIDB", "c1U1d2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                         {"DataID", "00000001000000010000000300000001"}, {"Parent", "000000010000000100000003"},
                         {"Level", 3}, {"Name", "垫层"}, {"Unit", "m3"}, {"GCL", 30}, {"ZHDJ", 10}, {"ZHHJ", 300},
                         {"DERGF", 1}, {"IsDel", 0}});
    for (const auto& [key, code, data] : {std::tuple{"c1U1s1", "20020101", "000000010000000200000001"},
                                          std::tuple{"c1U1s2", "20020102", "000000010000000200000002"}})
      Insert("CJZDWZJCSXM", {{"GUIDA", key}, {"GUIDB", "c1U1z2"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 2},
                             {"DataID", data}, {"Parent", "0000000100000002"}, {"Name", "环境保护"}, {"FYLB", code},
                             {"GCL", 1}, {"ZHDJ", 300}, {"ZHHJ", 300}, {"IsDel", 0}});
    Exec("Update CJZDWZJCSXM Set GCL = 2 Where GUIDA = 'c1U1z3'");
  }
  TfmFinishWorkMain& OpenUnit() {
    TfmFinishWorkMain& w = Window();
    if (!w.qryChildTreeA->Active() || w.NavText("GUIDA") != Node("c1", nkBill)) Open(Node("c1", nkBill));
    ChooseBillRow("c1U1");
    return w;
  }
  static void At(db::DataSet& sheet, const QString& guidc) {
    ASSERT_TRUE(sheet.Locate("GUIDC", guidc)) << guidc.toStdString();
  }
  // The breakdown panel on the item, as the beyond-risk list shows it.
  static void ShowBreakdown(TfmFinishWorkMain& w, const QString& item) {
    w.OpenSQLData(w.qryJSFBFXFXW, "Select * From FinishWork_JSFBFX_FXW Where GUIDD = :d And IsDel >= 0 Order By SID",
                  {{"d", item}}, true, "FinishWork_JSFBFX_FXW");
  }
  // Item 1 composed from two breakdown rows: beyond-risk quantity 20 at 30 of settled 135.
  void ComposeItem1() {
    Exec("Update FinishWork_JSFBFX Set FXXS = '15', JSGCL = 135, FXNGCL = 115, FXWGCL = 20, FXWZHDJ = 30, "
         "FXWPriceTag = 2, IsTZ = 1 Where GUIDC = 'c1U1i1'");
    for (const auto& [key, quantity, price, labour] :
         {std::tuple{"x1", 4.0, 10.0, 8.0}, std::tuple{"x2", 2.0, 5.5, 3.0}})
      Insert("FinishWork_JSFBFX_FXW", {{"GUIDA", key}, {"GUIDD", "c1U1i1"}, {"GUIDE", "c1"}, {"IsType", 0},
                                       {"FXWGCL", quantity}, {"FXWZHDJ", price}, {"FXWDERGFHJ", labour},
                                       {"FXWHJ", quantity * price}, {"IsDel", 0}});
  }
  static double Stored(const char* sql) { return Number(QString::fromUtf8(sql)); }
};

// ---- itemised works ------------------------------------------------------------------------------

TEST_F(RowsTest, TheRiskRangeSplitsTheItemAndTheRecalculationKeepsEveryFigure) {
  struct TCase {
    double settled;
    double pc, pcl;
    int isTZ;
    double inside, beyond, price, settledMoney, labour;
  };
  // Contract 100 at 20, quota labour 5 per unit, risk 15%.
  const TCase byContractPrice[] = {{110, 10, 10, 0, 110, 0, 0, 2200, 550},   {115, 15, 15, 0, 115, 0, 0, 2300, 575},
                                   {130, 30, 30, 1, 115, 15, 20, 2600, 650}, {85, -15, -15, 0, 85, 0, 20, 1700, 425},
                                   {80, -20, -20, 1, 0, 80, 20, 1600, 400}};
  const TCase byEnteredPrice[] = {{110, 10, 10, 0, 110, 0, 25, 2200, 550},   {115, 15, 15, 0, 115, 0, 25, 2300, 575},
                                  {130, 30, 30, 1, 115, 15, 25, 2675, 650},  {85, -15, -15, 0, 85, 0, 25, 1700, 425},
                                  {80, -20, -20, 1, 0, 80, 25, 2000, 400}};
  for (int tag : {0, 1}) {
    // The settlement as the recalculation left it, then the user's edits.
    Open(Node("c1", nkBill));
    RecalculateSettlement("c1");
    TfmFinishWorkMain& w = OpenUnit();
    db::Query& items = *w.qryJSFBFX;
    At(items, "c1U1i1");
    Type(items, "FXXS", "15");
    if (tag == 1) {
      Type(items, "FXWZHDJ", "25");
      EXPECT_EQ(I(items, "FXWPriceTag"), 1) << "an entered price is the user's";
    }
    for (const TCase& c : tag == 0 ? byContractPrice : byEnteredPrice) {
      const std::string trace = "tag " + std::to_string(tag) + " settled " + std::to_string(int(c.settled));
      At(items, "c1U1i1");
      Type(items, "JSGCL", QString::number(c.settled));
      EXPECT_DOUBLE_EQ(F(items, "PC"), c.pc) << trace;
      EXPECT_DOUBLE_EQ(F(items, "PCL"), c.pcl) << trace;
      EXPECT_EQ(I(items, "IsTZ"), c.isTZ) << trace;
      EXPECT_DOUBLE_EQ(F(items, "FXNGCL"), c.inside) << trace;
      EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), c.beyond) << trace;
      if (c.price != 0) {
        EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), c.price) << trace;
      }
      EXPECT_DOUBLE_EQ(F(items, "JSHJ"), c.settledMoney) << trace;
      EXPECT_DOUBLE_EQ(F(items, "JSDERGFHJ"), c.labour) << trace;
      EXPECT_DOUBLE_EQ(F(items, "ZJHJ"), c.settledMoney - 2000) << trace;
      EXPECT_EQ(I(items, "FXWPriceTag"), tag) << trace;
      // The division above sums its items.
      At(items, "c1U1d");
      EXPECT_DOUBLE_EQ(F(items, "JSHJ"), c.settledMoney) << trace;
      ASSERT_TRUE(w.SaveDataLists()) << trace;
      RecalculateSettlement("c1");
      At(items, "c1U1i1");
      ExpectStoredAsShown(items, "FinishWork_JSFBFX", kSplitColumns, trace);
      At(items, "c1U1d");
      ExpectStoredAsShown(items, "FinishWork_JSFBFX", {"JSHJ", "FXNHJ", "FXWHJ", "JSDERGFHJ", "ZJHJ"}, trace);
    }
    window.reset();
    Exec("Update FinishWork_JSFBFX Set JSGCL = 0, FXXS = '', FXWZHDJ = 0, FXWPriceTag = 0 Where GUIDC = 'c1U1i1'");
  }
}

// Rows as the settlement is built: no beyond-risk price yet (0) and no price tag (null). A row
// settled beyond the band on either side is priced at the contract price until one is entered.
TEST_F(RowsTest, AFreshItemSettledBeyondItsBandIsPricedAtTheContractPrice) {
  Exec("Update CJZDWFBFX Set GCL = 13, ZHDJ = 12.5, ZHHJ = 162.5 Where GUIDA = 'c1U1i2'");
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  for (const char* item : {"c1U1i1", "c1U1i2"}) {
    EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = :k", {{"k", item}}), 0);
    EXPECT_TRUE(Scalar("Select FXWPriceTag From FinishWork_JSFBFX Where GUIDC = :k", {{"k", item}}).isNull());
  }
  // Each case starts from the row as it was built.
  std::map<QString, QVariantList> built;
  for (const char* item : {"c1U1i1", "c1U1i2"}) {
    At(items, item);
    for (int i = 0; i < items.FieldCount(); ++i) built[item] << items.Fields(i).Value();
  }
  struct TCase {
    const char* item;
    double band, settled;
    int isTZ;
    double inside, beyond, price, settledMoney, difference;
  } const cases[] = {
      // Contract 100 at 20.
      {"c1U1i1", 15, 110, 0, 110, 0, 20, 2200, 200},  {"c1U1i1", 15, 130, 1, 115, 15, 20, 2600, 600},
      {"c1U1i1", 15, 115, 0, 115, 0, 20, 2300, 300},  {"c1U1i1", 15, 80, 1, 0, 80, 20, 1600, -400},
      {"c1U1i1", 15, 85, 0, 85, 0, 20, 1700, -300},
      // Contract 13 at 12.5.
      {"c1U1i2", 10, 10, 1, 0, 10, 12.5, 125, -37.5}, {"c1U1i2", 10, 15, 1, 14.3, 0.7, 12.5, 187.5, 25},
  };
  for (const TCase& c : cases) {
    const std::string trace = std::string(c.item) + " settled " + std::to_string(c.settled);
    At(items, c.item);
    items.Edit();
    const QVariantList& values = built[c.item];
    for (int i = 0; i < items.FieldCount(); ++i)
      if (items.Fields(i).FieldName() != "SID") items.Fields(i).SetValue(values[i]);
    items.Post();
    Type(items, "FXXS", QString::number(c.band));
    Type(items, "JSGCL", QString::number(c.settled));
    // IsTZ, FXNGCL, FXWGCL, FXWZHDJ, JSHJ, ZJHJ
    const std::vector<double> shown{double(I(items, "IsTZ")), F(items, "FXNGCL"), F(items, "FXWGCL"),
                                    F(items, "FXWZHDJ"),      F(items, "JSHJ"),   F(items, "ZJHJ")};
    EXPECT_THAT(shown, testing::Pointwise(testing::DoubleEq(), {double(c.isTZ), c.inside, c.beyond, c.price,
                                                                 c.settledMoney, c.difference}))
        << trace;
  }
}

// Items as the settlement builds them, settled once by an import that only the project-wide
// recalculation prices and once by figures typed into the window: the recalculation prices them as
// the window does, and run after the window's save it changes no figure of the rows the window
// priced.
TEST_F(RowsTest, TheRecalculationPricesFreshItemsAsTheWindowAndKeepsWhatTheWindowShowed) {
  Exec("Update CJZDWFBFX Set GCL = 13, ZHDJ = 12.5, ZHHJ = 162.5 Where GUIDA = 'c1U1i2'");
  OpenUnit();
  Exec("Create Temp Table built As Select * From FinishWork_JSFBFX");
  const QString unit = TreeRow("c1", "c1U1", 3);
  // What an import or the recalculation writes the same as an edit: the beyond-risk price of a row
  // with no quantity beyond the band prices nothing and is left out.
  const QStringList priced = {"JSGCL", "PC",    "PCL",        "IsTZ",       "FXNGCL",    "FXNZHDJ", "FXNHJ", "FXWGCL",
                              "FXWHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ", "YSHJ",      "JSHJ",    "ZJHJ"};
  const struct {
    const char* item;
    const char* band;
    double settled;
    QStringList rows;  // the item and the rows below it
    double price;      // beyond the band, 0 when nothing lies there
  } cases[] = {
      {"c1U1i2", "10", 10, {"c1U1i2"}, 12.5},                       // below the band
      {"c1U1i2", "10", 12, {"c1U1i2"}, 0},                          // within
      {"c1U1i2", "10", 15, {"c1U1i2"}, 12.5},                       // above
      {"c1U1i1", "15", 80, {"c1U1i1", "c1U1m1", "c1U1m2"}, 20},     // below, with resource rows
      {"c1U1i1", "15", 130, {"c1U1i1", "c1U1m1", "c1U1m2"}, 20},    // above
  };
  for (const auto& c : cases) {
    const std::string trace = std::string(c.item) + " settled " + std::to_string(c.settled);
    const auto fromBuilt = [] {
      Exec("Delete From FinishWork_JSFBFX");
      Exec("Insert Into FinishWork_JSFBFX Select * From built");
    };
    // Imported, then recalculated.
    fromBuilt();
    Exec("Update FinishWork_JSFBFX Set JSGCL = :q, FXXS = :f Where GUIDC = :i",
         {{"q", c.settled}, {"f", QString(c.band)}, {"i", c.item}});
    RecalculateSettlement("c1");
    const QStringList recalculated = StoredFigures("FinishWork_JSFBFX", unit, priced, {c.item});
    if (c.price != 0) {
      EXPECT_DOUBLE_EQ(Number("Select FXWZHDJ From FinishWork_JSFBFX Where GUIDC = :i", {{"i", c.item}}), c.price)
          << trace;
    }

    // Typed into the window, saved, then recalculated.
    fromBuilt();
    TfmFinishWorkMain& w = OpenUnit();
    db::Query& items = *w.qryJSFBFX;
    At(items, c.item);
    Type(items, "FXXS", c.band);
    Type(items, "JSGCL", QString::number(c.settled));
    EXPECT_EQ(SheetFigures(items, priced, {c.item}), recalculated) << trace;
    // The sheet shows a row without a price tag as tag 0.
    QStringList figures = kSplitColumns;
    figures.removeAll("FXWPriceTag");
    const QStringList shown = SheetFigures(items, figures, c.rows);
    ASSERT_TRUE(w.SaveDataLists()) << trace;
    const QStringList saved = StoredFigures("FinishWork_JSFBFX", unit, kSplitColumns, c.rows);
    RecalculateSettlement("c1");
    EXPECT_EQ(StoredFigures("FinishWork_JSFBFX", unit, kSplitColumns, c.rows), saved) << trace;
    EXPECT_EQ(StoredFigures("FinishWork_JSFBFX", unit, figures, c.rows), shown) << trace;
  }
}

TEST_F(RowsTest, AContractQuantityOfZeroStaysWithinAndACoefficientThatIsNoNumberCountsAsZero) {
  Exec("Update CJZDWFBFX Set GCL = 0 Where GUIDA = 'c1U1i2'");
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  At(items, "c1U1i2");
  Type(items, "JSGCL", "60");
  EXPECT_DOUBLE_EQ(F(items, "PC"), 0);
  EXPECT_DOUBLE_EQ(F(items, "PCL"), 0);
  EXPECT_EQ(I(items, "IsTZ"), 0);
  EXPECT_DOUBLE_EQ(F(items, "FXNGCL"), 60);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 1200);

  At(items, "c1U1i1");
  QStringList shown;
  const TMessageBoxHook saved = SetMessageBoxHook([&shown](const QString& text, int) {
    shown << text;
    return 1;
  });
  const auto restore = qScopeGuard([&saved] { SetMessageBoxHook(saved); });
  Type(items, "FXXS", "abc");
  EXPECT_EQ(T(items, "FXXS"), "0");
  EXPECT_EQ(shown, QStringList{kTypedNotNumberText}) << "the 0 is not taken unnoticed";
  Type(items, "JSGCL", "101");
  EXPECT_DOUBLE_EQ(F(items, "PCL"), 1);
  EXPECT_EQ(I(items, "IsTZ"), 1) << "any rate that is not 0 is beyond a coefficient of 0";
  EXPECT_DOUBLE_EQ(F(items, "FXNGCL"), 100);
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 1);
  // A typed coefficient is rounded by the quantity format (3 places).
  Type(items, "FXXS", "12.3456");
  EXPECT_EQ(T(items, "FXXS"), "12.346");
  // A heading takes no typed figure.
  At(items, "c1U1d");
  Type(items, "JSGCL", "99");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 0);
}

TEST_F(RowsTest, AComposedPriceScalesItsBreakdownOnceSavedAndModeOneLeavesIt) {
  OpenUnit();
  ComposeItem1();
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  ShowBreakdown(w, "c1U1i1");
  At(items, "c1U1i1");
  Type(items, "JSGCL", "145");
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 30);
  EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), 30) << "the composed price stays";
  EXPECT_DOUBLE_EQ(F(items, "FXWHJ"), 900);
  // Quantities and labour by 1.5, each total at its own price; already in the table.
  EXPECT_EQ(Rows("Select FXWGCL, FXWDERGFHJ, FXWHJ From FinishWork_JSFBFX_FXW Order By SID"),
            (std::vector<QVariantList>{{6.0, 12.0, 60.0}, {3.0, 4.5, 16.5}}));
  ASSERT_TRUE(w.SaveDataLists());
  RecalculateSettlement("c1");
  ExpectStoredAsShown(items, "FinishWork_JSFBFX", kSplitColumns, "composed");
  EXPECT_EQ(Rows("Select FXWGCL FROM FinishWork_JSFBFX_FXW Order By SID"), (std::vector<QVariantList>{{6.0}, {3.0}}));

  // Mode 1 (the imports): the item follows its settled quantity, the breakdown stays.
  items.Edit();
  items.FieldByName("JSGCL").SetAsFloat(155);
  w.RecalcFBFXRow(items, "JSGCL", 1);
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 40);
  EXPECT_DOUBLE_EQ(F(items, "FXWHJ"), 1200);
  EXPECT_EQ(Rows("Select FXWGCL FROM FinishWork_JSFBFX_FXW Order By SID"), (std::vector<QVariantList>{{6.0}, {3.0}}));
  EXPECT_DOUBLE_EQ(F(*w.qryJSFBFXFXW, "FXWGCL"), 6);

  // Without the panel the breakdown cannot be scaled.
  w.qryJSFBFXFXW->Close();
  shown_.clear();
  Type(items, "JSGCL", "160");
  EXPECT_EQ(shown_, QStringList{"联系开发！"}) << "told once";
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 40) << "left as it was";
}

TEST_F(RowsTest, ABreakdownThatWouldBeEmptiedIsClearedOnlyWithTheUsersConsent) {
  OpenUnit();
  ComposeItem1();
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  ShowBreakdown(w, "c1U1i1");
  At(items, "c1U1i1");
  // Cancel: the quantity and its figures come back; nothing is cleared.
  answer_ = 3;
  shown_.clear();
  Type(items, "JSGCL", "110");
  EXPECT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_.value(0).startsWith("当前清单存在风险外组价信息"));
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 135);
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 20);
  EXPECT_EQ(I(items, "FXWPriceTag"), 2);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 2);

  // A failing delete: the error is shown, the row and its breakdown stay.
  answer_ = 1;
  Exec("Create Trigger keep_fxw Before Delete On FinishWork_JSFBFX_FXW Begin Select Raise(Abort, 'locked'); End");
  shown_.clear();
  Type(items, "JSGCL", "110");
  EXPECT_EQ(shown_.size(), 2);
  EXPECT_TRUE(shown_.value(1).startsWith("清除风险外组价信息失败"));
  EXPECT_EQ(I(items, "FXWPriceTag"), 2);
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 135);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 2);
  Exec("Drop Trigger keep_fxw");

  // OK: the composed price goes, the price follows the contract again.
  Type(items, "JSGCL", "110");
  EXPECT_EQ(I(items, "FXWPriceTag"), 0);
  EXPECT_DOUBLE_EQ(F(items, "FXWZHDJ"), 20);
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 110);
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2200);
  EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), 0);
}

TEST_F(RowsTest, ARunOfRowsKeepsTheFirstAnswer) {
  OpenUnit();
  Exec("Update FinishWork_JSFBFX Set FXWPriceTag = 2, FXWGCL = 0 Where GUIDC In ('c1U1i1', 'c1U1i2', 'c1U1i3')");
  for (const char* item : {"c1U1i1", "c1U1i2", "c1U1i3"})
    Insert("FinishWork_JSFBFX_FXW", {{"GUIDD", item}, {"GUIDE", "c1"}, {"IsType", 0}, {"IsDel", 0}});
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  struct TCase {
    const char* item;
    int decision, answer;
    bool result;
    int decisionAfter, asked, tag, left;
  } cases[] = {
      {"c1U1i1", 0, 1, true, 1, 1, 0, 2},  // asked, cleared
      {"c1U1i2", 1, 3, true, 1, 0, 0, 1},  // cleared without asking
      {"c1U1i3", 2, 1, true, 2, 0, 2, 1},  // refused before: left alone
      {"c1U1i3", 0, 3, false, 2, 1, 2, 1}, // asked, refused
  };
  for (const TCase& c : cases) {
    At(items, c.item);
    int decision = c.decision;
    answer_ = c.answer;
    shown_.clear();
    EXPECT_EQ(w.ConfirmClearFBFXBreakdownBatch(items, decision), c.result) << c.item << c.decision;
    EXPECT_EQ(decision, c.decisionAfter) << c.item << c.decision;
    EXPECT_EQ(shown_.size(), c.asked) << c.item << c.decision;
    EXPECT_EQ(I(items, "FXWPriceTag"), c.tag) << c.item << c.decision;
    EXPECT_EQ(Count("Select Count(*) From FinishWork_JSFBFX_FXW"), c.left) << c.item << c.decision;
  }
  // A row without a composed price passes whatever the decision.
  At(items, "c1U1d");
  int refused = 2;
  EXPECT_TRUE(w.ConfirmClearFBFXBreakdownBatch(items, refused));
}

TEST_F(RowsTest, TheWholeSheetIsRecalculatedWithOneResumAtItsEnd) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  At(items, "c1U1i1");
  items.Edit();
  items.FieldByName("JSGCL").SetAsFloat(120);
  items.Post();
  At(items, "c1U1i3");
  items.Edit();
  items.FieldByName("JSGCL").SetAsFloat(33);
  items.Post();
  At(items, "c1U1i2");
  w.RecalcFBFXSheet();
  EXPECT_EQ(T(items, "GUIDC"), "c1U1i2") << "the row stays current";
  At(items, "c1U1i1");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2400);
  At(items, "c1U1i3");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 330);
  At(items, "c1U1d2");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 330);
  At(items, "c1U1d");
  EXPECT_DOUBLE_EQ(F(items, "JSHJ"), 2730);
  // The material below item 1 follows its quantity, and the resource summary the material.
  At(items, "c1U1m1");
  EXPECT_DOUBLE_EQ(F(items, "JSGCL"), 2.4);
  ASSERT_TRUE(w.qryJSGLJHZ->Locate("Code", "C001"));
  EXPECT_DOUBLE_EQ(F(*w.qryJSGLJHZ, "SL_FB"), 2.4);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDFBFX.JSMoney, 2730);
}

TEST_F(RowsTest, AWholeSheetPassWritesTheBreakdownsAndLabourRowsOfItsItemsAtItsEnd) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkLabour));  // the labour rows of the contract
  Insert("FinishWork_RGFTC", {{"GUIDA", "c1U1i1-7"}, {"GUIDB", TreeRow("c1", "c1U1", 4)}, {"GUIDC", "c1U1i1"},
                              {"GUIDE", "c1"}, {"IsType", 1}, {"Parent", "000000010000000100000001"},
                              {"DataID", "00000001000000010000000100000007"}, {"ZBSL", 50}, {"RGFXS_JQ", 100},
                              {"RGFXS_TZQ", 112}, {"IsDel", 0}});
  OpenUnit();
  ComposeItem1();
  OpenUnit();
  db::Query& items = *w.qryJSFBFX;
  ShowBreakdown(w, "c1U1i3");  // the panel on another item
  At(items, "c1U1i1");
  items.Edit();
  items.FieldByName("JSGCL").SetAsFloat(145);
  items.Post();
  w.RecalcFBFXSheet();
  At(items, "c1U1i1");
  EXPECT_DOUBLE_EQ(F(items, "FXWGCL"), 30);
  const QVariantList labour{145.0, F(items, "JSDERGFHJ")};
  EXPECT_EQ(Rows("Select FXWGCL, FXWDERGFHJ, FXWHJ From FinishWork_JSFBFX_FXW Order By SID"),
            (std::vector<QVariantList>{{6.0, 12.0, 60.0}, {3.0, 4.5, 16.5}}));
  EXPECT_EQ(Rows("Select JSGCL, JSDERGFHJ From FinishWork_RGFTC Where GUIDC = 'c1U1i1' And IsDel >= 0 Order By IsType"),
            (std::vector<QVariantList>{labour, labour}));
  EXPECT_DOUBLE_EQ(Number("Select ZBXS From FinishWork_RGFTC Where GUIDA = 'c1U1i1-7'"), RoundByFormat4(50.0 / 145 * 100));
  // A second pass finds the breakdown scaled already.
  w.RecalcFBFXSheet();
  EXPECT_EQ(Rows("Select FXWGCL From FinishWork_JSFBFX_FXW Order By SID"), (std::vector<QVariantList>{{6.0}, {3.0}}));
}

TEST_F(RowsTest, ClosingASheetForgetsWhichItemItsBeyondRiskHintShowed) {
  TfmFinishWorkMain& w = OpenUnit();
  for (auto [sheet, hint] : {std::pair{w.qryJSFBFX, w.lblFXWZJXXHint}, std::pair{w.qryJSDJCS, w.lblDJCSFXWZJXXHint}}) {
    ASSERT_NE(hint, nullptr);
    hint->setProperty("Tag", 7);
    sheet->Close();
    EXPECT_EQ(hint->property("Tag").toInt(), 0) << sheet->Name().toStdString();
  }
}

// ---- measures ------------------------------------------------------------------------------------

TEST_F(RowsTest, TotalPriceMeasuresFollowTheirSettlementMethod) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& measures = *w.qryJSCSXM;
  At(measures, "c1U1z3");
  // By actual cost: rate times the settled fee base.
  Type(measures, "JSFS", "按实结算");
  measures.Edit();
  measures.FieldByName("QFJSAMoney").SetAsFloat(20000);
  measures.Post();
  Type(measures, "FL", "10");
  EXPECT_DOUBLE_EQ(F(measures, "JSPrice"), 2000);
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 1);
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 2000);
  Type(measures, "FL", "12");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 2400);
  EXPECT_DOUBLE_EQ(F(measures, "QFJSAMoney"), 20000) << "a total-price edit leaves the fee base";

  // Adjustable: the amount follows the settled quantity at the contract price.
  Type(measures, "JSFS", "可调措施");
  Type(measures, "JSGCL", "3");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 360);
  EXPECT_DOUBLE_EQ(F(measures, "LC"), 1);
  EXPECT_DOUBLE_EQ(F(measures, "LCBL"), 50);
  Type(measures, "LC", "2");
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 4);
  EXPECT_DOUBLE_EQ(F(measures, "LCBL"), 100);
  Type(measures, "LCBL", "25.556");
  EXPECT_DOUBLE_EQ(F(measures, "LCBL"), 25.56) << "a ratio by the ratio format";
  EXPECT_DOUBLE_EQ(F(measures, "LC"), 0.511);
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 2.511);

  // Lump sum: quantity and amount back to the contract's.
  Type(measures, "JSFS", "总价包干");
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 2);
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 240);

  // A row of the safe-construction fees without a contract price: an amount by the amount format
  // and no quantity.
  At(measures, "c1U1z4");
  Type(measures, "JSMoney", "123.456");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 123.46);
  EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 0);
  // A heading that is neither takes nothing.
  At(measures, "c1U1zr");
  const double heading = F(measures, "JSMoney");
  Type(measures, "JSMoney", "50");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), heading);
  // The contract quantity 0 gives no ratio.
  At(measures, "c1U1z1");
  Type(measures, "JSFS", "可调措施");
  Type(measures, "JSGCL", "3");
  EXPECT_DOUBLE_EQ(F(measures, "LCBL"), 0);
}

TEST_F(RowsTest, TheSafeConstructionHeadingGivesItsSubItemsItsMethod) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& measures = *w.qryJSCSXM;
  At(measures, "c1U1z2");
  const double before = F(measures, "JSPrice");
  Type(measures, "JSFS", "总价包干");
  EXPECT_EQ(T(measures, "GUIDC"), "c1U1z2") << "the heading is current again";
  EXPECT_EQ(T(measures, "JSFS"), "总价包干");
  EXPECT_DOUBLE_EQ(F(measures, "JSPrice"), before) << "the heading itself is not recalculated";
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 600) << "its amount comes from its sub-items";
  for (const char* item : {"c1U1s1", "c1U1s2"}) {
    At(measures, item);
    EXPECT_EQ(T(measures, "JSFS"), "总价包干") << item;
    EXPECT_DOUBLE_EQ(F(measures, "JSGCL"), 1) << item;
    EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 300) << item;
  }
}

TEST_F(RowsTest, UnitPriceMeasuresSplitLikeItemsAndTakeTheirAmountsByTheAmountFormat) {
  TfmFinishWorkMain& w = OpenUnit();
  db::Query& measures = *w.qryJSDJCS;
  At(measures, "c1U1j1");
  Type(measures, "FXXS", "10");
  Type(measures, "JSGCL", "12");
  // Contract 10 at 30, risk 10%: 11 within, 1 beyond at the contract price.
  EXPECT_EQ(I(measures, "IsTZ"), 1);
  EXPECT_DOUBLE_EQ(F(measures, "FXNGCL"), 11);
  EXPECT_DOUBLE_EQ(F(measures, "FXWGCL"), 1);
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 360);
  EXPECT_DOUBLE_EQ(F(measures, "JSDERGFHJ"), 48);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDDJCSXM.JSMoney, 360);
  EXPECT_DOUBLE_EQ(w.SelfData.JSQDDJCSXM.DE_JSMoney, 48);
  ASSERT_TRUE(w.SaveDataLists());
  RecalculateSettlement("c1");
  ExpectStoredAsShown(measures, "FinishWork_JSCSXM",
                      {"JSGCL", "IsTZ", "FXNGCL", "FXWGCL", "FXWHJ", "FXNHJ", "JSMoney", "JSDERGFHJ", "ZJHJ"}, "j1");
  // The other fields of the sheet: stored by their own formats, then the roll-up.
  Type(measures, "JSMoney", "123.456");
  EXPECT_DOUBLE_EQ(F(measures, "JSMoney"), 123.46);
  Type(measures, "LCBL", "1.006");
  EXPECT_DOUBLE_EQ(F(measures, "LCBL"), 1.01);
  Type(measures, "LC", "1.0006");
  EXPECT_DOUBLE_EQ(F(measures, "LC"), 1.001);
}

}  // namespace
}  // namespace settle_test
