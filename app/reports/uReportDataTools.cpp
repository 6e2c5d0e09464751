/*
 * Small helpers for building report data: reading values from the project database, filtering
 * datasets and restoring them afterwards, and keeping the window responsive. The two guard classes
 * do their restoring in destructors, so it also happens when an exception leaves the scope.
 */
#include "app/reports/uReportDataTools.h"

#include "app/tools/uDataModule.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Numbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

QString SqlText(const QString& value) { return rtl::QuotedStr(value); }

// An empty result means the table cannot be used, so test it before putting it into a statement.
QString ProjectTable(const QString& name) {
  if (name.trimmed().isEmpty()) return {};
  db::Query probe;
  if (!PrepareQuery(&probe) || !probe.GetConnection()->TableExists(name)) return {};
  return db::QuoteIdentifier(name);
}

QStringList FirstRow(const QString& sql) {
  db::Query query;
  if (!OpenProjectQuery(&query, sql) || query.IsEmpty()) return {};
  query.First();
  QStringList row;
  for (int i = 0; i < query.FieldCount(); ++i) row << query.Fields(i).AsString();
  return row;
}

// Empty both when there is no row and when the first column is empty.
QString FirstValue(const QString& sql) { return FirstRow(sql).value(0); }

void PumpReportEvents() {
  // A few times a second: often enough for the window to follow, seldom enough to cost nothing.
  static QElapsedTimer timer;
  if (timer.isValid() && timer.elapsed() < 50) return;
  QCoreApplication::processEvents();
  // Restarted after the events have run, so their own duration does not use up the 50 ms pause.
  timer.start();
}

TKeptView::TKeptView(db::DataSet& data)
    : data_(data), filter_(data.Filter()), filtered_(data.Filtered()), bookmark_(data.GetBookmark()) {
  if (data_.Active() && data_.RecNo() >= 1 && data_.FindField(QStringLiteral("GUIDA")))
    focus_ = data_.FieldByName(QStringLiteral("GUIDA")).AsString();
  data_.DisableControls();
}

TKeptView::~TKeptView() {
  try {
    if (data_.Active()) {
      data_.SetFilter(filter_);
      data_.SetFiltered(filtered_);
      // The key is tried first; the bookmark serves when there was no GUIDA or its row is gone.
      if (focus_.isEmpty() || !data_.Locate(QStringLiteral("GUIDA"), focus_)) data_.GotoBookmark(bookmark_);
    }
  } catch (...) {
  }
  // Outside the try block, so it balances the constructor's DisableControls even when restoring
  // fails.
  data_.EnableControls();
}

TIndexCleared::~TIndexCleared() {
  try {
    data_.SetIndexFieldNames(QString());
  } catch (...) {
  }
}

void FilterFirst(db::DataSet& data, const QString& filter) {
  const bool on = !filter.isEmpty();
  // Each change of text or switch on an active dataset filters all its rows again: one is enough.
  if (data.Active() && data.Filtered() && on) {
    data.SetFilter(filter);
  } else {
    // Switching off before clearing the text, and on only after setting it, avoids filtering by an
    // outdated text.
    if (data.Filtered() && !on) data.SetFiltered(false);
    data.SetFilter(filter);
    if (on) data.SetFiltered(true);
  }
  data.First();
}

QString RowText(const db::DataSet& data, const QString& field) {
  const db::Field* f = data.FindField(field);
  return f && data.RecNo() >= 1 ? f->AsString() : QString();
}

bool SameKeyIgnoringAsciiCase(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  // Folds A to Z only: "AB" equals "ab", but "É" and "é" differ.
  const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
  for (qsizetype i = 0; i < a.size(); ++i)
    if (fold(a[i].unicode()) != fold(b[i].unicode())) return false;
  return true;
}
