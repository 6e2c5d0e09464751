#pragma once
// A file's whole contents; empty when it cannot be read, so a missing file compares unequal to any
// expected bytes.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace testsupport
