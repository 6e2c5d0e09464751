#pragma once
// Sheetpress: flat export functions that write Excel 97 workbooks and PDF documents for the
// Report library and Tablewright.
//
// Texts are GBK (the system code page of the ANSI interface). Workbook, sheet, document and
// outline handles are opaque and owned by the library; a null handle means "none". The workbook
// functions with a result refuse a null workbook or sheet with SP_INVALID_HANDLE, so that a
// workbook that could not be created is not taken for one written; the other functions ignore
// it. Failures of the workbook functions are written to the program's daily log
// (platform/sys/DailyLog.h). Records are passed by value and keep the field order and types of
// the interface; pointers and handles take the platform's size. No exception leaves these
// functions.
//
// Where a function of the interface had no result but its writer's errors reach the caller,
// it returns one of the SP_* codes below instead (0 = done); callers that ignore the result
// behave as before.
#include <cstddef>
#include <cstdint>

#include "platform/paint/LogFont.h"

class QImage;

namespace sheetpress {

// The logical-font record of report templates, in its 92-byte form.
using LOGFONTW = paint::LOGFONTW;

// A Boolean of the interface: 32 bits of which only the low byte counts.
using Bool32 = int32_t;
inline bool IsTrue(Bool32 value) { return (value & 0xFF) != 0; }

// Colours are 0x00BBGGRR; kNoColor is "no colour" (no fill).
using Color = uint32_t;
inline constexpr Color kNoColor = 0x1FFFFFFF;

// Opaque handles.
struct XlsWorkbook;
struct XlsSheet;
struct PdfDocument;
struct PdfOutline;

// The cell record of SetCell.
struct XlsCell {
  XlsWorkbook* Workbook;
  XlsSheet* Sheet;
  int32_t Col;       // zero-based
  int32_t Row;       // zero-based
  const char* Text;  // GBK; "@/" is the empty-value marker
  LOGFONTW Font;     // height in screen pixels
  int32_t HorzAlign;  // 0 left, 1 centre, other right
  int32_t VertAlign;  // 0 top, 1 centre, other bottom
  Bool32 LeftLine;
  Bool32 TopLine;
  Bool32 RightLine;
  Bool32 BottomLine;
  Color TextColor;
  Color BackColor;   // kNoColor = no fill
  Bool32 KeepNumber;  // right-aligned numeric texts become numbers
};

// The print-option record of SetPrintOption.
struct XlsPrintOption {
  XlsSheet* Sheet;
  int32_t Paper;  // Windows paper code 1..41, 0 = the printer's default
  Bool32 Landscape;
  int32_t TopMargin;  // millimetres
  int32_t BottomMargin;
  int32_t LeftMargin;
  int32_t RightMargin;
  int32_t PageHeadRows;
  int32_t ColHeadRows;
  LOGFONTW Font;  // page-number footer font; lfHeight 0 = no footer
  int32_t FooterPos;  // 0 left, 1 centre, other right
  Bool32 RepeatPageHead;
  Bool32 RepeatColHead;
};

// The records keep the interface's field order with no padding of their own; on a 32-bit
// platform they are the 148 and 140 bytes of the interface.
static_assert(offsetof(XlsCell, Text) == 2 * sizeof(void*) + 8);
static_assert(offsetof(XlsCell, Font) == 3 * sizeof(void*) + 8);
static_assert(offsetof(XlsCell, HorzAlign) == offsetof(XlsCell, Font) + 92);
static_assert(offsetof(XlsCell, KeepNumber) == offsetof(XlsCell, HorzAlign) + 32);
static_assert(offsetof(XlsPrintOption, Font) == sizeof(void*) + 32);
static_assert(offsetof(XlsPrintOption, RepeatColHead) == offsetof(XlsPrintOption, Font) + 100);
static_assert(sizeof(void*) != 4 || (sizeof(XlsCell) == 148 && sizeof(XlsPrintOption) == 140));

// The frame rectangle of PdfSetPage.
struct FrameRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};

}  // namespace sheetpress

// Results of the functions that report their writer's errors.
enum : int32_t {
  SP_OK = 0,
  SP_INVALID_HANDLE = -1,  // a handle that the function requires is null
  SP_OUT_OF_RANGE = -2,    // a row or column outside the sheet (65536 rows, 256 columns)
  SP_WRITE_FAILED = -3,    // the file could not be written
  SP_FAILED = -4,          // any other error of the writer
  SP_REFUSED = -5,         // nothing done: the request conflicts with the sheet (overlapping merge)
};

// The functions below are the library's only exports; everything else is built hidden.
#pragma GCC visibility push(default)
extern "C" {

// ---- Workbooks -------------------------------------------------------------------------------

void InitXls();
// The workbook for FileName (GBK); an existing file of that name is read first. Nothing is
// written before CloseXlsFile. Null on failure (a name that is null, empty, no valid GBK or a
// folder; an existing file that is no workbook), with the reason in the daily log.
sheetpress::XlsWorkbook* CreateXlsFile(const char* fileName);
int32_t ClearSheet(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet);
// The first sheet named Name (names compared in the form they are written in, without regard to
// case) or still unused, cleared; otherwise a new sheet. Null when the workbook is null.
sheetpress::XlsSheet* AddXlsSheet(sheetpress::XlsWorkbook* workbook, const char* name);
// Width in screen pixels, converted with the measured default character. Errors are logged,
// not passed on.
void SetColumentWidth(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet,
                      int32_t firstCol, int32_t lastCol, int32_t width);
// Heights in screen pixels.
int32_t SetRowHeight(sheetpress::XlsSheet* sheet, int32_t row, int32_t height);
int32_t AddRowHeight(sheetpress::XlsSheet* sheet, int32_t row, int32_t height);
// SP_FAILED for a font face that is empty or no valid UTF-16 (a lone surrogate).
int32_t SetCell(sheetpress::XlsCell cell);
// SP_REFUSED, and nothing merged, when a corner lies inside an earlier merged area or the areas
// would overlap.
int32_t MergedCell(sheetpress::XlsSheet* sheet, int32_t col1, int32_t col2, int32_t row1,
                   int32_t row2);
// SP_OUT_OF_RANGE for head row counts that are negative or together more than a sheet's rows;
// SP_FAILED for a footer font face that is no valid UTF-16. Either way nothing is applied.
int32_t SetPrintOption(sheetpress::XlsPrintOption option);
int32_t AddPageBreak(sheetpress::XlsSheet* sheet, int32_t row);
// Writes the workbook and frees it. On failure the workbook stays alive and the caller frees it
// with FreeXls.
int32_t CloseXlsFile(sheetpress::XlsWorkbook* workbook);
void FreeXls(sheetpress::XlsWorkbook* workbook);
int32_t AddPricedure(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet,
                     const QImage* picture, int32_t col, int32_t row);
int32_t AddBmp(sheetpress::XlsWorkbook* workbook);

// ---- PDF documents -----------------------------------------------------------------------------
// Unit 1/72 inch, origin at the page's top-left corner, y downwards.

// Null when the file cannot be created, and for a name that is null, empty, no valid GBK or a
// folder.
sheetpress::PdfDocument* CreatePdfFile(const char* fileName);
// Finishes the file and frees the document. SP_WRITE_FAILED when the file could not be
// written completely; the incomplete file is removed then.
int32_t ClosePdfFile(sheetpress::PdfDocument* doc);
// Size of the current page; only before anything is drawn on it. With a frame, strokes it.
// SP_FAILED, and nothing done, for a side outside what a PDF page may have (3 to 14,400 units).
int32_t PdfSetPage(sheetpress::PdfDocument* doc, int32_t width, int32_t height, int32_t frameWidth,
                   const sheetpress::FrameRect* frame);
// With a parent: a child "第<number>页" to the current page, null result. Without: a top-level
// entry Title (or "表<index>") to the current page, returned for its children.
sheetpress::PdfOutline* AddOutline(sheetpress::PdfDocument* doc, sheetpress::PdfOutline* parent,
                                   int32_t number, int32_t index, const char* title);
void PdfNewPage(sheetpress::PdfDocument* doc);
// Grey level (0 black .. 1 white) for stroking and filling, a PDF dash array ("[ ] 0" solid,
// "[3 2] 0" dashed) and the line width.
void SetPdfLine(sheetpress::PdfDocument* doc, int32_t gray, const char* dash, double width);
void PdfDrawLine(sheetpress::PdfDocument* doc, long double x1, long double y1, long double x2,
                 long double y2);
// As PdfDrawLine without stroking; PdfStroke strokes the collected segments.
void PdfDrawLine1(sheetpress::PdfDocument* doc, long double x1, long double y1, long double x2,
                  long double y2);
void PdfStroke(sheetpress::PdfDocument* doc);
// Fill and stroke colour (components 0..1); unless noFill, also fills and strokes the
// rectangle (x1, y1)-(x2, y2).
void PdfBg(sheetpress::PdfDocument* doc, long double r, long double g, long double b,
           long double x1, long double y1, long double x2, long double y2,
           sheetpress::Bool32 noFill);
// Style: 1 bold, 2 italic, 4 underline. Size is the character height in units. Charset 1 is
// the system's default; texts are GBK in any case.
void PdfSetActiveFont(sheetpress::PdfDocument* doc, const char* faceName, int32_t style,
                      long double size, int32_t charset);
// (x, y) is the top-left corner of the text, as on screen; angle in degrees, counter-clockwise.
void PdfTextOut(sheetpress::PdfDocument* doc, long double x, long double y, long double angle,
                const char* text);
// As PdfTextOut for a zero-terminated UTF-16 text, which may hold characters that GBK lacks.
void PdfTextOutW(sheetpress::PdfDocument* doc, long double x, long double y, long double angle,
                 const char16_t* text);

}  // extern "C"
#pragma GCC visibility pop
