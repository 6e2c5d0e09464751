#pragma once
// "计量管理": the measurement module window. The navigation tree of the contracts chosen for
// measurement with their nodes (the contract bill, out-of-contract and other projects), the project
// tree of the chosen node, the three bill sheets with one column per stage, and below them the
// features of the current item and its detail lines in the current stage; the annexes on the right.
// The data work is in the measure routines (uMeterageSums.h, uMeterageDetails.h, uMeterageImports.h
// ...); this window wires views and commands to them.
#include "app/measure/uFmeMeterage.h"
#include "app/shell/uBaseClassC.h"
#include "app/shell/uFindBar.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class TFind;
class TfmContractFJ;
namespace widgets {
class BarManager;
class PageControl;
class Ribbon;
class TreeList;
}  // namespace widgets

class TfmMeterage : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmMeterage(QWidget* parent = nullptr);
  ~TfmMeterage() override;

  // ---- state ----
  QString CurNavNode;
  QString CurHTGUID;
  int NavKind = -1;
  QString CurGCGUID;
  int TreeNodeLeve = 0;
  QString CurStageGUID;
  QStringList StageGUIDs;
  QStringList ShownStages;
  qint64 CurStageRowSID = 0;
  int AnnexMaxAutoID = 0;
  QString ErrorText;
  TFind* FFind = nullptr;

  // ---- components ----
  widgets::BarManager* BarManager1;
  widgets::Ribbon *rbMain, *rbView;
  QToolBar *barHT, *barTable, *barCustom, *barSearch, *barShow, *barMode, *barStage, *barImport;
  QAction *actImport, *BarBtnImportExcel, *BarBtnImportCJZ, *BarBtnImportGCFX, *BarBtnAdd, *BarBtnEdit, *BarBtnDel;
  TFindBar FindBar;
  QAction *btnSetColor, *btnOldColor, *actJLGLSetColor, *lblShowLevel;
  QAction* actShowLevel[4];
  QAction *actShow2, *actShow3, *actShow4;
  QAction *btnInputMode, *actModeSum, *actModeManual;
  QAction *actStageMaintenance, *BtnMultiArrtibView;
  QComboBox* cbStage;
  QAction *btnSelGCL, *actFromCJZ, *actFromGCFX, *actFromExcel;
  widgets::TreeList* gdNavBar;
  db::Query* qryTreeNavBar;
  QFrame* plClientB;
  QFrame* plTree;
  widgets::TreeList* TreeGC;
  db::Query* qryChildTree;
  QFrame* plOtherTree;
  QPushButton *btnAddTree, *btnEditTree, *btnDelTree;
  QMenu* pmTree;
  QAction *mniSiblingSingle, *mniSiblingUnit, *mniChildSingle, *mniChildUnit, *mniEditTree, *mniDelTree;
  TFmeMeterage* FmeMeterage1;
  widgets::PageControl* pcBottom;
  QPushButton *btnMXTZ, *btnGCLJSMX;
  QPlainTextEdit* memXMTZ;
  widgets::TreeList* TreeListGCLList;
  db::Query* qryGCLList;
  QPushButton *btnAddLine, *btnInsertLine, *btnDelLine, *btnSelMX;
  QFrame* PnFile;
  db::Query* qryFJ;

  // ---- navigation ----
  void InitNavBar();
  void EnableToolbars(bool enabled);
  void RestoreSelection();
  // The focused navigation node opened; fromUser when the user clicked it (it is remembered).
  void gdNavBarClick(bool fromUser);
  void SetNavKind(int kind);
  void SetCurHTGUID(const QString& key);
  void TreeGCClick(bool fromUser);
  void SetCurProject(const QString& key);
  void ChooseContracts();

  // ---- stages ----
  void LoadStageCombo(const QString& stage, bool notify);
  void SetCurrentStage(const QString& stage);
  void StageComboChanged(int index);
  QStringList ShowStageMaintenance();
  void BtnMultiArrtibViewClick();
  void SetShownStages(const QString& text);

  // ---- detail lines ----
  void LoadItemDetails(int page, const QString& item);
  void InsertOrAppendGCMX(bool insert);
  void btnDelMeterageBClick();
  void qryGCLListSetText(const QString& field, const QString& text);
  void ShowDetailQuantities();
  void BeginDetailBatch();
  void AddDetailFromQuantity(int kind, const db::DataSet& row, const QString& fileKey);
  void RemoveDetailOfQuantity(int kind, const db::DataSet& row);
  void EndDetailBatch();
  void SaveDetailAnnex(int kind, const QString& stage, const QString& path, const QString& newKey, const QString& oldKey);

  // ---- input mode ----
  void SetInputMode(int mode, bool store);
  int InputMode() const { return inputMode_; }
  // The menu entries: asks, then rewrites; a failure is shown and both menu and project stay.
  void SwitchInputMode(int mode);

  // ---- imports ----
  void BarBtnImportExcelClick();
  void BarBtnImportCJZClick(int kind);
  void ImportQuantitiesFromFile(int kind);
  void ImportQuantitiesFromExcel();
  bool EnsureStages();

  // ---- extra projects and trees ----
  void BarBtnAddClick();
  void BarBtnEditClick();
  void BarBtnDelClick();
  void AddTreeNode(bool child, int kind);
  void EditTreeNode();
  void DeleteTreeNode();
  void UpdateTreeMenu();

  // ---- display ----
  void SetRowColour(const QColor& colour);
  void ExpandActiveSheet(int level);

  // ---- base hooks ----
  void ModuleOpened() override;
  void LoadData() override {}
  void CollectDataLists() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  void RefreshAnnexes();

  // A failed formula of a sheet or a line: shown after the edit has ended.
  void ShowFormulaError(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildRibbon();
  void BuildNavigation();
  void BuildClient();
  void BuildDetailList(QWidget* page);
  void WireQuantityDialog();
  void Report(const QString& routine, const QString& error, int kind = 3);
  QString NavValue(const char* field) const;
  int NavLevel() const;
  void OpenChildTree();
  void RefreshDetailList();
  QString StageName(const QString& stage) const;
  void AfterImport();

  int inputMode_ = 0;
  bool handlingSelection_ = false;
  bool shownBefore_ = false;
  QPointer<TfmContractFJ> annexForm_;
};

// The one window: the one the main window hosts, made here when there is none yet.
TfmMeterage* GetMeterageForm();
// Makes "TfmMeterage" known to the module-window registry, so that the main window's page 计量管理
// opens it; the program's entry calls it before start-up.
void RegisterMeterageForms();
