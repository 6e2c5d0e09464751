// The window's commands on periods and contracts: adding a period from the add row, renaming and
// deleting the open period, choosing the contracts of the module.
#include "app/contract/uImportYSHT.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QLineEdit>
#include <QToolBar>
#include <optional>

namespace {

// Runs the work in the project transaction; the error text when it failed (rolled back).
QString InTransaction(const std::function<void()>& work) {
  // BeginProjectTransaction receives owner by name and the same variable goes back to
  // EndProjectTransaction, with -1 to undo the work and 0 to finish it, so one variable has to
  // serve the whole call.
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    work();
  } catch (const std::exception& e) {
    EndProjectTransaction(owner, -1);
    return ErrorText(e);
  }
  // Finishing has its own try, so a failure here is reported as text without a second call that
  // ends the transaction. An empty string is the sign of success that the callers test.
  try {
    EndProjectTransaction(owner, 0);
  } catch (const std::exception& e) {
    return ErrorText(e);
  }
  return QString();
}

}  // namespace

// The current navigation row is the add row, whose keys tell the dialog and AddProgressPeriod
// where the period belongs. The result is true after a cancel, a failure and a success alike, so
// it does not tell whether a period was added.
bool TfmProgressPayment::AddPeriod() {
  progress::TProgreSheets& s = *sheets_;
  const progress::TNavRow addRow = s.NavRow();
  TfmProgreAdd dialog(this);
  dialog.RootKey = addRow.GUIDB;
  dialog.ContractKey = addRow.GUIDE;
  dialog.Mode = 0;
  // Returns both the query and the tree focus to the node whose sheets are open, because the add
  // row has taken the focus. An empty LastNode, or one that is no longer in the rows, leaves the
  // focus as it is.
  const auto backToShown = [&] {
    if (!s.LastNode.isEmpty() && s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), s.LastNode))
      gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(s.LastNode));
  };
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) {
    backToShown();
    RefreshQuery(s.qryJDFYHZ);
    return true;
  }
  const progress::TNewPeriod values{dialog.edtName->text(), dialog.EdtStart->Text(), dialog.EdtStop->Text()};
  progress::TAddedPeriod added;
  QString error;
  {
    // The inner block ends the progress display before the navigation is read and before a message
    // box can open.
    TProgressShown progress(5, QStringLiteral("进度数据准备中"));
    error = InTransaction([&] {
      // The save reports failure as false, and throwing turns that into a rollback. Without the
      // throw the period would be added although the current edits were not stored.
      if (!SaveDataLists()) throw db::DbError(QStringLiteral("未能保存当前的进度数据"));
      added = progress::AddProgressPeriod(addRow.GUIDA, values, [&progress] { progress.Step(); });
    });
  }
  // The navigation is read again either way: a rolled-back addition leaves no row behind.
  s.OpenSQLNavigation();
  gdNavBar->FullExpand();
  if (!error.isEmpty()) {
    backToShown();
    WriteLog(QStringLiteral("TfmProgressPayment.AddPeriod"), error);
    ShowMessageBox(QStringLiteral("新建一期支付失败：\r\n") + error, 3);
  } else if (!added.GUIDA.isEmpty() && s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), added.GUIDA)) {
    // Locate has already put the query on the new row. The tree has to be focused on the same key
    // before OpenNavNode runs.
    gdNavBar->SetFocusedNode(gdNavBar->FindNodeByKey(added.GUIDA));
    if (const widgets::TreeNode node = gdNavBar->FocusedNode()) node.Expand(false);
    OpenNavNode();
  }
  RefreshQuery(s.qryJDFYHZ);
  return true;
}

// The new name and dates go to the database first. The navigation row, the text boxes and the
// labour sheet are brought up to date only after the transaction has succeeded.
void TfmProgressPayment::actNavBarEditPeriodExecute() {
  progress::TProgreSheets& s = *sheets_;
  // Puts the query on the row focused in the tree, since NavRow is what the next step reads the
  // period key from.
  if (const widgets::TreeNode node = gdNavBar->FocusedNode())
    s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node.Value(QStringLiteral("GUIDA")));
  const progress::TPeriodRow period = progress::ReadPeriodRow(s.NavRow().GUIDA);
  if (!period.Valid()) return;
  TfmProgreAdd dialog(this);
  dialog.setWindowTitle(QStringLiteral("修改进度支付期数信息"));
  // Mode 2 goes with EditedPeriod and filled-in boxes, while AddPeriod passes 0 and sets neither.
  dialog.Mode = 2;
  dialog.EditedPeriod = period.GUIDA;
  dialog.ContractKey = period.Contract;
  dialog.RootKey = period.GUIDB;
  dialog.edtName->setText(period.Name);
  dialog.EdtStart->SetText(period.StartDate);
  dialog.EdtStop->SetText(period.StopDate);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  const progress::TNewPeriod values{dialog.edtName->text(), dialog.EdtStart->Text(), dialog.EdtStop->Text()};

  // The row of this period's "形象进度编辑" shows the name and dates too.
  db::Query& image = *s.qryXXJDBJ;
  const QString imageNode = dmData()
                                .ConJS
                                .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 2 "
                                                            "And IsType = 0 And GUIDB = :p"),
                                             {{QStringLiteral("p"), period.GUIDA}})
                                .toString();
  // The order of the tests matters: the field is read last, when the query is known to be open and
  // to have a row. If the open sheet belongs to another period, its GUIDB differs from imageNode
  // and the row is left alone.
  const bool imageShown = image.Active() && !image.IsEmpty() && !imageNode.isEmpty() &&
                          image.FieldByName(QStringLiteral("GUIDB")).AsString() == imageNode;
  const QString error = InTransaction([&] {
    // The callback writes the open image row inside the transaction of the rename, so a failure of
    // either undoes both.
    progress::RenameProgressPeriod(period, values, [&] {
      if (!imageShown) return;
      image.Edit();
      image.FieldByName(QStringLiteral("GCGK")).SetAsString(values.Name);
      image.FieldByName(QStringLiteral("BZYJ")).SetAsString(values.StartDate);
      image.FieldByName(QStringLiteral("QTSM")).SetAsString(values.StopDate);
      image.Post();
      if (!ApplyUpdatesInTransaction(image)) throw db::DbError(QStringLiteral("形象进度的说明未能写入"));
    });
  });
  if (!error.isEmpty()) {
    // Nothing was renamed: the rows show what the database holds.
    if (imageShown) RefreshQuery(&image);
    WriteLog(QStringLiteral("TfmProgressPayment.actNavBarEditPeriodExecute"), error);
    ShowMessageBox(QStringLiteral("修改期数信息失败：\r\n") + error, 3);
    return;
  }
  // The tree shows the new name at once; the navigation rows are never written by the window.
  {
    db::ControlsDisabled frozen(*s.qryTreeNavBar);
    if (s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), period.GUIDA)) {
      s.qryTreeNavBar->Edit();
      s.qryTreeNavBar->FieldByName(QStringLiteral("Name")).SetAsString(values.Name);
      s.qryTreeNavBar->FieldByName(QStringLiteral("StartDate")).SetAsString(values.StartDate);
      s.qryTreeNavBar->FieldByName(QStringLiteral("StopDate")).SetAsString(values.StopDate);
      s.qryTreeNavBar->Post();
      // RenameProgressPeriod has already stored these values, so the posted edit is settled here
      // instead of staying behind as a pending change.
      s.qryTreeNavBar->CommitUpdates();
    }
  }
  if (imageShown) {
    edtJLMC->setText(values.Name);
    edtJLDateB->setText(values.StartDate);
    edtJLDateE->setText(values.StopDate);
  }
  // The labour sheet holds the period's labour rows by name.
  const bool labourShown = PageControlMain->ActivePage() == tsTwo && PageControlChild->ActivePage() == tsTC &&
                           pcTC->ActivePage() == tsRGFTC && pcRGFTC->ActivePageIndex() == 0;
  if (labourShown && s.qryRGFTC->Active()) {
    // Labour edits still in the grid are saved before the refresh, which reads the rows from the
    // database again.
    ZCSaveData(s.qryRGFTC, QStringLiteral("ProgreRGFTC"));
    RefreshQuery(s.qryRGFTC);
    gdRGFTCList->FullExpand();
  } else {
    RegisterDataSetName(*s.qryRGFTC);
  }
}

void TfmProgressPayment::actNavbarDelPeriodExecute() {
  if (ShowMessageBox(QStringLiteral("删除后将不能恢复所删除期数，是否继续？"), 6) != 1) return;
  progress::TProgreSheets& s = *sheets_;
  const progress::TPeriodRow period = progress::ReadPeriodRow(s.NavRow().GUIDA);
  // A period whose IsEnd is not 0 is kept, and the command ends without a message.
  if (!period.Valid() || period.IsEnd != 0) return;
  QString previous;
  QString error;
  {
    TProgressShown progress(progress::kDeletePeriodSteps, QStringLiteral("期数数据删除中"));
    error = InTransaction([&] {
      // What the window holds goes in first, so that the deletion takes the period's rows whole.
      if (!SaveDataLists()) throw db::DbError(QStringLiteral("未能保存当前的进度数据"));
      // DeleteProgressPeriod hands back the key of the row to show next. It is used only after the
      // error check below.
      previous = progress::DeleteProgressPeriod(period, [&progress] { progress.Step(); });
    });
  }
  // After a rollback the loaded sheets still belong to an existing period, so they and the focused
  // node stay as they are.
  if (!error.isEmpty()) {
    WriteLog(QStringLiteral("删除进度期数 "), error);
    ShowMessageBox(QStringLiteral("删除进度期数\r\n") + error, 3);
    return;
  }
  // The sheets of the deleted period must not be written back by the next node's save.
  s.ForgetLoadedSheets();
  s.OpenSQLNavigation();
  gdNavBar->FullExpand();
  // With no key to go to, or one missing from the new rows, the first row is opened instead.
  if (previous.isEmpty() || !s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), previous)) s.qryTreeNavBar->First();
  OpenNavNode();
}

void TfmProgressPayment::actHTWJSelExecute() {
  progress::TProgreSheets& s = *sheets_;
  const QString remembered = s.NavRow().GUIDA;
  // Comparing this count afterwards shows whether the chooser already caused a reading: 4 before
  // and 4 after means InitNavBar has to run, 5 after means it does not.
  const int readsBefore = s.NavigationReads();
  gdNavBar->setUpdatesEnabled(false);
  bool chosen = false;
  {
    db::ControlsDisabled frozen(*s.qryTreeNavBar);
    chosen = ChooseModuleContracts(8);
    if (chosen) {
      // The chooser has the module rebuild its tree; without the main window to pass that on, the
      // window reads it itself.
      if (s.NavigationReads() == readsBefore) InitNavBar();
      ProjectModified = 1;
      if (remembered.isEmpty() || !s.qryTreeNavBar->Locate(QStringLiteral("GUIDA"), remembered)) {
        if (s.qryTreeNavBar->Active() && !s.qryTreeNavBar->IsEmpty()) {
          s.qryTreeNavBar->First();
        } else {
          // No navigation row is left, so there is no period to show: the default page comes up
          // and the bars that work on one are switched off.
          PageControlMain->SetActivePage(TbstDefault);
          for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ, barSearch, barShow})
            EnableBarCategory(bar, false);
        }
      }
    }
  }
  // Painting is switched on again before the return for a cancelled choice. A return placed above
  // this line would leave the tree frozen.
  gdNavBar->setUpdatesEnabled(true);
  if (!chosen) return;
  gdNavBar->FullExpand();
  // When the remembered row was found again its sheets are not reopened; a different current row
  // has to be opened.
  if (s.NavRow().Valid() && s.NavRow().GUIDA != remembered) OpenNavNode();
}
