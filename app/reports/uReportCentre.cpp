/*
 * Holds the report lists, groups, query cache and system fields of one centre object, which the
 * free functions at the end reach through a file-local pointer. Loading runs from LoadReportGroup
 * through SelectGroup to LoadReportList, and the window hears of each stage through optional
 * callbacks. Modules are numbered from 1 while the arrays behind them start at 0, so a module must
 * lie between 1 and kReportModuleCount. The system-field functions change or return nothing until
 * OpenReportSysFields has opened their query.
 */
#include "app/reports/uReportCentre.h"

#include "app/reports/uMainReportEngine.h"
#include "app/reports/uReportList.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "platform/db/Connection.h"
#include "platform/sys/IniFile.h"
#include "report/engine/ReportControl.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so each user has to allow
// for null.
TReportCentre* current = nullptr;

// Ends a non-empty folder with a slash so that a file name can be appended directly. An empty
// AppDir stays empty, which turns "config.ini" into a relative path instead of one at the root.
QString AppFolder() {
  QString folder = AppDir;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

TReportCentre* ReportCentre() { return current; }

void TellTreeLoaded(db::DataSet& tree) {
  if (current && current->OnTreeLoaded) current->OnTreeLoaded(tree);
}

// The control must exist before the engine is installed on it. The pointer is set last, so
// ReportCentre() does not hand out this object while it is still being built.
TReportCentre::TReportCentre() {
  Control = std::make_unique<TReportControl>();
  Control->FPreviewStatus = true;
  Control->FDesignStatus = false;
  Control->hide();
  InstallMainReportEngine(*Control);
  for (int module = 1; module <= kReportModuleCount; ++module) CreateReportListTable(ReportList(module), module);
  // Built with module 3's number because LoadReportList fills it for that module alone.
  CreateReportListTable(VariantList, 3);
  CurrentReport = std::make_unique<TReportInfo>();
  PrintDataSource = std::make_unique<sys::IniFile>(ReportRootFolder() + QStringLiteral("/printdatasource.ini"));
  current = this;
}

TReportCentre::~TReportCentre() {
  // A centre built later has already taken over the pointer, and destroying an earlier one must
  // not clear it.
  if (current == this) current = nullptr;
  ClearQueryCache();
}

QString TReportCentre::GroupText(int module) const {
  const QStringList& groups = groups_[size_t(module - 1)];
  const int index = GroupIndex(module);
  // Index -1 and an index past the end both give an empty text, which GroupPath reads as "use the
  // module folder".
  return index >= 0 && index < groups.size() ? groups[index] : QString();
}

QString TReportCentre::GroupPath(int module) const {
  const QString group = GroupText(module);
  return group.isEmpty() ? ModuleFolder(module) : ModuleFolder(module) + u'/' + group;
}

// The key read in [Report] is the module's own name, so each module has its own default. An empty
// or unknown result is fine for LoadReportGroup, which then takes the first group.
QString TReportCentre::DefaultGroup(int module) {
  const sys::IniFile config(AppFolder() + QStringLiteral("config.ini"));
  return config.ReadString(QStringLiteral("Report"), ReportModule(module).name);
}

void TReportCentre::LoadReportGroup(int module, const QString& defaultGroup) {
  const QString folder = ReportModuleFolder(module);
  QCoreApplication::processEvents();
  QStringList names;
  // A failure is logged and shown but does not stop the method: names stays empty, and the module
  // ends up without groups.
  try {
    names = ReportGroupNames(folder);
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("TfmReportMain.LoadReportGroup"), text);
    ShowMessageBox(QStringLiteral("TfmReportMain.LoadReportGroup") + text, 3);
  }
  moduleFolders_[size_t(module - 1)] = folder;
  groups_[size_t(module - 1)] = names;
  // Reset before the callback, so that the window never pairs an index into the old names with the
  // new ones.
  groupIndex_[size_t(module - 1)] = -1;
  if (OnGroupsChanged) OnGroupsChanged(module);
  if (names.isEmpty()) return;
  // Stays 0, the first group, unless a name matches. Case is ignored: a default of "abc" picks
  // "ABC" at its own index.
  int target = 0;
  if (!defaultGroup.isEmpty()) {
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(defaultGroup, Qt::CaseInsensitive) == 0) {
        target = i;
        break;
      }
  }
  SelectGroup(module, target);
}

void TReportCentre::SelectGroup(int module, int index) {
  const QStringList& groups = groups_[size_t(module - 1)];
  // An index out of range is stored as -1, and the list below is then loaded from the module
  // folder itself. During LoadReportGroup the window is therefore told twice, first without a
  // selection and then with one.
  groupIndex_[size_t(module - 1)] = index >= 0 && index < groups.size() ? index : -1;
  if (OnGroupsChanged) OnGroupsChanged(module);
  LoadReportList(GroupPath(module), module);
}

void TReportCentre::LoadReportList(const QString& groupPath, int module) {
  db::MemTable& rows = ReportList(module);
  db::ControlsDisabled off(rows);
  // Drops a filter left from earlier use before rows are added, so the fresh list is not narrowed
  // by it.
  rows.SetFilter(QString());
  rows.SetFiltered(false);
  AddCategoryRows(rows, module);
  // Null tells AddTemplateFolderToList that the module keeps no variants; module 3's are emptied
  // first so they do not pile up over reloads.
  db::MemTable* variants = module == 3 ? &VariantList : nullptr;
  if (variants) variants->EmptyTable();
  AddTemplateFolderToList(groupPath, module, rows, variants);
  rows.First();
  if (OnListLoaded) OnListLoaded(module);
}

void TReportCentre::ToggleReportCheck(int module) {
  db::MemTable& rows = ReportList(module);
  if (rows.IsEmpty() || rows.RecNo() < 1) return;
  // Filter, switch and position are saved before the two propagation passes, which work on this
  // same table, and are put back at the end.
  const QString filter = rows.Filter();
  const bool filtered = rows.Filtered();
  const db::Bookmark at = rows.GetBookmark();
  // Only 1 counts as checked; 1 becomes 0 and any other value becomes 1.
  const int value = rows.FieldByName(QStringLiteral("IsSel")).AsInteger() == 1 ? 0 : 1;
  const QString key = rows.FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString parent = rows.FieldByName(QStringLiteral("GUIDB")).AsString();
  rows.Edit();
  rows.FieldByName(QStringLiteral("IsSel")).SetValue(value);
  rows.Post();
  // GUIDA is a row's key and GUIDB its parent's key. The last argument picks the direction: 1 goes
  // down from this row, 2 goes up. A top row has an empty GUIDB and skips the second pass.
  PropagateIsSelInMemTable(rows, key, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), value, 1);
  // Up from the parent: it is checked when any of its children is.
  if (!parent.isEmpty()) PropagateIsSelInMemTable(rows, parent, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), value, 2);
  rows.SetFilter(filter);
  rows.SetFiltered(!filter.isEmpty() || filtered);
  rows.GotoBookmark(at);
}

// Needs no propagation, since parents and children visited here get the same value.
void TReportCentre::SetAllChecks(int module, int value) {
  db::MemTable& rows = ReportList(module);
  db::ControlsDisabled off(rows);
  const db::Bookmark at = rows.GetBookmark();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    rows.Edit();
    rows.FieldByName(QStringLiteral("IsSel")).SetValue(value);
    rows.Post();
  }
  rows.GotoBookmark(at);
}

// Works in three passes over the modules: note the state of all, reload all, restore all. Noting
// must be finished first because LoadReportGroup replaces the rows and also lets pending events
// run.
void TReportCentre::RefreshReportLists() {
  struct Kept {
    QString group;
    QString focused;
    QStringList checked;
  };
  std::array<Kept, kReportModuleCount> kept;
  for (int module = 1; module <= kReportModuleCount; ++module) {
    db::MemTable& rows = ReportList(module);
    Kept& k = kept[size_t(module - 1)];
    k.group = GroupText(module);
    if (rows.RecNo() >= 1) k.focused = rows.FieldByName(QStringLiteral("ReportName")).AsString();
    const int sel = rows.FieldIndex(QStringLiteral("IsSel"));
    const int name = rows.FieldIndex(QStringLiteral("ReportName"));
    // Reads by row number instead of moving the cursor through the table.
    for (int r = 0; r < rows.RecordCount(); ++r)
      if (rows.RowValue(r, sel).toInt() == 1) k.checked << rows.RowValue(r, name).toString();
  }
  for (int module = 1; module <= kReportModuleCount; ++module) LoadReportGroup(module, kept[size_t(module - 1)].group);
  for (int module = 1; module <= kReportModuleCount; ++module) {
    const Kept& k = kept[size_t(module - 1)];
    db::MemTable& rows = ReportList(module);
    // If the old group has gone, the reload has chosen another one, whose reports must not inherit
    // these checks. A module that had no group is skipped too.
    if (!Groups(module).contains(k.group) || rows.IsEmpty()) continue;
    db::ControlsDisabled off(rows);
    if (!k.checked.isEmpty()) {
      QStringList terms;
      // Checked reports a and b give "( ReportName=a or  ReportName=b)", each name written as a
      // filter literal. A report that has since vanished matches nothing, and rows sharing a name
      // are all checked.
      for (const QString& name : k.checked) terms << QStringLiteral(" ReportName=") + FilterLiteral(name);
      rows.SetFilter(QStringLiteral("(") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")"));
      rows.SetFiltered(true);
      for (rows.First(); !rows.Eof(); rows.Next()) {
        rows.Edit();
        rows.FieldByName(QStringLiteral("IsSel")).SetValue(1);
        rows.Post();
      }
      rows.SetFiltered(false);
      rows.SetFilter(QString());
    }
    // The filter is off again here, so the focused report is found whether or not it was checked.
    if (!rows.Locate(QStringLiteral("ReportName"), k.focused)) rows.First();
  }
}

TReportCentre::TPopupState TReportCentre::PopupEnabling(int module) {
  db::MemTable& rows = ReportList(module);
  TPopupState state;
  // Read before the filter below can move the cursor. A row with an empty GUIDB is a heading, not
  // a report.
  state.current = rows.RecNo() >= 1 && !rows.FieldByName(QStringLiteral("GUIDB")).AsString().isEmpty();
  const QString filter = rows.Filter();
  const bool filtered = rows.Filtered();
  const db::Bookmark at = rows.GetBookmark();
  {
    // Controls stay disabled until the old filter and position are back, so the window does not
    // show the temporary filter. The inner block ends that before the return.
    db::ControlsDisabled off(rows);
    rows.SetFilter(QStringLiteral(" GUIDB<>'' And IsSel=1"));
    rows.SetFiltered(true);
    state.checked = rows.RecordCount() > 0;
    rows.SetFilter(filter);
    rows.SetFiltered(filtered);
    rows.GotoBookmark(at);
  }
  return state;
}

// A failed open is only logged, and the centre goes on with a query that holds no data. The cache
// is emptied in either case, since its queries belong to the project used before.
void TReportCentre::ModuleOpened() {
  RptFieldIni = std::make_unique<db::Query>();
  if (PrepareQuery(RptFieldIni.get())) {
    try {
      OpenProjectQuery(RptFieldIni.get(), QStringLiteral("Select * From RptFieldIni"));
    } catch (const std::exception& error) {
      WriteLog(QStringLiteral("TfmReportMain.ModuleOpened"), QString::fromUtf8(error.what()));
    }
  }
  ClearQueryCache();
}

// Unlike ModuleOpened, keeps an existing query object and leaves the cache alone.
void TReportCentre::ReopenRptFieldIni() {
  if (!RptFieldIni) RptFieldIni = std::make_unique<db::Query>();
  try {
    OpenProjectQuery(RptFieldIni.get(), QStringLiteral("Select * From RptFieldIni"));
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("TfmReportMain.DoMsgInfo"), QString::fromUtf8(error.what()));
  }
}

void TReportCentre::ClearQueryCache() { QueryCache.clear(); }

void TReportCentre::StoreCachedQuery(FReportQueryDicType key, std::unique_ptr<db::Query> query, const QString& scope,
                                     const QString& statement) {
  // Assigning over an entry destroys its old query, so a pointer CachedQuery gave out for this key
  // must not be used afterwards.
  QueryCache[key] = TCachedQuery{std::move(query), scope, statement};
}

// The cache keeps ownership of the returned query. An entry with another scope counts as absent
// but stays stored until it is replaced or cleared.
db::Query* TReportCentre::CachedQuery(FReportQueryDicType key, const QString& scope) {
  const auto found = QueryCache.find(key);
  if (found == QueryCache.end() || !found->second.query || found->second.scope != scope) return nullptr;
  TCachedQuery& cached = found->second;
  if (!cached.statement.isEmpty()) {
    cached.query->SetSQL(cached.statement);
    // An empty statement marks the query as read, so later calls return it without running it
    // again.
    cached.statement.clear();
    cached.query->Open();
  }
  return cached.query.get();
}

// ---- system fields ----

void OpenReportSysFields() {
  TReportCentre* centre = ReportCentre();
  if (!centre) return;
  if (!centre->SysFields) centre->SysFields = std::make_unique<db::Query>();
  db::Query& fields = *centre->SysFields;
  // The query object is reused between calls. Closing it first means that a failure below leaves
  // it inactive, and the other functions then do nothing.
  fields.Close();
  if (!PrepareQuery(&fields)) return;
  try {
    fields.SetSQL(QStringLiteral("Select Name, Value, Field From RptSysField Where Name<>''"));
    fields.Open();
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("OpenReportSysFields"), QString::fromUtf8(error.what()));
    return;
  }
  // Has to follow Open, because SetSysFieldValue ignores a query that is not active.
  SetSysFieldValue(QStringLiteral("结算工程名称"), ProjectTitle);
  fields.SetFiltered(false);
  fields.SetFilter(QString());
}

void SetReportSysField(const QString& name, const QString& value) { SetSysFieldValue(name, value); }

void SetSysFieldValue(const QString& name, const QString& value) {
  TReportCentre* centre = ReportCentre();
  if (!centre || !centre->SysFields || !centre->SysFields->Active()) return;
  db::Query& fields = *centre->SysFields;
  if (!fields.Locate(QStringLiteral("Name"), name)) return;
  fields.Edit();
  fields.FieldByName(QStringLiteral("Value")).SetValue(value);
  fields.Post();
}

void FillReportSysFieldsFromTable(const QString& tableName, const QString& guide) {
  TReportCentre* centre = ReportCentre();
  if (tableName.isEmpty() || !centre || !centre->SysFields || !centre->SysFields->Active()) return;
  db::Query& fields = *centre->SysFields;
  // All rows must be visible, or fields hidden by a filter would miss their new value.
  fields.SetFiltered(false);
  fields.SetFilter(QString());
  fields.First();
  // A table named by installation data is used only when the project has it.
  db::Query source;
  if (!PrepareQuery(&source) || !source.GetConnection()->TableExists(tableName)) return;
  // A table name cannot be bound as a parameter, so it is quoted as an identifier, while the guide
  // is bound.
  source.SetSQL(QStringLiteral("Select * From %1 Where GUIDE=:guide").arg(db::QuoteIdentifier(tableName)));
  source.SetParam(QStringLiteral("guide"), guide);
  source.Open();
  if (source.IsEmpty()) return;
  source.First();
  for (fields.First(); !fields.Eof(); fields.Next()) {
    // Field names the source column that supplies this row's Value. A row whose column the table
    // lacks keeps the value it had.
    const db::Field* column = source.FindField(fields.FieldByName(QStringLiteral("Field")).AsString());
    if (!column) continue;
    fields.Edit();
    fields.FieldByName(QStringLiteral("Value")).SetValue(column->AsString());
    fields.Post();
  }
  fields.First();
}

// Removes any filter so that the snapshot holds every row, then reads by row number without
// stepping the cursor.
TReportSysFieldArray ReportSysFieldSnapshot() {
  TReportSysFieldArray snapshot;
  TReportCentre* centre = ReportCentre();
  if (!centre || !centre->SysFields || !centre->SysFields->Active()) return snapshot;
  db::Query& fields = *centre->SysFields;
  fields.SetFiltered(false);
  fields.SetFilter(QString());
  const int name = fields.FieldIndex(QStringLiteral("Name"));
  const int value = fields.FieldIndex(QStringLiteral("Value"));
  for (int r = 0; r < fields.RecordCount(); ++r)
    snapshot.append({fields.RowValue(r, name).toString(), fields.RowValue(r, value).toString()});
  return snapshot;
}

// Builds a full snapshot on each call; code that needs many names should take one snapshot and
// search that. The first exact match wins, case included.
QString ReportSysFieldValue(const QString& name) {
  for (const auto& [n, value] : ReportSysFieldSnapshot())
    if (n == name) return value;
  return {};
}
