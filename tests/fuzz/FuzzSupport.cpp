/*
 * Gives the fuzz entries one temporary folder per process, whole-file writes into it and a check
 * that ends the process. A failed scratch write aborts through Require, while a failed seed write
 * throws, so the caller can handle it.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fuzz {

QString ScratchFolder() {
  // Made on the first call and removed by the static's destructor, which an abort skips.
  static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/qv-fuzz-XXXXXX"));
  Require(folder.isValid(), "a scratch folder can be made");
  return folder.path();
}

QString WriteScratchFile(const QString& name, const QByteArray& bytes) {
  const QString path = ScratchFolder() + QLatin1Char('/') + name;
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "the scratch file is written");
  return path;
}

QString WriteScratchFile(const QString& name, const uint8_t* data, size_t size) {
  // fromRawData copies nothing; data need only stay valid until this call returns.
  return WriteScratchFile(name, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
}

void WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder + QLatin1Char('/') + name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write the seed " + file.fileName().toStdString());
}

void Require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

}  // namespace fuzz
