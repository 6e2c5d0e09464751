#include "app/contract/uContract.h"

#include "app/contract/uContractBillCommands.h"
#include "app/contract/uContractEdit.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/contract/uExportTaiExcel.h"
#include "app/contract/uLedgerEntry.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uLedgerRules.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeExcel.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent, QHBoxLayout* row) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  row->addWidget(b);
  return b;
}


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
  options.multiSelect = true;
  grid->SetOptions(options);
  grid->EndUpdate();
  return grid;
}

const QString kModuleName = QStringLiteral("台账管理");

// SPState is the position of its text here.
const QStringList& AuditStates() {
  static const QStringList states{QStringLiteral("未审核"), QStringLiteral("审核中"), QStringLiteral("已通过")};
  return states;
}

}  // namespace

void RegisterContractForm() {
  RegisterModuleFormClass(QStringLiteral("TfmContract"), [](QWidget* owner) { return new TfmContract(owner); });
}

TfmContract::TfmContract(QWidget* parent) : TfmBaseClassC(parent) {
  setObjectName(QStringLiteral("TfmContract"));
  setWindowTitle(QStringLiteral("合同台账"));
  FTableName = QStringLiteral("ContractHT");
  ModuleName = kModuleName;
  qryTaiList = CreateQuery(QStringLiteral("qryTaiList"));
  qryHTList = CreateQuery(QStringLiteral("qryHTList"));
  qryHT = CreateQuery(QStringLiteral("qryHT"));
  qryQZList = CreateQuery(QStringLiteral("qryQZList"));
  qryQZ = CreateQuery(QStringLiteral("qryQZ"));
  qryHJList = CreateQuery(QStringLiteral("qryHJList"));
  qryFjList = CreateQuery(QStringLiteral("qryFjList"));

  // Commands.
  PnTopMenu->show();
  auto* tools = new QHBoxLayout(PnTopMenu);
  tools->setContentsMargins(4, 4, 4, 4);
  tools->addWidget(new QLabel(QStringLiteral("台账编辑"), PnTopMenu));
  btnAddTai = Button("btnAddTai", QStringLiteral("新增"), PnTopMenu, tools);
  btnSonAddTai = Button("btnSonAddTai", QStringLiteral("新增子项"), PnTopMenu, tools);
  btnEditTai = Button("btnEditTai", QStringLiteral("编辑"), PnTopMenu, tools);
  btnDelTai = Button("btnDelTai", QStringLiteral("删除"), PnTopMenu, tools);
  btnExportXLS = Button("btnExportXLS", QStringLiteral("导出Excel"), PnTopMenu, tools);
  btnOutExcel = Button("btnOutExcel", QStringLiteral("导出Excel台账"), PnTopMenu, tools);
  tools->addSpacing(12);
  tools->addWidget(new QLabel(QStringLiteral("显示"), PnTopMenu));
  btnFillColor = Button("btnFillColor", QStringLiteral("填充颜色"), PnTopMenu, tools);
  auto* colors = new QMenu(btnFillColor);
  for (const auto& [caption, rgb] : {std::pair{"红色", 0xFF0000}, std::pair{"橙色", 0xFFC000}, std::pair{"黄色", 0xFFFF00},
                                     std::pair{"绿色", 0x92D050}, std::pair{"蓝色", 0x0000FF}, std::pair{"浅蓝", 0x9BC2E6},
                                     std::pair{"灰色", 0xD9D9D9}})
    colors->addAction(QString::fromUtf8(caption), this, [this, rgb = rgb] { SetLedgerRowColor(QColor(QRgb(rgb))); });
  colors->addSeparator();
  colors->addAction(QStringLiteral("恢复初始颜色"), this, [this] { SetLedgerRowColor(QColor()); });
  btnFillColor->setMenu(colors);
  tools->addStretch(1);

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
  for (const auto& [field, caption, width] : columns) {
    widgets::GridColumn* c = gdTaiList->CreateColumn(QStringLiteral("gdTaiList") + QLatin1String(field),
                                                     QString::fromUtf8(caption), QLatin1String(field), width);
    c->SetEditing(false);
  }
  // The audit state of a visa and its amounts inside and outside the contract are edited in the tree.
  gdTaiList->ColumnByFieldName(QStringLiteral("SPStateLabel"))->SetEditing(true);
  gdTaiList->ColumnByFieldName(QStringLiteral("SPStateLabel"))
      ->SetProperties(widgets::EditorProperties::List(AuditStates()));
  gdTaiList->ColumnByFieldName(QStringLiteral("HTNMoney"))->SetEditing(true);
  gdTaiList->ColumnByFieldName(QStringLiteral("HTWMoney"))->SetEditing(true);
  gdTaiList->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column,
                                          widgets::EditorProperties& properties) {
    const QString field = column.FieldName();
    const bool visa = FCurrentKind == 2;
    const bool applied = qryTaiList->Active() && !qryTaiList->IsEmpty() &&
                         qryTaiList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
    if (field == QLatin1String("SPStateLabel")) properties.readOnly = !visa || applied;
    if (field == QLatin1String("HTNMoney") || field == QLatin1String("HTWMoney")) properties.readOnly = !visa;
  };
  gdTaiList->SetIndicatorVisible(true);
  gdTaiList->SetIndicatorWidth(35);
  gdTaiList->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) { DrawTreeListCellBkColor(*gdTaiList, info); };
  gdTaiList->SetRowHeight(22);
  gdTaiList->EndUpdate();
  if (auto* holder = qobject_cast<QVBoxLayout*>(gdList->layout())) holder->addWidget(gdTaiList);

  // Detail of the selected row, and its annexes beside the tree.
  pnl3->show();
  pnl3->setMinimumHeight(210);
  auto* detail = new QVBoxLayout(pnl3);
  detail->setContentsMargins(0, 0, 0, 0);
  pcDetail = new QStackedWidget(pnl3);
  pcDetail->setObjectName(QStringLiteral("pcDetail"));
  detail->addWidget(pcDetail);
  pcDetail->addWidget(new QWidget(pcDetail));

  auto* feePage = new QWidget(pcDetail);
  auto* feeLayout = new QVBoxLayout(feePage);
  auto* feeBar = new QHBoxLayout;
  feeLayout->addLayout(feeBar);
  feeBar->addWidget(new QLabel(QStringLiteral("台账明细金额构成"), feePage));
  btnFYAdd = Button("btnFYAdd", QStringLiteral("添加"), feePage, feeBar);
  btnFYInsert = Button("btnFYInsert", QStringLiteral("插入"), feePage, feeBar);
  btnFYDelete = Button("btnFYDelete", QStringLiteral("删除"), feePage, feeBar);
  feeBar->addStretch(1);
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
  btnQZFYAdd = Button("btnQZFYAdd", QStringLiteral("添加"), visaPage, visaBar);
  btnQZFYInsert = Button("btnQZFYInsert", QStringLiteral("插入"), visaPage, visaBar);
  btnQZFYDelete = Button("btnQZFYDelete", QStringLiteral("删除"), visaPage, visaBar);
  visaBar->addStretch(1);
  gdListQZ = FeeGrid("gdListQZ", visaPage,
                     {{"FYName", "费用名称", 200, true}, {"SSMoney", "送审金额", 110, true}, {"SDMoney", "审定金额", 110, true},
                      {"CEMoney", "差额", 110, false}, {"Remark", "备注", 200, true}});
  visaLayout->addWidget(gdListQZ, 1);
  pcDetail->addWidget(visaPage);

  lblCard = new QLabel(pcDetail);
  lblCard->setObjectName(QStringLiteral("lblCard"));
  lblCard->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblCard->setMargin(8);
  pcDetail->addWidget(lblCard);

  PnFile = new QFrame(SplitMain);
  PnFile->setObjectName(QStringLiteral("PnFile"));
  PnFile->setMinimumWidth(260);
  SplitMain->addWidget(PnFile);

  gdListHT->SetDataSet(qryHT);
  gdListQZ->SetDataSet(qryQZ);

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
  connect(gdTaiList, &widgets::TreeList::FocusedNodeChanged, this,
          [this](const widgets::TreeNode&, const widgets::TreeNode&) { ShowCurrentLedger(); });
  connect(gdTaiList, &widgets::TreeList::CellDblClick, this,
          [this](const widgets::TreeNode&, widgets::GridColumn*) { EditLedgerNode(); });
  FBillCommands = new TContractBillCommands(*this);
}

TfmContract::~TfmContract() {
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
  gdListHT->SetDataSet(nullptr);
  gdListQZ->SetDataSet(nullptr);
}

TLedgerDataSets TfmContract::Sets() const { return {qryTaiList, qryHTList, qryHT, qryQZList, qryQZ}; }

void TfmContract::LoadData() {
  ReloadLedgers(QString());
  const int fees = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractHTB")).toInt();
  FFeeCounter = fees > 0 ? fees + 1 : 1;
  const int visaFees = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractQZB")).toInt();
  FVisaFeeCounter = visaFees > 0 ? visaFees + 1 : 1;
}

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
    OperType = 1;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmContract.InitContractTai"), ErrorText(e));
  }
  if (!FAnnexForm) FAnnexForm = EmbedAnnexForm(qryFjList, PnFile, objectName(), CurrentGuid(), kModuleName, QStringLiteral("3"));
  ShowCurrentLedger();
}

void TfmContract::ReloadLedgers(const QString& guid) {
  gdTaiList->SetDataSet(nullptr, QString(), QString(), QString());
  OpenSQLData(qryTaiList, QStringLiteral("Select * from ContractHT Where IsDel >=0 Order By SID"), true,
              QStringLiteral("ContractHT"));
  OpenSQLData(qryFjList,
              QStringLiteral("Select * from ContractFjList Where IsDel >=0 And (Source=3 or Source=4 or Source=6)"), true,
              QStringLiteral("ContractFjList"));
  OpenSQLData(qryHTList, QStringLiteral("Select * from ContractHTA Where IsDel >= 0"), true, QStringLiteral("ContractHTA"));
  OpenSQLData(qryHT, QStringLiteral("Select * from ContractHTB Where IsDel >=0 Order By SID"), true,
              QStringLiteral("ContractHTB"));
  OpenSQLData(qryQZList, QStringLiteral("Select * from ContractQZA Where IsDel >=0"), true, QStringLiteral("ContractQZA"));
  OpenSQLData(qryQZ, QStringLiteral("Select * from ContractQZB Where IsDel=0 Order By SID"), true,
              QStringLiteral("ContractQZB"));
  OpenSQLData(qryHJList, QStringLiteral("Select * from ContractHJA Where IsDel >=0 "), true, QStringLiteral("ContractHJA"));
  for (const char* amount : {"TaiMoney", "HTMoney", "HTNMoney", "HTWMoney"})
    if (db::Field* f = qryTaiList->FindField(QLatin1String(amount))) f->OnGetText = LedgerAmountText;
  if (db::Field* state = qryTaiList->FindField(QStringLiteral("SPStateLabel")))
    state->OnSetText = [this](db::Field& field, const QString& text) {
      const int index = AuditStates().indexOf(text);
      if (index < 0) return;
      field.SetAsString(text);
      qryTaiList->FieldByName(QStringLiteral("SPState")).SetAsInteger(index);
      // The visa keeps the same text as its submission progress.
      const int visa = qryQZList->FindRow(QStringLiteral("GUIDA"), CurrentGuid());
      if (visa >= 0) {
        const db::Bookmark mark = qryQZList->GetBookmark();
        qryQZList->SetRecNo(visa + 1);
        qryQZList->Edit();
        qryQZList->FieldByName(QStringLiteral("BSJZ")).SetAsString(text);
        qryQZList->Post();
        qryQZList->GotoBookmark(mark);
      }
    };
  BindFeeNames();
  if (qryTaiList->IsEmpty()) ShowPlaceholders();
  gdTaiList->SetDataSet(qryTaiList, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("00000000"));
  gdTaiList->FullExpand();
  if (guid.isEmpty() || !LocateFieldText(*qryTaiList, QStringLiteral("GUIDA"), guid)) qryTaiList->First();
  if (widgets::TreeNode node = gdTaiList->FindNodeByKey(qryTaiList->FieldByName(QStringLiteral("DataID")).AsString()))
    gdTaiList->SetFocusedNode(node);
  ShowCurrentLedger();
}

// Ten blank top-level rows for an empty ledger: shown, never written (no name, no kind, and the
// ledger is not edited in place).
void TfmContract::ShowPlaceholders() {
  db::ControlsDisabled stopped(*qryTaiList);
  for (int i = 1; i <= 10; ++i) {
    qryTaiList->Append();
    qryTaiList->FieldByName(QStringLiteral("AutoID")).SetAsInteger(i);
    qryTaiList->FieldByName(QStringLiteral("Parent")).SetAsString(QStringLiteral("00000000"));
    qryTaiList->FieldByName(QStringLiteral("DataID")).SetAsString(QStringLiteral("blank%1").arg(i));
    qryTaiList->Post();
  }
  qryTaiList->CommitUpdates();
  qryTaiList->First();
}

QString TfmContract::CurrentGuid() const {
  return qryTaiList->Active() && !qryTaiList->IsEmpty() ? qryTaiList->FieldByName(QStringLiteral("GUIDA")).AsString()
                                                        : QString();
}

bool TfmContract::RowNamed() const {
  return qryTaiList->Active() && !qryTaiList->IsEmpty() &&
         !qryTaiList->FieldByName(QStringLiteral("Name")).AsString().trimmed().isEmpty();
}

void TfmContract::ShowCurrentLedger() {
  if (!qryTaiList->Active()) return;
  const int kind = qryTaiList->IsEmpty() ? 0 : static_cast<int>(qryTaiList->FieldByName(QStringLiteral("TaiType")).AsInteger());
  FCurrentKind = kind;
  const QString guid = CurrentGuid();
  const bool applied = kind != 0 && qryTaiList->FieldByName(QStringLiteral("IsApply")).AsInteger() == 1;
  btnSonAddTai->setEnabled(kind == 1 || kind == 4);
  btnEditTai->setEnabled(RowNamed());
  btnDelTai->setEnabled(RowNamed() && !(kind == 2 && applied));
  QString owner = kind == 1 || kind == 2 ? guid : QString();
  qryHT->SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(kind == 1 ? owner : QString()));
  qryHT->SetFiltered(true);
  qryQZ->SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(kind == 2 ? owner : QString()));
  qryQZ->SetFiltered(true);
  if (kind == 1 && RowNamed() && qryHT->IsEmpty()) {
    GridRowView view(*gdListHT);
    AppendNewRows(FFeeCounter, *qryHT, &view, 3, TRowDefaults{{"GUIDB", guid.toStdString()}});
  }
  if (kind == 2 && RowNamed() && qryQZ->IsEmpty()) {
    GridRowView view(*gdListQZ);
    AppendNewRows(FVisaFeeCounter, *qryQZ, &view, 3, TRowDefaults{{"GUIDB", guid.toStdString()}});
  }
  for (QPushButton* b : {btnFYAdd, btnFYInsert, btnFYDelete}) b->setEnabled(kind == 1 && !applied);
  for (QPushButton* b : {btnQZFYAdd, btnQZFYInsert, btnQZFYDelete}) b->setEnabled(kind == 2 && !applied && RowNamed());
  if (qryFjList->Active() && !guid.isEmpty()) FilterByGUIDDAndNotify(*qryFjList, guid);
  switch (kind) {
    case 1: pcDetail->setCurrentIndex(1); break;
    case 2: pcDetail->setCurrentIndex(2); break;
    case 3:
      lblCard->setText(QStringLiteral("文档编号：%1\n文档名称：%2")
                           .arg(qryTaiList->FieldByName(QStringLiteral("Code")).AsString(),
                                qryTaiList->FieldByName(QStringLiteral("Name")).AsString()));
      pcDetail->setCurrentIndex(3);
      break;
    default: pcDetail->setCurrentIndex(0); break;
  }
}

void TfmContract::BindFeeNames() {
  auto bind = [this](db::Query* fees, const QString& nameField, bool visa) {
    db::Field* name = fees->FindField(nameField);
    if (!name) return;
    name->OnSetText = [this, fees, nameField, visa](db::Field& field, const QString& text) {
      QStringList others;
      const int column = fees->FieldIndex(nameField);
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
          if (ShowMessageBox(kFeeNameEmptyQuestion, 6) == 1)
            QMetaObject::invokeMethod(this, [this, visa] { DeleteFeeRows(visa); }, Qt::QueuedConnection);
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
      f->OnChange = [this, marked = std::move(f->OnChange)](db::Field& changed) {
        if (marked) marked(changed);  // keeps the change mark, so the save writes the amount
        QMetaObject::invokeMethod(this, [this] { RecalcVisaFees(Sets()); }, Qt::QueuedConnection);
      };
    }
  if (db::Field* f = qryQZ->FindField(QStringLiteral("CEMoney"))) f->OnGetText = LedgerAmountText;
}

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
    ShowMessageBox(QStringLiteral("数据保存错误！") + ErrorText(e), 3);
    return false;
  }
}

void TfmContract::OpenCard(int editMode, bool asChild) {
  const QString selected = CurrentGuid();
  TfmContractEdit card(this);
  card.setWindowTitle(QStringLiteral("【") + windowTitle() + (editMode == 1 ? QStringLiteral("】新建") : QStringLiteral("】编辑")));
  card.FEditMode = editMode;
  card.FOperType = OperType;
  card.FAddAsChild = asChild;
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
    if (card.FTypesChanged) ReloadLedgers(selected);
    return;
  }
  if (editMode == 1) {
    EnsureAnnexRootFolders(*qryFjList, card.FResultGUID, 3);
    qryFjList->ApplyUpdates();
  }
  ReloadLedgers(editMode == 1 ? card.FResultGUID : selected);
  if (editMode == 2 && FCurrentKind == 1)
    RenameContractInModules(selected, qryTaiList->FieldByName(QStringLiteral("Name")).AsString().trimmed());
  RecalcAllLedgerAmounts(Sets());
}

void TfmContract::AddLedgerNode(bool asChild) {
  if (!SaveLedgerData()) return;
  if (asChild || !qryTaiList->Active() || qryTaiList->IsEmpty()) {
    OpenCard(1, asChild && RowNamed());
    return;
  }
  // Beside the selected row: under its parent, or at the top.
  const QString parent = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
  const QString selected = CurrentGuid();
  if (LocateFieldText(*qryTaiList, QStringLiteral("DataID"), parent)) {
    OpenCard(1, true);
    return;
  }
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
  AppendNewRows(visa ? FVisaFeeCounter : FFeeCounter, visa ? *qryQZ : *qryHT, &view, 1,
                TRowDefaults{{"GUIDB", CurrentGuid().toStdString()}});
}

void TfmContract::DeleteFeeRows(bool visa) {
  db::Query& fees = visa ? *qryQZ : *qryHT;
  if (!RowNamed() || fees.IsEmpty()) return;
  if (!visa && fees.FieldByName(QStringLiteral("IsHTQDFY")).AsInteger() == 1) {
    ShowMessageBox(QStringLiteral("无法删除台账对应的预算合同清单关联费用！"), 4);
    return;
  }
  GridRowView view(visa ? *gdListQZ : *gdListHT);
  SoftDeleteSelectedRows(fees, &view);
  if (visa)
    RecalcAllLedgerAmounts(Sets());
  else
    RecalcContractFees(Sets());
}

void TfmContract::DeleteInfo() {
  if (!RowNamed()) return;
  const QString name = qryTaiList->FieldByName(QStringLiteral("Name")).AsString();
  const QString guid = CurrentGuid();
  const QString dataID = qryTaiList->FieldByName(QStringLiteral("DataID")).AsString();
  const QString parent = qryTaiList->FieldByName(QStringLiteral("Parent")).AsString();
  const auto ask = [](const QString& text) { return ShowMessageBox(text, 6) == 1; };
  switch (FCurrentKind) {
    case 1:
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
    if (siblings.size() < 2) {
      const int row = qryTaiList->FindRow(QStringLiteral("DataID"), parent);
      if (row >= 0) next = qryTaiList->RowValue(row, guidColumn).toString();
    } else {
      next = siblings.value(at + 1 < siblings.size() ? at + 1 : at - 1);
    }
  }
  QString error;
  const bool deleted = RunInProjectTransaction(QStringLiteral("DelHTInfo"), [&] {
    for (const QString& row : LedgerSubtree(dataID)) RemoveLedgerRow(row);
  }, error);
  if (!deleted) {
    WriteLog(QStringLiteral("DelHTInfo"), QStringLiteral("删除合同台账失败！\r") + error);
    ShowMessageBox(QStringLiteral("删除合同台账失败！\r") + error, 3);
  }
  ReloadLedgers(deleted ? next : guid);
  RecalcAllLedgerAmounts(Sets());
  if (deleted && !SaveLedgerData()) return;
}

bool TfmContract::ExportLedger() {
  const QString path = AskWorkbookName(this, QStringLiteral("保存台账信息到Excel"), false);
  if (path.isEmpty()) return false;
  QString error;
  if (UniQuerySaveToExcel(*qryTaiList, *gdTaiList, path, true, error)) {
    ShowMessageBox(QStringLiteral("导出Excel台账成功！"), 4);
    return true;
  }
  if (!error.isEmpty()) ShowMessageBox(error, 3);
  return false;
}

void TfmContract::SetLedgerRowColor(const QColor& color) {
  if (!qryTaiList->Active() || qryTaiList->IsEmpty()) return;
  qryTaiList->Edit();
  // The colour as the decimal number of its red, green and blue in the stored order (red lowest).
  qryTaiList->FieldByName(QStringLiteral("gdBkColor"))
      .SetAsString(color.isValid() ? QString::number(quint32(rtl::FromQColor(color))) : QString());
  qryTaiList->Post();
  gdTaiList->View()->viewport()->update();
}

void TfmContract::RefreshLedgerIsApply() {
  if (!qryTaiList->Active()) return;
  {
    KeepView keep(*qryTaiList);
    const int guidColumn = qryTaiList->FieldIndex(QStringLiteral("GUIDA"));
    for (qryTaiList->First(); !qryTaiList->Eof(); qryTaiList->Next()) {
      const QString guid = qryTaiList->Fields(guidColumn).AsString();
      const int kind = static_cast<int>(qryTaiList->FieldByName(QStringLiteral("TaiType")).AsInteger());
      const int applied = (kind == 1 && ContractHasModuleData(guid)) || (kind == 2 && IsVisaReferenced(guid)) ? 1 : 0;
      db::Field& isApply = qryTaiList->FieldByName(QStringLiteral("IsApply"));
      if (!isApply.IsNull() && isApply.AsInteger() == applied) continue;
      qryTaiList->Edit();
      isApply.SetAsInteger(applied);
      qryTaiList->Post();
    }
  }
  SaveLedgerData();
}

void TfmContract::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassC::DoMsgInfo(event);
  if (event.MsgType == MSG_SHOWNAGAIN) {
    RefreshLedgerIsApply();
    ShowCurrentLedger();
  }
}

sys::LResult TfmContract::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (FBillCommands && FBillCommands->HandleMessage(message, lParam)) return 0;
  return TfmBaseClassC::WndProc(message, wParam, lParam);
}
