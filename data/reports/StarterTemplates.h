#pragma once
// The installed starter report templates of the report centre: for each module's group "标准报表"
// a title, a heading of system fields, a column head, a detail line of references to the data
// source's columns (an automatic number where the caption is "序号"), a total line summing the
// figures (where the report's rows feed one) and a page foot with the page numbers. Templates of
// the special layouts have no column head: their rows carry their own headings, labels and spans.
#include <QList>
#include <QString>
#include <QStringList>

namespace reportstarters {

struct StarterColumn {
  QString caption;
  QString field;  // the database column the caption maps to (RptFieldIni); empty: none
  int width;      // pixels at 96 dpi
  bool figure;    // summed in the total line
};

struct StarterTemplate {
  QString folder;    // the module folder under NREP
  QString name;      // the file's name without ".rpt"
  QString dataKey;   // the data-source key (printdatasource.ini's section)
  int kind;          // the report kind (the template's report style)
  int programIndex;
  QString table;     // the key's table (RptIniInfo)
  bool layout;       // the rows are laid out by the report centre: no column head, no total
  QString heading;   // a line under the title; "{名称}" stands for a system field
  int referenceKind; // 0: the sheet column itself, 1: through the report centre's column map
  QList<StarterColumn> columns;
  QList<int> references;  // the reference number of each column; empty: its own index
};

const QList<StarterTemplate>& StarterTemplates();
// Whether the template ends in a total line: only where the report's rows feed one.
bool HasTotalLine(const StarterTemplate& starter);
// Writes one template with the engine's writer.
void WriteStarterTemplate(const StarterTemplate& starter, const QString& path);

}  // namespace reportstarters
