#pragma once
// Counts of the bill rows an import writes, by row kind, per unit project and bill table and for
// the whole contract, kept in the project's modCount table.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The counters of one bill table of one unit project.
class TClassModCount {
 public:
  TClassModCount(const QString& vHTGUID, const QString& vDWGUID, const QString& vTableName);

  void InitModCount();
  // Each adds to its kind and to the sum.
  void ModCount_FBAdd(int vNumber);
  void ModCount_QDAdd(int vNumber);
  void ModCount_DEAdd(int vNumber);
  void ModCount_CLAdd(int vNumber);

  // Writes the five counters (ModType 0 sum, 1 divisions, 2 bill items, 3 quota items, 4
  // materials) as live rows, updating the ones already there, in the project transaction.
  // False when they could not be written (logged; the transaction is rolled back).
  bool SaveModCount_CJZ();
  // Inserts the five counters as rows staged by a pricing-project import (IsDel 2).
  bool SaveModCount_GCFX();

  QString FTableName;
  QString FHTGUID;
  QString FDWGUID;
  int FModCount_Sum = 0;
  int FModCount_FB = 0;
  int FModCount_QD = 0;
  int FModCount_DE = 0;
  int FModCount_CL = 0;

 private:
  void FModCount_SumAdd(int vNumber) { FModCount_Sum += vNumber; }
};

// The counters of one contract: one TClassModCount per bill table and unit project, and the
// contract totals.
class THTTbDataModCount {
 public:
  // The importers pass vIsAdd true: counting starts empty.
  THTTbDataModCount(const QString& vHTGUID, bool vIsAdd);
  THTTbDataModCount(const THTTbDataModCount&) = delete;
  THTTbDataModCount& operator=(const THTTbDataModCount&) = delete;

  // Makes the counters of a unit project current (FFBFXModCount, FZJCSModCount, FDJCSModCount),
  // creating them on first use.
  void ReadDwgcModCount(const QString& vDWGUID);
  // 1 after a cost-data package import: replaces the contract's counter rows; 2 after a
  // pricing-project import: adds a staged set. Other values write nothing. False when the
  // counts could not be written (logged; rolled back).
  bool SaveModCount(int vSaveType);

  int FCurHTModCount_Sum = 0;
  int FCurHTModCount_FB = 0;
  int FCurHTModCount_QD = 0;
  int FCurHTModCount_DE = 0;
  int FCurHTModCount_CL = 0;
  QString FCurHTGUID;
  // Current counters of the three bill tables; owned by the list.
  TClassModCount* FFBFXModCount = nullptr;
  TClassModCount* FZJCSModCount = nullptr;
  TClassModCount* FDJCSModCount = nullptr;

  // In the order they were made; keyed by table name + unit project key.
  const std::vector<std::unique_ptr<TClassModCount>>& ModList() const { return FHtModList; }

 private:
  TClassModCount* Entry(const QString& table, const QString& dwGuid);

  std::vector<std::unique_ptr<TClassModCount>> FHtModList;
  QHash<QString, TClassModCount*> FHtModIndex;
};
