#pragma once
// The recent-project list: AppDir + "Data/record", JSON in UTF-8 with a byte-order mark, "Ver" (a
// number, or the text the open dialog writes) and "gcList", one object per project with "gcName",
// "gcPath" (folder with its trailing "/"), "ADate", "BDate" and "Remarks". A list that cannot be
// read is logged and rebuilt empty rather than standing in anyone's way. Files are written through
// sys::WriteFileSafely. Each routine gives 0, or -1 when the file could not be written (logged).
#include <QString>

// The list's file.
QString ProjectRecordFileName();

// Removes the first entry of the name and folder (compared without regard to letter case).
int RemoveProjectRecord(const QString& name, const QString& folder);
// Moves the project to the end of the list with fresh times, when the list file exists.
int SaveProjectRecord(const QString& name, const QString& folder);
// Stamps "BDate" of the entry whose gcPath + gcName is ProjectFileDir + name exactly; the file is
// written in any case, holding only "Ver" when it was missing.
int TouchProjectRecord(const QString& name);
