/*
 * Runs the contract ledger window over three queries: qryList holds the contracts, qryHT their fee
 * rows and qryFjList the annexes. Opening data goes through ReloadLists, and a change of the
 * focused contract goes through ShowContractDetail, which sets the fee rows, the annexes and the
 * enabled commands to match. Edited fee amounts flow back through SumFeeRows into the contract's
 * Money. Adding, editing and deleting a contract first write pending edits with SaveLists, because
 * the reload that follows reads the tables again. FShownOwnerGUID is the contract key the fee and
 * annex methods share.
 */
#include "app/contract/uContractTai.h"

#include "app/contract/uAnnexFocus.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/contract/uContractListBillCommands.h"
#include "app/contract/uCustomLedgerForm.h"
#include "app/contract/uFeeRowOrder.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uLedgerRules.h"
#include "app/contract/uNewLedger.h"
#include "app/contract/uNewLedgerSave.h"
#include "app/shell/uConfig.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <tuple>

namespace {

// The grid settings dialog and the header reload in DoMsgInfo both use this key, so a layout set
// in one is the layout read by the other.
const QString kLayoutKey = QStringLiteral("TfmContractTai");
// The notice that selects the remembered item of the ledger bar again.
constexpr int kSelectLedgerItem = 1132;

}  // namespace

// The queries come first because the grids and their handlers refer to them. The panels, the
// splitter and gdListView are inherited and only filled here. No data is read yet, so
// ShowContractDetail has to cope with a closed qryHT.
TfmContractTai::TfmContractTai(QWidget* parent) : TfmBaseClassC(parent) {
  setObjectName(QStringLiteral("TfmContractTai"));
  setWindowTitle(QStringLiteral("合同台帐"));
  FTableName = QStringLiteral("ContractHTA");
  ModuleName = QStringLiteral("台账管理");
  qryHT = CreateQuery(QStringLiteral("qryHT"));
  qryFjList = CreateQuery(QStringLiteral("qryFjList"));
  qryTZGL = CreateQuery(QStringLiteral("qryTZGL"));

  // Commands in two rows (one row squeezes them in a window narrower than the screen): editing,
  // custom ledgers and display above, filter, import and export below.
  PnTopMenu->show();
  auto* commandRows = new QVBoxLayout(PnTopMenu);
  commandRows->setContentsMargins(4, 4, 4, 4);
  commandRows->setSpacing(2);
  auto* tools = new QHBoxLayout;
  commandRows->addLayout(tools);
  tools->addWidget(new QLabel(QStringLiteral("台账编辑"), PnTopMenu));
  btnAddTai = RowButton("btnAddTai", QStringLiteral("增加"), PnTopMenu, tools);
  btnEditTai = RowButton("btnEditTai", QStringLiteral("编辑"), PnTopMenu, tools);
  btnDelTai = RowButton("btnDelTai", QStringLiteral("删除"), PnTopMenu, tools);
  tools->addSpacing(12);
  tools->addWidget(new QLabel(QStringLiteral("自定义台账"), PnTopMenu));
  btnAddTZLB = RowButton("btnAddTZLB", QStringLiteral("增加"), PnTopMenu, tools);
  btnEditTZLB = RowButton("btnEditTZLB", QStringLiteral("编辑"), PnTopMenu, tools);
  btnDelTZLB = RowButton("btnDelTZLB", QStringLiteral("删除"), PnTopMenu, tools);
  btnEditTZLB->setEnabled(false);
  btnDelTZLB->setEnabled(false);
  tools->addSpacing(12);
  tools->addWidget(new QLabel(QStringLiteral("显示"), PnTopMenu));
  btnSetGrid = RowButton("btnSetGrid", QStringLiteral("表格设置"), PnTopMenu, tools);
  btnSetColor = RowButton("btnSetColor", QStringLiteral("颜色填充"), PnTopMenu, tools);
  tools->addStretch(1);
  tools = new QHBoxLayout;
  commandRows->addLayout(tools);
  tools->addWidget(new QLabel(QStringLiteral("过滤及设置"), PnTopMenu));
  cbbFilterKey = new QComboBox(PnTopMenu);
  cbbFilterKey->setObjectName(QStringLiteral("cbbFilterKey"));
  cbbFilterKey->addItems({QStringLiteral("编号"), QStringLiteral("名称")});
  tools->addWidget(cbbFilterKey);
  edtFilterValue = new QLineEdit(PnTopMenu);
  edtFilterValue->setObjectName(QStringLiteral("edtFilterValue"));
  tools->addWidget(edtFilterValue);
  btnFilter = RowButton("btnFilter", QStringLiteral("执行过滤"), PnTopMenu, tools);
  btnUnFilterList = RowButton("btnUnFilterList", QStringLiteral("取消过滤"), PnTopMenu, tools);
  tools->addSpacing(12);
  btnImport = RowButton("btnImport", QStringLiteral("导入EXCEL台账"), PnTopMenu, tools);
  btnImport->setEnabled(false);
  btnExport = RowButton("btnExport", QStringLiteral("导出EXCEL台账"), PnTopMenu, tools);
  tools->addStretch(1);

  // The list's columns.
  gdListView->BeginUpdate();
  gdListView->CreateBand(QStringLiteral("移动列"));
  gdListView->SetBandsVisible(true);
  // Field, caption, width and band index. Code and Name stand in band 0, the other columns in band
  // 1. The field names have to match columns of ContractHTA, which ReloadLists selects in full.
  const std::tuple<const char*, const char*, int, int> columns[] = {
      {"Code", "台账编码", 120, 0},      {"Name", "台账名称", 200, 0},       {"Money", "签约合同金额", 110, 1},
      {"IsHTQD", "预算合同清单", 140, 1}, {"JJFS", "合同计价方式", 100, 1},   {"ShiFuMoney", "应付金额", 100, 1},
      {"YingFuMoney", "产值应付", 100, 1}, {"JSMoney", "结算金额", 100, 1},   {"CBDW", "承包单位", 140, 1},
      {"ZYLB", "专业类别", 90, 1},        {"FBDW", "发包单位", 140, 1},       {"LinkMan", "联系方式", 100, 1},
      {"MakeMan", "编制人", 80, 1},       {"MakeDate", "编制日期", 90, 1},    {"OldBillSN", "原始单据编号", 110, 1},
      {"KGDate", "开工日期", 90, 1},      {"JGDate", "竣工日期", 90, 1},      {"GongQi", "工期(日历天)", 90, 1},
      {"JZMJ", "建筑面积", 90, 1},        {"Memo", "备注", 160, 1}};
  for (const auto& [field, caption, width, band] : columns) {
    // The column's name joins the grid's name and the field, so Code gives gdListViewCode.
    widgets::GridColumn* c = gdListView->CreateColumn(QStringLiteral("gdListView") + QLatin1String(field),
                                                      QString::fromUtf8(caption), QLatin1String(field), width);
    c->SetBandIndex(band);
    c->SetEditing(false);
  }
  // In-place editing is off for the view as well as for its columns: a double-click opens the edit
  // dialog instead, and Money is set from the fee rows.
  widgets::ViewOptions listOptions = gdListView->Options();
  listOptions.editing = false;
  gdListView->SetOptions(listOptions);
  gdListView->EndUpdate();

  // Fee rows of the selected contract.
  pnl3->show();
  pnl3->setMinimumHeight(200);
  auto* fees = new QVBoxLayout(pnl3);
  fees->setContentsMargins(0, 0, 0, 0);
  auto* feeBar = new QHBoxLayout;
  fees->addLayout(feeBar);
  feeBar->addWidget(new QLabel(QStringLiteral("台账金额费用构成："), pnl3));
  btnFYAdd = RowButton("btnFYAdd", QStringLiteral("添加"), pnl3, feeBar);
  btnFYInsert = RowButton("btnFYInsert", QStringLiteral("插入"), pnl3, feeBar);
  btnFYDelete = RowButton("btnFYDelete", QStringLiteral("删除"), pnl3, feeBar);
  feeBar->addStretch(1);
  gdListHT = new widgets::GridView(pnl3);
  gdListHT->setObjectName(QStringLiteral("gdListHTView"));
  fees->addWidget(gdListHT, 1);
  gdListHT->BeginUpdate();
  for (const auto& [field, caption, width] :
       {std::tuple{"Name", "名称", 220}, std::tuple{"Money", "费用金额", 120}, std::tuple{"FileFormat", "费用行性质", 100},
        std::tuple{"Remark", "备注", 220}}) {
    widgets::GridColumn* c = gdListHT->CreateColumn(QStringLiteral("gdListHTView") + QLatin1String(field),
                                                    QString::fromUtf8(caption), QLatin1String(field), width);
    // FileFormat is shown but not typed. The other columns can be edited as long as
    // ShowContractDetail leaves editing on for the view.
    if (QLatin1String(field) == QLatin1String("FileFormat")) c->SetEditing(false);
  }
  gdListHT->SetIndicatorVisible(true);
  widgets::ViewOptions feeOptions = gdListHT->Options();
  // Several rows can be marked at once; DeleteFeeRows takes them from SelectedRows.
  feeOptions.multiSelect = true;
  gdListHT->SetOptions(feeOptions);
  gdListHT->EndUpdate();
  gdListHT->SetDataSet(qryHT);
  // The budget bill's fee row takes its name and amount from the bill.
  gdListHT->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn&, widgets::EditorProperties& properties) {
    // The row number counts from 0 and is checked against RecordCount before RowValue reads it, so
    // an index beyond the loaded rows keeps the default properties.
    if (index.row() < qryHT->RecordCount() &&
        qryHT->RowValue(index.row(), qryHT->FieldIndex(QStringLiteral("IsHTQDFY"))).toInt() == 1)
      properties.readOnly = true;
  };

  // The ledger bar on the left, the contract's annexes on the right.
  plBaseLeft->show();
  plBaseLeft->setMinimumWidth(150);
  auto* navigation = new QVBoxLayout(PnlNavbar);
  navigation->setContentsMargins(0, 0, 0, 0);
  MenuTZGL = new widgets::NavBar(PnlNavbar);
  MenuTZGL->setObjectName(QStringLiteral("MenuTZGL"));
  navigation->addWidget(MenuTZGL);
  grpTZGL = MenuTZGL->AddGroup(QStringLiteral("台账管理"), QString(), 0);
  // The fixed items are added before the custom ledgers. Their position matters:
  // LedgerMenuItemIndex and the stored setting hold a position in this group, not a key, so moving
  // items changes what a stored number selects.
  item_HTGL = MenuTZGL->AddItem(grpTZGL, QStringLiteral("合同台账"), QString(), 0);
  item_QZTZ = MenuTZGL->AddItem(grpTZGL, QStringLiteral("签证台账"), QString(), 1);
  PnFile = new QFrame(SplitMain);
  PnFile->setObjectName(QStringLiteral("PnFile"));
  PnFile->setMinimumWidth(260);
  SplitMain->addWidget(PnFile);

  connect(btnAddTai, &QPushButton::clicked, this, [this] { AddInfo(); });
  connect(btnEditTai, &QPushButton::clicked, this, [this] { EditInfo(); });
  connect(btnDelTai, &QPushButton::clicked, this, [this] { DeleteInfo(); });
  connect(btnSetColor, &QPushButton::clicked, this, [] { ShowMessageBox(kUnderDevelopment, 1); });
  connect(btnSetGrid, &QPushButton::clicked, this,
          [this] { ShowGridSettingsBandedView(*gdListView, kLayoutKey, QString()); });
  connect(btnAddTZLB, &QPushButton::clicked, this, &TfmContractTai::AddCustomLedger);
  connect(MenuTZGL, &widgets::NavBar::LinkClick, this, &TfmContractTai::LedgerItemClick);
  // The budget bill's annex belongs to the contract, not to the fee row generated for it, so a
  // click on that row looks for the contract's annex. The query is checked before FieldByName,
  // which needs a current row.
  connect(gdListHT, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) {
    if (qryHT->Active() && !qryHT->IsEmpty() && qryHT->FieldByName(QStringLiteral("IsHTQDFY")).AsInteger() == 1)
      FocusContractAnnex();
    else
      FocusFeeAnnex();
  });
  connect(btnFilter, &QPushButton::clicked, this, &TfmContractTai::FilterList);
  connect(btnUnFilterList, &QPushButton::clicked, this, &TfmContractTai::UnFilterList);
  connect(btnExport, &QPushButton::clicked, this, [this] { ExportAll(); });
  connect(btnFYAdd, &QPushButton::clicked, this, &TfmContractTai::AddFeeRow);
  connect(btnFYInsert, &QPushButton::clicked, this, &TfmContractTai::InsertFeeRow);
  // A lambda is needed because clicked carries a bool, while DeleteFeeRows takes a row key;
  // calling it without one means the selected rows.
  connect(btnFYDelete, &QPushButton::clicked, this, [this] { DeleteFeeRows(); });
  // A click that also moves the focus can run ShowContractDetail twice, once through each signal,
  // so that method has to stay repeatable.
  connect(gdListView, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) { ShowContractDetail(); });
  connect(gdListView, &widgets::GridView::FocusedRowChanged, this, [this](int, int) { ShowContractDetail(); });
  connect(gdListView, &widgets::GridView::CellDblClick, this, [this](int, widgets::GridColumn*) { EditInfo(); });
  // Created last because it is given the finished window. Until then the pointer is null, which is
  // why ShowContractDetail tests it.
  FBillCommands = new TContractListBillCommands(*this);  // the bill commands (uContractListBillCommands)
}

// The fee grid lets go of qryHT while both still exist, so the teardown that follows cannot leave
// it reading a destroyed dataset.
TfmContractTai::~TfmContractTai() {
  SilenceViews();
  gdListHT->SetDataSet(nullptr);
}

void TfmContractTai::showEvent(QShowEvent* event) {
  TfmBaseClassC::showEvent(event);
  // Stands before the first-time check, so that coming back to the page also brings the fee rows
  // and annexes in line with the focused contract.
  ShowContractDetail();
  if (restored_) return;
  // The bar and its kept item once, when the window opens: showing its page again must not open
  // the kept ledger again.
  restored_ = true;
  // The bar is filled before the kept position is looked up; a custom ledger's position finds no
  // item until its item exists. The flag is set earlier still, because restoring can open another
  // ledger and so may cause further show events.
  RefreshLedgerNav();
  RestoreLastStatu();
}

// An exception while the annex folder is prepared is logged and shown, but the module still opens.
void TfmContractTai::ModuleOpened() {
  try {
    QDir().mkpath(AnnexSubPath(ModuleName));
    OperType = 1;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContractTai.InitContractTai"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("TfmContractTai.InitContractTai"), e), 3);
  }
  const QString owner = ContractNamed() ? qryList->FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  // The annex form is embedded once and reused on later openings. The owner key is empty when no
  // named contract is focused; ShowContractDetail then passes on the current state.
  if (!FAnnexForm) FAnnexForm = EmbedAnnexForm(qryFjList, PnFile, objectName(), owner, ModuleName, QStringLiteral("3"));
  ShowContractDetail();
}

// The base class handles the notice first. After a project change, a new rounding or rewritten
// dates the loaded rows are out of date, so the layout, the bar and the lists are all read again.
void TfmContractTai::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
    case MSG_REROUNDED:
    case MSG_DATESREWRITTEN:
      LoadFieldHeaderBandedView(*gdListView, kLayoutKey, QString());
      DeleteAllQueryRows();
      RefreshLedgerNav();
      ReloadLists(0);
      // Has to follow ReloadLists, which runs ShowContractDetail for the new rows; before that,
      // FShownOwnerGUID can still be the key of a contract from the previous rows.
      if (ContractNamed()) LoadAnnexRootFolderIDs(*qryFjList, FShownOwnerGUID);
      RestoreLastStatu();
      break;
    case kSelectLedgerItem:
      RefreshLedgerNav();
      // Unlike RestoreLastStatu, this only marks the item and does not call LedgerItemClick, so no
      // ledger is opened.
      MenuTZGL->SelectItem(grpTZGL->Item(LedgerMenuItemIndex));
      break;
    case MSG_STOREVIEWSTATE: SaveLastStatu(); break;
    case MSG_SHOWNAGAIN:
      // Both folder IDs are emptied before the detail is shown, so that values remembered earlier
      // are not carried into it.
      AnnexSystemFolderID.clear();
      AnnexUserFolderID.clear();
      ShowContractDetail();
      break;
    default: break;
  }
}

// Without a main window only this bar is refilled; otherwise the main window's ledger menu
// follows, so both offer the same ledgers.
void TfmContractTai::RefreshLedgerNav() {
  LoadCustomLedgerItems(MenuTZGL, grpTZGL, qryTZGL);
  if (TfmNewMain* main = NewMainForm()) main->RefreshLedgerMenu();
}

// The contract ledger's item stores its position and opens its module here. Other items go to
// CustomLedgerItemClick. A null item is ignored.
void TfmContractTai::LedgerItemClick(widgets::NavBarItem* item) {
  if (!item) return;
  if (item == item_HTGL) {
    LedgerMenuItemIndex = item->IndexInGroup();
    OpenModuleForm(QStringLiteral("合同台账"), QStringLiteral("TfmContractTai"), ModuleName, 3, 1, 0, 0, 0, QString());
    return;
  }
  // "签证台账" and the custom ledgers.
  CustomLedgerItemClick(item);
}

void TfmContractTai::AddCustomLedger() {
  QString error;
  // The row count before the dialog tells afterwards whether it appended a ledger: with 4 rows
  // before and 5 after, the new one is stored; with 4 and 4 there is nothing to store.
  const int rows = qryTZGL->Active() ? qryTZGL->RecordCount() : 0;
  if (InsertContractType(MenuTZGL, grpTZGL, 0, QString(), error, 1, qryTZGL) != 1) return;
  if (qryTZGL->Active() && qryTZGL->RecordCount() > rows &&
      !StoreNewCustomLedger(*qryTZGL, QStringLiteral("TfmContractTai.btnAddTZLBClick"), error)) {
    ShowMessageBox(error, 3);
    // Refilling from the query takes away the item of a ledger that could not be stored.
    RefreshLedgerNav();
    return;
  }
  // The dialog put the new ledger's item at the top; the refill below puts it in its place.
  for (int i = qMin(grpTZGL->ItemCount(), 2) - 1; i >= 0; --i)
    if (!grpTZGL->Item(i)->Hint().isEmpty()) MenuTZGL->RemoveItem(grpTZGL->Item(i));
  RefreshLedgerNav();
  if (widgets::NavBarItem* item = grpTZGL->Item(LedgerMenuItemIndex)) {
    MenuTZGL->SelectItem(item);
    LedgerItemClick(item);
  }
}

// Stores the selected position as text. A failed write goes to the log without a message and does
// not stop the caller.
void TfmContractTai::SaveLastStatu() {
  try {
    GetConfig()->WriteValue(QStringLiteral("MenuTZGL"), QStringLiteral("CurItem"), QString::number(LedgerMenuItemIndex));
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContractTai.SaveLastStatu"), ErrorText(e));
  }
}

// Text that is no number counts as position 0. A position without an item, such as 5 in a bar of 4
// items after a ledger was deleted, falls back to the contract ledger. LedgerMenuItemIndex is then
// taken from the item found, so it names an existing item.
void TfmContractTai::RestoreLastStatu() {
  QString value;
  try {
    GetConfig()->ReadValue(QStringLiteral("MenuTZGL"), QStringLiteral("CurItem"), value);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContractTai.RestoreLastStatu"), ErrorText(e));
  }
  bool ok = false;
  const int index = value.toInt(&ok);
  widgets::NavBarItem* item = grpTZGL->Item(ok ? index : 0);
  if (!item) item = item_HTGL;
  LedgerMenuItemIndex = item->IndexInGroup();
  MenuTZGL->SelectItem(item);
  // This window is the contract list: running its own item would open a second one.
  if (item != item_HTGL) LedgerItemClick(item);
}

// The leading :: in the call picks the free function of the same name; without it, the lookup
// would find this member. A placeholder row stops here because it has no contract key.
void TfmContractTai::FocusContractAnnex() {
  if (!qryFjList->Active() || !ContractNamed()) return;
  ::FocusContractAnnex(*qryFjList, FShownOwnerGUID, static_cast<int>(qryList->FieldByName(QStringLiteral("SID")).AsInteger()));
}

// Needs a current fee row, whose GUIDA is the key the annex is looked up by. With no fee rows the
// annex focus stays where it is.
void TfmContractTai::FocusFeeAnnex() {
  if (!qryHT->Active() || qryHT->IsEmpty()) return;
  ::FocusFeeAnnex(*qryFjList, qryHT->FieldByName(QStringLiteral("GUIDA")).AsString());
}

void TfmContractTai::LoadData() {
  ReloadLists(0);
  // The next free fee number: a highest AutoID of 41 gives 42, and an empty table, where Max is
  // null and converts to 0, gives 1. The query has no IsDel condition, so rows marked as deleted
  // count too and their numbers are not given out again.
  const int maxAutoID = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractHTB")).toInt();
  FFeeCounter = maxAutoID > 0 ? maxAutoID + 1 : 1;
}

// The same pairs of query and table as in SaveLists; a query added to one list normally belongs in
// the other.
void TfmContractTai::CollectDataLists() {
  AddDataList(qryList, FTableName);
  AddDataList(qryHT, QStringLiteral("ContractHTB"));
  AddDataList(qryFjList, QStringLiteral("ContractFjList"));
}

// IsDel >= 0 leaves out rows marked as deleted. All three queries are open before the detail is
// shown, because ShowContractDetail works on them together. focusIndex counts from 0.
void TfmContractTai::ReloadLists(int focusIndex) {
  OpenSQLData(qryList, QStringLiteral("Select * from ContractHTA Where IsDel >= 0 Order By SID"), true, FTableName);
  OpenSQLData(qryHT, QStringLiteral("Select * from ContractHTB Where IsDel >= 0") + kFeeRowOrder, true,
              QStringLiteral("ContractHTB"));
  OpenSQLData(qryFjList, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And Source=3"), true,
              QStringLiteral("ContractFjList"));
  // The display handlers sit on the field objects of the opened query, so they are attached after
  // opening. FindField skips an amount the table does not have.
  for (const char* amount : {"Money", "ShiFuMoney", "YingFuMoney", "JSMoney"})
    if (db::Field* f = qryList->FindField(QLatin1String(amount))) f->OnGetText = LedgerAmountText;
  BindFeeNames();
  if (qryList->IsEmpty()) ShowPlaceholders();
  FocusGridRecord(gdListView, focusIndex);
  // Called directly as well, because focusing a row that already has the focus need not raise
  // FocusedRowChanged.
  ShowContractDetail();
}

// Ten blank rows for an empty list. They are shown, never written: no name, no key, no fee rows,
// and the list is not edited in place.
void TfmContractTai::ShowPlaceholders() {
  // Keeps the attached views from following each of the ten appends; they are released when this
  // object goes out of scope.
  db::ControlsDisabled stopped(*qryList);
  for (int i = 1; i <= 10; ++i) {
    qryList->Append();
    qryList->FieldByName(QStringLiteral("AutoID")).SetAsInteger(i);
    qryList->Post();
  }
  // Settles the ten inserts as applied, so a later SaveLists finds no pending rows among them.
  qryList->CommitUpdates();
  qryList->First();
}

// Tells a real contract from a placeholder row. A name of blanks counts as no name. The commands
// rely on this before they read keys, since a placeholder has none.
bool TfmContractTai::ContractNamed() const {
  return qryList->Active() && !qryList->IsEmpty() && !qryList->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty();
}

// Does nothing until the data is loaded, as when the window is first shown. IsApply 1 locks the
// fee rows but not the contract commands: an applied contract can still be edited or deleted,
// while its fee buttons are off. On an unnamed row both groups are off.
void TfmContractTai::ShowContractDetail() {
  if (!qryHT->Active()) return;
  const bool named = ContractNamed();
  const bool applied = named && qryList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
  // The fee rows and the annexes follow the contract; the annex window is told which it is.
  ShowOwnerDetail(*qryList, qryHT, applied ? 1 : 0, FFeeCounter, FShownOwnerGUID, gdListHT, *qryFjList);
  const QString owner = FShownOwnerGUID;
  btnEditTai->setEnabled(named);
  btnDelTai->setEnabled(named);
  for (QPushButton* b : {btnFYAdd, btnFYInsert, btnFYDelete}) b->setEnabled(named && !applied);
  if (FBillCommands) FBillCommands->EnableFeeEditing(named, applied);
  widgets::ViewOptions options = gdListHT->Options();
  // The same condition as for the fee buttons, so a locked contract's amounts cannot be typed over
  // in the grid either.
  options.editing = named && !applied;
  gdListHT->SetOptions(options);
  if (named) FocusContractAnnex();
}

void TfmContractTai::BindFeeNames() {
  db::Field* name = qryHT->FindField(QStringLiteral("Name"));
  if (!name) return;
  // This handler takes the place of the plain assignment: the typed text reaches the field only in
  // the Accept case, and the other results leave the old name standing.
  name->OnSetText = [this](db::Field& field, const QString& text) {
    const QString old = field.AsString();
    QStringList others;
    const int nameColumn = qryHT->FieldIndex(QStringLiteral("Name"));
    // RecNo counts from 1 and row numbers from 0, so with RecNo 3 row 2 is left out. Otherwise the
    // row's own name would count as its duplicate.
    for (int r = 0; r < qryHT->RecordCount(); ++r)
      if (r != qryHT->RecNo() - 1) others << qryHT->RowValue(r, nameColumn).toString();
    switch (CheckFeeName(text, old, others, false)) {
      case TFeeNameResult::Refused:
        ShowMessageBox(QStringLiteral("无法添加【预算合同清单关联费用】，导入【预算合同清单】会自动生成此费用！"), 4);
        return;
      case TFeeNameResult::Duplicate:
        ShowMessageBox(kFeeNameDuplicateText, 4);
        return;
      case TFeeNameResult::AskDelete: {
        // An emptied name deletes its row, once the edit is done.
        const QString row = qryHT->FieldByName(QStringLiteral("GUIDA")).AsString();
        // Queued, because deleting the row while its field is still being set would remove it from
        // under the edit. The key is copied into the call, since the focus may have moved by the
        // time it runs.
        QMetaObject::invokeMethod(this, [this, row] { DeleteFeeRows(row); }, Qt::QueuedConnection);
        return;
      }
      case TFeeNameResult::Nothing:
        return;
      case TFeeNameResult::Accept:
        field.SetAsString(text);
        return;
    }
  };
  if (db::Field* money = qryHT->FindField(QStringLiteral("Money"))) {
    money->OnGetText = LedgerAmountText;
    // The handler already on the field is moved into the new one, which calls it first; replacing
    // it outright would lose the change mark.
    money->OnChange = [this, marked = std::move(money->OnChange)](db::Field& changed) {
      if (marked) marked(changed);  // keeps the change mark, so the save writes the amount
      // The sum runs from the event loop, after the current change has gone through, because it
      // edits and posts the contract row itself.
      QMetaObject::invokeMethod(this, &TfmContractTai::SumFeeRows, Qt::QueuedConnection);
    };
  }
}

// Rounds after each addition, not once at the end, so the result can differ in the last digit from
// a total rounded once. Without fee rows the sum is 0.
void TfmContractTai::SumFeeRows() {
  if (!ContractNamed() || !qryHT->Active()) return;
  double sum = 0;
  const int money = qryHT->FieldIndex(QStringLiteral("Money"));
  for (int r = 0; r < qryHT->RecordCount(); ++r) sum = RoundByFormat3(sum + qryHT->RowValue(r, money).toDouble());
  db::Field& total = qryList->FieldByName(QStringLiteral("Money"));
  // An equal total is left alone, so the contract is not marked as changed for nothing. Null does
  // not count as 0: a contract without an amount gets 0 written even when the sum is 0.
  if (!total.IsNull() && total.AsFloat() == sum) return;
  qryList->Edit();
  total.SetAsFloat(sum);
  qryList->Post();
}

// The new row carries the shown contract's key in GUIDB, which ties it to that contract, and is
// numbered from FFeeCounter.
void TfmContractTai::AddFeeRow() {
  if (!ContractNamed()) return;
  GridRowView view(*gdListHT);
  AppendNewRows(FFeeCounter, *qryHT, &view, 1, TRowDefaults{{"GUIDB", FShownOwnerGUID.toStdString()}});
}

// Differs from AddFeeRow in using InsertChildRow, which is handed the contract key as the row's
// owner.
void TfmContractTai::InsertFeeRow() {
  if (!ContractNamed()) return;
  GridRowView view(*gdListHT);
  InsertChildRow(FFeeCounter, *qryHT, &view, FShownOwnerGUID);
}

void TfmContractTai::DeleteFeeRows(const QString& onlyRow) {
  if (!ContractNamed() || qryHT->IsEmpty()) return;
  QList<int> rows = gdListHT->SelectedRows();
  if (!onlyRow.isEmpty()) {
    // The call for an emptied name arrives later, so its row may be gone by then; nothing is
    // deleted in that case. A found row replaces the grid's selection: RecNo 5 becomes row 4.
    if (!qryHT->Locate(QStringLiteral("GUIDA"), onlyRow)) return;
    rows = {qryHT->RecNo() - 1};
  }
  if (rows.isEmpty()) return;
  // One budget bill row refuses the entire selection. With rows 1, 2 and 3 chosen and row 2
  // belonging to the bill, rows 1 and 3 stay as well.
  if (HoldsBudgetBillFeeRow(*qryHT, rows)) {
    ShowMessageBox(QStringLiteral("无法删除台账对应的预算合同清单关联费用！"), 4);
    return;
  }
  btnFYDelete->setEnabled(false);
  // Hands the chosen rows to the deletion in place of the grid's own selection, so deleting one
  // row by key does not take other marked rows with it.
  ChosenRowsView view(*gdListHT, rows);
  SoftDeleteSelectedBranch(*qryHT, qryFjList->Active() ? qryFjList : nullptr, &view, true,
                           QStringLiteral("GUIDD = ") + FilterLiteral(FShownOwnerGUID),
                           QStringLiteral("GUIDB = ") + FilterLiteral(FShownOwnerGUID));
  // The total is recalculated directly and does not depend on the change handler of Money.
  SumFeeRows();
  FocusFeeAnnex();
  btnFYDelete->setEnabled(true);
}

void TfmContractTai::FilterList() {
  const QString text = edtFilterValue->text().trimmed();
  if (text.isEmpty()) return UnFilterList();
  // Position 1 is the name, matching the order in which the constructor fills the box; any other
  // position filters on Code. The text 12 thus looks for %12% in Code, with FilterLiteral making
  // the literal.
  const QString field = cbbFilterKey->currentIndex() == 1 ? QStringLiteral("Name") : QStringLiteral("Code");
  qryList->SetFilter(QStringLiteral("%1 like %2").arg(field, FilterLiteral("%" + text + "%")));
  qryList->SetFiltered(true);
  // The filter can leave another contract in focus, or none, so the detail is brought in line.
  ShowContractDetail();
}

// Filtering is switched off before its text is cleared. An empty search text in FilterList also
// ends here.
void TfmContractTai::UnFilterList() {
  qryList->SetFiltered(false);
  qryList->SetFilter(QString());
  ShowContractDetail();
}

bool TfmContractTai::SaveLists() {
  // Moves the text of a cell still being edited into qryHT; without it the last typed value would
  // be missing from the save. Queries and table names below go in pairs, in the same order.
  gdListHT->PostEditor();
  return ZCArrSaveData({qryList, qryHT, qryFjList},
                       {FTableName, QStringLiteral("ContractHTB"), QStringLiteral("ContractFjList")}, false);
}

// A failed save stops before the dialog opens, because the reload afterwards would drop the
// unsaved changes.
void TfmContractTai::AddInfo() {
  if (!SaveLists()) return;
  TfmNewLedger dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】新建"));
  dialog.FEditMode = 1;
  dialog.FOperType = OperType;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  if (qryFjList->Active()) {
    // The new contract gets its annex root folders, and they are written at once, because
    // ReloadLists opens qryFjList again.
    EnsureAnnexRootFolders(*qryFjList, dialog.FResultGUID, 3);
    ZCSaveData(qryFjList, QStringLiteral("ContractFjList"));
  }
  // The old record count is the position just behind the last old row, counted from 0. The search
  // by key then finds the new contract wherever the order by SID puts it.
  ReloadLists(qryList->RecordCount());
  LocateFieldText(*qryList, QStringLiteral("GUIDA"), dialog.FResultGUID);
  ShowContractDetail();
}

void TfmContractTai::EditInfo() {
  if (!ContractNamed() || !SaveLists()) return;
  const QString guid = qryList->FieldByName(QStringLiteral("GUIDA")).AsString();
  TfmNewLedger dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】编辑"));
  dialog.FEditMode = 2;
  dialog.FOperType = OperType;
  dialog.FEditSID = static_cast<int>(qryList->FieldByName(QStringLiteral("SID")).AsInteger());
  dialog.FOwnerGUID = guid;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  ReloadLists(qryList->RecNo() - 1);
  // The contract is found again by its key, since the row position may have shifted with the
  // reload. The rename comes after it, so the other modules get the name as stored.
  LocateFieldText(*qryList, QStringLiteral("GUIDA"), guid);
  ShowContractDetail();
  RenameContractInModules(guid, qryList->FieldByName(QStringLiteral("Name")).AsString().trimmed());
}

void TfmContractTai::DeleteInfo() {
  if (!ContractNamed()) return;
  const QString guid = qryList->FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString name = qryList->FieldByName(QStringLiteral("Name")).AsString();
  // A contract in use needs two confirmations, this one and the general one below. Any answer
  // other than 1 ends the deletion with nothing changed.
  if (qryList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1 || IsUsedByVisas(guid)) {
    if (ShowMessageBox(QStringLiteral("当前台账已被签证台账、计量管理、进度支付或竣工结算使用，强制删除台账会删除关联数据，是否强制删除？"),
                       6) != 1)
      return;
  }
  if (ShowMessageBox(QStringLiteral("确实删除当前<") + name + QStringLiteral(">合同台账？"), 6) != 1) return;
  // Pending edits of other contracts are written before the deletion, because the reload
  // afterwards reads the lists again.
  if (!SaveLists()) return;
  const int index = qryList->RecNo() - 1;
  QString error;
  bool deleted = false;
  {
    // A contract with a large bill takes a while.
    TProgressShown progress(1, QStringLiteral("正在删除数据，请稍后..."));
    // The removal runs inside one project transaction, and the result and error text are kept
    // until the block ends, so the progress window is gone before a failure is reported.
    deleted = RunInProjectTransaction(QStringLiteral("TfmContractTai.DeleteInfo"),
                                      [&] { RemoveListContract(guid); }, error);
    progress.Step();
  }
  if (!deleted) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("删除合同台账失败！"), error), 3);
    return;
  }
  // The filter is remembered across the reload and set again, so the user returns to the same
  // narrowed list.
  const QString filter = qryList->Filter();
  const bool filtered = qryList->Filtered();
  ReloadLists(0);
  qryList->SetFilter(filter);
  qryList->SetFiltered(filtered);
  // Focuses the row that moved up into the deleted one's place. After the last of 8 rows, index 7,
  // is deleted, the smaller of 7 and 6 gives the new last row.
  FocusGridRecord(gdListView, qMin(index, qryList->RecordCount() - 1));
  ShowContractDetail();
}

sys::LResult TfmContractTai::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The three amount messages have to be consecutive: the distance from the first, 0 to 2, tells
  // SetRowPayment which amount is meant. An amount that is not a number counts as 0. Other
  // messages go to the base class.
  if (message >= WM_CONTRACTAMOUNT0 && message <= WM_CONTRACTAMOUNT2) {
    const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
    SetRowPayment(event.MsgValue, static_cast<int>(message - WM_CONTRACTAMOUNT0), rtl::StrToFloatDef(event.MsgValueA, 0));
    return 0;
  }
  return TfmBaseClassC::WndProc(message, wParam, lParam);
}
