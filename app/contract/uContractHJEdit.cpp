#include "app/contract/uContractHJEdit.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uGuid.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr int kLetterNumbering = 8;

}  // namespace

TfmContractHJEdit::TfmContractHJEdit(QWidget* parent) : TfmRecordDialog(kLetterRecordTable, parent) {
  setObjectName(QStringLiteral("TfmContractHJEdit"));
  setWindowTitle(QStringLiteral("往来函件"));
  resize(640, 420);
  edtCode = AddLine("edtCode", QStringLiteral("文档编号："));
  edtName = AddLine("edtName", QStringLiteral("文档名称："));
  AddContract(QStringLiteral("关联合同："));
  edtZJLB = AddLine("edtZJLB", QStringLiteral("组价类别："));
  edtZLLB = AddLine("edtZLLB", QStringLiteral("资料类别："));
  edtFWUnit = AddLine("edtFWUnit", QStringLiteral("发文单位："));
  edtSDDate = AddDate("edtSDDate", QStringLiteral("收到日期："));
  edtBZDate = AddDate("edtBZDate", QStringLiteral("编制日期："));
  edtYSDJBH = AddLine("edtYSDJBH", QStringLiteral("原始单据编号："));
  edtBZR = AddLine("edtBZR", QStringLiteral("编制人："));
  memZYNR = AddMemo("memZYNR", QStringLiteral("简要内容："));
  memRemarks = AddMemo("memRemarks", QStringLiteral("备注："));
  // The pricing class is kept, not shown.
  HideField(edtZJLB);
}

void TfmContractHJEdit::LoadEdit() {
  edtName->setFocus();
  if (FEditMode != 2) {
    QString code;
    if (GetNextFormatNo(kLetterNumbering, FNowNo, code)) edtCode->setText(code);
    edtBZDate->setText(Today());
    edtSDDate->setText(Today());
    FRecordGUID = NewGUIDString();
    return;
  }
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("Select * From ContractHJA Where SID = :S"));
  q.SetParam(QStringLiteral("S"), FEditSID);
  q.Open();
  if (q.IsEmpty()) return;
  auto text = [&q](const char* field) { return q.FieldByName(QLatin1String(field)).AsString(); };
  edtCode->setText(text("Code"));
  edtName->setText(text("Name"));
  edtZJLB->setText(text("ZJLB"));
  edtZLLB->setText(text("ZLLB"));
  edtFWUnit->setText(text("FWUnit"));
  edtSDDate->setText(DateText(text("SDDate")));
  edtBZDate->setText(DateText(text("BZDate")));
  edtYSDJBH->setText(text("YSDJBH"));
  edtBZR->setText(text("BZR"));
  memZYNR->setPlainText(text("ZYNR"));
  memRemarks->setPlainText(text("Remarks"));
  edtContract->setText(text("GLHT"));
  FLinkedContractGUID = text("GLHTID");
  FRecordGUID = text("GUIDA");
}

bool TfmContractHJEdit::ValidateEdit() {
  if (!CheckUnique(QString(), QString(), QStringLiteral("当前文档已存在，请重新命名！"))) return false;
  if (edtCode->text().trimmed().isEmpty()) return Refuse(edtCode, QStringLiteral("文档编号不能为空!"), 1);
  if (edtName->text().trimmed().isEmpty()) return Refuse(edtName, QStringLiteral("文档名称不能为空!"), 1);
  return true;
}

QVariantMap TfmContractHJEdit::Columns() const {
  return {{QStringLiteral("Code"), edtCode->text().trimmed()}, {QStringLiteral("Name"), edtName->text().trimmed()},
          {QStringLiteral("ZJLB"), edtZJLB->text()},          {QStringLiteral("BZDate"), DateText(edtBZDate->text())},
          {QStringLiteral("BZR"), edtBZR->text()},            {QStringLiteral("GLHT"), edtContract->text()},
          {QStringLiteral("ZLLB"), edtZLLB->text()},          {QStringLiteral("SDDate"), DateText(edtSDDate->text())},
          {QStringLiteral("YSDJBH"), edtYSDJBH->text()},      {QStringLiteral("FWUnit"), edtFWUnit->text()},
          {QStringLiteral("ZYNR"), memZYNR->toPlainText()},   {QStringLiteral("Remarks"), memRemarks->toPlainText()},
          {QStringLiteral("GLHTID"), FLinkedContractGUID}};
}

bool TfmContractHJEdit::SaveEdit() {
  QVariantMap columns = Columns();
  const bool editing = FEditMode == 2 && FEditSID >= 1;
  QString error;
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmContractHJEdit.SaveInput"), [&] {
    if (editing) {
      UpdateLedgerRecord(table_, columns, FEditSID);
      return;
    }
    columns.insert(QStringLiteral("GUIDA"), FRecordGUID);
    columns.insert(QStringLiteral("GUIDB"), FLedgerGUID);
    columns.insert(QStringLiteral("IsDel"), 0);
    InsertLedgerRecord(table_, columns, kLetterNumbering, FNowNo);
  }, error);
  if (!saved) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
    return false;
  }
  if (!editing) FResultGUID = FRecordGUID;
  return true;
}
