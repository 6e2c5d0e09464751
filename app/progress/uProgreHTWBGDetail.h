#pragma once
// "变更台账明细": the fees of an outside-contract item's ledger entry on the left, the bill rows of
// the chosen fee on the right, typed in or taken from the fee's pricing method; 确定 writes the
// entry's detail of the period. A save that fails is shown and the dialog stays with the rows.
#include "app/progress/uProgreHTWDetail.h"
#include "app/shell/uBaseForm.h"

class QAction;
class QMenu;
class QPushButton;
namespace widgets {
class TreeList;
class TreeNode;
}

class TfmProgreHTWBGDetail : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmProgreHTWBGDetail(QWidget* parent = nullptr);
  ~TfmProgreHTWBGDetail() override;

  // The period's contract, the entry (the row's GUIDC), the period, the row's name and code; a
  // closed period shows its detail only.
  void Init(const QString& contract, const QString& entry, int period, const QString& name, const QString& code,
            bool readOnly = false);
  TChangeDetail Detail;
  int CurrentFee() const { return currentFee_; }
  void SetCurrentFee(int fee);

  // The row commands on the current fee.
  void actAddRowExecute();
  void actInsertRowExecute();
  void actDelSelRowExecute();
  void actLoadFjInfoExecute();
  // "确定": the detail written, then closed; a failure is shown and keeps it open.
  void cxButton1Click();

  widgets::TreeList* TreeList_FY;
  widgets::TreeList* TreeList_QD;
  QMenu* pm1;
  QAction *actAddRow, *actInsertRow, *actDelSelRow, *actLoadFjInfo;
  QPushButton *cxButton1, *cxButton2;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowFees();
  void ShowFeeRows();
  void RefreshFeeMoney();
  void RowEdited(const QModelIndex& index);
  void UpdateCommands();

  int currentFee_ = -1;
  bool readOnly_ = false;
  bool showing_ = false;
};
