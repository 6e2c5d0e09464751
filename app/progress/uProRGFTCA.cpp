/*
 * Loads the period's labour rows into the tree grid and turns a typed figure into a recalculated
 * row, then a recalculated parent item and sheet total. EditCell first moves the focus and the row
 * cursor to the edited node, because RecalcField and RecalcTotals find their row through the
 * cursor and not through a parameter. Saving the grid comes back through AfterSaveTreeList, which
 * has the dependent fee frame recalculate and save. A closed period stops edits and both
 * recalculations at their first line.
 */
#include "app/progress/uProRGFTCA.h"

#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProTCHZ.h"
#include "app/progress/uProgreAdjustTotals.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/DataSet.h"

#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("ProgreRGFTC");

// The fourth value of a column marks it as typed and sets the column's editing flag; CellOpen
// still decides cell by cell, so the two lists have to name the same fields. GS and Remarks become
// text columns through the base's list of text fields, the figures become float columns.
const std::vector<TfmProSheetFrame::TBand>& Bands() {
  static const std::vector<TfmProSheetFrame::TBand> bands{
      // Nothing fixed: the page beside the tree is too narrow for a fixed band this wide.
      {"合同清单信息",
       false,
       {{"Code", "项目编码", 185},
        {"Name", "项目名称", 170},
        {"Unit", "单位", 45},
        {"HTGCL_Label", "工程量", 80},
        {"DERGFHJ_Label", "定额人工费合价", 105}}},
      {"人工费价差计算",
       false,
       {{"JSGCL", "结算工程量", 85, true},
        {"OriDERGF", "定额人工费合价", 105, true},
        {"JQRGFXS", "基期人工费系数(%)", 130, true},
        {"TZQRGFXS", "调整期人工费系数(%)", 145, true},
        {"JCHJ", "价差合价", 90},
        {"GS", "公式", 230}}},
      {"其他", false, {{"Remarks", "备注", 150, true}}},
  };
  return bands;
}

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

TfmProRGFTCA::TfmProRGFTCA(QWidget* parent)
    : TfmProSheetFrame(parent, QStringLiteral("gdListRGFTC"), progress::TSheetGrid::Labour) {
  qryRGFTC = CreateQuery(QStringLiteral("qryRGFTC"));
  gdListRGFTC = grid_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gdListRGFTC);
}

TfmProRGFTCA::~TfmProRGFTCA() = default;

void TfmProRGFTCA::LoadData(TSelfData context) {
  // The context is moved away here, so the rest of the method reads FSelfData.
  TfmBaseFarme::LoadData(std::move(context));
  gdListRGFTC->SaveTableName = kTable;
  if (FSelfData.Period <= 0) return;
  SetClosed(IsPeriodClosed(FSelfData));
  const db::Params params = SheetParams();
  // Read before the fill replaces the nodes. On the first load the grid has no columns yet, the
  // key comes back empty and FillSheet focuses the first row.
  const QString focused = FocusedValue(QStringLiteral("GUIDA"));
  if (!OpenSQLData(qryRGFTC, progress::LabourSheetSelect(), params)) return;
  SaveExpandState(kTable);
  if (gdListRGFTC->ColumnCount() == 0) BuildSheetColumns(*qryRGFTC, kTable, Bands());
  // Rows hang together by Parent and DataID, while the focus is found again by GUIDA; the two keys
  // are not interchangeable.
  FillSheet(*qryRGFTC, QStringLiteral("Parent"), QStringLiteral("DataID"), QStringLiteral("GUIDA"), focused);
}

// The four entries and the remark, on any row; the contract side is the bill's.
bool TfmProRGFTCA::CellOpen(const widgets::TreeNode& node, const QString& field) const {
  Q_UNUSED(node);
  return Is(field, "JSGCL") || Is(field, "OriDERGF") || Is(field, "JQRGFXS") || Is(field, "TZQRGFXS") ||
         Is(field, "Remarks");
}

bool TfmProRGFTCA::EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) {
  // The checks come before anything is touched, since CellTyped answers false by putting the old
  // value back into this one cell.
  if (RowsLocked() || !node.Valid() || !CellOpen(node, field)) return false;
  GotoNode(node);
  gdListRGFTC->BeginUpdate();
  // Ends the update on the early return for a remark as well as after a recalculation.
  const auto done = qScopeGuard([&] { gdListRGFTC->EndUpdate(); });
  progress::TTreeNodeRow row(*gdListRGFTC, node);
  row.Edit();
  if (Is(field, "Remarks")) {
    row.SetText(field, text);
    return true;
  }
  double value = 0;
  // The last branch takes the two coefficients: Remarks has already returned and CellOpen lets no
  // further field in.
  if (Is(field, "JSGCL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (Is(field, "OriDERGF"))
    value = RoundByFormat3(TypedNumber(text));
  else
    value = RoundByFormat4(TypedNumber(text));
  // The rounded entry has to be in the row before RecalcField, which derives the other figures
  // from it; the parent's sums come last, from the finished row.
  row.SetFloat(field, value);
  RecalcField(field);
  RecalcTotals();
  return true;
}

void TfmProRGFTCA::RecalcField(const QString& field) {
  if (RowsLocked() || gdListRGFTC->NodeCount() == 0) return;
  // Clamps a cursor outside the rows: with 5 rows, -1 gives 0 and 9 gives 4.
  const int cursor = qBound(0, gdListRGFTC->RowCursor(), gdListRGFTC->NodeCount() - 1);
  progress::TTreeNodeRow row(*gdListRGFTC, gdListRGFTC->Nodes()[size_t(cursor)]);
  CalcProgreRGFTCFrameRow(row, field);
}

void TfmProRGFTCA::RecalcTotals() {
  if (RowsLocked() || gdListRGFTC->NodeCount() == 0) return;
  const int cursor = qBound(0, gdListRGFTC->RowCursor(), gdListRGFTC->NodeCount() - 1);
  // The summing goes over the grid's rows, so the cursor is put back on the edited row on leaving.
  const auto back = qScopeGuard([&] { gdListRGFTC->SetRowCursor(cursor); });
  const QString parent = NodeValue(gdListRGFTC->Nodes()[size_t(cursor)], QStringLiteral("Parent")).toString();
  progress::TTreeListRows rows(*gdListRGFTC);
  progress::SumLabourAdjustParent(rows, parent, FSelfData);
}

void TfmProRGFTCA::SaveData() { ZCSaveData(*gdListRGFTC, kTable); }

void TfmProRGFTCA::AfterSaveTreeList(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeList(treeList);
  // Other tree lists may report their save here too; the fee sheet follows this grid's alone.
  if (&treeList != gdListRGFTC) return;
  if (TfmProRGFTCHZ* fees = AdjustSummaryFrame()) fees->RecalcAndSave();
}

TfmProRGFTCHZ* TfmProRGFTCA::AdjustSummaryFrame() { return DependentFrame<TfmProRGFTCHZ>(*this); }
