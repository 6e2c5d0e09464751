// Paging through built pages, the one-page sample layout of a template, the Excel mode and the
// in-place editor's life over a cell.
#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "platform/paint/Screen.h"
#include "report/engine/LineCloning.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/engine/Units.h"

namespace {

// The editor that hosts of built pages hand over for drawing rich text; it goes with its host.
QPointer<TRepRichEdit> gCellRichEdit;

}  // namespace

void TReportControl::FirstPage() {
  const auto lock = LockBuild();
  if (FDesignStatus || FCurPageNum == 1 || GetPageCount() < 1) return;
  RemoveAllSelectedCell();
  // The editor's text is still committed; false only leaves out the single-cell update, since
  // FUpdateCell would make the next paint draw that one cell instead of the new page.
  CloseInplaceEdit(false);
  FCurPageNum = 1;
  InvalidateRect({0, 0, FPageWidth, FPageHeight}, true);
}

void TReportControl::PriorPage() {
  const auto lock = LockBuild();
  if (FDesignStatus || FCurPageNum <= 1) return;
  RemoveAllSelectedCell();
  CloseInplaceEdit(false);
  // Brings a number beyond the last page back into range: on page 9 with 5 pages left this goes to
  // 5, not 8.
  FCurPageNum = std::min(FCurPageNum - 1, GetPageCount());
  InvalidateRect({0, 0, FPageWidth, FPageHeight}, true);
}

void TReportControl::NextPage() {
  const auto lock = LockBuild();
  if (FDesignStatus || FCurPageNum >= GetPageCount()) return;
  RemoveAllSelectedCell();
  CloseInplaceEdit(false);
  FCurPageNum = FCurPageNum + 1;
  InvalidateRect({0, 0, FPageWidth, FPageHeight}, true);
}

void TReportControl::LastPage() {
  const auto lock = LockBuild();
  // With no pages the number is left alone rather than set to 0.
  if (FDesignStatus || FCurPageNum == GetPageCount() || GetPageCount() < 1) return;
  RemoveAllSelectedCell();
  CloseInplaceEdit(false);
  FCurPageNum = GetPageCount();
  InvalidateRect({0, 0, FPageWidth, FPageHeight}, true);
}

// Loads a template and lays out one sample page from copies of its lines: heads from the top
// margin, empty detail sets down to the page end, then the foot lines. Finally the zoom is chosen
// to fit nWidth by nHeight.
void TReportControl::ViewPrepare(const QString& fileName, int nWidth, int nHeight) {
  FPrepareing = true;
  // A template of the current format needs the current reader; the old reader rewrites an old one
  // in place and reads it back.
  const bool read = report::ReadTemplateVersion(fileName) < 8 ? LoadFromFile(fileName)
                                                               : LoadFromFileXE(fileName, 1, 0);
  if (!read) {
    // The flag must be dropped on this way out too, or the control would stay in its preparing
    // state.
    FPrepareing = false;
    return;
  }
  report::PlacePoint at{FTopMargin, 1, 0};
  const auto place = [&](TReportLine* line) { report::AppendLine(this, line, at); };
  for (const QList<TReportLine*>* heads : {&FPageHeadLines, &FColHeadLines}) {
    QList<TReportLine*> copies;
    report::CloneLines(this, *heads, copies, true, true);
    for (TReportLine* line : copies) {
      report::MeasureLine(line);
      place(line);
    }
  }
  SetPageEndPoint(true);
  // The condition does not change inside the loop; the break ends it. Each placed set moves at.y
  // down: from 200, sets of 60 with a page end of 700 fit eight times, and the ninth would reach
  // 740.
  while (!FDetailLines.isEmpty()) {
    QList<TReportLine*> copies;
    report::CloneLines(this, FDetailLines, copies, true, false);
    int height = 0;
    for (TReportLine* line : copies) {
      // The texts are emptied before measuring, so the height is that of a blank set.
      for (TReportCell* cell : line->FCells) cell->SetCellText(QString());
      report::MeasureLine(line);
      height += line->LineHeight();
    }
    // A set of no height would never reach the page end.
    if (height <= 0 || at.y + height > FPageEndPoint) {
      // This set was measured but not placed, so its copies are still owned here.
      qDeleteAll(copies);
      break;
    }
    for (TReportLine* line : copies) {
      line->FIsEmptyLine = true;
      place(line);
    }
  }
  // The foot has its own fixed top and does not follow on from the last detail line.
  at.y = PageFootTop();
  QList<TReportLine*> feet;
  report::CloneLines(this, FPageFoodLines, feet, true, true);
  for (TReportLine* line : feet) {
    for (TReportCell* cell : line->FCells) {
      if (!cell->HoldsPageNumber()) continue;
      QString text = cell->FCellValue;
      // The sample is a single page, so both marks become 1.
      text.replace(QStringLiteral("&-"), QStringLiteral("1"));
      text.replace(QStringLiteral("&+"), QStringLiteral("1"));
      cell->SetCellText(text);
    }
    report::MeasureLine(line);
    place(line);
  }
  if (width() > 0 && height() > 0)
    SetScale(std::min(report::Trunc(nWidth * 100.0 / width()), report::Trunc(nHeight * 100.0 / height())));
  FCurPageNum = 1;
  FPageIndexList = {0};
  FPrepareing = false;
}

// The pointer is shared by all report controls and does not own the editor.
void TReportControl::SetRichEdit(TRepRichEdit* rich) { gCellRichEdit = rich; }

void TReportControl::SetIsToExcel(bool value) {
  FIsToExcel = value;
  const int dpi = paint::ScreenPixelsPerInch();
  // Paper height is in millimetres, 25.4 to the inch. At 96 dpi a height of 297 gives 1123 pixels,
  // or 1089 with the 0.97 of Excel mode; other resolutions keep the full height.
  const double height = FPaperHeight / 25.4 * dpi;
  FPageHeight = report::Round(value && dpi == 96 ? height * 0.97 : height);
  // InplaceEditChange hands these switches to the editor, so typed units are left unconverted in
  // Excel mode.
  ConvertM2Enabled = !value;
  ConvertM3Enabled = !value;
}

void TReportControl::DoCellSelected() {
  if (OnCellSelected) OnCellSelected(this, FSelectCells);
}

// Empties the list from the end, asks for a repaint of each cell and tells the host once, with the
// list already empty.
void TReportControl::CancelSelect() {
  for (qsizetype i = FSelectCells.size() - 1; i >= 0; --i) {
    TReportCell* cell = FSelectCells[i];
    FSelectCells.removeAt(i);
    InvalidateRect(cell->FCellRect, false);
  }
  DoCellSelected();
}

// Loads the cell into the one shared editor and puts it over the cell's text. FInplaceEdit must
// exist, and an edit still open should be closed first, because FEditCell is overwritten here
// without a commit.
void TReportControl::OpenInplaceEdit(TReportCell* cell) {
  TRepRichEdit* edit = FInplaceEdit;
  FEditCell = cell;
  FIsRequest = false;
  edit->clear();
  edit->SetEditorFont(cell->FLogFont, cell->FTextColor);
  // The editor's background while a cell is edited is the cell's.
  QPalette pal = edit->palette();
  // Cell colours keep red in the low byte, so 0x0000FF is red; the bytes are taken apart for
  // QColor. A cell without a background is edited on white.
  const unsigned back = cell->FBackGroundColor == kNoBackColor ? 0xFFFFFF : cell->FBackGroundColor;
  pal.setColor(QPalette::Base, QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
  edit->setPalette(pal);
  cell->SetRichText(*edit);
  QTextCursor all(edit->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setAlignment(cell->FHorzAlign == 0 ? Qt::AlignLeft : cell->FHorzAlign == 1 ? Qt::AlignHCenter : Qt::AlignRight);
  all.mergeBlockFormat(block);
  // WMPaint skips one paint while this is set and clears it.
  FLockWindow = true;
  const TRect& t = cell->FTextRect;
  const int gap = cell->FFontExtHeight;
  edit->setGeometry(t.Left, t.Top - gap, t.Width(), t.Height());
  edit->show();
  // A lambda cannot be connected with Qt::UniqueConnection, so the earlier connection is cut first
  // to keep a single handler.
  disconnect(edit->document()->documentLayout(), nullptr, this, nullptr);
  connect(edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& size) {
            // The layout handler only notes that the text has outgrown the editor;
            // InplaceEditChange does the resizing.
            if (FEditCell && size.height() > FInplaceEdit->height()) FIsRequest = true;
          });
  // Connected after the cell's text was loaded, so that loading does not mark the report as
  // modified.
  connect(edit, &QTextEdit::textChanged, this, &TReportControl::InplaceEditChange, Qt::UniqueConnection);
  const QPoint before = mapToGlobal(QPoint(0, 0));
  edit->setFocus();
  // A scrolling parent that moved the control into view needs the moved view painted.
  if (mapToGlobal(QPoint(0, 0)) != before) FLockWindow = false;
}

void TReportControl::CommitInplaceEdit() {
  if (FInplaceEdit && !FInplaceEdit->isHidden() && FEditCell) FEditCell->SetCellText(FInplaceEdit->CellText());
}

// The commit must come before the hide, since CommitInplaceEdit ignores a hidden editor. Calling
// this with no editor open does nothing.
void TReportControl::CloseInplaceEdit(bool updateCell) {
  TRepRichEdit* edit = FInplaceEdit;
  if (!edit || edit->isHidden()) return;
  if (FEditCell) {
    CommitInplaceEdit();
    if (updateCell) {
      FUpdateCell = FEditCell;
      InvalidateRect(FEditCell->FCellRect, false);
    }
  }
  edit->clearFocus();
  FIsRequest = false;
  edit->hide();
  disconnect(edit, &QTextEdit::textChanged, this, &TReportControl::InplaceEditChange);
  disconnect(edit->document()->documentLayout(), nullptr, this, nullptr);
  FEditCell = nullptr;
}

void TReportControl::InplaceEditChange() {
  TRepRichEdit* edit = FInplaceEdit;
  // Converting units can change the text, and that would call this method again from within
  // itself.
  const bool blocked = edit->blockSignals(true);
  edit->ConvertUnits(ConvertM2Enabled, ConvertM3Enabled);
  edit->blockSignals(blocked);
  // The cell takes the text during typing only when more room is needed; otherwise it waits for
  // the commit.
  if (FIsRequest && FEditCell) {
    FEditCell->SetCellText(edit->CellText());
    if (FEditCell->FOwnerLine) FEditCell->FOwnerLine->CalcLineHeight();
    UpdateLines();
    // Read after UpdateLines, which lays the lines out again, so the editor follows the cell's new
    // place and size.
    const TRect& t = FEditCell->FTextRect;
    const QRect moved(t.Left, t.Top - FEditCell->FFontExtHeight, t.Width(), t.Height());
    if (edit->geometry() != moved) edit->setGeometry(moved);
    FIsRequest = false;
    // the text scrolled a line while the editor was too short for it; show its first line again
    edit->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  }
  ChangeModified(true);
}
