// The data-sheet view's exchange files (the buttons under 送审数据 and 审定数据 of the in-contract bar)
// and the labour range (设置范围). The files, the import and the range rows are the ordinary window's
// routines; here the busy window runs them and the frames are read again afterwards.
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProgreExchangeDialogs.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uLoadBall.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

using progress::TExchangeSide;

namespace {

const QString kExchangeRoutine = QStringLiteral("TfmProgressPaymentA.ExchangeDataFile");

// The job's error, kept for the main thread: the busy window would show an escaped one itself.
struct TJobResult {
  QString error;
  bool ran = false;
};

// Runs the work on the busy window; the window takes no command meanwhile. False when another job
// still runs (nothing was done then).
bool RunBusyJob(const std::function<void()>& work, TJobResult& result) {
  const TWorkStatus status = DoWorkModel(ShowLoadBall(), [&work, &result] {
    result.ran = true;
    try {
      work();
    } catch (const std::exception& e) {
      result.error = ErrorText(e);
    }
  });
  return status != TWorkStatus::Refused && result.ran;
}

// The lock of the items sheet's cursor row on a side.
int CursorLock(const TfmProFBFXA& items, const QString& column) {
  const widgets::GridColumn* field = items.SheetGrid()->FieldColumn(column);
  const widgets::TreeNode node = items.SheetGrid()->FocusedNode();
  return field && node.Valid() ? node.Value(field->Id()).toInt() : 0;
}

}  // namespace

void TfmProgressPaymentA::WireExchangeCommands() {
  actExportSS->setToolTip(QStringLiteral("导出送审数据"));
  actImportSS->setToolTip(QStringLiteral("导入送审数据"));
  actExportSD->setToolTip(QStringLiteral("导出审定数据"));
  actImportSD->setToolTip(QStringLiteral("导入审定数据"));
  connect(actExportSS, &QAction::triggered, this, [this] { ExportSSData(); });
  connect(actExportSD, &QAction::triggered, this, [this] { ExportSDData(); });
  connect(actImportSS, &QAction::triggered, this, [this] { actImportSSExecute(); });
  connect(actImportSD, &QAction::triggered, this, [this] { actImportSDExecute(); });
  connect(actSelGCLCJZ, &QAction::triggered, this, [this] { actImportFromCJZExecute(1); });
  connect(actSelGCLGCFX, &QAction::triggered, this, [this] { actImportFromCJZExecute(2); });
  connect(actSelGCLXLS, &QAction::triggered, this, [this] { actImportFromExcelExecute(); });
  connect(actSelGCLJL, &QAction::triggered, this, [this] { actImportFromJLGLExecute(); });
  connect(actRGTCSetFW, &QAction::triggered, this, [this] { SetRGTC_FW(); });
}

// ---- exchange files ---------------------------------------------------------------------------------

void TfmProgressPaymentA::actImportSSExecute() {
  if (const auto* items = qobject_cast<TfmProFBFXA*>(PageFrame(6, HTNSelfData)))
    if (!progress::ExchangeImportAllowed(CursorLock(*items, QStringLiteral("SBLock")), TExchangeSide::Declared))
      return;
  ImportSSData();
}

void TfmProgressPaymentA::actImportSDExecute() {
  if (const auto* items = qobject_cast<TfmProFBFXA*>(PageFrame(6, HTNSelfData)))
    if (!progress::ExchangeImportAllowed(CursorLock(*items, QStringLiteral("SDLock")), TExchangeSide::Approved))
      return;
  ImportSDData();
}

void TfmProgressPaymentA::ExportSSData() { RunExchange(1, 0); }
void TfmProgressPaymentA::ExportSDData() { RunExchange(1, 1); }
void TfmProgressPaymentA::ImportSSData() { RunExchange(0, 0); }
void TfmProgressPaymentA::ImportSDData() { RunExchange(0, 1); }

void TfmProgressPaymentA::RunExchange(int direction, int kind) {
  const bool exporting = direction == 1;
  const TExchangeSide side = kind == 1 ? TExchangeSide::Approved : TExchangeSide::Declared;
  const bool declared = side == TExchangeSide::Declared;
  const progress::TNavRowA nav = NavRow();
  if (nav.ProType != 2) {
    ShowMessageBox(exporting  ? QStringLiteral("请选择需要导出的进度申报期数！")
                   : declared ? QStringLiteral("请选择需要导入的进度申报期数！")
                              : QStringLiteral("请选择需要导入的合同组价期数！"),
                   1);
    return;
  }
  // Nothing is written into a closed period, whichever side the file carries.
  if (!exporting && (SelfData.IsEnd == 1 || nav.IsEnd == 1 || progress::PeriodClosed(nav.GUIDE, nav.Period))) return;
  const progress::TExchangePeriod period = progress::ReadExchangePeriod(nav.GUIDE, nav.Period, nav.GUIDB);
  QString path;
  progress::TExchangeValue document;
  if (exporting) {
    path = progress::ChooseExchangeExportFile(this, period, side);
    if (path.isEmpty()) return;
  } else if (!progress::ChooseExchangeImportFile(this, period, side, kExchangeRoutine, document)) {
    return;
  }
  // What the front frame holds goes into the file, or under the file's figures.
  if (!SaveActivePanelFrame()) return;

  TJobResult job;
  if (exporting) {
    // The file is written whole through a temporary one, or the old file stays.
    if (!RunBusyJob(
            [&] { progress::WriteExchangeFile(path, progress::BuildExchangeJson(period, side, progress::ExchangeDateTimer())); },
            job))
      return;
    if (!job.error.isEmpty()) {
      WriteLog(kExchangeRoutine, job.error);
      ShowMessageBox(kExchangeRoutine + QStringLiteral("\r\n") + job.error, 3);
      return;
    }
    ShowMessageBox(QStringLiteral("导出完成"), 1);
    return;
  }

  TCalcCond cond;
  progress::InitExchangeImportCond(cond, side);
  progress::TExchangeImportResult result;
  const auto import = [&](const TProgreProgress& steps) {
    result = progress::ImportExchangeDocument(document, side, period, cond, steps);
  };
  if (declared) {
    // The declared file goes in on this thread under the progress window.
    TProgressShown shown(100, QStringLiteral("设置数据中"));
    job.ran = true;
    try {
      import([&shown](int step) { shown.Step(step); });
    } catch (const std::exception& e) {
      job.error = ErrorText(e);
    }
  } else if (!RunBusyJob([&] { import({}); }, job)) {
    return;
  }
  if (!job.error.isEmpty()) {
    WriteLog(kExchangeRoutine, job.error);
    ShowMessageBox(QStringLiteral("导入失败"), 1);
    return;
  }
  if (result.outcome == progress::TExchangeImportOutcome::TreeMismatch) {
    ShowMessageBox(QStringLiteral("导入数据与所在期数工程树不匹配，取消导入"), 1);
    return;
  }
  // What the file matched, for the one who asks later which rows a file reached.
  WriteLog(kExchangeRoutine, QStringLiteral("%1 rows matched, %2 written").arg(result.rowsMatched).arg(result.rowsChanged));
  RefreshPeriodFrames();
  ShowMessageBox(QStringLiteral("导入成功"), 1);
}

// ---- labour range -----------------------------------------------------------------------------------

void TfmProgressPaymentA::SetRGTC_FW() {
  const progress::TNavRowA nav = NavRow();
  if (nav.ProType != 2 || nav.IsType != progress::kNodeLabour) return;
  const bool closed = SelfData.IsEnd == 1 || progress::PeriodClosed(nav.GUIDE, nav.Period);
  if (!progress::ChooseLabourRange(this, nav.GUIDE, nav.GUIDB, nav.Period, closed)) return;
  // The rows typed so far go in first, since the frames are read again afterwards.
  if (!SaveActivePanelFrame()) return;
  TJobResult job;
  const progress::TLabourRange range{nav.GUIDE, nav.GUIDB, nav.GUIDA, nav.Period};
  if (!RunBusyJob([&range] { progress::InProjectTransaction([&range] { progress::ApplyLabourRange(range); }); }, job))
    return;
  RefreshPeriodFrames();
  if (!job.error.isEmpty()) {
    const QString routine = QStringLiteral("TfmProgressPaymentA.actRGTCSetFWExecute");
    WriteLog(routine, job.error);
    ShowMessageBox(routine + QStringLiteral("\r\n") + job.error, 3);
  }
}
