// Pricing-project archives: packed into a temporary archive beside the target, checked against
// the list and only then put in the target's place; unpacked through the checked extraction.
#include <optional>

#include "archive/Boundary.h"
#include "archive/Host.h"
#include "archive/SaveLog.h"
#include "archive/TempArchive.h"
#include "archive/qvnewupdate.h"

using namespace archive;

// Returns 0 once the checked archive is in the target's place. A missing file gives its negative
// position, so the third entry of the list (i = 2) gives -3, and other failures that do not throw
// give 1.
int32_t ZipQvGcFile_2014(const char16_t* targetFile, const char16_t* sourceFolder, const char16_t* caption,
                         const char16_t* const* files, int32_t filesHigh, QvArchiveProgress progress,
                         uint8_t logFlag, int32_t reserved, uint8_t recursion) {
  return Guarded([&]() -> int32_t {
    const QString target = WideArgument(targetFile, sys::PathKind::File);
    const QString source = WithTrailingSeparator(WideArgument(sourceFolder, sys::PathKind::Folder));
    const QStringList list = FromWideArray(files, filesHigh, ListOf::Files);
    // The log's folder and flag are set before the first Write, since both outlast a call and
    // could still hold the values of an earlier one.
    SaveLog::SetFolder(WorkFolderOf(source));
    SaveLog::SetEnabled(logFlag != 0);
    // Wraps the whole run only to get a closing line into the log. The exception goes on unchanged
    // to Guarded, and the temporary archive is removed while the stack unwinds.
    try {
      TempArchive temp(target);
      SaveLog::Write(QStringLiteral("  准备生成") + temp.Path() + QStringLiteral("文件"));
      SaveLog::Write(QStringLiteral("  待压缩文件数为") + QString::number(list.size()));
      // Starts as failure, so a packing that does not return 0 needs no branch of its own.
      int32_t result = 1;
      {
        // The inner block ends the life of the engine, and of its window if there is one, before
        // the closing log lines are written and before temp is destroyed.
        EngineHost host(0, false);
        host.SetServiceMessages(false);
        Engine& engine = host.Get();
        SaveLog::Write(QStringLiteral("  创建临时窗体成功"));
        engine.Progress = progress;
        SaveLog::Write(QStringLiteral("  回调函数设置成功"));
        SaveLog::Write(QStringLiteral("  准备添加文件"));
        // The one list does two jobs: here it limits what ZipFolder packs, and in VerifyArchive it
        // is what must be found. A file that vanished in between shows up as a difference.
        engine.FileFilter = list;
        SaveLog::Write(QStringLiteral("  添加文件完成"));
        SaveLog::Write(QStringLiteral("  准备压缩"));
        const int zipped = engine.ZipFolder(temp.Path(), source, recursion != 0);
        SaveLog::Write(QStringLiteral("  准备压缩完成"));
        if (zipped == 0) {
          SaveLog::Write(QStringLiteral("  准备检查完成情况"));
          // Install comes only after a good check, so an incomplete archive never replaces the old
          // target. When the check fails, MissingFileCode names the first absent file, and 1
          // stands in if no code was set.
          if (engine.VerifyArchive(list, temp.Path()))
            result = temp.Install() ? 0 : 1;
          else
            result = engine.MissingFileCode != 0 ? engine.MissingFileCode : 1;
          SaveLog::Write(QStringLiteral("  检查完成"));
        }
      }
      SaveLog::Write(QStringLiteral("  删除临时文件"));
      SaveLog::Write(QStringLiteral("  释放提示窗体"));
      return result;
    } catch (...) {
      SaveLog::Write(QStringLiteral("  操作出现错误，释放提示窗体"));
      throw;
    }
  });
}

// Unpacks a plain archive, with no header to skip. Code 2 is kept for an unusable target folder.
int32_t UnzipQvgcFile_2014(const char16_t* archive, const char16_t* targetFolder, const char16_t* caption,
                           const char16_t* const* files, int32_t filesHigh, QvArchiveProgress progress,
                           uint8_t logFlag, int32_t reserved, uint8_t recursion, int32_t reserved2,
                           uint8_t keepStoredFolders) {
  return Guarded([&]() -> int32_t {
    const std::optional<QString> target = sys::WidePath(targetFolder, sys::PathKind::Folder);
    if (!target) return 2;
    const QString source = WideArgument(archive, sys::PathKind::File);
    const QStringList list = FromWideArray(files, filesHigh, ListOf::Members);
    // Only the flag is changed here; the log's folder stays the one set last.
    SaveLog::SetEnabled(logFlag != 0);
    EngineHost host(0, false);
    host.SetServiceMessages(false);
    Engine& engine = host.Get();
    engine.Progress = progress;
    engine.KeepStoredFolders = keepStoredFolders != 0;
    // An array without entries becomes null and so picks every member; the pattern list is passed
    // only when it really names something.
    return engine.Unzip(source, WithTrailingSeparator(*target), list.isEmpty() ? nullptr : &list, recursion != 0);
  });
}

// Packs a list of files through a temporary archive, with the source folder as the base: files
// below it keep their relative paths, others are stored by name alone.
int32_t IZipFileList(const char* targetFile, const char* sourceFolder, const char* const* files, int32_t filesHigh,
                     uint8_t showWindow, uint8_t noPrompt) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(targetFile, sys::PathKind::File);
    const QString source = AnsiArgument(sourceFolder, sys::PathKind::Folder);
    const QStringList list = Required(FromAnsiArray(files, filesHigh, ListOf::Files));
    TempArchive temp(target);
    EngineHost host(0, showWindow != 0);
    Engine& engine = host.Get();
    // The temporary archive is new, so there is nothing to ask about replacing.
    if (engine.ZipFileList(temp.Path(), list, true, source) != 0) return 1;
    // A gap in the archive is reported as plain 1 here; the position held in MissingFileCode is
    // not passed on as ZipQvGcFile_2014 does.
    if (!engine.VerifyArchive(list, temp.Path())) return 1;
    // Up to this rename the old target is untouched, and it stays whole if the rename fails.
    return temp.Install() ? 0 : 1;
  });
}

// Unpacks all members, since no patterns are passed. The target may be a folder that does not
// exist yet, but only its last level is made.
int32_t IUnzipFile(const char* archive, const char* targetFolder, int32_t reserved, uint8_t recursion,
                   int32_t reserved2, uint8_t keepStoredFolders) {
  return Guarded([&]() -> int32_t {
    const QString source = AnsiArgument(archive, sys::PathKind::File);
    const QString target = AnsiArgument(targetFolder, sys::PathKind::FolderToMake);
    EngineHost host(0, false);
    host.SetServiceMessages(false);
    Engine& engine = host.Get();
    engine.KeepStoredFolders = keepStoredFolders != 0;
    return engine.Unzip(source, WithTrailingSeparator(target), nullptr, recursion != 0);
  });
}

// Unpacks the complete archive with its stored folders and replaces existing files, so there are
// no settings for patterns, recursion or overwriting.
int32_t SjJkVclZipFile(const char* archive, const char* targetFolder, int32_t reserved, uint8_t reserved2,
                       int32_t reserved3, uint8_t reserved4, QvArchiveProgress progress, QvArchiveProgress start) {
  return Guarded([&]() -> int32_t {
    const QString source = AnsiArgument(archive, sys::PathKind::File);
    const QString target = AnsiArgument(targetFolder, sys::PathKind::FolderToMake);
    EngineHost host(0, false);
    host.SetServiceMessages(false);
    Engine& engine = host.Get();
    engine.Progress = progress;
    // Both callbacks must be in place before the call below, because Start is told the total size
    // before the unpacking begins.
    engine.Start = start;
    return engine.UnzipWithAllFolders(source, WithTrailingSeparator(target));
  });
}
