#pragma once
// Where annex files lie on disk. Every annex path is built from the project's annex folder and
// text stored in the project database (names, addresses, tree texts), which may come from a
// foreign project: the routines here are the one place that turns such text into a disk path,
// and they never hand out a path outside the annex folder.
#include <QString>
#include <stdexcept>

// A stored name or relative path that would reach outside the project's annex folder.
class AnnexPathError : public std::runtime_error {
 public:
  explicit AnnexPathError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// Names of an owner's two root annex folders.
extern const QString AnnexSystemFolderName;  // "系统文件夹"
extern const QString AnnexUserFolderName;    // "用户文件夹"

// A stored file or folder name that is one path component: not blank, not "." or "..", without
// "/", "\" or NUL.
bool IsSingleAnnexName(const QString& name);

// The project's annex folder (ProjectAnnexDir) without a trailing "/"; empty when none is set.
QString AnnexRootFolder();

// Whether the path lies inside the annex folder (or is the folder itself), also after links are
// followed as far as the path exists.
bool IsInsideAnnexFolder(const QString& path);

// The disk path of a stored relative path below `base` (the annex folder when blank; otherwise a
// folder inside it). Stored texts separate folders with "\" or "/"; blank and "." parts are
// skipped. Throws AnnexPathError for a ".." part, for a base outside the annex folder and for a
// result that links lead outside it.
QString AnnexDiskPath(const QString& relative, const QString& base = QString());
// The disk path of one stored name inside a folder of the annex folder; throws AnnexPathError when
// the name is no single name (IsSingleAnnexName) or the folder lies outside.
QString AnnexChildPath(const QString& folder, const QString& name);

// Whether anything lies in the folder under that name: a file, a folder or a link (a dangling one
// too). A file of a shared annex folder takes a name nothing holds yet, so no owner's file is
// replaced by another's.
bool AnnexEntryExists(const QString& folder, const QString& name);
// The system folder below a module's annex folder (AnnexSubPath(module) + "系统文件夹"), where the
// files of every owner of the module lie. Throws AnnexPathError as AnnexDiskPath does.
QString ModuleSystemFolder(const QString& moduleName);

// The annex folder followed by the sub-path (as a rule a module name), with the sub-path's
// trailing separator kept as "/". Throws AnnexPathError as AnnexDiskPath does.
QString AnnexSubPath(const QString& subPath);

// Everything up to and including the last "\" or "/"; empty when the path has none.
QString ExtractFolderPart(const QString& path);

// False for a blank path. A path that is not absolute (the flag off, or a relative text) becomes
// AppDir + the folder name (blank: ProjectName) + the path, its "\" read as separators; one with a
// ".." part, or with no program folder known, gives false and stays as it was. With `create` the
// path's folder is created with its parents and the result tells whether that worked; without it,
// whether the file exists.
bool CheckProjectPath(QString& path, bool create, bool absolute, const QString& folderName = QString());

// What taking a file into an annex folder needs.
struct AnnexFileInfo {
  QString folder;      // the folder the file goes into, with a trailing "/"
  QString targetBase;  // folder + the source's name without extension (trimmed)
  QString sizeText;    // FormatFileSize of the source
  QString extension;   // the source's extension with its dot, or empty
  QString dateText;    // now, "yyyy-MM-dd HH:mm:ss"
};
// Prepares copying a file into an annex folder: the folder is the target folder itself when
// `folderUnchanged` is set, otherwise its system folder; it is created when missing, and a file
// already stored there under `storedName` is deleted. Returns the folder, empty when the file
// cannot be taken (a target outside the annex folder, a stored name or source name that is no
// single name, a folder that cannot be created or an old file that cannot be deleted); `info` is
// filled either way as far as it got.
QString PrepareAnnexFileInfo(const QString& sourceFile, const QString& targetFolder, bool folderUnchanged,
                             const QString& storedName, AnnexFileInfo& info);
