#pragma once
// How an entry on a bill sheet travels: from the edited row to the rows below it, up into the group
// rows, and into the sheet totals that the fee-formula variables take. One set of routines for the
// progress window's datasets and the data-sheet frames' tree lists (TSheetRows), so both give the
// figures the project recalculation gives.
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreSheetWalk.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

namespace progress {

// What a sheet's roll-up differs in: the money figures it sums (all ten, or the other items' five),
// and the lump-sum measures' ways (the calculation type goes down with an entry, a group's sums
// are rounded and the safety group's quantities and rates cleared).
struct TBillRollUp {
  int moneyCount = progre::kMoneyCount;
  bool lumpSum = false;
};

// The row rule of the sheet for an entry on a row.
using TRowRuleRun = std::function<void(calc::CalcRow& row, const QString& field)>;

// The edited row's entry on every row below it (of its kind): a quantity by the share of each row's
// contract quantity, a rate as it is, an amount as the edited row's rate, each row's rule run for
// it. Only sheets of the ten figures spread. The rows spread to, in tree order of the index.
QVector<int> SpreadEntry(TSheetRows& rows, const TSheetIndex& index, int edited, const QString& field,
                         const TBillRollUp& bill, const TRowRuleRun& rule);

// The group keys above a row with its kind, nearest first.
QList<QPair<QString, int>> AncestorKeys(const TSheetIndex& index, int row);
// A group row (key and kind) takes the sums of its children; none for a key without a row.
void SumGroupRow(TSheetRows& rows, const TSheetIndex& index, const QString& key, int kind, const TBillRollUp& bill);
// Several group rows, the deepest first, so that each sums its children's final figures.
void SumGroupRows(TSheetRows& rows, const TSheetIndex& index, QList<QPair<QString, int>> keys, const TBillRollUp& bill);
// Every group row of the sheet (ProID below 1) with a priced row (ProID 1) below it.
QList<QPair<QString, int>> GroupKeys(const TSheetRows& rows, const TSheetIndex& index);

// The ten figures of the priced rows (ProID 1), of one kind (IsType) when kind >= 0: a plain sum.
progre::TMoneySet SumPricedRows(const TSheetRows& rows, int kind = -1);
// The lump-sum measures' totals, rounded after every addition, and those of the safety measures
// ("安全文明施工") among them.
void SumLumpSumRows(const TSheetRows& rows, progre::TMoneySet& all, progre::TMoneySet& safety, int kind = -1);

// The lump-sum measures' calculation columns start from the bill once (rows of Ver 0): both sides
// take the bill's base formula and rate, and a priced row without a calculation type is typed by
// hand. Of one kind (IsType) when kind >= 0.
void TakeBillCalculations(TSheetRows& rows, int kind = -1);

// The lump-sum measures priced again when the totals they price off changed, as the project
// recalculation prices them: each side from the figure its tag marks as entered, formula rows by
// their formula in the context. The first safety measure ("安全文明施工") has its quantities and
// rates cleared and the rows under it priced; then every other priced row. Each side priced is
// handed to the caller's roll-up with its entry. Of one kind (IsType) when kind >= 0.
using TEntryRollUp = std::function<void(int row, const QString& entry)>;
void RepriceLumpSumRows(TSheetRows& rows, const TSelfData& context, int kind, const TEntryRollUp& rollUp);

// The totals into the sheet contexts and their variables.
// Items: rounded once, "分部分项清单合计" and "定额人工费".
void PutItemTotals(const progre::TMoneySet& sum, TSelfData& context);
// Lump-sum measures: "总价措施费合计" and "安全文明施工费".
void PutLumpSumTotals(const progre::TMoneySet& all, const progre::TMoneySet& safety, TSelfData& lumpSum,
                      TSelfData& safetyContext);
// Unit-price measures: "单价措施费合计" and "单价措施定额人工费".
void PutUnitPriceTotals(const progre::TMoneySet& sum, TSelfData& context);

// The six blocks of the other items (block roots IsType 1 to 6) into their contexts and variables,
// then their sum into "其他项目合计". A block without its root keeps its earlier figures.
struct TOtherItemContexts {
  TSelfData* blocks[6];  // 暂列金额, 专业工程暂估价, 计日工, 总承包服务费, 签证索赔计价表, 其他
  TSelfData* total;
};
void PutOtherItemTotals(const TSheetRows& rows, const TOtherItemContexts& contexts);

// The client-supplied materials (IsJGCL 1) of a resource summary: their declared and approved
// amounts into the context and "甲供材料费".
void PutOwnerSuppliedTotals(const TSheetRows& resources, TSelfData& context);

// The resource rows (ProID 3) of a sheet, of one kind (IsType) when kind >= 0, summed by name and unit.
using TResourceSumsByKey = QHash<QString, progre::TResourceSums>;
void SumResourceRows(const TSheetRows& rows, TResourceSumsByKey& sums, int kind = -1);
// A resource summary row's key in those sums (its name with the model, and its unit).
QString ResourceSumKey(const QString& name, const QString& spec, const QString& unit);

}  // namespace progress
