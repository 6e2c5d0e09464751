#pragma once
// What the integrated-file journey builds: a machine (a program folder copied from the stage, a
// cache and a project folder, named in the program's own configuration) and the figures of a
// project database, to be compared wherever the project goes.
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace journey {

inline bool CopyTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + QDir(from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    if (!QFile::copy(file, target)) return false;
    QFile::setPermissions(target, QFile::permissions(file) | QFile::WriteOwner);
  }
  return true;
}

// The per-user runtime folder of the journey, so that the program's mutexes and message channels
// meet no other test process's.
class RuntimeFolder {
 public:
  RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", previous_); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

// A machine of its own: the staged program folder, its cache root and project folder written into
// the program's configuration, as the installation and the user's settings leave them.
class Machine {
 public:
  Machine() {
    EXPECT_TRUE(root_.isValid());
    for (const char* folder : {"app", "cache", "projects", "carried"}) QDir().mkpath(root_.filePath(folder));
    EXPECT_TRUE(CopyTree(QStringLiteral(QV_STAGE_DIR "/Data/"), App() + "Data/"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), App() + "UnZip.so"));
    EXPECT_TRUE(PrepareCacheRoot(CacheRoot()));
    QFile config(App() + "config.ini");
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(("[NearData]\nExtSavePathDef=" + Projects() + "\nExtSaveCachePath=" + CacheRoot() + "/\n").toUtf8());
  }
  QString App() const { return root_.filePath("app") + "/"; }
  QString CacheRoot() const { return root_.filePath("cache/QVMKTR"); }
  QString Projects() const { return root_.filePath("projects") + "/"; }
  // Where a file brought from elsewhere is put down.
  QString Carried() const { return root_.filePath("carried") + "/"; }
  QString Site() const { return root_.filePath("site"); }
  TAppEnvironment Environment() const { return {App(), CacheRoot(), {}}; }

 private:
  QTemporaryDir root_;
};

// Every table's row count and the totals of its numeric columns, by table; `columns` (filled on
// the first call) fixes the columns, so that a column an update adds later is left out.
using TFigures = QMap<QString, QString>;
inline TFigures ProjectFigures(db::Connection& c, QMap<QString, QStringList>& columns) {
  if (columns.isEmpty()) {
    db::Query tables(&c);
    tables.SetSQL("Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%' "
                  "And name <> 'UpgradeList' Order By name");
    tables.Open();
    for (tables.First(); !tables.Eof(); tables.Next()) {
      const QString table = tables.Fields(0).AsString();
      db::Query info(&c);
      info.SetSQL("Select name, type From pragma_table_info(:t)");
      info.SetParam("t", table);
      info.Open();
      QStringList numeric;
      for (info.First(); !info.Eof(); info.Next()) {
        const QString type = info.Fields(1).AsString().toUpper();
        if (type.contains("INT") || type.contains("REAL") || type.contains("NUM") || type.contains("FLOA"))
          numeric << info.Fields(0).AsString();
      }
      columns.insert(table, numeric);
    }
  }
  TFigures figures;
  for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
    QStringList parts{"count(*)"};
    for (const QString& column : it.value()) parts << QStringLiteral("total(\"%1\")").arg(column);
    db::Query q(&c);
    q.SetSQL(QStringLiteral("Select %1 From \"%2\"").arg(parts.join(','), it.key()));
    q.Open();
    QStringList values;
    for (int i = 0; i < parts.size(); ++i) values << q.Fields(i).AsString();
    figures.insert(it.key(), values.join('|'));
  }
  return figures;
}

// The tables whose figures differ, with both; empty when none does.
inline std::string FiguresDiffering(const TFigures& now, const TFigures& before) {
  QStringList lines;
  for (auto it = before.cbegin(); it != before.cend(); ++it)
    if (now.value(it.key()) != it.value()) lines << it.key() + ": " + it.value() + " -> " + now.value(it.key());
  return lines.join('\n').toStdString();
}

// The files below the folder by relative path, each with its digest.
inline QMap<QString, QByteArray> FolderDigests(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    files.insert(QDir(folder).relativeFilePath(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
  }
  return files;
}

}  // namespace journey
