#include "report/engine/ReportControl.h"

#include "platform/paint/Screen.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/PageBuild.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/Units.h"

#include <QFile>
#include <algorithm>

using report::Trunc;
using report::TruncHalfUp;

TReportControl::TReportControl(QWidget* owner) : QWidget(owner) {
  const int dpi = paint::ScreenPixelsPerInch();
  FDefaultFont = paint::MakeLogFont(QStringLiteral("宋体"), -13);
  FAddPageFoodFont = paint::MakeLogFont(QStringLiteral("宋体"), -13);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  FPageWidth = TruncHalfUp(210 / 25.4 * dpi) + 30;
  FPageHeight = Trunc(297 / 25.4 * dpi);
  const int margin = report::MarginToPixels(dpi, 20);
  FLeftMargin = margin + 30;
  FRightMargin = FTopMargin = FBottomMargin = margin;
  FInplaceEdit = new TRepRichEdit(this);
  FInplaceEdit->hide();
  // The cursor follows the edges under the mouse.
  setMouseTracking(true);
  // A paint covers the whole page it is asked for, so nothing is erased before it: a swallowed
  // paint or one narrowed to a cell keeps what the window showed.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ConvertM2Enabled = false;
  ConvertM3Enabled = false;
  CalcWndSize();
}

TReportControl::~TReportControl() {
  // The worker reads and changes this control until it ends.
  if (FBuildThread) {
    FBuildThread->Terminate();
    FBuildThread->Abandon();
    delete FBuildThread;
    FBuildThread = nullptr;
  }
  ClearAllLines();
}

void TReportControl::DeleteLines(QList<TReportLine*>& lines) {
  for (qsizetype i = lines.size() - 1; i >= 0; --i) delete lines[i];
  lines.clear();
}

void TReportControl::ClearAllLines() {
  FSelectCells.clear();
  // An edit or a drag on lines that go ends with them, the edited text unkept.
  FEditCell = nullptr;
  CloseInplaceEdit(false);
  EndMouseDrag();
  FUpdateCell = nullptr;
  DeleteLines(FLineList);
  DeleteLines(FPageHeadLines);
  DeleteLines(FColHeadLines);
  DeleteLines(FDetailLines);
  DeleteLines(FSubtotalLines);
  DeleteLines(FEmptyLines);
  DeleteLines(FTotalLines);
  DeleteLines(FPageFoodLines);
  FPageIndexList.clear();
  FBesidesLines.clear();
  FAddedPageFoodLine = nullptr;
  FBuildCellChanges.clear();
}

QList<TReportLine*>* TReportControl::StyleList(TLineStyle style) {
  switch (style) {
    case lsPageHead: return &FPageHeadLines;
    case lsColHead: return &FColHeadLines;
    case lsDetail: return &FDetailLines;
    case lsPageFood: return &FPageFoodLines;
    case lsSubtotal: return &FSubtotalLines;
    case lsTotal: return &FTotalLines;
    default: return nullptr;
  }
}

void TReportControl::CalcWndSize() {
  resize(TruncHalfUp(FPageWidth * FReportScale / 100.0), TruncHalfUp(FPageHeight * FReportScale / 100.0));
  if (OnResize) OnResize(this);
}

void TReportControl::ChangeModified(bool value) {
  if (FModified != value) {
    FModified = value;
    if (FMSSampleView.isEmpty()) ReadSampleViewBlock();
  }
  if (OnReportChange) OnReportChange(this, value);
}

void TReportControl::ReadSampleViewBlock() {
  if (FFileName.isEmpty()) return;
  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(FSampleViewOffset)) return;
  const QByteArray sizeBytes = file.read(4);
  if (sizeBytes.size() != 4) return;
  const qint32 size = qint32(uint8_t(sizeBytes[0]) | uint8_t(sizeBytes[1]) << 8 | uint8_t(sizeBytes[2]) << 16 |
                             uint32_t(uint8_t(sizeBytes[3])) << 24);
  if (size > 0 && size <= file.size() - file.pos()) FMSSampleView = file.read(size);
}

void TReportControl::InvalidateRect(const TRect& rect, bool /*erase*/) {
  const auto sc = [this](int v) { return report::Round(v * FReportScale / 100.0); };
  update(QRect(QPoint(sc(rect.Left), sc(rect.Top)), QPoint(sc(rect.Right), sc(rect.Bottom))));
}

void TReportControl::EraseRect(const TRect& rect) {
  const auto sc = [this](int v) { return FReportScale == 100 ? v : report::TruncHalfUp(v * FReportScale / 100.0); };
  const QRect area(QPoint(sc(rect.Left), sc(rect.Top)), QPoint(sc(rect.Right) - 1, sc(rect.Bottom) - 1));
  if (!area.isEmpty()) update(area);
}

void TReportControl::PlaceLineRepaint(TReportLine* line) {
  const TRect old = line->FLineRect;
  const TRect now = line->LineRect();
  if (old == now) return;
  if (old.Left == now.Left && old.Top == now.Top && old.Right == now.Right && now.Top > height()) return;
  for (TReportCell* cell : line->FCells)
    if (cell->FOwnerCell) InvalidateRect(cell->FOwnerCell->FCellRect, false);
  InvalidateRect({old.Left, old.Top, old.Right + 1, old.Bottom + 1}, false);
  InvalidateRect({now.Left, now.Top, now.Right + 1, now.Bottom + 1}, false);
}

void TReportControl::UpdateLines() {
  if (!FDesignStatus && !FPrepareing) {
    UpdateBuiltLines();
    return;
  }
  Updating = true;
  for (TReportLine* line : FLineList) {
    for (TReportCell* cell : line->FCells)
      if (!cell->FCellsList.isEmpty()) cell->CalcMinCellHeight();
    line->CalcLineHeight();
  }
  for (int i = 0; i < FLineList.size(); ++i) {
    TReportLine* line = FLineList[i];
    line->FIndex = i;
    line->SetLineTop(i == 0 ? FTopMargin : FLineList[i - 1]->FLineTop + FLineList[i - 1]->LineHeight());
    PlaceLineRepaint(line);
  }
  InvalidateRect({0, FTopMargin, 30, FPageHeight - FBottomMargin}, false);
  ChangeModified(true);
  Updating = false;
}

// ---- Structure ---------------------------------------------------------------------------------

void TReportControl::NewTable(int phRowNum, int phColNum, int ctRowNum, int ctColNum, int dtRowNum, int dtColNum,
                              int pfRowNum, int pfColNum, int stRowNum, int stColNum, int ttRowNum, int ttColNum) {
  if (phRowNum + ctRowNum + dtRowNum + pfRowNum == 0) return;
  if (!FLineList.isEmpty()) {
    widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("警告"),
                                  QStringLiteral("关闭正在编辑的文件后，才能建立新表格。"), QMessageBox::Ok);
    return;
  }
  struct Section {
    TLineStyle style;
    int rows, cols;
  };
  const Section sections[] = {{lsPageHead, phRowNum, phColNum}, {lsColHead, ctRowNum, ctColNum},
                              {lsDetail, dtRowNum, dtColNum},   {lsSubtotal, stRowNum, stColNum},
                              {lsTotal, ttRowNum, ttColNum},    {lsPageFood, pfRowNum, pfColNum}};
  for (const Section& section : sections) {
    // A line needs a cell: a band of no columns gets no line.
    if (section.rows < 1 || section.cols < 1) continue;
    auto* line = new TReportLine;
    line->FReportControl = this;
    line->FLineStyle = section.style;
    line->CreateLine(FLeftMargin, section.cols, FPageWidth - FLeftMargin - FRightMargin);
    const int top = FLineList.isEmpty() ? FTopMargin : FLineList.last()->FLineTop + FLineList.last()->LineHeight();
    FLineList.append(line);
    line->FIndex = int(FLineList.size()) - 1;
    line->CalcLineHeight();
    line->SetLineTop(top);
    line->LineRect();
    for (int r = 1; r < section.rows; ++r) AddLine();
  }
  InvalidateRect({0, FTopMargin, 30, FPageHeight - FBottomMargin}, true);
  ChangeModified(true);
}

void TReportControl::AddLine() {
  // Without a line there is nothing to copy: the designer adds lines of a style instead.
  if (!CanAdd() || FLineList.isEmpty()) return;
  TReportLine* last = FLineList.last();
  auto* line = new TReportLine;
  line->CopyLine(last, false);
  line->FLineTop = last->FLineTop + last->LineHeight();
  FLineList.append(line);
  line->FIndex = int(FLineList.size()) - 1;
  UpdateLines();
}

void TReportControl::InsertLine() {
  if (!CanInsert()) return;
  TReportLine* model = FSelectCells.first()->FOwnerLine;
  const int at = int(FLineList.indexOf(model));
  if (at < 0) return;
  auto* line = new TReportLine;
  line->CopyLine(model, true);
  line->FLineTop = model->FLineTop;
  line->FIndex = model->FIndex;
  FLineList.insert(at, line);
  UpdateLines();
}

void TReportControl::DeleteLine() {
  if (FSelectCells.isEmpty()) return;
  QList<TReportLine*> noted;
  for (TReportCell* cell : FSelectCells)
    if (cell->FOwnerLine && !noted.contains(cell->FOwnerLine)) noted.append(cell->FOwnerLine);
  FSelectCells.clear();
  for (qsizetype i = FLineList.size() - 1; i >= 0; --i) {
    TReportLine* line = FLineList[i];
    if (!noted.contains(line)) continue;
    const TRect r = line->FLineRect;
    InvalidateRect({r.Left, r.Top, r.Right + 1, r.Bottom + 1}, true);
    for (TReportCell* cell : line->FCells) {
      if (cell->FOwnerCell) cell->FOwnerCell->RemoveOwnedCell(cell);
      if (!cell->FCellsList.isEmpty()) cell->RemoveAllOwnedCell();
    }
    FLineList.removeAt(i);
    delete line;
  }
  UpdateLines();
}

void TReportControl::AddNewLine(TLineStyle lineStyle, int colCount) {
  auto placeAfterFor = [&](TLineStyle style) {
    int after = -1;
    for (int i = 0; i < FLineList.size(); ++i) {
      const TLineStyle s = FLineList[i]->FLineStyle;
      const bool fits = style == lsSubtotal ? (s != lsPageFood && s != lsTotal)
                        : style == lsTotal  ? s != lsPageFood
                                            : int(s) <= int(style);
      if (fits) after = i;
    }
    return after;
  };
  if (colCount < 1) {
    int model = -1;
    for (int i = 0; i < FLineList.size(); ++i)
      if (FLineList[i]->FLineStyle == lineStyle) model = i;
    const bool sameStyle = model >= 0;
    if (!sameStyle) model = placeAfterFor(lineStyle);
    auto* line = new TReportLine;
    if (model >= 0) {
      TReportLine* source = FLineList[model];
      line->CopyLine(source, false);
      line->FLineStyle = lineStyle;
      line->FLineTop = source->FLineTop + source->LineHeight();
      FLineList.insert(model + 1, line);
    } else if (!FLineList.isEmpty()) {
      line->CopyLine(FLineList.first(), false);
      line->FLineStyle = lineStyle;
      line->FLineTop = FTopMargin;
      FLineList.prepend(line);
    } else {
      line->FReportControl = this;
      line->FLineStyle = lineStyle;
      line->CreateLine(FLeftMargin, 4, FPageWidth - FLeftMargin - FRightMargin);
      line->FLineTop = FTopMargin;
      FLineList.append(line);
    }
    for (int i = 0; i < FLineList.size(); ++i) FLineList[i]->FIndex = i;
  } else {
    auto* line = new TReportLine;
    line->FReportControl = this;
    line->FLineStyle = lineStyle;
    line->CreateLine(FLeftMargin, colCount, FPageWidth - FLeftMargin - FRightMargin);
    line->FLineTop = FTopMargin;
    int at = int(FLineList.size());  // at the end when no line qualifies
    if (lineStyle == lsSubtotal || lineStyle == lsTotal) {
      const int after = placeAfterFor(lineStyle);
      if (after >= 0) at = after + 1;
    } else {
      for (int i = 0; i < FLineList.size(); ++i)
        if (int(FLineList[i]->FLineStyle) > int(lineStyle)) {
          at = i;
          break;
        }
    }
    FLineList.insert(at, line);
  }
  UpdateLines();
}

void TReportControl::AddCell() {
  if (FSelectCells.size() != 1) return;
  TReportLine* line = FSelectCells.first()->FOwnerLine;
  if (!line || line->FCells.isEmpty()) return;
  TReportCell* last = line->FCells.last();
  auto* cell = new TReportCell;
  line->AppendCell(cell);
  cell->CopyCell(*last, false);
  cell->SetCellLeft(last->FCellRect.Right);
  UpdateLines();
}

void TReportControl::InsertCell() {
  if (FSelectCells.size() != 1) return;
  TReportCell* selected = FSelectCells.first();
  TReportLine* line = selected->FOwnerLine;
  if (!line) return;
  auto* cell = new TReportCell;
  line->InsertCell(int(line->FCells.indexOf(selected)), cell);
  cell->CopyCell(*selected, false);
  UpdateLines();
}

void TReportControl::DeleteCell() {
  if (FSelectCells.isEmpty()) return;
  const QList<TReportCell*> selected = FSelectCells;
  FSelectCells.clear();
  for (qsizetype i = selected.size() - 1; i >= 0; --i) {
    TReportCell* cell = selected[i];
    const QList<TReportCell*> owned = cell->FCellsList;
    cell->FCellsList.clear();
    for (TReportCell* o : owned) {
      o->FOwnerCell = nullptr;
      if (o->FOwnerLine) o->FOwnerLine->DeleteCell(o);
    }
    if (cell->FOwnerCell) cell->FOwnerCell->RemoveOwnedCell(cell);
    InvalidateRect(cell->FCellRect, false);
    if (cell->FOwnerLine) cell->FOwnerLine->DeleteCell(cell);
  }
  UpdateLines();
  for (qsizetype i = FLineList.size() - 1; i >= 0; --i) {
    if (FLineList[i]->FCells.isEmpty()) {
      delete FLineList[i];
      FLineList.removeAt(i);
    }
  }
}

void TReportControl::CellEqually() {
  if (!FDesignStatus) return;
  QList<TReportLine*> lines;
  for (TReportCell* cell : FSelectCells)
    if (cell->FOwnerLine && !lines.contains(cell->FOwnerLine)) lines.append(cell->FOwnerLine);
  TRect area;
  bool first = true;
  for (TReportLine* line : lines) {
    if (line->FCells.isEmpty()) continue;
    int total = 0;
    for (const TReportCell* c : line->FCells) total += c->FCellWidth;
    const int n = int(line->FCells.size());
    const int q = total / n;
    const int r = total % n;
    int position = line->FCells.first()->FCellLeft;
    for (int i = 0; i < n; ++i) {
      TReportCell* c = line->FCells[i];
      c->SetCellLeft(position);
      c->SetCellWidth(i < r ? q + 1 : q);
      position += c->FCellWidth;
    }
    const TRect rect = line->LineRect();
    if (first) area = rect;
    area = {std::min(area.Left, rect.Left), std::min(area.Top, rect.Top), std::max(area.Right, rect.Right),
            std::max(area.Bottom, rect.Bottom)};
    first = false;
  }
  if (!first) InvalidateRect(area, false);
}

// ---- Selection and properties ---------------------------------------------------------------------

bool TReportControl::AddSelectedCell(TReportCell* cell) {
  if (!cell || FSelectCells.contains(cell)) return false;
  FSelectCells.append(cell);
  FcellFont_d = cell->FLogFont;
  InvalidateRect(cell->FCellRect, false);
  return true;
}

bool TReportControl::RemoveSelectedCell(TReportCell* cell) {
  if (!FSelectCells.removeOne(cell)) return false;
  InvalidateRect(cell->FCellRect, false);
  return true;
}

void TReportControl::RemoveAllSelectedCell() {
  while (!FSelectCells.isEmpty()) RemoveSelectedCell(FSelectCells.first());
}

bool TReportControl::IsCellSelected(const TReportCell* cell) const {
  return cell && FSelectCells.contains(const_cast<TReportCell*>(cell));
}

QList<TReportLine*> TReportControl::PageLines() const {
  if (FDesignStatus) return FLineList;
  if (FLineList.isEmpty() || FCurPageNum < 1 || FPageIndexList.size() < FCurPageNum) return {};
  const int first = FPageIndexList[FCurPageNum - 1];
  const int end = FCurPageNum < FPageIndexList.size() ? FPageIndexList[FCurPageNum] : int(FLineList.size());
  return FLineList.mid(first, std::max(0, end - first));
}

TReportCell* TReportControl::CellFromPoint(QPoint point) const {
  for (TReportLine* line : PageLines()) {
    if (point.y() < line->FLineTop || point.y() > line->FLineTop + line->LineHeight()) continue;
    for (TReportCell* cell : line->FCells) {
      const TRect& r = cell->FCellRect;
      if (point.x() < r.Left || point.x() >= r.Right || point.y() < r.Top || point.y() >= r.Bottom) continue;
      if (r.Bottom > TruncHalfUp((FPageHeight - FBottomMargin) * FReportScale / 100.0)) return nullptr;
      TReportCell* owner = cell->FOwnerCell;
      if (!owner) return cell;
      const int page = line->FPageIndex;
      if (owner->FOwnerLine && owner->FOwnerLine->FPageIndex == page) return owner;
      for (TReportCell* owned : owner->FCellsList)
        if (owned->FOwnerLine && owned->FOwnerLine->FPageIndex == page) return owned;
      return cell;
    }
  }
  return nullptr;
}

void TReportControl::SetCellAlign(int newHorzAlign, int newVertAlign) {
  for (TReportCell* cell : FSelectCells) {
    cell->FHorzAlign = newHorzAlign;
    cell->FVertAlign = newVertAlign;
    cell->CalcCellRect();
    InvalidateRect(cell->FCellRect, false);
  }
  ChangeModified(true);
}

void TReportControl::SetCellColor(unsigned newTextColor, unsigned newBackColor) {
  for (TReportCell* cell : FSelectCells) {
    cell->SetTextColor(newTextColor);
    cell->SetBkColor(newBackColor);
    InvalidateRect(cell->FCellRect, false);
  }
  ChangeModified(true);
}

void TReportControl::SetCellDiagonal(unsigned newDiagonal) {
  for (TReportCell* cell : FSelectCells) {
    cell->FDiagonal = newDiagonal;
    InvalidateRect(cell->FCellRect, false);
  }
}

void TReportControl::SetCellValue(const QString& cellValue) {
  for (TReportCell* cell : FSelectCells) cell->SetCellValue(cellValue);
  ChangeModified(true);
}

void TReportControl::SetCellLeftMargin(int leftMargin) {
  for (TReportCell* cell : FSelectCells) {
    TReportCell* target = cell->FOwnerCell ? cell->FOwnerCell : cell;
    target->SetLeftMargin(leftMargin);
    if (target->FOwnerLine) target->FOwnerLine->CalcMinHeight();
  }
}

void TReportControl::SetCellFontStyle(int weight, int italic, int underline) {
  for (TReportCell* cell : FSelectCells) {
    TReportCell* target = cell->FOwnerCell ? cell->FOwnerCell : cell;
    paint::LOGFONTW font = target->FLogFont;
    if (font.lfWeight != weight || font.lfItalic != italic || font.lfUnderline != underline) {
      font.lfWeight = weight;
      font.lfItalic = uint8_t(italic);
      font.lfUnderline = uint8_t(underline);
      target->SetLogFont(font);
      const TRect r = cell->FCellRect;
      InvalidateRect({r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, false);
    }
  }
  UpdateLines();
}
