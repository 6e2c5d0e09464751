#include "app/tools/uCacheSlots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

namespace {

const QString kRecord = QStringLiteral("Record");
const QString kIncD = QStringLiteral("IncD");
const QString kSlotPrefix = QStringLiteral("QvGc");

// The folders this process works in, each with the open, locked marker. A child made by fork
// inherits the table but not the right to the locks: an entry of another process id is not ours.
struct THeldFolder {
  int fd = -1;
  pid_t pid = 0;
};
std::recursive_mutex gHeldLock;
QHash<QString, THeldFolder> gHeld;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString WithoutSlash(const QString& folder) { return folder.endsWith(u'/') ? folder.chopped(1) : folder; }

bool IsRealFolder(const QString& path) {
  struct stat st {};
  return ::lstat(Native(WithoutSlash(path)).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasMarker(const QString& folder, const char* marker) {
  struct stat st {};
  return ::lstat(Native(folder + QLatin1String(marker)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString CacheRoot() {
  const QString root = NormalizeFolder(ExtSaveCachePath);
  return !root.isEmpty() && IsRealFolder(root) && HasMarker(root, kCacheRootMarker) ? root : QString();
}

// The folder's name when it lies directly below the cache root; empty otherwise.
QString NameInRoot(const QString& folder) {
  const QString root = CacheRoot();
  const QString path = NormalizeFolder(folder);
  if (root.isEmpty() || !path.startsWith(root)) return QString();
  const QString name = WithoutSlash(path.mid(root.size()));
  return IsFolderName(name) ? name : QString();
}

// The project database is open on a file of this folder.
bool HoldsOpenDatabase(const QString& folder) {
  const db::Connection& connection = dmData().ConJS;
  if (!connection.Connected()) return false;
  return NormalizeFolder(QFileInfo(connection.Path()).absolutePath()) == NormalizeFolder(folder);
}

void ForgetForeignEntries() {
  const pid_t self = ::getpid();
  for (auto it = gHeld.begin(); it != gHeld.end();) {
    if (it->pid != self) {
      ::close(it->fd);  // never unlocked: the lock belongs to the process that took it
      it = gHeld.erase(it);
    } else {
      ++it;
    }
  }
}

bool HeldHere(const QString& folder) {
  std::lock_guard lock(gHeldLock);
  ForgetForeignEntries();
  return gHeld.contains(folder);
}

void Release(const QString& folder) {
  std::lock_guard lock(gHeldLock);
  ForgetForeignEntries();
  const auto it = gHeld.find(folder);
  if (it == gHeld.end()) return;
  ::flock(it->fd, LOCK_UN);
  ::close(it->fd);
  gHeld.erase(it);
}

// Locks the marker of a new folder for this process; the marker must still be the file in the
// folder once it is locked (another process may have removed the folder meanwhile).
bool LockMarker(const QString& folder) {
  const QByteArray marker = Native(folder + QLatin1String(kCacheFolderMarker));
  const int fd = ::open(marker.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat locked {}, named {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &locked) != 0 || ::lstat(marker.constData(), &named) != 0 ||
      locked.st_ino != named.st_ino || locked.st_dev != named.st_dev) {
    ::close(fd);
    return false;
  }
  std::lock_guard lock(gHeldLock);
  gHeld.insert(folder, THeldFolder{fd, ::getpid()});
  return true;
}

// Deletes a folder no process holds, keeping its marker locked while it goes so that nobody
// claims it half-deleted.
bool DeleteUnheldFolder(const QString& folder) {
  const QByteArray marker = Native(folder + QLatin1String(kCacheFolderMarker));
  const int fd = ::open(marker.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  const sys::Status deleted = sys::DeleteFolder(WithoutSlash(folder));
  ::close(fd);
  if (!deleted) WriteLog(QStringLiteral("DeleteCacheFolder"), deleted.Error());
  return !IsRealFolder(folder);
}

QString SlotKey(int n) { return kSlotPrefix + QString::number(n); }

}  // namespace

bool PrepareCacheRoot(const QString& folder) {
  const QString root = NormalizeFolder(folder);
  if (root.isEmpty()) return false;
  const QString absolute = NormalizeFolder(QFileInfo(root).absoluteFilePath());
  // Nothing in or around the program folder is ever a cache.
  for (const QString& program : {NormalizeFolder(sys::ProgramFolder()), NormalizeFolder(AppDir)})
    if (!program.isEmpty() && (program.startsWith(absolute) || absolute.startsWith(program))) return false;
  if (!IsRealFolder(root) && !QDir().mkpath(root)) return false;
  if (!IsRealFolder(root)) return false;
  if (HasMarker(root, kCacheRootMarker)) return true;
  const QDir dir(root);
  if (!dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) return false;
  QFile mark(root + QLatin1String(kCacheRootMarker));
  return mark.open(QIODevice::WriteOnly) && mark.write("cache of working copies\n") > 0 && mark.flush();
}

QString CacheFolderPath(const QString& name) { return NormalizeFolder(ExtSaveCachePath) + name + QLatin1Char('/'); }

bool ClaimCacheFolder(const QString& name) {
  if (!IsFolderName(name) || CacheRoot().isEmpty()) return false;
  const QString folder = CacheRoot() + name + QLatin1Char('/');
  if (HeldHere(folder)) {
    if (HoldsOpenDatabase(folder)) return false;
    Release(folder);
  }
  if (IsRealFolder(folder) || QFileInfo(WithoutSlash(folder)).isSymLink()) {
    if (!HasMarker(folder, kCacheFolderMarker) || !DeleteUnheldFolder(folder)) return false;
  }
  if (::mkdir(Native(WithoutSlash(folder)).constData(), 0700) != 0) return false;
  return LockMarker(folder);
}

bool CacheFolderHeldHere(const QString& folder) { return HeldHere(NormalizeFolder(folder)); }

bool DeleteCacheFolder(const QString& folder) {
  const QString name = NameInRoot(folder);
  if (name.isEmpty()) return false;
  const QString path = CacheRoot() + name + QLatin1Char('/');
  if (!IsRealFolder(path) && !QFileInfo(WithoutSlash(path)).isSymLink()) return true;
  if (!HasMarker(path, kCacheFolderMarker)) return false;
  if (HeldHere(path)) {
    if (HoldsOpenDatabase(path)) return false;
    Release(path);
  }
  return DeleteUnheldFolder(path);
}

void DeleteHeldCacheFolders() {
  QStringList folders;
  {
    std::lock_guard lock(gHeldLock);
    ForgetForeignEntries();
    folders = gHeld.keys();
  }
  for (const QString& folder : folders)
    if (!HoldsOpenDatabase(folder) && !DeleteCacheFolder(folder))
      WriteLog(QStringLiteral("DeleteCacheProject"), QStringLiteral("删除工程文件夹失败 ") + folder);
}

QString AssignCacheSlot(const QString& iniFile, const QString& projectFilePath) {
  sys::IniFile ini(iniFile);
  const bool registerExists = QFileInfo::exists(iniFile);
  const qint64 count = registerExists ? ini.ReadInteger(kRecord, kIncD, 0) : 0;
  if (!registerExists) PrepareCacheRoot(ExtSaveCachePath);

  // Only the keys present are looked at, so a damaged IncD cannot make this loop long.
  if (registerExists) {
    qint64 match = -1;
    for (const QString& key : ini.Keys(kRecord)) {
      if (!key.startsWith(kSlotPrefix, Qt::CaseInsensitive)) continue;
      bool number = false;
      const qint64 i = key.mid(kSlotPrefix.size()).toLongLong(&number);
      if (!number || i < 0 || i > count || (match >= 0 && i >= match)) continue;
      if (ini.ReadString(kRecord, SlotKey(int(i))) == projectFilePath) match = i;
    }
    if (match >= 0) return ClaimCacheFolder(SlotKey(int(match))) ? SlotKey(int(match)) : QString();
  }

  qint64 n = -1;
  for (qint64 j = 0; j < count && n < 0; ++j) {
    const QString folder = CacheFolderPath(SlotKey(int(j)));
    if (!IsRealFolder(folder) && !QFileInfo(WithoutSlash(folder)).isSymLink()) n = j;
  }
  if (n < 0) {
    n = count + 1;
    if (!ini.WriteInteger(kRecord, kIncD, n)) {
      WriteLog(QStringLiteral("AssignCacheSlot"), ini.LastError());
      return QString();
    }
  }
  const QString slot = SlotKey(int(n));
  if (!ini.WriteString(kRecord, slot, projectFilePath)) {
    WriteLog(QStringLiteral("AssignCacheSlot"), ini.LastError());
    return QString();
  }
  return ClaimCacheFolder(slot) ? slot : QString();
}

QString AssignCacheSlot(const QString& iniFile, const QString& projectFilePath, QString& slotName) {
  slotName = AssignCacheSlot(iniFile, projectFilePath);
  return slotName;
}

QString RegisteredCacheSlot(const QString& iniFile, const QString& projectFilePath) {
  if (!QFileInfo::exists(iniFile)) return QString();
  const sys::IniFile ini(iniFile);
  for (const QString& key : ini.Keys(kRecord))
    if (key.startsWith(kSlotPrefix, Qt::CaseInsensitive) && ini.ReadString(kRecord, key) == projectFilePath)
      return CacheFolderPath(key);
  return QString();
}

bool EraseCacheSlots(const QString& iniFile) {
  sys::IniFile ini(iniFile);
  if (ini.EraseSection(kRecord)) return true;
  WriteLog(QStringLiteral("EraseCacheSlots"), ini.LastError());
  return false;
}
