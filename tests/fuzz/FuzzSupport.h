#pragma once
// What the fuzz entries and seed writers share.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A folder of this process for the files handed to readers that take a path; removed at exit.
QString ScratchFolder();
// The input as a file of the scratch folder, replacing the one of that name.
QString WriteScratchFile(const QString& name, const uint8_t* data, size_t size);
QString WriteScratchFile(const QString& name, const QByteArray& bytes);
// A seed file; throws std::runtime_error when it cannot be written.
void WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes);
// Stops the run, as a crash that the fuzzer keeps, when a routine broke a promise it makes.
void Require(bool condition, const char* promise);

}  // namespace fuzz
