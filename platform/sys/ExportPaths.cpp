#include "platform/sys/ExportPaths.h"

#include <QFileInfo>

#include "platform/rtl/Gbk.h"

namespace sys {

namespace {

std::optional<QString> Checked(std::optional<QString> path, PathKind kind) {
  if (!path || path->isEmpty() || !IsPathOfKind(*path, kind)) return std::nullopt;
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
