/*
 * Shows a unit's labour adjustment as a tree of items (IsType 0) and their stages (IsType 1),
 * which holds the typed figures until SaveData writes them. A typed quantity or share goes through
 * EditCell to RecalcField for the stage, then SumStages for its item, then Recount for the sheet
 * total. These steps all work on the grid's cursor row, so the cursor must be on the edited node
 * first and is put back after a walk over the rows. A template choice takes another path: it is
 * queued, saves the sheet, writes the template and loads everything again.
 */
#include "app/settlement/uFinRGFA.h"

#include "app/calc/uFinishRows.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinAdjustGrid.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"

#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("FinishWork_RGFTC");

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The trailing true stands on Mould, ZBSL and ZBXS, the same three fields CellOpen can open, so
// keep the two in step. The two _Label columns get their text from JSGCL and JSDERGFHJ, set up in
// LoadData.
std::vector<TfmProSheetFrame::TBand> Bands() {
  return {{"结算清单信息",
           false,
           {{"Code", "项目编码", 96},
            {"Name", "项目名称", 130},
            {"Unit", "单位", 44},
            {"JSGCL_Label", "结算工程量", 80},
            {"JSDERGFHJ_Label", "定额人工费合价", 96},
            {"Mould", "人工调差模板", 100, true}}},
          {"分期调整信息",
           false,
           {{"ZBSL", "分期工程量", 80, true}, {"ZBXS", "工程量（占比%）", 100, true}, {"TZDERGFHJ", "定额人工费合价", 96}}},
          {"价差计算",
           false,
           {{"RGFXS_JQ", "基期系数(%)", 80},
            {"RGFXS_TZQ", "调整系数(%)", 80},
            {"JCHJ", "价差", 80},
            {"JSGS", "公式", 200},
            {"Remarks", "备注", 120}}}};
}

}  // namespace

TfmFinRGFA::TfmFinRGFA(QWidget* parent) : TfmProSheetFrame(parent, QStringLiteral("gdListRGFTC"), progress::TSheetGrid::Summary) {
  qryRGFTC = CreateQuery(QStringLiteral("qryRGFTC"));
  gdListRGFTC = grid_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gdListRGFTC);
  // The template drop-down on the items.
  const auto editors = gdListRGFTC->OnGetEditProperties;
  gdListRGFTC->OnGetEditProperties = [this, editors](const QModelIndex& index, widgets::GridColumn& column,
                                                     widgets::EditorProperties& properties) {
    const TFrameColumn* props = gdListRGFTC->ColumnPropsOf(column);
    if (props && Is(props->CustomFieldName, "Mould")) {
      // List builds a new set of properties, so the read-only flag already decided for the cell is
      // carried over; otherwise it would be lost with the old set.
      const bool readOnly = properties.readOnly;
      properties = widgets::EditorProperties::List(TemplateNames);
      properties.readOnly = readOnly;
    }
    if (editors) editors(index, column, properties);
  };
  // An item settled in stages beyond its settled quantity shows the stages' quantity in red.
  const auto painter = gdListRGFTC->OnCustomDrawCell;
  gdListRGFTC->OnCustomDrawCell = [this, painter](widgets::CellDrawInfo& info) {
    // The earlier painter runs first, so the red set below is not overwritten by it.
    if (painter) painter(info);
    const TFrameColumn* props = info.column ? gdListRGFTC->ColumnPropsOf(*info.column) : nullptr;
    if (!props || !Is(props->CustomFieldName, "ZBSL")) return;
    const widgets::TreeNode node = gdListRGFTC->NodeOf(info.index);
    if (NodeValue(node, QStringLiteral("IsType")).toInt() != 0) return;
    // Both sides are rounded alike before comparing. Stages of 0.1 and 0.2 add up to
    // 0.30000000000000004 in doubles, which unrounded would count as more than a settled 0.3.
    if (RoundByFormat1(NodeValue(node, QStringLiteral("ZBSL")).toDouble()) >
        RoundByFormat1(NodeValue(node, QStringLiteral("JSGCL")).toDouble()))
      info.textColor = Qt::red;
  };
}

TfmFinRGFA::~TfmFinRGFA() = default;

void TfmFinRGFA::LoadTemplateNames() {
  // Cleared before the query, so a failed read leaves an empty or partial list rather than the
  // former names, and the sheet still loads.
  TemplateNames.clear();
  try {
    for (const QVariantList& r :
         progress::TPreparedStatement(QStringLiteral("Select Name From FinishWork_RGFTCMB Where IsDel >= 0 And IsType = 1 "
                                                     "And UseType = 1 Order By SID"))
             .Rows({}))
      TemplateNames << r.value(0).toString();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinRGFA.LoadTemplateNames"), ErrorText(e));
  }
}

void TfmFinRGFA::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  gdListRGFTC->SaveTableName = kTable;
  LoadTemplateNames();
  // The unit's labour rows are made once, with their keys, by the settlement builder.
  try {
    // Runs before the select so that rows made now are already in it. A failure is logged and the
    // rows that exist are shown.
    settlement::ExtractRGFTC(FSelfData.HTGUID, false, FSelfData.TreeGUIDC, FSelfData.TreeGUIDA);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinRGFA.LoadData"), ErrorText(e));
  }
  const db::Params params{{QStringLiteral("c"), FSelfData.HTGUID},
                          {QStringLiteral("n"), FSelfData.TreeGUIDA},
                          {QStringLiteral("u"), FSelfData.TreeGUIDC}};
  // The focused key and, further down, the expand state are taken from the old tree, before
  // FillSheet replaces its nodes.
  const QString focused = FocusedValue(QStringLiteral("GUIDA"));
  if (!OpenSQLData(qryRGFTC, settlement::RGFTCSelect(), params)) return;
  SaveExpandState(kTable);
  // Columns are built once, on the first load whose query opens, because the column lists are
  // derived from the open query's fields. A refresh only fills the rows again.
  if (gdListRGFTC->ColumnCount() == 0) {
    // The keys come from the bill and the tree; the writer leaves them.
    SetDisplayOnly(settlement::ColumnsNotIn(*qryRGFTC, kTable) +
                   QStringList{"GUIDA", "GUIDB", "GUIDC", "GUIDD", "GUIDE"});
    BuildBands(Bands());
    settlement::TextColumns(*this, {"Mould", "JSGS"});
    AddHiddenColumns(*qryRGFTC);
    settlement::ShowFigureTexts(*this, {"JCHJ", "TZDERGFHJ", "ZBSL"}, 0);
    settlement::ShowFigureTexts(*this, {"RGFXS_JQ", "RGFXS_TZQ", "ZBXS"}, 4);
    // The settled figures of the item as the itemised works hold them now.
    settlement::ShowFigureOf(*this, "JSGCL_Label", "JSGCL");
    settlement::ShowFigureOf(*this, "JSDERGFHJ_Label", "JSDERGFHJ");
  }
  FillSheet(*qryRGFTC, QStringLiteral("Parent"), QStringLiteral("DataID"), QStringLiteral("GUIDA"), focused);
  Recount();
}

void TfmFinRGFA::Recount() {
  // The total is taken from the rows in the grid, not from the query, so it includes typed figures
  // that have not been saved yet.
  progress::TTreeListRows rows(*gdListRGFTC);
  settlement::PostAdjustTotal(FSelfData, settlement::LabourAdjustTotal(rows));
}

void TfmFinRGFA::SaveData() { ZCSaveData(*gdListRGFTC, kTable); }

void TfmFinRGFA::AfterSaveTreeList(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeList(treeList);
  if (&treeList != gdListRGFTC) return;
  // The fee sheet is recomputed only after this grid's own save, and only if such a dependent
  // frame is found.
  if (TfmFinRGFHZ* fees = DependentFrame<TfmFinRGFHZ>(*this)) fees->RecalcAndSave();
}

bool TfmFinRGFA::CellOpen(const widgets::TreeNode& node, const QString& field) const {
  const bool stage = NodeValue(node, QStringLiteral("IsType")).toInt() == 1;
  if (Is(field, "Mould"))
    // A template goes to a stored labour row only.
    return !stage && NodeValue(node, QStringLiteral("IsDrf")).toInt() != -1;
  // A stage takes a quantity or share only while its JSGCL is above zero. On an item both cells
  // stay closed, since its figures are the sums of its stages.
  if (Is(field, "ZBSL") || Is(field, "ZBXS")) return stage && NodeValue(node, QStringLiteral("JSGCL")).toDouble() > 0;
  return false;
}

bool TfmFinRGFA::EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) {
  if (!node.Valid() || !CellOpen(node, field)) return false;
  // The setter, RecalcField and SumStages below all address the cursor row, not the node passed
  // in.
  GotoNode(node);
  if (Is(field, "Mould")) {
    // Applied once the grid is done with the choice: the sheet is read again.
    const QString item = NodeValue(node, QStringLiteral("GUIDA")).toString();
    // The queued call carries the item's key instead of the node, which a reload in between could
    // make stale. With this as the context object, Qt drops the call if the frame is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, item, text] {
          if (!GotoKey(item)) return;
          ApplyTemplate(text);
        },
        Qt::QueuedConnection);
    // True means the choice was accepted; whether the template gets written is known only when the
    // queued call runs.
    return true;
  }
  const double value = Is(field, "ZBSL") ? RoundByFormat1(TypedNumber(text)) : RoundByFormat4(TypedNumber(text));
  gdListRGFTC->BeginUpdate();
  const auto done = qScopeGuard([this] { gdListRGFTC->EndUpdate(); });
  SetTreeListFloat(*gdListRGFTC, field, value);
  // A typed share recalculates its stage as a typed quantity does.
  RecalcField(field);
  // Must follow RecalcField, as the item's sums are built from the figures that step has just put
  // into the stage.
  SumStages();
  return true;
}

void TfmFinRGFA::RecalcField(const QString& field) {
  if (gdListRGFTC->NodeCount() == 0) return;
  progress::TTreeNodeRow row(*gdListRGFTC, gdListRGFTC->CursorNode());
  CalcFinishRGFTCRow(row, field);
}

void TfmFinRGFA::SumStages() {
  if (gdListRGFTC->NodeCount() == 0) return;
  const int cursor = gdListRGFTC->RowCursor();
  // The walk over the rows may move the cursor, so it is put back on every way out, also after an
  // exception.
  const auto back = qScopeGuard([&] { TreeListGotoRow(*gdListRGFTC, cursor); });
  progress::TTreeListRows rows(*gdListRGFTC);
  settlement::SumLabourStages(rows, TreeListGetString(*gdListRGFTC, QStringLiteral("Parent")));
  Recount();
}

void TfmFinRGFA::ApplyRatio(bool byShare) {
  if (gdListRGFTC->NodeCount() == 0) return;
  const int cursor = gdListRGFTC->RowCursor();
  gdListRGFTC->BeginUpdate();
  const auto done = qScopeGuard([&] {
    // The cursor returns before the update ends, so the grid comes out of the update on the row
    // the user left.
    TreeListGotoRow(*gdListRGFTC, cursor);
    gdListRGFTC->EndUpdate();
  });
  progress::TTreeListRows rows(*gdListRGFTC);
  settlement::RecalcLabourStages(rows, byShare);
  Recount();
}

bool TfmFinRGFA::GotoKey(const QString& key) {
  // The key may be gone after a reload; the false result then stops a queued template choice.
  const widgets::TreeNode node = FindNode(QStringLiteral("GUIDA"), key);
  GotoNode(node);
  return node.Valid();
}

bool TfmFinRGFA::ApplyTemplate(const QString& name) {
  const QString item = TreeListGetString(*gdListRGFTC, QStringLiteral("GUIDA"));
  // Only an item with a key takes a template; a stage or an empty key is turned away before
  // anything is saved.
  if (TreeListGetInt(*gdListRGFTC, QStringLiteral("IsType")) != 0 || item.isEmpty()) return false;
  // What was typed before goes in first: the sheet is read again.
  SaveData();
  bool wrote = false;
  try {
    wrote = settlement::WriteLabourTemplate(item, name);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinRGFA.ApplyTemplate"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
  }
  // Refused or unchanged: the cell shows the row's template again.
  LoadData(FSelfData);
  // LoadData rebuilds the tree, so the cursor is set on the item again by its key.
  GotoKey(item);
  if (!wrote) return false;
  // The template's stages are written directly, not by saving this grid, so the fee sheet has to
  // be recomputed here as well.
  if (TfmFinRGFHZ* fees = DependentFrame<TfmFinRGFHZ>(*this)) fees->RecalcAndSave();
  return true;
}
