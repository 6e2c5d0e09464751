// The statistics trades of a contract: default trades and their items and bindings,
// the sums of a period, merging and resetting items (a stored cycle too), and the workbook.
#include "app/import/uProgressWorkbooks.h"
#include "app/progress/uProgreStatistics.h"
#include "app/progress/uQryProgreByZYTJ.h"
#include "app/progress/uSetProgreZY.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace progress_test {
namespace {

using namespace progress;

// Contract c1 has one period, and its item rows carry an approved quantity of 0.5 and an amount of
// 10. The counts and sums expected below follow from the names, units and rows set here, so a bill
// item added to SetUp changes them.
class Statistics : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    // Both unit works are building works (their paths keep the old names); the first has a wall
    // the second has not.
    Exec("Update CJZTree Set Name = '建筑工程', JDPath = Name Where Leve = 3");
    // The wall goes in before the period is opened, so the period gets a row for it too. The
    // merged item below relies on that: it counts five bill items, and one without a live period
    // row would be missing from the count.
    Insert("CJZDWFBFX", {{"GUIDA", "c1U1i3"}, {"GUIDB", "c1U1d"}, {"GUIDD", "c1"}, {"GUIDE", "c1U1"}, {"ProID", 1},
                         {"DataID", "000000010000000100000003"}, {"Parent", "0000000100000001"}, {"Level", 2},
                         {"Code", "010401001"}, {"Name", "砌墙"}, {"Unit", "m2"}, {"GCL", 8}, {"IsDel", 0}});
    NewPeriod("c1", "第1期", "2024-01-01", "2024-01-31");
    // No filter, so every bill item contributes the same: an item bound to two of them sums to 0.5
    // + 0.5 = 1.0.
    Exec(QStringLiteral("Update %1 Set SDL = 0.5, SDHJ = 10").arg(QuotedItemTable("c1")));
  }
  // Gives the item's key, which its bindings carry in GroupID. The query knows no trade, so it is
  // only definite while one item has the name; once two trades each have an item of that name,
  // either may come back.
  static QString Item(const char* name) {
    return Scalar("Select GUIDC From SetQDBindListA Where Name = :n", {{"n", QString::fromUtf8(name)}}).toString();
  }
  // The merge state as {HBTag, HBHide, GUIDF}: tagged as part of a merge, hidden because folded
  // into another item, and the key of that other item. A free item reads {0, 0, ""}, and IfNull
  // lets a null key compare equal to an empty one. A name without a row throws at .at(0) instead
  // of passing for a free item.
  static QVariantList ItemState(const char* name) {
    return Rows("Select HBTag, HBHide, IfNull(GUIDF, '') From SetQDBindListA Where Name = :n",
                {{"n", QString::fromUtf8(name)}})
        .at(0);
  }
  // Merging and resetting change the GroupID of bindings, so this count rises for the item that
  // receives them and falls for the one that gives them up.
  static int Bound(const QString& item) { return Count("Select Count(*) From SetQDBindListB Where GroupID = :g", {{"g", item}}); }
  // Constructed together with the fixture, before SetUp has added the contract, so nothing may be
  // asked of it until SetUp has run.
  TTradeStatistics stats{"c1"};
};

TEST_F(Statistics, DefaultTradesGroupTheBillItemsByNameAndUnit) {
  stats.InitDefaultSpecialties();
  const auto trades = stats.AssignedTrades();
  ASSERT_EQ(trades.size(), 1u) << "one trade per unit-work name";
  // The trade takes the key of the first unit work with the name; the rows of both unit works then
  // point to it through GUIDB.
  EXPECT_EQ(trades[0], (std::pair<QString, QString>{"c1U1", "建筑工程"}));
  EXPECT_EQ(Count("Select Count(*) From SetTJZYList Where GUIDB = 'c1U1'"), 2);
  // 挖土方, 回填 of both units and the wall: three items, represented by the first unit's rows.
  EXPECT_EQ(Count("Select Count(*) From SetQDBindListA"), 3);
  // The item's key is that of the first unit's bill item c1U1i1 with a 0 after it, and in the same
  // way c1U1i20 below belongs to c1U1i2.
  EXPECT_EQ(Item("挖土方"), "c1U1i10");
  EXPECT_EQ(Bound("c1U1i10"), 2);
  // GUIDA of a binding is the bill item, and the label names its unit work, which tells apart the
  // two bindings of one item.
  EXPECT_EQ(Scalar("Select GroupLabel From SetQDBindListB Where GUIDA = 'c1U2i1'").toString(), "单位工程2");
  // Two bill items with rows in the period: 合并清单数 2 and their sums.
  Exec(QStringLiteral("Update %1 Set IsDel = -1 Where GUIDC = 'c1U2i2'").arg(QuotedItemTable("c1")));
  // The count comes from live rows of the period, not from the bindings: with the row of c1U2i2
  // flagged deleted, its item falls from 2 to 1 while 挖土方 keeps 2.
  const auto figures = TradeItemFigures("c1", 1);
  EXPECT_EQ(figures.value("c1U1i10").HBCount, 2);
  EXPECT_DOUBLE_EQ(figures.value("c1U1i10").SDL, 1.0);
  EXPECT_EQ(figures.value("c1U1i20").HBCount, 1) << "a bill item without a live period row is not counted";
  // A second call keeps what is there.
  stats.InitDefaultSpecialties();
  // Without a filter on IsDel, a second call that flagged the trade deleted and made it anew would
  // show here as 2.
  EXPECT_EQ(Count("Select Count(*) From SetTJZY"), 1);
}

TEST_F(Statistics, MergeAndResetMoveBindingsAndACycleEnds) {
  stats.InitDefaultSpecialties();
  const QString a = Item("挖土方"), b = Item("回填"), c = Item("砌墙");
  EXPECT_FALSE(stats.MergeItems({}));
  // The first key given, a, is the item that stays visible; b and c are hidden and point to it
  // through GUIDF.
  ASSERT_TRUE(stats.MergeItems({a, b, c}));
  EXPECT_EQ(ItemState("挖土方"), (QVariantList{1, 0, ""}));
  EXPECT_EQ(ItemState("回填"), (QVariantList{1, 1, a}));
  EXPECT_EQ(ItemState("砌墙"), (QVariantList{1, 1, a}));
  // The bindings of all three are now under one item: 2 + 2 + 1 = 5.
  EXPECT_EQ(Bound(a), 5);
  EXPECT_EQ(TradeItemFigures("c1", 1).value(a).HBCount, 5);

  // Naming only the item that stayed is enough to free the hidden ones. Each gets back exactly the
  // bindings it had, 2, 2 and 1, so a merge must not lose where a binding came from.
  ASSERT_TRUE(stats.ResetItems({a}, "c1U1"));
  for (const char* name : {"挖土方", "回填", "砌墙"}) EXPECT_EQ(ItemState(name), (QVariantList{0, 0, ""})) << name;
  EXPECT_EQ(Bound(a), 2);
  EXPECT_EQ(Bound(b), 2);
  EXPECT_EQ(Bound(c), 1);

  // A crafted cycle of merges: the reset still ends and frees both.
  Exec("Update SetQDBindListA Set GUIDF = :b, HBHide = 1 Where GUIDC = :a", {{"a", a}, {"b", b}});
  // This closes the loop a -> b -> a, with both items hidden. Following GUIDF without noting the
  // items already visited would never end here.
  Exec("Update SetQDBindListA Set GUIDF = :a, HBHide = 1 Where GUIDC = :b", {{"a", a}, {"b", b}});
  ASSERT_TRUE(stats.ResetItems({a}, "c1U1"));
  EXPECT_EQ(ItemState("挖土方"), (QVariantList{0, 0, ""}));
  EXPECT_EQ(ItemState("回填"), (QVariantList{0, 0, ""}));
}

TEST_F(Statistics, SettingTheTradesAgainDropsTheMerges) {
  stats.InitDefaultSpecialties();
  ASSERT_TRUE(stats.MergeItems({Item("挖土方"), Item("回填")}));
  // The second unit gets a trade of its own; the rebuild knows no merge.
  Insert("SetTJZY", {{"GUIDA", "z2"}, {"GUIDE", "c1"}, {"Name", "装饰"}, {"IsDel", 0}});
  // GUIDC is the unit work and GUIDB its trade. The item and binding tables still show the old
  // grouping until RebuildAll runs.
  Exec("Update SetTJZYList Set GUIDB = 'z2' Where GUIDC = 'c1U2'");
  stats.RebuildAll();
  EXPECT_EQ(stats.AssignedTrades().size(), 2u);
  EXPECT_EQ(Count("Select Count(*) From SetQDBindListA Where HBTag <> 0 Or HBHide <> 0"), 0);
  // The second unit has 挖土方 and 回填 but no wall, hence two items under the new trade.
  EXPECT_EQ(Count("Select Count(*) From SetQDBindListA Where MasterGroupID = 'z2'"), 2);
  // Deleting a trade leaves its unit without one.
  Exec("Update SetTJZY Set IsDel = -1 Where GUIDA = 'z2'");
  Exec("Update SetTJZYList Set GUIDB = '' Where GUIDB = 'z2'");
  stats.RebuildAll();
  EXPECT_EQ(stats.AssignedTrades().size(), 1u);
  // GUIDD of a binding is its unit work; a unit assigned to no trade contributes no bindings at
  // all.
  EXPECT_EQ(Count("Select Count(*) From SetQDBindListB Where GUIDD = 'c1U2'"), 0);
}

// With no rows to group, each call must come back empty rather than fail or invent a trade.
TEST_F(Statistics, AContractWithoutUnitWorksHasNoTrade) {
  TTradeStatistics none("nobody");
  none.InitDefaultSpecialties();
  EXPECT_TRUE(none.AssignedTrades().empty());
  EXPECT_TRUE(TradeItemFigures("nobody", 1).isEmpty());
}

TEST_F(Statistics, TheWorkbookHasASheetPerTradeWithTheBandsMerged) {
  stats.InitDefaultSpecialties();
  // A slash and a colon are not allowed in an Excel sheet name, so the sheet is expected under the
  // name that LegalSheetName makes of it.
  Insert("SetTJZY", {{"GUIDA", "z2"}, {"GUIDE", "c1"}, {"Name", "装饰/安装:一"}, {"IsDel", 0}});
  Exec("Update SetTJZYList Set GUIDB = 'z2' Where GUIDC = 'c1U2'");
  stats.RebuildAll();
  widgets::TreeList tree;
  for (const char* band : {"清单信息", "预算合计", "审定合计", "累计合计", "剩余合计"}) tree.CreateBand(QString::fromUtf8(band));
  // The tick column shares band 0 with the three text columns. If it were exported, every column
  // index below would shift by one and the first band would span four cells.
  tree.CreateColumn("gdTreeListIsSel", "选择", "IsSel", 40, 0);
  const char* columns[][2] = {{"Name", "名称"},     {"Unit", "单位"},   {"HBCount", "合并清单数"}, {"YSGCL", "预算工程量"},
                              {"QBGCL", "清标工程量"}, {"YSMoney", "预算金额"}, {"SDL", "本期审定量"}, {"SDMoney", "本期审定金额"},
                              {"LJL", "累计量"},    {"LJMoney", "累计金额"}, {"SYL", "剩余量"},  {"SYMoney", "剩余金额"}};
  // The band of each column, in the order of the list above, so both lists and the loop's 12 must
  // change together. The first three entries put columns 0 to 2 under 清单信息, and the last two put
  // columns 10 and 11 under 剩余合计.
  const int bands[] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4};
  for (int i = 0; i < 12; ++i)
    tree.CreateColumn(QString("gd") + columns[i][0], QString::fromUtf8(columns[i][1]), columns[i][0], 80, bands[i]);
  QTemporaryDir dir;
  const QString path = dir.filePath("汇总.xls");
  ASSERT_TRUE(ExportSpecialityStatistics(tree, "c1", 1, path));
  // Read back from the disk, so the checks cover what was saved and not a workbook still in
  // memory.
  xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(book.SheetAt(0).Name(), "建筑工程");
  EXPECT_EQ(book.SheetAt(1).Name(), xls::LegalSheetName("装饰/安装:一"));
  const xls::Sheet& sheet = book.SheetAt(0);
  EXPECT_EQ(sheet.Cell(0, 0).text, "清单信息");
  EXPECT_EQ(sheet.Cell(0, 3).text, "预算合计");
  EXPECT_EQ(sheet.Cell(0, 10).text, "剩余合计");
  // A range is first row, first column, last row, last column: row 0, columns 0 to 2. Row 0 holds
  // the bands, row 1 the column captions, and the items start at row 2.
  EXPECT_TRUE(sheet.MergedAreas().contains(xls::CellRange{0, 0, 0, 2}));
  EXPECT_TRUE(sheet.MergedAreas().contains(xls::CellRange{0, 10, 0, 11}));
  EXPECT_EQ(sheet.Cell(1, 0).text, "名称") << "the tick column is left out";
  EXPECT_EQ(sheet.Cell(1, 11).text, "剩余金额");
  // 挖土方 of the first unit only: one bill item, approved 0.5; the contract quantity 100.
  EXPECT_EQ(sheet.Cell(2, 0).text, "挖土方");
  EXPECT_EQ(sheet.Cell(2, 2).number, 1);
  EXPECT_EQ(sheet.Cell(2, 3).number, 100);
  EXPECT_EQ(sheet.Cell(2, 6).number, 0.5);
  EXPECT_NE(sheet.Cell(2, 4).kind, xls::CellKind::Number) << "a cleared quantity of 0 is empty";
}

}  // namespace
}  // namespace progress_test

namespace progress_test {
namespace {

class StatisticsWindow : public Statistics {
 protected:
  // Opening the window is enough to create the default trades; the tests that call this first
  // never call InitDefaultSpecialties themselves.
  std::unique_ptr<TfmQryProgreByZYTJ> Open() {
    auto window = std::make_unique<TfmQryProgreByZYTJ>("c1", 1);
    window->show();
    return window;
  }
  // Ticks by editing and posting each row of the data set. Names that are not found are passed
  // over silently, and the data set is left past its last row, so a test that needs a current row
  // has to locate it again.
  static void Tick(TfmQryProgreByZYTJ& w, const QStringList& names) {
    for (w.Items.First(); !w.Items.Eof(); w.Items.Next())
      if (names.contains(w.Items.FieldByName("Name").AsString())) {
        w.Items.Edit();
        w.Items.FieldByName("IsSel").SetAsInteger(1);
        w.Items.Post();
      }
  }
};

TEST_F(StatisticsWindow, ShowsTheItemsOfTheTradeMergesResetsAndExports) {
  auto w = Open();
  ASSERT_EQ(w->TabCount(), 1);
  EXPECT_EQ(w->Tab(0)->text(), "建筑工程");
  EXPECT_GE(w->Tab(0)->width(), 108);
  EXPECT_TRUE(w->Tab(0)->isChecked());
  EXPECT_FALSE(w->btnTabLeft->isVisible()) << "one tab fits";
  EXPECT_EQ(w->cbPeriodLabel->currentText(), "第1期");
  ASSERT_EQ(w->Items.RecordCount(), 3);
  ASSERT_TRUE(w->Items.Locate("Name", "挖土方"));
  EXPECT_EQ(w->Items.FieldByName("HBCount").AsInteger(), 2);
  // The details follow the item located above, so the Locate has to come first.
  EXPECT_EQ(w->Details.RecordCount(), 2 + 2 + 1) << "the single project, both units, their two bill items";

  Tick(*w, {"挖土方", "回填", "砌墙"});
  w->MergeTicked();
  // Hidden items are not listed, which leaves only the one that the other two were folded into.
  ASSERT_EQ(w->Items.RecordCount(), 1);
  EXPECT_EQ(w->Items.FieldByName("HBTag").AsInteger(), 1);
  EXPECT_EQ(w->Items.FieldByName("HBCount").AsInteger(), 5);
  Tick(*w, {"挖土方"});
  w->ResetTicked();
  EXPECT_EQ(w->Items.RecordCount(), 3);

  // The export asks for the file, then says how it went.
  QTemporaryDir dir;
  {
    widgets::DialogHook dialogs;
    // The answer is queued before the click, since the dialog opens and is answered inside it. The
    // file is given without an extension; the export has to add .xls itself.
    dialogs.Push(widgets::DialogAnswer::Files({dir.filePath("out")}));
    w->btnExport->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].value, "【合同c1第1期】工程量汇总");
  }
  EXPECT_EQ(shown_.value(shown_.size() - 1), "导出成功！");
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("out.xls")));
}

TEST_F(StatisticsWindow, AFailedMergeSaysSoOnceAndKeepsTheWindow) {
  auto w = Open();
  // SQLite now aborts every update that sets HBHide, so the merge fails part way. The trigger is
  // made after Open, when the window has already set up its trades.
  Exec("Create Trigger refuse Before Update Of HBHide On SetQDBindListA Begin Select Raise(Abort, 'refused'); End");
  Tick(*w, {"挖土方", "回填"});
  shown_.clear();
  w->MergeTicked();
  EXPECT_EQ(shown_.size(), 1);
  EXPECT_EQ(w->Items.RecordCount(), 3);
  // The trigger watches HBHide alone, so a tag written by an earlier statement would survive if
  // the merge did not run in a transaction.
  EXPECT_EQ(Count("Select Count(*) From SetQDBindListA Where HBTag <> 0"), 0) << "rolled back";
}

TEST_F(StatisticsWindow, WithoutUnitWorksTheTabsAndItemsStayEmpty) {
  // The unit works are removed before the window opens, because opening is what derives the trades
  // from them.
  Exec("Update CJZTree Set IsDel = 1 Where Leve = 3");
  auto w = Open();
  EXPECT_EQ(w->TabCount(), 0);
  EXPECT_EQ(w->Items.RecordCount(), 0);
}

TEST_F(StatisticsWindow, TheTradeDialogNamesAssignsAndDeletes) {
  stats.InitDefaultSpecialties();
  TfmSetProgreZY dialog("c1");
  EXPECT_EQ(dialog.Trades.RecordCount(), 1);
  dialog.AddTrade();
  dialog.AddTrade();
  ASSERT_EQ(dialog.Trades.RecordCount(), 2) << "one without a name at a time";
  const QString added = dialog.Trades.FieldByName("GUIDA").AsString();
  EXPECT_EQ(dialog.Trades.FieldByName("GroupKey").AsString(), "1,1,0,0,1");
  shown_.clear();
  EXPECT_FALSE(dialog.RenameTrade(added, "建筑工程"));
  EXPECT_EQ(shown_, QStringList{"存在相同的名称！"});
  EXPECT_TRUE(dialog.RenameTrade(added, "装饰"));
  // A node is assigned by the trade's name, while the stored link is the trade's key; the join
  // below checks that Confirm turned one into the other.
  dialog.AssignNode("c1U2", "装饰");
  dialog.AssignNode("c1S", "装饰");  // no unit work: nothing
  ASSERT_TRUE(dialog.Confirm());
  EXPECT_EQ(Scalar("Select z.Name From SetTJZYList l Join SetTJZY z On z.GUIDA = l.GUIDB Where l.GUIDC = 'c1U2'").toString(),
            "装饰");

  TfmSetProgreZY again("c1");
  ASSERT_EQ(again.Trades.RecordCount(), 2);
  // Every unit work gets the trade of c1U2, which is 装饰. That leaves 建筑工程 without units before it
  // is deleted, and is why both links carry the added key below.
  again.AssignAll("c1U2");
  EXPECT_TRUE(again.Trades.Locate("Name", "建筑工程"));
  answer_ = 1;
  again.DeleteTrade();
  ASSERT_TRUE(again.Confirm());
  EXPECT_EQ(Count("Select Count(*) From SetTJZY Where IsDel = 0"), 1);
  EXPECT_EQ(Count("Select Count(*) From SetTJZYList Where GUIDB = :k", {{"k", added}}), 2);
  // The window rebuilds after the dialog: one trade, every merge gone.
  auto w = Open();
  EXPECT_EQ(w->TabCount(), 1);
  EXPECT_EQ(w->Tab(0)->text(), "装饰");
}

// A name typed into the trades' grid, as the user does: its editor, then the grid posts it.
bool TypeTradeName(TfmSetProgreZY& dialog, int row, const QString& name) {
  widgets::GridView& grid = *dialog.gdZY;
  grid.MainView()->edit(grid.CellIndex(row, grid.ColumnByFieldName("Name")));
  auto* editor = qobject_cast<QLineEdit*>(grid.Delegate()->OpenEditor());
  if (!editor) return false;
  editor->setText(name);
  // The result tells whether the grid took the name. The refused cases below ignore it and compare
  // the rows and the messages instead.
  return grid.PostEditor();
}

TEST_F(StatisticsWindow, ATypedTradeNameMustBeNoOtherTradesAndARefusedOneKeepsTheOldName) {
  stats.InitDefaultSpecialties();
  TfmSetProgreZY dialog("c1");
  dialog.show();
  dialog.AddTrade();
  ASSERT_TRUE(TypeTradeName(dialog, 1, "装饰"));
  // The remark is there to show that a refused name leaves the row's other columns alone; it is
  // read again after Confirm.
  dialog.Trades.Edit();
  dialog.Trades.FieldByName("Remark").SetAsString("二次装修");
  dialog.Trades.Post();
  // Reads by row number, so the check does not depend on which row is current after a refusal.
  const auto name = [&](int row) { return dialog.Trades.RowValue(row, dialog.Trades.FieldIndex("Name")).toString(); };
  ASSERT_EQ(name(1), "装饰");
  // The first trade typed with the name of the one after it; the one after it, which has no unit
  // works, with the name of the first.
  const struct {
    int row;
    const char* typed;
    const char* kept;
  } refused[] = {{0, "装饰", "建筑工程"}, {1, "建筑工程", "装饰"}, {1, " 建筑工程 ", "装饰"}};
  for (const auto& r : refused) {
    shown_.clear();
    TypeTradeName(dialog, r.row, QString::fromUtf8(r.typed));
    // Comparing the whole list also catches a message shown twice. The last case shows that blanks
    // around a name do not make it a different one.
    EXPECT_EQ(shown_, QStringList{"存在相同的名称！"}) << r.typed;
    EXPECT_EQ(name(0), "建筑工程") << r.typed;
    EXPECT_EQ(name(1), "装饰") << r.typed;
  }
  EXPECT_EQ(dialog.gdTree->FindNodeByKey("c1U1").Value("ZYName").toString(), "建筑工程") << "the tree keeps it too";
  ASSERT_TRUE(dialog.Confirm());
  EXPECT_EQ(Rows("Select Name, IfNull(Remark, '') From SetTJZY Where IsDel = 0 And GUIDE = 'c1' Order By SID"),
            (std::vector<QVariantList>{{"建筑工程", ""}, {"装饰", "二次装修"}}));
}

}  // namespace
}  // namespace progress_test
