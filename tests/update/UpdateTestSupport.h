#pragma once
// What the update tests share: the application object (its runtime folder of its own, so that
// named mutexes and message channels meet no other test binary's), a program folder in a
// temporary folder, and waiting on the event loop.
#include "LocalUpdateSite.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace updatetest {

inline QApplication& App() {
  static QTemporaryDir runtime;
  static int argc = 1;
  static char name[] = "test_update";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Child processes inherit it too: they and this process share one channel folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

// A program folder: Data/Ver.txt, the template database copied from the stage, and the download site
// that serves `site/` of the same temporary folder.
class Installation {
 public:
  explicit Installation(const QString& installed = QStringLiteral("1.1.1812.31083")) {
    App();
    QDir().mkpath(AppDir() + "Data/Moban");
    QDir().mkpath(AppDir() + "update");
    WriteBytes(AppDir() + "Data/Ver.txt", (installed + "\n").toUtf8());
    QFile::copy(QStringLiteral(QV_STAGE_DIR) + "/Data/Moban/Contact.db", AppDir() + "Data/Moban/Contact.db");
    site = std::make_unique<testsupport::LocalUpdateSite>(dir_.filePath("site"));
    site->WriteSiteConfig(AppDir());
  }

  QString AppDir() const { return dir_.path() + "/app/"; }
  QString Path(const QString& relative) const { return AppDir() + relative; }

  // The version list the service saved.
  void SaveVersionList(const QStringList& versions) const {
    WriteBytes(Path("update/UpgradeList.txt"), (versions.join("\r\n") + "\r\n").toUtf8());
  }

  // A program of this build copied in (a copy, so the folder is a program folder of its own).
  void CopyProgram(const QString& builtFile) const {
    const QString target = AppDir() + QFileInfo(builtFile).fileName();
    QFile::remove(target);
    QFile::copy(builtFile, target);
    QFile::setPermissions(target, QFile::permissions(builtFile));
  }

  // A digest of every file below the folder but update/, by relative path.
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    QDirIterator it(AppDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString relative = QDir(AppDir()).relativeFilePath(file);
      if (relative.startsWith("update/")) continue;
      files.insert(relative, QCryptographicHash::hash(ReadBytes(file), QCryptographicHash::Sha256).toHex() + " " +
                                 QByteArray::number(int(QFile::permissions(file)), 16));
    }
    return files;
  }

  std::unique_ptr<testsupport::LocalUpdateSite> site;

 private:
  QTemporaryDir dir_;
};

}  // namespace updatetest
