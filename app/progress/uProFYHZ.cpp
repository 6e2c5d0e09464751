/*
 * Shows the fee rows of a unit work in a tree grid bound directly to their query, and carries
 * their total on after a save. RecalcAndSave is the way in for other sheets: it works out the
 * rows, saves them and makes sure the total follows. A save that writes rows comes back through
 * AfterSaveDataSet to ReSumFeeSummary, which the context menu calls too. The flag resummed_ links
 * these steps, so that the total is neither forgotten nor carried on twice.
 */
#include "app/progress/uProFYHZ.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreFeeTotals.h"
#include "app/tools/uDataModule.h"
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
#include <QVBoxLayout>

TfmProFYHZ::TfmProFYHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryHTNFYHZ = CreateQuery(QStringLiteral("qryHTNFYHZ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdHTNFYHZ = new widgets::TreeList(this);
  gdHTNFYHZ->setObjectName(QStringLiteral("gdHTNFYHZ"));
  // A width of 0 marks a helper column: it has no band, is created with a stand-by width of 60 and
  // then hidden. The grid still needs both, GUIDA as the row key and gdBkColor as a loaded field.
  const struct {
    const char* band;
    const char* field;
    int width;
    bool editable;
  } columns[] = {{"费用编号", "Code", 80, false},     {"费用名称", "name", 220, false},  {"公式", "JSGS", 160, true},
                 {"费率", "FL", 60, true},            {"合同金额", "YSMoney", 100, false}, {"申报金额", "SBMoney", 100, false},
                 {"审定金额", "SDMoney", 100, false}, {"累计金额", "LJMoney", 100, false}, {"剩余金额", "SYMoney", 100, false},
                 {nullptr, "GUIDA", 0, false},         {nullptr, "gdBkColor", 0, false}};
  gdHTNFYHZ->BeginUpdate();
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    widgets::GridColumn* column =
        gdHTNFYHZ->CreateColumn(QStringLiteral("gdHTNFYHZ") + field, QString::fromUtf8(c.band ? c.band : c.field), field,
                                c.width > 0 ? c.width : 60);
    // Every visible column sits in a band of its own that carries the caption, which is why the
    // column header is switched off below.
    if (c.band) column->SetBandIndex(gdHTNFYHZ->CreateBand(QString::fromUtf8(c.band))->Index());
    column->SetEditing(c.editable);
    if (c.width == 0) column->SetVisible(false);
    if (field == QLatin1String("JSGS")) {
      // Its button has nothing to do.
      column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
    } else if (field == QLatin1String("FL") || field.endsWith(QLatin1String("Money"))) {
      widgets::EditorProperties right = widgets::EditorProperties::Of(widgets::EditorKind::Text);
      right.alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->SetProperties(right);
      // The rate and the amounts differ only in the format number; it is captured by value because
      // the handler outlives this loop.
      const int kind = field == QLatin1String("FL") ? 4 : 0;
      column->OnGetDisplayText = [kind](const QModelIndex&, QString& text) { FormatRateText(text, kind); };
    }
  }
  gdHTNFYHZ->EndUpdate();
  gdHTNFYHZ->SetHeaderVisible(false);
  gdHTNFYHZ->SetBandHeight(25);
  gdHTNFYHZ->SetRowHeight(22);
  gdHTNFYHZ->SetIndicatorVisible(true);
  gdHTNFYHZ->SetIndicatorWidth(45);
  gdHTNFYHZ->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawTreeListIndicator(*gdHTNFYHZ, info);
  };
  gdHTNFYHZ->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) { DrawTreeListCellBkColor(*gdHTNFYHZ, info); };
  gdHTNFYHZ->SetDataSet(qryHTNFYHZ, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("-1"));
  layout->addWidget(gdHTNFYHZ);

  pmHTNFYHZ = new QMenu(this);
  pmHTNFYHZ->setObjectName(QStringLiteral("pmHTNFYHZ"));
  actHTNFYHZ_ReSum = new QAction(QStringLiteral("重新计算汇总"), this);
  actHTNFYHZ_ReSum->setObjectName(QStringLiteral("actHTNFYHZ_ReSum"));
  pmHTNFYHZ->addAction(actHTNFYHZ_ReSum);
  connect(actHTNFYHZ_ReSum, &QAction::triggered, this, [this] { ReSumFeeSummary(); });
  gdHTNFYHZ->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdHTNFYHZ, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmHTNFYHZ->popup(gdHTNFYHZ->mapToGlobal(pos)); });
}

// Unbinds the grid while the query still exists, so that it is not left pointing at a deleted
// dataset.
TfmProFYHZ::~TfmProFYHZ() { gdHTNFYHZ->SetDataSet(nullptr, {}, {}, {}); }

void TfmProFYHZ::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // Read before the period check, so the lock is that of the new node even when no rows are opened
  // for it.
  closed_ = IsPeriodClosed(FSelfData);
  if (FSelfData.Period <= 0) return;
  OpenQuery(qryHTNFYHZ, QStringLiteral("SELECT * from ProgreHTNFYHZ where GUIDB = :n and IsDel = 0 Order by OrderA"),
            {{QStringLiteral("n"), FSelfData.TreeGUIDA}});
}

void TfmProFYHZ::SaveData() { SaveDataSet(qryHTNFYHZ, QStringLiteral("ProgreHTNFYHZ")); }

void TfmProFYHZ::AfterSaveDataSet(db::DataSet& dataSet) {
  Q_UNUSED(dataSet);
  ReSumFeeSummary();
}

void TfmProFYHZ::ReSumFeeSummary() {
  FSelfData.SaveState = 1;
  // Set before the early return and before the work, so an attempt that is skipped or fails also
  // counts, and RecalcAndSave does not start a second one.
  resummed_ = true;
  if (!qryHTNFYHZ->Active() || closed_) return;
  const db::ControlsDisabled quiet(*qryHTNFYHZ);
  try {
    // The period fee summary takes the period's own page into its copy: the frame keeps its node.
    progress::PostInContractFeeTotal(FSelfData, *qryHTNFYHZ, [](TSelfData c) { CalcProgreFYHZ(1, c); });
  } catch (const std::exception& e) {
    // Rolled back; inside a save the writer that runs it tells the user.
    WriteLog(QStringLiteral("TfmProFYHZ.ReSumFeeSummary"), ErrorText(e));
    // Within a running transaction the error has to reach its owner, or the rest of the save would
    // go on without the total. Outside one, as from the menu, it ends here with a message.
    if (ProjectTransactionActive()) throw;
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("汇总出错！"), ErrorText(e)), 3);
  }
}

void TfmProFYHZ::RecalcAndSave() {
  if (closed_ || !qryHTNFYHZ->Active()) return;
  progress::CalcInContractFeeRows(FSelfData, *qryHTNFYHZ);
  // Cleared just before the save; if it is still false afterwards, the save hook has not run.
  resummed_ = false;
  SaveData();
  // Rows that came out as they were stored write nothing; the total is carried on all the same.
  if (!resummed_) ReSumFeeSummary();
}
