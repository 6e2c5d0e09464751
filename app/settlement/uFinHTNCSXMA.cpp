/*
 * Shows the measures of one unit project as a tree and turns typed figures into recalculated rows.
 * Text typed into a rate, quantity or way cell reaches EditField through the field's OnSetText;
 * RecalcField settles that row, then RecalcAll carries the change over the sheet and posts the
 * totals. Busy marks such a pass so that an edit made during it starts no second one, and
 * showingBottom_ keeps refilled memos from being taken for typing. LoadData must open the queries
 * before the other methods have rows to work on. After a save the resource frame gets the rows
 * first, then the fees are recalculated.
 */
#include "app/settlement/uFinHTNCSXMA.h"

#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/progress/frames/uFrameBottomPages.h"
#include "app/progress/uProFrameLinks.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinHTNGLJHZ.h"
#include "app/settlement/uFinRowKindGrid.h"
#include "app/settlement/uFinishBillSheets.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settlement::fields;

namespace {

const QString kTable = QStringLiteral("FinishWork_JSCSXM");
// The ways are stored in JSFS as these very texts and compared as text, so changing a character
// here would cut off the rows already saved with it.
const QString kByActualCost = QStringLiteral("按实结算");
const QString kLumpSum = QStringLiteral("总价包干");
const QString kAdjustable = QStringLiteral("可调措施");
const QString kSafety = QStringLiteral("安全文明施工");

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Both kinds in one tree: the total-price rows first.
QString SheetSelect() {
  // Union All pairs columns by position, so both selects must keep the same columns in the same
  // order; a column added to one has to be added to the other at the same place.
  return QStringLiteral("Select * From (") + settlement::JSCSXMSelect() + QStringLiteral(") Union All Select * From (") +
         settlement::JSDJCSSelect() + QStringLiteral(")");
}

// Rows that take typed figures: bill items and the rows of fee kind "200201".
bool TakesFigures(const db::DataSet& d) {
  // FYLB is searched, not compared, so a longer value that contains 200201 passes as well. HasRows
  // comes first because the field reads need a current row.
  return HasRows(d) && (I(d, "ProID") == 1 || T(d, "FYLB").contains(QLatin1String("200201")));
}

// A pass over the whole sheet: quiet, marked busy, and back on the row it started on.
template <class TPass>
void OverAllRows(db::Query& rows, bool& busy, TPass pass) {
  // The previous value is kept and put back, so a pass nested in another leaves busy true for the
  // outer one.
  const bool was = std::exchange(busy, true);
  const db::Bookmark at = rows.GetBookmark();
  db::ControlsDisabled quiet(rows);
  // Declared after quiet, this guard runs before it on the way out: the cursor is back on its row
  // while the controls are still disabled, and the grid does not follow the rows visited. It also
  // runs when the pass throws.
  const auto back = qScopeGuard([&] {
    busy = was;
    rows.CheckBrowseMode();
    if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
  });
  // Closes the edit the caller left open on the current row before the pass starts moving the
  // cursor.
  rows.CheckBrowseMode();
  pass();
}

}  // namespace

QStringList TfmFinHTNCSXMA::WaysOf(int kind) {
  // The drop-down and the check in EditField both read this list, so a way added here is offered
  // and accepted together. Unit-price rows are not offered settlement by actual cost, the way
  // FieldEditable asks for before it opens FL.
  return kind != 0 ? QStringList{kAdjustable, kLumpSum} : QStringList{kByActualCost, kLumpSum, kAdjustable};
}

TfmFinHTNCSXMA::TfmFinHTNCSXMA(QWidget* parent) : TfmBaseFarme(parent) {
  qryJSCSXM = CreateQuery(QStringLiteral("qryJSCSXM"));
  // The compositions are written by the row routines' own pass, never marked by the frame.
  qryJSDJCSFXW = CreateQuery(QStringLiteral("qryJSDJCSFXW"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  gdListCSXM = new widgets::TreeList(splitter);
  gdListCSXM->setObjectName(QStringLiteral("gdListCSXM"));
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"Code", "编码", 140},       {"Name", "名称", 170},         {"Unit", "单位", 45},
                 {"JSJC", "计算基础", 110},     {"FL", "费率(%)", 65},          {"JSFS", "结算方式", 85},
                 {"HTGCL", "合同工程量", 85},   {"QBGCL", "清标工程量", 85},     {"JSGCL", "结算工程量", 85},
                 {"LC", "量差", 75},           {"LCBL", "量差比例(%)", 85},     {"YSHTDJ", "合同单价", 80},
                 {"JSPrice", "结算单价", 80},   {"JSMoney", "结算金额", 95}};
  gdListCSXM->BeginUpdate();
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    widgets::GridColumn* column =
        gdListCSXM->CreateColumn(QStringLiteral("gdListCSXM") + field, QString::fromUtf8(c.caption), field, c.width);
    // This opens the column as a whole; which rows really take input is decided per cell in
    // OnGetEditProperties and again in EditField.
    column->SetEditing(Is(field, "FL") || Is(field, "JSFS") || Is(field, "JSGCL"));
    if (Is(field, "JSFS")) {
      column->SetProperties(widgets::EditorProperties::List(WaysOf(0)));
    } else if (!Is(field, "Code") && !Is(field, "Name") && !Is(field, "Unit") && !Is(field, "JSJC")) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      // The two percentage columns, FL and LCBL, are formatted with kind 4 and the other figures
      // with 0. The value is captured by copy because the callback outlives the loop.
      const int kind = Is(field, "FL") || Is(field, "LCBL") ? 4 : 0;
      column->OnGetDisplayText = [kind](const QModelIndex&, QString& text) { FormatRateText(text, kind); };
    }
  }
  settlement::EndColumnsPaintingByRowKind(*gdListCSXM);
  gdListCSXM->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                          widgets::EditorProperties& properties) {
    // The list of ways is taken from the node the editor opens on, while FieldEditable judges the
    // query's current row, so the two agree when the editor opens on the focused row.
    const widgets::TreeNode node = gdListCSXM->NodeOf(index);
    if (Is(column.FieldName(), "JSFS") && node.Valid())
      properties.items = WaysOf(node.Value(QStringLiteral("IsType")).toInt());
    if (!FieldEditable(column.FieldName())) properties.readOnly = true;
  };
  // GUIDC is the row key and GUIDD the key of its parent; EditField relies on the same pair to
  // find the rows below a heading.
  gdListCSXM->SetDataSet(qryJSCSXM, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QString());
  splitter->addWidget(gdListCSXM);

  auto* bottom = new QWidget(splitter);
  auto* v = new QVBoxLayout(bottom);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* buttons = new QHBoxLayout;
  pcBottom = new QStackedWidget(bottom);
  // The page number is the position of the memo in pcBottom, so the buttons 0, 1 and 2 must stay
  // in step with the order in which the memos are added further down.
  const auto pageButton = [&](const char* name, const char* caption, int page) {
    QToolButton* button = NewBottomPageButton(bottom, pcBottom, name, caption, page);
    buttons->addWidget(button);
    return button;
  };
  btnXMTZ = pageButton("btnXMTZ", "项目特征", 0);
  btnGCLJSS = pageButton("btnGCLJSS", "工程量计算式", 1);
  btnRemarks = pageButton("btnRemarks", "备注", 2);
  buttons->addStretch();
  v->addLayout(buttons);
  const auto memo = [&](const char* name, bool readOnly) {
    QPlainTextEdit* edit = NewBottomMemo(pcBottom, name, readOnly);
    pcBottom->addWidget(edit);
    return edit;
  };
  mmXMTZ = memo("mmXMTZ", true);
  mmGCLJSS = memo("mmGCLJSS", false);
  mmRemarks = memo("mmRemarks", false);
  v->addWidget(pcBottom, 1);
  splitter->addWidget(bottom);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);

  // The handler already on the query is kept and called first; replacing it outright would drop
  // what was hooked there before.
  auto opened = qryJSCSXM->AfterOpen;
  qryJSCSXM->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    // The hooks are set at each open, on the fields the query has then. Typed text goes to
    // EditField instead of straight into the field, and since the result is ignored, a refused
    // text is simply not stored. A field the select does not deliver is passed over.
    for (const char* name : {"FL", "JSGCL", "JSFS"}) {
      const QString field = QLatin1String(name);
      if (db::Field* f = d.FindField(field))
        f->OnSetText = [this, field](db::Field&, const QString& text) { EditField(field, text); };
    }
  };
  connect(gdListCSXM, &widgets::TreeList::FocusedNodeChanged, this, [this] { ShowBottom(); });
  connect(gdListCSXM, &widgets::TreeList::NodeCollapsed, this, [this](const widgets::TreeNode& node) {
    RememberExpand(node.Value(QStringLiteral("SID")).toString(), 0, node.Value(QStringLiteral("GUIDC")).toString());
  });
  // textChanged also fires when ShowBottom fills the memo by code, which is why MemoEdited tests
  // showingBottom_ before it writes.
  connect(mmGCLJSS, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmGCLJSS, QStringLiteral("GCLJSS")); });
  connect(mmRemarks, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmRemarks, QStringLiteral("Remarks")); });
}

// The tree lets go of the query while both still exist; the base class and the child widgets are
// destroyed only after this body.
TfmFinHTNCSXMA::~TfmFinHTNCSXMA() { gdListCSXM->SetDataSet(nullptr, {}, {}, {}); }

// ---- loading ---------------------------------------------------------------------------------------

void TfmFinHTNCSXMA::LoadData(TSelfData context) {
  // Must come before the base call: FSelfData still names the unit project being left, and
  // afterwards the old row would be remembered under the new one.
  if (HasRows(*qryJSCSXM)) SaveFocusedRow(qryJSCSXM->Name(), FSelfData.TreeGUIDC, T(*qryJSCSXM, "GUIDC"));
  TfmBaseFarme::LoadData(std::move(context));
  // The three total contexts start as copies of this sheet's context, so figures posted for the
  // previous unit project do not linger in them.
  for (TSelfData* c : {&TotalPriceContext(), &SafetyContext(), &UnitPriceContext()}) *c = FSelfData;
  // Every measure row and its first way come from the builder, once; chosen ways are never reset.
  if (!dmData()
           .ConJS.ScalarValue(QStringLiteral("Select 1 From FinishWork_JSCSXM Where GUIDE = :c And IsDel = 0 Limit 1"),
                              {{QStringLiteral("c"), FSelfData.HTGUID}})
           .isValid()) {
    // The test above asks for any undeleted row of the contract, not of this unit project, and the
    // builder likewise gets the contract alone. If it throws, the error is logged and the load
    // goes on with whatever rows the table holds.
    try {
      settlement::ExtractJSCSXM(FSelfData.HTGUID);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmFinHTNCSXMA.LoadData"), ErrorText(e));
    }
  }
  const db::Params params{{QStringLiteral("c"), FSelfData.HTGUID},
                          {QStringLiteral("n"), FSelfData.TreeGUIDA},
                          {QStringLiteral("u"), FSelfData.TreeGUIDC}};
  if (!OpenSQLData(qryJSCSXM, SheetSelect(), params)) return;
  SaveExpandState(kTable);
  // The composition table is shared with the bill items' sheet; IsType = 1 narrows it to the
  // measures here.
  OpenQuery(qryJSDJCSFXW, QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where GUIDB = :n And GUIDE = :c And IsType = 1 "
                                         "And IsDel >= 0 Order By SID"),
            {{QStringLiteral("n"), FSelfData.TreeGUIDA}, {QStringLiteral("c"), FSelfData.HTGUID}});
  qryJSDJCSFXW->SetUpdateTable(QStringLiteral("FinishWork_JSFBFX_FXW"));
  if (!HasRows(*qryJSCSXM)) return;
  if (TGSListValue* vars = GSListValue()) vars->LoadVarNames();
  db::Query& rows = *qryJSCSXM;
  gdListCSXM->FullCollapse();
  // The column positions are looked up once and the rows read by number, so the cursor does not
  // move while the saved expansion is put back on the collapsed tree.
  const int expanded = rows.FieldIndex(QStringLiteral("IsExpanded")), key = rows.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (RowI(rows, row, expanded) == 1)
      if (const widgets::TreeNode node = gdListCSXM->FindNodeByKey(RowT(rows, row, key)); node.Valid()) node.Expand(false);
  const QString focused = GetConfig()->ReadFocused(rows.Name(), FSelfData.TreeGUIDC);
  // Without a remembered row, or when that row is no longer in the sheet, the first one is taken.
  if (focused.isEmpty() || !rows.Locate(QStringLiteral("GUIDC"), focused)) rows.First();
  ShowBottom();
}

// ---- the sheet's figures ---------------------------------------------------------------------------

bool TfmFinHTNCSXMA::FieldEditable(const QString& field) const {
  const db::DataSet& rows = *qryJSCSXM;
  if (!HasRows(rows)) return false;
  // The way asks for a bill item, while the rate and quantity also open on 200201 rows. The
  // current way then picks one of the two: by actual cost opens FL, adjustable opens JSGCL, and a
  // lump-sum row takes neither.
  if (Is(field, "JSFS")) return I(rows, "ProID") == 1;
  if (!TakesFigures(rows)) return false;
  if (Is(field, "FL")) return T(rows, "JSFS") == kByActualCost;
  if (Is(field, "JSGCL")) return T(rows, "JSFS") == kAdjustable;
  return false;
}

// Works on the current row: the value is stored, RecalcField derives the row's other figures from
// it, and only then does RecalcAll spread the result. While Busy is set the spread is left to the
// pass already running.
bool TfmFinHTNCSXMA::EditField(const QString& field, const QString& text) {
  db::Query& rows = *qryJSCSXM;
  if (!FieldEditable(field)) return false;
  rows.Edit();
  if (Is(field, "FL")) {
    rows.FieldByName(field).SetAsFloat(RoundByFormat4(TypedNumber(text)));
    RecalcField(field);
    if (!Busy) RecalcAll(field);
    return true;
  }
  if (Is(field, "JSGCL")) {
    rows.FieldByName(field).SetAsFloat(RoundByFormat1(TypedNumber(text)));
    RecalcField(field);
    if (!Busy) RecalcAll(field);
    return true;
  }
  // A text outside the list for the row's kind is refused, so a unit-price row cannot be given the
  // by-actual-cost way here.
  if (!WaysOf(I(rows, "IsType")).contains(text)) return false;
  rows.FieldByName(field).SetAsString(text);
  if (!T(rows, "Name").contains(kSafety)) {
    // The row itself is recalculated for the changed way, but the spread is started under the name
    // JSGCL, and what happens to the other rows follows from that name.
    RecalcField(QStringLiteral("JSFS"));
    if (!Busy) RecalcAll(QStringLiteral("JSGCL"));
    return true;
  }
  // The safe-construction heading gives its way to the rows right below it; its own figures stay.
  rows.CheckBrowseMode();
  const db::Bookmark at = rows.GetBookmark();
  // Read before the loop moves the cursor, since T reads the current row.
  const QString heading = T(rows, "GUIDC");
  const int guidd = rows.FieldIndex(QStringLiteral("GUIDD"));
  {
    db::ControlsDisabled quiet(rows);
    for (int row = 0; row < rows.RecordCount(); ++row) {
      // One level only: with A and B under the heading and A1 under A, this loop sets A and B and
      // leaves A1 alone.
      if (RowT(rows, row, guidd) != heading) continue;
      GoTo(rows, row);
      SetT(rows, "JSFS", text);
      RecalcField(QStringLiteral("JSFS"));
      // Each row below gets its own full pass, so the totals are posted once per row. The pass
      // returns to the row it started on, and the loop goes on by number in any case.
      if (!Busy) RecalcAll(QStringLiteral("JSPrice"));
    }
    rows.CheckBrowseMode();
    if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
  }
  return true;
}

void TfmFinHTNCSXMA::RecalcField(const QString& field) {
  db::Query& rows = *qryJSCSXM;
  if (!HasRows(rows)) return;
  rows.Edit();
  // Total-price rows have a rule of their own and no composition, so they are done here; the other
  // kind goes on to the split below.
  if (I(rows, "IsType") == 0) {
    CalcFinishZJCSRow(rows, field);
    return;
  }
  // The settlement window's split of an edited unit-price measure; a composed price scales its
  // composition along.
  db::DataSet* details = I(rows, "FXWPriceTag") == 2 && qryJSDJCSFXW->Active() ? qryJSDJCSFXW : nullptr;
  EditFinishDJCSRow(rows, details, field, true);
  // The row routines filter the compositions down to one row's own; lifting the filter gives the
  // next reader the whole set again.
  if (details) details->SetFiltered(false);
}

void TfmFinHTNCSXMA::RecalcAll(const QString& field) {
  db::Query& rows = *qryJSCSXM;
  if (!HasRows(rows)) return;
  OverAllRows(rows, Busy, [&] {
    // Read before the spread moves the cursor, because the kind decides both which rows are
    // reached and which totals are posted.
    const int kind = I(rows, "IsType");
    settlement::SpreadFinishMeasureEdit(rows, settlement::TSheetIndex(rows, QStringLiteral("IsType")), field, kind,
                                        [this](db::DataSet&, const QString& f) { RecalcField(f); });
    PostTotals(kind);
  });
}

void TfmFinHTNCSXMA::PostTotals(int kind) {
  if (kind == 0)
    settlement::PostFinishZJCSTotals(*qryJSCSXM, TotalPriceContext(), SafetyContext());
  else
    settlement::PostFinishDJCSTotals(*qryJSCSXM, UnitPriceContext());
  FSelfData.SaveState = 0;
}

void TfmFinHTNCSXMA::ApplyLabourBase(double base) {
  db::Query& rows = *qryJSCSXM;
  if (!HasRows(rows)) return;
  OverAllRows(rows, Busy, [&] {
    // The totals are posted only when the call reports a change. The bill items' sheet calls this
    // after its own save and then saves this frame.
    if (settlement::ApplyMeasureLabourBase(rows, settlement::TSheetIndex(rows, QStringLiteral("IsType")), base,
                                           [this](db::DataSet&, const QString& f) { RecalcField(f); }))
      PostTotals(0);
  });
}

// ---- the bottom pages ------------------------------------------------------------------------------

void TfmFinHTNCSXMA::ShowBottom() {
  const bool was = std::exchange(showingBottom_, true);
  const auto done = qScopeGuard([&] { showingBottom_ = was; });
  const bool any = HasRows(*qryJSCSXM);
  const auto show = [&](QPlainTextEdit* memo, const char* field) {
    const QString value = any ? T(*qryJSCSXM, field) : QString();
    // Setting the text again would reset the cursor and undo history of a memo being typed in, so
    // equal text is left alone.
    if (memo->toPlainText() != value) memo->setPlainText(value);
  };
  show(mmXMTZ, "XMTZ");
  show(mmGCLJSS, "GCLJSS");
  show(mmRemarks, "Remarks");
  mmGCLJSS->setReadOnly(!any);
  mmRemarks->setReadOnly(!any);
}

void TfmFinHTNCSXMA::MemoEdited(QPlainTextEdit* memo, const QString& field) {
  db::Query& rows = *qryJSCSXM;
  // Nothing is written while the memos are being filled, without a row to take the text, or when
  // the text already equals the field; the last test keeps an untouched row out of edit mode.
  if (showingBottom_ || !HasRows(rows) || rows.FieldByName(field).AsString() == memo->toPlainText()) return;
  rows.Edit();
  rows.FieldByName(field).SetAsString(memo->toPlainText());
  rows.Post();
}

// ---- saving ----------------------------------------------------------------------------------------

void TfmFinHTNCSXMA::SaveData() {
  TfmBaseFarme::SaveData();
  if (HasRows(*qryJSCSXM)) SaveFocusedRow(qryJSCSXM->Name(), FSelfData.TreeGUIDC, T(*qryJSCSXM, "GUIDC"));
  SaveDataSet(qryJSCSXM, kTable);
}

void TfmFinHTNCSXMA::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  // The hook receives whichever query was saved; the hand-on below belongs to the sheet alone.
  if (&dataSet != qryJSCSXM) return;
  // Each dependent frame may be absent, and its step is then skipped. The resources are taken over
  // and saved before the fees are recalculated, and pending compositions are written last.
  if (TfmFinHTNGLJHZ* resources = ResourceSummaryFrame()) {
    resources->TakeOverMeasures(*qryJSCSXM);
    resources->SaveData();
  }
  if (TfmFinHTNFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
  if (qryJSDJCSFXW->Active() && qryJSDJCSFXW->UpdatesPending()) calc::SaveRows(*qryJSDJCSFXW);
}

TfmFinHTNGLJHZ* TfmFinHTNCSXMA::ResourceSummaryFrame() { return DependentFrame<TfmFinHTNGLJHZ>(*this); }
TfmFinHTNFYHZ* TfmFinHTNCSXMA::FeeSummaryFrame() { return DependentFrame<TfmFinHTNFYHZ>(*this); }
