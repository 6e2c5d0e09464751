#include "app/shell/uProjectPasswordForm.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uMessAgeBox.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "platform/widgets/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMaxPasswordLength = 30;

QString Digest(const QString& text) {
  QString hex;
  MD5HexOfText(text.trimmed(), hex);
  return hex;
}

QLineEdit* MakePasswordEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setEchoMode(QLineEdit::Password);  // no copying, cutting or dragging of the text either
  edit->setMaxLength(kMaxPasswordLength);
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  return edit;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TfmProjectPassword::TfmProjectPassword(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmProjectPassword"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  lblOld = MakeLabel(this, "lblOld", QStringLiteral("旧 密 码"));
  edtOld = MakePasswordEdit(this, "edtOld");
  lblNew = MakeLabel(this, "lblNew", QStringLiteral("新 密 码"));
  edtNew = MakePasswordEdit(this, "edtNew");
  lblConfirm = MakeLabel(this, "lblConfirm", QStringLiteral("确认新密码"));
  edtConfirm = MakePasswordEdit(this, "edtConfirm");
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));

  setTabOrder(edtOld, edtNew);
  setTabOrder(edtNew, edtConfirm);
  setTabOrder(edtConfirm, btnOK);
  setTabOrder(btnOK, btnClose);
  connect(btnOK, &QPushButton::clicked, this, &TfmProjectPassword::Confirm);
  connect(btnClose, &QPushButton::clicked, this, &TfmProjectPassword::reject);
  SetMode(1);
}

void TfmProjectPassword::SetMode(int mode) {
  mode_ = mode;
  const bool asking = mode == 3;
  setWindowTitle(asking ? QStringLiteral("密码验证") : QStringLiteral("设置工程项目文件密码"));
  btnClose->setText(asking ? QStringLiteral("取消") : QStringLiteral("关闭"));
  lblOld->setText(asking ? QStringLiteral("输入工程文件密码：") : QStringLiteral("旧 密 码"));
  // Rows of label and edit, one row lower each.
  const auto place = [](QLabel* label, QLineEdit* edit, int row) {
    const int top = 24 + row * 38;
    label->setGeometry(30, top, 90, 24);
    edit->setGeometry(124, top, 220, 24);
  };
  int height = 182;
  if (asking) {
    height = 150;
    lblOld->setGeometry(51, 20, 283, 22);
    edtOld->setGeometry(51, 47, 283, 24);
  } else if (mode == 1) {
    height = 170;
    place(lblNew, edtNew, 0);
    place(lblConfirm, edtConfirm, 1);
  } else {
    place(lblOld, edtOld, 0);
    place(lblNew, edtNew, 1);
    place(lblConfirm, edtConfirm, 2);
  }
  lblOld->setVisible(mode != 1);
  edtOld->setVisible(mode != 1);
  for (QWidget* w : {static_cast<QWidget*>(lblNew), static_cast<QWidget*>(edtNew), static_cast<QWidget*>(lblConfirm),
                     static_cast<QWidget*>(edtConfirm)})
    w->setVisible(!asking);
  btnOK->setGeometry(176, height - 42, 80, 28);
  btnClose->setGeometry(264, height - 42, 80, 28);
  setFixedSize(378, height);
}

void TfmProjectPassword::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  Confirmed = 0;
  for (QLineEdit* edit : {edtOld, edtNew, edtConfirm}) edit->clear();
  (mode_ == 1 ? edtNew : edtOld)->setFocus();
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

void TfmProjectPassword::Confirm() {
  const QString empty = Digest(QString());
  const QString oldDigest = Digest(edtOld->text());
  const QString newDigest = Digest(edtNew->text());
  const QString confirmDigest = Digest(edtConfirm->text());
  if (mode_ == 2 || mode_ == 3) {
    const QString stored = GetWpcProPwd();
    if (stored.compare(empty, Qt::CaseInsensitive) != 0 && oldDigest.compare(stored, Qt::CaseInsensitive) != 0) {
      ShowMessageBox(QStringLiteral("密码错误，请重新输入！"), 4);
      edtOld->setFocus();
      return;
    }
  }
  if (mode_ != 1 && mode_ != 2) {
    Confirmed = 1;
    accept();
    return;
  }
  if (newDigest.compare(confirmDigest, Qt::CaseInsensitive) != 0) {
    ShowMessageBox(QStringLiteral("新密码两次输入不一致！"), 4);
    edtConfirm->setFocus();
    return;
  }
  if (!SetWpcProPwd(newDigest == empty ? QString() : newDigest)) {
    ShowMessageBox(QStringLiteral("密码保存失败，请联系管理员！"), 4);
    edtOld->setFocus();
    return;
  }
  Confirmed = 1;
  accept();
}

int ShowProjectPasswordWindow(int mode) {
  if (mode < 1 || mode > 3) {
    WriteLog(QStringLiteral("ShowProjectPassword"), QStringLiteral("no password window for mode %1").arg(mode));
    return 0;
  }
  return AskOnMainThread(
      [mode] {
        TfmProjectPassword form(MainForm());
        form.SetMode(mode);
        widgets::Dialogs::ShowModal(form);
        return form.Confirmed;
      },
      0);
}
