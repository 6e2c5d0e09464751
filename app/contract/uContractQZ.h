#pragma once
// "签证台帐": the visas of one visa ledger, the fee rows that make up the focused visa's amount, each
// priced on the submitted and on the approved side by one of the pricing methods, the visas'
// annexes, and the ledger's exchange files. A visa used by progress payment or settlement is locked.
#include "app/contract/uCustomLedgerForm.h"

class QMenu;
class QPushButton;

namespace widgets {
class GridView;
}

class TfmContractQZ : public TfmCustomLedgerForm {
  Q_OBJECT
 public:
  explicit TfmContractQZ(QWidget* parent = nullptr);
  ~TfmContractQZ() override;

  db::Query* qryQZB;  // the live fee rows of the project's visas
  widgets::GridView* gdListQZB;
  QPushButton *btnFYAdd, *btnFYInsert, *btnFYDelete;
  QPushButton *btnFilter, *btnUnFilter, *btnSetColor;
  // The method menus of the submitted (pmSS) and approved (pmSD) side.
  QMenu *pmSS, *pmSD;
  // A side's menu state: its stored method code (see VisaMethodState).
  int FSSState = 0;
  int FSDState = 0;
  int FFeeCounter = 1;

  // LoadLedger of the Parts: the three datasets read again, the row at the index focused.
  void ReloadLedger(int focusIndex) override;
  // The focused visa's fee rows (three blank ones when it has none), its annexes and locks.
  void ShowDetail();
  void LoadData() override;
  void AddInfo() override;
  void EditInfo() override;
  void DeleteInfo() override;
  bool SetApplied(const QString& guid, int value) override;
  void SaveModuleData() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // The visa's Money and each fee row's CEMoney from the rounded amounts.
  void SumFeeRows();
  void UpdateFeeButtons();
  void SetAppliedLock(bool applied);
  bool VisaApplied() const;
  void AddFeeRow();
  void InsertFeeRow();
  // The selected fee rows (or only the row with the key) with their annexes and pricing rows.
  void DeleteFeeRows(const QString& onlyRow = QString());
  // "执行过滤" / "取消过滤": the focused visa's applied mark.
  void SetFocusedApplied(int value);
  bool Save() { return SaveLedgerData(); }

  // ---- pricing of a fee row's side ----
  void UpdateMethodMenus(int side);
  // The menu of the side under its method cell, its state read from the row first.
  void PopupMethodMenu(int side);
  void ChooseManual(int side);
  void PriceFeeFromContractBill(int source, int side);
  void PriceFeeFromCJZ(int side);
  void PriceFeeFromQuantities(int side);
  void ShowPricingDetail(int side);
  // The annex of the focused fee row for the side (2 when the approved column is focused).
  void LocateFeeAnnex(int side);
  // The four exchange commands.
  void ExchangeDataFile(int direction, int kind, const QString& caption);

 protected:
  std::vector<std::pair<db::DataSet*, QString>> SavedDataSets() const override;
  void showEvent(QShowEvent* event) override;

 private:
  QMenu* BuildMethodMenu(int side);
  // The frame of a pricing choice: the name check, then the choice; on success the state, the
  // menus and the save; the annex follows for every method but manual.
  void RunPricing(int side, bool focusAnnex, const std::function<bool()>& price);
  bool FeeNamed() const;
  bool PlaceholdersShown() const;
  void ShowPlaceholders();
  void BindFields();
  int FocusedSide() const;
  bool shownOnce_ = false;
};

// Registers "TfmContractQZ" for OpenModuleForm.
void RegisterContractQZForm();
