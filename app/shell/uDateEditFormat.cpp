#include "app/shell/uDateEditFormat.h"

#include "platform/rtl/Dates.h"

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
  for (const rtl::DateFormatToken& token : rtl::TokenizeDateFormat(programFormat))
    out += token.kind ? QtToken(token.kind, token.count) : QuotedLiteral(token.literal);
  return out;
}
