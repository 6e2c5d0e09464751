// The labour adjustment's stage commands of the settlement window: the stage templates applied to
// the unit projects, and stage shares set by ratio.
#include "app/calc/uFinishRecalc.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/settlement/uLabourStaging.h"
#include "app/settlement/uBeyondRiskReadBack.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/TreeList.h"

#include <QDialog>
#include <QMenu>
#include <optional>

using namespace settlement;
using namespace settlement::fields;

namespace {

// Runs work and turns a std::exception into a log entry under the routine's name, so a failed
// reload or list refill does not stop the steps that follow it. The user sees no message; anything
// not derived from std::exception passes through.
void Logged(const char* routine, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    WriteLog(QLatin1String(routine), ErrorText(e));
  }
}

}  // namespace

// Saves the sheet, shows the modal dialog and then takes one of three ways. Cancelled with a
// TemplateState other than 2, nothing more happens. Cancelled with 2, the finish tree is
// recalculated and the sheets are read again. Accepted, missing fee rows are created and the
// chosen template goes to the ticked units.
void TfmFinishWorkMain::ApplyLabourStages() {
  // The labour sheet read again on its row, the fee table, and the summary on its row.
  const auto reread = [this] {
    Logged("ApplyLabourStages", [this] {
      // The key is taken before LoadRGFTC reads the rows again and is looked up afterwards. Nobody
      // checks the result of Locate, so a row that has disappeared meanwhile is no error.
      const QString at = HasRows(*qryRGFTC) ? T(*qryRGFTC, "GUIDA") : QString();
      LoadRGFTC();
      if (!at.isEmpty() && HasRows(*qryRGFTC)) qryRGFTC->Locate(QStringLiteral("GUIDA"), at);
      LoadRGFTCQF();
      db::Query& sums = *qryRGFTCSumMoney;
      if (sums.Active()) {
        const QString row = HasRows(sums) ? T(sums, "GUIDA") : QString();
        // The summary is reopened with its own SQL and parameters, so it keeps showing the
        // selection it had.
        OpenSheet(&sums, sums.SQL(), sums.GetParams(), QString());
        if (!row.isEmpty() && HasRows(sums)) sums.Locate(QStringLiteral("GUIDA"), row);
      }
    });
  };
  // The sheet's edits go in first: the dialog writes the rows of the templates it deletes, which
  // the sheet's older figures must not overwrite afterwards.
  if (qryRGFTC->Active() && !ZCSaveData(qryRGFTC, QStringLiteral("FinishWork_RGFTC"))) return;
  TfmFinishWorkSetRGTCJD dialog(MainForm());
  dialog.CurrentTemplate = HasRows(*qryChildTreeB) ? T(*qryChildTreeB, "MouldGUID") : QString();
  dialog.LoadProjects(*qryChildTreeB);
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  // Both the recalculation after a cancelled dialog and the staging after an accepted one work
  // from this context, so it is filled before the two part.
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = NavText("GUIDA");
  context.NavBarTreeGUIDB = NavText("GUIDB");
  context.HTGUID = ContractKey;
  if (!accepted) {
    // Cancelling does not take back what the dialog has already saved, hence the recalculation in
    // state 2.
    if (dialog.TemplateState != 2) return;
    // Templates in use were deleted and saved: their rows are recalculated.
    QString error;
    {
      // The progress object ends with this block, before a message box can open.
      TProgressShown progress(10, QStringLiteral("设置数据中"));
      RunInProjectTransaction(QStringLiteral("ApplyLabourStages"),
                              [&] { RecalcFinishSubTree(context, TCalcCond{}, [&progress](int) { progress.Step(); }); },
                              error);
    }
    if (!error.isEmpty()) ShowMessageBox(error, 3);
    // Read again after success and failure alike, so the window shows what the tables hold now.
    reread();
    TreeList_RGFTC->FullExpand();
    Logged("FillRGFTCTemplateList", [this] { FillRGFTCTemplateList(); });
    return;
  }
  TCalcCond cond;
  InitCalcCond(cond, modJGRGFTC);
  ExtractRGFTC(ContractKey, true, QString(), QString());
  // The dialog's choices are gathered once. With no unit ticked, the missing fee rows are still
  // created below, but the staging, the reread and the refill of the template list are skipped.
  const TLabourStaging staging{ContractKey, dialog.TemplateGUID(), dialog.TemplateName(), dialog.TickedUnits(),
                               dialog.ApplyMode};
  {
    // The tree takes no input while the rows behind it are being rewritten.
    TreeList_RGFTC->setEnabled(false);
    TProgressShown progress(40, QStringLiteral("设置数据中"));
    // A failure here is only logged and the staging still runs. If the third of five units throws,
    // the fourth and fifth get no fee rows in this pass.
    try {
      for (const QString& unit : UnitsWithoutLabourFees(ContractKey))
        CreateTCQFBRows(kLabourTree, unit, false, context.NavBarTreeGUIDA);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("ApplyLabourStages"), ErrorText(e));
    }
    if (!staging.units.isEmpty()) {
      QString error;
      if (!ApplyLabourStaging(staging, context, cond, error, [&progress](int) { progress.Step(); }))
        ShowMessageBox(error, 3);
      reread();
    }
    TreeList_RGFTC->setEnabled(true);
    TreeList_RGFTC->FullExpand();
    // Runs even without a ticked unit, because the loop above may have added fee rows for the
    // current one.
    ChildTreeViewBClick();
  }
  if (!staging.units.isEmpty()) Logged("FillRGFTCTemplateList", [this] { FillRGFTCTemplateList(); });
}

// Sets ZBXS on the rows whose MoBanSonGUID is a key in the dialog's ratios, then recalculates the
// stages. With ratios {A: 30, B: 70}, a row of stage A gets 30, a row of stage B gets 70 and a row
// of stage C is left alone.
void TfmFinishWorkMain::actRGFTC_BLExecute() {
  TfmFinishWorkSetRGBL dialog(this);
  dialog.Init(*qryRGFTC);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || !HasRows(*qryRGFTC)) return;
  const QHash<QString, double> ratios = dialog.TickedRatios();
  if (ratios.isEmpty()) return;
  db::Query& sheet = *qryRGFTC;
  // The loop moves the cursor, so the user's row is marked first. The bookmark is tested before
  // use because the recalculation may have changed the rows.
  const db::Bookmark at = sheet.GetBookmark();
  {
    TProgressShown progress(sheet.RecordCount(), QStringLiteral("设置数据中"));
    // Bound controls stay quiet through the loop and the recalculation. They come back at the end
    // of the block, before the cursor returns to its row.
    db::ControlsDisabled quiet(sheet);
    // Settles an edit still open on the current row before the loop starts moving.
    sheet.CheckBrowseMode();
    const int stage = sheet.FieldIndex(QStringLiteral("MoBanSonGUID"));
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      progress.Step();
      // The stage is read by row number without moving the cursor; only a row that takes a ratio
      // is made current.
      const auto ratio = ratios.constFind(RowT(sheet, row, stage));
      if (ratio == ratios.cend()) continue;
      GoTo(sheet, row);
      // The labour command rounds the ratio by the ratio format; the material one keeps it.
      SetF(sheet, "ZBXS", R(*ratio));
      sheet.Post();
    }
    // Done once after the loop, when every ratio is in place, rather than once per row.
    RecalcAllRGFTCStages(true);
  }
  if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}

// Creates the menu actions, connects the commands and fills two of the window's Steps hooks. Call
// it once per window: a second call would build a second set of actions and run each connected
// command twice.
void TfmFinishWorkMain::WireAdjustCommands() {
  connect(actSetRGFTC, &QAction::triggered, this, [this] { actSetRGFTCExecute(); });
  connect(actRGFTC_BL, &QAction::triggered, this, [this] { actRGFTC_BLExecute(); });
  // The material classes' own commands in the class tree's menu.
  const auto action = [this](const char* name, const char* caption, void (TfmFinishWorkMain::*run)()) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QLatin1String(name));
    // The method pointer is captured by value, since the helper's parameters are gone by the time
    // the action is triggered.
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  actCLTCClassAdd = action("actCLTCClassAdd", "   新增", &TfmFinishWorkMain::actCLTCClassAddExecute);
  actCLTCClassEdit = action("actCLTCClassEdit", "   编辑", &TfmFinishWorkMain::actCLTCClassEditExecute);
  actCLTCClassDel = action("actCLTCClassDel", "   删除", &TfmFinishWorkMain::actCLTCClassDelExecute);
  actCLTCTreeAddClass = action("actCLTCTreeAddClass", "选择分类信息", &TfmFinishWorkMain::actCLTCTreeAddClassExecute);
  auto* menu = new QMenu(gdCLFTree);
  menu->setObjectName(QStringLiteral("pmCLFTree"));
  menu->addActions({actCLTCClassAdd, actCLTCClassEdit, actCLTCClassDel, actCLTCTreeAddClass});
  // With this policy the tree emits customContextMenuRequested instead of handling the menu
  // itself. The position arrives in widget coordinates, hence mapToGlobal before the popup.
  gdCLFTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdCLFTree, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
    menu->popup(gdCLFTree->mapToGlobal(at));
  });
  Steps.MaterialClassClick = [this] { tvCLClassClick(); };
  connect(actSelCLTC, &QAction::triggered, this, [this] { actSelCLTCExecute(); });
  connect(actSetCLTCJD, &QAction::triggered, this, [this] { actSetCLTCJDExecute(); });
  connect(actCLTC_BL, &QAction::triggered, this, [this] { actCLTC_BLExecute(); });
  connect(actCLTC_FXXS, &QAction::triggered, this, [this] { actCLTC_FXXSExecute(); });
  QAction* method = BarManager1->AddSubItem(QStringLiteral("btnCLFTCPriceType"), QStringLiteral("结算单价方式"), 5);
  BarManager1->LinkItem(barCLTC, method);
  actCLFTCPriceType1 = Item(nullptr, "actCLFTCPriceType1", "按风险系数计算", 5);
  actCLFTCPriceType2 = Item(nullptr, "actCLFTCPriceType2", "直接录入", 5);
  method->menu()->addAction(actCLFTCPriceType1);
  method->menu()->addAction(actCLFTCPriceType2);
  // The price method is handed over as text, not as an index. The literal is separate from the
  // caption above, so a changed caption does not change the value passed.
  connect(actCLFTCPriceType1, &QAction::triggered, this, [this] { SetMaterialPriceMethod(QStringLiteral("按风险系数计算")); });
  connect(actCLFTCPriceType2, &QAction::triggered, this, [this] { SetMaterialPriceMethod(QStringLiteral("直接录入")); });

  connect(actCLZJ, &QAction::triggered, this, [this] { actCLZJExecute(); });
  // One action serves the menus of both sheets below, so enabling or disabling it affects both.
  actSelCLCZFile = action("actSelCLCZFile", "选择综合单价重组工程文件", &TfmFinishWorkMain::actSelCLCZFileExecute);
  for (QWidget* sheet : std::initializer_list<QWidget*>{TreeList_JSFBFX, gdListJSDJCS}) {
    auto* sheetMenu = new QMenu(sheet);
    sheetMenu->setObjectName(sheet->objectName() + QStringLiteral("Menu"));
    sheetMenu->addAction(actSelCLCZFile);
    sheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sheet, &QWidget::customContextMenuRequested, this,
            [sheet, sheetMenu](const QPoint& at) { sheetMenu->popup(sheet->mapToGlobal(at)); });
  }
  // Reduces the result code to a bool: Done alone gives true, every other code gives false. The
  // error text goes through to the caller by reference.
  Steps.ProcessBeyondRiskData = [this](const QString& contract, const QString& file, QString& error) {
    return ProcessBeyondRiskFile(contract, file, error) == int(TReadBackResult::Done);
  };
}
