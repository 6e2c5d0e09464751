#pragma once
// "工程量汇总查询": a contract's bill items of one period summed by statistics item within a
// statistics trade, one tab per trade; merging and resetting items, setting the
// trades and the export to a workbook. The rules live in TTradeStatistics.
#include "app/import/uProgressWorkbooks.h"
#include "app/progress/uProgreStatistics.h"
#include "platform/db/MemTable.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QPushButton;
namespace widgets {
class TreeList;
}

class TfmQryProgreByZYTJ : public QDialog {
  Q_OBJECT
 public:
  TfmQryProgreByZYTJ(const QString& contract, int period, QWidget* parent = nullptr);
  ~TfmQryProgreByZYTJ() override;

  QString ContractGUID;
  int Period = 0;
  QString CurrentSpecialty;

  // The trades with unit works as tabs (the defaults made first when the contract has none).
  void BuildSpecialtyTabs();
  void LoadPeriods();
  // The current trade's items with the period's sums, the first focused.
  void RunQuery();
  // One top-level node per item (GUIDC, Name, Unit, SID, HBTag), with its figures when it has any;
  // focus changes wait for the end, then the first node is focused and its detail shown.
  void FillItemTree(const std::vector<QVariantList>& items, const QHash<QString, TTradeFigures>& figures);
  void ShowItemDetail();
  // direction 1 moves the tabs right (back to the start), -1 left.
  void ScrollTabs(int direction);
  void ChooseTrade(int index);
  void ChoosePeriod(int index);
  void MergeTicked();
  void ResetTicked();
  void TickAll(bool ticked);
  void SetTrades();
  void ExportExcel();
  QStringList TickedKeys() const;
  int TabCount() const { return int(tabs_.size()); }
  QPushButton* Tab(int index) const { return tabs_[size_t(index)]; }
  int TabShift() const { return tabShift_; }

  QWidget* plTop;
  QWidget* plTabs;
  QPushButton* btnTabLeft;
  QPushButton* btnTabRight;
  QComboBox* cbPeriodLabel;
  QPushButton *btnExport, *btnSetZY, *btnMerge, *btnReset;
  widgets::TreeList* gdTreeList;
  widgets::TreeList* gdDetailList;
  db::MemTable Items;
  db::MemTable Details;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildTrees();
  void FillItemDetail();
  void PlaceTabs();
  // Runs a change of the statistics; its error is shown once, after the rollback.
  bool Change(const std::function<void()>& work);
  int TabsWidth() const;

  progress::TTradeStatistics stats_;
  std::vector<QPushButton*> tabs_;
  std::vector<QString> tradeKeys_;
  std::vector<int> periods_;
  int tabShift_ = 0;
  bool filling_ = false;
  bool shown_ = false;
};
