#pragma once
// The statistics specialties of a contract on the project database, without windows: the default
// specialties (one per unit-work name), their statistics items (bill items grouped by name and
// unit) and the bindings of the bill items to them, and the merging and resetting of items. Each
// routine runs in one project transaction and throws after its rollback.
#include <QString>
#include <QStringList>
#include <vector>

namespace progress {

class TSpecialtyStatistics {
 public:
  explicit TSpecialtyStatistics(const QString& contract) : ContractGUID(contract) {}
  QString ContractGUID;

  // The contract's live specialties; when it has none, its old statistics rows are dropped and
  // the defaults made: one per distinct unit-work name (from its node of lowest SID), every unit
  // work assigned to the specialty of its name, then each specialty's items and bindings.
  void InitDefaultSpecialties();
  bool HasSpecialties() const;
  // The live specialties with at least one assigned unit work, in SID order: (GUIDA, Name).
  std::vector<std::pair<QString, QString>> AssignedSpecialties() const;
  // The specialty's items built again: one per distinct (Name, Unit) of the bill items of its unit
  // works, represented by the item of lowest SID (GUIDC = its GUIDA + "0").
  void BuildStatisticsItems(const QString& specialty);
  // The specialty's bindings built again: every bill item of its unit works bound to the item of
  // its name and unit, labelled with its unit work's path.
  void BuildItemBindings(const QString& specialty);
  // Every item and binding of the contract built again for the specialties with unit works (after
  // the specialties were set): all merges are dropped.
  void RebuildAll();

  // The first key is the target: it gets HBTag 1; every further one is merged into it (HBTag 1,
  // HBHide 1, GUIDF the target) and its bindings move to the target. False when no key was given.
  bool MergeItems(const QStringList& tickedKeys);
  // Each key and every item merged into it, directly or through a chain of merges, become items of
  // their own again with their first bindings. A stored cycle of merges ends.
  bool ResetItems(const QStringList& tickedKeys, const QString& specialty);
};

}  // namespace progress
