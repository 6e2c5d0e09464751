// Header archives and bid files: the zip is built in a temporary archive beside the target and
// written behind the header in one step; readers unpack the archive where it lies in the file.
#include <cstring>
#include <optional>

#include "archive/Boundary.h"
#include "archive/HeaderArchive.h"
#include "archive/Host.h"
#include "archive/TempArchive.h"
#include "archive/qvnewupdate.h"

using namespace archive;

namespace {

// Used by unzipTBFile when its caller passes no header text to measure.
constexpr qint64 kBidHeaderSize = 64;

}  // namespace

// Packs the listed files of a folder tree, checks them by name and only then writes the target.
// Both early returns come before AppendHeaderAndZip, so a failed packing or check leaves an
// existing target as it was.
int32_t ZipQvGcFile_Old(const char* header, const char* sourceFolder, const char* targetFile, const char* fileList,
                        QvArchiveProgress progress) {
  return Guarded([&]() -> int32_t {
    const QString source = WithTrailingSeparator(AnsiArgument(sourceFolder, sys::PathKind::Folder));
    const QString target = AnsiArgument(targetFile, sys::PathKind::File);
    const QStringList list = FromAnsiList(fileList, ListOf::Files);
    // Declared before the host and so destroyed after it: the engine is gone by the time the
    // temporary file is deleted. Install is never called here, because the zip's bytes are copied
    // into the target and the temporary file is always disposable.
    TempArchive temp(target);
    EngineHost host(0, false);
    host.SetServiceMessages(false);
    Engine& engine = host.Get();
    engine.Progress = progress;
    engine.FileFilter = list;
    if (engine.ZipFolder(temp.Path(), source, true) != 0) return 1;
    // ZipFolder returns 0 even when a file vanished during packing, so its result alone does not
    // prove the archive complete. This check finds the gap before the header is joined on.
    if (!engine.VerifyFileNames(list, temp.Path())) return 1;
    // A null header counts as an empty one, which makes the target a plain zip. The bytes are
    // taken up to the first NUL, so a header passed this way cannot contain NUL bytes.
    AppendHeaderAndZip(QByteArray(header ? header : ""), target, temp.Path());
    return 0;
  });
}

// Packs an explicit list of files instead of a folder. ZipFileList's result decides whether the
// target is written; there is no check by name afterwards.
int32_t zipqvgcFilelist(intptr_t window, const char* header, const char* targetFile, const char* caption,
                        const char* fileList, uint8_t showWindow, int32_t noPrompt) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(targetFile, sys::PathKind::File);
    const QStringList list = Required(FromAnsiList(fileList, ListOf::Files));
    TempArchive temp(target);
    EngineHost host(window, false);
    // The temporary archive is new, so there is nothing to ask about replacing.
    const auto work = [&](Engine& engine) { return engine.ZipFileList(temp.Path(), list, true); };
    // The same work runs either under the compact window or directly on the engine. RunCompact
    // brings its own fallback for a host without widgets, so showWindow needs no test for that
    // here.
    const int result = showWindow ? host.RunCompact(FromAnsi(caption), true, work) : work(host.Get());
    if (result != 0) return 1;
    AppendHeaderAndZip(QByteArray(header ? header : ""), target, temp.Path());
    return 0;
  });
}

// The folder counterpart of zipqvgcFilelist, with the filter narrowing what is packed. The filter
// has to be on the engine before the work starts, since ZipFolder takes no list of its own.
int32_t zipqvgcFile(intptr_t window, const char* header, const char* targetFile, const char* sourceFolder,
                    const char* caption, const char* fileFilter, uint8_t showWindow, uint8_t recursion) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(targetFile, sys::PathKind::File);
    const QString source = WithTrailingSeparator(AnsiArgument(sourceFolder, sys::PathKind::Folder));
    const QStringList filter = FromAnsiList(fileFilter, ListOf::Files);
    TempArchive temp(target);
    EngineHost host(window, false);
    host.Get().FileFilter = filter;
    const auto work = [&](Engine& engine) { return engine.ZipFolder(temp.Path(), source, recursion != 0); };
    const int result = showWindow ? host.RunCompact(FromAnsi(caption), true, work) : work(host.Get());
    // The order matters: the names are looked up only after a packing that returned 0, and the
    // same filter serves as the list of expected files.
    if (result != 0 || !host.Get().VerifyFileNames(filter, temp.Path())) return 1;
    AppendHeaderAndZip(QByteArray(header ? header : ""), target, temp.Path());
    return 0;
  });
}

// Unpacks straight from the header archive without splitting it first. An unusable target folder
// gives 2, before the archive's path is even converted.
int32_t Xr_UnzipQvgcFile(int32_t reserved, const char* archive, const char* targetFolder, int32_t reserved2,
                         int32_t headerSize, QvArchiveProgress progress, const char* memberList, uint8_t recursion,
                         int32_t reserved3, uint8_t keepStoredFolders) {
  return Guarded([&]() -> int32_t {
    const std::optional<QString> target = sys::AnsiPath(targetFolder, sys::PathKind::Folder);
    if (!target) return 2;
    const QString source = AnsiArgument(archive, sys::PathKind::File);
    const QStringList members = FromAnsiList(memberList, ListOf::Members);
    EngineHost host(0, false);
    host.SetServiceMessages(false);
    Engine& engine = host.Get();
    engine.Progress = progress;
    engine.KeepStoredFolders = keepStoredFolders != 0;
    // A null memberList picks all members, while a list that was passed but holds no entries still
    // goes on as a list. headerSize becomes the offset: with 64, reading of the zip starts at byte
    // 64, just behind the header.
    return engine.Unzip(source, WithTrailingSeparator(*target), memberList ? &members : nullptr, recursion != 0,
                        headerSize);
  });
}

// The windowed form of Xr_UnzipQvgcFile, with one difference in the member list: when showWindow
// is set, a list without entries is treated like a null one and picks everything.
int32_t unzipqvgcFile(intptr_t window, const char* archive, const char* targetFolder, const char* caption,
                      int32_t headerSize, uint8_t showWindow, const char* memberList, uint8_t recursion,
                      int32_t reserved, uint8_t keepStoredFolders) {
  return Guarded([&]() -> int32_t {
    const std::optional<QString> target = sys::AnsiPath(targetFolder, sys::PathKind::Folder);
    if (!target) return 2;
    const QString source = AnsiArgument(archive, sys::PathKind::File);
    const QStringList members = FromAnsiList(memberList, ListOf::Members);
    EngineHost host(window, false);
    host.Get().KeepStoredFolders = keepStoredFolders != 0;
    // The window's list picks members only when it has entries.
    const QStringList* picked = showWindow ? (members.isEmpty() ? nullptr : &members) : (memberList ? &members : nullptr);
    // Captures by reference, which holds because members, source and target are declared ahead of
    // the host and outlive the run. picked may point into members, so that list must not be moved
    // into a narrower scope.
    const auto work = [&](Engine& engine) {
      return engine.Unzip(source, WithTrailingSeparator(*target), picked, recursion != 0, headerSize);
    };
    return showWindow ? host.RunCompact(FromAnsi(caption), false, work) : work(host.Get());
  });
}

// Packs only the files directly in the folder, as recursion is off, and sets no filter. The header
// comes as an array with its high index rather than as NUL-terminated text, and is handed on in
// that form.
int32_t zipTBFile(const char* header, int32_t headerHigh, const char* sourceFolder, int32_t sourceHigh,
                  const char* targetFile, int32_t targetHigh) {
  return Guarded([&]() -> int32_t {
    const QString source =
        WithTrailingSeparator(AnsiArgument(FromCharArray(sourceFolder, sourceHigh).constData(), sys::PathKind::Folder));
    const QString target = AnsiArgument(FromCharArray(targetFile, targetHigh).constData(), sys::PathKind::File);
    TempArchive temp(target);
    EngineHost host(0, false);
    if (host.Get().ZipFolder(temp.Path(), source, false) != 0) return 1;
    AppendHeaderAndZip(FromCharArray(header, headerHigh), target, temp.Path());
    return 0;
  });
}

// The result mixes several sources: 3 for an unusable target folder, the BidCheck values 1, 2 and
// 4 from the header check, and 1 again for any failure of Unzip. A caller therefore cannot tell an
// unreadable file from a failed extraction.
int32_t unzipTBFile(const char* bidFile, const char* targetFolder, const char* header) {
  return Guarded([&]() -> int32_t {
    const std::optional<QString> target = sys::AnsiPath(targetFolder, sys::PathKind::Folder);
    if (!target) return 3;
    // The header argument is only measured, never compared with the file. A text of 80 characters
    // means that 80 bytes are read and skipped; null or an empty text means 64.
    const qint64 size = header && *header ? qint64(std::strlen(header)) : kBidHeaderSize;
    const QString file = AnsiArgument(bidFile, sys::PathKind::File);
    // The same size serves the check and the offset for Unzip, so the bytes judged here are
    // exactly those skipped later.
    if (const BidCheck check = CheckBidFileHeader(size, file); check != BidOk) return check;
    EngineHost host(0, false);
    return host.Get().Unzip(file, WithTrailingSeparator(*target), nullptr, false, size) == 0 ? 0 : 1;
  });
}
