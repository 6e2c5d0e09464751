/*
 * Maintains the labour adjustment templates and their stages, and lets the user tick the unit
 * projects that a template should go to. The three panes hang together through trMobanClick: it
 * follows every change of template made here, narrows qrySetRGFTC to that template's stages and
 * resets the ticks in kmtSelGC. Edits stay in the datasets until btnSaveClick writes them in one
 * transaction and also clears deleted templates out of the settlement rows. BtnApplyClick saves
 * and then only records the chosen ApplyMode. As long as showing_ is above zero, the handlers that
 * test it ignore changes made by the form itself.
 */
#include "app/settlement/uFinishWorkSetRGTCJD.h"

#include "app/settlement/uAdjustStages.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uMessAgeBox.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace settlement;

namespace {

// Turns editor text into a coefficient: " 85.5 " gives 85.5, and empty or unreadable text gives 0.
double Number(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0;
}

}  // namespace

TfmFinishWorkSetRGTCJD::TfmFinishWorkSetRGTCJD(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFinishWorkSetRGTCJD"));
  setWindowTitle(QStringLiteral("人工费分阶段调差"));
  qryTree = CreateQuery(QStringLiteral("qryTree"));
  qrySetRGFTC = CreateQuery(QStringLiteral("qrySetRGFTC"));
  // The table for the project tree is built in memory, so ticks never touch the project data.
  // GUIDC and GUIDD link a row to its parent, while GUIDA is what TickedUnits returns. It has to
  // exist before BuildLayout binds reeList1 to it.
  for (const auto& [name, type] : std::initializer_list<std::pair<const char*, db::FieldType>>{
           {"SID", db::FieldType::Integer},  {"GUIDA", db::FieldType::Text}, {"GUIDB", db::FieldType::Text},
           {"GUIDC", db::FieldType::Text},   {"GUIDD", db::FieldType::Text}, {"Level", db::FieldType::Integer},
           {"Name", db::FieldType::Text},    {"SonCount", db::FieldType::Integer},
           {"MouldGUID", db::FieldType::Text}, {"IsSel", db::FieldType::Integer}})
    kmtSelGC.AddFieldDef(QLatin1String(name), type);
  kmtSelGC.SetName(QStringLiteral("kmtSelGC"));
  kmtSelGC.CreateDataSet();
  // A handler already set is kept and runs before the stage fields are bound.
  const db::DataSet::Event opened = qrySetRGFTC->AfterOpen;
  qrySetRGFTC->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    BindStageFields(d);
  };
  qrySetRGFTC->AfterScroll = [this](db::DataSet&) {
    if (showing_ == 0) ShowStage();
  };
  BuildLayout();
}

// The views are child widgets and are deleted by the base class after this body. kmtSelGC, a
// member object, is gone by then, so the views must release their datasets here.
TfmFinishWorkSetRGTCJD::~TfmFinishWorkSetRGTCJD() {
  SilenceViews();
  trMoban->SetDataSet(nullptr, {}, {}, {});
  reeList1->SetDataSet(nullptr, {}, {}, {});
  gdListView->SetDataSet(nullptr);
}

void TfmFinishWorkSetRGTCJD::BuildLayout() {
  resize(980, 600);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  // Templates.
  auto* templates = new QGroupBox(QStringLiteral("调差模板"), this);
  auto* left = new QVBoxLayout(templates);
  auto* tools = new QHBoxLayout;
  btnNewTemplate = new QToolButton(templates);
  btnNewTemplate->setObjectName(QStringLiteral("btnNewTemplate"));
  btnNewTemplate->setText(QStringLiteral("   新增"));
  btnDelTemplate = new QToolButton(templates);
  btnDelTemplate->setObjectName(QStringLiteral("btnDelTemplate"));
  btnDelTemplate->setText(QStringLiteral("   删除"));
  tools->addWidget(btnNewTemplate);
  tools->addWidget(btnDelTemplate);
  tools->addStretch(1);
  left->addLayout(tools);
  trMoban = new widgets::TreeList(templates);
  trMoban->setObjectName(QStringLiteral("trMoban"));
  trMoban->CreateColumn(QStringLiteral("colName"), QStringLiteral("模板名称"), QStringLiteral("Name"), 160);
  trMoban->SetHeaderVisible(false);
  trMoban->SetRowHeight(18);
  // Template names are read-only in the tree: a name is checked for duplicates only in
  // AddTemplate, when the template is made.
  widgets::ViewOptions readOnly = trMoban->Options();
  readOnly.editing = false;
  trMoban->SetOptions(readOnly);
  trMoban->SetDataSet(qryTree, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  trMoban->setContextMenuPolicy(Qt::CustomContextMenu);
  left->addWidget(trMoban, 1);
  templates->setFixedWidth(190);
  body->addWidget(templates);
  pmTree = new QMenu(this);
  QAction* I1 = pmTree->addAction(QStringLiteral("新增模板"));
  I1->setShortcut(Qt::Key_Insert);
  QAction* D1 = pmTree->addAction(QStringLiteral("删除模板"));
  D1->setShortcut(Qt::Key_Delete);
  trMoban->addActions({I1, D1});
  // Insert and Delete act only while the focus is in the template tree. With a wider context,
  // Delete pressed in the stage grid could remove a whole template.
  for (QAction* a : {I1, D1}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(I1, &QAction::triggered, this, [this] { I1Click(); });
  connect(D1, &QAction::triggered, this, [this] { D1Click(); });
  connect(btnNewTemplate, &QToolButton::clicked, this, [this] { I1Click(); });
  connect(btnDelTemplate, &QToolButton::clicked, this, [this] { D1Click(); });
  connect(trMoban, &widgets::TreeList::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click selects the item first.
    if (widgets::TreeNode node = trMoban->NodeOf(trMoban->View()->indexAt(trMoban->View()->viewport()->mapFrom(trMoban, at)))) {
      trMoban->SetFocusedNode(node);
      trMobanClick();
    }
    // A right click on empty space leaves the selection alone, and the menu then works on the
    // current template.
    pmTree->popup(trMoban->mapToGlobal(at));
  });
  connect(trMoban, &widgets::TreeList::CellClick, this, [this] { trMobanClick(); });

  // Stages of the template.
  auto* middle = new QVBoxLayout;
  body->addLayout(middle, 1);
  lblCaption = new QLabel(QStringLiteral("模板编辑"), this);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  lblCaption->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  middle->addWidget(lblCaption);
  auto* editors = new QGridLayout;
  middle->addLayout(editors);
  const auto line = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  edtCurrent = line("edtCurrent");
  edtCurrent->setReadOnly(true);
  edtName = line("edtName");
  edtName->setMaxLength(200);
  edtJQXS = line("edtJQXS");
  edtTZQXS = line("edtTZQXS");
  edtRemark = line("edtRemark");
  edtRemark->setMaxLength(500);
  for (QLineEdit* e : {edtJQXS, edtTZQXS}) e->installEventFilter(this);
  cbbZYLB = new QComboBox(this);
  cbbZYLB->setObjectName(QStringLiteral("cbbZYLB"));
  cbbZYLB->addItems(kStageProfessions);
  edtDateB = new widgets::DateEdit(this);
  edtDateB->setObjectName(QStringLiteral("edtDateB"));
  edtDateE = new widgets::DateEdit(this);
  edtDateE->setObjectName(QStringLiteral("edtDateE"));
  const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  editors->addWidget(label("当前模板："), 0, 0);
  editors->addWidget(edtCurrent, 0, 1);
  editors->addWidget(label("工程专业："), 0, 2);
  editors->addWidget(cbbZYLB, 0, 3);
  editors->addWidget(label("阶段名称："), 1, 0);
  editors->addWidget(edtName, 1, 1, 1, 3);
  editors->addWidget(label("阶段时间："), 2, 0);
  auto* dates = new QHBoxLayout;
  dates->addWidget(edtDateB, 1);
  dates->addWidget(label("至"));
  dates->addWidget(edtDateE, 1);
  editors->addLayout(dates, 2, 1, 1, 3);
  editors->addWidget(label("基期系数(%)："), 3, 0);
  editors->addWidget(edtJQXS, 3, 1);
  editors->addWidget(label("调整期系数(%)："), 3, 2);
  editors->addWidget(edtTZQXS, 3, 3);
  editors->addWidget(label("备    注："), 4, 0);
  editors->addWidget(edtRemark, 4, 1, 1, 3);
  editors->setColumnStretch(1, 1);
  editors->setColumnStretch(3, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{edtCurrent, edtJQXS, edtTZQXS, cbbZYLB}) w->setMinimumWidth(120);
  auto* stageButtons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("增加阶段"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  BtnDel = new QPushButton(QStringLiteral("删除阶段"), this);
  BtnDel->setObjectName(QStringLiteral("BtnDel"));
  stageButtons->addStretch(1);
  stageButtons->addWidget(btnAdd);
  stageButtons->addWidget(BtnDel);
  middle->addLayout(stageButtons);

  gdListView = new widgets::GridView(this);
  gdListView->setObjectName(QStringLiteral("gdListView"));
  gdListView->SetRowHeight(22);
  gdListView->SetHeaderHeight(25);
  gdListView->SetIndicatorVisible(true);
  gdListView->SetIndicatorWidth(30);
  gdListView->CreateColumn(QStringLiteral("colName"), QStringLiteral("阶段名称"), QStringLiteral("Name"), 110);
  // Dates are plain text cells; what is typed reaches SetStageStart or SetStageEnd through the
  // field hooks and is normalized there.
  widgets::EditorProperties date = widgets::EditorProperties::Of(widgets::EditorKind::Text);
  gdListView->CreateColumn(QStringLiteral("colDateB"), QStringLiteral("开始时间"), QStringLiteral("DateB"), 90)
      ->SetProperties(date);
  gdListView->CreateColumn(QStringLiteral("colDateE"), QStringLiteral("结束时间"), QStringLiteral("DateE"), 90)
      ->SetProperties(date);
  for (const auto& [name, caption, field, hint] :
       {std::tuple{"colJQXS", "基期系数(%)", "JQXS", "批量设置此基期系数"},
        std::tuple{"colTZQXS", "调整期系数(%)", "TZQXS", "批量设置此调整期系数"}}) {
    widgets::GridColumn* c =
        gdListView->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field), 100);
    // The button in the cell raises EditButtonClick, which is connected to FillCoefficient and
    // copies the value to all stages of the template.
    widgets::EditorProperties p = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    p.buttonCaption = QStringLiteral("批");
    p.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c->SetProperties(p);
    c->SetTag(1);
    // Changes the shown text only; the field keeps its number.
    c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
    Q_UNUSED(hint);
  }
  // The list edits the label field. Its hook looks up the position of the chosen text and stores
  // index and label together.
  gdListView->CreateColumn(QStringLiteral("colZYLB"), QStringLiteral("工程专业"), QStringLiteral("ZYLBLabel"), 100)
      ->SetProperties(widgets::EditorProperties::List(kStageProfessions));
  widgets::GridColumn* share =
      gdListView->CreateColumn(QStringLiteral("colGCLZB"), QStringLiteral("工程量占比"), QStringLiteral("GCLZB"), 80);
  share->SetVisible(false);
  share->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
  gdListView->CreateColumn(QStringLiteral("colRemark"), QStringLiteral("备注"), QStringLiteral("Remark"), 120)
      ->SetVisible(false);
  gdListView->SetDataSet(qrySetRGFTC);
  middle->addWidget(gdListView, 1);
  middle->addWidget(label("模板备注："));
  moRemarks = new QPlainTextEdit(this);
  moRemarks->setObjectName(QStringLiteral("moRemarks"));
  moRemarks->setMaximumHeight(60);
  middle->addWidget(moRemarks);

  // Unit projects.
  auto* units = new QGroupBox(QStringLiteral("选择需要应用的工程"), this);
  auto* right = new QVBoxLayout(units);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("专业过滤选择："), units));
  Cbb_TreeZYLB = new QComboBox(units);
  Cbb_TreeZYLB->setObjectName(QStringLiteral("Cbb_TreeZYLB"));
  filterRow->addWidget(Cbb_TreeZYLB, 1);
  right->addLayout(filterRow);
  reeList1 = new widgets::TreeList(units);
  reeList1->setObjectName(QStringLiteral("reeList1"));
  // The names carry the tree's indentation; the ticks stand in a column of their own.
  reeList1->CreateColumn(QStringLiteral("colName"), QStringLiteral("工程名称"), QStringLiteral("Name"), 170)
      ->SetEditing(false);
  widgets::GridColumn* tick = reeList1->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"),
                                                     QStringLiteral("IsSel"), 40);
  tick->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  reeList1->SetRowHeight(20);
  reeList1->SetDataSet(&kmtSelGC, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QString());
  right->addWidget(reeList1, 1);
  auto* ticks = new QHBoxLayout;
  btnSelAll = new QPushButton(QStringLiteral("全选"), units);
  btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
  btnUnSel = new QPushButton(QStringLiteral("全消"), units);
  btnUnSel->setObjectName(QStringLiteral("btnUnSel"));
  ticks->addWidget(btnSelAll);
  ticks->addWidget(btnUnSel);
  right->addLayout(ticks);
  units->setFixedWidth(250);
  body->addWidget(units);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnSave = new QPushButton(QStringLiteral("保存模板"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  BtnApply = new QPushButton(QStringLiteral("保存并应用模板"), this);
  BtnApply->setObjectName(QStringLiteral("BtnApply"));
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton* b : {btnSave, BtnApply, btnClose}) bottom->addWidget(b);
  outer->addLayout(bottom);

  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(BtnApply, &QPushButton::clicked, this, [this] { BtnApplyClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { btnUnSelClick(); });
  connect(Cbb_TreeZYLB, &QComboBox::textActivated, this, [this](const QString& name) { Cbb_TreeZYLBChange(name); });
  // Acts on the current row of kmtSelGC, not on the index passed in, and takes the new tick from
  // its IsSel field. Other columns are ignored.
  connect(reeList1, &widgets::TreeList::EditValueChanged, this, [this](const QModelIndex&, widgets::GridColumn* c) {
    if (c && c->FieldName() == QLatin1String("IsSel") && !kmtSelGC.IsEmpty())
      PropagateTick(kmtSelGC.FieldByName(QStringLiteral("GUIDC")).AsString(),
                    int(kmtSelGC.FieldByName(QStringLiteral("IsSel")).AsInteger()));
  });
  connect(gdListView, &widgets::GridView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* c) {
    if (c) FillCoefficient(c->FieldName());
  });
  // Losing the focus also ends the editing, so only a name that was really typed is checked. A
  // refused one takes the focus back.
  connect(edtName, &QLineEdit::editingFinished, this, [this] {
    if (showing_ == 0 && edtName->isModified() && !SetStageName(edtName->text())) edtName->setFocus();
    edtName->setModified(false);
  });
  connect(edtDateB, &widgets::DateEdit::DateChosen, this, [this] {
    if (showing_ == 0) SetStageStart(edtDateB->Text());
  });
  connect(edtDateE, &widgets::DateEdit::DateChosen, this, [this] {
    if (showing_ == 0) SetStageEnd(edtDateE->Text());
  });
  // The textEdited and activated signals come from the user alone, so filling these controls in
  // ShowStage does not write back and no test of showing_ is needed.
  connect(edtJQXS, &QLineEdit::textEdited, this, [this](const QString& t) { SetStageCoefficient(QStringLiteral("JQXS"), t); });
  connect(edtTZQXS, &QLineEdit::textEdited, this, [this](const QString& t) { SetStageCoefficient(QStringLiteral("TZQXS"), t); });
  connect(cbbZYLB, &QComboBox::activated, this, [this](int index) { SetStageProfession(index); });
  connect(edtRemark, &QLineEdit::textEdited, this, [this](const QString& t) { SetStageRemark(t); });
  // The memo belongs to the template, not to a stage, and is stored in the template row at each
  // change. trMobanClick fills it with showing_ raised; otherwise loading a remark would count as
  // an edit.
  connect(moRemarks, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_ == 0 && IsTemplate()) SetCurrentField(*qryTree, "Remarks", moRemarks->toPlainText());
  });
}

// Blocks printable keys that CoefficientKeyAccepted refuses for the text of the box concerned.
// Keys without printable text, such as Backspace or the arrows, go on to the base class. The cast
// holds because both watched objects compared here are line edits.
bool TfmFinishWorkSetRGTCJD::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtJQXS || watched == edtTZQXS) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !CoefficientKeyAccepted(static_cast<QLineEdit*>(watched)->text(), typed.at(0)))
      return true;
  }
  return TfmBaseForm::eventFilter(watched, event);
}

// Sends edits made in the grid through the same methods as the editors, so both obey the same
// checks. A field the dataset lacks is passed over. Each hook keeps its own copy of the handler,
// since it is called long after this method has returned.
void TfmFinishWorkSetRGTCJD::BindStageFields(db::DataSet& d) {
  const auto bind = [&d](const char* field, std::function<void(const QString&)> handler) {
    if (db::Field* f = d.FindField(QLatin1String(field))) f->OnSetText = [handler](db::Field&, const QString& t) { handler(t); };
  };
  bind("Name", [this](const QString& t) { SetStageName(t); });
  bind("DateB", [this](const QString& t) { SetStageStart(t); });
  bind("DateE", [this](const QString& t) { SetStageEnd(t); });
  bind("JQXS", [this](const QString& t) { SetStageCoefficient(QStringLiteral("JQXS"), t); });
  bind("TZQXS", [this](const QString& t) { SetStageCoefficient(QStringLiteral("TZQXS"), t); });
  // Text outside the list gives index -1, which SetStageProfession stores as no profession with an
  // empty label.
  bind("ZYLBLabel", [this](const QString& t) { SetStageProfession(int(kStageProfessions.indexOf(t))); });
}

// Prepares the form on its first show only; later shows keep the unsaved edits. If either dataset
// fails to open, it stops before any filter or template selection.
void TfmFinishWorkSetRGTCJD::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  if (shown_) return;
  shown_ = true;
  DeletedTemplates.clear();
  TemplateState = 0;
  ApplyDateFormat();
  {
    const QSignalBlocker quietB(edtDateB), quietE(edtDateE);
    edtDateB->SetText(DateText(QDate::currentDate()));
    edtDateE->SetText(MonthAfter(edtDateB->Text()));
  }
  try {
    OpenSQLData(qryTree,
                QStringLiteral("Select * From FinishWork_RGFTCMB Where IsDel = 0 And IsType = 1 And UseType = 1 Order By SID"),
                true, kStageTable);
    // The stages of all templates are loaded at once and FilterStages shows one template's share.
    // Edits to several templates can thus wait side by side for one save.
    OpenSQLData(qrySetRGFTC, QStringLiteral("Select * From FinishWork_RGFTCMB Where IsDel = 0 And IsType = 3 Order By SID"),
                true, kStageTable);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkSetRGTCJD.FormShow"), ErrorText(e));
  }
  if (!qryTree->Active() || !qrySetRGFTC->Active()) return;
  // Templates deleted in the form are only marked, and this filter hides them at once.
  qryTree->SetFilter(QStringLiteral(" IsDel = 0"));
  qryTree->SetFiltered(true);
  trMoban->FullExpand();
  reeList1->FullExpand();
  // Starts on the template the caller named in CurrentTemplate, or on the first one if it is empty
  // or no longer there. Moving the cursor in code does not refresh the other panes, hence the
  // explicit trMobanClick below.
  if (CurrentTemplate.isEmpty() || !qryTree->Locate(QStringLiteral("GUIDA"), CurrentTemplate)) qryTree->First();
  trMobanClick();
}

// ---- the unit projects ---------------------------------------------------------------------------

void TfmFinishWorkSetRGTCJD::LoadProjects(db::DataSet& tree) {
  // Copies the caller's project tree into kmtSelGC with all ticks cleared. Table and filter box
  // are emptied before the Active test, so a closed tree leaves both empty. The caller's cursor is
  // put back by bookmark.
  db::ControlsDisabled off(kmtSelGC);
  kmtSelGC.EmptyTable();
  Cbb_TreeZYLB->clear();
  if (!tree.Active()) return;
  const db::Bookmark at = tree.GetBookmark();
  QStringList names;
  {
    db::ControlsDisabled quiet(tree);
    for (tree.First(); !tree.Eof(); tree.Next()) {
      kmtSelGC.Append();
      // Fields the given tree does not have are skipped and stay unset in the copy.
      for (const char* field : {"SID", "GUIDA", "GUIDB", "GUIDC", "GUIDD", "Level", "Name", "SonCount", "MouldGUID"})
        if (const db::Field* f = tree.FindField(QLatin1String(field)))
          kmtSelGC.FieldByName(QLatin1String(field)).SetValue(f->Value());
      kmtSelGC.FieldByName(QStringLiteral("IsSel")).SetValue(0);
      kmtSelGC.Post();
      const QString name = CurrentText(tree, "Name");
      // Only rows without children feed the filter box, each name once: two buildings that each
      // hold the units A and B give two entries, not four.
      if (tree.FieldByName(QStringLiteral("SonCount")).AsInteger() == 0 && !names.contains(name)) names << name;
    }
    tree.GotoBookmark(at);
  }
  Cbb_TreeZYLB->addItems(names);
  // Adding items to an empty combo box selects the first one; -1 shows that no filter has been
  // chosen yet.
  Cbb_TreeZYLB->setCurrentIndex(-1);
  kmtSelGC.First();
  reeList1->FullExpand();
}

// Carries a tick on to related rows after the row itself has been set. PropagateIsSelInMemTable
// runs from the row with 1 and then from its parent with 2; a top row has an empty GUIDD and skips
// the second run. The parent is read by row number first, so the cursor does not matter. An
// unknown key changes nothing.
void TfmFinishWorkSetRGTCJD::PropagateTick(const QString& guidc, int value) {
  const int row = kmtSelGC.FindRow(QStringLiteral("GUIDC"), guidc);
  if (row < 0) return;
  const QString parent = kmtSelGC.RowValue(row, kmtSelGC.FieldIndex(QStringLiteral("GUIDD"))).toString();
  PropagateIsSelInMemTable(kmtSelGC, guidc, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), value, 1);
  if (!parent.isEmpty()) PropagateIsSelInMemTable(kmtSelGC, parent, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), value, 2);
}

// Flips a tick from code in the way a click in the tree does. Anything other than 1 counts as
// unticked and becomes 1. The cursor stays on the row that Locate found.
void TfmFinishWorkSetRGTCJD::ToggleUnit(const QString& guidc) {
  if (!kmtSelGC.Locate(QStringLiteral("GUIDC"), guidc)) return;
  const int value = kmtSelGC.FieldByName(QStringLiteral("IsSel")).AsInteger() == 1 ? 0 : 1;
  SetCurrentField(kmtSelGC, "IsSel", value);
  PropagateTick(guidc, value);
}

// Every row is set directly, groups included, so nothing has to be propagated.
void TfmFinishWorkSetRGTCJD::btnSelAllClick() {
  db::ControlsDisabled off(kmtSelGC);
  for (kmtSelGC.First(); !kmtSelGC.Eof(); kmtSelGC.Next()) SetCurrentField(kmtSelGC, "IsSel", 1);
  kmtSelGC.First();
}

// Also used by Cbb_TreeZYLBChange and TickTemplateUnits to start from a blank tree.
void TfmFinishWorkSetRGTCJD::btnUnSelClick() {
  db::ControlsDisabled off(kmtSelGC);
  for (kmtSelGC.First(); !kmtSelGC.Eof(); kmtSelGC.Next()) SetCurrentField(kmtSelGC, "IsSel", 0);
  kmtSelGC.First();
}

// Replaces the present ticks with the childless rows of exactly this name. With three buildings
// that each hold a unit of that name, three units are ticked.
void TfmFinishWorkSetRGTCJD::Cbb_TreeZYLBChange(const QString& name) {
  btnUnSelClick();
  QStringList leaves;
  const int nameField = kmtSelGC.FieldIndex(QStringLiteral("Name"));
  const int sons = kmtSelGC.FieldIndex(QStringLiteral("SonCount"));
  const int key = kmtSelGC.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < kmtSelGC.RecordCount(); ++row)
    if (kmtSelGC.RowValue(row, sons).toInt() == 0 && kmtSelGC.RowValue(row, nameField).toString() == name)
      leaves << kmtSelGC.RowValue(row, key).toString();
  db::ControlsDisabled off(kmtSelGC);
  // The keys were collected beforehand, and each row is located anew, so the loop does not depend
  // on where ticking and propagation leave the cursor.
  for (const QString& leaf : leaves) {
    if (!kmtSelGC.Locate(QStringLiteral("GUIDC"), leaf)) continue;
    SetCurrentField(kmtSelGC, "IsSel", 1);
    PropagateTick(leaf, 1);
  }
  kmtSelGC.First();
}

// Ticks the rows whose MouldGUID names the current template, discarding ticks set by hand. The
// comparison uses the values copied by LoadProjects, not what the tables hold now.
void TfmFinishWorkSetRGTCJD::TickTemplateUnits() {
  btnUnSelClick();
  const QString key = TemplateGUID();
  // Without this exit an empty key would match every row that has no template and tick them all.
  if (key.isEmpty()) return;
  QStringList applied;
  const int mould = kmtSelGC.FieldIndex(QStringLiteral("MouldGUID"));
  const int guidc = kmtSelGC.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < kmtSelGC.RecordCount(); ++row)
    if (kmtSelGC.RowValue(row, mould).toString() == key) applied << kmtSelGC.RowValue(row, guidc).toString();
  db::ControlsDisabled off(kmtSelGC);
  for (const QString& unit : applied) {
    const int row = kmtSelGC.FindRow(QStringLiteral("GUIDC"), unit);
    if (row < 0) continue;
    // FindRow counts from 0 and SetRecNo from 1, so row 0 is record 1.
    kmtSelGC.SetRecNo(row + 1);
    SetCurrentField(kmtSelGC, "IsSel", 1);
    const QString parent = kmtSelGC.FieldByName(QStringLiteral("GUIDD")).AsString();
    // Only the run from the parent is made; unlike PropagateTick, nothing is propagated from the
    // applied row itself.
    if (!parent.isEmpty()) PropagateIsSelInMemTable(kmtSelGC, parent, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), 1, 2);
  }
  kmtSelGC.First();
}

// Returns the GUIDA of ticked rows without children, so ticked groups are left out. It reads by
// row number, which leaves the cursor where it is; with nothing ticked the list is empty.
QStringList TfmFinishWorkSetRGTCJD::TickedUnits() const {
  QStringList units;
  const int sons = kmtSelGC.FieldIndex(QStringLiteral("SonCount"));
  const int sel = kmtSelGC.FieldIndex(QStringLiteral("IsSel"));
  const int key = kmtSelGC.FieldIndex(QStringLiteral("GUIDA"));
  for (int row = 0; row < kmtSelGC.RecordCount(); ++row)
    if (kmtSelGC.RowValue(row, sons).toInt() == 0 && kmtSelGC.RowValue(row, sel).toInt() == 1)
      units << kmtSelGC.RowValue(row, key).toString();
  return units;
}

// ---- templates -----------------------------------------------------------------------------------

QString TfmFinishWorkSetRGTCJD::TemplateGUID() const { return IsTemplate() ? CurrentText(*qryTree, "GUIDA") : QString(); }

QString TfmFinishWorkSetRGTCJD::TemplateName() const { return IsTemplate() ? CurrentText(*qryTree, "Name") : QString(); }

// Guards the template commands. The tests run in this order so that no field is read from a closed
// or empty dataset; TemplateGUID and TemplateName return an empty string when it fails.
bool TfmFinishWorkSetRGTCJD::IsTemplate() const {
  return qryTree->Active() && !qryTree->IsEmpty() && qryTree->FieldByName(QStringLiteral("IsType")).AsInteger() == kTemplateRow;
}

// Speaks of the current template only because FilterStages has narrowed the dataset to it.
bool TfmFinishWorkSetRGTCJD::TemplateHasStages() const { return qrySetRGFTC->Active() && !qrySetRGFTC->IsEmpty(); }

// Shows the live stages that belong to the current template row. It must run again after each
// change of template, and it also turns the filter back on after D1Click has switched it off.
// showing_ is raised because filtering can move the cursor.
void TfmFinishWorkSetRGTCJD::FilterStages() {
  if (!qrySetRGFTC->Active()) return;
  ++showing_;
  qrySetRGFTC->SetFilter(QStringLiteral(" IsDel = 0 And GUIDB = ") + FilterLiteral(CurrentText(*qryTree, "GUIDA")));
  qrySetRGFTC->SetFiltered(true);
  --showing_;
}

// Brings all panes in line with the current template row. Code that moves to, adds or deletes a
// template has to call it, as the template dataset has no scroll hook here. It also resets the
// ticks, so ticks set by hand are lost even when the same template is clicked again.
void TfmFinishWorkSetRGTCJD::trMobanClick() {
  const bool isTemplate = IsTemplate();
  btnAdd->setEnabled(isTemplate);
  BtnApply->setEnabled(isTemplate);
  const QString name = CurrentText(*qryTree, "Name");
  lblCaption->setText(isTemplate ? QStringLiteral("【") + name + QStringLiteral("】模板编辑") : QStringLiteral("模板编辑"));
  edtCurrent->setText(name);
  {
    ++showing_;
    const QSignalBlocker quiet(moRemarks);
    moRemarks->setPlainText(CurrentText(*qryTree, "Remarks"));
    --showing_;
  }
  // Nameless stages go before FilterStages turns to the new template's rows.
  DropNamelessStages(*qrySetRGFTC);
  FilterStages();
  // Whether there are stages is known only after filtering, so the editors are switched here and
  // not together with the buttons above.
  EnableStageEditors(TemplateHasStages());
  if (qrySetRGFTC->Active()) qrySetRGFTC->First();
  ShowStage();
  TickTemplateUnits();
}

// Adds a template to the dataset and makes it current; it reaches the table with the next save.
// Names are compared trimmed and without regard to case, so "abc" is refused when " ABC" exists.
// An empty name is turned down without a message.
bool TfmFinishWorkSetRGTCJD::AddTemplate(const QString& typed) {
  const QString name = typed.trimmed();
  if (name.isEmpty() || !qryTree->Active()) return false;
  const int names = qryTree->FieldIndex(QStringLiteral("Name"));
  for (int row = 0; row < qryTree->RecordCount(); ++row)
    if (qryTree->RowValue(row, names).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0) {
      ShowMessageBox(QStringLiteral("已存在此模板！"), 4);
      return false;
    }
  qryTree->Append();
  qryTree->FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
  qryTree->FieldByName(QStringLiteral("GUIDB")).SetAsString(QString());
  qryTree->FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  qryTree->FieldByName(QStringLiteral("Name")).SetAsString(name);
  qryTree->FieldByName(QStringLiteral("IsType")).SetAsInteger(kTemplateRow);
  qryTree->FieldByName(QStringLiteral("UseType")).SetAsInteger(kLabourUse);
  qryTree->Post();
  trMoban->FullExpand();
  trMobanClick();
  return true;
}

bool TfmFinishWorkSetRGTCJD::I1Click() {
  QString name;
  if (!ShowInputBox(QStringLiteral("提示"), QStringLiteral("请输入模板名称："), QString(), false, false, name)) return false;
  return AddTemplate(name);
}

// Asks the database whether a settlement row refers to a stage of this template. Changes not yet
// saved in this form do not count.
bool TfmFinishWorkSetRGTCJD::TemplateInUse(const QString& templateKey) const {
  try {
    return !dmData()
                .ConJS
                .ScalarValue(QStringLiteral("Select 1 From FinishWork_RGFTC r Where r.MoBanSonGUID In (Select s.GUIDA From "
                                            "FinishWork_RGFTCMB s Where s.GUIDB = :t And s.IsType = 3 And s.IsDel >= 0) "
                                            "Limit 1"),
                             {{QStringLiteral("t"), templateKey}})
                .isNull();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkSetRGTCJD.D1Click"), ErrorText(e));
    // If the question cannot be answered the template counts as in use, so that D1Click asks
    // before deleting.
    return true;
  }
}

// Marks the current template and its stages as deleted; the tables change only at the next save.
// The key is read at the start because the row leaves the filtered dataset once it is marked.
bool TfmFinishWorkSetRGTCJD::D1Click() {
  if (!IsTemplate()) return false;
  const QString key = CurrentText(*qryTree, "GUIDA");
  if (TemplateInUse(key)) {
    if (ShowMessageBox(QStringLiteral("当前模板已被应用，删除此模板将在保存模板后影响已应用此模板的清单，是否继续删除？"), 6) != 1)
      return false;
    // TemplateState turns to 1 when deletion of a template in use is confirmed, and to 2 once a
    // save has carried it out. Only such templates enter DeletedTemplates, as the others have no
    // settlement rows to clear.
    if (TemplateState == 0) TemplateState = 1;
    if (!DeletedTemplates.contains(key)) DeletedTemplates << key;
  }
  {
    ++showing_;
    db::ControlsDisabled off(*qrySetRGFTC);
    // With the filter on, each marked row would drop out and shift the row numbers of this loop,
    // so some stages would be missed. trMobanClick at the end sets the filter again.
    qrySetRGFTC->SetFiltered(false);
    const int owner = qrySetRGFTC->FieldIndex(QStringLiteral("GUIDB"));
    for (int row = 0; row < qrySetRGFTC->RecordCount(); ++row) {
      if (qrySetRGFTC->RowValue(row, owner).toString() != key) continue;
      qrySetRGFTC->SetRecNo(row + 1);
      SetCurrentField(*qrySetRGFTC, "IsDel", -1);
    }
    --showing_;
  }
  SetCurrentField(*qryTree, "IsDel", -1);
  trMobanClick();
  return true;
}

// Writes templates, stages and the effects of deleted templates as one unit. If saving fails or a
// statement throws, code becomes -1 and success is not reported. DeletedTemplates is then kept, so
// the next save does the clearing again.
bool TfmFinishWorkSetRGTCJD::btnSaveClick() {
  DropNamelessStages(*qrySetRGFTC);
  bool owner = false;
  int code = 0;
  BeginProjectTransaction(owner);
  try {
    // The datasets are saved first because the last statement below looks for stages that already
    // stand with IsDel -1 in the table.
    if (!ZCSaveData(qryTree, kStageTable) || !ZCSaveData(qrySetRGFTC, kStageTable)) code = -1;
    for (const QString& key : std::as_const(DeletedTemplates)) {
      if (code != 0) break;
      const db::Params t{{QStringLiteral("t"), key}};
      // This has to come before the IsDel update. It empties MoBanSonGUID on the rows of IsType 0,
      // so they no longer match there and survive without a template. A row of IsType 0 pointing
      // to stage S is thus reset, while another row pointing to S is marked deleted. In the
      // reverse order both would be marked.
      ExecProjectSQLEx(QStringLiteral("Update FinishWork_RGFTC Set Mould = '', MoBanGUID = '', MoBanSonGUID = '', ZBSL = 0, "
                                      "ZBXS = 0, JCHJ = 0 Where IsType = 0 And MoBanGUID = :t"),
                       t);
      ExecProjectSQLEx(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = '' Where IsType = 4 And MouldGUID = :t"), t);
      ExecProjectSQLEx(QStringLiteral("Update FinishWork_RGFTC Set IsDel = -1 Where MoBanSonGUID In (Select GUIDA From "
                                      "FinishWork_RGFTCMB Where GUIDB = :t And IsType = 3 And IsDel = -1)"),
                       t);
    }
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(QStringLiteral("TfmFinishWorkSetRGTCJD.btnSaveClick"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("保存模板"), e), 3);
  }
  bool committed = false;
  try {
    // When owner is false, a false result from EndProjectTransaction still means success provided
    // code is 0.
    committed = EndProjectTransaction(owner, code) || (!owner && code == 0);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkSetRGTCJD.btnSaveClick"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("保存模板"), e), 3);
  }
  if (!committed) return false;
  DeletedTemplates.clear();
  if (TemplateState == 1) TemplateState = 2;
  return true;
}

// Saves and closes with the chosen mode; nothing in this method writes the template to the ticked
// units. A template without stages is refused, and an answer other than 1 or 2 leaves the dialog
// open with nothing saved.
void TfmFinishWorkSetRGTCJD::BtnApplyClick() {
  if (!TemplateHasStages()) {
    ShowMessageBox(QStringLiteral("当前模板没有阶段信息，请先增加阶段再应用模板！"), 4);
    return;
  }
  ApplyMode = 0;
  const int mode = AskApplyTemplateMode();
  if (mode != 1 && mode != 2) return;
  if (!btnSaveClick()) return;
  // Set only after a successful save, so ApplyMode stays 0 when the user backs out or the save
  // fails.
  ApplyMode = mode;
  accept();
}

// ---- stages --------------------------------------------------------------------------------------

void TfmFinishWorkSetRGTCJD::EnableStageEditors(bool enabled) {
  // Line edits become read-only, so their text can still be selected, whereas the combo box and
  // dates are disabled.
  for (QLineEdit* e : {edtName, edtJQXS, edtTZQXS, edtRemark}) e->setReadOnly(!enabled);
  for (QWidget* w : std::initializer_list<QWidget*>{cbbZYLB, edtDateB, edtDateE}) w->setEnabled(enabled);
  BtnDel->setEnabled(enabled);
}

// Fills the editors from the current stage, or empties them when the template has none; the date
// boxes then keep their last text. The blockers and showing_ keep this from being taken for user
// input.
void TfmFinishWorkSetRGTCJD::ShowStage() {
  ++showing_;
  const bool has = TemplateHasStages();
  const QSignalBlocker b1(cbbZYLB), b2(edtDateB), b3(edtDateE);
  edtName->setText(has ? CurrentText(*qrySetRGFTC, "Name") : QString());
  edtName->setModified(false);
  // ZYLB is the position in the profession list, and -1 leaves the box without a choice.
  cbbZYLB->setCurrentIndex(has ? int(qrySetRGFTC->FieldByName(QStringLiteral("ZYLB")).AsInteger()) : -1);
  if (has) {
    edtDateB->SetText(NormalizedDateText(CurrentText(*qrySetRGFTC, "DateB")));
    edtDateE->SetText(NormalizedDateText(CurrentText(*qrySetRGFTC, "DateE")));
  }
  edtJQXS->setText(has ? CurrentText(*qrySetRGFTC, "JQXS") : QString());
  edtTZQXS->setText(has ? CurrentText(*qrySetRGFTC, "TZQXS") : QString());
  edtRemark->setText(has ? CurrentText(*qrySetRGFTC, "Remark") : QString());
  --showing_;
}

// Writes one field of the current stage with the scroll handler silenced. It does nothing without
// a stage and does not refill the editors, which is left to the caller.
void TfmFinishWorkSetRGTCJD::EditStage(const char* field, const QVariant& value) {
  if (!TemplateHasStages()) return;
  ++showing_;
  SetCurrentField(*qrySetRGFTC, field, value);
  --showing_;
}

// Appends a stage to the current template, running from today and without a profession. It refuses
// while the current stage has no name or HasNamelessStage reports one, so that unnamed rows do not
// pile up.
bool TfmFinishWorkSetRGTCJD::btnAddClick() {
  if (!IsTemplate() || !qrySetRGFTC->Active()) return false;
  const bool currentNameless = TemplateHasStages() && CurrentText(*qrySetRGFTC, "Name").trimmed().isEmpty();
  if (currentNameless || HasNamelessStage(*qrySetRGFTC)) {
    ShowMessageBox(QStringLiteral("请填写阶段名称！"), 4);
    edtName->setFocus();
    return false;
  }
  // The number comes from SonCount, which deleting a stage does not lower. With SonCount 2 and the
  // second stage deleted, the next one gets number 3 and not the old 2.
  const int number = int(qryTree->FieldByName(QStringLiteral("SonCount")).AsInteger()) + 1;
  const QString templateKey = CurrentText(*qryTree, "DataID");
  SetCurrentField(*qryTree, "SonCount", number);
  ++showing_;
  db::DataSet& s = *qrySetRGFTC;
  s.Append();
  s.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
  // GUIDB ties the stage to the template; without it FilterStages would hide the new row.
  s.FieldByName(QStringLiteral("GUIDB")).SetAsString(CurrentText(*qryTree, "GUIDA"));
  s.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
  const QString today = DateText(QDate::currentDate());
  s.FieldByName(QStringLiteral("DateB")).SetAsString(today);
  s.FieldByName(QStringLiteral("DateE")).SetAsString(MonthAfter(today));
  s.FieldByName(QStringLiteral("ZYLB")).SetAsInteger(-1);
  s.FieldByName(QStringLiteral("ZYLBLabel")).SetAsString(QString());
  s.FieldByName(QStringLiteral("IsType")).SetAsInteger(kStageRow);
  s.FieldByName(QStringLiteral("UseType")).SetAsInteger(kLabourUse);
  s.FieldByName(QStringLiteral("Parent")).SetAsString(templateKey);
  s.FieldByName(QStringLiteral("DataID")).SetAsString(StageDataID(templateKey, number));
  s.FieldByName(QStringLiteral("SonCount")).SetAsInteger(0);
  s.Post();
  --showing_;
  EnableStageEditors(true);
  ShowStage();
  edtName->setFocus();
  return true;
}

// The stage is marked and drops out of the filter, so TemplateHasStages is asked again afterwards:
// deleting the last stage locks the editors.
void TfmFinishWorkSetRGTCJD::BtnDelClick() {
  if (!TemplateHasStages()) return;
  EditStage("IsDel", -1);
  EnableStageEditors(TemplateHasStages());
  ShowStage();
}

// Stores the trimmed name unless StageNameTaken objects. After a refusal ShowStage restores the
// stored name, and the false result lets the name box take the focus again.
bool TfmFinishWorkSetRGTCJD::SetStageName(const QString& text) {
  if (!TemplateHasStages()) return false;
  const QString name = text.trimmed();
  if (StageNameTaken(*qrySetRGFTC, name)) {
    ShowMessageBox(QStringLiteral("阶段名称重复"), 4);
    ShowStage();
    return false;
  }
  EditStage("Name", name);
  return true;
}

// Used by the grid and the date box alike. Text that gives no date becomes today, and the end is
// moved to MonthAfter of the start, replacing any end set before.
void TfmFinishWorkSetRGTCJD::SetStageStart(const QString& text) {
  if (!TemplateHasStages()) return;
  QString start = NormalizedDateText(text);
  if (start.isEmpty()) start = DateText(QDate::currentDate());
  EditStage("DateB", start);
  EditStage("DateE", MonthAfter(start));
  ShowStage();
}

// The end is compared with the stored start, so a new start has to be entered first. A refused end
// is replaced in the editor by the stored one.
bool TfmFinishWorkSetRGTCJD::SetStageEnd(const QString& text) {
  if (!TemplateHasStages()) return false;
  if (!StartsBeforeEnd(CurrentText(*qrySetRGFTC, "DateB"), text)) {
    ShowMessageBox(QStringLiteral("结束日期必须大于开始日期！"), 4);
    ShowStage();
    return false;
  }
  QString end = NormalizedDateText(text);
  if (end.isEmpty()) end = DateText(QDate::currentDate());
  EditStage("DateE", end);
  ShowStage();
  return true;
}

// Any field name other than JQXS is written as TZQXS. The editors are not refilled, which would
// disturb the text being typed.
void TfmFinishWorkSetRGTCJD::SetStageCoefficient(const QString& field, const QString& text) {
  EditStage(field == QLatin1String("JQXS") ? "JQXS" : "TZQXS", Number(text));
}

// Copies the current stage's coefficient to the template's other stages: with 100, 95 and 90 and
// the cursor on the second, all three become 95. The filter keeps other templates out of the loop.
// Button clicks from other columns are ignored.
void TfmFinishWorkSetRGTCJD::FillCoefficient(const QString& field) {
  if (!TemplateHasStages() || (field != QLatin1String("JQXS") && field != QLatin1String("TZQXS"))) return;
  // Read before First moves the cursor; afterwards it would be the first stage's value.
  const QVariant value = qrySetRGFTC->FieldByName(field).Value();
  const db::Bookmark at = qrySetRGFTC->GetBookmark();
  ++showing_;
  {
    db::ControlsDisabled off(*qrySetRGFTC);
    for (qrySetRGFTC->First(); !qrySetRGFTC->Eof(); qrySetRGFTC->Next())
      SetCurrentField(*qrySetRGFTC, field == QLatin1String("JQXS") ? "JQXS" : "TZQXS", value);
    qrySetRGFTC->GotoBookmark(at);
  }
  --showing_;
  ShowStage();
}

// Keeps the position and its text in step, since the combo box reads ZYLB and the grid shows
// ZYLBLabel.
void TfmFinishWorkSetRGTCJD::SetStageProfession(int index) {
  EditStage("ZYLB", index);
  EditStage("ZYLBLabel", index >= 0 ? kStageProfessions.value(index) : QString());
}

void TfmFinishWorkSetRGTCJD::SetStageRemark(const QString& text) { EditStage("Remark", text); }
