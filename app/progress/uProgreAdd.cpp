/*
 * Asks for the name and the dates of a payment period. Each showing proposes dates for a new
 * period, and OK runs the period checks and closes the dialog with Accepted once they pass.
 * Nothing is stored here: the caller sets the keys and the mode before showing and reads the
 * fields afterwards.
 */
#include "app/progress/uProgreAdd.h"

#include "app/progress/uProgrePeriods.h"
#include "app/shell/uMainForm.h"
#include "app/tools/uDateText.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/DateEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmProgreAdd::TfmProgreAdd(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmProgreAdd"));
  setWindowTitle(QStringLiteral("新建一期支付"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(540, 170);

  auto* title = new QLabel(QStringLiteral("新建一期支付"), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setGeometry(16, 10, 300, 22);

  auto* nameLabel = new QLabel(QStringLiteral("进度名称："), this);
  nameLabel->setGeometry(16, 44, 80, 24);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setGeometry(100, 44, 424, 24);

  auto* dateLabel = new QLabel(QStringLiteral("进度时间："), this);
  dateLabel->setGeometry(16, 78, 80, 24);
  EdtStart = new widgets::DateEdit(this);
  EdtStart->setObjectName(QStringLiteral("EdtStart"));
  EdtStart->setGeometry(100, 78, 200, 24);
  auto* to = new QLabel(QStringLiteral("至"), this);
  to->setAlignment(Qt::AlignCenter);
  to->setGeometry(300, 78, 24, 24);
  EdtStop = new widgets::DateEdit(this);
  EdtStop->setObjectName(QStringLiteral("EdtStop"));
  EdtStop->setGeometry(324, 78, 200, 24);

  lblHTQD = new QLabel(QStringLiteral("合同台账："), this);
  lblHTQD->setObjectName(QStringLiteral("lblHTQD"));
  lblHTQD->hide();
  CbHTQD = new QComboBox(this);
  CbHTQD->setObjectName(QStringLiteral("CbHTQD"));
  CbHTQD->hide();

  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(368, 126, 75, 27);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // The right edges line up at 524: 449 + 75 here, 100 + 424 for the name and 324 + 200 for the
  // stop date. The fixed window size is what allows these absolute positions.
  btnCancel->setGeometry(449, 126, 75, 27);
  connect(btnOK, &QPushButton::clicked, this, &TfmProgreAdd::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
  // A new start date moves the stop date a month on.
  const auto followStart = [this] {
    // A cleared start date leaves the stop date as it is.
    if (EdtStart->Text().isEmpty()) return;
    QString stop;
    FormatDatePlusMonth(stop, AddToDateText(EdtStart->Text(), duDay, 0));
    EdtStop->SetText(stop);
  };
  connect(EdtStart, &widgets::DateEdit::DateChosen, this, followStart);
  // DateChosen covers a date picked in the control; a typed one is caught through its inner line
  // edit when editing finishes, if there is such a child.
  if (auto* typed = EdtStart->findChild<QLineEdit*>()) connect(typed, &QLineEdit::editingFinished, this, followStart);
}

// Reads RootKey, so the caller must have set it before the dialog is shown. The name is not
// proposed.
void TfmProgreAdd::ProposeDefaults() {
  if (EditMode()) return;
  QString start, stop;
  progress::ProposePeriodDates(RootKey, start, stop);
  EdtStart->SetText(start);
  EdtStop->SetText(stop);
}

void TfmProgreAdd::btnOKClick() {
  const QString message = progress::CheckPeriodInput(ContractKey, edtName->text(), EdtStart->Text(), EdtStop->Text(),
                                                     EditMode() ? EditedPeriod : QString());
  if (message.isEmpty()) {
    QDialog::done(QDialog::Accepted);
    return;
  }
  ShowMessageBox(message, 3);
  // When adding, the focus depends on the wording of the message: a text from CheckPeriodInput
  // that contains 名称 counts as a name fault, so a rewording there changes the behaviour here.
  const bool nameFault = edtName->text().trimmed().isEmpty() || (!EditMode() && message.contains(QStringLiteral("名称")));
  if (nameFault) edtName->setFocus();
}

void TfmProgreAdd::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  ProposeDefaults();
  edtName->setFocus();
  // Centres the dialog on the main window: with its centre at (800, 450) and half of 540 x 170
  // being (269, 84), the corner goes to (531, 366).
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}
