#pragma once
// "批量导入工程量" from a pricing file or cost-data package: the caller reads the file into a
// unit-project tree and bill items, binds them and its own tree and bill rows through Option, and
// receives the matches in its callbacks; the wizard reads no file and writes no table. Steps: the
// caller's unit projects, their pairing with the file's, the matching rule, the preview.
#include "app/import/uQuantityWizard.h"

class TfmImportJDGCLForCJZ : public TQuantityWizardForm {
  Q_OBJECT
 public:
  using TGCSRelation = ::TGCSRelation;
  using TQDRelation = ::TQDRelation;

  // The bindings and callbacks of the wizard.
  class TOption {
   public:
    explicit TOption(TfmImportJDGCLForCJZ* form);  // raises "AForm Is Null" without one
    TfmImportJDGCLForCJZ* Form;
    bool Active() const { return Form->Engine.Active(); }
    TGCSRelation& SourceGCS;
    TQDRelation& SourceFBFXQD;
    TQDRelation& SourceCSXMQD;
    TGCSRelation& ImportGCS;
    // All bill items of the file, told apart by its field "QDType" (1 item bill, 3 measures, 2 left out).
    TQDRelation& ImportQD;
    TQuantityImport::TOnCompletes& OnCompletes;
    TQuantityImport::TOnComplete& OnComplete;
    TQuantityImport::TNotify& OnBeforeComplete;
    TQuantityImport::TNotify& OnAfterComplete;
    // Loads the working tables (errors are logged and shown; the wizard then stays inactive).
    void SetActive(bool active);
  };

  explicit TfmImportJDGCLForCJZ(QWidget* parent = nullptr);
  ~TfmImportJDGCLForCJZ() override;

  // 0 a cost-data package, 1 a pricing file; any other kind raises "未知类型 " + kind.
  void SetSourceKind(int kind);
  int QuantityKind() const { return Engine.QuantityKind; }

  std::unique_ptr<TOption> Option;

  // Message 1345 matches again by the rule shown chosen.
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
};
