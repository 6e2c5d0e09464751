#pragma once
// What the period sheets share about their tables: the contract's own items table, the period
// before a period, the closed state, and one prepared statement run over many rows.
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

struct sqlite3_stmt;

namespace progress {

// The contract's items table ("ProgreHTNFBFX" + SID), made and registered on first use. Throws
// db::DbError when the contract has none (no ContractHTA row).
QString ItemTableName(const QString& contract);
// The same, quoted for a statement.
QString QuotedItemTable(const QString& contract);

// The highest Period below `period` among the contract's live period rows (ProgreTree, ProType 2,
// IsType -1), 0 when there is none.
int GetPreviousPeriod(const QString& contract, int period);
// The contract's period of that number is closed (IsEnd 1): nothing may write into it.
bool PeriodClosed(const QString& contract, int period);

// The project transaction around a piece of work: joins an outer one, marks it for rollback when
// the work throws and lets the exception reach the caller.
void InProjectTransaction(const std::function<void()>& work);

// One statement prepared once on the project connection and run for many rows. Values are bound
// by position; a failed step throws db::DbError.
class TPreparedStatement {
 public:
  explicit TPreparedStatement(const QString& sql);
  ~TPreparedStatement();
  TPreparedStatement(const TPreparedStatement&) = delete;
  TPreparedStatement& operator=(const TPreparedStatement&) = delete;
  // Runs the statement with the values; the number of rows it changed.
  int Run(const QVariantList& values);
  // Runs a query with named parameters; every row with its columns in order (null, integer,
  // float, text).
  std::vector<QVariantList> Rows(const db::Params& params);

 private:
  db::Connection& connection_;
  QString sql_;
  sqlite3_stmt* statement_ = nullptr;
  QByteArray buffer_;
};

}  // namespace progress
