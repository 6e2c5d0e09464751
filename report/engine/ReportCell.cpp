#include "report/engine/ReportCell.h"

#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

std::atomic<bool> ConvertM2Enabled{false};
std::atomic<bool> ConvertM3Enabled{false};

using report::Trunc;

// ---- TReportCell ---------------------------------------------------------------------------------

TReportCell::TReportCell() {
  FBackImage.FOwnerCell = this;
  const int dpi = paint::ScreenPixelsPerInch();
  FLogFont = paint::MakeLogFont(QStringLiteral("宋体"), -report::TruncHalfUp(dpi * 120.0 / 720.0));
  MeasureLineGap();
  FLeftMargin = FFontExtHeight;
  FRequestMinHeight = OneRowHeight();
}

TReportCell::~TReportCell() = default;

TReportControl* TReportCell::Control() const { return FOwnerLine ? FOwnerLine->FReportControl : nullptr; }

void TReportCell::MeasureLineGap() { FFontExtHeight = paint::MeasureFont(FLogFont).lineGap; }

void TReportCell::Invalidate(bool erase) {
  if (TReportControl* control = Control()) control->InvalidateRect(FCellRect, erase);
}

int TReportCell::OneRowHeight() const {
  return std::abs(FLogFont.lfHeight) + Trunc(1.5 * FFontExtHeight) + Trunc(0.5 * FFontExtHeight) + FTopLineWidth +
         FBottomLineWidth;
}

void TReportCell::SetLeftMargin(int value) {
  if (value == FLeftMargin) return;
  FLeftMargin = value;
  CalcMinCellHeight();
}

void TReportCell::SetCellLeft(int value) {
  if (value == FCellLeft) return;
  FCellLeft = value;
  CalcCellRect();
}

void TReportCell::SetCellWidth(int value) {
  if (value <= 10) value = 10;
  if (value == FCellWidth) return;
  FCellWidth = value;
  CalcMinCellHeight();
  CalcCellRect();
}

int TReportCell::CellTop() const { return FOwnerLine ? FOwnerLine->FLineTop : 0; }

int TReportCell::CellHeight() const { return FOwnerLine ? std::max(FMinCellHeight, FDragCellHeight) : 0; }

int TReportCell::OwnerLineHeight() const { return FOwnerLine ? FOwnerLine->LineHeight() : 0; }

void TReportCell::SetCellText(const QString& value) {
  if (value == FCellText) return;
  QString text = value;
  if (ConvertM2Enabled) text.replace(QStringLiteral("m2"), QStringLiteral("㎡"));
  if (ConvertM3Enabled) text.replace(QStringLiteral("m3"), QStringLiteral("ぁ"));
  FCellText = text;
  CalcMinCellHeight();
}

void TReportCell::SetCellValue(const QString& value) {
  if (value == FCellValue) return;
  if (value.contains(QStringLiteral("&[页码]")) || value.contains(QStringLiteral("&[总页数]"))) {
    QString stored = value;
    stored.replace(QStringLiteral("&[页码]"), QStringLiteral("&-"));
    stored.replace(QStringLiteral("&[总页数]"), QStringLiteral("&+"));
    FCellValue = stored;
    FCellText = value;
  } else {
    FCellValue = value;
    if (value.isEmpty()) {
      FCellText.clear();
    } else {
      const qsizetype cut = value.indexOf(QChar(3));
      FCellText = QLatin1Char('[') + (cut < 0 ? QString() : value.left(cut)) + QLatin1Char(']');
    }
  }
  Invalidate(true);
}

void TReportCell::SetLogFont(const paint::LOGFONTW& value) {
  if (report::SameLogFont(value, FLogFont)) return;
  FLogFont = value;
  if (HoldsPageNumber()) FCellText.clear();
  MeasureLineGap();
  FLeftMargin = FFontExtHeight;
  CalcMinCellHeight();
}

void TReportCell::SetFontSize(double value) {
  if (value == FFontSize) return;
  FFontSize = value;
  paint::LOGFONTW font = FLogFont;
  font.lfHeight = report::PointsToHeight(value, paint::ScreenPixelsPerInch());
  SetLogFont(font);
}

#define QV_BORDER_SETTERS(Side)                                                       \
  void TReportCell::Set##Side##Line(bool value) {                                     \
    if (value == F##Side##Line) return;                                               \
    F##Side##Line = value;                                                            \
    CalcMinCellHeight();                                                              \
    CalcCellRect();                                                                   \
  }                                                                                   \
  void TReportCell::Set##Side##LineWidth(int value) {                                 \
    if (value == F##Side##LineWidth) return;                                          \
    F##Side##LineWidth = value;                                                       \
    CalcMinCellHeight();                                                              \
    CalcCellRect();                                                                   \
  }                                                                                   \
  void TReportCell::Set##Side##LineWidthEx(double value) {                            \
    if (value == F##Side##LineWidthEx) return;                                        \
    F##Side##LineWidthEx = value;                                                     \
    Set##Side##LineWidth(report::BorderPixels(paint::ScreenPixelsPerInch(), value));   \
  }
QV_BORDER_SETTERS(Left)
QV_BORDER_SETTERS(Top)
QV_BORDER_SETTERS(Right)
QV_BORDER_SETTERS(Bottom)
#undef QV_BORDER_SETTERS

void TReportCell::CalcMinCellHeight() {
  FFirstChar = 0;
  FLastChar = -1;
  const int g = FFontExtHeight;
  const int top = Trunc(1.5 * g);
  const int bottom = Trunc(0.5 * g);
  const int borders = FTopLineWidth + FBottomLineWidth;
  if (2 * g >= FCellWidth) {
    FMinCellHeight = OneRowHeight();
    return;
  }
  if (FOwnerCell) {
    FMinCellHeight = OneRowHeight();
    TReportCell* owner = FOwnerCell;
    if (!owner->FCellsList.isEmpty() && owner->FCellsList.last() == this) {
      int sum = 0;
      for (TReportCell* c : owner->FCellsList) {
        c->FMinCellHeight = std::abs(FLogFont.lfHeight) + top + bottom + c->FTopLineWidth + c->FBottomLineWidth;
        if (c->FOwnerLine) {
          c->FOwnerLine->CalcLineHeight();
          sum += c->FOwnerLine->LineHeight();
        }
      }
      const int ownerLine = owner->OwnerLineHeight();
      if (sum + ownerLine < owner->FRequiredCellHeight)
        FMinCellHeight = OwnerLineHeight() + owner->FRequiredCellHeight - sum - ownerLine;
      else
        FMinCellHeight = OneRowHeight();
      if (FOwnerLine) FOwnerLine->CalcLineHeight();
    }
    return;
  }
  int height = 0;
  int rowHeight = 0;
  MeasureText(height, rowHeight);
  if (FCellsList.isEmpty()) {
    FMinCellHeight = height + borders + top + bottom;
    FRequiredCellHeight = top + rowHeight + bottom + borders;
  } else {
    FRequiredCellHeight = height + borders + top + bottom;
    FMinCellHeight = top + rowHeight + bottom + borders;
    if (FOwnerLine) FOwnerLine->CalcLineHeight();
    for (TReportCell* c : FCellsList) c->CalcMinCellHeight();
  }
}

void TReportCell::MeasureText(int& height, int& rowHeight) const {
  TReportControl* control = Control();
  QString text = FCellText;
  if (text.isEmpty() || text.contains(QStringLiteral("@/"))) text = QStringLiteral("汉");
  // A cell outside a control measures in a layout of its own.
  TTextRec own;
  TTextRec& layout = control ? control->FTextRec : own;
  TextRecUse use(layout);
  layout.SetTextValue(text, FCellWidth - 2 * FFontExtHeight, FLogFont);
  height = layout.GetHeight();
  rowHeight = layout.GetCharHeight();
}

void TReportCell::CalcCellRect() {
  const int top = CellTop();
  TReportControl* control = Control();
  const bool design = !control || control->FDesignStatus;
  int g = FFontExtHeight;
  int padTop = Trunc(1.5 * g);
  int padBottom = Trunc(0.5 * padTop);
  int vAlign = FVertAlign;
  int topBorder = FTopLineWidth;
  int bottomBorder = FBottomLineWidth;
  int h = OwnerLineHeight();
  int c = FMinCellHeight;
  if (!FCellsList.isEmpty()) {
    if (design) {
      for (TReportCell* owned : FCellsList) h += owned->OwnerLineHeight();
    } else if (control) {
      // Only the owned lines on the owner's page: a continuation waiting for the next page may
      // still stand where the page ends.
      const int page = FOwnerLine ? FOwnerLine->FPageIndex : -1;
      for (TReportCell* owned : FCellsList) {
        const TReportLine* line = owned->FOwnerLine;
        if (!line || line->FPageIndex != page || line->FLineTop + line->LineHeight() > control->FPageEndPoint) break;
        h += owned->OwnerLineHeight();
      }
    }
    c = FRequiredCellHeight;
  } else {
    if (FOwnerCell) {
      const TReportCell* owner = FOwnerCell;
      g = owner->FFontExtHeight;
      padTop = Trunc(1.5 * g);
      padBottom = Trunc(0.5 * g);
      vAlign = owner->FVertAlign;
      topBorder = owner->FTopLineWidth;
      bottomBorder = owner->FBottomLineWidth;
      if (!design) {
        const int i = int(owner->FCellsList.indexOf(const_cast<TReportCell*>(this)));
        const int page = FOwnerLine ? FOwnerLine->FPageIndex : -1;
        const TReportLine* before =
            i > 0 ? owner->FCellsList[i - 1]->FOwnerLine : (i == 0 ? owner->FOwnerLine : nullptr);
        const bool continues = before && before->FPageIndex == page;
        if (!continues && i >= 0) {
          h = 0;
          for (int k = i; k < owner->FCellsList.size(); ++k) {
            const TReportLine* line = owner->FCellsList[k]->FOwnerLine;
            if (!line || line->FPageIndex != page) break;
            h += line->LineHeight();
          }
          c = owner->FTopLineWidth + owner->FLeavingsTextHeight + owner->FBottomLineWidth + padTop + padBottom;
        }
      }
    }
    c = std::max(c, FMinCellHeight);
  }
  FCellRect = {FCellLeft, top, FCellLeft + FCellWidth, top + h};
  FTextRect.Left = FCellLeft + g + topBorder;
  FTextRect.Right = FCellRect.Right - g;
  FTextRect.Top = top + padTop;
  FTextRect.Bottom = FTextRect.Top + c - padBottom - bottomBorder;
  int shift = 0;
  if (vAlign == 1) shift = Trunc((h - c) / 2.0 + 0.5);
  else if (vAlign == 2) shift = h - c;
  FTextRect.Top += shift;
  FTextRect.Bottom += shift;
  if (FTextRect.Height() > FCellRect.Height()) {
    FTextRect.Top = FCellRect.Top + 1;
    FTextRect.Bottom = FCellRect.Bottom - 1;
  }
}

void TReportCell::AddOwnedCell(TReportCell* cell, TReportCell* priCell, bool calc) {
  if (!cell || cell->FOwnerCell == this || cell == this) return;
  cell->FOwnerCell = this;
  if (!cell->FCellText.isEmpty())
    FCellText = FCellText.isEmpty() ? cell->FCellText : FCellText + QStringLiteral("\r\n") + cell->FCellText;

  int position = -1;  // -1: append
  if (priCell == this) {
    position = FCellsList.isEmpty() ? -1 : 0;
  } else if (priCell) {
    const int at = int(FCellsList.indexOf(priCell));
    if (at < 0) position = FCellsList.isEmpty() ? -1 : 0;
    else position = at + 1 >= FCellsList.size() ? -1 : at + 1;
  } else if (!FCellsList.isEmpty()) {
    const int page = cell->FOwnerLine ? cell->FOwnerLine->FPageIndex : -1;
    const int top = cell->CellTop();
    position = 0;
    for (int k = int(FCellsList.size()) - 1; k >= 0; --k) {
      const TReportCell* other = FCellsList[k];
      const int otherPage = other->FOwnerLine ? other->FOwnerLine->FPageIndex : -1;
      if (otherPage < page || (otherPage == page && other->CellTop() < top)) {
        position = k + 1 >= FCellsList.size() ? -1 : k + 1;
        break;
      }
    }
  }

  const QList<TReportCell*> taken = cell->FCellsList;
  cell->RemoveAllOwnedCell();
  auto adopt = [&](TReportCell* c) {
    c->FOwnerCell = this;
    c->FRequestMinHeight = FRequestMinHeight;
    if (c->FOwnerLine) c->FOwnerLine->CalcMinHeight();
  };
  if (position < 0) {
    int firstChar = 0, lastChar = -1;
    if (!FCellsList.isEmpty()) {
      firstChar = FCellsList.last()->FFirstChar;
      lastChar = FCellsList.last()->FLastChar;
      FCellsList.last()->FFirstChar = 0;
      FCellsList.last()->FLastChar = -1;
    }
    FCellsList.append(cell);
    adopt(cell);
    for (TReportCell* c : taken) {
      FCellsList.append(c);
      adopt(c);
    }
    FCellsList.last()->FFirstChar = firstChar;
    FCellsList.last()->FLastChar = lastChar;
  } else {
    for (int k = int(taken.size()) - 1; k >= 0; --k) {
      FCellsList.insert(position, taken[k]);
      adopt(taken[k]);
    }
    FCellsList.insert(position, cell);
    adopt(cell);
  }
  if (calc) {
    cell->SetCellText(QString());
    CalcMinCellHeight();
  }
}

void TReportCell::RemoveOwnedCell(TReportCell* cell) {
  if (!FCellsList.removeOne(cell)) return;
  cell->FOwnerCell = nullptr;
  cell->FRequestMinHeight = cell->OneRowHeight();
}

void TReportCell::RemoveAllOwnedCell() {
  const QList<TReportCell*> owned = FCellsList;
  for (TReportCell* c : owned) {
    c->FOwnerCell = nullptr;
    c->CalcMinCellHeight();
    c->FRequestMinHeight = c->OneRowHeight();
    if (c->FOwnerLine) c->FOwnerLine->CalcMinHeight();
  }
  FCellsList.clear();
}

void TReportCell::CopyFrame(const TReportCell& cell) {
  FLeftMargin = cell.FLeftMargin;
  FCellIndex = cell.FCellIndex;
  FCellLeft = cell.FCellLeft;
  FCellWidth = cell.FCellWidth;
  FDragCellHeight = cell.FDragCellHeight;
  FLeftLine = cell.FLeftLine;
  FLeftLineWidth = cell.FLeftLineWidth;
  FLeftLineWidthEx = cell.FLeftLineWidthEx;
  FTopLine = cell.FTopLine;
  FTopLineWidth = cell.FTopLineWidth;
  FTopLineWidthEx = cell.FTopLineWidthEx;
  FRightLine = cell.FRightLine;
  FRightLineWidth = cell.FRightLineWidth;
  FRightLineWidthEx = cell.FRightLineWidthEx;
  FBottomLine = cell.FBottomLine;
  FBottomLineWidth = cell.FBottomLineWidth;
  FBottomLineWidthEx = cell.FBottomLineWidthEx;
  FDiagonal = cell.FDiagonal;
  FTextColor = cell.FTextColor;
  FBackGroundColor = cell.FBackGroundColor;
  FHorzAlign = cell.FHorzAlign;
  FVertAlign = cell.FVertAlign;
  FLogFont = cell.FLogFont;
}

void TReportCell::CopyCell(const TReportCell& cell, bool insert) {
  CopyFrame(cell);
  FMinCellHeight = cell.FMinCellHeight;
  FFontSize = cell.FFontSize;
  FBackImage.CopyFrom(cell.FBackImage);
  FCellRect = {};
  FTextRect = {};
  if (TReportCell* owner = cell.FOwnerCell) {
    if (insert) {
      owner->FCellsList.insert(owner->FCellsList.indexOf(const_cast<TReportCell*>(&cell)), this);
      FOwnerCell = owner;
    } else {
      owner->AddOwnedCell(this, nullptr, true);
    }
  }
}

void TReportCell::SetBackImageAlign(int hAlign, int vAlign) {
  if (hAlign == FBackImage.FHAlign && vAlign == FBackImage.FVAlign) return;
  FBackImage.FHAlign = hAlign;
  FBackImage.FVAlign = vAlign;
  Invalidate(true);
}

void TReportCell::SetBackImageDisplayMode(int mode) {
  if (mode == FBackImage.FDisplayMode) return;
  FBackImage.FDisplayMode = mode;
  Invalidate(true);
}

// ---- TReportLine ---------------------------------------------------------------------------------

TReportLine::TReportLine() = default;

TReportLine::~TReportLine() {
  for (qsizetype i = FCells.size() - 1; i >= 0; --i) delete FCells[i];
}

void TReportLine::AppendCell(TReportCell* cell) {
  cell->FOwnerLine = this;
  FCells.append(cell);
}

void TReportLine::InsertCell(int index, TReportCell* cell) {
  cell->FOwnerLine = this;
  FCells.insert(index, cell);
}

void TReportLine::DeleteCell(TReportCell* cell) {
  if (FCells.removeOne(cell)) delete cell;
}

void TReportLine::SetLineTop(int value) {
  if (value == FLineTop) return;
  FLineTop = value;
  for (TReportCell* cell : FCells) cell->CalcCellRect();
}

TRect TReportLine::LineRect() {
  int width = 0;
  for (int i = 0; i < FCells.size(); ++i) {
    FCells[i]->FCellIndex = i;
    FCells[i]->CalcCellRect();
    width += FCells[i]->FCellWidth;
  }
  return RowRect();
}

TRect TReportLine::RowRect() {
  int width = 0;
  for (const TReportCell* cell : FCells) width += cell->FCellWidth;
  const int left = FCells.isEmpty() ? (FReportControl ? FReportControl->FLeftMargin : 0) : FCells.first()->FCellLeft;
  FLineRect = {left, FLineTop, left + width, FLineTop + LineHeight()};
  return FLineRect;
}

void TReportLine::CalcLineHeight() {
  FMinHeight = 0;
  for (const TReportCell* cell : FCells) FMinHeight = std::max(FMinHeight, cell->CellHeight());
  for (int i = 0; i < FCells.size(); ++i) {
    FCells[i]->FCellIndex = i;
    if (i == 0) {
      if (FReportControl) FCells[i]->SetCellLeft(FReportControl->FLeftMargin);
    } else {
      FCells[i]->SetCellLeft(FCells[i - 1]->FCellLeft + FCells[i - 1]->FCellWidth);
    }
  }
}

void TReportLine::CalcMinHeight() {
  FRequestHeight = 0;
  for (const TReportCell* cell : FCells)
    FRequestHeight = std::max(FRequestHeight, std::max(cell->OneRowHeight(), cell->FRequestMinHeight));
}

void TReportLine::CreateLine(int lineLeft, int cellNumber, int pageWidth) {
  TReportControl* control = FReportControl;
  if (!control) return;
  const int w = cellNumber == 0 ? pageWidth : Trunc(double(pageWidth) / cellNumber + 0.5);
  FRequestHeight = 0;
  for (int i = 0; i < cellNumber; ++i) {
    auto* cell = new TReportCell;
    cell->FLeftMargin = control->FDefaultCellLeftMargin;
    cell->FLogFont = control->FDefaultFont;
    if (FLineStyle != lsDetail && FLineStyle != lsColHead && FLineStyle != lsSubtotal && FLineStyle != lsTotal)
      cell->FLeftLine = cell->FTopLine = cell->FRightLine = cell->FBottomLine = false;
    AppendCell(cell);
    cell->FCellIndex = i;
    cell->SetCellLeft(lineLeft + w * i);
    cell->SetCellWidth(i == cellNumber - 1 ? control->FPageWidth - control->FRightMargin - cell->FCellLeft : w);
    cell->FRequestMinHeight = cell->OneRowHeight();
    FRequestHeight = std::max(FRequestHeight, cell->FRequestMinHeight);
  }
}

void TReportLine::CopyLine(const TReportLine* line, bool insert) {
  if (!line) return;
  FDragHeight = 0;
  FMinHeight = 20;
  FReportControl = line->FReportControl;
  FLineStyle = line->FLineStyle;
  FRequestHeight = 0;
  for (const TReportCell* source : line->FCells) {
    auto* cell = new TReportCell;
    AppendCell(cell);
    cell->CopyCell(*source, insert);
    cell->FRequestMinHeight = cell->FOwnerCell ? cell->FOwnerCell->OneRowHeight() : cell->OneRowHeight();
    FRequestHeight = std::max(FRequestHeight, cell->FRequestMinHeight);
  }
}

int CombineInList(int leftX, int rightX, int rowCount, TReportControl* control, TReportLine* line,
                  QList<TReportLine*>& list, int valueMode, bool anyStyle, int* topIndex) {
  auto mergeInLine = [](TReportLine* target, int left, int right, bool takeLastText) -> TReportCell* {
    int first = -1, last = -1;
    for (int i = 0; i < target->FCells.size(); ++i) {
      if (first < 0 && target->FCells[i]->FCellLeft == left) first = i;
      if (last < 0 && target->FCells[i]->FCellLeft + target->FCells[i]->FCellWidth == right) last = i;
    }
    if (first < 0 || last < 0 || first >= last) return first >= 0 && first == last ? target->FCells[first] : nullptr;
    TReportCell* c1 = target->FCells[first];
    int width = 0;
    for (int i = first; i <= last; ++i) width += target->FCells[i]->FCellWidth;
    const QString lastText = target->FCells[last]->FCellText;
    for (int i = last; i > first; --i) target->DeleteCell(target->FCells[i]);
    c1->FCellWidth = width;
    if (takeLastText) c1->FCellText = lastText;
    c1->CalcMinCellHeight();
    return c1;
  };
  if (!line) return -1;
  if (rowCount == 1) {
    if (leftX >= rightX) return -1;
    int first = -1, last = -1;
    for (int i = 0; i < line->FCells.size(); ++i) {
      if (first < 0 && line->FCells[i]->FCellLeft == leftX) first = i;
      if (last < 0 && line->FCells[i]->FCellLeft + line->FCells[i]->FCellWidth == rightX) last = i;
    }
    if (first < 0 || last < 0 || first >= last) return -1;
    mergeInLine(line, leftX, rightX, false);
    return line->FLineTop;
  }
  if (rightX < leftX) return -1;
  QList<TReportLine*> taken;
  int earliest = -1;
  for (int i = int(list.size()) - 1; i >= 0 && taken.size() < rowCount; --i) {
    TReportLine* candidate = list[i];
    if (candidate->FOwnerLine) continue;
    if (anyStyle || candidate->FLineStyle == line->FLineStyle) {
      taken.prepend(candidate);
      earliest = i;
    } else if (line->FLineStyle != lsDetail) {
      break;
    }
  }
  if (taken.size() < rowCount) return -1;
  for (TReportLine* l : taken) {
    bool hasLeft = false, hasRight = false;
    for (const TReportCell* c : l->FCells) {
      hasLeft = hasLeft || c->FCellLeft == leftX;
      hasRight = hasRight || c->FCellLeft + c->FCellWidth == rightX;
    }
    if (!hasLeft || !hasRight) return -1;
  }
  for (int i = int(list.size()) - 1; i >= earliest; --i) {
    TReportLine* l = list[i];
    if (l->FOwnerLine && l->FLineStyle == line->FLineStyle) {
      // The owners measure again: the rest of their texts goes to the covered lines that stay.
      if (control) control->DetachOwnedCells(l);
      list.removeAt(i);
      report::FreeLine(l);
    }
  }
  QList<TReportCell*> merged;
  for (TReportLine* l : taken) merged.append(mergeInLine(l, leftX, rightX, valueMode == 0));
  TReportCell* owner = merged.first();
  if (!owner) return -1;
  for (int i = 1; i < merged.size(); ++i) {
    TReportCell* c = merged[i];
    if (!c) continue;
    owner->FCellsList.append(c);
    c->FOwnerCell = owner;
    if (valueMode == 0) owner->FCellText = c->FCellText;
  }
  if (valueMode == 1) owner->FCellText.clear();
  owner->CalcMinCellHeight();
  owner->CalcCellRect();
  if (topIndex) *topIndex = int(list.indexOf(owner->FOwnerLine));
  return list.isEmpty() ? -1 : list.last()->FPageIndex;
}
