/*
 * Shows a unit's other items as a tree of groups and items and keeps the settled amounts summed. A
 * typed quantity or amount enters through EditField, which applies the row rule in RecalcField and
 * then calls RollUpToParents to add the amounts up the parent chain and push the group totals into
 * the shared FJGJSSelfData. LoadData builds the rows when the unit has none and otherwise restores
 * the expanded rows and the focus. After a save the fee summary is recomputed and written.
 */
#include "app/settlement/uFinHTNQTXM.h"

#include "app/calc/uFinishRows.h"
#include "app/progress/uProFrameLinks.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinishQTXMTotals.h"
#include "app/settlement/uFinishSheetIndex.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QScopeGuard>
#include <QVBoxLayout>

using namespace settlement::fields;

namespace {

const QString kTable = QStringLiteral("FinishWork_JSQTXM");
// Deleted rows are no part of the sheet.
const QString kSelect = settlement::JSQTXMSelect();

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

TfmFinHTNQTXM::TfmFinHTNQTXM(QWidget* parent) : TfmBaseFarme(parent) {
  qryJSQTXM = CreateQuery(QStringLiteral("qryJSQTXM"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TreeList_JSQTSM = new widgets::TreeList(this);
  TreeList_JSQTSM->setObjectName(QStringLiteral("TreeList_JSQTSM"));
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"Code", "编码", 0},          {"Name", "名称", 220},     {"Unit", "单位", 50},
                 {"YSHTGCL", "工程量", 90},    {"JSGCL", "结算工程量", 90}, {"LC", "量差", 80},
                 {"LCBL", "量差比例", 80},     {"YSHTDJ", "单价", 90},     {"JSMoney", "结算金额", 100},
                 {"Remarks", "备注", 140}};
  TreeList_JSQTSM->BeginUpdate();
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    widgets::GridColumn* column = TreeList_JSQTSM->CreateColumn(QStringLiteral("TreeList_JSQTSM") + field,
                                                               QString::fromUtf8(c.caption), field, c.width ? c.width : 60);
    if (!c.width) column->SetVisible(false);
    // This opens the column as a whole; FieldEditable then decides for the row, through
    // OnGetEditProperties.
    column->SetEditing(Is(field, "JSGCL") || Is(field, "JSMoney") || Is(field, "Remarks"));
    if (!Is(field, "Code") && !Is(field, "Name") && !Is(field, "Unit") && !Is(field, "Remarks")) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  }
  TreeList_JSQTSM->EndUpdate();
  TreeList_JSQTSM->SetIndicatorVisible(true);
  TreeList_JSQTSM->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawTreeListIndicator(*TreeList_JSQTSM, info);
  };
  TreeList_JSQTSM->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    // Group rows (kinds 1-6; their items are 11-61) stand out.
    if (TreeList_JSQTSM->NodeOf(info.index).Value(QStringLiteral("IsType")).toInt() < 10) info.font.setBold(true);
    DrawTreeListCellBkColor(*TreeList_JSQTSM, info);
  };
  // A cell in an open column can still be read-only: "JSGCL" on a row of kind 11, for example.
  // FieldEditable judges by the query's current row.
  TreeList_JSQTSM->OnGetEditProperties = [this](const QModelIndex&, widgets::GridColumn& column,
                                               widgets::EditorProperties& properties) {
    if (!FieldEditable(column.FieldName())) properties.readOnly = true;
  };
  TreeList_JSQTSM->SetDataSet(qryJSQTXM, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QStringLiteral("-1"));
  layout->addWidget(TreeList_JSQTSM);

  // The handler already in place is kept and run first, so setting this one does not lose its
  // work. The setters are attached at each open, and a field the select does not deliver is
  // skipped.
  auto opened = qryJSQTXM->AfterOpen;
  qryJSQTXM->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    for (const char* name : {"JSGCL", "JSMoney"}) {
      const QString field = QLatin1String(name);
      if (db::Field* f = d.FindField(field))
        f->OnSetText = [this, field](db::Field&, const QString& text) { EditField(field, text); };
    }
  };
}

TfmFinHTNQTXM::~TfmFinHTNQTXM() { TreeList_JSQTSM->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinHTNQTXM::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  db::Query& rows = *qryJSQTXM;
  // The base call above has already taken the new context, so the focus of the outgoing rows is
  // saved under keys read from the rows themselves, not from FSelfData.
  if (HasRows(rows))
    SaveFocusedRow(rows.Name(), T(rows, "GUIDB") + T(rows, "GUIDE"), T(rows, "GUIDC"));
  const db::Params params{{QStringLiteral("n"), FSelfData.TreeGUIDA}};
  OpenSQLData(qryJSQTXM, kSelect, params);
  SaveExpandState(kTable);
  // The seven shared contexts are set to this unit before an edit can reach PushGroupTotals, which
  // posts through FJGJSSelfData.
  for (TSelfData* c : {&FJGJSSelfData.JSQDZLJE, &FJGJSSelfData.JSQDZYGCZJG, &FJGJSSelfData.JSQDJRG,
                       &FJGJSSelfData.JSQDZCBFWF, &FJGJSSelfData.JSQDQZSP, &FJGJSSelfData.JSQDQT,
                       &FJGJSSelfData.JSQDQTXM})
    *c = FSelfData;
  // Active is tested as well, so a failed open is not taken for an empty sheet. The build is tried
  // once per load; if it yields no rows the sheet stays empty.
  if (rows.Active() && rows.IsEmpty()) {
    BuildOtherItems();
    OpenSQLData(qryJSQTXM, kSelect, params);
    if (HasRows(rows)) TreeList_JSQTSM->FullExpand();
    return;
  }
  if (!HasRows(rows)) return;
  // Everything is collapsed first so that just the rows with IsExpanded 1 open again. Rows are
  // read by index, which leaves the current record where it is.
  TreeList_JSQTSM->FullCollapse();
  const int expanded = rows.FieldIndex(QStringLiteral("IsExpanded")), key = rows.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (RowI(rows, row, expanded) == 1)
      if (const widgets::TreeNode node = TreeList_JSQTSM->FindNodeByKey(rows.RowValue(row, key).toString()); node.Valid())
        node.Expand();
  // A current row is needed here because the focus key below is read from its GUIDB and GUIDE.
  rows.First();
  const QString focused = GetConfig()->ReadFocused(rows.Name(), T(rows, "GUIDB") + T(rows, "GUIDE"));
  // With no remembered row to go to, the whole tree is opened, overriding the expansion restored
  // above.
  if (focused.isEmpty() || !rows.Locate(QStringLiteral("GUIDC"), focused)) {
    TreeList_JSQTSM->FullExpand();
    rows.First();
  }
}

void TfmFinHTNQTXM::BuildOtherItems() {
  // The builder keys every row and makes the sheet once.
  try {
    settlement::ExtractJSQTXM(FSelfData.HTGUID, FSelfData.TreeGUIDA, FSelfData.TreeGUIDC);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinHTNQTXM.BuildOtherItems"), ErrorText(e));
  }
}

// The remark is open on any row; the figures need ProID 1. With ProID 1 and kind 21 the amount can
// be typed but the quantity cannot, while kinds 31 and 51 take both.
bool TfmFinHTNQTXM::FieldEditable(const QString& field) const {
  const db::DataSet& rows = *qryJSQTXM;
  if (!HasRows(rows)) return false;
  if (Is(field, "Remarks")) return true;
  if (I(rows, "ProID") != 1) return false;
  if (Is(field, "JSMoney")) return true;
  const int kind = I(rows, "IsType");
  return Is(field, "JSGCL") && (kind == 31 || kind == 51);
}

// The order matters: the typed figure is set, RecalcField computes and posts the row, and only
// then are the parents summed from it. Amounts and quantities are rounded by different formats.
// During a running roll-up the parents are not summed again.
bool TfmFinHTNQTXM::EditField(const QString& field, const QString& text) {
  db::Query& rows = *qryJSQTXM;
  if (!FieldEditable(field)) return false;
  rows.Edit();
  rows.FieldByName(field).SetAsFloat(Is(field, "JSMoney") ? RoundByFormat3(TypedNumber(text)) : RoundByFormat1(TypedNumber(text)));
  RecalcField(field);
  if (!FRollingUp) RollUpToParents(field);
  return true;
}

// The typed field is passed on because either the quantity or the amount can be the figure that
// changed.
void TfmFinHTNQTXM::RecalcField(const QString& field) {
  db::Query& rows = *qryJSQTXM;
  if (!HasRows(rows)) return;
  rows.Edit();
  CalcFinishQTXMRow(rows, field);
  rows.Post();
}

// The field is ignored: whichever figure was typed, the parents take their sum of "JSMoney".
void TfmFinHTNQTXM::RollUpToParents(const QString& /*field*/) {
  db::Query& rows = *qryJSQTXM;
  if (!HasRows(rows)) return;
  {
    const bool was = std::exchange(FRollingUp, true);
    db::ControlsDisabled quiet(rows);
    const db::Bookmark at = rows.GetBookmark();
    // Declared after the controls are disabled, this guard runs before they are enabled again, so
    // the grid wakes up on the original row with no edit pending. It also runs when the summing
    // throws.
    const auto back = qScopeGuard([&] {
      FRollingUp = was;
      rows.CheckBrowseMode();
      if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
    });
    // A pending edit is completed before the index is built, and the parent is read while the
    // edited row is still current.
    rows.CheckBrowseMode();
    const QString parent = T(rows, "Parent");
    settlement::SumAncestors(rows, settlement::TSheetIndex(rows), parent, {QStringLiteral("JSMoney")}, false);
  }
  // The totals are pushed after the block, once the position and the FRollingUp flag are restored.
  PushGroupTotals();
}

void TfmFinHTNQTXM::PushGroupTotals() { settlement::PostFinishQTXMTotals(*qryJSQTXM, FJGJSSelfData); }

void TfmFinHTNQTXM::SaveData() {
  TfmBaseFarme::SaveData();
  SaveDataSet(qryJSQTXM, kTable);
}

// The fees are recomputed after this sheet's own rows are written. Without a fee summary frame
// nothing more happens.
void TfmFinHTNQTXM::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  if (&dataSet != qryJSQTXM) return;
  if (TfmFinHTNFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
}

TfmFinHTNFYHZ* TfmFinHTNQTXM::FeeSummaryFrame() { return DependentFrame<TfmFinHTNFYHZ>(*this); }
