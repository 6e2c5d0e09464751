/*
 * Forwards each call of the sheet interface unchanged to the global Sheetpress function of the
 * same name, through one shared object.
 */
#include "report/library/SheetCalls.h"

namespace {

class Sheetpress final : public TSheetCalls {
 public:
  sheetpress::XlsSheet* AddXlsSheet(sheetpress::XlsWorkbook* workbook, const char* name) override {
    // The leading :: is needed here and in the methods below: without it the name would find this
    // member first and the call would recurse without end.
    return ::AddXlsSheet(workbook, name);
  }
  void SetColumentWidth(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet, int firstCol, int lastCol,
                        int width) override {
    ::SetColumentWidth(workbook, sheet, firstCol, lastCol, width);
  }
  int SetRowHeight(sheetpress::XlsSheet* sheet, int row, int height) override {
    return ::SetRowHeight(sheet, row, height);
  }
  int AddRowHeight(sheetpress::XlsSheet* sheet, int row, int height) override {
    return ::AddRowHeight(sheet, row, height);
  }
  int SetCell(const sheetpress::XlsCell& cell) override { return ::SetCell(cell); }
  int MergedCell(sheetpress::XlsSheet* sheet, int col1, int col2, int row1, int row2) override {
    return ::MergedCell(sheet, col1, col2, row1, row2);
  }
  int SetPrintOption(const sheetpress::XlsPrintOption& option) override { return ::SetPrintOption(option); }
  int ClearSheet(sheetpress::XlsWorkbook* workbook, sheetpress::XlsSheet* sheet) override {
    return ::ClearSheet(workbook, sheet);
  }
};

}  // namespace

TSheetCalls& SheetpressCalls() {
  // Made at the first call and kept until the program ends. It holds no state, so callers can
  // share it, and they must not delete it.
  static Sheetpress calls;
  return calls;
}
