#include "platform/rtl/Texts.h"

#include <algorithm>

namespace rtl {
namespace {

bool IsBlank(QChar c) { return c.unicode() <= u' '; }

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Index (0-based) of sub in text from `from`, with a-z folded when asked; -1 when absent.
qsizetype Find(const QString& text, const QString& sub, qsizetype from, bool ignoreCase) {
  if (!ignoreCase) return text.indexOf(sub, from, Qt::CaseSensitive);
  const qsizetype last = text.size() - sub.size();
  for (qsizetype i = from; i <= last; ++i) {
    qsizetype k = 0;
    while (k < sub.size() &&
           AsciiUpper(text.at(i + k).unicode()) == AsciiUpper(sub.at(k).unicode()))
      ++k;
    if (k == sub.size()) return i;
  }
  return -1;
}

}  // namespace

QString Trim(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text.at(begin))) ++begin;
  while (end > begin && IsBlank(text.at(end - 1))) --end;
  return text.mid(begin, end - begin);
}

QString TrimLeft(const QString& text) {
  qsizetype begin = 0;
  while (begin < text.size() && IsBlank(text.at(begin))) ++begin;
  return text.mid(begin);
}

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsBlank(text.at(end - 1))) --end;
  return text.left(end);
}

QString UpperCase(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = QChar(AsciiUpper(c.unicode()));
  return out;
}

QString LowerCase(const QString& text) {
  QString out = text;
  for (QChar& c : out) c = QChar(AsciiLower(c.unicode()));
  return out;
}

bool SameText(const QString& a, const QString& b) {
  return a.size() == b.size() && Find(a, b, 0, true) == 0;
}

int Pos(const QString& sub, const QString& text) { return PosEx(sub, text, 1); }

int PosEx(const QString& sub, const QString& text, int offset) {
  if (sub.isEmpty() || offset < 1 || offset > text.size()) return 0;
  return int(text.indexOf(sub, offset - 1, Qt::CaseSensitive) + 1);
}

QString Copy(const QString& text, int index, int count) {
  if (count <= 0) return QString();
  const qsizetype start = std::max(index, 1) - 1;
  if (start >= text.size()) return QString();
  return text.mid(start, count);
}

QString StringReplace(const QString& text, const QString& oldPattern, const QString& newPattern,
                      int flags) {
  if (oldPattern.isEmpty()) return text;
  const bool ignoreCase = flags & rfIgnoreCase;
  QString out;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = Find(text, oldPattern, from, ignoreCase);
    if (at < 0) break;
    out += QStringView(text).mid(from, at - from);
    out += newPattern;
    from = at + oldPattern.size();
    if (!(flags & rfReplaceAll)) break;
  }
  out += QStringView(text).mid(from);
  return out;
}

QStringList SplitDelimited(const QString& text, QChar delimiter, QChar quote) {
  QStringList fields;
  if (text.isEmpty()) return fields;
  const qsizetype n = text.size();
  qsizetype i = 0;
  for (;;) {
    QString field;
    if (i < n && text.at(i) == quote && quote != delimiter) {
      ++i;
      while (i < n) {
        if (text.at(i) == quote) {
          if (i + 1 < n && text.at(i + 1) == quote) {
            field += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text.at(i++);
      }
      // Text between the closing quote and the delimiter belongs to the field.
    }
    while (i < n && text.at(i) != delimiter) field += text.at(i++);
    fields.append(field);
    if (i >= n) break;
    ++i;  // the delimiter
    if (i == n) {
      fields.append(QString());
      break;
    }
  }
  return fields;
}

QString MessageWithDetail(const QString& message, const QString& detail) {
  const QString said = detail.trimmed();
  QString text = message;
  while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (said.isEmpty()) return text;
  if (text.isEmpty()) return said;
  return text + QLatin1Char('\n') + said;
}

}  // namespace rtl
