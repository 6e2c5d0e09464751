#pragma once
// What the library keeps between the calls of one loaded copy: the stop flags of its windows, the
// open workbook and sheet of the workbook export, its layout, the caller's window for the call and
// the text of the last failure. One object per loaded library.
#include <QString>
#include <string>

class QWidget;
namespace sheetpress {
struct XlsWorkbook;
struct XlsSheet;
}  // namespace sheetpress

struct TLibraryState {
  bool PrintStopped = false;
  bool CountStopped = false;
  bool ExcelStopped = false;
  bool PdfStopped = false;
  sheetpress::XlsWorkbook* ExcelBook = nullptr;
  sheetpress::XlsSheet* ExcelSheet = nullptr;
  bool OneWorkbook = true;
  QWidget* MainWindow = nullptr;  // the caller's, for the running call

  // A failure the running call met; the export then returns −1.
  void Fail(const QString& text);
  bool Failed() const { return failed_; }
  const QString& LastError() const { return lastError_; }
  const char16_t* LastErrorText() const { return text_.c_str(); }
  // At the start of every call: the stop flags and the failure cleared.
  void BeginCall();

 private:
  bool failed_ = false;
  QString lastError_;
  std::u16string text_;
};

TLibraryState& Library();
