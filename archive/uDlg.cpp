/*
 * Lays out a fixed-size modal question and ends it with the code of the button pressed. The caller
 * names the file with SetFile, runs the dialog, compares the result with the Answer values and
 * then reads StopAsking from the same object. The tick is cleared at showing, so it tells of the
 * latest question only.
 */
#include "archive/uDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/widgets/Fonts.h"

namespace archive {

TDlg::TDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Dlg"));
  setWindowTitle(QStringLiteral("提示"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setFont(widgets::SystemFont());
  setFixedSize(249, 118);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Bevel1->setGeometry(8, 8, 233, 68);

  Label2 = new QLabel(QStringLiteral("文件已经存在......是否覆盖？"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(16, 12, 217, 40);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette red = Label2->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label2->setPalette(red);

  // Ends the dialog with the button's own code, 10 to 12, clear of QDialog's Rejected (0) and
  // Accepted (1). Closing the window or pressing Escape gives 0, which Tmain::AskOverwrite takes
  // as Cancel.
  const auto button = [this](const char* name, const QString& text, int left, int answer) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 84, 73, 25);
    connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
    return b;
  };
  BitBtn1 = button("BitBtn1", QStringLiteral("是&Y"), 8, Yes);
  BitBtn2 = button("BitBtn2", QStringLiteral("否&N"), 88, No);
  BitBtn3 = button("BitBtn3", QStringLiteral("取消(&C)"), 168, Cancel);
  // Enter answers Yes unless another button has the focus.
  BitBtn1->setDefault(true);

  CheckBox1 = new QCheckBox(QStringLiteral("不再提示"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->move(16, 54);
  CheckBox1->adjustSize();
}

void TDlg::SetFile(const QString& path) {
  const QString text = QStringLiteral("文件") + path + QLatin1Char('\n') + QStringLiteral("已经存在．是否要覆盖？");
  Label2->setText(text);
  // A long path can be read whole in the hint.
  Label2->setToolTip(text);
}

bool TDlg::StopAsking() const { return CheckBox1->isChecked(); }

void TDlg::showEvent(QShowEvent* event) {
  CheckBox1->setChecked(false);
  QDialog::showEvent(event);
}

}  // namespace archive
