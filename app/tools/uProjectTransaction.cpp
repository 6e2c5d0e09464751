#include "app/tools/uProjectTransaction.h"
#include "app/tools/uErrorText.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"

#include <exception>

bool RunInProjectTransaction(const QString& routine, const std::function<void()>& work) {
  QString error;
  return RunInProjectTransaction(routine, work, error);
}

bool RunInProjectTransaction(const QString& routine, const std::function<void()>& work, QString& error) {
  error.clear();
  auto fail = [&](const QString& text) {
    if (error.isEmpty()) error = text;
    WriteLog(routine, text);
  };
  db::Query probe;
  if (!PrepareQuery(&probe)) {
    fail(QStringLiteral("project database not open"));
    return false;
  }
  bool owner = false;
  try {
    BeginProjectTransaction(owner);
  } catch (...) {
    fail(ErrorText(std::current_exception()));
    return false;
  }
  // Outside any project transaction the statements would land in someone else's.
  if (!owner && !ProjectTransactionActive()) {
    fail(QStringLiteral("the project database is held by another transaction"));
    return false;
  }
  int code = 0;
  try {
    work();
  } catch (...) {
    code = -1;
    fail(ErrorText(std::current_exception()));
  }
  try {
    EndProjectTransaction(owner, code);
  } catch (...) {
    code = -1;
    fail(ErrorText(std::current_exception()));
  }
  return code == 0;
}
