#pragma once
// The archive library qvnewupdate, loaded by absolute path from the folder that holds this
// library for each call and freed right after it.
#include <QString>
#include <QStringList>

namespace qvjsjk {

// The folder this library's code was loaded from.
QString LibraryFolder();
// Where qvnewupdate.so is looked for; empty restores LibraryFolder().
void SetArchiveLibraryFolder(const QString& folder);
QString ArchiveLibraryPath();

// UnzipQvgcFile_2014 with the flags given; false for a missing library or export or a non-zero
// answer (the library refuses an archive whose names leave the target folder).
bool UnzipMembers(const QString& archive, const QString& targetFolder, const QString& caption,
                  const QStringList& members, bool keepStoredFolders);
// IZipFileList: the files by their full paths, stored by their paths below the source folder;
// false when anything failed.
bool ZipFileList(const QString& target, const QString& sourceFolder, const QStringList& files);

}  // namespace qvjsjk
