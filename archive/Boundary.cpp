/*
 * Turns the callers' raw pointers, arrays and lists into Qt types and checks them on the way. The
 * sys functions decode and report bad input as an empty optional, which Accepted and ListEntry
 * turn into Refused.
 */
#include "archive/Boundary.h"

#include <QRegularExpression>

#include <optional>

#include "platform/rtl/Gbk.h"

namespace archive {

namespace {

QString Accepted(std::optional<QString> text) {
  if (!text) throw Refused();
  return *std::move(text);
}

QString ListEntry(std::optional<QString> text, bool null, ListOf what) {
  if (!text) throw Refused();
  // Entries are used trimmed.
  const QString path = text->trimmed();
  // The check uses the trimmed path, but the entry is returned untrimmed, so whoever uses it must
  // trim it again. An empty text passes; a null pointer among files doesn't.
  if (what == ListOf::Files && (null || (!path.isEmpty() && sys::IsPathOfKind(path, sys::PathKind::Folder))))
    throw Refused();
  return *std::move(text);
}

}  // namespace

QString FromAnsi(const char* text) { return text ? rtl::FromGbk(QByteArray(text)) : QString(); }

QString WideArgument(const char16_t* text, sys::PathKind kind) { return Accepted(sys::WidePath(text, kind)); }

QString AnsiArgument(const char* text, sys::PathKind kind) { return Accepted(sys::AnsiPath(text, kind)); }

QStringList FromWideArray(const char16_t* const* items, int32_t high, ListOf what) {
  QStringList list;
  // The upper index is inclusive: high 2 reads three items, and high -1 or a null array none.
  for (int32_t i = 0; items && i <= high; ++i) list << ListEntry(sys::WideText(items[i]), !items[i], what);
  return list;
}

QStringList FromAnsiArray(const char* const* items, int32_t high, ListOf what) {
  QStringList list;
  for (int32_t i = 0; items && i <= high; ++i) list << ListEntry(sys::AnsiText(items[i]), !items[i], what);
  return list;
}

QStringList FromAnsiList(const char* text, ListOf what) {
  if (!text || !*text) return {};
  QString all = Accepted(sys::AnsiText(text));
  // Drops one closing line break, so "a\r\nb\r\n" gives two entries and not a third, empty one.
  // Blank lines in between stay as empty entries.
  if (all.endsWith(QLatin1Char('\n'))) all.chop(1);
  if (all.endsWith(QLatin1Char('\r'))) all.chop(1);
  QStringList list;
  // "\r\n" stands first in the pattern so that it counts as one break.
  for (const QString& entry : all.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
    list << ListEntry(entry, false, what);
  return list;
}

// Hands back the caller's own list, so the reference lives no longer than that list.
const QStringList& Required(const QStringList& list) {
  if (list.isEmpty()) throw Refused();
  return list;
}

QByteArray FromCharArray(const char* chars, int32_t high) {
  if (!chars || high < 0) return {};
  // Widened before adding 1, so the largest int32_t index doesn't overflow.
  const QByteArray all(chars, qsizetype(high) + 1);
  const qsizetype end = all.indexOf('\0');
  return end < 0 ? all : all.left(end);
}

QString WithTrailingSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace archive
