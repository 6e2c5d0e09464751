#pragma once
// "批量导入工程量", the match preview of the spreadsheet quantity import: per unit project how many
// bill items found a sheet row, per bill item its matched row with the quantities; links made or
// removed by hand, and the import started from here. It works on the wizard's tables in place.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class TBillMatchTree;
class TPanelButton;
class TXlsQuantityImport;
namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

class TfmImportJDGCLByXLSView : public QDialog {
  Q_OBJECT
 public:
  explicit TfmImportJDGCLByXLSView(TXlsQuantityImport& model, QWidget* parent = nullptr);
  ~TfmImportJDGCLByXLSView() override;

  // Shows "工程量导入:" with the radios, the one of the mode checked; a click tells OnModeChanged.
  void ShowModeChoice(int mode);
  std::function<void(int mode)> OnModeChanged;
  void SetFBFXBills(db::DataSet* bills);
  void SetCSXMBills(db::DataSet* bills);
  // Binds the unit-project tree and recounts its bill items and matches.
  void SetUnitTree(db::DataSet* units);
  // Runs the wizard's import with the mode; true closes the preview with OK.
  std::function<bool(int mode)> OnImport;
  int Mode = -1;

  void ClickUnit();              // the bills of the focused unit project
  void ShowPart(int part);       // "分部分项" / "措施项目"
  void ApplyShowDetail();        // "显示匹配详情"
  void LinkCurrent(bool relink); // "关联" / "修改" on the focused bill item of the shown part
  void UnlinkCurrent();          // "取消关联"
  void ImportClick();            // "导入匹配结果"
  void BackClick();              // "返回"
  // One column per import target under "工程量" (own sub-bands when there are several).
  void BuildQuantityColumns();

  widgets::TreeList* TreeUnits;
  TPanelButton* plFBFX;
  TPanelButton* plCSXM;
  QStackedWidget* pgBills;
  TBillMatchTree* BillTrees[2];
  QCheckBox* chkShowDetail;
  QLabel* lblGCLKind;
  QRadioButton* rbSS;
  QRadioButton* rbSD;
  TPanelButton* plImport;
  TPanelButton* plBack;

 private:
  TXlsQuantityImport& model_;
  int part_ = 0;
  bool choiceShown_ = false;
};
