// The detail list of the measurement window: the current item's stage row and lines in the current
// stage, their edits, and the detail-quantity dialog's callbacks; the input mode.
#include "app/measure/uMeterage.h"

#include "app/measure/uMeterageDetails.h"
#include "app/measure/uMeterageMXGCL.h"
#include "app/measure/uMeterageStages.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uFind.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A closed or empty set and a missing field all give an empty string, so callers need no checks of
// their own.
QString CurrentText(const db::DataSet& ds, const char* field) {
  if (!ds.Active() || ds.IsEmpty()) return QString();
  const db::Field* f = ds.FindField(QLatin1String(field));
  return f ? f->AsString() : QString();
}

}  // namespace

// Entry point for a reload of the detail list: the item and page are read from the active sheet on
// each call.
void TfmMeterage::RefreshDetailList() { LoadItemDetails(FmeMeterage1->pcSheets->ActivePageIndex(), FmeMeterage1->ActiveItemGUID()); }

void TfmMeterage::LoadItemDetails(int page, const QString& item) {
  Q_UNUSED(page);
  btnSetColor->setEnabled(!item.isEmpty());
  TFmeMeterageQD* sheet = FmeMeterage1->ActiveSheet();
  try {
    // Closed before the new statement and parameters are set, so the list is fetched afresh for
    // this item and CurStageGUID.
    qryGCLList->Close();
    qryGCLList->SetSQL(measure::DetailListSQL());
    qryGCLList->SetParam(QStringLiteral("item"), item);
    qryGCLList->SetParam(QStringLiteral("stage"), CurStageGUID);
    qryGCLList->Open();
    qryGCLList->FieldByName(QStringLiteral("SID")).SetReadOnly(true);
    // The handlers are set after each open. They send an edit to qryGCLListSetText instead of
    // leaving it in the data set. Capturing the bare pointer is enough, as string literals live as
    // long as the program.
    for (const char* field : {"Name", "Units", "JSS", "JieG", "Remark"})
      qryGCLList->FieldByName(QLatin1String(field)).OnSetText = [this, field](db::Field&, const QString& text) {
        qryGCLListSetText(QLatin1String(field), text);
      };
    memXMTZ->setPlainText(sheet ? CurrentText(sheet->qryList, "XMTZ") : QString());
    TreeListGCLList->FullExpand();
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterage.LoadItemDetails"), ::ErrorText(e));
  }
  // Active is tested first because a failed open was caught above and leaves nothing to ask about.
  const bool rows = qryGCLList->Active() && !qryGCLList->IsEmpty();
  btnSelMX->setEnabled(rows);
  btnAddLine->setEnabled(rows);
  btnInsertLine->setEnabled(rows);
  // Delete can only be switched off here; one disabled for another reason stays so.
  btnDelLine->setEnabled(btnDelLine->isEnabled() && rows);
  // Reset first, so an item without a stage row does not keep the previous item's. The stage row
  // is the one with ParentSID 0, and its SID is the ParentSID of its lines: with stage row 40,
  // each new line stores 40.
  CurStageRowSID = 0;
  if (rows && qryGCLList->Locate(QStringLiteral("ParentSID"), 0))
    CurStageRowSID = qryGCLList->FieldByName(QStringLiteral("SID")).AsInteger();
  // The quantity dialog is kept in step with the item, or reset when the list has no rows.
  TfmMeterageMXGCL* quantities = GetMeterageMXGCLForm();
  if (rows) {
    quantities->NodeGUID = CurHTGUID;
    quantities->ProjectGUID = CurGCGUID;
    quantities->ItemGUID = item;
    quantities->ShowForStageRow(QString::number(CurStageRowSID));
  } else {
    quantities->ResetView(true);
  }
  if (sheet) FFind->Register(sheet->gdTreeList, {QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("GUIDA"));
}

// Stores one edited cell with SQL instead of posting it through the data set. The formula, the
// link to a quantity row and the totals change in one transaction, while messages wait until it
// has ended.
void TfmMeterage::qryGCLListSetText(const QString& field, const QString& text) {
  const qint64 line = qryGCLList->FieldByName(QStringLiteral("SID")).AsInteger();
  const bool detail = qryGCLList->FieldByName(QStringLiteral("ParentSID")).AsInteger() > 0;
  // The pending grid edit is dropped, since the value is written by the statements below; line and
  // detail were read before this.
  if (qryGCLList->State() != db::DataSetState::Browse) qryGCLList->Cancel();
  // The stage row has ParentSID 0 and takes no typed text, so an edit there is discarded.
  if (!detail) return;
  const QString routine = QStringLiteral("TfmMeterage.qryGCLListSetText");
  // Only these two fields affect the totals; a change of name or unit needs no recalculation.
  const bool quantity = field == QLatin1String("JSS") || field == QLatin1String("JieG");
  try {
    // A remark changes neither quantity nor origin, so the line keeps its link.
    if (field == QLatin1String("Remark")) {
      ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET Remark=:t WHERE SID=:s"),
                       {{QStringLiteral("t"), text}, {QStringLiteral("s"), line}});
    } else {
      QString message;
      bool refused = false;
      QString error;
      const bool done = RunInProjectTransaction(routine, [&] {
        if (field == QLatin1String("JSS")) {
          if (!measure::SetLineFormula(line, text, message)) {
            // Returning here skips the unlink and the totals, and SetLineFormula has written
            // nothing. The transaction itself can still report success, which is why refused is
            // tested apart from done.
            refused = true;
            return;
          }
        } else {
          measure::SetLineText(line, field, text);
        }
        // A line edited by hand no longer mirrors the quantity row it came from, so the link is
        // cut and the dialog's lists are read again.
        if (measure::UnlinkLine(line)) GetMeterageMXGCLForm()->RefreshLists();
        if (quantity) FmeMeterage1->TJGCL(2);
      }, error);
      if (refused) ShowFormulaError(message);
      if (!done) Report(routine, error);
      if (quantity && done && !refused) FmeMeterage1->ReloadSheets(true);
    }
  } catch (const std::exception& e) {
    Report(routine, ::ErrorText(e));
  }
  // The list is read again once the grid's edit has ended.
  QMetaObject::invokeMethod(this, [this, line] {
    RefreshDetailList();
    // The reload loses the cursor position, so the edited line is found again by SID.
    qryGCLList->Locate(QStringLiteral("SID"), line);
  }, Qt::QueuedConnection);
}

void TfmMeterage::InsertOrAppendGCMX(bool insert) {
  if (!qryGCLList->Active() || qryGCLList->IsEmpty()) return;
  // Read before anything moves: an insert takes the place of the row under the cursor, an append
  // does not use it.
  const int before = qryGCLList->FieldByName(QStringLiteral("OrderIndex")).AsInteger();
  const measure::TDetailPlace place{CurHTGUID, CurGCGUID, FmeMeterage1->ActiveItemGUID(), CurStageGUID, CurStageRowSID};
  int order = 0;
  QString error;
  const bool done = RunInProjectTransaction(QStringLiteral("TfmMeterage.InsertOrAppendGCMX"),
                                            [&] { order = measure::InsertDetailLine(place, insert, before); }, error);
  if (!done) Report(QStringLiteral("TfmMeterage.InsertOrAppendGCMX"), error);
  RefreshDetailList();
  // The new line is found by the order number it was given, since InsertDetailLine returns no SID.
  if (done) qryGCLList->Locate(QStringLiteral("OrderIndex"), order);
}

void TfmMeterage::btnDelMeterageBClick() {
  // The stage row, with ParentSID 0, cannot be deleted from here.
  if (!qryGCLList->Active() || qryGCLList->IsEmpty() || qryGCLList->FieldByName(QStringLiteral("ParentSID")).AsInteger() <= 0)
    return;
  if (ShowMessageBox(QStringLiteral("确认要删除明细【%1】?").arg(CurrentText(*qryGCLList, "Name")), 6) != 1) return;
  const qint64 line = qryGCLList->FieldByName(QStringLiteral("SID")).AsInteger();
  QString error;
  // Deletion and totals share one transaction, so the sums cannot be stored without the deletion
  // or the other way round.
  const bool done = RunInProjectTransaction(QStringLiteral("TfmMeterage.btnDelMeterageBClick"), [&] {
    measure::DeleteDetailLine(line);
    FmeMeterage1->TJGCL(2);
  }, error);
  if (done)
    GetMeterageMXGCLForm()->RefreshLists();
  else
    Report(QStringLiteral("TfmMeterage.btnDelMeterageBClick"), error);
  RefreshDetailList();
  FmeMeterage1->ReloadSheets(true);
}

void TfmMeterage::ShowDetailQuantities() {
  TfmMeterageMXGCL* dialog = GetMeterageMXGCLForm();
  dialog->ModuleName = ModuleName;
  dialog->setWindowTitle(QStringLiteral("工程量计算明细选择"));
  dialog->edtGJCode->clear();
  dialog->show();
  // The dialog is shown without blocking the window, then filled for the current stage row.
  dialog->ShowForStageRow(QString::number(CurStageRowSID));
}

// Connects the shared quantity dialog to this window. Begin and end of a batch have to come in
// pairs, because the end releases the controls that the begin disabled; selected and unselected
// rows are handled one at a time.
void TfmMeterage::WireQuantityDialog() {
  TfmMeterageMXGCL* dialog = GetMeterageMXGCLForm();
  dialog->OnBeforeChange = [this] { BeginDetailBatch(); };
  dialog->OnAfterChange = [this] { EndDetailBatch(); };
  dialog->OnSelect = [this](int kind, const QString&, const db::DataSet& list, const QString& batch, const QString&,
                            const QString&, const QString&) { AddDetailFromQuantity(kind, list, batch); };
  dialog->OnUnselect = [this](int kind, const QString&, const db::DataSet& list, const QString&, const QString&,
                              const QString&, const QString&) { RemoveDetailOfQuantity(kind, list); };
  dialog->OnFileImported = [this](int kind, const QString& stage, const QString& path, const QString& batch,
                                  const QString& previous) { SaveDetailAnnex(kind, stage, path, batch, previous); };
}

void TfmMeterage::BeginDetailBatch() {
  // Rows added from quantities take their numbers from NextOrderIndex without a reset of their
  // own, so the counter is set once for the batch here.
  measure::ResetOrderIndex();
  qryGCLList->DisableControls();
  if (FmeMeterage1->ActiveSheet()) FmeMeterage1->ActiveSheet()->qryList.DisableControls();
}

void TfmMeterage::AddDetailFromQuantity(int kind, const db::DataSet& row, const QString& fileKey) {
  measure::TQuantityRow quantity;
  // A kind other than 0, 1 or 2 is ignored.
  if (!measure::ReadQuantityRow(row, kind, quantity)) return;
  measure::AddDetailFromQuantity(quantity, fileKey,
                                 {CurHTGUID, CurGCGUID, FmeMeterage1->ActiveItemGUID(), CurStageGUID, CurStageRowSID});
}

void TfmMeterage::RemoveDetailOfQuantity(int kind, const db::DataSet& row) {
  measure::TQuantityRow quantity;
  // Only the row's GUID is needed to find the lines made from it.
  if (measure::ReadQuantityRow(row, kind, quantity)) measure::RemoveDetailOfQuantity(quantity.guid);
}

void TfmMeterage::EndDetailBatch() {
  TFmeMeterageQD* sheet = FmeMeterage1->ActiveSheet();
  if (sheet) {
    // The totals are computed before the stage values are loaded, otherwise the cells would show
    // the sums from before the batch.
    sheet->TJGCL();
    sheet->qryList.EnableControls();
    sheet->LoadStageValues(sheet->ProjectGUID);
    sheet->RefreshStageCells(true);
  }
  qryGCLList->EnableControls();
  // Left to the end, when all rows of the batch are written and the list has its controls back.
  RefreshDetailList();
}

// Attaches an imported quantity file to its stage and renames the entry so that the stage shows in
// its name.
void TfmMeterage::SaveDetailAnnex(int kind, const QString& stage, const QString& path, const QString& newKey,
                                  const QString& oldKey) {
  try {
    if (!qryFJ->Active()) OpenProjectQuery(qryFJ, QStringLiteral("Select * from ContractFjList Where IsDel=0 And Source=7"));
    QString guid = newKey;
    if (!AttachAnnexFile(StageName(stage), *qryFJ, guid, 0, AnnexMaxAutoID, path, stage, CurHTGUID, QString(), 7, kind)) return;
    const QFileInfo info(path);
    // For "part.v2.xlsx" and a stage named S1 the entry becomes "part.v2 [S1].xlsx"; without a
    // suffix no dot is added.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The row is addressed through AnnexMaxAutoID, so this relies on AttachAnnexFile leaving the
    // new entry's number there.
    ExecProjectSQLEx(QStringLiteral("UPDATE ContractFjList SET FJName=:n,GUIDF=:s WHERE AutoID=:a AND Source=7"),
                     {{QStringLiteral("n"), info.completeBaseName() + QStringLiteral(" [") + StageName(stage) + QLatin1Char(']') + suffix},
                      {QStringLiteral("s"), stage},
                      {QStringLiteral("a"), AnnexMaxAutoID}});
    // With an earlier key the file replaces another one, so totals, sheets and detail list are
    // brought up to date; a first import needs only the annex list.
    if (!oldKey.isEmpty()) {
      FmeMeterage1->TJGCL(1);
      FmeMeterage1->ReloadSheets(false);
      RefreshDetailList();
    }
    RefreshAnnexes();
  } catch (const std::exception& e) {
    Report(QStringLiteral("TfmMeterage.SaveDetailAnnex"), ::ErrorText(e));
  }
}

// Puts the controls and sheets into a mode without converting data. The mode is written to the
// project only when store is true.
void TfmMeterage::SetInputMode(int mode, bool store) {
  inputMode_ = mode;
  btnInputMode->setText(mode == measure::kManual ? QStringLiteral("手动录入") : QStringLiteral("明细汇总"));
  btnInputMode->setProperty("Tag", mode);
  // Choosing a stage makes sense only when quantities are summed from details and a stage is
  // current.
  cbStage->setEnabled(mode == measure::kDetailSum && !CurStageGUID.isEmpty());
  btnGCLJSMX->setVisible(mode == measure::kDetailSum);
  pcBottom->SetActivePageIndex(mode == measure::kManual ? 0 : 1);
  FmeMeterage1->SetSheetsInputMode(mode);
  if (store) measure::WriteInputMode(mode);
}

void TfmMeterage::SwitchInputMode(int mode) {
  if (mode == inputMode_) return;
  const QString question = mode == measure::kManual ? QStringLiteral("确认切换到手动录入?")
                                                    : QStringLiteral("切换到明细汇总后,当前手动录入的数据将全部丢失,是否继续?");
  // Any answer but 1 leaves mode and data as they are.
  if (ShowMessageBox(question, 6) != 1) return;
  // Kept so the controls can be put back if the switch fails.
  const int previous = inputMode_;
  TfmShowProgress* progress = ShowProgressForm();
  progress->InitShow(mode == measure::kManual ? 3 : 2, QStringLiteral("数据处理中"));
  QString error;
  const bool switched = measure::SwitchInputMode(mode, error);
  // Closed before the result is looked at, so it is gone on both paths.
  progress->close();
  if (!switched) {
    // The menu stays with the project's mode, which the failed switch left as it was.
    SetInputMode(previous, false);
    Report(QStringLiteral("TfmMeterage.SetInputMode"), error);
    return;
  }
  // Store is false because measure::SwitchInputMode has dealt with the project's data; only the
  // window has to follow.
  SetInputMode(mode, false);
  FmeMeterage1->ReloadSheets(false);
  RefreshDetailList();
}
