#pragma once
// "取费表" of a node's labour or material price adjustment in the data-sheet view: the node's fee
// items (made once from the fee template), whose formula and rate the user may change. A save posts
// the fee total into the period's fee tree, the payment figures and the period fee summary; the
// adjustment sheets of the node call RecalcAndSave after their own save.
#include "app/progress/frames/uBaseFarme.h"

class QMenu;
namespace widgets {
class TreeList;
}

class TfmAdjustFeeFrame : public TfmBaseFarme {
  Q_OBJECT
 public:
  // kind: progress::kLabourFeeItems or progress::kMaterialFeeItems.
  TfmAdjustFeeFrame(int kind, const QString& queryName, const QString& gridName, QWidget* parent);
  ~TfmAdjustFeeFrame() override;

  db::Query* qryFees;
  widgets::TreeList* gdFees;
  QMenu* pmFees;
  QAction* actReSum;
  QAction* actReloadFees;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  bool RowsLocked() const override { return closed_; }

  // A text typed into JSJC or Tax of the current item, then every item computed; false when not
  // taken (closed period, no row, other field, a computation under way).
  bool EditFee(const QString& field, const QString& text);
  // The items computed for the node's adjustment amount and saved, the total posted.
  void RecalcAndSave();
  // The total ("合计") posted; false when there is none or the period is closed.
  bool PostTotal();
  // "重新计算汇总" and "重新加载取费项" (the items replaced from the template, in one transaction).
  void ReSum();
  void ReloadFeeItems();

 private:
  void Guarded(const QString& routine, const std::function<void()>& work);
  const int kind_;
  bool closed_ = false;
  bool calculating_ = false;
  bool posted_ = false;
};

class TfmProRGFTCHZ : public TfmAdjustFeeFrame {
  Q_OBJECT
 public:
  explicit TfmProRGFTCHZ(QWidget* parent = nullptr);
};

class TfmCLFTCHZ : public TfmAdjustFeeFrame {
  Q_OBJECT
 public:
  explicit TfmCLFTCHZ(QWidget* parent = nullptr);
};
