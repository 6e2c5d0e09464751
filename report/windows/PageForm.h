#pragma once
// "页面设置" of the preview: paper, orientation, margins and how heads, feet, totals and empty values
// print. The designer adds its own tabs to PageControl1.
#include <QDialog>
#include <functional>

#include "platform/paint/Printers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TReportControl;

struct TPageChoice {
  int paperWidth = 210;  // millimetres
  int paperHeight = 297;
  bool landscape = false;
  int margins[4] = {20, 20, 20, 20};  // left, top, right, bottom
  bool firstPageHeader = false;
  bool lastPageFooter = false;
  bool lastPageAllowEmptyLine = false;
  int besidesLineWidth = 0;  // "表格外框": 0 none, 1 to 4
  bool rowInPage = false;
  bool lastViewTotalLine = false;
  QString emptyViewValue;
};

class TPageFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TPageFrm(QWidget* parent = nullptr);

  TReportControl* TmpRep = nullptr;
  bool RsltOk = false;

  // The opening steps, then the dialog modally; true when it closed with OK.
  bool Execute();
  // The opening steps: the printer's papers (refused papers disable OK and raise PaperListError
  // after the rest is loaded) and the template's settings.
  void LoadTemplate();
  TPageChoice Choice() const;

  QTabWidget* PageControl1;
  QComboBox* ComboBox2;  // paper
  QSpinBox* SpinEdit5;   // width
  QSpinBox* SpinEdit6;   // height
  QRadioButton* RadioButton1;  // 纵向
  QRadioButton* RadioButton2;  // 横向
  QLabel* OrientationImage;
  QSpinBox* SpinEdit[4];  // margins: left, top, right, bottom
  QComboBox* ComboBox1;  // 页眉输出
  QComboBox* ComboBox3;  // 页脚输出
  QComboBox* ComboBox4;  // 尾页空行
  QComboBox* ComboBox5;  // 表格外框
  QComboBox* ComboBox6;  // 单元格跨页
  QComboBox* ComboBox7;  // 合计输出
  QLineEdit* Edit1;      // empty-value text
  QPushButton* Button1;  // 确定

 private:
  void PaperChosen();
  void OrientationChanged();
  void SizeLeft(QSpinBox* box);
  void SelectPaperBySize();
  void ShowOrientation();
  QList<paint::Paper> papers_;
  bool boxesLandscape_ = false;  // the orientation the width and height boxes hold
  int oldValue_ = 0;
  bool loading_ = false;
};

// Writes a choice into the control in the preview's order: frame, the lists, the paper, the
// margins. pump runs while the control reports that it is updating.
void ApplyPageChoice(TReportControl& control, const TPageChoice& choice, const std::function<void()>& pump);
