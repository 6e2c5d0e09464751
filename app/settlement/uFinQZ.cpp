/*
 * Opens the FinishWork_QTHZ rows of one contract and kind in a query bound to a tree grid, and
 * hands the same rows to the fee calculation once they are saved. LoadData must open the query
 * before BindFields hooks the setters onto its fields; on the other-costs page those setters
 * decide whether typed code or amount text enters the row. Saving and totalling both take their
 * list from RequiredFields, so a row left out of one is left out of the other. Kind picks the rows
 * to load as well as the fee line to fill.
 */
#include "app/settlement/uFinQZ.h"

#include "app/calc/uFinishFees.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settlement;

TfmFinQZ::TfmFinQZ(QWidget* parent, const char* queryName, const char* gridName) : TfmBaseFarme(parent) {
  rows_ = CreateQuery(QLatin1String(queryName));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grid_ = new widgets::TreeList(this);
  grid_->setObjectName(QLatin1String(gridName));
  CreateGridColumns(*grid_, TGridColumns::LedgerSummary);
  grid_->ColumnByFieldName(QStringLiteral("Remark"))->SetEditing(true);
  if (widgets::GridColumn* money = grid_->ColumnByFieldName(QStringLiteral("Money"))) {
    money->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
    money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  }
  grid_->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawTreeListIndicator(*grid_, info); };
  grid_->SetDataSet(rows_, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  layout->addWidget(grid_, 1);
}

// The grid is a child widget and is deleted only after this body, in the QWidget destructor, so it
// lets go of the query first.
TfmFinQZ::~TfmFinQZ() { grid_->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinQZ::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // A negative IsDel marks a deleted row, which stays out of the page. If the open fails, neither
  // the setters nor the remembered row are touched.
  if (!OpenSQLData(rows_,
                   QStringLiteral("Select * From FinishWork_QTHZ Where IsDel >= 0 And IsType = :k And GUIDB = :r"),
                   {{QStringLiteral("k"), Kind()}, {QStringLiteral("r"), FSelfData.NavBarTreeGUIDA}}))
    return;
  BindFields();
  // The config key joins the contract's GUID to "Focused", so each contract remembers its own row.
  // With nothing stored, or a stored row that is no longer loaded, the first row becomes current.
  const QString stored = GetConfig()->ReadFocused(rows_->Name(), FSelfData.NavBarTreeGUIDA + QStringLiteral("Focused"));
  if (stored.isEmpty() || !rows_->Locate(QStringLiteral("GUIDA"), stored)) rows_->First();
}

void TfmFinQZ::SaveData() {
  if (CanSaveDataSet(rows_)) ZCSaveDataEx(rows_, QStringLiteral("FinishWork_QTHZ"), RequiredFields());
}

void TfmFinQZ::AfterSaveDataSet(db::DataSet& dataSet) {
  TfmBaseFarme::AfterSaveDataSet(dataSet);
  if (&dataSet == rows_) PostTotal();
}

void TfmFinQZ::PostTotal() {
  const int line = FeeDetailLineOfQTHZ(Kind());
  if (line == 0 || !rows_->Active()) return;
  // A failure reaches the writer that runs, which rolls its transaction back. Rows the save leaves
  // out do not count.
  CalcFinishFYHZ(line, *rows_, FSelfData, RequiredFields());
}

// ---- other costs ----------------------------------------------------------------------------------

TfmFinQZOther::TfmFinQZOther(QWidget* parent) : TfmFinQZ(parent, "qryQTHZ", "gdQTHZ") {
  qryQTHZ = Rows();
  gdQTHZ = Grid();
  BindOtherCostGrid(*gdQTHZ);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(4, 2, 4, 2);
  actTZ_QT_Add = new QAction(QStringLiteral("增加行"), this);
  actTZ_QT_Add->setObjectName(QStringLiteral("actTZ_QT_Add"));
  actTZ_QT_Del = new QAction(QStringLiteral("删除行"), this);
  actTZ_QT_Del->setObjectName(QStringLiteral("actTZ_QT_Del"));
  for (QAction* a : {actTZ_QT_Add, actTZ_QT_Del}) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(a);
    bottom->addWidget(b);
  }
  lblHint = new QLabel(kOtherCostNameHint, this);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  bottom->addWidget(lblHint);
  bottom->addStretch(1);
  // The cast holds because the base constructor has already installed a QVBoxLayout on this
  // widget; changing the layout there means changing this too.
  static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
  connect(actTZ_QT_Add, &QAction::triggered, this, [this] { actTZ_QT_AddExecute(); });
  connect(actTZ_QT_Del, &QAction::triggered, this, [this] { actTZ_QT_DelExecute(); });
}

// Fixed, so the IsType of the context has no say in which rows this page loads or which line it
// fills.
int TfmFinQZOther::Kind() const { return kQTHZOther; }

QStringList TfmFinQZOther::RequiredFields() const { return OtherCostRequiredFields(); }

void TfmFinQZOther::BindFields() {
  qryQTHZ->FieldByName(QStringLiteral("Code")).OnSetText = [this](db::Field& f, const QString& t) {
    StringField143SetText(f, t);
  };
  qryQTHZ->FieldByName(QStringLiteral("Money")).OnSetText = [this](db::Field& f, const QString& t) {
    qryQTHZMoneySetText(f, t);
  };
}

void TfmFinQZOther::actTZ_QT_AddExecute() { AppendOtherCostRow(*qryQTHZ, FSelfData.NavBarTreeGUIDA, FSelfData.HTGUID); }

void TfmFinQZOther::actTZ_QT_DelExecute() {
  // A refused deletion leaves the total alone. After a deletion the total is posted from here,
  // with no writer around it to take an exception, so a failure is logged and the row stays
  // deleted.
  if (!SoftDeleteQTHZRow(*qryQTHZ)) return;
  try {
    PostTotal();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinQZOther.actTZ_QT_DelExecute"), ErrorText(e));
  }
}

void TfmFinQZOther::StringField143SetText(db::Field& field, const QString& text) {
  // The check comes before Edit, so a refused code changes neither the field nor the state of the
  // dataset.
  if (QTHZCodeTaken(*qryQTHZ, text)) {
    ShowMessageBox(QStringLiteral("存在相同编号费用"), 1);
    return;
  }
  // Only a browsing dataset is switched to editing; a row already being edited or inserted keeps
  // its state.
  if (qryQTHZ->State() == db::DataSetState::Browse) qryQTHZ->Edit();
  field.SetAsString(text);
}

void TfmFinQZOther::qryQTHZMoneySetText(db::Field& field, const QString& text) {
  if (!OtherCostTakesAmount(*qryQTHZ)) return;
  if (qryQTHZ->State() == db::DataSetState::Browse) qryQTHZ->Edit();
  field.SetAsFloat(RoundByFormat3(TypedNumber(text)));
}
