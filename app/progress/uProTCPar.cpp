/*
 * Shows the adjustment money of a tree node and its subtree in a grid that takes no edits. The
 * constructor builds the grid over a query that is not open yet; LoadData turns the frame's
 * context into summary keys, opens the statement for kind_ and indents the names by depth. The two
 * classes at the end supply the kind and the object names.
 */
#include "app/progress/uProTCPar.h"

#include "app/progress/uProgreAdjustShared.h"
#include "app/progress/uProgreAdjustSummary.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QVBoxLayout>

TfmAdjustOverview::TfmAdjustOverview(int kind, const QString& queryName, const QString& gridName, QWidget* parent)
    : TfmBaseFarme(parent), kind_(kind) {
  // Shown only: never hooked, never saved.
  qrySumMoney = CreateQuery(queryName, -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdSumMoney = new widgets::GridView(this);
  gdSumMoney->setObjectName(gridName);
  const struct {
    const char* caption;
    const char* field;
    int width;
  } columns[] = {{"编码", "Code", 0}, {"费用名称", "Name", 260}, {"调差金额", "SDMoney", 120}, {"GUIDA", "GUIDA", 0}};
  // A width of 0 marks a hidden column, which is created with a stand-by width of 60 and then made
  // invisible; its field stays reachable through the grid.
  for (const auto& c : columns) {
    const QString field = QLatin1String(c.field);
    widgets::GridColumn* column = gdSumMoney->CreateColumn(gridName + field, QString::fromUtf8(c.caption), field,
                                                           c.width > 0 ? c.width : 60);
    column->SetEditing(false);
    if (c.width == 0) column->SetVisible(false);
    if (field == QLatin1String("SDMoney")) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
    }
  }
  gdSumMoney->SetRowHeight(22);
  gdSumMoney->SetHeaderHeight(25);
  gdSumMoney->SetIndicatorVisible(true);
  gdSumMoney->SetIndicatorWidth(40);
  widgets::ViewOptions options = gdSumMoney->Options();
  options.editing = false;
  gdSumMoney->SetOptions(options);
  gdSumMoney->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawGridIndicator(*gdSumMoney, info);
  };
  gdSumMoney->SetDataSet(qrySumMoney);
  layout->addWidget(gdSumMoney);
}

// Detaches the grid so that it no longer refers to the query while the frame is torn down.
TfmAdjustOverview::~TfmAdjustOverview() { gdSumMoney->SetDataSet(nullptr); }

void TfmAdjustOverview::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  progress::TAdjustSummaryKeys keys{FSelfData.NavBarTreeGUIDA, FSelfData.NavBarTreeGUIDB, FSelfData.HTGUID,
                                    FSelfData.DataID, FSelfData.Period, false};
  // Labour only: a node with CJZLeve 1 is a project, and its rows are further limited to the
  // period. A node that is not found leaves Project false. The material statement filters by
  // period in any case.
  if (kind_ == 2) {
    const std::vector<QVariantList> node =
        progress::TPreparedStatement(QStringLiteral("Select CJZLeve From ProgreChildTree Where GUIDA = :n"))
            .Rows({{QStringLiteral("n"), FSelfData.TreeGUIDA}});
    keys.Project = !node.empty() && node.front().value(0).toInt() == 1;
  }
  const progress::TAdjustSummaryStatement sql = progress::AdjustSummaryStatement(kind_, keys);
  if (!OpenSQLData(qrySumMoney, sql.Sql, sql.Params) || qrySumMoney->IsEmpty()) return;
  {
    const db::ControlsDisabled quiet(*qrySumMoney);
    qrySumMoney->First();
    // Needs the cursor on the first row, whose Level becomes the zero point: with a first Level of
    // 2, a row of Level 4 is indented by 2. The loop leaves the cursor past the end, hence the
    // First after the block.
    progress::IndentSummaryNames(*qrySumMoney, int(qrySumMoney->FieldByName(QStringLiteral("Level")).AsInteger()));
  }
  qrySumMoney->First();
}

TfmProRGFTCPar::TfmProRGFTCPar(QWidget* parent)
    : TfmAdjustOverview(2, QStringLiteral("qryRGFTCSumMoney"), QStringLiteral("gdRGFTCMoney"), parent) {}

TfmCLFTCPar::TfmCLFTCPar(QWidget* parent)
    : TfmAdjustOverview(5, QStringLiteral("qryCLFTCSumMoney"), QStringLiteral("gdCLFTCMoney"), parent) {}
