#include "app/tools/uRowEdit.h"

#include "app/tools/uContractModules.h"
#include "app/tools/uGuid.h"
#include "app/tools/uProjectTransaction.h"

#include <QCursor>
#include <QGuiApplication>
#include "platform/db/Field.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

const QString kTopParent = QStringLiteral("00000000");

// The hourglass, controls off and the grid in update mode for the time of one routine.
class EditFrame {
 public:
  EditFrame(db::DataSet& dataSet, RowGridView* view)
      : dataSet_(dataSet), view_(view), cursor_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (cursor_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    dataSet_.DisableControls();
    if (view_) view_->BeginUpdate();
  }
  ~EditFrame() {
    if (view_) view_->EndUpdate();
    dataSet_.EnableControls();
    if (cursor_) QGuiApplication::restoreOverrideCursor();
  }
  EditFrame(const EditFrame&) = delete;
  EditFrame& operator=(const EditFrame&) = delete;

 private:
  db::DataSet& dataSet_;
  RowGridView* view_;
  bool cursor_;
};

void Set(db::DataSet& dataSet, const char* field, const QVariant& value) {
  dataSet.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

void SetIfPresent(db::DataSet& dataSet, const char* field, const QVariant& value) {
  if (db::Field* f = dataSet.FindField(QString::fromLatin1(field))) f->SetValue(value);
}

QVariant DefaultValue(const nlohmann::ordered_json& value) {
  if (value.is_null()) return QVariant();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
  return QString::fromStdString(value.dump());
}

void ApplyDefaults(db::DataSet& dataSet, const TRowDefaults& defaults) {
  if (!defaults.is_object()) return;
  for (const auto& [name, value] : defaults.items())
    dataSet.FieldByName(QString::fromStdString(name)).SetValue(DefaultValue(value));
}

// One new row: made by start (Append or Insert), filled, posted; dropped again when filling fails.
void AddRow(db::DataSet& dataSet, const std::function<void()>& start, const std::function<void()>& fill) {
  start();
  try {
    fill();
    dataSet.Post();
  } catch (...) {
    dataSet.Cancel();
    throw;
  }
}

void Restore(db::DataSet& dataSet, db::Bookmark bookmark) {
  if (bookmark != 0) dataSet.GotoBookmark(bookmark);
}

void Append(db::DataSet& d) { d.Append(); }
void Insert(db::DataSet& d) { d.Insert(); }

void AddNewRows(int& counter, db::DataSet& dataSet, RowGridView* view, int n, const TRowDefaults& defaults,
                void (*start)(db::DataSet&)) {
  if (!dataSet.Active()) return;
  EditFrame frame(dataSet, view);
  for (int i = 0; i < n; ++i) {
    AddRow(dataSet, [&] { start(dataSet); },
           [&] {
             Set(dataSet, "GUIDA", NewGUIDString());
             Set(dataSet, "IsDel", 0);
             Set(dataSet, "AutoID", counter);
             Set(dataSet, "IsDrf", 1);
             ApplyDefaults(dataSet, defaults);
           });
    ++counter;
  }
}

QString FinalFilter(const QString& keptFilter) {
  const QString kept = keptFilter.trimmed();
  return kept.isEmpty() ? QStringLiteral(" IsDel >= 0") : QStringLiteral(" IsDel >= 0 And ") + kept;
}

void Refilter(db::DataSet& dataSet, const QString& filter) {
  dataSet.CheckBrowseMode();
  dataSet.SetFiltered(false);
  dataSet.SetFilter(filter);
  dataSet.SetFiltered(true);
}

// Bookmarks first: a marked row may leave the view, which must not make the walk skip its
// neighbour.
std::vector<db::Bookmark> VisibleBookmarks(const db::DataSet& dataSet) {
  std::vector<db::Bookmark> rows;
  for (int i = 0; i < dataSet.RecordCount(); ++i) rows.push_back(dataSet.RowBookmark(i));
  return rows;
}

void MarkDeleted(db::DataSet& dataSet) {
  dataSet.Edit();
  Set(dataSet, "IsDel", -1);
}

void MarkRows(db::DataSet& dataSet, const std::vector<db::Bookmark>& rows) {
  for (const db::Bookmark row : rows) {
    if (!dataSet.GotoBookmark(row)) continue;
    MarkDeleted(dataSet);
    dataSet.Post();
  }
}

void SoftDeleteMatching(db::DataSet& query, const QString& keptFilter, const QString& filter) {
  if (!query.Active()) return;
  EditFrame frame(query, nullptr);
  query.CheckBrowseMode();
  query.SetFiltered(false);
  query.SetFilter(filter);
  query.SetFiltered(true);
  MarkRows(query, VisibleBookmarks(query));
  Refilter(query, FinalFilter(keptFilter));
}

}  // namespace

void AppendRowsAutoID(int& counter, db::DataSet& query, RowGridView* view, int n) {
  if (!query.Active()) return;
  EditFrame frame(query, view);
  const db::Bookmark old = query.GetBookmark();
  for (int i = 0; i < n; ++i) {
    AddRow(query, [&] { query.Append(); },
           [&] {
             ++counter;
             Set(query, "AutoID", counter);
           });
  }
  Restore(query, old);
}

void AppendNewRows(int& counter, db::DataSet& dataSet, RowGridView* view, int n, const TRowDefaults& defaults) {
  AddNewRows(counter, dataSet, view, n, defaults, &Append);
}

void InsertNewRows(int& counter, db::DataSet& query, RowGridView* view, int n, const TRowDefaults& defaults) {
  AddNewRows(counter, query, view, n, defaults, &Insert);
}

void AppendNewTreeRows(db::DataSet& dataSet, const TRowDefaults& defaults, int n) {
  if (!dataSet.Active()) return;
  EditFrame frame(dataSet, nullptr);
  const db::Bookmark old = dataSet.GetBookmark();
  try {
    for (int i = 0; i < n; ++i) {
      AddRow(dataSet, [&] { dataSet.Append(); },
             [&] {
               Set(dataSet, "GUIDA", NewGUIDString());
               Set(dataSet, "IsDel", 0);
               Set(dataSet, "IsDrf", -1);
               Set(dataSet, "Parent", kTopParent);
               ApplyDefaults(dataSet, defaults);
             });
    }
  } catch (...) {
    Restore(dataSet, old);
    throw;
  }
  Restore(dataSet, old);
}

void InsertChildRow(int& counter, db::DataSet& dataSet, RowGridView* view, const QString& owner) {
  if (!dataSet.Active()) return;
  EditFrame frame(dataSet, view);
  const db::Bookmark old = dataSet.GetBookmark();
  AddRow(dataSet, [&] { dataSet.Insert(); },
         [&] {
           Set(dataSet, "GUIDA", NewGUIDString());
           Set(dataSet, "IsDel", 0);
           Set(dataSet, "GUIDB", owner);
           Set(dataSet, "AutoID", counter + 1);
         });
  ++counter;
  dataSet.SetTag(3);
  Restore(dataSet, old);
}

void InsertRowsAfter(db::DataSet& query, const TRowDefaults& defaults, int n) {
  if (!query.Active()) return;
  EditFrame frame(query, nullptr);
  const db::Bookmark old = query.GetBookmark();
  try {
    for (int i = 0; i < n; ++i) {
      // On the last row there is no next one to insert before: the new row goes to the end.
      const bool moved = !query.IsEmpty() && query.MoveBy(1) == 1;
      AddRow(query, [&] { moved ? query.Insert() : query.Append(); },
             [&] {
               Set(query, "GUIDA", NewGUIDString());
               Set(query, "IsDel", 0);
               ApplyDefaults(query, defaults);
             });
    }
  } catch (...) {
    Restore(query, old);
    throw;
  }
  query.SetTag(3);
  Restore(query, old);
}

void AppendChildRows(int& counter, db::DataSet& dataSet, RowGridView* view, const QString& owner, int n) {
  if (!dataSet.Active()) return;
  EditFrame frame(dataSet, view);
  const db::Bookmark old = dataSet.GetBookmark();
  try {
    for (int i = 0; i < n; ++i) {
      ++counter;
      AddRow(dataSet, [&] { dataSet.Append(); },
             [&] {
               Set(dataSet, "AutoID", counter);
               Set(dataSet, "IsDel", 0);
               SetIfPresent(dataSet, "GUIDA", NewGUIDString());
               if (!owner.isEmpty()) Set(dataSet, "GUIDB", owner);
               SetIfPresent(dataSet, "Parent", kTopParent);
             });
    }
  } catch (...) {
    Restore(dataSet, old);
    throw;
  }
  Restore(dataSet, old);
}

void InsertBlankRows(int& counter, db::DataSet& query, RowGridView* view, int n) {
  if (!query.Active()) return;
  EditFrame frame(query, view);
  for (int i = 0; i < n; ++i) {
    ++counter;
    AddRow(query, [&] { query.Insert(); },
           [&] {
             Set(query, "GUIDA", NewGUIDString());
             Set(query, "IsDel", 0);
           });
  }
  query.SetTag(3);
}

void SoftDeleteByGUIDC(db::DataSet& query, const QString& keptFilter, const QString& guid) {
  SoftDeleteMatching(query, keptFilter, QStringLiteral(" GUIDC = %1 ").arg(rtl::QuotedStr(guid)));
}

void SoftDeleteByFilter(db::DataSet& query, const QString& keptFilter, const QString& filter) {
  SoftDeleteMatching(query, keptFilter, filter);
}

namespace {

// The grid's selected rows, the last selected first, after its open editor went in (a failing
// editor does not stop the deletion).
std::vector<db::Bookmark> SelectedBookmarks(db::DataSet& query, RowGridView* view) {
  std::vector<db::Bookmark> rows;
  if (!view) return rows;
  try {
    view->PostEditor();
  } catch (...) {
  }
  const QList<int> selected = view->SelectedRows();
  for (auto it = selected.crbegin(); it != selected.crend(); ++it)
    if (*it >= 0 && *it < query.RecordCount()) rows.push_back(query.RowBookmark(*it));
  return rows;
}

void FocusFirstRow(db::DataSet& query) {
  try {
    if (!query.IsEmpty()) {
      query.CheckBrowseMode();
      query.First();
    }
  } catch (...) {
  }
}

// The row's linked bill rows, and what the caller adds, in one transaction.
bool DeleteLinkedRows(const QString& guid, const std::function<void(const QString& key)>& withLinked) {
  if (!withLinked) return SoftDeleteLinkedRows(guid, 1);
  return RunInProjectTransaction(QStringLiteral("SoftDeleteLinkedRows"), [&] {
    if (!SoftDeleteLinkedRows(guid, 1)) throw std::runtime_error("linked rows not deleted");
    withLinked(guid);
  });
}

}  // namespace

void SoftDeleteSelectedRows(db::DataSet& query, RowGridView* view) {
  if (!query.Active()) return;
  EditFrame frame(query, view);
  MarkRows(query, SelectedBookmarks(query, view));
  Refilter(query, FinalFilter(QString()));
  FocusFirstRow(query);
}

bool SoftDeleteSelectedBranch(db::DataSet& dataSet, db::DataSet* childQuery, RowGridView* view, bool alsoLinked,
                              const QString& childKeptFilter, const QString& keptFilter,
                              const std::function<void(const QString& key)>& withLinked) {
  if (!dataSet.Active()) return true;
  EditFrame frame(dataSet, view);
  bool linkedDone = true;
  for (const db::Bookmark row : SelectedBookmarks(dataSet, view)) {
    if (!dataSet.GotoBookmark(row)) continue;
    const QString guid = dataSet.FieldByName(QStringLiteral("GUIDA")).AsString();
    MarkDeleted(dataSet);
    dataSet.Post();
    if (childQuery) SoftDeleteByGUIDC(*childQuery, childKeptFilter, guid);
    if (alsoLinked && !DeleteLinkedRows(guid, withLinked)) linkedDone = false;
  }
  Refilter(dataSet, keptFilter.trimmed().isEmpty() ? QStringLiteral(" IsDel >= 0 ")
                                                   : QStringLiteral(" IsDel >= 0 and ") + keptFilter);
  FocusFirstRow(dataSet);
  return linkedDone;
}

void SoftDeleteAllRows(db::DataSet& query, RowGridView* view) {
  if (!query.Active()) return;
  EditFrame frame(query, view);
  query.CheckBrowseMode();
  query.SetFiltered(false);
  MarkRows(query, VisibleBookmarks(query));
  Refilter(query, FinalFilter(QString()));
}
