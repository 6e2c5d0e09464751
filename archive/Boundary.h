#pragma once
// The library's boundary: the callers' texts, arrays and lists as QString, the checks of their
// paths, and the rule that no exception crosses an export (one is result 1).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>

#include "platform/sys/ExportPaths.h"

namespace archive {

// A caller's argument that the export refuses before it reads or writes anything.
struct Refused : std::exception {
  const char* what() const noexcept override { return "refused argument"; }
};

// A text that names no file (a caption): zero-terminated GBK; null is empty.
QString FromAnsi(const char* text);

// A path argument; Refused when it is null, empty, no valid text or of the wrong kind.
QString WideArgument(const char16_t* text, sys::PathKind kind);
QString AnsiArgument(const char* text, sys::PathKind kind);

// What the entries of a caller's list are: member patterns of an archive, or files on the
// disk, of which none may be a null pointer or a folder. Either way a text that is not valid in
// its encoding refuses the list.
enum class ListOf { Members, Files };
// An open array: its first element and the index of its last (-1: empty).
QStringList FromWideArray(const char16_t* const* items, int32_t high, ListOf what);
QStringList FromAnsiArray(const char* const* items, int32_t high, ListOf what);
// The GBK text of a caller's list, entries separated by line breaks; null: no list.
QStringList FromAnsiList(const char* text, ListOf what);
// A list the export cannot do without: Refused when it has no entries.
const QStringList& Required(const QStringList& list);
// A character array up to its first NUL.
QByteArray FromCharArray(const char* chars, int32_t high);

// The folder with a trailing "/"; an empty folder stays empty, never the root.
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
