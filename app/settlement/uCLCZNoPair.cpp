/*
 * Lists unmatched bill items in a read-only table and asks whether the matched ones should be
 * kept. The caller adds one row per item through ShowUnpaired and takes the answer from the
 * dialog's result: the import button accepts and the give-up button rejects, as Esc or closing the
 * window does by QDialog's default.
 */
#include "app/settlement/uCLCZNoPair.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfmCLCZNoPair::TfmCLCZNoPair(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfmCLCZNoPair"));
  setWindowTitle(QStringLiteral("综合单价重组匹配失败项"));
  resize(900, 420);
  auto* outer = new QVBoxLayout(this);
  gdList = new QTableWidget(0, 7, this);
  gdList->setObjectName(QStringLiteral("gdList"));
  gdList->setHorizontalHeaderLabels({QStringLiteral("所属分类"), QStringLiteral("工程信息"), QStringLiteral("清单编码"),
                                     QStringLiteral("清单名称"), QStringLiteral("单位"), QStringLiteral("工程量"),
                                     QStringLiteral("项目特征")});
  gdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdList->verticalHeader()->setDefaultSectionSize(22);
  // The short columns fit their contents, and the three with long texts share the width that
  // remains.
  for (int column : {0, 2, 4, 5}) gdList->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  gdList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  gdList->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  gdList->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
  outer->addWidget(gdList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnImport = new QPushButton(QStringLiteral("导入已匹配数据"), this);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  btnGiveUp = new QPushButton(QStringLiteral("放弃导入"), this);
  btnGiveUp->setObjectName(QStringLiteral("btnGiveUp"));
  buttons->addWidget(btnImport);
  buttons->addWidget(btnGiveUp);
  outer->addLayout(buttons);
  connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnGiveUp, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmCLCZNoPair::ShowUnpaired(const QStringList& texts, const QList<bool>& flags) {
  const int row = gdList->rowCount();
  gdList->insertRow(row);
  for (int column = 0; column < 7; ++column) {
    // value() gives an empty text or false past the end of a list, so a short record yields blank,
    // uncoloured cells instead of an out-of-range access.
    auto* cell = new QTableWidgetItem(texts.value(column));
    if (column == 5) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (column > 0 && flags.value(column)) cell->setForeground(Qt::red);
    // setItem passes ownership of the cell to the table, so it is not deleted here.
    gdList->setItem(row, column, cell);
  }
  hasRows_ = true;
}
