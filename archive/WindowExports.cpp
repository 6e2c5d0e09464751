// Zip and unzip with the engine's window shown (when the host runs a widgets application).
#include "archive/Boundary.h"
#include "archive/Host.h"
#include "archive/qvnewupdate.h"

using namespace archive;

int32_t qvsUnzipFile(intptr_t window, const char* archive, const char* targetFolder, uint8_t showWindow,
                     const char* memberList, uint8_t recursion, uint8_t confirmOverwrite) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, true);
    Engine& engine = host.Get();
    engine.ConfirmOverwrite = confirmOverwrite != 0;
    const QStringList members = FromAnsiList(memberList);
    return engine.Unzip(FromAnsi(archive), WithTrailingSeparator(FromAnsi(targetFolder)),
                        memberList ? &members : nullptr, recursion != 0);
  });
}

int32_t qvsZipFileList(intptr_t window, const char* archive, const char* fileList, uint8_t showWindow,
                       uint8_t noPrompt) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, showWindow != 0);
    return host.Get().ZipFileList(FromAnsi(archive), FromAnsiList(fileList), noPrompt != 0);
  });
}

int32_t qvsZipFile(intptr_t window, const char* archive, const char* sourceFolder, uint8_t showWindow,
                   uint8_t recursion) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, showWindow != 0);
    return host.Get().ZipFolder(FromAnsi(archive), WithTrailingSeparator(FromAnsi(sourceFolder)), recursion != 0);
  });
}

int32_t qvsZipFilesShow(intptr_t window, const char* archive, const char* fileList) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, true);
    return host.Get().ZipFileList(FromAnsi(archive), FromAnsiList(fileList), false);
  });
}

int32_t qvsExtZipFilesShow(intptr_t window, const char* archive, const char* targetFolder, uint8_t confirmOverwrite) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, true);
    Engine& engine = host.Get();
    engine.ConfirmOverwrite = confirmOverwrite != 0;
    return engine.Unzip(FromAnsi(archive), WithTrailingSeparator(FromAnsi(targetFolder)), nullptr, true);
  });
}

int32_t qvsZipDIR(intptr_t window, const char* archive, const char* sourceFolder) {
  return Guarded([&]() -> int32_t {
    EngineHost host(window, true);
    return host.Get().ZipFolder(FromAnsi(archive), WithTrailingSeparator(FromAnsi(sourceFolder)), true);
  });
}
