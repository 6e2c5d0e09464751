#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "interface/ArchiveCalls.h"
#include "interface/GridHolders.h"
#include "interface/LibraryState.h"
#include "interface/MainForm.h"
#include "interface/ProjectDocument.h"
#include "interface/SummaryBuild.h"
#include "interface/UnitDocument.h"

namespace qvjsjk {

namespace {

// A plain file (or a link, never followed) is removed; what is not there counts as removed.
bool RemoveFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  if (info.isDir() && !info.isSymLink()) return false;
  return QFile::remove(path);
}

}  // namespace

bool PackPackage(const QString& target, const QString& workFolder, const QStringList& documents) {
  return ZipFileList(target, workFolder, documents);
}

bool ExportProject(const TProjectRec& project, const QString& workFolder, const QString& target) {
  bool result = false;
  QStringList documents;
  try {
    SummaryList materials;
    UnitDataList units;
    TQvysGcglGrid holder;
    result = BuildSummaryList(project, holder, units, materials);
    const QString member = QString::fromLatin1(kBidParametersMember);
    if (result) result = WriteProjectDocument(holder, member, materials, project, workFolder);
    if (result) result = WriteSingleProjectDocuments(holder, workFolder, project);
    if (result) result = WriteUnitProjectFiles(holder, materials, units, project, 0, workFolder);
    for (const auto& node : project.FZxgcNodes)
      if (node->FDeleteState != 1)
        documents << workFolder + (node->FTypes == 0 ? QStringLiteral("Project") : QStringLiteral("@_Zxgc%1").arg(node->FId));
    if (result) result = RemoveFile(target);
    if (result) result = PackPackage(target, workFolder, documents);
  } catch (...) {
    result = false;
  }
  for (const QString& document : documents)
    if (!RemoveFile(document)) result = false;
  return result;
}

bool TFrmMainForm::ExportData() { return current_ && ExportProject(*current_, WorkFolder(), State().TargetPath); }

}  // namespace qvjsjk
