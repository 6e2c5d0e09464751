#pragma once
// 报表中心: the main window's page of reports. Four module pages, chosen in the navigation bar,
// each with its selection panel ("选择范围"), its group chooser and its report list; the ribbon
// and the list's pop-up menu preview, print and export the ticked or the focused reports and look
// after the template files. The state and the work live in TReportCentre and the run; the window
// shows them.
#include "app/reports/uReportRun.h"
#include "app/shell/uBaseClassB.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class TReportCentre;
namespace widgets {
class NavBar;
class Ribbon;
class TreeList;
}  // namespace widgets

class TfmReportMain : public TfmBaseClassB, public TReportRunHost {
  Q_OBJECT
 public:
  explicit TfmReportMain(QWidget* parent = nullptr);
  ~TfmReportMain() override;

  TReportCentre& Centre() const { return *centre_; }

  widgets::Ribbon* RibbonRpt;
  widgets::NavBar* NavBarRpt;
  QStackedWidget* pgControlRpt;
  std::array<QComboBox*, 4> CbbRptGroup{};
  std::array<widgets::TreeList*, 4> TreeListSelRpt{};
  std::array<QToolButton*, 4> BtnRptMaintain{};
  QMenu* pmRpt;
  // Selection panels.
  std::array<QComboBox*, 3> CbbSelFWHT{};
  QComboBox* CbbSelFWQS_JDZF;
  QComboBox* CbbGCLGL_JLGL;
  QLabel* LblGCLGL_MX_JLGL;
  QComboBox* CbbGCLGL_MX_JLGL;
  QWidget* PnlJLGLCombos;
  std::array<widgets::TreeList*, 3> TreeListSelGC{};
  std::array<widgets::TreeList*, 2> TreeListSelCL{};
  widgets::TreeList* TreeListSelJD_JLGL;
  QComboBox* CbbPool_SelType;
  QCheckBox* Cb_IsShowSon;
  QLabel* LblPoolNote;

  QAction* actPreviewRpt;
  QAction* actPreviewRpt_Less;
  QAction* actPrintRpt;
  QAction* actPrintRpt_Less;
  QAction* actExportXLS;
  QAction* actExportXLS_Less;
  QAction* actExportPDF;
  QAction* actExportPDF_Less;
  QAction* actRefreshRpt;
  QAction* actTablewright;
  QAction* actUpdateRptName;
  QAction* actRptReName;
  QAction* actDeleteRpt;
  QAction* actImportRpt;
  QAction* actExportRpt;

  // The page of a module 1-4.
  void ShowModulePage(int module);
  // The pop-up menu's items enabled for the current page, its group sub-menus rebuilt.
  void UpdatePopupMenu();
  void RebuildGroupMenus();
  // The combos shown again from the centre's entries.
  void SyncSelectionCombos();

  void ModuleOpened() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  bool CanSaveData() override { return false; }

  // TReportRunHost
  void SetRunEnabled(bool enabled) override;
  void FocusSelection(const QString& controlName) override;

 private:
  void BuildRibbon(QWidget* parent);
  QWidget* BuildPage(int module);
  QWidget* BuildSelectionPanel(int module);
  void FocusedReportChanged(int module);
  void GroupComboChanged(int module, int index);
  void SyncGroupCombo(int module);
  QAction* MakeAction(const char* name, const char* caption, int operation, bool all);

  std::unique_ptr<TReportCentre> centre_;
  QMenu* groupSelect_ = nullptr;
  QMenu* copyCurrent_ = nullptr;
  QMenu* copyChecked_ = nullptr;
  QMenu* moveCurrent_ = nullptr;
  QMenu* moveChecked_ = nullptr;
  QMenu* copyMenu_ = nullptr;
  QMenu* moveMenu_ = nullptr;
  QAction* popupPreview_ = nullptr;
  QAction* popupPrint_ = nullptr;
  QAction* popupXls_ = nullptr;
  QAction* popupPdf_ = nullptr;
  bool syncing_ = false;
};

// Makes "TfmReportMain" known to OpenModuleForm.
void RegisterReportForms();
