// The Report library's exports over a template from outside and a caller's callbacks: the page
// count, the PDF export and the workbook export of one template, as a host calls them. The input
// is a header that says which callbacks the caller gives and how they answer, then the template
// file. Every export ends by itself, answers 0 or −1, and what it writes reads back: a PDF of as
// many pages as the page count said, a workbook of one sheet.
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/widgets/Dialogs.h"
#include "platform/xls/Reader.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "report/library/Report.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ReportWidgets.h"
#include "tests/sheetpress/PdfProbe.h"

namespace fuzz {

namespace {

// How the caller answers, from the input's first bytes.
struct Caller {
  enum Flag : uint8_t {
    kValue = 1,        // a value callback
    kRowIndex = 2,     // a row-index callback
    kBeforePrint = 4,  // a before-print callback, installed for the template
    kToExcel = 8,      // workbook layout for the page count and the PDF
    kPageFoot = 16,    // a page-foot line for the page count
    kMerge = 32,       // the before-print callback asks for a merge
  };
  uint8_t flags = 0;
  uint8_t rows = 0;         // the value callback finishes at this row
  int8_t startPage = 0;     // the callback's page numbers
  int8_t totalPages = 0;
  uint8_t valueKind = 0;    // which text the value callback answers
  uint8_t parameter = 0;    // batch parameters the before-print callback sets once, at parameterRow
  uint8_t parameterRow = 0;
  uint8_t firstRow = 0;     // the row-index callback's answer
  TCombineRequest merge;
};
constexpr size_t kHeaderSize = 13;

Caller ReadCaller(const uint8_t* data) {
  Caller c;
  c.flags = data[0];
  c.rows = data[1] % 64;
  c.startPage = int8_t(data[2]);
  c.totalPages = int8_t(data[3]);
  c.valueKind = data[4];
  // ppNotPrint on every batch would ask for the same row forever: the parameters are set once.
  c.parameter = data[5];
  c.parameterRow = data[6] % 64;
  c.firstRow = data[7] % 64;
  c.merge.Line = int8_t(data[8]);
  c.merge.FirstCell = int8_t(data[9]);
  c.merge.LastCell = int8_t(data[10]);
  c.merge.RowCount = int8_t(data[11]);
  c.merge.ValueMode = int8_t(data[12]);
  return c;
}

Caller caller;
QString templatePath;
bool parameterGiven = false;
QList<int> pageCounts;  // what the page-count callback was handed
int handedOut = 0;

void Value(const char16_t*, int row, char16_t* buffer, int, TCellInfo*&) {
  static const QStringList texts = {QStringLiteral("材料%1"), QStringLiteral("12.50"), QStringLiteral("@/"), QString(),
                                    QStringLiteral("第一行\r\n第二行"), QString(300, QChar(u'长')),
                                    QStringLiteral("m3 ぁ"), QStringLiteral("%1") + QChar(1)};
  const QString value = QString(texts[caller.valueKind % texts.size()]).replace(QStringLiteral("%1"), QString::number(row));
  report::WriteExpressValue(buffer, (row >= caller.rows ? QStringLiteral("1") : QStringLiteral("0")) +
                                        QString::number(row) + QChar(1) + value);
}

int RowIndex(int, int) { return caller.firstRow; }

void BeforePrint(TLineStyle style, QStringList&, TPrintParameters& parameter, QList<TReportLine*>& lines,
                 QList<TCombineRequest>& combines, QList<TCellFormat>&) {
  if (style != lsDetail || parameterGiven || lines.isEmpty() || !lines.first()->FReportControl) return;
  if (lines.first()->FReportControl->FCurrentRow < caller.parameterRow) return;
  parameterGiven = true;
  parameter |= caller.parameter;
  if (caller.flags & Caller::kMerge) combines << caller.merge;
}

// The one template, then the end of the list.
template <typename Fill>
bool HandOut(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax, uint8_t* useBeforePrint,
             Fill&& numbers) {
  if (handedOut++ > 0) return false;
  const QString name = templatePath.left(fileNameMax - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), name.size() + 1, fileName);
  const QString shown = QStringLiteral("报表").left(titleMax - 1);
  std::copy_n(reinterpret_cast<const char16_t*>(shown.utf16()), shown.size() + 1, title);
  *useBeforePrint = (caller.flags & Caller::kBeforePrint) ? 1 : 0;
  numbers();
  return true;
}

void NewReport(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax, uint8_t* useBeforePrint,
               int32_t* start, int32_t* total, char16_t**, QString*) {
  HandOut(fileName, fileNameMax, title, titleMax, useBeforePrint, [&] {
    *start = caller.startPage;
    *total = caller.totalPages;
  });
}

void NewReportPageCount(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                        uint8_t* useBeforePrint, int32_t pageCount, QString*) {
  pageCounts << pageCount;
  HandOut(fileName, fileNameMax, title, titleMax, useBeforePrint, [] {});
}

// Every window of the library is let run until it closes by itself; the workbook export's options
// are confirmed; files go to the scratch folder; every question is answered Yes.
class Answers {
 public:
  // The file that the save dialogs choose.
  QString file;

  Answers() {
    hook_.handler = [this](const widgets::DialogRequest& request) {
      switch (request.kind) {
        case widgets::DialogKind::SaveFile: return widgets::DialogAnswer::Files({file});
        case widgets::DialogKind::Modal:
          return widgets::DialogAnswer::Drive([](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("TExportToExcelFrm"))
              if (auto* start = dialog.findChild<QPushButton*>(QStringLiteral("Button2"))) start->click();
            while (dialog.isVisible()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            return dialog.result();
          });
        case widgets::DialogKind::Message:
          return widgets::DialogAnswer::Result(request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes
                                                                                          : QMessageBox::Ok);
        default: return widgets::DialogAnswer::Cancel();
      }
    };
  }

 private:
  widgets::DialogHook hook_;
};

void Begin() {
  handedOut = 0;
  parameterGiven = false;
}

TGetExpressValue ValueCallback() { return (caller.flags & Caller::kValue) ? &Value : nullptr; }
TGetRowIndex RowCallback() { return (caller.flags & Caller::kRowIndex) ? &RowIndex : nullptr; }
TBeforePrint BeforePrintCallback() { return &BeforePrint; }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int FuzzReportExports(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  EnsureReportWidgets();
  caller = ReadCaller(data);
  templatePath = WriteScratchFile(QStringLiteral("export.rpt"), data + kHeaderSize, size - kHeaderSize);
  const bool toExcel = caller.flags & Caller::kToExcel;
  Answers answers;

  // The page count.
  pageCounts.clear();
  Begin();
  const paint::LOGFONTW footFont = paint::MakeLogFont(QStringLiteral("宋体"), -12);
  const int32_t counted = GetReportPageCount(nullptr, ValueCallback(), RowCallback(), BeforePrintCallback(),
                                             &NewReportPageCount, u"第\x02页", (caller.flags & Caller::kPageFoot) ? &footFont : nullptr, 1,
                                             toExcel);
  Require(counted == 0 || counted == -1, "the page count answers 0 or -1");
  Require(counted == -1 || (!pageCounts.isEmpty() && pageCounts.first() == -1), "the first call is handed -1");
  Require(pageCounts.size() <= 2, "one template is asked for once, and the end of the list once");
  const int pages = counted == 0 && pageCounts.size() == 2 ? pageCounts[1] : -1;
  Require(pages >= -1, "a page count is no negative number");

  // The PDF, without the page-foot line, as the page count was made unless that had one.
  const QString pdf = ScratchFolder() + QStringLiteral("/export.pdf");
  QFile::remove(pdf);
  answers.file = pdf;
  {
    Begin();
    const int32_t written = ExportPdf(nullptr, ValueCallback(), RowCallback(), BeforePrintCallback(), &NewReport, toExcel);
    Require(written == 0 || written == -1, "the PDF export answers 0 or -1");
    const QByteArray bytes = ReadAll(pdf);
    if (written == 0 && !bytes.isEmpty()) {
      Require(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"), "a written PDF is whole");
      if (pages > 0 && !(caller.flags & Caller::kPageFoot) && caller.startPage != -2)
        Require(sheetpress::test::PdfProbe(pdf).PageCount() == pages, "the PDF has the pages that were counted");
    }
  }

  // The workbook.
  const QString xls = ScratchFolder() + QStringLiteral("/export.xls");
  QFile::remove(xls);
  answers.file = xls;
  {
    Begin();
    const int32_t written =
        ExportExcel(nullptr, ValueCallback(), RowCallback(), BeforePrintCallback(), &NewReport, u"工程.JSF");
    Require(written == 0 || written == -1, "the workbook export answers 0 or -1");
    if (written == 0 && QFile::exists(xls)) {
      bool read = false;
      try {
        read = xls::ReadWorkbook(xls).SheetNames().size() == 1;
      } catch (const std::exception&) {
      }
      Require(read, "a written workbook reads back with its one sheet");
    }
  }
  return 0;
}

void SeedReportExports(const QString& folder) {
  EnsureReportWidgets();
  widgets::DialogHook hook;
  hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  const auto templateBytes = [](TReportControl& control) {
    const QString path = ScratchFolder() + QStringLiteral("/seed.rpt");
    control.SaveToFile(path, false);
    return ReadAll(path);
  };
  TReportControl control;
  control.NewTable(1, 1, 1, 3, 1, 3, 1, 1, 1, 3, 1, 3);
  for (TReportLine* line : control.FLineList) {
    if (line->FLineStyle == lsPageHead) line->FCells[0]->SetCellText(QStringLiteral("结算汇总表"));
    if (line->FLineStyle == lsDetail)
      for (int c = 0; c < 3; ++c) line->FCells[c]->SetCellValue(QStringLiteral("金额%1").arg(c));
    if (line->FLineStyle == lsPageFood) line->FCells[0]->SetCellValue(QStringLiteral("第&-页 共&+页"));
    if (line->FLineStyle == lsTotal) line->FCells[1]->SetCellText(QStringLiteral("[统计]"));
  }
  control.SetPageSize(100, 210, false);
  const QByteArray detailed = templateBytes(control);
  TReportControl empty;
  const QByteArray blank = templateBytes(empty);

  struct Seed {
    const char* name;
    QByteArray header;
    const QByteArray* body;
  };
  const auto header = [](std::initializer_list<int> bytes) {
    QByteArray h(int(kHeaderSize), '\0');
    int i = 0;
    for (int b : bytes) h[i++] = char(b);
    return h;
  };
  const Seed seeds[] = {
      {"rows-over-pages.bin", header({Caller::kValue | Caller::kRowIndex, 40, 0, 0, 0, 0, 0, 1}), &detailed},
      {"no-value-callback.bin", header({Caller::kRowIndex | Caller::kBeforePrint, 40, 0, 0, 0, 0, 0, 1}), &detailed},
      {"page-foot-and-numbers.bin", header({Caller::kValue | Caller::kPageFoot | Caller::kToExcel, 12, 3, 9, 4}), &detailed},
      {"break-and-merge.bin",
       header({Caller::kValue | Caller::kBeforePrint | Caller::kMerge, 20, -2, 5, 5, ppPageBreak, 3, 1, 0, 0, 2, 1, 2}),
       &detailed},
      {"empty-template.bin", header({Caller::kValue, 5}), &blank},
  };
  for (const Seed& seed : seeds) WriteSeed(folder, QString::fromLatin1(seed.name), seed.header + *seed.body);
}

}  // namespace fuzz
