#pragma once
// What the report data builders of the module pages share: values and tables written into their
// statements, the first value of a small query, and a dataset's view kept while a builder moves
// its filter and focus.
#include "platform/db/DataSet.h"

#include <QString>
#include <QStringList>

// A text value of a statement: quoted, inner quotes doubled.
QString SqlText(const QString& value);
// A table named by installation data or by the project (a report's table, a contract's partition)
// goes into a statement only when the project has it, quoted as an identifier; empty otherwise.
QString ProjectTable(const QString& name);
// The first row's first column of a query on the project (empty without a row).
QString FirstValue(const QString& sql);
// The first row's columns, in order (empty without a row).
QStringList FirstRow(const QString& sql);
// Pending window events, now and then: the data loops call it after every node.
void PumpReportEvents();

// A dataset's filter, filtering switch and focused row, put back when the scope ends, also after a
// failure; its controls are off meanwhile. The focus is the row's GUIDA (the bookmark when the
// dataset has none); a builder may move it (Focus()) to the row it used.
class TKeptView {
 public:
  explicit TKeptView(db::DataSet& data);
  ~TKeptView();
  TKeptView(const TKeptView&) = delete;
  TKeptView& operator=(const TKeptView&) = delete;
  QString& Focus() { return focus_; }

 private:
  db::DataSet& data_;
  QString filter_;
  bool filtered_;
  db::Bookmark bookmark_;
  QString focus_;
};

// A list's index order, cleared when the scope ends (also after a failure): declared after the
// list's TKeptView, it goes before the filter and focus come back.
class TIndexCleared {
 public:
  explicit TIndexCleared(db::DataSet& data) : data_(data) {}
  ~TIndexCleared();
  TIndexCleared(const TIndexCleared&) = delete;
  TIndexCleared& operator=(const TIndexCleared&) = delete;

 private:
  db::DataSet& data_;
};

// Filters a dataset (switched on for a text that is not empty) and goes to its first row.
void FilterFirst(db::DataSet& data, const QString& filter);
// A column's text on the current row; empty without the column or a row.
QString RowText(const db::DataSet& data, const QString& field);
// Two data-source keys alike but for the case of ASCII letters.
bool SameKeyIgnoringAsciiCase(const QString& a, const QString& b);
