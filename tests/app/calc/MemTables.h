#pragma once
// Memory tables for dataset walks: fields by name (integer, text or figure by the kind given),
// rows appended from name/value lists, values read back by a row's GUIDA.
#include "platform/db/MemTable.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

#include "app/tools/uLog.h"
#include "tests/support/TestLogFolder.h"

namespace calc_test {

using RowValues = std::vector<std::pair<QString, QVariant>>;

class Table {
 public:
  // Fields named in `integers` hold integers, those in `texts` texts, the rest figures.
  Table(const QStringList& integers, const QStringList& texts, const QStringList& figures) {
    for (const QString& name : integers) table_.AddFieldDef(name, db::FieldType::Integer);
    for (const QString& name : texts) table_.AddFieldDef(name, db::FieldType::Text, 200);
    for (const QString& name : figures) table_.AddFieldDef(name, db::FieldType::Float);
    table_.CreateDataSet();
  }
  void Add(const RowValues& values) {
    table_.Append();
    for (const auto& [field, value] : values) table_.FieldByName(field).SetValue(value);
    table_.Post();
  }
  // A field of the row with that GUIDA, whatever filter the routines left on.
  QVariant Value(const QString& guida, const QString& field) {
    table_.SetFiltered(false);
    EXPECT_TRUE(table_.Locate(QStringLiteral("GUIDA"), guida)) << guida.toStdString();
    return table_.FieldByName(field).Value();
  }
  double Number(const QString& guida, const QString& field) { return Value(guida, field).toString().toDouble(); }
  QString Text(const QString& guida, const QString& field) { return Value(guida, field).toString(); }
  db::MemTable& operator*() { return table_; }

 private:
  db::MemTable table_;
};

// Everything the program-wide log receives while it lives.
class LogCapture {
 public:
  LogCapture() {
    CloseLog();
    SetLogFolder(dir_.path());
  }
  ~LogCapture() {
    CloseLog();
    SetLogFolder(testsupport::TestLogFolder::Path());
  }
  QString Text() const {
    CloseLog();
    QString text;
    const QDir dir(dir_.path());
    for (const QString& name : dir.entryList(QDir::Files)) {
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace calc_test
