#pragma once
// The base of the module windows and of most dialogs: datasets loaded from SQL, rows marked as the
// user edits them (IsDrf, dataset Tag, ProjectModified), marked rows written back, notifications
// by window message, and per-window settings.
#include "app/shell/uRowSaving.h"
#include "app/tools/uDefine.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/sys/WindowMessages.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class TAnnexFileSwap;
class TConfig;
class TfmShowProgress;
namespace widgets {
class GridView;
}

// Set to 1 when the user changes project data; the main window clears it when it saves the
// project file and asks about unsaved changes on close.
extern int ProjectModified;

// What ReadAnnexInfo reads of an annex row; all empty when there is none.
struct TAnnexInfo {
  QString Address, Source, Date, Size, NewName, Name, JsonName;
};

class TfmBaseForm : public QDialog {
  Q_OBJECT
 public:
  explicit TfmBaseForm(QWidget* parent = nullptr);
  ~TfmBaseForm() override;

  // The window's message handle, registered under its class name on first use.
  sys::WindowHandle Handle();

  // Set by OpenModuleForm for windows hosted on a tab page.
  bool CloseOnEsc = true;
  int PageIndex = 0;
  int OperType = 0;
  int FormTag = 0;
  int IEditID = 0;
  int BillType = 0;
  bool ShownOnce = false;
  QString RecordGUID;
  QString FTableName;
  QString ModuleName;
  QString ModuleCaption;

  std::vector<TDataList> DataLists;
  QHash<QString, TSelfData> SelfDataCache;

  db::Query* qryBase;
  QAction* actEsc;
  QAction* actReLoad;
  QAction* actSaveData;

  // The virtual operations, in their order.
  virtual void ModuleShown() {}
  virtual void ModuleOpened() {}
  virtual void LoadData() {}
  virtual void SaveData() {}
  virtual bool CanSaveData() { return true; }
  virtual void CollectDataLists() {}
  virtual void AfterSaveData() {}
  virtual void SaveModuleData() {}
  virtual void DoMsgInfo(const TMsgInfoEvent& event) { Q_UNUSED(event); }
  virtual void AfterSaveDataSet(db::DataSet& dataSet) { Q_UNUSED(dataSet); }

  // Window messages; descendants handle their own numbers and pass the rest on.
  virtual sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam);

  TConfig* GetConfig();
  void InitOnShow();
  // The project's date format (SysInfo.FormatDateStr) on every date editor of the window; their
  // dates stay.
  void ApplyDateFormat();
  bool ComponentsReady() const { return componentsReady_; }

  // A query of the window, in creation order; queries with a negative tag are never marked.
  db::Query* CreateQuery(const QString& name, int tag = 0);
  const std::vector<db::Query*>& Queries() const { return queries_; }
  // Attributes of a field, kept across reopening the dataset.
  void SetFieldAttr(db::DataSet& dataSet, const QString& fieldName, TFieldAttr attr);

  // The marking handlers. A row shown without a stored row (IsDrf -1) becomes new at its first edit;
  // every field of the dataset is then marked changed, so that the row is stored whole.
  void qryBaseNewRecord(db::DataSet& dataSet);
  void qryBaseAfterEdit(db::DataSet& dataSet);
  void qryBaseAfterPost(db::DataSet& dataSet);
  void qryBaseAfterDelete(db::DataSet& dataSet);

  // Writes the dataset's marked rows, then reopens it with the text unless it already shows it
  // (force, or a dataset on the reload list, reopens anyway). False when not reopened, also when
  // its rows could not be written (the dataset then keeps them).
  bool OpenSQLData(db::Query* dataSet, const QString& sql, bool force, const QString& table);
  // The same with values bound to the statement's named parameters: other values reopen it.
  bool OpenSQLData(db::Query* dataSet, const QString& sql, const db::Params& params, bool force, const QString& table);
  bool OpenSQLData(db::Query* query, const QString& sql);
  void InitSQLData(db::Query* query, const QString& table, const QString& tail, bool all);
  bool OpenQuerySQL(db::Query* query, const QString& sql);
  void RefreshQuery(db::DataSet* dataSet);
  void ExecSQLText(const QString& sql);
  bool ExecQuerySQL(const QString& sql);
  bool ExecSQL(const QString& sql);
  void ExecSQLParams(const QString& sql, const db::Params& params);

  // Row saving. Every writer returns true when its rows are in the database (committed, or
  // nothing to write) and false when an error rolled them back; the error is logged and shown, and
  // the rows keep their marks. Inside another caller's project transaction true means the rows went
  // into it; their marks are cleared only if its owner commits.
  void AddDataList(db::DataSet* dataSet, const QString& tableName);
  void AddDataListChecked(db::DataSet* dataSet, const QString& tableName, const TCheckField& checkField);
  bool SaveDataLists();
  // One list inside the caller's transaction; database errors propagate.
  void SaveDataList(const TDataList& list);
  bool ZCSaveData(db::DataSet* dataSet, const QString& tableName);
  bool ZCArrSaveData(const std::vector<db::DataSet*>& dataSets, const QStringList& tableNames, bool nameCheck);
  bool ZCArrSaveData(const std::vector<db::DataSet*>& dataSets, TfmShowProgress* progress,
                     const QStringList& tableNames);

  // ---- annex rows and list utilities ----
  // Annex files go into folders inside the project's annex folder under stored names that are single
  // names; a file is copied beside its place first and the file it replaces goes last, so a failed
  // copy keeps the old file and its row. Rows are found by comparing values in memory.
  // The writers below look at every row of the dataset with its controls off; afterwards its filter
  // text is back and switched on, also after an error.

  // Creates or updates the annex row of (item, owner, and the method when it is not 0) and copies
  // the source to targetFolder + fileName, unless it is that file (letter case aside): a new row
  // gets AutoID counter + 1, an existing one gives the counter its AutoID. The row is posted in the
  // dataset only. The previous file of the row (FJName) is deleted once one of the window's writers
  // has written the row and the project transaction has committed: until then the table still names
  // it, and a window that goes first leaves it where it is. A copy that fails, a name that is no
  // single name, or a file of that name that is not the row's own is shown as "文件被损坏！" and
  // changes neither the row nor a file: false.
  bool SaveAnnexFile(db::DataSet& annexDataSet, int fyid, int method, int& counter, const QString& targetFolder,
                     const QString& sourceFile, const QString& source, const QString& dateText,
                     const QString& sizeText, const QString& jsonName, const QString& newName,
                     const QString& fileName, const QString& ownerGuid, const QString& itemGuid);
  // Copies the source into the owner's system folder (ModuleName + "\系统文件夹\" below the annex
  // folder) under a name that no row of the same source kind and no entry of the folder has, and
  // writes the annex row of (owner, guidf, fyid) in the project transaction: guid and counter tell
  // the row. The row's previous file (FjNewName) is deleted once the transaction commits. A failed
  // copy is shown as "文件被损坏！" and fills no row: false. An error while the row is filled or
  // written rolls back and takes the copy away; one from writing reaches the caller after the filter
  // is back and the transaction has ended. `text` is not used.
  virtual bool AttachAnnexFile(const QString& text, db::DataSet& annexDataSet, QString& guid, int method,
                               int& counter, const QString& sourceFile, const QString& guidf,
                               const QString& ownerGuid, const QString& itemGuid, int source, int fyid);
  bool StoreAnnexFile(const QString& text, db::DataSet& annexDataSet, QString& guid, int method, int& counter,
                      const QString& sourceFile, const QString& guidf, const QString& ownerGuid,
                      const QString& itemGuid, int source, int fyid) {
    return AttachAnnexFile(text, annexDataSet, guid, method, counter, sourceFile, guidf, ownerGuid, itemGuid,
                           source, fyid);
  }
  // AttachAnnexFile for an owner's own annex (no GUIDF, item or method); a new row's AutoID follows
  // the highest of the dataset.
  bool SaveAnnexRecord(const QString& text, db::DataSet& annexDataSet, const QString& sourceFile,
                       const QString& ownerGuid, int source, int fyid);
  // The first row with FyID = fyid and GUIDC = item, read without touching the dataset's filter or
  // row; false, with empty fields, when there is none.
  bool ReadAnnexInfo(db::DataSet& annexDataSet, int fyid, const QString& itemGuid, TAnnexInfo& info);
  // Soft-deletes (IsDel -1) the file rows (FJType not 0, AutoID >= 0) of the key: kind 1 by GUIDD,
  // kind 2 by GUIDC. Folder rows stay; no file is touched.
  void DeleteAnnexRows(db::DataSet& annexDataSet, const QString& key, int kind);
  // Soft-deletes every row whose GUIDB is the owner.
  void DeleteRowsByGUIDB(db::DataSet& dataSet, const QString& owner);
  // Makes the detail rows and the annexes follow the list's current row (its GUIDA goes to guid):
  // the detail dataset is filtered to the row's live children (three blank ones are appended when
  // it has none and the key is not blank), the annexes to the row's live annexes, the window's
  // annex window is told (2093, the number as MsgValueA) and the root folders are looked up. The
  // filters stay; the registry's current row is kept.
  void SyncDetailRows(db::DataSet& listDataSet, db::DataSet* detailDataSet, int number, int& rowCounter,
                      QString& guid, widgets::GridView* view, db::DataSet& annexDataSet);
  void ShowOwnerDetail(db::DataSet& listDataSet, db::DataSet* detailDataSet, int number, int& rowCounter,
                       QString& guid, widgets::GridView* view, db::DataSet& annexDataSet) {
    SyncDetailRows(listDataSet, detailDataSet, number, rowCounter, guid, view, annexDataSet);
  }
  void SyncDetailAndAnnexes(db::DataSet& listDataSet, db::DataSet* detailDataSet, int number, int& rowCounter,
                            QString& guid, widgets::GridView* view, db::DataSet& annexDataSet) {
    SyncDetailRows(listDataSet, detailDataSet, number, rowCounter, guid, view, annexDataSet);
  }
  // Filters the annexes to the owner's live rows, tells the window's annex window (1126, MsgType 2)
  // and looks up the root folders. A blank owner does nothing. The source kind some callers give is
  // not used: an annex dataset holds the rows of its own kinds.
  void FilterByGUIDDAndNotify(db::DataSet& annexDataSet, const QString& owner);
  void FilterByGUIDDAndNotify(db::DataSet& annexDataSet, const QString& owner, int source) {
    Q_UNUSED(source);
    FilterByGUIDDAndNotify(annexDataSet, owner);
  }
  // Empties every named query of the window that shows rows, in memory only: nothing is left to be
  // deleted from its table and nothing is marked as a user's edit.
  void DeleteAllQueryRows();
  // The same for one dataset.
  void DeleteQueryRows(db::DataSet& dataSet);
  // Closes every named query that has rows and detaches it from the connection.
  void CloseAllQueries();
  // Closes every query still open, without saving: a derived window whose close handlers use its
  // own members calls it in its destructor, while it is still whole.
  void CloseOpenQueries();
  // Writes OperType, BillType, IEditID and the operation id into AOperType, ABillType, AIEditID and
  // AOperID of every row (where the fields exist); the filter is switched off and stays off, the
  // cursor comes back to its row.
  void StampOperationFields(db::DataSet& dataSet, int operationId, bool disableControls);
  // Posts the view's dataset and focuses the record at the index, when the view has records;
  // errors are ignored.
  static void FocusGridRecord(widgets::GridView* view, int index);

 protected:
  virtual void InitFormComponents();
  // Stops every grid, tree and vertical grid of the window from signalling. Each destructor that
  // empties a view or destroys a dataset a view shows calls it first: once destruction has begun,
  // no slot of the window may run on members that are already gone.
  void SilenceViews();
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void reject() override;
  // However a dialog ends (accept, a result, Esc), what is pending is written first.
  void done(int result) override;

 private:
  struct Suspend;
  void BindMarking(db::Query* query, bool withDelete);
  void AfterQueryOpen(db::DataSet& dataSet);
  TStatementRunner ProjectRunner(std::unique_ptr<db::Query>& holder);
  // Written marks are cleared at once; should the project transaction roll back, every edit is
  // marked again (ApplyMarksUntilRollback). Replaced annex files go once their rows commit.
  void ApplySaveMarks(TSaveMarks&& marks);
  // Ends the writer's part: marks of a failed part are dropped (the rows stay marked), the others
  // are applied until a rollback. True when the part succeeded and, for an owner, committed.
  bool EndSave(bool owner, int code, const QString& routine, TSaveMarks& marks);
  // The frame of the writers: begins the project transaction (a failure is reported with
  // `dataSetName` and gives false before anything runs), calls `begun`, runs `body`, ends the
  // transaction by its outcome and reports an exception with the dataset `body` named last.
  // `routine` names the transaction, `reportRoutine` the log line.
  bool SaveInTransaction(const QString& routine, const QString& reportRoutine, const QString& dataSetName,
                         const std::function<void(TSaveMarks& marks, QString& failedName)>& body,
                         const std::function<void()>& begun = {});
  // Both ZCArrSaveData writers.
  bool ArrSaveData(const std::vector<db::DataSet*>& dataSets, const QStringList& tableNames, TRowSaveRoutine routine,
                   bool nameCheck, TfmShowProgress* progress);
  void ReportSaveError(const QString& routine, const QString& dataSetName, const QString& error);
  bool EndTransaction(bool owner, int code, const QString& routine);

  sys::WindowHandle handle_ = 0;
  bool componentsReady_ = false;
  int markingSuspended_ = 0;
  std::unique_ptr<TConfig> config_;
  std::vector<std::unique_ptr<db::Query>> ownedQueries_;
  std::vector<db::Query*> queries_;
  QHash<db::DataSet*, QHash<QString, TFieldAttr>> fieldAttrs_;
  QHash<db::DataSet*, bool> tracked_;
  // Files SaveAnnexFile replaced, each waiting for the commit of its row.
  struct TReplacedAnnexFile {
    db::DataSet* dataSet;
    db::Bookmark row;
    std::shared_ptr<TAnnexFileSwap> swap;
  };
  std::vector<TReplacedAnnexFile> replacedAnnexFiles_;
};
