#include "app/shell/uConfig.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"

#include <QMetaObject>
#include <QObject>
#include <QVariantList>

namespace {

const QString kSelect = QStringLiteral(
    "SELECT GUIDA, Form, Control, \"Key\", \"Value\", IsDel FROM FormConfig WHERE Form = :Form");

}  // namespace

TConfig::TConfig(const QObject* form)
    : TConfig(form ? QString::fromLatin1(form->metaObject()->className()) : QString()) {}

TConfig::TConfig(const QString& formClassName) : form_(formClassName), query_(std::make_unique<db::Query>()) {
  query_->SetName(QStringLiteral("qryConfig"));
  query_->SetKeyField(QStringLiteral("GUIDA"));
  query_->SetUpdateTable(QStringLiteral("FormConfig"));
  Open();
}

TConfig::~TConfig() { FreeDataSet(query_); }

bool TConfig::Open() {
  if (query_->Active()) return true;
  if (!PrepareQuery(query_.get())) return false;
  query_->SetSQL(kSelect);
  query_->SetParam(QStringLiteral("Form"), form_);
  query_->Open();
  return true;
}

void TConfig::ReadValue(const QString& control, const QString& key, QString& value) {
  value.clear();
  if (!Open()) return;
  const int row = query_->FindRow(QStringLiteral("Control;Key"), QVariantList{control, key});
  if (row >= 0) value = db::ValueToText(query_->RowValue(row, query_->FieldIndex(QStringLiteral("Value"))));
}

QString TConfig::ReadValue(const QString& control, const QString& key) {
  QString value;
  ReadValue(control, key, value);
  return value;
}

void TConfig::WriteValue(const QString& control, const QString& key, const QString& value) {
  if (!query_->Active()) {
    const db::Connection& connection = dmData().ConJS;
    if (!connection.Connected() || connection.Path().isEmpty()) return;
    if (!Open()) return;
  }
  if (query_->Locate(QStringLiteral("Form;Control;Key"), QVariantList{form_, control, key})) {
    query_->Edit();
  } else {
    query_->Append();
    query_->FieldByName(QStringLiteral("GUIDA")).SetAsString(NewGUIDString());
    query_->FieldByName(QStringLiteral("Form")).SetAsString(form_);
    query_->FieldByName(QStringLiteral("Control")).SetAsString(control);
    query_->FieldByName(QStringLiteral("Key")).SetAsString(key);
  }
  query_->FieldByName(QStringLiteral("Value")).SetAsString(value);
  query_->Post();
  try {
    query_->ApplyUpdates();
  } catch (...) {
    // The rows held no longer match the table (a row deleted behind the window, say): they are read
    // again on the next use instead of failing every write from now on.
    query_->Close();
    throw;
  }
}

void TConfig::LoadActive(const QString& control, const QString& key, QString& value) {
  ReadValue(control + QStringLiteral("-Active"), key, value);
}

void TConfig::LoadFocused(const QString& control, const QString& key, QString& value) {
  ReadValue(control + QStringLiteral("-Focused"), key, value);
}

void TConfig::SaveActive(const QString& control, const QString& key, const QString& value) {
  WriteValue(control + QStringLiteral("-Active"), key, value);
}

void TConfig::SaveFocused(const QString& control, const QString& key, const QString& value) {
  WriteValue(control + QStringLiteral("-Focused"), key, value);
}
