/*
 * Shows the fee rows of one node in a tree list and keeps their total posted. LoadData opens the
 * rows, and has them made from the templates when the node has none. A typed base or rate goes
 * through JSJCSetText or TaxSetText, which store it, recompute the rows and call ReSum. ReSum also
 * runs from AfterSaveDataSet for this sheet's own query. The kind set by the derived class goes
 * both to the template builder and to the posting of the total.
 */
#include "app/settlement/uFinAdjustFees.h"

#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QScopeGuard>
#include <QVBoxLayout>

TfmFinAdjustFees::TfmFinAdjustFees(QWidget* parent, int kind, const char* queryName, const char* gridName)
    : TfmBaseFarme(parent), kind_(kind) {
  fees_ = CreateQuery(QLatin1String(queryName));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new widgets::TreeList(this);
  grid_->setObjectName(QLatin1String(gridName));
  settlement::CreateGridColumns(*grid_, settlement::TGridColumns::AdjustFees);
  for (const char* field : {"Code", "Name", "JSJC", "Tax", "Remark"})
    grid_->ColumnByFieldName(QLatin1String(field))->SetEditing(true);
  grid_->ColumnByFieldName(QStringLiteral("Money"))->OnGetDisplayText = [](const QModelIndex&, QString& text) {
    FormatRateText(text, 0);
  };
  grid_->ColumnByFieldName(QStringLiteral("Tax"))->OnGetDisplayText = [](const QModelIndex&, QString& text) {
    FormatRateText(text, 4);
  };
  grid_->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*grid_, info); };
  grid_->SetDataSet(fees_, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  layout->addWidget(grid_, 1);
}

// The grid lets go of the query first, so that it holds no dataset while the two are torn down.
TfmFinAdjustFees::~TfmFinAdjustFees() { grid_->SetDataSet(nullptr, {}, {}, {}); }

// The context is moved into the base call; from there on the node is read from FSelfData.
void TfmFinAdjustFees::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  const QString sql = QStringLiteral("Select * From FinishWork_TCQFB Where IsDel >= 0 And GUIDB = :n Order By SID");
  const db::Params params{{QStringLiteral("n"), FSelfData.TreeGUIDA}};
  if (!OpenSQLData(fees_, sql, params)) return;
  // A node without rows gets them here and is read again with the same statement. AddFeeRows logs
  // an error instead of passing it on, so the second read can still come back empty.
  if (fees_->IsEmpty()) {
    AddFeeRows(kind_, FSelfData.TreeGUIDA, false, FSelfData.NavBarTreeGUIDA);
    if (!OpenSQLData(fees_, sql, params)) return;
  }
  fees_->FieldByName(QStringLiteral("JSJC")).OnSetText = [this](db::Field& f, const QString& t) { JSJCSetText(f, t); };
  fees_->FieldByName(QStringLiteral("Tax")).OnSetText = [this](db::Field& f, const QString& t) { TaxSetText(f, t); };
  // The remembered row may be gone by now; then, as with no remembered row, the first one is
  // taken.
  const QString stored = GetConfig()->ReadFocused(fees_->Name(), FocusKey());
  if (stored.isEmpty() || !fees_->Locate(QStringLiteral("GUIDA"), stored)) fees_->First();
}

void TfmFinAdjustFees::AddFeeRows(int kind, const QString& node, bool deleteFirst, const QString& page) {
  try {
    settlement::CreateTCQFBRows(kind, node, deleteFirst, page, FSelfData.HTGUID);
  } catch (const std::exception& e) {
    // Rolled back; the sheet stays as it was.
    WriteLog(QStringLiteral("TfmFinAdjustFees.AddFeeRows"), ErrorText(e));
  }
}

void TfmFinAdjustFees::SaveData() {
  if (CanSaveDataSet(fees_)) SaveDataSet(fees_, QStringLiteral("FinishWork_TCQFB"));
}

void TfmFinAdjustFees::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  if (&dataSet == fees_) ReSum();
}

// Needs the row labelled 合计 in the open sheet. The summary row and the fee detail are posted
// inside one project transaction, and the fee detail is left alone when the first step returns
// false.
void TfmFinAdjustFees::ReSum() {
  if (!fees_->Active() || fees_->FindRow(QStringLiteral("Label"), QStringLiteral("合计")) < 0) return;
  try {
    progress::InProjectTransaction([&] {
      if (!PostFinishAdjustTotal(*fees_, FSelfData, kind_, FSelfData.Period)) return;
      PostFinishFYHZLine(FSelfData, kind_);
    });
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinAdjustFees.ReSum"), ErrorText(e));
  }
}

void TfmFinAdjustFees::Recalc() {
  if (TGSListValue* vars = GSListValue(); vars && fees_->Active()) vars->CalcFeeRows(FSelfData, *fees_);
}

void TfmFinAdjustFees::RecalcAndSave() {
  Recalc();
  SaveData();
}

void TfmFinAdjustFees::JSJCSetText(db::Field& field, const QString& text) {
  // A call that arrives while a typed value is still being worked in is dropped. The guard clears
  // the flag on an exception too; otherwise the sheet would take no more input.
  if (busy_) return;
  busy_ = true;
  const auto done = qScopeGuard([this] { busy_ = false; });
  if (fees_->State() == db::DataSetState::Browse) fees_->Edit();
  field.SetAsString(text);
  // The typed value is posted before Recalc, which works on the rows of the dataset, and ReSum
  // comes last because it posts the total Recalc has just renewed.
  fees_->Post();
  Recalc();
  ReSum();
}

void TfmFinAdjustFees::TaxSetText(db::Field& field, const QString& text) {
  if (busy_) return;
  busy_ = true;
  const auto done = qScopeGuard([this] { busy_ = false; });
  if (fees_->State() == db::DataSetState::Browse) fees_->Edit();
  field.SetAsFloat(RoundByFormat4(TypedNumber(text)));
  fees_->Post();
  Recalc();
  ReSum();
}
