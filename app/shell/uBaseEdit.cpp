#include "app/shell/uBaseEdit.h"

#include "app/shell/uBasePanels.h"
#include "app/shell/uMainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmBaseEdit::TfmBaseEdit(QWidget* parent) : TfmBaseForm(parent) {
  setWindowTitle(QStringLiteral("fmBaseEdit"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(594, 394);
  qryList = CreateQuery(QStringLiteral("qryList"));

  actOK = new QAction(QStringLiteral("确定"), this);
  actOK->setObjectName(QStringLiteral("actOK"));
  actExit = new QAction(QStringLiteral("取消"), this);
  actExit->setObjectName(QStringLiteral("actExit"));
  connect(actOK, &QAction::triggered, this, &TfmBaseEdit::Confirm);
  connect(actExit, &QAction::triggered, this, [this] { done(QDialog::Rejected); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  plD = MakePanel("plD", this);
  layout->addWidget(plD);
  auto* bottom = new QHBoxLayout(plD);
  chkGoOn = new QCheckBox(QStringLiteral("持续录入"), plD);
  chkGoOn->setObjectName(QStringLiteral("chkGoOn"));
  chkGoOn->hide();
  bottom->addWidget(chkGoOn);
  bottom->addStretch(1);
  btnOK = new QPushButton(actOK->text(), plD);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(actExit->text(), plD);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  connect(btnOK, &QPushButton::clicked, actOK, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, actExit, &QAction::trigger);
}

void TfmBaseEdit::Confirm() {
  if (!ValidateEdit()) return;
  if (SaveEdit()) done(QDialog::Accepted);
}

void TfmBaseEdit::showEvent(QShowEvent* event) {
  if (QWidget* main = MainForm(); main && isWindow()) move(main->geometry().center() - rect().center());
  TfmBaseForm::showEvent(event);
  LoadEdit();
}
