#pragma once
// The archive library UnZip.so of the program folder, loaded by its full path for each call and
// freed after it. Its exports take UTF-16 texts (an empty text goes as a null pointer) and give 0
// when they did their work.
#include <QString>

// AppDir + "UnZip.so".
QString UnZipLibraryPath();

// Packs the database file, the working folder and the annex folder into targetBase + extension.
// Throws std::runtime_error when the library or its export is missing or the export reports an
// error.
void CallQvZip(const QString& targetBase, const QString& extension, const QString& annexFolder,
               const QString& workFolder, const QString& databaseFile, int kind);
// Unpacks fileBase + extension (an empty extension: fileBase is the whole path) into the folder.
// Throws as CallQvZip.
void CallQvUnZip(const QString& fileBase, const QString& extension, const QString& targetFolder, int overwrite);
