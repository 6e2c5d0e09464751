#pragma once
// The report lists of the report centre: the template folders (AppDir + "NREP/" + module + "/" +
// group), the rows a template's header gives, and the groups of a module.
#include "platform/db/MemTable.h"

#include <QString>
#include <QStringList>

// The folder that holds the module folders, the designer and printdatasource.ini ("NREP", found
// without regard to case; the installation's spelling when it does not exist).
QString ReportRootFolder();
// The module's folder, with no trailing "/".
QString ReportModuleFolder(int module);

// The groups of a module folder: its folders not beginning with ".", ascending without regard to
// case.
QStringList ReportGroupNames(const QString& moduleFolder);
// The templates ("*.rpt", any case) of a folder, ascending without regard to case, as full paths.
QStringList ReportTemplateFiles(const QString& folder);

// What the list takes from a template's header; empty texts and zeros for a file that is no
// current-format template.
struct TRptHeader {
  QString dataSource;
  QString otherDataSource;
  int reportStyle = 0;
  int programIndex = 0;
};
TRptHeader ReadRptHeader(const QString& fileName);

// A report style of 100 or more counts by its last two digits.
int ReduceReportStyle(int style);
// The module (1-4) and category of a reduced style; false for a style of no module.
bool ReportModuleOfStyle(int style, int& module, int& category);
// The data-source text: the key before the first "€" and the integer after it; without "€" an
// empty key and the whole text as the integer. Throws rtl::ConvertError when that is no integer.
void SplitDataSource(const QString& dataSource, QString& key, int& number);
// The table of a data-source key from RptIniInfo; empty when no row matches or no project is open.
QString GetRptIniTable(const QString& key);

// A report list: the fields of a page's list (IsParent too for module 1), opened empty.
void CreateReportListTable(db::MemTable& rows, int module);
// Empties the list and appends the module's category rows (Level = place).
void AddCategoryRows(db::MemTable& rows, int module);
// The row of one template when it belongs to the module: into rows, or for a measurement variant
// (program index 1-12) into subRows; rowGuid gets its GUIDA (empty when not listed). Throws when
// the header's data-source text is malformed.
void AddReportNameToList(const QString& fileName, db::MemTable& rows, int module, QString& rowGuid,
                         db::MemTable* subRows);
// Every template of the folder; one that cannot be listed is logged and shown
// ("AddReportNameToList") and the next one read.
void AddTemplateFolderToList(const QString& folder, int module, db::MemTable& rows, db::MemTable* subRows);
// The same for one file, with the failure reported; false when it failed.
bool AddReportFileToList(const QString& fileName, int module, db::MemTable& rows, db::MemTable* subRows,
                         QString& rowGuid);
