// The main window's layout: the title band with the logo, the title buttons, the caption and the help
// group; the module tabs; the empty view's background; the pages of the module windows with the
// hidden navigation menu beside them; the bottom band with the status gauge.
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uNavBarTools.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

// The order of the calls matters: BuildTitleBar creates plTitle before it is added to the layout,
// BuildMenuTabs adds pages to pcMenu, and BuildHiddenMenu makes its panel a child of MainPanel, so
// both need those widgets to exist already.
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
  // The marker is a child of plTopA but is not added to its layout: PlaceTabMarker sets its
  // geometry by hand, and a layout would overwrite that position.
  plLJ = new QWidget(plTopA);
  plLJ->setObjectName(QStringLiteral("plLJ"));
  // A plain child widget does not paint its palette's window colour by itself; without auto-fill
  // the marker would stay invisible.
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
  // The empty view and MainPanel have the same stretch factor, so they would split the height
  // between them if both were visible; whichever is shown alone gets all of it.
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
  // A QLabel has no clicked signal, so the mouse events on the logo have to reach this window
  // through its event filter.
  imgLogoB->installEventFilter(this);
  logoRow->addWidget(imgLogoB);
  row->addWidget(plLogoB);

  // Buttons appear from left to right in the order of these calls. The captions are UTF-8 literals
  // and need fromUtf8; the object names are plain ASCII. The slot parameter is auto because each
  // lambda passed in has a type of its own.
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
  // The stretch takes the spare width and so pushes the help group to the right edge.
  row->addStretch(1);

  plMore = new QWidget(plTitle);
  plMore->setObjectName(QStringLiteral("plMore"));
  auto* more = new QHBoxLayout(plMore);
  more->setContentsMargins(0, 0, 0, 0);
  more->setSpacing(2);
  // Unlike titleButton, this helper connects nothing: the help button opens a menu instead of
  // running a command, and the callers connect the others themselves.
  const auto moreButton = [this, more](const char* name, const char* caption) {
    auto* button = new QToolButton(plMore);
    button->setObjectName(QLatin1String(name));
    button->setText(QString::fromUtf8(caption));
    button->setAutoRaise(true);
    more->addWidget(button);
    return button;
  };
  btnHelp = moreButton("btnHelp", "帮助说明");
  // With InstantPopup a press opens the menu at once, so btnHelp needs no clicked handler.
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
  // Left to itself, QLabel guesses whether a text is rich text; as plain text, a caption with
  // angle brackets shows them as typed.
  lblMainCaption->setTextFormat(Qt::PlainText);
  lblMainCaption->setFont(widgets::SystemFont(QStringLiteral("宋体"), 10, true));
  // The label lies over the title row and is raised above it, so without this attribute it would
  // catch clicks meant for the widgets below.
  lblMainCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// MainPanel must exist already, because the panel is created as its child. The bars are made here
// once and reached later through MenuTZGL and the slots filled by SetMainNavBar.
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
    // The position in names decides where a bar goes: index 1 is the ledger bar, and indexes 2 to
    // 5 fill the slots 0 to 3 of SetMainNavBar. Reordering the names would therefore hand modules
    // the wrong bar.
    if (i == 1) MenuTZGL = bar;
    if (i >= 2) SetMainNavBar(i - 2, bar);
  }
  // This relies on the loop having set MenuTZGL. The group pointer is kept because
  // RefreshLedgerMenu and RemoveLedgerItem work on this group.
  dxnvbrgrpTZGL = MenuTZGL->AddGroup(QStringLiteral("台账管理"), QString(), 0);
  dxnvbrgrpTZGL->setObjectName(QStringLiteral("dxnvbrgrpTZGL"));
  MenuTZGL->AddItem(dxnvbrgrpTZGL, QStringLiteral("合同台账"), QString(), 0);
  MenuTZGL->AddItem(dxnvbrgrpTZGL, QStringLiteral("签证台账"), QString(), 1);
  connect(MenuTZGL, &widgets::NavBar::LinkClick, this, [this](widgets::NavBarItem* item) { CustomLedgerItemClick(item); });
  // A hidden widget takes no room in a box layout, so PageControlMain gets the full width while
  // the menu stays out of sight.
  MenuPanel->hide();
}

void TfmNewMain::SetMainCaption(const QString& text) {
  // The full text is kept apart from the label, which may hold a shortened one. Each new centring
  // starts from this copy, so a caption that was cut gets its whole text back when there is room
  // again.
  mainCaption_ = text;
  CenterMainCaption();
}

void TfmNewMain::CenterMainCaption() {
  // Centred over the window; between the title buttons and the help group when it is too wide,
  // shortened in the middle only when even that room is too small.
  const int left = BtnClosePro->geometry().right() + 8;
  // isHidden tells whether plMore itself was hidden explicitly. isVisible would also be false
  // while the window is not shown yet and would give the wrong right edge then.
  const int right = (plMore->isHidden() ? plTitle->width() - 4 : plMore->geometry().left()) - 8;
  const QFontMetrics metrics(lblMainCaption->font());
  // In a narrow window the right edge can fall left of the left one; the room is then 0 instead of
  // negative. The qMax in the upper bound of x guards the same case, since qBound needs its
  // maximum not to be below its minimum.
  const int room = qMax(0, right - left);
  const int width = qMin(metrics.horizontalAdvance(mainCaption_) + 2, room);
  // Take a title 1000 wide, left 308 and a text that needs 202. With right at 692 the centred x is
  // 500 - 101 = 399, within 308 to 490, and stays. With right at 552 the upper bound is 350, so
  // the caption moves left to 350.
  const int x = qBound(left, plTitle->width() / 2 - width / 2, qMax(left, right - width));
  lblMainCaption->setGeometry(x, (plTitle->height() - metrics.height()) / 2, width, metrics.height());
  lblMainCaption->setText(metrics.elidedText(mainCaption_, Qt::ElideMiddle, width));
  // The two texts differ only when the caption was shortened, so the tooltip offers the full one
  // just then.
  lblMainCaption->setToolTip(lblMainCaption->text() == mainCaption_ ? QString() : mainCaption_);
  lblMainCaption->raise();
}

void TfmNewMain::PlaceTabMarker() {
  const int index = pcMenu->ActivePageIndex();
  if (index < 0) return;
  const QRect tab = pcMenu->tabBar()->tabRect(index);
  // The tab's rectangle is in tab bar coordinates, while the marker is a child of plTopA, so the
  // corner is mapped first. A tab 70 wide whose bottom left maps to (60, 29) gives a marker at
  // (66, 27), 58 wide and 3 high.
  const QPoint at = pcMenu->tabBar()->mapTo(plTopA, tab.bottomLeft());
  plLJ->setGeometry(at.x() + 6, at.y() - 2, tab.width() - 12, 3);
  plLJ->raise();
}
