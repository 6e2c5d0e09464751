#pragma once
// "批量导入工程量" of measurement: the bill-item quantities of a pricing file or cost-data package
// into one stage of a measurement node. The caller reads the file into a tree and two bill tables,
// binds them and its own tree and item tables through Option, and writes the quantities in the one
// completion callback, which the wizard calls for the item bill and, only after that returned true,
// for the measures. Steps: the stage, the caller's unit projects, their pairing, the rule, the
// preview.
#include "app/import/uQuantityWizard.h"

class TfmImportGCLForCJZ : public TQuantityWizardForm {
  Q_OBJECT
 public:
  using TGCSRelation = ::TGCSRelation;
  using TQDRelation = ::TQDRelation;

  class TOption {
   public:
    explicit TOption(TfmImportGCLForCJZ* form);  // raises "AForm Is Null" without one
    TfmImportGCLForCJZ* Form;
    bool Active() const { return Form->Engine.Active(); }
    TGCSRelation& SourceGCS;
    TQDRelation& SourceFBFX;
    TQDRelation& SourceCSXM;
    TGCSRelation& ImportGCS;
    TQDRelation& ImportFBFX;
    TQDRelation& ImportCSXM;
    // (matches, the chosen stage's key, skip existing) -> written
    TQuantityImport::TOnComplete& OnComplete;
    void SetActive(bool active);
  };

  explicit TfmImportGCLForCJZ(QWidget* parent = nullptr);
  ~TfmImportGCLForCJZ() override;

  // 0 a cost-data package, 1 a pricing file: its words before the title text; another kind raises
  // "未知类型 " + kind.
  void SetSourceKind(int kind);
  // The title text after the kind's words (the file's name).
  void SetTitleText(const QString& text);

  std::unique_ptr<TOption> Option;

 protected:
  // The detail-line texts unless the project measures in manual mode (or has no mode row).
  int PromptKind() const override;

 private:
  QString kindWords_;
  QString title_;
};
