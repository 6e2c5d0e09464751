/*
 * Rewrites one template file in place by loading it into an engine control and saving it under the
 * same name, once a copy has been tried.
 */
#include "report/library/UpdateRepFmtForm.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/sys/FileOps.h"
#include "report/engine/ReportControl.h"

TfrmUpdateRepFmt::TfrmUpdateRepFmt(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmUpdateRepFmt"));
  setWindowTitle(QStringLiteral("转换报表格式"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(this));
  layout->addWidget(new QProgressBar(this));
}

void TfrmUpdateRepFmt::UpdateRep() {
  rep = new TReportControl(this);
  if (pSL.isEmpty()) return;
  // A link with the copy's name counts as taken even when its target is gone; exists alone would
  // say false for it.
  const QString backup = pSL + QStringLiteral(".bak");
  // A failed copy does not stop the update.
  if (!QFileInfo::exists(backup) && !QFileInfo(backup).isSymLink()) (void)sys::CopyFile(pSL, backup, false);
  // Saving depends on the load, so a template that cannot be read is not overwritten.
  if (rep->LoadFromFile(pSL)) rep->SaveToFile(pSL, false);
}
