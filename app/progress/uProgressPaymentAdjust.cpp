// The adjustment pages of the progress-payment window wired to their parts: the labour tree, its
// rows, fee items and summary, and the commands of the labour bar and the fee list's menu.
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uConfig.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uGridDraw.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {

QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// A grid of names and one amount, zero shown empty.
widgets::GridView* MoneyGrid(const char* name, QWidget* page, db::DataSet* rows, const char* caption) {
  auto* grid = new widgets::GridView(page);
  grid->setObjectName(QLatin1String(name));
  grid->BeginUpdate();
  grid->CreateColumn(grid->objectName() + QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("Name"), 360);
  widgets::GridColumn* money = grid->CreateColumn(grid->objectName() + QStringLiteral("TCMoney"),
                                                  QString::fromUtf8(caption), QStringLiteral("SDMoney"), 140);
  money->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Number));
  money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  grid->EndUpdate();
  grid->SetRowHeight(22);
  grid->SetIndicatorVisible(true);
  grid->SetIndicatorWidth(40);
  widgets::ViewOptions options = grid->Options();
  options.editing = false;
  grid->SetOptions(options);
  grid->OnCustomDrawIndicatorCell = [grid](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*grid, info); };
  grid->SetDataSet(rows);
  if (!page->layout()) new QVBoxLayout(page);
  page->layout()->setContentsMargins(0, 0, 0, 0);
  page->layout()->addWidget(grid);
  return grid;
}

}  // namespace

void TfmProgressPayment::WireAdjustPages() {
  progress::TProgreSheets& s = *sheets_;
  labour_ = std::make_unique<progress::TLabourAdjust>(s);
  gdRGFTCMoney = MoneyGrid("gdRGFTCMoney", pcRGFTC->Page(2), labour_->qryRGFTCSumMoney, "调差金额");

  // The labour fee items: the formula composer on the formula cell, and their menu.
  if (widgets::GridColumn* formula = TreeList_RGFTCQF->ColumnByFieldName(QStringLiteral("JSJC")))
    formula->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
  connect(TreeList_RGFTCQF, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex&, widgets::GridColumn* column) {
            if (column && column->FieldName() == QLatin1String("JSJC")) labour_->EditLabourFeeFormula();
          });
  pmRGFQF = new QMenu(TreeList_RGFTCQF);
  pmRGFQF->setObjectName(QStringLiteral("pmRGFQF"));
  actReRGFQF = pmRGFQF->addAction(QStringLiteral("重新加载取费项"));
  actReRGFQF->setObjectName(QStringLiteral("nRGFTCReLoad"));
  actRGFTCReSum = pmRGFQF->addAction(QStringLiteral("重新计算汇总"));
  actRGFTCReSum->setObjectName(QStringLiteral("nRGFTCReSum"));
  connect(actReRGFQF, &QAction::triggered, this, [this] { labour_->ReloadLabourFees(); });
  connect(actRGFTCReSum, &QAction::triggered, this, [this] { labour_->ReSumLabour(); });
  TreeList_RGFTCQF->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeList_RGFTCQF, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    for (QAction* a : pmRGFQF->actions()) a->setEnabled(PeriodEditable());
    pmRGFQF->popup(TreeList_RGFTCQF->mapToGlobal(at));
  });
  // The fee page shown after the rows changed: the fee items follow.
  connect(pcRGFTC, &widgets::PageControl::PageChanged, this, [this](int index) {
    if (index == 1) labour_->LabourFeesShown();
  });
}

bool TfmProgressPayment::RunAdjustCommand(quint32 message) {
  switch (message) {
    case WM_CMD_RGTCSetFW: actRGTCSetFWExecute(); return true;
    default: return false;
  }
}

void TfmProgressPayment::actRGTCSetFWExecute() {
  const bool summary = pcRGFTC->ActivePageIndex() == 2;
  labour_->ApplyLabourAdjustRange(summary);
  if (summary)
    ApplyPageButtons(pcRGFTC);
  else
    gdRGFTCList->FullExpand();
}

void TfmProgressPayment::LabourNodeClick() {
  progress::TProgreSheets& s = *sheets_;
  if (!s.qryChildTreeTC->Active() || s.qryChildTreeTC->IsEmpty()) return;
  int level = 0;
  try {
    level = labour_->OpenLabourNode();
  } catch (const std::exception& e) {
    ShowPeriodLoadError(QStringLiteral("TfmProgressPayment.tvRGFTCClick"), e);
  }
  ShowLabourTabs(level == 3);
  if (level == 3) {
    QString stored;
    GetConfig()->LoadActive(pcRGFTC->objectName(), Text(*s.qryRGFTC, "GUIDB"), stored);
    bool ok = false;
    const int page = stored.toInt(&ok);
    pcRGFTC->SetActivePageIndex(ok && page >= 0 && page < 2 ? page : 0);
  }
  ApplyPageButtons(pcRGFTC);
}
