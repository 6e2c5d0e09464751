#pragma once
// Taking a project file into the cache before it is opened, the template database of a new project,
// and removing working copies. Validating a project touches only the folder it gets; the working
// copy of the project that is open goes only when it is closed (DeleteCacheProject).
#include <QString>
#include <functional>

// Results of OpenProjectFile.
inline constexpr int kOpenedProjectFile = 0;
inline constexpr int kOpenedWithoutAnnex = 9999;  // the caller makes the annex folders again
inline constexpr int kNoDatabaseUnpacked = 1;     // "工程文件格式错误！"
inline constexpr int kOpeningCancelled = 2;
inline constexpr int kDatabaseMissing = 3;        // "数据文件格式错误！"
inline constexpr int kSlotUnavailable = 4;        // "此工程已被占用，打开失败！"

// Asked when the project file has no annex folder beside it: 1 open it all the same (the caller
// makes the annex folders again), 2 do not open, 0 open. The shell installs its message window;
// without one the answer is 2. Returns what was installed before.
using TMissingAnnexQuestion = std::function<int()>;
TMissingAnnexQuestion SetMissingAnnexQuestion(TMissingAnnexQuestion question);

// Validates folder + name + ".JSF" (the extension in the letter case the file has): its cache slot
// is assigned (ProjectCacheDir) and the file copied into it. 0 or 9999 set ProjectOpened and leave
// the copy for LoadProjectFromFile; with any other result the new slot is removed again. The project
// that is open and its working copy are not touched: a slot in use (by this or another process) is
// not given out, which gives 4.
int OpenProjectFile(const QString& name, const QString& folder);
// Validates folder + name + ".JSFX" (in the letter case the file has): unpacked by the archive
// library into the cache folder of the name. 0 when the archive held a database (ProjectOpened set),
// 2 otherwise (logged, the folder removed again).
int OpenProjectFolder(const QString& name, const QString& folder);

// The template database AppDir + "Data/Moban/Contact.db" as the database of ProjectCacheDir,
// connected as the project database (ProjectWorkDir := ProjectCacheDir). 0, or 254 (logged).
int CopyTemplateDatabase();
// A copy of the integrated project's database, NormalizeFolder(ExtSaveCachePath) + ProjectName +
// "/Contact.db", as "Contact" beside it; nothing without that database. Errors are logged.
void CopyDataBaseFile();

// Removes the working copies of this process: every cache folder it holds (ProjectWorkDir among
// them), except one whose database is still connected (disconnect closes the connection first).
// Folders of other processes are never touched. Name and folder are not used. Failures are logged.
void DeleteCacheProject(const QString& name, bool disconnect, const QString& folder);
