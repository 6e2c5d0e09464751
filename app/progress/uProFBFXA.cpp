/*
 * Fills a tree grid with the bill rows of one contract period and keeps their figures in step with
 * what is typed. EditCell puts an entry into its row and has RecalcField work that row out;
 * RecalcAll then carries it to the rows below, the group rows above and the totals in FSelfData.
 * These steps share the grid's row cursor and one cached row index, so the cursor must stand on
 * the edited row and the index must be dropped when the grid is refilled. A save writes the grid
 * first, and its hooks then update the labour rows, resource summary and fee summary.
 */
#include "app/progress/uProFBFXA.h"

#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/progress/frames/uFrameBottomPages.h"
#include "app/progress/uProFYHZ.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProGLJHZ.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDateText.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using progress::TSheetGrid;

namespace {

// The four fields flagged true (SBL, SBBL, SDL, SDBL) are the ones EditCell has a branch for. A
// further typed column needs its flag here and its rounding there, or EditCell turns the entry
// down.
const std::vector<TfmProSheetFrame::TBand>& Bands() {
  static const std::vector<TfmProSheetFrame::TBand> bands{
      {"清单名称", true, {{"Code", "编码", 150}, {"Name", "名称", 200}, {"Unit", "单位", 45}}},
      {"预算合同",
       false,
       {{"YSHTGCL", "合同工程量", 85}, {"QBGCL", "清标工程量", 85}, {"YSHTDJ", "合同单价", 80}, {"YSHTHJ", "合同合价", 95}}},
      {"申报", false, {{"SBL", "申报量", 80, true}, {"SBBL", "申报比例(%)", 85, true}, {"SBMoney", "申报金额", 95}}},
      {"审定", false, {{"SDL", "审定量", 80, true}, {"SDBL", "审定比例(%)", 85, true}, {"SDHJ", "审定合价", 95}}},
      {"累计(累计到本期完成量)", false, {{"LJL", "累计量", 80}, {"LJBL", "累计比例(%)", 85}, {"LJMoney", "累计金额", 95}}},
      {"剩余", false, {{"SYL", "剩余量", 80}, {"SYBL", "剩余比例(%)", 85}, {"SYMoney", "剩余金额", 95}}},
      {"审核差额", false, {{"SHCELC", "审核差额量差", 95}, {"SHCEHJC", "审核差额合价差", 110}}},
  };
  return bands;
}

// The labour figures the table at the bottom shows for the focused row.
const char* const kLabourCostFields[] = {"SBBLTag",       "SDBLTag",       "DERGF",         "DERGFHJ",
                                         "SB_DERGFMoney", "SD_DERGFMoney", "UpLJ_DERGF",    "LJ_DERGFMoney",
                                         "SY_DERGFMoney", "DERGF_SHCELC",  "DERGF_SHCEHJC"};

// Field names are compared without regard to case, so "sbl" and "SBL" take the same branch.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

TfmProFBFXA::TfmProFBFXA(QWidget* parent) : TfmProSheetFrame(parent, QStringLiteral("gdListFBFX"), TSheetGrid::Items) {
  qryHTNFBFX = CreateQuery(QStringLiteral("qryHTNFBFX"));
  qryLabour = CreateQuery(QStringLiteral("qryLabour"));
  gdListFBFX = grid_;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitterBottom = new QSplitter(Qt::Vertical, this);
  splitterBottom->setObjectName(QStringLiteral("splitterBottom"));
  splitterBottom->addWidget(gdListFBFX);

  auto* bottom = new QWidget(splitterBottom);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(2);
  auto* buttons = new QHBoxLayout;
  pcBottom = new QStackedWidget(bottom);
  // The page number must equal the position at which the page is added to pcBottom further down: 0
  // the feature memo, 1 the splitter with the two quantity memos, 2 the remarks. Adding the pages
  // in another order would make the buttons open the wrong ones.
  const auto pageButton = [&](const char* name, const char* caption, int page) {
    QToolButton* button = NewBottomPageButton(bottom, pcBottom, name, caption, page);
    buttons->addWidget(button);
    return button;
  };
  btnXMTZ = pageButton("btnXMTZ", "项目特征", 0);
  btnGCLJSS = pageButton("btnGCLJSS", "工程量计算式", 1);
  btnRemarks = pageButton("btnRemarks", "备注", 2);
  buttons->addStretch();
  bottomLayout->addLayout(buttons);
  const auto memo = [&](const char* name, bool readOnly) { return NewBottomMemo(pcBottom, name, readOnly); };
  mmXMTZ = memo("mmXMTZ", true);
  pcBottom->addWidget(mmXMTZ);
  auto* quantities = new QSplitter(Qt::Horizontal);
  mmGCLJSS = memo("mmGCLJSS", false);
  mmGCLJSSB = memo("mmGCLJSSB", false);
  mmGCLJSS->setPlaceholderText(QStringLiteral("申报工程量计算式"));
  mmGCLJSSB->setPlaceholderText(QStringLiteral("审定工程量计算式"));
  quantities->addWidget(mmGCLJSS);
  quantities->addWidget(mmGCLJSSB);
  pcBottom->addWidget(quantities);
  mmRemarks = memo("mmRemarks", false);
  pcBottom->addWidget(mmRemarks);
  bottomLayout->addWidget(pcBottom, 1);
  gdLabourCost = new QTableWidget(1, int(std::size(kLabourCostFields)), bottom);
  gdLabourCost->setObjectName(QStringLiteral("gdLabourCost"));
  QStringList headers;
  for (const char* f : kLabourCostFields) headers << QLatin1String(f);
  gdLabourCost->setHorizontalHeaderLabels(headers);
  gdLabourCost->verticalHeader()->hide();
  gdLabourCost->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdLabourCost->setFixedHeight(52);
  bottomLayout->addWidget(gdLabourCost);
  splitterBottom->addWidget(bottom);
  splitterBottom->setStretchFactor(0, 4);
  splitterBottom->setStretchFactor(1, 1);
  layout->addWidget(splitterBottom);

  // textChanged also fires when ShowBottom fills a memo from code. MemoEdited tells the two apart
  // by showingBottom_, so loading a row's text does not count as typing.
  connect(mmGCLJSS, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmGCLJSS, QStringLiteral("GCLJSS")); });
  connect(mmGCLJSSB, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmGCLJSSB, QStringLiteral("GCLJSSB")); });
  connect(mmRemarks, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmRemarks, QStringLiteral("Remarks")); });
  connect(gdListFBFX, &widgets::TreeList::FocusedNodeChanged, this, [this] { ShowBottom(); });
}

// Defined here because the header only forward-declares TSheetIndex, and the unique_ptr needs the
// full type to delete it.
TfmProFBFXA::~TfmProFBFXA() = default;

void TfmProFBFXA::InitFrame() { TfmBaseFarme::InitFrame(); }

// ---- loading ---------------------------------------------------------------------------------------

void TfmProFBFXA::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  DebugOutput(QStringLiteral("RunTime：F1 >>>>> ") + NowText() + QStringLiteral("    "));
  if (FSelfData.Period <= 0) return;
  SetClosed(IsPeriodClosed(FSelfData));
  SheetTableName = progress::ItemTableName(FSelfData.HTGUID);
  gdListFBFX->SaveTableName = SheetTableName;

  // The focused row comes back by its bill key.
  const QString focusKey = FSelfData.TreeGUIDA + FSelfData.HTGUID;
  // The focused bill key is stored before the query is opened again, while the old nodes can still
  // be asked. On the first load the grid is empty, so nothing is written and the key kept from
  // before is the one read back.
  if (gdListFBFX->NodeCount() > 0)
    SaveFocusedRow(qryHTNFBFX->Name(), focusKey, FocusedValue(QStringLiteral("GUIDC")));
  const QString focused = GetConfig()->ReadFocused(qryHTNFBFX->Name(), focusKey);

  // Every bill row, hidden ones too: they stay out of sight and count.
  if (!OpenQuery(qryHTNFBFX, progress::ItemSheetSelectAll(SheetTableName), SheetParams())) return;
  SaveExpandState(SheetTableName);
  // Columns are built once, from the opened query; a later load finds them there and keeps them.
  if (gdListFBFX->ColumnCount() == 0) BuildSheetColumns(*qryHTNFBFX, SheetTableName, Bands());
  // The index describes the old nodes. Dropping it before the refill makes the next Index() call
  // build one from the new rows; kept, it would lead the spread and the sums to wrong rows.
  index_.reset();
  FillSheet(*qryHTNFBFX, QStringLiteral("Parent"), QStringLiteral("DataID"), QStringLiteral("GUIDC"), focused);
  qryHTNFBFX->Last();
  SheetTotals();
  LoadLabourContext();
  ShowBottom();
  DebugOutput(QStringLiteral("RunTime：F2 >>>>> ") + NowText() + QStringLiteral("    "));
}

void TfmProFBFXA::RefreshData() {
  // Reading the sheet again is dear: only what changed since it was filled.
  if (ReloadDue()) LoadData(FSelfData);
}

// Two lookups find the labour page of the period and the tree node of the unit work, and their
// keys go into LabourContext, which lives in FJDZFSelfData and not in this frame. The query then
// reads the node's labour rows of every period; the save hook picks out those of the current one.
void TfmProFBFXA::LoadLabourContext() {
  TSelfData& labour = LabourContext();
  // Start from an empty context, so that keys of the unit work shown before do not survive when a
  // lookup finds nothing.
  labour = TSelfData{};
  labour.HTGUID = FSelfData.HTGUID;
  labour.Period = FSelfData.Period;
  const QVariantList page = ProjectFirstRow(
      QStringLiteral("Select GUIDA, GUIDB From ProgreTree Where IsDel >= 0 And IsType = 3 And ProType = 2 "
                     "And GUIDB = :b And Period = :p And GUIDE = :c"),
      {{QStringLiteral("b"), FSelfData.NavBarTreeGUIDB},
       {QStringLiteral("p"), FSelfData.Period},
       {QStringLiteral("c"), FSelfData.HTGUID}});
  if (!page.isEmpty()) {
    labour.NavBarTreeGUIDA = page.value(0).toString();
    labour.NavBarTreeGUIDB = page.value(1).toString();
  }
  const QVariantList node =
      ProjectFirstRow(QStringLiteral("Select GUIDA, GUIDB, GUIDC From ProgreChildTree Where IsDel >= 0 And GUIDB = :b "
                                     "And GUIDC = :u"),
                      {{QStringLiteral("b"), FSelfData.NavBarTreeGUIDB}, {QStringLiteral("u"), FSelfData.TreeGUIDC}});
  if (!node.isEmpty()) {
    labour.TreeGUIDA = node.value(0).toString();
    labour.TreeGUIDB = node.value(1).toString();
    labour.TreeGUIDC = node.value(2).toString();
  }
  // The map holds row numbers of qryLabour, which mean nothing once the query is opened again.
  labourRows_.clear();
  // Without the page or the node no row is found and the labour steps change nothing.
  OpenQuery(qryLabour,
            QStringLiteral("SELECT * from ProgreRGFTC where IsDel >= 0 and GUIDB = :n and :found = 1 order by Period"),
            {{QStringLiteral("n"), labour.TreeGUIDA},
             {QStringLiteral("found"), !page.isEmpty() && !node.isEmpty() ? 1 : 0}});
}

// ---- the sheet's figures ------------------------------------------------------------------------------

const progress::TSheetIndex& TfmProFBFXA::Index() {
  // Built on first use and kept, since one edit asks for it several times. Whatever adds, removes
  // or reorders nodes has to reset index_.
  if (!index_) index_ = std::make_unique<progress::TSheetIndex>(progress::TTreeListRows(*gdListFBFX));
  return *index_;
}

void TfmProFBFXA::RecalcField(const QString& field) {
  if (RowsLocked() || gdListFBFX->NodeCount() == 0) return;
  // The cursor is forced into the grid: with 10 rows, -1 becomes 0 and 12 becomes 9. The check for
  // an empty grid above has to come first, because the upper bound would otherwise be -1.
  const int cursor = qBound(0, gdListFBFX->RowCursor(), gdListFBFX->NodeCount() - 1);
  progress::TTreeNodeRow row(*gdListFBFX, gdListFBFX->Nodes()[size_t(cursor)]);
  row.Edit();
  progress::RecalcFBFXRow(row, field);
}

// Hands the cursor row's entry to its descendants and runs the same row rule on them that
// RecalcField runs on the cursor row. The cursor row must therefore already hold its new value.
// Group rows above it are left to the caller.
void TfmProFBFXA::SpreadToDescendants(const QString& field) {
  if (RowsLocked() || gdListFBFX->NodeCount() == 0) return;
  const bool wasBusy = std::exchange(Busy, true);
  // Puts back the former state instead of false: called from RecalcAll the flag was already on and
  // has to stay on until that is finished.
  const auto done = qScopeGuard([&] { Busy = wasBusy; });
  progress::TTreeListRows rows(*gdListFBFX);
  const int cursor = qBound(0, gdListFBFX->RowCursor(), gdListFBFX->NodeCount() - 1);
  progress::SpreadEntry(rows, Index(), cursor, field, {},
                        [](calc::CalcRow& row, const QString& f) { progress::RecalcFBFXRow(row, f); });
}

// Unlike RecalcAll, which sums only the ancestors of one row, this takes all group keys, for use
// after many rows have changed at once.
void TfmProFBFXA::RollUpGroupTotals() {
  if (RowsLocked() || gdListFBFX->NodeCount() == 0) return;
  gdListFBFX->BeginUpdate();
  const auto resume = qScopeGuard([&] { gdListFBFX->EndUpdate(); });
  progress::TTreeListRows rows(*gdListFBFX);
  progress::SumGroupRows(rows, Index(), progress::GroupKeys(rows, Index()), {});
  SheetTotals();
}

void TfmProFBFXA::RecalcAll(const QString& field) {
  if (RowsLocked() || gdListFBFX->NodeCount() == 0) return;
  const bool wasBusy = std::exchange(Busy, true);
  const int cursor = qBound(0, gdListFBFX->RowCursor(), gdListFBFX->NodeCount() - 1);
  gdListFBFX->BeginUpdate();
  // Runs on every way out, an exception included. The cursor goes back to its row before the
  // updates resume, so the grid is not redrawn with the cursor elsewhere.
  const auto done = qScopeGuard([&] {
    TreeListGotoRow(*gdListFBFX, cursor);
    gdListFBFX->EndUpdate();
    Busy = wasBusy;
  });
  // Down before up: the group rows are summed from their children, so those need their new figures
  // first.
  SpreadToDescendants(field);
  // Only the edited row's group rows change.
  progress::TTreeListRows rows(*gdListFBFX);
  progress::SumGroupRows(rows, Index(), progress::AncestorKeys(Index(), cursor), {});
  SheetTotals();
}

void TfmProFBFXA::SheetTotals() {
  // Over every row: the hidden ones count as well.
  progress::PutItemTotals(progress::SumPricedRows(progress::TTreeListRows(*gdListFBFX)), FSelfData);
  FSelfData.SaveState = 0;
}

// Returns false for an entry it does not take: a locked or invalid node, a row whose ProID is not
// 1, a closed cell or a field without a rounding rule. In these cases neither the row nor the
// cursor has been touched.
bool TfmProFBFXA::EditCell(const widgets::TreeNode& node, const QString& field, const QString& text) {
  if (RowsLocked() || !node.Valid() || NodeValue(node, QStringLiteral("ProID")).toInt() != 1) return false;
  if (!CellOpen(node, field)) return false;
  double value = 0;
  // Quantities and percentages are rounded by different formats before they are stored, so the row
  // rule calculates with the rounded value and not with the text as typed.
  if (Is(field, "SBL") || Is(field, "SDL"))
    value = RoundByFormat1(TypedNumber(text));
  else if (Is(field, "SBBL") || Is(field, "SDBL"))
    value = RoundByFormat4(TypedNumber(text));
  else
    return false;
  // RecalcField and RecalcAll take no node but read the row cursor, so it has to be on the edited
  // node before either runs.
  GotoNode(node);
  gdListFBFX->BeginUpdate();
  const auto done = qScopeGuard([&] { gdListFBFX->EndUpdate(); });
  {
    progress::TTreeNodeRow row(*gdListFBFX, node);
    row.Edit();
    row.SetFloat(field, value);
  }
  RecalcField(field);
  // While a recalculation is under way, an entry gets its own row rule only; the running pass does
  // the spread and the sums, and starting another here would nest them.
  if (!Busy) RecalcAll(field);
  return true;
}

// ---- the bottom pages -------------------------------------------------------------------------------

void TfmProFBFXA::ShowBottom() {
  const widgets::TreeNode node = gdListFBFX->FocusedNode();
  // On while the memos are filled, so that their change signals do not write the text back into
  // the row.
  const bool wasShowing = std::exchange(showingBottom_, true);
  const auto done = qScopeGuard([&] { showingBottom_ = wasShowing; });
  const auto text = [&](const char* field) { return NodeValue(node, QLatin1String(field)).toString(); };
  const auto show = [](QPlainTextEdit* memo, const QString& value) {
    // Equal text is left alone because setPlainText would throw away the caret position and the
    // undo history.
    if (memo->toPlainText() != value) memo->setPlainText(value);
  };
  show(mmXMTZ, text("XMTZ"));
  show(mmGCLJSS, text("GCLJSS"));
  show(mmGCLJSSB, text("GCLJSSB"));
  show(mmRemarks, text("Remarks"));
  const bool open = node.Valid() && !RowsLocked();
  // Without a focused row, or in a locked sheet, there is nowhere for typed text to go. The
  // feature memo is missing here because it was made read-only for good.
  for (QPlainTextEdit* memo : {mmGCLJSS, mmGCLJSSB, mmRemarks}) memo->setReadOnly(!open);
  for (int i = 0; i < int(std::size(kLabourCostFields)); ++i) {
    const QVariant v = NodeValue(node, QLatin1String(kLabourCostFields[i]));
    // The table owns its items and deletes the one replaced, so a new one for each refresh does
    // not leak.
    gdLabourCost->setItem(0, i, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
  }
}

void TfmProFBFXA::MemoEdited(QPlainTextEdit* memo, const QString& field) {
  if (showingBottom_ || RowsLocked()) return;
  const widgets::TreeNode node = gdListFBFX->FocusedNode();
  const widgets::GridColumn* column = gdListFBFX->FieldColumn(field);
  // Text equal to the stored value stops here, so that the row is not marked as edited and written
  // for nothing.
  if (!node.Valid() || !column || node.Value(column->Id()).toString() == memo->toPlainText()) return;
  // The focused row takes the text; the grid writer stores it with the row.
  progress::MarkSheetNodeEdited(*gdListFBFX, node);
  node.SetValue(column->Id(), memo->toPlainText());
}

// ---- saving -------------------------------------------------------------------------------------------

void TfmProFBFXA::SaveData() {
  // The table name is set by LoadData once there is a period; until then there is nothing to save.
  if (SheetTableName.isEmpty()) return;
  // The grid first, so that its follow-ups run; then what was written into the dataset.
  if (!ZCSaveData(*gdListFBFX, SheetTableName)) return;
  SaveDataSet(qryHTNFBFX, SheetTableName);
}

void TfmProFBFXA::AfterSaveTreeListRow(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeListRow(treeList);
  if (&treeList != gdListFBFX || treeList.NodeCount() == 0 || TreeListGetInt(treeList, QStringLiteral("ProID")) != 1)
    return;
  db::Query& labour = *qryLabour;
  if (!labour.Active() || labour.IsEmpty()) return;
  // The item's own labour row of the period, found through the rows by bill key (made once a save).
  if (labourRows_.isEmpty()) {
    const int guidcField = labour.FieldIndex(QStringLiteral("GUIDC"));
    const int periodField = labour.FieldIndex(QStringLiteral("Period"));
    const int typeField = labour.FieldIndex(QStringLiteral("IsType"));
    // Walking from the last row to the first lets the earliest row win when a bill key occurs
    // twice: with rows 2 and 5 under one key, 5 is inserted first and then replaced by 2.
    for (int row = labour.RecordCount() - 1; row >= 0; --row)
      if (progress::IntAt(labour, row, periodField) == LabourContext().Period &&
          progress::IntAt(labour, row, typeField) == 0)
        labourRows_.insert(progress::TextAt(labour, row, guidcField), row);
  }
  const auto it = labourRows_.constFind(TreeListGetString(treeList, QStringLiteral("GUIDC")));
  if (it == labourRows_.cend()) return;
  progress::TKeptRow kept(labour);
  // The map counts rows from 0 and record numbers start at 1, so row 0 is record 1.
  labour.SetRecNo(*it + 1);
  labour.Edit();
  // Both approved figures are put in before the labour row rule runs, so that it works from the
  // new pair and not from one new and one old value.
  labour.FieldByName(QStringLiteral("JSGCL")).SetAsFloat(TreeListGetFloat(treeList, QStringLiteral("SDL")));
  labour.FieldByName(QStringLiteral("OriDERGF")).SetAsFloat(TreeListGetFloat(treeList, QStringLiteral("SD_DERGFMoney")));
  CalcProgreRGFTCFrameRow(labour, QStringLiteral("JSGCL"));
  // Ends the edit in the dataset only; the table is written once, in AfterSaveTreeList, after all
  // the rows have been through here.
  labour.CheckBrowseMode();
}

void TfmProFBFXA::AfterSaveTreeList(TFrameTreeList& treeList) {
  TfmProSheetFrame::AfterSaveTreeList(treeList);
  if (&treeList != gdListFBFX) return;
  // The row numbers serve one save; the next one builds the map afresh.
  labourRows_.clear();
  // The resource summary is taken over and saved before the fee summary is recalculated, so the
  // fees come after the figures of both sheets. Either frame may be null when it cannot be
  // reached, and its step is then left out.
  if (TfmProGLJHZ* resources = ResourceSummaryFrame()) {
    resources->TakeOverItemisedWorks(0, *gdListFBFX);
    resources->SaveData();
  }
  if (TfmProFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
  if (qryLabour->Active() && !qryLabour->IsEmpty()) {
    // Rolled up only now, when each saved item has put its figures into its labour row.
    RollUpProgreRGFTC(*qryLabour, LabourContext());
    SaveDataSet(qryLabour, QStringLiteral("ProgreRGFTC"));
  }
}

TfmProGLJHZ* TfmProFBFXA::ResourceSummaryFrame() { return DependentFrame<TfmProGLJHZ>(*this); }
TfmProFYHZ* TfmProFBFXA::FeeSummaryFrame() { return DependentFrame<TfmProFYHZ>(*this); }
