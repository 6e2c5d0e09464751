// The sheet commands of the data-sheet view offscreen: the material classes of the page with
// their refusals, the price modes and risk coefficients, one rate for all bill rows with the
// locks, tree levels, row colours, the ledger entries and the contract choice.
#include "app/contract/uImportYSHT.h"
#include "app/import/uXLSImport.h"
#include "app/import/uXLSImportOption.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uProCLFTC.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProHTW.h"
#include "app/progress/uProQTXM.h"
#include "app/progress/uProgreMaterialClasses.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/progress/uSelQZ.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uMainState.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"
#include "tests/app/progress/ClassNameAnswer.h"
#include "tests/app/progress/ProgreWindowProject.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace progress_test {
namespace {

// The helpers here work at two levels: Field and Cell read the rows a shown sheet holds in memory,
// while ClassKey and the inherited Count, Scalar and Number read the database. The two can differ,
// because a sheet keeps its edits until it is saved, for example when another page is clicked.
// Pick the level by what a test has to prove.
class FrameCommandsTest : public ProgreWindowProject {
 protected:
  // Puts the tree's cursor on the class and then calls the click handler by hand. The ASSERT
  // leaves only this helper, so a missing class is recorded as a failure but the calling test runs
  // on.
  void ChooseClass(const QString& name) {
    ASSERT_TRUE(window->qryCLTCTree->Locate("Name", name)) << name.toStdString();
    window->tvCLTCClick();
  }
  // Looks among live classes of all periods, since the query has no period condition. The name
  // must therefore be unique among them; a name that is not found gives an empty string, which
  // callers can test.
  QString ClassKey(const QString& name) const {
    return Scalar("Select GUIDA From ProgreChildTree Where IsType = 5 And IsDel >= 0 And Name = :n", {{"n", name}})
        .toString();
  }
  // The text is captured by copy because the lambda runs later, when the box opens. The cast is
  // unchecked, so queue this answer only where the next dialog is a TfmInputBox. It accepts
  // without clicking the box's own button.
  static widgets::DialogAnswer Typed(const QString& text) {
    return widgets::DialogAnswer::Drive([text](QDialog& box) {
      static_cast<TfmInputBox&>(box).edtInput->setText(text);
      return int(QDialog::Accepted);
    });
  }
  // The page 材料费调差 of period 2 with a class "钢材" holding two materials, shown.
  TfmCLFTC& SteelSheet() {
    Click(PageNode("c1", 2, 4));
    const QString root = ClassKey("材料自分类");
    const QString steel = window->MaterialClasses().AddMaterialClass("钢材", root, root, PageNode("c1", 2, 4));
    // The two rows differ in their price mode only. JC starts at 999, far from what prices between
    // 90 and 120 would give, so a row that was priced again shows it by no longer holding 999.
    for (const auto& [key, mode] : {std::pair{"m1", "按风险系数计算"}, std::pair{"m2", "直接录入"}})
      Insert("ProgreCLTC", {{"GUIDA", key}, {"GUIDB", steel}, {"GUIDE", "c1"}, {"Period", 2}, {"Code", key},
                            {"Name", "材料"}, {"Unit", "t"}, {"HTDJ", 90}, {"JPrice", 100}, {"CGPrice", 120},
                            {"JSDJ", 115}, {"JC", 999}, {"UpFXXS", 5}, {"DownFXXS", -5}, {"GS", mode}, {"JSSL", 10},
                            {"IsDel", 0}});
    ChooseClass("钢材");
    EXPECT_EQ(window->ActivePage, 16);
    auto* sheet = qobject_cast<TfmCLFTC*>(window->ShownFrame());
    EXPECT_NE(sheet, nullptr);
    return *sheet;
  }
  // Finds the row by key, so the result does not depend on where the query's cursor stands. A null
  // field also reads as 0 here; a test that must tell them apart has to ask IsNull.
  static double Field(db::Query& rows, const char* key, const char* field) {
    return rows.RowValue(rows.FindRow("GUIDA", key), rows.FieldIndex(field)).toDouble();
  }
  // The itemised works of unit work 1 in period 2, shown.
  TfmProFBFXA& Items() {
    // Two choices lead to the sheet: the period's page in the main tree, then the unit work in the
    // child tree. The handler is called after Locate because the sheet shown depends on the child
    // tree's current row.
    Click(PageNode("c1", 2, 1));
    EXPECT_TRUE(window->qryChildTreeHTN->Locate("GUIDC", "c1U1"));
    window->ChildTreeViewAClick();
    auto* items = qobject_cast<TfmProFBFXA*>(window->ShownFrame());
    EXPECT_NE(items, nullptr);
    return *items;
  }
  // Looks the row up by GUIDC, the key of the bill line, not by the period row's own GUIDA. A line
  // can so be found even when it has no period row yet.
  static QVariant Cell(TfmProFBFXA& items, const QString& bill, const char* field) {
    return items.NodeValue(items.FindNode("GUIDC", bill), field);
  }

};

// ---- material classes ------------------------------------------------------------------------------------

TEST_F(FrameCommandsTest, TheClassTreeKeepsOneRootAndTheClassCommandsRefuseWithTheirTexts) {
  TfmProgressPaymentA& w = Show();
  const QString page = PageNode("c1", 2, 4);
  // Leaves the material page and returns to it twice, so a root that was added on each opening
  // would show up as a count above 1.
  for (int opening = 0; opening < 2; ++opening) {
    Click(PageNode("c1", 2, 1));
    Click(page);
  }
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where IsType = 5 And GUIDC = :p", {{"p", page}}), 1);
  const QString root = ClassKey("材料自分类");
  // A class and its money row share one GUIDA, which is why the root's key finds both.
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 5 And GUIDA = :g", {{"g", root}}), 1);

  // 新增 under the root, trimmed; 编辑 and 删除 refuse the root.
  widgets::DialogHook hook;
  // Answers are queued before the click, since the click runs the dialog to its end before it
  // returns.
  hook.Push(Named("  钢材 "));
  w.btnCLAdd->click();
  const QString steel = ClassKey("钢材");
  ASSERT_FALSE(steel.isEmpty());
  shown_.clear();
  // The class commands act on the current row of qryCLTCTree, so the cursor is placed anew before
  // each group of clicks.
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", root));
  w.btnCLEdit->click();
  w.btnCLDel->click();
  EXPECT_EQ(shown_, (QStringList{"系统数据，不能编辑。", "系统数据，不能删除。"}));

  // A class below 钢材; then 钢材 holds children, and its child holds a material.
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", steel));
  hook.Push(Named("螺纹钢"));
  w.btnCLAdd->click();
  const QString rebar = ClassKey("螺纹钢");
  // The material goes straight into the table and the window is not told. The refusals below
  // therefore depend on the commands looking at the stored rows when they are clicked.
  Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", rebar}, {"GUIDE", "c1"}, {"Period", 2}, {"IsDel", 0}});
  shown_.clear();
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", steel));
  w.btnCLDel->click();
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", rebar));
  // No name is queued for this click: the refusal has to come before the name box would open. The
  // three texts are compared as one list, so their order follows the order of the clicks.
  w.btnCLAdd->click();
  w.btnCLDel->click();
  EXPECT_EQ(shown_, (QStringList{"材料分类存在子级，不能删除。", "分类[螺纹钢]已经导入材料数据，不允许分类！",
                                 "材料分类存在调差材料明细，不能删除。"}));

  // Deleted, the class leaves no live money row.
  Exec("Delete From ProgreCLTC Where GUIDA = 'm1'");
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", rebar));
  w.btnCLDel->click();
  // Deleting marks the class row with IsDel -1 and keeps it, which is why the other queries on
  // classes ask for IsDel >= 0.
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where GUIDA = :g And IsDel = -1", {{"g", rebar}}), 1);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDA = :g And IsDel >= 0", {{"g", rebar}}), 0);

  // 选择分类信息 skips the names the period has and adds the others below the root.
  Insert("CLClass", {{"GUIDA", "k1"}, {"Name", "钢材"}, {"Parent", "0"}, {"DataID", "00000001"}, {"IsDel", 0}});
  Insert("CLClass", {{"GUIDA", "k2"}, {"Name", "木材"}, {"Parent", "0"}, {"DataID", "00000002"}, {"IsDel", 0}});
  // Clicks the catalogue's own OK button and returns the result it sets, so the dialog's handler
  // takes part, unlike an answer that just returns Accepted.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& catalogue = static_cast<TfmCLClass&>(dialog);
    catalogue.SetAllTicks(1);
    catalogue.btnOK->click();
    return dialog.result();
  }));
  // The cursor stands on 钢材 on purpose: the new class must still get the root as its GUIDB, not
  // the class that happens to be selected.
  ASSERT_TRUE(w.qryCLTCTree->Locate("GUIDA", steel));
  w.findChild<QAction*>("actCLTCTreeAddClass")->trigger();
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where IsType = 5 And IsDel >= 0 And Name = '钢材'"), 1);
  EXPECT_EQ(Scalar("Select GUIDB From ProgreChildTree Where IsType = 5 And Name = '木材'").toString(), root);

  // A closed period: no dialog, nothing written.
  Click(PageNode("c1", 1, 4));
  // Counted after the closed period's page is open, so that whatever opening it adds is already
  // included. Deleted classes count too, so neither an insert nor a revived row can hide.
  const int classes = Count("Select Count(*) From ProgreChildTree Where IsType = 5");
  w.btnCLAdd->click();
  w.findChild<QAction*>("actCLTCTreeAddClass")->trigger();
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where IsType = 5"), classes);
}

TEST_F(FrameCommandsTest, PriceModesLeaveRowsOfTheModeAloneAndCoefficientsLabelFallFirst) {
  Show();
  TfmCLFTC& sheet = SteelSheet();
  // This is the sheet's own open query. The checks through it see the values in memory; the table
  // is asked only at the end, after the page is left.
  db::Query& rows = *sheet.qryCLTC;
  window->actCLFTCPriceType2->trigger();
  EXPECT_EQ(rows.RowValue(rows.FindRow("GUIDA", "m1"), rows.FieldIndex("GS")).toString(), "直接录入");
  EXPECT_NE(Field(rows, "m1", "JC"), 999) << "switched and priced again";
  EXPECT_EQ(Field(rows, "m2", "JC"), 999) << "already in the mode: untouched";

  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& band = static_cast<TfmProgrePLSZXS&>(dialog);
    band.edtUpXS->setText("5");
    band.edtDownXS->setText("-5");
    return int(QDialog::Accepted);
  }));
  window->actCLTCSetXS->trigger();
  // Unlike the mode switch, the coefficients reach every row whatever its mode, so m2 loses its
  // 999 here as well. An upper limit of 5 and a lower limit of -5 give the label "-5% ; 5%", lower
  // limit first.
  for (const char* key : {"m1", "m2"}) {
    const int row = rows.FindRow("GUIDA", key);
    EXPECT_EQ(rows.RowValue(row, rows.FieldIndex("FXXSLabel")).toString(), "-5% ; 5%") << key;
    EXPECT_EQ(Field(rows, key, "UpFXXS"), 5) << key;
    EXPECT_EQ(Field(rows, key, "DownFXXS"), -5) << key;
  }
  EXPECT_NE(Field(rows, "m2", "JC"), 999) << "every row priced again";

  // 导入基准单价: the shared import window on the sheet; what it imports prices every row again.
  TfmXLSImport* form = PriceImportForm();
  window->actCLTCJZDJ->trigger();
  // No file is imported. The test checks that the window is aimed at this sheet's rows, edits one
  // row as an import would, and then calls OnImported, the callback that prices the rows.
  ASSERT_EQ(form->Option->Target, &rows);
  form->hide();
  ASSERT_TRUE(rows.Locate("GUIDA", "m1"));
  // Read before the edit, as the later check compares against it. The edit also puts m1 back on
  // the risk mode, because the mode command above had left it on direct entry.
  const double before = Field(rows, "m1", "JSDJ");
  rows.Edit();
  rows.FieldByName("GS").SetAsString("按风险系数计算");
  rows.FieldByName("JPrice").SetAsFloat(50);
  rows.Post();
  form->Option->OnImported(rows);
  EXPECT_NE(Field(rows, "m1", "JSDJ"), before) << "priced for the new base";
  // The factor 10 is the row's JSSL from SteelSheet. The product goes through the program's own
  // rounding so that both sides carry the same digits.
  EXPECT_DOUBLE_EQ(Field(rows, "m1", "JCHJ"), RoundByFormat3(Field(rows, "m1", "JC") * 10));

  // Leaving the page, the frame writes the rows.
  Click(PageNode("c1", 2, 1));
  // m1 now has the base price 50 and m2 still its 100, so a count of 2 means that both rows were
  // written, not just the one edited last.
  EXPECT_EQ(Count("Select Count(*) From ProgreCLTC Where FXXSLabel = '-5% ; 5%' And JPrice In (50, 100)"), 2);
}

TEST_F(FrameCommandsTest, ChosenMaterialsComeWithTheirBandAndARangeReachesOnlyOtherClasses) {
  // Only C001 gets a main material row, with one coefficient of 5 and a base price of 3900. C003
  // exists in the resource list alone, so it can be chosen but brings neither price nor band.
  Insert("CJZDWZZXXCE", {{"GUIDA", "z1"}, {"GUIDD", "c1"}, {"GLCLCode", "C001"}, {"GGXH", "HRB400"}, {"Unit", "t"},
                         {"FXXS", 5}, {"JZPrice", 3900}});
  Insert("CJZDWGLJHZ", {{"GUIDA", "g3"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"Code", "C003"}, {"Name", "石子"},
                        {"DW", "m3"}, {"SL", 1}, {"CLDJ", 60}, {"IsDel", 0}});
  Show();
  Click(PageNode("c1", 2, 1));  // the period's sheets made
  // An Update changes only rows that exist, so this must follow the page click. Period 1 gets 10
  // of C001 and 3 of C002, period 2 gets 20 and 6; over both periods that makes 30 and 9.
  for (int period : {1, 2})
    for (const auto& [code, quantity] : {std::pair{"C001", 10}, std::pair{"C002", 3}})
      Exec("Update ProgreHTNGLJHZ Set SDL = :q Where Code = :c And Period = :p And GUIDB = :n",
           {{"q", period * quantity}, {"c", code}, {"p", period}, {"n", UnitNode("c1", period, "c1U1")}});
  TfmCLFTC& sheet = SteelSheet();
  const QString root = ClassKey("材料自分类");
  const QString sand = window->MaterialClasses().AddMaterialClass("砂石", root, root, PageNode("c1", 2, 4));
  Insert("ProgreCLTC", {{"GUIDA", "s1"}, {"GUIDB", sand}, {"GUIDE", "c1"}, {"Period", 2}, {"Code", "C002"},
                        {"Name", "砂"}, {"Unit", "m3"}, {"JC", 2}, {"JSSL", 1}, {"JCHJ", 2}, {"IsDel", 0}});
  // The chosen materials go into the class that is open, so 钢材 is selected again after 砂石 was
  // added.
  ChooseClass("钢材");
  ASSERT_EQ(window->ShownFrame(), &sheet);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& d = static_cast<TfmProgreCLTC&>(dialog);
    // Rows 0 and 1 of the period list are periods 1 and 2. This choice is what later appears as
    // "1,2" on the page's tree row and in the label.
    for (int row : {0, 1}) d.SetPeriodTicked(row, true);
    EXPECT_FALSE(d.qrySel->Locate("Code", "C002")) << "held by another class";
    for (const char* code : {"C001", "C003"}) {
      EXPECT_TRUE(d.qrySel->Locate("Code", code)) << code;
      d.qrySel->Edit();
      d.qrySel->FieldByName("IsSel").SetAsInteger(1);
      d.qrySel->Post();
    }
    d.btnOKClick();
    return dialog.result();
  }));
  window->actTCList->trigger();
  db::Query& rows = *sheet.qryCLTC;
  ASSERT_TRUE(rows.Locate("Code", "C001"));
  EXPECT_EQ(rows.FieldByName("JPrice").AsFloat(), 3900);
  EXPECT_EQ(rows.FieldByName("FXXSLabel").AsString(), "-5% ; 5%");
  EXPECT_EQ(rows.FieldByName("JSSL").AsFloat(), 30);
  ASSERT_TRUE(rows.Locate("Code", "C003"));
  EXPECT_EQ(rows.FieldByName("JPrice").AsFloat(), 0) << "not a main material";
  EXPECT_TRUE(rows.FieldByName("UpFXXS").IsNull());
  EXPECT_EQ(rows.FieldByName("FXXSLabel").AsString(), "");
  EXPECT_EQ(Scalar("Select GUIDG From ProgreTree Where GUIDA = :n", {{"n", PageNode("c1", 2, 4)}}).toString(), "1,2");
  EXPECT_EQ(window->lblCLPeriod->text(), "当前选择支付期数：第1期,第2期");
  // The range changed: the sand of the other class takes the range's quantity and its money.
  const auto held = Rows("Select JSSL, JCHJ From ProgreCLTC Where GUIDA = 's1'");
  // The sand row began with a quantity of 1 and money of 2. It takes 3 + 6 = 9 from the new range,
  // and its unchanged JC of 2 makes the money 9 × 2 = 18.
  EXPECT_EQ(held.front().value(0).toDouble(), 9);
  EXPECT_EQ(held.front().value(1).toDouble(), 18);
}

// ---- one rate, levels and colours ----------------------------------------------------------------------

TEST_F(FrameCommandsTest, OneRateReachesUnlockedBillRowsAndSpreadsBelowThem) {
  Show();
  // The lock is written before Items opens the sheet, so that it is loaded with the rows.
  Exec(QString("Update %1 Set SBLock = 1 Where Period = 2 And GUIDC = 'c1U1i2'").arg(progress::QuotedItemTable("c1")));
  TfmProFBFXA& items = Items();
  const double before = Cell(items, "c1U1i2", "SBBL").toDouble();
  widgets::DialogHook hook;
  // Nothing for a text that is no number, nor for a cancelled box.
  hook.Push(Typed("abc"));
  window->actSetAllSBBL->trigger();
  hook.Push(widgets::DialogAnswer::Reject());
  window->actSetAllSBBL->trigger();
  // One check covers both attempts: had either of them set a rate, this cell would no longer be 0.
  EXPECT_EQ(Cell(items, "c1U1i1", "SBBL").toDouble(), 0);

  hook.Push(Typed("12.345678"));
  window->actSetAllSBBL->trigger();
  const double rate = RoundByFormat4(12.345678);
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1i1", "SBBL").toDouble(), rate);
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1i2", "SBBL").toDouble(), before) << "locked: kept";
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1m1", "SBBL").toDouble(), rate) << "spread below the bill row";
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1d", "SBBL").toDouble(), 0) << "a group row only sums";
  EXPECT_GT(Cell(items, "c1U1d", "SBMoney").toDouble(), 0);

  // With the cursor on the locked row the command stops at its message.
  shown_.clear();
  // No answer is queued for this case, because the lock message must come in place of the rate
  // box.
  items.GotoNode(items.FindNode("GUIDC", "c1U1i2"));
  window->actSetAllSBBL->trigger();
  EXPECT_EQ(shown_, QStringList{"当前申报数据已锁定，不能修改。\r\n若要进行修改，请先进行解锁。"});
}

TEST_F(FrameCommandsTest, OneRateLeavesAGroupWithoutBillItemsWithItsStoredAmounts) {
  // A division of the bill with nothing priced below it, its period row holding amounts of its own.
  Insert("CJZDWFBFX", {{"GUIDA", "c1U1e"}, {"GUIDB", "c1U1r"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 0},
                       {"DataID", "0000000100000002"}, {"Parent", "00000001"}, {"Level", 1}, {"Name", "空分部"},
                       {"IsDel", 0}});
  const QString table = progress::QuotedItemTable("c1");
  // Copies the parent keys and period from the row of c1U1d and gives it a key and amounts of its
  // own. It must be in the table before Show, so that the sheet loads 500 and 300.
  Exec(QString("Insert Into %1 (GUIDA, GUIDB, GUIDC, GUIDE, Period, ProID, IsType, ColorID, IsDel, IsHidden, IsDrf, "
               "SBMoney, SDHJ, LJMoney) Select 'c1U1e2', GUIDB, 'c1U1e', GUIDE, Period, 0, 0, 0, 0, 0, 0, 500, 300, 300 "
               "From %1 Where GUIDC = 'c1U1d' And Period = 2")
           .arg(table));
  Show();
  TfmProFBFXA& items = Items();
  // Makes sure the stored amount was really loaded; without this the later "kept" checks could not
  // tell a kept value from one that came from elsewhere.
  ASSERT_EQ(Cell(items, "c1U1e", "SBMoney").toDouble(), 500);
  widgets::DialogHook hook;
  hook.Push(Typed("30"));
  window->actSetAllSBBL->trigger();
  // At a rate of 30 this item gives 600, so the other 300 of the group's 900 comes from the
  // remaining bill rows below c1U1d.
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1i1", "SBMoney").toDouble(), 600);
  EXPECT_DOUBLE_EQ(Cell(items, "c1U1d", "SBMoney").toDouble(), 900) << "a group over bill items sums them";
  EXPECT_EQ(Cell(items, "c1U1e", "SBMoney").toDouble(), 500) << "nothing below it to sum: kept";
  EXPECT_EQ(Cell(items, "c1U1e", "SDHJ").toDouble(), 300);
  Click(PageNode("c1", 2, 2));  // leaving the sheet writes it
  // The sheet could keep the amounts on screen and still write zeros, so the table is checked as
  // well once the page is left.
  EXPECT_EQ(Number(QString("Select SBMoney From %1 Where GUIDC = 'c1U1e' And Period = 2").arg(table)), 500);
  EXPECT_EQ(Number(QString("Select LJMoney From %1 Where GUIDC = 'c1U1e' And Period = 2").arg(table)), 300);
}

TEST_F(FrameCommandsTest, MeasuresAndOtherItemsTakeTheRateByTheirRulesAndAClosedPeriodAsksNothing) {
  Show();
  // Called for its effect: it selects the unit work whose measures and other items the two buttons
  // then show.
  TfmProFBFXA& items = Items();
  Q_UNUSED(items);
  widgets::DialogHook hook;
  window->btnHTNCSXM->click();
  auto* measures = qobject_cast<TfmProSheetFrame*>(window->ShownFrame());
  ASSERT_NE(measures, nullptr);
  hook.Push(Typed("40"));
  window->actSetAllSDBL->trigger();
  const auto value = [](TfmProSheetFrame& f, const char* key, const char* field) {
    return f.NodeValue(f.FindNode("GUIDC", key), field).toDouble();
  };
  EXPECT_EQ(value(*measures, "c1U1j1", "SDBL"), 40);
  EXPECT_EQ(value(*measures, "c1U1jr", "SDBL"), 0) << "a group row";
  EXPECT_EQ(value(*measures, "c1U1z1", "SDBL"), 0) << "the safety fee keeps none";
  EXPECT_EQ(value(*measures, "c1U1j1", "SDHJ"), 120) << "priced by the row rule: 40% of 10 at 30";

  window->btnHTNQTXM->click();
  auto* others = qobject_cast<TfmProQTXM*>(window->ShownFrame());
  ASSERT_NE(others, nullptr);
  db::Query& rows = *others->qryHTNQTXM;
  ASSERT_TRUE(rows.Active());
  // Counts the bill rows first, since without one the loop below could pass although the rate
  // reached nothing.
  int bills = 0;
  for (int row = 0; row < rows.RecordCount(); ++row) bills += rows.RowValue(row, rows.FieldIndex("ProID")).toInt() == 1;
  ASSERT_GT(bills, 0);
  hook.Push(Typed("25"));
  window->actSetAllSBBL->trigger();
  for (int row = 0; row < rows.RecordCount(); ++row) {
    const bool bill = rows.RowValue(row, rows.FieldIndex("ProID")).toInt() == 1;
    // The comparison works both ways: a row with ProID 1 must hold 25, and a row with another
    // ProID must not.
    EXPECT_EQ(rows.RowValue(row, rows.FieldIndex("SBBL")).toDouble() == 25, bill) << row;
  }

  // A closed period: no box, nothing written.
  Click(PageNode("c1", 1, 1));
  ASSERT_TRUE(window->qryChildTreeHTN->Locate("GUIDC", "c1U1"));
  window->ChildTreeViewAClick();
  shown_.clear();
  window->actSetAllSBBL->trigger();
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(FrameCommandsTest, LevelsShowBillRowsAndColoursRoundTripAsTheirTexts) {
  Show();
  TfmProFBFXA& items = Items();
  TFrameTreeList& grid = *items.gdListFBFX;
  // What is visible is read from the nodes: an expanded c1U1d shows its bill rows, while a
  // collapsed c1U1i1 hides what lies below it.
  window->btnMu->trigger();
  EXPECT_TRUE(items.FindNode("GUIDC", "c1U1d").Expanded()) << "the bill rows shown";
  EXPECT_FALSE(items.FindNode("GUIDC", "c1U1i1").Expanded()) << "the rows below them hidden";
  window->btnQuan->trigger();
  EXPECT_TRUE(items.FindNode("GUIDC", "c1U1i1").Expanded());
  window->btnDing->trigger();
  EXPECT_FALSE(items.FindNode("GUIDC", "c1U1r").Expanded());

  items.GotoNode(items.FindNode("GUIDC", "c1U1i1"));
  window->SetRowColor(QColor(Qt::red));
  EXPECT_EQ(Cell(items, "c1U1i1", "gdBkColor").toString(), "clRed");
  // A colour without a name is stored as hex in the order blue, green, red: red 00, green 80 and
  // blue FF become $00FF8000, not $000080FF.
  window->SetRowColor(QColor(0x00, 0x80, 0xFF));
  EXPECT_EQ(Cell(items, "c1U1i1", "gdBkColor").toString(), "$00FF8000");
  window->btnOldColor->trigger();
  EXPECT_EQ(Cell(items, "c1U1i1", "gdBkColor").toString(), "");
  // Three colour changes to one row leave 1, not 3. The mark also outlasts the clearing, although
  // the cell ends up as empty as it began, because the empty text has to be saved too.
  EXPECT_EQ(grid.RowsModified, 1) << "marked for the frame's next save";
}

TEST_F(FrameCommandsTest, AColourOnALineWithoutItsPeriodRowIsStoredWithANewRow) {
  const QString table = progress::QuotedItemTable("c1");
  // Deleted before Show, so the sheet loads the line without a period row and marks it with IsDrf
  // -1.
  Exec(QString("Delete From %1 Where GUIDC = 'c1U1i2' And Period = 2").arg(table));
  Show();
  TfmProFBFXA& items = Items();
  ASSERT_EQ(Cell(items, "c1U1i2", "IsDrf").toInt(), -1) << "listed from the bill alone";
  items.GotoNode(items.FindNode("GUIDC", "c1U1i2"));
  QAction* red = nullptr;
  // The action is found by its menu text and red stays null if no entry matches. This goes through
  // the menu, where the test above calls SetRowColor directly.
  for (QAction* a : window->btnSetColor->menu()->actions())
    if (a->text() == "红色") red = a;
  ASSERT_NE(red, nullptr);
  red->trigger();
  EXPECT_EQ(Cell(items, "c1U1i2", "gdBkColor").toString(), "clRed");
  Click(PageNode("c1", 2, 2));  // leaving the sheet writes it
  EXPECT_EQ(Scalar(QString("Select gdBkColor From %1 Where GUIDC = 'c1U1i2' And Period = 2 And IsDel = 0").arg(table))
                .toString(),
            "clRed");
  // An untouched line without its row stays without one, also when the colour it lacks is cleared.
  TfmProFBFXA& again = Items();
  Exec(QString("Delete From %1 Where GUIDC = 'c1U1i1' And Period = 2").arg(table));
  window->RefreshPeriodFrames();  // as after an import: the sheet is read again
  ASSERT_EQ(Cell(again, "c1U1i1", "IsDrf").toInt(), -1);
  again.GotoNode(again.FindNode("GUIDC", "c1U1i1"));
  // Clearing a colour that is not there must not count as an edit. Otherwise leaving the sheet
  // would insert a period row for a line nobody changed.
  window->btnOldColor->trigger();
  Click(PageNode("c1", 2, 2));
  EXPECT_EQ(Count(QString("Select Count(*) From %1 Where GUIDC = 'c1U1i1' And Period = 2").arg(table)), 0);
}

TEST_F(FrameCommandsTest, TheWorkbookExportWritesWhatTheSheetAtTheFrontHolds) {
  Show();
  TfmProFBFXA& items = Items();
  ASSERT_TRUE(items.EditCell(items.FindNode("GUIDC", "c1U1i1"), "SBL", "12.5"));
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({out.path()}));
  shown_.clear();
  window->actOutExcel->trigger();
  EXPECT_EQ(shown_, QStringList{"导出成功！"});
  const QString path = out.path() + "/项目_第2期/单项/单位工程1.xls";
  ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
  ASSERT_EQ(book.SheetCount(), 6);
  const xls::Sheet& sheet = book.SheetAt(0);
  bool found = false;
  // Searches the top 40 rows and 60 columns instead of one fixed cell, so the check does not
  // depend on the layout. Comparing with == works because 12.5 is exact in binary.
  for (int row = 0; row < 40 && !found; ++row)
    for (int column = 0; column < 60 && !found; ++column) {
      const xls::CellValue v = sheet.Cell(row, column);
      found = v.kind == xls::CellKind::Number && v.number == 12.5;
    }
  EXPECT_TRUE(found) << "the typed quantity, saved before the export";
  EXPECT_EQ(Number(QString("Select SBL From %1 Where Period = 2 And GUIDC = 'c1U1i1'").arg(progress::QuotedItemTable("c1"))), 12.5);
  hook.Push(widgets::DialogAnswer::Cancel());
  shown_.clear();
  window->actOutExcel->trigger();
  EXPECT_TRUE(shown_.isEmpty()) << "no folder, no file";
}

TEST_F(FrameCommandsTest, TheWorkbookExportStopsAtAWriteThatFails) {
  Show();
  TfmProFBFXA& items = Items();
  ASSERT_TRUE(items.EditCell(items.FindNode("GUIDC", "c1U1i1"), "SBL", "12.5"));
  // The trigger makes each update of the item table fail. It is created after the sheet is open
  // and the cell edited, so the first write it can hit is the save that the export starts.
  Exec(QString("Create Trigger fail_write Before Update On %1 Begin Select Raise(Abort, 'disk full'); End")
           .arg(progress::QuotedItemTable("c1")));
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({out.path()}));
  shown_.clear();
  window->actOutExcel->trigger();
  EXPECT_FALSE(shown_.contains("导出成功！")) << shown_.join(" | ").toStdString();
  // Not even the folder may exist: the save has to fail before the export puts anything on disk.
  EXPECT_FALSE(QFileInfo::exists(out.path() + "/项目_第2期"));
}

// ---- ledger entries and contracts --------------------------------------------------------------------

TEST_F(FrameCommandsTest, AnEntryLosesItsAppliedMarkOnlyWhenNoOtherPeriodHoldsIt) {
  for (const char* entry : {"e1", "e2"})
    Insert("ContractQZA", {{"GUIDA", entry}, {"GLHTID", "c1"}, {"Code", entry}, {"Name", entry}, {"Money", 100},
                           {"IsDel", 0}, {"IsApply", 1}});
  Insert("ProgreHTW", {{"GUIDA", "h1"}, {"GUIDB", PageNode("c1", 1, 2)}, {"GUIDC", "e1"}, {"GUIDE", "c1"},
                       {"Period", 1}, {"IsDel", 0}});
  Show();
  Click(PageNode("c1", 2, 2));
  // Count serves here to read one whole number, the IsApply value itself, not a number of rows.
  const auto applied = [](const char* entry) {
    return Count("Select IsApply From ContractQZA Where GUIDA = :e", {{"e", entry}});
  };
  // Both entries start as applied, but only e1 has a payment row, in period 1, while period 2 is
  // open. The same call with 0 is therefore refused for e1 and carried out for e2.
  window->UpdateQZApply("e1", 0);
  EXPECT_EQ(applied("e1"), 1) << "period 1 still holds it";
  window->UpdateQZApply("e2", 0);
  EXPECT_EQ(applied("e2"), 0);
  window->UpdateQZApply("e2", 1);
  EXPECT_EQ(applied("e2"), 1);
}

TEST_F(FrameCommandsTest, AnApprovedOutsideAmountBecomesTheOutputOfItsPaymentRow) {
  const QString page = PageNode("c1", 2, 2);
  Insert("ProgreHTW", {{"GUIDA", "h1"}, {"GUIDB", page}, {"GUIDC", "e1"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"Code", "QZ-1"}, {"Name", "签证一"}, {"FYMoney", 1000}, {"IsDel", 0}});
  // The output row has the same GUIDA as the payment row, h1, and that shared key is the link
  // between the two tables.
  Insert("ProgreFYHZToDWGC", {{"GUIDA", "h1"}, {"BQCZ", 0}});
  Insert("ProgreFYHZToDWGC", {{"GUIDA", "other"}, {"BQCZ", 5}});
  Show();
  Click(page);
  auto* sheet = qobject_cast<TfmProHTW*>(window->ShownFrame());
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->qryHTW->Locate("GUIDA", "h1"));
  ASSERT_TRUE(sheet->EditCell("SDMoney", "300"));
  // Read from the database straight after the edit, without leaving the page: the output value is
  // written at once, not with the sheet's next save.
  EXPECT_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'h1'"), 300);
  EXPECT_EQ(Number("Select BQCZ From ProgreFYHZToDWGC Where GUIDA = 'other'"), 5) << "another key untouched";
  // Only an existing row is updated. With an unknown key the count stays at 2, so no row is
  // inserted.
  TfmProHTW::WriteOutputValue("nobody", 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZToDWGC"), 2) << "a key without a row writes nothing";
}

TEST_F(FrameCommandsTest, LedgerEntriesReviveWithCurrentValuesAndHeldRowsStay) {
  Insert("ContractQZA", {{"GUIDA", "e1"}, {"GLHTID", "c1"}, {"Code", "QZ-1"}, {"Name", "签证一"}, {"Money", 1000},
                         {"AOperType", 2}, {"BSJZ", "已通过"}, {"IsDel", 0}, {"IsApply", 0}});
  Insert("ContractQZA", {{"GUIDA", "e2"}, {"GLHTID", "c1"}, {"Code", "QZ-2"}, {"Name", "签证二"}, {"Money", 500},
                         {"AOperType", 2}, {"BSJZ", "已通过"}, {"IsDel", 0}, {"IsApply", 0}});
  const QString page = PageNode("c1", 2, 2);
  Insert("ProgreHTW", {{"GUIDA", "h1"}, {"GUIDB", page}, {"GUIDC", "e1"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"Code", "旧"}, {"Name", "旧"}, {"FYMoney", 1}, {"SBMoney", 7}, {"IsDel", 0}});
  Insert("ProgreHTW", {{"GUIDA", "h2"}, {"GUIDB", page}, {"GUIDC", "e2"}, {"GUIDE", "c1"}, {"Period", 2},
                       {"Code", "留"}, {"Name", "留"}, {"FYMoney", 2}, {"ProID", 1}, {"IsDel", 0}});
  Show();
  Click(page);
  auto* sheet = qobject_cast<TfmProHTW*>(window->ShownFrame());
  ASSERT_NE(sheet, nullptr);
  db::Query& rows = *sheet->qryHTW;
  // Sets the tick of both entries on each call, so a pick does not depend on what the list
  // preselects. The hook lives inside the lambda, which gives each call its own single answer.
  const auto pick = [&](int e1, int e2) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([e1, e2](QDialog& dialog) {
      auto& list = *static_cast<TfmSelQZ&>(dialog).qrySel;
      for (const auto& [entry, tick] : {std::pair{"e1", e1}, std::pair{"e2", e2}}) {
        EXPECT_TRUE(list.Locate("GUIDA", entry));
        list.Edit();
        list.FieldByName("IsSel").SetAsInteger(tick);
        list.Post();
      }
      return 1;
    }));
    window->actSelQZ->trigger();
  };
  pick(0, 1);
  // The filter hides rows marked as deleted, so it is lifted to see h1 with its -1. It must be
  // back on before the second pick, or finding h1 there would not prove that it was revived.
  rows.SetFiltered(false);
  EXPECT_EQ(rows.RowValue(rows.FindRow("GUIDA", "h1"), rows.FieldIndex("IsDel")).toInt(), -1) << "unticked: out";
  rows.SetFiltered(true);
  pick(1, 1);
  const int h1 = rows.FindRow("GUIDA", "h1");
  ASSERT_GE(h1, 0) << "revived";
  EXPECT_EQ(rows.RowValue(h1, rows.FieldIndex("Code")).toString(), "QZ-1");
  EXPECT_EQ(rows.RowValue(h1, rows.FieldIndex("FYMoney")).toDouble(), 1000);
  // The row held an SBMoney of 7 before it was dropped. Reviving takes code, name and money from
  // the ledger and starts the applied amount again at 0.
  EXPECT_EQ(rows.RowValue(h1, rows.FieldIndex("SBMoney")).toDouble(), 0);
  EXPECT_EQ(rows.RowValue(rows.FindRow("GUIDA", "h2"), rows.FieldIndex("Code")).toString(), "留") << "ProID 1 stays";
  EXPECT_EQ(Count("Select IsApply From ContractQZA Where GUIDA = 'e1'"), 1);
}

TEST_F(FrameCommandsTest, AContractChoiceThatRemovesTheOpenContractOpensTheFirstRemainingRow) {
  AddContract("c2", 12);
  AddBill("c2");
  TfmProgressPaymentA& w = Show();
  Click(PageNode("c1", 2, 2));
  widgets::DialogHook hook;
  // ProjectModified is shared by the whole program, so it is reset here to make the checks after
  // the dialog speak for this command alone.
  ProjectModified = 0;
  hook.Push(widgets::DialogAnswer::Reject());
  w.actHTWJSel->trigger();
  EXPECT_EQ(ProjectModified, 0);
  EXPECT_EQ(w.NavRow().GUIDA, PageNode("c1", 2, 2));

  // The answer does not use the dialog's controls but writes IsShow to the table itself, as a
  // stand-by for a user's choice, and accepts. The window must then find its open row gone and
  // move to the root of c2.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog&) {
    dmData().ConJS.Execute("Update ProgreTree Set IsShow = 0 Where GUIDE = 'c1'");
    return int(QDialog::Accepted);
  }));
  w.actHTWJSel->trigger();
  EXPECT_EQ(ProjectModified, 1);
  EXPECT_EQ(w.NavRow().GUIDA, Root("c2"));
  EXPECT_EQ(w.ActivePage, 1) << "the first row opened";

  // Now no contract is shown at all, so there is no row left to open and the actions of the three
  // bars must be disabled.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog&) {
    dmData().ConJS.Execute("Update ProgreTree Set IsShow = 0");
    return int(QDialog::Accepted);
  }));
  w.actHTWJSel->trigger();
  for (QToolBar* bar : {w.barHTN, w.barShow, w.barCLTC})
    for (QAction* a : w.BarManager1->ItemsOfCategory(w.BarManager1->BarTag(bar))) EXPECT_FALSE(a->isEnabled());
}

}  // namespace
}  // namespace progress_test
