/*
 * Takes a file from its first bytes to a filled TProjectRec. OpenProject drives the rest:
 * DetectKind sorts the file by its head or its Config, UnpackProject writes the members to the
 * project's folder, and the readers run in the order Config, Audit, Tree, SysData, because Config
 * supplies the FSjgcId that names the version folder of the last two. AddMissingStates then
 * reconciles the nodes with the states. Failures come back as false or kKindNone, and a reason,
 * where one is known, travels in State().LastErrorText.
 */
#include "interface/ProjectOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "interface/ArchiveCalls.h"
#include "interface/Boxes.h"
#include "interface/LibraryState.h"
#include "interface/VarNames.h"
#include "platform/gcfx/Members.h"
#include "platform/gcfx/Stream.h"
#include "platform/rtl/Gbk.h"

namespace qvjsjk {

namespace {

const QString kNotProjectText = QStringLiteral("你试图打开一个非工程文件！");
const QString kOldKindText = QStringLiteral("工程文件版本太旧，需要用新版软件转换再打开！");
const QString kOldVersionText = QStringLiteral("工程文件版本太旧，需要用新版软件转换在打开！");
const QString kUnpackText = QStringLiteral("解压工程文件错误。");

// The member's bytes, or the system's reason as the last error text.
bool ReadMember(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    State().LastErrorText = file.errorString();
    return false;
  }
  bytes = file.readAll();
  return true;
}

// Reads the member and hands its bytes to `take`; a member that cannot be parsed leaves the parser's
// reason as the last error text.
template <class Take>
bool TakeMember(const QString& path, Take take) {
  // A failed read has its reason recorded by ReadMember already. Exceptions other than StreamError
  // pass through to the caller.
  QByteArray bytes;
  if (!ReadMember(path, bytes)) return false;
  try {
    take(bytes);
    return true;
  } catch (const gcfx::StreamError& error) {
    State().LastErrorText = error.Message();
    return false;
  }
}

// With folder "/w/", audit 3 and member "Tree" this gives "/w/3/Tree" per version and "/w/Tree"
// otherwise, so the folder has to bring its own trailing slash.
QString MemberPath(const QString& projectFolder, int audit, bool perVersion, const QString& member) {
  return perVersion ? projectFolder + QString::number(audit) + QChar('/') + member : projectFolder + member;
}

}  // namespace

QString CheckFileName(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const int dot = int(name.lastIndexOf(QChar('.')));
  // Just the last extension is cut: "a.b.x" becomes "a.b", and the dot that is left is then
  // reported as a forbidden character.
  if (dot >= 0) name.truncate(dot);
  name = name.trimmed();
  static const QString kForbidden = QStringLiteral("*/\\|\"<>.?\u2022");
  QString list;
  // Walks the forbidden characters, not the name, so a character is listed once however often it
  // occurs, and in this fixed order: "a?b*?" reports * and then ?.
  for (QChar c : kForbidden) {
    if (!name.contains(c)) continue;
    if (!list.isEmpty()) list += QStringLiteral("，");
    list += QStringLiteral("【") + c + QStringLiteral("】");
  }
  if (!list.isEmpty()) return QStringLiteral("文件名中含有非法字符") + list + QStringLiteral("，请修改文件名后再打开。");
  // The limit counts GBK bytes, not characters: 127 Chinese characters at two bytes make 254 and
  // pass, 128 make 256 and are refused.
  if (rtl::ToGbk(name).size() > 255)
    return QStringLiteral("文件名太长，其长度不能超过255个英文字符或127个汉字。请修改文件名后再打开。");
  return QString();
}

int DetectKind(const QString& file, const QString& workFolder) {
  // OpenProject tells "no reason known" by an empty text, so a reason left from an earlier call
  // must go first.
  State().LastErrorText.clear();
  QByteArray head;
  {
    QFile in(file);
    // Anything of 8 bytes or fewer is refused before the head is read. The enclosing block closes
    // the file before the SQLite probe or the unzip call opens it again.
    if (!in.open(QIODevice::ReadOnly) || in.size() <= 8) return kKindNone;
    head = in.read(8);
  }
  if (head == "QVRJGCWJ") return kKindOldBinary;
  if (head == "QVRJSJWJ") return kKindOldAuditBinary;
  if (head.startsWith("SQLite")) return ProbeSqliteProject(file);
  if (!UnzipMembers(file, workFolder, QString(), {QStringLiteral("Config")}, false)) return kKindNone;
  const QString configPath = workFolder + QStringLiteral("Config");
  QByteArray bytes;
  if (!QFileInfo::exists(configPath) || !ReadMember(configPath, bytes)) return kKindNone;
  int kind = kKindNone;
  try {
    gcfx::ByteReader in(bytes);
    const QString text = in.Text();
    if (text == QStringLiteral("Gcxx")) {
      // The integer and the text are read just to move the reader on to the next integer, whose
      // sign decides: -1 gives kKindProject, 0 or more gives kKindAuditProject.
      in.Int32();
      in.Text();
      kind = in.Int32() >= 0 ? kKindAuditProject : kKindProject;
    } else if (text == QStringLiteral("DxgcXx")) {
      kind = kKindSingleItem;
    } else if (text == QStringLiteral("DwgcXx")) {
      kind = kKindUnit;
    }
  } catch (const gcfx::StreamError&) {
    kind = kKindNone;
  }
  // Config was unpacked for this look alone and must not stay behind in the work folder. Should
  // the entry be a folder, the plain remove fails and the recursive one takes over.
  if (!QFile::remove(configPath)) QDir(configPath).removeRecursively();
  return kind;
}

int ProbeSqliteProject(const QString& file) {
  sqlite3* db = nullptr;
  int kind = kKindNone;
  // SQLite may hand out a handle even when opening fails, so the close below runs on both paths;
  // closing or finalizing a null pointer does nothing.
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select MemberValue from Config where MemberName=?", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, "SsgcId", -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) {
        bool ok = false;
        // A NULL column yields a null pointer. It is read as empty text, which is not a number, so
        // the kind stays kKindNone.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int ssgcId = QString::fromUtf8(text ? text : "").trimmed().toInt(&ok);
        // Same sign rule as for the zipped Config: "-1" gives 2, "0" gives 102.
        if (ok) kind = ssgcId < 0 ? kKindOldSqlite : kKindOldAuditSqlite;
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return kind;
}

bool UnpackProject(const QString& file, const QString& projectFolder) {
  return UnzipMembers(file, projectFolder, QStringLiteral("正在打开工程..."), {}, true);
}

bool ReadConfig(TProjectRec& project) {
  QByteArray bytes;
  if (!ReadMember(project.FWorkName + QStringLiteral("Config"), bytes)) return false;
  // Set while the setters below run and lowered after success or a parse error. A member that
  // could not be read at all returns before this and leaves the mark as it was.
  project.FInitValue = true;
  try {
    const gcfx::Config config = gcfx::ReadConfig(bytes);
    if (!config.FieldsRead) return true;  // another kind: nothing more to read, the mark stays
    project.FProjectType = config.ProjectType;
    project.SetSsgcId(config.SsgcId);
    project.SetSjgcId(config.SjgcId);
    project.FAuditMaxId = config.AuditMaxId;
    project.FZxgcMaxId = config.ZxgcMaxId;
    project.FPassWord = config.PassWord;
    project.FEditPassWord = config.EditPassWord;
    project.FFileVersion = config.FileVersion;
    project.FInitValue = false;
    return true;
  } catch (const gcfx::StreamError& error) {
    State().LastErrorText = error.Message();
    project.FInitValue = false;
    return false;
  }
}

bool ReadAudit(TProjectRec& project) {
  return TakeMember(project.FWorkName + QStringLiteral("Audit"), [&](const QByteArray& bytes) {
    // The whole member is parsed before the first record is added, so a parse error leaves FAudits
    // untouched. Records are appended, so a second call on the same project would double them.
    const gcfx::AuditMember member = gcfx::ReadAudit(bytes);
    for (const gcfx::AuditRecord& record : member.Records) {
      auto audit = std::make_unique<TAudit>(nullptr);
      audit->FAuditVerson = record.AuditVerson;
      audit->SetDescription(record.Description);
      audit->FCreateTime = record.CreateTime;
      audit->FOwner = &project;
      project.FAudits.push_back(std::move(audit));
    }
  });
}

bool ReadTree(std::vector<std::unique_ptr<TZxgcNode>>& target, int audit, const QString& projectFolder,
              bool perVersion, TProjectRec& project) {
  return TakeMember(MemberPath(projectFolder, audit, perVersion, QStringLiteral("Tree")), [&](const QByteArray& bytes) {
    const gcfx::TreeMember member = gcfx::ReadTree(bytes);
    for (const gcfx::TreeRecord& record : member.Nodes) {
      auto node = std::make_unique<TZxgcNode>(nullptr);
      node->FId = record.Id;
      node->SetParentId(record.ParentId);
      node->SetCaption(record.Caption);
      node->SetSerialNumber(record.SerialNumber);
      node->FTypes = record.Types;
      node->SetZxgcExists(record.ZxgcExists != 0);
      // The version comes from the argument, not from the record. AddMissingStates and the caption
      // search in OpenProject compare it with FSjgcId.
      if (perVersion) node->FAuditId = audit;
      node->FOwner = &project;
      target.push_back(std::move(node));
    }
  });
}

bool ReadSysData(std::vector<std::unique_ptr<TZxgcState>>& target, int audit, const QString& projectFolder,
                 bool perVersion, TProjectRec& project) {
  return TakeMember(MemberPath(projectFolder, audit, perVersion, QStringLiteral("SysData")), [&](const QByteArray& bytes) {
    const gcfx::SysDataMember member = gcfx::ReadSysData(bytes);
    for (const gcfx::SysDataRecord& record : member.Entries) {
      auto state = std::make_unique<TZxgcState>(nullptr, record.Kind);
      state->FId = record.NodeId;
      if (perVersion) state->FAuditVersion = audit;
      // Values beyond the state's range are read and dropped.
      gcfx::PlaceSysTexts(state->FSysVars, record.FirstValue, record.Values);
      gcfx::PlaceSysTexts(state->FWinVars, record.FirstText, record.Texts);
      state->FOwner = &project;
      target.push_back(std::move(state));
    }
  });
}

bool TProjectRec::LoadZxgcState(int auditId, QString& errorInfo) {
  // Loading is not an edit: the flag is remembered here and put back once the states are merged.
  const bool needSave = FNeedSave;
  std::vector<std::unique_ptr<TZxgcState>> read;
  if (!ReadSysData(read, auditId, FWorkName, true, *this)) {
    errorInfo = State().LastErrorText;
    return false;
  }
  for (const auto& source : read) {
    // Merges by node id and version. A state already present is kept and overwritten value by
    // value, so pointers to it stay valid.
    TZxgcState* target = GetZxgcState(source->FId, auditId);
    if (!target) {
      auto state = std::make_unique<TZxgcState>(this, source->FTypes);
      state->FId = source->FId;
      state->FAuditVersion = auditId;
      state->FNeedSave = false;
      target = state.get();
      FZxgcStates.push_back(std::move(state));
    }
    // Just empty lists are given their full length; a filled one keeps its size, which then caps
    // the copy below.
    if (target->FSysVars.isEmpty()) target->FSysVars = QStringList(kSysVarCount, QString());
    if (target->FWinVars.isEmpty())
      target->FWinVars = QStringList(target->FTypes == 0 ? 55 : target->FTypes == 1 ? 28 : 49, QString());
    // Copies the common length: 10 values read into a list of 55 replace positions 0 to 9 and
    // leave 10 to 54 as they were.
    for (qsizetype i = 0; i < std::min(target->FSysVars.size(), source->FSysVars.size()); ++i)
      target->FSysVars[i] = source->FSysVars[i];
    for (qsizetype i = 0; i < std::min(target->FWinVars.size(), source->FWinVars.size()); ++i)
      target->FWinVars[i] = source->FWinVars[i];
  }
  SetNeedSave(needSave);
  return true;
}

void AddMissingStates(TProjectRec& project) {
  const QString auditFolder = project.FWorkName + QString::number(project.FSjgcId) + QChar('/');
  // Runs backwards because erase moves up the nodes behind i, which have been visited already.
  for (int i = int(project.FZxgcNodes.size()) - 1; i >= 0; --i) {
    const TZxgcNode& node = *project.FZxgcNodes[i];
    if (node.FAuditId != project.FSjgcId || project.GetZxgcState(node.FId, project.FSjgcId)) continue;
    // A node without a state is kept if it has its own folder, such as "/w/2/7" for version 2 and
    // node 7, and gets a fresh state; otherwise the node itself is dropped.
    if (QFileInfo(auditFolder + QString::number(node.FId)).isDir()) {
      auto state = std::make_unique<TZxgcState>(&project, node.FTypes);
      state->FAuditVersion = project.FSjgcId;
      state->FId = node.FId;
      project.FZxgcStates.push_back(std::move(state));
    } else {
      project.FZxgcNodes.erase(project.FZxgcNodes.begin() + i);
    }
  }
}

bool OpenProject(TProjectRec& project, const QString& workFolder) {
  const int kind = DetectKind(project.FFileName, workFolder);
  if (kind == kKindNone || kind == kKindSingleItem || kind == kKindUnit) {
    // A more exact reason from DetectKind is kept; the general text fills in when there is none.
    if (State().LastErrorText.isEmpty()) State().LastErrorText = kNotProjectText;
    return false;
  }
  bool result = false;
  bool configRead = false;
  if (kind == kKindProject || kind == kKindAuditProject) {
    if (!UnpackProject(project.FFileName, project.FWorkName)) {
      // A partly unpacked folder must not remain.
      QDir(project.FWorkName).removeRecursively();
      State().LastErrorText = kUnpackText;
      return false;
    }
    configRead = ReadConfig(project);
    // The chain stops at the first failure. ReadConfig has to come first, as FSjgcId is both
    // folder name and version for the tree and the states.
    result = configRead && ReadAudit(project) &&
             ReadTree(project.FZxgcNodes, project.FSjgcId, project.FWorkName, true, project) &&
             ReadSysData(project.FZxgcStates, project.FSjgcId, project.FWorkName, true, project);
  } else {
    ErrorBox(kOldKindText);
  }
  AddMissingStates(project);
  // Looks after AddMissingStates, so a dropped node cannot supply the caption; the first node of
  // type 0 in the current version does.
  for (const auto& node : project.FZxgcNodes) {
    if (node->FTypes == 0 && node->FAuditId == project.FSjgcId) {
      project.FCaption = node->FCaption;
      break;
    }
  }
  // Without a Config read the file carries no version at all.
  const double fileVersion = configRead ? project.FFileVersion : 0.0;
  // Outranks the result: a project read in full is still refused at 2.9. The older kinds arrive
  // with 0.0 and end here too.
  if (fileVersion < 3.0) {
    ErrorBox(kOldVersionText);
    return false;
  }
  return result;
}

}  // namespace qvjsjk
