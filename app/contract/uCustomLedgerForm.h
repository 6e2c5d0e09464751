#pragma once
// What the visa and the correspondence ledger windows share: a list of records of one custom ledger
// (the window's RecordGUID; blank for the standard visa ledger) with their annexes docked beside it,
// the ledger bar ("合同台账", "签证台账" and the custom ledgers), the panel of custom ledgers (add,
// rename, delete), the record commands and the grid layout kept per ledger.
#include "app/shell/uBaseClassC.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class TfmContractFJ;

namespace widgets {
class NavBar;
class NavBarGroup;
class NavBarItem;
}  // namespace widgets

// Writes the custom ledger the custom-ledger dialog has just appended to the dataset, in the project
// transaction; false with the error text when it did not go in.
bool StoreNewCustomLedger(db::Query& ledgers, const QString& routine, QString& failure);

class TfmCustomLedgerForm : public TfmBaseClassC {
  Q_OBJECT
 public:
  // The list's table, the annex source of its records and the bill type of the ledger kind.
  TfmCustomLedgerForm(const QString& table, int annexSource, int billType, QWidget* parent = nullptr);
  ~TfmCustomLedgerForm() override;

  db::Query* qryFjList;  // the annexes of the ledger kind (ContractFjList)
  db::Query* qryTZGL;    // the custom ledgers, for the bar
  widgets::NavBar* MenuTZGL;
  widgets::NavBarGroup* grpTZGL;
  widgets::NavBarItem *item_HTGL, *item_QZTZ;
  QFrame* PnFile;
  TfmContractFJ* FAnnexForm = nullptr;
  QPushButton *btnAddTai, *btnEditTai, *btnDelTai;
  QPushButton *btnAddTZLB, *btnEditTZLB, *btnDelTZLB;
  QPushButton *btnImportSS, *btnExportSS, *btnImportSD, *btnExportSD;
  QPushButton* btnSetGrid;
  // The two rows of commands; a window adds its own panels at their ends.
  QHBoxLayout *upperTools, *lowerTools;
  // The key of the focused record (kept by the detail steps).
  QString FCurrentGUID;

  const int AnnexSource;

  // The ledger's key: the custom ledger's GUIDA, blank for the standard visa ledger.
  QString LedgerGUID() const { return RecordGUID; }
  // The focused record has a name / is used by progress payment or settlement.
  bool RecordNamed() const;
  bool RecordApplied() const;

  void ModuleOpened() override;
  void CollectDataLists() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // The custom ledgers of the bar again, and those of the main window's menu.
  void RefreshLedgerNav();
  // An item of the bar: the contract list, the standard visa ledger or a custom ledger.
  void LedgerItemClick(widgets::NavBarItem* item);
  // "自定义台账": a ledger added or renamed through the custom-ledger dialog and written, on this
  // window's bar or (from the main window's commands) on the main window's; or deleted.
  bool AddCustomLedger(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* ledgers);
  bool RenameCustomLedger(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* ledgers);
  bool DeleteThisLedger();
  // The list's layout of this ledger; "表格设置".
  void LoadGridLayout();
  void ShowGridSettings();
  // The record's list commands; each window has its own rules.
  virtual void ReloadLedger(int focusIndex) = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  // Asks, marks the focused record deleted with its annexes and whatever else goes with it
  // (`alsoDelete`, in the same project transaction), saves, and focuses the same place.
  bool DeleteFocusedRecord(const QString& question, const std::function<void(const QString& key)>& alsoDelete);
  // The datasets the window writes, with their tables.
  virtual std::vector<std::pair<db::DataSet*, QString>> SavedDataSets() const = 0;
  // Writes the windows' datasets (rows without a name never), in one project transaction.
  bool SaveLedgerData();
  // Whether a dataset the window writes holds a change not yet written.
  bool EditsPending() const;
  // Empties the datasets the window writes, in memory only, before their rows are read again (the
  // custom ledgers of the bar stay).
  void DropHeldRows();
  QString table_;

 private:
  bool navReady_ = false;
};
