/*
 * Brings the main window up, switches it between its empty and project views and answers its
 * window messages. The first showing either opens the project named on the command line or starts
 * a timer that leads to the new/open dialog; on success ShowProjectView runs OpenAllForm, which
 * opens the module pages in turn. Later a tab change goes through MenuTabChanged to
 * OpenModulePage, which falls back to a note page when OpenModuleForm returns no window. Messages
 * arrive at OnMessage, those from other programs only after OnRemoteMessage has filtered them.
 */
#include "app/shell/uNewMain.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uLoadBall.h"
#include "app/shell/uLoadProgress.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uWinMessages.h"
#include "app/shell/ufmPopupOption.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFormRedraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uNavBarTools.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/sys/MessageChannel.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/StatusBar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// A QPointer turns null by itself when the window is destroyed, so NewMainForm never hands out a
// dangling pointer.
QPointer<TfmNewMain> gMainWindow;

// The module window of each page: class, caption, number, kind and page group. OpenModuleForm
// keeps its handle.
struct TModulePageDef {
  const char* className;
  const char* caption;
  int number;
  int formType;
  const char* pageGroup;
};

// Page n is entry n - 1, so the order must stay that of the tabs. ModulePage rebuilds the registry
// key from class name, number and caption, for example "TfmContract" + "1" + "合同台账"; changing one
// of the three changes the key.
const TModulePageDef kModulePages[kModulePageCount] = {
    {"TfmProjectInfo", "基本信息", 0, 1, "基本信息"}, {"TfmContract", "合同台账", 1, 3, "台账管理"},
    {"TfmMeterage", "计量管理", 0, 7, "计量管理"},    {"TfmProgreMain", "进度支付", 0, 8, "进度支付"},
    {"TfmWorkMain", "竣工结算", 0, 9, "竣工结算"},    {"TfmReportMain", "报表中心", 0, 10, "报表中心"},
    {"TfmDataMgMain", "资料管理", 0, 11, "资料管理"},
};
// Page 1 while the project settings are the current item of the project-information group.
const TModulePageDef kProjectSetPage = {"TfmProjectSet", "工程设置", 0, 2, "基本信息"};

// The texts the load-progress window shows before each page opens (the last one goes back to 1).
const struct {
  const char* text;
  int page;
} kLoadSteps[] = {
    {"数据升级中...", 1},          {"【工程信息】初始完毕...", 2}, {"【台账管理】初始完毕...", 3},
    {"【计量管理】初始完毕...", 4}, {"【进度支付】初始完毕...", 5}, {"【竣工结算】初始完毕...", 6},
    {"【报表管理】初始完毕...", 7}, {"【资料管理】初始完毕...", 1},
};

// OpenAllForm sends type 1 before the first page, type 2 with the text of each step and type 3
// after the last.
void SendLoadProgress(int msgType, const QString& text = QString()) {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = msgType;
  event.MsgValue = text;
  event.RowCount = 0;
  SendMsgInfo(LoadProgressForm()->Handle(), WM_LOADPROGRESS, event);
}

// Without a load ball the program counts as not busy.
bool Busy() {
  TfmLoadBall* ball = LoadBallForm();
  return ball && ball->Busy();
}

}  // namespace

TfmNewMain* NewMainForm() { return gMainWindow.data(); }

// A frame of 8 left, 8 right, 31 top and 8 bottom leaves 1008 x 689 for the client area.
QSize MainMinimumClientSize(const QMargins& frame) {
  return {1024 - frame.left() - frame.right(), 728 - frame.top() - frame.bottom()};
}

TfmNewMain::TfmNewMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TfmNewMain"));
  setWindowTitle(kProductTitle);
  // No frame is known yet, so the full 1024 x 728 applies until FitMinimumToFrame subtracts the
  // real margins.
  setMinimumSize(MainMinimumClientSize({}));
  resize(minimumSize());
  Arguments = QCoreApplication::arguments().mid(1);
  EndProgram = [](int exitCode) { QCoreApplication::exit(exitCode); };

  // Has to come before the rest: ShowEmptyView at the end hides and shows the widgets made here.
  BuildLayout();
  qryTZGLOwner_ = std::make_unique<db::Query>();
  qryTZGL = qryTZGLOwner_.get();
  qryTZGL->SetName(QStringLiteral("qryTZGL"));
  tmr1 = new QTimer(this);
  tmr1->setObjectName(QStringLiteral("tmr1"));
  tmr1->setInterval(500);
  tmr1->setSingleShot(true);
  connect(tmr1, &QTimer::timeout, this, &TfmNewMain::DeferredStartUp);
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(save, &QShortcut::activated, this, [this] { actSaveExecute(); });

  // Registered before SetMainForm and ShowEmptyView, which both pass the handle on.
  handle_ = sys::RegisterWindow(
      this, [this](quint32 message, sys::WParam w, sys::LParam l) { return OnMessage(message, w, l); },
      QStringLiteral("TfmNewMain"), kProductTitle);
  SetMainForm(this, handle_);
  SetModuleFormHost(this);
  SetCustomLedgerMenu(this);
  gMainWindow = this;
  popup_ = GetPopupForm();
  popup_->SetMainWindow(this);
  ShowEmptyView();
}

// Each global pointer is cleared only while it still names this window, so a window that has taken
// the place over keeps it. The query is released first, while its owner still holds it.
TfmNewMain::~TfmNewMain() {
  ReleaseDataSet(*qryTZGL);
  if (popup_) popup_->SetMainWindow(nullptr);
  if (CustomLedgerMenu() == this) SetCustomLedgerMenu(nullptr);
  if (ModuleFormHost() == this) SetModuleFormHost(nullptr);
  if (MainForm() == this) SetMainForm(nullptr, 0);
  for (int i = nbMeasure; i <= nbReport; ++i)
    if (MainNavBar(i) && MainNavBar(i)->window() == this) SetMainNavBar(i, nullptr);
}

// May be called again: the handle is registered once and reused, while the listener is replaced.
// After a failure the listener is dropped and the handle stays for the next try.
bool TfmNewMain::ListenForOtherPrograms() {
  // Other programs reach the window through a handle of its own that takes only their notices: an
  // LParam from another process is a number, never the address of a record here.
  if (remoteHandle_ == 0)
    remoteHandle_ = sys::RegisterWindow(
        this, [this](quint32 message, sys::WParam wParam, sys::LParam) { return OnRemoteMessage(message, wParam); },
        QStringLiteral("TfmNewMain.Remote"), kProductTitle);
  listener_ = std::make_unique<sys::MessageListener>(this);
  const sys::Status listening = listener_->Listen(QStringLiteral("TfmNewMain"), remoteHandle_);
  if (listening) return true;
  WriteLog(QStringLiteral("TfmNewMain.ListenForOtherPrograms"), listening.Error());
  listener_.reset();
  return false;
}

// Passes on 3027 with its wParam, but 3025 with wParam 7 arrives as 0. lParam is 0 for whatever
// gets through, because OnMessage reads it as an event record.
sys::LResult TfmNewMain::OnRemoteMessage(quint32 message, sys::WParam wParam) {
  const bool notice = message == 3025 || message == 3026 || message == 3027;
  // Only the notice of a failed check carries a value (wParam); nothing else crosses over.
  if (notice) return OnMessage(message, message == 3027 ? wParam : 0, 0);
  // The test against 0 keeps message 0 out even while BudgetExchangeMessage itself is 0.
  if (message != 0 && message == BudgetExchangeMessage) return OnMessage(message, 0, 0);
  return 0;
}

// isHidden looks at the widget's own flag, so the answer does not depend on whether the main
// window itself is on screen.
bool TfmNewMain::ProjectShown() const { return !pcMenu->isHidden() && !MainPanel->isHidden(); }

// Looks for the registered window first and for the note page second, so a real window wins once
// it exists. The registry's Index is the page's position in PageControlMain.
QWidget* TfmNewMain::ModulePage(int n) const {
  if (n < 1 || n > kModulePageCount) return nullptr;
  const TModulePageDef& def = kModulePages[n - 1];
  db::MemTable& list = ModuleFormList();
  const QString key = QLatin1String(def.className) + QString::number(def.number) + QString::fromUtf8(def.caption);
  for (int row = 0; row < list.RecordCount(); ++row)
    if (list.RowValue(row, list.FieldIndex(QStringLiteral("FormNameA"))).toString() == key)
      return PageControlMain->Page(list.RowValue(row, list.FieldIndex(QStringLiteral("Index"))).toInt());
  const auto absent = absentPages_.find(n);
  return absent == absentPages_.end() ? nullptr : absent->second;
}

void TfmNewMain::ShowEmptyView() {
  setWindowTitle(kProductTitle);
  sys::SetWindowCaption(handle_, kProductTitle);
  PageControlMain->SetTabsVisible(false);
  MenuPanel->hide();
  plBack->show();
  MainPanel->hide();
  plTopA->hide();
  pcMenu->hide();
  plLJ->hide();
  plMore->hide();
  SetMainCaption(kProductTitle);
  // The registry is left alone: windows that outlive a closed project lose their slots here and
  // get them back from KeepModuleWindowHandles in OpenAllForm. Main is set again after the reset.
  ModuleWindowHandles = {};
  ModuleWindowHandles.Main = handle_;
}

// Expects ProjectName and ProjectFileDir to be set already. The panels are shown before
// UpdateMainCaption, which picks the project title only when it finds them not hidden.
void TfmNewMain::ShowProjectView() {
  // CloseQuery skips the save question while this is true, so it must be cleared for the newly
  // opened project.
  projectClosed_ = false;
  closeProject_ = false;
  TitleText = QStringLiteral("澄衡一号--【") + ProjectName + QStringLiteral("】工程 -");
  setWindowTitle(TitleText);
  sys::SetWindowCaption(handle_, TitleText);
  plBack->hide();
  MainPanel->show();
  plTopA->show();
  pcMenu->show();
  LoadCustomLedgerItems(MenuTZGL, dxnvbrgrpTZGL, qryTZGL);
  plLJ->show();
  plMore->show();
  UpdateMainCaption();
  sbStatus->SetPanelVisible(0, true);
  sbStatus->SetPanelText(1, ProjectFilePath(ProjectFileDir, ProjectName, QStringLiteral(".JSF")));
  OpenAllForm();
  RefreshTaskListButton();
}

void TfmNewMain::OpenAllForm() {
  TfmLoadProgress* load = LoadProgressForm();
  load->show();
  load->raise();
  // While false, MenuTabChanged only records the tab and moves the marker, and OpenModulePage
  // leaves pgMian alone. Otherwise setting the tab below could open page 1 once more.
  pagesReady_ = false;
  LockFormRedraw(this);
  // An error ends the opening but not the project view: it is logged, and the lines after the
  // catch run either way, or the window would stay locked and the load window in front.
  try {
    // Windows kept from the project closed before serve this one: their handles are taken again.
    KeepModuleWindowHandles();
    SendLoadProgress(1);
    for (const auto& step : kLoadSteps) {
      SendLoadProgress(2, QString::fromUtf8(step.text));
      OpenModulePage(step.page);
    }
    SendLoadProgress(3);
    pcMenu->SetActivePageIndex(0);
    UpdateMainCaption();
    PlaceTabMarker();
    // Set after the pages are open, so it overrides whatever opening them did to the flag.
    // CloseQuery asks about saving when the value is 1.
    ProjectModified = IsNewProject;
  } catch (...) {
    WriteLog(QStringLiteral("TfmNewMain.OpenAllForm"), ErrorText(std::current_exception()));
  }
  pagesReady_ = true;
  UnlockFormRedraw(this);
  load->hide();
}

// Does nothing unless a project is open and n is 1 to 7. currentPage_ takes the requested page
// even if only its note can be shown.
void TfmNewMain::OpenModulePage(int n) {
  if (ProjectOpened != 1 || n < 1 || n > kModulePageCount) return;
  currentPage_ = n;
  // Pages 1 to 6 select index 0 to 5 of pgMian; page 7 leaves it as it is.
  if (n <= 6 && pagesReady_) pgMian->SetActivePageIndex(n - 1);
  // ProjectInfoGroupIndex matters for page 1 alone: above 0 it selects the settings window instead
  // of the project information.
  const TModulePageDef& def = n == 1 && ProjectInfoGroupIndex > 0 ? kProjectSetPage : kModulePages[n - 1];
  const QString caption = QString::fromUtf8(def.caption);
  TfmBaseForm* form = OpenModuleForm(caption, QLatin1String(def.className), QString::fromUtf8(def.pageGroup),
                                     def.formType, def.number, 0, 0, 0, QString());
  if (!form) ShowAbsentModule(n, caption);
}

void TfmNewMain::ShowAbsentModule(int n, const QString& caption) {
  // A reference into the map: the first call inserts a null entry and fills it below, later calls
  // find the page and reuse it.
  QWidget*& page = absentPages_[n];
  if (!page) {
    page = PageControlMain->AddPage(QStringLiteral("_absent%1").arg(n), caption);
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(QStringLiteral("【") + caption + QStringLiteral("】") + kUnderDevelopment, page);
    note->setObjectName(QStringLiteral("lblUnderDevelopment"));
    note->setAlignment(Qt::AlignCenter);
    note->setFont(widgets::SystemFont(QStringLiteral("宋体"), 14));
    layout->addWidget(note);
  }
  PageControlMain->SetActivePage(page);
}

// An error does not reach the caller: it is shown in a message box, pageIndex becomes -1 and the
// result is nullptr.
QWidget* TfmNewMain::AddModulePage(const QString& caption, int& pageIndex) {
  try {
    // The count is taken before the page is added: with three pages present the new one is named
    // "_3", and its Tag, taken afterwards, is 3 too.
    QWidget* page = PageControlMain->AddPage(QStringLiteral("_%1").arg(PageControlMain->PageCount()), caption);
    // Without this a plain child widget would not paint the Window colour set below.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(184, 208, 233));
    page->setPalette(palette);
    page->setProperty("Tag", PageControlMain->PageCount() - 1);
    pageIndex = PageControlMain->indexOf(page);
    return page;
  } catch (...) {
    ShowMessageBox(ErrorText(std::current_exception()), 1);
    pageIndex = -1;
    return nullptr;
  }
}

void TfmNewMain::ShowModulePage(int pageIndex) { PageControlMain->SetActivePageIndex(pageIndex); }

int TfmNewMain::MainMenuPageIndex() const { return menuPageShown_; }

QString TfmNewMain::ActiveMenuPage() const {
  const QWidget* page = pcMenu->Page(menuPageShown_);
  return page ? page->objectName() : QString();
}

void TfmNewMain::MenuTabChanged(int index) {
  // Stored first, because ActiveMenuPage and UpdateMainCaption read it during the calls below. The
  // index counts from 0, module pages from 1.
  menuPageShown_ = index;
  if (pagesReady_) {
    OpenModulePage(index + 1);
    UpdateMainCaption();
  }
  PlaceTabMarker();
}

void TfmNewMain::UpdateMainCaption() {
  const QWidget* page = pcMenu->Page(menuPageShown_);
  const QString tabCaption = page ? pcMenu->tabText(menuPageShown_) : QString();
  SetMainCaption(ProjectShown() || !plTopA->isHidden() ? TitleText + tabCaption : kProductTitle);
}

// Without the counting service the count is 0 and the button is hidden; a count of 3 shows
// "任务列表(3)".
void TfmNewMain::RefreshTaskListButton() {
  const auto& count = MainWindowServices().CountReturnedExchangeTasks;
  PendingTaskCount = count ? count() : 0;
  BtnTaskList->setVisible(PendingTaskCount > 0);
  BtnTaskList->setText(QStringLiteral("任务列表(%1)").arg(PendingTaskCount));
}

void TfmNewMain::SetMainEnabled(bool enabled) {
  // The casts give the list one element type, without which it could not be deduced.
  for (QWidget* w : {MainPanel, plTopA, plLJ, plLogoB, plBottom, static_cast<QWidget*>(btnNewGC),
                     static_cast<QWidget*>(btnOpen), static_cast<QWidget*>(btnSaveAll), static_cast<QWidget*>(BtnClosePro)})
    w->setEnabled(enabled);
}

sys::LResult TfmNewMain::OnMessage(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
  switch (message) {
    case WM_ISHOW:
      // Waits 20 ms for the popup to settle, then clears the flag if it has gone, so that the next
      // click on the logo opens it.
      QTimer::singleShot(20, this, [this] {
        if (popup_ && !popup_->isVisible()) popupShowing_ = false;
      });
      return 0;
    case WM_TASKLISTCHANGED:
      // A notice that comes while the load ball is busy is dropped, not kept for later.
      if (!Busy()) RefreshTaskListButton();
      return 0;
    case WM_MAINPROGRESS:
      if (event.MsgType == 1) {
        // A negative RowCount becomes 0, and Qt shows a range of 0 to 0 as a busy indicator. With
        // RowCount 5 the fifth step reaches the end and a sixth stays there.
        pbMain->setRange(0, qMax(0, event.RowCount));
        pbMain->setValue(0);
        pbMain->show();
      } else if (event.MsgType == 2) {
        pbMain->setValue(qMin(pbMain->value() + 1, pbMain->maximum()));
      } else if (event.MsgType == 3) {
        pbMain->hide();
      }
      return 0;
    case WM_MAINENABLE:
      // Types 1 and 3 are a pair: whoever disables the window has to send 3 afterwards. Other
      // types change nothing.
      if (event.MsgType == 1) SetMainEnabled(false);
      if (event.MsgType == 3) SetMainEnabled(true);
      return 0;
    case WM_MAINSAVE:
      actSaveExecute();
      return 0;
    case WM_RUNUPDATER:
      // SendUpdateMode sends UpdateMode as the type, so a mode of 0 starts nothing.
      if ((event.MsgType == 1 || event.MsgType == 2) && MainWindowServices().RunUpdater)
        MainWindowServices().RunUpdater(event.MsgType);
      return 0;
    case 3025:
    case 3026:
    case 3027:
      if (MainWindowServices().UpdateNotice) MainWindowServices().UpdateNotice(message, wParam);
      return 0;
    default:
      if (message != 0 && message == BudgetExchangeMessage && !Busy() && MainWindowServices().ProcessExchangeResults)
        MainWindowServices().ProcessExchangeResults();
      return 0;
  }
}

void TfmNewMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CenterMainCaption();
  // Later showings only centre the caption again.
  if (firstShown_) return;
  firstShown_ = true;
  currentPage_ = 1;
  pgMian->SetActivePageIndex(0);
  pcMenu->SetActivePageIndex(0);
  // The project of the command line opens once the window is up.
  QTimer::singleShot(0, this, [this] {
    OpenProjectFromCommandLine();
    // Relies on the call above, which sets startedWithArgument_: the start-up dialog is for a
    // start without an argument.
    if (!startedWithArgument_) tmr1->start();
    QTimer::singleShot(500, this, [] {
      if (MainWindowServices().StartOnlineService) MainWindowServices().StartOnlineService();
    });
  });
}

void TfmNewMain::OpenProjectFromCommandLine() {
  QString argument = Arguments.value(0);
  // Taken before the commas are stripped, so an argument of commas alone still counts as one.
  // ",,a.JSF" is opened as "a.JSF".
  startedWithArgument_ = !argument.isEmpty();
  while (argument.startsWith(QLatin1Char(','))) argument.remove(0, 1);
  // A path that is no existing file leaves the empty view, and the timer is not started either.
  if (argument.trimmed().isEmpty() || !QFileInfo(argument).isFile()) return;
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::OpenFile, argument)) {
    ShowProjectView();
    showMaximized();
  } else {
    // A failed opening goes through closeEvent and so through the whole close path.
    close();
  }
}

void TfmNewMain::DeferredStartUp() {
  tmr1->stop();
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::StartUp)) ShowProjectView();
}

// True only means that the dialog succeeded; the callers here then run ShowProjectView themselves.
// kind has to be a value of TNewOpenProjectRequest::Kind, as it is cast as it stands.
bool TfmNewMain::RunNewOpenProjectDialog(int kind, const QString& argument) {
  if (popup_) popup_->hide();
  const auto& dialog = MainWindowServices().NewOpenProjectDialog;
  if (!dialog) {
    ShowMessageBox(kUnderDevelopment, 1);
    return false;
  }
  return dialog({static_cast<TNewOpenProjectRequest::Kind>(kind), argument});
}

void TfmNewMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitMinimumToFrame();
  CenterMainCaption();
  PlaceTabMarker();
}

// The frame margins can become known after the first resize, so a move checks them too.
void TfmNewMain::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitMinimumToFrame();
}

void TfmNewMain::FitMinimumToFrame() {
  const QWindow* window = windowHandle();
  const QSize least = MainMinimumClientSize(window ? window->frameMargins() : QMargins());
  // Also ends the recursion: setMinimumSize may resize the window and come back here, where the
  // sizes are then equal.
  if (least == minimumSize()) return;
  setMinimumSize(least);
  // A maximised window the old least size kept taller than the screen is fitted to it now.
  if (isMaximized() && screen() && frameGeometry().height() > screen()->availableGeometry().height())
    QTimer::singleShot(0, this, [this] { setGeometry(screen()->availableGeometry() - windowHandle()->frameMargins()); });
}

void TfmNewMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Posted rather than handled here, so the activation is finished before the popup is looked at.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) sys::PostMessage(handle_, WM_ISHOW, 0, 0);
}

bool TfmNewMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgLogoB && event->type() == QEvent::MouseButtonPress) {
    TogglePopupPanel();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfmNewMain::TogglePopupPanel() {
  if (!popup_) return;
  // Both tests are needed: a popup that went away by itself may leave the flag set, and the click
  // must then show it again.
  if (popupShowing_ && popup_->isVisible()) {
    popup_->hide();
    popupShowing_ = false;
    return;
  }
  // One pixel right of the logo panel's left edge and just below the title bar, turned into screen
  // coordinates.
  popup_->move(mapToGlobal(QPoint(plLogoB->x() + 1, plTitle->height())));
  popup_->show();
  popupShowing_ = true;
}

void TfmNewMain::PopupHidden() { popupShowing_ = false; }
