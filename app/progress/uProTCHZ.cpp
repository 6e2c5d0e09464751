/*
 * Shows and recalculates the fee items of a unit work's price adjustment, with one frame serving
 * the labour and the material sheet by its kind. LoadData opens the stored items and creates them
 * when there are none; typed bases and rates pass through EditFee. The row labelled as total is
 * what leaves the sheet: PostTotal copies its money into the context and hands it on, followed by
 * the contract's fee summary. A save reaches PostTotal through AfterSaveDataSet, and
 * RecalcAndSave, called by the detail sheets, uses posted_ to learn whether that happened.
 */
#include "app/progress/uProTCHZ.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreAdjustFees.h"
#include "app/progress/uProgreAdjustShared.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Matched against the Label field to find the total row; without such a row PostTotal hands
// nothing on.
const QString kFeeTotal = QStringLiteral("合计");

}  // namespace

TfmAdjustFeeFrame::TfmAdjustFeeFrame(int kind, const QString& queryName, const QString& gridName, QWidget* parent)
    : TfmBaseFarme(parent), kind_(kind) {
  qryFees = CreateQuery(queryName);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdFees = new widgets::TreeList(this);
  gdFees->setObjectName(gridName);
  const bool labour = kind == progress::kLabourFeeItems;
  // The kind changes captions and rights: code and name can be typed on the material sheet but not
  // on the labour one. The last entry has no band and width 0, which makes GUIDA a hidden column
  // that the tree still needs as its key.
  const struct {
    const char* band;
    const char* field;
    int width;
    bool editable;
  } columns[] = {{labour ? "费用编码" : "费用编号", "Code", 80, !labour},
                 {"费用名称", "Name", 200, !labour},
                 {labour ? "计算公式" : "计算基础", "JSJC", 220, true},
                 {"费率(%)", "Tax", 70, true},
                 {"金额", "Money", 110, false},
                 {"备注", "Remark", 140, true},
                 {nullptr, "GUIDA", 0, false}};
  gdFees->BeginUpdate();
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    // Without a band caption the field name serves as caption, and width 0 is replaced by 60
    // because the column is hidden further down instead.
    widgets::GridColumn* column = gdFees->CreateColumn(gridName + field, QString::fromUtf8(c.band ? c.band : c.field),
                                                       field, c.width > 0 ? c.width : 60);
    if (c.band) {
      const bool fixed = labour && field == QLatin1String("Code");
      column->SetBandIndex(
          gdFees->CreateBand(QString::fromUtf8(c.band), fixed ? widgets::BandFixed::Left : widgets::BandFixed::None)
              ->Index());
    }
    column->SetEditing(c.editable);
    if (c.width == 0) column->SetVisible(false);
    if (field == QLatin1String("JSJC")) {
      // Its button has nothing to do.
      column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
    } else if (field == QLatin1String("Tax") || field == QLatin1String("Money")) {
      widgets::EditorProperties right = widgets::EditorProperties::Of(widgets::EditorKind::Text);
      right.alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->SetProperties(right);
      const int textKind = field == QLatin1String("Tax") ? 4 : 0;
      column->OnGetDisplayText = [textKind](const QModelIndex&, QString& text) { FormatRateText(text, textKind); };
    }
  }
  gdFees->EndUpdate();
  gdFees->SetHeaderVisible(false);
  gdFees->SetBandHeight(25);
  gdFees->SetRowHeight(22);
  gdFees->SetIndicatorVisible(true);
  gdFees->SetIndicatorWidth(40);
  gdFees->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdFees, info); };
  gdFees->SetDataSet(qryFees, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("-1"));
  layout->addWidget(gdFees);

  // Both fee sheets offer the labour one's two commands.
  pmFees = new QMenu(this);
  pmFees->setObjectName(QStringLiteral("pm") + gridName);
  actReSum = new QAction(QStringLiteral("重新计算汇总"), this);
  actReSum->setObjectName(labour ? QStringLiteral("actRGFTCReSum") : QStringLiteral("actCLFTCReSum"));
  actReloadFees = new QAction(QStringLiteral("重新加载取费项"), this);
  actReloadFees->setObjectName(labour ? QStringLiteral("actReRGFQF") : QStringLiteral("actReCLFQF"));
  pmFees->addAction(actReSum);
  pmFees->addSeparator();
  pmFees->addAction(actReloadFees);
  connect(actReSum, &QAction::triggered, this, [this] { ReSum(); });
  connect(actReloadFees, &QAction::triggered, this, [this] { ReloadFeeItems(); });
  gdFees->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdFees, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmFees->popup(gdFees->mapToGlobal(pos)); });

  // Base and rate go through EditFee because other figures depend on them. Code, name and remark
  // are not routed, as no calculation here starts from them.
  progress::RouteTypedTexts(*qryFees, {QStringLiteral("JSJC"), QStringLiteral("Tax")},
                            [this](const QString& field, const QString& text) { EditFee(field, text); });
}

// Detaches the grid while it and the query both still exist, so their later order of destruction
// does not matter.
TfmAdjustFeeFrame::~TfmAdjustFeeFrame() { gdFees->SetDataSet(nullptr, {}, {}, {}); }

void TfmAdjustFeeFrame::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  closed_ = IsPeriodClosed(FSelfData);
  if (FSelfData.Period <= 0 || FSelfData.TreeGUIDA.isEmpty()) return;
  const QString sql = QStringLiteral("SELECT * from ProgreTCQFB where IsDel >= 0 and GUIDB = :n Order By SID");
  const db::Params params{{QStringLiteral("n"), FSelfData.TreeGUIDA}};
  OpenQuery(qryFees, sql, params);
  if (!qryFees->Active()) return;
  // Stored items are shown as they are; opening the sheet does not recalculate them.
  if (!qryFees->IsEmpty()) {
    qryFees->First();
    return;
  }
  // A closed period without items stays empty, since creating them would write to it.
  if (closed_) return;
  Guarded(QStringLiteral("BuildFeeItems"), [&] {
    // The false asks for a first creation, where ReloadFeeItems passes true. The query is read
    // again only if items were created.
    if (progress::CreateAdjustFeeItems(kind_, FSelfData.TreeGUIDA, false, FSelfData.NavBarTreeGUIDA, FSelfData.HTGUID))
      ReopenQuery(qryFees);
  });
}

void TfmAdjustFeeFrame::SaveData() { SaveDataSet(qryFees, QStringLiteral("ProgreTCQFB")); }

void TfmAdjustFeeFrame::AfterSaveDataSet(db::DataSet& dataSet) {
  Q_UNUSED(dataSet);
  // This is how a save that wrote rows sets posted_ for RecalcAndSave.
  PostTotal();
}

bool TfmAdjustFeeFrame::EditFee(const QString& field, const QString& text) {
  db::Query& fees = *qryFees;
  // An entry that arrives while another is being worked out is refused, so figures written by the
  // calculation cannot start it again.
  if (calculating_ || closed_ || !fees.Active() || fees.IsEmpty()) return false;
  // Resets the flag on an exception too; otherwise the sheet would refuse further entries.
  const QScopedValueRollback<bool> guard(calculating_, true);
  return progress::TypeAdjustFeeItem(fees, FSelfData, field, text);
}

bool TfmAdjustFeeFrame::PostTotal() {
  // Set before the checks, so it means that posting was tried, not that it succeeded.
  // RecalcAndSave then does not repeat an attempt that found no total row.
  posted_ = true;
  db::Query& fees = *qryFees;
  if (closed_ || !fees.Active() || fees.IsEmpty()) return false;
  const int total = fees.FindRow(QStringLiteral("Label"), kFeeTotal);
  if (total < 0) return false;
  // Money and time stamp go into the context first, because the call below receives the context as
  // it stands.
  FSelfData.SBMoney = fees.RowValue(total, fees.FieldIndex(QStringLiteral("Money"))).toDouble();
  FSelfData.UpdateA = NowStamp();
  // Keeps bound controls from following the dataset while the total is posted; they are released
  // on return.
  const db::ControlsDisabled quiet(fees);
  // The fee summary is passed in as a callback and gets its own copy of the context, so it cannot
  // change this frame's.
  return progress::PostAdjustFeeTotal(kind_, fees, FSelfData, [](TSelfData c) { CalcProgreFYHZ(c); });
}

void TfmAdjustFeeFrame::RecalcAndSave() {
  if (closed_ || !qryFees->Active()) return;
  progress::CalcAdjustFeeItems(FSelfData, *qryFees);
  // Cleared right before the save, so that a true afterwards can only come from this save. If two
  // items changed, the save posts the total and the call below is skipped; if none changed, the
  // call below posts it.
  posted_ = false;
  SaveData();
  // Items that came out as they were stored write nothing; the total is posted all the same.
  if (!posted_) PostTotal();
}

void TfmAdjustFeeFrame::ReSum() {
  if (closed_) return;
  Guarded(QStringLiteral("actReSumExecute"), [this] {
    progress::CalcAdjustFeeItems(FSelfData, *qryFees);
    // Posts directly without SaveData, so this command does not depend on AfterSaveDataSet.
    PostTotal();
  });
}

void TfmAdjustFeeFrame::ReloadFeeItems() {
  if (closed_ || FSelfData.TreeGUIDA.isEmpty() || !qryFees->Active()) return;
  Guarded(QStringLiteral("actReloadFeesExecute"), [this] {
    progress::CreateAdjustFeeItems(kind_, FSelfData.TreeGUIDA, true, FSelfData.NavBarTreeGUIDA, FSelfData.HTGUID);
    // The items were replaced in the table, so the query has to be read again before the
    // calculation, which works on the query's rows.
    ReopenQuery(qryFees);
    progress::CalcAdjustFeeItems(FSelfData, *qryFees);
    PostTotal();
  });
}

// Runs work that may throw and logs a failure under the actual class's name. What happens next
// depends on the caller: inside a project transaction the exception goes on, outside it the user
// gets a message and the method returns normally.
void TfmAdjustFeeFrame::Guarded(const QString& routine, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    // Rolled back; inside a save the writer that runs it tells the user.
    WriteLog(metaObject()->className() + QStringLiteral(".") + routine, ErrorText(e));
    // Swallowing the exception here would let the surrounding save carry on as if the calculation
    // had succeeded.
    if (ProjectTransactionActive()) throw;
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("计算出错！"), ErrorText(e)), 3);
  }
}

// A type of its own lets the labour sheet ask for this frame by class. The grid name also begins
// the column and menu names, so changing it renames those too.
TfmProRGFTCHZ::TfmProRGFTCHZ(QWidget* parent)
    : TfmAdjustFeeFrame(progress::kLabourFeeItems, QStringLiteral("qryRGFTCQF"), QStringLiteral("TreeList_RGFTCQF"),
                        parent) {}

// Differs from the labour frame in the kind and the names alone; loading, calculating and posting
// are the base's.
TfmCLFTCHZ::TfmCLFTCHZ(QWidget* parent)
    : TfmAdjustFeeFrame(progress::kMaterialFeeItems, QStringLiteral("qryCLTCQF"), QStringLiteral("TreeList_CLTZQF"),
                        parent) {}
