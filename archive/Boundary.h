#pragma once
// The library's boundary: the callers' texts, arrays and lists as QString, and the rule that no
// exception crosses an export (one is result 1).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>

namespace archive {

// Zero-terminated UTF-16; null is empty.
QString FromWide(const char16_t* text);
// Zero-terminated GBK, as the file system's names; null is empty.
QString FromAnsi(const char* text);
// An open array: its first element and the index of its last (-1: empty).
QStringList FromWideArray(const char16_t* const* items, int32_t high);
QStringList FromAnsiArray(const char* const* items, int32_t high);
// The GBK text of a caller's list, entries separated by line breaks; null: no list.
QStringList FromAnsiList(const char* text);
// A character array up to its first NUL.
QByteArray FromCharArray(const char* chars, int32_t high);

// The folder with a trailing "/".
QString WithTrailingSeparator(const QString& folder);

template <class Body>
int32_t Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return 1;
  }
}

}  // namespace archive
