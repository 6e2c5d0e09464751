#pragma once
// The installed ledger report templates of the report centre ("综合/标准报表"): a title, a column
// head, a detail line of references to the data source's columns (an automatic number where the
// caption is "序号"), a total line summing the figures and a page foot with the page numbers.
#include <QString>
#include <QStringList>

namespace reportstarters {

struct LedgerColumn {
  QString caption;
  int width;      // pixels at 96 dpi
  bool figure;    // summed in the total line
};

struct LedgerTemplate {
  QString name;      // the file's name without ".rpt"
  QString title;
  QString dataKey;   // the data-source key (printdatasource.ini's section)
  QList<LedgerColumn> columns;
};

const QList<LedgerTemplate>& LedgerTemplates();
// Writes one template with the engine's writer.
void WriteLedgerTemplate(const LedgerTemplate& ledger, const QString& path);

}  // namespace reportstarters
