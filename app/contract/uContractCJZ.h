#pragma once
// "预算合同清单文件": the priced bill of one owner (a contract, or a fee row or visa of a contract)
// as a project tree with a page set per level. The same window reviews a bill just read (and
// replaces the owner's saved bill on "确定"), shows a saved bill, and clears a contract's bill
// (清标). The caller sets the owner and the use, loads or reads the bill, shows the window modally
// and reads the results; 1 accepted or saved, 2 cancelled or failed.
#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZClearance.h"
#include "app/shell/uBaseForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;
class TCJZReader;
class TfmShowProgress;
class THTTbDataModCount;

namespace widgets {
class ColumnView;
class GridView;
class TreeList;
}

class TfmContractCJZ : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractCJZ(QWidget* parent = nullptr);
  ~TfmContractCJZ() override;

  // Set by the caller.
  QString FHTGUID;    // the contract
  QString FHTFYGUID;  // the fee row or visa
  int FOwnerKind = 1;
  int FSourceKind = 0;  // 1 cost-data package, 2 pricing-project file
  int FMode = 1;        // 1 contract bill, 0 fee bill, 2 clearance
  bool FViewOnly = false;
  int FApplyJP = 0;
  // Results.
  bool FLinkFeeRow = false;
  int FOpenResult = 0;
  double FBillTotal = 0;
  bool FNeedRefresh = true;

  TCJZBillData FData;
  TCJZClearance FClearance;

  // The owner's rows: all of them with the filter's IsDel, or empty shells. The progress window
  // shows while viewing, clearing, or when asked.
  bool LoadCJZTables(bool all, const TCJZBillFilter& filter, bool showProgress);
  // The staged rows of a pricing-project import of the owner.
  void LoadStagedRows(const QString& key, int ownerKind);
  // Fee bills show no clearance bands; the bills become read-only.
  void SetBandsVisible(int ownerKind);
  // Reads an unpacked package folder into the datasets (the folder is deleted).
  bool OpenFileCJZ(const QString& folder);
  void SetupMode(int mode);

  // "确定" and "取消" (also Esc and the title bar).
  void actOKExecute();
  void actExitExecute();
  // Cleared quantities from a package (1) or a pricing-project file (2).
  void actImport_CJZExecute();
  void actImport_GCFXExecute();
  // The selected node of the project tree opens its page set.
  void tvListClick();

  widgets::TreeList* tvList;
  QStackedWidget* pcMain;
  QTabWidget *pcProject, *pcSingle, *pcUnit, *pcMeasures, *pcOther, *pcMaterials, *pcFeatures;
  QPlainTextEdit *memNotes, *memXMTZ;
  widgets::TreeList *TreeListXMXX, *TreeListFBFX, *TreeListDWZJCS, *TreeListDWDJCS;
  widgets::TreeList *TreeListZLJE, *TreeListZGJ, *TreeListJRG, *TreeListQT, *TreeListGCZGJ;
  widgets::GridView *gdGCZJHZ, *gdPS, *gdJSCX, *gdJSCXMX, *gdBJZB, *gdDXGCXX, *gdDXGCTZ, *gdDXGCGK, *gdDXGCZJHZ;
  widgets::GridView *gdDWGCXX, *gdDWGCZJHZ, *gdDWPS, *gdDWPSA, *gdZCBFWF, *gdQZ, *gdSP, *gdDWGFSJQD, *gdDWGLJHZ;
  widgets::GridView *gdDWFBRTGCLJSB, *gdDWZZXXCE, *gdDWJGZSCE;
  QWidget* pnlTop;
  QLabel* lblTitle;
  QPushButton *btnImportCJZ, *btnImportGCFX, *btnOK, *btnExit;
  QCheckBox* chkApplyJP;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;

 private:
  void BuildPages();
  void BindDisplayRules();
  void BindClearanceEdits();
  void ShowClearanceLayout();
  void SelectFirstUnitProject();
  void ExpandBillTrees();
  // Ends the window with the result (the base form writes nothing of this window).
  void Finish(int result);
  std::unique_ptr<TCJZReader> reader_;
  bool finished_ = false;
  bool showing_ = false;
  bool navigating_ = false;
  bool settingMark_ = false;
};
