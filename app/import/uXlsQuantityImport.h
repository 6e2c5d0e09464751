#pragma once
// The spreadsheet quantity import: the calling module hands over its unit-project tree and its
// item-bill and measure bill items (each read through a field-map text) and the import targets
// (quantity columns it wants filled); the user picks unit projects, opens workbooks for each,
// chooses columns per sheet and matches sheet rows to bill items; the matches, corrected by hand
// where needed, go back to the caller one target at a time. The wizard window and its match
// preview are views over this model.
#include "app/import/uExcelBook.h"
#include "platform/db/MemTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TImportSteps;

// "Key=GUIDC;Parent=GUIDD;GCL=YSGCL": the source field of each target; a target not named, or
// named without a field, reads the field of its own name.
class TFieldMap {
 public:
  explicit TFieldMap(const QString& text);
  QString SourceOf(const QString& target) const;

 private:
  QHash<QString, QString> fields_;  // by target in upper case
};

class TXlsQuantityImport {
 public:
  using TOnCompletes = std::function<bool(db::DataSet& fbfx, db::DataSet& csxm, const QString& targetKey, int mode,
                                          int skipExisting)>;
  using TOnComplete = std::function<bool(db::DataSet& rows, const QString& kind, int skipExisting)>;
  using TNotify = std::function<void()>;

  TXlsQuantityImport();
  ~TXlsQuantityImport();
  TXlsQuantityImport(const TXlsQuantityImport&) = delete;
  TXlsQuantityImport& operator=(const TXlsQuantityImport&) = delete;

  // Unit-project tree: Key, Parent, Foreignkey, Name, IsSEL, Leve, Pointer (the row's unit
  // project handle, 0 none), FBFXQDCount, FBFXMatchCount, CSXMQDCount, CSXMMatchCount.
  db::MemTable TBSourceGCS;
  // Bill items of the two parts with one JD_<name> column per target; matched sheet rows (ProID 2)
  // hang below their items.
  db::MemTable TBFBFXSourceQD;
  db::MemTable TBCSXMSourceQD;
  // What a target hands over.
  db::MemTable TBResultFBFX;
  db::MemTable TBResultCSXM;
  db::MemTable& Bills(int part) { return part == 0 ? TBFBFXSourceQD : TBCSXMSourceQD; }

  int Mode = -1;  // -1 no quantity kind, 0 declared, 1 approved
  bool ChoiceOffered = false;
  TOnCompletes OnCompletes;
  TOnComplete OnComplete;
  TNotify OnBeforeComplete;
  TNotify OnAfterComplete;
  TImportSteps* Steps = nullptr;

  // The import targets as key=name lines: each gives both bill tables a column JD_<name>.
  void SetStages(const QStringList& lines);
  const std::vector<std::unique_ptr<TStage>>& Stages() const { return stages_; }
  TStage* Stage(const QString& key) const;
  void SetFieldMap(const db::DataSet& tree, const QString& fieldMap);
  void LoadFBFXBills(const db::DataSet& bills, const QString& fieldMap);
  void LoadCSXMBills(const db::DataSet& bills, const QString& fieldMap);
  void LoadItemTarget(const db::DataSet& bills, const QString& fieldMap) { LoadFBFXBills(bills, fieldMap); }
  void LoadMeasureTarget(const db::DataSet& bills, const QString& fieldMap) { LoadCSXMBills(bills, fieldMap); }

  // Leaving the first step: IsSEL from the ticks (checked or partly checked), the bill items
  // counted up the tree, the tree restricted to the chosen rows. Returns the message when nothing
  // is ticked.
  QString TakeTicks(const QHash<QString, bool>& tickedByKey);
  void CountBillItems();

  // The unit project of a tree row (0-based visible row), made on its first choice; nullptr for
  // a row that is no unit project.
  TSelUnitPro* UnitOfRow(int row);
  TSelUnitPro* UnitOfCurrentRow();

  // Matches every chosen unit project's current sheets; false with the message when a column
  // choice is wrong or no sheet is open.
  bool MatchAll(QString& error);
  void ClearMatchedRows(db::MemTable& bills);
  // The hand-over after the prompt: OnBeforeComplete once, then per used target the callbacks and
  // OnAfterComplete.
  void HandOver(int mode, int skipExisting);

  // The match preview's links on the current bill item of a part, against the current sheet of
  // the current unit project's side: the free sheet rows to choose from (nullptr without a
  // sheet), the chosen row linked, the restriction lifted; and removing a link.
  db::MemTable* BeginSheetLink(int part);
  void LinkSheetRow(int part);
  void EndSheetLink(int part);
  void UnlinkSheetRow(int part);
  bool HasSheetMatch(int part) const;
  // (JD_<name>, name) of the import columns in use on the current sheet of the part; a stage name
  // may hold "=" or ";", so they go as pairs, never as a column text.
  QList<std::pair<QString, QString>> ImportColumnsInUse(int part) const;
  // The bills of the current unit-tree row.
  void ShowUnitBills();

 private:
  void DefineBills(db::MemTable& bills);
  void LoadBills(db::MemTable& table, const db::DataSet& bills, const QString& fieldMap);
  TExcelBook* CurrentSheet(int part) const;
  // Adds n to the count field of the tree row of the key and of every ancestor.
  void AddUpTree(const QString& key, const QString& countField, int n);

  std::vector<std::unique_ptr<TStage>> stages_;
  std::vector<std::unique_ptr<TSelUnitPro>> units_;
};
