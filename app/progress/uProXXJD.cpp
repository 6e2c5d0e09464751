/*
 * Shows a period's name, dates and descriptive note, and stores changes to the note. LoadData
 * opens the progress row and fills the controls; typing is posted to that row at once, and
 * SaveData later applies the pending updates in a transaction. RowsLocked is asked at all three
 * points, so a closed period is neither edited nor saved.
 */
#include "app/progress/uProXXJD.h"

#include "app/progress/uProgrePageRows.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uDataModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfmProXXJD::TfmProXXJD(QWidget* parent) : TfmBaseFarme(parent) {
  qryXXJDBJ = CreateQuery(QStringLiteral("qryXXJDBJ"), -1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  plXXJDBJ = new QGroupBox(QStringLiteral("形象进度编辑"), this);
  plXXJDBJ->setObjectName(QStringLiteral("plXXJDBJ"));
  outer->addWidget(plXXJDBJ);
  auto* layout = new QVBoxLayout(plXXJDBJ);
  layout->setContentsMargins(8, 8, 8, 8);
  auto* head = new QGridLayout;
  layout->addLayout(head);
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(plXXJDBJ);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
  };
  edtJLMC = edit("edtJLMC");
  edtJLDateB = edit("edtJLDateB");
  edtJLDateE = edit("edtJLDateE");
  head->addWidget(new QLabel(QStringLiteral("分期名称："), plXXJDBJ), 0, 0);
  head->addWidget(edtJLMC, 0, 1, 1, 3);
  head->addWidget(new QLabel(QStringLiteral("分期时间："), plXXJDBJ), 1, 0);
  head->addWidget(edtJLDateB, 1, 1);
  head->addWidget(new QLabel(QStringLiteral("至"), plXXJDBJ), 1, 2);
  head->addWidget(edtJLDateE, 1, 3);
  auto* note = new QGroupBox(QStringLiteral("编制说明"), plXXJDBJ);
  auto* noteLayout = new QVBoxLayout(note);
  edtXXJDContent = new TRichNotesMemo(note);
  edtXXJDContent->setObjectName(QStringLiteral("edtXXJDContent"));
  noteLayout->addWidget(edtXXJDContent);
  layout->addWidget(note, 1);
  // The description goes into its row as it is typed.
  connect(edtXXJDContent, &TRichNotesMemo::NoteEdited, this, [this] {
    // Asked again on each edit, because the period may have been closed since the frame was
    // loaded.
    if (RowsLocked()) return;
    ProjectModified = 1;
    db::Query& row = *qryXXJDBJ;
    if (!row.Active() || row.IsEmpty()) return;
    row.Edit();
    row.FieldByName(QStringLiteral("Content")).SetValue(edtXXJDContent->Note());
    row.Post();
  });
}

// Locked by the context's own end flag or by the stored state of the period. With a Period of 0 or
// less there is no period to look up, so the flag alone decides.
bool TfmProXXJD::RowsLocked() const {
  return FSelfData.IsEnd == 1 || (FSelfData.Period > 0 && progress::PeriodClosed(FSelfData.HTGUID, FSelfData.Period));
}

void TfmProXXJD::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // Must follow the base call: RowsLocked reads FSelfData, and context has been moved from by now.
  const bool closed = RowsLocked();
  const progress::TImageProgress texts = progress::OpenImageProgressRow(
      *qryXXJDBJ, FSelfData.HTGUID, FSelfData.Period, FSelfData.NavBarTreeGUIDA, closed,
      [this](db::Query& q, const QString& sql, const db::Params& params) { return OpenSQLData(&q, sql, params); },
      &FProgressKey);
  // Relies on FProgressKey, which the call above fills through its last argument; the GUIDB of
  // that row is the period's key.
  FPeriodKey = dmData()
                   .ConJS
                   .ScalarValue(QStringLiteral("Select GUIDB From ProgreTree Where GUIDA = :k"),
                                {{QStringLiteral("k"), FProgressKey}})
                   .toString();
  edtJLMC->setText(texts.Name);
  edtJLDateB->setText(texts.StartDate);
  edtJLDateE->setText(texts.StopDate);
  // Without a row an empty note is loaded, so the text of the period shown before does not stay in
  // the editor.
  edtXXJDContent->LoadNote(qryXXJDBJ->Active() && !qryXXJDBJ->IsEmpty()
                               ? qryXXJDBJ->FieldByName(QStringLiteral("Content")).Value().toByteArray()
                               : QByteArray());
  plXXJDBJ->setEnabled(!closed);
}

// Nothing is written for a closed period, even if edits were posted to the row before it was
// closed.
void TfmProXXJD::SaveData() {
  if (!qryXXJDBJ->Active() || RowsLocked()) return;
  ApplyUpdatesInTransaction(*qryXXJDBJ);
}
