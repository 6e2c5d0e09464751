#pragma once
// "工料机汇总" of a unit project in the settlement's data-sheet view: the contract's resources with
// their settled quantities, prices and amounts, which the itemised works and measures hand over.
// Only the remark is typed here. Rows are made once, with all their keys, by the settlement
// builder; a resource added to the bill later is written whole at its first edit. After a save
// the material adjustment follows the settled quantities.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}

class TfmFinHTNGLJHZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNGLJHZ(QWidget* parent = nullptr);
  ~TfmFinHTNGLJHZ() override;

  db::Query* qryJSGLJHZ;
  widgets::TreeList* TreeList_JSGLJHZ;

  // The base's hooks; a resource listed without a settlement row (added to the bill after the
  // unit's rows were made) is written whole, keys and all, once it is edited.
  void InitFrame() override;
  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  // The current row after a change of "JSMoney" or "TJ_JS"; other fields change nothing.
  void RecalcField(const QString& field);
  // The resource rows of the itemised works or of the measures taken over, then RecalcTotals.
  void TakeOverItemisedWorks(const db::DataSet& sheet);
  void TakeOverMeasures(const db::DataSet& sheet);
  // Quantities and amounts from both parts, then the owner-supplied materials' variable.
  void RecalcTotals();
};
