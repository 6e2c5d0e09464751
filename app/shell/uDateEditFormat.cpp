#include "app/shell/uDateEditFormat.h"

namespace {

QString QuotedLiteral(const QString& text) {
  if (text.isEmpty()) return {};
  return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A run of `count` letters of the kind in Qt's spelling.
QString QtToken(char kind, qsizetype count) {
  const bool one = count == 1;
  switch (kind) {
    case 'Y': return count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'M': return one ? QStringLiteral("M") : QStringLiteral("MM");
    case 'D': return one ? QStringLiteral("d") : QStringLiteral("dd");
    case 'H': return one ? QStringLiteral("H") : QStringLiteral("HH");
    case 'N': return one ? QStringLiteral("m") : QStringLiteral("mm");
    case 'S': return one ? QStringLiteral("s") : QStringLiteral("ss");
    default: return one ? QStringLiteral("z") : QStringLiteral("zzz");
  }
}

}  // namespace

QString QtDateFormat(const QString& programFormat) {
  QString out;
  QString literal;
  const auto token = [&](const QString& qt) {
    out += QuotedLiteral(literal);
    literal.clear();
    out += qt;
  };
  char lastLetter = 0;
  const qsizetype n = programFormat.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = programFormat.at(i);
    if (c == u'\'' || c == u'"') {
      qsizetype end = programFormat.indexOf(c, i + 1);
      if (end < 0) end = n;
      literal += programFormat.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    const char16_t upper = c.toUpper().unicode();
    char kind = upper >= u'A' && upper <= u'Z' ? char(upper) : 0;
    if (kind == 'M' && lastLetter == 'H') kind = 'N';
    if (kind) lastLetter = kind;
    if (!kind || !QByteArrayView("YMDHNSZ").contains(kind)) {
      literal += c;
      ++i;
      continue;
    }
    // A run is one character repeated, as the program's formatter reads it.
    qsizetype j = i + 1;
    while (j < n && programFormat.at(j) == c) ++j;
    token(QtToken(kind, j - i));
    i = j;
  }
  return out + QuotedLiteral(literal);
}
