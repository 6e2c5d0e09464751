#pragma once
// "措施项目" of a unit project in the settlement's data-sheet view: the total-price measures
// (IsType 0) and the unit-price measures (IsType 1) of the contract bill in one tree, each with its
// settlement way — "按实结算" (rate on the fee base), "总价包干" (the contract sum) or "可调措施"
// (contract price on the settled quantity). The rows and their first ways are the settlement
// builder's, made once. An edit recalculates the row by the rule of its kind, goes down to the rows
// below and up to the headings, and the three measure totals go to their variables. A save writes
// the sheet and hands the resource rows and the fees on.
#include "app/progress/frames/uBaseFarme.h"

class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class TfmFinHTNFYHZ;
class TfmFinHTNGLJHZ;
namespace widgets {
class TreeList;
}

class TfmFinHTNCSXMA : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNCSXMA(QWidget* parent = nullptr);
  ~TfmFinHTNCSXMA() override;

  db::Query* qryJSCSXM;
  db::Query* qryJSDJCSFXW;  // the unit-price measures' beyond-risk compositions
  widgets::TreeList* gdListCSXM;
  QStackedWidget* pcBottom;
  QToolButton *btnXMTZ, *btnGCLJSS, *btnRemarks;
  QPlainTextEdit *mmXMTZ, *mmGCLJSS, *mmRemarks;
  bool Busy = false;
  TSelfData& TotalPriceContext() { return FJGJSSelfData.JSQDZJCSXM; }
  TSelfData& SafetyContext() { return FJGJSSelfData.JSQDZJCSXM_AQWMSG; }
  TSelfData& UnitPriceContext() { return FJGJSSelfData.JSQDDJCSXM; }

  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;

  bool FieldEditable(const QString& field) const;
  // A typed rate, settled quantity or chosen way; false when the row takes none.
  bool EditField(const QString& field, const QString& text);
  // The row rule of the current row's kind for a changed field.
  void RecalcField(const QString& field);
  // The current row's edit to the rows below it of its kind, the headings above, the kind's totals.
  void RecalcAll(const QString& field);
  // The itemised works' labour as the fee base of the rate-settled total-price measures.
  void ApplyLabourBase(double base);
  // The drop-down of the way: unit-price rows know two ways, total-price rows three.
  static QStringList WaysOf(int kind);

  TfmFinHTNGLJHZ* ResourceSummaryFrame();
  TfmFinHTNFYHZ* FeeSummaryFrame();

 private:
  void PostTotals(int kind);
  void ShowBottom();
  void MemoEdited(QPlainTextEdit* memo, const QString& field);
  bool showingBottom_ = false;
};
