/*
 * Turns settings datasets into members of a JSON document and puts such members back into their
 * tables. ImportSettingsTemplate walks the section list and gives each entry to
 * ImportTemplateSection, which reads and checks the file before it starts the transaction that
 * deletes the old rows and inserts the new ones. Failures travel back to the caller as text.
 */
#include "app/shell/uProjectSetTemplate.h"

#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uTableJson.h"
#include "app/tools/uTableName.h"

#include <stdexcept>

using nlohmann::ordered_json;

const std::vector<TTemplateSection>& SettingsTemplateSections() {
  static const std::vector<TTemplateSection> sections = {
      {QStringLiteral("日期格式"), QStringLiteral("SetZiD"), QStringLiteral(" Type=5")},
      {QStringLiteral("编号格式"), QStringLiteral("SetFormat"), QString()},
      {QStringLiteral("统一取费"), QStringLiteral("SetMoney"), QString()},
      {QStringLiteral("小数位设置"), QStringLiteral("SetRadix"), QString()},
  };
  return sections;
}

void AddTemplateSection(ordered_json& document, db::DataSet& query, const QString& member) {
  document[member.toStdString()] = DataSetRowsJson(query, true);
}

namespace {

// Rows of the table outside the section; a null condition counts as outside.
qint64 RowsOutside(const QString& table, const QString& where) {
  // "Is Not 1" keeps null results in the count, which "Not (...)" would lose: under Type=5 a row
  // with Type 3 yields 0, one with a null Type yields null, and both are counted.
  return dmData().ConJS.ScalarValue(QStringLiteral("Select count(*) From %1 Where (%2) Is Not 1").arg(table, where)).toLongLong();
}

}  // namespace

bool ImportTemplateSection(const QString& table, const QString& fileName, const QString& member,
                           const QString& where, bool pathIsAbsolute, QString* error) {
  const auto fail = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  QString path = fileName;
  if (!CheckProjectPath(path, false, pathIsAbsolute)) return fail(QStringLiteral("文件不存在"));

  ordered_json rows;
  try {
    const ordered_json root = ReadJsonFile(path);
    const std::string key = member.toStdString();
    // The key is tested first because operator[] on a const object must not be given a missing
    // key.
    if (!root.is_object() || !root.contains(key)) return fail(QStringLiteral("文件中没有此项"));
    rows = root[key];
  } catch (const std::exception& e) {
    return fail(ErrorMessage(QStringLiteral("文件格式错误："), e));
  }
  // An empty array passes, and the section then ends up without rows.
  if (!rows.is_array()) return fail(QStringLiteral("文件中此项不是行列表"));

  QString reason;
  const bool loaded = RunInProjectTransaction(
      QStringLiteral("ImportTemplateSection"),
      [&] {
        const QString quoted = CheckedTableName(dmData().ConJS, table);
        const bool whole = where.trimmed().isEmpty();
        // Counted before the delete, which touches only rows inside the condition. With 40 rows
        // outside, one inserted row of another Type makes the second count 41, and the throw
        // undoes delete and insert together.
        const qint64 outside = whole ? 0 : RowsOutside(quoted, where);
        ExecProjectSQL(whole ? QStringLiteral("DELETE FROM %1").arg(quoted)
                             : QStringLiteral("DELETE FROM %1 Where %2").arg(quoted, where));
        InsertJsonRows(table, rows);
        if (!whole && RowsOutside(quoted, where) != outside)
          throw std::invalid_argument("a row of the section does not belong to it");
      },
      reason);
  return loaded || fail(reason);
}

QStringList ImportSettingsTemplate(const QString& fileName) {
  QStringList failed;
  // A failure does not end the loop: a file that does not exist gives four entries, one per
  // section.
  for (const TTemplateSection& section : SettingsTemplateSections()) {
    QString reason;
    if (!ImportTemplateSection(section.Table, fileName, section.Member, section.Where, true, &reason))
      failed << section.Member + QStringLiteral("：") + reason;
  }
  return failed;
}
