/*
 * Two dialogs let the user tick stages and give each one a ratio; the outcome is a map from a
 * stage's GUIDA to its ZB. Both work on one in-memory list, kmtTabView, whose shared base builds
 * the grid, loads the stages of IsType 3 and reads the ticks back. The labour dialog is filled by
 * Init, which collects the templates named in the given rows, loads the stages of all templates at
 * once and then only filters them by the current template. The material dialog has no template
 * tree and fills itself at its first show from TemplateGUID. Ticks and ratios stay in memory; the
 * database is only read.
 */
#include "app/settlement/uFinishWorkStageRatios.h"

#include "app/settlement/uAdjustStages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace settlement;

TfmStageRatioBase::TfmStageRatioBase(QWidget* parent) : TfmBaseForm(parent) {
  for (const auto& [name, type] : std::initializer_list<std::pair<const char*, db::FieldType>>{
           {"IsSel", db::FieldType::Integer}, {"JD", db::FieldType::Text}, {"ZB", db::FieldType::Float},
           {"GUIDA", db::FieldType::Text}, {"GUIDB", db::FieldType::Text}})
    kmtTabView.AddFieldDef(QLatin1String(name), type);
  kmtTabView.SetName(QStringLiteral("kmtTabView"));
  kmtTabView.CreateDataSet();
}

// The grid lets go of kmtTabView here because child widgets are deleted later, in the QWidget
// destructor, when the members of this class are already gone.
TfmStageRatioBase::~TfmStageRatioBase() { gdView->SetDataSet(nullptr); }

// A derived constructor has to call this once, since the destructor uses gdView. The user can
// change only the tick and the ratio; the stage name is read-only.
QWidget* TfmStageRatioBase::BuildStageList(QWidget* parent) {
  gdView = new widgets::GridView(parent);
  gdView->setObjectName(QStringLiteral("gdView"));
  gdView->SetRowHeight(22);
  gdView->SetIndicatorVisible(true);
  gdView->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 45)
      ->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  gdView->CreateColumn(QStringLiteral("colJD"), QStringLiteral("阶段"), QStringLiteral("JD"), 160)->SetEditing(false);
  widgets::GridColumn* ratio = gdView->CreateColumn(QStringLiteral("colZB"), QStringLiteral("占比"), QStringLiteral("ZB"), 90);
  widgets::EditorProperties number = widgets::EditorProperties::Of(widgets::EditorKind::Text);
  number.alignment = Qt::AlignRight | Qt::AlignVCenter;
  ratio->SetProperties(number);
  // Only the displayed text is reshaped; the ZB value that TickedRatios reads stays as entered.
  ratio->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
  gdView->SetDataSet(&kmtTabView);
  return gdView;
}

// Adds to the list without clearing it, so callers empty it first. When the query fails, the error
// is logged and the list stays as it was.
void TfmStageRatioBase::AppendStages(const QString& templateGUID) {
  QString sql = QStringLiteral("Select GUIDA, GUIDB, Name From FinishWork_RGFTCMB Where IsDel = 0 And IsType = 3");
  db::Params params;
  // Null and empty differ here: a null GUID drops the condition and loads the stages of every
  // template, while an empty one still restricts GUIDB.
  if (!templateGUID.isNull()) {
    sql += QStringLiteral(" And GUIDB = :t");
    params.push_back({QStringLiteral("t"), templateGUID});
  }
  sql += QStringLiteral(" Order By SID");
  db::Query stages;
  if (!PrepareQuery(&stages)) return;
  try {
    stages.SetSQL(sql);
    for (const auto& [name, value] : params) stages.SetParam(name, value);
    stages.Open();
  } catch (const std::exception& e) {
    WriteLog(objectName(), ErrorText(e));
    return;
  }
  db::ControlsDisabled off(kmtTabView);
  for (stages.First(); !stages.Eof(); stages.Next()) {
    kmtTabView.Append();
    // Each stage starts unticked and ZB is left unset, so a stage ticked without a ratio comes out
    // of TickedRatios as 0.
    kmtTabView.FieldByName(QStringLiteral("IsSel")).SetValue(0);
    kmtTabView.FieldByName(QStringLiteral("JD")).SetValue(stages.FieldByName(QStringLiteral("Name")).AsString());
    kmtTabView.FieldByName(QStringLiteral("GUIDA")).SetValue(stages.FieldByName(QStringLiteral("GUIDA")).AsString());
    kmtTabView.FieldByName(QStringLiteral("GUIDB")).SetValue(stages.FieldByName(QStringLiteral("GUIDB")).AsString());
    kmtTabView.Post();
  }
  kmtTabView.First();
}

// Reads all rows, not just the visible ones: with 0.3 ticked under one template and 0.7 under
// another, both are returned although the grid shows only one template. The filter is switched off
// for the loop and put back before the controls are enabled again.
QHash<QString, double> TfmStageRatioBase::TickedRatios() {
  QHash<QString, double> ratios;
  db::MemTable& list = kmtTabView;
  list.CheckBrowseMode();
  const bool filtered = list.Filtered();
  db::ControlsDisabled off(list);
  list.SetFiltered(false);
  const int sel = list.FieldIndex(QStringLiteral("IsSel")), key = list.FieldIndex(QStringLiteral("GUIDA")),
            zb = list.FieldIndex(QStringLiteral("ZB"));
  for (int row = 0; row < list.RecordCount(); ++row)
    if (list.RowValue(row, sel).toInt() == 1) ratios.insert(list.RowValue(row, key).toString(), list.RowValue(row, zb).toDouble());
  list.SetFiltered(filtered);
  return ratios;
}

namespace {

// Creates both buttons and hands them back through the reference parameters; the dialogs connect
// them themselves.
QHBoxLayout* Buttons(QWidget* owner, QPushButton*& ok, QPushButton*& close) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok = new QPushButton(QStringLiteral("确定"), owner);
  ok->setObjectName(QStringLiteral("btnOK"));
  close = new QPushButton(QStringLiteral("关闭"), owner);
  close->setObjectName(QStringLiteral("btnClose"));
  row->addWidget(ok);
  row->addWidget(close);
  return row;
}

}  // namespace

// ---- labour ---------------------------------------------------------------------------------------

TfmFinishWorkSetRGBL::TfmFinishWorkSetRGBL(QWidget* parent) : TfmStageRatioBase(parent) {
  setObjectName(QStringLiteral("TfmFinishWorkSetRGBL"));
  setWindowTitle(QStringLiteral("按比例设置工程量"));
  for (const char* name : {"GUIDA", "GUIDB", "Name"}) kmtTree.AddFieldDef(QLatin1String(name), db::FieldType::Text);
  kmtTree.SetName(QStringLiteral("kmtTree"));
  kmtTree.CreateDataSet();
  resize(560, 380);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  trMoban = new widgets::TreeList(this);
  trMoban->setObjectName(QStringLiteral("trMoban"));
  trMoban->CreateColumn(QStringLiteral("colName"), QStringLiteral("模板"), QStringLiteral("Name"), 180)->SetEditing(false);
  trMoban->SetDataSet(&kmtTree, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  trMoban->setFixedWidth(200);
  body->addWidget(trMoban);
  body->addWidget(BuildStageList(this), 1);
  outer->addLayout(body, 1);
  outer->addLayout(Buttons(this, btnOK, btnClose));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // A tick or ratio still being edited has to reach the list before the dialog closes.
    kmtTabView.CheckBrowseMode();
    accept();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(trMoban, &widgets::TreeList::CellClick, this, [this] { trMobanClick(); });
  connect(trMoban, &widgets::TreeList::FocusedNodeChanged, this, [this] { trMobanClick(); });
}

// Same order as for the grid: the tree is detached while kmtTree still exists.
TfmFinishWorkSetRGBL::~TfmFinishWorkSetRGBL() { trMoban->SetDataSet(nullptr, {}, {}, {}); }

// The inner block ends before the last call, so the controls are live again when the filter is
// set. If no query can be prepared, both lists are left empty.
void TfmFinishWorkSetRGBL::Init(db::DataSet& rows) {
  {
    db::ControlsDisabled quietTree(kmtTree);
    kmtTree.EmptyTable();
    kmtTabView.EmptyTable();
    if (db::Query probe; !PrepareQuery(&probe)) return;
    if (rows.Active()) {
      // Every row, the sheet's filter aside; the sheet is left as it was.
      const db::Bookmark at = rows.GetBookmark();
      const QString filter = rows.Filter();
      const bool filtered = rows.Filtered();
      db::ControlsDisabled quietRows(rows);
      rows.CheckBrowseMode();
      rows.SetFiltered(false);
      const int kind = rows.FieldIndex(QStringLiteral("ProID")), key = rows.FieldIndex(QStringLiteral("MoBanGUID")),
                name = rows.FieldIndex(QStringLiteral("Mould"));
      QStringList listed;
      if (kind >= 0 && key >= 0 && name >= 0)
        for (int row = 0; row < rows.RecordCount(); ++row) {
          if (rows.RowValue(row, kind).toInt() != 1) continue;
          const QString guid = rows.RowValue(row, key).toString().trimmed();
          const QString mould = rows.RowValue(row, name).toString().trimmed();
          // Trimmed keys are compared, so rows with "A", "A " and a blank key give one node, named
          // after the first row. The untrimmed key is what gets stored, as trMobanClick filters
          // with it.
          if (guid.isEmpty() || mould.isEmpty() || listed.contains(guid)) continue;
          listed << guid;
          kmtTree.Append();
          kmtTree.FieldByName(QStringLiteral("GUIDA")).SetValue(rows.RowValue(row, key).toString());
          // Matches the root value given to the tree in the constructor, which makes every
          // template a top-level node.
          kmtTree.FieldByName(QStringLiteral("GUIDB")).SetValue(QString());
          kmtTree.FieldByName(QStringLiteral("Name")).SetValue(rows.RowValue(row, name).toString());
          kmtTree.Post();
        }
      rows.SetFilter(filter);
      rows.SetFiltered(filtered);
      // Comes last, because changing the filter can move the current row.
      rows.GotoBookmark(at);
    }
    AppendStages(QString());
    kmtTree.First();
  }
  trMobanClick();
}

// Switching templates changes only the filter and reloads nothing, so ticks and ratios set under
// another template survive. With no template the filter is still set, on an empty key, instead of
// showing every stage.
void TfmFinishWorkSetRGBL::trMobanClick() {
  const QString key = kmtTree.IsEmpty() ? QString() : kmtTree.FieldByName(QStringLiteral("GUIDA")).AsString();
  kmtTabView.CheckBrowseMode();
  kmtTabView.SetFilter(QStringLiteral("GUIDB = ") + FilterLiteral(key));
  kmtTabView.SetFiltered(true);
  kmtTabView.First();
}

// ---- material -------------------------------------------------------------------------------------

TfmFinishWorkSelCLBL::TfmFinishWorkSelCLBL(QWidget* parent) : TfmStageRatioBase(parent) {
  setObjectName(QStringLiteral("TfmFinishWorkSelCLBL"));
  setWindowTitle(QStringLiteral("按比例设置数量"));
  resize(380, 360);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(BuildStageList(this), 1);
  outer->addLayout(Buttons(this, btnOK, btnClose));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    kmtTabView.CheckBrowseMode();
    accept();
  });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
}

void TfmFinishWorkSelCLBL::showEvent(QShowEvent* event) {
  TfmStageRatioBase::showEvent(event);
  // Filled once only: showing the dialog again keeps the user's entries, and a TemplateGUID set
  // after the first show has no effect.
  if (filled_) return;
  filled_ = true;
  kmtTabView.EmptyTable();
  // A null TemplateGUID is passed on as a non-null empty string; otherwise AppendStages would list
  // the stages of all templates.
  AppendStages(TemplateGUID.isNull() ? QStringLiteral("") : TemplateGUID);
}
