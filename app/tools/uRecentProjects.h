#pragma once
// The recent-project list: AppDir + "Data/record", JSON in UTF-8 with a byte-order mark, "Ver" (a
// number, or the text the open dialog writes) and "gcList", one object per project with "gcName",
// "gcPath" (folder with its trailing "/"), "ADate", "BDate" and "Remarks". A list that cannot be
// read is logged and rebuilt empty rather than standing in anyone's way. Files are written through
// sys::WriteFileSafely. Each routine gives 0, or -1 when the file could not be written (logged).
#include <QList>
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

// One entry of the list as the new/open-project dialog shows it.
struct TProjectRecord {
  QString Name;     // gcName
  QString Path;     // gcPath
  QString ADate;    // added
  QString BDate;    // last used
  QString Remarks;  // the state mark
};
// The entries in file order; entries that are not objects are passed over. A missing file gives
// none; one that cannot be read is logged under the routine's name and gives none.
QList<TProjectRecord> ReadProjectRecords(const QString& routine);
// Writes the list as the dialog keeps it: "Ver" "1.02" and the entries in the given order.
int WriteProjectRecords(const QList<TProjectRecord>& records, const QString& routine);
