#pragma once
// The pricing-project writer: the Audit, Tree, SysData and Config members and every node's grid
// members written into a work folder, then packed into the target file by the archive library.
// The program kind and the work folder belong to one writer.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/import/uGridMemberWriter.h"
#include "app/import/uZxgcState.h"
#include "platform/gcfx/Stream.h"

class TGCFXProjectWriter {
 public:
  bool WriteProjectFile(const QString& programKind, const QString& projectType, const QList<TZxgcWriteNode>& nodes,
                        const QString& targetFile, const QString& workFolder, const QString& fileVersionText);

  const QString& ProgramKind() const { return programKind_; }
  const QString& Folder() const { return folder_; }
  void SetFolder(const QString& folder) { folder_ = folder; }

  // Each false when the member cannot be built or written.
  bool WriteAuditMember();
  bool WriteTreeMember(const QList<TZxgcWriteNode>& nodes, int audit, bool inAuditFolder);
  bool WriteSysDataMember(const std::vector<std::unique_ptr<TZxgcState>>& states, int audit, bool inAuditFolder);
  // The trailing text and flag of the member are always empty and 0.
  bool WriteConfigMember(const QString& projectType, const QString& passWord, const QString& fileVersionText,
                         const QString& editPassWord, qint32 ssgcId, qint32 sjgcId, qint32 auditMaxId,
                         qint32 zxgcMaxId);
  // 0, or -1 with the reason in message.
  int ZipProjectMembers(const QList<TZxgcWriteNode>& nodes, const QString& targetFile, const QString& workFolder,
                        QString& message, int audit);

 private:
  QString MemberPath(const QString& name, int audit, bool inAuditFolder) const;

  QString programKind_;
  QString folder_;
};

// The state of a node with the window variables the writer fills.
std::unique_ptr<TZxgcState> BuildNodeState(const TZxgcWriteNode& node);
// Throws std::runtime_error naming the set, the index and the value that could not be written.
void WriteVariableSets(gcfx::ByteWriter& out, const TZxgcState& state);
// The files below the work folder that make the archive: Config, Audit, Tree, SysData and the
// grid members of every node whose folder exists.
bool ProjectFileMemberList(const QString& workFolder, int audit, const QList<TZxgcWriteNode>& nodes,
                           QStringList& paths);

extern const char* const kTargetExistsText;       // 文件已经存在，是否覆盖？
extern const char* const kTargetNotDeletedText;   // 文件删除失败！
extern const char* const kZipPartialText;         // result below 0
extern const char* const kZipFailedText;          // result above 0
