// The widgets of the settlement window: the ribbon with its groups, the navigation tree and the
// pages with their trees, sub-pages and sheets.
#include "app/progress/uProgreFeeSummaryView.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uFind.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uPartyBoxes.h"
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
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using settlement::TGridColumns;

namespace {

// Returns the vertical layout of a widget and makes it on the first call. Later calls add below
// what is already there, so the order of calls is the order on screen. The margin counts only on
// the call that creates the layout.
QVBoxLayout* Column(QWidget* parent, int margin = 0) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(parent->layout())) return existing;
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(2);
  return layout;
}

// The tabs are hidden, since pages are switched by the tree or by page buttons. BottomPages turns
// them on again.
widgets::PageControl* Pages(const char* name, QWidget* parent) {
  auto* pages = new widgets::PageControl(parent);
  pages->setObjectName(QLatin1String(name));
  pages->SetTabsVisible(false);
  return pages;
}

// Pages are numbered in the order they are added, and the tags of the page buttons refer to these
// numbers. A page put in between would shift the ones after it.
QWidget* Page(widgets::PageControl* pages, const char* name, const char* caption) {
  return pages->AddPage(QLatin1String(name), QString::fromUtf8(caption));
}

// A sheet: a tree list bound by key and parent, row numbers in the indicator, rows painted by kind.
widgets::TreeList* Sheet(const char* name, QWidget* page, db::DataSet* dataSet, const char* key, const char* parent,
                         TGridColumns columns, int stretch = 1) {
  auto* tree = new widgets::TreeList(page);
  tree->setObjectName(QLatin1String(name));
  settlement::CreateGridColumns(*tree, columns);
  tree->SetRowHeight(22);
  tree->SetIndicatorVisible(true);
  tree->SetIndicatorWidth(40);
  // Options are read, changed and written back, so only editing is switched and the other settings
  // keep their values.
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  // The handlers hold the pointer of the tree they are stored on, so it is valid whenever the tree
  // calls them.
  tree->OnCustomDrawIndicatorCell = [tree](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*tree, info); };
  tree->OnCustomDrawCell = [tree](widgets::CellDrawInfo& info) {
    // Two painters run on each cell, the colour by kind first and the background colour second, so
    // the second has the last word where both set the same thing.
    DrawTreeListCellByColorID(*tree, info);
    DrawTreeListCellBkColor(*tree, info);
  };
  tree->OnCustomDrawIndentCell = [tree](widgets::IndentDrawInfo& info) { DrawTreeListIndentByColorID(*tree, info); };
  tree->SetDataSet(dataSet, QLatin1String(key), QLatin1String(parent), QString());
  // The sheet goes into the page's column with a stretch, so it takes the height left over by
  // anything added below it.
  Column(page)->addWidget(tree, stretch);
  return tree;
}

// A flat grid, for data without a parent and child relation. The column set is captured by value,
// so the callback does not depend on this call's arguments.
widgets::GridView* Grid(const char* name, QWidget* page, db::DataSet* dataSet, TGridColumns columns) {
  widgets::GridView* grid = progress::CreateSheetGrid(
      name, page, dataSet, [columns](widgets::ColumnView& view) { settlement::CreateGridColumns(view, columns); });
  Column(page)->addWidget(grid);
  return grid;
}

// The narrow bar above a page control. It gets its horizontal layout here because PageButton adds
// to that layout without testing for it.
QWidget* Strip(const char* name, QWidget* parent) {
  auto* strip = new QFrame(parent);
  strip->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(strip);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(2);
  return strip;
}

// A sub-page button: Tag is its page's index; picture 2 while its page is current, 0 otherwise.
QToolButton* PageButton(const char* name, const char* caption, int tag, QWidget* strip) {
  auto* button = new QToolButton(strip);
  button->setObjectName(QLatin1String(name));
  button->setText(QString::fromUtf8(caption));
  // Checkable, so the button of the current page can stay pressed. Tag and Picture are dynamic
  // properties and are read back by name.
  button->setCheckable(true);
  button->setAutoRaise(true);
  button->setProperty("Tag", tag);
  button->setProperty("Picture", 0);
  button->setMinimumWidth(72);
  strip->layout()->addWidget(button);
  return button;
}

// The bottom pages of a bill sheet.
widgets::PageControl* BottomPages(const char* name, QWidget* parent) {
  // Must be called after the Sheet of the same page: both use the page's one column, and the later
  // widget lies below. The height is capped at 120 so that the sheet keeps the rest.
  auto* pages = Pages(name, parent);
  pages->SetTabsVisible(true);
  pages->setTabPosition(QTabWidget::South);
  pages->setMaximumHeight(120);
  Column(parent)->addWidget(pages);
  return pages;
}

QIcon StandardIcon(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

// The images the trees name by number.
QList<QIcon> TreeImages() {
  // Eighteen places, so the highest number used, 17, is valid. Numbers that are not filled stay
  // empty icons.
  QList<QIcon> images(18);
  images[0] = StandardIcon(QStyle::SP_DirHomeIcon);
  images[1] = StandardIcon(QStyle::SP_FileDialogDetailedView);
  images[3] = StandardIcon(QStyle::SP_FileIcon);
  images[15] = StandardIcon(QStyle::SP_DirIcon);
  images[17] = StandardIcon(QStyle::SP_DriveHDIcon);
  return images;
}

// The project tree: a top node shows 17, a lower node with children 15, a leaf 3.
widgets::TreeList* ProjectTree(const char* name, QWidget* parent, db::DataSet* dataSet, const char* key,
                               const char* parentField) {
  // The tree is not put into a layout here; the callers pass a splitter as parent and place the
  // tree in it.
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  settlement::CreateGridColumns(*tree, TGridColumns::ChildTree);
  tree->SetHeaderVisible(false);
  tree->SetRowHeight(25);
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  tree->SetImages(TreeImages());
  // The image is worked out whenever a node is drawn, so a node that gains its first child changes
  // from 3 to 15 without further work.
  tree->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    if (!node.Parent()) return 17;
    return node.HasChildren() ? 15 : 3;
  };
  tree->SetDataSet(dataSet, QLatin1String(key), QLatin1String(parentField), QString());
  return tree;
}

}  // namespace

// Makes a command and puts it on the bar, if there is one. A negative category means the bar's own
// tag: a command on barCLTC then gets 5. Commands made without a bar are given their category
// outright.
QAction* TfmFinishWorkMain::Item(QToolBar* bar, const char* name, const char* caption, int category) {
  QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption),
                                    category >= 0 ? category : widgets::BarManager::BarTag(bar));
  if (bar) BarManager1->LinkItem(bar, a);
  return a;
}

void TfmFinishWorkMain::BuildRibbon() {
  BarManager1 = new widgets::BarManager(this);
  BarManager1->setObjectName(QStringLiteral("BarManager1"));
  // The order matters, because the categories are used by number from here on: "默认" is 0, "结算清单" 2
  // and "显示" 7. A new one belongs at the end.
  for (const char* category : {"默认", "预算合同文件", "结算清单", "导入台账", "人工费调差", "材料费调差", "查找", "显示"})
    BarManager1->AddCategory(QString::fromUtf8(category));
  // The tag given to a bar is also the category of its commands when Item is not told another one.
  const auto bar = [this](const char* name, const char* caption, int tag) {
    QToolBar* b = BarManager1->AddBar(QLatin1String(name), QString::fromUtf8(caption), tag);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  BarImportGCL = bar("BarImportGCL", "导入工程量", 0);
  // On no ribbon: left shown it would lie over the window's top left corner, "选择合同" included,
  // and take its clicks.
  BarImportGCL->hide();
  barHTWJ = bar("barHTWJ", "预算合同文件", 1);
  barJSQD = bar("barJSQD", "结算清单", 2);
  barHTW = bar("barHTW", "合同外", 3);
  barRGTC = bar("barRGTC", "人工费调差", 4);
  barCLTC = bar("barCLTC", "材料调差", 5);
  barSearch = bar("barSearch", "查找", 6);
  barShow = bar("barShow", "显示", 7);

  dxBarLargeButton1 = Item(barHTWJ, "dxBarLargeButton1", "选择合同");

  actSetFXXS = Item(barJSQD, "actSetFXXS", "风险系数设置");
  // The bill's quantity imports belong to the category "默认", which only the bill node enables.
  btnSelGCL = BarManager1->AddSubItem(QStringLiteral("btnSelGCL"), QStringLiteral("选用工程量数据"), 0);
  BarManager1->LinkItem(barJSQD, btnSelGCL);
  // Three lists read with the same index. The first holds the addresses of the window's members,
  // so the loop can fill them; an entry added to one list needs its partner in the other two and a
  // higher loop limit.
  QAction** imports[] = {&actImportFromCJZ, &actImportFromGCFX, &actImportFromEXCEL, &actImportFromJDZF, &actImportFromJLGL};
  const char* importNames[] = {"actImportFromCJZ", "actImportFromGCFX", "actImportFromEXCEL", "actImportFromJDZF",
                               "actImportFromJLGL"};
  const char* importCaptions[] = {"从CJZ导入", "从GCFX导入", "从EXCEL导入", "从进度支付导入", "从计量管理导入"};
  for (int i = 0; i < 5; ++i) {
    *imports[i] = Item(nullptr, importNames[i], importCaptions[i], 0);
    // These commands are on no bar and are reached through the menu of btnSelGCL.
    btnSelGCL->menu()->addAction(*imports[i]);
  }
  // The two bill file imports are told apart by this tag, which actImportFromCJZExecute reads from
  // its sender.
  actImportFromCJZ->setProperty("Tag", 1);
  actImportFromGCFX->setProperty("Tag", 2);
  actImportJieSPrice = Item(barJSQD, "actImportJieSPrice", "导入结算单价");
  // Made in category 2 but linked to no bar or menu here.
  actImportJieSGCL = Item(nullptr, "actImportJieSGCL", "导入结算工程量", 2);
  actCLZJ = Item(barJSQD, "actCLZJ", "综合单价重组");
  dxBarButton28 = Item(nullptr, "dxBarButton28", "打开任务列表", 2);
  cbShowCLQD = new QCheckBox(QStringLiteral("只显示调整清单"), barJSQD);
  cbShowCLQD->setObjectName(QStringLiteral("cbShowCLQD"));
  // The check box is wrapped in a control item, so it belongs to category 2 like the bar's
  // commands.
  BarManager1->LinkItem(barJSQD, BarManager1->AddControlItem(QStringLiteral("cbShowCLQDItem"), cbShowCLQD, 2));

  actJGJSSelQZ = Item(barHTW, "actJGJSSelQZ", "导入台账");

  actSetRGFTC = Item(barRGTC, "actSetRGFTC", "人工费分阶段调差");
  actImportJieDGCL = Item(barRGTC, "actImportJieDGCL", "导入工程量");
  actRGFTC_BL = Item(barRGTC, "actRGFTC_BL", "按比例设置工程量");

  actSelCLTC = Item(barCLTC, "actSelCLTC", "选择材料");
  actSetCLTCJD = Item(barCLTC, "actSetCLTCJD", "材料调差阶段");
  actJGJSCLTCInGCL = Item(barCLTC, "actJGJSCLTCInGCL", "导入阶段工程量");
  // A drop-down for the two price imports that follow. They carry category 5 themselves, as being
  // in the menu does not give it to them.
  btnJGJSPrice = BarManager1->AddSubItem(QStringLiteral("btnJGJSPrice"), QStringLiteral("导入价格"), 5);
  BarManager1->LinkItem(barCLTC, btnJGJSPrice);
  actJGJSInJJDJ = Item(nullptr, "actJGJSInJJDJ", "导入基准单价", 5);
  actJGJSInCGDJ = Item(nullptr, "actJGJSInCGDJ", "导入调整期单价", 5);
  btnJGJSPrice->menu()->addAction(actJGJSInJJDJ);
  btnJGJSPrice->menu()->addAction(actJGJSInCGDJ);
  actCLTC_FXXS = Item(barCLTC, "actCLTC_FXXS", "风险系数设置");
  actCLTC_BL = Item(barCLTC, "actCLTC_BL", "按比例设置量");

  // The find bar must exist before WireFind, which connects it to the window.
  FindBar = AddFindBar(*BarManager1, barSearch, 6);
  FFind = WireFind(this, FindBar);

  btnSetGrid = Item(barShow, "btnSetGrid", "表格设置");
  btnSetColor = BarManager1->AddSubItem(QStringLiteral("btnSetColor"), QStringLiteral("填充颜色"), 7);
  BarManager1->LinkItem(barShow, btnSetColor);
  // Category 0 although its menu belongs to 7, so this entry follows "默认" while the button that
  // opens it follows "显示".
  btnOldColor = Item(nullptr, "btnOldColor", "恢复初始颜色", 0);
  btnSetColor->menu()->addAction(btnOldColor);
  lblShowLevel = Item(barShow, "lblShowLevel", "显示层级");
  // The node display buttons follow the category "默认" as well.
  btnDing = Item(barShow, "btnDing", " 顶", 0);
  btnMu = Item(barShow, "btnMu", "目", 0);
  btnD = Item(barShow, "btnD", "定", 0);
  btnQuan = Item(barShow, "btnQuan", "全 ", 0);
  btnShowDataLevel = BarManager1->AddSubItem(QStringLiteral("btnShowDataLevel"), QStringLiteral("数据显示"), 7);
  BarManager1->LinkItem(barShow, btnShowDataLevel);
  // Filled in the same way as the imports: pointer, name and caption share one index.
  QAction** levels[] = {&actNodeShow1, &actNodeShow2, &actNodeShow3, &actNodeShow4};
  const char* levelNames[] = {"actNodeShow1", "actNodeShow2", "actNodeShow3", "actNodeShow4"};
  const char* levelCaptions[] = {"显示第一层级", "显示第二层级", "显示第三层级", "显示第四层级"};
  for (int i = 0; i < 4; ++i) {
    *levels[i] = Item(nullptr, levelNames[i], levelCaptions[i], 7);
    btnShowDataLevel->menu()->addAction(*levels[i]);
  }
  cbCLCL = new QCheckBox(QStringLiteral("只显示超量数据"), barShow);
  cbCLCL->setObjectName(QStringLiteral("cbCLCL"));
  // Added straight to the tool bar and not through the bar manager, so unlike cbShowCLQD this
  // check box has no category.
  barShow->addWidget(cbCLCL);

  // Two rows of groups: the pages' commands (those of the page shown), then finding and display.
  RibbonTool = new widgets::Ribbon(plBaseTop);
  RibbonTool->setObjectName(QStringLiteral("RibbonTool"));
  const int commands = RibbonTool->AddTab(QStringLiteral("竣工结算"), QStringLiteral("tsCommands"));
  // The groups appear in this order. BarImportGCL is left out on purpose and stays hidden.
  for (QToolBar* b : {barHTWJ, barJSQD, barHTW, barRGTC, barCLTC}) RibbonTool->AddGroup(commands, b);
  // Each ribbon has a single tab, so its header would only take up room.
  RibbonTool->SetTabsVisible(false);
  auto* rbView = new widgets::Ribbon(plBaseTop);
  rbView->setObjectName(QStringLiteral("rbView"));
  const int view = rbView->AddTab(QStringLiteral("查找显示"), QStringLiteral("tsView"));
  for (QToolBar* b : {barSearch, barShow}) rbView->AddGroup(view, b);
  rbView->SetTabsVisible(false);
  // Both calls return the same column, which puts the find and display ribbon under the command
  // ribbon.
  Column(plBaseTop)->addWidget(RibbonTool);
  Column(plBaseTop)->addWidget(rbView);
  plBaseTop->show();
}

// Builds the contract tree at the side. Its image numbers come from the same list as the project
// trees, but only 0 and 1 are used.
void TfmFinishWorkMain::BuildNavigation(QWidget* parent) {
  gdNavBar = new widgets::TreeList(parent);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  settlement::CreateGridColumns(*gdNavBar, TGridColumns::NavBar);
  // A single list of nodes needs no column header; the rows are a little higher than those of the
  // sheets, 25 against 22.
  gdNavBar->SetHeaderVisible(false);
  gdNavBar->SetRowHeight(25);
  widgets::ViewOptions options = gdNavBar->Options();
  options.editing = false;
  gdNavBar->SetOptions(options);
  gdNavBar->SetImages(TreeImages());
  // A contract root shows image 0, a node of it image 1.
  gdNavBar->OnGetNodeImageIndex = [](const widgets::TreeNode& node) { return node.Parent() ? 1 : 0; };
  // A root names itself as its parent: it becomes a top node.
  gdNavBar->SetDataSet(qryTreeNavBar, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  Column(parent)->addWidget(gdNavBar);
}

// All main pages are made before the parts that fill them, because the builders below put their
// widgets straight into these page members.
void TfmFinishWorkMain::BuildPages(QWidget* parent) {
  PageControlMain = Pages("PageControlMain", parent);
  Column(parent)->addWidget(PageControlMain);
  tsBZSM = Page(PageControlMain, "tsBZSM", "结算编制说明");
  tsFYMXCK = Page(PageControlMain, "tsFYMXCK", "费用明细查看");
  tsJSQD = Page(PageControlMain, "tsJSQD", "结算清单");
  tsRGFTC = Page(PageControlMain, "tsRGFTC", "人工费调差");
  tsCLFTC = Page(PageControlMain, "tsCLFTC", "材料费调差");
  tsQZHZ = Page(PageControlMain, "tsQZHZ", "签证汇总");
  tsBGHZ = Page(PageControlMain, "tsBGHZ", "变更汇总");
  tsQTHZ = Page(PageControlMain, "tsQTHZ", "其他汇总");
  tsSPHZ = Page(PageControlMain, "tsSPHZ", "索赔汇总");
  TbstDefault = Page(PageControlMain, "TbstDefault", "默认页面");
  BuildDescriptionPage();
  // This page holds one sheet and nothing else, so it has no builder of its own.
  gdFYMXCK = Sheet("gdFYMXCK", tsFYMXCK, qryFYMXCK, "DataID", "Parent", TGridColumns::FeeDetails);
  BuildBillPage();
  BuildAdjustPage(true);
  // One builder serves both adjustment pages: true fills the labour page, false the material page.
  BuildAdjustPage(false);
  BuildSummaryPages();
  // Chosen after everything is built, so the window opens on the neutral page until a node of the
  // navigation tree is picked.
  PageControlMain->SetActivePage(TbstDefault);
}

void TfmFinishWorkMain::BuildDescriptionPage() {
  // The first request for this page's column, so the margin of 8 takes effect.
  QVBoxLayout* page = Column(tsBZSM, 8);
  page->addWidget(new QLabel(QStringLiteral("工程信息"), tsBZSM));
  // The boxes are made by AddPartyBoxes, which receives the addresses of the window's members and
  // fills them in.
  page->addLayout(
      AddPartyBoxes(tsBZSM, {&edtJSDW, &edtJSSHR, &edtSGDW, &edtSGJBR, &edtZXDW, &edtZXSHR, &edtJLDW, &edtJLSHR}));
  page->addWidget(new QLabel(QStringLiteral("编制说明"), tsBZSM));
  edtBZSMContent = new TRichNotesMemo(tsBZSM);
  edtBZSMContent->setObjectName(QStringLiteral("edtBZSMContent"));
  // Only the notes have a stretch, so they take the height left under the party boxes.
  page->addWidget(edtBZSMContent, 1);
}

// Builds the bill page: the project tree on the left, and on the right a strip of page buttons
// over the sheets.
void TfmFinishWorkMain::BuildBillPage() {
  auto* split = new QSplitter(Qt::Horizontal, tsJSQD);
  split->setObjectName(QStringLiteral("spJSQD"));
  Column(tsJSQD)->addWidget(split, 1);
  gdJSQDTree = ProjectTree("gdJSQDTree", split, qryChildTreeA, "GUIDC", "GUIDD");
  auto* right = new QWidget(split);
  QWidget* strip = Strip("pnlJSQD", right);
  Column(right)->addWidget(strip);
  pcJSQD = Pages("pcJSQD", right);
  Column(right)->addWidget(pcJSQD, 1);
  // The order of these two calls decides the sides: the tree becomes part 0, on the left, and the
  // sheets part 1.
  split->addWidget(gdJSQDTree);
  split->addWidget(right);
  // Only part 1 stretches, so widening the window widens the sheets and leaves the tree as it is.
  split->setStretchFactor(1, 1);
  // The splitter treats the sizes as a ratio: the tree gets 18 percent of the width at first,
  // whatever the window's size.
  split->setSizes({180, 820});

  // The order sets the page numbers 0 to 6. "单价措施" comes last and is number 6, though its button
  // stands third in the strip.
  tsJSQDFBFX = Page(pcJSQD, "tsJSQDFBFX", "分部分项工程量清单");
  tsJSQDCSXM = Page(pcJSQD, "tsJSQDCSXM", "措施项目清单");
  tsJSQDQTXM = Page(pcJSQD, "tsJSQDQTXM", "其他项目清单");
  tsJSQDGLJHZ = Page(pcJSQD, "tsJSQDGLJHZ", "工料机汇总");
  tsJSFYHZ = Page(pcJSQD, "tsJSFYHZ", "费用汇总表");
  tsJSSumMoney = Page(pcJSQD, "tsJSSumMoney", "费用汇总");
  tsJSDJCS = Page(pcJSQD, "tsJSDJCS", "单价措施");
  btnJSFBFX = PageButton("btnJSFBFX", "分部分项", 0, strip);
  btnJSCSXM = PageButton("btnJSCSXM", "总价措施", 1, strip);
  // Tag 6 and not 2: the tag follows the page's number, not the button's place.
  btnJSDJCS = PageButton("btnJSDJCS", "单价措施", 6, strip);
  btnJSQTXM = PageButton("btnJSQTXM", "其他项目", 2, strip);
  btnJSGLJHZ = PageButton("btnJSGLJHZ", "工料机汇总", 3, strip);
  btnJSFYHZ = PageButton("btnJSFYHZ", "费用汇总表", 4, strip);
  btnJSQDHZ = PageButton("btnJSQDHZ", "汇总", 5, strip);
  // The summary has its page, but its button is hidden, so the page is not offered in the strip.
  btnJSQDHZ->hide();
  // The stretch pushes the page buttons to the left. What is added after it would stand at the
  // right end.
  static_cast<QHBoxLayout*>(strip->layout())->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("Button1"), strip);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Button2"), strip);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3 = new QPushButton(QStringLiteral("Button3"), strip);
  Button3->setObjectName(QStringLiteral("Button3"));
  // These buttons are placed in the strip and hidden at once, so they take no room.
  for (QPushButton* b : {Button1, Button2, Button3}) {
    strip->layout()->addWidget(b);
    b->hide();
  }

  TreeList_JSFBFX = Sheet("TreeList_JSFBFX", tsJSQDFBFX, qryJSFBFX, "DataID", "Parent", TGridColumns::Items);
  // Called after the sheet above has been added, which is what puts the small pages below it.
  pcFBFXBottom = BottomPages("pcFBFXBottom", tsJSQDFBFX);
  Page(pcFBFXBottom, "tsFBFXXMTZ", "项目特征");
  Page(pcFBFXBottom, "tsFBFXGCLJSS", "工程量计算式");
  Page(pcFBFXBottom, "tsFBFXRemarks", "备注");
  // The beyond-risk sheet sits inside one of the bottom pages and has a query of its own; the
  // other bottom pages get no widgets here.
  TreeListJSFBFXFXW = Sheet("TreeListJSFBFXFXW", Page(pcFBFXBottom, "tsFBFXFXW", "风险外"), qryJSFBFXFXW, "DataID",
                            "Parent", TGridColumns::BeyondRisk);

  // Measures are linked by GUIDC and GUIDD, where the bill items use DataID and Parent. A wrong
  // pair would break the tree apart, so it has to match the query.
  TreeList_JSCSXM = Sheet("TreeList_JSCSXM", tsJSQDCSXM, qryJSCSXM, "GUIDC", "GUIDD", TGridColumns::Measures);
  // The total-price measures have no beyond-risk page, unlike the bill items and the unit-price
  // measures.
  pcCSXMBottom = BottomPages("pcCSXMBottom", tsJSQDCSXM);
  Page(pcCSXMBottom, "tsCSXMXMTZ", "项目特征");
  Page(pcCSXMBottom, "tsCSXMGCLJSS", "工程量计算式");
  Page(pcCSXMBottom, "tsCSXMRemarks", "备注");

  TreeList_JSQTSM = Sheet("TreeList_JSQTSM", tsJSQDQTXM, qryJSQTXM, "GUIDC", "GUIDD", TGridColumns::OtherItems);
  // Resources and fees are linked by GUIDA and GUIDB. AddFeeRow writes both for a new fee row, so
  // the row has its place in this tree.
  TreeList_JSGLJHZ = Sheet("TreeList_JSGLJHZ", tsJSQDGLJHZ, qryJSGLJHZ, "GUIDA", "GUIDB", TGridColumns::Resources);
  TreeList_JSFYHZ = Sheet("TreeList_JSFYHZ", tsJSFYHZ, qryJSFYHZ, "GUIDA", "GUIDB", TGridColumns::Fees);
  // The summary is a plain list, so it is shown in a grid and not in a tree.
  gdJSSumMoneyView = Grid("gdJSSumMoneyView", tsJSSumMoney, qryJSSumMoney, TGridColumns::Summary);

  // Built like the bill items' page, with a beyond-risk sheet at the bottom, but linked by GUIDC
  // and GUIDD as the other measures are.
  gdListJSDJCS = Sheet("gdListJSDJCS", tsJSDJCS, qryJSDJCS, "GUIDC", "GUIDD", TGridColumns::UnitMeasures);
  pcDJCSBottom = BottomPages("pcDJCSBottom", tsJSDJCS);
  Page(pcDJCSBottom, "tsDJCSXMTZ", "项目特征");
  Page(pcDJCSBottom, "tsDJCSGCLJSS", "工程量计算式");
  Page(pcDJCSBottom, "tsDJCSRemarks", "备注");
  gdListDJCSFXW = Sheet("gdListDJCSFXW", Page(pcDJCSBottom, "tsDJCSFXW", "风险外组价信息"), qryJSDJCSFXW, "DataID",
                        "Parent", TGridColumns::BeyondRisk);

  // The raw views of the three bill sheets.
  DBGrid1 = Grid("DBGrid1", tsJSQD, qryJSFBFX, TGridColumns::Items);
  DBGrid2 = Grid("DBGrid2", tsJSQD, qryJSCSXM, TGridColumns::Measures);
  DBGrid3 = Grid("DBGrid3", tsJSQD, qryJSDJCS, TGridColumns::UnitMeasures);
  // The grids share their queries with the trees above, so they show the same current row. Hidden,
  // they take no room under the splitter.
  for (widgets::GridView* g : {DBGrid1, DBGrid2, DBGrid3}) g->hide();
}

// Builds one of the two price adjustment pages. The frame is the same for both; the names,
// queries, keys and the members that receive the widgets depend on the labour flag.
void TfmFinishWorkMain::BuildAdjustPage(bool labour) {
  QWidget* host = labour ? tsRGFTC : tsCLFTC;
  auto* split = new QSplitter(Qt::Horizontal, host);
  split->setObjectName(labour ? QStringLiteral("spRGFTC") : QStringLiteral("spCLFTC"));
  Column(host)->addWidget(split, 1);
  // The two project trees use different key pairs, GUIDC with GUIDD for labour and GUIDA with
  // GUIDB for material, each with its own query.
  widgets::TreeList* tree = labour ? ProjectTree("gdRGFTree", split, qryChildTreeB, "GUIDC", "GUIDD")
                                   : ProjectTree("gdCLFTree", split, qryChildTreeC, "GUIDA", "GUIDB");
  auto* right = new QWidget(split);
  QWidget* strip = Strip(labour ? "pnlRGFTC" : "pnlCLFTC", right);
  Column(right)->addWidget(strip);
  widgets::PageControl* pages = Pages(labour ? "pcRGFTC" : "pcCLFTC", right);
  Column(right)->addWidget(pages, 1);
  split->addWidget(tree);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 820});
  if (labour) {
    // The local pointers are kept in the window's members only here, once the common frame stands.
    gdRGFTree = tree;
    pcRGFTC = pages;
    tsRGFTCB = Page(pages, "tsRGFTCB", "人工费调差表");
    tsRGFTCQFB = Page(pages, "tsRGFTCQFB", "人工费调差取费表");
    tsRGTCFMoney = Page(pages, "tsRGTCFMoney", "汇总");
    btnRGFTCB = PageButton("btnRGFTCB", "人工费调差表", 0, strip);
    btnRGFTCQFB = PageButton("btnRGFTCQFB", "人工费调差取费表", 1, strip);
    btnRGFHZ = PageButton("btnRGFHZ", "汇总", 5, strip);
    btnRGFHZ->hide();
    // The labour table is linked by DataID and Parent, its fee table by GUIDA and GUIDB. Both
    // adjustment pages use the same column set for their fee tables.
    TreeList_RGFTC = Sheet("TreeList_RGFTC", tsRGFTCB, qryRGFTC, "DataID", "Parent", TGridColumns::Labour);
    TreeList_RGFTCQF = Sheet("TreeList_RGFTCQF", tsRGFTCQFB, qryRGFTCQF, "GUIDA", "GUIDB", TGridColumns::AdjustFees);
    gdRGFTCMoneyView = Grid("gdRGFTCMoneyView", tsRGTCFMoney, qryRGFTCSumMoney, TGridColumns::AdjustSummary);
  } else {
    gdCLFTree = tree;
    pcCLFTC = pages;
    tsCLTC = Page(pages, "tsCLTC", "材料调差表");
    tsCLTCQFB = Page(pages, "tsCLTCQFB", "材料调差取费表");
    tsCLFTCMoney = Page(pages, "tsCLFTCMoney", "材料汇总");
    btnCLTCB = PageButton("btnCLTCB", "材料调差表", 0, strip);
    btnCLTCQFB = PageButton("btnCLTCQFB", "材料调差取费表", 1, strip);
    btnCLFHZ = PageButton("btnCLFHZ", "汇总", 5, strip);
    // As on the bill page, the summary button is made and then hidden.
    btnCLFHZ->hide();
    // Here the parent field is GUIDD and not GUIDB, unlike the fee table below it.
    TreeList_CLTZ = Sheet("TreeList_CLTZ", tsCLTC, qryCLTC, "GUIDA", "GUIDD", TGridColumns::MaterialAdjust);
    TreeList_CLTZQF = Sheet("TreeList_CLTZQF", tsCLTCQFB, qryCLTCQF, "GUIDA", "GUIDB", TGridColumns::AdjustFees);
    gdCLFTCMoneyView = Grid("gdCLFTCMoneyView", tsCLFTCMoney, qryCLFTCSumMoney, TGridColumns::AdjustSummary);
  }
  // Added after either branch has placed its buttons, so they stay together at the left.
  static_cast<QHBoxLayout*>(strip->layout())->addStretch(1);
}

// The four summaries share one column set and one pair of keys and differ only in page and query.
void TfmFinishWorkMain::BuildSummaryPages() {
  gdQZHZ = Sheet("gdQZHZ", tsQZHZ, qryQZHZ, "GUIDA", "GUIDB", TGridColumns::LedgerSummary);
  gdBGHZ = Sheet("gdBGHZ", tsBGHZ, qryBGHZ, "GUIDA", "GUIDB", TGridColumns::LedgerSummary);
  gdQTHZ = Sheet("gdQTHZ", tsQTHZ, qryQTHZ, "GUIDA", "GUIDB", TGridColumns::LedgerSummary);
  lblQTHZHint = new QLabel(settlement::kOtherCostNameHint, tsQTHZ);
  lblQTHZHint->setObjectName(QStringLiteral("lblQTHZHint"));
  // Sheet has already made this page's column, so the hint goes below the sheet. It has no stretch
  // and takes only the height of its text.
  Column(tsQTHZ)->addWidget(lblQTHZHint);
  cxDBTreeList1 = Sheet("cxDBTreeList1", tsSPHZ, qrySPHZ, "GUIDA", "GUIDB", TGridColumns::LedgerSummary);
}
