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
  void SaveData() override { FUnwritten = !SaveNotes(); }
  // Read again when it comes back to the front: the settlement window may have written the notes
  // since, and leaving the front wrote what this page showed. Edits a failed write left stay shown.
  void RefreshData() override {
    if (!FUnwritten) LoadData(FSelfData);
  }
  // False when a write failed (the edits stay to be written).
  bool SaveNotes();

 private:
  bool FUnwritten = false;
};
