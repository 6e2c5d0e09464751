#pragma once
// The program's configuration: folders and options kept in config.ini of the program folder, read
// into the process-wide values at start-up, folder texts normalised, single values written back,
// and the date format of the open project.
#include <QList>
#include <QString>
#include <functional>

#include "app/tools/uWorkFolder.h"

// Where the configuration is loaded from: the program folder, the per-user folder that holds the
// cache of working copies, and the places project files may go by default.
struct TAppEnvironment {
  QString ProgramFolder;
  QString UserCacheRoot;
  QList<TFixedDrive> Drives;
};
// The running program's: the folder of its executable, DefaultCacheRoot(), ListFixedDrives().
TAppEnvironment RunningAppEnvironment();

// Reads the folders and options (section "NearData") into the process-wide values, repairs missing
// folders, and resets the transaction state, the row colours and the program's in-memory tables.
// ConfigFileName is AppDir + "config.ini" unless start-up set it before. The cache of working
// copies is always a folder the program made and marked, never the program folder: a configured
// one that is not usable is replaced by the per-user one (logged), and when even that cannot be
// made ExtSaveCachePath stays empty, so that no project can be opened into it.
void LoadAPPInfo();
void LoadAPPInfo(const TAppEnvironment& environment);

// Empties the module-window registry and sets its window counter to 0. The shell keeps the
// registry and installs this at start-up; returns what was installed before.
using TModuleRegistryReset = std::function<void()>;
TModuleRegistryReset SetModuleRegistryReset(TModuleRegistryReset reset);

// A folder text as the program keeps it: trimmed, "\" read as "/", doubled separators collapsed,
// exactly one "/" at the end. Blanks give an empty text.
QString NormalizeFolder(const QString& path);
QString NormalizeFolder(const QString& path, QString& normalised);
// Runs of "\" become one "\" and runs of "/" one "/"; nothing else changes.
QString CollapseBackslashes(const QString& path);
QString CollapseBackslashes(const QString& path, QString& result);
// NormalizeFolder of AppDir, ExtSavePathDef, ProjectAnnexDir, ExtSaveCachePath, ProjectFileDir and
// OpenProjectFileDir.
void NormalizeConfiguredFolders();

// Writes one value of ConfigFileName; false (logged) when the file could not be written.
bool WriteConfigString(const QString& section, const QString& key, const QString& value);
// "SkinRes"/"SkinNick" (default "2016Colorful"); also sets ProjectName from "NearData".
QString ReadSkinSetting();
QString ReadSkinSetting(QString& skinName);

// The date format of the open project: the checked row of SetZiD with Type 5 selects it by its
// GUIDA ("18" yyyy.MM.DD, "19" yyyy-MM-dd, "20" yyyy/MM/dd, "22" yyyy年MM月DD日 with a blank as
// separator) and SysInfo takes it. Without a checked row nothing changes; errors are logged.
void LoadDateFormatSetting();
