/*
 * Lets the user price one side of a fee row by physical quantities: a grid holds the rows, and
 * three trees show how the current row's unit price, safety fee, and statutory fees and tax come
 * about. LoadData opens the four queries for a fee row and side, then routes typed cell text to
 * FPricing, which does the calculating; FSide therefore has to be set before it is called. mode_
 * governs what may be touched: 0 edits, 1 only shows, 2 only ticks rows. Rows can also be taken
 * from a workbook, whose file details are left in members for the caller. Closing with OK runs
 * SaveRows, and the window stays open if that fails.
 */
#include "app/contract/uContractQZ_Method_SWL.h"

#include "app/import/uImportXLS.h"
#include "app/contract/uPricingRowsSave.h"
#include "app/contract/uVisaGrids.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The spreadsheet row import; the totals HJ and FYHJ take no part in it.
bool ImportQuantityRows(QWidget*, db::DataSet& target, const QString& keyFields, QString& workbook, db::MemTable& rows) {
  // Each field is remembered with the tag it had, since the fields belong to the caller's dataset
  // and outlive this call. A dataset lacking HJ or FYHJ is simply imported without that step.
  QList<std::pair<db::Field*, int>> totals;
  for (const char* name : {"HJ", "FYHJ"})
    if (db::Field* field = target.FindField(QLatin1String(name))) {
      totals.append({field, field->Tag()});
      field->SetTag(-1);
    }
  // The guard puts the tags back on every way out, an exception from the import included;
  // otherwise the totals would stay marked -1 for all later users of the dataset.
  const auto restore = qScopeGuard([&] {
    for (const auto& [field, tag] : totals) field->SetTag(tag);
  });
  return ImportWorkbookRows(target, keyFields, workbook, rows);
}

// Holds the one import function shared by all windows of this class, created at first use. It is
// handed out by reference so that SetWorkbookRowImport can replace it in place.
TfmContractQZ_Method_SWL::TWorkbookRowImport& WorkbookRowImport() {
  static TfmContractQZ_Method_SWL::TWorkbookRowImport import = &ImportQuantityRows;
  return import;
}

// The position is the set number used elsewhere: LoadData picks a table by it and SaveRows pairs
// the queries with it. 0 is the list, 1 to 3 the details in the order of the pages, so reordering
// the names would load and save rows in the wrong tables.
const char* const kTables[] = {"QZZJ_SWL_List", "QZZJ_SWL_FYMX", "QZZJ_SWL_AQWMSGF", "QZZJ_SWL_GFSJ"};

// Looks for a row whose GUIDB equals this row's GUIDA, scanning by row number instead of moving
// the current record. The scan covers the whole set, so its cost grows with the number of rows.
bool HasChildren(const db::DataSet& d, int row) {
  const QString key = d.RowValue(row, d.FieldIndex(QStringLiteral("GUIDA"))).toString();
  const int parent = d.FieldIndex(QStringLiteral("GUIDB"));
  // An empty key counts as having no children; without that test it would match the top rows,
  // whose GUIDB is empty.
  for (int r = 0; r < d.RecordCount(); ++r)
    if (!key.isEmpty() && d.RowValue(r, parent).toString() == key) return true;
  return false;
}

// The tree is bound to its query at once, though the query is opened only in LoadData. Nesting
// comes from the data: a row hangs under the one whose GUIDA it carries in GUIDB.
widgets::TreeList* DetailTree(QWidget* parent, const char* name, db::Query* data, std::initializer_list<TVisaCol> columns) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  AddVisaColumns(*tree, QLatin1String(name), columns);
  tree->SetDataSet(data, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  return tree;
}

}  // namespace

// Returns the function that was in use, so that a caller can put it back afterwards. The change
// applies to every window of this class, not to a single one.
TfmContractQZ_Method_SWL::TWorkbookRowImport TfmContractQZ_Method_SWL::SetWorkbookRowImport(TWorkbookRowImport import) {
  TWorkbookRowImport previous = std::move(WorkbookRowImport());
  WorkbookRowImport() = std::move(import);
  return previous;
}

// Builds queries, pricing, widgets and handlers, but reads no data. The views and lambdas refer to
// the queries and FPricing, which is why those are created first.
TfmContractQZ_Method_SWL::TfmContractQZ_Method_SWL(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmContractQZ_Method_SWL"));
  setWindowTitle(QStringLiteral("实物量组价"));
  resize(1000, 640);
  // The rows are written by the window's own save only: nothing is marked for the base's writers.
  qryList = CreateQuery(QStringLiteral("qryList"), -1);
  qryFYMX = CreateQuery(QStringLiteral("qryFYMX"), -1);
  qryAQWMSGF = CreateQuery(QStringLiteral("qryAQWMSGF"), -1);
  qryGFSJ = CreateQuery(QStringLiteral("qryGFSJ"), -1);
  // The pricing works on these same four queries, so what it stores shows in the grid and trees
  // without any copying back.
  FPricing = std::make_unique<TQuantityPricing>(*qryList, *qryFYMX, *qryAQWMSGF, *qryGFSJ);

  auto* layout = new QVBoxLayout(this);
  auto* commands = new QHBoxLayout;
  layout->addLayout(commands);
  btnImport = RowButton("btnImport", QStringLiteral("导入Excel文件"), this, commands);
  btnSelGCL = RowButton("btnSelGCL", QStringLiteral("选择工程量"), this, commands);
  btnSelGCL->setEnabled(false);  // it has no action: it keeps its place, never offered for a click
  commands->addStretch(1);

  auto* split = new QSplitter(Qt::Vertical, this);
  layout->addWidget(split, 1);
  gdList = new widgets::GridView(split);
  gdList->setObjectName(QStringLiteral("gdList"));
  AddVisaColumns(*gdList, QStringLiteral("gdList"),
                 {{"Code", "编码", 110, "基本信息"},
                  {"Name", "名称", 180, "基本信息"},
                  {"GCL", "工程量", 80, "基本信息", true, 1},
                  {"Unit", "单位", 50, "基本信息"},
                  {"Price", "单价", 80, "其中单价", false, 1},
                  {"RGF", "人工费", 80, "其中单价", true, 1},
                  {"DERGF", "定额人工费", 90, "其中单价", true, 1},
                  {"CLF", "材料费", 80, "其中单价", true, 1},
                  {"JXF", "机械费", 80, "其中单价", true, 1},
                  {"ZHF", "综合费", 80, "其中单价", true, 1},
                  {"AQWMSGF", "安全文明施工费", 110, "费用", true, 1},
                  {"GF", "规费", 80, "费用", true, 1},
                  {"SJ", "税金", 80, "费用", true, 1},
                  {"HJ", "合价", 80, "合计", false, 1},
                  {"FYHJ", "费用合计", 90, "合计", false, 1},
                  {"PID", "选择", 50, "合计", true}});
  // PID, the tick of select mode, stays hidden until SetReadOnlyMode(2) shows it.
  gdList->ColumnByFieldName(QStringLiteral("HJ"))->SetVisible(false);
  gdList->ColumnByFieldName(QStringLiteral("PID"))->SetVisible(false);
  gdList->ColumnByFieldName(QStringLiteral("PID"))->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  // The button in these three cells opens the menu that switches between a typed amount and one
  // worked out from the detail tree.
  for (const char* fee : {"AQWMSGF", "GF", "SJ"}) {
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    gdList->ColumnByFieldName(QLatin1String(fee))->SetProperties(button);
  }
  gdList->SetIndicatorVisible(true);
  gdList->SetDataSet(qryList);

  auto* lower = new QWidget(split);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  auto* pages = new QHBoxLayout;
  lowerLayout->addLayout(pages);
  btnFYMX = RowButton("btnFYMX", QStringLiteral("单价费用构成明细"), lower, pages);
  btnAQWMSGF = RowButton("btnAQWMSGF", QStringLiteral("安全文明施工费明细"), lower, pages);
  btnGFSJ = RowButton("btnGFSJ", QStringLiteral("规费、税金明细"), lower, pages);
  pages->addStretch(1);
  pcDetail = new QStackedWidget(lower);
  lowerLayout->addWidget(pcDetail, 1);
  tlFYMX = DetailTree(pcDetail, "tlFYMX", qryFYMX,
                      {{"Code", "编号", 80}, {"Name", "名称", 160}, {"Money", "金额", 90, "", true, 1},
                       {"Field", "计价表字段", 100}, {"Remarks", "备注", 160, "", true}});
  tlFYMX->ColumnByFieldName(QStringLiteral("Field"))
      ->SetProperties(widgets::EditorProperties::List(
          {QStringLiteral("人工费"), QStringLiteral("定额人工费"), QStringLiteral("材料费"), QStringLiteral("机械费"),
           QStringLiteral("综合费")}));
  tlAQWMSGF = DetailTree(pcDetail, "tlAQWMSGF", qryAQWMSGF,
                         {{"Code", "编号", 110}, {"Name", "名称", 140}, {"GCL", "工程量", 150, "", true},
                          {"Unit", "单位", 70, "", true}, {"ZHDJ", "综合单价", 90, "", true, 1},
                          {"ZHHJ", "综合合价", 90, "", false, 1}, {"Remarks", "备注", 140, "", true}});
  tlGFSJ = DetailTree(pcDetail, "tlGFSJ", qryGFSJ,
                      {{"Code", "编号", 70}, {"Name", "名称", 130}, {"GS", "公式", 260}, {"FL", "费率", 70, "", true, 2},
                       {"Money", "金额", 90, "", false, 1}, {"HSX", "行属性", 70, "", true}, {"Remarks", "备注", 120, "", true}});
  // The order gives the page numbers: 0 composition, 1 safety fee, 2 statutory fees and tax.
  // ChooseFeeMode passes its kind, 1 or 2, straight to ShowPage and relies on it.
  for (widgets::TreeList* tree : {tlFYMX, tlAQWMSGF, tlGFSJ}) pcDetail->addWidget(tree);
  split->addWidget(gdList);
  split->addWidget(lower);

  auto* bottom = new QHBoxLayout;
  layout->addLayout(bottom);
  bottom->addStretch(1);
  btnOK = RowButton("btnOK", QStringLiteral("确定"), this, bottom);
  btnCancel = RowButton("btnCancel", QStringLiteral("取消"), this, bottom);

  pmFeeMode = new QMenu(this);
  pmFeeMode->setObjectName(QStringLiteral("pmFeeMode"));
  pmSafetyMode = new QMenu(this);
  pmSafetyMode->setObjectName(QStringLiteral("pmSafetyMode"));
  QAction* typed = pmSafetyMode->addAction(QStringLiteral("直接录入费用"), this, [this] { FPricing->SetSafetyMode(0); });
  typed->setObjectName(QStringLiteral("N_Typed"));
  QAction* formula = pmSafetyMode->addAction(QStringLiteral("公式计算费用"), this, [this] { FPricing->SetSafetyMode(1); });
  formula->setObjectName(QStringLiteral("N_Formula"));

  connect(btnImport, &QPushButton::clicked, this, [this] { actImportExecute(); });
  connect(btnFYMX, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(btnAQWMSGF, &QPushButton::clicked, this, [this] { ShowPage(1); });
  connect(btnGFSJ, &QPushButton::clicked, this, [this] { ShowPage(2); });
  connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // Both signals are needed: a click on the row already focused changes no focus, yet should still
  // bring up its details.
  connect(gdList, &widgets::GridView::FocusedRowChanged, this, [this](int, int) { ShowRowDetail(); });
  connect(gdList, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) { ShowRowDetail(); });
  connect(gdList, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex& index, widgets::GridColumn* column) {
    if (mode_ != 0 || !column) return;
    // GF and SJ share the single field GFSJMethod, so both count as kind 2, and switching one
    // switches the other.
    const int kind = column->FieldName() == QLatin1String("AQWMSGF") ? 1 : 2;
    const int method = qryList->FieldByName(kind == 1 ? QStringLiteral("AQWMSGMethod") : QStringLiteral("GFSJMethod")).AsInteger();
    pmFeeMode->clear();
    QAction* direct = pmFeeMode->addAction(QStringLiteral("直接填写金额"), this, [this, kind] { ChooseFeeMode(kind, 0); });
    // Only the way not in force can be chosen. With method 1 (from details) just the direct entry
    // is enabled; with any other value, such as 0, just the detail entry.
    direct->setEnabled(method == 1);
    QAction* detail = pmFeeMode->addAction(QStringLiteral("根据明细计算"), this, [this, kind] { ChooseFeeMode(kind, 1); });
    detail->setEnabled(method != 1);
    PopupMenuBesideEdit(*gdList->FocusView(), index, *pmFeeMode);
  });
  // The fee cells take typing only while their amounts are typed, and no cell of a read-only mode.
  gdList->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column, widgets::EditorProperties& p) {
    // Select mode leaves the PID tick as the one cell that can be changed; view mode leaves none.
    if (mode_ == 1 || (mode_ == 2 && column.FieldName() != QLatin1String("PID"))) {
      p.readOnly = true;
      return;
    }
    if (index.row() >= qryList->RecordCount()) return;
    // Reads the method of the row being asked about, which need not be the current record.
    auto method = [this, &index](const char* field) {
      return qryList->RowValue(index.row(), qryList->FieldIndex(QLatin1String(field))).toInt();
    };
    const QString field = column.FieldName();
    // Only the text is locked while the amount comes from details. The cell is not made read-only,
    // so its button still offers the way back to typing.
    if (field == QLatin1String("AQWMSGF")) p.buttonTextEditable = method("AQWMSGMethod") != 1;
    if (field == QLatin1String("GF") || field == QLatin1String("SJ")) p.buttonTextEditable = method("GFSJMethod") != 1;
  };
  tlAQWMSGF->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column, widgets::EditorProperties& p) {
    const widgets::TreeNode node = tlAQWMSGF->NodeOf(index);
    // RecNo counts from 1, so the first record gives row 0, and a set without a current record
    // gives a negative row that is refused below.
    const int row = qryAQWMSGF->RecNo() - 1;
    // A row with children is closed in all its columns; values are entered on the lowest rows.
    if (mode_ != 0 || row < 0 || HasChildren(*qryAQWMSGF, row)) {
      p.readOnly = true;
      return;
    }
    Q_UNUSED(node);
    // A formula row (AQWMSGF_Reckon 1) closes quantity and unit price only. Its Unit cell stays
    // open, because that is where the rate is typed.
    const bool typedRow = qryAQWMSGF->FieldByName(QStringLiteral("AQWMSGF_Reckon")).AsInteger() != 1;
    const QString field = column.FieldName();
    if ((field == QLatin1String("GCL") || field == QLatin1String("ZHDJ")) && !typedRow) p.readOnly = true;
  };
  // Here a row with children loses only its rate cell FL; its other columns stay as their own
  // settings have them.
  tlGFSJ->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column, widgets::EditorProperties& p) {
    const int row = qryGFSJ->RecNo() - 1;
    if (mode_ != 0 || row < 0 || (column.FieldName() == QLatin1String("FL") && HasChildren(*qryGFSJ, row))) p.readOnly = true;
  };
  tlFYMX->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn&, widgets::EditorProperties& p) {
    if (mode_ != 0) p.readOnly = true;
  };
  tlAQWMSGF->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tlAQWMSGF->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // The menu acts on the current record of the tree, so it is not shown when there is none or
    // outside edit mode.
    if (mode_ != 0 || !qryAQWMSGF->Active() || qryAQWMSGF->IsEmpty()) return;
    const bool top = qryAQWMSGF->FieldByName(QStringLiteral("GUIDB")).AsString().isEmpty();
    const bool formulaRow = qryAQWMSGF->FieldByName(QStringLiteral("AQWMSGF_Reckon")).AsInteger() == 1;
    // The actions are addressed by position, typed first and formula second, as added above. A top
    // row, with no GUIDB, gets neither; any other row gets only the mode it is not in.
    pmSafetyMode->actions().at(0)->setEnabled(!top && formulaRow);
    pmSafetyMode->actions().at(1)->setEnabled(!top && !formulaRow);
    pmSafetyMode->popup(tlAQWMSGF->View()->viewport()->mapToGlobal(pos));
  });
}

// This body runs before the members, the base class and the child widgets are destroyed, so the
// views let go of the datasets while both still exist.
TfmContractQZ_Method_SWL::~TfmContractQZ_Method_SWL() {
  SilenceViews();
  gdList->SetDataSet(nullptr);
  for (widgets::TreeList* tree : {tlFYMX, tlAQWMSGF, tlGFSJ}) tree->SetDataSet(nullptr, QString(), QString(), QString());
}

// With which 0 all four sets are read; with 1, 2 or 3 only that detail set, and the list rows
// already held are kept.
void TfmContractQZ_Method_SWL::LoadData(const QString& feeKey, int which) {
  FFeeGUID = feeKey;
  FPricing->FeeKey = feeKey;
  FPricing->Side = FSide;
  TProgressShown progress(5, QStringLiteral("正在分析数据，请稍后..."));
  // List rows point to the fee row in GUIDB, detail rows in GUIDD, and Method holds the side. Set
  // 2, for example, reads QZZJ_SWL_AQWMSGF where GUIDD is the fee key and Method is FSide.
  const QString sql = QStringLiteral("Select * from %1 Where IsDel >=0 And Method = :m And %2 = :f");
  const std::pair<db::Query*, int> sets[] = {{qryList, 0}, {qryFYMX, 1}, {qryAQWMSGF, 2}, {qryGFSJ, 3}};
  for (const auto& [query, kind] : sets) {
    if (which != 0 && which != kind) continue;
    // Each set has its own try: one that fails is logged and reported, and the others are still
    // read. Later code therefore tests Active() before using a set.
    try {
      query->SetConnection(&dmData().ConJS);
      query->SetSQL(sql.arg(QLatin1String(kTables[kind]), kind == 0 ? QStringLiteral("GUIDB") : QStringLiteral("GUIDD")));
      query->SetParam(QStringLiteral("m"), FSide);
      query->SetParam(QStringLiteral("f"), feeKey);
      query->SetUpdateTable(QLatin1String(kTables[kind]));
      query->Open();
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmContractQZ_Method_SWL.LoadData"), ErrorText(e));
      ShowMessageBox(ErrorMessage(QStringLiteral("TfmContractQZ_Method_SWL.LoadData"), e), 3);
    }
    progress.Step();
  }
  // Must follow the opening, because closed queries are passed over when the handlers are
  // attached.
  BindFields();
  if (qryList->Active() && !qryList->IsEmpty()) {
    qryList->First();
    FPricing->EnsureDetailRows(FPricing->CurrentRowKey());
  }
  progress.Step();
  // Preparing the first row's details may have moved the cursors, so every open set starts again
  // at its first record.
  for (db::Query* q : {qryList, qryFYMX, qryAQWMSGF, qryGFSJ})
    if (q->Active()) q->First();
  tlFYMX->FullExpand();
  UpdateModeControls();
}

// Handlers are assigned, not added, so a repeated load replaces them instead of running an edit
// twice. Fields absent from a set are skipped.
void TfmContractQZ_Method_SWL::BindFields() {
  // Edits of the cells go through the pricing rules, which store the values themselves.
  auto bind = [](db::Query* q, const char* field, std::function<void(const QString&)> edit) {
    if (!q->Active()) return;
    if (db::Field* f = q->FindField(QLatin1String(field))) f->OnSetText = [edit](db::Field&, const QString& text) { edit(text); };
  };
  TQuantityPricing& p = *FPricing;
  bind(qryList, "GCL", [&p](const QString& t) { p.EditQuantity(t); });
  // The lambdas keep the bare name pointer. That is sound because it points to a string literal,
  // which lives as long as the program.
  for (const char* component : {"RGF", "DERGF", "CLF", "JXF", "ZHF"})
    bind(qryList, component, [&p, component](const QString& t) { p.EditListComponent(QLatin1String(component), t); });
  for (const char* fee : {"AQWMSGF", "GF", "SJ"})
    bind(qryList, fee, [&p, fee](const QString& t) { p.EditFeeAmount(QLatin1String(fee), t); });
  bind(qryFYMX, "Money", [&p](const QString& t) { p.EditCompositionMoney(t); });
  bind(qryAQWMSGF, "GCL", [&p](const QString& t) { p.EditSafetyQuantity(t); });
  bind(qryAQWMSGF, "ZHDJ", [&p](const QString& t) { p.EditSafetyPrice(t); });
  // What is typed in the Unit column of the safety tree is taken as a rate, not as a plain unit
  // text.
  bind(qryAQWMSGF, "Unit", [&p](const QString& t) { p.EditSafetyRate(t); });
  bind(qryGFSJ, "FL", [&p](const QString& t) { p.EditFeeRate(t); });
}

// Mode 0 edits, 1 shows everything without changes, and 2 cuts the window down to ticking rows,
// without the import and page buttons.
void TfmContractQZ_Method_SWL::SetReadOnlyMode(int mode) {
  mode_ = mode;
  const bool editing = mode == 0;
  btnImport->setEnabled(editing);
  btnImport->setVisible(mode != 2);
  btnSelGCL->setVisible(mode != 2);
  for (QPushButton* page : {btnFYMX, btnAQWMSGF, btnGFSJ}) page->setVisible(mode != 2);
  gdList->ColumnByFieldName(QStringLiteral("PID"))->SetVisible(mode == 2);
  // The ticks go to the rows held at this moment; rows loaded later do not get them from here.
  if (mode == 2) FPricing->SelectAllRows();
}

void TfmContractQZ_Method_SWL::ShowPage(int page) {
  page_ = page;
  pcDetail->setCurrentIndex(page);
}

// In edit mode the pricing prepares the details of the current row. In the other modes the trees
// are only filtered to its key, so that looking at a row changes no data.
void TfmContractQZ_Method_SWL::ShowRowDetail() {
  if (!qryList->Active() || qryList->IsEmpty()) return;
  if (mode_ == 0)
    FPricing->EnsureDetailRows(FPricing->CurrentRowKey());
  else
    for (db::Query* tree : {qryFYMX, qryAQWMSGF, qryGFSJ}) {
      tree->SetFilter(TQuantityPricing::DetailFilter(FPricing->CurrentRowKey()));
      tree->SetFiltered(true);
    }
  UpdateModeControls();
}

void TfmContractQZ_Method_SWL::UpdateModeControls() {
  // This test comes first in both conditions below, so no field is read from a closed or empty
  // list; with no rows both trees are disabled and collapsed.
  const bool rows = qryList->Active() && !qryList->IsEmpty();
  const bool safetyByDetail = rows && qryList->FieldByName(QStringLiteral("AQWMSGMethod")).AsInteger() == 1;
  const bool feesByDetail = rows && qryList->FieldByName(QStringLiteral("GFSJMethod")).AsInteger() == 1;
  tlAQWMSGF->setEnabled(safetyByDetail);
  tlGFSJ->setEnabled(feesByDetail);
  safetyByDetail ? tlAQWMSGF->FullExpand() : tlAQWMSGF->FullCollapse();
  feesByDetail ? tlGFSJ->FullExpand() : tlGFSJ->FullCollapse();
  tlFYMX->FullExpand();
}

// Stores the way a fee is found and recalculates. Choosing details for GF, for example, is kind 2
// and method 1: GFSJMethod becomes 1, page 2 opens, and the tax follows the same way.
void TfmContractQZ_Method_SWL::ChooseFeeMode(int kind, int method) {
  if (mode_ != 0 || !qryList->Active() || qryList->IsEmpty()) return;
  qryList->Edit();
  qryList->FieldByName(kind == 1 ? QStringLiteral("AQWMSGMethod") : QStringLiteral("GFSJMethod")).SetAsInteger(method);
  qryList->Post();
  if (method == 1) ShowPage(kind);
  // ApplyFeeMode is given only the kind, so the new method has to be posted to the row before this
  // call.
  FPricing->ApplyFeeMode(kind);
  UpdateModeControls();
}

// Returns true only when rows were taken over. View and select mode, a cancelled import and an
// empty workbook name all give false and leave the list and the annex members as they were.
bool TfmContractQZ_Method_SWL::actImportExecute() {
  if (mode_ != 0) return false;
  const TWorkbookRowImport& import = WorkbookRowImport();
  // The import offers the fields by the captions the grid shows them under.
  for (int i = 0; i < gdList->ColumnCount(); ++i)
    if (db::Field* field = qryList->FindField(gdList->Column(i)->FieldName()))
      field->SetDisplayLabel(gdList->Column(i)->Caption());
  // The import fills this separate table, so the list itself is not touched until the import has
  // succeeded.
  db::MemTable rows;
  QString workbook = FWorkbook;
  if (!import(this, *qryList, QStringLiteral("Code;Name;GCL"), workbook, rows) || workbook.isEmpty()) return false;

  // The workbook becomes an annex of the fee row once the rows are taken over, under the name its
  // caller gives it in the module's shared folder: nothing lying there is removed for it.
  const QString fileName = QFileInfo(workbook).fileName();
  AnnexFileInfo info;
  const QString folder = PrepareAnnexFileInfo(workbook, AnnexSubPath(ModuleName), false, QString(), info);
  // These members tell the caller which file to keep as annex. Cancelling the window does not
  // reset them, so the dialog result has to be considered along with FImported.
  FImported = true;
  FImportSource = workbook;
  FImportName = fileName;
  FImportSize = info.sizeText;
  FImportDate = info.dateText;
  FImportExt = info.extension;
  FImportFolder = folder;

  TfmShowProgress* progress = ShowProgressForm();
  progress->InitShow(rows.RecordCount(), QStringLiteral("正在解析数据，请稍后...."));
  FPricing->AppendImportedRows(rows, [progress] { progress->Run(1); });
  progress->close();
  UpdateModeControls();
  return true;
}

// Totals are cleared first, so a failed save never leaves those of an earlier one. View mode
// writes nothing and counts as success, which lets OK close the window.
bool TfmContractQZ_Method_SWL::SaveRows() {
  FSSTotal = FSDTotal = 0;
  if (mode_ == 1) return true;
  // A record still being edited is posted first; its last typed values would otherwise be missing
  // from what is written.
  for (db::Query* q : {qryList, qryFYMX, qryAQWMSGF, qryGFSJ})
    if (q->Active() && q->State() != db::DataSetState::Browse) q->Post();
  // The key fields must match those LoadData filters by, or the rows replaced would not be the
  // rows that were read.
  const QList<TPricingRows> sets = {{qryList, QLatin1String(kTables[0]), QStringLiteral("GUIDB")},
                                    {qryFYMX, QLatin1String(kTables[1]), QStringLiteral("GUIDD")},
                                    {qryAQWMSGF, QLatin1String(kTables[2]), QStringLiteral("GUIDD")},
                                    {qryGFSJ, QLatin1String(kTables[3]), QStringLiteral("GUIDD")}};
  TProgressShown progress(1, QStringLiteral("正在解析数据，请稍后..."));
  QString error;
  // Select mode writes the marks only; edit mode the rows held in place of those stored.
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmContractQZ_Method_SWL.FormCloseQuery"), [&] {
    if (mode_ == 2)
      qryList->ApplyUpdates();
    else
      ReplacePricingRows(sets, FFeeGUID, FSide);
  }, error);
  progress.Step();
  // The rows stay in the window after a failure, so the user can press OK again.
  if (!saved) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
    return false;
  }
  // Reached only once the transaction has succeeded. Just the total of the side edited is filled:
  // with FSide 2 and a sum of 1250, FSDTotal is 1250 and FSSTotal stays 0. Select mode leaves both
  // at 0.
  if (mode_ == 0) {
    CommitPricingRows(sets);
    (FSide == 2 ? FSDTotal : FSSTotal) = FPricing->SumTotal();
  }
  return true;
}

// Both buttons end here, as do QDialog's own accept and reject. Returning without the base call
// keeps the window open after a failed save; a rejected window closes without writing.
void TfmContractQZ_Method_SWL::done(int result) {
  if (result == QDialog::Accepted && !SaveRows()) return;
  TfmBaseForm::done(result);
}
