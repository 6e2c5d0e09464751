#pragma once
// Small file helpers of the tests: the bytes of a file, writing one, a value of a database file,
// and the text of the program-wide log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include "app/tools/uLog.h"
#include "platform/db/Connection.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestLogFolder.h"

namespace filetest {

using testsupport::FileBytes;

// Everything written to the program-wide log so far.
inline QString LogText() {
  CloseLog();
  QString text;
  const QDir dir(testsupport::TestLogFolder::Path());
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
  }
  return text;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

// One value of a database file, read beside the project connection.
inline QVariant ReadValue(const QString& database, const QString& sql) {
  db::Connection connection;
  connection.Open(database);
  return connection.ScalarValue(sql);
}

}  // namespace filetest
