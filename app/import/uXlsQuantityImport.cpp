/*
 * Compares bill items with rows of Excel sheets and hands the matched quantities to callbacks,
 * stage by stage. SetStages builds the bill tables, the loaders fill them, SetFieldMap builds the
 * unit tree, TakeTicks limits it to the chosen units, UnitOfRow creates their import objects,
 * MatchAll matches and HandOver delivers. Part 0 is FBFX and part 1 CSXM throughout. The methods
 * share the cursors and filters of the tables, so most loops first lift a filter and later put one
 * back. The link methods at the end change single matches by hand while keeping bills, sheet rows
 * and tree counts in step.
 */
#include "app/import/uXlsQuantityImport.h"

#include "app/import/uImportSteps.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uImportMatching.h"
#include "platform/rtl/Numbers.h"

#include <QSet>

namespace {

const QString kKey = QStringLiteral("Key");
const QString kParent = QStringLiteral("Parent");
const QString kForeignkey = QStringLiteral("Foreignkey");
// In the bill tables 1 marks a bill item and 2 a sheet row matched to it; the sheet row's Parent
// holds the Key of the item.
const QString kProID = QStringLiteral("ProID");
const QString kPointer = QStringLiteral("Pointer");
// Indexed by part like kItemCountFields: 0 for FBFX, 1 for CSXM.
const QString kMatchCountFields[2] = {QStringLiteral("FBFXMatchCount"), QStringLiteral("CSXMMatchCount")};
const QString kItemCountFields[2] = {QStringLiteral("FBFXQDCount"), QStringLiteral("CSXMQDCount")};

// Rows count from 0 here, and a field the table does not have reads as empty text, so callers may
// ask for optional columns.
QString Text(const db::DataSet& table, int row, const QString& field) {
  const int index = table.FieldIndex(field);
  return index < 0 ? QString() : db::ValueToText(table.RowValue(row, index));
}

// RecNo counts from 1 and Text from 0, hence the minus one; an empty table gives empty text.
QString Current(const db::DataSet& table, const QString& field) {
  return table.IsEmpty() ? QString() : Text(table, table.RecNo() - 1, field);
}

// Reads fields of a caller's dataset by name. Unlike Text it has no fallback to empty text for a
// field that is not there.
QString BoundText(const db::DataSet& data, int row, const QString& field) {
  return db::ValueToText(data.RowValue(row, data.FieldByName(field).Index()));
}

// Leaves the cursor on the written row. Callers that need their old position must take a bookmark
// first.
void SetAt(db::DataSet& table, int row, const QString& field, const QVariant& value) {
  table.SetRecNo(row + 1);
  table.Edit();
  table.FieldByName(field).SetValue(value);
  table.Post();
}

// Compares as text and returns the first row where all pairs agree, or -1. Rows hidden by a filter
// are not searched, so the caller's filter decides what can be found.
int FindRow(const db::DataSet& table, const std::vector<std::pair<QString, QString>>& values) {
  for (int r = 0; r < table.RecordCount(); ++r) {
    bool all = true;
    for (const auto& [field, text] : values) all = all && Text(table, r, field) == text;
    if (all) return r;
  }
  return -1;
}

// Name of the bill column holding a stage's quantities. ImportColumnsInUse builds the same "JD_"
// prefix by hand, so both must change together.
QString StageField(const TStage& stage) { return QStringLiteral("JD_") + stage.Name; }

}  // namespace

// Parses "target=source" pairs split by semicolons. With "Key=ID;Name", SourceOf("key") gives "ID"
// and SourceOf("Name") gives "Name", as an entry without a source stands for itself.
TFieldMap::TFieldMap(const QString& text) {
  for (const QString& pair : text.split(u';', Qt::SkipEmptyParts)) {
    const int equals = pair.indexOf(u'=');
    const QString target = (equals < 0 ? pair : pair.left(equals)).trimmed();
    if (!target.isEmpty()) fields_.insert(target.toUpper(), equals < 0 ? QString() : pair.mid(equals + 1).trimmed());
  }
}

// Upper case on both sides makes the lookup ignore case; a target that is not listed falls back to
// its own name.
QString TFieldMap::SourceOf(const QString& target) const {
  const QString source = fields_.value(target.toUpper());
  return source.isEmpty() ? target : source;
}

TXlsQuantityImport::TXlsQuantityImport() {
  // The stage list lives outside this object, so it is emptied here and again in the destructor to
  // keep stages of one import from reaching the next.
  ImportStageList().clear();
  TBSourceGCS.SetName(QStringLiteral("TBSourceGCS"));
  for (const char* f : {"Key", "Parent", "Foreignkey", "Name"}) TBSourceGCS.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  for (const char* f : {"IsSEL", "Leve", "Pointer", "FBFXQDCount", "FBFXMatchCount", "CSXMQDCount", "CSXMMatchCount"})
    TBSourceGCS.AddFieldDef(QLatin1String(f), db::FieldType::Integer);
  TBSourceGCS.CreateDataSet();
  TBFBFXSourceQD.SetName(QStringLiteral("TBFBFXSourceQD"));
  TBCSXMSourceQD.SetName(QStringLiteral("TBCSXMSourceQD"));
  DefineBills(TBFBFXSourceQD);
  DefineBills(TBCSXMSourceQD);
  // The result tables have one GCL column instead of a JD_ column per stage, because HandOver
  // fills them for a single stage at a time.
  for (db::MemTable* result : {&TBResultFBFX, &TBResultCSXM}) {
    for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Relation", "Child", "GUIDA"})
      result->AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    result->AddFieldDef(QStringLiteral("GCL"), db::FieldType::Float);
    result->AddFieldDef(kProID, db::FieldType::Integer);
    result->CreateDataSet();
  }
  TBResultFBFX.SetName(QStringLiteral("TBResultFBFX"));
  TBResultCSXM.SetName(QStringLiteral("TBResultCSXM"));
}

TXlsQuantityImport::~TXlsQuantityImport() {
  // The sheets go before the targets they refer to.
  units_.clear();
  stages_.clear();
  ImportStageList().clear();
}

// Rebuilds the table with the fixed columns and one text column per current stage. Stage cells are
// text so that an empty cell (no quantity) stays distinct from 0, which HandOver relies on.
void TXlsQuantityImport::DefineBills(db::MemTable& bills) {
  bills.Close();
  bills.ClearFieldDefs();
  for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Relation", "Child"})
    bills.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
  bills.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 200);
  bills.AddFieldDef(QStringLiteral("GCL"), db::FieldType::Float);
  bills.AddFieldDef(kProID, db::FieldType::Integer);
  QSet<QString> added;
  for (const auto& stage : stages_) {
    const QString field = StageField(*stage);
    // Names differing only in case share one column: stages "A" and "a" both use JD_A, since a
    // second definition would repeat the field name.
    if (added.contains(field.toUpper())) continue;
    added.insert(field.toUpper());
    bills.AddFieldDef(field, db::FieldType::Text, 50);
  }
  bills.CreateDataSet();
}

// Call this before LoadFBFXBills and LoadCSXMBills: both bill tables are rebuilt here, because
// their columns depend on the stages.
void TXlsQuantityImport::SetStages(const QStringList& lines) {
  stages_.clear();
  ImportStageList() = lines;
  for (const QString& line : lines) {
    // Splits at the first equals sign only, so "7=A=B" gives "7" and "A=B"; a line without one
    // passes the whole line and an empty second part.
    const int equals = line.indexOf(u'=');
    stages_.push_back(std::make_unique<TStage>(equals < 0 ? line : line.left(equals), false,
                                               equals < 0 ? QString() : line.mid(equals + 1)));
  }
  DefineBills(TBFBFXSourceQD);
  DefineBills(TBCSXMSourceQD);
}

TStage* TXlsQuantityImport::Stage(const QString& key) const {
  for (const auto& stage : stages_)
    if (stage->Key == key) return stage.get();
  return nullptr;
}

// Copies the caller's tree into TBSourceGCS through the field map. Rows start unticked (IsSEL -1),
// with counts of 0 and without a unit.
void TXlsQuantityImport::SetFieldMap(const db::DataSet& tree, const QString& fieldMap) {
  const TFieldMap map(fieldMap);
  // The old units go together with the rows whose Pointer referred to them; the new rows start at
  // Pointer 0, so no row refers to a unit that is gone.
  units_.clear();
  const db::ControlsDisabled off(TBSourceGCS);
  TBSourceGCS.SetFiltered(false);
  TBSourceGCS.EmptyTable();
  for (int r = 0; r < tree.RecordCount(); ++r) {
    TBSourceGCS.Append();
    for (const char* f : {"Name", "Key", "Parent", "Foreignkey"})
      TBSourceGCS.FieldByName(QLatin1String(f)).SetAsString(BoundText(tree, r, map.SourceOf(QLatin1String(f))));
    TBSourceGCS.FieldByName(QStringLiteral("Leve")).SetAsInteger(rtl::StrToIntDef(BoundText(tree, r, map.SourceOf(QStringLiteral("Leve"))).trimmed(), 0));
    TBSourceGCS.FieldByName(QStringLiteral("IsSEL")).SetAsInteger(-1);
    for (const QString& f : {kPointer, kItemCountFields[0], kItemCountFields[1], kMatchCountFields[0], kMatchCountFields[1]})
      TBSourceGCS.FieldByName(f).SetAsInteger(0);
    TBSourceGCS.Post();
  }
  TBSourceGCS.First();
}

// Replaces the table's content by the caller's bills, mapped by name. GUIDA is read under its own
// name, not through the map, and stage columns stay empty until matching.
void TXlsQuantityImport::LoadBills(db::MemTable& table, const db::DataSet& bills, const QString& fieldMap) {
  const TFieldMap map(fieldMap);
  DefineBills(table);
  const db::ControlsDisabled off(table);
  const int ownProID = bills.FieldByName(kProID).Index();
  for (int r = 0; r < bills.RecordCount(); ++r) {
    // Tested on the source's own ProID column, whatever the map says. Rows with 2 or more are left
    // out, so matched sheet rows stored earlier do not come back as bills; empty or unreadable
    // text counts as 0 and is kept.
    if (rtl::StrToIntDef(db::ValueToText(bills.RowValue(r, ownProID)).trimmed(), 0) > 1) continue;
    table.Append();
    table.FieldByName(QStringLiteral("GUIDA")).SetAsString(BoundText(bills, r, QStringLiteral("GUIDA")));
    for (const char* f : {"Name", "Key", "Parent", "Foreignkey", "Code", "Unit"})
      table.FieldByName(QLatin1String(f)).SetAsString(BoundText(bills, r, map.SourceOf(QLatin1String(f))));
    table.FieldByName(kProID).SetAsInteger(rtl::StrToIntDef(BoundText(bills, r, map.SourceOf(kProID)).trimmed(), 0));
    table.FieldByName(QStringLiteral("Child")).SetAsString(QString());
    table.Post();
  }
  table.First();
}

void TXlsQuantityImport::LoadFBFXBills(const db::DataSet& bills, const QString& fieldMap) { LoadBills(TBFBFXSourceQD, bills, fieldMap); }
void TXlsQuantityImport::LoadCSXMBills(const db::DataSet& bills, const QString& fieldMap) { LoadBills(TBCSXMSourceQD, bills, fieldMap); }

// Adds n to the row with this key and to each ancestor along Parent. For a unit with 4 items below
// two parents, all three rows grow by 4. Leaves the cursor on the last row written.
void TXlsQuantityImport::AddUpTree(const QString& key, const QString& countField, int n) {
  if (n == 0) return;
  const bool filtered = TBSourceGCS.Filtered();
  // Ancestors may be hidden by the tick filter, and the climb would stop at the first hidden one;
  // the former filter state is put back at the end.
  TBSourceGCS.SetFiltered(false);
  QHash<QString, int> rowOfKey;
  // Runs from the last row to the first so that, with duplicate keys, the earliest row is the one
  // that stays in the hash.
  for (int r = TBSourceGCS.RecordCount() - 1; r >= 0; --r) rowOfKey.insert(Text(TBSourceGCS, r, kKey), r);
  QSet<int> passed;
  // The climb ends at a parent without a row. The passed set also ends it when Parent links form a
  // ring, which would otherwise loop forever.
  for (auto it = rowOfKey.constFind(key); it != rowOfKey.constEnd() && !passed.contains(*it);
       it = rowOfKey.constFind(Text(TBSourceGCS, *it, kParent))) {
    passed.insert(*it);
    SetAt(TBSourceGCS, *it, countField, Text(TBSourceGCS, *it, countField).toInt() + n);
  }
  TBSourceGCS.SetFiltered(filtered);
}

// Counts bill items per unit and sums them up the tree. Items belong to the level 3 row with the
// same Foreignkey, compared without case. It lifts the filters of both bill tables and does not
// restore them.
void TXlsQuantityImport::CountBillItems() {
  if (TBSourceGCS.IsEmpty() || !TBFBFXSourceQD.Active() || !TBCSXMSourceQD.Active()) return;
  const db::ControlsDisabled off(TBSourceGCS);
  QHash<QString, int> counts[2];
  for (int p : {0, 1}) {
    db::MemTable& bills = Bills(p);
    bills.SetFiltered(false);
    for (int r = 0; r < bills.RecordCount(); ++r)
      if (Text(bills, r, kProID).toInt() == 1) ++counts[p][Text(bills, r, kForeignkey).toUpper()];
  }
  const bool filtered = TBSourceGCS.Filtered();
  TBSourceGCS.SetFiltered(false);
  // The counts are reset first because AddUpTree adds to what is there; without this a second call
  // would double them.
  for (int r = 0; r < TBSourceGCS.RecordCount(); ++r)
    for (int p : {0, 1}) SetAt(TBSourceGCS, r, kItemCountFields[p], 0);
  std::vector<std::pair<QString, std::array<int, 2>>> units;
  for (int r = 0; r < TBSourceGCS.RecordCount(); ++r) {
    if (Text(TBSourceGCS, r, QStringLiteral("Leve")).toInt() != 3) continue;
    const QString foreign = Text(TBSourceGCS, r, kForeignkey).toUpper();
    const std::array<int, 2> n = {counts[0].value(foreign), counts[1].value(foreign)};
    if (n[0] > 0 || n[1] > 0) units.push_back({Text(TBSourceGCS, r, kKey), n});
  }
  for (const auto& [key, n] : units)
    for (int p : {0, 1}) AddUpTree(key, kItemCountFields[p], n[size_t(p)]);
  TBSourceGCS.SetFiltered(filtered);
  TBSourceGCS.First();
}

// Takes the ticks by Key, refreshes the item counts and filters the tree to ticked rows. Returns
// an empty text on success, or a message when nothing is ticked; the tree then stays unfiltered.
QString TXlsQuantityImport::TakeTicks(const QHash<QString, bool>& tickedByKey) {
  bool any = false;
  {
    const db::ControlsDisabled off(TBSourceGCS);
    TBSourceGCS.SetFiltered(false);
    for (int r = 0; r < TBSourceGCS.RecordCount(); ++r) {
      // A key missing from the hash counts as unticked.
      const bool ticked = tickedByKey.value(Text(TBSourceGCS, r, kKey), false);
      any = any || ticked;
      SetAt(TBSourceGCS, r, QStringLiteral("IsSEL"), ticked ? 1 : -1);
    }
  }
  CountBillItems();
  if (!any) return QStringLiteral("请选择单位工程");
  TBSourceGCS.SetFilter(QStringLiteral("ISSEL>0"));
  TBSourceGCS.SetFiltered(true);
  TBSourceGCS.First();
  return {};
}

// Gives the unit of a level 3 row, created at the first request, and nullptr for other rows. The
// row number counts within the current filter. Pointer is the position in units_ plus one, so 0
// means none: the third unit gets Pointer 3 and sits at units_[2].
TSelUnitPro* TXlsQuantityImport::UnitOfRow(int row) {
  if (row < 0 || row >= TBSourceGCS.RecordCount() || Text(TBSourceGCS, row, QStringLiteral("Leve")).toInt() != 3) return nullptr;
  const int pointer = Text(TBSourceGCS, row, kPointer).toInt();
  if (pointer > 0 && pointer <= int(units_.size())) return units_[size_t(pointer - 1)].get();
  units_.push_back(std::make_unique<TSelUnitPro>(Text(TBSourceGCS, row, kKey), Text(TBSourceGCS, row, QStringLiteral("Name"))));
  // SetAt moves the cursor to the row it writes, so the user's current row is kept by bookmark.
  const db::Bookmark mark = TBSourceGCS.GetBookmark();
  SetAt(TBSourceGCS, row, kPointer, int(units_.size()));
  TBSourceGCS.GotoBookmark(mark);
  return units_.back().get();
}

TSelUnitPro* TXlsQuantityImport::UnitOfCurrentRow() {
  return TBSourceGCS.IsEmpty() ? nullptr : UnitOfRow(TBSourceGCS.RecNo() - 1);
}

// Returns the table to its state before matching: sheet rows are deleted and the stage cells of
// the bill items emptied. Also drops the table's filter.
void TXlsQuantityImport::ClearMatchedRows(db::MemTable& bills) {
  const db::ControlsDisabled off(bills);
  bills.SetFiltered(false);
  bills.SetFilter(QString());
  QStringList stageFields;
  for (const auto& stage : stages_)
    if (bills.FindField(StageField(*stage))) stageFields << StageField(*stage);
  // Goes backwards because a deletion shifts the rows behind it: after deleting row 5 the former
  // row 6 becomes row 5, and a forward loop would skip it.
  for (int r = bills.RecordCount() - 1; r >= 0; --r) {
    bills.SetRecNo(r + 1);
    if (Text(bills, r, kProID).toInt() == 2) {
      bills.Delete();
      continue;
    }
    bills.Edit();
    for (const QString& f : stageFields) bills.FieldByName(f).Clear();
    bills.Post();
  }
  bills.First();
}

// Rebuilds all matches from the open sheets, discarding links made by hand. Returns false with a
// text in error when no sheet is open or an exception occurs; in each outcome the bill tables end
// unfiltered.
bool TXlsQuantityImport::MatchAll(QString& error) {
  error.clear();
  const auto showAll = [this] {
    for (int p : {0, 1}) {
      Bills(p).SetFiltered(false);
      Bills(p).SetFilter(QString());
    }
  };
  try {
    // Used is worked out afresh from the import keys of the open sheets, and HandOver delivers
    // just the stages marked here.
    for (const auto& stage : stages_) stage->Used = false;
    bool anySheet = false;
    for (const auto& unit : units_)
      for (TUnitProject* side : unit->Sides()) {
        TExcelBook* book = side->CurBook();
        if (!book) continue;
        anySheet = true;
        // Columns are checked for all open sheets before any match is cleared, so an exception
        // here leaves the former matches in the bill tables.
        book->CheckColumns();
        for (const QString& key : book->GetImportKeys())
          if (TStage* stage = Stage(key)) stage->Used = true;
      }
    if (!anySheet) {
      error = QStringLiteral("未打开任何Excel文件!");
      showAll();
      return false;
    }
    ClearMatchedRows(TBFBFXSourceQD);
    ClearMatchedRows(TBCSXMSourceQD);
    const db::ControlsDisabled off(TBSourceGCS);
    TBSourceGCS.SetFiltered(false);
    for (int r = 0; r < TBSourceGCS.RecordCount(); ++r) {
      TBSourceGCS.SetRecNo(r + 1);
      TBSourceGCS.Edit();
      for (const QString& f : kMatchCountFields) TBSourceGCS.FieldByName(f).SetAsInteger(0);
      TBSourceGCS.Post();
    }
    TBSourceGCS.SetFilter(QStringLiteral("ISSEL=1"));
    TBSourceGCS.SetFiltered(true);
    TImportStepsScope progress(Steps, TBSourceGCS.RecordCount(), QStringLiteral("匹配数据中……"));
    std::vector<std::pair<QString, std::array<int, 2>>> matched;
    for (int r = 0; r < TBSourceGCS.RecordCount(); ++r) {
      // Steps before the skip below, so that the steps add up to the record count given to the
      // progress scope.
      progress.Step();
      const int pointer = Text(TBSourceGCS, r, kPointer).toInt();
      if (Text(TBSourceGCS, r, QStringLiteral("Leve")).toInt() != 3 || pointer <= 0 || pointer > int(units_.size())) continue;
      TSelUnitPro& unit = *units_[size_t(pointer - 1)];
      std::array<int, 2> counts = {0, 0};
      for (int p : {0, 1}) {
        db::MemTable& bills = Bills(p);
        // Narrows the table to this unit's own bill items before MatchBills receives it; without
        // the filter a sheet could be matched with items of other units.
        bills.SetFilter(QStringLiteral("ProID=1 AND Foreignkey=") + FilterLiteral(Text(TBSourceGCS, r, kForeignkey)));
        bills.SetFiltered(true);
        TUnitProject& side = p == 0 ? unit.FBFX : unit.CSXM;
        if (TExcelBook* book = side.CurBook()) {
          side.MatchBills(bills);
          // MatchCount is read after MatchBills; a part without an open sheet keeps 0.
          counts[size_t(p)] = book->MatchCount;
        }
      }
      matched.push_back({Text(TBSourceGCS, r, kKey), counts});
    }
    for (const auto& [key, counts] : matched)
      for (int p : {0, 1}) AddUpTree(key, kMatchCountFields[p], counts[size_t(p)]);
    TBSourceGCS.SetFilter(QStringLiteral("ISSEL>0"));
    TBSourceGCS.SetFiltered(true);
    TBSourceGCS.First();
    showAll();
    return true;
  } catch (const std::exception& e) {
    error = ErrorText(e);
    TBSourceGCS.SetFilter(QStringLiteral("ISSEL>0"));
    TBSourceGCS.SetFiltered(true);
    showAll();
    return false;
  }
}

// Delivers the matched rows once per used stage. Does nothing when neither callback is set.
// OnBeforeComplete runs once, OnAfterComplete after each stage.
void TXlsQuantityImport::HandOver(int mode, int skipExisting) {
  if (!OnCompletes && !OnComplete) return;
  if (OnBeforeComplete) OnBeforeComplete();
  for (int p : {0, 1}) {
    Bills(p).SetFiltered(false);
    Bills(p).SetFilter(QString());
  }
  for (const auto& stage : stages_) {
    if (!stage->Used) continue;
    const QString field = StageField(*stage);
    for (int p : {0, 1}) {
      db::MemTable& bills = Bills(p);
      db::MemTable& result = p == 0 ? TBResultFBFX : TBResultCSXM;
      const db::ControlsDisabled off(result);
      // The same two tables serve every stage, so a receiver must take what it needs during the
      // callback; the next stage empties them.
      result.EmptyTable();
      for (int r = 0; r < bills.RecordCount(); ++r) {
        // An empty cell means the sheet row has no quantity for this stage and is left out. The
        // text "0" is delivered, and text that is no number arrives as 0.
        if (Text(bills, r, kProID).toInt() != 2 || Text(bills, r, field).isEmpty()) continue;
        result.Append();
        for (const char* f : {"GUIDA", "Key", "Foreignkey", "Code", "Name", "Unit", "Parent", "Child"})
          result.FieldByName(QLatin1String(f)).SetAsString(Text(bills, r, QLatin1String(f)));
        result.FieldByName(kProID).SetAsInteger(2);
        result.FieldByName(QStringLiteral("GCL")).SetAsFloat(rtl::StrToFloatDef(Text(bills, r, field), 0));
        result.Post();
      }
      result.First();
    }
    // OnCompletes takes precedence and receives both parts in one call with the stage key and
    // mode. OnComplete is called once per part, marked "0" or "1", and gets neither stage key nor
    // mode.
    if (OnCompletes) {
      OnCompletes(TBResultFBFX, TBResultCSXM, stage->Key, mode, skipExisting);
    } else {
      OnComplete(TBResultFBFX, QStringLiteral("0"), skipExisting);
      OnComplete(TBResultCSXM, QStringLiteral("1"), skipExisting);
    }
    if (OnAfterComplete) OnAfterComplete();
  }
}

// ---- the match preview ----

void TXlsQuantityImport::ShowUnitBills() {
  // With an empty tree the filter is a condition no row can meet, so both lists show nothing
  // instead of the bills of all units.
  const QString filter = TBSourceGCS.IsEmpty()
                             ? QStringLiteral("Key='' And Key<>''")
                             : QStringLiteral("Foreignkey=") + FilterLiteral(Current(TBSourceGCS, kForeignkey));
  for (int p : {0, 1}) {
    Bills(p).SetFilter(filter);
    Bills(p).SetFiltered(true);
  }
}

// Looks up the open sheet for the tree's current row. Unlike UnitOfCurrentRow it never creates a
// unit, so callers must expect nullptr.
TExcelBook* TXlsQuantityImport::CurrentSheet(int part) const {
  if (TBSourceGCS.IsEmpty()) return nullptr;
  const int pointer = Current(TBSourceGCS, kPointer).toInt();
  if (pointer <= 0 || pointer > int(units_.size())) return nullptr;
  TSelUnitPro& unit = *units_[size_t(pointer - 1)];
  return (part == 0 ? unit.FBFX : unit.CSXM).CurBook();
}

// Lists the stage columns to which a sheet column is assigned (DisplayCol not empty), as pairs of
// bill field and display name. Empty without an open sheet.
QList<std::pair<QString, QString>> TXlsQuantityImport::ImportColumnsInUse(int part) const {
  QList<std::pair<QString, QString>> columns;
  const TExcelBook* book = CurrentSheet(part);
  if (!book) return columns;
  for (int r = 0; r < book->TBImportJD.RecordCount(); ++r)
    if (!Text(book->TBImportJD, r, QStringLiteral("DisplayCol")).isEmpty()) {
      const QString name = Text(book->TBImportJD, r, QStringLiteral("DisplayName"));
      columns.append({QStringLiteral("JD_") + name, name});
    }
  return columns;
}

// True when the current row is a bill item and a sheet row names it as Parent. The search covers
// the visible rows; ShowUnitBills keeps both visible, as they share the Foreignkey.
bool TXlsQuantityImport::HasSheetMatch(int part) const {
  const db::MemTable& bills = part == 0 ? TBFBFXSourceQD : TBCSXMSourceQD;
  if (bills.IsEmpty() || Current(bills, kProID).toInt() != 1) return false;
  return FindRow(bills, {{kProID, QStringLiteral("2")}, {kParent, Current(bills, kKey)}}) >= 0;
}

// Shows just the sheet rows still free for linking: a linked row carries the Key of its bill item
// in Foreignkey. EndSheetLink lifts the filter again.
db::MemTable* TXlsQuantityImport::BeginSheetLink(int part) {
  TExcelBook* book = CurrentSheet(part);
  if (!book || !book->TBExcelRows.Active()) return nullptr;
  book->TBExcelRows.SetFilter(QStringLiteral("Foreignkey=''"));
  book->TBExcelRows.SetFiltered(true);
  book->TBExcelRows.First();
  return &book->TBExcelRows;
}

void TXlsQuantityImport::EndSheetLink(int part) {
  if (TExcelBook* book = CurrentSheet(part); book && book->TBExcelRows.Active()) {
    book->TBExcelRows.SetFiltered(false);
    book->TBExcelRows.SetFilter(QString());
  }
}

// Links the current sheet row to the current bill item, replacing an existing match. The
// quantities go into the item and into its matched row, and the sheet row is marked as taken.
void TXlsQuantityImport::LinkSheetRow(int part) {
  TExcelBook* book = CurrentSheet(part);
  db::MemTable& bills = Bills(part);
  if (!book || book->TBExcelRows.IsEmpty() || bills.IsEmpty() || Current(bills, kProID).toInt() != 1) return;
  db::MemTable& rows = book->TBExcelRows;
  // The bookmark is needed because record numbers change when the filter goes: the second free row
  // may be the seventh of all rows.
  const db::Bookmark chosenMark = rows.GetBookmark();
  EndSheetLink(part);
  rows.GotoBookmark(chosenMark);
  const int chosen = rows.RecNo() - 1;
  QStringList fields;
  for (const auto& column : ImportColumnsInUse(part)) fields << column.first;

  const db::Bookmark itemMark = bills.GetBookmark();
  const int item = bills.RecNo() - 1;
  const QString itemKey = Text(bills, item, kKey);
  const QString foreign = Text(bills, item, kForeignkey);
  const QString child = Text(bills, item, QStringLiteral("Child"));
  const QString guida = Text(bills, item, QStringLiteral("GUIDA"));
  const db::ControlsDisabled off(bills);
  bills.Edit();
  for (const QString& f : fields)
    if (bills.FindField(f)) bills.FieldByName(f).SetAsString(Text(rows, chosen, f));
  bills.Post();
  QString formerSheetKey;
  const int matchRow = FindRow(bills, {{kProID, QStringLiteral("2")}, {kParent, itemKey}});
  if (matchRow >= 0) {
    // The old sheet key must be read before the row is overwritten below; it is needed to free the
    // sheet row that was linked until now.
    formerSheetKey = Text(bills, matchRow, kKey);
    bills.SetRecNo(matchRow + 1);
    bills.Edit();
  } else {
    bills.Append();
  }
  bills.FieldByName(QStringLiteral("GUIDA")).SetAsString(guida);
  for (const char* f : {"Key", "Name", "Unit", "Code"})
    bills.FieldByName(QLatin1String(f)).SetAsString(Text(rows, chosen, QLatin1String(f)));
  bills.FieldByName(kForeignkey).SetAsString(foreign);
  bills.FieldByName(kParent).SetAsString(itemKey);
  bills.FieldByName(kProID).SetAsInteger(2);
  bills.FieldByName(QStringLiteral("Child")).SetAsString(child);
  for (const QString& f : fields)
    if (bills.FindField(f)) bills.FieldByName(f).SetAsString(Text(rows, chosen, f));
  bills.Post();
  const QString chosenKey = Text(rows, chosen, kKey);
  SetAt(rows, chosen, kForeignkey, itemKey);
  // The sheet row linked before becomes free again. When the same row was chosen once more it has
  // to stay taken, hence the comparison.
  if (!formerSheetKey.isEmpty() && formerSheetKey != chosenKey) {
    const int former = FindRow(rows, {{kKey, formerSheetKey}});
    if (former >= 0) SetAt(rows, former, kForeignkey, QString());
  }
  bills.GotoBookmark(itemMark);
  // Replacing a match leaves the number of matched items unchanged; only a newly added row counts.
  if (matchRow < 0) AddCountToTreePath(TBSourceGCS, kMatchCountFields[part], 1);
}

// Undoes the match of the current bill item; without a match nothing changes.
void TXlsQuantityImport::UnlinkSheetRow(int part) {
  db::MemTable& bills = Bills(part);
  if (bills.IsEmpty() || Current(bills, kProID).toInt() != 1) return;
  const db::Bookmark itemMark = bills.GetBookmark();
  const QString itemKey = Current(bills, kKey);
  const int matchRow = FindRow(bills, {{kProID, QStringLiteral("2")}, {kParent, itemKey}});
  if (matchRow < 0) return;
  if (TExcelBook* book = CurrentSheet(part); book && book->TBExcelRows.Active()) {
    EndSheetLink(part);
    // Must come before the deletion, as the sheet row is found by the Key stored in the matched
    // row.
    const int sheetRow = FindRow(book->TBExcelRows, {{kKey, Text(bills, matchRow, kKey)}});
    if (sheetRow >= 0) SetAt(book->TBExcelRows, sheetRow, kForeignkey, QString());
  }
  const db::ControlsDisabled off(bills);
  bills.SetRecNo(matchRow + 1);
  bills.Delete();
  // The deletion moved the cursor; the edit that empties the stage cells must hit the bill item,
  // not a neighbouring row.
  bills.GotoBookmark(itemMark);
  bills.Edit();
  for (const auto& stage : stages_)
    if (bills.FindField(StageField(*stage))) bills.FieldByName(StageField(*stage)).Clear();
  bills.Post();
  AddCountToTreePath(TBSourceGCS, kMatchCountFields[part], -1);
}
