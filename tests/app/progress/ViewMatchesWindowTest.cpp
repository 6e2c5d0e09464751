// The same edit typed into the progress window on one contract and into the data-sheet view on a
// second contract with the same bill and periods gives the same rows in every table that the edit
// reaches: the sheets, the labour adjustment, the resource and fee summaries, the period's fee
// tree and the payment items.
#include "app/calc/uProgreRecalc.h"
#include "app/progress/uProCSXMA.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProQTXM.h"
#include "app/progress/uProgressPayment.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/progress/frames/uFrameCache.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/GridTyping.h"
#include "tests/app/progress/ProgreWindowProject.h"

#include <QToolButton>

namespace progress_test {
namespace {

using namespace progress;

// What an edit may reach, per contract, with the contract's own key letters taken out.
struct TFigures {
  // Keyed by a label for the table; each row is one line of text, so two contracts can be compared
  // without knowing the columns.
  std::map<std::string, std::vector<QString>> tables;
};

// Contract c1 is edited only in the progress window and c2 only in the view. Both are built by the
// same loop, with keys that differ only in the contract's prefix, so any other difference in the
// rows comes from the edits.
class ViewMatchesWindowTest : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    // The view's sheets are frames held in a cache that outlives a window, so those left by an
    // earlier test are dropped before the new project is used.
    ReleaseProjectFrames();
    for (const char* c : {"c1", "c2"}) {
      AddContract(c, c[1] == '1' ? 11 : 12);
      AddBill(c);
      Insert("CJZDWZJCSXM", {{"GUIDA", QString(c) + "U1z2"}, {"GUIDB", QString(c) + "U1zr"}, {"GUIDD", c},
                             {"GUIDE", QString(c) + "U1"}, {"ProID", 1}, {"DataID", "0000000100000002"},
                             {"Parent", "00000001"}, {"Name", "夜间施工"}, {"ZHHJ", 1000},
                             {"QFJSBDS_ZhongWen", "分部分项清单合计"}, {"FL", 10}, {"IsDel", 0}});
      NewPeriod(c, "第1期", "2024-01-01", "2024-01-31");
      // The edits go into this second period, so the cumulative and remaining figures have an
      // earlier period behind them.
      NewPeriod(c, "第2期", "2024-02-01", "2024-02-29");
      // The item's labour adjusted over period 2 itself.
      const QString unit = UnitNode(c, 2, QString(c) + "U1");
      // The labour row of the item in period 2; its DataID is needed because the adjustment below
      // is inserted as its child.
      const QString item = Scalar("Select DataID From ProgreRGFTC Where GUIDC = :i And Period = 2 And IsType = 0",
                                  {{"i", QString(c) + "U1i1"}})
                               .toString();
      // A child's DataID is its parent's followed by eight more digits, here 00000009, and Parent
      // holds the part before them. Both have to agree for the row to hang under the item.
      Insert("ProgreRGFTC", {{"GUIDA", QString(c) + "U1i1R2x"}, {"GUIDB", unit}, {"GUIDC", QString(c) + "U1i1"},
                             {"GUIDE", c}, {"Period", 2}, {"MID", 2}, {"IsType", 1}, {"IsDel", 0}, {"Parent", item},
                             {"DataID", item + "00000009"}, {"HTGCL", 100}, {"DERGFHJ", 500}, {"JQRGFXS", 100},
                             {"TZQRGFXS", 110}, {"Code", "第2期"}});
      // A lump-sum measure priced by its formula on the items' total.
      Exec("Update ProgreHTNCSXM Set SB_JSGSType = '公式计算', SBBLTag = 2, SDBLTag = 2 Where GUIDC = :g And "
           "Period = 2",
           {{"g", QString(c) + "U1z2"}});
      // The formulas form a chain: F1 takes the items' total, F5 is derived from F1, and F9 adds
      // the two, so an edit of one item has to pass through all three. The statements name no
      // contract, and the second pass sets the same values on c1 again.
      for (const char* sql : {"Update ProgreHTNFYHZ Set JSGS = '分部分项清单合计', FL = 100 Where Code = 'F1'",
                              "Update ProgreHTNFYHZ Set JSGS = 'F1+F5', FL = 100 Where Code = 'F9'",
                              "Update ProgreHTNFYHZ Set JSGS = 'F1*费率', FL = 10 Where Code = 'F5'",
                              "Update ProgreHTNFYHZ Set JSGS = '', FL = 0 Where Code = 'F_'"})
        Exec(sql);
    }
  }
  // The windows go first, then the cached frames, and only then the project whose data they show.
  void TearDown() override {
    view.reset();
    ordinary.reset();
    ReleaseProjectFrames();
    ProgreAppProject::TearDown();
  }

  // The rows of the statement for the contract, of the unit work's node when one is given.
  static std::vector<QString> Lines(QString sql, const QString& contract, const QString& node = QString()) {
    // The node filter is put in by replacing this exact text. A statement that spells it
    // differently, say with another period or spacing, would silently return the whole contract.
    sql.replace(" And Period = 2", node.isEmpty() ? QString(" And Period = 2") : QString(" And Period = 2 And GUIDB = :u"));
    std::vector<QString> lines;
    for (const QVariantList& row : Rows(sql, {{"c", contract}, {"u", node}})) {
      QStringList cells;
      // A null counts as 0, so a column that one side leaves empty and the other fills with zero
      // is no difference.
      for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("0") : v.toString());
      // The contract's key is cut down wherever it occurs in the line: c1U1i1 and c2U1i1 both
      // become cU1i1.
      lines.push_back(cells.join(" | ").replace(contract, "c"));
    }
    return lines;
  }
  // With a node, only the sheets of that unit work.
  static TFigures Figures(const QString& c, const QString& node = QString()) {
    TFigures f;
    // Each contract has an item table of its own, so the table name is put into the statement and
    // cannot be bound like the contract.
    f.tables["items"] = Lines(
        QString("Select GUIDC, SBL, SBBL, SBMoney, SDL, SDBL, SDHJ, LJL, LJBL, LJMoney, SYL, SYBL, SYMoney, SHCELC, "
                "SHCEHJC, SB_DERGFMoney, SD_DERGFMoney, LJ_DERGFMoney, SY_DERGFMoney, SBBLTag, SDBLTag From %1 "
                "Where GUIDE = :c And Period = 2 And IsDel = 0 Order By GUIDC")
            .arg(QuotedItemTable(c)),
        c, node);
    f.tables["measures"] = Lines(
        "Select GUIDC, SBL, SBBL, SBMoney, SDL, SDBL, SDHJ, LJL, LJMoney, SYL, SYMoney, SHCELC, SHCEHJC, SBBLTag, "
        "SDBLTag From ProgreHTNCSXM Where GUIDE = :c And Period = 2 And IsDel = 0 Order By IsType, GUIDC",
        c, node);
    f.tables["others"] = Lines(
        // A block's header row has a key of its own making.
        "Select IsType, Name, Case When GUIDC Like '{%' Then '' Else GUIDC End As Row, SBL, SBBL, SBMoney, SDL, SDBL, "
        "SDHJ, LJL, LJMoney, SYL, SYMoney, SHCELC, SHCEHJC From ProgreHTNQTXM Where GUIDE = :c And Period = 2 And "
        "IsDel = 0 Order By IsType, Name, Row",
        c, node);
    f.tables["labour"] = Lines(
        "Select GUIDC, IsType, MID, JSGCL, OriDERGF, JCHJ, LJTCL, LJTCMoney From ProgreRGFTC Where GUIDE = :c And "
        "Period = 2 And IsDel >= 0 Order By GUIDC, IsType",
        c, node);
    f.tables["resources"] = Lines(
        "Select GUIDC, SBL, SDL, SBMoney, SDHJ, SBL_FB, SDL_FB, SBL_CS, SDL_CS, LJL, LJMoney, SYL, SYMoney From "
        "ProgreHTNGLJHZ Where GUIDE = :c And Period = 2 And IsDel = 0 Order By GUIDC",
        c, node);
    f.tables["fees"] = Lines(
        "Select GUIDC, SBMoney, SDMoney, LJMoney, SYMoney From ProgreHTNFYHZ Where GUIDE = :c And Period = 2 And "
        "IsDel = 0 Order By GUIDC",
        c, node);
    // The fee tree and the payment items belong to the whole contract and have no rows of one unit
    // work. Their entries are then missing from the result, so only figures taken with a node may
    // be compared with each other.
    if (!node.isEmpty()) return f;
    f.tables["tree"] = Lines(
        "Select GUIDC, IsType, SBMoney, SDMoney, LJMoney, SYMoney From FYHZ Where GUIDE = :c And Period = 2 Order By "
        "IsType, GUIDC",
        c);
    f.tables["payment"] = Lines(
        "Select Code, IsType, BQCZ, UpLJCZ, LJCZ, Money From ProgreFYHZ Where GUIDE = :c And Period = 2 And IsDel >= 0 "
        "Order By IsType, Code",
        c);
    return f;
  }
  // Walks the tables of the first argument and fetches the same ones from the second, where at()
  // throws if a table is missing.
  static void ExpectSame(const TFigures& window, const TFigures& frames) {
    for (const auto& [table, lines] : window.tables) {
      SCOPED_TRACE(table);
      const std::vector<QString>& other = frames.tables.at(table);
      EXPECT_EQ(lines.size(), other.size());
      // Comparing up to the shorter list, after a check that does not stop, still shows which rows
      // differ when the counts do too.
      for (size_t i = 0; i < std::min(lines.size(), other.size()); ++i)
        EXPECT_EQ(lines[i], other[i]) << "window above, view below";
    }
  }

  // The sheet of unit work 1 of period 2 shown in the progress window, on contract c1.
  widgets::TreeList& WindowSheet(TInContractSheet sheet) {
    // The window is opened and brought to the unit work once, on first use. Later calls only
    // change the page, so it keeps its state from one edit to the next.
    if (!ordinary) {
      ordinary = std::make_unique<TfmProgressPayment>();
      ordinary->resize(1024, 600);
      ordinary->show();
      EXPECT_TRUE(ordinary->Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
      ordinary->OpenNavNode();
      EXPECT_TRUE(ordinary->Sheets().qryChildTreeHTN->Locate("GUIDC", "c1U1"));
      ordinary->ChildTreeViewAClick();
    }
    // The sheet's enum value is used as the page index, so the order of TInContractSheet has to
    // match the order of the pages.
    ordinary->pcHTN->SetActivePageIndex(int(sheet));
    switch (sheet) {
      case TInContractSheet::LumpSum: return *ordinary->gdHTNCSXM;
      case TInContractSheet::UnitPrice: return *ordinary->gdHTNDJCS;
      case TInContractSheet::OtherItems: return *ordinary->gdViewHTNQTXM;
      default: return *ordinary->gdHTNFBFX;
    }
  }
  // The same sheet in the view, on contract c2, and the cell of a row of it.
  QModelIndex ViewCell(int button, const QString& row, const char* field, widgets::TreeList*& grid) {
    // Opened once like the progress window, and moved to the same period page and unit work of c2.
    if (!view) {
      view = std::make_unique<TfmProgressPaymentA>();
      view->resize(1024, 728);
      view->show();
      EXPECT_TRUE(view->qryTreeNavBar->Locate("GUIDA", PageNode("c2", 2, 1)));
      view->NavigateToNavRow();
      EXPECT_TRUE(view->qryChildTreeHTN->Locate("GUIDC", "c2U1"));
      view->ChildTreeViewAClick();
      // The other items are built when their page first shows, as in the progress window.
      view->btnHTNQTXM->click();
    }
    // Button 1 serves both the lump-sum and the unit-price measures, which have separate pages in
    // the progress window; here the row alone tells them apart.
    QToolButton* buttons[] = {view->btnHTNFBFX, view->btnHTNCSXM, view->btnHTNQTXM};
    buttons[button]->click();
    // The item and measure sheets share this frame class and find a row by its GUIDC. The other
    // items are shown by a frame of a different class, where the cast gives null and the code
    // below takes over.
    if (auto* sheet = qobject_cast<TfmProSheetFrame*>(view->ShownFrame())) {
      grid = sheet->SheetGrid();
      const widgets::TreeNode node = sheet->FindNode("GUIDC", row);
      EXPECT_TRUE(node.Valid()) << row.toStdString();
      return node.Index(sheet->SheetGrid()->FieldColumn(field)->Id());
    }
    auto* others = qobject_cast<TfmProQTXM*>(view->ShownFrame());
    EXPECT_NE(others, nullptr);
    grid = others->gdViewHTNQTXM;
    const widgets::TreeNode node = grid->FindNodeByKey(row);
    EXPECT_TRUE(node) << row.toStdString();
    return node.Index(grid->ColumnByFieldName(field)->Id());
  }

  // Both stay null until WindowSheet or ViewCell first needs them.
  std::unique_ptr<TfmProgressPayment> ordinary;
  std::unique_ptr<TfmProgressPaymentA> view;
};

// One edit described for both windows: sheet picks the page of the progress window, button the one
// of the view, and row gets c1 or c2 put in front.
struct TEdit {
  const char* name;
  TInContractSheet sheet;
  int button;       // of the view's strip
  const char* row;  // GUIDC without the contract
  const char* field;
  const char* text;
};

TEST_F(ViewMatchesWindowTest, AnEditGivesTheSameRowsInBothWindows) {
  const TEdit edits[] = {
      {"declared quantity", TInContractSheet::Items, 0, "U1i1", "SBL", "40"},
      {"approved quantity", TInContractSheet::Items, 0, "U1i1", "SDL", "30"},
      {"declared rate", TInContractSheet::Items, 0, "U1i2", "SBBL", "25"},
      {"approved rate", TInContractSheet::Items, 0, "U1i2", "SDBL", "12.5"},
      {"lump-sum declared rate", TInContractSheet::LumpSum, 1, "U1z2", "SBBL", "40"},
      {"lump-sum approved rate", TInContractSheet::LumpSum, 1, "U1z2", "SDBL", "30"},
      {"unit-price declared quantity", TInContractSheet::UnitPrice, 1, "U1j1", "SBL", "4"},
      {"unit-price approved rate", TInContractSheet::UnitPrice, 1, "U1j1", "SDBL", "20"},
      {"day work declared quantity", TInContractSheet::OtherItems, 2, "U1w1", "SBL", "0.5"},
      {"provisional sum declared amount", TInContractSheet::OtherItems, 2, "U1q1", "SBMoney", "120"},
      {"provisional sum approved amount", TInContractSheet::OtherItems, 2, "U1q1", "SDHJ", "100"},
  };
  // The edits are not undone, so each one works on the results of those before it, and their order
  // is part of the test. Both contracts take the same sequence, which keeps them comparable after
  // every step.
  for (const TEdit& e : edits) {
    SCOPED_TRACE(e.name);
    widgets::TreeList& grid = WindowSheet(e.sheet);
    // The item sheet's nodes are keyed by DataID, so the bill item's is looked up first; the nodes
    // of the other sheets are keyed by GUIDC, such as c1U1z2.
    const widgets::TreeNode node = grid.FindNodeByKey(e.sheet == TInContractSheet::Items
                                                          ? Scalar(QString("Select DataID From CJZDWFBFX Where GUIDA = 'c1%1'").arg(e.row)).toString()
                                                          : QString("c1") + e.row);
    ASSERT_TRUE(node) << e.row;
    TypeIntoCell(grid, node.Index(grid.ColumnByFieldName(e.field)->Id()), e.text);
    // Both sides are saved before comparing, because Figures reads the database and would miss an
    // edit still pending in a window.
    ASSERT_TRUE(ordinary->SaveDataLists());

    widgets::TreeList* viewGrid = nullptr;
    const QModelIndex cell = ViewCell(e.button, QString("c2") + e.row, e.field, viewGrid);
    ASSERT_TRUE(cell.isValid());
    TypeIntoCell(*viewGrid, cell, e.text);
    ASSERT_TRUE(SaveActivePanelFrame());
    ExpectSame(Figures("c1"), Figures("c2"));
  }
  // What the view stored of the unit work is what the project recalculation gives.
  const QString unit = UnitNode("c2", 2, "c2U1");
  // Taken before the recalculation, which writes to the same rows.
  const TFigures stored = Figures("c2", unit);
  InProjectTransaction([] {
    TCalcCond cond;
    InitCalcCond(cond, modAll);
    RecalcProgreTree(cond, "c2", 0);
  });
  // Equal figures mean that saving in the view left nothing for a later recalculation to correct.
  // The node limits this to the sheets of the one unit work.
  ExpectSame(stored, Figures("c2", unit));
}

}  // namespace
}  // namespace progress_test
