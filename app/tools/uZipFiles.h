#pragma once
// Zip archives of the modules' exchange and bill files. Both routines go through platform/zip,
// so an archive from another party never reaches outside its folder.

#include <QString>

// Replaces the content of the folder by what the archive holds (paths kept, folders made). The
// archive is unpacked into a fresh folder beside the target first and takes the target's place
// only when it unpacked completely: an archive that is refused (a name leaving the folder, a
// link, more than the limits) or damaged leaves the old folder as it was. A failure is written
// to the log with "解压文件失败！" and gives false.
bool UnZipFiles(const QString& zipFile, const QString& folder);

// Packs the files that lie directly in the folder (no subfolders) into zipFileBase + extension;
// an extension without a leading "." gets one, an empty one leaves the base as the whole name.
// Root mode 1 stores the bare file names; any other mode the folder's path without its leading
// "/" in front of them. An existing archive is replaced in one step when the new one is
// complete. A failure is logged and shown (kind 3) and gives false.
bool ZipFolder(int rootMode, const QString& zipFileBase, const QString& folder, const QString& extension);
