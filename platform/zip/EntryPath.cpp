/*
 * Turns a stored entry name into text and then into the folder and file parts it names below a
 * target folder, refusing a name that would leave that folder; decoding has to come first, since
 * separators are looked for among characters, not bytes.
 */
#include "platform/zip/EntryPath.h"

#include "platform/rtl/Gbk.h"

namespace zip {

QString DecodeEntryName(const QByteArray& stored, bool utf8) {
  return utf8 ? QString::fromUtf8(stored) : rtl::FromGbk(stored);
}

sys::Result<EntryPath> ParseEntryPath(const QString& name) {
  using Failure = sys::Result<EntryPath>;
  // Decoded first, so that a GBK character whose second byte is 0x5C is no separator.
  QString path = name;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.startsWith(QLatin1String("//"))) return Failure::Failure(QStringLiteral("the name is a network (UNC) path"));
  if (path.startsWith(QLatin1Char('/'))) return Failure::Failure(QStringLiteral("the name is an absolute path"));
  // Only an ASCII letter before the colon counts as a drive, so "c:x" is refused while "1:x"
  // passes.
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].unicode() < 0x80 && path[0].isLetter())
    return Failure::Failure(QStringLiteral("the name begins with a drive letter"));
  EntryPath result;
  result.IsFolder = path.endsWith(QLatin1Char('/'));
  for (const QString& part : path.split(QLatin1Char('/'))) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) return Failure::Failure(QStringLiteral("the name climbs out of the folder (\"..\")"));
    result.Parts << part;
  }
  // "./" leaves no parts but is a folder, so it passes; "" and "." are refused.
  if (result.Parts.isEmpty() && !result.IsFolder) return Failure::Failure(QStringLiteral("the entry has no name"));
  return result;
}

}  // namespace zip
