// The material adjustment's commands of the settlement window: the class tree (click, add, rename,
// delete), the materials of a class chosen from the resource summary, the class's stages, ratios,
// risk band and settlement-price method.
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uAdjustStages.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/settlement/uMaterialSheetCommands.h"
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uConfig.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>

using namespace settlement;
using namespace settlement::fields;
using progress::InProjectTransaction;
using progress::TPreparedStatement;

namespace {

// Carries out the commands on the material classes in qryChildTreeC and on the materials of the
// current class in qryCLTC. Commands that reload the sheet save its pending edits first and stop
// if that fails. The work on the tables and rows is done by functions of the settlement namespace;
// the window methods around them ask the user, report errors, recalculate and read the data again
// through tvCLClassClick or LoadCLTC. Setting SaveState of the fee context to 0 and listing the
// class in ChangedClasses records that fees are affected.
db::Connection& Db() { return dmData().ConJS; }

// For commands the user started: the error is logged and also shown. Merely selecting a class logs
// its errors without a message.
void Report(const char* routine, const std::exception& e) {
  WriteLog(QLatin1String(routine), ErrorText(e));
  ShowMessageBox(ErrorText(e), 3);
}

}  // namespace

// ---- lookups -------------------------------------------------------------------------------------

double TfmFinishWorkMain::LookupMaterialRiskPrice(const QString& code, const QString& unit, const QString& ggxh,
                                                  double& fxxs) const {
  // The settlement:: prefix is needed, since the bare name would find this member instead of the
  // free function. fxxs is passed on by reference, so a value written to it reaches the caller.
  return settlement::LookupMaterialRiskPrice(ContractKey, code, unit, ggxh, fxxs);
}

double TfmFinishWorkMain::LookupBidMaterialPrice(const QString& code, const QString& unit, const QString& ggxh,
                                                 const QString& name) const {
  return settlement::LookupBidMaterialPrice(ContractKey, code, unit, ggxh, name);
}

// ---- the class tree ------------------------------------------------------------------------------

bool TfmFinishWorkMain::MaterialClassIsGroup() const {
  const db::DataSet& tree = *qryChildTreeC;
  if (!HasRows(tree)) return false;
  // The root counts as a group even while it has no classes below it, so materials are never
  // loaded for it directly.
  if (I(tree, "IsDel") == kMaterialRootIsDel) return true;
  // A class is a group as soon as one live row of the same node names its DataID as Parent: DataID
  // '001' becomes one with a child whose Parent is '001'.
  return !Db()
              .ScalarValue(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And "
                                          "GUIDC = :n And Parent = :d Limit 1"),
                           {{QStringLiteral("n"), T(tree, "GUIDC")}, {QStringLiteral("d"), T(tree, "DataID")}})
              .isNull();
}

// Shows the current class in one of two ways: a class without children gets its materials and
// fees, a group gets a table of amounts for itself and what lies below. Other commands call it to
// refresh the page after a change.
void TfmFinishWorkMain::tvCLClassClick() {
  db::Query& tree = *qryChildTreeC;
  if (!HasRows(tree)) return;
  const QString cls = T(tree, "GUIDA");
  // If the group test throws, this value stands and the class is treated as one without children.
  bool group = false;
  try {
    group = MaterialClassIsGroup();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("tvCLClassClick"), ErrorText(e));
  }
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeC"), T(tree, "GUIDC"), cls);
  // The commands on materials make sense only for a class without children, so their bar is
  // switched off for a group.
  EnableBarCategory(barCLTC, !group);
  try {
    if (!group) {
      SetMaterialSummaryMode(true);
      LoadCLTC();
      LoadCLTCQF();
      QString page;
      GetConfig()->LoadFocused(QStringLiteral("pcCLFTC"), cls, page);
      // The page last used is remembered per class; a missing or unreadable number opens the first
      // page.
      pcCLFTC->SetActivePageIndex(rtl::StrToIntDef(page, 0));
      return;
    }
    // Fees still open from the class shown before are calculated and then summarised, because the
    // select below takes its amounts from FYHZ.
    if (HasRows(*qryCLTCQF)) CalcAdjustFees(*qryCLTCQF, SelfData.CLFTCQF);
    SummariseMaterialFees();
    SetMaterialSummaryMode(false);
    const QString dataID = T(tree, "DataID");
    // The prefix test keeps the class and its descendants: '001' matches '001' and '001002' but
    // not '002001'. The left join keeps classes that have no amounts yet. Ordering by DataID puts
    // each parent directly above its children.
    OpenSheet(qryCLFTCSumMoney,
              QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDC, t.Parent, t.DataID, t.Level, t.SonCount, t.Name, "
                             "f.SDMoney, f.SBMoney, f.LJMoney, f.SYMoney, f.HTMoney From FinishWork_ChildTree t Left Join "
                             "FYHZ f On f.GUIDA = t.GUIDA And f.IsType = 6 And f.GUIDC = t.GUIDC And f.IsDel >= 0 Where "
                             "t.IsType = 6 And t.IsDel >= 0 And t.GUIDC = :n And t.GUIDE = :c And "
                             "Substr(t.DataID, 1, Length(:d)) = :d Order By t.DataID"),
              {{QStringLiteral("n"), T(tree, "GUIDC")}, {QStringLiteral("c"), ContractKey}, {QStringLiteral("d"), dataID}},
              QString());
    if (!HasRows(*qryCLFTCSumMoney)) return;
    const int level = DataIDLevel(dataID);
    {
      db::ControlsDisabled off(*qryCLFTCSumMoney);
      for (qryCLFTCSumMoney->First(); !qryCLFTCSumMoney->Eof(); qryCLFTCSumMoney->Next()) {
        QString indent;
        // Depth is counted from the clicked class, so that class gets 0 and a class two levels
        // further down gets 2.
        MakeIndent(DataIDLevel(T(*qryCLFTCSumMoney, "DataID")) - level, indent);
        // The stored name is trimmed before the indent is added, so only the indent made here
        // shows the depth.
        SetT(*qryCLFTCSumMoney, "Name", indent + T(*qryCLFTCSumMoney, "Name").trimmed());
        qryCLFTCSumMoney->Post();
      }
    }
    const QString stored = GetConfig()->ReadValue(qryCLFTCSumMoney->Name(), cls + QStringLiteral("Focused"));
    if (stored.isEmpty() || !qryCLFTCSumMoney->Locate(QStringLiteral("GUIDA"), stored)) qryCLFTCSumMoney->First();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("tvCLClassClick"), ErrorText(e));
  }
}

// Returns true only if a class was inserted; a blank name or a failed save returns false before
// anything is changed. After that point the tree and the sheet are read again even if the
// insertion failed.
bool TfmFinishWorkMain::AddMaterialClass(const QString& typed, const QString& parentClass, const QString& navNode) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return false;
  // Must come before the refresh below, which can reopen the material sheet and would drop edits
  // not yet saved.
  if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return false;
  bool added = false;
  try {
    added = InsertMaterialClass(ContractKey, name, parentClass, navNode);
  } catch (const std::exception& e) {
    Report("AddMaterialClass", e);
    added = false;
  }
  // The tree is read again either way, on the class that was current.
  const QString at = HasRows(*qryChildTreeC) ? T(*qryChildTreeC, "GUIDA") : QString();
  LoadCLTCClassTree();
  // Reading the tree again moves its cursor, so the earlier class is looked up by the key taken
  // before.
  if (!at.isEmpty()) qryChildTreeC->Locate(QStringLiteral("GUIDA"), at);
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
  gdCLFTree->FullExpand();
  return added;
}

void TfmFinishWorkMain::actCLTCClassAddExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return;
  const QString cls = T(*qryChildTreeC, "GUIDA");
  // A class holding materials may not be divided, because a class with children is shown as a
  // group and its own materials could no longer be reached. Pending rows were saved just above.
  if (ClassHasMaterials(cls)) {
    ShowMessageBox(QStringLiteral("分类[") + T(*qryChildTreeC, "Name") + QStringLiteral("]已经导入材料数据，不允许分类！"), 3);
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionAdd;
  dialog.ContractGUID = ContractKey;
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The parent is the class that was current before the dialog opened.
  AddMaterialClass(dialog.edtName->text().trimmed(), cls, NavText("GUIDA"));
}

// Changes the name in the table first and then in the open tree row. The root is refused here as
// well as in the command, so other callers cannot rename it.
bool TfmFinishWorkMain::RenameMaterialClass(const QString& name) {
  if (!HasRows(*qryChildTreeC) || I(*qryChildTreeC, "IsDel") == kMaterialRootIsDel) return false;
  try {
    settlement::RenameMaterialClass(T(*qryChildTreeC, "GUIDA"), name);
  } catch (const std::exception& e) {
    Report("actCLTCClassEdit", e);
    return false;
  }
  // The table already has the new name at this point. The row is changed only for display, and
  // CommitUpdates clears the pending change so that it is not written a second time.
  SetT(*qryChildTreeC, "Name", name);
  qryChildTreeC->Post();
  qryChildTreeC->CommitUpdates();
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
  return true;
}

void TfmFinishWorkMain::actCLTCClassEditExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  if (I(*qryChildTreeC, "IsDel") == kMaterialRootIsDel) {
    ShowMessageBox(QStringLiteral("系统数据，不能编辑。"), 3);
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionEdit;
  dialog.ContractGUID = ContractKey;
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.edtName->setText(T(*qryChildTreeC, "Name"));
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The name as typed; the money twin keeps its old one.
  RenameMaterialClass(dialog.edtName->text());
}

// Refuses the root, groups and classes with materials, in that order. Each refusal leaves the tree
// as it is; a completed or failed deletion reads it again.
void TfmFinishWorkMain::actCLTCClassDelExecute() {
  db::Query& tree = *qryChildTreeC;
  if (!HasRows(tree)) return;
  if (I(tree, "IsDel") == kMaterialRootIsDel) {
    ShowMessageBox(QStringLiteral("系统数据，不能删除。"), 3);
    return;
  }
  // Both keys are copied now, because the deletion needs them and the tree is read again
  // afterwards.
  const QString cls = T(tree, "GUIDA"), mould = T(tree, "MouldGUID");
  try {
    if (MaterialClassIsGroup()) {
      ShowMessageBox(QStringLiteral("材料分类存在子级，不能删除。"), 3);
      return;
    }
    // Material rows not yet saved have to be stored before the class is tested for materials.
    if (qryCLTC->Active() && !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC"))) return;
    if (ClassHasMaterials(cls)) {
      ShowMessageBox(QStringLiteral("材料分类存在调差材料明细，不能删除。"), 3);
      return;
    }
    // The class, what hangs under it, its money twin and its unshared stage template go together.
    DeleteMaterialClass(cls, mould);
  } catch (const std::exception& e) {
    Report("actCLTCClassDel", e);
  }
  // Also reached after an error, so the tree shows what the table really holds.
  LoadCLTCClassTree();
  SelfData.CLFTCQF.SaveState = 0;
  tvCLClassClick();
}

void TfmFinishWorkMain::actCLTCTreeAddClassExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmCLClass dialog(this);
  dialog.OwnerKind = 2;
  dialog.LoadList();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // Kept from before the loop, since AddMaterialClass reads the tree again on every pass.
  const QString parent = T(*qryChildTreeC, "GUIDA"), node = T(*qryChildTreeC, "GUIDC");
  // A pick whose name a live class of the contract has already is skipped by AddMaterialClass.
  for (const auto& [key, name] : dialog.TickedClasses()) {
    Q_UNUSED(key);
    AddMaterialClass(name, parent, node);
    // Goes back to the starting class after each pick, so the picks become its children side by
    // side and not nested in one another.
    qryChildTreeC->Locate(QStringLiteral("GUIDA"), parent);
  }
  gdCLFTree->FullExpand();
}

// ---- materials of a class ------------------------------------------------------------------------

void TfmFinishWorkMain::actSelCLTCExecute() {
  if (!HasRows(*qryChildTreeC) || !qryCLTC->Active()) return;
  TfmFinishWork_SelCLTC dialog(this);
  dialog.ContractGUID = ContractKey;
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.QueryUnselected();
  // The list has to be queried first, as this call marks entries in it that the sheet already
  // contains.
  dialog.MarkSelected(*qryCLTC);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The filter is lifted before the list is handed over, so that ticked rows it was hiding are
  // taken too.
  dialog.CancelFilter();
  TakeSelectedMaterials(*dialog.qryUnSel);
}

// Transfers the chosen rows of the list into the open sheet. An error is reported and ends the
// method before any recalculation, so the class is not listed as changed.
void TfmFinishWorkMain::TakeSelectedMaterials(db::DataSet& list) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(*qryChildTreeC) || !sheet.Active() || !list.Active()) return;
  const QString cls = T(*qryChildTreeC, "GUIDA");
  try {
    TProgressShown progress(list.RecordCount(), QStringLiteral("匹配数据中……"));
    settlement::TakeSelectedMaterials(sheet, list, {ContractKey, cls, T(*qryChildTreeC, "MouldGUID")},
                                      [&progress] { progress.Step(); });
  } catch (const std::exception& e) {
    Report("actSelCLTC", e);
    return;
  }
  // New materials have no calculated stage values yet, so the stages are worked out before the
  // fees are marked as outdated.
  RecalcAllCLTCStages();
  SelfData.CLFTCQF.SaveState = 0;
  // A class is listed once, however often it is changed.
  if (!ChangedClasses.contains(cls)) ChangedClasses << cls;
}

// ---- stages --------------------------------------------------------------------------------------

void TfmFinishWorkMain::actSetCLTCJDExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmFinishWorkSetCLTCJD dialog(this);
  dialog.ClassGUID = T(*qryChildTreeC, "GUIDA");
  dialog.TemplateGUID = T(*qryChildTreeC, "MouldGUID");
  dialog.NewTemplateName = T(*qryChildTreeC, "Name");
  // The answer is kept and judged later, because a template created by the dialog must be recorded
  // first, even after a cancel.
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  // A template made at opening is the class's even when the dialog was closed.
  if (dialog.TemplateGUID != T(*qryChildTreeC, "MouldGUID")) {
    SetT(*qryChildTreeC, "MouldGUID", dialog.TemplateGUID);
    qryChildTreeC->Post();
    qryChildTreeC->CommitUpdates();
  }
  if (!accepted) return;
  RebuildMaterialStages(dialog.TemplateGUID, *dialog.qrySetCLTC);
}

// Gives the class a new set of stages: link the template, save the sheet, rebuild the stage rows,
// recalculate, save, read again. The order matters, as the final reading shows only what has
// reached the table.
void TfmFinishWorkMain::RebuildMaterialStages(const QString& templateGUID, db::DataSet& stages) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(*qryChildTreeC) || !sheet.Active()) return;
  const QString cls = T(*qryChildTreeC, "GUIDA");
  // One step per material and stage, plus three for the stages of this method itself: 10 rows and
  // 4 stages give 43. With no stages chosen, each row still counts once.
  TProgressShown progress(sheet.RecordCount() * std::max(1, stages.RecordCount()) + 3, QStringLiteral("阶段设置中"));
  try {
    Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = :t Where GUIDA = :k"),
                 {{QStringLiteral("t"), templateGUID}, {QStringLiteral("k"), cls}});
  } catch (const std::exception& e) {
    Report("actSetCLTCJD", e);
    return;
  }
  progress.Step();
  // Edits made before the command are stored first; if that fails the stage rows stay untouched.
  if (!ZCSaveData(&sheet, QStringLiteral("FinishWork_CLTC"))) return;
  progress.Step();
  try {
    settlement::ApplyMaterialStages(sheet, {ContractKey, cls, templateGUID}, templateGUID, ChosenMaterialStages(stages),
                                    [&progress] { progress.Step(); });
  } catch (const std::exception& e) {
    Report("actSetCLTCJD", e);
  }
  RecalcAllCLTCStages();
  progress.Step();
  // Has to precede LoadCLTC, which reads the sheet from the table again and would lose the
  // recalculated values.
  ZCSaveData(&sheet, QStringLiteral("FinishWork_CLTC"));
  LoadCLTC();
  // Opens all nodes, overriding the expanded states LoadCLTC has just restored, so the new stage
  // rows are visible.
  TreeList_CLTZ->FullExpand();
  SelfData.CLFTCQF.SaveState = 0;
  if (!ChangedClasses.contains(cls)) ChangedClasses << cls;
}

void TfmFinishWorkMain::actCLTC_BLExecute() {
  if (!HasRows(*qryChildTreeC)) return;
  TfmFinishWorkSelCLBL dialog(this);
  dialog.TemplateGUID = T(*qryChildTreeC, "MouldGUID");
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  SetMaterialRatios(dialog.TickedRatios());
}

// Sets the ticked ratios on the rows of the sheet, then rolls the totals up and marks the fees as
// outdated. No ratios or no rows means nothing is changed.
void TfmFinishWorkMain::SetMaterialRatios(const QHash<QString, double>& ratios) {
  db::Query& sheet = *qryCLTC;
  if (ratios.isEmpty() || !HasRows(sheet)) return;
  // The total is ratios times rows: 3 ratios on 20 rows make 60 steps.
  TProgressShown progress(ratios.size() * sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    // Ends an edit still open in the current row before the bulk change starts moving through the
    // sheet.
    sheet.CheckBrowseMode();
    sheet.SetTag(1);
    progress::TDataSetRows rows(sheet);
    settlement::SetMaterialShares(rows, ratios, [&progress] { progress.Step(); });
  }
  // Outside the block, so the totals are formed from the finished rows and with the controls
  // enabled again.
  RollUpCLTC();
  SelfData.CLFTCQF.SaveState = 0;
}

void TfmFinishWorkMain::actCLTC_FXXSExecute() {
  if (!qryCLTC->Active()) return;
  TfmProgrePLSZXS dialog(this);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  SetMaterialRiskBand(dialog.Rise(), dialog.Fall());
}

// Applies one rise limit and one fall limit to the sheet's rows in a single pass, with controls
// held off as in SetMaterialRatios; the roll-up follows after the pass.
void TfmFinishWorkMain::SetMaterialRiskBand(double up, double down) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  TProgressShown progress(sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    sheet.SetTag(1);
    progress::TDataSetRows rows(sheet);
    settlement::SetMaterialRiskBand(rows, up, down, [&progress] { progress.Step(); });
  }
  RollUpCLTC();
}

void TfmFinishWorkMain::SetMaterialPriceMethod(const QString& method) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  // Taken before the pass, because both the pass and the roll-up may move the cursor away from the
  // user's row.
  const db::Bookmark at = sheet.GetBookmark();
  TProgressShown progress(sheet.RecordCount(), QStringLiteral("设置数据中"));
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    sheet.SetTag(1);
    progress::TDataSetRows rows(sheet);
    settlement::SetMaterialPricing(rows, method, [&progress] { progress.Step(); });
  }
  RollUpCLTC();
  // The bookmark is tested first, so a row that can no longer be found leaves the cursor where it
  // is.
  if (sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}
