#pragma once
// The material classes of a period's material-adjustment node: ProgreChildTree rows of IsType 5
// under the root class "材料自分类" (IsDel 7, which the user neither edits nor deletes), each with
// its twin FYHZ row of kind 5 that carries its money. A period's first showing makes the root and
// copies the previous period's classes with their nesting; the user adds classes by name or from
// the catalogue, renames and deletes them. Materials and fee items hang on leaf classes only.
// Nothing of a closed period is written.
#include <QString>
#include <functional>

class TfmBaseForm;
namespace db {
class Query;
}

namespace progress {

class TProgreSheets;

inline const QString kMaterialRootClass = QStringLiteral("材料自分类");

// The keys of a new class (ProgreChildTree) under a parent row of the table (its SID), or of the
// root (SID 0): "00000000" followed by the eight-digit count of the table's rows of Level 1.
struct TClassKey {
  QString Parent, DataID;
  int Level = 0;
};
TClassKey ClassKeyUnder(int parentSID);

// Inserts a class and its FYHZ twin; the new key. The period and contract are the class's.
struct TNewClass {
  QString Name, GUIDB, GUIDC, GUIDD, Contract;
  int Period = 0;
  int IsDel = 0;
  int CJZLeve = 3;
  int ParentSID = 0;  // 0: a root key
};
QString InsertMaterialClass(const TNewClass& cls);

// What the class commands work on: the window whose routines open and write the tree, its tree
// dataset, the page (the navigation row) with its contract and period, whether the period is
// closed, and the writing of the material rows not yet saved (false stops a command).
struct TClassTreeSite {
  TfmBaseForm* form = nullptr;
  db::Query* tree = nullptr;
  std::function<QString()> page, contract;
  std::function<int()> period;
  std::function<bool()> closed;
  std::function<bool()> saveMaterials;
};

class TMaterialClasses {
 public:
  // The progress-payment window's datasets; its sheets' hook loads the tree.
  explicit TMaterialClasses(TProgreSheets& sheets);
  explicit TMaterialClasses(TClassTreeSite site);
  ~TMaterialClasses();
  TMaterialClasses(const TMaterialClasses&) = delete;
  TMaterialClasses& operator=(const TMaterialClasses&) = delete;

  // The current class shown again after the tree changed, and the summary it marks for reading.
  std::function<void()> ShowClass;
  db::Query* qryCLFTCSumMoney = nullptr;

  // The node's live classes into qryCLTCTree; a node without any (in an open period) gets its root
  // and the previous period's classes first.
  void LoadMaterialClassTree();
  // The previous live period's classes (not its root) below the new root, nested as they were:
  // a class goes under the copy of the class its parent is named like (the latest such), else under
  // the root. No materials, no fee items.
  void CopyMaterialClasses(const QString& root, const QString& node, int period, const QString& contract);
  // A class under the parent class (the key for GUIDB) with the values for GUIDD and GUIDC, its twin
  // with it; the tree read again and the class shown. The new key, empty when it failed.
  QString AddMaterialClass(const QString& name, const QString& parent, const QString& guidd, const QString& guidc);

  // "新增", "编辑", "删除" and "选择分类信息" on the current class; false when refused or cancelled.
  bool actCLTCAddExecute();
  bool actCLTCEditExecute();
  bool actCLTCDelExecute();
  bool actCLTCTreeAddClassExecute();

 private:
  bool Closed() const;
  bool SaveMaterialRows();
  TfmBaseForm& Form() const { return *site_.form; }
  QString Contract() const { return site_.contract(); }
  int Period() const { return site_.period(); }

  TProgreSheets* sheets_ = nullptr;
  TClassTreeSite site_;
};

}  // namespace progress
