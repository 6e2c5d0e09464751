#pragma once
// Saving the open project back to its project file, packing and unpacking project files, and backups.
// The project file (name + ".JSF") is a copy of the working database; an integrated file (".JSFX") an
// archive of the database and the annex folders, made and read by the archive library (UnZip.so).
#include <QString>
#include <QStringList>

// The extension of the file folder + name + extension as it is spelled on disk, in any letter case,
// so that a project file copied as "x.jsf" opens and is saved by its own name (the name's letters
// count as they are). Where no such file lies, or where the given spelling does, that spelling.
QString ProjectFileExtension(const QString& folder, const QString& name, const QString& extension);
// NormalizeFolder(folder) + name + that extension.
QString ProjectFilePath(const QString& folder, const QString& name, const QString& extension);

// Writes the working database (ProjectWorkDir) as ProjectFileDir + name + ".JSF", its extension in
// the letter case the file has (ProjectFileExtension): a consistent copy into a temporary file beside
// it, flushed and renamed over the old file. Any failure is logged as "SaveProject", shown
// ("工程保存失败！", kind 3) and gives false; the old project file and the working copy are then as
// they were. A saved project is stamped in the recent-project list; a list that cannot be written is
// logged and does not fail the save.
bool SaveProject(const QString& name, int kind);

// Kind 3: targetBase + extension is packed by the archive library from the database file, the
// working folder and the annex folder; the archive is given a consistent copy of the database, made
// in a folder of its own, as the database and the working folder. Other kinds: the database file is
// written to targetBase + extension as SaveProject writes it. Throws std::runtime_error with the
// reason when the file was not written (the library's code, or no archive afterwards); an earlier
// file is then as it was.
void PackProjectFile(const QString& targetBase, const QString& extension, const QString& annexFolder,
                     const QString& workFolder, const QString& databaseFile, int kind);

// How UnpackProjectFile takes the file in: a plain copy as the folder's "Contact.db", or the
// archive library (the modules' pricing, bill and exchange files, integrated project files).
enum class TUnpackRoute { Copy, Library };
// fileBase + extension into the folder, which is created when missing. The copy replaces the
// folder's database (never the one the project connection has open); the library unpacks the whole
// archive (overwrite is passed on to it). False, with the reason logged (and given to `reason`), when
// the copy failed or the library is missing or reports an error; what the library unpacked before an
// error stays.
bool UnpackProjectFile(const QString& fileBase, const QString& extension, const QString& targetFolder,
                       bool overwrite, TUnpackRoute route, QString* reason = nullptr);
// An integrated project file (fileBase + extension) unpacked by the library into the folder. When
// the library fails once the database is out, the user is told which files of the archive did not
// come out and why (kind 3) before the project is used, and the database is taken as it is. True when
// the database came out.
bool UnpackIntegratedProject(const QString& fileBase, const QString& extension, const QString& targetFolder);
// The files of the archive that are not in the folder ("台账管理/合同.pdf", in the archive's order);
// empty when the archive cannot be listed.
QStringList FilesNotUnpacked(const QString& archive, const QString& targetFolder);
// A whole archive file (path with its extension, if any) unpacked by the library into the folder,
// overwriting: UnpackProjectFile for a file the user or another program names.
bool UnpackArchiveFile(const QString& file, const QString& targetFolder);

// A consistent copy of the working database as NormalizeFolder(ProjectBakDir) + name + ".bak"; the
// backup folder is created when missing. 0 copied; 2 no working database (logged); 254 the copy
// failed (logged; an earlier backup stays).
int BackupProject(const QString& name);

// The current time as "yyyyMMddhhmmss", taken again until no folder of that name lies in
// `parentFolder` (the current folder when empty).
QString NewStampFolderName(const QString& parentFolder = QString());
QString NewStampFolderName(QString& name, const QString& parentFolder);
