/*
 * A dialog for picking payment periods and, from them, the materials to take into a price
 * adjustment. Ticked periods become BaseRange, which drives the candidate query; the user then
 * ticks candidates in qrySel, which is edited in memory. Each change of period reads the
 * candidates again, so their ticks are saved as keys in KeptKeys and put back afterwards. The
 * contract, period and class members have to be set before LoadPeriods runs, since the queries and
 * the filter depend on them.
 */
#include "app/progress/uProgreCLTC.h"

#include "app/calc/uProgreData.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uMainForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

widgets::GridView* Grid(const char* name, QWidget* parent) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->SetRowHeight(22);
  grid->SetIndicatorVisible(true);
  grid->SetIndicatorWidth(40);
  grid->OnCustomDrawIndicatorCell = [grid](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*grid, info); };
  return grid;
}

// Columns are read-only unless asked otherwise. The object name joins grid and field, so the same
// field can appear in both grids under different names.
widgets::GridColumn* Column(widgets::GridView* grid, const char* field, const char* caption, int width,
                            bool editable = false) {
  widgets::GridColumn* column = grid->CreateColumn(grid->objectName() + QLatin1String(field), QString::fromUtf8(caption),
                                                   QLatin1String(field), width);
  column->SetEditing(editable);
  return column;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent, QBoxLayout* layout) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  layout->addWidget(button);
  return button;
}

}  // namespace

// Builds the widgets and connects them, but loads nothing: the period grid is bound to a dataset
// that LoadPeriods fills later.
TfmProgreCLTC::TfmProgreCLTC(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmProgreCLTC"));
  setWindowTitle(QStringLiteral("导入调差数据"));
  resize(980, 600);
  // The candidates and their ticks live in memory only.
  qrySel = CreateQuery(QStringLiteral("qrySel"), -1);
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split, 1);

  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  lblSetFW = new QLabel(QStringLiteral("调差阶段设置(确定基数范围)"), left);
  lblSetFW->setObjectName(QStringLiteral("lblSetFW"));
  leftLayout->addWidget(lblSetFW);
  gdFWList = Grid("gdFWList", left);
  gdFWList->BeginUpdate();
  Column(gdFWList, "IsSel", "选择", 40)->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  Column(gdFWList, "Name", "进度期数", 150);
  gdFWList->EndUpdate();
  gdFWList->SetDataSet(&qryFW);
  leftLayout->addWidget(gdFWList, 1);
  // The period tick column is not editable, so a click lands here and goes through
  // SetPeriodTicked, which may refuse the tick and always rebuilds the candidates. Candidate ticks
  // need neither and are edited directly in their grid.
  connect(gdFWList, &widgets::GridView::CellClick, this, [this](int row, widgets::GridColumn* column) {
    if (!column || column->FieldName() != QLatin1String("IsSel") || !gdFWList->isEnabled()) return;
    SetPeriodTicked(row, qryFW.RowValue(row, qryFW.FieldIndex(QStringLiteral("IsSel"))).toInt() != 1);
  });

  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(QStringLiteral("过滤类型"), right));
  cbType = new QComboBox(right);
  cbType->setObjectName(QStringLiteral("cbType"));
  filter->addWidget(cbType);
  filter->addWidget(new QLabel(QStringLiteral("关键值"), right));
  edtValue = new QLineEdit(right);
  edtValue->setObjectName(QStringLiteral("edtValue"));
  filter->addWidget(edtValue, 1);
  btnSearch = Button("btnSearch", "执行过滤", right, filter);
  btnClear = Button("btnClear", "取消过滤", right, filter);
  rightLayout->addLayout(filter);
  cxLabel3 = new QLabel(QStringLiteral("当前选择支付期间："), right);
  cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
  rightLayout->addWidget(cxLabel3);
  gdListView = Grid("gdListView", right);
  gdListView->BeginUpdate();
  Column(gdListView, "IsSel", "选择", 40, true)->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  Column(gdListView, "Code", "材料编号", 100);
  Column(gdListView, "Name", "材料名称", 180);
  Column(gdListView, "GGXH", "材料规格", 120);
  Column(gdListView, "Unit", "单位", 50);
  // The first letter picks the caption: SDL gets the quantity caption, TiaoJia the price one.
  for (const char* field : {"SDL", "TiaoJia"})
    Column(gdListView, field, field[0] == 'S' ? "结算数量" : "调价", 90)->OnGetDisplayText =
        [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  gdListView->EndUpdate();
  rightLayout->addWidget(gdListView, 1);
  split->addWidget(left);
  split->addWidget(right);
  split->setSizes({260, 700});

  auto* buttons = new QHBoxLayout;
  btnSelAll = Button("btnSelAll", "全选", this, buttons);
  btnUnSel = Button("btnUnSel", "全消", this, buttons);
  btnSelOld = Button("btnSelOld", "按上期选择", this, buttons);
  buttons->addStretch(1);
  btnOK = Button("btnOK", "确定", this, buttons);
  btnCancel = Button("btnCancel", "取消", this, buttons);
  layout->addLayout(buttons);
  connect(btnSearch, &QPushButton::clicked, this, &TfmProgreCLTC::ApplySearch);
  connect(btnClear, &QPushButton::clicked, this, &TfmProgreCLTC::ClearSearch);
  connect(btnSelAll, &QPushButton::clicked, this, [this] { SetAllChecks(1); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { SetAllChecks(0); });
  connect(btnSelOld, &QPushButton::clicked, this, &TfmProgreCLTC::SelectAsPreviousPeriod);
  connect(btnOK, &QPushButton::clicked, this, &TfmProgreCLTC::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(QDialog::Rejected); });
}

// The grids are child widgets, deleted by the base class after this class's own members are gone.
// They are detached here so that they do not hold on to a dataset that no longer exists.
TfmProgreCLTC::~TfmProgreCLTC() {
  SilenceViews();
  gdFWList->SetDataSet(nullptr);
  gdListView->SetDataSet(nullptr);
}

void TfmProgreCLTC::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // Centres the dialog over the main window; without one it stays where it was placed.
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

// Identifies a material across reloads by its text, as row numbers may change. Code C1, name Pipe,
// no specification and unit m give "C1;Pipe;;m": an empty part keeps its place.
QString TfmProgreCLTC::KeyOf(const db::DataSet& rows, int row) {
  QStringList key;
  for (const char* field : {"Code", "Name", "GGXH", "Unit"})
    key << rows.RowValue(row, rows.FieldIndex(QLatin1String(field))).toString();
  return key.join(QLatin1Char(';'));
}

// The order of the entries is the search kind: 0, 1 and 2 index the Name, GGXH and Unit fields in
// ApplyCandidateFilter, so both lists must change together.
void TfmProgreCLTC::InitFilter() {
  cbType->clear();
  cbType->addItems({QStringLiteral("材料名称"), QStringLiteral("材料规格"), QStringLiteral("单位")});
  cbType->setCurrentIndex(0);
  gdListView->show();
}

// ---- periods -----------------------------------------------------------------------------------------

void TfmProgreCLTC::LoadPeriods() {
  // Rebuilds the in-memory table from scratch, so the method can be called again for another
  // contract or period.
  qryFW.Close();
  qryFW.ClearFieldDefs();
  for (const char* text : {"GUIDA", "Name", "StartDate", "StopDate"})
    qryFW.AddFieldDef(QLatin1String(text), db::FieldType::Text, 200);
  for (const char* number : {"SID", "Period", "IsSel"}) qryFW.AddFieldDef(QLatin1String(number), db::FieldType::Integer);
  qryFW.CreateDataSet();
  QSet<qint64> range;
  // BaseRange is read here before ApplyPeriodChoice rewrites it from the ticks. A number in it
  // without a matching period row is thereby dropped.
  for (qint64 p : calc::ParseKeyList(BaseRange, QStringLiteral("TfmProgreCLTC.LoadPeriods"))) range.insert(p);
  // Lists the contract's live periods up to and including the current one; later periods cannot be
  // chosen as a base.
  for (const QVariantList& p : progress::TPreparedStatement(
           QStringLiteral("Select SID, GUIDA, Name, StartDate, StopDate, Period From ProgreTree Where IsDel >= 0 And "
                          "ProType = 2 And IsType = -1 And GUIDE = :c And Period <= :p Order By Period, SID"))
                                   .Rows({{QStringLiteral("c"), ContractGUID}, {QStringLiteral("p"), Period}})) {
    qryFW.Append();
    // Must follow the column order of the Select, since values are taken by position; value(5),
    // used for the tick, is the period number.
    const char* fields[] = {"SID", "GUIDA", "Name", "StartDate", "StopDate", "Period"};
    for (int i = 0; i < 6; ++i) qryFW.FieldByName(QLatin1String(fields[i])).SetValue(p.value(i));
    qryFW.FieldByName(QStringLiteral("IsSel")).SetAsInteger(range.contains(p.value(5).toLongLong()) ? 1 : 0);
    qryFW.Post();
  }
  ApplyPeriodChoice();
  qryFW.First();
  // In read-only use the stored choice can still be seen, but neither the periods nor the result
  // can be changed. The click handler checks isEnabled() for the same reason.
  if (ReadOnlyFlag == 1) {
    btnOK->setEnabled(false);
    gdFWList->setEnabled(false);
  }
}

// Returns true only when the user declines to adjust a period that another one already adjusts. No
// match and a confirmed repeat both return false, so the caller can go ahead.
bool TfmProgreCLTC::OtherPeriodAdjusts(int period, const QString& name) {
  bool confirmed = false;
  for (const QVariantList& node : progress::TPreparedStatement(
           QStringLiteral("Select GUIDG From ProgreTree Where IsDel >= 0 And IsType = 4 And IfNull(GUIDG, '') <> '' And "
                          "Period <> :p And GUIDE = :c Order By SID"))
                                      .Rows({{QStringLiteral("p"), Period}, {QStringLiteral("c"), ContractGUID}})) {
    // GUIDG holds period numbers separated by commas. They are compared as trimmed text with the
    // whole number, so for "1, 12" period 12 matches but period 2 does not.
    const QStringList entries = node.value(0).toString().split(QLatin1Char(','));
    // Once confirmed, a further node is looked at by its first entry alone.
    for (int i = 0; i < (confirmed ? qMin(1, int(entries.size())) : int(entries.size())); ++i) {
      if (entries[i].trimmed() != QString::number(period)) continue;
      const QString question =
          QStringLiteral("【%1】在其他期数已做调整，重复调整可致重复计费，是否在本期继续调整？").arg(name);
      // An answer of 1 means continue. The break then leaves this node's list, but the outer loop
      // goes on, and a later node whose first entry matches asks again.
      if (ShowMessageBox(question, 6) != 1) return true;
      confirmed = true;
      break;
    }
  }
  return false;
}

// Stores the tick and refreshes everything that hangs on it. Returns the state actually stored,
// which is false when the user declined, and also false for a row outside the list.
bool TfmProgreCLTC::SetPeriodTicked(int row, bool ticked) {
  if (row < 0 || row >= qryFW.RecordCount()) return false;
  // Rows count from 0, record numbers from 1.
  qryFW.SetRecNo(row + 1);
  if (ticked && OtherPeriodAdjusts(int(qryFW.FieldByName(QStringLiteral("Period")).AsInteger()),
                                   qryFW.FieldByName(QStringLiteral("Name")).AsString()))
    ticked = false;
  qryFW.Edit();
  qryFW.FieldByName(QStringLiteral("IsSel")).SetAsInteger(ticked ? 1 : 0);
  qryFW.Post();
  // The ticks survive the candidates being read again.
  GetSelected(1, *qrySel);
  ApplyPeriodChoice();
  MarkSelected();
  return ticked;
}

// Derives BaseRange and RangeNames from the ticks, in period order. With periods 1 and 3 ticked
// BaseRange becomes "1,3"; with none ticked both are empty, which btnOKClick checks for.
void TfmProgreCLTC::ApplyPeriodChoice() {
  QStringList numbers, names;
  const int tick = qryFW.FieldIndex(QStringLiteral("IsSel"));
  for (int row = 0; row < qryFW.RecordCount(); ++row) {
    if (qryFW.RowValue(row, tick).toInt() != 1) continue;
    numbers << qryFW.RowValue(row, qryFW.FieldIndex(QStringLiteral("Period"))).toString();
    names << qryFW.RowValue(row, qryFW.FieldIndex(QStringLiteral("Name"))).toString();
  }
  BaseRange = numbers.join(QLatin1Char(','));
  RangeNames = names.join(QLatin1Char(','));
  cxLabel3->setText(QStringLiteral("当前选择支付期间：") + RangeNames);
  LoadCandidates();
}

// ---- candidates ----------------------------------------------------------------------------------------

void TfmProgreCLTC::LoadCandidates() {
  db::Params params{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("p"), Period}};
  const QString periods = calc::BindKeyList(calc::ParseKeyList(BaseRange, QStringLiteral("TfmProgreCLTC.LoadCandidates")),
                                            QStringLiteral("r"), params);
  // The grid is detached while the query is reopened and filtered, and attached again once the
  // rows are ready.
  gdListView->SetDataSet(nullptr);
  // Left joins keep a material that has no quantity in the chosen periods or no entry yet in
  // ProgreCLTC. IfNull lets an absent specification or unit match an empty one, since null never
  // equals null in SQL. TreeGUID tells which node already holds the material in the current
  // period, and Shown starts at 1 for the filter to adjust.
  OpenSQLData(qrySel,
              QStringLiteral(
                  "Select g.IsSel, g.SID, g.GUIDA, g.GUIDB, g.Code, g.Name, g.GGXH, g.DW As Unit, q.SDL As GCL, q.SDL, "
                  "g.DEJ As JiJia, g.CLDJ As TiaoJia, g.CLDJ, q.SDHJ, q.Ver, t.GUIDB As TreeGUID, 1 As Shown "
                  "From CJZDWGLJHZ g Left Join (Select Code, Name, Unit, GGXH, Ver, Sum(IfNull(SDL, 0)) As SDL, "
                  "Sum(IfNull(SDHJ, 0)) As SDHJ From ProgreHTNGLJHZ Where IsDel >= 0 And GUIDE = :c And Period In (%1) "
                  "Group By Code, Name, Unit, GGXH, Ver) q On q.Code = g.Code And q.Name = g.Name And "
                  "IfNull(q.GGXH, '') = IfNull(g.GGXH, '') And IfNull(q.Unit, '') = IfNull(g.DW, '') "
                  "Left Join ProgreCLTC t On t.IsDel >= 0 And t.Period = :p And t.GUIDE = :c And t.Code = g.Code And "
                  "t.Name = g.Name And IfNull(t.GGXH, '') = IfNull(g.GGXH, '') And IfNull(t.Unit, '') = IfNull(g.DW, '') "
                  "Where g.GUIDD = :c And IfNull(g.IsDel, 0) >= 0 Group By g.Code, g.Name, g.DW, g.GGXH Order By g.SID")
                  .arg(periods),
              params, true, QString());
  ApplyCandidateFilter();
  gdListView->SetDataSet(qrySel);
}

// Combines two tests in the Shown column: who holds the material, and the search text. The dataset
// filter then works on that column alone.
void TfmProgreCLTC::ApplyCandidateFilter() {
  db::Query& rows = *qrySel;
  if (!rows.Active()) return;
  // The old filter is lifted first, or rows hidden by an earlier search would not be visited and
  // could not come back.
  rows.SetFiltered(false);
  {
    // The block ends before the filter is set, so the views are released from their disabled state
    // by then.
    const db::ControlsDisabled quiet(rows);
    const char* fields[] = {"Name", "GGXH", "Unit"};
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const QString owner = rows.FieldByName(QStringLiteral("TreeGUID")).AsString();
      // A typed search compares the text as it stands.
      const bool found = searchKind_ < 0 ||
                         rows.FieldByName(QLatin1String(fields[searchKind_])).AsString().contains(searchText_, Qt::CaseInsensitive);
      // A material held by another node of this period stays hidden even when the search finds it;
      // one held by no node or by ClassGUID itself is shown.
      const int shown = (owner.isEmpty() || owner == ClassGUID) && found ? 1 : 0;
      if (rows.FieldByName(QStringLiteral("Shown")).AsInteger() == shown) continue;
      rows.Edit();
      rows.FieldByName(QStringLiteral("Shown")).SetAsInteger(shown);
      rows.Post();
    }
  }
  rows.SetFilter(QStringLiteral("Shown = 1"));
  rows.SetFiltered(true);
  rows.First();
}

void TfmProgreCLTC::ApplySearch() {
  // The kind and text are copied on the click, so later typing has no effect until the next one,
  // while a reload of the candidates applies the same search again. No selection (-1) counts as
  // the name.
  searchKind_ = qBound(0, cbType->currentIndex(), 2);
  searchText_ = edtValue->text();
  ApplyCandidateFilter();
}

void TfmProgreCLTC::ClearSearch() {
  // A kind of -1 switches the text test off; the test for other holders stays in force.
  searchKind_ = -1;
  searchText_.clear();
  ApplyCandidateFilter();
}

// Flag 1 keeps the keys of ticked rows, any other flag those of all rows. The earlier keys are
// dropped even when the dataset is closed.
void TfmProgreCLTC::GetSelected(int flag, db::DataSet& rows) {
  KeptKeys.clear();
  if (!rows.Active()) return;
  const int tick = rows.FieldIndex(QStringLiteral("IsSel"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (flag != 1 || rows.RowValue(row, tick).toInt() == 1) KeptKeys << KeyOf(rows, row);
}

// Only sets ticks: a row whose key was not kept retains the value the query gave it. Keys that no
// longer occur among the candidates are ignored.
void TfmProgreCLTC::MarkSelected() {
  db::Query& rows = *qrySel;
  if (!rows.Active()) return;
  const QSet<QString> kept(KeptKeys.cbegin(), KeptKeys.cend());
  const db::ControlsDisabled quiet(rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (!kept.contains(KeyOf(rows, rows.RecNo() - 1))) continue;
    rows.Edit();
    rows.FieldByName(QStringLiteral("IsSel")).SetAsInteger(1);
    rows.FieldByName(QStringLiteral("Ver")).SetAsInteger(1);
    rows.Post();
  }
  rows.First();
}

// Moves through the dataset with its filter in force, so the buttons act on the candidates the
// current search shows.
void TfmProgreCLTC::SetAllChecks(int value) {
  db::Query& rows = *qrySel;
  if (!rows.Active()) return;
  const db::ControlsDisabled quiet(rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    rows.Edit();
    rows.FieldByName(QStringLiteral("IsSel")).SetAsInteger(value);
    rows.Post();
  }
  rows.First();
}

// Makes the ticks equal to the materials of the node with the same name in the previous period.
// Rows not found there are unticked, so with no such node all visited rows end up unticked.
void TfmProgreCLTC::SelectAsPreviousPeriod() {
  QSet<QString> earlier;
  for (const QVariantList& row : progress::TPreparedStatement(
           QStringLiteral("Select m.Name, m.GGXH, m.Unit From ProgreCLTC m Join ProgreChildTree c On c.GUIDA = m.GUIDB "
                          "Where m.IsDel = 0 And c.IsType = 5 And c.IsDel = 0 And c.Period = :p And c.GUIDE = :c And "
                          "c.Name = :n"))
                                     .Rows({{QStringLiteral("p"), PreviousPeriod},
                                            {QStringLiteral("c"), ContractGUID},
                                            {QStringLiteral("n"), ClassName}}))
    earlier.insert(row.value(0).toString() + QLatin1Char(';') + row.value(1).toString() + QLatin1Char(';') +
                   row.value(2).toString());
  db::Query& rows = *qrySel;
  if (!rows.Active()) return;
  const db::ControlsDisabled quiet(rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // Unlike KeyOf this key leaves the code out, so a material matches even if its code differs
    // between the periods. Its parts must stand in the order used for the earlier rows: name,
    // specification, unit.
    const QString key = rows.FieldByName(QStringLiteral("Name")).AsString() + QLatin1Char(';') +
                        rows.FieldByName(QStringLiteral("GGXH")).AsString() + QLatin1Char(';') +
                        rows.FieldByName(QStringLiteral("Unit")).AsString();
    rows.Edit();
    rows.FieldByName(QStringLiteral("IsSel")).SetAsInteger(earlier.contains(key) ? 1 : 0);
    rows.Post();
  }
  rows.First();
}

void TfmProgreCLTC::btnOKClick() {
  // BaseRange mirrors the period ticks, so an empty one means no period is chosen; the dialog then
  // stays open after the message.
  if (BaseRange.isEmpty()) {
    ShowMessageBox(QStringLiteral("需要先勾选期数!"), 1);
    return;
  }
  QDialog::done(QDialog::Accepted);
}
