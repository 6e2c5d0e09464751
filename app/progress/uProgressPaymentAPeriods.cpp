// The periods in the data-sheet view: the navigation tree, adding, renaming and deleting a period
// (the period routines of uProgrePeriods.h), and the first fills of a period's sheets
// (uProgreFills.h).
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProBQFYHZ.h"
#include "app/progress/uProXXJD.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uConfig.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>

namespace {

// The inner join drops tree rows whose contract doesn't exist, and rows that are hidden or have a
// negative IsDel stay out. Contracts follow their SID, and OrderA, OrderList and SID then order
// the rows within each one.
const QString kNavigation = QStringLiteral(
    "SELECT ProgreTree.* From ContractHTA Inner Join ProgreTree On ContractHTA.GUIDA = ProgreTree.GUIDE "
    "Where ProgreTree.IsShow = 1 And ProgreTree.IsDel >= 0 "
    "Order By ContractHTA.SID, ProgreTree.OrderA, ProgreTree.OrderList, ProgreTree.SID");

void Trace(const QString& step) {
  DebugOutput(QStringLiteral("RunTime：") + step + QStringLiteral(" >>>>> ") + NowText() + QStringLiteral("    "));
}

}  // namespace

// ---- the navigation tree ------------------------------------------------------------------------------

void TfmProgressPaymentA::InitNavBar(int mode) {
  Q_UNUSED(mode);
  try {
    // Reloads the whole tree, then reopens the row remembered from the last navigation. With an
    // empty tree the client panel is hidden. Errors from the loading and from the page opened are
    // both caught here, logged and shown.
    OpenSQLData(qryTreeNavBar, kNavigation, db::Params{}, true, QString());
    gdNavBar->FullExpand();
    if (!qryTreeNavBar->Active() || qryTreeNavBar->IsEmpty()) {
      // No contract chosen: no sheet shows.
      ShowTab(0, SelfData);
      plClientA->hide();
      return;
    }
    plClientA->show();
    const QString remembered = GetConfig()->ReadValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"));
    // Locate moves the query and SetFocusedNode moves the tree. Both are needed: NavigateToNavRow
    // reads the query, while the user sees the tree.
    if (!remembered.isEmpty() && qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) {
      gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(remembered));
      NavigateToNavRow();
    } else {
      qryTreeNavBar->First();
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("进度支付-更新NAVBAR"), ErrorText(e));
    ShowMessageBox(QStringLiteral("TfmProgressPayment.InitNavBar\r\n") + ErrorText(e), 3);
  }
}

// ---- adding, renaming and deleting periods ---------------------------------------------------------------

bool TfmProgressPaymentA::AddPeriod() {
  // Taken before the dialog and the reload, because the query no longer stands on this row
  // afterwards, yet its keys are still needed.
  const progress::TNavRowA addRow = NavRow();
  TfmProgreAdd dialog(this);
  dialog.RootKey = addRow.GUIDB;
  dialog.ContractKey = addRow.GUIDE;
  dialog.Mode = 0;
  // The user got here by opening the add row, which has no page. This puts query and tree back on
  // the row whose page is still showing, and does nothing when no page has been opened yet.
  const auto backToOpened = [this] {
    if (!LastNavRow.isEmpty() && qryTreeNavBar->Locate(QStringLiteral("GUIDA"), LastNavRow))
      gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(LastNavRow));
  };
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) {
    backToOpened();
    return true;
  }
  // The sheet at the front goes in first: the addition closes its period.
  if (!SaveActivePanelFrame()) {
    // If the sheet can't be saved the addition is given up before anything is written.
    backToOpened();
    return true;
  }
  const progress::TNewPeriod values{dialog.edtName->text(), dialog.EdtStart->Text(), dialog.EdtStop->Text()};
  progress::TAddedPeriod added;
  QString error;
  {
    // The inner block ends the progress display before the trees are reloaded and before an error
    // box can appear.
    TProgressShown progress(5, QStringLiteral("进度数据准备中"));
    try {
      // The exception has to leave the transaction call for the work to be rolled back, so it is
      // caught outside and only its text is kept for later.
      progress::InProjectTransaction([&] {
        added = progress::AddProgressPeriod(addRow.GUIDA, values, [&progress] { progress.Step(); });
        Trace(QStringLiteral("AddPeriod 1"));
      });
    } catch (const std::exception& e) {
      error = ErrorText(e);
    }
  }
  // Read again either way: a rolled-back addition leaves no row behind.
  OpenSQLData(qryTreeNavBar, kNavigation, db::Params{}, true, QString());
  gdNavBar->FullExpand();
  if (!error.isEmpty()) {
    backToOpened();
    WriteLog(QStringLiteral("TfmProgressPaymentA.AddPeriod"), error);
    ShowMessageBox(QStringLiteral("新建一期支付失败：\r\n") + error, 3);
    return true;
  }
  // The sheets of the period closed now read again when they are shown.
  TSelfData contract;
  contract.HTGUID = addRow.GUIDE;
  TfmBaseFarme::MarkFramesStale(contract, 8, 0);
  // Repainting is held while the focus moves and the new page opens, so the tree is drawn once at
  // the end. It must be switched on again below, or the tree stays frozen.
  gdNavBar->setUpdatesEnabled(false);
  if (qryTreeNavBar->Locate(QStringLiteral("GUIDA"), added.GUIDA)) {
    gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(added.GUIDA));
    // Opens the new period through the normal path, which also makes it the remembered row once
    // its page has opened.
    if (gdNavBar->FocusedNode().Valid()) NavigateToNavRow();
  }
  gdNavBar->setUpdatesEnabled(true);
  gdNavBar->update();
  Trace(QStringLiteral("AddPeriod 6"));
  return true;
}

void TfmProgressPaymentA::actNavbarUpdPeriodExecute() {
  // Read from the database by key instead of taken from the loaded navigation row, so the test for
  // a closed period uses the current state. An unknown or closed period ends the command without a
  // message.
  const progress::TPeriodRow period = progress::ReadPeriodRow(NavRow().GUIDA);
  if (!period.Valid() || period.IsEnd != 0) return;
  TfmProgreAdd dialog(this);
  dialog.setWindowTitle(QStringLiteral("修改进度支付期数信息"));
  // Mode 2 edits an existing period, where AddPeriod uses 0; EditedPeriod names the period
  // concerned.
  dialog.Mode = 2;
  dialog.EditedPeriod = period.GUIDA;
  dialog.ContractKey = period.Contract;
  dialog.RootKey = period.GUIDB;
  dialog.edtName->setText(period.Name);
  dialog.EdtStart->SetText(period.StartDate);
  dialog.EdtStop->SetText(period.StopDate);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  const progress::TNewPeriod values{dialog.edtName->text(), dialog.EdtStart->Text(), dialog.EdtStop->Text()};
  // The image progress row of the period, when a frame holds it, shows the new name and dates too.
  std::vector<TfmProXXJD*> images;
  for (TfmBaseFarme* frame : PanelFramesOf(QStringLiteral("TfmProXXJD")))
    if (auto* image = qobject_cast<TfmProXXJD*>(frame);
        image && image->FPeriodKey == period.GUIDA && image->qryXXJDBJ->Active() && !image->qryXXJDBJ->IsEmpty())
      images.push_back(image);
  try {
    progress::InProjectTransaction([&] {
      // The frames' rows are written inside the rename's transaction, so the period and its image
      // progress row change together or not at all.
      progress::RenameProgressPeriod(period, values, [&] {
        for (TfmProXXJD* image : images) {
          db::Query& row = *image->qryXXJDBJ;
          row.Edit();
          row.FieldByName(QStringLiteral("GCGK")).SetAsString(values.Name);
          row.FieldByName(QStringLiteral("BZYJ")).SetAsString(values.StartDate);
          row.FieldByName(QStringLiteral("QTSM")).SetAsString(values.StopDate);
          row.Post();
          // A false result wouldn't undo anything by itself. The exception makes the surrounding
          // transaction roll back the rename as well.
          if (!ApplyUpdatesInTransaction(row)) throw db::DbError(QStringLiteral("形象进度的说明未能写入"));
        }
      });
    });
  } catch (const std::exception& e) {
    // The rows were already posted in memory, so after a rollback they would show a name and dates
    // the database doesn't have. Reading them again drops those values.
    for (TfmProXXJD* image : images) image->RefreshData();
    WriteLog(QStringLiteral("TfmProgressPaymentA.actNavbarUpdPeriodExecute"), ErrorText(e));
    ShowMessageBox(QStringLiteral("修改期数信息失败：\r\n") + ErrorText(e), 3);
    return;
  }
  for (TfmProXXJD* image : images) image->RefreshData();
  // Kept before the reload, which loses the position. The page itself stays open, so the row is
  // only focused again and not navigated to.
  const QString current = NavRow().GUIDA;
  OpenSQLData(qryTreeNavBar, kNavigation, db::Params{}, true, QString());
  gdNavBar->FullExpand();
  if (qryTreeNavBar->Locate(QStringLiteral("GUIDA"), current))
    gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(current));
}

void TfmProgressPaymentA::actNavbarDelPeriodExecute() {
  // Any answer but 1 ends the command before something is read or saved.
  if (ShowMessageBox(QStringLiteral("删除后将不能恢复所删除期数，是否继续？"), 6) != 1) return;
  const progress::TPeriodRow period = progress::ReadPeriodRow(NavRow().GUIDA);
  if (!period.Valid() || period.IsEnd != 0) return;
  // What the sheet at the front holds goes in first, so that the deletion takes the period whole.
  if (!SaveActivePanelFrame()) return;
  // Both are declared outside the block because they are used after the progress display has
  // closed. `previous` receives the key of the row to open once the period is gone.
  QString previous, error;
  {
    TProgressShown progress(progress::kDeletePeriodSteps, QStringLiteral("期数数据删除中"));
    try {
      progress::InProjectTransaction(
          [&] { previous = progress::DeleteProgressPeriod(period, [&progress] { progress.Step(); }); });
    } catch (const std::exception& e) {
      error = ErrorText(e);
    }
  }
  // Leaves before the front frame is forgotten, so after a failed deletion the sheet and the
  // navigation tree stay as they were.
  if (!error.isEmpty()) {
    WriteLog(QStringLiteral("删除进度期数 "), error);
    ShowMessageBox(QStringLiteral("删除进度期数\r\n") + error, 3);
    return;
  }
  // The frame of the deleted period is not written again, and every sheet of the contract reads again.
  ForgetActivePanelFrame();
  TSelfData contract;
  contract.HTGUID = period.Contract;
  TfmBaseFarme::MarkFramesStale(contract, 8 | 1, 0);
  OpenSQLData(qryTreeNavBar, kNavigation, db::Params{}, true, QString());
  gdNavBar->FullExpand();
  // Falls back to the first row when the deletion names no earlier row or that row isn't in the
  // reloaded tree.
  if (previous.isEmpty() || !qryTreeNavBar->Locate(QStringLiteral("GUIDA"), previous)) qryTreeNavBar->First();
  if (const widgets::TreeNode node = gdNavBar->FindNodeByKey(NavRow().GUIDA)) gdNavBar->SetFocusedNode(node);
  // NavRow is read afresh here. If the tree is now empty the row is not valid and the call returns
  // at once.
  NavigateToNavRow();
}

// ---- the first fills of a period's sheets ------------------------------------------------------------------

void TfmProgressPaymentA::InitPeriodData() {
  // Contract and period come from the window context, so a navigation row must have been opened
  // before this is called.
  const QString contract = SelfData.HTGUID;
  const int period = SelfData.Period;
  progress::ItemTableName(contract);
  progress::FillPeriodSheets(contract, period);
}

// Fills one sheet for a period, as do the similar methods below. They catch nothing, so an
// exception from the fill reaches the caller; InitFYHZData behaves differently.
void TfmProgressPaymentA::InitHTNFBFXData(const QString& contract, int period) {
  progress::FillItemSheet(contract, QString(), QString(), period, progress::kFillPeriod);
}

void TfmProgressPaymentA::InitHTNCSXMData(const QString& contract, int period) {
  progress::FillMeasureSheet(contract, QString(), QString(), period, progress::kFillPeriod);
}

void TfmProgressPaymentA::InitHTNGLJHZData(const QString& contract, int period) {
  progress::FillMaterialSheet(contract, QString(), QString(), period, progress::kFillPeriod);
}

void TfmProgressPaymentA::InitHTNFYHZData(const QString& contract, int period) {
  progress::FillFeeSheet(contract, QString(), QString(), period, progress::kFillPeriod);
}

void TfmProgressPaymentA::InitRGFTCData(const QString& contract, int period) {
  progress::FillLabourSheet(contract, QString(), QString(), period, progress::kFillPeriod);
}

// Works on one node of a period's tree, so it takes the period row and the node as keys where the
// other fills take a contract.
void TfmProgressPaymentA::InitHTNQTXMData(const QString& periodRow, const QString& node, int period,
                                          const QString& unit) {
  progress::FillOtherItemSheet(periodRow, node, period, unit);
}

// `kind` tells the trees apart: ShowPeriodPage passes 1 for the project tree and 2 for the labour
// tree. The contract comes from SelfData and the rest from the navigation row, so both must stand
// on the same period. An error is logged without a message box, and the caller goes on to show the
// page.
void TfmProgressPaymentA::InitFYHZData(db::DataSet& tree, int kind) {
  const progress::TNavRowA row = NavRow();
  try {
    progress::FillTreeSummary(tree, kind, {row.GUIDA, row.ProType, row.IsType}, SelfData.HTGUID, row.Period);
  } catch (const std::exception& e) {
    // Rolled back; the page shows its sheets without the money rows.
    WriteLog(QStringLiteral("TfmProgressPaymentA.InitFYHZData"), ErrorText(e));
  }
}

void TfmProgressPaymentA::ShowBQFYHZFrame() {
  SelfData.TreeGUIDA = SelfData.NavBarTreeGUIDA;
  // The page is shown before its frame is asked for, and both calls use the same code and context
  // so that they mean the same frame.
  ShowTab(18, SelfData);
  // The mode combo shows the sheet's mode.
  if (auto* fees = qobject_cast<TfmProBQFYHZ*>(PageFrame(18, SelfData))) {
    // The combo only reports the mode here. Unblocked, setting its index could run the handler for
    // a change of mode the user didn't make.
    const QSignalBlocker quiet(cbFYHZMode);
    cbFYHZMode->setCurrentIndex(fees->Mode());
  }
}
