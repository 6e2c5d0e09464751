/*
 * Makes a uniquely named folder under Temp that lives as long as its object, and unpacks archives
 * into it.
 */
#include "app/contract/uTempWorkFolder.h"

#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

TTempWorkFolder::TTempWorkFolder(const QString& hint) {
  const QString temp = AppDir + QStringLiteral("Temp");
  if (!QDir().mkpath(temp)) return;
  QString tag = hint;
  // Without separators and dots the tag cannot lead out of Temp: "a/../b" becomes "ab".
  tag.remove(QChar('/')).remove(QChar('\\')).remove(QChar('.'));
  dir_ = std::make_unique<QTemporaryDir>(temp + QStringLiteral("/") + tag + QStringLiteral("-XXXXXX"));
  // Keeps the rule that a non-null dir_ is a usable folder, on which Valid() and Path() rely.
  if (!dir_->isValid()) dir_.reset();
}

// Defined here, where QTemporaryDir is a complete type, as unique_ptr needs to delete it.
TTempWorkFolder::~TTempWorkFolder() = default;

bool TTempWorkFolder::Valid() const { return dir_ != nullptr; }

QString TTempWorkFolder::Path() const { return dir_ ? dir_->path() + QStringLiteral("/") : QString(); }

bool UnpackIntoWorkFolder(const QString& archive, TTempWorkFolder& folder) {
  if (!folder.Valid() || !QFileInfo(archive).isFile()) return false;
  return UnpackArchiveFile(archive, folder.Path()) && QFileInfo(folder.Path()).isDir();
}
