// Zip and unzip with the engine's window shown (when the host runs a widgets application).
#include "archive/Boundary.h"
#include "archive/Host.h"
#include "archive/qvnewupdate.h"

using namespace archive;
using sys::PathKind;

// Unpacks with the window up from the start. A null memberList picks all members, a given one is
// passed on even without entries.
int32_t qvsUnzipFile(intptr_t window, const char* archive, const char* targetFolder, uint8_t showWindow,
                     const char* memberList, uint8_t recursion, uint8_t confirmOverwrite) {
  return Guarded([&]() -> int32_t {
    const QString source = AnsiArgument(archive, PathKind::File);
    const QString target = AnsiArgument(targetFolder, PathKind::FolderToMake);
    const QStringList members = FromAnsiList(memberList, ListOf::Members);
    EngineHost host(window, true);
    Engine& engine = host.Get();
    // Has to be set before Unzip, which may then ask about files already there. With no window to
    // ask, the view's default answer is Skip.
    engine.ConfirmOverwrite = confirmOverwrite != 0;
    return engine.Unzip(source, WithTrailingSeparator(target), memberList ? &members : nullptr, recursion != 0);
  });
}

// Writes directly to the archive's own path, with no temporary file between, so noPrompt decides
// about an existing archive. With noPrompt 0 and no window, the question is answered No: the old
// archive stays and the result is 1.
int32_t qvsZipFileList(intptr_t window, const char* archive, const char* fileList, uint8_t showWindow,
                       uint8_t noPrompt) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(archive, PathKind::File);
    const QStringList files = Required(FromAnsiList(fileList, ListOf::Files));
    EngineHost host(window, showWindow != 0);
    return host.Get().ZipFileList(target, files, noPrompt != 0);
  });
}

// Packs the folder straight into the target. FileFilter is left empty, so nothing is filtered out,
// and recursion alone decides whether subfolders are included.
int32_t qvsZipFile(intptr_t window, const char* archive, const char* sourceFolder, uint8_t showWindow,
                   uint8_t recursion) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(archive, PathKind::File);
    const QString source = AnsiArgument(sourceFolder, PathKind::Folder);
    EngineHost host(window, showWindow != 0);
    return host.Get().ZipFolder(target, WithTrailingSeparator(source), recursion != 0);
  });
}

// The same as qvsZipFileList with the window shown and noPrompt off, so replacing an existing
// archive needs the user's consent.
int32_t qvsZipFilesShow(intptr_t window, const char* archive, const char* fileList) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(archive, PathKind::File);
    const QStringList files = Required(FromAnsiList(fileList, ListOf::Files));
    EngineHost host(window, true);
    return host.Get().ZipFileList(target, files, false);
  });
}

// Unpacks everything: null stands for all members and recursion is fixed on, which leaves only the
// overwrite question to the caller.
int32_t qvsExtZipFilesShow(intptr_t window, const char* archive, const char* targetFolder, uint8_t confirmOverwrite) {
  return Guarded([&]() -> int32_t {
    const QString source = AnsiArgument(archive, PathKind::File);
    const QString target = AnsiArgument(targetFolder, PathKind::FolderToMake);
    EngineHost host(window, true);
    Engine& engine = host.Get();
    engine.ConfirmOverwrite = confirmOverwrite != 0;
    return engine.Unzip(source, WithTrailingSeparator(target), nullptr, true);
  });
}

// The short form of qvsZipFile, with the window shown and subfolders included.
int32_t qvsZipDIR(intptr_t window, const char* archive, const char* sourceFolder) {
  return Guarded([&]() -> int32_t {
    const QString target = AnsiArgument(archive, PathKind::File);
    const QString source = AnsiArgument(sourceFolder, PathKind::Folder);
    EngineHost host(window, true);
    return host.Get().ZipFolder(target, WithTrailingSeparator(source), true);
  });
}
