#pragma once
// Workbook inputs of the fuzz targets. The containers guard their contents (the sector chains of
// a compound file, the checksums of a zip package), so that almost any change the fuzzer makes to
// a whole file stops in the container and never reaches our records or XML. Besides whole files
// the targets therefore take the contents alone and put them into a container here.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// An .xls file of the scratch folder: a compound file as it stands, or else a "Workbook" stream
// put into one.
QString WriteXlsInput(const uint8_t* data, size_t size);
// An .xlsx file of the scratch folder: a zip package as it stands, or else parts stored into one
// uncompressed. Parts are given as each part's name, a line break and its bytes, with NUL bytes
// between the parts.
QString WriteXlsxInput(const uint8_t* data, size_t size);

// Workbooks written with our own writer, as files and as their streams (".stream").
void SeedXlsInputs(const QString& folder, const QByteArray& prefix = QByteArray());
// Hand-made packages (there is no writer of our own), as parts (".parts") and zipped.
void SeedXlsxInputs(const QString& folder, const QByteArray& prefix = QByteArray());

}  // namespace fuzz
