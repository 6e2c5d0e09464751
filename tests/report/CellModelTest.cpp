/*
 * Checks the report model without looking at pixels: setters of a cell and the height they
 * measure, ownership between merged cells, lines built by hand, and the table editing commands of
 * TReportControl. Most of the editing tests lay out a table with NewTable, select cells, run one
 * command and then read FLineList and FCells directly. Commands such as CellEqually, InsertCell
 * and DeleteCell take their target from the selection, so it has to be set before the call. The
 * unit symbol switches and the font measurer are shared by the whole process, and the tests that
 * change them set them back at their end.
 */
#include <gtest/gtest.h>

#include "platform/paint/FontMetrics.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

namespace {

// The margins leave 824 − 107 − 77 = 640 pixels for a table, which then ends at 824 − 77 = 747.
// The hand-built lines of 600 pixels further down fit into that width.
TEST(ReportControl, NewControlAt96Dpi) {
  TReportControl control;
  EXPECT_EQ(control.FPageWidth, 824);
  EXPECT_EQ(control.FPageHeight, 1122);
  EXPECT_EQ(control.FLeftMargin, 107);
  EXPECT_EQ(control.FRightMargin, 77);
  EXPECT_EQ(control.FTopMargin, 77);
  EXPECT_EQ(control.FBottomMargin, 77);
}

// The window is the page at the zoom, halves rounded up.
TEST(ReportControl, TheWindowIsThePageAtTheZoom) {
  struct Case {
    int pageWidth, pageHeight, zoom, width, height;
  };
  // The first case divides evenly. In the others 825 at 50 % is 412.5 and becomes 413, 1123 gives
  // 561.5 and becomes 562, and 825 at 150 % is 1237.5 and becomes 1238.
  const Case cases[] = {{824, 1122, 50, 412, 561}, {825, 1123, 50, 413, 562}, {825, 1122, 150, 1238, 1683}};
  for (const Case& c : cases) {
    TReportControl control;
    control.FPageWidth = c.pageWidth;
    control.FPageHeight = c.pageHeight;
    control.FReportScale = c.zoom;
    // The page size and the zoom are plain fields here, so the window takes them over only with
    // this call.
    control.CalcWndSize();
    EXPECT_EQ(control.size(), QSize(c.width, c.height)) << c.pageWidth << " at " << c.zoom;
  }
}

TEST(ReportCell, PropertySetters) {
  TReportCell cell;
  // Widths below 10 are raised to 10.
  cell.SetCellWidth(5);
  EXPECT_EQ(cell.FCellWidth, 10);
  // The shown text is the part of the value before character 3, put in brackets. Without that
  // character there is no such part, and the brackets stay empty.
  cell.SetCellValue(QStringLiteral("abc"));
  EXPECT_EQ(cell.FCellText, QStringLiteral("[]"));
  cell.SetCellValue(QStringLiteral("名称") + QChar(3) + QStringLiteral("x"));
  EXPECT_EQ(cell.FCellText, QStringLiteral("[名称]"));
  // A value with a page field is shown as it was written, while FCellValue holds the short form,
  // with &[页码] turned into &-. An empty value gives an empty text and no brackets.
  cell.SetCellValue(QStringLiteral("第&[页码]页"));
  EXPECT_EQ(cell.FCellText, QStringLiteral("第&[页码]页"));
  EXPECT_EQ(cell.FCellValue, QStringLiteral("第&-页"));
  cell.SetCellValue(QString());
  EXPECT_EQ(cell.FCellText, QString());
}

TEST(ReportCell, UnitSymbolConversions) {
  struct Case {
    bool m2, m3;
    QString shown;
  };
  const Case cases[] = {{true, false, QStringLiteral("㎡ m3")}, {true, true, QStringLiteral("㎡ ぁ")},
                        {false, false, QStringLiteral("m2 m3")}};
  // The switches are read when the text is set and the converted text is what FCellText stores, so
  // they must be in place before SetCellText.
  for (const Case& c : cases) {
    ConvertM2Enabled = c.m2;
    ConvertM3Enabled = c.m3;
    TReportCell cell;
    cell.SetCellText(QStringLiteral("m2 m3"));
    EXPECT_EQ(cell.FCellText, c.shown) << c.m2 << c.m3;
  }
  // Both switches are global. Left on, they would change the texts of cells in tests that run
  // later in the same process.
  ConvertM2Enabled = ConvertM3Enabled = false;
}

TEST(ReportCell, SameLogFontComparesTheFaceWithCase) {
  const auto a = paint::MakeLogFont(QStringLiteral("Tahoma"), -12);
  auto b = paint::MakeLogFont(QStringLiteral("tahoma"), -12);
  EXPECT_FALSE(report::SameLogFont(a, b));
  b = a;
  EXPECT_TRUE(report::SameLogFont(a, b));
  // One differing field is enough to make two fonts unequal, even with the same face and height.
  b.lfWeight = 700;
  EXPECT_FALSE(report::SameLogFont(a, b));
}

TEST(ReportCell, EmptyTextMeasuresOneCharacter) {
  TReportCell cell;  // lfHeight −16, line gap 1: one row is 16 + 1 + 0 + 1 + 1
  EXPECT_EQ(cell.OneRowHeight(), 19);
  cell.SetCellWidth(100);
  cell.SetCellText(QString());
  EXPECT_EQ(cell.FMinCellHeight, 19);
  // The mark for an empty value is measured like an empty text, so it doesn't make its row any
  // higher.
  cell.SetCellText(QStringLiteral("@/"));
  EXPECT_EQ(cell.FMinCellHeight, 19);
}

// With no room beside the two line gaps a cell keeps one row, whatever its text.
TEST(ReportCell, ACellNoWiderThanTwoLineGapsKeepsOneRow) {
  // A fixed advance makes the wrapping independent of the installed fonts. The measurer serves the
  // whole process, so the one it replaces is kept and put back after the loop.
  const auto previous = paint::InstallFontMeasurer(std::make_shared<paint::FixedAdvanceMeasurer>(8));
  struct Case {
    int width;
    bool oneRow;
  };
  // With gaps of 8 on both sides, a width of 16 leaves 16 − 2 × 8 = 0 pixels for text, and the
  // cell stays at one row. A width of 40 leaves 24, too little for the eight characters side by
  // side, so they wrap.
  for (const Case c : {Case{16, true}, Case{40, false}}) {
    TReportCell cell;
    ASSERT_EQ(cell.FFontExtHeight, 8);
    cell.SetCellWidth(c.width);
    cell.SetCellText(QStringLiteral("钢筋混凝土框架柱"));
    EXPECT_EQ(cell.FMinCellHeight == cell.OneRowHeight(), c.oneRow) << c.width;
  }
  paint::InstallFontMeasurer(previous);
}

TEST(ReportCell, AddOwnedCellTwiceChangesNothingAndTakesOverOwnedCells) {
  TReportLine l1, l2, l3;
  auto* owner = new TReportCell;
  auto* middle = new TReportCell;
  auto* lower = new TReportCell;
  l1.AppendCell(owner);
  l2.AppendCell(middle);
  l3.AppendCell(lower);
  // The lower pair is merged first, so that the owner then takes in a cell that already owns
  // another. Ownership stays one level deep: lower moves to the new owner and middle's own list
  // ends empty.
  middle->AddOwnedCell(lower, nullptr, false);
  owner->AddOwnedCell(middle, nullptr, false);
  EXPECT_EQ(owner->FCellsList, (QList<TReportCell*>{middle, lower}));
  EXPECT_EQ(lower->FOwnerCell, owner);
  EXPECT_TRUE(middle->FCellsList.isEmpty());
  owner->AddOwnedCell(middle, nullptr, false);
  EXPECT_EQ(owner->FCellsList.size(), 2);
}

// Merging in a list of built lines. Lines A and B (page 1) and B's continuation C (page 2) are
// detail lines of three cells; A's first cell owns the first cells of B and C with a text longer
// than the three lines show.
TEST(ReportLine, CombineInListMergesBuiltLinesOrChangesNothing) {
  struct Case {
    const char* name;
    int rowCount;
    bool noSuchRightEdge;
    int result;  // −1, else the page of the last line left
    int linesLeft;
  };
  // C only continues B, so A and B are the only built lines that count and a request for three
  // rows fails. A failed merge returns −1 and leaves all three lines and their owners as they
  // were. The successful one removes C and returns page 1, where B stands.
  const Case cases[] = {
      {"within a line, a right edge that no cell has", 1, true, -1, 3},
      {"three lines asked, two built", 3, false, -1, 3},
      {"across two lines: the continuation goes and its owner is measured again", 2, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReportControl control;
    control.FDesignStatus = false;
    control.FPreviewStatus = true;
    // The lines are held by this list and not by the control's own, so the test has to free them.
    // CombineInList can shorten it, and the clean-up goes by what is left.
    QList<TReportLine*> list;
    for (int i = 0; i < 3; ++i) {
      auto* line = new TReportLine;
      line->FReportControl = &control;
      line->CreateLine(control.FLeftMargin, 3, 600);
      line->FPageIndex = i < 2 ? 1 : 2;
      line->FIndex = i;
      list << line;
    }
    list[2]->FOwnerLine = list[1];
    int top = control.FTopMargin;
    for (TReportLine* line : list) {
      // The height has to be known before the next line can be placed, so each line is measured,
      // set at the running top and then added to it.
      line->CalcLineHeight();
      line->SetLineTop(top);
      top += line->LineHeight();
    }
    TReportCell* owner = list[0]->FCells[0];
    TReportCell* covered = list[1]->FCells[0];
    // Twelve rows are more than the three lines can show at their own height. The continuation
    // takes what is left over, which keeps the covered cell on page 1 at a single row.
    owner->SetCellText(QStringLiteral("长\r\n").repeated(12));
    owner->AddOwnedCell(covered, nullptr, true);
    owner->AddOwnedCell(list[2]->FCells[0], nullptr, true);
    ASSERT_EQ(covered->FMinCellHeight, covered->OneRowHeight()) << "the continuation holds the rest";
    const TReportCell* merged = list[0]->FCells[1];
    const int left = merged->FCellLeft;
    // The cells to merge are found by their left and right edges, so an edge one pixel off matches
    // no cell.
    const int right = c.noSuchRightEdge ? left + merged->FCellWidth + 1 : left + merged->FCellWidth;
    const int result = CombineInList(left, right, c.rowCount, &control, list[1], list, 0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(list.size(), c.linesLeft);
    EXPECT_EQ(merged->FCellsList.size(), c.result == -1 ? 0 : 1);
    if (c.result == -1) {
      EXPECT_EQ(owner->FCellsList.size(), 2) << "nothing changed";
    } else {
      // With C gone its cell must leave the owner's list too. The rest of the text then falls to
      // B's cell, which grows, and the line has to grow with it.
      EXPECT_EQ(owner->FCellsList, QList<TReportCell*>{covered});
      EXPECT_GT(covered->FMinCellHeight, covered->OneRowHeight()) << "the last covered line takes the rest of the text";
      EXPECT_GE(list[1]->LineHeight(), covered->FMinCellHeight);
    }
    // Merged cells sit in different lines, which are freed one after the other. Emptying the lists
    // first keeps a cell from pointing to one that is already gone.
    for (TReportLine* line : list)
      for (TReportCell* cell : line->FCells) cell->FCellsList.clear();
    qDeleteAll(list);
  }
}

TEST(ReportLine, CopyLineStartsAtMinimalHeight20) {
  TReportControl control;
  TReportLine source;
  source.FReportControl = &control;
  source.CreateLine(control.FLeftMargin, 3, 600);
  TReportLine copy;
  copy.CopyLine(&source, false);
  EXPECT_EQ(copy.FMinHeight, 20);
  EXPECT_EQ(copy.FCells.size(), 3);
}

TEST(ReportControl, NewTableStacksTheSectionsInStyleOrder) {
  TReportControl control;
  // The arguments are pairs of rows and columns for page head, column head, detail, foot, subtotal
  // and total. The foot is passed before the two sums but placed after them, and each band has its
  // own number of columns.
  control.NewTable(2, 3, 1, 3, 1, 5, 1, 3, 0, 0, 1, 5);
  QList<TLineStyle> styles;
  for (const TReportLine* line : control.FLineList) styles << line->FLineStyle;
  EXPECT_EQ(styles, (QList<TLineStyle>{lsPageHead, lsPageHead, lsColHead, lsDetail, lsTotal, lsPageFood}));
  for (int i = 1; i < control.FLineList.size(); ++i)
    EXPECT_EQ(control.FLineList[i]->FLineTop, control.FLineList[i - 1]->FLineTop + control.FLineList[i - 1]->LineHeight());
  const TReportLine* detail = control.FLineList[3];
  // The five detail cells share the 640 pixels between the margins and end exactly at the right
  // one, at 747.
  EXPECT_EQ(detail->FCells.last()->FCellRect.Right, control.FPageWidth - control.FRightMargin);

  // The answer is queued before the call that asks, so the message box needs no user. The control
  // already holds a table, so the second NewTable is refused with this message.
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Result(QMessageBox::Ok));
  control.NewTable(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("关闭正在编辑的文件后，才能建立新表格。"));
  // There is no second message although a table is still open, so a request that would make no
  // table is dropped before that check.
  control.NewTable(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(hook.Requests().size(), 1u) << "subtotal and total rows alone make no table";

  TReportControl noColumns;
  noColumns.NewTable(1, 0, 1, -2, 2, 3, 1, 0, 0, 0, 0, 0);
  ASSERT_EQ(noColumns.FLineList.size(), 2) << "bands of no columns get no line";
  for (const TReportLine* line : noColumns.FLineList) {
    EXPECT_EQ(line->FLineStyle, lsDetail);
    EXPECT_EQ(line->FCells.size(), 3);
  }
}

TEST(ReportControl, CellEquallySpreadsTheRemainderLeft) {
  struct Case {
    QList<int> widths, expected;
  };
  // The sum of the widths is kept: 201 / 3 is 67 for each, while 151 / 2 leaves one pixel over,
  // which goes to the first cell.
  const Case cases[] = {{{100, 50, 51}, {67, 67, 67}}, {{100, 51}, {76, 75}}};
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, int(c.widths.size()), 0, 0, 0, 0, 0, 0);
    TReportLine* line = control.FLineList.first();
    for (int i = 0; i < c.widths.size(); ++i) line->FCells[i]->SetCellWidth(c.widths[i]);
    // One selected cell is enough to have its whole line evened out.
    control.AddSelectedCell(line->FCells.first());
    // Cleared right before the call, so the check below tells whether CellEqually itself marks the
    // report as changed. It does not.
    control.FModified = false;
    control.CellEqually();
    QList<int> widths;
    for (const TReportCell* cell : line->FCells) widths << cell->FCellWidth;
    EXPECT_EQ(widths, c.expected);
    EXPECT_FALSE(control.FModified);
  }
}

TEST(ReportControl, AddNewLinePlacesByStyle) {
  struct Case {
    int head, detail, foot, subtotal, total;  // rows of the table
    TLineStyle added;
    int columns;
    QList<TLineStyle> styles;  // afterwards
  };
  // In the first two cases the new line comes right after the detail line: a total before the
  // foot, and a foot before subtotal and total. With no detail line to follow, the last two put it
  // at the end, even behind the foot.
  const Case cases[] = {
      {1, 1, 1, 0, 0, lsTotal, 4, {lsPageHead, lsColHead, lsDetail, lsTotal, lsPageFood}},
      {1, 1, 0, 1, 1, lsPageFood, 3, {lsPageHead, lsColHead, lsDetail, lsPageFood, lsSubtotal, lsTotal}},
      // No line qualifies: at the end.
      {0, 0, 1, 0, 0, lsTotal, 3, {lsPageFood, lsTotal}},
      {0, 0, 1, 0, 1, lsSubtotal, 3, {lsTotal, lsPageFood, lsSubtotal}},
  };
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(c.head, 2, c.head, 2, c.detail, 2, c.foot, 2, c.subtotal, 2, c.total, 2);
    control.AddNewLine(c.added, c.columns);
    QList<TLineStyle> styles;
    for (const TReportLine* line : control.FLineList) styles << line->FLineStyle;
    EXPECT_EQ(styles, c.styles) << int(c.added);
    for (const TReportLine* line : control.FLineList)
      if (line->FLineStyle == c.added && line->FCells.size() != 2) EXPECT_EQ(line->FCells.size(), c.columns);
  }
  TReportControl control;
  control.NewTable(1, 2, 1, 2, 1, 2, 1, 2, 0, 0, 0, 0);
  control.AddNewLine(lsTotal, 4);
  EXPECT_EQ(control.FLineList[3]->FLineStyle, lsTotal);
  EXPECT_EQ(control.FLineList[3]->FCells.size(), 4);
  TReportControl empty;
  // A column count of 0 in an empty report gives a line of four cells.
  empty.AddNewLine(lsDetail, 0);
  ASSERT_EQ(empty.FLineList.size(), 1);
  EXPECT_EQ(empty.FLineList[0]->FCells.size(), 4);
}

TEST(ReportControl, AddLineWantsFewerThanTwoSelectedAndInsertCellShiftsTheLine) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0);
  TReportLine* line = control.FLineList[0];
  control.AddLine();
  ASSERT_EQ(control.FLineList.size(), 2) << "with nothing selected a copy of the last line";
  EXPECT_EQ(control.FLineList[1]->FCells.size(), 3);
  control.AddSelectedCell(line->FCells[0]);
  control.AddSelectedCell(line->FCells[1]);
  control.AddLine();
  EXPECT_EQ(control.FLineList.size(), 2) << "two selected cells add no line";

  control.RemoveAllSelectedCell();
  // The positions and the width are noted before the insertion. The new cell takes the place of
  // the selected one, and the old cells move right by that width.
  QList<int> lefts;
  for (const TReportCell* cell : line->FCells) lefts << cell->FCellLeft;
  const int width = line->FCells[0]->FCellWidth;
  control.AddSelectedCell(line->FCells[0]);
  control.InsertCell();
  ASSERT_EQ(line->FCells.size(), 4);
  EXPECT_EQ(line->FCells[0]->FCellLeft, lefts[0]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(line->FCells[i + 1]->FCellLeft, lefts[i] + width) << i;
}

TEST(ReportControl, DeletingTheOnlyCellRemovesItsLine) {
  TReportControl control;
  // The foot is there so that the result shows one line removed and the other kept. A line that
  // loses its last cell isn't left behind empty.
  control.NewTable(0, 0, 0, 0, 1, 1, 1, 2, 0, 0, 0, 0);
  control.AddSelectedCell(control.FLineList.first()->FCells.first());
  control.DeleteCell();
  ASSERT_EQ(control.FLineList.size(), 1);
  EXPECT_EQ(control.FLineList[0]->FLineStyle, lsPageFood);
}

}  // namespace
