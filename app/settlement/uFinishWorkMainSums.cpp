// The fee tables of the settlement window carried into the settlement's fee-summary tree and the
// fee details, the re-sum and reload commands, the rows of the page "其他汇总", and the step that
// follows the save of each sheet.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishOtherCosts.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"

using namespace settlement;
using namespace settlement::fields;
using progress::InProjectTransaction;

namespace {

// The roll-ups end their exceptions here: the full text is logged and the user gets a message
// naming the routine.
void ReportRollUpFailure(const QString& routine, const std::exception& e) {
  WriteLog(routine, ErrorText(e));
  ShowMessageBox(ErrorMessage(routine, e), 3);
}

// A Tag above 0 marks a sheet with edits.
bool Edited(const db::Query* d) { return d->Active() && d->Tag() > 0; }

// Back to the current row of each sheet however the command ends.
class TRowsKept {
 public:
  // Sheets that are closed or empty have no row to return to and are left out.
  explicit TRowsKept(std::initializer_list<db::Query*> sheets) {
    for (db::Query* s : sheets)
      if (HasRows(*s)) kept_.push_back({s, s->GetBookmark()});
  }
  ~TRowsKept() {
    // The try stands inside the loop, so a failure at one sheet does not keep the next from
    // returning to its row. Nothing may leave a destructor that can run while another exception is
    // on its way.
    for (const auto& [sheet, at] : kept_) try {
        if (sheet->Active() && sheet->BookmarkValid(at)) sheet->GotoBookmark(at);
      } catch (...) {
      }
  }

 private:
  std::vector<std::pair<db::Query*, db::Bookmark>> kept_;
};

}  // namespace

// ---- the three fee roll-ups ----------------------------------------------------------------------

void TfmFinishWorkMain::CalcSettlementFeesOnce() {
  // SaveState 0 means the fees are still to be calculated. It becomes 1 only after the
  // calculation, so an exception leaves it at 0 and the next call tries again.
  if (SelfData.JSQDFYHZ.SaveState != 0) return;
  CalcSettlementFees();
  SelfData.JSQDFYHZ.SaveState = 1;
}

// The fees are brought up to date in any case. Without force, the total is carried on only if one
// of the four sheets tested has edits.
void TfmFinishWorkMain::SummariseSettlementFees(bool force) {
  CalcSettlementFeesOnce();
  if (!force && !Edited(qryJSFBFX) && !Edited(qryJSCSXM) && !Edited(qryJSQTXM) && !Edited(qryJSGLJHZ)) return;
  db::Query& fees = *qryJSFYHZ;
  // Without its total row the fee summary has nothing to carry.
  if (!HasRows(fees) || fees.FindRow(QStringLiteral("Label"), QStringLiteral("1001")) < 0) return;
  TSelfData& context = SelfData.JSQDFYHZ;
  WithFeeDetailsSaved([&] {
    // The exception leaves the transaction before it is caught, so the message appears after the
    // transaction has ended, and WithFeeDetailsSaved sees a normal return.
    try {
      InProjectTransaction([&] {
        if (GSListValue()) PostFinishFeeSummaryTotal(fees, context);
      });
    } catch (const std::exception& e) {
      ReportRollUpFailure(QStringLiteral("SummariseSettlementFees"), e);
    }
  });
}

// Labour and material share these steps and differ in the fee table, the context and the kind, 4
// or 6. A table without its total row "合计" has nothing to carry and is skipped.
void TfmFinishWorkMain::SummariseAdjustFees(bool labour) {
  db::Query& fees = labour ? *qryRGFTCQF : *qryCLTCQF;
  if (!HasRows(fees) || fees.FindRow(QStringLiteral("Label"), QStringLiteral("合计")) < 0) return;
  TSelfData& context = labour ? SelfData.RGFTCQF : SelfData.CLFTCQF;
  const int kind = labour ? 4 : 6;
  WithFeeDetailsSaved([&] {
    try {
      InProjectTransaction([&] {
        // If the total is not posted, the fee-summary line is left alone too, and no error is
        // reported.
        if (!PostFinishAdjustTotal(fees, context, kind, context.Period)) return;
        PostFinishFYHZLine(context, kind);
      });
    } catch (const std::exception& e) {
      ReportRollUpFailure(labour ? QStringLiteral("SummariseLabourFees") : QStringLiteral("SummariseMaterialFees"), e);
    }
  });
}

void TfmFinishWorkMain::SummariseLabourFees() { SummariseAdjustFees(true); }
void TfmFinishWorkMain::SummariseMaterialFees() { SummariseAdjustFees(false); }

// ---- re-sum and reload commands ------------------------------------------------------------------

void TfmFinishWorkMain::actJSQDFYHZ_ReSumExecute() {
  {
    // The spreading below moves the cursors of these sheets. They return to their rows at the end
    // of the block, before the fees are calculated.
    TRowsKept kept{qryJSFBFX, qryJSCSXM, qryJSDJCS};
    // Makes the first row with ProID 1 current, because the spread starts from the current row.
    // Returns false when there is none, and the sheet is then skipped.
    const auto firstBillItem = [](db::Query& sheet) {
      if (!HasRows(sheet)) return false;
      const int row = sheet.FindRow(QStringLiteral("ProID"), 1);
      if (row < 0) return false;
      GoTo(sheet, row);
      return true;
    };
    if (firstBillItem(*qryJSFBFX)) SpreadJSFBFXEdit(QStringLiteral("JSGCL"));
    // The unit-price measures are the sheet of their own.
    if (firstBillItem(*qryJSDJCS)) SpreadJSDJCSEdit(QStringLiteral("JSGCL"));
    PushJSQTXMTotals();
  }
  CalcSettlementFees();
  // Set before the call below, which would otherwise calculate the fees a second time through
  // CalcSettlementFeesOnce.
  SelfData.JSQDFYHZ.SaveState = 1;
  SummariseSettlementFees(true);
}

// The order follows the figures: the stages feed the fee table, and its total feeds the summary.
void TfmFinishWorkMain::actRGFTCQFReSumExecute() {
  RecalcAllRGFTCStages(false);
  CalcAdjustFees(*qryRGFTCQF, SelfData.RGFTC);
  SummariseLabourFees();
}

void TfmFinishWorkMain::actRGFTCQFReLoadExecute() {
  RecalcAllRGFTCStages(true);
  // Without a current unit the stages are still recalculated, but no fee rows are created.
  if (!HasRows(*qryChildTreeB)) return;
  CreateTCQFBRows(kLabourTree, T(*qryChildTreeB, "GUIDA"), true, NavText("GUIDA"));
  CalcAdjustFees(*qryRGFTCQF, SelfData.RGFTC);
  LoadRGFTCQF();
  CalcAdjustFees(*qryRGFTCQF, SelfData.RGFTC);
  SummariseLabourFees();
}

void TfmFinishWorkMain::actCLFTCQFReSumExecute() {
  RecalcAllCLTCStages();
  CalcAdjustFees(*qryCLTCQF, SelfData.CLFTCQF);
  SummariseMaterialFees();
}

void TfmFinishWorkMain::actCLFTCQFReLoadExecute() {
  // Unlike the labour reload, this one does nothing at all without a current class.
  if (!HasRows(*qryChildTreeC)) return;
  CreateTCQFBRows(kMaterialClasses, T(*qryChildTreeC, "GUIDA"), true, NavText("GUIDA"));
  LoadCLTCQF();
  RecalcAllCLTCStages();
  CalcAdjustFees(*qryCLTCQF, SelfData.CLFTCQF);
  SummariseMaterialFees();
}

void TfmFinishWorkMain::act_GLJHZ_ReSumExecute() {
  if (!qryJSGLJHZ->Active()) return;
  bool owner = false;
  // The sums, their save and the material rows and fees that follow from them share one
  // transaction, so they are kept or dropped together. The owner flag set here goes back at the
  // end.
  BeginProjectTransaction(owner);
  try {
    SumJSGLJHZ();
    // A failed save returns false; throwing sends it down the same path as any other failure.
    if (!ZCSaveData(qryJSGLJHZ, QStringLiteral("FinishWork_JSGLJHZ"))) throw std::runtime_error("FinishWork_JSGLJHZ");
    SyncCLTCFromGLJHZ();
    RecalcCLTCFees();
  } catch (const std::exception& e) {
    // The transaction is ended before the message box opens, so it does not stay open while the
    // user reads.
    EndProjectTransaction(owner, -1);
    ReportRollUpFailure(QStringLiteral("act_GLJHZ_ReSum"), e);
    // The sheets in memory may hold figures that were not kept, so they are read again; the two
    // material sheets only if they are open.
    LoadJSGLJHZ();
    if (qryCLTC->Active()) LoadCLTC();
    if (qryCLTCQF->Active()) LoadCLTCQF();
    return;
  }
  EndProjectTransaction(owner, 0);
}

// ---- the page "其他汇总" -------------------------------------------------------------------------

void TfmFinishWorkMain::actTZ_QT_AddExecute() { AppendOtherCostRow(*qryQTHZ, NavText("GUIDA"), ContractKey); }

void TfmFinishWorkMain::actTZ_QT_DelExecute() {
  // The fee detail takes a new total only if a row was really deleted.
  if (SoftDeleteQTHZRow(*qryQTHZ)) SyncFeeDetailTotal(fylOther, *qryQTHZ, NavText("GUIDB"));
}

// ---- after a sheet was saved ---------------------------------------------------------------------

void TfmFinishWorkMain::AfterSaveSheet(const QString& name) {
  const auto showOnly = [&] {
    if (Steps.ApplyShowOnlyFilter) Steps.ApplyShowOnlyFilter(name);
  };
  // The labour rows written from the bill since the last save take their fee rows along.
  const auto labourFees = [&] {
    if (!LabourRowsSynced) return;
    // Cleared before the recalculation, so one sync is worked off once. If the bill and the
    // measures are saved in turn, the bill's save does the work and the measures' save finds the
    // flag down.
    LabourRowsSynced = false;
    RecalcRGFTCFees(ContractRootKey, SelfData.JSQDFBFX.TreeGUIDA);
  };
  // The dataset's name picks the follow-up; a name not listed here has none.
  if (name == QLatin1String("qryJSFBFX")) {
    showOnly();
    labourFees();
    CalcSettlementFeesOnce();
    FlushExpandJSFBFX();
  } else if (name == QLatin1String("qryJSCSXM")) {
    labourFees();
    CalcSettlementFeesOnce();
    FlushExpandJSCSXM();
  } else if (name == QLatin1String("qryJSDJCS")) {
    showOnly();
  } else if (name == QLatin1String("qryJSQTXM")) {
    CalcSettlementFeesOnce();
    FlushExpandJSQTXM();
  } else if (name == QLatin1String("qryJSGLJHZ")) {
    SyncCLTCFromGLJHZ();
    RecalcCLTCFees();
    // Cleared after the sync and the fee pass, so if either throws, the changed materials are
    // still there for the next save.
    ChangedMaterials.clear();
    CalcSettlementFeesOnce();
  } else if (name == QLatin1String("qryJSFYHZ")) {
    // Forced, because the fee summary itself is not among the sheets tested for edits.
    SummariseSettlementFees(true);
  } else if (name == QLatin1String("qryRGFTC")) {
    showOnly();
    CalcAdjustFees(*qryRGFTCQF, SelfData.RGFTC);
    FlushExpandRGFTC();
  } else if (name == QLatin1String("qryRGFTCQF")) {
    SummariseLabourFees();
  } else if (name == QLatin1String("qryCLTC")) {
    showOnly();
    CalcAdjustFees(*qryCLTCQF, SelfData.CLFTC);
    FlushExpandCLTC();
  } else if (name == QLatin1String("qryCLTCQF")) {
    SummariseMaterialFees();
  }
}
