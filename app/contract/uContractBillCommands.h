#pragma once
// The contract ledger window's commands on budget contract bills and visa fee amounts: the bill
// import, view, deletion and clearance of a contract, the pricing file of a fee row, the budget
// program's returned tasks (message 2089), and the entry of visa fee amounts with the annex
// window's reload request (message 2094). The window creates one holder and passes it the two
// messages.
#include "app/tools/uDefine.h"
#include "platform/sys/WindowMessages.h"

#include <QObject>
#include <QString>

class QMenu;
class QPushButton;
class TfmContract;
class TVisaFeeEntry;

class TContractBillCommands : public QObject {
  Q_OBJECT
 public:
  explicit TContractBillCommands(TfmContract& window);

  TVisaFeeEntry* VisaEntry() const { return visaEntry_; }
  // True when the message was one of these commands'.
  bool HandleMessage(quint32 message, sys::LParam lParam);

  // "导入预算合同清单": the module-data question comes before anything is read.
  void actHTQDImportExecute();
  // "导入费用构成文件" of the focused fee row.
  void BtnImportClick();
  // The file dialog; a "*.CJZ" or "*.GCFX" file (any case) goes on to ImportBudgetBill.
  void ChooseBudgetFile(int ownerKind, bool clearOld);
  // Owner kind 1 the selected contract, 2 the focused fee row; file kind 1 package, 2 pricing
  // project. True when the bill was accepted and recorded.
  bool ImportBudgetBill(const QString& file, int ownerKind, bool clearOld, int fileKind);
  // "查看预算合同清单" (kind 1) and "查看组价明细" (kind 2).
  void ShowBudgetBill(int ownerKind);
  void actQueryFyCJZExecute();
  // "删除预算合同清单": the bill, its marks, its linked fee row and annex go in one transaction.
  void actHTQDDeleteExecute();
  // "清标" of the selected contract.
  void actHTTaiQBExecute();
  // The row's data deleted through the calculation engine (mode 0 keeps the row and clears its
  // bill marks), the module roots made sure, the ledger read again.
  void DelHTInfo(const QString& guid, int mode);
  // Message 2089: a pricing task the budget program returned. Gives the state (0 done).
  int ProcessExchangeTask(const TMsgInfoEvent& event);
  // The returned pricing file of a task read into the owner's bill: 0, or 9 no file, 10 not a
  // pricing file, 11 not readable.
  int ImportPricingTaskFile(const QString& file, const QString& guid, int kind, bool clearOld);
  // The same for the file already unpacked into the folder; fileName names the returned file.
  int ImportPricingTaskFolder(const QString& folder, const QString& fileName, const QString& guid, int kind,
                              bool clearOld);

  void FocusContractAnnex();
  void FocusFeeAnnex();
  // The bill buttons follow the ledger entry the window shows: only a named contract has a bill.
  void UpdateBillButtons();

  QPushButton *btnHTQDImport, *btnHTQDQuery, *btnHTQDDelete, *btnHTTaiQB, *btnImport, *btnQueryFyCJZ;
  QMenu* popMenuHT;

 private:
  bool LedgerRowNamed() const;
  QString LedgerGuid() const;
  // Moves the contract data to the selected contract; false when it has no row or no name.
  bool LocateContractData();
  int AnnexFileKind(int ownerKind);
  // After a rollback: the datasets forget what the failed run changed, so a reload writes none of it.
  void DropPendingEdits();
  TfmContract& w_;
  TVisaFeeEntry* visaEntry_;
};
