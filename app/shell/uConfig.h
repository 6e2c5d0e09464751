#pragma once
// Per-window settings kept in the project database (table FormConfig, one row per window class,
// control and key): above all the focused row of a tree or list and the active page.
#include <QString>
#include <memory>

class QObject;
namespace db {
class Query;
}

class TConfig {
 public:
  // The window's class name selects its rows.
  explicit TConfig(const QObject* form);
  explicit TConfig(const QString& formClassName);
  ~TConfig();
  TConfig(const TConfig&) = delete;
  TConfig& operator=(const TConfig&) = delete;

  const QString& FormClassName() const { return form_; }

  // The value stored for (control, key); empty when there is none.
  void ReadValue(const QString& control, const QString& key, QString& value);
  QString ReadValue(const QString& control, const QString& key);
  // Replaces or adds the value and writes it at once. Without an open project nothing is written.
  // Database errors reach the caller (a value whose row is gone from the table is one).
  void WriteValue(const QString& control, const QString& key, const QString& value);

  void LoadActive(const QString& control, const QString& key, QString& value);
  void LoadFocused(const QString& control, const QString& key, QString& value);
  void SaveActive(const QString& control, const QString& key, const QString& value);
  void SaveFocused(const QString& control, const QString& key, const QString& value);

 private:
  bool Open();

  QString form_;
  std::unique_ptr<db::Query> query_;
};
