#pragma once
// The outside-contract pages of the settlement's data-sheet view. TfmFinQZ: the visas, changes or
// claims of the contract (the context's IsType), rows from the contract ledger of which only the
// remark is typed here. TfmFinQZOther: the other costs, rows from the ledger and rows typed by
// hand. After each save the kind's total goes into the contract's fee-detail line.
#include "app/progress/frames/uBaseFarme.h"

class QAction;
class QLabel;
namespace widgets {
class TreeList;
}

class TfmFinQZ : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinQZ(QWidget* parent = nullptr) : TfmFinQZ(parent, "qryQZHZ", "gdQZHZ") {}
  ~TfmFinQZ() override;

  db::Query* Rows() const { return rows_; }
  widgets::TreeList* Grid() const { return grid_; }

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;
  // The kind's total into its fee-detail line.
  void PostTotal();

 protected:
  TfmFinQZ(QWidget* parent, const char* queryName, const char* gridName);
  virtual int Kind() const { return FSelfData.IsType; }
  virtual QStringList RequiredFields() const { return {}; }
  virtual void BindFields() {}

 private:
  db::Query* rows_;
  widgets::TreeList* grid_;
};

class TfmFinQZOther : public TfmFinQZ {
  Q_OBJECT
 public:
  explicit TfmFinQZOther(QWidget* parent = nullptr);

  db::Query* qryQTHZ;
  widgets::TreeList* gdQTHZ;
  QAction *actTZ_QT_Add, *actTZ_QT_Del;
  QLabel* lblHint;

  void actTZ_QT_AddExecute();
  void actTZ_QT_DelExecute();
  // A code another visible row holds is refused with "存在相同编号费用".
  void StringField143SetText(db::Field& field, const QString& text);
  // An amount only on a named hand row.
  void qryQTHZMoneySetText(db::Field& field, const QString& text);

 protected:
  int Kind() const override;
  // A row without a name is not written.
  QStringList RequiredFields() const override;
  void BindFields() override;
};
