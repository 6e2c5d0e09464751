#pragma once
// "拆分单元格": into how many columns a cell that is no merge is split.
#include <QDialog>

class QSpinBox;

class TSplitCellFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSplitCellFrm(QWidget* parent = nullptr);

  QSpinBox* SpinEdit1;  // 单元格列数, 2 to 20
  int ColumnCount() const;
};
