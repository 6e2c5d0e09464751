#pragma once
// "新建": everything a new template starts with: data sources, report level and code number, rows
// and columns of each kind of line, paper and orientation, default font, margins and the empty-value
// text of totals.
#include <QDialog>

#include "designer/NewTableSetup.h"
#include "platform/paint/Printers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TOtherSourceBox;
class TSizeSpinBox;

class TNewTableFrm : public QDialog {
  Q_OBJECT

 public:
  // folder: the designer's folder, whose data-source file fills the source lists.
  explicit TNewTableFrm(const QString& folder, QWidget* parent = nullptr);
  ~TNewTableFrm() override;

  bool RsltOk = false;
  int RadioIndex = 0;
  int SizeCount = 0;
  QList<paint::PaperSize> PageSize;  // tenths of a millimetre, swapped for a landscape printer
  int OldValue = 0;

  // The opening steps; report::PaperListError when the printer's papers cannot be read.
  void LoadDialog();
  // The opening steps, then the dialog modally; RsltOk afterwards.
  bool Execute();
  TNewTableValues Values() const;
  // "确定": the counts checked in order; the first that is no integer gets the focus and its message.
  void OkClicked();

  QComboBox* ComboBox1;  // 数据源
  TOtherSourceBox* OtherSources;
  QComboBox* ComboBox6;  // 报表层次
  QSpinBox* SpinEdit7;   // 代码编号
  QTabWidget* PageControl1;
  QLineEdit* CountEdit[12];  // in the order of the table and of NewTable
  QComboBox* ComboBox2;  // 纸张大小
  TSizeSpinBox* SpinEdit5;  // 宽度
  TSizeSpinBox* SpinEdit6;  // 高度
  QRadioButton* RadioButton1;  // 纵向
  QRadioButton* RadioButton2;  // 横向
  QLabel* ZxImage;
  QLabel* HxImage;
  QComboBox* ComboBox3;  // 字体名称
  QComboBox* ComboBox4;  // 字体尺寸
  QComboBox* ComboBox5;  // 字体风格
  QLabel* Image1;        // 预览
  QSpinBox* SpinEdit[4];  // margins: left, top, right, bottom
  QSpinBox* SpinEdit8;   // 单元格左边距
  QLineEdit* Edit2;      // 合计行和本页小计空值显示为

  void DrawNewTableFontSample();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PaperChosen();
  void OrientationClicked();
  void SizeLeft(TSizeSpinBox* box);
  QString folder_;
};
