/*
 * Shows the fee-detail lines of a contract as a tree and takes typed input for one amount and the
 * remarks. LoadData makes sure the lines exist and opens those of FOwner. A typed amount goes
 * through qryFYMXCKJSMoneySetText, which rolls the lines up and sets otherCostsTyped_; SaveLines
 * uses that flag to decide whether the total also goes to the ledger.
 */
#include "app/settlement/uFinFYMXView.h"

#include "app/calc/uFinishFees.h"
#include "app/settlement/uFinishWorkColumns.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QVBoxLayout>

namespace {

// Looks at the current row, and answers false for a closed or empty dataset before any field is
// read.
bool OnOtherCosts(const db::DataSet& lines) {
  return lines.Active() && !lines.IsEmpty() && lines.FieldByName(QStringLiteral("IsType")).AsInteger() == fylOtherCosts;
}

}  // namespace

TfmFinFYMXView::TfmFinFYMXView(QWidget* parent) : TfmBaseFarme(parent) {
  qryFYMXCK = CreateQuery(QStringLiteral("qryFYMXCK"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdFYMXCK = new widgets::TreeList(this);
  gdFYMXCK->setObjectName(QStringLiteral("gdFYMXCK"));
  settlement::CreateGridColumns(*gdFYMXCK, settlement::TGridColumns::FeeDetails);
  for (const char* field : {"JSMoney", "HTNMoney"})
    if (widgets::GridColumn* c = gdFYMXCK->ColumnByFieldName(QLatin1String(field))) {
      c->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      c->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  gdFYMXCK->ColumnByFieldName(QStringLiteral("Remark"))->SetEditing(true);
  widgets::GridColumn* amount = gdFYMXCK->ColumnByFieldName(QStringLiteral("JSMoney"));
  amount->SetEditing(true);
  // Only 其他费用 is typed; the sheets write the other lines.
  amount->OnGetEditProperties = [this](const QModelIndex&, widgets::EditorProperties& properties) {
    if (!OnOtherCosts(*qryFYMXCK)) properties.readOnly = true;
  };
  gdFYMXCK->SetDataSet(qryFYMXCK, QStringLiteral("DataID"), QStringLiteral("Parent"), QString());
  layout->addWidget(gdFYMXCK);
}

TfmFinFYMXView::~TfmFinFYMXView() { gdFYMXCK->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinFYMXView::InitFrame() {
  TfmBaseFarme::InitFrame();
  gdFYMXCK->SetHeaderVisible(false);
}

void TfmFinFYMXView::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  try {
    // The eleven lines are made once, on a query of their own, so that this sheet's marks stay edits.
    db::Query lines;
    FOwner = EnsureFinishFYMXRows(lines, FSelfData);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinFYMXView.LoadData"), ErrorText(e));
    // After an error the owner is cleared, so it ends like a settlement without the node: the
    // query is closed and no lines of an earlier contract stay in view.
    FOwner.clear();
  }
  if (FOwner.isEmpty()) {
    qryFYMXCK->Close();
    return;
  }
  if (!OpenSQLData(qryFYMXCK, FinishFeeLineSql(), {{QStringLiteral("o"), FOwner}})) return;
  qryFYMXCK->FieldByName(QStringLiteral("JSMoney")).OnSetText = [this](db::Field& f, const QString& text) {
    qryFYMXCKJSMoneySetText(f, text);
  };
  gdFYMXCK->FullExpand();
}

void TfmFinFYMXView::qryFYMXCKJSMoneySetText(db::Field& field, const QString& text) {
  db::DataSet& lines = *qryFYMXCK;
  if (!OnOtherCosts(lines)) return;
  if (lines.State() == db::DataSetState::Browse) lines.Edit();
  field.SetAsFloat(RoundByFormat3(TypedNumber(text)));
  lines.Post();
  // The roll-up works on the same dataset and can leave it on another line, so the position is
  // kept and restored if it is still valid.
  const db::Bookmark at = lines.GetBookmark();
  {
    const db::ControlsDisabled quiet(lines);
    RollUpFinishFYMXLines(lines, fylOtherCosts);
  }
  if (at && lines.BookmarkValid(at)) lines.GotoBookmark(at);
  otherCostsTyped_ = true;
}

bool TfmFinFYMXView::SaveLines() {
  // With nothing to write the call counts as a success.
  if (!CanSaveDataSet(qryFYMXCK)) return true;
  if (!SaveDataSet(qryFYMXCK, QStringLiteral("FinishWork_FYMX"))) return false;
  // An edit to the remarks alone ends here and leaves the ledger untouched.
  if (!otherCostsTyped_) return true;
  try {
    // The ledger is written after the lines, so a failed write of the lines never reaches it. The
    // total is taken from its own line, found by IsType.
    if (qryFYMXCK->Locate(QStringLiteral("IsType"), int(fylTotal)))
      StoreFinishSettledAmount(FSelfData, qryFYMXCK->FieldByName(QStringLiteral("JSMoney")).AsFloat());
    otherCostsTyped_ = false;
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinFYMXView.SaveLines"), ErrorText(e));
    return false;
  }
}
