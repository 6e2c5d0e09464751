#pragma once
// Row keys: an upper-case GUID in braces followed by "-C", 40 characters.
#include <QString>

// Sets the key to a new random GUID in that form.
void NewGUIDString(QString& key);
QString NewGUIDString();
