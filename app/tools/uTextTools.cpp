#include "app/tools/uTextTools.h"

#include <QSet>

#include "platform/rtl/Encoding.h"

namespace {

constexpr int kCountWindow = 9999;

bool IsHanChar(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5; }

int CountFrom(const QString& sub, const QString& text, int window) {
  if (sub.isEmpty()) return 0;
  int count = 0;
  int from = 0;
  for (;;) {
    const int hit = text.indexOf(sub, from);
    if (hit < 0) break;
    if (window > 0 && hit + sub.size() > from + window) break;
    ++count;
    from = hit + 1;
  }
  return count;
}

// Splits at the last blank; false when there is none at position 2 or later.
bool SplitMaterial(const QString& text, QString& name, QString& spec) {
  const int blank = text.lastIndexOf(QLatin1Char(' '));
  if (blank < 1) return false;
  name = text.left(blank).trimmed();
  spec = text.mid(blank + 1).trimmed();
  return true;
}

}  // namespace

void SplitPart(const QString& text, QChar separator, int index, QString& part) {
  part.clear();
  int from = 0;
  for (int i = 0; i < index; ++i) {
    const int at = text.indexOf(separator, from);
    if (at < 0) return;
    from = at + 1;
  }
  const int end = text.indexOf(separator, from);
  if (end >= 0) part = text.mid(from, end - from);
}

int CountChar(const QString& sub, const QString& text) { return CountFrom(sub, text, kCountWindow); }

int CountSubStr(const QString& sub, const QString& text) { return CountFrom(sub, text, 0); }

int SumSubStrPositions(const QString& sub, const QString& text) {
  if (sub.isEmpty()) return 0;
  return text.lastIndexOf(sub) + 1;
}

QString TakeBeforeLastParen(QChar separator, const QString& text) {
  const int n = text.count(QLatin1Char('('));
  int at = -1;
  for (int i = 0; i < n; ++i) {
    at = text.indexOf(separator, at + 1);
    if (at < 0) return text;
  }
  QString result = text.left(at + 1);
  const int next = text.indexOf(separator, at + 1);
  if (next >= 0) result += text.mid(at + 1, next - at - 1);
  return result;
}

void KeyPressDigitsOnly(QChar& key) {
  const char16_t c = key.unicode();
  if (c == 8 || (c >= u'0' && c <= u'9')) return;
  key = QChar(0);
}

bool ContainsChineseText(const QString& text) {
  int position = 0;
  return FindFirstHanChar(text, position);
}

bool FindFirstHanChar(const QString& text, int& position) {
  for (int i = 0; i < text.size(); ++i) {
    if (IsHanChar(text.at(i))) {
      position = i + 1;
      return true;
    }
  }
  return false;
}

bool IsLatinLettersOnly(const QString& text) {
  for (QChar c : text.trimmed().toUpper())
    if (c.unicode() < u'A' || c.unicode() > u'Z') return false;
  return true;
}

bool IsValidDecimalText(const QString& text) {
  if (text.trimmed().isEmpty()) return false;
  int dots = 0;
  for (QChar c : text) {
    if (c == QLatin1Char('.'))
      ++dots;
    else if (c.unicode() < u'0' || c.unicode() > u'9')
      return false;
  }
  if (dots > 1 || text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.')))
    return false;
  if (dots == 1 && (text.at(0).unicode() < u'1' || text.at(0).unicode() > u'9')) return false;
  return true;
}

void MakeIndent(int n, QString& text) { text = n > 0 ? QString(2 * n, QLatin1Char(' ')) : QString(); }

double CharSetSimilarity(const QString& a, const QString& b, bool caseSensitive) {
  if (a.isEmpty() || b.isEmpty()) return a == b ? 1.0 : 0.0;
  const QString x = caseSensitive ? a : a.toUpper();
  const QString y = caseSensitive ? b : b.toUpper();
  QSet<QChar> distinct;
  int shared = 0;
  for (QChar c : x + y) {
    if (distinct.contains(c)) continue;
    distinct.insert(c);
    if (x.contains(c) && y.contains(c)) ++shared;
  }
  return double(shared) / double(distinct.size());
}

void GetDelimitedField(const QString& text, QChar delimiter, int index, QString& field,
                       int& fieldLength, int& offset) {
  int from = 0;
  for (int i = 0; i < index; ++i) {
    const int at = text.indexOf(delimiter, from);
    if (at < 0) {
      from = text.size();
      break;
    }
    from = at + 1;
  }
  int end = text.indexOf(delimiter, from);
  if (end < 0) end = text.size();
  field = text.mid(from, end - from);
  fieldLength = field.size();
  offset = from;
}

QString SplitNamePart(const QString& text) {
  QString name, spec;
  if (!SplitMaterial(text, name, spec)) return text;
  return name.isEmpty() ? spec : name;
}

QString SplitSpecPart(const QString& text) {
  QString name, spec;
  if (!SplitMaterial(text, name, spec) || name.isEmpty()) return QString();
  return spec;
}

bool IsInStringArray(const QString& text, const QStringList& array) {
  return array.contains(text, Qt::CaseInsensitive);
}

bool IsPrefixOf(const QString& prefix, const QString& text) {
  return text.startsWith(prefix, Qt::CaseSensitive);
}

void MD5HexOfText(const QString& text, QString& hex) { hex = rtl::Md5HexGbk(text, rtl::HexCase::Upper); }
