/*
 * Shows one bill sheet as a tree with a column for each stage of the contract, and stores what is
 * entered there. SetContract builds the stage columns; LoadItems then opens the rows with a field
 * per stage. These fields hold the formulas, while the cells display values from StageValues,
 * keyed by SID and stage GUID. An entry is cancelled in the query, written through the measure
 * routines and read back from the database. The flags loading_ and suspendExpansion_ keep focus
 * and expansion changes made by the program from being stored as the user's.
 */
#include "app/measure/uFmeMeterageQD.h"

#include "app/measure/uMeterageCalc.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uConfig.h"
#include "app/shell/uSetgdField.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The fixed bands, in order, and the columns they hold (a null caption: hidden).
enum TFixedBand { bCode, bName, bUnit, bBudget, bCleared, bDone, bTotal, kFixedBands };
// The order must match the enum, because BuildColumns creates the bands in this order and then
// uses the enum values as band indexes.
const char* const kBandCaptions[kFixedBands] = {"项目编码", "项目名称", "单位", "预算工程量", "清标工程量", "工程量（完成）", "合计工程量"};

// A band of -1 places the column in the first band of the stage pool, whose index is known only
// once it has been created.
struct TColumnDef {
  const char* field;
  const char* caption;
  int width;
  int band;
  bool visible;
};
const TColumnDef kColumns[] = {
    {"SID", "SID", 40, bCode, false},        {"Code", "项目编码", 122, bCode, true},
    {"Name", "项目名称", 106, bName, true},   {"Unit", "单位", 36, bUnit, true},
    {"YSGCL", "预算工程量", 64, bBudget, true}, {"GCL", "工程量（完成）", 90, bDone, false},
    {"Remarks", "备注", 80, -1, true},        {"ColorID", "ColorID", 40, bCode, false},
    {"SumGCL", "工程量合计", 64, bTotal, true}, {"ProID", "ProID", 40, bCode, false},
    {"GUIDA", "GUIDA", 40, bCode, false},     {"gdBkColor", "gdBkColor", 40, bCode, false},
    {"QBGCL", "清标工程量", 64, bCleared, true}, {"IsExpanded", "IsExpanded", 40, bCode, false},
};

bool IsQuantityField(const QString& field) {
  for (const char* name : {"YSGCL", "GCL", "SumGCL", "QBGCL"})
    if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TFmeMeterageQD::TFmeMeterageQD(QWidget* parent) : QFrame(parent) {
  qryList.SetName(QStringLiteral("qryList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdTreeList = new widgets::TreeList(this);
  gdTreeList->setObjectName(QStringLiteral("gdTreeList"));
  layout->addWidget(gdTreeList);
  // Fills remarks_, sumGCL_ and pool_, with which the drawing and editor handlers below compare
  // the column they are called for.
  BuildColumns();
  BuildBillMenu();
  gdTreeList->SetRowHeight(22);
  gdTreeList->SetIndicatorVisible(true);
  gdTreeList->SetIndicatorWidth(45);
  gdTreeList->SetHeaderVisible(false);
  for (QTreeView* view : {gdTreeList->LeftView(), gdTreeList->View(), gdTreeList->RightView()})
    if (view) view->setIndentation(12);
  widgets::ViewOptions options = gdTreeList->Options();
  options.sorting = false;
  options.moving = false;
  gdTreeList->SetOptions(options);
  gdTreeList->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdTreeList, info); };
  gdTreeList->OnCustomDrawIndentCell = [this](widgets::IndentDrawInfo& info) { DrawTreeListIndentByColorID(*gdTreeList, info); };
  gdTreeList->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    DrawTreeListCellByColorID(*gdTreeList, info);
    DrawTreeListCellBkColor(*gdTreeList, info);
    // Only the total of an item row with a warning is painted here; other cells, and those the
    // colour routines have already finished, are left alone.
    if (info.column != sumGCL_ || info.done) return;
    const int row = gdTreeList->NodeOf(info.index).DataSetRow();
    if (row < 0 || SumWarningOfRow(row) == 0) return;
    // The warning glyph stays at the left of the total.
    info.painter->fillRect(info.rect, info.background.isValid() ? info.background : palette().base().color());
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // The glyph covers 14 pixels from left + 2 to left + 16, and the text area starts at left +
    // 18, so two pixels stay free between them.
    const QRect glyph(info.rect.left() + 2, info.rect.center().y() - 7, 14, 14);
    icon.paint(info.painter, glyph);
    info.painter->setFont(info.font);
    info.painter->setPen(info.textColor.isValid() ? info.textColor : palette().text().color());
    info.painter->drawText(info.rect.adjusted(18, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, info.text);
    info.done = true;
  };
  gdTreeList->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                           widgets::EditorProperties& properties) {
    const int row = gdTreeList->NodeOf(index).DataSetRow();
    // Remarks keep their own editor. Stage columns get the calculator button on item rows (ProID
    // 1) and a plain label on others; every remaining column is a label and cannot be edited.
    if (&column == remarks_) return;
    for (const TPoolSlot& slot : pool_)
      if (slot.column == &column) {
        if (row >= 0 && RowValue(row, "ProID").toString() == QLatin1String("1")) {
          properties.kind = widgets::EditorKind::Button;
          properties.buttonCaption = QStringLiteral("…");
        } else {
          properties.kind = widgets::EditorKind::Label;
        }
        return;
      }
    properties.kind = widgets::EditorKind::Label;
  };
  connect(gdTreeList, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex&, widgets::GridColumn* column) {
            // The position in the pool is the stage number, since slot i is only ever given the
            // column of stage i.
            for (size_t i = 0; i < pool_.size(); ++i)
              if (pool_[i].column == column) BtnCalcPropertiesButtonClick(int(i));
          });
  connect(gdTreeList, &widgets::TreeList::FocusedNodeChanged, this, [this] {
    // Editing depends on the focused row and is decided even while loading. The selection is not
    // handled then, because that would overwrite the remembered item before LoadItems has read it.
    DecideEditing();
    if (!loading_) gdTreeListClick(true);
  });
  connect(gdTreeList, &widgets::TreeList::NodeExpanded, this,
          [this](const widgets::TreeNode& node) { RecordExpansion(node, true); });
  connect(gdTreeList, &widgets::TreeList::NodeCollapsed, this,
          [this](const widgets::TreeNode& node) { RecordExpansion(node, false); });
  // Tooltip events reach the viewport rather than the tree itself, so the filter for the warning
  // hint has to sit there.
  gdTreeList->View()->viewport()->installEventFilter(this);
  gdTreeList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdTreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // BillPopup is a dynamic property set by SetBillPopup; until then it reads as false and no
    // menu appears.
    if (gdTreeList->contextMenuPolicy() == Qt::CustomContextMenu && pmQDList && property("BillPopup").toBool())
      pmQDList->popup(gdTreeList->mapToGlobal(pos));
  });
  // GUIDC is the key of a row and GUIDD that of its parent, the same pair by which FindParents and
  // StageCellText recognise rows with children.
  gdTreeList->SetDataSet(&qryList, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QString());
}

TFmeMeterageQD::~TFmeMeterageQD() {
  // The tree is a child widget and outlives the members of this class, so it must let go of
  // qryList here. Its signals are blocked first, as a focus change during the detaching would run
  // the selection code and store an item.
  gdTreeList->blockSignals(true);
  gdTreeList->SetDataSet(nullptr, QString(), QString(), QString());
}

void TFmeMeterageQD::BuildColumns() {
  gdTreeList->BeginUpdate();
  for (const char* caption : kBandCaptions) gdTreeList->CreateBand(QString::fromUtf8(caption));
  gdTreeList->Band(bDone)->SetVisible(false);
  // The first trailing band holds the remarks while the node has no stages.
  TPoolSlot first{gdTreeList->CreateBand(QStringLiteral("备注")), nullptr};
  for (const TColumnDef& def : kColumns) {
    widgets::GridColumn* c =
        gdTreeList->CreateColumn(QStringLiteral("col") + QLatin1String(def.field), QString::fromUtf8(def.caption),
                                 QLatin1String(def.field), def.width, def.band < 0 ? first.band->Index() : def.band);
    c->SetVisible(def.visible);
    if (IsQuantityField(c->FieldName())) {
      widgets::EditorProperties p = c->Properties();
      p.alignment = Qt::AlignRight | Qt::AlignVCenter;
      c->SetProperties(p);
      // The handler looks at the row as well as the text: rows other than items (ProID 1) show an
      // empty quantity whatever their field holds.
      c->OnGetDisplayText = [this](const QModelIndex& index, QString& text) {
        const int row = gdTreeList->NodeOf(index).DataSetRow();
        text = row >= 0 && RowValue(row, "ProID").toString() == QLatin1String("1") ? measure::QuantityDisplay(text) : QString();
      };
    }
    if (c->FieldName() == QLatin1String("Unit")) {
      widgets::EditorProperties p = c->Properties();
      p.alignment = Qt::AlignCenter;
      c->SetProperties(p);
    }
    if (c->FieldName() == QLatin1String("Remarks")) remarks_ = c;
    if (c->FieldName() == QLatin1String("SumGCL")) sumGCL_ = c;
  }
  // This slot has a band but no column yet; BuildStageColumns adds one when a contract first has a
  // stage.
  pool_.push_back(first);
  gdTreeList->EndUpdate();
}

// Looks in the pool and not in Stages, so a column hidden since an earlier contract with more
// stages is still returned.
widgets::GridColumn* TFmeMeterageQD::StageColumn(int stage) const {
  return stage >= 0 && stage < int(pool_.size()) ? pool_[size_t(stage)].column : nullptr;
}

// metaObject() is virtual, so a subclass that declares Q_OBJECT gets its own key and thereby its
// own stored layout.
QString TFmeMeterageQD::ClassKey() const { return QString::fromLatin1(metaObject()->className()); }

void TFmeMeterageQD::ClearStageColumns() {
  gdTreeList->BeginUpdate();
  Stages.clear();
  // Slots are hidden and kept, so the next contract reuses their columns and handlers. Band 0
  // stays visible because the remarks move back into it.
  for (size_t i = 0; i < pool_.size(); ++i) {
    if (pool_[i].column) pool_[i].column->SetVisible(false);
    pool_[i].band->SetVisible(i == 0);
  }
  pool_[0].band->SetCaption(QStringLiteral("备注"));
  remarks_->SetBandIndex(pool_[0].band->Index());
  gdTreeList->EndUpdate();
}

// The position of a stage in SID order is its number everywhere else: in the pool, in the field
// name and in the cell text. Changing the sort order therefore changes which field a stage uses.
void TFmeMeterageQD::BuildStageColumns(const QString& contract) {
  ClearStageColumns();
  db::Query stages(&dmData().ConJS);
  stages.SetSQL(QStringLiteral("SELECT GUIDA,Name FROM MeterageAttr WHERE ISDEL=0 AND HTGUID=:c ORDER BY SID"));
  stages.SetParam(QStringLiteral("c"), contract);
  stages.Open();
  for (stages.First(); !stages.Eof(); stages.Next())
    Stages << TStageColumn{stages.FieldByName(QStringLiteral("GUIDA")).AsString(), stages.FieldByName(QStringLiteral("Name")).AsString()};
  gdTreeList->BeginUpdate();
  // One band more than stages: the last shows the remarks.
  while (pool_.size() < size_t(Stages.size()) + 1) pool_.push_back({gdTreeList->CreateBand(QString()), nullptr});
  // With three stages, slots 0 to 2 show them and slot 3 the remarks. If the next contract has one
  // stage, slot 0 shows it, slot 1 the remarks, and slots 2 and 3 stay hidden from the clearing
  // above.
  for (int i = 0; i < int(pool_.size()); ++i) {
    TPoolSlot& slot = pool_[size_t(i)];
    // A column is created once per slot. Its handler captures i and not the stage, so it stays
    // right when the slot later serves a stage of another contract.
    if (i < Stages.size() && !slot.column) {
      slot.column = gdTreeList->CreateColumn(QStringLiteral("colStage%1").arg(i + 1), QString(), measure::StageFieldName(i), 58,
                                             slot.band->Index());
      widgets::EditorProperties p = slot.column->Properties();
      p.alignment = Qt::AlignRight | Qt::AlignVCenter;
      slot.column->SetProperties(p);
      slot.column->SetHeaderAlignment(Qt::AlignCenter);
      slot.column->OnGetDisplayText = [this, i](const QModelIndex& index, QString& text) {
        text = StageCellText(gdTreeList->NodeOf(index).DataSetRow(), i);
      };
    }
    if (i < Stages.size()) {
      // Caption and origin are set on every build, since a reused slot still carries those of the
      // previous contract's stage.
      slot.band->SetCaption(Stages[i].name);
      slot.band->SetVisible(true);
      slot.column->SetCaption(Stages[i].name);
      slot.column->SetOrigin(Stages[i].guid);
      slot.column->SetVisible(true);
    } else if (i == Stages.size()) {
      slot.band->SetCaption(QStringLiteral("备注"));
      slot.band->SetVisible(true);
      remarks_->SetBandIndex(slot.band->Index());
    }
  }
  gdTreeList->EndUpdate();
  DecideEditing();
}

void TFmeMeterageQD::SetContract(const QString& contract) {
  BuildStageColumns(contract);
  // Kept for ShowSheetSettings, which rebuilds the stage columns from it; if the build throws, the
  // former contract stays recorded.
  ContractGUID = contract;
}

// Takes a 0-based row, one less than RecNo, and gives an invalid value for a closed query, a row
// out of range or an unknown field. Callers convert that to an empty text or 0, so a node without
// a row (-1) needs no separate check.
QVariant TFmeMeterageQD::RowValue(int row, const char* field) const {
  if (!qryList.Active() || row < 0 || row >= qryList.RecordCount()) return {};
  const int index = qryList.FieldIndex(QLatin1String(field));
  return index < 0 ? QVariant() : qryList.RowValue(row, index);
}

// Reads the query's current record, unlike RowValue. Closed or empty gives an empty text, which
// also makes the ProID test in StageCellsEditable fail.
QString TFmeMeterageQD::CurrentText(const char* field) const {
  if (!qryList.Active() || qryList.IsEmpty()) return QString();
  return qryList.FieldByName(QLatin1String(field)).AsString();
}

// The text comes from the value map and not from the query field, which holds the formula for
// editing. A stage without a stored value passes an empty variant to QuantityDisplay.
QString TFmeMeterageQD::StageCellText(int row, int stage) const {
  if (row < 0 || stage < 0 || stage >= Stages.size()) return QString();
  // A row with children shows nothing.
  if (parents_.contains(RowValue(row, "GUIDC").toString())) return QString();
  return measure::QuantityDisplay(
      StageValues.values.value(measure::TStageValues::Key(RowValue(row, "SID").toLongLong(), Stages[stage].guid)));
}

// Returns 0 for no warning. Both the painted glyph and the tooltip ask here, so they agree on
// which rows are marked.
int TFmeMeterageQD::SumWarningOfRow(int row) const {
  if (RowValue(row, "ProID").toString() != QLatin1String("1")) return 0;
  return measure::SumWarning(RowValue(row, "SumGCL"), RowValue(row, "YSGCL"), RowValue(row, "QBGCL"));
}

bool TFmeMeterageQD::StageCellsEditable() const {
  return EntryMode == measure::kManual && CurrentText("ProID") == QLatin1String("1");
}

// Editing is switched for whole columns although it depends on the current row, so this has to run
// again whenever the focus, the entry mode or the set of columns changes.
void TFmeMeterageQD::DecideEditing() {
  const bool editable = StageCellsEditable();
  for (const TPoolSlot& slot : pool_)
    if (slot.column) slot.column->SetEditing(editable);
}

// Routes typed text to the handlers that write it to the database. It is repeated after each
// opening and full refresh, and a stage for which the query has no field is skipped.
void TFmeMeterageQD::AttachFieldHandlers() {
  if (db::Field* remarks = qryList.FindField(QStringLiteral("Remarks")))
    remarks->OnSetText = [this](db::Field&, const QString& text) { qryListRemarksSetText(text); };
  for (int i = 0; i < Stages.size(); ++i)
    if (db::Field* field = qryList.FindField(measure::StageFieldName(i)))
      field->OnSetText = [this, i](db::Field&, const QString& text) { OnStageCellSetText(i, text); };
  if (db::Field* sid = qryList.FindField(QStringLiteral("SID"))) sid->SetReadOnly(true);
}

// Collects the parent keys that rows refer to. If B and C both name A as parent, the set is {A}:
// A's stage cells stay blank while B and C show theirs. Empty parent keys are left out, so a root
// row adds nothing.
void TFmeMeterageQD::FindParents() {
  parents_.clear();
  const int parent = qryList.FieldIndex(QStringLiteral("GUIDD"));
  for (int r = 0; r < qryList.RecordCount(); ++r) {
    const QString key = db::ValueToText(qryList.RowValue(r, parent));
    if (!key.isEmpty()) parents_.insert(key);
  }
}

void TFmeMeterageQD::FillStageFields(int row) {
  const qint64 sid = RowValue(row, "SID").toLongLong();
  for (int i = 0; i < Stages.size(); ++i) {
    const QString key = measure::TStageValues::Key(sid, Stages[i].guid);
    const auto formula = StageValues.formulas.constFind(key);
    // A stage without a stored formula keeps what the query delivered.
    if (formula == StageValues.formulas.constEnd()) continue;
    // RecNo counts from 1, so row 0 is record 1. This moves the cursor, and callers have to
    // position it again after filling.
    qryList.SetRecNo(row + 1);
    qryList.Edit();
    qryList.FieldByName(measure::StageFieldName(i)).SetValue(*formula);
    qryList.Post();
  }
}

void TFmeMeterageQD::ApplyStoredExpansion() {
  // The former value is put back at the end, because ExpandToLevel gets here through
  // RefreshStageCells with the flag already set and still needs it afterwards.
  const bool suspended = suspendExpansion_;
  suspendExpansion_ = true;
  gdTreeList->FullCollapse();
  for (const widgets::TreeNode& node : gdTreeList->AllNodes()) {
    const int row = node.DataSetRow();
    // Item rows are left collapsed even if marked as expanded, and a marked row without children
    // is passed over.
    if (RowValue(row, "IsExpanded").toInt() == 1 && RowValue(row, "ProID").toString() != QLatin1String("1") &&
        node.HasChildren())
      node.Expand(false);
  }
  suspendExpansion_ = suspended;
}

void TFmeMeterageQD::LoadStageValues(const QString& project) {
  StageValues = measure::LoadStageValues(QDType, project);
}

void TFmeMeterageQD::LoadItems(const QString& project) {
  // Set until the focus is in place, so that neither focus nor expansion changes caused by loading
  // are stored as the user's choice.
  loading_ = true;
  qryList.Close();
  PrepareQuery(&qryList);
  ProjectGUID = project;
  try {
    LoadStageValues(project);
    // The number of stages decides how many stage fields the query has, so SetContract must have
    // run for the current contract before this.
    qryList.SetSQL(measure::SheetItemsSQL(int(Stages.size())));
    qryList.SetParam(QStringLiteral("qdtype"), QDType);
    qryList.SetParam(QStringLiteral("project"), project);
    qryList.Open();
    AttachFieldHandlers();
    FindParents();
    {
      // Filling moves through the rows, so the controls are held still for this block. It closes
      // before the expansion, which works on the tree itself.
      db::ControlsDisabled locked(qryList);
      for (int row = 0; row < qryList.RecordCount(); ++row)
        if (RowValue(row, "ProID").toString() == QLatin1String("1")) FillStageFields(row);
      qryList.CommitUpdates();
      qryList.First();
    }
    ApplyStoredExpansion();
  } catch (const std::exception& e) {
    // An exception inside ApplyStoredExpansion skips its own restoring of the flag; left set, it
    // would stop later expansions from being recorded.
    suspendExpansion_ = false;
    loading_ = false;
    Fail(QStringLiteral("TFmeMeterageQD.LoadItems"), e);
    return;
  }
  if (!config_) config_ = std::make_unique<TConfig>(this);
  QString remembered;
  // The item is remembered per sheet kind and project, under qryList1 for QDType 1. If it is empty
  // or no longer among the rows, the first row is taken.
  config_->LoadActive(QStringLiteral("qryList%1").arg(QDType), project, remembered);
  if (remembered.isEmpty() || !qryList.Locate(QStringLiteral("GUIDA"), remembered)) qryList.First();
  const int row = qryList.RecNo() - 1;
  // The tree's focus is set explicitly by finding the node that belongs to the query's current
  // row.
  for (const widgets::TreeNode& node : gdTreeList->AllNodes())
    if (node.DataSetRow() == row) {
      gdTreeList->SetFocusedNode(node);
      break;
    }
  loading_ = false;
  DecideEditing();
  // Passing false reports the item to the host without saving it, since it has just been read from
  // the settings.
  gdTreeListClick(false);
}

// Fills the fields from StageValues as they stand, so callers that changed quantities must run
// LoadStageValues first.
void TFmeMeterageQD::RefreshStageCells(bool currentRowOnly) {
  if (!qryList.Active()) return;
  try {
    db::ControlsDisabled locked(qryList);
    if (qryList.State() != db::DataSetState::Browse) qryList.Cancel();
    if (currentRowOnly) {
      if (qryList.IsEmpty()) return;
      qryList.RefreshRecord();
      const qint64 sid = qryList.FieldByName(QStringLiteral("SID")).AsInteger();
      qryList.Edit();
      // Every stage field is written, with "0" where no formula is stored, so the text of a
      // removed formula cannot linger in the row.
      for (int i = 0; i < Stages.size(); ++i)
        qryList.FieldByName(measure::StageFieldName(i))
            .SetValue(StageValues.formulas.value(measure::TStageValues::Key(sid, Stages[i].guid), QStringLiteral("0")));
      qryList.Post();
    } else {
      // The SID is noted because the refresh and the filling move the cursor; if that row is gone,
      // the first one becomes current.
      const QVariant sid = qryList.IsEmpty() ? QVariant() : qryList.FieldByName(QStringLiteral("SID")).Value();
      qryList.Refresh();
      AttachFieldHandlers();
      FindParents();
      for (int row = 0; row < qryList.RecordCount(); ++row) FillStageFields(row);
      if (!sid.isValid() || !qryList.Locate(QStringLiteral("SID"), sid)) qryList.First();
    }
    qryList.CommitUpdates();
    if (!currentRowOnly) ApplyStoredExpansion();
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.RefreshStageCells"), e);
  }
}

void TFmeMeterageQD::SetEntryMode(int mode) {
  EntryMode = mode;
  // Comes before the check for an open query, so the mode also takes effect on a sheet that is
  // still empty.
  DecideEditing();
  if (!qryList.Active()) return;
  LoadStageValues(ProjectGUID);
  RefreshStageCells(false);
}

// The host is told first; the item is saved only when the user moved in the tree. A failed save is
// logged without a message, as the selection itself still stands.
void TFmeMeterageQD::gdTreeListClick(bool fromTree) {
  CurrentItemGUID = CurrentText("GUIDA");
  if (OnItemSelected) OnItemSelected(PageIndex, QDType, CurrentItemGUID);
  if (!fromTree) return;
  try {
    if (!config_) config_ = std::make_unique<TConfig>(this);
    config_->SaveActive(QStringLiteral("qryList%1").arg(QDType), ProjectGUID, CurrentItemGUID);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TFmeMeterageQD.gdTreeListClick"), ::ErrorText(e));
  }
}

void TFmeMeterageQD::OnStageCellSetText(int stage, const QString& typed) {
  if (stage < 0 || stage >= Stages.size()) return;
  // The old formula, the item and both quantities are read before the cancel below, while the
  // record being edited is still as the user sees it.
  const QString present = CurrentText(measure::StageFieldName(stage).toLatin1().constData());
  const QString item = CurrentText("GUIDA");
  const QVariant ysgcl = qryList.FieldByName(QStringLiteral("YSGCL")).Value();
  const QVariant qbgcl = qryList.FieldByName(QStringLiteral("QBGCL")).Value();
  if (qryList.State() != db::DataSetState::Browse) qryList.Cancel();
  QString message;
  const measure::TCellWrite outcome =
      measure::SetStageFormula(item, Stages[stage].guid, typed, present, ysgcl, qbgcl, EntryMode, message);
  // A refused entry is only reported to the user, whereas a failed write is also kept in ErrorText
  // and logged.
  if (outcome == measure::TCellWrite::Refused) {
    emit SheetError(message);
  } else if (outcome == measure::TCellWrite::Failed) {
    ErrorText = message;
    WriteLog(QStringLiteral("TFmeMeterageQD.OnStageCellSetText"), message);
    emit SheetError(QStringLiteral("TFmeMeterageQD.OnStageCellSetText\n") + message);
  }
  // The grid is still inside its edit: the row is read again once the edit has ended.
  QMetaObject::invokeMethod(
      this,
      [this] {
        LoadStageValues(ProjectGUID);
        RefreshStageCells(true);
      },
      Qt::QueuedConnection);
}

void TFmeMeterageQD::BtnCalcPropertiesButtonClick(int stage) {
  if (stage < 0 || stage >= Stages.size() || qryList.IsEmpty()) return;
  // Cancelling first means the dialog starts from the stored formula and not from a half-typed
  // one.
  if (qryList.State() != db::DataSetState::Browse) qryList.Cancel();
  const QString present = CurrentText(measure::StageFieldName(stage).toLatin1().constData());
  TfmMeterageCalc dialog(this);
  widgets::VerticalGridRow* category = dialog.FrmCalc1->AddVariableCategory(QStringLiteral("变量"));
  dialog.FrmCalc1->AddVariable(category, QStringLiteral("预算工程量"), QStringLiteral("YSGCL"), CurrentText("YSGCL"));
  dialog.FrmCalc1->AddVariable(category, QStringLiteral("清标工程量"), QStringLiteral("QBGCL"), CurrentText("QBGCL"));
  dialog.FrmCalc1->cxMemo1->setPlainText(present);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  QString message;
  // Formula and result are handed over together, as the dialog has already evaluated the text; a
  // typed cell goes through SetStageFormula instead, which gets only the text.
  const measure::TCellWrite outcome = measure::StoreStageFormula(CurrentText("GUIDA"), Stages[stage].guid,
                                                                 dialog.FrmCalc1->AcceptedFormula,
                                                                 dialog.FrmCalc1->FormulaValue, present, EntryMode, message);
  if (outcome == measure::TCellWrite::Failed) {
    ErrorText = message;
    WriteLog(QStringLiteral("TFmeMeterageQD.BtnCalcPropertiesButtonClick"), message);
    emit SheetError(QStringLiteral("TFmeMeterageQD.BtnCalcPropertiesButtonClick\n") + message);
  }
  gdTreeList->PostEditor();
  LoadStageValues(ProjectGUID);
  RefreshStageCells(true);
}

void TFmeMeterageQD::qryListRemarksSetText(const QString& text) {
  // Read before the cancel, so the remark goes to the row in which it was typed.
  const qint64 sid = qryList.FieldByName(QStringLiteral("SID")).AsInteger();
  if (qryList.State() != db::DataSetState::Browse) qryList.Cancel();
  try {
    measure::StoreRemarks(sid, text);
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.qryListRemarksSetText"), e);
  }
  // Queued for the same reason as in OnStageCellSetText. The stage values are not loaded again,
  // because a remark changes no quantity.
  QMetaObject::invokeMethod(this, [this] { RefreshStageCells(true); }, Qt::QueuedConnection);
}

void TFmeMeterageQD::TJGCL() { measure::TJGCL(2, CurrentItemGUID, EntryMode); }

void TFmeMeterageQD::ExpandToLevel(int level) {
  if (!qryList.Active()) return;
  // StoreExpandedToLevel records the state of the whole project at once, so the nodes opened below
  // must not each write theirs as well.
  suspendExpansion_ = true;
  try {
    measure::StoreExpandedToLevel(ProjectGUID, level);
    RefreshStageCells(false);
    // The refresh has just applied the stored expansion; collapsing again lets the loop alone
    // decide. Level 2 opens the nodes whose Level() is below 2.
    gdTreeList->FullCollapse();
    for (const widgets::TreeNode& node : gdTreeList->AllNodes())
      if (node.Level() < level) node.Expand(false);
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.ExpandToLevel"), e);
  }
  // Stands after the catch, so recording resumes even when storing has failed.
  suspendExpansion_ = false;
  qryList.First();
  gdTreeListClick(false);
}

void TFmeMeterageQD::RecordExpansion(const widgets::TreeNode& node, bool expanded) {
  if (suspendExpansion_ || loading_) return;
  bool ok = false;
  // A node without a row gives no number here and is ignored.
  const qint64 sid = RowValue(node.DataSetRow(), "SID").toLongLong(&ok);
  if (!ok) return;
  try {
    measure::StoreExpanded(sid, expanded);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TFmeMeterageQD.gdTreeListExpanded"), ::ErrorText(e));
  }
}

void TFmeMeterageQD::SetRowColour(const QString& colour) {
  if (!qryList.Active() || qryList.IsEmpty()) return;
  try {
    measure::StoreRowColour(qryList.FieldByName(QStringLiteral("SID")).AsInteger(), colour);
    RefreshStageCells(true);
  } catch (const std::exception& e) {
    Fail(QStringLiteral("TFmeMeterageQD.SetRowColour"), e);
  }
}

void TFmeMeterageQD::SetBillPopup(bool on) { setProperty("BillPopup", on); }

bool TFmeMeterageQD::ShowSheetSettings() {
  if (!ShowGridSettingsTreeList(*gdTreeList, ClassKey(), QString(), true)) return false;
  // The columns come first, because LoadItems opens its query for the stages this call reads.
  BuildStageColumns(ContractGUID);
  LoadItems(ProjectGUID);
  return true;
}

void TFmeMeterageQD::LoadGridLayout() {
  // Stage columns belong to a contract and are hidden before the stored layout is applied. Stages
  // is empty afterwards, so SetContract has to follow before stage cells show again.
  ClearStageColumns();
  LoadFieldHeaderTreeList(*gdTreeList, ClassKey(), QString(), true);
}

void TFmeMeterageQD::SaveGridLayout() { SaveFieldMoudleJsonTreeList(*gdTreeList, ClassKey()); }

void TFmeMeterageQD::Fail(const QString& routine, const std::exception& e) {
  // An error text already present is kept, so the first failure is not covered by a later one; the
  // log and the signal carry the current one. The leading colons select the function over the
  // member of the same name.
  ErrorText = ErrorText.isEmpty() ? ::ErrorText(e) : ErrorText;
  WriteLog(routine, ::ErrorText(e));
  emit SheetError(routine + QStringLiteral("\n") + ::ErrorText(e));
}

bool TFmeMeterageQD::eventFilter(QObject* watched, QEvent* event) {
  // Only a total with a warning gets a hint here, and returning true then ends the event. Other
  // tooltips go to the base class.
  if (event->type() == QEvent::ToolTip && watched == gdTreeList->View()->viewport()) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = gdTreeList->View()->indexAt(help->pos());
    if (index.isValid() && gdTreeList->ColumnOf(index) == sumGCL_) {
      const QString hint = measure::SumWarningHint(SumWarningOfRow(gdTreeList->NodeOf(index).DataSetRow()));
      if (!hint.isEmpty()) {
        QToolTip::showText(help->globalPos(), hint, gdTreeList);
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}
