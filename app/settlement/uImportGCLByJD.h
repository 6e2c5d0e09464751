#pragma once
// "批量导入工程量" from progress payment: the approved quantities of the chosen periods of the same
// contract, summed per contract-bill row, matched to the settlement's bill items by that row. The
// caller binds its unit-project tree and bill items through Option and receives the match rows
// (the settlement row's key in GUIDA, the quantity in GCL) in its callbacks; the wizard writes no
// table. Steps: the periods, the unit projects, the preview with manual links.
#include "app/import/uQuantityWizard.h"

class TfmImportGCLByJD : public TQuantityWizardForm {
  Q_OBJECT
 public:
  using TGCSRelation = ::TGCSRelation;
  using TQDRelation = ::TQDRelation;

  class TOption {
   public:
    explicit TOption(TfmImportGCLByJD* form);  // raises "AForm Is Null" without one
    TfmImportGCLByJD* Form;
    bool Active() const { return Form->Engine.Active(); }
    TGCSRelation& UnitRelation;        // the settlement's unit-project tree
    TQDRelation& ItemRelation;         // its itemised-works bill items
    TQDRelation& MeasureRelation;      // its unit-price-measure bill items
    TGCSRelation& SourceTreeRelation;  // the contract bill tree
    TQDRelation SpareRelations[2];     // not bound
    TQuantityImport::TOnCompletes& OnCompletes;
    TQuantityImport::TOnComplete& OnComplete;
    TQuantityImport::TNotify& OnStart;
    TQuantityImport::TNotify& OnEnd;
    // The contract's progress-payment itemised-works table; only the contract's own partition table
    // is ever read.
    QString ProgressItemTable;
    // Builds (or drops) the relation tables from the bound datasets; nothing when already so.
    // Errors reach the caller.
    void BuildRelations(bool active);
  };

  explicit TfmImportGCLByJD(QWidget* parent = nullptr);
  ~TfmImportGCLByJD() override;

  // The periods as GUIDA=name lines, the one of the key chosen; raises "AJDCollection Is Null" and
  // "AJDCollection.Count=0".
  void ImportStages(const QStringList* periods, const QString& chosenKey) { SetStages(periods, chosenKey); }
  std::unique_ptr<TOption> Option;
  // The contract whose partition tables may be read (the one the settlement rows carry).
  QString ContractKey;

  // The progress-payment rows of the first chosen period with the approved quantities of all
  // chosen periods, into the imported tables.
  void LoadPeriodQuantities();

 protected:
  void showEvent(QShowEvent* event) override;
};

// The statement of one progress-payment table (with the chosen periods as :p0, :p1 ... and the
// first as :first); measures are the unit-price rows only. The table name must be checked first.
QString PeriodQuantitySelect(const QString& table, bool measures, int periodCount);
// True for the contract's own partition table of the progress bill.
bool IsContractProgressItemTable(const QString& table, const QString& contract);
