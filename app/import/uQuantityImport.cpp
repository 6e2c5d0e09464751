/*
 * Loads the caller's source and imported trees and bill rows into memory tables whose layout
 * depends on the wizard kind, and hands the match rows back through callbacks. SetActive rebuilds
 * the tables and fills them, source bills before the tree that shows their counts. TakeTicks then
 * copies the ticked units into the relation table, on which pairing, counting and the view of one
 * unit work. Complete narrows the source bill tables to their match rows and calls the callbacks.
 * These steps share the tables, and a filter set on them by one step stays on until another
 * changes it.
 */
#include "app/import/uQuantityImport.h"

#include "app/import/uImportSteps.h"
#include "app/import/uSheetTexts.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uImportMatching.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"

#include <QScopeGuard>

namespace {

const QString kKey = QStringLiteral("Key");
const QString kParent = QStringLiteral("Parent");
const QString kForeignkey = QStringLiteral("Foreignkey");
const QString kRelation = QStringLiteral("Relation");
const QString kChild = QStringLiteral("Child");
const QString kProID = QStringLiteral("ProID");
const QString kGCL = QStringLiteral("GCL");
const QString kIsSEL = QStringLiteral("IsSEL");

// A case names only what differs from the defaults in TQuantityWizardParams, so a flag that is not
// mentioned has its default there. A changed default therefore reaches every kind that does not
// set the flag.
TQuantityWizardParams MakeParams(TQuantityWizardKind kind) {
  TQuantityWizardParams p;
  switch (kind) {
    case TQuantityWizardKind::PricingFile:
      p.routine = QStringLiteral("TfmImportJDGCLForCJZ");
      p.oneImportTable = true;
      p.sourceTables[0] = QStringLiteral("TBSourceFBFXQD");
      p.sourceTables[1] = QStringLiteral("TBSourceCSXMQD");
      // The second imported table keeps an empty name here, and DefineTables and Load skip the
      // measures table by that empty name.
      p.importTables[0] = QStringLiteral("TBImportQD");
      p.itemCountFields[0] = QStringLiteral("FBFXQDCount");
      p.itemCountFields[1] = QStringLiteral("CSXMQDCount");
      p.sourceQuantity = TQuantityKeeping::MinusOne;
      p.ruleKeys[0] = QStringList{"CODE", "ProID", "Foreignkey", "Relation"};
      p.ruleKeys[1] = QStringList{"NAME", "UNIT", "ProID", "Foreignkey", "Relation"};
      p.ruleKeys[2] = QStringList{"CODE", "NAME", "UNIT", "ProID", "Foreignkey", "Relation"};
      break;
    case TQuantityWizardKind::Measurement:
      p.routine = QStringLiteral("TfmImportJDGCLForJL");
      p.importDriven = false;
      p.sourceTables[0] = QStringLiteral("TBSourceFBFXQD");
      p.sourceTables[1] = QStringLiteral("TBSourceCSXMQD");
      p.importTables[0] = QStringLiteral("TBImportFBFXQD");
      p.importTables[1] = QStringLiteral("TBImportCSXMQD");
      p.itemCountFields[0] = QStringLiteral("FBFXQDCount");
      p.itemCountFields[1] = QStringLiteral("CSXMQDCount");
      p.sourceQuantity = TQuantityKeeping::Text;
      // All three rules get the same keys, so in this kind the rule number makes no difference to
      // the fields compared.
      for (QStringList& keys : p.ruleKeys) keys = QStringList{"GUIDC", "ProID", "Relation"};
      p.loadErrorsCaught = false;
      p.fullPaths = false;
      p.countsOnLoad = false;
      break;
    case TQuantityWizardKind::MeasurementPricingFile:
      p.routine = QStringLiteral("TfmImportGCLForCJZ");
      p.sourceTables[0] = QStringLiteral("TBSourceFBFX");
      p.sourceTables[1] = QStringLiteral("TBSourceCSXM");
      p.importTables[0] = QStringLiteral("TBImportFBFX");
      p.importTables[1] = QStringLiteral("TBImportCSXM");
      p.itemCountFields[0] = QStringLiteral("FBFXCount");
      p.itemCountFields[1] = QStringLiteral("CSXMCount");
      p.sourceQuantity = TQuantityKeeping::NoValue;
      p.importQuantityText = true;
      p.ruleKeys[0] = QStringList{"CODE", "Foreignkey", "ProID", "Relation"};
      p.ruleKeys[1] = QStringList{"NAME", "UNIT", "Foreignkey", "ProID", "Relation"};
      p.ruleKeys[2] = QStringList{"CODE", "NAME", "UNIT", "Foreignkey", "ProID", "Relation"};
      p.usesControlsMessage = false;
      p.matchRowsCarryGUIDA = false;
      p.countsOnLoad = false;
      p.singleCallback = true;
      break;
    case TQuantityWizardKind::ProgressPayment:
      p.routine = QStringLiteral("TfmImportGCLByJD");
      p.importDriven = false;
      p.sourceTables[0] = QStringLiteral("TBSourceFBFXQD");
      p.sourceTables[1] = QStringLiteral("TBSourceCSXMQD");
      p.importTables[0] = QStringLiteral("TBImportFBFXQD");
      p.importTables[1] = QStringLiteral("TBImportCSXMQD");
      p.itemCountFields[0] = QStringLiteral("FBFXQDCount");
      p.itemCountFields[1] = QStringLiteral("CSXMQDCount");
      p.sourceQuantity = TQuantityKeeping::MinusOne;
      for (QStringList& keys : p.ruleKeys) keys = QStringList{"GUIDC", "ProID", "Relation"};
      p.loadErrorsCaught = false;
      p.fullPaths = false;
      break;
  }
  return p;
}

// A column the bound dataset may lack (a tree without GUIDC): empty then.
QString OptionalText(const db::DataSet& data, int row, const QString& field) {
  const db::Field* f = data.FindField(field);
  return f ? db::ValueToText(data.RowValue(row, f->Index())) : QString();
}

// A negative field index reads as empty text and never reaches RowValue.
QString Text(const db::DataSet& table, int row, int field) {
  return field < 0 ? QString() : db::ValueToText(table.RowValue(row, field));
}

// The value of a bound field in a row of the caller's dataset; a field it lacks is an error.
QString BoundText(const db::DataSet& data, int row, const QString& field) {
  return db::ValueToText(data.RowValue(row, data.FieldByName(field).Index()));
}

// The table must be in an insert or edit state: callers put Append or Edit before it and Post
// after it.
void Set(db::DataSet& table, const QString& field, const QVariant& value) { table.FieldByName(field).SetValue(value); }

// Rows count from 0 here but record numbers from 1, so row 0 is record 1. The cursor stays on the
// changed row, which is why the loops that use this end with First.
void SetAt(db::DataSet& table, int row, const QString& field, const QVariant& value) {
  table.SetRecNo(row + 1);
  table.Edit();
  Set(table, field, value);
  table.Post();
}

}  // namespace

const TQuantityWizardParams& QuantityWizardParams(TQuantityWizardKind kind) {
  // The array is indexed by the enum's value, so its order must follow TQuantityWizardKind:
  // PricingFile is 0 and ProgressPayment is 3. Being static, it is built once and outlives the
  // engines that keep a reference to an entry in params_.
  static const TQuantityWizardParams params[] = {MakeParams(TQuantityWizardKind::PricingFile),
                                                 MakeParams(TQuantityWizardKind::Measurement),
                                                 MakeParams(TQuantityWizardKind::MeasurementPricingFile),
                                                 MakeParams(TQuantityWizardKind::ProgressPayment)};
  return params[int(kind)];
}

// DefineTables reads kind_ and params_, so it can run only after both are initialised. From here
// on the tables exist with their fields but without rows, even before SetActive.
TQuantityImport::TQuantityImport(TQuantityWizardKind kind) : kind_(kind), params_(QuantityWizardParams(kind)) {
  DefineTables();
  relation_ = std::make_unique<TRelationID>(TBSourceGCSRelation, TBImportGCS);
}

TQuantityImport::~TQuantityImport() = default;

// Creates every working table anew and empty. Each one is closed and its field definitions are
// cleared first, so the method can run again at every activation and deactivation.
void TQuantityImport::DefineTables() {
  const bool measurement = MatchesByIdentity(kind_);
  auto tree = [&](db::MemTable& t, const QString& name, bool counts) {
    t.Close();
    t.ClearFieldDefs();
    t.SetName(name);
    for (const char* f : {"Key", "Parent", "Foreignkey", "Name"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    for (const char* f : {"IsSEL", "RelationID", "Leve"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Integer);
    // Only the source tree and its relation copy have count fields; LoadTree looks for
    // FBFXMatchCount to tell whether it has counts to write.
    if (counts) {
      t.AddFieldDef(QStringLiteral("FBFXMatchCount"), db::FieldType::Integer);
      t.AddFieldDef(params_.itemCountFields[0], db::FieldType::Integer);
      t.AddFieldDef(QStringLiteral("CSXMMatchCount"), db::FieldType::Integer);
      t.AddFieldDef(params_.itemCountFields[1], db::FieldType::Integer);
    }
    if (params_.fullPaths) t.AddFieldDef(QStringLiteral("FullPath"), db::FieldType::Text, 500);
    if (measurement) {
      t.AddFieldDef(QStringLiteral("DataID"), db::FieldType::Text, 200);
      t.AddFieldDef(QStringLiteral("GUIDC"), db::FieldType::Text, 200);
    }
    t.CreateDataSet();
  };
  tree(TBSourceGCS, QStringLiteral("TBSourceGCS"), true);
  TBSourceGCSRelation.Close();
  TBSourceGCSRelation.SetName(QStringLiteral("TBSourceGCSRelation"));
  // The fields are copied from TBSourceGCS, which must therefore be defined before; TakeTicks
  // later loads rows of that table into this one.
  TBSourceGCSRelation.CopyStructure(TBSourceGCS);
  TBSourceGCSRelation.CreateDataSet();
  tree(TBImportGCS, QStringLiteral("TBImportGCS"), false);

  auto bills = [&](db::MemTable& t, const QString& name, bool source) {
    t.Close();
    t.ClearFieldDefs();
    t.SetName(name);
    for (const char* f : {"Key", "Foreignkey", "Code", "Name", "Unit"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    // The two sides choose their quantity type separately. In the MeasurementPricingFile kind the
    // source column is a float while the imported one is text of 100 characters, and
    // SourceQuantity converts between them.
    const bool text = source ? params_.sourceQuantity == TQuantityKeeping::Text : params_.importQuantityText;
    t.AddFieldDef(kGCL, text ? db::FieldType::Text : db::FieldType::Float, text ? (source ? 50 : 100) : 0);
    t.AddFieldDef(kProID, db::FieldType::Integer);
    for (const char* f : {"Parent", "Relation", "Child"}) t.AddFieldDef(QLatin1String(f), db::FieldType::Text, 100);
    if (source && params_.matchRowsCarryGUIDA) t.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text, 200);
    if (measurement) t.AddFieldDef(QStringLiteral("GUIDC"), db::FieldType::Text, 200);
    if ((!source && params_.oneImportTable) || kind_ == TQuantityWizardKind::MeasurementPricingFile)
      t.AddFieldDef(QStringLiteral("QDType"), db::FieldType::Integer);
    t.CreateDataSet();
  };
  for (int p : {kItemBill, kMeasures}) {
    bills(TBSourceQD[p], params_.sourceTables[p], true);
    if (!params_.importTables[p].isEmpty()) bills(TBImportQD[p], params_.importTables[p], false);
  }
}

void TQuantityImport::SendControls(bool enabled) {
  // Without a window handle, or in a kind that does not use the message, the direct switch is
  // tried; if that is not set either, nothing happens.
  if (params_.usesControlsMessage && FormHandle) {
    sys::SendMessage(FormHandle, WM_WORKERFEEDBACK, enabled ? 1 : 0, 0);
    return;
  }
  if (EnableControls) EnableControls(enabled);
}

// A call that does not change the state does nothing. Otherwise the old rows are dropped in both
// directions, and for false that is all. active_ becomes true only after Load has finished, so an
// import whose loading failed counts as inactive and the next SetActive(true) tries again.
void TQuantityImport::SetActive(bool active) {
  if (active == active_) return;
  SendControls(false);
  // Switches the controls on again on every way out, also when an error from Load passes through
  // to the caller.
  auto enable = qScopeGuard([this] { SendControls(true); });
  active_ = false;
  DefineTables();
  if (!active) return;
  if (!params_.loadErrorsCaught) {
    Load();
    active_ = true;
    return;
  }
  try {
    Load();
    active_ = true;
  } catch (const std::exception& error) {
    const QString routine = params_.routine + QStringLiteral(".TOption.SetActive");
    const QString text = ErrorText(error);
    WriteLog(routine, text);
    // The controls must work again before the message box opens, not only after it is closed.
    // Dismissing the guard keeps them from being switched on a second time.
    enable.dismiss();
    SendControls(true);
    ShowMessageBox(routine + QStringLiteral("\n") + text, 3);
  }
}

void TQuantityImport::Load() {
  // Filled by LoadSourceBills, one map per part, with the number of items per unit Foreignkey.
  // Kinds without countsOnLoad pass null to LoadTree, and their trees start with 0.
  QHash<QString, int> counts[2];
  for (int p : {kItemBill, kMeasures}) LoadSourceBills(p, counts[p]);
  LoadTree(SourceGCS, TBSourceGCS, params_.countsOnLoad ? counts : nullptr);
  LoadTree(ImportGCS, TBImportGCS, nullptr);
  for (int p : {kItemBill, kMeasures})
    if (!params_.importTables[p].isEmpty()) LoadImportBills(p);
}

void TQuantityImport::LoadSourceBills(int part, QHash<QString, int>& counts) {
  const TQDRelation& r = SourceQD[part];
  db::MemTable& t = TBSourceQD[part];
  // A part the caller has not bound stays an empty table.
  if (!r.DataSet) return;
  const db::DataSet& data = *r.DataSet;
  const db::ControlsDisabled off(t);
  const QVariant unmatched = UnmatchedQuantity();
  for (int row = 0; row < data.RecordCount(); ++row) {
    t.Append();
    if (params_.matchRowsCarryGUIDA) Set(t, QStringLiteral("GUIDA"), BoundText(data, row, QStringLiteral("GUIDA")));
    Set(t, kKey, BoundText(data, row, r.KeyField));
    Set(t, kParent, BoundText(data, row, r.ParentField));
    Set(t, kForeignkey, BoundText(data, row, r.ForeignkeyField));
    Set(t, QStringLiteral("Code"), BoundText(data, row, r.CodeField));
    Set(t, QStringLiteral("Name"), BoundText(data, row, r.NameField));
    Set(t, QStringLiteral("Unit"), BoundText(data, row, r.UnitField));
    Set(t, kChild, BoundText(data, row, r.ChildField));
    // The caller's own quantity is not read; each row starts with the unmatched mark of its kind:
    // -1, no value or empty text.
    Set(t, kGCL, unmatched);
    // Text that is not a number gives ProID 0. Such a row is loaded, but it is neither counted as
    // an item (1) nor handed over as a match row (2).
    const int proID = rtl::StrToIntDef(BoundText(data, row, r.ProIDField).trimmed(), 0);
    Set(t, kProID, proID);
    Set(t, kRelation, QString());
    if (MatchesByIdentity(kind_)) Set(t, QStringLiteral("GUIDC"), BoundText(data, row, QStringLiteral("GUIDC")));
    if (kind_ == TQuantityWizardKind::MeasurementPricingFile)
      Set(t, QStringLiteral("QDType"), rtl::StrToIntDef(BoundText(data, row, r.QDTypeField).trimmed(), 0));
    t.Post();
    // A unit whose rows have ProID 0, 1, 1 and 2 gets the count 2.
    if (proID == 1) ++counts[BoundText(data, row, r.ForeignkeyField)];
  }
  t.First();
}

void TQuantityImport::LoadTree(const TGCSRelation& r, db::MemTable& t, const QHash<QString, int> counts[2]) {
  if (!r.DataSet) return;
  const db::DataSet& data = *r.DataSet;
  {
    const db::ControlsDisabled off(t);
    const bool hasCounts = t.FindField(QStringLiteral("FBFXMatchCount")) != nullptr;
    for (int row = 0; row < data.RecordCount(); ++row) {
      const QString foreign = BoundText(data, row, r.ForeignkeyField);
      t.Append();
      // In both fields -1 means none: not paired and not ticked. TakeTicks writes 1 for a tick.
      Set(t, kRelationIDField, -1);
      Set(t, kIsSEL, -1);
      Set(t, QStringLiteral("Name"), BoundText(data, row, r.NameField));
      Set(t, kKey, BoundText(data, row, r.KeyField));
      Set(t, kParent, BoundText(data, row, r.ParentField));
      Set(t, kForeignkey, foreign);
      Set(t, QStringLiteral("Leve"), rtl::StrToIntDef(BoundText(data, row, r.LeveField).trimmed(), 0));
      if (hasCounts) {
        Set(t, QStringLiteral("FBFXMatchCount"), 0);
        Set(t, QStringLiteral("CSXMMatchCount"), 0);
        for (int p : {kItemBill, kMeasures}) Set(t, params_.itemCountFields[p], counts ? counts[p].value(foreign, 0) : 0);
      }
      if (MatchesByIdentity(kind_)) {
        Set(t, QStringLiteral("DataID"), OptionalText(data, row, QStringLiteral("DataID")));
        Set(t, QStringLiteral("GUIDC"), OptionalText(data, row, QStringLiteral("GUIDC")));
      }
      t.Post();
    }
  }
  // Runs only when all rows are in, because a tree path needs the row's ancestors and these may
  // come later in the dataset.
  if (params_.fullPaths) TRelationID::FillFullPath(t);
  t.First();
}

void TQuantityImport::LoadImportBills(int part) {
  TQDRelation& r = ImportQD[part];
  db::MemTable& t = TBImportQD[part];
  if (!r.DataSet) return;
  // Switches off the filter of the caller's own dataset, so that rows it hides are loaded too. It
  // stays off afterwards.
  if (kind_ == TQuantityWizardKind::MeasurementPricingFile) r.DataSet->SetFiltered(false);
  const db::DataSet& data = *r.DataSet;
  const db::ControlsDisabled off(t);
  for (int row = 0; row < data.RecordCount(); ++row) {
    int qdType = 0;
    // The shared table uses the fixed field name QDType, and its rows of type 2 are left out. The
    // other branch reads the field the caller bound as QDTypeField and keeps every row.
    if (params_.oneImportTable) {
      qdType = rtl::StrToIntDef(BoundText(data, row, QStringLiteral("QDType")).trimmed(), 0);
      if (qdType == 2) continue;
    } else if (kind_ == TQuantityWizardKind::MeasurementPricingFile) {
      qdType = rtl::StrToIntDef(BoundText(data, row, r.QDTypeField).trimmed(), 0);
    }
    t.Append();
    Set(t, kKey, BoundText(data, row, r.KeyField));
    Set(t, kParent, BoundText(data, row, r.ParentField));
    Set(t, kForeignkey, BoundText(data, row, r.ForeignkeyField));
    Set(t, QStringLiteral("Code"), BoundText(data, row, r.CodeField));
    Set(t, QStringLiteral("Name"), BoundText(data, row, r.NameField));
    Set(t, QStringLiteral("Unit"), BoundText(data, row, r.UnitField));
    const QString quantity = BoundText(data, row, r.GCLField);
    // Kept as text, an unreadable quantity can still be told from a real 0 when SourceQuantity
    // converts it. In a float column it becomes 0 at once.
    if (params_.importQuantityText) Set(t, kGCL, quantity);
    else Set(t, kGCL, rtl::StrToFloatDef(quantity.trimmed(), 0));
    Set(t, kProID, rtl::StrToIntDef(BoundText(data, row, r.ProIDField).trimmed(), 0));
    Set(t, kRelation, QString());
    // ChildField is read only in the identity kinds, so the datasets of the other kinds need not
    // have it.
    Set(t, kChild, MatchesByIdentity(kind_) ? BoundText(data, row, r.ChildField) : QString());
    if (MatchesByIdentity(kind_)) Set(t, QStringLiteral("GUIDC"), BoundText(data, row, QStringLiteral("GUIDC")));
    if (t.FindField(QStringLiteral("QDType"))) Set(t, QStringLiteral("QDType"), qdType);
    t.Post();
  }
  t.First();
}

QVariant TQuantityImport::UnmatchedQuantity() const {
  switch (params_.sourceQuantity) {
    case TQuantityKeeping::MinusOne: return -1.0;
    case TQuantityKeeping::NoValue: return QVariant();
    case TQuantityKeeping::Text: return QString();
  }
  return {};
}

// Brings an imported quantity into the type of the source column. A text column takes the value as
// text, and a float passes unchanged. Imported text is parsed: "12.5" gives 12.5, while "abc"
// gives no value, which looks the same as an unmatched row in the NoValue kind.
QVariant TQuantityImport::SourceQuantity(const QVariant& imported) const {
  if (params_.sourceQuantity == TQuantityKeeping::Text) return db::ValueToText(imported);
  if (!params_.importQuantityText) return imported;
  double value = 0;
  return rtl::TryStrToFloat(db::ValueToText(imported), value) ? QVariant(value) : QVariant();
}

// ---- stages ----

void TQuantityImport::SetStages(const QStringList* stages, const QString& chosenKey) {
  // Both checks come before the lists are cleared, so a refused call leaves the earlier stages and
  // choice in place.
  if (!stages) throw TImportError(QStringLiteral("AJDCollection Is Null"));
  if (stages->isEmpty()) throw TImportError(QStringLiteral("AJDCollection.Count=0"));
  Stages.clear();
  ChosenStages.clear();
  for (const QString& line : *stages) {
    // Splits at the first equals sign: "3=A=B" gives key "3" and name "A=B". A line without one is
    // a key with an empty name.
    const int equals = line.indexOf(u'=');
    Stages.push_back({equals < 0 ? line : line.left(equals), equals < 0 ? QString() : line.mid(equals + 1)});
  }
  // An unknown key leaves no stage chosen. Only the key is stored, so with duplicate keys the
  // choice is the same whether the loop stops at the first or runs on.
  for (const auto& [key, name] : Stages)
    if (key == chosenKey) {
      ChosenStages = {key};
      if (!params_.singleCallback) break;
    }
}

void TQuantityImport::ToggleStage(const QString& key) {
  // Here a second call with the same key keeps it chosen, while the other wizards remove it. Those
  // append new keys, so ChosenStages follows the order of choosing and not that of Stages.
  if (params_.singleCallback) {
    ChosenStages = {key};
    return;
  }
  if (!ChosenStages.removeOne(key)) ChosenStages << key;
}

// ---- the tick page ----

QString TQuantityImport::TakeTicks(const QHash<QString, bool>& tickedByKey) {
  bool any = false;
  {
    const db::ControlsDisabled off(TBSourceGCS);
    const int key = TBSourceGCS.FieldIndex(kKey);
    const int isSel = TBSourceGCS.FieldIndex(kIsSEL);
    for (int r = 0; r < TBSourceGCS.RecordCount(); ++r) {
      // A key missing from the map counts as not ticked. A row is written only when its mark
      // changes; as all start at -1, the first pass touches just the ticked rows.
      const bool ticked = tickedByKey.value(Text(TBSourceGCS, r, key), false);
      any = any || ticked;
      if (TBSourceGCS.RowValue(r, isSel).toInt() != (ticked ? 1 : -1)) SetAt(TBSourceGCS, r, kIsSEL, ticked ? 1 : -1);
    }
    TBSourceGCS.First();
  }
  // The cleared ticks are already stored at this point, but the relation table and the pairings
  // are still those of the last successful call.
  if (!any) return QStringLiteral("请选择需要导入工程量的单位");
  {
    const db::ControlsDisabled off(TBImportGCS);
    // Drops the pairing on the imported side. The source side gets its RelationID values from
    // TBSourceGCS in the reload below, where LoadTree set them to -1.
    for (int r = 0; r < TBImportGCS.RecordCount(); ++r) SetAt(TBImportGCS, r, kRelationIDField, -1);
    TBImportGCS.First();
  }
  // The tree's own filter is saved because the copy borrows the filter to pick the ticked rows;
  // both its text and its state are put back after it.
  const QString filter = TBSourceGCS.Filter();
  const bool filtered = TBSourceGCS.Filtered();
  TBSourceGCS.SetFilter(QStringLiteral("IsSEL=1"));
  TBSourceGCS.SetFiltered(true);
  TBSourceGCSRelation.LoadFromDataSet(TBSourceGCS, true);
  TBSourceGCS.SetFilter(filter);
  TBSourceGCS.SetFiltered(filtered);
  TBSourceGCSRelation.First();
  // With the pairs gone the numbering starts over, so that the next pair can be number 1 again,
  // the one HasPairs looks for.
  relation_->ResetLastNumber();
  return {};
}

bool TQuantityImport::HasPairs() const {
  return TBSourceGCSRelation.FindRow(kRelationIDField, 1) >= 0;
}

void TQuantityImport::CountBillItems() {
  for (int p : {kItemBill, kMeasures}) {
    // ShowUnitBills may have left the table filtered to one unit; without this the other units
    // would be counted as having no items.
    TBSourceQD[p].SetFiltered(false);
    CountBillRowsToTree(TBSourceGCSRelation, TBSourceQD[p], params_.itemCountFields[p]);
  }
}

void TQuantityImport::ShowUnitBills() {
  // With no current unit the contradictory condition hides every row. Otherwise the unit's items
  // (ProID 1) and match rows (ProID 2) are shown, and rows with another ProID, such as 0, stay
  // hidden.
  const QString filter =
      TBSourceGCSRelation.IsEmpty()
          ? QStringLiteral("Key='' And Key<>''")
          : QStringLiteral("Foreignkey = ") + FilterLiteral(TBSourceGCSRelation.FieldByName(kForeignkey).AsString()) +
                QStringLiteral(" AND (ProID=1 OR ProID=2)");
  for (int p : {kItemBill, kMeasures}) {
    TBSourceQD[p].SetFilter(filter);
    TBSourceQD[p].SetFiltered(true);
  }
}

// ---- finishing ----

void TQuantityImport::CheckCallbacks() const {
  // This wizard needs OnComplete even if OnCompletes is set, because Complete calls nothing else
  // for it. The others can do with either one.
  if (params_.singleCallback) {
    if (!OnComplete) throw TImportError(QStringLiteral("Option.OnComplete为Null"));
  } else if (!OnCompletes && !OnComplete) {
    throw TImportError(QStringLiteral("Option.OnCompletes 和 Option.OnComplete 都为 Null"));
  }
}

bool TQuantityImport::Complete(int skipExisting) {
  // Checked first, so that a missing callback raises its error before OnBeforeComplete has run or
  // a filter has changed.
  CheckCallbacks();
  if (!params_.singleCallback && OnBeforeComplete) OnBeforeComplete();
  for (int p : {kItemBill, kMeasures}) {
    // The callbacks receive the working tables themselves, and this filter is what limits them to
    // match rows. It replaces the filter of ShowUnitBills, so the rows of all units are handed
    // over, and it stays on afterwards.
    TBSourceQD[p].SetFilter(QStringLiteral("ProID=2"));
    TBSourceQD[p].SetFiltered(true);
    TBSourceQD[p].First();
  }
  if (params_.singleCallback) {
    // Empty when no stage is chosen. In the return below, a false result for the item bill ends
    // the work: the measures are then not handed over. OnAfterComplete is not called on this path.
    const QString stage = ChosenStages.value(0);
    return OnComplete(TBSourceQD[kItemBill], stage, skipExisting) && OnComplete(TBSourceQD[kMeasures], stage, skipExisting);
  }
  // OnCompletes takes precedence when both are set and gets the two parts in one call; OnComplete
  // is called once per part, with "0" for the item bill and "1" for the measures. Their results
  // are not used, so this path returns true unless something throws.
  if (OnCompletes) {
    OnCompletes(TBSourceQD[kItemBill], TBSourceQD[kMeasures], QString(), QuantityKind, skipExisting);
  } else {
    OnComplete(TBSourceQD[kItemBill], QStringLiteral("0"), skipExisting);
    OnComplete(TBSourceQD[kMeasures], QStringLiteral("1"), skipExisting);
  }
  if (OnAfterComplete) OnAfterComplete();
  return true;
}
