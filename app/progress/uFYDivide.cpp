/*
 * Builds two modal dialogs in code: one chooses between a single payment rate and rates by class
 * and gives the items in a tree their classes, the other edits the list of classes.
 * ChoosePaymentRates fills the first dialog from the current fee row, shows it and applies the
 * mode it leaves behind; the edit entry of the class combo leads on to the second. Both hold their
 * rows in a qryTree of their own and leave reading and writing to the progress routines. Kind,
 * period and contract are plain public fields, so they have to be set before the rows are loaded.
 */
#include "app/progress/uFYDivide.h"

#include "app/progress/uProgreFeeClasses.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheets.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("支付比例设置方式(合同内)");

// The parent is passed separately because the row layout may not be installed on a widget yet, and
// adding to it would then give the button no owner.
QPushButton* Button(const char* name, const char* caption, QWidget* parent, QBoxLayout* row) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setMinimumWidth(80);
  row->addWidget(button);
  return button;
}

}  // namespace

TfmFYDivide::TfmFYDivide(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFYDivide"));
  setWindowTitle(kCaption);
  resize(640, 480);
  qryTree = CreateQuery(QStringLiteral("qryTree"));
  auto* layout = new QVBoxLayout(this);
  plLeft = new QWidget(this);
  plLeft->setObjectName(QStringLiteral("plLeft"));
  auto* modes = new QHBoxLayout(plLeft);
  rbAll = new QRadioButton(QStringLiteral("统一设置"), plLeft);
  rbAll->setObjectName(QStringLiteral("rbAll"));
  rbDivide = new QRadioButton(QStringLiteral("分类设置"), plLeft);
  rbDivide->setObjectName(QStringLiteral("rbDivide"));
  modes->addWidget(rbAll);
  modes->addWidget(rbDivide);
  modes->addStretch(1);
  layout->addWidget(plLeft);

  plClass = new QWidget(this);
  plClass->setObjectName(QStringLiteral("plClass"));
  auto* classes = new QVBoxLayout(plClass);
  classes->setContentsMargins(0, 0, 0, 0);
  gdTree = new widgets::TreeList(plClass);
  gdTree->setObjectName(QStringLiteral("gdTree"));
  gdTree->SetRowHeight(22);
  widgets::GridColumn* name = gdTree->CreateColumn(QStringLiteral("gdTreeName"), QStringLiteral("名称"),
                                                   QStringLiteral("Name"), 300);
  name->SetEditing(false);
  widgets::GridColumn* kind = gdTree->CreateColumn(QStringLiteral("gdTreeFYClassName"), QStringLiteral("产值分类"),
                                                   QStringLiteral("FYClassName"), 150);
  // A group takes no class; its leaves do.
  kind->OnGetEditProperties = [this](const QModelIndex& index, widgets::EditorProperties& properties) {
    const widgets::TreeNode node = gdTree->NodeOf(index);
    // SonCount comes with the row, while HasChildren looks at the tree as built; either one makes
    // the row a group. The list is read from choices_ at the moment of editing, so LoadItems can
    // change it without touching the column.
    if (node && (node.Value(QStringLiteral("SonCount")).toInt() != 0 || node.HasChildren()))
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Label);
    else
      properties = widgets::EditorProperties::List(choices_);
  };
  widgets::GridColumn* money = gdTree->CreateColumn(QStringLiteral("gdTreeSDMoney"), QStringLiteral("本期产值"),
                                                    QStringLiteral("SDMoney"), 120);
  money->SetEditing(false);
  money->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
  for (const char* hidden : {"SonCount", "GUIDA", "DataID", "Parent"}) {
    widgets::GridColumn* c = gdTree->CreateColumn(QStringLiteral("gdTree") + QLatin1String(hidden), QLatin1String(hidden),
                                                  QLatin1String(hidden), 40);
    c->SetVisible(false);
    c->SetEditing(false);
  }
  gdTree->SetDataSet(qryTree, QStringLiteral("DataID"), QStringLiteral("Parent"), QStringLiteral("0"));
  classes->addWidget(gdTree);
  layout->addWidget(plClass, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = Button("btnOK", "确定", this, buttons);
  btnCancel = Button("btnCancel", "取消", this, buttons);
  layout->addLayout(buttons);

  // The class combo's choice: "---分类设置---" opens the class list once the combo is closed.
  auto opened = qryTree->AfterOpen;
  // A handler already on AfterOpen is kept and run first. The field hook is set again after an
  // open so that it sits on the field of the current result.
  qryTree->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    if (db::Field* f = d.FindField(QStringLiteral("FYClassName")))
      f->OnSetText = [this](db::Field&, const QString& text) {
        // Queued because EditClasses ends by reopening qryTree, which must not happen while one of
        // its fields is still inside its own text setter.
        if (text == progress::kClassEdit)
          QMetaObject::invokeMethod(this, [this] { EditClasses(); }, Qt::QueuedConnection);
        else
          ChooseClass(text);
      };
  };
  const auto showClasses = [this] { plClass->setVisible(rbDivide->isChecked()); };
  connect(rbAll, &QRadioButton::toggled, this, showClasses);
  connect(rbDivide, &QRadioButton::toggled, this, showClasses);
  connect(btnOK, &QPushButton::clicked, this, &TfmFYDivide::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
  InitFormComponents();
}

void TfmFYDivide::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // Loading waits for the show because the caller sets RateMode and the keys after construction. A
  // RateMode other than 1 counts as one rate: 0 checks rbAll and hides the class tree.
  rbDivide->setChecked(RateMode == 1);
  rbAll->setChecked(RateMode != 1);
  // Set directly as well, since toggled is not emitted when a button already has the wanted state.
  plClass->setVisible(RateMode == 1);
  LoadItems();
}

void TfmFYDivide::LoadItems() {
  progress::OpenFeeClassItems(*this, *qryTree, FeeKind, ContractGUID, Period);
  gdTree->FullExpand();
  // The order is fixed: classes A and B give kClassNone, A, B, kClassEdit.
  choices_ = QStringList{progress::kClassNone} + progress::FeeClassNames(FeeKind, ContractGUID) +
             QStringList{progress::kClassEdit};
}

void TfmFYDivide::ChooseClass(const QString& choice) {
  if (!progress::ChooseFeeClass(*qryTree, choice, FeeKind, ContractGUID)) EditClasses();
}

void TfmFYDivide::EditClasses() {
  // Pending assignments are saved first because LoadItems reopens qryTree; if the save fails, the
  // class list is not opened. The reload runs whether the list was confirmed or cancelled, as the
  // editor call returns nothing.
  if (!ZCSaveData(qryTree, QStringLiteral("ProgreFYHZToDWGC"))) return;
  ShowFeeClassEditor(FeeKind, Period, ContractGUID, this);
  LoadItems();
}

void TfmFYDivide::btnOKClick() {
  RateMode = rbDivide->isChecked() ? 1 : 0;
  // A failed save keeps the dialog open. RateMode is already changed by then, but
  // ChoosePaymentRates applies it only after Accepted.
  if (!progress::SaveFeeClassAssignment(*this, *qryTree, FeeKind, ContractGUID, Period)) return;
  QDialog::done(QDialog::Accepted);
}

// ---- the class list ------------------------------------------------------------------------------

TfmFYClassEdit::TfmFYClassEdit(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmFYClassEdit"));
  setWindowTitle(QStringLiteral("产值分类"));
  resize(420, 360);
  qryTree = CreateQuery(QStringLiteral("qryTree"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(kCaption, this);
  caption->setObjectName(QStringLiteral("lblCaption"));
  layout->addWidget(caption);
  gdList = new widgets::GridView(this);
  gdList->setObjectName(QStringLiteral("gdList"));
  gdList->SetRowHeight(22);
  gdList->SetIndicatorVisible(true);
  gdList->SetIndicatorWidth(30);
  gdList->CreateColumn(QStringLiteral("gdListName"), QStringLiteral("分类名称"), QStringLiteral("Name"), 320);
  gdList->SetDataSet(qryTree);
  layout->addWidget(gdList, 1);
  auto* buttons = new QHBoxLayout;
  btnAdd = Button("btnAdd", "增加分类", this, buttons);
  cxButton1 = Button("cxButton1", "删除分类", this, buttons);
  buttons->addStretch(1);
  btnOK = Button("btnOK", "确定", this, buttons);
  btnCancel = Button("btnCancel", "取消", this, buttons);
  layout->addLayout(buttons);
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    progress::AddFeeClass(*qryTree, FeeKind, ContractGUID, Period);
    gdList->setFocus();
  });
  connect(cxButton1, &QPushButton::clicked, this, [this] { progress::DeleteFeeClass(*qryTree); });
  connect(btnOK, &QPushButton::clicked, this, &TfmFYClassEdit::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
  InitFormComponents();
}

// Neither the constructor nor showing the dialog runs this; the caller does, once FeeKind and
// ContractGUID are set.
void TfmFYClassEdit::LoadClasses() { progress::OpenFeeClassList(*this, *qryTree, FeeKind, ContractGUID); }

void TfmFYClassEdit::btnOKClick() {
  // Moves text still in an open cell editor into the row, so that a name typed just before OK is
  // part of the save.
  gdList->PostEditor();
  if (progress::SaveFeeClassList(*this, *qryTree, FeeKind, ContractGUID, Period)) QDialog::done(QDialog::Accepted);
}

void ShowFeeClassEditor(int kind, int period, const QString& contract, QWidget* parent) {
  TfmFYClassEdit editor(parent);
  editor.FeeKind = kind;
  editor.Period = period;
  editor.ContractGUID = contract;
  editor.LoadClasses();
  widgets::Dialogs::ShowModal(editor);
}

namespace progress {

void ChoosePaymentRates(TPeriodFeeSummary& fees, QWidget* parent) {
  db::Query& items = *fees.Host().Items;
  const TFeePeriod shown = fees.PeriodShown();
  // The reads of IsType and ZFType below need a current row, so a closed or empty sheet ends here,
  // as does a period whose IsEnd is 1.
  if (shown.IsEnd == 1 || !items.Active() || items.IsEmpty()) return;
  const int kind = FeeKindOfRow(int(items.FieldByName(QStringLiteral("IsType")).AsInteger()));
  // A negative kind means the row has no fee kind to set rates for.
  if (kind < 0) return;
  TfmFYDivide dialog(parent);
  dialog.ContractGUID = shown.Contract;
  dialog.Period = shown.Period;
  dialog.RateMode = int(items.FieldByName(QStringLiteral("ZFType")).AsInteger());
  dialog.FeeKind = kind;
  if (widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted) ApplyRateMode(fees, dialog.RateMode, kind);
  // Runs after a cancel too, because EditClasses may have saved assignments and classes while the
  // dialog was open.
  fees.RecalcPeriodFeeSummary(fees.Context);
}

}  // namespace progress
