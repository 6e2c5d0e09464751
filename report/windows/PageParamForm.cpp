/*
 * Lets a user add or change one template parameter and hands it back as a set of texts. Load fills
 * the widgets from a row, KindChanged shows those that suit the chosen kind, and OkClicked checks
 * them and fills Record, from which Param builds the row. rbindex, one more than the index of the
 * kind box, decides which widgets are read and written. Load has to run before the dialog is
 * shown, since the constructor does not apply the kind rule itself.
 */
#include "report/windows/PageParamForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"

namespace {

QSpinBox* Unbounded(const QString& name, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  // A spin box starts with the range 0 to 99 and clamps what it is given, so without this a stored
  // 500 or a negative number would be changed silently on loading.
  box->setRange(INT_MIN, INT_MAX);
  box->setValue(0);
  return box;
}

const QString kCrLf = QStringLiteral("\r\n");

// Splits a stored choice list. Each choice is written with a line end after it, so "a\r\nb\r\n"
// splits into "a", "b" and an empty tail, which is dropped. An empty text gives no lines at all.
// Only one tail is removed, so a blank choice elsewhere survives.
QStringList Lines(const QString& list) {
  QStringList lines = list.split(kCrLf);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

TPageParamFm::TPageParamFm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPageParamFm"));
  setWindowTitle(QStringLiteral("默认参数设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  edtMC = new QLineEdit(this);
  edtMC->setObjectName(QStringLiteral("edtMC"));
  seGroupIndex = Unbounded(QStringLiteral("seGroupIndex"), this);
  cb_FieldType = new QComboBox(this);
  cb_FieldType->setObjectName(QStringLiteral("cb_FieldType"));
  // The order is part of the stored format: position plus one is the kind number saved with the
  // parameter, so a new kind can only go at the end.
  cb_FieldType->addItems({QStringLiteral("下拉框"), QStringLiteral("文本"), QStringLiteral("数字"),
                          QStringLiteral("可编辑下拉框"), QStringLiteral("组名"), QStringLiteral("多选下拉框")});

  ChoicePanel = new QWidget(this);
  ChoicePanel->setObjectName(QStringLiteral("ChoicePanel"));
  lbValList = new QListWidget(ChoicePanel);
  lbValList->setObjectName(QStringLiteral("lbValList"));
  lbValList->setToolTip(QStringLiteral("右键添加选择项"));
  lbValList->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* choiceMenu = new QMenu(this);
  choiceMenu->addAction(QStringLiteral("添加"), this, &TPageParamFm::AddChoice);
  choiceMenu->addAction(QStringLiteral("修改"), this, &TPageParamFm::ChangeChoice);
  choiceMenu->addAction(QStringLiteral("删除"), this, &TPageParamFm::DeleteChoice);
  connect(lbValList, &QWidget::customContextMenuRequested, this,
          [this, choiceMenu](const QPoint& at) { choiceMenu->popup(lbValList->mapToGlobal(at)); });
  ChoiceMenuButton = new QToolButton(ChoicePanel);
  ChoiceMenuButton->setObjectName(QStringLiteral("ChoiceMenuButton"));
  ChoiceMenuButton->setText(QStringLiteral("..."));
  ChoiceMenuButton->setMenu(choiceMenu);
  ChoiceMenuButton->setPopupMode(QToolButton::InstantPopup);
  auto* choiceRow = new QHBoxLayout(ChoicePanel);
  choiceRow->setContentsMargins(0, 0, 0, 0);
  choiceRow->addWidget(lbValList, 1);
  choiceRow->addWidget(ChoiceMenuButton, 0, Qt::AlignTop);

  LengthPanel = new QWidget(this);
  LengthPanel->setObjectName(QStringLiteral("LengthPanel"));
  seMaxLen = Unbounded(QStringLiteral("seMaxLen"), LengthPanel);
  auto* lengthRow = new QHBoxLayout(LengthPanel);
  lengthRow->setContentsMargins(0, 0, 0, 0);
  lengthRow->addWidget(seMaxLen);
  lengthRow->addStretch();

  RangePanel = new QWidget(this);
  RangePanel->setObjectName(QStringLiteral("RangePanel"));
  seBegin = Unbounded(QStringLiteral("seBegin"), RangePanel);
  seEnd = Unbounded(QStringLiteral("seEnd"), RangePanel);
  auto* rangeRow = new QHBoxLayout(RangePanel);
  rangeRow->setContentsMargins(0, 0, 0, 0);
  rangeRow->addWidget(seBegin);
  rangeRow->addWidget(new QLabel(QStringLiteral("－"), RangePanel));
  rangeRow->addWidget(seEnd);
  rangeRow->addStretch();

  ValueLabel = new QLabel(QStringLiteral("默认值"), this);
  cbVal = new QComboBox(this);
  cbVal->setObjectName(QStringLiteral("cbVal"));
  cbVal->setMinimumWidth(200);
  seVal = Unbounded(QStringLiteral("seVal"), this);
  RemarkLabel = new QLabel(QStringLiteral("用途"), this);
  EdtMemo = new QPlainTextEdit(this);
  EdtMemo->setObjectName(QStringLiteral("EdtMemo"));
  EdtMemo->setMaximumHeight(80);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("名称"), edtMC);
  form->addRow(QStringLiteral("组别"), seGroupIndex);
  form->addRow(QStringLiteral("类型"), cb_FieldType);
  // The three panels share one form row. KindChanged shows at most one of them, and hidden ones
  // take up no space.
  auto* panels = new QVBoxLayout;
  panels->addWidget(ChoicePanel);
  panels->addWidget(LengthPanel);
  panels->addWidget(RangePanel);
  PanelLabel = new QLabel(QStringLiteral("可选列表"), this);
  form->addRow(PanelLabel, panels);
  auto* values = new QHBoxLayout;
  values->addWidget(cbVal);
  values->addWidget(seVal);
  form->addRow(ValueLabel, values);
  form->addRow(RemarkLabel, EdtMemo);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(ok, &QPushButton::clicked, this, &TPageParamFm::OkClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  // Connected only after the kinds were added and the panels made: adding the first item selects
  // it, and the signal would otherwise run KindChanged on widgets that do not exist yet.
  connect(cb_FieldType, &QComboBox::currentIndexChanged, this, &TPageParamFm::KindChanged);
  // A text parameter takes no more characters than its length as it is typed; a longer value it
  // was loaded with stays for OK to refuse.
  connect(cbVal, &QComboBox::editTextChanged, this, [this](const QString& text) {
    // Refuses only growth made by the user. With a length of 3, typing "abcd" after "abc" puts
    // "abc" back, while a loaded text of 5 characters can still be shortened to 4. A length of 0
    // or less means no limit. Without focus the text was set by code and is let through.
    const int length = seMaxLen->value();
    if (rbindex == report::kParamText && length > 0 && text.size() > length && text.size() > typed_.size() &&
        cbVal->lineEdit() && cbVal->lineEdit()->hasFocus()) {
      // Restoring the text would otherwise emit this same signal again from inside its own
      // handler.
      const QSignalBlocker block(cbVal);
      cbVal->setEditText(typed_);
      return;
    }
    typed_ = text;
  });
  connect(seBegin, &QSpinBox::valueChanged, this, [this](int begin) {
    // Keeps the start from passing the end. Setting it back emits the signal once more, now with
    // equal values, so the recursion stops there.
    if (begin > seEnd->value()) seBegin->setValue(seEnd->value());
  });
}

void TPageParamFm::Load(const QList<report::TemplateParam>& others, int edited) {
  others_ = others;
  edited_ = edited;
  edtMC->clear();
  lbValList->clear();
  cbVal->clear();
  EdtMemo->clear();
  loadedValue_.clear();
  loadedRemark_.clear();
  loadedList_.clear();
  // Changing needs a row that exists. With an index outside the list the dialog falls back to
  // adding, and pcallType is reset so that the duplicate check in OkClicked skips no row.
  if (pcallType == 1 && edited >= 0 && edited < others.size()) {
    const report::TemplateParam& p = others[edited];
    cb_FieldType->setEnabled(false);
    // Filled by position, in the order the fields of RRecinfo are declared. They are all texts, so
    // a reordering there would still compile and mix up the values.
    Record = {p.name, p.value, p.list, p.kind, p.group, p.remark};
    loadedValue_ = p.value;
    loadedRemark_ = p.remark;
    loadedList_ = p.list;
    edtMC->setText(p.name);
    seGroupIndex->setValue(rtl::StrToInt(p.group));
    EdtMemo->setPlainText(p.remark);
    int kind = rtl::StrToInt(p.kind);
    // A stored 0 counts as the first kind, and other numbers outside 1 to 6 are pulled to the
    // nearest end: 9 becomes 6, which is index 5.
    if (kind == 0) kind = 1;
    {
      // The signal fires only when the index really changes, so it is blocked and KindChanged is
      // called directly below. That way the kind rule runs exactly once, even when the index was
      // already right.
      const QSignalBlocker block(cb_FieldType);
      cb_FieldType->setCurrentIndex(std::clamp(kind, 1, 6) - 1);
    }
    KindChanged(cb_FieldType->currentIndex());
    // The values go in after KindChanged, which empties cbVal for the kinds without choices and
    // decides whether it can be edited.
    if (rbindex == report::kParamChoice || rbindex == report::kParamEditableChoice || rbindex == report::kParamMultiChoice) {
      lbValList->addItems(Lines(p.list));
      SetComboItems();
      // An editable box takes the stored value even if it is not among the choices. A fixed one
      // can only select, so a value missing from the list leaves nothing selected.
      if (cbVal->isEditable())
        cbVal->setEditText(p.value);
      else
        cbVal->setCurrentIndex(cbVal->findText(p.value));
    } else if (rbindex == report::kParamText) {
      seMaxLen->setValue(rtl::StrToInt(p.list));
      cbVal->setEditText(p.value);
    } else if (rbindex == report::kParamNumber) {
      const QStringList range = p.list.split(kCrLf);
      if (range.size() < 2) throw rtl::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString()));
      // The end goes first because the start is held at or below it. For 5 to 10, setting the
      // start while the end is still 0 would turn the 5 into 0.
      seEnd->setValue(rtl::StrToInt(range[1]));
      seBegin->setValue(rtl::StrToInt(range[0]));
      seVal->setValue(rtl::StrToInt(p.value));
    }
  } else {
    pcallType = 0;
    cb_FieldType->setEnabled(true);
    {
      const QSignalBlocker block(cb_FieldType);
      cb_FieldType->setCurrentIndex(0);
    }
    KindChanged(0);
  }
}

void TPageParamFm::KindChanged(int index) {
  rbindex = index + 1;
  // Read before the mode is switched, since a box that changes between fixed and editable does not
  // keep its typed text by itself.
  const QString text = cbVal->currentText();
  const bool choices = rbindex == report::kParamChoice || rbindex == report::kParamEditableChoice ||
                       rbindex == report::kParamMultiChoice;
  cbVal->setEditable(rbindex != report::kParamChoice);
  if (cbVal->isEditable()) cbVal->setEditText(text);
  // Shown again unconditionally, because the group name kind hides them and the user may be
  // switching away from it.
  ValueLabel->setVisible(true);
  RemarkLabel->setVisible(true);
  EdtMemo->setVisible(true);
  // The label of the panel row names the panel shown.
  PanelLabel->setText(choices ? QStringLiteral("可选列表")
                              : rbindex == report::kParamText ? QStringLiteral("最大长度") : QStringLiteral("范围"));
  PanelLabel->setVisible(rbindex != report::kParamGroupName);
  ChoicePanel->setVisible(choices);
  LengthPanel->setVisible(rbindex == report::kParamText);
  RangePanel->setVisible(rbindex == report::kParamNumber);
  cbVal->setVisible(rbindex != report::kParamNumber);
  seVal->setVisible(rbindex == report::kParamNumber);
  if (!choices) cbVal->clear();
  // Has to come last: the lines above have just made these widgets visible, and a group name has
  // neither a default value nor a purpose to edit.
  if (rbindex == report::kParamGroupName) {
    for (QWidget* w : {static_cast<QWidget*>(ValueLabel), static_cast<QWidget*>(cbVal), static_cast<QWidget*>(seVal),
                       static_cast<QWidget*>(RemarkLabel), static_cast<QWidget*>(EdtMemo)})
      w->setVisible(false);
  }
}

// Rebuilds the default value box from the choice list and keeps its text. In a fixed box the
// selection is looked up again, so if the selected choice was renamed or deleted, nothing stays
// selected.
void TPageParamFm::SetComboItems() {
  const QString text = cbVal->currentText();
  cbVal->clear();
  for (int i = 0; i < lbValList->count(); ++i) cbVal->addItem(lbValList->item(i)->text());
  if (cbVal->isEditable())
    cbVal->setEditText(text);
  else
    cbVal->setCurrentIndex(cbVal->findText(text));
}

void TPageParamFm::AddChoice() {
  QString text;
  if (!widgets::Dialogs::InputText(this, QStringLiteral("添加"), QStringLiteral("输入下拉可选值！"), text)) return;
  lbValList->addItem(text);
  SetComboItems();
}

void TPageParamFm::ChangeChoice() {
  QListWidgetItem* item = lbValList->currentItem();
  if (!item) return;
  QString text = item->text();
  if (!widgets::Dialogs::InputText(this, QStringLiteral("修改"), QStringLiteral("更新下拉可选值！"), text)) return;
  item->setText(text);
  SetComboItems();
}

void TPageParamFm::DeleteChoice() {
  QListWidgetItem* item = lbValList->currentItem();
  if (!item) return;
  if (widgets::Dialogs::ExecMessage(this, QMessageBox::Warning, QStringLiteral("提示"), QStringLiteral("是否要删除此选项值？"),
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Deleting the item also takes it out of the list widget, so the rebuild that follows sees the
  // shortened list.
  delete item;
  SetComboItems();
}

void TPageParamFm::ShowError(const QString& text, bool warning) {
  widgets::Dialogs::ExecMessage(this, warning ? QMessageBox::Warning : QMessageBox::Critical,
                                warning ? QStringLiteral("警告") : QStringLiteral("错误"), text, QMessageBox::Ok);
}

bool TPageParamFm::OkClicked() {
  // An end of 0 or less switches the range check off: a default of 11 is refused for 1 to 10 but
  // passes for 0 to 0.
  if (seEnd->value() > 0 && (seVal->value() < seBegin->value() || seVal->value() > seEnd->value())) {
    ShowError(QStringLiteral("默认值超过设定范围！"));
    return false;
  }
  // Trimming serves this test only; the name is stored and compared with its spaces.
  if (edtMC->text().trimmed().isEmpty()) {
    ShowError(QStringLiteral("参数名称不能为空！"));
    return false;
  }
  // Catches what the typing limit lets through, such as a long loaded value or a length lowered
  // afterwards.
  if (rbindex == report::kParamText && seMaxLen->value() > 0 && cbVal->currentText().size() > seMaxLen->value()) {
    ShowError(QStringLiteral("参数值长度不能超过") + QString::number(seMaxLen->value()));
    return false;
  }
  // Collected in a local record, so a refusal further down leaves Record as it was and the dialog
  // open.
  RRecinfo r;
  r.Caption = edtMC->text();
  if (rbindex == report::kParamNumber) {
    r.defaultValue = QString::number(seVal->value());
    r.Remark = EdtMemo->toPlainText();
  } else if (rbindex == report::kParamGroupName) {
    // The widgets are hidden for this kind and cbVal was emptied, so the texts remembered by Load
    // go back unchanged. When adding, they are blank.
    r.defaultValue = loadedValue_;
    r.Remark = loadedRemark_;
  } else {
    r.defaultValue = cbVal->currentText();
    r.Remark = EdtMemo->toPlainText();
  }
  r.GroupIndex = QString::number(seGroupIndex->value());
  r.showType = QString::number(rbindex);
  switch (rbindex) {
    case report::kParamText: r.ValueRange = QString::number(seMaxLen->value()); break;
    case report::kParamNumber:
      r.ValueRange = QString::number(seBegin->value()) + kCrLf + QString::number(seEnd->value());
      break;
    case report::kParamGroupName: r.ValueRange = loadedList_; break;
    default:
      // Writes a line end after each choice, the last one too, which is the form Lines expects.
      // The range above has a line end only between its two numbers.
      for (int i = 0; i < lbValList->count(); ++i) r.ValueRange += lbValList->item(i)->text() + kCrLf;
  }
  for (int i = 0; i < others_.size(); ++i) {
    // The row being changed would otherwise collide with itself whenever its name and group stay
    // the same. The same name in another group is allowed.
    if (pcallType == 1 && i == edited_) continue;
    if (others_[i].name == r.Caption && others_[i].group == r.GroupIndex) {
      ShowError(QStringLiteral("参数名称已经存在！【同组别中，参数名称不能相同】"), true);
      return false;
    }
  }
  Record = r;
  accept();
  return true;
}

// Reads Record, not the widgets, so edits appear here only after OkClicked has succeeded. After a
// cancelled change it still gives the row as loaded.
report::TemplateParam TPageParamFm::Param() const {
  report::TemplateParam p;
  p.name = Record.Caption;
  p.value = Record.defaultValue;
  p.remark = Record.Remark;
  p.kind = Record.showType;
  p.list = Record.ValueRange;
  p.group = Record.GroupIndex;
  return p;
}
