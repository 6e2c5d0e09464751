/*
 * Runs the window of one visa ledger: visas in the upper grid, the fee rows of the focused visa
 * below, and their annexes. ReloadLedger opens the three queries from the database, then
 * ShowDetail brings fee rows and annexes in line with the focused visa and sets the locks. A fee
 * row has a submitted side (SS) and an approved side (SD), each with an amount, a label for how it
 * was entered and a numeric method code. The entry menus price one side through RunPricing, which
 * refreshes the menu state and saves once the pricing step reports a change. SumFeeRows carries
 * the fee rows into the visa's Money, so code that changes a fee amount has to reach it before
 * saving. FCurrentGUID, FFeeCounter and FSSState/FSDState are shared by these steps and describe
 * the focused visa and fee row.
 */
#include "app/contract/uContractQZ.h"

#include "app/calc/uContractDelete.h"
#include "app/contract/uAnnexStore.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uContractQZEdit.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uLedgerAmounts.h"
#include "app/contract/uLedgerRules.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/contract/uVisaFeePricing.h"
#include "app/shell/uContractSync.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uGuid.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

// These two are the columns holding the entry label shown in the fee grid. The method codes are in
// separate columns, SSZJMethod and SDZJMethod, and the two have to stay in step.
const QString kSSMethod = QStringLiteral("SSZJFS");
const QString kSDMethod = QStringLiteral("SDZJFS");
const QString kPricingFile = QStringLiteral("从计价文件导入");
// Besides being shown, this caption is the key by which EnableMethods finds the item it leaves
// alone, so the menu item and that comparison have to use the same constant.
const QString kDetail = QStringLiteral("查看组价明细");
const QString kChange = QStringLiteral("变更录入方式或来源");

QString Prefix(int side) { return side == kApprovedSide ? QStringLiteral("SD") : QStringLiteral("SS"); }

// Shows the items whose caption path is listed; a submenu stands at its place in the menu above.
void ApplyVisibility(QMenu* menu, const QString& prefix, const QStringList& visible) {
  // An item's path is its captions joined by "/", so manual entry is "手动录入" at the top and
  // "变更录入方式或来源/手动录入" in the submenu. The submenu's own caption must be listed as well, or its
  // visible children cannot be reached. A changed caption has to change in the list from
  // VisibleMethodItems too.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QString path = prefix + action->text();
    action->setVisible(visible.contains(path));
    if (QMenu* sub = action->menu()) ApplyVisibility(sub, path + QLatin1Char('/'), visible);
  }
}

// Every item but "查看组价明细", at any depth.
void EnableMethods(QMenu* menu, bool enabled) {
  for (QAction* action : menu->actions()) {
    // The detail item is skipped, not enabled, so an applied visa's pricing can still be opened
    // for viewing while every way of changing it is off.
    if (action->isSeparator() || action->text() == kDetail) continue;
    action->setEnabled(enabled);
    if (QMenu* sub = action->menu()) EnableMethods(sub, enabled);
  }
}

}  // namespace

void RegisterContractQZForm() {
  RegisterModuleFormClass(QStringLiteral("TfmContractQZ"), [](QWidget* owner) { return new TfmContractQZ(owner); });
}

// Builds widgets first, then both method menus, and connects signals last, because ShowDetail,
// which the visa grid's signals call, touches the fee buttons and the menus.
TfmContractQZ::TfmContractQZ(QWidget* parent) : TfmCustomLedgerForm(QStringLiteral("ContractQZA"), 4, 1, parent) {
  setObjectName(QStringLiteral("TfmContractQZ"));
  setWindowTitle(QStringLiteral("签证台帐"));
  setAttribute(Qt::WA_NoSystemBackground, false);
  qryQZB = CreateQuery(QStringLiteral("qryQZB"));
  SetFieldAttr(*qryQZB, QStringLiteral("FYName"), TFieldAttr{true, false, false});

  btnSetColor = RowButton("btnSetColor", QStringLiteral("填充颜色"), PnTopMenu, upperTools);
  upperTools->addStretch(1);
  auto* filterCaption = new QLabel(QStringLiteral("过滤及设置"), PnTopMenu);
  QFont bold = filterCaption->font();
  bold.setBold(true);
  filterCaption->setFont(bold);
  lowerTools->addWidget(filterCaption);
  btnFilter = RowButton("btnFilter", QStringLiteral("执行过滤"), PnTopMenu, lowerTools);
  btnUnFilter = RowButton("btnUnFilter", QStringLiteral("取消过滤"), PnTopMenu, lowerTools);
  lowerTools->addStretch(1);

  // The visas.
  gdListView->BeginUpdate();
  const std::tuple<const char*, const char*, int> columns[] = {
      {"Code", "编码", 100},        {"Name", "名称", 160},        {"Money", "金额", 100},
      {"ZYMoney", "争议金额（金额内未含）", 150}, {"BSJZ", "报审进展", 80}, {"QRZT", "签认状态", 80},
      {"YXZT", "有效状态", 80},     {"GLHT", "关联合同", 140},    {"GCName", "工程名称", 140},
      {"ZJLB", "组价类别", 90},     {"ZY", "摘要", 140},          {"JYNR", "简要内容", 160},
      {"ZYLB", "专业类别", 90},     {"RWMS", "任务模式", 80},     {"RWZT", "任务状态", 80},
      {"CYYY", "差异原因", 120},    {"BZR", "编制人", 80},        {"SGBW", "施工部位", 100},
      {"BZDate", "编制时间", 90},   {"YSDJBH", "原始单据编号", 110}, {"TH", "图号", 80},
      {"Remarks", "备注", 140},     {"ZDYLB", "自定义类别", 90}};
  for (const auto& [field, caption, width] : columns) {
    widgets::GridColumn* column = gdListView->CreateColumn(QStringLiteral("gdListView") + QLatin1String(field),
                                                           QString::fromUtf8(caption), QLatin1String(field), width);
    // Every visa column starts closed to editing; the loop over the status columns below reopens
    // just those three.
    column->SetEditing(false);
  }
  // 报审进展 offers the texts the contract ledger writes into it and the payment and settlement
  // choosers look for ("已通过" is an approved visa there); another stored text shows as it is.
  const std::pair<const char*, QStringList> statuses[] = {
      {"BSJZ", {QStringLiteral("未审核"), QStringLiteral("审核中"), QStringLiteral("已通过")}},
      {"QRZT", {QStringLiteral("已签认"), QStringLiteral("未签认")}},
      {"YXZT", {QStringLiteral("有效"), QStringLiteral("争议"), QStringLiteral("无效")}}};
  for (const auto& [field, items] : statuses) {
    widgets::GridColumn* column = gdListView->ColumnByFieldName(QLatin1String(field));
    column->SetProperties(widgets::EditorProperties::List(items));
    column->SetEditing(true);
  }
  widgets::ViewOptions listOptions = gdListView->Options();
  listOptions.editing = true;
  gdListView->SetOptions(listOptions);
  gdListView->EndUpdate();
  // The rule is judged for the row of the cell asked about, not for the focused record, hence
  // RowValue with an index. A row without a name, such as a placeholder, and an applied visa are
  // both read-only.
  gdListView->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn&, widgets::EditorProperties& p) {
    const int row = index.row();
    const bool named = row >= 0 && row < qryList->RecordCount() &&
                       !qryList->RowValue(row, qryList->FieldIndex(QStringLiteral("Name"))).toString().trimmed().isEmpty();
    const bool applied = named && qryList->RowValue(row, qryList->FieldIndex(QStringLiteral("IsApply"))).toInt() == 1;
    if (!named || applied) p.readOnly = true;
  };

  // The fee rows of the focused visa.
  pnl3->show();
  pnl3->setMinimumHeight(190);
  auto* fees = new QVBoxLayout(pnl3);
  fees->setContentsMargins(0, 0, 0, 0);
  auto* feeBar = new QHBoxLayout;
  fees->addLayout(feeBar);
  feeBar->addWidget(new QLabel(QStringLiteral("台账金额费用构成："), pnl3));
  btnFYAdd = RowButton("btnFYAdd", QStringLiteral("添加"), pnl3, feeBar);
  btnFYInsert = RowButton("btnFYInsert", QStringLiteral("插入"), pnl3, feeBar);
  btnFYDelete = RowButton("btnFYDelete", QStringLiteral("删除"), pnl3, feeBar);
  feeBar->addStretch(1);
  gdListQZB = new widgets::GridView(pnl3);
  gdListQZB->setObjectName(QStringLiteral("gdListQZB"));
  fees->addWidget(gdListQZB, 1);
  gdListQZB->BeginUpdate();
  for (const auto& [field, caption, width] :
       {std::tuple{"Code", "序号", 50}, std::tuple{"FYName", "费用名称", 160}, std::tuple{"SSMoney", "送审金额", 100},
        std::tuple{"SSZJFS", "送审金额录入方式", 130}, std::tuple{"SDMoney", "审定金额", 100},
        std::tuple{"SDZJFS", "审定金额录入方式", 130}, std::tuple{"CEMoney", "审减差额", 100},
        std::tuple{"Remark", "备注", 160}}) {
    widgets::GridColumn* column = gdListQZB->CreateColumn(QStringLiteral("gdListQZB") + QLatin1String(field),
                                                          QString::fromUtf8(caption), QLatin1String(field), width);
    if (QLatin1String(field) == QLatin1String("CEMoney")) column->SetEditing(false);
  }
  // The column stays in the grid, hidden, while the row order number lives on in the data.
  gdListQZB->ColumnByFieldName(QStringLiteral("Code"))->SetVisible(false);
  // The label cannot be typed; its button opens the method menu, so that label and method code
  // change through the pricing steps below.
  for (const QString& method : {kSSMethod, kSDMethod}) {
    widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    button.buttonTextEditable = false;
    gdListQZB->ColumnByFieldName(method)->SetProperties(button);
  }
  gdListQZB->SetIndicatorVisible(true);
  widgets::ViewOptions feeOptions = gdListQZB->Options();
  // DeleteFeeRows works on the grid's selected rows, so several fee rows can go in one step.
  feeOptions.multiSelect = true;
  gdListQZB->SetOptions(feeOptions);
  gdListQZB->EndUpdate();
  gdListQZB->SetDataSet(qryQZB);
  // Names and remarks only for a named visa not applied; an amount only on a side typed by hand.
  gdListQZB->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                          widgets::EditorProperties& p) {
    const QString field = column.FieldName();
    // The fee grid shows rows of the focused visa, so that visa's name and applied mark decide for
    // every cell in it.
    const bool open = RecordNamed() && !VisaApplied();
    const auto manual = [&](const QString& methodField) {
      return index.row() < qryQZB->RecordCount() &&
             qryQZB->RowValue(index.row(), qryQZB->FieldIndex(methodField)).toString() ==
                 VisaEntryLabel(kSubmittedSide, veManual);
    };
    if (field == QLatin1String("SSMoney")) p.readOnly = !open || !manual(kSSMethod);
    if (field == QLatin1String("SDMoney")) p.readOnly = !open || !manual(kSDMethod);
    if (field == QLatin1String("FYName") || field == QLatin1String("Remark")) p.readOnly = !open;
  };
  pmSS = BuildMethodMenu(kSubmittedSide);
  pmSD = BuildMethodMenu(kApprovedSide);

  connect(btnSetColor, &QPushButton::clicked, this, [] { ShowMessageBox(kUnderDevelopment, 1); });
  // These two buttons set and clear the applied mark of the focused visa; no filter is involved.
  // With the mark set, editing, deleting and the fee buttons are locked.
  connect(btnFilter, &QPushButton::clicked, this, [this] { SetFocusedApplied(1); });
  connect(btnUnFilter, &QPushButton::clicked, this, [this] { SetFocusedApplied(0); });
  connect(btnFYAdd, &QPushButton::clicked, this, &TfmContractQZ::AddFeeRow);
  connect(btnFYInsert, &QPushButton::clicked, this, &TfmContractQZ::InsertFeeRow);
  connect(btnFYDelete, &QPushButton::clicked, this, [this] { DeleteFeeRows(); });
  // Each entry is button, direction and kind: direction 1 exports and 2 imports, kind 1 is the
  // submitted and 2 the approved side. The button's own text becomes the dialog caption.
  const std::tuple<QPushButton*, int, int> exchanges[] = {{btnExportSS, 1, 1}, {btnExportSD, 1, 2},
                                                          {btnImportSS, 2, 1}, {btnImportSD, 2, 2}};
  for (const auto& exchange : exchanges) {
    QPushButton* button = std::get<0>(exchange);
    const int direction = std::get<1>(exchange), kind = std::get<2>(exchange);
    connect(button, &QPushButton::clicked, this,
            [this, button, direction, kind] { ExchangeDataFile(direction, kind, button->text()); });
  }
  // A click on the row that already has the focus raises no focus change, so both signals lead to
  // ShowDetail.
  connect(gdListView, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) { ShowDetail(); });
  connect(gdListView, &widgets::GridView::FocusedRowChanged, this, [this](int, int) { ShowDetail(); });
  connect(gdListQZB, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (!column) return;
    if (column->FieldName() == kSSMethod) PopupMethodMenu(kSubmittedSide);
    if (column->FieldName() == kSDMethod) PopupMethodMenu(kApprovedSide);
  });
  // The clicked column chooses the side, so a click on an approved amount leads to that side's
  // annex and a click elsewhere in the row to the submitted one.
  connect(gdListQZB, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) { LocateFeeAnnex(FocusedSide()); });
}

TfmContractQZ::~TfmContractQZ() {
  SilenceViews();
  // The fee grid lets go of its query here, while both still exist.
  gdListQZB->SetDataSet(nullptr);
}

// Pairs each query with the table it is read from in ReloadLedger. A table renamed or added there
// has to be changed here as well.
std::vector<std::pair<db::DataSet*, QString>> TfmContractQZ::SavedDataSets() const {
  return {{qryList, QStringLiteral("ContractQZA")},
          {qryQZB, QStringLiteral("ContractQZB")},
          {qryFjList, QStringLiteral("ContractFjList")}};
}

void TfmContractQZ::LoadData() { ReloadLedger(0); }

void TfmContractQZ::showEvent(QShowEvent* event) {
  TfmCustomLedgerForm::showEvent(event);
  // Qt sends a show event each time the window appears, but the placeholders and the reset of the
  // method states belong to the first one. Later returns to the page are handled by MSG_SHOWNAGAIN
  // in DoMsgInfo.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (qryList->Active() && qryList->IsEmpty()) ShowPlaceholders();
  FSSState = FSDState = 0;
  ShowDetail();
}

// Reads visas, fee rows and annexes again from the database and focuses the visa at the zero-based
// focusIndex. Edits not yet saved are not written here, so callers that want to keep them save
// first.
void TfmContractQZ::ReloadLedger(int focusIndex) {
  // The fee numbers run over the whole table, and an import or the contract list may have taken
  // some since the window counted: the next one is above every stored number, before the blank
  // rows of a visa without fee rows take theirs.
  const int maxAutoID = dmData().ConJS.ScalarValue(QStringLiteral("Select Max(AutoID) From ContractQZB")).toInt();
  // The counter only moves up, because rows not yet saved may already hold higher numbers than the
  // table. With a stored maximum of 41, a counter of 40 becomes 42 and one of 50 stays 50. An
  // empty table gives a null maximum, read as 0, so numbering starts at 1 or above.
  FFeeCounter = qMax(FFeeCounter, maxAutoID + 1);
  // A blank ledger key is the standard ledger, whose records have none; the key is bound.
  qryList->SetParam(QStringLiteral("L"), LedgerGUID());
  OpenSQLData(qryList, QStringLiteral("Select * from ContractQZA Where IsDel >=0  And IfNull(GUIDB, '') = :L"), true,
              QStringLiteral("ContractQZA"));
  OpenSQLData(qryQZB, QStringLiteral("Select * from ContractQZB Where IsDel=0"), true, QStringLiteral("ContractQZB"));
  // Source 4 is the value the pricing steps pass to SaveAnnexFile, so the annexes they store are
  // found again here.
  OpenSQLData(qryFjList, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And Source=4"), true,
              QStringLiteral("ContractFjList"));
  // The handlers are attached to fields looked up in the opened queries, so this follows all three
  // openings. ShowDetail comes last because it works on the visa focused just before it.
  BindFields();
  FocusGridRecord(gdListView, focusIndex);
  ShowDetail();
}

// Attaches display, input and change handling to the fields. Amounts are shown through
// LedgerAmountText, while typed ones are rounded to text before they are stored. A column the
// query does not have is passed over.
void TfmContractQZ::BindFields() {
  if (db::Field* money = qryList->FindField(QStringLiteral("Money"))) money->OnGetText = LedgerAmountText;
  for (const char* column : {"SSMoney", "SDMoney"})
    if (db::Field* f = qryQZB->FindField(QLatin1String(column))) {
      f->OnGetText = LedgerAmountText;
      f->OnSetText = [](db::Field& field, const QString& text) {
        QString amount;
        StrRoundTextByFormat3(text, amount);
        field.SetAsString(amount);
      };
      // The handler already on the field is captured before it is replaced, and runs first. The
      // sum is queued because this runs in the middle of the field's change; it is taken once
      // control is back in the event loop. Several changes in a row queue several sums, and the
      // later ones end at the equality test in SumFeeRows.
      f->OnChange = [this, marked = std::move(f->OnChange)](db::Field& changed) {
        if (marked) marked(changed);  // keeps the change mark, so the save writes the amount
        QMetaObject::invokeMethod(this, &TfmContractQZ::SumFeeRows, Qt::QueuedConnection);
      };
    }
  if (db::Field* f = qryQZB->FindField(QStringLiteral("CEMoney"))) f->OnGetText = LedgerAmountText;
  if (db::Field* name = qryQZB->FindField(QStringLiteral("FYName")))
    name->OnSetText = [this](db::Field& field, const QString& text) {
      QStringList others;
      const int column = qryQZB->FieldIndex(QStringLiteral("FYName"));
      // Collects the names of the other rows for the duplicate test. RecNo counts from 1 and r
      // from 0, so with RecNo 3 the row left out is r = 2; without that, a name would clash with
      // itself.
      for (int r = 0; r < qryQZB->RecordCount(); ++r)
        if (r != qryQZB->RecNo() - 1) others << qryQZB->RowValue(r, column).toString();
      switch (CheckFeeName(text, field.AsString(), others, true)) {
        // Returning without SetAsString is what rejects the input: the field keeps its former
        // name.
        case TFeeNameResult::Duplicate: ShowMessageBox(kFeeNameDuplicateText, 4); return;
        case TFeeNameResult::AskDelete: {
          // The row goes as by "删除", its name kept so that the deletion is written.
          const QString row = qryQZB->FieldByName(QStringLiteral("GUIDA")).AsString();
          // Queued, since the row cannot be deleted while one of its fields is still taking text.
          // The key is captured by value because the focus may be on another row when the deletion
          // runs.
          QMetaObject::invokeMethod(this, [this, row] { DeleteFeeRows(row); }, Qt::QueuedConnection);
          return;
        }
        case TFeeNameResult::Accept: field.SetAsString(text.trimmed()); return;
        default: return;
      }
    };
}

// Placeholders are recognised by a blank name together with a null SID, which ShowPlaceholders
// leaves unset. Testing the focused row is enough, because they are added only to an empty ledger.
bool TfmContractQZ::PlaceholdersShown() const {
  return qryList->Active() && !qryList->IsEmpty() && !RecordNamed() && qryList->FieldByName(QStringLiteral("SID")).IsNull();
}

// Ten blank visas for an empty ledger: shown, never written (no name).
void TfmContractQZ::ShowPlaceholders() {
  // Holds the views back while the ten rows are added, so they do not follow each append and post.
  db::ControlsDisabled stopped(*qryList);
  for (int i = 1; i <= 10; ++i) {
    qryList->Append();
    qryList->FieldByName(QStringLiteral("AutoID")).SetAsInteger(i);
    qryList->FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    qryList->FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
    qryList->Post();
  }
  qryList->CommitUpdates();
  qryList->First();
}

bool TfmContractQZ::VisaApplied() const { return RecordApplied(); }

// A name of blanks alone counts as no name, and an empty or closed query as no fee row, so callers
// can read the current row's fields after a true result.
bool TfmContractQZ::FeeNamed() const {
  return qryQZB->Active() && !qryQZB->IsEmpty() &&
         !qryQZB->FieldByName(QStringLiteral("FYName")).AsString().trimmed().isEmpty();
}

// Brings everything below the visa grid in line with the focused visa. It can be called at any
// time, including from grid signals while ReloadLedger is still opening queries, hence the test
// that both detail queries are open.
void TfmContractQZ::ShowDetail() {
  if (!qryQZB->Active() || !qryFjList->Active()) return;
  const bool applied = RecordApplied();
  SyncDetailAndAnnexes(*qryList, qryQZB, applied ? 1 : 0, FFeeCounter, FCurrentGUID, gdListQZB, *qryFjList);
  UpdateFeeButtons();
  // The refresh may change the applied mark, so the lock on the next line reads the mark anew and
  // does not use the value taken at the start. Only a named visa is refreshed; a placeholder has
  // no references to look up.
  if (RecordNamed()) RefreshVisaIsApply(*qryList, FCurrentGUID);
  SetAppliedLock(VisaApplied());
}

void TfmContractQZ::UpdateFeeButtons() {
  const bool named = RecordNamed();
  for (QPushButton* b : {btnFYAdd, btnFYInsert, btnFYDelete, btnEditTai, btnDelTai}) b->setEnabled(named);
}

// Applies the lock on top of the name rule. A named visa not applied has all five buttons on, and
// an applied one has them off. The method menus depend on the applied mark alone, so for an
// unnamed fee row it is the name check in RunPricing that stops the pricing.
void TfmContractQZ::SetAppliedLock(bool applied) {
  const bool named = RecordNamed();
  for (QPushButton* b : {btnFYAdd, btnFYInsert, btnFYDelete, btnEditTai, btnDelTai}) b->setEnabled(named && !applied);
  EnableMethods(pmSS, !applied);
  EnableMethods(pmSD, !applied);
}

void TfmContractQZ::SumFeeRows() {
  if (!RecordNamed() || !qryQZB->Active()) return;
  const double total = SumVisaFeeRows(*qryQZB, FCurrentGUID);
  db::Field& money = qryList->FieldByName(QStringLiteral("Money"));
  // An unchanged total is not written, so that calling this often does not mark the visa as
  // edited. A null Money is written even when the total is 0, which turns "no amount" into 0.
  if (!money.IsNull() && money.AsFloat() == total) return;
  qryList->Edit();
  money.SetAsFloat(total);
  qryList->Post();
}

void TfmContractQZ::AddFeeRow() {
  if (!RecordNamed() || VisaApplied()) return;
  GridRowView view(*gdListQZB);
  // GUIDB ties the new row to its visa. DeleteInfo and the branch filter in DeleteFeeRows find a
  // visa's fee rows by it.
  AppendNewRows(FFeeCounter, *qryQZB, &view, 1, TRowDefaults{{"GUIDB", FCurrentGUID.toStdString()}});
}

void TfmContractQZ::InsertFeeRow() {
  if (!RecordNamed() || VisaApplied()) return;
  GridRowView view(*gdListQZB);
  InsertChildRow(FFeeCounter, *qryQZB, &view, FCurrentGUID);
}

// Deletes the selected fee rows, or just the row with key onlyRow when one is given, as happens
// after its name was cleared. A key that can no longer be found ends the call with nothing
// deleted.
void TfmContractQZ::DeleteFeeRows(const QString& onlyRow) {
  if (!RecordNamed() || VisaApplied() || qryQZB->IsEmpty()) return;
  QList<int> rows = gdListQZB->SelectedRows();
  if (!onlyRow.isEmpty()) {
    if (!qryQZB->Locate(QStringLiteral("GUIDA"), onlyRow)) return;
    rows = {qryQZB->RecNo() - 1};
  }
  if (rows.isEmpty()) return;
  ChosenRowsView view(*gdListQZB, rows);
  // Kept as a zero-based index so that, after a failed deletion, the reload can focus the same
  // visa again.
  const int index = qryList->RecNo() - 1;
  // Each fee row's annexes, linked bill rows and pricing rows go with it, and are written at once:
  // the rows of the other tables are, so the fee row and the visa's total must be too.
  QString error;
  const bool deleted = RunInProjectTransaction(QStringLiteral("TfmContractQZ.DeleteFeeRows"), [&] {
    // In the annex table GUIDD holds the visa's key and GUIDC the fee row's; in the fee table
    // GUIDB holds the visa's. Both filters therefore confine the deletion to the focused visa.
    if (!SoftDeleteSelectedBranch(*qryQZB, qryFjList, &view, true, QStringLiteral("GUIDD = ") + FilterLiteral(FCurrentGUID),
                                  QStringLiteral("GUIDB = ") + FilterLiteral(FCurrentGUID), &calc::DeleteFeePricing))
      throw std::runtime_error("the fee rows' bill rows could not be marked");
    // The total is taken after the rows are marked and before the save, so rows and Money are
    // written by the same transaction. A throw here makes the whole step fail.
    SumFeeRows();
    if (!SaveLedgerData()) throw std::runtime_error("the ledger could not be written");
  }, error);
  if (deleted) return;
  // The marks of what did not go in leave with the rows read again (the error is logged).
  DropHeldRows();
  ReloadLedger(index);
}

void TfmContractQZ::SetFocusedApplied(int value) {
  if (!RecordNamed()) return;
  // A copy of the key, so that both calls below mark the same visa even if the focus moves in
  // between.
  const QString visa = FCurrentGUID;
  SetLedgerApplied(visa, 1, value);
  // This window takes the mark as well, whether or not the ledger windows are registered.
  SetApplied(visa, value);
}

// The mark set stands until the visa is focused again, where the modules' references decide.
bool TfmContractQZ::SetApplied(const QString& guid, int value) {
  const bool done = TfmCustomLedgerForm::SetApplied(guid, value);
  // The lock follows the focused visa, which need not be the one named by guid.
  SetAppliedLock(VisaApplied());
  return done;
}

void TfmContractQZ::SaveModuleData() {
  // Text still in a cell editor is not yet in the query; posting it first lets it be stamped and
  // saved with the rest. The stamps in turn have to precede the save to be written by it.
  gdListQZB->PostEditor();
  StampOperationFields(*qryList, -1, true);
  StampOperationFields(*qryQZB, -1, true);
  SaveLedgerData();
  ReloadLedger(0);
}

void TfmContractQZ::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmCustomLedgerForm::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
    case MSG_REROUNDED:
    case MSG_DATESREWRITTEN:
    // These messages can leave Money out of step with the fee rows, so the sum is taken again; the
    // rows themselves are not reread.
    case MSG_CONTRACTDELETED: SumFeeRows(); break;
    case MSG_SHOWNAGAIN: {
      // The contract list beside it on the page may have stored these visas and fee rows since
      // they were read: they are read again (after what this window holds unsaved has gone in),
      // so that no total or save of this window works on what it showed before.
      if (EditsPending()) SaveLedgerData();
      // The reload puts the focus on the first visa, so the key is kept to find the former one
      // afterwards. A key is used and not a row index, because rows may have been added or removed
      // meanwhile; if the visa is gone, the first one stays focused.
      const QString focused = FCurrentGUID;
      AnnexSystemFolderID.clear();
      AnnexUserFolderID.clear();
      DropHeldRows();
      ReloadLedger(0);
      if (qryList->IsEmpty()) ShowPlaceholders();
      if (!focused.isEmpty() && qryList->Locate(QStringLiteral("GUIDA"), focused))
        FocusGridRecord(gdListView, qryList->RecNo() - 1);
      ShowDetail();
      break;
    }
    default: break;
  }
}

sys::LResult TfmContractQZ::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  TfmNewMain* main = NewMainForm();
  // The ledger commands answer 0 as handled, even when there is no main window to act on. Any
  // other message goes to the base class.
  switch (message) {
    case WM_CMD_AddTZLB:
      if (main) AddCustomLedger(main->MenuTZGL, main->dxnvbrgrpTZGL, main->qryTZGL);
      return 0;
    case WM_CMD_EditTZLB:
      if (main) RenameCustomLedger(main->MenuTZGL, main->dxnvbrgrpTZGL, main->qryTZGL);
      return 0;
    case WM_CMD_DelTZLB:
      // The applied check and the visas go with the ledger, as from the panel.
      DeleteThisLedger();
      return 0;
    default: break;
  }
  return TfmCustomLedgerForm::WndProc(message, wParam, lParam);
}

void TfmContractQZ::AddInfo() {
  // The reload further down replaces the rows held here, so pending edits are written first, and a
  // failed save keeps the dialog from opening.
  if (!SaveLedgerData()) return;
  TfmContractQZEdit dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】新建"));
  dialog.FEditMode = 1;
  dialog.FLedgerGUID = LedgerGUID();
  dialog.FOperType = OperType;
  dialog.FBillType = BillType;
  dialog.FItemID = IEditID;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The new visa's annex folders are created and stored before the held rows are dropped, so the
  // reload reads them back together with the visa.
  EnsureAnnexRootFolders(*qryFjList, dialog.FResultGUID, AnnexSource);
  ZCSaveData(qryFjList, QStringLiteral("ContractFjList"));
  DeleteAllQueryRows();
  ReloadLedger(0);
  // The new visa's place in the list is not known beforehand, so it is looked up by the key the
  // dialog returned.
  LocateFieldText(*qryList, QStringLiteral("GUIDA"), dialog.FResultGUID);
  FocusGridRecord(gdListView, qryList->RecNo() - 1);
  ShowDetail();
  qryQZB->First();
}

void TfmContractQZ::EditInfo() {
  // The save stands last in the condition, so a refused edit writes nothing. It has to succeed
  // before the dialog opens, because the dialog is given the record's SID and not the values on
  // screen.
  if (!RecordNamed() || VisaApplied() || !SaveLedgerData()) return;
  const int index = qryList->RecNo() - 1;
  TfmContractQZEdit dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】编辑"));
  dialog.FEditMode = 2;
  dialog.FEditSID = int(qryList->FieldByName(QStringLiteral("SID")).AsInteger());
  dialog.FLedgerGUID = LedgerGUID();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  ReloadLedger(index);
}

void TfmContractQZ::DeleteInfo() {
  if (!RecordNamed() || VisaApplied()) return;
  const QString name = qryList->FieldByName(QStringLiteral("Name")).AsString();
  DeleteFocusedRecord(QStringLiteral("确实删除当前<") + name + QStringLiteral(">签证？"), [this](const QString& visa) {
    // The fee rows with their pricing rows, annexes and linked bill rows.
    KeepView keep(*qryQZB);
    // The filter is lifted so that the loop sees every fee row held; KeepView puts the grid's view
    // back when the function ends.
    qryQZB->SetFiltered(false);
    QStringList feeKeys;
    const int owner = qryQZB->FieldIndex(QStringLiteral("GUIDB"));
    const int key = qryQZB->FieldIndex(QStringLiteral("GUIDA"));
    for (int r = 0; r < qryQZB->RecordCount(); ++r)
      if (qryQZB->RowValue(r, owner).toString() == visa) feeKeys << qryQZB->RowValue(r, key).toString();
    // The fee keys are collected before this line, since they are needed afterwards to remove each
    // row's pricing and bill rows.
    DeleteRowsByGUIDB(*qryQZB, visa);
    for (const QString& fee : feeKeys) {
      calc::DeleteFeePricing(fee);
      if (!SoftDeleteLinkedRows(fee, 1)) throw std::runtime_error("the fee row's bill rows could not be marked");
    }
  });
  ShowDetail();
}

// ---- pricing ----

QMenu* TfmContractQZ::BuildMethodMenu(int side) {
  const bool submitted = side == kSubmittedSide;
  auto* menu = new QMenu(this);
  menu->setObjectName(submitted ? QStringLiteral("pmSS") : QStringLiteral("pmSD"));
  const QString suffix = submitted ? QStringLiteral("SS") : QStringLiteral("SD");
  auto fill = [&](QMenu* into, bool inChange) {
    // Keeps the object names of the two copies apart: manual entry on the submitted side is
    // Menu_SSLR at the top and Menu_SSLR1 in the submenu.
    const QString tail = inChange ? QStringLiteral("1") : QString();
    auto add = [&](const QString& caption, const QString& name, std::function<void()> run) {
      QAction* action = into->addAction(caption, this, std::move(run));
      action->setObjectName(name + tail);
    };
    // Exists on the approved side alone: it opens the submitted bill (source 1) but writes the
    // result to the approved side.
    if (!submitted) add(QStringLiteral("根据送审数据编辑"), QStringLiteral("Menu_SDHTQD_SS"), [this] {
      PriceFeeFromContractBill(1, kApprovedSide);
    });
    // The handlers capture by value, because side and submitted are locals that are gone by the
    // time an item is chosen.
    add(QStringLiteral("手动录入"), QStringLiteral("Menu_") + suffix + QStringLiteral("LR"), [this, side] { ChooseManual(side); });
    add(QStringLiteral("从合同清单导入"), QStringLiteral("Menu_") + suffix + QStringLiteral("HTQD"),
        [this, side, submitted] { PriceFeeFromContractBill(submitted ? 1 : 2, side); });
    add(kPricingFile, QStringLiteral("Menu_") + suffix + QStringLiteral("GCFX"), [] {
      ShowMessageBox(QStringLiteral("功能未研发！"), 1);
    });
    add(QStringLiteral("从CJZ文件导入"), QStringLiteral("Menu_") + suffix + QStringLiteral("CJZ"), [this, side] { PriceFeeFromCJZ(side); });
    add(QStringLiteral("从实物量文件导入"), QStringLiteral("Menu_") + suffix + QStringLiteral("SWL"),
        [this, side] { PriceFeeFromQuantities(side); });
  };
  fill(menu, false);
  QAction* detail = menu->addAction(kDetail, this, [this, side] { ShowPricingDetail(side); });
  detail->setObjectName(QStringLiteral("Menu_") + suffix + QStringLiteral("ZJMX"));
  QMenu* change = menu->addMenu(kChange);
  change->menuAction()->setObjectName(QStringLiteral("Menu_") + suffix + QStringLiteral("BG"));
  fill(change, true);
  return menu;
}

// Shows the items that fit the method states and, for manual entry, writes the label into the fee
// row. FSSState and FSDState must describe the focused fee row by then, which PopupMethodMenu and
// RunPricing see to.
void TfmContractQZ::UpdateMethodMenus(int side) {
  QMenu* menu = side == kSubmittedSide ? pmSS : pmSD;
  ApplyVisibility(menu, QString(), VisibleMethodItems(side, FSSState, FSDState));
  const int state = side == kSubmittedSide ? FSSState : FSDState;
  const QString column = side == kSubmittedSide ? kSSMethod : kSDMethod;
  // ChooseManual stores just the method code, so the label comes from here, and the submitted
  // amount cell opens for typing by that label. The comparison avoids editing a row already
  // labelled; an unlabelled one is edited even when the menu is merely opened.
  if (state == veManual && FeeNamed() && qryQZB->FieldByName(column).AsString() != VisaEntryLabel(side, veManual)) {
    qryQZB->Edit();
    qryQZB->FieldByName(column).SetAsString(VisaEntryLabel(side, veManual));
    qryQZB->Post();
  }
}

void TfmContractQZ::PopupMethodMenu(int side) {
  if (qryQZB->Active() && !qryQZB->IsEmpty()) {
    // The states are read from the row each time, because they may still be those of another fee
    // row. With no fee row they stay as they were.
    FSSState = VisaMethodState(int(qryQZB->FieldByName(QStringLiteral("SSZJMethod")).AsInteger()));
    FSDState = VisaMethodState(int(qryQZB->FieldByName(QStringLiteral("SDZJMethod")).AsInteger()));
  }
  UpdateMethodMenus(side);
  QAbstractItemView* view = gdListQZB->FocusView();
  PopupMenuBesideEdit(*view, view->currentIndex(), side == kSubmittedSide ? *pmSS : *pmSD);
}

// Only the approved amount and its label column count as the approved side. The name, the remark
// or no focused cell at all gives the submitted side.
int TfmContractQZ::FocusedSide() const {
  const QModelIndex index = gdListQZB->FocusView()->currentIndex();
  const widgets::GridColumn* column = index.isValid() ? gdListQZB->ColumnOf(index) : nullptr;
  const bool approved = column && (column->FieldName() == QLatin1String("SDMoney") || column->FieldName() == kSDMethod);
  return approved ? kApprovedSide : kSubmittedSide;
}

// Common frame of the pricing steps. The callback returns true when it changed the fee row, and
// only then are the states reread and the ledger saved. With focusAnnex the side's annex is
// focused either way, so a cancelled dialog still leads to it.
void TfmContractQZ::RunPricing(int side, bool focusAnnex, const std::function<bool()>& price) {
  if (!CheckVisaFeeName(*qryQZB)) return;
  if (price()) {
    const auto code = [this](const char* column) {
      return VisaMethodState(int(qryQZB->FieldByName(QLatin1String(column)).AsInteger()));
    };
    FSSState = code("SSZJMethod");
    FSDState = code("SDZJMethod");
    // Comes before the save because it may write the manual label, which then goes in with the
    // method code.
    UpdateMethodMenus(side);
    SaveLedgerData();
  }
  if (focusAnnex) LocateFeeAnnex(side);
}

void TfmContractQZ::ChooseManual(int side) {
  if (VisaApplied()) return;
  RunPricing(side, false, [this, side] {
    qryQZB->Edit();
    // Only the method code changes; the amount stays as a starting value for typing, so no new sum
    // is needed.
    qryQZB->FieldByName(Prefix(side) + QStringLiteral("ZJMethod")).SetAsInteger(veManual);
    qryQZB->Post();
    return true;
  });
}

// Source chooses the contract bill to open, 1 submitted and 2 approved; side chooses the half of
// the fee row that takes the total. They differ in one case, when an approved amount is worked out
// from the submitted bill.
void TfmContractQZ::PriceFeeFromContractBill(int source, int side) {
  RunPricing(side, true, [this, source, side] {
    const int feeId = int(qryQZB->FieldByName(QStringLiteral("AutoID")).AsInteger());
    const QString feeGuid = qryQZB->FieldByName(QStringLiteral("GUIDA")).AsString();
    TVisaBillPricingInput input;
    input.moduleName = ModuleName;
    input.ledgerCaption = windowTitle();
    input.linkedContract = qryList->FieldByName(QStringLiteral("GLHTID")).AsString();
    input.feeId = feeId;
    input.feeGuid = feeGuid;
    input.source = source;
    input.side = side;
    ReadAnnexInfo(*qryFjList, feeId, feeGuid, input.annex);
    // The mark is refreshed from the references just before the dialog opens. An applied visa can
    // still look at its bill, but the return below drops whatever comes back.
    input.readOnly = RefreshVisaIsApply(*qryList, FCurrentGUID) > 0;
    TVisaBillPricingResult result;
    if (!RunVisaBillPricing(this, input, result)) return false;
    if (input.readOnly) return false;
    // The chosen contract's bill becomes the side's annex; "根据送审数据编辑" keeps none of its own.
    if (result.annexChanged && !result.storedName.isEmpty() && (source == side)) {
      // A copy of the contract's bill under a name nothing in the shared folder holds yet.
      const QString name = UniqueSystemFolderAnnexName(*qryFjList, QStringLiteral("GUIDD"), FCurrentGUID,
                                                       result.name.isEmpty() ? result.storedName : result.name, ModuleName);
      try {
        const QString folder = ModuleSystemFolder(ModuleName);
        QDir().mkpath(folder);
        // A missing or failing annex file costs only the annex: the message is shown and the total
        // is still written further down.
        if (!QFileInfo(result.file).isFile()) {
          ShowMessageBox(QStringLiteral("附件文件被损坏，但不影响程序正常使用！"), 3);
        } else {
          int counter = ContractAnnexCounter();
          SaveAnnexFile(*qryFjList, feeId, side, counter, folder, result.file, QStringLiteral("4"), result.date, result.size,
                        result.json, name, name, FCurrentGUID, feeGuid);
        }
      } catch (const std::exception& e) {
        WriteLog(QStringLiteral("TfmContractQZ.PriceFeeFromContractBill"), ErrorText(e));
        ShowMessageBox(QStringLiteral("附件文件被损坏，但不影响程序正常使用！"), 3);
      }
    }
    // The code records which bill was used, so that ShowPricingDetail can reopen it. The submitted
    // side gets veContractBill; the approved side gets veContractBill from source 1 and
    // veApprovedBill from source 2.
    const int code = side == kSubmittedSide ? veContractBill : (source == 1 ? veContractBill : veApprovedBill);
    WriteVisaEntry(*qryQZB, side, code, side == kSubmittedSide ? result.ssTotal : result.sdTotal);
    SumFeeRows();
    return true;
  });
}

// Takes the total of a chosen CJZ file as the side's amount and keeps the file as its annex.
// Everything that can fail or be cancelled up to reading the total comes before WriteVisaEntry, so
// those returns leave the fee row as it was.
void TfmContractQZ::PriceFeeFromCJZ(int side) {
  RunPricing(side, true, [this, side] {
    if (VisaApplied()) return false;
    const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), QString(),
                                                           QStringLiteral("CJZ文件(*.CJZ)"));
    if (file.isEmpty()) return false;
    const QString feeGuid = qryQZB->FieldByName(QStringLiteral("GUIDA")).AsString();
    const int feeId = int(qryQZB->FieldByName(QStringLiteral("AutoID")).AsInteger());
    const QString name =
        UniqueSystemFolderAnnexName(*qryFjList, QStringLiteral("GUIDD"), FCurrentGUID, QFileInfo(file).fileName(), ModuleName);
    double amount = 0;
    AnnexFileInfo info;
    QString folder;
    TPackageTotal read = TPackageTotal::NotUnpacked;
    try {
      folder = PrepareAnnexFileInfo(file, AnnexSubPath(ModuleName), false, name, info);
      if (folder.isEmpty()) return false;
      read = ReadPackageFileTotal(file, amount);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmContractQZ.PriceFeeFromCJZ"), ErrorText(e));
      return false;
    }
    if (read == TPackageTotal::WrongKind) {
      ShowMessageBox(QStringLiteral("文件格式错误，不是正确的招标文件或投标文件！"), 4);
      return false;
    }
    // A package without its document or its section changes nothing, silently.
    if (read != TPackageTotal::Read) return false;
    WriteVisaEntry(*qryQZB, side, vePackage, amount);
    SumFeeRows();
    int counter = ContractAnnexCounter();
    SaveAnnexFile(*qryFjList, feeId, side, counter, folder, file, QStringLiteral("4"), info.dateText, info.sizeText, name,
                  name, name, FCurrentGUID, feeGuid);
    return true;
  });
}

void TfmContractQZ::PriceFeeFromQuantities(int side) {
  RunPricing(side, true, [this, side] {
    const QString feeGuid = qryQZB->FieldByName(QStringLiteral("GUIDA")).AsString();
    const int feeId = int(qryQZB->FieldByName(QStringLiteral("AutoID")).AsInteger());
    TVisaQuantityPricingInput input;
    input.moduleName = ModuleName;
    input.side = side;
    input.feeGuid = feeGuid;
    input.readOnly = VisaApplied();
    TVisaQuantityPricingResult result;
    if (!RunVisaQuantityPricing(this, input, result)) return false;
    WriteVisaEntry(*qryQZB, side, veQuantities, result.total);
    SumFeeRows();
    // An annex is stored only when a file was imported in this run; a result without an import
    // changes just the amount and the method.
    if (result.imported && !result.folder.isEmpty()) {
      const QString name = UniqueSystemFolderAnnexName(*qryFjList, QStringLiteral("GUIDD"), FCurrentGUID, result.name, ModuleName);
      int counter = ContractAnnexCounter();
      SaveAnnexFile(*qryFjList, feeId, side, counter, result.folder, result.source, QStringLiteral("4"), result.date,
                    result.size, name, name, name, FCurrentGUID, feeGuid);
    }
    return true;
  });
}

// Reopens the dialog that matches the state of the side. A manual or CJZ amount has no dialog
// here, so nothing happens. An approved side in state veContractBill goes back to source 1, the
// reverse of the choice made in PriceFeeFromContractBill.
void TfmContractQZ::ShowPricingDetail(int side) {
  if (!CheckVisaFeeName(*qryQZB)) return;
  const int state = side == kSubmittedSide ? FSSState : FSDState;
  if (state == veQuantities) return PriceFeeFromQuantities(side);
  if (side == kSubmittedSide && state == veContractBill) return PriceFeeFromContractBill(1, side);
  if (side == kApprovedSide && state == veContractBill) return PriceFeeFromContractBill(1, side);
  if (side == kApprovedSide && state == veApprovedBill) return PriceFeeFromContractBill(2, side);
}

void TfmContractQZ::LocateFeeAnnex(int side) {
  if (!qryFjList->Active()) return;
  if (!qryQZB->Active() || qryQZB->IsEmpty()) return;
  const QString fee = qryQZB->FieldByName(QStringLiteral("GUIDA")).AsString();
  // Both parts must match, since the two sides of a fee row share GUIDC and differ in Method,
  // where the side is stored. Without a match the first annex is focused.
  if (!qryFjList->Locate(QStringLiteral("GUIDC;Method"), QVariantList{fee, side})) qryFjList->First();
}

void TfmContractQZ::ExchangeDataFile(int direction, int kind, const QString& caption) {
  // The exchange starts from saved data, so edits still held here are written first, and a failed
  // save stops it.
  if (!SaveLedgerData()) return;
  TfmNewMain* main = NewMainForm();
  // The main window's ledger list is preferred; this window's own serves when there is no main
  // window.
  db::DataSet* ledgers = main ? static_cast<db::DataSet*>(main->qryTZGL) : static_cast<db::DataSet*>(qryTZGL);
  // The dialog runs for both directions, but the sum is taken again only after an import it
  // reports as done, since an export changes no amounts.
  if (ShowContractQZImport(ledgers, caption, direction, kind) && direction == 2) SumFeeRows();
}
