#pragma once
// Report: the report library (Report.so in the program folder). A caller loads it by path for one
// operation, binds the exports by name, calls one and frees it. Each export runs one window of the
// library modally until its job is done: preview, printing, page counting, workbook export, PDF
// export, or the update of a template to the current file format.
//
// Texts are zero-terminated UTF-16 that the library copies at once; Booleans are 32 bits of which
// the low byte counts; a font is read once when the call starts. The value, row-index and
// before-print callbacks are the engine's (report/engine/ReportCallbacks.h) and go to its report
// control unchanged; any of them may be null. No exception leaves an export: a failure is logged,
// the export returns −1 and ReportLastError tells why.
#include <cstdint>

#include "platform/paint/Printers.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportCallbacks.h"

class QString;
class QWidget;

extern "C" {

// The caller's application for the time of a call: its main window becomes the parent of the
// library's windows, and the library shows its modal windows, message boxes, file and font
// dialogs through the caller's routines and prints on the caller's printers. A null handle leaves
// the library its own.
struct TReportAppHandle {
  uint32_t Size;  // sizeof(TReportAppHandle)
  QWidget* MainWindow;
  widgets::DialogRoutes Dialogs;
  paint::PrinterInterface* Printers;
};

// The report-list callbacks, by which a caller hands out one template after another. Before each
// call the library empties FileName and Title (zero-terminated UTF-16 buffers of FileNameMax and
// TitleMax units), clears *UseBeforePrint and *Params and presets the page numbers (0, or −1
// between the templates of a print run) and the page-foot number (0). An empty FileName ends the
// run. A text that fills its buffer without a terminating zero is refused, never cut: the run
// ends with an error. UseBeforePrint nonzero installs the before-print callback for the template.
// OutFile points to a fresh buffer of 2,500 zeroed units for the output file's name.
typedef void (*TNewReport)(char16_t* FileName, int32_t FileNameMax, char16_t* Title, int32_t TitleMax,
                           uint8_t* UseBeforePrint, int32_t* StartPageNum, int32_t* TotalPageCount, char16_t** OutFile,
                           QString* Params);
typedef void (*TNewReport1)(char16_t* FileName, int32_t FileNameMax, char16_t* Title, int32_t TitleMax,
                            uint8_t* UseBeforePrint, int32_t* StartPageNum, int32_t* TotalPageCount,
                            int32_t* PageFootPageNum, QString* Params);
typedef void (*TNewReport_Excel)(char16_t* FileName, int32_t FileNameMax, char16_t* Title, int32_t TitleMax,
                                 uint8_t* UseBeforePrint, int32_t* StartPageNum, int32_t* TotalPageCount,
                                 int32_t* PageFootPageNum, char16_t** OutFile, QString* Params);
// PageCount: −1 on the first call, then the number of pages built for the previous template.
typedef void (*TNewReportPageCount)(char16_t* FileName, int32_t FileNameMax, char16_t* Title, int32_t TitleMax,
                                    uint8_t* UseBeforePrint, int32_t PageCount, QString* Params);

}  // extern "C"

#pragma GCC visibility push(default)
extern "C" {

// Previews one template: 1, or 0 when the user left with "退出并终止后面的报表预览"; −1 on failure.
// StartPageNum and TotalPageCount number the pages (−2 suppresses the page numbers).
int32_t ShowReport(const TReportAppHandle* AppHandle, const char16_t* FileName, const char16_t* Title,
                   TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex, TBeforePrint BeforePrint,
                   int32_t CanPrint, int32_t StartPageNum, int32_t TotalPageCount, const char16_t* PreviewParams,
                   int32_t IsToExcel);
// As ShowReport, with a page-foot line (text, font, alignment 0 left / 1 centre / 2 right, first
// number; −1 for none).
int32_t ShowReport1(const TReportAppHandle* AppHandle, const char16_t* FileName, const char16_t* Title,
                    TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex, TBeforePrint BeforePrint,
                    int32_t CanPrint, int32_t StartPageNum, int32_t TotalPageCount, const char16_t* PageFootText,
                    const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t PageFootPageNum,
                    const char16_t* PreviewParams, int32_t IsToExcel);
// The results below: 0 done (also when the user stopped), −1 failed.
int32_t PrintReport(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                    TBeforePrint BeforePrint, TNewReport NewReport, int32_t IsToExcel);
int32_t PrintReport1(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                     TBeforePrint BeforePrint, TNewReport1 NewReport, const char16_t* PageFootText,
                     const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t IsToExcel);
// PageFootFont null: no page-foot line, whatever PageFootText says.
int32_t GetReportPageCount(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue,
                           TGetRowIndex GetRowIndex, TBeforePrint BeforePrint, TNewReportPageCount NewReport,
                           const char16_t* PageFootText, const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign,
                           int32_t IsToExcel);
int32_t ExportExcel(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                    TBeforePrint BeforePrint, TNewReport NewReport, const char16_t* ProjectName);
int32_t ExportExcel_Batch(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue,
                          TGetRowIndex GetRowIndex, TBeforePrint BeforePrint, TNewReport_Excel NewReport,
                          const char16_t* PageFootText, const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign,
                          const char16_t* ProjectName);
int32_t ExportPdf(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                  TBeforePrint BeforePrint, TNewReport NewReport, int32_t IsToExcel);
int32_t ExportPdf_Batch(const TReportAppHandle* AppHandle, TGetExpressValue GetExpressValue, TGetRowIndex GetRowIndex,
                        TBeforePrint BeforePrint, TNewReport_Excel NewReport, const char16_t* PageFootText,
                        const paint::LOGFONTW* PageFootFont, int32_t PageFootAlign, int32_t IsToExcel);
int32_t UpdateReportFormat(const TReportAppHandle* AppHandle, const char16_t* FileName);
// Why the last call of this library failed; empty after a call that did not. Valid until the
// next call.
const char16_t* ReportLastError();

}  // extern "C"
#pragma GCC visibility pop

// The caller's own application for a call: its dialog routines and printers.
inline TReportAppHandle ReportAppHandleOf(QWidget* mainWindow) {
  return {sizeof(TReportAppHandle), mainWindow, widgets::Dialogs::OwnRoutes(), &paint::Printers()};
}
