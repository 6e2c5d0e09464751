#pragma once
// Folders the system keeps its own files in.
#include <QString>

namespace sys {

// Folder of the running executable, without a trailing separator.
QString ProgramFolder();

// Per-user folder for lock files and local sockets (mode 0700). Empty when none can be made safe.
QString RuntimeFolder();

// Per-user configuration folder of the system; whoever writes there creates it.
QString UserConfigFolder();

// A file name that stands for `name` alone: characters outside [A-Za-z0-9_-] are written as
// %XX of their UTF-8 bytes, so two different names never share a file.
QString SafeFileName(const QString& name);

}  // namespace sys
