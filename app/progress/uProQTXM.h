#pragma once
// "其他项目" of a unit work in the data-sheet view: the six blocks of the contract's other items
// (provisional sums, specialist provisional prices, day work, the general contractor's service fee,
// visas and claims, other) with the period's figures of every row. The sheet is built on its first
// load by the progress window's fill. On a contract row the declared and approved quantity, rate or
// amount is typed; the row follows by the progress window's rule, the money goes up into the block
// roots and the block totals and their sum to their variables. A save recomputes the unit work's
// fee summary.
#include "app/progress/frames/uBaseFarme.h"

class TfmProFYHZ;
namespace widgets {
class TreeList;
}

class TfmProQTXM : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProQTXM(QWidget* parent = nullptr);
  ~TfmProQTXM() override;

  db::Query* qryHTNQTXM;
  widgets::TreeList* gdViewHTNQTXM;
  bool FRollingUp = false;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  bool RowsLocked() const override { return closed_; }

  // The period's rows of the node from the contract's other items.
  void BuildOtherItems();
  // A typed text on the current row; false when the cell may not take it (nothing changes then).
  bool EditField(const QString& field, const QString& text);
  // Whether the current row's cell opens for typing.
  bool FieldEditable(const QString& field) const;
  // The row rule of the current row for an entry of the field.
  void RecalcField(const QString& field);
  // The money of the current row up into its ancestors, then the block totals.
  void RollUpToParents(const QString& field);
  void PushGroupTotals();
  TfmProFYHZ* FeeSummaryFrame();

 private:
  bool closed_ = false;
};
