/*
 * Lays out the project tree and the bill sheets, opens the datasets behind them and narrows those
 * datasets to one unit project by filters. A click on the tree sets FUnit, filters the sheets
 * through the derived window's virtual filters and then fills the detail panes from the current
 * rows. FUnit is the shared state: while it is empty the sheets show nothing and a change of
 * measure page is merely remembered. OpenTables or OpenRows must run before a click has any
 * effect, and PlaceListWithDetails before the detail panes exist.
 */
#include "app/contract/uVisaBillForm.h"

#include "app/shell/uNamedWidgets.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uTreeKey.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The order is that of Datasets(): the opening methods pair table and query by index, so an entry
// moved in one list must be moved in the other.
const char* const kTableNames[] = {"QZZJ_EditHTQD_Tree", "QZZJ_EditHTQD_FBFX", "QZZJ_EditHTQD_FBFXMX",
                                   "QZZJ_EditHTQD_CSXM", "QZZJ_EditHTQD_CSXMMX", "QZZJ_EditHTQD_QTXM",
                                   "QZZJ_EditHTQD_GLJ",  "QZZJ_EditHTQD_FYHZ"};

// The characteristics of the list's current row; empty when it shows none.
QString CharacteristicsOf(const db::DataSet& list) {
  if (!list.Active() || list.IsEmpty()) return QString();
  const db::Field* field = list.FindField(QStringLiteral("XMTZ"));
  return field ? field->AsString() : QString();
}

// The page gets its layout here because PlaceListWithDetails and the derived windows add their
// views through holder->layout().
QWidget* Holder(QWidget* parent, const char* name) {
  auto* page = new QWidget(parent);
  page->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return page;
}

}  // namespace

// The index must lie between 0 and 7, the range of kTableNames, and names the same table as that
// position in Datasets().
const char* TfmVisaBillForm::TableOf(int index) { return kTableNames[index]; }

TfmVisaBillForm::TfmVisaBillForm(QWidget* parent) : TfmBaseForm(parent) {
  resize(1000, 660);
  qryTree = CreateQuery(QStringLiteral("qryTree"), -1);
  qryFBFX = CreateQuery(QStringLiteral("qryFBFX"), -1);
  qryFBFXMX = CreateQuery(QStringLiteral("qryFBFXMX"), -1);
  qryCSXM = CreateQuery(QStringLiteral("qryCSXM"), -1);
  qryCSXMMX = CreateQuery(QStringLiteral("qryCSXMMX"), -1);
  qryQTXM = CreateQuery(QStringLiteral("qryQTXM"), -1);
  qryGLJ = CreateQuery(QStringLiteral("qryGLJ"), -1);
  qryFYHZ = CreateQuery(QStringLiteral("qryFYHZ"), -1);

  auto* layout = new QVBoxLayout(this);
  topBar = new QHBoxLayout;
  layout->addLayout(topBar);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split, 1);
  tvTree = new widgets::TreeList(split);
  tvTree->setObjectName(QStringLiteral("tvTree"));
  tvTree->CreateColumn(QStringLiteral("tvTreeName"), QStringLiteral("名称"), QStringLiteral("Name"), 200);
  tvTree->SetHeaderVisible(false);
  tvTree->SetRowHeight(20);
  widgets::ViewOptions treeOptions = tvTree->Options();
  treeOptions.editing = false;
  tvTree->SetOptions(treeOptions);
  tvTree->SetDataSet(qryTree, QStringLiteral("AutoID"), QStringLiteral("PID"), QStringLiteral("0"));
  // The chosen leaf light blue with white text, every other node white.
  tvTree->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    // The focused node alone is not enough: after a click on a branch without a unit project FUnit
    // is empty, and nothing is painted as chosen.
    const bool chosen = tvTree->NodeOf(info.index) == tvTree->FocusedNode() && !FUnit.isEmpty();
    info.background = chosen ? QColor(51, 153, 255) : QColor(Qt::white);
    info.textColor = chosen ? QColor(Qt::white) : QColor(Qt::black);
  };
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* sheetButtons = new QHBoxLayout;
  rightLayout->addLayout(sheetButtons);
  btnFBFX = RowButton("btnFBFX", QStringLiteral("分部分项清单"), right, sheetButtons);
  btnCSXM = RowButton("btnCSXM", QStringLiteral("措施项目清单"), right, sheetButtons);
  btnQTXM = RowButton("btnQTXM", QStringLiteral("其他项目清单"), right, sheetButtons);
  btnGLJ = RowButton("btnGLJ", QStringLiteral("工料机汇总表"), right, sheetButtons);
  btnFYHZ = RowButton("btnFYHZ", QStringLiteral("费用汇总表"), right, sheetButtons);
  sheetButtons->addStretch(1);
  pcSheets = new QStackedWidget(right);
  rightLayout->addWidget(pcSheets, 1);
  pageFBFX = Holder(pcSheets, "pageFBFX");
  pcMeasures = new QTabWidget(pcSheets);
  pcMeasures->setObjectName(QStringLiteral("pcMeasures"));
  pageDJCS = Holder(pcMeasures, "pageDJCS");
  pageZJCS = Holder(pcMeasures, "pageZJCS");
  pcMeasures->addTab(pageDJCS, QStringLiteral("单价措施清单"));
  pcMeasures->addTab(pageZJCS, QStringLiteral("总价措施清单"));
  pageQTXM = Holder(pcSheets, "pageQTXM");
  pageGLJ = Holder(pcSheets, "pageGLJ");
  pageFYHZ = Holder(pcSheets, "pageFYHZ");
  // The order fixes the sheet numbers 0 to 4 that the buttons pass to ShowSheet; pcMeasures is
  // therefore sheet 1. The cast gives the braced list one element type, without which the loop
  // would not compile.
  for (QWidget* page : {pageFBFX, static_cast<QWidget*>(pcMeasures), pageQTXM, pageGLJ, pageFYHZ}) pcSheets->addWidget(page);
  split->addWidget(tvTree);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({200, 800});
  bottomBar = new QHBoxLayout;
  layout->addLayout(bottomBar);

  connect(btnFBFX, &QPushButton::clicked, this, [this] { ShowSheet(0); });
  connect(btnCSXM, &QPushButton::clicked, this, [this] { ShowSheet(1); });
  connect(btnQTXM, &QPushButton::clicked, this, [this] { ShowSheet(2); });
  connect(btnGLJ, &QPushButton::clicked, this, [this] { ShowSheet(3); });
  connect(btnFYHZ, &QPushButton::clicked, this, [this] { ShowSheet(4); });
  // Connected after both tabs were added, so the signal QTabWidget sends for its first tab does
  // not reach ShowMeasurePage; measurePage_ already starts at 0 to match.
  connect(pcMeasures, &QTabWidget::currentChanged, this, [this](int page) { ShowMeasurePage(page); });
  connect(tvTree, &widgets::TreeList::CellClick, this, [this](const widgets::TreeNode&, widgets::GridColumn*) { TreeViewClick(); });
}

TfmVisaBillForm::~TfmVisaBillForm() {
  // The views let go of their datasets while views and queries both still exist. Child objects are
  // destroyed after this body, and a view must not reach a query that went before it.
  SilenceViews();
  for (widgets::TreeList* tree : findChildren<widgets::TreeList*>()) tree->SetDataSet(nullptr, QString(), QString(), QString());
  for (widgets::GridView* grid : findChildren<widgets::GridView*>()) grid->SetDataSet(nullptr);
}

TVisaBillSheets TfmVisaBillForm::Sheets() const {
  // The references are bound by position, so this order has to follow the members of
  // TVisaBillSheets.
  return {*qryTree, *qryFBFX, *qryFBFXMX, *qryCSXM, *qryCSXMMX, *qryQTXM, *qryGLJ, *qryFYHZ};
}

QList<db::Query*> TfmVisaBillForm::Datasets() const {
  return {qryTree, qryFBFX, qryFBFXMX, qryCSXM, qryCSXMMX, qryQTXM, qryGLJ, qryFYHZ};
}

void TfmVisaBillForm::OpenTables() {
  const QList<db::Query*> sets = Datasets();
  for (int i = 0; i < sets.size(); ++i) {
    db::Query* q = sets[i];
    q->Close();
    q->SetConnection(&dmData().ConJS);
    // The condition is there to bring the columns without rows. The table name is joined into the
    // text because SQL takes no parameter for it; it comes from the constant list above.
    q->SetSQL(QStringLiteral("Select * From %1 Where SID = -1").arg(QLatin1String(kTableNames[i])));
    // Drops the parameters m and f that an earlier OpenRows may have left, since this statement
    // has none.
    q->ClearParams();
    q->SetUpdateTable(QLatin1String(kTableNames[i]));
    q->Open();
  }
}

void TfmVisaBillForm::OpenRows(const QString& feeKey, int source) {
  const QList<db::Query*> sets = Datasets();
  for (int i = 0; i < sets.size(); ++i) {
    db::Query* q = sets[i];
    q->Close();
    q->SetConnection(&dmData().ConJS);
    // Fee and source are bound as parameters, and rows with a negative IsDel stay out.
    // TVisaBillPick stamps the same columns on the rows it adds, so that they are found again
    // here.
    q->SetSQL(QStringLiteral("Select * From %1 Where IsDel >= 0 And Method = :m And GUIDC = :f").arg(QLatin1String(kTableNames[i])));
    q->SetParam(QStringLiteral("m"), source);
    q->SetParam(QStringLiteral("f"), feeKey);
    q->SetUpdateTable(QLatin1String(kTableNames[i]));
    q->Open();
  }
}

void TfmVisaBillForm::ApplySheetFilter(db::DataSet& d, const QString& filter) {
  if (!d.Active()) return;
  d.SetFilter(filter);
  // An empty filter text switches filtering off, so the sheet shows all its rows. First() then
  // settles the current row, from which the detail methods read.
  d.SetFiltered(!filter.isEmpty());
  d.First();
}

void TfmVisaBillForm::ClearSheetViews() {
  FUnit.clear();
  // The tree is left out so that it stays visible while the sheets empty. The memos are null until
  // PlaceListWithDetails has made them.
  for (db::Query* q : {qryFBFX, qryFBFXMX, qryCSXM, qryCSXMMX, qryQTXM, qryGLJ, qryFYHZ})
    ApplySheetFilter(*q, QStringLiteral("AutoID = -1"));
  for (QPlainTextEdit* memo : {mmFBFXXMTZ, mmCSXMXMTZ})
    if (memo) memo->clear();
}

void TfmVisaBillForm::ShowMeasurePage(int page) {
  // Remembered even without a unit project, because the next click on the tree picks the measure
  // filter by it. Both pages share qryCSXM, so changing the page means changing its filter.
  measurePage_ = page;
  if (FUnit.isEmpty()) return;
  ApplySheetFilter(*qryCSXM, page == 0 ? UnitMeasuresFilter(FUnit) : TotalMeasuresFilter(FUnit));
  ShowMeasureDetails();
}

void TfmVisaBillForm::TreeViewClick() {
  if (!qryTree->Active() || qryTree->IsEmpty()) return;
  // Views stay quiet while the filters change one after another. Both ways out of this method must
  // call EnableControls once for each dataset, or the views would stay frozen.
  for (db::Query* q : Datasets()) q->DisableControls();
  if (qryTree->FieldByName(QStringLiteral("CJZLevel")).AsInteger() == 3) {
    FUnit = qryTree->FieldByName(QStringLiteral("GUIDA")).AsString();
    ApplySheetFilter(*qryFBFX, ItemsFilter(FUnit));
    ApplySheetFilter(*qryCSXM, measurePage_ == 0 ? UnitMeasuresFilter(FUnit) : TotalMeasuresFilter(FUnit));
    ApplySheetFilter(*qryQTXM, QStringLiteral("GUIDE = ") + FilterLiteral(FUnit));
    // Runs after the filter, so that just the rows of this unit project are renumbered, and then
    // only when the derived window asks for it.
    if (RenumberOtherItems()) RecGetInfo(*qryQTXM);
    ApplySheetFilter(*qryGLJ, ResourcesFilter(FUnit));
    ApplySheetFilter(*qryFYHZ, QStringLiteral("GUIDE = ") + FilterLiteral(FUnit));
    for (db::Query* q : Datasets()) q->EnableControls();
    // The details come after the controls are back on, and after the list filters, because they
    // read the current row of the filtered lists.
    ShowItemDetails();
    ShowMeasureDetails();
    return;
  }
  ClearSheetViews();
  for (db::Query* q : Datasets()) q->EnableControls();
  // A branch is recognised by some row naming its key as PID. With key 5, the first row whose PID
  // is 5 sends the selection on to the leaf below; a node without children leaves the sheets
  // empty.
  const QString key = qryTree->FieldByName(QStringLiteral("AutoID")).AsString();
  const int pid = qryTree->FieldIndex(QStringLiteral("PID"));
  for (int r = 0; r < qryTree->RecordCount(); ++r)
    if (qryTree->RowValue(r, pid).toString() == key) {
      SelectFirstLeaf(key);
      return;
    }
}

void TfmVisaBillForm::SelectFirstLeaf(const QString& nodeKey) {
  widgets::TreeNode node = nodeKey.isEmpty() ? (tvTree->Count() > 0 ? tvTree->TopNode(0) : widgets::TreeNode())
                                             : tvTree->FindNodeByKey(nodeKey);
  if (!node.Valid()) return;
  // FirstLeafNode ends at a node without children, so the TreeViewClick below does not come back
  // here a second time, even when that leaf is not of level 3.
  node = FirstLeafNode(node);
  // Focus must move before TreeViewClick, which takes no node and reads the current row of
  // qryTree.
  tvTree->SetFocusedNode(node);
  TreeViewClick();
}

void TfmVisaBillForm::PlaceListWithDetails(QWidget* holder, widgets::TreeList* list, widgets::TreeList* details,
                                           bool measures) {
  auto* split = new QSplitter(Qt::Vertical, holder);
  split->addWidget(list);
  auto* pane = new QWidget(split);
  pane->setObjectName(measures ? QStringLiteral("pnCSXMDetail") : QStringLiteral("pnFBFXDetail"));
  auto* paneLayout = new QVBoxLayout(pane);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  auto* switches = new QHBoxLayout;
  paneLayout->addLayout(switches);
  QPushButton* lines = RowButton(measures ? "btnCSXMMX" : "btnFBFXMX", QStringLiteral("清单组价明细"), pane, switches);
  QPushButton* features = RowButton(measures ? "btnCSXMXMTZ" : "btnFBFXXMTZ", QStringLiteral("项目特征"), pane, switches);
  switches->addStretch(1);
  auto* pages = new QStackedWidget(pane);
  pages->setObjectName(measures ? QStringLiteral("pcCSXMDetail") : QStringLiteral("pcFBFXDetail"));
  paneLayout->addWidget(pages, 1);
  // The detail list has to be added before the memo: the two switch buttons select page 0 for the
  // lines and page 1 for the characteristics.
  pages->addWidget(details);
  auto* memo = new QPlainTextEdit(pages);
  memo->setObjectName(measures ? QStringLiteral("mmCSXMXMTZ") : QStringLiteral("mmFBFXXMTZ"));
  memo->setReadOnly(true);
  pages->addWidget(memo);
  split->addWidget(pane);
  holder->layout()->addWidget(split);
  connect(lines, &QPushButton::clicked, pages, [pages] { pages->setCurrentIndex(0); });
  connect(features, &QPushButton::clicked, pages, [pages] { pages->setCurrentIndex(1); });
  (measures ? pnCSXMDetail : pnFBFXDetail) = pane;
  (measures ? pcCSXMDetail : pcFBFXDetail) = pages;
  (measures ? btnCSXMMX : btnFBFXMX) = lines;
  (measures ? btnCSXMXMTZ : btnFBFXXMTZ) = features;
  (measures ? mmCSXMXMTZ : mmFBFXXMTZ) = memo;
}

void TfmVisaBillForm::ShowItemDetails() {
  if (mmFBFXXMTZ) mmFBFXXMTZ->setPlainText(FUnit.isEmpty() ? QString() : CharacteristicsOf(*qryFBFX));
  if (FUnit.isEmpty() || !qryFBFX->Active()) return;
  // An empty list still sets a filter, with "-1" as the item key, so that the lines of the item
  // shown before do not stay on display.
  const QString qdid = qryFBFX->IsEmpty() ? QStringLiteral("-1") : qryFBFX->FieldByName(QStringLiteral("QDID")).AsString();
  TVisaBillPricing pricing(Sheets());
  pricing.Unit = FUnit;
  ApplySheetFilter(*qryFBFXMX, pricing.ItemLinesView(qdid));
}

void TfmVisaBillForm::ShowMeasureDetails() {
  // Total-price measures share this dataset but have no detail pane of their own; with a CSType
  // other than 2 the memo is emptied and the lines are filtered by "-1".
  const bool unitPrice = !FUnit.isEmpty() && qryCSXM->Active() && !qryCSXM->IsEmpty() &&
                         qryCSXM->FieldByName(QStringLiteral("CSType")).AsInteger() == 2;
  if (mmCSXMXMTZ) mmCSXMXMTZ->setPlainText(unitPrice ? CharacteristicsOf(*qryCSXM) : QString());
  if (FUnit.isEmpty() || !qryCSXM->Active()) return;
  const QString qdid = unitPrice ? qryCSXM->FieldByName(QStringLiteral("QDID")).AsString() : QStringLiteral("-1");
  TVisaBillPricing pricing(Sheets());
  pricing.Unit = FUnit;
  ApplySheetFilter(*qryCSXMMX, pricing.MeasureLinesView(qdid));
}

void TfmVisaBillForm::ShowSheet(int index) { pcSheets->setCurrentIndex(index); }
