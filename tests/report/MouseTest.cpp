// The mouse on the report view through Qt's test events: edge zones, the zoom reset, selection
// with and without shift, line and border drags with their limits and refusals, the guide line,
// double-click editing and the right click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QTest>

#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "tests/report/BuiltReport.h"

namespace {

// Sends synthetic Qt mouse events to a shown TReportControl and reads the outcome back from its
// lines, cells, selection and guide line. Most tests start from the fixture's fresh table of three
// lines with three cells each. Press points are computed from the cells' current rectangles, so a
// test that moves a border or resizes a line must read them again or correct for the move. A drag
// is a press, a move and a release, and some tests inspect the guide line between these steps. The
// last test works on built pages instead, where a drag must also reach the template lines.
class Mouse : public ::testing::Test {
 protected:
  TReportControl control;
  void SetUp() override {
    control.NewTable(0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0);
    control.show();
  }
  // Looks the cell up at each call, so after NewTable it gives the new table's cell. Nothing
  // checks the indices: the line and the column must exist.
  TReportCell* Cell(int line, int col) { return control.FLineList[line]->FCells[col]; }
  static QPoint Middle(const TReportCell* cell) {
    const TRect& r = cell->FCellRect;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(&control, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(&control, to);
    QTest::mouseRelease(&control, Qt::LeftButton, modifiers, to);
  }
  // Gives one entry per line, so a single comparison shows both which lines' borders moved and
  // which stayed.
  QList<int> Rights(int col) {
    QList<int> rights;
    for (TReportLine* line : control.FLineList) rights.append(line->FCells[col]->FCellRect.Right);
    return rights;
  }
};

TEST_F(Mouse, AClickWithinThreePixelsOfAnEdgeDragsElseItSelects) {
  struct Case {
    int fromBottom, fromRight;
    bool lineDrag, borderDrag;
  };
  // The first two cases vary the distance from the bottom edge, the last two the distance from the
  // right edge: 3 pixels start a drag, 4 select.
  const Case cases[] = {{3, 30, true, false}, {4, 30, false, false}, {10, 3, false, true}, {10, 4, false, false}};
  for (const Case& c : cases) {
    // Each case gets its own control, because a drag changes the geometry and a click the
    // selection that the next case would start from.
    TReportControl view;
    view.NewTable(0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
    view.show();
    TReportCell* cell = view.FLineList[0]->FCells[0];
    // A copy, not a reference: the drag changes FCellRect, and the comparison after the release
    // needs the old right edge.
    const TRect r = cell->FCellRect;
    const int height = view.FLineList[0]->LineHeight();
    const QPoint press(r.Right - c.fromRight, r.Bottom - c.fromBottom);
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    // Read before any move, so the guide line has to appear with the press itself.
    const bool guide = view.DragGuideLine() != nullptr;
    // Moves by 25 pixels in both directions, so a line drag that also shifted the border, or a
    // border drag that also changed the height, would show up below.
    QTest::mouseMove(&view, press + QPoint(25, 25));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(25, 25));
    EXPECT_EQ(guide, c.lineDrag || c.borderDrag) << c.fromBottom << "," << c.fromRight;
    EXPECT_EQ(view.FLineList[0]->LineHeight() != height, c.lineDrag) << c.fromBottom << "," << c.fromRight;
    EXPECT_EQ(cell->FCellRect.Right != r.Right, c.borderDrag) << c.fromBottom << "," << c.fromRight;
    EXPECT_EQ(!view.FSelectCells.isEmpty(), !c.lineDrag && !c.borderDrag) << c.fromBottom << "," << c.fromRight;
    EXPECT_EQ(view.DragGuideLine(), nullptr) << "the guide line goes with the release";
  }
}

TEST_F(Mouse, AClickAtAnotherZoomOnlyResetsIt) {
  control.SetScale(50);
  // At 50 percent the cell is drawn at half its coordinates, so its middle is halved to hit it.
  // The selection that stays empty then shows that the click was used up by the reset, not that it
  // missed the cell.
  QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(Middle(Cell(0, 0)).x() / 2, Middle(Cell(0, 0)).y() / 2));
  EXPECT_EQ(control.FReportScale, 100);
  EXPECT_EQ(control.width(), control.FPageWidth);
  EXPECT_TRUE(control.FSelectCells.isEmpty());
}

TEST_F(Mouse, ShiftAddsToTheSelectionAndADragSelectsTheCellsItCrosses) {
  QList<QList<TReportCell*>> selectedEvents;
  control.OnCellSelected = [&](TReportControl*, const QList<TReportCell*>& cells) { selectedEvents.append(cells); };
  QTest::mouseClick(&control, Qt::LeftButton, {}, Middle(Cell(0, 0)));
  QTest::mouseClick(&control, Qt::LeftButton, Qt::ShiftModifier, Middle(Cell(2, 2)));
  EXPECT_EQ(control.FSelectCells, (QList<TReportCell*>{Cell(0, 0), Cell(2, 2)}));
  QTest::mouseClick(&control, Qt::LeftButton, {}, Middle(Cell(1, 1)));
  EXPECT_EQ(control.FSelectCells, QList<TReportCell*>{Cell(1, 1)});
  Drag(Middle(Cell(0, 1)), Middle(Cell(1, 2)));
  EXPECT_EQ(control.FSelectCells.size(), 4);
  for (TReportCell* cell : {Cell(0, 1), Cell(0, 2), Cell(1, 1), Cell(1, 2)}) EXPECT_TRUE(control.IsCellSelected(cell));
  // Three clicks and one drag give four events, so the drag reports once with its final cells. The
  // fatal check also keeps last() from running on an empty list.
  ASSERT_EQ(selectedEvents.size(), 4);
  EXPECT_EQ(selectedEvents.last().size(), 4);
}

TEST_F(Mouse, BorderAndLineDragsStopAtTheirLimits) {
  const TRect first = Cell(0, 0)->FCellRect;
  const int secondRight = Cell(0, 1)->FCellRect.Right;
  // Presses one pixel inside the edge, within the drag zone, and aims far past the neighbour so
  // that the limit decides where the border ends.
  Drag(QPoint(first.Right - 1, (first.Top + first.Bottom) / 2), QPoint(2000, 40));
  // The parentheses make a list of three equal values, one per line; braces would make a list of
  // the two numbers.
  EXPECT_EQ(Rights(0), QList<int>(3, secondRight - 10)) << "the neighbour keeps 10 pixels in every line";
  // The border now stands at secondRight - 10, so the press one pixel inside it is at secondRight
  // - 11.
  Drag(QPoint(secondRight - 11, (first.Top + first.Bottom) / 2), QPoint(0, 40));
  EXPECT_EQ(Rights(0), QList<int>(3, first.Left + 10)) << "the cell keeps 10 pixels";

  // The guide line of a line drag stops 5 pixels below the line's top; the line then keeps the
  // height its text needs.
  const TReportLine* line = control.FLineList[1];
  const TRect cell = Cell(1, 0)->FCellRect;
  QTest::mousePress(&control, Qt::LeftButton, {}, QPoint((cell.Left + cell.Right) / 2, cell.Bottom - 1));
  // The target lies above the line's top, which would mean a negative height without the limit.
  QTest::mouseMove(&control, QPoint(300, 0));
  ASSERT_NE(control.DragGuideLine(), nullptr);
  EXPECT_EQ(control.DragGuideLine()->geometry(), QRect(0, line->FLineTop + 5, control.width(), 1));
  QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(300, 0));
  // The dragged height is kept as asked, 5, while the height in effect does not fall below
  // FMinHeight.
  EXPECT_EQ(line->FDragHeight, 5);
  EXPECT_EQ(line->LineHeight(), line->FMinHeight);
  // The bottom is read from the line again, since the copied cell rectangle dates from before the
  // first drag.
  QTest::mousePress(&control, Qt::LeftButton, {}, QPoint((cell.Left + cell.Right) / 2, line->FLineRect.Bottom - 1));
  QTest::mouseMove(&control, QPoint(300, line->FLineTop + 60));
  QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(300, line->FLineTop + 60));
  // The height is the pointer's distance from the line's top. The pixel between the press point
  // and the old edge is not added.
  EXPECT_EQ(line->LineHeight(), 60);
  EXPECT_EQ(control.FLineList[2]->FLineTop, line->FLineTop + 60);
}

TEST_F(Mouse, ASelectedRowRestrictsABorderDragOtherwiseTheWholeColumnMoves) {
  const int right = Cell(0, 0)->FCellRect.Right;
  control.AddSelectedCell(Cell(1, 0));
  const QPoint edge(right - 1, Middle(Cell(1, 0)).y());
  Drag(edge, edge + QPoint(30, 0));
  // The border goes to the pointer: pressed at right - 1 and moved by 30, it ends at right + 29,
  // in the selected cell's line only.
  EXPECT_EQ(Rights(0), (QList<int>{right, right + 29, right}));
  // Without this the selected cell would go on restricting the next drag to its own line.
  control.RemoveAllSelectedCell();
  const int second = Cell(0, 1)->FCellRect.Right;
  const QPoint top(second - 1, Middle(Cell(0, 1)).y());
  Drag(top, top + QPoint(-20, 0));
  // Pressed at second - 1 and moved by -20, the border ends at second - 21 in all three lines.
  EXPECT_EQ(Rights(1), (QList<int>{second - 21, second - 21, second - 21}))
      << "with nothing selected every line's border at that edge moves";
}

TEST_F(Mouse, ABorderDragIntoATallerMergedCellIsRefused) {
  control.AddSelectedCell(Cell(0, 1));
  control.AddSelectedCell(Cell(1, 1));
  control.CombineCell();
  control.RemoveAllSelectedCell();
  ASSERT_EQ(Cell(1, 1)->FOwnerCell, Cell(0, 1));
  const QList<int> before = Rights(0);
  control.AddSelectedCell(Cell(0, 0));
  const QPoint edge(Cell(0, 0)->FCellRect.Right - 1, Middle(Cell(0, 0)).y());
  Drag(edge, edge + QPoint(30, 0));
  EXPECT_EQ(Rights(0), before);
}

TEST_F(Mouse, DoubleClickEditsACellWiderThanTenPixels) {
  TReportCell* cell = Cell(1, 1);
  cell->SetCellText(QStringLiteral("单价"));
  // Selects some other cell first, so that the empty selection below shows the double click
  // clearing it.
  control.AddSelectedCell(Cell(0, 0));
  QTest::mouseDClick(&control, Qt::LeftButton, {}, Middle(cell));
  ASSERT_FALSE(control.FInplaceEdit->isHidden());
  EXPECT_EQ(control.FEditCell, cell);
  EXPECT_EQ(control.FInplaceEdit->CellText(), QStringLiteral("单价"));
  EXPECT_TRUE(control.FSelectCells.isEmpty());
  EXPECT_EQ(control.FInplaceEdit->geometry().left(), cell->FTextRect.Left);
  // Changes the text in the editor only; the cell receives it when the next click closes the
  // editor.
  control.FInplaceEdit->LoadCellText(QStringLiteral("合价"));
  QTest::mouseClick(&control, Qt::LeftButton, {}, Middle(Cell(2, 2)));
  EXPECT_EQ(cell->FCellText, QStringLiteral("合价")) << "the next click writes the text back";
  EXPECT_TRUE(control.FInplaceEdit->isHidden());

  TReportCell* narrow = Cell(2, 0);
  narrow->SetCellWidth(10);
  // Called for its effect on the line, not for its result, before the narrow cell's rectangle is
  // read.
  control.FLineList[2]->LineRect();
  control.AddSelectedCell(Cell(0, 0));
  // The middle of a cell 10 pixels wide is 5 pixels from its right edge, outside the 3 pixel drag
  // zone, so it is the width that keeps the editor closed.
  QTest::mouseDClick(&control, Qt::LeftButton, {}, Middle(narrow));
  EXPECT_TRUE(control.FInplaceEdit->isHidden()) << "10 pixels are too narrow to edit";
  EXPECT_TRUE(control.FSelectCells.isEmpty());
}

TEST_F(Mouse, TheRightClickSelectsTheCellUnlessItIsSelectedAlready) {
  control.AddSelectedCell(Cell(0, 0));
  control.AddSelectedCell(Cell(0, 1));
  // The event is sent straight to the control, so the test does not depend on when a platform
  // turns a right button press into a context menu request.
  QContextMenuEvent onSelected(QContextMenuEvent::Mouse, Middle(Cell(0, 1)));
  QApplication::sendEvent(&control, &onSelected);
  EXPECT_EQ(control.FSelectCells.size(), 2);
  QContextMenuEvent onOther(QContextMenuEvent::Mouse, Middle(Cell(2, 1)));
  QApplication::sendEvent(&control, &onOther);
  EXPECT_EQ(control.FSelectCells, QList<TReportCell*>{Cell(2, 1)});
}

TEST_F(Mouse, TheCursorShowsWhatAPressWouldDo) {
  const TRect r = Cell(1, 1)->FCellRect;
  struct Case {
    QPoint at;
    Qt::CursorShape shape;
  };
  // Two pixels from an edge lies within the drag zone. The point 5,5 lies outside the table, where
  // the arrow stays.
  const Case cases[] = {{{r.Right - 2, (r.Top + r.Bottom) / 2}, Qt::SizeHorCursor},
                        {{(r.Left + r.Right) / 2, r.Bottom - 2}, Qt::SizeVerCursor},
                        {{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, Qt::IBeamCursor},
                        {{5, 5}, Qt::ArrowCursor}};
  for (const Case& c : cases) {
    QTest::mouseMove(&control, c.at);
    EXPECT_EQ(control.cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(Mouse, LinesThatGoEndTheDragAndTheEditOnThem) {
  const QPoint edge(Cell(0, 0)->FCellRect.Right - 1, Middle(Cell(0, 0)).y());
  QTest::mousePress(&control, Qt::LeftButton, {}, edge);
  QTest::mouseMove(&control, edge + QPoint(20, 0));
  ASSERT_NE(control.DragGuideLine(), nullptr);
  // Opened by a direct call while the drag is still going on, so that ClearAllLines meets both
  // states at once. Both refer to lines that are about to go.
  control.OpenInplaceEdit(Cell(2, 2));
  control.ClearAllLines();
  EXPECT_EQ(control.DragGuideLine(), nullptr);
  EXPECT_TRUE(control.FInplaceEdit->isHidden());
  // The release arrives after its drag has been ended and must find nothing left to move.
  QTest::mouseRelease(&control, Qt::LeftButton, {}, edge + QPoint(20, 0));
  EXPECT_TRUE(control.FLineList.isEmpty());

  // The editor serves the next table once per change.
  control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  control.SetIsToExcel(false);
  int changes = 0;
  control.OnReportChange = [&](TReportControl*, bool) { ++changes; };
  control.OpenInplaceEdit(Cell(0, 1));
  // This is the editor's second opening on the same control. A change handler connected anew at
  // each opening would count 2 here.
  QTest::keyClick(control.FInplaceEdit, Qt::Key_A);
  EXPECT_EQ(changes, 1);
  // These flags belong neither to the fixture nor to its control, so their values outlast the
  // test.
  ConvertM2Enabled = ConvertM3Enabled = false;
}

TEST(MouseOnBuiltPages, DetailsAreNotEditedAndAColumnDragMovesTheTemplateToo) {
  QTemporaryDir dir;
  TReportControl control;
  report::test::PrepareBuilt(control);
  control.show();
  const QString path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("m.rpt")));
  // A fatal failure inside a helper returns from the helper only; the macro makes it end this test
  // as well.
  ASSERT_NO_FATAL_FAILURE(report::test::BuildRows(control, path, 3));
  TReportCell* detail = nullptr;
  TReportCell* head = nullptr;
  for (TReportLine* line : control.FLineList) {
    if (!detail && line->FLineStyle == lsDetail) detail = line->FCells[0];
    if (!head && line->FLineStyle == lsColHead) head = line->FCells[0];
  }
  ASSERT_TRUE(detail && head);
  const QPoint inDetail((detail->FCellRect.Left + detail->FCellRect.Right) / 2,
                        (detail->FCellRect.Top + detail->FCellRect.Bottom) / 2);
  QTest::mouseDClick(&control, Qt::LeftButton, {}, inDetail);
  EXPECT_TRUE(control.FInplaceEdit->isHidden());
  EXPECT_EQ(control.FEditCell, nullptr);

  const int right = head->FCellRect.Right;
  const QPoint edge(right - 1, (head->FCellRect.Top + head->FCellRect.Bottom) / 2);
  QTest::mousePress(&control, Qt::LeftButton, {}, edge);
  QTest::mouseMove(&control, edge + QPoint(40, 0));
  QTest::mouseRelease(&control, Qt::LeftButton, {}, edge + QPoint(40, 0));
  // Pressed at right - 1 and moved by 40, the border ends at right + 39. The detail's border stood
  // at the same edge and moves along.
  EXPECT_EQ(head->FCellRect.Right, right + 39);
  EXPECT_EQ(detail->FCellRect.Right, right + 39);
  ASSERT_FALSE(control.FDetailLines.isEmpty());
  // FDetailLines holds the template's own lines, apart from the built ones in FLineList, so the
  // drag has to change both.
  const TReportCell* templateCell = control.FDetailLines.first()->FCells[0];
  EXPECT_EQ(templateCell->FCellLeft + templateCell->FCellWidth, right + 39) << "the template follows";

  // A line made taller on a built page: the pages are laid out again below it.
  TReportLine* line = detail->FOwnerLine;
  const int at = int(control.FLineList.indexOf(line));
  const int top = line->FLineTop;
  const int height = line->LineHeight();
  const QPoint bottom((detail->FCellRect.Left + detail->FCellRect.Right) / 2, detail->FCellRect.Bottom - 1);
  QTest::mousePress(&control, Qt::LeftButton, {}, bottom);
  QTest::mouseMove(&control, bottom + QPoint(0, 30));
  QTest::mouseRelease(&control, Qt::LeftButton, {}, bottom + QPoint(0, 30));
  // The layout pass must keep this line object at its index, as the next check takes the line
  // after it from there.
  ASSERT_EQ(control.FLineList.indexOf(line), at);
  // The press is one pixel above the bottom and the move is 30, so the line grows by 29 and the
  // line below starts 29 pixels lower.
  EXPECT_EQ(line->LineHeight(), height + 29);
  EXPECT_EQ(control.FLineList[at + 1]->FLineTop, top + height + 29);
}

}  // namespace
