#pragma once
// "工程量汇总查询": a contract's bill items of one period summed by statistics item within a
// statistics specialty, one tab per specialty; merging and resetting items, setting the
// specialties and the export to a workbook. The rules live in TSpecialtyStatistics.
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

  // The specialties with unit works as tabs (the defaults made first when the contract has none).
  void BuildSpecialtyTabs();
  void LoadPeriods();
  // The current specialty's items with the period's sums, the first focused.
  void RunQuery();
  void ShowItemDetail();
  // direction 1 moves the tabs right (back to the start), -1 left.
  void ScrollTabs(int direction);
  void ChooseSpecialty(int index);
  void ChoosePeriod(int index);
  void MergeTicked();
  void ResetTicked();
  void TickAll(bool ticked);
  void SetSpecialties();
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

  progress::TSpecialtyStatistics stats_;
  std::vector<QPushButton*> tabs_;
  std::vector<QString> specialtyKeys_;
  std::vector<int> periods_;
  int tabShift_ = 0;
  bool filling_ = false;
  bool shown_ = false;
};
