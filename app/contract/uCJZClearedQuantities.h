#pragma once
// Cleared quantities taken from another bill file into the bill items of a contract bill: an item
// takes the quantity of the first unused bill item of the file with equal code, name, unit and
// unit-project path, each item of the file used once, in file order. Nothing is written to the
// database; the bill window's save does that.
#include "app/contract/uCJZBillData.h"
#include "platform/db/MemTable.h"

#include <QString>

class TfmShowProgress;

class TCJZClearedQuantities {
 public:
  explicit TCJZClearedQuantities(TCJZBillData& data);

  // The module whose annex folder holds the work folder.
  QString ModuleName;

  // Kind 1 a package, 2 a pricing-project file, chosen by the user, unpacked into a work folder
  // (deleted in every case) and applied. False when cancelled or nothing was read.
  bool ImportClearedQuantities(int kind);
  // The bill items of an unpacked package folder into the three tables, then applied to the bill.
  // A missing "Project" or a data type other than 4 or 6 gives its message and false.
  bool ReadClearedQuantitiesCJZ(const QString& folder);
  // The same from an unpacked pricing-project folder, by the pricing-project reader.
  bool ReadClearedQuantitiesGCFX(const QString& folder);
  // Each bill item (ProID 1) of the bill dataset takes QBGCL from the first row of the table with
  // its Code, Name, Unit, its unit project's JDPath and IsApply 0, which is then used. The
  // datasets' filters and rows are kept.
  void ApplyClearedQuantities(db::DataSet& tree, db::DataSet& bill, TfmShowProgress* progress, db::DataSet& table);

  // Bill items of the file by section: items, total-price measures, unit-price measures.
  db::MemTable kmtQBFBFX, kmtQBZJCS, kmtQBDJCS;

 private:
  // The three tables applied to their sections of the bill.
  void ApplyToSections();

  TCJZBillData& data_;
};
