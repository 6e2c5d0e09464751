/*
 * Builds the caller's listed reports one after another behind a small progress window. The first
 * showing starts Begin by timer; BuildFrom prepares a report, PageAdded counts its pages, and
 * BuildFinished passes the page count to List.Next and starts the following one. The dialog is
 * accepted when the list runs out, and rejected when it was empty at the start or the run was
 * stopped.
 */
#include "report/library/BatchReportForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "report/windows/Prompts.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportAnimation.h"
#include "report/library/LibraryState.h"

TBatchReportFrm::TBatchReportFrm(QWidget* parent) : TReportRunForm(parent) {
  setObjectName(QStringLiteral("TBatchReportFrm"));
  setWindowTitle(QStringLiteral("进度提示"));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setMinimumWidth(260);
  Label3 = new QLabel(QStringLiteral("0"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Button1 = new QPushButton(QStringLiteral("终止"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* grid = new QGridLayout;
  grid->addWidget(Label2, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("页数："), this), 1, 0);
  grid->addWidget(Label3, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Animate1);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  connect(Button1, &QPushButton::clicked, this, &TBatchReportFrm::Stop);
}

void TBatchReportFrm::showEvent(QShowEvent* event) {
  TReportRunForm::showEvent(event);
  // Showing the form again must not start a second run.
  if (begun_) return;
  begun_ = true;
  // The timer lets showEvent return before the work begins.
  QTimer::singleShot(30, this, [this] { Guarded("Begin", [this] { Begin(); }); });
}

void TBatchReportFrm::Begin() {
  TListedReport report;
  if (List.Next(report, 0, -1)) {
    if (!BuildFrom(report)) accept();
    return;
  }
  QTimer::singleShot(50, this, [this] {
    report::Inform(this, QStringLiteral("没有需要保存的报表，操作终止！"));
    reject();
  });
}

bool TBatchReportFrm::BuildFrom(TListedReport report) {
  for (;;) {
    Label2->setText(report.title);
    if (!report.params.isEmpty()) RepCtl->FParamKeyValList = report.params.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")), Qt::SkipEmptyParts);
    report::PrepareNumbers n;
    n.addPageFood = AddPageFood;
    if (PrepareListed(report, n)) return true;
    // Refused by the engine, which said why: no pages, and on with the next.
    if (!List.Next(report, 0, 0)) return false;
  }
}

void TBatchReportFrm::PageAdded(bool addFinish) {
  if (addFinish) return;
  Label3->setText(QString::number(Label3->text().toInt() + 1));
  Label3->repaint();
  // This also delivers a click on Button1, so Stop can run inside this call.
  QApplication::processEvents();
}

void TBatchReportFrm::BuildFinished(bool terminated) {
  // Either sign of a stop ends the run before another report is requested.
  if (Library().CountStopped || terminated) {
    reject();
    return;
  }
  TListedReport report;
  if (!List.Next(report, 0, RepCtl->GetPageCount())) {
    accept();
    return;
  }
  Label3->setText(QStringLiteral("0"));
  if (!BuildFrom(report)) accept();
}

void TBatchReportFrm::Stop() {
  RepCtl->TerminateBuild();
  // With the flag set, a BuildFinished that still arrives rejects instead of starting the next
  // report.
  Library().CountStopped = true;
  reject();
}
