/*
 * Unpacks and packs archives through two exports of a library loaded at run time. UnzipMembers and
 * ZipFileList take the same steps: load, bind the export, build a list of raw pointers, call,
 * free, and turn a zero answer into true. The exports differ in their text: UTF-16 for unzipping,
 * GBK bytes for zipping. The folder override is shared by the whole process and read anew for each
 * call.
 */
#include "interface/ArchiveCalls.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <vector>

#include "archive/qvnewupdate.h"
#include "platform/rtl/Gbk.h"
#include "platform/sys/DynamicLibrary.h"

namespace qvjsjk {

namespace {

QString& ArchiveFolderOverride() {
  static QString folder;
  return folder;
}

void IgnoreProgress(double) {}

// No copy is made: the pointer lasts only as long as the string lives unchanged.
const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

}  // namespace

QString LibraryFolder() {
  Dl_info info{};
  // dladdr names the loaded module that holds the given address; an address in this library
  // therefore finds this library and not the host program.
  if (::dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

void SetArchiveLibraryFolder(const QString& folder) { ArchiveFolderOverride() = folder; }

QString ArchiveLibraryPath() {
  const QString folder = ArchiveFolderOverride().isEmpty() ? LibraryFolder() : ArchiveFolderOverride();
  return QDir(folder).absoluteFilePath(QStringLiteral("qvnewupdate.so"));
}

bool UnzipMembers(const QString& archive, const QString& targetFolder, const QString& caption,
                  const QStringList& members, bool keepStoredFolders) {
  sys::Result<sys::DynamicLibrary> library = sys::DynamicLibrary::Load(ArchiveLibraryPath());
  if (!library.Ok()) return false;
  // The signature comes from the included header, so the export's name and its declaration must
  // change together.
  auto unzip = library.Value().Bind<decltype(&::UnzipQvgcFile_2014)>("UnzipQvgcFile_2014");
  if (!unzip.Ok()) return false;
  std::vector<const char16_t*> names;
  for (const QString& member : members) names.push_back(Wide(member));
  // The export takes the last index, not the count: three members pass 2, and an empty list passes
  // a null pointer with -1.
  const int32_t answer = unzip.Value()(Wide(archive), Wide(targetFolder), Wide(caption),
                                       names.empty() ? nullptr : names.data(), int32_t(names.size()) - 1,
                                       keepStoredFolders ? &IgnoreProgress : nullptr, 0, 0, 1, 0,
                                       keepStoredFolders ? 1 : 0);
  library.Value().Free();
  return answer == 0;
}

bool ZipFileList(const QString& target, const QString& sourceFolder, const QStringList& files) {
  sys::Result<sys::DynamicLibrary> library = sys::DynamicLibrary::Load(ArchiveLibraryPath());
  if (!library.Ok()) return false;
  auto zip = library.Value().Bind<decltype(&::IZipFileList)>("IZipFileList");
  if (!zip.Ok()) return false;
  const QByteArray targetBytes = rtl::ToGbk(target);
  const QByteArray sourceBytes = rtl::ToGbk(sourceFolder);
  // Owns the converted names until the call is over; the list below only points into them.
  std::vector<QByteArray> fileBytes;
  for (const QString& file : files) fileBytes.push_back(rtl::ToGbk(file));
  std::vector<const char*> names;
  for (const QByteArray& bytes : fileBytes) names.push_back(bytes.constData());
  const int32_t answer = zip.Value()(targetBytes.constData(), sourceBytes.constData(),
                                     names.empty() ? nullptr : names.data(), int32_t(names.size()) - 1, 0, 1);
  library.Value().Free();
  return answer == 0;
}

}  // namespace qvjsjk
