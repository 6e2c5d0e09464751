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
class TConfig;
class TfmShowProgress;

// Set to 1 when the user changes project data; the main window clears it when it saves the
// project file and asks about unsaved changes on close.
extern int ProjectModified;

// How the save routines treat a field (kept on the field: Tag, Origin).
struct TFieldAttr {
  bool required = false;   // a blank text or an integer 0 or less keeps the row from being written
  bool notStored = false;  // shown, never written
  bool keyOnSave = false;  // GUIDA only: a blank key is made when the row is saved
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

  // The marking handlers.
  void qryBaseNewRecord(db::DataSet& dataSet);
  void qryBaseAfterEdit(db::DataSet& dataSet);
  void qryBaseAfterPost(db::DataSet& dataSet);
  void qryBaseAfterDelete(db::DataSet& dataSet);

  // Writes the dataset's marked rows, then reopens it with the text unless it already shows it
  // (force, or a dataset on the reload list, reopens anyway). False when not reopened, also when
  // its rows could not be written (the dataset then keeps them).
  bool OpenSQLData(db::Query* dataSet, const QString& sql, bool force, const QString& table);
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

 protected:
  virtual void InitFormComponents();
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
  // Written marks are cleared when the project transaction commits, by whoever owns it; after a
  // rollback every edit keeps its mark.
  void ClearMarksAfterCommit(TSaveMarks&& marks);
  // Ends the writer's part: marks of a failed part are dropped (the rows stay marked), the others
  // wait for the commit. True when the part succeeded and, for an owner, committed.
  bool EndSave(bool owner, int code, const QString& routine, TSaveMarks& marks);
  // The frame of the writers: begins the project transaction (a failure is reported with
  // `dataSetName` and gives false before anything runs), calls `begun`, runs `body`, ends the
  // transaction by its outcome and reports an exception with the dataset `body` named last.
  // `routine` names the transaction, `reportRoutine` the log line.
  bool SaveInTransaction(const QString& routine, const QString& reportRoutine, const QString& dataSetName,
                         const std::function<void(TSaveMarks& marks, QString& failedName)>& body,
                         const std::function<void()>& begun = {});
  // Both ZCArrSaveData writers.
  bool ArrSaveData(const std::vector<db::DataSet*>& dataSets, const QStringList& tableNames, TRowWriter writer,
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
  // Marks of SaveDataList passes waiting for SaveDataLists' commit; null outside SaveDataLists.
  TSaveMarks* pendingMarks_ = nullptr;
};
