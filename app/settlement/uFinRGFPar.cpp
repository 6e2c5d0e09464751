/*
 * Lists the labour adjustment totals of a node and its descendants in a flat grid, showing the
 * depth by indented names. LoadData opens the query, rewrites each name in the dataset's memory
 * and returns to the first row. The grid is bound once, in the constructor, and follows each
 * reload.
 */
#include "app/settlement/uFinRGFPar.h"

#include "app/settlement/uFinishWorkColumns.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uTextTools.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QVBoxLayout>

TfmFinRGFPar::TfmFinRGFPar(QWidget* parent) : TfmBaseFarme(parent) {
  // Its names are indented for showing: it is never marked and never written.
  qryRGFTCSumMoney = CreateQuery(QStringLiteral("qryRGFTCSumMoney"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdRGFTCMoneyView = new widgets::GridView(this);
  gdRGFTCMoneyView->setObjectName(QStringLiteral("gdRGFTCMoneyView"));
  settlement::CreateGridColumns(*gdRGFTCMoneyView, settlement::TGridColumns::AdjustSummary);
  if (widgets::GridColumn* money = gdRGFTCMoneyView->ColumnByFieldName(QStringLiteral("SDMoney"))) {
    money->SetCaption(QStringLiteral("调差金额"));
    money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  }
  if (widgets::GridColumn* name = gdRGFTCMoneyView->ColumnByFieldName(QStringLiteral("Name")))
    name->SetCaption(QStringLiteral("费用名称"));
  widgets::ViewOptions options = gdRGFTCMoneyView->Options();
  options.editing = false;
  gdRGFTCMoneyView->SetOptions(options);
  gdRGFTCMoneyView->SetDataSet(qryRGFTCSumMoney);
  layout->addWidget(gdRGFTCMoneyView);
}

// Unbinds the grid, a child widget that outlives this body, before the query can go away.
TfmFinRGFPar::~TfmFinRGFPar() { gdRGFTCMoneyView->SetDataSet(nullptr); }

void TfmFinRGFPar::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  if (!OpenSQLData(qryRGFTCSumMoney, settlement::SumMoneySelect(4),
                   {{QStringLiteral("nav"), FSelfData.NavBarTreeGUIDA}, {QStringLiteral("d"), FSelfData.DataID}}))
    return;
  {
    // Keeps the grid from following every step and edit of the loop. The block ends before the
    // last First, so that move reaches the grid.
    const db::ControlsDisabled quiet(*qryRGFTCSumMoney);
    qryRGFTCSumMoney->First();
    // Depth counts from the first row, not from the root: with a first Level of 2, a row of Level
    // 4 is indented by 4 - 2 = 2 steps. An empty result gives 0 and skips the loop.
    const int first = qryRGFTCSumMoney->IsEmpty() ? 0 : int(qryRGFTCSumMoney->FieldByName(QStringLiteral("Level")).AsInteger());
    for (; !qryRGFTCSumMoney->Eof(); qryRGFTCSumMoney->Next()) {
      QString indent;
      MakeIndent(int(qryRGFTCSumMoney->FieldByName(QStringLiteral("Level")).AsInteger()) - first, indent);
      qryRGFTCSumMoney->Edit();
      db::Field& name = qryRGFTCSumMoney->FieldByName(QStringLiteral("Name"));
      // Trimmed first, so blanks stored around the name do not add to the indent.
      name.SetAsString(indent + name.AsString().trimmed());
      qryRGFTCSumMoney->Post();
    }
  }
  qryRGFTCSumMoney->First();
}
