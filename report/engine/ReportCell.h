#pragma once
// The lines and cells of a report template and of its built pages. All lengths are screen pixels
// at zoom 100; border widths exist in millimetres (drawn) and in pixels (laid out).
#include "platform/paint/LogFont.h"
#include "report/engine/BackImage.h"
#include "report/engine/TextRec.h"

#include <QList>
#include <QString>
#include <atomic>
#include <memory>

class QPainter;
class TRepRichEdit;
class TReportControl;
class TReportLine;

enum TLineStyle { lsPageHead, lsColHead, lsDetail, lsPageFood, lsPageBreak, lsSubtotal, lsTotal };

// Process-wide unit-symbol conversions of SetCellText.
extern std::atomic<bool> ConvertM2Enabled;
extern std::atomic<bool> ConvertM3Enabled;

inline constexpr unsigned kNoBackColor = 0x1FFFFFFF;

class TReportCell {
 public:
  TReportCell();
  ~TReportCell();
  TReportCell(const TReportCell&) = delete;
  TReportCell& operator=(const TReportCell&) = delete;

  int FLeftMargin = 0;
  TReportLine* FOwnerLine = nullptr;
  TReportCell* FOwnerCell = nullptr;
  QList<TReportCell*> FCellsList;  // references, by page index then top
  bool FIsSubtotal = false;
  int FCellIndex = -1;
  int FCellLeft = 0;
  int FCellWidth = 0;
  TRect FCellRect;
  TRect FTextRect;
  int FDragCellHeight = 0;
  int FMinCellHeight = 0;
  int FRequiredCellHeight = 0;
  int FRequestMinHeight = 0;
  bool FLeftLine = true;
  int FLeftLineWidth = 1;
  double FLeftLineWidthEx = 0;
  bool FTopLine = true;
  int FTopLineWidth = 1;
  double FTopLineWidthEx = 0;
  bool FRightLine = true;
  int FRightLineWidth = 1;
  double FRightLineWidthEx = 0;
  bool FBottomLine = true;
  int FBottomLineWidth = 1;
  double FBottomLineWidthEx = 0;
  unsigned FDiagonal = 0;
  unsigned FTextColor = 0;
  unsigned FBackGroundColor = kNoBackColor;
  int FHorzAlign = 0;
  int FVertAlign = 0;
  QString FCellText;
  QString FCellValue;
  paint::LOGFONTW FLogFont{};
  double FFontSize = 0;
  int FFontExtHeight = 0;
  int FFirstChar = 0;
  int FLastChar = -1;
  int FLeavingsTextHeight = 0;
  TBackImage FBackImage;
  // A statistics cell of a host's policy: its formula over the running sum, the sum, the decimal
  // limits of the result, and whether a zero result is left blank; FFormulaCode is the policy's
  // compiled FFormula. The line copy carries none of them: copies start as below.
  QString FFormula;
  QString FTotalValue = QStringLiteral("0");
  int FTotalMinDecimal = 0;
  int FTotalMaxDecimal = -1;
  bool FClearZero = true;
  std::shared_ptr<const void> FFormulaCode;

  TReportControl* Control() const;

  void SetLeftMargin(int value);
  void SetOwnerLine(TReportLine* line) { if (line) FOwnerLine = line; }
  int OwnedCellCount() const { return int(FCellsList.size()); }
  void SetCellLeft(int value);
  void SetCellWidth(int value);
  int CellTop() const;
  int CellHeight() const;
  int OwnerLineHeight() const;
  void SetCellText(const QString& value);
  void SetCellValue(const QString& value);
  void SetLogFont(const paint::LOGFONTW& value);
  void SetFontSize(double value);
  void SetLeftLine(bool value);
  void SetTopLine(bool value);
  void SetRightLine(bool value);
  void SetBottomLine(bool value);
  void SetLeftLineWidth(int value);
  void SetTopLineWidth(int value);
  void SetRightLineWidth(int value);
  void SetBottomLineWidth(int value);
  void SetLeftLineWidthEx(double value);
  void SetTopLineWidthEx(double value);
  void SetRightLineWidthEx(double value);
  void SetBottomLineWidthEx(double value);
  void SetBkColor(unsigned value) { FBackGroundColor = value; }
  void SetTextColor(unsigned value) { FTextColor = value; }
  // The value holds "&-" or "&+", which become the page number and the page count.
  bool HoldsPageNumber() const {
    return FCellValue.contains(QStringLiteral("&-")) || FCellValue.contains(QStringLiteral("&+"));
  }

  // Font height + trunc(1.5 g) + trunc(0.5 g) + top and bottom border widths.
  int OneRowHeight() const;
  void CalcMinCellHeight();
  // The cell's text (a placeholder character when empty or the empty-value mark) laid out at the
  // cell's width less its side pads: the whole height and the height of one row.
  void MeasureText(int& height, int& rowHeight) const;
  void CalcCellRect();
  void AddOwnedCell(TReportCell* cell, TReportCell* priCell, bool calc);
  void RemoveOwnedCell(TReportCell* cell);
  void RemoveAllOwnedCell();
  bool IsCellOwned(const TReportCell* cell) const { return FCellsList.contains(const_cast<TReportCell*>(cell)); }
  void CopyCell(const TReportCell& cell, bool insert);
  // The place, borders, diagonal, colours, alignment and font of the cell; nothing of its text,
  // heights beyond the dragged one, picture or merge.
  void CopyFrame(const TReportCell& cell);
  // Draws the cell on a window or image at the control's zoom; bPrint false adds the editing grid.
  void PaintCell(QPainter& painter, bool bPrint);
  // Draws the cell on a printer page in its device pixels, less the printable area's offsets.
  void PrintCell(QPainter& painter);
  // Loads the cell's text into the editor with the unit-symbol fonts.
  void SetRichText(TRepRichEdit& richEdit) const;
  void SetBackImageAlign(int hAlign, int vAlign);
  void SetBackImageDisplayMode(int mode);

 private:
  void MeasureLineGap();
  void Invalidate(bool erase);
};

class TReportLine {
 public:
  TReportLine();
  ~TReportLine();
  TReportLine(const TReportLine&) = delete;
  TReportLine& operator=(const TReportLine&) = delete;

  int FRowIndex = 0;
  TReportControl* FReportControl = nullptr;
  QList<TReportCell*> FCells;  // owned
  int FIndex = 0;
  int FMinHeight = 0;
  int FDragHeight = 0;
  int FOldDragHeight = 0;
  int FLineTop = 0;
  TRect FLineRect;
  TReportLine* FOwnerLine = nullptr;
  TLineStyle FLineStyle = lsDetail;
  int FPageIndex = -1;
  int FRequestHeight = 0;
  bool FIsEmptyLine = false;
  bool FAllowLine = true;
  bool FIsTotal = false;

  int LineHeight() const { return std::max(FDragHeight, FMinHeight); }
  void SetLineHeight(int value) { FDragHeight = value; }
  void SetLineTop(int value);
  TRect LineRect();
  TRect RowRect();
  void CalcLineHeight();
  void CalcMinHeight();
  void CreateLine(int lineLeft, int cellNumber, int pageWidth);
  void CopyLine(const TReportLine* line, bool insert);
  // Takes ownership; sets the cell's line.
  void AppendCell(TReportCell* cell);
  void InsertCell(int index, TReportCell* cell);
  // Removes and frees.
  void DeleteCell(TReportCell* cell);
};

// Merging within built lines; the page build's form of Combine. −1 unless a merge took place.
// anyStyle takes the last rowCount lines that are no continuations, whatever their style;
// topIndex, when given, receives the place in list of the topmost line merged across.
int CombineInList(int leftX, int rightX, int rowCount, TReportControl* control, TReportLine* line,
                  QList<TReportLine*>& list, int valueMode, bool anyStyle = false, int* topIndex = nullptr);
