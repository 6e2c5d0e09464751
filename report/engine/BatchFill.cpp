// Filling one batch of cloned lines with the caller's values, merges and formats.
#include "platform/paint/Screen.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace report {

// The buffer must hold kValueBufferUnits units. A longer value is cut to leave room for the
// terminator, which is written in every case, even for an empty value.
void WriteExpressValue(char16_t* buffer, const QString& value) {
  const qsizetype n = std::min<qsizetype>(value.size(), kValueBufferUnits - 1);
  std::memcpy(buffer, value.utf16(), size_t(n) * 2);
  buffer[n] = 0;
}

// Splits a reply into a finish flag, a row, a value and a figure flag. "112", QChar(1), "abc"
// gives finish from the leading 1, row 12 and value "abc"; without the mark the whole text is the
// value and there is no row.
ValueResult ReadValueResult(const QString& text) {
  ValueResult result;
  if (text.isEmpty()) return result;
  result.finish = text.at(0) == QLatin1Char('1');
  const qsizetype mark = text.indexOf(QChar(1));
  if (mark < 0) {
    result.value = text;
  } else {
    bool ok = false;
    const int row = text.mid(1, mark - 1).toInt(&ok, 10);
    result.hasRow = ok;
    result.row = ok ? row : 0;
    result.value = text.mid(mark + 1);
  }
  if (result.value.endsWith(QChar(1))) {
    result.value.chop(1);
    result.figure = true;
  }
  return result;
}

}  // namespace report

namespace {

// Finds a cell by its exact left edge, or gives -1. Edges serve as keys here because a merge can
// change the indexes of the cells in a line.
int CellAtLeft(const TReportLine* line, int x) {
  for (int i = 0; i < line->FCells.size(); ++i)
    if (line->FCells[i]->FCellLeft == x) return i;
  return -1;
}

int CellAtRight(const TReportLine* line, int x) {
  for (int i = 0; i < line->FCells.size(); ++i)
    if (line->FCells[i]->FCellLeft + line->FCells[i]->FCellWidth == x) return i;
  return -1;
}

const QString kGone = QStringLiteral("!@#$");

}  // namespace

// Asks the callbacks for values, merges and formats, then applies them in a fixed order. Cell
// indexes are first turned into edges, then merges run and fold their values together, then the
// cells are filled, and formats come last because they look at the text a cell ended up with.
void TReportControl::FillLineValues(QList<TReportLine*>& lines, TPrintParameters& parameter,
                                    QList<TCombineRequest>& combines) {
  QStringList values;
  QList<TCellFormat> formats;
  const TLineStyle style = lines.isEmpty() ? lsDetail : lines.first()->FLineStyle;
  if (OnBeforePrint) OnBeforePrint(this, style, values, parameter, lines, combines);
  if (FBeforePrint) FBeforePrint(style, values, parameter, lines, combines, formats);
  if ((parameter & ppTotal) && !FTotalLines.isEmpty()) combines.clear();
  // The batch is deleted here and the list emptied, so the caller must not keep pointers to these
  // lines. FCurrentRow stays as it was.
  if (parameter & ppNotPrint) {
    qDeleteAll(lines);
    lines.clear();
    return;
  }
  auto lineOk = [&](int index) { return index >= 0 && index < lines.size(); };
  // Walks backwards so that removeAt does not shift entries still to be visited. From here on
  // f.Cell holds a left edge instead of an index.
  for (qsizetype i = formats.size() - 1; i >= 0; --i) {
    TCellFormat& f = formats[i];
    if (!lineOk(f.Line) || f.Cell < 0 || f.Cell >= lines[f.Line]->FCells.size()) {
      formats.removeAt(i);
      continue;
    }
    f.Cell = lines[f.Line]->FCells[f.Cell]->FCellLeft;
  }
  for (qsizetype i = combines.size() - 1; i >= 0; --i) {
    TCombineRequest& r = combines[i];
    if (!lineOk(r.Line) || lines[r.Line]->FCells.isEmpty()) {
      combines.removeAt(i);
      continue;
    }
    const QList<TReportCell*>& cells = lines[r.Line]->FCells;
    // An end past the line is pulled back: cells 2 to 9 of a five-cell line become 2 to 4.
    r.LastCell = std::min<int32_t>(r.LastCell, int32_t(cells.size() - 1));
    if (r.FirstCell < 0 || r.FirstCell >= cells.size() || r.LastCell < 0) {
      combines.removeAt(i);
      continue;
    }
    // The request now holds the outer edges of its span. With cells at 0, 50 and 80 that are 50,
    // 30 and 40 wide, merging 1 to 2 gives 50 and 120.
    r.FirstCell = cells[r.FirstCell]->FCellLeft;
    r.LastCell = cells[r.LastCell]->FCellLeft + cells[r.LastCell]->FCellWidth;
  }

  // Merges within a line; the caller's values follow the cells they belong to.
  struct Positions {
    int first = -1, last = -1;
  };
  // The values run on across all lines, one per cell before merging, so their places must be
  // worked out before the first merge changes the cell counts. After a first line of four cells,
  // cell 2 of the second line is value 6.
  QList<Positions> positions(combines.size());
  for (int i = 0; i < combines.size(); ++i) {
    const TCombineRequest& r = combines[i];
    if (r.RowCount != 1) continue;
    int before = 0;
    for (int l = 0; l < r.Line; ++l) before += int(lines[l]->FCells.size());
    const int first = CellAtLeft(lines[r.Line], r.FirstCell);
    const int last = CellAtRight(lines[r.Line], r.LastCell);
    positions[i] = {first < 0 ? -1 : before + first, last < 0 ? -1 : before + last};
  }
  // Requests spanning several rows, and those for which CombineInList returns -1, stay in the list
  // for the caller; the others are removed once done.
  for (qsizetype i = combines.size() - 1; i >= 0; --i) {
    const TCombineRequest r = combines[i];
    if (r.RowCount != 1) continue;
    if (CombineInList(r.FirstCell, r.LastCell, 1, this, lines[r.Line], FLineList, r.ValueMode) == -1) continue;
    const auto [first, last] = positions[i];
    if (first >= 0 && first < last && first < values.size()) {
      QString merged;
      // For cells holding "a", "b" and "c", mode 0 keeps "c", mode 1 leaves the text empty, and
      // the remaining modes join them to "abc". Mode 0 falls back to the first value when the list
      // ends before the last cell.
      if (r.ValueMode == 0) {
        merged = last < values.size() ? values[last] : values[first];
      } else if (r.ValueMode >= 2 || r.ValueMode < 0) {
        // No mode given (-1): the span shows whatever its cells hold, wherever the text stands.
        merged = values[first];
        for (int k = first + 1; k <= last && k < values.size(); ++k) merged += values[k];
      }
      values[first] = merged;
      // Marked instead of removed, because the places computed for the other merges still count
      // these entries. They are all dropped together after the loop.
      for (int k = first + 1; k <= last && k < values.size(); ++k) values[k] = kGone;
    }
    combines.removeAt(i);
  }
  values.removeAll(kGone);

  bool rowSeen = false;
  int firstRow = 0;
  int counter = 0;
  // A trailing QChar(1) marks a subtotal and is cut off before the text is stored. Text containing
  // "@/" is replaced by FEmptyViewValue with both alignments set to 1.
  auto setValue = [this](TReportCell* cell, QString value) {
    cell->FIsSubtotal = false;
    if (value.endsWith(QChar(1))) {
      value.chop(1);
      cell->FIsSubtotal = true;
    }
    cell->SetCellText(value);
    if (cell->FCellText.contains(QStringLiteral("@/"))) {
      cell->SetCellText(FEmptyViewValue);
      cell->FHorzAlign = 1;
      cell->FVertAlign = 1;
    }
  };
  // Taken once a cell asks the caller and left unfilled: the caller ends its text, and both ends
  // are set before each call. Many lines are filled one by one, so no page pays for a cleared buffer.
  std::unique_ptr<char16_t[]> buffer;
  for (TReportLine* line : lines) {
    for (TReportCell* cell : line->FCells) {
      // A cell with an owner cell takes no value and does not advance the counter.
      if (cell->FOwnerCell) continue;
      if (counter < values.size()) {
        setValue(cell, values[counter++]);
      } else if (!cell->FCellValue.isEmpty() && FGetExpressValue) {
        // The callback is not asked about a page number cell; its text is left empty here.
        if (cell->HoldsPageNumber()) {
          setValue(cell, QString());
          continue;
        }
        if (!buffer) buffer.reset(new char16_t[kValueBufferUnits]);
        buffer[0] = 0;
        buffer[kValueBufferUnits - 1] = 0;
        TCellInfo* info = reinterpret_cast<TCellInfo*>(intptr_t(-1));
        FGetExpressValue(reinterpret_cast<const char16_t*>(cell->FCellValue.utf16()), FCurrentRow, buffer.get(),
                         FProgramIndex, info);
        qsizetype n = 0;
        while (n < kValueBufferUnits - 1 && buffer[n] != 0) ++n;
        const report::ValueResult result = report::ReadValueResult(QString::fromUtf16(buffer.get(), n));
        // Only the first row reported in the batch counts, whatever later cells report.
        if (result.hasRow && !rowSeen) {
          rowSeen = true;
          firstRow = result.row;
        }
        if (result.finish) parameter |= ppFinish;
        // The mark is put back because setValue reads it to set FIsSubtotal.
        setValue(cell, result.figure ? result.value + QChar(1) : result.value);
      } else {
        cell->FFirstChar = 0;
        cell->FLastChar = -1;
      }
    }
  }
  const int dpi = paint::ScreenPixelsPerInch();
  // Going backwards means that, of two formats for the same cell, the one earlier in the list is
  // applied last and wins. A format whose left edge no longer starts a cell after merging is
  // skipped.
  for (qsizetype i = formats.size() - 1; i >= 0; --i) {
    const TCellFormat& f = formats[i];
    const int at = CellAtLeft(lines[f.Line], f.Cell);
    if (at < 0) continue;
    TReportCell* cell = lines[f.Line]->FCells[at];
    const paint::LOGFONTW font = f.Font;  // the record is packed: no reference to its members
    cell->SetLogFont(font);
    // Pixels to points, whatever the sign of the height: -16 at 96 dpi gives 12.
    cell->FFontSize = std::abs(font.lfHeight) / double(dpi) * 72;
    const bool empty = cell->FCellText == FEmptyViewValue;
    cell->FHorzAlign = empty ? 1 : f.HorzAlign;
    cell->FVertAlign = empty ? 1 : f.VertAlign;
    // The record's widths are pixels; drawing reads millimetres, so both are set.
    auto border = [dpi](uint8_t px) { return px * 25.4 / dpi; };
    cell->SetLeftLine(f.LeftLine != 0);
    cell->SetTopLine(f.TopLine != 0);
    cell->SetRightLine(f.RightLine != 0);
    cell->SetBottomLine(f.BottomLine != 0);
    // Two pixels at 96 dpi become about 0.53 mm.
    cell->FLeftLineWidthEx = border(f.LeftLineWidth);
    cell->FTopLineWidthEx = border(f.TopLineWidth);
    cell->FRightLineWidthEx = border(f.RightLineWidth);
    cell->FBottomLineWidthEx = border(f.BottomLineWidth);
    cell->SetLeftLineWidth(f.LeftLineWidth);
    cell->SetTopLineWidth(f.TopLineWidth);
    cell->SetRightLineWidth(f.RightLineWidth);
    cell->SetBottomLineWidth(f.BottomLineWidth);
    cell->CalcMinCellHeight();
  }
  // A detail batch moves on from its first reported row: 7 makes the next one 8. Values taken
  // straight from the list report no row and leave FCurrentRow alone.
  if (rowSeen && style == lsDetail) FCurrentRow = firstRow + 1;
}
