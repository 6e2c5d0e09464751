#pragma once
// The cache of working copies: a per-user root folder holding one folder per opened project file,
// "QvGc" + n for project files (registered in section "Record" of the configuration) and the
// project's name for integrated files. The program deletes only folders it made: each carries a
// marker file, and a process that works in a folder keeps that file locked (flock), so that no
// other instance ever deletes the database it has open. The root itself is never deleted.
#include <QString>

// Marker of the cache root and of every working folder in it.
inline constexpr char kCacheRootMarker[] = ".qvcache";
inline constexpr char kCacheFolderMarker[] = ".qvslot";

// Creates the folder when missing and marks it as a cache root. An existing folder is taken only
// when it carries the mark or is empty; folders holding anything else, and the program folder (of
// the executable, and AppDir), what lies in it and what holds it, are refused (false).
bool PrepareCacheRoot(const QString& folder);

// NormalizeFolder(ExtSaveCachePath) + name + "/".
QString CacheFolderPath(const QString& name);

// Makes the working folder `name` of the cache root ready for this process: created and marked
// when missing, emptied of what an earlier run left in it, and locked by this process. False when
// the name is not one folder name, there is no usable cache root, another process holds the folder,
// this process has its project database open in it, or it exists without the mark.
bool ClaimCacheFolder(const QString& name);
// True when this process holds the folder (given by path).
bool CacheFolderHeldHere(const QString& folder);
// Deletes a working folder (given by path) of the cache root: only a marked folder directly below
// the root, not held by another process and not holding the open project database. A folder this
// process holds is released first. True when the folder is gone (also when it was never there).
bool DeleteCacheFolder(const QString& folder);
// Deletes every working folder this process holds except the one with the open project database.
void DeleteHeldCacheFolders();

// The slot of a project file: the one registered for its path (emptied for reuse), else the lowest
// "QvGc" + j (j below "IncD") whose folder is missing, else "QvGc" + (IncD + 1) with IncD raised.
// The slot is registered, claimed (ClaimCacheFolder) and returned; empty when it cannot be cleared
// or claimed. Paths are compared exactly, as the file system does.
QString AssignCacheSlot(const QString& iniFile, const QString& projectFilePath);
QString AssignCacheSlot(const QString& iniFile, const QString& projectFilePath, QString& slotName);
// The slot folder registered for the path, or empty.
QString RegisteredCacheSlot(const QString& iniFile, const QString& projectFilePath);
// Erases the slot register (section "Record"); false when the file could not be written.
bool EraseCacheSlots(const QString& iniFile);
