// The workbook exports: a null workbook or sheet (a workbook that could not be created) is
// refused with SP_INVALID_HANDLE, and the workbook layer's errors come back as results, never as
// exceptions. Every failure is written to the program's daily log.
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/sys/DailyLog.h"
#include "platform/xls/XlsError.h"
#include "sheetpress/Ansi.h"
#include "platform/paint/Screen.h"
#include "sheetpress/Sheetpress.h"
#include "sheetpress/XlsBook.h"

using sheetpress::XlsSheet;
using sheetpress::XlsWorkbook;

namespace {

// The text names the file: the workbook layer's errors do, others get `file` in front.
void Report(const char* function, const QString& file, const QString& what) {
  // The entry reads Sheetpress, a dot and the export's name, so a log line leads back to the call
  // that failed.
  sys::DailyLog(QStringLiteral("Sheetpress.") + QLatin1String(function),
                file.isEmpty() ? what : file + QStringLiteral(": ") + what);
}

// Runs the body of an export and turns whatever it throws into SP_FAILED plus a log entry, because
// no exception may leave an extern "C" function for a caller that cannot catch it. The body's own
// result passes through unchanged. Exports that return a pointer set a captured variable instead
// and ignore the code.
template <class F>
int32_t Guarded(const char* function, F&& body, const QString& file = QString()) {
  try {
    return body();
  } catch (const xls::XlsError& e) {
    // An error that already names its file gets an empty prefix here, otherwise the log would show
    // the path twice.
    Report(function, e.FileName().isEmpty() ? file : QString(), e.Text());
    return SP_FAILED;
  } catch (const std::exception& e) {
    Report(function, file, QString::fromUtf8(e.what()));
    return SP_FAILED;
  } catch (...) {
    Report(function, file, QStringLiteral("unknown error"));
    return SP_FAILED;
  }
}

// Rows and columns count from 0, so kMaxRows and kMaxColumns themselves are already outside.
bool InSheet(int row, int col) {
  return row >= 0 && row < xls::kMaxRows && col >= 0 && col < xls::kMaxColumns;
}

// A twip is 1/1440 inch: at 96 pixels per inch, 20 pixels become 20 / 96 * 1440 = 300.
long Twips(int pixels) {
  return std::lround(double(pixels) / paint::ScreenPixelsPerInch() * 1440.0);
}

// The most a row of the sheet holds. Taller rows (the filler row of a nearly empty page) get
// that much and negative ones none, so that one row never costs the caller its sheet.
constexpr long kMaxRowTwips = 8192;
// Clamps while the value is still a long, before it narrows to int. At 96 pixels per inch a row of
// 600 pixels asks for 9000 twips and gets 8192.
int RowTwips(long twips) { return int(std::clamp(twips, 0L, kMaxRowTwips)); }

}  // namespace

extern "C" {

// Nothing has to be set up ahead of the other exports: the default character is measured whenever
// a workbook is opened.
void InitXls() {}

// The caller owns the returned workbook and gives it up through CloseXlsFile or FreeXls. Null
// means failure, with the reason in the log.
XlsWorkbook* CreateXlsFile(const char* fileName) {
  const std::optional<QString> named = sheetpress::FileArgument(fileName);
  if (!named) {
    Report("CreateXlsFile", {}, QStringLiteral("no usable file name (null, empty, no valid GBK or a folder)"));
    return nullptr;
  }
  const QString path = *named;
  XlsWorkbook* result = nullptr;
  Guarded(
      "CreateXlsFile",
      [&] {
        // The assignment comes after OpenWorkbook has returned, so an exception leaves result
        // null.
        result = sheetpress::OpenWorkbook(path).release();
        return SP_OK;
      },
      path);
  return result;
}

int32_t ClearSheet(XlsWorkbook* workbook, XlsSheet* sheet) {
  if (!workbook || !sheet) return SP_INVALID_HANDLE;
  return Guarded("ClearSheet", [&] {
    sheet->sheet->Clear();
    return SP_OK;
  });
}

// The workbook owns the returned handle, so it ends with the workbook and the caller must not
// delete it. A name that is already there, compared without case, yields that sheet, emptied.
XlsSheet* AddXlsSheet(XlsWorkbook* workbook, const char* name) {
  if (!workbook) return nullptr;
  XlsSheet* result = nullptr;
  Guarded("AddXlsSheet", [&] {
    result = sheetpress::AddSheet(*workbook, sheetpress::FromAnsi(name));
    return SP_OK;
  });
  return result;
}

// Returns nothing, so a failure shows only in the log. With an average character 8 pixels wide, 80
// pixels become 80 / 8 * 256 = 2560 units. That average is shared by the whole process and renewed
// whenever a workbook is opened.
void SetColumentWidth(XlsWorkbook* workbook, XlsSheet* sheet, int32_t firstCol, int32_t lastCol,
                      int32_t width) {
  if (!workbook || !sheet) return;
  Guarded("SetColumentWidth", [&] {
    sheet->sheet->SetColumnWidth(firstCol, lastCol, sheetpress::PixelsToColumnWidth(width));
    return SP_OK;
  });
}

int32_t SetRowHeight(XlsSheet* sheet, int32_t row, int32_t height) {
  if (!sheet) return SP_INVALID_HANDLE;
  if (row < 0 || row >= xls::kMaxRows) return SP_OUT_OF_RANGE;
  return Guarded("SetRowHeight", [&] {
    sheet->sheet->SetRowHeight(row, RowTwips(Twips(height)));
    return SP_OK;
  });
}

// Grows the row from its present height, so repeated calls add up and a negative height shrinks
// it, down to 0 at the least. At 96 pixels per inch, a row of 300 twips plus 10 pixels gives 450.
int32_t AddRowHeight(XlsSheet* sheet, int32_t row, int32_t height) {
  if (!sheet) return SP_INVALID_HANDLE;
  if (row < 0 || row >= xls::kMaxRows) return SP_OUT_OF_RANGE;
  return Guarded("AddRowHeight", [&] {
    sheet->sheet->SetRowHeight(row, RowTwips(sheet->sheet->RowHeight(row) + Twips(height)));
    return SP_OK;
  });
}

int32_t SetCell(sheetpress::XlsCell cell) {
  if (!cell.Workbook || !cell.Sheet) return SP_INVALID_HANDLE;
  // WriteCell itself tests only the handles, so the position has to be checked here.
  if (!InSheet(cell.Row, cell.Col)) return SP_OUT_OF_RANGE;
  return Guarded("SetCell", [&] {
    sheetpress::WriteCell(cell);
    return SP_OK;
  });
}

// The columns come before the rows here, while InSheet and CellRange take the row first.
int32_t MergedCell(XlsSheet* sheet, int32_t col1, int32_t col2, int32_t row1, int32_t row2) {
  if (!sheet) return SP_INVALID_HANDLE;
  if (!InSheet(row1, col1) || !InSheet(row2, col2)) return SP_OUT_OF_RANGE;
  return Guarded("MergedCell", [&] {
    return sheetpress::MergeCells(*sheet, col1, col2, row1, row2) ? int32_t(SP_OK)
                                                                   : int32_t(SP_REFUSED);
  });
}

int32_t SetPrintOption(sheetpress::XlsPrintOption option) {
  if (!option.Sheet) return SP_INVALID_HANDLE;
  // Checked in 64 bits first, because ApplyPrintOption adds the two head row counts as plain ints.
  if (!sheetpress::HeadRowsInSheet(option)) return SP_OUT_OF_RANGE;
  return Guarded("SetPrintOption", [&] {
    sheetpress::ApplyPrintOption(option);
    return SP_OK;
  });
}

int32_t AddPageBreak(XlsSheet* sheet, int32_t row) {
  if (!sheet) return SP_INVALID_HANDLE;
  if (row < 0 || row >= xls::kMaxRows) return SP_OUT_OF_RANGE;
  return Guarded("AddPageBreak", [&] {
    sheet->sheet->AddPageBreak(row, 0, 255);
    return SP_OK;
  });
}

// Only a successful save frees the workbook, and its sheet handles with it. After a failure the
// caller still owns it and may try again or call FreeXls.
int32_t CloseXlsFile(XlsWorkbook* workbook) {
  if (!workbook) return SP_INVALID_HANDLE;
  const int32_t result = Guarded("CloseXlsFile", [&] {
    workbook->book->Save();
    return SP_OK;
  });
  // A workbook that could not be written stays for FreeXls.
  if (result != SP_OK) return SP_WRITE_FAILED;
  delete workbook;
  return SP_OK;
}

// Gives the workbook up without a call to Save; null is allowed. A workbook that CloseXlsFile
// closed with SP_OK is already deleted and must not come here.
void FreeXls(XlsWorkbook* workbook) { delete workbook; }

int32_t AddPricedure(XlsWorkbook* workbook, XlsSheet* sheet, const QImage* picture, int32_t col,
                     int32_t row) {
  if (!workbook || !sheet) return SP_INVALID_HANDLE;
  if (!picture) return SP_OK;
  // The picture spans two rows and eleven columns, so its far corner must fit as well. The near
  // corner is tested first, which keeps row + 1 and col + 10 from overflowing.
  if (!InSheet(row, col) || !InSheet(row + 1, col + 10)) return SP_OUT_OF_RANGE;
  return Guarded("AddPricedure", [&] {
    // Column 2, row 10 gives 2R10.jpg in the current directory.
    const QString file = QDir::current().filePath(QStringLiteral("%1R%2.jpg").arg(col).arg(row));
    // Both results are cast because a lambda without a declared return type needs the same type
    // from each return.
    if (!picture->save(file, "JPG")) return int32_t(SP_WRITE_FAILED);
    sheet->sheet->AddPictureFile(file, xls::CellRange{row, col, row + 1, col + 10});
    return int32_t(SP_OK);
  });
}

int32_t AddBmp(XlsWorkbook* workbook) {
  if (!workbook) return SP_INVALID_HANDLE;
  return Guarded("AddBmp", [&] {
    // A 70 x 50 pixel picture at column 2, row 10 covers about two columns and three rows.
    xls::Sheet& first = workbook->book->SheetAt(0);
    // Whatever the first sheet held is dropped before the picture goes in.
    first.Clear();
    first.AddPictureFile(QDir::current().filePath(QStringLiteral("0R01.jpg")),
                         xls::CellRange{10, 2, 12, 3});
    return SP_OK;
  });
}

}  // extern "C"
