#pragma once
// The fee sheets of the settlement's price adjustments in the data-sheet view: 人工费调差取费表 of a
// unit project (TfmFinRGFHZ) and 材料费调差取费表 of a leaf class (TfmFinCLFTCHZ). Fee rows made
// once from the fee templates by the settlement builder; a typed base or rate recomputes every fee
// row and posts the total ("合计") into the node's summary row, up the tree and into the fee
// detail. Both sheets post it again after they were written.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmFinAdjustFees : public TfmBaseFarme {
  Q_OBJECT
 public:
  ~TfmFinAdjustFees() override;

  db::Query* Fees() const { return fees_; }
  widgets::TreeList* Grid() const { return grid_; }

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  // The node's fee rows from the templates (with deleteFirst the node's rows of the page go first).
  void AddFeeRows(int kind, const QString& node, bool deleteFirst, const QString& page);
  // The total into the node's summary row, its ancestors and the fee detail; nothing without "合计".
  void ReSum();
  void RecalcAndSave();
  // 计算基础 as typed, 费率 rounded as a rate; then every fee row and ReSum.
  void JSJCSetText(db::Field& field, const QString& text);
  void TaxSetText(db::Field& field, const QString& text);

 protected:
  // kind 4 labour, 6 material.
  TfmFinAdjustFees(QWidget* parent, int kind, const char* queryName, const char* gridName);
  // The key the remembered row is stored under.
  virtual QString FocusKey() const = 0;

 private:
  void Recalc();
  int kind_;
  bool busy_ = false;
  db::Query* fees_;
  widgets::TreeList* grid_;
};

class TfmFinRGFHZ : public TfmFinAdjustFees {
  Q_OBJECT
 public:
  explicit TfmFinRGFHZ(QWidget* parent = nullptr) : TfmFinAdjustFees(parent, 4, "qryRGFTCQF", "TreeList_RGFTCQF") {}

 protected:
  QString FocusKey() const override { return FSelfData.TreeGUIDC + QStringLiteral("Focused"); }
};

class TfmFinCLFTCHZ : public TfmFinAdjustFees {
  Q_OBJECT
 public:
  explicit TfmFinCLFTCHZ(QWidget* parent = nullptr) : TfmFinAdjustFees(parent, 6, "qryCLTCQF", "TreeList_CLTZQF") {}

 protected:
  QString FocusKey() const override { return FSelfData.TreeGUIDA + QStringLiteral("Focused"); }
};
