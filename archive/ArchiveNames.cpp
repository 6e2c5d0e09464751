/*
 * Compares file names for packing, selecting and checking archive members. Comparisons ignore
 * case, and those that involve folders first bring both separators to "/" through Slashed.
 */
#include "archive/ArchiveNames.h"

#include <QRegularExpression>

namespace archive {

namespace {

const QStringList kStoredOnly = {
    QStringLiteral(".ACE"), QStringLiteral(".ARC"), QStringLiteral(".ARJ"), QStringLiteral(".BH"),
    QStringLiteral(".BZ2"), QStringLiteral(".CAB"), QStringLiteral(".ENC"), QStringLiteral(".GZ"),
    QStringLiteral(".HA"),  QStringLiteral(".JAR"), QStringLiteral(".LHA"), QStringLiteral(".LZH"),
    QStringLiteral(".MIM"), QStringLiteral(".PAK"), QStringLiteral(".PK3"), QStringLiteral(".PK_"),
    QStringLiteral(".RAR"), QStringLiteral(".TAR"), QStringLiteral(".TGZ"), QStringLiteral(".UUE"),
    QStringLiteral(".UU"),  QStringLiteral(".WAR"), QStringLiteral(".XXE"), QStringLiteral(".Z"),
    QStringLiteral(".ZIP"), QStringLiteral(".ZOO"), QStringLiteral(".ZTV")};

bool WildcardMatch(const QString& pattern, const QString& text) {
  QString expression;
  for (const QChar c : pattern) {
    // Everything but the two wildcards is escaped, so the dot in "a.xml" matches only a dot.
    if (c == QLatin1Char('*')) expression += QStringLiteral(".*");
    else if (c == QLatin1Char('?')) expression += QLatin1Char('.');
    else expression += QRegularExpression::escape(QString(c));
  }
  const QRegularExpression regex(QRegularExpression::anchoredPattern(expression),
                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  return regex.match(text).hasMatch();
}

}  // namespace

QString Slashed(const QString& path) {
  QString result = path;
  result.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return result;
}

bool IsStoredOnly(const QString& fileName) {
  for (const QString& extension : kStoredOnly)
    if (fileName.endsWith(extension, Qt::CaseInsensitive)) return true;
  return false;
}

bool MatchesSpec(const QString& spec, const QString& member, bool recursion) {
  const QString pattern = Slashed(spec.trimmed());
  const QString name = Slashed(member);
  // A pattern with a folder is held against the whole stored path, and recursion plays no part.
  if (pattern.contains(QLatin1Char('/'))) return WildcardMatch(pattern, name);
  const bool atTop = !name.contains(QLatin1Char('/'));
  // Comes before the "*.*" test, so even that pattern picks only top members without recursion:
  // "a.xml" is taken, "sub/a.xml" is not.
  if (!atTop && !recursion) return false;
  const QString fileName = name.section(QLatin1Char('/'), -1);
  // "*.*" is every file, with or without a dot in its name.
  if (pattern == QLatin1String("*.*")) return true;
  return WildcardMatch(pattern, fileName);
}

bool IsTrailingPart(const QString& path, const QString& entry) {
  const QString whole = Slashed(path.trimmed()).toUpper();
  const QString part = Slashed(entry.trimmed()).toUpper();
  if (part.isEmpty() || !whole.endsWith(part)) return false;
  // For "C:\data\bill.xml" and "data/bill.xml" the part starts at 16 - 13 = 3, right after a
  // separator, and counts. "ill.xml" starts at 9, after the "b", and doesn't.
  const qsizetype start = whole.size() - part.size();
  return start == 0 || whole[start - 1] == QLatin1Char('/');
}

}  // namespace archive
