/*
 * Turns stored annex texts into absolute disk paths and tests them against the annex folder, first
 * as text and then with links resolved. The annex path builders meet in AnnexDiskPath, which
 * throws AnnexPathError instead of returning a path that fails the test. The root is read from
 * ProjectAnnexDir on each call, so a change of project takes effect at once. CheckProjectPath
 * stands apart: it builds below the program folder and reports failure by its result.
 */
#include "app/tools/uAnnexPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/tools/uAnnexFiles.h"
#include "app/tools/uProjectFolders.h"

// toStdString stores the text as UTF-8, which is what Message decodes, so Chinese messages survive
// the trip through what().
AnnexPathError::AnnexPathError(const QString& message) : std::runtime_error(message.toStdString()) {}

// Both names serve as folder names on disk and as FJName of an owner's root rows, so changing one
// would separate existing folders and rows from the code.
const QString AnnexSystemFolderName = QStringLiteral("系统文件夹");
const QString AnnexUserFolderName = QStringLiteral("用户文件夹");

namespace {

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The parts of a stored relative path; throws for a part that climbs out.
QStringList RelativeParts(const QString& relative) {
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  QStringList parts;
  for (const QString& part : relative.split(separators, Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    // A NUL is refused as well, since system calls would read the path only up to it.
    if (part == QLatin1String("..") || part.contains(QChar(0)))
      throw AnnexPathError(QStringLiteral("附件路径越出附件目录：%1").arg(relative));
    parts << part;
  }
  return parts;
}

bool Within(const QString& path, const QString& folder) {
  // The added slash keeps siblings out: /p/annex2 starts with /p/annex but is not inside it. The
  // root "/" needs its own case because adding a slash would give "//".
  return path == folder || path.startsWith(folder + QLatin1Char('/')) || folder == QLatin1String("/");
}

// The nearest part of the path that exists, with links resolved; empty when none does.
QString CanonicalExistingPart(QString path) {
  for (;;) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    if (info.isSymLink()) return QString();  // a dangling link goes nowhere we could check
    // Climbs one level per round; a parent equal to the path itself means the top is reached and
    // ends the loop.
    const QString parent = info.path();
    if (parent == path) return QString();
    path = parent;
  }
}

}  // namespace

bool IsSingleAnnexName(const QString& name) {
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return std::none_of(name.begin(), name.end(), [](QChar c) { return IsSeparator(c) || c.isNull(); });
}

QString AnnexRootFolder() {
  if (ProjectAnnexDir.trimmed().isEmpty()) return QString();
  // Backslashes are turned before the path is made absolute, and cleanPath resolves ".." parts
  // that the plain text comparison in Within could not handle.
  return QDir::cleanPath(QFileInfo(QString(ProjectAnnexDir).replace(u'\\', u'/')).absoluteFilePath());
}

bool IsInsideAnnexFolder(const QString& path) {
  const QString root = AnnexRootFolder();
  if (root.isEmpty() || path.trimmed().isEmpty()) return false;
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (!Within(clean, root)) return false;
  // A link below the annex folder must not lead out of it.
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  // canonicalFilePath is also empty for a root that is a dangling link, and that case is refused.
  if (canonicalRoot.isEmpty()) return !QFileInfo(root).isSymLink();  // nothing below it exists yet
  const QString existing = CanonicalExistingPart(clean);
  // Both sides are resolved, so a root that is itself reached through a link still matches its own
  // content.
  return !existing.isEmpty() && Within(existing, canonicalRoot);
}

QString AnnexDiskPath(const QString& relative, const QString& base) {
  const QString root = AnnexRootFolder();
  if (root.isEmpty()) throw AnnexPathError(QStringLiteral("工程附件目录未设置"));
  const QString from = base.trimmed().isEmpty() ? root : QDir::cleanPath(QFileInfo(base).absoluteFilePath());
  if (!IsInsideAnnexFolder(from)) throw AnnexPathError(QStringLiteral("目录不在工程附件目录内：%1").arg(base));
  const QStringList parts = RelativeParts(relative);
  const QString path = parts.isEmpty() ? from : from + QLatin1Char('/') + parts.join(QLatin1Char('/'));
  // The parts hold no "..", but a folder among them may be a link that leads elsewhere, so the
  // finished path is tested again.
  if (!IsInsideAnnexFolder(path)) throw AnnexPathError(QStringLiteral("附件路径越出附件目录：%1").arg(relative));
  return path;
}

QString AnnexChildPath(const QString& folder, const QString& name) {
  // Tested first because AnnexDiskPath alone would read a name with a separator as a sub-folder
  // and a file.
  if (!IsSingleAnnexName(name)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(name));
  return AnnexDiskPath(name, folder);
}

bool AnnexEntryExists(const QString& folder, const QString& name) {
  const QFileInfo entry(QDir(folder).filePath(name));
  return entry.exists() || entry.isSymLink();
}

QString ModuleSystemFolder(const QString& moduleName) {
  return AnnexDiskPath(AnnexSystemFolderName, AnnexSubPath(moduleName));
}

QString AnnexSubPath(const QString& subPath) {
  QString path = AnnexDiskPath(subPath);
  // Splitting into parts drops the trailing separator, so it is put back here.
  if (!subPath.isEmpty() && IsSeparator(subPath.back())) path += QLatin1Char('/');
  return path;
}

QString ExtractFolderPart(const QString& path) {
  const int last = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.left(last + 1);
}

bool CheckProjectPath(QString& path, bool create, bool absolute, const QString& folderName) {
  if (path.trimmed().isEmpty()) return false;
  QString resolved = path;
  if (!absolute || QDir::isRelativePath(path)) {
    if (AppDir.trimmed().isEmpty()) return false;  // never against the working folder
    const QString folder = folderName.trimmed().isEmpty() ? ProjectName : folderName;
    try {
      QStringList parts = RelativeParts(folder);
      parts << RelativeParts(path);
      resolved = QDir(AppDir).filePath(parts.join(QLatin1Char('/')));
    } catch (const AnnexPathError&) {
      return false;
    }
  }
  // From here on the caller's path holds the resolved text, even when the result below is false.
  path = resolved;
  // Only the folder part is created; the last component is taken as the file's name.
  if (create) return QDir().mkpath(QFileInfo(resolved).absolutePath());
  return QFileInfo(resolved).isFile();
}

QString PrepareAnnexFileInfo(const QString& sourceFile, const QString& targetFolder, bool folderUnchanged,
                             const QString& storedName, AnnexFileInfo& info) {
  const QFileInfo source(sourceFile);
  const QString name = source.fileName();
  // The last dot decides: a.tar.gz gives ".gz" and the base "a.tar". A name like .profile leaves
  // an empty base, which is refused below.
  const int dot = name.lastIndexOf(u'.');
  info.extension = dot >= 0 ? name.mid(dot) : QString();
  info.dateText = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  info.sizeText = FormatFileSize(sourceFile);
  // Cleared first, so an info reused from an earlier call shows no old path when this one fails.
  info.folder.clear();
  info.targetBase.clear();
  const QString baseName = (dot >= 0 ? name.left(dot) : name).trimmed();
  try {
    // An empty relative path makes AnnexDiskPath return the target folder itself, checked and
    // cleaned.
    const QString folder = folderUnchanged ? AnnexDiskPath(QString(), targetFolder)
                                           : AnnexDiskPath(AnnexSystemFolderName, targetFolder);
    if (!IsSingleAnnexName(baseName)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(name));
    info.targetBase = AnnexChildPath(folder, baseName);
    if (!QDir().mkpath(folder)) return QString();
    if (!storedName.isEmpty()) {
      const QString old = AnnexChildPath(folder, storedName);
      if (QFileInfo(old).isFile() && !QFile::remove(old)) return QString();
    }
    // Set only after the old file is gone, so a filled folder means the place is ready for the
    // copy.
    info.folder = folder + QLatin1Char('/');
  } catch (const AnnexPathError&) {
    return QString();
  }
  return info.folder;
}
