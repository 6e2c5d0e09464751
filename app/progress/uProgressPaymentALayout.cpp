// The widgets of the data-sheet view: the ribbon with its eight bars, the navigation tree, the
// three page trees and the frame host with its button strips.
#include "app/progress/frames/uFrameStyles.h"
#include "app/progress/frames/uFrameWindowParts.h"
#include "app/progress/uProgreDisplay.h"
#include "app/progress/uProgreGridColumns.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uFind.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The images the trees name by number; unused numbers stay empty.
QList<QIcon> TreeImages() {
  // The size is one past the highest number used, 18. Writing through an index does not make a
  // QList grow, so an image numbered 19 or more needs a larger size here first.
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

// A tree of a page: 200 pixels wide, one name column, shown only for its page.
widgets::TreeList* PageTree(const char* name, QWidget* panel, db::DataSet* dataSet, const char* key, const char* parent) {
  auto* tree = new widgets::TreeList(panel);
  tree->setObjectName(QLatin1String(name));
  // The columns have to exist before Column(0) is asked for its width below.
  progress::CreateGridColumns(*tree, progress::TGridColumns::PeriodTree);
  tree->SetHeaderVisible(false);
  tree->SetRowHeight(22);
  // The options are read, changed in one place and set back, so that the others keep the values
  // the tree came with.
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  tree->SetImages(TreeImages());
  // The image depends on two things only: whether the node is a root (it has no valid parent) and
  // whether it has children. The callback captures nothing, so it stays usable after this function
  // has returned.
  tree->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    return progress::PeriodTreeImageIndex(!node.Parent().Valid(), node.HasChildren());
  };
  // The names take the panel's width.
  tree->Column(0)->SetWidth(192);
  // The data set pointer is taken as it is now, so the query object must have been created before
  // the page trees are built. It need not be reassigned later: the tree would not notice a new
  // pointer in the member.
  tree->SetDataSet(dataSet, QLatin1String(key), QLatin1String(parent), QString());
  // The stretch gives the tree all the height left in the panel's column, below whatever was added
  // to that column earlier.
  PanelColumn(panel)->addWidget(tree, 1);
  return tree;
}

}  // namespace

// Builds from the inside out: the manager and its categories, then the bars, then the commands
// linked into them, and last the ribbons that take the filled bars as groups. It also sets the
// action members, so it has to run before WireExchangeCommands, which connects to them without a
// null check.
void TfmProgressPaymentA::BuildRibbon() {
  BarManager1 = new widgets::BarManager(this);
  BarManager1->setObjectName(QStringLiteral("BarManager1"));
  // The order matters. Counted from 0, each place in this list equals the tag of the bar with the
  // same caption: 合同内 stands at 2 and barHTN has tag 2. A category inserted in the middle would
  // shift the ones after it away from the tags and from the literal 6, 7 and 2 used further down.
  for (const char* category : {"默认", "预算合同文件", "合同内", "合同外", "人工调差", "材料调差", "本期费用汇总", "查找", "显示"})
    BarManager1->AddCategory(QString::fromUtf8(category));
  const auto bar = [this](const char* name, const char* caption, int tag) {
    QToolBar* b = BarManager1->AddBar(QLatin1String(name), QString::fromUtf8(caption), tag);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  barHTWJ = bar("barHTWJ", "预算合同文件", 1);
  barHTN = bar("barHTN", "合同内", 2);
  barHTW = bar("barHTW", "合同外", 3);
  barRGTC = bar("barRGTC", "人工调差", 4);
  barCLTC = bar("barCLTC", "材料调差", 5);
  barBQFYHZ = bar("barBQFYHZ", "本期费用汇总", 6);
  barSearch = bar("barSearch", "查找", 7);
  barShow = bar("barShow", "显示", 8);
  // Names are passed as Latin-1 and captions as UTF-8, so an object name must stay plain ASCII.
  // The command takes its category from the bar's tag; creating and linking are separate steps,
  // which lets a control sit in one bar while belonging to the category of another, as
  // cbHideQDItem does.
  const auto item = [this](QToolBar* b, const char* name, const char* caption) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(b));
    BarManager1->LinkItem(b, a);
    return a;
  };
  const auto sub = [this](QToolBar* b, const char* name, const char* caption) {
    QAction* a = BarManager1->AddSubItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(b));
    BarManager1->LinkItem(b, a);
    return a;
  };
  // An entry is placed in the parent's menu and not linked to a bar; its category is the parent's.
  // The parent must come from sub, because its menu() is used unchecked and a plain action has
  // none.
  const auto subItem = [this](QAction* parent, const char* name, const char* caption) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->CategoryOf(parent));
    parent->menu()->addAction(a);
    return a;
  };
  actHTWJSel = item(barHTWJ, "actHTWJSel", "选择合同");

  QAction* ss = sub(barHTN, "barSubSS", "送审数据");
  actImportSS = subItem(ss, "actImportSS", "导入");
  actExportSS = subItem(ss, "actExportSS", "导出");
  QAction* sd = sub(barHTN, "barSubSD", "审定数据");
  actImportSD = subItem(sd, "actImportSD", "导入");
  actExportSD = subItem(sd, "actExportSD", "导出");
  QAction* rates = sub(barHTN, "barSubBL", "比例设置");
  // Both names point to one action, so enabling, hiding or connecting through either member
  // affects the same command. The same holds for 审定 below and for the two barLargeBtn members.
  btnHTNSB = actSetAllSBBL = subItem(rates, "actSetAllSBBL", "申报");
  btnHTNSD = actSetAllSDBL = subItem(rates, "actSetAllSDBL", "审定");
  actSelGCL = sub(barHTN, "actSelGCL", "选用工程量");
  actSelGCLJL = subItem(actSelGCL, "actSelGCLJL", "从计量管理导入");
  // This entry and the GCFX one end in the same method, actImportFromCJZExecute, which tells them
  // apart by its argument: 1 for CJZ, 2 for GCFX.
  actSelGCLCJZ = subItem(actSelGCL, "actSelGCLCJZ", "从CJZ导入");
  actSelGCLGCFX = subItem(actSelGCL, "actSelGCLGCFX", "从GCFX导入");
  actSelGCLXLS = subItem(actSelGCL, "actSelGCLXLS", "从EXCEL导入");
  barLargeBtnGCLSum = actQrySumGCL = item(barHTN, "actQrySumGCL", "工程量汇总查询");
  barLargeBtnExportXLS = actOutExcel = item(barHTN, "actOutExcel", "导出Excel");

  actSelQZ = item(barHTW, "actSelQZ", "导入台账");
  actRGTCSetFW = item(barRGTC, "actRGTCSetFW", "设置范围");
  actTCList = item(barCLTC, "actTCList", "选择材料");
  actCLTCPrice = sub(barCLTC, "actCLTCPrice", "导入价格");
  actCLTCJZDJ = subItem(actCLTCPrice, "actCLTCJZDJ", "导入基准单价");
  actCLTCCGDJ = subItem(actCLTCPrice, "actCLTCCGDJ", "导入采购单价");
  actCLTCSetXS = item(barCLTC, "actCLTCSetXS", "设置风险系数");
  actCLTCPriceType = sub(barCLTC, "actCLTCPriceType", "结算单价方式");
  actCLFTCPriceType1 = subItem(actCLTCPriceType, "actCLFTCPriceType1", "按风险系数计算");
  actCLFTCPriceType2 = subItem(actCLTCPriceType, "actCLFTCPriceType2", "直接录入");

  auto* templateLabel = new QLabel(QStringLiteral("费用模板:"), barBQFYHZ);
  // Control items do not go through the item helper, so the category is given by hand; 6 is the
  // tag of barBQFYHZ.
  BarManager1->LinkItem(barBQFYHZ, BarManager1->AddControlItem(QStringLiteral("lblFYHZMode"), templateLabel, 6));
  cbFYHZMode = new QComboBox(barBQFYHZ);
  cbFYHZMode->setObjectName(QStringLiteral("cbFYHZMode"));
  // The order fixes the combo's index: 0 is the period's own output times the ratio, 1 the
  // cumulative one less what was paid. Code that reads or stores the index depends on it.
  cbFYHZMode->addItems({QStringLiteral("本期产值*支付比例"), QStringLiteral("累计产值*支付比例-累计已付")});
  BarManager1->LinkItem(barBQFYHZ, BarManager1->AddControlItem(QStringLiteral("cbFYHZModeItem"), cbFYHZMode, 6));

  FindBar = AddFindBar(*BarManager1, barSearch, 7, {QStringLiteral("执行查找"), QStringLiteral("取消查找"), 100, true});
  FFind = WireFind(this, FindBar);

  btnSetColor = sub(barShow, "btnSetColor", "填充颜色");
  btnOldColor = subItem(btnSetColor, "btnOldColor", "恢复初始颜色");
  btnSetGrid = item(barShow, "btnSetGrid", "表格设置");
  lblShowLevel = item(barShow, "lblShowLevel", "显示层级");
  btnDing = item(barShow, "btnDing", "顶");
  btnMu = item(barShow, "btnMu", "目");
  btnD = item(barShow, "btnD", "定");
  btnQuan = item(barShow, "btnQuan", "全");
  btnShowDataLevel = sub(barShow, "btnShowDataLevel", "数据显示");
  const char* levels[] = {"显示第一层级", "显示第二层级", "显示第三层级", "显示第四层级"};
  // The names run from actShowLevel1 to actShowLevel4, since i starts at 0. No member keeps these
  // actions; they are reached through the menu of btnShowDataLevel, in level order. The temporary
  // byte array lives until the call ends, which is long enough for the name to be read. The bound
  // 4 must match the length of levels.
  for (int i = 0; i < 4; ++i) subItem(btnShowDataLevel, QStringLiteral("actShowLevel%1").arg(i + 1).toLatin1().constData(), levels[i]);
  cbHideQD = new QCheckBox(QStringLiteral("隐藏工程量为0清单"), barShow);
  cbHideQD->setObjectName(QStringLiteral("cbHideQD"));
  // Shown with the display tools, enabled with the bar 合同内.
  cbHideQDItem = BarManager1->AddControlItem(QStringLiteral("cbHideQDItem"), cbHideQD, 2);
  BarManager1->LinkItem(barShow, cbHideQDItem);

  // One tab in three rows of groups, so that every group shows whole at 1024 pixels.
  RibbonTool = new widgets::Ribbon(plBaseTop);
  RibbonTool->setObjectName(QStringLiteral("RibbonTool"));
  QVBoxLayout* top = PanelColumn(plBaseTop);
  // Each call fills one ribbon with a single tab and appends it to the column, so the order of the
  // calls is the order of the rows on screen. The tab headers are hidden because all three would
  // show the same caption. The three lists together name each of the eight bars once.
  const auto row = [&](widgets::Ribbon* ribbon, const char* name, std::initializer_list<QToolBar*> bars) {
    const int tab = ribbon->AddTab(QStringLiteral("进度支付"), QLatin1String(name));
    for (QToolBar* b : bars) ribbon->AddGroup(tab, b);
    ribbon->SetTabsVisible(false);
    top->addWidget(ribbon);
  };
  row(RibbonTool, "RibbonToolTab1", {barHTWJ, barHTN, barHTW, barRGTC});
  auto* adjust = new widgets::Ribbon(plBaseTop);
  adjust->setObjectName(QStringLiteral("RibbonToolAdjust"));
  row(adjust, "RibbonToolTab2", {barCLTC, barBQFYHZ});
  auto* view = new widgets::Ribbon(plBaseTop);
  view->setObjectName(QStringLiteral("RibbonToolView"));
  row(view, "RibbonToolTab3", {barSearch, barShow});
  plBaseTop->show();
}

// Creates the tree, binds it to qryTreeNavBar and prepares its context menu. The query object must
// exist by then, and FrameEditors is consulted only later, when a cell asks for its editor.
void TfmProgressPaymentA::BuildNavigation(QWidget* parent) {
  gdNavBar = new widgets::TreeList(parent);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  progress::CreateGridColumns(*gdNavBar, progress::TGridColumns::NavBar);
  gdNavBar->SetHeaderVisible(false);
  gdNavBar->SetRowHeight(25);
  widgets::ViewOptions options = gdNavBar->Options();
  options.editing = false;
  gdNavBar->SetOptions(options);
  gdNavBar->SetImages(TreeImages());
  gdNavBar->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    // A missing or null field gives -7, because toInt on a null value would give 0 and could not
    // be told from a stored 0.
    const auto number = [&node](const char* field) {
      const QVariant v = node.Value(QLatin1String(field));
      return v.isValid() && !v.isNull() ? v.toInt() : -7;
    };
    return progress::NavNodeImageIndex(number("ProType"), number("IsType"), number("IsEnd"));
  };
  gdNavBar->SetDataSet(qryTreeNavBar, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  // A contract's name cell carries the glyph of its state: up while expanded, down while collapsed.
  gdNavBar->Column(0)->OnGetEditProperties = [this](const QModelIndex& index, widgets::EditorProperties& properties) {
    const widgets::TreeNode node = gdNavBar->NodeOf(index);
    // Other nodes leave the properties untouched and keep the column's own editor. A null ProType
    // reads as 0 here, not -1, so it leaves by this line too.
    if (!node.Valid() || node.Value(QStringLiteral("ProType")).toInt() != -1) return;
    properties = node.Expanded() ? FrameEditors().repButtonNavbarUp : FrameEditors().repButtonNavbarDown;
  };
  PanelColumn(parent)->addWidget(gdNavBar);
  pmNavBar = new QMenu(gdNavBar);
  pmNavBar->setObjectName(QStringLiteral("pmNavBar"));
  NavBarAdd = pmNavBar->addAction(QStringLiteral("新增"));
  NavBarAdd->setObjectName(QStringLiteral("NavBarAdd"));
  NavBarAdd->setVisible(false);
  NavBarUpd = actNavbarUpdPeriod = pmNavBar->addAction(QStringLiteral("修改期数信息"));
  NavBarUpd->setObjectName(QStringLiteral("NavBarUpd"));
  NavBarDel = actNavbarDelPeriod = pmNavBar->addAction(QStringLiteral("删除本期"));
  NavBarDel->setObjectName(QStringLiteral("NavBarDel"));
  // With this policy Qt only emits customContextMenuRequested; pmNavBar opens when a slot on that
  // signal pops it up.
  gdNavBar->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Puts the three tree panels and plClient side by side in one row. A hidden widget takes no room
// in a layout, so the panel that is shown stands at the left edge and plClient, the only one with
// a stretch, fills the rest.
void TfmProgressPaymentA::BuildClient(QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  PanelColumn(parent)->addLayout(row, 1);

  plHTNTree = TreePanel("plHTNTree", parent);
  // The nodes are linked by GUIDC and GUIDD, while the quantity imports find their unit again in
  // this same data set by GUIDA, so the query has to deliver all three fields.
  gdHTNTree = PageTree("gdHTNTree", plHTNTree, qryChildTreeHTN, "GUIDC", "GUIDD");
  plRGFTree = TreePanel("plRGFTree", parent);
  gdRGFTree = PageTree("gdRGFTree", plRGFTree, qryChildTreeTC, "GUIDC", "GUIDD");
  plCLTree = TreePanel("plCLTree", parent);
  auto* classButtons = new QHBoxLayout;
  classButtons->setContentsMargins(2, 2, 2, 2);
  const auto classButton = [this](const char* name, const char* caption) {
    auto* b = new QToolButton(plCLTree);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setAutoRaise(true);
    return b;
  };
  btnCLAdd = classButton("btnCLAdd", "新增");
  btnCLEdit = classButton("btnCLEdit", "编辑");
  btnCLDel = classButton("btnCLDel", "删除");
  for (QToolButton* b : {btnCLAdd, btnCLEdit, btnCLDel}) classButtons->addWidget(b);
  classButtons->addStretch(1);
  // Added before PageTree puts the tree into the same column, which is what places the buttons
  // above it.
  PanelColumn(plCLTree)->addLayout(classButtons);
  gdCLFTree = PageTree("gdCLFTree", plCLTree, qryCLTCTree, "GUIDA", "GUIDB");
  for (QWidget* panel : {plHTNTree, plRGFTree, plCLTree}) row->addWidget(panel);

  plClient = new QFrame(parent);
  plClient->setObjectName(QStringLiteral("plClient"));
  // Without this a child widget does not paint its own palette background, and the colour set
  // below would not show.
  plClient->setAutoFillBackground(true);
  QPalette pal = plClient->palette();
  pal.setColor(QPalette::Window, kFrameBackground);
  plClient->setPalette(pal);
  row->addWidget(plClient, 1);
  QVBoxLayout* client = PanelColumn(plClient);
  pnlHTN = PageStrip("pnlHTN", plClient);
  // The numbers start again at 0 in each strip, so a number names a page only together with its
  // strip: 0 is 分部分项 here but 材料调差表 in pnlCLTC.
  btnHTNFBFX = PageStripButton("btnHTNFBFX", "分部分项", 0, pnlHTN);
  btnHTNCSXM = PageStripButton("btnHTNCSXM", "措施项目", 1, pnlHTN);
  btnHTNQTXM = PageStripButton("btnHTNQTXM", "其他项目", 2, pnlHTN);
  btnHTNGLJHZ = PageStripButton("btnHTNGLJHZ", "工料机汇总", 3, pnlHTN);
  btnHTNFYHZ = PageStripButton("btnHTNFYHZ", "费用汇总表", 4, pnlHTN);
  btnHTNParMoney = PageStripButton("btnHTNParMoney", "汇总", 5, pnlHTN);
  // The cast is unchecked and relies on PageStrip giving the strip a horizontal box layout;
  // addStretch is not part of QLayout. The stretch after the last button keeps the buttons packed
  // to the left.
  static_cast<QHBoxLayout*>(pnlHTN->layout())->addStretch(1);
  pnlRGFTC = PageStrip("pnlRGFTC", plClient);
  btnRGFTCA = PageStripButton("btnRGFTCA", "人工费调差表", 0, pnlRGFTC);
  btnRGFQF = PageStripButton("btnRGFQF", "人工费调差取费表", 1, pnlRGFTC);
  btnRGFTCHZ = PageStripButton("btnRGFTCHZ", "汇总", 2, pnlRGFTC);
  static_cast<QHBoxLayout*>(pnlRGFTC->layout())->addStretch(1);
  pnlCLTC = PageStrip("pnlCLTC", plClient);
  btnCLTC = PageStripButton("btnCLTC", "材料调差表", 0, pnlCLTC);
  btnCLQF = PageStripButton("btnCLQF", "材料费调差取费表", 1, pnlCLTC);
  btnCLTCHZ = PageStripButton("btnCLTCHZ", "汇总", 2, pnlCLTC);
  static_cast<QHBoxLayout*>(pnlCLTC->layout())->addStretch(1);
  lblCLPeriod = new QLabel(QStringLiteral("当前选择支付期数："), pnlCLTC);
  lblCLPeriod->setObjectName(QStringLiteral("lblCLPeriod"));
  // Added after the stretch, so the label stands at the right end of the strip, away from the
  // buttons.
  pnlCLTC->layout()->addWidget(lblCLPeriod);
  for (QWidget* strip : {pnlHTN, pnlRGFTC, pnlCLTC}) client->addWidget(strip);
  plClientA = new QWidget(plClient);
  plClientA->setObjectName(QStringLiteral("plClientA"));
  // The host comes after the three strips and alone has a stretch, so it takes the height that the
  // visible strip leaves.
  client->addWidget(plClientA, 1);
}
