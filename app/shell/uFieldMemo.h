#pragma once
// A memo that shows one text field of a dataset's current row and writes what the user typed back
// into that row when the memo loses the focus (the row is put in edit and posted, so the window's
// marks follow). Rows without the field show nothing.
#include "platform/db/DataSetObserver.h"

#include <QPlainTextEdit>

namespace db {
class DataSet;
}

class TFieldMemo : public QPlainTextEdit, private db::DataSetObserver {
  Q_OBJECT
 public:
  explicit TFieldMemo(QWidget* parent = nullptr);
  ~TFieldMemo() override;

  void SetField(db::DataSet* dataSet, const QString& fieldName);
  db::DataSet* DataSet() const { return dataSet_; }
  const QString& FieldName() const { return fieldName_; }
  // Shows the current row's text again.
  void Reload();
  // Writes the typed text into the current row when it differs from the row's.
  void WriteBack();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void DataSetDestroyed(db::DataSet& dataSet) override;
  void DataSetChanged(db::DataSet& dataSet) override;
  void RowsReset(db::DataSet& dataSet) override;
  void RowChanged(db::DataSet& dataSet, int row) override;
  void CurrentRowMoved(db::DataSet& dataSet, int oldRow, int newRow) override;

  db::DataSet* dataSet_ = nullptr;
  QString fieldName_;
  bool loading_ = false;
  bool typed_ = false;
};
