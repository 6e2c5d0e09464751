#pragma once
// "人工费调差" of a unit project in the settlement's data-sheet view: every bill item with its settled
// quantity and quota labour, split into the stages of a labour template; each stage's difference
// is its share of the labour times the change of coefficient, summed into its item, and the sheet's
// total goes to "调差合价". A template chosen for an item is written at once (its stages with their
// keys, the former ones marked deleted); a save has the unit's labour fee sheet recomputed.
#include "app/progress/uProSheetFrame.h"

class TfmFinRGFA : public TfmProSheetFrame {
  Q_OBJECT
 public:
  explicit TfmFinRGFA(QWidget* parent = nullptr);
  ~TfmFinRGFA() override;

  db::Query* qryRGFTC;
  TFrameTreeList* gdListRGFTC;
  // The template drop-down's names (live labour templates).
  QStringList TemplateNames;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveTreeList(TFrameTreeList& treeList) override;

  bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) override;
  bool CellOpen(const widgets::TreeNode& node, const QString& field) const override;

  // The stage rule of the cursor row for the changed field.
  void RecalcField(const QString& field);
  // The cursor row's item takes the sums of its stages; the sheet's total goes to "调差合价".
  void SumStages();
  // Every stage from its share (byShare) or its quantity, the items their sums, then SumStages.
  void ApplyRatio(bool byShare);
  // The template of the name for the focused item (written and read again); false when nothing
  // changed.
  bool ApplyTemplate(const QString& name);
  void LoadTemplateNames();

 private:
  void Recount();
  bool GotoKey(const QString& key);
};
