#pragma once
// "分部分项" of a unit work in the data-sheet view: the contract bill of the unit work as a tree with
// the period's contract, declared, approved, cumulative, remaining and difference figures of every
// row. On a bill item the declared and approved quantity or rate is typed; the row follows by the
// progress window's row rule, the rows below take their share, the group rows and the sheet totals
// (into "分部分项清单合计") follow. A save writes the grid and then carries the approved figures
// into the labour adjustment, the resource summary and the unit work's fee summary.
//
// Rows the sheet hides (IsHidden) stay in the grid out of sight and count in every total; a bill
// row without a stored row of the period becomes one on its first edit.
#include "app/progress/uProSheetFrame.h"
#include "app/progress/uProgreRowRules.h"

#include <QSet>
#include <memory>

class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TfmProCSXMA;
class TfmProFYHZ;
class TfmProGLJHZ;
namespace progress {
class TSheetIndex;
}

class TfmProFBFXA : public TfmProSheetFrame {
  Q_OBJECT
 public:
  explicit TfmProFBFXA(QWidget* parent = nullptr);
  ~TfmProFBFXA() override;

  // ---- components ----
  db::Query* qryHTNFBFX;  // the sheet's rows as read (the bottom memos are written through it)
  db::Query* qryLabour;   // the period's labour-adjustment rows of the unit work
  TFrameTreeList* gdListFBFX;
  QSplitter* splitterBottom;
  QToolButton *btnXMTZ, *btnGCLJSS, *btnRemarks;
  QStackedWidget* pcBottom;
  QPlainTextEdit *mmXMTZ, *mmGCLJSS, *mmGCLJSSB, *mmRemarks;
  QTableWidget* gdLabourCost;

  // ---- state ----
  bool Busy = false;
  QString SheetTableName;
  TSelfData& LabourContext() { return FJDZFSelfData.RGFTC; }

  // ---- the base's operations ----
  void InitFrame() override;
  void LoadData(TSelfData context) override;
  void RefreshData() override;
  void SaveData() override;
  void AfterSaveTreeList(TFrameTreeList& treeList) override;
  void AfterSaveTreeListRow(TFrameTreeList& treeList) override;

  // ---- the sheet's operations (also the window's uniform rates) ----
  // The row rule of the row at the row cursor for an entry of the field.
  void RecalcField(const QString& field);
  // The cursor row's entry of the field to every row below it.
  void SpreadToDescendants(const QString& field);
  // Every group row with a bill item below it from its children, the deepest first, then the sheet
  // totals; a group row without one keeps its figures.
  void RollUpGroupTotals();
  // What an edit runs after the row rule: the spread, the cursor row's group rows and the totals.
  void RecalcAll(const QString& field);
  bool EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) override;

  TfmProGLJHZ* ResourceSummaryFrame();
  TfmProFYHZ* FeeSummaryFrame();
  TfmProCSXMA* MeasuresFrame();
  void LoadLabourContext();
  // The period's labour rows of the unit work as stored now.
  void ReadLabourRows();

 protected:
  void FiguresChanged() override { ShowBottom(); }

 private:
  const progress::TSheetIndex& Index();
  progress::TLabourHandOver ApprovedHandOver();
  void SheetTotals();
  void ShowBottom();
  void MemoEdited(QPlainTextEdit* memo, const QString& field);

  std::unique_ptr<progress::TSheetIndex> index_;
  QHash<QString, int> labourRows_;  // the period's range rows of this period by bill key, during a save
  QSet<QString> approvedItems_;     // items whose approved figures changed since they were written
  bool showingBottom_ = false;
};
