/*
 * Walks the built lines in order and turns them into PDF pages, opening a new page with its size,
 * frame and outline entry whenever the page index of the lines changes. Each cell is then painted
 * as background, sides, diagonals and text, so that later parts lie over earlier ones. Positions,
 * page indexes and the part of a text that a cell shows are taken from the built lines. Text goes
 * through the one layout object of the control, so cells are drawn one after another.
 */
#include "report/engine/PdfPages.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/Screen.h"
#include "platform/rtl/Gbk.h"
#include "report/engine/CellDrawRules.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "sheetpress/Sheetpress.h"

namespace report {

namespace {

// An empty dash array with phase 0 is an unbroken line in PDF.
constexpr const char* kSolid = "[ ] 0";

// A value other than 0 or 1 falls to the right, or to the bottom in the function below.
TAlignMode HorzAlignMode(int align) { return align == 0 ? amLeft : align == 1 ? amCenter : amRight; }
TAlignMode VertAlignMode(int align) { return align == 0 ? amTop : align == 1 ? amCenter : amBottom; }

void SetPageOf(sheetpress::PdfDocument* doc, const TReportControl& control, int pageIndex, int frameWidth) {
  sheetpress::FrameRect frame{};
  // Page indexes count from 1 and the frame list from 0. A page beyond the list is set up without
  // a frame.
  const bool framed = control.FBesidesLine && pageIndex >= 1 && pageIndex <= control.FBesidesLines.size();
  if (framed) {
    const TRect& r = control.FBesidesLines[pageIndex - 1];
    frame = {r.Left, r.Top, r.Right, r.Bottom};
  }
  PdfSetPage(doc, control.FPageWidth, control.FPageHeight, frameWidth, framed ? &frame : nullptr);
}

void DrawDiagonals(sheetpress::PdfDocument* doc, unsigned bits, double l, double t, double r, double b) {
  struct Diagonal {
    unsigned bit;
    double x1, y1, x2, y2;
  };
  // The low three bits start at the top left corner, the high three at the top right, each pulled
  // in by 1. Bits 0x101 together draw a full cross.
  const Diagonal diagonals[] = {
      {0x001, l + 1, t + 1, r - 1, b - 1},         {0x002, l + 1, t + 1, r - 1, (t + b) / 2},
      {0x004, l + 1, t + 1, (l + r) / 2, b - 1},   {0x100, r - 1, t + 1, l + 1, b - 1},
      {0x200, r - 1, t + 1, l + 1, (t + b) / 2},   {0x400, r - 1, t + 1, (l + r) / 2, b - 1},
  };
  // Leaves before the line style is set, so a cell without diagonals adds nothing to the page.
  if (!(bits & (0x007 | 0x700))) return;
  SetPdfLine(doc, 0, kSolid, 0.5);
  for (const Diagonal& d : diagonals)
    if (bits & d.bit) PdfDrawLine1(doc, d.x1, d.y1, d.x2, d.y2);
  PdfStroke(doc);
}

}  // namespace

void DrawCell(sheetpress::PdfDocument* doc, TReportControl& control, const TReportCell& cell) {
  if (!DrawsOnPage(cell)) return;
  const TReportCell& source = DrawingSource(cell);
  const ForcedBorders forced =
      cell.FOwnerLine ? ForcedDetailBorders(control, *cell.FOwnerLine) : ForcedBorders{};
  const int l = cell.FCellRect.Left, t = cell.FCellRect.Top, r = cell.FCellRect.Right, b = cell.FCellRect.Bottom;

  const unsigned back = cell.FBackGroundColor;
  // Red sits in the lowest byte, so 0x0000FF passes 255/256 for red and 0 for the others. White is
  // left out like the value for no colour.
  if (back != 0xFFFFFF && back != kNoBackColor)
    PdfBg(doc, (back & 0xFF) / 256.0L, ((back >> 8) & 0xFF) / 256.0L, ((back >> 16) & 0xFF) / 256.0L, l, t, r, b, 0);

  // The cell's sides go out as one stroked path: the PDF writer's cost grows with the number of
  // separate strokes on a page, and separate segments of one path draw exactly as separate lines.
  const double width = source.FLeftLineWidth * 0.5;
  bool anySide = false;
  auto side = [&](bool drawn, int x1, int y1, int x2, int y2) {
    if (!drawn) return;
    if (!anySide) SetPdfLine(doc, 0, kSolid, width);
    anySide = true;
    PdfDrawLine1(doc, x1, y1, x2, y2);
  };
  side(source.FLeftLine, l, t, l, b);
  // A forced border is drawn even where the cell has no top line of its own.
  side(source.FTopLine || forced.top, l, t, r, t);
  side(source.FRightLine, r, t, r, b);
  side(source.FBottomLine || forced.bottom, l, b, r, b);
  if (anySide) PdfStroke(doc);

  DrawDiagonals(doc, cell.FDiagonal, l, t, r, b);

  // A merged cell shows text only when it continues one past its first character; otherwise the
  // owner cell draws it.
  if (cell.FOwnerCell && cell.FFirstChar == 0) return;
  // This mark anywhere in the text replaces the whole text by a line from top right to bottom
  // left.
  if (source.FCellText.contains(QStringLiteral("@/"))) {
    SetPdfLine(doc, 0, kSolid, 0.5);
    PdfDrawLine(doc, r, t, l, b);
    return;
  }
  TTextRec& layout = control.FTextRec;
  const TextRecUse use(layout);
  // The source's whole text is laid out at the source's width less both margins; the character
  // bounds passed below then pick the part this cell shows.
  layout.SetTextValue(source.FCellText, source.FCellWidth - 2 * source.FLeftMargin, source.FLogFont);
  layout.SetAlign(HorzAlignMode(source.FHorzAlign), VertAlignMode(source.FVertAlign));
  layout.PdfOutText(doc, cell.FFirstChar, source.FTextColor, cell.FTextRect, cell.FLastChar);
}

void WriteReportPages(sheetpress::PdfDocument* doc, TReportControl& control, int index, int runCount,
                      const std::function<void()>& lineDone, bool docHasPages) {
  if (control.FLineList.isEmpty()) return;
  // At 96 pixels per inch this is 96 * 1.25 / 72 = 1.67, rounded to 2; it is at least 1 when
  // frames are on.
  const int frameWidth =
      control.FBesidesLineWidth == 1 ? std::max(1, Round(paint::ScreenPixelsPerInch() * 1.25 / 72)) : 0;
  if (index > 1 && docHasPages) PdfNewPage(doc);
  int page = control.FUsePageNumParam ? control.FStartPageNum : 1;
  const QByteArray title = rtl::ToGbk(control.FReportTitle);
  sheetpress::PdfOutline* parent = AddOutline(doc, nullptr, runCount, index, title.constData());
  AddOutline(doc, parent, page, index, title.constData());
  int current = control.FLineList.first()->FPageIndex;
  SetPageOf(doc, control, current, frameWidth);
  for (const TReportLine* line : control.FLineList) {
    // Relies on the lines of a page standing together in the list: each change of index opens a
    // page.
    if (line->FPageIndex != current) {
      PdfNewPage(doc);
      current = line->FPageIndex;
      SetPageOf(doc, control, current, frameWidth);
      ++page;
      AddOutline(doc, parent, page, index, title.constData());
    }
    for (const TReportCell* cell : line->FCells) DrawCell(doc, control, *cell);
    if (lineDone) lineDone();
  }
}

}  // namespace report
