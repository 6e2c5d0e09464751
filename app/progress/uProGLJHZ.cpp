/*
 * Keeps the resource summary rows of one node, contract and period in step with the sheets they
 * are summed from. LoadData opens the rows and resets the summary context. The TakeOver... entry
 * points reduce a source sheet to sums keyed by name, specification and unit, and TakeOver writes
 * them into the rows as the "_FB" or the "_CS" part. RecalcTotals then works out the figures of
 * the rows from both parts and passes on the owner-supplied total. closed_, set at each load,
 * turns gathering and recalculation into no-ops.
 */
#include "app/progress/uProGLJHZ.h"

#include "app/calc/uProgreAdjust.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreBandedGrid.h"
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreRowRules.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgreTables.h"
#include "platform/db/Query.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QVBoxLayout>

using progress::TSheetGrid;

TfmProGLJHZ::TfmProGLJHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryHTNGLJHZ = CreateQuery(QStringLiteral("qryHTNGLJHZ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdHTNGLJHZ = new widgets::TreeList(this);
  gdHTNGLJHZ->setObjectName(QStringLiteral("gdHTNGLJHZ"));
  const std::vector<progress::TColumnBand> bands = {
      {"材料信息", {{"Code", "编码", 80}, {"Name", "名称", 140}, {"GGXH", "规格型号", 90}, {"Unit", "单位", 45}, {"Price", "单价", 0}}},
      {"预算合同", {{"YSHTGCL", "数量", 80}, {"YSHTDJ", "单价", 75}, {"YSHTHJ", "合价", 90}}},
      {"申报", {{"SBL", "申报量", 80}, {"SBBL", "申报比例(%)", 80}, {"SBMoney", "申报金额", 90}}},
      {"审定", {{"SDL", "审定量", 80}, {"SDBL", "审定比例(%)", 80}, {"SDHJ", "审定合价", 90}}},
      {"累计(累计到本期完成量)", {{"LJL", "累计量", 80}, {"LJBL", "累计比例(%)", 80}, {"LJMoney", "累计金额", 90}}},
      {"剩余", {{"SYL", "剩余量", 80}, {"SYBL", "剩余比例(%)", 80}, {"SYMoney", "剩余金额", 90}}},
      {"审核差额", {{"SHCELC", "审核差额量差", 95}, {"SHCEHJC", "审核差额合价差", 105}}},
      {"其它", {{"Remarks", "备注", 120}, {"GUIDC", "GUIDC", 0}, {"gdBkColor", "gdBkColor", 0}}},
  };
  // Remarks is the only field passed on as typed; the figures come from taking over and
  // recalculating.
  const auto typed = [](const QString& field) { return field == QLatin1String("Remarks"); };
  progress::BuildBandColumns(*gdHTNGLJHZ, bands, TSheetGrid::Resources, typed);
  progress::PaintAsSheet(*gdHTNGLJHZ, TSheetGrid::Resources);
  // GUIDC is the key of a row and GUIDD the key of its parent; "-1" stands for the root.
  gdHTNGLJHZ->SetDataSet(qryHTNGLJHZ, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QStringLiteral("-1"));
  layout->addWidget(gdHTNGLJHZ);

  pmHTNGLJHZ = new QMenu(this);
  pmHTNGLJHZ->setObjectName(QStringLiteral("pmHTNGLJHZ"));
  act_GLJHZ_ReSum = new QAction(QStringLiteral("重新计算汇总"), this);
  act_GLJHZ_ReSum->setObjectName(QStringLiteral("act_GLJHZ_ReSum"));
  pmHTNGLJHZ->addAction(act_GLJHZ_ReSum);
  connect(act_GLJHZ_ReSum, &QAction::triggered, this, [this] { act_GLJHZ_ReSumExecute(); });
  // Qt emits customContextMenuRequested only under this policy; without it the handler below would
  // not run.
  gdHTNGLJHZ->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdHTNGLJHZ, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmHTNGLJHZ->popup(gdHTNGLJHZ->mapToGlobal(pos)); });
}

// The body of this destructor runs before the base class is torn down and before Qt deletes the
// child widgets, so the grid lets go of the query while both still exist.
TfmProGLJHZ::~TfmProGLJHZ() { gdHTNGLJHZ->SetDataSet(nullptr, {}, {}, {}); }

void TfmProGLJHZ::LoadData(TSelfData context) {
  // context is moved from here, so everything below has to read FSelfData.
  TfmBaseFarme::LoadData(std::move(context));
  closed_ = IsPeriodClosed(FSelfData);
  // closed_ is already set at this point. With a period of 0 or less this method opens no rows and
  // leaves the summary context as it was.
  if (FSelfData.Period <= 0) return;
  OpenSQLData(qryHTNGLJHZ,
              QStringLiteral("Select * from ProgreHTNGLJHZ Where IsDel = 0 and Period = :p and GUIDB = :n and GUIDE = :c"),
              {{QStringLiteral("p"), FSelfData.Period},
               {QStringLiteral("n"), FSelfData.TreeGUIDA},
               {QStringLiteral("c"), FSelfData.HTGUID}});
  TSelfData& summary = SummaryContext();
  // Cleared before the keys are copied, so that an amount belonging to the node shown before
  // cannot pass for one of this node. RecalcTotals fills in the new total.
  summary = TSelfData{};
  summary.NavBarTreeGUIDA = FSelfData.NavBarTreeGUIDA;
  summary.NavBarTreeGUIDB = FSelfData.NavBarTreeGUIDB;
  summary.TreeGUIDA = FSelfData.TreeGUIDA;
  summary.TreeGUIDB = FSelfData.TreeGUIDB;
  summary.TreeGUIDC = FSelfData.TreeGUIDC;
  summary.Period = FSelfData.Period;
  summary.HTGUID = FSelfData.HTGUID;
}

void TfmProGLJHZ::SaveData() { SaveDataSet(qryHTNGLJHZ, QStringLiteral("ProgreHTNGLJHZ")); }

// The name test keeps the synchronisation to saves of this sheet. It is given FSelfData, so it
// works with the keys of the last load.
void TfmProGLJHZ::AfterSaveDataSet(db::DataSet& dataSet) {
  if (dataSet.Name() == QLatin1String("qryHTNGLJHZ")) JDZFSynCLFTCList(FSelfData);
}

// Replaces one part, chosen by suffix, in all rows of the sheet and not just in the matching ones.
// For example, if two rows share a key whose sum is 12, the first receives the 12 and the second
// an empty part, so that the sheet as a whole counts it once.
void TfmProGLJHZ::TakeOver(const progress::TResourceSumsByKey& sums, const char* suffix, int mode) {
  db::Query& rows = *qryHTNGLJHZ;
  if (closed_ || !rows.Active()) return;
  {
    // The surrounding braces end this walk before RecalcTotals starts its own on the same query.
    progress::TSheetWalk walk(rows);
    const int name = rows.FieldIndex(QStringLiteral("Name"));
    const int spec = rows.FieldIndex(QStringLiteral("GGXH"));
    const int unit = rows.FieldIndex(QStringLiteral("Unit"));
    // A resource listed twice takes its sums once, as the recalculation gives them.
    QSet<QString> used;
    for (int row = 0; row < rows.RecordCount(); ++row) {
      const QString key = progress::ResourceSumKey(progress::TextAt(rows, row, name), progress::TextAt(rows, row, spec),
                                                   progress::TextAt(rows, row, unit));
      // Made afresh for each row. Without a match, or at a repeated key, it stays at its default
      // and is still written, so figures of an earlier take-over do not linger for a resource that
      // has left the source sheet.
      progre::TResourceSums part;
      if (const auto it = sums.constFind(key); it != sums.cend() && !used.contains(key)) {
        used.insert(key);
        part = *it;
      }
      walk.Edit(row);
      progre::PutResourcePart(rows, part, suffix);
      rows.Post();
    }
  }
  // act_GLJHZ_ReSumExecute passes 2 for both parts, so the totals are worked out once, when both
  // are in place.
  if (mode != 2) RecalcTotals();
}

// Sums the rows held by the tree; TakeOverItemisedWorkRows does the same for a dataset. Both end
// in the "_FB" part, so the later call replaces the earlier one.
void TfmProGLJHZ::TakeOverItemisedWorks(int mode, TFrameTreeList& treeList) {
  progress::TResourceSumsByKey sums;
  progress::SumResourceRows(progress::TTreeListRows(treeList), sums);
  TakeOver(sums, "_FB", mode);
}

void TfmProGLJHZ::TakeOverMeasures(int mode, TFrameTreeList& treeList) {
  progress::TResourceSumsByKey sums;
  // Only the unit-price measures carry resource rows of their own.
  progress::SumResourceRows(progress::TTreeListRows(treeList), sums, 1);
  TakeOver(sums, "_CS", mode);
}

void TfmProGLJHZ::TakeOverItemisedWorkRows(int mode, db::DataSet& rows) {
  progress::TResourceSumsByKey sums;
  progress::SumResourceRows(progress::TDataSetRows(rows), sums);
  TakeOver(sums, "_FB", mode);
}

void TfmProGLJHZ::TakeOverMeasureRows(int mode, db::DataSet& rows) {
  progress::TResourceSumsByKey sums;
  // The 1 is the same restriction to unit-price measures that TakeOverMeasures applies.
  progress::SumResourceRows(progress::TDataSetRows(rows), sums, 1);
  TakeOver(sums, "_CS", mode);
}

void TfmProGLJHZ::RecalcTotals() {
  db::Query& rows = *qryHTNGLJHZ;
  if (closed_ || !rows.Active()) return;
  {
    progress::TSheetWalk walk(rows);
    for (int row = 0; row < rows.RecordCount(); ++row) {
      walk.Edit(row);
      progre::PutResourceTotals(rows);
      rows.Post();
    }
  }
  // Runs after the loop, when all rows are posted, so that the total is built from the new figures
  // and not from a mixture of old and new.
  progress::PutOwnerSuppliedTotals(progress::TDataSetRows(rows), SummaryContext());
}

// Works on the current row alone. The owner-supplied total in SummaryContext is renewed by
// RecalcTotals, not here.
void TfmProGLJHZ::RecalcField(const QString& field) {
  if (closed_ || !qryHTNGLJHZ->Active() || qryHTNGLJHZ->IsEmpty()) return;
  calc::DataSetRow row(*qryHTNGLJHZ);
  progress::RecalcGLJHZRow(row, field);
  qryHTNGLJHZ->Post();
}

void TfmProGLJHZ::act_GLJHZ_ReSumExecute() {
  if (closed_ || !qryHTNGLJHZ->Active()) return;
  // Holds until the method returns, so the bound views do not follow the many single posts made by
  // the two take-overs and the recalculation.
  const db::ControlsDisabled quiet(*qryHTNGLJHZ);
  const db::Params params{{QStringLiteral("p"), FSelfData.Period},
                          {QStringLiteral("c"), FSelfData.HTGUID},
                          {QStringLiteral("n"), FSelfData.TreeGUIDA}};
  // Shared by both statements, hence the leading space and the same three parameters for each
  // query.
  const QString where = QStringLiteral(" Where IsDel = 0 and Period = :p and ProID = 3 and GUIDE = :c and GUIDB = :n");
  db::Query items, measures;
  // Both queries borrow the connection of the sheet, so they read from the database the sheet
  // itself came from.
  items.SetConnection(qryHTNGLJHZ->GetConnection());
  measures.SetConnection(qryHTNGLJHZ->GetConnection());
  // A table name cannot be bound as a parameter, so the table of the contract goes into the
  // statement as quoted text.
  items.SetSQL(QStringLiteral("Select * from ") + progress::QuotedItemTable(FSelfData.HTGUID) + where);
  measures.SetSQL(QStringLiteral("Select * from ProgreHTNCSXM") + where + QStringLiteral(" and IsType = 1"));
  for (db::Query* q : {&items, &measures}) {
    for (const auto& [name, value] : params) q->SetParam(name, value);
    q->Open();
  }
  TakeOverItemisedWorkRows(2, items);
  TakeOverMeasureRows(2, measures);
  RecalcTotals();
}
