/*
 * Shows lump-sum and unit-price measures together in one tree, read by a single union query.
 * IsType tells the two kinds apart and decides which row rule applies and which context receives
 * the totals. An edit goes through CellOpen, is stored in the node, recalculates that row in
 * RecalcField and then spreads through RecalcAll, which also renews the groups above and the
 * totals. The cached index describes the loaded rows, so LoadData drops it before filling the
 * tree. A save passes the measures to the resource summary and then has the fees recalculated.
 */
#include "app/progress/uProCSXMA.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProFYHZ.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProGLJHZ.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"

#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

using progress::TSheetGrid;

namespace {

const QString kTable = QStringLiteral("ProgreHTNCSXM");

// The entries that end in true are the same fields that CellOpen can open; the two lists have to
// be changed together.
const std::vector<TfmProSheetFrame::TBand>& Bands() {
  static const std::vector<TfmProSheetFrame::TBand> bands{
      {"清单名称", true, {{"Code", "编码", 150}, {"Name", "名称", 200}, {"Unit", "单位", 45}}},
      {"预算合同",
       false,
       {{"YSHTGCL", "预算合同工程量", 100}, {"YSHTDJ", "预算合同单价", 95}, {"YSHTHJ", "预算合同合价", 95},
        {"QBGCL", "清标工程量", 85}}},
      {"申报",
       false,
       {{"SBL", "申报量", 80, true}, {"SBBL", "申报比例(%)", 85, true}, {"SBMoney", "申报金额", 95, true}}},
      {"审定", false, {{"SDL", "审定量", 80, true}, {"SDBL", "审定比例(%)", 85, true}, {"SDHJ", "审定合价", 95, true}}},
      {"累计(累计到本期完成量)", false, {{"LJL", "累计量", 80}, {"LJBL", "累计比例(%)", 85}, {"LJMoney", "累计金额", 95}}},
      {"剩余", false, {{"SYL", "剩余量", 80}, {"SYBL", "剩余比例(%)", 85}, {"SYMoney", "剩余金额", 95}}},
      {"审核差额", false, {{"SHCELC", "审核差额量差", 95}, {"SHCEHJC", "审核差额合价差", 110}}},
  };
  return bands;
}

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The field names a statement gives, without reading a row.
QStringList FieldNames(const QString& sql, const db::Params& params) {
  db::Query q;
  q.SetConnection(&dmData().ConJS);
  // Limit 0 gives the column definitions with no rows. The parameters are still bound because the
  // inner statement contains them.
  q.SetSQL(QStringLiteral("Select * From (") + sql + QStringLiteral(") Limit 0"));
  for (const auto& [name, value] : params) q.SetParam(name, value);
  q.Open();
  QStringList names;
  for (const db::FieldDef& def : q.FieldDefs()) names << def.name;
  return names;
}

}  // namespace

TfmProCSXMA::TfmProCSXMA(QWidget* parent) : TfmProSheetFrame(parent, QStringLiteral("gdListCSXM"), TSheetGrid::LumpSum) {
  qryHTNCSXM = CreateQuery(QStringLiteral("qryHTNCSXM"));
  gdListCSXM = grid_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gdListCSXM);
}

TfmProCSXMA::~TfmProCSXMA() = default;

QString TfmProCSXMA::BuildSheetSQL(const db::Params& params) const {
  const QString lumpSum = progress::MeasureSheetSelect();
  // Every unit-price row, hidden ones and bill rows without a stored row too.
  QString unitPrice = progress::UnitMeasureSheetSelect();
  // The text has to match the select exactly, spaces included; otherwise replace changes nothing
  // and hidden rows stay out.
  unitPrice.replace(QStringLiteral(" And s.IsHidden = 0"), QString());
  // The unit-price bill has no calculation columns: they come empty.
  QSet<QString> unitFields;
  for (const QString& name : FieldNames(unitPrice, params)) unitFields.insert(name.toUpper());
  QStringList columns;
  // Union All pairs columns by position, so the lump-sum select sets the order. If it gives A, B,
  // C and the unit-price select gives C, A, the second half reads A, Null As B, C. Names are
  // compared in upper case.
  for (const QString& name : FieldNames(lumpSum, params))
    columns << (unitFields.contains(name.toUpper()) ? db::QuoteIdentifier(name)
                                                    : QStringLiteral("Null As ") + db::QuoteIdentifier(name));
  return QStringLiteral("Select * From (") + lumpSum + QStringLiteral(") Union All Select ") +
         columns.join(QStringLiteral(", ")) + QStringLiteral(" From (") + unitPrice + QLatin1Char(')');
}

void TfmProCSXMA::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  gdListCSXM->SaveTableName = kTable;
  // The totals contexts start as copies of the frame's context, and MeasureTotals then puts its
  // sums into them.
  LumpSumContext() = UnitPriceContext() = SafetyContext() = FSelfData;
  if (FSelfData.Period <= 0) return;
  SetClosed(IsPeriodClosed(FSelfData));
  const db::Params params = SheetParams();
  // Read before the query is reopened, while the tree still shows the old row.
  const QString focused = FocusedValue(QStringLiteral("GUIDC"));
  if (!OpenSQLData(qryHTNCSXM, BuildSheetSQL(params), params)) return;
  SaveExpandState(kTable);
  // The columns are built from the open query on the first load and kept for later ones.
  if (gdListCSXM->ColumnCount() == 0) BuildSheetColumns(*qryHTNCSXM, kTable, Bands());
  index_.reset();
  FillSheet(*qryHTNCSXM, QStringLiteral("GUIDD"), QStringLiteral("GUIDC"), QStringLiteral("GUIDC"), focused);
  MeasureTotals();
}

// Built on first use and kept until LoadData resets it.
const progress::TSheetIndex& TfmProCSXMA::Index() {
  if (!index_)
    index_ = std::make_unique<progress::TSheetIndex>(progress::TTreeListRows(*gdListCSXM), QStringLiteral("IsType"));
  return *index_;
}

TSheetGrid TfmProCSXMA::CellsOf(const widgets::TreeNode& node) const {
  return NodeValue(node, QStringLiteral("IsType")).toInt() == 1 ? TSheetGrid::UnitPrice : TSheetGrid::LumpSum;
}

// A row without a contract quantity takes rates only; the amounts stay open on a locked row.
bool TfmProCSXMA::CellOpen(const widgets::TreeNode& node, const QString& field) const {
  if (NodeValue(node, QStringLiteral("ProID")).toInt() != 1) return false;
  // With YSHTGCL 0 and no locks, SBBL can be typed but SBL and SBMoney cannot. With YSHTGCL 10 and
  // SBLock 1 it is the reverse: SBMoney is open, SBL and SBBL are closed.
  const bool quantity = NodeValue(node, QStringLiteral("YSHTGCL")).toDouble() > 0;
  const auto unlocked = [&](const char* lock) { return NodeValue(node, QLatin1String(lock)).toInt() != 1; };
  if (Is(field, "SBL")) return unlocked("SBLock") && quantity;
  if (Is(field, "SBBL")) return unlocked("SBLock");
  if (Is(field, "SDL")) return unlocked("SDLock") && quantity;
  if (Is(field, "SDBL")) return unlocked("SDLock");
  if (Is(field, "SBMoney") || Is(field, "SDHJ")) return quantity;
  return false;
}

void TfmProCSXMA::RecalcField(const QString& field) {
  if (RowsLocked() || gdListCSXM->NodeCount() == 0) return;
  // A cursor of -1, no current row, becomes row 0.
  const int cursor = qBound(0, gdListCSXM->RowCursor(), gdListCSXM->NodeCount() - 1);
  const widgets::TreeNode node = gdListCSXM->Nodes()[size_t(cursor)];
  progress::TTreeNodeRow row(*gdListCSXM, node);
  row.Edit();
  if (NodeValue(node, QStringLiteral("IsType")).toInt() == 1)
    progress::RecalcDJCSRow(row, field);
  else
    progress::RecalcCSXMRow(row, field, LumpSumContext());
}

void TfmProCSXMA::RecalcAll(const QString& field) {
  if (RowsLocked() || gdListCSXM->NodeCount() == 0) return;
  // While Busy is set, EditCell skips its call of RecalcAll, so a nested edit does not start
  // another spread. The old value is put back at the end, which keeps an outer call's flag.
  const bool wasBusy = std::exchange(Busy, true);
  const int cursor = qBound(0, gdListCSXM->RowCursor(), gdListCSXM->NodeCount() - 1);
  gdListCSXM->BeginUpdate();
  // A guard, so that the cursor, the update lock and Busy are restored on an exception too.
  const auto done = qScopeGuard([&] {
    TreeListGotoRow(*gdListCSXM, cursor);
    gdListCSXM->EndUpdate();
    Busy = wasBusy;
  });
  const bool lumpSum = Index().Kind(cursor) == 0;
  const progress::TBillRollUp rules{progre::kMoneyCount, lumpSum};
  progress::TTreeListRows rows(*gdListCSXM);
  progress::SpreadEntry(rows, Index(), cursor, field, rules, [&](calc::CalcRow& row, const QString& f) {
    if (lumpSum)
      progress::RecalcCSXMRow(row, f, LumpSumContext());
    else
      progress::RecalcDJCSRow(row, f);
  });
  // After the spread, because the groups add up the rows it has just written.
  progress::SumGroupRows(rows, Index(), progress::AncestorKeys(Index(), cursor), rules);
  MeasureTotals();
}

void TfmProCSXMA::MeasureTotals() {
  progress::TTreeListRows rows(*gdListCSXM);
  progre::TMoneySet all, safety;
  progress::SumLumpSumRows(rows, all, safety, 0);
  progress::PutLumpSumTotals(all, safety, LumpSumContext(), SafetyContext());
  progress::PutUnitPriceTotals(progress::SumPricedRows(rows, 1), UnitPriceContext());
  FSelfData.SaveState = 0;
}

bool TfmProCSXMA::EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) {
  if (RowsLocked() || !node.Valid() || !CellOpen(node, field)) return false;
  double value = 0;
  // Quantities, rates and money have their own rounding. CellOpen has let through only the typed
  // fields, so the last branch is SBMoney or SDHJ.
  if (Is(field, "SBL") || Is(field, "SDL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (Is(field, "SBBL") || Is(field, "SDBL"))
    value = RoundByFormat4(TypedNumber(text));
  else
    value = RoundByFormat3(TypedNumber(text));
  // RecalcField and RecalcAll work on the row cursor, not on a node passed in, so the cursor must
  // be on the edited node first.
  GotoNode(node);
  gdListCSXM->BeginUpdate();
  const auto done = qScopeGuard([&] { gdListCSXM->EndUpdate(); });
  {
    progress::TTreeNodeRow row(*gdListCSXM, node);
    row.Edit();
    row.SetFloat(field, value);
  }
  RecalcField(field);
  if (!Busy) RecalcAll(field);
  return true;
}

void TfmProCSXMA::SaveData() { ZCSaveData(*gdListCSXM, kTable); }

void TfmProCSXMA::AfterSaveTreeList(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeList(treeList);
  if (&treeList != gdListCSXM) return;
  // The resource summary takes over the measures and is saved before the fees are recalculated.
  // Either frame may be absent, and its step is then skipped.
  if (TfmProGLJHZ* resources = ResourceSummaryFrame()) {
    resources->TakeOverMeasures(0, *gdListCSXM);
    resources->SaveData();
  }
  if (TfmProFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
}

TfmProGLJHZ* TfmProCSXMA::ResourceSummaryFrame() { return DependentFrame<TfmProGLJHZ>(*this); }
TfmProFYHZ* TfmProCSXMA::FeeSummaryFrame() { return DependentFrame<TfmProFYHZ>(*this); }
