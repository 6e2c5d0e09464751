/*
 * Calls the two exports of the archive library and turns a failure into a std::runtime_error. Each
 * call loads the library, binds its export by name, passes the texts as UTF-16 pointers and checks
 * the result code. Only a nonzero code leads to measuring sizes and looking at the folder, so a
 * successful call pays nothing for the error text.
 */
#include "app/tools/uUnZipLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>
#include <stdexcept>

#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/zip/UnZip.h"

namespace {

using TQvZip = int (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int);
using TQvUnZip = int (*)(const char16_t*, const char16_t*, const char16_t*, int);

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// The pointer borrows the string's own zero-terminated buffer, so the QString must outlive the
// library call and stay unchanged. The reference parameters of the two callers do.
const char16_t* Wide(const QString& text) {
  return text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

// The returned pointer is usable only while the library stays loaded, so the caller keeps its
// DynamicLibrary in a local until the export has returned.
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

// The bytes of the files below the folder (or of the file).
qint64 SizeOf(const QString& path) {
  const QFileInfo info(path);
  // A path that is neither a file nor a folder counts as 0 bytes.
  if (!info.isDir()) return info.isFile() ? info.size() : 0;
  qint64 total = 0;
  // Hidden files count, symbolic links do not.
  QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) total += it.nextFileInfo().size();
  return total;
}

QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath(); }

}  // namespace

// Only QV_ZIP_WRITE leaves the switch for the folder checks, and their order matters: a missing
// folder is not writable either, so testing that first would give the wrong reason. With 200 bytes
// free and 500 needed the answer is lack of space; with 500 free it is the general write error.
QString ArchiveErrorReason(int code, const QString& folder, qint64 needed) {
  switch (code) {
    case QV_ZIP_ARGUMENT: return QStringLiteral("文件路径为空或参数无效");
    case QV_ZIP_OPEN: return QStringLiteral("文件不存在或不是有效的压缩文件");
    case QV_ZIP_REFUSED: return QStringLiteral("文件中有指向目标文件夹以外或链接的条目，已拒绝");
    case QV_ZIP_LIMIT: return QStringLiteral("文件过大或条目过多，超出解压限制");
    case QV_ZIP_EXISTS: return QStringLiteral("目标文件夹中已有同名文件");
    case QV_ZIP_READ: return QStringLiteral("文件已损坏，无法读取");
    case QV_ZIP_SOURCE: return QStringLiteral("要打包的文件无法读取");
    case QV_ZIP_BUSY: return QStringLiteral("数据库正在写入，请稍后再试");
    case QV_ZIP_SPACE: return QStringLiteral("磁盘空间不足：") + folder;
    case QV_ZIP_WRITE: break;
    default: return QStringLiteral("未知错误");
  }
  const QFileInfo info(folder);
  if (!info.isDir()) return QStringLiteral("文件夹不存在：") + folder;
  if (!info.isWritable()) return QStringLiteral("没有写入权限：") + folder;
  const QStorageInfo storage(folder);
  if (storage.isValid() && storage.bytesAvailable() < needed) return QStringLiteral("磁盘空间不足：") + folder;
  return QStringLiteral("无法写入文件：") + folder;
}

QString UnZipLibraryPath() { return NormalizeFolder(AppDir) + QStringLiteral("UnZip.so"); }

void CallQvZip(const QString& targetBase, const QString& extension, const QString& annexFolder,
               const QString& workFolder, const QString& databaseFile, int kind) {
  sys::DynamicLibrary library = LoadLibrary();
  const auto qvZip = Bind<TQvZip>(library, "QvZip");
  const int code = qvZip(Wide(targetBase), Wide(extension), Wide(annexFolder), Wide(workFolder), Wide(databaseFile), kind);
  if (code != 0) {
    // These are sizes before packing, so the archive itself may need less.
    const qint64 needed = SizeOf(databaseFile) + (annexFolder.isEmpty() ? 0 : SizeOf(annexFolder));
    Fail(ArchiveErrorReason(code, FolderOf(targetBase + extension), needed) + QLatin1Char('\n') +
         QStringLiteral("QvZip %1%2: error %3").arg(targetBase, extension).arg(code));
  }
}

void CallQvUnZip(const QString& fileBase, const QString& extension, const QString& targetFolder, int overwrite) {
  sys::DynamicLibrary library = LoadLibrary();
  const auto qvUnZip = Bind<TQvUnZip>(library, "QvUnZip");
  const int code = qvUnZip(Wide(fileBase), Wide(extension), Wide(targetFolder), overwrite);
  if (code != 0) {
    // At least the archive's own bytes had to go in.
    Fail(ArchiveErrorReason(code, targetFolder, SizeOf(fileBase + extension)) + QLatin1Char('\n') +
         QStringLiteral("QvUnZip %1%2: error %3").arg(fileBase, extension).arg(code));
  }
}
