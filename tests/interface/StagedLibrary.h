#pragma once
// QvjsJK.so as the main program calls it: the staged library's path, texts as its exports take them,
// the SQLite library this process runs with (the exports load it by path) and progress callbacks
// that ignore what they are told. Needs QV_STAGE_DIR from the target.
#include <QString>

#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdint>

namespace qvjsjktest {

inline QString StagedLibrary() { return QStringLiteral(QV_STAGE_DIR "/QvjsJK.so"); }

inline const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

inline QString SqliteLibrary() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info);
  return QString::fromLocal8Bit(info.dli_fname);
}

inline void NoStep(const char16_t*, bool) {}
inline void NoMax(int32_t) {}

}  // namespace qvjsjktest
