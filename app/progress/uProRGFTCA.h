#pragma once
// "人工费调差" of a unit work in the data-sheet view: every bill item of the unit work with its
// contract quantity and labour cost, and the period's settled quantity, its labour cost and the two
// labour coefficients typed on it. The settled quantity and its labour cost keep the contract's
// proportion, the price difference follows from the coefficients, the item sums its detail rows
// and the sheet's total goes to "调差合价". A save writes the grid and then recomputes and saves
// the unit work's labour fee sheet.
//
// A bill item without a row of the period becomes one on its first edit.
#include "app/progress/uProSheetFrame.h"

class TfmProRGFTCHZ;

class TfmProRGFTCA : public TfmProSheetFrame {
  Q_OBJECT
 public:
  explicit TfmProRGFTCA(QWidget* parent = nullptr);
  ~TfmProRGFTCA() override;

  db::Query* qryRGFTC;
  TFrameTreeList* gdListRGFTC;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveTreeList(TFrameTreeList& treeList) override;

  // The row rule of the row at the row cursor for an entry of the field.
  void RecalcField(const QString& field);
  // The cursor row's item from its detail rows, the sheet's total into the context.
  void RecalcTotals();
  bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) override;
  bool CellOpen(const widgets::TreeNode& node, const QString& field) const override;

  TfmProRGFTCHZ* AdjustSummaryFrame();
};
