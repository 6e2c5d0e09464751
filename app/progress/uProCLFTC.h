#pragma once
// "材料费调差" of a material class in the data-sheet view: each material's settlement price by the
// risk band or as typed, its price difference and adjustment money; the sheet's total goes to
// "调差合价", and a save recomputes and saves the class's fee sheet.
#include "app/progress/frames/uBaseFarme.h"

namespace widgets {
class TreeList;
}
class TfmCLFTCHZ;

class TfmCLFTC : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmCLFTC(QWidget* parent = nullptr);
  ~TfmCLFTC() override;

  db::Query* qryCLTC;
  widgets::TreeList* gdCLTC;

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  bool RowsLocked() const override { return closed_; }

  // A text typed into JPrice, CGPrice, TZFW, GS or JSDJ of the current row (JSDJ only while the
  // row's price is typed, "直接录入"); false when not taken.
  bool EditCell(const QString& field, const QString& text);
  // The row rule of the current row after a change of the field.
  void RecalcRow(const QString& field);
  // The rule for every row, then the total.
  void RecalcAllRows(const QString& field);
  // The sheet's total into the context and "调差合价".
  void SumAdjustment();
  TfmCLFTCHZ* FeeSummaryFrame();

 private:
  bool closed_ = false;
};
