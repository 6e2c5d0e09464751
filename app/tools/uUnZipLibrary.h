#pragma once
// The archive library UnZip.so of the program folder, loaded by its full path for each call and
// freed after it. Its exports take UTF-16 texts (an empty text goes as a null pointer) and give 0
// when they did their work.
#include <QString>

// AppDir + "UnZip.so".
QString UnZipLibraryPath();

// Why a call of the library failed, in the user's words, from its result code. A write error is told
// apart by the folder written to: missing, not writable, or with less free space than `needed`
// bytes (what the call had to write, as far as it is known).
QString ArchiveErrorReason(int code, const QString& folder, qint64 needed);

// Packs the database file, the working folder and the annex folder into targetBase + extension.
// Throws std::runtime_error when the library or its export is missing or the export reports an
// error: the reason (ArchiveErrorReason) on the first line, the library's code on the next.
void CallQvZip(const QString& targetBase, const QString& extension, const QString& annexFolder,
               const QString& workFolder, const QString& databaseFile, int kind);
// Unpacks fileBase + extension (an empty extension: fileBase is the whole path) into the folder.
// Throws as CallQvZip.
void CallQvUnZip(const QString& fileBase, const QString& extension, const QString& targetFolder, int overwrite);
