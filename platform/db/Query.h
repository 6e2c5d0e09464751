#pragma once
// A dataset filled by SQL on a connection, with cached updates written back by ApplyUpdates. While
// open it is on its connection's list, so closing the connection (or opening it on another file)
// closes it too.
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

#include <atomic>

namespace db {

class Query : public DataSet {
 public:
  explicit Query(Connection* connection = nullptr);
  ~Query() override;

  Connection* GetConnection() const { return connection_; }
  // Closes the dataset when the connection changes.
  void SetConnection(Connection* connection);

  // The SQL text exactly as set; changing it closes the dataset.
  const QString& SQL() const { return sql_; }
  void SetSQL(const QString& sql);

  // Named parameters (":p" is "p"), matched without regard to case; unset parameters are null.
  void SetParam(const QString& name, const QVariant& value);
  QVariant Param(const QString& name) const;
  const Params& GetParams() const { return params_; }
  void ClearParams() { params_.clear(); }

  // Runs the SQL text (one or several statements) with the parameters; no rows are kept.
  void ExecSQL();

  // Table the cached updates go to: the declared one, else the single table name after the first
  // "from" of the SQL text.
  QString UpdateTable() const;
  void SetUpdateTable(const QString& table) { updateTable_ = table; }
  // Field that identifies a row in INSERT/UPDATE/DELETE ("SID" unless configured, e.g. "GUIDA").
  const QString& KeyField() const { return keyField_; }
  void SetKeyField(const QString& field) { keyField_ = field; }

  // Writes the cached updates, all or nothing: INSERT of the non-null fields (an autoincrement SID is
  // read back into the row), UPDATE of the changed fields only, DELETE; keyed by KeyField with the
  // value the row was read with. An UPDATE that finds no row is an error (the edit would be lost); a
  // DELETE that finds none is not (the row is gone as asked). Inside a running transaction the writes
  // join it; afterwards, failed or not, the connection is inside a transaction exactly when it was
  // before.
  void ApplyUpdates() override;

  // Reads the current row again from the database by its key; false when no row has that key any
  // more (the row is left as it is).
  bool RefreshRecord();

 protected:
  void OpenData() override;
  void ReloadData() override;
  void CloseData() override;
  QString RefreshKeyField() const override;

 private:
  friend class Connection;
  void LoadRows(bool createFields);
  Connection& RequireConnection() const;
  void LeaveOpenList();

  Connection* connection_;
  // The connection whose list of open queries holds this one; null while closed. The connection
  // clears it when it closes the query itself, so a query that outlives its connection never
  // reaches back to it.
  std::atomic<Connection*> openOn_{nullptr};
  QString sql_;
  Params params_;
  QString updateTable_;
  QString keyField_ = QStringLiteral("SID");
  // Column names and types of the last open: a reopen with the same columns keeps the types, so
  // results keep their field types whatever the SQL text.
  std::vector<FieldDef> lastDefs_;
};

// The table after the first "from" of a SELECT text, or empty when there is no single plain table
// name there.
QString TableAfterFrom(const QString& sql);

}  // namespace db
