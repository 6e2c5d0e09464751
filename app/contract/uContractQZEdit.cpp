/*
 * Makes or changes one visa row of ContractQZA through a form whose inputs the constructor builds.
 * LoadEdit branches on FEditMode: 2 reads the row with FEditSID, any other value prepares a new
 * record with a fresh GUID and a proposed code. ValidateEdit checks the inputs, Columns turns them
 * into a column map, and SaveEdit writes that map inside a project transaction. FRecordGUID,
 * FNowNo and FLinkedContractGUID are set while loading and read again when saving, so LoadEdit has
 * to run first.
 */
#include "app/contract/uContractQZEdit.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uGuid.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Passed to GetNextFormatNo for the proposal and to InsertLedgerRecord for the insert; both calls
// must name the same numbering, as FNowNo travels from one to the other.
constexpr int kVisaNumbering = 4;

}  // namespace

TfmContractQZEdit::TfmContractQZEdit(QWidget* parent) : TfmRecordDialog(kVisaRecordTable, parent) {
  setObjectName(QStringLiteral("TfmContractQZEdit"));
  setWindowTitle(QStringLiteral("签证台帐"));
  resize(640, 400);
  edtGCName = AddLine("edtGCName", QStringLiteral("工程名称："), true);
  edtName = AddLine("edtName", QStringLiteral("台账名称："));
  edtCode = AddLine("edtCode", QStringLiteral("编码："));
  edtBZDate = AddDate("edtBZDate", QStringLiteral("日期："));
  edtZY = AddLine("edtZY", QStringLiteral("摘要："));
  edtTH = AddLine("edtTH", QStringLiteral("图号："));
  edtSGBW = AddLine("edtSGBW", QStringLiteral("施工部位："));
  cbbZYLB = AddCombo("cbbZYLB", QStringLiteral("专业类别："),
                     {QStringLiteral("总承包"), QStringLiteral("安装工程"), QStringLiteral("地铁工程"), QStringLiteral("建筑工程"),
                      QStringLiteral("市政工程"), QStringLiteral("园林建筑"), QStringLiteral("园林绿化"), QStringLiteral("装饰工程")});
  AddContract(QStringLiteral("合同名称："));
  memJYNR = AddMemo("memJYNR", QStringLiteral("现场签证详细内容："));
}

void TfmContractQZEdit::LoadEdit() {
  edtName->setFocus();
  // When no number is obtained the code box is left as it is.
  auto proposeCode = [this] {
    QString code;
    if (GetNextFormatNo(kVisaNumbering, FNowNo, code)) edtCode->setText(code);
  };
  if (FEditMode != 2) {
    db::Query first(&dmData().ConJS);
    // Any undeleted contract serves as the default link; without an Order By the database decides
    // which one. With none, ValidateEdit refuses the record until a contract is chosen.
    first.SetSQL(QStringLiteral("Select Name, GUIDA From ContractHTA Where IsDel >= 0 Limit 1"));
    first.Open();
    if (!first.IsEmpty()) {
      edtContract->setText(first.Fields(0).AsString());
      FLinkedContractGUID = first.Fields(1).AsString();
    }
    proposeCode();
    edtGCName->setText(ProjectName);
    edtBZDate->setText(Today());
    FRecordGUID = NewGUIDString();
    return;
  }
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("Select * From ContractQZA Where IsDel >= 0 And SID = :S"));
  q.SetParam(QStringLiteral("S"), FEditSID);
  q.Open();
  if (q.IsEmpty()) {
    proposeCode();
    return;
  }
  auto text = [&q](const char* field) { return q.FieldByName(QLatin1String(field)).AsString(); };
  edtGCName->setText(text("GCName"));
  edtName->setText(text("Name"));
  edtZY->setText(text("ZY"));
  edtTH->setText(text("TH"));
  edtSGBW->setText(text("SGBW"));
  memJYNR->setPlainText(text("JYNR"));
  // A specialty outside the list (none, or one written elsewhere) is shown and kept as it is.
  if (cbbZYLB->findText(text("ZYLB")) < 0) cbbZYLB->addItem(text("ZYLB"));
  cbbZYLB->setCurrentText(text("ZYLB"));
  edtCode->setText(text("Code"));
  edtBZDate->setText(DateText(text("BZDate")));
  edtContract->setText(text("GLHT"));
  // The contract is held as a pair, GLHT for the text shown and GLHTID for the link, and Columns
  // writes both back.
  FLinkedContractGUID = text("GLHTID");
  FRecordGUID = text("GUIDA");
}

// Stops at the first refusal. Contract and name are trimmed before the test, so blanks alone count
// as empty.
bool TfmContractQZEdit::ValidateEdit() {
  if (!CheckUnique(QStringLiteral("编码不能为空！"), QStringLiteral("签证名称不能为空！"),
                   QStringLiteral("当前签证名称已存在，请重新命名！")))
    return false;
  if (edtContract->text().trimmed().isEmpty()) return Refuse(edtContract, QStringLiteral("合同名称不能为空!"), 1);
  if (edtName->text().trimmed().isEmpty()) return Refuse(edtName, QStringLiteral("现场签证名称不能为空!"), 1);
  return true;
}

QVariantMap TfmContractQZEdit::Columns() const {
  return {{QStringLiteral("GCName"), edtGCName->text()}, {QStringLiteral("GLHT"), edtContract->text()},
          {QStringLiteral("Name"), edtName->text().trimmed()}, {QStringLiteral("ZY"), edtZY->text()},
          {QStringLiteral("BZDate"), DateText(edtBZDate->text())}, {QStringLiteral("ZYLB"), cbbZYLB->currentText()},
          {QStringLiteral("Code"), edtCode->text().trimmed()}, {QStringLiteral("TH"), edtTH->text()},
          {QStringLiteral("SGBW"), edtSGBW->text()}, {QStringLiteral("JYNR"), memJYNR->toPlainText()},
          {QStringLiteral("GLHTID"), FLinkedContractGUID}};
}

bool TfmContractQZEdit::SaveEdit() {
  QVariantMap columns = Columns();
  // An update needs both mode 2 and a SID of at least 1; everything else is inserted.
  const bool editing = FEditMode == 2 && FEditSID >= 1;
  QString error;
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmContractQZEdit.SaveInput"), [&] {
    if (editing) {
      UpdateLedgerRecord(table_, columns, FEditSID);
      return;
    }
    // Keys and ledger membership are written on insert only, so an update leaves the visa's GUIDA
    // and its ledger unchanged.
    columns.insert(QStringLiteral("GUIDA"), FRecordGUID);
    columns.insert(QStringLiteral("GUIDB"), FLedgerGUID);
    columns.insert(QStringLiteral("AOperType"), FOperType);
    columns.insert(QStringLiteral("ABillType"), FBillType);
    columns.insert(QStringLiteral("AIEditID"), FItemID);
    columns.insert(QStringLiteral("IsDel"), 0);
    InsertLedgerRecord(table_, columns, kVisaNumbering, FNowNo);
  }, error);
  if (!saved) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("数据保存错误！"), error), 3);
    return false;
  }
  // Set only once the transaction has succeeded, and only for a new record.
  if (!editing) FResultGUID = FRecordGUID;
  return true;
}
