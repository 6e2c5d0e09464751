#pragma once
// "页面设置": paper, orientation, margins and how heads, feet, totals and empty values print. The
// preview's form is one page; the designer's form adds the template's data sources, report level
// and code number above tabs of its own, the default font, and the template parameters on a tab
// that a key combination reveals.
#include <QDialog>
#include <functional>

#include "platform/paint/LogFont.h"
#include "platform/paint/Printers.h"
#include "report/windows/DialogForm.h"
#include "report/windows/TemplateParams.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TOtherSourceBox;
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
  // The designer's form only.
  int reportStyle = -1;
  int programIndex = -1;
  QString dataSource;  // name + "€" + position; empty when none is chosen
  QString otherDataSource;
  QString fontFace;
  QString fontSizeText;
  int fontStyleIndex = 0;
  QList<report::TemplateParam> params;
};

class TPageFrm : public QDialog {
  Q_OBJECT

 public:
  // designerFolder: the designer's folder, whose data-source file fills the source lists.
  explicit TPageFrm(QWidget* parent = nullptr, TDialogForm form = TDialogForm::Runtime,
                    const QString& designerFolder = QString());

  const TDialogForm Form;
  TReportControl* TmpRep = nullptr;
  bool RsltOk = false;

  // The opening steps, then the dialog modally; true when it closed with OK. The designer's form
  // does not open when the printer's papers cannot be read (the error is shown).
  bool Execute();
  // The opening steps: the printer's papers (the preview's form: refused papers disable OK and
  // raise PaperListError after the rest is loaded; the designer's: PaperListError at once) and
  // the template's settings.
  void LoadTemplate();
  TPageChoice Choice() const;
  // "确定": the designer's form asks for a report level first.
  void OkClicked();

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

  // The designer's form (null in the preview's). Its own names for the controls above are those
  // of the lists' objects: 页眉输出 ComboBox7 ... 合计输出 ComboBox12, empty value Edit2.
  QComboBox* DataSourceList = nullptr;   // 数据源, ComboBox1
  TOtherSourceBox* OtherSources = nullptr;  // 其它数据源, Edit1 over ComboBox14
  QComboBox* ReportLevelList = nullptr;  // 报表层次, ComboBox6
  QComboBox* ReportTypeList = nullptr;   // 报表类型, ComboBox13, never shown
  QSpinBox* SpinEdit7 = nullptr;         // 代码编号
  QComboBox* FontNameList = nullptr;     // ComboBox3
  QComboBox* FontSizeList = nullptr;     // ComboBox4
  QComboBox* FontStyleList = nullptr;    // ComboBox5
  QLabel* FontSample = nullptr;          // Image1
  QWidget* SpecialPage = nullptr;        // 专用设置
  QTreeWidget* lvParam = nullptr;
  QPushButton* ParamButtons[6] = {};     // 添加, 修改, 删除, 向上, 向下, 参数借用

  // The tab "专用设置" shown (Ctrl+Alt+P anywhere in the dialog).
  void ShowSpecialPage();
  // The parameter list: rows from stored texts (mirrored names show the template's fields).
  void FillParamList(const QStringList& texts);
  QList<report::TemplateParam> ParamRows() const;
  // The editor for a new parameter (mode 0) or the focused row (mode 1); true when it closed with OK.
  bool EditTemplateParam(int mode);
  void DeleteParamItems();
  void MoveParamItem(bool up);
  // "参数借用": the parameters of a template chosen in a file dialog replace the list's rows; a
  // file the reader refuses keeps them.
  void BorrowParams();
  void DrawFontSample();

 private:
  void BuildRuntimeLayout(QWidget* page);
  void BuildDesignerForm(const QString& folder);
  void LoadDesigner();
  void LoadDesignerPapers();
  void DesignerChoice(TPageChoice& choice) const;
  void SetParamRow(int row, const report::TemplateParam& param);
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

// Writes a choice of the designer's form into the template in the designer's order: report style,
// paper, margins, default font (face, size and style on windowFont) and size, the print settings,
// the mirrored parameters and the parameter list, the data source when one is chosen, the other
// sources and the empty-value text; then UpdateLines. The default size is converted before the
// first write: report::FontSizeError leaves the template as it was.
void ApplyDesignerPageChoice(TReportControl& control, const TPageChoice& choice, const paint::LOGFONTW& windowFont);
