#pragma once
// Reading a recomposed pricing file back into the settlement: every bill item of the file that
// matches a settlement item (code, then name, unit, features and the beyond-risk quantity as the
// quantity format shows it) takes the file's beyond-risk price, quantity, amount and labour cost,
// and its quota and resource rows become the item's beyond-risk detail rows. Items that do not
// match are listed; the caller decides whether the matched part stays. One run is one project
// transaction.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace settlement {

// A row of the returned file as the pricing-file reader gives it.
struct TReturnedRow {
  int kind = 0;  // 1 bill item, 2 quota, 3 resource; others are passed over
  int rowNo = -1, parentRow = -1;
  int level = 0, sonCount = 0, sonAll = 0;
  QString code, name, unit, features, model, quantityText, remarks;
  double quantity = 0, price = 0, amount = 0, labourPrice = 0, labourAmount = 0;
};

// The rows of one unit project (by its number in the file, CJZTree.AutoID): the itemised-works
// grid, then the unit-price-measure grid.
struct TReturnedUnit {
  QList<TReturnedRow> items, measures;
};
using TReturnedFile = QMap<int, TReturnedUnit>;

// An item that found no partner: the seven texts of the list and which of them differ.
struct TUnpairedItem {
  QStringList texts;  // 所属分类, 工程信息, 清单编码, 清单名称, 单位, 工程量, 项目特征
  QList<bool> flags;
};

enum class TReadBackResult { Done, Discarded, Failed };

struct TReadBackRun {
  QString contract;
  QString stamp;  // UpdateA of the rows written
  // Asked with the unpaired items when there are any: true keeps the matched part.
  std::function<bool(const QList<TUnpairedItem>&)> keepMatched;
  // The recalculation of the contract inside the run's transaction.
  std::function<void()> recalculate;
  std::function<void()> step;
};

// The file unpacked into a private folder of its own and read. False with the reason.
bool ReadReturnedFile(const QString& file, TReturnedFile& rows, QString& error);

// The rows written in one transaction; Failed with the error's text, Discarded when the user let
// the run go (nothing stays).
TReadBackResult WriteBeyondRiskData(const TReadBackRun& run, const TReturnedFile& file, QString& error);

}  // namespace settlement
