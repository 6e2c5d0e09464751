/*
 * Does the shared database work of the period sheets on dmData().ConJS: naming a contract's items
 * table, finding the period before another, wrapping work in a transaction and rerunning one
 * prepared SQLite statement. A missing items table or a failed step leaves here as an exception.
 * InProjectTransaction depends on that, since work that returns normally ends the transaction with
 * 0.
 */
#include "app/progress/uProgreTables.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uProgressPeriod.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace progress {

QString ItemTableName(const QString& contract) {
  QString name;
  if (!GetPartTableName(0, contract, 0, name) || name.isEmpty())
    throw db::DbError(QStringLiteral("合同的分部分项表不存在: ") + contract);
  return name;
}

QString QuotedItemTable(const QString& contract) { return db::QuoteIdentifier(ItemTableName(contract)); }

// Max over no matching rows still gives one row holding NULL, hence the null test. With periods 1,
// 2 and 4, asking for 4 gives 2 and asking for 1 gives 0.
int GetPreviousPeriod(const QString& contract, int period) {
  const QVariant value = dmData().ConJS.ScalarValue(
      QStringLiteral("Select Max(Period) From ProgreTree Where IsType = -1 And ProType = 2 And IsDel >= 0 "
                     "And GUIDE = :c And Period < :p"),
      {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}});
  return value.isNull() ? 0 : value.toInt();
}

bool PeriodClosed(const QString& contract, int period) { return IsProgressPeriodEnded(period, contract); }

void InProjectTransaction(const std::function<void()>& work) {
  bool owner = false;
  BeginProjectTransaction(owner);
  try {
    work();
  } catch (...) {
    EndProjectTransaction(owner, -1);
    throw;
  }
  EndProjectTransaction(owner, 0);
}

TPreparedStatement::TPreparedStatement(const QString& sql) : connection_(dmData().ConJS), sql_(sql) {
  auto lock = connection_.Lock();
  statement_ = connection_.Prepare(sql);
}

TPreparedStatement::~TPreparedStatement() {
  auto lock = connection_.Lock();
  sqlite3_finalize(statement_);
}

// Suits statements that return no rows: a SELECT that finds one steps to SQLITE_ROW and ends in
// Raise.
int TPreparedStatement::Run(const QVariantList& values) {
  auto lock = connection_.Lock();
  // SQLite refuses new bindings on a statement that was stepped and not reset. Clearing then makes
  // a parameter left unbound NULL instead of the previous run's value.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  db::BindValues(statement_, values, buffer_);
  if (sqlite3_step(statement_) != SQLITE_DONE) connection_.Raise(sql_);
  return connection_.Changes();
}

std::vector<QVariantList> TPreparedStatement::Rows(const db::Params& params) {
  auto lock = connection_.Lock();
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  db::BindParams(statement_, params);
  std::vector<QVariantList> rows;
  const int columns = sqlite3_column_count(statement_);
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement_)) == SQLITE_ROW) {
    QVariantList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(statement_, i)) {
        case SQLITE_INTEGER: row << QVariant::fromValue(qint64(sqlite3_column_int64(statement_, i))); break;
        case SQLITE_FLOAT: row << sqlite3_column_double(statement_, i); break;
        case SQLITE_TEXT:
          row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, i)),
                                   sqlite3_column_bytes(statement_, i));
          break;
        default: row << QVariant(); break;
      }
    }
    rows.push_back(std::move(row));
  }
  // A failed step ends the loop too; without this test a partly read result would pass as
  // complete.
  if (step != SQLITE_DONE) connection_.Raise(sql_);
  return rows;
}

}  // namespace progress
