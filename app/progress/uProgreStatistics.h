#pragma once
// The statistics trades of a contract on the project database, without windows: the default
// trades (one per unit-work name), their statistics items (bill items grouped by name and
// unit) and the bindings of the bill items to them, and the merging and resetting of items. Each
// routine runs in one project transaction and throws after its rollback.
#include <QString>
#include <QStringList>
#include <vector>

namespace progress {

class TTradeStatistics {
 public:
  explicit TTradeStatistics(const QString& contract) : ContractGUID(contract) {}
  QString ContractGUID;

  // The contract's live trades; when it has none, its old statistics rows are dropped and
  // the defaults made: one per distinct unit-work name (from its node of lowest SID), every unit
  // work assigned to the trade of its name, then each trade's items and bindings.
  void InitDefaultSpecialties();
  bool HasTrades() const;
  // The live trades with at least one assigned unit work, in SID order: (GUIDA, Name).
  std::vector<std::pair<QString, QString>> AssignedTrades() const;
  // The trade's items built again: one per distinct (Name, Unit) of the bill items of its unit
  // works, represented by the item of lowest SID (GUIDC = its GUIDA + "0").
  void BuildStatisticsItems(const QString& trade);
  // The trade's bindings built again: every bill item of its unit works bound to the item of
  // its name and unit, labelled with its unit work's path.
  void BuildItemBindings(const QString& trade);
  // Every item and binding of the contract built again for the trades with unit works (after
  // the trades were set): all merges are dropped.
  void RebuildAll();

  // The first key is the target: it gets HBTag 1; every further one is merged into it (HBTag 1,
  // HBHide 1, GUIDF the target) and its bindings move to the target. False when no key was given.
  bool MergeItems(const QStringList& tickedKeys);
  // Each key and every item merged into it, directly or through a chain of merges, become items of
  // their own again with their first bindings. A stored cycle of merges ends.
  bool ResetItems(const QStringList& tickedKeys, const QString& trade);
};

}  // namespace progress
