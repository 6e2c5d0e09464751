/*
 * Shows a read-only tree of amounts for a project node. The constructor lays out the columns and
 * turns editing off; LoadData looks up the level of the node and lets a shared routine open the
 * rows through the frame's own OpenSQLData. RefreshData repeats that with the stored context.
 */
#include "app/progress/uProHTNPar.h"

#include "app/progress/uProgrePageRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGridDraw.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QVBoxLayout>

TfmProHTNPar::TfmProHTNPar(QWidget* parent) : TfmBaseFarme(parent) {
  // Its names are indented for showing: it is never marked and never written.
  qryHTNParMoney = CreateQuery(QStringLiteral("qryHTNParMoney"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdHTNPar = new widgets::TreeList(this);
  gdHTNPar->setObjectName(QStringLiteral("gdHTNPar"));
  // A width of 0 marks a column that is created but hidden. It still gets a width of 60, the
  // fallback used below.
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"Name", "费用名称", 180}, {"SBMoney", "申报金额", 78}, {"SDMoney", "审定金额", 78},
                 {"LJMoney", "累计金额", 78}, {"SYMoney", "剩余金额", 78}, {"HTMoney", "合同金额", 78},
                 {"Code", "Code", 0},          {"GUIDA", "GUIDA", 0}};
  gdHTNPar->BeginUpdate();
  for (const auto& c : columns) {
    widgets::GridColumn* column = gdHTNPar->CreateColumn(QStringLiteral("gdHTNPar") + QLatin1String(c.field),
                                                         QString::fromUtf8(c.caption), QLatin1String(c.field),
                                                         c.width > 0 ? c.width : 60);
    column->SetEditing(false);
    if (c.width == 0) column->SetVisible(false);
    // Leaves out the name and the hidden keys, so right alignment and blank zeros apply to the
    // five amount columns.
    if (qstrcmp(c.field, "Name") != 0 && c.width > 0) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  }
  gdHTNPar->EndUpdate();
  gdHTNPar->SetRowHeight(22);
  gdHTNPar->SetIndicatorVisible(true);
  gdHTNPar->SetIndicatorWidth(40);
  // Options are changed in a local copy and take effect through SetOptions.
  widgets::ViewOptions options = gdHTNPar->Options();
  options.editing = false;
  gdHTNPar->SetOptions(options);
  gdHTNPar->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*gdHTNPar, info); };
  gdHTNPar->SetDataSet(qryHTNParMoney, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  layout->addWidget(gdHTNPar);
}

// Detaches the tree while it and the query both still exist.
TfmProHTNPar::~TfmProHTNPar() { gdHTNPar->SetDataSet(nullptr, {}, {}, {}); }

void TfmProHTNPar::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // An invalid or non-numeric result, such as that of a node without a tree row, becomes level 0
  // through toInt.
  const int level = dmData()
                        .ConJS
                        .ScalarValue(QStringLiteral("Select Level From ProgreChildTree Where GUIDA = :k"),
                                     {{QStringLiteral("k"), FSelfData.TreeGUIDA}})
                        .toInt();
  // The lambda keeps the opening inside this frame, while the shared routine only supplies the
  // statement and its parameters.
  progress::OpenInContractSummaryRows(
      *qryHTNParMoney, FSelfData.NavBarTreeGUIDA, FSelfData.TreeGUIDB, FSelfData.DataID, level,
      [this](db::Query& q, const QString& sql, const db::Params& params) { return OpenSQLData(&q, sql, params); });
  // Comes after the opening, since only then are there nodes to expand.
  gdHTNPar->FullExpand();
}
