#pragma once
// "单元格属性": a cell's font and alignment, borders and shading. The preview's form also says
// whether the change goes to every cell at the same place of the report; the designer's form adds
// the data the cell shows (a variable or an expression) and how its background picture sits.
#include <QDialog>
#include <memory>

#include "platform/paint/LogFont.h"
#include "report/formula/CellExpressionBuilder.h"
#include "report/windows/DialogForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TMathParser;
class TPaletteComboBox;
class TReportCell;
class TReportControl;

// What the dialog closed with.
struct TCellChoice {
  QString faceName;  // empty: none chosen
  QString sizeText;  // empty: none chosen
  int styleIndex = 0;
  int textColorIndex = 0;
  int backColorIndex = 16;
  int horzAlign = 0;
  int vertAlign = 0;
  bool lines[4] = {true, true, true, true};  // left, top, right, bottom
  double widths[4] = {0.5, 0.5, 0.5, 0.5};   // millimetres
  int leftMargin = 2;
  bool wholeReport = false;
  // The designer's form only.
  int imageHAlign = 0;
  int imageVAlign = 0;
  int imageDisplayMode = 0;
  QString expression;  // the cell value expression; empty: no data
};

class TCellFrm : public QDialog {
  Q_OBJECT

 public:
  // designerFolder: the designer's folder, whose data-source file gives the variables.
  explicit TCellFrm(QWidget* parent = nullptr, TDialogForm form = TDialogForm::Runtime,
                    const QString& designerFolder = QString());
  ~TCellFrm() override;

  const TDialogForm Form;
  TReportCell* Cell = nullptr;
  bool RsltOk = false;

  // Loads the controls from Cell, shows the dialog modally and keeps whether it closed with OK. The
  // designer's form does not open when its variables cannot be read (the error is shown).
  bool Execute();
  // The controls loaded from Cell: the opening steps. The designer's form throws
  // rtl::ConvertError for a project-setting item that is no number.
  void LoadCell();
  TCellChoice Choice() const;

  QTabWidget* PageControl1;
  QComboBox* ComboBox1;  // face
  QComboBox* ComboBox2;  // size, pick-only
  QComboBox* ComboBox3;  // style
  TPaletteComboBox* ComboBox4;  // text colour
  QToolButton* SpeedButton[10];  // 1-3 horizontal, 4-6 vertical, 7-10 borders
  QLabel* Image1;  // font sample
  QSpinBox* SpinEdit5;  // margin, shown only
  QDoubleSpinBox* SpinEdit[4];  // border widths: left, top, right, bottom
  TPaletteComboBox* ComboBox5;  // shading
  QLabel* Image2;  // line sample
  QCheckBox* CheckBox1;

  // The samples as they are drawn now.
  void DrawFontPreview();
  void DrawLinePreview();

  // The designer's form (null in the preview's).
  QString G_strExpress;
  QString G_sourcename;
  int G_sourceindex = -1;
  std::unique_ptr<TMathParser> cacleMath;
  report::TCellVariables Variables;
  QComboBox* cbox_Var = nullptr;
  QComboBox* cbox_varInfo = nullptr;  // never shown
  QGroupBox* gupbox_sx = nullptr;     // 自动变量属性
  QLineEdit* edt_bhgs = nullptr;      // 编号ID格式
  QLineEdit* edt_kssz = nullptr;      // 开始数字
  QGroupBox* rgipbox_l = nullptr;     // 列类型
  QRadioButton* ColumnKind[2] = {};   // 数据内容列, 打印名称列
  QPlainTextEdit* Memo_express = nullptr;
  QPushButton* btn_ok = nullptr;      // 测试[&T]
  QPushButton* btn_cancel = nullptr;  // 取消[&C]
  QGroupBox* GroupBox1 = nullptr;     // 运算符号 / 预览
  QPushButton* OperatorButton[8] = {};
  QLineEdit* edtid = nullptr;
  QComboBox* ImageHAlign = nullptr;
  QComboBox* ImageVAlign = nullptr;
  QComboBox* ImageDisplayMode = nullptr;
  QPushButton* Button1 = nullptr;     // 确定

  // The data tab's commands.
  void VariableChosen(int index);
  void OperatorClicked(const QString& caption);
  // Appends the chosen variable's name to the memo (a drop from the variable list).
  void DropVariable();
  void ShowNumberPreview();
  void TestClicked();
  void ClearClicked();
  // "确定": the expression built first; a failure keeps the dialog open.
  void OkClicked();
  // The choice as the dialog opened, the expression that OK would build with nothing touched
  // included; what differs from it is what the user changed.
  const TCellChoice& Opened() const { return opened_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDesignerTabs();
  void LoadDesignerCell();
  // The memo's text, else the chosen variable, built; nothing (no data) when neither is given.
  report::TBuiltExpression BuildFromControls();
  // The memo's text, else the chosen variable, built; false with the reason shown when it fails.
  bool BuildExpression();
  void ShowExpressionBox(const QString& text);
  QString folder_;
  int Down(int first) const;
  QButtonGroup* horz_;
  QButtonGroup* vert_;
  bool loading_ = false;
  TCellChoice opened_;
};

// Applies a choice to the control: every cell at the selected cells' places with the box ticked,
// else the selected cells. A face or size not chosen keeps the cell's own.
void ApplyCellChoice(TReportControl& control, const TReportCell& cell, const TCellChoice& choice);

// Applies a choice of the designer's form in the designer's order: font, colours, picture
// placement, alignment, margin, value, borders; then UpdateLines. The current cell takes all of
// it, the other selected cells only what differs from `opened` (the dialog's Opened()); a text
// colour that no one chose (one the palette lacks) leaves every cell its own. The size text is
// converted first: report::FontSizeError leaves every cell as it was.
void ApplyDesignerCellChoice(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                             const TCellChoice& opened);
