// The command "数据表视图" of the progress-payment window: the data-sheet view of the same periods,
// made once with this window as its owner and shown modally. Neither window writes stale rows over
// the other's: this window writes all it holds before, and reads its navigation and open sheets
// again after.
#include "app/progress/uProgressPayment.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"

#include <QToolBar>

void TfmProgressPayment::BuildSheetViewCommand() {
  // In the group 显示, but enabled whatever sheet shows (category 0).
  actSheetView = BarManager1->AddItem(QStringLiteral("actSheetView"), QStringLiteral("数据表视图"), 0);
  BarManager1->LinkItem(barShow, actSheetView);
  connect(actSheetView, &QAction::triggered, this, [this] { actSheetViewExecute(); });
}

void TfmProgressPayment::actSheetViewExecute() {
  // As on a page switch: what the node shown holds is written, and then whatever else the window
  // holds (the unit-price measures go only with the window's save), since the view edits the same
  // rows; a failure was said and keeps it here.
  if (!sheets_->SaveShownNode(progress::kNoNode) || !SaveDataLists()) return;
  if (!fmProgressPaymentA) fmProgressPaymentA = new TfmProgressPaymentA(this);
  widgets::Dialogs::ShowModal(*fmProgressPaymentA);
  for (const int type : {MSG_PROJECTCHANGED, MSG_REROUNDED}) {
    TMsgInfoEvent event;
    event.MsgType = type;
    DoMsgInfo(event);
  }
}
