/*
 * Asks for a number of columns in a small modal form and hands it out through ColumnCount.
 */
#include "designer/SplitCellForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TSplitCellFrm::TSplitCellFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TSplitCellFrm"));
  setWindowTitle(QStringLiteral("拆分单元格"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // The spin box holds its value within this range, also when set from code: 1 becomes 2 and 25
  // becomes 20.
  SpinEdit1->setRange(2, 20);
  SpinEdit1->setValue(2);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("单元格列数"), SpinEdit1);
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
  layout->addLayout(form);
  layout->addLayout(buttons);
}

// The value is the same after "取消" as after "确定", so the caller must look at the dialog's result
// first, and read this while the dialog still exists.
int TSplitCellFrm::ColumnCount() const { return SpinEdit1->value(); }
