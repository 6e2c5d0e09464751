/*
 * Builds a fixed-size question with two exclusive choices, overwrite or keep, and turns the answer
 * into a flag for the import. The constructor writes the captions for detail lines, and
 * SetPromptKind swaps them for the quantity wording before Execute shows the dialog.
 * AskImportOverwrite runs that sequence on a local dialog and reads the radio buttons once it has
 * closed.
 */
#include "app/import/uPromptDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/widgets/Dialogs.h"

TfmPromptDialog::TfmPromptDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmPromptDialog"));
  setWindowTitle(QStringLiteral("提示"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(375, 214);
  // Creates one choice and stores its widgets through the references; the dialog is their parent
  // and deletes them. A block is 64 pixels high, so the one at 12 ends at 76 and the next can
  // start at 84.
  auto option = [this](QRadioButton*& radio, const char* name, const QString& caption, QLabel*& text, QLabel*& note, int top) {
    radio = new QRadioButton(caption, this);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(24, top, 200, 22);
    QFont bold = radio->font();
    bold.setBold(true);
    radio->setFont(bold);
    text = new QLabel(QStringLiteral("匹配数据导入到清单的工程量明细中"), this);
    text->setGeometry(46, top + 24, 310, 20);
    note = new QLabel(this);
    note->setGeometry(46, top + 44, 310, 20);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, QColor(128, 128, 128));
    note->setPalette(p);
  };
  option(MLRadioCover, "MLRadioCover", QStringLiteral("覆盖导入"), lblCoverText, lblCoverNote, 12);
  option(MLRadioSkip, "MLRadioSkip", QStringLiteral("忽略导入"), lblSkipText, lblSkipNote, 84);
  lblCoverNote->setText(QStringLiteral("(已有工程量明细覆盖其明细)"));
  lblSkipNote->setText(QStringLiteral("(已有工程量明细不进行导入操作)"));
  MLRadioCover->setChecked(true);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(180, 170, 80, 30);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(275, 170, 80, 30);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmPromptDialog::SetPromptKind(int kind) {
  // The constructor's captions stand for the other kinds.
  if (kind != 1) return;
  lblCoverText->setText(QStringLiteral("匹配数据导入到工程量中"));
  lblSkipText->setText(QStringLiteral("匹配数据导入到工程量中"));
  lblCoverNote->setText(QStringLiteral("(已有工程量数据的覆盖其数据)"));
  lblSkipNote->setText(QStringLiteral("(已有工程量数据的不进行导入操作)"));
}

int TfmPromptDialog::Execute(int kind) {
  SetPromptKind(kind);
  return widgets::Dialogs::ShowModal(*this);
}

bool AskImportOverwrite(int kind, int& skipExisting, QWidget* parent) {
  TfmPromptDialog prompt(parent);
  // Closing the window counts as cancel too; skipExisting then keeps the caller's value.
  if (prompt.Execute(kind) != QDialog::Accepted) return false;
  skipExisting = prompt.MLRadioCover->isChecked() ? 0 : 1;
  return true;
}
