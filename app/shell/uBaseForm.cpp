#include "app/shell/uBaseForm.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uAnnexFileSwap.h"
#include "app/shell/uConfig.h"
#include "app/shell/uDateEditFormat.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uRowMarks.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableName.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/ColumnView.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/VerticalGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <memory>
#include <stdexcept>

int ProjectModified = 0;

// The writers' own edits (keys, marks) are not user edits: the marking handlers stand aside.
struct TfmBaseForm::Suspend {
  explicit Suspend(TfmBaseForm& f) : form(f) { ++form.markingSuspended_; }
  ~Suspend() { --form.markingSuspended_; }
  TfmBaseForm& form;
};

namespace {

void ProcessMessages() { QCoreApplication::processEvents(); }

void SendMainProgress(int msgType, int rowCount = 0) {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = msgType;
  event.RowCount = rowCount;
  SendMsgInfo(MainFormHandle(), WM_MAINPROGRESS, event);
}

}  // namespace

TfmBaseForm::TfmBaseForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("baseForm"));
  resize(1074, 520);
  setFont(widgets::SystemFont());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rtl::ToQColor(16115934));
  setPalette(pal);

  actEsc = new QAction(QStringLiteral("退出"), this);
  actEsc->setObjectName(QStringLiteral("actEsc"));
  actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
  actEsc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(actEsc);
  connect(actEsc, &QAction::triggered, this, &TfmBaseForm::reject);
  actReLoad = new QAction(QStringLiteral("重新加载"), this);
  actReLoad->setObjectName(QStringLiteral("actReLoad"));
  actSaveData = new QAction(QStringLiteral("保存数据"), this);
  actSaveData->setObjectName(QStringLiteral("actSaveData"));
  connect(actSaveData, &QAction::triggered, this, [this] { SaveDataLists(); });

  qryBase = CreateQuery(QStringLiteral("qryBase"));
  BindMarking(qryBase, true);
}

TfmBaseForm::~TfmBaseForm() {
  SilenceViews();
  // Rows never committed: the table may still name the replaced files, so both files stay.
  for (const TReplacedAnnexFile& file : replacedAnnexFiles_) file.swap->Release();
  CloseAllQueries();
  CloseOpenQueries();
  config_.reset();
}

void TfmBaseForm::CloseOpenQueries() {
  for (db::Query* q : queries_) {
    if (!q->Active()) continue;
    try {
      q->Close();
    } catch (...) {
    }
  }
}

void TfmBaseForm::SilenceViews() {
  for (widgets::ColumnView* view : findChildren<widgets::ColumnView*>()) view->blockSignals(true);
  for (widgets::VerticalGrid* grid : findChildren<widgets::VerticalGrid*>()) grid->blockSignals(true);
}

sys::WindowHandle TfmBaseForm::Handle() {
  if (!handle_)
    handle_ = sys::RegisterWindow(
        this, [this](quint32 m, sys::WParam w, sys::LParam l) { return WndProc(m, w, l); },
        QString::fromLatin1(metaObject()->className()), windowTitle());
  return handle_;
}

sys::LResult TfmBaseForm::WndProc(quint32 message, sys::WParam, sys::LParam lParam) {
  switch (message) {
    case WM_MSGINFO: DoMsgInfo(MsgInfoFromLParam(lParam)); break;
    case WM_SAVEPENDING: SaveDataLists(); break;
    case WM_BASEFORM1925: break;
    case WM_REPAINTFORM: update(); break;
    default: break;
  }
  return 0;
}

TConfig* TfmBaseForm::GetConfig() {
  if (!config_) config_ = std::make_unique<TConfig>(this);
  return config_.get();
}

void TfmBaseForm::InitOnShow() { LoadData(); }

db::Query* TfmBaseForm::CreateQuery(const QString& name, int tag) {
  ownedQueries_.push_back(std::make_unique<db::Query>());
  db::Query* q = ownedQueries_.back().get();
  q->SetName(name);
  q->SetTag(tag);
  q->AfterOpen = [this](db::DataSet& d) {
    // Rows just read hold no edits: a mark left from rows that went with a close (those of the
    // project before, say) must not make the next save write these.
    if (d.Tag() > 0) d.SetTag(0);
    AfterQueryOpen(d);
  };
  queries_.push_back(q);
  return q;
}

void TfmBaseForm::SetFieldAttr(db::DataSet& dataSet, const QString& fieldName, TFieldAttr attr) {
  fieldAttrs_[&dataSet][fieldName] = attr;
  if (dataSet.Active()) AfterQueryOpen(dataSet);
}

void TfmBaseForm::AfterQueryOpen(db::DataSet& d) {
  MakeSIDReadOnly(d);
  ApplyFieldAttrs(d, fieldAttrs_.value(&d));
  // Fields are new after every open: their change tracking is too.
  if (tracked_.value(&d)) TrackFieldChanges(d);
}

void TfmBaseForm::BindMarking(db::Query* q, bool withDelete) {
  q->OnNewRecord = [this](db::DataSet& d) { qryBaseNewRecord(d); };
  q->AfterInsert = [this](db::DataSet& d) { qryBaseAfterEdit(d); };
  q->AfterEdit = [this](db::DataSet& d) { qryBaseAfterEdit(d); };
  q->AfterPost = [this](db::DataSet& d) { qryBaseAfterPost(d); };
  if (withDelete) q->AfterDelete = [this](db::DataSet& d) { qryBaseAfterDelete(d); };
}

void TfmBaseForm::ApplyDateFormat() {
  const QString format = QtDateFormat(SysInfo.FormatDateStr);
  for (widgets::DateEdit* editor : findChildren<widgets::DateEdit*>()) editor->SetFormat(format);
}

void TfmBaseForm::InitFormComponents() {
  ApplyDateFormat();
  for (widgets::DateEdit* editor : findChildren<widgets::DateEdit*>()) {
    editor->SetButtons(true, true);
    editor->setFont(widgets::SystemFont(QStringLiteral("Tahoma"), 9));
  }
  for (db::Query* q : queries_) {
    if (q->Tag() < 0) continue;
    if (q != qryBase) BindMarking(q, false);
    tracked_[q] = true;
    if (q->Active()) TrackFieldChanges(*q);
  }
}

void TfmBaseForm::qryBaseNewRecord(db::DataSet& d) {
  if (markingSuspended_) return;
  MarkNewRow(d);
}

void TfmBaseForm::qryBaseAfterEdit(db::DataSet& d) {
  if (markingSuspended_) return;
  MarkEditedRow(d, TRowMarkRule{});
}

void TfmBaseForm::qryBaseAfterPost(db::DataSet& d) {
  if (markingSuspended_) return;
  MarkChangedDataSet(d);
}

void TfmBaseForm::qryBaseAfterDelete(db::DataSet& d) {
  if (markingSuspended_) return;
  MarkChangedDataSet(d);
}

void TfmBaseForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!componentsReady_) InitFormComponents();
  InitOnShow();
  componentsReady_ = true;
}

void TfmBaseForm::closeEvent(QCloseEvent* event) {
  // Closing is never refused; what is pending is written first.
  SaveDataLists();
  event->accept();
}

void TfmBaseForm::reject() {
  if (!CloseOnEsc) return;
  setResult(QDialog::Rejected);
  close();
}

void TfmBaseForm::done(int result) {
  // Qt ends a dialog without a close event, so the close handling would not run.
  if (isVisible()) SaveDataLists();
  QDialog::done(result);
}

// ---- queries ----

bool TfmBaseForm::OpenSQLData(db::Query* d, const QString& sql, bool force, const QString& table) {
  if (!d || sql.trimmed().isEmpty()) return false;
  if (d->Active()) {
    // Rows that could not be written stay in the dataset rather than being thrown away.
    if (!ZCSaveData(d, table)) return false;
    if (!UnregisterDataSetName(*d)) {
      QString current = d->SQL();
      current.remove(QLatin1Char('\r'));
      current.remove(QLatin1Char('\n'));
      if (current == sql && !force) return false;
    }
  }
  if (!PrepareQuery(d)) {
    WriteLog(QStringLiteral("OpenSQLData"), QStringLiteral("OpenSQLData Query设置连接出错！"));
    return false;
  }
  try {
    d->SetSQL(sql);
    d->Close();
    d->Open();
    d->First();
    return true;
  } catch (const std::exception& e) {
    const QString head = ErrorMessage(QStringLiteral("OpenSQLData 加载时出错！"), e);
    WriteLog(QStringLiteral("OpenSQLData"), head + QStringLiteral(" 出错语句: ") + sql);
    ShowMessageBox(head + QStringLiteral(" 出错语句: ") + sql, 3);
    return false;
  }
}

bool TfmBaseForm::OpenSQLData(db::Query* d, const QString& sql, const db::Params& params, bool force,
                              const QString& table) {
  if (!d || sql.trimmed().isEmpty()) return false;
  // A copy: the caller may hand over the dataset's own values, which the clearing below empties.
  const db::Params values = params;
  if (d->GetParams() != values) {
    // Written with the statement that read them, before the values change.
    if (d->Active() && !ZCSaveData(d, table)) return false;
    force = true;
  }
  d->ClearParams();
  for (const auto& [name, value] : values) d->SetParam(name, value);
  return OpenSQLData(d, sql, force, table);
}

bool TfmBaseForm::OpenSQLData(db::Query* q, const QString& sql) {
  if (!q || sql.trimmed().isEmpty()) return false;
  try {
    if (!PrepareQuery(q)) return false;
    q->Close();
    q->SetSQL(sql);
    q->Open();
    MakeSIDReadOnly(*q);  // also for a query the window did not make
    q->First();
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("OpenSQLData"), QStringLiteral("OpenSQLData 加载时出错！") + QLatin1Char('\n') + ErrorText(e) +
                                                QStringLiteral(" 出错语句: ") + sql);
    return false;
  }
}

void TfmBaseForm::InitSQLData(db::Query* q, const QString& table, const QString& tail, bool all) {
  if (!q || table.trimmed().isEmpty()) return;
  const QString sql = all ? QStringLiteral("Select SID,* From ") + table + tail
                          : QStringLiteral("Select SID,* From ") + table + QStringLiteral(" Where SID = -1 ") + tail;
  try {
    if (!PrepareQuery(q)) return;
    q->Close();
    q->SetSQL(sql);
    q->Open();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmBaseForm.InitSQLData"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("加载时错误！"), e), 3);
  }
}

bool TfmBaseForm::OpenQuerySQL(db::Query* q, const QString& sql) {
  if (!q) {
    ShowMessageBox(QStringLiteral("联系开发！"), 1);
    return false;
  }
  if (!PrepareQuery(q)) return false;
  q->Close();
  q->SetSQL(sql);
  q->Open();
  MakeSIDReadOnly(*q);
  return true;
}

void TfmBaseForm::RefreshQuery(db::DataSet* d) {
  auto* q = dynamic_cast<db::Query*>(d);
  if (!q || !q->Active() || q->SQL().trimmed().isEmpty()) return;
  q->Close();
  q->Open();
}

void TfmBaseForm::DeleteAllQueryRows() {
  for (db::Query* q : queries_)
    if (!q->Name().isEmpty()) DeleteQueryRows(*q);
}

void TfmBaseForm::DeleteQueryRows(db::DataSet& dataSet) {
  if (!dataSet.Active() || dataSet.IsEmpty()) return;
  Suspend s(*this);
  dataSet.First();
  while (!dataSet.IsEmpty()) dataSet.Delete();
  // The rows leave the window, not the table: no deletion waits to be written.
  dataSet.CommitUpdates();
}

void TfmBaseForm::CloseAllQueries() {
  for (db::Query* q : queries_) {
    if (q->Name().isEmpty() || !q->Active() || q->IsEmpty()) continue;
    try {
      ReleaseDataSet(*q);
    } catch (const std::exception& e) {
      WriteLog(QStringLiteral("CloseAllQueries"), ErrorText(e));
    }
  }
}

void TfmBaseForm::ExecSQLText(const QString& sql) { ExecProjectSQL(sql); }

bool TfmBaseForm::ExecQuerySQL(const QString& sql) {
  ExecProjectSQL(sql);
  return true;
}

bool TfmBaseForm::ExecSQL(const QString& sql) {
  ExecProjectScript(sql);
  return true;
}

void TfmBaseForm::ExecSQLParams(const QString& sql, const db::Params& params) { ExecProjectSQLEx(sql, params); }

// ---- row saving ----

void TfmBaseForm::AddDataList(db::DataSet* d, const QString& tableName) { AddDataListChecked(d, tableName, {}); }

void TfmBaseForm::AddDataListChecked(db::DataSet* d, const QString& tableName, const TCheckField& checkField) {
  if (!d || !d->Active()) return;
  DataLists.push_back(TDataList{d, tableName, checkField});
}

TStatementRunner TfmBaseForm::ProjectRunner(std::unique_ptr<db::Query>& holder) {
  if (!PrepareSQL(holder)) throw std::runtime_error("无法连接工程数据库");
  db::Query* q = holder.get();
  return [q](const TSqlStatement& s) {
    q->SetSQL(s.sql);
    q->ClearParams();
    for (const auto& [name, value] : s.params) q->SetParam(name, value);
    // No other thread's statement may come between the write and its count.
    db::Connection& connection = *q->GetConnection();
    auto lock = connection.Lock();
    q->ExecSQL();
    return connection.Changes();
  };
}

void TfmBaseForm::ApplySaveMarks(TSaveMarks&& marks) {
  if (marks.Empty()) return;
  // Replaced annex files whose rows went in leave once those rows are committed.
  auto replaced = std::make_shared<std::vector<TReplacedAnnexFile>>();
  std::erase_if(replacedAnnexFiles_, [&](TReplacedAnnexFile& file) {
    if (!marks.WroteRow(file.dataSet, file.row)) return false;
    replaced->push_back(std::move(file));
    return true;
  });
  if (!replaced->empty()) {
    QPointer<TfmBaseForm> self(this);
    AfterProjectTransaction([self, replaced](bool committed) {
      if (committed) {
        for (const TReplacedAnnexFile& file : *replaced) file.swap->Commit();
        return;
      }
      // The table still names the old files: they wait for the next save, or stay.
      auto keep = [self, replaced] {
        if (!self) {
          for (const TReplacedAnnexFile& file : *replaced) file.swap->Release();
          return;
        }
        for (TReplacedAnnexFile& file : *replaced) self->replacedAnnexFiles_.push_back(std::move(file));
      };
      if (self && QThread::currentThread() != self->thread())
        QMetaObject::invokeMethod(self.data(), keep, Qt::QueuedConnection);
      else
        keep();
    });
  }
  ApplyMarksUntilRollback(std::move(marks), this, [this](const std::function<void()>& work) {
    Suspend s(*this);
    work();
  });
}

bool TfmBaseForm::EndSave(bool owner, int code, const QString& routine, TSaveMarks& marks) {
  if (code == 0)
    ApplySaveMarks(std::move(marks));
  else
    marks.Clear();
  return EndTransaction(owner, code, routine);
}

void TfmBaseForm::ReportSaveError(const QString& routine, const QString& dataSetName, const QString& error) {
  WriteLog(routine, (dataSetName.isEmpty() ? QStringLiteral("vQuery.Name=nil") : dataSetName) + QStringLiteral(" : ") + error);
  ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("保存数据出错！"), error), 3);
}

bool TfmBaseForm::EndTransaction(bool owner, int code, const QString& routine) {
  bool committed = false;
  try {
    committed = EndProjectTransaction(owner, code, routine);
  } catch (const std::exception& e) {
    ReportSaveError(routine, QString(), ErrorText(e));
    return false;
  }
  // An owner's part went in only when it committed: a participant that failed inside it rolled
  // everything back.
  return code == 0 && (!owner || committed);
}

void TfmBaseForm::SaveDataList(const TDataList& list) {
  db::DataSet* d = list.Query;
  if (!d || !d->Active() || !IsDirtyDataSet(*d)) return;
  const QString table = SaveTableName(*d, list.TableName);
  CheckedTableName(dmData().ConJS, table);
  std::unique_ptr<db::Query> holder;
  const TStatementRunner run = ProjectRunner(holder);
  TRowPassOptions options;
  options.routine = TRowSaveRoutine::SaveDataList;
  options.checkField = list.CheckField.FieldName;
  TSaveMarks marks;
  {
    Suspend s(*this);
    RunRowPass(*d, table, options, run, marks);
  }
  AfterSaveDataSet(*d);
  // A later list that fails rolls this one back with it, and its marks come back then.
  ApplySaveMarks(std::move(marks));
}

bool TfmBaseForm::SaveInTransaction(const QString& routine, const QString& reportRoutine,
                                    const QString& dataSetName,
                                    const std::function<void(TSaveMarks& marks, QString& failedName)>& body,
                                    const std::function<void()>& begun) {
  bool owner = false;
  try {
    BeginProjectTransaction(owner);
  } catch (const std::exception& e) {
    ReportSaveError(reportRoutine, dataSetName, ErrorText(e));
    return false;
  }
  if (begun) begun();
  int code = 0;
  QString error, failedName = dataSetName;
  TSaveMarks marks;
  try {
    body(marks, failedName);
  } catch (const std::exception& e) {
    code = -1;
    error = ErrorText(e);
  }
  const bool ok = EndSave(owner, code, routine, marks);
  if (code != 0) ReportSaveError(reportRoutine, failedName, error);
  return ok;
}

bool TfmBaseForm::SaveDataLists() {
  if (!CanSaveData()) return true;
  const QString routine = QStringLiteral("SaveDataLists");
  const bool ok = SaveInTransaction(routine, routine, QString(), [this](TSaveMarks&, QString& failedName) {
    DataLists.clear();
    CollectDataLists();
    if (DataLists.empty()) return;
    ProcessMessages();
    for (const TDataList& list : DataLists) {
      failedName = list.Query ? list.Query->Name() : QString();
      SaveDataList(list);
    }
  });
  AfterSaveData();
  return ok;
}

bool TfmBaseForm::ZCSaveData(db::DataSet* d, const QString& tableName) {
  if (!d || !IsDirtyDataSet(*d)) return true;
  const QString table = SaveTableName(*d, tableName);
  if (table.isEmpty()) {
    WriteLog(QStringLiteral("ZCSaveData"), d->Name() + QStringLiteral(" : 没有可写入的数据表"));
    return true;
  }
  {
    Suspend s(*this);
    PostCurrentRecord(*d);
  }
  bool begun = false;
  const QString routine = QStringLiteral("ZCSaveData");
  const bool ok = SaveInTransaction(
      routine, routine, d->Name(),
      [this, d, &table](TSaveMarks& marks, QString&) {
        CheckedTableName(dmData().ConJS, table);
        std::unique_ptr<db::Query> holder;
        const TStatementRunner run = ProjectRunner(holder);
        TRowPassOptions options;
        options.routine = TRowSaveRoutine::ZCSaveData;
        options.rowDone = [] { SendMainProgress(2); };
        {
          Suspend s(*this);
          RunRowPass(*d, table, options, run, marks);
        }
        AfterSaveDataSet(*d);
      },
      [&begun, d] {
        begun = true;
        SendMainProgress(1, d->RecordCount());
      });
  if (begun) SendMainProgress(3);
  return ok;
}

bool TfmBaseForm::ZCArrSaveData(const std::vector<db::DataSet*>& dataSets, const QStringList& tableNames,
                                bool nameCheck) {
  return ArrSaveData(dataSets, tableNames, TRowSaveRoutine::ZCArrSaveData, nameCheck, nullptr);
}

bool TfmBaseForm::ZCArrSaveData(const std::vector<db::DataSet*>& dataSets, TfmShowProgress* progress,
                                const QStringList& tableNames) {
  return ArrSaveData(dataSets, tableNames, TRowSaveRoutine::ZCArrSaveDataProgress, false, progress);
}

bool TfmBaseForm::ArrSaveData(const std::vector<db::DataSet*>& dataSets, const QStringList& tableNames,
                              TRowSaveRoutine routine, bool nameCheck, TfmShowProgress* progress) {
  // The progress writer takes every open dataset and goes by the rows' cached statuses.
  const bool byStatus = routine == TRowSaveRoutine::ZCArrSaveDataProgress;
  return SaveInTransaction(
      QStringLiteral("ZCArrSaveData"), QStringLiteral("ZCArrSaveData "), QString(),
      [&](TSaveMarks& marks, QString& failedName) {
        std::unique_ptr<db::Query> holder;
        const TStatementRunner run = ProjectRunner(holder);
        for (size_t i = 0; i < dataSets.size(); ++i) {
          db::DataSet* d = dataSets[i];
          if (!d || !d->Active() || (!byStatus && !IsDirtyDataSet(*d))) continue;
          failedName = d->Name();
          const QString table = SaveTableName(*d, i < size_t(tableNames.size()) ? tableNames[int(i)] : QString());
          CheckedTableName(dmData().ConJS, table);
          TRowPassOptions options;
          options.routine = routine;
          if (byStatus) {
            options.statementDone = [] { ProcessMessages(); };
          } else {
            options.nameCheck = nameCheck;
            options.insertAllStored = d->Name() == QLatin1String("qryQZ");
          }
          {
            Suspend s(*this);
            RunRowPass(*d, table, options, run, marks);
          }
          AfterSaveDataSet(*d);
          if (progress) progress->Run(1);
          ProcessMessages();
        }
      });
}
