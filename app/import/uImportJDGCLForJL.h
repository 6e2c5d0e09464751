#pragma once
// "批量导入工程量" from the measurement module: the quantities measured in the chosen stages (sums
// of the top-level detail lines) matched to the caller's bill items by their identity key GUIDC.
// Steps: the stages, the caller's unit projects, the preview. Loading errors reach the caller.
#include "app/import/uQuantityWizard.h"

class TfmImportJDGCLForJL : public TQuantityWizardForm {
  Q_OBJECT
 public:
  using TGCSRelation = ::TGCSRelation;
  using TQDRelation = ::TQDRelation;

  class TOption {
   public:
    explicit TOption(TfmImportJDGCLForJL* form);  // raises "AForm Is Null" without one
    TfmImportJDGCLForJL* Form;
    bool Active() const { return Form->Engine.Active(); }
    TGCSRelation& SourceGCS;
    TQDRelation& SourceFBFXQD;
    TQDRelation& SourceCSXMQD;
    TGCSRelation& ImportGCS;
    TQDRelation& ImportFBFXQD;  // the measured item-bill items
    TQDRelation& ImportCSXMQD;  // the measured measure items
    TQuantityImport::TOnCompletes& OnCompletes;
    TQuantityImport::TOnComplete& OnComplete;
    TQuantityImport::TNotify& OnBeforeComplete;
    TQuantityImport::TNotify& OnAfterComplete;
    void SetActive(bool active);
  };

  explicit TfmImportJDGCLForJL(QWidget* parent = nullptr);
  ~TfmImportJDGCLForJL() override;

  int QuantityKind() const { return Engine.QuantityKind; }
  std::unique_ptr<TOption> Option;

 protected:
  void showEvent(QShowEvent* event) override;
};
