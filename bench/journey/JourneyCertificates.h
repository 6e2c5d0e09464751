#pragma once
// The payment certificates of a period for every contract, built by the report centre to PDF
// files, and the yardstick: the text of the same pages written straight on cairo, glyph by glyph,
// each line closed by its four border lines.
#include <QString>
#include <QStringList>

namespace journey {

// The certificate template and the report data sources under the program folder's NREP.
bool InstallCertificate(const QString& programFolder);
// One PDF file per contract (c1 ... cN, in the report centre's order) of the period named, in
// `folder`; the files written.
QStringList CertificatesToPdf(const QString& folder, const QString& periodName, int contracts);
// The pages' text lines of a PDF file (pdftotext -layout), one list per page.
QList<QStringList> PdfPages(const QString& file);
// One PDF file of the pages.
void PagesOnCairo(const QString& path, const QList<QStringList>& pages);

}  // namespace journey
