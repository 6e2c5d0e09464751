#pragma once
// "XLS文件内容显示": the rows of one worksheet turned into rows of a caller's dataset (the model is
// TImportXLSModel). ImportExcel replaces the target's rows by the imported ones; ImportExcelEdit
// updates the target rows of equal code and name. Other windows drive the dialog directly: create
// it, set ImportMode (and TrimCells), SetTargetFields, OpenWorkbook, show it modally and, on OK
// with SaveFailed false, read kmtXls.
#include "app/import/uImportXLSModel.h"
#include "app/shell/uBaseForm.h"

#include <memory>

class QComboBox;
class QPushButton;
namespace widgets {
class GridColumn;
class GridView;
}  // namespace widgets

class TfmImportXLS : public TfmBaseForm, public TImportXLSModel {
  Q_OBJECT
 public:
  explicit TfmImportXLS(QWidget* parent = nullptr);
  ~TfmImportXLS() override;

  // A given path is used as it is; an empty one asks for a file. False when no workbook was
  // chosen. A workbook that cannot be read raises TImportError naming it.
  bool OpenWorkbook(const QString& path);

  // "打开文件": another workbook; an unreadable one is shown and the loaded sheet stays.
  void actOpenExcelExecute();
  // "工作表选择：": the chosen sheet loaded and matched.
  void cxComboBox1PropertiesEditValueChanged();
  // The column chosen for the current field row.
  void kmtFieldSSColSetText(const QString& text);
  void actMarkDataNExecute();  // "标示无效数据"
  void actMarkDataYExecute();  // "置有效数据"
  void cxButton2Click();       // "辅助识别无效数据"
  void actDelExecute();        // "删除无效数据(&D)"
  // OK runs the check and the fill; true when the dialog may close.
  bool FormCloseQuery(int result);

  bool Shown = false;
  widgets::GridView* TabViewField;
  widgets::GridView* TabViewXls;
  widgets::GridColumn* colCaption;
  widgets::GridColumn* colSSCol;
  widgets::GridColumn* colMark;
  QComboBox* cxComboBox1;
  QPushButton* btnOpen;
  QPushButton* btnMarkN;
  QPushButton* btnMarkY;
  QPushButton* cxButton2;
  QPushButton* btnDel;
  QPushButton* btnOK;
  QPushButton* btnClose;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The sheet grid and the column drop-down after a sheet was loaded.
  void ShowSheetColumns();
  void LoadChosenSheet(int index);

  std::unique_ptr<TImportSteps> steps_;
};

// Replaces the target's rows by the rows of a worksheet, each with a new GUIDA and the given
// GUIDB, GUIDC and HTGUID; the key fields (";"-separated) must be mapped. fileName gets the chosen
// workbook. False when nothing was imported.
bool ImportExcel(db::DataSet& target, QString& fileName, const QString& guidB, const QString& guidC,
                 const QString& htGuid, const QString& keyFields);
// The rows of a worksheet in the target's layout (fields tagged -1 left out) into `rows`, the target
// itself untouched: `workbook` is opened as given or asked for and comes back as chosen. False when
// no workbook was taken or the dialog did not end with a successful fill.
bool ImportWorkbookRows(db::DataSet& target, const QString& keyFields, QString& workbook, db::MemTable& rows);
// Updates the target's rows of equal Code and Name from a worksheet; its filter, current row and
// controls come back. The second argument of some callers is not used.
bool ImportExcelEdit(db::DataSet& target, int unused = 0);
