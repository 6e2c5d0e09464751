/*
 * Modal dialog that edits a numbering pattern and shows a sample number as the pattern changes.
 * ShowSetFormatNo hands it a borrowed dataset, and the fields are read from and written to that
 * dataset's current row. showEvent loads the row, so EditMode and FormatRows must be set before
 * the dialog is shown. From then on, each change of the text or of the two enabled spin boxes
 * rebuilds the sample through RefreshPreview, which only reads the row. Confirm alone writes to
 * the row, and it stores the sample text next to the pattern.
 */
#include "app/shell/uSetFormatNo.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uNamedWidgets.h"
#include "app/tools/uFormatCode.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Upper limit of the edtLiu spin box, so the longest upper bound Nines gives for it is 99999999.
constexpr int kMaxRunningWidth = 8;

QSpinBox* MakeSpin(QWidget* parent, const char* name, int minimum, int maximum, int step, const QRect& geometry) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  spin->setGeometry(geometry);
  return spin;
}

// Highest number that fits the width: 3 gives "999".
QString Nines(int width) { return QString(width, QLatin1Char('9')); }

// Calls Edit only from Browse, so a row already being edited or inserted keeps its pending state.
void EditRow(db::DataSet& rows) {
  if (rows.State() == db::DataSetState::Browse) rows.Edit();
}

}  // namespace

TfmSetFormatNo::TfmSetFormatNo(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmSetFormatNo"));
  setWindowTitle(QStringLiteral("编辑编号格式"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  resize(843, 480);

  lblPattern = MakeLabel(this, "lblPattern", QStringLiteral("编号格式"), QRect(24, 16, 200, 22));
  edtSetValue = new QPlainTextEdit(this);
  edtSetValue->setObjectName(QStringLiteral("edtSetValue"));
  edtSetValue->setGeometry(24, 42, 540, 200);
  edtSetValue->setTabChangesFocus(true);

  // Each entry points at the member the loop below fills, so edtYear, edtMonth and edtDay can be
  // used only after that loop.
  const struct {
    QPushButton** button;
    const char* buttonName;
    QString caption;
    QSpinBox** spin;
    const char* spinName;
    int minimum, maximum, step;
  } rows[] = {
      {&btnLiu, "btnLiu", QStringLiteral("流水号"), &edtLiu, "edtLiu", 1, kMaxRunningWidth, 1},
      {&btnYear, "btnYear", QStringLiteral("年"), &edtYear, "edtYear", 2, 4, 2},
      {&btnMonth, "btnMonth", QStringLiteral("月"), &edtMonth, "edtMonth", 2, 2, 1},
      {&btnDay, "btnDay", QStringLiteral("日"), &edtDay, "edtDay", 2, 2, 1},
  };
  int top = 42;
  for (const auto& row : rows) {
    *row.button = MakeButton(this, row.buttonName, row.caption, QRect(600, top, 90, 28));
    *row.spin = MakeSpin(this, row.spinName, row.minimum, row.maximum, row.step, QRect(704, top, 70, 28));
    // The name is built from the spin box's, such as "lbledtLiu"; the temporary byte array lives
    // until the call returns.
    MakeLabel(this, (QByteArray("lbl") + row.spinName).constData(), QStringLiteral("位"), QRect(780, top, 30, 28));
    top += 44;
  }
  // The year has two or four digits: stepped, never typed.
  edtYear->findChild<QLineEdit*>()->setReadOnly(true);
  // Month and day have the range 2 to 2, so their boxes only display the width; they are also left
  // out of the tab order and of the preview connections.
  edtMonth->setEnabled(false);
  edtDay->setEnabled(false);

  lblPreview = MakeLabel(this, "lblPreview", QStringLiteral("格式预览"), QRect(24, 262, 200, 22));
  edtPreValue = new QLineEdit(this);
  edtPreValue->setObjectName(QStringLiteral("edtPreValue"));
  edtPreValue->setReadOnly(true);
  edtPreValue->setGeometry(24, 288, 786, 28);
  lblHint = MakeLabel(this, "lblHint", QStringLiteral("选择格式字段到格式中后，可以通过样例预览效果"),
                      QRect(24, 336, 786, 24));
  lblHint->setStyleSheet(QStringLiteral("color: gray;"));
  btnOK = MakeButton(this, "btnOK", QStringLiteral("确定"), QRect(642, 432, 80, 30));
  btnOK->setDefault(true);
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("取消"), QRect(730, 432, 80, 30));

  setTabOrder(edtSetValue, btnLiu);
  setTabOrder(btnLiu, edtLiu);
  setTabOrder(edtLiu, btnYear);
  setTabOrder(btnYear, edtYear);
  setTabOrder(edtYear, btnMonth);
  setTabOrder(btnMonth, btnDay);
  setTabOrder(btnDay, btnOK);
  setTabOrder(btnOK, btnCancel);

  connect(btnLiu, &QPushButton::clicked, this, [this] { AppendPlaceholder(QStringLiteral("%流水号%")); });
  connect(btnYear, &QPushButton::clicked, this, [this] { AppendPlaceholder(QStringLiteral("%年%")); });
  connect(btnMonth, &QPushButton::clicked, this, [this] { AppendPlaceholder(QStringLiteral("%月%")); });
  connect(btnDay, &QPushButton::clicked, this, [this] { AppendPlaceholder(QStringLiteral("%日%")); });
  connect(edtSetValue, &QPlainTextEdit::textChanged, this, &TfmSetFormatNo::RefreshPreview);
  connect(edtLiu, &QSpinBox::valueChanged, this, &TfmSetFormatNo::RefreshPreview);
  connect(edtYear, &QSpinBox::valueChanged, this, &TfmSetFormatNo::RefreshPreview);
  connect(btnOK, &QPushButton::clicked, this, &TfmSetFormatNo::Confirm);
  connect(btnCancel, &QPushButton::clicked, this, &TfmSetFormatNo::reject);
}

void TfmSetFormatNo::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (EditMode == 1 && FormatRows) {
    const QString pattern = FormatRows->FieldByName(QStringLiteral("FormatValue")).AsString();
    // Signals stay blocked until the end of this block, so the sample is built once, by the call
    // below, from the complete set of loaded values rather than from new text with old widths.
    const QSignalBlocker quiet(edtSetValue);
    // A blank stored pattern falls back to Code followed by LiuCode: "A" and "01" give "A01". A
    // pattern that isn't blank is shown untrimmed.
    edtSetValue->setPlainText(pattern.trimmed().isEmpty()
                                  ? FormatRows->FieldByName(QStringLiteral("Code")).AsString() +
                                        FormatRows->FieldByName(QStringLiteral("LiuCode")).AsString()
                                  : pattern);
    const QSignalBlocker quietLiu(edtLiu);
    const QSignalBlocker quietYear(edtYear);
    // The spin box clamps to its range, so a stored 0 shows as 1 and a stored 12 as 8.
    edtLiu->setValue(int(FormatRows->FieldByName(QStringLiteral("LiuPostion")).AsInteger()));
    // Anything but 4 becomes 2, which keeps the box on one of its two steps.
    edtYear->setValue(FormatRows->FieldByName(QStringLiteral("YearPostion")).AsInteger() == 4 ? 4 : 2);
  }
  RefreshPreview();
  edtSetValue->setFocus();
  edtSetValue->moveCursor(QTextCursor::End);
  // Centres the dialog on the main form: at 843 by 480 its own centre is (421, 239), so a main
  // form centred at (960, 540) puts the top left corner at (539, 301).
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

// Adds at the end of the text, wherever the cursor was.
void TfmSetFormatNo::AppendPlaceholder(const QString& placeholder) {
  edtSetValue->moveCursor(QTextCursor::End);
  edtSetValue->insertPlainText(placeholder);  // refreshes the sample through textChanged
}

void TfmSetFormatNo::RefreshPreview() {
  const int width = edtLiu->value();
  if (width > kMaxRunningWidth) return;
  // The row is left alone until "确定": cancelling must leave it as it was.
  const QString lowest = FormatRows ? FormatRows->FieldByName(QStringLiteral("NoB")).AsString() : QString();
  // A local counter that restarts at 0 for every sample, so previewing advances no stored number.
  int running = 0;
  QString sample;
  MakeFormatCode(edtSetValue->toPlainText(), lowest, Nines(width), running, width, edtYear->value(),
                 edtMonth->value(), edtDay->value(), 0, sample, {});
  edtPreValue->setText(sample);
}

// Without a row to edit it just accepts. Otherwise it fills the row and leaves it unposted; NoE is
// recomputed from the width (4 gives "9999"), while NoB is not touched.
void TfmSetFormatNo::Confirm() {
  if (EditMode != 1 || !FormatRows) {
    accept();
    return;
  }
  EditRow(*FormatRows);
  const auto set = [this](const char* field, const QVariant& value) {
    FormatRows->FieldByName(QLatin1String(field)).SetValue(value);
  };
  set("FormatValue", edtSetValue->toPlainText());
  set("View", edtPreValue->text());
  set("LiuPostion", edtLiu->value());
  set("YearPostion", edtYear->value());
  set("MonthPostion", edtMonth->value());
  set("DayPostion", edtDay->value());
  set("NoE", Nines(edtLiu->value()));
  accept();
}

// True only when the dialog was accepted; the row then holds the new values but still has to be
// posted. The dataset must stay on the same row while the dialog is open, since fields are looked
// up on the current row each time.
bool ShowSetFormatNo(db::DataSet& formatRows, QWidget* owner) {
  TfmSetFormatNo form(owner);
  form.EditMode = 1;
  form.FormatRows = &formatRows;
  return widgets::Dialogs::ShowModal(form) == QDialog::Accepted;
}
