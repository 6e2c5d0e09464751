/*
 * Loads and saves a contract's project notes. LoadData finds the key of the notes node, opens both
 * note queries with it and shows them; SaveNotes writes under the same key, so it relies on an
 * earlier load.
 */
#include "app/settlement/uFinGCSM.h"

#include "app/progress/uProgrePageRows.h"
#include "app/tools/uDataModule.h"

void TfmFinGCSM::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // Of several matching nodes the one with the lowest SID is taken.
  FNotesKey = dmData()
                  .ConJS
                  .ScalarValue(QStringLiteral("Select GUIDA From FinishWork_Tree Where IsType = 1 And GUIDB = :r And "
                                              "GUIDE = :c Order By SID Limit 1"),
                               {{QStringLiteral("r"), FSelfData.NavBarTreeGUIDB}, {QStringLiteral("c"), FSelfData.HTGUID}})
                  .toString();
  const progress::TOpenRows open = [this](db::Query& q, const QString& sql, const db::Params& params) {
    return OpenSQLData(&q, sql, params);
  };
  open(*qryGCSM, QStringLiteral("Select * From FinishWork_GCSM Where GUIDB = :n"), {{QStringLiteral("n"), FNotesKey}});
  {
    // Marking is paused just while this query is opened and resumes before the notes are shown.
    const TMarkingPause pause(*this);
    progress::OpenProjectNoteRow(*qryBZSM, FNotesKey, FSelfData.HTGUID, open, QStringLiteral("FinishWork_BZSM"));
  }
  ShowNotes();
}

bool TfmFinGCSM::SaveNotes() {
  // Without its notes node a contract has nowhere to keep notes.
  if (FNotesKey.isEmpty()) return true;
  // The writer gets the saving of qryGCSM's table as a callback, so it goes through the frame's
  // own SaveDataSet.
  return progress::WriteProjectNotes(*qryGCSM, *qryBZSM, FNotesKey, FSelfData.HTGUID, ShownNotes(),
                                     [this](db::DataSet& parties) {
                                       return SaveDataSet(&parties, QStringLiteral("FinishWork_GCSM"));
                                     });
}
