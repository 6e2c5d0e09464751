/*
 * Edits the other-items sheet and hands its group totals to the payment contexts. LoadData opens
 * the rows, builds them if an open period has none, pushes the totals and restores expansion and
 * focus. A typed figure runs through EditField, RecalcField and RollUpToParents, which ends in
 * PushGroupTotals. Saving the sheet makes the fee summary frame, if there is one, recalculate and
 * save. FRollingUp keeps a roll-up from starting another.
 */
#include "app/progress/uProQTXM.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProFYHZ.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreBandedGrid.h"
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QScopeGuard>
#include <QVBoxLayout>

using progress::TSheetGrid;

namespace {

const QString kTable = QStringLiteral("ProgreHTNQTXM");
// Used twice: to mark the columns as typed and to choose the fields whose text goes to EditField.
// A field added here also needs a fitting rounding branch there.
const QStringList kTyped{"SBL", "SBBL", "SBMoney", "SDL", "SDBL", "SDHJ"};

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The returned function refers to the dataset and does not copy it, so it must not outlive it. It
// reads the current row at the time of the call and gives an invalid QVariant for an unknown field
// or when there is no row.
progress::TRowValue RowOf(const db::DataSet& rows) {
  return [&rows](const QString& field) {
    const db::Field* f = rows.FindField(field);
    return f && rows.Active() && !rows.IsEmpty() ? f->Value() : QVariant();
  };
}

}  // namespace

TfmProQTXM::TfmProQTXM(QWidget* parent) : TfmBaseFarme(parent) {
  qryHTNQTXM = CreateQuery(QStringLiteral("qryHTNQTXM"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdViewHTNQTXM = new widgets::TreeList(this);
  gdViewHTNQTXM->setObjectName(QStringLiteral("gdViewHTNQTXM"));
  const std::vector<progress::TColumnBand> bands = {
      {"清单名称", {{"Name", "名称", 200}, {"Unit", "单位", 45}, {"Code", "编码", 0}}},
      {"预算合同", {{"YSHTGCL", "合同工程量", 85}, {"YSHTDJ", "合同单价", 80}, {"YSHTHJ", "合同合价", 95}}},
      {"申报", {{"SBL", "申报量", 80}, {"SBBL", "申报比例(%)", 85}, {"SBMoney", "申报金额", 95}}},
      {"审定", {{"SDL", "审定量", 80}, {"SDBL", "审定比例(%)", 85}, {"SDHJ", "审定合价", 95}}},
      {"累计(累计到本期完成量)", {{"LJL", "累计量", 80}, {"LJBL", "累计比例(%)", 85}, {"LJMoney", "累计金额", 95}}},
      {"剩余", {{"SYL", "剩余量", 80}, {"SYBL", "剩余比例(%)", 85}, {"SYMoney", "剩余金额", 95}}},
      {"审核差额", {{"SHCELC", "审核差额量差", 95}, {"SHCEHJC", "审核差额合价差", 110}}},
      {"其它", {{"Remarks", "备注", 120}}},
  };
  const auto typed = [](const QString& field) { return kTyped.contains(field) || field == QLatin1String("Remarks"); };
  progress::BuildBandColumns(*gdViewHTNQTXM, bands, TSheetGrid::OtherItems, typed);
  progress::PaintAsSheet(*gdViewHTNQTXM, TSheetGrid::OtherItems);
  // Asked per cell, because whether a figure may be typed depends on the row as well as on the
  // column.
  gdViewHTNQTXM->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column,
                                              widgets::EditorProperties& properties) {
    if (!FieldEditable(column.FieldName())) properties.readOnly = true;
  };
  gdViewHTNQTXM->SetDataSet(qryHTNQTXM, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QStringLiteral("-1"));
  layout->addWidget(gdViewHTNQTXM);

  // Typed figures go through the row rule and the roll-up.
  auto opened = qryHTNQTXM->AfterOpen;
  // The handler found here is kept and called first, so its work is not lost. The text handlers
  // are attached at every opening, which also covers the second opening in LoadData after the
  // sheet was built.
  qryHTNQTXM->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    for (const QString& field : kTyped)
      if (db::Field* f = d.FindField(field))
        f->OnSetText = [this, field](db::Field&, const QString& text) { EditField(field, text); };
  };
}

TfmProQTXM::~TfmProQTXM() { gdViewHTNQTXM->SetDataSet(nullptr, {}, {}, {}); }

void TfmProQTXM::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  if (FSelfData.Period <= 0) return;
  closed_ = IsPeriodClosed(FSelfData);
  db::Query& rows = *qryHTNQTXM;
  const QString focusKey = FSelfData.TreeGUIDA + FSelfData.HTGUID;
  if (rows.Active() && !rows.IsEmpty())
    SaveFocusedRow(rows.Name(), focusKey, rows.FieldByName(QStringLiteral("GUIDA")).AsString());
  // Soft-deleted rows are no part of the sheet.
  const QString sql = QStringLiteral("SELECT * from ProgreHTNQTXM where GUIDB = :n and IsDel >= 0 Order by SID");
  OpenQuery(qryHTNQTXM, sql, {{QStringLiteral("n"), FSelfData.TreeGUIDA}});
  SaveExpandState(kTable);
  // Every block context, the visa-and-claim one too, carries this node's keys.
  for (TSelfData* c : {&FJDZFSelfData.HTNZLJE, &FJDZFSelfData.HTNZYGCZJG, &FJDZFSelfData.HTNJRG,
                       &FJDZFSelfData.HTNZCBFWF, &FJDZFSelfData.HTNQZSP, &FJDZFSelfData.HTNQT, &FJDZFSelfData.HTNQTXM}) {
    *c = TSelfData{};
    // Only keys are copied; all else stays at the cleared state until PushGroupTotals fills in the
    // totals. A sheet that remains empty therefore leaves no amounts of the previous node behind.
    c->NavBarTreeGUIDA = FSelfData.NavBarTreeGUIDA;
    c->NavBarTreeGUIDB = FSelfData.NavBarTreeGUIDB;
    c->TreeGUIDA = FSelfData.TreeGUIDA;
    c->TreeGUIDB = FSelfData.TreeGUIDB;
    c->TreeGUIDC = FSelfData.TreeGUIDC;
    c->Period = FSelfData.Period;
    c->HTGUID = FSelfData.HTGUID;
  }
  if (rows.IsEmpty()) {
    // A closed period is not given new rows, so its sheet stays empty.
    if (closed_) return;
    BuildOtherItems();
    // The same statement again, since the rows just built are not yet in the open query.
    OpenQuery(qryHTNQTXM, sql, {{QStringLiteral("n"), FSelfData.TreeGUIDA}});
  }
  if (rows.IsEmpty()) return;
  PushGroupTotals();
  // Everything is closed first, so that only nodes with IsExpanded = 1 are opened by the loop
  // below.
  gdViewHTNQTXM->FullCollapse();
  const int expanded = rows.FieldIndex(QStringLiteral("IsExpanded"));
  // The tree knows its nodes by GUIDC, while the remembered focus is looked up by GUIDA.
  const int key = rows.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (progress::IntAt(rows, row, expanded) == 1)
      if (const widgets::TreeNode node = gdViewHTNQTXM->FindNodeByKey(progress::TextAt(rows, row, key)); node.Valid())
        node.Expand();
  const QString focused = GetConfig()->ReadFocused(rows.Name(), focusKey);
  if (focused.isEmpty() || !rows.Locate(QStringLiteral("GUIDA"), focused)) {
    // Without a row to return to, the stored expansion gives way to a fully opened tree with the
    // first row current.
    gdViewHTNQTXM->FullExpand();
    rows.First();
  }
}

void TfmProQTXM::BuildOtherItems() {
  progress::FillOtherItemSheet(FSelfData.NavBarTreeGUIDB, FSelfData.TreeGUIDA, FSelfData.Period, FSelfData.TreeGUIDC);
}

// Serves both the grid, which makes refused cells read-only, and EditField, so a text that arrives
// by another way meets the same rule.
bool TfmProQTXM::FieldEditable(const QString& field) const {
  const db::DataSet& rows = *qryHTNQTXM;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return false;
  return progress::CellEditable(TSheetGrid::OtherItems, field, RowOf(rows));
}

bool TfmProQTXM::EditField(const QString& field, const QString& text) {
  db::Query& rows = *qryHTNQTXM;
  if (!FieldEditable(field)) return false;
  double value = 0;
  // Quantities use RoundByFormat1 and rates RoundByFormat4; what remains of the typed fields,
  // SBMoney and SDHJ, falls through to RoundByFormat3.
  if (Is(field, "SBL") || Is(field, "SDL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (Is(field, "SBBL") || Is(field, "SDBL"))
    value = RoundByFormat4(TypedNumber(text));
  else
    value = RoundByFormat3(TypedNumber(text));
  rows.Edit();
  rows.FieldByName(field).SetAsFloat(value);
  RecalcField(field);
  // Comes after RecalcField has posted the row, so the parents are summed from its new amounts.
  // Skipped while a roll-up is already running.
  if (!FRollingUp) RollUpToParents(field);
  return true;
}

void TfmProQTXM::RecalcField(const QString& field) {
  db::Query& rows = *qryHTNQTXM;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return;
  // Edit is called here as well, so the method also works for a caller that has not put the row
  // into edit state.
  rows.Edit();
  calc::DataSetRow row(rows);
  progress::RecalcQTXMRow(row, field);
  rows.Post();
}

void TfmProQTXM::RollUpToParents(const QString& field) {
  // Which field changed makes no difference: the groups above the row are summed again in any
  // case.
  Q_UNUSED(field);
  db::Query& rows = *qryHTNQTXM;
  if (closed_ || !rows.Active() || rows.IsEmpty()) return;
  // The guard puts the earlier value back on every way out, an exception included. Otherwise a
  // failure would leave the flag set and EditField would stop rolling up.
  const bool was = std::exchange(FRollingUp, true);
  const auto done = qScopeGuard([&] { FRollingUp = was; });
  {
    progress::TSheetWalk walk(rows);
    progress::TDataSetRows sheet(rows);
    const progress::TSheetIndex index(sheet);
    const progress::TBillRollUp money{5, false};
    // Limited to the ancestors of the row the walk started from; groups in other branches have not
    // changed.
    progress::SumGroupRows(sheet, index, progress::AncestorKeys(index, walk.StartRow()), money);
  }
  PushGroupTotals();
}

// Does not test closed_, so the sheet of a closed period still hands on its totals when it is
// loaded.
void TfmProQTXM::PushGroupTotals() {
  if (!qryHTNQTXM->Active()) return;
  progress::TSheetWalk walk(*qryHTNQTXM);
  progress::PutOtherItemTotals(
      progress::TDataSetRows(*qryHTNQTXM),
      {{&FJDZFSelfData.HTNZLJE, &FJDZFSelfData.HTNZYGCZJG, &FJDZFSelfData.HTNJRG, &FJDZFSelfData.HTNZCBFWF,
        &FJDZFSelfData.HTNQZSP, &FJDZFSelfData.HTNQT},
       &FJDZFSelfData.HTNQTXM});
}

void TfmProQTXM::SaveData() { SaveDataSet(qryHTNQTXM, kTable); }

void TfmProQTXM::AfterSaveDataSet(db::DataSet& dataSet) {
  if (&dataSet != qryHTNQTXM) return;
  // The result may be null, in which case the save has no further effect here. Running after the
  // save lets the fee summary work from the stored rows.
  if (TfmProFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
}

TfmProFYHZ* TfmProQTXM::FeeSummaryFrame() { return DependentFrame<TfmProFYHZ>(*this); }
