#include "app/contract/uContractWLHJ.h"

#include "app/contract/uContractHJEdit.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataSetFilter.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <tuple>

void RegisterContractWLHJForm() {
  RegisterModuleFormClass(QStringLiteral("TfmContractWLHJ"), [](QWidget* owner) { return new TfmContractWLHJ(owner); });
}

TfmContractWLHJ::TfmContractWLHJ(QWidget* parent) : TfmCustomLedgerForm(QStringLiteral("ContractHJA"), 6, 2, parent) {
  setObjectName(QStringLiteral("TfmContractWLHJ"));
  setWindowTitle(QStringLiteral("往来函件"));
  upperTools->addStretch(1);
  lowerTools->addStretch(1);
  // This ledger keeps no amounts to exchange.
  for (QPushButton* b : {btnImportSS, btnExportSS, btnImportSD, btnExportSD}) b->setEnabled(false);

  gdListView->BeginUpdate();
  for (const auto& [field, caption, width] :
       {std::tuple{"Code", "文档编号", 110}, std::tuple{"Name", "文档名称", 180}, std::tuple{"SDDate", "收到日期", 90},
        std::tuple{"ZJLB", "组价类别", 90}, std::tuple{"ZYNR", "摘要内容", 200}, std::tuple{"GLHT", "关联合同", 150},
        std::tuple{"ZLLB", "资料类别", 90}, std::tuple{"FWUnit", "发文单位", 120}, std::tuple{"BZDate", "编制时间", 90},
        std::tuple{"BZR", "编制人", 80}, std::tuple{"YSDJBH", "原始单据编号", 110}, std::tuple{"Remarks", "备注", 160}}) {
    widgets::GridColumn* column = gdListView->CreateColumn(QStringLiteral("gdListView") + QLatin1String(field),
                                                           QString::fromUtf8(caption), QLatin1String(field), width);
    column->SetEditing(false);
  }
  gdListView->ColumnByFieldName(QStringLiteral("ZJLB"))->SetVisible(false);
  gdListView->EndUpdate();
  connect(gdListView, &widgets::GridView::CellClick, this, [this](int, widgets::GridColumn*) { ShowDetail(); });
  connect(gdListView, &widgets::GridView::FocusedRowChanged, this, [this](int, int) { ShowDetail(); });
}

TfmContractWLHJ::~TfmContractWLHJ() = default;

std::vector<std::pair<db::DataSet*, QString>> TfmContractWLHJ::SavedDataSets() const {
  return {{qryList, QStringLiteral("ContractHJA")}, {qryFjList, QStringLiteral("ContractFjList")}};
}

void TfmContractWLHJ::LoadData() { ReloadLedger(0); }

void TfmContractWLHJ::ReloadLedger(int focusIndex) {
  // A blank ledger key is the standard ledger, whose records have none; the key is bound.
  qryList->SetParam(QStringLiteral("L"), LedgerGUID());
  OpenSQLData(qryList, QStringLiteral("Select * from ContractHJA Where IsDel >=0  And IfNull(GUIDB, '') = :L"), true,
              QStringLiteral("ContractHJA"));
  OpenSQLData(qryFjList, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And Source=6"), true,
              QStringLiteral("ContractFjList"));
  FocusGridRecord(gdListView, focusIndex);
  ShowDetail();
}

void TfmContractWLHJ::ShowDetail() {
  if (!qryList->Active() || !qryFjList->Active()) return;
  int counter = 0;
  SyncDetailAndAnnexes(*qryList, nullptr, RecordApplied() ? 1 : 0, counter, FCurrentGUID, nullptr, *qryFjList);
  SetAppliedLock(RecordApplied());
}

void TfmContractWLHJ::SetAppliedLock(bool applied) {
  const bool named = RecordNamed();
  btnEditTai->setEnabled(named && !applied);
  btnDelTai->setEnabled(named && !applied);
}

bool TfmContractWLHJ::SetApplied(const QString& guid, int value) {
  const bool done = TfmCustomLedgerForm::SetApplied(guid, value);
  SetAppliedLock(RecordApplied());
  return done;
}

void TfmContractWLHJ::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmCustomLedgerForm::DoMsgInfo(event);
  if (event.MsgType == MSG_SHOWNAGAIN) {
    AnnexSystemFolderID.clear();
    AnnexUserFolderID.clear();
    ShowDetail();
  }
}

void TfmContractWLHJ::AddInfo() {
  TfmContractHJEdit dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】新建"));
  dialog.FEditMode = 1;
  dialog.FLedgerGUID = LedgerGUID();
  dialog.FOperType = OperType;
  dialog.FBillType = BillType;
  dialog.FItemID = IEditID;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  EnsureAnnexRootFolders(*qryFjList, dialog.FResultGUID, AnnexSource);
  ZCSaveData(qryFjList, QStringLiteral("ContractFjList"));
  DeleteAllQueryRows();
  ReloadLedger(0);
  LocateFieldText(*qryList, QStringLiteral("GUIDA"), dialog.FResultGUID);
  FocusGridRecord(gdListView, qryList->RecNo() - 1);
  ShowDetail();
}

void TfmContractWLHJ::EditInfo() {
  if (!RecordNamed() || RecordApplied()) return;
  const int index = qryList->RecNo() - 1;
  TfmContractHJEdit dialog(this);
  dialog.setWindowTitle(QStringLiteral("【") + windowTitle() + QStringLiteral("】编辑"));
  dialog.FEditMode = 2;
  dialog.FEditSID = int(qryList->FieldByName(QStringLiteral("SID")).AsInteger());
  dialog.FLedgerGUID = LedgerGUID();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  ReloadLedger(index);
}

void TfmContractWLHJ::DeleteInfo() {
  if (!RecordNamed() || RecordApplied()) return;
  const QString name = qryList->FieldByName(QStringLiteral("Name")).AsString();
  DeleteFocusedRecord(QStringLiteral("确实删除当前<") + name + QStringLiteral(">往来函件？"), {});
  ShowDetail();
}
