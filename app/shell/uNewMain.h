#pragma once
// The program's main window: the empty view while no project is open, the project view with the
// seven module tabs, each module window on a page of its own (or the note that it is still being
// developed), the title-bar and tab commands, the window's messages and the close path, which
// saves or discards the project and ends the program.
#include "app/shell/uContractSync.h"
#include "app/shell/uModuleForms.h"
#include "platform/sys/WindowMessages.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class TfmPopup;
namespace db {
class Query;
}
namespace sys {
class MessageListener;
}
namespace widgets {
class NavBar;
class NavBarGroup;
class NavBarItem;
class PageControl;
class StatusBar;
}  // namespace widgets

// The least size of the main window's client area: 1024 x 728 with its frame, so that a screen of
// that size holds the whole window, its status bar too.
QSize MainMinimumClientSize(const QMargins& frame);

// The module pages, 1 to 7, in the order of their tabs.
inline constexpr int kModulePageCount = 7;

class TfmNewMain : public QWidget, public TModuleFormHost, public TCustomLedgerMenu {
  Q_OBJECT
 public:
  explicit TfmNewMain(QWidget* parent = nullptr);
  ~TfmNewMain() override;

  sys::WindowHandle Handle() const { return handle_; }
  // Takes the messages other programs of this user send to the main window (the update notices
  // 3025-3027 and the budget program's exchange message; every other number is dropped); false
  // (logged) when another program already listens.
  bool ListenForOtherPrograms();

  // The command-line arguments after the program name; the first showing opens the first one.
  QStringList Arguments;
  // How the program ends once the close path is through: 0, or 1 after an error in the close path.
  // By default the event loop is left with it.
  std::function<void(int exitCode)> EndProgram;

  void ShowEmptyView();
  void ShowProjectView();
  void OpenAllForm();
  void OpenModulePage(int n);
  void CloseModuleWindows();
  // The module tabs are shown (a project is in the project view).
  bool ProjectShown() const;
  bool PagesReady() const { return pagesReady_; }
  int CurrentModulePage() const { return currentPage_; }
  // The text of the caption label, whole.
  const QString& MainCaption() const { return mainCaption_; }
  // The page of module page n (1-7) in PageControlMain, or nullptr before it was opened.
  QWidget* ModulePage(int n) const;

  // TModuleFormHost
  QWidget* Owner() override { return this; }
  QWidget* AddModulePage(const QString& caption, int& pageIndex) override;
  void ShowModulePage(int pageIndex) override;
  int MainMenuPageIndex() const override;
  QString ActiveMenuPage() const override;

  // The ledger menu (also TCustomLedgerMenu for the ledger routines).
  void LoadCustomLedgerItems(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* query);
  void RefreshLedgerMenu();
  void CustomLedgerItemClick(widgets::NavBarItem* item);
  int InsertContractType(widgets::NavBar* bar, widgets::NavBarGroup* group, int kind, const QString& text,
                         QString& error, int mode, db::Query* query);
  void RemoveLedgerItem(const QString& ledgerGuid) override;
  void ReloadAndOpenSelected(widgets::NavBar* bar) override;

  // The commands of the title bar, the popup and the help group.
  void actNewGCExecute();
  void actOpenGCExecute();
  bool actSaveExecute();
  void actSaveASExecute();
  void actProjectTransferExecute();
  void actCloseProjectExecute();
  void actProjectPasswordExecute();
  void actTaskListExecute();
  void actUserHelpExecute();
  void actOnlineLinkExecute();
  void actAboutExecute();
  void actTablewrightExecute();
  // Opens a project through the new/open dialog; true when one is shown now.
  bool RunNewOpenProjectDialog(int kind, const QString& argument = QString());
  void TogglePopupPanel();
  void RefreshTaskListButton();

  // The close path. True when the program ends: the window may close.
  bool CloseQuery();
  // The file popup went away.
  void PopupHidden();

  // Components, named as the windows and tests know them.
  QWidget* plTitle;
  QWidget* plLogoB;
  QLabel* imgLogoB;
  QToolButton* btnNewGC;
  QToolButton* btnOpen;
  QToolButton* btnSaveAll;
  QToolButton* BtnClosePro;
  QLabel* lblMainCaption;
  QWidget* plMore;
  QToolButton* btnHelp;
  QToolButton* btnOnline;
  QToolButton* BtnTaskList;
  QToolButton* btnAbout;
  QWidget* plTopA;
  widgets::PageControl* pcMenu;
  QWidget* plLJ;
  QWidget* plBack;
  QWidget* MainPanel;
  widgets::PageControl* PageControlMain;
  QWidget* MenuPanel;
  widgets::PageControl* pgMian;
  widgets::NavBar* MenuTZGL;
  widgets::NavBarGroup* dxnvbrgrpTZGL;
  QWidget* plBottom;
  widgets::StatusBar* sbStatus;
  QProgressBar* pbMain;
  db::Query* qryTZGL;
  QTimer* tmr1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void BuildTitleBar();
  void BuildMenuTabs();
  void BuildHiddenMenu();
  QWidget* MenuPanelOf(const QString& tabName, const QString& caption);
  void AddModuleCommand(QWidget* panel, const QString& name, const QString& caption, quint32 message,
                        sys::WindowHandle TModuleWindowHandles::*receiver, bool withEvent = false);
  void AddNoticeCommand(QWidget* panel, const QString& name, const QString& caption);
  QToolButton* AddPanelButton(QWidget* panel, const QString& name, const QString& caption);
  sys::LResult OnMessage(quint32 message, sys::WParam wParam, sys::LParam lParam);
  sys::LResult OnRemoteMessage(quint32 message, sys::WParam wParam);
  void OpenProjectFromCommandLine();
  void DeferredStartUp();
  void MenuTabChanged(int index);
  void ShowAbsentModule(int n, const QString& caption);
  void UpdateMainCaption();
  void SetMainCaption(const QString& text);
  void CenterMainCaption();
  // The least size again once the window manager has framed the window.
  void FitMinimumToFrame();
  void PlaceTabMarker();
  void SetMainEnabled(bool enabled);
  void SendUpdateMode();
  void LeaveProject();
  void Destruction();

  sys::WindowHandle handle_ = 0;
  sys::WindowHandle remoteHandle_ = 0;
  std::unique_ptr<sys::MessageListener> listener_;
  std::unique_ptr<db::Query> qryTZGLOwner_;
  int currentPage_ = 1;
  int menuPageShown_ = 0;
  bool popupShowing_ = false;
  bool pagesReady_ = true;
  bool firstShown_ = false;
  bool startedWithArgument_ = false;
  bool closeProject_ = false;
  bool projectClosed_ = false;
  bool destroyed_ = false;
  // The caption label's whole text (the label may show it shortened).
  QString mainCaption_;
  // Pages of module windows that do not exist yet, by page number.
  std::map<int, QWidget*> absentPages_;
  TfmPopup* popup_ = nullptr;
};

// The main window of the running program, or nullptr.
TfmNewMain* NewMainForm();
