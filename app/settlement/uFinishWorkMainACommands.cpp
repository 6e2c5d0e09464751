// Commands of the settlement's data-sheet view that act on the settlement's rows: the labour
// stages (人工费分阶段调差), the unit-price recomposition request, the ledger imports of the
// outside-contract pages, the display levels and the grid settings. Rows are written by the
// settlement's shared routines; afterwards the cached sheet frames read them again.
#include "app/calc/uFinishRecalc.h"
#include "app/import/uExchangeTasks.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uSelQZ.h"
#include "app/settlement/uFinHTNQTXM.h"
#include "app/settlement/uFinQZ.h"
#include "app/settlement/uFinishLedgerImport.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uLabourStaging.h"
#include "app/settlement/uRecomposeRequest.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include <QDialog>
#include <QScopeGuard>

using namespace settlement;

namespace {

QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

}  // namespace

// ---- 人工费分阶段调差 ---------------------------------------------------------------------------------

void TfmFinishWorkMainA::setRGFJDTCNew() {
  const QString contract = SelfData.HTGUID;
  if (contract.isEmpty()) return;
  // What the front frame holds goes in before the stages are written beside it.
  SaveActivePlainPanelFrame();
  TfmFinishWorkSetRGTCJD dialog(MainForm());
  dialog.CurrentTemplate = Text(*qryChildTreeB, "MouldGUID");
  dialog.LoadProjects(*qryChildTreeB);
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = NavText("GUIDA");
  context.NavBarTreeGUIDB = NavText("GUIDB");
  context.HTGUID = contract;
  QString error;
  if (!accepted) {
    if (dialog.TemplateState != 2) return;
    // Templates in use were deleted and saved: their rows are recalculated.
    RunInProjectTransaction(QStringLiteral("TfmFinishWorkMainA.setRGFJDTCNew"),
                            [&] { RecalcFinishSubTree(context, TCalcCond{}); }, error);
    RefreshSheetFrames(contract);
    return;
  }
  TCalcCond cond;
  InitCalcCond(cond, modJGRGFTC);
  SeedLabourAdjustRows(contract);
  {
    TProgressShown progress(40, QStringLiteral("设置数据中"));
    try {
      for (const QString& unit : UnitsWithoutLabourFees(contract))
        SeedAdjustFeeRows(kLabourTree, unit, false, context.NavBarTreeGUIDA);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("TfmFinishWorkMainA.setRGFJDTCNew"), ErrorText(e));
    }
    const TLabourStaging staging{contract, dialog.TemplateGUID(), dialog.TemplateName(), dialog.TickedUnits(),
                                 dialog.ApplyMode};
    // A failure rolls the stages and the recalculation back; the log has it, the page reopens.
    ApplyLabourStaging(staging, context, cond, error, [&progress](int) { progress.Step(); });
  }
  RefreshSheetFrames(contract);
  ChildTreeViewBClick();
}

// ---- 综合单价重组 -------------------------------------------------------------------------------------

void TfmFinishWorkMainA::actCLZJExecute() {
  const QString contract = SelfData.HTGUID;
  if (contract.isEmpty() || !CheckBudgetProgramVersion()) return;
  SaveActivePlainPanelFrame();
  RequestRecomposition(this, contract, NavText("GUIDA"), JGJSSelfData.JSQDFBFX.TreeGUIDA);
}

// ---- 导入台账 -----------------------------------------------------------------------------------------

void TfmFinishWorkMainA::actJGJSSelQZExecute() {
  switch (ActivePage) {
    case 16: ImportVisaLedger(); break;
    case 17: ImportChangeLedger(); break;
    case 18: ImportClaimLedger(); break;
    case 19: ImportOtherLedger(); break;
    default: break;
  }
}

void TfmFinishWorkMainA::ImportVisaLedger() { ImportLedger(VisaSummaryFrame(), kQTHZVisa); }
void TfmFinishWorkMainA::ImportChangeLedger() { ImportLedger(ChangeSummaryFrame(), kQTHZChange); }
void TfmFinishWorkMainA::ImportClaimLedger() { ImportLedger(ClaimSummaryFrame(), kQTHZClaim); }
void TfmFinishWorkMainA::ImportOtherLedger() { ImportLedger(OtherCostsFrame(), kQTHZOther); }

void TfmFinishWorkMainA::ImportLedger(TfmBaseFarme* frame, int kind) {
  auto* summary = qobject_cast<TfmFinQZ*>(frame);
  if (!summary || !summary->Rows()->Active()) return;
  db::Query& rows = *summary->Rows();
  // Whatever happens, the sheet shows its live rows again; its rows go in with its next save.
  const auto end = qScopeGuard([&] {
    rows.SetFilter(QStringLiteral(" IsDel >= 0"));
    rows.SetFiltered(true);
    if (kind != kQTHZOther) RegisterDataSetName(rows);
  });
  const QString contract =
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select t.GUIDD From FinishWork_Tree t Where t.GUIDA = "
                                      "(Select r.GUIDB From FinishWork_Tree r Where r.GUIDA = :b)"),
                       {{QStringLiteral("b"), NavText("GUIDB")}})
          .toString();
  TfmSelQZ chooser(this);
  chooser.Mode = TfmSelQZ::ModeSettlement;
  chooser.ContractGUID = contract;
  // The rows' owner: the entries this sheet holds are offered (ticked) beside the free ones.
  chooser.OwnerGUID = summary->FSelfData.NavBarTreeGUIDA;
  try {
    chooser.InitFilter();
    chooser.LoadList();
    chooser.MarkHeldEntries(rows);
    if (widgets::Dialogs::ShowModal(chooser) != QDialog::Accepted) return;
    rows.SetFiltered(false);
    ApplyLedgerEntries(rows, *chooser.qrySel, kind, summary->FSelfData.NavBarTreeGUIDA, summary->FSelfData.HTGUID);
    // The visa total follows with the sheet's next save.
    if (kind != kQTHZVisa) summary->PostTotal();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkMainA.ImportLedger"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
  }
}

// ---- display levels and grid settings ---------------------------------------------------------------

void TfmFinishWorkMainA::ShowTreeLevel(int level) {
  // Only the other items open by level; the bill and adjustment sheets stay as they are.
  if (ActivePage != 7) return;
  auto* frame = qobject_cast<TfmFinHTNQTXM*>(OtherItemsFrame());
  if (!frame || !frame->qryJSQTXM->Active()) return;
  db::Query& rows = *frame->qryJSQTXM;
  widgets::TreeList& tree = *frame->TreeList_JSQTSM;
  const db::ControlsDisabled off(rows);
  tree.BeginUpdate();
  const auto done = qScopeGuard([&] {
    rows.First();
    tree.EndUpdate();
  });
  tree.FullCollapse();
  const int key = rows.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    ExpandDBTreeNodeBelowLevel(tree, rows.RowValue(row, key).toString(), level);
}

void TfmFinishWorkMainA::actJGJSSetGridExecute() {
  TFindData* data = FFind->Current();
  if (!FFind->Enabled() || !data) return;
  if (auto* grid = qobject_cast<widgets::ColumnView*>(data->Control()))
    ShowGridSettings(*grid, QStringLiteral("TfmFinishWorkMain"), QString());
}

// ---- wiring -----------------------------------------------------------------------------------------

void TfmFinishWorkMainA::WireRowCommands() {
  // One handler for both, told apart by the file kind in the tag.
  actImportFromCJZ->setProperty("Tag", 1);
  actImportFromGCFX->setProperty("Tag", 2);
  for (QAction* a : {actImportFromCJZ, actImportFromGCFX})
    connect(a, &QAction::triggered, this, [this, a] { actImportFromCJZExecute(a->property("Tag").toInt()); });
  connect(actImportFromEXCEL, &QAction::triggered, this, [this] { actImportFromEXCELExecute(); });
  connect(actImportFromJDZF, &QAction::triggered, this, [this] { actImportFromJDZFExecute(); });
  connect(actImportFromJLGL, &QAction::triggered, this, [this] { actImportFromJLGLExecute(); });
  connect(actSetRGFTC, &QAction::triggered, this, [this] { actSetRGFTCExecute(); });
  connect(actCLZJ, &QAction::triggered, this, [this] { actCLZJExecute(); });
  connect(actJGJSSelQZ, &QAction::triggered, this, [this] { actJGJSSelQZExecute(); });
  connect(btnSetGrid, &QAction::triggered, this, [this] { actJGJSSetGridExecute(); });
  const std::pair<QAction*, int> levels[] = {{btnDing, 0}, {btnMu, 1}, {btnD, 2}, {btnQuan, 3}};
  for (const auto& [action, level] : levels)
    connect(action, &QAction::triggered, this, [this, l = level] { ShowTreeLevel(l); });
}
