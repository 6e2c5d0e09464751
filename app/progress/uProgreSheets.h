#pragma once
// The data of the progress-payment window without its widgets: the navigation rows of the chosen
// contracts, the datasets of every page with their loads (the sheets of a unit work joined with the
// contract bill, their context sums handed to the fee-formula variables, expanded rows and focused
// rows restored), the saving of the node left behind and of the whole window, the project notes
// and the notifications that re-read the datasets. The window wires grids and pages to it; tests
// drive it on a window base that is never shown.
#include "app/progress/uProgreExpansion.h"
#include "app/tools/uDefine.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class TfmBaseForm;
namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

// Kinds of navigation nodes as the window tells its pages apart.
enum TNodeKind {
  kNodeNotes = -2,          // "工程说明" (and "工程项目详细", the contract root)
  kNodeSummaryOrPeriod = -1, // "进度费用汇总表", or a period row itself
  kNodeImage = 0,           // "形象进度编辑"
  kNodeInContract = 1,      // "合同内"
  kNodeOutside = 2,         // "合同外"
  kNodeLabour = 3,          // "人工费调差"
  kNodeMaterial = 4,        // "材料费调差"
  kNodePeriodFees = 5,      // "本期费用汇总"
};
// No node opened yet.
inline constexpr int kNoNode = -100;

// The current row of the navigation dataset.
struct TNavRow {
  QString GUIDA, GUIDB, GUIDE, Name, StartDate, StopDate, HTQDJson;
  int ProType = -7, IsType = -7, Period = 0, IsEnd = 0;
  bool Valid() const { return !GUIDA.isEmpty(); }
};

// The texts of the page "工程说明": the parties and who signs for them, and the explanatory note.
struct TProjectNotes {
  QString JSUnit, JSSHR, SGUnit, SGJBR, ZXUnit, ZXSHR, JLUnit, JLSHR;
  QByteArray Content;
  bool ContentEdited = false;
};

// The texts of the page "形象进度编辑".
struct TImageProgress {
  QString Name, StartDate, StopDate;
};

// Routines of the sheets' own calculations, wired by the window once they exist; an empty hook
// does nothing.
struct TProgreSheetHooks {
  std::function<void(int mode)> RollUpInContractFees;
  // After one in-contract sheet was written (its dataset's name).
  std::function<void(const QString& dataSetName)> AfterSaveSheet;
  std::function<void()> SumOtherItemCategories;
  std::function<void()> RollUpLabourAdjustFees;
  std::function<void()> RollUpMaterialAdjustFees;
  std::function<void()> LoadMaterialClassTree;
  std::function<void()> LoadPeriodFeeSummary;
  // The material fee items recalculated while the sheet changed since (tab "材料取费").
  std::function<void()> RecalcMaterialFees;
};

class TProgreSheets {
 public:
  // The datasets are the form's queries; its save routines write them.
  explicit TProgreSheets(TfmBaseForm& form);
  ~TProgreSheets();
  TProgreSheets(const TProgreSheets&) = delete;
  TProgreSheets& operator=(const TProgreSheets&) = delete;

  TfmBaseForm& Form() const { return form_; }

  db::Query* qryTreeNavBar;
  db::Query* qryChildTreeHTN;
  db::Query* qryChildTreeTC;
  db::Query* qryCLTCTree;
  db::Query* qryHTNParMoney;
  db::Query* qryHTNFBFX;
  db::Query* qryJSQDFBFXCL;
  db::Query* qryHTNCSXM;
  db::Query* qryJSQDDJCSCL;
  db::Query* qryHTNDJCS;
  db::Query* qryHTNQTXM;
  db::Query* qryHTNGLJHZ;
  db::Query* qryHTNFYHZ;
  db::Query* qryHTW;
  db::Query* qryRGFTC;
  db::Query* qryRGFTCQF;
  db::Query* qryCLTC;
  db::Query* qryCLTCQF;
  db::Query* qryFYHZ;
  db::Query* qryFYHZB;
  db::Query* qryFYHZC;
  db::Query* qryJDFYHZ;
  db::Query* qryGCSM;
  db::Query* qryBZSM;
  db::Query* qryXXJDBJ;

  // ---- window state ----
  int RequestedKind = kNoNode;
  int LoadedKind = kNoNode;
  QString ContractGUID;
  int Period = 0;
  int IsEnd = 0;
  QString NavGUIDB;
  QString LastNode;   // the node the user opened last
  QString NotesNode;  // the contract's "工程说明" node
  TJDZFSelfData SelfData;
  TJDZFRec PageRec;
  TCalcCond Cond;
  // The contract's items table (unquoted) and the one held before it.
  QString ItemTable, OldItemTable;
  void RememberItemTableName(const QString& name);
  TExpansionQueue ItemQueue{TExpansionSheet::Items};
  TExpansionQueue MeasureQueue{TExpansionSheet::Measures};
  TExpansionQueue OtherQueue{TExpansionSheet::OtherItems};
  TExpansionQueue LabourQueue{TExpansionSheet::Labour};
  // True while a level command runs: the expansions it makes are kept though no user made them.
  bool LevelCommand = false;
  // A node of a sheet expanded (1) or collapsed (0): its row by SID ("-1" when it has none, then
  // the items and measures find it by its bill row guidc under the unit-work node guidb). Kept only
  // when the user made it or a level command runs; the row's earlier state in the queue goes.
  void RecordItemExpansion(bool byUser, const QString& sid, int expanded, const QString& guidc, const QString& guidb);
  void RecordMeasureExpansion(bool byUser, const QString& sid, int expanded, const QString& guidc,
                              const QString& guidb);
  void RecordOtherItemExpansion(bool byUser, const QString& sid, int expanded);
  void RecordLabourExpansion(bool byUser, const QString& sid, int expanded);
  // A sheet's queue written into its table and emptied (the items into the contract's items table
  // as it is named now); false when the write failed, the queue then waits for the next save.
  bool SaveItemExpansion();
  bool SaveMeasureExpansion();
  bool SaveOtherItemExpansion();
  bool SaveLabourExpansion();
  TProgreSheetHooks Hooks;
  // The page's boxes, read when the notes are saved.
  std::function<TProjectNotes()> NotesSource;
  // After a load: collapses a sheet's tree and expands (one level) the nodes whose key field holds
  // one of the keys, or every node.
  std::function<void(db::Query& sheet, const QString& keyField, const QStringList& keys, bool all)> ExpandRows;

  bool Closed() const { return IsEnd == 1; }

  // ---- navigation ----
  TNavRow NavRow() const;
  enum class TNavStart { Empty, Remembered, First };
  // Reads the navigation rows of the chosen contracts (ordered by the contract's SID, OrderA,
  // OrderList) and goes to the node opened last (setting "Navbar") or to the first row.
  TNavStart InitNavBar();
  // Reads the navigation rows again (the current row is the first).
  void OpenSQLNavigation();
  // How often the navigation rows were read.
  int NavigationReads() const { return navigationReads_; }
  // The node opened by the user becomes the one the window reopens.
  void RememberNode(const QString& key);
  // Saves the sheets of the node left behind when the node kind, the contract or the parent node
  // changes, then takes the current navigation row as the shown node. False, with nothing taken,
  // when the save failed: the window stays on the node left behind.
  bool SaveShownNode(int kind);
  // The period before the given one of the current contract.
  int GetPreviousPeriod(int period) const;
  // The sheets loaded are dropped unsaved and no node counts as shown (their period is gone).
  void ForgetLoadedSheets();
  // The longest name in the period's project tree (the navigation row's GUIDB), empty for none.
  QString LongestTreeName() const;

  // ---- pages ----
  // "工程说明": writes the notes shown before, opens the contract's party row (creating it) and
  // its note row (appended, not yet stored); the texts to show.
  TProjectNotes OpenNotes();
  void OpenPaymentRecords();
  // "形象进度编辑" of the current period; appends its note row on an open period.
  TImageProgress OpenImageProgress();
  // The period's project tree on the page "合同内", on its stored node (else the first).
  void OpenInContractTree();
  // Opens the project-tree node: a unit work's six sheets, or the summary of a project or single
  // project. The node's CJZLeve.
  int OpenTreeNode(const std::function<void()>& step = {});
  void LoadUnitSheets(const std::function<void()>& step = {});
  void LoadInContractSummary();
  // The money rows of the shown tree (kind 1 in-contract, 2 labour) made on first visit.
  void FillShownTreeSummary(int kind);
  void OpenOutsideContract();
  void OpenLabourPage();
  void OpenMaterialPage();
  void OpenPeriodFees();

  // ---- sheet loads (the current tree row and navigation row) ----
  void LoadItems();
  void LoadMeasures();
  void LoadUnitMeasures();
  void LoadOtherItems();
  void LoadMaterials();
  void LoadFees();
  void LoadOutsideContract();
  void LoadMaterialAdjust();
  void LoadLabour();
  // The items and unit-price measures read again, with their expanded and focused rows (after rows
  // were hidden or shown).
  void ReloadBillSheets();

  // Before a quantity import writes into the period: the open sheets' display order and queued
  // expansions written, then the five sheets of the period filled where they are empty.
  void BuildAll();

  // ---- saving ----
  // False when a write failed (its rows keep their marks).
  bool SaveProjectNotes();
  // The focused row of each named open sheet (all for an empty name).
  void SaveFocusedRows(const QString& dataSetName = QString());
  void CollectDataLists();
  void AfterDataSetSaved(db::DataSet& dataSet);

  // ---- notifications ----
  // Every open query but the navigation re-read, each back on the row with its SID.
  void ReloadOpenQueries();
  void ReopenFeeSheets();

 private:
  void FollowUpSavedDataSet(db::DataSet& dataSet);
  void SetUpContext(TSelfData& context, const db::DataSet& tree) const;
  void StoreFocus(db::Query& sheet);
  void RestoreBillSheet(db::Query& sheet, const QString& keyField, const TExpansionQueue& queue);
  QStringList ExpandedKeys(db::DataSet& sheet, const QString& keyField, const TExpansionQueue& queue);
  bool OpenSheet(db::Query* sheet, const QString& sql, const db::Params& params, const QString& table);
  db::Params SheetParams(const db::DataSet& tree) const;
  void CarryOutsideContractItems();

  TfmBaseForm& form_;
  int navigationReads_ = 0;
};

}  // namespace progress
