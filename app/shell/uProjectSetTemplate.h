#pragma once
// Project settings templates (*.SZMB): the date formats, numbering patterns, unified fee template and
// decimals of one project carried to another as one JSON object with a member per section.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <vector>

namespace db {
class DataSet;
}

// One section of a template: its member, the table it replaces and the rows of the table it stands
// for (a fixed condition of ours, empty for the whole table).
struct TTemplateSection {
  QString Member;
  QString Table;
  QString Where;
};
// "日期格式" (SetZiD, " Type=5"), "编号格式" (SetFormat), "统一取费" (SetMoney), "小数位设置" (SetRadix):
// the order they are written and loaded in.
const std::vector<TTemplateSection>& SettingsTemplateSections();

// Appends the dataset's rows under the member: every field in field order, SID included; integers
// and floats as JSON numbers, Booleans as true/false, other fields as their text. A row being edited
// is posted first; the current row and the controls come back.
void AddTemplateSection(nlohmann::ordered_json& document, db::DataSet& query, const QString& member);

// Replaces the rows of the table that the where text selects (all rows when it is empty) by the
// member's rows of the template file, in one project transaction. Only members naming columns of
// the table are taken, their values bound; every row put in must lie inside the where text, so a
// section never adds rows elsewhere in its table. False, with the reason in `error` and the table as
// it was, when the file is missing or unreadable, the member is missing or no array of objects, a
// row lies outside the section, or the database refuses a row. A path that is not absolute is
// taken as CheckProjectPath takes it.
bool ImportTemplateSection(const QString& table, const QString& fileName, const QString& member,
                           const QString& where, bool pathIsAbsolute, QString* error = nullptr);

// Every section of the file into its table, each in its own transaction; a section that fails
// leaves its table as it was and the others still load. The sections that failed, each as
// "member: reason"; empty when all loaded.
QStringList ImportSettingsTemplate(const QString& fileName);
