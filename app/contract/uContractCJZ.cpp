/*
 * Builds the window that shows a priced bill and switches it between reviewing, viewing and
 * clearance. The constructor lays out the project tree beside three page sets and binds each grid
 * and tree to a dataset of FData; the rules for number texts and colours are hooked on before any
 * data is shown. The caller's settings take effect on the first show, which picks tabs, bands and
 * editable columns and then sets showing_. From then on a focus change in the project tree goes to
 * tvListClick. Every way of closing that has not passed through Finish is treated as a cancel.
 */
#include "app/contract/uContractCJZ.h"

#include "app/contract/uCJZReader.h"
#include "app/tools/uRadix.h"
#include "platform/db/Field.h"
#include "platform/widgets/DataSetModelBase.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One column of a grid or tree as plain literals. The texts are UTF-8 and are converted only when
// the column is created; the field name must be Latin-1, as it also becomes part of the column's
// object name.
struct TCol {
  const char* field;
  const char* caption;
  int width;
  // The bill trees show bands only: each column has a band of its own, captioned by the column
  // unless a group name must say what it is (the labour prices' 单价 and 合价).
  const char* band = "";
};

// An empty band text falls back to the caption: "Unit" gets the band "单位", while "BaseDERGF" with
// the caption "单价" gets "定额人工费单价". Without the group name the two 单价 columns of a bill would fall
// into one band.
QString BandCaption(const TCol& c) { return QString::fromUtf8(*c.band ? c.band : c.caption); }

// Creates the columns in list order, all read-only; the clearance layout later opens the few that
// can be edited. With banded set, the distinct band captions are collected first, in order of
// first appearance, and columns with the same band caption share one band.
void AddColumns(widgets::ColumnView* view, const QString& name, std::initializer_list<TCol> columns, bool banded) {
  view->BeginUpdate();
  QStringList bands;
  if (banded) {
    for (const TCol& c : columns)
      if (!bands.contains(BandCaption(c))) bands << BandCaption(c);
    // The bands must exist before the columns, since a column names its band by position. The
    // position in the list equals the band's position in the view only because the view is new and
    // has no bands yet.
    for (const QString& band : bands) view->CreateBand(band);
  }
  for (const TCol& c : columns) {
    // Object names join view and field, for example "gdPS" and "ClCode" to "gdPSClCode". In
    // kItemColumns "BaseDERGF" is the seventh distinct caption, so it goes to band 6; a view
    // without bands passes -1.
    widgets::GridColumn* column =
        view->CreateColumn(name + QLatin1String(c.field), QString::fromUtf8(c.caption), QLatin1String(c.field), c.width,
                           banded ? int(bands.indexOf(BandCaption(c))) : -1);
    column->SetEditing(false);
  }
  view->SetBandsVisible(banded);
  view->SetIndicatorVisible(true);
  view->EndUpdate();
}

// A plain grid without bands. The parent may be null, and then the grid has no owner until Page
// takes it. Its columns are complete before the dataset is attached.
widgets::GridView* Grid(QWidget* parent, const char* name, db::DataSet& data, std::initializer_list<TCol> columns) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  AddColumns(grid, QLatin1String(name), columns, false);
  grid->SetDataSet(&data);
  return grid;
}

// A tree built from flat rows: key names the field that identifies a row, parentField the one that
// points to its parent. The pair differs between datasets (AutoID/PID, DataID/Parent,
// GUIDA/GUIDB), so it must match the dataset given.
widgets::TreeList* Tree(QWidget* parent, const char* name, db::DataSet& data, const char* key, const char* parentField,
                        std::initializer_list<TCol> columns, bool banded = false) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  AddColumns(tree, QLatin1String(name), columns, banded);
  tree->SetDataSet(&data, QLatin1String(key), QLatin1String(parentField), QStringLiteral("0"));
  return tree;
}

// Stacks the children on a new tab and becomes their owner, which the views and memos created with
// a null parent rely on. On "项目信息" the tree gets stretch 1 and the label and memo 0; two grids on
// one page share the height equally, and a nested tab set also gets stretch 1.
QWidget* Page(QTabWidget* tabs, const QString& caption, std::initializer_list<QWidget*> children) {
  auto* page = new QWidget(tabs);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* child : children) {
    child->setParent(page);
    // Only the grids and trees take the spare height; a caption stays on its memo.
    layout->addWidget(child, child->inherits("QPlainTextEdit") || child->inherits("QLabel") ? 0 : 1);
  }
  tabs->addTab(page, caption);
  return page;
}

QTabWidget* Tabs(QWidget* parent, const char* name) {
  auto* tabs = new QTabWidget(parent);
  tabs->setObjectName(QLatin1String(name));
  return tabs;
}

// Made without a parent, so the caller must hand it to Page. The height limit keeps the memo a
// strip below its tree.
QPlainTextEdit* Memo(const char* name) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QLatin1String(name));
  memo->setReadOnly(true);
  memo->setMaximumHeight(80);
  return memo;
}

// The columns of the three bill tree lists.
const std::initializer_list<TCol> kItemColumns = {
    {"Code", "项目编码", 120},      {"Name", "项目名称", 240},
    {"Unit", "单位", 50},           {"ZHDJ", "综合单价", 90},
    {"GCL", "工程量", 90},          {"QBGCL", "清标工程量", 90},
    {"BaseDERGF", "单价", 110, "定额人工费单价"},  {"BaseDERGFHJ", "合价", 110, "定额人工费合价"},
    {"DERGFJP", "单价", 130, "定额人工费纠偏单价"}, {"DERGFJPHJ", "合价", 130, "定额人工费纠偏合价"},
    {"ZHHJ", "综合合价", 100},      {"ZYQD", "主要清单", 60},
    {"Remarks", "备注", 120}};

// The bands of the clearance columns that only some layouts show.
bool IsClearanceBand(const QString& caption) {
  // The prefix covers both correction bands, 纠偏单价 and 纠偏合价, but not the plain "定额人工费单价". The test
  // is on the caption, so a changed band text in the column lists must be changed here too.
  return caption == QStringLiteral("清标工程量") || caption.startsWith(QStringLiteral("定额人工费纠偏"));
}

}  // namespace

// FClearance keeps working on FData, so FData has to be declared before it in the class: members
// are constructed in the order of declaration, not in that of this list. Nothing is loaded here,
// and the use of the window is not yet known.
TfmContractCJZ::TfmContractCJZ(QWidget* parent) : TfmBaseForm(parent), FClearance(FData) {
  setObjectName(QStringLiteral("TfmContractCJZ"));
  setWindowTitle(QStringLiteral("预算合同清单文件"));
  resize(1200, 720);
  auto* main = new QVBoxLayout(this);

  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(4, 2, 4, 2);
  lblTitle = new QLabel(pnlTop);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  top->addWidget(lblTitle);
  top->addWidget(new QLabel(QStringLiteral("导入清标工程量"), pnlTop));
  btnImportCJZ = new QPushButton(QStringLiteral("从CJZ接口文件导入"), pnlTop);
  btnImportCJZ->setObjectName(QStringLiteral("btnImportCJZ"));
  btnImportGCFX = new QPushButton(QStringLiteral("从GCFX接口文件导入"), pnlTop);
  btnImportGCFX->setObjectName(QStringLiteral("btnImportGCFX"));
  chkApplyJP = new QCheckBox(QStringLiteral("使用定额人工费纠偏"), pnlTop);
  chkApplyJP->setObjectName(QStringLiteral("chkApplyJP"));
  top->addWidget(btnImportCJZ);
  top->addWidget(btnImportGCFX);
  top->addWidget(chkApplyJP);
  top->addStretch(1);
  main->addWidget(pnlTop);

  auto* split = new QSplitter(Qt::Horizontal, this);
  tvList = Tree(split, "tvList", FData.qryTree, "AutoID", "PID", {{"Name", "工程项目", 220}});
  tvList->SetHeaderVisible(false);
  tvList->SetIndicatorVisible(false);
  tvList->SetRowHeight(20);
  split->addWidget(tvList);
  pcMain = new QStackedWidget(split);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  split->addWidget(pcMain);
  // Only the page side grows with the window; the project tree keeps its width.
  split->setStretchFactor(1, 1);
  main->addWidget(split, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnExit = new QPushButton(QStringLiteral("关闭"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnExit);
  main->addLayout(buttons);

  // The page widgets' pointers have no value until BuildPages has run, and it needs pcMain from
  // above. Code that touches a grid or tree of the pages belongs after this call.
  BuildPages();
  BindClearanceEdits();

  connect(btnOK, &QPushButton::clicked, this, &TfmContractCJZ::actOKExecute);
  connect(btnExit, &QPushButton::clicked, this, &TfmContractCJZ::actExitExecute);
  connect(btnImportCJZ, &QPushButton::clicked, this, &TfmContractCJZ::actImport_CJZExecute);
  connect(btnImportGCFX, &QPushButton::clicked, this, &TfmContractCJZ::actImport_GCFXExecute);
  connect(tvList, &widgets::TreeList::FocusedNodeChanged, this,
          [this](const widgets::TreeNode&, const widgets::TreeNode&) {
            // Focus also moves while the data is loaded and the window is prepared. Those changes
            // are ignored; showEvent opens the first page set itself once the layout is settled.
            if (showing_) tvListClick();
          });
  // A selected leaf of the project tree stands out.
  tvList->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    // Only a node without children is highlighted, so a selected parent node stays white with
    // black text. Both colours are set for every cell, which replaces the view's own selection
    // colours.
    const widgets::TreeNode node = tvList->NodeOf(info.index);
    const bool leafSelected = node && node.Index() == tvList->FocusedNode().Index() && !node.HasChildren();
    info.background = leafSelected ? QColor(51, 153, 255) : QColor(Qt::white);
    info.textColor = leafSelected ? QColor(Qt::white) : QColor(Qt::black);
  };
}

// FData is a member and is destroyed right after this body, while the child widgets live until the
// QWidget base is destroyed. Views still attached would then point to datasets that are gone, so
// each is detached here. The search is recursive and reaches the views on nested tabs, as Page has
// given each of them a parent.
TfmContractCJZ::~TfmContractCJZ() {
  // The views go before the datasets they show, and tell no one.
  SilenceViews();
  for (widgets::TreeList* tree : findChildren<widgets::TreeList*>()) tree->SetDataSet(nullptr, QString(), QString(), QString());
  for (widgets::GridView* grid : findChildren<widgets::GridView*>()) grid->SetDataSet(nullptr);
}

// Fills pcMain in the order project (0), single project (1), unit project (2). Tab captions serve
// as keys later: showEvent and ShowClearanceLayout find pages by their text, so a renamed tab must
// be renamed there as well.
void TfmContractCJZ::BuildPages() {
  // 工程项目
  pcProject = Tabs(pcMain, "pcProject");
  TreeListXMXX = Tree(nullptr, "TreeListXMXX", FData.qryXMXX, "GUIDA", "GUIDB", {{"Name", "名称", 200}, {"Content", "内容", 400}});
  memNotes = Memo("memNotes");
  auto* notesLabel = new QLabel(QStringLiteral("编制说明："));
  Page(pcProject, QStringLiteral("项目信息"), {TreeListXMXX, notesLabel, memNotes});
  gdGCZJHZ = Grid(nullptr, "gdGCZJHZ", FData.qryGCZJHZ, {{"Fymc", "费用名称", 300}, {"Money", "金额", 140}});
  Page(pcProject, QStringLiteral("工程造价汇总"), {gdGCZJHZ});
  gdPS = Grid(nullptr, "gdPS", FData.qryPS,
              {{"ClCode", "材料编码", 100}, {"ClName", "材料名称", 200}, {"GGXH", "规格型号", 120}, {"DW", "单位", 50},
               {"CLDJ", "单价", 90}, {"CD", "产地", 80}, {"CJ", "厂家", 80}, {"Remarks", "备注", 120}});
  Page(pcProject, QStringLiteral("需评审的材料及设备汇总"), {gdPS});
  gdJSCX = Grid(nullptr, "gdJSCX", FData.qryJSCX, {{"Name", "计算程序", 260}, {"Remarks", "备注", 160}});
  gdJSCXMX = Grid(nullptr, "gdJSCXMX", FData.qryJSCXMX,
                  {{"HDH", "序号", 50}, {"XMMC", "项目名称", 200}, {"JSGSA", "计算基础", 160}, {"JSGSB", "公式描述", 160},
                   {"FL", "费率", 70}, {"FYLB", "费用类别", 80}, {"Remarks", "备注", 120}});
  Page(pcProject, QStringLiteral("定额综合单价计算程序"), {gdJSCX, gdJSCXMX});
  gdBJZB = Grid(nullptr, "gdBJZB", FData.qryBJZB,
                {{"XH", "序号", 50}, {"Name", "名称", 220}, {"Money", "金额", 110}, {"AQWMSGF", "安全文明施工费", 110},
                 {"GF", "规费", 90}, {"Remarks", "备注", 120}});
  Page(pcProject, QStringLiteral("报价总表"), {gdBJZB});
  pcMain->addWidget(pcProject);

  // 单项工程
  pcSingle = Tabs(pcMain, "pcSingle");
  gdDXGCXX = Grid(nullptr, "gdDXGCXX", FData.qryDXGCXX, {{"Name", "名称", 200}, {"Content", "内容", 400}});
  Page(pcSingle, QStringLiteral("单项工程信息"), {gdDXGCXX});
  // A nested tab set is created without a parent, filled, and then put on a page of the outer set,
  // which takes ownership. pcMeasures, pcOther and pcMaterials follow the same pattern.
  pcFeatures = Tabs(nullptr, "pcFeatures");
  gdDXGCTZ = Grid(nullptr, "gdDXGCTZ", FData.qryDXGCTZ, {{"Code", "编码", 80}, {"Name", "名称", 200}, {"Content", "内容", 300}});
  gdDXGCGK = Grid(nullptr, "gdDXGCGK", FData.qryDXGCGK, {{"Code", "编码", 80}, {"Name", "名称", 200}, {"Content", "内容", 300}});
  Page(pcFeatures, QStringLiteral("工程特征"), {gdDXGCTZ});
  Page(pcFeatures, QStringLiteral("工程概况"), {gdDXGCGK});
  Page(pcSingle, QStringLiteral("工程概况及特征"), {pcFeatures});
  gdDXGCZJHZ = Grid(nullptr, "gdDXGCZJHZ", FData.qryDXGCZJHZ, {{"FyMc", "费用名称", 300}, {"Money", "金额", 140}});
  Page(pcSingle, QStringLiteral("单项工程造价汇总"), {gdDXGCZJHZ});
  pcMain->addWidget(pcSingle);

  // 单位工程
  pcUnit = Tabs(pcMain, "pcUnit");
  gdDWGCXX = Grid(nullptr, "gdDWGCXX", FData.qryDWGCXX, {{"Name", "名称", 200}, {"Content", "内容", 400}});
  Page(pcUnit, QStringLiteral("单位工程信息"), {gdDWGCXX});
  gdDWGCZJHZ = Grid(nullptr, "gdDWGCZJHZ", FData.qryDWGCZJHZ,
                    {{"HDH", "序号", 50}, {"XMMC", "项目名称", 220}, {"JSGSA", "计算基础", 160}, {"JSGSB", "公式描述", 160},
                     {"FL", "费率", 70}, {"Money", "金额", 110}, {"Remarks", "备注", 120}});
  Page(pcUnit, QStringLiteral("单位工程造价汇总"), {gdDWGCZJHZ});
  // Shares kItemColumns with the unit-price measures below, but its rows are linked by DataID and
  // Parent, theirs by AutoID and PID.
  TreeListFBFX = Tree(nullptr, "TreeListFBFX", FData.qryDWFBFX, "DataID", "Parent", kItemColumns, true);
  memXMTZ = Memo("memXMTZ");
  Page(pcUnit, QStringLiteral("分部分项清单"), {TreeListFBFX, memXMTZ});
  pcMeasures = Tabs(nullptr, "pcMeasures");
  // The total-price measures have a column list of their own: calculation base, formula and rate
  // are added, and the correction columns are left out. Code that runs over all three bill trees
  // must therefore expect DERGFJP to be missing here.
  TreeListDWZJCS = Tree(nullptr, "TreeListDWZJCS", FData.qryDWZJCSXM, "AutoID", "PID",
                        {{"Code", "项目编码", 120},
                         {"Name", "项目名称", 220},
                         {"Unit", "单位", 50},
                         {"GCL", "工程量", 80},
                         {"QBGCL", "清标工程量", 90},
                         {"QFJSSM", "计算基础", 120},
                         {"QFJSBDS_ZhongWen", "公式描述", 140},
                         {"QFJSMoney", "金额", 90},
                         {"FL", "费率", 60},
                         {"BaseDERGF", "单价", 110, "定额人工费单价"},
                         {"BaseDERGFHJ", "合价", 110, "定额人工费合价"},
                         {"ZHDJ", "综合单价", 90},
                         {"ZHHJ", "综合合价", 100},
                         {"ZYQD", "主要清单", 60},
                         {"AFLJQ", "按费率计取", 70},
                         {"Remarks", "备注", 120}},
                        true);
  TreeListDWDJCS = Tree(nullptr, "TreeListDWDJCS", FData.qryDWDJCSXM, "AutoID", "PID", kItemColumns, true);
  Page(pcMeasures, QStringLiteral("总价措施清单表"), {TreeListDWZJCS});
  Page(pcMeasures, QStringLiteral("单价措施清单表"), {TreeListDWDJCS});
  Page(pcUnit, QStringLiteral("措施项目清单"), {pcMeasures});
  gdDWPS = Grid(nullptr, "gdDWPS", FData.qryDWPS, {{"Code", "项目编码", 120}, {"Name", "项目名称", 220}, {"Unit", "单位", 50}, {"GCL", "工程量", 90}});
  gdDWPSA = Grid(nullptr, "gdDWPSA", FData.qryDWPSA,
                 {{"Code", "编码", 100}, {"Name", "名称", 200}, {"GGXH", "规格型号", 120}, {"DW", "单位", 50},
                  {"HL", "含量", 80}, {"DJ", "单价", 80}});
  Page(pcUnit, QStringLiteral("需评审及设备的清单消耗量"), {gdDWPS, gdDWPSA});
  pcOther = Tabs(nullptr, "pcOther");
  TreeListZLJE = Tree(nullptr, "TreeListZLJE", FData.qryDWQTXM_ZLJE, "DataID", "Parent",
                      {{"Name", "名称", 240}, {"Unit", "单位", 50}, {"Money", "金额", 110}, {"Remarks", "备注", 140}});
  TreeListZGJ = Tree(nullptr, "TreeListZGJ", FData.qryDWQTXM_ZGJ, "DataID", "Parent",
                     {{"CLCode", "编码", 100}, {"Name", "名称", 200}, {"GGXH", "规格型号", 100}, {"Unit", "单位", 50},
                      {"ZGSL", "暂估数量", 80}, {"ZGDJ", "暂估单价", 80}, {"ZGHJ", "暂估合价", 90}, {"Remarks", "备注", 120}});
  TreeListGCZGJ = Tree(nullptr, "TreeListGCZGJ", FData.qryDWQTXM_GCZGJ, "DataID", "Parent",
                       {{"Name", "工程名称", 220}, {"GCNR", "工程内容", 200}, {"ZGMoney", "暂估金额", 100}, {"Remarks", "备注", 120}});
  TreeListJRG = Tree(nullptr, "TreeListJRG", FData.qryDWQTXM_JRG, "DataID", "Parent",
                     {{"Name", "名称", 220}, {"Unit", "单位", 50}, {"ZDSL", "暂定数量", 80}, {"ZHDJ", "综合单价", 90},
                      {"ZDHJ", "合价", 100}, {"Remarks", "备注", 120}});
  gdZCBFWF = Grid(nullptr, "gdZCBFWF", FData.qryDWQTXM_ZCBFWF,
                  {{"Name", "项目名称", 200}, {"XMJZ", "项目价值", 100}, {"FWNR", "服务内容", 200}, {"JSJC", "计算基础", 120},
                   {"FL", "费率", 60}, {"Money", "金额", 100}});
  gdSP = Grid(nullptr, "gdSP", FData.qryDWQTXM_SP,
              {{"Name", "名称", 220}, {"Unit", "单位", 50}, {"SL", "数量", 80}, {"Price", "单价", 90}, {"HJ", "合价", 100}, {"YJ", "依据", 160}});
  gdQZ = Grid(nullptr, "gdQZ", FData.qryDWQTXM_QZ,
              {{"Name", "名称", 220}, {"Unit", "单位", 50}, {"SL", "数量", 80}, {"Price", "单价", 90}, {"HJ", "合价", 100}, {"YJ", "依据", 160}});
  TreeListQT = Tree(nullptr, "TreeListQT", FData.qryDWQTXM_QT, "DataID", "Parent",
                    {{"PXH", "序号", 60}, {"Name", "名称", 220}, {"Unit", "单位", 50}, {"JSGS", "计算公式", 140},
                     {"FL", "费率", 60}, {"Money", "金额", 100}, {"Remarks", "备注", 120}});
  Page(pcOther, QStringLiteral("暂列金额"), {TreeListZLJE});
  Page(pcOther, QStringLiteral("材料及设备暂估价"), {TreeListZGJ});
  Page(pcOther, QStringLiteral("专业工程暂估价"), {TreeListGCZGJ});
  Page(pcOther, QStringLiteral("计日工"), {TreeListJRG});
  Page(pcOther, QStringLiteral("总承包服务费"), {gdZCBFWF});
  Page(pcOther, QStringLiteral("索赔计价表"), {gdSP});
  Page(pcOther, QStringLiteral("现场签证计价表"), {gdQZ});
  Page(pcOther, QStringLiteral("其他"), {TreeListQT});
  Page(pcUnit, QStringLiteral("其他项目清单"), {pcOther});
  gdDWGFSJQD = Grid(nullptr, "gdDWGFSJQD", FData.qryDWGFSJQD,
                    {{"HDH", "序号", 50}, {"Name", "项目名称", 220}, {"JSGSA", "计算基础", 160}, {"JSGSB", "公式描述", 160},
                     {"FL", "费率", 70}, {"Money", "金额", 110}, {"Remarks", "备注", 120}});
  Page(pcUnit, QStringLiteral("规费和税金清单"), {gdDWGFSJQD});
  gdDWGLJHZ = Grid(nullptr, "gdDWGLJHZ", FData.qryDWGLJHZ,
                   {{"Code", "编码", 100}, {"Name", "名称", 200}, {"GGXH", "规格型号", 120}, {"DW", "单位", 50},
                    {"SL", "数量", 90}, {"DEJ", "定额价", 80}, {"CLDJ", "单价", 80}, {"IsJGCL", "甲供材料", 70}, {"BZ", "备注", 120}});
  // Shows the mark as a check box; it stays read-only until ShowClearanceLayout enables it.
  gdDWGLJHZ->ColumnByFieldName(QStringLiteral("IsJGCL"))->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  Page(pcUnit, QStringLiteral("工料机汇总"), {gdDWGLJHZ});
  gdDWFBRTGCLJSB = Grid(nullptr, "gdDWFBRTGCLJSB", FData.qryDWFBRTGCLJSB,
                        {{"GLCLCode", "材料编码", 100}, {"CLName", "材料名称", 200}, {"GGXH", "规格型号", 120}, {"Unit", "单位", 50},
                         {"SL", "数量", 90}, {"Price", "单价", 90}, {"JHFS", "交货方式", 90}, {"SDDD", "送达地点", 100}, {"Remarks", "备注", 120}});
  Page(pcUnit, QStringLiteral("发包人提供材料及设备"), {gdDWFBRTGCLJSB});
  pcMaterials = Tabs(nullptr, "pcMaterials");
  gdDWZZXXCE = Grid(nullptr, "gdDWZZXXCE", FData.qryDWZZXXCE,
                    {{"GLCLCode", "材料编码", 100}, {"CLMC", "名称", 200}, {"GGXH", "规格型号", 120}, {"Unit", "单位", 50},
                     {"SL", "数量", 90}, {"FXXS", "风险系数", 80}, {"JZPrice", "基准单价", 90}, {"TBPrice", "投标单价", 90},
                     {"FCBRQRPrice", "发承包人确认单价", 120}, {"Remarks", "备注", 120}});
  gdDWJGZSCE = Grid(nullptr, "gdDWJGZSCE", FData.qryDWJGZSCE,
                    {{"CLMC", "名称", 200}, {"GGXH", "规格型号", 120}, {"Unit", "单位", 50}, {"BZQZ", "变值权重", 80},
                     {"JBJGZS", "基本价格指数", 100}, {"XHJGZS", "现行价格指数", 100}});
  Page(pcMaterials, QStringLiteral("造价信息差额调整表"), {gdDWZZXXCE});
  Page(pcMaterials, QStringLiteral("价格指数差额调整表"), {gdDWJGZSCE});
  Page(pcUnit, QStringLiteral("承包人采购主要材料及设备"), {pcMaterials});
  pcMain->addWidget(pcUnit);

  // Comes last because the colour rules capture the bill tree pointers and set a handler on
  // gdDWGLJHZ, which must all exist by now.
  BindDisplayRules();
}

// Hooks the display rules onto the datasets and views. The field rules are applied at each
// opening, so this must run before the datasets are opened. It is meant to run once: a second call
// would wrap every AfterOpen handler again.
void TfmContractCJZ::BindDisplayRules() {
  // Names of rate fields, compared without regard to case. They get the rate format whatever their
  // data type is.
  static const QStringList rates = {"FL", "RGFTZFL", "TZFL", "FXXS", "JBJGZS", "XHJGZS"};
  const auto decorate = [](db::DataSet& data) {
    for (int i = 0; i < data.FieldCount(); ++i) {
      db::Field& field = data.Fields(i);
      const bool rate = rates.contains(field.FieldName(), Qt::CaseInsensitive);
      // A Float field such as a money amount is formatted as a number, a listed rate even when it
      // is stored as text; other fields keep their own text.
      if (field.DataType() != db::FieldType::Float && !rate) continue;
      // Zero shows blank; a rate shows with "%".
      field.OnGetText = [rate](const db::Field& f, QString& text, bool displayText) {
        text = f.IsNull() ? QString() : f.AsString();
        if (displayText) FormatRateText(text, rate ? 4 : 0);
      };
    }
  };
  // Walks the enumeration from 0 up to Count, so the values must be contiguous with Count last. A
  // set added before Count gets the rules without further work.
  for (TCJZSet set = TCJZSet(0); set != TCJZSet::Count; set = TCJZSet(int(set) + 1)) {
    db::Query& data = FData.Set(set);
    // A handler already on the dataset is kept and runs first; replacing it outright would drop
    // whatever it does on opening.
    auto before = data.AfterOpen;
    data.AfterOpen = [decorate, before](db::DataSet& d) {
      if (before) before(d);
      decorate(d);
    };
  }
  // The name of a bill row with its size and model (GGXH).
  for (db::Query* bill : {&FData.qryDWFBFX, &FData.qryDWZJCSXM, &FData.qryDWDJCSXM}) {
    // This handler is already the one set in the loop above, so a bill's opening runs the original
    // handler, then the number rules, then the name rule.
    auto before = bill->AfterOpen;
    bill->AfterOpen = [before](db::DataSet& d) {
      if (before) before(d);
      db::Field* name = d.FindField(QStringLiteral("Name"));
      db::Field* model = d.FindField(QStringLiteral("GGXH"));
      // A dataset opened without one of the two fields keeps its plain names. The model pointer
      // captured below belongs to the same dataset as the name field and is fetched anew at every
      // opening.
      if (!name || !model) return;
      // With the name "电缆" and the model "YJV 4x25" the cell shows "电缆 YJV 4x25", while an editor
      // still gets "电缆". A model of blanks only adds nothing.
      name->OnGetText = [model](const db::Field& f, QString& text, bool displayText) {
        text = f.AsString();
        if (displayText && !model->AsString().trimmed().isEmpty()) text += QLatin1Char(' ') + model->AsString();
      };
    };
  }
  // Clearance colours: the cleared quantity and corrected price of bill items and every
  // owner-supplied mark.
  const QColor clearance(237, 199, 213);
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    // FMode is read at drawing time, not captured, so the handler can be set long before the
    // caller chooses the use of the window.
    tree->OnCustomDrawCell = [this, tree, clearance](widgets::CellDrawInfo& info) {
      if (FMode != 2 || !info.column) return;
      const QString field = info.column->FieldName();
      if (field != QLatin1String("QBGCL") && field != QLatin1String("DERGFJP")) return;
      // The cell's index is turned into a dataset row and the mark is read by that row, since the
      // row being drawn is usually not the current record. Without such a row the cell keeps its
      // normal colour.
      auto* model = dynamic_cast<widgets::DataSetModelBase*>(tree->ItemModel());
      db::DataSet* data = tree->DataSet();
      const int row = model ? model->DataSetRow(info.index) : -1;
      if (row < 0 || !data) return;
      // Only rows with ProID 1 are coloured, so the other rows of the tree stay plain in the same
      // two columns.
      if (data->RowValue(row, data->FieldIndex(QStringLiteral("ProID"))).toInt() == 1) info.background = clearance;
    };
  }
  // Here the whole IsJGCL column is coloured, with no test of the row.
  gdDWGLJHZ->OnCustomDrawCell = [this, clearance](widgets::CellDrawInfo& info) {
    if (FMode == 2 && info.column && info.column->FieldName() == QLatin1String("IsJGCL")) info.background = clearance;
  };
}

// Prepares the window on its first show; later show events stop at showing_. FOwnerKind,
// FSourceKind, FMode, FViewOnly and FApplyJP are read here, so the caller must set them before
// showing the window.
void TfmContractCJZ::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (showing_) return;
  tvList->SetRowHeight(20);
  // Every tab set starts on its first page. The clearance layout chooses its own unit page
  // afterwards, which is why this comes before SetupMode.
  for (QTabWidget* tabs : {pcProject, pcSingle, pcUnit, pcMeasures, pcOther, pcMaterials, pcFeatures}) {
    tabs->setCurrentIndex(0);
  }
  // No column headers: the bill trees' bands name their columns.
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS, TreeListZLJE, TreeListZGJ, TreeListJRG,
                                  TreeListQT, TreeListGCZGJ})
    tree->SetHeaderVisible(false);
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    widgets::ViewOptions options = tree->Options();
    options.moving = false;
    tree->SetOptions(options);
  }
  // A fee row or visa is shown as a fee bill whatever mode the caller left, including the default
  // 1. It must be settled before SetupMode and the choice of the first node below.
  if (FOwnerKind == 2) FMode = 0;
  // Looks the tab up by caption, so positions may change; a caption that is not found changes
  // nothing.
  const auto hideTab = [](QTabWidget* tabs, const QString& caption, bool hidden) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == caption) tabs->setTabVisible(i, !hidden);
  };
  // Anything but 2, the default 0 included, is laid out as a package. With source kind 1 "报价总表" is
  // hidden and the three pages named first stay; with 2 it is the reverse.
  const bool pricing = FSourceKind == 2;
  hideTab(pcProject, QStringLiteral("需评审的材料及设备汇总"), pricing);
  hideTab(pcSingle, QStringLiteral("工程概况及特征"), pricing);
  hideTab(pcUnit, QStringLiteral("需评审及设备的清单消耗量"), pricing);
  hideTab(pcProject, QStringLiteral("报价总表"), !pricing);
  gdJSCXMX->ColumnByFieldName(QStringLiteral("FYLB"))->SetVisible(!pricing);
  gdJSCXMX->ColumnByFieldName(QStringLiteral("Remarks"))->SetVisible(!pricing);
  // Has to follow the tab choices above: in clearance mode it decides the visibility of every unit
  // tab anew and so overrides the one set for pcUnit.
  SetupMode(FMode);
  for (widgets::ColumnView* view : std::initializer_list<widgets::ColumnView*>{gdJSCXMX, gdDWGCZJHZ, gdDWGFSJQD})
    view->ColumnByFieldName(QStringLiteral("JSGSB"))->SetVisible(false);
  TreeListDWZJCS->ColumnByFieldName(QStringLiteral("QFJSBDS_ZhongWen"))->SetVisible(false);
  // The formula column stands in a band of its own, so the band is hidden along with the column.
  for (int i = 0; i < TreeListDWZJCS->BandCount(); ++i)
    if (TreeListDWZJCS->Band(i)->Caption() == QStringLiteral("公式描述")) TreeListDWZJCS->Band(i)->SetVisible(false);
  // Set before the first node is chosen, so that a focus change from here on opens its page set.
  // The other modes keep the node that has the focus and call tvListClick directly, as no change
  // would be reported.
  showing_ = true;
  if (FMode == 2)
    SelectFirstUnitProject();
  else
    tvListClick();
}

// Mode 2 goes entirely to the clearance layout. In the others the clearance bands appear only for
// a saved contract bill being viewed: mode 1 with FViewOnly shows them, mode 1 during the review
// of a bill just read hides them, and so does mode 0.
void TfmContractCJZ::SetupMode(int mode) {
  // The pages have no tabs of their own: the tree chooses them.
  pcMain->setCurrentIndex(0);
  if (mode == 2) {
    ShowClearanceLayout();
    return;
  }
  pnlTop->hide();
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    for (int i = 0; i < tree->BandCount(); ++i)
      if (IsClearanceBand(tree->Band(i)->Caption())) tree->Band(i)->SetVisible(mode == 1 && FViewOnly);
  }
}

// Reduces the unit pages to the four that matter for clearance and opens the cells to be filled
// in: quantity and corrected price in the item and unit-price trees, quantity alone in the
// total-price tree, and the IsJGCL mark in the gdDWGLJHZ grid.
void TfmContractCJZ::ShowClearanceLayout() {
  lblTitle->setText(QStringLiteral("清标"));
  pnlTop->show();
  chkApplyJP->setChecked(FApplyJP == 1);
  const QStringList unitPages = {QStringLiteral("分部分项清单"), QStringLiteral("措施项目清单"), QStringLiteral("工料机汇总"),
                                 QStringLiteral("发包人提供材料及设备")};
  // Sets each tab both ways, shown or hidden, so the result does not depend on what was hidden
  // before.
  for (int i = 0; i < pcUnit->count(); ++i) pcUnit->setTabVisible(i, unitPages.contains(pcUnit->tabText(i)));
  pcUnit->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 160px; }"));
  for (int i = 0; i < pcUnit->count(); ++i)
    if (pcUnit->tabText(i) == QStringLiteral("分部分项清单")) pcUnit->setCurrentIndex(i);
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    // Shows the clearance bands with all the others. The formula band is passed over, as it is
    // hidden in every mode.
    for (int i = 0; i < tree->BandCount(); ++i)
      if (tree->Band(i)->Caption() != QStringLiteral("公式描述")) tree->Band(i)->SetVisible(true);
    for (const char* field : {"QBGCL", "DERGFJP"})
      if (widgets::GridColumn* c = tree->ColumnByFieldName(QLatin1String(field))) c->SetEditing(true);
  }
  // The total-price measures have no corrected price.
  if (widgets::GridColumn* c = TreeListDWZJCS->ColumnByFieldName(QStringLiteral("DERGFJP"))) c->SetEditing(false);
  // Used without a null check because BuildPages always creates this column.
  widgets::GridColumn* supplied = gdDWGLJHZ->ColumnByFieldName(QStringLiteral("IsJGCL"));
  supplied->SetEditing(true);
}

// Makes the three bill trees read-only and shows the clearance bands for owner kind 1 only,
// without looking at FViewOnly. Called before the first show, its choice of bands does not last:
// SetupMode decides them again in showEvent. The other bands and the grids are left as they are.
void TfmContractCJZ::SetBandsVisible(int ownerKind) {
  pnlTop->hide();
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    for (int i = 0; i < tree->ColumnCount(); ++i) tree->Column(i)->SetEditing(false);
    for (int i = 0; i < tree->BandCount(); ++i) {
      if (IsClearanceBand(tree->Band(i)->Caption())) tree->Band(i)->SetVisible(ownerKind == 1);
    }
  }
}

// Finish sets finished_ before it closes the dialog, so a close event that follows a confirmed
// result does not run the cancel as well. The event is accepted in either case.
void TfmContractCJZ::closeEvent(QCloseEvent* event) {
  // The title bar's close is "取消": no staged rows stay behind.
  if (!finished_) actExitExecute();
  event->accept();
}

// Qt calls this on Esc. QDialog's own reject is not called, so Esc takes the same path as the "关闭"
// button and cannot skip its work.
void TfmContractCJZ::reject() {
  if (!finished_) actExitExecute();
}

// The flag is set first, because closing may lead back into closeEvent or reject. QDialog::done is
// named explicitly to pass over any override in the base form. A cancel gives 2, not QDialog's
// usual 0, so callers must compare with 1 and not merely test for non-zero.
void TfmContractCJZ::Finish(int result) {
  finished_ = true;
  setResult(result);
  QDialog::done(result);
}
