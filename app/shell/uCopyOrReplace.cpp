#include "app/shell/uCopyOrReplace.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uNamedWidgets.h"
#include "platform/widgets/Dialogs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

namespace {

QPointer<TfmCopyOrReplace> gShowing;

}  // namespace

TfmCopyOrReplace::TfmCopyOrReplace(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmCopyOrReplace"));
  setWindowTitle(QStringLiteral("提示"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(400, 300);

  pcPages = new QStackedWidget(this);
  pcPages->setObjectName(QStringLiteral("pcPages"));
  pcPages->setGeometry(0, 0, 400, 250);

  tsFee = new QWidget(pcPages);
  tsFee->setObjectName(QStringLiteral("tsFee"));
  pcPages->addWidget(tsFee);
  lblFeeTitle = MakeLabel(tsFee, "lblFeeTitle", QStringLiteral("台账中存在不相同的费用"), QRect(20, 14, 360, 20));
  lblFeeHint = MakeLabel(tsFee, "lblFeeHint", QStringLiteral("请选择你需要的操作"), QRect(20, 40, 360, 20));
  rbAutoMatch = new QRadioButton(QStringLiteral("自动匹配"), tsFee);
  rbAutoMatch->setObjectName(QStringLiteral("rbAutoMatch"));
  rbAutoMatch->setGeometry(30, 74, 340, 20);
  rbAutoMatch->setChecked(true);
  lblAutoMatch = MakeLabel(tsFee, "lblAutoMatch",
                           QStringLiteral("导入的费用会替换本机对应的台账费用，如果本机\n不存在对应的台账费用，则会自动增加"),
                           QRect(50, 98, 330, 40));
  rbOverwrite = new QRadioButton(QStringLiteral("覆盖导入"), tsFee);
  rbOverwrite->setObjectName(QStringLiteral("rbOverwrite"));
  rbOverwrite->setGeometry(30, 150, 340, 20);
  lblOverwrite = MakeLabel(tsFee, "lblOverwrite", QStringLiteral("导入的费用会直接覆盖本机对应的台账费用"),
                           QRect(50, 174, 330, 20));

  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(220, 262, 75, 25);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(305, 262, 75, 25);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    ChoiceResult = rbOverwrite->isChecked() ? crOverwrite : crAutoMatch;
    accept();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] {
    ChoiceResult = crClose;
    accept();
  });
}

void TfmCopyOrReplace::showEvent(QShowEvent* event) {
  // Whatever page was asked for, the fee page is the one there is to show.
  pcPages->setCurrentWidget(tsFee);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  TfmBaseForm::showEvent(event);
}

TfmCopyOrReplace* CopyOrReplaceForm() { return gShowing; }

int ShowCopyOrReplaceWindow(const QString& text, int page) {
  // Without a screen nothing can be chosen: "关闭", so the caller stops.
  return AskOnMainThread(
      [&] {
        TfmCopyOrReplace form(MainForm());
        form.MsgText = text;
        form.ShowPage = page;
        gShowing = &form;
        widgets::Dialogs::ShowModal(form);
        gShowing = nullptr;
        return form.ChoiceResult;
      },
      TfmCopyOrReplace::crClose);
}
