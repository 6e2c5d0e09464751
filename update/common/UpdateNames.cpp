#include "update/common/UpdateNames.h"

namespace update {

QString MainProgramMutexName(const QString& productId) { return QStringLiteral("%1_QVMKTR_2018").arg(productId); }

QString UpdaterMutexName(const QString& productId) { return QStringLiteral("%1_QVUPGRADE_2015").arg(productId); }

QString ServiceMutexName(const QString& productId, int clientNumber) {
  return QStringLiteral("QVONLINESERVICE_%1_%2").arg(productId).arg(clientNumber);
}

}  // namespace update
