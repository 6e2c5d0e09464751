#pragma once
// The default folder for project files and the cache folder, chosen at start-up.
#include <QList>
#include <QString>

// A place where project files may go, with its free space.
struct TFixedDrive {
  QString Root;
  qint64 FreeBytes = 0;
};

struct TWorkFolders {
  QString ExtSavePathDef;
  QString ExtSaveCachePath;
};

// The user's home folder and every mounted, writable local volume whose root the user may
// write to, in that order.
QList<TFixedDrive> ListFixedDrives();

// The drive with strictly the most free bytes (the earlier one on a tie), or none.
const TFixedDrive* BestFixedDrive(const QList<TFixedDrive>& drives);

// The per-user root of the cache of working copies: the user's cache folder + "qvcost/QVMKTR".
QString DefaultCacheRoot();

// The default project folder: without a drive the program's data folder, otherwise the configured
// default folder or the best drive + "QVMK", created when missing. The cache of working copies is
// the per-user root given, made and marked (PrepareCacheRoot), or empty when it cannot be.
TWorkFolders PrepareWorkFolder(const QList<TFixedDrive>& drives, const QString& configuredDefault,
                               const QString& appDir, const QString& userCacheRoot);
