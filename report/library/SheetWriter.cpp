/*
 * Turns a built report into one sheet: ExportToExcel adds the sheet, makes a column of each gap
 * between neighbouring cell edges, writes the rows as a body table or as full pages, and finishes
 * with the page setup. Both row writers walk the control's line list in order and share row_, the
 * next free row; cells go through WriteExcelCell, which works out text, columns and row span and
 * merges the area. The edges have to be collected before the first cell, since columns are looked
 * up in them. Check throws on a result other than SP_OK, and ExportToExcel catches it, shows it
 * and clears the sheet.
 */
#include "report/library/SheetWriter.h"

#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/paint/Printers.h"
#include "platform/paint/Screen.h"
#include "platform/rtl/Gbk.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/DailyLog.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportCell.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "report/library/SheetCalls.h"
#include "report/windows/PaperList.h"

namespace {

constexpr int kSheetNameMax = 31;

// The text of a Sheetpress result that is no success.
QString ResultText(int result) {
  switch (result) {
    case SP_INVALID_HANDLE: return QStringLiteral("工作表不存在");
    case SP_OUT_OF_RANGE: return QStringLiteral("超出工作表的行列范围");
    case SP_WRITE_FAILED: return QStringLiteral("文件写入失败");
    default: return QStringLiteral("写入失败（%1）").arg(result);
  }
}

// A cell without a line counts as being on no page, so the comparison is false for it.
bool SamePage(const TReportCell& a, const TReportCell& b) {
  return a.FOwnerLine && b.FOwnerLine && a.FOwnerLine->FPageIndex == b.FOwnerLine->FPageIndex;
}

// The owned cell before this one in its owner's list, or the owner for the first; null when the
// cell is not in the list.
const TReportCell* CellBefore(const TReportCell& cell) {
  // Needs a cell that has an owner; CellRowSpan and CellText both make sure of that before they
  // call.
  const TReportCell* owner = cell.FOwnerCell;
  const qsizetype at = owner->FCellsList.indexOf(const_cast<TReportCell*>(&cell));
  if (at < 0) return nullptr;
  return at == 0 ? owner : owner->FCellsList[at - 1];
}

// Replaces the marks wherever they stand in the text: "5ぁ" becomes "5m3" and "けAげ" becomes "（A）".
QString ReplaceMarks(QString text) {
  text.replace(QStringLiteral("ぁ"), QStringLiteral("m3"));
  static const std::pair<QChar, QChar> kBrackets[] = {{u'け', u'（'}, {u'げ', u'）'}, {u'こ', u'《'},
                                                      {u'ご', u'》'}, {u'さ', u'〈'}, {u'ざ', u'〉'}};
  for (const auto& [from, to] : kBrackets) text.replace(from, to);
  return text;
}

}  // namespace

QString SheetNameOf(const QString& title, bool oneWorkbook, QStringList& used) {
  QString base = title;
  for (const QString& removed : {QStringLiteral(":"), QStringLiteral("："), QStringLiteral("?"), QStringLiteral("？"),
                                 QStringLiteral("*"), QStringLiteral("＊"), QStringLiteral("["), QStringLiteral("［"),
                                 QStringLiteral("]"), QStringLiteral("］"), QStringLiteral("\\"), QStringLiteral("/"),
                                 QStringLiteral("＼"), QStringLiteral("／")})
    base.remove(removed);
  // A sheet needs a name: also a title of removed characters only gets one.
  if (base.isEmpty()) base = QStringLiteral("sheet");
  // A title of 40 characters keeps its first 30 and gets "~", which makes 31.
  QString name = base.size() > kSheetNameMax ? base.left(kSheetNameMax - 1) + QLatin1Char('~') : base;
  if (!oneWorkbook) return name;
  // Names are told apart as the workbook gets them, in its code page: a character without a form
  // there becomes "?", and two names that differ only in such characters would share one sheet.
  const auto written = [](const QString& text) { return rtl::FromGbk(rtl::ToGbk(text)); };
  // Each try starts from base again, so suffixes do not pile up: "A" taken gives "A-1", then
  // "A-2". A long base gives way to the digits: of 31 characters 29 stay before "~1", and 28
  // before "~10", so the length remains 31.
  for (int n = 1; used.contains(written(name), Qt::CaseInsensitive); ++n) {
    const QString digits = QString::number(n);
    name = base.size() + digits.size() + 1 > kSheetNameMax
               ? base.left(kSheetNameMax - 1 - digits.size()) + QLatin1Char('~') + digits
               : base + QLatin1Char('-') + digits;
  }
  used << written(name);
  return name;
}

TSheetWriter::TSheetWriter(TReportControl& control, const TSheetOptions& options, TSheetCalls& calls)
    : control_(control), options_(options), calls_(calls) {}

// The parameter what names the step in UTF-8 and leads the message, as in "合并单元格：超出工作表的行列范围".
void TSheetWriter::Check(int result, const char* what) const {
  if (result != SP_OK) throw std::runtime_error((QString::fromUtf8(what) + QStringLiteral("：") + ResultText(result)).toStdString());
}

sheetpress::XlsSheet* TSheetWriter::ExportToExcel(sheetpress::XlsWorkbook* workbook, const QString& sheetName,
                                                  bool oneWorkbook, QStringList& sheetNames) {
  book_ = workbook;
  // Null until this call has made its sheet, so that the handler below cannot clear the sheet of
  // an earlier export.
  sheet_ = nullptr;
  ppi_ = paint::ScreenPixelsPerInch();
  // Starts as the plain title, so the failure message has a name to show even if making the sheet
  // name throws.
  QString name = sheetName;
  try {
    name = SheetNameOf(sheetName, oneWorkbook, sheetNames);
    sheet_ = calls_.AddXlsSheet(book_, rtl::ToGbk(name).constData());
    if (!sheet_) throw std::runtime_error("不能添加工作表");
    edges_ = CollectColumnEdges();
    // The number of columns is one less than the number of edges: edges 0, 40 and 100 give widths
    // 40 and 60. With no edges the loop does not run.
    for (int c = 0; c + 1 < edges_.size(); ++c) calls_.SetColumentWidth(book_, sheet_, c, c, edges_[c + 1] - edges_[c]);
    row_ = pageHeadRows_ = colHeadRows_ = 0;
    if (options_.fullPages)
      WriteFullPages();
    else
      WriteBodyData();
    SetupPage();
  } catch (const std::exception& error) {
    const QString why = QString::fromUtf8(error.what());
    sys::DailyLog(QStringLiteral("ExportToExcel"), why);
    widgets::Dialogs::ExecMessage(nullptr, QMessageBox::Information, QStringLiteral("错误提示"),
                                  QStringLiteral("生成\"%1\"失败").arg(name) + why, QMessageBox::Ok);
    // The cleared sheet is still returned, so a result that is not null does not by itself mean
    // success.
    if (sheet_) calls_.ClearSheet(book_, sheet_);
  }
  return sheet_;
}

QList<int> TSheetWriter::CollectColumnEdges() const {
  QList<int> edges;
  // The edges come from the bands of the template, not from the built lines. A border shared by
  // two cells counts once: cells from 0 to 40 and from 40 to 100 give 0, 40 and 100.
  for (const QList<TReportLine*>* band : {&control_.FPageHeadLines, &control_.FColHeadLines, &control_.FSubtotalLines,
                                          &control_.FTotalLines, &control_.FPageFoodLines, &control_.FDetailLines})
    for (const TReportLine* line : *band)
      for (const TReportCell* cell : line->FCells)
        for (const int edge : {cell->FCellLeft, cell->FCellLeft + cell->FCellWidth})
          if (!edges.contains(edge)) edges << edge;
  // Sorting makes the index of an edge the number of the column that starts there, which
  // CellColumnRange relies on.
  std::sort(edges.begin(), edges.end());
  return edges;
}

std::pair<int, int> TSheetWriter::CellColumnRange(const TReportCell& cell) const {
  // With edges 0, 40, 100 and 160, a cell at 40 that is 120 wide finds its edges at 1 and 3. The
  // right edge closes the column before it, so the cell covers columns 1 to 2.
  const qsizetype left = edges_.indexOf(cell.FCellLeft);
  const qsizetype right = edges_.indexOf(cell.FCellLeft + cell.FCellWidth);
  const int first = left >= 0 ? int(left) : 0;
  const int last = right >= 0 ? int(right) - 1 : 0;
  // An edge the template lacks (a cell of its own width) keeps the cell in one column.
  return {first, std::max(first, last)};
}

int TSheetWriter::CellRowSpan(const TReportCell& cell) const {
  // In the body table a line split over two pages is one row, so owned cells on the continuation
  // of a line add nothing.
  if (!options_.fullPages) {
    int rows = 1;
    for (const TReportCell* owned : cell.FCellsList)
      if (owned->FOwnerLine && !owned->FOwnerLine->FOwnerLine) ++rows;
    return rows;
  }
  // On full pages an owner's area ends with its page, because other rows of the sheet lie between
  // it and the cells on the next page.
  if (!cell.FCellsList.isEmpty()) {
    int rows = 1;
    for (const TReportCell* owned : cell.FCellsList) {
      if (owned->FOwnerLine && owned->FOwnerLine->FOwnerLine) continue;
      if (!SamePage(*owned, cell)) break;
      ++rows;
    }
    return rows;
  }
  if (!cell.FOwnerCell) return 1;
  const TReportCell* before = CellBefore(cell);
  // The cell before it on the same page belongs to an area that already covers this one, so it
  // starts none of its own.
  if (before && SamePage(*before, cell)) return 1;
  const QList<TReportCell*>& owned = cell.FOwnerCell->FCellsList;
  const qsizetype at = owned.indexOf(const_cast<TReportCell*>(&cell));
  // The first owned cell on a new page starts an area for the rest of the merge there. With the
  // owner on page 1 and its owned cells on pages 1, 2 and 2, the owner spans two rows, the second
  // owned cell spans two, and the third gets 1 from the test above.
  int rows = 0;
  for (qsizetype i = std::max<qsizetype>(at, 0); i < owned.size() && SamePage(*owned[i], cell); ++i) ++rows;
  return std::max(rows, 1);
}

QString TSheetWriter::CellText(const TReportCell& cell) const {
  // The body table joins split lines, so the whole text is taken and the cut positions do not
  // matter.
  if (!options_.fullPages) return cell.FCellText;
  const TReportCell& source = cell.FOwnerCell ? *cell.FOwnerCell : cell;
  double number = 0;
  // Alignment 2 is right. A number that is to stay a number is written uncut in the owner, and the
  // owned cells stay empty so that it appears once.
  if (options_.keepNumber && source.FHorzAlign == 2 && rtl::TryStrToFloat(source.FCellText, number))
    return cell.FOwnerCell ? QString() : source.FCellText;
  QString text;
  // FLastChar 0 marks a part that shows no text, while FFirstChar 0 with FLastChar -1 marks a
  // range that is not cut.
  if (cell.FLastChar == 0) {
    text.clear();
  } else if (cell.FFirstChar != 0 || cell.FLastChar != -1) {
    // The lines of the text that this part of the cell shows, laid out as the engine cut them.
    TTextRec& layout = control_.FTextRec;
    const TextRecUse use(layout);
    try {
      // FFirstChar and FLastChar only fit a layout with the font and width of the source cell,
      // less one FFontExtHeight on either side; another width would break the lines elsewhere.
      layout.SetTextValue(source.FCellText, source.FCellWidth - 2 * source.FFontExtHeight, source.FLogFont);
      text = layout.GetTextByIndex(cell.FFirstChar, cell.FLastChar);
    } catch (const std::exception&) {
      // A text that cannot be laid out costs only its own cell; the export goes on.
      text = QStringLiteral("Error");
    }
  } else if (!cell.FOwnerCell) {
    text = cell.FCellText;
  } else if (cell.FOwnerCell->FFirstChar != 0 || cell.FOwnerCell->FLastChar != -1) {
    // Here the owner's range is cut but this cell's is not. It takes the whole text when it
    // directly follows the owner or a cell with a cut range; after another uncut cell it stays
    // empty, so the text is not repeated down the area.
    const TReportCell* before = CellBefore(cell);
    if (before && (before == cell.FOwnerCell || before->FLastChar != -1)) text = cell.FOwnerCell->FCellText;
  }
  // A part that begins at a line break would otherwise open with an empty line.
  if (cell.FOwnerCell && text.size() > 1 && text.front() == QLatin1Char('\n')) text.remove(0, 1);
  return text;
}

sheetpress::XlsCell TSheetWriter::CellRecord(const TReportCell& format, int col, int row, const QByteArray& text) const {
  sheetpress::XlsCell record{};
  record.Workbook = book_;
  record.Sheet = sheet_;
  record.Col = col;
  record.Row = row;
  // The record holds only a pointer, so the byte array has to live until SetCell returns. The
  // callers pass a local and a static one, not a temporary.
  record.Text = text.constData();
  record.Font = format.FLogFont;
  record.HorzAlign = format.FHorzAlign;
  record.VertAlign = format.FVertAlign;
  record.LeftLine = format.FLeftLine;
  record.TopLine = format.FTopLine;
  record.RightLine = format.FRightLine;
  record.BottomLine = format.FBottomLine;
  record.TextColor = format.FTextColor;
  record.BackColor = format.FBackGroundColor;
  record.KeepNumber = options_.keepNumber;
  return record;
}

void TSheetWriter::WriteExcelCell(const TReportCell& cell, int row) {
  // In the body table the owner's merge covers its owned cells, so they write nothing themselves.
  if (!options_.fullPages && cell.FOwnerCell) return;
  const auto [firstCol, lastCol] = CellColumnRange(cell);
  const TReportCell& source = options_.fullPages && cell.FOwnerCell ? *cell.FOwnerCell : cell;
  QString text = ReplaceMarks(CellText(cell));
  if (!options_.fullPages && source.HoldsPageNumber()) text.clear();
  const QByteArray gbk = rtl::ToGbk(text);
  Check(calls_.SetCell(CellRecord(source, firstCol, row, gbk)), "写入单元格");
  // From here on span counts the rows below the first, so 0 is a single row.
  const int span = CellRowSpan(cell) - 1;
  if (lastCol == firstCol && span == 0) return;
  static const QByteArray kEmpty;
  // The covered cells are written with the format but no text before the merge. An area of columns
  // 1 to 2 and rows 4 to 6 takes one cell with text and five empty ones.
  for (int r = row; r <= row + span; ++r)
    for (int c = firstCol; c <= lastCol; ++c)
      if (c != firstCol || r != row) Check(calls_.SetCell(CellRecord(cell, c, r, kEmpty)), "写入单元格");
  Check(calls_.MergedCell(sheet_, firstCol, lastCol, row, row + span), "合并单元格");
}

void TSheetWriter::WriteBodyData() {
  const QList<TReportLine*>& lines = control_.FLineList;
  const int firstPage = lines.isEmpty() ? 0 : lines.first()->FPageIndex;
  const int lastPage = control_.GetPageCount();
  for (const TReportLine* line : lines) {
    if (IsStopped()) return;
    const TLineStyle style = line->FLineStyle;
    if (style == lsPageBreak || style == lsPageFood || style == lsSubtotal || line->FIsEmptyLine) continue;
    if (line->FOwnerLine) {
      // The rest of a line the engine split over two pages: one row again.
      if (row_ > 0) Check(calls_.AddRowHeight(sheet_, row_ - 1, line->LineHeight()), "设置行高");
      continue;
    }
    if (style == lsPageHead && !options_.pageHeads) continue;
    if (style == lsColHead && !options_.colHeads) continue;
    // A total may stand on several pages; only the one on the last page is taken.
    if (style == lsTotal && line->FPageIndex != lastPage) continue;
    // Heads are repeated on each built page, so only those of the first page become rows. The
    // counts taken next tell SetupPage how many rows to repeat in print.
    if ((style == lsPageHead || style == lsColHead) && line->FPageIndex != firstPage) continue;
    if (style == lsPageHead) ++pageHeadRows_;
    if (style == lsColHead) ++colHeadRows_;
    Check(calls_.SetRowHeight(sheet_, row_, line->LineHeight()), "设置行高");
    for (const TReportCell* cell : line->FCells)
      if (!cell->FOwnerCell) WriteExcelCell(*cell, row_);
    if (LineDone) LineDone();
    ++row_;
  }
}

// Writes an empty row as high as the space left on the page. Setting spare_ to 0 keeps the later
// tests from adding a second one for that page.
void TSheetWriter::Filler() {
  Check(calls_.SetRowHeight(sheet_, row_, spare_), "设置行高");
  ++row_;
  spare_ = 0;
}

void TSheetWriter::WriteFullPages() {
  const QList<TReportLine*>& lines = control_.FLineList;
  int share = 0, rest = 0;
  spare_ = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const TReportLine* line = lines[i];
    const int page = line->FPageIndex;
    // At the first line of a page its line heights are summed ahead, because the space left must
    // be known before the page foot is reached.
    if (i == 0 || lines[i - 1]->FPageIndex != page) {
      int content = 0, count = 0;
      for (qsizetype j = i; j < lines.size() && lines[j]->FPageIndex == page; ++j, ++count)
        content += lines[j]->LineHeight();
      // 25, not 25.4: the workbook's page setup makes up for it.
      const int bottomMm = report::Trunc(control_.FBottomMargin * 25.0 / ppi_ + 0.5);
      // The paper height, top margin and bottomMm are millimetres, while avail is pixels less 3
      // percent: 297 - 15 - 15 = 267 mm at 96 pixels per inch gives about 979.
      const int avail = report::Round((control_.FPaperHeight - control_.FTopMargin1 - bottomMm) / 25.4 * ppi_ * 0.97);
      spare_ = avail - content;
      if (spare_ > 0) {
        share = rest = 0;
      } else {
        share = spare_ / count;  // toward zero
        rest = spare_ - share * count;
        spare_ = 0;
      }
    }
    if (IsStopped()) return;
    const bool lastOfPage = i + 1 == lines.size() || lines[i + 1]->FPageIndex != page;
    // A page break takes no row of its own; the space it leaves becomes the filler.
    if (line->FLineStyle == lsPageBreak) {
      if (spare_ > 0) Filler();
      continue;
    }
    // The filler goes above the first line of the page foot, which pushes the foot to the bottom
    // of the page. A foot that opens its page has nothing above it and gets none here.
    if (line->FLineStyle == lsPageFood && line->FRowIndex == 0 && i > 0 && lines[i - 1]->FPageIndex == page &&
        spare_ > 0)
      Filler();
    for (const TReportCell* cell : line->FCells) WriteExcelCell(*cell, row_);
    Check(calls_.SetRowHeight(sheet_, row_, line->LineHeight() - (lastOfPage ? rest + 1 : share)), "设置行高");
    if (LineDone) LineDone();
    ++row_;
    if (lastOfPage && spare_ > 0) Filler();
  }
}

void TSheetWriter::SetupPage() {
  sheetpress::XlsPrintOption option{};
  option.Sheet = sheet_;
  paint::PrinterInterface& printers = paint::Printers();
  // Without a printer, or when its list lacks the size, option.Paper is 0.
  if (const std::shared_ptr<QPrinter> printer = printers.Open()) {
    const QList<paint::Paper> papers = printers.Papers(*printer);
    const int index = report::PaperIndexBySize(papers, control_.FPaperWidth, control_.FPaperHeight, control_.FOrientation);
    option.Paper = index >= 0 ? papers[index].code : 0;
  }
  // Converts the margin to millimetres and back, and takes one off if the pixels differ. At 96
  // pixels per inch, 57 gives 15, which comes back as 58, so 14 is used; 58 gives 15 and comes
  // back as 58, so 15 stays.
  int bottom = report::Trunc(control_.FBottomMargin * 25.0 / ppi_ + 0.5);
  if (report::Trunc(bottom * double(ppi_) / 25 + 0.5) != control_.FBottomMargin) bottom = std::max(0, bottom - 1);
  option.Landscape = control_.FOrientation;
  option.TopMargin = control_.FTopMargin1;
  option.BottomMargin = bottom;
  option.LeftMargin = control_.FLeftMargin1;
  option.RightMargin = control_.FRightMargin1;
  // Full pages already hold their heads and feet as rows, so the repeat counts and flags keep
  // their zero values.
  if (options_.fullPages) {
    option.FooterPos = -1;
  } else {
    option.PageHeadRows = pageHeadRows_;
    option.ColHeadRows = colHeadRows_;
    if (options_.pageNumbers) option.Font = options_.pageNumberFont;
    option.FooterPos = options_.footerPos;
    option.RepeatPageHead = !options_.pageHeadsFirstOnly;
    option.RepeatColHead = !options_.colHeadsFirstOnly;
  }
  Check(calls_.SetPrintOption(option), "页面设置");
}
