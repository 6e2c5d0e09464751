/*
 * Finds the report templates on disk, reads their headers and turns each matching one into a row
 * of an in-memory list. The table is created first, then the category rows are added and the
 * templates last, because a report row is linked to its category by a search through the rows
 * already there. The style in the header decides module and category, and the key in its data
 * source decides the database table. Errors while adding a file are caught for that file alone, so
 * one bad template does not stop a folder.
 */
#include "app/reports/uReportList.h"

#include "app/reports/uReportTypes.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/FileOps.h"
#include "report/engine/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QChar kEuro = QChar(0x20AC);
constexpr int kMeasurementModule = 3;

QString Folder(const QString& path) {
  QString folder = path;
  while (folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

// An empty AppDir stays empty, so a path built on it is relative and does not start at the root.
QString AppFolder() {
  QString folder = AppDir;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

// The folder on disk may be spelled in another case, which matters on case-sensitive file systems,
// so the spelling found there is preferred. If nothing is found, the expected path is returned,
// and a caller cannot rely on the folder existing.
QString ReportRootFolder() {
  const QString installed = AppFolder() + QStringLiteral("NREP");
  const QString found = sys::FindFileNoCase(installed);
  return Folder(found.isEmpty() ? installed : found);
}

QString ReportModuleFolder(int module) {
  const QString folder = ReportRootFolder() + u'/' + ReportModule(module).name;
  const QString found = sys::FindFileNoCase(folder);
  return Folder(found.isEmpty() ? folder : found);
}

// Names starting with a dot are dropped by hand, because on Windows QDir lists them like other
// folders. A folder that does not exist gives an empty list.
QStringList ReportGroupNames(const QString& moduleFolder) {
  QStringList names;
  for (const QString& name :
       QDir(moduleFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    if (!name.startsWith(u'.')) names << name;
  return names;
}

// Looks only in the folder itself, not in those below it. The name filter ignores case, so "A.RPT"
// is found as well.
QStringList ReportTemplateFiles(const QString& folder) {
  QStringList files;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    files << dir.filePath(name);
  return files;
}

// A file that cannot be opened or read as a template gives a default header and no error.
TRptHeader ReadRptHeader(const QString& fileName) {
  TRptHeader result;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return result;
  report::TemplateHeader header;
  if (!report::ReadTemplateHeader(file.readAll(), header)) return result;
  result.dataSource = header.dataSource;
  result.otherDataSource = header.otherDataSource;
  result.reportStyle = header.reportStyle;
  result.programIndex = header.programIndex;
  return result;
}

// Styles from 100 on keep only their last two digits: 113 becomes 13 and 207 becomes 7. Smaller
// values, negative ones included, stay as they are.
int ReduceReportStyle(int style) { return style >= 100 ? style % 100 : style; }

// Expects a style already reduced by ReduceReportStyle. Styles 0 to 6 are the categories of module
// 1, and 7 to 12 are categories 0 to 5 of module 2, so style 9 gives module 2, category 2. When it
// returns false, both outputs are left untouched.
bool ReportModuleOfStyle(int style, int& module, int& category) {
  // As an unsigned number a negative style becomes very large and falls through to the last
  // branch.
  const unsigned s = unsigned(style);
  if (s < 7) {
    module = 1;
    category = style;
  } else if (s <= 12) {
    module = 2;
    category = style - 7;
  } else if (s == 13 || s == 14) {
    module = s == 13 ? 3 : 4;
    category = 0;
  } else {
    return false;
  }
  return true;
}

// Splits at the first euro sign: "abc€12" gives the key "abc" and the number 12. Without the sign
// the whole text is read as the number and the key is empty.
void SplitDataSource(const QString& dataSource, QString& key, int& number) {
  const qsizetype euro = dataSource.indexOf(kEuro);
  key = euro < 0 ? QString() : dataSource.left(euro);
  number = rtl::StrToInt(euro < 0 ? dataSource : dataSource.mid(euro + 1));
}

// The first character of IniValue is skipped and the rest compared up to the closing bracket, so
// "[abc]" matches the key "abc". The table is queried again on each call, once for each template
// added. No match and a database error both give an empty name; the error is also logged.
QString GetRptIniTable(const QString& key) {
  db::Query query;
  if (!PrepareQuery(&query)) return {};
  try {
    query.SetSQL(QStringLiteral("Select IniValue, TableName From RptIniInfo"));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      const QString value = query.FieldByName(QStringLiteral("IniValue")).AsString().mid(1);
      const qsizetype end = value.indexOf(u']');
      if ((end < 0 ? value : value.left(end)) == key) return query.FieldByName(QStringLiteral("TableName")).AsString();
    }
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("GetRptIniTable"), QString::fromUtf8(error.what()));
  }
  return {};
}

// The old fields are cleared first, so the same table object can be built again for another
// module. Only module 1 has the IsParent column, and code shared between modules must not count on
// it.
void CreateReportListTable(db::MemTable& rows, int module) {
  rows.Close();
  rows.ClearFieldDefs();
  const auto text = [&rows](const char* name, int size) { rows.AddFieldDef(QString::fromLatin1(name), db::FieldType::Text, size); };
  const auto integer = [&rows](const char* name) { rows.AddFieldDef(QString::fromLatin1(name), db::FieldType::Integer); };
  text("GUIDA", 100);
  text("GUIDB", 100);
  integer("IsSel");
  text("ReportName", 500);
  text("ReportFileName", 500);
  integer("ProgramIndex");
  integer("ReportType");
  integer("ReportClass");
  integer("ReportGroupIndex");
  text("ReportGroupName", 500);
  integer("ReportDatasource");
  text("ReportOtherDatasource", 500);
  text("ReportIniKeyNode", 500);
  text("ReportTable", 500);
  integer("Level");
  integer("RptGroupLevel");
  if (module == 1) integer("IsParent");
  rows.CreateDataSet();
}

// Empties the table, so it has to run before any report is added. A category row is known by its
// empty GUIDB and carries its position in Level: the third category has Level 2.
void AddCategoryRows(db::MemTable& rows, int module) {
  rows.EmptyTable();
  const QStringList& categories = ReportModule(module).categories;
  for (int i = 0; i < categories.size(); ++i) {
    rows.Append();
    rows.FieldByName(QStringLiteral("GUIDA")).SetValue(NewGUIDString());
    rows.FieldByName(QStringLiteral("GUIDB")).SetValue(QString());
    rows.FieldByName(QStringLiteral("IsSel")).SetValue(0);
    rows.FieldByName(QStringLiteral("ReportName")).SetValue(categories[i]);
    rows.FieldByName(QStringLiteral("ReportFileName")).SetValue(QString());
    rows.FieldByName(QStringLiteral("Level")).SetValue(i);
    rows.Post();
  }
  rows.First();
}

// A template whose style belongs to another module, or to none, is passed over without an error:
// no row is added and rowGuid stays empty.
void AddReportNameToList(const QString& fileName, db::MemTable& rows, int module, QString& rowGuid,
                         db::MemTable* subRows) {
  rowGuid.clear();
  const TRptHeader header = ReadRptHeader(fileName);
  const int style = ReduceReportStyle(header.reportStyle);
  int styleModule = 0, category = 0;
  if (!ReportModuleOfStyle(style, styleModule, category) || styleModule != module) return;
  QString key;
  int number = 0;
  SplitDataSource(header.dataSource, key, number);
  QString categoryGuid;
  for (int r = 0; r < rows.RecordCount() && categoryGuid.isEmpty(); ++r) {
    // Report rows must be skipped because their Level is a style and could equal the category
    // number sought; in module 1, a report of style 2 also has Level 2.
    if (!rows.RowValue(r, rows.FieldIndex(QStringLiteral("GUIDB"))).toString().isEmpty()) continue;
    if (rows.RowValue(r, rows.FieldIndex(QStringLiteral("Level"))).toInt() == category)
      categoryGuid = rows.RowValue(r, rows.FieldIndex(QStringLiteral("GUIDA"))).toString();
  }
  // For this module, ProgramIndex 1 to 12 marks a template made for that many stages, the value
  // AtJDFindReportBasicInfo compares with the number of ticked stages. Such rows go to the second
  // list when there is one, but their category is still looked up in the main list.
  const bool variant = module == kMeasurementModule && header.programIndex >= 1 && header.programIndex <= 12;
  db::MemTable& target = variant && subRows ? *subRows : rows;
  rowGuid = NewGUIDString();
  target.Append();
  // The fields written below differ in meaning from a category row: Level takes the style, and the
  // category number goes to RptGroupLevel.
  const auto set = [&target](const char* field, const QVariant& value) {
    target.FieldByName(QString::fromLatin1(field)).SetValue(value);
  };
  set("GUIDA", rowGuid);
  set("GUIDB", categoryGuid);
  set("IsSel", 0);
  set("ReportName", QFileInfo(fileName).completeBaseName());
  set("ReportFileName", fileName);
  set("ProgramIndex", header.programIndex);
  set("ReportType", style);
  set("ReportClass", module);
  set("ReportGroupIndex", 0);
  set("ReportGroupName", QString());
  set("ReportDatasource", number);
  set("ReportOtherDatasource", header.otherDataSource);
  set("ReportIniKeyNode", key);
  set("ReportTable", GetRptIniTable(key));
  set("Level", style);
  set("RptGroupLevel", category);
  target.Post();
}

// True means only that no error occurred. Whether a row was added is told by rowGuid, which is
// empty for a template of another module.
bool AddReportFileToList(const QString& fileName, int module, db::MemTable& rows, db::MemTable* subRows,
                         QString& rowGuid) {
  try {
    AddReportNameToList(fileName, rows, module, rowGuid, subRows);
    return true;
  } catch (const std::exception& error) {
    // An exception between Append and Post leaves the list in the middle of an insert. Cancelling
    // drops the half-filled row and makes the list ready for the next file; either list may have
    // been the target, so both are tested.
    if (rows.State() != db::DataSetState::Browse) rows.Cancel();
    if (subRows && subRows->State() != db::DataSetState::Browse) subRows->Cancel();
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("AddReportNameToList"), text);
    ShowMessageBox(QStringLiteral("AddReportNameToList\r\n") + text, 3);
    rowGuid.clear();
    return false;
  }
}

// A file that fails shows its own message and the loop goes on with the next one.
void AddTemplateFolderToList(const QString& folder, int module, db::MemTable& rows, db::MemTable* subRows) {
  for (const QString& file : ReportTemplateFiles(folder)) {
    QString guid;
    AddReportFileToList(file, module, rows, subRows, guid);
  }
}
