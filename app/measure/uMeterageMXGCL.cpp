/*
 * Shows the imported quantity rows of a stage and lets the user tick those that a stage row takes
 * over. ShowForStageRow reads the stage's two batch keys, one for JGK data and one for Excel, and
 * OpenFiltered loads the lists by them; an import replaces a key and loads again. Ticks and
 * remarks go to the project tables as direct SQL, after which the lists are refreshed. Row methods
 * use kind 0 for JGK and 2 for Excel, whereas source_ and the page index use 0 and 1. The host
 * form follows changes through the On... callbacks.
 */
#include "app/measure/uMeterageMXGCL.h"

#include "app/import/uImportXLS.h"
#include "app/measure/uMeterageAttributeRange.h"
#include "app/measure/uMeterageJGK.h"
#include "app/measure/uMeterageQuantityRows.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The filter entry for "no restriction". SetFilter adds it and actQueryExecute compares the box
// text with it, so both must use this constant.
const QString kAll = QStringLiteral("所有");

// Builds a list grid from field, caption and width. The captions serve a second purpose:
// OpenFiltered copies them to the fields as display labels.
widgets::GridView* ListGrid(const char* name, QWidget* parent, db::DataSet* data,
                            std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  for (const auto& [field, caption, width] : columns) {
    widgets::GridColumn* c = grid->CreateColumn(QStringLiteral("col") + QLatin1String(field), QString::fromUtf8(caption),
                                                QLatin1String(field), width);
    if (QLatin1String(field) == QLatin1String("IsSel")) c->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
    // Only the remarks columns accept typing; the suffix test covers both GJRemarks and Remarks.
    // IsSel shows a check box but is not edited in place, because a tick has to go through
    // ToggleRow.
    c->SetEditing(QLatin1String(field).endsWith(QLatin1String("Remarks")));
  }
  grid->SetRowHeight(22);
  grid->SetIndicatorVisible(true);
  grid->SetIndicatorWidth(35);
  grid->OnCustomDrawIndicatorCell = [grid](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*grid, info); };
  grid->SetDataSet(data);
  return grid;
}

// Reads a cell by row number on a const data set, so the current record does not move. A field the
// table lacks gives an empty text.
QString Text(const db::DataSet& ds, int row, const char* field) {
  const int index = ds.FieldIndex(QLatin1String(field));
  return index < 0 ? QString() : db::ValueToText(ds.RowValue(row, index));
}

}  // namespace

TfmMeterageMXGCL::TfmMeterageMXGCL(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmMeterageMXGCL"));
  setWindowTitle(QStringLiteral("工程量明细表（算量表格/手工计算Excel）"));
  resize(980, 600);
  qryJgkHZ.SetName(QStringLiteral("qryJgkHZ"));
  qryJgkMX.SetName(QStringLiteral("qryJgkMX"));
  qryExcel.SetName(QStringLiteral("qryExcel"));
  // This list alone is written through the data set itself, by ApplyUpdates in LoadExcel, and so
  // needs its target table.
  qryExcel.SetUpdateTable(QStringLiteral("MeterageMXGCLE"));
  BuildLayout();
  // Starts closed and disabled; ShowForStageRow enables the controls once there is a stage row to
  // work for.
  ResetView(true);
}

// The queries are members and die before QWidget's destructor deletes the child views. Detaching
// the views here keeps them from holding a data set that is already gone.
TfmMeterageMXGCL::~TfmMeterageMXGCL() {
  SilenceViews();
  TabViewHZ->SetDataSet(nullptr);
  TabViewExcel->SetDataSet(nullptr);
  TreeMX->SetDataSet(nullptr, QString(), QString(), QString());
}

// Creates the widgets and connects them at the end, when all of them exist. The views are bound to
// queries that are still closed; loading happens later through OpenFiltered.
void TfmMeterageMXGCL::BuildLayout() {
  auto* column = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(QStringLiteral("过滤："), this));
  const auto combo = [this, filter](const char* name, const char* caption) {
    filter->addWidget(new QLabel(QString::fromUtf8(caption), this));
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    // Editable, so a part of a component name can be typed as well as picked; actQueryExecute
    // searches names with LIKE.
    box->setEditable(true);
    box->setMinimumWidth(110);
    filter->addWidget(box);
    return box;
  };
  cbCode = combo("cbCode", "分组编号：");
  cbLC = combo("cbLC", "楼层：");
  cbName = combo("cbName", "构件名称：");
  filter->addWidget(new QLabel(QStringLiteral("构建编号："), this));
  edtGJCode = new QLineEdit(this);
  edtGJCode->setObjectName(QStringLiteral("edtGJCode"));
  filter->addWidget(edtGJCode);
  btnQuery = new QPushButton(QStringLiteral("查询"), this);
  btnQuery->setObjectName(QStringLiteral("actQuery"));
  filter->addWidget(btnQuery);
  filter->addStretch(1);
  column->addLayout(filter);

  auto* source = new QGroupBox(QStringLiteral("数据来源"), this);
  auto* sourceRow = new QHBoxLayout(source);
  rbJGK = new QRadioButton(QStringLiteral("算量软件(JGK)"), source);
  rbJGK->setObjectName(QStringLiteral("rbJGK"));
  rbExcel = new QRadioButton(QStringLiteral("Excel表格"), source);
  rbExcel->setObjectName(QStringLiteral("rbExcel"));
  btnImport = new QPushButton(QStringLiteral("导入工程量明细数据"), source);
  btnImport->setObjectName(QStringLiteral("actImport"));
  sourceRow->addWidget(rbJGK);
  sourceRow->addWidget(rbExcel);
  sourceRow->addWidget(btnImport);
  sourceRow->addStretch(1);
  column->addWidget(source);

  pcSource = new widgets::PageControl(this);
  pcSource->setObjectName(QStringLiteral("pcSource"));
  QWidget* jgk = pcSource->AddPage(QStringLiteral("tsJGK"), QStringLiteral("JGK"));
  QWidget* excel = pcSource->AddPage(QStringLiteral("tsExcel"), QStringLiteral("Excel"));
  // The radio buttons switch the pages, whose indices 0 and 1 are the values SwitchSource takes.
  pcSource->SetTabsVisible(false);
  auto* jgkColumn = new QVBoxLayout(jgk);
  jgkColumn->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Vertical, jgk);
  auto* summary = new QWidget(split);
  auto* summaryColumn = new QVBoxLayout(summary);
  summaryColumn->setContentsMargins(0, 0, 0, 0);
  auto* summaryBar = new QHBoxLayout;
  summaryBar->addWidget(new QLabel(QStringLiteral("汇总工程量"), summary));
  summaryBar->addStretch(1);
  btnAll = new QPushButton(QStringLiteral("全选"), summary);
  btnAll->setObjectName(QStringLiteral("btnAll"));
  btnNone = new QPushButton(QStringLiteral("全不选"), summary);
  btnNone->setObjectName(QStringLiteral("btnNone"));
  summaryBar->addWidget(btnAll);
  summaryBar->addWidget(btnNone);
  summaryColumn->addLayout(summaryBar);
  TabViewHZ = ListGrid("TabViewHZ", summary, &qryJgkHZ,
                       {{"IsSel", "选择", 40}, {"Code", "分组编号", 80}, {"GJLC", "楼层", 60}, {"GJName", "构件名称", 140},
                        {"GJCode", "构件编号", 80}, {"GJUnit", "单位", 50}, {"GJGCL", "工程量（基本量）", 110},
                        {"GJHSXX", "换算信息", 100}, {"GJRemarks", "备注", 100}});
  summaryColumn->addWidget(TabViewHZ, 1);
  auto* details = new QWidget(split);
  auto* detailColumn = new QVBoxLayout(details);
  detailColumn->setContentsMargins(0, 0, 0, 0);
  detailColumn->addWidget(new QLabel(QStringLiteral("明细工程量"), details));
  TreeMX = new widgets::TreeList(details);
  TreeMX->setObjectName(QStringLiteral("TreeMX"));
  for (const auto& [field, caption, width] : {std::tuple{"LC", "楼层", 60}, {"GJName", "构件名称", 140}, {"GJCode", "构件编号", 90},
                                              {"WZXX", "位置信息", 120}, {"GCL", "工程量", 90}, {"JSS", "计算表达式", 200}})
    TreeMX->CreateColumn(QStringLiteral("col") + QLatin1String(field), QString::fromUtf8(caption), QLatin1String(field), width);
  TreeMX->SetRowHeight(22);
  TreeMX->SetIndicatorVisible(true);
  TreeMX->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*TreeMX, info); };
  widgets::ViewOptions options = TreeMX->Options();
  options.editing = false;
  TreeMX->SetOptions(options);
  // The details nest by PID pointing at a parent's AutoID. Their link to a summary row is a
  // different one and is applied as a filter in TabViewHZCellClick.
  TreeMX->SetDataSet(&qryJgkMX, QStringLiteral("AutoID"), QStringLiteral("PID"), QString());
  detailColumn->addWidget(TreeMX, 1);
  jgkColumn->addWidget(split);
  auto* excelColumn = new QVBoxLayout(excel);
  excelColumn->setContentsMargins(0, 0, 0, 0);
  TabViewExcel = ListGrid("TabViewExcel", excel, &qryExcel,
                          {{"IsSel", "选择", 40}, {"Code", "构件编号", 80}, {"Name", "构件名称", 140}, {"LC", "楼层", 60},
                           {"Unit", "单位", 50}, {"GCL", "工程量（基本量）", 110}, {"JSS", "计算式", 160},
                           {"Address", "位置信息", 120}, {"Remarks", "备注", 100}});
  excelColumn->addWidget(TabViewExcel);
  column->addWidget(pcSource, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  bottom->addWidget(btnClose);
  column->addLayout(bottom);

  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] { actQueryExecute(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { actImportExecute(); });
  connect(btnAll, &QPushButton::clicked, this, [this] { SetSelCheck(true); });
  connect(btnNone, &QPushButton::clicked, this, [this] { SetSelCheck(false); });
  // The signal is clicked, not toggled: setChecked does not emit clicked, so SwitchSource can set
  // the buttons without calling itself again.
  connect(rbJGK, &QRadioButton::clicked, this, [this] { SwitchSource(0); });
  connect(rbExcel, &QRadioButton::clicked, this, [this] { SwitchSource(1); });
  // Tied to the focused row rather than the mouse, so moving by keyboard also brings up the
  // matching details.
  connect(TabViewHZ, &widgets::GridView::FocusedRowChanged, this, [this] { TabViewHZCellClick(); });
  // The second value is the row kind, 2 for Excel, not the page index 1. Grid and kind are copied
  // into plain locals so that the lambdas can capture them by value.
  for (const auto& entry : {std::pair{TabViewHZ, 0}, {TabViewExcel, 2}}) {
    widgets::GridView* const grid = entry.first;
    const int kind = entry.second;
    connect(grid, &widgets::GridView::CellClick, this, [this, kind](int row, widgets::GridColumn* c) {
      // A single click toggles only on the check box column; a double click does so on any cell of
      // the row.
      if (c && c->FieldName() == QLatin1String("IsSel")) ToggleRow(kind, row);
    });
    connect(grid, &widgets::GridView::CellDblClick, this, [this, kind](int row, widgets::GridColumn*) { ToggleRow(kind, row); });
  }
}

QString TfmMeterageMXGCL::CurrentStage() { return GetMeterageAttributeRangeForm()->CurrentStage; }

// With true it closes the lists and disables the controls, with false it enables them and leaves
// the data open. The filter boxes are emptied either way.
void TfmMeterageMXGCL::ResetView(bool closeData) {
  if (closeData) {
    qryJgkHZ.Close();
    qryJgkMX.Close();
    qryExcel.Close();
  }
  // cbCode is left out because SetFilter enables it by source: it applies to JGK data only.
  for (QWidget* w : std::initializer_list<QWidget*>{rbJGK, rbExcel, btnImport, btnAll, btnNone, btnQuery, cbLC, cbName, edtGJCode})
    w->setEnabled(!closeData);
  if (!closeData) edtGJCode->clear();
  for (QComboBox* box : {cbCode, cbLC, cbName}) box->clear();
}

// Reopens a list for one batch. The table name and the extra condition are pasted into the SQL, so
// extra must begin with " AND" and refer to values by parameter name; the values themselves are
// bound from params.
void TfmMeterageMXGCL::OpenFiltered(db::Query& list, const QString& table, const QString& batch, const QString& extra,
                                    const db::Params& params) {
  PrepareQuery(&list);
  list.Close();
  // The last call may have bound names, such as :code, that the new statement no longer contains.
  list.ClearParams();
  list.SetSQL(QStringLiteral("Select * From %1 Where GUIDC=:batch%2").arg(table, extra));
  list.SetParam(QStringLiteral("batch"), batch);
  for (const auto& [name, value] : params) list.SetParam(name, value);
  list.Open();
  // Each update finds its row by SID, so the key must not be changed in the data set.
  if (db::Field* sid = list.FindField(QStringLiteral("SID"))) sid->SetReadOnly(true);
  // The fields carry the captions of their grid: the workbook import offers them by these.
  if (const widgets::GridView* grid = &list == &qryJgkHZ ? TabViewHZ : &list == &qryExcel ? TabViewExcel : nullptr)
    for (int i = 0; i < grid->ColumnCount(); ++i)
      if (db::Field* field = list.FindField(grid->Column(i)->FieldName())) field->SetDisplayLabel(grid->Column(i)->Caption());
  const QString remarks = &list == &qryJgkHZ ? QStringLiteral("GJRemarks") : QStringLiteral("Remarks");
  if (db::Field* field = list.FindField(remarks)) {
    const int kind = &list == &qryJgkHZ ? 0 : 2;
    // Turns a typed remark into a direct UPDATE. The row number is taken before Cancel ends the
    // data set's own edit, which leaves SetRemarks as the only writer. RecNo counts from 1 and
    // rows from 0, so RecNo 3 becomes row 2.
    field->OnSetText = [this, kind](db::Field& f, const QString& text) {
      db::Query& q = ListOf(kind);
      const int row = q.RecNo() - 1;
      q.Cancel();
      Q_UNUSED(f);
      SetRemarks(kind, row, text);
    };
  }
}

void TfmMeterageMXGCL::OpenLists() {
  const db::Params stageRow{{QStringLiteral("row"), StageRowSID}};
  // A row is offered if it is free or already taken by this stage row. One ticked for stage row A
  // therefore shows up under A but not under B, and cannot be taken twice from these lists.
  const QString usable = QStringLiteral(" AND (GUIDD=:row OR ISSEL=0)");
  OpenFiltered(qryJgkHZ, QStringLiteral("MeterageMXGCL"), JGKBatch, QStringLiteral(" AND IFNULL(IsDel,0)=0") + usable, stageRow);
  // Details carry no tick of their own here; they are loaded for the whole batch and narrowed to
  // one summary row by the filter.
  OpenFiltered(qryJgkMX, QStringLiteral("MeterageMXGCLB"), JGKBatch, QStringLiteral(" AND IFNULL(IsDel,0)=0"), {});
  OpenFiltered(qryExcel, QStringLiteral("MeterageMXGCLE"), ExcelBatch, usable, stageRow);
}

// Does nothing while the window is hidden, so the stage row and lists keep their earlier state;
// the call has to be made once the window is visible.
void TfmMeterageMXGCL::ShowForStageRow(const QString& stageRowSID) {
  if (!isVisible()) return;
  ResetView(false);
  StageRowSID = stageRowSID;
  try {
    db::Query stage(&dmData().ConJS);
    stage.SetSQL(QStringLiteral("SELECT * FROM MeterageAttr WHERE GUIDA=:g"));
    stage.SetParam(QStringLiteral("g"), CurrentStage());
    stage.Open();
    // In MeterageAttr, GUIDB holds the JGK batch and GUIDC the Excel batch. Without a row for the
    // stage both keys become empty strings.
    JGKBatch = stage.IsEmpty() ? QString() : stage.FieldByName(QStringLiteral("GUIDB")).AsString();
    ExcelBatch = stage.IsEmpty() ? QString() : stage.FieldByName(QStringLiteral("GUIDC")).AsString();
    OpenLists();
  } catch (const std::exception& e) {
    // The leading :: picks the free function; plain ErrorText is the member that Report fills.
    Report(QStringLiteral("TfmMeterageMXGCL.ShowForStageRow"), ::ErrorText(e));
    return;
  }
  // Excel comes up first only if it has rows and JGK has none. With both empty the JGK page is
  // shown.
  SwitchSource(!qryJgkHZ.IsEmpty() || qryExcel.IsEmpty() ? 0 : 1);
}

// Keeps source_, the radio buttons and the page in step, then rebuilds the filter choices, which
// resets the filter boxes to 所有.
void TfmMeterageMXGCL::SwitchSource(int kind) {
  source_ = kind;
  rbJGK->setChecked(kind == 0);
  rbExcel->setChecked(kind == 1);
  pcSource->SetActivePageIndex(kind);
  SetFilter(kind);
}

// Fills the filter boxes from the rows now loaded in the list, skipping blank values. It only
// offers choices; the list itself is narrowed when actQueryExecute runs.
void TfmMeterageMXGCL::SetFilter(int kind) {
  try {
    for (QComboBox* box : {cbCode, cbLC, cbName}) {
      box->clear();
      box->addItem(kAll);
    }
    cbCode->setEnabled(kind == 0);
    db::Query& list = kind == 0 ? qryJgkHZ : qryExcel;
    if (list.Active()) {
      // The two tables name floor and component differently, GJLC and GJName against LC and Name.
      // The order of fields must match the order of boxes.
      const char* fields[3] = {"Code", kind == 0 ? "GJLC" : "LC", kind == 0 ? "GJName" : "Name"};
      QComboBox* boxes[3] = {cbCode, cbLC, cbName};
      for (int r = 0; r < list.RecordCount(); ++r)
        for (int i = 0; i < 3; ++i) {
          const QString value = Text(list, r, fields[i]);
          if (!value.trimmed().isEmpty()) boxes[i]->addItem(value);
        }
    }
    for (QComboBox* box : {cbCode, cbLC, cbName}) box->setCurrentIndex(0);
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterageMXGCL.SetFilter"), ::ErrorText(e));
  }
}

// Builds the condition piece by piece, adding a parameter only together with the clause that names
// it. With floor 3 chosen for Excel it ends as " AND (GUIDD=:row OR ISSEL=0) And LC=:lc", with lc
// bound to 3.
void TfmMeterageMXGCL::actQueryExecute() {
  const auto set = [](const QComboBox* box) { return !box->currentText().isEmpty() && box->currentText() != kAll; };
  QString extra = QStringLiteral(" AND (GUIDD=:row OR ISSEL=0)");
  db::Params params{{QStringLiteral("row"), StageRowSID}};
  const QString code = edtGJCode->text().trimmed();
  if (source_ == 0) {
    extra.prepend(QStringLiteral(" AND IFNULL(IsDel,0)=0"));
    // The comma operator keeps clause and parameter in one statement, so the if without braces
    // governs both.
    if (set(cbCode)) extra += QStringLiteral(" And Code=:code"), params.push_back({QStringLiteral("code"), cbCode->currentText()});
    if (set(cbLC)) extra += QStringLiteral(" And GJLC=:lc"), params.push_back({QStringLiteral("lc"), cbLC->currentText()});
    if (set(cbName))
      extra += QStringLiteral(" And GJName Like :name"), params.push_back({QStringLiteral("name"), u'%' + cbName->currentText() + u'%'});
    // Matches any part of the number: 12 is searched as %12%. JGK rows keep it in GJCode, Excel
    // rows in Code.
    if (!code.isEmpty()) extra += QStringLiteral(" And GJCode Like :gj"), params.push_back({QStringLiteral("gj"), u'%' + code + u'%'});
    OpenFiltered(qryJgkHZ, QStringLiteral("MeterageMXGCL"), JGKBatch, extra, params);
  } else {
    if (set(cbLC)) extra += QStringLiteral(" And LC=:lc"), params.push_back({QStringLiteral("lc"), cbLC->currentText()});
    if (set(cbName))
      extra += QStringLiteral(" And Name Like :name"), params.push_back({QStringLiteral("name"), u'%' + cbName->currentText() + u'%'});
    if (!code.isEmpty()) extra += QStringLiteral(" And Code Like :gj"), params.push_back({QStringLiteral("gj"), u'%' + code + u'%'});
    OpenFiltered(qryExcel, QStringLiteral("MeterageMXGCLE"), ExcelBatch, extra, params);
  }
}

// Narrows the details to the focused summary row, whose GUIDA they hold in GUIDB. With no summary
// row the filter compares with a single control character, which no GUID equals, so the tree goes
// empty instead of listing the whole batch.
void TfmMeterageMXGCL::TabViewHZCellClick() {
  if (!qryJgkMX.Active()) return;
  const QString summary = qryJgkHZ.Active() && !qryJgkHZ.IsEmpty() ? qryJgkHZ.FieldByName(QStringLiteral("GUIDA")).AsString()
                                                                   : QStringLiteral("\x01");
  // A quote inside the key is doubled, as the filter text puts the key between single quotes.
  const QString filter = QStringLiteral("GUIDB = '%1'").arg(QString(summary).replace(u'\'', QStringLiteral("''")));
  // Setting the same filter again is skipped when the focus event repeats for the same row.
  if (qryJgkMX.Filter() != filter || !qryJgkMX.Filtered()) {
    qryJgkMX.SetFilter(filter);
    qryJgkMX.SetFiltered(true);
  }
  qryJgkMX.First();
}

// Keeps the text in the member as well as logging and showing it. ToggleRow and SetSelCheck clear
// that member first, so after them a non-empty ErrorText means the change failed.
void TfmMeterageMXGCL::Report(const QString& routine, const QString& error) {
  ErrorText = error;
  WriteLog(routine, error);
  ShowMessageBox(routine + QStringLiteral("\n") + error, 3);
}

void TfmMeterageMXGCL::actImportExecute() {
  if (source_ == 0) {
    // The question is asked only if the stage already has a batch. Answer 0 deletes the lines
    // taken from it, 2 cancels, and another answer keeps them. Nothing is removed yet: the answer
    // waits in DeleteAnswer, so closing the file dialog leaves the data as it was.
    if (!JGKBatch.isEmpty()) {
      DeleteAnswer = AskDeleteOrKeep(QStringLiteral("是否删除已引用的工程量数据?"));
      if (DeleteAnswer == 2) return;
    }
    const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("导入JGK文件"), QString(),
                                                           QStringLiteral("JGK文件(*.JGK *.jgk)"));
    if (!path.isEmpty()) LoadJGK(path);
    return;
  }
  if (!ExcelBatch.isEmpty()) {
    DeleteAnswer = AskDeleteOrKeep(QStringLiteral("是否删除已引用的工程量数据?"));
    if (DeleteAnswer == 2) return;
  }
  LoadExcel();
}

bool TfmMeterageMXGCL::LoadJGK(const QString& path) {
  const QString stage = CurrentStage();
  // Kept because JGKBatch is overwritten further down, while the import and the callback both need
  // the old key.
  const QString previous = JGKBatch;
  QString batch, error;
  // The qualifier is needed, as the member function of the same name hides the free one.
  if (!measure::LoadJGK(path, NodeGUID, stage, previous, DeleteAnswer == 0, batch, error)) {
    Report(QStringLiteral("TfmMeterageMXGCL.LoadJGK"), error);
    return false;
  }
  if (OnFileImported) OnFileImported(0, stage, path, batch, previous);
  // Must be set before OpenLists, which loads by this key. On failure this point is not reached,
  // and the old batch stays on screen.
  JGKBatch = batch;
  OpenLists();
  SetFilter(0);
  qryJgkHZ.First();
  TabViewHZCellClick();
  return true;
}

bool TfmMeterageMXGCL::LoadExcel() {
  // The import works on the open data set and its field captions, so the list has to be open
  // before ImportExcel is called.
  if (!qryExcel.Active()) OpenFiltered(qryExcel, QStringLiteral("MeterageMXGCLE"), ExcelBatch, QString(), {});
  const QString stage = CurrentStage();
  const QString batch = NewGUIDString();
  const QString previous = ExcelBatch;
  QString fileName;
  // Leaves before the transaction, so neither the stage's batch key nor the previous batch has
  // been touched.
  if (!ImportExcel(qryExcel, fileName, stage, batch, NodeGUID, QStringLiteral("CODE;NAME;GCL"))) return false;
  QString error;
  const bool loaded = RunInProjectTransaction(
      QStringLiteral("TfmMeterageMXGCL.LoadExcel"),
      [&] {
        // Stores the new rows, drops the previous batch and points the stage at the new one, all
        // in one transaction, so that the stage is not left with a key whose rows are missing.
        qryExcel.ApplyUpdates();
        measure::DropImportBatches(DeleteAnswer == 0, {previous});
        ExecProjectSQLEx(QStringLiteral("UPDATE MeterageAttr SET GUIDC=:p1 WHERE GUIDA=:p2"),
                         {{QStringLiteral("p1"), batch}, {QStringLiteral("p2"), stage}});
        // Called inside the transaction, so changes the host makes to the project here belong to
        // the same unit as the import.
        if (OnFileImported) OnFileImported(2, stage, fileName, batch, previous);
      },
      error);
  // The key changes only after success. The reopening below thus shows the new batch if it was
  // stored and the previous one if not.
  if (loaded)
    ExcelBatch = batch;
  else
    Report(QStringLiteral("TfmMeterageMXGCL.LoadExcel"), error);
  OpenFiltered(qryExcel, QStringLiteral("MeterageMXGCLE"), ExcelBatch, QStringLiteral(" AND (GUIDD=:row OR ISSEL=0)"),
               {{QStringLiteral("row"), StageRowSID}});
  SetFilter(1);
  qryExcel.First();
  return loaded;
}

// Writes the tick of the list's current record, so callers must position the list first and run
// this inside their transaction. Ticking records which stage row, node, project and item took the
// row; unticking blanks all four.
void TfmMeterageMXGCL::SetTick(int kind, bool tick) {
  db::Query& list = ListOf(kind);
  const qint64 sid = list.FieldByName(QStringLiteral("SID")).AsInteger();
  if (tick)
    ExecProjectSQLEx(QStringLiteral("UPDATE %1 SET IsSel=1,GUIDD=:row,HTGUID=:node,GCGUID=:project,XMGUID=:item WHERE SID=:sid")
                         .arg(TableOf(kind)),
                     {{QStringLiteral("row"), StageRowSID},
                      {QStringLiteral("node"), NodeGUID},
                      {QStringLiteral("project"), ProjectGUID},
                      {QStringLiteral("item"), ItemGUID},
                      {QStringLiteral("sid"), sid}});
  else
    ExecProjectSQLEx(QStringLiteral("UPDATE %1 SET IsSel=0,GUIDD='',HTGUID='',GCGUID='',XMGUID='' WHERE SID=:sid").arg(TableOf(kind)),
                     {{QStringLiteral("sid"), sid}});
  const QString batch = kind == 0 ? JGKBatch : ExcelBatch;
  const TRowEvent& event = tick ? OnSelect : OnUnselect;
  // The list has not been refreshed yet: the callback sees the right record, but with IsSel and
  // GUIDD as they were before the update.
  if (event) event(kind, NodeGUID, list, batch, StageRowSID, ItemGUID, ProjectGUID);
}

// Flips one row inside a transaction, with the host's hooks around the change. Row numbers outside
// the list, such as -1, are ignored.
void TfmMeterageMXGCL::ToggleRow(int kind, int row) {
  db::Query& list = ListOf(kind);
  if (!list.Active() || row < 0 || row >= list.RecordCount()) return;
  // Records count from 1 and grid rows from 0. SetTick then works on this record.
  list.SetRecNo(row + 1);
  const QString routine = kind == 0 ? QStringLiteral("TfmMeterageMXGCL.TabViewHZIsSelPropertiesEditValueChanged")
                                    : QStringLiteral("TfmMeterageMXGCL.TabViewExcelSelPropertiesEditValueChanged");
  ErrorText.clear();
  const bool ticked = list.FieldByName(QStringLiteral("IsSel")).AsInteger() != 0;
  QString error;
  const bool done = RunInProjectTransaction(
      routine,
      [&] {
        if (OnBeforeChange) OnBeforeChange();
        SetTick(kind, !ticked);
        if (OnAfterChange) OnAfterChange();
      },
      error);
  if (!done) Report(routine, error);
  // Refresh reads the rows again, so the key is remembered and the same row is found afterwards.
  // This also runs after a failure, which puts the check box back to the stored state.
  const QVariant sid = list.FieldByName(QStringLiteral("SID")).Value();
  list.Refresh();
  list.Locate(QStringLiteral("SID"), sid);
}

void TfmMeterageMXGCL::SetSelCheck(bool tick) {
  if (!qryJgkHZ.Active()) return;
  ErrorText.clear();
  QString error;
  // Only rows whose tick differs are collected: with five rows of which two are ticked, 全选 changes
  // three. Taking the keys beforehand keeps the choice independent of cursor moves in the loop.
  std::vector<QVariant> rows;
  for (int r = 0; r < qryJgkHZ.RecordCount(); ++r)
    if ((qryJgkHZ.RowValue(r, qryJgkHZ.FieldIndex(QStringLiteral("IsSel"))).toInt() != 0) != tick)
      rows.push_back(qryJgkHZ.RowValue(r, qryJgkHZ.FieldIndex(QStringLiteral("SID"))));
  const bool done = RunInProjectTransaction(
      QStringLiteral("TfmMeterageMXGCL.SetSelCheck"),
      [&] {
        if (OnBeforeChange) OnBeforeChange();
        // Runs the closing hook on leaving the block, also when a tick throws. It is declared
        // before the lock below and so destroyed after it: the controls are enabled again by the
        // time the hook runs.
        const struct After {
          const std::function<void()>& call;
          ~After() {
            if (call) call();
          }
        } after{OnAfterChange};
        db::ControlsDisabled locked(qryJgkHZ);
        for (const QVariant& sid : rows)
          if (qryJgkHZ.Locate(QStringLiteral("SID"), sid)) SetTick(0, tick);
      },
      error);
  if (!done) Report(QStringLiteral("TfmMeterageMXGCL.SetSelCheck"), error);
  qryJgkHZ.Refresh();
}

void TfmMeterageMXGCL::SetRemarks(int kind, int row, const QString& text) {
  db::Query& list = ListOf(kind);
  if (row < 0 || row >= list.RecordCount()) return;
  ExecProjectSQLEx(QStringLiteral("UPDATE %1 SET %2=:t WHERE SID=:s").arg(TableOf(kind), kind == 0 ? QStringLiteral("GJRemarks") : QStringLiteral("Remarks")),
                   {{QStringLiteral("t"), text}, {QStringLiteral("s"), list.RowValue(row, list.FieldIndex(QStringLiteral("SID")))}});
  // Queued because this is reached from inside the field's OnSetText, where reloading the data set
  // would pull it away under the running edit. With this as context, Qt drops the call if the form
  // is destroyed first.
  QMetaObject::invokeMethod(this, [&list] { list.Refresh(); }, Qt::QueuedConnection);
}

// The row is released in the project even when the window is hidden; only the refresh depends on
// it being visible.
void TfmMeterageMXGCL::ReleaseQuantityRow(const QString& guid) {
  measure::ReleaseQuantityRow(guid);
  if (!isVisible()) return;
  for (db::Query* list : {&qryJgkHZ, &qryExcel})
    if (list->Active() && !list->IsEmpty()) list->Refresh();
}

// Reloads both lists with the conditions they were last opened with, so an active query filter
// stays in force.
void TfmMeterageMXGCL::RefreshLists() {
  if (!isVisible()) return;
  for (db::Query* list : {&qryJgkHZ, &qryExcel})
    if (list->Active()) list->Refresh();
}

// One form is shared by all callers. Its parent window may delete it; the QPointer then turns null
// and the next call creates a new form, so callers should fetch it anew instead of storing the
// pointer.
TfmMeterageMXGCL* GetMeterageMXGCLForm() {
  static QPointer<TfmMeterageMXGCL> form;
  if (!form) form = new TfmMeterageMXGCL(QApplication::activeWindow());
  return form;
}
