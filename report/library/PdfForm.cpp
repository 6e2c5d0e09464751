/*
 * Builds one PDF out of a run of templates, driven by callbacks rather than a loop. The
 * constructor asks for the file and creates the document; the first show starts Begin, which has
 * BuildFrom start a template. The engine then reports through PageAdded and BuildFinished, and
 * BuildFinished draws the pages and starts the next template from inside the callback. The run
 * ends in done, which closes the file; PdfStopped and writing_ settle how a cancel takes effect
 * while pages are drawn.
 */
#include "report/library/PdfForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/sys/DailyLog.h"
#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"
#include "report/engine/PdfPages.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportAnimation.h"
#include "report/library/LibraryState.h"
#include "report/library/OutputFiles.h"
#include "sheetpress/Sheetpress.h"

namespace {


QString CountText(int pages) { return QStringLiteral("已生成数量：%1页").arg(pages); }

}  // namespace

TPdfFrm::TPdfFrm(QWidget* parent) : TReportRunForm(parent) {
  setObjectName(QStringLiteral("TPdfFrm"));
  setWindowTitle(QStringLiteral("保存为PDF格式的文件"));
  Label1 = new QLabel(QStringLiteral("正在生成报表："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(320);
  Label2 = new QLabel(CountText(0), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // A range of 0 to 0 would show a moving busy bar.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  Button1 = new QPushButton(QStringLiteral("取消"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(Animate1);
  layout->addWidget(ProgressBar1);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  connect(Button1, &QPushButton::clicked, this, &TPdfFrm::Stop);
  NewPdfFile();
}

TPdfFrm::~TPdfFrm() { ClosePdf(); }

void TPdfFrm::NewPdfFile() {
  FileSuccess = false;
  const QString file = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("保存为PDF格式的文件"),
                                                         QCoreApplication::applicationDirPath(),
                                                         QStringLiteral("PDF文件 (*.pdf)"));
  if (file.isEmpty()) return;
  // Added before the replace question, so that it asks about the file that will be written: "a"
  // becomes "a.pdf", "a.txt" stays.
  const QString path = QFileInfo(file).suffix().isEmpty() ? file + QStringLiteral(".pdf") : file;
  if (!MayReplaceFile(this, path)) return;
  const std::optional<QByteArray> gbk = GbkPath(path);
  PdfDocument = gbk ? CreatePdfFile(gbk->constData()) : nullptr;
  // Without a document nothing could be written: the run does not start.
  if (!PdfDocument) {
    report::Inform(this, QStringLiteral("文件操作失败"));
    return;
  }
  PdfFileName = path;
  FileSuccess = true;
}

bool TPdfFrm::ClosePdf() {
  sheetpress::PdfDocument* doc = PdfDocument;
  // Cleared first, so that a second call, from the destructor after done, finds nothing and no
  // document is closed twice.
  PdfDocument = nullptr;
  if (!doc || ClosePdfFile(doc) == SP_OK) return true;
  const QString why = QStringLiteral("保存文件%1失败。").arg(QDir::toNativeSeparators(PdfFileName));
  sys::DailyLog(QStringLiteral("ClosePdfFile"), why);
  Library().Fail(why);
  report::Inform(this, why);
  return false;
}

void TPdfFrm::showEvent(QShowEvent* event) {
  TReportRunForm::showEvent(event);
  // A window can be shown more than once; the run starts only once.
  if (begun_) return;
  begun_ = true;
  // The delay lets the window appear first. Guarded is needed because Begin runs from a timer,
  // where an exception from List.Next would escape into the event loop.
  QTimer::singleShot(30, this, [this] { Guarded("Begin", [this] { Begin(); }); });
}

void TPdfFrm::Begin() {
  TListedReport report;
  if (List.Next(report, 0)) {
    if (!BuildFrom(report)) accept();
    return;
  }
  QTimer::singleShot(50, this, [this] {
    report::Inform(this, QStringLiteral("没有需要保存的报表，操作终止！"));
    reject();
  });
}

bool TPdfFrm::BuildFrom(TListedReport report) {
  for (;;) {
    Label1->setText(QStringLiteral("正在生成报表：") + report.title);
    const bool building = PrepareListed(report, NumbersOf(report));
    if (building) {
      // Only templates the engine accepted are counted, so a refused one leaves no gap in the
      // numbers passed to WriteReportPages.
      ++RepCount;
      return true;
    }
    // The engine refused the template and said why: on with the next.
    if (!List.Next(report, 0)) return false;
  }
}

void TPdfFrm::PageAdded(bool addFinish) {
  if (addFinish) return;
  ++CurPageCount;
  Label2->setText(CountText(CurPageCount));
  Label2->repaint();
  // Lets a click on the cancel button in while the build runs.
  QApplication::processEvents();
}

void TPdfFrm::BuildFinished(bool terminated) {
  if (Library().PdfStopped || terminated) {
    reject();
    return;
  }
  // A template without lines has nothing to draw: the run goes on with the next.
  if (HasLines()) {
    Label1->setText(QStringLiteral("正在保存为PDF文件..."));
    Label2->hide();
    StartLines(*ProgressBar1, int(RepCtl->FLineList.size()));
    QApplication::processEvents();
    // LineWritten handles events during the drawing, so Stop or done can run inside this call;
    // writing_ keeps them from closing the document it draws into.
    writing_ = true;
    report::WriteReportPages(PdfDocument, *RepCtl, RepCount, RepCount, [this] { LineWritten(*ProgressBar1); },
                             pagesWritten_);
    writing_ = false;
    pagesWritten_ = true;
    // The closing that Stop held back while writing_ was set happens here.
    if (Library().PdfStopped) {
      reject();
      return;
    }
    Label1->clear();
    CurPageCount = 0;
    Label2->setText(CountText(0));
    Label2->show();
    ProgressBar1->setValue(0);
  }
  TListedReport report;
  if (!List.Next(report, 0)) {
    accept();
    return;
  }
  if (!BuildFrom(report)) accept();
}

void TPdfFrm::Stop() {
  RepCtl->TerminateBuild();
  Library().PdfStopped = true;
  if (!writing_) reject();
}

void TPdfFrm::done(int result) {
  // Closing while pages are drawn stops the drawing; the window closes after it.
  if (writing_) {
    Library().PdfStopped = true;
    return;
  }
  // accept and reject both come through here. A failed close leaves result as it is and is passed
  // on through Library().
  ClosePdf();
  TReportRunForm::done(result);
}
