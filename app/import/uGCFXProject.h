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
#include <vector>

#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/Members.h"
#include "app/import/uImportContext.h"
#include "app/import/uStagedRows.h"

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
  double Total = 0;  // the project total, project node only
  int TouchID = 0;
  int IsDel = 2;  // staging mark of every row made from the node
  QString GUIDA;
  QString GUIDB;  // parent's key
  QString BillKey;
  QString ContractKey;
  // GUIDE of the stored file copies (GCFX_ProjectFile, GCFX_FileData): the import's owner key, so
  // that accepting or clearing the owner's bill keeps and drops them with it.
  QString FileKey;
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

class TBaseGridInfo;
class TFBFXClass;
class TDWCSXMClass;
namespace db {
class DataSet;
}

// Loaded bill-item and measure grids by the unit project's file id. The loaders keep their rows;
// they refer to the reader's nodes, so only their rows are read once the reader is gone.
using TUnitBillGrids = std::map<int, std::unique_ptr<TFBFXClass>>;
using TUnitMeasureGrids = std::map<int, std::unique_ptr<TDWCSXMClass>>;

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
  // Whether the file may be imported; a "Gcxx" Config also stages its SysProType row.
  bool CheckConfig();
  // Writes everything read so far in one transaction, staged and accepted when asked; false when
  // nothing went in (the user was told why).
  bool LoadInfo();
  // The full import: audit, configuration, tree, system data, then LoadInfo. True only when the
  // rows went in.
  bool ReadData();
  // The bill of the project for a window instead of the database: the tree and bill data sets,
  // three quantity tables (bill items, total-price and unit-price measures) or the loaded grids of
  // each unit project. Each false when the project could not be read; the first two consume the
  // reader's nodes. Columns are set only where the caller's data set has them.
  bool ReadDataB(db::DataSet& tree, db::DataSet& bill);
  bool ReadDataC(db::DataSet& bills, db::DataSet& totalPrice, db::DataSet& unitPrice);
  bool ReadDataD(TUnitBillGrids& bills, TUnitMeasureGrids& measures);
  bool FillBillDataSets(db::DataSet& tree, db::DataSet& bill);
  bool FillQuantityTables(db::DataSet& bills, db::DataSet& totalPrice, db::DataSet& unitPrice);
  bool LoadUnitGrids(TUnitBillGrids& bills, TUnitMeasureGrids& measures);
  // Writes the over-quantity recomposition project of the contract into the file (uRecomposeProject.h).
  bool SaveRecomposeProject(const QString& contractKey, db::DataSet& tree, db::DataSet& measures, db::DataSet& bills);
  void SetAccept(bool accept) { accept_ = accept; }
  void SetOwnerKind(int kind) { ownerKind_ = kind; }
  int OwnerKind() const { return ownerKind_; }
  // The contract key for owner kind 1, the bill key for owner kind 2.
  QString OwnerKey() const { return ownerKind_ == 2 ? billKey_ : contractKey_; }
  double ProjectTotal() const { return projectTotal_; }
  const QString& ProjectType() const { return projectType_; }
  const QString& FileVersion() const { return fileVersion_; }
  int ReadMode() const { return readMode_; }

  // Counts of the tree for the progress maximum.
  int SingleItemCount() const { return singleItems_; }
  int UnitProjectCount() const { return unitProjects_; }
  // The gauge's maximum for the read mode once the tree is read; 0 where the mode sets none.
  int ProgressSteps() const;

  // One box naming every grid member the read needs and the file lacks (those of NodeGridKinds);
  // false when there is one, and the read then stops before anything is read or written.
  bool CheckGridMembers(bool billGridsOnly);

  QString AuditFilePath(const QString& name) const;
  QString NodeMemberPath(const TZxgcNode& node, const QString& member) const;
  TImportContext& Context() { return context_; }

 private:
  void InitNode(TZxgcNode& node);
  // Audit, configuration, tree and system data; false when the project cannot be read.
  bool ReadProjectMembers();
  // The unit project's bill-item and measure loaders, loaded and without a query.
  std::unique_ptr<TFBFXClass> LoadBillGrid(TZxgcNode& node, bool keepRecords);
  std::unique_ptr<TDWCSXMClass> LoadMeasureGrid(TZxgcNode& node, bool keepRecords);
  void ReleaseNode(int id);
  void ReleaseNodes();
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
  void StageGridLoaders(TZxgcNode& node);
  void WriteStagedRows(class TRowWriter& writer);

  TImportContext context_;
  TRowQueue pendingRows_;
  QList<TStagedRows> nodeRows_;
  std::vector<std::unique_ptr<TBaseGridInfo>> loaders_;
  QString projectType_;
  QString fileVersion_;
  int formatVersion_ = 0;
  bool accept_ = false;
  int ownerKind_ = 1;
  int readMode_ = 0;
  double projectTotal_ = 0;
  int singleItems_ = 0;
  int unitProjects_ = 0;
};

// The grid kinds a read takes of a node of the level (1 project, 2 single item, 3 unit project), in
// the order the import reads them; only the unit projects' bill-item and measure grids for the
// reads that fill a window.
QList<int> NodeGridKinds(int leve, bool billGridsOnly);

// The node's CJZTree row and, for the project and single items, its 140 summary rows.
TStagedRows NodeTreeRows(const TZxgcNode& node);
// One summary row of the node into the table; a value that is no number is written as 0.
TStagedRow SummaryRow(const QString& table, const QString& feeName, const QString& value, int index,
                      const TZxgcNode& node);

// Unpacked folder in, owner key of the kind (1 contract, 2 contract bill); total receives the
// project total, 0 when the import failed.
bool OpenGCFXFile(const QString& folder, const QString& ownerKey, int ownerKind, bool accept, double& total);

// Adds b into a as numbers (text that is no number counts 0), written in the shortest form.
QString AddSummaryValues(const QString& a, const QString& b);
