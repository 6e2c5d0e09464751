#pragma once
// "设置行类型": the kind of line "添加行" appends and, when "列数" is ticked, how many cells it gets.
// One dialog for the program's life, so it keeps the last choice.
#include <QDialog>

#include "report/engine/ReportCell.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

class TLineStyleFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TLineStyleFrm(QWidget* parent = nullptr);

  // 页眉行, 标题行, 正文行, 本页小计, 页脚行, 合计行.
  QRadioButton* RadioButton[6];
  QCheckBox* CheckBox1;  // 列数
  QSpinBox* SpinEdit1;   // 1 to 100

  TLineStyle LineStyle() const;
  // The spin box's count when "列数" is ticked, else 0 (the new line copies a line's cells).
  int ColumnCount() const;
};
