#pragma once
// The contract list window's commands on budget contract bills: a contract (or one of its fee
// rows) takes a cost-data package, or a pricing-project file converted into one by the pricing-file
// interface library, through the contract bill window; the file becomes the owner's annex, the
// contract is marked and its linked fee row carries the total. Also viewing and clearing the bill.
#include <QObject>
#include <QString>

class QMenu;
class QPushButton;
class TfmContractTai;
namespace db {
class Query;
}

class TContractListBillCommands : public QObject {
  Q_OBJECT
 public:
  explicit TContractListBillCommands(TfmContractTai& window);

  // Owner kind 1 the list's current contract, 2 its focused fee row. True when the bill was
  // accepted and every change went in (one transaction).
  bool ImportBudgetBill(int ownerKind);
  void ShowBudgetBill(int ownerKind);
  // The contract's bill, marks and bill annexes go in one transaction; its linked fee row stays.
  bool ClearBudgetBill();

  // The commands with their refusals.
  void actHTQDImportExecute();
  void actHTQDDeleteExecute();
  void BtnImportClick();
  void actQueryFyCJZExecute();

  // The annexes of the contracts (source 3): the window's own when it has them.
  db::Query* Annexes() const { return annexes_; }
  // The fee rows' file buttons for a named contract, and the bill commands that change data only
  // while the contract is not applied.
  void EnableFeeEditing(bool named, bool applied);

  QPushButton *btnImport, *btnQueryFyCJZ;
  QMenu* popMenuHT;

 private:
  QString OwnerGuid() const;
  void EnsureAnnexes();
  bool Applied() const;
  TfmContractTai& w_;
  db::Query* annexes_ = nullptr;
};
