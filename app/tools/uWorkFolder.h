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

// Without a drive: the program's data folder and the program folder. Otherwise the configured
// default folder, or the best drive + "QVMK", and the program folder + "Cache"; both are
// created when missing.
TWorkFolders PrepareWorkFolder(const QList<TFixedDrive>& drives, const QString& configuredDefault,
                               const QString& appDir);
