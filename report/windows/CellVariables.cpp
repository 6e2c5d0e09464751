/*
 * Builds the two parallel lists of the variable picker, where position i of names goes with
 * position i of codes and each code but the blank one opens with a three-digit kind. LoadVariables
 * puts the source's own entries first, either ini fields or the items LoadSettingItems appends,
 * then the system ones and the fixed last one.
 */
#include "report/windows/CellVariables.h"

#include <QDir>

#include "platform/rtl/Numbers.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "report/windows/DataSources.h"
#include "report/windows/Prompts.h"

namespace report {

namespace {

void Add(TCellVariables& v, const QString& name, const QString& code) {
  v.names << name;
  v.codes << code;
}

}  // namespace

TCellVariables LoadVariables(const QString& designerFolder, const QString& dataSource, QWidget* parent) {
  TCellVariables v;
  v.sourceIndex = DataSourceIndex(dataSource);
  const QString source = DataSourceName(dataSource);
  const sys::IniFile ini(DataSourceFile(designerFolder));
  // This test comes first, so a name holding both this text and the one below takes its entries
  // from LoadSettingItems alone.
  if (source.contains(QStringLiteral("工程设置"))) {
    LoadSettingItems(designerFolder, v, parent);
  } else if (!source.isEmpty()) {
    const QString kind = source.contains(QStringLiteral("计价表")) ? QStringLiteral("001") : QStringLiteral("000");
    for (const QString& key : ini.Keys(source)) Add(v, key, kind + ini.ReadString(source, key));
  }
  const QString system = QStringLiteral("系统变量");
  for (const QString& key : ini.Keys(system)) Add(v, key, QStringLiteral("002") + ini.ReadString(system, key));
  Add(v, QStringLiteral("自动编号"), QStringLiteral("003001"));
  // Both lists get the blank entry, which keeps them aligned and moves every real variable up to
  // position 1 or later.
  v.names.prepend(QStringLiteral(" "));
  v.codes.prepend(QStringLiteral(" "));
  return v;
}

void LoadSettingItems(const QString& designerFolder, TCellVariables& v, QWidget* parent) {
  QDir folder(designerFolder);
  folder.cdUp();
  const QString file = sys::FindFileNoCase(folder.filePath(QStringLiteral("GCSZ/repini.ini")));
  if (file.isEmpty()) {
    Inform(parent, QStringLiteral("系统文件丢失，请修复系统"));
    return;
  }
  const sys::IniFile ini(file);
  bool counted = false;
  const int count = ini.ReadString(QStringLiteral("recordcount"), QStringLiteral("count")).trimmed().toInt(&counted);
  if (!counted) return;
  for (int i = 0; i <= count; ++i) {
    const QString section = QString::number(i);
    const QString name = ini.ReadString(section, QStringLiteral("name")).trimmed();
    const int type = rtl::StrToInt(ini.ReadString(section, QStringLiteral("type")).trimmed());
    const QString id = ini.ReadString(section, QStringLiteral("id")).trimmed();
    // The type is padded to three digits: type 7 with id 12 gives "00400712".
    Add(v, name, QStringLiteral("004") + QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + id);
  }
}

}  // namespace report
