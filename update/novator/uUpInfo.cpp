#include "update/novator/uUpInfo.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

Tf_upInfo::Tf_upInfo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Tf_upInfo"));
  setWindowTitle(QStringLiteral("  升级信息"));
  setFont(widgets::SystemFont());
  setFixedSize(420, 330);

  lbVersionCaption = new QLabel(QStringLiteral("升级版本："), this);
  lbVersionCaption->setGeometry(12, 12, 72, 20);
  lbVersion = new QLabel(this);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  lbVersion->setGeometry(84, 12, 324, 20);
  lbMemoCaption = new QLabel(QStringLiteral("更新内容："), this);
  lbMemoCaption->setGeometry(12, 40, 72, 20);
  reMemo = new QTextEdit(this);
  reMemo->setObjectName(QStringLiteral("reMemo"));
  reMemo->setGeometry(12, 62, 396, 222);
  reMemo->setReadOnly(true);
  reMemo->setAcceptRichText(false);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(333, 294, 75, 25);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void Tf_upInfo::SetNotes(const QString& installed, const QString& newest, const QString& notes) {
  lbVersion->setText(installed + QStringLiteral("  ->  ") + newest);
  // CR LF, a lone CR and a lone LF each end a line.
  QStringList lines = notes.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  reMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void ShowUpgradeNotes(QWidget* parent, const QString& installed, const QString& newest, const QString& notes) {
  Tf_upInfo dialog(parent);
  dialog.SetNotes(installed, newest, notes);
  widgets::Dialogs::ShowModal(dialog);
}
