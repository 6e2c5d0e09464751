/*
 * Sets up the quantity import wizard with its five pages and captions, and gives callers access to
 * its engine through Option. A caller fills the relations and the completion callback there, then
 * activates it. The window title joins words for the source kind with a text from the caller.
 */
#include "app/measure/uImportGCLForCJZ.h"

#include "app/calc/uMeterageQuantities.h"
#include "app/import/uSheetTexts.h"

namespace {

TQuantityImport& EngineOf(TfmImportGCLForCJZ* form) {
  if (!form) throw TImportError(QStringLiteral("AForm Is Null"));
  return form->Engine;
}

}  // namespace

// EngineOf runs before the other form->Engine initialisers, so a null form raises instead of being
// dereferenced. The members are references: whatever is set through them lands directly in the
// engine, and they are valid only while the form lives.
TfmImportGCLForCJZ::TOption::TOption(TfmImportGCLForCJZ* form)
    : Form(form),
      SourceGCS(EngineOf(form).SourceGCS),
      SourceFBFX(form->Engine.SourceQD[kItemBill]),
      SourceCSXM(form->Engine.SourceQD[kMeasures]),
      ImportGCS(form->Engine.ImportGCS),
      ImportFBFX(form->Engine.ImportQD[kItemBill]),
      ImportCSXM(form->Engine.ImportQD[kMeasures]),
      OnComplete(form->Engine.OnComplete) {}

void TfmImportGCLForCJZ::TOption::SetActive(bool active) {
  // The engine gets the window handle before it is activated.
  Form->Engine.FormHandle = Form->Handle();
  Form->Engine.SetActive(active);
}

TfmImportGCLForCJZ::TfmImportGCLForCJZ(QWidget* parent)
    : TQuantityWizardForm(TQuantityWizardKind::MeasurementPricingFile,
                          {TWizardPage::Stages, TWizardPage::Ticks, TWizardPage::Relations, TWizardPage::Rule,
                           TWizardPage::Preview},
                          {QStringLiteral("选择工程量阶\n段导入范围"), QStringLiteral("选择需要导入工\n程量的单位工程"),
                           QStringLiteral("建立单位工\n程对应关系"), QStringLiteral("选择工程清\n单匹配规则"),
                           QStringLiteral("预览已匹配\n  单位工程")},
                          parent) {
  setObjectName(QStringLiteral("TfmImportGCLForCJZ"));
  resize(938, 597);
  Option = std::make_unique<TOption>(this);
  SetSourceKind(0);
}

TfmImportGCLForCJZ::~TfmImportGCLForCJZ() = default;

void TfmImportGCLForCJZ::SetSourceKind(int kind) {
  switch (kind) {
    case 0: kindWords_ = QStringLiteral("从 CJZ 中导入工程量 "); break;
    case 1: kindWords_ = QStringLiteral("从 GCFX 中导入工程量 "); break;
    // Raised before kindWords_ or the title changes, so an unknown kind leaves both as they were.
    default: throw TImportError(QStringLiteral("未知类型 %1").arg(kind));
  }
  setWindowTitle(kindWords_ + title_);
}

void TfmImportGCLForCJZ::SetTitleText(const QString& text) {
  title_ = text;
  // Both setters rebuild the whole title, so they may be called in either order.
  setWindowTitle(kindWords_ + title_);
}

int TfmImportGCLForCJZ::PromptKind() const { return calc::StoredMeterageInputMode() == 1 ? 1 : 0; }
