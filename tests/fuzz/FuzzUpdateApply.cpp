// A downloaded update package, applied to a program folder as the updater applies it: unpacked
// through the archive library of the program folder, its scripts run on the template database, the
// version file written. Whatever the package holds, nothing outside the program folder changes; an
// apply that fails says why and leaves the installation as it was; one that succeeds names the new
// version and leaves no journal behind.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/sys/DynamicLibrary.h"
#include "platform/zip/Pack.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FileBytes.h"
#include "update/common/Apply.h"

namespace fuzz {

namespace {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

const QString kInstalled = QStringLiteral("1.1.1812.31083");
const QString kNewest = QStringLiteral("1.1.1901.11005");

// Every file below the folder with its bytes, "update/" left out (the downloads stay there).
QMap<QString, QByteArray> Installation(const QString& program) {
  QMap<QString, QByteArray> files;
  QDirIterator it(program, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(program).relativeFilePath(path);
    if (!relative.startsWith(QLatin1String("update/"))) files.insert(relative, FileBytes(path));
  }
  return files;
}

// Empties the folder but for the one entry named.
void RemoveAllBut(const QString& folder, const QString& kept) {
  for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (entry.fileName() == kept) continue;
    if (entry.isDir() && !entry.isSymLink())
      QDir(entry.filePath()).removeRecursively();
    else
      QFile::remove(entry.filePath());
  }
}

QByteArray Package(const QList<QPair<QString, QByteArray>>& files) {
  const QString archive = ScratchFolder() + QStringLiteral("/seed_package.zip");
  QFile::remove(archive);
  QList<zip::PackEntry> entries;
  for (const auto& [name, bytes] : files) entries.append({name, zip::EntryKind::File, {}, bytes});
  zip::Pack(archive, entries);
  return FileBytes(archive);
}

}  // namespace

int FuzzUpdateApply(const uint8_t* data, size_t size) {
  const QByteArray package(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString root = ScratchFolder() + QStringLiteral("/apply");
  const QString program = root + QStringLiteral("/program/");
  const QString library = program + QStringLiteral("UnZip.so");
  // The program folder's archive library stays from run to run, loaded once for the whole process:
  // a library unloaded after each run takes its coverage counters with it, and the fuzzer then
  // writes to memory that is gone. Everything else is made anew.
  static const QByteArray kLibrary = FileBytes(QStringLiteral(QV_STAGE_DIR "/UnZip.so"));
  if (FileBytes(library) != kLibrary) {
    QDir(root).removeRecursively();
    WriteFileBytes(library, kLibrary);
    QFile::setPermissions(library, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  static sys::Result<sys::DynamicLibrary>* const kept =
      new sys::Result<sys::DynamicLibrary>(sys::DynamicLibrary::Load(library));
  Require(kept->Ok(), "the archive library loads");
  RemoveAllBut(root, QStringLiteral("program"));
  RemoveAllBut(program, QStringLiteral("UnZip.so"));
  WriteFileBytes(root + QStringLiteral("/outside.txt"), "keep");
  WriteFileBytes(program + QStringLiteral("Data/Ver.txt"), (kInstalled + QLatin1Char('\n')).toUtf8());
  WriteFileBytes(program + QStringLiteral("f.txt"), "0");
  static const QByteArray kTemplate = FileBytes(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"));
  WriteFileBytes(program + QStringLiteral("Data/Moban/Contact.db"), kTemplate);
  WriteFileBytes(program + QStringLiteral("update/p.zip"), package);
  const QMap<QString, QByteArray> before = Installation(program);

  update::TApplyPlan plan;
  plan.AppDir = program;
  plan.VersionList = {kInstalled, kNewest};
  plan.Installed = kInstalled;
  plan.Newest = kNewest;
  const QString md5 = QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Md5).toHex().toUpper());
  plan.Files.push_back({QStringLiteral("p.zip"), kNewest, md5, false, {}});
  const update::TApplyOutcome outcome = update::ApplyUpdatePackages(plan);

  Require(FileBytes(root + QStringLiteral("/outside.txt")) == "keep", "nothing outside the program folder changes");
  Require(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() == 2,
          "nothing is made beside the program folder");
  Require(!QFileInfo::exists(program + QStringLiteral("update/apply.journal")), "no journal is left behind");
  if (outcome.Ok) {
    Require(FileBytes(program + QStringLiteral("Data/Ver.txt")).trimmed() == kNewest.toUtf8(),
            "a successful apply names the new version");
  } else {
    Require(!outcome.Error.isEmpty(), "a failed apply says why");
    Require(Installation(program) == before, "a failed apply leaves the installation as it was");
  }
  return 0;
}

void SeedUpdateApply(const QString& folder) {
  WriteSeed(folder, QStringLiteral("files.zip"),
            Package({{QStringLiteral("f.txt"), "1"}, {QStringLiteral("新/子.txt"), "三"}}));
  WriteSeed(folder, QStringLiteral("script.zip"),
            Package({{QStringLiteral("f.txt"), "2"},
                     {QStringLiteral("Data/Upgrade.sql"),
                      "--2030-01-01;\r\nCREATE TABLE IF NOT EXISTS UpdLog (V TEXT);\r\nINSERT INTO UpdLog VALUES ('1');\r\n"}}));
  WriteSeed(folder, QStringLiteral("failing_script.zip"),
            Package({{QStringLiteral("f.txt"), "3"}, {QStringLiteral("Data/Upgrade.sql"), "--2030-02-01;\r\nNOT SQL;\r\n"}}));
  WriteSeed(folder, QStringLiteral("version.zip"),
            Package({{QStringLiteral("Data/Ver.txt"), "9.9.9999.99999\n"}, {QStringLiteral("novator.zip"), "x"}}));
}

}  // namespace fuzz
