/*
 * Sets up the quantity wizard for measured quantities, with pages for stages, unit projects and
 * preview. Callers bind tables and callbacks through Option, whose references lead into the form's
 * Engine, and then activate it.
 */
#include "app/import/uImportJDGCLForJL.h"

#include "app/import/uSheetTexts.h"

namespace {

TQuantityImport& EngineOf(TfmImportJDGCLForJL* form) {
  if (!form) throw TImportError(QStringLiteral("AForm Is Null"));
  return form->Engine;
}

}  // namespace

// The null check in EngineOf runs at SourceGCS, the first reference declared; the entries after it
// use form directly and depend on that order.
TfmImportJDGCLForJL::TOption::TOption(TfmImportJDGCLForJL* form)
    : Form(form),
      SourceGCS(EngineOf(form).SourceGCS),
      SourceFBFXQD(form->Engine.SourceQD[kItemBill]),
      SourceCSXMQD(form->Engine.SourceQD[kMeasures]),
      ImportGCS(form->Engine.ImportGCS),
      ImportFBFXQD(form->Engine.ImportQD[kItemBill]),
      ImportCSXMQD(form->Engine.ImportQD[kMeasures]),
      OnCompletes(form->Engine.OnCompletes),
      OnComplete(form->Engine.OnComplete),
      OnBeforeComplete(form->Engine.OnBeforeComplete),
      OnAfterComplete(form->Engine.OnAfterComplete) {}

void TfmImportJDGCLForJL::TOption::SetActive(bool active) {
  // Set before activation, so the engine has the window handle while it loads.
  Form->Engine.FormHandle = Form->Handle();
  Form->Engine.SetActive(active);
}

TfmImportJDGCLForJL::TfmImportJDGCLForJL(QWidget* parent)
    : TQuantityWizardForm(TQuantityWizardKind::Measurement, {TWizardPage::Stages, TWizardPage::Ticks, TWizardPage::Preview},
                          {QStringLiteral("选择工程量阶\n段导入范围"), QStringLiteral("选择需要导入工\n程量的单位工程"),
                           QStringLiteral("预览已匹配\n  单位工程")},
                          parent) {
  setObjectName(QStringLiteral("TfmImportJDGCLForJL"));
  Option = std::make_unique<TOption>(this);
}

TfmImportJDGCLForJL::~TfmImportJDGCLForJL() = default;

// Each show event leads back to the first page, so a wizard shown again does not resume where it
// was left.
void TfmImportJDGCLForJL::showEvent(QShowEvent* event) {
  TQuantityWizardForm::showEvent(event);
  GoToPage(0);
}
