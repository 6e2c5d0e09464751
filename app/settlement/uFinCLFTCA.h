#pragma once
// "材料调差表" of a leaf material class in the settlement's data-sheet view: the class's materials and
// under each its stages; a stage's settlement price by the risk band or as typed, its difference
// to the bid price and their total, summed into the material; the sheet's total goes to
// "调差合价", and a save has the class's fee sheet recomputed.
#include "app/progress/uProSheetFrame.h"

#include <functional>

class TfmFinCLFTCA : public TfmProSheetFrame {
  Q_OBJECT
 public:
  explicit TfmFinCLFTCA(QWidget* parent = nullptr);
  ~TfmFinCLFTCA() override;

  db::Query* qryCLTC;
  TFrameTreeList* gdListCLTC;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveTreeList(TFrameTreeList& treeList) override;

  bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) override;
  bool CellOpen(const widgets::TreeNode& node, const QString& field) const override;

  // The row rule of the cursor row for the changed field.
  void RecalcField(const QString& field);
  // The materials take the sums of their stages; the sheet's total goes to "调差合价".
  void RecalcStages();
  // Every stage recalculated from its quantity, then RecalcStages.
  void ApplyRatio();
  // 结算单价生产方式 of the cursor row; a material gives it to its stages.
  void SetPricing(const QString& method);

  // The class's stored rows, deleted ones too, changed by a command and written at once; then the
  // sheet is read again and its figures recalculated and written. False when a write failed.
  bool ChangeRows(const std::function<void(db::DataSet& rows)>& change);
  // The class's live rows as a spreadsheet import fills them (written and read again afterwards).
  db::Query* ImportRows();
  // After an import of the field: every stage recalculated for it, the figures written.
  void AfterImport(const QString& field);
  db::Query* qryCLTCRows;

 private:
  bool WriteRows();
};
