/*
 * Shows and edits the ledger of contracts, visas, letters and sections, which are rows of one tree
 * table told apart by TaiType, with fee rows and cards in companion tables tied by GUID.
 * ReloadLedgers opens the queries, hooks their fields and binds the trees; from then on a focus
 * change in the ledger tree leads to ShowCurrentLedger, which sets FCurrentKind and lets commands,
 * filters, cards and pages follow it. Commands that open the card or delete an entry save pending
 * edits first, then reload and recalculate the amounts. The navigation tree is a second, smaller
 * reading of the same table, and syncingTree_ keeps the two trees from driving each other in a
 * loop.
 */
#include "app/contract/uContract.h"

#include "app/calc/uContractDelete.h"
#include "app/contract/uAnnexFocus.h"
#include "app/contract/uContractBillCommands.h"
#include "app/contract/uContractEdit.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/contract/uExportTaiExcel.h"
#include "app/contract/uFeeRowOrder.h"
#include "app/contract/uLedgerEntry.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uLedgerCards.h"
#include "app/contract/uLedgerRules.h"
#include "app/contract/uContractVisaEntry.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/shell/uConfig.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uFind.h"
#include "app/shell/uFindBar.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeExcel.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QPushButton>
#include <QToolBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Builds a fee grid from a list of field, caption, width and whether the column may be edited. A
// column's object name is the grid name followed by the field, so "gdListHT" and "Name" give
// "gdListHTName".
widgets::GridView* FeeGrid(const char* name, QWidget* parent,
                           std::initializer_list<std::tuple<const char*, const char*, int, bool>> columns) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->BeginUpdate();
  for (const auto& [field, caption, width, editable] : columns) {
    widgets::GridColumn* c = grid->CreateColumn(QLatin1String(name) + QLatin1String(field), QString::fromUtf8(caption),
                                                QLatin1String(field), width);
    c->SetEditing(editable);
  }
  grid->SetIndicatorVisible(true);
  widgets::ViewOptions options = grid->Options();
  // DeleteFeeRows works on the grid's selected rows, so several can be removed at once.
  options.multiSelect = true;
  grid->SetOptions(options);
  grid->EndUpdate();
  return grid;
}

const QString kModuleName = QStringLiteral("台账管理");
// The ledger tree shares its column layout with the contract list.
const QString kLayoutKey = QStringLiteral("TfmContractTai");
// NavigationTreeClick saves the chosen row under this pair of names and RestoreLastStatu reads it
// back, so both have to use the same two.
const QString kTreeControl = QStringLiteral("gdTree");
const QString kTreeKey = QStringLiteral("CurTZ");

// SPState is the position of its text here.
const QStringList& AuditStates() {
  // The order is stored data: choosing 已通过 writes 2 to SPState, and VisaOpen tests for that 2.
  // Inserting or moving a text would change the meaning of saved rows.
  static const QStringList states{QStringLiteral("未审核"), QStringLiteral("审核中"), QStringLiteral("已通过")};
  return states;
}

}  // namespace

void RegisterContractForm() {
  RegisterModuleFormClass(QStringLiteral("TfmContract"), [](QWidget* owner) { return new TfmContract(owner); });
}

// Creates the queries, builds the widgets and connects them. The queries are opened later by
// ReloadLedgers, so handlers that can run earlier test Active() or the record count before they
// read a row.
TfmContract::TfmContract(QWidget* parent) : TfmBaseClassC(parent) {
  setObjectName(QStringLiteral("TfmContract"));
  setWindowTitle(QStringLiteral("合同台账"));
  FTableName = QStringLiteral("ContractHT");
  ModuleName = kModuleName;
  qryTaiList = CreateQuery(QStringLiteral("qryTaiList"));
  qryTree = CreateQuery(QStringLiteral("qryTree"));
  qryHTList = CreateQuery(QStringLiteral("qryHTList"));
  qryHT = CreateQuery(QStringLiteral("qryHT"));
  qryQZList = CreateQuery(QStringLiteral("qryQZList"));
  qryQZ = CreateQuery(QStringLiteral("qryQZ"));
  qryHJList = CreateQuery(QStringLiteral("qryHJList"));
  qryFjList = CreateQuery(QStringLiteral("qryFjList"));

  // Commands.
  PnTopMenu->show();
  // Two rows: in a window narrower than the screen one row would squeeze its buttons over each other.
  auto* commandRows = new QVBoxLayout(PnTopMenu);
  commandRows->setContentsMargins(4, 4, 4, 4);
  commandRows->setSpacing(2);
  auto* tools = new QHBoxLayout;
  commandRows->addLayout(tools);
  tools->addWidget(new QLabel(QStringLiteral("台账编辑"), PnTopMenu));
  btnAddTai = RowButton("btnAddTai", QStringLiteral("新增"), PnTopMenu, tools);
  btnSonAddTai = RowButton("btnSonAddTai", QStringLiteral("新增子项"), PnTopMenu, tools);
  btnEditTai = RowButton("btnEditTai", QStringLiteral("编辑"), PnTopMenu, tools);
  btnDelTai = RowButton("btnDelTai", QStringLiteral("删除"), PnTopMenu, tools);
  btnExportXLS = RowButton("btnExportXLS", QStringLiteral("导出Excel"), PnTopMenu, tools);
  btnOutExcel = RowButton("btnOutExcel", QStringLiteral("导出Excel台账"), PnTopMenu, tools);
  tools->addStretch(1);
  auto* display = new QHBoxLayout;
  commandRows->addLayout(display);
  tbFind = new QToolBar(QStringLiteral("查找"), PnTopMenu);
  tbFind->setObjectName(QStringLiteral("tbFind"));
  tbFind->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbFind->addWidget(new QLabel(QStringLiteral("查找条件 "), tbFind));
  cbFindField = new QComboBox(tbFind);
  cbFindField->setObjectName(QStringLiteral("cbFindField"));
  cbFindField->setMinimumWidth(100);
  tbFind->addWidget(cbFindField);
  tbFind->addWidget(new QLabel(QStringLiteral(" 查找内容 "), tbFind));
  edtFind = new QLineEdit(tbFind);
  edtFind->setObjectName(QStringLiteral("edtFind"));
  edtFind->setMinimumWidth(140);
  tbFind->addWidget(edtFind);
  actFindRun = tbFind->addAction(QStringLiteral("执行查找"));
  actFindClear = tbFind->addAction(QStringLiteral("取消查找"));
  actFindPrev = tbFind->addAction(QStringLiteral("上一条"));
  actFindNext = tbFind->addAction(QStringLiteral("下一条"));
  display->addWidget(tbFind);
  FFind = WireFind(this, {cbFindField, edtFind, actFindRun, actFindClear, actFindPrev, actFindNext});
  FFind->SetEnabled(false);  // until the ledger has a named row
  display->addSpacing(12);
  display->addWidget(new QLabel(QStringLiteral("显示"), PnTopMenu));
  btnFillColor = RowButton("btnFillColor", QStringLiteral("填充颜色"), PnTopMenu, display);
  auto* colors = new QMenu(btnFillColor);
  // The numbers are red, green, blue from high to low. QColor made from a QRgb ignores the alpha
  // byte and is opaque, so 0xFF0000 is a full red although its top byte is 0. The menu handlers
  // copy rgb by an init capture, as each must keep its own colour after the loop.
  for (const auto& [caption, rgb] : {std::pair{"红色", 0xFF0000}, std::pair{"橙色", 0xFFC000}, std::pair{"黄色", 0xFFFF00},
                                     std::pair{"绿色", 0x92D050}, std::pair{"蓝色", 0x0000FF}, std::pair{"浅蓝", 0x9BC2E6},
                                     std::pair{"灰色", 0xD9D9D9}})
    colors->addAction(QString::fromUtf8(caption), this, [this, rgb = rgb] { SetLedgerRowColor(QColor(QRgb(rgb))); });
  colors->addSeparator();
  // An invalid QColor stands for no colour; SetLedgerRowColor stores it as an empty text.
  colors->addAction(QStringLiteral("恢复初始颜色"), this, [this] { SetLedgerRowColor(QColor()); });
  btnFillColor->setMenu(colors);
  btnSetGrid = RowButton("btnSetGrid", QStringLiteral("表格设置"), PnTopMenu, display);
  display->addStretch(1);

  // The ledger tree takes the base list's place.
  gdListView->hide();
  gdTaiList = new widgets::TreeList(gdList);
  gdTaiList->setObjectName(QStringLiteral("gdTaiList"));
  gdTaiList->BeginUpdate();
  const std::tuple<const char*, const char*, int> columns[] = {
      {"Name", "台账名称", 240},       {"Code", "台账编码", 130},        {"TaiMoney", "台账金额", 110},
      {"HTMoney", "合同金额", 110},    {"HTNMoney", "合同内金额", 100},  {"HTWMoney", "合同外金额", 100},
      {"TaiTypeLabel", "台账类别", 80}, {"IsHTQD", "预算合同清单", 130}, {"SPStateLabel", "审核状态", 80},
      {"Remark", "备注", 160}};
  // Every column starts read-only. The three that can be edited in the tree are opened further
  // down, and OnGetEditProperties then decides for each row.
  for (const auto& [field, caption, width] : columns) {
    widgets::GridColumn* c = gdTaiList->CreateColumn(QStringLiteral("gdTaiList") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), width);
    c->SetEditing(false);
  }
  // The row painter reads the stored fill colour through this column; it is never shown nor listed
  // in the grid settings.
  widgets::GridColumn* fill = gdTaiList->CreateColumn(QStringLiteral("gdTaiListgdBkColor"), QStringLiteral("填充颜色"),
                                                      QStringLiteral("gdBkColor"), 40);
  fill->SetEditing(false);
  fill->SetVisible(false);
  fill->SetTag(2);
  // The audit state of a visa and its amounts inside and outside the contract are edited in the tree.
  gdTaiList->ColumnByFieldName(QStringLiteral("SPStateLabel"))->SetEditing(true);
  gdTaiList->ColumnByFieldName(QStringLiteral("SPStateLabel"))
      ->SetProperties(widgets::EditorProperties::List(AuditStates()));
  gdTaiList->ColumnByFieldName(QStringLiteral("HTNMoney"))->SetEditing(true);
  gdTaiList->ColumnByFieldName(QStringLiteral("HTWMoney"))->SetEditing(true);
  // The index is not used: the answers come from FCurrentKind and the current record, so they hold
  // for the focused row. Once a visa is applied its audit state can no longer be chosen.
  gdTaiList->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column,
                                          widgets::EditorProperties& properties) {
    const QString field = column.FieldName();
    const bool visa = FCurrentKind == 2;
    const bool applied = qryTaiList->Active() && !qryTaiList->IsEmpty() &&
                         qryTaiList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
    if (field == QLatin1String("SPStateLabel")) properties.readOnly = !visa || applied;
    if (field == QLatin1String("HTNMoney") || field == QLatin1String("HTWMoney")) properties.readOnly = !visa;
    // Only a contract has a bill: its button opens the bill commands.
    if (field == QLatin1String("IsHTQD")) properties.readOnly = FCurrentKind != 1;
  };
  gdTaiList->SetIndicatorVisible(true);
  gdTaiList->SetIndicatorWidth(35);
  gdTaiList->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) { DrawTreeListCellBkColor(*gdTaiList, info); };
  gdTaiList->SetRowHeight(22);
  gdTaiList->SetBandHeight(25);
  gdTaiList->EndUpdate();
  if (auto* holder = qobject_cast<QVBoxLayout*>(gdList->layout())) holder->addWidget(gdTaiList);
  SaveFieldMoudleJsonTreeList(*gdTaiList, kLayoutKey);

  // The navigation tree on the left.
  plBaseLeft->show();
  plBaseLeft->setMinimumWidth(220);
  auto* navigation = new QVBoxLayout(PnlNavbar);
  navigation->setContentsMargins(0, 0, 0, 0);
  navigation->setSpacing(0);
  // The visa ledger and the custom ledgers are opened from here: the main window's own ledger menu
  // stays hidden.
  MenuTZGL = new widgets::NavBar(PnlNavbar);
  MenuTZGL->setObjectName(QStringLiteral("MenuTZGL"));
  grpTZGL = MenuTZGL->AddGroup(QStringLiteral("台账管理"), QString(), 0);
  MenuTZGL->AddItem(grpTZGL, QStringLiteral("合同台账"), QString(), 0);
  MenuTZGL->AddItem(grpTZGL, QStringLiteral("签证台账"), QString(), 1);
  qryTZGL = CreateQuery(QStringLiteral("qryTZGL"), -1);
  navigation->addWidget(MenuTZGL);
  auto* treeCaption = new QLabel(QStringLiteral("台账导航树"), PnlNavbar);
  treeCaption->setObjectName(QStringLiteral("lblTree"));
  treeCaption->setMargin(4);
  navigation->addWidget(treeCaption);
  gdTree = new widgets::TreeList(PnlNavbar);
  gdTree->setObjectName(QStringLiteral("gdTree"));
  gdTree->BeginUpdate();
  gdTree->CreateColumn(QStringLiteral("gdTreeName"), QStringLiteral("台账名称"), QStringLiteral("Name"), 170)
      ->SetEditing(false);
  gdTree->SetRowHeight(25);
  widgets::ViewOptions treeOptions = gdTree->Options();
  treeOptions.editing = false;
  gdTree->SetOptions(treeOptions);
  gdTree->SetHeaderVisible(false);
  gdTree->EndUpdate();
  navigation->addWidget(gdTree, 1);

  // Detail of the selected row, and its annexes beside the tree.
  pnl3->show();
  pnl3->setMinimumHeight(230);
  auto* detail = new QVBoxLayout(pnl3);
  detail->setContentsMargins(0, 0, 0, 0);
  detail->setSpacing(0);
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(4, 2, 4, 2);
  detail->addLayout(strip);
  btnTaiInfo = new QPushButton(QStringLiteral("台账信息"), pnl3);
  btnTaiInfo->setObjectName(QStringLiteral("btnTaiInfo"));
  btnTaiAmounts = new QPushButton(QStringLiteral("台账明细金额构成"), pnl3);
  btnTaiAmounts->setObjectName(QStringLiteral("btnTaiAmounts"));
  // A button group is exclusive by default, so checking one page button unchecks the other.
  auto* pages = new QButtonGroup(pnl3);
  for (QPushButton* b : {btnTaiInfo, btnTaiAmounts}) {
    b->setCheckable(true);
    pages->addButton(b);
    strip->addWidget(b);
  }
  btnTaiAmounts->setChecked(true);
  strip->addStretch(1);
  pcDetail = new QStackedWidget(pnl3);
  pcDetail->setObjectName(QStringLiteral("pcDetail"));
  detail->addWidget(pcDetail);
  // The order in which pages are added gives the indexes ShowDetailPage uses: 0 blank, 1 contract
  // fees, 2 visa fees, 3 contract card, 4 visa card, 5 letter card. A page inserted between them
  // shifts all later ones.
  pcDetail->addWidget(new QWidget(pcDetail));

  auto* feePage = new QWidget(pcDetail);
  auto* feeLayout = new QVBoxLayout(feePage);
  auto* feeBar = new QHBoxLayout;
  feeLayout->addLayout(feeBar);
  feeBar->addWidget(new QLabel(QStringLiteral("台账明细金额构成"), feePage));
  btnFYAdd = RowButton("btnFYAdd", QStringLiteral("添加"), feePage, feeBar);
  btnFYInsert = RowButton("btnFYInsert", QStringLiteral("插入"), feePage, feeBar);
  btnFYDelete = RowButton("btnFYDelete", QStringLiteral("删除"), feePage, feeBar);
  feeBar->addStretch(1);
  // The file commands take a row of their own: one row for all is wider than the page the main
  // window gives the ledger at its smallest.
  feeFileBar = new QHBoxLayout;
  feeFileBar->addStretch(1);
  feeLayout->addLayout(feeFileBar);
  gdListHT = FeeGrid("gdListHT", feePage,
                     {{"Name", "名称", 240, true}, {"Money", "费用金额", 120, false}, {"FileFormat", "费用行性质", 100, false},
                      {"Remark", "备注", 220, false}});
  feeLayout->addWidget(gdListHT, 1);
  pcDetail->addWidget(feePage);

  auto* visaPage = new QWidget(pcDetail);
  auto* visaLayout = new QVBoxLayout(visaPage);
  auto* visaBar = new QHBoxLayout;
  visaLayout->addLayout(visaBar);
  visaBar->addWidget(new QLabel(QStringLiteral("台账明细金额构成"), visaPage));
  btnQZFYAdd = RowButton("btnQZFYAdd", QStringLiteral("添加"), visaPage, visaBar);
  btnQZFYInsert = RowButton("btnQZFYInsert", QStringLiteral("插入"), visaPage, visaBar);
  btnQZFYDelete = RowButton("btnQZFYDelete", QStringLiteral("删除"), visaPage, visaBar);
  visaBar->addStretch(1);
  visaFileBar = new QHBoxLayout;
  visaFileBar->addStretch(1);
  visaLayout->addLayout(visaFileBar);
  gdListQZ = FeeGrid("gdListQZ", visaPage,
                     {{"FYName", "费用名称", 200, true}, {"SSMoney", "送审金额", 110, true}, {"SDMoney", "审定金额", 110, true},
                      {"CEMoney", "差额", 110, false}, {"Remark", "备注", 200, true}});
  visaLayout->addWidget(gdListQZ, 1);
  pcDetail->addWidget(visaPage);

  ContractCard = MakeContractCard(pcDetail);
  VisaCard = MakeVisaCard(pcDetail);
  LetterCard = MakeLetterCard(pcDetail);
  for (TLedgerCard* card : {ContractCard, VisaCard, LetterCard}) pcDetail->addWidget(card);

  PnFile = new QFrame(SplitMain);
  PnFile->setObjectName(QStringLiteral("PnFile"));
  PnFile->setMinimumWidth(260);
  SplitMain->addWidget(PnFile);

  gdListHT->SetDataSet(qryHT);
  gdListQZ->SetDataSet(qryQZ);
  // Only an own fee row of a contract not yet applied takes a new name.
  gdListHT->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                         widgets::EditorProperties& properties) {
    if (column.FieldName() != QLatin1String("Name")) return;
    // The row with IsHTQDFY 1 belongs to the budget bill, so its name is not typed here. The row
    // is checked against the record count first, because the grid may ask about an index that has
    // no record.
    const bool linked = index.row() < qryHT->RecordCount() &&
                        qryHT->RowValue(index.row(), qryHT->FieldIndex(QStringLiteral("IsHTQDFY"))).toInt() == 1;
    properties.readOnly = FCurrentKind != 1 || !RowNamed() || LedgerApplied() || linked;
  };
  // An amount is typed only on a side entered by hand; the entry cells open their menus.
  gdListQZ->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                         widgets::EditorProperties& properties) {
    const QString field = column.FieldName();
    // Tells whether the row's entry mode reads as manual. A row beyond the records answers false,
    // which leaves its amount read-only.
    const auto entry = [&](const char* mode) {
      return index.row() < qryQZ->RecordCount() &&
             qryQZ->RowValue(index.row(), qryQZ->FieldIndex(QLatin1String(mode))).toString() ==
                 VisaEntryLabel(kSubmittedSide, veManual);
    };
    if (field == QLatin1String("SSMoney")) properties.readOnly = !VisaOpen() || !entry("SSZJFS");
    if (field == QLatin1String("SDMoney")) properties.readOnly = !VisaOpen() || !entry("SDZJFS");
    if (field == QLatin1String("FYName") || field == QLatin1String("Remark")) properties.readOnly = !VisaOpen() || !RowNamed();
  };

  connect(btnAddTai, &QPushButton::clicked, this, [this] { AddLedgerNode(false); });
  connect(btnSonAddTai, &QPushButton::clicked, this, [this] { AddLedgerNode(true); });
  connect(btnEditTai, &QPushButton::clicked, this, &TfmContract::EditLedgerNode);
  connect(btnDelTai, &QPushButton::clicked, this, &TfmContract::DeleteInfo);
  connect(btnExportXLS, &QPushButton::clicked, this, &TfmContract::ExportLedger);
  connect(btnOutExcel, &QPushButton::clicked, this, [this] {
    TfmExportTaiExcel dialog(this);
    widgets::Dialogs::ShowModal(dialog);
  });
  connect(btnFYAdd, &QPushButton::clicked, this, [this] { AddFeeRow(false); });
  // Inserting needs a named entry, since the new fee row takes that entry's GUID as its owner. The
  // view wrapper gives InsertChildRow the grid the row is inserted in.
  connect(btnFYInsert, &QPushButton::clicked, this, [this] {
    if (!RowNamed()) return;
    GridRowView view(*gdListHT);
    InsertChildRow(FFeeCounter, *qryHT, &view, CurrentGuid());
  });
  connect(btnFYDelete, &QPushButton::clicked, this, [this] { DeleteFeeRows(false); });
  connect(btnQZFYAdd, &QPushButton::clicked, this, [this] { AddFeeRow(true); });
  connect(btnQZFYInsert, &QPushButton::clicked, this, [this] {
    if (!RowNamed()) return;
    GridRowView view(*gdListQZ);
    InsertChildRow(FVisaFeeCounter, *qryQZ, &view, CurrentGuid());
  });
  connect(btnQZFYDelete, &QPushButton::clicked, this, [this] { DeleteFeeRows(true); });
  // The main path of the window: whatever moves the focus in the ledger tree, a click, a search or
  // code, brings the details along through this connection.
  connect(gdTaiList, &widgets::TreeList::FocusedNodeChanged, this,
          [this](const widgets::TreeNode&, const widgets::TreeNode&) { ShowCurrentLedger(); });
  connect(gdTaiList, &widgets::TreeList::CellDblClick, this,
          [this](const widgets::TreeNode&, widgets::GridColumn*) { EditLedgerNode(); });
  // Moves made by code under syncingTree_ are ignored. Other focus changes, such as by keyboard,
  // select the ledger row but are not saved as the user's choice.
  connect(gdTree, &widgets::TreeList::FocusedNodeChanged, this, [this](const widgets::TreeNode&, const widgets::TreeNode&) {
    if (!syncingTree_) NavigationTreeClick(false);
  });
  // Also answers a click on the row that already has the focus, where no focus change is reported.
  // This is the call that passes true, so it is the one that saves the row for the next opening.
  connect(gdTree, &widgets::TreeList::CellClick, this,
          [this](const widgets::TreeNode&, widgets::GridColumn*) { NavigationTreeClick(true); });
  // A fee row shows its own annex; the budget bill's row the contract's.
  connect(gdListHT, &widgets::GridView::FocusedRowChanged, this, [this](int, int) {
    if (!qryHT->Active() || qryHT->IsEmpty() || FCurrentKind != 1) return;
    if (qryHT->FieldByName(QStringLiteral("IsHTQDFY")).AsInteger() != 1) {
      FocusFeeAnnex(*qryFjList, qryHT->FieldByName(QStringLiteral("GUIDA")).AsString());
      return;
    }
    // The annexes of the contract itself are found with the SID of its row in ContractHTA, not the
    // SID of the ledger row, so that companion row is looked up first.
    const int companion = qryHTList->FindRow(QStringLiteral("GUIDA"), CurrentGuid());
    if (companion >= 0)
      FocusContractAnnex(*qryFjList, CurrentGuid(),
                         qryHTList->RowValue(companion, qryHTList->FieldIndex(QStringLiteral("SID"))).toInt());
  });
  connect(btnTaiInfo, &QPushButton::clicked, this, [this] { ShowDetailPage(true); });
  connect(btnTaiAmounts, &QPushButton::clicked, this, [this] { ShowDetailPage(false); });
  connect(btnSetGrid, &QPushButton::clicked, this, &TfmContract::SetGridColumns);
  // "合同台账" is this window; the others open their ledgers, and this window stays the one chosen.
  connect(MenuTZGL, &widgets::NavBar::LinkClick, this, [this](widgets::NavBarItem* item) {
    // Item 0 is this window and needs no action; only later items open another ledger.
    if (item && item->IndexInGroup() > 0) CustomLedgerItemClick(item);
    MenuTZGL->SelectItem(grpTZGL->Item(0));
  });
  // Must exist before the context menu below, which connects three of its actions to this object.
  // Other methods test the pointer before using it.
  FBillCommands = new TContractBillCommands(*this);

  // PopupLedgerMenu reaches these actions by position: 0 to 2 are the bill commands, 3 is the
  // separator, which counts as an action too, and 4 to 6 are add child, edit and delete. An action
  // added in between means changing the numbers there.
  pmTai = new QMenu(this);
  pmTai->setObjectName(QStringLiteral("pmTai"));
  pmTai->addAction(QStringLiteral("导入预算合同清单"), FBillCommands, &TContractBillCommands::actHTQDImportExecute);
  pmTai->addAction(QStringLiteral("查看预算合同清单"), FBillCommands, [this] { FBillCommands->ShowBudgetBill(1); });
  pmTai->addAction(QStringLiteral("删除预算合同清单"), FBillCommands, &TContractBillCommands::actHTQDDeleteExecute);
  pmTai->addSeparator();
  pmTai->addAction(QStringLiteral("新增子项"), this, [this] { AddLedgerNode(true); });
  pmTai->addAction(QStringLiteral("编辑"), this, &TfmContract::EditLedgerNode);
  pmTai->addAction(QStringLiteral("删除"), this, &TfmContract::DeleteInfo);
  gdTaiList->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdTaiList->View(), &QWidget::customContextMenuRequested, this, &TfmContract::PopupLedgerMenu);
}

// Opens the row menu. For a scroll area such as the tree view the position arrives in viewport
// coordinates, so indexAt can take it as it is and the viewport does the mapping to the screen. A
// click below the last row opens no menu.
void TfmContract::PopupLedgerMenu(const QPoint& pos) {
  const QModelIndex index = gdTaiList->View()->indexAt(pos);
  if (!index.isValid()) return;
  // Selecting the row shows it (ShowCurrentLedger) and sets the commands the items follow.
  gdTaiList->SetFocusedNode(gdTaiList->NodeOf(index));
  const QList<QAction*> items = pmTai->actions();
  for (int i = 0; i < 3; ++i) items[i]->setEnabled(FCurrentKind == 1);
  // These three copy the state of the buttons, so the rules for them stay in ShowCurrentLedger and
  // UpdateLedgerCommands alone.
  items[4]->setEnabled(btnSonAddTai->isEnabled());
  items[5]->setEnabled(btnEditTai->isEnabled());
  items[6]->setEnabled(btnDelTai->isEnabled());
  pmTai->popup(gdTaiList->View()->viewport()->mapToGlobal(pos));
}

// Unbinds the trees and grids while the window's members still exist, so that no view reads a
// dataset or calls a handler of this class during the teardown that follows.
TfmContract::~TfmContract() {
  SilenceViews();
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
  gdTree->SetDataSet(nullptr, QString(), QString(), QString());
  gdListHT->SetDataSet(nullptr);
  gdListQZ->SetDataSet(nullptr);
}

// Bundles the queries for the recalculation functions. The values are matched to the members of
// TLedgerDataSets by position, so the order here has to follow its declaration.
TLedgerDataSets TfmContract::Sets() const { return {qryTaiList, qryHTList, qryHT, qryQZList, qryQZ}; }

// Loads the ledger and sets the counters that number new fee rows. Each starts one above the
// highest AutoID stored: 41 gives 42, and an empty table, whose Max is null and reads as 0, gives
// 1. The queries have no IsDel condition, so numbers of rows marked deleted are not handed out
// again.
void TfmContract::LoadData() {
  ReloadLedgers(QString());
  const int fees = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractHTB")).toInt();
  FFeeCounter = fees > 0 ? fees + 1 : 1;
  const int visaFees = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractQZB")).toInt();
  FVisaFeeCounter = visaFees > 0 ? visaFees + 1 : 1;
}

// Pairs each editable query with its table. SaveLedgerData lists the same pairs, so a query added
// to one belongs in the other. The navigation tree's query is left out because it is a second
// reading of ContractHT and is not edited.
void TfmContract::CollectDataLists() {
  AddDataList(qryTaiList, QStringLiteral("ContractHT"));
  AddDataList(qryFjList, QStringLiteral("ContractFjList"));
  AddDataList(qryHTList, QStringLiteral("ContractHTA"));
  AddDataList(qryHT, QStringLiteral("ContractHTB"));
  AddDataList(qryQZList, QStringLiteral("ContractQZA"));
  AddDataList(qryQZ, QStringLiteral("ContractQZB"));
  AddDataList(qryHJList, QStringLiteral("ContractHJA"));
}

void TfmContract::ModuleOpened() {
  try {
    QDir().mkpath(AnnexSubPath(kModuleName));
    // Stands inside the try: an exception from preparing the folder is logged, the window still
    // opens, and this value is then not set.
    OperType = 1;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.InitContractTai"), ErrorText(e));
  }
  // The annex form is made once and kept. The row is shown again right after, so that the new form
  // also learns whose annexes to display.
  if (!FAnnexForm) FAnnexForm = EmbedAnnexForm(qryFjList, PnFile, objectName(), CurrentGuid(), kModuleName, QStringLiteral("3"));
  ShowCurrentLedger();
}

// Reads everything again and selects the entry with the given GUID, or the first row when it is
// empty or no longer there. The order matters: views are unbound, queries opened, field handlers
// hooked, and the ledger tree is bound only then, so it never displays rows without their
// handlers.
void TfmContract::ReloadLedgers(const QString& guid) {
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
  gdTree->SetDataSet(nullptr, QString(), QString(), QString());
  OpenSQLData(qryTaiList, QStringLiteral("Select * from ContractHT Where IsDel >=0 Order By SID"), true,
              QStringLiteral("ContractHT"));
  // Only contracts that have child items and sections appear in the navigation tree;
  // SyncNavigationTree relies on this when it looks for the row that stands for an entry.
  OpenSQLData(qryTree,
              QStringLiteral("Select * from ContractHT Where IsDel >=0 and (((IsSon >0)AND TaiType=1)or(TaiType=4)) "
                             "Order By SID"),
              true, QString());
  // Binding moves the tree to its first row: no choice of the user's, and the ledger is not ready yet.
  syncingTree_ = true;
  // "00000000" is the parent value of top-level rows and serves as the root of both trees.
  gdTree->SetDataSet(qryTree, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("00000000"));
  gdTree->FullExpand();
  syncingTree_ = false;
  // The column as wide as its longest name at its depth: a narrow panel scrolls instead of cutting.
  int treeWidth = gdTree->View()->viewport()->width();
  gdTree->ForEachNode([&](const widgets::TreeNode& node) {
    // Text width, one indentation for each level including its own, and 24 pixels to spare. A text
    // of 100 pixels at level 1 with an indentation of 20 needs 100 + 40 + 24 = 164. The column
    // never gets narrower than the visible width.
    treeWidth = qMax(treeWidth, gdTree->fontMetrics().horizontalAdvance(node.Text(0)) +
                                    gdTree->View()->indentation() * (node.Level() + 1) + 24);
    return true;
  });
  gdTree->Column(0)->SetWidth(treeWidth);
  OpenSQLData(qryFjList,
              QStringLiteral("Select * from ContractFjList Where IsDel >=0 And (Source=3 or Source=4 or Source=6)"), true,
              QStringLiteral("ContractFjList"));
  OpenSQLData(qryHTList, QStringLiteral("Select * from ContractHTA Where IsDel >= 0"), true, QStringLiteral("ContractHTA"));
  OpenSQLData(qryHT, QStringLiteral("Select * from ContractHTB Where IsDel >=0") + kFeeRowOrder, true,
              QStringLiteral("ContractHTB"));
  OpenSQLData(qryQZList, QStringLiteral("Select * from ContractQZA Where IsDel >=0"), true, QStringLiteral("ContractQZA"));
  OpenSQLData(qryQZ, QStringLiteral("Select * from ContractQZB Where IsDel=0") + kFeeRowOrder, true,
              QStringLiteral("ContractQZB"));
  OpenSQLData(qryHJList, QStringLiteral("Select * from ContractHJA Where IsDel >=0 "), true, QStringLiteral("ContractHJA"));
  for (const char* amount : {"TaiMoney", "HTMoney", "HTNMoney", "HTWMoney"})
    if (db::Field* f = qryTaiList->FindField(QLatin1String(amount))) f->OnGetText = LedgerAmountText;
  if (db::Field* state = qryTaiList->FindField(QStringLiteral("SPStateLabel")))
    state->OnSetText = [this](db::Field& field, const QString& text) {
      // The handler takes the place of plain storing. A text outside the list is dropped and the
      // field keeps its value; a listed one is stored together with its position, so label and
      // SPState can't drift apart.
      const int index = AuditStates().indexOf(text);
      if (index < 0) return;
      field.SetAsString(text);
      qryTaiList->FieldByName(QStringLiteral("SPState")).SetAsInteger(index);
      // The visa keeps the same text as its submission progress.
      const int visa = qryQZList->FindRow(QStringLiteral("GUIDA"), CurrentGuid());
      if (visa >= 0) {
        // The edit has to move the visa query to another record, so the place is marked and
        // restored. FindRow counts from 0 and SetRecNo from 1, hence the + 1.
        const db::Bookmark mark = qryQZList->GetBookmark();
        qryQZList->SetRecNo(visa + 1);
        qryQZList->Edit();
        qryQZList->FieldByName(QStringLiteral("BSJZ")).SetAsString(text);
        qryQZList->Post();
        qryQZList->GotoBookmark(mark);
      }
      // Choosing or leaving 已通过 changes what VisaOpen answers, so the fee buttons are set again at
      // once, without waiting for a row change.
      UpdateDetailEditing();
    };
  BindFeeNames();
  // Before the binding below, so that the tree is built with the blank rows in it.
  if (qryTaiList->IsEmpty()) ShowPlaceholders();
  gdTaiList->SetDataSet(qryTaiList, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("00000000"));
  gdTaiList->FullExpand();
  if (guid.isEmpty() || !LocateFieldText(*qryTaiList, QStringLiteral("GUIDA"), guid)) qryTaiList->First();
  if (widgets::TreeNode node = gdTaiList->FindNodeByKey(qryTaiList->FieldByName(QStringLiteral("DataID")).AsString()))
    gdTaiList->SetFocusedNode(node);
  // Called directly so the details are right even when no node was found or the focus did not
  // move; after a reload the old details may no longer fit.
  ShowCurrentLedger();
}

// Ten blank top-level rows for an empty ledger: shown, never written (no name, no kind, and the
// ledger is not edited in place).
void TfmContract::ShowPlaceholders() {
  // Holds back the bound views until the end of the function, so they do not follow each of the
  // ten appends.
  db::ControlsDisabled stopped(*qryTaiList);
  for (int i = 1; i <= 10; ++i) {
    qryTaiList->Append();
    qryTaiList->FieldByName(QStringLiteral("AutoID")).SetAsInteger(i);
    qryTaiList->FieldByName(QStringLiteral("Parent")).SetAsString(QStringLiteral("00000000"));
    // Each row needs a key of its own, "blank1" to "blank10", because the tree identifies its
    // nodes by DataID.
    qryTaiList->FieldByName(QStringLiteral("DataID")).SetAsString(QStringLiteral("blank%1").arg(i));
    qryTaiList->Post();
  }
  // Settles the appended rows as unchanged, which keeps them out of a later save.
  qryTaiList->CommitUpdates();
  qryTaiList->First();
}

QString TfmContract::CurrentGuid() const {
  return qryTaiList->Active() && !qryTaiList->IsEmpty() ? qryTaiList->FieldByName(QStringLiteral("GUIDA")).AsString()
                                                        : QString();
}

// Separates real entries from the blank filler rows. A name of spaces only counts as no name.
// Commands that need an entry to work on test this first.
bool TfmContract::RowNamed() const {
  return qryTaiList->Active() && !qryTaiList->IsEmpty() &&
         !qryTaiList->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty();
}

// Brings everything outside the ledger tree in line with the current row. FCurrentKind is set
// first because the command, editing and page methods called below read it. It is safe to call
// again for the same row, and reloads and messages do so.
void TfmContract::ShowCurrentLedger() {
  if (!qryTaiList->Active()) return;
  const int kind = qryTaiList->IsEmpty() ? 0 : static_cast<int>(qryTaiList->FieldByName(QStringLiteral("TaiType")).AsInteger());
  FCurrentKind = kind;
  const QString guid = CurrentGuid();
  const bool applied = kind != 0 && qryTaiList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
  UpdateLedgerCommands();
  if (FBillCommands) FBillCommands->UpdateBillButtons();
  // An applied visa can't be deleted at all, whereas an applied contract can, after the extra
  // question in DeleteInfo.
  btnDelTai->setEnabled(RowNamed() && !(kind == 2 && applied));
  UpdateDetailEditing();
  // The fee rows of the other kind show nothing; the kind's own rows and the annexes follow the
  // entry, and the annex window is told whose annexes it shows.
  if (kind != 1) {
    // Fee rows carry their entry's GUID in GUIDB, so asking for an empty one leaves the grid of
    // the other kind without rows. For a letter, a section or a blank row both grids are emptied
    // this way.
    qryHT->SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(QString()));
    qryHT->SetFiltered(true);
  }
  if (kind != 2) {
    qryQZ->SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(QString()));
    qryQZ->SetFiltered(true);
  }
  QString owner;
  const int applyState = applied ? 1 : 0;
  if (kind == 1) {
    ShowOwnerDetail(*qryTaiList, qryHT, applyState, FFeeCounter, owner, gdListHT, *qryFjList);
    const int companion = qryHTList->FindRow(QStringLiteral("GUIDA"), guid);
    if (companion >= 0)
      FocusContractAnnex(*qryFjList, guid, qryHTList->RowValue(companion, qryHTList->FieldIndex(QStringLiteral("SID"))).toInt());
  }
  else if (kind == 2)
    ShowOwnerDetail(*qryTaiList, qryQZ, applyState, FVisaFeeCounter, owner, gdListQZ, *qryFjList);
  else if (kind == 3)
    ShowOwnerDetail(*qryTaiList, nullptr, applyState, FFeeCounter, owner, nullptr, *qryFjList);
  else if (qryFjList->Active() && !guid.isEmpty())
    FilterByGUIDDAndNotify(*qryFjList, guid);
  const QString typeName =
      kind == 2 || kind == 3 ? LedgerTypeName(qryTaiList->FieldByName(QStringLiteral("FYTaiTypeGUID")).AsString()) : QString();
  switch (kind) {
    case 1: ContractCard->Fill(*qryHTList, guid); break;
    case 2:
      VisaCard->Fill(*qryQZList, guid);
      // These texts are not read from the visa's own row but from the window and the type list, so
      // they are set after Fill.
      VisaCard->SetText(QStringLiteral("ProjectName"), ProjectName);
      VisaCard->SetText(QStringLiteral("TaiTypeName"), typeName);
      break;
    case 3:
      LetterCard->Fill(*qryHJList, guid);
      LetterCard->SetText(QStringLiteral("TaiTypeName"), typeName);
      break;
    default: break;
  }
  // Keeps the page the user had chosen, card or amounts, while moving from row to row.
  ShowDetailPage(btnTaiInfo->isChecked());
  SyncNavigationTree();
}

bool TfmContract::LedgerApplied() const {
  return qryTaiList->Active() && !qryTaiList->IsEmpty() &&
         qryTaiList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
}

// A visa already used by the modules, or approved, keeps its fee rows and amounts.
bool TfmContract::VisaOpen() const {
  // 2 is the position of 已通过 in AuditStates. The kind is tested first, so on other entries the
  // audit state is not consulted.
  return FCurrentKind == 2 && !LedgerApplied() && qryTaiList->FieldByName(QStringLiteral("SPState")).AsInteger() != 2;
}

// Sets the fee commands from the current kind and its locks. Runs on every row change and again
// when the audit state of a visa is edited, as that opens or closes its fee rows.
void TfmContract::UpdateDetailEditing() {
  const bool contractOpen = FCurrentKind == 1 && !LedgerApplied();
  for (QPushButton* b : {btnFYAdd, btnFYInsert, btnFYDelete}) b->setEnabled(contractOpen);
  if (FBillCommands) FBillCommands->btnImport->setEnabled(contractOpen);
  for (QPushButton* b : {btnQZFYAdd, btnQZFYInsert, btnQZFYDelete}) b->setEnabled(VisaOpen() && RowNamed());
  if (FBillCommands) FBillCommands->VisaEntry()->SetEntriesEnabled(VisaOpen());
}

// Chooses the detail page from the kind and the wanted view, card or amounts. A letter has no
// amounts, so it shows its card either way, and sections and blank rows get the empty page. For
// example, a visa with card false shows page 2.
void TfmContract::ShowDetailPage(bool card) {
  const int kind = FCurrentKind;
  btnTaiInfo->setChecked(card);
  btnTaiAmounts->setChecked(!card);
  btnTaiAmounts->setVisible(kind == 1 || kind == 2);
  btnTaiInfo->setVisible(kind >= 1 && kind <= 3);
  switch (kind) {
    case 1: pcDetail->setCurrentIndex(card ? 3 : 1); break;
    case 2: pcDetail->setCurrentIndex(card ? 4 : 2); break;
    case 3: pcDetail->setCurrentIndex(5); break;
    default: pcDetail->setCurrentIndex(0); break;
  }
}

void TfmContract::UpdateLedgerCommands() {
  // Only contracts and sections can have child items.
  btnSonAddTai->setEnabled(FCurrentKind == 1 || FCurrentKind == 4);
  btnEditTai->setEnabled(RowNamed());
  // Finding and colouring need a named row somewhere in the ledger.
  bool anyNamed = false;
  if (qryTaiList->Active()) {
    const int name = qryTaiList->FieldIndex(QStringLiteral("Name"));
    // Reads values by row number, so the current record stays where it is, and stops at the first
    // name found.
    for (int r = 0; r < qryTaiList->RecordCount() && !anyNamed; ++r)
      anyNamed = !qryTaiList->RowValue(r, name).toString().trimmed().isEmpty();
  }
  btnFillColor->setEnabled(anyNamed);
  // This runs on every row change, so the search is registered or switched off only when the
  // answer differs from its present state.
  if (anyNamed && !FFind->Enabled())
    FFind->Register(gdTaiList, {QStringLiteral("Name"), QStringLiteral("Code")}, QStringLiteral("GUIDA"));
  else if (!anyNamed && FFind->Enabled())
    FFind->SetEnabled(false);
}

// Sections and contracts with child items stand for themselves in the navigation tree; any other
// entry is shown by the row above it (the first row for a top-level entry).
void TfmContract::SyncNavigationTree() {
  if (!qryTree->Active() || qryTree->IsEmpty() || !qryTaiList->Active() || qryTaiList->IsEmpty()) return;
  const int kind = FCurrentKind;
  const bool parentRow = qryTaiList->FieldByName(QStringLiteral("IsSon")).AsInteger() == 1 || kind == 4;
  QString field, key;
  if (parentRow) {
    field = QStringLiteral("GUIDA");
    key = CurrentGuid();
  } else if (kind >= 1 && kind <= 3) {
    field = QStringLiteral("DataID");
    key = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
  } else {
    return;
  }
  // Moving the navigation tree raises its focus event. Without the flag NavigationTreeClick would
  // answer by selecting that row in the ledger, so choosing a visa under a contract would throw
  // the user back to the contract.
  syncingTree_ = true;
  const bool top = !parentRow && (key.isEmpty() || key == QLatin1String("00000000"));
  // A top-level visa or letter has no row above it, so the first row is shown for it. When a
  // parent is looked for but not found, the result is accepted without falling back to the first
  // row.
  if (top || !LocateFieldText(*qryTree, field, key)) {
    if (top) qryTree->First();
  }
  syncingTree_ = false;
}

// Selects in the ledger the row chosen in the navigation tree. When the ledger is already there
// the details are left alone, but a click by the user is still saved. An exception from saving is
// only logged, as the selection itself has worked.
void TfmContract::NavigationTreeClick(bool byUser) {
  if (!qryTree->Active() || qryTree->IsEmpty() || !qryTaiList->Active()) return;
  const QString guid = qryTree->FieldByName(QStringLiteral("GUIDA")).AsString();
  if (CurrentGuid() != guid) {
    if (!LocateFieldText(*qryTaiList, QStringLiteral("GUIDA"), guid)) return;
    ShowCurrentLedger();
  }
  if (!byUser) return;
  try {
    GetConfig()->SaveActive(kTreeControl, kTreeKey, qryTree->FieldByName(QStringLiteral("DataID")).AsString());
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.gdTreeClick"), ErrorText(e));
  }
}

void TfmContract::SaveLastStatu() {
  try {
    GetConfig()->WriteValue(QStringLiteral("MenuTZGL"), QStringLiteral("CurItem"), QString::number(LedgerMenuItemIndex));
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.SaveLastStatu"), ErrorText(e));
  }
}

void TfmContract::RestoreLastStatu() {
  if (!qryTree->Active()) return;
  QString dataID;
  try {
    GetConfig()->LoadActive(kTreeControl, kTreeKey, dataID);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.RestoreLastStatu"), ErrorText(e));
    return;
  }
  if (dataID.isEmpty()) return;
  // The flag keeps the focus event quiet while the row is located; the single call below then does
  // the work. It passes false because a restored row need not be saved again.
  syncingTree_ = true;
  const bool found = LocateFieldText(*qryTree, QStringLiteral("DataID"), dataID);
  syncingTree_ = false;
  if (found) NavigationTreeClick(false);
}

void TfmContract::SetGridColumns() { ShowGridSettingsTreeList(*gdTaiList, kLayoutKey, QString(), false); }

void TfmContract::RefreshLedgerBar() {
  LoadCustomLedgerItems(MenuTZGL, grpTZGL, qryTZGL);
  MenuTZGL->SelectItem(grpTZGL->Item(0));
  // Tall enough for its items, the tree below taking the rest.
  MenuTZGL->setFixedHeight(qMin(240, 34 + 24 * grpTZGL->ItemCount()));
}

// Runs each time the window is shown, so the ledger menu and the column layout are loaded again
// every time.
void TfmContract::showEvent(QShowEvent* event) {
  TfmBaseClassC::showEvent(event);
  RefreshLedgerBar();
  LoadFieldHeaderTreeList(*gdTaiList, kLayoutKey, QString(), false);
  // The kept row once, when the window opens; later showings (its page chosen again) keep the row.
  if (!restored_) RestoreLastStatu();
  restored_ = true;
  gdTaiList->FullExpand();
}

// Hooks the name and amount fields of both fee queries. It needs the queries open, because
// FindField looks for their fields, and so ReloadLedgers calls it after opening them.
void TfmContract::BindFeeNames() {
  auto bind = [this](db::Query* fees, const QString& nameField, bool visa) {
    db::Field* name = fees->FindField(nameField);
    if (!name) return;
    // With this handler a typed name is stored only where SetAsString is called. The branches that
    // return without it leave the old name in place.
    name->OnSetText = [this, fees, nameField, visa](db::Field& field, const QString& text) {
      QStringList others;
      const int column = fees->FieldIndex(nameField);
      // Collects the names of the other rows the query currently holds. The current row is left
      // out, or a name entered again unchanged would count as its own duplicate; RecNo counts from
      // 1 and the rows from 0.
      for (int r = 0; r < fees->RecordCount(); ++r)
        if (r != fees->RecNo() - 1) others << fees->RowValue(r, column).toString();
      const QString old = field.AsString();
      switch (CheckFeeName(text, old, others, visa)) {
        case TFeeNameResult::Refused: ShowMessageBox(kFeeNameRefusedText, 4); return;
        case TFeeNameResult::Duplicate:
          field.SetAsString(visa ? old.trimmed() : old);
          ShowMessageBox(kFeeNameDuplicateText, 4);
          return;
        case TFeeNameResult::AskDelete:
          if (ShowMessageBox(kFeeNameEmptyQuestion, 6) == 1) {
            const QString row = fees->FieldByName(QStringLiteral("GUIDA")).AsString();
            // Deleting here would remove the row while its own field is still taking the text. The
            // call is queued until that has finished, and it names the row by GUID because the
            // current row may have changed by then.
            QMetaObject::invokeMethod(this, [this, visa, row] { DeleteFeeRows(visa, row); }, Qt::QueuedConnection);
          }
          return;
        case TFeeNameResult::Nothing: return;
        case TFeeNameResult::Accept: field.SetAsString(text); return;
      }
    };
  };
  bind(qryHT, QStringLiteral("Name"), false);
  bind(qryQZ, QStringLiteral("FYName"), true);
  if (db::Field* money = qryHT->FindField(QStringLiteral("Money"))) money->OnGetText = LedgerAmountText;
  for (const char* column : {"SSMoney", "SDMoney"})
    if (db::Field* f = qryQZ->FindField(QLatin1String(column))) {
      f->OnGetText = LedgerAmountText;
      // The handler already on the field is moved into the new one and called first. The capture
      // is evaluated before the assignment, so nothing is lost.
      f->OnChange = [this, marked = std::move(f->OnChange)](db::Field& changed) {
        if (marked) marked(changed);  // keeps the change mark, so the save writes the amount
        // Queued so that the recalculation, which works on these same fee rows, starts after the
        // edit of this field is finished.
        QMetaObject::invokeMethod(this, [this] { RecalcVisaFees(Sets()); }, Qt::QueuedConnection);
      };
    }
  if (db::Field* f = qryQZ->FindField(QStringLiteral("CEMoney"))) f->OnGetText = LedgerAmountText;
}

// Writes all pending changes of the window. The editors are posted first, since a text still being
// typed is not in the query yet. Errors are logged and shown here, so callers only need to stop on
// false.
bool TfmContract::SaveLedgerData() {
  gdListHT->PostEditor();
  gdListQZ->PostEditor();
  try {
    return ZCArrSaveData({qryTaiList, qryFjList, qryHTList, qryHT, qryQZList, qryQZ, qryHJList},
                         {QStringLiteral("ContractHT"), QStringLiteral("ContractFjList"), QStringLiteral("ContractHTA"),
                          QStringLiteral("ContractHTB"), QStringLiteral("ContractQZA"), QStringLiteral("ContractQZB"),
                          QStringLiteral("ContractHJA")},
                         false);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.SaveDataInfo"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("数据保存错误！"), e), 3);
    return false;
  }
}

// Runs the entry card, with editMode 1 for a new entry and 2 for changing the current one, and
// brings the window up to date afterwards. The GUID is taken at the start because the reload moves
// the current row.
void TfmContract::OpenCard(int editMode, bool asChild) {
  const QString selected = CurrentGuid();
  TfmContractEdit card(this);
  card.setWindowTitle(QStringLiteral("【") + windowTitle() + (editMode == 1 ? QStringLiteral("】新建") : QStringLiteral("】编辑")));
  card.FEditMode = editMode;
  card.FOperType = OperType;
  card.FAddAsChild = asChild;
  // The anchor is the row the card works from: the parent of a new child, or the entry being
  // edited. For a new top-level entry it keeps its initial values.
  if (asChild || editMode == 2) {
    card.FAnchor.SID = static_cast<int>(qryTaiList->FieldByName(QStringLiteral("SID")).AsInteger());
    card.FAnchor.DataID = qryTaiList->FieldByName(QStringLiteral("DataID")).AsString();
    card.FAnchor.Parent = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
    card.FAnchor.SonCount = static_cast<int>(qryTaiList->FieldByName(QStringLiteral("SonCount")).AsInteger());
  }
  if (editMode == 2) {
    card.FEditSID = card.FAnchor.SID;
    card.FTaiType = FCurrentKind;
    card.FTypeGUID = qryTaiList->FieldByName(QStringLiteral("FYTaiTypeGUID")).AsString();
  }
  if (widgets::Dialogs::ShowModal(card) != QDialog::Accepted) {
    // Even a cancelled card may have changed the ledger types, and the rows shown here depend on
    // them.
    if (card.FTypesChanged) ReloadLedgers(selected);
    return;
  }
  if (editMode == 1) {
    EnsureAnnexRootFolders(*qryFjList, card.FResultGUID, 3);
    // Through the window's own save, which marks the rows written: the reload below saves
    // pending rows too and would insert them a second time.
    ZCSaveData(qryFjList, QStringLiteral("ContractFjList"));
  }
  ReloadLedgers(editMode == 1 ? card.FResultGUID : selected);
  // The reload has selected the edited entry again, so both FCurrentKind and the name read here
  // are the new ones.
  if (editMode == 2 && FCurrentKind == 1)
    RenameContractInModules(selected, qryTaiList->FieldByName(QStringLiteral("Name")).AsString().trimmed());
  RecalcAllLedgerAmounts(Sets());
}

// Adds an entry under the selected row or beside it. Pending edits are saved first, and a failed
// save opens no card.
void TfmContract::AddLedgerNode(bool asChild) {
  if (!SaveLedgerData()) return;
  if (asChild || !qryTaiList->Active() || qryTaiList->IsEmpty()) {
    OpenCard(1, asChild && RowNamed());
    return;
  }
  // Beside the selected row: under its parent, or at the top.
  const QString parent = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
  const QString selected = CurrentGuid();
  // A sibling is made as a child of the common parent: the move makes the parent the current row,
  // and OpenCard takes its anchor from there. A top-level row has the parent "00000000", which is
  // no row's DataID, so the search fails and the new entry goes to the top.
  if (LocateFieldText(*qryTaiList, QStringLiteral("DataID"), parent)) {
    OpenCard(1, true);
    return;
  }
  // Makes sure the row the user had selected is current again before the card remembers it.
  LocateFieldText(*qryTaiList, QStringLiteral("GUIDA"), selected);
  OpenCard(1, false);
}

void TfmContract::EditLedgerNode() {
  if (!RowNamed() || !SaveLedgerData()) return;
  OpenCard(2, false);
}

void TfmContract::AddFeeRow(bool visa) {
  if (!RowNamed()) return;
  GridRowView view(visa ? *gdListQZ : *gdListHT);
  // The new row gets the entry's GUID in GUIDB at once; without it the filter set by
  // ShowCurrentLedger would not show it.
  AppendNewRows(visa ? FVisaFeeCounter : FFeeCounter, visa ? *qryQZ : *qryHT, &view, 1,
                TRowDefaults{{"GUIDB", CurrentGuid().toStdString()}});
}

// Deletes the selected fee rows of a contract or a visa, or only the row named by onlyRow, which
// is how an emptied name removes its own row whatever the grid has selected.
void TfmContract::DeleteFeeRows(bool visa, const QString& onlyRow) {
  db::Query& fees = visa ? *qryQZ : *qryHT;
  if (!RowNamed() || fees.IsEmpty()) return;
  widgets::GridView& grid = visa ? *gdListQZ : *gdListHT;
  QList<int> rows = grid.SelectedRows();
  if (!onlyRow.isEmpty()) {
    if (!fees.Locate(QStringLiteral("GUIDA"), onlyRow)) return;
    rows = {fees.RecNo() - 1};
  }
  if (rows.isEmpty()) return;
  // One budget bill row among the chosen ones refuses the whole deletion, and the other rows stay
  // too.
  if (!visa && HoldsBudgetBillFeeRow(fees, rows)) {
    ShowMessageBox(QStringLiteral("无法删除台账对应的预算合同清单关联费用！"), 4);
    return;
  }
  // The grid stays on the entry's rows; each deleted row's annexes and bill rows go with it, a
  // visa fee row's pricing rows too.
  ChosenRowsView view(grid, rows);
  const QString owner = CurrentGuid();
  SoftDeleteSelectedBranch(fees, qryFjList->Active() ? qryFjList : nullptr, &view, true,
                           QStringLiteral("GUIDD = ") + FilterLiteral(owner), QStringLiteral("GUIDB = ") + FilterLiteral(owner),
                           visa ? std::function<void(const QString&)>(&calc::DeleteFeePricing) : nullptr);
  if (visa)
    RecalcAllLedgerAmounts(Sets());
  else
    RecalcContractFees(Sets());
}

// Deletes the current entry with everything below it: asks, saves pending edits, works out which
// row to select next, removes the rows in one transaction and reloads. Refusing any question ends
// it with nothing changed.
void TfmContract::DeleteInfo() {
  if (!RowNamed()) return;
  const QString name = qryTaiList->FieldByName(QStringLiteral("Name")).AsString();
  const QString guid = CurrentGuid();
  const QString dataID = qryTaiList->FieldByName(QStringLiteral("DataID")).AsString();
  const QString parent = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
  const auto ask = [](const QString& text) { return ShowMessageBox(text, 6) == 1; };
  switch (FCurrentKind) {
    case 1:
      // A contract whose data is used in the modules is asked about twice, first because of that
      // data and then for the deletion itself.
      if (ContractHasModuleData(guid) &&
          !ask(QStringLiteral("当前台账已被关联应用，您确定删除？\r\r（注：此操作会删除此台账所关联的全部数据！）")))
        return;
      if (!ask(QStringLiteral("确定删除当前[") + name + QStringLiteral("]合同台账？\r\n\r\n（注：如果此台账有子项信息，会一并删除！）")))
        return;
      break;
    case 2:
      if (!ask(QStringLiteral("确定删除当前[") + name + QStringLiteral("]签证？"))) return;
      break;
    case 3:
      if (!ask(QStringLiteral("确定删除当前[") + name + QStringLiteral("]往来函件？"))) return;
      break;
    case 4:
      if (!ask(QStringLiteral("确定删除当前[") + name +
               QStringLiteral("]段落？\r\n\r\n注：\r\n  1、如果此段落有子项信息，会全部删除！\r\n  2、如果子项信息存在关联数据，会全部删除！")))
        return;
      break;
    default:
      break;
  }
  // Comes after the questions and before the first row is removed, so a failed save leaves the
  // entry in place.
  if (!SaveLedgerData()) return;
  // The row to select afterwards: the parent of an only child, else the next sibling (the one
  // before for the last).
  QString next;
  {
    QStringList siblings;
    const int parentColumn = qryTaiList->FieldIndex(QStringLiteral("Parent"));
    const int guidColumn = qryTaiList->FieldIndex(QStringLiteral("GUIDA"));
    for (int r = 0; r < qryTaiList->RecordCount(); ++r)
      if (qryTaiList->RowValue(r, parentColumn).toString() == parent) siblings << qryTaiList->RowValue(r, guidColumn).toString();
    const int at = siblings.indexOf(guid);
    // Has to be worked out while the row still exists. Of siblings A, B and C, deleting B selects
    // C and deleting C selects B. An only child gives way to its parent; an only top-level row has
    // none, so next stays empty and the reload selects the first row.
    if (siblings.size() < 2) {
      const int row = qryTaiList->FindRow(QStringLiteral("DataID"), parent);
      if (row >= 0) next = qryTaiList->RowValue(row, guidColumn).toString();
    } else {
      next = siblings.value(at + 1 < siblings.size() ? at + 1 : at - 1);
    }
  }
  QString error;
  bool deleted = false;
  {
    // A contract with a large bill takes a while.
    const QStringList rows = LedgerSubtree(dataID);
    TProgressShown progress(int(rows.size()), QStringLiteral("正在删除数据，请稍后..."));
    // The whole branch goes in one transaction, so an error in a later row does not leave the
    // entry half deleted.
    deleted = RunInProjectTransaction(QStringLiteral("DelHTInfo"), [&] {
      for (const QString& row : rows) {
        RemoveLedgerRow(row);
        progress.Step();
      }
    }, error);
  }
  if (!deleted) {
    WriteLog(QStringLiteral("DelHTInfo"), QStringLiteral("删除合同台账失败！\r") + error);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("删除合同台账失败！"), error), 3);
  }
  // After a failure the entry is still there and is selected again.
  ReloadLedgers(deleted ? next : guid);
  RecalcAllLedgerAmounts(Sets());
  // The recalculation changes amounts in the remaining rows, so these are saved as well.
  if (deleted && !SaveLedgerData()) return;
}

// Exports the ledger as the tree shows it. False without a message means that the user gave no
// file name or that the export stopped without an error text.
bool TfmContract::ExportLedger() {
  const QString path = AskWorkbookName(this, QStringLiteral("保存台账信息到Excel"), false);
  if (path.isEmpty()) return false;
  QString error;
  const TExportProgress progress = LedgerExportProgress();
  if (UniQuerySaveToExcel(*qryTaiList, *gdTaiList, path, true, error, &progress)) {
    ShowMessageBox(QStringLiteral("导出Excel台账成功！"), 4);
    return true;
  }
  if (!error.isEmpty()) ShowMessageBox(error, 3);
  return false;
}

// Stores the fill colour of the current row, where an invalid colour clears it. Red 0xFF0000 is
// stored as "255" and blue 0x0000FF as "16711680", because red is the lowest byte.
void TfmContract::SetLedgerRowColor(const QColor& color) {
  if (!qryTaiList->Active() || qryTaiList->IsEmpty()) return;
  qryTaiList->Edit();
  // The colour as the decimal number of its red, green and blue in the stored order (red lowest).
  qryTaiList->FieldByName(QStringLiteral("gdBkColor"))
      .SetAsString(color.isValid() ? QString::number(quint32(rtl::FromQColor(color))) : QString());
  qryTaiList->Post();
  // The rows are painted from the stored value, so a repaint is enough to show the new colour.
  gdTaiList->View()->viewport()->update();
}

// Works out again which entries other modules use and saves the result. Contracts and visas can be
// applied; any other kind gets 0.
void TfmContract::RefreshLedgerIsApply() {
  if (!qryTaiList->Active()) return;
  {
    // Walking the rows moves the current record. The inner block ends this guard before the save,
    // so the view is back in its place by then.
    KeepView keep(*qryTaiList);
    const int guidColumn = qryTaiList->FieldIndex(QStringLiteral("GUIDA"));
    for (qryTaiList->First(); !qryTaiList->Eof(); qryTaiList->Next()) {
      const QString guid = qryTaiList->Fields(guidColumn).AsString();
      const int kind = static_cast<int>(qryTaiList->FieldByName(QStringLiteral("TaiType")).AsInteger());
      const int applied = (kind == 1 && ContractHasModuleData(guid)) || (kind == 2 && IsVisaReferenced(guid)) ? 1 : 0;
      db::Field& isApply = qryTaiList->FieldByName(QStringLiteral("IsApply"));
      // Rows already right are left untouched and so need no saving. A null is still replaced,
      // even by 0, so that the field ends up with a value.
      if (!isApply.IsNull() && isApply.AsInteger() == applied) continue;
      qryTaiList->Edit();
      isApply.SetAsInteger(applied);
      qryTaiList->Post();
    }
  }
  SaveLedgerData();
}

// Reacts to messages from the rest of the program after the base class has handled them. A change
// of project, rounding or dates reloads all data, while being shown again only refreshes the menu,
// the applied marks and the details.
void TfmContract::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
    case MSG_REROUNDED:
    case MSG_DATESREWRITTEN:
      LoadFieldHeaderTreeList(*gdTaiList, kLayoutKey, QString(), false);
      DeleteAllQueryRows();
      ReloadLedgers(FReselectGUID);
      if (!CurrentGuid().isEmpty()) LoadAnnexRootFolderIDs(*qryFjList, CurrentGuid());
      // Only another project calls for its own remembered row; in the other two cases the row
      // selected by the reload stays.
      if (event.MsgType == MSG_PROJECTCHANGED) RestoreLastStatu();
      gdTaiList->FullExpand();
      break;
    case MSG_STOREVIEWSTATE: SaveLastStatu(); break;
    case 1132:  // the custom ledgers changed
      RefreshLedgerBar();
      break;
    case MSG_SHOWNAGAIN:
      AnnexSystemFolderID.clear();
      AnnexUserFolderID.clear();
      RefreshLedgerBar();
      // Before ShowCurrentLedger, because the locks on buttons and fee rows are read from the
      // marks written here.
      RefreshLedgerIsApply();
      ShowCurrentLedger();
      break;
    default: break;
  }
}

sys::LResult TfmContract::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The bill commands see each message first. One they handle ends here with 0 and does not reach
  // the base class.
  if (FBillCommands && FBillCommands->HandleMessage(message, lParam)) return 0;
  return TfmBaseClassC::WndProc(message, wParam, lParam);
}
