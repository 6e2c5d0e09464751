#include "app/progress/uProGCSM.h"

#include "app/progress/uProgrePageRows.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uRichNotes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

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
  auto* grid = new QGridLayout(info);
  grid->setHorizontalSpacing(10);
  const struct {
    QLineEdit** edit;
    const char* name;
    const char* label;
  } boxes[] = {{&edtJSDW, "edtJSDW", "建设单位"}, {&edtJSSHR, "edtJSSHR", "建设审核人"},
               {&edtSGDW, "edtSGDW", "施工单位"}, {&edtSGJBR, "edtSGJBR", "经 办 人"},
               {&edtZXDW, "edtZXDW", "咨询单位"}, {&edtZXSHR, "edtZXSHR", "咨询审核人"},
               {&edtJLDW, "edtJLDW", "监理单位"}, {&edtJLSHR, "edtJLSHR", "监理审核人"}};
  int i = 0;
  for (const auto& box : boxes) {
    *box.edit = new QLineEdit(info);
    (*box.edit)->setObjectName(QLatin1String(box.name));
    (*box.edit)->setMaxLength(200);
    grid->addWidget(new QLabel(QString::fromUtf8(box.label) + QStringLiteral("："), info), i / 2, (i % 2) * 2);
    grid->addWidget(*box.edit, i / 2, (i % 2) * 2 + 1);
    connect(*box.edit, &QLineEdit::textEdited, this, [] { ProjectModified = 1; });
    ++i;
  }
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
