/*
 * Installs a report template, drives the report centre once per contract to print it to PDF, and
 * offers two helpers: one turns a PDF back into lines of text, the other draws such lines on
 * cairo. The lists PdfPages returns have the shape PagesOnCairo takes. InstallCertificate reads
 * from the stage folder, as does the report library path set before the centre is created.
 */
#include "bench/journey/JourneyCertificates.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportLibrary.h"
#include "app/reports/uReportPanels.h"
#include "app/reports/uReportRun.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uProjectFolders.h"
#include "bench/journey/JourneyReportDialogs.h"
#include "platform/widgets/Dialogs.h"
#include "sheetpress/FontLookup.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cairo-ft.h>
#include <cairo-pdf.h>

#include <cstdio>

namespace journey {

namespace {

const QString kCertificate = QStringLiteral("进度款支付证书");

struct Host : TReportRunHost {
  void SetRunEnabled(bool) override {}
  void FocusSelection(const QString&) override {}
};

}  // namespace

bool InstallCertificate(const QString& programFolder) {
  const QString to = programFolder + QStringLiteral("/NREP/进度支付/标准报表/");
  // Also creates NREP itself, which the first copy needs. QFile::copy does not overwrite, so a
  // target that already exists makes the result false.
  QDir().mkpath(to);
  return QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/printdatasource.ini"), programFolder + QStringLiteral("/NREP/printdatasource.ini")) &&
         QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/进度支付/标准报表/") + kCertificate + QStringLiteral(".rpt"),
                     to + kCertificate + QStringLiteral(".rpt"));
}

QStringList CertificatesToPdf(const QString& folder, const QString& periodName, int contracts) {
  ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
  // The hook's handler holds a reference to `pending`, so the list is declared first and outlives
  // it.
  QStringList files, pending;
  widgets::DialogHook hook;
  hook.handler = journey_bench::ReportRunAnswers(pending);
  TReportCentre centre;
  centre.ModuleOpened();
  InitSelectionPanels();
  centre.LoadReportGroup(1, QStringLiteral("标准报表"));
  centre.CurrentModule = 1;
  Host host;
  for (int n = 0; n < contracts; ++n) {
    ChooseContract(1, n);
    const int period = centre.PeriodCombo.Items.indexOf(periodName);
    // An unknown period ends the whole loop; files already written are still returned.
    if (period < 0) break;
    ChoosePeriod(period);
    centre.SetAllChecks(1, 1);
    db::Query& units = centre.UnitTree[0];
    units.First();
    if (!units.Eof()) ToggleTreeCheck(units);
    const QString file = folder + QStringLiteral("/certificate%1.pdf").arg(n + 1);
    // Assigned, not appended, so a name left untaken by one run cannot reach the next.
    pending = {file};
    ReportDoPrint(host, 4, true);
    if (QFile::exists(file)) files << file;
  }
  return files;
}

QList<QStringList> PdfPages(const QString& file) {
  QList<QStringList> pages;
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  text.waitForFinished();
  // pdftotext ends each page with a form feed, so "a\fb\f" gives two pages and no empty third.
  for (const QString& page : QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts)) {
    QStringList lines;
    for (const QString& line : page.split(u'\n'))
      if (!line.trimmed().isEmpty()) lines << line;
    pages << lines;
  }
  return pages;
}

void PagesOnCairo(const QString& path, const QList<QStringList>& pages) {
  constexpr double kSize = 10, kRow = 18;
  cairo_surface_t* surface = cairo_pdf_surface_create(QFile::encodeName(path).constData(), 794, 1123);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, sheetpress::SongFont(false, false).face);
  cairo_set_font_size(cr, kSize);
  cairo_set_line_width(cr, 0.5);
  for (qsizetype p = 0; p < pages.size(); ++p) {
    if (p) cairo_show_page(cr);
    double top = 40;
    for (const QString& line : pages[p]) {
      double x = 30;
      for (QChar ch : line) {
        if (!ch.isSpace()) {
          cairo_move_to(cr, x, top + kRow - 5);
          cairo_show_text(cr, QString(ch).toUtf8().constData());
        }
        // ASCII advances 5, anything else 10, spaces included: in "A 进" the last glyph starts at
        // 30 + 5 + 5 = 40.
        x += ch.unicode() < 0x80 ? kSize / 2 : kSize;
      }
      cairo_rectangle(cr, 28, top, 738, kRow);
      cairo_stroke(cr);
      top += kRow;
    }
  }
  cairo_destroy(cr);
  // Dropping the last reference finishes the PDF, including its final page.
  cairo_surface_destroy(surface);
}

}  // namespace journey
