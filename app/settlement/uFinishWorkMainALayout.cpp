// The widgets of the settlement's data-sheet view: the ribbon with its bars, the navigation tree,
// the three page trees and the frame host with its button strips.
#include "app/progress/frames/uFrameStyles.h"
#include "app/progress/frames/uFrameWindowParts.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/settlement/uFinishWorkMainA.h"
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
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The 16-pixel images the trees name by number; unused numbers stay empty.
QList<QIcon> TreeImages() {
  // Sized by the highest image number in use, 17, plus one. A higher number needs a longer list,
  // because indexing does not grow it.
  QList<QIcon> images(18);
  images[0] = StandardIcon(QStyle::SP_DirHomeIcon);
  images[1] = StandardIcon(QStyle::SP_FileDialogDetailedView);
  images[3] = StandardIcon(QStyle::SP_FileIcon);
  images[15] = StandardIcon(QStyle::SP_DirIcon);
  images[17] = StandardIcon(QStyle::SP_DirOpenIcon);
  return images;
}

// Top-level 17, a node with children 15, a leaf 3.
int PageTreeImage(const widgets::TreeNode& node) {
  // The parent is tested first, so a top-level node shows 17 whether or not it has children.
  if (!node.Parent().Valid()) return 17;
  return node.HasChildren() ? 15 : 3;
}

// Builds one of the three page trees. The columns come first because the later steps look them up,
// and the data set comes last, so that its rows meet a finished tree. The key and parent arguments
// name the two columns that link a row to the one above it.
widgets::TreeList* PageTree(const char* name, QWidget* panel, db::DataSet* dataSet, const char* key, const char* parent) {
  auto* tree = new widgets::TreeList(panel);
  tree->setObjectName(QLatin1String(name));
  settlement::CreateGridColumns(*tree, settlement::TGridColumns::ChildTree);
  tree->SetHeaderVisible(false);
  tree->SetRowHeight(25);
  // The options are changed in a copy and take effect only when they are set again.
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  tree->SetImages(TreeImages());
  tree->OnGetNodeImageIndex = PageTreeImage;
  // The column exists only because CreateGridColumns has run; a layout without Name simply skips
  // the width.
  if (widgets::GridColumn* nameColumn = tree->ColumnByFieldName(QStringLiteral("Name"))) nameColumn->SetWidth(150);
  tree->SetDataSet(dataSet, QLatin1String(key), QLatin1String(parent), QString());
  PanelColumn(panel)->addWidget(tree, 1);
  return tree;
}

QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content, so the fill also defines every pixel of the icon.
  pixmap.fill(colour);
  return QIcon(pixmap);
}

}  // namespace

// Builds in a fixed order: categories, bars, the items on the bars, and at the end the ribbons
// that take the bars as groups. A bar must exist before an item is linked to it, and a sub-item's
// parent before the sub-item.
void TfmFinishWorkMainA::BuildRibbon() {
  BarManager1 = new widgets::BarManager(this);
  BarManager1->setObjectName(QStringLiteral("BarManager1"));
  // The order sets the numbers used below: 导入工程量 is category 0 and 显示 is 7. A category inserted in
  // the middle would shift the bar tags and the numbers passed to single items.
  for (const char* category : {"导入工程量", "预算合同文件", "结算清单", "合同外", "人工费调差", "材料调差", "查找", "显示"})
    BarManager1->AddCategory(QString::fromUtf8(category));
  // The tag is the bar's category number and the default for the items placed on it. It does not
  // follow the order of creation: barHTW is made after barCLTC but has 3.
  const auto bar = [this](const char* name, const char* caption, int tag) {
    QToolBar* b = BarManager1->AddBar(QLatin1String(name), QString::fromUtf8(caption), tag);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  barHTWJ = bar("barHTWJ", "预算合同文件", 1);
  barJSQD = bar("barJSQD", "结算清单", 2);
  BarImportGCL = bar("BarImportGCL", "导入工程量", 0);
  // No item is linked to this bar and no ribbon row takes it, so it stays hidden.
  BarImportGCL->hide();
  barRGTC = bar("barRGTC", "人工费调差", 4);
  barCLTC = bar("barCLTC", "材料调差", 5);
  barHTW = bar("barHTW", "合同外", 3);
  barSearch = bar("barSearch", "查找", 6);
  barShow = bar("barShow", "显示", 7);
  // Without a category the item takes the tag of its bar, so one on barRGTC gets 4. A category
  // passed in wins over the bar: 顶 stands on barShow, whose tag is 7, but belongs to category 0.
  const auto item = [this](QToolBar* b, const char* name, const char* caption, int category = -1) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption),
                                      category >= 0 ? category : BarManager1->BarTag(b));
    BarManager1->LinkItem(b, a);
    return a;
  };
  // Follows the same category rule as item, but creates an entry with a menu, which subItem needs
  // as its parent.
  const auto sub = [this](QToolBar* b, const char* name, const char* caption, int category = -1) {
    QAction* a = BarManager1->AddSubItem(QLatin1String(name), QString::fromUtf8(caption),
                                         category >= 0 ? category : BarManager1->BarTag(b));
    BarManager1->LinkItem(b, a);
    return a;
  };
  // The new entry is not linked to a bar; it hangs in the parent's menu and by default takes the
  // parent's category.
  const auto subItem = [this](QAction* parent, const char* name, const char* caption, int category = -1) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption),
                                      category >= 0 ? category : BarManager1->CategoryOf(parent));
    // The parent has to come from sub, which provides the menu used here.
    parent->menu()->addAction(a);
    return a;
  };
  dxBarLargeButton1 = item(barHTWJ, "dxBarLargeButton1", "选择合同");
  actHTWJLook = item(barHTWJ, "actHTWJLook", "查看");
  actHTWJLook->setVisible(false);  // no command in this window

  actSetFXXS = item(barJSQD, "actSetFXXS", "风险系数设置");
  actImportJieSPrice = item(barJSQD, "actImportJieSPrice", "导入结算单价");
  actCLZJ = item(barJSQD, "actCLZJ", "综合单价重组");
  btnSelGCL = sub(barJSQD, "btnSelGCL", "选用工程量数据");
  // The five import sources name category 0 outright; otherwise they would take 2 from btnSelGCL.
  actImportFromJLGL = subItem(btnSelGCL, "actImportFromJLGL", "从计量管理导入", 0);
  actImportFromJDZF = subItem(btnSelGCL, "actImportFromJDZF", "从进度支付导入", 0);
  actImportFromCJZ = subItem(btnSelGCL, "actImportFromCJZ", "从CJZ导入", 0);
  actImportFromGCFX = subItem(btnSelGCL, "actImportFromGCFX", "从GCFX导入", 0);
  actImportFromEXCEL = subItem(btnSelGCL, "actImportFromEXCEL", "从EXCEL导入", 0);

  actSetRGFTC = item(barRGTC, "actSetRGFTC", "人工费分阶段调差");
  actRGFTC_BL = item(barRGTC, "actRGFTC_BL", "按比例设置工程量");
  // Belongs to the labour category 4 despite its caption, which is the same as that of category 0;
  // it fills stage quantities, not settled ones.
  actImportJieDGCL = item(barRGTC, "actImportJieDGCL", "导入工程量");

  actSelCLTC = item(barCLTC, "actSelCLTC", "选择材料");
  actJGJS_CLTC_FXXS = item(barCLTC, "actJGJS_CLTC_FXXS", "风险系数设置");
  actSetTCJieD = item(barCLTC, "actSetTCJieD", "设置调差阶段");
  actCLTC_BL = item(barCLTC, "actCLTC_BL", "按比例设置量");
  btnJGJSPrice = sub(barCLTC, "btnJGJSPrice", "导入价格");
  actJGJSInJJDJ = subItem(btnJGJSPrice, "actJGJSInJJDJ", "导入基准单价");
  actJGJSInCGDJ = subItem(btnJGJSPrice, "actJGJSInCGDJ", "导入采购单价");
  actJGJSCLTCInGCL = item(barCLTC, "actJGJSCLTCInGCL", "导入阶段工程量");
  actCLTCPriceType = sub(barCLTC, "actCLTCPriceType", "结算单价方式");
  // Both price modes take category 5 from their parent, which has it from barCLTC.
  actCLFTCPriceType1 = subItem(actCLTCPriceType, "actCLFTCPriceType1", "按风险系数计算");
  actCLFTCPriceType2 = subItem(actCLTCPriceType, "actCLFTCPriceType2", "直接录入");

  actJGJSSelQZ = item(barHTW, "actJGJSSelQZ", "导入台账");

  FindBar = AddFindBar(*BarManager1, barSearch, 6, {QStringLiteral("执行查找"), QStringLiteral("取消查找"), 100, true});
  // The search is wired to the bar just built, so the bar has to come first. The grid settings
  // command later asks FFind for its grid.
  FFind = WireFind(this, FindBar);

  btnSetColor = sub(barShow, "btnSetColor", "填充颜色", 0);
  const struct {
    const char* name;
    const char* caption;
    QColor colour;
  } swatches[] = {{"colorYellow", "黄色", QColor(255, 255, 0)}, {"colorGreen", "绿色", QColor(0, 255, 0)},
                  {"colorAqua", "浅蓝", QColor(0, 255, 255)},   {"colorRed", "红色", QColor(255, 0, 0)},
                  {"colorSilver", "银灰", QColor(192, 192, 192)}};
  for (const auto& s : swatches) {
    QAction* a = subItem(btnSetColor, s.name, s.caption, 0);
    a->setIcon(Swatch(s.colour));
    // The colour travels in the action itself, so a handler can read it from there without knowing
    // the button's name.
    a->setData(s.colour);
    color.append(a);
  }
  btnOldColor = subItem(btnSetColor, "btnOldColor", "恢复初始颜色", 0);
  // No category is passed, so this item keeps the bar's own 7 while its neighbours are set to 0.
  btnSetGrid = item(barShow, "btnSetGrid", "表格设置");
  lblShowLevel = item(barShow, "lblShowLevel", "显示层级", 0);
  // WireRowCommands connects these four to the levels 0 to 3.
  btnDing = item(barShow, "btnDing", "顶", 0);
  btnMu = item(barShow, "btnMu", "目", 0);
  btnD = item(barShow, "btnD", "定", 0);
  btnQuan = item(barShow, "btnQuan", "全", 0);
  btnShowDataLevel = sub(barShow, "btnShowDataLevel", "数据显示", 0);
  const char* levels[] = {"显示第一层级", "显示第二层级", "显示第三层级", "显示第四层级"};
  // The object names count from 1 while the index counts from 0: index 0 gives actNodeShow1 with
  // the caption 显示第一层级. The temporary name text lives until the call has ended.
  for (int i = 0; i < 4; ++i)
    subItem(btnShowDataLevel, QStringLiteral("actNodeShow%1").arg(i + 1).toLatin1().constData(), levels[i], 0);
  // The settlement sheets take their depth from 顶/目/定/全 only: its levels have no command here.
  btnShowDataLevel->setVisible(false);
  cbShowCLQD = new QCheckBox(QStringLiteral("只显示调整清单"), barShow);
  cbShowCLQD->setObjectName(QStringLiteral("cbShowCLQD"));
  // Linked among the display tools, enabled with 结算清单.
  BarManager1->LinkItem(barShow, BarManager1->AddControlItem(QStringLiteral("cbShowCLQDItem"), cbShowCLQD, 2));

  // One tab in two rows of groups, so that every group shows whole at 1024 pixels.
  RibbonTool = new widgets::Ribbon(plBaseTop);
  RibbonTool->setObjectName(QStringLiteral("RibbonTool"));
  QVBoxLayout* top = PanelColumn(plBaseTop);
  // Puts the given bars as groups on one tab of the ribbon and adds the ribbon to the top panel.
  // The rows stand below each other in the order of the calls.
  const auto row = [&](widgets::Ribbon* ribbon, const char* name, std::initializer_list<QToolBar*> bars) {
    const int tab = ribbon->AddTab(QStringLiteral("竣工结算"), QLatin1String(name));
    for (QToolBar* b : bars) ribbon->AddGroup(tab, b);
    // Each ribbon has a single tab with the same caption, so visible tabs would only repeat it in
    // every row.
    ribbon->SetTabsVisible(false);
    top->addWidget(ribbon);
  };
  row(RibbonTool, "RibbonToolTab1", {barHTWJ, barJSQD, barRGTC, barHTW});
  // The two further ribbons need no member: the top panel is their parent and deletes them.
  auto* second = new widgets::Ribbon(plBaseTop);
  second->setObjectName(QStringLiteral("RibbonToolAdjust"));
  row(second, "RibbonToolTab2", {barCLTC});
  auto* third = new widgets::Ribbon(plBaseTop);
  third->setObjectName(QStringLiteral("RibbonToolView"));
  row(third, "RibbonToolTab3", {barSearch, barShow});
  plBaseTop->show();
}

void TfmFinishWorkMainA::BuildNavigation(QWidget* parent) {
  gdNavBar = new widgets::TreeList(parent);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  settlement::CreateGridColumns(*gdNavBar, settlement::TGridColumns::NavBar);
  gdNavBar->SetHeaderVisible(false);
  gdNavBar->SetRowHeight(25);
  widgets::ViewOptions options = gdNavBar->Options();
  options.editing = false;
  gdNavBar->SetOptions(options);
  gdNavBar->SetImages(TreeImages());
  // The contract 0, every other row (an empty kind too) 1.
  gdNavBar->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    const QVariant kind = node.Value(QStringLiteral("IsType"));
    return kind.isValid() && !kind.isNull() && kind.toString() == QLatin1String("0") ? 0 : 1;
  };
  // GUIDA is a row's key and GUIDB that of the row above it; the ledger import climbs the same
  // link in its query.
  gdNavBar->SetDataSet(qryTreeNavBar, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  // A contract's name cell carries the glyph of its state: up while expanded, down while collapsed.
  gdNavBar->Column(0)->OnGetEditProperties = [this](const QModelIndex& index, widgets::EditorProperties& properties) {
    const widgets::TreeNode node = gdNavBar->NodeOf(index);
    // Rows of another kind than 0 keep the editor properties they came with and so get no state
    // glyph.
    if (!node.Valid() || node.Value(QStringLiteral("IsType")).toString() != QLatin1String("0")) return;
    properties = node.Expanded() ? FrameEditors().repButtonNavbarUp : FrameEditors().repButtonNavbarDown;
  };
  PanelColumn(parent)->addWidget(gdNavBar);
}

// Sets three tree panels and the frame host side by side. The trees are built first, then the host
// with one button strip for each group of pages, and last the area below the strips.
void TfmFinishWorkMainA::BuildClient(QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  PanelColumn(parent)->addLayout(row, 1);

  plHTNTree = TreePanel("plHTNTree", parent);
  // The first two page trees link their rows by GUIDC and GUIDD, the material tree further down by
  // GUIDA and GUIDB.
  gdJSQDTree = PageTree("gdJSQDTree", plHTNTree, qryChildTreeA, "GUIDC", "GUIDD");
  plRGFTree = TreePanel("plRGFTree", parent);
  gdRGFTree = PageTree("gdRGFTree", plRGFTree, qryChildTreeB, "GUIDC", "GUIDD");
  plCLTree = TreePanel("plCLTree", parent);
  auto* classButtons = new QHBoxLayout;
  classButtons->setContentsMargins(2, 2, 2, 2);
  actCLTCClassAdd = new QAction(QStringLiteral("新增"), this);
  actCLTCClassEdit = new QAction(QStringLiteral("编辑"), this);
  actCLTCClassDel = new QAction(QStringLiteral("删除"), this);
  // This action gets no button; it is offered in the tree's right-click menu below.
  actCLTCTreeAddClass = new QAction(QStringLiteral("选择分类信息"), this);
  actCLTCClassAdd->setObjectName(QStringLiteral("actCLTCClassAdd"));
  actCLTCClassEdit->setObjectName(QStringLiteral("actCLTCClassEdit"));
  actCLTCClassDel->setObjectName(QStringLiteral("actCLTCClassDel"));
  actCLTCTreeAddClass->setObjectName(QStringLiteral("actCLTCTreeAddClass"));
  const auto classButton = [this](const char* name, QAction* action) {
    auto* b = new QToolButton(plCLTree);
    b->setObjectName(QLatin1String(name));
    // The button takes its text and enabled state from the action, so switching the action off
    // also greys the button.
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    return b;
  };
  btnCLAdd = classButton("btnCLAdd", actCLTCClassAdd);
  btnCLEdit = classButton("btnCLEdit", actCLTCClassEdit);
  btnCLDel = classButton("btnCLDel", actCLTCClassDel);
  for (QToolButton* b : {btnCLAdd, btnCLEdit, btnCLDel}) classButtons->addWidget(b);
  classButtons->addStretch(1);
  PanelColumn(plCLTree)->addLayout(classButtons);
  // Added to the panel after the button row, so the tree stands below it and takes the remaining
  // height.
  gdCLFTree = PageTree("gdCLFTree", plCLTree, qryChildTreeC, "GUIDA", "GUIDB");
  pmCLTree = new QMenu(gdCLFTree);
  pmCLTree->setObjectName(QStringLiteral("pmCLTree"));
  pmCLTree->addAction(actCLTCTreeAddClass);
  // Without this policy the tree would not emit the signal connected below, and the menu would not
  // open.
  gdCLFTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal reports a local position, while a popup is placed in screen coordinates, hence the
  // conversion.
  connect(gdCLFTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmCLTree->popup(gdCLFTree->mapToGlobal(pos)); });
  for (QWidget* panel : {plHTNTree, plRGFTree, plCLTree}) row->addWidget(panel);

  plClient = new QFrame(parent);
  plClient->setObjectName(QStringLiteral("plClient"));
  // A child widget does not paint its palette background unless told to, so the colour set below
  // depends on this line.
  plClient->setAutoFillBackground(true);
  QPalette pal = plClient->palette();
  pal.setColor(QPalette::Window, kFrameBackground);
  plClient->setPalette(pal);
  row->addWidget(plClient, 1);
  QVBoxLayout* client = PanelColumn(plClient);
  plJSTop = PageStrip("plJSTop", plClient);
  // Page numbers start at 0 in each strip and follow the order of the buttons; 汇总 has -1 in all
  // three, which keeps it apart from the numbered pages.
  btnJSFBFX = PageStripButton("btnJSFBFX", "分部分项", 0, plJSTop);
  btnJSCSXM = PageStripButton("btnJSCSXM", "措施项目", 1, plJSTop);
  btnJSQTXM = PageStripButton("btnJSQTXM", "其他项目", 2, plJSTop);
  btnJSGLJHZ = PageStripButton("btnJSGLJHZ", "工料机汇总", 3, plJSTop);
  btnJSFYHZ = PageStripButton("btnJSFYHZ", "费用汇总表", 4, plJSTop);
  btnJSQDHZ = PageStripButton("btnJSQDHZ", "汇总", -1, plJSTop);
  // The cast relies on PageStrip using a horizontal layout. The stretch after the last button
  // keeps the buttons together at the left.
  static_cast<QHBoxLayout*>(plJSTop->layout())->addStretch(1);
  plRGFTCTop = PageStrip("plRGFTCTop", plClient);
  btnRGFTCB = PageStripButton("btnRGFTCB", "人工费调差表", 0, plRGFTCTop);
  btnRGFTCQFB = PageStripButton("btnRGFTCQFB", "人工费调差取费表", 1, plRGFTCTop);
  btnRGFHZ = PageStripButton("btnRGFHZ", "汇总", -1, plRGFTCTop);
  static_cast<QHBoxLayout*>(plRGFTCTop->layout())->addStretch(1);
  plCLTCTop = PageStrip("plCLTCTop", plClient);
  btnCLTCB = PageStripButton("btnCLTCB", "材料调差表", 0, plCLTCTop);
  btnCLTCQFB = PageStripButton("btnCLTCQFB", "材料费调差取费表", 1, plCLTCTop);
  btnCLFHZ = PageStripButton("btnCLFHZ", "汇总", -1, plCLTCTop);
  static_cast<QHBoxLayout*>(plCLTCTop->layout())->addStretch(1);
  // The strips go in before the frame area, so whichever is visible stands above it.
  for (QWidget* strip : {plJSTop, plRGFTCTop, plCLTCTop}) client->addWidget(strip);
  plClientA = new QWidget(plClient);
  plClientA->setObjectName(QStringLiteral("plClientA"));
  plClientA->hide();  // until the first page shows
  // The stretch factor gives the frame area all the height that the strips leave.
  client->addWidget(plClientA, 1);
}
