#include "app/tools/uDataSetFilter.h"

#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Field.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"

#include <exception>
#include <mutex>
#include <utility>

namespace {

std::mutex gSourceLock;
TFormNameSource gFormNameSource;

QString CurrentFormName() {
  TFormNameSource source;
  {
    std::lock_guard lock(gSourceLock);
    source = gFormNameSource;
  }
  return source ? source() : QString();
}

// One row per window and dataset. Datasets belong to the interface thread; the lock keeps a
// stray caller from another thread from tearing the table.
std::recursive_mutex gStackLock;

// Callers hold gStackLock.
db::MemTable& FilterStack() {
  static db::MemTable stack;
  if (!stack.Active()) {
    stack.SetName(QStringLiteral("FilterStack"));
    stack.AddFieldDef(QStringLiteral("AutoID"), db::FieldType::Integer);
    stack.AddFieldDef(QStringLiteral("FormName"), db::FieldType::Text);
    stack.AddFieldDef(QStringLiteral("QueryName"), db::FieldType::Text);
    stack.AddFieldDef(QStringLiteral("OldFilter"), db::FieldType::Text);
    stack.AddFieldDef(QStringLiteral("NewFilter"), db::FieldType::Text);
    stack.AddFieldDef(QStringLiteral("State"), db::FieldType::Integer);
    stack.AddFieldDef(QStringLiteral("GUIDA"), db::FieldType::Text);
    stack.CreateDataSet();
  }
  return stack;
}

bool FindStackRow(db::MemTable& stack, const QString& form, const QString& query) {
  return stack.Locate(QStringLiteral("FormName;QueryName"), QVariantList{form, query});
}

QString CurrentGuid(const db::DataSet& dataSet) {
  const db::Field* guid = dataSet.FindField(QStringLiteral("GUIDA"));
  return guid ? guid->AsString() : QString();
}

void GoBackTo(db::DataSet& dataSet, const QString& guid) {
  if (dataSet.FindField(QStringLiteral("GUIDA"))) LocateFieldText(dataSet, QStringLiteral("GUIDA"), guid);
}

// On when the text is not empty; off, back on the row, when it is.
void ApplyFilter(db::DataSet& dataSet, const QString& filter, const QString& guid) {
  if (!filter.isEmpty()) {
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(true);
  } else {
    dataSet.SetFiltered(false);
    dataSet.SetFilter(QString());
    GoBackTo(dataSet, guid);
  }
}

void Report(const QString& routine, const std::exception& e) {
  const QString text = QString::fromUtf8(e.what());
  WriteLog(routine, text);
  ShowMessageBox(rtl::MessageWithDetail(routine, text), 1);
}

}  // namespace

QString FilterLiteral(const QVariant& value) {
  QString text = db::ValueToText(value);
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  return rtl::QuotedStr(text);
}

TFormNameSource SetFilterFormNameSource(TFormNameSource source) {
  std::lock_guard lock(gSourceLock);
  return std::exchange(gFormNameSource, std::move(source));
}

void ResetFilterStack() {
  std::lock_guard lock(gStackLock);
  FilterStack().EmptyTable();
}

bool BeginFilter(db::DataSet& query, const QString& filter, int mode) {
  const QString form = CurrentFormName();
  const QString guid = CurrentGuid(query);
  const QString old = query.Filter();

  std::lock_guard lock(gStackLock);
  db::MemTable& stack = FilterStack();
  if (!FindStackRow(stack, form, query.Name())) {
    const int autoId = stack.RecordCount() + 1;
    stack.Append();
    stack.FieldByName(QStringLiteral("AutoID")).SetValue(autoId);
    stack.FieldByName(QStringLiteral("FormName")).SetValue(form);
    stack.FieldByName(QStringLiteral("QueryName")).SetValue(query.Name());
    stack.Post();
  }

  QString applied;
  switch (mode) {
    case 0: applied = filter; break;
    case 1: applied = old + QStringLiteral(" And ") + filter; break;
    case 2: applied = old + QStringLiteral(" or ") + filter; break;
    default: applied = old + filter; break;
  }
  bool ok = true;
  try {
    ApplyFilter(query, applied, guid);
  } catch (const std::exception& e) {
    ok = false;
    applied = old;
    try {
      ApplyFilter(query, old, guid);
    } catch (...) {
    }
    Report(QStringLiteral("BeginFilter"), e);
  }

  stack.Edit();
  stack.FieldByName(QStringLiteral("OldFilter")).SetValue(old);
  stack.FieldByName(QStringLiteral("NewFilter")).SetValue(applied);
  stack.FieldByName(QStringLiteral("State")).SetValue(mode);
  stack.FieldByName(QStringLiteral("GUIDA")).SetValue(guid);
  stack.Post();
  return ok;
}

bool EndFilter(db::DataSet& query) {
  QString old;
  QString guid;
  {
    std::lock_guard lock(gStackLock);
    db::MemTable& stack = FilterStack();
    if (!FindStackRow(stack, CurrentFormName(), query.Name())) return false;
    old = stack.FieldByName(QStringLiteral("OldFilter")).AsString();
    guid = stack.FieldByName(QStringLiteral("GUIDA")).AsString();
  }
  const QString current = query.Filter();
  const bool filtered = query.Filtered();
  try {
    if (!old.isEmpty()) {
      query.SetFilter(old);
      query.SetFiltered(true);
    } else {
      query.SetFiltered(false);
      query.SetFilter(QString());
    }
  } catch (const std::exception& e) {
    try {
      query.SetFilter(current);
      query.SetFiltered(filtered);
    } catch (...) {
    }
    Report(QStringLiteral("EndFilter"), e);
    return false;
  }
  GoBackTo(query, guid);
  return true;
}

bool LocateFieldText(db::DataSet& dataSet, const QString& fieldName, const QString& text) {
  const db::Field& field = dataSet.FieldByName(fieldName);
  const QVariant current = dataSet.IsEmpty() ? QVariant() : field.Value();
  if (dataSet.Locate(fieldName, text)) return true;
  db::LocateOptions ignoreCase;
  ignoreCase.caseInsensitive = true;
  if (dataSet.Locate(fieldName, text, ignoreCase)) return true;
  if (!dataSet.IsEmpty()) dataSet.Locate(fieldName, current);
  return false;
}

bool LocateByFields(db::DataSet& query, const QStringList& fieldNames, const QVariantList& values) {
  if (fieldNames.isEmpty() || fieldNames.size() != values.size()) return false;
  db::ControlsDisabled controls(query);
  const QString saved = query.Filter();
  const bool savedOn = query.Filtered();
  QString filter;
  for (qsizetype i = 0; i < fieldNames.size(); ++i)
    filter += (i == 0 ? QStringLiteral(" %1=%2") : QStringLiteral("  And %1=%2")).arg(fieldNames[i], FilterLiteral(values[i]));
  QString guid;
  bool found = false;
  try {
    query.SetFilter(filter);
    query.SetFiltered(true);
    if (!query.IsEmpty()) {
      found = true;
      guid = db::ValueToText(query.RowValue(0, query.FieldByName(QStringLiteral("GUIDA")).Index()));
    }
  } catch (...) {
    query.SetFilter(saved);
    query.SetFiltered(savedOn);
    throw;
  }
  query.SetFilter(saved);
  query.SetFiltered(!saved.isEmpty());
  return found && LocateFieldText(query, QStringLiteral("GUIDA"), guid);
}

bool LocateMemTableText(db::MemTable& memTable, const QString& fieldName, const QString& text) {
  const int column = memTable.FieldByName(fieldName).Index();
  if (memTable.Locate(fieldName, text)) return true;
  for (int row = 0; row < memTable.RecordCount(); ++row) {
    if (db::ValueToText(memTable.RowValue(row, column)).toUpper() == text) {
      memTable.SetRecNo(row + 1);
      return true;
    }
  }
  return false;
}

void TouchDataSetControls(db::DataSet& query, bool flag) {
  if (!query.Active() || !flag) return;
  query.DisableControls();
  query.EnableControls();
}
