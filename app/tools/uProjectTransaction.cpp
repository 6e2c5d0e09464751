#include "app/tools/uProjectTransaction.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"

#include <exception>

namespace {

QString ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

bool RunInProjectTransaction(const QString& routine, const std::function<void()>& work) {
  db::Query probe;
  if (!PrepareQuery(&probe)) {
    WriteLog(routine, QStringLiteral("project database not open"));
    return false;
  }
  bool owner = false;
  try {
    BeginProjectTransaction(owner);
  } catch (...) {
    WriteLog(routine, ErrorText(std::current_exception()));
    return false;
  }
  // Outside any project transaction the statements would land in someone else's.
  if (!owner && !ProjectTransactionActive()) {
    WriteLog(routine, QStringLiteral("the project database is held by another transaction"));
    return false;
  }
  int code = 0;
  try {
    work();
  } catch (...) {
    code = -1;
    WriteLog(routine, ErrorText(std::current_exception()));
  }
  try {
    EndProjectTransaction(owner, code);
  } catch (...) {
    code = -1;
    WriteLog(routine, ErrorText(std::current_exception()));
  }
  return code == 0;
}
