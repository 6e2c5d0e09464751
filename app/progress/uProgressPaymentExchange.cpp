// The commands of the declared and approved data files: the buttons under "送审数据" and "审定数据" of
// the in-contract bar and the module commands 2043-2046. The files themselves are written and read
// by uProgreExchange.
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreExchangeDialogs.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uMainState.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"

#include <QMenu>
#include <QToolBar>

using progress::TExchangeSide;

namespace {

// Just 1 means approved; every other value selects the declared side.
TExchangeSide SideOf(int isApproved) { return isApproved == 1 ? TExchangeSide::Approved : TExchangeSide::Declared; }

}  // namespace

// Runs from the middle of BuildRibbon, after barHTN has its first four commands, so these menus
// follow them on the bar. BarManager1 and barHTN must already exist.
void TfmProgressPayment::BuildExchangeCommands() {
  const auto sub = [this](const char* name, const char* caption) {
    QAction* a = BarManager1->AddSubItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(barHTN));
    BarManager1->LinkItem(barHTN, a);
    return a;
  };
  // Unlike sub, this does not link the action to the bar; it goes into the parent's menu, so the
  // parent has to come from AddSubItem, which supplies that menu.
  const auto subItem = [this](QAction* parent, const char* name, const char* caption) {
    QAction* a = BarManager1->AddItem(QLatin1String(name), QString::fromUtf8(caption), BarManager1->BarTag(barHTN));
    parent->menu()->addAction(a);
    return a;
  };
  QAction* declared = sub("barSubSS", "送审数据");
  actImportSS = subItem(declared, "actImportSS", "导入");
  actExportSS = subItem(declared, "actExportSS", "导出");
  QAction* approved = sub("barSubSD", "审定数据");
  actImportSD = subItem(approved, "actImportSD", "导入");
  actExportSD = subItem(approved, "actExportSD", "导出");
  btnImportL = sub("btnImportL", "选用工程量");
  actImportFromJLGL = subItem(btnImportL, "actImportFromJLGL", "从计量管理导入");
  actImportFromCJZ = subItem(btnImportL, "actImportFromCJZ", "从CJZ导入");
  actImportFromCJZ->setData(1);
  actImportFromGCFX = subItem(btnImportL, "actImportFromGCFX", "从GCFX导入");
  actImportFromGCFX->setData(2);
  actImportFromExcel = subItem(btnImportL, "actImportFromExcel", "从EXCEL导入");
  actSelGCL = subItem(btnImportL, "actSelGCL", "选用量数据");
  // The captions the commands carry where they are named alone.
  actExportSS->setToolTip(QStringLiteral("导出送审数据"));
  actImportSS->setToolTip(QStringLiteral("导入送审数据"));
  actExportSD->setToolTip(QStringLiteral("导出审定数据"));
  actImportSD->setToolTip(QStringLiteral("导入审定数据"));

  WireQuantityImports();
  // The two numbers are export and approved: (1, 0) exports the declared data and (0, 1) imports
  // the approved. The import buttons first test the lock of their own side, while the exports need
  // no such test.
  connect(actExportSS, &QAction::triggered, this, [this] { ExchangeDataFile(1, 0); });
  connect(actExportSD, &QAction::triggered, this, [this] { ExchangeDataFile(1, 1); });
  connect(actImportSS, &QAction::triggered, this, [this] {
    if (ImportLockTest(TExchangeSide::Declared)) ExchangeDataFile(0, 0);
  });
  connect(actImportSD, &QAction::triggered, this, [this] {
    if (ImportLockTest(TExchangeSide::Approved)) ExchangeDataFile(0, 1);
  });
}

// Decides by the lock on the current item row, taking SBLock for the declared side and SDLock for
// the approved one. With the sheet closed or empty, or without the lock field, there is nothing to
// test and the import may go on.
bool TfmProgressPayment::ImportLockTest(TExchangeSide side) {
  db::Query& items = *sheets_->qryHTNFBFX;
  if (!items.Active() || items.IsEmpty()) return true;
  const db::Field* lock = items.FindField(side == TExchangeSide::Declared ? QStringLiteral("SBLock") : QStringLiteral("SDLock"));
  return !lock || progress::ExchangeImportAllowed(lock->AsInteger(), side);
}

void TfmProgressPayment::ExchangeDataFile(int isExport, int isApproved) {
  // 1 exports and any other value imports.
  if (isExport == 1)
    ExportExchangeData(SideOf(isApproved));
  else
    ImportExchangeData(SideOf(isApproved));
}

void TfmProgressPayment::ExportDeclaredData() { ExportExchangeData(TExchangeSide::Declared); }
void TfmProgressPayment::ExportApprovedData() { ExportExchangeData(TExchangeSide::Approved); }
void TfmProgressPayment::ImportDeclaredData() { ImportExchangeData(TExchangeSide::Declared); }
void TfmProgressPayment::ImportApprovedData() { ImportExchangeData(TExchangeSide::Approved); }

// Writes one side of the selected period to a file the user picks. The steps run from the
// navigation row through the file choice and the saving of open edits to the writing, and each can
// end the command.
void TfmProgressPayment::ExportExchangeData(TExchangeSide side) {
  const progress::TNavRow nav = sheets_->NavRow();
  if (nav.ProType != 2) {
    ShowMessageBox(QStringLiteral("请选择需要导出的进度申报期数！"), 1);
    return;
  }
  const bool declared = side == TExchangeSide::Declared;
  const progress::TExchangePeriod period = progress::ReadExchangePeriod(nav.GUIDE, nav.Period, nav.GUIDB);
  const QString path = progress::ChooseExchangeExportFile(this, period, side);
  if (path.isEmpty()) return;
  // Saving waits until a file is chosen, so a cancelled dialog leaves the edits as they were. It
  // must precede the building, because BuildExchangeJson is given the period and side, not the
  // open sheets.
  if (!SaveDataLists()) return;
  const QString label = declared ? QStringLiteral("数据导出中") : QStringLiteral("设置数据中");
  // The message only follows a file that was written whole; the old file stays otherwise.
  try {
    // The display lives inside the try block, so it is gone before the message in the handler
    // appears, as it is before the success message.
    TProgressShown shown(0, label);
    // The first callback sets a new maximum on the progress form and the second advances it. Both
    // hold references to locals, so steps must not be kept beyond this block.
    progress::TExchangeProgress steps{[&label](int maximum) { ShowProgressForm()->InitShow(maximum, label); },
                                      [&shown] { shown.Step(); }};
    // The whole document is built before WriteExchangeFile is entered, so an exception while
    // building leaves the chosen path untouched.
    progress::WriteExchangeFile(path, progress::BuildExchangeJson(period, side, progress::ExchangeDateTimer(), steps));
  } catch (const std::exception& e) {
    const QString routine = QStringLiteral("TfmProgressPayment.ExchangeDataFile");
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(routine, e), 3);
    return;
  }
  ShowMessageBox(QStringLiteral("导出完成"), 1);
}

// Reads a file into the selected period, then reopens the sheets. A wrong row gets a message,
// whereas a closed period or an abandoned file choice ends the command silently.
void TfmProgressPayment::ImportExchangeData(TExchangeSide side) {
  const progress::TNavRow nav = sheets_->NavRow();
  const bool declared = side == TExchangeSide::Declared;
  if (nav.ProType != 2) {
    ShowMessageBox(declared ? QStringLiteral("请选择需要导入的进度申报期数！") : QStringLiteral("请选择需要导入的合同组价期数！"), 1);
    return;
  }
  // Nothing is written into a closed period, whichever side the file carries.
  if (nav.IsEnd == 1 || progress::PeriodClosed(nav.GUIDE, nav.Period)) return;
  const progress::TExchangePeriod period = progress::ReadExchangePeriod(nav.GUIDE, nav.Period, nav.GUIDB);
  progress::TExchangeValue document;
  if (!progress::ChooseExchangeImportFile(this, period, side, QStringLiteral("TfmProgressPayment.ExchangeDataFile"), document))
    return;

  // The starting value Imported does not mean success by itself: after an exception it is still in
  // place, so failed has to be tested before outcome.
  progress::TExchangeImportOutcome outcome = progress::TExchangeImportOutcome::Imported;
  bool failed = false;
  {
    // The braces end the progress display before any message box opens or the sheets are reloaded.
    // That is why the handler just sets a flag and the message waits until after the block.
    TProgressShown shown(100, QStringLiteral("设置数据中"));
    if (!SaveDataLists()) return;
    // This is a reference to the sheets' shared condition, not a copy, so what
    // InitExchangeImportCond sets remains there after the import.
    TCalcCond& cond = sheets_->Cond;
    progress::InitExchangeImportCond(cond, side);
    try {
      outcome = progress::ImportExchangeDocument(document, side, period, cond, [&shown](int step) { shown.Step(step); })
                    .outcome;
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmProgressPayment.ExchangeDataFile"), ErrorText(e));
      failed = true;
    }
  }
  if (failed) {
    ShowMessageBox(QStringLiteral("导入失败"), 1);
    return;
  }
  if (outcome == progress::TExchangeImportOutcome::TreeMismatch) {
    ShowMessageBox(QStringLiteral("导入数据与所在期数工程树不匹配，取消导入"), 1);
    return;
  }
  // The queries are reopened before the message, so the sheets behind it already show the imported
  // figures.
  ReopenAfterImport();
  ShowMessageBox(QStringLiteral("导入成功"), 1);
}

void TfmProgressPayment::ReopenAfterImport() {
  sheets_->ReloadOpenQueries();
  // Reloading the queries is enough for other pages; with the in-contract page showing, the tree
  // click is repeated to bring its sheets up for the selected node.
  if (PageControlMain->ActivePage() == tsTwo && PageControlChild->ActivePage() == tsHTN) ChildTreeViewAClick();
}
