#include "platform/sys/ExportPaths.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

#include "platform/rtl/Gbk.h"

namespace sys {

namespace {

// A path the system cannot name (PATH_MAX bytes with its terminating NUL) is refused before anything
// walks or makes its folders.
bool Nameable(const QString& path) { return QFile::encodeName(path).size() < PATH_MAX; }

std::optional<QString> Checked(std::optional<QString> path, PathKind kind) {
  if (!path || path->isEmpty() || !Nameable(*path) || !IsPathOfKind(*path, kind)) return std::nullopt;
  return path;
}

}  // namespace

bool IsPathOfKind(const QString& path, PathKind kind) {
  const QFileInfo info(path);
  switch (kind) {
    case PathKind::File: return !info.isDir();
    case PathKind::Folder: return info.isDir();
    case PathKind::FolderToMake: return info.isDir() || !info.exists();
  }
  return false;
}

std::optional<QString> AnsiText(const char* text) {
  if (!text) return QString();
  return rtl::FromGbkExact(QByteArray(text));
}

std::optional<QString> WideText(const char16_t* text) {
  if (!text) return QString();
  QString decoded = QString::fromUtf16(text);
  if (!decoded.isValidUtf16()) return std::nullopt;
  return decoded;
}

std::optional<QString> AnsiPath(const char* text, PathKind kind) { return Checked(AnsiText(text), kind); }

std::optional<QString> WidePath(const char16_t* text, PathKind kind) { return Checked(WideText(text), kind); }

}  // namespace sys
