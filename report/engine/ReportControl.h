#pragma once
// The report control: holds a template (editing view) or the built pages of a report (preview),
// its settings, the selection and the shared text layout. Windows place it; the algorithms live in
// the engine's classes and files around it.
#include "platform/paint/LogFont.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportCell.h"
#include "report/engine/StatisticsPolicy.h"
#include "report/engine/TextRec.h"

class TBuildThread;
class TRepRichEdit;
class QContextMenuEvent;
class QMouseEvent;
class QPainter;
class QPaintEvent;

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The zoom last set on any report control.
extern std::atomic<int> CurrentReportZoom;

class TReportControl : public QWidget {
  Q_OBJECT

 public:
  explicit TReportControl(QWidget* owner = nullptr);
  ~TReportControl() override;

  QString FDataSource;
  QString FOtherDataSource;
  int FReportStyle = 0;
  int FProgramIndex = -1;
  paint::LOGFONTW FDefaultFont{};
  double FDefaultFontSize = 9.0;
  bool FModified = false;
  bool FPreviewStatus = false;
  bool FDesignStatus = true;
  bool FOnePagePrint = false;
  bool FAddXh = false;
  int FFbfxPrint = 1;
  QList<TReportLine*> FPageHeadLines;
  QList<TReportLine*> FColHeadLines;
  QList<TReportLine*> FDetailLines;
  QList<TReportLine*> FSubtotalLines;
  QList<TReportLine*> FTotalLines;
  QList<TReportLine*> FPageFoodLines;
  QList<TRect> FBesidesLines;
  QList<TReportLine*> FEmptyLines;
  bool FBesidesLine = false;
  int FBesidesLineWidth = 0;
  QString FEmptyViewValue;
  QList<int> FPageIndexList;
  int FCurPageNum = 0;
  int FCurPageFirstLineIndex = 0;
  int FCurPageLastLineIndex = 0;
  QList<TReportLine*> FLineList;  // owned
  QList<TReportCell*> FSelectCells;
  TReportCell* FEditCell = nullptr;
  int FReportScale = 100;
  int FPageWidth = 0;
  int FPageHeight = 0;
  int FPaperWidth = 210;
  int FPaperHeight = 297;
  bool FOrientation = false;
  int FLeftMargin = 0;
  int FRightMargin = 0;
  int FTopMargin = 0;
  int FBottomMargin = 0;
  paint::LOGFONTW FcellFont{};
  paint::LOGFONTW FcellFont_d{};
  int FLeftMargin1 = 20, FRightMargin1 = 20, FTopMargin1 = 20, FBottomMargin1 = 20;
  double FLeftMargin2 = 20.0, FRightMargin2 = 20.0, FTopMargin2 = 20.0, FBottomMargin2 = 20.0;
  QPoint FMousePoint;
  bool FLockWindow = false;
  QString FReportTitle;
  int FPaperLeftMargin = 0;
  int FPaperTopMargin = 0;
  TReportCell* FUpdateCell = nullptr;
  bool FIsRequest = false;
  int FPageEndPoint = 0;
  bool FFirstPageHeader = false;
  bool FLastPageFooter = false;
  bool FLastPageAllowEmptyLine = true;
  int FDefaultCellLeftMargin = 2;
  bool FPrepareing = false;
  int FStartPageNum = 1;
  int FTotalPageCount = 1;
  bool FUsePageNumParam = false;
  bool FAddPageFood = false;
  int FPageFoodPageNum = 0;
  QString FAddPageFoodText;
  paint::LOGFONTW FAddPageFoodFont{};
  int FAddPageFoodAlign = 0;
  // What reading for a build changed in the template: its own page-foot line, the empty cells of
  // subtotal and total lines given the empty-value text, the page-number cells cleared. A save of
  // the template writes the template as read.
  struct TBuildCellChange {
    QString Text, Value;  // as the build set them
    int HorzAlign = 0;
    QString StoredText, StoredValue;  // as read
    int StoredHorzAlign = 0;
  };
  const TReportLine* FAddedPageFoodLine = nullptr;
  QHash<const TReportCell*, TBuildCellChange> FBuildCellChanges;
  // Remembers the cell as read before a build changes it.
  void KeepCellAsRead(const TReportCell* cell);
  // Notes what the build made of it.
  void NoteBuildCellChange(const TReportCell* cell);
  bool FUpdateAll = false;
  bool FConversionM2 = false;
  bool FConversionM3 = true;
  double FLogScale = 1.0;
  TTextRec FTextRec;
  bool FRowInPage = false;
  bool FLastViewTotalLine = true;
  bool FIsToExcel = false;
  int FCopies = 1;
  bool FCollate = false;
  QStringList FPrivateParamList;
  QStringList FParamKeyValList;
  int FSampleViewOffset = 0;
  QByteArray FMSSampleView;
  int FVersion = 0;
  QString FFileName;
  QString FcurSampleViewDetile;
  bool FcurSampleViewFirstPageHead = false;
  bool fcurSampleViewLastPageFooter = false;
  bool fcurSampleViewLastPageAllowEmptyLine = false;
  QString fcurSampleViewEmptyViewValue;
  bool fcurSampleViewRowInPage = false;
  bool fcurSampleViewLastViewTotalLine = false;
  bool fcurSampleViewBesidesLine = false;
  int fcurSampleViewBesidesLinevalue = 0;
  int FcurSampleViewIndex = 0;
  QStringList FSampleViewBasicParamJson;
  QStringList FSampleViewAreaParamJson;
  bool Updating = false;

  // The caller's callbacks (none allowed) and the row number of the running build.
  TGetExpressValue FGetExpressValue = nullptr;
  TGetRowIndex FGetRowIndex = nullptr;
  TBeforePrint FBeforePrint = nullptr;
  int FCurrentRow = 1;
  void SetExpressValue(TGetExpressValue callback) { FGetExpressValue = callback; }
  void SetGetRowIndex(TGetRowIndex callback) { FGetRowIndex = callback; }
  void SetBeforePrint(TBeforePrint callback) { FBeforePrint = callback; }

  // Events, on the control's thread.
  std::function<void(TReportControl*, TLineStyle, QStringList&, TPrintParameters&, QList<TReportLine*>&,
                     QList<TCombineRequest>&)>
      OnBeforePrint;
  std::function<void(TReportControl*, bool)> OnReportChange;
  std::function<void(TReportControl*)> OnResize;
  std::function<void(TReportControl*, const QList<TReportCell*>&)> OnCellSelected;
  // A right-button press, after the control's own selection rule for it; the point is on the
  // screen.
  std::function<void(TReportControl*, Qt::MouseButton, QPoint globalPoint)> OnMouseDown;
  std::function<void(TReportControl*, bool addFinish)> OnAddPage;
  std::function<void(TReportControl*, bool terminated)> OnBuildFinish;

  // The page build. Prepare loads the template and builds its pages from the callbacks; a
  // Prepare while a build runs does nothing.
  TBuildThread* FBuildThread = nullptr;
  // The build lock. A running build's worker holds it while it changes the built lines, the page
  // list and their cells, and lets go whenever it waits for this control's thread; this thread
  // holds it while it reads them during a build: painting, paging, printing, the mouse. It is
  // recursive. Never hold it while waiting for the build to end (TerminateBuildThread, the
  // destructor): the worker may need it to end.
  std::recursive_mutex& BuildLock() const { return FBuildLock; }
  [[nodiscard]] std::unique_lock<std::recursive_mutex> LockBuild() const {
    return std::unique_lock<std::recursive_mutex>(FBuildLock);
  }
  void Prepare(const QString& fileName, const QString& reportTitle, bool notPrintPageNum, const QString& paraStr,
               int startPageNum, int totalPageCount, bool usePageNumParam, bool addPageFood, int pageFoodPageNum);
  void TerminateBuild();
  bool CanTerminateBuild() const { return FBuildThread != nullptr; }
  // Stops the build and waits a bounded time for its worker: true when there was none or it
  // ended (its lines discarded, no event); false when it did not end in time, and then no build
  // starts until it has. From inside a step of the build (an event or callback) only the soft
  // stop is asked, and the result is false.
  bool TerminateBuildThread();
  // After a hard stop that timed out: the discard once the worker has ended, looked for on a
  // timer until then.
  void ReapAbandonedBuild();
  int GetPageCount() const {
    const auto lock = LockBuild();
    return int(FPageIndexList.size());
  }
  // The end of a build on the control's thread: a terminated one leaves nothing.
  void BuildFinished(bool terminated);
  void DoAddPage(bool addFinish);
  // The build's merge on built lines: within lastLine (result its top), or across the last
  // rowCount lines of its style (result the page of the last built line); −1 when nothing merged.
  int Combine(int firstCell, int lastCell, int rowCount, int valueMode, TReportLine* lastLine);
  // Lays the built pages out again from the page of the line at lineIndex (after a merge across
  // built lines made placed lines taller): kept heads and feet go back to their pages, lines that
  // no longer fit are cut, split or moved to a new page with fresh heads, and the running totals
  // again equal the placed details. The last page stays open for the running build.
  void RepaginateFrom(int lineIndex);
  // Every cell of the line leaves its owner's merge; the owner is measured again.
  void DetachOwnedCells(TReportLine* line);
  // The line's merge owners measured again, nothing left over for a next page.
  void RecalcOwnerCells(TReportLine* line);
  // Cuts the line's merged cells at the page end: which text rows show here and which go on.
  void FitLineToPageEnd(TReportLine* line, bool refresh);
  // A line placed last on its page: its merged cells cut (FitLineToPageEnd), then the line itself
  // when it still reaches past the page end; the blocks it belongs to end with it.
  void CutLineToPageEnd(TReportLine* line);

  void CalcWndSize();
  void ChangeModified(bool value);

  // The in-place cell editor: a hidden child of the control, shown over the cell being edited.
  TRepRichEdit* FInplaceEdit = nullptr;
  // Paging through built pages: nothing in the editing view or when the page is shown already;
  // the open editor's text goes into its cell and the selection is cleared.
  void FirstPage();
  void PriorPage();
  void NextPage();
  void LastPage();
  // One sample page of a template without data: heads, empty detail lines to the page end and
  // the foot with "1" for page numbers, zoomed to fit nWidth x nHeight.
  void ViewPrepare(const QString& fileName, int nWidth, int nHeight);
  // Keeps the editor that sample views and other hosts draw rich text with.
  void SetRichEdit(TRepRichEdit* rich);
  // The editor's change handler while a cell is edited: unit symbols, growth of the cell.
  void InplaceEditChange();
  // Export to a workbook: a shorter page at 96 dpi and no unit-symbol conversions.
  void SetIsToExcel(bool value);
  void CancelSelect();
  void DoCellSelected();
  // The lines of the editing view.
  int GetRowCount() const { return int(FLineList.size()); }
  // Clears the selection and frees the editing view's lines; refused (and logged) during a build,
  // whose worker still places lines.
  void ResetContent();
  // A different source name clears every cell's expression.
  void SetDataSource(const QString& value);
  // The version of the template file FFileName (also kept in FVersion); 0 without the file.
  int getVersion();
  // The number of sample views in the template file FFileName, walked within the file's bytes;
  // 0 for a missing file or a damaged block.
  int GetSampleViewNum() const;
  // Appends a one-cell page-foot line below the template's lines (the text, font and horizontal
  // alignment given, bottom-aligned); its room comes out of the bottom margin, which the printer's
  // unprintable bottom band limits. Without a usable printer the margin stays.
  // The geometry of a template just read: cells packed from the left margin, heights from the
  // texts, lines one below the other from the first line's top. Text rectangles wait for the
  // next layout.
  void ReplaceReport();
  TReportLine* AddPageFoodLine(const QString& text, const paint::LOGFONTW& font, int algin);
  // Writes the open editor's text into its cell and hides the editor; updateCell makes the next
  // paint draw only that cell.
  void CloseInplaceEdit(bool updateCell);
  // Writes the open editor's text into its cell; the editor stays open.
  void CommitInplaceEdit();
  // Opens the editor over a cell's text.
  void OpenInplaceEdit(TReportCell* cell);

  // The mouse. A selection or a drag lasts from the button press to its release (Qt's mouse grab
  // in place of a message loop of its own); keyFlags: 1 left button, 4 shift, 8 control.
  void StartMouseSelect(QPoint point, bool bSelectFlag, int shiftDown);
  // Extends the selection to the rectangle between the anchor and point.
  void MouseMoveHandler(QPoint point, int keyFlags);
  // Drags the line height or the column border under point.
  void StartMouseDrag(QPoint point);
  // The guide line of a drag, shown over the view while the drag lasts; null otherwise.
  QWidget* DragGuideLine() const;

  // Painting of the view: rect is the area to paint in window pixels at the zoom. The window's
  // paint events come here; tests paint into images the same way.
  void WMPaint(QPainter& painter, const QRect& rect);
  // A watermark drawn under the page: once per painted or printed page before its cells, and on
  // the screen over each cell's background (isPre: screen). The rectangle is in device pixels,
  // for the screen's page at 100 %.
  std::function<void(QPainter&, const TRect&, bool isPre)> OnDrawWatermark;
  // Invalidates a model rectangle on the window (zoom applied).
  void InvalidateRect(const TRect& rect, bool erase);
  // Clears the rectangle (model pixels) of the window to white: it is painted afresh from the
  // white page and what lies on it.
  void EraseRect(const TRect& rect);

  // Drops from the selection the cells that a layout pass freed with their lines, and tells
  // OnCellSelected when it did.
  void DropFreedSelection();
  // The layout pass: lines stacked in the editing view and during a build, pages laid out again
  // in a built report.
  void UpdateLines();
  // Where the pass starts in a built report: the shown page's first line (line 0 with
  // FUpdateAll), or the first line of an earlier page holding a cell that the shown page's first
  // detail is merged into.
  int PreviewRestartLine() const;

  // Editing the structure of a template.
  void NewTable(int phRowNum, int phColNum, int ctRowNum, int ctColNum, int dtRowNum, int dtColNum, int pfRowNum,
                int pfColNum, int stRowNum, int stColNum, int ttRowNum, int ttColNum);
  bool CanAdd() const { return FSelectCells.size() < 2; }
  void AddLine();
  bool CanInsert() const { return !FSelectCells.isEmpty(); }
  void InsertLine();
  void DeleteLine();
  void AddNewLine(TLineStyle lineStyle, int colCount);
  void AddCell();
  void InsertCell();
  void DeleteCell();
  void CellEqually();

  // Merging and splitting selected cells.
  bool CanCombine() const;
  void CombineCell();
  bool CanSplit() const;
  void SplitCell();
  // Number below 1 does nothing.
  void VSplitCell(int number);
  // The build's merge on the caller's total lines (x positions): within the last line, or across
  // its last rowCount lines whatever their style; no relayout.
  void CombineTotal(int firstCell, int lastCell, int rowCount, int valueMode, QList<TReportLine*>& totalLines);

  // Selection and properties.
  bool AddSelectedCell(TReportCell* cell);
  bool RemoveSelectedCell(TReportCell* cell);
  void RemoveAllSelectedCell();
  bool IsCellSelected(const TReportCell* cell) const;
  TReportCell* CellFromPoint(QPoint point) const;
  void SetCellAlign(int newHorzAlign, int newVertAlign);
  void SetCellColor(unsigned newTextColor, unsigned newBackColor);
  void SetCellDiagonal(unsigned newDiagonal);
  void SetCellValue(const QString& cellValue);
  void SetCellLeftMargin(int leftMargin);
  void SetCellFontStyle(int weight, int italic, int underline);
  // The background picture's alignment and display mode of each selected cell's target.
  void SetCellImage(int hAlign, int vAlign, int displayMode);
  void SetCellFont(const paint::LOGFONTW& cellFont, double size);
  // Border flags and widths in millimetres.
  void SetCellLines(bool leftLine, bool topLine, bool rightLine, bool bottomLine, double leftWidth, double topWidth,
                    double rightWidth, double bottomWidth);
  // The fonts of whole line styles; a style without a font keeps its own.
  void BatchSetFont(const std::optional<QFont>& pageHeadFont, const std::optional<QFont>& colHeadFont,
                    const std::optional<QFont>& detailFont, const std::optional<QFont>& pageFoodFont,
                    const std::optional<QFont>& subtotalFont, const std::optional<QFont>& totalFont);
  // The cells at the selected cells' template positions on every built page and in the template.
  void BatchCellProperty(const paint::LOGFONTW& logFont, unsigned textColor, unsigned bkColor, bool leftLine,
                         bool topLine, bool rightLine, bool bottomLine, double leftLineWidth, double topLineWidth,
                         double rightLineWidth, double bottomLineWidth, double fontSize, int horzAlign,
                         int vertAlign);
  // The font of the first selected cell.
  std::optional<QFont> getcellfont() const;

  // Prints the built pages on the current printer at the template's paper; with canSelect a print
  // dialog offers the pages in the numbers they show. No usable printer throws
  // paint::PrinterError ("未安装打印机"); a cancelled dialog prints nothing.
  void PrintIt(bool canSelect);

  // Page setup, in millimetres.
  TRect GetMargin() const;
  void SetMargin(int left, int top, int right, int bottom);
  void SetPageSize(int pageHeight, int pageWidth, bool landscape);
  void SetScale(int value);
  void SetDefaultFont(const paint::LOGFONTW& value);

  // What the builds do with the running subtotals and totals; the library's bare sums unless a
  // host set its own. Set it before a build, never during one.
  const report::StatisticsPolicy& Statistics() const {
    return FStatistics ? *FStatistics : report::DefaultStatistics();
  }
  void SetStatistics(std::shared_ptr<const report::StatisticsPolicy> policy) { FStatistics = std::move(policy); }

  // The running page subtotals and totals of a build (none outside one).
  QList<TReportLine*>* FCurSubTotalLines = nullptr;
  QList<TReportLine*>* FCurTotalLines = nullptr;

  // Page ends of a build.
  int PageFootTop();
  // Lowest y of body lines: above the foot when includeFoot, less the running subtotals, and the
  // running totals unless they show on the last page only.
  void SetPageEndPoint(bool includeFoot);
  // 0 fits (perhaps once cut), 1 must be split, 2 must move to the next page.
  int LineFitsPage(int top, int pageIndex, const TReportLine* line) const;
  bool NextLineBreaks(const QList<TReportLine*>& list, int index) const;
  // The continuation of line on the next page; its cells join the merges of the cells they continue.
  TReportLine* SplitLine(TReportLine* line, int top, int pageIndex);
  // One frame per page around its lines between page head and page foot.
  void BuildBesidesLines();
  // The bold frame switched on as one frame around the body lines of the whole list, as an
  // example figure shows it, and painted.
  void SetExampleFigureBeside();
  // "&-" and "&+" of every line but details become the page number and the page count.
  void SubstitutePageNumbers();

  // Fills one batch of cloned lines: the before-print callbacks, merges within lines, values and
  // cell formats. ppNotPrint frees the batch. Requests it did not carry out stay in combines.
  void FillLineValues(QList<TReportLine*>& lines, TPrintParameters& parameter, QList<TCombineRequest>& combines);

  // The template file. True when the file was written: a declined overwrite, a template that
  // cannot be written out and a failed write give false (each said to the user but the first).
  bool SaveToFile(const QString& fileName, bool request);
  bool SaveToFileEx() { return SaveToFile(FFileName, false); }
  bool LoadFromFileXE(const QString& fileName, int loadMode, int viewIndex);
  // Shows the sample views of the template's file and waits until that window is closed.
  void UpdateSampleViewInfo();
  // Appends the page on display, with a description asked of the user, as a new sample view of
  // the template's file; paramJsonStr (else the shown view's parameters) goes with it. The file
  // is replaced in one step; a failure is shown and leaves it as it was.
  void SaveSampleViewToFile(const QString& paramJsonStr);
  // Reads an old-format template, rewrites its file in the current format and reads that back;
  // true once the old file was read.
  bool LoadFromFile(const QString& fileName);

  // Frees every line of every list and empties the page state.
  void ClearAllLines();
  // The line lists of the template by style; null for page-break lines.
  QList<TReportLine*>* StyleList(TLineStyle style);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::shared_ptr<const report::StatisticsPolicy> FStatistics;
  // The template lines of the style lists: page head, column head, detail, subtotal, total, foot.
  QList<TReportLine*> TemplateLines() const;
  // Those lines one below the other from the top margin.
  void StackTemplateLines();
  void InvalidateGrown(const TRect& rect);
  // After a whole template was read: laid out for editing, or distributed by style for a build.
  void MakeTemplateReady();
  // The sample-view block of the template's file as it now stands on disk.
  void ReadSampleViewBlock();
  void ShowMissingFile(const QString& fileName);
  void ShowUnrecognised();
  void ShowUnreadable(const QString& fileName, const std::exception& error);
  void DeleteLines(QList<TReportLine*>& lines);
  void PlaceLineRepaint(TReportLine* line);
  void ClearPageNumberCells();
  void FitOwnerTop(TReportCell* cell);
  void FitOwnedPiece(TReportCell* cell);
  QList<TReportLine*> PageLines() const;
  // Drops an ended, abandoned build and every line the control holds.
  void DiscardBuild();
  mutable std::recursive_mutex FBuildLock;

  // A mouse operation between press and release.
  enum class MouseMode { None, Select, LineDrag, BorderDrag };
  struct MouseDrag {
    MouseMode mode = MouseMode::None;
    TReportCell* anchor = nullptr;  // selection anchor, or the dragged cell
    int low = 0, high = 0;          // the limits of the guide line
    int position = 0;               // where the guide line is
    QList<TReportCell*> moving;     // cells whose right border moves
    QList<TReportCell*> templateCells;  // template cells that follow on built pages
  };
  MouseDrag FDrag;
  QWidget* FGuideLine = nullptr;
  void ShowGuideLine(int position);
  void EndMouseDrag();
  void FinishLineDrag();
  void FinishBorderDrag();

  // A merge asked while the pages are laid out again leaves the layout to the running pass.
  bool FRepaginating = false;
  // The layout pass of a built report (the preview): the pages from the shown one on, or all of
  // them with FUpdateAll, laid out again; heads and feet kept, subtotals and totals rebuilt from the
  // placed details, lines cut or split at the new page ends.
  void UpdateBuiltLines();
  void LayOutBuiltPages(QList<TReportLine*>& heads, QList<TReportLine*>& colHeads, QList<TReportLine*>& feet,
                        QList<TReportLine*>& details, QList<TReportLine*>& keptTotals);
  // RepaginateFrom's pass; lines it did not place again stay in the four lists.
  void LayOutAgain(int lineIndex, QList<TReportLine*>& heads, QList<TReportLine*>& colHeads,
                   QList<TReportLine*>& feet, QList<TReportLine*>& body);
};
