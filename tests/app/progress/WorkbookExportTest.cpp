// The period's sheets as workbooks: the sheet writer on a dataset and a tree, and "导出Excel" of the
// window end to end with the folder dialog and the questions answered, read back from the files.
#include "app/import/uProgressWorkbooks.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/tools/uGridExcel.h"
#include "app/tools/uTreeExcel.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace progress_test {
namespace {

using namespace progress;

// Gives a number with up to 15 significant digits, so 0.5 reads as "0.5" without binary residue.
// Any other cell gives its text.
QString CellText(const xls::Sheet& sheet, int row, int column) {
  const xls::CellValue v = sheet.Cell(row, column);
  return v.kind == xls::CellKind::Number ? QString::number(v.number, 'g', 15) : v.text;
}

// Calls the sheet writer without a window, on four rows chosen for the limits of rounding,
// indentation and digits.
TEST(WriteTreeSheet, FirstSheetTakesTheDefaultNumbersRoundToEmptyNamesIndent) {
  db::MemTable rows;
  rows.AddFieldDef("Name", db::FieldType::Text);
  rows.AddFieldDef("Unit", db::FieldType::Text);
  rows.AddFieldDef("SBL", db::FieldType::Float);
  rows.AddFieldDef("Level", db::FieldType::Integer);
  rows.CreateDataSet();
  const auto add = [&rows](const QString& name, double sbl, int level) {
    rows.Append();
    rows.FieldByName("Name").SetAsString(name);
    rows.FieldByName("Unit").SetAsString("m3");
    rows.FieldByName("SBL").SetAsFloat(sbl);
    rows.FieldByName("Level").SetAsInteger(level);
    rows.Post();
  };
  // 0.000000001 rounds to zero at eight decimals and must leave the cell empty; 0.00000001 in the
  // next row is the smallest step that stays a number.
  add("分部", 0.000000001, 1);
  add("清单\n第二行", 0.00000001, 3);
  // As a double the sum is slightly above 0.3; written through 15 digits it comes back as exactly
  // 0.3. The next value has 16 digits and rounds up to 123456789012346.
  add("清单", 0.1 + 0.2, 3);
  add("清单", 123456789012345.6, 3);
  widgets::TreeList tree;
  for (const char* field : {"Name", "Unit", "SBL"}) tree.Columns().CreateColumn(field, QString("列") + field, field, 80);
  tree.Columns().CreateColumn("hidden", "隐藏", "Level", 40)->SetVisible(false);

  QTemporaryDir dir;
  xls::Workbook book(dir.filePath("a.xls"));
  // A new workbook starts with a default sheet, which the first call uses and renames. That is why
  // two calls give two sheets and not three.
  ASSERT_TRUE(WriteTreeSheet(book, rows, tree, true, "分部分项"));
  ASSERT_TRUE(WriteTreeSheet(book, rows, tree, true, "单价措施"));
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(book.SheetAt(0).Name(), QStringLiteral("分部分项"));
  EXPECT_EQ(book.SheetAt(1).Name(), QStringLiteral("单价措施"));
  const xls::Sheet& sheet = book.SheetAt(0);
  EXPECT_EQ(CellText(sheet, 0, 0), QStringLiteral("列Name"));
  EXPECT_EQ(sheet.Cell(0, 3).kind, xls::CellKind::None);  // the hidden column is not written
  EXPECT_EQ(CellText(sheet, 1, 0), QStringLiteral("分部"));
  // Level 1 gets no indent and level 3 four spaces. The line break inside the name is kept.
  EXPECT_EQ(CellText(sheet, 2, 0), QStringLiteral("    清单\n第二行"));
  EXPECT_EQ(CellText(sheet, 1, 2), QString());
  EXPECT_EQ(sheet.Cell(2, 2).kind, xls::CellKind::Number);
  EXPECT_EQ(sheet.Cell(2, 2).number, 0.00000001);
  // The field's text, 15 digits, read back.
  EXPECT_EQ(sheet.Cell(3, 2).number, 0.3);
  EXPECT_EQ(sheet.Cell(4, 2).number, 123456789012346.0);
  // Widths a quarter wider than on the screen; the two-line row higher than the one-line row.
  EXPECT_EQ(sheet.ColumnWidth(0), ExcelColumnWidth(100, ExcelReferenceMetrics().averageCharWidth));
  EXPECT_GT(sheet.RowHeight(2), sheet.RowHeight(1));
  // A sheet name taken already: false, the sheets before stay.
  EXPECT_FALSE(WriteTreeSheet(book, rows, tree, true, "单价措施"));
  EXPECT_EQ(book.SheetCount(), 2);
}

// Fixture for the export: one period, with its in-contract page open on the first unit work. The
// window is already up when a test begins, so a test that changes tree names has to reload the
// queries.
class WorkbookExport : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    AddMonthlyContract(1);
    // Written before the window exists, so the sheet is loaded with the 0.5 already in it.
    Exec(QStringLiteral("Update %1 Set SBL = 0.5 Where GUIDA = 'c1U1i11'").arg(QuotedItemTable("c1")));
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 600);
    window->show();
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 1)));
    window->OpenNavNode();
    ASSERT_TRUE(window->Sheets().qryChildTreeHTN->Locate("GUIDA", UnitNode("c1", 1, "c1U1")));
    window->ChildTreeViewAClick();
    ASSERT_TRUE(out_.isValid());
  }
  void TearDown() override {
    window.reset();
    ProgreAppProject::TearDown();
  }
  // "导出Excel" with the folder given (empty: cancelled).
  void Export(const QString& folder) {
    widgets::DialogHook dialogs;
    dialogs.Push(folder.isEmpty() ? widgets::DialogAnswer::Cancel() : widgets::DialogAnswer::Files({folder}));
    window->barLargeBtnExportXLS->trigger();
  }
  // The export puts its own folder, project name and period name joined by an underscore, inside
  // the one chosen.
  QString Folder() const { return out_.path() + QStringLiteral("/项目_第1期"); }

  std::unique_ptr<TfmProgressPayment> window;
  QTemporaryDir out_;
};

TEST_F(WorkbookExport, OneWorkbookPerUnitWorkWithSixSheetsInTheSingleProjectsFolder) {
  Export(out_.path());
  EXPECT_EQ(shown_, QStringList{"导出成功！"});
  // Only the first unit was opened in the window; the second must get its complete workbook all
  // the same.
  for (const char* unit : {"单位工程1", "单位工程2"}) {
    const QString path = Folder() + QStringLiteral("/单项/") + QString::fromUtf8(unit) + QStringLiteral(".xls");
    ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    xls::Workbook book(path, xls::Workbook::OpenMode::ReadExisting);
    QStringList names;
    for (int i = 0; i < book.SheetCount(); ++i) names << book.SheetAt(i).Name();
    EXPECT_EQ(names, (QStringList{"分部分项", "单价措施", "总价措施", "其他项目", "工料机汇总", "费用汇总"}));
  }
  xls::Workbook book(Folder() + QStringLiteral("/单项/单位工程1.xls"), xls::Workbook::OpenMode::ReadExisting);
  const xls::Sheet& items = book.SheetAt(0);
  // The captions are the grid's shown columns; the item row shows its 0.5 and leaves its zeros empty.
  widgets::TreeList& grid = *window->gdHTNFBFX;
  // Counts shown columns only, since hidden ones take no place in the file. With the second grid
  // column hidden, for example, the third is found in column 1 of the sheet.
  int nameColumn = -1, sbl = -1, sdl = -1, column = 0;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    if (!grid.Columns().Shown(*grid.Column(c))) continue;
    EXPECT_EQ(CellText(items, 0, column), grid.Column(c)->Caption());
    if (grid.Column(c)->FieldName() == "Name") nameColumn = column;
    if (grid.Column(c)->FieldName() == "SBL") sbl = column;
    if (grid.Column(c)->FieldName() == "SDL") sdl = column;
    ++column;
  }
  ASSERT_GE(nameColumn, 0);
  ASSERT_GE(sbl, 0);
  ASSERT_GE(sdl, 0);
  // Row 0 holds the captions. The search stops at 20, so a missing item fails the check below
  // instead of running on.
  int row = 1;
  while (row < 20 && !CellText(items, row, nameColumn).contains(QStringLiteral("挖土方"))) ++row;
  ASSERT_LT(row, 20);
  EXPECT_EQ(CellText(items, row, sbl), QStringLiteral("0.5"));
  EXPECT_EQ(CellText(items, row, sdl), QString());
}

TEST_F(WorkbookExport, DecliningToReplaceTheFolderWritesNothing) {
  QDir().mkpath(Folder());
  // Tells the two outcomes apart: the file survives when the user declines and is gone when the
  // folder is replaced, which also shows that new files are not merged into old contents.
  QFile marker(Folder() + "/keep.txt");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  answer_ = 3;
  Export(out_.path());
  EXPECT_EQ(shown_, QStringList{"当前文件夹已存在，是否覆盖？"});
  EXPECT_TRUE(QFileInfo::exists(marker.fileName()));
  EXPECT_FALSE(QFileInfo::exists(Folder() + "/单项"));
  // Replaced when the user agrees.
  shown_.clear();
  answer_ = 1;
  Export(out_.path());
  EXPECT_EQ(shown_, (QStringList{"当前文件夹已存在，是否覆盖？", "导出成功！"}));
  EXPECT_FALSE(QFileInfo::exists(marker.fileName()));
}

TEST_F(WorkbookExport, CancellingTheFolderStillWritesThePendingRows) {
  // Post leaves the remark in the held rows. Finding it in the table after a cancelled export
  // shows that saving comes before the question for the folder.
  db::Query& items = *window->Sheets().qryHTNFBFX;
  ASSERT_TRUE(items.Locate("GUIDA", "c1U1i21"));
  items.Edit();
  items.FieldByName("Remarks").SetAsString("未保存的备注");
  items.Post();
  Export(QString());
  EXPECT_EQ(Scalar(QStringLiteral("Select Remarks From %1 Where GUIDA = 'c1U1i21'").arg(QuotedItemTable("c1"))).toString(),
            QStringLiteral("未保存的备注"));
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(WorkbookExport, AUnitWhoseSheetsFailIsNamedAndTheExportIsNoSuccess) {
  // Takes away a table the export reads, so the sheets built from it fail in every unit.
  Exec("Alter Table CJZDWGLJHZ Rename To CJZDWGLJHZ_gone");
  Export(out_.path());
  // One message names both units, so the export went on to the second after the first had failed.
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_[0].contains(QStringLiteral("单位工程1")) && shown_[0].contains(QStringLiteral("单位工程2")));
  EXPECT_FALSE(shown_.contains(QStringLiteral("导出成功！")));
  xls::Workbook book(Folder() + QStringLiteral("/单项/单位工程1.xls"), xls::Workbook::OpenMode::ReadExisting);
  // The workbook is kept with four of its six sheets.
  EXPECT_EQ(book.SheetCount(), 4);
}

// Two unit projects of one name in one single project: each keeps its own workbook.
TEST_F(WorkbookExport, UnitsOfOneNameInOneFolderGetAWorkbookEach) {
  Exec("Update ProgreChildTree Set Name = '单位工程1' Where CJZLeve = 3");
  // The window read the tree when it was opened, so the new names have to be fetched before the
  // export.
  window->Sheets().ReloadOpenQueries();
  Export(out_.path());
  EXPECT_EQ(shown_, QStringList{"导出成功！"});
  const QStringList files = QDir(Folder() + QStringLiteral("/单项")).entryList(QDir::Files, QDir::Name);
  // The second unit gets "(2)" ahead of the extension. It sorts first because "(" comes before
  // ".".
  EXPECT_EQ(files, (QStringList{"单位工程1(2).xls", "单位工程1.xls"}));
  for (const QString& file : files) {
    xls::Workbook book(Folder() + QStringLiteral("/单项/") + file, xls::Workbook::OpenMode::ReadExisting);
    EXPECT_EQ(book.SheetCount(), 6) << file.toStdString();
  }
}

TEST_F(WorkbookExport, NamesFromTheProjectStayInsideTheChosenFolder) {
  // Project, single project and unit names all go into the path, so each level gets a name that
  // would climb out of the folder if used unchanged.
  Exec("Update ProgreChildTree Set Name = '../..' Where CJZLeve = 1");
  Exec("Update ProgreChildTree Set Name = '..' Where CJZLeve = 2");
  Exec("Update ProgreChildTree Set Name = 'a/../../b' Where CJZLeve = 3");
  window->Sheets().ReloadOpenQueries();
  // The chosen folder lies one step below the temporary one, so a file written one step too high
  // still lands where the search below looks.
  const QString inside = out_.path() + "/inside";
  QDir().mkpath(inside);
  Export(inside);
  EXPECT_EQ(shown_, QStringList{"导出成功！"});
  QStringList files;
  for (QDirIterator it(out_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  // Without this the loop would also pass if nothing had been written at all.
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) EXPECT_TRUE(file.startsWith(inside + "/")) << file.toStdString();
}

}  // namespace
}  // namespace progress_test
