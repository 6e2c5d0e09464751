#pragma once
// "其他项目" of a unit project in the settlement's data-sheet view: provisional sums, specialist
// provisional prices, day work, the general contractor's service fee, visas and claims, other.
// The rows are made once by the settlement builder; on a priced row the settled quantity (day work,
// visas and claims) or amount is typed, the row follows by the settlement's row rule, the amounts
// go up into the groups and the group totals to their fee-formula variables.
#include "app/progress/frames/uBaseFarme.h"

class TfmFinHTNFYHZ;
namespace widgets {
class TreeList;
}

class TfmFinHTNQTXM : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNQTXM(QWidget* parent = nullptr);
  ~TfmFinHTNQTXM() override;

  db::Query* qryJSQTXM;
  widgets::TreeList* TreeList_JSQTSM;
  bool FRollingUp = false;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;

  void BuildOtherItems();
  // Whether the current row's cell opens for typing.
  bool FieldEditable(const QString& field) const;
  // A typed settled quantity or amount; false when the row takes none (nothing changes then).
  bool EditField(const QString& field, const QString& text);
  void RecalcField(const QString& field);
  // The settled amounts summed up the current row's ancestors, then the group totals.
  void RollUpToParents(const QString& field);
  void PushGroupTotals();
  TfmFinHTNFYHZ* FeeSummaryFrame();
};
