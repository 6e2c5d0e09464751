#pragma once
// What the progress recalculation steps share: the money set of the bill rows and its
// accumulators, the unit nodes of a period, the roll-up of the fee-summary tree and the writer of
// the rows below items.
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>
#include <QString>
#include <QVector>
#include <array>
#include <memory>

class TGSListValue;

namespace progre {

// Quantities from measurement and quota labour changes recalculate only the rows they stamped.
inline bool TouchedMode(const TCalcCond& cond) { return cond.IsType == modDERGJP || cond.IsType == modGCLEnd; }

// The fee-formula variables of the open project; throws when none are open.
TGSListValue& Vars();

// The ten money columns that roll up, and the context fields that carry their totals.
constexpr int kMoneyCount = 10;
extern const std::array<const char*, kMoneyCount> kMoneyColumns;
struct TMoneySet {
  std::array<double, kMoneyCount> v{};
};
TMoneySet ReadMoney(const db::DataSet& row);
void WriteMoney(db::DataSet& row, const TMoneySet& money);
// Every figure rounded as an amount after the addition.
void AddRounded(TMoneySet& sum, const TMoneySet& add);
TMoneySet Rounded(const TMoneySet& money);
void PutMoney(TSelfData& context, const TMoneySet& money);
// The grouped sums of the money columns ("ifNull(Sum(SBMoney),0.00) as SBMoney, ...").
QString MoneySumColumns();

double Float(const db::DataSet& row, const char* field);
QString Text(const db::DataSet& row, const char* field);
int Int(const db::DataSet& row, const char* field);
void SetFloat(db::DataSet& row, const char* field, double value);

// Adds to the accumulator of the key, creating it (rounded) when missing.
void AddToAccumulator(QHash<QString, TMoneySet>& accumulators, const QString& key, const TMoneySet& money);

// What a row below an item (or measure) takes over from it.
struct TItemValues {
  double YSHTGCL = 0, SBL = 0, SDL = 0, SBBL = 0, SDBL = 0;
  int SBBLTag = 0, SDBLTag = 0;
};
TItemValues ReadItemValues(const db::DataSet& item);

// The unit-project nodes of a period ("CJZLeve 3, IsType 0"), by GUIDA.
struct TUnitNode {
  QString GUIDA, GUIDB, GUIDC;
};
QHash<QString, TUnitNode> PeriodUnitNodes(int period, const QString& periodNode);
void PutUnitNode(TSelfData& context, const TUnitNode& node);

// The DataID of the bill item above a row below items: ProID 2 hangs under the item, every further
// level 8 characters deeper.
QString ItemDataID(const QString& parent, int proID);
// The lock action on the current row (1 locks declared, 2 approved, 4 unlocks declared).
void ApplyLockAction(db::DataSet& row, int lockAction);

// Sets the approved money (and for kind 1 also the declared, cumulative and remaining money) of
// every live ancestor of the node's FYHZ row of that kind to the sum of its live children, level
// by level; deleted rows keep what they had. The node and its tree are found by the column that
// names the sheet node.
void RollUpFYHZ(int kind, const QString& sheetColumn, const QString& sheetNode, const QString& nodeKey);

// The approved money of the live FYHZ rows of a kind that hang under the parent key ("0" for the
// labour tree's roots, "00000000" for the material classes' root) of a sheet node (GUIDB).
double FYHZTopTotal(int kind, const QString& parent, const QString& sheetNode);

// Each unit project whose fee total was just stored gets it as its output of the period (the
// payment sheet splits items by these outputs); the contract-level variable takes the sheet's
// total. Without such a unit only the variable is written, from the pass context.
void SyncUnitOutputs(const QList<TSelfData>& units, const TSelfData& context, double total,
                     void (TGSListValue::*sync)(const TSelfData&));

// A resource summary row's name as the resource rows under the items carry it: the name, a blank
// and the model, or the name alone without one. Rows match by this name and their unit.
QString ResourceRowName(const QString& name, const QString& spec);
// The summed declared and approved figures of resource rows under items or measures.
struct TResourceSums {
  double SBL = 0, SBMoney = 0, SDL = 0, SDMoney = 0;
};
// A resource summary row (in edit state) takes the sums of the items' (columns ending "_FB") and
// the measures' resource rows ("_CS"), rounded, and its own figures from them.
void PutResourceSums(db::DataSet& row, const TResourceSums& items, const TResourceSums& measures);
// The same in steps: one part ("_FB" or "_CS") rounded, then the row's figures from both parts.
void PutResourcePart(db::DataSet& row, const TResourceSums& sums, const char* suffix);
void PutResourceTotals(db::DataSet& row);

// The rows below items written one statement each through one prepared UPDATE by SID: the
// progress columns, or the columns given.
class TBelowRowWriter {
 public:
  explicit TBelowRowWriter(const QString& table);
  TBelowRowWriter(const QString& table, const QStringList& columns);
  ~TBelowRowWriter();
  TBelowRowWriter(const TBelowRowWriter&) = delete;
  TBelowRowWriter& operator=(const TBelowRowWriter&) = delete;
  // The written columns of the current row, UpdateA given.
  void Write(const db::DataSet& row, const QString& updateA);

 private:
  struct TStatement;
  std::unique_ptr<TStatement> statement_;
  QStringList columns_;
};

}  // namespace progre
