#pragma once
// "分部分项" of a unit project in the settlement's data-sheet view: the settled itemised works as a
// tree. On a bill item the settled quantity, the risk coefficient and the beyond-risk price are
// typed; the row splits its quantity into the part within the risk range (contract price) and the
// part beyond it, the rows below take their share, the headings above and the sheet totals (into
// "分部分项清单合计") follow. A save writes the sheet, then hands the resource rows to the resource
// summary, the settled labour to the rate-settled measures, recomputes the unit's fees and brings
// the items' labour stages in step.
#include "app/progress/frames/uBaseFarme.h"

#include <QHash>
#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TfmFinHTNCSXMA;
class TfmFinHTNFYHZ;
class TfmFinHTNGLJHZ;
namespace settlement {
class TSheetIndex;
}
namespace widgets {
class TreeList;
}

class TfmFinHTNFBFXA : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmFinHTNFBFXA(QWidget* parent = nullptr);
  ~TfmFinHTNFBFXA() override;

  // ---- components ----
  db::Query* qryJSFBFX;     // the sheet
  db::Query* qryJSFBFXFXW;  // the unit's beyond-risk compositions
  db::Query* qryRGFTC;      // the unit's labour adjustment rows and stages
  widgets::TreeList* gdList;
  QStackedWidget* pcBottom;
  QToolButton *btnXMTZ, *btnGCLJSS, *btnFXWZJXX, *btnRemarks;
  QPlainTextEdit *mmXMTZ, *mmGCLJSS, *mmRemarks;
  QLabel* lblFXWZJXXHint;
  widgets::TreeList* TreeListJSFBFXFXW;
  QTableWidget* gdBottom;

  bool Busy = false;
  TSelfData& LabourContext() { return FJGJSSelfData.RGFTC; }

  // ---- the base's operations ----
  void LoadData(TSelfData context) override;
  void RefreshData() override { LoadData(FSelfData); }
  void SaveData() override;
  void AfterSaveDataSet(db::DataSet& dataSet) override;

  // ---- the sheet's operations ----
  // Whether the current row's cell opens for typing.
  bool FieldEditable(const QString& field) const;
  // A typed settled quantity, risk coefficient or beyond-risk price; false when the row takes none.
  bool EditField(const QString& field, const QString& text);
  // The settled quantity or the risk coefficient of the current bill item set and priced, as typed.
  // A composed beyond-risk price whose beyond-risk quantity it brings to 0 loses its composition
  // when the user agrees (decision 0 asks and keeps the answer, 1 clears, 2 refuses); refused, the
  // row keeps its old figure and false is returned.
  bool PriceItemFigure(const QString& field, double value, int& decision);
  // The row rule of the current row after a change of "JSGCL", "FXXS" or "FXWZHDJ".
  void RecalcField(const QString& field);
  // The current row's edit to the rows below it, the headings above, the sheet totals.
  void RecalcAll(const QString& field);
  // Every heading summed from the rows below it, the deepest first, then the sheet totals.
  void RollUpGroupTotals();
  void ShowBeyondRiskInfo();

  TfmFinHTNGLJHZ* ResourceSummaryFrame();
  TfmFinHTNFYHZ* FeeSummaryFrame();
  TfmFinHTNCSXMA* MeasuresFrame();

 private:
  void BuildGrid();
  void BuildBottom();
  void LoadLabourContext();
  void SyncLabourStages();
  void PostTotals();
  void ShowBottom();
  void MemoEdited(QPlainTextEdit* memo, const QString& field);
  void RememberFocus();

  const settlement::TSheetIndex& Index();
  // The bill items' eight amounts by sheet row and their sums, kept in step with every edit.
  using TAmounts = std::array<double, 8>;
  void CollectBillTotals();
  void UpdateBillTotals(int row);

  bool showingBottom_ = false;
  QString shownComposition_;
  std::unique_ptr<settlement::TSheetIndex> index_;
  QHash<int, TAmounts> billTotals_;
  TAmounts sums_{};
};
