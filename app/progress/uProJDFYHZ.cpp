/*
 * Shows the payment records of a node in a flat grid where remarks can be typed. LoadData reads
 * the rows of all periods together, SaveData writes them back, and RefreshData does both in that
 * order. RowLocked decides row by row, since one sheet can mix closed and open periods.
 */
#include "app/progress/uProJDFYHZ.h"

#include "app/progress/uProgreGridColumns.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uGridDraw.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QVBoxLayout>

TfmProJDFYHZ::TfmProJDFYHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryJDFYHZ = CreateQuery(QStringLiteral("qryJDFYHZ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdJDFYHZ = new widgets::GridView(this);
  gdJDFYHZ->setObjectName(QStringLiteral("gdJDFYHZ"));
  progress::CreateGridColumns(*gdJDFYHZ, progress::TGridColumns::PaymentRecords);
  // The columns come from a shared layout; this loop adds what is particular to this sheet.
  for (int i = 0; i < gdJDFYHZ->ColumnCount(); ++i) {
    widgets::GridColumn* column = gdJDFYHZ->Column(i);
    const QString field = column->FieldName();
    if (field == QLatin1String("Remarks")) column->SetEditing(true);
    // The three excluded fields keep their alignment and text. The others are treated as figures,
    // with a zero shown as blank.
    if (field != QLatin1String("QS") && field != QLatin1String("Remarks") && field != QLatin1String("GUIDA")) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  }
  gdJDFYHZ->SetRowHeight(22);
  gdJDFYHZ->SetHeaderHeight(25);
  gdJDFYHZ->SetIndicatorVisible(true);
  gdJDFYHZ->SetIndicatorWidth(40);
  widgets::ViewOptions options = gdJDFYHZ->Options();
  options.filtering = false;
  options.moving = false;
  gdJDFYHZ->SetOptions(options);
  gdJDFYHZ->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*gdJDFYHZ, info); };
  gdJDFYHZ->SetDataSet(qryJDFYHZ);
  layout->addWidget(gdJDFYHZ);
}

TfmProJDFYHZ::~TfmProJDFYHZ() { gdJDFYHZ->SetDataSet(nullptr); }

void TfmProJDFYHZ::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // Not restricted to one period, as each row stands for a period of its own.
  OpenSQLData(qryJDFYHZ, QStringLiteral("Select * From ProgreJDFYHZ Where IsDel >= 0 And GUIDB = :n"),
              {{QStringLiteral("n"), FSelfData.NavBarTreeGUIDA}});
}

void TfmProJDFYHZ::SaveData() { SaveDataSet(qryJDFYHZ, QStringLiteral("ProgreJDFYHZ")); }

void TfmProJDFYHZ::RefreshData() {
  // Remarks typed are written before the rows are read again.
  SaveData();
  LoadData(FSelfData);
}

// Takes period and contract from the row, not from FSelfData. If period 3 is closed and period 4
// is open, the first row is locked and the second is not. A dataset without these fields, or
// without rows, counts as unlocked.
bool TfmProJDFYHZ::RowLocked(const db::DataSet& d) const {
  const db::Field* period = d.FindField(QStringLiteral("Period"));
  const db::Field* contract = d.FindField(QStringLiteral("GUIDE"));
  return period && contract && !d.IsEmpty() && progress::PeriodClosed(contract->AsString(), int(period->AsInteger()));
}
