// The widgets of the measurement window: the ribbon with its groups, the navigation and project
// trees, the sheet host, the features page and the detail list, the annex panel.
#include "app/measure/uMeterage.h"
#include "app/shell/uBasePanels.h"
#include "app/shell/uFind.h"
#include "app/tools/uGridDraw.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Gives the widget a tight vertical layout, or hands back the one it has, so several callers can
// add to the same panel. Qt refuses a second layout on a widget, which is why the existing one is
// looked up first.
QVBoxLayout* Column(QWidget* parent) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(parent->layout())) return existing;
  auto* layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  return layout;
}

// The parent is passed explicitly because some rows are still free-standing layouts here; the
// button then belongs to the page even before its row is inserted there.
QPushButton* BarButton(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QLatin1String(name));
  b->setFlat(true);
  row->addWidget(b);
  return b;
}

QIcon Icon(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }

}  // namespace

// Builds the bars first, then their items, and last the two ribbons that take the bars as groups.
// The order matters: items link into bars, and AddGroup needs the finished bar pointers.
void TfmMeterage::BuildRibbon() {
  BarManager1 = new widgets::BarManager(this);
  BarManager1->setObjectName(QStringLiteral("BarManager1"));
  // The position in this list is the category number passed to the items below, counted from 0: 查找
  // is 3, 阶段设置 is 5 and 阶段明细 is 8. Inserting a caption in the middle would shift the later
  // numbers.
  for (const char* category : {"预算合同清单", "表格操作", "自定义工程管理", "查找", "显示", "阶段设置", "默认", "导入工程量", "阶段明细"})
    BarManager1->AddCategory(QString::fromUtf8(category));
  // The bar's tag is a numbering separate from the category index: barStage has tag 6 while its
  // items use category 5, but barMode has 8 for both.
  const auto bar = [this](const char* name, const char* caption, int tag) {
    QToolBar* b = BarManager1->AddBar(QLatin1String(name), QString::fromUtf8(caption), tag);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
  };
  barHT = bar("barHT", "合同", 1);
  barTable = bar("barTable", "表格操作", 2);
  barCustom = bar("barCustom", "自定义工程管理", 3);
  barSearch = bar("barSearch", "查找", 4);
  barShow = bar("barShow", "显示", 5);
  barStage = bar("barStage", "阶段设置", 6);
  barMode = bar("barMode", "阶段明细", 8);
  barImport = bar("barImport", "导入工程量", 7);
  // Creates the action and links it into a bar in one step. It connects no handler; an item that
  // should react needs its own connect, as the level buttons have.
  const auto item = [this](QToolBar* b, const char* name, const char* caption, int category) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption), category);
    BarManager1->LinkItem(b, a);
    return a;
  };
  actImport = item(barHT, "actImport", "选择合同", 0);
  BarBtnImportExcel = item(barTable, "BarBtnImportExcel", "导入EXCEL清单", 1);
  BarBtnImportCJZ = item(barTable, "BarBtnImportCJZ", "导入CJZ清单", 1);
  BarBtnImportGCFX = item(barTable, "BarBtnImportGCFX", "导入GCFX清单", 1);
  BarBtnAdd = item(barCustom, "BarBtnAdd", "增加", 2);
  BarBtnEdit = item(barCustom, "BarBtnEdit", "编辑", 2);
  BarBtnDel = item(barCustom, "BarBtnDel", "删除", 2);

  FindBar = AddFindBar(*BarManager1, barSearch, 3, {QStringLiteral("执行查找"), QStringLiteral("取消查找"), 100, false});
  FFind = WireFind(this, FindBar);

  btnSetColor = BarManager1->AddSubItem(QStringLiteral("btnSetColor"), QStringLiteral("填充颜色"), 4);
  BarManager1->LinkItem(barShow, btnSetColor);
  QMenu* colours = btnSetColor->menu();
  // The colours are plain 0xRRGGBB numbers; QColor ignores the alpha part of a QRgb, so 0xFFC000
  // comes out opaque. The init-capture rgb = rgb copies the value, since a structured binding
  // cannot be captured by name before C++20.
  for (const auto& [caption, rgb] : {std::pair{"红色", 0xFF0000}, std::pair{"橙色", 0xFFC000}, std::pair{"黄色", 0xFFFF00},
                                     std::pair{"绿色", 0x92D050}, std::pair{"蓝色", 0x0000FF}, std::pair{"浅蓝", 0x9BC2E6},
                                     std::pair{"灰色", 0xD9D9D9}})
    colours->addAction(QString::fromUtf8(caption), this, [this, rgb = rgb] { SetRowColour(QColor(QRgb(rgb))); });
  colours->addSeparator();
  // A default QColor is invalid, which keeps this entry distinct from every real colour, black
  // included, while it uses the same method.
  btnOldColor = colours->addAction(QStringLiteral("恢复初始颜色"), this, [this] { SetRowColour(QColor()); });
  btnOldColor->setObjectName(QStringLiteral("btnOldColor"));
  actJLGLSetColor = item(barShow, "actJLGLSetColor", "表格设置", 4);
  lblShowLevel = item(barShow, "lblShowLevel", "显示层级", 4);
  // Disabled on purpose of its role: it is only a caption in front of the level buttons and cannot
  // be clicked.
  lblShowLevel->setEnabled(false);
  // Names and captions count from 1, the Tag and the level passed on count from 0. btnLevel3 shows
  // " 3 ", carries Tag 2 and calls ExpandActiveSheet(2).
  for (int i = 0; i < 4; ++i) {
    actShowLevel[i] = BarManager1->AddItem(QStringLiteral("btnLevel%1").arg(i + 1), QStringLiteral(" %1 ").arg(i + 1), 4);
    actShowLevel[i]->setProperty("Tag", i);
    BarManager1->LinkItem(barShow, actShowLevel[i]);
    connect(actShowLevel[i], &QAction::triggered, this, [this, i] { ExpandActiveSheet(i); });
  }
  // "数据显示" is not on the ribbon; its entries expand to levels 1 to 3.
  QMenu* dataShow = new QMenu(this);
  dataShow->setObjectName(QStringLiteral("mniDataShow"));
  // Addresses of the member pointers, so the loop can store each new action in its member.
  QAction** shows[] = {&actShow2, &actShow3, &actShow4};
  const char* captions[] = {"显示第二层级", "显示第三层级", "显示第四层级"};
  for (int i = 0; i < 3; ++i) {
    *shows[i] = dataShow->addAction(QString::fromUtf8(captions[i]));
    // The first entry, 显示第二层级, has i = 0 and expands to level 1, the same call as the button
    // btnLevel2.
    connect(*shows[i], &QAction::triggered, this, [this, i] { ExpandActiveSheet(i + 1); });
  }

  // The menu's two entries pass the mode number on: 0 for the summed details, 1 for manual entry.
  // The button starts with the caption of mode 0.
  btnInputMode = BarManager1->AddSubItem(QStringLiteral("btnInputMode"), QStringLiteral("明细汇总"), 8);
  BarManager1->LinkItem(barMode, btnInputMode);
  actModeSum = btnInputMode->menu()->addAction(QStringLiteral("明细汇总"), this, [this] { SwitchInputMode(0); });
  actModeSum->setObjectName(QStringLiteral("actModeSum"));
  actModeManual = btnInputMode->menu()->addAction(QStringLiteral("手动录入"), this, [this] { SwitchInputMode(1); });
  actModeManual->setObjectName(QStringLiteral("actModeManual"));

  actStageMaintenance = item(barStage, "actStageMaintenance", "阶段维护", 5);
  auto* stageLabel = new QLabel(QStringLiteral("   当前编辑阶段"), barStage);
  // Bars take actions, so a label or combo box is first wrapped in a control item. The combo keeps
  // the object name cbStage, and its wrapper is called cbStageItem so that the two names do not
  // clash.
  BarManager1->LinkItem(barStage, BarManager1->AddControlItem(QStringLiteral("lblStage"), stageLabel, 5));
  cbStage = new QComboBox(barStage);
  cbStage->setObjectName(QStringLiteral("cbStage"));
  cbStage->setMinimumWidth(110);
  BarManager1->LinkItem(barStage, BarManager1->AddControlItem(QStringLiteral("cbStageItem"), cbStage, 5));
  BtnMultiArrtibView = item(barStage, "BtnMultiArrtibView", "多阶段查看", 5);

  btnSelGCL = BarManager1->AddSubItem(QStringLiteral("btnSelGCL"), QStringLiteral("选用工程量数据"), 7);
  BarManager1->LinkItem(barImport, btnSelGCL);
  // The number tells the shared file import which format was chosen, 1 for CJZ and 2 for GCFX;
  // Excel has a method of its own.
  actFromCJZ = btnSelGCL->menu()->addAction(QStringLiteral("从CJZ中导入"), this, [this] { ImportQuantitiesFromFile(1); });
  actFromGCFX = btnSelGCL->menu()->addAction(QStringLiteral("从GCFX中导入"), this, [this] { ImportQuantitiesFromFile(2); });
  actFromExcel = btnSelGCL->menu()->addAction(QStringLiteral("从Excel中导入"), this, [this] { ImportQuantitiesFromExcel(); });

  // Two ribbons with one hidden tab each are stacked instead of one ribbon with two tabs, so both
  // rows of groups are visible at once.
  rbMain = new widgets::Ribbon(PnTopMenu);
  rbMain->setObjectName(QStringLiteral("RibbonTool"));
  const int first = rbMain->AddTab(QStringLiteral("计量管理"), QStringLiteral("tsMeterage"));
  for (QToolBar* b : {barHT, barTable, barCustom, barStage}) rbMain->AddGroup(first, b);
  rbMain->SetTabsVisible(false);
  rbView = new widgets::Ribbon(PnTopMenu);
  rbView->setObjectName(QStringLiteral("RibbonView"));
  const int second = rbView->AddTab(QStringLiteral("查找显示"), QStringLiteral("tsView"));
  for (QToolBar* b : {barSearch, barShow, barMode, barImport}) rbView->AddGroup(second, b);
  rbView->SetTabsVisible(false);
  QVBoxLayout* top = Column(PnTopMenu);
  top->addWidget(rbMain);
  top->addWidget(rbView);
  PnTopMenu->show();
}

// Sets up the left tree over qryTreeNavBar. Both the icon and the font of a node come from its
// ProType, read at drawing time, so nothing has to be updated here when the data changes.
void TfmMeterage::BuildNavigation() {
  plBaseLeft->show();
  gdNavBar = new widgets::TreeList(PnlNavbar);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  gdNavBar->CreateColumn(QStringLiteral("colName"), QStringLiteral("名称"), QStringLiteral("Name"), 186);
  gdNavBar->SetHeaderVisible(false);
  gdNavBar->SetRowHeight(25);
  // The options are changed in a local copy and have no effect until SetOptions hands them back.
  widgets::ViewOptions options = gdNavBar->Options();
  options.editing = false;
  gdNavBar->SetOptions(options);
  // Sized to 12 because index 11 is used; the slots 4 to 10 stay null icons.
  QList<QIcon> images(12);
  images[0] = Icon(QStyle::SP_DirHomeIcon);
  images[1] = Icon(QStyle::SP_FileDialogNewFolder);
  images[2] = Icon(QStyle::SP_FileDialogListView);
  images[3] = Icon(QStyle::SP_FileIcon);
  images[11] = Icon(QStyle::SP_FileDialogStart);
  gdNavBar->SetImages(images);
  // On the first level ProType 2 gives image 3, 3 gives image 1 and other values image 2. Deeper
  // down only the border at 300 counts: 120 gives image 3 and 301 gives image 11. A new result
  // here needs an icon in the list above.
  gdNavBar->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    const int kind = node.Value(QStringLiteral("ProType")).toInt();
    if (node.Level() == 0) return 0;
    if (node.Level() == 1) return kind == 2 ? 3 : kind == 3 ? 1 : 2;
    return kind < 300 ? 3 : 11;
  };
  gdNavBar->SetDataSet(qryTreeNavBar, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  gdNavBar->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    const widgets::TreeNode node = gdNavBar->NodeOf(info.index);
    // The same border of 300 as for the icon, but tested at every level. The node is checked first
    // because an index may have no node.
    if (node && node.Value(QStringLiteral("ProType")).toInt() >= 300) info.font.setItalic(true);
  };
  Column(PnlNavbar)->addWidget(gdNavBar);
  gdNavBar->View()->setIndentation(12);
  // QSplitter spreads these sizes in proportion to the width it really has, so it is their ratio
  // that counts.
  SplitMain->setSizes({192, 832});
}

// Replaces the base form's list with three panes side by side: project tree, sheet host above the
// bottom pages, and the annex panel. plBaseClient must already have a layout, since its pointer is
// used without a test.
void TfmMeterage::BuildClient() {
  gdList->hide();
  plClientB = MakePanel("plClientB", plBaseClient);
  plBaseClient->layout()->addWidget(plClientB);
  auto* row = new QHBoxLayout(plClientB);
  row->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, plClientB);
  split->setObjectName(QStringLiteral("spClient"));
  split->setHandleWidth(10);
  row->addWidget(split);

  plTree = MakePanel("plTree", split);
  QVBoxLayout* treeColumn = Column(plTree);
  plOtherTree = MakePanel("plOtherTree", plTree);
  auto* treeBar = new QHBoxLayout(plOtherTree);
  treeBar->setContentsMargins(0, 0, 0, 0);
  btnAddTree = BarButton(plOtherTree, treeBar, "btnAddTree", "   添加");
  btnEditTree = BarButton(plOtherTree, treeBar, "btnEditTree", "   编辑");
  btnDelTree = BarButton(plOtherTree, treeBar, "btnDelTree", "   删除");
  treeColumn->addWidget(plOtherTree);
  // The button bar stays built but hidden, so its three member pointers are valid even while it is
  // not shown.
  plOtherTree->hide();
  TreeGC = new widgets::TreeList(plTree);
  TreeGC->setObjectName(QStringLiteral("TreeGC"));
  TreeGC->CreateColumn(QStringLiteral("colName"), QStringLiteral("工程名称"), QStringLiteral("Name"), 168);
  TreeGC->SetHeaderVisible(false);
  TreeGC->View()->setIndentation(12);
  TreeGC->SetRowHeight(25);
  widgets::ViewOptions options = TreeGC->Options();
  options.editing = false;
  TreeGC->SetOptions(options);
  QList<QIcon> images(4);
  images[1] = Icon(QStyle::SP_DirHomeIcon);
  images[2] = Icon(QStyle::SP_DirIcon);
  images[3] = Icon(QStyle::SP_FileIcon);
  TreeGC->SetImages(images);
  // The Leve value is the image index itself: 1 is the home icon, 2 a folder, 3 a file. A missing
  // or non-numeric value converts to 0, whose icon is null.
  TreeGC->OnGetNodeImageIndex = [](const widgets::TreeNode& node) { return node.Value(QStringLiteral("Leve")).toInt(); };
  TreeGC->SetDataSet(qryChildTree, QStringLiteral("DataID"), QStringLiteral("Parent"), QString());
  treeColumn->addWidget(TreeGC, 1);
  pmTree = new QMenu(TreeGC);
  pmTree->setObjectName(QStringLiteral("pmTree"));
  // The flag chooses between a child (true) and a sibling (false) of the node; the number is 2 for
  // a 单项 and 3 for a 单位.
  mniSiblingSingle = pmTree->addAction(QStringLiteral("增加同级单项"), this, [this] { AddTreeNode(false, 2); });
  mniSiblingUnit = pmTree->addAction(QStringLiteral("增加同级单位"), this, [this] { AddTreeNode(false, 3); });
  pmTree->addSeparator();
  mniChildSingle = pmTree->addAction(QStringLiteral("增加子级单项"), this, [this] { AddTreeNode(true, 2); });
  mniChildUnit = pmTree->addAction(QStringLiteral("增加子级单位"), this, [this] { AddTreeNode(true, 3); });
  pmTree->addSeparator();
  mniEditTree = pmTree->addAction(QStringLiteral("编辑"), this, [this] { EditTreeNode(); });
  pmTree->addSeparator();
  mniDelTree = pmTree->addAction(QStringLiteral("删除"), this, [this] { DeleteTreeNode(); });

  auto* centre = new QSplitter(Qt::Vertical, split);
  centre->setObjectName(QStringLiteral("spCentre"));
  FmeMeterage1 = new TFmeMeterage(centre);
  auto* bottom = new QWidget(centre);
  QVBoxLayout* bottomColumn = Column(bottom);
  // Created without a parent; addLayout below takes ownership of it.
  auto* pageBar = new QHBoxLayout;
  pageBar->setContentsMargins(6, 0, 0, 0);
  btnMXTZ = BarButton(bottom, pageBar, "btnMXTZ", "项目特征");
  btnGCLJSMX = BarButton(bottom, pageBar, "btnGCLJSMX", "工程量计算明细");
  pageBar->addStretch(1);
  bottomColumn->addLayout(pageBar);
  pcBottom = new widgets::PageControl(bottom);
  pcBottom->setObjectName(QStringLiteral("pcBottom"));
  QWidget* features = pcBottom->AddPage(QStringLiteral("tsXMTZ"), QStringLiteral("项目特征"));
  QWidget* details = pcBottom->AddPage(QStringLiteral("tsGCLJSMX"), QStringLiteral("工程量计算明细"));
  // The tabs are hidden because the two flat buttons do their work.
  pcBottom->SetTabsVisible(false);
  // The Tag must equal the page index, which follows from the order of the AddPage calls: features
  // 0, details 1.
  btnMXTZ->setProperty("Tag", 0);
  btnGCLJSMX->setProperty("Tag", 1);
  for (QPushButton* b : {btnMXTZ, btnGCLJSMX})
    connect(b, &QPushButton::clicked, this, [this, b] { pcBottom->SetActivePageIndex(b->property("Tag").toInt()); });
  memXMTZ = new QPlainTextEdit(features);
  memXMTZ->setObjectName(QStringLiteral("memXMTZ"));
  memXMTZ->setReadOnly(true);
  Column(features)->addWidget(memXMTZ);
  BuildDetailList(details);
  bottomColumn->addWidget(pcBottom, 1);
  // For a widget already inside the splitter, addWidget moves it to the end, so these calls fix
  // the order that the stretch indices below rely on: the sheet gets three parts of extra height,
  // the bottom one.
  centre->addWidget(FmeMeterage1);
  centre->addWidget(bottom);
  centre->setStretchFactor(0, 3);
  centre->setStretchFactor(1, 1);

  PnFile = MakePanel("PnFile", split);
  // Leaves an empty layout on the annex panel; a later Column(PnFile) returns this one.
  Column(PnFile);
  PnFile->setMaximumWidth(750);
  split->addWidget(plTree);
  split->addWidget(centre);
  split->addWidget(PnFile);
  // Only the middle pane has a stretch factor, so it takes the extra width when the window grows.
  // The indices depend on the addWidget order just above.
  split->setStretchFactor(1, 1);
  // The annex panel starts folded; its splitter opens it.
  split->setCollapsible(2, true);
  // A size of 0 folds a pane only if it is collapsible; otherwise QSplitter would keep it at its
  // minimum width.
  split->setSizes({165, 679, 0});
}

// Builds the line editor under the sheet: a button row and a tree over qryGCLList. Which cells
// accept input is decided per cell by OnGetEditProperties, from the column tag and the row's
// ParentSID.
void TfmMeterage::BuildDetailList(QWidget* page) {
  QVBoxLayout* column = Column(page);
  auto* buttons = new QHBoxLayout;
  btnAddLine = BarButton(page, buttons, "btnAddLine", "   添加");
  btnInsertLine = BarButton(page, buttons, "btnInsertLine", "   插入");
  btnDelLine = BarButton(page, buttons, "btnDelLine", "   删除");
  btnSelMX = BarButton(page, buttons, "btnSelMX", "   选用明细工程量");
  btnSelMX->setEnabled(false);
  buttons->addStretch(1);
  column->addLayout(buttons);
  TreeListGCLList = new widgets::TreeList(page);
  TreeListGCLList->setObjectName(QStringLiteral("TreeListGCLList"));
  // Brackets the column setup up to EndUpdate, so the pair must stay balanced if an early exit is
  // ever added.
  TreeListGCLList->BeginUpdate();
  struct TDetailColumn {
    const char* field;
    const char* caption;
    int width;
    bool visible;
    int tag;
  };
  // Tag 1 marks a column the user may not edit, visible or not: JieG is shown but locked, while
  // JSS has tag 0 and takes input. A new column needs its tag chosen with that in mind.
  const TDetailColumn columns[] = {{"Code", "编号", 60, false, 1},   {"Adderss", "阶段", 86, true, 1},
                                   {"Name", "名称", 100, true, 0},   {"Units", "单位", 40, true, 0},
                                   {"JSS", "计算式", 261, true, 0},  {"JieG", "结果", 60, true, 1},
                                   {"JieD", "阶段属性", 80, false, 1}, {"Remark", "备注", 70, true, 0},
                                   {"GUIDA", "GUIDA", 40, false, 1}, {"GUIDE", "GUIDE", 40, false, 1},
                                   {"GUIDD", "GUIDD", 40, false, 1}, {"ModifyType", "ModifyType", 40, false, 1},
                                   {"ParentSID", "ParentSID", 40, false, 1}};
  for (const TDetailColumn& c : columns) {
    // This name hides the page layout of the same name inside the loop; after the loop, column is
    // the layout again.
    widgets::GridColumn* column = TreeListGCLList->CreateColumn(QStringLiteral("col") + QLatin1String(c.field),
                                                                 QString::fromUtf8(c.caption), QLatin1String(c.field), c.width);
    column->SetVisible(c.visible);
    column->SetTag(c.tag);
    if (QLatin1String(c.field) == QLatin1String("JieG"))
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) {
        // Whole results lose their decimals on screen: "12.00" shows as "12", "12.5" stays. Text
        // that is no number, such as an empty cell, is left alone, and the stored value is
        // untouched.
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok && value == qint64(value)) text = QString::number(qint64(value));
      };
  }
  TreeListGCLList->SetRowHeight(22);
  TreeListGCLList->EndUpdate();
  TreeListGCLList->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                                widgets::EditorProperties& properties) {
    // A Label editor makes the cell read-only. A top row with ParentSID 0 is locked in all
    // columns; a row with ParentSID 7 can be edited in JSS but not in JieG.
    const widgets::TreeNode node = TreeListGCLList->NodeOf(index);
    if (column.Tag() == 1 || !node || node.Value(QStringLiteral("ParentSID")).toLongLong() <= 0)
      properties.kind = widgets::EditorKind::Label;
  };
  // Rows hang under the row whose SID equals their ParentSID, with "0" given as the root value.
  TreeListGCLList->SetDataSet(qryGCLList, QStringLiteral("SID"), QStringLiteral("ParentSID"), QStringLiteral("0"));
  column->addWidget(TreeListGCLList, 1);
}
