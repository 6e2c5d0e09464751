// The report-to-sheet writer against a recorder of the Sheetpress calls, over built lines laid
// out by hand so that every height and merge is known.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/paint/Screen.h"
#include "platform/rtl/Gbk.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/library/SheetCalls.h"
#include "report/library/SheetWriter.h"
#include "tests/support/FakePrinters.h"

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

// Takes the writer's calls in place of the real sheet functions and keeps their arguments, so a
// test can compare rows, cells and merges without making a workbook. The calls succeed unless
// failCellAt picks a cell to fail.
struct Recorder : TSheetCalls {
  struct Cell {
    int col, row;
    QString text;
    int horzAlign;
    unsigned backColor;
  };
  QString sheetName;
  QList<std::pair<int, int>> widths;  // (column, width)
  QList<std::pair<int, int>> heights;  // (row, height) in call order
  QList<std::pair<int, int>> added;
  std::vector<Cell> cells;
  QList<std::array<int, 4>> merges;
  std::optional<sheetpress::XlsPrintOption> option;
  int cleared = 0;
  int failCellAt = -1;  // the SetCell call (from 0) that fails

  // The recorder's own address serves as the sheet handle. It is not null and can be passed
  // around, but there is no XlsSheet behind it, so it must not be read through.
  sheetpress::XlsSheet* Sheet() { return reinterpret_cast<sheetpress::XlsSheet*>(this); }
  sheetpress::XlsSheet* AddXlsSheet(sheetpress::XlsWorkbook*, const char* name) override {
    sheetName = rtl::FromGbk(name);
    return Sheet();
  }
  void SetColumentWidth(sheetpress::XlsWorkbook*, sheetpress::XlsSheet*, int first, int, int width) override {
    // Keeps the first column of the range and drops the last, so a width set over several columns
    // would show up as one entry.
    widths << std::pair{first, width};
  }
  int SetRowHeight(sheetpress::XlsSheet*, int row, int height) override {
    heights << std::pair{row, height};
    return SP_OK;
  }
  int AddRowHeight(sheetpress::XlsSheet*, int row, int height) override {
    added << std::pair{row, height};
    return SP_OK;
  }
  int SetCell(const sheetpress::XlsCell& cell) override {
    // The number of stored cells is the index of the coming call. A failed cell is not stored, so
    // the index stands still and later calls fail as well. The default of -1 never matches.
    if (int(cells.size()) == failCellAt) return SP_OUT_OF_RANGE;
    cells.push_back({cell.Col, cell.Row, rtl::FromGbk(cell.Text), cell.HorzAlign, cell.BackColor});
    return SP_OK;
  }
  int MergedCell(sheetpress::XlsSheet*, int col1, int col2, int row1, int row2) override {
    merges << std::array<int, 4>{col1, col2, row1, row2};
    return SP_OK;
  }
  int SetPrintOption(const sheetpress::XlsPrintOption& value) override {
    option = value;
    return SP_OK;
  }
  // The comma counts the call and then returns SP_OK.
  int ClearSheet(sheetpress::XlsWorkbook*, sheetpress::XlsSheet*) override { return ++cleared, SP_OK; }

  // Cells without text are left out, so a row of empty cells and a row never written both give an
  // empty list.
  QStringList TextsOfRow(int row) const {
    QStringList texts;
    for (const Cell& c : cells)
      if (c.row == row && !c.text.isEmpty()) texts << c.text;
    return texts;
  }
  // Adds one for each match, so 0 means never written, 1 written once and 2 or more written over.
  int CellsAt(int col, int row) const {
    int n = 0;
    for (const Cell& c : cells) n += c.col == col && c.row == row;
    return n;
  }
};

// Built lines laid out by hand on a page of 700 available pixels (96 dpi): three template columns
// of 100 pixels from x = 0.
class Writer : public ::testing::Test {
 protected:
  TReportControl control;
  Recorder recorder;
  TSheetOptions options;
  QStringList names;

  void SetUp() override {
    paint::SetScreenPixelsPerInch(96);
    control.FPaperWidth = 210;
    control.FPaperHeight = 231;
    control.FTopMargin1 = 20;
    control.FBottomMargin = 76;  // 20 mm at the writer's 25 mm to the inch
    control.FLeftMargin1 = 15;
    control.FRightMargin1 = 12;
    // This template line supplies the column edges 0, 100, 200 and 300 even when the built lines
    // of a test are wider or fewer.
    auto* columns = new TReportLine;
    for (int c = 0; c < 3; ++c) columns->AppendCell(MakeCell(c * 100, 100, QString()));
    control.FDetailLines << columns;
  }

  static TReportCell* MakeCell(int left, int width, const QString& text) {
    auto* cell = new TReportCell;
    cell->FCellLeft = left;
    cell->FCellWidth = width;
    cell->FCellText = text;
    cell->FLogFont = paint::MakeLogFont(QStringLiteral("宋体"), -12);
    return cell;
  }
  // A built line of one cell per text over the three columns (an empty text list: one cell
  // over all three).
  TReportLine* Line(TLineStyle style, int page, int height, const QStringList& texts = {}, int rowIndex = 0) {
    auto* line = new TReportLine;
    line->FReportControl = &control;
    line->FLineStyle = style;
    line->FPageIndex = page;
    line->FDragHeight = height;
    line->FRowIndex = rowIndex;
    if (texts.isEmpty())
      line->AppendCell(MakeCell(0, 300, QString()));
    else
      for (int c = 0; c < texts.size(); ++c) line->AppendCell(MakeCell(c * 100, 100, texts[c]));
    // Notes where a page starts: the first line of a new page adds its own coming index in
    // FLineList, so this must run before the line is appended. One entry is added at a time, so
    // tests have to lay out pages in rising order without gaps.
    if (control.FPageIndexList.size() < page) control.FPageIndexList << int(control.FLineList.size());
    control.FLineList << line;
    return line;
  }
  // Makes a new writer each time, while control, options and names carry over between the writes
  // of one test. The workbook is null because the recorder never uses it.
  sheetpress::XlsSheet* Write(const QString& title = QStringLiteral("表")) {
    TSheetWriter writer(control, options, recorder);
    return writer.ExportToExcel(nullptr, title, true, names);
  }
  QList<int> Heights() const {
    QList<int> list;
    for (const auto& [row, height] : recorder.heights) list << height;
    return list;
  }
};

// The cases share one list and depend on their order. "name" meets "Name" regardless of case and
// becomes "name-1". A sheet name holds at most 31 characters: forty is cut to 30 and a "~", while
// the second thirty would need 32 with "-1", so it is cut to 29 and "~1".
TEST(SheetNames, RemovedCharactersLengthAndDuplicatesInOneWorkbook) {
  QStringList used;
  const QString forty = QString(40, QChar(u'工'));
  const QString thirty = QString(30, QChar(u'表'));
  const std::pair<QString, QString> cases[] = {
      {"Name", "Name"},
      {"name", "name-1"},
      {"NAME", "NAME-2"},
      {"进度:款[1]/第?期", "进度款1第期"},
      {forty, forty.left(30) + "~"},
      {thirty, thirty},
      {thirty, thirty.left(29) + "~1"},
      {"：？＊［］＼／", "sheet"},
      {"", "sheet-1"},
      // Characters without a form in the workbook's code page become "?" there: names that
      // differ only in them would fall on one sheet.
      {"体积m²", "体积m²"},
      {"体积m³", "体积m³-1"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(SheetNameOf(title, true, used), name) << title.toStdString();
  // Each of the 11 cases added the name it was given.
  EXPECT_EQ(used.size(), 11);
  // A workbook per template: no numbering.
  QStringList none{"Name"};
  // With numbering off, a name that is already in the list comes back unchanged, and the list does
  // not grow.
  EXPECT_EQ(SheetNameOf(QStringLiteral("Name"), false, none), QStringLiteral("Name"));
  EXPECT_EQ(none.size(), 1);
}

TEST_F(Writer, ColumnsAreTheTemplatesDistinctEdges) {
  // The head adds an edge at 150 to those of the detail template. The distinct edges 0, 100, 150,
  // 200 and 300 give widths of 100, 50, 50 and 100.
  auto* head = new TReportLine;
  head->AppendCell(MakeCell(0, 150, QString()));
  head->AppendCell(MakeCell(150, 150, QString()));
  control.FPageHeadLines << head;
  Line(lsDetail, 1, 20, {"a", "b", "c"});
  Write();
  const QList<std::pair<int, int>> widths{{0, 100}, {1, 50}, {2, 50}, {3, 100}};
  EXPECT_EQ(recorder.widths, widths);
  EXPECT_EQ(recorder.sheetName, QStringLiteral("表"));
}

TEST_F(Writer, FullPagesFillAShortPageAndSqueezeALongOne) {
  options.fullPages = true;
  // Page 1 needs 600 of 700 pixels; page 2, four lines, 710.
  Line(lsPageHead, 1, 100, {"标题"});
  Line(lsDetail, 1, 200, {"a", "1", "x"});
  Line(lsDetail, 1, 200, {"b", "2", "y"});
  Line(lsPageFood, 1, 100, {"页脚"});
  for (int height : {180, 180, 180, 170}) Line(lsDetail, 2, height, {"c", "3", "z"});
  Write();
  // The filler of 100 before the foot, the page's last row one pixel lower; then +2, +2, +2, +1.
  EXPECT_EQ(Heights(), (QList<int>{100, 200, 200, 100, 99, 182, 182, 182, 171}));
  // Row 0 is the head, rows 1 and 2 the details, row 3 the filler and row 4 the foot.
  EXPECT_EQ(recorder.TextsOfRow(3), QStringList()) << "the filler row holds nothing";
  EXPECT_EQ(recorder.TextsOfRow(4), QStringList{"页脚"});
  ASSERT_TRUE(recorder.option);
  // In this mode the heads are written as rows of the page they belong to, so no rows are given to
  // repeat and no footer number is set.
  EXPECT_EQ(recorder.option->PageHeadRows, 0);
  EXPECT_EQ(recorder.option->ColHeadRows, 0);
  EXPECT_EQ(recorder.option->Font.lfHeight, 0);
  EXPECT_EQ(recorder.option->FooterPos, -1);
  EXPECT_FALSE(recorder.option->RepeatPageHead);
  EXPECT_FALSE(recorder.option->RepeatColHead);
}

TEST_F(Writer, FullPagesPutTheFillerAfterAPageWithoutFoot) {
  options.fullPages = true;
  Line(lsDetail, 1, 300, {"a"});
  Line(lsDetail, 1, 300, {"b"});
  Line(lsDetail, 2, 300, {"c"});
  Write();
  // Page 1 uses 600 of 700 pixels and gets a filler of 100 after its rows. Page 2 uses 300 and
  // gets 400. In both, the last real row gives up one pixel, 300 to 299, so each page sums to 699.
  EXPECT_EQ(Heights(), (QList<int>{300, 299, 100, 299, 400}));
}

TEST_F(Writer, BodyDataIsOneTableWithHeadsOnceAndTotalsAtTheEnd) {
  // The cell value carries the page number mark, and that cell is expected blank in the sheet. The
  // second page's head needs no such value because the head is taken once.
  Line(lsPageHead, 1, 30, {"结算表", "第&-页"})->FCells[1]->FCellValue = QStringLiteral("第&-页");
  Line(lsColHead, 1, 20, {"名称", "金额"});
  Line(lsDetail, 1, 20, {"甲", "10"});
  // Kept so that the first detail line of page 2 can name it as its owner, which marks the two as
  // halves of one split row.
  TReportLine* split = Line(lsDetail, 1, 15, {"乙", "20"});
  Line(lsSubtotal, 1, 20, {"小计", "30"});
  Line(lsTotal, 1, 20, {"合计", "30"});
  Line(lsPageFood, 1, 20, {"第1页"});
  Line(lsPageHead, 2, 30, {"结算表", "第&-页"});
  Line(lsColHead, 2, 20, {"名称", "金额"});
  Line(lsDetail, 2, 12, {"", ""})->FOwnerLine = split;
  Line(lsDetail, 2, 20, {"丙", "30"});
  Line(lsDetail, 2, 20, {"", ""})->FIsEmptyLine = true;
  Line(lsPageBreak, 2, 0, {""});
  Line(lsTotal, 2, 20, {"合计", "60"});
  Line(lsPageFood, 2, 20, {"第2页"});
  options.pageNumbers = true;
  options.footerPos = 2;
  options.pageNumberFont = paint::MakeLogFont(QStringLiteral("黑体"), -14);
  options.colHeadsFirstOnly = false;
  Write();
  EXPECT_EQ(recorder.TextsOfRow(0), QStringList{"结算表"}) << "the page number blanked";
  EXPECT_EQ(recorder.TextsOfRow(1), (QStringList{"名称", "金额"}));
  EXPECT_EQ(recorder.TextsOfRow(2), (QStringList{"甲", "10"}));
  EXPECT_EQ(recorder.TextsOfRow(3), (QStringList{"乙", "20"}));
  EXPECT_EQ(recorder.TextsOfRow(4), (QStringList{"丙", "30"}));
  EXPECT_EQ(recorder.TextsOfRow(5), (QStringList{"合计", "60"})) << "totals of the last page only";
  // Six rows come out of 15 built lines. The subtotal, page 1's total, both feet, the repeated
  // heads, the empty line, the page break and the second half of the split line add no row.
  EXPECT_EQ(recorder.heights.size(), 6);
  // Row 3 was given 15 pixels for the first half, and the 12 of the second half are added to it.
  EXPECT_EQ(recorder.added, (QList<std::pair<int, int>>{{3, 12}})) << "the split line is one row";
  ASSERT_TRUE(recorder.option);
  EXPECT_EQ(recorder.option->PageHeadRows, 1);
  EXPECT_EQ(recorder.option->ColHeadRows, 1);
  EXPECT_EQ(recorder.option->FooterPos, 2);
  EXPECT_EQ(paint::FaceName(recorder.option->Font), QStringLiteral("黑体"));
  EXPECT_FALSE(recorder.option->RepeatPageHead);
  // Follows from colHeadsFirstOnly being false: the heads are one row in the sheet and are
  // repeated when it is printed.
  EXPECT_TRUE(recorder.option->RepeatColHead);
  EXPECT_EQ(recorder.option->TopMargin, 20);
  EXPECT_EQ(recorder.option->LeftMargin, 15);
  EXPECT_EQ(recorder.option->RightMargin, 12);

  // Without the heads ticked and without page numbers.
  recorder = Recorder{};
  options.pageHeads = false;
  options.colHeads = false;
  options.pageNumbers = false;
  Write(QStringLiteral("另一表"));
  // With both heads off the data starts at row 0.
  EXPECT_EQ(recorder.TextsOfRow(0), (QStringList{"甲", "10"}));
  EXPECT_EQ(recorder.option->PageHeadRows, 0);
  EXPECT_EQ(recorder.option->Font.lfHeight, 0);
}

TEST_F(Writer, AMergedCellBecomesAMergedAreaWithItsFormatEverywhere) {
  TReportLine* first = Line(lsDetail, 1, 20, {"x", "y", "z"});
  TReportLine* second = Line(lsDetail, 1, 20, {"", "", "w"});
  TReportLine* third = Line(lsDetail, 1, 20, {"", "", "v"});
  // The first two cells of the first line, widened over two columns, own the cells below them.
  TReportCell* owner = first->FCells[0];
  // The widened cell covers columns 0 and 1, so the cell it now overlaps is deleted below. Each
  // line is left with one cell from 0 to 200 and one from 200 to 300.
  owner->FCellWidth = 200;
  owner->FBackGroundColor = 0x00FFFF;
  owner->FHorzAlign = 1;
  first->DeleteCell(first->FCells[1]);
  for (TReportLine* line : {second, third}) {
    line->FCells[0]->FCellWidth = 200;
    line->DeleteCell(line->FCells[1]);
    // The link is set in both directions: the lower cell names its owner, and the owner lists the
    // cells it covers.
    line->FCells[0]->FOwnerCell = owner;
    owner->FCellsList << line->FCells[0];
  }
  Write();
  // The order is first column, last column, first row, last row: columns 0 to 1 over rows 0 to 2.
  EXPECT_EQ(recorder.merges, (QList<std::array<int, 4>>{{0, 1, 0, 2}}));
  int inArea = 0;
  for (const Recorder::Cell& cell : recorder.cells) {
    if (cell.col > 1) continue;
    ++inArea;
    EXPECT_EQ(cell.backColor, 0x00FFFFu);
    EXPECT_EQ(cell.horzAlign, 1);
    EXPECT_EQ(cell.text, cell.col == 0 && cell.row == 0 ? QStringLiteral("x") : QString());
  }
  // Two columns by three rows. The empty cells are written as well, so that colour and alignment
  // reach the whole area.
  EXPECT_EQ(inArea, 6) << "one cell with the text and five empty ones";
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) EXPECT_EQ(recorder.CellsAt(col, row), 1);
}

TEST_F(Writer, MarksBecomeTheirCharacters) {
  Line(lsDetail, 1, 20, {"ぁけ1げこ2ごさ3ざ"});
  Write();
  // ぁ becomes m3, and the pairs けげ, こご and さざ become the three kinds of brackets around 1, 2 and
  // 3.
  EXPECT_EQ(recorder.TextsOfRow(0), QStringList{"m3（1）《2》〈3〉"});
}

TEST_F(Writer, PaperAndBottomMarginOfThePageSetup) {
  auto printer = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope scope(printer);
  struct Case {
    int width, height;
    bool landscape;
    int bottomPixels;
    bool installed;
    int paper, bottomMm;
  };
  // Taken from Qt as the Windows paper numbers, the form in which the print option holds the
  // paper.
  const int a4 = QPageSize(QPageSize::A4).windowsId();
  const int a3 = QPageSize(QPageSize::A3).windowsId();
  const Case cases[] = {
      {210, 297, false, 76, true, a4, 19},  // 20 mm would be 77 pixels: one less
      {297, 210, true, 77, true, a4, 20},
      {297, 420, false, 0, true, a3, 0},
      {200, 300, false, 76, true, 0, 19},   // a paper the printer does not know
      {210, 297, false, 76, false, 0, 19},  // no printer
  };
  Line(lsDetail, 1, 20, {"a"});
  for (const Case& c : cases) {
    control.FPaperWidth = c.width;
    control.FPaperHeight = c.height;
    control.FOrientation = c.landscape;
    control.FBottomMargin = c.bottomPixels;
    printer->installed = c.installed;
    // Cleared so that the check after Write proves that this case set the option and not the one
    // before.
    recorder.option.reset();
    Write();
    ASSERT_TRUE(recorder.option);
    // A4 on its side, 297 by 210, still gives the A4 number, with the turn carried by Landscape. A
    // size without a match and a missing printer both give 0.
    EXPECT_EQ(recorder.option->Paper, c.paper) << c.width << "x" << c.height;
    // Pixels turn into millimetres at 25 to the inch and lose the fraction: 76 * 25 / 96 is 19.8
    // and gives 19, while 77 gives 20.05 and so 20.
    EXPECT_EQ(recorder.option->BottomMargin, c.bottomMm) << c.bottomPixels;
    EXPECT_EQ(bool(recorder.option->Landscape), c.landscape);
  }
}

TEST_F(Writer, AStopEndsTheLinesButNotThePageSetup) {
  for (int i = 0; i < 5; ++i) Line(lsDetail, 1, 20, {QString::number(i)});
  // Built here and not through Write, because the two hooks must be set before the export starts.
  TSheetWriter writer(control, options, recorder);
  int lines = 0;
  writer.LineDone = [&] { ++lines; };
  // Turns true once two lines are done and stays so, as no further line is counted. The third line
  // is then never started.
  writer.Stopped = [&] { return lines == 2; };
  writer.ExportToExcel(nullptr, QStringLiteral("表"), true, names);
  EXPECT_EQ(recorder.heights.size(), 2);
  EXPECT_TRUE(recorder.option);
}

TEST_F(Writer, AFailureIsShownAndTheSheetCleared) {
  Line(lsDetail, 1, 20, {"a"});
  Line(lsDetail, 1, 20, {"b"});
  // The first cell is stored and the second call fails, so the sheet already holds something when
  // the error comes.
  recorder.failCellAt = 1;
  DialogHook hook;
  // The answer is queued before the write, because the failure opens a message box during it.
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  // The sheet is returned even after the failure, so a caller cannot tell from the pointer that
  // the content was cleared.
  EXPECT_NE(Write(QStringLiteral("结算")), nullptr);
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_TRUE(hook.Requests()[0].text.startsWith(QStringLiteral("生成\"结算\"失败"))) << hook.Requests()[0].text.toStdString();
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("错误提示"));
  EXPECT_EQ(recorder.cleared, 1);
  // A failure skips the page setup, while a stop still writes it.
  EXPECT_FALSE(recorder.option) << "nothing more is written";
}

}  // namespace
