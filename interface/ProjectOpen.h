#pragma once
// Turning a pricing-project file into a filled project model: the file-name check, the kind of
// file, the unpacking through the archive library and the readers of Config, Audit, Tree and
// SysData. Folders end with "/".
#include <QString>

#include <memory>
#include <vector>

#include "interface/ProjectModel.h"

namespace qvjsjk {

// Kinds of a pricing file.
enum ProjectKind : int {
  kKindNone = -1,
  kKindOldBinary = 1,
  kKindOldAuditBinary = 101,
  kKindOldSqlite = 2,
  kKindOldAuditSqlite = 102,
  kKindProject = 0,
  kKindAuditProject = 100,
  kKindSingleItem = 3,
  kKindUnit = 4,
};

// Empty when the name is acceptable, else the message to show.
QString CheckFileName(const QString& path);
int DetectKind(const QString& file, const QString& workFolder);
// Opens the file read-only; it is never changed. 2, 102 or -1.
int ProbeSqliteProject(const QString& file);
bool UnpackProject(const QString& file, const QString& projectFolder);
// The project needs FFileName and FWorkName; true when it was read and its file version is 3 or more.
bool OpenProject(TProjectRec& project, const QString& workFolder);

bool ReadConfig(TProjectRec& project);
bool ReadAudit(TProjectRec& project);
// perVersion: the member lies in the folder of the audit version and what is read gets it.
bool ReadTree(std::vector<std::unique_ptr<TZxgcNode>>& target, int audit, const QString& projectFolder,
              bool perVersion, TProjectRec& project);
bool ReadSysData(std::vector<std::unique_ptr<TZxgcState>>& target, int audit, const QString& projectFolder,
                 bool perVersion, TProjectRec& project);
void AddMissingStates(TProjectRec& project);

}  // namespace qvjsjk
