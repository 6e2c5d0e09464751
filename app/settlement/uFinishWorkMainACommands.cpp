// Commands of the settlement's data-sheet view that act on the settlement's rows: the labour
// stages (人工费分阶段调差), the unit-price recomposition request, the ledger imports of the
// outside-contract pages, the display levels and the grid settings. Rows are written by the
// settlement's shared routines; afterwards the cached sheet frames read them again.
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uProgreData.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uXLSImport.h"
#include "app/import/uXLSImportOption.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/settlement/uFinHTNFBFXA.h"
#include "app/settlement/uFinHTNQTXM.h"
#include "app/settlement/uFinRGFA.h"
#include "app/settlement/uFinQZ.h"
#include "app/settlement/uFinishLedgerImport.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "app/settlement/uFinishWorkTools.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/settlement/uLabourStaging.h"
#include "app/settlement/uRecomposeRequest.h"
#include "app/shell/uFind.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FieldLabels.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QDialog>
#include <QSignalBlocker>
#include <QScopeGuard>

using namespace settlement;

namespace {

// Reads one column of the current row as text. A missing column, a closed data set and an empty
// one all give an empty string, so callers need no test of their own before passing the result on.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

}  // namespace

// ---- 人工费分阶段调差 ---------------------------------------------------------------------------------

void TfmFinishWorkMainA::setRGFJDTCNew() {
  // Three ways lead through this command. An accepted dialog seeds, stages and recalculates; a
  // cancelled one with TemplateState 2 only recalculates; any other cancel leaves the rows as they
  // are. The contract is held as a copy, so all later steps address the same one.
  const QString contract = SelfData.HTGUID;
  if (contract.isEmpty()) return;
  // What the front frame holds goes in before the stages are written beside it.
  SaveActivePlainPanelFrame();
  TfmFinishWorkSetRGTCJD dialog(MainForm());
  // The current row of the labour tree names the template in use; with an empty tree the dialog
  // gets an empty string.
  dialog.CurrentTemplate = Text(*qryChildTreeB, "MouldGUID");
  dialog.LoadProjects(*qryChildTreeB);
  // The answer is kept instead of returning on a cancel, because a cancelled dialog can still
  // leave rows to recalculate.
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDA = NavText("GUIDA");
  context.NavBarTreeGUIDB = NavText("GUIDB");
  context.HTGUID = contract;
  QString error;
  if (!accepted) {
    // Cancelling takes back nothing that the dialog itself has already saved, so state 2 goes on
    // although no stages will be applied.
    if (dialog.TemplateState != 2) return;
    // Templates in use were deleted and saved: their rows are recalculated.
    RunInProjectTransaction(QStringLiteral("TfmFinishWorkMainA.setRGFJDTCNew"),
                            [&] { RecalcFinishSubTree(context, TCalcCond{}); }, error);
    // The cached frames still hold the figures from before the recalculation and would show them
    // until they read again.
    RefreshSheetFrames(contract);
    return;
  }
  TCalcCond cond;
  InitCalcCond(cond, modJGRGFTC);
  SeedLabourAdjustRows(contract);
  {
    // The block ends the progress display before the frames reload and the tree click is handled.
    TProgressShown progress(40, QStringLiteral("设置数据中"));
    try {
      for (const QString& unit : UnitsWithoutLabourFees(contract))
        SeedAdjustFeeRows(kLabourTree, unit, false, context.NavBarTreeGUIDA);
    } catch (const std::exception& e) {
      // An exception skips the units not yet reached but not the staging: control goes on after
      // the catch.
      WriteLog(QStringLiteral("TfmFinishWorkMainA.setRGFJDTCNew"), ErrorText(e));
    }
    // The dialog is closed but still exists, so its template, ticked units and mode can be read
    // here.
    const TLabourStaging staging{contract, dialog.TemplateGUID(), dialog.TemplateName(), dialog.TickedUnits(),
                                 dialog.ApplyMode};
    // A failure rolls the stages and the recalculation back; the log has it, the page reopens.
    ApplyLabourStaging(staging, context, cond, error, [&progress](int) { progress.Step(); });
  }
  // Needed after a rollback as well as after a success, since the fee rows above are seeded
  // outside the staging call.
  RefreshSheetFrames(contract);
  // Replayed last, so that the page opens on frames already marked stale or read again.
  ChildTreeViewBClick();
}

// ---- 按比例设置工程量 ---------------------------------------------------------------------------------

void TfmFinishWorkMainA::actRGFTC_BLExecute() {
  // The ratios are first put into a query of the command's own, and SaveRows writes them only
  // inside the transaction at the end. A reference is enough for the unit, because the dialog is
  // modal and nothing here runs after the method returns.
  const TSelfData& labour = JGJSSelfData.RGFTC;
  if (labour.TreeGUIDA.isEmpty()) return;
  // Has to come before the query: figures still pending in the front sheet would otherwise be
  // absent from the rows read here.
  SaveActivePlainPanelFrame();
  const std::unique_ptr<db::Query> rows = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_RGFTC Where GUIDB = :u And GUIDE = :c And IsDel >= 0 Order By SID"),
      {{QStringLiteral("u"), labour.TreeGUIDA}, {QStringLiteral("c"), labour.HTGUID}});
  // The rows come from free SQL text, so the table that SaveRows writes to is named separately.
  rows->SetUpdateTable(QStringLiteral("FinishWork_RGFTC"));
  if (rows->IsEmpty()) return;
  TfmFinishWorkSetRGBL dialog(this);
  dialog.Init(*rows);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  const QHash<QString, double> ratios = dialog.TickedRatios();
  // Accepting with nothing ticked changes no row and starts no recalculation.
  if (ratios.isEmpty()) return;
  {
    TProgressShown progress(rows->RecordCount(), QStringLiteral("设置数据中"));
    // Bound controls do not follow the cursor while it runs through the rows; they are connected
    // again at the end of the block.
    const db::ControlsDisabled off(*rows);
    for (rows->First(); !rows->Eof(); rows->Next()) {
      progress.Step();
      const auto ratio = ratios.constFind(Text(*rows, "MoBanSonGUID"));
      // Only rows of IsType 1 whose stage was ticked change. If only stage A is ticked, a type 1
      // row of A takes the ratio entered for A, while a row of stage B, or one of another type,
      // keeps what it has.
      if (rows->FieldByName(QStringLiteral("IsType")).AsInteger() != 1 || ratio == ratios.cend()) continue;
      rows->Edit();
      // The ratio has to stand in ZBXS before the row is calculated, because the call below starts
      // from that field.
      rows->FieldByName(QStringLiteral("ZBXS")).SetAsFloat(RoundByFormat4(*ratio));
      // The stage quantity from the share; the recalculation sums the stages into their items.
      CalcFinishRGFTCRow(*rows, QStringLiteral("ZBXS"));
      rows->Post();
    }
  }
  TCalcCond cond;
  InitCalcCond(cond, modJGRGFTC);
  TSelfData node;
  InitSelfData(node);
  // The rows were read by TreeGUIDA, but the recalculation is addressed by the two navigation keys
  // and the contract; the unit's own key is not passed on.
  node.NavBarTreeGUIDA = labour.NavBarTreeGUIDA;
  node.NavBarTreeGUIDB = labour.NavBarTreeGUIDB;
  node.HTGUID = labour.HTGUID;
  QString error;
  // Saving and recalculating share one transaction, so a failing recalculation takes the new
  // ratios back with it.
  if (!RunInProjectTransaction(QStringLiteral("TfmFinishWorkMainA.actRGFTC_BLExecute"),
                               [&] {
                                 calc::SaveRows(*rows);
                                 RecalcFinishSubTree(node, cond);
                               },
                               error))
    ShowMessageBox(error, 3);
  // Runs after a failure too; the sheet then shows what the database still holds.
  RefreshSheetFrames(labour.HTGUID);
}

// ---- 风险系数设置 -------------------------------------------------------------------------------------

void TfmFinishWorkMainA::actSetFXXSExecute() {
  // The itemised works of the unit shown, priced item by item as a coefficient typed into each.
  auto* sheet = ActivePage == 5 ? qobject_cast<TfmFinHTNFBFXA*>(ItemisedWorksFrame()) : nullptr;
  // The pointer is also null when another page than 5 is at the front, so this one test covers the
  // wrong page, a missing frame and a sheet without rows.
  if (!sheet || !sheet->qryJSFBFX->Active() || sheet->qryJSFBFX->IsEmpty()) return;
  QString text;
  if (!ShowInputBox(QStringLiteral("统一设置风险系数"), QStringLiteral("风险系数"), QString(), true, false, text)) return;
  bool number = false;
  const double value = text.trimmed().toDouble(&number);
  // An empty entry or a text such as 5% is no number and ends the command without a message; 0 is
  // a valid coefficient and goes on.
  if (!number) return;
  db::Query& rows = *sheet->qryJSFBFX;
  widgets::TreeList& grid = *sheet->gdList;
  TProgressShown progress(rows.RecordCount(), QStringLiteral("设置数据中"));
  grid.BeginUpdate();
  // A pending edit has to be closed before the bookmark is taken and the cursor starts to move.
  rows.CheckBrowseMode();
  const db::Bookmark at = rows.GetBookmark();
  // Runs on every way out, an exception included: the last edit is closed, the cursor returns if
  // its row still exists, and only then may the grid repaint.
  const auto end = qScopeGuard([&] {
    rows.CheckBrowseMode();
    if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
    grid.EndUpdate();
  });
  // A composed price the coefficient leaves without beyond-risk quantity asks once for the pass.
  int decision = 0;
  // The items 只显示调整清单 keeps out of sight are not the sheet's shown ones: they keep theirs.
  const int proID = rows.FieldIndex(QStringLiteral("ProID"));
  // Both column positions are looked up once, since the loop reads them for each row.
  const int hidden = rows.FieldIndex(QStringLiteral("IsHidden"));
  for (int row = 0; row < rows.RecordCount(); ++row) {
    progress.Step();
    // RowValue takes the row number, so items that are passed over do not move the cursor. An
    // empty IsHidden reads as 0 and counts as shown.
    if (rows.RowValue(row, proID).toInt() != 1 || rows.RowValue(row, hidden).toInt() == 1) continue;
    rows.CheckBrowseMode();
    // PriceItemFigure is given no row and works on the current one, so the cursor must stand there
    // first. The loop counts from 0 and record numbers from 1: row 0 is record 1.
    rows.SetRecNo(row + 1);
    sheet->PriceItemFigure(QStringLiteral("FXXS"), RoundByFormat4(value), decision);
  }
}

// ---- 导入结算单价, 导入阶段工程量 ---------------------------------------------------------------------
// The matched workbook forms stay open beside the window: they fill rows of the settlement read for
// them, and what they took is written and priced again when they are done.

namespace {

// Code, name and unit together identify an item; the price import and the quantity import pass the
// same three.
const QStringList kBillKeys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Unit")};

}  // namespace

void TfmFinishWorkMainA::actImportJieSPriceExecute() {
  if (ActivePage != 5) return;
  // Copied rather than referenced, because the completion callback uses this contract later, when
  // the user may have moved to another node.
  const TSelfData bill = JGJSSelfData.JSQDFBFX;
  SaveActivePlainPanelFrame();
  // The rows are a member because the form receives a bare pointer and goes on using it after this
  // method has returned. They must live until the import is finished, and a new import replaces
  // them.
  importRows_ = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_JSFBFX Where GUIDB = :b And GUIDE = :c And IsDel >= 0 Order By SID"),
      {{QStringLiteral("b"), bill.TreeGUIDA}, {QStringLiteral("c"), bill.HTGUID}});
  importRows_->SetUpdateTable(QStringLiteral("FinishWork_JSFBFX"));
  if (importRows_->IsEmpty()) return;
  // The import matches workbook headings against the captions the sheet shows.
  if (auto* sheet = dynamic_cast<TfmFinHTNFBFXA*>(ActivePlainPanelFrame()))
    widgets::LabelFieldsByColumns(*sheet->gdList, *importRows_);
  TfmXLSImport* form = PriceImportForm();
  form->ShowHint(QStringLiteral("如果清单存在风险外综合单价重组信息，导入操作将不会导入这些清单的风险外综合单价。"));
  // The first callback runs when the import is done, the second decides for each target row
  // whether it may take a price. Both ask IsPriceImportable, so a row that was refused a price is
  // not marked as priced by hand either.
  form->Option->Run(
      importRows_.get(), kBillKeys, {QStringLiteral("FXWZHDJ")},
      [this, bill](db::DataSet& rows) {
        // Every item without a recomposition is priced by hand now; the stamped rows are priced again.
        TCalcCond cond;
        InitCalcCond(cond, modJGGCLEnd);
        cond.ProMod = {proModJGJS};
        {
          // The inner block connects the controls again before the rows are saved and the sheets
          // refreshed.
          const db::ControlsDisabled off(rows);
          for (rows.First(); !rows.Eof(); rows.Next()) {
            if (rows.FieldByName(QStringLiteral("ProID")).AsInteger() != 1 || !IsPriceImportable(rows)) continue;
            rows.Edit();
            rows.FieldByName(QStringLiteral("FXWPriceTag")).SetAsInteger(1);
            // RecalcFinishTree gets the same cond, so the stamp on the rows and the one it works
            // with agree.
            rows.FieldByName(QStringLiteral("UpdateA")).SetAsString(cond.UpdateA);
            rows.Post();
          }
        }
        // Prices are recalculated over the contract's whole tree, whereas the quantity import
        // below recalculates one node's subtree.
        WriteImportedRows(rows, bill.HTGUID, [&] { RecalcFinishTree(cond, bill.HTGUID); });
      },
      [](db::DataSet&, db::DataSet& target) { return IsPriceImportable(target); });
}

void TfmFinishWorkMainA::actSelGCLExecute() {
  // Only a leaf of the labour tree is accepted; without a focused node, or on a node with
  // children, no form opens.
  const widgets::TreeNode unit = gdRGFTree->FocusedNode();
  if (!unit.Valid() || unit.HasChildren()) return;
  const TSelfData labour = JGJSSelfData.RGFTC;
  SaveActivePlainPanelFrame();
  importRows_ = calc::OpenProjectRows(
      QStringLiteral("Select * From FinishWork_RGFTC Where GUIDB = :u And GUIDE = :c And IsDel >= 0 Order By SID"),
      {{QStringLiteral("u"), labour.TreeGUIDA}, {QStringLiteral("c"), labour.HTGUID}});
  importRows_->SetUpdateTable(QStringLiteral("FinishWork_RGFTC"));
  if (importRows_->IsEmpty()) return;
  // With another kind of frame at the front the cast gives null, and the rows keep the labels they
  // came with.
  if (auto* sheet = dynamic_cast<TfmFinRGFA*>(ActivePlainPanelFrame()))
    widgets::LabelFieldsByColumns(*sheet->gdListRGFTC, *importRows_);
  // Unlike the price import, this one also passes the template column, the template of the tree's
  // current row and the stage column. The template is read now, so a later move in the tree does
  // not change the running import.
  TemplateImportForm()->Option->RunByTemplateStage(
      importRows_.get(), QStringLiteral("MobanGUID"), Text(*qryChildTreeB, "MouldGUID"), kBillKeys,
      {QStringLiteral("ZBSL")}, QStringLiteral("MobanSonGUID"), [this, labour](db::DataSet& rows) {
        {
          const db::ControlsDisabled off(rows);
          for (rows.First(); !rows.Eof(); rows.Next()) {
            // Only the stage rows take a quantity; the items they belong to are summed by the
            // recalculation.
            if (rows.FieldByName(QStringLiteral("IsType")).AsInteger() != 1) continue;
            rows.Edit();
            // Here the quantity is the figure given and is passed as ZBSL, where the ratio command
            // starts from ZBXS.
            CalcFinishRGFTCRow(rows, QStringLiteral("ZBSL"));
            rows.Post();
          }
        }
        TSelfData node;
        InitSelfData(node);
        node.NavBarTreeGUIDA = labour.NavBarTreeGUIDA;
        node.NavBarTreeGUIDB = labour.NavBarTreeGUIDB;
        node.HTGUID = labour.HTGUID;
        TCalcCond cond;
        InitCalcCond(cond, modJGRGFTC);
        // Capturing by reference is sound only because WriteImportedRows calls the function before
        // it returns; node and cond end with this callback.
        WriteImportedRows(rows, labour.HTGUID, [&] { RecalcFinishSubTree(node, cond); });
      });
}

// Common end of both workbook imports. The rows are saved first and the caller's recalculation
// follows in the same transaction, so it works on the new figures and a failure undoes both. The
// error is shown, and the sheets read again in either case.
void TfmFinishWorkMainA::WriteImportedRows(db::DataSet& rows, const QString& contract,
                                           const std::function<void()>& recalculate) {
  QString error;
  if (!RunInProjectTransaction(QStringLiteral("TfmFinishWorkMainA.WriteImportedRows"),
                               [&] {
                                 calc::SaveRows(rows);
                                 recalculate();
                               },
                               error))
    ShowMessageBox(error, 3);
  RefreshSheetFrames(contract);
}

// ---- 综合单价重组 -------------------------------------------------------------------------------------

void TfmFinishWorkMainA::actCLZJExecute() {
  const QString contract = SelfData.HTGUID;
  // The version is checked only once a contract is known, and a refusal leaves the front sheet
  // unsaved.
  if (contract.isEmpty() || !CheckBudgetProgramVersion()) return;
  // Figures just typed have to be in the database before the request starts.
  SaveActivePlainPanelFrame();
  RequestRecomposition(this, contract, NavText("GUIDA"), JGJSSelfData.JSQDFBFX.TreeGUIDA);
}

// ---- 导入台账 -----------------------------------------------------------------------------------------

void TfmFinishWorkMainA::actJGJSSelQZExecute() {
  // Each of the four ledger pages has its own import; on any other page the command does nothing.
  switch (ActivePage) {
    case 16: ImportVisaLedger(); break;
    case 17: ImportChangeLedger(); break;
    case 18: ImportClaimLedger(); break;
    case 19: ImportOtherLedger(); break;
    default: break;
  }
}

// The four differ only in the frame they fill and in the kind, which also settles in ImportLedger
// whether the total is posted.
void TfmFinishWorkMainA::ImportVisaLedger() { ImportLedger(VisaSummaryFrame(), kQTHZVisa); }
void TfmFinishWorkMainA::ImportChangeLedger() { ImportLedger(ChangeSummaryFrame(), kQTHZChange); }
void TfmFinishWorkMainA::ImportClaimLedger() { ImportLedger(ClaimSummaryFrame(), kQTHZClaim); }
void TfmFinishWorkMainA::ImportOtherLedger() { ImportLedger(OtherCostsFrame(), kQTHZOther); }

// Offers the contract's ledger entries for choice and puts the chosen ones into the sheet's own
// rows, not into a separate query as the workbook imports do. The row filter is off only during
// the transfer.
void TfmFinishWorkMainA::ImportLedger(TfmBaseFarme* frame, int kind) {
  auto* summary = qobject_cast<TfmFinQZ*>(frame);
  // A missing frame and one of another class both give null here, so either ends the command
  // before the rows are touched.
  if (!summary || !summary->Rows()->Active()) return;
  db::Query& rows = *summary->Rows();
  // Whatever happens, the sheet shows its live rows again; its rows go in with its next save.
  const auto end = qScopeGuard([&] {
    rows.SetFilter(QStringLiteral(" IsDel >= 0"));
    rows.SetFiltered(true);
    if (kind != kQTHZOther) RegisterDataSetName(rows);
  });
  // Climbs from the node shown to the contract. For a node N under P under C, the parameter is P,
  // the inner select finds C as the parent of P, and the outer one reads GUIDD from the row of C.
  const QString contract =
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select t.GUIDD From FinishWork_Tree t Where t.GUIDA = "
                                      "(Select r.GUIDB From FinishWork_Tree r Where r.GUIDA = :b)"),
                       {{QStringLiteral("b"), NavText("GUIDB")}})
          .toString();
  try {
    // The rows' owner: the entries this sheet holds are offered (ticked) beside the free ones.
    const bool chosen = ChooseLedgerEntries(this, contract, summary->FSelfData.NavBarTreeGUIDA, rows, [&](db::DataSet& entries) {
      // With the filter off, rows marked deleted (IsDel below 0) are within reach of
      // ApplyLedgerEntries too; the guard above hides them again.
      rows.SetFiltered(false);
      ApplyLedgerEntries(rows, entries, kind, summary->FSelfData.NavBarTreeGUIDA, summary->FSelfData.HTGUID);
    });
    // The visa total follows with the sheet's next save.
    if (chosen && kind != kQTHZVisa) summary->PostTotal();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmFinishWorkMainA.ImportLedger"), ErrorText(e));
    ShowMessageBox(ErrorText(e), 3);
  }
}

// ---- 只显示调整清单 ------------------------------------------------------------------------------------

bool TfmFinishWorkMainA::cbShowCLQDCurChange() {
  // A click has already changed the box when this runs, so this is the new state and its opposite
  // is the one to go back to on failure.
  const bool ticked = cbShowCLQD->isChecked();
  const QString contract = SelfData.HTGUID;
  // What the front sheet holds goes in before rows are marked beside it.
  SaveActivePlainPanelFrame();
  QString error;
  // The marks on both sheets and the remembered state of the box are written together, so the box
  // cannot come back ticked over unmarked rows.
  const bool done = RunInProjectTransaction(QStringLiteral("cbShowCLQDCurChange"),
                                            [&] {
                                              for (const TShowOnlySheet sheet :
                                                   {TShowOnlySheet::Items, TShowOnlySheet::UnitMeasures})
                                                for (const TBoundStatement& s : ShowOnlyStatements(sheet, ticked, contract))
                                                  dmData().ConJS.Execute(s.sql, s.params);
                                              // The call reports failure by a nonzero result;
                                              // turning that into an exception makes the
                                              // transaction roll back the statements already
                                              // executed.
                                              if (SetSysConfigFlag(NavText("GUIDA"), objectName(), ticked) != 0)
                                                throw std::runtime_error("SetSysConfigFlag");
                                            },
                                            error);
  if (!done) {
    // Setting the box back would emit its toggle signals, which must not look like another change.
    const QSignalBlocker quiet(cbShowCLQD);
    cbShowCLQD->setChecked(!ticked);
    ShowMessageBox(QStringLiteral("cbShowCLQDCurChange\r\n") + error, 3);
    return false;
  }
  RefreshSheetFrames(contract);
  return true;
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
  // This guard is destroyed before the one that disables the controls, so the cursor is back on
  // the first row and the grid released while they are still disconnected.
  const auto done = qScopeGuard([&] {
    rows.First();
    tree.EndUpdate();
  });
  // The loop below opens nodes and closes none, so going from level 3 back to level 1 needs
  // everything collapsed first.
  tree.FullCollapse();
  const int key = rows.FieldIndex(QStringLiteral("GUIDC"));
  for (int row = 0; row < rows.RecordCount(); ++row)
    ExpandDBTreeNodeBelowLevel(tree, rows.RowValue(row, key).toString(), level);
}

void TfmFinishWorkMainA::actJGJSSetGridExecute() {
  // The grid is the one the search works on; if none with settings comes back, no dialog opens.
  if (widgets::ColumnView* grid = SearchedGridWithSettings(*FFind)) ShowGridSettings(*grid, QStringLiteral("TfmFinishWorkMain"), QString());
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
  connect(actRGFTC_BL, &QAction::triggered, this, [this] { actRGFTC_BLExecute(); });
  connect(actSetFXXS, &QAction::triggered, this, [this] { actSetFXXSExecute(); });
  connect(actImportJieSPrice, &QAction::triggered, this, [this] { actImportJieSPriceExecute(); });
  // The action and its handler differ in name: the stage quantities are imported by
  // actSelGCLExecute.
  connect(actImportJieDGCL, &QAction::triggered, this, [this] { actSelGCLExecute(); });
  connect(actCLZJ, &QAction::triggered, this, [this] { actCLZJExecute(); });
  connect(actJGJSSelQZ, &QAction::triggered, this, [this] { actJGJSSelQZExecute(); });
  connect(btnSetGrid, &QAction::triggered, this, [this] { actJGJSSetGridExecute(); });
  // The user's click only: opening the bill node sets the box from its stored state.
  connect(cbShowCLQD, &QCheckBox::clicked, this, [this] { cbShowCLQDCurChange(); });
  // The numbers go to ShowTreeLevel unchanged, from 0 for 顶 to 3 for 全.
  const std::pair<QAction*, int> levels[] = {{btnDing, 0}, {btnMu, 1}, {btnD, 2}, {btnQuan, 3}};
  // The level is copied into a capture of its own because C++17 does not let a lambda capture a
  // structured binding by name, and the loop variable is gone by the time of a click.
  for (const auto& [action, level] : levels)
    connect(action, &QAction::triggered, this, [this, l = level] { ShowTreeLevel(l); });
}
