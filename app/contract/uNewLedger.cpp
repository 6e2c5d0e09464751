/*
 * Builds the contract dialog, fills it, checks the input and hands it to SaveNewLedger. The opener
 * sets FEditMode, FEditSID and FOwnerGUID before LoadEdit, which fixes the contract's key in
 * FContractGUID and, for a new contract, the running number in FNowNo. ValidateEdit and SaveEdit
 * rely on both and read the boxes through Fields, so what is checked is what is written.
 */
#include "app/contract/uNewLedger.h"

#include "app/contract/uCardFields.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uDefine.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString Today() {
  QString text;
  ShiftDateToText(duDay, 0, text, QDate::currentDate());
  return text;
}

// A shift of zero days changes no date; it passes the text through the same day format that Today
// uses, both when a row is loaded and when the boxes are read.
QString DateOf(const QString& stored) {
  QString text;
  ShiftDateText(stored, duDay, 0, text);
  return text;
}

}  // namespace

// Editors are created in reading order, since the place helper puts each one in the next free grid
// cell. They are filled later by LoadEdit.
TfmNewLedger::TfmNewLedger(QWidget* parent) : TfmBaseEdit(parent) {
  setObjectName(QStringLiteral("TfmNewLedger"));
  setWindowTitle(QStringLiteral("合同台账新建"));
  resize(640, 420);
  auto* body = new QWidget(this);
  auto* outer = new QVBoxLayout(body);
  auto* title = new QLabel(QStringLiteral("合同台账新建"), body);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  outer->addWidget(title);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  outer->addStretch(1);

  int cell = 0;
  auto place = [&](const QString& caption, QWidget* editor, bool required = false) {
    auto* label = new QLabel(required ? caption + QStringLiteral("<font color=red>*</font>") : caption, body);
    // Two editors share a row, each behind its label: the fourth (cell 3) goes to row 1 with its
    // label in column 2 and its box in column 3, the fifth (cell 4) starts row 2 in column 0.
    const int row = cell / 2;
    const int column = (cell % 2) * 2;
    grid->addWidget(label, row, column);
    grid->addWidget(editor, row, column + 1);
    ++cell;
  };
  auto edit = [&](const char* name, const QString& caption, bool required = false) {
    auto* e = new QLineEdit(body);
    e->setObjectName(QLatin1String(name));
    place(caption, e, required);
    return e;
  };
  auto combo = [&](const char* name, const QString& caption, const QStringList& items) {
    auto* c = new QComboBox(body);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    place(caption, c);
    return c;
  };
  EdtNum = edit("EdtNum", QStringLiteral("台账编号"), true);
  EdtName = edit("EdtName", QStringLiteral("台账名称"), true);
  EdtDateA = edit("EdtDateA", QStringLiteral("编制日期"));
  EdtDateB = edit("EdtDateB", QStringLiteral("开工日期"));
  EdtDateC = edit("EdtDateC", QStringLiteral("竣工日期"));
  EdtContent = edit("EdtContent", QStringLiteral("摘要内容"));
  CbbZYLB = combo("CbbZYLB", QStringLiteral("专业类别"),
                  {"总承包", "安装工程", "地铁工程", "建筑工程", "市政工程", "园林建筑", "园林绿化", "装饰工程"});
  EdtMoney = edit("EdtMoney", QStringLiteral("金额(元)"));
  // The amount is for display only: LoadEdit shows the stored Money, but Fields does not return
  // it, so saving an edit cannot change it.
  EdtMoney->setEnabled(false);
  EdtOldNum = edit("EdtOldNum", QStringLiteral("原始单据编号"));
  EdtBZR = edit("EdtBZR", QStringLiteral("编 制 人"));
  EdtFBDW = edit("EdtFBDW", QStringLiteral("发包单位"));
  EdtRemarks = edit("EdtRemarks", QStringLiteral("备    注"));
  EdtCBDW = edit("EdtCBDW", QStringLiteral("承包单位"));
  EdtZDYLB = edit("EdtZDYLB", QStringLiteral("自定义类别"));
  CbbJJFS = combo("CbbJJFS", QStringLiteral("合同计价方式"), {"固定总价", "固定单价", "可调合同价", "成本加酬金"});
  CbbJJFS->setCurrentText(QStringLiteral("固定单价"));
  EdtLXFS = edit("EdtLXFS", QStringLiteral("联系方式"));
  EdtGQ = edit("EdtGQ", QStringLiteral("工期(日历天)"));
  EdtJZMJ = edit("EdtJZMJ", QStringLiteral("建筑面积(m2)"));
  EdtDispute = edit("EdtDispute", QStringLiteral("争议金额"));
  EdtDispute->setEnabled(false);
  // This box is never shown, yet its text is saved as ZJLB. A new contract therefore gets the
  // first item, and an edited one has its stored choice loaded into it.
  CbbZJLX = new QComboBox(body);
  CbbZJLX->setObjectName(QStringLiteral("CbbZJLX"));
  CbbZJLX->addItems({QStringLiteral("费用项组价"), QStringLiteral("子费用项组价")});
  CbbZJLX->hide();
  for (QLineEdit* date : {EdtDateA, EdtDateB, EdtDateC}) GuardDateBox(date);
  if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout())) {
    // Deleting the layout item frees its slot for the body but would not destroy a widget it
    // holds; the stretch of 1 gives the body the spare height.
    delete layout->takeAt(0);
    layout->insertWidget(0, body, 1);
  }
}

void TfmNewLedger::LoadEdit() {
  EdtName->setFocus();
  if (FEditMode == 1) {
    QString code;
    // The code is only a proposal and may be overtyped. FNowNo keeps the number that came with it
    // and is written to the numbering row only when the new contract is saved.
    if (GetNextFormatNo(1, FNowNo, code)) EdtNum->setText(code);
    // A combo box that is not editable takes only a text from its list, so another value in
    // SysInfo.ZY leaves the first item chosen.
    CbbZYLB->setCurrentText(SysInfo.ZY);
    EdtBZR->setText(SysInfo.MakeName);
    EdtDateA->setText(Today());
    // The key is made once on loading, so a second try after a failed save uses the same one.
    FContractGUID = NewGUIDString();
    return;
  }
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("SELECT * FROM ContractHTA Where SID = :SID"));
  q.SetParam(QStringLiteral("SID"), FEditSID);
  q.Open();
  // Without a row for the SID the boxes and FContractGUID stay as they were.
  if (q.IsEmpty()) return;
  auto text = [&](const char* field) { return q.FieldByName(QLatin1String(field)).AsString(); };
  EdtNum->setText(text("Code"));
  EdtName->setText(text("Name"));
  ShowStoredChoice(CbbJJFS, text("JJFS"));
  ShowStoredChoice(CbbZYLB, text("ZYLB"));
  EdtBZR->setText(text("MakeMan"));
  EdtMoney->setText(text("Money"));
  EdtContent->setText(text("ZhaiYao"));
  EdtCBDW->setText(text("CBDW"));
  EdtFBDW->setText(text("FBDW"));
  EdtLXFS->setText(text("LinkMan"));
  EdtOldNum->setText(text("OldBillSN"));
  EdtRemarks->setText(text("Memo"));
  EdtGQ->setText(text("GongQi"));
  EdtJZMJ->setText(text("JZMJ"));
  EdtZDYLB->setText(text("ZDY1"));
  ShowStoredChoice(CbbZJLX, text("ZJLB"));
  FContractGUID = text("GUIDA");
  EdtDateA->setText(DateOf(text("MakeDate")));
  EdtDateB->setText(DateOf(text("KGDate")));
  EdtDateC->setText(DateOf(text("JGDate")));
}

// Code and name are trimmed here so that blanks alone count as empty in CheckNewLedger; the three
// dates are brought to the common day format.
TNewLedgerFields TfmNewLedger::Fields() const {
  TNewLedgerFields f;
  f.Code = EdtNum->text().trimmed();
  f.Name = EdtName->text().trimmed();
  f.JJFS = CbbJJFS->currentText();
  f.ZhaiYao = EdtContent->text();
  f.CBDW = EdtCBDW->text();
  f.ZYLB = CbbZYLB->currentText();
  f.FBDW = EdtFBDW->text();
  f.LinkMan = EdtLXFS->text();
  f.MakeMan = EdtBZR->text();
  f.MakeDate = DateOf(EdtDateA->text());
  f.OldBillSN = EdtOldNum->text();
  f.Memo = EdtRemarks->text();
  f.KGDate = DateOf(EdtDateB->text());
  f.JGDate = DateOf(EdtDateC->text());
  f.GongQi = EdtGQ->text();
  f.JZMJ = EdtJZMJ->text();
  f.ZDY1 = EdtZDYLB->text();
  f.ZJLB = CbbZJLX->currentText();
  return f;
}

bool TfmNewLedger::ValidateEdit() {
  if (!CheckDateBoxes(this)) return false;
  // An edited contract passes its own key so that its unchanged code and name are not reported as
  // taken.
  const TNewLedgerCheck check = CheckNewLedger(Fields(), FEditMode == 2 ? FContractGUID : QString());
  if (check == TNewLedgerCheck::Ok) return true;
  const bool taken = check == TNewLedgerCheck::CodeTaken || check == TNewLedgerCheck::NameTaken;
  ShowMessageBox(NewLedgerCheckText(check), taken ? 4 : 1);
  // Both code results lead to the number box, both name results to the name box.
  QLineEdit* box = check == TNewLedgerCheck::CodeTaken || check == TNewLedgerCheck::CodeEmpty ? EdtNum : EdtName;
  box->selectAll();
  box->setFocus();
  return false;
}

bool TfmNewLedger::SaveEdit() {
  QString error;
  // FEditSID, not FEditMode, decides between insert and update, so the two must agree: mode 1 with
  // SID 0, mode 2 with the row's SID.
  const int sid = FEditSID > 0 ? FEditSID : 0;
  if (!RunInProjectTransaction(QStringLiteral("TfmNewLedger.SaveInput"),
                               [&] { SaveNewLedger(Fields(), sid, FContractGUID, FOwnerGUID, FNowNo); }, error)) {
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存合同台账失败！"), error), 3);
    return false;
  }
  // Set only after a new contract is committed; an edit or a failed save leaves FResultGUID alone.
  if (sid == 0) FResultGUID = FContractGUID;
  return true;
}
