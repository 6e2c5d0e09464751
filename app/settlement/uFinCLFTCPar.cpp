/*
 * Lists a class and the classes below it with their adjustment amounts in a grid that can't be
 * edited. LoadData reads them with one query, indents the names by level inside the dataset and
 * returns to the remembered row. The indents exist for display, so the dataset must not be saved
 * to the table.
 */
#include "app/settlement/uFinCLFTCPar.h"

#include "app/settlement/uFinishWorkColumns.h"
#include "app/tools/uTextTools.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QVBoxLayout>

TfmFinCLFTCPar::TfmFinCLFTCPar(QWidget* parent) : TfmBaseFarme(parent) {
  // Its names are indented for showing: it is never marked and never written.
  qryCLFTCSumMoney = CreateQuery(QStringLiteral("qryCLFTCSumMoney"), -1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  gdCLFTCMoneyView = new widgets::GridView(this);
  gdCLFTCMoneyView->setObjectName(QStringLiteral("gdCLFTCMoneyView"));
  settlement::CreateGridColumns(*gdCLFTCMoneyView, settlement::TGridColumns::AdjustSummary);
  if (widgets::GridColumn* money = gdCLFTCMoneyView->ColumnByFieldName(QStringLiteral("SDMoney"))) {
    money->SetCaption(QStringLiteral("调差金额"));
    money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  }
  if (widgets::GridColumn* name = gdCLFTCMoneyView->ColumnByFieldName(QStringLiteral("Name")))
    name->SetCaption(QStringLiteral("费用名称"));
  widgets::ViewOptions options = gdCLFTCMoneyView->Options();
  options.editing = false;
  gdCLFTCMoneyView->SetOptions(options);
  gdCLFTCMoneyView->SetDataSet(qryCLFTCSumMoney);
  layout->addWidget(gdCLFTCMoneyView);
}

TfmFinCLFTCPar::~TfmFinCLFTCPar() { gdCLFTCMoneyView->SetDataSet(nullptr); }

void TfmFinCLFTCPar::LoadData(TSelfData context) {
  TfmBaseFarme::LoadData(std::move(context));
  // The conditions on f stand in the join, so a class without a summary row is still listed, with
  // empty amounts; in the Where they would drop it. The prefix test takes the class and its
  // descendants: for 0102 it finds 0102 and 010203 but not 0103. Ordering by DataID puts a class
  // ahead of those below it.
  if (!OpenSQLData(qryCLFTCSumMoney,
                   QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDC, t.GUIDD, t.GUIDE, t.Parent, t.DataID, t.Level, "
                                  "t.SonCount, t.SonAll, t.IsType, t.Code, t.Name, f.SDMoney, f.SBMoney, f.LJMoney, "
                                  "f.SYMoney, f.HTMoney From FinishWork_ChildTree t Left Join FYHZ f On f.GUIDA = "
                                  "t.GUIDA And f.IsType = 6 And f.GUIDC = :nav Where t.GUIDE = :c And t.IsDel >= 0 And "
                                  "t.GUIDC = :nav And Substr(t.DataID, 1, Length(:d)) = :d Order By t.DataID"),
                   {{QStringLiteral("nav"), FSelfData.NavBarTreeGUIDA},
                    {QStringLiteral("c"), FSelfData.HTGUID},
                    {QStringLiteral("d"), FSelfData.DataID}}))
    return;
  {
    // Bound controls stay quiet while the loop walks and posts the rows; the block ends this
    // before the focused row is sought.
    const db::ControlsDisabled quiet(*qryCLFTCSumMoney);
    for (qryCLFTCSumMoney->First(); !qryCLFTCSumMoney->Eof(); qryCLFTCSumMoney->Next()) {
      QString indent;
      // The indent counts from the level of the shown node: under a node of level 2, a row of
      // level 4 gets an indent of 2 and the node itself 0.
      MakeIndent(int(qryCLFTCSumMoney->FieldByName(QStringLiteral("Level")).AsInteger()) - FSelfData.Level, indent);
      qryCLFTCSumMoney->Edit();
      db::Field& name = qryCLFTCSumMoney->FieldByName(QStringLiteral("Name"));
      // The stored name is trimmed first, so blanks already in it don't add to the indent.
      name.SetAsString(indent + name.AsString().trimmed());
      qryCLFTCSumMoney->Post();
    }
  }
  const QString stored =
      GetConfig()->ReadFocused(qryCLFTCSumMoney->Name(), FSelfData.NavBarTreeGUIDA + QStringLiteral("Focused"));
  if (stored.isEmpty() || !qryCLFTCSumMoney->Locate(QStringLiteral("GUIDA"), stored)) qryCLFTCSumMoney->First();
}
