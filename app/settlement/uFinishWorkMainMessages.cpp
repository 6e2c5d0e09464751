// What the settlement window does on the module commands of the main window, on the notifications
// of the module windows (1126) and on a priced file the budget program returned (2087).
#include "app/import/uExchangeFields.h"
#include "app/import/uExchangeTasks.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QFileInfo>

using namespace settlement;

namespace {

// A missing field, a closed dataset and an empty one all give an empty string, so callers can take
// the empty string as no row to return to.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// The table each re-read dataset writes its pending rows into first.
QString TableOf(const db::Query* q) {
  // The match is by component name, so renaming either query would make this return an empty table
  // name and the reopen in ReReadLabourSheets would pass no table.
  const QString name = q->Name();
  if (name == QLatin1String("qryRGFTC")) return QStringLiteral("FinishWork_RGFTC");
  if (name == QLatin1String("qryRGFTCQF")) return QStringLiteral("FinishWork_TCQFB");
  return QString();
}

}  // namespace

// Messages handled here return 0 and do not reach the base class. A new module command needs a
// case in this switch and one in ModuleCommand; with the first alone it ends in the
// under-development notice.
sys::LResult TfmFinishWorkMain::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  switch (message) {
    case WM_CMD_SetRGFTC: ReReadLabourSheets(); return 0;
    case WM_CMD_ImportJieDGCL:
    case WM_CMD_RGFTC_BL:
    case WM_CMD_SelCLTC:
    case WM_CMD_SetFXXS:
    case WM_CMD_SetTCJieD:
    case WM_CMD_ImportJieSGCL:
    case WM_CMD_ImportJieSPrice:
    case WM_CMD_JGJSCLTCInGCL:
    case WM_CMD_JGJSInJJDJ:
    case WM_CMD_JGJSInCGDJ:
    case WM_CMD_JGJS_CLTC_FXXS:
    case WM_CMD_JGJSSelQZ: ModuleCommand(message); return 0;
    // These three numbers are swallowed: nothing is done and the base class does not see them.
    case 2054:
    case 2055:
    case 2056: return 0;
    case WM_CONTRACTSCHOSEN_JGJS: LoadNavTree(); return 0;
    // The returned outcome is dropped here; the sender learns it from the message that
    // ReadBackPricedFile itself sends back.
    case WM_EXCHANGEBILL_JGJS: ReadBackPricedFile(MsgInfoFromLParam(lParam)); return 0;
    default: return TfmBaseClassB::WndProc(message, wParam, lParam);
  }
}

void TfmFinishWorkMain::ModuleCommand(quint32 message) {
  // Choosing ledger entries works on the four summary pages only.
  switch (message) {
    case WM_CMD_JGJSSelQZ: SelectShownLedgerEntries(); return;
    case WM_CMD_ImportJieDGCL: actSelGCLExecute(); return;
    case WM_CMD_SetFXXS: SetUnifiedCoefficient(); return;
    // Both commands run the same import, which is not told which of them was sent.
    case WM_CMD_ImportJieSGCL:
    case WM_CMD_ImportJieSPrice: ImportBillSheetEdits(); return;
    // This and the next two commands share one import and differ in the field name passed to it.
    case WM_CMD_JGJSCLTCInGCL: ImportMaterialSheetEdits(QStringLiteral("ZBSL")); return;
    case WM_CMD_JGJSInJJDJ: ImportMaterialSheetEdits(QStringLiteral("JPrice")); return;
    case WM_CMD_JGJSInCGDJ: ImportMaterialSheetEdits(QStringLiteral("CGPrice")); return;
    case WM_CMD_RGFTC_BL: actRGFTC_BLExecute(); return;
    case WM_CMD_SelCLTC: actSelCLTCExecute(); return;
    case WM_CMD_SetTCJieD: actSetCLTCJDExecute(); return;
    case WM_CMD_JGJS_CLTC_FXXS: actCLTC_FXXSExecute(); return;
    default: UnderDevelopment();
  }
}

void TfmFinishWorkMain::SelectShownLedgerEntries() {
  QWidget* page = PageControlMain->ActivePage();
  // Any other active page gives kNoKind, and the command then does nothing.
  const int kind = page == tsQZHZ   ? nkVisas
                   : page == tsBGHZ ? nkChanges
                   : page == tsSPHZ ? nkClaims
                   : page == tsQTHZ ? nkOthers
                                    : kNoKind;
  if (kind != kNoKind) SelectLedgerEntries(kind);
}

// The base class handles the event first, so what is reloaded below is read after its work.
void TfmFinishWorkMain::DoMsgInfo(const TMsgInfoEvent& event) {
  TfmBaseClassB::DoMsgInfo(event);
  switch (event.MsgType) {
    case MSG_PROJECTCHANGED:
      LoadNavTree();
      LoadGridSettings();
      RestoreLastStatu();
      break;
    case MSG_CONTRACTSCHANGED: LoadNavTree(); break;
    case MSG_REROUNDED:
    case MSG_MEASURERECALCULATED: ReloadOpenDataSets(); break;
    case MSG_STOREVIEWSTATE: SaveLastStatu(); break;
    // The flag decides whether qryJSDJCS is reloaded too: a rebuilt adjustment fee leaves it
    // alone, a recalculation of the modules includes it.
    case MSG_ADJUSTFEEREBUILT: ReopenSheets(false); break;
    case MSG_MODULESRECALCULATED: ReopenSheets(true); break;
    default: break;
  }
}

void TfmFinishWorkMain::ReloadOpenDataSets() {
  gdJSQDTree->setUpdatesEnabled(false);
  for (db::Query* q : Queries()) {
    // The navigation tree is left out, so its current row, from which NavKind and NavText read, is
    // not moved here. Closed queries stay closed, and one without SQL has nothing to run again.
    if (q == qryTreeNavBar || q == qryGCSM || !q->Active() || q->SQL().trimmed().isEmpty()) continue;
    // SID is preferred as the row key and GUIDA is the fallback. The value is taken before the
    // refresh because the cursor position may not survive it.
    const QString key = q->FindField(QStringLiteral("SID")) ? QStringLiteral("SID") : QStringLiteral("GUIDA");
    const db::Field* f = q->FindField(key);
    const QVariant at = f && !q->IsEmpty() ? f->Value() : QVariant();
    RefreshQuery(q);
    // A null key means the query was empty or has neither key field; the test comes first so that
    // Locate is not called with it. A row that has gone also ends at the first row.
    if (at.isNull() || !q->Locate(key, at)) q->First();
  }
  gdJSQDTree->setUpdatesEnabled(true);
}

// A sheet that is not open is skipped, so a notification does not load pages the user has not
// visited. Each open one goes through its own loader, except qryFYMXCK, which is reopened below
// with its own SQL and parameters.
void TfmFinishWorkMain::ReopenSheets(bool withUnitMeasures) {
  if (qryJSFBFX->Active()) LoadJSFBFX();
  if (qryJSCSXM->Active()) LoadJSCSXM();
  if (withUnitMeasures && qryJSDJCS->Active()) LoadJSDJCS();
  if (qryJSGLJHZ->Active()) LoadJSGLJHZ();
  if (qryJSFYHZ->Active()) LoadJSFYHZ();
  // The members of Steps may be unset, hence the test before the call. The argument is true here,
  // while ChildTreeViewAClick passes false.
  if (Steps.ShowBeyondRiskPricing) Steps.ShowBeyondRiskPricing(true);
  if (qryRGFTC->Active()) LoadRGFTC();
  if (qryRGFTCQF->Active()) LoadRGFTCQF();
  if (qryCLTC->Active()) LoadCLTC();
  if (qryCLTCQF->Active()) LoadCLTCQF();
  if (qryFYMXCK->Active()) {
    // The key is read before the reopen, since afterwards the cursor no longer tells which row was
    // current.
    const QString at = Text(*qryFYMXCK, "GUIDA");
    OpenSheet(qryFYMXCK, qryFYMXCK->SQL(), qryFYMXCK->GetParams(), QStringLiteral("FinishWork_FYMX"));
    if (!at.isEmpty() && qryFYMXCK->Active()) qryFYMXCK->Locate(QStringLiteral("GUIDA"), at);
  }
}

void TfmFinishWorkMain::ReReadLabourSheets() {
  // Taken before anything is reopened, to return to the same summary row at the end.
  const QString summaryRow = Text(*qryRGFTCSumMoney, "GUIDA");
  TreeList_RGFTC->setUpdatesEnabled(false);
  {
    // The guards last until the end of this block, so the controls are live again before the tree
    // is expanded and the row is located.
    db::ControlsDisabled summary(*qryRGFTCSumMoney), rows(*qryRGFTC), fees(*qryRGFTCQF);
    for (db::Query* q : {qryRGFTC, qryRGFTCQF})
      if (q->Active()) OpenSheet(q, q->SQL(), q->GetParams(), TableOf(q));
    if (qryRGFTCSumMoney->Active()) {
      // The summary keeps its indented names: it is read as its tree row made it.
      const int level = qryChildTreeB->Active() && !qryChildTreeB->IsEmpty()
                            ? int(qryChildTreeB->FieldByName(QStringLiteral("CJZLeve")).AsInteger())
                            : 0;
      if (level == tlProject || level == tlSingleProject)
        LoadSumMoney(qryRGFTCSumMoney, *qryChildTreeB, kLabourTree, gdRGFTCMoneyView);
      else
        OpenSheet(qryRGFTCSumMoney, qryRGFTCSumMoney->SQL(), qryRGFTCSumMoney->GetParams(), QString());
    }
  }
  TreeList_RGFTC->FullExpand();
  // This comes last because LoadSumMoney moves to the row stored in the configuration; the row the
  // user was on takes precedence over it.
  if (!summaryRow.isEmpty() && qryRGFTCSumMoney->Active()) qryRGFTCSumMoney->Locate(QStringLiteral("GUIDA"), summaryRow);
  TreeList_RGFTC->setUpdatesEnabled(true);
}

// ---- the returned priced file --------------------------------------------------------------------

TPricedFileReadBack TfmFinishWorkMain::ReadBackPricedFile(const TMsgInfoEvent& event) {
  // Gathers the outcome step by step. If the task cannot be decoded, the function logs the error
  // and returns at once, without answering the sender.
  TPricedFileReadBack done;
  TExchangeTask task;
  try {
    task = DecodeExchangeTask(event.MsgValue);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("任务代号[]读取失败！"), ErrorText(e));
    return done;
  }
  done.taskCode = task.TaskGUID;
  done.callType = task.CallType;
  TExchangeTaskKey key;
  // A key that does not parse is no error by itself: like a kind other than 5, it skips the
  // reading and leaves the result empty.
  const bool parsed = ParseExchangeTaskKey(task.TaskGUID, key);
  const QString file = ExchangeDiskPath(task.YsFileName);
  // The disk path is used for the file access, while the messages quote the name as the task gave
  // it. A folder of that name also counts as missing, because isFile is false for it.
  if (task.YsFileName.isEmpty() || !QFileInfo(file).isFile()) {
    done.result = QStringLiteral("文件不存在：") + task.YsFileName;
  } else if (parsed && key.Kind == 5) {
    // The task list is written by another program: the task must be one of this project's, its
    // contract one of this project's and its file inside the task's own folder.
    QString reason;
    // The scalar is null when no row matches. A contract whose IsDel is negative counts as
    // unknown.
    const bool contractKnown =
        !dmData()
             .ConJS
             .ScalarValue(QStringLiteral("Select 1 From ContractHT Where GUIDA = :c And IsDel >= 0"),
                          {{QStringLiteral("c"), key.Name}})
             .isNull();
    if (!contractKnown)
      reason = QStringLiteral("合同不在当前工程中");
    else
      IsTrustedExchangeTask(task, &reason);  // the reason stays empty for a trusted task
    // The reason decides, not the return value of the check. Its detail goes to the log with the
    // file name, while the sender gets the general text, which is logged once more below.
    if (!reason.isEmpty()) {
      WriteLog(QStringLiteral("任务代号[%1]读取失败！").arg(task.TaskGUID), reason + QStringLiteral(": ") + task.YsFileName);
      done.result = QStringLiteral("当前任务已失效！");
    } else if (!Steps.ProcessBeyondRiskData) {
      // This text goes back to the sender but is kept out of the log by the test further down.
      done.result = kUnderDevelopment;
    } else {
      QString error;
      done.read = Steps.ProcessBeyondRiskData(key.Name, file, error);
      if (done.read) {
        // Marked read only once its prices are in.
        done.taskWritten = WriteTaskListEntry(ProjectGUID, task.TaskGUID, task.YsFileName, task.CallType, 2);
        // The prices are in by now, so read stays true although a result text is set; callers must
        // look at both.
        if (!done.taskWritten) done.result = QStringLiteral("任务节点读取失败！");
      } else {
        done.result = error;
      }
    }
  }
  if (!done.result.isEmpty() && done.result != kUnderDevelopment)
    WriteLog(QStringLiteral("任务代号[%1]读取失败！").arg(task.TaskGUID), done.result);
  // The handle arrives as decimal text. Empty or non-numeric text converts to 0, which means
  // nobody is answered.
  const auto answerTo = sys::WindowHandle(event.MsgValueA.trimmed().toULongLong());
  // Only a window of this program is answered.
  if (answerTo != 0 && sys::IsWindow(answerTo)) {
    // An empty result tells the receiver that no problem was found.
    SendExchangeMessage(answerTo, task.TaskGUID, task.CallType, done.result);
    done.replied = true;
  }
  return done;
}
