#pragma once
// The Sheetpress workbook calls with which a built report becomes a sheet, behind an interface
// so that tests can put a recorder in their place. Texts and face names are GBK, as Sheetpress
// takes them; results are its SP_* codes.
#include "sheetpress/Sheetpress.h"

class TSheetCalls {
 public:
  virtual ~TSheetCalls() = default;
  virtual sheetpress::XlsSheet* AddXlsSheet(sheetpress::XlsWorkbook* workbook, const char* name) = 0;
  virtual void SetColumentWidth(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet, int firstCol,
                                int lastCol, int width) = 0;
  virtual int SetRowHeight(sheetpress::XlsSheet* sheet, int row, int height) = 0;
  virtual int AddRowHeight(sheetpress::XlsSheet* sheet, int row, int height) = 0;
  virtual int SetCell(const sheetpress::XlsCell& cell) = 0;
  virtual int MergedCell(sheetpress::XlsSheet* sheet, int col1, int col2, int row1, int row2) = 0;
  virtual int SetPrintOption(const sheetpress::XlsPrintOption& option) = 0;
  virtual int ClearSheet(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet) = 0;
};

// The calls into the linked Sheetpress library.
TSheetCalls& SheetpressCalls();
