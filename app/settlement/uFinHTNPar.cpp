/*
 * Fills a read-only table with a node's contract and settled amounts, one line per node. LoadData
 * opens the rows and then rewrites each name in memory with an indent for its level, since the
 * table itself is bound without a parent field.
 */
#include "app/settlement/uFinHTNPar.h"

#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkSelects.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uTextTools.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QVBoxLayout>

TfmFinHTNPar::TfmFinHTNPar(QWidget* parent) : TfmBaseFarme(parent) {
  // Its names are indented for showing: it is never marked and never written.
  qryJSSumMoney = CreateQuery(QStringLiteral("qryJSSumMoney"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdJSSumMoney = new widgets::TreeList(this);
  gdJSSumMoney->setObjectName(QStringLiteral("gdJSSumMoney"));
  // A width of 0 marks a hidden column: "GUIDA" is created with width 60 and then made invisible.
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"Name", "费用名称", 260}, {"HTMoney", "合同金额", 120}, {"SDMoney", "结算金额", 120}, {"GUIDA", "GUIDA", 0}};
  gdJSSumMoney->BeginUpdate();
  for (const auto& c : columns) {
    widgets::GridColumn* column = gdJSSumMoney->CreateColumn(QStringLiteral("gdJSSumMoney") + QLatin1String(c.field),
                                                             QString::fromUtf8(c.caption), QLatin1String(c.field),
                                                             c.width > 0 ? c.width : 60);
    column->SetEditing(false);
    if (c.width == 0) column->SetVisible(false);
    if (qstrcmp(c.field, "HTMoney") == 0 || qstrcmp(c.field, "SDMoney") == 0) {
      column->Properties().alignment = Qt::AlignRight | Qt::AlignVCenter;
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    }
  }
  gdJSSumMoney->EndUpdate();
  gdJSSumMoney->SetRowHeight(22);
  widgets::ViewOptions options = gdJSSumMoney->Options();
  // Editing is switched off for the whole view as well as on each column above.
  options.editing = false;
  gdJSSumMoney->SetOptions(options);
  // A table: the names carry the levels.
  gdJSSumMoney->SetDataSet(qryJSSumMoney, QStringLiteral("GUIDA"), QString(), QString());
  layout->addWidget(gdJSSumMoney);
}

TfmFinHTNPar::~TfmFinHTNPar() { gdJSSumMoney->SetDataSet(nullptr, {}, {}, {}); }

void TfmFinHTNPar::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  if (!OpenSQLData(qryJSSumMoney, settlement::SumMoneySelect(settlement::kBillTree),
                   {{QStringLiteral("nav"), FSelfData.NavBarTreeGUIDA}, {QStringLiteral("d"), FSelfData.DataID}}))
    return;
  {
    // Each row is edited and posted in turn; with the controls disabled the table does not follow
    // every step.
    const db::ControlsDisabled quiet(*qryJSSumMoney);
    for (qryJSSumMoney->First(); !qryJSSumMoney->Eof(); qryJSSumMoney->Next()) {
      QString indent;
      MakeIndent(int(qryJSSumMoney->FieldByName(QStringLiteral("Level")).AsInteger()), indent);
      qryJSSumMoney->Edit();
      db::Field& name = qryJSSumMoney->FieldByName(QStringLiteral("Name"));
      // The name is trimmed before the indent is put in front, so blanks already stored around it
      // cannot shift the line to a wrong level.
      name.SetAsString(indent + name.AsString().trimmed());
      qryJSSumMoney->Post();
    }
  }
  // The loop leaves the query past its last row, so the first one is made current again.
  qryJSSumMoney->First();
}
