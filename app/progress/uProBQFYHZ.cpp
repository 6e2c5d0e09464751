/*
 * Shows one period's fee summary in three grids over three queries of the frame, and leaves the
 * figures to a TPeriodFeeSummary. The constructor gives that object callbacks to open, write and
 * reopen sheets and to name the period; it calls back into ShowMode and Fit for the display. A
 * failed open or write is thrown as TWriteFailed through the calculation and caught in LoadData,
 * SetPayMode or Recalculate. LoadData sets closed_, which locks editing.
 */
#include "app/progress/uProBQFYHZ.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreSheetWalk.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("ProgreFYHZ");

}  // namespace

TfmProBQFYHZ::TfmProBQFYHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryFYHZ = CreateQuery(QStringLiteral("qryFYHZ"));
  qryFYHZB = CreateQuery(QStringLiteral("qryFYHZB"));
  qryFYHZC = CreateQuery(QStringLiteral("qryFYHZC"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  progress::TFeeSummaryHost host;
  host.Items = qryFYHZ;
  host.Deductions = qryFYHZB;
  host.Lines = qryFYHZC;
  host.Open = [this](db::Query& sheet, const QString& sql, const db::Params& params) {
    if (!OpenSQLData(&sheet, sql, params)) throw progress::TWriteFailed();
  };
  host.Write = [this](db::Query& sheet) {
    if (!SaveDataSet(&sheet, kTable)) throw progress::TWriteFailed();
  };
  host.Reopen = [this](db::Query& sheet) { ReopenQuery(&sheet); };
  // Built at the time of the call, so the summary sees the context and closed state of the latest
  // LoadData.
  host.Period = [this] {
    return progress::TFeePeriod{FSelfData.HTGUID, FSelfData.Period, closed_ ? 1 : 0, FSelfData.NavBarTreeGUIDA,
                                FSelfData.NavBarTreeGUIDB};
  };
  summary_ = std::make_unique<progress::TPeriodFeeSummary>(std::move(host));

  View = progress::BuildFeeSummaryView(this, qryFYHZ, qryFYHZB, qryFYHZC);
  progress::TFeeSummaryMenus menus;
  menus.ReSum = QStringLiteral("重新计算费用汇总");
  menus.SubRows = true;
  progress::WireFeeSummaryView(View, *summary_, this, [this] { return !closed_; }, menus);
  summary_->ShowMode = [this](int mode) { ShowMode(mode); };
  summary_->FitGrids = [this] { Fit(); };
  for (widgets::GridView* grid : {View.A, View.B, View.C}) grid->installEventFilter(this);
}

TfmProBQFYHZ::~TfmProBQFYHZ() {
  // The grids let go of the queries first, so the order in which the child objects are destroyed
  // afterwards does not matter.
  for (widgets::GridView* grid : {View.A, View.B, View.C}) grid->SetDataSet(nullptr);
}

void TfmProBQFYHZ::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  closed_ = IsPeriodClosed(FSelfData);
  if (FSelfData.TreeGUIDA.isEmpty()) return;
  try {
    summary_->LoadPeriodFeeSummary(FSelfData.TreeGUIDA);
  } catch (const progress::TWriteFailed&) {
    // The writer told the user; the sheets show what was read.
  }
}

void TfmProBQFYHZ::SaveData() {
  for (db::Query* sheet : {qryFYHZ, qryFYHZB, qryFYHZC})
    if (sheet->Active()) SaveDataSet(sheet, kTable);
}

void TfmProBQFYHZ::ShowMode(int mode) {
  // Remembered so that a later resize can start again from this mode's full widths.
  mode_ = mode;
  progress::ShowPayableModeColumns(View, mode);
  progress::FitFeeSummaryColumns(View);
}

void TfmProBQFYHZ::Fit() {
  progress::FitFeeSummaryColumns(View);
  progress::FitFeeSummaryView(View);
}

bool TfmProBQFYHZ::eventFilter(QObject* watched, QEvent* event) {
  // A grid that changed its width takes the mode's widths, narrowed again to the new width.
  if (event->type() == QEvent::Resize) {
    const auto* resized = static_cast<QResizeEvent*>(event);
    // Height is ignored because fitting a grid to its rows can change it: 800x200 to 800x260 does
    // nothing, 800 to 700 wide refits.
    if (resized->oldSize().width() != resized->size().width()) {
      progress::ShowPayableModeColumns(View, mode_);
      Fit();
    }
  }
  return TfmBaseFarme::eventFilter(watched, event);
}

int TfmProBQFYHZ::Mode() const { return summary_->Mode(); }

void TfmProBQFYHZ::SetPayMode(int mode, bool fromLoading) {
  if (mode != 0 && mode != 1) return;
  // Loading passes even in a closed period, since it only sets up the display.
  if (!fromLoading && closed_) return;
  try {
    summary_->ApplyPayableMode(mode, fromLoading);
  } catch (const progress::TWriteFailed&) {
    // The writer told the user.
  }
}

void TfmProBQFYHZ::Recalculate() {
  try {
    summary_->ReSum();
  } catch (const progress::TWriteFailed&) {
    // The writer told the user.
  }
}
