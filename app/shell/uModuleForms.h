#pragma once
// The module windows of the main program: opened once, hosted on tab pages of the main window and
// entered in one in-memory registry, from which senders take their window handles.
#include "platform/db/MemTable.h"
#include "platform/sys/WindowMessages.h"

#include <QString>
#include <functional>

class QWidget;
class TfmBaseForm;

// The registry: AutoID, FormClassName, FormName, FormNameA (lookup key), Index, Handle, TreeHandle,
// MenuHandle, FormType, GUIDA. Created empty on first use (or by CreateModuleFormList at start-up).
db::MemTable& ModuleFormList();
void CreateModuleFormList();
// Counts every module and annex window created; a window's name is "Fm_" + the counter.
extern int ModuleFormCounter;

// The handles of the fixed module windows. OpenModuleForm keeps the slot of the class it opens or
// shows again; the module pages keep those of the windows they dock.
struct TModuleWindowHandles {
  sys::WindowHandle Main = 0;
  sys::WindowHandle ProjectInfo = 0;
  sys::WindowHandle ProjectSet = 0;
  sys::WindowHandle ContractTai = 0;
  sys::WindowHandle ContractQZ = 0;
  sys::WindowHandle ContractWLHJ = 0;
  sys::WindowHandle Meterage = 0;
  sys::WindowHandle ProgreMain = 0;
  sys::WindowHandle ProgressPayment = 0;
  sys::WindowHandle WorkMain = 0;
  sys::WindowHandle FinishWorkMain = 0;
  // The settlement's data-sheet view while it is open.
  sys::WindowHandle FinishWorkMainA = 0;
  sys::WindowHandle ReportMain = 0;
  sys::WindowHandle DataMgMain = 0;
  sys::WindowHandle Contract = 0;
};
extern TModuleWindowHandles ModuleWindowHandles;

// The module window opened last.
struct TCurrentModuleForm {
  int MenuPageIndex = 0;
  sys::WindowHandle MenuHandle = 0;
  sys::WindowHandle Handle = 0;
};
extern TCurrentModuleForm CurrentModuleForm;

// What the main window offers the module windows: tab pages to live on and its main menu.
class TModuleFormHost {
 public:
  virtual ~TModuleFormHost() = default;
  virtual QWidget* Owner() = 0;
  // A new tab page with the caption; its index goes to pageIndex.
  virtual QWidget* AddModulePage(const QString& caption, int& pageIndex) = 0;
  virtual void ShowModulePage(int pageIndex) = 0;
  // Index and object name ("tsGCXX", "tsJDZF" ...) of the active main-menu page.
  virtual int MainMenuPageIndex() const = 0;
  virtual QString ActiveMenuPage() const = 0;
};
void SetModuleFormHost(TModuleFormHost* host);
TModuleFormHost* ModuleFormHost();

// Module window classes are created by name.
using TModuleFormFactory = std::function<TfmBaseForm*(QWidget* owner)>;
void RegisterModuleFormClass(const QString& className, TModuleFormFactory factory);
bool IsModuleFormClassRegistered(const QString& className);

// Activates the registered window with the key (class name + number + caption + record GUID):
// it gets WM_MSGINFO with MsgType 2081 (the report centre also WM_REPORTREFRESH) and its page is
// shown. Otherwise the window is created, hosted, registered, shown and told it was opened. The
// window, or nullptr for a class nobody registered or without a host.
TfmBaseForm* OpenModuleForm(const QString& caption, const QString& className, const QString& pageGroup,
                            int formType, int number, int tag, int valueA, int valueB, const QString& recordGUID);
// The window registered under the handle, or nullptr.
TfmBaseForm* ModuleFormOf(sys::WindowHandle handle);

// Every registered module window of a fixed class back in its handle slot (the main window's
// handles were let go when the project before was closed).
void KeepModuleWindowHandles();

// WM_MSGINFO to the registered windows. Mode 0: every window, MsgType kind. Mode 1: windows of
// kinds 7, 8, 9 (MsgType kind; for 1147 MsgValue text) and of kinds 4, 6 (MsgType 1125). Always
// false.
bool SendMsgToModuleForms(int kind, int mode, const QString& text);
// Message 1924 (save pending data) to every registered module window of the active main-menu
// page: project information and settings, the ledgers (all of them), progress payment,
// settlement, data management.
int NotifyActiveModuleWindow();
// Enters an annex window docked in a module window: key owner name + "系统文件夹\".
void RegisterAnnexForm(const QString& className, const QString& formName, const QString& ownerName, int index,
                       sys::WindowHandle handle, sys::WindowHandle treeHandle);
