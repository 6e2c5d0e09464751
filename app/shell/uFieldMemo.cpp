#include "app/shell/uFieldMemo.h"

#include "platform/db/DataSet.h"

TFieldMemo::TFieldMemo(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) typed_ = true;
  });
}

TFieldMemo::~TFieldMemo() {
  if (dataSet_) dataSet_->RemoveObserver(this);
}

void TFieldMemo::SetField(db::DataSet* dataSet, const QString& fieldName) {
  if (dataSet_) dataSet_->RemoveObserver(this);
  dataSet_ = dataSet;
  fieldName_ = fieldName;
  if (dataSet_) dataSet_->AddObserver(this);
  Reload();
}

void TFieldMemo::Reload() {
  QString text;
  if (dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty())
    if (const db::Field* field = dataSet_->FindField(fieldName_)) text = field->AsString();
  loading_ = true;
  if (toPlainText() != text) setPlainText(text);
  loading_ = false;
  typed_ = false;
}

void TFieldMemo::WriteBack() {
  if (!typed_ || isReadOnly() || !dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty()) return;
  typed_ = false;
  db::Field* field = dataSet_->FindField(fieldName_);
  if (!field || field->AsString() == toPlainText()) return;
  dataSet_->Edit();
  field->SetAsString(toPlainText());
  dataSet_->Post();
}

void TFieldMemo::focusOutEvent(QFocusEvent* event) {
  WriteBack();
  QPlainTextEdit::focusOutEvent(event);
}

void TFieldMemo::DataSetDestroyed(db::DataSet&) { dataSet_ = nullptr; }
void TFieldMemo::DataSetChanged(db::DataSet&) { Reload(); }
void TFieldMemo::RowsReset(db::DataSet&) { Reload(); }
void TFieldMemo::RowChanged(db::DataSet& dataSet, int row) {
  if (row == dataSet.RecNo() - 1) Reload();
}
void TFieldMemo::CurrentRowMoved(db::DataSet&, int, int) { Reload(); }
