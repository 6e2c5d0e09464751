/*
 * Answers version questions for the running executable only, from texts built into the program
 * instead of from the file asked about. The version text is parsed into the packed 16-bit halves
 * of TFixedFileInfo, and FormatFileVersion turns those back into a long or short display text. For
 * another file the text comes back empty and ReadVersionInfo returns false with the record
 * untouched.
 */
#include "app/tools/uVersion.h"

#include <QFileInfo>
#include <QStringList>

#include "app/tools/uDefine.h"
#include "platform/rtl/Versions.h"
#include "platform/sys/Version.h"

namespace {

// The first part goes into the upper 16 bits: 2 and 5 give 0x00020005. Parts above 65535 lose
// their higher bits.
quint32 Pack(quint32 high, quint32 low) { return (high & 0xFFFF) << 16 | (low & 0xFFFF); }

bool IsOwnProgram(const QString& fileName) {
  // Canonical paths resolve symbolic links, so a link to the program matches too. A file that does
  // not exist gives an empty path, which must not count as a match.
  const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  const QString asked = QFileInfo(fileName).canonicalFilePath();
  return !asked.isEmpty() && asked == own;
}

}  // namespace

QString FormatFileVersion(const TFixedFileInfo& info, bool longForm) {
  const quint32 major = info.FileVersionMS >> 16, minor = info.FileVersionMS & 0xFFFF;
  const quint32 release = info.FileVersionLS >> 16, build = info.FileVersionLS & 0xFFFF;
  if (longForm) {
    if (release == 0) return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
  }
  if (release == 0) return QStringLiteral("%1.%2").arg(major).arg(minor);
  return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}

TFixedFileInfo ParseVersionText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  quint32 p[4] = {0, 0, 0, 0};
  // Missing parts stay 0 and parts after the fourth are ignored.
  for (int i = 0; i < 4 && i < parts.size(); ++i) p[i] = quint32(rtl::VersionPartValue(parts[i]));
  TFixedFileInfo info;
  info.FileVersionMS = info.ProductVersionMS = Pack(p[0], p[1]);
  info.FileVersionLS = info.ProductVersionLS = Pack(p[2], p[3]);
  return info;
}

void GetFileVersionText(const QString& fileName, bool longForm, QString& text) {
  text = IsOwnProgram(fileName)
             ? FormatFileVersion(ParseVersionText(QString::fromUtf8(sys::kAppVersionText)), longForm)
             : QString();
}

bool ReadVersionInfo(const QString& fileName, TVersionInfo& version, const QString& extraKey) {
  if (!IsOwnProgram(fileName)) return false;
  const QString versionText = QString::fromUtf8(sys::kAppVersionText);
  const QString productName = QString::fromUtf8(sys::kProductName);
  const QFileInfo file(fileName);
  version.CommpanyName.clear();
  version.FileDescription = productName;
  version.FileVersion = versionText;
  // Both file names come from the path as given, so a link reports its own name.
  version.InternalName = file.completeBaseName();
  version.LegalCopyright = QString::fromUtf8(sys::kLegalCopyright);
  version.LegalTrademarks.clear();
  version.OriginalFilename = file.fileName();
  version.ProductName = productName;
  version.ProductVersion = versionText;
  version.Comments.clear();
  version.FixedInfo = ParseVersionText(versionText);
  version.VsFixedFileInfo = version.FixedInfo;
  version.UserDefineValue.clear();
  Q_UNUSED(extraKey);
  return true;
}
