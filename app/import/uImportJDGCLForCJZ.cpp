/*
 * Sets up the quantity wizard for a pricing source: four pages over the inherited Engine, which a
 * caller reaches through the references in Option. The bindings and callbacks are filled in
 * through Option first, then SetActive hands them to the engine to load. A later
 * WM_REMATCHQUANTITIES message matches the bills again without reloading.
 */
#include "app/import/uImportJDGCLForCJZ.h"

#include "app/import/uSheetTexts.h"
#include "app/shell/uWinMessages.h"

namespace {

TQuantityImport& EngineOf(TfmImportJDGCLForCJZ* form) {
  if (!form) throw TImportError(QStringLiteral("AForm Is Null"));
  return form->Engine;
}

}  // namespace

// Members are initialised in declaration order, so EngineOf raises for a null form at SourceGCS,
// before the later entries use form unchecked. SourceGCS has to stay the first reference declared.
TfmImportJDGCLForCJZ::TOption::TOption(TfmImportJDGCLForCJZ* form)
    : Form(form),
      SourceGCS(EngineOf(form).SourceGCS),
      SourceFBFXQD(form->Engine.SourceQD[kItemBill]),
      SourceCSXMQD(form->Engine.SourceQD[kMeasures]),
      ImportGCS(form->Engine.ImportGCS),
      ImportQD(form->Engine.ImportQD[kItemBill]),
      OnCompletes(form->Engine.OnCompletes),
      OnComplete(form->Engine.OnComplete),
      OnBeforeComplete(form->Engine.OnBeforeComplete),
      OnAfterComplete(form->Engine.OnAfterComplete) {}

void TfmImportJDGCLForCJZ::TOption::SetActive(bool active) {
  // The handle is stored first, so the engine already has it while it activates.
  Form->Engine.FormHandle = Form->Handle();
  Form->Engine.SetActive(active);
}

TfmImportJDGCLForCJZ::TfmImportJDGCLForCJZ(QWidget* parent)
    : TQuantityWizardForm(TQuantityWizardKind::PricingFile,
                          {TWizardPage::Ticks, TWizardPage::Relations, TWizardPage::Rule, TWizardPage::Preview},
                          {QStringLiteral("选择需要导入工\n程量的单位工程"), QStringLiteral("建立单位工\n程对应关系"),
                           QStringLiteral("选择工程清\n单匹配规则"), QStringLiteral("预览已匹配\n  单位工程")},
                          parent) {
  setObjectName(QStringLiteral("TfmImportJDGCLForCJZ"));
  Option = std::make_unique<TOption>(this);
  SetSourceKind(0);
}

TfmImportJDGCLForCJZ::~TfmImportJDGCLForCJZ() = default;

// The kind changes nothing but the window title; an unknown kind raises before the title is
// touched.
void TfmImportJDGCLForCJZ::SetSourceKind(int kind) {
  switch (kind) {
    case 0: setWindowTitle(QStringLiteral("从 CJZ 中导入工程量")); break;
    case 1: setWindowTitle(QStringLiteral("从 GCFX 中导入工程量")); break;
    default: throw TImportError(QStringLiteral("未知类型 %1").arg(kind));
  }
}

sys::LResult TfmImportJDGCLForCJZ::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (message == WM_REMATCHQUANTITIES) {
    Engine.MatchBills(Rule());
    // Other pages show no bills, so only the preview has to be refreshed after the new match.
    if (CurrentPageKind() == TWizardPage::Preview) ShowUnitBills();
    return 0;
  }
  return TQuantityWizardForm::WndProc(message, wParam, lParam);
}
