#pragma once
// The matched spreadsheet import window: values of a worksheet copied into rows that already exist
// in a caller's dataset, over the engine TfmXLSImportOption. It stays open beside the calling
// window and is reused: PriceImportForm (plain), TemplateImportForm (templates and stages) and
// ClassImportForm (one material class and its stages) each return their single instance, made on
// first use. The instances go when the project closes, since their target dies with it.
//
// Callers prepare and show it with Option->Run(target, match fields, import fields, OnImported,
// OnCheckRow) or Option->RunByTemplateStage(...).
#include "app/import/uXLSImportOption.h"
#include "app/shell/uBaseForm.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace widgets {
class GridColumn;
class GridView;
}  // namespace widgets

class TfmXLSImport : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmXLSImport(int mode, QWidget* parent = nullptr);
  ~TfmXLSImport() override;

  std::unique_ptr<TfmXLSImportOption> Option;
  bool ImportActive() const { return Option->ImportActive; }

  // A non-empty text shows the red line " 提示:" + text; an empty one hides it.
  void ShowHint(const QString& text);
  // Another material class while the window shows.
  void SetCurTemplate(const QString& key) { Option->SetCurTemplate(key); }

  void btnOpenClick();                    // "打开Excel..."
  // The workbook read, its sheets listed, the first loaded and matched; an unreadable one is shown.
  void OpenWorkbookFile(const QString& path);
  void cxComboBox1PropertiesChange();     // "工作表选择："
  void cbbMBPropertiesChange();           // the template
  void btnAutoImportClick();              // "自动对应并导入"
  void btnImportClick();                  // "当前行手动对应并导入"
  void cxButton6Click();                  // "关闭"
  // Closing ends the preparation and hides the hint.
  void FormCloseQuery();

  QGroupBox* gbTemplate;
  QLabel* lblMB;
  QLabel* lblJD;
  QComboBox* cbbMB;
  QComboBox* cbbJD;
  QLabel* LblWaring;
  QPushButton* btnOpen;
  QComboBox* cxComboBox1;
  widgets::GridView* TBViewMatch;
  widgets::GridView* TBViewImport;
  widgets::GridView* TBViewXLS;
  widgets::GridColumn* colMatchCol;
  widgets::GridColumn* colImportCol;
  widgets::GridColumn* colMark = nullptr;
  QPushButton* btnAutoImport;
  QPushButton* btnImport;
  QPushButton* cxButton6;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillTemplates();
  void ShowSheet();
  void Guarded(const QString& routine, const std::function<void()>& work);

  std::unique_ptr<TImportSteps> steps_;
};

TfmXLSImport* PriceImportForm();
TfmXLSImport* TemplateImportForm();
TfmXLSImport* ClassImportForm();
// Frees the three instances (a project closed, or the program ends).
void FreeXLSImportForms();
