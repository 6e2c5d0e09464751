/*
 * Lets the user type rates and formulas into a unit's fee rows and keeps the computed rows in line
 * with them. A typed value is posted to its row, then Recalc hands the whole query to the shared
 * calculator from GSListValue. SaveData writes the rows, and AfterSaveDataSet then passes on to
 * ReSumFeeSummary, which posts the unit's total. Other sheets enter through RecalcAndSave, which
 * runs the same chain without any typing.
 */
#include "app/settlement/uFinHTNFYHZ.h"

#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QScopeGuard>
#include <QVBoxLayout>

TfmFinHTNFYHZ::TfmFinHTNFYHZ(QWidget* parent) : TfmBaseFarme(parent) {
  qryJSFYHZ = CreateQuery(QStringLiteral("qryJSFYHZ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  TreeList_JSFYHZ = new widgets::TreeList(this);
  TreeList_JSFYHZ->setObjectName(QStringLiteral("TreeList_JSFYHZ"));
  settlement::CreateGridColumns(*TreeList_JSFYHZ, settlement::TGridColumns::Fees);
  // The formatters below change the text shown in the cell, not the value held in the query.
  for (int i = 0; i < TreeList_JSFYHZ->ColumnCount(); ++i) {
    widgets::GridColumn* c = TreeList_JSFYHZ->Column(i);
    const QString field = c->FieldName();
    c->SetEditing(field == QLatin1String("FL") || field == QLatin1String("JSGS") || field == QLatin1String("Remarks"));
    if (field == QLatin1String("FL"))
      c->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 4); };
    else if (field == QLatin1String("Money") || field == QLatin1String("JSMoney") || field == QLatin1String("JC"))
      c->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
  }
  TreeList_JSFYHZ->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawTreeListIndicator(*TreeList_JSFYHZ, info);
  };
  TreeList_JSFYHZ->SetDataSet(qryJSFYHZ, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  layout->addWidget(TreeList_JSFYHZ, 1);
}

// Unbinds the tree here because the base classes' destructors run after this body, when the query
// may no longer outlive the widget.
TfmFinHTNFYHZ::~TfmFinHTNFYHZ() { TreeList_JSFYHZ->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinHTNFYHZ::LoadData(TSelfData context) {
  // The context is moved away by this call, so everything after it reads FSelfData.
  TfmBaseFarme::LoadData(std::move(context));
  if (!OpenSQLData(qryJSFYHZ, settlement::JSFYHZSelect(),
                   {{QStringLiteral("n"), FSelfData.TreeGUIDA}, {QStringLiteral("c"), FSelfData.HTGUID}}))
    return;
  // The typing hooks go onto the fields of the opened query, so they are set after the open; a
  // failed open has already returned.
  qryJSFYHZ->FieldByName(QStringLiteral("FL")).OnSetText = [this](db::Field& f, const QString& t) {
    qryJSFYHZFLSetText(f, t);
  };
  qryJSFYHZ->FieldByName(QStringLiteral("JSGS")).OnSetText = [this](db::Field& f, const QString& t) {
    qryJSFYHZJSGSSetText(f, t);
  };
  const QString stored = GetConfig()->ReadFocused(qryJSFYHZ->Name(), FSelfData.TreeGUIDC + QStringLiteral("Focused"));
  if (stored.isEmpty() || !qryJSFYHZ->Locate(QStringLiteral("GUIDA"), stored)) qryJSFYHZ->First();
}

void TfmFinHTNFYHZ::SaveData() {
  if (CanSaveDataSet(qryJSFYHZ)) SaveDataSet(qryJSFYHZ, QStringLiteral("FinishWork_JSHYHZ"));
}

void TfmFinHTNFYHZ::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  if (&dataSet == qryJSFYHZ) ReSumFeeSummary();
}

void TfmFinHTNFYHZ::ReSumFeeSummary() {
  if (!qryJSFYHZ->Active() || !GSListValue()) return;
  try {
    // An exception is logged and stops here, so a failed posting does not surface as an error of
    // the save that led to it.
    progress::InProjectTransaction([&] { PostFinishFeeSummaryTotal(*qryJSFYHZ, FSelfData); });
  } catch (const std::exception& e) {
    // Rolled back: the node amounts and the fee detail stay as they were.
    WriteLog(QStringLiteral("TfmFinHTNFYHZ.ReSumFeeSummary"), ErrorText(e));
  }
}

void TfmFinHTNFYHZ::Recalc() {
  if (TGSListValue* vars = GSListValue(); vars && qryJSFYHZ->Active()) vars->CalcFinishFeeRows(FSelfData, *qryJSFYHZ);
}

void TfmFinHTNFYHZ::RecalcAndSave() {
  Recalc();
  SaveData();
}

// busy_ drops a value that arrives while one is still being worked in, and the guard clears it on
// every exit, exceptions included. The row is posted before Recalc so that the computation over
// all rows meets the new rate.
void TfmFinHTNFYHZ::qryJSFYHZFLSetText(db::Field& field, const QString& text) {
  if (busy_) return;
  busy_ = true;
  const auto done = qScopeGuard([this] { busy_ = false; });
  if (qryJSFYHZ->State() == db::DataSetState::Browse) qryJSFYHZ->Edit();
  field.SetAsFloat(RoundByFormat4(TypedNumber(text)));
  qryJSFYHZ->Post();
  Recalc();
}

// Follows the same steps as the rate setter, but stores the formula text exactly as typed.
void TfmFinHTNFYHZ::qryJSFYHZJSGSSetText(db::Field& field, const QString& text) {
  if (busy_) return;
  busy_ = true;
  const auto done = qScopeGuard([this] { busy_ = false; });
  if (qryJSFYHZ->State() == db::DataSetState::Browse) qryJSFYHZ->Edit();
  field.SetAsString(text);
  qryJSFYHZ->Post();
  Recalc();
}
