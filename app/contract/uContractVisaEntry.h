#pragma once
// The entry of a visa's fee amounts in the ledger window: the entry menus of the submitted and the
// approved amount, the entries themselves (typed, from a pricing file, a cost-data package or an
// audit pricing file, the visa pricing windows), the annex of an entry, the reload request of the
// annex window and the visa exchange files.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class TfmContract;

class TVisaFeeEntry : public QObject {
  Q_OBJECT
 public:
  explicit TVisaFeeEntry(TfmContract& window);

  QMenu* pmQZSS;  // submitted amount
  QMenu* pmQZSD;  // approved amount
  // The current entry mode of each side (the stored codes once an entry is made).
  int FSSMode = 0;
  int FSDMode = 0;

  // Shows the side's menu items for the two modes; mode 1 also writes the label "手动录入".
  void UpdateEntryMenus(int side);
  // Every entry item of both menus (viewing an entry, "查看组价明细", stays): off for a visa the
  // modules use or that is approved.
  void SetEntriesEnabled(bool enabled);
  // The entry cell's button: both modes from the focused row's codes, then the side's menu.
  void PrepareMenuFor(int side);
  void PopupMenu(int side);

  // The entries; each runs in the common frame (name check, mode, menus, save, annex focus).
  void EnterManually(int side);
  void ImportPricingFile(int side);
  void ImportAuditFile();
  void ImportPackage(int side);
  void ImportFromContractBill(int source, int side);
  // With a workbook (the annex window's reload) the rows are read from it before the window shows.
  void ImportQuantities(int side, const QString& workbook = QString());
  void NewPricingFile(int side);
  void ShowEntryDetail(int side);
  // Message 2094: reload the quantity pricing of the fee row with that key.
  void ReloadQuantities(const QString& feeGuid, int side, const QString& workbook);
  // "导入送审数据", "导出送审数据", "导入审定数据", "导出审定数据".
  void ExchangeDataFile(const QString& caption);

  // Selects the annex row of the focused fee row that belongs to the focused column's side.
  void FocusVisaFeeAnnex(bool approvedColumn);

 private:
  // The visa is used by the modules or has passed its audit: its pricing is only looked at.
  bool VisaLocked() const;
  // kind 1 pricing file, 2 package, 3 audit pricing file (side 0).
  bool ImportFromPricingFile(int side, int kind);
  void RunEntry(int side, int modeOnSuccess, bool focusAnnex, const std::function<bool()>& entry);
  QMenu* BuildMenu(int side);
  TfmContract& w_;
};

