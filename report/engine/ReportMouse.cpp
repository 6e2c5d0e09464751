// The mouse on the report view: selecting cells, dragging a line's height or a column border with
// a guide line over the view, double-click editing and the right click.
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"

namespace {

// Reach of a border in pixels on either side, ends included: a border at 100 is caught from 97 to
// 103.
constexpr int kEdgeZone = 3;

// A null cell gives false, so the result of CellFromPoint can be passed in unchecked.
bool OnBottomEdge(const TReportCell* cell, QPoint p) {
  return cell && std::abs(cell->FCellRect.Bottom - p.y()) <= kEdgeZone;
}
bool OnRightEdge(const TReportCell* cell, QPoint p) {
  return cell && std::abs(cell->FCellRect.Right - p.x()) <= kEdgeZone;
}

// The comparisons are strict, so rectangles that merely share an edge do not meet: a cell ending
// at 50 and an area starting at 50 stay apart.
bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Packs the state into bits: 1 for the left button, 4 for Shift, 8 for Ctrl. The selection code
// compares the sum with 5, which is left plus Shift without Ctrl; with Ctrl held too it is 13 and
// does not match. buttons() is read rather than button() because a move event reports no single
// button.
int KeyFlags(const QMouseEvent* event) {
  return ((event->buttons() & Qt::LeftButton) ? 1 : 0) | ((event->modifiers() & Qt::ShiftModifier) ? 4 : 0) |
         ((event->modifiers() & Qt::ControlModifier) ? 8 : 0);
}

// Null when the cell has no line, is not in its line's list or is the last one there. The
// const_cast only satisfies indexOf, which compares pointers.
TReportCell* RightNeighbour(const TReportCell* cell) {
  const TReportLine* line = cell->FOwnerLine;
  if (!line) return nullptr;
  const int at = int(line->FCells.indexOf(const_cast<TReportCell*>(cell)));
  return at >= 0 && at + 1 < line->FCells.size() ? line->FCells[at + 1] : nullptr;
}

// A dotted black line across the view; it stands over the page while a drag lasts, so the page
// underneath is never drawn over.
class GuideLine : public QWidget {
 public:
  explicit GuideLine(QWidget* parent) : QWidget(parent) {
    // The line lies under the pointer during a drag; without this it would receive the moves and
    // the release that the report view needs.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not erase the widget first, so the page shows through the gaps between the dots.
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName(QStringLiteral("guideLine"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The direction comes from the geometry ShowGuideLine sets: one pixel wide means a column
    // border, otherwise a line's bottom.
    if (width() == 1)
      painter.drawLine(0, 0, 0, height());
    else
      painter.drawLine(0, 0, width(), 0);
  }
};

}  // namespace

// The guide widget is kept hidden between drags, so its existence alone does not mean that a drag
// is running.
QWidget* TReportControl::DragGuideLine() const {
  return FGuideLine && !FGuideLine->isHidden() ? FGuideLine : nullptr;
}

void TReportControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const auto lock = LockBuild();
  if (FReportScale != 100) {
    // A click at another zoom only brings the page back to full size.
    SetScale(100);
    return;
  }
  const QPoint point = event->position().toPoint();
  TReportCell* cell = CellFromPoint(point);
  // An open editor is committed and hidden before a drag or selection starts, so its text is in
  // the cell by the time the gesture changes anything.
  CloseInplaceEdit(true);
  if (cell && (OnBottomEdge(cell, point) || OnRightEdge(cell, point)))
    StartMouseDrag(point);
  else
    StartMouseSelect(point, true, KeyFlags(event));
}

// With any flags but 5 the old selection goes first, even when the point hits no cell; a click
// beside the cells thus clears it. FMousePoint becomes the fixed corner of the area that
// MouseMoveHandler stretches.
void TReportControl::StartMouseSelect(QPoint point, bool /*bSelectFlag*/, int shiftDown) {
  if (shiftDown != 5) RemoveAllSelectedCell();
  TReportCell* anchor = CellFromPoint(point);
  if (!anchor) return;
  AddSelectedCell(anchor);
  FMousePoint = point;
  FDrag = MouseDrag{};
  FDrag.mode = MouseMode::Select;
  FDrag.anchor = anchor;
}

// Makes the selection follow the rectangle between the press point and the pointer. Cells that
// left it are dropped unless the flags are 5, then the cells of the page's lines that meet it are
// added.
void TReportControl::MouseMoveHandler(QPoint point, int keyFlags) {
  const int left = std::min(FMousePoint.x(), point.x()), right = std::max(FMousePoint.x(), point.x());
  const int top = std::min(FMousePoint.y(), point.y()), bottom = std::max(FMousePoint.y(), point.y());
  // At least one pixel each way, because Meets is strict: with the pointer still at x 40 the area
  // is 40 to 41 and catches a cell whose left edge is 40, which an empty area would miss.
  const TRect area{left, top, std::max(right, left + 1), std::max(bottom, top + 1)};
  if (keyFlags != 5) {
    // Runs from the end so that a removal does not shift the entries still to be visited.
    for (qsizetype i = FSelectCells.size() - 1; i >= 0; --i)
      if (!Meets(FSelectCells[i]->FCellRect, area)) RemoveSelectedCell(FSelectCells[i]);
  }
  for (TReportLine* line : PageLines()) {
    if (!Meets(line->LineRect(), area)) continue;
    for (TReportCell* cell : line->FCells) {
      if (!Meets(cell->FCellRect, area) || IsCellSelected(cell)) continue;
      // A cell covered by a merged one is not selected itself; its owner stands in for it, and is
      // added once however many of its covered cells meet the area.
      if (!cell->FOwnerCell)
        AddSelectedCell(cell);
      else if (!IsCellSelected(cell->FOwnerCell))
        AddSelectedCell(cell->FOwnerCell);
    }
  }
}

// Fixes everything the drag needs at the press: the mode, the cells to move and the range low to
// high. Moves then change only FDrag.position, and the lines stay as they are until the release.
void TReportControl::StartMouseDrag(QPoint point) {
  TReportCell* under = CellFromPoint(point);
  if (!under) return;
  TReportCell* c = under->FOwnerCell ? under->FOwnerCell : under;
  FMousePoint = point;
  QList<TReportCell*> targets;
  // Selected cells are mapped to their owners so that they compare with c, which was mapped the
  // same way.
  for (TReportCell* cell : FSelectCells) targets.append(cell->FOwnerCell ? cell->FOwnerCell : cell);
  FDrag = MouseDrag{};
  // The bottom edge is tested first, so a press in a corner that lies in both zones drags the
  // line's height.
  if (OnBottomEdge(under, point)) {
    // Back to the cell actually hit: FinishLineDrag decides from it which line of a merged cell is
    // resized.
    c = under;
    FDrag.mode = MouseMode::LineDrag;
    FDrag.anchor = c;
    FDrag.low = c->FOwnerLine->FLineTop + 5;
    if (FDesignStatus)
      FDrag.high = height() - 10;
    else if (FLastPageFooter)
      FDrag.high = FCurPageNum == GetPageCount() - 1 ? PageFootTop() : height() - FBottomMargin;
    else
      FDrag.high = PageFootTop();
    // std::clamp requires low not to exceed high. On a cramped page with low 120 and high 90 the
    // upper bound becomes 120, and the guide stays at 120.
    FDrag.position = std::clamp(point.y(), FDrag.low, std::max(FDrag.low, FDrag.high));
    setCursor(Qt::SizeVerCursor);
  } else {
    FDrag.mode = MouseMode::BorderDrag;
    FDrag.anchor = c;
    // Narrows the range until the cell and its right neighbour both keep at least 10 pixels: a
    // cell from 100 to 200 with a neighbour ending at 300 allows 110 to 290. A last cell stops 10
    // pixels short of the view's right side.
    const auto limitsOf = [this](const TReportCell* cell, int& low, int& high) {
      low = std::max(low, cell->FCellRect.Left + 10);
      const TReportCell* next = RightNeighbour(cell);
      high = std::min(high, next ? next->FCellRect.Right - 10 : width() - 10);
    };
    FDrag.low = c->FCellRect.Left + 10;
    const TReportCell* next = RightNeighbour(c);
    FDrag.high = next ? next->FCellRect.Right - 10 : width() - 10;
    const int edge = c->FCellRect.Right;
    // When the selection touches the dragged border from either side, the border moves just in
    // lines where a selected cell touches it; otherwise it moves in every line that has a cell
    // ending at the same x.
    const bool restricted = !FSelectCells.isEmpty() &&
                            (targets.contains(c) || (next && (targets.contains(const_cast<TReportCell*>(next)) ||
                                                              (next->FOwnerCell && targets.contains(next->FOwnerCell)))));
    // FLineList covers the built pages together, so an unrestricted drag moves the column on the
    // other pages too. At most one cell per line is taken, and each one taken tightens the range.
    for (TReportLine* line : FLineList) {
      for (TReportCell* cell : line->FCells) {
        if (cell->FCellRect.Right != edge) continue;
        if (restricted) {
          TReportCell* right = RightNeighbour(cell);
          if (!targets.contains(cell) && !(right && targets.contains(right))) break;
        }
        FDrag.moving.append(cell);
        limitsOf(cell, FDrag.low, FDrag.high);
        break;
      }
    }
    if (!restricted && !FDesignStatus) {
      // The template follows a column border moved on built pages.
      for (QList<TReportLine*>* list :
           {&FPageHeadLines, &FColHeadLines, &FDetailLines, &FSubtotalLines, &FTotalLines, &FPageFoodLines})
        for (TReportLine* line : *list)
          for (TReportCell* cell : line->FCells)
            if (cell->FCellLeft + cell->FCellWidth == edge) FDrag.templateCells.append(cell);
    }
    FDrag.position = std::clamp(point.x(), FDrag.low, std::max(FDrag.low, FDrag.high));
    setCursor(Qt::SizeHorCursor);
  }
  ShowGuideLine(FDrag.position);
}

// The guide is created at the first drag as a child of the control, which owns it, and is reused
// afterwards.
void TReportControl::ShowGuideLine(int position) {
  if (!FGuideLine) FGuideLine = new GuideLine(this);
  if (FDrag.mode == MouseMode::LineDrag)
    FGuideLine->setGeometry(0, position, width(), 1);
  else
    FGuideLine->setGeometry(position, 0, 1, height());
  FGuideLine->show();
  FGuideLine->raise();
}

// Resetting FDrag also drops its cell pointers, so none outlives the drag.
void TReportControl::EndMouseDrag() {
  FDrag = MouseDrag{};
  if (FGuideLine) FGuideLine->hide();
}

void TReportControl::mouseMoveEvent(QMouseEvent* event) {
  const auto lock = LockBuild();
  const QPoint point = event->position().toPoint();
  switch (FDrag.mode) {
    case MouseMode::Select:
      // The cell where the selection began is put back whenever it has dropped out.
      if (FDrag.anchor && !IsCellSelected(FDrag.anchor)) AddSelectedCell(FDrag.anchor);
      MouseMoveHandler(point, KeyFlags(event));
      break;
    case MouseMode::LineDrag:
    case MouseMode::BorderDrag: {
      const int wanted = FDrag.mode == MouseMode::LineDrag ? point.y() : point.x();
      // The guide stops at the limits while the pointer may go on, so the position read at the
      // release is already in range.
      FDrag.position = std::clamp(wanted, FDrag.low, std::max(FDrag.low, FDrag.high));
      ShowGuideLine(FDrag.position);
      break;
    }
    case MouseMode::None: {
      TReportCell* cell = CellFromPoint(point);
      if (!cell)
        setCursor(Qt::ArrowCursor);
      else {
        // While no button gesture is running, FcellFont follows the font of the cell under the
        // pointer.
        FcellFont = cell->FLogFont;
        setCursor(OnRightEdge(cell, point)    ? Qt::SizeHorCursor
                  : OnBottomEdge(cell, point) ? Qt::SizeVerCursor
                                              : Qt::IBeamCursor);
      }
      break;
    }
  }
  QWidget::mouseMoveEvent(event);
}

void TReportControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const auto lock = LockBuild();
  // The mode is kept because EndMouseDrag clears FDrag. The finish methods read FDrag and must run
  // before it; the host hears of the selection last, when the drag state is already reset.
  const MouseMode mode = FDrag.mode;
  if (FGuideLine) FGuideLine->hide();
  if (mode == MouseMode::LineDrag) FinishLineDrag();
  if (mode == MouseMode::BorderDrag) FinishBorderDrag();
  EndMouseDrag();
  if (mode == MouseMode::Select) DoCellSelected();
}

void TReportControl::FinishLineDrag() {
  TReportCell* c = FDrag.anchor;
  const int page = c->FOwnerLine->FPageIndex;
  // A merged cell can cover lines on several pages; this picks the last of the given cells whose
  // line is on the dragged page, or the fallback when none is.
  const auto lastOnPage = [page](const QList<TReportCell*>& cells, TReportCell* fallback) {
    TReportCell* found = fallback;
    for (TReportCell* cell : cells)
      if (cell->FOwnerLine && cell->FOwnerLine->FPageIndex == page) found = cell;
    return found;
  };
  TReportCell* sized = c;
  // The bottom of a merged cell belongs to the last line it covers, so that line is resized,
  // whether the press hit the owner or a covered cell.
  if (c->FOwnerCell)
    sized = lastOnPage(c->FOwnerCell->FCellsList, c);
  else if (!c->FCellsList.isEmpty())
    sized = lastOnPage(c->FCellsList, c);
  if (sized->HoldsPageNumber())
    sized->SetCellText(QString());
  else
    sized->CalcMinCellHeight();
  TReportLine* line = sized->FOwnerLine;
  line->FOldDragHeight = 0;
  // The height is the distance from the line's top to the guide: a top of 200 and a guide at 235
  // ask for 35.
  line->SetLineHeight(FDrag.position - line->FLineTop);
  UpdateLines();
}

// Checks the whole set of cells first and changes widths only afterwards, so a drag given up by
// one of the early returns leaves the table as it was.
void TReportControl::FinishBorderDrag() {
  QList<TReportCell*> moving = FDrag.moving;
  if (moving.isEmpty()) return;
  // Covered cells must move with their owner. The loop runs over FDrag.moving and appends to the
  // copy, so the list being walked does not change.
  for (TReportCell* cell : FDrag.moving)
    for (TReportCell* owned : cell->FCellsList)
      if (!moving.contains(owned)) moving.append(owned);
  int lowest = 0;
  for (const TReportCell* cell : moving) lowest = std::max(lowest, cell->FCellRect.Bottom);
  const TReportCell* firstNext = RightNeighbour(moving.first());
  if (firstNext && firstNext->FOwnerCell) return;
  for (const TReportCell* cell : moving) {
    // A merged cell on the right that reaches further down would be torn apart.
    const TReportCell* next = RightNeighbour(cell);
    if (next && next->FCellRect.Bottom > lowest) return;
  }
  const int x = FDrag.position;
  QList<TReportLine*> lines;
  // Sets one cell's right edge and lets its neighbour absorb the difference, so the neighbour's
  // own right edge stays. With cells 100 to 200 and 200 to 300, a new edge of 230 gives d = 30,
  // and the neighbour starts at 230 with width 70.
  const auto move = [&](TReportCell* m, int newRight) {
    TReportCell* n = RightNeighbour(m);
    // Taken before SetCellWidth, since it needs the old width.
    const int d = newRight - (m->FCellLeft + m->FCellWidth);
    const TRect before = m->FCellRect;
    m->SetCellWidth(newRight - m->FCellLeft);
    if (m->HoldsPageNumber())
      m->SetCellText(QString());
    else
      m->CalcMinCellHeight();
    InvalidateRect({before.Left, before.Top, before.Right + 1, before.Bottom + 1}, false);
    if (n) {
      const TRect nextBefore = n->FCellRect;
      n->SetCellLeft(n->FCellLeft + d);
      n->SetCellWidth(n->FCellWidth - d);
      if (n->HoldsPageNumber())
        n->SetCellText(QString());
      else
        n->CalcMinCellHeight();
      InvalidateRect({nextBefore.Left, nextBefore.Top, nextBefore.Right + 1, nextBefore.Bottom + 1}, false);
    }
    if (m->FOwnerLine && !lines.contains(m->FOwnerLine)) lines.append(m->FOwnerLine);
  };
  for (TReportCell* m : moving) move(m, x);
  for (TReportCell* t : FDrag.templateCells) move(t, x);
  // Heights follow once all widths are set, because text wraps differently in a changed cell. The
  // list holds template lines as well when templateCells were moved.
  for (TReportLine* line : lines) {
    line->CalcLineHeight();
    line->LineRect();
  }
  FUpdateAll = true;
  UpdateLines();
  FUpdateAll = false;
}

void TReportControl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const auto lock = LockBuild();
  TReportCell* cell = CellFromPoint(event->position().toPoint());
  // Detail cells of built pages hold the caller's values.
  if (cell && !FDesignStatus && cell->FOwnerLine && cell->FOwnerLine->FLineStyle == lsDetail) return;
  RemoveAllSelectedCell();
  // Cells of 10 pixels or less get no editor, yet the host is still told about the selection.
  if (cell && cell->FCellRect.Width() > 10) OpenInplaceEdit(cell);
  DoCellSelected();
}

void TReportControl::contextMenuEvent(QContextMenuEvent* event) {
  {
    const auto lock = LockBuild();
    TReportCell* cell = CellFromPoint(event->pos());
    // A right click inside the selection keeps it, so a menu can act on several cells; elsewhere
    // the cell under the pointer becomes the selection.
    if (!cell || !IsCellSelected(cell)) {
      RemoveAllSelectedCell();
      if (cell) AddSelectedCell(cell);
    }
  }
  // A menu asked for by keyboard adjusts the selection but does not call the host.
  if (event->reason() == QContextMenuEvent::Mouse && OnMouseDown) OnMouseDown(this, Qt::RightButton, event->globalPos());
}
