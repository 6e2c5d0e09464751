#pragma once
// 资料管理: the project's own documents. The folder tree on the left is the annex window docked in
// document mode; the grid on the right lists the selected folder's sub-folders and files, whose
// state and remarks the user edits.
//
// The main window opens it on its page 资料管理 once RegisterDataMgMainForm has made it known.
#include "app/shell/uBaseClassD.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;
class TFind;
class TfmContractFJ;

namespace widgets {
class GridColumn;
class GridView;
class Ribbon;
class TreeList;
}

// Registers the window class "TfmDataMgMain" for OpenModuleForm.
void RegisterDataMgMainForm();

class TfmDataMgMain : public TfmBaseClassD {
  Q_OBJECT
 public:
  explicit TfmDataMgMain(QWidget* parent = nullptr);
  ~TfmDataMgMain() override;

  db::Query* qryFjList;
  db::Query* qryZLGL;
  QFrame* PnFile;
  widgets::GridView* gdListFile;
  widgets::Ribbon* RibbonTool;
  QToolBar* tbEdit;
  QToolBar* tbFind;
  QAction* actImportDir;
  QAction* actExportDir;
  QComboBox* cbFindField;
  QLineEdit* edtFind;
  QAction* btnFind;
  QAction* btnClearFind;
  QAction* btnPrev;
  QAction* btnNext;
  QMenu* PopMenuFilesGrid;
  QAction* nBtnOpen;
  QAction* nBtnSaveAs;
  QAction* nBtnReName;
  QAction* nBtnDelete;
  widgets::GridColumn* colName;

  TfmContractFJ* AnnexForm() const { return annexForm_; }
  TFind* Find() const { return find_; }

  void LoadData() override;
  void CollectDataLists() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // The grid popup's commands on the focused row.
  void OpenItem();    // 使用关联程序打开
  void SaveItemAs();  // 另存为
  void RenameItem();  // 重命名
  void DeleteItem();  // 删除
  void UpdatePopup();
  // Reads the folder list again, its current folder kept; false when it could not be read.
  bool ReloadFolders();
  // Writes the listed rows' FJState and FJRemarks back; false when that failed (shown).
  bool SaveStateRemarks();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InitModuleWindow();
  void BuildGrid();
  void BuildRibbon();
  void BuildPopup();
  QString ModuleFolder() const;

  TfmContractFJ* annexForm_ = nullptr;
  widgets::TreeList* folderTree_ = nullptr;
  sys::WindowHandle annexHandle_ = 0;
  TFind* find_ = nullptr;
};
