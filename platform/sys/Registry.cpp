#include "platform/sys/Registry.h"

#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <mutex>

namespace sys {

namespace {

std::mutex& PathMutex() {
  static std::mutex mutex;
  return mutex;
}

QString& PathSetting() {
  static QString path;
  return path;
}

QString RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot:
      return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser:
      return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
      return QStringLiteral("HKEY_LOCAL_MACHINE");
  }
  return {};
}

QString ValueName(const QString& name) { return name.isEmpty() ? QStringLiteral("@") : name; }

// Other programs of the user write the same file; a write reads, changes and saves under this lock.
class WriteLock {
 public:
  explicit WriteLock(const QString& file) : lock_(file + QStringLiteral(".lock")) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    lock_.setStaleLockTime(10'000);
    locked_ = lock_.tryLock(5'000);
  }
  bool Locked() const { return locked_; }

 private:
  QLockFile lock_;
  bool locked_ = false;
};

}  // namespace

void Registry::SetFilePath(const QString& path) {
  std::lock_guard lock(PathMutex());
  PathSetting() = path;
}

QString Registry::FilePath() {
  {
    std::lock_guard lock(PathMutex());
    if (!PathSetting().isEmpty()) return PathSetting();
  }
  const QString fromEnvironment = qEnvironmentVariable("QV_REGISTRY_FILE");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return UserConfigFolder() + QStringLiteral("/registry.ini");
}

QString Registry::SectionOf(const QString& keyPath) const {
  QStringList parts = QString(keyPath).replace(QChar('/'), QChar('\\')).split(QChar('\\'), Qt::SkipEmptyParts);
  parts.prepend(RootName(root_));
  return parts.join(QChar('\\'));
}

bool Registry::KeyExists(const QString& keyPath) const {
  const QString section = SectionOf(keyPath);
  const IniFile ini(FilePath());
  // A key exists when it holds values or when a key below it does.
  const QString prefix = section + QChar('\\');
  for (const QString& name : ini.Sections()) {
    if (name.compare(section, Qt::CaseInsensitive) == 0 || name.startsWith(prefix, Qt::CaseInsensitive)) return true;
  }
  return false;
}

bool Registry::OpenKey(const QString& keyPath, bool canCreate) {
  const QString section = SectionOf(keyPath);
  if (!KeyExists(keyPath)) {
    if (!canCreate) return false;
    const QString file = FilePath();
    WriteLock lock(file);
    if (!lock.Locked()) return false;
    IniFile ini(file);
    // An empty section stands for a key without values.
    if (!ini.SectionExists(section) && !ini.WriteString(section, QStringLiteral("@"), QString())) return false;
    if (!ini.DeleteKey(section, QStringLiteral("@"))) return false;
  }
  key_ = section;
  return true;
}

std::optional<QString> Registry::ReadString(const QString& name) const {
  if (key_.isEmpty()) return std::nullopt;
  const IniFile ini(FilePath());
  if (!ini.ValueExists(key_, ValueName(name))) return std::nullopt;
  return ini.ReadString(key_, ValueName(name));
}

std::optional<qint64> Registry::ReadInteger(const QString& name) const {
  const std::optional<QString> text = ReadString(name);
  if (!text) return std::nullopt;
  bool ok = false;
  const qint64 value = text->toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool Registry::WriteString(const QString& name, const QString& value) {
  if (key_.isEmpty()) return false;
  const QString file = FilePath();
  WriteLock lock(file);
  if (!lock.Locked()) return false;
  IniFile ini(file);
  return ini.WriteString(key_, ValueName(name), value);
}

bool Registry::WriteInteger(const QString& name, qint64 value) { return WriteString(name, QString::number(value)); }

bool Registry::ValueExists(const QString& name) const {
  if (key_.isEmpty()) return false;
  const IniFile ini(FilePath());
  return ini.ValueExists(key_, ValueName(name));
}

bool Registry::DeleteValue(const QString& name) {
  if (key_.isEmpty()) return false;
  const QString file = FilePath();
  WriteLock lock(file);
  if (!lock.Locked()) return false;
  IniFile ini(file);
  if (!ini.ValueExists(key_, ValueName(name))) return false;
  return ini.DeleteKey(key_, ValueName(name));
}

}  // namespace sys
