/*
 * Runs the pack, unpack and check operations of the library on top of platform/zip and reports to
 * an EngineView. Packing and unpacking collect entries or options, pass progress on through
 * ReportProgress and finish in Ended, which sets the result code. The two checks only read an
 * archive's listing and return a bool without touching that code. Standard exceptions are caught
 * in each operation and count as failure.
 */
#include "archive/Engine.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

#include "archive/ArchiveNames.h"
#include "archive/SaveLog.h"
#include "platform/zip/Pack.h"

namespace archive {

namespace {

zip::PackEntry FileToPack(const QString& name, const QString& path) {
  zip::PackEntry entry;
  entry.Name = name;
  entry.SourcePath = path;
  // Files that are archives themselves would hardly shrink, so they are stored without
  // compression.
  entry.Compression = IsStoredOnly(name) ? zip::Method::Store : zip::Method::Deflate;
  return entry;
}

bool HasWildcard(const QString& name) { return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')); }

// Where a listed file goes in the archive: below the base folder by its relative path.
QString StoredName(const QString& path, const QString& baseFolder) {
  if (!baseFolder.isEmpty()) {
    // With base /data, /data/a/b.xml is stored as a/b.xml. /tmp/c.xml would become ../tmp/c.xml,
    // which leaves the base, so it is stored as c.xml.
    const QString relative = QDir(baseFolder).relativeFilePath(path);
    if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative)) return relative;
  }
  return QFileInfo(path).fileName();
}

}  // namespace

// With the fallback in place view_ is never null, and the methods use it without a test.
Engine::Engine(EngineView* view) : view_(view ? view : &fallback_) {}

void Engine::ReportProgress(double filePercent, double totalPercent) {
  if (Progress) Progress(totalPercent);
  view_->ShowProgress(filePercent, totalPercent);
}

int Engine::Ended(bool success, bool closeOnFailure) {
  // Set before the view is told, so that the code already holds when OperationEnded runs.
  ResultCode = success ? 0 : 1;
  view_->OperationEnded(success, closeOnFailure);
  return ResultCode;
}

int Engine::ZipFolder(const QString& archive, const QString& folder, bool recursion) {
  bool packed = false;
  try {
    QList<zip::PackEntry> entries;
    bool stopped = false;
    // The archive being written may stand in the folder it packs; it is never a member of itself.
    const QString self = QFileInfo(archive).absoluteFilePath();
    for (const zip::PackEntry& found : zip::FolderEntries(folder, QString(), recursion)) {
      // Folder entries are left out, so an empty folder leaves no trace in the archive.
      if (found.Kind != zip::EntryKind::File) continue;
      if (QFileInfo(found.SourcePath).absoluteFilePath() == self) continue;
      // An empty filter lets every file through. Otherwise both sides are compared as absolute
      // paths without regard to case, so a relative filter entry counts from the current
      // directory.
      if (!FileFilter.isEmpty()) {
        const QString path = QFileInfo(found.SourcePath).absoluteFilePath();
        const bool listed = std::any_of(FileFilter.cbegin(), FileFilter.cend(), [&](const QString& entry) {
          return QFileInfo(entry.trimmed()).absoluteFilePath().compare(path, Qt::CaseInsensitive) == 0;
        });
        if (!listed) continue;
      }
      if (stopped) continue;
      if (!QFileInfo::exists(found.SourcePath)) {
        view_->ShowPlainMessage(QStringLiteral("没有找到临时文件%1,，保存文件失败。").arg(found.SourcePath));
        stopped = true;
        continue;
      }
      view_->ShowFile(found.SourcePath);
      entries << FileToPack(found.Name, found.SourcePath);
    }
    zip::Pack(archive, entries, [this](const QString&, double file, double total) { ReportProgress(file, total); });
    // Reached only when Pack didn't throw; after an exception the flag stays false and Ended
    // reports failure.
    packed = true;
  } catch (const std::exception&) {
  }
  return Ended(packed, false);
}

int Engine::ZipFileList(const QString& archive, const QStringList& files, bool noPrompt, const QString& baseFolder) {
  // The question comes only when the archive exists and prompting is allowed. A refusal ends as a
  // failure, with result 1 and the old archive untouched.
  if (!noPrompt && QFileInfo::exists(archive) &&
      !view_->Confirm(QStringLiteral("压缩文件已经存在... 是否要覆盖它？")))
    return Ended(false, true);
  bool packed = false;
  try {
    QList<zip::PackEntry> entries;
    for (const QString& listed : files) {
      const QFileInfo spec(listed.trimmed());
      if (HasWildcard(spec.fileName())) {
        const QFileInfoList found = QDir(spec.absolutePath()).entryInfoList({spec.fileName()}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& file : found) entries << FileToPack(StoredName(file.filePath(), baseFolder), file.filePath());
      } else if (spec.isFile()) {
        entries << FileToPack(StoredName(spec.filePath(), baseFolder), spec.filePath());
      }
    }
    // A list of which no file is there packs nothing: that is no archive of the list.
    if (entries.isEmpty()) return Ended(false, true);
    // All files are shown before packing starts; during packing only the percentages move.
    for (const zip::PackEntry& entry : entries) view_->ShowFile(entry.SourcePath);
    zip::Pack(archive, entries, [this](const QString&, double file, double total) { ReportProgress(file, total); });
    packed = true;
  } catch (const std::exception&) {
  }
  return Ended(packed, true);
}

int Engine::Unzip(const QString& archive, const QString& folder, const QStringList* files, bool recursion, qint64 offset) {
  bool done = false;
  try {
    // mkdir makes a single level, so the parent of the target folder must exist already.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) return Ended(false, false);
    zip::UnpackOptions options;
    options.Limits = Limits;
    options.Offset = offset;
    options.KeepFolders = KeepStoredFolders;
    // No list means "*.*", which still leaves out members in stored folders unless recursion is
    // set. An empty list, by contrast, selects nothing.
    const QStringList specs = files ? *files : QStringList{QStringLiteral("*.*")};
    // The callbacks capture locals by reference, which holds because Unpack calls them before this
    // method returns.
    options.Select = [&](const QString& member) {
      return std::any_of(specs.cbegin(), specs.cend(),
                         [&](const QString& spec) { return MatchesSpec(spec, member, recursion); });
    };
    bool asking = ConfirmOverwrite;
    // When ConfirmOverwrite is off, asking is false from the start and each existing file is
    // replaced.
    zip::ExistingFile standing = zip::ExistingFile::Replace;
    options.AskOverwrite = [&](const QString& path) {
      if (!asking) return standing;
      const OverwriteAnswer answer = view_->AskOverwrite(path);
      // An answer with StopAsking becomes the standing one: given at the second existing file, it
      // also decides the third and later ones without a question.
      if (answer.StopAsking) {
        asking = false;
        standing = answer.Answer;
      }
      return answer.Answer;
    };
    options.Progress = [this](const zip::UnpackProgress& progress) {
      view_->ShowFile(progress.Entry);
      ReportProgress(progress.FilePercent, progress.TotalPercent);
    };
    done = zip::Unpack(archive, folder, options);
  } catch (const std::exception&) {
  }
  return Ended(done, false);
}

// Sets no selection, folder option or overwrite callback, so the defaults of UnpackOptions apply,
// and KeepStoredFolders and ConfirmOverwrite have no effect here.
int Engine::UnzipWithAllFolders(const QString& archive, const QString& folder) {
  bool done = false;
  try {
    zip::UnpackOptions options;
    options.Limits = Limits;
    bool started = false;
    options.Progress = [&](const zip::UnpackProgress& progress) {
      // The total size is known only with the first progress report, so Start is called from
      // there, once and ahead of that report's own progress.
      if (!started && Start) Start(double(progress.TotalBytes));
      started = true;
      view_->ShowFile(progress.Entry);
      ReportProgress(progress.FilePercent, progress.TotalPercent);
    };
    done = zip::Unpack(archive, folder, options);
  } catch (const std::exception&) {
  }
  return Ended(done, false);
}

// Checks by name that each file has its own member in the archive; nothing is unpacked or compared
// by content. Surplus members are no failure.
bool Engine::VerifyArchive(const QStringList& files, const QString& archive) {
  try {
    SaveLog::Write(QStringLiteral("  准备解压文件") + archive);
    QStringList listing;
    for (const QString& name : zip::ListEntries(archive)) {
      const QString entry = name.trimmed();
      if (!listing.contains(entry)) listing << entry;
    }
    SaveLog::Write(QStringLiteral("  解压完成"));
    SaveLog::Write(QStringLiteral("  准备分析文件"));
    for (qsizetype i = 0; i < files.size(); ++i) {
      // Searched from the end of the listing, so of several fitting members the last one is taken.
      qsizetype found = -1;
      for (qsizetype j = listing.size() - 1; j >= 0 && found < 0; --j)
        if (IsTrailingPart(files[i], listing[j])) found = j;
      if (found < 0) {
        // Encodes the position of the first missing file counted from 1: if the third file is
        // missing, the code is -3. An archive that can't be read also gives false but doesn't set
        // the code.
        MissingFileCode = -int32_t(i + 1);
        return false;
      }
      // A member found is used up and can't stand for a second file of the list.
      listing.removeAt(found);
    }
    SaveLog::Write(QStringLiteral("  分析文件完成"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Engine::VerifyFileNames(const QStringList& files, const QString& archive) {
  try {
    QStringList listing;
    for (const QString& name : zip::ListEntries(archive)) {
      const QString entry = Slashed(name).section(QLatin1Char('/'), -1).toUpper();
      if (!listing.contains(entry)) listing << entry;
    }
    for (const QString& file : files) {
      const QString name = Slashed(file.trimmed()).section(QLatin1Char('/'), -1);
      bool found = false;
      for (qsizetype j = listing.size() - 1; j >= 0 && !found; --j)
        found = listing[j].compare(name, Qt::CaseInsensitive) == 0;
      if (!found) {
        // The first missing name is shown and ends the check.
        view_->ShowPlainMessage(QStringLiteral("临时文件%1，压缩文件失败。").arg(file.trimmed()));
        return false;
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace archive
