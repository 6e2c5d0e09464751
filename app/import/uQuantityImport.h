#pragma once
// The engine of the quantity import wizards: a caller binds its own unit-project tree and bill
// rows (the source, which receives quantities) and the imported tree and bill items (from a pricing
// file, a cost-data package or the measurement module) by dataset and field names; the engine
// loads them into working tables, pairs unit projects, matches bill items, lets the user correct
// the matches and hands the match rows to the caller's callbacks. It reads no file and writes no
// table. Three wizards run on it and differ only in the parameters below.
#include "app/import/uRelationID.h"
#include "platform/db/MemTable.h"
#include "platform/sys/WindowMessages.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class TImportSteps;

enum class TQuantityWizardKind {
  PricingFile,             // TfmImportJDGCLForCJZ: quantities of a pricing file or cost-data package
  Measurement,             // TfmImportJDGCLForJL: quantities measured in the measurement module
  MeasurementPricingFile,  // TfmImportGCLForCJZ: the measurement module's own import from pricing files
  ProgressPayment,         // TfmImportGCLByJD: approved quantities of progress-payment periods
};

// The kinds that match a bill item to the imported row of the same contract-bill row (GUIDC).
inline bool MatchesByIdentity(TQuantityWizardKind kind) {
  return kind == TQuantityWizardKind::Measurement || kind == TQuantityWizardKind::ProgressPayment;
}

// How an unmatched source item shows its quantity, and how quantities are kept.
enum class TQuantityKeeping {
  MinusOne,  // float, -1 until matched
  NoValue,   // float without a value
  Text,      // text, empty until matched
};

struct TQuantityWizardParams {
  QString routine;                 // class name in log lines and messages
  bool importDriven = true;        // every imported item seeks a source item; else by GUIDC from the source
  bool oneImportTable = false;     // item bill and measures in one imported table, told apart by QDType
  QString sourceTables[2];         // item bill, measures
  QString importTables[2];
  QString itemCountFields[2];      // bill items per unit project
  TQuantityKeeping sourceQuantity = TQuantityKeeping::MinusOne;
  bool importQuantityText = false;
  QStringList ruleKeys[3];         // key fields of the rules; the measurement variant has no rules
  bool loadErrorsCaught = true;    // else they reach the caller
  bool usesControlsMessage = true; // message 11023 switches the controls; else directly
  bool matchRowsCarryGUIDA = true; // callers find their rows by the match row's GUIDA
  bool fullPaths = true;           // unit projects paired by tree path
  bool countsOnLoad = true;        // item counts of the tree at loading
  bool singleCallback = false;     // one Boolean OnComplete per part, measures only after the item bill
};
const TQuantityWizardParams& QuantityWizardParams(TQuantityWizardKind kind);

// A unit-project tree bound by field names.
struct TGCSRelation {
  db::DataSet* DataSet = nullptr;
  QString KeyField = QStringLiteral("GUIDC");
  QString ParentField = QStringLiteral("GUIDD");
  QString ForeignkeyField = QStringLiteral("GUIDA");
  QString NameField = QStringLiteral("NAME");
  QString LeveField = QStringLiteral("LEVE");
};

// Bill rows bound by field names.
struct TQDRelation {
  db::DataSet* DataSet = nullptr;
  QString KeyField = QStringLiteral("GUIDC");
  QString ParentField = QStringLiteral("GUIDD");
  QString ForeignkeyField = QStringLiteral("GUIDB");
  QString CodeField = QStringLiteral("CODE");
  QString UnitField = QStringLiteral("UNIT");
  QString NameField = QStringLiteral("NAME");
  QString ProIDField = QStringLiteral("PROID");
  QString GCLField = QStringLiteral("YSGCL");
  QString ChildField = QStringLiteral("GUIDA");
  QString QDTypeField = QStringLiteral("QDTYPE");
};

// The parts of a bill.
enum : int { kItemBill = 0, kMeasures = 1 };

class TQuantityImport {
 public:
  // (item-bill match rows, measure match rows, text, quantity kind, skip existing)
  using TOnCompletes = std::function<bool(db::DataSet& fbfx, db::DataSet& csxm, const QString& text, int quantityKind,
                                          int skipExisting)>;
  // (match rows, part "0"/"1" or the chosen stage's key, skip existing)
  using TOnComplete = std::function<bool(db::DataSet& matches, const QString& part, int skipExisting)>;
  using TNotify = std::function<void()>;

  explicit TQuantityImport(TQuantityWizardKind kind);
  ~TQuantityImport();
  TQuantityImport(const TQuantityImport&) = delete;
  TQuantityImport& operator=(const TQuantityImport&) = delete;

  const TQuantityWizardParams& Params() const { return params_; }

  // ---- the option ----
  bool Active() const { return active_; }
  TGCSRelation SourceGCS;
  TQDRelation SourceQD[2];  // SourceFBFXQD, SourceCSXMQD
  TGCSRelation ImportGCS;
  TQDRelation ImportQD[2];  // ImportQD (item bill and measures together in the pricing-file wizard), ImportCSXMQD
  TOnCompletes OnCompletes;
  TOnComplete OnComplete;
  TNotify OnBeforeComplete;
  TNotify OnAfterComplete;

  // The wizard window: the handle that gets message 11023, or the direct switch of its controls.
  sys::WindowHandle FormHandle = 0;
  std::function<void(bool enabled)> EnableControls;
  TImportSteps* Steps = nullptr;

  // Loads (or drops) the working tables. Errors are shown and logged, or raised to the caller,
  // as the wizard's parameters say.
  void SetActive(bool active);

  // ---- working tables ----
  db::MemTable TBSourceGCS;
  db::MemTable TBSourceGCSRelation;  // the ticked rows of TBSourceGCS
  db::MemTable TBImportGCS;
  db::MemTable TBSourceQD[2];
  db::MemTable TBImportQD[2];  // only [0] in the pricing-file wizard
  TRelationID& Relation() { return *relation_; }
  int QuantityKind = -1;

  // The measurement stages offered, as key=name lines; raises "AJDCollection Is Null" for none and
  // "AJDCollection.Count=0" for an empty list. The stage of the key is chosen (the last of that key
  // in the single-stage wizard).
  void SetStages(const QStringList* stages, const QString& chosenKey);
  std::vector<std::pair<QString, QString>> Stages;  // key, name
  QStringList ChosenStages;
  // Toggles a stage; the single-stage wizard keeps one at most.
  void ToggleStage(const QString& key);
  // The work of leaving the stage page: the imported bill items of the chosen stages. Without it
  // the measured quantities are loaded (LoadStageQuantities).
  std::function<void()> LoadStages;
  // The measured quantities of the chosen stages into the imported bill items (top-level detail
  // lines of MeterageB summed per measurement item, matched by the item's Child).
  void LoadStageQuantities();

  // Leaving the page of ticks: IsSEL of every tree row from the ticks (checked or partly checked),
  // the relation table rebuilt from the ticked rows, every pairing dropped. Returns the message
  // when nothing is ticked.
  QString TakeTicks(const QHash<QString, bool>& tickedByKey);
  // A unit project of the contract is paired (RelationID 1 exists).
  bool HasPairs() const;
  // Recounts the bill items per unit project in the relation table.
  void CountBillItems();
  // Matches the bill items by the rule (the measurement wizard by identity key, rule unused).
  void MatchBills(int rule);
  // The bills and match rows of the current unit project of the relation table.
  void ShowUnitBills();

  // Manual links of the current source item of a part: the candidates (free imported items of the
  // related unit project) filtered into the imported table; the chosen one (its current row)
  // linked; the filter taken off again.
  db::MemTable& BeginLink(int part);
  void LinkChosen(int part);
  void EndLink(int part);
  void Unlink(int part);
  // The current source item of the part has a match row.
  bool HasMatch(int part) const;

  // Raises the missing-callback error of the wizard.
  void CheckCallbacks() const;
  // Hands the match rows over: OnBeforeComplete, the callbacks, OnAfterComplete. The measurement
  // variant gives the chosen stage and returns whether both parts were written.
  bool Complete(int skipExisting);

 private:
  void DefineTables();
  void Load();
  void LoadTree(const TGCSRelation& relation, db::MemTable& tree, const QHash<QString, int> counts[2]);
  void LoadSourceBills(int part, QHash<QString, int>& counts);
  void LoadImportBills(int part);
  void ResetMatches();
  void MatchImportDriven(int rule);
  void MatchByIdentity();
  void RollUpCounts();
  QString ImportUnitOfCurrent() const;
  int ImportTableOf(int part) const { return params_.oneImportTable ? 0 : part; }
  void SendControls(bool enabled);
  QVariant SourceQuantity(const QVariant& imported) const;
  QVariant UnmatchedQuantity() const;

  TQuantityWizardKind kind_;
  const TQuantityWizardParams& params_;
  bool active_ = false;
  std::unique_ptr<TRelationID> relation_;
  db::Bookmark linkRow_ = 0;
};
