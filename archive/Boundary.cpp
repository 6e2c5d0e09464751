#include "archive/Boundary.h"

#include <QRegularExpression>

#include "platform/rtl/Gbk.h"

namespace archive {

QString FromWide(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

QString FromAnsi(const char* text) { return text ? rtl::FromGbk(QByteArray(text)) : QString(); }

QStringList FromWideArray(const char16_t* const* items, int32_t high) {
  QStringList list;
  for (int32_t i = 0; items && i <= high; ++i) list << FromWide(items[i]);
  return list;
}

QStringList FromAnsiArray(const char* const* items, int32_t high) {
  QStringList list;
  for (int32_t i = 0; items && i <= high; ++i) list << FromAnsi(items[i]);
  return list;
}

QStringList FromAnsiList(const char* text) {
  if (!text || !*text) return {};
  QString all = FromAnsi(text);
  if (all.endsWith(QLatin1Char('\n'))) all.chop(1);
  if (all.endsWith(QLatin1Char('\r'))) all.chop(1);
  return all.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

QByteArray FromCharArray(const char* chars, int32_t high) {
  if (!chars || high < 0) return {};
  const QByteArray all(chars, qsizetype(high) + 1);
  const qsizetype end = all.indexOf('\0');
  return end < 0 ? all : all.left(end);
}

QString WithTrailingSeparator(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace archive
