// Whole pricing-project files opened by the interface library: the kind detection, the read-only
// SQLite probe, the unpacking through the archive library into the work folder and the readers of
// Config, Audit, Tree and SysData, then the conversion of an opened project into a cost-data
// package (its grids, snapshot texts and documents). Whatever the bytes, the file itself is never
// changed, nothing is made beside the work folder and the package, an opened project carries a
// state for every node, no document stays behind, and a package written holds XML documents.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "interface/ArchiveCalls.h"
#include "interface/Boxes.h"
#include "interface/LibraryState.h"
#include "interface/ProjectDocument.h"
#include "interface/ProjectOpen.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/zip/Unpack.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/interface/PackageFixture.h"
#include "tests/interface/ProjectBuilder.h"
#include "tests/support/FileBytes.h"

#include <pugixml.hpp>

namespace fuzz {

using testsupport::FileBytes;

namespace {

// The interface library loads the archive library for each call and frees it after. libFuzzer keeps
// the coverage counters of every instrumented module it has seen, so an archive library unloaded
// between two inputs leaves it counting into unmapped memory: one more reference, held for the
// process, keeps the library where it was loaded first.
void KeepArchiveLibraryLoaded() {
  static sys::Result<sys::DynamicLibrary>* const kept =
      new sys::Result<sys::DynamicLibrary>(sys::DynamicLibrary::Load(qvjsjk::ArchiveLibraryPath()));
  Require(kept->Ok(), "the archive library loads");
}

}  // namespace

int FuzzQvjsjk(const uint8_t* data, size_t size) {
  qvjsjk::SetArchiveLibraryFolder(QStringLiteral(QV_STAGE_DIR));
  KeepArchiveLibraryLoaded();
  qvjsjk::SetBoxHook([](const QString&, const QString&, qvjsjk::BoxIcon) {});
  qvjsjk::State().LastErrorText.clear();
  QTemporaryDir dir;
  Require(dir.isValid(), "a scratch folder can be made");
  const QString file = dir.filePath(QStringLiteral("input.GCFX"));
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  Require(qvjsjktest::WriteBytes(file, input), "the input can be written");
  const QString workFolder = dir.filePath(QStringLiteral("work")) + QChar('/');
  const QString projectFolder = workFolder + QStringLiteral("GC1/");
  QDir().mkpath(projectFolder);

  qvjsjk::TProjectRec project(QString(), false);
  project.FFileName = file;
  project.FWorkName = projectFolder;
  const bool opened = qvjsjk::OpenProject(project, workFolder);

  Require(FileBytes(file) == input, "the pricing file is never changed");
  Require(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
              QStringList({QStringLiteral("input.GCFX"), QStringLiteral("work")}),
          "nothing is made beside the work folder");
  if (opened) {
    Require(project.FFileVersion >= 3.0, "an opened project has file version 3 or more");
    for (const auto& node : project.FZxgcNodes)
      Require(project.GetZxgcState(node->FId, node->FAuditId) != nullptr, "every node of an opened project has a state");
    const QString target = dir.filePath(QStringLiteral("out.CJZ"));
    const bool converted = qvjsjk::ExportProject(project, workFolder, target);
    Require(QDir(workFolder).entryList(QDir::Files | QDir::Hidden).isEmpty(), "no document stays in the work folder");
    Require(converted == QFileInfo::exists(target), "a package is left exactly when the conversion succeeded");
    if (converted) {
      const QString unpacked = dir.filePath(QStringLiteral("unpacked"));
      Require(zip::Unpack(target, unpacked), "the package unpacks");
      for (const QFileInfo& member : QDir(unpacked).entryInfoList(QDir::Files)) {
        pugi::xml_document document;
        Require(bool(document.load_file(QFile::encodeName(member.filePath()).constData())), "every member is XML");
      }
    }
  }
  qvjsjk::SetBoxHook({});
  return 0;
}

void SeedQvjsjk(const QString& folder) {
  QTemporaryDir dir;
  const auto seedOf = [&](const QString& name, const QString& path) { WriteSeed(folder, name, FileBytes(path)); };
  seedOf(QStringLiteral("project"),
         qvjsjktest::WriteProject(dir.filePath(QStringLiteral("p.GCFX")), qvjsjktest::TwoSingleItems()));
  qvjsjktest::FixtureProject audited = qvjsjktest::TwoSingleItems();
  audited.SsgcId = 0;
  audited.SjgcId = 1;
  audited.Audits << qvjsjktest::FixtureAudit{1, 0, audited.Audits[0].Nodes};
  seedOf(QStringLiteral("audited"), qvjsjktest::WriteProject(dir.filePath(QStringLiteral("a.GCFX")), audited));
  seedOf(QStringLiteral("sqlite"),
         qvjsjktest::WriteSqliteProject(dir.filePath(QStringLiteral("s.GCFX")), QStringLiteral("5")));
  WriteSeed(folder, QStringLiteral("old-binary"), QByteArray("QVRJGCWJ\x01", 9));
  const QString priced = dir.filePath(QStringLiteral("priced.GCFX"));
  if (qvjsjktest::PackageProject().WritePacked(dir.filePath(QStringLiteral("priced")), priced))
    seedOf(QStringLiteral("priced"), priced);
}

}  // namespace fuzz
