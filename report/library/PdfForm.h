#pragma once
// "保存为PDF格式的文件": asks for the PDF file at once, then builds each template the caller names
// and draws its pages into the document, with a bookmark per template and per page.
#include "report/library/ReportRunForm.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
namespace sheetpress { struct PdfDocument; }

class TPdfFrm : public TReportRunForm {
  Q_OBJECT

 public:
  // Asks for the file (NewPdfFile).
  explicit TPdfFrm(QWidget* parent = nullptr);
  ~TPdfFrm() override;

  int CurPageCount = 0;
  sheetpress::PdfDocument* PdfDocument = nullptr;
  int RepCount = 0;
  bool FileSuccess = false;
  QString PdfFileName;

  QLabel* Label1;  // 正在生成报表：
  QLabel* Label2;  // 已生成数量：N页
  QProgressBar* ProgressBar1;
  QPushButton* Button1;  // 取消

  // Chooses and creates the document; FileSuccess tells whether there is one.
  void NewPdfFile();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void PageAdded(bool addFinish) override;
  void BuildFinished(bool terminated) override;

 private:
  void Begin();
  // Starts report and, while the engine refuses templates, the next ones; false when the list
  // ended.
  bool BuildFrom(TListedReport report);
  void Stop();
  // Finishes the file; false (and said) when it could not be written.
  bool ClosePdf();
  bool begun_ = false;
  bool writing_ = false;
  bool pagesWritten_ = false;
};
