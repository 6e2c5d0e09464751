/*
 * Builds and fills an unbound tree grid from a query's rows and passes typed cells to the derived
 * frame. Columns come first, once: the visible bands, then a hidden band for the remaining fields;
 * FillSheet then loads the rows and restores expansion, focus and row cursor. A typed text is
 * already in the node when CellTyped runs, so a copy of the focused node's editable values is kept
 * in before_ to undo a refused entry. That copy is renewed on each focus change and after each
 * accepted edit.
 */
#include "app/progress/uProSheetFrame.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"

#include <QSet>

namespace {

// Decides the column type in BuildBands: a name listed here gives a text column, any other a
// right-aligned float column. A new text field in a band has to be added here.
bool TextField(const QString& field) {
  static const QStringList texts{"Code", "Name", "Unit", "GGXH", "Remarks", "Remark", "GS", "XMTZ",
                                 "GCLJSS", "GCLJSSB", "gdBkColor"};
  return texts.contains(field, Qt::CaseInsensitive);
}

TColumnValueType TypeOf(db::FieldType type) {
  switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Boolean: return TColumnValueType::Integer;
    case db::FieldType::Float: return TColumnValueType::Float;
    case db::FieldType::Text:
    case db::FieldType::DateTime: return TColumnValueType::String;
    default: return TColumnValueType::Other;
  }
}

}  // namespace

TfmProSheetFrame::TfmProSheetFrame(QWidget* parent, const QString& gridName, progress::TSheetGrid cells)
    : TfmBaseFarme(parent), cells_(cells) {
  grid_ = new TFrameTreeList(this);
  grid_->setObjectName(gridName);
  grid_->SetRowHeight(22);
  grid_->SetIndicatorVisible(true);
  grid_->SetIndicatorWidth(40);
  widgets::ViewOptions options = grid_->Options();
  options.moving = false;
  grid_->SetOptions(options);

  // The editor is made read-only by the same CellOpen rule that derived frames can override, so
  // what opens for typing is decided per node and not per column.
  grid_->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                      widgets::EditorProperties& properties) {
    const TFrameColumn* props = grid_->ColumnPropsOf(column);
    if (!props) return;
    if (RowsLocked() || !CellOpen(grid_->NodeOf(index), props->CustomFieldName)) properties.readOnly = true;
  };
  // The emphasis is applied after the colouring by row kind, so its font colour replaces the one
  // set there; the background is drawn last. A column without properties gets no emphasis.
  grid_->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    DrawTreeListCellByColorID(*grid_, info);
    if (const TFrameColumn* props = info.column ? grid_->ColumnPropsOf(*info.column) : nullptr) {
      const widgets::TreeNode node = grid_->NodeOf(info.index);
      const progress::TCellEmphasis emphasis = progress::CellEmphasis(CellsOf(node), props->CustomFieldName, NodeRow(node));
      if (emphasis.bold) info.font.setBold(true);
      if (emphasis.font.isValid()) info.textColor = emphasis.font;
    }
    DrawTreeListCellBkColor(*grid_, info);
  };
  grid_->OnCustomDrawIndentCell = [this](widgets::IndentDrawInfo& info) { DrawTreeListIndentByColorID(*grid_, info); };
  grid_->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*grid_, info); };
  connect(grid_, &widgets::ColumnView::EditValueChanged, this,
          [this](const QModelIndex& index, widgets::GridColumn* column) { CellTyped(index, column); });
  // Takes the copy of the newly focused node before the user can type into it.
  connect(grid_, &widgets::TreeList::FocusedNodeChanged, this,
          [this](const widgets::TreeNode& node) { KeepEditedValues(node); });
  // The state is remembered under the row's SID and GUIDC, so both have to be among the grid's
  // columns, visible or hidden.
  const auto expansion = [this](const widgets::TreeNode& node, bool expanded) {
    RememberExpand(NodeValue(node, QStringLiteral("SID")).toString(), expanded ? 1 : 0,
                   NodeValue(node, QStringLiteral("GUIDC")).toString());
  };
  connect(grid_, &widgets::TreeList::NodeExpanded, this, [expansion](const widgets::TreeNode& n) { expansion(n, true); });
  connect(grid_, &widgets::TreeList::NodeCollapsed, this, [expansion](const widgets::TreeNode& n) { expansion(n, false); });
}

void TfmProSheetFrame::BuildSheetColumns(const db::DataSet& sheet, const QString& table,
                                         const std::vector<TBand>& bands) {
  // Names are compared in upper case because the query and the table may spell a field
  // differently. If the sheet has Code and JSGCL and the table only jsgcl, Code alone ends up
  // display-only.
  QSet<QString> stored;
  for (const db::ColumnInfo& c : dmData().ConJS.TableInfo(table)) stored.insert(c.name.toUpper());
  QStringList billOnly;
  for (const db::FieldDef& def : sheet.FieldDefs())
    if (!stored.contains(def.name.toUpper())) billOnly << def.name;
  // Has to precede the two calls below, which both read the list when they create their columns.
  // BuildBands in turn precedes AddHiddenColumns, which skips fields that already have a column.
  SetDisplayOnly(billOnly);
  BuildBands(bands);
  AddHiddenColumns(sheet);
}

db::Params TfmProSheetFrame::SheetParams() const {
  // The period is bound twice, as a number and as text, for the queries' two ways of comparing it.
  return {{QStringLiteral("c"), FSelfData.HTGUID},
          {QStringLiteral("p"), FSelfData.Period},
          {QStringLiteral("pt"), QString::number(FSelfData.Period)},
          {QStringLiteral("n"), FSelfData.TreeGUIDA},
          {QStringLiteral("u"), FSelfData.TreeGUIDC}};
}

void TfmProSheetFrame::BuildBands(const std::vector<TBand>& bands) {
  grid_->BeginUpdate();
  for (const TBand& band : bands) {
    widgets::GridBand* b =
        grid_->CreateBand(QString::fromUtf8(band.caption), band.fixed ? widgets::BandFixed::Left : widgets::BandFixed::None);
    for (const TColumn& c : band.columns) {
      const QString field = QLatin1String(c.field);
      widgets::GridColumn* column =
          grid_->AddFieldColumn(grid_->objectName() + field, QString::fromUtf8(c.caption), field,
                                TextField(field) ? TColumnValueType::String : TColumnValueType::Float,
                                displayOnly_.contains(field, Qt::CaseInsensitive) ? 1 : 0, c.width);
      column->SetBandIndex(b->Index());
      column->SetEditing(c.editable);
      // Collects the fields KeepEditedValues copies; a column not marked editable has no old value
      // to go back to.
      if (c.editable) editable_ << field;
      if (!TextField(field)) {
        widgets::EditorProperties number = widgets::EditorProperties::Of(widgets::EditorKind::Text);
        number.alignment = Qt::AlignRight | Qt::AlignVCenter;
        column->SetProperties(number);
      }
      // Changes the shown text alone; the node keeps its value. The field is captured by value
      // because the loop's variable is gone when the grid calls this.
      column->OnGetDisplayText = [this, field](const QModelIndex& index, QString& text) {
        const widgets::TreeNode node = grid_->NodeOf(index);
        text = progress::CellDisplayText(CellsOf(node), field, text, NodeRow(node));
      };
    }
  }
  grid_->EndUpdate();
}

void TfmProSheetFrame::AddHiddenColumns(const db::DataSet& sheet) {
  widgets::GridBand* hidden = nullptr;
  grid_->BeginUpdate();
  for (const db::FieldDef& def : sheet.FieldDefs()) {
    if (grid_->FieldColumn(def.name)) continue;
    // The band is created with the first field that needs it, so a sheet fully covered by its
    // bands gets no empty hidden band.
    if (!hidden) {
      hidden = grid_->CreateBand(QStringLiteral("其他"));
      hidden->SetVisible(false);
    }
    // SID is display-only even where the table stores it, so the remembered expansion can use it
    // without the grid writing it back.
    const bool shownOnly = displayOnly_.contains(def.name, Qt::CaseInsensitive) ||
                           def.name.compare(QLatin1String("SID"), Qt::CaseInsensitive) == 0;
    widgets::GridColumn* column =
        grid_->AddFieldColumn(grid_->objectName() + def.name, def.name, def.name, TypeOf(def.type), shownOnly ? 1 : 0);
    column->SetBandIndex(hidden->Index());
    column->SetVisible(false);
    column->SetEditing(false);
    // The row painter finds the row kind by this tag.
    if (def.name.compare(QLatin1String("ColorID"), Qt::CaseInsensitive) == 0) column->SetTag(7);
  }
  grid_->EndUpdate();
}

void TfmProSheetFrame::FillSheet(db::DataSet& sheet, const QString& parentField, const QString& keyField,
                                 const QString& focusField, const QString& focusedKey) {
  grid_->BeginUpdate();
  FillTreeListFromDataSet(*grid_, sheet, parentField, keyField);
  RestoreExpandedRows();
  const widgets::GridColumn* hidden = grid_->FieldColumn(QStringLiteral("IsHidden"));
  // Positive marks are cleared below and the others kept: 2 becomes 0, while the -1 of a row not
  // yet stored stays -1.
  const widgets::GridColumn* mark = grid_->FieldColumn(QStringLiteral("IsDrf"));
  for (const widgets::TreeNode& node : grid_->Nodes()) {
    if (hidden && node.Value(hidden->Id()).toInt() == 1) grid_->SetNodeHidden(node, true);
    // Rows just read hold no edits, whatever mark their table kept (the writer leaves an update's
    // 2 there): only a row changed since is written, never one with figures another window replaced.
    if (mark && node.Value(mark->Id()).toLongLong() > 0) node.SetValue(mark->Id(), qint64(0));
  }
  grid_->EndUpdate();
  // A key whose row is no longer in the sheet falls back to the first row, as an empty key does.
  // An empty sheet leaves the focus invalid and skips the steps that need a node.
  widgets::TreeNode focus = focusedKey.isEmpty() ? widgets::TreeNode() : FindNode(focusField, focusedKey);
  if (!focus.Valid() && grid_->NodeCount() > 0) focus = grid_->Nodes().front();
  if (focus.Valid()) GotoNode(focus);
  TreeListFirst(*grid_);
  // Set again after TreeListFirst, so that the cursor ends on the focused node whatever position
  // that call leaves.
  if (focus.Valid()) grid_->SetRowCursor(grid_->AbsoluteIndex(focus));
}

void TfmProSheetFrame::RestoreExpandedRows() {
  const widgets::GridColumn* expanded = grid_->FieldColumn(QStringLiteral("IsExpanded"));
  if (!expanded) return;
  // Rows without children are passed over even when their stored flag is 1.
  for (const widgets::TreeNode& node : grid_->Nodes())
    if (node.Value(expanded->Id()).toInt() == 1 && node.HasChildren()) node.Expand();
}

QVariant TfmProSheetFrame::NodeValue(const widgets::TreeNode& node, const QString& field) const {
  // A missing column or an invalid node gives a null value, which callers turn into an empty text
  // or 0 without checking first.
  const widgets::GridColumn* column = grid_->FieldColumn(field);
  return column && node.Valid() ? node.Value(column->Id()) : QVariant();
}

progress::TRowValue TfmProSheetFrame::NodeRow(const widgets::TreeNode& node) const {
  // The returned function holds the node and reads the grid when it is called, so it sees later
  // changes to the row. It must not outlive this frame.
  return [this, node](const QString& field) { return NodeValue(node, field); };
}

widgets::TreeNode TfmProSheetFrame::FindNode(const QString& field, const QVariant& value) const {
  const widgets::GridColumn* column = grid_->FieldColumn(field);
  if (!column) return {};
  // Values are compared as text, so a number 12 matches the text "12". With duplicates the first
  // row in node order wins.
  const QString key = value.toString();
  for (const widgets::TreeNode& node : grid_->Nodes())
    if (node.Value(column->Id()).toString() == key) return node;
  return {};
}

void TfmProSheetFrame::GotoNode(const widgets::TreeNode& node) {
  if (!node.Valid()) return;
  // The node is revealed before it is focused, as it may sit under a collapsed parent. Focus and
  // row cursor are separate positions, and the row calculations follow the cursor, so both are
  // set.
  RevealTreeNode(node);
  grid_->SetFocusedNode(node);
  grid_->SetRowCursor(grid_->AbsoluteIndex(node));
}

QString TfmProSheetFrame::FocusedValue(const QString& field) const {
  return NodeValue(grid_->FocusedNode(), field).toString();
}

bool TfmProSheetFrame::CellOpen(const widgets::TreeNode& node, const QString& field) const {
  return progress::CellEditable(CellsOf(node), field, NodeRow(node));
}

void TfmProSheetFrame::KeepEditedValues(const widgets::TreeNode& node) {
  // Emptied first, so that no value of the previous node can be restored into this one.
  before_.clear();
  for (const QString& field : std::as_const(editable_)) before_.insert(field, NodeValue(node, field));
}

void TfmProSheetFrame::CellTyped(const QModelIndex& index, widgets::GridColumn* column) {
  const TFrameColumn* props = column ? grid_->ColumnPropsOf(*column) : nullptr;
  const widgets::TreeNode node = grid_->NodeOf(index);
  if (!props || !node.Valid()) return;
  const QString field = props->CustomFieldName;
  const QString text = node.Value(column->Id()).toString();
  // EditCell judges and rewrites the text; on true the cell may hold a rounded figure instead of
  // what was typed.
  if (!EditCell(node, field, text)) {
    // Refused: the cell shows what it held.
    node.SetValue(column->Id(), before_.value(field));
    return;
  }
  // An edit can change other editable cells of the row, so the whole copy is renewed. After 10 was
  // replaced by an accepted 12, a refused entry goes back to 12, not 10.
  KeepEditedValues(node);
  FiguresChanged();
}
