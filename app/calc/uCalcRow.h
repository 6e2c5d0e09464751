#pragma once
// One row of a bill or sheet as the row formulas see it: figures, integers and texts by field
// name, and the edit state. The formulas never open a query; the caller positions the row, posts
// it and saves.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class DataSet;
}

namespace calc {

class CalcRow {
 public:
  virtual ~CalcRow() = default;

  // Field names match without regard to case. Reading or writing a field the row does not have
  // throws; a null value reads as 0 or an empty text.
  virtual double Float(const QString& field) const = 0;
  virtual qint64 Int(const QString& field) const = 0;
  virtual QString Text(const QString& field) const = 0;
  // Writing needs the edit state.
  virtual void SetFloat(const QString& field, double value) = 0;
  virtual void SetInt(const QString& field, qint64 value) = 0;
  virtual void SetText(const QString& field, const QString& value) = 0;
  // Puts the row into edit state; a row already being edited stays so.
  virtual void Edit() = 0;
  virtual bool HasField(const QString& field) const = 0;
};

// The current row of a dataset (query or memory table).
class DataSetRow : public CalcRow {
 public:
  explicit DataSetRow(db::DataSet& dataSet) : dataSet_(dataSet) {}

  double Float(const QString& field) const override;
  qint64 Int(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetFloat(const QString& field, double value) override;
  void SetInt(const QString& field, qint64 value) override;
  void SetText(const QString& field, const QString& value) override;
  void Edit() override;
  bool HasField(const QString& field) const override;

  db::DataSet& DataSet() const { return dataSet_; }

 private:
  db::DataSet& dataSet_;
};

// A plain row in memory with a fixed set of fields, all null until set.
class MemRow : public CalcRow {
 public:
  explicit MemRow(const QStringList& fields);

  double Float(const QString& field) const override;
  qint64 Int(const QString& field) const override;
  QString Text(const QString& field) const override;
  void SetFloat(const QString& field, double value) override;
  void SetInt(const QString& field, qint64 value) override;
  void SetText(const QString& field, const QString& value) override;
  void Edit() override { editing_ = true; }
  bool HasField(const QString& field) const override;

  // Filling the row for a test or a caller's own figures, edit state or not.
  void Put(const QString& field, const QVariant& value);
  QVariant Value(const QString& field) const;
  bool Editing() const { return editing_; }
  // Leaves the edit state, as a post would.
  void Post() { editing_ = false; }

 private:
  int SlotIndex(const QString& field) const;  // -1 when the row has no such field
  const QVariant& Slot(const QString& field) const;
  QVariant& WritableSlot(const QString& field);

  std::vector<QVariant> values_;
  QHash<QString, int> byFolded_;
  // The names as the callers spell them, each folded once: rules read a row by the same few names.
  mutable QHash<QString, int> bySpelling_;
  bool editing_ = false;
};

}  // namespace calc
