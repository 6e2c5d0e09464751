#include "app/shell/uNewMain.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uLoadBall.h"
#include "app/shell/uLoadProgress.h"
#include "app/shell/uMainCommands.h"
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
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/sys/MessageChannel.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/StatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace {

QPointer<TfmNewMain> gMainWindow;

const QString kProductTitle = QStringLiteral("澄衡一号");

// The module window of each page: class, caption, number, kind, page group and handle slot.
struct TModulePageDef {
  const char* className;
  const char* caption;
  int number;
  int formType;
  const char* pageGroup;
  sys::WindowHandle TModuleWindowHandles::*slot;
};

const TModulePageDef kModulePages[kModulePageCount] = {
    {"TfmProjectInfo", "基本信息", 0, 1, "基本信息", &TModuleWindowHandles::ProjectInfo},
    {"TfmContract", "合同台账", 1, 3, "台账管理", &TModuleWindowHandles::Contract},
    {"TfmMeterage", "计量管理", 0, 7, "计量管理", &TModuleWindowHandles::Meterage},
    {"TfmProgreMain", "进度支付", 0, 8, "进度支付", &TModuleWindowHandles::ProgreMain},
    {"TfmWorkMain", "竣工结算", 0, 9, "竣工结算", &TModuleWindowHandles::WorkMain},
    {"TfmReportMain", "报表中心", 0, 10, "报表中心", &TModuleWindowHandles::ReportMain},
    {"TfmDataMgMain", "资料管理", 0, 11, "资料管理", &TModuleWindowHandles::DataMgMain},
};
// Page 1 while the project settings are the current item of the project-information group.
const TModulePageDef kProjectSetPage = {"TfmProjectSet", "工程设置", 0, 2, "基本信息", nullptr};

// The texts the load-progress window shows before each page opens (the last one goes back to 1).
const struct {
  const char* text;
  int page;
} kLoadSteps[] = {
    {"数据升级中...", 1},          {"【工程信息】初始完毕...", 2}, {"【台账管理】初始完毕...", 3},
    {"【计量管理】初始完毕...", 4}, {"【进度支付】初始完毕...", 5}, {"【竣工结算】初始完毕...", 6},
    {"【报表管理】初始完毕...", 7}, {"【资料管理】初始完毕...", 1},
};

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

void SendLoadProgress(int msgType, const QString& text = QString()) {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = msgType;
  event.MsgValue = text;
  event.RowCount = 0;
  SendMsgInfo(LoadProgressForm()->Handle(), WM_LOADPROGRESS, event);
}

bool Busy() {
  TfmLoadBall* ball = LoadBallForm();
  return ball && ball->Busy();
}

}  // namespace

TfmNewMain* NewMainForm() { return gMainWindow.data(); }

TfmNewMain::TfmNewMain(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TfmNewMain"));
  setWindowTitle(kProductTitle);
  setMinimumSize(1024, 728);
  resize(1024, 728);
  Arguments = QCoreApplication::arguments().mid(1);
  EndProgram = [](int exitCode) { QCoreApplication::exit(exitCode); };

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

TfmNewMain::~TfmNewMain() {
  ReleaseDataSet(*qryTZGL);
  if (popup_) popup_->SetMainWindow(nullptr);
  if (CustomLedgerMenu() == this) SetCustomLedgerMenu(nullptr);
  if (ModuleFormHost() == this) SetModuleFormHost(nullptr);
  if (MainForm() == this) SetMainForm(nullptr, 0);
  for (int i = nbMeasure; i <= nbReport; ++i)
    if (MainNavBar(i) && MainNavBar(i)->window() == this) SetMainNavBar(i, nullptr);
}

bool TfmNewMain::ListenForOtherPrograms() {
  listener_ = std::make_unique<sys::MessageListener>(this);
  const sys::Status listening = listener_->Listen(QStringLiteral("TfmNewMain"), handle_);
  if (listening) return true;
  WriteLog(QStringLiteral("TfmNewMain.ListenForOtherPrograms"), listening.Error());
  listener_.reset();
  return false;
}

void TfmNewMain::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  BuildTitleBar();
  layout->addWidget(plTitle);

  plTopA = new QWidget(this);
  plTopA->setObjectName(QStringLiteral("plTopA"));
  auto* top = new QVBoxLayout(plTopA);
  top->setContentsMargins(0, 0, 0, 0);
  pcMenu = new widgets::PageControl(plTopA);
  pcMenu->setObjectName(QStringLiteral("pcMenu"));
  top->addWidget(pcMenu);
  plLJ = new QWidget(plTopA);
  plLJ->setObjectName(QStringLiteral("plLJ"));
  plLJ->setAutoFillBackground(true);
  QPalette marker = plLJ->palette();
  marker.setColor(QPalette::Window, QColor(0, 120, 215));
  plLJ->setPalette(marker);
  BuildMenuTabs();
  layout->addWidget(plTopA);

  plBack = new QWidget(this);
  plBack->setObjectName(QStringLiteral("plBack"));
  plBack->setAutoFillBackground(true);
  QPalette back = plBack->palette();
  back.setColor(QPalette::Window, QColor(184, 208, 233));
  plBack->setPalette(back);
  auto* backLayout = new QVBoxLayout(plBack);
  auto* backTitle = new QLabel(kProductTitle, plBack);
  backTitle->setObjectName(QStringLiteral("lblBackTitle"));
  backTitle->setFont(widgets::SystemFont(QStringLiteral("黑体"), 36));
  backTitle->setAlignment(Qt::AlignCenter);
  backLayout->addWidget(backTitle);
  layout->addWidget(plBack, 1);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  auto* mainLayout = new QHBoxLayout(MainPanel);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  BuildHiddenMenu();
  mainLayout->addWidget(MenuPanel);
  PageControlMain = new widgets::PageControl(MainPanel);
  PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
  PageControlMain->SetTabsVisible(false);
  mainLayout->addWidget(PageControlMain, 1);
  layout->addWidget(MainPanel, 1);

  plBottom = new QWidget(this);
  plBottom->setObjectName(QStringLiteral("plBottom"));
  auto* bottom = new QHBoxLayout(plBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  sbStatus = new widgets::StatusBar(plBottom);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  sbStatus->AddPanel(80, QStringLiteral("工程文件："));
  sbStatus->AddPanel(400);
  sbStatus->AddPanel(120);
  sbStatus->AddPanel(100);
  sbStatus->SetStretchPanel(3);
  sbStatus->hide();  // hidden in the delivered layout
  bottom->addWidget(sbStatus, 1);
  pbMain = new QProgressBar(plBottom);
  pbMain->setObjectName(QStringLiteral("pbMain"));
  pbMain->setTextVisible(false);
  pbMain->setFixedHeight(14);
  pbMain->hide();
  bottom->addWidget(pbMain, 1);
  layout->addWidget(plBottom);
}

void TfmNewMain::BuildTitleBar() {
  plTitle = new QWidget(this);
  plTitle->setObjectName(QStringLiteral("plTitle"));
  plTitle->setFixedHeight(40);
  auto* row = new QHBoxLayout(plTitle);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(2);

  plLogoB = new QWidget(plTitle);
  plLogoB->setObjectName(QStringLiteral("plLogoB"));
  auto* logoRow = new QHBoxLayout(plLogoB);
  logoRow->setContentsMargins(0, 0, 6, 0);
  imgLogoB = new QLabel(kProductTitle, plLogoB);
  imgLogoB->setObjectName(QStringLiteral("imgLogoB"));
  imgLogoB->setFont(widgets::SystemFont(QStringLiteral("黑体"), 12, true));
  imgLogoB->setCursor(Qt::PointingHandCursor);
  imgLogoB->setToolTip(QStringLiteral("文件"));
  imgLogoB->installEventFilter(this);
  logoRow->addWidget(imgLogoB);
  row->addWidget(plLogoB);

  const auto titleButton = [this, row](const char* name, const char* caption, auto slot) {
    auto* button = new QToolButton(plTitle);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, slot);
    row->addWidget(button);
    return button;
  };
  btnNewGC = titleButton("btnNewGC", "新建", [this] { actNewGCExecute(); });
  btnOpen = titleButton("btnOpen", "打开", [this] { actOpenGCExecute(); });
  btnSaveAll = titleButton("btnSaveAll", "保存", [this] { actSaveExecute(); });
  BtnClosePro = titleButton("BtnClosePro", "关闭工程", [this] { actCloseProjectExecute(); });
  row->addStretch(1);

  plMore = new QWidget(plTitle);
  plMore->setObjectName(QStringLiteral("plMore"));
  auto* more = new QHBoxLayout(plMore);
  more->setContentsMargins(0, 0, 0, 0);
  more->setSpacing(2);
  const auto moreButton = [this, more](const char* name, const char* caption) {
    auto* button = new QToolButton(plMore);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    button->setAutoRaise(true);
    more->addWidget(button);
    return button;
  };
  btnHelp = moreButton("btnHelp", "帮助说明");
  btnHelp->setPopupMode(QToolButton::InstantPopup);
  auto* helpMenu = new QMenu(btnHelp);
  helpMenu->setObjectName(QStringLiteral("pmHelp"));
  helpMenu->addAction(QStringLiteral("用户手册"), this, [this] { actUserHelpExecute(); });
  btnHelp->setMenu(helpMenu);
  btnOnline = moreButton("btnOnline", "在线咨询");
  connect(btnOnline, &QToolButton::clicked, this, [this] { actOnlineLinkExecute(); });
  BtnTaskList = moreButton("BtnTaskList", "任务列表");
  BtnTaskList->hide();
  connect(BtnTaskList, &QToolButton::clicked, this, [this] { actTaskListExecute(); });
  btnAbout = moreButton("btnAbout", "版本信息");
  connect(btnAbout, &QToolButton::clicked, this, [this] { actAboutExecute(); });
  row->addWidget(plMore);

  // Centred over the whole window, above the row.
  lblMainCaption = new QLabel(kProductTitle, plTitle);
  lblMainCaption->setObjectName(QStringLiteral("lblMainCaption"));
  lblMainCaption->setTextFormat(Qt::PlainText);
  lblMainCaption->setFont(widgets::SystemFont(QStringLiteral("宋体"), 10, true));
  lblMainCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TfmNewMain::BuildHiddenMenu() {
  MenuPanel = new QWidget(MainPanel);
  MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
  auto* layout = new QVBoxLayout(MenuPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  pgMian = new widgets::PageControl(MenuPanel);
  pgMian->setObjectName(QStringLiteral("pgMian"));
  pgMian->SetTabsVisible(false);
  layout->addWidget(pgMian);
  // One bar per module page 1-6; the ledger bar keeps the custom ledgers, the module bars are
  // filled by their modules.
  const char* const names[] = {"MenuGCXX", "MenuTZGL", "MenuJLGL", "MenuJDZF", "MenuJGJS", "MenuBBZX"};
  for (int i = 0; i < 6; ++i) {
    QWidget* page = pgMian->AddPage(QStringLiteral("tsMenu%1").arg(i + 1), QString());
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new widgets::NavBar(page);
    bar->setObjectName(QLatin1String(names[i]));
    pageLayout->addWidget(bar);
    if (i == 1) MenuTZGL = bar;
    if (i >= 2) SetMainNavBar(i - 2, bar);
  }
  dxnvbrgrpTZGL = MenuTZGL->AddGroup(QStringLiteral("台账管理"), QString(), 0);
  dxnvbrgrpTZGL->setObjectName(QStringLiteral("dxnvbrgrpTZGL"));
  MenuTZGL->AddItem(dxnvbrgrpTZGL, QStringLiteral("合同台账"), QString(), 0);
  MenuTZGL->AddItem(dxnvbrgrpTZGL, QStringLiteral("签证台账"), QString(), 1);
  connect(MenuTZGL, &widgets::NavBar::LinkClick, this, [this](widgets::NavBarItem* item) { CustomLedgerItemClick(item); });
  MenuPanel->hide();
}

bool TfmNewMain::ProjectShown() const { return !pcMenu->isHidden() && !MainPanel->isHidden(); }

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
  ModuleWindowHandles = {};
  ModuleWindowHandles.Main = handle_;
}

void TfmNewMain::ShowProjectView() {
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
  sbStatus->SetPanelText(1, NormalizeFolder(ProjectFileDir) + ProjectName + QStringLiteral(".JSF"));
  OpenAllForm();
  RefreshTaskListButton();
}

void TfmNewMain::OpenAllForm() {
  TfmLoadProgress* load = LoadProgressForm();
  load->show();
  load->raise();
  pagesReady_ = false;
  LockFormRedraw(this);
  try {
    SendLoadProgress(1);
    for (const auto& step : kLoadSteps) {
      SendLoadProgress(2, QString::fromUtf8(step.text));
      OpenModulePage(step.page);
    }
    SendLoadProgress(3);
    pcMenu->SetActivePageIndex(0);
    UpdateMainCaption();
    PlaceTabMarker();
    ProjectModified = IsNewProject;
  } catch (...) {
    WriteLog(QStringLiteral("TfmNewMain.OpenAllForm"), ErrorText(std::current_exception()));
  }
  pagesReady_ = true;
  UnlockFormRedraw(this);
  load->hide();
}

void TfmNewMain::OpenModulePage(int n) {
  if (ProjectOpened != 1 || n < 1 || n > kModulePageCount) return;
  currentPage_ = n;
  if (n <= 6 && pagesReady_) pgMian->SetActivePageIndex(n - 1);
  const TModulePageDef& def = n == 1 && ProjectInfoGroupIndex > 0 ? kProjectSetPage : kModulePages[n - 1];
  const QString caption = QString::fromUtf8(def.caption);
  TfmBaseForm* form = OpenModuleForm(caption, QLatin1String(def.className), QString::fromUtf8(def.pageGroup),
                                     def.formType, def.number, 0, 0, 0, QString());
  if (!form) {
    ShowAbsentModule(n, caption);
    return;
  }
  if (def.slot) ModuleWindowHandles.*def.slot = form->Handle();
}

void TfmNewMain::ShowAbsentModule(int n, const QString& caption) {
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

QWidget* TfmNewMain::AddModulePage(const QString& caption, int& pageIndex) {
  try {
    QWidget* page = PageControlMain->AddPage(QStringLiteral("_%1").arg(PageControlMain->PageCount()), caption);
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

void TfmNewMain::SetMainCaption(const QString& text) {
  mainCaption_ = text;
  CenterMainCaption();
}

void TfmNewMain::CenterMainCaption() {
  // Centred over the window; between the title buttons and the help group when it is too wide,
  // shortened in the middle only when even that room is too small.
  const int left = BtnClosePro->geometry().right() + 8;
  const int right = (plMore->isHidden() ? plTitle->width() - 4 : plMore->geometry().left()) - 8;
  const QFontMetrics metrics(lblMainCaption->font());
  const int room = qMax(0, right - left);
  const int width = qMin(metrics.horizontalAdvance(mainCaption_) + 2, room);
  const int x = qBound(left, plTitle->width() / 2 - width / 2, qMax(left, right - width));
  lblMainCaption->setGeometry(x, (plTitle->height() - metrics.height()) / 2, width, metrics.height());
  lblMainCaption->setText(metrics.elidedText(mainCaption_, Qt::ElideMiddle, width));
  lblMainCaption->setToolTip(lblMainCaption->text() == mainCaption_ ? QString() : mainCaption_);
  lblMainCaption->raise();
}

void TfmNewMain::PlaceTabMarker() {
  const int index = pcMenu->ActivePageIndex();
  if (index < 0) return;
  const QRect tab = pcMenu->tabBar()->tabRect(index);
  const QPoint at = pcMenu->tabBar()->mapTo(plTopA, tab.bottomLeft());
  plLJ->setGeometry(at.x() + 6, at.y() - 2, tab.width() - 12, 3);
  plLJ->raise();
}

void TfmNewMain::RefreshTaskListButton() {
  const auto& count = MainWindowServices().CountReturnedExchangeTasks;
  PendingTaskCount = count ? count() : 0;
  BtnTaskList->setVisible(PendingTaskCount > 0);
  BtnTaskList->setText(QStringLiteral("任务列表(%1)").arg(PendingTaskCount));
}

void TfmNewMain::SetMainEnabled(bool enabled) {
  for (QWidget* w : {MainPanel, plTopA, plLJ, plLogoB, plBottom, static_cast<QWidget*>(btnNewGC),
                     static_cast<QWidget*>(btnOpen), static_cast<QWidget*>(btnSaveAll), static_cast<QWidget*>(BtnClosePro)})
    w->setEnabled(enabled);
}

sys::LResult TfmNewMain::OnMessage(quint32 message, sys::WParam, sys::LParam lParam) {
  const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
  switch (message) {
    case WM_ISHOW:
      QTimer::singleShot(20, this, [this] {
        if (popup_ && !popup_->isVisible()) popupShowing_ = false;
      });
      return 0;
    case WM_TASKLISTCHANGED:
      if (!Busy()) RefreshTaskListButton();
      return 0;
    case WM_MAINPROGRESS:
      if (event.MsgType == 1) {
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
      if (event.MsgType == 1) SetMainEnabled(false);
      if (event.MsgType == 3) SetMainEnabled(true);
      return 0;
    case WM_MAINSAVE:
      actSaveExecute();
      return 0;
    case WM_RUNUPDATER:
      if ((event.MsgType == 1 || event.MsgType == 2) && MainWindowServices().RunUpdater)
        MainWindowServices().RunUpdater(event.MsgType);
      return 0;
    case 3025:
    case 3026:
    case 3027:
      if (MainWindowServices().UpdateNotice) MainWindowServices().UpdateNotice(message);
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
  if (firstShown_) return;
  firstShown_ = true;
  currentPage_ = 1;
  pgMian->SetActivePageIndex(0);
  pcMenu->SetActivePageIndex(0);
  // The project of the command line opens once the window is up.
  QTimer::singleShot(0, this, [this] {
    OpenProjectFromCommandLine();
    if (!startedWithArgument_) tmr1->start();
    QTimer::singleShot(500, this, [] {
      if (MainWindowServices().StartOnlineService) MainWindowServices().StartOnlineService();
    });
  });
}

void TfmNewMain::OpenProjectFromCommandLine() {
  QString argument = Arguments.value(0);
  startedWithArgument_ = !argument.isEmpty();
  while (argument.startsWith(QLatin1Char(','))) argument.remove(0, 1);
  if (argument.trimmed().isEmpty() || !QFileInfo(argument).isFile()) return;
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::OpenFile, argument)) {
    ShowProjectView();
    showMaximized();
  } else {
    close();
  }
}

void TfmNewMain::DeferredStartUp() {
  tmr1->stop();
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::StartUp)) ShowProjectView();
}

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
  CenterMainCaption();
  PlaceTabMarker();
}

void TfmNewMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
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
  if (popupShowing_ && popup_->isVisible()) {
    popup_->hide();
    popupShowing_ = false;
    return;
  }
  popup_->move(mapToGlobal(QPoint(plLogoB->x() + 1, plTitle->height())));
  popup_->show();
  popupShowing_ = true;
}

void TfmNewMain::PopupHidden() { popupShowing_ = false; }

// Commands

void TfmNewMain::actNewGCExecute() {
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::New)) ShowProjectView();
}

void TfmNewMain::actOpenGCExecute() {
  if (RunNewOpenProjectDialog(TNewOpenProjectRequest::Open)) ShowProjectView();
}

bool TfmNewMain::actSaveExecute() {
  const bool saved = SaveCurrentProject(ProjectShown());
  btnSaveAll->setDown(false);
  return saved;
}

void TfmNewMain::actSaveASExecute() {
  if (!ProjectShown() && ProjectName.isEmpty()) return;
  if (!SaveProjectAs(this)) return;
  TitleText = QStringLiteral("澄衡一号--【") + ProjectName + QStringLiteral("】工程 -");
  setWindowTitle(TitleText);
  sys::SetWindowCaption(handle_, TitleText);
  UpdateMainCaption();
  sbStatus->SetPanelText(1, NormalizeFolder(ProjectFileDir) + ProjectName + QStringLiteral(".JSF"));
}

void TfmNewMain::actProjectTransferExecute() {
  if (!ProjectShown() && ProjectName.isEmpty()) return;
  SaveIntegratedFile(this);
}

void TfmNewMain::actCloseProjectExecute() {
  closeProject_ = true;
  if (CloseQuery() && !closeProject_) hide();
}

void TfmNewMain::actProjectPasswordExecute() {
  if (ProjectShown() || !ProjectName.isEmpty()) ShowProjectPassword(1);
}

void TfmNewMain::actTaskListExecute() {
  if (ProjectModified == 1) {
    ShowMessageBox(QStringLiteral("使用任务列表前，请先保存工程！"), 4);
    return;
  }
  if (MainWindowServices().ShowExchangeTaskList)
    MainWindowServices().ShowExchangeTaskList();
  else
    ShowMessageBox(kUnderDevelopment, 1);
}

void TfmNewMain::actUserHelpExecute() { OpenUserManual(); }

void TfmNewMain::actOnlineLinkExecute() { StartOnlineConsultation(); }

void TfmNewMain::actAboutExecute() {
  if (MainWindowServices().ShowAbout)
    MainWindowServices().ShowAbout();
  else
    ShowMessageBox(kUnderDevelopment, 1);
}

void TfmNewMain::actTablewrightExecute() { StartReportDesigner(); }

// The ledger menu

void TfmNewMain::LoadCustomLedgerItems(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* query) {
  ::LoadCustomLedgerItems(bar, group, query);
}

void TfmNewMain::RefreshLedgerMenu() { ::LoadCustomLedgerItems(MenuTZGL, dxnvbrgrpTZGL, qryTZGL); }

void TfmNewMain::CustomLedgerItemClick(widgets::NavBarItem* item) { ::CustomLedgerItemClick(item); }

int TfmNewMain::InsertContractType(widgets::NavBar* bar, widgets::NavBarGroup* group, int kind, const QString& text,
                                   QString& error, int mode, db::Query* query) {
  return ::InsertContractType(bar, group, kind, text, error, mode, query);
}

void TfmNewMain::RemoveLedgerItem(const QString& ledgerGuid) {
  for (int i = dxnvbrgrpTZGL->ItemCount() - 1; i >= 0; --i)
    if (dxnvbrgrpTZGL->Item(i)->Hint() == ledgerGuid) {
      MenuTZGL->RemoveItem(dxnvbrgrpTZGL->Item(i));
      return;
    }
}

void TfmNewMain::ReloadAndOpenSelected(widgets::NavBar* bar) {
  widgets::NavBarGroup* group = bar ? bar->Group(0) : nullptr;
  if (!group) return;
  ::LoadCustomLedgerItems(bar, group, qryTZGL);
  LedgerMenuItemIndex = qBound(0, LedgerMenuItemIndex, group->ItemCount() - 1);
  if (widgets::NavBarItem* item = group->Item(LedgerMenuItemIndex)) {
    bar->SelectItem(item);
    ::CustomLedgerItemClick(item);
  }
}
