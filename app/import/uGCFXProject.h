#pragma once
// The main program's pricing project in memory: the audit, the node tree and each node's system
// data, read from an unpacked pricing-project folder, and the roll-up of summary values over the
// tree. One reader lives for one operation; the counters it hands out live and die with it.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/Members.h"
#include "app/import/uImportContext.h"

struct TZxgcNode {
  int AuditVerson = 0;
  int Types = 0;  // 0 project, 1 single item, 2 unit project
  QString Caption;
  int ParentId = 0;
  int Id = 0;
  int SerialNumber = 0;
  bool ZxgcExists = false;
  QString XmkName;
  QString DekName;
  QString XmkIndex;
  QString DekIndex;
  QString Profession;  // unit projects
  QString PricingTemplate;  // the project
  int TouchID = 0;
  int IsDel = 2;  // staging mark of every row made from the node
  QString GUIDA;
  QString GUIDB;  // parent's key
  QString BillKey;
  QString ContractKey;
  QString DataID;
  QString Parent;  // parent's DataID, "0" for the project
  int SonCount = 0;
  int SonAll = 0;
  int DataIDLevel = 0;
  int Leve = -7;  // Types + 1 once read
  int AutoID = 0;
  int PID = 0;
  QString JDPath;
  int OrderA = 0;
  bool Loaded = false;
  QString NodeFolder;
  int CurrentGridKind = -1;  // the grid being read names the file type of its row copies
  // Summary values 1..140 (index 0 unused) and whether each is the sum of the children's.
  std::array<QString, gcfx::kFeeNameCount + 1> Values;
  std::array<bool, gcfx::kFeeNameCount + 1> RollUp{};
};

class TGCFXProject {
 public:
  TGCFXProject();
  ~TGCFXProject();

  void SetFileName(const QString& fileName);
  const QString& FileName() const { return fileName_; }
  const QString& FileFolder() const { return fileFolder_; }
  void SetBillKey(const QString& key) { billKey_ = key; }
  void SetContractKey(const QString& key) { contractKey_ = key; }
  // The folder the archive was unpacked into.
  void SetUnpackFolder(const QString& folder);
  const QString& UnpackFolder() const { return unpackFolder_; }
  const QString& AuditFolder() const { return auditFolder_; }
  const gcfx::AuditRecord& CurrentAudit() const { return audit_; }

  // Each false when its member is missing or damaged; Tree and SysData also without an audit.
  bool LoadAudit();
  bool LoadGcTree(bool withAuditVersion);
  bool LoadSysData(bool withAuditVersion);
  // Processing order: depth first, siblings by kind, parent and serial number; ids never change.
  void SortNodes();
  // Adds the values of every node of the level into its parent where the parent's flag asks.
  bool RollUpLevel(int level);
  // The same from the children below level 3, depth first, into the node.
  bool RollUpTree(TZxgcNode& node);

  const QStringList& NodeIds() const { return nodeIds_; }
  TZxgcNode* Node(int id) const;
  TZxgcNode* ProjectNode() const;
  // Counts of the tree for the progress maximum.
  int SingleItemCount() const { return singleItems_; }
  int UnitProjectCount() const { return unitProjects_; }

  QString AuditFilePath(const QString& name) const;
  QString NodeMemberPath(const TZxgcNode& node, const QString& member) const;
  TImportContext& Context() { return context_; }

 private:
  void InitNode(TZxgcNode& node);
  void CopySysData(const gcfx::SysDataRecord& entry, TZxgcNode& node) const;

  gcfx::AuditRecord audit_;
  QString auditFolder_;
  QString unpackFolder_;
  QString fileName_;
  QString fileFolder_;
  QString billKey_;
  QString contractKey_;
  QStringList nodeIds_;
  std::map<int, std::unique_ptr<TZxgcNode>> nodes_;
  TImportContext context_;
  int singleItems_ = 0;
  int unitProjects_ = 0;
};

// Adds b into a as numbers (text that is no number counts 0), written in the shortest form.
QString AddSummaryValues(const QString& a, const QString& b);
