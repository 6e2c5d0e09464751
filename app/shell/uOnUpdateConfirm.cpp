#include "app/shell/uOnUpdateConfirm.h"

#include "app/shell/uOnlineUpdate.h"
#include "app/tools/uLog.h"
#include "platform/sys/Process.h"
#include "platform/widgets/Fonts.h"
#include "update/common/SiteAddress.h"

#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(pal);
}

void TLinkLabel::SetUnderline(bool underline) {
  QFont f = font();
  f.setUnderline(underline);
  setFont(f);
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
  SetUnderline(true);
  QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event) {
  SetUnderline(false);
  QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

TfmOnUpdateConfirm::TfmOnUpdateConfirm(QWidget* parent, bool forced) : QDialog(parent) {
  setObjectName(QStringLiteral("fmOnUpdateConfirm"));
  setWindowTitle(QStringLiteral("升级提示"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFont(widgets::SystemFont());

  auto* layout = new QVBoxLayout(this);
  lbNotice = new QLabel(this);
  lbNotice->setObjectName(QStringLiteral("lbNotice"));
  lbNotice->setWordWrap(true);
  layout->addWidget(lbNotice);

  gbMemo = new QGroupBox(QStringLiteral("升级说明"), this);
  gbMemo->setObjectName(QStringLiteral("gbMemo"));
  auto* memoLayout = new QVBoxLayout(gbMemo);
  mmMemo = new QPlainTextEdit(gbMemo);
  mmMemo->setObjectName(QStringLiteral("mmMemo"));
  mmMemo->setReadOnly(true);  // the notes are text from the site: never markup
  mmMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoLayout->addWidget(mmMemo);
  layout->addWidget(gbMemo, 1);

  auto* row = new QHBoxLayout;
  lbMore = new TLinkLabel(QStringLiteral("查看更多升级内容"), this);
  lbMore->setObjectName(QStringLiteral("lbMore"));
  lbMore->OnClick = [this] { OpenNotesPage(); };
  row->addWidget(lbMore);
  row->addStretch(1);
  btnUpdate = new QPushButton(QStringLiteral("马上升级"), this);
  btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
  connect(btnUpdate, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(btnUpdate);
  btnLater = nullptr;
  if (!forced) {
    btnLater = new QPushButton(QStringLiteral("暂不升级"), this);
    btnLater->setObjectName(QStringLiteral("btnLater"));
    connect(btnLater, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(btnLater);
  }
  // Enter never starts an update by accident: it answers "暂不升级", and does nothing in the forced form.
  btnUpdate->setAutoDefault(false);
  if (btnLater) btnLater->setDefault(true);
  layout->addLayout(row);
  resize(480, 340);
  setFixedSize(size());
}

void TfmOnUpdateConfirm::SetNotice(const QString& text, const QString& memo, const QString& notesPage) {
  lbNotice->setText(text);
  mmMemo->setPlainText(memo);
  notesPage_ = notesPage;
}

bool TfmOnUpdateConfirm::OpenNotesPage() {
  if (!update::IsWebAddress(notesPage_)) return false;
  const sys::Status opened = sys::OpenWithDefaultProgram(notesPage_.trimmed());
  if (!opened) WriteLog(QStringLiteral("TfmOnUpdateConfirm"), opened.Error());
  return opened.Ok();
}
