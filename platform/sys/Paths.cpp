#include "platform/sys/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace sys {

namespace {

// A folder of ours under a shared temporary folder is trusted only when it is a real folder that
// belongs to this user and nobody else may enter.
bool MakePrivateFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) return false;
  return true;
}

}  // namespace

QString ProgramFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return QDir::currentPath();
  return QFileInfo(QString::fromStdString(exe.string())).absolutePath();
}

QString RuntimeFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  folder = QDir::tempPath() + QStringLiteral("/qvcost-runtime-%1").arg(::geteuid());
  return MakePrivateFolder(folder) ? folder : QString();
}

QString UserConfigFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/qvcost");
}

QString SafeFileName(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  QString out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-') {
      out += QChar(u);
    } else {
      out += QStringLiteral("%%%1").arg(u, 2, 16, QChar('0')).toUpper();
    }
  }
  if (out.isEmpty()) out = QStringLiteral("%00");
  // Keep well inside the 255-byte limit of a file name; the digest keeps long names apart.
  constexpr int kMaxLength = 180;
  if (out.size() > kMaxLength) {
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Sha1).toHex();
    out = out.left(kMaxLength - digest.size() - 1) + QChar('~') + QString::fromLatin1(digest);
  }
  return out;
}

}  // namespace sys
