/*
 * Shows the bill items of one unit project in a banded tree and keeps their risk split, amounts
 * and totals in step with typed figures. An edit passes from the field's OnSetText to EditField,
 * RecalcField and RecalcAll. The sheet totals are kept as running sums: billTotals_ remembers what
 * each item last contributed, so an edit re-reads only the rows it touched. Both that record and
 * the cached index go by the loaded rows and are renewed in LoadData. A save then drives the
 * resources, measures, fees and labour sheet, in that order.
 */
#include "app/settlement/uFinHTNFBFXA.h"

#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/progress/frames/uFrameBottomPages.h"
#include "app/progress/uProFrameLinks.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinHTNCSXMA.h"
#include "app/settlement/uFinHTNFYHZ.h"
#include "app/settlement/uFinHTNGLJHZ.h"
#include "app/settlement/uFinRowKindGrid.h"
#include "app/settlement/uFinishBillSheets.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settlement::fields;

namespace {

const QString kTable = QStringLiteral("FinishWork_JSFBFX");
const QString kCompositionTable = QStringLiteral("FinishWork_JSFBFX_FXW");

bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The field name does double duty: it binds the column to the query and ends the column's object
// name, so it must be spelled as the select delivers it.
struct TColumn {
  const char* field;
  const char* caption;
  int width;
};
struct TBand {
  const char* caption;
  bool fixed;
  std::vector<TColumn> columns;
};

// Built at the first call and shared afterwards; the order of bands and columns here is the order
// in which BuildGrid creates them.
const std::vector<TBand>& Bands() {
  static const std::vector<TBand> bands{
      {"清单信息", true, {{"Code", "编码", 150}, {"Name", "名称", 170}, {"Unit", "单位", 45}, {"YSHTDJ", "合同单价", 80}}},
      {"工程量", false, {{"YSGCL", "预算", 80}, {"QBGCLB", "清标工程量", 85}, {"JSGCL", "结算", 80}, {"PCL", "偏差率(%)", 80}}},
      {"综合单价调整", false, {{"FXXS", "风险系数", 70}, {"IsTZ", "是否调整", 65}}},
      {"风险内",
       false,
       {{"FXNHJ", "综合合价", 90}, {"FXNGCL", "工程量", 80}, {"FXNDERGFHJ", "定额人工费", 85}, {"FXNZHDJ", "综合单价", 80}}},
      {"风险外",
       false,
       {{"FXWZHDJ", "综合单价", 80}, {"FXWGCL", "工程量", 80}, {"FXWDERGFHJ", "定额人工费", 85}, {"FXWHJ", "合价", 90}}},
      {"合价", false, {{"YSHJ", "预算", 90}, {"JSHJ", "结算", 90}, {"ZJHJ", "增减", 90}}},
      {"其他", false, {{"Remarks", "备注", 140}}},
  };
  return bands;
}

// The amounts of a bill item that the headings and the sheet totals sum.
const char* const kAmountFields[] = {"FXNHJ", "FXWHJ", "YSHJ", "JSHJ", "ZJHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};

// The figures the bottom table shows for the focused row.
const char* const kBottomFields[] = {"YSHTDJ", "YSHTHJ", "DERGF", "DERGFHJ", "FXNDERGFHJ", "FXWDERGFHJ", "JSDERGFHJ"};

// The columns left out of right alignment and number formatting. A new text column has to be named
// here, or BuildGrid treats it as a figure.
bool TextColumn(const QString& field) { return Is(field, "Code") || Is(field, "Name") || Is(field, "Unit") || Is(field, "Remarks"); }

}  // namespace

TfmFinHTNFBFXA::TfmFinHTNFBFXA(QWidget* parent) : TfmBaseFarme(parent) {
  qryJSFBFX = CreateQuery(QStringLiteral("qryJSFBFX"));
  // The compositions are written by the row routines' own pass, never marked by the frame.
  qryJSFBFXFXW = CreateQuery(QStringLiteral("qryJSFBFXFXW"), -1);
  qryRGFTC = CreateQuery(QStringLiteral("qryRGFTC"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("splitterBottom"));
  gdList = new widgets::TreeList(splitter);
  gdList->setObjectName(QStringLiteral("gdList"));
  // Binds the tree to qryJSFBFX, so the query has to be created before this call.
  BuildGrid();
  splitter->addWidget(gdList);
  auto* bottom = new QWidget(splitter);
  splitter->addWidget(bottom);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  // Creates the pages, buttons and table with the frame as parent; the block below moves them into
  // the lower pane and therefore has to come after it.
  BuildBottom();
  {
    auto* v = new QVBoxLayout(bottom);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* b : {btnXMTZ, btnGCLJSS, btnFXWZJXX, btnRemarks}) {
      b->setParent(bottom);
      buttons->addWidget(b);
    }
    buttons->addStretch();
    v->addLayout(buttons);
    pcBottom->setParent(bottom);
    v->addWidget(pcBottom, 1);
    gdBottom->setParent(bottom);
    v->addWidget(gdBottom);
  }

  auto opened = qryJSFBFX->AfterOpen;
  qryJSFBFX->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    // Only these three fields go through EditField. IsTZ and Remarks can be edited too but start
    // no recalculation, and EditField turns them away.
    for (const char* name : {"JSGCL", "FXXS", "FXWZHDJ"}) {
      const QString field = QLatin1String(name);
      if (db::Field* f = d.FindField(field))
        f->OnSetText = [this, field](db::Field&, const QString& text) { EditField(field, text); };
    }
  };
  // Both refreshes are needed: the memos and figures change with any row, the beyond-risk page
  // with the bill item.
  connect(gdList, &widgets::TreeList::FocusedNodeChanged, this, [this] {
    ShowBottom();
    ShowBeyondRiskInfo();
  });
  connect(gdList, &widgets::TreeList::NodeCollapsed, this, [this](const widgets::TreeNode& node) {
    RememberExpand(node.Value(QStringLiteral("SID")).toString(), 0, node.Value(QStringLiteral("GUIDC")).toString());
  });
  connect(mmGCLJSS, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmGCLJSS, QStringLiteral("GCLJSS")); });
  connect(mmRemarks, &QPlainTextEdit::textChanged, this, [this] { MemoEdited(mmRemarks, QStringLiteral("Remarks")); });
}

const settlement::TSheetIndex& TfmFinHTNFBFXA::Index() {
  // The index is reused as long as it still describes the query, which spares building it at each
  // edit. A rebuild frees the old one, so the returned reference must not be kept beyond the pass
  // that asked for it.
  if (!index_ || !index_->Describes(*qryJSFBFX)) index_ = std::make_unique<settlement::TSheetIndex>(*qryJSFBFX);
  return *index_;
}

TfmFinHTNFBFXA::~TfmFinHTNFBFXA() {
  // Both trees let go of their queries before the base class and the child widgets are destroyed.
  gdList->SetDataSet(nullptr, {}, {}, {});
  TreeListJSFBFXFXW->SetDataSet(nullptr, {}, {}, {});
}

void TfmFinHTNFBFXA::BuildGrid() {
  gdList->BeginUpdate();
  for (const TBand& band : Bands()) {
    widgets::GridBand* b =
        gdList->CreateBand(QString::fromUtf8(band.caption), band.fixed ? widgets::BandFixed::Left : widgets::BandFixed::None);
    for (const TColumn& c : band.columns) {
      const QString field = QLatin1String(c.field);
      widgets::GridColumn* column =
          gdList->CreateColumn(QStringLiteral("gdList") + field, QString::fromUtf8(c.caption), field, c.width);
      // A column is created without a band and joins it by index, so the band has to exist first.
      column->SetBandIndex(b->Index());
      // Opens the columns in general; FieldEditable then closes cells by row, so that a heading,
      // for instance, takes nothing but a remark.
      column->SetEditing(Is(field, "JSGCL") || Is(field, "FXXS") || Is(field, "IsTZ") || Is(field, "FXWZHDJ") ||
                         Is(field, "Remarks"));
      if (Is(field, "IsTZ")) {
        column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
      } else if (!TextColumn(field)) {
        column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The deviation rate and the risk factor are formatted with kind 4, the other figures with
        // 0.
        const int kind = Is(field, "PCL") || Is(field, "FXXS") ? 4 : 0;
        column->OnGetDisplayText = [kind](const QModelIndex&, QString& text) { FormatRateText(text, kind); };
      }
    }
  }
  settlement::EndColumnsPaintingByRowKind(*gdList);
  gdList->OnCustomDrawIndentCell = [this](widgets::IndentDrawInfo& info) { DrawTreeListIndentByColorID(*gdList, info); };
  gdList->OnGetEditProperties = [this](const QModelIndex& index, widgets::GridColumn& column,
                                      widgets::EditorProperties& properties) {
    // The cell rules read the row the editor opens on.
    const widgets::TreeNode node = gdList->NodeOf(index);
    const bool item = node.Valid() && node.Value(QStringLiteral("ProID")).toInt() == 1;
    // Whether to adjust is a choice of a bill item, so other rows show a plain label in place of
    // the check box.
    if (Is(column.FieldName(), "IsTZ") && !item) properties = widgets::EditorProperties::Of(widgets::EditorKind::Label);
    if (!FieldEditable(column.FieldName())) properties.readOnly = true;
  };
  // The tree hangs on DataID and Parent here, not on GUIDC and GUIDD as in the measures, and so
  // the focused row is remembered and found again by DataID.
  gdList->SetDataSet(qryJSFBFX, QStringLiteral("DataID"), QStringLiteral("Parent"), QString());
}

void TfmFinHTNFBFXA::BuildBottom() {
  pcBottom = new QStackedWidget(this);
  pcBottom->setObjectName(QStringLiteral("pcBottom"));
  mmXMTZ = NewBottomMemo(pcBottom, "mmXMTZ", true);
  mmGCLJSS = NewBottomMemo(pcBottom, "mmGCLJSS", false);
  auto* beyond = new QWidget(pcBottom);
  auto* beyondLayout = new QVBoxLayout(beyond);
  beyondLayout->setContentsMargins(0, 0, 0, 0);
  lblFXWZJXXHint = new QLabel(beyond);
  lblFXWZJXXHint->setObjectName(QStringLiteral("lblFXWZJXXHint"));
  beyondLayout->addWidget(lblFXWZJXXHint);
  TreeListJSFBFXFXW = new widgets::TreeList(beyond);
  TreeListJSFBFXFXW->setObjectName(QStringLiteral("TreeListJSFBFXFXW"));
  const struct {
    const char* field;
    const char* caption;
    int width;
  } composition[] = {{"Code", "编码", 100},      {"Name", "名称", 160},       {"Unit", "单位", 45},
                     {"FXWZHDJ", "风险外单价", 85}, {"FXWGCL", "风险外工程量", 95}, {"FXWHJ", "风险外合价", 90},
                     {"Remarks", "备注", 120},    {"DERGF", "DERGF", 70}};
  for (const auto& c : composition) {
    widgets::GridColumn* column = TreeListJSFBFXFXW->CreateColumn(QStringLiteral("TreeListJSFBFXFXW") + QLatin1String(c.field),
                                                                 QString::fromUtf8(c.caption), QLatin1String(c.field), c.width);
    // The composition is for reading only; its figures change when the row routines scale it along
    // with the composed price.
    column->SetEditing(false);
  }
  TreeListJSFBFXFXW->SetDataSet(qryJSFBFXFXW, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  beyondLayout->addWidget(TreeListJSFBFXFXW, 1);
  mmRemarks = NewBottomMemo(pcBottom, "mmRemarks", false);
  // The order of these four calls gives the page numbers 0 to 3 that the buttons below are created
  // with; a page put in between shifts the ones after it.
  pcBottom->addWidget(mmXMTZ);
  pcBottom->addWidget(mmGCLJSS);
  pcBottom->addWidget(beyond);
  pcBottom->addWidget(mmRemarks);
  btnXMTZ = NewBottomPageButton(this, pcBottom, "btnXMTZ", "项目特征", 0);
  btnGCLJSS = NewBottomPageButton(this, pcBottom, "btnGCLJSS", "工程量计算式", 1);
  btnFXWZJXX = NewBottomPageButton(this, pcBottom, "btnFXWZJXX", "风险外组价信息", 2);
  btnRemarks = NewBottomPageButton(this, pcBottom, "btnRemarks", "备注", 3);
  // One row with a column for each entry of kBottomFields, so a field added to that list appears
  // without a change here.
  gdBottom = new QTableWidget(1, int(std::size(kBottomFields)), this);
  gdBottom->setObjectName(QStringLiteral("gdBottom"));
  QStringList headers;
  for (const char* f : kBottomFields) headers << QLatin1String(f);
  gdBottom->setHorizontalHeaderLabels(headers);
  gdBottom->verticalHeader()->hide();
  gdBottom->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdBottom->setFixedHeight(52);
}

// ---- loading ---------------------------------------------------------------------------------------

void TfmFinHTNFBFXA::RememberFocus() {
  // Files the row under the unit project in FSelfData, so it has to run while that still names the
  // sheet on show. An empty sheet leaves the remembered row as it was.
  if (HasRows(*qryJSFBFX)) SaveFocusedRow(gdList->objectName(), FSelfData.TreeGUIDC, T(*qryJSFBFX, "DataID"));
}

void TfmFinHTNFBFXA::LoadData(TSelfData context) {
  // Runs before the base call replaces the context, or the old sheet's row would be stored for the
  // new unit project.
  RememberFocus();
  TfmBaseFarme::LoadData(std::move(context));
  const db::Params params{{QStringLiteral("c"), FSelfData.HTGUID},
                          {QStringLiteral("n"), FSelfData.TreeGUIDA},
                          {QStringLiteral("u"), FSelfData.TreeGUIDC}};
  // The builder keys every row and makes the contract's sheets once.
  if (!dmData()
           .ConJS.ScalarValue(QStringLiteral("Select 1 From FinishWork_JSFBFX Where GUIDE = :c And IsDel = 0 Limit 1"),
                              {{QStringLiteral("c"), FSelfData.HTGUID}})
           .isValid()) {
    // A builder that fails is logged and does not stop the load; the sheet then opens with the
    // rows that are there, possibly none.
    try {
      settlement::ExtractJSFBFX(FSelfData.HTGUID);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmFinHTNFBFXA.LoadData"), ErrorText(e));
    }
  }
  DebugOutput(QStringLiteral("RunTime：LoadData B >>>>> ") + NowText());
  // Nothing below may run without the opened sheet: the expansion, the totals and the focus all
  // read its rows.
  if (!OpenSQLData(qryJSFBFX, settlement::JSFBFXSelect(), params)) return;
  DebugOutput(QStringLiteral("RunTime：LoadData E >>>>> ") + NowText());
  SaveExpandState(kTable);
  LoadLabourContext();
  // The index describes the rows of the previous reading, so it is dropped and built again when
  // next asked for.
  index_.reset();
  // Stands before the test for rows on purpose of effect: an empty sheet also clears the sums,
  // which would otherwise keep the figures of the unit project shown before.
  CollectBillTotals();
  if (!HasRows(*qryJSFBFX)) return;
  gdList->FullCollapse();
  const int expanded = qryJSFBFX->FieldIndex(QStringLiteral("IsExpanded"));
  const int key = qryJSFBFX->FieldIndex(QStringLiteral("DataID"));
  for (int row = 0; row < qryJSFBFX->RecordCount(); ++row)
    if (RowI(*qryJSFBFX, row, expanded) == 1)
      if (const widgets::TreeNode node = gdList->FindNodeByKey(RowT(*qryJSFBFX, row, key)); node.Valid()) node.Expand(false);
  const QString focused = GetConfig()->ReadFocused(gdList->objectName(), FSelfData.TreeGUIDC);
  // Falls back to the first row when none is remembered or the remembered one is gone.
  if (focused.isEmpty() || !qryJSFBFX->Locate(QStringLiteral("DataID"), focused)) qryJSFBFX->First();
  ShowBottom();
  ShowBeyondRiskInfo();
}

void TfmFinHTNFBFXA::LoadLabourContext() {
  TSelfData& labour = LabourContext();
  // Starts from an empty context, so that a failed lookup below leaves no node keys of the
  // previous unit project behind.
  labour = TSelfData{};
  labour.HTGUID = FSelfData.HTGUID;
  OpenQuery(qryJSFBFXFXW, QStringLiteral("Select * From FinishWork_JSFBFX_FXW Where GUIDB = :n And GUIDE = :c And IsDel >= 0 "
                                         "Order By SID"),
            {{QStringLiteral("n"), FSelfData.TreeGUIDA}, {QStringLiteral("c"), FSelfData.HTGUID}});
  qryJSFBFXFXW->SetUpdateTable(kCompositionTable);
  // The compositions were just read again, so the note of whose composition is shown is cleared;
  // otherwise a row with the same SID would skip setting the filter.
  shownComposition_.clear();
  // The labour node is found in two steps: first the page of type 4 beside this sheet's page in
  // the contract's tree, then that page's child node for the same unit project. If the first step
  // finds nothing the second is not tried and node stays empty.
  const QVariantList page =
      ProjectFirstRow(QStringLiteral("Select GUIDA, GUIDB From FinishWork_Tree Where IsDel >= 0 And IsType = 4 "
                                     "And GUIDB = :b And GUIDE = :c"),
                      {{QStringLiteral("b"), FSelfData.NavBarTreeGUIDB}, {QStringLiteral("c"), FSelfData.HTGUID}});
  QVariantList node;
  if (!page.isEmpty()) {
    labour.NavBarTreeGUIDA = page.value(0).toString();
    labour.NavBarTreeGUIDB = page.value(1).toString();
    node = ProjectFirstRow(
        QStringLiteral("Select GUIDA, GUIDB, GUIDC From FinishWork_ChildTree Where IsType = 4 And IsDel >= 0 "
                       "And GUIDB = :b And GUIDC = :u"),
        {{QStringLiteral("b"), labour.NavBarTreeGUIDA}, {QStringLiteral("u"), FSelfData.TreeGUIDC}});
  }
  if (!node.isEmpty()) {
    labour.TreeGUIDA = node.value(0).toString();
    labour.TreeGUIDB = node.value(1).toString();
    labour.TreeGUIDC = node.value(2).toString();
  }
  // Without the labour node no row is read and the labour steps change nothing.
  OpenQuery(qryRGFTC, QStringLiteral("Select * From FinishWork_RGFTC Where IsDel >= 0 And GUIDB = :n And :found = 1 Order By SID"),
            {{QStringLiteral("n"), labour.TreeGUIDA}, {QStringLiteral("found"), node.isEmpty() ? 0 : 1}});
}

// ---- the sheet's figures ---------------------------------------------------------------------------

bool TfmFinHTNFBFXA::FieldEditable(const QString& field) const {
  const db::DataSet& rows = *qryJSFBFX;
  if (!HasRows(rows)) return false;
  // Tested ahead of ProID so that headings can carry a remark too.
  if (Is(field, "Remarks")) return true;
  if (I(rows, "ProID") != 1) return false;
  // With tag 2 the beyond-risk price comes from the composition below the row, so it is not typed;
  // with 0 or 1 it can be.
  if (Is(field, "FXWZHDJ")) return I(rows, "FXWPriceTag") != 2;
  return Is(field, "JSGCL") || Is(field, "FXXS") || Is(field, "IsTZ");
}

bool TfmFinHTNFBFXA::EditField(const QString& field, const QString& text) {
  db::Query& rows = *qryJSFBFX;
  // Remarks and IsTZ are editable in the grid but are not figures, so they are refused here before
  // the row is put into edit mode.
  if (!FieldEditable(field) || Is(field, "Remarks") || Is(field, "IsTZ")) return false;
  rows.Edit();
  if (Is(field, "FXWZHDJ")) {
    // A typed price is the user's from now on.
    if (I(rows, "FXWPriceTag") == 0) SetI(rows, "FXWPriceTag", 1);
    rows.FieldByName(field).SetAsFloat(RoundByFormat2(TypedNumber(text)));
  } else {
    // Settled quantity and risk factor share this branch and its rounding, while the price above
    // is rounded by its own format.
    SetNumber(rows.FieldByName(field), RoundByFormat1(TypedNumber(text)));
  }
  // The row's own amounts must be settled before the spread, which reads them for the headings and
  // totals.
  RecalcField(field);
  if (!Busy) RecalcAll(field);
  // The cursor is on the same row as before, so no focus change refreshes the lower pane; its
  // figures and the price hint may have changed all the same.
  ShowBottom();
  ShowBeyondRiskInfo();
  return true;
}

void TfmFinHTNFBFXA::RecalcField(const QString& field) {
  db::Query& rows = *qryJSFBFX;
  if (!HasRows(rows)) return;
  // The spread calls back with field names of its own; those that drive no split are ignored, and
  // the row is not touched for them.
  if (!Is(field, "JSGCL") && !Is(field, "FXXS") && !Is(field, "FXWZHDJ")) return;
  // The settlement window's split of an edited row, so that a figure typed here and there gives the
  // same row; a composed price scales its composition along.
  db::DataSet* details = I(rows, "FXWPriceTag") == 2 && qryJSFBFXFXW->Active() ? qryJSFBFXFXW : nullptr;
  EditFinishFBFXRow(rows, details, field, true);
  if (details) {
    // The row routine filtered the compositions to this row. The filter is lifted and the shown
    // SID forgotten, so that the next ShowBeyondRiskInfo sets it again for the focused row.
    details->SetFiltered(false);
    shownComposition_.clear();
  }
}

void TfmFinHTNFBFXA::RecalcAll(const QString& field) {
  db::Query& rows = *qryJSFBFX;
  if (!HasRows(rows)) return;
  // While Busy is set, EditField recalculates a row without starting a pass of its own. The
  // earlier value is put back afterwards, so a nested call does not clear it for the outer one.
  const bool was = std::exchange(Busy, true);
  const db::Bookmark at = rows.GetBookmark();
  {
    // The grid follows the few rows an edit touches one by one: cheaper than rebuilding its tree.
    const auto back = qScopeGuard([&] {
      Busy = was;
      rows.CheckBrowseMode();
      if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
    });
    rows.CheckBrowseMode();
    const settlement::TSheetIndex& index = Index();
    // Taken before the spread moves the cursor; it is needed afterwards to find the rows below the
    // edited one.
    const QString dataID = T(rows, "DataID");
    // RecNo counts from 1 and the row readers from 0, so record 5 is row 4. This must be done
    // while the cursor still stands on the edited row.
    UpdateBillTotals(rows.RecNo() - 1);
    settlement::SpreadFinishFBFXEdit(rows, index, field, [this](db::DataSet&, const QString& f) { RecalcField(f); });
    // The rows below may have been recalculated by the spread, so their contributions are renewed.
    // The headings above need no such step, as only bill items enter the sums.
    for (int row : index.Descendants(dataID)) UpdateBillTotals(row);
    PostTotals();
  }
}

void TfmFinHTNFBFXA::RollUpGroupTotals() {
  db::Query& rows = *qryJSFBFX;
  if (!HasRows(rows)) return;
  const db::Bookmark at = rows.GetBookmark();
  {
    db::ControlsDisabled quiet(rows);
    rows.CheckBrowseMode();
    // Sums all headings anew instead of following one edit, after which the totals are collected
    // from scratch as well.
    settlement::SumFinishFBFXGroups(rows, Index());
    CollectBillTotals();
    PostTotals();
  }
  // Stands after the block, so the controls are live again and can follow the cursor back to its
  // row.
  if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
}

void TfmFinHTNFBFXA::CollectBillTotals() {
  // The record and the sums must be cleared together: each sum equals the recorded contributions
  // added up, and clearing only one would count items twice or take them off twice.
  billTotals_.clear();
  sums_ = {};
  for (int row = 0; HasRows(*qryJSFBFX) && row < qryJSFBFX->RecordCount(); ++row) UpdateBillTotals(row);
}

void TfmFinHTNFBFXA::UpdateBillTotals(int row) {
  const db::DataSet& rows = *qryJSFBFX;
  // Headings already hold the sums of their items, so counting them as well would double the
  // amounts.
  if (RowI(rows, row, rows.FieldIndex(QStringLiteral("ProID"))) != 1) return;
  TAmounts amounts{};
  for (size_t i = 0; i < amounts.size(); ++i) amounts[i] = RowF(rows, row, rows.FieldIndex(QLatin1String(kAmountFields[i])));
  TAmounts& entry = billTotals_[row];
  // Only the difference from the last recorded amount is added. With 100 on record, 130 in the row
  // and a sum of 1000, the sum becomes 1030; a second call adds 0. A row met for the first time
  // starts from zero and adds its full amount.
  for (size_t i = 0; i < amounts.size(); ++i) sums_[i] += amounts[i] - entry[i];
  entry = amounts;
}

void TfmFinHTNFBFXA::PostTotals() {
  // The sums over the items as the dictionary holds them, as the settlement window's totals give them.
  double* figures[] = {&FSelfData.FXNMoney,   &FSelfData.FXWMoney,    &FSelfData.YSMoney,     &FSelfData.JSMoney,
                       &FSelfData.ZJMoney,    &FSelfData.DE_FXNMoney, &FSelfData.DE_FXWMoney, &FSelfData.DE_JSMoney};
  // Paired by position with kAmountFields: the third, YSHJ, goes to YSMoney and the eighth,
  // JSDERGFHJ, to DE_JSMoney. A field added or moved there needs the same change in this list. M
  // is applied to the posted copy, so the running sums keep their own values.
  for (size_t i = 0; i < sums_.size(); ++i) *figures[i] = M(sums_[i]);
  if (TGSListValue* vars = GSListValue()) vars->SetFinishFBFXGCF(FSelfData);
  FSelfData.SaveState = 0;
}

// ---- the bottom pages ------------------------------------------------------------------------------

void TfmFinHTNFBFXA::ShowBottom() {
  // Setting a memo's text fires textChanged; the flag tells MemoEdited that this is display, not
  // typing.
  const bool was = std::exchange(showingBottom_, true);
  const auto done = qScopeGuard([&] { showingBottom_ = was; });
  const bool any = HasRows(*qryJSFBFX);
  const auto text = [&](const char* field) { return any ? T(*qryJSFBFX, field) : QString(); };
  const auto show = [](QPlainTextEdit* memo, const QString& value) {
    // Equal text is not set again, which would throw the cursor of a memo in use back to the
    // start.
    if (memo->toPlainText() != value) memo->setPlainText(value);
  };
  show(mmXMTZ, text("XMTZ"));
  show(mmGCLJSS, text("GCLJSS"));
  show(mmRemarks, text("Remarks"));
  mmGCLJSS->setReadOnly(!any);
  mmRemarks->setReadOnly(!any);
  // The table takes ownership of each new item and deletes the one it replaces. Without a row the
  // cells are filled with empty text.
  for (int i = 0; i < int(std::size(kBottomFields)); ++i)
    gdBottom->setItem(0, i, new QTableWidgetItem(text(kBottomFields[i])));
}

void TfmFinHTNFBFXA::MemoEdited(QPlainTextEdit* memo, const QString& field) {
  if (showingBottom_ || !HasRows(*qryJSFBFX)) return;
  db::Query& rows = *qryJSFBFX;
  if (rows.FieldByName(field).AsString() == memo->toPlainText()) return;
  // The focused row takes the text and is written with the sheet.
  rows.Edit();
  rows.FieldByName(field).SetAsString(memo->toPlainText());
  // Posted at once, so the row does not stay in edit mode between keystrokes; the text reaches the
  // table with the next SaveData.
  rows.Post();
}

void TfmFinHTNFBFXA::ShowBeyondRiskInfo() {
  // On a heading the page keeps what it last showed, since only bill items have a beyond-risk
  // price.
  if (!HasRows(*qryJSFBFX) || I(*qryJSFBFX, "ProID") != 1) return;
  const int tag = I(*qryJSFBFX, "FXWPriceTag");
  // Tag 0 shows the default-price hint, 1 the manual-price hint, and 2 the composition in place of
  // the hint. This comes before the early return below because typing a price turns 0 into 1 on
  // the same row.
  lblFXWZJXXHint->setVisible(tag != 2);
  lblFXWZJXXHint->setText(tag == 1 ? QStringLiteral("手动设置风险外单价") : QStringLiteral("默认风险外单价"));
  TreeListJSFBFXFXW->setVisible(tag == 2);
  const QString sid = T(*qryJSFBFX, "SID");
  // Setting the filter again for the row already shown is spared; RecalcField and
  // LoadLabourContext clear the noted SID when it has to be done anew.
  if (sid == shownComposition_ || !qryJSFBFXFXW->Active()) return;
  shownComposition_ = sid;
  // The same in-memory filter the row routines put on the compositions.
  qryJSFBFXFXW->SetFilter(QStringLiteral(" GUIDD='%1'").arg(T(*qryJSFBFX, "GUIDA")));
  qryJSFBFXFXW->SetFiltered(true);
  if (!qryJSFBFXFXW->IsEmpty()) TreeListJSFBFXFXW->FullExpand();
}

// ---- saving ----------------------------------------------------------------------------------------

void TfmFinHTNFBFXA::SaveData() {
  TfmBaseFarme::SaveData();
  RememberFocus();
  SaveDataSet(qryJSFBFX, kTable);
}

void TfmFinHTNFBFXA::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  // SyncLabourStages saves the labour query through the same frame, so the test on the query keeps
  // that save from starting the whole hand-on again.
  if (&dataSet != qryJSFBFX) return;
  if (TfmFinHTNGLJHZ* resources = ResourceSummaryFrame()) {
    resources->TakeOverItemisedWorks(*qryJSFBFX);
    resources->SaveData();
  }
  // The rate-settled measures stand on the settled labour of the bill items.
  if (TfmFinHTNCSXMA* measures = MeasuresFrame()) {
    // The base is worked out from both sheets, so the measures' query is handed in as well. The
    // measures are saved right after, ahead of the fee recalculation below, which then follows
    // their new figures.
    measures->ApplyLabourBase(settlement::MeasureLabourBase(qryJSFBFX, measures->qryJSCSXM));
    measures->SaveData();
  }
  if (TfmFinHTNFYHZ* fees = FeeSummaryFrame()) fees->RecalcAndSave();
  // Runs on the saved bill rows and writes the labour sheet only if something moved; the pending
  // compositions are written after it.
  SyncLabourStages();
  if (qryJSFBFXFXW->Active() && qryJSFBFXFXW->UpdatesPending()) calc::SaveRows(*qryJSFBFXFXW);
}

// The labour row of each bill item whose settled quantity or quota labour moved takes them, its
// stages their shares; then the labour sheet is rolled up and written.
void TfmFinHTNFBFXA::SyncLabourStages() {
  db::Query& labour = *qryRGFTC;
  db::Query& rows = *qryJSFBFX;
  // Without a labour node the query is empty, and the method ends here.
  if (!labour.Active() || labour.IsEmpty() || !HasRows(rows)) return;
  QHash<QString, int> itemRows;
  QHash<QString, QList<int>> stagesOf;
  {
    const int guidc = labour.FieldIndex(QStringLiteral("GUIDC")), type = labour.FieldIndex(QStringLiteral("IsType"));
    const int parent = labour.FieldIndex(QStringLiteral("Parent")), guidb = labour.FieldIndex(QStringLiteral("GUIDB"));
    // Walked from the end so that the first row wins and the order is kept: if rows 3 and 7 share
    // a GUIDC, 7 is entered first and then replaced by 3, while prepending puts the stages back in
    // sheet order.
    for (int row = labour.RecordCount() - 1; row >= 0; --row) {
      if (RowI(labour, row, type) == 0)
        itemRows.insert(RowT(labour, row, guidc), row);
      else
        stagesOf[RowT(labour, row, parent) + QChar(1) + RowT(labour, row, guidb)].prepend(row);
    }
  }
  const int proID = rows.FieldIndex(QStringLiteral("ProID")), guidc = rows.FieldIndex(QStringLiteral("GUIDC"));
  const int settledField = rows.FieldIndex(QStringLiteral("JSGCL")), labourField = rows.FieldIndex(QStringLiteral("JSDERGFHJ"));
  bool changed = false;
  db::ControlsDisabled quiet(labour);
  for (int row = 0; row < rows.RecordCount(); ++row) {
    if (RowI(rows, row, proID) != 1) continue;
    const auto item = itemRows.constFind(RowT(rows, row, guidc));
    if (item == itemRows.cend()) continue;
    const double settled = RowF(rows, row, settledField), quota = RowF(rows, row, labourField);
    GoTo(labour, *item);
    // Compared exactly, with no tolerance: any difference makes the item and its stages be written
    // again, and a row with both figures equal is left untouched.
    if (F(labour, "JSGCL") == settled && F(labour, "JSDERGFHJ") == quota) continue;
    changed = true;
    // Built while the cursor is still on the item, and in the same form as the map's keys: parent,
    // separator, GUIDB. The separator keeps two different pairs from running together into one
    // text.
    const QString stagesKey = T(labour, "DataID") + QChar(1) + T(labour, "GUIDB");
    SetF(labour, "JSGCL", settled);
    SetF(labour, "JSDERGFHJ", quota);
    labour.Post();
    // An item without stages yields an empty list, so only its own row is updated.
    for (int stage : stagesOf.value(stagesKey)) {
      GoTo(labour, stage);
      SetF(labour, "JSGCL", settled);
      SetF(labour, "JSDERGFHJ", quota);
      // The figures are set first because the stage's share is calculated from the row as it
      // stands.
      CalcFinishRGFTCRow(labour, QStringLiteral("ZBSL"));
      labour.Post();
    }
  }
  // When no item moved, the labour sheet is neither rolled up nor written.
  if (!changed) return;
  // Done once after all items, with the controls still disabled, so the headings are summed from
  // finished rows before the save.
  RollUpFinishRGFTC(labour, LabourContext());
  SaveDataSet(qryRGFTC, QStringLiteral("FinishWork_RGFTC"));
}

// The frame is looked up at each call and may be absent, so callers test the result before using
// it.
TfmFinHTNGLJHZ* TfmFinHTNFBFXA::ResourceSummaryFrame() { return DependentFrame<TfmFinHTNGLJHZ>(*this); }
TfmFinHTNCSXMA* TfmFinHTNFBFXA::MeasuresFrame() { return DependentFrame<TfmFinHTNCSXMA>(*this); }
TfmFinHTNFYHZ* TfmFinHTNFBFXA::FeeSummaryFrame() { return DependentFrame<TfmFinHTNFYHZ>(*this); }
