#include "app/tools/uUnZipLibrary.h"

#include <stdexcept>

#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/DynamicLibrary.h"

namespace {

using TQvZip = int (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int);
using TQvUnZip = int (*)(const char16_t*, const char16_t*, const char16_t*, int);

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

const char16_t* Wide(const QString& text) {
  return text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

template <class Function>
Function Bind(const sys::DynamicLibrary& library, const char* name) {
  sys::Result<Function> function = library.Bind<Function>(name);
  if (!function) Fail(QStringLiteral("%1: %2").arg(UnZipLibraryPath(), function.Error()));
  return function.Value();
}

sys::DynamicLibrary LoadLibrary() {
  sys::Result<sys::DynamicLibrary> library = sys::DynamicLibrary::Load(UnZipLibraryPath());
  if (!library) Fail(QStringLiteral("cannot load %1: %2").arg(UnZipLibraryPath(), library.Error()));
  return std::move(library.Value());
}

}  // namespace

QString UnZipLibraryPath() { return NormalizeFolder(AppDir) + QStringLiteral("UnZip.so"); }

void CallQvZip(const QString& targetBase, const QString& extension, const QString& annexFolder,
               const QString& workFolder, const QString& databaseFile, int kind) {
  sys::DynamicLibrary library = LoadLibrary();
  const auto qvZip = Bind<TQvZip>(library, "QvZip");
  const int code = qvZip(Wide(targetBase), Wide(extension), Wide(annexFolder), Wide(workFolder), Wide(databaseFile), kind);
  if (code != 0) Fail(QStringLiteral("QvZip %1%2: error %3").arg(targetBase, extension).arg(code));
}

void CallQvUnZip(const QString& fileBase, const QString& extension, const QString& targetFolder, int overwrite) {
  sys::DynamicLibrary library = LoadLibrary();
  const auto qvUnZip = Bind<TQvUnZip>(library, "QvUnZip");
  const int code = qvUnZip(Wide(fileBase), Wide(extension), Wide(targetFolder), overwrite);
  if (code != 0) Fail(QStringLiteral("QvUnZip %1%2: error %3").arg(fileBase, extension).arg(code));
}
