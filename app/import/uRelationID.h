#pragma once
// Pairing of unit projects between the contract's own tree (left) and an imported tree (right):
// both rows of a pair carry the same positive number in RelationID, -1 meaning unpaired. The
// quantity import wizards propose the pairs by equal tree paths and let the user edit them.
#include "platform/db/DataSet.h"

#include <QString>

inline const QString kRelationIDField = QStringLiteral("RelationID");

class TRelationID {
 public:
  // Both tables carry Leve (3 = unit project), Name, Key, Parent and RelationID, and FullPath where
  // pairs are proposed automatically. They belong to the wizard.
  TRelationID(db::DataSet& left, db::DataSet& right);
  ~TRelationID();
  TRelationID(const TRelationID&) = delete;
  TRelationID& operator=(const TRelationID&) = delete;

  int LastNumber() const { return last_; }
  void ResetLastNumber() { last_ = 0; }

  // Every row of both tables unpaired; the numbering starts again.
  void ClearAll();
  // ClearAll, then each left unit project, in table order, paired with the first right row of the
  // same FullPath. Both tables end on their first rows.
  void AutoRelate();
  // The current rows paired, each freed of any earlier partner first.
  void RelateCurrent();
  // The current rows and their partners unpaired; the numbers left are renumbered from 1.
  void UnrelateCurrent();
  // The numbers on left rows become 1..k in their old order, on both sides.
  void Renumber();
  // Both current rows are unit projects and not already each other's partner.
  bool CanRelate() const;
  // The current left row has a partner.
  bool IsRelated() const;

  // FullPath of every row: the names from the root down to the row, joined by ";".
  static void FillFullPath(db::DataSet& table);
  // RelationID of the table's current row.
  static void SetRelationID(db::DataSet& table, int value);

 private:
  db::DataSet& left_;
  db::DataSet& right_;
  int last_ = 0;
};
