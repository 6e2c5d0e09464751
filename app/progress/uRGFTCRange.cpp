/*
 * Edits and stores a period's range rows around one shared index n: entry n of periods_, check box
 * n, the fields JQn and TZQn of kbmTable and the tree band holding them all belong to the same
 * period. The first show runs LoadRange, so the caller's contract, period and read-only values
 * must be set before that. It builds boxes, table and bands, then LoadSavedRange ticks and fills
 * them. Edits stay in kbmTable until SaveRange writes the ticked periods of the childless rows.
 * LoadPeriods stands apart: it needs the contract key alone and fills qrySel.
 */
#include "app/progress/uRGFTCRange.h"

#include "app/progress/uProgreTables.h"
#include "app/shell/uMainForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/EditorProperties.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <tuple>

// Offered as the pick list of the trade column. ApplyToTrade compares the trade as exact text, so
// rewording an entry here separates new choices from values already stored. The extern declaration
// in the header gives this const list external linkage.
const QStringList kEngineeringTrades{
    QStringLiteral("房屋建筑与装饰工程"), QStringLiteral("仿古建筑工程"),     QStringLiteral("通用安装工程"),
    QStringLiteral("市政公用工程"),       QStringLiteral("园林绿化工程"),     QStringLiteral("构筑物工程"),
    QStringLiteral("城市轨道交通工程"),   QStringLiteral("房屋建筑维修与加固工程"), QStringLiteral("爆破工程"),
    QStringLiteral("其他工程")};

namespace {

// Band captions. The fixed name column sits in the first band, the trade and button columns move
// to the second once the period bands exist.
const QString kInfoBand = QStringLiteral("工程信息");
const QString kOtherBand = QStringLiteral("其他");

// Field names of period n's base and adjusted coefficients: n = 0 gives JQ0 and TZQ0. The number
// is the position in periods_, not the period's own number, so it holds for one opening of the
// dialog and is not stored.
QString JQ(int n) { return QStringLiteral("JQ%1").arg(n); }
QString TZQ(int n) { return QStringLiteral("TZQ%1").arg(n); }

}  // namespace

// Builds the widgets without touching the database, because the contract and period are assigned
// after construction. What depends on them waits for LoadRange.
TfmRGFTCRange::TfmRGFTCRange(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmRGFTCRange"));
  setWindowTitle(QStringLiteral("设置调差范围"));
  resize(960, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(new QLabel(QStringLiteral("调差范围"), this));
  sbPeriods = new QScrollArea(this);
  sbPeriods->setObjectName(QStringLiteral("sbPeriods"));
  sbPeriods->setWidgetResizable(true);
  sbPeriods->setMaximumHeight(160);
  checkGroup = new QGroupBox(sbPeriods);
  checkGroup->setObjectName(QStringLiteral("checkGroup"));
  // LoadRange casts the group's layout to QGridLayout without a check, so this must stay a grid.
  new QGridLayout(checkGroup);
  sbPeriods->setWidget(checkGroup);
  layout->addWidget(sbPeriods);
  layout->addWidget(new QLabel(QStringLiteral("设置调差系数"), this));

  TreeList = new widgets::TreeList(this);
  TreeList->setObjectName(QStringLiteral("TreeList"));
  TreeList->SetRowHeight(22);
  // The period bands go between these two, once the periods are known.
  TreeList->CreateBand(kInfoBand);
  widgets::GridColumn* name = TreeList->CreateColumn(QStringLiteral("ColumnName"), QStringLiteral("名称"),
                                                     QStringLiteral("Name"), 260, 0);
  name->SetEditing(false);
  // Created without a band index, as its final band does not exist yet; LoadRange assigns it.
  widgets::GridColumn* trade = TreeList->CreateColumn(QStringLiteral("ColumnGCZY"), QStringLiteral("工程专业"),
                                                           QStringLiteral("GCZY"), 160);
  trade->SetProperties(widgets::EditorProperties::List(kEngineeringTrades));
  widgets::GridColumn* action =
      TreeList->CreateColumn(QStringLiteral("ColumnCZ"), QStringLiteral("操作"), QString(), 90);
  // The button column is bound to no field, so its caption comes from the editor properties and
  // its cell text from the display callback.
  widgets::EditorProperties button = widgets::EditorProperties::Of(widgets::EditorKind::Button);
  button.buttonCaption = QStringLiteral("批量应用");
  button.buttonTextEditable = false;
  action->SetProperties(button);
  action->OnGetDisplayText = [](const QModelIndex&, QString& text) { text = QStringLiteral("批量应用"); };
  // Only unit projects (rows without children) take coefficients and a trade.
  TreeList->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn&,
                                         widgets::EditorProperties& properties) {
    const widgets::TreeNode node = TreeList->NodeOf(index);
    if (!node || node.HasChildren()) properties.readOnly = true;
  };
  // Column names decide what a button click does; renaming ColumnCZ here alone would leave the
  // batch button without effect.
  connect(TreeList, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (column && column->Name() == QLatin1String("ColumnCZ")) ApplyToTrade();
  });
  layout->addWidget(TreeList, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TfmRGFTCRange::ConfirmClicked);
  // Result 2 differs from both QDialog::Accepted (1) and QDialog::Rejected (0), so the caller can
  // tell this button from closing the window another way.
  connect(btnCancel, &QPushButton::clicked, this, [this] { QDialog::done(2); });
}

// The tree is a child widget, deleted by the QObject base after the members are gone. It must let
// go of kbmTable here, or it would outlive the table it points to.
TfmRGFTCRange::~TfmRGFTCRange() {
  SilenceViews();
  TreeList->SetDataSet(nullptr, {}, {}, {});
}

// ---- the period list ---------------------------------------------------------------------------------

void TfmRGFTCRange::LoadPeriods() {
  // Rebuilds qrySel from scratch on every call. Period rows have an empty GUIDB; the rows below
  // them carry the period's GUIDA there, which makes the flat table a two-level tree.
  qrySel.Close();
  qrySel.ClearFieldDefs();
  for (const char* text : {"GUIDA", "GUIDB", "Name", "StartDate", "StopDate", "Remarks"})
    qrySel.AddFieldDef(QLatin1String(text), db::FieldType::Text, 200);
  for (const char* number : {"SID", "IsSel", "Period", "SonCount"})
    qrySel.AddFieldDef(QLatin1String(number), db::FieldType::Integer);
  for (const char* ratio : {"JCRGFXS", "TZRGFXS"}) qrySel.AddFieldDef(QLatin1String(ratio), db::FieldType::Float);
  qrySel.CreateDataSet();
  // Takes all periods of the contract with no upper limit by Period, unlike the query in
  // LoadRange.
  const std::vector<QVariantList> periods = progress::TPreparedStatement(
      QStringLiteral("Select SID, GUIDA, Name, StartDate, StopDate, Period From ProgreTree Where IsDel >= 0 And "
                     "ProType = 2 And IsType = -1 And GUIDE = :c Order By SID"))
                                                .Rows({{QStringLiteral("c"), ContractGUID}});
  // Shared by all periods, not reset for each: a unit project name found in the first and second
  // period gets a row under the first only.
  QSet<QString> unitNames;
  for (const QVariantList& p : periods) {
    const std::vector<QVariantList> leaves = progress::TPreparedStatement(
        QStringLiteral("Select GUIDA, Name From ProgreChildTree Where GUIDB = :k And IfNull(SonCount, 0) = 0 "
                       "Order By SID"))
                                                 .Rows({{QStringLiteral("k"), p.value(1)}});
    qrySel.Append();
    qrySel.FieldByName(QStringLiteral("SID")).SetValue(p.value(0));
    qrySel.FieldByName(QStringLiteral("GUIDA")).SetValue(p.value(1));
    qrySel.FieldByName(QStringLiteral("GUIDB")).SetAsString(QString());
    qrySel.FieldByName(QStringLiteral("IsSel")).SetAsInteger(0);
    qrySel.FieldByName(QStringLiteral("Name"))
        .SetAsString(p.value(2).toString() + QStringLiteral("(") + p.value(3).toString() + QStringLiteral("-") +
                     p.value(4).toString() + QStringLiteral(")"));
    qrySel.FieldByName(QStringLiteral("StartDate")).SetValue(p.value(3));
    qrySel.FieldByName(QStringLiteral("StopDate")).SetValue(p.value(4));
    qrySel.FieldByName(QStringLiteral("Period")).SetValue(p.value(5));
    // Counts the childless unit projects found for the period, before repeated names are skipped
    // below.
    qrySel.FieldByName(QStringLiteral("SonCount")).SetAsInteger(int(leaves.size()));
    qrySel.Post();
    for (const QVariantList& leaf : leaves) {
      const QString name = leaf.value(1).toString();
      if (unitNames.contains(name)) continue;
      unitNames.insert(name);
      qrySel.Append();
      qrySel.FieldByName(QStringLiteral("GUIDA")).SetValue(leaf.value(0));
      qrySel.FieldByName(QStringLiteral("GUIDB")).SetValue(p.value(1));
      qrySel.FieldByName(QStringLiteral("IsSel")).SetAsInteger(0);
      qrySel.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("单位工程类型：") + name);
      qrySel.FieldByName(QStringLiteral("SonCount")).SetAsInteger(0);
      qrySel.Post();
    }
  }
  qrySel.First();
}

// ---- showing -----------------------------------------------------------------------------------------

void TfmRGFTCRange::showEvent(QShowEvent* event) {
  // The range is loaded on the first show only, so edits survive hiding and showing again.
  // Centring over the main window is repeated on every show and left out when there is none.
  TfmBaseForm::showEvent(event);
  if (!built_) LoadRange();
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

// Needs periods_ filled, since each entry adds two coefficient fields. The tree is detached first
// so that it does not watch a table whose fields are being replaced; LoadRange attaches it again.
void TfmRGFTCRange::BuildMemTable() {
  TreeList->SetDataSet(nullptr, {}, {}, {});
  kbmTable.Close();
  kbmTable.ClearFieldDefs();
  kbmTable.AddFieldDef(QStringLiteral("Name"), db::FieldType::Text, 100);
  kbmTable.AddFieldDef(QStringLiteral("GCZY"), db::FieldType::Text, 100);
  kbmTable.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 100);
  kbmTable.AddFieldDef(QStringLiteral("GUIDB"), db::FieldType::Text, 100);
  kbmTable.AddFieldDef(QStringLiteral("SonCount"), db::FieldType::Integer);
  for (int n = 0; n < periods_.size(); ++n) {
    kbmTable.AddFieldDef(JQ(n), db::FieldType::Float);
    kbmTable.AddFieldDef(TZQ(n), db::FieldType::Float);
  }
  kbmTable.CreateDataSet();
}

// The order matters: the periods give the fields of kbmTable, the rows are filled before the tree
// sees them, and the saved range comes last because it needs boxes, bands and rows. built_ makes
// later calls return at once, so changing the contract or period afterwards has no effect.
void TfmRGFTCRange::LoadRange() {
  if (built_) return;
  built_ = true;
  // While this is set, SetPeriodChecked returns the box's present state and neither asks nor
  // changes anything.
  loading_ = true;
  for (QCheckBox* box : checkBoxes) delete box;
  checkBoxes.clear();
  periods_.clear();
  // The limit includes the adjusting period itself: with Period = 5, periods 1 to 5 are offered as
  // far as they exist and are not deleted.
  const std::vector<QVariantList> periods = progress::TPreparedStatement(
      QStringLiteral("Select GUIDA, Name, StartDate, StopDate From ProgreTree Where IsDel = 0 And Period <= :p And "
                     "IsType = -1 And ProType = 2 And GUIDE = :c Order By SID"))
                                                .Rows({{QStringLiteral("p"), Period}, {QStringLiteral("c"), ContractGUID}});
  auto* grid = static_cast<QGridLayout*>(checkGroup->layout());
  for (const QVariantList& p : periods) {
    const int n = int(periods_.size());
    periods_.append({p.value(0).toString(), p.value(1).toString()});
    auto* box = new QCheckBox(p.value(1).toString() + QStringLiteral(" (") + p.value(2).toString() +
                                  QStringLiteral(" - ") + p.value(3).toString() + QStringLiteral(")"),
                              checkGroup);
    box->setObjectName(QStringLiteral("checkPeriod%1").arg(n));
    // Fills two columns row by row: n = 3 lands in row 1, column 1.
    grid->addWidget(box, n / 2, n % 2);
    // Uses clicked, which Qt emits for user action but not for setChecked. Ticking boxes from code
    // therefore never raises the question about repeated adjustment.
    connect(box, &QCheckBox::clicked, this, [this, n](bool checked) { SetPeriodChecked(n, checked); });
    checkBoxes << box;
  }
  // Five periods give 5 / 2 * 20 + 40 = 80 pixels. Beyond the scroll area's maximum of 160 the
  // group scrolls.
  checkGroup->setFixedHeight(GroupHeight(int(periods_.size())));
  BuildMemTable();

  // The contract tree; a node without children is a unit project with its trade.
  const std::vector<QVariantList> nodes = progress::TPreparedStatement(
      QStringLiteral("Select GUIDA, GUIDB, Name From CJZTree Where IsDel = 0 And GUIDD = :c Order By SID"))
                                              .Rows({{QStringLiteral("c"), ContractGUID}});
  // Counts the children per parent key from the rows just read, so a childless node is recognised
  // by a missing entry, which value() returns as 0.
  QHash<QString, int> children;
  for (const QVariantList& node : nodes) ++children[node.value(1).toString()];
  // Prepared once and run again for each unit project. The lowest SID wins when several trade
  // entries exist.
  progress::TPreparedStatement trade(
      QStringLiteral("Select Content From CJZDWGCXX Where IsDel = 0 And GUIDE = :n And Name = '工程专业' Order By SID "
                     "Limit 1"));
  for (const QVariantList& node : nodes) {
    const QString key = node.value(0).toString();
    const int sons = children.value(key);
    kbmTable.Append();
    kbmTable.FieldByName(QStringLiteral("Name")).SetValue(node.value(2));
    kbmTable.FieldByName(QStringLiteral("GUIDA")).SetAsString(key);
    kbmTable.FieldByName(QStringLiteral("GUIDB")).SetAsString(node.value(1).toString());
    kbmTable.FieldByName(QStringLiteral("SonCount")).SetAsInteger(sons);
    if (sons == 0) {
      const std::vector<QVariantList> content = trade.Rows({{QStringLiteral("n"), key}});
      // Nodes with children, and unit projects without a trade entry, keep an empty GCZY. A saved
      // range may still replace the trade in LoadSavedRange.
      if (!content.empty()) kbmTable.FieldByName(QStringLiteral("GCZY")).SetValue(content.front().value(0));
    }
    kbmTable.Post();
  }
  kbmTable.First();

  // The period bands are created before the last band, which puts them between the name and the
  // trade columns.
  for (int n = 0; n < periods_.size(); ++n) AddPeriodBand(n, periods_[n].Name);
  const int other = TreeList->CreateBand(kOtherBand)->Index();
  TreeList->ColumnByName(QStringLiteral("ColumnGCZY"))->SetBandIndex(other);
  TreeList->ColumnByName(QStringLiteral("ColumnCZ"))->SetBandIndex(other);
  // Attached only now, with table and columns complete; GUIDA is the node key and GUIDB the parent
  // key.
  TreeList->SetDataSet(&kbmTable, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  LoadSavedRange();
  loading_ = false;
  TreeList->FullExpand();
  // A closed period still shows its stored range. Boxes and cell editing are switched off here,
  // while ApplyToTrade and SaveRange check the flag themselves.
  if (ReadOnlyFlag == 1) {
    checkGroup->setEnabled(false);
    widgets::ViewOptions options = TreeList->Options();
    options.editing = false;
    TreeList->SetOptions(options);
  }
}

// Adds period n's band hidden; ShowPeriodBand reveals it when the period is chosen. The JQ column
// must be created first, since the band is later recognised by the field of its front column.
void TfmRGFTCRange::AddPeriodBand(int n, const QString& caption) {
  TreeList->BeginUpdate();
  widgets::GridBand* band = TreeList->CreateBand(caption);
  band->SetAlignment(Qt::AlignCenter);
  band->SetVisible(false);
  for (const auto& [suffix, field, title] :
       {std::tuple{"JQ", JQ(n), "基期"}, std::tuple{"TZQ", TZQ(n), "调整期"}}) {
    widgets::GridColumn* column = TreeList->CreateColumn(QStringLiteral("Column%1%2").arg(n).arg(QLatin1String(suffix)),
                                                         QString::fromUtf8(title), field, 70, band->Index());
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetSorting(false);
    widgets::EditorProperties text;
    text.alignment = Qt::AlignCenter;
    column->SetProperties(text);
  }
  TreeList->EndUpdate();
}

// Finds the band by its first column's field, because n is not the band's index: other bands come
// before the period bands. Bands without columns are passed over.
void TfmRGFTCRange::ShowPeriodBand(int n, bool shown) {
  for (int i = 0; i < TreeList->BandCount(); ++i) {
    widgets::GridBand* band = TreeList->Band(i);
    const QList<widgets::GridColumn*> columns = band->Columns();
    if (!columns.isEmpty() && columns.front()->FieldName() == JQ(n)) band->SetVisible(shown);
  }
}

// Reads this period's live range rows, in which GUIDB is the unit project and GUIDC the covered
// period. A period counts as chosen as soon as one row names it; rows naming a period outside the
// list tick nothing.
void TfmRGFTCRange::LoadSavedRange() {
  const std::vector<QVariantList> rows = progress::TPreparedStatement(
      QStringLiteral("Select GUIDB, GUIDC, GCZY, JQXS, TZQXS From ProgreXSFW Where IsDel = 0 And GUIDE = :k Order By "
                     "SID"))
                                             .Rows({{QStringLiteral("k"), PeriodGUID}});
  QHash<QString, int> periodIndex;
  for (int n = 0; n < periods_.size(); ++n) periodIndex.insert(periods_[n].GUIDA, n);
  QSet<int> chosen;
  for (const QVariantList& row : rows)
    if (periodIndex.contains(row.value(1).toString())) chosen.insert(periodIndex.value(row.value(1).toString()));
  for (int n = 0; n < checkBoxes.size(); ++n) {
    checkBoxes[n]->setChecked(chosen.contains(n));
    ShowPeriodBand(n, chosen.contains(n));
  }
  const db::ControlsDisabled quiet(kbmTable);
  // Bookmark 0 stands for an empty table, in which case no position is restored at the end.
  const db::Bookmark at = kbmTable.IsEmpty() ? 0 : kbmTable.GetBookmark();
  for (kbmTable.First(); !kbmTable.Eof(); kbmTable.Next()) {
    if (kbmTable.FieldByName(QStringLiteral("SonCount")).AsInteger() != 0) continue;
    const QString unit = kbmTable.FieldByName(QStringLiteral("GUIDA")).AsString();
    bool first = true;
    for (const QVariantList& row : rows) {
      if (row.value(0).toString() != unit) continue;
      kbmTable.Edit();
      // The trade comes from the unit project's first row by SID, when not empty, and overrides
      // the one read from the contract. This precedes the period check, so a row of an unlisted
      // period can still supply it.
      if (first && !row.value(2).toString().isEmpty()) kbmTable.FieldByName(QStringLiteral("GCZY")).SetValue(row.value(2));
      first = false;
      const auto n = periodIndex.constFind(row.value(1).toString());
      if (n == periodIndex.cend()) continue;
      // A stored 0 leaves the cell empty instead of showing 0, the same as a coefficient that was
      // never entered.
      if (row.value(3).toDouble() != 0) kbmTable.FieldByName(JQ(*n)).SetValue(row.value(3));
      if (row.value(4).toDouble() != 0) kbmTable.FieldByName(TZQ(*n)).SetValue(row.value(4));
    }
    // Ends the edit begun in the inner loop before the cursor moves on; a unit project without
    // range rows was never put into edit.
    kbmTable.CheckBrowseMode();
  }
  if (at) kbmTable.GotoBookmark(at);
}

// ---- the period boxes and the batch ------------------------------------------------------------------

bool TfmRGFTCRange::AdjustedElsewhere(int n) {
  // True when a range row of another period covers period n and that other period still exists in
  // ProgreTree. Rows left behind by a deleted period do not count. The index is not checked here;
  // SetPeriodChecked has done so.
  return !progress::TPreparedStatement(
              QStringLiteral("Select 1 From ProgreTree t Where t.IsDel >= 0 And t.GUIDA In (Select GUIDE From "
                             "ProgreXSFW Where IsDel >= 0 And GUIDC = :p And GUIDE <> :k) Limit 1"))
              .Rows({{QStringLiteral("p"), periods_[n].GUIDA}, {QStringLiteral("k"), PeriodGUID}})
              .empty();
}

// The click has already toggled the box, so the result is written back: a refused tick is undone
// here. Unticking asks nothing. An index outside the boxes gives false.
bool TfmRGFTCRange::SetPeriodChecked(int n, bool checked) {
  if (n < 0 || n >= checkBoxes.size()) return false;
  QCheckBox* box = checkBoxes[n];
  if (loading_) return box->isChecked();
  if (checked && AdjustedElsewhere(n)) {
    const QString question =
        QStringLiteral("【%1】在其他期数已做调整，重复调整可致重复计费，是否在本期继续调整？").arg(periods_[n].Name);
    // Only answer 1 goes ahead; any other way of leaving the question counts as a refusal.
    if (ShowMessageBox(question, 6) != 1) checked = false;
  }
  box->setChecked(checked);
  // Hiding the band keeps the coefficients in kbmTable, so ticking the period again brings them
  // back. SaveRange skips them while the box is unticked.
  ShowPeriodBand(n, checked);
  return checked;
}

// Copies all periods' coefficients, hidden bands and empty cells included. If the focused row has
// JQ0 = 80, a row of the same trade holding 60 becomes 80, and a row of another trade keeps its
// value.
void TfmRGFTCRange::ApplyToTrade() {
  if (ReadOnlyFlag == 1 || kbmTable.IsEmpty()) return;
  // Completes a cell edit still in progress, so that the copy taken below holds what the user just
  // typed.
  kbmTable.CheckBrowseMode();
  const QString focused = kbmTable.FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString trade = kbmTable.FieldByName(QStringLiteral("GCZY")).AsString();
  std::unique_ptr<db::MemTable> copy;
  // The loop moves kbmTable's own cursor, so the source values are read from a copy that stays on
  // the focused row.
  AppendToKbmTable(copy, kbmTable, true);
  if (!copy || !copy->Locate(QStringLiteral("GUIDA"), focused)) return;
  {
    const db::ControlsDisabled quiet(kbmTable);
    for (kbmTable.First(); !kbmTable.Eof(); kbmTable.Next()) {
      if (kbmTable.FieldByName(QStringLiteral("GUIDA")).AsString() == focused ||
          kbmTable.FieldByName(QStringLiteral("GCZY")).AsString() != trade)
        continue;
      kbmTable.Edit();
      for (int n = 0; n < periods_.size(); ++n) {
        kbmTable.FieldByName(JQ(n)).SetValue(copy->FieldByName(JQ(n)).Value());
        kbmTable.FieldByName(TZQ(n)).SetValue(copy->FieldByName(TZQ(n)).Value());
      }
      kbmTable.Post();
    }
    // Returns to the focused row while the views are still held, so the user's place in the tree
    // does not change.
    kbmTable.Locate(QStringLiteral("GUIDA"), focused);
  }
}

// ---- saving ---------------------------------------------------------------------------------------------

bool TfmRGFTCRange::SaveRange() {
  // A closed period is only shown: nothing of it is written.
  if (ReadOnlyFlag == 1) return true;
  // Without this a coefficient still being typed would be missing from the rows written below.
  kbmTable.CheckBrowseMode();
  const db::ControlsDisabled quiet(kbmTable);
  const db::Bookmark at = kbmTable.IsEmpty() ? 0 : kbmTable.GetBookmark();
  const bool saved = RunInProjectTransaction(QStringLiteral("TfmRGFTCRange.SaveRange"), [&] {
    // Marks all the period's rows deleted first; those still wanted are revived below. Rows of
    // unticked periods or vanished unit projects simply keep the mark.
    dmData().ConJS.Execute(QStringLiteral("Update ProgreXSFW Set IsDel = -1 Where GUIDE = :k"),
                           {{QStringLiteral("k"), PeriodGUID}});
    db::Query rows(&dmData().ConJS);
    // Opened after the mark and without an IsDel filter. Earlier rows are thus found and reused
    // with their GUIDA, and setting IsDel to 0 is a real change from the -1 just written.
    rows.SetSQL(QStringLiteral("Select * From ProgreXSFW Where GUIDE = :k Order By SID"));
    rows.SetParam(QStringLiteral("k"), PeriodGUID);
    rows.Open();
    TrackFieldChanges(rows);
    const QString now = NowText();
    for (kbmTable.First(); !kbmTable.Eof(); kbmTable.Next()) {
      if (kbmTable.FieldByName(QStringLiteral("SonCount")).AsInteger() != 0) continue;
      const QString unit = kbmTable.FieldByName(QStringLiteral("GUIDA")).AsString();
      // One row is kept per childless node and ticked period: three unit projects with two ticked
      // periods leave six live rows, even where the coefficients are empty.
      for (int n = 0; n < checkBoxes.size(); ++n) {
        if (!checkBoxes[n]->isChecked()) continue;
        // Unit project and period together identify a row, as all loaded rows already share the
        // adjusting period.
        if (rows.Locate(QStringLiteral("GUIDB;GUIDC"), QVariantList{unit, periods_[n].GUIDA})) {
          rows.Edit();
        } else {
          rows.Append();
          rows.FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
          rows.FieldByName(QStringLiteral("GUIDB")).SetAsString(unit);
          rows.FieldByName(QStringLiteral("GUIDC")).SetAsString(periods_[n].GUIDA);
          rows.FieldByName(QStringLiteral("GUIDD")).SetAsString(ContractGUID);
          rows.FieldByName(QStringLiteral("GUIDE")).SetAsString(PeriodGUID);
        }
        // Set for reused and new rows alike; for a reused one this lifts the deletion mark.
        rows.FieldByName(QStringLiteral("IsDel")).SetAsInteger(0);
        rows.FieldByName(QStringLiteral("Name")).SetValue(kbmTable.FieldByName(QStringLiteral("Name")).Value());
        rows.FieldByName(QStringLiteral("GCZY")).SetValue(kbmTable.FieldByName(QStringLiteral("GCZY")).Value());
        rows.FieldByName(QStringLiteral("JQXS")).SetValue(kbmTable.FieldByName(JQ(n)).Value());
        rows.FieldByName(QStringLiteral("TZQXS")).SetValue(kbmTable.FieldByName(TZQ(n)).Value());
        rows.FieldByName(QStringLiteral("UpdateA")).SetAsString(now);
        rows.Post();
      }
    }
    // Must stay inside the transaction: the deletion mark and the rewritten rows take effect
    // together or not at all.
    rows.ApplyUpdates();
  });
  // Runs after success and failure alike, as the loop has moved the cursor either way.
  if (at) kbmTable.GotoBookmark(at);
  return saved;
}

// The dialog closes with Accepted even when storing failed, so the caller must ask Saved() and not
// rely on the result code. For a read-only period Saved() is true although nothing was written.
void TfmRGFTCRange::ConfirmClicked() {
  saved_ = SaveRange();
  if (!saved_) ShowMessageBox(QStringLiteral("保存失败！"), 4);
  QDialog::done(QDialog::Accepted);
}
