/*
 * Shows the material classes as a tree with tick boxes and hands the ticked ones to the caller.
 * LoadList fills qryList, which gdNavBar displays, and both the buttons and TickedClasses work on
 * that query, not on the tree's nodes. The caller must run LoadList first; until the query is
 * open, SetAllTicks does nothing and TickedClasses returns an empty list.
 */
#include "app/progress/uCLClass.h"

#include "app/shell/uMainForm.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmCLClass::TfmCLClass(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmCLClass"));
  setWindowTitle(QStringLiteral("选择材料分类信息"));
  resize(460, 520);
  // Its ticks are the user's choice in memory: never marked, never written.
  qryList = CreateQuery(QStringLiteral("qryList"), -1);
  auto* layout = new QVBoxLayout(this);
  gdNavBar = new widgets::TreeList(this);
  gdNavBar->setObjectName(QStringLiteral("gdNavBar"));
  gdNavBar->SetRowHeight(22);
  widgets::GridColumn* tick = gdNavBar->CreateColumn(QStringLiteral("gdNavBarIsType"), QStringLiteral("选择"),
                                                     QStringLiteral("IsType"), 50);
  tick->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  gdNavBar->CreateColumn(QStringLiteral("gdNavBarName"), QStringLiteral("分类名称"), QStringLiteral("Name"), 340)
      ->SetEditing(false);
  layout->addWidget(gdNavBar, 1);
  auto* buttons = new QHBoxLayout;
  btnSelAll = new QPushButton(QStringLiteral("全选"), this);
  btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
  btnUnSel = new QPushButton(QStringLiteral("全消"), this);
  btnUnSel->setObjectName(QStringLiteral("btnUnSel"));
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnSelAll, btnUnSel}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {btnOK, btnCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(btnSelAll, &QPushButton::clicked, this, [this] { SetAllTicks(1); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { SetAllTicks(0); });
  // The qualified call runs QDialog's own done(), past any override in the base form.
  connect(btnOK, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Accepted); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
}

TfmCLClass::~TfmCLClass() {
  // The tree is unlinked from qryList here because child widgets still exist while the
  // destructor's body runs.
  SilenceViews();
  gdNavBar->SetDataSet(nullptr, {}, {}, {});
}

void TfmCLClass::LoadList() {
  // IsType is a constant 0 in the query, so every load starts without ticks and loading again
  // drops those already made. DataID and Parent link the rows into the tree, which can be expanded
  // only once the dataset is attached.
  OpenSQLData(qryList, QStringLiteral("Select SID, GUIDA, Name, Parent, DataID, 0 As IsType From CLClass Where IsDel >= 0 "
                                      "Order By SID"),
              db::Params{}, true, QString());
  gdNavBar->SetDataSet(qryList, QStringLiteral("DataID"), QStringLiteral("Parent"), QString());
  gdNavBar->FullExpand();
}

void TfmCLClass::SetAllTicks(int value) {
  if (!qryList->Active()) return;
  // Edits go to the current record, so the loop has to move through the whole query. Disabling the
  // controls keeps the views from following each step, and First() at the end leaves a defined
  // position.
  const db::ControlsDisabled quiet(*qryList);
  for (qryList->First(); !qryList->Eof(); qryList->Next()) {
    qryList->Edit();
    qryList->FieldByName(QStringLiteral("IsType")).SetAsInteger(value);
    qryList->Post();
  }
  qryList->First();
}

QList<std::pair<QString, QString>> TfmCLClass::TickedClasses() const {
  QList<std::pair<QString, QString>> ticked;
  if (!qryList->Active()) return ticked;
  const int tick = qryList->FieldIndex(QStringLiteral("IsType"));
  const int key = qryList->FieldIndex(QStringLiteral("GUIDA"));
  const int name = qryList->FieldIndex(QStringLiteral("Name"));
  // Reads by row number, so the query's current record does not move. Only a tick of exactly 1
  // counts.
  for (int row = 0; row < qryList->RecordCount(); ++row)
    if (qryList->RowValue(row, tick).toInt() == 1)
      ticked.append({qryList->RowValue(row, key).toString(), qryList->RowValue(row, name).toString()});
  return ticked;
}

void TfmCLClass::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // For a main window at (100, 100) sized 1000 by 700, the centre is (599, 449); less this
  // dialog's own (229, 259) that gives (370, 190). Without a main form the position is left alone.
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}
