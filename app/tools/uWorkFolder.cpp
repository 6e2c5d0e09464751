/*
 * Finds where project files can go and settles the project and cache folders at start-up.
 * ListFixedDrives gathers candidates, BestFixedDrive picks one by free space, and
 * PrepareWorkFolder combines that choice with the configured folder and the cache root.
 */
#include "app/tools/uWorkFolder.h"

#include "app/tools/uCacheSlots.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <unistd.h>

namespace {

bool Writable(const QString& folder) {
  // Creating a file in a folder takes both write and search permission on it.
  return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

}  // namespace

QList<TFixedDrive> ListFixedDrives() {
  QList<TFixedDrive> drives;
  const QString home = QDir::homePath();
  if (!home.isEmpty() && Writable(home)) {
    // Where no mount holds the home folder (a bare chroot) its free space is unknown: count it as none.
    const QStorageInfo storage(home);
    // bytesAvailable can be -1, which is raised to 0 here.
    drives << TFixedDrive{home, storage.isValid() ? std::max<qint64>(storage.bytesAvailable(), 0) : 0};
  }
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly()) continue;
    if (!volume.device().startsWith("/dev/")) continue;  // no memory or network file systems
    const QString root = volume.rootPath();
    // A home folder that is itself a mount point is already in the list.
    if (root == home || !Writable(root)) continue;
    drives << TFixedDrive{root, volume.bytesAvailable()};
  }
  return drives;
}

const TFixedDrive* BestFixedDrive(const QList<TFixedDrive>& drives) {
  const TFixedDrive* best = nullptr;
  // The strict comparison favours the home folder, listed first, over the root of the volume it
  // lies on, as both report the same free space. The result points into the caller's list and is
  // valid only as long as that list.
  for (const TFixedDrive& drive : drives)
    if (!best || drive.FreeBytes > best->FreeBytes) best = &drive;
  return best;
}

QString DefaultCacheRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/qvcost/QVMKTR");
}

TWorkFolders PrepareWorkFolder(const QList<TFixedDrive>& drives, const QString& configuredDefault,
                               const QString& appDir, const QString& userCacheRoot) {
  const QString cache = PrepareCacheRoot(userCacheRoot) ? userCacheRoot : QString();
  const TFixedDrive* drive = BestFixedDrive(drives);
  // Without a drive even a configured default folder is passed over. The cache was settled before
  // this, so both returns carry it.
  if (!drive) return {QDir(appDir).filePath(QStringLiteral("Data")), cache};
  const QString projects = !configuredDefault.isEmpty()
                               ? configuredDefault
                               : QDir(drive->Root).filePath(QStringLiteral("QVMK"));
  QDir().mkpath(projects);
  return {projects, cache};
}
