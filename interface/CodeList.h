#pragma once
// The material code list of a package: one six-digit code per distinct labour, material and
// machine resource over all unit projects, and the construction project's review materials
// merged in. The documents refer to resources by these codes and never change the list.
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "interface/Grid.h"

namespace qvjsjk {

struct TCLXX {
  QString CLMC;
  QString CLDW;
  QString CLDJ;
  QString GLCLDM;
  QString ZBBM;
  bool IsPscl = false;
  QString CLJJ;
  QString cllb, Clbz, ClPZ, Cd, Cj, Zldc, Jgly, ZbFl, Fxxs, Jzdj, Qrdj, BZQZ, JbJgZs, XxJgZs, Jhfs, SDDZ;
  bool IsZjXx = false;
  bool IsZjZs = false;
};

// Name, blank, unit, blank and the base price times 1000 cut toward zero (nothing when the
// entry has no base price).
QString SummaryKey(const TCLXX& entry);

// The entries in the order they were found, each under its key; lookups by name and unit go
// through an index so that a large project stays linear.
class SummaryList {
 public:
  int Count() const { return int(entries_.size()); }
  const TCLXX& At(int index) const { return *entries_[index].Entry; }
  TCLXX& At(int index) { return *entries_[index].Entry; }
  const QString& KeyAt(int index) const { return entries_[index].Key; }
  // The first entry of the key, -1 when none.
  int IndexOfKey(const QString& key) const;
  void Add(std::unique_ptr<TCLXX> entry);
  // The entries with this name and unit, in list order.
  const std::vector<int>& WithNameAndUnit(const QString& name, const QString& unit) const;
  void Clear();

 private:
  struct Item {
    QString Key;
    std::unique_ptr<TCLXX> Entry;
  };
  std::vector<Item> entries_;
  QHash<QString, std::vector<int>> byNameAndUnit_;
  QHash<QString, int> byKey_;
};

// The first entry of the name and unit whose base price is within 0.0001 of the price text.
bool FindSummaryEntry(const QString& name, const QString& unit, const QString& price, const SummaryList& list,
                      int& index);
// The tender code of the provisional material with this name (name and model) and unit.
QString FindTenderCode(const QString& name, const QString& unit, const HeadlessGrid& provisionalGrid);
// The distinct resources of one unit's resource summary, numbered on from the counter.
void AddUnitResources(const HeadlessGrid& resourceGrid, const HeadlessGrid* provisionalGrid, SummaryList& list,
                      int& counter);
// The construction project's review materials: matching entries are marked, others added.
void MergeReviewMaterials(const HeadlessGrid& reviewGrid, SummaryList& list, int& counter);

}  // namespace qvjsjk
