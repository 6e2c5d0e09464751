#pragma once
// The report centre's state, apart from its window: the four module pages (groups, report lists,
// selection panels) and the objects a report run shares (the invisible report control, the report
// sheets, the query cache, the run list and the current entry, printdatasource.ini, the field and
// system-field queries, the counters of the callbacks). One exists while the report centre window
// does; the callbacks, which the engine and the Report library call without context, reach it
// through ReportCentre().
#include "app/reports/uReportInfo.h"
#include "app/reports/uReportSheet.h"
#include "app/reports/uReportTypes.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TReportControl;
namespace sys {
class IniFile;
}

// Combo entries of the selection panels.
struct TRptHTInfo {
  QString GUIDA, Code, NAME, IsHTQD;
};
struct TJDZFPeriodInfo {
  QString GUIDA, GUIDB, NAME;
  int Period = 0;
  QString HTGUID;
};
struct TJLGL_GCLManage {
  QString GUIDA, GUIDB, HTGUID, NAME;
  int ProType = 0;
  QString DefAttrib, ShowAttrib;
};

// A combo's items with the entries they carry; Index −1 shows no selection.
template <class Entry>
struct TEntryCombo {
  QStringList Items;
  std::vector<std::unique_ptr<Entry>> Entries;
  int Index = -1;
  void Clear() {
    Items.clear();
    Entries.clear();
    Index = -1;
  }
  void Add(const QString& text, std::unique_ptr<Entry> entry) {
    Items << text;
    Entries.push_back(std::move(entry));
  }
  const Entry* At(int index) const {
    return index >= 0 && index < int(Entries.size()) ? Entries[size_t(index)].get() : nullptr;
  }
  const Entry* Selected() const { return At(Index); }
  QString Text() const { return Index >= 0 && Index < Items.size() ? Items[Index] : QString(); }
};

// A query of the cache with the scope it was built for; one stored with its statement is read at
// its first use, so a run whose reports read none of the cache reads nothing for it.
struct TCachedQuery {
  std::unique_ptr<db::Query> query;
  QString scope;
  QString statement;  // still to be opened; empty once open, or for a query stored open
};

class TReportCentre {
 public:
  TReportCentre();
  ~TReportCentre();
  TReportCentre(const TReportCentre&) = delete;
  TReportCentre& operator=(const TReportCentre&) = delete;

  // ---- module pages ----
  int CurrentModule = 1;
  db::MemTable& ReportList(int module) { return lists_[size_t(module - 1)]; }
  db::MemTable& CurrentList() { return ReportList(CurrentModule); }
  // The measurement page's stage-count variants.
  db::MemTable VariantList;
  QStringList& Groups(int module) { return groups_[size_t(module - 1)]; }
  int GroupIndex(int module) const { return groupIndex_[size_t(module - 1)]; }
  QString GroupText(int module) const;
  QString ModuleFolder(int module) const { return moduleFolders_[size_t(module - 1)]; }
  // The group folder of the selected group (the module folder itself without one).
  QString GroupPath(int module) const;

  // The module's groups with the default group selected (the first when it is missing).
  void LoadReportGroup(int module, const QString& defaultGroup);
  // Selects a group (−1: none) and loads its list, as the group combo's change does.
  void SelectGroup(int module, int index);
  void LoadReportList(const QString& groupPath, int module);
  // The default group of config.ini [Report].
  static QString DefaultGroup(int module);
  // Told when a module's groups or selected group changed.
  std::function<void(int module)> OnGroupsChanged;
  // Told when a list was loaded again (the window expands its tree).
  std::function<void(int module)> OnListLoaded;

  // Check marks: the focused row of the page's list toggled and spread down and up; every row
  // set.
  void ToggleReportCheck(int module);
  void SetAllChecks(int module, int value);
  // Loads every page's groups and lists again, keeping group, checks and focus by report name.
  void RefreshReportLists();

  // What the report list's pop-up menu allows.
  struct TPopupState {
    bool current = false;  // the focused row is a report
    bool checked = false;  // some report is ticked
  };
  TPopupState PopupEnabling(int module);

  // ---- selection panels ----
  std::array<TEntryCombo<TRptHTInfo>, 3> ContractCombos;  // modules 1-3
  TEntryCombo<TJDZFPeriodInfo> PeriodCombo;
  TEntryCombo<TJLGL_GCLManage> ClassCombo;
  TEntryCombo<TJLGL_GCLManage> DetailClassCombo;
  // The selection trees; closed until their data are loaded.
  db::Query UnitTree[3];        // 【子项工程】 of modules 1-3
  db::Query MaterialTree[2];    // 【材料分类】 of modules 1-2
  db::Query StageList;          // 【阶段信息】
  int PoolType = -1;            // 台账类型条件: 0-3, −1 none
  bool PoolShowSon = true;      // 显示子项信息
  QString MeasurementClassKey;  // the class whose units and stages are loaded
  QString JdzfLoadedPeriod;     // the period whose trees page 1 shows
  // Told when a selection tree was loaded (the window expands it).
  std::function<void(db::DataSet& tree)> OnTreeLoaded;

  // ---- shared run objects ----
  std::unique_ptr<TReportControl> Control;
  TReportSheet Sheet;
  TReportSheet SecondSheet;
  std::map<FReportQueryDicType, TCachedQuery> QueryCache;
  std::unique_ptr<TReportInfo> CurrentReport;
  std::vector<std::unique_ptr<TReportInfo>> RunList;
  std::unique_ptr<sys::IniFile> PrintDataSource;
  std::unique_ptr<db::Query> RptFieldIni;
  std::unique_ptr<db::Query> SysFields;
  // The run's scope key: the contract or classification the last passing check confirmed.
  QString ScopeKey;

  // The counters and switches of the callbacks.
  bool PreviewStop = false;
  int DetailRowCounter = 0;
  int NumberingBase = 1;
  int NextReportIndex = 0;

  // A new field list query on the project ("Select * From RptFieldIni") and an empty cache, as
  // when the window was opened on a project.
  void ModuleOpened();
  // The field list reopened (creating the query when there is none).
  void ReopenRptFieldIni();
  // Every cached query freed.
  void ClearQueryCache();
  // Stores a query under a key, freeing the one it replaces; with a statement, the query (on the
  // project) is opened on it by its first CachedQuery.
  void StoreCachedQuery(FReportQueryDicType key, std::unique_ptr<db::Query> query, const QString& scope,
                        const QString& statement = QString());
  // The query cached under the key for the scope, opened now if it was not yet; nullptr without one.
  db::Query* CachedQuery(FReportQueryDicType key, const QString& scope);

 private:
  std::array<db::MemTable, kReportModuleCount> lists_;
  std::array<QStringList, kReportModuleCount> groups_;
  std::array<int, kReportModuleCount> groupIndex_{-1, -1, -1, -1};
  std::array<QString, kReportModuleCount> moduleFolders_;
};

// The report centre of the running program; null while there is none.
TReportCentre* ReportCentre();
// Tells the running centre's window that a selection tree was loaded; nothing without a centre.
void TellTreeLoaded(db::DataSet& tree);

// The report system fields (RptSysField: Name, Value, Field) in the centre's query, changed in
// memory only: opened (with "结算工程名称" set to the project name), one set by name (a name
// without a row does nothing), and the values of a project-notes table copied by Field.
void OpenReportSysFields();
void SetSysFieldValue(const QString& name, const QString& value);
// The data builders' name for the same setting.
void SetReportSysField(const QString& name, const QString& value);
void FillReportSysFieldsFromTable(const QString& tableName, const QString& guide);
// All system fields as (name, value), in order.
TReportSysFieldArray ReportSysFieldSnapshot();
// One system field's value; empty for a name without a row.
QString ReportSysFieldValue(const QString& name);
