#pragma once
// What follows an edit of the itemised works and of the measures, on a given sheet dataset: the
// settlement window and the data-sheet frames run the same steps on their own datasets. An edit of
// a row goes down to the rows below it and the headings above it are summed again; the totals of
// the sheet go to the fee-formula variables.
#include "app/settlement/uFinishSheetIndex.h"
#include "app/tools/uDefine.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <utility>

namespace db {
class DataSet;
}

namespace settlement {

// The row rule of the sheet's current row for a changed field.
using TRowRecalc = std::function<void(db::DataSet& sheet, const QString& field)>;
// Called on each resource row (ProID 3) below the edited row after its recalculation.
using TResourceRowHook = std::function<void(db::DataSet& sheet)>;

// The edit of the current itemised-works row carried to the rows below it: each takes the row's
// beyond-risk price source, for "JSGCL" its share of the settled quantity by contract quantity, for
// "FXXS" the row's coefficient, is recalculated and keeps the row's adjustment mark; then the eight
// amounts of the headings above are summed again. The sheet must be unfiltered and browsing; the
// cursor ends anywhere (callers restore it).
void SpreadFinishFBFXEdit(db::DataSet& sheet, const TSheetIndex& index, const QString& field, const TRowRecalc& recalc,
                          const TResourceRowHook& resourceRow = {});
// Every heading (ProID below 1) of the itemised works summed from the rows right below it, the
// deepest first; the cursor ends anywhere.
void SumFinishFBFXGroups(db::DataSet& sheet, const TSheetIndex& index);
// The eight amounts over the bill items, rounded, into the context, then "分部分项清单合计" and
// "定额人工费" of the unit project.
void PostFinishFBFXTotals(const db::DataSet& sheet, TSelfData& context);

// A composed beyond-risk price (FXWPriceTag 2) of the current bill item whose beyond-risk quantity an
// edit brought to 0 prices nothing any more: its composition goes, when the user agrees.
bool HasCompositionToClear(const db::DataSet& sheet);
// The user asked whether the composition goes; true on yes.
bool AskClearComposition();
// The current row priced by the default beyond-risk price again: tag 0 at its contract price.
void UseDefaultBeyondPrice(db::DataSet& sheet);
// A sheet frame's form of clearing a composition: the item's rows (GUIDD its GUIDA) deleted from the
// frame's cached composition rows, written with the sheet, and the item at its default price.
void DropComposition(db::DataSet& sheet, db::DataSet& compositions);
// The figures of the current item's composition rows, given back to them after a refused edit
// that had scaled them.
class TCompositionFigures {
 public:
  TCompositionFigures(const db::DataSet& sheet, db::DataSet& compositions);
  void Restore();

 private:
  db::DataSet& compositions_;
  QList<std::pair<int, QVariantList>> rows_;
};

// A sheet frame's settled quantity or risk coefficient on its current bill item (itemised works or
// unit-price measures), set and priced by `recalc`. A composed price whose beyond-risk quantity this
// brings to 0 loses its composition when the user agrees (decision: 0 asks and keeps the answer,
// 1 clears, 2 refuses); refused, the row and its composition keep their old figures and false comes
// back, and nothing below the row is to follow.
bool SetSplitFigure(db::DataSet& sheet, db::DataSet& compositions, const QString& field, double value, int& decision,
                    const std::function<void()>& recalc);

// The same for the measures of one kind (IsType 0 total-price, 1 unit-price; the index is per kind):
// "JSGCL" scales the settled quantity of the rows below by the contract quantities and their settled
// price by the contract prices; then the headings above are summed (settled amount and labour,
// unit-price measures also their split amounts).
void SpreadFinishMeasureEdit(db::DataSet& sheet, const TSheetIndex& index, const QString& field, int kind,
                             const TRowRecalc& recalc, const TResourceRowHook& resourceRow = {});
// The unit-price measures' settled amount and labour over their bill items into the context, then
// "单价措施费合计" and "单价措施定额人工费".
void PostFinishDJCSTotals(const db::DataSet& sheet, TSelfData& context);
// The total-price measures' settled amount over their bill items and that of the safe-construction
// item, then "总价措施费合计" and "安全文明施工费".
void PostFinishZJCSTotals(const db::DataSet& sheet, TSelfData& total, TSelfData& safety);
// The labour base of the rate-settled total-price measures (bill items and the rows of fee kind
// "200201"): each takes it as its fee base and is recalculated, with the headings above. True when
// the sheet had such rows.
bool ApplyMeasureLabourBase(db::DataSet& sheet, const TSheetIndex& index, double base, const TRowRecalc& recalc);
// The labour base itself: the settled quota labour of the itemised works' bill items and of the
// unit-price measures' bill items.
double MeasureLabourBase(const db::DataSet* items, const db::DataSet* unitPriceMeasures);

}  // namespace settlement
