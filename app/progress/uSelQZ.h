#pragma once
// "合同台帐费用选择": the approved entries of a contract's ledgers that the caller's node may take in
// (none that a live row of another period or settlement node uses), ticked where the caller already
// holds them and locked where it carries them over. The ticks stay in memory; the caller reads
// qrySel after 确定. Progress payment (mode 2), the settlement (mode 1) and the frame-based windows
// drive it alike.
#include "app/shell/uBaseForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class GridView;
}

class TfmSelQZ : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmSelQZ(QWidget* parent = nullptr);
  ~TfmSelQZ() override;

  enum TMode { ModeSettlement = 1, ModeProgress = 2 };
  // Set by the caller: the mode, the contract whose entries are offered, the caller's node.
  int Mode = ModeProgress;
  QString ContractGUID;
  QString OwnerGUID;

  // The filter kinds of the mode.
  void InitFilter();
  // The offered entries (qrySel).
  void LoadList();
  // Ticks (IsSel, Ver 1) the entries the caller's rows hold (their GUIDC), with the rows' ProID.
  void ApplySelection(db::DataSet& held);
  void MarkHeldEntries(db::DataSet& held) { ApplySelection(held); }
  // "全选" / "全消": every shown entry but the carried ones (ProID 1).
  void SetAllChecks(int value);
  // "执行过滤": the kind's field holding the typed text (without regard to case, the text as it
  // stands); "取消过滤".
  void ApplySearch();
  void ClearSearch();

  db::Query* qrySel;
  QComboBox* cbType;
  QLineEdit* edtValue;
  QPushButton *btnSearch, *btnClear, *btnSelAll, *btnUnSel, *btnOK, *btnCancel;
  widgets::GridView* gdListView;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyShown();
  int searchKind_ = -1;  // 0 Code, 1 Name
  QString searchText_;
};
