#pragma once
// "结算编制说明" of the settlement's data-sheet view: the parties of the settlement and the notes of
// its preparation, on the contract's 结算编制说明 node, with the editors and writers of the notes
// page of progress payment.
#include "app/progress/uProGCSM.h"

class TfmFinGCSM : public TfmProGCSM {
  Q_OBJECT
 public:
  explicit TfmFinGCSM(QWidget* parent = nullptr) : TfmProGCSM(parent) {}

  void LoadData(TSelfData context) override;
  void SaveData() override { SaveNotes(); }
  // The page keeps what it shows: it is read once.
  void RefreshData() override {}
  // False when a write failed (the edits stay to be written).
  bool SaveNotes();
};
