// The material page of the data-sheet view: its class tree kept by the ordinary window's class
// routines, and the material bar's commands on the material sheet frame shown (price modes, risk
// coefficients, price imports).
#include "app/calc/uProgreAdjust.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProCLFTC.h"
#include "app/progress/uProgreCLTC.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgreMaterialClasses.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FieldLabels.h"
#include "platform/widgets/TreeList.h"

#include <QLabel>

namespace {

// The material sheet at the front with its rows read; null otherwise or while its period is closed.
TfmCLFTC* OpenMaterialSheet(const TfmProgressPaymentA& window) {
  // Null is the one answer for every reason not to act: another page, a closed period, a frame not
  // yet cached or of another type, locked rows, or a query that is not open. The commands below
  // therefore test the pointer once and leave quietly.
  if (window.ActivePage != 16 || window.SelfData.IsEnd == 1) return nullptr;
  auto* sheet = qobject_cast<TfmCLFTC*>(window.ShownFrame());
  return sheet && !sheet->RowsLocked() && sheet->qryCLTC->Active() ? sheet : nullptr;
}

}  // namespace

// Hands the class routines functions rather than values, so that the navigation row, contract,
// period and closed flag are read at each call and follow the user's navigation. The window owns
// the result, which keeps the captured reference valid. It must run before any class command or
// LoadCLTCTree, since those use materialClasses_ without testing it.
void TfmProgressPaymentA::BuildMaterialClasses() {
  TfmProgressPaymentA& window = *this;
  progress::TClassTreeSite site;
  site.form = &window;
  site.tree = window.qryCLTCTree;
  site.page = [&window] { return window.NavRow().GUIDA; };
  site.contract = [&window] { return window.SelfData.HTGUID; };
  site.period = [&window] { return window.SelfData.Period; };
  site.closed = [&window] { return window.SelfData.IsEnd == 1; };
  // The class checks read the table: the material sheet at the front goes in first.
  site.saveMaterials = [&window] { return window.ActivePage != 16 || SaveActivePanelFrame(); };
  auto classes = std::make_unique<progress::TMaterialClasses>(std::move(site));
  // The query's cursor already stands on the wanted class, so its GUIDA finds the tree node to
  // focus. The click handler is then called directly, also when no node has that key, so the page
  // follows the query rather than the focus.
  classes->ShowClass = [&window] {
    const QString current = window.qryCLTCTree->FieldByName(QStringLiteral("GUIDA")).AsString();
    if (const widgets::TreeNode node = window.gdCLFTree->FindNodeByKey(current)) window.gdCLFTree->SetFocusedNode(node);
    window.tvCLTCClick();
  };
  materialClasses_ = std::move(classes);
}

// The period names in the label come from HTQDJson of the navigation row's ProgreTree record. A
// null column or a missing record yields empty text, and the label then shows its caption alone.
void TfmProgressPaymentA::LoadCLTCTree() {
  materialClasses_->LoadMaterialClassTree();
  const QString names = dmData()
                            .ConJS
                            .ScalarValue(QStringLiteral("Select IfNull(HTQDJson, '') From ProgreTree Where GUIDA = :g"),
                                         {{QStringLiteral("g"), NavRow().GUIDA}})
                            .toString();
  lblCLPeriod->setText(QStringLiteral("当前选择支付期数：") + names);
}

void TfmProgressPaymentA::actCLTCAddExecute() {
  // The tree is expanded only when the routine reports true; otherwise the user's expanded and
  // collapsed nodes stay as they are.
  if (materialClasses_->actCLTCAddExecute()) gdCLFTree->FullExpand();
}

void TfmProgressPaymentA::actCLTCEditExecute() { materialClasses_->actCLTCEditExecute(); }

void TfmProgressPaymentA::actCLTCDelExecute() { materialClasses_->actCLTCDelExecute(); }

void TfmProgressPaymentA::actCLTCTreeAddClassExecute() {
  if (materialClasses_->actCLTCTreeAddClassExecute()) gdCLFTree->FullExpand();
}

void TfmProgressPaymentA::SetMaterialPriceMode(const QString& mode) {
  TfmCLFTC* sheet = OpenMaterialSheet(*this);
  if (!sheet) return;
  // The routine works on the sheet's own query and calls back with the name of the field it
  // changed, so that the frame's RecalcRow derives the dependent figures. The adjustment total is
  // summed once afterwards instead of after each row.
  progress::SetMaterialPriceMode(*sheet->qryCLTC, mode, [sheet](const QString& field) { sheet->RecalcRow(field); });
  sheet->SumAdjustment();
}

void TfmProgressPaymentA::actCLTCSetXSExecute() {
  TfmCLFTC* sheet = OpenMaterialSheet(*this);
  if (!sheet) return;
  TfmProgrePLSZXS dialog(this);
  // Leaving the dialog in any way but accepting it ends here, before a coefficient is written or a
  // total summed.
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  progress::SetMaterialRiskCoefficients(*sheet->qryCLTC, dialog.Rise(), dialog.Fall(),
                                        [sheet](const QString& field) { sheet->RecalcRow(field); });
  sheet->SumAdjustment();
}

void TfmProgressPaymentA::ImportMaterialPrices(const QString& field) {
  TfmCLFTC* sheet = OpenMaterialSheet(*this);
  if (!sheet) return;
  // The sheet may be gone when the import window reports.
  QPointer<TfmCLFTC> target(sheet);
  widgets::LabelFieldsByColumns(*sheet->gdCLTC, *sheet->qryCLTC);
  // The field is JPrice or CGPrice, as wired to the two price actions. The report recalculates all
  // rows from that field, because it does not say which rows received a price.
  progress::ImportMaterialPrices(*sheet->qryCLTC, field, [target, field] {
    if (target) target->RecalcAllRows(field);
  });
}

// Lets the user choose the materials and the periods they range over, then stores the range, takes
// the chosen rows into the shown class's sheet and, if the range changed, brings the other classes
// into line. The sheet is looked up first, so a closed period or another page never opens the
// dialog.
void TfmProgressPaymentA::actTCListExecute() {
  TfmCLFTC* sheet = OpenMaterialSheet(*this);
  const progress::TNavRowA nav = NavRow();
  if (!sheet || !nav.Valid()) return;
  db::Query& rows = *sheet->qryCLTC;
  const TSelfData material = JDZFSelfData.CLFTC;
  // Kept as it was before the dialog, to be compared with the accepted range further down.
  const QString storedRange =
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select IfNull(GUIDG, '') From ProgreTree Where GUIDA = :g"), {{QStringLiteral("g"), nav.GUIDA}})
          .toString();
  TfmProgreCLTC dialog(this);
  dialog.Mode = 1;
  dialog.ContractGUID = nav.GUIDE;
  dialog.Period = nav.Period;
  dialog.PreviousPeriod = progress::GetPreviousPeriod(nav.GUIDE, nav.Period);
  dialog.ClassGUID = material.TreeGUIDA;
  dialog.ClassName = qryCLTCTree->FieldByName(QStringLiteral("Name")).AsString();
  dialog.BaseRange = storedRange;
  dialog.ReadOnlyFlag = nav.IsEnd == 1 ? 1 : 0;
  dialog.InitFilter();
  dialog.LoadPeriods();
  // The dialog is filled in order: filter and periods first, then the sheet's present rows as the
  // selection, then their marks.
  dialog.GetSelected(0, rows);
  dialog.MarkSelected();
  QPointer<TfmCLFTC> target(sheet);
  // Runs on every way out from here on, be it cancel, early return or exception: the sheet gets
  // its filter on IsDel back and its total is summed again. The pointer is tested first because
  // rows is a reference into the sheet and means nothing once the frame is gone.
  const auto finish = qScopeGuard([&] {
    if (!target) return;
    rows.SetFilter(QStringLiteral(" IsDel >= 0"));
    rows.SetFiltered(true);
    target->SumAdjustment();
    RegisterDataSetName(rows);
  });
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted || !target) return;
  db::Query& candidates = *dialog.qrySel;
  const QString routine = QStringLiteral("TfmProgressPaymentA.actTCListExecute");
  try {
    // The three extra steps are the stored range, the summed adjustment and the final stage; the
    // others are for the candidates. With 40 candidates the bar is made for 43 steps.
    TProgressShown progress(candidates.RecordCount() + 3, QStringLiteral("匹配数据中……"));
    progress::StoreMaterialRange(*qryTreeNavBar, nav.GUIDA, dialog.BaseRange, dialog.RangeNames);
    lblCLPeriod->setText(QStringLiteral("当前选择支付期数：") + dialog.RangeNames);
    progress.Step();
    progress::TakeChosenMaterialRows(rows, candidates, material.TreeGUIDA, nav.GUIDE, nav.Period,
                                     [sheet](const QString& field) { sheet->RecalcRow(field); },
                                     [&progress] { progress.Step(); });
    sheet->SumAdjustment();
    progress.Step();
    // The other classes are rewritten only if the range differs from the stored one. Choosing
    // other materials within an unchanged range touches the shown class alone.
    if (dialog.BaseRange != storedRange) {
      // The fee sums read the tables: the sheet's rows go in with its own steps first.
      if (!SaveActivePanelFrame()) return;
      TSelfData context = material;
      // The rewritten quantities and the roll-up built on them share one transaction, so that the
      // sums are not stored apart from the quantities they come from. An exception ends in the
      // handler below, which logs and shows it.
      progress::InProjectTransaction([&] {
        progress::RewriteOtherClassQuantities(candidates, material.TreeGUIDA, context);
        RollUpProgreCLTC(context);
      });
    }
    progress.Step();
  } catch (const std::exception& e) {
    WriteLog(routine, ErrorText(e));
    ShowMessageBox(ErrorMessage(routine, e), 3);
  }
}
