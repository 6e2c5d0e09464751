#pragma once
// What the end-to-end report tests read back: the output of a PDF tool (poppler-utils), a PDF's
// text without white space, and the cells of the main program's preview, which is then left.
#include "report/windows/PreviewForm.h"
#include "tests/report/library/Driver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

namespace reportstest {

// A failed or missing tool fails the test and gives an empty text.
inline QString Tool(const QString& name, const QStringList& arguments) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(name), arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << name.toStdString() << " failed (poppler-utils)";
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString PdfText(const QString& path) {
  return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")})
      .remove(QRegularExpression(QStringLiteral("\\s")));
}

// Notes "title:cell|cell|..." of the preview once it has pages, then leaves it with "退出".
inline void NotePreview(TPreviewFrm& form, QStringList& previewed) {
  report::test::WaitUntil([&form] { return !form.RepCtl->FPrepareing && form.RepCtl->GetPageCount() > 0; });
  QString texts;
  for (const TReportLine* line : form.RepCtl->FLineList)
    for (const TReportCell* cell : line->FCells) texts += cell->FCellText + u'|';
  previewed << form.szReportTitle + u':' + texts;
  form.ToolButton(7)->click();
}

}  // namespace reportstest
