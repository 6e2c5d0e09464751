#pragma once
// "选择调差内容": the materials of the contract's resource summary that the current material class
// may adjust (those adjusted in no class or in this one), one row per code, name, unit and
// model with the settled quantity summed; those already in the class come ticked. The
// caller reads qryUnSel: Ver 1 and unticked to remove, ticked and Ver other than 1 to add.
#include "app/shell/uBaseForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class GridView;
}

class TfmFinishWork_SelCLTC : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFinishWork_SelCLTC(QWidget* parent = nullptr);
  ~TfmFinishWork_SelCLTC() override;

  QString ContractGUID;
  QString ClassGUID;
  db::Query* qryUnSel;

  void QueryUnselected();
  // The rows of the class's material dataset ticked, with Ver 1 (matched on Code, Name, GGXH, Unit).
  void MarkSelected(db::DataSet& materials);

  // ---- commands ----
  void btnSelAllClick();
  void btnUnSelClick();
  // By "材料编码" (index 0) or "材料名称" (1), rows whose field contains the text.
  void ExecuteFilter(int fieldIndex, const QString& text);
  void CancelFilter();

  bool CanSaveData() override { return false; }

  widgets::GridView* gdView;
  QComboBox* cbbFilterType;
  QLineEdit* edtFilter;
  QPushButton *btnFilter, *btnCancelFilter, *btnSelAll, *btnUnSel, *btnOK, *btnCancel;

 private:
  void SetAllShown(int value);
};
