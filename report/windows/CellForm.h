#pragma once
// "单元格属性" of the preview: a cell's font and alignment, borders and shading, and whether the
// change goes to every cell at the same place of the report. The designer adds its own tabs to
// PageControl1.
#include <QDialog>

#include "platform/paint/LogFont.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QToolButton;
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
};

class TCellFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCellFrm(QWidget* parent = nullptr);

  TReportCell* Cell = nullptr;
  bool RsltOk = false;

  // Loads the controls from Cell, shows the dialog modally and keeps whether it closed with OK.
  bool Execute();
  // The controls loaded from Cell: the opening steps.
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

 private:
  int Down(int first) const;
  QButtonGroup* horz_;
  QButtonGroup* vert_;
  bool loading_ = false;
};

// Applies a choice to the control: every cell at the selected cells' places with the box ticked,
// else the selected cells. A face or size not chosen keeps the cell's own.
void ApplyCellChoice(TReportControl& control, const TReportCell& cell, const TCellChoice& choice);
