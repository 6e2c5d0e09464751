/*
 * Asks for one line of text through a single reused dialog. The ShowInputBox variants all end in
 * the first one, which fills the box's public texts, sets the number mask and unit, and runs it
 * modally through AskOnMainThread. The texts reach the widgets in showEvent, so they must be set
 * before the box is shown. While the user types, UpdateOK keeps the confirm button in step with
 * TextAcceptable.
 */
#include "app/shell/uInputBox.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uMessAgeBox.h"
#include "platform/widgets/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Turns null by itself when the box is deleted, so InputBoxForm never returns a dangling pointer.
QPointer<TfmInputBox> gInputBox;

}  // namespace

// The validator matches the whole text: "12", "-3" and "4.50" pass, while ".5", "+1" and "1,000"
// do not. "5." is an unfinished number that can be typed but not confirmed.
const QString TfmInputBox::NumberMask = QStringLiteral("(-?\\d+)|(-?\\d+\\.\\d+)");

TfmInputBox::TfmInputBox(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmInputBox"));
  setWindowTitle(CaptionText);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(444, 111);

  lblPrompt = new QLabel(PromptText, this);
  lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
  lblPrompt->setTextFormat(Qt::PlainText);
  lblPrompt->setGeometry(20, 14, 404, 20);
  edtInput = new QLineEdit(this);
  edtInput->setObjectName(QStringLiteral("edtInput"));
  edtInput->setGeometry(20, 38, 384, 24);
  lblUnit = new QLabel(QStringLiteral("%"), this);
  lblUnit->setObjectName(QStringLiteral("lblUnit"));
  lblUnit->setGeometry(408, 38, 20, 24);
  lblUnit->hide();

  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(268, 74, 75, 25);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setGeometry(349, 74, 75, 25);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (TextAcceptable()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &TfmInputBox::reject);
  connect(edtInput, &QLineEdit::textChanged, this, &TfmInputBox::UpdateOK);
}

void TfmInputBox::SetNumeric(bool numeric) {
  // The flag and the validator must change together, because TextAcceptable uses the validator
  // without a null check whenever the flag is set.
  numeric_ = numeric;
  // The old validator goes with the next one or with the box.
  delete edtInput->validator();
  edtInput->setValidator(numeric ? new QRegularExpressionValidator(QRegularExpression(NumberMask), edtInput) : nullptr);
  UpdateOK();
}

void TfmInputBox::SetUnitVisible(bool visible) { lblUnit->setVisible(visible); }

bool TfmInputBox::TextAcceptable() const {
  // Empty passes even with the number mask, so callers asking for a number must handle an empty
  // answer.
  if (!numeric_ || edtInput->text().isEmpty()) return true;
  QString text = edtInput->text();
  int pos = 0;
  return edtInput->validator()->validate(text, pos) == QValidator::Acceptable;
}

void TfmInputBox::UpdateOK() { btnOK->setEnabled(TextAcceptable()); }

// Reloads everything on showing, since the shared box still holds the previous answer. An initial
// text that is no number is still put in under the mask, but leaves the confirm button disabled.
void TfmInputBox::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  setWindowTitle(CaptionText);
  lblPrompt->setText(PromptText);
  edtInput->setText(InitialText);
  edtInput->selectAll();
  edtInput->setFocus();
  // Centres on the main window: for a centre at (960, 540), the 444 by 111 box moves to (739,
  // 485).
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

TfmInputBox* InputBoxForm() {
  if (!gInputBox) {
    gInputBox = new TfmInputBox;
    // The box has no parent to delete it, so its deletion is tied to the end of the application.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, gInputBox.data(),
                     &QObject::deleteLater);
  }
  return gInputBox;
}

bool ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, bool showUnit,
                  bool numeric, QString& text) {
  // A separate variable takes the answer so that the caller's text changes on confirmation alone.
  QString answer;
  // Without a screen nothing can be typed: cancelled.
  const bool confirmed = AskOnMainThread(
      [&] {
        TfmInputBox* box = InputBoxForm();
        box->CaptionText = caption;
        box->PromptText = prompt;
        box->InitialText = initialText;
        box->setWindowTitle(caption);  // the modal routine tells the caption it is asked with
        box->SetNumeric(numeric);
        box->SetUnitVisible(showUnit);
        const bool ok = widgets::Dialogs::ShowModal(*box) == QDialog::Accepted;
        if (ok) answer = box->edtInput->text();
        return ok ? 1 : 0;
      },
      0);
  if (confirmed) text = answer;
  return confirmed;
}

bool ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, QString& text,
                  bool numeric, bool showUnit) {
  // The flags change places here. Both are bool, so the compiler would not notice a wrong order.
  return ShowInputBox(caption, prompt, initialText, showUnit, numeric, text);
}

QString ShowInputBox(const QString& caption, const QString& prompt, const QString& initialText, bool numeric,
                     bool showUnit) {
  // Stays empty on cancel, so this form cannot tell a cancelled box from a confirmed empty text.
  QString text;
  ShowInputBox(caption, prompt, initialText, showUnit, numeric, text);
  return text;
}
