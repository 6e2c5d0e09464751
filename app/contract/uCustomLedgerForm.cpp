#include "app/contract/uCustomLedgerForm.h"

#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uLedgerMenu.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The notice that selects the remembered item of the ledger bar again.
constexpr int kSelectLedgerItem = 1132;

QLabel* PanelCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

bool StoreNewCustomLedger(db::Query& ledgers, const QString& routine, QString& failure) {
  db::Params values;
  for (const char* field : {"GUIDA", "AutoID", "Name", "Type", "Position", "ImgIndex"})
    values.push_back({QLatin1String(field), ledgers.FieldByName(QLatin1String(field)).Value()});
  if (!RunInProjectTransaction(routine, [&] {
        dmData().ConJS.Execute(QStringLiteral("Insert Into ContractTZGNBtn (GUIDA, AutoID, Name, Type, Position, ImgIndex, "
                                              "IsDel) Values (:GUIDA, :AutoID, :Name, :Type, :Position, :ImgIndex, 0)"),
                               values);
      }, failure))
    return false;
  ledgers.CommitUpdates();
  ledgers.SetTag(0);
  return true;
}

TfmCustomLedgerForm::TfmCustomLedgerForm(const QString& table, int annexSource, int billType, QWidget* parent)
    : TfmBaseClassC(parent), AnnexSource(annexSource), table_(table) {
  FTableName = table;
  BillType = billType;
  ModuleName = QStringLiteral("台账管理");
  qryFjList = CreateQuery(QStringLiteral("qryFjList"));
  qryTZGL = CreateQuery(QStringLiteral("qryTZGL"), -1);
  // A record without a name is a placeholder: no writer of the window stores it.
  SetFieldAttr(*qryList, QStringLiteral("Name"), TFieldAttr{true, false, false});

  PnTopMenu->show();
  auto* rows = new QVBoxLayout(PnTopMenu);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(2);
  upperTools = new QHBoxLayout;
  lowerTools = new QHBoxLayout;
  rows->addLayout(upperTools);
  rows->addLayout(lowerTools);
  upperTools->addWidget(PanelCaption(QStringLiteral("台账编辑"), PnTopMenu));
  btnAddTai = RowButton("btnAddTai", QStringLiteral("增加"), PnTopMenu, upperTools);
  btnEditTai = RowButton("btnEditTai", QStringLiteral("编辑"), PnTopMenu, upperTools);
  btnDelTai = RowButton("btnDelTai", QStringLiteral("删除"), PnTopMenu, upperTools);
  upperTools->addSpacing(12);
  upperTools->addWidget(PanelCaption(QStringLiteral("自定义台账"), PnTopMenu));
  btnAddTZLB = RowButton("btnAddTZLB", QStringLiteral("增加"), PnTopMenu, upperTools);
  btnEditTZLB = RowButton("btnEditTZLB", QStringLiteral("编辑"), PnTopMenu, upperTools);
  btnDelTZLB = RowButton("btnDelTZLB", QStringLiteral("删除"), PnTopMenu, upperTools);
  upperTools->addSpacing(12);
  upperTools->addWidget(PanelCaption(QStringLiteral("显示"), PnTopMenu));
  btnSetGrid = RowButton("btnSetGrid", QStringLiteral("表格设置"), PnTopMenu, upperTools);
  lowerTools->addWidget(PanelCaption(QStringLiteral("台账金额编审导入导出"), PnTopMenu));
  btnImportSS = RowButton("btnImportSS", QStringLiteral("导入送审数据"), PnTopMenu, lowerTools);
  btnExportSS = RowButton("btnExportSS", QStringLiteral("导出送审数据"), PnTopMenu, lowerTools);
  btnImportSD = RowButton("btnImportSD", QStringLiteral("导入审定数据"), PnTopMenu, lowerTools);
  btnExportSD = RowButton("btnExportSD", QStringLiteral("导出审定数据"), PnTopMenu, lowerTools);
  lowerTools->addSpacing(12);

  widgets::ViewOptions listOptions = gdListView->Options();
  listOptions.editing = false;
  gdListView->SetOptions(listOptions);

  plBaseLeft->show();
  plBaseLeft->setMinimumWidth(130);
  auto* navigation = new QVBoxLayout(PnlNavbar);
  navigation->setContentsMargins(0, 0, 0, 0);
  MenuTZGL = new widgets::NavBar(PnlNavbar);
  MenuTZGL->setObjectName(QStringLiteral("MenuTZGL"));
  navigation->addWidget(MenuTZGL);
  grpTZGL = MenuTZGL->AddGroup(QStringLiteral("台账管理"), QString(), 0);
  item_HTGL = MenuTZGL->AddItem(grpTZGL, QStringLiteral("合同台账"), QString(), 0);
  item_QZTZ = MenuTZGL->AddItem(grpTZGL, QStringLiteral("签证台账"), QString(), 1);
  PnFile = new QFrame(SplitMain);
  PnFile->setObjectName(QStringLiteral("PnFile"));
  PnFile->setMinimumWidth(240);
  SplitMain->addWidget(PnFile);

  connect(btnAddTai, &QPushButton::clicked, this, [this] { AddInfo(); });
  connect(btnEditTai, &QPushButton::clicked, this, [this] { EditInfo(); });
  connect(btnDelTai, &QPushButton::clicked, this, [this] { DeleteInfo(); });
  connect(btnAddTZLB, &QPushButton::clicked, this, [this] { AddCustomLedger(MenuTZGL, grpTZGL, qryTZGL); });
  connect(btnEditTZLB, &QPushButton::clicked, this, [this] { RenameCustomLedger(MenuTZGL, grpTZGL, qryTZGL); });
  connect(btnDelTZLB, &QPushButton::clicked, this, &TfmCustomLedgerForm::DeleteThisLedger);
  connect(btnSetGrid, &QPushButton::clicked, this, &TfmCustomLedgerForm::ShowGridSettings);
  connect(MenuTZGL, &widgets::NavBar::LinkClick, this, &TfmCustomLedgerForm::LedgerItemClick);
  connect(gdListView, &widgets::GridView::CellDblClick, this, [this](int, widgets::GridColumn*) {
    if (!RecordApplied()) EditInfo();
  });
}

TfmCustomLedgerForm::~TfmCustomLedgerForm() = default;

bool TfmCustomLedgerForm::RecordNamed() const {
  return qryList->Active() && !qryList->IsEmpty() &&
         !qryList->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty();
}

bool TfmCustomLedgerForm::RecordApplied() const {
  return RecordNamed() && qryList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
}

void TfmCustomLedgerForm::showEvent(QShowEvent* event) {
  TfmBaseClassC::showEvent(event);
  if (navReady_) return;
  navReady_ = true;
  RefreshLedgerNav();
  LoadGridLayout();
}

void TfmCustomLedgerForm::ModuleOpened() {
  if (!ModuleCaption.isEmpty()) setWindowTitle(ModuleCaption);
  try {
    QDir().mkpath(AnnexSubPath(ModuleName));
  } catch (const std::exception& e) {
    WriteLog(objectName() + QStringLiteral(".OpenAnnexFolder"), ErrorText(e));
  }
  if (!FAnnexForm)
    FAnnexForm = EmbedAnnexForm(qryFjList, PnFile, objectName(), FCurrentGUID, ModuleName, QString::number(AnnexSource));
  const QString name = windowTitle();
  const bool builtIn = name == QStringLiteral("合同台账") || name == QStringLiteral("签证台账") ||
                       name == QStringLiteral("自定义台账");
  btnEditTZLB->setEnabled(!builtIn);
  btnDelTZLB->setEnabled(!builtIn);
}

void TfmCustomLedgerForm::CollectDataLists() {
  for (const auto& [dataSet, table] : SavedDataSets()) AddDataList(dataSet, table);
}

void TfmCustomLedgerForm::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
    case MSG_REROUNDED:
    case MSG_DATESREWRITTEN:
    case MSG_CONTRACTDELETED:
      // A notice from another window (a contract renamed, added or removed) must not take away what
      // the list holds unsaved: it goes in first, as the main save would write it.
      if (EditsPending()) SaveLedgerData();
      LoadGridLayout();
      DeleteAllQueryRows();
      RefreshLedgerNav();
      ReloadLedger(0);
      if (RecordNamed()) LoadAnnexRootFolderIDs(*qryFjList, FCurrentGUID);
      break;
    case kSelectLedgerItem:
      RefreshLedgerNav();
      MenuTZGL->SelectItem(grpTZGL->Item(LedgerMenuItemIndex));
      break;
    default: break;
  }
}

sys::LResult TfmCustomLedgerForm::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  return TfmBaseClassC::WndProc(message, wParam, lParam);
}

void TfmCustomLedgerForm::RefreshLedgerNav() {
  LoadCustomLedgerItems(MenuTZGL, grpTZGL, qryTZGL);
  if (TfmNewMain* main = NewMainForm()) main->RefreshLedgerMenu();
}

void TfmCustomLedgerForm::LedgerItemClick(widgets::NavBarItem* item) {
  if (!item) return;
  if (item == item_HTGL) {
    LedgerMenuItemIndex = item->IndexInGroup();
    OpenModuleForm(QStringLiteral("合同台账"), QStringLiteral("TfmContractTai"), ModuleName, 3, 1, 0, 0, 0, QString());
    return;
  }
  CustomLedgerItemClick(item);
}

bool TfmCustomLedgerForm::AddCustomLedger(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* ledgers) {
  QString error;
  const int rows = ledgers->Active() ? ledgers->RecordCount() : 0;
  if (InsertContractType(bar, group, 0, QString(), error, 1, ledgers) != 1) {
    if (!error.isEmpty()) ShowMessageBox(error, 3);
    return false;
  }
  const bool added = ledgers->Active() && ledgers->RecordCount() > rows;
  if (added && !StoreNewCustomLedger(*ledgers, objectName() + QStringLiteral(".AddCustomLedger"), error)) {
    ShowMessageBox(error, 3);
    RefreshLedgerNav();
    return false;
  }
  // The dialog put the new item at the top; the refill puts it in its place.
  for (int i = qMin(group->ItemCount(), 2) - 1; i >= 0; --i)
    if (!group->Item(i)->Hint().isEmpty()) bar->RemoveItem(group->Item(i));
  RefreshLedgerNav();
  if (added && bar == MenuTZGL)
    if (widgets::NavBarItem* item = grpTZGL->Item(LedgerMenuItemIndex)) {
      MenuTZGL->SelectItem(item);
      LedgerItemClick(item);
    }
  return added;
}

bool TfmCustomLedgerForm::RenameCustomLedger(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* ledgers) {
  widgets::NavBarItem* item = bar->SelectedItem();
  if (!item || item->Hint().isEmpty()) return false;
  QString error;
  if (InsertContractType(bar, group, item->Tag, item->Caption(), error, 2, ledgers) != 1) {
    if (!error.isEmpty()) ShowMessageBox(error, 3);
    return false;
  }
  if (ledgers->Tag() != 1) return false;  // cancelled
  const QString guid = item->Hint();
  db::Params values{{QStringLiteral("G"), guid},
                    {QStringLiteral("N"), ledgers->FieldByName(QStringLiteral("Name")).Value()},
                    {QStringLiteral("T"), ledgers->FieldByName(QStringLiteral("Type")).Value()}};
  if (!RunInProjectTransaction(objectName() + QStringLiteral(".RenameCustomLedger"), [&] {
        dmData().ConJS.Execute(QStringLiteral("Update ContractTZGNBtn Set Name = :N, Type = :T Where GUIDA = :G"), values);
      }, error)) {
    ShowMessageBox(error, 3);
    RefreshLedgerNav();
    return false;
  }
  ledgers->CommitUpdates();
  ledgers->SetTag(0);
  RefreshLedgerNav();
  return true;
}

bool TfmCustomLedgerForm::DeleteThisLedger() {
  if (LedgerGUID().isEmpty()) return false;
  return DeleteCustomLedger(MenuTZGL, LedgerGUID());
}

void TfmCustomLedgerForm::LoadGridLayout() {
  LoadFieldHeaderBandedView(*gdListView, QString::fromLatin1(metaObject()->className()), LedgerGUID());
}

void TfmCustomLedgerForm::ShowGridSettings() {
  ShowGridSettingsBandedView(*gdListView, QString::fromLatin1(metaObject()->className()), LedgerGUID());
}

bool TfmCustomLedgerForm::EditsPending() const {
  gdListView->PostEditor();
  for (const auto& [dataSet, table] : SavedDataSets())
    if (dataSet->Active() && (dataSet->State() != db::DataSetState::Browse || dataSet->UpdatesPending())) return true;
  return false;
}

void TfmCustomLedgerForm::DropHeldRows() {
  for (const auto& [dataSet, table] : SavedDataSets()) DeleteQueryRows(*dataSet);
}

bool TfmCustomLedgerForm::SaveLedgerData() {
  gdListView->PostEditor();
  std::vector<db::DataSet*> sets;
  QStringList tables;
  for (const auto& [dataSet, table] : SavedDataSets()) {
    if (!dataSet->Active()) continue;
    sets.push_back(dataSet);
    tables << table;
  }
  return ZCArrSaveData(sets, tables, true);
}

bool TfmCustomLedgerForm::DeleteFocusedRecord(const QString& question,
                                              const std::function<void(const QString& key)>& alsoDelete) {
  if (!qryList->Active() || qryList->IsEmpty()) return false;
  if (ShowMessageBox(question, 6) != 1) return false;
  const int index = qryList->RecNo() - 1;
  const bool last = index >= qryList->RecordCount() - 1;
  const QString key = qryList->FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString filter = qryList->Filter();
  QString error;
  const bool deleted = RunInProjectTransaction(objectName() + QStringLiteral(".DeleteInfo"), [&] {
    qryList->Edit();
    qryList->FieldByName(QStringLiteral("IsDel")).SetAsInteger(-1);
    qryList->Post();
    DeleteAnnexRows(*qryFjList, key, 1);
    if (alsoDelete) alsoDelete(key);
    if (!SaveLedgerData()) throw std::runtime_error("the ledger could not be written");
  }, error);
  if (!deleted) {
    // The marks of what did not go in leave with the rows read again.
    DropHeldRows();
    ReloadLedger(index);
    return false;
  }
  qryList->SetFilter(filter.trimmed().isEmpty() ? QStringLiteral(" IsDel >= 0") : filter);
  qryList->SetFiltered(true);
  const int count = qryList->RecordCount();
  FocusGridRecord(gdListView, last ? count - 1 : qMin(index, count - 1));
  return true;
}
