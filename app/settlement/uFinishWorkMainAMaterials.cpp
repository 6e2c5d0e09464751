// The material adjustment's commands of the data-sheet view: the class tree (add, rename, delete,
// classes picked from the project's list) and, on the sheet of a leaf class, the materials chosen,
// the class's stages, shares, risk band, price method and the spreadsheet imports of prices and
// stage quantities. Rows are made and removed by the settlement's routines on the class's rows and
// written at once; the figures are the sheet's own routines'.
#include "app/import/uXLSImport.h"
#include "app/import/uXLSImportOption.h"
#include "app/progress/frames/uFrameTreeList.h"
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinCLFTCA.h"
#include "app/settlement/uFinishWorkMainA.h"
#include "app/settlement/uFinishWorkSelCLTC.h"
#include "app/settlement/uFinishWorkSetCLTCJD.h"
#include "app/settlement/uFinishWorkStageRatios.h"
#include "app/settlement/uMaterialSheetCommands.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FieldLabels.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>

using namespace settlement;

namespace {

constexpr int kMaterialRoot = 7;  // IsDel of the root class 材料自分类

// Gives an empty string when the class query is closed or has no rows. Callers read an empty GUIDA
// as "no class chosen" and stop, so they need no separate test of the query.
QString Current(const db::Query& classes, const char* field) {
  return classes.Active() && !classes.IsEmpty() ? classes.FieldByName(QLatin1String(field)).AsString() : QString();
}

// Logs and shows the error, for commands whose user must know that nothing or not everything was
// done. AddCLTCClass writes to the log alone.
void Report(const char* routine, const std::exception& e) {
  WriteLog(QLatin1String(routine), ErrorText(e));
  ShowMessageBox(ErrorText(e), 3);
}

}  // namespace

// Call it once per window: a second call would connect the signals again, and one click would then
// run its command twice. Passing this as the context object ends the connections with the window.
void TfmFinishWorkMainA::WireMaterialCommands() {
  const auto on = [this](QAction* action, void (TfmFinishWorkMainA::*run)()) {
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  on(actCLTCClassAdd, &TfmFinishWorkMainA::actCLTCClassAddExecute);
  on(actCLTCClassEdit, &TfmFinishWorkMainA::actCLTCClassEditExecute);
  on(actCLTCClassDel, &TfmFinishWorkMainA::actCLTCClassDelExecute);
  on(actCLTCTreeAddClass, &TfmFinishWorkMainA::actCLTCTreeAddClassExecute);
  on(actSelCLTC, &TfmFinishWorkMainA::actSelCLTCExecute);
  on(actSetTCJieD, &TfmFinishWorkMainA::actSetCLTCJDExecute);
  on(actCLTC_BL, &TfmFinishWorkMainA::actCLTC_BLExecute);
  on(actJGJS_CLTC_FXXS, &TfmFinishWorkMainA::actCLTC_FXXSExecute);
  // These two and the three imports below need an argument, so they are connected by their own
  // lambdas instead of through the helper, which takes parameterless methods.
  connect(actCLFTCPriceType1, &QAction::triggered, this, [this] { SetCLTCPriceType(kRiskBandPricing); });
  connect(actCLFTCPriceType2, &QAction::triggered, this, [this] { SetCLTCPriceType(kTypedPricing); });
  connect(actJGJSInJJDJ, &QAction::triggered, this, [this] { ImportCLTCField(QStringLiteral("JPrice")); });
  connect(actJGJSInCGDJ, &QAction::triggered, this, [this] { ImportCLTCField(QStringLiteral("CGPrice")); });
  connect(actJGJSCLTCInGCL, &QAction::triggered, this, [this] { ImportCLTCField(QStringLiteral("ZBSL")); });
}

// ---- the class tree ------------------------------------------------------------------------------

bool TfmFinishWorkMainA::AddCLTCClass(const QString& name, const QString& parentClass, const QString& page) {
  // False covers both a refusal by InsertMaterialClass and an exception, so the caller can't tell
  // them apart. The contract comes from the context that tvCLClassClick filled, or from the
  // navigation row while that context has none.
  bool added = false;
  try {
    added = InsertMaterialClass(JGJSSelfData.CLFTC.HTGUID.isEmpty() ? NavText("GUIDE") : JGJSSelfData.CLFTC.HTGUID,
                                name, parentClass, page);
  } catch (const std::exception& e) {
    // The class and its summary row went back together.
    WriteLog(QStringLiteral("AddCLTCClass"), ErrorText(e));
  }
  // Runs after a failure too. The reload ends in tvCLClassClick, so adding a class also moves the
  // query's cursor, refills the CLFTC context and shows a page.
  LoadMaterialClassTree();
  return added;
}

void TfmFinishWorkMainA::actCLTCClassAddExecute() {
  const db::Query& classes = *qryChildTreeC;
  const QString cls = Current(classes, "GUIDA");
  if (cls.isEmpty()) return;
  try {
    // A class that holds materials must stay a leaf. Once it has a child, tvCLClassClick treats it
    // as a summary and turns the material bar off, so its own rows could no longer be worked on
    // there.
    if (ClassHasMaterials(cls)) {
      ShowMessageBox(QStringLiteral("分类[") + Current(classes, "Name") + QStringLiteral("]已经导入材料数据，不允许分类！"), 3);
      return;
    }
  } catch (const std::exception& e) {
    Report("actCLTCClassAdd", e);
    // An error in the check stops the command, since it is then unknown whether the class may be
    // divided.
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionAdd;
  dialog.ContractGUID = NavText("GUIDE");
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The new class goes under the current one, on the page of the navigation row. cls was read
  // before the dialog opened, so the parent is the class that passed the check.
  AddCLTCClass(dialog.edtName->text().trimmed(), cls, NavText("GUIDA"));
  gdCLFTree->FullExpand();
}

void TfmFinishWorkMainA::actCLTCClassEditExecute() {
  const db::Query& classes = *qryChildTreeC;
  const QString cls = Current(classes, "GUIDA");
  if (cls.isEmpty()) return;
  // IsDel does two jobs in this table: values from 0 up mark live rows, and 7 among them marks the
  // root, which can be neither renamed nor deleted.
  if (classes.FieldByName(QStringLiteral("IsDel")).AsInteger() == kMaterialRoot) {
    ShowMessageBox(QStringLiteral("系统数据，不能编辑。"), 3);
    return;
  }
  TfmCLClassEdit dialog(this);
  dialog.OwnerKind = TfmCLClassEdit::OwnerSettlement;
  dialog.Action = TfmCLClassEdit::ActionEdit;
  dialog.ContractGUID = NavText("GUIDE");
  dialog.ClassGUID = cls;
  dialog.edtName->setText(Current(classes, "Name"));
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  try {
    // The name as typed; the summary row keeps its old one.
    RenameMaterialClass(cls, dialog.edtName->text());
  } catch (const std::exception& e) {
    Report("actCLTCClassEdit", e);
    return;
  }
  // The reload comes back to the renamed class: tvCLClassClick saved its GUIDA when it was opened,
  // and FocusRemembered looks that key up again.
  LoadMaterialClassTree();
}

void TfmFinishWorkMainA::actCLTCClassDelExecute() {
  const db::Query& classes = *qryChildTreeC;
  const QString cls = Current(classes, "GUIDA");
  if (cls.isEmpty()) return;
  if (classes.FieldByName(QStringLiteral("IsDel")).AsInteger() == kMaterialRoot) {
    ShowMessageBox(QStringLiteral("系统数据，不能删除。"), 3);
    return;
  }
  try {
    // Children are looked up by the page key and by DataID, not by GUIDA, because a child's Parent
    // column holds the DataID of the class above it.
    if (ClassHasChildren(Current(classes, "GUIDC"), Current(classes, "DataID"))) {
      ShowMessageBox(QStringLiteral("材料分类存在子级，不能删除。"), 3);
      return;
    }
    // Both checks must pass before the delete, otherwise child classes or material rows would be
    // left without their class.
    if (ClassHasMaterials(cls)) {
      ShowMessageBox(QStringLiteral("材料分类存在调差材料明细，不能删除。"), 3);
      return;
    }
    DeleteMaterialClass(cls, Current(classes, "MouldGUID"));
  } catch (const std::exception& e) {
    Report("actCLTCClassDel", e);
  }
  // Reached after a failed delete as well, so the tree shows what the table holds. After a
  // successful one the remembered GUIDA is no longer found and the focus falls to the first row.
  LoadMaterialClassTree();
}

void TfmFinishWorkMainA::actCLTCTreeAddClassExecute() {
  if (Current(*qryChildTreeC, "GUIDA").isEmpty()) return;
  TfmCLClass dialog(this);
  dialog.OwnerKind = 2;
  dialog.LoadList();
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The picks go below the root, the tree's first row, whatever class was current.
  qryChildTreeC->First();
  // Both keys are read once, before the loop, because AddCLTCClass reloads the tree and moves the
  // cursor. With three picks, reading them inside the loop could hang the second pick under
  // whatever class the reload had focused.
  const QString parent = Current(*qryChildTreeC, "GUIDA"), page = Current(*qryChildTreeC, "GUIDC");
  // A pick whose name a live class of the contract has already is skipped.
  for (const auto& picked : dialog.TickedClasses()) AddCLTCClass(picked.second, parent, page);
  gdCLFTree->FullExpand();
}

// ---- the sheet of a leaf class -------------------------------------------------------------------

namespace {

// The material sheet at the front for the class, or null (the commands then do nothing).
TfmFinCLFTCA* Sheet(TfmBaseFarme* frame) { return qobject_cast<TfmFinCLFTCA*>(frame); }

// Contract and class come from the sheet but the template comes from the tree's cursor, so the
// result is consistent only while the sheet at the front belongs to the current class.
TMaterialClass ClassOf(const TfmFinCLFTCA& sheet, const db::Query& classes) {
  return {sheet.FSelfData.HTGUID, sheet.FSelfData.TreeGUIDA, Current(classes, "MouldGUID")};
}

}  // namespace

void TfmFinishWorkMainA::actSelCLTCExecute() {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  if (!sheet || !sheet->qryCLTC->Active()) return;
  // The sheet is saved before the dialog compares its list with the sheet's query, so edits still
  // pending there are not left out.
  sheet->SaveData();
  TfmFinishWork_SelCLTC dialog(this);
  dialog.ContractGUID = sheet->FSelfData.HTGUID;
  dialog.ClassGUID = sheet->FSelfData.TreeGUIDA;
  dialog.QueryUnselected();
  dialog.MarkSelected(*sheet->qryCLTC);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  // The filter goes first because both the progress total and TakeSelectedMaterials work on
  // qryUnSel. With the filter still on, ticked rows hidden by it would be missed.
  dialog.CancelFilter();
  const TMaterialClass cls = ClassOf(*sheet, *qryChildTreeC);
  TProgressShown progress(dialog.qryUnSel->RecordCount(), QStringLiteral("匹配数据中……"));
  // The exception is caught inside the callback, so ChangeRows gets control back normally and can
  // finish its own work around the change.
  sheet->ChangeRows([&](db::DataSet& rows) {
    try {
      TakeSelectedMaterials(rows, *dialog.qryUnSel, cls, [&progress] { progress.Step(); });
    } catch (const std::exception& e) {
      Report("actSelCLTC", e);
    }
  });
}

void TfmFinishWorkMainA::actSetCLTCJDExecute() {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  const QString cls = Current(*qryChildTreeC, "GUIDA");
  if (!sheet || cls.isEmpty()) return;
  TfmFinishWorkSetCLTCJD dialog(this);
  dialog.ClassGUID = cls;
  dialog.TemplateGUID = Current(*qryChildTreeC, "MouldGUID");
  dialog.NewTemplateName = Current(*qryChildTreeC, "Name");
  // The answer is kept instead of returning at once, because the template may have to be stored on
  // the class even after a cancel.
  const bool accepted = widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
  const QString chosen = dialog.TemplateGUID;
  // A template made at opening is the class's even when the dialog was closed.
  if (chosen != Current(*qryChildTreeC, "MouldGUID")) {
    try {
      dmData().ConJS.Execute(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = :t Where GUIDA = :k"),
                             {{QStringLiteral("t"), chosen}, {QStringLiteral("k"), cls}});
      RefreshQuery(qryChildTreeC);
      // Rereading the query can move its cursor, and the other commands take the current row as
      // their class, so the cursor is put back on cls.
      qryChildTreeC->Locate(QStringLiteral("GUIDA"), cls);
    } catch (const std::exception& e) {
      Report("actSetCLTCJD", e);
      // Without the stored template the stages are not applied, or the rows would follow a
      // template that the class does not name.
      return;
    }
  }
  if (!accepted) return;
  const std::vector<TMaterialStage> stages = ChosenMaterialStages(*dialog.qrySetCLTC);
  DebugOutput(QStringLiteral("RunTime：CLFTC 1 >>>>> ") + NowText() + QStringLiteral("    "));
  // The total counts one step per node and stage, with at least one per node, plus 3. Ten nodes
  // with four stages give 43; ten nodes with no stage give 13, where the bare product would leave
  // 3.
  TProgressShown progress(sheet->gdListCLTC->NodeCount() * std::max<int>(1, int(stages.size())) + 3,
                          QStringLiteral("阶段设置中"));
  sheet->ChangeRows([&](db::DataSet& rows) {
    DebugOutput(QStringLiteral("RunTime：CLFTC 2 >>>>> ") + NowText() + QStringLiteral("    "));
    try {
      // The class is put together here with the chosen template instead of by ClassOf, so it
      // doesn't depend on where the tree's cursor stands after the reread.
      ApplyMaterialStages(rows, {sheet->FSelfData.HTGUID, cls, chosen}, chosen, stages, [&progress] { progress.Step(); });
    } catch (const std::exception& e) {
      Report("actSetCLTCJD", e);
    }
    DebugOutput(QStringLiteral("RunTime：CLFTC 3 >>>>> ") + NowText() + QStringLiteral("    "));
  });
  progress.Step(2);
  sheet->gdListCLTC->FullExpand();
  DebugOutput(QStringLiteral("RunTime：CLFTC 4 >>>>> ") + NowText() + QStringLiteral("    "));
}

void TfmFinishWorkMainA::actCLTC_BLExecute() {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  if (!sheet) return;
  TfmFinishWorkSelCLBL dialog(this);
  dialog.TemplateGUID = Current(*qryChildTreeC, "MouldGUID");
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  const QHash<QString, double> shares = dialog.TickedRatios();
  // Accepting the dialog with nothing ticked leaves the sheet as it is, without a recalculation.
  if (shares.isEmpty()) return;
  // The total is shares times nodes: 3 ticked shares on 20 nodes make 60 steps.
  TProgressShown progress(int(shares.size()) * sheet->gdListCLTC->NodeCount(), QStringLiteral("设置数据中"));
  // Shares, risk band and price method are written through the tree list's nodes, not through
  // ChangeRows, so these three commands call RecalcStages themselves afterwards. Without it the
  // stage figures would still rest on the old inputs.
  progress::TTreeListRows rows(*sheet->gdListCLTC);
  SetMaterialShares(rows, shares, [&progress] { progress.Step(); });
  sheet->RecalcStages();
}

void TfmFinishWorkMainA::actCLTC_FXXSExecute() {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  if (!sheet || !sheet->qryCLTC->Active()) return;
  TfmProgrePLSZXS dialog(this);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  TProgressShown progress(sheet->gdListCLTC->NodeCount(), QStringLiteral("设置数据中"));
  progress::TTreeListRows rows(*sheet->gdListCLTC);
  // Rise and fall go in together, so the dialog's two limits replace the band as a pair.
  SetMaterialRiskBand(rows, dialog.Rise(), dialog.Fall(), [&progress] { progress.Step(); });
  sheet->RecalcStages();
}

// method is one of the two constants bound in WireMaterialCommands and goes on unchanged to
// SetMaterialPricing.
void TfmFinishWorkMainA::SetCLTCPriceType(const QString& method) {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  if (!sheet) return;
  TProgressShown progress(sheet->gdListCLTC->NodeCount(), QStringLiteral("设置数据中"));
  progress::TTreeListRows rows(*sheet->gdListCLTC);
  SetMaterialPricing(rows, method, [&progress] { progress.Step(); });
  sheet->RecalcStages();
}

void TfmFinishWorkMainA::ImportCLTCField(const QString& field) {
  TfmFinCLFTCA* sheet = Sheet(MaterialAdjustFrame());
  if (!sheet || !sheet->qryCLTC->Active()) return;
  db::Query* rows = sheet->ImportRows();
  if (!rows) return;
  widgets::LabelFieldsByColumns(*sheet->gdListCLTC, *rows);
  // The callback may run when the sheet has already been destroyed. QPointer turns null in that
  // case and the refresh is skipped, where a plain pointer would dangle.
  QPointer<TfmFinCLFTCA> target(sheet);
  try {
    // The class's template key limits the import to that template. Code, Name, GGXH and Unit go in
    // as one list and the field to fill as another, so the three import commands differ in that
    // field alone.
    ClassImportForm()->Option->RunByTemplateStage(
        rows, QStringLiteral("MobanGUID"), Current(*qryChildTreeC, "MouldGUID"),
        {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")}, {field},
        QStringLiteral("MobanGUID"), [target, field](db::DataSet&) {
          if (target) target->AfterImport(field);
        });
  } catch (const std::exception& e) {
    Report("ImportCLTCField", e);
  }
}
