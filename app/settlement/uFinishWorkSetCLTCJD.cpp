/*
 * Edits the stages of one material class's template and writes them together when the user applies
 * them. qryTemplate holds the template row, which is created on first show if none is found, and
 * qrySetCLTC holds its stages. The grid's field hooks and the editors above it both end in the
 * SetStage methods, which check the input and write it through EditStage. While showing_ is above
 * zero the form itself is moving the cursor or filling controls, and the handlers that test it do
 * nothing. The caller must set ClassGUID, TemplateGUID and NewTemplateName before the form is
 * first shown.
 */
#include "app/settlement/uFinishWorkSetCLTCJD.h"

#include "app/settlement/uAdjustStages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace settlement;

TfmFinishWorkSetCLTCJD::TfmFinishWorkSetCLTCJD(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFinishWorkSetCLTCJD"));
  setWindowTitle(QStringLiteral("统一设置调差阶段"));
  qryTemplate = CreateQuery(QStringLiteral("qryTemplate"));
  qrySetCLTC = CreateQuery(QStringLiteral("qrySetCLTC"));
  // A handler already present on AfterOpen is kept and runs first. The hooks are attached at each
  // opening, so a name or date typed in the grid goes through the same checks as one from the
  // editors.
  const db::DataSet::Event opened = qrySetCLTC->AfterOpen;
  qrySetCLTC->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    if (db::Field* f = d.FindField(QStringLiteral("Name"))) f->OnSetText = [this](db::Field&, const QString& t) { SetStageName(t); };
    if (db::Field* f = d.FindField(QStringLiteral("DateB"))) f->OnSetText = [this](db::Field&, const QString& t) { SetStageStart(t, true); };
    if (db::Field* f = d.FindField(QStringLiteral("DateE"))) f->OnSetText = [this](db::Field&, const QString& t) { SetStageEnd(t); };
  };
  // A move to another row refills the editors. The form's own moves raise showing_ and call
  // ShowStage themselves once they are done.
  qrySetCLTC->AfterScroll = [this](db::DataSet&) {
    if (showing_ == 0) ShowStage();
  };
  BuildLayout();
}

// The grid is a child widget and is deleted by the base class after this body, so it lets go of
// the dataset first.
TfmFinishWorkSetCLTCJD::~TfmFinishWorkSetCLTCJD() {
  SilenceViews();
  gdListView->SetDataSet(nullptr);
}

void TfmFinishWorkSetCLTCJD::BuildLayout() {
  resize(620, 460);
  auto* outer = new QVBoxLayout(this);
  auto* editors = new QGridLayout;
  outer->addLayout(editors);
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMaxLength(200);
  edtGCLZB = new QLineEdit(this);
  edtGCLZB->setObjectName(QStringLiteral("edtGCLZB"));
  edtGCLZB->installEventFilter(this);
  edtRemark = new QLineEdit(this);
  edtRemark->setObjectName(QStringLiteral("edtRemark"));
  edtRemark->setMaxLength(500);
  edtDateB = new widgets::DateEdit(this);
  edtDateB->setObjectName(QStringLiteral("edtDateB"));
  edtDateE = new widgets::DateEdit(this);
  edtDateE->setObjectName(QStringLiteral("edtDateE"));
  editors->addWidget(label("阶段名称："), 0, 0);
  editors->addWidget(edtName, 0, 1);
  editors->addWidget(label("占 比(%)："), 0, 2);
  editors->addWidget(edtGCLZB, 0, 3);
  editors->addWidget(label("阶段时间："), 1, 0);
  auto* dates = new QHBoxLayout;
  dates->addWidget(edtDateB, 1);
  dates->addWidget(label("至"));
  dates->addWidget(edtDateE, 1);
  editors->addLayout(dates, 1, 1, 1, 3);
  editors->addWidget(label("备    注："), 2, 0);
  editors->addWidget(edtRemark, 2, 1, 1, 3);
  auto* stageButtons = new QHBoxLayout;
  stageButtons->addStretch(1);
  BtnAdd = new QPushButton(QStringLiteral("增加阶段"), this);
  BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
  BtnDel = new QPushButton(QStringLiteral("删除阶段"), this);
  BtnDel->setObjectName(QStringLiteral("BtnDel"));
  stageButtons->addWidget(BtnAdd);
  stageButtons->addWidget(BtnDel);
  outer->addLayout(stageButtons);

  gdListView = new widgets::GridView(this);
  gdListView->setObjectName(QStringLiteral("gdListView"));
  gdListView->SetRowHeight(22);
  gdListView->SetHeaderHeight(25);
  gdListView->SetIndicatorVisible(true);
  gdListView->CreateColumn(QStringLiteral("colName"), QStringLiteral("阶段名称"), QStringLiteral("Name"), 200);
  gdListView->CreateColumn(QStringLiteral("colDateB"), QStringLiteral("开始时间"), QStringLiteral("DateB"), 120);
  gdListView->CreateColumn(QStringLiteral("colDateE"), QStringLiteral("结束时间"), QStringLiteral("DateE"), 120);
  widgets::GridColumn* share =
      gdListView->CreateColumn(QStringLiteral("colGCLZB"), QStringLiteral("工程量占比"), QStringLiteral("GCLZB"), 80);
  // Share and remark stay hidden in the grid; they are changed through the editors only and need
  // no field hook.
  share->SetVisible(false);
  gdListView->CreateColumn(QStringLiteral("colRemark"), QStringLiteral("备注"), QStringLiteral("Remark"), 120)->SetVisible(false);
  gdListView->SetDataSet(qrySetCLTC);
  outer->addWidget(gdListView, 1);
  outer->addWidget(label("备    注："));
  moRemark = new QPlainTextEdit(this);
  moRemark->setObjectName(QStringLiteral("moRemark"));
  moRemark->setMaximumHeight(60);
  outer->addWidget(moRemark);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnApply = new QPushButton(QStringLiteral("应用"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  bottom->addWidget(btnApply);
  bottom->addWidget(btnClose);
  outer->addLayout(bottom);

  connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
  connect(btnApply, &QPushButton::clicked, this, [this] {
    if (btnApplyClick()) accept();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  // editingFinished also fires when the focus merely leaves, so the name is checked only after
  // real typing. A refused name gets the focus back.
  connect(edtName, &QLineEdit::editingFinished, this, [this] {
    if (showing_ == 0 && edtName->isModified() && !SetStageName(edtName->text())) edtName->setFocus();
    edtName->setModified(false);
  });
  connect(edtDateB, &widgets::DateEdit::DateChosen, this, [this] {
    if (showing_ == 0) SetStageStart(edtDateB->Text(), false);
  });
  connect(edtDateE, &widgets::DateEdit::DateChosen, this, [this] {
    if (showing_ == 0) SetStageEnd(edtDateE->Text());
  });
  // textEdited reports the user's typing but not setText, so these two need no test of showing_.
  connect(edtGCLZB, &QLineEdit::textEdited, this, [this](const QString& t) { SetStageShare(t); });
  connect(edtRemark, &QLineEdit::textEdited, this, [this](const QString& t) { SetStageRemark(t); });
  connect(moRemark, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_ == 0) SetFirstStageRemark(moRemark->toPlainText());
  });
}

// Swallows a printable key that CoefficientKeyAccepted refuses for the present text. Backspace,
// arrows and control keys carry no printable text and pass through; SetStageShare deals with
// whatever text results.
bool TfmFinishWorkSetCLTCJD::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtGCLZB && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !CoefficientKeyAccepted(edtGCLZB->text(), typed.at(0))) return true;
  }
  return TfmBaseForm::eventFilter(watched, event);
}

// Finds the template by TemplateGUID or creates one with the name given by the caller. A false
// result means no usable template, and showEvent then leaves the stages closed, which makes
// BtnAddClick refuse.
bool TfmFinishWorkSetCLTCJD::EnsureTemplate() {
  const QString sql = QStringLiteral(
      "Select * From FinishWork_RGFTCMB Where IsDel = 0 And IsType = 1 And UseType = 2 And GUIDA = :t");
  if (!OpenSQLData(qryTemplate, sql, {{QStringLiteral("t"), TemplateGUID}}, true, kStageTable)) return false;
  if (!qryTemplate->IsEmpty()) return true;
  const QString key = NewGUIDString();
  qryTemplate->Append();
  qryTemplate->FieldByName(QStringLiteral("GUIDA")).SetValue(key);
  // A template has an empty GUIDB, while a stage carries its template's GUIDA there; the stage
  // query in showEvent relies on that link.
  qryTemplate->FieldByName(QStringLiteral("GUIDB")).SetValue(QString());
  qryTemplate->FieldByName(QStringLiteral("Name")).SetValue(NewTemplateName);
  qryTemplate->FieldByName(QStringLiteral("Parent")).SetValue(kRootDataID);
  qryTemplate->FieldByName(QStringLiteral("DataID")).SetValue(QStringLiteral("0000000000000001"));
  qryTemplate->FieldByName(QStringLiteral("IsType")).SetValue(kTemplateRow);
  qryTemplate->FieldByName(QStringLiteral("UseType")).SetValue(kMaterialUse);
  qryTemplate->FieldByName(QStringLiteral("IsDel")).SetValue(0);
  qryTemplate->FieldByName(QStringLiteral("SonCount")).SetValue(0);
  qryTemplate->Post();
  // The template row is saved before the class row points to it. If the save fails, TemplateGUID
  // and the class row keep their old values.
  if (!ZCSaveData(qryTemplate, kStageTable)) return false;
  TemplateGUID = key;
  dmData().ConJS.Execute(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = :t Where GUIDA = :k"),
                         {{QStringLiteral("t"), key}, {QStringLiteral("k"), ClassGUID}});
  return true;
}

// Loads the data on the first show only, so hiding and showing the form again keeps unsaved edits.
void TfmFinishWorkSetCLTCJD::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (shown_) return;
  shown_ = true;
  ApplyDateFormat();
  {
    // Signals are blocked so that filling in default dates cannot pass for a date picked by the
    // user.
    const QSignalBlocker quietB(edtDateB), quietE(edtDateE);
    edtDateB->SetText(DateText(QDate::currentDate()));
    edtDateE->SetText(MonthAfter(edtDateB->Text()));
  }
  try {
    if (!EnsureTemplate()) return;
    ++showing_;
    OpenSQLData(qrySetCLTC,
                QStringLiteral("Select * From FinishWork_RGFTCMB Where IsDel = 0 And IsType = 3 And UseType = 2 And "
                               "GUIDB = :t Order By SID"),
                {{QStringLiteral("t"), TemplateGUID}}, true, kStageTable);
    // The query already leaves deleted rows out; the filter is for rows that BtnDelClick marks
    // later, which would otherwise stay in the list.
    qrySetCLTC->SetFilter(QStringLiteral("IsDel = 0"));
    qrySetCLTC->SetFiltered(true);
    --showing_;
  } catch (const std::exception& e) {
    // An exception skips the decrement above. Left above zero, the counter would silence the
    // scroll and change handlers for good.
    showing_ = 0;
    WriteLog(QStringLiteral("TfmFinishWorkSetCLTCJD.FormShow"), ErrorText(e));
  }
  {
    // The lower memo shows the remark of row 0, read without moving the cursor.
    ++showing_;
    const QSignalBlocker quiet(moRemark);
    moRemark->setPlainText(HasStages() ? qrySetCLTC->RowValue(0, qrySetCLTC->FieldIndex(QStringLiteral("Remark"))).toString()
                                       : QString());
    --showing_;
  }
  ShowStage();
}

bool TfmFinishWorkSetCLTCJD::HasStages() const { return qrySetCLTC->Active() && !qrySetCLTC->IsEmpty(); }

// Copies the current stage into the editors, or empties and locks them when there is none. The
// dates then keep their last text, but are disabled. showing_ is a counter, not a flag, because
// this may run inside another guarded step.
void TfmFinishWorkSetCLTCJD::ShowStage() {
  ++showing_;
  const bool has = HasStages();
  const QSignalBlocker b1(edtDateB), b2(edtDateE);
  edtName->setText(has ? CurrentText(*qrySetCLTC, "Name") : QString());
  edtName->setModified(false);
  edtGCLZB->setText(has ? CurrentText(*qrySetCLTC, "GCLZB") : QString());
  edtRemark->setText(has ? CurrentText(*qrySetCLTC, "Remark") : QString());
  if (has) {
    edtDateB->SetText(CurrentText(*qrySetCLTC, "DateB"));
    edtDateE->SetText(CurrentText(*qrySetCLTC, "DateE"));
  }
  for (QLineEdit* e : {edtName, edtGCLZB, edtRemark}) e->setReadOnly(!has);
  for (QWidget* w : std::initializer_list<QWidget*>{edtDateB, edtDateE}) w->setEnabled(has);
  BtnDel->setEnabled(has);
  --showing_;
}

// The single way a stage field of the current row is written from the edit methods. Raising
// showing_ keeps a scroll caused by the write from refilling the editors halfway; callers that
// need a refill call ShowStage.
void TfmFinishWorkSetCLTCJD::EditStage(const char* field, const QVariant& value) {
  if (!HasStages()) return;
  ++showing_;
  SetCurrentField(*qrySetCLTC, field, value);
  --showing_;
}

// Appends a stage running from today and makes it current. It refuses while the current stage has
// no name; nameless stages elsewhere in the list are left to btnApplyClick.
bool TfmFinishWorkSetCLTCJD::BtnAddClick() {
  if (!qryTemplate->Active() || qryTemplate->IsEmpty() || !qrySetCLTC->Active()) return false;
  if (HasStages() && CurrentText(*qrySetCLTC, "Name").trimmed().isEmpty()) {
    ShowMessageBox(QStringLiteral("请填写阶段名称！"), 4);
    edtName->setFocus();
    return false;
  }
  // SonCount counts the numbers handed out, not the live stages, since deleting does not lower it.
  // With SonCount 3 and one stage deleted, the next still gets number 4, so no DataID is used
  // twice.
  const int number = int(qryTemplate->FieldByName(QStringLiteral("SonCount")).AsInteger()) + 1;
  SetCurrentField(*qryTemplate, "SonCount", number);
  const QString templateKey = CurrentText(*qryTemplate, "DataID");
  ++showing_;
  db::DataSet& s = *qrySetCLTC;
  s.Append();
  s.FieldByName(QStringLiteral("GUIDA")).SetValue(NewGUIDString());
  s.FieldByName(QStringLiteral("GUIDB")).SetValue(TemplateGUID);
  s.FieldByName(QStringLiteral("IsDel")).SetValue(0);
  const QString today = DateText(QDate::currentDate());
  s.FieldByName(QStringLiteral("DateB")).SetValue(today);
  s.FieldByName(QStringLiteral("DateE")).SetValue(MonthAfter(today));
  s.FieldByName(QStringLiteral("ZYLB")).SetValue(-1);
  s.FieldByName(QStringLiteral("ZYLBLabel")).SetValue(QString());
  s.FieldByName(QStringLiteral("IsType")).SetValue(kStageRow);
  s.FieldByName(QStringLiteral("UseType")).SetValue(kMaterialUse);
  s.FieldByName(QStringLiteral("Parent")).SetValue(templateKey);
  s.FieldByName(QStringLiteral("DataID")).SetValue(StageDataID(templateKey, number));
  s.FieldByName(QStringLiteral("SonCount")).SetValue(0);
  s.FieldByName(QStringLiteral("Method")).SetValue(1);
  s.Post();
  --showing_;
  ShowStage();
  edtName->setFocus();
  return true;
}

// The row is marked, not removed, and the IsDel filter takes it out of sight. ShowStage then fills
// the editors from the row that has become current, or clears them after the last one.
void TfmFinishWorkSetCLTCJD::BtnDelClick() {
  if (!HasStages()) return;
  EditStage("IsDel", -1);
  ShowStage();
}

// Compares the trimmed name with the other stages through StageNameTaken. On a duplicate,
// ShowStage puts the stored name back into the editor.
bool TfmFinishWorkSetCLTCJD::SetStageName(const QString& text) {
  if (!HasStages()) return false;
  const QString name = text.trimmed();
  if (StageNameTaken(*qrySetCLTC, name)) {
    ShowMessageBox(QStringLiteral("阶段名称重复"), 4);
    ShowStage();
    return false;
  }
  EditStage("Name", name);
  return true;
}

// A new start resets the end to MonthAfter of it, overwriting an end chosen earlier. Both are
// written directly, so the order check of SetStageEnd does not run here.
void TfmFinishWorkSetCLTCJD::SetStageStart(const QString& text, bool typedInGrid) {
  if (!HasStages()) return;
  // The grid stores the start as typed, the editor as picked; blank is today.
  QString start = typedInGrid ? text.trimmed() : NormalizedDateText(text);
  if (start.isEmpty()) start = DateText(QDate::currentDate());
  EditStage("DateB", start);
  EditStage("DateE", MonthAfter(start));
  ShowStage();
}

bool TfmFinishWorkSetCLTCJD::SetStageEnd(const QString& text) {
  if (!HasStages()) return false;
  if (!StartsBeforeEnd(CurrentText(*qrySetCLTC, "DateB"), text)) {
    ShowMessageBox(QStringLiteral("结束日期必须大于开始日期！"), 4);
    ShowStage();
    return false;
  }
  const QString end = NormalizedDateText(text);
  // Text that NormalizedDateText turns into nothing is kept as typed, without the outer spaces.
  EditStage("DateE", end.isEmpty() ? text.trimmed() : end);
  ShowStage();
  return true;
}

// Text that is not a number counts as 0: "12.5" gives 12.5, while an empty box or "1,5" gives 0.
// The editors are not refilled, as that would change the text under the user's cursor.
void TfmFinishWorkSetCLTCJD::SetStageShare(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  EditStage("GCLZB", ok ? value : 0.0);
}

void TfmFinishWorkSetCLTCJD::SetStageRemark(const QString& text) {
  EditStage("Remark", text);
  // RecNo starts at 1, so this is the stage whose remark the lower memo shows. The memo is quiet
  // while it is updated, or its change handler would write the same text back.
  if (HasStages() && qrySetCLTC->RecNo() == 1) {
    ++showing_;
    const QSignalBlocker quiet(moRemark);
    moRemark->setPlainText(text);
    --showing_;
  }
}

// Works from any stage: the cursor goes to the first row and returns by bookmark, with showing_
// raised so neither move refills the editors. The closing ShowStage updates the upper remark box
// in case the first stage is the current one.
void TfmFinishWorkSetCLTCJD::SetFirstStageRemark(const QString& text) {
  if (!HasStages()) return;
  const db::Bookmark at = qrySetCLTC->GetBookmark();
  ++showing_;
  qrySetCLTC->First();
  SetCurrentField(*qrySetCLTC, "Remark", text);
  qrySetCLTC->GotoBookmark(at);
  --showing_;
  ShowStage();
}

// Drops nameless stages, then saves stages and template in one transaction, so that SonCount and
// the stage numbers stay in step. A refused save and an exception both set code to -1, which is
// passed on to EndProjectTransaction.
bool TfmFinishWorkSetCLTCJD::btnApplyClick() {
  DropNamelessStages(*qrySetCLTC);
  // Each stage keeps its own remark: the lower memo wrote only the first one's.
  bool owner = false;
  int code = 0;
  BeginProjectTransaction(owner);
  try {
    if (!ZCSaveData(qrySetCLTC, kStageTable) || !ZCSaveData(qryTemplate, kStageTable)) code = -1;
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(QStringLiteral("TfmFinishWorkSetCLTCJD.btnApplyClick"), ErrorText(e));
  }
  try {
    // When owner is false, a false result from EndProjectTransaction still counts as success as
    // long as code is 0.
    return EndProjectTransaction(owner, code) || (!owner && code == 0);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkSetCLTCJD.btnApplyClick"), ErrorText(e));
    return false;
  }
}
