#pragma once
// Switches kept in the settings flags file "Data/ConfigProAttr.ini" of the program folder.
#include <QString>

QString ConfigProAttrFileName();
// False when the file could not be written.
bool WriteConfigProAttrBool(const QString& section, const QString& key, bool value);
bool ReadConfigProAttrBool(const QString& section, const QString& key, bool defaultValue);
