#include "update/novator/THintFrm.h"

#include "platform/widgets/Fonts.h"
#include "update/novator/uUpdater.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kExitAfterSeconds = 10;

}  // namespace

THintFrm::THintFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("THintFrm"));
  setWindowTitle(QStringLiteral("结算管理软件升级服务"));
  setFont(widgets::SystemFont());
  setFixedSize(360, 78);

  lbHint = new QLabel(this);
  lbHint->setObjectName(QStringLiteral("lbHint"));
  lbHint->setGeometry(20, 16, 320, 48);
  QFont bold = widgets::SystemFont(QStringLiteral("宋体"), 9, true);
  lbHint->setFont(bold);
  lbHint->setStyleSheet(QStringLiteral("color: blue;"));
  lbHint->setText(QStringLiteral("连接服务器中，请稍等…………\n\n正在获取升级信息!"));

  btnExit = new QPushButton(QStringLiteral("退出"), this);
  btnExit->setObjectName(QStringLiteral("btnExit"));
  btnExit->setGeometry(250, 42, 75, 25);
  btnExit->setEnabled(false);
  btnExit->setAutoDefault(false);
  connect(btnExit, &QPushButton::clicked, this, [] { Updater().EndProcess(0); });

  ticker_ = new QTimer(this);
  ticker_->setInterval(1000);
  connect(ticker_, &QTimer::timeout, this, &THintFrm::Tick);
}

void THintFrm::StartTicker() {
  seconds_ = 0;
  ticker_->start();
}

void THintFrm::StopTicker() { ticker_->stop(); }

void THintFrm::Tick() {
  ++seconds_;
  lbHint->setText(QStringLiteral("连接服务器中，请您继续等待，若长时间程序无响应，\n\n可直接点【退出】！运行%1秒").arg(seconds_));
  if (seconds_ >= kExitAfterSeconds) btnExit->setEnabled(true);
}

void THintFrm::closeEvent(QCloseEvent* event) {
  if (isClose)
    event->accept();
  else
    event->ignore();
}

void THintFrm::reject() {
  if (isClose) QDialog::reject();
}
