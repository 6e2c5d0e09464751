/*
 * Shows and collects the project information of a contract: the names of the parties in line edits
 * and a rich-text note below. LoadData finds the contract's notes node, opens both queries by it
 * and lets ShowNotes fill the boxes. Typing changes only the boxes and the ProjectModified flag;
 * WriteNotes gathers the boxes through ShownNotes and writes them back under the node found by the
 * last load.
 */
#include "app/progress/uProGCSM.h"

#include "app/progress/uProgrePageRows.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uPartyBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A missing field, a closed query and an empty result all give an empty string, so a contract
// without a stored row shows blank boxes.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

}  // namespace

TfmProGCSM::TfmProGCSM(QWidget* parent) : TfmBaseFarme(parent) {
  qryGCSM = CreateQuery(QStringLiteral("qryGCSM"));
  qryBZSM = CreateQuery(QStringLiteral("qryBZSM"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* info = new QGroupBox(QStringLiteral("工程信息"), this);
  const TPartyBoxSlots parties = {&edtJSDW, &edtJSSHR, &edtSGDW, &edtSGJBR, &edtZXDW, &edtZXSHR, &edtJLDW, &edtJLSHR};
  // AddPartyBoxes fills the edit pointers through the slots, so it must run before the loop below
  // dereferences them.
  info->setLayout(AddPartyBoxes(info, parties));
  // textEdited fires for typing only and not for setText, so filling the boxes in ShowNotes does
  // not mark the project as modified.
  for (QLineEdit** box : parties) connect(*box, &QLineEdit::textEdited, this, [] { ProjectModified = 1; });
  layout->addWidget(info);
  auto* note = new QGroupBox(QStringLiteral("编制说明"), this);
  auto* noteLayout = new QVBoxLayout(note);
  edtBZSMContent = new TRichNotesMemo(note);
  edtBZSMContent->setObjectName(QStringLiteral("edtBZSMContent"));
  noteLayout->addWidget(edtBZSMContent);
  layout->addWidget(note, 1);
  // Typing in the note marks the project as modified at once.
  connect(edtBZSMContent, &TRichNotesMemo::NoteEdited, this, [] { ProjectModified = 1; });
}

void TfmProGCSM::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  FNotesKey = progress::ProjectNotesNode(FSelfData.HTGUID);
  const progress::TOpenRows open = [this](db::Query& q, const QString& sql, const db::Params& params) {
    return OpenSQLData(&q, sql, params);
  };
  open(*qryGCSM, QStringLiteral("Select * From ProgreGCSM Where GUIDB = :n"), {{QStringLiteral("n"), FNotesKey}});
  {
    // The braces end the pause before the notes are shown.
    const TMarkingPause pause(*this);
    progress::OpenProjectNoteRow(*qryBZSM, FNotesKey, FSelfData.HTGUID, open);
  }
  ShowNotes();
}

void TfmProGCSM::ShowNotes() {
  const db::DataSet& g = *qryGCSM;
  edtJSDW->setText(Text(g, "JSUnit"));
  edtSGDW->setText(Text(g, "SGUnit"));
  edtZXDW->setText(Text(g, "ZXUnit"));
  edtJLDW->setText(Text(g, "JLUnit"));
  edtJSSHR->setText(Text(g, "JSSHR"));
  edtSGJBR->setText(Text(g, "SGJBR"));
  edtZXSHR->setText(Text(g, "ZXSHR"));
  edtJLSHR->setText(Text(g, "JLSHR"));
  // Without a row the memo is given an empty note, which clears the text of the contract shown
  // before.
  edtBZSMContent->LoadNote(qryBZSM->Active() && !qryBZSM->IsEmpty()
                               ? qryBZSM->FieldByName(QStringLiteral("Content")).Value().toByteArray()
                               : QByteArray());
}

progress::TProjectNotes TfmProGCSM::ShownNotes() const {
  progress::TProjectNotes notes;
  notes.JSUnit = edtJSDW->text();
  notes.JSSHR = edtJSSHR->text();
  notes.SGUnit = edtSGDW->text();
  notes.SGJBR = edtSGJBR->text();
  notes.ZXUnit = edtZXDW->text();
  notes.ZXSHR = edtZXSHR->text();
  notes.JLUnit = edtJLDW->text();
  notes.JLSHR = edtJLSHR->text();
  notes.Content = edtBZSMContent->Note();
  // Passed along with the content so that the writer can tell a note that was typed in from one
  // merely loaded.
  notes.ContentEdited = edtBZSMContent->Edited();
  return notes;
}

bool TfmProGCSM::WriteNotes() {
  // A contract without its notes node has nowhere to keep notes: rows without a node would be read
  // by every other such contract.
  if (FNotesKey.isEmpty()) return true;
  return progress::WriteProjectNotes(*qryGCSM, *qryBZSM, FNotesKey, FSelfData.HTGUID, ShownNotes(),
                                     [this](db::DataSet& parties) { return SaveDataSet(&parties, QStringLiteral("ProgreGCSM")); });
}
