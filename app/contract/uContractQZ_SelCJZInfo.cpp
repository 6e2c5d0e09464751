/*
 * Builds the trees and the grid over the base form's datasets and fills those datasets in one of
 * two ways: from a contract's bill through the TVisaBillPick helper, or straight from the chosen
 * rows of a fee's pricing. Ticks go through the same helper, not through cell editing. FFeeGUID
 * and FSource have to be set before LoadContractBill, which hands them to the helper, and
 * FLoadMode before LoadSelected, which binds it into its queries. FCallerKind is read when the
 * window is shown and decides which buttons and detail panels stay visible.
 */
#include "app/contract/uContractQZ_SelCJZInfo.h"

#include "app/contract/uVisaGrids.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The key and parent fields link the rows into levels, and root is the parent value that marks a
// top row, so it has to agree with the table: the item trees pass -1, their detail trees 0.
widgets::TreeList* SheetTree(QWidget* holder, const char* name, db::DataSet* data, const char* key, const char* parent,
                             const QString& root, std::initializer_list<TVisaCol> columns) {
  auto* tree = new widgets::TreeList(holder);
  tree->setObjectName(QLatin1String(name));
  AddVisaColumns(*tree, QLatin1String(name), columns);
  tree->SetIndicatorVisible(true);
  tree->SetDataSet(data, QLatin1String(key), QLatin1String(parent), root);
  return tree;
}

// Shared by the detail trees of the bill items and of the measures, so a column changed here
// changes in both.
const std::initializer_list<TVisaCol> kLineColumns = {
    {"Code", "编号", 90},         {"Name", "名称", 140},        {"Unit", "单位", 50},        {"GCL", "工程量", 70, "", false, 1},
    {"ZHDJ", "综合单价", 70, "", false, 1}, {"ZHHJ", "综合合价", 70, "", false, 1}, {"RGDJ", "人工单价", 70, "", false, 1},
    {"RGHJ", "人工合价", 70, "", false, 1}, {"CLDJ", "材料单价", 70, "", false, 1}, {"CLHJ", "材料合价", 70, "", false, 1},
    {"JXDJ", "机械单价", 70, "", false, 1}, {"JXHJ", "机械合价", 70, "", false, 1}, {"ZHFDJ", "综合费单价", 80, "", false, 1},
    {"ZHFHJ", "综合费合价", 80, "", false, 1}, {"Remarks", "备注", 100}};

}  // namespace

TfmContractQZ_SelCJZInfo::TfmContractQZ_SelCJZInfo(QWidget* parent) : TfmVisaBillForm(parent) {
  setObjectName(QStringLiteral("TfmContractQZ_SelCJZInfo"));
  setWindowTitle(QStringLiteral("选用合同清单"));
  // The base constructor has finished by now, so its sheets can be handed to the helper.
  pick_ = std::make_unique<TVisaBillPick>(Sheets());

  const std::initializer_list<TVisaCol> itemColumns = {
      {"IsSel", "选择", 45}, {"Code", "编码", 110}, {"Name", "名称", 180}, {"YSGCL", "原始工程量", 80, "", false, 1},
      {"Unit", "单位", 50},  {"Price", "单价", 80, "", false, 1},        {"Money", "合价", 90, "", false, 1}};
  tlFBFX = SheetTree(pageFBFX, "tlFBFX", qryFBFX, "AutoID", "PID", QStringLiteral("-1"), itemColumns);
  tlFBFXMX = SheetTree(pageFBFX, "tlFBFXMX", qryFBFXMX, "AutoID", "PID", QStringLiteral("0"), kLineColumns);
  PlaceListWithDetails(pageFBFX, tlFBFX, tlFBFXMX, false);
  tlDJCS = SheetTree(pageDJCS, "tlDJCS", qryCSXM, "AutoID", "PID", QStringLiteral("-1"), itemColumns);
  tlCSXMMX = SheetTree(pageDJCS, "tlCSXMMX", qryCSXMMX, "AutoID", "PID", QStringLiteral("0"), kLineColumns);
  PlaceListWithDetails(pageDJCS, tlDJCS, tlCSXMMX, true);
  // Sits on qryCSXM like tlDJCS, so the two trees share one current row and one set of rows. It
  // has no IsSel column: nothing can be ticked here.
  tlZJCS = SheetTree(pageZJCS, "tlZJCS", qryCSXM, "AutoID", "PID", QStringLiteral("-1"),
                     {{"Code", "编码", 110}, {"Name", "名称", 180}, {"Unit", "单位", 50}, {"Money", "合价", 90, "", false, 1}});
  pageZJCS->layout()->addWidget(tlZJCS);
  tlQTXM = SheetTree(pageQTXM, "tlQTXM", qryQTXM, "GUIDA", "GUIDB", QString(),
                     {{"Name", "名称", 200}, {"GCL", "工程量", 90}, {"Price", "单价", 70, "", false, 2},
                      {"Unit", "单位", 60}, {"HJ", "合价（金额）", 100, "", false, 1}});
  pageQTXM->layout()->addWidget(tlQTXM);
  gdGLJ = new widgets::GridView(pageGLJ);
  gdGLJ->setObjectName(QStringLiteral("gdGLJ"));
  AddVisaColumns(*gdGLJ, QStringLiteral("gdGLJ"),
                 {{"Code", "材料编码", 90}, {"Name", "材料名称", 150}, {"GGXH", "规格型号", 100}, {"Unit", "单位", 50},
                  {"HTSL", "合同数量", 80, "", false, 1}, {"JJ", "基价", 70, "", false, 1}, {"TJ", "调价", 70, "", false, 1}});
  gdGLJ->SetDataSet(qryGLJ);
  pageGLJ->layout()->addWidget(gdGLJ);
  tlFYHZ = SheetTree(pageFYHZ, "tlFYHZ", qryFYHZ, "GUIDA", "GUIDB", QString(),
                     {{"Code", "费用编号", 80}, {"Name", "费用名称", 160}, {"JSGS", "计算公式", 200},
                      {"FL", "费率", 60, "", false, 2}, {"Money", "金额", 100, "", false, 1}});
  pageFYHZ->layout()->addWidget(tlFYHZ);
  // With editing off in every tree, a tick can only come from the click handler connected below.
  for (widgets::TreeList* tree : {tlFBFX, tlFBFXMX, tlDJCS, tlCSXMMX, tlZJCS, tlQTXM, tlFYHZ}) {
    widgets::ViewOptions options = tree->Options();
    options.editing = false;
    tree->SetOptions(options);
  }
  for (widgets::TreeList* list : {tlFBFX, tlDJCS}) {
    // The check box only displays the value. Were it editable, the editor and ToggleSelection
    // could both act on one click.
    widgets::EditorProperties check = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
    check.readOnly = true;
    list->ColumnByFieldName(QStringLiteral("IsSel"))->SetProperties(check);
    // Captured by value, so each of the two connections keeps its own answer to which list was
    // clicked.
    const bool measures = list == tlDJCS;
    connect(list, &widgets::TreeList::CellClick, this, [this, measures](const widgets::TreeNode&, widgets::GridColumn* column) {
      // The tick comes first and the detail refresh follows on every click. A click on another
      // column, or on none, only refreshes the details.
      if (column && column->FieldName() == QLatin1String("IsSel")) ToggleSelection(measures);
      measures ? ShowMeasureDetails() : ShowItemDetails();
    });
  }
  pcMeasures->setCurrentIndex(0);

  bottomBar->addStretch(1);
  btnOK = RowButton("btnOK", QStringLiteral("确定"), this, bottomBar);
  btnCancel = RowButton("btnCancel", QStringLiteral("取消"), this, bottomBar);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfmContractQZ_SelCJZInfo::~TfmContractQZ_SelCJZInfo() = default;

QString TfmContractQZ_SelCJZInfo::ItemsFilter(const QString& unit) const {
  return QStringLiteral("GUIDE = ") + FilterLiteral(unit);
}
// CsType 2 stands for the unit-price measures here and in LoadSelected's query, so the two have to
// change together.
QString TfmContractQZ_SelCJZInfo::UnitMeasuresFilter(const QString& unit) const {
  return QStringLiteral("GUIDE = ") + FilterLiteral(unit) + QStringLiteral(" And CsType = 2");
}
// Works on CsType 1, so no row can pass both this filter and the unit-price one, although both
// kinds are kept in the same dataset.
QString TfmContractQZ_SelCJZInfo::TotalMeasuresFilter(const QString& unit) const {
  return QStringLiteral("GUIDE = ") + FilterLiteral(unit) + QStringLiteral(" And CsType = 1 And ProID = 1");
}
QString TfmContractQZ_SelCJZInfo::ResourcesFilter(const QString& unit) const {
  return QStringLiteral("GUIDE = ") + FilterLiteral(unit);
}

// Fee key and source are copied into the helper on each call; changing FFeeGUID or FSource
// afterwards has no effect on it until the next load.
void TfmContractQZ_SelCJZInfo::LoadContractBill(const QString& contractKey, int contractNumber, int selection) {
  FContractGUID = contractKey;
  pick_->FeeKey = FFeeGUID;
  pick_->Source = FSource;
  TProgressShown progress(TVisaBillPick::kLoadSteps, QStringLiteral("正在读取数据，请稍后..."));
  // Opened before the controls are disabled, so a failure here leaves nothing to switch back on.
  OpenTables();
  for (db::Query* q : Datasets()) q->DisableControls();
  try {
    pick_->LoadContractBill(contractKey, contractNumber, selection, [&progress] { progress.Step(); });
  } catch (...) {
    for (db::Query* q : Datasets()) q->EnableControls();
    throw;
  }
  for (db::Query* q : Datasets()) q->EnableControls();
  // Expanded only after the controls are back, when the tree can see the loaded nodes.
  tvTree->FullExpand();
}

// Gives three datasets their own query after OpenTables; the others stay as OpenTables leaves
// them. The key passed in also replaces FFeeGUID.
void TfmContractQZ_SelCJZInfo::LoadSelected(const QString& feeKey) {
  FFeeGUID = feeKey;
  for (db::Query* q : Datasets()) q->DisableControls();
  OpenTables();
  // Has to end in a plain condition, because the measures query appends one more And to it. Mode
  // and fee key are bound as parameters.
  const QString chosen = QStringLiteral(" Where IsSel=1 And IsDel >= 0 And Method = :m And GUIDC = :f");
  const std::pair<db::Query*, QString> reads[] = {
      {qryTree, QStringLiteral("Select * From QZZJ_EditHTQD_Tree") + chosen},
      {qryFBFX, QStringLiteral("Select * From QZZJ_EditHTQD_FBFX") + chosen},
      {qryCSXM, QStringLiteral("Select * From QZZJ_EditHTQD_CSXM") + chosen + QStringLiteral(" And Cstype=2")}};
  for (const auto& [query, sql] : reads) {
    query->Close();
    query->SetSQL(sql);
    query->SetParam(QStringLiteral("m"), FLoadMode);
    query->SetParam(QStringLiteral("f"), feeKey);
    query->Open();
    // Tree nodes are only read; the replacement below concerns items and measures.
    if (query == qryTree) continue;
    // The approved quantity and amount stand for the rows' quantity and amount; nothing is written.
    for (query->First(); !query->Eof(); query->Next()) {
      query->Edit();
      query->FieldByName(QStringLiteral("IsSel")).SetAsInteger(1);
      // A row with an original quantity of 100 and an approved quantity of 80 shows 80 from here
      // on; the 100 is no longer in the dataset.
      query->FieldByName(QStringLiteral("YSGCL")).SetValue(query->FieldByName(QStringLiteral("SDGCL")).Value());
      query->FieldByName(QStringLiteral("Money")).SetValue(query->FieldByName(QStringLiteral("SDMoney")).Value());
      query->Post();
    }
    query->CommitUpdates();
    // The loop ended behind the last row, so the cursor is brought back for the views.
    query->First();
  }
  for (db::Query* q : Datasets()) q->EnableControls();
  tvTree->FullExpand();
}

void TfmContractQZ_SelCJZInfo::ToggleSelection(bool measures) {
  db::Query* list = measures ? qryCSXM : qryFBFX;
  // A closed or empty list has no current row to tick, and the helper is told only which list is
  // meant, not which row.
  if (!list->Active() || list->IsEmpty()) return;
  pick_->ToggleSelection(measures);
}

// Runs at each showing and after the base class, so the page, title and visibility set here are
// the ones that last.
void TfmContractQZ_SelCJZInfo::showEvent(QShowEvent* event) {
  TfmVisaBillForm::showEvent(event);
  for (QTabWidget* tabs : findChildren<QTabWidget*>()) tabs->tabBar()->hide();
  pcSheets->setCurrentIndex(0);
  pcMeasures->setCurrentIndex(0);
  // For these callers the sheets and the price breakdowns behind the hidden widgets are out of
  // reach. The quantity heading loses its "original" because LoadSelected has put the approved
  // quantity into YSGCL.
  if (FCallerKind > 0) {
    for (QPushButton* b : {btnQTXM, btnGLJ, btnFYHZ}) b->hide();
    for (QWidget* details : {pnFBFXDetail, pnCSXMDetail}) details->hide();
    for (widgets::TreeList* list : {tlFBFX, tlDJCS})
      list->ColumnByFieldName(QStringLiteral("YSGCL"))->SetCaption(QStringLiteral("工程量"));
  }
  tvTree->FullExpand();
  if (qryTree->Active()) qryTree->First();
  setWindowTitle(QStringLiteral("选用合同清单"));
  // Comes last, once the tree is expanded and its dataset stands on the first row.
  SelectFirstLeaf();
}
