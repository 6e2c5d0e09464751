#pragma once
// Progress-payment figures as workbooks: the six sheets of every unit project of a period, one
// workbook each in a folder tree named after the project, and the quantity statistics of a period
// by statistics trade. Both read the project database; the grids only give columns and fonts.
#include <QHash>
#include <QString>

namespace db {
class DataSet;
}
namespace widgets {
class TreeList;
}

// The sums of the bill items bound to one statistics item that have a row in the period: how many,
// and their contract, cleared, approved, cumulative and remaining quantities and amounts.
struct TTradeFigures {
  int HBCount = 0;
  double YSGCL = 0, QBGCL = 0, YSMoney = 0, SDL = 0, SDMoney = 0, LJL = 0, LJMoney = 0, SYL = 0, SYMoney = 0;
};
// By statistics item (the bindings' GroupID) over every binding of the contract; missing values
// count as 0.
QHash<QString, TTradeFigures> TradeItemFigures(const QString& contract, int period);

// One workbook per unit project (CJZLeve 3 of the tree dataset) in
// folder/<project>_<period name>/<the unit's ancestors>/<unit>.xls, each with the sheets "分部分项",
// "单价措施", "总价措施", "其他项目", "工料机汇总" and "费用汇总" written through the grids' columns.
// Every name that becomes part of a path is made a safe path component. An existing export folder
// is replaced only after "当前文件夹已存在，是否覆盖？"; one that cannot be replaced or made gives
// "导出失败，文件夹被占用！". A unit whose sheets could not all be written keeps the sheets done and
// is named in a message; the result is then false, as it is after a refusal. The tree keeps its
// filter, current row and controls.
bool ExportProgressWorkbooks(const QString& periodName, db::DataSet& tree, widgets::TreeList& itemGrid, bool borders,
                             int period, const QString& contract, const QString& folder, widgets::TreeList& feeGrid,
                             widgets::TreeList& resourceGrid, widgets::TreeList& otherGrid,
                             widgets::TreeList& lumpSumGrid, widgets::TreeList& unitPriceGrid);

// The statistics of the contract's period: one sheet per live trade that has unit works
// assigned, named after it (made a valid and unique sheet name), the item tree's band captions
// merged in row 0, its shown columns but the tick column in row 1, one row per statistics item not
// merged into another. Errors reach the caller; the file is replaced whole or left as it was.
bool ExportSpecialityStatistics(widgets::TreeList& tree, const QString& contract, int period, const QString& path);
