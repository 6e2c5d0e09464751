/*
 * Reads and writes single Boolean switches in one ini file below the program folder, through an
 * ini object made anew for each call.
 */
#include "app/tools/uConfigProAttr.h"

#include <QDir>

#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

QString ConfigProAttrFileName() {
  return QDir(sys::ProgramFolder()).filePath(QStringLiteral("Data/ConfigProAttr.ini"));
}

bool WriteConfigProAttrBool(const QString& section, const QString& key, bool value) {
  const QString fileName = ConfigProAttrFileName();
  // Created before the write, as the file cannot be made in a folder that does not exist.
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  sys::IniFile ini(fileName);
  return ini.WriteBool(section, key, value);
}

bool ReadConfigProAttrBool(const QString& section, const QString& key, bool defaultValue) {
  return sys::IniFile(ConfigProAttrFileName()).ReadBool(section, key, defaultValue);
}
