/*
 * Builds the report window and joins its widgets to the TReportCentre it owns, which holds the
 * lists, the selection entries and the current module. The constructor makes the ribbon actions,
 * one page per module and a shared pop-up menu, then loads each module's default report group.
 * User choices go from a widget's signal to the centre or to a report function; the centre answers
 * through its three hooks, and the Sync methods refill the combos from its entries. Refilling must
 * not look like a user's choice, so it runs with signals blocked. Module numbers start at 1, array
 * and page indexes at 0.
 */
#include "app/reports/uReportMain.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportFiles.h"
#include "app/reports/uReportPanels.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Installs the layout on w, so w must not have one yet. The one margin value goes to all four
// sides.
QVBoxLayout* Column(QWidget* w, int margin = 0) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(4);
  return layout;
}

QLabel* Heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A check tree over a dataset: the check column (shown, toggled by the window) and the names.
// The check column holds the tree's indent too.
widgets::TreeList* CheckTree(const QString& name, QWidget* parent, const QString& nameField, int nameWidth = 260) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(name);
  widgets::GridColumn* check = tree->CreateColumn(name + QStringLiteral("IsSel"), QStringLiteral("选择"),
                                                   QStringLiteral("IsSel"), 64);
  widgets::EditorProperties properties = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
  // The editor itself may not change the tick. A click on the cell arrives as CellClick, and the
  // handlers connected by the window change the data instead.
  properties.readOnly = true;
  check->SetProperties(properties);
  tree->CreateColumn(name + nameField, QString(), nameField, nameWidth);
  tree->SetHeaderVisible(false);
  tree->SetBandsVisible(false);
  return tree;
}

// Tells the tick column by its field name, so it works for the report lists and the selection
// trees alike. A null column gives false.
bool IsCheckColumn(const widgets::GridColumn* column) {
  return column && column->FieldName() == QLatin1String("IsSel");
}

// Shown in the selection panel of module 4. It is a narrow literal, decoded with QString::fromUtf8
// where the label is made.
const char* const kPoolNote =
    "说明：\n\n1、选择【全部显示】：显示整个工程的所有台账；\n\n2、选择【合同】：不勾选显示子项，会以同级样式显示全部合同台账；"
    "反之则以树级显示；\n\n3、选择【金额类】或【函件类】：以同级样式显示全部此类型台账。";

}  // namespace

// The order of the steps matters. The centre exists before the body runs because the pages bind
// their trees to its datasets; BuildRibbon comes before the pop-up menu, which reuses its actions;
// the hooks are set after the pages, because they reach into the tree and combo arrays the pages
// fill, and before the groups are loaded.
TfmReportMain::TfmReportMain(QWidget* parent) : TfmBaseClassB(parent), centre_(std::make_unique<TReportCentre>()) {
  setObjectName(QStringLiteral("fmReportMain"));
  setWindowTitle(QStringLiteral("报表中心"));
  plBaseTop->hide();

  // The navigation bar of the pages.
  NavBarRpt = new widgets::NavBar(plBaseLeft);
  NavBarRpt->setObjectName(QStringLiteral("NavBarRpt"));
  widgets::NavBarGroup* group = NavBarRpt->AddGroup(QStringLiteral("选择分类"));
  // The module number travels as text in the item's hint and is read back with toInt on a click. A
  // hint that is no number gives 0, which ShowModulePage ignores.
  for (int module = 1; module <= kReportModuleCount; ++module)
    NavBarRpt->AddItem(group, ReportModule(module).navItem, QString::number(module));
  Column(plBaseLeft)->addWidget(NavBarRpt);
  plBaseLeft->setMinimumWidth(150);
  plBaseLeft->show();
  connect(NavBarRpt, &widgets::NavBar::LinkClick, this,
          [this](widgets::NavBarItem* item) { ShowModulePage(item->Hint().toInt()); });

  QVBoxLayout* client = Column(plBaseClient);
  BuildRibbon(plBaseClient);
  client->addWidget(RibbonRpt);
  pgControlRpt = new QStackedWidget(plBaseClient);
  pgControlRpt->setObjectName(QStringLiteral("pgControlRpt"));
  // Pages are added in module order, so module 3 sits at stack index 2. ShowModulePage relies on
  // index = module - 1.
  for (int module = 1; module <= kReportModuleCount; ++module) pgControlRpt->addWidget(BuildPage(module));
  client->addWidget(pgControlRpt, 1);

  // The list's pop-up menu, shared by the four lists.
  pmRpt = new QMenu(this);
  pmRpt->setObjectName(QStringLiteral("pmRpt"));
  pmRpt->addAction(actUpdateRptName);
  pmRpt->addAction(actRptReName);
  pmRpt->addSeparator();
  for (QAction* a : {actPreviewRpt_Less, actPrintRpt_Less, actExportXLS_Less, actExportPDF_Less}) pmRpt->addAction(a);
  // These four are actions of the menu's own that trigger the ribbon's actions. UpdatePopupMenu
  // can therefore disable them when nothing is ticked and leave the ribbon buttons as they are.
  popupPreview_ = pmRpt->addAction(QStringLiteral("预览"), actPreviewRpt, &QAction::trigger);
  popupPrint_ = pmRpt->addAction(QStringLiteral("打印"), actPrintRpt, &QAction::trigger);
  popupXls_ = pmRpt->addAction(actExportXLS->text(), actExportXLS, &QAction::trigger);
  popupPdf_ = pmRpt->addAction(actExportPDF->text(), actExportPDF, &QAction::trigger);
  pmRpt->addSeparator();
  // The current module is read when the entry is chosen, not when the menu is built; that lets one
  // menu serve all four lists.
  pmRpt->addAction(QStringLiteral("全选"), this, [this] { centre_->SetAllChecks(centre_->CurrentModule, 1); });
  pmRpt->addAction(QStringLiteral("全消"), this, [this] { centre_->SetAllChecks(centre_->CurrentModule, 0); });
  pmRpt->addSeparator();
  pmRpt->addAction(actExportRpt);
  pmRpt->addAction(actImportRpt);
  pmRpt->addSeparator();
  pmRpt->addAction(actDeleteRpt);
  pmRpt->addSeparator();
  groupSelect_ = pmRpt->addMenu(QStringLiteral("报表组选择"));
  QMenu* maintain = pmRpt->addMenu(QStringLiteral("报表组维护"));
  // Unlike the page's own maintenance button, these two entries do not rebuild the group menus.
  // The list's context-menu handler calls UpdatePopupMenu before it opens this menu, and that
  // rebuilds them.
  maintain->addAction(QStringLiteral("创建报表组"), this, [this] { CreateReportGroup(centre_->CurrentModule); });
  maintain->addAction(QStringLiteral("删除当前报表组"), this, [this] { DeleteReportGroup(centre_->CurrentModule); });
  copyMenu_ = pmRpt->addMenu(QStringLiteral("报表复制"));
  copyCurrent_ = copyMenu_->addMenu(QStringLiteral("复制当前报表至"));
  copyChecked_ = copyMenu_->addMenu(QStringLiteral("复制勾选报表至"));
  moveMenu_ = pmRpt->addMenu(QStringLiteral("报表移动"));
  moveCurrent_ = moveMenu_->addMenu(QStringLiteral("移动当前报表至"));
  moveChecked_ = moveMenu_->addMenu(QStringLiteral("移动勾选报表至"));
  pmRpt->addSeparator();
  pmRpt->addAction(QStringLiteral("报表设计器"), actTablewright, &QAction::trigger);

  // The hooks capture this window, so the destructor clears them before the widgets go.
  centre_->OnGroupsChanged = [this](int module) { SyncGroupCombo(module); };
  centre_->OnListLoaded = [this](int module) { TreeListSelRpt[size_t(module - 1)]->FullExpand(); };
  // The hook receives just a dataset, so the tree is found by comparing addresses: the trees of
  // units, materials and stages are gathered and the one bound to this dataset is expanded.
  centre_->OnTreeLoaded = [this](db::DataSet& data) {
    std::vector<widgets::TreeList*> trees(TreeListSelGC.begin(), TreeListSelGC.end());
    trees.insert(trees.end(), TreeListSelCL.begin(), TreeListSelCL.end());
    trees.push_back(TreeListSelJD_JLGL);
    for (widgets::TreeList* tree : trees)
      if (tree && tree->DataSet() == &data) tree->FullExpand();
  };
  // The centre's selection entries are prepared first and then copied into the combos; the other
  // way round the combos would show the entries from before.
  InitSelectionPanels();
  SyncSelectionCombos();
  for (int module = 1; module <= kReportModuleCount; ++module)
    centre_->LoadReportGroup(module, TReportCentre::DefaultGroup(module));
  ShowModulePage(1);
}

// The centre is a member and is destroyed right after this body, while the child widgets live on
// until the QWidget base destructor deletes them. The trees must therefore let go of the centre's
// datasets here, or they would hold pointers to destroyed objects. A new tree bound to the centre
// has to be added to this list.
TfmReportMain::~TfmReportMain() {
  centre_->OnGroupsChanged = nullptr;
  centre_->OnListLoaded = nullptr;
  centre_->OnTreeLoaded = nullptr;
  for (widgets::TreeList* tree : TreeListSelRpt) tree->SetDataSet(nullptr, {}, {}, {});
  for (widgets::TreeList* tree : TreeListSelGC) tree->SetDataSet(nullptr, {}, {}, {});
  for (widgets::TreeList* tree : TreeListSelCL) tree->SetDataSet(nullptr, {}, {}, {});
  TreeListSelJD_JLGL->SetDataSet(nullptr, {}, {}, {});
}

// An operation above 0 connects the action to ReportDoPrint: 1 previews, 2 prints, 3 exports XLS
// and 4 exports PDF. With all set it works on the ticked reports, otherwise on the current one.
// Operation 0 leaves the action unconnected, and BuildRibbon connects it itself.
QAction* TfmReportMain::MakeAction(const char* name, const char* caption, int operation, bool all) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(QString::fromLatin1(name));
  if (operation > 0) connect(action, &QAction::triggered, this, [this, operation, all] { ReportDoPrint(*this, operation, all); });
  return action;
}

void TfmReportMain::BuildRibbon(QWidget* parent) {
  actPreviewRpt = MakeAction("actPreviewRpt", "预览报表", 1, true);
  actPreviewRpt_Less = MakeAction("actPreviewRpt_Less", "预览当前报表", 1, false);
  actPrintRpt = MakeAction("actPrintRpt", "批量打印报表", 2, true);
  actPrintRpt_Less = MakeAction("actPrintRpt_Less", "打印当前报表", 2, false);
  actExportXLS = MakeAction("actExportXLS", "导出为XLS", 3, true);
  actExportXLS_Less = MakeAction("actExportXLS_Less", "导出当前报表为XLS", 3, false);
  actExportPDF = MakeAction("actExportPDF", "导出为PDF", 4, true);
  actExportPDF_Less = MakeAction("actExportPDF_Less", "导出当前报表为PDF", 4, false);
  actRefreshRpt = MakeAction("actRefreshRpt", "刷新报表", 0, false);
  actTablewright = MakeAction("actTablewright", "打开报表设计器", 0, false);
  actUpdateRptName = MakeAction("actUpdateRptName", "修改当前报表", 0, false);
  actRptReName = MakeAction("actRptReName", "重命名", 0, false);
  actDeleteRpt = MakeAction("actDeleteRpt", "删除当前报表", 0, false);
  actImportRpt = MakeAction("actImportRpt", "导入报表格式文件", 0, false);
  actExportRpt = MakeAction("actExportRpt", "导出当前报表格式文件", 0, false);
  // The group sub-menus hold copies of the centre's group names, so they are rebuilt after the
  // lists have been read again.
  connect(actRefreshRpt, &QAction::triggered, this, [this] {
    centre_->RefreshReportLists();
    RebuildGroupMenus();
  });
  connect(actTablewright, &QAction::triggered, this, [] { StartReportDesigner(); });
  connect(actUpdateRptName, &QAction::triggered, this, [this] { EditReportTemplate(centre_->CurrentModule); });
  connect(actRptReName, &QAction::triggered, this, [this] { RenameReportTemplate(centre_->CurrentModule); });
  connect(actDeleteRpt, &QAction::triggered, this, [this] { DeleteReportTemplate(centre_->CurrentModule); });
  connect(actImportRpt, &QAction::triggered, this, [this] { ImportReportTemplate(centre_->CurrentModule, this); });
  connect(actExportRpt, &QAction::triggered, this, [this] { ExportReportTemplate(centre_->CurrentModule, this); });

  RibbonRpt = new widgets::Ribbon(parent);
  RibbonRpt->setObjectName(QStringLiteral("RibbonRpt"));
  const int tab = RibbonRpt->AddTab(QStringLiteral("报表"), QStringLiteral("tsReport"));
  // Adds one toolbar group. A null text puts the action itself on the bar; a text makes a second
  // action with that caption which triggers the first, so "编辑报表" on the ribbon runs
  // actUpdateRptName, shown as "修改当前报表" in the pop-up menu.
  const auto bar = [&](const char* caption, std::initializer_list<std::pair<QAction*, const char*>> items) {
    auto* b = new QToolBar(QString::fromUtf8(caption), RibbonRpt);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [action, text] : items) {
      QAction* shown = action;
      if (text) {
        shown = new QAction(QString::fromUtf8(text), b);
        connect(shown, &QAction::triggered, action, &QAction::trigger);
      }
      b->addAction(shown);
    }
    RibbonRpt->AddGroup(tab, b);
  };
  bar("报表设计", {{actTablewright, nullptr}});
  bar("报表操作", {{actPreviewRpt, nullptr}, {actUpdateRptName, "编辑报表"}, {actExportXLS, nullptr}, {actExportPDF, nullptr}});
  bar("打印报表", {{actPrintRpt, nullptr}});
  bar("加载报表", {{actRefreshRpt, nullptr}});
  RibbonRpt->SetTabsVisible(false);
}

// Builds the page with the selection panel on the left and the group chooser and report list on
// the right. The page has no parent until the stack takes it over, and the widgets needed later
// are stored under module - 1.
QWidget* TfmReportMain::BuildPage(int module) {
  const TReportModule& m = ReportModule(module);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ts") + m.code);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 4, 4, 4);
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  row->addWidget(splitter);
  splitter->addWidget(BuildSelectionPanel(module));

  // Being created with the splitter as parent is enough for QSplitter to take the frame in. It
  // follows the selection panel and so becomes index 1 for the stretch factors below.
  auto* reports = new QFrame(splitter);
  QVBoxLayout* column = Column(reports);
  column->addWidget(Heading(QStringLiteral("报表组选择"), reports));
  auto* groupRow = new QHBoxLayout;
  auto* combo = new QComboBox(reports);
  // Module 4 uses the fixed suffix "POOL" here, while its page and its report tree use the
  // module's code.
  combo->setObjectName(QStringLiteral("CbbRptGroup_") + (module == 4 ? QStringLiteral("POOL") : m.code));
  CbbRptGroup[size_t(module - 1)] = combo;
  groupRow->addWidget(combo, 1);
  auto* maintain = new QToolButton(reports);
  maintain->setText(QStringLiteral("报表维护"));
  maintain->setPopupMode(QToolButton::InstantPopup);
  maintain->setMinimumWidth(90);
  auto* menu = new QMenu(maintain);
  // These handlers keep the page's own module. The menus are rebuilt afterwards so that the copy,
  // move and select sub-menus show the changed group list.
  menu->addAction(QStringLiteral("创建新报表组"), this, [this, module] { CreateReportGroup(module); RebuildGroupMenus(); });
  menu->addAction(QStringLiteral("删除当前报表组"), this, [this, module] { DeleteReportGroup(module); RebuildGroupMenus(); });
  menu->addAction(QStringLiteral("置当前报表组为缺省组"), this, [module] { SetDefaultReportGroup(module); });
  maintain->setMenu(menu);
  BtnRptMaintain[size_t(module - 1)] = maintain;
  groupRow->addWidget(maintain);
  column->addLayout(groupRow);
  // Runs for a user's choice and for a group picked in the pop-up menu, which sets this combo's
  // index. SyncGroupCombo blocks the signal, so refilling the combo does not select a group again.
  connect(combo, &QComboBox::currentIndexChanged, this, [this, module](int index) { GroupComboChanged(module, index); });

  auto* listHead = new QHBoxLayout;
  listHead->addWidget(Heading(QStringLiteral("选择报表"), reports), 1);
  auto* all = new QPushButton(QStringLiteral("全选"), reports);
  auto* none = new QPushButton(QStringLiteral("全消"), reports);
  listHead->addWidget(all);
  listHead->addWidget(none);
  column->addLayout(listHead);
  connect(all, &QPushButton::clicked, this, [this, module] { centre_->SetAllChecks(module, 1); });
  connect(none, &QPushButton::clicked, this, [this, module] { centre_->SetAllChecks(module, 0); });

  widgets::TreeList* tree = CheckTree(QStringLiteral("TreeListSelRpt_") + m.code, reports, QStringLiteral("ReportName"));
  // GUIDA is the key field and GUIDB the field naming the parent row.
  tree->SetDataSet(&centre_->ReportList(module), QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  TreeListSelRpt[size_t(module - 1)] = tree;
  column->addWidget(tree, 1);
  connect(tree, &widgets::TreeList::CellClick, this, [this, module](const widgets::TreeNode&, widgets::GridColumn* column) {
    if (IsCheckColumn(column)) centre_->ToggleReportCheck(module);
  });
  // A double click on the tick column is left out, otherwise quick ticking would open a preview.
  connect(tree, &widgets::TreeList::CellDblClick, this, [this](const widgets::TreeNode&, widgets::GridColumn* column) {
    if (!IsCheckColumn(column)) actPreviewRpt_Less->trigger();
  });
  connect(tree, &widgets::TreeList::FocusedNodeChanged, this, [this, module] { FocusedReportChanged(module); });
  // The menu is brought up to date before it opens, since its enabled items and group names depend
  // on the current row and group. The position comes in the tree's coordinates and popup needs
  // global ones.
  connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
    UpdatePopupMenu();
    pmRpt->popup(tree->mapToGlobal(pos));
  });
  splitter->setStretchFactor(0, 0);
  // Extra width goes to the report side; the selection panel keeps its size when the window grows.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({300, 500});
  return page;
}

// Which controls appear depends on the module: 1 to 3 have a contract combo and a unit tree, 1
// adds the period, 1 and 2 the material tree, 3 the measurement classes and the stage list, and 4
// has the ledger type alone with its check box and note. The order of the blocks is the order on
// screen.
QWidget* TfmReportMain::BuildSelectionPanel(int module) {
  auto* panel = new QGroupBox(QStringLiteral("选择范围"));
  QVBoxLayout* column = Column(panel, 6);
  const QString code = ReportModule(module).code;
  const auto labelled = [&](const QString& caption, QWidget* widget) {
    column->addWidget(new QLabel(caption, panel));
    column->addWidget(widget);
  };
  // Makes a captioned tree bound to one of the centre's queries, with "00000000" as the parent
  // value of its top rows. The click handler keeps a reference to the query, so data must be an
  // object that lives as long as the window's centre, never a local one.
  const auto treeOf = [&](const QString& name, const QString& caption, db::Query& data) {
    column->addWidget(new QLabel(caption, panel));
    widgets::TreeList* tree = CheckTree(name, panel, QStringLiteral("Name"), 140);
    tree->SetDataSet(&data, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("00000000"));
    column->addWidget(tree, 1);
    connect(tree, &widgets::TreeList::CellClick, this, [&data](const widgets::TreeNode&, widgets::GridColumn* c) {
      if (IsCheckColumn(c)) ToggleTreeCheck(data);
    });
    return tree;
  };
  if (module <= 3) {
    auto* contract = new QComboBox(panel);
    contract->setObjectName(QStringLiteral("CbbSelFWHT_") + code);
    CbbSelFWHT[size_t(module - 1)] = contract;
    labelled(QStringLiteral("项目合同"), contract);
    // Choosing a contract can change what the other combos offer, so all are shown again
    // afterwards. That refill must not count as a new choice, hence the test of syncing_.
    connect(contract, &QComboBox::currentIndexChanged, this, [this, module](int index) {
      if (syncing_) return;
      ChooseContract(module, index);
      SyncSelectionCombos();
    });
  }
  if (module == 1) {
    CbbSelFWQS_JDZF = new QComboBox(panel);
    CbbSelFWQS_JDZF->setObjectName(QStringLiteral("CbbSelFWQS_JDZF"));
    labelled(QStringLiteral("进度分期"), CbbSelFWQS_JDZF);
    connect(CbbSelFWQS_JDZF, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (!syncing_) ChoosePeriod(index);
    });
  }
  if (module <= 2) {
    TreeListSelCL[size_t(module - 1)] =
        treeOf(QStringLiteral("TreeListSelCL_") + code, QStringLiteral("【材料分类】"), centre_->MaterialTree[module - 1]);
  }
  if (module == 3) {
    PnlJLGLCombos = new QWidget(panel);
    QVBoxLayout* combos = Column(PnlJLGLCombos);
    CbbGCLGL_JLGL = new QComboBox(PnlJLGLCombos);
    CbbGCLGL_JLGL->setObjectName(QStringLiteral("CbbGCLGL_JLGL"));
    combos->addWidget(new QLabel(QStringLiteral("工程量管理分类"), PnlJLGLCombos));
    combos->addWidget(CbbGCLGL_JLGL);
    LblGCLGL_MX_JLGL = new QLabel(QStringLiteral("工程量管理详细分类"), PnlJLGLCombos);
    CbbGCLGL_MX_JLGL = new QComboBox(PnlJLGLCombos);
    CbbGCLGL_MX_JLGL->setObjectName(QStringLiteral("CbbGCLGL_MX_JLGL"));
    combos->addWidget(LblGCLGL_MX_JLGL);
    combos->addWidget(CbbGCLGL_MX_JLGL);
    // The detail class starts hidden; SyncSelectionCombos shows it when the chosen class has
    // details.
    LblGCLGL_MX_JLGL->hide();
    CbbGCLGL_MX_JLGL->hide();
    column->addWidget(PnlJLGLCombos);
    connect(CbbGCLGL_JLGL, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (syncing_) return;
      ChooseMeasurementClass(index);
      SyncSelectionCombos();
    });
    connect(CbbGCLGL_MX_JLGL, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (!syncing_) ChooseMeasurementDetailClass(index);
    });
  }
  if (module <= 3)
    TreeListSelGC[size_t(module - 1)] =
        treeOf(QStringLiteral("TreeListSelGC_") + code, QStringLiteral("【子项工程】"), centre_->UnitTree[module - 1]);
  if (module == 3) {
    column->addWidget(new QLabel(QStringLiteral("【阶段信息】"), panel));
    TreeListSelJD_JLGL = CheckTree(QStringLiteral("TreeListSelJD_JLGL"), panel, QStringLiteral("Name"), 140);
    TreeListSelJD_JLGL->SetDataSet(&centre_->StageList, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
    column->addWidget(TreeListSelJD_JLGL, 1);
    connect(TreeListSelJD_JLGL, &widgets::TreeList::CellClick, this,
            [this](const widgets::TreeNode&, widgets::GridColumn* c) {
              if (IsCheckColumn(c)) ToggleStageCheck(centre_->StageList);
            });
  }
  if (module == 4) {
    CbbPool_SelType = new QComboBox(panel);
    CbbPool_SelType->setObjectName(QStringLiteral("CbbPool_SelType"));
    CbbPool_SelType->addItems({QStringLiteral("合同类"), QStringLiteral("金额类"), QStringLiteral("函件类"), QStringLiteral("全部显示")});
    // Adding items to an empty combo selects the first one, so the choice is taken back here. This
    // happens before the signal is connected, so ChoosePoolType is not called until the user
    // chooses.
    CbbPool_SelType->setCurrentIndex(-1);
    labelled(QStringLiteral("台账类型条件"), CbbPool_SelType);
    Cb_IsShowSon = new QCheckBox(QStringLiteral("显示子项信息"), panel);
    Cb_IsShowSon->setObjectName(QStringLiteral("Cb_IsShowSon"));
    // Ticked before its signal is connected, so this line does not write PoolShowSon.
    Cb_IsShowSon->setChecked(true);
    Cb_IsShowSon->hide();
    column->addWidget(Cb_IsShowSon);
    LblPoolNote = new QLabel(QString::fromUtf8(kPoolNote), panel);
    LblPoolNote->setWordWrap(true);
    column->addWidget(LblPoolNote);
    column->addStretch(1);
    connect(CbbPool_SelType, &QComboBox::currentIndexChanged, this, [this](int index) {
      ChoosePoolType(index);
      // Index 0 is "合同类", the one type for which sub-items can be shown or left out; any other
      // choice hides the box but keeps its tick.
      Cb_IsShowSon->setVisible(index == 0);
    });
    connect(Cb_IsShowSon, &QCheckBox::toggled, this, [this](bool on) { centre_->PoolShowSon = on; });
  }
  panel->setMinimumWidth(230);
  return panel;
}

// Refills the combo from the centre's groups. The blocker matters: clear and addItems change the
// current index, and each change would otherwise reach SelectGroup through GroupComboChanged.
void TfmReportMain::SyncGroupCombo(int module) {
  QComboBox* combo = CbbRptGroup[size_t(module - 1)];
  if (!combo) return;
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(centre_->Groups(module));
  combo->setCurrentIndex(centre_->GroupIndex(module));
}

void TfmReportMain::GroupComboChanged(int module, int index) {
  centre_->SelectGroup(module, index);
  // The sub-menus leave out the selected group, so they are out of date once the selection has
  // changed.
  RebuildGroupMenus();
}

// Copies the centre's entries into the combos, never the other way. Two guards keep this silent:
// each combo's signals are blocked while it is filled, and syncing_ makes the handlers return
// early until the end.
void TfmReportMain::SyncSelectionCombos() {
  syncing_ = true;
  const auto fill = [](QComboBox* combo, const QStringList& items, int index) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    // Set last, because addItems on an empty combo has already selected the first entry; an index
    // of -1 leaves the combo without a choice.
    combo->setCurrentIndex(index);
  };
  for (int m = 0; m < 3; ++m) fill(CbbSelFWHT[size_t(m)], centre_->ContractCombos[size_t(m)].Items, centre_->ContractCombos[size_t(m)].Index);
  fill(CbbSelFWQS_JDZF, centre_->PeriodCombo.Items, centre_->PeriodCombo.Index);
  fill(CbbGCLGL_JLGL, centre_->ClassCombo.Items, centre_->ClassCombo.Index);
  fill(CbbGCLGL_MX_JLGL, centre_->DetailClassCombo.Items, centre_->DetailClassCombo.Index);
  const TJLGL_GCLManage* cls = centre_->ClassCombo.Selected();
  // Classes with ProType 3 or 4 have a detail class. Type 3 shows the second combo and makes the
  // panel 160 high; type 1, or no class chosen, hides it and gives 120.
  const bool details = cls && (cls->ProType == 3 || cls->ProType == 4);
  if (LblGCLGL_MX_JLGL) {
    LblGCLGL_MX_JLGL->setVisible(details);
    CbbGCLGL_MX_JLGL->setVisible(details);
    PnlJLGLCombos->setFixedHeight(details ? 160 : 120);
  }
  syncing_ = false;
}

void TfmReportMain::ShowModulePage(int module) {
  if (module < 1 || module > kReportModuleCount) return;
  // Set before the calls below, as RebuildGroupMenus takes its module from the centre.
  centre_->CurrentModule = module;
  pgControlRpt->setCurrentIndex(module - 1);
  WriteReportPageInfo(module);
  RebuildGroupMenus();
}

// Makes the focused row the current report. Nothing changes when the list has no current record or
// the row has an empty GUIDB. In module 3 a row with ProgramIndex 0 is looked up by its
// ReportIniKeyNode; a row with ProgramIndex 5, or any row of another module, is taken as it
// stands.
void TfmReportMain::FocusedReportChanged(int module) {
  db::MemTable& rows = centre_->ReportList(module);
  if (rows.RecNo() < 1 || rows.FieldByName(QStringLiteral("GUIDB")).AsString().isEmpty()) return;
  // A measurement family stands for its variant of the ticked stages.
  if (module == 3 && rows.FieldByName(QStringLiteral("ProgramIndex")).AsInteger() == 0)
    AtJDFindReportBasicInfo(rows.FieldByName(QStringLiteral("ReportIniKeyNode")).AsString(), true);
  else
    SelectCurrentReport(rows);
}

void TfmReportMain::UpdatePopupMenu() {
  const int module = centre_->CurrentModule;
  // Selects the focused report again before the state is asked for, as a right click on the row
  // already in focus need not give a focus change.
  FocusedReportChanged(module);
  const TReportCentre::TPopupState state = centre_->PopupEnabling(module);
  for (QAction* a : {actUpdateRptName, actRptReName, actPreviewRpt_Less, actPrintRpt_Less, actExportXLS_Less,
                     actExportPDF_Less, actExportRpt, actDeleteRpt})
    a->setEnabled(state.current);
  for (QAction* a : {popupPreview_, popupPrint_, popupXls_, popupPdf_}) a->setEnabled(state.checked);
  copyCurrent_->setEnabled(state.current);
  moveCurrent_->setEnabled(state.current);
  copyChecked_->setEnabled(state.checked);
  moveChecked_->setEnabled(state.checked);
  // A parent menu stays open to the user as long as one of its two sub-menus can be used.
  copyMenu_->setEnabled(state.current || state.checked);
  moveMenu_->setEnabled(state.current || state.checked);
  RebuildGroupMenus();
}

// Fills the five sub-menus with the current module's groups except the selected one, since copying
// or moving to the same group makes no sense. The sub-menus are null until the constructor has
// made the pop-up menu, and are then skipped.
void TfmReportMain::RebuildGroupMenus() {
  const int module = centre_->CurrentModule;
  const QStringList groups = centre_->Groups(module);
  const QString selected = centre_->GroupText(module);
  for (QMenu* menu : {groupSelect_, copyCurrent_, copyChecked_, moveCurrent_, moveChecked_}) {
    if (!menu) continue;
    menu->clear();
    for (int i = 0; i < groups.size(); ++i) {
      if (groups[i] == selected) continue;
      const QString group = groups[i];
      // i is the place in the full group list, not in the menu. With groups A, B, C and B
      // selected, the menu shows A and C, and C carries 2. Group and module are captured by value,
      // so an entry keeps the module it was built for.
      menu->addAction(group, this, [this, menu, group, i, module] {
        if (menu == groupSelect_) {
          // The combo is first brought in line with the centre so that i fits its entries. Setting
          // the index then emits the change signal, and GroupComboChanged does the real selecting.
          SyncGroupCombo(module);
          CbbRptGroup[size_t(module - 1)]->setCurrentIndex(i);
        } else if (menu == copyCurrent_ || menu == copyChecked_) {
          CopyReportTemplates(module, group, menu == copyChecked_);
        } else {
          MoveReportTemplates(module, group, menu == moveChecked_);
        }
      });
    }
  }
}

void TfmReportMain::ModuleOpened() { centre_->ModuleOpened(); }

// Other message types are ignored, and the base class's handler is not called.
void TfmReportMain::DoMsgInfo(const TMsgInfoEvent& event) {
  if (event.MsgType == 1125) centre_->ReopenRptFieldIni();
}

// The refresh message is answered here with 0 and does not reach the base class. The selections
// are read again first, then the combos are refilled from them.
sys::LResult TfmReportMain::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (message == WM_REPORTREFRESH) {
    RefreshReportSelections();
    SyncSelectionCombos();
    return 0;
  }
  return TfmBaseClassB::WndProc(message, wParam, lParam);
}

// Switches the whole window, so the ribbon, lists and selection panels cannot be used while it is
// disabled.
void TfmReportMain::SetRunEnabled(bool enabled) { setEnabled(enabled); }

// Finds the control by its object name at any depth, so the names given in the build methods are
// part of the contract with the caller: after a renaming the focus silently stays where it is. Qt
// gives no focus to a disabled widget, so the window must be enabled again first.
void TfmReportMain::FocusSelection(const QString& controlName) {
  if (auto* widget = findChild<QWidget*>(controlName)) widget->setFocus();
}

// The text is the key by which the form is asked for, so it must match the callers' spelling. The
// owner passed to the factory becomes the window's parent.
void RegisterReportForms() {
  RegisterModuleFormClass(QStringLiteral("TfmReportMain"), [](QWidget* owner) { return new TfmReportMain(owner); });
}
