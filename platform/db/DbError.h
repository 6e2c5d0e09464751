#pragma once
// Errors of the dataset layer. Database errors carry SQLite's message and the statement.
#include <QString>
#include <stdexcept>

namespace db {

class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message, const QString& statement = QString());
  const QString& Message() const { return message_; }
  const QString& Statement() const { return statement_; }

 private:
  QString message_;
  QString statement_;
};

// An invalid dataset filter text; the message names the text.
class FilterError : public DbError {
 public:
  FilterError(const QString& message, const QString& filterText);
  const QString& FilterText() const { return Statement(); }
};

}  // namespace db
