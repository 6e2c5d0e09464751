/*
 * Prints a list of reports in turn behind one window: a start panel takes the copies, then
 * templates are built, sent to the printer and followed by the next. Control goes round through
 * the build events: Start begins the first build and returns, the end of a build arrives in
 * BuildFinished, and that prints the result and begins the next. The window closes as accepted
 * when the list ends, and as rejected when the run is stopped or a build is terminated.
 */
#include "report/library/ReptoPrnForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/paint/Printers.h"
#include "platform/widgets/Dialogs.h"
#include "report/windows/Prompts.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportAnimation.h"
#include "report/library/LibraryState.h"

TReptoPrnFrm::TReptoPrnFrm(QWidget* parent) : TReportRunForm(parent) {
  setObjectName(QStringLiteral("TReptoPrnFrm"));
  setWindowTitle(QStringLiteral("打印进程"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Button1 = new QPushButton(QStringLiteral("取消后面的报表"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* nameCaption = new QLabel(QStringLiteral("报表名:"), this);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label2->setMinimumWidth(260);
  Label3 = new QLabel(QStringLiteral("生成页数:"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4 = new QLabel(QStringLiteral("0"), this);
  Label4->setObjectName(QStringLiteral("Label4"));

  Panel3 = new QWidget(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setAutoFillBackground(true);
  SpinEdit1 = new QSpinBox(Panel3);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(1, 3000);
  SpinEdit1->setValue(1);
  CheckBox1 = new QCheckBox(QStringLiteral("逐份打印"), Panel3);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  Button2 = new QPushButton(QStringLiteral("开始打印"), Panel3);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("退  出"), Panel3);
  Button3->setObjectName(QStringLiteral("Button3"));
  auto* start = new QGridLayout(Panel3);
  start->addWidget(new QLabel(QStringLiteral("打印份数:"), Panel3), 0, 0);
  start->addWidget(SpinEdit1, 0, 1);
  start->addWidget(CheckBox1, 0, 2);
  start->addWidget(Button2, 1, 1);
  start->addWidget(Button3, 1, 2);

  // The progress shows in place of the start panel once printing has begun.
  StatusPanel = new QWidget(this);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  StatusPanel->hide();
  auto* status = new QGridLayout(StatusPanel);
  // The labels, the animation and the stop button were made outside StatusPanel; adding them to
  // its layout makes them its children, so they stay hidden with it until Start shows it.
  status->addWidget(nameCaption, 0, 0, Qt::AlignTop);
  status->addWidget(Label2, 0, 1);
  status->addWidget(Label3, 1, 0);
  status->addWidget(Label4, 1, 1);
  status->addWidget(Animate1, 2, 0, 1, 2);
  status->addWidget(Button1, 3, 1, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StatusPanel);
  layout->addWidget(Panel3);

  connect(Button2, &QPushButton::clicked, this, [this] { Guarded("Start", [this] { Start(); }); });
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button1, &QPushButton::clicked, this, &TReptoPrnFrm::Stop);
}

void TReptoPrnFrm::Start() {
  RepCtl->FCopies = SpinEdit1->value();
  RepCtl->FCollate = CheckBox1->isChecked();
  TListedReport report;
  // The list is asked with 0 for its first report and with -1 for the one after the current.
  if (!List.Next(report, 0)) {
    report::Inform(this, QStringLiteral("没有需要打印的报表，操作终止！"));
    reject();
    return;
  }
  Panel3->hide();
  StatusPanel->show();
  // Lets the change of panels be laid out and painted before the build begins.
  QApplication::processEvents();
  QApplication::processEvents();
  // False means that the engine refused every template up to the end of the list: no build will
  // report back, so the window has to close here.
  if (!BuildFrom(report)) accept();
}

bool TReptoPrnFrm::BuildFrom(TListedReport report) {
  for (;;) {
    Label2->setText(report.title);
    // Returns once a build has started; BuildFinished carries on from there. If the first two
    // templates are refused and the third is taken, Label2 ends up with the title of the third.
    if (PrepareListed(report, NumbersOf(report))) return true;
    // The engine refused the template and said why: on with the next.
    if (!List.Next(report, -1)) return false;
  }
}

void TReptoPrnFrm::PageAdded(bool addFinish) {
  if (addFinish) return;
  // The label's text is itself the counter: "4" is read back and written as "5". BuildFinished
  // therefore puts "0" back before the next build.
  Label4->setText(QString::number(Label4->text().toInt() + 1));
  Label4->repaint();
  QApplication::processEvents();
}

void TReptoPrnFrm::BuildFinished(bool terminated) {
  // The stop flag is tested too, because a stop may have been asked for although the build itself
  // ran to its end.
  if (Library().PrintStopped || terminated) {
    reject();
    return;
  }
  if (HasLines()) {
    Label4->setText(QStringLiteral("正在发送到打印机..."));
    Label3->hide();
    QApplication::processEvents();
    try {
      RepCtl->PrintIt(false);
    } catch (const paint::PrinterError& error) {
      widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, error.Caption(), error.Text(), QMessageBox::Ok);
      // The printer's own caption and text have been shown; the error still goes on to the guarded
      // caller, so the remaining reports are not tried.
      throw;
    }
  }
  Label2->clear();
  Label4->setText(QStringLiteral("0"));
  TListedReport report;
  if (!List.Next(report, -1)) {
    accept();
    return;
  }
  Label3->show();
  if (!BuildFrom(report)) accept();
}

void TReptoPrnFrm::Stop() {
  RepCtl->TerminateBuild();
  // The flag lives in the library's shared state and not in this window, so it outlasts the
  // window.
  Library().PrintStopped = true;
  reject();
}
