/*
 * Joins message and statement into the text that what() returns, while keeping both parts readable
 * separately.
 */
#include "platform/db/DbError.h"

namespace db {
namespace {

std::string Describe(const QString& message, const QString& statement) {
  QString text = message;
  // An empty statement adds no line, so the message stands alone.
  if (!statement.isEmpty()) text += QStringLiteral("\n") + statement;
  return text.toStdString();
}

}  // namespace

DbError::DbError(const QString& message, const QString& statement)
    : std::runtime_error(Describe(message, statement)), message_(message), statement_(statement) {}

FilterError::FilterError(const QString& message, const QString& filterText)
    : DbError(message + QStringLiteral(": ") + filterText, filterText) {}

}  // namespace db
