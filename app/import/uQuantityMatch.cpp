// Matching, manual links and the measured stage quantities of the quantity import engine.
#include "app/import/uImportSteps.h"
#include "app/import/uQuantityImport.h"
#include "app/import/uRowWalk.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uImportMatching.h"
#include "platform/db/Query.h"

namespace {

const QString kKey = QStringLiteral("Key");
const QString kParent = QStringLiteral("Parent");
const QString kForeignkey = QStringLiteral("Foreignkey");
const QString kRelation = QStringLiteral("Relation");
const QString kChild = QStringLiteral("Child");
const QString kProID = QStringLiteral("ProID");
const QString kGCL = QStringLiteral("GCL");
// Indexed by part, so the order of the two names must follow kItemBill and kMeasures.
const QString kMatchCountFields[2] = {QStringLiteral("FBFXMatchCount"), QStringLiteral("CSXMMatchCount")};
// A filter no row passes.
const QString kNoRows = QStringLiteral("Key='' And Key<>''");

// Reads by zero-based row. A field the table lacks gives an empty text, which toInt() turns into
// 0.
QString Text(const db::DataSet& table, int row, const QString& field) {
  const int index = table.FieldIndex(field);
  return index < 0 ? QString() : db::ValueToText(table.RowValue(row, index));
}

QString Current(const db::DataSet& table, const QString& field) {
  return table.IsEmpty() ? QString() : Text(table, table.RecNo() - 1, field);
}

// Leaves the cursor on the changed row, so a caller that needs its old place keeps a bookmark, as
// LinkChosen does. Row 0 is record 1.
void SetAt(db::DataSet& table, int row, const QString& field, const QVariant& value) {
  table.SetRecNo(row + 1);
  table.Edit();
  table.FieldByName(field).SetValue(value);
  table.Post();
}

void SetCurrent(db::DataSet& table, const QString& field, const QVariant& value) {
  table.Edit();
  table.FieldByName(field).SetValue(value);
  table.Post();
}

// Finds the first row, filtered or not, of the table whose fields hold the texts; -1 when none.
int FindRow(const db::DataSet& table, const std::vector<std::pair<QString, QString>>& values) {
  for (int r = 0; r < table.RecordCount(); ++r) {
    bool all = true;
    for (const auto& [field, text] : values) all = all && Text(table, r, field) == text;
    if (all) return r;
  }
  return -1;
}

// The match row appended under a source item: the imported item's key and texts, the source
// item's place.
void AppendMatchRow(db::DataSet& source, const db::DataSet& imported, int importRow, const QVariant& quantity,
                    const QString& sourceKey, const QString& foreignkey, const QString& child, const QString& guida,
                    bool withGUIDA) {
  // Append moves the cursor to the new row, so the source item's texts must be read by the caller
  // beforehand. One imported item may supply several match rows with the same Key; Parent tells
  // them apart.
  source.Append();
  source.FieldByName(kKey).SetAsString(Text(imported, importRow, kKey));
  source.FieldByName(kParent).SetAsString(sourceKey);
  for (const char* f : {"Code", "Name", "Unit"})
    source.FieldByName(QLatin1String(f)).SetAsString(Text(imported, importRow, QLatin1String(f)));
  source.FieldByName(kGCL).SetValue(quantity);
  // 2 marks a match row and 1 an item: ResetMatches deletes by the 2, and the matching and linking
  // methods accept only a 1.
  source.FieldByName(kProID).SetAsInteger(2);
  source.FieldByName(kForeignkey).SetAsString(foreignkey);
  source.FieldByName(kChild).SetAsString(child);
  if (withGUIDA) source.FieldByName(QStringLiteral("GUIDA")).SetAsString(guida);
  source.Post();
}

}  // namespace

// Brings both sides back to the unlinked state so that matching can be run again: match counts go
// to zero, match rows are deleted and Relation is emptied in the bills and the imported tables.
void TQuantityImport::ResetMatches() {
  const bool pricingFile = kind_ == TQuantityWizardKind::PricingFile;
  {
    const db::ControlsDisabled off(TBSourceGCSRelation);
    for (int r = 0; r < TBSourceGCSRelation.RecordCount(); ++r) {
      const bool unit = Text(TBSourceGCSRelation, r, QStringLiteral("Leve")).toInt() == 3;
      TBSourceGCSRelation.SetRecNo(r + 1);
      TBSourceGCSRelation.Edit();
      for (const QString& f : kMatchCountFields) TBSourceGCSRelation.FieldByName(f).SetAsInteger(0);
      // For PricingFile the rows with Leve 3 keep their item counts, though their match counts are
      // zeroed above. In the other cases the item counts restart at 0 too.
      if (!pricingFile || !unit)
        for (const QString& f : params_.itemCountFields) TBSourceGCSRelation.FieldByName(f).SetAsInteger(0);
      TBSourceGCSRelation.Post();
    }
    TBSourceGCSRelation.First();
  }
  const bool keepChild = kind_ == TQuantityWizardKind::MeasurementPricingFile;
  for (int p : {kItemBill, kMeasures}) {
    db::MemTable& source = TBSourceQD[p];
    const db::ControlsDisabled off(source);
    source.SetFiltered(false);
    // Runs from the last row to the first, because a deletion shifts only the rows behind it,
    // which have been visited. Going forwards, deleting row 4 would put the old row 5 in its place
    // and the loop would step over it.
    for (int r = source.RecordCount() - 1; r >= 0; --r) {
      if (Text(source, r, kProID).toInt() == 2) {
        source.SetRecNo(r + 1);
        source.Delete();
        continue;
      }
      if (Text(source, r, kRelation).isEmpty()) continue;
      source.SetRecNo(r + 1);
      source.Edit();
      source.FieldByName(kRelation).SetAsString(QString());
      if (!keepChild) source.FieldByName(kChild).SetAsString(QString());
      source.Post();
    }
    source.First();
    if (keepChild) CountBillRowsToTree(TBSourceGCSRelation, source, params_.itemCountFields[p]);
  }
  for (int p : {kItemBill, kMeasures}) {
    if (params_.importTables[p].isEmpty()) continue;
    db::MemTable& imported = TBImportQD[p];
    const db::ControlsDisabled off(imported);
    imported.SetFiltered(false);
    for (int r = 0; r < imported.RecordCount(); ++r)
      if (!Text(imported, r, kRelation).isEmpty()) SetAt(imported, r, kRelation, QString());
    imported.First();
  }
}

// The reset comes before the rule is checked, so an import-driven call with a rule outside 0 to 2
// ends with no links and no matches. MatchByIdentity takes no rule, so the argument has no effect
// there.
void TQuantityImport::MatchBills(int rule) {
  ResetMatches();
  if (params_.importDriven) {
    if (rule < 0 || rule > 2) return;
    MatchImportDriven(rule);
  } else {
    MatchByIdentity();
  }
}

// Walks the imported items and looks each one up among the contract's items. A hit is recorded
// three times: the source item's Relation takes the imported key, the imported item's Relation
// takes the source key, and a match row is appended.
void TQuantityImport::MatchImportDriven(int rule) {
  const QStringList& keys = params_.ruleKeys[rule];
  // Imported unit projects to the contract's, by the pair numbers.
  QHash<QString, QString> unitOf;
  {
    // Two passes turn equal pair numbers into a translation of Foreignkey. If number 4 stands at
    // an imported unit with Foreignkey B and at a contract unit with Foreignkey A, unitOf maps B
    // to A. Unpaired rows read as 0 and are passed over; of several imported rows with one number
    // the first counts.
    QHash<int, QString> importOfNumber;
    for (int r = 0; r < TBImportGCS.RecordCount(); ++r) {
      const int number = Text(TBImportGCS, r, kRelationIDField).toInt();
      if (number > 0 && !importOfNumber.contains(number)) importOfNumber.insert(number, Text(TBImportGCS, r, kForeignkey));
    }
    for (int r = 0; r < TBSourceGCSRelation.RecordCount(); ++r) {
      const int number = Text(TBSourceGCSRelation, r, kRelationIDField).toInt();
      if (number > 0 && importOfNumber.contains(number))
        unitOf.insert(importOfNumber.value(number), Text(TBSourceGCSRelation, r, kForeignkey));
    }
  }
  // Built once, before any match: every source item is indexed with an empty Relation, and
  // several imported items of one key all reach the last source item of that key.
  for (int p : {kItemBill, kMeasures}) SaveBookmarks(TBSourceQD[p], keys);

  int total = 0;
  for (int p : {kItemBill, kMeasures})
    if (!params_.importTables[p].isEmpty()) total += TBImportQD[p].RecordCount();
  TImportStepsScope progress(Steps, total + 10, QStringLiteral("匹配数据中……"));
  const bool withGUIDA = params_.matchRowsCarryGUIDA;
  for (int table : {kItemBill, kMeasures}) {
    if (params_.importTables[table].isEmpty()) continue;
    db::MemTable& imported = TBImportQD[table];
    const db::ControlsDisabled importOff(imported);
    for (int r = 0; r < imported.RecordCount(); ++r) {
      progress.Step();
      if (Text(imported, r, kProID).toInt() != 1) continue;
      const auto unit = unitOf.constFind(Text(imported, r, kForeignkey));
      if (unit == unitOf.constEnd()) continue;
      // A single import table holds both bills, and QDType sorts its rows: 1 goes to the item
      // bill, 3 to the measures, anything else is skipped. Without oneImportTable the part is the
      // table being read.
      int part = table;
      if (params_.oneImportTable) {
        const int qdType = Text(imported, r, QStringLiteral("QDType")).toInt();
        if (qdType != 1 && qdType != 3) continue;
        part = qdType == 1 ? kItemBill : kMeasures;
      }
      // The values must follow the order of the keys given to SaveBookmarks. Foreignkey is swapped
      // for the contract's, since the items searched carry that one, and Relation is looked up as
      // empty because the index was built on freshly reset items.
      QVariantList values;
      for (const QString& key : keys) {
        if (key.compare(kForeignkey, Qt::CaseInsensitive) == 0) values << *unit;
        else if (key.compare(kRelation, Qt::CaseInsensitive) == 0) values << QString();
        else values << imported.RowValue(r, imported.FieldIndex(key));
      }
      db::MemTable& source = TBSourceQD[part];
      const db::ControlsDisabled sourceOff(source);
      if (!GotoSavedBookmark(source, values)) continue;
      const int hit = source.RecNo() - 1;
      const QString sourceKey = Text(source, hit, kKey);
      const QString foreign = Text(source, hit, kForeignkey);
      const QString child = Text(source, hit, kChild);
      const QString guida = withGUIDA ? Text(source, hit, QStringLiteral("GUIDA")) : QString();
      const QVariant quantity = SourceQuantity(imported.RowValue(r, imported.FieldIndex(kGCL)));
      source.Edit();
      source.FieldByName(kRelation).SetAsString(Text(imported, r, kKey));
      source.FieldByName(kGCL).SetValue(quantity);
      source.Post();
      SetAt(imported, r, kRelation, sourceKey);
      AppendMatchRow(source, imported, r, quantity, sourceKey, foreign, child, guida, withGUIDA);
    }
    imported.First();
  }
  progress.Say(QStringLiteral("统计匹配项……"));
  RollUpCounts();
}

// Here the contract's items drive the search and the imported table is the one indexed, the
// reverse of MatchImportDriven. Units qualify by an IsSEL of 1; pair numbers play no part.
void TQuantityImport::MatchByIdentity() {
  QHash<QString, int> selectedUnits;  // Foreignkey -> IsSEL, the last row of a key winning
  for (int r = 0; r < TBSourceGCSRelation.RecordCount(); ++r)
    selectedUnits.insert(Text(TBSourceGCSRelation, r, kForeignkey), Text(TBSourceGCSRelation, r, QStringLiteral("IsSEL")).toInt());
  const QStringList keys = params_.ruleKeys[0];
  TImportStepsScope progress(Steps, TBSourceQD[0].RecordCount() + TBSourceQD[1].RecordCount() + 10,
                             QStringLiteral("匹配数据中"));
  for (int p : {kItemBill, kMeasures}) {
    db::MemTable& source = TBSourceQD[p];
    db::MemTable& imported = TBImportQD[p];
    SaveBookmarks(imported, keys);
    const db::ControlsDisabled off(source);
    const db::ControlsDisabled importOff(imported);
    for (const TRowMark& mark : RowMarks(source)) {
      progress.Step();
      if (!GotoRowMark(source, mark)) continue;
      const int row = source.RecNo() - 1;
      if (Text(source, row, kProID).toInt() != 1) continue;
      if (selectedUnits.value(Text(source, row, kForeignkey), 0) != 1) continue;
      // The three values answer the key fields of ruleKeys[0] in their order, so a change to that
      // rule has to be repeated here.
      if (!GotoSavedBookmark(imported, {Text(source, row, QStringLiteral("GUIDC")), QStringLiteral("1"), QString()})) continue;
      const int hit = imported.RecNo() - 1;
      const QString sourceKey = Text(source, row, kKey);
      const QVariant quantity = SourceQuantity(imported.RowValue(hit, imported.FieldIndex(kGCL)));
      SetCurrent(imported, kRelation, sourceKey);
      source.Edit();
      source.FieldByName(kRelation).SetAsString(Text(imported, hit, kKey));
      source.FieldByName(kGCL).SetValue(quantity);
      source.Post();
      AppendMatchRow(source, imported, hit, quantity, sourceKey, Text(source, row, kForeignkey), Text(source, row, kChild),
                     Text(source, row, QStringLiteral("GUIDA")), true);
    }
    source.First();
    imported.First();
  }
  progress.Say(QStringLiteral("统计匹配项……"));
  RollUpCounts();
}

void TQuantityImport::RollUpCounts() {
  for (int p : {kItemBill, kMeasures}) {
    TBSourceQD[p].SetFiltered(false);
    CountMatchedRowsToTree(TBSourceGCSRelation, TBSourceQD[p], kMatchCountFields[p]);
  }
  for (int p : {kItemBill, kMeasures}) CountBillRowsToTree(TBSourceGCSRelation, TBSourceQD[p], params_.itemCountFields[p]);
}

// ---- manual links ----

QString TQuantityImport::ImportUnitOfCurrent() const {
  if (TBSourceGCSRelation.IsEmpty()) return {};
  // Progress-payment rows carry the settlement's own unit project.
  if (kind_ == TQuantityWizardKind::ProgressPayment) return Current(TBSourceGCSRelation, kForeignkey);
  if (kind_ == TQuantityWizardKind::Measurement) {
    const int row = TBImportGCS.FindRow(QStringLiteral("GUIDC"), Current(TBSourceGCSRelation, QStringLiteral("GUIDC")));
    return row < 0 ? QString() : Text(TBImportGCS, row, kForeignkey);
  }
  // A number of 0 or below stands for an unpaired unit and returns before the search, which could
  // otherwise meet an import row that is unpaired too.
  const int number = Current(TBSourceGCSRelation, kRelationIDField).toInt();
  if (number <= 0) return {};
  const int row = TBImportGCS.FindRow(kRelationIDField, number);
  return row < 0 ? QString() : Text(TBImportGCS, row, kForeignkey);
}

// Limits the imported table to the items that may be linked to the current unit and leaves that
// filter on for the caller. EndLink must follow, whether or not an item was chosen.
db::MemTable& TQuantityImport::BeginLink(int part) {
  db::MemTable& imported = TBImportQD[ImportTableOf(part)];
  const QString unit = ImportUnitOfCurrent();
  // Kept apart from the unit text: except for ProgressPayment, a found import row counts even if
  // its Foreignkey is empty, whereas no row at all has to end in a list without candidates.
  bool hasUnit = !TBSourceGCSRelation.IsEmpty();
  if (kind_ == TQuantityWizardKind::ProgressPayment)
    hasUnit = hasUnit && !unit.isEmpty();
  else if (kind_ == TQuantityWizardKind::Measurement)
    hasUnit = hasUnit && TBImportGCS.FindRow(QStringLiteral("GUIDC"), Current(TBSourceGCSRelation, QStringLiteral("GUIDC"))) >= 0;
  else
    hasUnit = hasUnit && Current(TBSourceGCSRelation, kRelationIDField).toInt() > 0 &&
              TBImportGCS.FindRow(kRelationIDField, Current(TBSourceGCSRelation, kRelationIDField).toInt()) >= 0;
  QString filter = kNoRows;
  if (hasUnit) {
    // For the measures in a single import table the filter becomes the unit's Foreignkey AND
    // QDType=3 AND PROID=1 AND Relation=''. The last term leaves out items that are already
    // linked.
    filter = QStringLiteral("Foreignkey=") + FilterLiteral(unit);
    if (params_.oneImportTable) filter += part == kItemBill ? QStringLiteral(" AND QDType=1") : QStringLiteral(" AND QDType=3");
    filter += QStringLiteral(" AND PROID=1 AND Relation=''");
  }
  imported.SetFilter(filter);
  imported.SetFiltered(true);
  imported.First();
  return imported;
}

// May run twice for one link, since LinkChosen calls it and the form calls it again after the
// dialog. The second call just repeats the same settings.
void TQuantityImport::EndLink(int part) {
  db::MemTable& imported = TBImportQD[ImportTableOf(part)];
  imported.SetFiltered(false);
  imported.SetFilter(QString());
}

bool TQuantityImport::HasMatch(int part) const {
  const db::MemTable& source = TBSourceQD[part];
  if (source.IsEmpty() || Current(source, kProID).toInt() != 1) return false;
  return FindRow(source, {{kProID, QStringLiteral("2")}, {kParent, Current(source, kKey)}}) >= 0;
}

// Expects the imported cursor on the choice, still under BeginLink's filter, and the source cursor
// on the item. Otherwise it returns before anything is written.
void TQuantityImport::LinkChosen(int part) {
  db::MemTable& imported = TBImportQD[ImportTableOf(part)];
  db::MemTable& source = TBSourceQD[part];
  if (imported.IsEmpty() || source.IsEmpty() || Current(source, kProID).toInt() != 1) return;
  // Row numbers can change when EndLink lifts the filter, so the choice is carried over as a
  // bookmark and its row number is taken only afterwards.
  const db::Bookmark chosenMark = imported.GetBookmark();
  const db::Bookmark sourceMark = source.GetBookmark();
  EndLink(part);
  imported.GotoBookmark(chosenMark);
  const int chosen = imported.RecNo() - 1;
  const QString chosenKey = Text(imported, chosen, kKey);
  const QVariant quantity = SourceQuantity(imported.RowValue(chosen, imported.FieldIndex(kGCL)));

  const int item = source.RecNo() - 1;
  const QString sourceKey = Text(source, item, kKey);
  const QString oldRelation = Text(source, item, kRelation);
  const QString foreign = Text(source, item, kForeignkey);
  const QString child = Text(source, item, kChild);
  const bool withGUIDA = params_.matchRowsCarryGUIDA;
  const QString guida = withGUIDA ? Text(source, item, QStringLiteral("GUIDA")) : QString();
  {
    const db::ControlsDisabled off(source);
    source.Edit();
    source.FieldByName(kRelation).SetAsString(chosenKey);
    source.FieldByName(kGCL).SetValue(quantity);
    source.Post();
    // The item's own match row, not one of another item that the same imported item supplies.
    const int matchRow = oldRelation.isEmpty()
                             ? -1
                             : FindRow(source, {{kProID, QStringLiteral("2")}, {kKey, oldRelation}, {kParent, sourceKey}});
    // An item linked before keeps its match row, rewritten in place. Relinking S1 from I1 to I2
    // turns that row's Key from I1 to I2 and leaves the match count alone, while a first link
    // appends a row and adds 1 to the count.
    if (matchRow >= 0) {
      source.SetRecNo(matchRow + 1);
      source.Edit();
      source.FieldByName(kKey).SetAsString(chosenKey);
      for (const char* f : {"Code", "Name", "Unit"})
        source.FieldByName(QLatin1String(f)).SetAsString(Text(imported, chosen, QLatin1String(f)));
      source.FieldByName(kGCL).SetValue(quantity);
      source.FieldByName(kForeignkey).SetAsString(foreign);
      source.FieldByName(kParent).SetAsString(sourceKey);
      source.FieldByName(kChild).SetAsString(child);
      source.FieldByName(kProID).SetAsInteger(2);
      if (withGUIDA) source.FieldByName(QStringLiteral("GUIDA")).SetAsString(guida);
      source.Post();
    } else {
      AppendMatchRow(source, imported, chosen, quantity, sourceKey, foreign, child, guida, withGUIDA);
    }
    source.GotoBookmark(sourceMark);
    {
      const db::ControlsDisabled importOff(imported);
      imported.GotoBookmark(chosenMark);
      SetCurrent(imported, kRelation, sourceKey);
      // The item given up gets an empty Relation, which lets BeginLink offer it again. Choosing
      // the same item once more is left out, as clearing it would undo the link just written.
      if (!oldRelation.isEmpty() && oldRelation != chosenKey) {
        const int previous = FindRow(imported, {{kKey, oldRelation}});
        if (previous >= 0) SetAt(imported, previous, kRelation, QString());
      }
      imported.GotoBookmark(chosenMark);
    }
    if (matchRow < 0) AddCountToTreePath(TBSourceGCSRelation, kMatchCountFields[part], 1);
  }
}

void TQuantityImport::Unlink(int part) {
  db::MemTable& imported = TBImportQD[ImportTableOf(part)];
  db::MemTable& source = TBSourceQD[part];
  if (source.IsEmpty() || Current(source, kProID).toInt() != 1) return;
  const db::Bookmark sourceMark = source.GetBookmark();
  const QString sourceKey = Current(source, kKey);
  const QString linked = Current(source, kRelation);
  // The linked item has a Relation and so falls outside BeginLink's filter, which must be off for
  // FindRow to reach it.
  EndLink(part);
  if (!linked.isEmpty()) {
    const int row = FindRow(imported, {{kKey, linked}});
    if (row >= 0) SetAt(imported, row, kRelation, QString());
  }
  const db::ControlsDisabled off(source);
  source.Edit();
  source.FieldByName(kRelation).SetAsString(QString());
  source.FieldByName(kGCL).SetValue(UnmatchedQuantity());
  source.Post();
  const int matchRow = FindRow(source, {{kProID, QStringLiteral("2")}, {kParent, sourceKey}});
  if (matchRow >= 0) {
    source.SetRecNo(matchRow + 1);
    source.Delete();
    AddCountToTreePath(TBSourceGCSRelation, kMatchCountFields[part], -1);
  }
  source.GotoBookmark(sourceMark);
}

// ---- measured stage quantities ----

void TQuantityImport::LoadStageQuantities() {
  int total = 0;
  for (int p : {kItemBill, kMeasures}) total += TBImportQD[p].RecordCount();
  TImportStepsScope progress(Steps, total, QStringLiteral("从计量管理中获取数据中……"));
  progress.Say(QStringLiteral("开始整理数据……"));
  for (int p : {kItemBill, kMeasures}) {
    db::MemTable& imported = TBImportQD[p];
    db::Query sums;
    bool summed = false;
    // Without a chosen stage the In list would be empty, so no query is run. The loop below still
    // goes through the items and empties their quantities.
    if (!ChosenStages.isEmpty() && PrepareQuery(&sums)) {
      QStringList marks;
      // Two chosen stages give In (:S0, :S1), and the later loop fills the parameters under the
      // same numbers, so the stage keys do not become part of the SQL text.
      for (int i = 0; i < ChosenStages.size(); ++i) marks << QStringLiteral(":S%1").arg(i);
      sums.SetSQL(QStringLiteral("Select A.GUIDA As \"Key\", Sum(Cast(B.JieG As Real)) As GCL From MeterageA A "
                                 "Left Join MeterageB B On B.XMGUID = A.GUIDA "
                                 "Where (A.IsDel Is Null Or A.IsDel = 0) And (B.IsDel Is Null Or B.IsDel = 0) "
                                 "And A.QDType = :BillType And B.Level = 0 And B.AttribGUID In (%1) Group By A.GUIDA")
                      .arg(marks.join(QStringLiteral(", "))));
      sums.SetParam(QStringLiteral("BillType"), p == kItemBill ? 1 : 3);
      for (int i = 0; i < ChosenStages.size(); ++i) sums.SetParam(QStringLiteral("S%1").arg(i), ChosenStages[i]);
      sums.Open();
      SaveBookmarksByField(sums, QStringLiteral("Key"));
      summed = true;
    }
    const db::ControlsDisabled off(imported);
    for (int r = 0; r < imported.RecordCount(); ++r) {
      progress.Step();
      if (Text(imported, r, kProID).toInt() != 1) continue;
      // Starts out null, so an item without a sum loses any earlier quantity instead of keeping
      // one from stages no longer chosen. Child is compared with the GUIDA that the query returns
      // as Key.
      QVariant quantity;
      if (summed && GotoSavedBookmarkByValue(sums, Text(imported, r, kChild)))
        quantity = sums.FieldByName(QStringLiteral("GCL")).Value();
      SetAt(imported, r, kGCL, quantity);
    }
    imported.First();
  }
}
