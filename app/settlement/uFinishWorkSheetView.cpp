// The command "数据表视图" of the settlement window: the data-sheet view of the same settlement,
// made once with this window as its owner and shown modally. Neither window writes stale rows over
// the other's: this window writes the page it shows before, and reads its navigation and open
// sheets again after.
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/shell/uModuleForms.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"

#include <QScopeGuard>
#include <QToolBar>

void TfmFinishWorkMain::BuildSheetViewCommand() {
  // In the group 显示, but of the category of 选择合同, which no page switches off.
  actSheetView = BarManager1->AddItem(QStringLiteral("actSheetView"), QStringLiteral("数据表视图"), 1);
  BarManager1->LinkItem(barShow, actSheetView);
  connect(actSheetView, &QAction::triggered, this, [this] { Button1Click(); });
}

void TfmFinishWorkMain::Button1Click() {
  SaveLeftPage(LeftKind);
  // The view shows the unit-price measures of the bill page as well.
  if (LeftKind == settlement::nkBill) ZCSaveData(qryJSDJCS, QStringLiteral("FinishWork_JSCSXM"));
  if (!fmFinishWorkMainA) fmFinishWorkMainA = new TfmFinishWorkMainA(this);
  {
    // While the view is open the contract chooser reaches it as well.
    ModuleWindowHandles.FinishWorkMainA = fmFinishWorkMainA->Handle();
    const auto unregister = qScopeGuard([] { ModuleWindowHandles.FinishWorkMainA = 0; });
    widgets::Dialogs::ShowModal(*fmFinishWorkMainA);
  }
  LoadNavTree();
  ReopenSheets(true);
}
