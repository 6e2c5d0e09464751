/*
 * Builds the dialog in code and translates its widgets into the values a caller reads after it is
 * accepted. The six radio buttons and kStyles share one index, which is how a ticked button
 * becomes a line style. The check box decides whether the spin box counts at all.
 */
#include "designer/LineStyleForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// In the order of the button names in the constructor; changing one list without the other would
// return the wrong style.
constexpr TLineStyle kStyles[6] = {lsPageHead, lsColHead, lsDetail, lsSubtotal, lsPageFood, lsTotal};

}  // namespace

TLineStyleFrm::TLineStyleFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TLineStyleFrm"));
  setWindowTitle(QStringLiteral("设置行类型"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* group = new QGroupBox(QStringLiteral("行类型"), this);
  auto* grid = new QGridLayout(group);
  const QStringList names = {QStringLiteral("页眉行"), QStringLiteral("标题行"), QStringLiteral("正文行"),
                             QStringLiteral("本页小计"), QStringLiteral("页脚行"), QStringLiteral("合计行")};
  for (int i = 0; i < 6; ++i) {
    RadioButton[i] = new QRadioButton(names[i], group);
    RadioButton[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    // Two buttons to a row: index 3 goes to row 1, column 1.
    grid->addWidget(RadioButton[i], i / 2, i % 2);
  }
  // Buttons with the same parent exclude each other, so one ticked at the start means one stays
  // ticked.
  RadioButton[0]->setChecked(true);
  CheckBox1 = new QCheckBox(QStringLiteral("列数"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  SpinEdit1->setRange(1, 100);
  SpinEdit1->setValue(1);
  // Set by hand to match the unticked box, since toggled is sent only on a change.
  SpinEdit1->setEnabled(false);
  connect(CheckBox1, &QCheckBox::toggled, SpinEdit1, &QWidget::setEnabled);
  auto* count = new QHBoxLayout;
  count->addWidget(CheckBox1);
  count->addWidget(SpinEdit1);
  count->addStretch();

  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(count);
  layout->addLayout(buttons);
}

TLineStyle TLineStyleFrm::LineStyle() const {
  for (int i = 0; i < 6; ++i)
    if (RadioButton[i]->isChecked()) return kStyles[i];
  // Reached only if no button is ticked.
  return lsPageHead;
}

int TLineStyleFrm::ColumnCount() const { return CheckBox1->isChecked() ? SpinEdit1->value() : 0; }
