#pragma once
// "工程说明" of the data-sheet view: the parties of a contract and who signs for them, and the
// explanatory note, read and written by the routines the ordinary window uses (uProgrePageRows.h).
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/uProgreSheets.h"

class QLineEdit;
class TRichNotesMemo;

class TfmProGCSM : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProGCSM(QWidget* parent = nullptr);

  db::Query* qryGCSM;
  db::Query* qryBZSM;
  QLineEdit *edtJSDW, *edtJSSHR, *edtSGDW, *edtSGJBR, *edtZXDW, *edtZXSHR, *edtJLDW, *edtJLSHR;
  TRichNotesMemo* edtBZSMContent;
  // The contract's notes node.
  QString FNotesKey;

  void LoadData(TSelfData context) override;
  void SaveData() override { WriteNotes(); }
  void RefreshData() override { LoadData(FSelfData); }
  // False when a write failed (the edits stay to be written).
  bool WriteNotes();
  progress::TProjectNotes ShownNotes() const;
  // The editors show the open party and note rows.
  void ShowNotes();
};
