#pragma once
// "从 Excel 中导入工程量": quantities for the bill items of one contract from workbooks. The caller
// hands over its unit-project tree and its item-bill and measure bill items (each through a
// field-map text) and the import targets; the user picks unit projects, opens workbooks for each,
// chooses per sheet the key and quantity columns and matches; the matches go back through the
// callbacks one target at a time. The model is TXlsQuantityImport with the workbooks of
// uExcelBook.h; the match preview is TfmImportJDGCLByXLSView.
//
// Calling order: SetStages, optionally ShowSelectGCL, SetFieldMap, LoadFBFXBills, LoadCSXMBills,
// the callbacks, shown modally.
#include "app/import/uXlsQuantityImport.h"
#include "app/shell/uBaseForm.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class TPanelButton;
class TWizardStepBar;
namespace widgets {
class GridColumn;
class GridView;
class TreeList;
}  // namespace widgets

class TfmImportJDGCLByXLS : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmImportJDGCLByXLS(QWidget* parent = nullptr);
  ~TfmImportJDGCLByXLS() override;

  TXlsQuantityImport Model;
  TXlsQuantityImport::TOnCompletes& OnCompletes = Model.OnCompletes;
  TXlsQuantityImport::TOnComplete& OnComplete = Model.OnComplete;
  TXlsQuantityImport::TNotify& OnBeforeComplete = Model.OnBeforeComplete;
  TXlsQuantityImport::TNotify& OnAfterComplete = Model.OnAfterComplete;

  // The import targets as key=name lines.
  void SetStages(const QStringList& lines) { Model.SetStages(lines); }
  // Offers the quantity kind on step 2.
  void ShowSelectGCL();
  void SetFieldMap(const db::DataSet& tree, const QString& fieldMap);
  void LoadFBFXBills(const db::DataSet& bills, const QString& fieldMap) { Model.LoadFBFXBills(bills, fieldMap); }
  void LoadCSXMBills(const db::DataSet& bills, const QString& fieldMap) { Model.LoadCSXMBills(bills, fieldMap); }
  void LoadItemTarget(const db::DataSet& bills, const QString& fieldMap) { LoadFBFXBills(bills, fieldMap); }
  void LoadMeasureTarget(const db::DataSet& bills, const QString& fieldMap) { LoadCSXMBills(bills, fieldMap); }

  // Step 1 "下一步": the ticks taken; "请选择单位工程" when none; step 2 shown (there is no way back).
  void plNextClick();
  // Step 2.
  void ClickUnit();                    // the focused unit-tree row becomes the current unit project
  void ChoosePart(int part);           // "分部分项" / "措施项目"
  void OpenExcelClick();               // "打开Excel"
  // The workbook opened for the current side and made its current one; an error is shown.
  void OpenExcelFile(const QString& path);
  void ChooseExcel(int index);         // "文件路径："
  void ChooseSheet(int index);         // "工程表选择："
  void SelectMatchRule(int rule);      // the rule panels
  void ChooseMatchColumn(int column);  // the match grid's current row, 0 for none
  void ChooseImportColumn(int column); // the import grid's current row, 0 for none
  void DetectInvalidClick();           // "识别无效数据"
  void HideInvalidClick();             // "隐藏无效数据" / "显示无效数据"
  void PreviewClick();                 // "匹配结果查看"
  void OKClick();                      // "确定"
  // The prompt, then the hand-over; false when the user cancelled.
  bool ImportResults(int mode);
  // -1 without the quantity-kind choice, else 0 "送审工程量" or 1 "审定工程量".
  int ChosenMode() const;

  TSelUnitPro* CurSelUnit() const { return curSelUnit_; }
  TUnitProject* CurUnitProject() const { return curUnitProject_; }
  TExcel* CurExcel() const { return curExcel_; }
  TExcelBook* CurExcelBook() const { return curExcelBook_; }

  TWizardStepBar* StepBar;
  QStackedWidget* PageSteps;
  widgets::TreeList* TreeUnitsSel;
  TPanelButton* plNext;
  TPanelButton* plCancel;
  widgets::TreeList* TreeUnits;
  TPanelButton* plFBFX;
  TPanelButton* plCSXM;
  TPanelButton* plOpenExcel;
  QComboBox* cbbFiles;
  QComboBox* cbbSheets;
  QList<TPanelButton*> RulePanels;
  widgets::GridView* GridMatch;
  widgets::GridView* GridImport;
  widgets::GridView* GridSheet;
  widgets::GridColumn* colMatchCol;
  widgets::GridColumn* colImportCol;
  widgets::GridColumn* CxColImportDisplayName;
  widgets::GridColumn* colInvalid;
  TPanelButton* plDetectInvalid;
  TPanelButton* plHideInvalid;
  TPanelButton* plPreview;
  TPanelButton* plOK;
  TPanelButton* plClose;
  QLabel* lblGCLKind;
  QRadioButton* rbSS;
  QRadioButton* rbSD;

 private:
  QWidget* BuildUnitPage();
  QWidget* BuildMatchPage();
  void SetCurUnitProject(TUnitProject* side);
  void SetCurExcel(TExcel* excel);
  void SetCurExcelBook(TExcelBook* book);
  void FillFileChooser();
  void ShowSheetColumns();
  QStringList ColumnEntries() const;
  // A chooser's entry text "第n列" as the sheet column n, 0 for the empty entry.
  static int ColumnOfEntry(const QString& text);

  TSelUnitPro* curSelUnit_ = nullptr;
  TUnitProject* curUnitProject_ = nullptr;
  TExcel* curExcel_ = nullptr;
  TExcelBook* curExcelBook_ = nullptr;
  int part_ = 0;
  bool hideInvalid_ = false;
  std::unique_ptr<TImportSteps> steps_;
};
