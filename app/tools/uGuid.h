#pragma once
// Row keys: an upper-case GUID in braces followed by "-C", 40 characters.
#include <QString>

// Leaves the key unchanged when no GUID can be made.
void NewGUIDString(QString& key);
QString NewGUIDString();
