#pragma once
// The fee items ("取费表") of the price adjustments: the fees charged on a node's adjustment amount,
// rows of ProgreTCQFB made once per node from the project's fee template (SetMoney), kind 3 for
// the labour adjustment's unit projects and kind 5 for the material classes. The frame-based
// windows and the settlement make them through the same routine.
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

namespace db {
class DataSet;
class Query;
}  // namespace db

namespace progress {

class TProgreSheets;

inline constexpr int kLabourFeeItems = 3;
inline constexpr int kMaterialFeeItems = 5;

// One row per template row for the node (GUIDB), the adjustment page node (GUIDE) and the contract
// (GUIDF): code, name and rate of the template, Label its MoneyType, JSJC its base with the
// variables' labels replaced by their names. With deleteFirst the node's rows of that page go
// first. One project transaction; false, with nothing written, when the template is empty. Errors
// propagate after the rollback.
bool CreateAdjustFeeItems(int kind, const QString& node, bool deleteFirst, const QString& page,
                          const QString& contract);

// The fee items of the tree's current node into the sheet (the sheet's changed rows written first),
// the context set to the node; a node that has none gets them from the template, except in a closed
// period, which is only shown.
void OpenAdjustFeeItems(TProgreSheets& sheets, db::Query& fees, const db::DataSet& tree, TSelfData& context, int kind);
void OpenLabourFeeItems(TProgreSheets& sheets);
void OpenMaterialFeeItems(TProgreSheets& sheets);

// The fee items computed for the adjustment amount of the context; nothing on a closed dataset.
void CalcAdjustFeeItems(const TSelfData& context, db::DataSet& fees);

// A text typed into the current fee item, its base (JSJC, a formula text) or its rate (Tax), then
// every item computed again for the context; false, with the row unchanged, for another field.
bool TypeAdjustFeeItem(db::DataSet& fees, const TSelfData& context, const QString& field, const QString& text);

// The node's fee total ("合计") of the items of the kind (kLabourFeeItems, kMaterialFeeItems) as
// its approved FYHZ money, rolled up its tree, the period's adjustment output handed to the payment
// figures, then the period fee summary. One project transaction; nothing in a closed period or
// without a total row (false). The window's sheets and the data-sheet frames both post through it.
bool PostAdjustFeeTotal(int kind, db::DataSet& fees, const TSelfData& context,
                        const std::function<void(TSelfData context)>& periodFeeSummary);

}  // namespace progress
