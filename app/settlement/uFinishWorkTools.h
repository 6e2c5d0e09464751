#pragma once
// What the display group of the settlement window offers on each sheet (grid settings, fill colour,
// the four node buttons and their captions), and the statements of the two show-only switches,
// which mark rows hidden or visible in the sheet tables (the loads read visible rows only).
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace settlement {

// The sheets and pages as the display group knows them.
enum class TToolSheet {
  Description,     // 结算编制说明
  FeeDetails,      // 费用明细查看
  Items,           // 分部分项工程量清单
  Measures,        // 措施项目清单, 单价措施
  OtherItems,      // 其他项目清单
  Resources,       // 工料机汇总
  FeeSummary,      // 费用汇总表
  Labour,          // 人工费调差表
  LabourFees,      // 人工费调差取费表
  Material,        // 材料调差表
  MaterialFees,    // 材料调差取费表
  SheetSummaries,  // 费用汇总, 汇总, 材料汇总
  PageOrSummary,   // the labour page itself, 签证汇总, 其他汇总, 索赔汇总
};

struct TSheetTools {
  bool gridSettings = false;
  bool fillColour = false;
  bool levels = false;     // the four node buttons and the level label
  QStringList captions;    // empty: the captions stay as they are
};
TSheetTools SheetTools(TToolSheet sheet);

// The rows a show-only switch marks.
enum class TShowOnlySheet {
  Items,         // FinishWork_JSFBFX, bill rows not adjusted
  UnitMeasures,  // FinishWork_JSCSXM of IsType 1, bill rows not adjusted
  Labour,        // FinishWork_RGFTC, items whose stages do not exceed the settled quantity, and their stages
  Materials,     // FinishWork_CLTC, the same for materials
};

struct TBoundStatement {
  QString sql;
  db::Params params;
};
// The updates of a switch, to run in this order (stages before the rows they belong to): ticked
// hides, not ticked shows. The contract's rows, or those of one unit project (its settlement tree
// row, GUIDB) when unit is not empty. An empty adjusted mark counts as not adjusted.
std::vector<TBoundStatement> ShowOnlyStatements(TShowOnlySheet sheet, bool ticked, const QString& contract,
                                                const QString& unit = QString());

// The price import writes a row's beyond-risk price unless the price comes from a recomposition.
bool IsPriceImportable(const db::DataSet& row);

}  // namespace settlement
