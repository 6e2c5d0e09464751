/*
 * Runs the sheet of materials and their stages: it builds the columns, takes typed cells,
 * recalculates rows and posts the sheet's total. A typed cell passes CellOpen, is written to the
 * cursor row by EditCell, worked through by RecalcField and then rolled up by RecalcStages.
 * Commands and imports change the stored rows through a second query, qryCLTCRows, after which the
 * sheet is loaded again. IsType tells the rows apart: 1 is a stage, 0 a material.
 */
#include "app/settlement/uFinCLFTCA.h"

#include "app/calc/uFinishRows.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinAdjustFees.h"
#include "app/settlement/uFinAdjustGrid.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/shell/uHint.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"

#include <QScopeGuard>
#include <QVBoxLayout>

using settlement::kRiskBandPricing;
using settlement::kTypedPricing;

namespace {

const QString kTable = QStringLiteral("FinishWork_CLTC");

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The columns flagged true are the ones CellOpen can open, so a change to one list needs the same
// change in the other.
std::vector<TfmProSheetFrame::TBand> Bands() {
  return {{"材料结算信息",
           true,
           {{"Code", "材料编码", 76}, {"Name", "材料名称", 96}, {"GGXH", "规格型号", 76}, {"Unit", "单位", 40},
            {"JSSL", "结算数量", 70}}},
          {"分期信息", false, {{"ZBSL", "数量", 70, true}, {"ZBXS", "占比", 60, true}}},
          {"价差计算",
           false,
           {{"TBDJ", "投标单价", 70},
            {"JPrice", "基准单价", 70, true},
            {"CGPrice", "采购价", 70, true},
            {"FXXSLabel", "风险系数", 90},
            {"JSGS", "结算单价生产方式", 120, true},
            {"JSDJ", "结算单价", 70, true},
            {"JC", "价差", 66},
            {"JCHJ", "价差合价", 76},
            {"Remarks", "备注", 100, true}}}};
}

}  // namespace

TfmFinCLFTCA::TfmFinCLFTCA(QWidget* parent) : TfmProSheetFrame(parent, QStringLiteral("gdListCLTC"), progress::TSheetGrid::Summary) {
  qryCLTC = CreateQuery(QStringLiteral("qryCLTC"));
  qryCLTCRows = CreateQuery(QStringLiteral("qryCLTCRows"));
  gdListCLTC = grid_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gdListCLTC);
  // The handler already on the grid is kept and run last, so it can still alter the editor chosen
  // here. The cell painter below runs its predecessor first instead, so that the red set here
  // stays.
  const auto editors = gdListCLTC->OnGetEditProperties;
  gdListCLTC->OnGetEditProperties = [this, editors](const QModelIndex& index, widgets::GridColumn& column,
                                                    widgets::EditorProperties& properties) {
    const TFrameColumn* props = gdListCLTC->ColumnPropsOf(column);
    if (props && Is(props->CustomFieldName, "JSGS")) {
      properties = widgets::EditorProperties::List({kRiskBandPricing, kTypedPricing});
    } else if (props && Is(props->CustomFieldName, "JSDJ")) {
      // The price method explained beside the price; typed only where the band does not give it.
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Button);
      properties.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    if (editors) editors(index, column, properties);
  };
  connect(gdListCLTC, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex& index, widgets::GridColumn*) {
    ShowAdjustMethodHint(gdListCLTC, NodeValue(gdListCLTC->NodeOf(index), QStringLiteral("JSGS")).toString());
  });
  // A material whose stages take more than its settled quantity shows their quantity in red.
  const auto painter = gdListCLTC->OnCustomDrawCell;
  gdListCLTC->OnCustomDrawCell = [this, painter](widgets::CellDrawInfo& info) {
    if (painter) painter(info);
    const TFrameColumn* props = info.column ? gdListCLTC->ColumnPropsOf(*info.column) : nullptr;
    if (!props || !Is(props->CustomFieldName, "ZBSL")) return;
    const widgets::TreeNode node = gdListCLTC->NodeOf(info.index);
    if (NodeValue(node, QStringLiteral("IsType")).toInt() != 0) return;
    // Both sides are rounded alike before they are compared, so a tiny floating-point remainder
    // does not colour the cell. With 10 settled and stages of 4 and 7, the material shows 11 in
    // red.
    if (RoundByFormat1(NodeValue(node, QStringLiteral("JSSL")).toDouble()) <
        RoundByFormat1(NodeValue(node, QStringLiteral("ZBSL")).toDouble()))
      info.textColor = Qt::red;
  };
}

TfmFinCLFTCA::~TfmFinCLFTCA() = default;

void TfmFinCLFTCA::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  gdListCLTC->SaveTableName = kTable;
  const QString focused = FocusedValue(QStringLiteral("GUIDA"));
  if (!OpenSQLData(qryCLTC, settlement::CLTCSelect(), {{QStringLiteral("n"), FSelfData.TreeGUIDA}})) return;
  SaveExpandState(kTable);
  // The columns are built on the first load and kept afterwards. This has to follow the opening of
  // the query, whose fields AddHiddenColumns goes by.
  if (gdListCLTC->ColumnCount() == 0) {
    BuildBands(Bands());
    settlement::TextColumns(*this, {"FXXSLabel", "JSGS"});
    AddHiddenColumns(*qryCLTC);
    settlement::ShowFigureTexts(*this, {"JSSL", "TBDJ", "JPrice", "CGPrice", "JSDJ", "JC", "JCHJ", "ZBSL"}, 0);
    settlement::ShowFigureTexts(*this, {"ZBXS"}, 4);
  }
  FillSheet(*qryCLTC, QStringLiteral("GUIDD"), QStringLiteral("GUIDA"), QStringLiteral("GUIDA"), focused);
  progress::TTreeListRows rows(*gdListCLTC);
  // Stages alone are added up, since a material already carries the sum of its stages. Two stages
  // of 30 and 20 under a material showing 50 give 50, not 100. Rows with a negative IsDel don't
  // count.
  double total = 0;
  for (int r = 0; r < rows.Count(); ++r)
    if (rows.Int(r, rows.Field(QStringLiteral("IsType"))) == 1 && rows.Int(r, rows.Field(QStringLiteral("IsDel"))) >= 0)
      total += rows.Float(r, rows.Field(QStringLiteral("JCHJ")));
  settlement::PostAdjustTotal(FSelfData, total);
}

void TfmFinCLFTCA::SaveData() { ZCSaveData(*gdListCLTC, kTable); }

void TfmFinCLFTCA::AfterSaveTreeList(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeList(treeList);
  if (&treeList != gdListCLTC) return;
  // The fee sheet is recomputed after this sheet's own save and skipped when no such dependent
  // frame is found.
  if (TfmFinCLFTCHZ* fees = DependentFrame<TfmFinCLFTCHZ>(*this)) fees->RecalcAndSave();
}

// The method and the remarks are open on both kinds of row, the other cells on stages alone. A
// stage's price is closed while the risk band gives it, and its quantity, ratio and two prices
// open only when the settled quantity is above zero.
bool TfmFinCLFTCA::CellOpen(const widgets::TreeNode& node, const QString& field) const {
  if (Is(field, "JSGS") || Is(field, "Remarks")) return true;
  if (NodeValue(node, QStringLiteral("IsType")).toInt() != 1) return false;
  if (Is(field, "JSDJ")) return NodeValue(node, QStringLiteral("JSGS")).toString() != kRiskBandPricing;
  if (Is(field, "ZBSL") || Is(field, "ZBXS") || Is(field, "JPrice") || Is(field, "CGPrice"))
    return NodeValue(node, QStringLiteral("JSSL")).toDouble() > 0;
  return false;
}

bool TfmFinCLFTCA::EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) {
  if (!node.Valid() || !CellOpen(node, field)) return false;
  // The setters and RecalcField work on the cursor row, so the cursor has to be on the edited node
  // before anything is written.
  GotoNode(node);
  gdListCLTC->BeginUpdate();
  const auto done = qScopeGuard([this] { gdListCLTC->EndUpdate(); });
  if (Is(field, "Remarks")) {
    SetTreeListString(*gdListCLTC, QStringLiteral("Remarks"), text);
    return true;
  }
  if (Is(field, "JSGS")) {
    // A method other than the two known ones is refused and the row keeps the one it has.
    if (text != kRiskBandPricing && text != kTypedPricing) return false;
    SetPricing(text);
    return true;
  }
  double value = 0;
  if (Is(field, "ZBSL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (Is(field, "ZBXS"))
    value = RoundByFormat4(TypedNumber(text));
  else
    value = RoundByFormat2(TypedNumber(text));
  // The order matters: the row rule reads the value just stored, and the roll-up then sums rows
  // that are already up to date.
  SetTreeListFloat(*gdListCLTC, field, value);
  RecalcField(field);
  RecalcStages();
  return true;
}

void TfmFinCLFTCA::RecalcField(const QString& field) {
  if (gdListCLTC->NodeCount() == 0) return;
  progress::TTreeNodeRow row(*gdListCLTC, gdListCLTC->CursorNode());
  CalcFinishCLTCRow(row, field);
}

void TfmFinCLFTCA::RecalcStages() {
  if (gdListCLTC->NodeCount() == 0) return;
  // The cursor goes back to the row it started on, because callers such as SetPricing go on from
  // there.
  const int cursor = gdListCLTC->RowCursor();
  const auto back = qScopeGuard([&] { TreeListGotoRow(*gdListCLTC, cursor); });
  progress::TTreeListRows rows(*gdListCLTC);
  settlement::PostAdjustTotal(FSelfData, settlement::RollUpMaterialStages(rows));
}

void TfmFinCLFTCA::ApplyRatio() {
  if (gdListCLTC->NodeCount() == 0) return;
  const int cursor = gdListCLTC->RowCursor();
  gdListCLTC->BeginUpdate();
  // One guard does both steps in this order: the cursor returns while updates are still held back,
  // and only then is the grid released.
  const auto done = qScopeGuard([&] {
    TreeListGotoRow(*gdListCLTC, cursor);
    gdListCLTC->EndUpdate();
  });
  progress::TTreeListRows rows(*gdListCLTC);
  settlement::PostAdjustTotal(FSelfData, settlement::RecalcMaterialStages(rows));
}

// Changing to the risk band recalculates the prices, as if CGPrice had been typed. Changing to the
// typed method leaves the figures as they stand, so the last price becomes the starting point for
// typing.
void TfmFinCLFTCA::SetPricing(const QString& method) {
  if (gdListCLTC->NodeCount() == 0) return;
  const int cursor = gdListCLTC->RowCursor();
  const auto back = qScopeGuard([&] { TreeListGotoRow(*gdListCLTC, cursor); });
  const bool byBand = method == kRiskBandPricing;
  SetTreeListString(*gdListCLTC, QStringLiteral("JSGS"), method);
  if (TreeListGetInt(*gdListCLTC, QStringLiteral("IsType")) == 1) {
    if (byBand) {
      RecalcField(QStringLiteral("CGPrice"));
      RecalcStages();
    }
    return;
  }
  // A material gives its stages its method.
  const QString dataID = TreeListGetString(*gdListCLTC, QStringLiteral("DataID"));
  for (int r = 0; r < gdListCLTC->NodeCount(); ++r) {
    TreeListGotoRow(*gdListCLTC, r);
    if (TreeListGetString(*gdListCLTC, QStringLiteral("Parent")) != dataID) continue;
    SetTreeListString(*gdListCLTC, QStringLiteral("JSGS"), method);
    if (byBand) RecalcField(QStringLiteral("CGPrice"));
  }
  // One roll-up after the loop covers all the changed stages. It returns to the loop's last row,
  // and the outer guard then goes back to the material.
  if (byBand) RecalcStages();
}

bool TfmFinCLFTCA::WriteRows() {
  // A row still in edit is settled and the filter lifted before the dataset is handed over for
  // writing.
  qryCLTCRows->CheckBrowseMode();
  qryCLTCRows->SetFiltered(false);
  return SaveDataSet(qryCLTCRows, kTable);
}

bool TfmFinCLFTCA::ChangeRows(const std::function<void(db::DataSet& rows)>& change) {
  // Edits pending in the sheet are saved first, so that the rows read next include them and the
  // later LoadData doesn't replace them with older values.
  SaveData();
  if (!OpenSQLData(qryCLTCRows, QStringLiteral("Select * From FinishWork_CLTC Where GUIDB = :n Order By SID"),
                   {{QStringLiteral("n"), FSelfData.TreeGUIDA}}))
    return false;
  change(*qryCLTCRows);
  const bool written = WriteRows();
  // The sheet is read again whether or not the write succeeded, so it shows what the table holds.
  // ApplyRatio then brings the figures in line with the changed rows, and the last save stores
  // them.
  LoadData(FSelfData);
  ApplyRatio();
  SaveData();
  return written;
}

// The query returned belongs to the frame. The caller fills it and then calls AfterImport, which
// writes it; null means the rows could not be opened.
db::Query* TfmFinCLFTCA::ImportRows() {
  SaveData();
  if (!OpenSQLData(qryCLTCRows, settlement::CLTCSelect(), {{QStringLiteral("n"), FSelfData.TreeGUIDA}})) return nullptr;
  return qryCLTCRows;
}

void TfmFinCLFTCA::AfterImport(const QString& field) {
  // Without a preceding ImportRows or ChangeRows the query is closed and there is nothing to take
  // over.
  if (!qryCLTCRows->Active()) return;
  WriteRows();
  LoadData(FSelfData);
  progress::TTreeListRows rows(*gdListCLTC);
  settlement::PostAdjustTotal(FSelfData, settlement::RecalcMaterialField(rows, field));
  SaveData();
}
