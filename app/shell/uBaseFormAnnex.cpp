// The window base's annex rows and list utilities.
#include "app/shell/uAnnexFileSwap.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/GridView.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <exception>
#include <memory>

namespace {

// Values compared as the filter texts of these routines would compare them: a text field's text
// (null reads as empty), a number only when there is one.
bool TextIs(const QVariant& value, const QString& text) { return db::ValueToText(value) == text; }
bool NumberOf(const QVariant& value, double& number) {
  if (!value.isValid() || value.isNull()) return false;
  bool ok = false;
  number = value.toDouble(&ok);
  return ok;
}
bool NumberIs(const QVariant& value, qint64 wanted) {
  double number = 0;
  return NumberOf(value, number) && number == double(wanted);
}
bool NotNegative(const QVariant& value) {
  double number = 0;
  return NumberOf(value, number) && number >= 0;
}
bool NotZero(const QVariant& value) {
  double number = 0;
  return NumberOf(value, number) && number != 0;
}

// The writers' view of a dataset: every row with controls off; afterwards the filter text is back
// and switched on, however the writer ends.
class AllRows {
 public:
  explicit AllRows(db::DataSet& dataSet) : dataSet_(dataSet), filter_(dataSet.Filter()) {
    dataSet_.DisableControls();
    try {
      dataSet_.CheckBrowseMode();
      dataSet_.SetFiltered(false);
    } catch (...) {
      dataSet_.EnableControls();
      throw;
    }
  }
  ~AllRows() {
    try {
      dataSet_.SetFilter(filter_);
      dataSet_.SetFiltered(true);
    } catch (const std::exception& error) {
      WriteLog(QStringLiteral("TfmBaseForm"), QString::fromUtf8(error.what()));
    }
    dataSet_.EnableControls();
  }
  AllRows(const AllRows&) = delete;
  AllRows& operator=(const AllRows&) = delete;

 private:
  db::DataSet& dataSet_;
  QString filter_;
};

// Values of the rows of a dataset by field name, for the comparisons above.
class RowReader {
 public:
  explicit RowReader(const db::DataSet& dataSet) : dataSet_(dataSet) {}
  const QVariant& operator()(int row, const QString& field) {
    auto column = columns_.constFind(field);
    if (column == columns_.constEnd()) column = columns_.insert(field, dataSet_.FieldByName(field).Index());
    return dataSet_.RowValue(row, *column);
  }
  // The first visible row (0-based) the predicate takes, -1 when none.
  template <class Match>
  int Find(Match match) {
    for (int row = 0; row < dataSet_.RecordCount(); ++row)
      if (match(row)) return row;
    return -1;
  }

 private:
  const db::DataSet& dataSet_;
  QHash<QString, int> columns_;
};

void SetField(db::DataSet& dataSet, const QString& field, const QVariant& value) {
  dataSet.FieldByName(field).SetValue(value);
}

// The source is the target itself (letter case aside): nothing is copied then.
bool SameFile(const QString& source, const QString& target) {
  return QDir::cleanPath(QFileInfo(source).absoluteFilePath()).compare(target, Qt::CaseInsensitive) == 0;
}

QString ExtensionOf(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? fileName.mid(dot) : QString();
}

void ReportCopyFailure(const QString& routine, const QString& reason) {
  WriteLog(routine, reason);
  ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("文件被损坏！"), reason), 3);
}

// Marks the row deleted (IsDel -1); the dataset shows every row.
void SoftDeleteRow(db::DataSet& dataSet, int row) {
  dataSet.SetRecNo(row + 1);
  dataSet.Edit();
  SetField(dataSet, QStringLiteral("IsDel"), -1);
  dataSet.Post();
}

// A row that a writer appended or edited, put back as it was when its file could not be kept.
class RowUndo {
 public:
  void Appended(db::DataSet& dataSet) {
    dataSet_ = &dataSet;
    bookmark_ = dataSet.GetBookmark();
    appended_ = true;
  }
  // Before the edit: the fields it is about to set.
  void BeforeEdit(db::DataSet& dataSet, const QStringList& fields) {
    dataSet_ = &dataSet;
    bookmark_ = dataSet.GetBookmark();
    for (const QString& field : fields) old_.append({field, dataSet.FieldByName(field).Value()});
  }
  void Undo() {
    if (!dataSet_ || !dataSet_->GotoBookmark(bookmark_)) return;
    if (appended_) {
      dataSet_->Delete();
    } else if (!old_.isEmpty()) {
      dataSet_->Edit();
      for (const auto& [field, value] : old_) SetField(*dataSet_, field, value);
      dataSet_->Post();
    }
    dataSet_ = nullptr;
  }

 private:
  db::DataSet* dataSet_ = nullptr;
  db::Bookmark bookmark_ = 0;
  bool appended_ = false;
  QList<std::pair<QString, QVariant>> old_;
};

// Fields of an annex file row, in the order the writers set them.
const QStringList kAnnexRowFields = {
    QStringLiteral("AutoID"),   QStringLiteral("GUIDA"),     QStringLiteral("GUIDB"),     QStringLiteral("GUIDC"),
    QStringLiteral("GUIDD"),    QStringLiteral("FYID"),      QStringLiteral("FJName"),    QStringLiteral("FjNewName"),
    QStringLiteral("FjJsonName"), QStringLiteral("FjSuffix"), QStringLiteral("FJSize"),   QStringLiteral("FjDate"),
    QStringLiteral("IsDel"),    QStringLiteral("Method"),    QStringLiteral("Source"),    QStringLiteral("Address"),
    QStringLiteral("FJType")};

// Appends a row (row < 0) or edits the row at that position and sets the fields, the key and the
// counter included; posted. A row that cannot be posted is dropped again and the error goes on.
void WriteAnnexRow(db::DataSet& dataSet, int row, const QHash<QString, QVariant>& values, RowUndo* undo) {
  if (row < 0) {
    dataSet.Append();
  } else {
    dataSet.SetRecNo(row + 1);
    if (undo) undo->BeforeEdit(dataSet, kAnnexRowFields);
    dataSet.Edit();
  }
  try {
    for (const QString& field : kAnnexRowFields)
      if (values.contains(field)) SetField(dataSet, field, values.value(field));
    dataSet.Post();
  } catch (...) {
    dataSet.Cancel();
    throw;
  }
  if (row < 0 && undo) undo->Appended(dataSet);
}

// The registry's current row, taken back when the scope ends.
class KeepRegistryRow {
 public:
  KeepRegistryRow() : bookmark_(ModuleFormList().IsEmpty() ? 0 : ModuleFormList().GetBookmark()) {}
  ~KeepRegistryRow() {
    if (bookmark_ != 0) ModuleFormList().GotoBookmark(bookmark_);
  }

 private:
  db::Bookmark bookmark_;
};

// The annex window a module window docks is registered under its name + "系统文件夹\". The
// registry's current row is on it while it is told, so that what it does is filed under its name.
void SendToAnnexWindow(const QString& ownerName, quint32 message, const TMsgInfoEvent& event) {
  db::MemTable& registry = ModuleFormList();
  if (!registry.Locate(QStringLiteral("FormNameA"), ownerName + AnnexSystemFolderName + QLatin1Char('\\'))) return;
  SendMsgInfo(sys::WindowHandle(registry.FieldByName(QStringLiteral("Handle")).AsInteger()), message, event);
}

}  // namespace

bool TfmBaseForm::SaveAnnexFile(db::DataSet& annexDataSet, int fyid, int method, int& counter,
                                const QString& targetFolder, const QString& sourceFile, const QString& source,
                                const QString& dateText, const QString& sizeText, const QString& jsonName,
                                const QString& newName, const QString& fileName, const QString& ownerGuid,
                                const QString& itemGuid) {
  const QString routine = QStringLiteral("SaveAnnexFile");
  if (AnnexSystemFolderID.isEmpty()) LoadAnnexRootFolderIDs(annexDataSet, ownerGuid);
  AllRows all(annexDataSet);
  RowReader value(annexDataSet);
  const int row = value.Find([&](int r) {
    return NotNegative(value(r, QStringLiteral("AutoID"))) && TextIs(value(r, QStringLiteral("GUIDC")), itemGuid) &&
           TextIs(value(r, QStringLiteral("GUIDD")), ownerGuid) &&
           (method == 0 || NumberIs(value(r, QStringLiteral("Method")), method));
  });
  const QString oldName = row >= 0 ? db::ValueToText(value(row, QStringLiteral("FJName"))) : QString();

  // The file first: a copy that cannot be made changes no row.
  std::shared_ptr<TAnnexFileSwap> swap;
  bool copying = false;
  try {
    swap = std::make_shared<TAnnexFileSwap>(targetFolder, fileName, oldName);
    copying = !SameFile(sourceFile, swap->Target());
    if (copying) {
      swap->Prepare(sourceFile);
      swap->Swap();
    }
  } catch (const AnnexPathError& error) {
    ReportCopyFailure(routine, error.Message());
    return false;
  } catch (const AnnexCopyError& error) {
    ReportCopyFailure(routine, error.Message());
    return false;
  }

  const bool isNew = row < 0;
  const int newCounter = isNew ? counter + 1 : int(value(row, QStringLiteral("AutoID")).toLongLong());
  const QString key = isNew ? NewGUIDString() : db::ValueToText(value(row, QStringLiteral("GUIDA")));
  const QHash<QString, QVariant> fields = {
      {QStringLiteral("AutoID"), newCounter},
      {QStringLiteral("GUIDA"), key},
      {QStringLiteral("GUIDB"), AnnexSystemFolderID},
      {QStringLiteral("GUIDC"), itemGuid},
      {QStringLiteral("GUIDD"), ownerGuid},
      {QStringLiteral("FYID"), fyid},
      {QStringLiteral("FJName"), fileName},
      {QStringLiteral("FjNewName"), newName},
      {QStringLiteral("FjJsonName"), jsonName},
      {QStringLiteral("FjSuffix"), ExtensionOf(fileName)},
      {QStringLiteral("FJSize"), sizeText},
      {QStringLiteral("FjDate"), dateText},
      {QStringLiteral("IsDel"), 0},
      {QStringLiteral("Method"), method},
      {QStringLiteral("Source"), source.trimmed().isEmpty() ? QVariant() : QVariant(source)},
      {QStringLiteral("Address"), ModuleName + QLatin1Char('\\') + AnnexSystemFolderName + QLatin1Char('\\')},
      {QStringLiteral("FJType"), 1}};
  // A row that cannot be written takes the copy away again (the swap's destructor).
  WriteAnnexRow(annexDataSet, row, fields, nullptr);
  counter = newCounter;
  if (copying)
    // The table names the replaced file until the row is committed (ApplySaveMarks).
    replacedAnnexFiles_.push_back({&annexDataSet, annexDataSet.GetBookmark(), std::move(swap)});
  else
    swap->Release();
  return true;
}

bool TfmBaseForm::AttachAnnexFile(const QString& text, db::DataSet& annexDataSet, QString& guid, int method,
                                  int& counter, const QString& sourceFile, const QString& guidf,
                                  const QString& ownerGuid, const QString& itemGuid, int source, int fyid) {
  Q_UNUSED(text);
  const QString routine = QStringLiteral("AttachAnnexFile");
  if (!annexDataSet.Active()) {
    if (auto* query = dynamic_cast<db::Query*>(&annexDataSet); query && !query->GetConnection()) PrepareQuery(query);
    annexDataSet.Open();
  }
  bool owner = false;
  BeginProjectTransaction(owner);
  int code = 0;
  bool stored = false;
  bool copying = false;
  std::exception_ptr writeError;
  std::shared_ptr<TAnnexFileSwap> swap;
  {
    AllRows all(annexDataSet);
    const int keptCounter = counter;
    const QString keptGuid = guid;
    RowUndo undo;
    try {
      const QString name = QFileInfo(sourceFile).fileName();
      const QString folder = AnnexSubPath(ModuleName + QLatin1Char('\\') + AnnexSystemFolderName + QLatin1Char('\\'));
      if (!IsSingleAnnexName(name)) throw AnnexPathError(QStringLiteral("附件名称无效：%1").arg(name));
      // Free among the rows of the kind and among the entries of the folder, where other kinds'
      // files lie as well.
      const QString freeName = MakeUniqueAnnexName(
          annexDataSet, QStringLiteral("Source"), QStringLiteral("FjNewName"), QString(), QString(), name, source,
          [&folder](const QString& candidate) {
            const QFileInfo entry(QDir(folder).filePath(candidate));
            return entry.exists() || entry.isSymLink();
          });
      RowReader value(annexDataSet);
      const int row = value.Find([&](int r) {
        return NotNegative(value(r, QStringLiteral("AutoID"))) && TextIs(value(r, QStringLiteral("GUIDD")), ownerGuid) &&
               TextIs(value(r, QStringLiteral("GUIDF")), guidf) && NumberIs(value(r, QStringLiteral("FYID")), fyid);
      });
      const QString oldName = row >= 0 ? db::ValueToText(value(row, QStringLiteral("FjNewName"))) : QString();
      swap = std::make_shared<TAnnexFileSwap>(folder, freeName, oldName);
      copying = !SameFile(sourceFile, swap->Target());
      if (copying) {
        swap->Prepare(sourceFile);
        swap->Swap();
      }
      const bool isNew = row < 0;
      counter = isNew ? counter + 1 : int(value(row, QStringLiteral("AutoID")).toLongLong());
      guid = isNew ? NewGUIDString() : db::ValueToText(value(row, QStringLiteral("GUIDA")));
      const QHash<QString, QVariant> fields = {
          {QStringLiteral("AutoID"), counter},
          {QStringLiteral("GUIDA"), guid},
          {QStringLiteral("GUIDB"), AnnexSystemFolderID},
          {QStringLiteral("GUIDC"), itemGuid},
          {QStringLiteral("GUIDD"), ownerGuid},
          {QStringLiteral("FYID"), fyid},
          {QStringLiteral("FJName"), freeName},
          {QStringLiteral("FjNewName"), freeName},
          {QStringLiteral("FjSuffix"), ExtensionOf(name)},
          {QStringLiteral("FJSize"), FormatFileSize(sourceFile)},
          {QStringLiteral("FjDate"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
          {QStringLiteral("IsDel"), 0},
          {QStringLiteral("Method"), method},
          {QStringLiteral("Source"), source},
          {QStringLiteral("Address"), ModuleName + QLatin1Char('\\') + AnnexSystemFolderName + QLatin1Char('\\')},
          {QStringLiteral("FJType"), 1}};
      WriteAnnexRow(annexDataSet, row, fields, &undo);
      stored = true;
    } catch (const AnnexPathError& error) {
      ReportCopyFailure(routine, error.Message());
    } catch (const AnnexCopyError& error) {
      ReportCopyFailure(routine, error.Message());
    } catch (const std::exception& error) {
      code = -1;
      WriteLog(routine, QString::fromUtf8(error.what()));
    }
    try {
      annexDataSet.ApplyUpdates();
    } catch (const std::exception& error) {
      code = -1;
      WriteLog(routine, QString::fromUtf8(error.what()));
      writeError = std::current_exception();
    }
    if (code != 0) {
      // The table keeps the old row and the old file: so do the dataset and the folder.
      try {
        undo.Undo();
      } catch (const std::exception& error) {
        WriteLog(routine, QString::fromUtf8(error.what()));
      }
      counter = keptCounter;
      guid = keptGuid;
      if (swap) swap->Rollback();
      stored = false;
    }
  }
  if (stored) {
    // The old file goes once the new row is in the database; after a rollback both files stay, for
    // the dataset names the new one and the table the old one.
    AfterProjectTransaction([swap, copying](bool committed) {
      if (committed && copying)
        swap->Commit();
      else
        swap->Release();
    });
  } else if (swap) {
    swap->Rollback();
  }
  try {
    EndProjectTransaction(owner, code, routine);
  } catch (const std::exception& error) {
    WriteLog(routine, QString::fromUtf8(error.what()));
    if (!writeError) writeError = std::current_exception();
    stored = false;
  }
  if (writeError) std::rethrow_exception(writeError);
  return stored;
}

bool TfmBaseForm::SaveAnnexRecord(const QString& text, db::DataSet& annexDataSet, const QString& sourceFile,
                                  const QString& ownerGuid, int source, int fyid) {
  int counter = 0;
  if (annexDataSet.Active()) {
    KeepView keep(annexDataSet);
    annexDataSet.SetFiltered(false);
    const int autoId = annexDataSet.FieldByName(QStringLiteral("AutoID")).Index();
    for (int row = 0; row < annexDataSet.RecordCount(); ++row)
      counter = qMax(counter, int(annexDataSet.RowValue(row, autoId).toLongLong()));
  }
  QString guid;
  return AttachAnnexFile(text, annexDataSet, guid, 0, counter, sourceFile, QString(), ownerGuid, QString(), source,
                         fyid);
}

bool TfmBaseForm::ReadAnnexInfo(db::DataSet& annexDataSet, int fyid, const QString& itemGuid, TAnnexInfo& info) {
  info = TAnnexInfo();
  if (!annexDataSet.Active()) return false;
  KeepView keep(annexDataSet);
  annexDataSet.SetFiltered(false);
  RowReader value(annexDataSet);
  const int row = value.Find([&](int r) {
    return NumberIs(value(r, QStringLiteral("FYID")), fyid) && TextIs(value(r, QStringLiteral("GUIDC")), itemGuid);
  });
  if (row < 0) return false;
  const auto text = [&](const char* field) { return db::ValueToText(value(row, QString::fromLatin1(field))); };
  info.Address = text("Address");
  info.Source = text("Source");
  info.Date = text("FjDate");
  info.Size = text("FJSize");
  info.NewName = text("FjNewName");
  info.Name = text("FJName");
  info.JsonName = text("FjJsonName");
  return true;
}

void TfmBaseForm::DeleteAnnexRows(db::DataSet& annexDataSet, const QString& key, int kind) {
  if (kind != 1 && kind != 2) return;
  const QString keyField = kind == 1 ? QStringLiteral("GUIDD") : QStringLiteral("GUIDC");
  AllRows all(annexDataSet);
  RowReader value(annexDataSet);
  for (int row = 0; row < annexDataSet.RecordCount(); ++row)
    if (NotNegative(value(row, QStringLiteral("AutoID"))) && NotZero(value(row, QStringLiteral("FJType"))) &&
        TextIs(value(row, keyField), key))
      SoftDeleteRow(annexDataSet, row);
}

void TfmBaseForm::DeleteRowsByGUIDB(db::DataSet& dataSet, const QString& owner) {
  AllRows all(dataSet);
  RowReader value(dataSet);
  for (int row = 0; row < dataSet.RecordCount(); ++row)
    if (TextIs(value(row, QStringLiteral("GUIDB")), owner)) SoftDeleteRow(dataSet, row);
}

void TfmBaseForm::SyncDetailRows(db::DataSet& listDataSet, db::DataSet* detailDataSet, int number, int& rowCounter,
                                 QString& guid, widgets::GridView* view, db::DataSet& annexDataSet) {
  KeepRegistryRow keepRegistry;
  listDataSet.DisableControls();
  annexDataSet.DisableControls();
  if (detailDataSet) {
    if (view) view->BeginUpdate();
    detailDataSet->DisableControls();
  }
  const auto finally = qScopeGuard([&] {
    listDataSet.EnableControls();
    annexDataSet.EnableControls();
    if (detailDataSet) {
      detailDataSet->EnableControls();
      if (view) {
        view->EndUpdate();
        FocusGridRecord(view, 0);
      }
    }
  });

  guid = listDataSet.Active() && !listDataSet.IsEmpty() ? listDataSet.FieldByName(QStringLiteral("GUIDA")).AsString()
                                                        : QString();
  if (detailDataSet) {
    detailDataSet->SetFiltered(false);
    detailDataSet->SetFilter(QStringLiteral(" IsDel >= 0 and GUIDB = ") + FilterLiteral(guid));
    detailDataSet->SetFiltered(true);
    if (detailDataSet->IsEmpty() && !guid.trimmed().isEmpty()) {
      TRowDefaults defaults = TRowDefaults::object();
      defaults["GUIDB"] = guid.toStdString();
      std::unique_ptr<GridRowView> rows = view ? std::make_unique<GridRowView>(*view) : nullptr;
      AppendNewRows(rowCounter, *detailDataSet, rows.get(), 3, defaults);
    }
    // The window's own queries are tracked once and again after every opening; others each time.
    const bool ownQuery = std::find(Queries().begin(), Queries().end(), detailDataSet) != Queries().end();
    if (!ownQuery || !tracked_.value(detailDataSet)) TrackFieldChanges(*detailDataSet);
    if (ownQuery) tracked_[detailDataSet] = true;
  }
  annexDataSet.SetFiltered(false);
  annexDataSet.SetFilter(QStringLiteral(" IsDel >= 0 And GUIDD = ") + FilterLiteral(guid));
  annexDataSet.SetFiltered(true);

  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgValue = guid;
  event.MsgValueA = QString::number(number);
  SendToAnnexWindow(objectName(), WM_ANNEXOWNER, event);
  LoadAnnexRootFolderIDs(annexDataSet, guid);
}

void TfmBaseForm::FilterByGUIDDAndNotify(db::DataSet& annexDataSet, const QString& owner) {
  if (owner.trimmed().isEmpty()) return;
  KeepRegistryRow keepRegistry;
  db::ControlsDisabled controls(annexDataSet);
  annexDataSet.SetFiltered(false);
  annexDataSet.SetFilter(QStringLiteral(" IsDel >= 0 And GUIDD = ") + FilterLiteral(owner));
  annexDataSet.SetFiltered(true);
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgType = MSG_FILTERCHANGED;
  event.MsgValue = owner;
  SendToAnnexWindow(objectName(), WM_MSGINFO, event);
  LoadAnnexRootFolderIDs(annexDataSet, owner);
}

void TfmBaseForm::StampOperationFields(db::DataSet& dataSet, int operationId, bool disableControls) {
  const db::Bookmark bookmark = dataSet.IsEmpty() ? 0 : dataSet.GetBookmark();
  if (disableControls) dataSet.DisableControls();
  const auto finally = qScopeGuard([&] {
    if (disableControls) dataSet.EnableControls();
    if (bookmark != 0) dataSet.GotoBookmark(bookmark);
  });
  dataSet.CheckBrowseMode();
  dataSet.SetFiltered(false);
  const QList<std::pair<const char*, int>> stamps = {
      {"AOperType", OperType}, {"ABillType", BillType}, {"AIEditID", IEditID}, {"AOperID", operationId}};
  QList<std::pair<db::Field*, int>> present;
  for (const auto& [name, stamp] : stamps)
    if (db::Field* field = dataSet.FindField(QString::fromLatin1(name))) present.append({field, stamp});
  if (present.isEmpty()) return;
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    dataSet.SetRecNo(row + 1);
    dataSet.Edit();
    for (const auto& [field, stamp] : present) field->SetValue(stamp);
    dataSet.Post();
  }
}

void TfmBaseForm::FocusGridRecord(widgets::GridView* view, int index) {
  if (!view) return;
  try {
    if (view->RowCount() <= 0) return;
    if (db::DataSet* dataSet = view->DataSet();
        dataSet && (dataSet->State() == db::DataSetState::Edit || dataSet->State() == db::DataSetState::Insert))
      dataSet->Post();
    view->SetFocusedRow(index);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("FocusGridRecord"), QString::fromUtf8(error.what()));
  }
}
