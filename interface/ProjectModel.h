#pragma once
// The opened pricing project as this library keeps it: audit versions, the node tree and one state
// per node and audit version with its system and window variables. Setters mark what changed; the
// change hook of the pricing program records nothing here.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace qvjsjk {

class HeadlessGrid;
class TDxgcHzb;
class TProjectRec;

class TAudit {
 public:
  explicit TAudit(TProjectRec* owner) : FOwner(owner) {}
  TProjectRec* FOwner;
  int FAuditVerson = 0;
  QString FDescription;
  double FCreateTime = 0;
  int FDeleteState = 0;
  bool FNeedSave = true;

  void SetDescription(const QString& value);
  void SetDeleteState(int value);
  void SetNeedSave(bool value);
  // Undo (old value) and redo (new value): member 1 the delete state, 2 the description.
  void RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo);
};

class TZxgcNode {
 public:
  explicit TZxgcNode(TProjectRec* owner) : FOwner(owner) {}
  TProjectRec* FOwner;
  int FId = -1;
  int FParentId = -1;
  QString FCaption;
  int FSerialNumber = 0;
  int FTypes = 0;  // 0 project, 1 single item, 2 unit project
  int FDeleteState = 0;
  int FAuditId = -1;
  bool FNeedSave = true;
  bool FIsOpen = false;
  bool FZxgcExists = false;

  void SetCaption(const QString& value);
  void SetParentId(int value);
  void SetSerialNumber(int value);
  void SetDeleteState(int value);
  void SetZxgcExists(bool value);
  void SetNeedSave(bool value);
  int Level() const;
  // Undo and redo: member 1 parent id, 2 caption, 3 serial number, 4 delete state, 5 folder flag.
  void RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo);
  // Stores a change in the pricing program's table Tree: member 1 the parent, 2 the caption, 3 the
  // serial number, any other the node kind. Raises std::runtime_error on a database error.
  void Update(sqlite3* db, int member, const QString& value) const;
};

class TZxgcState {
 public:
  TZxgcState(TProjectRec* owner, int type);
  TProjectRec* FOwner;
  int FAuditVersion = 0;
  int FId = 0;
  int FTypes = 0;
  int FDeleteState = 0;
  QStringList FSysVars;
  QStringList FWinVars;
  bool FNeedSave = true;

  QString GetSysVar(const QString& fieldName) const;
  void SetSysVar(const QString& fieldName, const QString& value);
  QString GetSysVarByIndex(int index) const;
  void SetSysVarByIndex(int index, const QString& value);
  QString GetWinVar(const QString& fieldName) const;
  QString GetWinVar(int fieldIndex) const;
  void SetWinVar(const QString& fieldName, const QString& value);
  void SetWinVarByIndex(int index, const QString& value);
  int GetWinVarAsInt(const QString& fieldName, int defaultValue) const;
  int GetSysVarHigh() const { return int(FSysVars.size()) - 1; }
  int GetWinVarHigh() const { return int(FWinVars.size()) - 1; }
  int GetSysVarCount() const { return int(FSysVars.size()); }
  int GetWinVarCount() const { return int(FWinVars.size()); }
  int GetSysVarLow() const { return 0; }
  int GetWinVarLow() const { return 0; }
  // Resizes the system (isSys) or window variables, keeping the elements there are.
  void SetVarsCount(int size, bool isSys);
  void FreeVars();
  void SetDeleteState(int value);
  void SetNeedSave(bool value);
  int Level() const;
  // Undo and redo: member 1 the delete state, 7 system variable bufIndex, 8 window variable
  // bufIndex (an index outside the variables is passed over).
  void RenewValue(int member, int bufIndex, const QString& oldValue, const QString& newValue, bool isRedo);
  // Stores a change in the pricing program's tables: member 1 the delete state in Tree_State, 2 and
  // 3 the item XmIndex and DeIndex in the audit version's A_<n>_Config. Raises std::runtime_error
  // on a database error.
  void Update(sqlite3* db, int member, const QString& value) const;

 private:
  int WinVarPosition(const QString& fieldName) const;
};

// What the hidden form needs to put one node into its tree.
struct TreeNodeRequest {
  int GcId = 0;
  int ParentId = -1;
  int SiblingId = -1;
  int NodeId = 0;
  int Gclx = 0;
  QString Caption;
  int SsState = -1;
  int SjState = -1;
};
using AddTreeNodeFn = std::function<void(const TreeNodeRequest&)>;

class TProjectRec {
 public:
  TProjectRec(const QString& caption, bool isNew);
  ~TProjectRec();

  QString FCaption;
  QString FFileName;
  QString FWorkName;
  QString FProjectType;
  QString FPassWord;      // carried in memory only
  QString FEditPassWord;  // carried in memory only
  bool FNew = false;
  int FFixedIndex = 0;
  bool FNeedSave = true;
  int FSsgcId = -1;
  int FSjgcId = -1;
  int FAuditMaxId = 0;
  int FZxgcMaxId = -1;
  int FOpenFileType = 0;
  qint64 FChangeTime = 0;
  double FFileVersion = 3.0;
  bool FInitValue = false;

  std::vector<std::unique_ptr<TAudit>> FAudits;
  std::vector<std::unique_ptr<TZxgcNode>> FZxgcNodes;
  std::vector<std::unique_ptr<TZxgcState>> FZxgcStates;
  std::vector<std::unique_ptr<TDxgcHzb>> FDxgcHzbs;

  void SetSsgcId(int value);
  void SetSjgcId(int value);
  void SetNeedSave(bool value);
  // Undo and redo: member 1 the submitted, 2 the current audit version.
  void RenewValue(int member, const QString& oldValue, const QString& newValue, bool isRedo);
  bool IsSjgc() const;
  int GetAuditsCount() const;
  TZxgcNode* GetZxgcNode(int id) const;
  TZxgcNode* GetParentZxgcNode(int id) const;
  TZxgcState* GetZxgcState(int id, int audit) const;
  TZxgcState* GetParentZxgcState(int id, int audit) const;
  QString GetZxgcCaption(int id) const;
  TZxgcState* GetCurGcglState() const;
  // Puts the node into the hidden form's tree when it has a state in the current audit version.
  void AddNodeToTree(const TZxgcNode& node, const AddTreeNodeFn& addNode) const;
  // Each parent's direct children (last first) before the deeper levels.
  std::vector<TZxgcNode*> GetSubNodes(int zxgcId, bool includeSelf) const;
  // The first project node and its subtree, children by ascending serial number, depth first.
  std::vector<TZxgcNode*> SortNode() const;
  // The node list in that order; nodes outside the first project node's tree are freed.
  void SortSelfNode();

  // A new node below the parent (-1: a root, which also adds the base audit), with its state in
  // the current audit version; put into the hidden tree through addNode when one is given.
  TZxgcNode* AddZxgc(int parentId, int types, const QString& createMode, const QString& caption,
                     const QString& dwgcType, const AddTreeNodeFn& addNode = {});
  // Marks the node's state (current or submitted version) and those of its subtree deleted; the
  // nodes stay. Null when no node has the id.
  TZxgcNode* DeleteZxgc(int nodeId, bool isSjgc);
  // Removes every node and every state of the id.
  void DeleteZxgcData(int id);

  // One digit per auxiliary window in 辅助窗口显示状态 of the current project state: 0 hidden,
  // anything else (or no such digit) shown.
  int GetWindowState(int index) const;
  void SetWindowState(int index, int value);

  // Merges the states of another audit version read from its SysData member; false with the
  // reader's reason in errorInfo when it cannot be read.
  bool LoadZxgcState(int auditId, QString& errorInfo);

  // A single project's summary grids parked while they are not shown (zj cost, sc submitted,
  // sh audited; a null grid is passed over) and given back. What was given back belongs to its
  // grid again; clearing frees whatever the record of the pair still holds.
  void PutDxgcHzb(HeadlessGrid* zjGrid, HeadlessGrid* scGrid, int auditId, int zxgcId, HeadlessGrid* shGrid);
  bool GetDxgcHzb(HeadlessGrid* zjGrid, HeadlessGrid* scGrid, int auditId, int zxgcId, HeadlessGrid* shGrid);
  void ClearDxgcHzb(int auditId, int zxgcId);
};

}  // namespace qvjsjk
