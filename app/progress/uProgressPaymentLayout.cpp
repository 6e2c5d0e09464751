// The widgets of the progress-payment window: the ribbon with its eight bars, the navigation tree and
// the stack of pages with their grids.
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreFeeSummaryView.h"
#include "app/progress/uProgreGridColumns.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uBasePanels.h"
#include "app/shell/uFieldMemo.h"
#include "app/shell/uFind.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uPartyBoxes.h"
#include "app/tools/uChildColumn.h"
#include "app/tools/uGridDraw.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using progress::TGridColumns;

namespace {

// The tabs are hidden, so users change pages through strip buttons or the window's own code. The
// parent widget owns the control.
widgets::PageControl* Pages(const char* name, QWidget* parent) {
  auto* pages = new widgets::PageControl(parent);
  pages->setObjectName(QLatin1String(name));
  pages->SetTabsVisible(false);
  return pages;
}

// Pages are numbered in the order of these calls, and the tab buttons refer to them by that
// number, so inserting a page in the middle shifts the tags of those after it.
QWidget* Page(widgets::PageControl* pages, const char* name, const char* caption) {
  return pages->AddPage(QLatin1String(name), QString::fromUtf8(caption));
}

// A tree list bound to a dataset with the window's row numbers and row painting.
widgets::TreeList* SheetTree(const char* name, QWidget* parent, db::DataSet* dataSet, const char* key,
                             const char* parentField, const QString& root, TGridColumns columns) {
  // Columns, options and painters are set before the dataset is bound in the last step, so the
  // tree meets its rows fully configured. The root argument is the parent value that marks top
  // rows: "00000000", "-1" or empty, depending on the table.
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  progress::CreateGridColumns(*tree, columns);
  tree->SetRowHeight(22);
  tree->SetIndicatorVisible(true);
  tree->SetIndicatorWidth(40);
  // The options are read, changed in one flag and set back, so the rest keep their values. Editing
  // starts switched off; WireSheetGrid and WireInContractFees later open single columns.
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  tree->OnCustomDrawIndicatorCell = [tree](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*tree, info); };
  // This is the default painter. WireSheetGrid replaces it on the sheets it wires, so a change to
  // the row colours here has to be repeated there.
  tree->OnCustomDrawCell = [tree](widgets::CellDrawInfo& info) {
    DrawTreeListCellByColorID(*tree, info);
    DrawTreeListCellBkColor(*tree, info);
  };
  tree->OnCustomDrawIndentCell = [tree](widgets::IndentDrawInfo& info) { DrawTreeListIndentByColorID(*tree, info); };
  tree->SetDataSet(dataSet, QLatin1String(key), QLatin1String(parentField), root);
  return tree;
}

widgets::GridView* SheetGrid(const char* name, QWidget* parent, db::DataSet* dataSet, TGridColumns columns) {
  return progress::CreateSheetGrid(name, parent, dataSet, columns);
}

// A button of a tab strip: checked while its page shows; Tag is the page's index.
QToolButton* TabButton(const char* name, const char* caption, int tag, QWidget* strip) {
  auto* button = new QToolButton(strip);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(caption));
  button->setCheckable(true);
  button->setAutoRaise(true);
  // The page index travels as a dynamic property of the button, so code that handles a click needs
  // the button alone to find its page.
  button->setProperty("Tag", tag);
  button->setMinimumWidth(70);
  // The strip must already have a layout, as Strip gives it; a plain widget would return null
  // here.
  strip->layout()->addWidget(button);
  return button;
}

QWidget* Strip(const char* name, QWidget* parent) {
  auto* strip = new QFrame(parent);
  strip->setObjectName(QLatin1String(name));
  // The layout has no stretch of its own. Callers add an expanding spacer after the last button,
  // which keeps the buttons together at the left.
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  return strip;
}

TFieldMemo* Memo(const char* name, QWidget* page, db::DataSet* dataSet, const char* field, bool readOnly = false) {
  auto* memo = new TFieldMemo(page);
  memo->setObjectName(QLatin1String(name));
  memo->SetField(dataSet, QLatin1String(field));
  memo->setReadOnly(readOnly);
  // Memos for the same page share its column and stand one under the other, as GCLJSS and GCLJSSB
  // do on the quantity pages.
  ChildColumn(page)->addWidget(memo);
  return memo;
}

// The detail pages under a bill sheet: 项目特征, 工程量计算式, 备注.
widgets::PageControl* BottomPages(const char* name, QWidget* parent) {
  auto* pages = Pages(name, parent);
  // Pages hides the tabs, so they are switched on again here: the user changes these pages
  // directly, without a button strip. The height limit of 110 leaves the remaining space to the
  // sheet above.
  pages->SetTabsVisible(true);
  pages->setTabPosition(QTabWidget::South);
  pages->setMaximumHeight(110);
  return pages;
}

QIcon StandardIcon(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

// The images the trees name by number; unused numbers stay empty.
QList<QIcon> TreeImages() {
  // Nineteen entries give the numbers 0 to 18, and 18 is the highest one used below. A new image
  // with a larger number needs a longer list first, since an index past the end is invalid. Number
  // 0 stays an empty icon.
  QList<QIcon> images(19);
  images[1] = StandardIcon(QStyle::SP_DirOpenIcon);
  images[2] = StandardIcon(QStyle::SP_FileDialogDetailedView);
  images[3] = StandardIcon(QStyle::SP_FileIcon);
  images[11] = StandardIcon(QStyle::SP_FileDialogNewFolder);
  images[12] = StandardIcon(QStyle::SP_FileDialogListView);
  images[15] = StandardIcon(QStyle::SP_DirIcon);
  images[17] = StandardIcon(QStyle::SP_DirHomeIcon);
  images[18] = StandardIcon(QStyle::SP_DriveHDIcon);
  return images;
}

}  // namespace

// Builds the commands from the outside in: the bar manager, its bars, the actions on them and last
// the two ribbons that show the bars. An action is linked to a bar that must already exist, so the
// order cannot be turned round.
void TfmProgressPayment::BuildRibbon() {
  BarManager1 = new widgets::BarManager(this);
  BarManager1->setObjectName(QStringLiteral("BarManager1"));
  // The bar tags below match the places in this list counted from 0: barHTN has tag 2 and 合同内
  // stands at place 2. Inserting a category in the middle would break that match, also for the
  // calls that pass 6, 7 or 8 directly.
  for (const char* category : {"默认", "预算合同文件", "合同内", "合同外", "人工费调差", "材料调差", "本期费用汇总", "查找", "显示"})
    BarManager1->AddCategory(QString::fromUtf8(category));
  const auto bar = [this](const char* name, const char* caption, int tag) {
    QToolBar* b = BarManager1->AddBar(QLatin1String(name), QString::fromUtf8(caption), tag);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  barHTWJ = bar("barHTWJ", "合同", 1);
  barHTN = bar("barHTN", "合同内", 2);
  barHTW = bar("barHTW", "合同外", 3);
  barRGTC = bar("barRGTC", "人工费调差", 4);
  barCLTC = bar("barCLTC", "材料调差", 5);
  barBQFYHZ = bar("barBQFYHZ", "本期费用汇总", 6);
  barSearch = bar("barSearch", "查找", 7);
  barShow = bar("barShow", "显示", 8);
  // AddItem creates the action and LinkItem puts it on the bar. The action takes the bar's own
  // tag, so the two cannot disagree.
  const auto item = [this](QToolBar* b, const char* name, const char* caption) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(b));
    BarManager1->LinkItem(b, a);
    return a;
  };
  actHTWJSel = item(barHTWJ, "actHTWJSel", "选择合同");
  btnHTNSB = item(barHTN, "btnHTNSB", "申报");
  btnHTNSD = item(barHTN, "btnHTNSD", "审定");
  barLargeBtnGCLSum = item(barHTN, "barLargeBtnGCLSum", " 工程量\r\n汇总查询");
  barLargeBtnExportXLS = item(barHTN, "barLargeBtnExportXLS", "导出Excel");
  // Called at this point so that the data file menus stand behind the Excel export on the
  // in-contract bar.
  BuildExchangeCommands();
  actSelQZ = item(barHTW, "actSelQZ", "导入台账");
  actRGTCSetFW = item(barRGTC, "actRGTCSetFW", "设置范围");
  actTCList = item(barCLTC, "actTCList", "选择材料");
  // Sub-menus of the material bar: the two price imports, the two price modes.
  const auto menuOf = [this](QToolBar* b, const char* name, const char* caption,
                             std::initializer_list<std::pair<QAction**, std::pair<const char*, const char*>>> items) {
    QAction* sub = BarManager1->AddSubItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(b));
    BarManager1->LinkItem(b, sub);
    for (const auto& [action, texts] : items) {
      *action = BarManager1->AddItem(QLatin1String(texts.first), QString::fromUtf8(texts.second), BarManager1->BarTag(b));
      sub->menu()->addAction(*action);
    }
  };
  menuOf(barCLTC, "btnCLTCInPrice", "导入价格",
         {{&actInJJDJ, {"actInJJDJ", "导入基准单价"}}, {&actInCGDJ, {"actInCGDJ", "导入调整期单价"}}});
  actCLTCSetXS = item(barCLTC, "actCLTCSetXS", "设置风险系数");
  menuOf(barCLTC, "btnCLFTCPriceType", "结算单价方式",
         {{&actCLFTCPriceType1, {"actCLFTCPriceType1", "按风险系数计算"}},
          {&actCLFTCPriceType2, {"actCLFTCPriceType2", "直接录入"}}});
  actBQFYHZCalc = item(barBQFYHZ, "actBQFYHZCalc", "重新计算汇总");
  cbFYHZMode = new QComboBox(barBQFYHZ);
  cbFYHZMode->setObjectName(QStringLiteral("cbFYHZMode"));
  // The index in the box is the payable mode itself: it is passed unchanged to ApplyPayableMode
  // and set back by ShowPayableMode. The order of kPayableModes is therefore part of the
  // calculation's interface.
  cbFYHZMode->addItems(progress::kPayableModes);
  BarManager1->LinkItem(barBQFYHZ, BarManager1->AddControlItem(QStringLiteral("cbFYHZModeItem"), cbFYHZMode, 6));

  // The find bar.
  FindBar = AddFindBar(*BarManager1, barSearch, 7);
  FFind = WireFind(this, FindBar);

  // The display bar.
  btnSetColor = BarManager1->AddSubItem(QStringLiteral("btnSetColor"), QStringLiteral("填充颜色"), 8);
  BarManager1->LinkItem(barShow, btnSetColor);
  QMenu* colours = btnSetColor->menu();
  colours->setObjectName(QStringLiteral("barControlColor"));
  // Each number holds red, green and blue in one byte each: 0xFFC000 is 255, 192 and 0. QColor
  // ignores the alpha part, so the colours are opaque. The lambda captures rgb through an
  // initialiser because a structured binding cannot be captured by name in C++17.
  for (const auto& [caption, rgb] : {std::pair{"红色", 0xFF0000}, std::pair{"橙色", 0xFFC000}, std::pair{"黄色", 0xFFFF00},
                                     std::pair{"绿色", 0x92D050}, std::pair{"蓝色", 0x0000FF}, std::pair{"浅蓝", 0x9BC2E6},
                                     std::pair{"灰色", 0xD9D9D9}})
    colours->addAction(QString::fromUtf8(caption), this, [this, rgb = rgb] { SetRowColor(QColor(QRgb(rgb))); });
  colours->addSeparator();
  btnOldColor = colours->addAction(QStringLiteral("恢复初始颜色"), this, [this] { ClearRowColor(); });
  btnOldColor->setObjectName(QStringLiteral("btnOldColor"));
  btnSetGrid = item(barShow, "btnSetGrid", "表格设置");
  lblShowLevel = item(barShow, "lblShowLevel", "显示层级");
  actNodeXiang = item(barShow, "actNodeXiang", " 顶");
  actNodeMu = item(barShow, "actNodeMu", "目");
  actNodeDing = item(barShow, "actNodeDing", "定");
  actNodeAll = item(barShow, "actNodeAll", "全 ");
  btnShowDataLevel = BarManager1->AddSubItem(QStringLiteral("btnShowDataLevel"), QStringLiteral("数据显示"), 8);
  BarManager1->LinkItem(barShow, btnShowDataLevel);
  QMenu* levels = btnShowDataLevel->menu();
  // Addresses of the members, so that the loop can fill all four and wire them alike. Names count
  // from 1 and levels from 0: at i = 2 the action is actNodeShow3, its caption is 显示第三层级 and it
  // calls ShowSheetLevel(2, 2).
  QAction** shows[] = {&actNodeShow1, &actNodeShow2, &actNodeShow3, &actNodeShow4};
  const char* captions[] = {"显示第一层级", "显示第二层级", "显示第三层级", "显示第四层级"};
  for (int i = 0; i < 4; ++i) {
    *shows[i] = BarManager1->AddItem(QStringLiteral("actNodeShow%1").arg(i + 1), QString::fromUtf8(captions[i]), 8);
    levels->addAction(*shows[i]);
    connect(*shows[i], &QAction::triggered, this, [this, i] { ShowSheetLevel(2, i); });
  }
  cbHideQD = new QCheckBox(QStringLiteral("隐藏工程量\r\n为0清单"), barShow);
  cbHideQD->setObjectName(QStringLiteral("cbHideQD"));
  cbHideQD->setToolTip(QStringLiteral("隐藏[申报量][审定量]同时为0的清单"));
  cbHideQDItem = BarManager1->AddControlItem(QStringLiteral("cbHideQDItem"), cbHideQD, 8);
  BarManager1->LinkItem(barShow, cbHideQDItem);

  // Two rows of groups: the sheets' commands, then finding and display.
  rbMain = new widgets::Ribbon(plBaseTop);
  rbMain->setObjectName(QStringLiteral("rbMain"));
  const int commands = rbMain->AddTab(QStringLiteral("进度支付"), QStringLiteral("tsCommands"));
  // All six command bars become groups of one tab, and the five after the contract bar are hidden
  // at once. The window therefore starts with barHTWJ alone, and a bar has to be made visible when
  // its page is shown.
  for (QToolBar* b : {barHTWJ, barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ}) rbMain->AddGroup(commands, b);
  rbMain->SetTabsVisible(false);
  for (QToolBar* b : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ}) rbMain->SetGroupVisible(b, false);
  // A second ribbon keeps finding and display apart from the groups that are switched with the
  // pages. It needs no member, since plBaseTop owns it as its parent.
  auto* rbView = new widgets::Ribbon(plBaseTop);
  rbView->setObjectName(QStringLiteral("rbView"));
  const int view = rbView->AddTab(QStringLiteral("查找显示"), QStringLiteral("tsView"));
  for (QToolBar* b : {barSearch, barShow}) rbView->AddGroup(view, b);
  rbView->SetTabsVisible(false);
  QVBoxLayout* top = ChildColumn(plBaseTop);
  top->addWidget(rbMain);
  top->addWidget(rbView);
  plBaseTop->show();
}

// Builds the navigation tree, in which GUIDA is the key, GUIDB points to the parent row and top
// rows have an empty parent. sheets_ must exist, as its query is bound here.
void TfmProgressPayment::BuildNavigation(QWidget* parent) {
  gdNavBar = new widgets::TreeList(parent);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  progress::CreateGridColumns(*gdNavBar, TGridColumns::NavBar);
  gdNavBar->SetHeaderVisible(false);
  gdNavBar->SetRowHeight(25);
  widgets::ViewOptions options = gdNavBar->Options();
  options.editing = false;
  gdNavBar->SetOptions(options);
  gdNavBar->SetImages(TreeImages());
  gdNavBar->SetDataSet(sheets_->qryTreeNavBar, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  ChildColumn(parent)->addWidget(gdNavBar);
  pmNavBar = new QMenu(gdNavBar);
  pmNavBar->setObjectName(QStringLiteral("pmNavBar"));
  actNavBarEditPeriod = pmNavBar->addAction(QStringLiteral("修改期数信息"));
  actNavBarEditPeriod->setObjectName(QStringLiteral("actNavBarEditPeriod"));
  actNavbarDelPeriod = pmNavBar->addAction(QStringLiteral("删除本期"));
  actNavbarDelPeriod->setObjectName(QStringLiteral("actNavbarDelPeriod"));
  // With this policy Qt emits customContextMenuRequested and does not open a menu itself. pmNavBar
  // therefore appears only when a handler of that signal pops it up; being the menu's parent just
  // settles who owns it.
  gdNavBar->setContextMenuPolicy(Qt::CustomContextMenu);
  // The window's own navigation bar and test buttons stay hidden and carry nothing.
  lblWidth = new QLabel(parent);
  lblWidth->setObjectName(QStringLiteral("lblWidth"));
  lblWidth->hide();
}

// Creates the nested page controls, then fills them. BuildPeriodPages must run before the three
// calls after it, because it creates tsHTN, tsTC and tsBQFYHZ, which they use as parents.
void TfmProgressPayment::BuildPages(QWidget* parent) {
  PageControlMain = Pages("PageControlMain", parent);
  ChildColumn(parent)->addWidget(PageControlMain);
  cxTabSheet1 = Page(PageControlMain, "cxTabSheet1", "第一层");
  tsTwo = Page(PageControlMain, "tsTwo", "第二层");
  TbstDefault = Page(PageControlMain, "TbstDefault", "空");
  PageControlGCXM = Pages("PageControlGCXM", cxTabSheet1);
  ChildColumn(cxTabSheet1)->addWidget(PageControlGCXM);
  PageControlChild = Pages("PageControlChild", tsTwo);
  ChildColumn(tsTwo)->addWidget(PageControlChild);
  BuildNotesPages();
  BuildPeriodPages();
  BuildInContractPage();
  BuildAdjustPage();
  BuildFeeSummaryPage();
  // The window opens on the empty page, so no sheet shows until a page is chosen.
  PageControlMain->SetActivePage(TbstDefault);
}

void TfmProgressPayment::BuildNotesPages() {
  progress::TProgreSheets& s = *sheets_;
  cxTabSheet3 = Page(PageControlGCXM, "cxTabSheet3", "工程说明");
  cxTabSheet4 = Page(PageControlGCXM, "cxTabSheet4", "进度费用汇总表");
  QVBoxLayout* notes = ChildColumn(cxTabSheet3, 8);
  // The array holds the addresses of the members, which are unset until AddPartyBoxes creates the
  // edits. The loop that connects them must come after that call, as it reads each pointer through
  // its address.
  const TPartyBoxSlots parties = {&edtJSDW, &edtJSSHR, &edtSGDW, &edtSGJBR, &edtZXDW, &edtZXSHR, &edtJLDW, &edtJLSHR};
  notes->addLayout(AddPartyBoxes(cxTabSheet3, parties));
  for (QLineEdit** box : parties) connect(*box, &QLineEdit::editingFinished, this, [] { ProjectModified = 1; });
  notes->addWidget(new QLabel(QStringLiteral("编制说明："), cxTabSheet3));
  moGCSMBZ = new TRichNotesMemo(cxTabSheet3);
  moGCSMBZ->setObjectName(QStringLiteral("moGCSMBZ"));
  // An edit of the notes marks the project as changed through the same ProjectModified flag as the
  // party boxes, since neither is an edit in a bound sheet.
  connect(moGCSMBZ, &TRichNotesMemo::NoteEdited, this, [] { ProjectModified = 1; });
  notes->addWidget(moGCSMBZ, 1);

  gdJDFYHZ = SheetGrid("gdJDFYHZ", cxTabSheet4, s.qryJDFYHZ, TGridColumns::PaymentRecords);
  ChildColumn(cxTabSheet4)->addWidget(gdJDFYHZ);
}

// Adds all five pages of a period but fills just the progress description and the out-of-contract
// sheet; the others are filled by the Build methods that follow.
void TfmProgressPayment::BuildPeriodPages() {
  tsXXJD = Page(PageControlChild, "tsXXJD", "形象进度编辑");
  plXXJDBJ = new QFrame(tsXXJD);
  plXXJDBJ->setObjectName(QStringLiteral("plXXJDBJ"));
  ChildColumn(tsXXJD)->addWidget(plXXJDBJ);
  QVBoxLayout* image = ChildColumn(plXXJDBJ, 8);
  auto* head = new QGridLayout;
  image->addLayout(head);
  edtJLMC = new QLineEdit(plXXJDBJ);
  edtJLMC->setObjectName(QStringLiteral("edtJLMC"));
  edtJLDateB = new QLineEdit(plXXJDBJ);
  edtJLDateB->setObjectName(QStringLiteral("edtJLDateB"));
  edtJLDateE = new QLineEdit(plXXJDBJ);
  edtJLDateE->setObjectName(QStringLiteral("edtJLDateE"));
  // The period's name and dates are shown here but not typed: the boxes are read-only, and the
  // text below them is the part open to input.
  for (QLineEdit* e : {edtJLMC, edtJLDateB, edtJLDateE}) e->setReadOnly(true);
  head->addWidget(new QLabel(QStringLiteral("分期名称："), plXXJDBJ), 0, 0);
  // The name spans columns 1 to 3, so it is as wide as the row beneath it, where the start date,
  // the 至 label and the end date take one column each.
  head->addWidget(edtJLMC, 0, 1, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("分期时间："), plXXJDBJ), 1, 0);
  head->addWidget(edtJLDateB, 1, 1);
  head->addWidget(new QLabel(QStringLiteral("至"), plXXJDBJ), 1, 2);
  head->addWidget(edtJLDateE, 1, 3);
  image->addWidget(new QLabel(QStringLiteral("编制说明："), plXXJDBJ));
  edtXXJDContent = new TRichNotesMemo(plXXJDBJ);
  edtXXJDContent->setObjectName(QStringLiteral("edtXXJDContent"));
  image->addWidget(edtXXJDContent, 1);

  tsHTN = Page(PageControlChild, "tsHTN", "合同内");
  tsHTW = Page(PageControlChild, "tsHTW", "合同外");
  // Top rows of this table carry "-1" as their parent, unlike the trees with an empty root. With
  // another root value the tree would not find its first level.
  gdHTW = SheetTree("gdHTW", tsHTW, sheets_->qryHTW, "GUIDA", "GUIDB", QStringLiteral("-1"), TGridColumns::Outside);
  gdHTW->SetIndicatorWidth(45);
  ChildColumn(tsHTW)->addWidget(gdHTW);
  tsTC = Page(PageControlChild, "tsTC", "调差");
  tsBQFYHZ = Page(PageControlChild, "tsBQFYHZ", "本期费用汇总");
}

// Lays out the unit tree on the left and, on the right, a button strip above seven sheets. Each
// sheet is bound to its own query, and the bill and measure sheets have detail pages below that
// are bound to the same query.
void TfmProgressPayment::BuildInContractPage() {
  progress::TProgreSheets& s = *sheets_;
  auto* split = new QSplitter(Qt::Horizontal, tsHTN);
  split->setObjectName(QStringLiteral("spHTN"));
  ChildColumn(tsHTN)->addWidget(split);
  gdHTNTree = SheetTree("gdHTNTree", split, s.qryChildTreeHTN, "GUIDC", "GUIDD", QString(), TGridColumns::PeriodTree);
  gdHTNTree->SetIndicatorVisible(false);
  gdHTNTree->SetHeaderVisible(false);
  gdHTNTree->SetImages(TreeImages());
  auto* right = new QWidget(split);
  QVBoxLayout* rightLayout = ChildColumn(right);
  pnlHTN = Strip("pnlHTN", right);
  rightLayout->addWidget(pnlHTN);
  pcHTN = Pages("pcHTN", right);
  rightLayout->addWidget(pcHTN, 1);
  // The tree and the right side already have the splitter as parent; adding them here fixes their
  // order. The stretch factor gives extra width to index 1, the sheets, while the tree keeps about
  // its initial 180.
  split->addWidget(gdHTNTree);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 800});

  // The order of these pages sets their indexes, 0 to 6, which the buttons carry as tags and calc_
  // receives for locks and rates. tsHTNDJCS is added last, so its button has tag 6 although it
  // stands third in the strip.
  tsHTNFBFX = Page(pcHTN, "tsHTNFBFX", "分部分项");
  tsHTNCSXM = Page(pcHTN, "tsHTNCSXM", "总价措施");
  tsHTNQTXM = Page(pcHTN, "tsHTNQTXM", "其他项目");
  tsHTNGLJHZ = Page(pcHTN, "tsHTNGLJHZ", "工料机汇总");
  tsHTNFYHZ = Page(pcHTN, "tsHTNFYHZ", "费用汇总表");
  tsHTNParMoney = Page(pcHTN, "tsHTNParMoney", "汇总");
  tsHTNDJCS = Page(pcHTN, "tsHTNDJCS", "单价措施");
  btnHTNFBFX = TabButton("btnHTNFBFX", "分部分项", 0, pnlHTN);
  btnHTNCSXM = TabButton("btnHTNCSXM", "总价措施", 1, pnlHTN);
  btnHTNDJCS = TabButton("btnHTNDJCS", "单价措施", 6, pnlHTN);
  btnHTNQTXM = TabButton("btnHTNQTXM", "其他项目", 2, pnlHTN);
  btnHTNGLJHZ = TabButton("btnHTNGLJHZ", "工料机汇总", 3, pnlHTN);
  btnHTNFYHZ = TabButton("btnHTNFYHZ", "费用汇总表", 4, pnlHTN);
  btnHTNParMoney = TabButton("btnHTNParMoney", "汇总", 5, pnlHTN);
  pnlHTN->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  for (QToolButton* b : {btnHTNFBFX, btnHTNCSXM, btnHTNDJCS, btnHTNQTXM, btnHTNGLJHZ, btnHTNFYHZ, btnHTNParMoney})
    connect(b, &QToolButton::clicked, this, [this, b] { SelectPageButton(b, pcHTN); });

  // This sheet links its rows by DataID and Parent under the root "00000000", whereas the measure,
  // other-item and material sheets use GUIDC and GUIDD with an empty root. The keys cannot be
  // copied from one to the other.
  gdHTNFBFX = SheetTree("gdHTNFBFX", tsHTNFBFX, s.qryHTNFBFX, "DataID", "Parent", QStringLiteral("00000000"),
                        TGridColumns::Items);
  // The stretch of 1 gives the sheet all spare height; the detail pages added next have none and
  // stop at their limit.
  ChildColumn(tsHTNFBFX)->addWidget(gdHTNFBFX, 1);
  pcFBFXBottom = BottomPages("pcFBFXBottom", tsHTNFBFX);
  tsHTNFBFX->layout()->addWidget(pcFBFXBottom);
  // The memo is bound to the query of the sheet above it, so it shows a field of the same rows.
  // The true at the end makes it read-only, unlike the quantity formulas and remarks.
  moXMTZ = Memo("moXMTZ", Page(pcFBFXBottom, "tsFBFXXMTZ", "项目特征"), s.qryHTNFBFX, "XMTZ", true);
  QWidget* quantities = Page(pcFBFXBottom, "tsFBFXGCLJSS", "工程量计算式");
  moGCLJSS = Memo("moGCLJSS", quantities, s.qryHTNFBFX, "GCLJSS");
  moGCLJSSB = Memo("moGCLJSSB", quantities, s.qryHTNFBFX, "GCLJSSB");
  moRemarks = Memo("moRemarks", Page(pcFBFXBottom, "tsFBFXRemarks", "备注"), s.qryHTNFBFX, "Remarks");

  gdHTNCSXM = SheetTree("gdHTNCSXM", tsHTNCSXM, s.qryHTNCSXM, "GUIDC", "GUIDD", QString(), TGridColumns::Measures);
  ChildColumn(tsHTNCSXM)->addWidget(gdHTNCSXM, 1);
  pcCSXMBottom = BottomPages("pcCSXMBottom", tsHTNCSXM);
  tsHTNCSXM->layout()->addWidget(pcCSXMBottom);
  moCSXMXMTZ = Memo("moCSXMXMTZ", Page(pcCSXMBottom, "tsCSXMXMTZ", "项目特征"), s.qryHTNCSXM, "XMTZ", true);
  QWidget* measureQuantities = Page(pcCSXMBottom, "tsCSXMGCLJSS", "工程量计算式");
  moCSXMGCLJSS = Memo("moCSXMGCLJSS", measureQuantities, s.qryHTNCSXM, "GCLJSS");
  moCSXMGCLJSSB = Memo("moCSXMGCLJSSB", measureQuantities, s.qryHTNCSXM, "GCLJSSB");
  moCSXMRemarks = Memo("moCSXMRemarks", Page(pcCSXMBottom, "tsCSXMRemarks", "备注"), s.qryHTNCSXM, "Remarks");

  // Uses the same column set as gdHTNFBFX, so a change to TGridColumns::Items reaches both sheets,
  // while the rows are linked by different keys. The edit rules still tell them apart, as Items
  // and UnitPrice.
  gdHTNDJCS = SheetTree("gdHTNDJCS", tsHTNDJCS, s.qryHTNDJCS, "GUIDC", "GUIDD", QString(), TGridColumns::Items);
  ChildColumn(tsHTNDJCS)->addWidget(gdHTNDJCS, 1);
  pcDJCSBottom = BottomPages("pcDJCSBottom", tsHTNDJCS);
  tsHTNDJCS->layout()->addWidget(pcDJCSBottom);
  moDJCSXMTZ = Memo("moDJCSXMTZ", Page(pcDJCSBottom, "tsDJCSXMTZ", "项目特征"), s.qryHTNDJCS, "XMTZ", true);
  moDJCSGCLJSS = Memo("moDJCSGCLJSS", Page(pcDJCSBottom, "tsDJCSGCLJSS", "工程量计算式"), s.qryHTNDJCS, "GCLJSS");
  moDJCSRemarks = Memo("moDJCSRemarks", Page(pcDJCSBottom, "tsDJCSRemarks", "备注"), s.qryHTNDJCS, "Remarks");

  gdViewHTNQTXM = SheetTree("gdViewHTNQTXM", tsHTNQTXM, s.qryHTNQTXM, "GUIDC", "GUIDD", QString(),
                            TGridColumns::OtherItems);
  ChildColumn(tsHTNQTXM)->addWidget(gdViewHTNQTXM);
  gdHTNGLJHZ = SheetTree("gdHTNGLJHZ", tsHTNGLJHZ, s.qryHTNGLJHZ, "GUIDC", "GUIDD", QString(), TGridColumns::Materials);
  ChildColumn(tsHTNGLJHZ)->addWidget(gdHTNGLJHZ);
  // The fee sheet links its rows by GUIDA and GUIDB, like the summary tree below it.
  gdHTNFYHZ = SheetTree("gdHTNFYHZ", tsHTNFYHZ, s.qryHTNFYHZ, "GUIDA", "GUIDB", QString(), TGridColumns::UnitFees);
  ChildColumn(tsHTNFYHZ)->addWidget(gdHTNFYHZ);
  cxDBTreeList1 = SheetTree("cxDBTreeList1", tsHTNParMoney, s.qryHTNParMoney, "GUIDA", "GUIDB", QString(),
                            TGridColumns::Summary);
  cxDBTreeList1->SetIndicatorWidth(45);
  ChildColumn(tsHTNParMoney)->addWidget(cxDBTreeList1);
}

// Builds two halves of the same shape, labour and materials, each with a tree on the left and a
// strip with its pages on the right. The tabs of pcTC are hidden and no button is made for them
// here, so the window's code has to choose the half.
void TfmProgressPayment::BuildAdjustPage() {
  progress::TProgreSheets& s = *sheets_;
  pcTC = Pages("pcTC", tsTC);
  ChildColumn(tsTC)->addWidget(pcTC);
  tsCLTC = Page(pcTC, "tsCLTC", "材料调差");
  tsRGFTC = Page(pcTC, "tsRGFTC", "人工费调差");

  // Labour: the period's tree, the tab strip and the sheets.
  auto* labourSplit = new QSplitter(Qt::Horizontal, tsRGFTC);
  ChildColumn(tsRGFTC)->addWidget(labourSplit);
  gdRGFTree = SheetTree("gdRGFTree", labourSplit, s.qryChildTreeTC, "GUIDC", "GUIDD", QString(), TGridColumns::PeriodTree);
  gdRGFTree->SetIndicatorVisible(false);
  gdRGFTree->SetHeaderVisible(false);
  gdRGFTree->SetImages(TreeImages());
  auto* labourRight = new QWidget(labourSplit);
  QVBoxLayout* labourLayout = ChildColumn(labourRight);
  QWidget* labourStrip = Strip("pnlRGFTC", labourRight);
  labourLayout->addWidget(labourStrip);
  // Kept in the settings and obeyed, but never offered.
  cbCLCL = new QCheckBox(QStringLiteral("只显示超量数据"), labourStrip);
  cbCLCL->setObjectName(QStringLiteral("cbCLCL"));
  // The explicit hiding matters in Qt: a child that was merely never shown would appear together
  // with its strip.
  cbCLCL->setVisible(false);
  pcRGFTC = Pages("pcRGFTC", labourRight);
  labourLayout->addWidget(pcRGFTC, 1);
  // Pages are added in the order of the button tags below, 0 to 2. SelectPageButton is given this
  // strip's own pcRGFTC, so the same tags can be used again in the material strip.
  QWidget* labourSheet = Page(pcRGFTC, "tsRGFTCA", "人工费调差表");
  QWidget* labourFees = Page(pcRGFTC, "tsRGFTCQF", "人工费调差取费表");
  Page(pcRGFTC, "tsRGFTCHZ", "汇总");
  btnRGFTCA = TabButton("btnRGFTCA", "人工费调差表", 0, labourStrip);
  btnRGFTCQF = TabButton("btnRGFTCQF", "人工费调差取费表", 1, labourStrip);
  btnRGFTCHZ = TabButton("btnRGFTCHZ", "汇总", 2, labourStrip);
  labourStrip->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  labourStrip->layout()->addWidget(cbCLCL);
  for (QToolButton* b : {btnRGFTCA, btnRGFTCQF, btnRGFTCHZ})
    connect(b, &QToolButton::clicked, this, [this, b] { SelectPageButton(b, pcRGFTC); });
  // The labour sheet links its rows like the bill items, by DataID and Parent with "00000000" as
  // the root, while the fee sheet next to it uses GUIDA and GUIDB.
  gdRGFTCList = SheetTree("gdRGFTCList", labourSheet, s.qryRGFTC, "DataID", "Parent", QStringLiteral("00000000"),
                          TGridColumns::Labour);
  ChildColumn(labourSheet)->addWidget(gdRGFTCList);
  TreeList_RGFTCQF = SheetTree("TreeList_RGFTCQF", labourFees, s.qryRGFTCQF, "GUIDA", "GUIDB", QString(),
                               TGridColumns::AdjustFees);
  ChildColumn(labourFees)->addWidget(TreeList_RGFTCQF);
  labourSplit->addWidget(gdRGFTree);
  labourSplit->addWidget(labourRight);
  labourSplit->setStretchFactor(1, 1);
  labourSplit->setSizes({180, 800});

  // Materials: the class tree and the sheets of a class.
  auto* materialSplit = new QSplitter(Qt::Horizontal, tsCLTC);
  ChildColumn(tsCLTC)->addWidget(materialSplit);
  // The left tree holds material classes and has its own query and GUIDA/GUIDB links, whereas the
  // labour tree reads the period's tree through GUIDC and GUIDD.
  gdCLFTree = SheetTree("gdCLFTree", materialSplit, s.qryCLTCTree, "GUIDA", "GUIDB", QString(), TGridColumns::PeriodTree);
  gdCLFTree->SetIndicatorVisible(false);
  gdCLFTree->SetHeaderVisible(false);
  gdCLFTree->SetImages(TreeImages());
  auto* materialRight = new QWidget(materialSplit);
  QVBoxLayout* materialLayout = ChildColumn(materialRight);
  QWidget* materialStrip = Strip("pnlCLTC", materialRight);
  materialLayout->addWidget(materialStrip);
  // The chosen periods' names can be long: a line of their own under the page buttons, wrapped.
  lblPeriodLabel = new QLabel(materialRight);
  lblPeriodLabel->setObjectName(QStringLiteral("lblPeriodLabel"));
  lblPeriodLabel->setWordWrap(true);
  lblPeriodLabel->setContentsMargins(4, 0, 4, 0);
  materialLayout->addWidget(lblPeriodLabel);
  pcCLTC = Pages("pcCLTC", materialRight);
  materialLayout->addWidget(pcCLTC, 1);
  QWidget* materialSheet = Page(pcCLTC, "tsCLTCA", "材料调差表");
  QWidget* materialFees = Page(pcCLTC, "tsCLQF", "材料费调差取费表");
  Page(pcCLTC, "tsCLTCHZ", "汇总");
  btnCLTCA = TabButton("btnCLTCA", "材料调差表", 0, materialStrip);
  btnCLTCQF = TabButton("btnCLTCQF", "材料费调差取费表", 1, materialStrip);
  btnCLTCHZ = TabButton("btnCLTCHZ", "汇总", 2, materialStrip);
  materialStrip->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
  for (QToolButton* b : {btnCLTCA, btnCLTCQF, btnCLTCHZ})
    connect(b, &QToolButton::clicked, this, [this, b] { SelectPageButton(b, pcCLTC); });
  // The materials form a flat grid and not a tree, so no key, parent or root is passed.
  gdCLTCView = SheetGrid("gdCLTCView", materialSheet, s.qryCLTC, TGridColumns::MaterialAdjust);
  ChildColumn(materialSheet)->addWidget(gdCLTCView);
  // Shares the column set AdjustFees with the labour fee sheet, so a change to those columns shows
  // in both.
  TreeList_CLTZQF = SheetTree("TreeList_CLTZQF", materialFees, s.qryCLTCQF, "GUIDA", "GUIDB", QString(),
                              TGridColumns::AdjustFees);
  ChildColumn(materialFees)->addWidget(TreeList_CLTZQF);
  materialSplit->addWidget(gdCLFTree);
  materialSplit->addWidget(materialRight);
  materialSplit->setStretchFactor(1, 1);
  materialSplit->setSizes({180, 800});
}

void TfmProgressPayment::BuildFeeSummaryPage() {
  progress::TProgreSheets& s = *sheets_;
  // BuildFeeSummaryView creates the three grids and their panels and returns the pointers. They
  // are copied into the members because FeeSummaryView() puts the same structure together again
  // from them for wiring, fitting and mode changes; a pointer left out here would be missing in
  // all of these.
  const progress::TFeeSummaryView view = progress::BuildFeeSummaryView(tsBQFYHZ, s.qryFYHZ, s.qryFYHZB, s.qryFYHZC);
  sbBQFYHZ = view.Area;
  plFYHZB = view.PanelB;
  plFYHZC = view.PanelC;
  gdFYHZ = view.A;
  gdFYHZB = view.B;
  gdFYHZC = view.C;
}
